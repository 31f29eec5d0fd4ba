/*
 * Keeps the settings of a grid's services and gives registered columns their share of the grid's
 * width. A service reaches its grid through the requestor pointer, which has to be set before
 * widths can change. Registering a column stores its entry and applies that one at once, while
 * of_resize applies the whole list again; both go through the same apply step. The filter setters
 * only store what they are given.
 */
#include "host/dw_services.h"

#include "host/u_dw.h"
#include "runtime/core/text.h"
#include "runtime/object/class_registry.h"

#include <algorithm>

namespace host {

std::int16_t n_cst_dwsrv::of_setrequestor(u_dw& requestor) {
    m_requestor = &requestor;
    return 1;
}

std::int16_t n_cst_dwsrv_filter::of_setstyle(int style) {
    m_style = style;
    return 1;
}

std::int16_t n_cst_dwsrv_filter::of_setcolumndisplaynamestyle(int style) {
    m_column_display_name_style = style;
    return 1;
}

std::int16_t n_cst_dwsrv_resize::of_register(std::string_view column, int xpct, int ypct, int widthpct,
                                             int heightpct) {
    // All four shares are checked before anything is stored, so a refused call leaves the entries
    // as they were.
    for (int pct : {xpct, ypct, widthpct, heightpct})
        if (pct < 0 || pct > 100)
            return -1;
    if (column.empty())
        return -1;
    // Lower case makes "CP" and "cp" one entry; registering a column again replaces its shares
    // instead of adding a second entry.
    Entry entry{rt::lower(column), xpct, ypct, widthpct, heightpct};
    auto it = std::find_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.column == entry.column; });
    if (it != m_entries.end())
        *it = entry;
    else
        m_entries.push_back(entry);
    // The column takes its share of the grid's width at once, and again whenever the grid resizes.
    apply({entry});
    return 1;
}

void n_cst_dwsrv_resize::of_resize() {
    apply(m_entries);
}

void n_cst_dwsrv_resize::apply(const std::vector<Entry>& entries) {
    u_dw* grid = requestor();
    // Without a grid, a definition or a width, nothing is applied. The entries stay and take
    // effect at a later of_resize.
    if (grid == nullptr || !grid->engine().has_definition() || grid->width() <= 0)
        return;
    const rt::dw::Definition& definition = grid->engine().definition();
    const bool grid_style = definition.settings().style == rt::dw::PresentationStyle::Grid;
    std::string commands;
    for (const Entry& entry : entries) {
        const rt::dw::Object* object = definition.find_object(entry.column);
        if (object == nullptr || object->kind() != rt::dw::ObjectKind::Column)
            continue;
        // The product is formed in long long so that it cannot overflow int. The division drops
        // the fraction: 1999 wide at 33% gives 65967 / 100 = 659.
        const int width = static_cast<int>(static_cast<long long>(grid->width()) * entry.widthpct / 100);
        if (grid_style)
            grid->user_resize_column(entry.column, width); // its header text follows, the columns to its right move along
        else
            commands += entry.column + ".width=" + std::to_string(width) + " ";
    }
    // Outside the grid style the widths are gathered into one modify call, such as "cp.width=659
    // ".
    if (!commands.empty())
        grid->modify(commands);
}

void register_dw_services(rt::Library& library) {
    library.add_class<n_cst_dwsrv_base>("n_cst_dwsrv_base", "nonvisualobject");
    library.add_class<n_cst_dwsrv_sort>("n_cst_dwsrv_sort", "nonvisualobject");
    library.add_class<n_cst_dwsrv_find>("n_cst_dwsrv_find", "nonvisualobject");
    library.add_class<n_cst_dwsrv_filter>("n_cst_dwsrv_filter", "nonvisualobject");
    library.add_class<n_cst_dwsrv_resize>("n_cst_dwsrv_resize", "nonvisualobject");
}

} // namespace host
