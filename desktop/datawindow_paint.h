#pragma once
// A DataWindow control's view drawn through the runtime's painter, in the control's layout units:
// the bands the view layout places (header at the top, the rows that fit, footer at the bottom),
// each band's colour, then its objects as the definition stacks them, where the view shows them
// (columns a person dragged wider push those to their right along, the horizontal scroll taken
// off). Each object is drawn as the printed page draws it (runtime/controls/datawindow_draw.h),
// with what only the screen shows: check boxes, radio buttons, buttons and the frames of
// pictures, shaded borders, and a text object's line that the screen's font draws wider than its
// box reaching past the edge it is not aligned to (outside a grid) rather than being cut off. A
// grid rules its header and detail cells unless its lines are printed only. Rows are the only
// ones drawn: a view of 100,000 rows draws as little as one of ten.
//
// What is the screen's own (the selected rows shown inverted, the focus on the current cell)
// the widget adds over this drawing.

#include "runtime/controls/datawindow_view.h"

namespace rt {
class DataWindowControl;
class Painter;
} // namespace rt

namespace desktop {

// Draws `layout` (the control's view_layout()) of the control `width` by `height` layout units,
// its top-left corner at the painter's origin.
void draw_datawindow_view(rt::Painter& painter, rt::DataWindowControl& control, const rt::ViewLayout& layout,
                          double width, double height);

// Where a band placed in the view ends on the right, in the view's layout units (the horizontal
// scroll taken off): a grid's row at its last shown column, any other band at `width`.
double band_right(rt::DataWindowControl& control, const rt::dw::BandPlacement& band, double width);

// The colour a column's cell is drawn on for `row` (a runtime colour number): its own opaque
// background, else the detail band's colour, else the DataWindow's; white when all are
// transparent.
long cell_background(rt::DataWindowControl& control, const rt::dw::ColumnObject& column, long row);

} // namespace desktop
