#pragma once
// Long work (a retrieve, an export, a print) shows the person how far it got and lets them stop
// it. The work makes a LongWork for as long as it runs and counts its progress with step(); once
// the work has run longer than a moment (the delay, about a second), each step that reads the
// clock is reported through the front end (FrontEnd::progress), which shows it and answers
// whether the person still wants the work; from the first "no" on, step() answers false and the
// work stops as it sees fit. Ending the LongWork (end() or its destructor) ends the display.
//
// step() is cheap: it reads the steady clock only every so many calls, as many as take about a
// millisecond (up to 1024), so a loop over rows may call it for each row and one over pages
// for each page. Without a runtime a LongWork shows nothing and is never cancelled.

#include <cstdint>
#include <string>

namespace rt {

// How soon long work shows its progress, and how often it reports afterwards. Tests set the
// times to zero and a fixed stride, so that the reports come at steps they know.
struct LongWorkTiming {
    long delay_ms{1000};   // from the start of the work to its first report
    long interval_ms{100}; // between two reports
    unsigned stride{0};    // steps between two readings of the clock; 0: as fits the steps' pace
};

// The current runtime's timing (the default one without a runtime).
LongWorkTiming long_work_timing();
void set_long_work_timing(const LongWorkTiming& timing);

class LongWork {
public:
    // `title` says what is being done ("正在读取数据"), `unit` what is counted ("行", "页").
    LongWork(std::string title, std::string unit);
    ~LongWork();
    LongWork(const LongWork&) = delete;
    LongWork& operator=(const LongWork&) = delete;

    // `done` of `total` (total < 0: not known) are done: false once the person cancelled.
    bool step(long done, long total = -1) {
        if (m_cancelled)
            return false;
        m_done = done;
        m_total = total;
        if (--m_countdown != 0)
            return true;
        return check();
    }
    bool cancelled() const { return m_cancelled; }
    // Ends the display now (before the work tells the person how it went); else the destructor does.
    void end();
    // Whether the progress was shown (and so the person may have seen the work run).
    bool shown() const { return m_shown; }

private:
    bool check();

    std::uint64_t m_id;
    std::string m_title;
    std::string m_unit;
    std::int64_t m_next_ms; // on the steady clock: the next report no earlier than this
    std::int64_t m_last_ms; // the last reading
    long m_interval_ms;
    bool m_fixed_stride;
    unsigned m_stride;
    unsigned m_countdown{1}; // steps to the next reading: the first step reads the clock
    bool m_shown{false};
    bool m_open{false}; // shown and not ended
    bool m_cancelled{false};
    long m_done{0};
    long m_total{-1};
};

} // namespace rt
