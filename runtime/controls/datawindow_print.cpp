// Printing a DataWindow: its page layout turned into painter calls (band backgrounds, then each
// band's objects drawn as paper shows them, clipped to the band), one display list per page added
// to the print job.

#include "runtime/controls/datawindow_print.h"

#include "runtime/controls/datawindow_draw.h"
#include "runtime/object/long_work.h"
#include "runtime/paint/display_list.h"
#include "runtime/paint/painter.h"
#include "runtime/print/print_job.h"

#include <algorithm>
#include <vector>

namespace rt {

namespace {

// Kind and row identify a band except for groups, where several levels can start at the same row.
// If groups 1 and 2 both break at row 11, their two headers differ only in level.
bool belongs_to(const dw::PageItem& item, const dw::BandPlacement& band) {
    const dw::BandRef& ref = item.object->band;
    if (ref.kind != band.kind || item.row != band.row)
        return false;
    if (band.kind == dw::BandKind::GroupHeader || band.kind == dw::BandKind::GroupTrailer)
        return ref.level == band.level;
    return true;
}

// A grid prints its cell lines (unless they are shown only or never): each cell of the header and
// detail bands ruled over the band's height.
bool prints_grid_lines(const dw::Settings& settings) {
    return settings.style == dw::PresentationStyle::Grid && (settings.grid_lines == 0 || settings.grid_lines == 3);
}

} // namespace

void draw_datawindow_page(Painter& painter, dw::Engine& engine, const dw::PageLayout& layout, long page,
                          double width) {
    if (page < 1 || page > layout.page_count())
        return;
    const std::vector<dw::PageItem> items = dw::page_items(engine, layout, page);
    const ObjectDrawing paper = paper_drawing();
    const bool grid_lines = prints_grid_lines(engine.definition().settings());
    std::size_t next = 0;
    for (const dw::BandPlacement& band : layout.pages[static_cast<std::size_t>(page - 1)].bands) {
        Rect area{0, static_cast<double>(band.y), width, static_cast<double>(band.height)};
        if (band_ends_at_its_objects(engine.definition(), band)) {
            double right = 0;
            for (std::size_t k = next; k < items.size() && belongs_to(items[k], band); ++k)
                right = std::max(right, static_cast<double>(items[k].x + items[k].width));
            area.width = std::min(area.width, right);
        }
        draw_band_color(painter, engine, band, area);
        painter.save();
        painter.clip(Rect{-1e6, area.y, 2e6, area.height});
        for (; next < items.size() && belongs_to(items[next], band); ++next) {
            const dw::PageItem& item = items[next];
            const Rect box{static_cast<double>(item.x), static_cast<double>(item.y), static_cast<double>(item.width),
                           static_cast<double>(item.height)};
            draw_band_object(painter, engine, *item.object, box, item.row, &item.text, paper);
            if (grid_lines)
                draw_cell_rule(painter, *item.object, box, band, color::Black);
        }
        painter.restore();
    }
}

PrintPlan plan_print(dw::Engine& engine, const PageSetup& paper, bool fit_width) {
    PrintPlan plan;
    const dw::Settings& settings = engine.definition().settings();
    plan.left = settings.print_margin_left;
    plan.top = settings.print_margin_top;
    const auto printable = [&](const PageSetup& page) {
        return std::max(0.0, page.width - settings.print_margin_left - settings.print_margin_right);
    };
    // What the objects span, and where the detail band's objects begin (the places a strip may
    // be cut without cutting a column).
    std::vector<double> edges;
    const dw::PageLayout one = engine.paginate(0);
    for (const dw::PageItem& item : dw::page_items(engine, one, 1)) {
        plan.content_width = std::max(plan.content_width, static_cast<double>(item.x + item.width));
        if (item.object->band.kind == dw::BandKind::Detail || item.object->band.kind == dw::BandKind::Header)
            edges.push_back(item.x);
    }
    const PageSetup portrait = turned(paper, false);
    const bool landscape = settings.print_orientation == 1 ||
                           (settings.print_orientation == 0 && plan.content_width > printable(portrait));
    plan.paper = turned(paper, landscape);
    plan.width = printable(plan.paper);
    plan.height = std::max(0.0, plan.paper.height - settings.print_margin_top - settings.print_margin_bottom);
    if (plan.width <= 0 || plan.content_width <= plan.width)
        return plan;
    if (fit_width) {
        plan.scale = plan.width / plan.content_width;
        return plan;
    }
    std::sort(edges.begin(), edges.end());
    double start = 0;
    while (start + plan.width < plan.content_width) {
        // The last column edge that still lets the strip begin with a whole column; without one
        // the strip is cut at the page's edge.
        double cut = start + plan.width;
        for (double edge : edges) {
            if (edge > start && edge <= start + plan.width)
                cut = edge;
        }
        if (cut <= start)
            cut = start + plan.width;
        plan.strips.push_back(cut);
        start = cut;
    }
    return plan;
}

void draw_planned_page(Painter& painter, dw::Engine& engine, const dw::PageLayout& layout, const PrintPlan& plan,
                       long sheet, double height) {
    const long strips = static_cast<long>(plan.strips.size());
    if (sheet < 1 || strips == 0)
        return;
    const long page = (sheet - 1) / strips + 1;
    const double strip = plan.strips[static_cast<std::size_t>((sheet - 1) % strips)];
    const double next = (sheet - 1) % strips + 1 < strips ? plan.strips[static_cast<std::size_t>((sheet - 1) % strips + 1)]
                                                          : plan.content_width;
    painter.save();
    painter.clip(Rect{0, 0, plan.width, height});
    painter.scale(plan.scale, plan.scale);
    // A strip shows its columns only: the next strip's first column starts on the next sheet.
    painter.clip(Rect{0, 0, std::min(plan.strip_width(), next - strip), height / plan.scale});
    painter.translate(-strip, 0);
    draw_datawindow_page(painter, engine, layout, page, std::max(plan.content_width, plan.strip_width() + strip));
    painter.restore();
}

long print_datawindow(dw::Engine& engine, PrintJob& job, bool fit_width) {
    const PrintPlan plan = plan_print(engine, job.page_setup(), fit_width);
    const dw::PageLayout layout = engine.paginate(static_cast<int>(plan.height / plan.scale));
    const long sheets = plan.paper_pages(layout.page_count());
    // The pages go into the job only once all are drawn: a cancel adds none.
    LongWork work("正在打印", "页");
    std::vector<DisplayList> pages;
    for (long sheet = 1; sheet <= sheets; ++sheet) {
        if (!work.step(sheet - 1, sheets))
            return -1;
        DisplayList& list = pages.emplace_back();
        RecordingPainter painter(list);
        painter.translate(plan.left, plan.top);
        draw_planned_page(painter, engine, layout, plan, sheet, plan.height);
    }
    job.set_page_setup(plan.paper);
    for (const DisplayList& page : pages)
        job.add_page(page);
    return sheets;
}

int print_datawindow(dw::Engine& engine, PrintSpooler& spooler) {
    const std::string name = engine.has_definition() ? engine.definition().settings().print_document_name : "";
    const long number = spooler.open(name, false);
    if (number < 0)
        return -1;
    if (engine.has_definition() && print_datawindow(engine, *spooler.job(number)) < 0) {
        spooler.cancel(number);
        return -1;
    }
    spooler.close(number);
    return 1;
}

} // namespace rt
