// The export dialog: CSV read back in both encodings (byte-order mark, GBK bytes, display values,
// hidden column absent, order after a sort, quoting), the workbook, a failure to write, a
// cancelled file chooser.

#include "host/dialogs/w_dw_export.h"

#include "host/dialogs/grid_dialogs_test_support.h"
#include "host/dialogs/save_file.h"
#include "runtime/core/clock.h"
#include "runtime/core/encoding.h"
#include "runtime/core/format.h"
#include "runtime/object/long_work.h"
#include "runtime/sys/files.h"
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

// Binary mode keeps the "\r\n" line ends and the GBK bytes exactly as written. A file that does
// not open yields an empty string, so a missing export shows up as a failed comparison.
std::string read_bytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Reads a little-endian number from the highest byte down: the bytes 34 12 (hex) with bytes = 2
// give 0x12 first, then 0x1234. At most four bytes fit the result, and the caller must keep at +
// bytes inside the string, since the index is not checked. The unsigned cast keeps bytes from 0x80
// up from being sign-extended.
std::uint32_t le(const std::string& b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i)
        v = (v << 8) | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// The entries of a zip archive by name, inflated (through its central directory).
std::map<std::string, std::string> unzip(const std::string& zip) {
    std::map<std::string, std::string> entries;
    // The end-of-directory record stands at the end of a zip, hence the search from the back. Its
    // fixed part is 22 bytes; when it is absent or cut short the map stays empty and the caller's
    // count() checks fail.
    const std::size_t end = zip.rfind(std::string("PK\x05\x06", 4));
    if (end == std::string::npos || end + 22 > zip.size())
        return entries;
    const std::uint32_t count = le(zip, end + 10, 2);
    std::size_t at = le(zip, end + 16, 4);
    for (std::uint32_t i = 0; i < count && at + 46 <= zip.size(); ++i) {
        const std::uint32_t method = le(zip, at + 10, 2);
        // The sizes come from the central directory because a local header may hold zeros when the
        // writer put the sizes after the data.
        const std::uint32_t packed = le(zip, at + 20, 4);
        const std::uint32_t size = le(zip, at + 24, 4);
        const std::uint32_t name_length = le(zip, at + 28, 2);
        // The extra field and the entry's comment follow the name, so both lengths count in the
        // step to the next directory record.
        const std::uint32_t extra = le(zip, at + 30, 2) + le(zip, at + 32, 2);
        const std::uint32_t local = le(zip, at + 42, 4);
        const std::string name = zip.substr(at + 46, name_length);
        at += 46 + name_length + extra;
        // The local header has its own name and extra lengths, and its extra field may differ from
        // the directory's, so the start of the data is worked out from the local one: 30 fixed
        // bytes plus those two lengths.
        const std::size_t data = local + 30 + le(zip, local + 26, 2) + le(zip, local + 28, 2);
        // Sized to the full length beforehand, because inflate writes straight into this buffer
        // and does not grow it.
        std::string out(size, '\0');
        // Method 0 is an entry stored as it is; any other method is taken for deflate.
        if (method == 0) {
            out = zip.substr(data, size);
        } else {
            z_stream z{};
            // Negative window bits select raw deflate data without a zlib header or checksum,
            // which is how a zip holds it.
            inflateInit2(&z, -MAX_WBITS);
            z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zip.data() + data));
            z.avail_in = packed;
            z.next_out = reinterpret_cast<Bytef*>(out.data());
            z.avail_out = size;
            // All the input and the whole output buffer are at hand, so a single call with
            // Z_FINISH can inflate the entry.
            inflate(&z, Z_FINISH);
            inflateEnd(&z);
        }
        entries[name] = out;
    }
    return entries;
}

