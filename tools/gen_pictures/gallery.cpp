// The graph wizard's chart-type gallery: eighteen cells in 3 rows of 6, each a small drawing of
// its chart type above its caption (row 2, column 6 holds no chart and stays empty).
//
//   row 1: area, bar, column, line, pie, scatter
//   row 2: the same in depth (3D area, bar, column, line and pie)
//   row 3: stacked bars and columns, bars and columns in a 3D frame, stacked ones in the frame

#include "tools/gen_pictures/pictures.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

constexpr Rgb background{255, 255, 255};
constexpr Rgb rule{222, 222, 228};
constexpr Rgb ink{60, 60, 70};
// The pies index all four colours by sector, stacked bars use the first three and the other charts
// the first two, so the array must keep at least four entries.
constexpr Rgb series[] = {{60, 110, 200}, {210, 70, 60}, {80, 170, 80}, {235, 185, 45}};

// Counted from 0, while rows and columns elsewhere count from 1. Letters missing from the alphabet
// in image.cpp come out as blank gaps, and an empty caption draws nothing.
constexpr const char* k_titles[gallery_rows][gallery_columns] = {
    {"Area", "Bar", "Column", "Line", "Pie", "Scatter"},
    {"Area", "Bar", "Column", "Line", "Pie", ""},
    {"Bar", "Column", "Bar", "Column", "Bar", "Column"},
};

// The depth of 3D drawings: right and up.
constexpr int depth_x = 5;
// Blocks, ribbons, areas and the frame all recede by this one offset, which keeps their slanted
// edges parallel. A 3D drawing has to leave depth_x free at its right and depth_y at its top.
constexpr int depth_y = 4;

