// The pictures and their files: every BMP read back by an independent reader gives the drawn
// pixels at the intended size; the GIF decodes to the drawn pixels with its clear colour; the
// gallery's cells follow the grid the gallery's clicks use, and every chart cell has a drawing.

#include "tools/gen_pictures/pictures.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace {

using pictures::Image;
using pictures::Rgb;

// Reads a little-endian pair: bytes 0x2C 0x01 give 0x012C = 300. Each char goes through uint8_t
// first, because a signed char of 0x80 or more would otherwise spread sign bits over the result.
// The caller must make sure that at + 1 is inside the string.
std::uint32_t u16(const std::string& s, std::size_t at) {
    return static_cast<std::uint8_t>(s[at]) | (static_cast<std::uint32_t>(static_cast<std::uint8_t>(s[at + 1])) << 8);
}

std::uint32_t u32(const std::string& s, std::size_t at) {
    return u16(s, at) | (u16(s, at + 2) << 16);
}

// Reads a 24-bit uncompressed bottom-up BMP; nothing when the file is not one.
std::optional<Image> read_bmp(const std::string& f) {
    // The length test comes first, so the header reads after it stay inside the 54 bytes (14 of
    // file header, 40 of info header). One plane, 24 bits a pixel and compression 0 are the only
    // form accepted.
    if (f.size() < 54 || f.compare(0, 2, "BM") != 0 || u32(f, 2) != f.size() || u32(f, 14) != 40 ||
        u16(f, 26) != 1 || u16(f, 28) != 24 || u32(f, 30) != 0)
        return std::nullopt;
    const int w = static_cast<int>(u32(f, 18)), h = static_cast<int>(u32(f, 22));
    // Rounds the row up to a multiple of four bytes: 393 pixels take 1179 bytes and are stored in
    // 1180, while 16 pixels take 48 and need no padding.
    const std::size_t row = (static_cast<std::size_t>(w) * 3 + 3) & ~std::size_t{3};
    const std::size_t offset = u32(f, 10);
    // Demanding that the pixel data end exactly at the file's end also keeps each index in the
    // loop below in range.
    if (w <= 0 || h <= 0 || offset + row * static_cast<std::size_t>(h) != f.size() || u32(f, 34) != row * h)
        return std::nullopt;
    Image img(w, h, {});
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            // The file's first row is the picture's lowest, so y = 0 is found in the last stored
            // row. The bytes of a pixel come blue, green, red.
            const std::size_t at = offset + row * static_cast<std::size_t>(h - 1 - y) + static_cast<std::size_t>(x) * 3;
            img.set(x, y, {static_cast<std::uint8_t>(f[at + 2]), static_cast<std::uint8_t>(f[at + 1]),
                           static_cast<std::uint8_t>(f[at])});
        }
    return img;
}

// The decoded file: `indices` holds one palette index a pixel, row by row from the top, and
// `transparent` stays empty when the file marks no clear colour.
struct Gif {
    int width{0}, height{0};
    std::optional<int> transparent;
    std::vector<Rgb> palette;
    std::vector<int> indices;
};

