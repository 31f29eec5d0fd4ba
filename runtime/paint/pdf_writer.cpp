// PDF output of display lists: one content stream per page drawn with the PDF path and text
// operators, the standard fonts as resources, and the cross-reference table that readers use to
// find each object by its byte offset.

#include "runtime/paint/pdf_writer.h"

#include "runtime/core/encoding.h"
#include "runtime/core/text.h"
#include "runtime/paint/text_metrics.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <numbers>

namespace rt {

namespace {

// Formats a number for the page content. PDF has no exponent notation, so "%.3f" is used, and then
// trailing zeros go: 12.500 becomes "12.5" and 3.000 becomes "3".
std::string num(double v) {
    // Values this small would print as "0.000" or "-0.000"; returning here also avoids a "-0".
    if (std::abs(v) < 0.0005)
        return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.3f", v);
    std::string text = buffer;
    while (text.back() == '0')
        text.pop_back();
    if (text.back() == '.')
        text.pop_back();
    return text;
}

// UTF-8 to UTF-16 code units in big-endian hex; characters outside the basic plane have no
// UCS-2 form and become "?".
std::string ucs2_hex(std::string_view utf8) {
    static const char digits[] = "0123456789ABCDEF";
    std::string hex;
    auto put = [&](unsigned unit) {
        // Highest digit first, four digits for each unit: 0x4E2D is written as "4E2D".
        for (int shift = 12; shift >= 0; shift -= 4)
            hex += digits[(unit >> shift) & 0xF];
    };
    for (std::size_t i = 0; i < utf8.size();) {
        auto c = static_cast<unsigned char>(utf8[i]);
        // The value kept when nothing below decodes: for a four-byte character, a sequence cut off
        // by the end of the text, or a continuation byte without its lead byte.
        unsigned code = '?';
        std::size_t n = 1;
        if (c >= 0xF0)
            n = 4;
        else if (c >= 0xE0) {
            // The lead byte gives four bits and the two that follow six each: E4 B8 AD gives 4000
            // + E00 + 2D = 4E2D in hex. The masks also remove the sign extension of a negative
            // char.
            n = 3;
            if (i + 2 < utf8.size())
                code = ((c & 0x0F) << 12) | ((utf8[i + 1] & 0x3F) << 6) | (utf8[i + 2] & 0x3F);
        } else if (c >= 0xC0) {
            n = 2;
            if (i + 1 < utf8.size())
                code = ((c & 0x1F) << 6) | (utf8[i + 1] & 0x3F);
        } else if (c < 0x80)
            code = c;
        put(code);
        // For a sequence cut off at the end this steps past the size, which the loop condition
        // tolerates because it tests with "less than".
        i += n;
    }
    return hex;
}

// A literal string for the single-byte fonts.
std::string literal(std::string_view ascii) {
    std::string out = "(";
    for (char ch : ascii) {
        auto c = static_cast<unsigned char>(ch);
        // Parentheses delimit the string and the backslash starts an escape, so each of them needs
        // a backslash of its own.
        if (c == '(' || c == ')' || c == '\\') {
            out += '\\';
            out += ch;
        } else if (c < 0x20 || c > 0x7E) {
            char buffer[8];
            // The octal code has three digits in every case: a reader takes up to three, so a
            // shorter code would swallow a digit that follows it in the text. A line feed becomes
            // \012.
            std::snprintf(buffer, sizeof buffer, "\\%03o", c);
            out += buffer;
        } else
            out += ch;
    }
    return out + ")";
}

// A stretch of text that one font can show; PageWriter::text() switches fonts between runs.
struct TextRun {
    bool is_chinese = false;
    std::string bytes; // ASCII, or GBK double-byte characters
};

// Splits GBK text into runs of single-byte and of double-byte characters. A stray byte above
// 0x7F that starts no character is shown as "?".
std::vector<TextRun> text_runs(std::string_view text) {
    std::vector<TextRun> runs;
    for (std::size_t i = 0; i < text.size();) {
        // A length of 2 marks a double-byte character; anything else is handled as a single byte.
        std::size_t n = gbk::char_length_at(text, i);
        bool chinese = n == 2;
        std::string character = chinese
                                ? std::string(text.substr(i, 2))
                                : std::string(1, static_cast<unsigned char>(text[i]) < 0x80 ? text[i] : '?');
        // A new run starts only where the kind changes, so two Latin letters, two Chinese
        // characters and another letter give three runs. Empty text gives none.
        if (runs.empty() || runs.back().is_chinese != chinese)
            runs.push_back({chinese, {}});
        runs.back().bytes += character;
        i += n;
    }
    return runs;
}

// Turns one display list into the content stream of one page. content() sends each item to draw(),
// which wraps it in its own graphics state and writes operators to m_out through op(). Coordinates
// stay in layout units up to px(), py() and pt(), which convert them to points. It keeps a
// reference to the page setup, which must outlive it.
class PageWriter {
public:
    explicit PageWriter(const PageSetup& setup) : m_setup(setup) {}

