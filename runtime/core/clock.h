#pragma once
// The process clock: the client computer's local date and time, which tests can fix.

#include "runtime/core/date_time.h"

namespace rt {

class Clock {
public:
    // The client's local date and time to the second, or the fixed moment.
    static DateTime now();
    static Date today() { return now().date(); }
    // From now on now() answers `moment` until clear_fixed(); the fixed clock does not advance.
    static void set_fixed(const DateTime& moment);
    static void clear_fixed();
    static bool is_fixed();
};

// Fixes the clock for a scope (a test) and restores what was there before.
class FixedClock {
public:
    explicit FixedClock(const DateTime& moment);
    ~FixedClock();
    FixedClock(const FixedClock&) = delete;
    FixedClock& operator=(const FixedClock&) = delete;

private:
    bool m_was_fixed{false};
    DateTime m_previous;
};

} // namespace rt
