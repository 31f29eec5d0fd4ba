#pragma once
// What the print windows share: the printed page of a report (up to three title lines over the
// pages the DataWindow lays out), and the modal preview window that shows those pages one at a
// time and prints them on the front end's printer or writes them into a PDF file.
//
// A page: the definition's print margins, then the title lines that are not empty (line 1 large
// and bold, lines 2 and 3 smaller; lines 1 and 2 centred, line 3 aligned by its code: 1 left,
// 2 centred, 3 right, anything else left; an underline code other than 0 underlines the line),
// then the DataWindow's own page of its primary rows (header band, rows, footer band), which is
// as high as the paper leaves below the titles. The token "todaypage" in a title line stands for
// today's date and the page number: "2024-03-15    第 1 页 共 3 页".
//
// The preview window (w_print_preview, the ancestor of the print windows) holds the report in
// `dw_1` (a u_dw, which reports a database error once), shows its titles in `st_title_1` to
// `st_title_3` and the page in `st_page` ("第 n 页 共 m 页"); `cb_prior` and `cb_next` turn the
// pages (the grid shows the page's first row at the top), `cb_print` prints every page as one job
// through the front end's print sink (the print dialog first), `cb_pdf` asks the file chooser for
// a file and writes the pages there, `cb_fit` (适合页宽) shrinks a report wider than the page to
// its width (and back), and `cb_close` (also Esc and the close box) closes it. Every
// way out answers in the message object's string parameter: "1" when the report was printed or
// written at least once, else "0".

#include "runtime/controls/datawindow_print.h"
#include "runtime/core/date_time.h"
#include "runtime/paint/display_list.h"
#include "runtime/paint/page_setup.h"
#include "runtime/dw/pages.h"
#include "runtime/ui/window.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace rt {
class CommandButton;
class DataWindowControl;
class LongWork;
class Object;
class StaticText;
namespace dw {
class Engine;
}
} // namespace rt

namespace host {

struct PrintTitles {
    std::string line1, line2, line3; // GBK
    bool underline1{false}, underline2{false}, underline3{false};
    std::int16_t align3{0};
};

// A title line as printed on page `page` of `pages`.
std::string title_line_text(std::string_view text, const rt::Date& today, long page, long pages);

struct ComposedReport {
    rt::dw::PageLayout layout; // the DataWindow's pages under the titles
    rt::PrintPlan plan;        // how its width meets the paper
    rt::PageSetup paper;       // the paper, turned as the plan turned it
    std::vector<rt::DisplayList> pages; // one a sheet: each layout page once per strip
};

// Every page of the engine's primary rows under the titles, on `paper` (landscape when the report
// is wider than a portrait page; a report wider still continues its columns on further sheets, or
// shrinks to the page's width with `fit_width`). With `work`, the sheets are counted as its
// progress; a cancel leaves the report without pages.
ComposedReport compose_report(rt::dw::Engine& engine, const PrintTitles& titles, const rt::PageSetup& paper,
                              const rt::Date& today, bool fit_width = false, rt::LongWork* work = nullptr);

// The page-number text of the preview.
std::string page_number_text(long page, long pages);

class w_print_preview : public rt::Window {
public:
    w_print_preview();

    rt::CommandButton* cb_prior;
    rt::CommandButton* cb_next;
    rt::CommandButton* cb_print;
    rt::CommandButton* cb_pdf;
    rt::CommandButton* cb_fit;
    rt::CommandButton* cb_close;
    rt::StaticText* st_page;
    rt::StaticText* st_title_1;
    rt::StaticText* st_title_2;
    rt::StaticText* st_title_3;
    rt::DataWindowControl* dw_1;

    void close() override;
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;

    void cb_prior_clicked();
    void cb_next_clicked();
    void cb_print_clicked();
    void cb_pdf_clicked();
    void cb_fit_clicked();
    void cb_close_clicked();

    // What the preview shows now.
    long current_page() const { return m_page; }
    long page_count() const { return static_cast<long>(m_report.pages.size()); }
    const std::vector<rt::DisplayList>& pages() const { return m_report.pages; }
    const PrintTitles& titles() const { return m_titles; }
    bool has_printed() const { return m_printed; }

protected:
    // The request the window was opened with: the message object's object parameter when it is a
    // `Request`, else null.
    template <class Request> static const Request* opened_with() {
        return dynamic_cast<const Request*>(object_parm());
    }

    // Lays the rows of dw_1 out anew under the titles and shows the first page; a report without
    // a DataWindow object, or one whose layout the person cancelled, offers nothing to print.
    void lay_out();
    void show_page(long page);
    // The name of the print job and of the PDF file offered.
    void set_document_name(std::string_view name) { m_document = name; }
    void set_titles(PrintTitles titles) { m_titles = std::move(titles); }
    // Gives dw_1 the DataWindow object, bound to sqlca; says so and answers false when no library
    // holds it.
    bool show_object(std::string_view name);
    // The report's title: the window's, the print job's, and the layout's own title text
    // `t_title` when it has one; else, with `title_line`, the first title line of the page.
    void set_report_name(std::string_view name, bool title_line);

private:
    static const rt::Object* object_parm();
    rt::PageSetup paper() const;

    PrintTitles m_titles;
    std::string m_document;
    bool m_fit_width{false};
    ComposedReport m_report;
    long m_page{0};
    bool m_printed{false};
};

// Lays a copy of `source`'s primary rows into `target` by column name: each row of `source` as
// shown (the filtered and deleted rows stay behind) becomes a row of `target`, whose columns take
// the values of the source's columns of the same names; columns without a namesake stay empty.
void copy_rows_by_name(rt::dw::Engine& source, rt::dw::Engine& target);

// Retrieves the engine with the first of `arguments` it declares, bound to `sqlca` when it has
// no transaction yet. The rows retrieved, or -1.
long retrieve_report(rt::dw::Engine& engine, const std::vector<std::string>& arguments);

void register_print_preview(rt::Library& library);

} // namespace host
