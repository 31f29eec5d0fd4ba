#pragma once
// Properties by name. Every part of a definition (the DataWindow itself, a band, a group level,
// the table, a table column, each object kind) registers its properties once: name, reader,
// writer that refuses bad values, and how the syntax writes it. The syntax parser and writer,
// Describe and Modify all walk these tables; there is no second list.

#include "runtime/dw/definition.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rt::dw {

enum PropertyFlag : unsigned {
    InSyntax = 1,   // read from and written to the owner's syntax line
    InDescribe = 2, // reachable by Describe and Modify
    Quoted = 4,     // written in quotes even when a bare word would do
    Always = 8,     // written even when it holds its default
    ReadOnly = 16,  // Modify refuses it (the syntax may still set it)
};

template <class Owner> struct Property {
    std::string name; // lower case, dotted: "font.face"
    unsigned flags = 0;
    // Describe's answer: the value as text, "?" for no value, "!" when it does not apply.
    std::function<std::string(const Owner&, const Definition&)> get;
    // Takes a value (quotes and escapes already removed); answers "" or the reason it refused.
    // Empty for properties that are only read.
    std::function<std::string(Owner&, std::string_view, Definition&)> set;
    // True when the syntax writer may leave the property out.
    std::function<bool(const Owner&)> is_default;

    bool has(PropertyFlag flag) const { return (flags & flag) != 0; }
};

template <class Owner> using PropertyTable = std::vector<Property<Owner>>;

// The DataWindow's own properties ("units", "processing", "print.documentname", "column.count",
// "objects", "bands", "syntax", ...). Table and band paths have their own tables.
const PropertyTable<Definition>& datawindow_properties();
// "height", "color".
const PropertyTable<Band>& band_properties();
// "header.height", "trailer.color", "newpage", ... of a group line; "level" and "by" are the
// parser's and writer's own.
const PropertyTable<Group>& group_properties();
// The table section: "retrieve", "update", "updatewhere", ... in the syntax; "select",
// "updatetable", "sort", "filter", ... for Describe ("DataWindow.Table.<name>").
const PropertyTable<Table>& table_properties();
// A column of the table section ("type", "dbname", "key", ...; Describe's "coltype").
const PropertyTable<TableColumn>& table_column_properties();
// The properties of one object kind, in the order the syntax line writes them.
const PropertyTable<Object>& object_properties(ObjectKind kind);

// The property of that lower-case name carrying `flag`, or nullptr.
template <class Owner>
const Property<Owner>* find_property(const PropertyTable<Owner>& table, std::string_view name, PropertyFlag flag) {
    for (const auto& property : table) {
        if (property.has(flag) && property.name == name)
            return &property;
    }
    return nullptr;
}

} // namespace rt::dw
