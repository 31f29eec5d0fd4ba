// The ABC analysis dialog: the numeric columns of the caller's grid, the class shares and
// colours, and the classification of the grid in place.

#include "analysis/windows.h"

#include "grid/f_str_isnull.h"
#include "grid/n_dwfunction.h"
#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/windows.h"

#include <cmath>
#include <cstdlib>

namespace analysis {
namespace {

constexpr std::int32_t k_window_text = 33554432;
constexpr std::int32_t k_button_face = 67108864;

rt::Font song_font() {
    rt::Font font = rt::default_control_font();
    font.face = "宋体";
    font.size = -9;
    font.weight = 400;
    font.charset = 134;
    font.pitch = 2;
    return font;
}

rt::Font arial_font() {
    rt::Font font = rt::default_control_font();
    font.face = "Arial";
    font.size = -9;
    font.weight = 400;
    font.charset = 0;
    font.family = 2;
    return font;
}

template <class C> C& place(C& control, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h) {
    control.move(x, y);
    control.resize(w, h);
    return control;
}

rt::StaticText& label(rt::Window& window, const char* name, const char* text, std::int32_t x, std::int32_t y,
                      std::int32_t w, std::int32_t h) {
    auto& st = place(rt::add_control<rt::StaticText>(window, name), x, y, w, h);
    st.set_text(text);
    st.set_font(song_font());
    st.set_text_color(k_window_text);
    st.set_back_color(k_button_face);
    st.set_enabled(false);
    return st;
}

rt::EditMask& share_field(rt::Window& window, const char* name, const char* text, std::int32_t y, std::int16_t tab) {
    auto& em = place(rt::add_control<rt::EditMask>(window, name), 219, y, 201, 80);
    em.set_mask("#0");
    em.set_spin(true);
    em.set_increment(1);
    em.set_minmax("1~99");
    em.set_alignment(rt::Alignment::Right);
    em.set_border(true);
    em.set_border_style(5);
    em.set_font(song_font());
    em.set_tab_order(tab);
    em.set_text(text);
    return em;
}

UButton& button(rt::Window& window, const char* name, const char* text, std::int32_t x, std::int32_t y,
                std::int32_t w, std::int16_t tab) {
    auto& b = rt::add_control<UButton>(window, name);
    b.move(x, y);
    b.set_width(w);
    b.set_text(text);
    b.set_tab_order(tab);
    return b;
}

// Redraw of the grid off for as long as the classification runs, and on again however it ends.
class RedrawOff {
public:
    // Holds a reference instead of a pointer, so the destructor can find out whether the grid
    // still exists before it turns redraw on.
    explicit RedrawOff(rt::DataWindowControl& grid) : m_grid(grid.ref()) { grid.set_redraw(false); }
    ~RedrawOff() {
        if (auto* grid = dynamic_cast<rt::DataWindowControl*>(m_grid.get()))
            grid->set_redraw(true);
    }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    rt::ObjectRef m_grid;
};

} // namespace

WRepAbc::WRepAbc() {
    set_title("设置ABC分析条件");
    set_width(1856);
    set_height(884);
    set_back_color(79741120);
    set_icon("None!");

    // Made in the order the window lists its controls.
    uob_color3 = &button(*this, "uob_color3", "颜色", 759, 400, 352, 70);
    uob_color2 = &button(*this, "uob_color2", "颜色", 759, 256, 352, 60);
    uob_color1 = &button(*this, "uob_color1", "颜色", 759, 112, 352, 50);
    uob_cancel = &button(*this, "uob_cancel", "取消", 1029, 624, 265, 70);
    uob_ok = &button(*this, "uob_ok", "确定", 430, 624, 265, 60);
    rb_d = &place(rt::add_control<rt::RadioButton>(*this, "rb_d"), 1253, 356, 466, 76);
    rb_d->set_text("降序(从大到小)");
    rb_a = &place(rt::add_control<rt::RadioButton>(*this, "rb_a"), 1253, 448, 466, 76);
    rb_a->set_text("升序(从小到大)");
    for (rt::RadioButton* rb : {rb_d, rb_a}) {
        rb->set_font(song_font());
        rb->set_text_color(k_window_text);
        rb->set_back_color(k_button_face);
    }
    // Shows the C share, which is derived and not typed: 100 - 10 - 20 = 70 for the texts em_a and
    // em_b start with.
    st_cc = &label(*this, "st_cc", "70", 233, 428, 187, 76);
    st_cc->set_alignment(rt::Alignment::Right);
    st_cc->set_font(arial_font());
    ddlb_1 = &place(rt::add_control<rt::DropDownListBox>(*this, "ddlb_1"), 1202, 116, 567, 668);
    // Sorting must stay off: entry k of the list belongs to obj[k - 1], and a sorted list would
    // make the dialog classify by a different column.
    ddlb_1->set_sorted(false);
    ddlb_1->set_allow_edit(false);
    ddlb_1->set_vscroll(true);
    ddlb_1->set_border(true);
    ddlb_1->set_border_style(5);
    ddlb_1->set_font(song_font());
    ddlb_1->set_tab_order(80);
    // The back colours of st_a, st_b and st_c are the class colours themselves: the colour buttons
    // change them here and uob_ok_clicked reads them from here.
    st_c = &label(*this, "st_c", "", 594, 412, 133, 76);
    st_c->set_back_color(16777215);
    st_b = &label(*this, "st_b", "", 594, 268, 133, 76);
    st_b->set_back_color(65535);
    st_a = &label(*this, "st_a", "", 594, 124, 133, 76);
    st_a->set_back_color(255);
    for (rt::StaticText* swatch : {st_a, st_b, st_c})
        swatch->set_border(true);
    st_6 = &label(*this, "st_6", "%", 434, 428, 114, 76);
    st_5 = &label(*this, "st_5", "%", 434, 276, 105, 76);
    st_4 = &label(*this, "st_4", "%", 434, 132, 110, 76);
    for (rt::StaticText* unit : {st_4, st_5, st_6})
        unit->set_font(arial_font());
    st_3 = &label(*this, "st_3", "C类", 59, 428, 151, 76);
    st_2 = &label(*this, "st_2", "B类", 59, 284, 151, 76);
    st_1 = &label(*this, "st_1", "A类", 59, 140, 151, 76);
    for (rt::StaticText* row_label : {st_1, st_2, st_3})
        row_label->set_alignment(rt::Alignment::Right);
    em_b = &share_field(*this, "em_b", "20", 268, 40);
    em_a = &share_field(*this, "em_a", "10", 124, 30);
    gb_3 = &place(rt::add_control<rt::GroupBox>(*this, "gb_3"), 1152, 284, 658, 276);
    gb_3->set_text("选择排序方式");
    gb_2 = &place(rt::add_control<rt::GroupBox>(*this, "gb_2"), 1152, 12, 658, 252);
    gb_2->set_text("选择分析指标");
    gb_1 = &place(rt::add_control<rt::GroupBox>(*this, "gb_1"), 32, 12, 1088, 548);
    gb_1->set_text("输入指标值占比和对应颜色");
    for (rt::GroupBox* gb : {gb_1, gb_2, gb_3}) {
        gb->set_font(song_font());
        gb->set_text_color(k_window_text);
        gb->set_back_color(k_button_face);
    }
    // Descending puts the largest values first, so class A takes the rows that make up the first
    // part of the total.
    rb_d->set_checked(true);
}

rt::DataWindowControl& WRepAbc::grid() const {
    auto* grid = dynamic_cast<rt::DataWindowControl*>(idw_rep.get());
    if (grid == nullptr)
        throw rt::RuntimeError("空对象引用：idw_rep");
    return *grid;
}

// Prepares the dialog from the opener's message, or closes it after a box if the parameter is no
// grid, the grid has no rows or no column is numeric. The return after each close is needed,
// because close does not end this method.
void WRepAbc::ue_postopen() {
    WCenter::ue_postopen();
    const rt::Message* msg = rt::message();
    auto* caller = msg != nullptr ? dynamic_cast<rt::DataWindowControl*>(msg->power_object_parm().get()) : nullptr;
    if (caller == nullptr) {
        rt::message_box("系统错误", "系统参数传递错误！", rt::Icon::StopSign);
        rt::close(*this);
        return;
    }
    idw_rep = caller->ref();
    if (caller->row_count() < 1) {
        rt::message_box("友情提示", "这个报表没有数据，不能进行ABC分析！", rt::Icon::Information);
        rt::close(*this);
        return;
    }
    // Both shares are written before the event, because em_a_modified reads em_b as well. It then
    // sets the C share and narrows em_b's range, which em_b_modified relies on.
    em_a->set_text(std::to_string(opening_share_a));
    em_b->set_text(std::to_string(opening_share_b));
    rt::trigger_event(*em_a, "modified");

    const std::int16_t count = rt::text_to_integer(caller->describe("DataWindow.Column.Count"));
    std::int16_t n = 0;
    for (std::int16_t i = 1; i <= count; ++i) {
        const std::string column = "#" + std::to_string(i);
        if (rt::lower(caller->describe(column + ".Band")) != "detail")
            continue;
        const std::string tag = rt::trim(caller->describe(column + ".tag"));
        // Four letters cut off the size: decimal(2) becomes DECI and ulong ULON, which the list
        // holds, while char(10) becomes CHAR and is skipped.
        const std::string code = rt::left(rt::upper(rt::trim(caller->describe(column + ".coltype"))), 4);
        if (rt::pos("NUMB,DECI,LONG,ULON,REAL", code) <= 0)
            continue;
        std::string caption;
        // The size is tested before tag[1] is read. "A@销售额" gives "销售额"; without '@' as second
        // character the caption stays empty and the header text steps in.
        if (tag.size() >= 2 && tag[1] == '@')
            caption = rt::trim(rt::mid(tag, 3));
        const std::string name = caller->describe(column + ".name");
        if (f_str_isnull(rt::Value(caption)))
            caption = caller->describe(name + "_t.text");
        // The caption and the name are added in step, so list position and index in obj agree. Two
        // columns may show the same caption and still be told apart.
        ddlb_1->add_item(std::string_view(caption));
        ++n;
        obj.push_back(name);
    }
    if (n == 0) {
        rt::message_box("友情提示", "这个报表没有数值列，不能进行ABC分析！", rt::Icon::Information);
        rt::close(*this);
        return;
    }
    ddlb_1->select_item(1);
    selidx = 1;
}

// Brings A into 1 to 99, ignoring a minus sign, and lets it win over B. With A = 85 and B = 20 the
// sum is 105, so B becomes 15 and C 0. With A = 10 and B = 20, B stays and C is 70. The new upper
// bound for B is 100 - A.
void WRepAbc::em_a_modified() {
    std::int32_t a = std::abs(static_cast<std::int32_t>(rt::text_to_integer(em_a->text())));
    if (a > 99)
        a = 99;
    if (a < 1)
        a = 1;
    em_a->set_text(std::to_string(a));
    const std::int32_t b = rt::text_to_integer(em_b->text());
    if (a + b >= 100) {
        em_b->set_text(std::to_string(100 - a));
        st_cc->set_text("0");
    } else {
        st_cc->set_text(std::to_string(100 - a - b));
    }
    em_b->set_minmax("1~" + std::to_string(100 - a));
}

// B gives way to A: its upper bound is read back from the range em_a_modified set. From "1~90" the
// part behind the tilde is 90, so 95 becomes 90 and, with A = 10, C becomes 0. The cap keeps the C
// share from going negative.
void WRepAbc::em_b_modified() {
    std::int32_t b = std::abs(static_cast<std::int32_t>(rt::text_to_integer(em_b->text())));
    const std::string& range = em_b->minmax();
    const long tilde = rt::pos(range, "~");
    const std::int32_t upper = rt::text_to_integer(tilde > 0 ? rt::mid(range, tilde + 1) : std::string());
    if (b > upper)
        b = upper;
    if (b < 1)
        b = 1;
    em_b->set_text(std::to_string(b));
    const std::int32_t a = rt::text_to_integer(em_a->text());
    st_cc->set_text(std::to_string(100 - a - b));
}

// The colour dialog starts on the swatch's current colour, and a result other than 1 leaves the
// swatch as it is. The custom list is local, so it starts empty on the next call.
void WRepAbc::choose_swatch_color(rt::StaticText& swatch) {
    std::int32_t color = swatch.back_color();
    std::vector<std::int32_t> custom;
    if (rt::choose_color(color, custom) == 1)
        swatch.set_back_color(color);
}

void WRepAbc::uob_color1_clicked() {
    choose_swatch_color(*st_a);
}

void WRepAbc::uob_color2_clicked() {
    choose_swatch_color(*st_b);
}

void WRepAbc::uob_color3_clicked() {
    choose_swatch_color(*st_c);
}

void WRepAbc::ddlb_1_selectionchanged(std::int16_t index) {
    selidx = index;
}

void WRepAbc::uob_cancel_clicked() {
    rt::close_with_return(*this, "NO");
}

// Classifies the grid in place and closes with YES. The order matters: rows are sorted before
// ranks and running shares are put on them, the computed fields exist before the row colour refers
// to percent_cumulative, and the chosen column is highlighted after the general reset.
void WRepAbc::uob_ok_clicked() {
    const std::int32_t a = st_a->back_color();
    const std::int32_t b = st_b->back_color();
    const std::int32_t c = st_c->back_color();
    // With a C share of 0 the C colour is left out of the comparison, so it may equal A's or B's.
    const bool c_counts = st_cc->text() != "0";
    if (a == b || (a == c && c_counts) || (b == c && c_counts)) {
        rt::message_box("错误", "有几类的标示颜色重复，不能继续，请重新选择！", rt::Icon::Exclamation);
        return;
    }
    const std::int32_t share_a = rt::text_to_integer(em_a->text());
    const std::int32_t share_b = rt::text_to_integer(em_b->text());
    const std::string per1 = rt::double_text(share_a / 100.0);
    // The second limit is cumulative: shares 10 and 20 give 0.1 and 0.3.
    const std::string per2 = rt::double_text((share_a + share_b) / 100.0);

    rt::DataWindowControl& dw = grid();
    // Tested before redraw goes off and before the first change, so a bad index leaves the grid as
    // it was.
    if (selidx < 1 || static_cast<std::size_t>(selidx) > obj.size())
        throw rt::RuntimeError("数组下标越界：obj[" + std::to_string(selidx) + "]");
    const std::string column = obj[static_cast<std::size_t>(selidx - 1)];
    {
        RedrawOff redraw(dw);

        // Group headers and trailers are folded to height 0, not removed. Levels are tried from 1
        // up; an object with two groups stops at level 3, where describe gives no number.
        for (int level = 1; rt::is_number(dw.describe("Datawindow.Trailer." + std::to_string(level) + ".Height"));
             ++level) {
            dw.modify("Datawindow.Header." + std::to_string(level) + ".Height='0'");
            dw.modify("Datawindow.Trailer." + std::to_string(level) + ".Height='0'");
        }
        // A second run on the same grid would otherwise meet the fields of the first.
        for (const char* name : {"percent_current", "percent_cumulative", "percent_order", "percent_current_t",
                                 "percent_cumulative_t", "percent_order_t"})
            dw.modify(std::string("destroy ") + name);

        // The cumulative share and the rank below both depend on this row order.
        dw.set_sort(column + (rb_a->is_checked() ? " A" : " D"));
        dw.sort();

        const std::string l_height = dw.describe("DataWindow.Detail.height");
        const std::string font = " font.face='宋体' font.height='-9' font.weight='400'";
        const std::string look = " font.family='0' font.pitch='2' font.charset='134' background.mode='1' "
                                 "background.color='553648127' )";
        // "for all" takes the whole grid as 100%, also when it is grouped. The detail height makes
        // the field as high as the row.
        dw.modify("create compute(band=detail alignment='1' expression='cumulativepercent(" + column + " for all)'" +
                  " border='0' color='0' x='1' y='1' height='" + l_height + "' width='230'" +
                  " format='0.00%' name=percent_cumulative" + font + look);
        dw.modify("create compute(band=detail alignment='1' expression='percent(" + column + " for all)'" +
                  " border='0' color='0' x='1' y='1' height='" + l_height + "' width='200'" +
                  " format='0.00%' name=percent_current" + font + look);
        // The rank is the row number after the sort, so equal values get different ranks.
        dw.modify("create compute(band=detail alignment='2' expression='GetRow()'" + std::string(" border='0' color='0'") +
                  " x='1' y='1' height='" + l_height + "' width='160'" + " format='[general]' name=percent_order" +
                  font + look);

        // Centres the 54 unit high text in the header, rounding down: height 80 gives 13, 81 gives
        // 13.5 and so 13, and 40 gives -7. A result beyond 16 bits becomes 0.
        const double half = (rt::text_to_long(dw.describe("Datawindow.Header.Height")) - 54) * 0.5;
        const std::string l_y = std::to_string(half < -32768 || half > 32767 ? 0 : static_cast<long>(std::floor(half)));
        const auto header_text = [&](const char* text, const char* x, const char* w, const char* name) {
            dw.modify(std::string("create text(band=header alignment='2' text='") + text + "' border='0' color='0'" +
                      " x='" + x + "' y='" + l_y + "' height='54' width='" + w +
                      "'  font.face='宋体' font.height='-9'" + " font.weight='400'  font.family='0' font.pitch='2' "
                      "font.charset='134'" + " background.mode='1' background.color='553648127' name=" + name + " )");
        };
        header_text("累计占比", "364", "230", "percent_cumulative_t");
        header_text("占比", "164", "200", "percent_current_t");
        header_text("排名", "1", "160", "percent_order_t");

        // Case takes the first limit that fits. With limits 0.1 and 0.3, a running share of 0.08
        // is A, 0.25 is B and 0.31 is C. A row that crosses a limit falls into the next class, so
        // a first row with 15% of the total is already B.
        dw.modify("DataWindow.Detail.Color='553648127\t Case(percent_cumulative when is<=" + per1 + " then " +
                  std::to_string(a) + " when is<=" + per2 + " then " + std::to_string(b) + " Else " +
                  std::to_string(c) + ")'");

        auto* service = rt::globals().object_as<NDwFunction>("gnu_dwfunction");
        if (service == nullptr)
            throw rt::RuntimeError("空对象引用：gnu_dwfunction");
        std::vector<std::string> ls_obj;
        // Asked for after the creates, so the new fields are in the list and get the same reset.
        service->of_getdwattriblist(&dw.engine(), "datawindow.objects", ls_obj);
        for (std::size_t i = 0; i < ls_obj.size(); ++i) {
            const std::string name = ls_obj[i];
            if (rt::lower(dw.describe(name + ".Band")) != "detail")
                continue;
            // Background mode 1 is transparent, which lets the class colour of the detail band
            // show behind the text.
            dw.modify(name + ".background.mode='1'");
            dw.modify(name + ".color='0'");
            dw.modify(name + ".font.weight='400'");
            dw.modify(name + "_t.color='0'");
            dw.modify(name + "_t.font.weight='400'");
        }

        // Comes after the loop, which would set this column back to colour 0 and weight 400.
        dw.modify(column + ".color='16711680'");
        dw.modify(column + ".font.weight='700'");
        dw.modify(column + "_t.color='16711680'");
        dw.modify(column + "_t.font.weight='700'");

        // Groups have to be worked out again after a sort.
        dw.group_calc();
    }
    rt::close_with_return(*this, "YES");
}

} // namespace analysis
