#pragma once
// Finds the property a Describe or Modify path names: "DataWindow.<property>",
// "DataWindow.Table.<property>", "DataWindow.<band>[.<level>].<property>", "<object>.<property>",
// "#<column number>.<property>". Object and property names ignore case.

#include "runtime/dw/definition.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rt::dw {

struct PropertyRef {
    std::string object;   // "datawindow", or the object's or column's name as defined
    std::string property; // lower-case path below the object: "x", "table.select", "header.1.height"
    Object* owner = nullptr;   // the object holding the property, nullptr for DataWindow paths
    bool in_part = false;      // the value lives in the DataWindow part (settings, bands, table)
    bool read_only = false;
    std::function<std::string()> get;
    std::function<std::string(std::string_view)> set; // "" or the reason it refused; empty when read-only
};

// Nothing when the path names no object or no property of it.
std::optional<PropertyRef> resolve_property(Definition& definition, std::string_view path);

} // namespace rt::dw
