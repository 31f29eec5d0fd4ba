// The document print with a choice of format: the formats of a kind of document, the chosen one
// retrieved by the document's number.

#include "host/print/win_report_choose_ckdj.h"

#include "host/structures.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/text.h"
#include "runtime/dw/engine.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/message_box.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/static_text.h"

#include <algorithm>

namespace host {
namespace {

// Offers a choice of print formats and shows the chosen one. Opening keeps the number and name
// from the request, gathers the formats into m_formats and fills the drop-down from it in the same
// order. The first format is then shown at once, and a later selection goes through the same
// show_format, which reuses the kept number and name.
struct KindFormats {
    const char* kind;
    std::vector<const char*> formats;
};

// The print formats of each kind of document.
const std::vector<KindFormats>& kind_formats() {
    // Built on the first call and kept, so the returned reference stays valid. The order within a
    // row is the order in which its formats are offered.
    static const std::vector<KindFormats> table = {
        {"ts", {"d_car_crm_shouhou_tousu_print"}},
    };
    return table;
}

bool is_held(std::string_view object) {
    return rt::dw::find_object(object).definition != nullptr;
}

// What the list shows for a format: its print document name, else its object name.
std::string format_caption(const std::string& object) {
    const rt::dw::LookupResult found = rt::dw::find_object(object);
    if (found.definition != nullptr && !found.definition->settings().print_document_name.empty())
        return found.definition->settings().print_document_name;
    return object;
}

} // namespace

win_report_choose_ckdj::win_report_choose_ckdj() {
    ddlb_format = &rt::add_control<rt::DropDownListBox>(*this, "ddlb_format");
    // The drop-down takes the place of st_page, so its position is read before st_page moves right
    // by 940: the width of 900 and a gap of 40.
    ddlb_format->move(st_page->x(), 20);
    ddlb_format->resize(900, 400);
    ddlb_format->set_tab_order(60);
    st_page->move(st_page->x() + 940, st_page->y());
}

void win_report_choose_ckdj::open() {
    const auto* request = opened_with<host::StrPrint>();
    if (request == nullptr) {
        lay_out();
        return;
    }
    m_number = request->retrieve1;
    m_name = request->name;
    // Adds an object only if it is named, held by a library and not yet in the list, ignoring
    // case. A dw_object that is also in the kind's row therefore appears once, at the front, and
    // becomes the format shown first.
    auto offer = [&](const std::string& object) {
        if (object.empty() || !is_held(object))
            return;
        for (const std::string& known : m_formats)
            if (rt::lower(known) == rt::lower(object))
                return;
        m_formats.push_back(object);
    };
    offer(request->dw_object);
    for (const KindFormats& kind : kind_formats())
        if (rt::lower(kind.kind) == rt::lower(request->retrieve5))
            for (const char* object : kind.formats)
                offer(object);
    // Each format gets exactly one item, even when captions repeat, because the selection is
    // traced back by position alone.
    for (const std::string& object : m_formats)
        ddlb_format->add_item(std::string_view(format_caption(object)));
    if (m_formats.empty()) {
        show_object(request->dw_object); // says that the format does not exist
        lay_out();
        return;
    }
    ddlb_format->select_item(1);
    show_format(0);
}

void win_report_choose_ckdj::ddlb_format_selectionchanged(std::int16_t index) {
    // Items count from 1 and m_formats from 0, so item 2 shows m_formats[1]. An index of 0 or past
    // the end is ignored.
    if (index >= 1 && static_cast<std::size_t>(index) <= m_formats.size())
        show_format(static_cast<std::size_t>(index - 1));
}

void win_report_choose_ckdj::show_format(std::size_t index) {
    // The index is not checked here: callers must pass one below m_formats.size(). open passes 0
    // only after ruling out an empty list.
    if (!show_object(m_formats[index])) {
        dw_1->engine().reset();
        lay_out();
        return;
    }
    set_report_name(m_name, false);
    const long rows = retrieve_report(dw_1->engine(), {m_number});
    if (rows == 0)
        rt::message_box("提示", "没有找到要打印的数据");
    lay_out();
    // A negative count disables both buttons as zero does, but without the message above.
    if (rows <= 0) {
        cb_print->set_enabled(false);
        cb_pdf->set_enabled(false);
    }
}

void register_win_report_choose_ckdj(rt::Library& library) {
    // The part before the dot is the name the constructor gives the control; the two must match.
    library.add_class<win_report_choose_ckdj>("win_report_choose_ckdj", "w_print_preview")
        .event("ddlb_format.selectionchanged", &win_report_choose_ckdj::ddlb_format_selectionchanged);
}

} // namespace host