    std::string content(const DisplayList& page) {
        for (const DisplayItem& item : page.items())
            draw(item);
        // Moves the buffer out, so a writer serves a single page; pdf_document() makes a new one
        // for each.
        return std::move(m_out);
    }

private:
    double px(double x) const { return units_to_points(x, Axis::Horizontal, m_setup.metrics); }
    // Layout y grows downwards and PDF y grows upwards from the bottom edge, so y is flipped: the
    // top of the page, 0, becomes the page height. For this reason the rectangles below start from
    // their bottom edge, which is the lower left corner that "re" expects.
    double py(double y) const { return page_height() - units_to_points(y, Axis::Vertical, m_setup.metrics); }
    double page_height() const { return units_to_points(m_setup.height, Axis::Vertical, m_setup.metrics); }
    // Points per layout unit, for widths and heights: a length must not go through py(), which
    // would flip it and add the page height.
    double scale_x() const { return units_to_points(1, Axis::Horizontal, m_setup.metrics); }
    double scale_y() const { return units_to_points(1, Axis::Vertical, m_setup.metrics); }
    std::string pt(Point p) const { return num(px(p.x)) + " " + num(py(p.y)); }

    void op(const std::string& text) {
        m_out += text;
        m_out += '\n';
    }

    void color_op(long color, const char* operator_name) {
        std::optional<Rgb> c = resolve_color(color);
        // A transparent colour writes nothing and leaves the current colour in force, so the pen
        // and brush helpers test for it first and report it to the caller.
        if (!c)
            return;
        op(num(c->r / 255.0) + " " + num(c->g / 255.0) + " " + num(c->b / 255.0) + " " + operator_name);
    }

    // Sets the stroke state and tells whether there is anything to stroke. It has to run before
    // the path is begun, because PDF allows no colour, width or dash operators between building a
    // path and painting it; the same holds for use_brush().
    bool use_pen(const Pen& pen) {
        if (pen.style == PenStyle::None || is_transparent(pen.color))
            return false;
        color_op(pen.color, "RG");
        // Pen widths are device pixels: 2 pixels at 96 dpi are 1.5 points. Width 0 stays 0, which
        // PDF too draws as the thinnest line of the device.
        op(num(pen.width * 72.0 / m_setup.metrics.dpi) + " w");
        switch (pen.style) {
        case PenStyle::Dash:
            op("[4 2] 0 d");
            break;
        case PenStyle::Dot:
            op("[1 2] 0 d");
            break;
        case PenStyle::DashDot:
            op("[4 2 1 2] 0 d");
            break;
        // Solid is what remains here, as None has returned above; the empty array means an
        // unbroken line.
        default:
            op("[] 0 d");
            break;
        }
        return true;
    }

    bool use_brush(const Brush& brush) {
        if (is_transparent(brush.color))
            return false;
        color_op(brush.color, "rg");
        return true;
    }

    // Ends the path in every case: "B" fills and strokes, "f" fills, "S" strokes, and "n" drops
    // the path unpainted when pen and brush are both absent.
    void paint(bool stroke, bool fill) { op(stroke && fill ? "B" : fill ? "f" : stroke ? "S" : "n"); }

    // A point of the ellipse through `bounds` at `angle` degrees, and its derivative per radian.
    static Point on_ellipse(const Rect& bounds, double angle) {
        double a = angle * std::numbers::pi / 180;
        Point c = bounds.center();
        // The sine is subtracted because layout y grows downwards: 90 degrees gives the top of the
        // ellipse, so positive angles run counter-clockwise on the page.
        return {c.x + bounds.width / 2 * std::cos(a), c.y - bounds.height / 2 * std::sin(a)};
    }
    static Point tangent(const Rect& bounds, double angle) {
        double a = angle * std::numbers::pi / 180;
        return {-bounds.width / 2 * std::sin(a), -bounds.height / 2 * std::cos(a)};
    }

