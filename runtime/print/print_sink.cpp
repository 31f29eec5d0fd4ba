// The recording print sink of headless runs, and PDF output of a recorded job.

#include "runtime/print/print_sink.h"

#include "runtime/paint/pdf_writer.h"

namespace rt {

bool RecordingPrintSink::open_job(std::string_view, bool show_dialog) {
    ++m_open_requests;
    m_dialog_asked = m_dialog_asked || show_dialog;
    return m_available;
}

bool write_job_pdf(const PrintedJob& job, const std::filesystem::path& path) {
    return write_pdf_file(path, job.pages, job.page);
}

} // namespace rt