// The right and bottom edges are exclusive: the last pixel column is right - 1, which is why the
// inclusive Image::line calls subtract 1 while fill_rect takes the bounds as they are.
struct Plot {
    int left, top, right, bottom; // pixels from left up to right, top up to bottom
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

void axes(Image& img, const Plot& p) {
    img.line(p.left, p.top, p.left, p.bottom - 1, ink);
    img.line(p.left, p.bottom - 1, p.right - 1, p.bottom - 1, ink);
}

// A block seen from the front with its top and right side receding up and to the right.
void block(Image& img, int x0, int y0, int x1, int y1, Rgb c) {
    // The two receding faces are painted first, then the front, then the rims, so that each step
    // covers the ragged edges of the one before. The faces reach depth_x beyond x1 and depth_y
    // above y0, and the caller must allow for that.
    const Rgb rim = shade(c, -0.5);
    img.fill_polygon({{double(x0), double(y0)}, {double(x0 + depth_x), double(y0 - depth_y)},
                      {double(x1 + depth_x), double(y0 - depth_y)}, {double(x1), double(y0)}},
                     shade(c, 0.35));
    img.fill_polygon({{double(x1), double(y0)}, {double(x1 + depth_x), double(y0 - depth_y)},
                      {double(x1 + depth_x), double(y1 - depth_y)}, {double(x1), double(y1)}},
                     shade(c, -0.3));
    img.fill_rect(x0, y0, x1, y1, c);
    // The silhouette's right and lower corners are pulled in by one pixel, because lines include
    // their end points and fills stop short of theirs. The three lines after it add the inner
    // edges, which meet at the front's top right corner.
    img.outline_polygon({{double(x0), double(y0)}, {double(x0 + depth_x), double(y0 - depth_y)},
                         {double(x1 + depth_x - 1), double(y0 - depth_y)}, {double(x1 + depth_x - 1), double(y1 - depth_y - 1)},
                         {double(x1 - 1), double(y1 - 1)}, {double(x0), double(y1 - 1)}},
                        rim);
    img.line(x0, y0, x1 - 1, y0, rim);
    img.line(x1 - 1, y0, x1 - 1, y1 - 1, rim);
    img.line(x1 - 1, y0, x1 + depth_x - 1, y0 - depth_y, rim);
}

void flat_box(Image& img, int x0, int y0, int x1, int y1, Rgb c) {
    img.fill_rect(x0, y0, x1, y1, c);
    img.frame_rect(x0, y0, x1, y1, shade(c, -0.5));
}

// The walls and floor that the 3D-frame charts stand in; returns the room left in front.
Plot frame3d(Image& img, const Plot& p) {
    // Here r and b are the last pixel inside the plot, not the exclusive bound. The fills
    // therefore add 1 back to r where they must reach the right edge.
    const double l = p.left, t = p.top, r = p.right - 1, b = p.bottom - 1;
    const Rgb wall{238, 238, 242}, side{226, 226, 232}, floor{212, 212, 220}, edge{150, 150, 160};
    img.fill_rect(p.left + depth_x, p.top, p.right, p.bottom - depth_y, wall);
    img.fill_polygon({{l, t + depth_y}, {l + depth_x, t}, {l + depth_x, b - depth_y}, {l, b}}, side);
    img.fill_polygon({{l, b}, {l + depth_x, b - depth_y}, {r + 1, b - depth_y}, {r + 1 - depth_x, b}}, floor);
    img.outline_polygon({{l, t + depth_y}, {l + depth_x, t}, {r, t}, {r, b - depth_y}, {r - depth_x, b}, {l, b}}, edge);
    img.line(p.left + depth_x, p.top, p.left + depth_x, p.bottom - 1 - depth_y, edge);
    img.line(p.left + depth_x, p.bottom - 1 - depth_y, p.right - 1, p.bottom - 1 - depth_y, edge);
    img.line(p.left, p.bottom - 1, p.left + depth_x, p.bottom - 1 - depth_y, edge);
    // For a plot from 0, 0 to 60, 40 this gives 2, 6 to 54, 38. It clears the edge lines and the
    // slant, but the bars' own depth is not taken off here: bars() subtracts that itself.
    return {p.left + 2, p.top + depth_y + 2, p.right - depth_x - 1, p.bottom - 2};
}

// Values of two series over five categories, from 0 to 1.
constexpr double k_upper[] = {0.45, 0.7, 0.55, 0.9, 0.75};
// Each value is below its partner in k_upper, so the second area, painted over the first, still
// leaves a band of the first visible.
constexpr double k_lower[] = {0.2, 0.35, 0.25, 0.5, 0.4};

// Spreads the values evenly from left + 1 to right - 1 and turns them upside down, since y grows
// downwards: 0 lands on bottom - 1 and 1 on top + 1. The step divides by count - 1, so count has
// to be at least 2.
std::vector<Point> series_points(const Plot& p, const double* values, int count) {
    std::vector<Point> pts;
    for (int i = 0; i < count; ++i) {
        // The division is done in double, so the steps don't lose their fractions: a width of 43
        // gives offsets 0, 10.25, 20.5, 30.75 and 41.
        const double x = p.left + 1 + (p.width() - 2) * i / double(count - 1);
        const double y = p.bottom - 1 - (p.height() - 2) * values[i];
        pts.push_back({x, y});
    }
    return pts;
}

void area(Image& img, const Plot& p) {
    for (int s = 0; s < 2; ++s) {
        std::vector<Point> pts = series_points(p, s == 0 ? k_upper : k_lower, 5);
        // The shape starts on the baseline, follows the points and returns to the baseline;
        // fill_polygon closes it along the bottom.
        std::vector<Point> shape{{double(p.left + 1), double(p.bottom - 1)}};
        shape.insert(shape.end(), pts.begin(), pts.end());
        shape.push_back({double(p.right), double(p.bottom - 1)});
        img.fill_polygon(shape, series[s]);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            img.line(int(pts[i].x), int(pts[i].y), int(pts[i + 1].x), int(pts[i + 1].y), shade(series[s], -0.5));
    }
    axes(img, p);
}

void area3d(Image& img, const Plot& p) {
    // The front face gives up a strip at the top and right, so the receding parts stay inside p.
    const Plot front{p.left, p.top + depth_y, p.right - depth_x, p.bottom};
    for (int s = 0; s < 2; ++s) {
        const Rgb c = series[s];
        std::vector<Point> pts = series_points(front, s == 0 ? k_upper : k_lower, 5);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const Point a = pts[i], b = pts[i + 1];
            // One slanted strip of the top surface for each pair of neighbouring points. A smaller
            // y is higher on screen, so b.y < a.y means a rising line, which gets the lighter
            // tint.
            img.fill_polygon({a, b, {b.x + depth_x, b.y - depth_y}, {a.x + depth_x, a.y - depth_y}},
                             shade(c, b.y < a.y ? 0.35 : 0.15));
        }
        const Point last = pts.back();
        img.fill_polygon({last, {last.x + depth_x, last.y - depth_y}, {last.x + depth_x, front.bottom - 1.0 - depth_y},
                          {last.x, front.bottom - 1.0}},
                         shade(c, -0.3));
        // The front goes on after the top strips and the right side, covering their near edges.
        // Being inside the series loop, it also covers part of the previous series.
        std::vector<Point> shape{{double(front.left + 1), double(front.bottom - 1)}};
        shape.insert(shape.end(), pts.begin(), pts.end());
        shape.push_back({last.x, double(front.bottom - 1)});
        img.fill_polygon(shape, c);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            img.line(int(pts[i].x), int(pts[i].y), int(pts[i + 1].x), int(pts[i + 1].y), shade(c, -0.5));
    }
    axes(img, front);
}

