#pragma once
// The frame of the pickers and look-ups: a modal window with a read-only list (`dw_1`) under a
// row of search fields, and 查询, 确定 and 取消 below it. 查询 is the default button, so Enter in
// a search field runs the search; Esc is 取消. 确定 and a double click on a row answer the
// window's pick; 取消 and the close box close it unanswered, and every way out sets the answer
// (answer_nothing), so the opener never reads the answer of an earlier dialog.
//
// Each picker places its search fields above `list_top`, binds its list in open, and says what
// its search keeps (search_filter), what it answers (answer) and what "nothing" is.

#include "runtime/object/class_registry.h"
#include "runtime/ui/window.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace rt {
class CommandButton;
class DataWindowControl;
class DwObject;
class SingleLineEdit;
class StaticText;
} // namespace rt

namespace host {

class PickWindow : public rt::Window {
public:
    rt::DataWindowControl* dw_1;
    rt::CommandButton* cb_search;
    rt::CommandButton* cb_ok;
    rt::CommandButton* cb_cancel;

    void close() override;

    // ---- control events ----
    void cb_search_clicked();
    void cb_ok_clicked();
    void cb_cancel_clicked();
    std::int32_t dw_1_doubleclicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo);

protected:
    static constexpr std::int32_t list_top = 250;

    PickWindow(std::string_view title, std::int32_t width, std::int32_t height);

    // A label and a text box of the search row, at x on the first (line 0) or second search line.
    rt::SingleLineEdit& add_search_field(std::string_view name, std::string_view label, std::int32_t x,
                                         std::int32_t label_width, std::int32_t edit_width, int line = 0);
    rt::StaticText& add_label(std::string_view name, std::string_view text, std::int32_t x, std::int32_t width,
                              int line = 0);
    static std::int32_t line_y(int line) { return 30 + 110 * line; }
    // The tab order for the next search control (10, 20, ...; the list and buttons come after).
    std::int16_t next_tab();

    // Shows `data_object` in the list, bound to the global transaction; false (with a message)
    // when no library holds it.
    bool bind_list(std::string_view data_object);

    // Reads the list's rows (without arguments unless the picker says otherwise, as the period of
    // a repair-order pick); the filter of the search fields is applied afterwards.
    virtual void refresh();
    // The filter of the search fields ("" keeps every row).
    virtual std::string search_filter() { return std::string(); }
    // Runs the search: refresh, then the filter, the first row current.
    virtual void search();

    // 确定: closes with the window's answer.
    virtual void answer() = 0;
    // A double click on a row of the list: that row current, then the answer.
    virtual void row_double_clicked(long row);
    // The answer of every other way out, set as the close result.
    virtual void answer_nothing();
    // Closes with a string answer.
    void close_answering(std::string_view answer);

    bool m_answered{false};

private:
    std::int16_t m_next_tab{0};
};

// Registers a picker class by name with the frame's control events; the caller adds its own.
template <class W> rt::ClassInfo& add_pick_class(rt::Library& library, std::string_view name) {
    return library.add_class<W>(name, "window")
        .event("cb_search.clicked", &PickWindow::cb_search_clicked)
        .event("cb_ok.clicked", &PickWindow::cb_ok_clicked)
        .event("cb_cancel.clicked", &PickWindow::cb_cancel_clicked)
        .event("dw_1.doubleclicked", &PickWindow::dw_1_doubleclicked);
}

} // namespace host
