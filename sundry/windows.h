#pragma once
// The windows of the tools, sundry fees and finance reports:
//   w_repair_tool_buy_login                the tool purchase order: entry, save, print, part
//                                          picking, payment request and locating
//   w_repair_other_money_checkout_search   the cash journal, built in memory from the settlements
//                                          and the non-operating entries of a period
//   w_repair_other_manager_search_report   the management summary: one row of figures per query
//   w_repair_other_free_search_report      the sundry fees booked on the repair orders of a period
//   w_repair_tool_lingyong_login_report    the tool lines of the purchase receipts of a period
//   w_repair_tool_lingyong_mingxi_report   the tool issue lines of a period
//   w_repair_other_free_login_out_report   the non-operating income and expense entries, narrowed
//                                          to a period on the workstation
// The larger application opens each by name without a parameter; only the tool purchase order
// writes to the database.

#include "host/structures.h"
#include "host/uo_comctl_datetime.h"
#include "host/w_jhd_main.h"
#include "host/w_report_class.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/decimal.h"
#include "runtime/core/value.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/line.h"
#include "runtime/ui/picture.h"
#include "runtime/ui/static_text.h"
#include "shell/w_fb.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace sundry {

// ---- the tool purchase order ----
class w_repair_tool_buy_login : public host::w_jhd_main {
public:
    w_repair_tool_buy_login();

    void open() override;
    void ue_insert() override;
    void ue_retrievedw1() override;
    std::int32_t ue_save(std::int16_t abswitch) override;
    void ue_print() override;
    virtual void ue_zbs() {}
    // The payment request. A confirmed payment is stored at once: the order's posted state and
    // its payment in the settlement ledger are saved together, or neither is and the card shows
    // the order unposted again. An order with unsaved changes is saved first.
    void ue_fk() override;
    virtual void ue_prefind();
    void ue_find() override;
    std::int32_t dw_2_doubleclicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row,
                                    rt::DwObject* dwo) override;

    // Offers 入账 only for a shown order that is not posted yet.
    void wf_posting_command();

private:
    // The payment the person confirmed, booked by the save under way.
    struct Payment {
        std::string way; // "1" cash, "0" cheque
        rt::Decimal amount;
    };
    std::optional<Payment> m_payment;
};

// ---- the cash journal ----
class w_repair_other_money_checkout_search : public host::w_report_class {
public:
    w_repair_other_money_checkout_search();

    rt::DataWindowControl* dw_2; // the settlements of the period, hidden
    rt::DataWindowControl* dw_3; // the non-operating entries of the period, hidden

    void ue_open() override;
    // Replaces the ancestor's script: rebuilds the journal from both sources.
    std::int32_t cb_1_clicked() override;
};

// ---- the management summary ----
class w_repair_other_manager_search_report : public host::w_report_class {
public:
    w_repair_other_manager_search_report();

    rt::CommandButton* cb_2;  // the formula toggle, hidden
    rt::DataWindowControl* dw_11; // the formula legend over the report's area, hidden

    rt::Date dates;
    rt::Date datee;

    void open() override;
    // Replaces the ancestor's script: posts ue_other.
    std::int32_t cb_1_clicked() override;
    void ue_other() override;
    virtual void cb_2_clicked();
};

// ---- the sundry-fee report ----
class w_repair_other_free_search_report : public host::w_report_class {
public:
    w_repair_other_free_search_report();

    rt::Line* ln_1;
    rt::Line* ln_2;
    std::string is_filter2;
    std::string is_select;

    // Replace the ancestor's scripts.
    void open() override;
    std::int32_t cb_1_clicked() override;
    void ue_retrieve() override;
    void ue_zbs() override {}
    // The staff-code restriction of the report's SELECT; nothing calls it.
    void wf_dataobject();
};

// ---- the tool purchase and tool issue reports ----
class w_repair_tool_lingyong_login_report : public host::w_report_class {
public:
    w_repair_tool_lingyong_login_report();

    rt::Line* ln_1;
    rt::Line* ln_2;

    // Replaces the ancestor's script: the period as a filter over every tool purchase line.
    std::int32_t cb_1_clicked() override;
};

class w_repair_tool_lingyong_mingxi_report : public host::w_report_class {
public:
    w_repair_tool_lingyong_mingxi_report();

    rt::Line* ln_1;
    rt::Line* ln_2;

    void open() override;
    // Replaces the ancestor's script: the issue lines of the period.
    std::int32_t cb_1_clicked() override;
};

// ---- the non-operating income and expense list ----
class w_repair_other_free_login_out_report : public shell::w_fb {
public:
    w_repair_other_free_login_out_report();

    rt::StaticText* st_1;
    rt::StaticText* st_2;
    host::uo_comctl_datetime* uo_1;
    rt::StaticText* st_3;
    host::uo_comctl_datetime* uo_2;
    rt::CommandButton* cb_1;
    rt::Picture* p_1;

    void open() override;
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;
    void ue_find() override;
    void ue_sort() override;
    void ue_print() override;
    void ue_aftersave() override;
    virtual void dw_1_constructor();
    virtual void cb_1_clicked();

private:
    // The request of the last print, kept while the print window may read it.
    std::unique_ptr<host::StrPrint> m_print_request;
};

// Registers the window classes above.
void register_sundry_windows(rt::Library& library);

} // namespace sundry