// Gives each test an empty folder of its own, beside the grid and scripted front end of
// GridDialogTest. Tests count the folder's entries, so nothing else may be put there unnoticed.
class ExportTest : public GridDialogTest {
protected:
    ExportTest() {
        // The process id and the test's name keep test processes running side by side out of each
        // other's folders; the removal below clears what an earlier run with the same id may have
        // left.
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
                   bool then_cancel = false, bool replace = false) {
        // The answers are queued before 导出 is clicked, in the order the dialog asks: the file, the
        // question about replacing (only with replace), then the result message, whose text is
        // checked against box_text. With then_cancel the dialog is closed by 取消, which a failed
        // export needs because it leaves the dialog open.
        run<w_dw_export>("w_dw_export", [&, format, then_cancel, replace](w_dw_export& d) {
            driver.click(*(d.*format));
            // The second part is the bare file name after the last slash. Searching GBK bytes for
            // '/' cannot hit half a character, since the second byte of a GBK pair is never 0x2F.
            driver.front_end().answer_file(rt::FileAnswer{path, path.substr(path.rfind('/') + 1)});
            if (replace)
                driver.answer(rt::ScriptedAnswer{1, std::string("导出"), std::nullopt});
            driver.answer(rt::ScriptedAnswer{1, std::string("导出"), box_text});
            driver.click(*d.cb_ok);
            if (then_cancel)
                driver.click(*d.cb_cancel);
        });
    }

    // In the file system's own encoding, for the test's reads; path_of gives the GBK form that the
    // dialog takes.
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
    ASSERT_EQ(grid().set_sort("cp D"), 1);
    ASSERT_EQ(grid().sort(), 1);

