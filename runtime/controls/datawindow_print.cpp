// Printing a DataWindow: its page layout turned into painter calls (band backgrounds, then each
// band's objects drawn as paper shows them, clipped to the band), one display list per page added
// to the print job.

#include "runtime/controls/datawindow_print.h"

#include "runtime/controls/datawindow_draw.h"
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
    // Pages count from 1, and this check also guards the index below: page 1 reads pages[0].
    if (page < 1 || page > layout.page_count())
        return;
    const std::vector<dw::PageItem> items = dw::page_items(engine, layout, page);
    const ObjectDrawing paper = paper_drawing();
    const bool grid_lines = prints_grid_lines(engine.definition().settings());
    // Runs through the items once across all bands and never goes back, so page_items has to list
    // them in the order of the layout's bands. An item that matches no remaining band would hold
    // up those after it.
    std::size_t next = 0;
    for (const dw::BandPlacement& band : layout.pages[static_cast<std::size_t>(page - 1)].bands) {
        const Rect area{0, static_cast<double>(band.y), width, static_cast<double>(band.height)};
        draw_band_color(painter, engine, band, area);
        painter.save();
        // Cuts at the band's top and bottom only; sideways it spans -1e6 to 1e6, leaving the
        // page's edges to the caller's clip. The save and restore around it keep one band's clip
        // from affecting the next.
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

long print_datawindow(dw::Engine& engine, PrintJob& job) {
    const dw::Settings& settings = engine.definition().settings();
    const PageSetup& paper = job.page_setup();
    const double left = settings.print_margin_left;
    const double top = settings.print_margin_top;
    // Margins wider than the paper give 0 instead of a negative size: width 1000 with margins of
    // 600 and 600 would otherwise be -200.
    const double width = std::max(0.0, paper.width - left - settings.print_margin_right);
    const double height = std::max(0.0, paper.height - top - settings.print_margin_bottom);
    // The cast drops the fraction, so a height of 999.7 paginates as 999 and pages never exceed
    // the printable area.
    const dw::PageLayout layout = engine.paginate(static_cast<int>(height));
    for (long page = 1; page <= layout.page_count(); ++page) {
        DisplayList list;
        RecordingPainter painter(list);
        // Moving the origin comes first because the clip and the layout are both measured from the
        // margin corner.
        painter.translate(left, top);
        painter.clip(Rect{0, 0, width, height});
        draw_datawindow_page(painter, engine, layout, page, width);
        job.add_page(list);
    }
    return layout.page_count();
}

int print_datawindow(dw::Engine& engine, PrintSpooler& spooler) {
    // Without a definition the job is still opened and closed, with no pages, and the result is 1;
    // -1 means that the spooler opened no job.
    const std::string name = engine.has_definition() ? engine.definition().settings().print_document_name : "";
    const long number = spooler.open(name, false);
    if (number < 0)
        return -1;
    if (engine.has_definition())
        print_datawindow(engine, *spooler.job(number));
    spooler.close(number);
    return 1;
}

} // namespace rt
