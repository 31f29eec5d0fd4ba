#pragma once
// The windows of the customer vehicle archive and its reminders:
//   w_car_crm_khcar_main               the archive with the repair history of the current vehicle
//   w_car_crm_khcar_bxdq, _jzdq, _xszdq insurance, driving-licence and vehicle-licence expiry
//   w_car_crm_khcar_xfph               the spending ranking
//   w_car_crm_khcar_khls               the maintenance reminder
//   w_car_crm_khcar_khsr               the birthday reminder
//   w_car_crm_khcar_lost_serach        the lapsed customers
//   w_repair_car_yuyue_search_report   the customers awaiting an appointment
// The larger application opens each by name without a parameter; none of them writes to the
// database.

#include "host/u_dw.h"
#include "host/uo_comctl_datetime.h"
#include "host/w_public_window.h"
#include "host/w_report_class.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/edit_mask.h"
#include "runtime/ui/group_box.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"

#include <cstdint>

namespace customer {

// ---- the archive ----
class w_car_crm_khcar_main : public host::w_public_window {
public:
    w_car_crm_khcar_main();

    rt::GroupBox* gb_2;
    rt::StaticText* st_1;
    rt::SingleLineEdit* sle_1;
    rt::StaticText* st_2;
    rt::SingleLineEdit* sle_2;
    rt::CommandButton* cb_1;
    rt::DataWindowControl* dw_1;
    rt::GroupBox* gb_1;
    host::u_dw* dw_2;

    void open() override;
    void dw_button_constructor() override;
    void ue_find() override;
    void ue_close() override;
    virtual void ue_statistic();
    virtual void ue_totalcount();
    virtual void ue_daochu();
    virtual void ue_sort();
    virtual void ue_sms();
    virtual void cb_1_clicked();
    virtual std::int32_t dw_1_rowfocuschanged(std::int32_t currentrow);
};

// ---- the report windows: a plate field and a car-type drop-down over w_report_class ----
class plate_car_type_report : public host::w_report_class {
public:
    rt::StaticText* st_3;
    rt::StaticText* st_4;
    rt::SingleLineEdit* sle_1;
    rt::DropDownListBox* ddlb_1;
    rt::GroupBox* gb_1{nullptr}; // only where the window frames its query fields

    // The query button after the ancestor's script.
    std::int32_t cb_1_clicked() override;
    // The car-type drop-down fill.
    virtual void ddlb_1_constructor();
    // The SMS hand-off on dw_report, column "mobile".
    virtual void ue_sms();

protected:
    // The window's values: its title, the DataWindow object, the captions (GBK, from the .cpp).
    struct Values {
        const char* title;
        const char* data_object;
        const char* st_1_text; // null keeps the inherited caption
        const char* st_3_text;
        const char* st_4_text;
        const char* gb_1_text; // null: no group box
        bool empty_first_entry;
    };
    explicit plate_car_type_report(const Values& values);
};

class w_car_crm_khcar_bxdq : public plate_car_type_report {
public:
    w_car_crm_khcar_bxdq();
};

class w_car_crm_khcar_jzdq : public plate_car_type_report {
public:
    w_car_crm_khcar_jzdq();
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;
};

class w_car_crm_khcar_xszdq : public plate_car_type_report {
public:
    w_car_crm_khcar_xszdq();
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;
};

class w_car_crm_khcar_xfph : public plate_car_type_report {
public:
    w_car_crm_khcar_xfph();
    // The ranking lists no phone numbers: nothing is handed off, the user is told why.
    void ue_sms() override;
};

// ---- the maintenance reminder ----
class w_car_crm_khcar_khls : public host::w_report_class {
public:
    w_car_crm_khcar_khls();

    rt::StaticText* st_3;
    rt::SingleLineEdit* sle_1;
    rt::StaticText* st_4;
    rt::DropDownListBox* ddlb_1;
    rt::StaticText* st_5;
    rt::SingleLineEdit* sle_2;
    rt::SingleLineEdit* sle_4;
    rt::StaticText* st_7;
    rt::StaticText* st_8;
    rt::StaticText* st_9;
    rt::GroupBox* gb_1;

    std::int32_t cb_1_clicked() override;
    virtual void ddlb_1_constructor();
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;
};

// ---- the birthday reminder ----
class w_car_crm_khcar_khsr : public host::w_report_class {
public:
    w_car_crm_khcar_khsr();

    void open() override;
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;
    std::int32_t cb_1_clicked() override;
    virtual void ue_sms();
};

// ---- the lapsed customers ----
class w_car_crm_khcar_lost_serach : public host::w_report_class {
public:
    w_car_crm_khcar_lost_serach();

    rt::StaticText* st_3;
    rt::EditMask* em_1;
    rt::EditMask* em_2;
    rt::StaticText* st_4;
    rt::StaticText* st_5;
    rt::GroupBox* gb_1;

    void open() override;
    // Replaces the ancestor's script.
    std::int32_t cb_1_clicked() override;
    virtual void ue_sms();
};

// ---- the appointment search ----
class w_repair_car_yuyue_search_report : public host::w_public_window_new {
public:
    w_repair_car_yuyue_search_report();

    rt::GroupBox* gb_1;
    rt::StaticText* st_1;
    host::uo_comctl_datetime* uo_1;
    rt::StaticText* st_4;
    host::uo_comctl_datetime* uo_2;
    rt::StaticText* st_2;
    rt::SingleLineEdit* sle_1;
    rt::StaticText* st_3;
    rt::SingleLineEdit* sle_2;
    rt::CommandButton* cb_1;
    rt::DataWindowControl* dw_1;

    void open() override;
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;
    void dw_button_constructor() override;
    void ue_print() override;
    void ue_find() override;
    void ue_close() override;
    virtual void ue_statistic();
    virtual void ue_totalcount();
    virtual void ue_daochu();
    virtual void ue_sort();
    virtual void ue_search();
    virtual void cb_1_clicked();
};

// Registers the window classes above.
void register_customer_windows(rt::Library& library);

} // namespace customer
