// The print windows driven as a person uses them: the list print's pages under their titles, the
// page turned, printed through the front end and written as a PDF file; the report print filled
// from the rows a grid shows, or retrieved; the document prints retrieved by number.

#include "host/host_database_test_fixture.h"
#include "host/print/print_preview.h"
#include "host/print/w_printtool.h"
#include "host/print/win_report_bz.h"
#include "host/print/win_report_choose_ckdj.h"
#include "host/print/win_report_retrieve.h"

#include "database/database_fixture.h"
#include "host/structures.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/install.h"
#include "runtime/controls/wide_list_test_support.h"
#include "runtime/core/clock.h"
#include "runtime/core/convert.h"
#include "runtime/core/encoding.h"
#include "runtime/dw/engine.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/long_work.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"
#include "schema/schema.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>

namespace {

using rt::Value;

// The window a list stands in.
class w_list : public rt::Window {
public:
    // Tests reach the caller's rows through dw_1, so the pointer is set here, before a test can
    // ask for the window.
    w_list() {
        set_size(3000, 2000);
        dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
        dw_1->resize(2900, 1800);
    }
    rt::DataWindowControl* dw_1;
};

// The tests share one shape: fill tables, open a calling window where the request needs one,
// register what the person does in the preview with on_modal, then call open_with_parm. That call
// returns once the preview is closed, so the handler has to be registered before it and has to
// close the window itself. The way out is then read from the message object's string parameter.
class PrintWindows : public host::test::HostDatabaseTest {
protected:
    // The classes are registered before a test opens anything, because the windows are opened by
    // name: `list` asks the driver for "w_list", which exists only through the add_class call
    // here.
    PrintWindows() : clock(rt::DateTime(rt::Date(2024, 3, 15), rt::Time(10, 0, 0))) {
        rt::install_controls(runtime);
        rt::install_sql_classes(runtime);
        classes([](rt::Library& library) { library.add_class<w_list>("w_list", "window"); });
    }

    // Adds `count` appointments coded YY0001, YY0002 and so on. With 150 of them the last is
    // YY0150, so a test can look for the first and the last code to see that the whole list was
    // printed. All carry the date 2024-03-10, which must stay inside the range the tests retrieve
    // with.
    void appointments(int count) {
        for (int i = 1; i <= count; ++i) {
            char code[16];
            std::snprintf(code, sizeof code, "YY%04d", i);
            run("insert into VQ_kvrp_repair_yuyue ( yw_code, cp, cz, yy_date ) values ( :y, :p, '车主', :d )",
                {Value(code), Value(std::string("京A") + std::to_string(i)), Value("2024-03-10 09:00:00")});
        }
        // The ASSERT needs a function returning void, and a failure leaves this helper only, not
        // the test that called it.
        ASSERT_EQ(sqlca->commit(), 0);
    }

    // A list window showing `object`, retrieved with `arguments`.
    w_list& list(const char* object, std::initializer_list<Value> arguments) {
        // The order matters: the window must be open before window_as can find it, and the
        // DataWindow object must be set before its engine is bound to the transaction and
        // retrieved.
        driver.open("w_list");
        w_list& w = driver.window_as<w_list>("w_list");
        // EXPECT rather than ASSERT here and below: an ASSERT returns without a value, which does
        // not compile in a function that returns a reference.
        EXPECT_EQ(w.dw_1->set_data_object(object), 1);
        w.dw_1->engine().set_trans_object(sqlca);
        // Zero rows is a valid answer, which the empty list test relies on; only a negative count
        // is a failure. The database's text is GBK and is turned into UTF-8 for the test log.
        EXPECT_GE(w.dw_1->engine().retrieve(arguments), 0) << rt::gbk_to_utf8(sqlca->sql_err_text());
        return w;
    }

    // The request refers to the caller's own DataWindow, not to a copy of its rows. The caller of
    // this helper owns the request and must keep it alive until the preview has closed.
    std::unique_ptr<host::StrPrinttool> list_print(w_list& w) {
        auto request = std::make_unique<host::StrPrinttool>();
        request->str_dw = w.dw_1->ref();
        request->str_title_1 = "某某汽修厂";
        request->str_title_2 = "查询待预约客户";
        request->str_title_3 = "todaypage";
        // Code 3 aligns the third line right, which differs from the left alignment that unknown
        // codes fall back to, so a code that got lost would show.
        request->str_align_3 = 3;
        return request;
    }

