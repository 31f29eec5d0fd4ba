#pragma once
// Printing on the desktop: the print sink that receives the runtime's closed print jobs and sends
// them to the printer the person chose when the job opened (the windows that want a preview show
// their own before they print); the print preview of a job, from which the person prints it or
// saves it as PDF (our own PDF writer); and the painting of a recorded page on any Qt paint
// device.

#include "runtime/print/print_sink.h"

#include <QImage>
#include <QRectF>

#include <cstddef>
#include <functional>
#include <memory>
#include <string_view>

class QPainter;
class QPrinter;
class QWidget;

namespace desktop {

// Paints a recorded page into `target` (device pixels): the page's layout units scaled to fill it.
// `pen_scale` as for QPainterPainter.
void paint_page(QPainter& device, const rt::DisplayList& page, const rt::PageSetup& setup, const QRectF& target,
                double pen_scale = 1.0);

// One page of a job as an image at `dpi` dots per inch, on white paper.
QImage render_page(const rt::PrintedJob& job, std::size_t page, double dpi = 96);

// Prints every page of the job on the printer, one sheet each.
void print_job(QPrinter& printer, const rt::PrintedJob& job);

// The print preview of a job, modal: the person prints it, saves it as PDF or closes the preview.
void show_print_preview(const rt::PrintedJob& job, QWidget* parent = nullptr);

class DesktopPrintSink final : public rt::PrintSink {
public:
    DesktopPrintSink();
    ~DesktopPrintSink() override;

    // Asks for the print dialog when the job wants it (the printer chosen there prints the job);
    // false when the person cancels it.
    bool open_job(std::string_view name, bool show_dialog) override;
    // Prints the job on the printer (or hands it to the handler a test set).
    void print(rt::PrintedJob job) override;

    // The printer jobs go to: the system's default until the person chooses another (made on
    // first use, so the sink can exist before the application object).
    QPrinter& printer();

    // Replaces the printer, for tests and batch runs.
    void set_handler(std::function<void(const rt::PrintedJob&)> handler) { m_handler = std::move(handler); }

private:
    std::unique_ptr<QPrinter> m_printer;
    std::function<void(const rt::PrintedJob&)> m_handler;
};

} // namespace desktop