// Reads a one-frame GIF with a global colour table, decoding its LZW data; nothing on a fault.
std::optional<Gif> read_gif(const std::string& f) {
    Gif g;
    if (f.size() < 13 || f.compare(0, 6, "GIF89a") != 0)
        return std::nullopt;
    g.width = static_cast<int>(u16(f, 6));
    g.height = static_cast<int>(u16(f, 8));
    const auto flags = static_cast<std::uint8_t>(f[10]);
    if (!(flags & 0x80))
        return std::nullopt;
    // The low three bits hold the table size as a power of two: 0 means 2 colours, 7 means 256.
    const std::size_t colours = std::size_t{2} << (flags & 7);
    std::size_t at = 13;
    for (std::size_t i = 0; i < colours; ++i, at += 3)
        g.palette.push_back({static_cast<std::uint8_t>(f[at]), static_cast<std::uint8_t>(f[at + 1]),
                             static_cast<std::uint8_t>(f[at + 2])});
    // The graphic control extension is optional, so its absence is no fault. It takes 8 bytes: bit
    // 0 of the byte at 3 says whether a clear colour is given, and the byte at 6 is its palette
    // index.
    if (at + 8 <= f.size() && f.compare(at, 3, "\x21\xF9\x04") == 0) {
        if (f[at + 3] & 1)
            g.transparent = static_cast<std::uint8_t>(f[at + 6]);
        at += 8;
    }
    // The one frame must be as large as the screen, and its flag byte zero: no colour table of its
    // own and no interlacing, so the indices come out in plain row order.
    if (at + 11 > f.size() || f[at] != '\x2C' || u16(f, at + 5) != static_cast<std::uint32_t>(g.width) ||
        u16(f, at + 7) != static_cast<std::uint32_t>(g.height) || f[at + 9] != 0)
        return std::nullopt;
    const int min_code_size = f[at + 10];
    at += 11;
    std::string data;
    // The LZW data comes in blocks of a length byte and up to 255 data bytes. They are joined
    // first, because a code may straddle two blocks; a zero length ends them.
    while (at < f.size() && f[at] != 0) {
        const std::size_t n = static_cast<std::uint8_t>(f[at]);
        data.append(f, at + 1, n);
        at += n + 1;
    }
    if (at + 2 != f.size() || f[at + 1] != '\x3B')
        return std::nullopt;

    // The two codes after the colour indices are reserved. With a minimum code size of 8, clear is
    // 256, end is 257 and the first string added gets 258.
    const int clear = 1 << min_code_size, end = clear + 1;
    std::vector<std::vector<int>> table;
    // Fills the slots of the clear and end codes too, so that a string's position in the table
    // equals its code.
    const auto reset = [&] {
        table.clear();
        for (int i = 0; i < clear + 2; ++i)
            table.push_back({i});
    };
    reset();
    int width = min_code_size + 1;
    std::size_t bit = 0;
    // -1 means no code has been read since the last clear; the first code then adds nothing to the
    // table.
    int previous = -1;
    for (;;) {
        if (bit + static_cast<std::size_t>(width) > data.size() * 8)
            return std::nullopt; // ran out before the end code
        int code = 0;
        // Codes are packed from the lowest bit of each byte upward, so a 9-bit code takes its
        // ninth bit from the next byte.
        for (int i = 0; i < width; ++i, ++bit)
            code |= ((static_cast<std::uint8_t>(data[bit / 8]) >> (bit % 8)) & 1) << i;
        if (code == clear) {
            reset();
            width = min_code_size + 1;
            previous = -1;
            continue;
        }
        if (code == end)
            break;
        std::vector<int> entry;
        if (code < static_cast<int>(table.size()))
            entry = table[static_cast<std::size_t>(code)];
        else if (code == static_cast<int>(table.size()) && previous >= 0) {
            // The code names the string this very step is about to add, which must be the previous
            // string plus its own first index. Three pixels of index 9 can arrive as 9, 258: 258
            // is not in the table yet and stands for 9, 9.
            entry = table[static_cast<std::size_t>(previous)];
            entry.push_back(entry.front());
        } else
            return std::nullopt;
        // At 4096 entries the 12-bit codes are used up; the table then stays as it is until a
        // clear code.
        if (previous >= 0 && table.size() < 4096) {
            std::vector<int> added = table[static_cast<std::size_t>(previous)];
            added.push_back(entry.front());
            table.push_back(added);
        }
        // Must follow the addition and precede the next read: once entry 511 is in, the table
        // holds 512 strings and the next code is 10 bits wide.
        if (table.size() == (std::size_t{1} << width) && width < 12)
            ++width;
        g.indices.insert(g.indices.end(), entry.begin(), entry.end());
        previous = code;
    }
    if (g.indices.size() != static_cast<std::size_t>(g.width * g.height))
        return std::nullopt;
    return g;
}

TEST(Pictures, EveryBmpReadsBackAsDrawnAtItsSize) {
    std::set<std::string> names;
    for (const pictures::Picture& p : pictures::workshop_pictures()) {
        // Runs before the format test, so the GIF's name is counted in the total at the end as
        // well.
        EXPECT_TRUE(names.insert(p.name).second) << p.name;
        if (p.format != pictures::Format::Bmp)
            continue;
        const auto read = read_bmp(p.file());
        ASSERT_TRUE(read.has_value()) << p.name;
        EXPECT_EQ(read->width(), p.image.width()) << p.name;
        EXPECT_EQ(read->height(), p.image.height()) << p.name;
        EXPECT_TRUE(read->pixels() == p.image.pixels()) << p.name;
        // Rgb has no ordering for std::set, so each colour is packed into one integer. Fewer than
        // two different values means a single flat colour.
        std::set<std::uint32_t> colours;
        for (const Rgb& c : p.image.pixels())
            colours.insert((std::uint32_t{c.r} << 16) | (std::uint32_t{c.g} << 8) | c.b);
        EXPECT_GE(colours.size(), 2u) << p.name << " is blank";
    }
    EXPECT_EQ(names.size(), 22u);
}

TEST(Pictures, SizesFollowWhereTheyAreShown) {
    std::map<std::string, std::pair<int, int>> size;
    for (const pictures::Picture& p : pictures::workshop_pictures())
        size[p.name] = {p.image.width(), p.image.height()};
    EXPECT_EQ(size.at("pics\\wtb_save.bmp"), std::make_pair(24, 24));
    EXPECT_EQ(size.at("pics\\sms.bmp"), std::make_pair(24, 24));
    EXPECT_EQ(size.at(".\\bmp\\u_ok.bmp"), std::make_pair(16, 16));
    EXPECT_EQ(size.at(".\\bmp\\search.gif"), std::make_pair(16, 16));
    EXPECT_EQ(size.at("resvqpic\\toolbar.bmp"), std::make_pair(16, 64));
    EXPECT_EQ(size.at("resvqpic\\win\\grgallry.bmp"), std::make_pair(393, 247));
}

