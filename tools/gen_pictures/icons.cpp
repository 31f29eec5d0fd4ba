// The toolbar buttons' pictures (24 x 24), the command buttons' glyphs (16 x 16), the search
// button's GIF and the toolbar strip's background: plain shapes on the button face.

#include "tools/gen_pictures/pictures.h"

namespace pictures {

namespace {

constexpr Rgb ink{50, 50, 60};
constexpr Rgb white{255, 255, 255};
constexpr Rgb grey{150, 150, 155};
constexpr Rgb light_grey{205, 205, 210};
constexpr Rgb blue{45, 95, 185};
constexpr Rgb light_blue{160, 200, 240};
constexpr Rgb green{40, 150, 60};
constexpr Rgb red{205, 45, 40};
constexpr Rgb yellow{245, 200, 50};
constexpr Rgb brown{150, 100, 55};
// The GIF's clear pixels: a colour no drawing uses.
constexpr Rgb clear_key{255, 0, 255};

// The BMP files carry no transparency, so the button's own face colour is painted in as the
// background.
Image blank(int size) {
    return Image(size, size, button_face);
}

// A page with its top-right corner folded and three lines of writing.
void page(Image& img, double x0, double y0, double x1, double y1) {
    // The filled shape uses exclusive edges, while the outline below is pulled in by one pixel at
    // the right and bottom because lines include their ends. The other icons pair their fills and
    // outlines in the same way.
    const std::vector<Point> outline{{x0, y0}, {x1 - 5, y0}, {x1, y0 + 5}, {x1, y1}, {x0, y1}};
    img.fill_polygon(outline, white);
    img.outline_polygon({{x0, y0}, {x1 - 5, y0}, {x1 - 1, y0 + 4}, {x1 - 1, y1 - 1}, {x0, y1 - 1}}, ink);
    img.line(static_cast<int>(x1) - 5, static_cast<int>(y0), static_cast<int>(x1) - 5, static_cast<int>(y0) + 4, ink);
    img.line(static_cast<int>(x1) - 5, static_cast<int>(y0) + 4, static_cast<int>(x1) - 1, static_cast<int>(y0) + 4, ink);
    for (int i = 0; i < 3; ++i) {
        // Writing starts 8 pixels below the top and repeats every 3, skipping lines too near the
        // lower edge. For a page from 2 to 21 the lines are at 10, 13 and 16, all above the limit
        // of 19.
        const int y = static_cast<int>(y0) + 8 + 3 * i;
        if (y < y1 - 2)
            img.line(static_cast<int>(x0) + 2, y, static_cast<int>(x1) - 3, y, grey);
    }
}

// A stroke with a darker rim.
void rimmed_stroke(Image& img, Point a, Point b, double r, Rgb c) {
    // Paints only the dark, wider underlayer. The caller has to lay the bright stroke of radius r
    // over it, which leaves 0.9 pixels of rim on each side.
    img.stroke(a, b, r + 0.9, shade(c, -0.45));
}

void plus(Image& img, double cx, double cy, double half, double r) {
    // Both rims come before both bright strokes. Finishing one arm at a time would draw the second
    // arm's rim across the first arm where they cross; cross() and glyph_ok() keep the same order.
    rimmed_stroke(img, {cx - half, cy}, {cx + half, cy}, r, green);
    rimmed_stroke(img, {cx, cy - half}, {cx, cy + half}, r, green);
    img.stroke({cx - half, cy}, {cx + half, cy}, r, green);
    img.stroke({cx, cy - half}, {cx, cy + half}, r, green);
}

void cross(Image& img, double x0, double y0, double x1, double y1, double r) {
    rimmed_stroke(img, {x0, y0}, {x1, y1}, r, red);
    rimmed_stroke(img, {x1, y0}, {x0, y1}, r, red);
    img.stroke({x0, y0}, {x1, y1}, r, red);
    img.stroke({x1, y0}, {x0, y1}, r, red);
}

void magnifier(Image& img, double cx, double cy, double radius, double ring, Point handle_end, double handle) {
    img.fill_ellipse(cx, cy, radius, radius, light_blue);
    img.fill_arc(cx, cy, radius - ring, radius, 0, 360, ink);
    // 0.7071 is the cosine of 45 degrees, so the handle starts on the ring at its lower right.
    // With radius 7 the offset is 0.7071 * 6.5, about 4.6 pixels each way. handle_end should
    // therefore lie below and to the right.
    const double k = 0.7071 * (radius - 0.5);
    img.stroke({cx + k, cy + k}, handle_end, handle, brown);
    // The ring is painted a second time to cover the handle's rounded start, which would otherwise
    // show inside the lens.
    img.fill_arc(cx, cy, radius - ring, radius, 0, 360, ink);
    img.fill_ellipse(cx - radius * 0.35, cy - radius * 0.35, radius * 0.22, radius * 0.22, white);
}

// Coordinates are given on the 24-pixel grid and multiplied by s, so one drawing serves both the
// toolbar icon and the 16-pixel glyph. Later parts cover earlier ones: upper sheet, body, then
// lower sheet.
void printer(Image& img, double s) {
    // Rounds to the nearest pixel, for positive values only. At two thirds, 7 becomes 4.67 and
    // then 5, while 17 becomes 11.33 and then 11.
    const auto at = [s](double v) { return static_cast<int>(v * s + 0.5); };
    img.fill_rect(at(7), at(3), at(17), at(10), white);
    img.frame_rect(at(7), at(3), at(17), at(10), ink);
    img.fill_rect(at(3), at(9), at(21), at(17), light_grey);
    img.fill_rect(at(3), at(9), at(21), at(11), shade(light_grey, 0.5));
    img.frame_rect(at(3), at(9), at(21), at(17), ink);
    img.fill_rect(at(6), at(14), at(18), at(21), white);
    img.frame_rect(at(6), at(14), at(18), at(21), ink);
    img.line(at(8), at(17), at(16), at(17), grey);
    // The extra 1 makes this mark two rows high at both sizes: rows 11 and 12 at full size, 7 and
    // 8 at two thirds, where scaling alone would leave a single row.
    img.fill_rect(at(17), at(11), at(19), at(12) + 1, green);
}

Image save() {
    Image img = blank(toolbar_icon_size);
    const Rgb dark = shade(blue, -0.4);
    img.fill_polygon({{3, 3}, {19, 3}, {21, 5}, {21, 21}, {3, 21}}, blue);
    img.outline_polygon({{3, 3}, {19, 3}, {20, 4}, {20, 20}, {3, 20}}, dark);
    img.fill_rect(7, 3, 17, 10, light_grey);
    img.frame_rect(7, 3, 17, 10, dark);
    img.fill_rect(13, 5, 15, 9, dark);
    img.fill_rect(6, 13, 18, 21, white);
    img.frame_rect(6, 13, 18, 21, dark);
    img.line(8, 16, 15, 16, grey);
    img.line(8, 18, 15, 18, grey);
    return img;
}

Image print() {
    Image img = blank(toolbar_icon_size);
    printer(img, 1.0);
    return img;
}

Image find() {
    Image img = blank(toolbar_icon_size);
    page(img, 3, 2, 16, 21);
    // The lens is opaque, so it must follow the page it overlaps.
    magnifier(img, 14, 12, 5.5, 1.6, {21, 20}, 1.6);
    return img;
}

Image search() {
    Image img = blank(toolbar_icon_size);
    magnifier(img, 10, 10, 7, 2.0, {21, 21}, 2.0);
    return img;
}

Image filter() {
    Image img = blank(toolbar_icon_size);
    const std::vector<Point> funnel{{3, 4}, {21, 4}, {14, 12}, {14, 19}, {10, 22}, {10, 12}};
    img.fill_polygon(funnel, yellow);
    // The light band ends on the funnel's slanted sides: going down 2 of 8 rows moves each side in
    // by 2 * 7 / 8 = 1.75, hence about 4.8 and 19.2. Changing the funnel means recomputing both.
    img.fill_polygon({{3, 4}, {21, 4}, {19.2, 6}, {4.8, 6}}, shade(yellow, 0.5));
    img.outline_polygon({{3, 4}, {20, 4}, {13, 12}, {13, 19}, {10, 21}, {10, 12}}, ink);
    return img;
}

Image close() {
    Image img = blank(toolbar_icon_size);
    cross(img, 6.5, 6.5, 17.5, 17.5, 1.8);
    return img;
}

Image exit() {
    Image img = blank(toolbar_icon_size);
    img.fill_rect(4, 2, 14, 22, brown);
    img.fill_rect(6, 4, 12, 12, shade(brown, 0.25));
    img.frame_rect(4, 2, 14, 22, ink);
    img.fill_rect(11, 13, 13, 15, yellow);
    const Rgb dark = shade(green, -0.45);
    // The arrow comes after the door because it starts inside it, at x = 11, and has to lie on
    // top.
    img.fill_polygon({{11, 10}, {17, 10}, {17, 6.5}, {23, 12}, {17, 17.5}, {17, 14}, {11, 14}}, green);
    img.outline_polygon({{11, 10}, {17, 10}, {17, 6.5}, {22, 12}, {17, 17}, {17, 13.5}, {11, 13.5}}, dark);
    return img;
}

Image new_page() {
    Image img = blank(toolbar_icon_size);
    page(img, 3, 2, 17, 21);
    plus(img, 17, 17, 4.5, 1.3);
    return img;
}

Image add() {
    Image img = blank(toolbar_icon_size);
    plus(img, 12, 12, 7.5, 2.0);
    return img;
}

Image del() {
    Image img = blank(toolbar_icon_size);
    img.fill_polygon({{6, 7}, {18, 7}, {17, 22}, {7, 22}}, light_grey);
    img.outline_polygon({{6, 7}, {17, 7}, {16, 21}, {7, 21}}, ink);
    for (int x : {9, 12, 15})
        img.line(x, 10, x, 19, grey);
    // The lid is painted over the body's top edge. The handle's lower side falls on row 5, the
    // lid's own top line, so the two join without a gap.
    img.fill_rect(4, 5, 20, 8, grey);
    img.frame_rect(4, 5, 20, 8, ink);
    img.frame_rect(9, 3, 15, 6, ink);
    return img;
}

Image clear() {
    Image img = blank(toolbar_icon_size);
    // An eraser lying at 45 degrees: its rubber end pink, its sleeve blue.
    const Point p0{3, 15}, p1{14.3, 3.7}, p2{19.9, 9.4}, p3{8.7, 20.7};
    // The seam's ends lie on the long sides, each 4.2 pixels along both axes from the rubber end:
    // 3 + 4.2 = 7.2 and 15 - 4.2 = 10.8. Moving a corner means moving these too, or the two
    // colours no longer fill the outline.
    const Point q0{7.2, 10.8}, q3{12.9, 16.5};
    img.fill_polygon({p0, q0, q3, p3}, {240, 140, 160});
    img.fill_polygon({q0, p1, p2, q3}, blue);
    img.outline_polygon({p0, p1, p2, p3}, ink);
    img.line(7, 11, 12, 16, ink);
    img.line(3, 22, 21, 22, grey);
    return img;
}

Image undo() {
    Image img = blank(toolbar_icon_size);
    // A curve over the top from the right, ending in a head pointing down at the left.
    img.fill_arc(12.5, 13, 4.5, 7.5, 0, 180, blue);
    // Angles run counter-clockwise from the right, so this piece carries the curve on below its
    // right end. The left end, between x = 5 and 8, disappears under the arrow head drawn next.
    img.fill_arc(12.5, 13, 4.5, 7.5, 300, 360, blue);
    img.fill_polygon({{1, 12}, {11, 12}, {6, 19}}, blue);
    img.outline_polygon({{1, 12}, {10, 12}, {6, 18}}, shade(blue, -0.45));
    return img;
}

Image sms() {
    Image img = blank(toolbar_icon_size);
    img.fill_rect(2, 5, 22, 19, white);
    img.fill_polygon({{2, 5}, {22, 5}, {12, 13}}, {255, 240, 190});
    img.frame_rect(2, 5, 22, 19, ink);
    img.line(2, 5, 12, 13, ink);
    // The right-hand folds start at 21, because the envelope's edge at 22 is exclusive.
    img.line(21, 5, 12, 13, ink);
    img.line(2, 18, 9, 12, grey);
    img.line(21, 18, 15, 12, grey);
    return img;
}

Image copy_import() {
    Image img = blank(toolbar_icon_size);
    page(img, 2, 2, 15, 21);
    const Rgb dark = shade(green, -0.45);
    img.fill_polygon({{9, 13}, {16, 13}, {16, 9.5}, {23, 15}, {16, 20.5}, {16, 17}, {9, 17}}, green);
    img.outline_polygon({{9, 13}, {16, 13}, {16, 9.5}, {22, 15}, {16, 20}, {16, 16.5}, {9, 16.5}}, dark);
    return img;
}

Image image_file() {
    Image img = blank(toolbar_icon_size);
    img.fill_rect(2, 4, 22, 20, light_blue);
    img.fill_ellipse(16, 9, 2.6, 2.6, yellow);
    img.fill_polygon({{3, 19}, {9, 10}, {14, 16}, {17, 13}, {21, 19}}, green);
    img.frame_rect(2, 4, 22, 20, ink);
    // The white inner border comes last, since it has to cut off the hills, which reach into the
    // rows and columns it covers.
    img.frame_rect(3, 5, 21, 19, white);
    return img;
}

Image other() {
    Image img = blank(toolbar_icon_size);
    for (double x : {5.5, 12.0, 18.5})
        img.fill_ellipse(x, 12, 2.4, 2.4, blue);
    return img;
}

Image glyph_close() {
    Image img = blank(button_glyph_size);
    cross(img, 4, 4, 12, 12, 1.3);
    return img;
}

Image glyph_ok() {
    Image img = blank(button_glyph_size);
    rimmed_stroke(img, {3, 8.5}, {6.5, 12}, 1.4, green);
    rimmed_stroke(img, {6.5, 12}, {13, 4}, 1.4, green);
    img.stroke({3, 8.5}, {6.5, 12}, 1.4, green);
    img.stroke({6.5, 12}, {13, 4}, 1.4, green);
    return img;
}

Image glyph_print() {
    Image img = blank(button_glyph_size);
    printer(img, 16.0 / 24.0);
    return img;
}

Image search_glyph() {
    // Starts from the clear colour instead of the button face, so that every pixel the magnifier
    // leaves alone becomes transparent in the GIF.
    Image img(button_glyph_size, button_glyph_size, clear_key);
    magnifier(img, 6.5, 6.5, 5, 1.5, {14.5, 14.5}, 1.5);
    return img;
}

Image toolbar_background() {
    Image img(16, 64, white);
    // Covers the whole image, so the white it was created with doesn't remain. The strip runs from
    // nearly white at the top to a blue-grey at the bottom.
    img.vertical_gradient(0, 0, 16, 64, {252, 252, 253}, {214, 221, 233});
    return img;
}

} // namespace

// Returns the complete file as bytes. The clear colour is passed for each GIF and so takes one of
// its 256 palette places; with too many colours encode_gif gives an empty string, which is handed
// on unchanged.
std::string Picture::file() const {
    return format == Format::Gif ? encode_gif(image, clear_key) : encode_bmp(image);
}

std::vector<Picture> workshop_pictures() {
    std::vector<Picture> all;
    // Fixes the format to BMP, so a name given to this helper must end in .bmp. The GIF is added
    // directly because its format differs. Images are moved into the list, not copied.
    const auto bmp = [&](const char* name, Image image) { all.push_back({name, Format::Bmp, std::move(image)}); };
    bmp("pics\\sms.bmp", sms());
    bmp("pics\\wtb_add.bmp", add());
    bmp("pics\\wtb_clear.bmp", clear());
    bmp("pics\\wtb_close.bmp", close());
    bmp("pics\\wtb_copyimport.bmp", copy_import());
    bmp("pics\\wtb_del.bmp", del());
    bmp("pics\\wtb_exit.bmp", exit());
    bmp("pics\\wtb_filter.bmp", filter());
    bmp("pics\\wtb_find.bmp", find());
    bmp("pics\\wtb_imge.bmp", image_file());
    bmp("pics\\wtb_new.bmp", new_page());
    bmp("pics\\wtb_other.bmp", other());
    bmp("pics\\wtb_print.bmp", print());
    bmp("pics\\wtb_save.bmp", save());
    bmp("pics\\wtb_search.bmp", search());
    bmp("pics\\wtb_undo.bmp", undo());
    bmp(".\\bmp\\u_close.bmp", glyph_close());
    bmp(".\\bmp\\u_ok.bmp", glyph_ok());
    bmp(".\\bmp\\u_print.bmp", glyph_print());
    all.push_back({".\\bmp\\search.gif", Format::Gif, search_glyph()});
    bmp("resvqpic\\toolbar.bmp", toolbar_background());
    // This picture is drawn by gallery.cpp and has its own size, unlike the square icons above.
    bmp("resvqpic\\win\\grgallry.bmp", draw_gallery());
    return all;
}

} // namespace pictures