    // Cubic curves along the ellipse from `start` over `sweep` degrees; the current point is
    // already the start.
    void arc_curves(const Rect& bounds, double start, double sweep) {
        // One curve covers at most 90 degrees, so 360 takes four and -45 takes one. The small
        // tolerance keeps a rounding error just above a multiple of 90 from adding a curve, and
        // the minimum of 1 avoids dividing by zero for an empty sweep.
        int segments = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 90.0 - 1e-9)));
        double step = sweep / segments;
        for (int i = 0; i < segments; ++i) {
            double a = start + i * step, b = a + step;
            // The usual length of the control arms for a circular arc, about 0.5523 for 90
            // degrees. A negative step makes it negative, which turns the arms round for a
            // clockwise sweep.
            double k = 4.0 / 3.0 * std::tan(step * std::numbers::pi / 180 / 4);
            Point p0 = on_ellipse(bounds, a), p3 = on_ellipse(bounds, b);
            Point t0 = tangent(bounds, a), t3 = tangent(bounds, b);
            Point c1{p0.x + k * t0.x, p0.y + k * t0.y};
            // Subtracted, since the second control point lies before the end point on its tangent.
            Point c2{p3.x - k * t3.x, p3.y - k * t3.y};
            op(pt(c1) + " " + pt(c2) + " " + pt(p3) + " c");
        }
    }

    void begin_item(const DisplayItem& item) {
        // Saves the graphics state; the "Q" at the end of draw() restores it, so colours, dashes
        // and the clip of one item do not reach the next. A clip in particular could not be
        // widened again without it.
        op("q");
        if (item.clip) {
            const Rect& c = *item.clip;
            // "W" makes the rectangle the clip and "n" ends the path without painting it.
            op(num(px(c.x)) + " " + num(py(c.bottom())) + " " + num(c.width * scale_x()) + " " +
               num(c.height * scale_y()) + " re W n");
        }
    }

    void draw(const DisplayItem& item) {
        begin_item(item);
        switch (item.kind) {
        case ItemKind::Line:
        case ItemKind::Polyline:
            // The point count is tested first, so an item with fewer than two points writes no pen
            // state either.
            if (item.points.size() >= 2 && use_pen(item.pen)) {
                op(pt(item.points[0]) + " m");
                for (std::size_t i = 1; i < item.points.size(); ++i)
                    op(pt(item.points[i]) + " l");
                op("S");
            }
            break;
        case ItemKind::Polygon:
            if (item.points.size() >= 2) {
                // Both helpers run for their output as well as their result, so they are called
                // separately and before the first path operator; joined in one condition, the
                // second could be skipped.
                bool fill = use_brush(item.brush), stroke = use_pen(item.pen);
                op(pt(item.points[0]) + " m");
                for (std::size_t i = 1; i < item.points.size(); ++i)
                    op(pt(item.points[i]) + " l");
                // Closes the outline back to the first vertex, so the last edge is stroked too.
                op("h");
                paint(stroke, fill);
            }
            break;
        case ItemKind::Rect: {
            bool fill = use_brush(item.brush), stroke = use_pen(item.pen);
            const Rect& r = item.rect;
            op(num(px(r.x)) + " " + num(py(r.bottom())) + " " + num(r.width * scale_x()) + " " +
               num(r.height * scale_y()) + " re");
            paint(stroke, fill);
            break;
        }
        case ItemKind::RoundRect:
            round_rect(item);
            break;
        case ItemKind::Ellipse: {
            bool fill = use_brush(item.brush), stroke = use_pen(item.pen);
            // arc_curves() continues from the current point, so the path must first move to the
            // point at the angle where the curves start.
            op(pt(on_ellipse(item.rect, 0)) + " m");
            arc_curves(item.rect, 0, 360);
            op("h");
            paint(stroke, fill);
            break;
        }
        case ItemKind::Pie: {
            bool fill = use_brush(item.brush), stroke = use_pen(item.pen);
            // From the centre along one radius, round the arc, and "h" draws the other radius
            // back, so that a stroked pie shows both straight edges.
            op(pt(item.rect.center()) + " m");
            op(pt(on_ellipse(item.rect, item.start_angle)) + " l");
            arc_curves(item.rect, item.start_angle, item.sweep);
            op("h");
            paint(stroke, fill);
            break;
        }
        case ItemKind::Arc:
            if (use_pen(item.pen)) {
                op(pt(on_ellipse(item.rect, item.start_angle)) + " m");
                arc_curves(item.rect, item.start_angle, item.sweep);
                op("S");
            }
            break;
        case ItemKind::Text:
            text(item);
            break;
        }
        op("Q");
    }

    void round_rect(const DisplayItem& item) {
        const Rect& r = item.rect;
        // A radius is held to half of its side: at width 40 a radius of 30 becomes 20.
        double rx = std::min(item.rx, r.width / 2), ry = std::min(item.ry, r.height / 2);
        bool fill = use_brush(item.brush), stroke = use_pen(item.pen);
        auto corner = [&](double cx, double cy, double start) {
            // arc_curves() wants bounds, so the centre of the corner is widened by the radii to
            // the box of its full ellipse, of which a quarter is drawn.
            arc_curves(Rect{cx - rx, cy - ry, 2 * rx, 2 * ry}, start, 90);
        };
        op(pt({r.right() - rx, r.y}) + " m");
        corner(r.right() - rx, r.y + ry, 90);
        op(pt({r.x, r.bottom() - ry}) + " l");
        corner(r.x + rx, r.bottom() - ry, 180);
        op(pt({r.right() - rx, r.bottom()}) + " l");
        corner(r.right() - rx, r.bottom() - ry, 270);
        op(pt({r.right(), r.y + ry}) + " l");
        corner(r.right() - rx, r.y + ry, 0);
        op("h");
        paint(stroke, fill);
    }

    void text(const DisplayItem& item) {
        const Rect& box = item.rect;
        if (!is_transparent(item.text_background)) {
            color_op(item.text_background, "rg");
            op(num(px(box.x)) + " " + num(py(box.bottom())) + " " + num(box.width * scale_x()) + " " +
               num(box.height * scale_y()) + " re f");
        }
        // Comes after the background, so an empty text still fills its box. Returning here leaves
        // the state balanced, because draw() writes the "Q".
        if (item.text.empty())
            return;
        const Font& font = item.font;
        double size = font.point_size();
        // The measured width only places the text for centre and right alignment and sets the
        // length of the underline; a text wider than its box runs over it.
        double width = text_width_points(font, item.text);
        double left = px(box.x), box_width = box.width * scale_x();
        double x = item.halign == HAlign::Left    ? left
                   : item.halign == HAlign::Right ? left + box_width - width
                                                  : left + (box_width - width) / 2;
        // Baselines in points from the top of the page: the line is 1.2 em with 0.88 em ascent.
        double top = page_height() - py(box.y), bottom = page_height() - py(box.bottom());
        // The 0.2 em that the line has beyond the em is split above and below: 0.1 + 0.88 = 0.98
        // from the top, 1.2 - 0.98 = 0.22 from the bottom, and 0.98 - 0.6 = 0.38 below the middle.
        double baseline = item.valign == VAlign::Top      ? top + 0.98 * size
                          : item.valign == VAlign::Bottom ? bottom - 0.22 * size
                                                          : (top + bottom) / 2 + 0.38 * size;
        double y = page_height() - baseline;
        op("BT");
        // The fill colour may still be that of the background, so it is set again; the stroke
        // colour is needed for bold Chinese, which is drawn with an outline.
        color_op(item.text_color, "rg");
        color_op(item.text_color, "RG");
        // The third number slants the glyphs for italic, by 0.2 of their height. The matrix is set
        // once, and each run continues where the one before it ended.
        op("1 0 " + num(font.italic ? 0.2 : 0) + " 1 " + num(x) + " " + num(y) + " Tm");
        for (const TextRun& run : text_runs(item.text)) {
            if (run.is_chinese) {
                op("/F3 " + num(size) + " Tf");
                // The CID font has no bold face: bold is drawn by stroking the outline as well.
                op(font.is_bold() ? "2 Tr " + num(size * 0.03) + " w" : "0 Tr");
                // The composite font is declared with a UCS-2 encoding, so GBK bytes go through
                // UTF-8 to two-byte codes.
                op("<" + ucs2_hex(gbk_to_utf8(run.bytes)) + "> Tj");
            } else {
                op(std::string(font.is_bold() ? "/F2 " : "/F1 ") + num(size) + " Tf 0 Tr");
                op(literal(run.bytes) + " Tj");
            }
        }
        op("ET");
        // Drawn after "ET", as paths may not be built inside a text object. At 10 points the line
        // is 0.5 thick and lies 1 point below the baseline.
        if (font.underline) {
            color_op(item.text_color, "RG");
            op(num(size * 0.05) + " w [] 0 d " + num(x) + " " + num(y - size * 0.1) + " m " + num(x + width) +
               " " + num(y - size * 0.1) + " l S");
        }
    }

    const PageSetup& m_setup;
    std::string m_out;
};

