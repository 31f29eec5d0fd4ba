/*
 * Writes PDF files from recorded display lists and lets the poppler command line tools judge them,
 * so the tests need those tools installed. Pages are drawn through a RecordingPainter, written by
 * the fixture into a directory of its own, and the tools' printed output is searched with regular
 * expressions. Other tests cover failing and stopped writes by looking at what is left in that
 * directory. The fixture removes the directory after each test.
 */
#include "runtime/paint/pdf_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <unistd.h>
#include <vector>
#include <algorithm>

namespace rt {
namespace {

// One page with filled, outlined, dotted and clipped shapes and two texts; only the title differs
// between pages, so that a test can find each page by it.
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
    // Width 0 tries the thinnest line, and the colour is a system code that has to be resolved on
    // the way into the PDF.
    p.set_pen({color::ButtonFace, 0, PenStyle::Dot});
    p.draw_arc({100, 600, 200, 200}, 0, 270);
    // The clip holds for the zigzag only; the texts below are drawn without it.
    p.save();
    p.clip({0, 0, 500, 1000});
    Point zigzag[] = {{0, 900}, {50, 950}, {100, 900}};
    p.draw_polyline(zigzag);
    p.restore();
    Font font{"宋体", -12, 700};
    font.underline = true;
    p.set_font(font);
    p.draw_text({100, 1000, 1000, 80}, title, HAlign::Center, VAlign::Middle);
    // A positive size is in pixels: 12 here is 9 points, while the -12 of the title is 12 points.
    p.set_font({"Arial", 12});
    // Brackets, backslash and percent sign have a meaning of their own in PDF syntax, so they show
    // whether text comes back unchanged.
    p.draw_text({100, 1100, 1000, 80}, "(a\\b) 5%", HAlign::Right, VAlign::Bottom);
    return list;
}

// What a reader that is not ours makes of a file: the output of a poppler tool.
std::string run_tool(const std::string& command) {
    // Error output is merged in and the exit status is not looked at: a missing tool shows up as a
    // message that the expected patterns do not match.
    std::string out;
    if (FILE* pipe = ::popen((command + " 2>&1").c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            out += buffer;
        ::pclose(pipe);
    }
    return out;
}

std::string read_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Gives each test its own directory, which does not exist until write() makes it.
class PdfFile : public testing::Test {
protected:
    void TearDown() override {
        // With an error code the removal does not throw, so a failed clean-up cannot break the
        // test run.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path write(std::span<const DisplayList> pages, const PageSetup& setup) {
        std::filesystem::create_directories(dir);
        const std::filesystem::path path = dir / "report.pdf";
        // This check does not end the test, so the path comes back even when the write failed. The
        // name is fixed: a second call in one test replaces the first file.
        EXPECT_TRUE(write_pdf_file(path, pages, setup));
        return path;
    }
    // Process id and test name keep tests that run at the same time apart. The name can be read
    // here because the fixture is built anew for each running test.
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rt_pdf_" + std::to_string(::getpid()) + "_" +
                                                  testing::UnitTest::GetInstance()->current_test_info()->name());
};

TEST_F(PdfFile, PagesOfThePapersSizeWithEveryFontEmbeddedAsASubset) {
    const std::vector<DisplayList> pages{sample_page("报表"), sample_page("第二页"), sample_page("三")};
    const std::filesystem::path path = write(pages, a4_portrait());
    const std::string info = run_tool("pdfinfo " + path.string());
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +3\n"))) << info;
    // 210 / 25.4 * 72 = 595.276 and 297 / 25.4 * 72 = 841.89. The size went into layout units and
    // back, so this also shows that nothing was rounded to whole units.
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +595.276 x 841.89 pts \\(A4\\)"))) << info;

    // pdffonts: a line per font after two heading lines; columns "emb sub uni" read yes.
    const std::string fonts = run_tool("pdffonts " + path.string());
    std::istringstream lines(fonts);
    std::string line;
    int listed = 0;
    std::getline(lines, line);
    std::getline(lines, line);
    while (std::getline(lines, line)) {
        ++listed;
        EXPECT_TRUE(std::regex_search(line, std::regex(" yes +yes +yes +[0-9]+ +0 *$"))) << line;
    }
    EXPECT_GE(listed, 1) << fonts;

    const std::string text = run_tool("pdftotext -layout " + path.string() + " -");
    // The tool prints UTF-8 while the titles are drawn as GBK, so the expected text is spelled as
    // a u8 literal; its char8_t type needs the cast.
    EXPECT_NE(text.find(reinterpret_cast<const char*>(u8"报表")), std::string::npos) << text;
    EXPECT_NE(text.find(reinterpret_cast<const char*>(u8"第二页")), std::string::npos);
    EXPECT_NE(text.find("(a\\b) 5%"), std::string::npos);

    // And it renders: the first page as a picture with ink on it.
    run_tool("pdftoppm -f 1 -l 1 -r 20 -png " + path.string() + " " + (dir / "page").string());
    // The tool adds the page number to the name it is given. If no picture was made, file_size()
    // throws and the test fails.
    EXPECT_GT(std::filesystem::file_size(dir / "page-1.png"), 500u);
}

// A code in a Chinese system face is set with Latin letters and digits half a character wide, as
// its box was measured and the printed page shows it; in a Latin face, in that face's widths.
TEST_F(PdfFile, LettersAndDigitsOfTheChineseSystemFacesAreHalfACharacterWide) {
    struct Case {
        const char* face;
        bool half_width;
    };
    // The lower-case name shows that case is ignored. The last face is Chinese too but not among
    // the half-width ones, so it gets the proportional family.
    const Case cases[] = {{"宋体", true}, {"黑体", true}, {"simsun", true}, {"Arial", false}, {"微软雅黑", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.face);
        DisplayList page;
        RecordingPainter p(page);
        p.set_font({c.face, -9});
        p.draw_text({100, 100, 3000, 80}, "LK1C12741LHWKXBJJ", HAlign::Left, VAlign::Top);
        const std::vector<DisplayList> pages{page};
        const std::filesystem::path path = write(pages, a4_portrait());
        const std::string words = run_tool("pdftotext -bbox " + path.string() + " -");
        std::smatch m;
        // Must be an ASSERT: the groups read below are empty without a match, and std::stod would
        // throw on them. The match points into `words`, which is why the output is kept in a
        // variable.
        ASSERT_TRUE(std::regex_search(words, m, std::regex(R"re(xMin="([0-9.]+)"[^>]*xMax="([0-9.]+)"[^>]*>LK1C12741LHWKXBJJ<)re")))
            << words;
        const double width = std::stod(m[2]) - std::stod(m[1]);
        // Seventeen half ems of 9 points are 76.5 points; proportional capitals take more.
        if (c.half_width)
            EXPECT_NEAR(width, 76.5, 1.0);
        else
            EXPECT_GT(width, 85.0);
    }
}

TEST_F(PdfFile, ALandscapePaperAndNoPagesAtAll) {
    // No pages at all, on A4 turned in points: the sides of 595.276 and 841.89 change places.
    const std::filesystem::path path = write({}, turned(a4_portrait(), true));
    const std::string info = run_tool("pdfinfo " + path.string());
    EXPECT_TRUE(std::regex_search(info, std::regex("Pages: +1\n"))) << "a document without pages gets a blank one";
    EXPECT_TRUE(std::regex_search(info, std::regex("Page size: +841.89 x 595.276 pts \\(A4\\)"))) << info;
}

TEST_F(PdfFile, AFileThatCannotBeWrittenLeavesNothingBehind) {
    const std::vector<DisplayList> pages{sample_page("报表")};
    // The folder is missing, so not even the file beside the target can be created.
    EXPECT_FALSE(write_pdf_file("/nonexistent-folder/x.pdf", pages, a4_portrait()));
    const std::filesystem::path path = write(pages, a4_portrait());
    // A folder where the file should go cannot be replaced: the write fails and leaves no part.
    std::filesystem::create_directories(dir / "taken.pdf" / "inner");
    EXPECT_FALSE(write_pdf_file(dir / "taken.pdf", pages, a4_portrait()));
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        names.push_back(entry.path().filename().string());
    // A directory is listed in no fixed order, so the names are sorted before they are compared. A
    // partial file left by the failed write would appear as a third name.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"report.pdf", "taken.pdf"}));
    EXPECT_EQ(pdf_document(pages, a4_portrait()).substr(0, 5), "%PDF-");
    (void)path;
}

TEST_F(PdfFile, AStoppedDocumentIsNoFileAndTheOldOneStays) {
    const std::vector<DisplayList> pages{sample_page("第一页"), sample_page("第二页"), sample_page("第三页")};
    const std::vector<DisplayList> old{sample_page("旧的")};
    const std::filesystem::path path = write(old, a4_portrait());
    const std::string before = read_bytes(path);
    std::vector<std::size_t> asked;
    // Says yes to page 0 and no to page 1, so the stop comes after one page has already been
    // drawn.
    const auto stop_at_second = [&](std::size_t page, std::size_t count) {
        asked.push_back(page);
        EXPECT_EQ(count, 3u);
        return page < 1;
    };
    EXPECT_EQ(pdf_document(pages, a4_portrait(), stop_at_second), "");
    EXPECT_FALSE(write_pdf_file(path, pages, a4_portrait(), stop_at_second));
    // Both calls ask about page 0 and page 1 and then end; page 2 is never asked about.
    EXPECT_EQ(asked, (std::vector<std::size_t>{0, 1, 0, 1}));
    EXPECT_EQ(read_bytes(path), before);
    // The old report is the only entry, so the stopped write left no partial file beside it.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()), 1);
}

} // namespace
} // namespace rt
