// Reading a grid as a person does: band objects found by name and read for the row they are
// shown for, their colours and visibility through the same evaluation the screen draws with, and
// the refusals and drop-down lists of its cells.

#include "apps/scenario/grid_state.h"

#include "apps/scenario/screen.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/datawindow_draw.h"
#include "runtime/controls/datawindow_view.h"
#include "runtime/core/convert.h"
#include "runtime/core/encoding.h"
#include "runtime/dw/engine.h"

#include <algorithm>

namespace scenario {
namespace {

// Answers questions about what a grid displays: texts, colours, visibility, reasons a cell refuses
// typing, and drop-down entries. A name is resolved by grid_object, then shown_row turns the
// scenario's row into the one that expressions are evaluated for, and look chains both steps
// itself. object_text and band_texts take their row as given, so a caller has to resolve it first.
// A request that cannot be met mostly ends in ActionError, with GBK names converted to UTF-8 for
// the message.
std::string utf8(std::string_view gbk) {
    return rt::gbk_to_utf8(gbk);
}

// Points into the object it was taken from, so it must not outlive that object. A null member
// means the object has no such attribute.
struct Looks {
    const rt::dw::ExpressionText* color{nullptr};
    const rt::dw::Background* background{nullptr};
};

// Shapes and lines have no text, so the colour of their pen stands as their colour. A kind not
// listed here yields two nulls, which look reports as errors.
Looks looks_of(const rt::dw::Object& object) {
    if (const auto* c = dynamic_cast<const rt::dw::ColumnObject*>(&object))
        return {&c->color, &c->background};
    if (const auto* f = dynamic_cast<const rt::dw::ComputeObject*>(&object))
        return {&f->color, &f->background};
    if (const auto* t = dynamic_cast<const rt::dw::TextObject*>(&object))
        return {&t->color, &t->background};
    if (const auto* s = dynamic_cast<const rt::dw::ShapeObject*>(&object))
        return {&s->pen.color, &s->background};
    if (const auto* l = dynamic_cast<const rt::dw::LineObject*>(&object))
        return {&l->pen.color, &l->background};
    return {};
}

// The row a band placement of the view shows, or 0 when the view does not show the band.
long view_row(rt::Control& grid, rt::dw::BandKind kind) {
    auto* control = dynamic_cast<rt::DataWindowControl*>(&grid);
    if (control == nullptr)
        return 0;
    const rt::ViewLayout layout = control->view_layout();
    // The first placement of the kind decides, even when the layout holds several bands of that
    // kind.
    for (const rt::dw::BandPlacement& band : layout.bands) {
        if (band.kind == kind)
            return band.row;
    }
    return 0;
}

bool is_shown(rt::dw::Engine& engine, const rt::dw::Object& object, long row) {
    return rt::is_object_visible(engine, object, row);
}

// The column's protect attribute for the row: its expression's answer (a number or a boolean; null
// protects nothing), its plain value where there is no expression or it fails.
bool is_protected(rt::dw::Engine& engine, const rt::dw::ColumnObject& object, long row) {
    const rt::dw::ExpressionText& protect = object.protect;
    if (protect.has_expression()) {
        try {
            const rt::Value v = engine.evaluate(protect.expression, row);
            if (v.is_null())
                return false;
            if (v.type() == rt::ValueType::Boolean)
                return v.as<bool>();
            return rt::to_double(v) != 0;
        } catch (const std::exception&) {
        }
    }
    // Reached without an expression or after one that threw. Only "0" and an empty value leave the
    // cell open; other text counts as protected.
    return !(protect.value == "0" || protect.value.empty());
}

} // namespace

// Columns take precedence over other objects. A column that exists in the data but has no object
// on the grid is an error, even if some other object carries the same name. The result refers to
// the definition's own object, not to a copy.
const rt::dw::Object& grid_object(rt::dw::Engine& engine, std::string_view grid_name, std::string_view name) {
    if (!engine.has_definition())
        throw ActionError(utf8(grid_name) + " has no DataWindow object");
    if (const int id = engine.column_id(name); id != 0) {
        if (const rt::dw::ColumnObject* object = engine.definition().column_object(id))
            return *object;
        throw ActionError(utf8(grid_name) + " does not show column " + utf8(name));
    }
    if (const rt::dw::Object* object = engine.definition().find_object(name))
        return *object;
    throw ActionError(utf8(grid_name) + " has no column or object " + utf8(name));
}

// Maps a requested row to the row an object is evaluated for. Bands shown once accept only row 0,
// the others only 1 to the row count, so an empty grid refuses every row there. The result can be
// 0 when the grid has no rows.
long shown_row(rt::Control& grid, rt::dw::Engine& engine, const rt::dw::Object& object, long row) {
    const long rows = engine.row_count();
    const rt::dw::BandKind kind = object.band.kind;
    const bool once = kind == rt::dw::BandKind::Header || kind == rt::dw::BandKind::Footer ||
                      kind == rt::dw::BandKind::Summary || kind == rt::dw::BandKind::Foreground ||
                      kind == rt::dw::BandKind::Background;
    if (once) {
        if (row != 0)
            throw ActionError(utf8(object.name) + " stands in the " + object.band.text() +
                              " band, shown once: read it in row 0");
        // The summary is evaluated at the last row, so with 12 rows it reads row 12.
        if (kind == rt::dw::BandKind::Summary)
            return rows;
        // The footer follows its own placement in the view; header, foreground and background all
        // follow the header's. Without a usable placement the first row serves, or 0 on an empty
        // grid.
        const long shown = view_row(grid, kind == rt::dw::BandKind::Footer ? kind : rt::dw::BandKind::Header);
        return shown > 0 ? shown : std::min<long>(1, rows);
    }
    if (row < 1 || row > rows)
        throw ActionError("the grid has " + std::to_string(rows) + (rows == 1 ? " row" : " rows") + ", no row " +
                          std::to_string(row));
    // Group bands are read at the edge of the group holding the row: if rows 4 to 7 form a group,
    // asking for row 5 reads the header at 4 and the trailer at 7.
    if (kind == rt::dw::BandKind::GroupHeader)
        return engine.group_range(object.band.level, row).first;
    if (kind == rt::dw::BandKind::GroupTrailer)
        return engine.group_range(object.band.level, row).last;
    return row;
}

// A hidden object reads as an empty string, so the result alone does not tell it from an empty
// cell; look with "visible" does.
std::string object_text(rt::dw::Engine& engine, const rt::dw::Object& object, long row) {
    if (!is_shown(engine, object, row))
        return std::string();
    return engine.object_text(object, row);
}

// Collects the texts of one band in reading order. A band name that does not parse gives an empty
// list, not an error as in look.
std::vector<std::string> band_texts(rt::dw::Engine& engine, const std::string& band, long row) {
    rt::dw::BandRef ref;
    if (!rt::dw::BandRef::parse(band, ref))
        return {};
    struct Placed {
        int y;
        int x;
        const rt::dw::Object* object;
    };
    std::vector<Placed> placed;
    for (const auto& object : engine.definition().objects()) {
        if (!(object->band == ref))
            continue;
        // Only texts, columns and computed fields take part; the cast to the concrete type gives
        // access to the box, whose corner is the sort key.
        if (const auto* t = dynamic_cast<const rt::dw::TextObject*>(object.get()))
            placed.push_back({t->box.y, t->box.x, t});
        else if (const auto* c = dynamic_cast<const rt::dw::ColumnObject*>(object.get()))
            placed.push_back({c->box.y, c->box.x, c});
        else if (const auto* f = dynamic_cast<const rt::dw::ComputeObject*>(object.get()))
            placed.push_back({f->box.y, f->box.x, f});
    }
    // Top to bottom, then left to right: objects at (y 4, x 10), (y 4, x 200) and (y 60, x 10)
    // keep that order. Objects on the same spot stay in definition order because the sort is
    // stable.
    std::stable_sort(placed.begin(), placed.end(),
                     [](const Placed& a, const Placed& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    std::vector<std::string> texts;
    for (const Placed& p : placed) {
        // Hidden for every row: no place at all; hidden in this row by its expression: a blank.
        if (p.object->visible.value == "0" && !p.object->visible.has_expression())
            continue;
        // A cell hidden only in this row adds "", which keeps the positions in the list the same
        // from row to row.
        texts.push_back(object_text(engine, *p.object, row));
    }
    return texts;
}

// Returns one attribute as text: "true" or "false" for visibility, a decimal number for colours.
// The name may be a column, another object or a band.
std::string look(rt::Control& grid, rt::dw::Engine& engine, std::string_view grid_name, std::string_view name,
                 std::string_view aspect, long row) {
    if (!engine.has_definition())
        throw ActionError(utf8(grid_name) + " has no DataWindow object");
    rt::dw::BandRef band;
    // A band is considered only when no column or object has the name, so an object named like a
    // band hides it. The parse comes last and fills `band` just for that case.
    const bool is_band = engine.column_id(name) == 0 && engine.definition().find_object(name) == nullptr &&
                         rt::dw::BandRef::parse(name, band);
    if (is_band) {
        const rt::dw::Band* definition = engine.definition().band(band);
        if (definition == nullptr)
            throw ActionError(utf8(grid_name) + " has no band " + utf8(name));
        if (aspect != "background")
            throw ActionError("a band has a background colour only");
        const long rows = engine.row_count();
        if (band.kind == rt::dw::BandKind::Detail || band.kind == rt::dw::BandKind::GroupHeader ||
            band.kind == rt::dw::BandKind::GroupTrailer) {
            if (row < 1 || row > rows)
                throw ActionError("the grid has " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
                                  ", no row " + std::to_string(row));
        } else if (row != 0) {
            throw ActionError("the " + utf8(name) + " band is shown once: read it in row 0");
        }
        // For a band shown once, its colour expression is evaluated at row 1, or at row 0 when the
        // grid is empty.
        return std::to_string(rt::property_number(engine, definition->color, row == 0 ? std::min<long>(1, rows) : row));
    }
    const rt::dw::Object& object = grid_object(engine, grid_name, name);
    // The row is checked before any aspect is looked at, so even a visibility question fails for a
    // row that does not exist.
    const long at = shown_row(grid, engine, object, row);
    if (aspect == "visible")
        return is_shown(engine, object, at) ? "true" : "false";
    const Looks looks = looks_of(object);
    if (aspect == "color") {
        if (looks.color == nullptr)
            throw ActionError(utf8(name) + " has no text colour");
        return std::to_string(rt::property_number(engine, *looks.color, at));
    }
    // Any aspect other than "visible" and "color" arrives here and is answered with the
    // background.
    if (looks.background == nullptr)
        throw ActionError(utf8(name) + " has no background");
    return std::to_string(rt::background_fill(engine, *looks.background, at));
}

// Gathers all reasons that apply instead of stopping at the first: a column with tab sequence 0
// that is also display only yields both, in that order. An empty list means none of these checks
// objects. The row is not range-checked here, so the caller must pass one that exists.
std::vector<std::string> typing_refusals(rt::dw::Engine& engine, long row, int column) {
    std::vector<std::string> why;
    if (engine.definition().settings().read_only)
        why.emplace_back("the grid is read-only");
    const rt::dw::ColumnObject* object = engine.definition().column_object(column);
    // The remaining checks read the column's object, so without one the list ends here.
    if (object == nullptr) {
        why.emplace_back("the grid does not show the column");
        return why;
    }
    if (object->tab_sequence <= 0)
        why.emplace_back("the column has no tab order");
    if (object->edit.display_only)
        why.emplace_back("the column is display only");
    if (!is_shown(engine, *object, row))
        why.emplace_back("the cell is hidden");
    if (is_protected(engine, *object, row))
        why.emplace_back("the cell is protected");
    return why;
}

// Lists the display texts a cell's drop-down offers, not the data values behind them. The row only
// has to exist; the entries do not depend on it.
std::vector<std::string> drop_down_entries(rt::dw::Engine& engine, std::string_view grid_name, long row,
                                           std::string_view column) {
    const int id = engine.column_id(column);
    if (id == 0)
        throw ActionError(utf8(grid_name) + " has no column " + utf8(column));
    const long rows = engine.row_count();
    if (row < 1 || row > rows)
        throw ActionError("the grid has " + std::to_string(rows) + (rows == 1 ? " row" : " rows") + ", no row " +
                          std::to_string(row));
    const rt::dw::ColumnObject* object = engine.definition().column_object(id);
    std::vector<std::string> entries;
    // A drop-down DataWindow takes its entries from the child's rows, counted from 1, so a child
    // without rows gives an empty list. A column not shown on the grid has no object and goes on
    // to the code table.
    if (object != nullptr && object->edit.kind == rt::dw::EditStyleKind::Dddw) {
        rt::dw::Engine* child = engine.dddw_child(id);
        if (child == nullptr)
            throw ActionError(utf8(column) + " has no drop-down DataWindow");
        for (long r = 1; r <= child->row_count(); ++r)
            entries.push_back(child->display_text(r, object->edit.display_column));
        return entries;
    }
    const rt::dw::TableColumn* table = engine.column(id);
    // Here an empty code table counts as having no list and is an error, unlike a child with no
    // rows.
    if (table == nullptr || table->values.empty())
        throw ActionError(utf8(column) + " has no drop-down list");
    for (const rt::dw::CodeTableEntry& entry : table->values)
        entries.push_back(entry.display);
    return entries;
}

} // namespace scenario
