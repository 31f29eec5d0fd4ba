// Long work's progress: the clock read every few hundred steps, reports through the front end
// once the delay has passed, and the person's answer kept.

#include "runtime/object/long_work.h"

#include "runtime/object/front_end.h"
#include "runtime/object/runtime.h"

#include <atomic>
#include <ctime>
#include <utility>

namespace rt {

namespace {

struct LongWorkSettings final : RuntimeExtension {
    explicit LongWorkSettings(Runtime&) {}
    LongWorkTiming timing;
};

std::atomic<std::uint64_t> g_next_work{1};

// The steady clock in milliseconds.
std::int64_t steady_ms() {
    timespec now{};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

} // namespace

LongWorkTiming long_work_timing() {
    return Runtime::exists() ? Runtime::current().extension<LongWorkSettings>().timing : LongWorkTiming{};
}

void set_long_work_timing(const LongWorkTiming& timing) {
    Runtime::current().extension<LongWorkSettings>().timing = timing;
}

LongWork::LongWork(std::string title, std::string unit)
    : m_id(g_next_work++), m_title(std::move(title)), m_unit(std::move(unit)) {
    const LongWorkTiming timing = long_work_timing();
    m_last_ms = steady_ms();
    m_next_ms = m_last_ms + timing.delay_ms;
    m_interval_ms = timing.interval_ms;
    m_fixed_stride = timing.stride > 0;
    m_stride = m_fixed_stride ? timing.stride : 1;
}

LongWork::~LongWork() {
    end();
}

void LongWork::end() {
    if (!std::exchange(m_open, false) || !Runtime::exists())
        return;
    try {
        Runtime::current().front_end().progress_ended(ProgressReport{m_id, m_title, m_unit, m_done, m_total});
    } catch (...) {
        // The display ends with the work whatever the front end makes of it.
    }
}

bool LongWork::check() {
    const std::int64_t now = steady_ms();
    if (!m_fixed_stride) {
        // About a millisecond between readings: more steps when they are quick, fewer when slow.
        if (now - m_last_ms < 1 && m_stride < 1024)
            m_stride *= 2;
        else if (now - m_last_ms > 20 && m_stride > 1)
            m_stride /= 2;
    }
    m_last_ms = now;
    m_countdown = m_stride;
    if (now < m_next_ms || !Runtime::exists())
        return true;
    m_next_ms = now + m_interval_ms;
    m_shown = m_open = true;
    if (!Runtime::current().front_end().progress(ProgressReport{m_id, m_title, m_unit, m_done, m_total}))
        m_cancelled = true;
    return !m_cancelled;
}

std::string ProgressReport::text() const {
    std::string out = std::to_string(done);
    if (total >= 0)
        out += " / " + std::to_string(total);
    return out + " " + unit;
}

} // namespace rt
