// The export dialog: CSV read back in both encodings (byte-order mark, GBK bytes, display values,
// hidden column absent, order after a sort, quoting), the workbook, a failure to write, a
// cancelled file chooser.

#include "host/dialogs/w_dw_export.h"

#include "host/dialogs/grid_dialogs_test_support.h"
#include "runtime/core/encoding.h"
#include "runtime/ui/radio_button.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <unistd.h>

namespace host::test {
namespace {

namespace fs = std::filesystem;

std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a little-endian number of the given byte count, starting from its highest byte: for the
// bytes 34 12, v becomes 0x12 and then 0x1234. The unsigned char cast keeps bytes from 0x80 up
// from being sign-extended.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// The entries of a zip archive by name, inflated (through its central directory).
std::map<std::string, std::string> unzip(const std::string& zip) {
    std::map<std::string, std::string> entries;
    // The end record sits at the tail of a zip, so the search runs backwards; its fixed part is 22
    // bytes, checked before its fields are read.
    const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos || end + 22 > zip.size())
        return entries;
    // The end record gives the entry count at offset 10 and the central directory's position at
    // offset 16.
    const std::uint32_t count = le(zip, end + 10, 2);
    std::size_t at = le(zip, end + 16, 4);
    for (std::uint32_t i = 0; i < count && at + 46 <= zip.size(); ++i) {
        const std::uint32_t method = le(zip, at + 10, 2);
        const std::uint32_t packed = le(zip, at + 20, 4);
        const std::uint32_t size = le(zip, at + 24, 4);
        const std::uint32_t name_length = le(zip, at + 28, 2);
        const std::uint32_t extra = le(zip, at + 30, 2) + le(zip, at + 32, 2);
        const std::uint32_t local = le(zip, at + 42, 4);
        const std::string name = zip.substr(at + 46, name_length);
        // Steps to the next directory entry: 46 fixed bytes, then the name, the extra field and
        // the comment. The entry's own fields have to be read before this moves on.
        at += 46 + name_length + extra;
        // The local header has 30 fixed bytes and its own name and extra lengths, which may differ
        // from the directory's, so they are read again here.
        const std::size_t data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        std::string out(size, '\0');
        if (method == 0) {
            out = zip.substr(data, size);
        } else {
            z_stream z{};
            // Negative window bits mean raw deflate data without a zlib header, which is how a zip
            // stores it.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = size;
            // One call is enough because out already has the full unpacked size from the
            // directory.
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
        }
        entries[name] = out;
    }
    return entries;
}

class ExportTest : public GridDialogTest {
protected:
    ExportTest() {
        // Process id and test name together keep tests running side by side out of each other's
        // folder; the folder is emptied first in case an earlier run with the same name left
        // files.
        dir = fs::temp_directory_path() / ("vq_export_" + std::to_string(::getpid()) + "_" +
                                           testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~ExportTest() override { fs::remove_all(dir); }

    // The GBK path of a file in the test's folder.
    std::string path_of(const char* file) const { return rt::utf8_to_gbk(dir.string()) + "/" + file; }

    // The person picks the format, 导出, and gives the file; the message that follows is expected.
    void export_as(rt::RadioButton* w_dw_export::*format, const std::string& path, const std::string& box_text,
                   bool then_cancel = false) {
        run<w_dw_export>("w_dw_export", [&, format, then_cancel](w_dw_export& d) {
            driver.click(*(d.*format));
            // The file and the message box answer are queued before the click on cb_ok, because
            // the handler asks for both while that click is still running.
            driver.front_end().answer_file(rt::FileAnswer{path, path.substr(path.rfind('/') + 1)});
            driver.answer(rt::ScriptedAnswer{1, std::string("导出"), box_text});
            driver.click(*d.cb_ok);
            // For the failure case: the dialog stays open after the message, so the script has to
            // close it.
            if (then_cancel)
                driver.click(*d.cb_cancel);
        });
    }

    fs::path dir;
};

// The grid as shown after a sort on 车牌号 descending (GBK order: 京 after 沪): display order, header texts, display
// formats and code-table texts, id absent, quoting.
const char* const k_expected_csv = "车牌号,客户名称,数量,金额,结算日期,状态,bz\r\n"
                                   "京D004,王五,2,,2024-05-04,未结算,丄\r\n"
                                   "京B002,李四,,0.20,2024-05-02,未结算,\"say \"\"hi\"\"\"\r\n"
                                   "京A001,张三,3,0.10,2024-05-01,已结算,\"a,b\"\r\n"
                                   "沪C003,O'Brien,7,20.00,2024-05-03,已结算,\r\n";

TEST_F(ExportTest, CsvIsTheGridAsShownInEitherEncoding) {
    // Sorting first shows that the export follows the grid's current order: the filled rows come
    // out as 4, 2, 1, 3.
    ASSERT_EQ(grid().set_sort("cp D"), 1);
    ASSERT_EQ(grid().sort(), 1);

    const std::string utf8_path = path_of("导出.csv");
    export_as(&w_dw_export::rb_csv_utf8, utf8_path, "已导出到文件：" + utf8_path);
    const std::string utf8 = read_bytes(dir / rt::gbk_to_utf8("导出.csv"));
    ASSERT_GE(utf8.size(), 3u) << "the file's name is UTF-8 on disk";
    EXPECT_EQ(utf8.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(utf8.substr(3), rt::gbk_to_utf8(k_expected_csv));

    const std::string gbk_path = path_of("gbk.csv");
    export_as(&w_dw_export::rb_csv_gbk, gbk_path, "已导出到文件：" + gbk_path);
    const std::string gbk = read_bytes(dir / "gbk.csv");
    EXPECT_EQ(gbk, std::string(k_expected_csv)) << "GBK bytes, no byte-order mark";
    EXPECT_EQ(gbk.substr(0, 6), "\xB3\xB5\xC5\xC6\xBA\xC5") << "车牌号 in GBK";

    EXPECT_EQ(actions(), (std::vector<std::string>{"w_dw_export dw_1 open", "w_dw_export dw_1 export " + utf8_path,
                                                   "w_dw_export dw_1 open", "w_dw_export dw_1 export " + gbk_path}));
    // Reading the grid for two exports must leave no row marked as changed; fill() had reset the
    // count.
    EXPECT_EQ(grid().modified_count(), 0);
}

TEST_F(ExportTest, CsvKeepsTheFilter) {
    // Code 1 belongs to the first and third rows. The filter compares stored codes, while the file
    // shows the text 已结算.
    ASSERT_EQ(grid().set_filter("zt = '1'"), 1);
    ASSERT_EQ(grid().filter(), 1);
    const std::string path = path_of("f.csv");
    export_as(&w_dw_export::rb_csv_gbk, path, "已导出到文件：" + path);
    EXPECT_EQ(read_bytes(dir / "f.csv"), std::string("车牌号,客户名称,数量,金额,结算日期,状态,bz\r\n"
                                                     "京A001,张三,3,0.10,2024-05-01,已结算,\"a,b\"\r\n"
                                                     "沪C003,O'Brien,7,20.00,2024-05-03,已结算,\r\n"));
}

TEST_F(ExportTest, WorkbookHoldsNumbersAndTexts) {
    const std::string path = path_of("list.xlsx");
    export_as(&w_dw_export::rb_xlsx, path, "已导出到文件：" + path);
    const std::string zip = read_bytes(dir / "list.xlsx");
    ASSERT_GT(zip.size(), 100u);
    EXPECT_EQ(zip.substr(0, 2), "PK");
    const std::map<std::string, std::string> entries = unzip(zip);
    ASSERT_TRUE(entries.count("xl/sharedStrings.xml"));
    ASSERT_TRUE(entries.count("xl/worksheets/sheet1.xml"));
    const std::string& strings = entries.at("xl/sharedStrings.xml");
    for (const char* text : {"车牌号", "结算日期", "京A001", "O'Brien", "已结算", "2024-05-01", "say \"hi\""}) {
        std::string escaped = rt::gbk_to_utf8(text);
        // Both replacements are six characters long, so p += 6 steps past the one just made.
        for (std::size_t p = 0; (p = escaped.find('"', p)) != std::string::npos; p += 6)
            escaped.replace(p, 1, "&quot;");
        for (std::size_t p = 0; (p = escaped.find('\'', p)) != std::string::npos; p += 6)
            escaped.replace(p, 1, "&apos;");
        EXPECT_TRUE(strings.find(escaped) != std::string::npos || strings.find(rt::gbk_to_utf8(text)) != std::string::npos)
            << text;
    }
    EXPECT_EQ(strings.find(rt::gbk_to_utf8("编号")), std::string::npos) << "the hidden column is not written";
    const std::string& sheet = entries.at("xl/worksheets/sheet1.xml");
    // 金额 (column D) and 数量 (C) are numbers: no shared-string type on their cells.
    EXPECT_NE(sheet.find("<c r=\"D2\"><v>0.1</v></c>"), std::string::npos) << sheet;
    // Row 2 of the sheet is the first data row, as row 1 holds the headers; 数量 is 3 there.
    EXPECT_NE(sheet.find("<c r=\"C2\"><v>3</v></c>"), std::string::npos);
    // The type "s" marks a cell whose value is an index into the shared strings, so this column is
    // stored as text.
    EXPECT_NE(sheet.find("<c r=\"A2\" t=\"s\">"), std::string::npos);
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsReportedAndTheDialogStays) {
    // One CSV format and the workbook are tried, because write_file and write_workbook detect a
    // failure separately. The folder named in the path is not created, so neither can put a file
    // there.
    for (rt::RadioButton* w_dw_export::*format : {&w_dw_export::rb_csv_utf8, &w_dw_export::rb_xlsx}) {
        const std::string path = path_of("missing/list.x");
        export_as(format, path, "导出失败，无法写入文件：" + path, true);
        ASSERT_FALSE(front.boxes().empty());
        EXPECT_EQ(front.boxes().back().request.icon, rt::Icon::StopSign);
        EXPECT_FALSE(fs::exists(dir / "missing"));
        EXPECT_EQ(host->answer, "");
    }
    // The first pass leaves open, failed and cancel at 0 to 2; the second pass's entries follow
    // them. The cancel is there because a failed export does not count as an answer.
    EXPECT_EQ(actions()[1], "w_dw_export dw_1 failed " + path_of("missing/list.x"));
    EXPECT_EQ(actions()[2], "w_dw_export dw_1 cancel");
}

TEST_F(ExportTest, ACancelledFileChooserWritesNothing) {
    run<w_dw_export>("w_dw_export", [&](w_dw_export& d) {
        driver.front_end().cancel_file();
        driver.click(*d.cb_ok);
        EXPECT_TRUE(d.is_open());
        // The close box is used here instead of cb_cancel, so the cancel entry has to come from
        // close().
        driver.close_box(d);
    });
    EXPECT_TRUE(front.boxes().empty());
    EXPECT_TRUE(fs::is_empty(dir));
    ASSERT_EQ(front.file_requests().size(), 1u);
    EXPECT_TRUE(front.file_requests()[0].save);
    // The suggestion joins the grid's data object name and the extension of the preselected
    // format, UTF-8 CSV.
    EXPECT_EQ(front.file_requests()[0].path, "d_test_grid.csv");
    EXPECT_EQ(host->answer, "");
    EXPECT_EQ(actions(), (std::vector<std::string>{"w_dw_export dw_1 open", "w_dw_export dw_1 no file",
                                                   "w_dw_export dw_1 cancel"}));
}

} // namespace
} // namespace host::test
