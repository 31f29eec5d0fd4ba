#pragma once
// The after-sales follow-up windows:
//   w_car_crm_shouhou_list             assignment of settled repair orders to follow-up staff
//   w_car_crm_khcar_genzong_main       the follow-up list
//   w_car_crm_khcar_genzong_detail     the follow-up entry dialog with its questionnaire
//   w_car_crm_shouhou_genzong_search   the follow-up summary report
// The larger application opens the list windows and the report by name without a parameter; the
// follow-up list opens the entry dialog with a repair-order number.

#include "host/structures.h"
#include "host/u_dw.h"
#include "host/uo_comctl_datetime.h"
#include "host/w_base_template_basic_list.h"
#include "host/w_public_window.h"
#include "host/w_report_class.h"
#include "runtime/ui/check_box.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/group_box.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/window.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace followup {

// The staff drop-down of every follow-up window: the active staff names (tybz below 2 and not 1)
// in the order the database returns them; nothing else is added and nothing is chosen.
void staff_dropdown_fill(rt::DropDownListBox& list);

// The LIKE pattern of a query text: blanks at both ends removed, empty -> "%%", otherwise
// "%" + text + "%".
std::string query_pattern(std::string_view text);

// ---- the assignment list ----
class w_car_crm_shouhou_list : public host::w_base_template_basic_list {
public:
    w_car_crm_shouhou_list();

    rt::StaticText* st_1;
    host::uo_comctl_datetime* uo_1;
    rt::StaticText* st_6;
    host::uo_comctl_datetime* uo_2;
    rt::StaticText* st_2;
    rt::SingleLineEdit* sle_1;
    rt::StaticText* st_3;
    rt::SingleLineEdit* sle_2;
    rt::CommandButton* cb_1;
    rt::CheckBox* cbx_1;
    rt::StaticText* st_4;
    rt::StaticText* st_5;
    rt::DropDownListBox* ddlb_1;
    rt::GroupBox* gb_1;

    // The restriction condition of users whose staff code begins with A.
    std::string is_filter;
    // The list's SELECT as it stood when the window opened.
    std::string is_select;

    void open() override;
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;
    void dw_toolbar_constructor() override;
    void ue_add() override;
    void ue_insert() override;
    void ue_modify() override;
    void ue_del() override;
    std::int32_t ue_save() override;
    void ue_print() override;
    void ue_filter() override;
    void ue_sms() override;
    virtual void ue_zbs();
    virtual void wf_dataobject();
    virtual void cb_1_clicked();
    virtual void ddlb_1_constructor();
    virtual void cbx_1_clicked();

    // Whether the restriction applies to the logged-in staff code.
    static bool restricted_user();

private:
    long retrieve_period(const std::string& plate, const std::string& owner);
    std::unique_ptr<host::StrSelect> istr_select;
};

// ---- the follow-up list ----
class w_car_crm_khcar_genzong_main : public host::w_public_window {
public:
    w_car_crm_khcar_genzong_main();

    host::u_dw* dw_1;
    rt::StaticText* st_1;
    rt::StaticText* st_2;
    rt::StaticText* st_3;
    rt::StaticText* st_4;
    rt::StaticText* st_5;
    rt::SingleLineEdit* sle_1;
    rt::DropDownListBox* ddlb_1;
    rt::DropDownListBox* ddlb_2;
    host::uo_comctl_datetime* uo_1;
    host::uo_comctl_datetime* uo_2;
    rt::CommandButton* cb_1;
    rt::CommandButton* cb_2;
    rt::GroupBox* gb_1;

    void open() override;
    void dw_button_constructor() override;
    void ue_print() override;
    void ue_find() override;
    void ue_close() override;
    virtual void ue_graph();
    virtual void ue_statistic();
    virtual void ue_totalcount();
    virtual void ue_daochu();
    virtual void ue_sort();
    virtual void ue_filter();
    virtual void ue_sms();
    virtual void cb_1_clicked();
    virtual void cb_2_clicked();
    virtual void ddlb_1_constructor();

    // The status pattern of the status drop-down's text.
    static std::string status_pattern(std::string_view status);
};

// ---- the follow-up entry dialog ----
class w_car_crm_khcar_genzong_detail : public rt::Window {
public:
    w_car_crm_khcar_genzong_detail();

    rt::CommandButton* cb_4;
    rt::CommandButton* cb_3;
    rt::CommandButton* cb_2;
    rt::CommandButton* cb_1;
    host::u_dw* dw_3;
    host::u_dw* dw_2;
    host::u_dw* dw_1;
    rt::GroupBox* gb_1;

    void open() override;
    virtual std::int32_t dw_1_rowfocuschanged(std::int32_t currentrow);
    virtual void cb_1_clicked();
    virtual void cb_3_clicked();
    virtual void cb_4_clicked();
    // Closing (取消 or the control menu) with unsaved edits asks whether to save them first.
    std::int32_t closequery() override;
    virtual std::int32_t dw_3_ue_dropdown();
    // Where the calendar of a date cell of dw_3 goes.
    virtual std::int32_t uf_get_x(std::string_view arg_object, std::int32_t arg_alignment, std::int32_t arg_width,
                                  rt::Window* iw_parent);
    virtual std::int32_t uf_get_y(std::string_view arg_object, std::int32_t arg_height, rt::Window* iw_parent);

private:
    // The edits of the three forms not yet saved (modified and deleted rows), pending typing accepted.
    long pending_changes();
    // The save of 确定, with its question when `confirm`; true when it was stored and committed.
    bool save(bool confirm);
};

// ---- the follow-up summary report ----
class w_car_crm_shouhou_genzong_search : public host::w_report_class {
public:
    w_car_crm_shouhou_genzong_search();

    rt::StaticText* st_3;
    rt::StaticText* st_4;
    rt::DropDownListBox* ddlb_1;
    rt::SingleLineEdit* sle_1;

    std::int32_t cb_1_clicked() override;
    virtual void ddlb_1_constructor();
};

} // namespace followup
