#include "host/u_dw.h"

#include "runtime/core/text.h"
#include "runtime/dw/syntax_lexer.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/windows.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <optional>

namespace host {

namespace {

// "RGB(255,243,228)" (any case, blanks allowed) as a colour number; a plain number as it is.
std::optional<long> parse_color(std::string_view text) {
    // Blanks are dropped and letters lowered so that one fixed pattern matches every spelling. The
    // cast to unsigned char is needed because tolower is undefined for negative char values.
    std::string t;
    for (char c : text)
        if (c != ' ' && c != '\t')
            t += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    int r = 0;
    int g = 0;
    int b = 0;
    // Must start at 0: sscanf answers 3 as soon as the numbers are read, even for "rgb(1,2,3"
    // without its bracket, and then never writes %n. Comparing with the length also rejects
    // trailing text, as in "rgb(1,2,3)x", where 10 characters match out of 11.
    int consumed = 0;
    if (std::sscanf(t.c_str(), "rgb(%d,%d,%d)%n", &r, &g, &b, &consumed) == 3 &&
        consumed == static_cast<int>(t.size())) {
        if (r < 0 || r > 255 || g < 0 || g > 255 || b < 0 || b > 255)
            return std::nullopt;
        // Red is the lowest byte. RGB(255,243,228) gives 255 + 62208 + 14942208 = 15004671.
        return static_cast<long>(r) + 256L * g + 65536L * b;
    }
    // Nine digits make at most 999999999, which fits a 32-bit long, so stol cannot throw. Signs
    // and decimals are refused.
    if (t.empty() || t.size() > 9 || !std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return std::stol(t);
}

} // namespace

u_dw::u_dw() {
    // The grid's Enter key and drop-down reach the holder's ue_enter / ue_dropdown, when it has
    // them; without one nothing runs and the grid does its own.
    bind_notification(rt::Notification::EnterKey, "ue_enter");
    bind_notification(rt::Notification::DropDown, "ue_dropdown");
    // The application's lists and reports scroll: each bar shows while the rows or the columns do
    // not fit. A window that turns one off keeps it off.
    set_vscroll_bar(true);
    set_hscroll_bar(true);
}

u_dw::~u_dw() = default;

// ---- protect ----

std::int16_t u_dw::set_edit_protect(bool protect) {
    // With no definition there are no columns to modify, so only the flag is recorded and saved
    // settings are dropped.
    if (!engine().has_definition()) {
        m_edit_protected = protect;
        m_own_protect.clear();
        return 1;
    }
    const rt::dw::Definition& definition = engine().definition();
    if (protect) {
        // A second call keeps the settings taken at the first.
        if (!m_edit_protected || m_protect_object != data_object()) {
            // Settings are read only when protection is off or the data object has changed.
            // Reading them again under protection would find the 1 written below and save it as
            // the column's own setting, and the original would be lost.
            m_own_protect.clear();
            for (int id = 1; id <= definition.column_count(); ++id)
                if (const rt::dw::ColumnObject* column = definition.column_object(id))
                    m_own_protect[rt::lower(column->name)] = column->protect.text();
        }
        m_protect_object = data_object();
        // All columns go into one modify call, for example "dept.protect=1 name.protect=1 ".
        // Objects no longer in the definition are skipped.
        std::string commands;
        for (const auto& [name, own] : m_own_protect)
            if (definition.find_object(name) != nullptr)
                commands += name + ".protect=1 ";
        if (!commands.empty())
            modify(commands);
        m_edit_protected = true;
        return 1;
    }
    if (m_edit_protected && m_protect_object == data_object()) {
        std::string commands;
        // A column's own protect may be an expression containing quotes or blanks, so it is quoted
        // to stay a single value in the command string.
        for (const auto& [name, own] : m_own_protect)
            if (definition.find_object(name) != nullptr)
                commands += name + ".protect=" + rt::dw::quote_value(own) + " ";
        if (!commands.empty())
            modify(commands);
    }
    // A definition set since protection went on has its own settings already.
    m_own_protect.clear();
    m_edit_protected = false;
    return 1;
}

// ---- alternating row colours ----

std::int16_t u_dw::set_white_yellow(std::string_view color1, std::string_view color2) {
    // Both colours are parsed before anything changes, so one unreadable colour leaves the band as
    // it was.
    const std::optional<long> odd = parse_color(color1);
    const std::optional<long> even = parse_color(color2);
    if (!odd || !even || !engine().has_definition())
        return -1;
    // The part before the tab is the plain value, the part after it an expression evaluated per
    // row. With 16777215 and 15004671, row 3 has mod 1 and gets 16777215; row 4 has mod 0 and gets
    // 15004671.
    const std::string value = std::to_string(*odd) + "\tif(mod(getrow(),2)=1," + std::to_string(*odd) + "," +
                              std::to_string(*even) + ")";
    // modify answers an empty string on success and an error text otherwise.
    return modify("datawindow.detail.color=" + rt::dw::quote_value(value)).empty() ? 1 : -1;
}

// ---- sort by a header click ----

std::int16_t u_dw::of_set_sortbycolumn(bool on) {
    // Switching either way forgets the last header, so the next click sorts ascending.
    m_sort_by_column = on;
    m_sort_header.clear();
    m_sort_ascending = true;
    return 1;
}

// Finds the column first by the header's name, then by its position. The remembered header and
// direction change only once a column is found, so a click that names none does not disturb the
// next toggle.
bool u_dw::sort_by_header(std::string_view header) {
    if (!engine().has_definition())
        return false;
    const rt::dw::Definition& definition = engine().definition();
    const rt::dw::Object* text = definition.find_object(header);
    if (text == nullptr || text->kind() != rt::dw::ObjectKind::Text || rt::lower(text->band.text()) != "header")
        return false;
    // The header text "<column>_t" names its column; otherwise the column under the text.
    const std::string name = rt::lower(text->name);
    const rt::dw::ColumnObject* column = nullptr;
    // "Dept_t" is looked up as "dept". The length check keeps a text named just "_t" from
    // searching for an empty name.
    if (name.size() > 2 && name.compare(name.size() - 2, 2, "_t") == 0) {
        const rt::dw::Object* object = definition.find_object(name.substr(0, name.size() - 2));
        if (object != nullptr && object->kind() == rt::dw::ObjectKind::Column)
            column = static_cast<const rt::dw::ColumnObject*>(object);
    }
    if (column == nullptr) {
        // Compares the middle of the header text with the columns of the detail band: a text at x
        // 100 with width 60 has its middle at 130 and matches a column from 120 up to 200. The
        // right edge is excluded, so columns that touch cannot both match; if columns overlap, the
        // lowest id wins.
        const rt::dw::Box box = display_box(*text);
        const int middle = box.x + box.width / 2;
        for (int id = 1; id <= definition.column_count() && column == nullptr; ++id) {
            const rt::dw::ColumnObject* candidate = definition.column_object(id);
            if (candidate == nullptr || rt::lower(candidate->band.text()) != "detail")
                continue;
            const rt::dw::Box cbox = display_box(*candidate);
            if (middle >= cbox.x && middle < cbox.x + cbox.width)
                column = candidate;
        }
    }
    if (column == nullptr)
        return false;
    // The sort string needs the table column's name, which can differ from the name of the object
    // on the band.
    const rt::dw::TableColumn* table_column = definition.column(column->id);
    if (table_column == nullptr)
        return false;
    // The same header flips the direction, another one starts ascending: clicks on a, a, b, a give
    // A, D, A, A.
    m_sort_ascending = name == m_sort_header ? !m_sort_ascending : true;
    m_sort_header = name;
    // set_sort only stores the order; the rows move when sort runs.
    set_sort(table_column->name + (m_sort_ascending ? " A" : " D"));
    sort();
    return true;
}

// ---- services ----

namespace {

// Takes the pointer by reference so the grid's own member is updated. An existing service is
// destroyed first; switching off one that is not there still answers 1.
template <class T> std::int16_t switch_service(u_dw& grid, T*& member, bool on, std::string_view class_name,
                                               std::string_view name) {
    if (member != nullptr) {
        grid.destroy_child(*member);
        // Cleared at once, since geometry_changed and the of_set functions take a non-null pointer
        // for a live service.
        member = nullptr;
    }
    if (on) {
        member = &rt::create_child_as<T>(grid, class_name, name);
        member->of_setrequestor(grid);
    }
    return 1;
}

} // namespace

std::int16_t u_dw::of_setbase(bool on) {
    // Has to come before switch_service, which would destroy the existing service and replace it
    // with a new one, losing its state.
    if (on && inv_base != nullptr)
        return 0;
    return switch_service(*this, inv_base, on, "n_cst_dwsrv_base", "inv_base");
}
std::int16_t u_dw::of_setsort(bool on) {
    if (on && inv_sort != nullptr)
        return 0;
    return switch_service(*this, inv_sort, on, "n_cst_dwsrv_sort", "inv_sort");
}
std::int16_t u_dw::of_setfind(bool on) {
    if (on && inv_find != nullptr)
        return 0;
    return switch_service(*this, inv_find, on, "n_cst_dwsrv_find", "inv_find");
}
std::int16_t u_dw::of_setfilter(bool on) {
    if (on && inv_filter != nullptr)
        return 0;
    return switch_service(*this, inv_filter, on, "n_cst_dwsrv_filter", "inv_filter");
}
std::int16_t u_dw::of_setresize(bool on) {
    if (on && inv_resize != nullptr)
        return 0;
    return switch_service(*this, inv_resize, on, "n_cst_dwsrv_resize", "inv_resize");
}

void u_dw::geometry_changed() {
    rt::DataWindowControl::geometry_changed();
    // The base class handles the new size first. The pointer is null until of_setresize(true), and
    // size changes can arrive before that.
    if (inv_resize != nullptr)
        inv_resize->of_resize();
}

// ---- events ----

void u_dw::constructor() {}

std::int32_t u_dw::clicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo) {
    (void)xpos;
    (void)ypos;
    // Row 0 means the click was not on a data row. sort_by_header checks the band itself, so its
    // answer can be ignored: other texts simply do not sort.
    if (m_sort_by_column && row == 0 && dwo != nullptr && dwo->type() == "text")
        sort_by_header(dwo->name());
    return 0;
}

std::int32_t u_dw::doubleclicked(std::int32_t, std::int32_t, std::int32_t, rt::DwObject*) {
    return 0;
}

std::int32_t u_dw::buttonclicked(std::int32_t, std::int32_t, rt::DwObject*) {
    return 0;
}

std::int32_t u_dw::rbuttondown(std::int32_t, std::int32_t, std::int32_t, rt::DwObject*) {
    // A holder with a right-click script of its own keeps its menu; every other grid offers the
    // grid menu (filter, columns, sort, counts, paging, graph and ABC analysis), when a library
    // holds it.
    if (rt::find_event(*this, "rbuttondown").receiver != this)
        return 0;
    if (rt::libraries().find_class("m_popup_datawindow") == nullptr)
        return 0;
    std::unique_ptr<rt::Object> menu = rt::create_object("m_popup_datawindow");
    rt::trigger_event(*menu, "ue_popup_for", {rt::Value(ref()), rt::Value(false)});
    rt::destroy_object(std::move(menu));
    return 0;
}

// A null dwo is passed on as an empty reference, so the handler still receives all three
// arguments.
std::int32_t u_dw::itemchanged(std::int32_t row, rt::DwObject* dwo, std::string data) {
    // The value goes into the row it was typed in whatever itemchanged_user answers: the engine
    // keeps the edited row itself, so rows the handler appends or a current row it moves do not
    // take it elsewhere.
    rt::trigger_event(*this, "itemchanged_user",
                      {rt::Value(row), rt::Value(dwo != nullptr ? dwo->ref() : rt::ObjectRef()), rt::Value(data)});
    return 0;
}

std::int32_t u_dw::itemchanged_user(std::int32_t, rt::DwObject*, std::string) {
    return 0;
}

std::int32_t u_dw::ue_enter() {
    return 0;
}

std::int32_t u_dw::ue_dropdown() {
    return 0;
}

std::int32_t u_dw::rowfocuschanged(std::int32_t) {
    return 0;
}

std::int32_t u_dw::retrieveend(std::int32_t) {
    return 0;
}

std::int32_t u_dw::dberror(std::int32_t sqldbcode, std::string sqlerrtext, std::string, std::int32_t,
                           std::int32_t) {
    if (!ib_holder_reports_dberror) {
        // The box waits for the person, and an open write transaction would hold every other
        // desk's saves meanwhile: the failed write is rolled back first (the save that failed rolls
        // back anyway), and the failure's status stays to be read.
        if (rt::Transaction* tr = engine().transaction(); tr != nullptr && tr->in_write()) {
            const rt::sql::Status failed = tr->status();
            tr->rollback();
            tr->set_status(failed);
        }
        std::string text = sqlerrtext;
        if (text.empty())
            text = "数据库错误代码: " + std::to_string(sqldbcode);
        rt::message_box("数据库错误", text, rt::Icon::StopSign);
    }
    return 1;
}

void u_dw::pfc_rowchanged() {}

std::int32_t u_dw::open_dialog(std::string_view window_class) {
    // Checked first so that an application without the dialog class gets 0 and no attempt to open
    // an unknown name.
    if (!rt::has_window_class(window_class))
        return 0;
    return rt::open_with_parm(window_class, rt::OpenParm(ref()), window());
}

std::int32_t u_dw::pfc_filterdlg() {
    return open_dialog("w_set_dwfilter");
}

std::int32_t u_dw::pfc_sortdlg() {
    return open_dialog("w_set_dwsort");
}

void register_u_dw(rt::Library& library) {
    library.add_class<u_dw>("u_dw", "datawindow")
        .event("itemchanged_user", &u_dw::itemchanged_user)
        .event("pfc_rowchanged", &u_dw::pfc_rowchanged)
        .event("pfc_filterdlg", &u_dw::pfc_filterdlg)
        .event("pfc_sortdlg", &u_dw::pfc_sortdlg);
    // The second name uses the same C++ class with u_dw as its ancestor, so a grid created under
    // either name behaves alike.
    library.add_class<u_dw>("u_dw_base", "u_dw");
    library.add_class<n_tr>("n_tr", "transaction");
    // switch_service creates the services by class name, so those names have to be registered
    // along with the grid.
    register_dw_services(library);
}

} // namespace host