    const std::string utf8_path = path_of("导出.csv");
    export_as(&w_dw_export::rb_csv_utf8, utf8_path, "已导出到文件：" + utf8_path);
    // The literals here are GBK, so the name is converted to find the file on disk, although the
    // dialog was given the GBK path.
    const std::string utf8 = read_bytes(dir / rt::gbk_to_utf8("导出.csv"));
    // An ASSERT, because substr(3) below throws on a string shorter than three bytes.
    ASSERT_GE(utf8.size(), 3u) << "the file's name is UTF-8 on disk";
    EXPECT_EQ(utf8.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(utf8.substr(3), rt::gbk_to_utf8(k_expected_csv));

    const std::string gbk_path = path_of("gbk.csv");
    export_as(&w_dw_export::rb_csv_gbk, gbk_path, "已导出到文件：" + gbk_path);
    const std::string gbk = read_bytes(dir / "gbk.csv");
    EXPECT_EQ(gbk, std::string(k_expected_csv)) << "GBK bytes, no byte-order mark";
    // Spelled out as bytes, two for each of the three characters, so the check does not rest on
    // how the literals of this source are encoded.
    EXPECT_EQ(gbk.substr(0, 6), "\xB3\xB5\xC5\xC6\xBA\xC5") << "车牌号 in GBK";

    EXPECT_EQ(actions(), (std::vector<std::string>{"w_dw_export dw_1 open", "w_dw_export dw_1 export " + utf8_path,
                                                   "w_dw_export dw_1 open", "w_dw_export dw_1 export " + gbk_path}));
    // Exporting only reads the grid: no row may count as modified afterwards.
    EXPECT_EQ(grid().modified_count(), 0);
}

TEST_F(ExportTest, CsvKeepsTheFilter) {
    // The filter compares the data value '1', while the file shows the code table's text 已结算 for
    // it. Two of the four rows remain, in the grid's unsorted order.
    ASSERT_EQ(grid().set_filter("zt = '1'"), 1);
    ASSERT_EQ(grid().filter(), 1);
    const std::string path = path_of("f.csv");
    export_as(&w_dw_export::rb_csv_gbk, path, "已导出到文件：" + path);
    EXPECT_EQ(read_bytes(dir / "f.csv"), std::string("车牌号,客户名称,数量,金额,结算日期,状态,bz\r\n"
                                                     "京A001,张三,3,0.10,2024-05-01,已结算,\"a,b\"\r\n"
                                                     "沪C003,O'Brien,7,20.00,2024-05-03,已结算,\r\n"));
}

TEST_F(ExportTest, WorkbookHoldsNumbersDatesAndTextsAsTheGridShowsThem) {
    const std::string path = path_of("list.xlsx");
    export_as(&w_dw_export::rb_xlsx, path, "已导出到文件：" + path);
    const std::string zip = read_bytes(dir / "list.xlsx");
    ASSERT_GT(zip.size(), 100u);
    EXPECT_EQ(zip.substr(0, 2), "PK");
    const std::map<std::string, std::string> entries = unzip(zip);
    // ASSERTs, because entries.at() below throws for a name that is not there.
    ASSERT_TRUE(entries.count("xl/sharedStrings.xml"));
    ASSERT_TRUE(entries.count("xl/worksheets/sheet1.xml"));
    const std::string& strings = entries.at("xl/sharedStrings.xml");
    // The text with quotes appears here without doubled quotes, since doubling belongs to CSV
    // only.
    for (const char* text : {"车牌号", "结算日期", "京A001", "O'Brien", "已结算", "say \"hi\""}) {
        std::string escaped = rt::gbk_to_utf8(text);
        // Steps over the six characters just put in; the loop for the apostrophe does the same
        // with its own six-character entity.
        for (std::size_t p = 0; (p = escaped.find('"', p)) != std::string::npos; p += 6)
            escaped.replace(p, 1, "&quot;");
        for (std::size_t p = 0; (p = escaped.find('\'', p)) != std::string::npos; p += 6)
            escaped.replace(p, 1, "&apos;");
        // XML allows quotes and apostrophes in element text either raw or as entities, so both
        // spellings are accepted.
        EXPECT_TRUE(strings.find(escaped) != std::string::npos || strings.find(rt::gbk_to_utf8(text)) != std::string::npos)
            << text;
    }
    EXPECT_EQ(strings.find(rt::gbk_to_utf8("编号")), std::string::npos) << "the hidden column is not written";
    // Read back by a reader that is not ours: each cell of the first data row with its kind and
    // number format, the header's font, the frozen row, the filter and the column widths.
    const fs::path script = dir / "read.py";
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before python3 reads it.
    std::ofstream(script) << R"(import sys, zipfile, xml.etree.ElementTree as ET
ns = {'m': 'http://schemas.openxmlformats.org/spreadsheetml/2006/main'}
z = zipfile.ZipFile(sys.argv[1])
styles = ET.fromstring(z.read('xl/styles.xml'))
fmts = {n.get('numFmtId'): n.get('formatCode') for n in styles.iter('{%s}numFmt' % ns['m'])}
fmts.setdefault('0', 'General'); fmts.setdefault('49', '@')
xfs = styles.find('m:cellXfs', ns).findall('m:xf', ns)
fonts = styles.find('m:fonts', ns).findall('m:font', ns)
sheet = ET.fromstring(z.read('xl/worksheets/sheet1.xml'))
for c in sheet.iter('{%s}c' % ns['m']):
    if c.get('r') not in ('A1', 'A2', 'B2', 'C2', 'D2', 'E2', 'F2'): continue
    xf = xfs[int(c.get('s', '0'))]
    bold = fonts[int(xf.get('fontId', '0'))].find('m:b', ns) is not None
    print(c.get('r'), c.get('t', 'n'), fmts.get(xf.get('numFmtId', '0'), xf.get('numFmtId')), 'bold' if bold else '-')
pane = sheet.find('.//m:pane', ns)
print('frozen', pane.get('state'), pane.get('ySplit'))
print('filter', sheet.find('m:autoFilter', ns).get('ref'))
print('widths', all(float(col.get('width')) > 4 for col in sheet.find('m:cols', ns)))
)";
    // Error output is joined to the normal output, so a Python traceback appears in the failed
    // comparison below.
    const std::string command = "python3 " + script.string() + " " + (dir / "list.xlsx").string() + " 2>&1";
    std::string read;
    // When the pipe cannot be opened, read stays empty and the comparison fails.
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
            read += buffer;
        ::pclose(pipe);
    }
    // Each cell line gives address, type, number format and boldness. "s" is a shared string and
    // "n" a number, also the default when the cell names no type; a date is thus a number with a
    // date format. A1:G5 covers seven columns and five lines, the header and four rows.
    EXPECT_EQ(read, "A1 s General bold\n"
                    "A2 s @ -\n"     // 车牌号: text, kept as typed
                    "B2 s @ -\n"     // 客户名称
                    "C2 n General -\n" // 数量: a whole number
                    "D2 n #,##0.00 -\n" // 金额 with the grid's format
                    "E2 n yyyy-mm-dd -\n" // 结算日期: a date the spreadsheet can sort
                    "F2 s @ -\n"     // 状态: the code table's text
                    "frozen frozen 1\n"
                    "filter A1:G5\n"
                    "widths True\n");
}

