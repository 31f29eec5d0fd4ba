#pragma once
// Where print jobs go. Each front end supplies a PrintSink (FrontEnd::print_sink): the desktop one
// sends a closed job to a printer or a preview, the headless one records it. RecordingPrintSink
// records jobs without a front end. A job reaches the sink only when it is closed, with every page
// it printed.

#include "runtime/paint/display_list.h"
#include "runtime/paint/page_setup.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

struct PrintedJob {
    std::string name; // GBK; "" for a job opened without a name
    PageSetup page;
    std::vector<DisplayList> pages; // in layout units of the page, origin at its top-left corner
};

class PrintSink {
public:
    virtual ~PrintSink() = default;

    // A job is being opened; `show_dialog` asks for the print dialog first. False when there is no
    // printer or the person cancelled the dialog: the job is then not opened.
    virtual bool open_job(std::string_view name, bool show_dialog) = 0;
    // The page jobs are laid out on.
    virtual PageSetup page_setup() const { return a4_portrait(); }
    // A closed job.
    virtual void print(PrintedJob job) = 0;
};

// The headless sink: keeps every closed job, and can play a machine without a printer.
class RecordingPrintSink final : public PrintSink {
public:
    bool open_job(std::string_view name, bool show_dialog) override;
    void print(PrintedJob job) override { m_jobs.push_back(std::move(job)); }

    // False: every job is refused at opening.
    void set_printer_available(bool available) { m_available = available; }
    int open_requests() const { return m_open_requests; }
    bool was_dialog_asked() const { return m_dialog_asked; }
    const std::vector<PrintedJob>& jobs() const { return m_jobs; }

private:
    bool m_available = true;
    int m_open_requests = 0;
    bool m_dialog_asked = false;
    std::vector<PrintedJob> m_jobs;
};

// A recorded job as a PDF file, one PDF page per printed page; false when the file cannot be
// written.
bool write_job_pdf(const PrintedJob& job, const std::filesystem::path& path);

} // namespace rt
