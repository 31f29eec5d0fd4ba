#pragma once
// The graph control's model: the chart type and look, the text-attribute objects and axes, and the
// data. Series and categories are named and numbered from 1 in the order they are added; a data
// point is addressed by its series number and its category's number, and holds a number or null.
// The graph control of the window toolkit wraps this model; layout, drawing and the hit test
// (graph_layout.h) read it, and every property is also reachable by name (graph_properties.h).
//
// Names: a series or category name is unique in its graph. Adding a name that is already there
// adds nothing and answers the number it already has; the empty name is a name like any other.
// Sorting (seriessort, categorysort) changes only the order in which they are shown, never their
// numbers.

#include "runtime/core/value.h"
#include "runtime/graph/forward.h"
#include "runtime/paint/painter.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

enum class GraphType : std::uint8_t {
    Area = 0,
    Bar = 1,
    Bar3D = 2,
    Bar3DObj = 3,
    BarStack = 4,
    BarStack3DObj = 5,
    Col = 6,
    Col3D = 7,
    Col3DObj = 8,
    ColStack = 9,
    ColStack3DObj = 10,
    Line = 11,
    Pie = 12,
    Scatter = 13,
    Pie3D = 14,
    Area3D = 15,
    Line3D = 16,
};

// The enumeration's names: "areagraph", "bargraph", ..., "scattergraph", "pie3d", "area3d", "line3d".
std::string_view graph_type_name(GraphType type);
// Bars lie horizontally: categories down the side, values across.
bool is_bar_graph(GraphType type);
bool is_column_graph(GraphType type);
bool is_stacked_graph(GraphType type);
bool is_pie_graph(GraphType type);
bool is_3d_graph(GraphType type);
// Bars or columns drawn as solid blocks side by side, as in the 2-D chart.
bool is_3d_object_graph(GraphType type);
// Each series in its own row, one behind the other along the series axis.
bool has_series_rows(GraphType type);

enum class LegendPosition : std::uint8_t { None = 0, Top = 1, Bottom = 2, Left = 3, Right = 4 };
// 1 keeps the order in which names were added.
enum class GraphSort : std::uint8_t { Unsorted = 1, Ascending = 2, Descending = 3 };
enum class GraphBorderStyle : std::uint8_t { Box = 0, ShadowBox = 1, Lowered = 5, Raised = 6 };

// A text-attribute object (the runtime class grdispattr): the font, background, display format and
// text expression of one kind of graph text. Setters answer false for a value they refuse, which
// leaves the attribute as it was.
class GraphDispAttr {
public:
    GraphDispAttr(GraphModel& owner, std::string display_expression);
    GraphDispAttr(const GraphDispAttr&) = delete;
    GraphDispAttr& operator=(const GraphDispAttr&) = delete;

    int text_size() const { return m_font.size; }
    bool set_text_size(int size); // not 0; negative is points, positive pixels
    int weight() const { return m_font.weight; }
    bool set_weight(int weight); // 1 to 1000
    const std::string& face_name() const { return m_font.face; }
    void set_face_name(std::string face);
    int font_charset() const { return m_font.charset; }
    bool set_font_charset(int charset); // 0 to 255
    int font_family() const { return m_font.family; }
    bool set_font_family(int family); // 0 to 5
    int font_pitch() const { return m_font.pitch; }
    bool set_font_pitch(int pitch); // 0 to 2
    long back_color() const { return m_back_color; }
    bool set_back_color(long color); // not negative
    const std::string& format() const { return m_format; }
    void set_format(std::string format);
    const std::string& display_expression() const { return m_display_expression; }
    void set_display_expression(std::string expression);

    const Font& font() const { return m_font; }

private:
    GraphModel& m_owner;
    Font m_font;
    long m_back_color;
    std::string m_format;
    std::string m_display_expression;
};

// An axis (the runtime class graxis): its label and the text attributes of its texts (category
// names, value numbers or series names along it) and of its label.
class GraphAxis {
public:
    GraphAxis(GraphModel& owner, std::string text_expression, std::string label_expression);
    GraphAxis(const GraphAxis&) = delete;
    GraphAxis& operator=(const GraphAxis&) = delete;

    const std::string& label() const { return m_label; }
    void set_label(std::string label);
    GraphDispAttr& dispattr() { return m_dispattr; }
    const GraphDispAttr& dispattr() const { return m_dispattr; }
    GraphDispAttr& label_dispattr() { return m_label_dispattr; }
    const GraphDispAttr& label_dispattr() const { return m_label_dispattr; }

private:
    GraphModel& m_owner;
    std::string m_label = "(None)";
    GraphDispAttr m_dispattr;
    GraphDispAttr m_label_dispattr;
};

class GraphModel {
public:
    GraphModel();
    GraphModel(const GraphModel&) = delete;
    GraphModel& operator=(const GraphModel&) = delete;

    // ---- data ----
    // The series' number; a name already present answers its number and adds nothing.
    int add_series(std::string_view name);
    // The category's number; a name already present answers its number and adds nothing.
    int add_category(std::string_view name);
    // Gives series `series` the value `value` (null allowed) at `category`, adding the category
    // when it is new. A value given again for the same point is added to the one there, null
    // counting as nothing, so two rows charted under one name show their total. Answers the data
    // point's number (its category's number), or -1 when the series does not exist.
    int add_data(int series, std::optional<double> value, std::string_view category);
    // Removes every series, category and data point.
    void reset();