TEST_F(ExportTest, AFileThatCannotBeWrittenIsReportedAndTheDialogStays) {
    // Both a CSV and the workbook are tried. The folder "missing" does not exist, which makes the
    // write fail, and the export must not create it.
    for (rt::RadioButton* w_dw_export::*format : {&w_dw_export::rb_csv_utf8, &w_dw_export::rb_xlsx}) {
        const std::string path = path_of("missing/list.x");
        export_as(format, path, "导出失败，无法写入文件：" + path, true);
        ASSERT_FALSE(front.boxes().empty());
        EXPECT_EQ(front.boxes().back().request.icon, rt::Icon::StopSign);
        EXPECT_FALSE(fs::exists(dir / "missing"));
        EXPECT_EQ(host->answer, "");
    }
    // Entries 0 to 2 belong to the first format's dialog: open, failed, cancel.
    EXPECT_EQ(actions()[1], "w_dw_export dw_1 failed " + path_of("missing/list.x"));
    EXPECT_EQ(actions()[2], "w_dw_export dw_1 cancel");
}

TEST_F(ExportTest, AnExportCancelledWhileItRunsWritesNothingAndKeepsTheOldFile) {
    rt::set_long_work_timing({0, 0, 1});
    for (rt::RadioButton* w_dw_export::*format :
         {&w_dw_export::rb_csv_utf8, &w_dw_export::rb_csv_gbk, &w_dw_export::rb_xlsx}) {
        std::ofstream(dir / "list.x") << "old";
        // The reports pile up over the passes of this loop, so each pass looks only at those from
        // this index on.
        const std::size_t before = front.progress_reports().size();
        front.cancel_progress_at(3); // after two rows
        // Not export_as, because a cancelled export shows no result message to answer.
        run<w_dw_export>("w_dw_export", [&, format](w_dw_export& d) {
            driver.click(*(d.*format));
            driver.front_end().answer_file(rt::FileAnswer{path_of("list.x"), "list.x"});
            driver.answer(rt::ScriptedAnswer{1, std::string("导出"), std::nullopt}); // replace it? yes
            driver.click(*d.cb_ok);
            EXPECT_TRUE(d.is_open());
            driver.close_box(d);
        });
        EXPECT_EQ(read_bytes(dir / "list.x"), "old");
        // The export is written beside its place first, so a leftover would count as a second
        // entry here.
        EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1) << "no partial file";
        const auto& reports = front.progress_reports();
        // The third report, at before + 2, reads 2 of 4 rows and is the one refused; the fourth
        // only marks the end.
        ASSERT_EQ(reports.size(), before + 4);
        EXPECT_EQ(reports[before].report.title, "正在导出");
        EXPECT_EQ(reports[before + 2].report.text(), "2 / 4 行");
        EXPECT_FALSE(reports[before + 2].go_on);
        EXPECT_TRUE(reports.back().ended);
        // The last entry comes from closing the dialog, so the cancelled export is the one before
        // it.
        EXPECT_EQ(actions()[actions().size() - 2], "w_dw_export dw_1 cancelled " + path_of("list.x"));
    }
    // Let run to the end, the file is replaced whole.
    run<w_dw_export>("w_dw_export", [&](w_dw_export& d) {
        driver.click(*d.rb_csv_utf8); // the workbook of the last try is offered
        driver.front_end().answer_file(rt::FileAnswer{path_of("list.x"), "list.x"});
        driver.answer(rt::ScriptedAnswer{1, std::string("导出"), std::nullopt});
        driver.answer(rt::ScriptedAnswer{1, std::string("导出"), "已导出到文件：" + path_of("list.x")});
        driver.click(*d.cb_ok);
    });
    EXPECT_EQ(read_bytes(dir / "list.x").substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir), fs::directory_iterator()), 1);
}

