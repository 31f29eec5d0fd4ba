// The raster, its shapes and alphabet, and the BMP and GIF writers.

#include "tools/gen_pictures/image.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <numbers>
#include <unordered_map>

namespace pictures {

namespace {

std::uint8_t mix(std::uint8_t from, int to, double amount) {
    return static_cast<std::uint8_t>(std::lround(from + (to - from) * amount));
}

// Angle of (x, y) around (cx, cy) in degrees from 0 to 360, counter-clockwise on screen.
double angle_of(double x, double y, double cx, double cy) {
    // Screen y grows downwards, so the difference is taken as cy - y to make angles rise
    // counter-clockwise. atan2 yields negative values for the lower half, which the next line
    // moves up by 360.
    double a = std::atan2(cy - y, x - cx) * 180.0 / std::numbers::pi;
    return a < 0 ? a + 360.0 : a;
}

// Measures how far a lies past from, modulo a full turn, so ranges may cross 360. For 310 to 380,
// the angle 10 is 60 past the start and within the span of 70, while 200 is 250 past it and
// outside. Both ends belong to the range; a to below from matches nothing.
bool angle_between(double a, double from, double to) {
    const double span = to - from;
    if (span >= 360.0)
        return true;
    double d = std::fmod(a - from, 360.0);
    if (d < 0)
        d += 360.0;
    return d <= span;
}

// The 5 x 7 alphabet: the letters the gallery's captions need.
struct Glyph {
    char letter;
    // Letters may differ in width, but all seven rows of one letter must be equally long, as
    // glyph_width measures only the first.
    const char* rows[7];
};

constexpr Glyph k_glyphs[] = {
    {'A', {".###.", "#...#", "#...#", "#####", "#...#", "#...#", "#...#"}},
    {'B', {"####.", "#...#", "#...#", "####.", "#...#", "#...#", "####."}},
    {'C', {".###.", "#...#", "#....", "#....", "#....", "#...#", ".###."}},
    {'L', {"#....", "#....", "#....", "#....", "#....", "#....", "#####"}},
    {'P', {"####.", "#...#", "#...#", "####.", "#....", "#....", "#...."}},
    {'S', {".####", "#....", "#....", ".###.", "....#", "....#", "####."}},
    {'a', {".....", ".....", ".###.", "....#", ".####", "#...#", ".####"}},
    {'c', {"....", "....", ".###", "#...", "#...", "#...", ".###"}},
    {'e', {".....", ".....", ".###.", "#...#", "#####", "#....", ".###."}},
    {'i', {".#.", "...", "##.", ".#.", ".#.", ".#.", "###"}},
    {'l', {"##.", ".#.", ".#.", ".#.", ".#.", ".#.", "###"}},
    {'m', {".....", ".....", "##.#.", "#.#.#", "#.#.#", "#.#.#", "#.#.#"}},
    {'n', {".....", ".....", "#.##.", "##..#", "#...#", "#...#", "#...#"}},
    {'o', {".....", ".....", ".###.", "#...#", "#...#", "#...#", ".###."}},
    {'r', {".....", ".....", "#.##.", "##..#", "#....", "#....", "#...."}},
    {'t', {".#..", ".#..", "####", ".#..", ".#..", ".#.#", "..#."}},
    {'u', {".....", ".....", "#...#", "#...#", "#...#", "#..##", ".##.#"}},
};

const Glyph* glyph(char letter) {
    for (const Glyph& g : k_glyphs)
        if (g.letter == letter)
            return &g;
    return nullptr;
}

int glyph_width(char letter) {
    const Glyph* g = glyph(letter);
    // A character without a glyph, such as a space, counts as 3 blank pixels.
    return g ? static_cast<int>(std::string_view(g->rows[0]).size()) : 3;
}

// Least significant byte first, the order both BMP and GIF use for their numbers.
void put_u16(std::string& out, unsigned v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put_u32(std::string& out, std::uint32_t v) {
    put_u16(out, v & 0xFFFF);
    put_u16(out, v >> 16);
}

// Codes of varying width, least significant bit first, as GIF packs them.
class CodeWriter {
public:
    void write(unsigned code, int width) {
        // The new code goes above the bits still waiting. At most 7 are left over from the last
        // call, so even a 12-bit code fits the 32-bit buffer. The code must not have bits beyond
        // its width, or they would spoil the next one.
        m_bits |= static_cast<std::uint32_t>(code) << m_count;
        m_count += width;
        // Writing 4, 5 and 1 with 3 bits each gathers 4 + 40 + 64 = 108 in nine bits: the byte 108
        // goes out and one bit stays behind.
        while (m_count >= 8) {
            m_bytes.push_back(static_cast<char>(m_bits & 0xFF));
            m_bits >>= 8;
            m_count -= 8;
        }
    }
    // Flushes the last partial byte, its upper bits zero, and moves the result out, so a writer
    // serves for one stream only.
    std::string finish() {
        if (m_count > 0)
            m_bytes.push_back(static_cast<char>(m_bits & 0xFF));
        m_bits = 0;
        m_count = 0;
        return std::move(m_bytes);
    }

private:
    std::string m_bytes;
    std::uint32_t m_bits{0};
    int m_count{0};
};

// Replaces repeated runs by codes for strings already seen. With a minimum size of 2, the indices
// 1, 1, 1, 1 become 4 (clear), 1, 6 (the pair 1, 1), 1 and 5 (end). Each index must be below 1 <<
// min_code_size.
std::string lzw(const std::vector<std::uint8_t>& indices, int min_code_size) {
    const unsigned clear = 1u << min_code_size;
    const unsigned end = clear + 1;
    CodeWriter out;
    // Maps a known string plus one more index to its code. The key holds the string's code above
    // the low 8 bits, which hold the index, so different pairs can't collide.
    std::unordered_map<std::uint32_t, unsigned> table;
    int width = min_code_size + 1;
    // Codes below clear stand for the indices themselves, then come clear and end, so the first
    // string added gets end + 1: 6 for a minimum size of 2.
    unsigned last = end; // the code last added to the table
    out.write(clear, width);
    if (indices.empty()) {
        out.write(end, width);
        return out.finish();
    }
    unsigned prefix = indices[0];
    for (std::size_t i = 1; i < indices.size(); ++i) {
        const std::uint32_t key = (prefix << 8) | indices[i];
        const auto found = table.find(key);
        if (found != table.end()) {
            // The longer string is known, so nothing is written yet and the match goes on growing.
            prefix = found->second;
            continue;
        }
        out.write(prefix, width);
        table.emplace(key, ++last);
        // Starting at 3 bits, codes 6 and 7 still fit. Once 8 is added, last reaches 1 << 3 and
        // the next code is written with 4 bits. The reader widens by the same rule, so moving this
        // step would put the two out of step. GIF codes stop at 12 bits.
        if (last >= (1u << width) && width < 12)
            ++width;
        // 4095 is the largest 12-bit code, so the table is full. The clear code has to go out at
        // the old width before the width and the numbering start again.
        if (last == 4095) {
            out.write(clear, width);
            table.clear();
            width = min_code_size + 1;
            last = end;
        }
        // The index that broke the match begins the next string.
        prefix = indices[i];
    }
    // The string still being matched has not been written yet; for non-empty input there is always
    // one.
    out.write(prefix, width);
    out.write(end, width);
    return out.finish();
}

} // namespace

// The sign picks the target, white for positive and black for negative amounts, and the size says
// how far to go: -0.5 turns 200 into 100. Sizes above 1 count as 1.
Rgb shade(Rgb c, double amount) {
    const int to = amount >= 0 ? 255 : 0;
    const double a = std::min(1.0, std::fabs(amount));
    return {mix(c.r, to, a), mix(c.g, to, a), mix(c.b, to, a)};
}

Image::Image(int width, int height, Rgb background)
    : m_width(width), m_height(height), m_pixels(static_cast<std::size_t>(width * height), background) {}

// Pixels are stored row by row from the top. Every shape below writes through here, so drawings
// may run over the image's edges and are simply cut off.
void Image::set(int x, int y, Rgb c) {
    if (x >= 0 && y >= 0 && x < m_width && y < m_height)
        m_pixels[static_cast<std::size_t>(y * m_width + x)] = c;
}

// x1 and y1 are exclusive, so an empty or reversed rectangle paints nothing.
void Image::fill_rect(int x0, int y0, int x1, int y1, Rgb c) {
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            set(x, y, c);
}

void Image::frame_rect(int x0, int y0, int x1, int y1, Rgb c) {
    // Takes the same exclusive bounds as fill_rect; the - 1 turns them into the last pixels,
    // because line paints both its ends. The rectangle has to hold at least one pixel.
    line(x0, y0, x1 - 1, y0, c);
    line(x0, y1 - 1, x1 - 1, y1 - 1, c);
    line(x0, y0, x0, y1 - 1, c);
    line(x1 - 1, y0, x1 - 1, y1 - 1, c);
}

void Image::vertical_gradient(int x0, int y0, int x1, int y1, Rgb top, Rgb bottom) {
    const int rows = y1 - y0;
    for (int y = y0; y < y1; ++y) {
        // Dividing by rows - 1 gives the last row exactly the bottom colour. A single row would
        // divide by zero, so it takes the top colour.
        const double t = rows > 1 ? static_cast<double>(y - y0) / (rows - 1) : 0.0;
        const Rgb c{mix(top.r, bottom.r, t), mix(top.g, bottom.g, t), mix(top.b, bottom.b, t)};
        for (int x = x0; x < x1; ++x)
            set(x, y, c);
    }
}

// Bresenham's line in whole numbers, painting both end points. From (0, 0) to (3, 1) it sets (0,
// 0), (1, 0), (2, 1) and (3, 1).
void Image::line(int x0, int y0, int x1, int y1, Rgb c) {
    const int dx = std::abs(x1 - x0);
    const int dy = -std::abs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1;
    const int sy = y0 < y1 ? 1 : -1;
    // err weighs the steps still owed in x against those in y. dy is kept negative, so both tests
    // below can use the same doubled error, and one pass may step in both directions for a
    // diagonal move.
    int err = dx + dy;
    for (;;) {
        set(x0, y0, c);
        if (x0 == x1 && y0 == y1)
            return;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

// Scans row by row: finds where the edges cross the row's centre line, sorts the crossings and
// fills between each pair. The last corner joins the first, and overlapping parts follow the
// even-odd rule.
void Image::fill_polygon(const std::vector<Point>& corners, Rgb c) {
    if (corners.size() < 3)
        return;
    double top = corners[0].y, bottom = corners[0].y;
    for (const Point& p : corners) {
        top = std::min(top, p.y);
        bottom = std::max(bottom, p.y);
    }
    for (int y = std::max(0, static_cast<int>(std::floor(top))); y < std::min(m_height, static_cast<int>(std::ceil(bottom)));
         ++y) {
        const double py = y + 0.5;
        std::vector<double> crossings;
        for (std::size_t i = 0; i < corners.size(); ++i) {
            const Point& a = corners[i];
            const Point& b = corners[(i + 1) % corners.size()];
            // Counting only one end of an edge as "on or above" makes a corner lying exactly on
            // the centre line count once where the outline passes through. It also skips level
            // edges, so the division below never has a zero divisor and crossings come in pairs.
            if ((a.y <= py) != (b.y <= py))
                crossings.push_back(a.x + (py - a.y) * (b.x - a.x) / (b.y - a.y));
        }
        std::sort(crossings.begin(), crossings.end());
        for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
            // Pixels whose centre x + 0.5 lies within the span.
            const int from = static_cast<int>(std::ceil(crossings[i] - 0.5));
            // Both ends round the same way, so touching shapes neither overlap nor leave a gap: a
            // span from 2.0 to 5.0 fills pixels 2, 3 and 4, and one starting at 5.0 begins with
            // pixel 5.
            const int to = static_cast<int>(std::ceil(crossings[i + 1] - 0.5));
            for (int x = from; x < to; ++x)
                set(x, y, c);
        }
    }
}

void Image::outline_polygon(const std::vector<Point>& corners, Rgb c) {
    for (std::size_t i = 0; i < corners.size(); ++i) {
        const Point& a = corners[i];
        const Point& b = corners[(i + 1) % corners.size()];
        // Corners are rounded down to the pixel that holds them, and that pixel is painted. An
        // outline with the same corners as a fill therefore reaches one pixel further right and
        // down.
        line(static_cast<int>(std::floor(a.x)), static_cast<int>(std::floor(a.y)), static_cast<int>(std::floor(b.x)),
             static_cast<int>(std::floor(b.y)), c);
    }
}

void Image::stroke(Point a, Point b, double r, Rgb c) {
    const int x0 = static_cast<int>(std::floor(std::min(a.x, b.x) - r));
    const int x1 = static_cast<int>(std::ceil(std::max(a.x, b.x) + r));
    const int y0 = static_cast<int>(std::floor(std::min(a.y, b.y) - r));
    const int y1 = static_cast<int>(std::ceil(std::max(a.y, b.y) + r));
    const double vx = b.x - a.x, vy = b.y - a.y;
    const double len2 = vx * vx + vy * vy;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) {
            const double px = x + 0.5 - a.x, py = y + 0.5 - a.y;
            // t is the place on the segment nearest to the pixel's centre, 0 at a and 1 at b.
            // Clamping it gives the stroke round ends, and a segment of no length becomes a dot of
            // radius r.
            const double t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0, 1.0) : 0.0;
            const double dx = px - t * vx, dy = py - t * vy;
            if (dx * dx + dy * dy <= r * r)
                set(x, y, c);
        }
}

void Image::fill_ellipse(double cx, double cy, double rx, double ry, Rgb c) {
    fill_sector(cx, cy, rx, ry, 0, 360, c);
}

void Image::outline_ellipse(double cx, double cy, double rx, double ry, Rgb c) {
    const auto inside = [&](int x, int y) {
        const double dx = (x + 0.5 - cx) / rx, dy = (y + 0.5 - cy) / ry;
        return dx * dx + dy * dy <= 1.0;
    };
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x)
            if (inside(x, y) && (!inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1)))
                set(x, y, c);
}

