/*
 * Checks unit conversion, colour resolution, text widths and the recording of a display list with
 * exact expected numbers. The conversion and colour tests call free functions, while the recording
 * tests draw through a RecordingPainter and then read the DisplayList it was given. Installed
 * screen metrics are shared by the whole process, so the test that changes them has to put the
 * headless ones back before it ends. The recorder tests follow one path: layout coordinates go
 * through transform and clip, and the list holds the device result.
 */
#include "runtime/paint/display_list.h"
#include "runtime/paint/text_metrics.h"
#include "runtime/paint/units.h"

#include "runtime/test/gbk_printing.h"

#include <gtest/gtest.h>

namespace rt {
namespace {

TEST(Units, HeadlessMetricsConvertEachAxisApart) {
    const ScreenMetrics m = headless_screen_metrics();
    EXPECT_EQ(pixels_to_units(1, Axis::Vertical, m), 4);
    EXPECT_EQ(pixels_to_units(1, Axis::Horizontal, m), 5); // 32/7 rounds up
    EXPECT_EQ(pixels_to_units(7, Axis::Horizontal, m), 32);
    EXPECT_EQ(pixels_to_units(1024, Axis::Horizontal, m), 4681);
    EXPECT_EQ(pixels_to_units(768, Axis::Vertical, m), 3072);
    EXPECT_EQ(units_to_pixels(3072, Axis::Horizontal, m), 672);
    EXPECT_EQ(units_to_pixels(2, Axis::Vertical, m), 1); // half a pixel rounds away from zero
    EXPECT_EQ(pixels_to_units(-1, Axis::Vertical, m), -4);
    // 72 points are one inch, so 96 pixels at 4 units each: 384.
    EXPECT_DOUBLE_EQ(points_to_units(72, Axis::Vertical, m), 384);
    EXPECT_DOUBLE_EQ(units_to_points(384, Axis::Vertical, m), 72);
}

TEST(Units, InstalledMetricsServeTheDefaultArguments) {
    ScreenMetrics large = headless_screen_metrics();
    large.char_height = 20;
    install_screen_metrics(large);
    // A character height of 20 makes a pixel 3.2 units high instead of 4, so 5 pixels are 16 units
    // and not 20.
    EXPECT_EQ(pixels_to_units(5, Axis::Vertical), 16);
    // Without this, later tests that leave out the metrics argument would convert with the height
    // of 20.
    install_screen_metrics(headless_screen_metrics());
    EXPECT_EQ(pixels_to_units(5, Axis::Vertical), 20);
}

TEST(Color, CodesResolveOnlyAtTheDevice) {
    EXPECT_EQ(resolve_color(rgb(255, 0, 0)), (Rgb{255, 0, 0}));
    // Red sits in the lowest byte and green in the next: 255 + 255 * 256 = 65535, which is yellow.
    EXPECT_EQ(resolve_color(65535), (Rgb{255, 255, 0}));
    EXPECT_EQ(resolve_color(color::WindowText), (Rgb{0, 0, 0}));
    EXPECT_EQ(resolve_color(color::ButtonFace), resolve_color(color::ButtonFaceAlt));
    EXPECT_EQ(resolve_color(color::WindowBackground), (Rgb{255, 255, 255}));
    EXPECT_EQ(rgb(255, 243, 228), 15004671);
    EXPECT_FALSE(resolve_color(color::Transparent));
    EXPECT_FALSE(resolve_color(color::TransparentInDataWindow));
    EXPECT_EQ(shade(rgb(200, 100, 0), 0.5), rgb(100, 50, 0));
    // Each channel stops at 255: 200 * 2 would be 400, while 100 * 2 = 200 still fits.
    EXPECT_EQ(shade(rgb(200, 100, 0), 2), rgb(255, 200, 0));
    EXPECT_EQ(shade(color::Transparent, 0.5), color::Transparent);
}

TEST(TextMetrics, ChineseCharactersAreOneEmAndSizesFollowTheFont) {
    Font points9;
    points9.size = -9;
    Font pixels12;
    pixels12.size = 12;
    EXPECT_DOUBLE_EQ(points9.point_size(), pixels12.point_size());
    EXPECT_DOUBLE_EQ(text_width_em("中文"), 2.0);
    EXPECT_DOUBLE_EQ(text_width_points(points9, "中"), 9.0);
    EXPECT_GT(text_width_em("WWW"), text_width_em("iii"));
    // 9 points at 1.2 line height are 10.8 points, 14.4 pixels at 96 dpi, and 57.6 units at 4 per
    // pixel.
    EXPECT_DOUBLE_EQ(text_height_units(points9, headless_screen_metrics()), 9 * 1.2 * 96 / 72 * 4);
}

TEST(RecordingPainter, RecordsInDeviceCoordinatesThroughTheTransform) {
    DisplayList list;
    RecordingPainter painter(list);
    painter.set_pen({255, 2, PenStyle::Dash});
    painter.set_brush({65535});
    painter.draw_rect({10, 20, 30, 40});
    painter.save();
    // The order counts: scaling first would double this offset to 200. As it stands, x = 1 of the
    // line below lands at 100 + 2 * 1 = 102.
    painter.translate(100, 100);
    painter.scale(2, 2);
    painter.clip({0, 0, 50, 50});
    painter.draw_line({1, 2}, {3, 4});
    Point triangle[] = {{0, 0}, {10, 0}, {5, 5}};
    painter.draw_polygon(triangle);
    painter.draw_pie({0, 0, 10, 10}, 90, -45);
    painter.restore();
    painter.set_font({"宋体", -9, 700});
    painter.set_text_color(color::WindowText);
    painter.set_text_background(65535);
    painter.draw_text({5, 5, 100, 20}, "标题", HAlign::Center, VAlign::Middle);

    // The pen stays 2 wide under the doubled scale, because its width is in device pixels. The
    // text line has neither offset nor clip, since restore() took both back.
    EXPECT_EQ(
        test::utf8(list.dump()),
        test::utf8("rect 10,20 30x40 pen=255/2/dash brush=65535\n"
                   "line 102,104 106,108 pen=255/2/dash clip=100,100 100x100\n"
                   "polygon 100,100 120,100 110,110 pen=255/2/dash brush=65535 clip=100,100 100x100\n"
                   "pie 100,100 20x20 start=90 sweep=-45 pen=255/2/dash brush=65535 clip=100,100 100x100\n"
                   "text 5,5 100x20 \"标题\" font=宋体/-9/700 color=33554432 back=65535 "
                   "align=center/middle\n"));
    EXPECT_EQ(list.count(ItemKind::Polygon), 1u);
    EXPECT_EQ(list.texts(), std::vector<std::string>{"标题"});
}

TEST(RecordingPainter, ClipsNestAndAppendMovesItems) {
    DisplayList list;
    RecordingPainter painter(list);
    painter.clip({0, 0, 100, 100});
    painter.save();
    // Meets the outer clip in 50..100 on both axes, hence 50x50 and not the 100x100 asked for.
    painter.clip({50, 50, 100, 100});
    painter.draw_ellipse({60, 60, 10, 10});
    painter.restore();
    painter.draw_ellipse({0, 0, 10, 10});
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list.items()[0].clip, (Rect{50, 50, 50, 50}));
    EXPECT_EQ(list.items()[1].clip, (Rect{0, 0, 100, 100}));

    DisplayList page;
    // The offset has to move the clip along with the shape, or the ellipse would be cut at its old
    // place.
    page.append(list, 10, 20);
    EXPECT_EQ(page.items()[0].rect, (Rect{70, 80, 10, 10}));
    EXPECT_EQ(page.items()[0].clip, (Rect{60, 70, 50, 50}));
}

} // namespace
} // namespace rt
