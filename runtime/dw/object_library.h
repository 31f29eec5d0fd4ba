#pragma once
// DataWindow objects held by name. A library of the application registers its objects (the .dw
// files compiled into it by vq_embed_dw) as resources of its rt::Library, beside its classes;
// the runtime's library list is searched in list order, and the first library that holds a name
// wins, for classes and objects alike. A definition is parsed the first time it is asked for and
// kept with the library's entry; callers copy it before they change it.
//
// vq_embed_dw(<target> <dir>) defines, in <target>,
//     void register_dw_objects_<target>(rt::Library& library);
// which the library's registration function declares and calls.

#include "runtime/dw/definition.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/runtime.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rt::dw {

struct LookupResult {
    std::shared_ptr<const Definition> definition; // nullptr when not found or not readable
    std::string error;                            // why, when definition is nullptr
};

// Adds an object to `library` from the UTF-8 text of its .dw file; `utf8_name` is its name (the
// file name without ".dw"). The text becomes GBK when it is first read.
void add_object(Library& library, std::string_view utf8_name, std::string_view utf8_source);

// The objects a library holds, in the order they were added.
std::vector<std::string> object_names(const Library& library);

// The parsed definition from the first library in `list` that holds the name; the error names
// the object and the position for a malformed text.
LookupResult find_object(const LibraryList& list, std::string_view name);
// The same through the current runtime's library list. Without a runtime there is no library
// list, so no name is found; an engine made without one takes its definition directly.
LookupResult find_object(std::string_view name);

} // namespace rt::dw
