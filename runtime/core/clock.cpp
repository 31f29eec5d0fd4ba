// The process clock: the client's local time from the system, or a moment fixed by a test.

#include "runtime/core/clock.h"

#include <ctime>
#include <mutex>
#include <optional>

namespace rt {

namespace {

std::mutex g_mutex;
std::optional<DateTime> g_fixed;

DateTime system_now()
{
    // NOTE: <chrono> cannot be included here: its "\u00b5s" suffix has no GBK form.
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return DateTime(Date(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday),
                    Time(local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec));
}

} // namespace

DateTime Clock::now()
{
    {
        std::lock_guard lock(g_mutex);
        if (g_fixed)
            return *g_fixed;
    }
    return system_now();
}

void Clock::set_fixed(const DateTime& moment)
{
    std::lock_guard lock(g_mutex);
    g_fixed = moment;
}

void Clock::clear_fixed()
{
    std::lock_guard lock(g_mutex);
    g_fixed.reset();
}

bool Clock::is_fixed()
{
    std::lock_guard lock(g_mutex);
    return g_fixed.has_value();
}

FixedClock::FixedClock(const DateTime& moment)
{
    std::lock_guard lock(g_mutex);
    m_was_fixed = g_fixed.has_value();
    if (m_was_fixed)
        m_previous = *g_fixed;
    g_fixed = moment;
}

FixedClock::~FixedClock()
{
    std::lock_guard lock(g_mutex);
    if (m_was_fixed)
        g_fixed = m_previous;
    else
        g_fixed.reset();
}

} // namespace rt
