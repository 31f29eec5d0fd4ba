// The dialogs' frame and lists, the grid's columns under their header texts, the dialog's grid
// parameter, list definitions and the dialogs' record.

#include "host/dialogs/grid_dialog_support.h"

#include "runtime/controls/datawindow_control.h"
#include "runtime/core/error.h"
#include "runtime/dw/syntax_parser.h"
#include "runtime/object/message.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/windows.h"

#include <algorithm>
#include <limits>

namespace host::dialogs {
namespace {

// The bands of every dialog's list.
const char* const k_list_bands = R"(release 9;
datawindow(units=0 color=16777215 processing=1 selected.mouse=no )
header(height=72 color="536870912" )
summary(height=0 color="536870912" )
footer(height=0 color="536870912" )
detail(height=68 color="536870912" )
)";

// The shown text of `band` that `fits` takes; of several, the one `prefer` puts first. Null when none.
template <class Fits, class Prefer>
const rt::dw::TextObject* pick_text(const rt::dw::Definition& definition, rt::dw::BandKind band, Fits fits,
                                    Prefer prefer) {
    const rt::dw::TextObject* best = nullptr;
    for (const auto& object : definition.objects()) {
        // The kind has to be checked before the cast below, which does no check of its own.
        if (object->kind() != rt::dw::ObjectKind::Text || object->band.kind != band)
            continue;
        const auto& text = static_cast<const rt::dw::TextObject&>(*object);
        // Visibility is kept as text, and only the plain value "0" counts as hidden here.
        if (text.text.empty() || text.visible.value == "0" || !fits(text.box))
            continue;
        // A later text replaces the best one only when `prefer` puts it strictly ahead, so among
        // equals the first in definition order stays.
        if (best == nullptr || prefer(text.box, best->box))
            best = &text;
    }
    return best;
}

} // namespace

std::string header_text(const rt::dw::Definition& definition, std::string_view name, const rt::dw::Box& box) {
    // The name decides before any position does, and neither visibility nor band is asked: a
    // hidden column still gets the text of its hidden heading.
    const rt::dw::Object* named = definition.find_object(std::string(name) + "_t");
    if (named != nullptr && named->kind() == rt::dw::ObjectKind::Text)
        return static_cast<const rt::dw::TextObject&>(*named).text;
    using rt::dw::Box;
    // A heading named otherwise: the header text standing over the column (at least half of the
    // text over it, so a title across the page or a label over several columns is none), the one
    // nearest the rows when texts stand above each other.
    const rt::dw::TextObject* over = pick_text(
        definition, rt::dw::BandKind::Header,
        [&](const Box& t) {
            // Negative when the two stand apart. For a field at 1050 to 1250, a heading at 1000 to
            // 1300 overlaps by 200, and 400 >= 300 accepts it; a caption at 400 to 2800 also
            // overlaps by 200, but 400 >= 2400 refuses it. Without the width check a text of width
            // 0 inside the field would pass as 0 >= 0.
            const int overlap = std::min(t.x + t.width, box.x + box.width) - std::max(t.x, box.x);
            return t.width > 0 && overlap * 2 >= t.width;
        },
        [](const Box& a, const Box& b) { return a.y > b.y; });
    if (over != nullptr)
        return over->text;
    // A form's label: the text of the detail band on the field's line, nearest left of it, with no
    // other field between them.
    const auto same_line = [&](const Box& b) {
        // The shared height must be at least half of the lower box, so a label and a field of
        // unequal height still count as one line. Boxes at 100 to 160 and 200 to 260 share -40 and
        // do not.
        const int shared = std::min(b.y + b.height, box.y + box.height) - std::max(b.y, box.y);
        return shared * 2 >= std::min(b.height, box.height);
    };
    // The lowest int means no field stands to the left, so any label on the line may be taken
    // however far away it is.
    int after = std::numeric_limits<int>::min(); // the right end of the field left of this one
    for (const auto& object : definition.objects()) {
        // A hidden field does not separate a label from the field after it.
        if (object->band.kind != rt::dw::BandKind::Detail || object->visible.value == "0")
            continue;
        const Box* b = object->kind() == rt::dw::ObjectKind::Column
                           ? &static_cast<const rt::dw::ColumnObject&>(*object).box
                       : object->kind() == rt::dw::ObjectKind::Compute
                           ? &static_cast<const rt::dw::ComputeObject&>(*object).box
                           : nullptr;
        // The field being asked about does not count itself, since its right end lies beyond its
        // own left edge.
        if (b != nullptr && same_line(*b) && b->x + b->width <= box.x)
            after = std::max(after, b->x + b->width);
    }
    const rt::dw::TextObject* label = pick_text(
        definition, rt::dw::BandKind::Detail,
        [&](const Box& t) { return same_line(t) && t.x >= after && t.x + t.width <= box.x + box.width / 2; },
        [](const Box& a, const Box& b) { return a.x + a.width > b.x + b.width; });
    return label != nullptr ? label->text : std::string(name);
}

