#pragma once
// The list print `w_printtool`: opened with a str_printtool, it previews the list `str_dw` as its
// DataWindow lays out the pages (a copy of the rows shown, the list itself untouched) under the
// title lines `str_title_1` to `str_title_3` with their underline and alignment codes, and prints
// it or writes it into a PDF file (w_print_preview).

#include "host/print/print_preview.h"

namespace host {

class w_printtool : public w_print_preview {
public:
    void open() override;
};

void register_w_printtool(rt::Library& library);

} // namespace host
