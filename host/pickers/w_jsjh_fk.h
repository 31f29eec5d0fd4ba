#pragma once
// `w_jsjh_fk`, the payment confirmation of a tool purchase order. Opened with an `st_fk`, it shows
// the supplier, the order number and the amount, and lets the person pay in cash or by cheque.
// 确定 answers "1" for cash or "0" for cheque; 取消, Esc and the close box answer "". It writes
// nothing: the order's mark is the caller's, saved with the order.

#include "runtime/ui/window.h"

#include "runtime/object/forward.h"

namespace rt {
class CommandButton;
class RadioButton;
class StaticText;
} // namespace rt

namespace host {

class w_jsjh_fk : public rt::Window {
public:
    w_jsjh_fk();

    rt::StaticText* st_supplier;
    rt::StaticText* st_code;
    rt::StaticText* st_amount;
    rt::RadioButton* rb_cash;
    rt::RadioButton* rb_cheque;
    rt::CommandButton* cb_ok;
    rt::CommandButton* cb_cancel;

    void open() override;
    void close() override;
    void cb_ok_clicked();
    void cb_cancel_clicked();

private:
    bool m_answered{false};
};

void register_w_jsjh_fk(rt::Library& library);

} // namespace host