bool is_numeric(rt::dw::ColumnTypeKind kind) {
    using K = rt::dw::ColumnTypeKind;
    // The default makes any kind not listed non-numeric without a compiler warning, so a new
    // numeric kind must be added here by hand.
    switch (kind) {
    case K::Decimal:
    case K::Number:
    case K::Long:
    case K::ULong:
    case K::Real:
    case K::Int: return true;
    default: return false;
    }
}

std::vector<GridColumn> grid_columns(rt::DataWindowControl& grid, bool visible_only) {
    const rt::dw::Definition& definition = grid.engine().definition();
    struct Placed {
        GridColumn column;
        int x;
        std::size_t order;
    };
    std::vector<Placed> placed;
    for (const auto& object : definition.objects()) {
        if (object->kind() != rt::dw::ObjectKind::Column || object->band.kind != rt::dw::BandKind::Detail)
            continue;
        const auto& column_object = static_cast<const rt::dw::ColumnObject&>(*object);
        // A column object whose number has no column in the table is skipped, as name, type and
        // code table all come from there.
        const rt::dw::TableColumn* table_column = definition.column(column_object.id);
        if (table_column == nullptr)
            continue;
        GridColumn column;
        column.id = column_object.id;
        column.name = table_column->name;
        // The heading is looked for at the box in the definition, while the sort below uses the
        // box the control displays.
        column.header = header_text(definition, table_column->name, column_object.box);
        column.visible = column_object.visible.value != "0";
        column.kind = table_column->type.kind;
        using E = rt::dw::EditStyleKind;
        const E edit = column_object.edit.kind;
        // A drop-down DataWindow always counts. The other styles count only when the table column
        // really has values, and plain or masked edits must also have their code table switched
        // on.
        column.looked_up = edit == E::Dddw ||
                           ((edit == E::Ddlb || edit == E::RadioButtons ||
                             ((edit == E::Edit || edit == E::EditMask) && column_object.edit.code_table)) &&
                            !table_column->values.empty());
        if (visible_only && !column.visible)
            continue;
        placed.push_back(Placed{std::move(column), grid.display_box(column_object).x, placed.size()});
    }
    // Only x is compared; the stable sort is what keeps definition order for columns at the same
    // place.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.x < b.x; });
    std::vector<GridColumn> columns;
    for (Placed& p : placed)
        columns.push_back(std::move(p.column));
    return columns;
}

rt::DataWindowControl* grid_parameter() {
    const rt::Message* message = rt::message();
    if (message == nullptr)
        return nullptr;
    // The cast gives null both for an empty parameter and for an object of another class, so
    // callers have one case to test.
    return dynamic_cast<rt::DataWindowControl*>(message->power_object_parm().get());
}

rt::dw::Definition list_definition(std::string_view syntax) {
    rt::dw::ParseResult parsed = rt::dw::parse_syntax(syntax);
    // Checked first because the definition is dereferenced and moved out below.
    if (!parsed.ok())
        throw rt::RuntimeError("list definition: " + parsed.error.text());
    return std::move(*parsed.definition);
}

