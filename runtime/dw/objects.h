#pragma once
// The visual objects of a DataWindow definition: columns, computed fields, texts, lines, shapes,
// pictures, group boxes, buttons, graphs and nested reports, each with the attributes its syntax
// line carries. Attributes that may follow an expression hold an ExpressionText.

#include "runtime/dw/expression_text.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt::dw {

enum class BandKind { Header, Detail, Summary, Footer, GroupHeader, GroupTrailer, Foreground, Background };

// The band an object stands in: "header", "detail", "summary", "footer", "header.<n>",
// "trailer.<n>" (group level n), "foreground" or "background".
struct BandRef {
    BandKind kind = BandKind::Detail;
    int level = 0; // group level, for GroupHeader and GroupTrailer

    std::string text() const;
    static bool parse(std::string_view text, BandRef& out);
    friend bool operator==(const BandRef&, const BandRef&) = default;
};

enum class ObjectKind {
    Column,
    Compute,
    Text,
    Line,
    Rectangle,
    RoundRectangle,
    Ellipse,
    Bitmap,
    GroupBox,
    Button,
    Graph,
    Report,
};

// The keyword of the object's syntax line ("column", "compute", "ellipse", "bitmap", ...).
std::string_view object_keyword(ObjectKind kind);
// The type Describe answers for ".type" ("column", "compute", "oval", "picture", ...).
std::string_view object_type_name(ObjectKind kind);
bool parse_object_keyword(std::string_view keyword, ObjectKind& out);

struct Font {
    std::string face = "Arial";
    int height = -9; // negative: points
    ExpressionText weight{"400"};
    int family = 2;
    int pitch = 2;
    int charset = 0;
    ExpressionText italic{"0"};
    ExpressionText underline{"0"};
    ExpressionText strikethrough{"0"};
    friend bool operator==(const Font&, const Font&) = default;
};

struct Background {
    ExpressionText mode{"2"}; // 1 transparent, 2 opaque
    ExpressionText color{"16777215"};
    friend bool operator==(const Background&, const Background&) = default;
};

struct Pen {
    int style = 0;
    int width = 5;
    ExpressionText color{"0"};
    friend bool operator==(const Pen&, const Pen&) = default;
};

struct Brush {
    int hatch = 6; // 6 solid
    ExpressionText color{"16777215"};
    friend bool operator==(const Brush&, const Brush&) = default;
};

struct Object {
    virtual ~Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;

    ObjectKind kind() const { return m_kind; }
    virtual std::unique_ptr<Object> clone() const = 0;
    virtual bool equals(const Object& other) const = 0;
    // Takes every attribute of `other`, an object of the same kind; the object keeps its address.
    virtual void assign(const Object& other) = 0;

    std::string name;
    BandRef band;
    std::optional<std::string> tag;
    ExpressionText visible{"1"};

protected:
    explicit Object(ObjectKind kind) : m_kind(kind) {}
    bool base_equals(const Object& other) const {
        return m_kind == other.m_kind && name == other.name && band == other.band && tag == other.tag &&
               visible == other.visible;
    }

private:
    ObjectKind m_kind;
};

// clone/equals/assign for a concrete object struct.
template <class Derived> struct ObjectOf : Object {
    std::unique_ptr<Object> clone() const override {
        return std::make_unique<Derived>(static_cast<const Derived&>(*this));
    }
    bool equals(const Object& other) const override {
        return other.kind() == kind() && static_cast<const Derived&>(*this) == static_cast<const Derived&>(other);
    }
    void assign(const Object& other) override {
        static_cast<Derived&>(*this) = static_cast<const Derived&>(other);
    }

protected:
    using Object::Object;
};

struct Box {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Box&, const Box&) = default;
};

enum class EditStyleKind { Edit, EditMask, Ddlb, Dddw, CheckBox, RadioButtons };
// "edit", "editmask", "ddlb", "dddw", "checkbox", "radiobuttons".
std::string_view edit_style_name(EditStyleKind kind);
bool parse_edit_style_name(std::string_view text, EditStyleKind& out);

