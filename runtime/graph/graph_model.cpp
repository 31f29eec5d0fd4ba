// The graph's data (series, categories, data points and their totals), its look settings with
// the ranges each accepts, and the announcement of changes to the view.

#include "runtime/graph/graph_model.h"

#include "runtime/graph/graph_text.h"

#include <algorithm>
#include <numeric>

namespace rt {

// Maps each enumerator to its fixed text and lists them without a default label, so compilers that
// warn about unhandled enumerators can point out a new type that has no name yet.
std::string_view graph_type_name(GraphType type) {
    switch (type) {
    case GraphType::Area:
        return "areagraph";
    case GraphType::Bar:
        return "bargraph";
    case GraphType::Bar3D:
        return "bar3dgraph";
    case GraphType::Bar3DObj:
        return "bar3dobjgraph";
    case GraphType::BarStack:
        return "barstackgraph";
    case GraphType::BarStack3DObj:
        return "barstack3dobjgraph";
    case GraphType::Col:
        return "colgraph";
    case GraphType::Col3D:
        return "col3dgraph";
    case GraphType::Col3DObj:
        return "col3dobjgraph";
    case GraphType::ColStack:
        return "colstackgraph";
    case GraphType::ColStack3DObj:
        return "colstack3dobjgraph";
    case GraphType::Line:
        return "linegraph";
    case GraphType::Pie:
        return "piegraph";
    case GraphType::Scatter:
        return "scattergraph";
    case GraphType::Pie3D:
        return "pie3d";
    case GraphType::Area3D:
        return "area3d";
    case GraphType::Line3D:
        return "line3d";
    }
    // Reached only by a value that matches no enumerator, such as one made by a cast;
    // set_graph_type lets no such value into the model.
    return "";
}

// Relies on the enumerators Bar (1) to BarStack3DObj (5) standing next to each other. A type
// placed between them would count as a bar graph, and is_column_graph depends on the run from 6 to
// 10 in the same way.
bool is_bar_graph(GraphType type) {
    return type >= GraphType::Bar && type <= GraphType::BarStack3DObj;
}

bool is_column_graph(GraphType type) {
    return type >= GraphType::Col && type <= GraphType::ColStack3DObj;
}

bool is_stacked_graph(GraphType type) {
    return type == GraphType::BarStack || type == GraphType::BarStack3DObj || type == GraphType::ColStack ||
           type == GraphType::ColStack3DObj;
}

bool is_pie_graph(GraphType type) {
    return type == GraphType::Pie || type == GraphType::Pie3D;
}

bool is_3d_object_graph(GraphType type) {
    return type == GraphType::Bar3DObj || type == GraphType::BarStack3DObj || type == GraphType::Col3DObj ||
           type == GraphType::ColStack3DObj;
}

bool has_series_rows(GraphType type) {
    return type == GraphType::Bar3D || type == GraphType::Col3D || type == GraphType::Area3D ||
           type == GraphType::Line3D;
}

// The three conditions do not overlap: solid blocks, series in rows, and Pie3D, which belongs to
// neither group and so is named by itself.
bool is_3d_graph(GraphType type) {
    return is_3d_object_graph(type) || has_series_rows(type) || type == GraphType::Pie3D;
}

// ---- GraphDispAttr ----

GraphDispAttr::GraphDispAttr(GraphModel& owner, std::string display_expression)
    : m_owner(owner), m_back_color(color::Transparent), m_format("[General]"),
      m_display_expression(std::move(display_expression)) {
    // The defaults go straight into m_font and not through the setters. The setters call
    // m_owner.changed(), and the model builds these objects before its own m_redraw and
    // m_listener, so the call would read members that are not yet initialised.
    m_font.face = "Arial";
    m_font.size = 12;
    m_font.weight = 400;
    m_font.charset = 0;
    m_font.family = 2;
    m_font.pitch = 2;
}

bool GraphDispAttr::set_text_size(int size) {
    // The other checked setters follow this pattern: refuse first, then store, then announce. A
    // refused value therefore changes nothing and causes no repaint. Here both ends count, so
    // -1000 and 1000 are accepted.
    if (size == 0 || size < -1000 || size > 1000)
        return false;
    m_font.size = size;
    m_owner.changed();
    return true;
}

bool GraphDispAttr::set_weight(int weight) {
    if (weight < 1 || weight > 1000)
        return false;
    m_font.weight = weight;
    m_owner.changed();
    return true;
}

void GraphDispAttr::set_face_name(std::string face) {
    m_font.face = std::move(face);
    m_owner.changed();
}

bool GraphDispAttr::set_font_charset(int charset) {
    if (charset < 0 || charset > 255)
        return false;
    m_font.charset = charset;
    m_owner.changed();
    return true;
}

bool GraphDispAttr::set_font_family(int family) {
    if (family < 0 || family > 5)
        return false;
    m_font.family = family;
    m_owner.changed();
    return true;
}

bool GraphDispAttr::set_font_pitch(int pitch) {
    if (pitch < 0 || pitch > 2)
        return false;
    m_font.pitch = pitch;
    m_owner.changed();
    return true;
}

bool GraphDispAttr::set_back_color(long color) {
    if (color < 0)
        return false;
    m_back_color = color;
    m_owner.changed();
    return true;
}

void GraphDispAttr::set_format(std::string format) {
    m_format = std::move(format);
    m_owner.changed();
}

void GraphDispAttr::set_display_expression(std::string expression) {
    m_display_expression = std::move(expression);
    m_owner.changed();
}

// ---- GraphAxis ----

GraphAxis::GraphAxis(GraphModel& owner, std::string text_expression, std::string label_expression)
    : m_owner(owner), m_dispattr(owner, std::move(text_expression)),
      m_label_dispattr(owner, std::move(label_expression)) {
}

// The axis and its two text-attribute objects all hold the same owner, so a change to any of them
// reaches the one listener of the model.
void GraphAxis::set_label(std::string label) {
    m_label = std::move(label);
    m_owner.changed();
}

// ---- GraphModel ----

GraphModel::GraphModel()
    : m_title_dispattr(*this, "title"), m_legend_dispattr(*this, "series"), m_pie_dispattr(*this, "category"),
      m_category_axis(*this, "category", "categoryaxislabel"),
      m_values_axis(*this, "value", "valuesaxislabel"), m_series_axis(*this, "series", "seriesaxislabel") {
}

// Numbers start at 1, so the 0 from find_series can serve as "not found" in the condition. A new
// series goes at the end and its number is the new count: with two series present, the next one
// gets 3. A repeated name returns early and announces nothing.
int GraphModel::add_series(std::string_view name) {
    if (int existing = find_series(name))
        return existing;
    m_series.push_back({std::string(name), {}});
    changed();
    return series_count();
}

int GraphModel::add_category(std::string_view name) {
    if (int existing = find_category(name))
        return existing;
    m_categories.emplace_back(name);
    changed();
    return category_count();
}

// The series is checked before the category is touched, so a refused call leaves no new category
// behind. For a new category add_category announces its own change, so with redraw on the listener
// is called twice for one call.
int GraphModel::add_data(int series, std::optional<double> value, std::string_view category) {
    if (series < 1 || series > series_count())
        return -1;
    int point = add_category(category);
    std::vector<std::optional<double>>& values = m_series[series - 1].values;
    // A series grows only as far as the point it is given. If it holds one value and gets one for
    // category 3, it is resized to three and point 2 becomes null. It is never shortened here,
    // since a lower point may be filled later.
    if (values.size() < static_cast<std::size_t>(point))
        values.resize(point);
    std::optional<double>& slot = values[point - 1];
    // An empty slot counts as 0 only when a number arrives: null then 4 gives 4, and 100 then 1.5
    // gives 101.5. A null value skips the sum, so a point given nothing but nulls stays null and
    // does not turn into 0.
    if (value)
        slot = slot.value_or(0) + *value;
    changed();
    return point;
}

// Only the data goes; type, title, colours, sort settings and listener stay. Numbering starts
// again at 1, so series and category numbers kept from before no longer apply.
void GraphModel::reset() {
    m_series.clear();
    m_categories.clear();
    changed();
}

// The range check shared by the methods that read a series. The pointer leads into m_series, so it
// must not be kept across add_series or reset, which can move or destroy the elements.
const GraphModel::Series* GraphModel::series_at(int series) const {
    if (series < 1 || series > series_count())
        return nullptr;
    return &m_series[series - 1];
}

std::string GraphModel::series_name(int series) const {
    const Series* s = series_at(series);
    return s ? s->name : std::string();
}

std::string GraphModel::category_name(int category) const {
    if (category < 1 || category > category_count())
        return {};
    return m_categories[category - 1];
}

int GraphModel::find_series(std::string_view name) const {
    for (std::size_t i = 0; i < m_series.size(); ++i) {
        if (m_series[i].name == name)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

int GraphModel::find_category(std::string_view name) const {
    for (std::size_t i = 0; i < m_categories.size(); ++i) {
        if (m_categories[i] == name)
            return static_cast<int>(i) + 1;
    }
    return 0;
}

// The upper limit is the length of this series' own values, not category_count(), because the list
// may be shorter. A category the series never reached reads the same as a stored null.
std::optional<double> GraphModel::data(int series, int point) const {
    const Series* s = series_at(series);
    if (!s || point < 1 || point > static_cast<int>(s->values.size()))
        return std::nullopt;
    return s->values[point - 1];
}

double GraphModel::series_total(int series) const {
    double total = 0;
    if (const Series* s = series_at(series)) {
        for (const std::optional<double>& v : s->values)
            total += v.value_or(0);
    }
    return total;
}

// Negative values are skipped, not subtracted: 5, 4 and -10 give 9, while series_total gives -1.
// An unknown series gives 0 in both.
double GraphModel::series_positive_total(int series) const {
    double total = 0;
    if (const Series* s = series_at(series)) {
        for (const std::optional<double>& v : s->values)
            total += v && *v > 0 ? *v : 0;
    }
    return total;
}

// Sorts numbers and leaves the names where they are: order starts as 1, 2, 3 and each number n is
// compared through names[n - 1]. For B, C, A the ascending answer is 3, 1, 2.
std::vector<int> GraphModel::display_order(const std::vector<std::string>& names, GraphSort sort) const {
    std::vector<int> order(names.size());
    std::iota(order.begin(), order.end(), 1);
    if (sort == GraphSort::Unsorted)
        return order;
    // GBK byte order puts the common Chinese characters in their reading order.
    auto less = [](const std::string& a, const std::string& b) {
        // Where char is signed, GBK bytes from 0x81 up would be negative and sort ahead of ASCII
        // letters; the casts compare them as 0 to 255.
        return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
            return static_cast<unsigned char>(x) < static_cast<unsigned char>(y);
        });
    };
    // Descending swaps the arguments and does not negate the result. A negated comparison would
    // answer true for equal names, which std::stable_sort does not allow.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        return sort == GraphSort::Ascending ? less(names[a - 1], names[b - 1])
                                            : less(names[b - 1], names[a - 1]);
    });
    return order;
}

