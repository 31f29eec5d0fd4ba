// Drawing through QPainterPainter: a graph laid out and drawn by the runtime into an image, and a
// recorded print page rendered, printed to a PDF file and mapped onto the device.

#include "desktop/desktop_test_fixture.h"
#include "desktop/graph_view.h"
#include "desktop/print_preview.h"
#include "desktop/qpainter_painter.h"
#include "runtime/graph/graph_model.h"
#include "runtime/paint/display_list.h"
#include "runtime/print/print_job.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <QApplication>

#include <cstdlib>
#include <set>

namespace {

using desktop::test::gbk;

// Pixels that differ from the image's top-left corner, and the distinct colours among them.
struct Ink {
    int pixels{0};
    std::size_t colors{0};
};

// Takes the top-left pixel as the paper, so the image must not be empty and nothing may be drawn
// in that corner. The paper's own colour is not among the counted ones, while the blended shades
// of smoothed edges each count as a colour of their own.
Ink ink_of(const QImage& image) {
    Ink ink;
    std::set<QRgb> colors;
    const QRgb paper = image.pixel(0, 0);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QRgb p = image.pixel(x, y);
            if (p != paper) {
                ++ink.pixels;
                colors.insert(p);
            }
        }
    }
    ink.colors = colors.size();
    return ink;
}

TEST(QPainterPainter, AGraphIsDrawnByTheRuntimeIntoAnImage) {
    desktop::test::application();
    const struct {
        const char* name;
        int type;
    } kinds[] = {{"column 3-D", 7}, {"bar", 1}, {"line", 11}, {"pie", 12}, {"stacked column", 9}};
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.name);
        rt::GraphModel model;
        ASSERT_TRUE(model.set_graph_type(kind.type));
        model.set_title(gbk("投诉分类统计"));
        model.set_legend(4);
        const int complaints = model.add_series(gbk("投诉"));
        const int praise = model.add_series(gbk("表扬"));
        for (const char* month : {"一月", "二月", "三月"})
            model.add_category(gbk(month));
        model.add_data(complaints, 12, gbk("一月"));
        model.add_data(complaints, 7, gbk("二月"));
        model.add_data(complaints, 15, gbk("三月"));
        model.add_data(praise, 4, gbk("一月"));
        model.add_data(praise, 9, gbk("二月"));
        // The third category has no value for the second series, so each kind of graph must also
        // cope with a gap: six slots, five numbers.
        model.add_data(praise, std::nullopt, gbk("三月"));
        const QImage image = desktop::render_graph(model, QSize(480, 320));
        const Ink ink = ink_of(image);
        // 480 * 320 / 20 is 7680, so at least a twentieth of the image must differ from the paper.
        EXPECT_GT(ink.pixels, 480 * 320 / 20);
        EXPECT_GE(ink.colors, 3u); // the two series' colours and the text
        // With the variable set to a folder, the first kind (type 7) is also saved there as a
        // picture to look at; without it nothing is written.
        if (const char* folder = std::getenv("VQ_DESKTOP_SHOTS"); folder != nullptr && kind.type == 7)
            image.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("graph.png")));
    }
}

TEST(QPainterPainter, MapsTheRuntimesCoordinatesThroughItsTransform) {
    desktop::test::application();
    QImage image(100, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The block ends both painters before the pixels are read below.
        QPainter device(&image);
        desktop::QPainterPainter painter(device);
        // The offset comes first and is not scaled itself: device x is 10 + 0.5 * x and device y
        // is 20 + 0.25 * y, so the point (80, 160) lands on (50, 60).
        painter.translate(10, 20);
        painter.scale(0.5, 0.25);
        // A transparent pen leaves out the outline, so the edges checked below are those of the
        // fill alone.
        painter.set_pen(rt::Pen{rt::color::Transparent, 1});
        painter.set_brush(rt::Brush{rt::rgb(255, 0, 0)});
        painter.draw_rect(rt::Rect{0, 0, 80, 160}); // device 10..50 x 20..60
        // The height of 400 reaches device y 120, beyond the image, so this clip cuts only in x.
        painter.clip(rt::Rect{0, 0, 40, 400});      // device x 10..30
        painter.set_brush(rt::Brush{rt::rgb(0, 0, 255)});
        painter.draw_rect(rt::Rect{0, 200, 160, 40}); // device 10..90 x 70..80, clipped to x < 30
    }
    // The first pair lies inside the red rectangle and to the right of its edge at 50. The second
    // pair lies within the blue rectangle's height, once inside the clip and once at x 40, which
    // the rectangle covers but the clip cuts off.
    EXPECT_EQ(image.pixelColor(30, 40), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(55, 40), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(20, 75), QColor(0, 0, 255));
    EXPECT_EQ(image.pixelColor(40, 75), QColor(Qt::white));
}

