// The events the three complaint card windows share: new, delete, find and print, the audit, the
// repair-order pick into the card and the drop-down calendar of the card's date cells; and the
// complaint numbering of the handling window.

#include "complaint/handling/complaint_card.h"
#include "complaint/handling/windows.h"
#include "complaint/reception/complaint_record.h"

#include "followup/dropdown_calendar.h"
#include "host/structures.h"
#include "host/toolbar.h"
#include "host/uo_comctl_month_fordw.h"
#include "runtime/controls/dw_object.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/globals.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/object/object.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/embedded.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace handling {
namespace {

// Carries a complaint card through its life: a new card, finding a stored one, audit, print and
// delete, with a calendar for its date cells. The events ask parts() for the window's controls and
// treat a null dw_2 as a card without lines, so one body serves windows with and without them.
// Storage rules are left to the reception functions; what stands here is the order of checks
// before them and the display after them. The numbering functions work apart from the windows, on
// a transaction and plain text. The open calendar is tracked through a global reference.
constexpr const char* k_notice = "提示";

// A global that does not exist and one that is null both give empty text, so callers need no check
// of their own.
std::string global_text(std::string_view name) {
    if (!rt::globals().has(name))
        return std::string();
    const rt::Value& v = rt::globals().get(name);
    return v.is_null() ? std::string() : rt::string_of(v);
}

// The number a Describe answer spells; empty or no number counts 0.
std::int32_t number_of(const std::string& text) {
    const std::string t = rt::trim(text);
    if (t.empty())
        return 0;
    // strtol stops at the first character that is no digit, so "120abc" counts 120; when it
    // consumes nothing, end still equals the start and the answer is 0.
    char* end = nullptr;
    const long v = std::strtol(t.c_str(), &end, 10);
    if (end == t.c_str())
        return 0;
    return static_cast<std::int32_t>(v);
}

// A null sh counts as 0, so a complaint shows as audited only where the table holds exactly 1.
std::int32_t sh_of(const std::string& number) {
    rt::Value sh(std::int32_t{0});
    sqlca().select_into("select sh from VQ_kvrp_repair_shouhou_tousu where yw_code = :code", {rt::Value(number)},
                        {sh});
    return sh.is_null() ? 0 : rt::to_long(sh);
}

// The forms of a card window: the card, then the lines where the window has them.
std::vector<host::u_dw*> forms_of(const CardParts& p) {
    std::vector<host::u_dw*> forms{p.dw_1};
    if (p.dw_2 != nullptr)
        forms.push_back(p.dw_2);
    return forms;
}

} // namespace

rt::Value server_time() {
    return reception::server_time(sqlca());
}

void style_stamp(rt::StaticText& stamp) {
    stamp.set_font(reception::stamp_font(stamp.font()));
    stamp.set_text_color(255);
    stamp.set_back_color(16777215);
    stamp.set_focus_rectangle(false);
    stamp.hide();
}

rt::StaticText& add_card_stamp(rt::Window& window) {
    rt::StaticText& stamp = rt::add_control<rt::StaticText>(window, "st_sh");
    stamp.set_text("已  审  核");
    stamp.move(3282, 628);
    stamp.resize(626, 112);
    style_stamp(stamp);
    return stamp;
}

// Nothing is trimmed, so a text of blanks counts as filled.
bool is_empty(const rt::Value& text) {
    return text.is_null() || rt::string_of(text).empty();
}

// ---- numbering ----

std::optional<std::uint64_t> complaint_serial(std::string_view number, std::string_view operid) {
    std::string_view n = number;
    while (!n.empty() && n.back() == ' ')
        n.remove_suffix(1);
    // Without an operator id a number of this form is a reception number: its serial is read as
    // the reception rule reads it.
    if (operid.empty()) {
        const std::optional<std::int64_t> serial = reception::reception_serial_of(n);
        if (!serial)
            return std::nullopt;
        return static_cast<std::uint64_t>(*serial);
    }
    // "TS", six date digits (any date), this operator's id, then a serial of at least four digits
    // and digits only. Another operator's number, a reception or a single-card number is none of
    // this operator's, whatever digits it ends in.
    if (n.size() < 2 + 6 + operid.size() + 4 || n.substr(0, 2) != "TS" || !reception::serial_value(n.substr(2, 6)))
        return std::nullopt;
    if (n.substr(8, operid.size()) != operid)
        return std::nullopt;
    const std::optional<std::int64_t> serial = reception::serial_value(n.substr(8 + operid.size()));
    if (!serial)
        return std::nullopt;
    return static_cast<std::uint64_t>(*serial);
}

