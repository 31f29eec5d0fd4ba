// The property tables of every part of a definition: how each property is read, checked,
// written and described. Value rules (whole numbers in a range, yes/no, band names, column
// types, default-plus-expression values) are shared by all tables.

#include "runtime/dw/properties.h"

#include "runtime/dw/names.h"
#include "runtime/dw/syntax_writer.h"

#include <climits>
#include <memory>
#include <optional>

namespace rt::dw {

namespace {

// Builds, for each kind of definition part, a table of named properties carrying flags, a reader,
// a writer and a test for the default value. Builder makes the common sorts of property from a
// callable that reaches the field, the add_ helpers bundle properties that object kinds share, and
// one function per part puts its table together. Writers return an empty string on success and the
// error text otherwise. The public functions at the end build their tables on first use and hand
// out references to them.
constexpr long long k_int_min = INT_MIN + 1LL;
// Together with k_int_min this is what an integer field accepts when no range is given. The lower
// end is one above INT_MIN, so the negative of an accepted number still fits an int.
constexpr long long k_int_max = INT_MAX;

std::string range_error(long long min, long long max) {
    // The full int range means the property asked for no limits of its own, so the message leaves
    // the numbers out.
    if (min == k_int_min && max == k_int_max)
        return "value must be a whole number";
    return "value must be a whole number from " + std::to_string(min) + " to " + std::to_string(max);
}

// Success is told by the empty return value alone: after an error `out` may already hold a number
// outside the range. With limits 0 and 32767, "40000" gives "value must be a whole number from 0
// to 32767".
std::string read_integer(std::string_view text, long long min, long long max, long long& out) {
    if (!parse_integer(text, out) || out < min || out > max)
        return range_error(min, max);
    return "";
}

// Accepts four words and nothing else, so "1" and "0" are refused. `out` is written only on
// success.
std::string read_yes_no(std::string_view text, bool& out) {
    std::string lower = lower_name(text);
    if (lower == "yes" || lower == "true") {
        out = true;
        return "";
    }
    if (lower == "no" || lower == "false") {
        out = false;
        return "";
    }
    return "value must be yes or no";
}

// Adds properties to a table whose owner is `Owner`, for fields of `T` (T is Owner, or a
// concrete object kind when Owner is Object). Each field is reached through `ref`, a callable
// from T& to the field.
template <class Owner, class T> class Builder {
public:
    // Keeps a reference to the table, which must outlive the builder. The defaults are one T in
    // its initial state, shared by the default tests of all fields.
    Builder(PropertyTable<Owner>& table, std::shared_ptr<const T> defaults)
        : m_table(table), m_defaults(std::move(defaults)) {}

    // An unchecked downcast: when Owner is Object, the object must really be a T.
    // object_properties keeps this true as long as it is asked with the object's own kind.
    static T& as(Owner& owner) { return static_cast<T&>(owner); }
    static const T& as(const Owner& owner) { return static_cast<const T&>(owner); }

    template <class F> Property<Owner>& integer(std::string name, unsigned flags, F ref, long long min = k_int_min,
                                                long long max = k_int_max) {
        auto& p = add(std::move(name), flags, ref);
        // `ref` takes a non-const T&, so that one callable serves reading and writing; the
        // const_cast bridges that, and the reader changes nothing through it.
        p.get = [ref](const Owner& o, const Definition&) { return std::to_string(ref(const_cast<T&>(as(o)))); };
        p.set = [ref, min, max](Owner& o, std::string_view value, Definition&) {
            long long number = 0;
            std::string error = read_integer(value, min, max, number);
            // The field is assigned only after the check, so a refused value leaves it as it was.
            // The cast loses nothing because the limits lie within int.
            if (error.empty())
                ref(as(o)) = static_cast<int>(number);
            return error;
        };
        return p;
    }

    // Takes any text, the empty one included, so writing never fails.
    template <class F> Property<Owner>& text(std::string name, unsigned flags, F ref) {
        auto& p = add(std::move(name), flags, ref);
        p.get = [ref](const Owner& o, const Definition&) { return ref(const_cast<T&>(as(o))); };
        p.set = [ref](Owner& o, std::string_view value, Definition&) {
            ref(as(o)) = std::string(value);
            return std::string();
        };
        return p;
    }

    // A text that is absent unless given: Describe answers "?" when absent.
    template <class F> Property<Owner>& optional_text(std::string name, unsigned flags, F ref) {
        auto& p = add(std::move(name), flags, ref);
        p.get = [ref](const Owner& o, const Definition&) {
            const std::optional<std::string>& value = ref(const_cast<T&>(as(o)));
            // Absent and empty are different answers: "?" against an empty text.
            return value ? *value : std::string("?");
        };
        p.set = [ref](Owner& o, std::string_view value, Definition&) {
            // Even an empty text makes the value present. This writer can't remove it again;
            // optional_pair wraps it where removal is wanted.
            ref(as(o)) = std::string(value);
            return std::string();
        };
        return p;
    }

    // Reads back as yes or no whichever accepted word was written, so "true" comes back as "yes".
    template <class F> Property<Owner>& yes_no(std::string name, unsigned flags, F ref) {
        auto& p = add(std::move(name), flags, ref);
        p.get = [ref](const Owner& o, const Definition&) {
            return std::string(ref(const_cast<T&>(as(o))) ? "yes" : "no");
        };
        p.set = [ref](Owner& o, std::string_view value, Definition&) {
            // The text is parsed into a local first, so that an error doesn't touch the field.
            bool flag = false;
            std::string error = read_yes_no(value, flag);
            if (error.empty())
                ref(as(o)) = flag;
            return error;
        };
        return p;
    }

    // A default-plus-expression value whose default part is a whole number in [min, max].
    template <class F> Property<Owner>& expression(std::string name, unsigned flags, F ref,
                                                   long long min = LLONG_MIN, long long max = LLONG_MAX) {
        auto& p = add(std::move(name), flags, ref);
        p.get = [ref](const Owner& o, const Definition&) { return ref(const_cast<T&>(as(o))).text(); };
        p.set = [ref, min, max](Owner& o, std::string_view value, Definition&) {
            // Only the default part is checked here; the expression part is stored as given. For a
            // range of 0 to 1, a default of 2 is refused even when an expression follows it.
            ExpressionText parsed = ExpressionText::from_text(value);
            long long number = 0;
            if (!parse_integer(parsed.value, number) || number < min || number > max) {
                // The long long limits stand for no range at all, as the color properties use it,
                // so the message names none.
                if (min == LLONG_MIN && max == LLONG_MAX)
                    return std::string("value must be a whole number, optionally followed by a tab and an expression");
                return range_error(min, max) + ", optionally followed by a tab and an expression";
            }
            ref(as(o)) = std::move(parsed);
            return std::string();
        };
        return p;
    }

    // A property whose reader and writer the caller gives.
    template <class F> Property<Owner>& custom(std::string name, unsigned flags, F ref) { return add(std::move(name), flags, ref); }

    // A read-only property with no field behind it.
    Property<Owner>& computed(std::string name, std::function<std::string(const Owner&, const Definition&)> get) {
        // No writer is assigned here. ReadOnly alone doesn't mean that one is missing: name, id
        // and processing carry the flag and still have a writer.
        Property<Owner> p;
        p.name = std::move(name);
        p.flags = InDescribe | ReadOnly;
        p.get = std::move(get);
        // There is no field to compare, so a computed property always counts as default.
        p.is_default = [](const Owner&) { return true; };
        m_table.push_back(std::move(p));
        return m_table.back();
    }

private:
    // Fills in name, flags and the default test only. The typed methods above assign get and set
    // afterwards, and whoever calls custom must do the same.
    template <class F> Property<Owner>& add(std::string name, unsigned flags, F ref) {
        Property<Owner> p;
        p.name = std::move(name);
        p.flags = flags;
        // Copied into a local so that the closure shares ownership of the defaults. Capturing the
        // builder instead would leave a dangling pointer, since it is a local of the function that
        // makes the table.
        auto defaults = m_defaults;
        // Properties marked Always never count as default, whatever their value. The comparison
        // below is still compiled for them, so every field type reached through `ref` needs an
        // operator==.
        if (flags & Always)
            p.is_default = [](const Owner&) { return false; };
        else
            p.is_default = [ref, defaults](const Owner& o) {
                // Default means equal to the same field of a freshly made T, so changing an
                // initial value in the struct also changes what counts as default here.
                return ref(const_cast<T&>(as(o))) == ref(const_cast<T&>(*defaults));
            };
        m_table.push_back(std::move(p));
        // Finish with this reference before adding the next property, because a growing table may
        // move its entries.
        return m_table.back();
    }

    PropertyTable<Owner>& m_table;
    std::shared_ptr<const T> m_defaults;
};

// For properties that have the same name in the syntax and in Describe. Where the names differ, as
// with retrieve and select, two entries carry one flag each.
constexpr unsigned k_syntax = InSyntax | InDescribe;

// ---- objects -----------------------------------------------------------------------------------

template <class T> void add_band(Builder<Object, T>& b) {
    // The callable serves only the default test here, which Always settles; reading and writing go
    // through the two closures below.
    auto& p = b.custom("band", k_syntax | Always, [](T& o) -> BandRef& { return o.band; });
    p.get = [](const Object& o, const Definition&) { return o.band.text(); };
    p.set = [](Object& o, std::string_view value, Definition& d) {
        // Parsed into a local, so that an unknown band or a missing group level leaves the object
        // where it was.
        BandRef ref;
        if (!BandRef::parse(value, ref))
            return "unknown band '" + std::string(value) + "'";
        bool group_band = ref.kind == BandKind::GroupHeader || ref.kind == BandKind::GroupTrailer;
        // Only group bands depend on the definition: with two groups, level 3 is refused. The
        // groups must therefore exist before an object is put into one of their bands.
        if (group_band && ref.level > static_cast<int>(d.groups().size()))
            return "group level " + std::to_string(ref.level) + " does not exist";
        o.band = ref;
        return std::string();
    };
}

template <class T> void add_name(Builder<Object, T>& b) {
    // Marked ReadOnly although it has a writer. The writer checks the form of the name only.
    auto& p = b.custom("name", k_syntax | Always | ReadOnly, [](T& o) -> std::string& { return o.name; });
    p.get = [](const Object& o, const Definition&) { return o.name; };
    p.set = [](Object& o, std::string_view value, Definition&) {
        if (!is_valid_name(value))
            return "'" + std::string(value) + "' is not a valid object name";
        o.name = std::string(value);
        return std::string();
    };
}

template <class T> void add_tail(Builder<Object, T>& b) {
    // Shared by all object kinds, whose tables differ in what stands around these three.
    add_name(b);
    b.optional_text("tag", k_syntax | Quoted, [](T& o) -> std::optional<std::string>& { return o.tag; });
    // The plain value is limited to 0 or 1, which is_visible in the page model falls back on when
    // the expression fails.
    b.expression("visible", k_syntax | Quoted, [](T& o) -> ExpressionText& { return o.visible; }, 0, 1);
}

template <class T> void add_box(Builder<Object, T>& b) {
    // Always keeps the position and size out of the default test, so a zero coordinate is not
    // taken for an unset one. T needs a member `box`; lines have none and use end points.
    b.integer("x", k_syntax | Quoted | Always, [](T& o) -> int& { return o.box.x; });
    b.integer("y", k_syntax | Quoted | Always, [](T& o) -> int& { return o.box.y; });
    b.integer("height", k_syntax | Quoted | Always, [](T& o) -> int& { return o.box.height; });
    b.integer("width", k_syntax | Quoted | Always, [](T& o) -> int& { return o.box.width; });
}

template <class T> void add_border_color(Builder<Object, T>& b) {
    // The range binds only the plain value; a result of the expression is not checked here.
    b.expression("border", k_syntax | Quoted, [](T& o) -> ExpressionText& { return o.border; }, 0, 6);
    // Without limits, any whole number that parse_integer reads is accepted.
    b.expression("color", k_syntax | Quoted, [](T& o) -> ExpressionText& { return o.color; });
}

template <class T> void add_alignment(Builder<Object, T>& b) {
    b.integer("alignment", k_syntax | Quoted, [](T& o) -> int& { return o.alignment; }, 0, 3);
}

template <class T> void add_font(Builder<Object, T>& b) {
    b.text("font.face", k_syntax | Quoted, [](T& o) -> std::string& { return o.font.face; });
    // The height is signed, unlike the other numbers of the font, so its range lies evenly around
    // 0.
    b.integer("font.height", k_syntax | Quoted, [](T& o) -> int& { return o.font.height; }, -32767, 32767);
    b.expression("font.weight", k_syntax | Quoted, [](T& o) -> ExpressionText& { return o.font.weight; }, 0, 1000);
    b.integer("font.family", k_syntax | Quoted, [](T& o) -> int& { return o.font.family; }, 0, 5);
    b.integer("font.pitch", k_syntax | Quoted, [](T& o) -> int& { return o.font.pitch; }, 0, 2);
    b.integer("font.charset", k_syntax | Quoted, [](T& o) -> int& { return o.font.charset; }, 0, 255);
    b.expression("font.italic", k_syntax | Quoted, [](T& o) -> ExpressionText& { return o.font.italic; }, 0, 1);
    b.expression("font.underline", k_syntax | Quoted, [](T& o) -> ExpressionText& { return o.font.underline; }, 0, 1);
    b.expression("font.strikethrough", k_syntax | Quoted, [](T& o) -> ExpressionText& { return o.font.strikethrough; },
                 0, 1);
}

template <class T> void add_background(Builder<Object, T>& b) {
    b.expression("background.mode", k_syntax | Quoted, [](T& o) -> ExpressionText& { return o.background.mode; }, 0,
                 2);
    b.expression("background.color", k_syntax | Quoted, [](T& o) -> ExpressionText& { return o.background.color; });
}

template <class T> void add_pen(Builder<Object, T>& b) {
    // Style and width are plain numbers, while the color may carry an expression.
    b.integer("pen.style", k_syntax | Quoted, [](T& o) -> int& { return o.pen.style; }, 0, 5);
    b.integer("pen.width", k_syntax | Quoted, [](T& o) -> int& { return o.pen.width; }, 0, 32767);
    b.expression("pen.color", k_syntax | Quoted, [](T& o) -> ExpressionText& { return o.pen.color; });
}

template <class T> void add_type(Builder<Object, T>& b) {
    // Taken from the object's kind on each call, so it can't disagree with the object and needs no
    // field.
    b.computed("type", [](const Object& o, const Definition&) { return std::string(object_type_name(o.kind())); });
}

// Edit-style settings: "<style>.<setting>" applies while the column has that style; setting one
// gives the column that style. `primary` settings are written whenever the style is current, so
// the style survives a round trip through the syntax.
void restrict_to_style(Property<Object>& p, EditStyleKind style, bool primary) {
    // The original closures are copied first, because the three assignments below replace them
    // with wrappers that call the originals.
    auto get = p.get;
    auto set = p.set;
    auto is_default = p.is_default;
    p.get = [get, style](const Object& o, const Definition& d) {
        // "!" says that the setting doesn't apply to the column's current style, as opposed to "?"
        // for an absent text.
        if (static_cast<const ColumnObject&>(o).edit.kind != style)
            return std::string("!");
        return get(o, d);
    };
    p.set = [set, style](Object& o, std::string_view value, Definition& d) {
        auto& column = static_cast<ColumnObject&>(o);
        // The style is switched before the wrapped writer runs and put back if that writer reports
        // an error. Writing "abc" to ddlb.limit on a column of style Edit thus leaves it in style
        // Edit.
        EditStyleKind before = column.edit.kind;
        column.edit.kind = style;
        std::string error = set(o, value, d);
        if (!error.empty())
            column.edit.kind = before;
        return error;
    };
    p.is_default = [is_default, style, primary](const Object& o) {
        // Several styles share fields, such as `limit`. Settings of the other styles count as
        // default, so that one stored value isn't taken as set under several names.
        if (static_cast<const ColumnObject&>(o).edit.kind != style)
            return true;
        // A primary setting never counts as default while its style is current, even when its
        // value equals the initial one; otherwise the style could be lost.
        return primary ? false : is_default(o);
    };
}

void add_edit_styles(Builder<Object, ColumnObject>& b, PropertyTable<Object>& table) {
    using C = ColumnObject;
    // Wraps whatever entry was added last, so it must directly follow the property it belongs to,
    // and `table` must be the one the builder fills.
    auto styled = [&](EditStyleKind style, bool primary) { restrict_to_style(table.back(), style, primary); };
    auto letter_case = [&](std::string name, EditStyleKind style) {
        // Adds a text property that takes only three words. The style wrapper goes on last, around
        // the checking writer, so that a refused word also puts the previous style back.
        auto& p = b.text(std::move(name), k_syntax, [](C& o) -> std::string& { return o.edit.letter_case; });
        auto plain = p.set;
        p.set = [plain](Object& o, std::string_view value, Definition& d) {
            std::string lower = lower_name(value);
            if (lower != "any" && lower != "upper" && lower != "lower")
                return std::string("value must be any, upper or lower");
            // The lower-case form is stored, so "UPPER" reads back as "upper".
            return plain(o, lower, d);
        };
        styled(style, false);
    };
    using K = EditStyleKind;

    // No edit.* setting is primary, so a column in this style with nothing changed has no setting
    // that stands out from the defaults.
    b.integer("edit.limit", k_syntax, [](C& o) -> int& { return o.edit.limit; }, 0, 32767); styled(K::Edit, false);
    letter_case("edit.case", K::Edit);
    b.yes_no("edit.autoselect", k_syntax, [](C& o) -> bool& { return o.edit.auto_select; }); styled(K::Edit, false);
    b.yes_no("edit.autohscroll", k_syntax, [](C& o) -> bool& { return o.edit.auto_hscroll; }); styled(K::Edit, false);
    b.yes_no("edit.autovscroll", k_syntax, [](C& o) -> bool& { return o.edit.auto_vscroll; }); styled(K::Edit, false);
    b.yes_no("edit.hscrollbar", k_syntax, [](C& o) -> bool& { return o.edit.hscrollbar; }); styled(K::Edit, false);
    b.yes_no("edit.vscrollbar", k_syntax, [](C& o) -> bool& { return o.edit.vscrollbar; }); styled(K::Edit, false);
    b.yes_no("edit.focusrectangle", k_syntax, [](C& o) -> bool& { return o.edit.focus_rectangle; }); styled(K::Edit, false);
    b.yes_no("edit.required", k_syntax, [](C& o) -> bool& { return o.edit.required; }); styled(K::Edit, false);
    b.yes_no("edit.nilisnull", k_syntax, [](C& o) -> bool& { return o.edit.nil_is_null; }); styled(K::Edit, false);
    b.yes_no("edit.displayonly", k_syntax, [](C& o) -> bool& { return o.edit.display_only; }); styled(K::Edit, false);
    b.yes_no("edit.password", k_syntax, [](C& o) -> bool& { return o.edit.password; }); styled(K::Edit, false);
    b.yes_no("edit.codetable", k_syntax, [](C& o) -> bool& { return o.edit.code_table; }); styled(K::Edit, false);
    b.yes_no("edit.validatecode", k_syntax, [](C& o) -> bool& { return o.edit.validate_code; }); styled(K::Edit, false);
    b.text("edit.format", k_syntax | Quoted, [](C& o) -> std::string& { return o.edit.format; }); styled(K::Edit, false);

    // The mask marks the style: it is written even when empty, and reading it in again selects
    // EditMask.
    b.text("editmask.mask", k_syntax | Quoted, [](C& o) -> std::string& { return o.edit.mask; }); styled(K::EditMask, true);
    b.yes_no("editmask.spin", k_syntax, [](C& o) -> bool& { return o.edit.spin; }); styled(K::EditMask, false);
    b.yes_no("editmask.ddcalendar", k_syntax, [](C& o) -> bool& { return o.edit.dd_calendar; }); styled(K::EditMask, false);
    b.yes_no("editmask.focusrectangle", k_syntax, [](C& o) -> bool& { return o.edit.focus_rectangle; }); styled(K::EditMask, false);
    b.yes_no("editmask.required", k_syntax, [](C& o) -> bool& { return o.edit.required; }); styled(K::EditMask, false);
    b.yes_no("editmask.nilisnull", k_syntax, [](C& o) -> bool& { return o.edit.nil_is_null; }); styled(K::EditMask, false);
    b.yes_no("editmask.codetable", k_syntax, [](C& o) -> bool& { return o.edit.code_table; }); styled(K::EditMask, false);

    // Uses the same field as edit.limit and dddw.limit, so a limit set under one style is still
    // there after changing to another. Being primary, it also marks the style, even when its value
    // is the initial one.
    b.integer("ddlb.limit", k_syntax, [](C& o) -> int& { return o.edit.limit; }, 0, 32767); styled(K::Ddlb, true);
    b.yes_no("ddlb.allowedit", k_syntax, [](C& o) -> bool& { return o.edit.allow_edit; }); styled(K::Ddlb, false);
    letter_case("ddlb.case", K::Ddlb);
    b.yes_no("ddlb.sorted", k_syntax, [](C& o) -> bool& { return o.edit.sorted; }); styled(K::Ddlb, false);
    b.yes_no("ddlb.vscrollbar", k_syntax, [](C& o) -> bool& { return o.edit.vscrollbar; }); styled(K::Ddlb, false);
    b.yes_no("ddlb.useasborder", k_syntax, [](C& o) -> bool& { return o.edit.use_as_border; }); styled(K::Ddlb, false);
    b.yes_no("ddlb.required", k_syntax, [](C& o) -> bool& { return o.edit.required; }); styled(K::Ddlb, false);
    b.yes_no("ddlb.nilisnull", k_syntax, [](C& o) -> bool& { return o.edit.nil_is_null; }); styled(K::Ddlb, false);

    // The name marks this style. The display and data columns are plain texts here and are not
    // checked against any other definition.
    b.text("dddw.name", k_syntax | Quoted, [](C& o) -> std::string& { return o.edit.dddw_name; }); styled(K::Dddw, true);
    b.text("dddw.displaycolumn", k_syntax | Quoted, [](C& o) -> std::string& { return o.edit.display_column; }); styled(K::Dddw, false);
    b.text("dddw.datacolumn", k_syntax | Quoted, [](C& o) -> std::string& { return o.edit.data_column; }); styled(K::Dddw, false);
    b.integer("dddw.percentwidth", k_syntax, [](C& o) -> int& { return o.edit.percent_width; }, 0, 32767); styled(K::Dddw, false);
    b.integer("dddw.lines", k_syntax, [](C& o) -> int& { return o.edit.lines; }, 0, 32767); styled(K::Dddw, false);
    b.integer("dddw.limit", k_syntax, [](C& o) -> int& { return o.edit.limit; }, 0, 32767); styled(K::Dddw, false);
    b.yes_no("dddw.allowedit", k_syntax, [](C& o) -> bool& { return o.edit.allow_edit; }); styled(K::Dddw, false);
    b.yes_no("dddw.useasborder", k_syntax, [](C& o) -> bool& { return o.edit.use_as_border; }); styled(K::Dddw, false);
    letter_case("dddw.case", K::Dddw);
    b.yes_no("dddw.vscrollbar", k_syntax, [](C& o) -> bool& { return o.edit.vscrollbar; }); styled(K::Dddw, false);
    b.yes_no("dddw.hscrollbar", k_syntax, [](C& o) -> bool& { return o.edit.hscrollbar; }); styled(K::Dddw, false);
    b.yes_no("dddw.required", k_syntax, [](C& o) -> bool& { return o.edit.required; }); styled(K::Dddw, false);
    b.yes_no("dddw.nilisnull", k_syntax, [](C& o) -> bool& { return o.edit.nil_is_null; }); styled(K::Dddw, false);

    // The value for the checked state marks the style. left_text, scale and three_d below are
    // shared with the radio buttons.
    b.text("checkbox.on", k_syntax | Quoted, [](C& o) -> std::string& { return o.edit.on_value; }); styled(K::CheckBox, true);
    b.text("checkbox.off", k_syntax | Quoted, [](C& o) -> std::string& { return o.edit.off_value; }); styled(K::CheckBox, false);
    b.text("checkbox.other", k_syntax | Quoted, [](C& o) -> std::string& { return o.edit.other_value; }); styled(K::CheckBox, false);
    b.text("checkbox.text", k_syntax | Quoted, [](C& o) -> std::string& { return o.edit.checkbox_text; }); styled(K::CheckBox, false);
    b.yes_no("checkbox.lefttext", k_syntax, [](C& o) -> bool& { return o.edit.left_text; }); styled(K::CheckBox, false);
    b.yes_no("checkbox.scale", k_syntax, [](C& o) -> bool& { return o.edit.scale; }); styled(K::CheckBox, false);
    b.yes_no("checkbox.threed", k_syntax, [](C& o) -> bool& { return o.edit.three_d; }); styled(K::CheckBox, false);

    // At least one column is required, so 0 is refused. This is the setting that marks the style.
    b.integer("radiobuttons.columns", k_syntax, [](C& o) -> int& { return o.edit.columns; }, 1, 32767); styled(K::RadioButtons, true);
    b.yes_no("radiobuttons.lefttext", k_syntax, [](C& o) -> bool& { return o.edit.left_text; }); styled(K::RadioButtons, false);
    b.yes_no("radiobuttons.scale", k_syntax, [](C& o) -> bool& { return o.edit.scale; }); styled(K::RadioButtons, false);
    b.yes_no("radiobuttons.threed", k_syntax, [](C& o) -> bool& { return o.edit.three_d; }); styled(K::RadioButtons, false);

    // Left out of the syntax, where the primary settings carry the style instead. It is also not
    // wrapped by restrict_to_style, because it must answer for every style.
    auto& style = b.custom("edit.style", InDescribe, [](C& o) -> EditStyleKind& { return o.edit.kind; });
    style.get = [](const Object& o, const Definition&) {
        return std::string(edit_style_name(static_cast<const C&>(o).edit.kind));
    };
    style.set = [](Object& o, std::string_view value, Definition&) {
        // Uninitialized until the parse succeeds, and read only after that.
        EditStyleKind kind;
        if (!parse_edit_style_name(value, kind))
            return "unknown edit style '" + std::string(value) + "'";
        // Changes the style alone. The settings keep their values, and those that share a field
        // with the new style show up under its names.
        static_cast<C&>(o).edit.kind = kind;
        return std::string();
    };
}

PropertyTable<Object> column_object_table() {
    using C = ColumnObject;
    PropertyTable<Object> t;
    // The closures hold the defaults but no reference to `t` or `b`, so the table can be returned
    // after the builder is gone.
    Builder<Object, C> b(t, std::make_shared<C>());
    add_type(b);
    add_band(b);
    auto& id = b.custom("id", k_syntax | Always | ReadOnly, [](C& o) -> int& { return o.id; });
    id.get = [](const Object& o, const Definition&) { return std::to_string(static_cast<const C&>(o).id); };
    id.set = [](Object& o, std::string_view value, Definition& d) {
        long long number = 0;
        // An id is a column's position in the table, counted from 1. The table's columns must be
        // in the definition first: with three columns, "4" and "0" are both refused.
        if (!parse_integer(value, number) || number < 1 || number > d.column_count())
            return "no column " + std::string(value) + " in the table";
        static_cast<C&>(o).id = static_cast<int>(number);
        return std::string();
    };
    add_alignment(b);
    b.integer("tabsequence", k_syntax, [](C& o) -> int& { return o.tab_sequence; }, 0, 32767);
    add_border_color(b);
    add_box(b);
    // Optional, so a column without a format can be told from one whose format is empty.
    b.optional_text("format", k_syntax | Quoted, [](C& o) -> std::optional<std::string>& { return o.format; });
    add_tail(b);
    b.expression("protect", k_syntax | Quoted, [](C& o) -> ExpressionText& { return o.protect; }, 0, 1);
    // Needs the table as well as the builder, because each style wrapper is put on the table's
    // last entry.
    add_edit_styles(b, t);
    add_font(b);
    add_background(b);
    return t;
}

PropertyTable<Object> compute_table() {
    using C = ComputeObject;
    PropertyTable<Object> t;
    Builder<Object, C> b(t, std::make_shared<C>());
    add_type(b);
    add_band(b);
    add_alignment(b);
    // Stored as plain text without being parsed, so a faulty expression is not reported when it is
    // written.
    b.text("expression", k_syntax | Quoted | Always, [](C& o) -> std::string& { return o.expression; });
    add_border_color(b);
    add_box(b);
    b.optional_text("format", k_syntax | Quoted, [](C& o) -> std::optional<std::string>& { return o.format; });
    add_tail(b);
    add_font(b);
    add_background(b);
    return t;
}

PropertyTable<Object> text_table() {
    using C = TextObject;
    PropertyTable<Object> t;
    Builder<Object, C> b(t, std::make_shared<C>());
    add_type(b);
    add_band(b);
    add_alignment(b);
    // Always present, even when empty, since the text is what the object is there for.
    b.text("text", k_syntax | Quoted | Always, [](C& o) -> std::string& { return o.text; });
    add_border_color(b);
    add_box(b);
    add_tail(b);
    add_font(b);
    add_background(b);
    return t;
}

PropertyTable<Object> line_table() {
    using C = LineObject;
    PropertyTable<Object> t;
    Builder<Object, C> b(t, std::make_shared<C>());
    add_type(b);
    add_band(b);
    // End points take any int and are not ordered, so a line may run leftwards or upwards. They
    // replace the box that the other kinds have.
    b.integer("x1", k_syntax | Quoted | Always, [](C& o) -> int& { return o.x1; });
    b.integer("y1", k_syntax | Quoted | Always, [](C& o) -> int& { return o.y1; });
    b.integer("x2", k_syntax | Quoted | Always, [](C& o) -> int& { return o.x2; });
    b.integer("y2", k_syntax | Quoted | Always, [](C& o) -> int& { return o.y2; });
    add_tail(b);
    add_pen(b);
    add_background(b);
    return t;
}

// One function serves three kinds that share a class. The kind goes into the defaults object and
// decides about the corner properties below.
PropertyTable<Object> shape_table(ObjectKind kind) {
    using C = ShapeObject;
    PropertyTable<Object> t;
    Builder<Object, C> b(t, std::make_shared<C>(kind));
    add_type(b);
    add_band(b);
    add_box(b);
    add_tail(b);
    b.integer("brush.hatch", k_syntax | Quoted, [](C& o) -> int& { return o.brush.hatch; }, 0, 8);
    b.expression("brush.color", k_syntax | Quoted, [](C& o) -> ExpressionText& { return o.brush.color; });
    add_pen(b);
    // The corner sizes are fields of every ShapeObject, but only a rounded rectangle offers them
    // as properties; for the other two kinds the names don't exist.
    if (kind == ObjectKind::RoundRectangle) {
        b.integer("ellipseheight", k_syntax | Quoted, [](C& o) -> int& { return o.ellipse_height; }, 0, 32767);
        b.integer("ellipsewidth", k_syntax | Quoted, [](C& o) -> int& { return o.ellipse_width; }, 0, 32767);
    }
    add_background(b);
    return t;
}

PropertyTable<Object> bitmap_table() {
    using C = BitmapObject;
    PropertyTable<Object> t;
    Builder<Object, C> b(t, std::make_shared<C>());
    add_type(b);
    add_band(b);
    b.text("filename", k_syntax | Quoted | Always, [](C& o) -> std::string& { return o.file_name; });
    add_box(b);
    // Added directly instead of through add_border_color, because a bitmap has a border but no
    // color property.
    b.expression("border", k_syntax | Quoted, [](C& o) -> ExpressionText& { return o.border; }, 0, 6);
    b.yes_no("originalsize", k_syntax, [](C& o) -> bool& { return o.original_size; });
    add_tail(b);
    return t;
}

PropertyTable<Object> group_box_table() {
    using C = GroupBoxObject;
    PropertyTable<Object> t;
    Builder<Object, C> b(t, std::make_shared<C>());
    add_type(b);
    add_band(b);
    // Otherwise the same set as for a text object, without the alignment.
    b.text("text", k_syntax | Quoted | Always, [](C& o) -> std::string& { return o.text; });
    add_border_color(b);
    add_box(b);
    add_tail(b);
    add_font(b);
    add_background(b);
    return t;
}

PropertyTable<Object> button_table() {
    using C = ButtonObject;
    PropertyTable<Object> t;
    Builder<Object, C> b(t, std::make_shared<C>());
    add_type(b);
    add_band(b);
    b.text("text", k_syntax | Quoted | Always, [](C& o) -> std::string& { return o.text; });
    // Not marked Always, unlike the file name of a bitmap: a button without a picture counts as
    // having the default.
    b.text("filename", k_syntax | Quoted, [](C& o) -> std::string& { return o.file_name; });
    b.integer("action", k_syntax | Quoted, [](C& o) -> int& { return o.action; }, 0, 32767);
    add_box(b);
    b.integer("vtextalign", k_syntax | Quoted, [](C& o) -> int& { return o.vtext_align; }, 0, 3);
    b.integer("htextalign", k_syntax | Quoted, [](C& o) -> int& { return o.htext_align; }, 0, 3);
    b.yes_no("suppresseventprocessing", k_syntax, [](C& o) -> bool& { return o.suppress_event_processing; });
    add_tail(b);
    // A button has a color but no border, so add_border_color doesn't fit here either.
    b.expression("color", k_syntax | Quoted, [](C& o) -> ExpressionText& { return o.color; });
    add_font(b);
    add_background(b);
    return t;
}

PropertyTable<Object> graph_table() {
    using C = GraphObject;
    PropertyTable<Object> t;
    Builder<Object, C> b(t, std::make_shared<C>());
    add_type(b);
    add_band(b);
    add_box(b);
    // Numbered from 1, so 0 is refused. Marked Always, so the type is stated even when it is the
    // initial one.
    b.integer("graphtype", k_syntax | Quoted | Always, [](C& o) -> int& { return o.graph_type; }, 1, 17);
    b.text("title", k_syntax | Quoted, [](C& o) -> std::string& { return o.title; });
    // Category, values and series are kept as given; nothing here checks them against the columns.
    b.text("category", k_syntax | Quoted, [](C& o) -> std::string& { return o.category; });
    b.text("values", k_syntax | Quoted, [](C& o) -> std::string& { return o.values; });
    b.text("series", k_syntax | Quoted, [](C& o) -> std::string& { return o.series; });
    b.text("category.label", k_syntax | Quoted, [](C& o) -> std::string& { return o.category_label; });
    b.text("values.label", k_syntax | Quoted, [](C& o) -> std::string& { return o.values_label; });
    b.text("series.label", k_syntax | Quoted, [](C& o) -> std::string& { return o.series_label; });
    b.integer("legend", k_syntax | Quoted, [](C& o) -> int& { return o.legend; }, 0, 4);
    b.integer("spacing", k_syntax | Quoted, [](C& o) -> int& { return o.spacing; }, 0, 32767);
    b.integer("depth", k_syntax | Quoted, [](C& o) -> int& { return o.depth; }, 0, 32767);
    b.integer("perspective", k_syntax | Quoted, [](C& o) -> int& { return o.perspective; }, 0, 100);
    // Angles may be negative, a full turn either way.
    b.integer("rotation", k_syntax | Quoted, [](C& o) -> int& { return o.rotation; }, -360, 360);
    b.integer("elevation", k_syntax | Quoted, [](C& o) -> int& { return o.elevation; }, -360, 360);
    b.integer("overlappercent", k_syntax | Quoted, [](C& o) -> int& { return o.overlap_percent; }, 0, 100);
    b.expression("border", k_syntax | Quoted, [](C& o) -> ExpressionText& { return o.border; }, 0, 6);
    b.expression("color", k_syntax | Quoted, [](C& o) -> ExpressionText& { return o.color; });
    // A graph has its own back and shade colors in place of the background group, which is why
    // add_background is not called.
    b.expression("backcolor", k_syntax | Quoted, [](C& o) -> ExpressionText& { return o.back_color; });
    b.expression("shadecolor", k_syntax | Quoted, [](C& o) -> ExpressionText& { return o.shade_color; });
    b.yes_no("plotnulldata", k_syntax, [](C& o) -> bool& { return o.plot_null_data; });
    b.yes_no("sizetodisplay", k_syntax, [](C& o) -> bool& { return o.size_to_display; });
    add_tail(b);
    return t;
}

PropertyTable<Object> report_table() {
    using C = ReportObject;
    PropertyTable<Object> t;
    Builder<Object, C> b(t, std::make_shared<C>());
    add_type(b);
    add_band(b);
    b.text("dataobject", k_syntax | Quoted | Always, [](C& o) -> std::string& { return o.data_object; });
    add_box(b);
    b.expression("border", k_syntax | Quoted, [](C& o) -> ExpressionText& { return o.border; }, 0, 6);
    // Optional, so a report without criteria answers "?" while one with empty criteria answers an
    // empty text.
    b.optional_text("criteria", k_syntax | Quoted, [](C& o) -> std::optional<std::string>& { return o.criteria; });
    b.yes_no("newpage", k_syntax, [](C& o) -> bool& { return o.new_page; });
    b.yes_no("trail_footer", k_syntax, [](C& o) -> bool& { return o.trail_footer; });
    b.yes_no("height.autosize", k_syntax, [](C& o) -> bool& { return o.height_autosize; });
    add_tail(b);
    return t;
}

// ---- the DataWindow, bands, groups and the table -----------------------------------------------

std::string join_tabs(const std::vector<std::string>& items) {
    // Puts a tab between items but none at either end; an empty list gives an empty text.
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            text += '\t';
        text += items[i];
    }
    return text;
}

PropertyTable<Definition> make_datawindow_table() {
    using D = Definition;
    PropertyTable<D> t;
    // Owner and field holder are both the definition here, so the builder's casts change nothing.
    Builder<D, D> b(t, std::make_shared<D>());
    b.computed("type", [](const D&, const D&) { return std::string("datawindow"); });
    b.integer("units", k_syntax | Always, [](D& d) -> int& { return d.settings().units; }, 0, 3);
    // Not marked Quoted, unlike the color of a band or an object.
    b.expression("color", k_syntax | Always, [](D& d) -> ExpressionText& { return d.settings().color; });
    auto& processing = b.custom("processing", k_syntax | Always | ReadOnly,
                                [](D& d) -> PresentationStyle& { return d.settings().style; });
    // The enum's numeric values are what is read and written, so they must stay 0, 1 and 3.
    processing.get = [](const D& d, const D&) { return std::to_string(static_cast<int>(d.settings().style)); };
    processing.set = [](D& d, std::string_view value, D&) {
        // The result of parse_integer is not looked at. The start value -1 is itself refused, so
        // text that leaves it unchanged ends in the same error.
        long long number = -1;
        parse_integer(value, number);
        // An explicit list and not a range, because 2 lies between accepted values and is refused.
        if (number != 0 && number != 1 && number != 3)
            return std::string("processing must be 0 (form), 1 (grid) or 3 (graph)");
        d.settings().style = static_cast<PresentationStyle>(number);
        return std::string();
    };
    b.text("print.documentname", k_syntax | Quoted, [](D& d) -> std::string& { return d.settings().print_document_name; });
    b.integer("print.orientation", k_syntax, [](D& d) -> int& { return d.settings().print_orientation; }, 0, 2);
    b.integer("print.margin.left", k_syntax, [](D& d) -> int& { return d.settings().print_margin_left; }, 0, 32767);
    b.integer("print.margin.right", k_syntax, [](D& d) -> int& { return d.settings().print_margin_right; }, 0, 32767);
    b.integer("print.margin.top", k_syntax, [](D& d) -> int& { return d.settings().print_margin_top; }, 0, 32767);
    b.integer("print.margin.bottom", k_syntax, [](D& d) -> int& { return d.settings().print_margin_bottom; }, 0, 32767);
    b.integer("print.paper.size", k_syntax, [](D& d) -> int& { return d.settings().print_paper_size; }, 0, 255);
    b.yes_no("selected.mouse", k_syntax, [](D& d) -> bool& { return d.settings().selected_mouse; });
    b.integer("grid.lines", k_syntax, [](D& d) -> int& { return d.settings().grid_lines; }, 0, 4);
    b.yes_no("grid.columnmove", k_syntax, [](D& d) -> bool& { return d.settings().grid_column_move; });
    b.integer("row.resize", k_syntax, [](D& d) -> int& { return d.settings().row_resize; }, 0, 1);
    b.yes_no("readonly", k_syntax, [](D& d) -> bool& { return d.settings().read_only; });
    b.computed("column.count", [](const D& d, const D&) { return std::to_string(d.column_count()); });
    // The names come in the order the definition holds its objects.
    b.computed("objects", [](const D& d, const D&) {
        std::vector<std::string> names;
        for (const auto& object : d.objects())
            names.push_back(object->name);
        return join_tabs(names);
    });
    // Lists the bands in the order they follow each other on paper: with two groups header,
    // header.1, header.2, detail, trailer.2, trailer.1, summary, footer.
    b.computed("bands", [](const D& d, const D&) {
        std::vector<std::string> names{"header"};
        for (std::size_t i = 1; i <= d.groups().size(); ++i)
            names.push_back("header." + std::to_string(i));
        names.push_back("detail");
        // The index is unsigned, so the loop must stop at 1; a test for i >= 0 would never end.
        // Without groups it starts at 0 and doesn't run.
        for (std::size_t i = d.groups().size(); i >= 1; --i)
            names.push_back("trailer." + std::to_string(i));
        names.push_back("summary");
        names.push_back("footer");
        return join_tabs(names);
    });
    // Only in Describe. As part of the syntax it would have to contain itself.
    b.computed("syntax", [](const D& d, const D&) { return write_syntax(d); });
    return t;
}

PropertyTable<Band> make_band_table() {
    PropertyTable<Band> t;
    Builder<Band, Band> b(t, std::make_shared<Band>());
    // A height can't be negative; 0 is allowed and makes layout_pages leave out bands other than
    // the detail.
    b.integer("height", k_syntax | Always, [](Band& band) -> int& { return band.height; }, 0, k_int_max);
    b.expression("color", k_syntax | Quoted | Always, [](Band& band) -> ExpressionText& { return band.color; });
    return t;
}

PropertyTable<Group> make_group_table() {
    PropertyTable<Group> t;
    for (const char* part : {"header", "trailer"}) {
        // Reuses the band table for both bands of a group, so a property added to bands appears
        // here as well, under names such as "header.height" and "trailer.color".
        for (const auto& band_property : band_properties()) {
            Property<Group> p;
            p.name = std::string(part) + "." + band_property.name;
            p.flags = band_property.flags;
            bool header = std::string_view(part) == "header";
            // Captures the flag by value, because the closures that use it outlive this loop.
            auto pick = [header](const Group& g) -> const Band& { return header ? g.header : g.trailer; };
            auto get = band_property.get;
            auto set = band_property.set;
            p.get = [get, pick](const Group& g, const Definition& d) { return get(pick(g), d); };
            p.set = [set, pick](Group& g, std::string_view value, Definition& d) {
                // `pick` returns a const band so that it can serve the reader too. The cast is
                // valid because this group arrives as non-const.
                return set(const_cast<Band&>(pick(g)), value, d);
            };
            // Group bands are stated even when they equal a fresh band.
            p.is_default = [](const Group&) { return false; };
            t.push_back(std::move(p));
        }
    }
    Builder<Group, Group> b(t, std::make_shared<Group>());
    b.yes_no("newpage", k_syntax, [](Group& g) -> bool& { return g.new_page; });
    b.yes_no("resetpagecount", k_syntax, [](Group& g) -> bool& { return g.reset_page_count; });
    return t;
}

PropertyTable<Table> make_table_table() {
    PropertyTable<Table> t;
    Builder<Table, Table> b(t, std::make_shared<Table>());
    // Registers one field twice: under its syntax name and under the name Describe uses. Both
    // entries go through `ref`, so a change by either name shows in the other.
    auto optional_pair = [&](const char* syntax_name, const char* describe_name, auto ref) {
        // This entry keeps the plain writer, so an empty text coming from the syntax stays present
        // as an empty text.
        b.optional_text(syntax_name, InSyntax | Quoted, ref);
        auto& p = b.optional_text(describe_name, InDescribe, ref);
        // Writing an empty text removes the value: Describe answers "?" again.
        auto plain = p.set;
        // Only the Describe entry removes the value on an empty text. The previous writer and
        // `ref` are captured by value, as they are locals of this helper.
        p.set = [plain, ref](Table& table, std::string_view value, Definition& d) {
            if (value.empty()) {
                ref(table).reset();
                return std::string();
            }
            return plain(table, value, d);
        };
    };
    optional_pair("retrieve", "select", [](Table& table) -> std::optional<std::string>& { return table.select; });
    optional_pair("update", "updatetable", [](Table& table) -> std::optional<std::string>& { return table.update_table; });
    for (const char* name : {"updatewhere"}) {
        auto& p = b.custom(name, k_syntax, [](Table& table) -> WhereClause& { return table.update_where; });
        p.get = [](const Table& table, const Definition&) { return std::to_string(static_cast<int>(table.update_where)); };
        p.set = [](Table& table, std::string_view value, Definition&) {
            long long number = 0;
            // Accepts 0 to 2, which are cast straight to WhereClause, so the enum's numbers are
            // part of the format.
            std::string error = read_integer(value, 0, 2, number);
            if (error.empty())
                table.update_where = static_cast<WhereClause>(number);
            return error;
        };
    }
    b.yes_no("updatekeyinplace", k_syntax, [](Table& table) -> bool& { return table.update_key_in_place; });
    // Both names are the same for sort and filter, so the table holds two entries called "sort",
    // told apart only by their flags. A lookup by name must check the flags too.
    optional_pair("sort", "sort", [](Table& table) -> std::optional<std::string>& { return table.sort; });
    optional_pair("filter", "filter", [](Table& table) -> std::optional<std::string>& { return table.filter; });
    return t;
}

PropertyTable<TableColumn> make_table_column_table() {
    using C = TableColumn;
    PropertyTable<C> t;
    Builder<C, C> b(t, std::make_shared<C>());
    // Shared by two entries: the syntax calls it "type", Describe calls it "coltype".
    auto type_get = [](const C& c, const Definition&) { return c.type.text(); };
    auto& type = b.custom("type", InSyntax | Always, [](C& c) -> ColumnType& { return c.type; });
    type.get = type_get;
    type.set = [](C& c, std::string_view value, Definition&) {
        if (!ColumnType::parse(value, c.type))
            return "unknown column type '" + std::string(value) + "'";
        return std::string();
    };
    // Through Describe the type can only be read; its writer belongs to the syntax entry above.
    b.computed("coltype", type_get);
    b.yes_no("update", k_syntax, [](C& c) -> bool& { return c.update; });
    b.yes_no("updatewhereclause", k_syntax, [](C& c) -> bool& { return c.update_where_clause; });
    b.yes_no("key", k_syntax, [](C& c) -> bool& { return c.key; });
    b.yes_no("identity", k_syntax, [](C& c) -> bool& { return c.identity; });
    // As with object names, ReadOnly goes together with a writer that checks the form of the name.
    auto& name = b.custom("name", k_syntax | Always | ReadOnly, [](C& c) -> std::string& { return c.name; });
    name.get = [](const C& c, const Definition&) { return c.name; };
    name.set = [](C& c, std::string_view value, Definition&) {
        if (!is_valid_name(value))
            return "'" + std::string(value) + "' is not a valid column name";
        c.name = std::string(value);
        return std::string();
    };
    b.optional_text("dbname", k_syntax | Quoted, [](C& c) -> std::optional<std::string>& { return c.db_name; });
    b.optional_text("initial", k_syntax | Quoted, [](C& c) -> std::optional<std::string>& { return c.initial; });
    auto& values = b.custom("values", k_syntax | Quoted, [](C& c) -> std::vector<CodeTableEntry>& { return c.values; });
    // An empty list answers "?", the same answer an absent text gives.
    values.get = [](const C& c, const Definition&) { return c.values.empty() ? std::string("?") : code_table_text(c.values); };
    values.set = [](C& c, std::string_view value, Definition&) {
        // Replaces the whole list and reports no error, whatever the text.
        c.values = parse_code_table(value);
        return std::string();
    };
    // Kept as text and not parsed here, so a faulty rule passes this writer.
    b.optional_text("validation", k_syntax | Quoted, [](C& c) -> std::optional<std::string>& { return c.validation; });
    b.optional_text("validationmsg", k_syntax | Quoted,
                    [](C& c) -> std::optional<std::string>& { return c.validation_message; });
    return t;
}

} // namespace

