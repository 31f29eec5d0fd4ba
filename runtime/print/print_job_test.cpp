/*
 * Checks print jobs from opening to output, without a printer. The spooler tests close jobs into a
 * RecordingPrintSink and look at the pages it kept in memory; tests on a PrintJob alone take the
 * pages from finish() and need no sink. A printed chart is compared with the same chart drawn on a
 * plain painter, so the expected drawing is computed rather than written down. The PDF test needs
 * pdftotext on the PATH.
 */
#include "runtime/print/print_job.h"

#include "runtime/graph/graph_layout.h"
#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace rt {
namespace {

DisplayList one_rect(double x) {
    DisplayList list;
    RecordingPainter p(list);
    p.draw_rect({x, 0, 10, 10});
    return list;
}

TEST(PrintSpooler, OpensWithoutNameOrDialogAndDeliversOnClose) {
    RecordingPrintSink sink;
    PrintSpooler spooler(sink);
    long job = spooler.open();
    EXPECT_EQ(job, 1);
    EXPECT_EQ(sink.open_requests(), 1);
    EXPECT_FALSE(sink.was_dialog_asked());
    ASSERT_TRUE(spooler.job(job));
    spooler.job(job)->page().draw_rect({1, 2, 3, 4});
    EXPECT_TRUE(sink.jobs().empty()) << "nothing reaches the printer before closing";
    EXPECT_EQ(spooler.close(job), 1);
    ASSERT_EQ(sink.jobs().size(), 1u);
    EXPECT_EQ(sink.jobs()[0].name, "");
    EXPECT_EQ(sink.jobs()[0].page, a4_portrait());
    ASSERT_EQ(sink.jobs()[0].pages.size(), 1u);
    EXPECT_EQ(sink.jobs()[0].pages[0].dump(), "rect 1,2 3x4 pen=0/1/solid brush=16777215\n");

    EXPECT_FALSE(spooler.job(job)) << "a closed job is gone";
    EXPECT_EQ(spooler.close(job), -1);
    EXPECT_EQ(spooler.cancel(job), -1);

    // Numbers go on counting after a close, so a script still holding 1 cannot reach this second
    // job.
    long named = spooler.open("维修报表", true);
    EXPECT_EQ(named, 2);
    // The sink remembers a dialog request for good, so the check for false above has to come
    // before this opening.
    EXPECT_TRUE(sink.was_dialog_asked());
    // Something is drawn first, so that the unchanged job count below is due to cancel() and not
    // to an empty job.
    spooler.job(named)->page().draw_rect({0, 0, 1, 1});
    EXPECT_EQ(spooler.cancel(named), 1);
    EXPECT_EQ(sink.jobs().size(), 1u) << "a cancelled job prints nothing";

    sink.set_printer_available(false);
    EXPECT_EQ(spooler.open(), -1);
    EXPECT_FALSE(spooler.job(-1));
}

TEST(PrintJob, PagesEndedByNewPageArePrintedAndAnUntouchedLastPageIsNot) {
    struct Case {
        const char* name;
        std::function<void(PrintJob&)> script;
        // One entry per printed page, holding its item count: {} is no page at all, {0} is one
        // blank page.
        std::vector<std::size_t> items_per_page;
    };
    const Case cases[] = {
        {"nothing printed", [](PrintJob&) {}, {}},
        {"one drawing",
         [](PrintJob& j) {
             j.page().draw_line({0, 0}, {1, 1});
         },
         {1}},
        {"a page ended blank", [](PrintJob& j) { j.new_page(); }, {0}},
        {"drawing, new page, drawing",
         [](PrintJob& j) {
             j.page().draw_line({0, 0}, {1, 1});
             j.new_page();
             j.page().draw_line({0, 0}, {1, 1});
             j.page().draw_line({0, 0}, {1, 1});
         },
         {1, 2}},
        {"finished pages go on the empty current page, then on new ones",
         [](PrintJob& j) {
             // The first page fills the empty current page and leaves a new one after it, which
             // the second fills; the empty page left at the end is dropped, so two pages remain.
             j.add_page(one_rect(0));
             j.add_page(one_rect(1));
         },
         {1, 1}},
        {"a finished page after a drawing starts a new page",
         [](PrintJob& j) {
             // The drawing occupies page one, so the finished page becomes page two and the last
             // line lands on page three.
             j.page().draw_line({0, 0}, {1, 1});
             j.add_page(one_rect(0));
             j.page().draw_line({0, 0}, {1, 1});
         },
         {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrintJob job("", a4_portrait());
        c.script(job);
        PrintedJob printed = job.finish();
        std::vector<std::size_t> sizes;
        for (const DisplayList& page : printed.pages)
            sizes.push_back(page.size());
        EXPECT_EQ(sizes, c.items_per_page);
    }
}

// The wizard's chart as it prints it: at (100, 100) of the page, in its own size.
void wizard_chart(GraphModel& g) {
    g.set_graph_type(static_cast<int>(GraphType::Col));
    g.set_title("月报");
    g.set_legend(4);
    g.set_border_style(5);
    g.category_axis().set_label("品牌");
    g.values_axis().set_label("值");
    g.add_series("金额");
    g.add_series("数量");
    g.add_data(1, 100, "A");
    g.add_data(2, 5, "A");
    g.add_data(1, 50, "B");
    g.add_data(2, std::nullopt, "B");
}

TEST(PrintJob, AGraphPrintsAtItsPositionExactlyAsItDraws) {
    GraphModel g;
    wizard_chart(g);
    const Size size{2903, 1344};

    RecordingPrintSink sink;
    PrintSpooler spooler(sink);
    long number = spooler.open();
    spooler.job(number)->print_object(100, 100, size, [&](Painter& p) { draw_graph(p, g, size); });
    spooler.close(number);

    ASSERT_EQ(sink.jobs().size(), 1u);
    ASSERT_EQ(sink.jobs()[0].pages.size(), 1u);
    const DisplayList& page = sink.jobs()[0].pages[0];
    ASSERT_FALSE(page.is_empty());
    EXPECT_EQ(page.items()[0].kind, ItemKind::Rect);
    EXPECT_EQ(page.items()[0].rect, (Rect{100, 100, size.width, size.height})) << "the background";
    for (const DisplayItem& item : page.items())
        EXPECT_EQ(item.clip, (Rect{100, 100, size.width, size.height}));

    // The expected page is the same graph drawn at the origin and then moved by (100, 100), so a
    // change inside draw_graph affects both sides alike.
    DisplayList on_screen;
    RecordingPainter screen(on_screen);
    draw_graph(screen, g, size);
    DisplayList moved;
    moved.append(on_screen, 100, 100);
    EXPECT_EQ(test::utf8(page.dump()), test::utf8(moved.dump()));
    std::vector<std::string> texts = page.texts();
    EXPECT_NE(std::find(texts.begin(), texts.end(), "月报"), texts.end());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "金额"), texts.end());
}

TEST(PrintJob, ARecordedJobBecomesAPdfWithItsPages) {
    GraphModel g;
    wizard_chart(g);
    PrintJob job("", a4_portrait());
    job.print_object(100, 100, Size{2903, 1344}, [&](Painter& p) { draw_graph(p, g, {2903, 1344}); });
    job.new_page();
    job.page().set_font({"宋体", -9});
    job.page().draw_text({100, 100, 1000, 60}, "第二页", HAlign::Left, VAlign::Top);
    PrintedJob printed = job.finish();
    ASSERT_EQ(printed.pages.size(), 2u);

    auto path = std::filesystem::temp_directory_path() / "rt_print_job_test.pdf";
    ASSERT_TRUE(write_job_pdf(printed, path));
    // Read back by a reader that is not ours: both pages, the chart's title and the second page's text.
    std::string text;
    // 2>&1 puts an error of the shell or of pdftotext into `text`, so the failing check on the
    // page break prints the cause.
    if (FILE* pipe = ::popen(("pdftotext -layout " + path.string() + " - 2>&1").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            text += buffer;
        ::pclose(pipe);
    }
    // Deleted before the checks on the text, because a failing ASSERT leaves the test at once.
    std::filesystem::remove(path);
    // pdftotext ends a page with a form feed, so the first one marks where page one stops.
    const std::size_t page_break = text.find('\f');
    ASSERT_NE(page_break, std::string::npos) << text;
    // The u8 literal is UTF-8 whatever encoding the compiler gives plain literals; the cast is
    // needed because its characters are char8_t in C++20.
    EXPECT_NE(text.find(reinterpret_cast<const char*>(u8"月报")), std::string::npos) << text;
    EXPECT_GT(text.find(reinterpret_cast<const char*>(u8"第二页")), page_break) << "on the second page";
}

} // namespace
} // namespace rt
