#pragma once
// DataWindow objects held by name. Each library of the application registers its objects (the
// .dw files compiled into it by vq_embed_dw) in an ObjectLibrary; the LibraryList searches the
// libraries in library-list order. A definition is parsed the first time it is asked for and
// kept; callers copy it before they change it.
//
// vq_embed_dw(<target> <dir>) defines, in <target>,
//     void register_dw_objects_<target>(rt::dw::ObjectLibrary& library);
// which the library's registration function declares and calls.

#include "runtime/dw/definition.h"
#include "runtime/dw/syntax_tree.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::dw {

struct LookupResult {
    std::shared_ptr<const Definition> definition; // nullptr when not found or not readable
    std::string error;                            // why, when definition is nullptr
};

class ObjectLibrary {
public:
    explicit ObjectLibrary(std::string name) : m_name(std::move(name)) {}
    ObjectLibrary(const ObjectLibrary&) = delete;
    ObjectLibrary& operator=(const ObjectLibrary&) = delete;

    const std::string& name() const { return m_name; }

    // Adds (or replaces) an object from the UTF-8 text of its .dw file; `utf8_name` is its name
    // (the file name without ".dw"). The text becomes GBK when it is first read.
    void add_source(std::string_view utf8_name, std::string_view utf8_source);

    bool contains(std::string_view name) const;
    // The objects' names, in the order they were added.
    std::vector<std::string> object_names() const;
    // The parsed definition; the error names the object and the position for a malformed text.
    LookupResult find(std::string_view name) const;

private:
    struct Entry {
        std::string name; // GBK
        mutable std::string utf8_source; // dropped once parsed
        mutable bool parsed = false;
        mutable std::shared_ptr<const Definition> definition;
        mutable std::string error;
    };

    std::string m_name;
    std::vector<std::unique_ptr<Entry>> m_entries;
    std::map<std::string, Entry*> m_by_name; // lower-case name
};

class LibraryList {
public:
    LibraryList() = default;
    LibraryList(const LibraryList&) = delete;
    LibraryList& operator=(const LibraryList&) = delete;

    // Appends a library to the end of the list and answers it, for the library to fill.
    ObjectLibrary& add_library(std::string name);
    // The library of that name, or nullptr.
    ObjectLibrary* library(std::string_view name);
    const std::vector<std::unique_ptr<ObjectLibrary>>& libraries() const { return m_libraries; }

    // The first library in list order that holds the object decides.
    LookupResult find(std::string_view object_name) const;
    bool contains(std::string_view object_name) const;

private:
    std::vector<std::unique_ptr<ObjectLibrary>> m_libraries;
};

// The application's library list (one per process).
LibraryList& library_list();

} // namespace rt::dw