const PropertyTable<Definition>& datawindow_properties() {
    // Built on the first call and kept until the program ends, so callers may hold on to the
    // reference. Initialization of a local static is thread-safe in C++; the same goes for the
    // functions below.
    static const PropertyTable<Definition> table = make_datawindow_table();
    return table;
}

const PropertyTable<Band>& band_properties() {
    // make_group_table calls this while the group table is being built, so building the band table
    // must not ask for the group table in turn.
    static const PropertyTable<Band> table = make_band_table();
    return table;
}

const PropertyTable<Group>& group_properties() {
    static const PropertyTable<Group> table = make_group_table();
    return table;
}

const PropertyTable<Table>& table_properties() {
    static const PropertyTable<Table> table = make_table_table();
    return table;
}

const PropertyTable<TableColumn>& table_column_properties() {
    static const PropertyTable<TableColumn> table = make_table_column_table();
    return table;
}

const PropertyTable<Object>& object_properties(ObjectKind kind) {
    static const std::vector<PropertyTable<Object>> tables = [] {
        std::vector<PropertyTable<Object>> all;
        // The position in this list is the numeric value of the ObjectKind, since the lookup below
        // uses the kind as an index. A new kind needs its table at the matching place; a swapped
        // pair would make the builder cast objects to the wrong class.
        all.push_back(column_object_table());
        all.push_back(compute_table());
        all.push_back(text_table());
        all.push_back(line_table());
        all.push_back(shape_table(ObjectKind::Rectangle));
        all.push_back(shape_table(ObjectKind::RoundRectangle));
        all.push_back(shape_table(ObjectKind::Ellipse));
        all.push_back(bitmap_table());
        all.push_back(group_box_table());
        all.push_back(button_table());
        all.push_back(graph_table());
        all.push_back(report_table());
        return all;
    }();
    return tables[static_cast<std::size_t>(kind)];
}

} // namespace rt::dw