void set_up_dialog(rt::Window& dialog, std::string_view title, int width, int height) {
    dialog.set_window_type(rt::WindowType::Response);
    dialog.set_title(title);
    dialog.set_centered(true);
    dialog.set_resizable(false);
    dialog.set_max_box(false);
    dialog.set_min_box(false);
    dialog.set_size(width, height);
}

rt::CommandButton& add_button(rt::Window& dialog, std::string_view name, std::string_view text, int x, int y,
                              int width, int tab) {
    auto& cb = rt::add_control<rt::CommandButton>(dialog, name);
    cb.set_text(text);
    cb.move(x, y);
    cb.resize(width, 100);
    // Narrowed to 16 bits, so tab values have to stay within that range.
    cb.set_tab_order(static_cast<std::int16_t>(tab));
    return cb;
}

std::pair<rt::CommandButton*, rt::CommandButton*> add_answer_buttons(rt::Window& dialog,
                                                                     std::string_view ok_text, int ok_x,
                                                                     int cancel_x, int y, int width,
                                                                     int tab) {
    rt::CommandButton& ok = add_button(dialog, "cb_ok", ok_text, ok_x, y, width, tab);
    ok.set_default(true);
    rt::CommandButton& cancel = add_button(dialog, "cb_cancel", "取消", cancel_x, y, width, tab + 10);
    cancel.set_cancel(true);
    return {&ok, &cancel};
}

rt::DataWindowControl& add_list(rt::Window& dialog, std::string_view name, int x, int y, int width,
                                int height, int tab, std::string_view columns_and_objects,
                                std::string_view data_object) {
    auto& list = rt::add_control<rt::DataWindowControl>(dialog, name);
    list.move(x, y);
    list.resize(width, height);
    list.set_border(true);
    list.set_vscroll_bar(true);
    list.set_tab_order(static_cast<std::int16_t>(tab));
    // The shared bands come first and end with a line break; the caller's text then has to supply
    // the table and the objects. If the whole does not parse, list_definition throws out of this
    // function.
    list.engine().set_definition(list_definition(k_list_bands + std::string(columns_and_objects)),
                                 data_object);
    return list;
}

std::vector<GridDialogRecord>& grid_dialog_records() {
    // One list for the whole process. It grows with each record until a caller empties it through
    // the returned reference.
    static std::vector<GridDialogRecord> records;
    return records;
}

void record(const rt::Window& dialog, const rt::DataWindowControl* grid, std::string action, std::string detail) {
    // The names are stored as strings of the entry's own, so a record can still be read after its
    // dialog and grid have closed.
    grid_dialog_records().push_back(
        GridDialogRecord{dialog.class_name(), grid != nullptr ? grid->name() : std::string(), std::move(action),
                         std::move(detail)});
}

rt::DataWindowControl* GridDialog::take_grid(std::string_view no_grid_answer,
                                             std::string (*open_detail)(rt::DataWindowControl&)) {
    rt::DataWindowControl* given = grid_parameter();
    // Recorded before the null check, so an opening without a grid leaves an entry too.
    // `open_detail` is called only when there is a grid to pass.
    record(*this, given, "open",
           given != nullptr && open_detail != nullptr ? open_detail(*given) : std::string());
    if (given == nullptr) {
        // The dialog is already told to close when null is returned, so the caller must stop its
        // own opening there.
        rt::close_with_return(*this, no_grid_answer);
        return nullptr;
    }
    m_grid = given->ref();
    return given;
}

rt::DataWindowControl* GridDialog::grid() const {
    // The unchecked cast holds because m_grid is set only in take_grid, from a DataWindowControl.
    return static_cast<rt::DataWindowControl*>(m_grid.get());
}

void GridDialog::record_answer(std::string action, std::string detail) {
    // The grid is asked for at this moment; if it has closed meanwhile, the entry has an empty
    // grid name.
    record(*this, grid(), std::move(action), std::move(detail));
    m_answered = true;
}

bool GridDialog::record_cancel() {
    // m_answered is only read here, not set: a second call on an unanswered dialog would add a
    // second "cancel", so it belongs in close() once.
    if (m_answered)
        return false;
    record(*this, grid(), "cancel");
    return true;
}

} // namespace host::dialogs
