#pragma once
// Writes a definition back as DataWindow syntax: one statement per line, each object's line
// holding "name=<name> " (a blank after the name), every line ending with CR LF. Writing is
// stable: parsing the text gives an equal definition, and writing that gives the same text.

#include "runtime/dw/definition.h"

#include <string>

namespace rt::dw {

std::string write_syntax(const Definition& definition);

// The syntax line of one object, without its line end.
std::string write_object(const Definition& definition, const Object& object);

} // namespace rt::dw
