#pragma once
// The complaint reception windows:
//   w_car_crm_shouhou_khts              the complaint card with its summary lines
//   w_car_crm_shouhou_khts_toushu_add   the single card, numbered by its own rule
//   w_wtd_repair_query_wxkh             the repair-order picker (answers a str_select)
//   w_wtd_repair_query_ts               the complaint locator (answers a complaint number)

#include "complaint/reception/complaint_record.h"
#include "host/response_windows.h"
#include "host/structures.h"
#include "host/u_dw.h"
#include "host/uo_comctl_datetime.h"
#include "host/w_public_window.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/group_box.h"
#include "runtime/ui/line.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace reception {

// What the two reception windows have in common: the card dw_1 and the stamp st_sh (each window
// lays them out itself), the complaint windows' toolbar, the print, the close and the card's
// repair-order pick. New, find, save, audit and delete are each window's own.
class complaint_reception_window : public host::w_public_window {
public:
    host::u_dw* dw_1{nullptr};
    rt::StaticText* st_sh{nullptr};

    void dw_button_constructor() override;
    void ue_print() override;
    void ue_close() override;
    // Closing a card with unsaved edits asks first (may_leave_card).
    std::int32_t closequery() override;
    virtual std::int32_t dw_1_buttonclicked(std::int32_t row, std::int32_t actionreturncode, rt::DwObject* dwo);

protected:
    // The forms whose edits a save writes: the card, then the lines where the window has them.
    virtual std::vector<rt::DataWindowControl*> edit_forms() { return {dw_1}; }
    // Whether New or a find may replace the card (may_leave_card, under `title`).
    bool may_replace_card(std::string_view title);
    // A new card as the program filled it in.
    EditBaseline baseline;

    // The find's question: idw pointed at the card, a new istr_query on it with the complaint list,
    // `dialog` opened modally with it; the number it answers ("" when nothing was chosen).
    std::string ask_complaint_number(std::string_view dialog);

    std::unique_ptr<host::StrQuery> istr_query;
    rt::DataWindowControl* idw{nullptr};
};

// ---- the reception window ----
class w_car_crm_shouhou_khts : public complaint_reception_window {
public:
    w_car_crm_shouhou_khts();

    host::u_dw* dw_2;
    rt::GroupBox* gb_4;

    void open() override;
    void ue_insert() override;
    void ue_delete() override;
    std::int32_t ue_save(std::int16_t abswitch) override;
    void ue_find() override;
    virtual void ue_sh();
    virtual std::int32_t dw_2_ue_enter();
    virtual std::int32_t dw_2_itemchanged_user(std::int32_t row, rt::DwObject* dwo, std::string data);

protected:
    std::vector<rt::DataWindowControl*> edit_forms() override { return {dw_1, dw_2}; }

private:
    void show_audited(bool audited);
};

// ---- the single card ----
class w_car_crm_shouhou_khts_toushu_add : public complaint_reception_window {
public:
    w_car_crm_shouhou_khts_toushu_add();

    void open() override;
    void ue_insert() override;
    void ue_delete() override;
    std::int32_t ue_save(std::int16_t abswitch) override;
    void ue_find() override;
    virtual void ue_sh();

private:
    // After a stored save: the flags reset, then the save's boxes and the audit question.
    std::int32_t saved(std::int16_t abswitch);
};

// ---- the repair-order picker ----
class w_wtd_repair_query_wxkh : public host::w_response {
public:
    w_wtd_repair_query_wxkh();

    rt::Line* ln_1;
    rt::Line* ln_2;
    rt::CommandButton* cb_2;
    rt::CommandButton* cb_3;
    host::u_dw* dw_1;
    rt::StaticText* st_1;
    rt::SingleLineEdit* sle_cp;
    rt::SingleLineEdit* sle_1;
    rt::StaticText* st_2;
    rt::CommandButton* cb_5;
    rt::StaticText* st_6;
    host::uo_comctl_datetime* uo_1;
    rt::StaticText* st_7;
    host::uo_comctl_datetime* uo_2;
    rt::CommandButton* cb_1;
    rt::StaticText* st_9;

    std::string is_select{"0"};

    void open() override;
    void close() override;
    virtual void cb_2_clicked();
    virtual void cb_3_clicked();
    virtual void cb_5_clicked();
    virtual void cb_1_clicked();
    virtual void sle_cp_modified();
    virtual std::int32_t dw_1_doubleclicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo);

private:
    // Made at close, handed to the opener.
    std::unique_ptr<host::StrSelect> istr_select;
};

// ---- the complaint locator ----
class w_wtd_repair_query_ts : public host::w_public_respone {
public:
    w_wtd_repair_query_ts();

    rt::DropDownListBox* ddlb_1;
    rt::SingleLineEdit* sle_1;
    rt::StaticText* st_2;
    rt::StaticText* st_1;
    rt::Line* ln_1;
    rt::CommandButton* cb_2;
    rt::CommandButton* cb_3;
    host::u_dw* dw_1;
    rt::CommandButton* cb_5;

    void open() override;
    virtual void ddlb_1_selectionchanged(std::int16_t index);
    virtual void cb_5_clicked();
    virtual void cb_2_clicked();
    virtual void cb_3_clicked();
    virtual std::int32_t dw_1_doubleclicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo);

private:
    rt::ObjectRef idt_query;
};

} // namespace reception