void line_chart(Image& img, const Plot& p) {
    axes(img, p);
    // The inset keeps the markers, which reach one pixel around their point, off the axis lines
    // that are already drawn.
    const Plot inner{p.left + 2, p.top + 2, p.right - 2, p.bottom - 3};
    for (int s = 0; s < 2; ++s) {
        std::vector<Point> pts = series_points(inner, s == 0 ? k_upper : k_lower, 5);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i)
            img.line(int(pts[i].x), int(pts[i].y), int(pts[i + 1].x), int(pts[i + 1].y), series[s]);
        // A second pass, so that no later segment runs over a marker. Each marker is 3 x 3 pixels:
        // from -1 up to, but not including, +2.
        for (const Point& q : pts)
            img.fill_rect(int(q.x) - 1, int(q.y) - 1, int(q.x) + 2, int(q.y) + 2, shade(series[s], -0.2));
    }
}

void line3d(Image& img, const Plot& p) {
    const Plot front{p.left, p.top + depth_y, p.right - depth_x, p.bottom};
    for (int s = 0; s < 2; ++s) {
        const Rgb c = series[s];
        // The last point falls on front.right - 1, so its far edge, depth_x further on, lands
        // exactly on p.right - 1, the plot's last column.
        std::vector<Point> pts = series_points({front.left + 1, front.top + 1, front.right, front.bottom - 2},
                                               s == 0 ? k_upper : k_lower, 5);
        for (std::size_t i = 0; i + 1 < pts.size(); ++i) {
            const Point a = pts[i], b = pts[i + 1];
            const std::vector<Point> band{a, b, {b.x + depth_x, b.y - depth_y}, {a.x + depth_x, a.y - depth_y}};
            img.fill_polygon(band, shade(c, b.y < a.y ? 0.3 : -0.1));
            img.outline_polygon(band, shade(c, -0.5));
        }
    }
    axes(img, front);
}

// Draws the bars for ten of the cells. "Across" runs over the categories and "along" is the
// direction in which bars grow; horizontal swaps the two, and with them which depth is taken off
// which side.
void bars(Image& img, const Plot& p, bool horizontal, bool deep, bool stacked) {
    // One line for each category, one column for each series. The third column is read only when
    // stacked.
    constexpr double values[3][3] = {{0.55, 0.3, 0.15}, {0.8, 0.45, 0.25}, {0.4, 0.35, 0.2}};
    const int categories = 3;
    const int per_category = stacked ? 1 : 2;
    const int extra = deep ? (horizontal ? depth_y : depth_x) : 0;
    const int room = horizontal ? p.height() - 2 - extra : p.width() - 2 - extra;
    const int slot = room / categories;
    // In a flat horizontal chart 40 pixels high, room is 38, slot 12 and thick (12 - 2) / 2 = 5,
    // leaving 2 pixels between categories. The minimum of 2 keeps bars visible in a very small
    // plot.
    const int thick = std::max(2, (slot - 2) / per_category);
    const int length_room = (horizontal ? p.width() - 2 : p.height() - 2) - (deep ? (horizontal ? depth_x : depth_y) : 0);
    // Horizontal bars are drawn from the bottom up, so each one's top face stays under the next.
    for (int k = categories - 1; k >= 0; --k) {
        for (int j = 0; j < per_category; ++j) {
            // Depth goes up and to the right, so horizontal bars must start lower by extra to fit
            // their top faces, while columns need no shift at the left.
            const int start = (horizontal ? p.top + 1 + extra : p.left + 2) + k * slot + 1 + j * thick;
            int base = 0;
            for (int s = 0; s < (stacked ? 3 : 1); ++s) {
                const int serie = stacked ? s : j;
                // Stacked shares are scaled so that the tallest pile fits: 0.8 + 0.45 + 0.25 =
                // 1.5, times 0.55 is 0.825 of the room. Side by side, the first series is raised
                // by 0.1 and peaks at 0.9.
                const double value = stacked ? values[k][s] * 0.55 : values[k][j] + (j == 0 ? 0.1 : 0.0);
                // With 38 pixels of room the first stacked category gives 11.5, 6.3 and 3.1,
                // rounded to 11, 6 and 3.
                const int length = std::max(2, static_cast<int>(std::lround(value * length_room)));
                int x0, y0, x1, y1;
                if (horizontal) {
                    x0 = p.left + 1 + base;
                    x1 = x0 + length;
                    y0 = start;
                    y1 = start + thick;
                } else {
                    // Columns grow upwards, so the base is subtracted. y1 is exclusive, which puts
                    // the lowest row of pixels directly above the axis line.
                    y1 = p.bottom - 1 - base;
                    y0 = y1 - length;
                    x0 = start;
                    x1 = start + thick;
                }
                if (deep)
                    block(img, x0, y0, x1, y1, series[serie]);
                else
                    flat_box(img, x0, y0, x1, y1, series[serie]);
                // Adding the rounded length, not the exact value, makes the next piece start on
                // the pixel where this one ended. Pieces run outwards from the axis, so in 3D the
                // next one covers the previous one's receding end.
                base += length;
            }
        }
    }
}

