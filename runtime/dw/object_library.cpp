// DataWindow objects as resources of the runtime's libraries: each object's text read and parsed
// once, on first use, and kept with the library that holds it.

#include "runtime/dw/object_library.h"

#include "runtime/core/encoding.h"
#include "runtime/dw/syntax_parser.h"
#include "runtime/object/runtime.h"

namespace rt::dw {

void add_object(Library& library, std::string_view utf8_name, std::string_view utf8_source) {
    // Editors may begin a UTF-8 file with a byte-order mark; it is not part of the syntax.
    if (utf8_source.substr(0, 3) == "\xEF\xBB\xBF")
        utf8_source.remove_prefix(3);
    library.add_resource(utf8_to_gbk(utf8_name), std::string(utf8_source));
}

std::vector<std::string> object_names(const Library& library) {
    std::vector<std::string> names;
    for (const Resource* resource : library.resources())
        names.push_back(resource->name);
    return names;
}

LookupResult find_object(const LibraryList& list, std::string_view name) {
    const Resource* resource = list.resource(name);
    if (!resource)
        return LookupResult{nullptr, "no DataWindow object '" + std::string(name) + "' in the library list"};
    if (!resource->parsed) {
        resource->parsed = true;
        ParseResult result = parse_syntax(utf8_to_gbk(resource->text));
        if (result.ok())
            resource->definition = std::make_shared<const Definition>(std::move(*result.definition));
        else
            resource->error = resource->name + ".dw " + result.error.text();
    }
    return LookupResult{resource->definition, resource->error};
}

LookupResult find_object(std::string_view name) {
    if (!Runtime::exists())
        return LookupResult{nullptr, "no DataWindow object '" + std::string(name) + "': no runtime"};
    return find_object(Runtime::current().libraries(), name);
}

} // namespace rt::dw
