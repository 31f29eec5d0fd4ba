#pragma once
// A DataWindow on paper: the engine's page model (dw/pages.h) drawn band by band onto a painter,
// and every page of it added to a print job. Band colours, texts, columns with their display
// values, computed fields (page numbers and counts among them), lines, rectangles, ovals and
// group boxes are drawn as the screen draws them (datawindow_draw.h, as paper shows them) with
// their fonts, colours, borders and alignment; an object is clipped to its band; a grid rules its
// header and detail cells. Buttons, pictures, graphs and nested reports stay off the paper.
//
// NOTE: this header names the painter and the print job only by declaration, so that the
// DataWindow control (whose toolkit has a font type of its own) can include it.

#include "runtime/dw/engine.h"
#include "runtime/dw/pages.h"
#include "runtime/paint/page_setup.h"

#include <vector>

namespace rt {

class Painter;
class PrintJob;
class PrintSpooler;

// How a DataWindow's content meets the paper. The paper is turned as the definition asks
// (DataWindow.Print.Orientation 1 landscape, 2 portrait); left to the printer, it is landscape
// when the content is wider than the portrait page's printable width. Content still wider than
// the page either shrinks to the page's width (fit to page width) or continues on further pages,
// strip by strip, each cut at a column's left edge, so that no column is cut off.
struct PrintPlan {
    PageSetup paper;
    double left = 0, top = 0, width = 0, height = 0; // the printable area, in the paper's units
    double content_width = 0; // what the bands' objects span, in the DataWindow's units
    double scale = 1;         // content units to paper units
    std::vector<double> strips{0.0}; // left edges of the strips, in content units

    // The strip width in content units.
    double strip_width() const { return width / scale; }
    // Pages of paper for `layout_pages` pages of rows: each page of rows takes one per strip.
    long paper_pages(long layout_pages) const { return layout_pages * static_cast<long>(strips.size()); }
};
PrintPlan plan_print(dw::Engine& engine, const PageSetup& paper, bool fit_width);

// Draws paper page `sheet` (from 1) of the plan: the layout page and the strip it shows, at the
// painter's origin, in paper units and clipped to `plan.width` x `height`.
void draw_planned_page(Painter& painter, dw::Engine& engine, const dw::PageLayout& layout, const PrintPlan& plan,
                       long sheet, double height);

// Draws page `page` (from 1) of `layout`, its top-left corner at the painter's origin, `width`
// wide.
void draw_datawindow_page(Painter& painter, dw::Engine& engine, const dw::PageLayout& layout, long page,
                          double width);

// Lays the engine's primary rows out for the job's paper (turned by the plan) less the
// definition's print margins and adds every page to the job. The number of pages added; -1, with
// nothing added, when the person cancelled the drawing of the pages (long work).
long print_datawindow(dw::Engine& engine, PrintJob& job, bool fit_width = false);

// Opens a job named after the definition's print document name (no dialog), prints every page
// into it and closes it: 1; -1 when no job could be opened, or the person cancelled the printing,
// which then prints nothing.
int print_datawindow(dw::Engine& engine, PrintSpooler& spooler);

} // namespace rt
