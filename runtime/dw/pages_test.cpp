// Groups, the page model and export on a small report grouped by owner and plate: group ranges
// and trailer sums, bands laid out onto pages, the texts each page shows (header columns show the
// page's first row, page() and pagecount() in the footer), and rows written as text and CSV.

#include "runtime/dw/engine.h"
#include "runtime/dw/engine_test_support.h"
#include "runtime/dw/export.h"
#include "runtime/dw/pages.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace rt::dw {
namespace {

using ::testing::ElementsAre;

// Runs a small two-level grouped report through sorting, grouping, pagination, page texts and
// export. The fixture parses this definition, fills five rows and sorts them, so each test starts
// from the same sorted engine. The expected positions follow from the band heights given here:
// header 100, detail 64, group trailers 72, summary 80 and footer 60. Changing a height, a group
// key or a sample row therefore shifts expectations in several tests.
const char* const k_report = R"dw(release 9;
datawindow(units=0 processing=0 print.documentname="车主车牌汇总" )
header(height=100 )
summary(height=80 )
footer(height=60 )
detail(height=64 )
table(column=(type=char(60) name=cz dbname="m.cz" )
 column=(type=char(60) name=cp dbname="m.cp" )
 column=(type=decimal(2) name=je dbname="x.je" )
 sort="cz A, cp A" )
group(level=1 header.height=0 trailer.height=72 by=("cz" ) )
group(level=2 header.height=0 trailer.height=72 by=("cz" , "cp" ) newpage=no )
text(band=header text="车主" x="0" y="30" height="56" width="400" name=cz_t )
column(band=header id=1 x="500" y="30" height="56" width="400" name=cz )
column(band=detail id=2 x="410" y="4" height="56" width="300" name=cp )
column(band=detail id=3 x="720" y="4" height="56" width="300" format="#,##0.00" name=je )
text(band=trailer.2 text="本车牌合计" x="410" y="8" height="56" width="300" name=t_plate_sum )
compute(band=trailer.2 expression="sum(je for group 2)" x="720" y="8" height="56" width="300" format="#,##0.00" name=plate_sum )
compute(band=trailer.1 expression="sum(je)" x="720" y="8" height="56" width="300" format="#,##0.00" name=owner_sum )
compute(band=summary expression="sum(je for all)" x="720" y="8" height="56" width="300" format="#,##0.00" name=total )
compute(band=footer expression="'共'+pagecount()+'页，第'+page()+'页'" x="0" y="4" height="56" width="2000" name=page_text )
)dw";

std::string band_name(const BandPlacement& b) {
    switch (b.kind) {
    case BandKind::Header: return "header";
    case BandKind::Detail: return "detail";
    case BandKind::Summary: return "summary";
    case BandKind::Footer: return "footer";
    case BandKind::GroupHeader: return "header." + std::to_string(b.level);
    case BandKind::GroupTrailer: return "trailer." + std::to_string(b.level);
    default: return "?";
    }
}

// Writes each band as name:row@y, so "trailer.2:2@228" is the level 2 trailer for row 2 with its
// top at 228.
std::string bands_of(const Page& page) {
    std::string out;
    for (const BandPlacement& b : page.bands)
        out += (out.empty() ? "" : " ") + band_name(b) + ":" + std::to_string(b.row) + "@" + std::to_string(b.y);
    return out;
}

std::string text_of(const std::vector<PageItem>& items, std::string_view object) {
    for (const PageItem& item : items)
        if (item.object->name == object)
            return item.text;
    return "<none>";
}

class PagesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine.set_definition(test::parse_definition(k_report));
        struct R {
            const char* cz;
            const char* cp;
            const char* je;
        };
        // The rows are deliberately out of owner order. After sorting, rows 1 and 2 belong to one
        // owner (50 and 10), rows 3 to 5 to the other (100, 20.5 and 30).
        for (const R& r : {R{"张三", "京A1", "100"}, R{"李四", "京B2", "50"}, R{"张三", "京A1", "20.5"},
                           R{"张三", "京A9", "30"}, R{"李四", "京B2", "10"}}) {
            long row = engine.insert_row(0);
            engine.set_item(row, "cz", Value(r.cz));
            engine.set_item(row, "cp", Value(r.cp));
            engine.set_item(row, "je", Value(*Decimal::parse(r.je)));
        }
        // Groups are runs of neighbouring rows, so the expected ranges hold only once the sort has
        // brought equal keys together.
        ASSERT_EQ(engine.sort(), 1);
    }
    Engine engine;
};

TEST_F(PagesTest, GroupsFollowTheSortedRows) {
    EXPECT_THAT(test::column_texts(engine, "cz"), ElementsAre("李四", "李四", "张三", "张三", "张三"));
    EXPECT_EQ(engine.group_range(1, 4), (expr::RowRange{3, 5}));
    EXPECT_EQ(engine.group_range(2, 4), (expr::RowRange{3, 4}));
    EXPECT_EQ(engine.group_range(2, 5), (expr::RowRange{5, 5}));
    // Row 5 keeps the owner of row 4 but has another plate, so only level 2 breaks there.
    EXPECT_TRUE(engine.is_group_start(2, 5));
    EXPECT_TRUE(engine.is_group_end(1, 2));
    EXPECT_FALSE(engine.is_group_end(1, 3));
    // Rows 3 to 5 add up to 100 + 20.5 + 30.
    EXPECT_EQ(engine.evaluate("sum(je for group 1)", 4), Value(*Decimal::parse("150.5")));

    // A changed value moves the breaks.
    engine.set_item(5, "cp", Value("京A1"));
    // Row 5 now has the same plate as rows 3 and 4, so the level 2 range grows without another
    // sort.
    EXPECT_EQ(engine.group_range(2, 4), (expr::RowRange{3, 5}));
}

