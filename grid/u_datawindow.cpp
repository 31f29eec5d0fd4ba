// The grid control: its design-time looks, the settings every DataObject gets, the selection rules
// of a click, the header sort, the search through the filter dialog, the right-click menu, the
// database-error messages and the readers.

#include "grid/u_datawindow.h"

#include "grid/f_dw_dberror.h"
#include "grid/f_str_isnull.h"
#include "grid/m_popup_datawindow.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/dw/datastore.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/input_state.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <algorithm>
#include <memory>

namespace {

// Handlers that add nothing to an event, or have finished their own part, answer with this value,
// so the outcome stays with the runtime. The conversion gives it the 32-bit type the events
// return.
std::int32_t default_result() {
    return rt::to_long(rt::default_event_result());
}

// A datastore for the length of one call.
class TemporaryStore {
public:
    TemporaryStore() : m_store(rt::create_object_as<rt::DataStore>("datastore")) {}
    // The store is handed back through the runtime that created it. As a destructor this also runs
    // on the early return of a refused search in ue_searching.
    ~TemporaryStore() { rt::destroy_object(std::move(m_store)); }
    TemporaryStore(const TemporaryStore&) = delete;
    TemporaryStore& operator=(const TemporaryStore&) = delete;
    rt::DataStore* operator->() const { return m_store.get(); }

private:
    std::unique_ptr<rt::DataStore> m_store;
};

// Puts the pointer shape back when the call ends, however it ends.
class PointerRestorer {
public:
    // Takes the shape that set_pointer returns, so the new shape is already showing when the guard
    // is built.
    explicit PointerRestorer(rt::Pointer previous) : m_previous(previous) {}
    ~PointerRestorer() { rt::set_pointer(m_previous); }
    // A copy would put the old shape back a second time, possibly while the call is still running.
    PointerRestorer(const PointerRestorer&) = delete;
    PointerRestorer& operator=(const PointerRestorer&) = delete;

private:
    rt::Pointer m_previous;
};

} // namespace

UDataWindow::UDataWindow() {
    set_width(1413);
    set_height(844);
    set_hscroll_bar(true);
    set_vscroll_bar(true);
    set_hsplit_scroll(true);
    set_live_scroll(true);
    set_border(true);
    set_border_style(5); // lowered
    bind_notification(rt::Notification::LButtonUp, "lbuttonup");
    bind_notification(rt::Notification::MouseMove, "mousemove");
}

bool UDataWindow::has_data_object() const {
    return !f_str_isnull(rt::Value(data_object()));
}

// Both settings are properties of the loaded DataWindow object, not of the control, so they have
// to be made again after each change of DataObject.
void UDataWindow::apply_settings() {
    modify("Datawindow.Grid.ColumnMove='No'");
    modify("Datawindow.Selected.Mouse='No'");
}

// ---- setters ----

void UDataWindow::of_setdataobject(std::string_view v_dw) {
    // The DataObject goes first: setting one drops the control's link to a transaction object, and
    // the two settings need a loaded object to act on.
    set_data_object(v_dw);
    set_trans_object(rt::global_sqlca());
    apply_settings();
}

void UDataWindow::of_setmultisel(bool val) {
    ib_multisel = val;
}

void UDataWindow::of_setrmenu(bool val) {
    ib_rmenu = val;
}

void UDataWindow::of_setrowfocus(bool val) {
    ib_rowfocus = val;
}

void UDataWindow::of_setsearchall(bool val) {
    ib_allsearch = val;
}

std::int16_t UDataWindow::of_setlog_delete(bool, const std::vector<std::string>&, std::string_view, std::string_view) {
    return 0;
}

std::int16_t UDataWindow::of_setlog_insert(bool, const std::vector<std::string>&, std::string_view, std::string_view) {
    return 0;
}

std::int16_t UDataWindow::of_setlog_update(bool, const std::vector<std::string>&, std::string_view, std::string_view) {
    return 0;
}

// ---- current row, header sort ----

void UDataWindow::of_setrow(std::int32_t row) {
    // Row 0 or a row past the end leaves the selection as it was. The current row is not moved
    // here, only the highlighting.
    if (row < 1 || row > row_count() || !ib_rowfocus)
        return;
    // Row 0 stands for all rows, so this clears the whole selection before the one row is marked.
    select_row(0, false);
    select_row(row, true);
}