// Takes the whole plot even when deep, because bars() sets the depth aside itself, unlike area3d
// and line3d, which narrow the plot first.
void bar_chart(Image& img, const Plot& p, bool horizontal, bool deep, bool stacked) {
    bars(img, p, horizontal, deep, stacked);
    axes(img, p);
}

// The frame must be drawn first, as the bars stand in front of its walls. Its edges take the place
// of axes.
void framed_bars(Image& img, const Plot& p, bool horizontal, bool stacked) {
    const Plot room = frame3d(img, p);
    bars(img, room, horizontal, true, stacked);
}

// Sector limits in degrees, five for four sectors, ending at 360 so that the disc closes. The pies
// add 20 to turn the whole disc, so the last sector runs from 310 to 380, past the full turn,
// which angle_between allows.
constexpr double k_shares[] = {0, 130, 215, 290, 360};

void pie(Image& img, const Plot& p) {
    const double r = std::min(p.width(), p.height()) / 2.0 - 1;
    const double cx = p.left + p.width() / 2.0, cy = p.top + p.height() / 2.0;
    for (int s = 0; s < 4; ++s)
        img.fill_sector(cx, cy, r, r, k_shares[s] + 20, k_shares[s + 1] + 20, series[s]);
    img.outline_ellipse(cx, cy, r, r, ink);
}

void pie3d(Image& img, const Plot& p) {
    const int thick = 5;
    const double rx = p.width() / 2.0 - 1, ry = rx * 0.5;
    // The disc is moved up by half the thickness, so that disc and rim together are centred in the
    // plot.
    const double cx = p.left + p.width() / 2.0, cy = p.top + p.height() / 2.0 - thick / 2.0;
    // The rim is made of copies of the disc, from the lowest up, each covering all but the front
    // edge of the one below. The lowest copy is darker and reads as a base line; the bright disc
    // must come last.
    for (int t = thick; t >= 1; --t)
        for (int s = 0; s < 4; ++s)
            img.fill_sector(cx, cy + t, rx, ry, k_shares[s] + 20, k_shares[s + 1] + 20,
                            shade(series[s], t == thick ? -0.55 : -0.35));
    for (int s = 0; s < 4; ++s)
        img.fill_sector(cx, cy, rx, ry, k_shares[s] + 20, k_shares[s + 1] + 20, series[s]);
    img.outline_ellipse(cx, cy, rx, ry, shade(ink, 0.2));
}

