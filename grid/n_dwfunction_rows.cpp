// The row copy of the grid service object, which pairs the columns of two DataWindows by name,
// and the transparent, borderless look for the columns, computed fields and texts of a grid.

#include "grid/n_dwfunction.h"

#include "grid/f_str_isnull.h"
#include "runtime/core/convert.h"
#include "runtime/core/text.h"

#include <cstdint>
#include <string>

std::int32_t NDwFunction::of_rowscopy(rt::dw::Engine* sourcedw, std::uint32_t startrow, std::uint32_t endrow,
                                      rt::dw::Buffer copybuffer, rt::dw::Engine* targetdw, std::uint32_t beforerow,
                                      rt::dw::Buffer targetbuffer) {
    // The new rows always go into the target's primary buffer, and so do their values.
    (void)targetbuffer;
    if (sourcedw == nullptr || targetdw == nullptr)
        return -1;
    // The values are read from the delete or the filter buffer when `copybuffer` names one, and
    // from the primary buffer for primary and for any other value.
    const rt::dw::Buffer from =
        copybuffer == rt::dw::Buffer::Delete || copybuffer == rt::dw::Buffer::Filter ? copybuffer
                                                                                      : rt::dw::Buffer::Primary;
    for (std::uint64_t i = startrow; i <= endrow; ++i) {
        const long row = static_cast<long>(i);
        if (row > sourcedw->buffer_row_count(from))
            return -1;
        const long j = targetdw->insert_row(static_cast<long>(beforerow));
        if (j < 1)
            return -1;
        const long h = rt::to_long(rt::Value(sourcedw->describe("DataWindow.Column.Count")));
        for (long k = 1; k <= h; ++k) {
            const std::string ls_col = sourcedw->describe("#" + std::to_string(k) + ".name");
            const std::string ls_id = targetdw->describe(ls_col + ".ID");
            if (f_str_isnull(rt::Value(ls_id)) || ls_id == "!")
                continue;
            const rt::Value data = sourcedw->item(row, static_cast<int>(k), from);
            targetdw->set_item(j, ls_col, data);
        }
    }
    return 0;
}

std::int32_t NDwFunction::of_setdwtrans(rt::dw::Engine* a_dw) {
    std::vector<std::string> ls_obj;
    const std::int32_t li_cnt = of_getdwattriblist(a_dw, "Datawindow.Objects", ls_obj);
    if (li_cnt < 1)
        return -1;
    for (std::int32_t i = 0; i < li_cnt; ++i) {
        const std::string& name = ls_obj[static_cast<std::size_t>(i)];
        const std::string ls_type = rt::left(rt::lower(a_dw->describe(name + ".type")), 4);
        if (ls_type == "colu" || ls_type == "comp" || ls_type == "text") {
            a_dw->modify(name + ".background.mode='1'");
            a_dw->modify(name + ".border='0'");
        }
    }
    return 1;
}