    // A member, so that the fixed time holds for the whole test; the titles are expected to read
    // 2024-03-15, its date.
    rt::FixedClock clock;
};

// Reads one column over the shown rows. Rows count from 1, so the loop includes row_count itself;
// filtered rows are not part of that count and do not appear in the result.
std::vector<std::string> column_strings(rt::dw::Engine& engine, const char* column) {
    std::vector<std::string> out;
    for (long r = 1; r <= engine.row_count(); ++r) {
        Value v = engine.item(r, column);
        // A null gets a text of its own, so that an expected empty string does not match a null by
        // accident.
        out.push_back(v.is_null() ? "<null>" : v.as_string());
    }
    return out;
}

// Finds the first text item whose whole text equals `text`, so a title contained in a longer text
// does not count. The pointer leads into the page's own items and holds only as long as that page
// does; null means the text is not there.
const rt::DisplayItem* text_item(const rt::DisplayList& page, const std::string& text) {
    for (const rt::DisplayItem& item : page.items())
        if (item.kind == rt::ItemKind::Text && item.text == text)
            return &item;
    return nullptr;
}

// The cases cover text kept around the token, a near miss that stays as it is, two tokens in one
// line and an empty line. In the case with \xB0 a search by bytes would find the token at index 1
// and replace it; the text has to be stepped through by characters, where \xB0 and "t" are one.
TEST(PrintTitleLine, TheTokenBecomesTodayAndThePage) {
    const rt::Date today(2024, 3, 15);
    struct Case {
        const char* text;
        long page, pages;
        const char* printed;
    } cases[] = {
        {"todaypage", 1, 3, "2024-03-15    第 1 页 共 3 页"},
        {"todaypage", 12, 12, "2024-03-15    第 12 页 共 12 页"},
        {"打印：todaypage", 2, 5, "打印：2024-03-15    第 2 页 共 5 页"},
        {"today page", 1, 1, "today page"},
        {"\xB0todaypage", 1, 1, "\xB0todaypage"}, // "t" is the trail byte of a double-byte character
        {"todaypagetodaypage", 1, 2, "2024-03-15    第 1 页 共 2 页2024-03-15    第 1 页 共 2 页"},
        {"", 1, 1, ""},
    };
    // The expected text also names the case in the log, and EXPECT lets the remaining cases run
    // after one has failed.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.printed);
        EXPECT_EQ(host::title_line_text(c.text, today, c.page, c.pages), c.printed);
    }
}

TEST_F(PrintWindows, ListPrintPreviewsPageByPageAndPrintsEveryPageUnderItsTitles) {
    // Enough rows for at least three pages, so that there is a first page, a last page and one
    // between them.
    appointments(150);
    // The range from 1 March to 1 April takes in 10 March, the date of the rows just added; the
    // assertion on 150 rows confirms that none is missing before the print is judged.
    w_list& caller = list("dw_repair_search_yuyue", {Value(rt::Date(2024, 3, 1)), Value(rt::Date(2024, 4, 1)),
                                                      Value("%"), Value("%")});
    ASSERT_EQ(caller.dw_1->engine().row_count(), 150);
    // Declared outside the handler because the printed job is compared with it after the window
    // has closed.
    long pages = 0;
    driver.on_modal<host::w_printtool>("w_printtool", [&](host::w_printtool& w) {
        pages = w.page_count();
        ASSERT_GE(pages, 3);
        EXPECT_EQ(w.current_page(), 1);
        EXPECT_EQ(w.dw_1->engine().row_count(), 150);
        // The preview shows the rows for reading only, though it is a DataWindow like the one in
        // the list.
        EXPECT_EQ(w.dw_1->engine().describe("datawindow.readonly"), "yes");
        EXPECT_EQ(w.st_title_1->text(), "某某汽修厂");
        EXPECT_EQ(w.st_title_2->text(), "查询待预约客户");
        // The title on screen has its token replaced for the page on view, so it must change with
        // each turn, as the checks after the click on cb_next show.
        EXPECT_EQ(w.st_title_3->text(), "2024-03-15    第 1 页 共 " + std::to_string(pages) + " 页");
        EXPECT_EQ(w.st_title_3->alignment(), rt::Alignment::Right);
        EXPECT_EQ(w.st_page->text(), "第 1 页 共 " + std::to_string(pages) + " 页");
        // Page 1 has no page before it, so the button is off instead of doing nothing when
        // clicked.
        EXPECT_FALSE(w.cb_prior->is_enabled());
        driver.click(*w.cb_next);
        EXPECT_EQ(w.current_page(), 2);
        EXPECT_EQ(w.st_page->text(), "第 2 页 共 " + std::to_string(pages) + " 页");
        EXPECT_EQ(w.st_title_3->text(), "2024-03-15    第 2 页 共 " + std::to_string(pages) + " 页");
        EXPECT_GT(w.dw_1->first_row_on_page(), 1) << "the grid shows the page's first row";
        driver.click(*w.cb_prior);
        EXPECT_EQ(w.current_page(), 1);
        // Printed while page 1 is on view; the job must still hold all the pages, which is checked
        // after the window has closed.
        driver.click(*w.cb_print);
        driver.click(*w.cb_close);
    });
    // The request made by list_print is a temporary. It lives to the end of this full statement,
    // and so until the preview has closed and the call has returned. Taking the ref in a statement
    // of its own would destroy the request before the window opens.
    rt::open_with_parm("w_printtool", rt::OpenParm(list_print(caller)->ref()), &caller);
    EXPECT_EQ(message().string_parm(), "1");

    // One job for the whole report, not one for each page; the person is asked by the print dialog
    // once.
    ASSERT_EQ(front.print_jobs().size(), 1u);
    const rt::PrintJobRecord& job = front.print_jobs()[0];
    EXPECT_TRUE(job.job.dialog);
    // For a list print the job takes its name from the first title line.
    EXPECT_EQ(job.job.name, "某某汽修厂");
    ASSERT_EQ(static_cast<long>(job.printed.size()), pages);
    // Pages count from 1 as the titles do, while the job's vector counts from 0, hence `page - 1`
    // for the index.
    for (long page = 1; page <= pages; ++page) {
        SCOPED_TRACE(page);
        const rt::DisplayList& printed = job.printed[static_cast<std::size_t>(page - 1)];
        EXPECT_NE(text_item(printed, "某某汽修厂"), nullptr);
        EXPECT_NE(text_item(printed, "查询待预约客户"), nullptr);
        const rt::DisplayItem* line3 = text_item(printed, "2024-03-15    第 " + std::to_string(page) + " 页 共 " +
                                                              std::to_string(pages) + " 页");
        // ASSERT, since the item is dereferenced in the lines that follow.
        ASSERT_NE(line3, nullptr);
        EXPECT_EQ(line3->halign, rt::HAlign::Right);
        EXPECT_FALSE(line3->font.underline);
        EXPECT_NE(text_item(printed, "预约单号"), nullptr) << "every page carries the grid's header";
    }
    // The first code on the first sheet and the last code on the last sheet show that the pages
    // are in order and that the rows run to the end.
    EXPECT_NE(text_item(job.printed.front(), "YY0001"), nullptr);
    EXPECT_NE(text_item(job.printed.back(), "YY0150"), nullptr);
    EXPECT_EQ(caller.dw_1->engine().row_count(), 150) << "the list stays as it was";
}

