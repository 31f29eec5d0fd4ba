/*
 * Checks the PDF bytes by searching them directly rather than by parsing with a library. One
 * helper records a page that uses many kinds of drawing plus one Chinese and one ASCII text, and
 * another walks the file from its end: startxref, cross-reference table, objects, stream lengths.
 * The tests feed the first helper's pages to pdf_document, then look for exact fragments of PDF
 * syntax. The last test goes through the file system and, where the command-line tools exist,
 * through an outside reader.
 */
#include "runtime/paint/pdf_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace rt {
namespace {

// The pages made here differ only in their title. The tests search for fragments that depend on
// the fonts and texts below, so changing those means changing the expected strings too.
DisplayList sample_page(std::string_view title) {
    DisplayList list;
    RecordingPainter p(list);
    p.set_pen({color::Black, 1, PenStyle::Solid});
    p.set_brush({rgb(65, 105, 225)});
    p.draw_rect({100, 100, 400, 200});
    p.draw_pie({600, 100, 300, 300}, 90, -120);
    p.draw_ellipse({100, 400, 100, 50});
    p.draw_round_rect({300, 400, 200, 100}, 20, 20);
    p.set_brush({color::Transparent});
    p.set_pen({color::ButtonFace, 0, PenStyle::Dot});
    p.draw_arc({100, 600, 200, 200}, 0, 270);
    // Nothing lifts this clip again. The zigzag at y 900 and both texts, at y 1000 and 1100, lie
    // outside it, so the tests that look for those strings rely on the writer still emitting items
    // beyond the clip.
    p.clip({0, 0, 500, 500});
    Point zigzag[] = {{0, 900}, {50, 950}, {100, 900}};
    p.draw_polyline(zigzag);
    // A negative height counts in points, so -12 comes out as size 12. The positive 12 given to
    // Arial below counts in pixels: 12 * 72 / 96 = 9 points.
    Font font{"宋体", -12, 700};
    font.underline = true;
    p.set_font(font);
    p.draw_text({100, 1000, 1000, 80}, title, HAlign::Center, VAlign::Middle);
    p.set_font({"Arial", 12});
    p.draw_text({100, 1100, 1000, 80}, "(a\\b) 5%", HAlign::Right, VAlign::Bottom);
    return list;
}

// What a reader needs to find its way: a cross-reference table whose every offset opens the
// object it names, a trailer that points back to it, and stream lengths that are right.
struct ParsedPdf {
    std::size_t object_count = 0;
};

// Returns void because the ASSERT macros need that. A failed one leaves only this function, not
// the calling test, and object_count then stays 0.
void check_structure(const std::string& pdf, ParsedPdf& parsed) {
    ASSERT_EQ(pdf.rfind("%PDF-1.4\n", 0), 0u);
    ASSERT_EQ(pdf.substr(pdf.size() - 6), "%%EOF\n");
    std::size_t sx = pdf.rfind("startxref\n");
    ASSERT_NE(sx, std::string::npos);
    // Skips the ten characters of "startxref" and its line end; stoul stops after the digits that
    // follow.
    std::size_t xref = std::stoul(pdf.substr(sx + 10));
    ASSERT_EQ(pdf.compare(xref, 5, "xref\n"), 0);
    std::istringstream in(pdf.substr(xref + 5));
    std::size_t first = 0, count = 0;
    in >> first >> count;
    ASSERT_EQ(first, 0u);
    std::string line;
    // The extraction above stops before the line end, so the rest of that line is consumed here.
    // Otherwise entry 0 would read as an empty line.
    std::getline(in, line);
    for (std::size_t i = 0; i < count; ++i) {
        std::getline(in, line);
        // Ten offset digits, a space, five generation digits, a space, the type letter and a space
        // make 19; getline has removed the twentieth byte.
        ASSERT_EQ(line.size(), 19u) << "entries are 20 bytes with their line end";
        if (i == 0) {
            EXPECT_EQ(line, "0000000000 65535 f ");
            continue;
        }
        // The entry's position in the table is the object's number, so entry 8 must point at the
        // text "8 0 obj".
        std::size_t offset = std::stoul(line.substr(0, 10));
        std::string head = std::to_string(i) + " 0 obj\n";
        EXPECT_EQ(pdf.compare(offset, head.size(), head), 0) << "object " << i;
    }
    EXPECT_NE(pdf.find("/Size " + std::to_string(count) + " /Root 1 0 R"), std::string::npos);

    std::regex stream_re("/Length (\\d+) >>\nstream\n");
    for (auto it = std::sregex_iterator(pdf.begin(), pdf.end(), stream_re); it != std::sregex_iterator();
         ++it) {
        std::size_t length = std::stoul((*it)[1]);
        // First byte of the stream data, just after the line end that the pattern matched. Adding
        // the declared length must land exactly on the closing keyword, so a length one byte off
        // fails.
        std::size_t start = static_cast<std::size_t>(it->position() + it->length());
        EXPECT_EQ(pdf.compare(start + length, 9, "endstream"), 0);
    }
    parsed.object_count = count;
}

TEST(PdfWriter, CrossReferenceAndPagesAreRight) {
    std::vector<DisplayList> pages{sample_page("第一页"), sample_page("第二页"), DisplayList{}};
    std::string pdf = pdf_document(pages, a4_portrait());
    ParsedPdf parsed;
    check_structure(pdf, parsed);
    // Entry 0 and the shared objects 1 to 7 make 8, and each page adds two objects. Pages
    // therefore start at 8, 10 and 12, and the empty third list still gets its full pair.
    EXPECT_EQ(parsed.object_count, 8u + 2 * 3);
    EXPECT_NE(pdf.find("/Type /Pages /Kids [8 0 R 10 0 R 12 0 R] /Count 3"), std::string::npos);
    // A4 is 210 x 297 mm: 210 / 25.4 * 72 = 595.276 and 297 / 25.4 * 72 = 841.89 points.
    EXPECT_NE(pdf.find("/MediaBox [0 0 595.276 841.89]"), std::string::npos);
}

TEST(PdfWriter, ChineseTextIsACidStringAndAsciiUsesHelvetica) {
    std::vector<DisplayList> pages{sample_page("中文")};
    std::string pdf = pdf_document(pages, a4_portrait());
    EXPECT_NE(pdf.find("/BaseFont /STSong-Light /Encoding /UniGB-UCS2-H"), std::string::npos);
    EXPECT_NE(pdf.find("/F3 12 Tf"), std::string::npos);
    EXPECT_NE(pdf.find("<4E2D6587> Tj"), std::string::npos); // U+4E2D U+6587
    // Parentheses and backslashes are escaped inside a PDF string. The rendering mode goes back to
    // 0 because it persists, and the bold text before this one set it to 2.
    EXPECT_NE(pdf.find("/F1 9 Tf 0 Tr\n(\\(a\\\\b\\) 5%) Tj"), std::string::npos);
    // Bold Chinese is stroked as well as filled.
    EXPECT_NE(pdf.find("2 Tr"), std::string::npos);
}

TEST(PdfWriter, NoPagesGiveOneBlankPage) {
    std::string pdf = pdf_document({}, a4_portrait());
    ParsedPdf parsed;
    check_structure(pdf, parsed);
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
}

TEST(PdfWriter, WritesAFileAndReportsAnUnwritablePath) {
    std::vector<DisplayList> pages{sample_page("报表")};
    auto path = std::filesystem::temp_directory_path() / "rt_paint_pdf_writer_test.pdf";
    ASSERT_TRUE(write_pdf_file(path, pages, a4_portrait()));
    std::ifstream in(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Rendering the same pages again must give identical bytes, so the output may not contain
    // anything that varies between calls, such as a creation time.
    EXPECT_EQ(bytes, pdf_document(pages, a4_portrait()));

    // When the machine has a PDF reader's tools, let them read the file too.
    if (std::system("command -v pdfinfo > /dev/null 2>&1 && command -v pdftotext > /dev/null 2>&1") == 0) {
        std::string info_cmd = "pdfinfo " + path.string() + " > " + path.string() + ".info 2>&1";
        EXPECT_EQ(std::system(info_cmd.c_str()), 0);
        std::string text_cmd = "pdftotext " + path.string() + " " + path.string() + ".txt";
        EXPECT_EQ(std::system(text_cmd.c_str()), 0);
        std::ifstream txt(path.string() + ".txt");
        std::string text((std::istreambuf_iterator<char>(txt)), std::istreambuf_iterator<char>());
        // pdftotext writes UTF-8, hence the u8 literal; the cast is needed because its characters
        // are char8_t in C++20.
        EXPECT_NE(text.find(reinterpret_cast<const char*>(u8"报表")), std::string::npos);
        std::filesystem::remove(path.string() + ".info");
        std::filesystem::remove(path.string() + ".txt");
    }
    std::filesystem::remove(path);

    // The parent folder is missing, and the writer is expected to report that rather than create
    // it.
    EXPECT_FALSE(write_pdf_file("/nonexistent-folder/x.pdf", pages, a4_portrait()));
}

} // namespace
} // namespace rt
