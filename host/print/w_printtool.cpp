// The list print: a copy of the list's shown rows under the list's titles.

#include "host/print/w_printtool.h"

#include "host/structures.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/dw/engine.h"
#include "runtime/object/class_registry.h"

namespace host {

// Carries the caller's titles and list over into the preview, then lays out the pages. The list's
// engine is only read: its definition, transaction and primary rows go into the engine of dw_1,
// which is made read-only. Without a request, or with a list that has no definition, the copy is
// skipped and only the layout runs.
void w_printtool::open() {
    const auto* request = opened_with<host::StrPrinttool>();
    if (request != nullptr) {
        PrintTitles titles;
        titles.line1 = request->str_title_1;
        titles.line2 = request->str_title_2;
        titles.line3 = request->str_title_3;
        titles.underline1 = request->str_underline_1 != 0;
        titles.underline2 = request->str_underline_2 != 0;
        titles.underline3 = request->str_underline_3 != 0;
        titles.align3 = request->str_align_3;
        // The second title stands in for an empty first one; the third never does. With both
        // empty, neither name is set here.
        const std::string& name = !titles.line1.empty() ? titles.line1 : titles.line2;
        if (!name.empty()) {
            set_title(name);
            set_document_name(name);
        }
        set_titles(std::move(titles));
        if (auto* list = dynamic_cast<rt::DataWindowControl*>(request->str_dw.get());
            list != nullptr && list->engine().has_definition()) {
            rt::dw::Engine& source = list->engine();
            rt::dw::Engine& copy = dw_1->engine();
            copy.set_definition(source.definition(), source.data_object());
            copy.set_trans_object(source.transaction());
            copy.modify("datawindow.readonly=yes");
            // Rows count from 1, so an empty list would give the range 1 to 0; it is skipped.
            if (source.row_count() > 0)
                source.rows_copy(1, source.row_count(), rt::dw::Buffer::Primary, copy, 0, rt::dw::Buffer::Primary);
        }
    }
    lay_out();
}

void register_w_printtool(rt::Library& library) {
    library.add_class<w_printtool>("w_printtool", "w_print_preview");
}

} // namespace host
