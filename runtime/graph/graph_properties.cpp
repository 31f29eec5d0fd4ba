// The property tables of the graph, its text attributes and its axes, and the walk of a dotted
// property path through them.

#include "runtime/graph/graph_properties.h"

#include "runtime/core/convert.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace rt {

namespace {

// Reads and writes graph properties by a dotted, case-blind path. walk picks the text-attribute
// object or axis that the path leads into, find looks up what is left of the path in that object's
// table, and the entry's get or set does the access; a path that walk cannot resolve is looked up
// whole among the graph's own properties. Table setters first convert the value with whole_number,
// boolean or text, and an empty result refuses the write before the model is touched. The tables
// are built once and hold no model data, so all graphs share them.
std::optional<long> whole_number(const Value& v) {
    if (v.is_null())
        return std::nullopt;
    double d;
    if (v.type() == ValueType::String) {
        std::optional<Decimal> n = parse_number(v.as_string());
        if (!n)
            return std::nullopt;
        d = n->to_double();
    } else if (v.is_numeric())
        d = to_double(v);
    else
        return std::nullopt;
    // NaN differs from itself and so fails the first test; an infinity passes it but fails the
    // range. The range is 32 bits whatever the width of long, which keeps the later casts to int
    // exact. 2.0 gives 2, while 2.5 and 3000000000 are refused.
    if (d != std::floor(d) || d < std::numeric_limits<std::int32_t>::min() ||
        d > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<long>(d);
}

// Strings are settled entirely in their own branch and never reach whole_number. The text "1.0" is
// therefore refused, while the number 1.0 is taken as true.
std::optional<bool> boolean(const Value& v) {
    if (v.is_null())
        return std::nullopt;
    if (v.type() == ValueType::Boolean)
        return v.as<bool>();
    if (v.type() == ValueType::String) {
        std::string text = v.as_string();
        // tolower is undefined for negative arguments, so bytes above 127 must arrive as unsigned
        // char.
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        if (text == "true" || text == "yes" || text == "1")
            return true;
        if (text == "false" || text == "no" || text == "0")
            return false;
        return std::nullopt;
    }
    if (std::optional<long> n = whole_number(v); n && (*n == 0 || *n == 1))
        return *n == 1;
    return std::nullopt;
}

// Nothing is converted to a string here: writing the number 5 to a title is refused, not stored as
// "5".
std::optional<std::string> text(const Value& v) {
    if (v.is_null() || v.type() != ValueType::String)
        return std::nullopt;
    return v.as_string();
}

// The narrowing loses nothing for numbers written through these tables, because whole_number has
// already kept them within 32 bits.
Value long_value(long n) {
    return Value(static_cast<std::int32_t>(n));
}

// Setters from the typed ones: bool set_x(int) and void set_x(std::string) / set_x(bool).
template <class Owner, bool (Owner::*Setter)(int)> bool set_int(Owner& owner, const Value& v) {
    std::optional<long> n = whole_number(v);
    // The setter runs only when a number was found. Its own false, for a number the model will not
    // take, is passed on as a refusal.
    return n && (owner.*Setter)(static_cast<int>(*n));
}

// The member setter is a template argument and not a captured value, so each instantiation is a
// plain function that fits the function pointer in GraphProperty.
template <class Owner, bool (Owner::*Setter)(long)> bool set_long(Owner& owner, const Value& v) {
    std::optional<long> n = whole_number(v);
    return n && (owner.*Setter)(*n);
}

template <class Owner, void (Owner::*Setter)(std::string)> bool set_text(Owner& owner, const Value& v) {
    std::optional<std::string> s = text(v);
    if (!s)
        return false;
    (owner.*Setter)(std::move(*s));
    // These setters return nothing, so true means only that the value was a string.
    return true;
}

bool equal_names(std::string_view a, std::string_view b) {
    // The sizes must be compared first: std::equal takes its length from a alone and would read
    // past the end of a shorter b.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// The pointer refers into a table that is static and const, so callers may keep it. The first
// matching name wins.
template <class Owner>
const GraphProperty<Owner>* find(const std::vector<GraphProperty<Owner>>& table, std::string_view name) {
    for (const GraphProperty<Owner>& p : table) {
        if (equal_names(p.name, name))
            return &p;
    }
    return nullptr;
}

// Splits "a.b.c" into its first part and the rest.
std::pair<std::string_view, std::string_view> first_part(std::string_view path) {
    std::size_t dot = path.find('.');
    // A path without a dot and a path ending in one, such as "category.", both give an empty rest.
    if (dot == std::string_view::npos)
        return {path, {}};
    return {path.substr(0, dot), path.substr(dot + 1)};
}

// The sub-object a path leads into, with the rest of the path; or nothing.
template <class Model, class DispAttr, class Axis> struct Walk {
    // At most one of dispattr and axis is set when walk returns. Both null means that the path
    // should be tried as a property of the graph itself.
    DispAttr* dispattr = nullptr;
    Axis* axis = nullptr;
    // A view into the caller's path, valid only as long as that text is.
    std::string_view rest;
};

// Takes a const or a mutable model, and the pointers in the result follow its constness, so
// property and set_property share one walk. For "category.labeldispattr.textsize" the head selects
// the category axis, the inner part selects its label attributes, and the result is that dispattr
// with the rest "textsize".
template <class Model> auto walk(Model& model, std::string_view path) {
    using DispAttr = std::conditional_t<std::is_const_v<Model>, const GraphDispAttr, GraphDispAttr>;
    using Axis = std::conditional_t<std::is_const_v<Model>, const GraphAxis, GraphAxis>;
    Walk<Model, DispAttr, Axis> result;
    auto [head, rest] = first_part(path);
    // A single name never leads into a sub-object, so "category" alone is looked up as a graph
    // property and not found.
    if (rest.empty())
        return result;
    if (equal_names(head, "titledispattr"))
        result.dispattr = &model.title_dispattr();
    else if (equal_names(head, "legenddispattr"))
        result.dispattr = &model.legend_dispattr();
    else if (equal_names(head, "piedispattr"))
        result.dispattr = &model.pie_dispattr();
    else if (equal_names(head, "category"))
        result.axis = &model.category_axis();
    else if (equal_names(head, "values"))
        result.axis = &model.values_axis();
    else if (equal_names(head, "series"))
        result.axis = &model.series_axis();
    // This is set even for an unknown head. Callers then see two null pointers, ignore rest and
    // look up the full path.
    result.rest = rest;
    if (result.axis) {
        auto [inner, inner_rest] = first_part(rest);
        // "values.label" has no inner rest, so the axis stays the target with "label" as the name.
        // With three parts the middle one must be a text-attribute object; otherwise the empty
        // result makes the whole path fail.
        if (!inner_rest.empty()) {
            if (equal_names(inner, "dispattr"))
                result.dispattr = &result.axis->dispattr();
            else if (equal_names(inner, "labeldispattr"))
                result.dispattr = &result.axis->label_dispattr();
            else
                return Walk<Model, DispAttr, Axis>{};
            result.axis = nullptr;
            result.rest = inner_rest;
        }
    }
    return result;
}

} // namespace

// Enumerated settings are read as their number and written as an int, so it is the bool of the
// model's setter that decides whether a code is accepted. The lambdas capture nothing, which lets
// them convert to function pointers.
const std::vector<GraphProperty<GraphModel>>& graph_properties() {
    using M = GraphModel;
    static const std::vector<GraphProperty<M>> table{
        {"graphtype", [](const M& m) { return long_value(static_cast<long>(m.graph_type())); },
         set_int<M, &M::set_graph_type>},
        {"title", [](const M& m) { return Value(m.title()); }, set_text<M, &M::set_title>},
        {"textcolor", [](const M& m) { return long_value(m.text_color()); }, set_long<M, &M::set_text_color>},
        {"backcolor", [](const M& m) { return long_value(m.back_color()); }, set_long<M, &M::set_back_color>},
        {"spacing", [](const M& m) { return long_value(m.spacing()); }, set_int<M, &M::set_spacing>},
        {"depth", [](const M& m) { return long_value(m.depth()); }, set_int<M, &M::set_depth>},
        {"legend", [](const M& m) { return long_value(static_cast<long>(m.legend())); },
         set_int<M, &M::set_legend>},
        {"seriessort", [](const M& m) { return long_value(static_cast<long>(m.series_sort())); },
         set_int<M, &M::set_series_sort>},
        {"categorysort", [](const M& m) { return long_value(static_cast<long>(m.category_sort())); },
         set_int<M, &M::set_category_sort>},
        {"border", [](const M& m) { return Value(m.has_border()); },
         [](M& m, const Value& v) {
             std::optional<bool> b = boolean(v);
             if (b)
                 m.set_border(*b);
             // A refused value leaves the border as it was.
             return b.has_value();
         }},
        {"borderstyle", [](const M& m) { return long_value(static_cast<long>(m.border_style())); },
         set_int<M, &M::set_border_style>},
    };
    return table;
}

// One table serves the title, legend and pie attributes and both attribute objects of each axis.
// "backcolor" is also a graph property; the path tells them apart, as in "backcolor" and
// "titledispattr.backcolor".
const std::vector<GraphProperty<GraphDispAttr>>& dispattr_properties() {
    using D = GraphDispAttr;
    static const std::vector<GraphProperty<D>> table{
        {"textsize", [](const D& d) { return long_value(d.text_size()); }, set_int<D, &D::set_text_size>},
        {"weight", [](const D& d) { return long_value(d.weight()); }, set_int<D, &D::set_weight>},
        {"facename", [](const D& d) { return Value(d.face_name()); }, set_text<D, &D::set_face_name>},
        {"fontcharset", [](const D& d) { return long_value(d.font_charset()); },
         set_int<D, &D::set_font_charset>},
        {"fontfamily", [](const D& d) { return long_value(d.font_family()); },
         set_int<D, &D::set_font_family>},
        {"fontpitch", [](const D& d) { return long_value(d.font_pitch()); }, set_int<D, &D::set_font_pitch>},
        {"backcolor", [](const D& d) { return long_value(d.back_color()); }, set_long<D, &D::set_back_color>},
        {"format", [](const D& d) { return Value(d.format()); }, set_text<D, &D::set_format>},
        {"displayexpression", [](const D& d) { return Value(d.display_expression()); },
         set_text<D, &D::set_display_expression>},
    };
    return table;
}

const std::vector<GraphProperty<GraphAxis>>& axis_properties() {
    using A = GraphAxis;
    static const std::vector<GraphProperty<A>> table{
        {"label", [](const A& a) { return Value(a.label()); }, set_text<A, &A::set_label>},
    };
    return table;
}

// An empty optional means that the path names no property, which differs from a property whose
// value is empty text.
std::optional<Value> GraphModel::property(std::string_view path) const {
    auto w = walk(*this, path);
    if (w.dispattr) {
        const auto* p = find(dispattr_properties(), w.rest);
        return p ? std::optional<Value>(p->get(*w.dispattr)) : std::nullopt;
    }
    if (w.axis) {
        const auto* p = find(axis_properties(), w.rest);
        return p ? std::optional<Value>(p->get(*w.axis)) : std::nullopt;
    }
    const auto* p = find(graph_properties(), path);
    return p ? std::optional<Value>(p->get(*this)) : std::nullopt;
}

// False covers both an unknown path and a refused value; the caller cannot tell which it was.
bool GraphModel::set_property(std::string_view path, const Value& value) {
    auto w = walk(*this, path);
    if (w.dispattr) {
        const auto* p = find(dispattr_properties(), w.rest);
        return p && p->set(*w.dispattr, value);
    }
    if (w.axis) {
        const auto* p = find(axis_properties(), w.rest);
        return p && p->set(*w.axis, value);
    }
    const auto* p = find(graph_properties(), path);
    return p && p->set(*this, value);
}

} // namespace rt