void scatter(Image& img, const Plot& p) {
    axes(img, p);
    constexpr double dots[][2] = {{0.1, 0.2}, {0.25, 0.45}, {0.3, 0.25}, {0.45, 0.6}, {0.55, 0.4},
                                  {0.65, 0.75}, {0.75, 0.55}, {0.85, 0.85}, {0.9, 0.65}, {0.4, 0.8}};
    int i = 0;
    for (const auto& d : dots) {
        // The dots' fractions are mapped into a plot inset by 3 pixels, so a 3 x 3 mark stays
        // clear of the axes. For 40 pixels of height, 0.2 gives 0.2 * 34 = 6.8, cut to 6, and y is
        // bottom - 10.
        const int x = p.left + 3 + static_cast<int>(d[0] * (p.width() - 6));
        const int y = p.bottom - 4 - static_cast<int>(d[1] * (p.height() - 6));
        const Rgb c = series[i++ % 2];
        img.fill_rect(x - 1, y - 1, x + 2, y + 2, c);
    }
}

void draw_cell(Image& img, int row, int column, const Plot& p) {
    // Row and column become one two-digit number, 23 being row 2, column 3. This stays unambiguous
    // only while there are fewer than ten columns. The flags of bar_chart are horizontal, deep,
    // stacked, in that order.
    switch (row * 10 + column) {
    case 11: area(img, p); break;
    case 12: bar_chart(img, p, true, false, false); break;
    case 13: bar_chart(img, p, false, false, false); break;
    case 14: line_chart(img, p); break;
    case 15: pie(img, p); break;
    case 16: scatter(img, p); break;
    case 21: area3d(img, p); break;
    case 22: bar_chart(img, p, true, true, false); break;
    case 23: bar_chart(img, p, false, true, false); break;
    case 24: line3d(img, p); break;
    case 25: pie3d(img, p); break;
    case 31: bar_chart(img, p, true, false, true); break;
    case 32: bar_chart(img, p, false, false, true); break;
    case 33: framed_bars(img, p, true, false); break;
    case 34: framed_bars(img, p, false, false); break;
    case 35: framed_bars(img, p, true, true); break;
    case 36: framed_bars(img, p, false, true); break;
    default: break; // row 2, column 6: no chart
    }
}

// Turns control units into image pixels, rounding to the nearest: 7 units of 20 across 50 pixels
// are 17.5, so 18.
int scaled(int units, int pixels, int units_across) {
    return static_cast<int>(std::lround(static_cast<double>(units) * pixels / units_across));
}

} // namespace

// Row and column count from 1. Each edge is scaled from its absolute position instead of adding up
// rounded widths, so errors don't pile up and one cell's x1 equals its right neighbour's x0.
CellBounds gallery_cell(int row, int column) {
    return {scaled(gallery_left + gallery_cell_width * (column - 1), gallery_width, gallery_control_width),
            scaled(gallery_top + gallery_cell_height * (row - 1), gallery_height, gallery_control_height),
            scaled(gallery_left + gallery_cell_width * column, gallery_width, gallery_control_width),
            scaled(gallery_top + gallery_cell_height * row, gallery_height, gallery_control_height)};
}

Image draw_gallery() {
    Image img(gallery_width, gallery_height, background);
    const CellBounds all{gallery_cell(1, 1).x0, gallery_cell(1, 1).y0, gallery_cell(gallery_rows, gallery_columns).x1,
                         gallery_cell(gallery_rows, gallery_columns).y1};
    for (int row = 1; row <= gallery_rows; ++row) {
        for (int column = 1; column <= gallery_columns; ++column) {
            const CellBounds cell = gallery_cell(row, column);
            // The + 1 includes the closing edge, so neighbouring cells draw their shared border on
            // the same pixels and the rule stays one pixel thick.
            img.frame_rect(cell.x0, cell.y0, cell.x1 + 1, cell.y1 + 1, rule);
            // The drawing fills the upper part; the caption sits where the chosen cell's label
            // appears, about 50 to 66 pixels below the cell's top.
            const Plot plot{cell.x0 + 6, cell.y0 + 6, cell.x1 - 6, cell.y0 + 46};
            draw_cell(img, row, column, plot);
            const std::string_view title = k_titles[row - 1][column - 1];
            const int x = cell.x0 + (cell.x1 - cell.x0 - Image::text_width(title)) / 2;
            img.text(x, cell.y0 + 54, title, ink);
        }
    }
    // Drawn after the cells, because it runs over the outermost rules and must replace their
    // lighter colour.
    img.frame_rect(all.x0, all.y0, all.x1 + 1, all.y1 + 1, {180, 180, 190});
    return img;
}

} // namespace pictures
