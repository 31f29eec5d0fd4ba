#pragma once
// The page model of a DataWindow: its primary rows laid out in bands onto pages of a given
// height, as a print draws them. Each page has the header band at its top and the footer band at
// its bottom; between them the group headers, detail rows, group trailers and, after the last
// row, the summary follow each other. A row is never split across pages; a group level marked
// "new page" starts each of its groups (after the first) on a page of its own. page() and
// pagecount() of expressions read the layout.

#include "runtime/dw/expr/eval_context.h"
#include "runtime/dw/objects.h"

#include <string>
#include <vector>

namespace rt::dw {

class Engine;

struct BandPlacement {
    BandKind kind = BandKind::Detail;
    int level = 0; // group level of a group header or trailer
    long row = 0;  // the row the band shows: its own row, the group's or the page's first or last
    int y = 0;     // top of the band on the page
    int height = 0;
};

struct Page {
    long first_row = 0; // 0 on a page without detail rows
    long last_row = 0;
    std::vector<BandPlacement> bands; // top to bottom
};

struct PageLayout {
    int page_height = 0;
    std::vector<Page> pages; // never empty once laid out
    std::vector<long> row_page; // the page of row n is row_page[n - 1]

    long page_count() const { return static_cast<long>(pages.size()); }
    // The page that shows the row's detail band; 1 for a row outside the layout.
    long page_of(long row) const;
    // The rows shown on `page`; empty when it shows none.
    expr::RowRange rows_of(long page) const;
};

// One object of a band on a page, with the text it shows there.
struct PageItem {
    const Object* object = nullptr;
    long row = 0;
    int x = 0;
    int y = 0; // on the page
    int width = 0;
    int height = 0;
    std::string text; // columns, computed fields and texts; "" for lines and shapes
};

// Lays out the engine's primary rows onto pages `page_height` high (layout units). A height of
// 0 or less puts everything on one page.
PageLayout layout_pages(Engine& engine, int page_height);

// The visible objects of every band of `page` (1-based), in band order and, within a band, in
// drawing order, each with the text it shows for the band's row.
std::vector<PageItem> page_items(Engine& engine, const PageLayout& layout, long page);

} // namespace rt::dw