TEST_F(PrintWindows, ListPrintUnderlinesByCodeAndLeavesOutEmptyTitles) {
    appointments(3);
    w_list& caller = list("dw_repair_search_yuyue", {Value(rt::Date(2024, 3, 1)), Value(rt::Date(2024, 4, 1)),
                                                      Value("%"), Value("%")});
    // Held in a variable because its members are changed before the window opens; it outlives the
    // call below.
    auto request = list_print(caller);
    // An empty line is hidden in the window; the other two titles must still be printed.
    request->str_title_1 = "";
    request->str_underline_2 = 1;
    request->str_align_3 = 1;
    driver.on_modal<host::w_printtool>("w_printtool", [&](host::w_printtool& w) {
        EXPECT_FALSE(w.st_title_1->is_visible());
        // Three rows fit on one page, so there is no next page either, and cb_next is expected to
        // be off.
        EXPECT_EQ(w.page_count(), 1);
        const rt::DisplayList& page = w.pages().front();
        ASSERT_NE(text_item(page, "查询待预约客户"), nullptr);
        EXPECT_TRUE(text_item(page, "查询待预约客户")->font.underline);
        ASSERT_NE(text_item(page, "2024-03-15    第 1 页 共 1 页"), nullptr);
        EXPECT_EQ(text_item(page, "2024-03-15    第 1 页 共 1 页")->halign, rt::HAlign::Left);
        EXPECT_FALSE(w.cb_next->is_enabled());
        // Escape closes the window as cb_close does. Nothing was printed before it, so the answer
        // is "0".
        driver.press(rt::Key::Escape);
    });
    rt::open_with_parm("w_printtool", rt::OpenParm(request->ref()), &caller);
    EXPECT_EQ(message().string_parm(), "0");
    EXPECT_TRUE(front.print_jobs().empty());
}

// Goes through the three outcomes of cb_pdf in one window: the chooser cancelled, the file
// written, and a path that cannot be written.
TEST_F(PrintWindows, ListPrintWritesAPdfFileWithOnePagePerPage) {
    appointments(150);
    w_list& caller = list("dw_repair_search_yuyue", {Value(rt::Date(2024, 3, 1)), Value(rt::Date(2024, 4, 1)),
                                                      Value("%"), Value("%")});
    const std::filesystem::path file = m_dir / rt::gbk_to_utf8("预约.pdf"); // literals here are GBK
    long pages = 0;
    driver.on_modal<host::w_printtool>("w_printtool", [&](host::w_printtool& w) {
        pages = w.page_count();
        // Answers are scripted just before the click that uses them, since the chooser and the
        // message boxes come up inside the click.
        front.cancel_file();
        driver.click(*w.cb_pdf);
        EXPECT_FALSE(w.has_printed()) << "a cancelled chooser writes nothing";
        EXPECT_TRUE(front.boxes().empty());
        // The person reads where the file went, or that it could not be written there.
        const std::string path = rt::utf8_to_gbk(file.string());
        front.answer_file({path, "预约.pdf"});
        front.answer(rt::ScriptedAnswer{1, std::string("存为PDF文件"), "已保存到文件：" + path});
        driver.click(*w.cb_pdf);
        // The folder "gone" is not created by the test, so the file cannot be opened for writing
        // there.
        const std::string nowhere = rt::utf8_to_gbk((m_dir / "gone" / "x.pdf").string());
        front.answer_file({nowhere, "x.pdf"});
        front.answer(rt::ScriptedAnswer{1, std::string("存为PDF文件"), "保存失败，无法写入文件：" + nowhere});
        driver.click(*w.cb_pdf);
        EXPECT_EQ(front.boxes().back().request.icon, rt::Icon::StopSign);
        // No scripted answer is left over, so both messages, the success and the failure, really
        // came up.
        EXPECT_EQ(front.answers_left(), 0u);
        driver.close_box(w);
    });
    rt::open_with_parm("w_printtool", rt::OpenParm(list_print(caller)->ref()), &caller);
    // One file written is enough for "1", even though the last attempt failed.
    EXPECT_EQ(message().string_parm(), "1");
    // The cancelled, the successful and the failed attempt each asked for a file.
    ASSERT_EQ(front.file_requests().size(), 3u);
    EXPECT_TRUE(front.file_requests()[0].save);
    EXPECT_EQ(front.file_requests()[0].extension, "pdf");

    // Opened as binary so that the bytes arrive unchanged on platforms that translate line ends.
    std::ifstream in(file, std::ios::binary);
    ASSERT_TRUE(in.good());
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(bytes.starts_with("%PDF"));
    // Counts the page objects in the file. The blank after "/Page" in the search text matters:
    // without it the page tree's "/Type /Pages" would be counted too and the sum would be one too
    // high.
    long page_objects = 0;
    for (std::size_t at = bytes.find("/Type /Page "); at != std::string::npos; at = bytes.find("/Type /Page ", at + 1))
        ++page_objects;
    EXPECT_GE(pages, 3);
    EXPECT_EQ(page_objects, pages);
    EXPECT_NE(bytes.find("/Count " + std::to_string(pages)), std::string::npos);
}

