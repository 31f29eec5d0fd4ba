#pragma once
// The graph and ABC analysis of a grid's rows:
//   u_line          the etched separator (a grey line with a white one a pixel below it)
//   u_graph_gallery the chart-type picker: one picture of 3 x 6 chart cells
//   w_report_graph  the four-page graph wizard over the rows of a caller's DataWindow
//   w_rep_abc       the ABC analysis dialog, which classifies the caller's DataWindow in place
// Both windows are opened with the caller's DataWindow control as the object parameter. The
// wizard shows the caller's rows through shared buffers and never writes into them.

#include "grid/u_button.h"
#include "grid/u_datawindow.h"
#include "grid/w_center.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/dw_object.h"
#include "runtime/controls/graph_control.h"
#include "runtime/core/object_ref.h"
#include "runtime/dw/datastore.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/edit_mask.h"
#include "runtime/ui/group_box.h"
#include "runtime/ui/line.h"
#include "runtime/ui/multi_line_edit.h"
#include "runtime/ui/picture.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/user_object.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace analysis {

// ---- the separator ----
class ULine : public rt::UserObject {
public:
    ULine();
    // Places the separator at (ai_x, ai_y), ai_width wide and 10 high, with both lines across it.
    virtual void of_resize(std::int16_t ai_x, std::int16_t ai_y, std::int16_t ai_width);

    std::int32_t il_color1{8421504};
    std::int32_t il_color2{16777215};
    rt::Line* ln_1;
    rt::Line* ln_2;
};

// ---- the chart-type gallery ----
class UGraphGallery : public rt::UserObject {
public:
    // Geometry of the cells in the picture's coordinates.
    static constexpr std::int32_t grid_left = 25;
    static constexpr std::int32_t grid_top = 30;
    static constexpr std::int32_t cell_width = 287;
    static constexpr std::int32_t cell_height = 308;
    static constexpr std::int16_t rows = 3;
    static constexpr std::int16_t columns = 6;

    UGraphGallery();

    // The chosen cell into ai_row and ai_col; 1 with its chart name in as_type, or 0 (as_type
    // untouched) while no chart cell is chosen.
    virtual std::int16_t uf_query_gallery(std::int16_t& ai_row, std::int16_t& ai_col, std::string& as_type);

    // Declared events, scripted by the owner.
    virtual std::optional<std::int32_t> gallery_ok(std::uint32_t wparam, std::int32_t lparam);
    virtual std::optional<std::int32_t> gallery_cancel(std::uint32_t wparam, std::int32_t lparam);

    void constructor() override;
    virtual void p_gallery_clicked();
    virtual void p_gallery_doubleclicked();
    virtual void cb_ok_clicked();
    virtual void cb_cancel_clicked();

    std::int16_t ii_row{0};
    std::int16_t ii_col{0};
    std::string is_graphtype;

    rt::Picture* p_gallery;
    rt::StaticText* st_1;
    rt::CommandButton* cb_ok;
    rt::CommandButton* cb_cancel;
    rt::MultiLineEdit* mle_1;
};

// ---- the graph wizard ----
class WReportGraph : public WCenter {
public:
    WReportGraph();
    ~WReportGraph() override;

    void ue_postopen() override;
    // Fills dw_cat (text columns) and dw_series (numeric columns) from dw_rep: 0, or -1 after
    // its message.
    virtual std::int16_t wf_setobject();
    // The selected rows of the grid's primary buffer.
    virtual std::int32_t wf_get_selrowcnt(rt::DataWindowControl& v_dw);
    // The gallery's chart as the graph type: 0, or -1 after its message.
    virtual std::int16_t wf_setgraphtype();
    // Copies and merges the selected rows and fills the chart.
    virtual void ue_buildgraph();

    std::int32_t resize(std::uint32_t sizetype, std::int16_t newwidth, std::int16_t newheight) override;
    void close() override;