    int series_count() const { return static_cast<int>(m_series.size()); }
    int category_count() const { return static_cast<int>(m_categories.size()); }
    // The name of a series or category; "" for a number that names none.
    std::string series_name(int series) const;
    std::string category_name(int category) const;
    // The number of the series or category of that name; 0 when there is none.
    int find_series(std::string_view name) const;
    int find_category(std::string_view name) const;
    // The value of a data point; nothing for null and for a point that does not exist.
    std::optional<double> data(int series, int point) const;
    // Sum of the series' non-null values, and of its positive values (what a pie divides).
    double series_total(int series) const;
    double series_positive_total(int series) const;
    // Series or category numbers in the order they are shown under the sort setting.
    std::vector<int> series_in_display_order() const;
    std::vector<int> categories_in_display_order() const;

    // ---- look ----
    GraphType graph_type() const { return m_graph_type; }
    bool set_graph_type(int type); // 0 to 16
    const std::string& title() const { return m_title; }
    void set_title(std::string title);
    long text_color() const { return m_text_color; }
    bool set_text_color(long color);
    long back_color() const { return m_back_color; }
    bool set_back_color(long color);
    // Gap between categories, in percent of a bar's width.
    int spacing() const { return m_spacing; }
    bool set_spacing(int spacing); // 0 to 100
    // Depth of 3-D graphs, in percent of a bar's width.
    int depth() const { return m_depth; }
    bool set_depth(int depth); // 0 to 100
    LegendPosition legend() const { return m_legend; }
    bool set_legend(int legend); // 0 to 4
    GraphSort series_sort() const { return m_series_sort; }
    bool set_series_sort(int sort); // 1 to 3
    GraphSort category_sort() const { return m_category_sort; }
    bool set_category_sort(int sort);
    bool has_border() const { return m_border; }
    void set_border(bool border);
    GraphBorderStyle border_style() const { return m_border_style; }
    bool set_border_style(int style); // 0, 1, 5 or 6

    GraphDispAttr& title_dispattr() { return m_title_dispattr; }
    const GraphDispAttr& title_dispattr() const { return m_title_dispattr; }
    GraphDispAttr& legend_dispattr() { return m_legend_dispattr; }
    const GraphDispAttr& legend_dispattr() const { return m_legend_dispattr; }
    GraphDispAttr& pie_dispattr() { return m_pie_dispattr; }
    const GraphDispAttr& pie_dispattr() const { return m_pie_dispattr; }
    GraphAxis& category_axis() { return m_category_axis; }
    const GraphAxis& category_axis() const { return m_category_axis; }
    GraphAxis& values_axis() { return m_values_axis; }
    const GraphAxis& values_axis() const { return m_values_axis; }
    GraphAxis& series_axis() { return m_series_axis; }
    const GraphAxis& series_axis() const { return m_series_axis; }

    // ---- properties by name (graph_properties.cpp) ----
    // A dotted path: "graphtype", "title", "titledispattr.textsize", "category.label",
    // "values.dispattr.format", "series.labeldispattr.weight"; names in any letter case. Nothing
    // for a path that names no property.
    std::optional<Value> property(std::string_view path) const;
    // False when the path names no property or the property refuses the value.
    bool set_property(std::string_view path, const Value& value);

    // ---- text expressions ----
    // Evaluates the text expressions of the text attributes; without one the graph understands
    // only plain names and quoted literals (graph_text.h).
    void set_text_evaluator(std::shared_ptr<const TextExpressionEvaluator> evaluator);
    const TextExpressionEvaluator* text_evaluator() const { return m_text_evaluator.get(); }

    // ---- redraw ----
    // While redraw is off, changes are not announced; switching it back on announces them once.
    void set_redraw(bool on);
    bool is_redraw_on() const { return m_redraw; }
    // Heard after every change while redraw is on: the view repaints.
    void set_change_listener(std::function<void()> listener) { m_listener = std::move(listener); }
    // Announces a change (the sub-objects call it for theirs).
    void changed();

private:
    struct Series {
        std::string name;
        std::vector<std::optional<double>> values; // by category number - 1; shorter when not filled
    };
    const Series* series_at(int series) const;
    std::vector<int> display_order(const std::vector<std::string>& names, GraphSort sort) const;

    std::vector<std::string> m_categories;
    std::vector<Series> m_series;

    GraphType m_graph_type = GraphType::Col3D;
    std::string m_title;
    long m_text_color = color::WindowText;
    long m_back_color = color::White;
    int m_spacing = 100;
    int m_depth = 50;
    LegendPosition m_legend = LegendPosition::None;
    GraphSort m_series_sort = GraphSort::Unsorted;
    GraphSort m_category_sort = GraphSort::Unsorted;
    bool m_border = true;
    GraphBorderStyle m_border_style = GraphBorderStyle::Box;

    GraphDispAttr m_title_dispattr;
    GraphDispAttr m_legend_dispattr;
    GraphDispAttr m_pie_dispattr;
    GraphAxis m_category_axis;
    GraphAxis m_values_axis;
    GraphAxis m_series_axis;

    std::shared_ptr<const TextExpressionEvaluator> m_text_evaluator;
    std::function<void()> m_listener;
    bool m_redraw = true;
    bool m_changed_while_off = false;
};

} // namespace rt