TEST_F(PrintWindows, APrintOrPdfCancelledWhileItRunsPrintsAndWritesNothing) {
    appointments(150);
    w_list& caller = list("dw_repair_search_yuyue", {Value(rt::Date(2024, 3, 1)), Value(rt::Date(2024, 4, 1)),
                                                      Value("%"), Value("%")});
    // Set before the window opens, because the layout, the printing and the PDF all report their
    // progress from inside the modal call.
    rt::set_long_work_timing({0, 0, 1});
    const std::filesystem::path file = m_dir / "list.pdf";
    // The file exists beforehand with known content, so the end of the test can tell whether a
    // cancelled write touched it. The stream is a temporary and closes with this statement, so the
    // text is on disk before the preview runs.
    std::ofstream(file) << "old";
    std::vector<std::string> titles;
    driver.on_modal<host::w_printtool>("w_printtool", [&](host::w_printtool& w) {
        ASSERT_GE(w.page_count(), 3);
        // Scripted only now that the window is open: set earlier, the cancel would hit the layout
        // and there would be no pages to print.
        front.cancel_progress_at(2); // while the second page is made
        driver.click(*w.cb_print);
        // The last progress report belongs to the work just cancelled; its title is kept to check
        // that printing and writing name themselves differently.
        titles.push_back(front.progress_reports().back().report.title);
        front.answer_file({rt::utf8_to_gbk(file.string()), "list.pdf"});
        front.answer(rt::ScriptedAnswer{1, std::nullopt, std::nullopt}); // replace the file there? yes
        // Scripted anew for the PDF; the first cancel belonged to the print.
        front.cancel_progress_at(2);
        driver.click(*w.cb_pdf);
        titles.push_back(front.progress_reports().back().report.title);
        EXPECT_FALSE(w.has_printed());
        // The one box is the question whether to replace the existing file.
        EXPECT_EQ(front.boxes().size(), 1u) << "a cancel is no failure to report";
        driver.close_box(w);
    });
    rt::open_with_parm("w_printtool", rt::OpenParm(list_print(caller)->ref()), &caller);
    EXPECT_EQ(message().string_parm(), "0");
    // Either outcome is accepted: no job was recorded, or one was begun and holds no sheets.
    EXPECT_TRUE(front.print_jobs().empty() || front.print_jobs()[0].printed.empty()) << "no job printed";
    EXPECT_EQ(titles, (std::vector<std::string>{"正在打印", "正在存为PDF文件"}));
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>()), "old");
    // The finished file "list.pdf" does not match the prefix, which ends in a dot; only a name
    // such as "list.pdf.x" would.
    for (const auto& entry : std::filesystem::directory_iterator(m_dir))
        EXPECT_FALSE(entry.path().filename().string().starts_with("list.pdf.")) << "no partial file beside it";
}

TEST_F(PrintWindows, APreviewWhoseLayoutIsCancelledOffersNothingToPrint) {
    appointments(150);
    w_list& caller = list("dw_repair_search_yuyue", {Value(rt::Date(2024, 3, 1)), Value(rt::Date(2024, 4, 1)),
                                                      Value("%"), Value("%")});
    rt::set_long_work_timing({0, 0, 1});
    // Scripted before the window opens, unlike in the test above, because the report is laid out
    // while it opens.
    front.cancel_progress_at(2);
    driver.on_modal<host::w_printtool>("w_printtool", [&](host::w_printtool& w) {
        // A cancelled layout leaves no pages at all, not the ones finished so far, and so both
        // ways to print are off.
        EXPECT_EQ(w.page_count(), 0);
        EXPECT_FALSE(w.cb_print->is_enabled());
        EXPECT_FALSE(w.cb_pdf->is_enabled());
        EXPECT_EQ(front.progress_reports().front().report.title, "正在排版");
        driver.close_box(w);
    });
    rt::open_with_parm("w_printtool", rt::OpenParm(list_print(caller)->ref()), &caller);
    EXPECT_EQ(message().string_parm(), "0");
}