TEST(Pictures, TheGifDecodesToTheDrawingWithItsBackgroundClear) {
    for (const pictures::Picture& p : pictures::workshop_pictures()) {
        if (p.format != pictures::Format::Gif)
            continue;
        const auto gif = read_gif(p.file());
        ASSERT_TRUE(gif.has_value()) << p.name;
        ASSERT_EQ(gif->width, p.image.width());
        ASSERT_EQ(gif->height, p.image.height());
        ASSERT_TRUE(gif->transparent.has_value());
        int clear = 0;
        const Rgb corner = p.image.at(0, 0);
        for (int y = 0; y < gif->height; ++y)
            for (int x = 0; x < gif->width; ++x) {
                const int index = gif->indices[static_cast<std::size_t>(y * gif->width + x)];
                // Stops the test before an index past the palette is used to look up a colour.
                ASSERT_LT(index, static_cast<int>(gif->palette.size()));
                EXPECT_EQ(gif->palette[static_cast<std::size_t>(index)], p.image.at(x, y)) << x << "," << y;
                // Clear pixels must have the corner's colour, which stands for the background. The
                // counts after the loops demand that some pixels are clear, but not all.
                if (index == *gif->transparent) {
                    ++clear;
                    EXPECT_EQ(p.image.at(x, y), corner);
                }
            }
        EXPECT_GT(clear, 0);
        EXPECT_LT(clear, gif->width * gif->height);
    }
}

TEST(Gif, LongRunsAndManyColoursPassTheCodeWidthChanges) {
    // Enough pixels and colours for the code width to grow to 12 bits and the table to fill
    // and start again.
    Image img(200, 120, {0, 0, 0});
    // The remainder gives at most 251 different reds, so the picture stays within the 256 colours
    // a GIF can hold, while its 24000 pixels keep the table growing.
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            img.set(x, y, {static_cast<std::uint8_t>((x * 7 + y * 13) % 251), 40, 0});
    const auto gif = read_gif(pictures::encode_gif(img));
    ASSERT_TRUE(gif.has_value());
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            ASSERT_EQ(gif->palette[static_cast<std::size_t>(gif->indices[static_cast<std::size_t>(y * img.width() + x)])],
                      img.at(x, y))
                << x << "," << y;
    // A single colour is the extreme case of runs, where codes can refer to the string just being
    // added.
    Image flat(50, 50, {9, 9, 9});
    ASSERT_TRUE(read_gif(pictures::encode_gif(flat)).has_value());
    // Red wraps at 256 and green then becomes 1, so all 300 pixels differ: x = 299 gives 43, 1, 0.
    // That is over the limit, and the encoder must return an empty string.
    Image rich(300, 1, {});
    for (int x = 0; x < 300; ++x)
        rich.set(x, 0, {static_cast<std::uint8_t>(x % 256), static_cast<std::uint8_t>(x / 256), 0});
    EXPECT_EQ(pictures::encode_gif(rich), "");
}

TEST(Gallery, CellsFollowTheClickGrid) {
    // The control stretches the picture over 1795 x 988 layout units; the click grid starts at
    // 25, 30 with cells of 287 x 308.
    const auto cell = pictures::gallery_cell(1, 1);
    // 25 * 393 / 1795 = 5.47 becomes 5, and 30 * 247 / 988 = 7.5 becomes 8.
    EXPECT_EQ(cell.x0, 5);
    EXPECT_EQ(cell.y0, 8);
    const auto last = pictures::gallery_cell(3, 6);
    EXPECT_EQ(last.x1, 382); // 1747 units
    EXPECT_EQ(last.y1, 239); // 954 units
    // Neighbours must share their edge exactly, so that rounding leaves neither a gap nor an
    // overlap between them.
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column < 6; ++column)
            EXPECT_EQ(pictures::gallery_cell(row, column).x1, pictures::gallery_cell(row, column + 1).x0);
}

TEST(Gallery, EveryChartCellHasADrawingAndTheEmptyCellNone) {
    const Image img = pictures::draw_gallery();
    // Counts pixels whose strongest and weakest channels differ by more than 60. Greys, black and
    // white have a difference near 0 and don't count, and two pixels along each edge are skipped.
    const auto coloured = [&](int row, int column) {
        const auto c = pictures::gallery_cell(row, column);
        int count = 0;
        for (int y = c.y0 + 2; y < c.y1 - 2; ++y)
            for (int x = c.x0 + 2; x < c.x1 - 2; ++x) {
                const Rgb p = img.at(x, y);
                if (std::max({p.r, p.g, p.b}) - std::min({p.r, p.g, p.b}) > 60)
                    ++count;
            }
        return count;
    };
    for (int row = 1; row <= 3; ++row)
        for (int column = 1; column <= 6; ++column) {
            // The last cell of the second row is the one without a chart, so not a single coloured
            // pixel may appear in it.
            if (row == 2 && column == 6)
                EXPECT_EQ(coloured(row, column), 0);
            else
                EXPECT_GT(coloured(row, column), 60) << row << "," << column;
        }
}

} // namespace
