#pragma once
// The complaint handling and search windows:
//   w_car_crm_shouhou_khts_chuli          the handling window: a complaint card with its lines,
//                                          numbered, saved, audited, deleted, found and printed
//   w_car_crm_shouhou_khts_toushu_edit    the handling entry of one complaint (solution, handler,
//                                          handling time), opened with the complaint number
//   w_car_crm_shouhou_khts_toushu_view    the same card for reading and printing
//   w_car_crm_shouhou_toushu_search_new   the complaint search, the way into the two above
// The three card windows share the document operations, the audit, the repair-order pick and
// the drop-down calendar of their date cells (complaint_card.h).

#include "complaint/reception/complaint_record.h"
#include "host/structures.h"
#include "host/u_dw.h"
#include "host/uo_comctl_datetime.h"
#include "host/w_public_window.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/value.h"
#include "runtime/object/forward.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/group_box.h"
#include "runtime/ui/picture_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace shell {
class StrQuery;
class StrPrint;
} // namespace shell

namespace handling {

struct CardParts;

// What the three card windows have in common: the card dw_1, the stamp st_sh, the pick button's
// window functions and the shared events.
class complaint_card_window : public host::w_public_window {
public:
    complaint_card_window();
    ~complaint_card_window() override;

    host::u_dw* dw_1{nullptr};
    rt::StaticText* st_sh{nullptr};

    // ---- the shared events ----
    void ue_insert() override;
    void ue_delete() override;
    void ue_find() override;
    void ue_print() override;
    virtual void ue_sh();
    // The drop-down calendar of dw_1's date cells.
    virtual std::int32_t dw_1_ue_dropdown();

    // ---- window functions ----
    std::int32_t uf_get_x(std::string_view arg_object, std::int32_t arg_alignment, std::int32_t arg_width,
                          rt::Window* iw_parent);
    std::int32_t uf_get_y(std::string_view arg_object, std::int32_t arg_height, rt::Window* iw_parent);

    // The repair-order pick into the card (after whatever started it).
    void pick_repair_order();

    // Closing a card with unsaved edits asks first (reception::may_leave_card).
    std::int32_t closequery() override;

protected:
    virtual CardParts parts();
    // Whether New or a find may replace the card (reception::may_leave_card, under `title`).
    bool may_replace_card(std::string_view title);
    // A new card as the program filled it in.
    reception::EditBaseline baseline;
    void take_baseline();

    std::unique_ptr<host::StrQuery> istr_query;
    rt::ObjectRef idw;
};

// ---- the handling window ----
class w_car_crm_shouhou_khts_chuli : public complaint_card_window {
public:
    w_car_crm_shouhou_khts_chuli();

    host::u_dw* dw_2{nullptr};
    rt::GroupBox* gb_4{nullptr};

    void open() override;
    void dw_button_constructor() override;
    std::int32_t ue_save(std::int16_t abswitch) override;
    void ue_close() override;
    virtual std::int32_t dw_1_buttonclicked(std::int32_t row, std::int32_t actionreturncode, rt::DwObject* dwo);
    virtual std::int32_t dw_2_ue_enter();
    virtual std::int32_t dw_2_itemchanged_user(std::int32_t row, rt::DwObject* dwo, std::string data);

protected:
    CardParts parts() override;
};

// ---- the handling-entry window ----
class w_car_crm_shouhou_khts_toushu_edit : public complaint_card_window {
public:
    w_car_crm_shouhou_khts_toushu_edit();

    rt::PictureButton* pb_1{nullptr};
    std::string is_tousu_code; // is_投诉编号: the complaint number received at open

    void open() override;
    void dw_button_constructor() override;
    std::int32_t ue_save(std::int16_t abswitch) override;
    void ue_close() override;
    virtual void pb_1_clicked();

protected:
    // The title once a given complaint was retrieved: the design title stays here.
    virtual void retrieved_title() {}
};

// ---- the viewing window: the handling-entry window with 打印 and 退出 only ----
class w_car_crm_shouhou_khts_toushu_view : public w_car_crm_shouhou_khts_toushu_edit {
public:
    w_car_crm_shouhou_khts_toushu_view();

    void open() override;
    void dw_button_constructor() override;
    // The viewing window writes nothing, so it asks nothing either.
    std::int32_t closequery() override { return 0; }
    void pb_1_clicked() override;
    std::int32_t dw_1_ue_dropdown() override;

protected:
    void retrieved_title() override;
};

// ---- the complaint search ----
class w_car_crm_shouhou_toushu_search_new : public host::w_public_window_new {
public:
    w_car_crm_shouhou_toushu_search_new();

    rt::DataWindowControl* dw_1{nullptr};
    host::uo_comctl_datetime* uo_1{nullptr};
    host::uo_comctl_datetime* uo_2{nullptr};
    rt::StaticText* st_4{nullptr};
    rt::StaticText* st_5{nullptr};
    rt::DropDownListBox* ddlb_1{nullptr};
    rt::StaticText* st_6{nullptr};
    rt::SingleLineEdit* sle_1{nullptr};
    rt::StaticText* st_1{nullptr};
    rt::CommandButton* cb_1{nullptr};

    void open() override;
    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;
    void dw_button_constructor() override;
    void ue_print() override;
    void ue_find() override;
    void ue_close() override;
    virtual void ddlb_1_constructor();
    virtual void cb_1_clicked();
    virtual std::int32_t dw_1_doubleclicked(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo);
    virtual void ue_search();
    virtual void ue_chulitoushu();
    virtual void ue_daochu();
    virtual void ue_sort();
    virtual void ue_statistic();
    virtual void ue_totalcount();
};

} // namespace handling
