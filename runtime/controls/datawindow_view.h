#pragma once
// What a DataWindow control shows in its area, from the first row it shows on: the header band at
// the top and the footer band at the bottom, and between them the group headers, detail bands and
// group trailers of the rows that fit, then the summary band once the last row is shown. The
// control hit-tests its pointer in this layout and the desktop front end paints it.
//
// Rows are the engine's primary rows. A band is placed while its top lies inside the area between
// header and footer, so the last row may be shown only in part.

#include "runtime/dw/engine.h"
#include "runtime/dw/pages.h"

#include <optional>
#include <vector>

namespace rt {

struct ViewLayout {
    std::vector<dw::BandPlacement> bands; // top to bottom: the header first, the footer last
    int body_top = 0;                     // below the header
    int body_bottom = 0;                  // above the footer
    long first_row = 0; // first row whose detail band is shown; 0 when none is
    long last_row = 0;  // last row whose detail band is shown, at least in part

    // The detail band of `row`, when it is shown.
    const dw::BandPlacement* detail_of(long row) const;
    // The row's detail band is shown whole.
    bool shows_whole(long row) const;
    // The band under y, front-most last placed; null outside every band.
    const dw::BandPlacement* band_at(int y) const;
};

// The layout of a control `height` high that shows `first_row` at the top of its rows.
ViewLayout layout_view(dw::Engine& engine, long first_row, int height);

// How many detail rows fit between header and footer (at least 1).
long rows_per_view(const dw::Engine& engine, int height);

// The object's box in its band (a line's bounding box); nothing for an object without one.
std::optional<dw::Box> object_box(const dw::Object& object);

// The object is shown for `row`: its visible attribute, or its visible expression evaluated for
// the row (an expression that cannot be evaluated falls back to the attribute's value).
bool is_object_visible(dw::Engine& engine, const dw::Object& object, long row);

} // namespace rt
