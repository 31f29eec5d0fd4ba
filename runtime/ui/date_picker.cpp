// Date pickers: the date held (or none), its format, and a person's pick.

#include "runtime/ui/date_picker.h"

#include "runtime/core/clock.h"
#include "runtime/core/convert.h"
#include "runtime/object/message_box.h"
#include "runtime/ui/edit_mask.h"

namespace rt {

// Keeps the held date apart from half-typed text: after construction m_value changes through
// set_value alone, while m_unfinished holds typing that has not become a date. Typing goes through
// the mask in user_type, and a whole, existing date goes on to user_pick, which takes the focus,
// stores the date and raises valuechanged. Text still unfinished when the focus goes is reported
// by leaving_focus and dropped, so the held date stays.
DatePicker::DatePicker() : m_value(Clock::today()) {
}

bool DatePicker::set_value(std::optional<Date> date) {
    if (!date && !m_allow_no_date)
        return false;
    // Cleared even when the date is the one already held, so a script's date leaves nothing for
    // leaving_focus to report.
    m_unfinished.reset();
    if (date != m_value) {
        m_value = date;
        changed("value");
    }
    return true;
}

void DatePicker::set_allow_no_date(bool on) {
    if (on == m_allow_no_date)
        return;
    m_allow_no_date = on;
    changed("shownone");
}

bool DatePicker::set_format(DateFormat format) {
    // A scoped enum can carry a number outside its enumerators, hence the range check.
    if (format < DateFormat::ShortDate || format > DateFormat::LongDate)
        return false;
    if (format != m_format) {
        m_format = format;
        changed("format");
    }
    return true;
}

bool DatePicker::user_pick(std::optional<Date> date) {
    if (!accepts_input() || (!date && !m_allow_no_date))
        return false;
    ObjectRef self = ref();
    if (!has_focus()) {
        user_focus();
        // Taking the focus may end with the picker destroyed or disabled, so self is tested before
        // any member is used.
        if (!self.is_valid() || !accepts_input())
            return false;
    }
    if (date == m_value)
        return true;
    // Stored before the event, so a handler reads the new date.
    set_value(date);
    raise("valuechanged");
    return true;
}

std::optional<std::string> DatePicker::user_type(std::string_view text) {
    if (!accepts_input())
        return std::nullopt;
    std::string taken = type_through_date_mask(typing_mask, text);
    m_unfinished = taken;
    if (taken.size() == typing_mask.size()) {
        if (const std::optional<Date> date = parse_date(taken)) {
            // user_pick returns before set_value when the date equals the held one, so the text is
            // cleared here.
            m_unfinished.reset();
            ObjectRef self = ref();
            user_pick(*date);
            if (!self.is_valid())
                return std::nullopt;
        }
    }
    if (!has_focus()) {
        ObjectRef self = ref();
        user_focus();
        if (!self.is_valid() || !accepts_input())
            return std::nullopt;
    }
    return taken;
}

void DatePicker::leaving_focus() {
    // Tests for presence, not content: a field typed empty is reported too.
    if (!m_unfinished)
        return;
    const std::string typed = *m_unfinished;
    m_unfinished.reset();
    const std::string held = m_value ? m_value->to_iso() : std::string("空");
    message_box("提示", "'" + typed + "' 不是一个有效的日期，没有取用，日期仍为 " + held + "。", Icon::Exclamation);
}

const PropertyTable& DatePicker::class_properties() {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::class_properties());
        t.add(
            "value", ValueType::Date,
            [](const Object& o) {
                std::optional<Date> d = static_cast<const DatePicker&>(o).value();
                return d ? Value(*d) : Value::null(ValueType::Date);
            },
            [](Object& o, const Value& v) {
                auto& picker = static_cast<DatePicker&>(o);
                if (v.is_null())
                    return picker.set_value(std::nullopt);
                std::optional<Date> d = detail::property_argument<Date>(v);
                return d && picker.set_value(*d);
            });
        t.add("shownone", &DatePicker::allows_no_date, &DatePicker::set_allow_no_date);
        t.add("format", &DatePicker::format, &DatePicker::set_format);
        return t;
    }();
    return table;
}

} // namespace rt
