// The registry of DataWindow objects by name: libraries in library-list order, each object's
// text read and parsed once, on first use.

#include "runtime/dw/object_library.h"

#include "runtime/core/encoding.h"
#include "runtime/dw/names.h"
#include "runtime/dw/syntax_parser.h"

namespace rt::dw {

// Keeps source text under a lower-case GBK key and turns it into a definition when find first
// needs it. The outcome, a definition or an error, stays in the entry, so later lookups return the
// same one without parsing. LibraryList asks its libraries in the order they were added and leaves
// the parsing to the first that contains the name. Sources are therefore registered before they
// are looked up.
void ObjectLibrary::add_source(std::string_view utf8_name, std::string_view utf8_source) {
    std::string name = utf8_to_gbk(utf8_name);
    std::string key = lower_name(name);
    auto entry = std::make_unique<Entry>();
    entry->name = name;
    // Editors may begin a UTF-8 file with a byte-order mark; it is not part of the syntax.
    if (utf8_source.substr(0, 3) == "\xEF\xBB\xBF")
        utf8_source.remove_prefix(3);
    entry->utf8_source = std::string(utf8_source);
    // Assigning into the existing entry keeps its place in the listing and the pointer held by the
    // map. It also resets the parsed state, so the next find reads the new text, while definitions
    // already handed out live on through their shared_ptr.
    if (auto it = m_by_name.find(key); it != m_by_name.end()) {
        *it->second = std::move(*entry);
        return;
    }
    // The raw pointer is taken before the move empties entry; it stays valid as the vector grows
    // because the Entry itself is on the heap.
    m_by_name.emplace(key, entry.get());
    m_entries.push_back(std::move(entry));
}

bool ObjectLibrary::contains(std::string_view name) const {
    return m_by_name.count(lower_name(name)) != 0;
}

std::vector<std::string> ObjectLibrary::object_names() const {
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const auto& entry : m_entries)
        names.push_back(entry->name);
    return names;
}

LookupResult ObjectLibrary::find(std::string_view name) const {
    auto it = m_by_name.find(lower_name(name));
    if (it == m_by_name.end())
        return LookupResult{nullptr, "no DataWindow object '" + std::string(name) + "' in " + m_name};
    const Entry& entry = *it->second;
    if (!entry.parsed) {
        // Set for failures too: a malformed text is parsed once and its error repeated.
        entry.parsed = true;
        ParseResult result = parse_syntax(utf8_to_gbk(entry.utf8_source));
        if (result.ok())
            entry.definition = std::make_shared<const Definition>(std::move(*result.definition));
        else
            entry.error = entry.name + ".dw " + result.error.text();
        // clear alone would keep the capacity, so shrink_to_fit asks for the memory back.
        entry.utf8_source.clear();
        entry.utf8_source.shrink_to_fit();
    }
    return LookupResult{entry.definition, entry.error};
}

ObjectLibrary& LibraryList::add_library(std::string name) {
    m_libraries.push_back(std::make_unique<ObjectLibrary>(std::move(name)));
    return *m_libraries.back();
}

ObjectLibrary* LibraryList::library(std::string_view name) {
    for (const auto& library : m_libraries) {
        if (same_name(library->name(), name))
            return library.get();
    }
    return nullptr;
}

LookupResult LibraryList::find(std::string_view object_name) const {
    for (const auto& library : m_libraries) {
        // A malformed object here ends the search with its error; a later library with the same
        // name is not tried.
        if (library->contains(object_name))
            return library->find(object_name);
    }
    return LookupResult{nullptr, "no DataWindow object '" + std::string(object_name) + "' in the library list"};
}

bool LibraryList::contains(std::string_view object_name) const {
    for (const auto& library : m_libraries) {
        if (library->contains(object_name))
            return true;
    }
    return false;
}

LibraryList& library_list() {
    static LibraryList list;
    return list;
}

} // namespace rt::dw
