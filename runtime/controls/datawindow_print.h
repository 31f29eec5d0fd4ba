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

namespace rt {

class Painter;
class PrintJob;
class PrintSpooler;

// Draws page `page` (from 1) of `layout`, its top-left corner at the painter's origin, `width`
// wide.
void draw_datawindow_page(Painter& painter, dw::Engine& engine, const dw::PageLayout& layout, long page,
                          double width);

// Lays the engine's primary rows out for the job's paper less the definition's print margins and
// adds every page to the job. The number of pages added.
long print_datawindow(dw::Engine& engine, PrintJob& job);

// Opens a job named after the definition's print document name (no dialog), prints every page
// into it and closes it: 1, or -1 when no job could be opened.
int print_datawindow(dw::Engine& engine, PrintSpooler& spooler);

} // namespace rt