TEST_F(PrintWindows, AListWiderThanALandscapePageContinuesOnMoreSheetsOrShrinksToItsWidth) {
    // The object is added to a library of its own in the running program, so that set_data_object
    // finds it by name; no database table is involved.
    rt::dw::add_object(rt::libraries().add("wide_print_test", {}), "d_wide_print", rt::test::wide_list(30));
    driver.open("w_list");
    w_list& caller = driver.window_as<w_list>("w_list");
    ASSERT_EQ(caller.dw_1->set_data_object("d_wide_print"), 1);
    // Row 0 means append, so the new row is row 1, the one set_item fills. "LAST" goes into column
    // c30 to mark the far right end.
    caller.dw_1->engine().insert_row(0);
    caller.dw_1->engine().set_item(1, "c30", Value("LAST"));
    driver.on_modal<host::w_printtool>("w_printtool", [&](host::w_printtool& w) {
        // page_count counts sheets, not the layout's pages: one row makes one layout page, printed
        // in three strips, so 1 x 3 = 3. After the shrink there is one strip and 1 x 1 = 1.
        EXPECT_EQ(w.page_count(), 3) << "the columns go on over three landscape sheets";
        EXPECT_TRUE(w.cb_fit->is_enabled());
        EXPECT_EQ(w.cb_fit->text(), "适合页宽");
        driver.click(*w.cb_fit);
        EXPECT_EQ(w.page_count(), 1) << "shrunk to the page's width";
        // The button's text names what the next click does, so it changes once the report has been
        // shrunk.
        EXPECT_EQ(w.cb_fit->text(), "原始大小");
        driver.click(*w.cb_print);
        driver.click(*w.cb_close);
    });
    rt::open_with_parm("w_printtool", rt::OpenParm(list_print(caller)->ref()), &caller);
    ASSERT_EQ(front.print_jobs().size(), 1u);
    const rt::PrintJobRecord& job = front.print_jobs()[0];
    ASSERT_EQ(job.printed.size(), 1u);
    // "LAST" and "H1" on the same single sheet show that the shrink kept the columns instead of
    // cutting them off.
    EXPECT_NE(text_item(job.printed[0], "LAST"), nullptr);
    EXPECT_NE(text_item(job.printed[0], "H1"), nullptr);
}

TEST_F(PrintWindows, ListPrintWithoutAPrinterPrintsNothing) {
    appointments(2);
    w_list& caller = list("dw_repair_search_yuyue", {Value(rt::Date(2024, 3, 1)), Value(rt::Date(2024, 4, 1)),
                                                      Value("%"), Value("%")});
    driver.on_modal<host::w_printtool>("w_printtool", [&](host::w_printtool& w) {
        // The person cancels the print dialog. That counts as not printed, and the window stays
        // open until it is closed.
        front.cancel_next_print_dialog();
        driver.click(*w.cb_print);
        EXPECT_FALSE(w.has_printed());
        driver.click(*w.cb_close);
    });
    rt::open_with_parm("w_printtool", rt::OpenParm(list_print(caller)->ref()), &caller);
    EXPECT_EQ(message().string_parm(), "0");
    // A job may have been recorded by then; what matters is that no sheet went to it.
    for (const rt::PrintJobRecord& job : front.print_jobs())
        EXPECT_TRUE(job.printed.empty());
}

// The stock look-up prints its grid as shown: a filter's hidden rows are not printed.
TEST_F(PrintWindows, ReportPrintCopiesTheShownRowsOfTheGridByColumnName) {
    // The stock rows below name their warehouse only by text; the code CK01 that the report is
    // expected to show comes from this row.
    run("insert into BA_kvrp_cangku_info ( ck_code, mc ) values ( 'CK01', '配件仓库' )");
    const char* stock = "insert into VQ_kvrp_qipei_KC_kucun_main ( pjbm, pjmc, ck, cd, kcl ) values ( :b, :m, '配件仓库', '原厂', :k )";
    // The quantities 5, 8 and 12 lie on both sides of the filter "> 6": P1 drops out, P2 and P3
    // stay.
    run(stock, {Value("P1"), Value("机油滤清器"), Value(5)});
    run(stock, {Value("P2"), Value("刹车片"), Value(8)});
    run(stock, {Value("P3"), Value("火花塞"), Value(12)});
    ASSERT_EQ(sqlca->commit(), 0);
    w_list& caller = list("d_kccx", {Value(""), Value("%"), Value("")});
    ASSERT_EQ(caller.dw_1->engine().row_count(), 3);
    // Setting the filter only stores the expression; the call to filter() is what moves the rows
    // that fail it out of view.
    caller.dw_1->engine().set_filter("c_ck_sp_num > 6");
    caller.dw_1->engine().filter();
    ASSERT_EQ(caller.dw_1->engine().row_count(), 2);

    auto request = std::make_unique<host::StrPrint>();
    request->dw_object = "d_kccx";
    request->name = "库存";
    // With a grid given, the report takes the rows from it and does not retrieve them itself.
    request->dw = caller.dw_1->ref();
    driver.on_modal<host::win_report_bz>("win_report_bz", [&](host::win_report_bz& w) {
        EXPECT_EQ(w.title(), "库存");
        EXPECT_EQ(w.dw_1->engine().data_object(), "d_kccx");
        EXPECT_EQ(column_strings(w.dw_1->engine(), "c_ck_sp_code"), (std::vector<std::string>{"P2", "P3"}));
        EXPECT_EQ(column_strings(w.dw_1->engine(), "fb_sp_sp_name"), (std::vector<std::string>{"刹车片", "火花塞"}));
        EXPECT_EQ(column_strings(w.dw_1->engine(), "c_ck_ck_code"), (std::vector<std::string>{"CK01", "CK01"}));
        EXPECT_EQ(w.st_title_1->text(), "库存");
        ASSERT_EQ(w.page_count(), 1);
        EXPECT_NE(text_item(w.pages().front(), "库存"), nullptr);
        // The name of the filtered part must be missing from the page, not just from the row
        // count.
        EXPECT_EQ(text_item(w.pages().front(), "机油滤清器"), nullptr);
        driver.click(*w.cb_print);
        driver.click(*w.cb_close);
    });
    rt::open_with_parm("win_report_bz", rt::OpenParm(request->ref()), &caller);
    EXPECT_EQ(message().string_parm(), "1");
    ASSERT_EQ(front.print_jobs().size(), 1u);
    EXPECT_EQ(front.print_jobs()[0].printed.size(), 1u);
    // Two shown rows and one filtered row add up to the original three: copying left the caller's
    // grid and its filter alone.
    EXPECT_EQ(caller.dw_1->engine().row_count(), 2);
    EXPECT_EQ(caller.dw_1->engine().filtered_count(), 1);
}