reception::NumberResult next_complaint_number(rt::Transaction& tr, const rt::Value& complaint_date,
                                              std::string_view operid, std::size_t max_bytes) {
    if (complaint_date.is_null())
        return reception::NumberResult{false, {}, {}};
    const std::string prefix = "TS" + rt::format(complaint_date, "yymmdd") + std::string(operid);
    const std::string id(operid);
    return reception::next_free_number(
        tr, "TS%",
        [id](std::string_view number) -> std::optional<std::int64_t> {
            const std::optional<std::uint64_t> serial = complaint_serial(number, id);
            if (!serial)
                return std::nullopt;
            return static_cast<std::int64_t>(*serial);
        },
        [prefix](std::int64_t serial) { return prefix + reception::format_serial(serial); }, max_bytes);
}

// ---- the card windows ----

complaint_card_window::complaint_card_window() = default;
complaint_card_window::~complaint_card_window() = default;

// The basic card: no lines, hence the null dw_2 that the events test for.
CardParts complaint_card_window::parts() {
    return CardParts{this, dw_1, nullptr, st_sh, dw_button, "已 审 核"};
}

namespace {

std::vector<rt::DataWindowControl*> edit_forms_of(const CardParts& p) {
    std::vector<rt::DataWindowControl*> forms;
    for (host::u_dw* form : forms_of(p))
        forms.push_back(form);
    return forms;
}

} // namespace

std::int32_t complaint_card_window::closequery() {
    return reception::may_leave_card(*this, edit_forms_of(parts()), baseline, "关闭") ? 0 : 1;
}

bool complaint_card_window::may_replace_card(std::string_view title) {
    return reception::may_leave_card(*this, edit_forms_of(parts()), baseline, title);
}

void complaint_card_window::take_baseline() {
    baseline.take(edit_forms_of(parts()));
}

void complaint_card_window::ue_insert() {
    host::w_public_window::ue_insert();
    if (!may_replace_card("新单"))
        return;
    const CardParts p = parts();
    const rt::Value now = server_time();
    reception::start_new_complaint(forms_of(p), *p.toolbar, sqlca(), now,
                                   [] { return global_text("gs_opername"); });
    p.st_sh->hide();
    take_baseline();
}

void complaint_card_window::ue_delete() {
    host::w_public_window::ue_delete();
    const CardParts p = parts();
    std::vector<rt::DataWindowControl*> grids{p.dw_1};
    if (p.dw_2 != nullptr)
        grids.push_back(p.dw_2);
    // The fresh card is posted, not called, so it starts after this event has ended. Any outcome
    // other than Deleted leaves the shown card alone.
    if (reception::delete_complaint(*this, *p.dw_1, grids) == reception::DeleteOutcome::Deleted)
        rt::post_event(*this, "ue_insert");
}

void complaint_card_window::ue_find() {
    host::w_public_window::ue_find();
    const CardParts p = parts();
    idw = p.dw_1->ref();
    if (!istr_query)
        istr_query = rt::create_object_as<host::StrQuery>("str_query");
    istr_query->dw = idw;
    istr_query->dw_object = "dw_car_crm_shouhou_tousu_find";
    rt::open_with_parm("w_query_order", rt::OpenParm(istr_query->ref()), this);
    const std::string number = rt::message()->string_parm();
    // Nothing picked: the shown complaint stays as it was.
    if (number.empty() || !may_replace_card("查询单据"))
        return;
    reception::show_audit_state(forms_of(p), *p.toolbar, *p.st_sh, sh_of(number) == 1, p.audited_stamp);
    p.dw_1->retrieve({rt::Value(number)});
    if (p.dw_2 != nullptr)
        p.dw_2->retrieve({rt::Value(number)});
}

void complaint_card_window::ue_print() {
    host::w_public_window::ue_print();
    reception::print_complaint(*parts().dw_1, *this);
}

void complaint_card_window::ue_sh() {
    const CardParts p = parts();
    const rt::Value now = server_time();
    // Only an operator with the audit right audits; the check says why it refuses.
    if (wf_check_check_right() <= 0)
        return;
    long pending = p.dw_1->modified_count() + p.dw_1->deleted_count();
    // The audit writes the card only: a pending change of the lines would be locked out unsaved.
    const long pending_lines = p.dw_2 != nullptr ? p.dw_2->modified_count() + p.dw_2->deleted_count() : 0;
    if (pending + pending_lines > 1 || pending_lines > 0) {
        rt::message_box(k_notice, "请先保存单据！");
        return;
    }
    const long row = p.dw_1->current_row();
    if (row < 1 || is_empty(p.dw_1->item_string(row, "ts_name")))
        return;
    // A card never saved has no number yet: the audit would store a complaint without one.
    if (is_empty(p.dw_1->item_string(row, "yw_code"))) {
        rt::message_box(k_notice, "请先保存单据！");
        return;
    }
    if (now.is_null()) {
        rt::message_box("错误", "无法读取服务器时间，审核未完成！", rt::Icon::StopSign);
        return;
    }
    // A failed write puts the card back as it was and says so.
    if (!reception::audit_and_store(sqlca(), *p.dw_1, row, now))
        return;
    reception::show_audit_state(forms_of(p), *p.toolbar, *p.st_sh, true, p.audited_stamp);
    rt::message_box(k_notice, "已审核成功！");
}

