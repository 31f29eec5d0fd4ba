#pragma once
// A control that shows a month and lets the person pick one of its days (a drop-down calendar):
// a front end draws it as a calendar and hands the person's pick to user_pick, as the test
// driver does.

#include "runtime/core/date_time.h"

namespace rt {

class DayChooser {
public:
    virtual ~DayChooser() = default;
    // The day the calendar shows as chosen.
    virtual Date shown_date() const = 0;
    // The person picks `day`. False when the calendar takes no input now.
    virtual bool user_pick(const Date& day) = 0;

protected:
    DayChooser() = default;
    DayChooser(const DayChooser&) = default;
    DayChooser& operator=(const DayChooser&) = default;
};

} // namespace rt
