// The purchase-document window as the tool purchase order uses it, over a fresh database: its
// members and shortcut line, the new order and its number (also past 9999 and after numbers that
// are already there), the amounts, the number check and copy before a save, the toolbar and keys,
// the stock list, and a saved order read again with its lines' identities.

#include "host/w_jhd_main.h"

#include "host/host_database_test_fixture.h"

#include "database/database_fixture.h"
#include "runtime/controls/install.h"
#include "runtime/core/clock.h"
#include "runtime/core/convert.h"
#include "runtime/core/decimal.h"
#include "runtime/core/encoding.h"
#include "runtime/dw/object_library.h"
#include "runtime/sql/embedded.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/sql/transaction.h"
#include "runtime/test/gbk_printing.h"
#include "runtime/ui/windows.h"
#include "schema/schema.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

using host::test::note;
using rt::Value;
using rt::dw::Buffer;
using rt::dw::ItemStatus;

// Small header, line and stock objects over the purchase tables, as the descendant's have them:
// the header read by a period, the lines by order number, identities assigned by the database.
// The literals are GBK here; an object's source is UTF-8.
void register_objects() {
    // The JhdMain constructor calls this before a window exists, because w_tool_order's
    // constructor names these three objects as soon as it runs.
    rt::Library& library = rt::libraries().add("jhd_main_tests", {});
    // The header is retrieved by a period with both ends included, not by number, so a refresh can
    // bring back several orders and has to filter down to one. The key is yw_code, while xh is
    // read from the database and never written (it has no update=yes). The initial values fill a
    // new row without counting as typed work.
    rt::dw::add_object(library, "d_jhdtest_main", rt::gbk_to_utf8(R"dw(release 9;
datawindow(units=0 processing=0 )
detail(height=300 )
table(column=(type=char(20) update=yes updatewhereclause=yes key=yes name=yw_code dbname="VQ_kvrp_qipei_JH_Stock_main.yw_code" )
 column=(type=datetime update=yes updatewhereclause=yes name=zd_date dbname="VQ_kvrp_qipei_JH_Stock_main.zd_date" initial="today" )
 column=(type=char(60) update=yes updatewhereclause=yes name=gys dbname="VQ_kvrp_qipei_JH_Stock_main.gys" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=zje dbname="VQ_kvrp_qipei_JH_Stock_main.zje" )
 column=(type=char(20) update=yes updatewhereclause=yes name=zt dbname="VQ_kvrp_qipei_JH_Stock_main.zt" initial="未入帐" )
 column=(type=long identity=yes name=xh dbname="VQ_kvrp_qipei_JH_Stock_main.xh" )
 column=(type=long update=yes updatewhereclause=yes name=xszt dbname="VQ_kvrp_qipei_JH_Stock_main.xszt" initial="2" )
 retrieve="SELECT yw_code, zd_date, gys, zje, zt, xh, xszt FROM VQ_kvrp_qipei_JH_Stock_main WHERE zd_date >= :dates AND zd_date <= :datee"
 update="VQ_kvrp_qipei_JH_Stock_main" updatewhere=0 updatekeyinplace=no
 arguments=(("dates", date),("datee", date)) )
column(band=detail id=1 x="10" y="10" height="64" width="500" tabsequence=0 name=yw_code )
column(band=detail id=3 x="10" y="90" height="64" width="500" tabsequence=10 name=gys )
column(band=detail id=4 x="10" y="170" height="64" width="300" tabsequence=0 name=zje )
)dw"));
    // Lines are keyed by xh, which the database assigns on insert. A line therefore has to be read
    // back after its first save before it can be matched for an update. The retrieve sorts by xh,
    // so grid row 1 is the line with the lowest identity. The char(20) of pjbm is the limit that
    // the too-long-text test runs into.
    rt::dw::add_object(library, "d_jhdtest_mx", rt::gbk_to_utf8(R"dw(release 9;
datawindow(units=0 processing=1 )
header(height=72 )
detail(height=72 )
table(column=(type=long update=yes updatewhereclause=yes key=yes identity=yes name=xh dbname="VQ_kvrp_qipei_JH_Stock_detail.xh" )
 column=(type=char(20) update=yes updatewhereclause=yes name=yw_code dbname="VQ_kvrp_qipei_JH_Stock_detail.yw_code" )
 column=(type=char(20) update=yes updatewhereclause=yes name=pjbm dbname="VQ_kvrp_qipei_JH_Stock_detail.pjbm" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=sl dbname="VQ_kvrp_qipei_JH_Stock_detail.sl" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=dj dbname="VQ_kvrp_qipei_JH_Stock_detail.dj" )
 column=(type=decimal(2) update=yes updatewhereclause=yes name=je dbname="VQ_kvrp_qipei_JH_Stock_detail.je" )
 column=(type=char(20) update=yes updatewhereclause=yes name=zt dbname="VQ_kvrp_qipei_JH_Stock_detail.zt" initial="未进货" )
 column=(type=long update=yes updatewhereclause=yes name=xszt dbname="VQ_kvrp_qipei_JH_Stock_detail.xszt" initial="2" )
 retrieve="SELECT xh, yw_code, pjbm, sl, dj, je, zt, xszt FROM VQ_kvrp_qipei_JH_Stock_detail WHERE yw_code = :yw_code ORDER BY xh"
 update="VQ_kvrp_qipei_JH_Stock_detail" updatewhere=0 updatekeyinplace=no
 arguments=(("yw_code", string)) )
column(band=detail id=3 x="10" y="4" height="64" width="300" tabsequence=10 name=pjbm )
column(band=detail id=4 x="320" y="4" height="64" width="200" tabsequence=20 name=sl )
column(band=detail id=5 x="530" y="4" height="64" width="200" tabsequence=30 name=dj )
column(band=detail id=6 x="740" y="4" height="64" width="200" tabsequence=0 name=je )
)dw"));
    // The stock list names no update table and takes no argument, so it is for display only and a
    // retrieve reads the whole table.
    rt::dw::add_object(library, "d_jhdtest_kc", rt::gbk_to_utf8(R"dw(release 9;
datawindow(units=0 processing=1 )
header(height=72 )
detail(height=72 )
table(column=(type=char(20) name=pjbm dbname="VQ_kvrp_qipei_KC_kucun_main.pjbm" )
 column=(type=decimal(2) name=kcl dbname="VQ_kvrp_qipei_KC_kucun_main.kcl" )
 retrieve="SELECT pjbm, kcl FROM VQ_kvrp_qipei_KC_kucun_main ORDER BY pjbm" )
column(band=detail id=1 x="10" y="4" height="64" width="300" tabsequence=0 name=pjbm )
column(band=detail id=2 x="320" y="4" height="64" width="200" tabsequence=0 name=kcl )
)dw"));
}

// The tool purchase order as it uses its ancestor: its own objects, an open that runs no open of
// the ancestor (binds, triggers ue_open, posts ue_insert), and its own save and print.
class w_tool_order : public host::w_jhd_main {
public:
    // The ancestor's constructor has already created the controls when this body runs, so the data
    // objects can be set here, before open binds a transaction.
    w_tool_order() {
        dw_1->set_data_object("d_jhdtest_main");
        dw_2->set_data_object("d_jhdtest_mx");
        dw_6->set_data_object("d_jhdtest_kc");
    }
    // The transaction is set on both grids first, because ue_insert and the save work through it.
    // ue_open is triggered and runs at once; ue_insert is posted and runs only after open has
    // ended, which gives the log order ue_open, ue_insert.
    void open() override {
        dw_1->set_trans_object(rt::global_sqlca());
        dw_2->set_trans_object(rt::global_sqlca());
        rt::trigger_event(*this, "ue_open");
        rt::post_event(*this, "ue_insert");
    }
    void ue_open() override {
        host::w_jhd_main::ue_open();
        note("ue_open");
    }
    void ue_aftersave() override {
        host::w_jhd_main::ue_aftersave();
        note("ue_aftersave");
    }
    // The order's save: what is typed accepted, the ancestor's number and amounts, both grids
    // written in one transaction.
    std::int32_t ue_save(std::int16_t abswitch) override {
        // Logged before any check, so the log shows that the command arrived even when the save
        // then refuses, finds nothing to write or stops on an error.
        note("ue_save " + std::to_string(abswitch));
        // accept_text has to come before the counts below: text still in the edit cell is not yet
        // in the buffer and would be missed. The row check comes first, so without a header row
        // neither grid is asked to accept anything.
        if (dw_1->current_row() < 1 || dw_1->accept_text() < 1 || dw_2->accept_text() < 1)
            return -1;
        // Rows that are only New do not count as modified, so an order nobody typed into ends here
        // with 0 and no transaction is started. Deleted rows count too, so removing a saved line
        // is enough to make a save necessary.
        if (dw_1->modified_count() + dw_1->deleted_count() + dw_2->modified_count() + dw_2->deleted_count() == 0)
            return 0;
        // Both events change the buffers that the updates write, so they must finish before the
        // first update. A number that cannot be made ends the save at this step, with nothing
        // written.
        rt::trigger_event(*this, "ue_presave");
        rt::trigger_event(*this, "ue_sum");
        // The hook runs after ue_presave has settled the number and before the write transaction
        // is opened. A number taken here by another desk can only be noticed by dw_1's
        // updatestart.
        if (before_update)
            before_update();
        rt::Transaction& sqlca = *rt::global_sqlca();
        // The header goes first: its updatestart opens the write transaction and may still
        // renumber the order, and the lines must be written with that final number. The second
        // argument, false, keeps the row states as they are, so a failed save can be repeated with
        // the same rows.
        const int header = dw_1->update(true, false);
        const int lines = dw_2->update(true, false);
        // Both results are judged together, so a header that was written is rolled back when its
        // lines fail. The rows keep their modified state and the typed values stay on screen.
        if (header != 1 || lines != 1) {
            sqlca.rollback();
            return -1;
        }
        sqlca.commit();
        // The row states are cleared only at this point, after both updates have succeeded and the
        // commit has been issued. Cleared earlier, a rolled-back order would look saved and a
        // second attempt would find nothing to write.
        dw_1->reset_update();
        dw_2->reset_update();
        // Posted, not triggered: both events run after ue_save has returned, in this order. The
        // refresh then finds rows whose states are already reset, and so reads the saved order
        // instead of meeting an unsaved one.
        rt::post_event(*this, "ue_aftersave");
        rt::post_event(*this, "ue_retrievedw1");
        dw_1->modify("DataWindow.ReadOnly=yes");
        return 1;
    }
    // What another desk does while this one saves, between the number and the writing.
    std::function<void()> before_update;
    void ue_print() override { note("ue_print"); }
    void ue_fk() override { note("ue_fk"); }
    void ue_find() override {
        host::w_jhd_main::ue_find();
        note("ue_find");
    }
    // The ancestor does the work first and the entry follows, so "ue_insert" in the log means that
    // the new order is already in place.
    void ue_insert() override {
        host::w_jhd_main::ue_insert();
        note("ue_insert");
    }
    void ue_retrievedw1() override {
        host::w_jhd_main::ue_retrievedw1();
        note("ue_retrievedw1");
    }
    // Logged before the ancestor is called, since that call closes the window this object belongs
    // to.
    void ue_close() override {
        note("ue_close");
        host::w_jhd_main::ue_close();
    }
};

// Each test gets a fresh database from the base fixture, a clock that stands still and a second
// transaction that stays unconnected until connect_other is called.
class JhdMain : public host::test::HostDatabaseTest {
protected:
    // The fixed day is what makes the numbers predictable: a number the window makes in these
    // tests starts with GJ20240305, followed by its serial.
    JhdMain() : clock(rt::DateTime(rt::Date(2024, 3, 5), rt::Time(9, 30, 0))) {
        register_objects();
        rt::install_controls(runtime);
        rt::install_sql_classes(runtime);
        // The class is registered under the name that open_order asks for, with w_jhd_main as its
        // ancestor, so events are found through the same inheritance as in the application.
        classes([](rt::Library& lib) { lib.add_class<w_tool_order>("w_tool_order", "w_jhd_main"); });
    }

    // Adds a header row as another desk might have left it; callers commit after their last row.
    // The date column and the number are independent: the default day also goes with numbers of
    // other days, which shows that the serial is chosen by the number's text and not by zd_date.
    void saved_order(const std::string& code, const char* day = "2024-03-05 00:00:00") {
        run("insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, zd_date, gys, ck, zje, zt, xszt ) "
            "values ( :c, :d, 'S', 'W', 0, 'x', 2 )",
            {Value(code), Value(day)});
    }

    // When this returns, the posted ue_insert has run as well, so a test starts with one numbered
    // header row and one empty line.
    w_tool_order& open_order() {
        driver.open("w_tool_order");
        return driver.window_as<w_tool_order>("w_tool_order");
    }

    Value dispatch(rt::Window& w, std::string_view event, std::initializer_list<Value> args = {}) {
        return runtime.loop().dispatch(w, event, args);
    }

    // A null number comes back as "<null>", so a failed comparison can tell a number that was
    // never set from an empty one.
    static std::string code_of(host::u_dw& dw, long row = 1, Buffer buffer = Buffer::Primary) {
        const Value v = dw.engine().item_string(row, "yw_code", buffer);
        return v.is_null() ? std::string("<null>") : v.as_string();
    }

    // The text must be a valid decimal, because the parse result is dereferenced without a check.
    // Amounts are built from text to keep them exact, which a double would not do for 0.1.
    static rt::Decimal decimal(const char* text) { return *rt::Decimal::parse(text); }

    static Value amount(host::u_dw& dw, long row, const char* column) { return dw.item_decimal(row, column); }

    // A second desk on the same database file.
    bool connect_other() {
        // This connection opens the same file as the window's, so it sees only what was committed
        // there and competes for the same write lock. Callers assert the result, since a desk that
        // is not connected would prove nothing.
        db::test::configure(other, (m_dir / "autodsn100.db").string());
        return other.connect() == 0;
    }

    rt::FixedClock clock;
    rt::Transaction other;
};

TEST_F(JhdMain, MembersToolbarAndShortcutLine) {
    w_tool_order& w = open_order();
    EXPECT_EQ(w.st_1->text(), "快捷键：F1帮助，F3查找，F4入账，F5刷新，F7切换到库存，F8打印，F10显示成本，F11历史，"
                              "F12保存，ESC退出，Insert新单，Delete删除");
    EXPECT_EQ(w.st_1->font().face, "宋体");
    EXPECT_TRUE(w.dw_button->is_a("datawin_toolbar"));
    for (host::u_dw* dw : {w.dw_1, w.dw_2, w.dw_3, w.dw_4, w.dw_5, w.dw_6, w.dw_jhdd, w.dw_jhddmx, w.dw_time})
        EXPECT_TRUE(dw->is_a("u_dw")) << dw->name();
    EXPECT_EQ(w.dw_jhdd->data_object(), "d_car_buy_part_login_main_grid");
    EXPECT_EQ(w.dw_jhddmx->data_object(), "dw_car_buy_part_order_detail");
    EXPECT_EQ(w.dw_time->data_object(), "d_databasetime");
    for (host::u_dw* dw : {w.dw_3, w.dw_4, w.dw_5, w.dw_6, w.dw_jhdd, w.dw_jhddmx, w.dw_time})
        EXPECT_FALSE(dw->is_visible()) << dw->name();
    EXPECT_EQ(w.dw_jhdd->describe("DataWindow.ReadOnly"), "yes");
    EXPECT_FALSE(w.st_1111->is_visible());
    EXPECT_TRUE(w.is_unposted_where.find("qp_jhdmain.bz <> '是'") != std::string::npos);
    EXPECT_EQ(w.is_where, "");
    EXPECT_TRUE(w.istr_print.ref().is_valid());
    // The reference starts out empty, and opening the window does not set it.
    EXPECT_FALSE(w.idw.is_valid());

    const std::vector<std::pair<std::string, std::string>> buttons{
        {"保存", "ue_save"}, {"打印", "ue_print"}, {"入账", "ue_fk"},       {"查找", "ue_find"},
        {"新单", "ue_insert"}, {"刷新", "ue_retrievedw1"}, {"关闭", "ue_close"}};
    // An ASSERT, because the loop below relies on the count. Buttons are numbered from 1, hence i
    // + 1, and the gap before 关闭 does not count as a button, which makes it number 7.
    ASSERT_EQ(w.dw_button->button_count(), static_cast<std::int16_t>(buttons.size()));
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        EXPECT_EQ(w.dw_button->caption(static_cast<std::int32_t>(i + 1)), buttons[i].first);
        EXPECT_EQ(w.dw_button->event_name(static_cast<std::int32_t>(i + 1)), buttons[i].second);
    }
    // The descendant's open ran instead of the ancestor's, and the posted new order after it.
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_open", "ue_insert"}));
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(JhdMain, NewOrderGetsTheNextNumberOfTheDay) {
    struct Case {
        std::vector<std::string> existing;
        std::string expected;
    };
    // The serial is the highest one of the day plus one, padded to four digits: 0007 gives 0008,
    // and 9999 gives 10000 with five digits. The last case shows that the letters match in either
    // case, as gj202403050041 leads to 0042.
    const std::vector<Case> cases{
        {{}, "GJ202403050001"},
        // Other days and other forms of number do not count.
        {{"GJ202403050007", "GJ202403040099", "GJ20240305X012", "GJ2024030600001"}, "GJ202403050008"},
        {{"GJ202403059999"}, "GJ2024030510000"},
        // Read as numbers: 10000 is above 9999, though it sorts below it as text.
        {{"GJ202403059999", "GJ2024030510000"}, "GJ2024030510001"},
        {{"gj202403050041"}, "GJ202403050042"},
    };
    for (const Case& c : cases) {
        // The table is emptied for each case, and the commit below covers the delete together with
        // the new rows, so no number of an earlier case can raise the serial.
        ASSERT_GE(sqlca->execute("delete from VQ_kvrp_qipei_JH_Stock_main"), 0); // 100 when empty
        for (const std::string& code : c.existing)
            saved_order(code);
        ASSERT_EQ(sqlca->commit(), 0);
        w_tool_order& w = open_order();
        EXPECT_EQ(w.dw_1->row_count(), 1);
        EXPECT_EQ(w.dw_1->current_row(), 1);
        EXPECT_EQ(code_of(*w.dw_1), c.expected);
        EXPECT_EQ(w.dw_2->row_count(), 1);
        EXPECT_EQ(w.dw_2->current_row(), 1);
        // Nothing typed yet: the order has nothing to save.
        EXPECT_EQ(w.dw_1->item_status(1, 0), ItemStatus::New);
        // Giving the header its number and the rows their initial values leaves them New, so the
        // save just below answers 0.
        EXPECT_EQ(w.dw_1->modified_count() + w.dw_2->modified_count(), 0);
        EXPECT_EQ(dispatch(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{0}));
        // Nothing was typed, so the window closes without a question, and the next case opens a
        // new one that makes its own number.
        driver.close_box(w);
    }
}

TEST_F(JhdMain, InsertStartsAFreshOrder) {
    saved_order("GJ202403050001");
    saved_order("GJ202403050002");
    ASSERT_EQ(sqlca->commit(), 0);
    w_tool_order& w = open_order();
    // The state a locate leaves: the header filtered, both grids read-only, button 1 disabled.
    ASSERT_EQ(w.dw_1->retrieve({Value(rt::Date(1901, 1, 1)), Value(rt::Date(2050, 1, 1))}), 2);
    w.dw_1->set_filter("yw_code = \"GJ202403050002\"");
    // set_filter only stores the expression; this call applies it and moves the other order to the
    // filter buffer. ue_insert then has to discard that row too, which the filtered count of 0
    // checks below.
    w.dw_1->filter();
    w.dw_1->modify("DataWindow.ReadOnly=yes");
    w.dw_2->modify("DataWindow.ReadOnly=yes");
    // Added to the line that opening the window inserted, so the count of 1 after Insert shows
    // that the grid was emptied first and not merely added to.
    w.dw_2->insert_row(0);
    w.dw_button->of_setenabled(1, false);

    driver.press(w, rt::Key::Insert);
    EXPECT_EQ(w.dw_1->engine().filter_text(), "");
    EXPECT_EQ(w.dw_1->row_count(), 1);
    EXPECT_EQ(w.dw_1->filtered_count(), 0);
    EXPECT_EQ(w.dw_2->row_count(), 1);
    EXPECT_EQ(w.dw_1->describe("DataWindow.ReadOnly"), "no");
    EXPECT_EQ(w.dw_2->describe("DataWindow.ReadOnly"), "no");
    EXPECT_TRUE(w.dw_button->is_button_enabled(1));
    // The serials 0001 and 0002 are in the table, so the new order takes 0003.
    EXPECT_EQ(code_of(*w.dw_1), "GJ202403050003");
    EXPECT_EQ(w.dw_1->item_string(1, "zt"), Value("未入帐"));
    EXPECT_EQ(w.dw_2->item_string(1, "zt"), Value("未进货"));
}

TEST_F(JhdMain, SumSetsLineAmountsAndTheTotal) {
    w_tool_order& w = open_order();
    struct Line {
        Value sl, dj;
        rt::Decimal je;
    };
    const Value none = Value::null(rt::ValueType::Decimal);
    const std::vector<Line> lines{
        {Value(decimal("2")), Value(decimal("3.50")), decimal("7.00")},
        {Value(decimal("1.5")), Value(decimal("3.33")), decimal("5.00")}, // 4.995 to the cent
        {none, Value(decimal("10")), decimal("0")},
        {Value(decimal("-1")), Value(decimal("0.10")), decimal("-0.10")},
        {Value(decimal("0.1")), Value(decimal("0.2")), decimal("0.02")}, // exact, not 0.020000000000000004
    };
    // Removes the line inserted on opening, so that row i + 1 of the grid is entry i of the list.
    w.dw_2->reset();
    for (const Line& line : lines) {
        const long row = w.dw_2->insert_row(0);
        w.dw_2->set_item(row, "pjbm", Value("P"));
        w.dw_2->set_item(row, "sl", line.sl);
        w.dw_2->set_item(row, "dj", line.dj);
    }
    const long untouched = w.dw_2->insert_row(0);
    dispatch(w, "ue_sum");
    for (std::size_t i = 0; i < lines.size(); ++i)
        EXPECT_EQ(amount(*w.dw_2, static_cast<long>(i + 1), "je"), Value(lines[i].je)) << "line " << i + 1;
    // A line that is only New gets no amount at all. Setting even a 0 would turn it into a
    // modified row, and the save would then write an empty line.
    EXPECT_EQ(amount(*w.dw_2, untouched, "je"), Value::null(rt::ValueType::Decimal));
    EXPECT_EQ(w.dw_2->item_status(untouched, 0), ItemStatus::New) << "a line nobody typed into stays untouched";
    // The total adds the rounded line amounts: 7.00 + 5.00 + 0 - 0.10 + 0.02 = 11.92. The line
    // without a quantity counts as 0 and does not make the total null.
    EXPECT_EQ(amount(*w.dw_1, 1, "zje"), Value(decimal("11.92")));

    // A deleted line no longer counts.
    w.dw_2->delete_row(1);
    // The deleted row was worth 7.00, so the new total is 11.92 - 7.00 = 4.92.
    dispatch(w, "ue_sum");
    EXPECT_EQ(amount(*w.dw_1, 1, "zje"), Value(decimal("4.92")));
}

// The amount and the total follow each quantity and price the person enters, before any save;
// a text the column refuses changes nothing.
TEST_F(JhdMain, TypedQuantityAndPriceUpdateTheAmountAndTotalAtOnce) {
    w_tool_order& w = open_order();
    struct Step {
        const char* column;
        const char* typed;
        const char* je; // null: no amount yet
        const char* zje;
    };
    // Each step builds on the one before: quantity 2 without a price gives 0, then 2 x 15.5 =
    // 31.00, then 3 x 15.5 = 46.50. The last step changes a column that is no factor, so both
    // amounts must stay.
    const std::vector<Step> steps{
        {"sl", "2", "0", "0"},
        {"dj", "15.5", "31.00", "31.00"},
        {"sl", "3", "46.50", "46.50"},
        {"pjbm", "T9", "46.50", "46.50"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(step.column) + " " + step.typed);
        driver.click_object(*w.dw_2, step.column, 1);
        driver.type_cell(*w.dw_2, step.typed);
        // Leaving the cell accepts the text and fires itemchanged, which posts ue_sum. The posted
        // event has run when press returns, so the amounts can be read at once.
        driver.press(w, rt::Key::Tab);
        EXPECT_EQ(amount(*w.dw_2, 1, "je"), Value(decimal(step.je)));
        EXPECT_EQ(amount(*w.dw_1, 1, "zje"), Value(decimal(step.zje)));
    }
    const long second = w.dw_2->insert_row(0);
    driver.click_object(*w.dw_2, "sl", second);
    driver.type_cell(*w.dw_2, "1");
    // Clicking into the price cell makes the grid accept the quantity typed just before it. The
    // last Tab does the same for the price, and the total becomes 46.50 + 0.50 = 47.00.
    driver.click_object(*w.dw_2, "dj", second);
    driver.type_cell(*w.dw_2, "0.5");
    driver.press(w, rt::Key::Tab);
    EXPECT_EQ(amount(*w.dw_2, second, "je"), Value(decimal("0.50")));
    EXPECT_EQ(amount(*w.dw_1, 1, "zje"), Value(decimal("47.00")));
}

TEST_F(JhdMain, PresaveCopiesTheNumberAndRenumbersAUsedOne) {
    w_tool_order& w = open_order();
    ASSERT_EQ(code_of(*w.dw_1), "GJ202403050001");
    w.dw_1->set_item(1, "gys", Value("S"));
    w.dw_2->set_item(1, "pjbm", Value("P1"));
    const long untouched = w.dw_2->insert_row(0);

    // Another workstation saved an order with this number meanwhile.
    saved_order("GJ202403050001");
    ASSERT_EQ(sqlca->commit(), 0);
    // The window's 0001 exists only in its own buffer, while the table now holds the other order's
    // 0001. The header row is new, so it moves on to 0002, and the lines follow, including the one
    // nobody typed into.
    dispatch(w, "ue_presave");
    EXPECT_EQ(code_of(*w.dw_1), "GJ202403050002");
    EXPECT_EQ(code_of(*w.dw_2, 1), "GJ202403050002");
    EXPECT_EQ(code_of(*w.dw_2, untouched), "GJ202403050002");
    EXPECT_EQ(w.dw_2->item_status(untouched, 0), ItemStatus::New);

    // An unused number stays; an empty one is replaced.
    dispatch(w, "ue_presave");
    EXPECT_EQ(code_of(*w.dw_1), "GJ202403050002");
    // Blanks count as an empty number. The replacement is 0002 again, because the window's earlier
    // 0002 was never written and the highest serial in the table is still 0001.
    w.dw_1->set_item(1, "yw_code", Value("  "));
    dispatch(w, "ue_presave");
    EXPECT_EQ(code_of(*w.dw_1), "GJ202403050002");
    EXPECT_EQ(code_of(*w.dw_2, 1), "GJ202403050002");
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(JhdMain, ANumberAnotherDeskSavedDuringTheSaveIsMadeAgainInsideIt) {
    ASSERT_TRUE(connect_other());
    w_tool_order& w = open_order();
    w.dw_1->set_item(1, "gys", Value("S"));
    w.dw_2->set_item(1, "pjbm", Value("P1"));
    // ue_presave keeps 0001, as it is still free at that moment. The other desk then saves 0001,
    // and the number is made again as 0002 once the write transaction is open. A failed ASSERT in
    // here leaves only the lambda, not the test.
    w.before_update = [&] {
        ASSERT_EQ(other.execute("insert into VQ_kvrp_qipei_JH_Stock_main ( yw_code, zd_date, gys, ck, zje, zt, xszt ) "
                                "values ( 'GJ202403050001', '2024-03-05 00:00:00', 'T', 'W', 0, 'x', 2 )"),
                  0);
        // The other desk has to commit before the window writes; otherwise it would still hold the
        // write lock, and the save would fail by waiting instead of renumbering.
        ASSERT_EQ(other.commit(), 0);
    };
    ASSERT_EQ(dispatch(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{1}));
    EXPECT_TRUE(front.boxes().empty());
    EXPECT_EQ(code_of(*w.dw_1), "GJ202403050002");
    rt::Value n;
    // Counting distinct numbers tells the two outcomes apart: 2 means that each order has its own
    // number, while a number used twice would give 1.
    ASSERT_EQ(other.select_into("select count ( distinct yw_code ) from VQ_kvrp_qipei_JH_Stock_main", {}, {n}), 0);
    EXPECT_EQ(rt::to_long(n), 2);
    rt::Value line_code{std::string()};
    ASSERT_EQ(other.select_into("select yw_code from VQ_kvrp_qipei_JH_Stock_detail", {}, {line_code}), 0);
    EXPECT_EQ(line_code, Value("GJ202403050002"));
}

TEST_F(JhdMain, ASaveThatWaitsPastTheLockFailsAndKeepsTheOrderAsTyped) {
    ASSERT_TRUE(connect_other());
    w_tool_order& w = open_order();
    w.dw_1->set_item(1, "gys", Value("S"));
    w.dw_2->set_item(1, "pjbm", Value("P1"));
    w.dw_2->set_item(1, "sl", Value(decimal("2")));
    // The open write transaction keeps the database locked, so dw_1's updatestart waits in vain
    // and the header is refused.
    ASSERT_EQ(other.begin_write(), 0); // another desk's long save
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    EXPECT_EQ(dispatch(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{-1}));
    // One message for the whole save: the header reports the lock, and the update of the lines is
    // refused without a wait or a report of its own.
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_NE(front.boxes()[0].request.text.find("锁定"), std::string::npos)
        << rt::gbk_to_utf8(front.boxes()[0].request.text);
    EXPECT_FALSE(sqlca->in_write());
    EXPECT_EQ(code_of(*w.dw_1), "GJ202403050001");
    // Still NewModified, because the refused update left the row states alone. The second attempt
    // below therefore inserts the same rows.
    EXPECT_EQ(w.dw_1->item_status(1, 0), ItemStatus::NewModified);
    EXPECT_EQ(w.dw_1->item_string(1, "gys"), Value("S"));
    EXPECT_EQ(w.dw_2->item_string(1, "pjbm"), Value("P1"));
    EXPECT_EQ(w.dw_2->item_status(1, 0), ItemStatus::NewModified);

    // The other desk is done: the same order saves as it stands.
    ASSERT_EQ(other.rollback(), 0);
    ASSERT_EQ(dispatch(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{1}));
    rt::Value n;
    ASSERT_EQ(other.select_into("select count ( * ) from VQ_kvrp_qipei_JH_Stock_detail where pjbm = 'P1'", {}, {n}), 0);
    // Exactly one line with this part: the failed attempt left nothing behind and the repeated one
    // wrote the line once.
    EXPECT_EQ(rt::to_long(n), 1);
}

TEST_F(JhdMain, ATextTooLongForItsColumnIsRefusedInWordsTheUserCanRead) {
    w_tool_order& w = open_order();
    w.dw_1->set_item(1, "gys", Value("S"));
    // Eleven characters of two bytes each in GBK make 22 bytes, two more than the column holds.
    // The limit is in bytes, so a count of characters would have let this text pass.
    w.dw_2->set_item(1, "pjbm", Value("机油滤清器机油滤清器机"));
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    // The header has already been written inside the transaction when the line is refused, so the
    // -1 also stands for the rollback of that header.
    EXPECT_EQ(dispatch(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{-1}));
    ASSERT_EQ(front.boxes().size(), 1u);
    EXPECT_EQ(front.boxes()[0].request.text, "值超出列宽：VQ_kvrp_qipei_JH_Stock_detail.pjbm 为 char(20)，最多 20 个字节");
}

TEST_F(JhdMain, PresaveKeepsTheNumberOfASavedOrder) {
    w_tool_order& w = open_order();
    w.dw_1->set_item(1, "gys", Value("S"));
    w.dw_2->set_item(1, "pjbm", Value("P1"));
    ASSERT_EQ(dispatch(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{1}));
    // The saved order's number is in the table, as its own.
    w.dw_1->set_item(1, "gys", Value("S2"));
    // The number is found in the table, but the row is no longer new, so it is not taken for a
    // clash. Without that distinction a changed order would move to 0002 on its second save.
    dispatch(w, "ue_presave");
    EXPECT_EQ(code_of(*w.dw_1), "GJ202403050001");
}

TEST_F(JhdMain, PresaveStopsTheSaveWhenNoNumberCanBeMade) {
    w_tool_order& w = open_order();
    w.dw_1->set_item(1, "gys", Value("S"));
    w.dw_1->set_item(1, "yw_code", Value(""));
    w.dw_2->set_item(1, "pjbm", Value("P1"));
    // With the header table gone, the highest serial cannot be read. The empty number set above
    // makes a new one necessary, so ue_presave has to fail.
    run("drop table VQ_kvrp_qipei_JH_Stock_main");
    front.set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    dispatch(w, "ue_save", {Value(std::int16_t{1})});
    ASSERT_EQ(front.boxes().size(), 1u) << "the run-time error is shown";
    EXPECT_EQ(code_of(*w.dw_1), "");
    EXPECT_EQ(w.dw_1->item_status(1, 0), ItemStatus::NewModified) << "nothing was written";
    // No ue_aftersave or ue_retrievedw1 follows, which shows that the save never reached its
    // posted events.
    EXPECT_EQ(log().back(), "ue_save 1");
}

TEST_F(JhdMain, ToolbarButtonOneSavesWithOne) {
    w_tool_order& w = open_order();
    host::test::event_log().clear();
    EXPECT_EQ(w.dw_button->caption(1), "保存");
    EXPECT_TRUE(w.dw_button->press(1));
    for (std::int32_t b = 2; b <= 4; ++b)
        EXPECT_TRUE(w.dw_button->press(b));
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_save 1", "ue_print", "ue_fk", "ue_find"}));
    w.dw_button->of_setenabled(1, false); // as a locate leaves it
    EXPECT_FALSE(w.dw_button->press(1));
    // Button 7 closes the window, so w must not be used after this line; the check below looks the
    // window up by its name instead.
    EXPECT_TRUE(w.dw_button->press(7));
    EXPECT_EQ(rt::window_instance("w_tool_order"), nullptr);
}

TEST_F(JhdMain, KeysDispatchTheirCommands) {
    w_tool_order& w = open_order();
    host::test::event_log().clear();
    struct Case {
        rt::Key key;
        const char* logged;
    };
    // Function keys are reached by their distance from F1: + 11 is F12, + 7 is F8, + 3 is F4, + 2
    // is F3 and + 4 is F5.
    const std::vector<Case> cases{
        {rt::Key::Insert, "ue_insert"},
        {static_cast<rt::Key>(rt::key_code(rt::Key::F1) + 11), "ue_save 1"},
        {static_cast<rt::Key>(rt::key_code(rt::Key::F1) + 7), "ue_print"},
        {static_cast<rt::Key>(rt::key_code(rt::Key::F1) + 3), "ue_fk"},
        {static_cast<rt::Key>(rt::key_code(rt::Key::F1) + 2), "ue_find"},
        {static_cast<rt::Key>(rt::key_code(rt::Key::F1) + 4), "ue_retrievedw1"},
    };
    for (const Case& c : cases) {
        host::test::event_log().clear();
        driver.press(w, c.key);
        EXPECT_EQ(log(), (std::vector<std::string>{c.logged})) << rt::key_code(c.key);
        host::test::event_log().clear();
        // The same key with Shift or Ctrl must trigger nothing, so a combination meant for
        // something else cannot save or print.
        driver.press(w, c.key, {.shift = true});
        driver.press(w, c.key, {.ctrl = true});
        EXPECT_TRUE(log().empty()) << "with a modifier: " << rt::key_code(c.key);
    }
    for (int n : {1, 10, 11}) // help, cost and history are not this window's
        driver.press(w, static_cast<rt::Key>(rt::key_code(rt::Key::F1) + n - 1));
    host::test::event_log().clear();
    driver.press(w, rt::Key::Escape);
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_close"}));
    EXPECT_EQ(rt::window_instance("w_tool_order"), nullptr);
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(JhdMain, DeleteRemovesTheCurrentLineOfAWritableGrid) {
    w_tool_order& w = open_order();
    for (const char* code : {"P2", "P3"}) {
        const long row = w.dw_2->insert_row(0);
        w.dw_2->set_item(row, "pjbm", Value(code));
    }
    // The grid holds the empty first line, then P2 and P3. Deleting row 2 moves P3 up into its
    // place, which the next check reads.
    w.dw_2->set_row(2);
    driver.press(w, rt::Key::Delete);
    ASSERT_EQ(w.dw_2->row_count(), 2);
    EXPECT_EQ(w.dw_2->item_string(2, "pjbm"), Value("P3"));
    w.dw_2->modify("DataWindow.ReadOnly=yes");
    driver.press(w, rt::Key::Delete);
    EXPECT_EQ(w.dw_2->row_count(), 2);
    w.dw_2->modify("DataWindow.ReadOnly=no");
    // An emptied grid has no current line, so Delete has nothing to act on and must leave the
    // count at 0.
    w.dw_2->reset();
    driver.press(w, rt::Key::Delete); // no current line
    EXPECT_EQ(w.dw_2->row_count(), 0);
}

TEST_F(JhdMain, F7ShowsTheStockListReadAfreshAndHidesItAgain) {
    run("insert into VQ_kvrp_qipei_KC_kucun_main ( pjbm, ck, cd, kcl ) values ( 'A1', 'W', '', 3 )");
    ASSERT_EQ(sqlca->commit(), 0);
    w_tool_order& w = open_order();
    const rt::Key f7 = static_cast<rt::Key>(rt::key_code(rt::Key::F1) + 6);
    driver.press(w, f7);
    EXPECT_TRUE(w.dw_6->is_visible());
    EXPECT_TRUE(w.st_1111->is_visible());
    EXPECT_EQ(w.dw_6->row_count(), 1);
    driver.press(w, f7);
    EXPECT_FALSE(w.dw_6->is_visible());
    EXPECT_FALSE(w.st_1111->is_visible());

    // Another desk books stock meanwhile: the list shows it the next time.
    ASSERT_TRUE(connect_other());
    // Written and committed through the second connection while the list is hidden. The third F7
    // must show 2 rows, which a list kept from the first retrieve would not.
    ASSERT_EQ(other.execute("insert into VQ_kvrp_qipei_KC_kucun_main ( pjbm, ck, cd, kcl ) values ( 'B2', 'W', '', 1 )"), 0);
    ASSERT_EQ(other.commit(), 0);
    driver.press(w, f7);
    EXPECT_EQ(w.dw_6->row_count(), 2);
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(JhdMain, SavedOrderIsReadAgainWithTheLinesIdentities) {
    // An order of the day before, there so that the header's retrieve by period finds a second row
    // and the filter has something to hide. It does not affect the serial of today's number.
    saved_order("GJ202403040001", "2024-03-04 00:00:00");
    ASSERT_EQ(sqlca->commit(), 0);
    w_tool_order& w = open_order();
    w.dw_1->set_item(1, "gys", Value("S"));
    w.dw_2->set_item(1, "pjbm", Value("P1"));
    w.dw_2->set_item(1, "sl", Value(decimal("2")));
    w.dw_2->set_item(1, "dj", Value(decimal("1.25")));
    const long second = w.dw_2->insert_row(0);
    w.dw_2->set_item(second, "pjbm", Value("P2"));
    w.dw_2->set_item(second, "sl", Value(decimal("1")));
    w.dw_2->set_item(second, "dj", Value(decimal("4")));
    w.dw_2->insert_row(0); // never typed into: not written
    host::test::event_log().clear();

    driver.press(w, static_cast<rt::Key>(rt::key_code(rt::Key::F1) + 11));
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_save 1", "ue_aftersave", "ue_retrievedw1"}));

    // The header shows the saved order only; the other order waits in the filter buffer.
    ASSERT_EQ(w.dw_1->row_count(), 1);
    EXPECT_EQ(code_of(*w.dw_1), "GJ202403050001");
    EXPECT_EQ(w.dw_1->filtered_count(), 1);
    // 2 x 1.25 = 2.50 and 1 x 4 = 4.00 make 6.50, and the line never typed into adds nothing.
    EXPECT_EQ(amount(*w.dw_1, 1, "zje"), Value(decimal("6.50")));
    ASSERT_EQ(w.dw_2->row_count(), 2);
    std::vector<std::int32_t> identities;
    // The cursor sorts by xh as the grid's retrieve does, so the identities can be compared row by
    // row. They are read from the table, independently of the grid.
    rt::sql::Cursor saved(*sqlca, "select xh from VQ_kvrp_qipei_JH_Stock_detail where yw_code = :c order by xh");
    ASSERT_EQ(saved.open({Value("GJ202403050001")}), 0);
    std::int32_t xh = 0;
    while (saved.fetch_into({xh}) == 0)
        identities.push_back(xh);
    saved.close();
    ASSERT_EQ(identities.size(), 2u);
    for (long row = 1; row <= 2; ++row) {
        EXPECT_EQ(w.dw_2->item(row, "xh"), Value(identities[static_cast<std::size_t>(row - 1)]));
        EXPECT_EQ(w.dw_2->item_status(row, 0), ItemStatus::NotModified);
    }
    EXPECT_EQ(amount(*w.dw_2, 1, "je"), Value(decimal("2.50")));

    // Changed and saved again, the lines are updated in place, not added.
    w.dw_2->set_item(1, "sl", Value(decimal("3")));
    ASSERT_EQ(dispatch(w, "ue_save", {Value(std::int16_t{1})}), Value(std::int32_t{1}));
    rt::Value count;
    ASSERT_EQ(sqlca->select_into("select count ( * ) from VQ_kvrp_qipei_JH_Stock_detail", {}, {count}), 0);
    // Still two lines: the rows carry their identities and are no longer new, so the save updates
    // them. The new total is 3 x 1.25 + 4.00 = 7.75.
    EXPECT_EQ(rt::to_long(count), 2);
    EXPECT_EQ(amount(*w.dw_1, 1, "zje"), Value(decimal("7.75")));
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(JhdMain, RefreshLeavesAnUnsavedOrderAsTyped) {
    w_tool_order& w = open_order();
    w.dw_1->set_item(1, "gys", Value("S"));
    w.dw_2->set_item(1, "pjbm", Value("P1"));
    // This order's number is in no table yet, so reading it again would find nothing and the typed
    // values would be lost. F5 must leave both grids as they are.
    driver.press(w, static_cast<rt::Key>(rt::key_code(rt::Key::F1) + 4));
    EXPECT_EQ(w.dw_1->item_string(1, "gys"), Value("S"));
    EXPECT_EQ(w.dw_2->item_string(1, "pjbm"), Value("P1"));
}

TEST_F(JhdMain, RefreshReadsTheCurrentOrderAgainWhateverItsNumberHolds) {
    // The first number holds a single quote, a double quote and a tilde, the characters with a
    // meaning of their own in a filter expression. The other two are what would remain if its tail
    // or the quote were lost, so a badly built filter would show the wrong order or several.
    const std::vector<std::string> numbers{"GJ'1\"~", "GJ'1", "GJ1"};
    for (const std::string& number : numbers) {
        saved_order(number);
        run("insert into VQ_kvrp_qipei_JH_Stock_detail ( yw_code, pjbm ) values ( :c, :p )",
            {Value(number), Value("P-" + number)});
    }
    ASSERT_EQ(sqlca->commit(), 0);
    w_tool_order& w = open_order();
    ASSERT_EQ(w.dw_1->retrieve({Value(rt::Date(1901, 1, 1)), Value(rt::Date(2050, 1, 1))}), 3);
    // In the expression a tilde escapes the character after it: ~' is a quote, ~" a double quote
    // and ~~ a tilde, so this searches for the first number in all three rows.
    const long row = w.dw_1->find("yw_code = 'GJ~'1~\"~~'", 1, 3);
    ASSERT_GT(row, 0);
    w.dw_1->set_row(row);
    // The lines are emptied first, so the one found after F5 can only come from the refresh.
    w.dw_2->reset();
    driver.press(w, static_cast<rt::Key>(rt::key_code(rt::Key::F1) + 4));
    ASSERT_EQ(w.dw_1->row_count(), 1);
    EXPECT_EQ(code_of(*w.dw_1), numbers[0]);
    EXPECT_EQ(w.dw_1->filtered_count(), 2);
    ASSERT_EQ(w.dw_2->row_count(), 1);
    EXPECT_EQ(w.dw_2->item_string(1, "pjbm"), Value("P-" + numbers[0]));
    EXPECT_TRUE(front.boxes().empty());
}

TEST_F(JhdMain, AncestorHooksDoNothingVisible) {
    w_tool_order& w = open_order();
    host::test::event_log().clear();
    const long rows = w.dw_2->row_count();
    // The names are written in mixed case on purpose: events are found by name regardless of case,
    // and the log shows the overrides that ran.
    for (const char* hook : {"UE_OPEN", "ue_aftersave", "Ue_Find"})
        dispatch(w, hook);
    EXPECT_EQ(log(), (std::vector<std::string>{"ue_open", "ue_aftersave", "ue_find"}));
    rt::DwObject dwo;
    // The dotted name addresses an event of a control. The arguments are the x and y position, row
    // 1 and the clicked object; the ancestor answers 0 and must not change the rows.
    EXPECT_EQ(dispatch(w, "dw_2.doubleclicked", {Value(std::int32_t{0}), Value(std::int32_t{0}), Value(std::int32_t{1}),
                                                  Value(dwo.ref())}),
              Value(std::int32_t{0}));
    EXPECT_EQ(w.dw_2->row_count(), rows);
    EXPECT_TRUE(front.boxes().empty());
    EXPECT_TRUE(front.modal_windows().empty());
}

} // namespace