TEST_F(PrintWindows, ReportPrintOfAnEmptyListStillShowsItsPage) {
    // No stock was added in this test, so the retrieval succeeds with zero rows.
    w_list& caller = list("d_kccx", {Value(""), Value("CK99"), Value("")});
    ASSERT_EQ(caller.dw_1->engine().row_count(), 0);
    auto request = std::make_unique<host::StrPrint>();
    request->dw_object = "d_kccx";
    request->name = "库存";
    request->dw = caller.dw_1->ref();
    driver.on_modal<host::win_report_bz>("win_report_bz", [&](host::win_report_bz& w) {
        EXPECT_EQ(w.dw_1->engine().row_count(), 0);
        // Without rows there is still one page, which carries the grid's header, and printing
        // stays on. win_report_choose_ckdj differs: it turns printing off when nothing was found.
        ASSERT_EQ(w.page_count(), 1);
        EXPECT_EQ(w.st_page->text(), "第 1 页 共 1 页");
        EXPECT_NE(text_item(w.pages().front(), "仓库编码"), nullptr);
        EXPECT_TRUE(w.cb_print->is_enabled());
        driver.click(*w.cb_close);
    });
    rt::open_with_parm("win_report_bz", rt::OpenParm(request->ref()), &caller);
    EXPECT_EQ(message().string_parm(), "0");
}

TEST_F(PrintWindows, NonOperatingListPrintsItsTitleAndTotalsOverTheShownRows) {
    const char* insert = "insert into qt_yywsz ( yw_date, zy, srje, zcje, xszt ) values ( :d, :z, :s, :c, 1 )";
    // An empty Value is stored as null. The first two rows have only one of the two amounts, so
    // the totals are also checked with nulls among the values.
    run(insert, {Value("2024-03-01 00:00:00"), Value("废品收入"), Value("100.50"), Value()});
    run(insert, {Value("2024-03-02 00:00:00"), Value("罚款"), Value(), Value("30.25")});
    run(insert, {Value("2024-03-09 00:00:00"), Value("租金"), Value("500"), Value()});
    ASSERT_EQ(sqlca->commit(), 0);
    w_list& caller = list("r_qt_yywsz", {});
    // Drops the row of 9 March with its 500. A total over all the rows would be 600.5; the one
    // expected below is 100.5.
    caller.dw_1->engine().set_filter("yw_date < date('2024-03-05')");
    caller.dw_1->engine().filter();
    ASSERT_EQ(caller.dw_1->engine().row_count(), 2);

    auto request = std::make_unique<host::StrPrint>();
    request->dw_object = "r_qt_yywsz";
    request->name = "营业外收支（三月）";
    request->dw = caller.dw_1->ref();
    driver.on_modal<host::win_report_bz>("win_report_bz", [&](host::win_report_bz& w) {
        rt::dw::Engine& report = w.dw_1->engine();
        EXPECT_EQ(report.describe("t_title.text"), "营业外收支（三月）");
        EXPECT_FALSE(w.st_title_1->is_visible()) << "the layout carries its own title";
        // describe gives the text of the total's expression and evaluate works it out over the
        // report's own rows, so the check does not depend on how the amount is formatted.
        EXPECT_DOUBLE_EQ(rt::to_double(report.evaluate(report.describe("sum_srje.expression"), 1)), 100.5);
        EXPECT_DOUBLE_EQ(rt::to_double(report.evaluate(report.describe("sum_zcje.expression"), 1)), 30.25);
        ASSERT_EQ(w.page_count(), 1);
        EXPECT_NE(text_item(w.pages().front(), "营业外收支（三月）"), nullptr);
        EXPECT_NE(text_item(w.pages().front(), "100.50"), nullptr);
        driver.click(*w.cb_close);
    });
    rt::open_with_parm("win_report_bz", rt::OpenParm(request->ref()), &caller);
    EXPECT_EQ(message().string_parm(), "0");
}

TEST_F(PrintWindows, ReportPrintWithoutAGridRetrievesWithTheGivenArguments) {
    const char* line = "insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, pjbm, pjmc, sl ) values ( :y, :b, 'x', 1 )";
    run(line, {Value("GJ1"), Value("T1")});
    run(line, {Value("GJ1"), Value("T2")});
    run(line, {Value("GJ2"), Value("T3")});
    ASSERT_EQ(sqlca->commit(), 0);
    auto request = std::make_unique<host::StrPrint>();
    request->dw_object = "dw_car_buy_part_order_detail";
    // With retrieve1 left empty, "GJ1" becomes the first argument of the retrieval, and T1 and T2
    // are found but not T3.
    request->retrieve2 = "GJ1"; // the members that are not empty, in order
    request->name = "订单";
    driver.on_modal<host::win_report_bz>("win_report_bz", [&](host::win_report_bz& w) {
        EXPECT_EQ(column_strings(w.dw_1->engine(), "pjbm"), (std::vector<std::string>{"T1", "T2"}));
        driver.click(*w.cb_close);
    });
    // Opened without a calling window; the report needs none when it retrieves its own rows.
    rt::open_with_parm("win_report_bz", rt::OpenParm(request->ref()));
}