std::int16_t UDataWindow::of_colsort() {
    PointerRestorer restore(rt::set_pointer(rt::Pointer::HourGlass));
    std::string name = object_at_pointer();
    // The engine answers with the object's name, a tab and a row number; "cp_t", tab, "0" becomes
    // "cp_t".
    if (const auto tab = name.find('\t'); tab != std::string::npos)
        name.erase(tab);
    // Only a column's header text, named after the column with "_t" appended, starts a sort.
    if (name.size() < 2 || rt::lower(name.substr(name.size() - 2)) != "_t")
        return 0;
    const std::string column = name.substr(0, name.size() - 2);
    // The stored expression is also the memory of the last direction. Clicking cp_t repeatedly
    // gives "cp A", "cp D", "cp A"; changing to another column starts again at ascending.
    is_sort = is_sort == column + " A" ? column + " D" : column + " A";
    // Setting the expression does not reorder anything; the rows move only with the sort call that
    // follows.
    set_sort(is_sort);
    sort();
    return 1;
}

// ---- readers ----

std::string UDataWindow::uf_getcolname(std::string_view as_columns) {
    // The engine answers "!" for an expression it cannot resolve and "?" for a property without a
    // value; both fall back to the name.
    std::string tag = describe(std::string(as_columns) + ".tag");
    if (tag == "!" || tag == "?")
        return std::string(as_columns);
    return tag;
}

std::string UDataWindow::uf_gettitle() {
    // The walk starts at the parent and stops at the nearest window, whatever its class derived
    // from rt::Window.
    for (rt::Object* holder = parent(); holder != nullptr; holder = holder->parent()) {
        if (auto* w = dynamic_cast<rt::Window*>(holder))
            return w->title();
    }
    return std::string();
}

rt::Value UDataWindow::uf_getvalue(std::int32_t al_row, std::string_view as_colname, rt::dw::Buffer adw_buffer,
                                   bool ab_org) {
    // Types such as "char(10)" and "decimal(2)" carry a length or scale, so they are searched for
    // by part, while the plain names are compared whole. That also keeps "datetime" out of the
    // "time" branch. A missing column answers "!", matches no branch and ends at the empty string.
    const std::string coltype = describe(std::string(as_colname) + ".coltype");
    const rt::dw::ColumnRef column(as_colname);
    if (coltype.find("char") != std::string::npos)
        return item_string(al_row, column, adw_buffer, ab_org);
    // The whole-number types count as numbers, as the graph and ABC windows take them.
    if (coltype.find("number") != std::string::npos || coltype == "long" || coltype == "ulong" || coltype == "int")
        return rt::to_string_value(item_number(al_row, column, adw_buffer, ab_org));
    if (coltype.find("decimal") != std::string::npos || coltype == "real")
        return rt::to_string_value(item_decimal(al_row, column, adw_buffer, ab_org));
    if (coltype == "time")
        return rt::to_string_value(item_time(al_row, column, adw_buffer, ab_org));
    if (coltype == "datetime" || coltype == "timestamp")
        return rt::to_string_value(item_datetime(al_row, column, adw_buffer, ab_org));
    if (coltype == "date")
        return rt::to_string_value(item_date(al_row, column, adw_buffer, ab_org));
    return rt::Value(std::string());
}

// ---- user events ----

std::int32_t UDataWindow::lbuttonup(std::int32_t, std::int32_t, std::int32_t, rt::DwObject*) {
    return default_result();
}

std::int32_t UDataWindow::mousemove(std::int32_t, std::int32_t, std::int32_t, rt::DwObject*) {
    return default_result();
}

