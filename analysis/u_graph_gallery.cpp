// The chart-type gallery and the etched separator line.

#include "analysis/windows.h"

#include "runtime/core/convert.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/paint/units.h"
#include "runtime/ui/dialogs.h"

#include <array>
#include <cmath>

namespace analysis {
namespace {

using Row = std::array<const char*, UGraphGallery::columns>;

// The chart name of each cell; row 2, column 6 holds no chart.
constexpr std::array<Row, UGraphGallery::rows> k_graph_types{{
    {"areagraph", "bargraph", "colgraph", "linegraph", "piegraph", "scattergraph"},
    {"area3d", "bar3dgraph", "col3dgraph", "line3d", "pie3d", "error"},
    {"barstackgraph", "colstackgraph", "bar3dobjgraph", "col3dobjgraph", "barstack3dobjgraph", "colstack3dobjgraph"},
}};
// Captions of rows 1 and 2, and of row 3.
constexpr Row k_titles1{"Area", "Bar", "Column", "Line", "Pie", "Scatter"};
// Row 3 alternates bar and column charts, so its captions differ from those of the rows above.
constexpr Row k_titles3{"Bar", "Column", "Bar", "Column", "Bar", "Column"};

// Row and column count from 1. The cell's entry in k_graph_types is the filler "error", so a query
// has to test the cell, not the name.
bool is_empty_cell(std::int16_t row, std::int16_t col) {
    return row == 2 && col == 6;
}

} // namespace

// ---- u_line ----

ULine::ULine() {
    resize(1458, 72);
    set_back_color(67108864);
    set_text("none");
    ln_1 = &rt::add_control<rt::Line>(*this, "ln_1");
    ln_1->set_line_color(il_color1);
    ln_1->set_line_thickness(1);
    ln_1->set_begin_x(55);
    ln_1->set_begin_y(20);
    ln_1->set_end_x(1426);
    ln_1->set_end_y(20);
    ln_2 = &rt::add_control<rt::Line>(*this, "ln_2");
    ln_2->set_line_color(il_color2);
    ln_2->set_line_thickness(1);
    ln_2->set_begin_x(55);
    ln_2->set_begin_y(28);
    ln_2->set_end_x(1426);
    ln_2->set_end_y(28);
}

// Lays the separator out for a new width, with end points relative to this object. The colours are
// set again, so a change to il_color1 or il_color2 shows from the next call on. For width 500 the
// grey line runs from (1, 1) to (500, 1).
void ULine::of_resize(std::int16_t ai_x, std::int16_t ai_y, std::int16_t ai_width) {
    move(ai_x, ai_y);
    resize(ai_width, 10);
    ln_1->set_line_color(il_color1);
    ln_2->set_line_color(il_color2);
    // The white line lies one pixel below the grey one, whatever the resolution.
    const std::int32_t pixel = rt::pixels_to_units(1, rt::Axis::Vertical);
    ln_2->set_begin_x(1);
    ln_2->set_begin_y(pixel + 1);
    ln_2->set_end_x(ai_width);
    ln_2->set_end_y(pixel + 1);
    ln_1->set_begin_x(1);
    ln_1->set_begin_y(1);
    ln_1->set_end_x(ai_width);
    ln_1->set_end_y(1);
}

// ---- u_graph_gallery ----

UGraphGallery::UGraphGallery() {
    resize(2217, 1100);
    set_border(true);
    set_back_color(78682240);
    p_gallery = &rt::add_control<rt::Picture>(*this, "p_gallery");
    p_gallery->move(23, 40);
    // constructor() replaces this size with one taken from the frame mle_1.
    p_gallery->resize(1792, 992);
    p_gallery->set_picture_name("resvqpic\\win\\grgallry.bmp");

    st_1 = &rt::add_control<rt::StaticText>(*this, "st_1");
    st_1->move(1861, 860);
    st_1->resize(201, 68);
    st_1->set_visible(false);
    st_1->set_enabled(false);
    st_1->set_text("none");
    rt::Font caption = st_1->font();
    caption.face = "Arial";
    caption.size = -9;
    caption.weight = 400;
    caption.pitch = 2;
    caption.family = 2;
    st_1->set_font(caption);
    st_1->set_text_color(16777215);
    st_1->set_back_color(8388608);
    st_1->set_alignment(rt::Alignment::Right);

    rt::Font button_font = rt::default_control_font();
    button_font.face = "宋体";
    button_font.size = -9;
    button_font.weight = 400;
    button_font.charset = 134;
    button_font.pitch = 2;
    cb_ok = &rt::add_control<rt::CommandButton>(*this, "cb_ok");
    cb_ok->move(1883, 80);
    cb_ok->resize(293, 108);
    cb_ok->set_text("&Y 确定");
    cb_ok->set_default(true);
    cb_ok->set_tab_order(20);
    cb_ok->set_font(button_font);
    cb_cancel = &rt::add_control<rt::CommandButton>(*this, "cb_cancel");
    cb_cancel->move(1883, 248);
    cb_cancel->resize(293, 108);
    cb_cancel->set_text("&N 取消");
    cb_cancel->set_cancel(true);
    cb_cancel->set_tab_order(10);
    cb_cancel->set_font(button_font);

    mle_1 = &rt::add_control<rt::MultiLineEdit>(*this, "mle_1");
    mle_1->move(9, 32);
    mle_1->resize(1815, 1008);
    mle_1->set_back_color(16777215);
    mle_1->set_border(true);
    mle_1->set_border_style(5);
    mle_1->set_tab_order(30);
    rt::Font frame_font = mle_1->font();
    frame_font.face = "MS Sans Serif";
    frame_font.size = -8;
    frame_font.weight = 700;
    mle_1->set_font(frame_font);
    // The frame lies behind the picture.
    mle_1->send_to_bottom();
}

// Fits the picture into the frame: 1815 - 20 = 1795 wide and 1008 - 20 = 988 high. At (23, 40) it
// then ends at 1818 and 1028, inside the frame's 1824 and 1040.
void UGraphGallery::constructor() {
    p_gallery->resize(mle_1->width() - 20, mle_1->height() - 20);
}

// Hands over the current choice and answers 1, or 0 if there is none. Row and column are written
// in both cases, but as_type is left as it was on 0, so the caller must look at the result first.
std::int16_t UGraphGallery::uf_query_gallery(std::int16_t& ai_row, std::int16_t& ai_col, std::string& as_type) {
    ai_row = ii_row;
    ai_col = ii_col;
    if (is_empty_cell(ii_row, ii_col))
        return 0;
    // Row and column are 0 until the first click on a cell.
    if (ii_row < 1 || ii_col < 1)
        return 0;
    as_type = is_graphtype;
    return 1;
}

// Does nothing itself: the owner reacts through a handler bound under the gallery's control name,
// such as uo_type.gallery_ok.
std::optional<std::int32_t> UGraphGallery::gallery_ok(std::uint32_t, std::int32_t) {
    return std::nullopt;
}

std::optional<std::int32_t> UGraphGallery::gallery_cancel(std::uint32_t, std::int32_t) {
    return std::nullopt;
}

void UGraphGallery::p_gallery_clicked() {
    const std::int32_t x = p_gallery->pointer_x();
    const std::int32_t y = p_gallery->pointer_y();
    const std::int32_t right = grid_left + columns * cell_width;
    const std::int32_t bottom = grid_top + rows * cell_height;
    // A click off the table hides the caption but keeps ii_row, ii_col and the type, so a query
    // still answers the last choice.
    if (x < grid_left || x > right || y < grid_top || y > bottom) {
        st_1->hide();
        rt::beep(1);
        return;
    }
    // Adding 1 before the cut makes the numbers start at 1. With left edge 25 and cell width 287,
    // x = 311 gives 1.997 and so column 1, and x = 312 gives 2.
    const auto col = static_cast<std::int16_t>(std::trunc(static_cast<double>(x - grid_left) / cell_width + 1));
    const auto row = static_cast<std::int16_t>(std::trunc(static_cast<double>(y - grid_top) / cell_height + 1));
    // The outer right and bottom edges pass the range test but lie beyond the last cell: such a
    // click is no click on the table and changes nothing.
    if (col > columns || row > rows)
        return;
    ii_col = col;
    ii_row = row;
    const Row& titles = ii_row == 3 ? k_titles3 : k_titles1;
    // Row 3, column 5 gives x = 287 * 4 + 23 + 75 = 1246 and y = 308 * 3 + 20 - 40 = 904.
    const std::int32_t caption_x = cell_width * (ii_col - 1) + p_gallery->x() + 75;
    const std::int32_t caption_y = cell_height * ii_row + 10 * (ii_row - 1) - p_gallery->y();
    st_1->set_text(titles[static_cast<std::size_t>(ii_col - 1)]);
    st_1->hide();
    if (is_empty_cell(ii_row, ii_col)) {
        rt::beep(1);
    } else {
        st_1->move(caption_x, caption_y);
        st_1->show();
    }
    // For the empty cell this stores "error" over the earlier choice; uf_query_gallery holds it
    // back, but a direct read of is_graphtype sees it.
    is_graphtype = k_graph_types[static_cast<std::size_t>(ii_row - 1)][static_cast<std::size_t>(ii_col - 1)];
}

// Relies on the click that comes before it to set the cell. The event then goes the way of the OK
// button, so the owner gets the same gallery_ok from both.
void UGraphGallery::p_gallery_doubleclicked() {
    rt::trigger_event(*cb_ok, "clicked");
}

void UGraphGallery::cb_ok_clicked() {
    rt::trigger_event(*this, "gallery_ok");
}

void UGraphGallery::cb_cancel_clicked() {
    rt::trigger_event(*this, "gallery_cancel");
}

} // namespace analysis