TEST_F(PrintWindows, DocumentPrintRetrievesByNumberAndKeepsThePrintProfileAsAKey) {
    const char* line = "insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, pjbm, pjmc, sl ) values ( :y, :b, 'x', 1 )";
    run(line, {Value("GJ1"), Value("T1")});
    run(line, {Value("GJ2"), Value("T3")});
    ASSERT_EQ(sqlca->commit(), 0);
    auto request = std::make_unique<host::StrPrint>();
    request->dw_object = "dw_car_buy_part_order_detail";
    request->retrieve1 = "GJ2";
    // This is not a filter expression here: the window keeps it as its profile, and the engine's
    // filter text must stay empty, or the retrieved row could be hidden.
    request->filter = "peijian";
    request->name = "工具进货单";
    driver.on_modal<host::win_report_retrieve>("win_report_retrieve", [&](host::win_report_retrieve& w) {
        EXPECT_EQ(w.title(), "工具进货单");
        EXPECT_EQ(w.profile(), "peijian");
        EXPECT_EQ(w.dw_1->engine().filter_text(), "");
        EXPECT_EQ(column_strings(w.dw_1->engine(), "pjbm"), (std::vector<std::string>{"T3"}));
        // This window puts no title line over the page; the name goes to the window's title and to
        // the print job.
        EXPECT_FALSE(w.st_title_1->is_visible());
        driver.click(*w.cb_print);
        driver.click(*w.cb_close);
    });
    rt::open_with_parm("win_report_retrieve", rt::OpenParm(request->ref()));
    EXPECT_EQ(message().string_parm(), "1");
    ASSERT_EQ(front.print_jobs().size(), 1u);
    EXPECT_EQ(front.print_jobs()[0].job.name, "工具进货单");
}

TEST_F(PrintWindows, ChoicePrintOffersTheKindsFormatsAndSaysWhenNothingWasFound) {
    run("insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, pjbm, pjmc, sl ) values ( 'TS1', 'T1', 'x', 1 )");
    ASSERT_EQ(sqlca->commit(), 0);
    runtime.globals().declare("gi_rowcount", Value(std::int32_t{4}));
    struct Case {
        const char* number;
        long rows;
    };
    // A number with a row, one without, and an empty one. The last two must end alike: a message,
    // and a window in which nothing can be printed.
    for (const Case& c : {Case{"TS1", 1}, Case{"TS9", 0}, Case{"", 0}}) {
        SCOPED_TRACE(c.number);
        // Forgets the boxes of the round before, since the count at the end of the loop is for one
        // round.
        front.clear();
        auto request = std::make_unique<host::StrPrint>();
        request->dw_object = "dw_car_buy_part_order_detail";
        request->retrieve1 = c.number;
        // Picks the kind of document, which decides the formats offered beside the object the
        // caller names.
        request->retrieve5 = "ts";
        request->name = "投诉打印";
        // The message is expected only when there are no rows; the count of boxes below checks the
        // other side, that it stays away when a row is found.
        if (c.rows == 0)
            driver.answer({1, std::string("提示"), std::string("没有找到要打印的数据")});
        driver.on_modal<host::win_report_choose_ckdj>("win_report_choose_ckdj", [&](host::win_report_choose_ckdj& w) {
            EXPECT_EQ(w.title(), "投诉打印");
            ASSERT_FALSE(w.formats().empty());
            EXPECT_EQ(w.formats().front(), "dw_car_buy_part_order_detail");
            EXPECT_EQ(w.ddlb_format->total_items(), static_cast<std::int32_t>(w.formats().size()));
            // The list counts from 1, so 1 is the format named by the caller, the first in
            // formats().
            EXPECT_EQ(w.ddlb_format->selected_index(), 1);
            EXPECT_EQ(w.dw_1->engine().row_count(), c.rows);
            EXPECT_EQ(w.cb_print->is_enabled(), c.rows > 0);
            EXPECT_EQ(w.cb_pdf->is_enabled(), c.rows > 0);
            driver.close_box(w);
        });
        rt::open_with_parm("win_report_choose_ckdj", rt::OpenParm(request->ref()));
        EXPECT_EQ(message().string_parm(), "0");
        EXPECT_EQ(front.boxes().size(), c.rows == 0 ? 1u : 0u);
    }
}

// The complaint form as another library holds it, for the complaint kind's formats.
void hold_complaint_form() {
    // The source is UTF-8, as the libraries embed it; literals here are GBK.
    rt::dw::add_object(rt::libraries().add("print_test", {}), "d_car_crm_shouhou_tousu_print",
                    rt::gbk_to_utf8("release 9;\r\n"
                    "datawindow(units=0 color=16777215 processing=0 print.documentname=\"投诉单\" )\r\n"
                    "header(height=0 color=\"536870912\" )\r\n"
                    "summary(height=0 color=\"536870912\" )\r\n"
                    "footer(height=0 color=\"536870912\" )\r\n"
                    "detail(height=80 color=\"536870912\" )\r\n"
                    "table(column=(type=char(20) name=yw_code dbname=\"VQ_kvrp_repair_shouhou_tousu.yw_code\" )\r\n"
                    " column=(type=char(20) name=ts_name dbname=\"VQ_kvrp_repair_shouhou_tousu.ts_name\" )\r\n"
                    " retrieve=\"SELECT yw_code, ts_name FROM VQ_kvrp_repair_shouhou_tousu WHERE yw_code = :is_code\"\r\n"
                    " arguments=((\"is_code\", string)) )\r\n"
                    "column(band=detail id=1 alignment=\"0\" tabsequence=0 border=\"0\" color=\"0\" x=\"9\" y=\"8\" "
                    "height=\"64\" width=\"400\" name=yw_code )\r\n"
                    "column(band=detail id=2 alignment=\"0\" tabsequence=0 border=\"0\" color=\"0\" x=\"420\" y=\"8\" "
                    "height=\"64\" width=\"400\" name=ts_name )\r\n"));
}

