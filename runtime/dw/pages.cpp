// The page model: bands placed onto pages in print order, and the objects each band instance
// shows with their texts, for the print and the screen to draw from.

#include "runtime/dw/pages.h"

#include "runtime/dw/engine.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"

#include <climits>

namespace rt::dw {

// Turns an engine's rows into pages of placed bands, and one such page into drawable items.
// layout_pages walks the rows once with a current page and a running y, noting each row's page so
// that page_of and rows_of only look answers up. page_items then matches the definition's objects
// to the placed bands and asks the engine whether each shows and with what text. Placements hold
// plain row numbers, so a layout fits only the row order it was made from.
long PageLayout::page_of(long row) const {
    if (row < 1 || row > static_cast<long>(row_page.size()))
        return 1;
    return row_page[static_cast<std::size_t>(row - 1)];
}

expr::RowRange PageLayout::rows_of(long page) const {
    if (page < 1 || page > page_count())
        return expr::RowRange{1, 0};
    const Page& p = pages[static_cast<std::size_t>(page - 1)];
    // A page can hold only trailers or the summary; {1, 0} ends before it starts and so stands for
    // no rows.
    if (p.first_row == 0)
        return expr::RowRange{1, 0};
    return expr::RowRange{p.first_row, p.last_row};
}

PageLayout layout_pages(Engine& engine, int page_height) {
    const Definition& definition = engine.definition();
    const DataWindowPart& part = definition.part();
    const auto& groups = definition.groups();
    const int levels = static_cast<int>(groups.size());
    const long rows = engine.row_count();
    const bool unlimited = page_height <= 0;
    const int body_top = part.header.height;
    const int body_bottom = unlimited ? INT_MAX : page_height - part.footer.height;

    PageLayout layout;
    layout.page_height = page_height;
    layout.row_page.assign(static_cast<std::size_t>(rows), 1);
    Page page;
    int y = body_top;
    long last_row_seen = 0;

    auto finish_page = [&] {
        // A page without details falls back to the last row placed before it: a fourth page with
        // only row 5's trailer and the summary gets row 5. Without rows this is 0.
        long shown = page.first_row != 0 ? page.first_row : last_row_seen;
        long last = page.last_row != 0 ? page.last_row : last_row_seen;
        // The header goes in last, at the front, because its row is known only once the page's
        // details are.
        page.bands.insert(page.bands.begin(), BandPlacement{BandKind::Header, 0, shown, 0, part.header.height});
        int footer_y = unlimited ? y : page_height - part.footer.height;
        page.bands.push_back(BandPlacement{BandKind::Footer, 0, last, footer_y, part.footer.height});
        layout.pages.push_back(std::move(page));
        page = Page();
        y = body_top;
    };
    // A band that does not fit goes to the next page, unless the page is still empty.
    auto place = [&](BandKind kind, int level, long row, int height) {
        // A detail band is placed even without height, so its row still appears among the page's
        // bands.
        if (height <= 0 && kind != BandKind::Detail)
            return; // a band of no height shows nothing
        // With page height 400 and footer 60 the body ends at 340: a band of 72 at y 300 would
        // reach 372 and moves on. An oversized band on an empty page is placed anyway, otherwise
        // it would never find room.
        if (y + height > body_bottom && y > body_top)
            finish_page();
        page.bands.push_back(BandPlacement{kind, level, row, y, height});
        y += height;
    };

    for (long row = 1; row <= rows; ++row) {
        for (int level = 1; level <= levels; ++level) {
            // Tested before the group headers are placed, so that they open the new page; one
            // break serves all levels.
            if (engine.is_group_start(level, row) && row > 1 && groups[static_cast<std::size_t>(level - 1)].new_page &&
                y > body_top) {
                finish_page();
                break;
            }
        }
        for (int level = 1; level <= levels; ++level)
            if (engine.is_group_start(level, row))
                place(BandKind::GroupHeader, level, row, groups[static_cast<std::size_t>(level - 1)].header.height);
        place(BandKind::Detail, 0, row, part.detail.height);
        // Read after placing the detail, because place may have finished the page and started
        // another.
        if (page.first_row == 0)
            page.first_row = row;
        page.last_row = row;
        last_row_seen = row;
        // layout.pages holds finished pages only, so the current one is numbered one higher.
        layout.row_page[static_cast<std::size_t>(row - 1)] = static_cast<long>(layout.pages.size()) + 1;
        // Trailers close from the innermost level outwards, mirroring the headers.
        for (int level = levels; level >= 1; --level)
            if (engine.is_group_end(level, row))
                place(BandKind::GroupTrailer, level, row, groups[static_cast<std::size_t>(level - 1)].trailer.height);
    }
    place(BandKind::Summary, 0, rows, part.summary.height);
    finish_page();
    return layout;
}

namespace {

// Gives null for a line, which has end points instead of a box; page_items relies on that for its
// cast to LineObject.
const Box* box_of(const Object& object) {
    switch (object.kind()) {
    case ObjectKind::Column: return &static_cast<const ColumnObject&>(object).box;
    case ObjectKind::Compute: return &static_cast<const ComputeObject&>(object).box;
    case ObjectKind::Text: return &static_cast<const TextObject&>(object).box;
    case ObjectKind::Rectangle:
    case ObjectKind::RoundRectangle:
    case ObjectKind::Ellipse: return &static_cast<const ShapeObject&>(object).box;
    case ObjectKind::Bitmap: return &static_cast<const BitmapObject&>(object).box;
    case ObjectKind::GroupBox: return &static_cast<const GroupBoxObject&>(object).box;
    case ObjectKind::Button: return &static_cast<const ButtonObject&>(object).box;
    case ObjectKind::Graph: return &static_cast<const GraphObject&>(object).box;
    case ObjectKind::Report: return &static_cast<const ReportObject&>(object).box;
    case ObjectKind::Line: return nullptr;
    }
    return nullptr;
}

// A null result hides the object; an expression that throws RuntimeError falls back to the plain
// value beside it.
bool is_visible(Engine& engine, const Object& object, long row) {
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

} // namespace

std::vector<PageItem> page_items(Engine& engine, const PageLayout& layout, long page) {
    std::vector<PageItem> items;
    if (page < 1 || page > layout.page_count())
        return items;
    const Definition& definition = engine.definition();
    for (const BandPlacement& band : layout.pages[static_cast<std::size_t>(page - 1)].bands) {
        for (const auto& object : definition.objects()) {
            if (object->band.kind != band.kind)
                continue;
            if ((band.kind == BandKind::GroupHeader || band.kind == BandKind::GroupTrailer) &&
                object->band.level != band.level)
                continue;
            if (!is_visible(engine, *object, band.row))
                continue;
            PageItem item;
            item.object = object.get();
            item.row = band.row;
            if (const Box* box = box_of(*object)) {
                item.x = box->x;
                item.y = band.y + box->y;
                item.width = box->width;
                item.height = box->height;
            } else {
                const auto& line = static_cast<const LineObject&>(*object);
                item.x = line.x1;
                item.y = band.y + line.y1;
                // Negative when the line runs right to left.
                item.width = line.x2 - line.x1;
                item.height = line.y2 - line.y1;
            }
            // The page is passed along because the row can't tell it: a last page with only
            // trailers shows row 5, whose detail is a page earlier.
            item.text = engine.object_text(*object, band.row, page);
            items.push_back(std::move(item));
        }
    }
    return items;
}

} // namespace rt::dw