void Image::fill_sector(double cx, double cy, double rx, double ry, double from, double to, Rgb c) {
    // The cast cuts fractions off instead of rounding down, so the box is widened by a pixel on
    // each side to miss nothing.
    for (int y = static_cast<int>(cy - ry) - 1; y <= static_cast<int>(cy + ry) + 1; ++y)
        for (int x = static_cast<int>(cx - rx) - 1; x <= static_cast<int>(cx + rx) + 1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double dx = (px - cx) / rx, dy = (py - cy) / ry;
            // The angle is taken on the circle the ellipse is squeezed from, so the sectors
            // keep their shares.
            if (dx * dx + dy * dy <= 1.0 && angle_between(angle_of(cx + dx, cy + dy, cx, cy), from, to))
                set(x, y, c);
        }
}

void Image::fill_arc(double cx, double cy, double r0, double r1, double from, double to, Rgb c) {
    for (int y = static_cast<int>(cy - r1) - 1; y <= static_cast<int>(cy + r1) + 1; ++y)
        for (int x = static_cast<int>(cx - r1) - 1; x <= static_cast<int>(cx + r1) + 1; ++x) {
            const double px = x + 0.5, py = y + 0.5;
            const double d = std::hypot(px - cx, py - cy);
            // Both radii and both angles are inclusive. Distances are not scaled by axis, so this
            // gives circular rings only.
            if (d >= r0 && d <= r1 && angle_between(angle_of(px, py, cx, cy), from, to))
                set(x, y, c);
        }
}

