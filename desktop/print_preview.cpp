// Recorded print jobs on screen, printer and PDF: each page's display list replayed through
// QPainterPainter, scaled from the page's layout units to the device.

#include "desktop/print_preview.h"

#include "desktop/file_dialog.h"
#include "desktop/qpainter_painter.h"
#include "desktop/text.h"
#include "runtime/paint/units.h"

#include <QAction>
#include <QFile>
#include <QFileDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QToolBar>

namespace desktop {

// A recorded page reaches an image, a printer or the preview by one path: paint_page replays its
// display list through a QPainterPainter scaled to the target. render_page and print_job differ in
// the device they set up and in how they size the target from the page's inches. The preview draws
// by calling print_job whenever Qt asks for its pages, while saving as PDF hands the job to
// rt::write_job_pdf. DesktopPrintSink keeps one QPrinter, so what the person sets in open_job's
// dialog still holds when print runs.
void paint_page(QPainter& device, const rt::DisplayList& page, const rt::PageSetup& setup, const QRectF& target,
                double pen_scale) {
    // The scale below divides by both sizes, so a page without extent draws nothing.
    if (setup.width <= 0 || setup.height <= 0)
        return;
    QPainterPainter painter(device, pen_scale);
    painter.translate(target.x(), target.y());
    // A page 4000 units wide on a target 1000 pixels wide scales by 0.25, so x = 2000 lands 500
    // pixels right of the target's left edge.
    painter.scale(target.width() / setup.width, target.height() / setup.height);
    // The clip is given in layout units, so it has to follow the scale.
    painter.clip(rt::Rect{0, 0, setup.width, setup.height});
    replay(painter, page);
}

namespace {

// The page's size in inches, from its layout units and the metrics they were laid out with.
QSizeF page_inches(const rt::PageSetup& setup) {
    return QSizeF(rt::units_to_points(setup.width, rt::Axis::Horizontal, setup.metrics) / 72.0,
                  rt::units_to_points(setup.height, rt::Axis::Vertical, setup.metrics) / 72.0);
}

} // namespace

QImage render_page(const rt::PrintedJob& job, std::size_t page, double dpi) {
    const QSizeF inches = page_inches(job.page);
    // 8.5 inches at 96 dpi make 816 pixels; the minimum of 1 keeps a page without extent from
    // giving a null image.
    QImage image(qMax(1, qRound(inches.width() * dpi)), qMax(1, qRound(inches.height() * dpi)),
                 QImage::Format_ARGB32_Premultiplied);
    // Qt wants dots per metre, and an inch is 0.0254 m: 96 dpi becomes 3780.
    const int dots_per_meter = qRound(dpi / 0.0254);
    image.setDotsPerMeterX(dots_per_meter);
    image.setDotsPerMeterY(dots_per_meter);
    image.fill(Qt::white);
    // An index past the last page gives back a blank white sheet.
    if (page < job.pages.size()) {
        QPainter device(&image);
        device.setRenderHint(QPainter::Antialiasing);
        paint_page(device, job.pages[page], job.page, QRectF(QPointF(0, 0), QSizeF(image.size())), dpi / 96.0);
    }
    return image;
}

void print_job(QPrinter& printer, const rt::PrintedJob& job) {
    const QSizeF inches = page_inches(job.page);
    // The page layout is set before the painter begins, because begin opens the first page with
    // it.
    printer.setPageSize(QPageSize(inches, QPageSize::Inch));
    printer.setPageMargins(QMarginsF(0, 0, 0, 0));
    // Puts the origin at the paper's corner, which the target at (0, 0) counts on.
    printer.setFullPage(true);
    if (!job.name.empty())
        printer.setDocName(qt_text(job.name));
    QPainter device;
    if (!device.begin(&printer))
        return;
    const double dpi = printer.resolution();
    const QRectF target(0, 0, inches.width() * dpi, inches.height() * dpi);
    for (std::size_t i = 0; i < job.pages.size(); ++i) {
        // begin has opened the first page already: three pages need two calls.
        if (i > 0)
            printer.newPage();
        paint_page(device, job.pages[i], job.page, target, dpi / 96.0);
    }
    device.end();
}

void show_print_preview(const rt::PrintedJob& job, QWidget* parent) {
    QPrinter printer(QPrinter::HighResolution);
    QPrintPreviewDialog preview(&printer, parent);
    preview.setWindowTitle(job.name.empty() ? QStringLiteral("打印预览") : qt_text(job.name));
    // Capturing the job by reference holds because exec below blocks until the preview closes.
    QObject::connect(&preview, &QPrintPreviewDialog::paintRequested, &preview,
                     [&job](QPrinter* target) { print_job(*target, job); });
    if (QToolBar* bar = preview.findChild<QToolBar*>()) {
        QAction* pdf = bar->addAction(QStringLiteral("保存为 PDF"));
        QObject::connect(pdf, &QAction::triggered, &preview, [&job, &preview] {
            QFileDialog dialog(&preview, QStringLiteral("保存为 PDF"));
            list_files_by_name(dialog);
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setNameFilter(QStringLiteral("PDF (*.pdf)"));
            dialog.setDefaultSuffix(QStringLiteral("pdf"));
            if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
                rt::write_job_pdf(job, QFile::encodeName(dialog.selectedFiles().front()).toStdString());
        });
    }
    preview.exec();
}

DesktopPrintSink::DesktopPrintSink() = default;

DesktopPrintSink::~DesktopPrintSink() = default;

QPrinter& DesktopPrintSink::printer() {
    if (!m_printer)
        m_printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    return *m_printer;
}

bool DesktopPrintSink::open_job(std::string_view name, bool show_dialog) {
    if (!show_dialog || m_handler)
        return true;
    if (!name.empty())
        printer().setDocName(qt_text(name));
    // The dialog writes its choices into the sink's own printer, where print finds them later.
    QPrintDialog dialog(&printer(), nullptr);
    return dialog.exec() == QDialog::Accepted;
}

void DesktopPrintSink::print(rt::PrintedJob job) {
    if (m_handler) {
        m_handler(job);
        return;
    }
    print_job(printer(), job);
}

} // namespace desktop
