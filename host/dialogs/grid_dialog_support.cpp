// The grid's columns under their header texts, the dialog's grid parameter, list definitions and
// the dialogs' record.

#include "host/dialogs/grid_dialog_support.h"

#include "runtime/controls/datawindow_control.h"
#include "runtime/core/error.h"
#include "runtime/dw/syntax_parser.h"
#include "runtime/object/message.h"
#include "runtime/ui/window.h"

#include <algorithm>

namespace host::dialogs {

std::string header_text(const rt::dw::Definition& definition, std::string_view column) {
    const rt::dw::Object* object = definition.find_object(std::string(column) + "_t");
    if (object != nullptr && object->kind() == rt::dw::ObjectKind::Text)
        return static_cast<const rt::dw::TextObject&>(*object).text;
    return std::string(column);
}

bool is_numeric(rt::dw::ColumnTypeKind kind) {
    using K = rt::dw::ColumnTypeKind;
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
        const rt::dw::TableColumn* table_column = definition.column(column_object.id);
        if (table_column == nullptr)
            continue;
        GridColumn column;
        column.id = column_object.id;
        column.name = table_column->name;
        column.header = header_text(definition, table_column->name);
        column.visible = column_object.visible.value != "0";
        column.kind = table_column->type.kind;
        using E = rt::dw::EditStyleKind;
        const E edit = column_object.edit.kind;
        column.looked_up = edit == E::Dddw ||
                           ((edit == E::Ddlb || edit == E::RadioButtons ||
                             ((edit == E::Edit || edit == E::EditMask) && column_object.edit.code_table)) &&
                            !table_column->values.empty());
        if (visible_only && !column.visible)
            continue;
        placed.push_back(Placed{std::move(column), grid.display_box(column_object).x, placed.size()});
    }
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
    return dynamic_cast<rt::DataWindowControl*>(message->power_object_parm().get());
}

rt::dw::Definition list_definition(std::string_view syntax) {
    rt::dw::ParseResult parsed = rt::dw::parse_syntax(syntax);
    if (!parsed.ok())
        throw rt::RuntimeError("list definition: " + parsed.error.text());
    return std::move(*parsed.definition);
}

std::vector<GridDialogRecord>& grid_dialog_records() {
    static std::vector<GridDialogRecord> records;
    return records;
}

void record(const rt::Window& dialog, const rt::DataWindowControl* grid, std::string action, std::string detail) {
    grid_dialog_records().push_back(
        GridDialogRecord{dialog.class_name(), grid != nullptr ? grid->name() : std::string(), std::move(action),
                         std::move(detail)});
}

} // namespace host::dialogs