TEST_F(PagesTest, BandsAreLaidOutOntoPages) {
    const PageLayout& layout = engine.paginate(400);
    ASSERT_EQ(layout.page_count(), 4);
    // The body runs from 100 to 340. Two details and a trailer reach 300; the owner trailer would
    // end at 372 and opens page 2.
    EXPECT_EQ(bands_of(layout.pages[0]), "header:1@0 detail:1@100 detail:2@164 trailer.2:2@228 footer:2@340");
    // The header takes row 3, the page's first detail, although the carried-over trailer above it
    // belongs to row 2.
    EXPECT_EQ(bands_of(layout.pages[1]), "header:3@0 trailer.1:2@100 detail:3@172 detail:4@236 footer:4@340");
    EXPECT_EQ(bands_of(layout.pages[2]),
              "header:5@0 trailer.2:4@100 detail:5@172 trailer.2:5@236 footer:5@340");
    // No detail falls on this page, so header and footer both use row 5, the last one placed.
    EXPECT_EQ(bands_of(layout.pages[3]), "header:5@0 trailer.1:5@100 summary:5@172 footer:5@340");
    EXPECT_EQ(engine.page_of(3), 2);
    EXPECT_EQ(engine.page_count(), 4);
    // For a row, page() answers the page of its detail band, which is 3, although row 5 also
    // appears on page 4.
    EXPECT_EQ(engine.evaluate("page()", 5), Value(std::int32_t{3}));

    // Without a page height everything is on one page.
    EXPECT_EQ(engine.paginate(0).page_count(), 1);
}

TEST_F(PagesTest, EachPageShowsItsTexts) {
    const PageLayout& layout = engine.paginate(400);
    std::vector<PageItem> first = page_items(engine, layout, 1);
    EXPECT_EQ(text_of(first, "cz_t"), "车主");
    EXPECT_EQ(text_of(first, "cz"), "李四") << "a header column shows the page's first row";
    EXPECT_EQ(text_of(first, "plate_sum"), "60.00");
    EXPECT_EQ(text_of(first, "page_text"), "共4页，第1页");
    // The owner trailer did not fit on page 1, so its total shows first on page 2.
    EXPECT_EQ(text_of(first, "owner_sum"), "<none>");

    std::vector<PageItem> second = page_items(engine, layout, 2);
    EXPECT_EQ(text_of(second, "owner_sum"), "60.00");
    EXPECT_EQ(text_of(second, "cz"), "张三");
    std::vector<PageItem> last = page_items(engine, layout, 4);
    // Without a range, sum(je) in the owner trailer covers that owner's rows, not the 210.50 of
    // the whole report.
    EXPECT_EQ(text_of(last, "owner_sum"), "150.50");
    EXPECT_EQ(text_of(last, "total"), "210.50");
    EXPECT_EQ(text_of(last, "page_text"), "共4页，第4页");
    for (const PageItem& item : page_items(engine, layout, 3)) {
        if (item.object->name == "je" && item.row == 5) {
            // Item positions count from the page top: the detail band starts at 172 and the column
            // sits 4 below it.
            EXPECT_EQ(item.y, 172 + 4);
        }
    }
}

TEST_F(PagesTest, ExportWritesTextAndCsv) {
    // A value with the CSV separator and quotes: the text format writes it as it is, CSV encloses
    // it and doubles the inner quotes.
    engine.set_item(1, "cp", Value("京B2,\"旧\""));
    // A tab would split a field in the text format, so a space replaces it there; CSV keeps it.
    engine.set_item(2, "cp", Value("有\t制表"));
    ExportOptions text;
    EXPECT_EQ(export_rows(engine, text), "cz\tcp\tje\r\n"
                                         "李四\t京B2,\"旧\"\t50\r\n"
                                         "李四\t有 制表\t10\r\n"
                                         "张三\t京A1\t100\r\n"
                                         "张三\t京A1\t20.5\r\n"
                                         "张三\t京A9\t30\r\n");
    ExportOptions csv;
    csv.format = ExportFormat::Csv;
    csv.headers = false;
    // Display values go through the column's format, so 50 is written as 50.00; the text export
    // above keeps the raw 50.
    csv.display_values = true;
    // Columns are numbered from 1, so this leaves out the owner.
    csv.columns = {2, 3};
    EXPECT_EQ(export_rows(engine, csv), "\"京B2,\"\"旧\"\"\",50.00\r\n"
                                        "有\t制表,10.00\r\n"
                                        "京A1,100.00\r\n"
                                        "京A1,20.50\r\n"
                                        "京A9,30.00\r\n");
}

} // namespace
} // namespace rt::dw
