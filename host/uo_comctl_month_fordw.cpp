// The drop-down month calendar: taking its parameter once it stands in a window, the shown day,
// a pick written into the cell through the installed writer, and closing itself on a pick, on
// Esc and when the focus leaves it.

#include "host/uo_comctl_month_fordw.h"

#include "runtime/controls/datawindow_control.h"
#include "runtime/core/clock.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <utility>

namespace host {
namespace {

DateCellWriter& date_cell_writer() {
    static DateCellWriter writer;
    return writer;
}

} // namespace

void set_date_cell_writer(DateCellWriter writer) {
    date_cell_writer() = std::move(writer);
}

bool type_into_datawindow(rt::Object& datawindow, std::string_view column, const rt::Value& value) {
    auto* form = dynamic_cast<rt::DataWindowControl*>(&datawindow);
    if (form == nullptr || form->current_row() < 1 || value.is_null())
        return false;
    std::string text;
    if (value.type() == rt::ValueType::Date)
        text = value.as<rt::Date>().to_iso();
    else if (value.type() == rt::ValueType::DateTime)
        text = value.as<rt::DateTime>().to_iso();
    else
        return false;
    // A cell the person could not type into keeps its value.
    if (form->set_column(column) != 1 || !form->can_type() || form->set_edit_text(text) != 1)
        return false;
    return form->accept_text() == 1;
}

uo_comctl_month_fordw::uo_comctl_month_fordw() : m_shown(rt::Clock::today()) {
    resize(class_width, class_height);
    bind_notification(rt::Notification::KeyDown, "ue_key");
}

void uo_comctl_month_fordw::constructor() {
    // Opened by class name: it stands in its window already, with the parameter in the message.
    if (window() == nullptr)
        return;
    take_parameter();
    if (is_visible())
        rt::post_event(*this, "ue_takefocus");
}

void uo_comctl_month_fordw::visibility_changed() {
    if (!is_visible() || window() == nullptr)
        return;
    // An instance made beforehand takes its parameter when it is first shown in the window it
    // was opened on.
    if (!m_has_parameter)
        take_parameter();
    rt::post_event(*this, "ue_takefocus");
}

void uo_comctl_month_fordw::take_parameter() {
    m_has_parameter = true;
    if (const rt::Message* message = rt::message()) {
        if (const auto* given = dynamic_cast<const nvo_month_dw*>(message->power_object_parm().get()))
            m_parameter = static_cast<const MonthCalendarParameter&>(*given);
    }
    const std::optional<rt::Date> cell =
        m_parameter.bl_isdate ? m_parameter.ld_date
                              : (m_parameter.ld_datetime ? std::optional<rt::Date>(m_parameter.ld_datetime->date())
                                                         : std::nullopt);
    m_shown = cell ? *cell : rt::Clock::today();
}

void uo_comctl_month_fordw::ue_takefocus() {
    if (!m_closing && accepts_input() && !has_focus())
        set_focus();
}

void uo_comctl_month_fordw::losefocus() {
    if (!m_closing)
        close_self();
}

std::int32_t uo_comctl_month_fordw::ue_key(std::int32_t key, std::uint32_t keyflags) {
    (void)keyflags;
    if (key != rt::key_code(rt::Key::Escape))
        return 0;
    close_self();
    return 1;
}

bool uo_comctl_month_fordw::user_pick(const rt::Date& day) {
    if (m_closing || !accepts_input())
        return false;
    rt::ObjectRef self = ref();
    m_closing = true; // the cell's own events may move the focus: that is no cancel
    m_shown = day;
    rt::Object* form = m_parameter.idw_datawindow.get();
    if (form != nullptr) {
        const rt::Value value = m_parameter.bl_isdate
                                    ? rt::Value(day)
                                    : rt::Value(rt::DateTime(day, m_parameter.ld_datetime
                                                                      ? m_parameter.ld_datetime->time()
                                                                      : rt::Time()));
        if (const DateCellWriter& writer = date_cell_writer())
            writer(*form, m_parameter.ls_colname, value);
        else
            type_into_datawindow(*form, m_parameter.ls_colname, value);
    }
    if (self.is_valid())
        close_self();
    return true;
}

void uo_comctl_month_fordw::close_self() {
    m_closing = true;
    if (rt::Window* holder = window())
        rt::close_user_object(*holder, ref());
}

void uo_comctl_month_fordw::destructor() {
    m_closing = true;
    if (!rt::Runtime::exists() || !rt::globals().has(month_calendar_reference))
        return;
    if (rt::globals().object(month_calendar_reference) == this)
        rt::globals().set(month_calendar_reference, rt::Value(rt::ObjectRef()));
}

void register_month_calendar(rt::Library& library) {
    library.add_class<nvo_month_dw>("nvo_month_dw", "nonvisualobject");
    library.add_class<uo_comctl_month_fordw>("uo_comctl_month_fordw", "userobject")
        .event("losefocus", &uo_comctl_month_fordw::losefocus)
        .event("ue_key", &uo_comctl_month_fordw::ue_key)
        .event("ue_takefocus", &uo_comctl_month_fordw::ue_takefocus);
    if (rt::Runtime::exists())
        rt::globals().declare_object(month_calendar_reference, "uo_comctl_month_fordw");
}

} // namespace host