TEST_F(ExportTest, ACancelledFileChooserWritesNothing) {
    run<w_dw_export>("w_dw_export", [&](w_dw_export& d) {
        driver.front_end().cancel_file();
        driver.click(*d.cb_ok);
        EXPECT_TRUE(d.is_open());
        driver.close_box(d);
    });
    EXPECT_TRUE(front.boxes().empty());
    EXPECT_TRUE(fs::is_empty(dir));
    ASSERT_EQ(front.file_requests().size(), 1u);
    EXPECT_TRUE(front.file_requests()[0].save);
    // The folder is the working directory because no file has been chosen yet in this test.
    EXPECT_EQ(front.file_requests()[0].path, rt::current_directory() + "/d_test_grid_" +
                                                 rt::format(rt::Value(rt::Clock::today()), "yyyy-mm-dd") + ".csv")
        << "a window without a title names the file after its DataWindow object";
    EXPECT_EQ(host->answer, "");
    EXPECT_EQ(actions(), (std::vector<std::string>{"w_dw_export dw_1 open", "w_dw_export dw_1 no file",
                                                   "w_dw_export dw_1 cancel"}));
}

TEST_F(ExportTest, TheFileIsNamedAfterTheWindowAndTheDayInTheFolderLastUsedAndNeverReplacedUnasked) {
    // A fixed day makes the proposed names predictable. The clock is shared by the whole process,
    // so it is released at the end of the test.
    rt::Clock::set_fixed(rt::DateTime(rt::Date(2027, 1, 4)));
    host->set_title("客户生日提醒");
    const std::string first = path_of("客户生日提醒_2027-01-04.xlsx");
    export_as(&w_dw_export::rb_xlsx, first, "已导出到文件：" + first);
    ASSERT_EQ(front.file_requests().size(), 1u);
    EXPECT_EQ(front.file_requests()[0].path, rt::current_directory() + "/客户生日提醒_2027-01-04.xlsx")
        << "the working directory the first time";
    EXPECT_EQ(front.file_requests()[0].extension, "xlsx");

    // The next export opens in the folder chosen last; the existing file is replaced only after a
    // Yes, and a No writes nothing and keeps the dialog open.
    const std::string before = read_bytes(dir / rt::gbk_to_utf8("客户生日提醒_2027-01-04.xlsx"));
    run<w_dw_export>("w_dw_export", [&](w_dw_export& d) {
        driver.click(*d.rb_csv_gbk);
        // The chosen name ends in xlsx although CSV is picked: the name is used as given, which
        // lets the export meet the existing file.
        driver.front_end().answer_file(rt::FileAnswer{first, "客户生日提醒_2027-01-04.xlsx"});
        // Answer 2 is the No to the question about replacing; no result message follows, so none
        // is queued.
        driver.answer(rt::ScriptedAnswer{2, std::string("导出"), std::nullopt});
        driver.click(*d.cb_ok);
        EXPECT_TRUE(d.is_open());
        driver.close_box(d);
    });
    ASSERT_EQ(front.file_requests().size(), 2u);
    // The folder now comes from the last chosen file, while the extension follows the format
    // picked in this dialog.
    EXPECT_EQ(front.file_requests()[1].path, rt::utf8_to_gbk(dir.string()) + "/客户生日提醒_2027-01-04.csv");
    EXPECT_NE(front.boxes().back().request.text.find("已经存在"), std::string::npos);
    EXPECT_EQ(read_bytes(dir / rt::gbk_to_utf8("客户生日提醒_2027-01-04.xlsx")), before);

    export_as(&w_dw_export::rb_csv_gbk, first, "已导出到文件：" + first, false, true);
    EXPECT_EQ(read_bytes(dir / rt::gbk_to_utf8("客户生日提醒_2027-01-04.xlsx")).substr(0, 6), "\xB3\xB5\xC5\xC6\xBA\xC5")
        << "replaced by the CSV after the person agreed";
    rt::Clock::clear_fixed();
}