// The edit style of a column and its settings. Settings shared by several styles (limit, case,
// required, ...) are one field each; the syntax writes those the current style knows.
struct EditStyle {
    EditStyleKind kind = EditStyleKind::Edit;
    int limit = 0;               // most bytes typed; 0 no limit
    std::string letter_case = "any"; // "any", "upper", "lower"
    bool auto_select = true;
    bool auto_hscroll = true;
    bool auto_vscroll = false;
    bool hscrollbar = false;
    bool vscrollbar = false;
    bool focus_rectangle = false;
    bool required = false;
    bool nil_is_null = false;
    bool display_only = false;
    bool password = false;
    bool code_table = false;    // edit, editmask: show the column's code table
    bool validate_code = false; // edit: refuse values outside the code table
    bool allow_edit = false;    // ddlb, dddw: typing allowed besides choosing
    bool use_as_border = false; // ddlb, dddw: the arrow is always shown
    bool sorted = false;        // ddlb
    bool multiline = false;     // edit: several lines
    std::string format;         // edit: display format while editing
    std::string mask;           // editmask: the mask
    bool spin = false;          // editmask
    bool dd_calendar = false;   // editmask: drop-down calendar
    std::string dddw_name;      // dddw: the child DataWindow object
    std::string display_column; // dddw
    std::string data_column;    // dddw
    int percent_width = 0;      // dddw: list width in percent of the column's
    int lines = 0;              // ddlb, dddw: lines shown in the list
    std::string checkbox_text;  // checkbox: its label
    std::string on_value = "1";
    std::string off_value = "0";
    std::string other_value;
    bool left_text = false;
    bool three_d = false;
    bool scale = false;
    int columns = 1; // radiobuttons
    friend bool operator==(const EditStyle&, const EditStyle&) = default;
};

struct ColumnObject : ObjectOf<ColumnObject> {
    ColumnObject() : ObjectOf(ObjectKind::Column) {}
    int id = 0; // column number in the table
    Box box;
    int alignment = 0; // 0 left, 1 right, 2 centre, 3 justified
    int tab_sequence = 0; // 0: display only
    ExpressionText border{"0"};
    ExpressionText color{"0"};
    std::optional<std::string> format;
    ExpressionText protect{"0"};
    EditStyle edit;
    Font font;
    Background background;
    friend bool operator==(const ColumnObject& a, const ColumnObject& b) {
        return a.base_equals(b) && a.id == b.id && a.box == b.box && a.alignment == b.alignment &&
               a.tab_sequence == b.tab_sequence && a.border == b.border && a.color == b.color &&
               a.format == b.format && a.protect == b.protect && a.edit == b.edit && a.font == b.font &&
               a.background == b.background;
    }
};

struct ComputeObject : ObjectOf<ComputeObject> {
    ComputeObject() : ObjectOf(ObjectKind::Compute) {}
    std::string expression;
    Box box;
    int alignment = 0;
    ExpressionText border{"0"};
    ExpressionText color{"0"};
    std::optional<std::string> format;
    Font font;
    Background background;
    friend bool operator==(const ComputeObject& a, const ComputeObject& b) {
        return a.base_equals(b) && a.expression == b.expression && a.box == b.box && a.alignment == b.alignment &&
               a.border == b.border && a.color == b.color && a.format == b.format && a.font == b.font &&
               a.background == b.background;
    }
};

struct TextObject : ObjectOf<TextObject> {
    TextObject() : ObjectOf(ObjectKind::Text) {}
    std::string text;
    Box box;
    int alignment = 0;
    ExpressionText border{"0"};
    ExpressionText color{"0"};
    Font font;
    Background background;
    friend bool operator==(const TextObject& a, const TextObject& b) {
        return a.base_equals(b) && a.text == b.text && a.box == b.box && a.alignment == b.alignment &&
               a.border == b.border && a.color == b.color && a.font == b.font && a.background == b.background;
    }
};

struct LineObject : ObjectOf<LineObject> {
    LineObject() : ObjectOf(ObjectKind::Line) {}
    int x1 = 0;
    int y1 = 0;
    int x2 = 0;
    int y2 = 0;
    Pen pen;
    Background background;
    friend bool operator==(const LineObject& a, const LineObject& b) {
        return a.base_equals(b) && a.x1 == b.x1 && a.y1 == b.y1 && a.x2 == b.x2 && a.y2 == b.y2 && a.pen == b.pen &&
               a.background == b.background;
    }
};

// Rectangle, round rectangle and ellipse.
struct ShapeObject : ObjectOf<ShapeObject> {
    explicit ShapeObject(ObjectKind kind) : ObjectOf(kind) {}
    Box box;
    Brush brush;
    Pen pen;
    Background background;
    int ellipse_width = 36;  // round rectangle corners
    int ellipse_height = 36;
    friend bool operator==(const ShapeObject& a, const ShapeObject& b) {
        return a.base_equals(b) && a.box == b.box && a.brush == b.brush && a.pen == b.pen &&
               a.background == b.background && a.ellipse_width == b.ellipse_width &&
               a.ellipse_height == b.ellipse_height;
    }
};

