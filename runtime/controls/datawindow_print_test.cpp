// A DataWindow printed: a 60-row report over two pages with its header on each, page numbers and
// counts in the footer, the summary after the last row, display formats, band colours and objects
// clipped to their band, backgrounds opaque unless of mode 1, recorded by the headless print sink
// and written as a PDF file.

#include "runtime/controls/datawindow_print.h"
#include "runtime/controls/wide_list_test_support.h"
#include "runtime/core/value.h"
#include "runtime/dw/engine.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/long_work.h"
#include "runtime/object/runtime.h"
#include "runtime/paint/display_list.h"
#include "runtime/print/print_job.h"
#include "runtime/print/print_sink.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace rt {
namespace {

using ::testing::Contains;
using ::testing::Not;

// A u8 literal has char8_t elements and does not convert to std::string, so its bytes are copied
// one by one; the UTF-8 sequences of the Chinese texts come through unchanged.
std::string from_u8(std::u8string_view s) {
    return std::string(s.begin(), s.end());
}

// Must run while a Runtime is alive, since the object goes into that runtime's library list. The
// tests below count on this geometry: a 72 high detail band with four objects, the last of them,
// t_tall, ending at 900 + 100 = 1000 and reaching below its band (40 + 100 against 72).
void register_objects() {
    rt::Library& library = rt::libraries().add("controls_print_tests", {});
    rt::dw::add_object(library, "d_ctl_print", from_u8(u8R"dw(release 9;
datawindow(units=0 color=16777215 processing=1 print.documentname="库存清单" )
header(height=200 color="12639424" )
summary(height=80 color="536870912" )
footer(height=80 color="536870912" )
detail(height=72 color="536870912" )
table(column=(type=char(10) name=pjbm dbname="pjbm" )
 column=(type=long name=sl dbname="sl" )
 column=(type=decimal(2) name=je dbname="je" ) )
text(band=header alignment="2" text="库存清单" border="0" color="0" x="600" y="10" height="80" width="800" name=t_title font.face="宋体" font.height="-12" font.weight="700" font.charset="134" background.mode="1" )
text(band=header alignment="0" text="编码" border="2" color="0" x="9" y="120" height="64" width="300" name=pjbm_t background.mode="1" )
line(band=header x1="0" y1="196" x2="2000" y2="196" name=l_1 pen.style="0" pen.width="5" pen.color="0" background.mode="2" )
column(band=detail id=1 border="0" color="0" x="9" y="4" height="64" width="300" name=pjbm background.mode="1" )
column(band=detail id=2 alignment="1" border="0" color="0" x="320" y="4" height="64" width="200" name=sl background.mode="1" )
column(band=detail id=3 alignment="1" border="0" color="255" x="530" y="4" height="64" width="300" format="#,##0.00" name=je background.mode="2" background.color="65535" )
text(band=detail text="长" border="0" color="0" x="900" y="40" height="100" width="100" name=t_tall background.mode="1" )
compute(band=summary alignment="0" expression="'合计 ' + sum(sl for all)" border="0" color="0" x="9" y="8" height="64" width="600" name=c_sum background.mode="1" )
compute(band=footer alignment="2" expression="'第 ' + page() + ' 页 共 ' + pagecount() + ' 页'" border="0" color="0" x="600" y="8" height="64" width="800" name=c_page background.mode="1" )
)dw"));
}

// GoogleTest builds a new fixture for each test, so rows reset, colours modified or rows selected
// in one test do not reach the next. The engine keeps its definition after the Runtime in SetUp is
// gone.
class DataWindowPrintTest : public testing::Test {
protected:
    // Row r holds the code P01 to P60, the quantity r and the amount 1234.5. The quantities add up
    // to 60 * 61 / 2 = 1830, the figure the summary tests look for.
    void SetUp() override {
        {
            Runtime runtime; // its library list names the object
            register_objects();
            // ASSERT leaves SetUp at once, so no rows are inserted into an engine without a
            // definition.
            ASSERT_EQ(engine.set_data_object("d_ctl_print"), 1);
        }
        for (long r = 1; r <= 60; ++r) {
            // Row 0 means after the last row, so the new row's number is r and the set_item calls
            // below fill that same row.
            engine.insert_row(0);
            char code[8];
            // At least two digits, so that every code up to P60 has the same length: three
            // characters and the terminator, well within the 8 bytes.
            std::snprintf(code, sizeof code, "P%02ld", r);
            engine.set_item(r, "pjbm", Value(code));
            engine.set_item(r, "sl", Value(static_cast<std::int32_t>(r)));
            engine.set_item(r, "je", Value(1234.5));
        }
    }

    // Each call prints through a spooler of its own into the fixture's sink, so jobs pile up there
    // and the last one is the new one. The result refers into the sink, which outlives the call; a
    // test that compares two prints copies what it needs from the first before printing again.
    const PrintedJob& print() {
        PrintSpooler spooler(sink);
        const std::size_t before = sink.jobs().size();
        // EXPECT and not ASSERT, because ASSERT returns without a value and this function has to
        // return a job.
        EXPECT_EQ(print_datawindow(engine, spooler), 1);
        EXPECT_EQ(sink.jobs().size(), before + 1);
        return sink.jobs().back();
    }

    dw::Engine engine;
    RecordingPrintSink sink;
};

// The page break falls after row 55: header 200, footer 80 and 55 rows of 72 take 4240 units, and
// a 56th row would need 4312. Rows 56 to 60 and the summary are left for the second page.
TEST_F(DataWindowPrintTest, SixtyRowsPrintOnTwoPagesWithTheirPageNumbers) {
    const PrintedJob& job = print();
    EXPECT_EQ(job.name, "库存清单");
    ASSERT_EQ(job.pages.size(), 2u);
    const std::vector<std::string> first = job.pages[0].texts();
    const std::vector<std::string> second = job.pages[1].texts();

    EXPECT_THAT(first, Contains("库存清单"));
    // Page 1 already names the total of 2, so the pages must be counted before the first one is
    // drawn.
    EXPECT_THAT(first, Contains("第 1 页 共 2 页"));
    EXPECT_THAT(first, Contains("P01"));
    EXPECT_THAT(first, Contains("P55"));
    // Contains compares whole texts, so this looks for a text that is exactly P56, not for one
    // with P56 somewhere in it.
    EXPECT_THAT(first, Not(Contains("P56")));
    EXPECT_THAT(first, Not(Contains("合计 1830")));
    EXPECT_THAT(first, Contains("1,234.50"));

    EXPECT_THAT(second, Contains("库存清单")) << "the header band heads every page";
    EXPECT_THAT(second, Contains("第 2 页 共 2 页"));
    EXPECT_THAT(second, Contains("P56"));
    EXPECT_THAT(second, Contains("P60"));
    // The sum covers all 60 rows, not just the five on this page, which would give 56 + 57 + 58 +
    // 59 + 60 = 290.
    EXPECT_THAT(second, Contains("合计 1830")) << "the summary follows the last row";
}

// A cancelled print is all or nothing: the first page is already drawn when the second one is
// cancelled, and it must not reach the sink or the job either.
TEST_F(DataWindowPrintTest, APrintCancelledWhileItsPagesAreDrawnPrintsNothing) {
    // The front end that shows and cancels the progress is installed in a Runtime, so this test
    // needs one alive while it prints, unlike the tests that only use the engine.
    Runtime runtime;
    HeadlessFrontEnd& front = runtime.install_front_end<HeadlessFrontEnd>();
    set_long_work_timing({0, 0, 1});
    front.cancel_progress_at(2); // at the second page
    PrintSpooler spooler(sink);
    EXPECT_EQ(print_datawindow(engine, spooler), -1);
    EXPECT_TRUE(sink.jobs().empty()) << "no job printed";
    // ASSERT, because the checks below index the list. The three reports are the opening one, the
    // one after page 1 of 2, and the end, which must come for a cancelled print as well.
    ASSERT_EQ(front.progress_reports().size(), 3u);
    EXPECT_EQ(front.progress_reports()[0].report.title, "正在打印");
    EXPECT_EQ(front.progress_reports()[1].report.text(), "1 / 2 页");
    EXPECT_TRUE(front.progress_reports()[2].ended);

    // Into a job a script opened: none of the pages go into it.
    PrintJob job("库存清单", a4_portrait());
    // The cancellation is set anew for this print. The last print of the test sets none and is
    // expected to run to its end, so a request must not linger after it has been used.
    front.cancel_progress_at(2);
    // The overload for a job returns the number of pages added, the one for a spooler returns 1;
    // both answer -1 on a cancel.
    EXPECT_EQ(print_datawindow(engine, job), -1);
    // This shows the job empty before the next print, so the two pages counted at the end come
    // from that print alone.
    EXPECT_TRUE(job.finish().pages.empty());

    // Not cancelled: both pages.
    EXPECT_EQ(print_datawindow(engine, job), 2);
    EXPECT_EQ(job.finish().pages.size(), 2u);
}

TEST_F(DataWindowPrintTest, SelectedRowsAndTheCurrentRowPrintAsEveryOtherRow) {
    // The dump is copied into a string before the second print adds a job to the sink. Comparing
    // whole dumps catches any difference on the page, not just a changed colour.
    const std::string plain = print().pages.at(0).dump();
    engine.select_row(2, true);
    engine.select_row(5, true);
    engine.set_row(3);
    EXPECT_EQ(print().pages.at(0).dump(), plain) << "no selection inversion and no highlight on paper";
}

// A grid's row colour (here an expression, as the ABC analysis sets one) ends at the row's last
// object, not at the page's edge.
TEST_F(DataWindowPrintTest, AGridsRowColourEndsAtItsLastColumn) {
    // The value is a default colour, a tab and an expression that is evaluated for each row: rows
    // 1 to 3 give 255 (red), row 4 and later 65280 (green). An empty answer from modify means it
    // succeeded.
    ASSERT_EQ(engine.modify("DataWindow.Detail.Color='16777215\tif(getrow() < 4, 255, 65280)'"), "");
    const DisplayList& page = print().pages.at(0);
    const double left = engine.definition().settings().print_margin_left;
    int red = 0;
    int green = 0;
    for (const DisplayItem& item : page.items()) {
        // Only the row colours are wanted. The header's fill, the yellow behind je (65535) and the
        // transparent cell rules are rectangles too and are skipped here.
        if (item.kind != ItemKind::Rect || (item.brush.color != 255 && item.brush.color != 65280))
            continue;
        ++(item.brush.color == 255 ? red : green);
        EXPECT_DOUBLE_EQ(item.rect.x, left);
        // t_tall, at 900 and 100 wide, is the row's last object.
        EXPECT_DOUBLE_EQ(item.rect.width, 1000);
    }
    // One rectangle per row: rows 1 to 3 satisfy getrow() < 4. An object that painted the row
    // colour again would raise the count.
    EXPECT_EQ(red, 3);
    // A loose bound: 55 rows on the page less 3 red ones leave 52. The exact number of rows per
    // page is held by other tests.
    EXPECT_GT(green, 10);
}

TEST_F(DataWindowPrintTest, ObjectsKeepTheirLooksWithinTheMarginsAndTheirBand) {
    const PrintedJob& job = print();
    ASSERT_FALSE(job.pages.empty());
    const DisplayList& page = job.pages[0];
    const dw::Settings& settings = engine.definition().settings();

    bool header_colour = false;
    int tall_texts = 0;
    for (const DisplayItem& item : page.items()) {
        // ASSERT also guards the dereferences of the clip below. The tolerance of 0.01 there
        // leaves room for rounding in the unit conversions.
        ASSERT_TRUE(item.clip) << "everything lies inside the printable area";
        EXPECT_GE(item.clip->x, settings.print_margin_left - 0.01);
        EXPECT_GE(item.clip->y, settings.print_margin_top - 0.01);
        if (item.kind == ItemKind::Rect && item.brush.color == 12639424)
            header_colour = true;
        // The text's top is 40 below the band's top, so rect.y - 40 is the band's top and adding
        // 72 gives its foot. Of the text's 100 units, 32 may show.
        if (item.kind == ItemKind::Text && item.text == "长") {
            // 100 high from y 40 of a 72 high band: cut at the band's foot.
            EXPECT_LE(item.clip->bottom(), item.rect.y - 40 + 72 + 0.01);
            ++tall_texts;
        }
        if (item.kind == ItemKind::Text && item.text == "1,234.50") {
            EXPECT_EQ(item.text_color, 255);
            EXPECT_EQ(item.halign, HAlign::Right);
        }
        if (item.kind == ItemKind::Text && item.text == "库存清单") {
            EXPECT_EQ(item.font.face, "宋体");
            EXPECT_TRUE(item.font.is_bold());
            EXPECT_EQ(item.halign, HAlign::Center);
            EXPECT_DOUBLE_EQ(item.rect.x, settings.print_margin_left + 600);
        }
    }
    EXPECT_TRUE(header_colour);
    // One for each detail row on the first page; a count of 0 would mean the clip check above
    // never ran.
    EXPECT_EQ(tall_texts, 55);
    // The one line is l_1 in the header. The grid's rules are recorded as rectangles, so they do
    // not count here.
    EXPECT_EQ(page.count(ItemKind::Line), 1u);
}

// Tells the ruled detail cells from other rectangles by two marks: nothing is filled, and the
// height is the whole detail band's 72. Column backgrounds are filled and 64 high, and the header
// is 200 high.
std::size_t ruled_cells(const DisplayList& page) {
    std::size_t n = 0;
    for (const DisplayItem& item : page.items())
        n += item.kind == ItemKind::Rect && item.brush.color == color::Transparent && item.rect.height == 72;
    return n;
}

TEST_F(DataWindowPrintTest, AGridRulesItsCellsUnlessItsLinesAreNotPrinted) {
    // Each of the four detail objects, t_tall included, gets a cell: 55 * 4 = 220.
    EXPECT_EQ(ruled_cells(print().pages[0]), 55u * 4) << "four cells in each of the 55 rows";
    EXPECT_EQ(engine.modify("DataWindow.Grid.Lines=2"), "");
    EXPECT_EQ(ruled_cells(print().pages[0]), 0u) << "lines shown on screen only";
}

TEST_F(DataWindowPrintTest, TheRecordedJobIsWrittenAsAPdfFile) {
    const PrintedJob& job = print();
    const auto path = std::filesystem::temp_directory_path() / "rt_controls_print_test.pdf";
    ASSERT_TRUE(write_job_pdf(job, path));
    std::ifstream in(path, std::ios::binary);
    // Filled with five NUL characters first, so that a file shorter than the signature fails the
    // comparison.
    std::string head(5, '\0');
    in.read(head.data(), 5);
    EXPECT_EQ(head, "%PDF-");
    // Closed before the removal, since Windows does not delete a file that is still open.
    in.close();
    std::filesystem::remove(path);
}

// A background of mode 1 is transparent; mode 2 and the older 0 fill the object's box, as on
// screen: a header label of mode 0 prints on its colour.
TEST(DataWindowPrintBackground, OnlyModeOneLeavesTheBoxUnfilled) {
    Runtime runtime;
    rt::Library& library = rt::libraries().add("controls_print_background_tests", {});
    // The four objects have four different background colours, so a fill's colour alone tells
    // which object drew it.
    rt::dw::add_object(library, "d_ctl_print_modes", R"dw(release 9;
datawindow(units=0 color=16777215 processing=0 )
header(height=80 color="536870912" )
detail(height=72 color="536870912" )
table(column=(type=char(10) name=code dbname="code" ) )
text(band=header text="Zero" border="0" color="0" x="9" y="8" height="64" width="300" name=t_zero background.mode="0" background.color="12632256" )
text(band=header text="One" border="0" color="0" x="320" y="8" height="64" width="300" name=t_one background.mode="1" background.color="65535" )
text(band=header text="Two" border="0" color="0" x="640" y="8" height="64" width="300" name=t_two background.mode="2" background.color="16711680" )
column(band=detail id=1 border="0" color="0" x="9" y="4" height="64" width="300" name=code background.mode="0" background.color="8421376" )
)dw");
    dw::Engine engine;
    ASSERT_EQ(engine.set_data_object("d_ctl_print_modes"), 1);
    // The column is drawn only for a row; without one its mode 0 background would have nothing to
    // appear on.
    engine.insert_row(0);
    engine.set_item(1, "code", Value("A1"));
    RecordingPrintSink sink;
    PrintSpooler spooler(sink);
    ASSERT_EQ(print_datawindow(engine, spooler), 1);
    ASSERT_EQ(sink.jobs().size(), 1u);
    ASSERT_EQ(sink.jobs()[0].pages.size(), 1u);
    const DisplayList& page = sink.jobs()[0].pages[0];
    const dw::Settings& settings = engine.definition().settings();
    // Finds the first rectangle filled with the colour, or null. The return type is spelled out
    // because the two returns, a pointer and nullptr, would deduce different types. The pointer
    // stays valid as long as the sink holds the page.
    auto filled_at = [&](long colour) -> const DisplayItem* {
        for (const DisplayItem& item : page.items())
            if (item.kind == ItemKind::Rect && item.brush.color == colour)
                return &item;
        return nullptr;
    };
    const DisplayItem* zero = filled_at(12632256);
    ASSERT_NE(zero, nullptr) << "mode 0 is opaque";
    EXPECT_DOUBLE_EQ(zero->rect.x, settings.print_margin_left + 9);
    EXPECT_DOUBLE_EQ(zero->rect.width, 300);
    EXPECT_NE(filled_at(16711680), nullptr) << "mode 2 is opaque";
    EXPECT_EQ(filled_at(65535), nullptr) << "mode 1 is transparent";
    EXPECT_NE(filled_at(8421376), nullptr) << "a column of mode 0 too";
    // The fill must come with its text, not instead of it.
    EXPECT_THAT(page.texts(), Contains("Zero"));
}

// A grid's captions on paper: one too wide for its column, in a box two lines tall, prints on both
// lines inside its box; one in a box one line tall, or one that fits, prints as it stands.
TEST(DataWindowPrintCaptions, ACaptionTooWideForItsColumnGoesOnOverTheLinesOfItsBox) {
    // Declared outside the block so that it outlives the Runtime, which is needed only while the
    // definition is found and loaded.
    dw::Engine engine;
    {
        Runtime runtime;
        rt::dw::add_object(rt::libraries().add("controls_print_captions", {}), "d_ctl_captions", from_u8(u8R"dw(release 9;
datawindow(units=0 color=16777215 processing=1 )
header(height=240 color="536870912" )
detail(height=72 color="536870912" )
table(column=(type=long name=a dbname="a" )
 column=(type=long name=b dbname="b" ) )
text(band=header alignment="2" text="无法联系" border="0" color="0" x="9" y="0" height="120" width="330" name=t_group font.face="宋体" font.height="-9" font.charset="134" background.mode="1" )
text(band=header alignment="2" text="电话错误" border="0" color="0" x="9" y="120" height="120" width="160" name=a_t font.face="宋体" font.height="-9" font.charset="134" background.mode="1" )
text(band=header alignment="2" text="拒绝回访" border="0" color="0" x="179" y="120" height="60" width="160" name=b_t font.face="宋体" font.height="-9" font.charset="134" background.mode="1" )
column(band=detail id=1 border="0" color="0" x="9" y="4" height="64" width="160" name=a background.mode="1" )
column(band=detail id=2 border="0" color="0" x="179" y="4" height="64" width="160" name=b background.mode="1" )
)dw"));
        ASSERT_EQ(engine.set_data_object("d_ctl_captions"), 1);
    }
    engine.insert_row(0);
    RecordingPrintSink sink;
    PrintSpooler spooler(sink);
    ASSERT_EQ(print_datawindow(engine, spooler), 1);
    ASSERT_EQ(sink.jobs().size(), 1u);
    // Keyed by text, which works because the captions and their halves all differ; a text drawn
    // twice would keep only its last box.
    std::map<std::string, Rect> drawn;
    for (const DisplayItem& item : sink.jobs().back().pages.at(0).items()) {
        if (item.kind == ItemKind::Text)
            drawn[item.text] = item.rect;
    }
    // Two lines, the second below the first, each inside the caption's box.
    ASSERT_EQ(drawn.count("电话"), 1u);
    // Both halves are asserted before drawn[...] is used below: on a map, that operator adds an
    // empty box for a text it does not find, and the comparisons would then run on zeros.
    ASSERT_EQ(drawn.count("错误"), 1u);
    // The caption must be split, not drawn whole with its two lines on top.
    EXPECT_EQ(drawn.count("电话错误"), 0u);
    EXPECT_GT(drawn["错误"].y, drawn["电话"].y);
    EXPECT_EQ(drawn["错误"].x, drawn["电话"].x);
    EXPECT_LE(drawn["错误"].bottom(), drawn["电话"].y + 120 + 0.5);
    // One line tall: cut at its box as before; the group caption fits.
    EXPECT_EQ(drawn.count("拒绝回访"), 1u);
    EXPECT_EQ(drawn.count("无法联系"), 1u);
}

// With no rows there is still one page, the page count is 1 and not 0, and the sum over no rows
// reads as 0; a null there would leave the text without its number.
TEST_F(DataWindowPrintTest, AnEmptyDataWindowPrintsItsBandsOnOnePage) {
    engine.reset();
    const PrintedJob& job = print();
    ASSERT_EQ(job.pages.size(), 1u);
    EXPECT_THAT(job.pages[0].texts(), Contains("第 1 页 共 1 页"));
    EXPECT_THAT(job.pages[0].texts(), Contains("合计 0"));
}

} // namespace
} // namespace rt

namespace rt {
namespace {

// The texts drawn wholly inside their clip on a page: what the paper really shows.
std::vector<std::string> shown_texts(const DisplayList& page) {
    std::vector<std::string> shown;
    for (const DisplayItem& item : page.items()) {
        if (item.kind != ItemKind::Text || item.text.empty())
            continue;
        // Half a unit of rounding is allowed on either side: with a clip from 100 to 300, a text
        // from 99.6 to 300.4 counts as shown and one starting at 99 does not. A text without a
        // clip always counts.
        if (item.clip && (item.rect.x < item.clip->x - 0.5 || item.rect.x + item.rect.width > item.clip->x + item.clip->width + 0.5))
            continue;
        shown.push_back(item.text);
    }
    return shown;
}

class WidePrintTest : public testing::Test {
protected:
    // Called once per case on the same engine. The serial number gives every load a library and
    // object name of its own, so no case picks up an earlier definition. Rows are addressed as 1
    // to 3, which holds only if loading the new object leaves no rows of the last one.
    void load(int columns, int orientation) {
        static int serial = 0;
        const std::string name = "d_wide_" + std::to_string(++serial);
        {
            Runtime runtime; // its library list names the object
            rt::dw::add_object(rt::libraries().add(name, {}), name, test::wide_list(columns, orientation));
            ASSERT_EQ(engine.set_data_object(name), 1);
        }
        for (long r = 1; r <= 3; ++r) {
            engine.insert_row(0);
            for (int c = 1; c <= columns; ++c)
                engine.set_item(r, "c" + std::to_string(c), Value("R" + std::to_string(r) + "C" + std::to_string(c)));
        }
    }
    dw::Engine engine;
};

TEST_F(WidePrintTest, AListWiderThanThePageTurnsItThenContinuesItsColumnsAndNeverCutsOne) {
    const PageSetup a4 = a4_portrait();
    // The orientation is the definition's: 0 leaves it to the printer, 1 is landscape, 2 portrait.
    // The last two fields are what the plan should come to.
    struct Case {
        int columns;
        int orientation;
        bool fit;
        bool landscape;
        std::size_t strips;
    };
    // A4 takes 8 of these columns in portrait, 11 in landscape.
    const auto is_landscape = [](const PageSetup& page) {
        // Both sides are turned into points first, because a unit may be of a different length
        // across and down, and the bare numbers would not tell which side is longer.
        return units_to_points(page.width, Axis::Horizontal, page.metrics) >
               units_to_points(page.height, Axis::Vertical, page.metrics);
    };
    // Nine columns exceed the 8 of portrait, so the page turns and they fit in one strip; held to
    // portrait they take 8 + 1, two strips. Thirty take 11 + 11 + 8 in landscape, three strips, or
    // one when shrunk.
    for (const Case& c : {Case{2, 0, false, false, 1}, Case{9, 0, false, true, 1}, Case{9, 2, false, false, 2},
                          Case{30, 0, false, true, 3}, Case{30, 0, true, true, 1}, Case{2, 1, false, true, 1}}) {
        SCOPED_TRACE(std::to_string(c.columns) + " columns, orientation " + std::to_string(c.orientation) +
                     (c.fit ? ", fit" : ""));
        load(c.columns, c.orientation);
        // The plan is checked by itself here; the print below makes its own from the job's paper,
        // and the two must agree.
        const PrintPlan plan = plan_print(engine, a4, c.fit);
        EXPECT_EQ(is_landscape(plan.paper), c.landscape);
        EXPECT_EQ(plan.strips.size(), c.strips);
        // Only the case fitted to the width is shrunk; the others keep the full size, however many
        // strips they need.
        EXPECT_EQ(plan.scale < 1, c.fit);

        RecordingPrintSink sink;
        PrintSpooler spooler(sink);
        const long number = spooler.open("wide");
        ASSERT_GT(number, 0);
        print_datawindow(engine, *spooler.job(number), c.fit);
        // The job has to be closed before it is looked for in the sink.
        spooler.close(number);
        const PrintedJob& job = sink.jobs().back();
        EXPECT_EQ(is_landscape(job.page), c.landscape) << "the job prints on the turned paper";
        // Three rows make one layout page, so the sheets equal the strips.
        ASSERT_EQ(job.pages.size(), c.strips);
        // Every header and cell is on paper exactly once, whole; the header heads every sheet.
        std::map<std::string, int> seen;
        for (const DisplayList& page : job.pages) {
            const std::vector<std::string> texts = shown_texts(page);
            EXPECT_FALSE(texts.empty());
            for (const std::string& t : texts)
                ++seen[t];
        }
        // A text cut by a strip's edge is left out by shown_texts and counts 0; one repeated on
        // two strips counts 2. Exactly 1 rules out both.
        for (int col = 1; col <= c.columns; ++col) {
            const std::string n = std::to_string(col);
            EXPECT_EQ(seen["H" + n], 1) << "header " << n;
            EXPECT_EQ(seen["R3C" + n], 1) << "cell of row 3, column " << n;
        }
    }
}

} // namespace
} // namespace rt