void Image::text(int x, int y, std::string_view s, Rgb c) {
    for (char letter : s) {
        if (const Glyph* g = glyph(letter)) {
            for (int row = 0; row < text_height; ++row) {
                const std::string_view bits = g->rows[row];
                for (std::size_t col = 0; col < bits.size(); ++col)
                    if (bits[col] == '#')
                        set(x + static_cast<int>(col), y + row, c);
            }
        }
        // Moves on even for a character without a glyph, leaving a gap. text_width must add up the
        // same steps, or centred captions shift.
        x += glyph_width(letter) + 1;
    }
}

int Image::text_width(std::string_view s) {
    int width = 0;
    for (char letter : s)
        width += glyph_width(letter) + 1;
    // The gap after the last letter doesn't count: "Bar" is 3 * (5 + 1) - 1 = 17 pixels wide.
    return s.empty() ? 0 : width - 1;
}

std::string encode_bmp(const Image& image) {
    // BMP rows are padded to a multiple of 4 bytes: 5 pixels take 15 bytes and are stored in 16,
    // while 16 pixels take 48 and need no padding.
    const std::uint32_t row_bytes = (static_cast<std::uint32_t>(image.width()) * 3 + 3) & ~3u;
    const std::uint32_t data_bytes = row_bytes * static_cast<std::uint32_t>(image.height());
    constexpr std::uint32_t header_bytes = 14 + 40;
    std::string out;
    out.reserve(header_bytes + data_bytes);
    out += "BM";
    put_u32(out, header_bytes + data_bytes);
    put_u32(out, 0); // reserved
    // Where the pixels begin, directly after the 14-byte file header and the 40-byte info header.
    put_u32(out, header_bytes);
    put_u32(out, 40);
    put_u32(out, static_cast<std::uint32_t>(image.width()));
    put_u32(out, static_cast<std::uint32_t>(image.height())); // positive: bottom-up rows
    put_u16(out, 1);                                         // planes
    put_u16(out, 24);                                        // bits a pixel
    put_u32(out, 0);                                         // no compression
    put_u32(out, data_bytes);
    put_u32(out, 3780); // 96 dots per inch, in dots per metre
    put_u32(out, 3780);
    put_u32(out, 0); // colours used: all
    put_u32(out, 0); // important colours: all
    for (int y = image.height() - 1; y >= 0; --y) {
        std::uint32_t written = 0;
        for (int x = 0; x < image.width(); ++x) {
            const Rgb c = image.at(x, y);
            // BMP stores blue first, then green and red.
            out.push_back(static_cast<char>(c.b));
            out.push_back(static_cast<char>(c.g));
            out.push_back(static_cast<char>(c.r));
            written += 3;
        }
        for (; written < row_bytes; ++written)
            out.push_back('\0');
    }
    return out;
}

