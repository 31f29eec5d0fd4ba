// The chart-type gallery and the separator line on their own: which cell a click on the picture
// chooses, the caption and the beep, the choice handed to the owner, OK by a double click, and
// where of_resize puts the separator's two lines.

#include "analysis/analysis_test_support.h"

#include "runtime/paint/units.h"

#include <gmock/gmock.h>

namespace {

using analysis::UGraphGallery;
using analysis::ULine;
using analysis::test::AnalysisTest;

// The window's handler has no access to the fixture, so both meet in this function's static log.
// It outlives a single test, which is why the fixture clears it first.
std::vector<std::string>& gallery_log() {
    static std::vector<std::string> log;
    return log;
}

// Owner of the two controls. The name "uo_type" must match the prefix of the event key the fixture
// registers, or gallery_ok would not reach the handler.
class w_gallery : public rt::Window {
public:
    w_gallery() {
        set_width(3000);
        set_height(1600);
        uo_type = &rt::add_control<UGraphGallery>(*this, "uo_type");
        uo_type->move(14, 0);
        uo_line = &rt::add_control<ULine>(*this, "uo_line");
    }
    // Logs the type at the moment of the event, which shows that the cell was chosen before OK was
    // raised.
    std::optional<std::int32_t> uo_type_gallery_ok(std::uint32_t, std::int32_t) {
        gallery_log().push_back("ok " + uo_type->is_graphtype);
        return std::nullopt;
    }
    UGraphGallery* uo_type;
    ULine* uo_line;
};

class GalleryTest : public AnalysisTest {
protected:
    GalleryTest() {
        gallery_log().clear();
        runtime.libraries().add("gallery", [](rt::Library& lib) {
            lib.add_class<w_gallery>("w_gallery", "window").event("uo_type.gallery_ok", &w_gallery::uo_type_gallery_ok);
        });
        rt::open("w_gallery");
        w = rt::window_instance_as<w_gallery>("w_gallery");
        g = w->uo_type;
    }

    // Coordinates count from the picture's corner, as the gallery's click handler reads them.
    void click(std::int32_t x, std::int32_t y) { driver.click_at(*g->p_gallery, x, y); }

    struct Choice {
        std::int16_t result;
        std::int16_t row;
        std::int16_t col;
        std::string type;
    };
    // Starts from values the gallery would not give, so a test can tell which outputs
    // uf_query_gallery wrote and which it left alone.
    Choice query() const {
        Choice c{0, -1, -1, "kept"};
        c.result = g->uf_query_gallery(c.row, c.col, c.type);
        return c;
    }