    // ---- control events ----
    virtual std::int32_t tab_guide_selectionchanging(std::int16_t oldindex, std::int16_t newindex);
    virtual void uob_next_clicked();
    virtual void uob_prior_clicked();
    virtual void uob_exit_clicked();
    virtual void uo_print_clicked();
    virtual std::int32_t dw_cat_itemchanged(std::int32_t row, rt::DwObject* dwo, std::string data);
    virtual std::int32_t dw_cat_itemerror(std::int32_t row, rt::DwObject* dwo, std::string data);
    virtual std::optional<std::int32_t> uo_type_gallery_ok(std::uint32_t wparam, std::int32_t lparam);
    virtual void gr_graph_clicked();

    // ---- instance variables ----
    bool ib_skiptab{false};
    std::int16_t ii_tabcnt{0};
    std::int32_t ii_maxrow{0};
    std::unique_ptr<rt::DataStore> ids_report;
    std::string is_repname;

    // ---- controls ----
    rt::StaticText* st_1;
    rt::StaticText* st_hint;
    UButton* uo_print;
    UButton* uob_exit;
    UButton* uob_next;
    UButton* uob_prior;
    ULine* uo_line;
    rt::Tab* tab_guide;
    rt::TabPage* tabpage_1;
    rt::TabPage* tabpage_2;
    rt::TabPage* tabpage_3;
    rt::TabPage* tabpage_4;
    UDataWindow* dw_rep;
    rt::DataWindowControl* dw_cat;
    rt::GroupBox* gb_1;
    rt::DataWindowControl* dw_series;
    rt::GroupBox* gb_2;
    rt::RadioButton* rb_t1;
    rt::RadioButton* rb_t2;
    UGraphGallery* uo_type;
    rt::GroupBox* gb_3;
    rt::StaticText* st_data;
    rt::GraphControl* gr_graph;

private:
    // Shows the print button and the hint on the last page, hides them elsewhere.
    void show_page_extras();
    // The text the grid shows for a category value (the value itself when no row holds it).
    std::string category_display(const std::string& column, const std::string& value);

    // The caller's grid and the rows it had selected when the wizard took its rows: dw_rep shows
    // them with their selection, so the rows picked for a chart would stay selected in the caller;
    // closing gives the caller its own selection back.
    rt::ObjectRef m_caller;
    std::vector<long> m_caller_selection; // row identities
};

// ---- the ABC analysis dialog ----
class WRepAbc : public WCenter {
public:
    // The shares the dialog opens with: A 70 and B 20, so C shows 10.
    static constexpr std::int16_t opening_share_a = 70;
    static constexpr std::int16_t opening_share_b = 20;

    WRepAbc();

    void ue_postopen() override;

    // ---- control events ----
    virtual void em_a_modified();
    virtual void em_b_modified();
    virtual void uob_color1_clicked();
    virtual void uob_color2_clicked();
    virtual void uob_color3_clicked();
    virtual void ddlb_1_selectionchanged(std::int16_t index);
    virtual void uob_cancel_clicked();
    // The classification of the caller's grid; closes the dialog with "YES".
    virtual void uob_ok_clicked();

    // ---- instance variables ----
    rt::ObjectRef idw_rep;
    std::vector<std::string> obj; // obj[k - 1] is the column of entry k of ddlb_1
    std::int16_t selidx{0};

    // ---- controls ----
    UButton* uob_color3;
    UButton* uob_color2;
    UButton* uob_color1;
    UButton* uob_cancel;
    UButton* uob_ok;
    rt::RadioButton* rb_d;
    rt::RadioButton* rb_a;
    rt::StaticText* st_cc;
    rt::DropDownListBox* ddlb_1;
    rt::StaticText* st_c;
    rt::StaticText* st_b;
    rt::StaticText* st_a;
    rt::StaticText* st_6;
    rt::StaticText* st_5;
    rt::StaticText* st_4;
    rt::StaticText* st_3;
    rt::StaticText* st_2;
    rt::StaticText* st_1;
    rt::EditMask* em_b;
    rt::EditMask* em_a;
    rt::GroupBox* gb_3;
    rt::GroupBox* gb_2;
    rt::GroupBox* gb_1;

private:
    // The caller's grid; a run-time error once it is gone.
    rt::DataWindowControl& grid() const;
    static void choose_swatch_color(rt::StaticText& swatch);
};

} // namespace analysis