std::string encode_gif(const Image& image, std::optional<Rgb> transparent) {
    // The palette in order of first appearance, the transparent colour first when there is one.
    std::vector<Rgb> palette;
    std::map<std::uint32_t, std::uint8_t> index_of;
    const auto key = [](Rgb c) { return (std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b; };
    const auto add = [&](Rgb c) {
        // emplace leaves a known colour alone and returns its old index, so the palette grows only
        // for new ones. The index fits a byte because the loop below stops before a 257th colour.
        const auto [at, added] = index_of.emplace(key(c), static_cast<std::uint8_t>(palette.size()));
        if (added)
            palette.push_back(c);
        return at->second;
    };
    // Going first gives the transparent colour index 0, the number written in the control block
    // below. It takes a palette place even if no pixel has it.
    if (transparent)
        add(*transparent);
    std::vector<std::uint8_t> indices;
    indices.reserve(image.pixels().size());
    for (const Rgb& c : image.pixels()) {
        // Checked before adding, so an image with more colours than GIF allows ends here with an
        // empty string as the sign of failure.
        if (palette.size() == 256 && !index_of.contains(key(c)))
            return {};
        indices.push_back(add(c));
    }
    int bits = 1;
    // The colour table's size must be a power of two: 5 colours need 3 bits, and the table is
    // filled up to 8 entries, the added ones being used by no pixel.
    while ((1u << bits) < palette.size())
        ++bits;
    palette.resize(std::size_t{1} << bits, Rgb{});

    std::string out = "GIF89a";
    put_u16(out, static_cast<unsigned>(image.width()));
    put_u16(out, static_cast<unsigned>(image.height()));
    // The top bit announces the table, and the low three bits hold its size as bits - 1: for 3
    // bits the byte is 0xA2, meaning 8 entries.
    out.push_back(static_cast<char>(0x80 | ((bits - 1) << 4) | (bits - 1))); // global colour table
    out.push_back('\0');                                                      // background index
    out.push_back('\0');                                                      // square pixels
    for (const Rgb& c : palette) {
        out.push_back(static_cast<char>(c.r));
        out.push_back(static_cast<char>(c.g));
        out.push_back(static_cast<char>(c.b));
    }
    if (transparent) {
        // The control block applies to the image that follows it, so it has to come before the
        // image descriptor.
        out += "\x21\xF9\x04";
        out.push_back('\x01'); // transparent index given
        put_u16(out, 0);       // no delay
        out.push_back('\0');   // transparent index 0
        out.push_back('\0');
    }
    out.push_back('\x2C');
    put_u16(out, 0);
    put_u16(out, 0);
    put_u16(out, static_cast<unsigned>(image.width()));
    put_u16(out, static_cast<unsigned>(image.height()));
    out.push_back('\0'); // no local colour table, not interlaced
    // GIF asks for at least 2 here, even when the picture has only two colours.
    const int min_code_size = std::max(2, bits);
    out.push_back(static_cast<char>(min_code_size));
    const std::string data = lzw(indices, min_code_size);
    // The data is cut into blocks of at most 255 bytes, each led by its length: 600 bytes become
    // 255, 255 and 90. The zero length after the loop ends the data, and the last byte closes the
    // file.
    for (std::size_t at = 0; at < data.size(); at += 255) {
        const std::size_t n = std::min<std::size_t>(255, data.size() - at);
        out.push_back(static_cast<char>(n));
        out.append(data, at, n);
    }
    out.push_back('\0');
    out.push_back('\x3B');
    return out;
}

} // namespace pictures