void UDataWindow::ue_searching() {
    // Scripts run by the event, or while the dialog is open, may destroy the grid. The reference
    // is therefore tested after each of them, and before any member such as ib_dosearch is read.
    rt::ObjectRef self = ref();
    rt::trigger_event(*this, "ue_beforesearch");
    if (!self.is_valid() || !ib_dosearch)
        return;
    MPopupDataWindow::open_dialog("w_set_dwfilter", *this, nullptr);
    if (!self.is_valid())
        return;
    // The dialog's answer travels in the shared message object, so it is read at once, before
    // another event can replace it. Without a message object the search goes on.
    if (const rt::Message* message = rt::message(); message != nullptr && message->string_parm() == "N")
        return; // cancelled
    if (!ib_allsearch) {
        // The query the DataObject defines against the one the grid holds now: the same query
        // would read the whole table.
        TemporaryStore store;
        store->set_data_object(data_object());
        store->set_trans_object(rt::global_sqlca());
        // Upper-casing both sides makes a difference in case alone count as the same query; any
        // other difference in the text, even a space, counts as a changed one.
        const std::string defined = rt::upper(store->describe("DataWindow.Table.Select"));
        const std::string current = rt::upper(describe("DataWindow.Table.Select"));
        if (defined == current) {
            rt::message_box("提示信息", "本表格不允许通表查询!", rt::Icon::StopSign);
            return;
        }
    }
    // The empty expression takes effect only through filter(), which brings filtered-out rows
    // back. Both come before ue_search, so its script starts with no filter set.
    set_filter("");
    filter();
    rt::trigger_event(*this, "ue_search");
}

// ---- runtime events ----

void UDataWindow::constructor() {
    // A grid placed without a DataObject has nothing to set up yet; of_setdataobject does the same
    // work later.
    if (!has_data_object())
        return;
    set_trans_object(rt::global_sqlca());
    apply_settings();
}

std::int32_t UDataWindow::clicked(std::int32_t, std::int32_t, std::int32_t row, rt::DwObject*) {
    if (row < 1 || !ib_rowfocus)
        return default_result();
    if (rt::key_down(rt::Key::Control)) {
        if (ib_multisel)
            select_row(row, !is_selected(row));
        // Reached with ib_multisel off as well: a Ctrl click then changes nothing, but still does
        // not fall through to making the row current.
        return 1;
    }
    if (rt::key_down(rt::Key::Shift)) {
        if (ib_multisel) {
            // The current row is the anchor; without one the range is the clicked row alone.
            const std::int32_t anchor = current_row() >= 1 ? static_cast<std::int32_t>(current_row()) : row;
            // The old selection goes first, so a range can shrink as well as grow. With row 5
            // current, Shift on row 2 selects 2 to 5, and a following Shift on row 7 selects 5 to
            // 7, because the anchor has not moved.
            select_row(0, false);
            for (std::int32_t r = std::min(anchor, row); r <= std::max(anchor, row); ++r)
                select_row(r, true);
        }
        return 1;
    }
    // No selecting is done here; it follows from rowfocuschanged, which calls of_setrow.
    set_row(row);
    return 1;
}

std::int32_t UDataWindow::rbuttondown(std::int32_t, std::int32_t, std::int32_t, rt::DwObject*) {
    if (!ib_rmenu)
        return default_result();
    // A new menu is made for each right click and destroyed as soon as popup_for returns, so
    // nothing may keep a pointer to it.
    std::unique_ptr<MPopupDataWindow> menu = rt::create_object_as<MPopupDataWindow>("m_popup_datawindow");
    menu->popup_for(*this, ib_multisel);
    rt::destroy_object(std::move(menu));
    return default_result();
}

std::int32_t UDataWindow::rowfocuschanged(std::int32_t currentrow) {
    of_setrow(currentrow);
    return default_result();
}

std::int32_t UDataWindow::retrievestart() {
    // Repeated before each retrieval, which also covers a DataObject that was set directly instead
    // of through of_setdataobject.
    if (has_data_object())
        apply_settings();
    return default_result();
}

std::int32_t UDataWindow::retrieveend(std::int32_t rowcount) {
    if (rowcount > 0) {
        set_row(1);
        // Called directly so that row 1 is highlighted even if it was already current and set_row
        // brought no row change. With ib_rowfocus off, row 1 becomes current without being
        // selected.
        of_setrow(1);
    }
    return default_result();
}

std::int32_t UDataWindow::updatestart() {
    return default_result();
}

std::int32_t UDataWindow::dberror(std::int32_t sqldbcode, std::string, std::string, std::int32_t,
                                  std::int32_t row) {
    // Only the error code and the row are passed on, together with the grid; the driver's message
    // and the SQL text are not used.
    if (f_dw_dberror(sqldbcode, *this, row) == 1)
        return 1;
    return default_result();
}
