#pragma once
// The graph's properties by name. The graph, its text-attribute objects and its axes each register
// their properties once, with a reader and a writer that refuses values it cannot take; the
// property access of scripts (GraphModel::property / set_property) and the front end walk these
// tables, so there is no second list.
//
// Values: whole-number properties take any numeric value without a fraction, or the text of one;
// boolean properties a boolean, 0 or 1, or "true"/"false"/"yes"/"no"; text properties a string.
// Null is refused everywhere.

#include "runtime/core/value.h"
#include "runtime/graph/graph_model.h"

#include <string_view>
#include <vector>

namespace rt {

template <class Owner> struct GraphProperty {
    std::string_view name; // lower case
    Value (*get)(const Owner&);
    bool (*set)(Owner&, const Value&);
};

// graphtype, title, textcolor, backcolor, spacing, depth, legend, seriessort, categorysort,
// border, borderstyle.
const std::vector<GraphProperty<GraphModel>>& graph_properties();
// textsize, weight, facename, fontcharset, fontfamily, fontpitch, backcolor, format,
// displayexpression.
const std::vector<GraphProperty<GraphDispAttr>>& dispattr_properties();
// label.
const std::vector<GraphProperty<GraphAxis>>& axis_properties();

// The sub-objects of a graph, by the names their paths begin with.
inline constexpr std::string_view graph_dispattr_names[] = {"titledispattr", "legenddispattr", "piedispattr"};
inline constexpr std::string_view graph_axis_names[] = {"category", "values", "series"};
// The text-attribute objects of an axis.
inline constexpr std::string_view axis_dispattr_names[] = {"dispattr", "labeldispattr"};

} // namespace rt