// ---- the repair-order pick ----

void complaint_card_window::pick_repair_order() {
    reception::pick_repair_order(*this, *dw_1);
}

// ---- the drop-down calendar ----

std::int32_t complaint_card_window::dw_1_ue_dropdown() {
    // The cells that qualify are those of the follow-up entry's calendar; one that does not lets the
    // card's own drop-down handling go on.
    if (!followup::is_calendar_cell(*dw_1))
        return rt::message()->return_value();
    const std::string column = dw_1->current_column_name();
    rt::Window* iw_parent = dw_1->window();
    rt::ObjectRef reference;
    // Without the global the reference stays invalid: no earlier calendar is closed, and the new
    // one is not remembered below.
    if (rt::globals().has(host::month_calendar_reference))
        reference = rt::globals().get(host::month_calendar_reference).as<rt::ObjectRef>();
    // The previous calendar goes first, so that the single global reference never has to stand for
    // two.
    if (reference.is_valid())
        rt::close_user_object(*this, reference);
    // Kept hidden until it is placed and on top, so it does not flash up elsewhere.
    auto calendar = rt::create_object_as<host::uo_comctl_month_fordw>("uo_comctl_month_fordw");
    calendar->set_visible(false);
    // Reference and sizes must be taken before the open call: it receives ownership, and from then
    // on the calendar is reached through the reference only.
    reference = calendar->ref();
    const std::int32_t l_x = uf_get_x(column, 0, calendar->width(), iw_parent);
    const std::int32_t l_y = uf_get_y(column, calendar->height(), iw_parent);
    auto parm = rt::create_object_as<host::nvo_month_dw>("nvo_month_dw");
    followup::fill_calendar_parameters(*parm, iw_parent, *dw_1);
    rt::open_user_object_with_parm(*this, reference, std::unique_ptr<rt::Control>(std::move(calendar)),
                                   rt::OpenParm(parm->ref()), l_x, l_y);
    if (rt::globals().has(host::month_calendar_reference))
        rt::globals().set(host::month_calendar_reference, rt::Value(reference));
    // The cast gives null if the reference no longer leads to a control; then there is nothing to
    // show.
    if (auto* shown = dynamic_cast<rt::Control*>(reference.get())) {
        shown->bring_to_top();
        shown->set_visible(true);
    }
    rt::destroy_object(std::move(parm));
    return 1;
}

std::int32_t complaint_card_window::uf_get_x(std::string_view arg_object, std::int32_t arg_alignment,
                                             std::int32_t arg_width, rt::Window* iw_parent) {
    (void)arg_alignment; // always left
    const std::string object(arg_object);
    const std::int32_t p = number_of(dw_1->describe("DataWindow.HorizontalScrollPosition"));
    const std::int32_t cx = number_of(dw_1->describe(object + ".x"));
    // Cell position less the scrolled distance: a control at 100, a cell at 800 and a scroll of
    // 200 give 700, before the container's offset is added.
    std::int32_t x = dw_1->x() + cx - p + followup::container_offset_x(*dw_1);
    if (iw_parent != nullptr)
        x = followup::keep_inside(x, iw_parent->workspace_width(), arg_width);
    return x;
}

std::int32_t complaint_card_window::uf_get_y(std::string_view arg_object, std::int32_t arg_height,
                                             rt::Window* iw_parent) {
    const std::string object(arg_object);
    const std::string band = dw_1->describe(object + ".band");
    std::int32_t y = 0;
    if (band == "detail") {
        const std::int32_t height = number_of(dw_1->describe(object + ".Height"));
        const std::int32_t cell_y = number_of(dw_1->describe(object + ".Y"));
        const std::int32_t detail = number_of(dw_1->describe("DataWindow.Detail.Height"));
        const std::int32_t header = number_of(dw_1->describe("DataWindow.Header.Height"));
        // A zero here means the layout could not be read; -1 goes back at once, without container
        // offset or limit.
        if (cell_y == 0 || height == 0 || detail == 0)
            return -1;
        const std::int32_t first = number_of(dw_1->describe("datawindow.firstrowonpage"));
        const std::int32_t row = static_cast<std::int32_t>(dw_1->current_row());
        // The lower edge of the cell in the current row. With the control at 200, header 72,
        // detail 68, row 5, first visible row 3, cell at 4 and height 60: 200 + 72 + 68 * 2 + 4 +
        // 60 = 472.
        y = dw_1->y() + header + detail * (row - first) + cell_y + height;
    } else if (band == "header") {
        // A header cell does not move with the rows, so no row enters; the calendar starts 16
        // units below the cell. In any other band y stays 0 up to this point.
        y = dw_1->y() + number_of(dw_1->describe(object + ".Y")) + (number_of(dw_1->describe(object + ".height")) + 8) +
            8;
    }
    y += followup::container_offset_y(*dw_1);
    if (iw_parent != nullptr)
        y = followup::keep_inside(y, iw_parent->workspace_height(), arg_height);
    return y;
}

} // namespace handling