// Appends numbered objects to the file text and notes where each begins, for the cross-reference
// table that finish() writes. The string must hold the file from its first byte, since its size is
// used as the offset.
class ObjectWriter {
public:
    explicit ObjectWriter(std::string& out) : m_out(out) {}

    void object(int number, const std::string& body) {
        if (static_cast<std::size_t>(number) >= m_offsets.size())
            m_offsets.resize(number + 1, 0);
        // Taken before the text is appended, so that it points at the object's number.
        m_offsets[number] = m_out.size();
        m_out += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    }

    void stream(int number, const std::string& data) {
        // The length counts the data alone, including the line feed that ends its last operator.
        object(number, "<< /Length " + std::to_string(data.size()) + " >>\nstream\n" + data + "endstream");
    }

    void finish(int root) {
        // Noted before the table is written: "startxref" gives this position to readers, which
        // begin there.
        std::size_t xref = m_out.size();
        m_out += "xref\n0 " + std::to_string(m_offsets.size()) + "\n";
        m_out += "0000000000 65535 f \n";
        for (std::size_t i = 1; i < m_offsets.size(); ++i) {
            char entry[32];
            // Each entry is exactly 20 bytes, with the space before the line feed, because readers
            // find entry n by multiplication. All are marked as in use, so object numbers must run
            // from 1 without gaps.
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", m_offsets[i]);
            m_out += entry;
        }
        m_out += "trailer\n<< /Size " + std::to_string(m_offsets.size()) + " /Root " + std::to_string(root) +
                 " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    }

private:
    std::string& m_out;
    // Slot 0 belongs to the head of the free list, which finish() writes as fixed text.
    std::vector<std::size_t> m_offsets{0};
};

} // namespace

