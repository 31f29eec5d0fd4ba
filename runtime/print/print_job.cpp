// Print jobs: their pages as display lists, and the spooler that numbers open jobs and hands
// closed ones to the print sink.

#include "runtime/print/print_job.h"

namespace rt {

PrintJob::PrintJob(std::string name, PageSetup page) : m_name(std::move(name)), m_page(page) {
    // The page must exist before the painter that refers to it, and from here on m_pages is never
    // empty.
    m_pages.emplace_back();
    m_painter = std::make_unique<RecordingPainter>(m_pages.back());
}

Painter& PrintJob::page() {
    return *m_painter;
}

void PrintJob::print_object(double x, double y, std::optional<Size> size,
                            const std::function<void(Painter&)>& draw) {
    Painter& p = page();
    // Saving and restoring keeps this object's offset and clip from affecting the next one. The
    // clip follows the translation, so its rectangle starts at the object's own corner.
    p.save();
    p.translate(x, y);
    if (size)
        p.clip({0, 0, size->width, size->height});
    draw(p);
    p.restore();
}

// Replaces the painter, so a reference obtained earlier from page() must not be used afterwards.
void PrintJob::new_page() {
    m_pages.emplace_back();
    m_painter = std::make_unique<RecordingPainter>(m_pages.back());
}

void PrintJob::add_page(const DisplayList& content) {
    if (!m_pages.back().is_empty())
        m_pages.emplace_back();
    m_pages.back().append(content);
    // Also rebinds the painter, which until now still refers to the page that was current on
    // entry.
    new_page();
}

PrintedJob PrintJob::finish() const {
    // Copies the pages, so the job itself stays unchanged and can go on drawing.
    PrintedJob job{m_name, m_page, {m_pages.begin(), m_pages.end()}};
    if (job.pages.back().is_empty())
        job.pages.pop_back();
    return job;
}

long PrintSpooler::open(std::string_view name, bool show_dialog) {
    if (!m_sink.open_job(name, show_dialog))
        return -1;
    // Taken only after the sink has accepted, so a refused job uses up no number.
    long number = m_next++;
    m_jobs[number] = std::make_unique<PrintJob>(std::string(name), m_sink.page_setup());
    return number;
}

PrintJob* PrintSpooler::job(long number) {
    auto it = m_jobs.find(number);
    return it == m_jobs.end() ? nullptr : it->second.get();
}

int PrintSpooler::close(long number) {
    auto it = m_jobs.find(number);
    if (it == m_jobs.end())
        return -1;
    PrintedJob printed = it->second->finish();
    // The number is already invalid by the time the sink receives the pages.
    m_jobs.erase(it);
    m_sink.print(std::move(printed));
    return 1;
}

int PrintSpooler::cancel(long number) {
    return m_jobs.erase(number) == 1 ? 1 : -1;
}

} // namespace rt
