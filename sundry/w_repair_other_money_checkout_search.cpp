// The cash journal: the money received or paid on the settlements of a period and the
// non-operating entries of the same period, copied row by row in the order of their days into a
// report that has no database source of its own. Nothing is written to the database.

#include "sundry/windows.h"

#include "host/global_functions.h"
#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/window.h"

#include <array>
#include <string_view>

namespace sundry {
namespace {

struct Kind {
    std::string_view code;
    const char* text;
    bool income;
    bool repair; // a repair settlement: its item names the plate before the party
};

// The settlement kinds, compared as whole texts in this order. "bx" and "sp" are repair
// settlements too (the management summary counts them with "jsd"): the money received on them is
// booked as a repair settlement's.
const std::array<Kind, 7>& kinds() {
    static const std::array<Kind, 7> table{{
        {"jsd", "维修结算", true, true},
        {"jh", "散件入库", false, false},
        {"xsth", "零售退货", false, false},
        {"xs", "零售", true, false},
        {"jhth", "进货退货", true, false},
        {"bx", "维修结算", true, true},
        {"sp", "维修结算", true, true},
    }};
    return table;
}

// Returns a pointer into the static table, or nullptr for a null or unlisted code. Since the whole
// text must match, "xsth" is not taken for "xs".
const Kind* find_kind(const rt::Value& code) {
    if (code.is_null())
        return nullptr;
    const std::string text = rt::string_of(code);
    for (const Kind& k : kinds())
        if (k.code == text)
            return &k;
    return nullptr;
}

} // namespace

w_repair_other_money_checkout_search::w_repair_other_money_checkout_search() {
    set_title("资金流水帐");
    set_height(1952);
    cb_1->set_tab_order(40);
    dw_report->move(46, 476);
    dw_report->resize(dw_report->width(), 1584);
    dw_report->set_data_object("dw_repair_money_checkout_liushui_search");

    dw_2 = &rt::add_control<rt::DataWindowControl>(*this, "dw_2");
    dw_2->move(1349, 260);
    dw_2->resize(1038, 644);
    dw_2->set_tab_order(20);
    dw_2->set_data_object("dw_repair_money_checkout_yingshouyingfu");
    dw_2->hide();

    dw_3 = &rt::add_control<rt::DataWindowControl>(*this, "dw_3");
    dw_3->move(2441, 256);
    dw_3->resize(891, 636);
    dw_3->set_tab_order(30);
    dw_3->set_data_object("dw_repair_money_yingyewaikaizhi_search");
    dw_3->hide();
}

// Only the two hidden sources get a transaction. dw_report is filled with insert_row and set_item,
// so it needs none.
void w_repair_other_money_checkout_search::ue_open() {
    host::w_report_class::ue_open();
    dw_2->set_trans_object(rt::global_sqlca());
    dw_3->set_trans_object(rt::global_sqlca());
}

std::int32_t w_repair_other_money_checkout_search::cb_1_clicked() {
    const rt::Date from = rt::to_date(host::gf_getdate(*uo_1));
    const rt::Date to = rt::to_date(host::gf_getdate(*uo_2));
    dw_report->reset();
    const long settlements = dw_2->retrieve({rt::Value(from), rt::Value(to)});
    const long entries = dw_3->retrieve({rt::Value(from), rt::Value(to)});

    const auto book_settlement = [&](long r) {
        const rt::Value amount = dw_2->item_decimal(r, "bcsk");
        // A settlement without money moving (nothing or zero received or paid) adds no row.
        if (amount.is_null() || rt::to_dec(amount).is_zero())
            return;
        const long row = dw_report->insert_row(0);
        dw_report->set_item(row, "yw_date", dw_2->item_date(r, "yw_date"));
        const Kind* kind = find_kind(dw_2->item_string(r, "zt"));
        if (kind == nullptr)
            return; // a kind of settlement the journal knows no column for: its date only
        dw_report->set_item(row, "lb", rt::Value(kind->text));
        rt::Value item = dw_2->item_string(r, "kh");
        if (kind->repair) {
            const rt::Value plate = dw_2->item_string(r, "cp");
            const std::string prefix = plate.is_null() ? std::string() : plate.as_string() + " - ";
            if (!item.is_null())
                item = rt::Value(prefix + item.as_string());
        }
        dw_report->set_item(row, "xm", item);
        const rt::Value way = dw_2->item_string(r, "rzfangshi");
        const bool cash = !way.is_null() && way.as_string() == "1";
        const char* column = kind->income ? (cash ? "sr" : "zpsr") : (cash ? "xjzc" : "zc");
        dw_report->set_item(row, column, amount);
    };
    const auto book_entry = [&](long r) {
        const long row = dw_report->insert_row(0);
        dw_report->set_item(row, "yw_date", dw_3->item_date(r, "yw_date"));
        dw_report->set_item(row, "lb", rt::Value("营业外收支"));
        dw_report->set_item(row, "xm", dw_3->item_string(r, "zy"));
        const rt::Value way = dw_3->item_decimal(r, "by_2");
        const rt::Value income = dw_3->item_decimal(r, "srje");
        const rt::Value expense = dw_3->item_decimal(r, "zcje");
        if (!way.is_null() && rt::to_dec(way) == rt::Decimal(1)) {
            dw_report->set_item(row, "sr", income);
            dw_report->set_item(row, "xjzc", expense);
        } else {
            dw_report->set_item(row, "zc", expense);
            dw_report->set_item(row, "zpsr", income);
        }
    };
    // Both sources come by date; the journal takes them day by day, a day's settlements before its
    // non-operating entries (a row without a date first, as the sources order it).
    const auto earlier = [](const rt::Value& a, const rt::Value& b) {
        return !b.is_null() && (a.is_null() || rt::to_date(a) < rt::to_date(b));
    };
    long s = 1;
    long e = 1;
    while (s <= settlements || e <= entries) {
        if (e > entries || (s <= settlements && !earlier(dw_3->item_date(e, "yw_date"), dw_2->item_date(s, "yw_date"))))
            book_settlement(s++);
        else
            book_entry(e++);
    }
    dw_report->sort();
    return 0;
}

} // namespace sundry