// The dialog offers the format of the last export (UTF-8 CSV the first time), as the chooser opens
// in the last folder; a format picked and then given no file is not kept.
TEST_F(ExportTest, TheFormatOfTheLastExportIsOfferedNext) {
    // Opens the dialog, reads its three radio buttons and closes it without exporting, so that
    // looking does not change what is offered next.
    const auto offered = [&] {
        std::vector<bool> checked;
        run<w_dw_export>("w_dw_export", [&](w_dw_export& d) {
            checked = {d.rb_csv_utf8->is_checked(), d.rb_csv_gbk->is_checked(), d.rb_xlsx->is_checked()};
            driver.close_box(d);
        });
        return checked;
    };
    EXPECT_EQ(offered(), (std::vector<bool>{true, false, false}));
    const std::string sheet = path_of("list.xlsx");
    export_as(&w_dw_export::rb_xlsx, sheet, "已导出到文件：" + sheet);
    EXPECT_EQ(offered(), (std::vector<bool>{false, false, true}));
    const std::string gbk = path_of("list.csv");
    export_as(&w_dw_export::rb_csv_gbk, gbk, "已导出到文件：" + gbk);
    EXPECT_EQ(offered(), (std::vector<bool>{false, true, false}));
    run<w_dw_export>("w_dw_export", [&](w_dw_export& d) {
        driver.click(*d.rb_csv_utf8);
        front.cancel_file();
        driver.click(*d.cb_ok);
        driver.close_box(d);
    });
    EXPECT_EQ(offered(), (std::vector<bool>{false, true, false}));
    // What the dialog now offers is what it writes: GBK bytes, no byte-order mark.
    fs::remove(dir / "list.csv");
    // No format is clicked, so the one offered is used. With the old file removed there is no
    // question about replacing, and only the result message needs an answer.
    run<w_dw_export>("w_dw_export", [&](w_dw_export& d) {
        driver.front_end().answer_file(rt::FileAnswer{gbk, "list.csv"});
        driver.answer(rt::ScriptedAnswer{1, std::string("导出"), "已导出到文件：" + gbk});
        driver.click(*d.cb_ok);
    });
    EXPECT_EQ(read_bytes(dir / "list.csv").substr(0, 6), "\xB3\xB5\xC5\xC6\xBA\xC5");
}

TEST(ProposedFileName, KeepsTheTitleAndDropsWhatAFileNameCannotHold) {
    rt::Clock::set_fixed(rt::DateTime(rt::Date(2027, 1, 4)));
    // Spaces around the title are dropped.
    EXPECT_EQ(proposed_file_name(" 客户生日提醒 ", "xlsx"), "客户生日提醒_2027-01-04.xlsx");
    // The characters / : * and ? each become an underscore; the last one meets the underscore
    // before the date, hence two in a row.
    EXPECT_EQ(proposed_file_name("工具/附料:进货*报表?", "pdf"), "工具_附料_进货_报表__2027-01-04.pdf");
    // An empty title falls back to 导出.
    EXPECT_EQ(proposed_file_name("", "csv"), "导出_2027-01-04.csv");
    rt::Clock::clear_fixed();
}

} // namespace
} // namespace host::test