std::string pdf_document(std::span<const DisplayList> pages, const PageSetup& setup) {
    const DisplayList blank;
    // A document without pages becomes one blank page. `drawn` only refers to the lists, so
    // `blank` has to live as long as it does.
    std::span<const DisplayList> drawn = pages.empty() ? std::span<const DisplayList>(&blank, 1) : pages;

    // The second line is a comment of bytes above 0x7F, by which programs that transfer the file
    // recognise it as binary.
    std::string out = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    ObjectWriter writer(out);
    // Objects 1 to 7 are the fixed ones below; from 8 on each page takes two numbers, itself and
    // its content, so the third page is 12 and its stream 13. A further fixed object means raising
    // this.
    const int first_page = 8;
    std::string kids;
    for (std::size_t i = 0; i < drawn.size(); ++i)
        kids += (i ? " " : "") + std::to_string(first_page + 2 * i) + " 0 R";

    // The bodies name each other by number (1 to 2, 5 to 6, 6 to 7, pages to fonts 3, 4 and 5), so
    // renumbering one means changing every reference to it.
    writer.object(1, "<< /Type /Catalog /Pages 2 0 R >>");
    writer.object(2, "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(drawn.size()) + " >>");
    writer.object(3, "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding >>");
    writer.object(4,
                  "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica-Bold /Encoding /WinAnsiEncoding >>");
    writer.object(5, "<< /Type /Font /Subtype /Type0 /BaseFont /STSong-Light /Encoding /UniGB-UCS2-H "
                     "/DescendantFonts [6 0 R] >>");
    writer.object(6, "<< /Type /Font /Subtype /CIDFontType0 /BaseFont /STSong-Light "
                     "/CIDSystemInfo << /Registry (Adobe) /Ordering (GB1) /Supplement 2 >> "
                     "/FontDescriptor 7 0 R /DW 1000 >>");
    writer.object(7,
                  "<< /Type /FontDescriptor /FontName /STSong-Light /Flags 6 /FontBBox [-25 -254 1000 880] "
                  "/ItalicAngle 0 /Ascent 880 /Descent -120 /CapHeight 880 /StemV 93 >>");

    std::string media = "[0 0 " + num(units_to_points(setup.width, Axis::Horizontal, setup.metrics)) + " " +
                        num(units_to_points(setup.height, Axis::Vertical, setup.metrics)) + "]";
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        int page = first_page + 2 * static_cast<int>(i);
        writer.object(page, "<< /Type /Page /Parent 2 0 R /MediaBox " + media +
                                " /Resources << /Font << /F1 3 0 R /F2 4 0 R /F3 5 0 R >> >> /Contents " +
                                std::to_string(page + 1) + " 0 R >>");
        writer.stream(page + 1, PageWriter(setup).content(drawn[i]));
    }
    // Must come last, when all offsets are known; 1 is the catalog.
    writer.finish(1);
    return out;
}

bool write_pdf_file(const std::filesystem::path& path, std::span<const DisplayList> pages,
                    const PageSetup& setup) {
    std::string bytes = pdf_document(pages, setup);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // Closed before the check, because buffered bytes may be written only now and a full disk
    // would show here at the earliest.
    file.close();
    return static_cast<bool>(file);
}

} // namespace rt
