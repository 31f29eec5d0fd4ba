// The management summary: one row of money figures for a period, each read by one aggregate
// statement on sqlca or derived from such figures. No document row is fetched and nothing is
// written. A period runs from 00:00 of its first day up to the end of its last day: every dated
// statement counts what lies before the day after the last day, so a document of that next day
// (a date, or midnight of a time) belongs to the next period alone.

#include "sundry/windows.h"

#include "host/global_functions.h"
#include "runtime/core/convert.h"
#include "runtime/core/date_functions.h"
#include "runtime/core/operations.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/window.h"

#include <initializer_list>
#include <string_view>

namespace sundry {
namespace {

// Target for the sums read below. Each call makes a new decimal 0, so no figure starts from what
// an earlier statement left behind.
rt::Value zero() { return rt::Value(rt::Decimal(0)); }

// Both spellings of the "not yet posted" state (帐 and 账) are one state.
constexpr std::string_view k_unposted = " in ( '未入账' , '未入帐' ) ";

// The repair orders that count as income: not quotations, valid, settled or completed.
constexpr std::string_view k_repair_orders =
    " from VQ_kvrp_wtd_repair_main where ( xllb <> '报价' or xllb is null or xllb = '' ) and xszt = 1 "
    "and djzt <> '未结算' and gjwg_date >= :dates and gjwg_date < :datee";

} // namespace

// Rearranges controls that already exist when this body runs and adds two of its own: cb_2 and
// dw_11. dw_11 takes nearly the same area as dw_report (from 9, 412 against 0, 416), so just one
// of the two may be visible at a time.
w_repair_other_manager_search_report::w_repair_other_manager_search_report() {
    set_title("经理查询");
    dw_button->move(0, 8);
    st_1->move(603, 276);
    uo_1->move(873, 252);
    uo_1->set_width(613);
    st_2->move(1522, 276);
    uo_2->move(1637, 252);
    uo_2->set_width(613);
    cb_1->move(2670, 248);
    cb_1->set_tab_order(20);
    dw_report->move(0, 416);
    dw_report->resize(3986, 1748);
    dw_report->set_vscroll_bar(false);

    cb_2 = &rt::add_control<rt::CommandButton>(*this, "cb_2");
    cb_2->move(2158, 252);
    cb_2->resize(384, 108);
    cb_2->set_tab_order(30);
    // The button's text is also the state that cb_2_clicked tests. This text stands for dw_report
    // shown and dw_11 hidden, the way both start.
    cb_2->set_text("显示计算公式");
    rt::Font face = cb_2->font();
    face.face = "宋体";
    face.size = -9;
    face.weight = 400;
    face.charset = 134;
    face.pitch = 2;
    cb_2->set_font(face);
    // uo_2 reaches from x 1637 to 2250 while cb_2 begins at 2158 on the same height. Without being
    // on top the button could lose its left part behind the picker once it is shown.
    cb_2->bring_to_top();
    cb_2->hide();

    dw_11 = &rt::add_control<rt::DataWindowControl>(*this, "dw_11");
    dw_11->move(9, 412);
    dw_11->resize(3607, 1576);
    dw_11->set_tab_order(40);
    dw_11->set_hscroll_bar(true);
    dw_11->set_vscroll_bar(true);
    dw_11->set_border(false);
    dw_11->set_live_scroll(true);
    dw_11->set_data_object("dw_memo");
    dw_11->hide();
}

void w_repair_other_manager_search_report::open() {
    host::w_report_class::open();
    // The data object goes in before the transaction, because a DataWindow's transaction is bound
    // to the data object it holds at that moment.
    dw_report->set_data_object("dw_repair_other_manager_search_report");
    dw_report->set_trans_object(rt::global_sqlca());
    dw_11->set_trans_object(rt::global_sqlca());
    // Row 0 means append. dw_11 is never retrieved here, and this one empty row gives its layout a
    // detail row to draw.
    dw_11->insert_row(0);
}

// Posted, not triggered: the click returns first, and the statements of ue_other run afterwards.
std::int32_t w_repair_other_manager_search_report::cb_1_clicked() {
    rt::post_event(*this, "ue_other");
    return 0;
}

void w_repair_other_manager_search_report::cb_2_clicked() {
    // Both texts must stay exactly as the constructor and the two branches spell them. Any other
    // text counts as the formulas being shown and leads back to the report.
    if (cb_2->text() == "显示计算公式") {
        dw_11->show();
        cb_2->set_text("隐藏计算公式");
        dw_report->hide();
    } else {
        dw_11->hide();
        dw_report->show();
        cb_2->set_text("显示计算公式");
    }
}

// Fills one new row figure by figure. Derived figures are read back from the row with get, not
// kept in variables, so each must be put after the columns it is made from.
void w_repair_other_manager_search_report::ue_other() {
    rt::Transaction& trans = *rt::global_sqlca();
    dw_report->reset();
    const long row = dw_report->insert_row(0);
    dates = rt::to_date(host::gf_getdate(*uo_1));
    // Picked 1 to 31 March, dates is 1 March and datee 1 April. A time of 23:59 on 31 March passes
    // "< :datee" and midnight of 1 April does not. datee is therefore not the day to show as the
    // period's end.
    datee = rt::relative_date(rt::to_date(host::gf_getdate(*uo_2)), 1);
    const rt::Value d1(dates);
    const rt::Value d2(datee);

    const auto put = [&](const char* column, const rt::Value& v) { dw_report->set_item(row, column, v); };
    const auto get = [&](const char* column) { return dw_report->item_decimal(row, column); };
    // One sum of a dated statement into `column`.
    const auto one = [&](const char* column, const std::string& sql) {
        rt::Value v = zero();
        trans.select_into(sql, {d1, d2}, {v});
        put(column, v);
        return v;
    };
    // For two sums over the same rows. The column names must come in the order of the select list,
    // as the first value goes to the first name.
    const auto two = [&](const char* first, const char* second, const std::string& sql) {
        rt::Value a = zero();
        rt::Value b = zero();
        trans.select_into(sql, {d1, d2}, {a, b});
        put(first, a);
        put(second, b);
    };

    {
        rt::Value zje = zero(), wxcb = zero(), clcb = zero(), fjfcb = zero(), yj = zero();
        trans.select_into("select isnull ( sum ( zje ) , 0 ) , isnull ( sum ( wxcb ) , 0 ) , isnull ( sum ( clcb ) , 0 ) , "
                          "isnull ( sum ( fjfcb ) , 0 ) , sum ( isnull ( yj , 0 ) ) " +
                              std::string(k_repair_orders),
                          {d1, d2}, {zje, wxcb, clcb, fjfcb, yj});
        put("a1", zje);
        // a2 adds the four cost parts and a3 takes the same four from zje, so a1 = a2 + a3. With
        // zje 1000 and parts 200, 300, 50 and 10, a2 is 560 and a3 is 440. A part added to one
        // line belongs in the other too.
        put("a2", rt::add(rt::add(rt::add(wxcb, clcb), fjfcb), yj));
        put("a3", rt::subtract(rt::subtract(rt::subtract(rt::subtract(zje, wxcb), clcb), fjfcb), yj));
    }
    one("a25", "select sum ( by_3 ) from VQ_kvrp_repair_jiesuan_main where ( zt = 'jsd' or zt = 'bx' or zt = 'sp' ) "
               "and yw_date >= :dates and yw_date < :datee");
    // The amounts stand on the lines but the date on the header, hence the join; a line without a
    // header is not counted. Three pieces at cost 40 on a line of 150 give a4 150, a5 120 and a6
    // 30.
    two("a4", "a5",
        "select isnull ( sum ( d.je ) , 0 ) , isnull ( sum ( d.sl * d.cb ) , 0 ) from VQ_kvrp_qipei_XS_outstore_detail d "
        "join VQ_kvrp_qipei_XS_outstore_main m on m.yw_code = d.yw_code where d.xszt = 1 and m.rq >= :dates and m.rq < :datee");
    put("a6", rt::subtract(get("a4"), get("a5")));
    one("a26", "select sum ( by_3 ) from VQ_kvrp_repair_jiesuan_main where zt = 'xs' and yw_date >= :dates and yw_date < :datee");
    one("a7", "select isnull ( sum ( d.je ) , 0 ) from VQ_kvrp_qipei_JH_Stock_detail d join VQ_kvrp_qipei_JH_Stock_main m "
              "on m.yw_code = d.yw_code where d.xszt = 1 and m.zd_date >= :dates and m.zd_date < :datee");
    // Differs from a7 only in xszt 2, the mark that the tool purchase order also carries. The same
    // split by xszt separates a4 and a5 from a9 and a16.
    one("a8", "select isnull ( sum ( d.je ) , 0 ) from VQ_kvrp_qipei_JH_Stock_detail d join VQ_kvrp_qipei_JH_Stock_main m "
              "on m.yw_code = d.yw_code where d.xszt = 2 and m.zd_date >= :dates and m.zd_date < :datee");
    two("a9", "a16",
        "select isnull ( sum ( d.je ) , 0 ) , isnull ( sum ( d.cb * d.sl ) , 0 ) from VQ_kvrp_qipei_XS_outstore_detail d "
        "join VQ_kvrp_qipei_XS_outstore_main m on m.yw_code = d.yw_code where d.xszt = 2 and m.rq >= :dates and m.rq < :datee");
    put("a21", rt::subtract(get("a9"), get("a16")));
    two("a10", "a11",
        "select isnull ( sum ( pz_sr ) , 0 ) , isnull ( sum ( pz_zc ) , 0 ) from vq_kvrp_pzgl_detail "
        "where pz_date >= :dates and pz_date < :datee");
    put("a23", rt::subtract(get("a10"), get("a11")));
    // Issued material is dated by the issue's own rq, not by the completion date that a1 uses. The
    // repair order is joined just to leave out quotations. The null test is needed because null <>
    // '报价' is not true in SQL, and an order without a kind would drop out.
    two("a12", "a17",
        "select isnull ( sum ( d.je ) , 0 ) , isnull ( sum ( d.sl * d.cb ) , 0 ) from VQ_kvrp_repair_lingliao_detail d "
        "join VQ_kvrp_repair_lingliao_main m on m.yw_code = d.yw_code join VQ_kvrp_wtd_repair_main w on w.yw_code = m.yw_code "
        "where ( w.xllb <> '报价' or w.xllb is null or w.xllb = '' ) and m.rq >= :dates and m.rq < :datee");
    put("a22", rt::subtract(get("a12"), get("a17")));
    {
        rt::Value stock = zero();
        // No dates are bound: this is the stock's worth at the moment of the query, whatever
        // period is picked. Asking again for a past month can give another figure.
        trans.select_into("SELECT isnull ( sum ( VQ_kvrp_qipei_KC_kucun_main.kcl *VQ_kvrp_qipei_KC_kucun_main.zxjj ) , 0 ) "
                          "FROM VQ_kvrp_qipei_KC_kucun_main",
                          {}, {stock});
        put("a13", stock);
    }
    one("a27", "select isnull ( sum ( bcye ) , 0 ) from VQ_kvrp_repair_ruzhang_main where zt = '挂账' "
               "and yw_date >= :dates and yw_date < :datee");
    {
        rt::Value receipts = zero(), returns = zero();
        // k_unposted is joined into the text, and the blanks at its ends keep it apart from "zt"
        // before it and "and" after it.
        trans.select_into("select isnull ( sum ( zje ) , 0 ) from VQ_kvrp_qipei_JH_Stock_main where zt" +
                              std::string(k_unposted) + "and zd_date >= :dates and zd_date < :datee",
                          {d1, d2}, {receipts});
        trans.select_into("select isnull ( sum ( zje ) , 0 ) from VQ_kvrp_qipei_JH_Cancel_main where zt" +
                              std::string(k_unposted) + "and zd_date >= :dates and zd_date < :datee",
                          {d1, d2}, {returns});
        put("a28", rt::add(receipts, returns));
    }
    one("a29", "select isnull ( sum ( bcye ) , 0 ) from VQ_kvrp_repair_ruzhang_main where zt = '已付部分款' "
               "and yw_date >= :dates and yw_date < :datee");
    one("a30", "select isnull ( sum ( bcye ) , 0 ) from VQ_kvrp_repair_jiesuan_main where by_1 = '挂账' "
               "and yw_date >= :dates and yw_date < :datee");
    {
        rt::Value orders = zero(), sales = zero(), returns = zero();
        // The state is compared as a whole text, so '完工未结算' also passes the "<> '未结算'" of
        // k_repair_orders. An order can therefore count both here and in a1. Here its yw_date
        // decides the period, there its gjwg_date.
        trans.select_into("select isnull ( sum ( zje ) , 0 ) from VQ_kvrp_wtd_repair_main where djzt = '完工未结算' "
                          "and yw_date >= :dates and yw_date < :datee",
                          {d1, d2}, {orders});
        trans.select_into("select isnull ( sum ( zje ) , 0 ) from VQ_kvrp_qipei_XS_outstore_main where zt" +
                              std::string(k_unposted) + "and rq >= :dates and rq < :datee",
                          {d1, d2}, {sales});
        trans.select_into("select isnull ( sum ( zje ) , 0 ) from VQ_kvrp_qipei_XS_tuihuo_main where zt" +
                              std::string(k_unposted) + "and rq >= :dates and rq < :datee",
                          {d1, d2}, {returns});
        put("a31", rt::add(rt::add(orders, sales), returns));
    }
    one("a15", "select isnull ( sum ( d.sl * d.cb ) , 0 ) from VQ_kvrp_qipei_XS_tuihuo_detail d join VQ_kvrp_qipei_XS_tuihuo_main m "
               "on m.yw_code = d.yw_code where d.xszt = 1 and m.rq >= :dates and m.rq < :datee");
    one("a14", "select isnull ( sum ( d.je ) , 0 ) from VQ_kvrp_qipei_JH_Cancel_detail d join VQ_kvrp_qipei_JH_Cancel_main m "
               "on m.yw_code = d.yw_code where d.xszt = 1 and m.zd_date >= :dates and m.zd_date < :datee");

    const long current = dw_report->current_row();
    // After the reset and one insert the row is the only one. The fallback serves the case that no
    // row is current yet.
    const long target = current > 0 ? current : row;
    dw_report->set_item(target, "s_date", rt::Value(rt::to_date(host::gf_getdate(*uo_1))));
    // The picker is read again because datee is already a day further: a period ending on 31 March
    // must not show 1 April.
    dw_report->set_item(target, "e_date", rt::Value(rt::to_date(host::gf_getdate(*uo_2))));
    {
        rt::Value receivable = zero();
        // Not bound to the period either: what is still open on the jsd and xs settlements of all
        // dates. A settlement with bcfse 500 and bcsk 300 adds 200.
        trans.select_into("select isnull ( sum ( bcfse - bcsk ) , 0 ) from VQ_kvrp_repair_jiesuan_main where ( zt ='jsd' or zt ='xs' )",
                          {}, {receivable});
        put("a18", receivable);
    }
    // These totals come last, since get would find their columns unfilled any earlier. With a1
    // 1000, a4 150, a10 50 and a14 0, a19 is 1200; with a7 600, a15 20, a8 80 and a11 100, a20 is
    // 800; a24 is then 400. The tool figures a9 and a16 and the open amounts a27 to a31 take no
    // part.
    put("a19", rt::add(rt::add(rt::add(get("a1"), get("a4")), get("a10")), get("a14")));
    put("a20", rt::add(rt::add(rt::add(get("a7"), get("a15")), get("a8")), get("a11")));
    put("a24", rt::subtract(get("a19"), get("a20")));
}

} // namespace sundry
