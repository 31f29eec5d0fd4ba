#pragma once
// The larger application's purchase-document window `w_jhd_main`, ancestor of the tool purchase
// order. It holds every control of the document: the header form dw_1 and the line grid dw_2
// (whose DataWindow objects the descendant sets), the stock list dw_6 (hidden until F7), the
// hidden grids dw_3 to dw_5, dw_jhdd (order list), dw_jhddmx (order lines) and dw_time (database
// time), the toolbar dw_button, the shortcut line st_1 and the stock caption st_1111; the hand-off
// structures istr_print and istr_query, the grid reference idw and two string variables that
// nothing reads.
//
// Everything is set up in the window's create and the toolbar's constructor: a descendant's open
// runs no open of this window, and nothing here depends on one.
//
// Toolbar (in this order; button 1 is the save command, which a locate disables):
//   1 保存 ue_save (abswitch 1), 2 打印 ue_print, 3 入账 ue_fk, 4 查找 ue_find, 5 新单 ue_insert,
//   6 刷新 ue_retrievedw1, then a gap and 关闭 ue_close.
// Keys (without Shift or Ctrl), each triggering its event by name: Insert ue_insert, F12 ue_save
//   (abswitch 1), F8 ue_print, F4 ue_fk, F3 ue_find, F5 ue_retrievedw1, Esc ue_close; F7 shows the
//   stock list (retrieved afresh each time) or hides it again; Delete deletes the current line of
//   dw_2 unless the grid is read-only.
//
// The document events:
//   ue_insert: a new order. dw_1's filter cleared, both grids emptied and writable again, button 1
//     enabled, one header row and one line inserted, and the header given a new order number. The
//     new rows stay untouched (New!), so an order nobody typed into has nothing to save.
//   ue_presave: a new header whose number is empty or already in the purchase header table, or
//     any header without a number, gets a new one; then the header's number is copied onto every
//     line (untouched new lines stay untouched). A number that cannot be made stops the save with
//     a run-time error, before anything is written.
//   dw_1.updatestart: the write transaction of the save is opened and the same is done again
//     inside it, so an order another desk saved meanwhile does not keep the number it took; when
//     the transaction cannot be opened (another desk kept the database locked past the wait) or
//     the number cannot be made, dw_1's dberror reports it and the header is not written; the
//     next update of dw_2 (the same save's lines) is then refused too, without a second wait.
//   ue_sum: each line's amount je = quantity sl x unit price dj (a missing factor counts as 0),
//     rounded to cents, and the header's total zje = the sum of the lines' amounts. Untouched new
//     lines are not written and do not count.
//   dw_2.itemchanged: a quantity or unit price the person enters posts ue_sum, so the line's
//     amount and the totals follow what is typed (the new value is in the row once the event
//     has ended).
//   ue_retrievedw1: the order of the header's current row read again from the database: the header
//     form filtered to that number, the lines retrieved by it, so lines saved as new carry the
//     identity xh the database gave them.
//   ue_open, ue_aftersave, ue_find, ue_print, ue_fk and dw_2.doubleclicked do nothing here; ue_save
//     writes nothing and answers 0; ue_close closes the window without asking.
//   wf_book_payment: the settlement-ledger row of a paid order, for the descendant's save to write
//     in the same transaction as the order's state.
//
// Order numbers are "GJ" + yyyymmdd (today) + a serial of four digits, five and more past 9999:
// one more than the highest serial of that day read as a number, unique in the purchase header
// table. Queries run on dw_1's transaction, or on sqlca when dw_1 has none.

#include "host/structures.h"
#include "host/toolbar.h"
#include "host/u_dw.h"
#include "runtime/core/date_time.h"
#include "runtime/core/object_ref.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class Decimal;
class DwObject;
class Transaction;
} // namespace rt

namespace host {

class w_jhd_main : public rt::Window {
public:
    w_jhd_main();
    ~w_jhd_main() override;

    datawin_toolbar* dw_button;
    u_dw* dw_1;
    u_dw* dw_2;
    u_dw* dw_3;
    u_dw* dw_4;
    u_dw* dw_5;
    rt::StaticText* st_1111;
    u_dw* dw_6;
    u_dw* dw_jhdd;
    u_dw* dw_jhddmx;
    u_dw* dw_time;
    rt::StaticText* st_1;

    host::StrPrint istr_print;
    host::StrQuery istr_query;
    rt::ObjectRef idw; // a DataWindow control
    std::string is_where;
    std::string is_unposted_where;

    // ---- events ----
    virtual void dw_button_constructor();
    virtual void ue_open() {}
    virtual void ue_insert();
    virtual void ue_presave();
    virtual void ue_sum();
    virtual void ue_aftersave() {}
    virtual void ue_retrievedw1();
    virtual std::int32_t ue_save(std::int16_t abswitch);
    virtual void ue_print() {}
    virtual void ue_fk() {}
    virtual void ue_find() {}
    virtual void ue_close();
    virtual std::int32_t dw_1_updatestart();
    virtual std::int32_t dw_2_updatestart();
    virtual std::int32_t dw_2_doubleclicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row,
                                            rt::DwObject* dwo);
    virtual std::int32_t dw_2_itemchanged(std::int32_t row, rt::DwObject* dwo, std::string data);
    std::int32_t key(std::int32_t key, std::uint32_t keyflags) override;
    // Closing with typed work asks first (wf_may_leave_order).
    std::int32_t closequery() override;

    // ---- window functions ----
    // A new order number for `day`, or nothing when the header table cannot be read.
    std::optional<std::string> wf_new_code(const rt::Date& day);
    // Shows the stock list, retrieved, or hides it when it shows (F7).
    void wf_switch_stock();
    // Before New, a refresh, a find that replaces the order, or closing: with typed work not yet
    // saved, the question of may_drop_edits under `title` (是 saves with ue_save). True: go on.
    bool wf_may_leave_order(std::string_view title);
    // Deletes dw_2's current line (Delete); nothing on a read-only grid or without a current line.
    void wf_delete_line();
    // Books the payment of the header's current order in the settlement ledger, where the cash
    // journal reads it: a purchase payment (kind "jh") of `amount` to the order's supplier, dated
    // today, paid in cash (`way` "1") or by cheque ("0"), settled in full. Runs on `tr` inside the
    // caller's transaction and commits nothing; false when the row could not be written.
    bool wf_book_payment(rt::Transaction& tr, const rt::Decimal& amount, const std::string& way);

private:
    rt::Transaction* transaction() const;
    // Whether `code` is the number of a row of the purchase header table; nothing when the table
    // cannot be read.
    std::optional<bool> code_in_use(rt::Transaction& tr, const std::string& code);
    // What ue_presave and dw_1.updatestart do: a new number where it is due, copied onto the lines.
    // Answers the text of what failed, or nothing.
    std::optional<std::string> number_order();

    bool m_header_refused{false}; // dw_1's last update was refused at its start
};

void register_jhd_main(rt::Library& library);

} // namespace host