// Opens the window three times with the same request, changing only the object it names. The
// number TS240315001 has a row in the complaint table and none in the stock detail table, so what
// is found depends on the format chosen.
TEST_F(PrintWindows, ChoicePrintSwitchesToAnotherFormatOfTheKind) {
    // The form must be in a library before the window opens, since only formats that a library
    // holds are offered.
    hold_complaint_form();
    run("insert into VQ_kvrp_repair_shouhou_tousu ( yw_code, ts_name ) values ( 'TS240315001', '王先生' )");
    ASSERT_EQ(sqlca->commit(), 0);
    auto request = std::make_unique<host::StrPrint>();
    request->dw_object = "d_car_crm_shouhou_tousu_print";
    request->retrieve1 = "TS240315001";
    request->retrieve5 = "ts";
    request->name = "投诉打印";
    driver.on_modal<host::win_report_choose_ckdj>("win_report_choose_ckdj", [&](host::win_report_choose_ckdj& w) {
        EXPECT_EQ(w.formats(), (std::vector<std::string>{"d_car_crm_shouhou_tousu_print"})) << "offered once";
        // The text offered matches the layout's print.documentname, not the name of the object.
        EXPECT_EQ(w.ddlb_format->items(), (std::vector<std::string>{"投诉单"}));
        EXPECT_EQ(column_strings(w.dw_1->engine(), "ts_name"), (std::vector<std::string>{"王先生"}));
        driver.click(*w.cb_print);
        driver.click(*w.cb_close);
    });
    rt::open_with_parm("win_report_choose_ckdj", rt::OpenParm(request->ref()));
    EXPECT_EQ(message().string_parm(), "1");

    // Another object named by the caller comes first; the kind's form is offered after it.
    request->dw_object = "dw_car_buy_part_order_detail";
    // The format named first finds no row for this number, so the message comes up while the
    // window opens, before the handler picks the other one.
    driver.answer({1, std::string("提示"), std::string("没有找到要打印的数据")});
    driver.on_modal<host::win_report_choose_ckdj>("win_report_choose_ckdj", [&](host::win_report_choose_ckdj& w) {
        EXPECT_EQ(w.formats(), (std::vector<std::string>{"dw_car_buy_part_order_detail", "d_car_crm_shouhou_tousu_print"}));
        EXPECT_FALSE(w.cb_print->is_enabled());
        // Picks the second entry, counting from 1. The change of format retrieves again with the
        // same number, lays the page out anew and turns printing back on.
        driver.pick(*w.ddlb_format, 2);
        EXPECT_EQ(w.dw_1->engine().data_object(), "d_car_crm_shouhou_tousu_print");
        EXPECT_EQ(column_strings(w.dw_1->engine(), "yw_code"), (std::vector<std::string>{"TS240315001"}));
        EXPECT_TRUE(w.cb_print->is_enabled());
        EXPECT_EQ(w.page_count(), 1);
        driver.press(rt::Key::Escape);
    });
    rt::open_with_parm("win_report_choose_ckdj", rt::OpenParm(request->ref()));
    EXPECT_EQ(message().string_parm(), "0");

    // An object no library holds is not offered; the kind's form still is, without a complaint.
    front.clear();
    request->dw_object = "d_no_such_form";
    driver.on_modal<host::win_report_choose_ckdj>("win_report_choose_ckdj", [&](host::win_report_choose_ckdj& w) {
        EXPECT_EQ(w.formats(), (std::vector<std::string>{"d_car_crm_shouhou_tousu_print"}));
        EXPECT_EQ(w.dw_1->engine().row_count(), 1);
        driver.click(*w.cb_close);
    });
    rt::open_with_parm("win_report_choose_ckdj", rt::OpenParm(request->ref()));
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(PrintWindows, AFormatNoLibraryHoldsIsReportedAndNothingIsOffered) {
    // The three windows are held to the same behaviour. The handler is registered by name and
    // takes a plain window, since the windows differ in class and share only their ancestor.
    for (const char* window : {"win_report_bz", "win_report_retrieve", "win_report_choose_ckdj"}) {
        SCOPED_TRACE(window);
        front.clear();
        auto request = std::make_unique<host::StrPrint>();
        request->dw_object = "d_no_such_object";
        // A kind other than "ts": that one would still offer its own form if a library held it,
        // and the window would not be empty.
        request->retrieve5 = "xx";
        request->name = "打印";
        driver.answer({1, std::string("提示"), std::string("打印格式不存在：d_no_such_object")});
        driver.on_modal(window, [&](rt::Window& w) {
            // The cast to a reference throws if the window does not descend from w_print_preview,
            // so a wrong class cannot pass unnoticed.
            auto& preview = dynamic_cast<host::w_print_preview&>(w);
            EXPECT_EQ(preview.page_count(), 0);
            EXPECT_FALSE(preview.cb_print->is_enabled());
            EXPECT_FALSE(preview.cb_pdf->is_enabled());
            driver.press(rt::Key::Escape);
        });
        rt::open_with_parm(window, rt::OpenParm(request->ref()));
        EXPECT_EQ(message().string_parm(), "0");
        // One message for the missing format, and none after it about missing rows.
        EXPECT_EQ(front.boxes().size(), 1u);
    }
}

} // namespace
