// Classes by name and the library list: registration, first-library-wins lookup of classes and
// resources, ancestor resolution across libraries, and the class-level event lookup.

#include "runtime/object/class_registry.h"

#include "runtime/core/text.h"

#include <cassert>
#include <unordered_set>

namespace rt {

namespace {

// Longer chains than this are taken for a cycle.
constexpr int max_chain = 256;

} // namespace

// ---- ClassInfo ----

ClassInfo::ClassInfo(Library& library, std::string name, std::string ancestor, ObjectFactory factory)
    : m_library(&library), m_name(std::move(name)), m_ancestor_name(std::move(ancestor)),
      m_factory(std::move(factory)) {
}

// Null has two meanings here: the class names no ancestor, or the name is not registered yet. Only
// a successful lookup is remembered, so a class may be registered before its ancestor and a later
// call still finds it.
const ClassInfo* ClassInfo::ancestor() const {
    // Once found it stays: a later library cannot replace a class.
    if (m_ancestor == nullptr && !m_ancestor_name.empty())
        m_ancestor = m_library->list().find_class(m_ancestor_name);
    return m_ancestor;
}

// The class itself counts, and names are compared rather than addresses, in lower case. An
// ancestor name that resolves to no registered class does not match, because the walk follows
// resolved classes only.
bool ClassInfo::is_a(std::string_view class_name) const {
    const std::string wanted = lower(class_name);
    int n = 0;
    // Visits at most max_chain classes, this one included, so a cyclic chain ends and answers
    // false.
    for (const ClassInfo* c = this; c != nullptr && n < max_chain; c = c->ancestor(), ++n) {
        if (lower(c->m_name) == wanted)
            return true;
    }
    return false;
}

ClassInfo& ClassInfo::event(std::string_view name, bool has_result, EventHandler handler) {
    m_events.add(name, has_result, std::move(handler));
    return *this;
}

// The nearest class wins: an event registered on a descendant hides the one of the same name
// further up. Null when the chain has none.
const EventEntry* ClassInfo::find_event(std::string_view name) const {
    const std::string key = lower(name);
    int n = 0;
    for (const ClassInfo* c = this; c != nullptr && n < max_chain; c = c->ancestor(), ++n) {
        if (const EventEntry* entry = c->m_events.find(key))
            return entry;
    }
    return nullptr;
}

// Needs a class registered with a factory of its own; an ancestor's factory is not tried in its
// place.
std::unique_ptr<Object> ClassInfo::construct() const {
    assert(m_factory && "constructing an abstract class");
    return m_factory();
}

// ---- Library ----

Library::Library(LibraryList& list, std::string name) : m_list(&list), m_name(std::move(name)) {
}

ClassInfo& Library::add_class(std::string_view name, std::string_view ancestor, ObjectFactory factory,
                              std::type_index type) {
    auto info =
        std::make_unique<ClassInfo>(*this, std::string(name), std::string(ancestor), std::move(factory));
    // The reference outlives the move below and later growth of m_classes, since the vector holds
    // pointers and the ClassInfo itself stays put on the heap.
    ClassInfo& added = *info;
    m_classes.push_back(std::move(info));
    // A second class of the same name in this library is still stored, but the index keeps the
    // first.
    m_class_index.try_emplace(lower(name), &added);
    m_list->note_class(added, type);
    return added;
}

void Library::add_resource(std::string_view name, std::string content) {
    auto resource = std::make_unique<Resource>();
    resource->name = std::string(name);
    resource->text = std::move(content);
    // The index gets the address before m_resources owns the object. If the name is taken, the new
    // Resource dies on return and only its text is kept, so the list's pointer to the old one
    // stays valid and needs no second note.
    auto [it, inserted] = m_resource_index.try_emplace(lower(name), resource.get());
    if (!inserted) {
        // Registered again in the same library: the later text replaces the earlier one, and is
        // read afresh when it is next asked for.
        it->second->text = std::move(resource->text);
        it->second->parsed = false;
        it->second->definition.reset();
        it->second->error.clear();
        return;
    }
    m_resources.push_back(std::move(resource));
    // `resource` is null after the move above, hence the access through the index entry.
    m_list->note_resource(*this, *it->second);
}

const ClassInfo* Library::own_class(std::string_view name) const {
    auto it = m_class_index.find(lower(name));
    return it != m_class_index.end() ? it->second : nullptr;
}

const std::string* Library::own_resource(std::string_view name) const {
    auto it = m_resource_index.find(lower(name));
    return it != m_resource_index.end() ? &it->second->text : nullptr;
}

std::vector<const Resource*> Library::resources() const {
    std::vector<const Resource*> result;
    result.reserve(m_resources.size());
    for (const auto& r : m_resources)
        result.push_back(r.get());
    return result;
}

// In the order of registration, with repeated names included.
std::vector<const ClassInfo*> Library::classes() const {
    std::vector<const ClassInfo*> result;
    result.reserve(m_classes.size());
    for (const auto& c : m_classes)
        result.push_back(c.get());
    return result;
}

// ---- LibraryList ----

Library& LibraryList::add(std::string_view name, const Entry& entry) {
    // Stored before `entry` runs, because registering a resource may search m_libraries. The order
    // of the add calls is the order of precedence.
    m_libraries.push_back(std::make_unique<Library>(*this, std::string(name)));
    Library& library = *m_libraries.back();
    if (entry)
        entry(library);
    return library;
}

void LibraryList::note_class(ClassInfo& info, std::type_index type) {
    // The first registration keeps the name. If library A adds "W_Main" and then B adds "w_main",
    // both have the key "w_main": A's class stays and B's is recorded as shadowed.
    auto [it, inserted] = m_classes.try_emplace(lower(info.name()), &info);
    if (!inserted)
        m_shadowed.push_back({info.name(), "class", it->second->library().name(), info.library().name()});
    // typeid(void) stands for no C++ type. The type is entered even when the name was already
    // taken, and the first class for a type keeps it.
    if (type != std::type_index(typeid(void)))
        m_types.try_emplace(type, &info);
}

void LibraryList::note_resource(Library& library, const Resource& resource) {
    const std::string& name = resource.name;
    auto [it, inserted] = m_resources.try_emplace(lower(name), &resource);
    if (inserted)
        return;
    // Which library holds the resource in use: the first in the list that has it.
    std::string kept;
    for (const auto& l : m_libraries) {
        // Compares addresses, since several libraries can hold a resource of this name and only
        // one holds the text in use.
        if (l->own_resource(name) == &it->second->text) {
            kept = l->name();
            break;
        }
    }
    m_shadowed.push_back({std::string(name), "resource", kept, library.name()});
}

const ClassInfo* LibraryList::find_class(std::string_view name) const {
    auto it = m_classes.find(lower(name));
    return it != m_classes.end() ? it->second : nullptr;
}

const std::string* LibraryList::find_resource(std::string_view name) const {
    const Resource* found = resource(name);
    return found ? &found->text : nullptr;
}

const Resource* LibraryList::resource(std::string_view name) const {
    auto it = m_resources.find(lower(name));
    return it != m_resources.end() ? it->second : nullptr;
}

// Matches the exact type only; a C++ base or derived type is not considered.
const ClassInfo* LibraryList::find_class(std::type_index type) const {
    auto it = m_types.find(type);
    return it != m_types.end() ? it->second : nullptr;
}

// Reports per class, not per cause: if c descends from b and b's ancestor is missing, both b and c
// get a message. Run it once all libraries are added, or ancestors still to come are reported as
// missing.
std::vector<std::string> LibraryList::check_classes() const {
    std::vector<std::string> faults;
    for (const auto& library : m_libraries) {
        for (const ClassInfo* info : library->classes()) {
            if (find_class(info->name()) != info)
                continue; // shadowed: never used
            // Starting with the class itself catches one that is its own ancestor at the first
            // step. For a chain d, a, b, a the walk from d stops at the second a and names it,
            // though d is not part of the cycle.
            std::unordered_set<const ClassInfo*> seen{info};
            for (const ClassInfo* c = info; !c->ancestor_name().empty();) {
                const ClassInfo* up = c->ancestor();
                if (up == nullptr) {
                    faults.push_back("class " + info->name() + " (library " + library->name() +
                                     "): ancestor " + c->ancestor_name() + " is not registered");
                    break;
                }
                if (!seen.insert(up).second) {
                    faults.push_back("class " + info->name() + " (library " + library->name() +
                                     "): its ancestor chain comes back to " + up->name());
                    break;
                }
                c = up;
            }
        }
    }
    return faults;
}

} // namespace rt
