#pragma once
// A small RGB raster for the pictures the system draws itself: filled shapes on pixel centres,
// lines, a 5 x 7 pixel alphabet, and the two file formats the windows load (24-bit uncompressed
// BMP, GIF with an optional transparent colour).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace pictures {

struct Rgb {
    std::uint8_t r{0};
    std::uint8_t g{0};
    std::uint8_t b{0};
    friend bool operator==(const Rgb&, const Rgb&) = default;
};

// `c` mixed toward white (amount > 0) or black (amount < 0), amount from -1 to 1.
Rgb shade(Rgb c, double amount);

struct Point {
    double x{0};
    double y{0};
};

class Image {
public:
    Image(int width, int height, Rgb background);

    int width() const { return m_width; }
    int height() const { return m_height; }
    Rgb at(int x, int y) const { return m_pixels[static_cast<std::size_t>(y * m_width + x)]; }
    // Pixels outside the image are ignored.
    void set(int x, int y, Rgb c);

    // Rectangles cover x from x0 up to but without x1, the same for y.
    void fill_rect(int x0, int y0, int x1, int y1, Rgb c);
    void frame_rect(int x0, int y0, int x1, int y1, Rgb c);
    // Top to bottom from `top` to `bottom`.
    void vertical_gradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom);
    // A line one pixel wide through the pixels with centres at the end points.
    void line(int x0, int y0, int x1, int y1, Rgb c);
    // Every pixel whose centre lies inside the polygon (corners in pixel-edge coordinates).
    void fill_polygon(const std::vector<Point>& corners, Rgb c);
    // The polygon's edges as one-pixel lines between its corners (rounded down to pixels).
    void outline_polygon(const std::vector<Point>& corners, Rgb c);
    // Every pixel whose centre lies at most `r` from the segment, for thick strokes.
    void stroke(Point a, Point b, double r, Rgb c);
    // An ellipse around (cx, cy) with radii rx, ry; `outline` draws its inner rim one pixel wide.
    void fill_ellipse(double cx, double cy, double rx, double ry, Rgb c);
    void outline_ellipse(double cx, double cy, double rx, double ry, Rgb c);
    // The part of the ellipse between the angles `from` and `to` (degrees, counter-clockwise from
    // three o'clock, as the eye sees it on screen).
    void fill_sector(double cx, double cy, double rx, double ry, double from, double to, Rgb c);
    // The ring between radii r0 and r1 around (cx, cy), between the angles as for fill_sector.
    void fill_arc(double cx, double cy, double r0, double r1, double from, double to, Rgb c);

    // Text in the 5 x 7 alphabet with its top-left corner at (x, y); letters it lacks are blanks.
    void text(int x, int y, std::string_view s, Rgb c);
    static int text_width(std::string_view s);
    static constexpr int text_height = 7;

    const std::vector<Rgb>& pixels() const { return m_pixels; }

private:
    int m_width;
    int m_height;
    std::vector<Rgb> m_pixels;
};

// The image as a BMP file: BITMAPFILEHEADER, BITMAPINFOHEADER, 24 bits a pixel, rows bottom-up,
// each padded to four bytes, no compression.
std::string encode_bmp(const Image& image);

// The image as a GIF89a file with one frame; pixels of the colour `transparent` are left clear.
// Empty when the image has more than 256 colours.
std::string encode_gif(const Image& image, std::optional<Rgb> transparent = std::nullopt);

} // namespace pictures
