#pragma once
// Reads the DataWindow syntax into the definition model. Malformed text is reported with its
// position and a message; the parser never throws and refuses nesting beyond a fixed depth.

#include "runtime/dw/definition.h"
#include "runtime/dw/syntax_tree.h"

#include <memory>
#include <optional>
#include <string_view>

namespace rt::dw {

struct ParseResult {
    std::optional<Definition> definition; // set when the text was read
    SyntaxError error;                    // set otherwise

    bool ok() const { return definition.has_value(); }
};

// A whole definition: "release", "datawindow(...)", the bands, "table(...)", "group(...)" and
// one statement per object, in any order (objects are built after the rest).
ParseResult parse_syntax(std::string_view text);

struct ObjectParseResult {
    std::unique_ptr<Object> object; // set when the statement was read
    SyntaxError error;
    std::size_t end = 0; // offset after the statement
};

// One object statement ("text(band=header ... name=t_1 )") starting at `offset` of `text`,
// checked against `definition` (bands, column numbers, names already in use). The definition is
// not changed.
ObjectParseResult parse_object_statement(std::string_view text, std::size_t offset, const Definition& definition);

} // namespace rt::dw
