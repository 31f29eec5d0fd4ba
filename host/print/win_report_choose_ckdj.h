#pragma once
// The document print with a choice of format `win_report_choose_ckdj`: opened with a str_print
// whose `retrieve5` names the kind of document ("ts", complaints), it offers in `ddlb_format` the
// print formats of that kind that a library holds (`dw_object` first, then the kind's others),
// retrieves the chosen one with `retrieve1` and previews it titled `name` for print or PDF
// (w_print_preview). When the document is not found it says so ("提示", "没有找到要打印的数据") and
// offers nothing to print. The row count the caller leaves in `gi_rowcount` is not needed.

#include "host/print/print_preview.h"

#include <cstdint>
#include <string>
#include <vector>

namespace rt {
class DropDownListBox;
}

namespace host {

class win_report_choose_ckdj : public w_print_preview {
public:
    win_report_choose_ckdj();

    rt::DropDownListBox* ddlb_format;

    void open() override;
    void ddlb_format_selectionchanged(std::int16_t index);

    // The DataWindow objects offered, in the list's order.
    const std::vector<std::string>& formats() const { return m_formats; }

private:
    void show_format(std::size_t index);

    std::vector<std::string> m_formats;
    std::string m_number; // the document's, retrieve1
    std::string m_name;
};

void register_win_report_choose_ckdj(rt::Library& library);

} // namespace host