    w_gallery* w{nullptr};
    UGraphGallery* g{nullptr};
};

TEST_F(GalleryTest, TheGalleryIsBuiltWithNoChoice) {
    EXPECT_EQ(g->width(), 2217);
    EXPECT_EQ(g->height(), 1100);
    EXPECT_EQ(g->p_gallery->picture_name(), "resvqpic\\win\\grgallry.bmp");
    EXPECT_EQ(g->p_gallery->x(), 23);
    EXPECT_EQ(g->p_gallery->y(), 40);
    // 1795 by 988, instead of the 1792 by 992 of the C++ constructor, shows that the gallery's
    // constructor() has run.
    EXPECT_EQ(g->p_gallery->width(), 1795);
    EXPECT_EQ(g->p_gallery->height(), 988);
    EXPECT_FALSE(g->st_1->is_visible());
    EXPECT_TRUE(g->cb_ok->is_default());
    EXPECT_TRUE(g->cb_cancel->is_cancel());
    const Choice c = query();
    EXPECT_EQ(c.result, 0);
    EXPECT_EQ(c.row, 0);
    EXPECT_EQ(c.col, 0);
    EXPECT_EQ(c.type, "kept");
}

TEST_F(GalleryTest, AClickChoosesTheCellUnderThePointer) {
    struct Case {
        std::int32_t x, y;
        std::int16_t row, col;
        const char* type;
        const char* caption;
        std::int32_t caption_x, caption_y;
    };
    // The points lie on both sides of the cell borders, at x 311 and 312 and at y 337 and 338, and
    // in the first and last corner. The caption of row 2, column 4 is at x = 287 * 3 + 98 = 959
    // and y = 308 * 2 + 10 - 40 = 586.
    const Case cases[] = {
        {25, 30, 1, 1, "areagraph", "Area", 98, 268},
        {311, 337, 1, 1, "areagraph", "Area", 98, 268},
        {312, 337, 1, 2, "bargraph", "Bar", 385, 268},
        {311, 338, 2, 1, "area3d", "Area", 98, 586},
        {1200, 700, 3, 5, "barstack3dobjgraph", "Bar", 1246, 904},
        {1000, 400, 2, 4, "line3d", "Line", 959, 586},
        {1500, 100, 1, 6, "scattergraph", "Scatter", 1533, 268},
        {1746, 953, 3, 6, "colstack3dobjgraph", "Column", 1533, 904},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        click(c.x, c.y);
        EXPECT_EQ(g->ii_row, c.row);
        EXPECT_EQ(g->ii_col, c.col);
        EXPECT_EQ(g->is_graphtype, c.type);
        EXPECT_TRUE(g->st_1->is_visible());
        EXPECT_EQ(g->st_1->text(), c.caption);
        EXPECT_EQ(g->st_1->x(), c.caption_x);
        EXPECT_EQ(g->st_1->y(), c.caption_y);
        const Choice q = query();
        EXPECT_EQ(q.result, 1);
        EXPECT_EQ(q.type, c.type);
    }
    EXPECT_TRUE(front.beeps().empty());
}

TEST_F(GalleryTest, TheEmptyCellAndClicksOutsideTheTable) {
    click(400, 500); // row 2, column 2
    // The empty cell: a beep, no caption, and no chart to hand over.
    click(1500, 400);
    EXPECT_FALSE(g->st_1->is_visible());
    EXPECT_EQ(front.beeps(), std::vector<int>{1});
    // Row and column report the empty cell, but the type is not written.
    Choice q = query();
    EXPECT_EQ(q.result, 0);
    EXPECT_EQ(q.row, 2);
    EXPECT_EQ(q.col, 6);
    EXPECT_EQ(q.type, "kept");

    // Outside the range: caption hidden, one beep, the choice kept.
    click(400, 500);
    // Each point lies one unit outside a different edge of the table, which spans x 25 to 1747 and
    // y 30 to 954.
    for (auto [x, y] : {std::pair{24, 100}, std::pair{100, 29}, std::pair{1748, 100}, std::pair{100, 955}}) {
        SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
        click(x, y);
        EXPECT_FALSE(g->st_1->is_visible());
        q = query();
        EXPECT_EQ(q.result, 1);
        EXPECT_EQ(q.type, "bar3dgraph");
    }
    // One beep came from the empty cell and four from these points.
    EXPECT_EQ(front.beeps().size(), 5u);

    // The outer right and bottom edges lie beyond the last cell: such a click does nothing.
    click(400, 500);
    // x = 1747 passes the range test but computes to column (1747 - 25) / 287 + 1 = 7, and y = 954
    // to row 4, so the handler returns before it touches the caption, the choice or the beep.
    for (auto [x, y] : {std::pair{1747, 100}, std::pair{100, 954}}) {
        click(x, y);
        EXPECT_TRUE(g->st_1->is_visible());
        EXPECT_EQ(g->is_graphtype, "bar3dgraph");
        EXPECT_EQ(g->ii_row, 2);
        EXPECT_EQ(g->ii_col, 2);
    }
    EXPECT_EQ(front.beeps().size(), 5u);
}

TEST_F(GalleryTest, ADoubleClickChoosesTheCellAndRaisesOkOnce) {
    // x = 700 falls in column 3 of row 1. The single log entry shows that the click part of the
    // double click chooses the cell without raising OK itself.
    driver.double_click_at(*g->p_gallery, 700, 100);
    EXPECT_EQ(gallery_log(), std::vector<std::string>{"ok colgraph"});
    // Cancel has no script here and changes nothing.
    driver.click(*g->cb_cancel);
    EXPECT_EQ(g->is_graphtype, "colgraph");
    driver.click(*g->cb_ok);
    EXPECT_EQ(gallery_log().size(), 2u);
}

TEST_F(GalleryTest, TheSeparatorSpansItsNewWidthWithTheWhiteLineOnePixelLower) {
    ULine& line = *w->uo_line;
    line.of_resize(10, 20, 500);
    EXPECT_EQ(line.x(), 10);
    EXPECT_EQ(line.y(), 20);
    EXPECT_EQ(line.width(), 500);
    EXPECT_EQ(line.height(), 10);
    // Taken from the same conversion as in of_resize, so the expected y holds at a different
    // resolution too.
    const std::int32_t pixel = rt::pixels_to_units(1, rt::Axis::Vertical);
    EXPECT_EQ(line.ln_1->line_color(), 8421504);
    EXPECT_EQ(line.ln_2->line_color(), 16777215);
    EXPECT_EQ((std::vector<std::int32_t>{line.ln_1->begin_x(), line.ln_1->begin_y(), line.ln_1->end_x(),
                                         line.ln_1->end_y()}),
              (std::vector<std::int32_t>{1, 1, 500, 1}));
    EXPECT_EQ((std::vector<std::int32_t>{line.ln_2->begin_x(), line.ln_2->begin_y(), line.ln_2->end_x(),
                                         line.ln_2->end_y()}),
              (std::vector<std::int32_t>{1, pixel + 1, 500, pixel + 1}));
}

} // namespace
