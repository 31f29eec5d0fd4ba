// The visible layout of a DataWindow control: header and footer in place, the bands of the rows
// from the first shown row down to the footer, and the boxes and visibility of band objects.

#include "runtime/controls/datawindow_view.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"

#include <algorithm>
#include <cstdlib>

namespace rt {

// Works out which bands of a DataWindow lie in a control's area and answers questions about them.
// layout_view walks the rows downwards from the first shown one, advancing a running y, and leaves
// a ViewLayout whose bands the lookup methods search; positions are measured from the control's
// top. band_at relies on the order in which the bands were added, with the footer last. object_box
// and is_object_visible deal with a single object within a band and need no layout.
const dw::BandPlacement* ViewLayout::detail_of(long row) const {
    for (const dw::BandPlacement& band : bands) {
        if (band.kind == dw::BandKind::Detail && band.row == row)
            return &band;
    }
    return nullptr;
}

// A band that ends exactly at body_bottom counts as whole: with body_bottom 500 and a height of
// 72, y 428 passes and y 429 does not. A row without a detail band in the layout gives false.
bool ViewLayout::shows_whole(long row) const {
    const dw::BandPlacement* band = detail_of(row);
    return band != nullptr && band->y + band->height <= body_bottom;
}

// The range is half-open, so a band of height 0 is never hit and a y on the border of two bands
// belongs to the lower one.
const dw::BandPlacement* ViewLayout::band_at(int y) const {
    // The footer is placed last and lies over the rows that reach below it.
    for (auto it = bands.rbegin(); it != bands.rend(); ++it) {
        if (y >= it->y && y < it->y + it->height)
            return &*it;
    }
    return nullptr;
}

ViewLayout layout_view(dw::Engine& engine, long first_row, int height) {
    ViewLayout layout;
    if (!engine.has_definition())
        return layout;
    const dw::DataWindowPart& part = engine.definition().part();
    const auto& groups = engine.definition().groups();
    const int levels = static_cast<int>(groups.size());
    const long rows = engine.row_count();

    layout.body_top = part.header.height;
    // Never above body_top: at height 100 with a header of 80 and a footer of 40 the body is empty
    // and the footer starts at 80, not 60.
    layout.body_bottom = std::max(layout.body_top, height - part.footer.height);
    layout.bands.push_back(dw::BandPlacement{dw::BandKind::Header, 0, first_row, 0, part.header.height});

    int y = layout.body_top;
    // Adds a band at y and moves y past it, unless the body is already full. Empty bands are left
    // out except for details, which detail_of must still find.
    auto place = [&](dw::BandKind kind, int level, long row, int band_height) {
        if (band_height <= 0 && kind != dw::BandKind::Detail)
            return;
        if (y >= layout.body_bottom)
            return;
        layout.bands.push_back(dw::BandPlacement{kind, level, row, y, band_height});
        y += band_height;
    };
    long row = std::max(1L, first_row);
    for (; row <= rows && y < layout.body_bottom; ++row) {
        for (int level = 1; level <= levels; ++level)
            if (engine.is_group_start(level, row))
                place(dw::BandKind::GroupHeader, level, row, groups[static_cast<std::size_t>(level - 1)].header.height);
        // Group headers may have used up the rest of the body. Leaving before ++row keeps row at
        // or below rows, so no summary is placed after a row that is not shown.
        if (y >= layout.body_bottom)
            break;
        place(dw::BandKind::Detail, 0, row, part.detail.height);
        if (layout.first_row == 0)
            layout.first_row = row;
        layout.last_row = row;
        // Trailers close from the innermost level outwards, the reverse of the headers.
        for (int level = levels; level >= 1; --level)
            if (engine.is_group_end(level, row))
                place(dw::BandKind::GroupTrailer, level, row, groups[static_cast<std::size_t>(level - 1)].trailer.height);
        if (part.detail.height <= 0)
            break; // rows without height: one is enough to stand for them
    }
    // row passes rows only when the loop got through the last row or had none to show.
    if (row > rows)
        place(dw::BandKind::Summary, 0, rows, part.summary.height);
    // With no detail shown the footer stands for the last row, which is 0 when there are no rows.
    const long footer_row = layout.last_row != 0 ? layout.last_row : rows;
    layout.bands.push_back(
        dw::BandPlacement{dw::BandKind::Footer, 0, footer_row, layout.body_bottom, part.footer.height});
    return layout;
}

long rows_per_view(const dw::Engine& engine, int height) {
    if (!engine.has_definition())
        return 1;
    const dw::DataWindowPart& part = engine.definition().part();
    const int body = height - part.header.height - part.footer.height;
    if (part.detail.height <= 0 || body <= 0)
        return 1;
    // Integer division drops a row that fits only in part: a body of 300 with details of 72 gives
    // 4.
    return std::max(1L, static_cast<long>(body / part.detail.height));
}

// The casts are unchecked, so kind() has to match the object's class.
std::optional<dw::Box> object_box(const dw::Object& object) {
    using dw::ObjectKind;
    switch (object.kind()) {
    case ObjectKind::Column: return static_cast<const dw::ColumnObject&>(object).box;
    case ObjectKind::Compute: return static_cast<const dw::ComputeObject&>(object).box;
    case ObjectKind::Text: return static_cast<const dw::TextObject&>(object).box;
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse: return static_cast<const dw::ShapeObject&>(object).box;
    case ObjectKind::Bitmap: return static_cast<const dw::BitmapObject&>(object).box;
    case ObjectKind::GroupBox: return static_cast<const dw::GroupBoxObject&>(object).box;
    case ObjectKind::Button: return static_cast<const dw::ButtonObject&>(object).box;
    case ObjectKind::Graph: return static_cast<const dw::GraphObject&>(object).box;
    case ObjectKind::Report: return static_cast<const dw::ReportObject&>(object).box;
    case ObjectKind::Line: {
        const auto& line = static_cast<const dw::LineObject&>(object);
        // The ends may come in either order: x1 300 and x2 100 give x 100 and width 200.
        return dw::Box{std::min(line.x1, line.x2), std::min(line.y1, line.y2), std::abs(line.x2 - line.x1),
                       std::abs(line.y2 - line.y1)};
    }
    }
    return std::nullopt;
}

// A null result hides the object, a Boolean is taken as it is, and other values show it when their
// number is not 0. Just RuntimeError leads to the fallback; other exceptions go on to the caller.
bool is_object_visible(dw::Engine& engine, const dw::Object& object, long row) {
    if (!object.visible.has_expression())
        return object.visible.value != "0";
    try {
        Value v = engine.evaluate(object.visible.expression, row);
        if (v.is_null())
            return false;
        if (v.type() == ValueType::Boolean)
            return v.as<bool>();
        return to_double(v) != 0;
    } catch (const RuntimeError&) {
        return object.visible.value != "0";
    }
}

} // namespace rt
