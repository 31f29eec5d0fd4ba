#pragma once
// Date pickers: hold a date, or no date when created with the no-date check box, shown in the
// short or long date format. A new picker holds today's date (the runtime's clock). A person's
// choice (user_pick) raises valuechanged.

#include "runtime/core/date_time.h"
#include "runtime/ui/control.h"

#include <optional>
#include <string>

namespace rt {

enum class DateFormat { ShortDate = 0, LongDate = 1 };

class DatePicker : public Control {
public:
    DatePicker();

    // The date held, or nothing.
    std::optional<Date> value() const { return m_value; }
    // Any date; no date only with the no-date check box.
    bool set_value(std::optional<Date> date);
    bool allows_no_date() const { return m_allow_no_date; }
    void set_allow_no_date(bool on);
    DateFormat format() const { return m_format; }
    bool set_format(DateFormat format);

    bool takes_focus() const override { return true; }

    // ---- events (no behaviour of their own) ----
    virtual void valuechanged() {}

    // ---- what a person does ----
    // The person picks a date, or clears the check box (nothing) where there is one.
    bool user_pick(std::optional<Date> date);
    // The person types `text` over the field: taken as the mask "yyyy-mm-dd" takes typing (digits
    // in the date's places, the dashes put in), and once it holds a whole date that date is the
    // person's pick; a day that does not exist is no pick, and when the focus leaves with such a
    // text (or one cut short) the person is told that the date stays as it was. The text as taken (what the field shows
    // while the person types), or nothing when the picker takes no input.
    std::optional<std::string> user_type(std::string_view text);
    // The form in which the field is typed into.
    static constexpr std::string_view typing_mask = "yyyy-mm-dd";

    static const PropertyTable& class_properties();
    const PropertyTable& properties() const override { return class_properties(); }

protected:
    void leaving_focus() override;

private:
    std::optional<Date> m_value;
    // What the person typed that is not yet a date (no pick), until the focus leaves.
    std::optional<std::string> m_unfinished;
    bool m_allow_no_date{false};
    DateFormat m_format{DateFormat::ShortDate};
};

} // namespace rt