struct BitmapObject : ObjectOf<BitmapObject> {
    BitmapObject() : ObjectOf(ObjectKind::Bitmap) {}
    std::string file_name;
    Box box;
    ExpressionText border{"0"};
    bool original_size = false;
    friend bool operator==(const BitmapObject& a, const BitmapObject& b) {
        return a.base_equals(b) && a.file_name == b.file_name && a.box == b.box && a.border == b.border &&
               a.original_size == b.original_size;
    }
};

struct GroupBoxObject : ObjectOf<GroupBoxObject> {
    GroupBoxObject() : ObjectOf(ObjectKind::GroupBox) {}
    std::string text;
    Box box;
    ExpressionText border{"0"};
    ExpressionText color{"0"};
    Font font;
    Background background;
    friend bool operator==(const GroupBoxObject& a, const GroupBoxObject& b) {
        return a.base_equals(b) && a.text == b.text && a.box == b.box && a.border == b.border &&
               a.color == b.color && a.font == b.font && a.background == b.background;
    }
};

struct ButtonObject : ObjectOf<ButtonObject> {
    ButtonObject() : ObjectOf(ObjectKind::Button) {}
    std::string text;
    std::string file_name; // picture on the button
    Box box;
    int action = 0; // 0 user defined: the buttonclicked event only
    int htext_align = 0;
    int vtext_align = 0;
    bool suppress_event_processing = false;
    ExpressionText color{"0"};
    Font font;
    Background background;
    friend bool operator==(const ButtonObject& a, const ButtonObject& b) {
        return a.base_equals(b) && a.text == b.text && a.file_name == b.file_name && a.box == b.box &&
               a.action == b.action && a.htext_align == b.htext_align && a.vtext_align == b.vtext_align &&
               a.suppress_event_processing == b.suppress_event_processing && a.color == b.color &&
               a.font == b.font && a.background == b.background;
    }
};

struct GraphObject : ObjectOf<GraphObject> {
    GraphObject() : ObjectOf(ObjectKind::Graph) {}
    Box box;
    int graph_type = 7;
    std::string title;
    std::string category; // expressions over the rows
    std::string values;
    std::string series;
    std::string category_label;
    std::string values_label;
    std::string series_label;
    int legend = 0;
    int spacing = 100;
    int depth = 0;
    int perspective = 2;
    int rotation = -20;
    int elevation = 20;
    int overlap_percent = 0;
    ExpressionText border{"0"};
    ExpressionText color{"0"};
    ExpressionText back_color{"16777215"};
    ExpressionText shade_color{"8355711"};
    bool plot_null_data = false;
    bool size_to_display = true;
    friend bool operator==(const GraphObject& a, const GraphObject& b) {
        return a.base_equals(b) && a.box == b.box && a.graph_type == b.graph_type && a.title == b.title &&
               a.category == b.category && a.values == b.values && a.series == b.series &&
               a.category_label == b.category_label && a.values_label == b.values_label &&
               a.series_label == b.series_label && a.legend == b.legend && a.spacing == b.spacing &&
               a.depth == b.depth && a.perspective == b.perspective && a.rotation == b.rotation &&
               a.elevation == b.elevation && a.overlap_percent == b.overlap_percent && a.border == b.border &&
               a.color == b.color && a.back_color == b.back_color && a.shade_color == b.shade_color &&
               a.plot_null_data == b.plot_null_data && a.size_to_display == b.size_to_display;
    }
};

// A nested report: another DataWindow object shown inside a band.
struct ReportObject : ObjectOf<ReportObject> {
    ReportObject() : ObjectOf(ObjectKind::Report) {}
    std::string data_object;
    Box box;
    ExpressionText border{"0"};
    std::optional<std::string> criteria;
    bool new_page = false;
    bool trail_footer = true;
    bool height_autosize = false;
    friend bool operator==(const ReportObject& a, const ReportObject& b) {
        return a.base_equals(b) && a.data_object == b.data_object && a.box == b.box && a.border == b.border &&
               a.criteria == b.criteria && a.new_page == b.new_page && a.trail_footer == b.trail_footer &&
               a.height_autosize == b.height_autosize;
    }
};

// A new object of that kind with default attributes.
std::unique_ptr<Object> make_object(ObjectKind kind);

} // namespace rt::dw