std::vector<int> GraphModel::series_in_display_order() const {
    std::vector<std::string> names;
    for (const Series& s : m_series)
        names.push_back(s.name);
    return display_order(names, m_series_sort);
}

std::vector<int> GraphModel::categories_in_display_order() const {
    return display_order(m_categories, m_category_sort);
}

bool GraphModel::set_graph_type(int type) {
    // The limits are the first and last enumerators, which makes the cast below valid. A type
    // added after Line3D needs a higher limit here.
    if (type < 0 || type > 16)
        return false;
    m_graph_type = static_cast<GraphType>(type);
    changed();
    return true;
}

void GraphModel::set_title(std::string title) {
    m_title = std::move(title);
    changed();
}

bool GraphModel::set_text_color(long color) {
    if (color < 0)
        return false;
    m_text_color = color;
    changed();
    return true;
}

bool GraphModel::set_back_color(long color) {
    if (color < 0)
        return false;
    m_back_color = color;
    changed();
    return true;
}

bool GraphModel::set_spacing(int spacing) {
    if (spacing < 0 || spacing > 100)
        return false;
    m_spacing = spacing;
    changed();
    return true;
}

bool GraphModel::set_depth(int depth) {
    if (depth < 0 || depth > 100)
        return false;
    m_depth = depth;
    changed();
    return true;
}

