#pragma once
// Print jobs as scripts use them: open a job (with or without a name and a print dialog), draw
// objects onto its current page at a position, end pages, add finished pages (a DataWindow's
// pages), then close it, which hands every page to the print sink, or cancel it.
//
// Pages: a job starts with an empty current page. Drawing goes onto the current page; new_page
// ends it and starts the next one, so a page ended that way is printed even when blank. The page
// still current at closing is printed only when something was drawn on it, so a job that printed
// nothing delivers no page.

#include "runtime/paint/display_list.h"
#include "runtime/print/print_sink.h"

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class PrintJob {
public:
    PrintJob(std::string name, PageSetup page);
    PrintJob(const PrintJob&) = delete;
    PrintJob& operator=(const PrintJob&) = delete;

    const std::string& name() const { return m_name; }
    const PageSetup& page_setup() const { return m_page; }
    // Turns the job's paper (a report wider than a portrait page prints on landscape); every
    // page of the job is printed on it.
    void set_page_setup(const PageSetup& page) { m_page = page; }

    // The painter of the current page, in layout units of the page.
    Painter& page();
    // Draws an object with its top-left corner at (x, y) of the current page, clipped to `size`
    // when one is given.
    void print_object(double x, double y, std::optional<Size> size,
                      const std::function<void(Painter&)>& draw);
    // Ends the current page and starts a new one.
    void new_page();
    // Prints a finished page: on the current page when nothing is drawn there yet, else on a new
    // one; the page after it is new.
    void add_page(const DisplayList& content);

    // Pages so far, the current one included.
    const std::deque<DisplayList>& pages() const { return m_pages; }
    // What closing delivers.
    PrintedJob finish() const;

private:
    std::string m_name;
    PageSetup m_page;
    std::deque<DisplayList> m_pages; // deque: the current page's painter keeps a reference
    std::unique_ptr<RecordingPainter> m_painter;
};

// The open jobs of a process, by the numbers scripts hold.
class PrintSpooler {
public:
    explicit PrintSpooler(PrintSink& sink) : m_sink(sink) {}

    // Opens a job: its number (from 1), or -1 when the sink refuses it.
    long open(std::string_view name = {}, bool show_dialog = false);
    // The open job of that number, or nullptr.
    PrintJob* job(long number);
    // Sends the job to the sink: 1, or -1 when no job of that number is open.
    int close(long number);
    // Drops the job unprinted: 1, or -1 when no job of that number is open.
    int cancel(long number);

private:
    PrintSink& m_sink;
    long m_next = 1;
    std::map<long, std::unique_ptr<PrintJob>> m_jobs;
};

} // namespace rt
