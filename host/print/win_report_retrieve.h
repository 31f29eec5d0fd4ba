#pragma once
// The document print `win_report_retrieve`: opened with a str_print, it retrieves `dw_object`
// with `retrieve1` and previews it titled `name` for print or PDF (w_print_preview). `filter`
// names the print profile of the document ("peijian" for the tool purchase order); it is kept as
// the window's profile key and never used as a filter of the rows.

#include "host/print/print_preview.h"

#include <string>

namespace host {

class win_report_retrieve : public w_print_preview {
public:
    void open() override;

    const std::string& profile() const { return m_profile; }

private:
    std::string m_profile;
};

void register_win_report_retrieve(rt::Library& library);

} // namespace host