bool GraphModel::set_legend(int legend) {
    if (legend < 0 || legend > 4)
        return false;
    m_legend = static_cast<LegendPosition>(legend);
    changed();
    return true;
}

bool GraphModel::set_series_sort(int sort) {
    if (sort < 1 || sort > 3)
        return false;
    m_series_sort = static_cast<GraphSort>(sort);
    changed();
    return true;
}

bool GraphModel::set_category_sort(int sort) {
    if (sort < 1 || sort > 3)
        return false;
    m_category_sort = static_cast<GraphSort>(sort);
    changed();
    return true;
}

void GraphModel::set_border(bool border) {
    m_border = border;
    changed();
}

bool GraphModel::set_border_style(int style) {
    // The accepted styles are not one run of numbers, so they are listed singly; a range of 0 to 6
    // would let through 2, 3 and 4, which have no enumerator.
    if (style != 0 && style != 1 && style != 5 && style != 6)
        return false;
    m_border_style = static_cast<GraphBorderStyle>(style);
    changed();
    return true;
}

void GraphModel::set_text_evaluator(std::shared_ptr<const TextExpressionEvaluator> evaluator) {
    m_text_evaluator = std::move(evaluator);
    // Announced like any other change, because the same text expressions can give other text under
    // a new evaluator.
    changed();
}

void GraphModel::set_redraw(bool on) {
    m_redraw = on;
    if (on && m_changed_while_off) {
        // Cleared before the listener runs, so a listener that itself calls set_redraw(true) finds
        // nothing pending and does not call itself again without end. The flag is also cleared
        // when no listener is set, so one installed later is not told of the earlier change.
        m_changed_while_off = false;
        if (m_listener)
            m_listener();
    }
}

// While redraw is off only a flag is kept, so any number of changes becomes one notice. While it
// is on, the listener runs inside the setter, after the new value is stored, and can read the
// model as it now is.
void GraphModel::changed() {
    if (!m_redraw) {
        m_changed_while_off = true;
        return;
    }
    if (m_listener)
        m_listener();
}

} // namespace rt