// Records two pages without any device: a heading over an outlined box, then a single line.
// new_page has to come between them, since page() is drawn on directly after it, and finish hands
// over the recorded job that the tests render and print.
rt::PrintedJob sample_job() {
    rt::PrintJob job(gbk("维修工具领用单"), rt::a4_portrait());
    job.print_object(100, 100, std::nullopt, [](rt::Painter& p) {
        p.set_font(rt::Font{gbk("宋体"), -14, 700});
        p.set_text_color(rt::color::Black);
        p.draw_text(rt::Rect{0, 0, 2000, 120}, gbk("维修工具领用单"), rt::HAlign::Left, rt::VAlign::Top);
        p.set_pen(rt::Pen{rt::color::Black, 1});
        p.set_brush(rt::Brush{rt::color::Transparent});
        p.draw_rect(rt::Rect{0, 160, 3000, 400});
    });
    job.new_page();
    job.page().draw_line(rt::Point{100, 100}, rt::Point{3000, 100});
    return job.finish();
}

TEST(PrintPreview, RendersAndPrintsARecordedJob) {
    desktop::test::application();
    const rt::PrintedJob job = sample_job();
    ASSERT_EQ(job.pages.size(), 2u);
    const QImage first = desktop::render_page(job, 0, 72);
    // A4 at 72 dots per inch.
    EXPECT_NEAR(first.width(), 595, 2);
    EXPECT_NEAR(first.height(), 842, 2);
    EXPECT_GT(ink_of(first).pixels, 500);
    EXPECT_GT(ink_of(desktop::render_page(job, 1, 72)).pixels, 100);

    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("job.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    // print_job ends its painter before it returns, which completes the file, so it can be opened
    // straight away.
    desktop::print_job(printer, job);
    QFile pdf(path);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

TEST(PrintPreview, ThePreviewPaintsTheJobsPages) {
    desktop::test::application();
    const rt::PrintedJob job = sample_job();
    QString title;
    // The preview blocks in its own event loop, so the check has to be queued before it opens. The
    // timer then fires inside that loop, reads the title and closes the dialog, which lets
    // show_print_preview return.
    QTimer::singleShot(0, [&] {
        QWidget* preview = QApplication::activeModalWidget();
        ASSERT_NE(preview, nullptr);
        title = preview->windowTitle();
        preview->close();
    });
    desktop::show_print_preview(job);
    EXPECT_EQ(title, QString::fromUtf8("维修工具领用单"));
}

TEST(PrintPreview, TheSinkHandsClosedJobsOnWithoutAskingWhenNoDialogIsWanted) {
    desktop::test::application();
    desktop::DesktopPrintSink sink;
    std::vector<std::string> printed;
    // With a handler set, the sink neither asks nor prints; the names collected here show which
    // jobs reached it.
    sink.set_handler([&](const rt::PrintedJob& job) { printed.push_back(job.name); });
    rt::PrintSpooler spooler(sink);
    const long number = spooler.open();
    ASSERT_GT(number, 0);
    spooler.job(number)->page().draw_line(rt::Point{0, 0}, rt::Point{100, 100});
    EXPECT_EQ(spooler.close(number), 1);
    // The job was opened without a name, and exactly one job with an empty name arrives.
    EXPECT_EQ(printed, (std::vector<std::string>{""}));
}

TEST(PrintPreview, TheSinkPrintsAClosedJobOnItsPrinterWithoutAPreview) {
    desktop::test::application();
    desktop::DesktopPrintSink sink;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("job.pdf"));
    // printer() returns the same object that print() uses later, so the output set here sends the
    // job to the file.
    sink.printer().setOutputFormat(QPrinter::PdfFormat);
    sink.printer().setOutputFileName(file);
    bool preview_shown = false;
    // If print() opened a modal dialog, this would fire in the dialog's event loop, note it and
    // close it, so the test fails instead of hanging.
    QTimer::singleShot(0, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            preview_shown = true;
            modal->close();
        }
    });
    sink.print(sample_job());
    // Without a dialog no event loop has run yet. This lets the queued timer fire while the locals
    // it refers to still exist.
    QCoreApplication::processEvents();
    EXPECT_FALSE(preview_shown);
    QFile pdf(file);
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    EXPECT_TRUE(pdf.read(5).startsWith("%PDF"));
}

} // namespace
