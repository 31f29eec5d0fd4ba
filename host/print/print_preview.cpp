// The printed report (title lines over the DataWindow's pages) and the preview window of the
// print windows, with printing through the front end and PDF files.

#include "host/print/print_preview.h"

#include "host/dialogs/save_file.h"

#include "host/u_dw.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/datawindow_print.h"
#include "runtime/core/clock.h"
#include "runtime/core/encoding.h"
#include "runtime/core/text.h"
#include "runtime/dw/engine.h"
#include "runtime/dw/syntax_lexer.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/front_end.h"
#include "runtime/object/globals.h"
#include "runtime/object/long_work.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/paint/painter.h"
#include "runtime/paint/pdf_writer.h"
#include "runtime/print/print_job.h"
#include "runtime/sql/transaction.h"
#include "runtime/sys/files.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

#include <algorithm>
#include <filesystem>

namespace host {
namespace {

// Composes a report as recorded pages, title lines on top and a piece of the DataWindow below, and
// offers it in a window that previews, prints and saves it as PDF. In a title this token is
// replaced by the date and page number. lay_out fills m_report, which the paging, the button
// states and the PDF use; printing composes again for the paper of its job. The data object, rows
// and titles must be in place before lay_out runs. A cancelled or impossible composition has no
// pages, and the window then offers no output.
constexpr const char* k_page_token = "todaypage";

struct LineLook {
    int size;   // font size (points, negative)
    int weight; // 400 normal, 700 bold
    int height; // layout units the line takes on the page
};
// The entries follow the title lines: the first is the large bold one.
constexpr LineLook k_line_looks[3] = {{-16, 700, 110}, {-12, 400, 84}, {-9, 400, 68}};
constexpr int k_title_gap = 24; // between the titles and the DataWindow's page

// Any code other than 2 and 3, such as an unset 0, means left.
rt::HAlign align_of_code(std::int16_t code) {
    switch (code) {
    case 2: return rt::HAlign::Center;
    case 3: return rt::HAlign::Right;
    default: return rt::HAlign::Left;
    }
}

// The text is a pointer into the PrintTitles it came from, so those titles must outlive the line.
struct TitleLine {
    const std::string* text;
    bool underline;
    rt::HAlign align;
    LineLook look;
};

// Empty lines are left out and take no room, so a later line moves up but keeps its own size and
// weight.
std::vector<TitleLine> title_lines(const PrintTitles& titles) {
    std::vector<TitleLine> lines;
    const TitleLine all[3] = {
        {&titles.line1, titles.underline1, rt::HAlign::Center, k_line_looks[0]},
        {&titles.line2, titles.underline2, rt::HAlign::Center, k_line_looks[1]},
        {&titles.line3, titles.underline3, align_of_code(titles.align3), k_line_looks[2]},
    };
    for (const TitleLine& line : all)
        if (!line.text->empty())
            lines.push_back(line);
    return lines;
}

// The gap is added once and only when there is a title: all three lines take 110 + 84 + 68 + 24 =
// 286 units, the first alone 134, none 0.
int titles_height(const std::vector<TitleLine>& lines) {
    int height = 0;
    for (const TitleLine& line : lines)
        height += line.look.height;
    return lines.empty() ? 0 : height + k_title_gap;
}

} // namespace

// Replaces each occurrence of the token and copies the rest unchanged. For page 2 of 5 on 15 March
// 2024 the token becomes "2024-03-15    第 2 页 共 5 页".
std::string title_line_text(std::string_view text, const rt::Date& today, long page, long pages) {
    const std::string_view token(k_page_token);
    const std::string stamp = today.to_iso() + "    " + page_number_text(page, pages);
    std::string out;
    // Character by character, so that the token is never found across the trail byte of a
    // double-byte character.
    for (std::size_t i = 0; i < text.size();) {
        if (text.substr(i).starts_with(token)) {
            out += stamp;
            i += token.size();
            continue;
        }
        const std::size_t n = rt::gbk::char_length_at(text, i);
        out.append(text.substr(i, n));
        i += n;
    }
    return out;
}

std::string page_number_text(long page, long pages) {
    return "第 " + std::to_string(page) + " 页 共 " + std::to_string(pages) + " 页";
}

// The result has no pages when the engine has no definition or the person cancels through work;
// callers must check for that. work may be null, and then nothing can interrupt the run.
ComposedReport compose_report(rt::dw::Engine& engine, const PrintTitles& titles, const rt::PageSetup& paper,
                              const rt::Date& today, bool fit_width, rt::LongWork* work) {
    ComposedReport report;
    report.paper = paper;
    if (!engine.has_definition())
        return report;
    report.plan = rt::plan_print(engine, paper, fit_width);
    report.paper = report.plan.paper;
    const double width = report.plan.width;
    const double height = report.plan.height;
    const std::vector<TitleLine> lines = title_lines(titles);
    const int heading = titles_height(lines);
    // The DataWindow keeps at least a third of the paper, whatever the titles take.
    const double body = std::max(height / 3, height - heading);
    // body is measured on the paper and the layout in the report's own units, so the scale is
    // divided out: at a scale of 0.5, a body of 1000 holds 2000 units of report.
    report.layout = engine.paginate(static_cast<int>(body / report.plan.scale));
    // A report wider than the paper is cut into strips, and each strip takes a sheet: three layout
    // pages in two strips make six sheets. The titles number these sheets, not the layout pages.
    const long sheets = report.plan.paper_pages(report.layout.page_count());
    for (long sheet = 1; sheet <= sheets; ++sheet) {
        // Reports the sheets finished so far. On a cancel the finished ones are thrown away, so
        // that part of a report cannot pass for the whole.
        if (work != nullptr && !work->step(sheet - 1, sheets)) {
            report.pages.clear();
            return report;
        }
        rt::DisplayList list;
        rt::RecordingPainter painter(list);
        // Moves the origin to the printable corner and clips to its size. The painter is new for
        // each sheet, so this needs no undoing.
        painter.translate(report.plan.left, report.plan.top);
        painter.clip(rt::Rect{0, 0, width, height});
        double y = 0;
        for (const TitleLine& line : lines) {
            rt::Font font;
            font.face = "宋体";
            font.size = line.look.size;
            font.weight = line.look.weight;
            font.underline = line.underline;
            font.charset = 134;
            painter.set_font(font);
            painter.set_text_color(rt::color::Black);
            // The box spans the full width, so the alignment refers to the page and not to the
            // text.
            painter.draw_text(rt::Rect{0, y, width, static_cast<double>(line.look.height)},
                              title_line_text(*line.text, today, sheet, sheets), line.align, rt::VAlign::Middle);
            y += line.look.height;
        }
        painter.save();
        // heading already includes the gap, so the report starts clear of the last title line.
        painter.translate(0, heading);
        rt::draw_planned_page(painter, engine, report.layout, report.plan, sheet, body);
        painter.restore();
        report.pages.push_back(std::move(list));
    }
    return report;
}

// The target is emptied first, even when a missing definition then ends the copy. Columns are
// matched by name, not position; those found in one engine only are passed over.
void copy_rows_by_name(rt::dw::Engine& source, rt::dw::Engine& target) {
    target.reset();
    if (!source.has_definition() || !target.has_definition())
        return;
    // Matched once before the rows, so no name is looked up again for each row.
    std::vector<std::pair<int, int>> pairs; // target column, source column
    for (int id = 1; id <= target.column_count(); ++id) {
        const int from = source.column_id(target.column(id)->name);
        if (from > 0)
            pairs.emplace_back(id, from);
    }
    const long rows = source.row_count();
    for (long row = 1; row <= rows; ++row) {
        const long at = target.insert_row(0);
        // When a row cannot be added the copy stops, and the rows copied so far stay in the
        // target.
        if (at <= 0)
            return;
        for (const auto& [to, from] : pairs)
            if (target.set_item(at, to, source.item(row, from)) != 1)
                target.set_item(at, to, rt::Value()); // a value the column cannot take stays empty
    }
}

// Returns -1 without a definition, otherwise what the engine's retrieve returns. The arguments are
// passed as strings, in the order the report declares them.
long retrieve_report(rt::dw::Engine& engine, const std::vector<std::string>& arguments) {
    if (!engine.has_definition())
        return -1;
    // A transaction the caller has set is kept; the global one is the fallback.
    if (engine.transaction() == nullptr)
        engine.set_trans_object(rt::global_sqlca());
    const std::size_t declared = engine.definition().table().arguments.size();
    std::vector<rt::Value> values;
    // Surplus arguments are dropped: with two declared and three given, two are passed. With fewer
    // given, just those are passed.
    for (std::size_t i = 0; i < std::min(declared, arguments.size()); ++i)
        values.emplace_back(arguments[i]);
    return engine.retrieve(std::span<const rt::Value>(values));
}

// ---- the preview window ----

w_print_preview::w_print_preview() {
    set_window_type(rt::WindowType::Response);
    set_centered(true);
    set_resizable(true);
    set_size(3600, 2400);
    set_title("打印预览");

    // The table holds the addresses of the members, so the loop below can fill them. Its order
    // sets both the places from left to right and the tab order, 10 to 60.
    const struct {
        rt::CommandButton** button;
        const char* name;
        const char* text;
    } buttons[] = {
        {&cb_prior, "cb_prior", "上一页"}, {&cb_next, "cb_next", "下一页"}, {&cb_print, "cb_print", "打印"},
        {&cb_pdf, "cb_pdf", "存为PDF"},   {&cb_fit, "cb_fit", "适合页宽"}, {&cb_close, "cb_close", "关闭"},
    };
    std::int32_t x = 20;
    std::int16_t order = 10;
    for (const auto& b : buttons) {
        *b.button = &rt::add_control<rt::CommandButton>(*this, b.name);
        (*b.button)->set_text(b.text);
        (*b.button)->move(x, 20);
        (*b.button)->resize(300, 92);
        (*b.button)->set_tab_order(order);
        x += 320;
        order = static_cast<std::int16_t>(order + 10);
    }
    cb_close->set_cancel(true);

    st_page = &rt::add_control<rt::StaticText>(*this, "st_page");
    // After six buttons x has reached 20 + 6 * 320 = 1940, so the page text starts at 1960, right
    // of the last one.
    st_page->move(x + 20, 36);
    st_page->resize(700, 64);

    const struct {
        rt::StaticText** text;
        const char* name;
        std::int32_t y;
        std::int32_t height;
    } titles[] = {{&st_title_1, "st_title_1", 130, 96}, {&st_title_2, "st_title_2", 230, 72},
                  {&st_title_3, "st_title_3", 306, 64}};
    for (const auto& t : titles) {
        *t.text = &rt::add_control<rt::StaticText>(*this, t.name);
        (*t.text)->move(20, t.y);
        (*t.text)->resize(3500, t.height);
        (*t.text)->set_alignment(rt::Alignment::Center);
    }
    // Changes a copy of the label's font, so the face and the other settings stay as they were.
    rt::Font big = st_title_1->font();
    big.size = -14;
    big.weight = 700;
    st_title_1->set_font(big);

    dw_1 = &rt::add_control<u_dw>(*this, "dw_1");
    dw_1->move(20, 380);
    dw_1->resize(3500, 1900);
    dw_1->set_vscroll_bar(true);
    dw_1->set_hscroll_bar(true);
    dw_1->set_border(true);
}

// Uses the page setup of the front end's print sink, so the preview breaks pages as that paper
// would; without a runtime it falls back to A4 portrait.
rt::PageSetup w_print_preview::paper() const {
    if (rt::Runtime::exists())
        return rt::Runtime::current().front_end().print_sink().page_setup();
    return rt::a4_portrait();
}

// Has to run again after any change to the rows, titles or width setting, because m_report is a
// finished recording that does not follow them. If the person cancels, it has no pages, and
// printing, PDF and fitting are switched off.
void w_print_preview::lay_out() {
    const rt::Date today = rt::Clock::today();
    rt::LongWork work("正在排版", "页");
    m_report = dw_1->engine().has_definition()
                   ? compose_report(dw_1->engine(), m_titles, paper(), today, m_fit_width, &work)
                   : ComposedReport{};
    const bool ready = !m_report.pages.empty();
    cb_print->set_enabled(ready);
    cb_pdf->set_enabled(ready);
    // Shrinking to the page's width is offered while the report is wider than the page, and
    // undone by the same button.
    cb_fit->set_enabled(ready && (m_fit_width || m_report.plan.strips.size() > 1));
    // The caption names what the next click will do, not the present state.
    cb_fit->set_text(m_fit_width ? "原始大小" : "适合页宽");
    show_page(ready ? 1 : 0);
}

// Any page number may be passed, as it is clamped to the report; the two paging buttons rely on
// this. Without pages m_page is 0 and both of them are disabled.
void w_print_preview::show_page(long page) {
    const long pages = page_count();
    m_page = pages == 0 ? 0 : std::clamp(page, 1L, pages);
    const rt::Date today = rt::Clock::today();
    rt::StaticText* texts[3] = {st_title_1, st_title_2, st_title_3};
    const std::string* lines[3] = {&m_titles.line1, &m_titles.line2, &m_titles.line3};
    for (int i = 0; i < 3; ++i) {
        // Without a report the titles are still filled in, as page 1 of 1.
        texts[i]->set_text(title_line_text(*lines[i], today, std::max(m_page, 1L), std::max(pages, 1L)));
        texts[i]->set_visible(!lines[i]->empty());
    }
    st_title_3->set_alignment(m_titles.align3 == 3   ? rt::Alignment::Right
                              : m_titles.align3 == 2 ? rt::Alignment::Center
                                                     : rt::Alignment::Left);
    st_page->set_text(pages == 0 ? std::string() : page_number_text(m_page, pages));
    cb_prior->set_enabled(m_page > 1);
    cb_next->set_enabled(m_page < pages);
    if (m_page > 0) {
        const long strips = static_cast<long>(m_report.plan.strips.size());
        // The sheets of one layout page follow each other, so dividing by the strips finds the
        // page: with two strips, sheet 3 gives (3 - 1) / 2 = 1, the second layout page. This
        // relies on at least one strip whenever there are pages.
        const rt::dw::Page& shown = m_report.layout.pages[static_cast<std::size_t>((m_page - 1) / strips)];
        const long rows = dw_1->engine().row_count();
        // A layout page without a row of its own scrolls to the last row. With no rows at all,
        // nothing is scrolled.
        const long first = shown.first_row > 0 ? shown.first_row : rows;
        if (first > 0)
            dw_1->user_scroll(first);
    }
}

// The object still belongs to the message, so the pointer must not be kept or deleted; it is null
// when there is no message or no object in it.
const rt::Object* w_print_preview::object_parm() {
    const rt::Message* message = rt::message();
    return message != nullptr ? message->power_object_parm().get() : nullptr;
}

// On false the person has already been told, and the caller should not go on to retrieve. The
// transaction and the read-only setting are applied after the data object, to the engine that now
// holds it.
bool w_print_preview::show_object(std::string_view name) {
    if (name.empty() || dw_1->set_data_object(name) != 1) {
        rt::message_box("提示", "打印格式不存在：" + std::string(name), rt::Icon::Exclamation);
        return false;
    }
    dw_1->engine().set_trans_object(rt::global_sqlca());
    dw_1->engine().modify("datawindow.readonly=yes");
    return true;
}

// An empty name changes nothing. Otherwise the name goes to the window and the print job, and then
// to one title at most: the report's own t_title if it sits in the header band, else the first
// title line if title_line asks for it. The name is quoted so that quotes in it cannot break the
// modify expression.
void w_print_preview::set_report_name(std::string_view name, bool title_line) {
    if (name.empty())
        return;
    set_title(name);
    set_document_name(name);
    rt::dw::Engine& engine = dw_1->engine();
    if (engine.has_definition() && engine.describe("t_title.band") == "header")
        engine.modify("t_title.text=" + rt::dw::quote_value(name));
    else if (title_line)
        m_titles.line1 = std::string(name);
}

void w_print_preview::cb_prior_clicked() {
    show_page(m_page - 1);
}

void w_print_preview::cb_next_clicked() {
    show_page(m_page + 1);
}

// Composes the report anew instead of printing the preview's pages, because the job can have
// another paper, which changes the page breaks and the page count in the titles.
void w_print_preview::cb_print_clicked() {
    if (m_report.pages.empty())
        return;
    rt::PrintSpooler& spooler = rt::Runtime::current().print_spooler();
    const long number = spooler.open(m_document, true);
    if (number < 0)
        return; // no printer, or the person cancelled the print dialog
    rt::PrintJob& job = *spooler.job(number);
    rt::LongWork work("正在打印", "页");
    const ComposedReport report =
        compose_report(dw_1->engine(), m_titles, job.page_setup(), rt::Clock::today(), m_fit_width, &work);
    // Pages are added to the job only after the whole report is composed, so a cancel up to here
    // leaves no partial print.
    if (work.cancelled()) {
        spooler.cancel(number); // nothing of it is printed
        return;
    }
    // The planned paper can differ from the one the job came with, and the pages were drawn for
    // the planned one.
    job.set_page_setup(report.paper);
    for (const rt::DisplayList& page : report.pages)
        job.add_page(page);
    spooler.close(number);
    m_printed = true;
}

void w_print_preview::cb_pdf_clicked() {
    if (m_report.pages.empty())
        return;
    // Named after the report (the second title line is the report's own title; the first is the
    // shop's), else the document.
    const std::string& report_title = !m_titles.line2.empty() && m_titles.line2 != "todaypage" ? m_titles.line2
                                      : !m_document.empty()                                   ? m_document
                                                                                              : m_titles.line1;
    // No path means the person backed out, so nothing is written and nothing reported.
    const std::optional<std::string> path = ask_save_path("存为PDF文件", report_title, "pdf", "PDF文件 (*.pdf),*.pdf");
    if (!path)
        return;
    rt::LongWork work("正在存为PDF文件", "页");
    const auto go_on = [&work](std::size_t page, std::size_t pages) {
        return work.step(static_cast<long>(page), static_cast<long>(pages));
    };
    // Writes the pages the preview was laid out with, so the file has the same page breaks, unlike
    // a print, which is composed again.
    if (!rt::write_pdf_file(rt::host_path(*path), m_report.pages, m_report.paper, go_on)) {
        if (work.cancelled())
            return; // no file, and an earlier one of that name as it was
        // Ends the progress display before the message comes up.
        work.end();
        tell_file_not_written("存为PDF文件", "保存", *path);
        return;
    }
    work.end();
    // A saved PDF counts like a print in the result the window closes with.
    m_printed = true;
    tell_file_written("存为PDF文件", "保存", *path);
}

// The page breaks depend on this setting, so the report is laid out again and the preview returns
// to the first page.
void w_print_preview::cb_fit_clicked() {
    m_fit_width = !m_fit_width;
    lay_out();
}

void w_print_preview::cb_close_clicked() {
    rt::close(*this);
}

// The caller gets "1" once something was printed or saved and "0" otherwise. It is set while the
// window closes, whichever way the close was started.
void w_print_preview::close() {
    rt::set_close_result(m_printed ? "1" : "0");
}

// The titles and the list follow the window with 20 units free on either side, while the buttons
// stay in place: 3600 by 2400 gives a list of 3560 by 2000 when it sits at 380. The lower limit of
// 0 keeps a very small window from producing negative sizes.
std::int32_t w_print_preview::resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) {
    (void)sizetype;
    const std::int32_t width = std::max<std::int32_t>(0, newwidth - 40);
    for (rt::StaticText* t : {st_title_1, st_title_2, st_title_3})
        t->resize(width, t->height());
    dw_1->resize(width, std::max<std::int32_t>(0, newheight - dw_1->y() - 20));
    return 0;
}

// The names before the dots must match those in the constructor's button table, or a click finds
// no handler.
void register_print_preview(rt::Library& library) {
    library.add_class<w_print_preview>("w_print_preview", "window")
        .event("cb_prior.clicked", &w_print_preview::cb_prior_clicked)
        .event("cb_next.clicked", &w_print_preview::cb_next_clicked)
        .event("cb_print.clicked", &w_print_preview::cb_print_clicked)
        .event("cb_pdf.clicked", &w_print_preview::cb_pdf_clicked)
        .event("cb_fit.clicked", &w_print_preview::cb_fit_clicked)
        .event("cb_close.clicked", &w_print_preview::cb_close_clicked);
}

} // namespace host
