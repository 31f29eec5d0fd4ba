#pragma once
// Modify: changes a definition by commands, as the DataWindow engine does. A command text holds
// one or more of
//   <path>=<value>        value quoted ('...' or "..." with ~ escapes) or a bare word; a value
//                         "default<TAB>expression" makes the property follow an expression
//   create <object line>  a new object from one syntax line ("create text(band=header ...)")
//   destroy <name>        removes that object
// separated by blanks or line ends. The whole text is checked while it is applied; when any
// part fails nothing is changed and the answer is the error, otherwise "". Listeners are told of
// every change after the whole text has been applied.

#include "runtime/dw/definition.h"

#include <string>
#include <string_view>

namespace rt::dw {

std::string modify(Definition& definition, std::string_view commands);

// A property write: sets the property that `path` names to `value`, taken as it is (no quotes,
// no escapes). Answers "" or the reason it was refused; listeners are told on success.
std::string set_property(Definition& definition, std::string_view path, std::string_view value);

} // namespace rt::dw
