#pragma once
// Classes by name and the library list. Each library registers its classes, with their factory,
// ancestor and events, and its named resources (DataWindow object definitions) through one entry
// function; the executable adds the libraries in library-list order. A name is looked up without
// regard to case in the libraries in that order, and the first library that has it wins, as a
// library search path does: a later library never replaces a class or resource of an earlier
// one. Such a shadowed name is recorded (LibraryList::shadowed), so start-up checks can report it.

#include "runtime/object/event_table.h"
#include "runtime/object/object.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace rt {

namespace dw {
class Definition;
}

using ObjectFactory = std::function<std::unique_ptr<Object>()>;

class ClassInfo {
public:
    ClassInfo(Library& library, std::string name, std::string ancestor, ObjectFactory factory);
    ClassInfo(const ClassInfo&) = delete;
    ClassInfo& operator=(const ClassInfo&) = delete;

    const std::string& name() const { return m_name; }
    const std::string& ancestor_name() const { return m_ancestor_name; }
    // The ancestor class, found through the library list; null for the root, or while no library
    // has registered a class of that name.
    const ClassInfo* ancestor() const;
    Library& library() const { return *m_library; }
    // False for an abstract kind (one registered without a factory).
    bool is_creatable() const { return static_cast<bool>(m_factory); }
    // This class or one of its ancestors has that name (without regard to case).
    bool is_a(std::string_view class_name) const;

    // Declares an event of this class (see event_table.h). A descendant that re-declares an
    // event of its ancestor replaces the entry for its objects.
    template <class C, class R, class... A> ClassInfo& event(std::string_view name, R (C::*method)(A...)) {
        m_events.add(name, method);
        return *this;
    }
    ClassInfo& event(std::string_view name, bool has_result, EventHandler handler);
    const EventTable& events() const { return m_events; }
    // The entry that objects of this class run for the event: the class's own, else the nearest
    // ancestor's; null when no class of the chain declares it.
    const EventEntry* find_event(std::string_view name) const;

    // The C++ object, without constructor events (create_object runs those).
    std::unique_ptr<Object> construct() const;

private:
    Library* m_library;
    std::string m_name;
    std::string m_ancestor_name;
    ObjectFactory m_factory;
    EventTable m_events;
    mutable const ClassInfo* m_ancestor{nullptr};
};

// A named resource of a library. For a DataWindow object the text is the UTF-8 source of its
// definition, parsed the first time the object is asked for; the outcome is kept here, with the
// library that holds the object, so each runtime's libraries parse an object at most once.
struct Resource {
    std::string name;
    std::string text;
    mutable bool parsed = false;
    mutable std::shared_ptr<const dw::Definition> definition; // null when not readable
    mutable std::string error;                                 // why, when not readable
};

class Library {
public:
    Library(LibraryList& list, std::string name);
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::string& name() const { return m_name; }
    LibraryList& list() const { return *m_list; }

    // Registers class T under `name`, descending from the class named `ancestor` ("" for the
    // root). The ancestor may live in any library of the list, also a later one. An abstract T
    // (or one without a default constructor) registers a kind that cannot be created.
    template <class T> ClassInfo& add_class(std::string_view name, std::string_view ancestor) {
        static_assert(std::is_base_of_v<Object, T>, "a class is a runtime object");
        ObjectFactory factory;
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            factory = [] { return std::unique_ptr<Object>(std::make_unique<T>()); };
        return add_class(name, ancestor, std::move(factory), typeid(T));
    }
    ClassInfo& add_class(std::string_view name, std::string_view ancestor, ObjectFactory factory,
                         std::type_index type = typeid(void));

    // A named resource of the library: the text of a DataWindow object definition, say. Added
    // again under the same name, the later text replaces the library's earlier one.
    void add_resource(std::string_view name, std::string content);

    // This library's own class or resource of that name, without regard to case.
    const ClassInfo* own_class(std::string_view name) const;
    const std::string* own_resource(std::string_view name) const;
    // Classes and resources in registration order.
    std::vector<const ClassInfo*> classes() const;
    std::vector<const Resource*> resources() const;

private:
    LibraryList* m_list;
    std::string m_name;
    std::vector<std::unique_ptr<ClassInfo>> m_classes;
    std::unordered_map<std::string, ClassInfo*> m_class_index;
    std::vector<std::unique_ptr<Resource>> m_resources;
    std::unordered_map<std::string, Resource*> m_resource_index;
};

class LibraryList {
public:
    using Entry = std::function<void(Library&)>;

    LibraryList() = default;
    LibraryList(const LibraryList&) = delete;
    LibraryList& operator=(const LibraryList&) = delete;

    // Appends a library and runs its entry function, which registers everything the library has.
    Library& add(std::string_view name, const Entry& entry);

    // The class or resource of that name from the first library that has it; null when none has.
    const ClassInfo* find_class(std::string_view name) const;
    const std::string* find_resource(std::string_view name) const;
    const Resource* resource(std::string_view name) const;
    // The class a C++ type was first registered as.
    const ClassInfo* find_class(std::type_index type) const;

    const std::vector<std::unique_ptr<Library>>& libraries() const { return m_libraries; }

    // A class that a library registered under a name that an earlier library (or the same one)
    // already had, or a resource an earlier library had; the first registration is the one in use.
    struct Shadowed {
        std::string name;
        std::string kind; // "class" or "resource"
        std::string kept_in;
        std::string shadowed_in;
    };
    const std::vector<Shadowed>& shadowed() const { return m_shadowed; }

    // Faults of the registered classes: an ancestor that no library has, an ancestor chain that
    // comes back to itself. Empty when all is well.
    std::vector<std::string> check_classes() const;

private:
    friend class Library;
    void note_class(ClassInfo& info, std::type_index type);
    void note_resource(Library& library, const Resource& resource);

    std::vector<std::unique_ptr<Library>> m_libraries;
    std::unordered_map<std::string, ClassInfo*> m_classes;
    std::unordered_map<std::string, const Resource*> m_resources;
    std::unordered_map<std::type_index, ClassInfo*> m_types;
    std::vector<Shadowed> m_shadowed;
};

} // namespace rt
