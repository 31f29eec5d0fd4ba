// Checks the schema DDL: it runs on a fresh database with the dialect installed, every table and
// column that a DataWindow object or an embedded statement names exists, text columns compare
// through the "gbk" collation, identity columns fill themselves and complaint numbers stay unique.

#include "schema/schema.h"

#include "database/dialect.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// In C++20 a u8 literal is an array of char8_t, which std::string does not accept. Viewing it as
// const char* and copying up to the terminating zero keeps the UTF-8 bytes unchanged, so they
// match names stored in the DDL.
std::string utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// Owns one SQLite connection to a private in-memory database that vanishes when the connection
// closes. The tests work through exec() for statements whose result code matters and rows() for
// queries, while columns() and tables() are built on rows().
class SchemaDb {
public:
    SchemaDb() {
        // Each connection opened on ":memory:" gets a database of its own, so no two SchemaDb
        // objects can see each other's tables or rows.
        if (sqlite3_open(":memory:", &m_db) != SQLITE_OK)
            throw std::runtime_error("cannot open an in-memory database");
        // A collation is registered on a connection, not stored in the database, so this has to
        // happen before the DDL or any comparison that relies on "gbk" runs here.
        db::install_dialect(m_db);
    }
    // sqlite3_close refuses to close while a prepared statement is still open. That works out here
    // because rows() finalizes its statement before it returns.
    ~SchemaDb() { sqlite3_close(m_db); }
    // A copy would hold the same raw handle and close it a second time. Declaring the copy
    // operations as deleted also suppresses the implicit moves, so the object stays where it was
    // made.
    SchemaDb(const SchemaDb&) = delete;
    SchemaDb& operator=(const SchemaDb&) = delete;

    sqlite3* handle() const { return m_db; }

    // Runs `sql`; the SQLite result code, with the message in `error`.
    int exec(const std::string& sql, std::string* error = nullptr) {
        // SQLite sets this only when it has an error to report. On success it normally stays null,
        // and the caller's string then becomes empty instead of keeping an older message.
        char* message = nullptr;
        // sqlite3_exec runs the statements of the text one after another and stops at the first
        // that fails. Tests use this to put two inserts in one string, where SQLITE_OK means that
        // both went through. Rows produced by a statement are dropped, as there is no callback.
        int rc = sqlite3_exec(m_db, sql.c_str(), nullptr, nullptr, &message);
        if (error)
            *error = message ? message : "";
        // The message was allocated by SQLite and must go back through its own free function,
        // after the text was copied above. A null pointer is accepted.
        sqlite3_free(message);
        return rc;
    }

    // The rows of a query, every value as text ("<null>" for NULL).
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        sqlite3_stmt* stmt = nullptr;
        std::vector<std::vector<std::string>> result;
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            // ADD_FAILURE marks the test as failed but lets it run on. Unlike the ASSERT macros,
            // which return void, it may stand in a function that returns a value. The caller
            // receives an empty list, and nothing needs finalizing because a failed prepare leaves
            // the statement null.
            ADD_FAILURE() << "cannot prepare " << sql << ": " << sqlite3_errmsg(m_db);
            return result;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // SQLite converts numbers to text here, so an integer 1 arrives as "1", which is
                // why the tests compare with strings. The pointer is valid only until the next
                // step or finalize, so the value is copied at once. For NULL the pointer itself is
                // null.
                auto text = sqlite3_column_text(stmt, i);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "<null>");
            }
            result.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        return result;
    }

    // Column name -> declared type of `table`.
    std::map<std::string, std::string> columns(const std::string& table) {
        std::map<std::string, std::string> result;
        // In a table_info row, index 0 is the column's position, 1 its name and 2 its declared
        // type. A table that does not exist gives no rows and no error, so the result is an empty
        // map.
        for (auto& row : rows("PRAGMA table_info(\"" + table + "\")"))
            result[row[1]] = row[2];
        return result;
    }

    std::vector<std::string> tables() {
        std::vector<std::string> result;
        // sqlite_master also lists SQLite's own tables. A DDL that used AUTOINCREMENT, for
        // example, would bring in sqlite_sequence, and the exact comparison with k_tables would
        // then fail.
        for (auto& row : rows("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"))
            result.push_back(row[0]);
        return result;
    }

private:
    sqlite3* m_db = nullptr;
};

// GoogleTest builds a new fixture object for each test, so each one starts with empty tables and a
// full schema. The tests may insert, delete and count rows without regard to the order in which
// they run.
class SchemaTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        // The view is copied into a string because exec() needs zero-terminated text, which a
        // string_view does not promise. A failed ASSERT in SetUp keeps the test body from running,
        // so one broken statement shows its SQLite message instead of a trail of missing tables.
        ASSERT_EQ(m_db.exec(std::string(schema::ddl()), &error), SQLITE_OK) << error;
    }
    SchemaDb m_db;
};

// Extraction with >> skips any run of white space, so doubled, leading or trailing blanks in the
// joined lists yield no empty words. A column name that contained a blank could not be expressed
// this way.
std::vector<std::string> split_words(const std::string& text) {
    std::istringstream in(text);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The tables of the workshop database and of the surrounding application's stand-ins.
const std::set<std::string> k_tables = {
    "BA_kvrp_repair_repaircustomer_info", "BA_kvrp_receive_psn_info", "BA_kvrp_car_type_info",
    "vq_kvrp_car_repair_xxtx", "VQ_kvrp_wtd_repair_main", "VQ_kvrp_wtd_repair_xiangmu",
    "VQ_kvrp_wtd_repair_otherfree", "VQ_kvrp_repair_lingliao_main", "VQ_kvrp_repair_lingliao_detail",
    "VQ_kvrp_repair_shouhou_service", "VQ_kvrp_repair_shouhou_genzong", "VQ_kvrp_repair_shouhou_tousu",
    "VQ_kvrp_repair_shouhou_tousu_bz", "ba_car_partinfo_list", "VQ_kvrp_qipei_KC_kucun_main",
    "VQ_kvrp_qipei_JH_Stock_main", "VQ_kvrp_qipei_JH_Stock_detail", "VQ_kvrp_qipei_JH_Cancel_main",
    "VQ_kvrp_qipei_JH_Cancel_detail", "VQ_kvrp_qipei_XS_outstore_main", "VQ_kvrp_qipei_XS_outstore_detail",
    "VQ_kvrp_qipei_XS_tuihuo_main", "VQ_kvrp_qipei_XS_tuihuo_detail", "VQ_kvrp_qipei_GJ_outstore_main",
    "VQ_kvrp_qipei_GJ_outstore_detail", "VQ_kvrp_repair_jiesuan_main", "VQ_kvrp_repair_ruzhang_main",
    "vq_kvrp_pzgl_detail", "qt_yywsz",
    // the surrounding application's tables
    "VQ_kvrp_repair_yuyue", "BA_kvrp_gonghuoshang_info", "BA_kvrp_cangku_info", "BA_kvrp_bizhong_info",
    "BA_kvrp_unit_info", "BA_kvrp_lingliao_psn_info", "VQ_kvrp_sms_outbox", "BA_kvrp_czy_info",
};

// One entry pairs a reader with a single table, so an object that joins two tables has two
// entries. The reader text serves only to name the entry when a check fails.
struct Use {
    const char* reader; // DataWindow object or statement
    const char* table;
    // A std::string, unlike the two pointers above, because several entries are joined from shared
    // lists while k_uses is being built.
    std::string columns; // blank-separated
};

// These words are column names of the follow-up answers table. The shared lists must stay above
// k_uses: objects within one source file are initialized in the order of their definition, and
// k_uses reads them while it is being built.
const std::string k_answers = utf8(u8"索赔免费 部分付费 全部付费 保养 维修 电话错误 拒绝回访 其他 很好 好 一般 "
                                   u8"不满意 投诉 服务态度 维修质量 维修价格 维修时间 配件供应 其他2");
// The blank after the last ASCII name matters. Without it "xszk" and the name that is appended
// would merge into one word and be looked up as a single column.
const std::string k_archive_42 =
    "xh mc pycode customer_id phone mobile linkman address postcode web email oicq bank banknumber fax "
    "custsource custtype custarea custgrade custattach custflag regidate custom1 custom2 custom3 custom4 "
    "custom5 forshort shortpy dept shares cz cx fdjhm cjhm bxzl bx_dates bx_datee ns_date sc_date xszk " +
    utf8(u8"录入人");
// Named by more than one entry of k_uses. One of them appends " sh", where the leading blank keeps
// it apart from "pgzt".
const std::string k_order_44 =
    "xh yw_code yw_date cp cx cz jcr gzk fdjhm cjhm jc_date xllb gjwg_date gjxlfy gjljfy jclc dw yl khdz "
    "lxr lxdh js_date cc_date jsfs zje yj wxfzj wxzk wxcb clfzj clzk clcb fjfzj fjfzk fjfcb djzt zt xszt "
    "sxr fphm czdh jsd_id khly pgzt";
const std::string k_complaint_24 =
    "yw_code ts_name ts_phone jdr ts_lx wx_code ts_date wx_date jcr cp xllb cz ts_zy ts_jjfa fzr yxj yzx "
    "xh sh shr sh_date chulipsn chulitime ischuli";

// Every (table, columns) that a DataWindow object or an embedded statement names.
const std::vector<Use> k_uses = {
    {"dw_baisc_car_jiecheren_ddw / staff cursor", "BA_kvrp_receive_psn_info", "xh jcr tybz"},
    {"car-type cursor, d_BA_kvrp_car_type_info", "BA_kvrp_car_type_info", "mc"},
    {"birthday reminder setting", "vq_kvrp_car_repair_xxtx", "id io shu"},
    {"dw_car_repair_report_czhzb_sum1", "VQ_kvrp_wtd_repair_xiangmu", "yw_code xlz xlxm xlf"},
    {"dw_car_repair_report_czhzb_sum1", "VQ_kvrp_wtd_repair_main", "yw_code cz cp yw_date"},
    {"dw_car_repair_wtd_main_grid_find", "VQ_kvrp_wtd_repair_main", k_order_44 + " sh"},
    {"dw_car_crm_khcar_main", "BA_kvrp_repair_repaircustomer_info",
     "mc tybz pycode customer_id phone mobile linkman address postcode web email oicq bank banknumber fax "
     "custsource cz cx fdjhm cjhm bxzl bx_dates bx_datee ns_date sc_date bxgs birthday " + utf8(u8"录入人")},
    {"dw_car_crm_khcar_detail", "VQ_kvrp_wtd_repair_main",
     "yw_code yw_date cp cx cz jcr jc_date xllb lxdh khdz lxr js_date cc_date jsfs zje ysje wxfzj fjfzj "
     "clfzj djzt zt czdh jsd_id llzt sh pgzt khcode"},
    {"dw_car_crm_khcar_bxdqtx / jzdq / xszdq", "BA_kvrp_repair_repaircustomer_info", k_archive_42},
    {"dw_car_crm_khcar_xfph", "VQ_kvrp_wtd_repair_main", "yw_code cp cx cz jcr zje ysje yj wxfzj clfzj fjfzj js_date"},
    {"dw_car_crm_khcar_khby", "VQ_kvrp_wtd_repair_main",
     "yw_date cx cp cz jcr fdjhm cjhm jc_date lxr lxdh js_date czdh jclc"},
    {"dw_car_crm_khcar_khsr", "BA_kvrp_repair_repaircustomer_info", k_archive_42 + " birthday bz"},
    {"dw_car_crm_khcar_lost_search", "VQ_kvrp_wtd_repair_main", "cp cz js_date cx lxr lxdh jcr khdz xllb yw_date xszt"},
    {"dw_car_crm_shouhou_list", "VQ_kvrp_repair_shouhou_service",
     "cp cz cx lxr dh jsdh sm js_date gz_date gzsx xszt xh by_1 by_2 fdjhm cjhm by_3 czdh xllb memo"},
    {"dw_car_crm_shouhou_list restriction", "VQ_kvrp_wtd_repair_main", "yw_code zt djzt"},
    {"follow-up import of one order", "VQ_kvrp_wtd_repair_main", "yw_code cp cz cx lxr czdh fdjhm cjhm xllb"},
    {"dw_car_crm_shouhou_genzong_main", "VQ_kvrp_repair_shouhou_service",
     "cp cz cx lxr dh js_date gz_date by_2 by_1 xllb czdh sm"},
    {"dw_car_crm_shouhou_xinxi_main", "VQ_kvrp_repair_shouhou_service",
     "cp cz cx lxr dh js_date gz_date by_2 by_1 xllb czdh xh sm jzzt"},
    {"dw_car_crm_shouhou_genzong", "VQ_kvrp_repair_shouhou_genzong", "xh yw_code " + k_answers},
    {"dw_car_crm_shouhou_genzong_detail", "VQ_kvrp_repair_shouhou_service", "gz_date by_2 sm memo by_1"},
    {"dw_car_crm_shouhou_genzong_search", "VQ_kvrp_repair_shouhou_service",
     "cp cz cx lxr dh sm by_1 by_2 gz_date czdh js_date"},
    {"dw_car_crm_shouhou_genzong_search", "VQ_kvrp_repair_shouhou_genzong", "yw_code " + k_answers},
    {"dw_car_crm_shouhou_tousu_main / _main_add / _print / _edit_add / _search", "VQ_kvrp_repair_shouhou_tousu",
     k_complaint_24},
    {"dw_car_crm_shouhou_tousu_find", "VQ_kvrp_repair_shouhou_tousu",
     "yw_code ts_name ts_phone jdr ts_lx ts_date sh cp cz jcr wx_date"},
    {"tousu_detail2 / chuli_detail, deletion by number", "VQ_kvrp_repair_shouhou_tousu_bz", "xh yw_code zy jjfa"},
    {"complaint order pick", "VQ_kvrp_wtd_repair_main", "yw_code cp cz yw_date xllb jcr"},
    {"dw_car_repair_wtd_main_khjd_find", "VQ_kvrp_wtd_repair_main", k_order_44},
    {"dw_repair_tool_buy_login_main", "VQ_kvrp_qipei_JH_Stock_main",
     "yw_code zd_date gys fphm zje ck bz zt xh xszt ddh jhd_id"},
    {"dw_repair_tool_buy_login_detail", "VQ_kvrp_qipei_JH_Stock_detail",
     "pjbm pjmc cd by_1 bz hl sl dw dj lsj pfj je xh zt yw_code xszt by_2"},
    {"dw_repair_tool_buy_login_kc_list", "VQ_kvrp_qipei_KC_kucun_main",
     "pjbm pjmc pycode ck cd cangwei cx dw kcl pjjj zxjj xsj pfj"},
    {"dw_car_buy_part_gongju_print", "VQ_kvrp_qipei_JH_Stock_detail", "xh pjbm pjmc cd by_1 sl dw dj je cangwei yw_code"},
    {"dw_car_buy_part_gongju_print", "VQ_kvrp_qipei_JH_Stock_main", "yw_code gys zd_date ck jhd_id"},
    {"part look-ups, dw_baic_part_info_list_ddw", "ba_car_partinfo_list",
     utf8(u8"配件编码 配件名称规格 所属车型 单位 进价")},
    {"dw_repair_money_checkout_yingshouyingfu", "VQ_kvrp_repair_jiesuan_main",
     "xh yw_date kh cp yw_code qc bcfse bcsk bcye qm zt xszt rzfangshi"},
    {"dw_repair_money_yingyewaikaizhi_search / r_qt_yywsz", "qt_yywsz", "yw_date zy srje zcje jsr qm bz xszt xh by_2"},
    {"dw_repair_other_free_qitafeiyong", "VQ_kvrp_wtd_repair_otherfree", "qt_date fymc je zk ssje cb bz zt xszt yw_code xh"},
    {"dw_repair_other_free_qitafeiyong", "VQ_kvrp_wtd_repair_main", "yw_code yw_date"},
    {"dw_repair_tool_buy_login_huizong_report", "VQ_kvrp_qipei_JH_Stock_main", "zd_date yw_code gys"},
    {"dw_repair_tool_buy_login_huizong_report", "VQ_kvrp_qipei_JH_Stock_detail", "pjbm pjmc cd by_1 sl dj je xszt yw_code"},
    {"dw_repair_tool_recive_huizong_report", "VQ_kvrp_qipei_GJ_outstore_main", "yw_code rq lyr"},
    {"dw_repair_tool_recive_huizong_report", "VQ_kvrp_qipei_GJ_outstore_detail", "yw_code pjbm pjmc gg sl dj je ck bz"},
    // the management summary's embedded SELECTs
    {"management summary", "VQ_kvrp_wtd_repair_main", "zje wxcb clcb fjfcb yj xllb xszt djzt gjwg_date yw_date yw_code"},
    {"management summary", "VQ_kvrp_qipei_XS_outstore_main", "yw_code rq zt zje"},
    {"management summary", "VQ_kvrp_qipei_XS_outstore_detail", "yw_code sl cb je xszt"},
    {"management summary", "VQ_kvrp_qipei_JH_Stock_main", "yw_code zd_date zt zje"},
    {"management summary", "VQ_kvrp_qipei_JH_Stock_detail", "yw_code je xszt"},
    {"management summary", "VQ_kvrp_qipei_JH_Cancel_main", "yw_code zd_date zt zje"},
    {"management summary", "VQ_kvrp_qipei_JH_Cancel_detail", "yw_code je xszt"},
    {"management summary", "VQ_kvrp_qipei_XS_tuihuo_main", "yw_code rq zt zje"},
    {"management summary", "VQ_kvrp_qipei_XS_tuihuo_detail", "yw_code sl cb xszt"},
    {"management summary", "VQ_kvrp_repair_lingliao_main", "yw_code rq"},
    {"management summary", "VQ_kvrp_repair_lingliao_detail", "yw_code sl cb je"},
    {"management summary", "VQ_kvrp_qipei_KC_kucun_main", "kcl zxjj"},
    {"management summary", "VQ_kvrp_repair_jiesuan_main", "zt bcfse bcsk bcye by_1 by_3 yw_date"},
    {"management summary", "VQ_kvrp_repair_ruzhang_main", "zt yw_date bcye"},
    {"management summary", "vq_kvrp_pzgl_detail", "pz_date pz_sr pz_zc"},
    // objects of the surrounding application's stand-ins
    {"d_kccx", "VQ_kvrp_qipei_KC_kucun_main", "pjbm pjmc ck kcl"},
    {"d_kccx, dw_basic_gonghuoshang_info_ddw", "BA_kvrp_gonghuoshang_info", "gys_code gys_name"},
    {"d_kccx, d_jh_fb_ck", "BA_kvrp_cangku_info", "ck_code mc"},
    {"d_jh_jhd_main_grid_gjjh", "VQ_kvrp_qipei_JH_Stock_main", "yw_code zd_date gys ck zje zt xszt"},
    {"dw_repair_search_yuyue", "VQ_kvrp_repair_yuyue", "yw_code cp cz mobile yy_date bz"},
    {"d_fb_bz", "BA_kvrp_bizhong_info", "namez"},
    {"d_BA_kvrp_unit_info", "BA_kvrp_unit_info", "mc"},
    {"d_BA_kvrp_lingliao_psn_info", "BA_kvrp_lingliao_psn_info", "mc"},
    {"SMS outbox", "VQ_kvrp_sms_outbox", "xh sjhm nr ts zt pc fs_date"},
    {"the login", "BA_kvrp_czy_info", "czy_id czy_name ry_code sh_right mm"},
};

TEST_F(SchemaTest, CreatesExactlyTheWorkshopTables) {
    auto tables = m_db.tables();
    // Comparing sets reports both a table that is missing and one that was added, whatever the
    // order of creation. A new table in the DDL therefore needs an entry in k_tables as well.
    EXPECT_EQ(std::set<std::string>(tables.begin(), tables.end()), k_tables);
}

TEST_F(SchemaTest, EveryNamedColumnExists) {
    for (const auto& use : k_uses) {
        // The trace lasts until the end of this pass and is attached to any failure within it, so
        // a missing column is reported together with the object that reads it.
        SCOPED_TRACE(std::string(use.reader) + " on " + use.table);
        auto columns = m_db.columns(use.table);
        // An unknown table ends the whole test here, whereas a missing column only records a
        // failure, so one run can list several missing columns.
        ASSERT_FALSE(columns.empty()) << "no table " << use.table;
        // The lookup is case-sensitive although SQLite itself ignores ASCII case in column names.
        // The spelling in k_uses must therefore match the DDL exactly.
        for (const auto& name : split_words(use.columns))
            EXPECT_TRUE(columns.count(name)) << "no column " << use.table << "." << name;
    }
}

// Widths and scales that differ between tables for the same meaning, and the types around them.
TEST_F(SchemaTest, DeclaresTheTypesOfEachTable) {
    // SQLite derives only an affinity from a declared type and does not enforce its length or
    // scale: a char(20) column accepts longer text. The declared wording is thus the one place
    // where these widths can be checked.
    struct Case {
        const char* table;
        const char* column;
        const char* type;
    };
    const Case cases[] = {
        {"VQ_kvrp_wtd_repair_main", "cp", "char(20)"},
        {"VQ_kvrp_repair_shouhou_tousu", "cp", "char(20)"},
        {"VQ_kvrp_repair_shouhou_service", "cp", "char(60)"},
        {"VQ_kvrp_wtd_repair_main", "cz", "char(60)"},
        {"VQ_kvrp_repair_shouhou_tousu", "cz", "char(60)"},
        {"VQ_kvrp_wtd_repair_main", "xllb", "char(20)"},
        {"VQ_kvrp_repair_shouhou_tousu", "xllb", "char(20)"},
        {"VQ_kvrp_wtd_repair_main", "czdh", "char(14)"},
        {"VQ_kvrp_repair_shouhou_service", "czdh", "char(30)"},
        {"VQ_kvrp_wtd_repair_main", "jclc", "char(20)"},
        {"VQ_kvrp_wtd_repair_main", "zje", "numeric(18,4)"},
        {"VQ_kvrp_wtd_repair_otherfree", "je", "numeric(18,2)"},
        {"VQ_kvrp_qipei_GJ_outstore_detail", "je", "numeric(18,0)"},
        {"BA_kvrp_repair_repaircustomer_info", "xszk", "numeric(18,0)"},
        {"qt_yywsz", "by_2", "numeric(18,2)"},
        {"VQ_kvrp_repair_shouhou_tousu", "xh", "integer"},
        {"VQ_kvrp_repair_shouhou_tousu", "ts_date", "datetime"},
        {"VQ_kvrp_repair_jiesuan_main", "yw_date", "date"},
        {"VQ_kvrp_repair_jiesuan_main", "rzfangshi", "char(1)"},
        {"VQ_kvrp_wtd_repair_otherfree", "qt_date", "date"},
        {"VQ_kvrp_qipei_JH_Stock_detail", "by_1", "char(20)"},
        {"VQ_kvrp_repair_shouhou_genzong", "yw_code", "char(20)"},
        {"VQ_kvrp_sms_outbox", "nr", "char(2000)"}, // the SMS window's text limit
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        // Indexing with an absent name creates an empty entry, so a missing column shows up as ""
        // against the expected type. The value is copied because the map is a temporary that ends
        // with this statement.
        std::string declared = m_db.columns(c.table)[c.column];
        // Only case is evened out, so "CHAR(20)" equals "char(20)" but a blank inside the
        // parentheses would still count as a difference. The lambda takes unsigned char because
        // std::tolower is undefined for negative values other than EOF.
        std::transform(declared.begin(), declared.end(), declared.begin(),
                       [](unsigned char ch) { return static_cast<char>(std::tolower(ch)); });
        EXPECT_EQ(declared, c.type);
    }
}

// Every char column compares through "gbk", which ignores the case of ASCII letters: a value
// stored in upper case is found by its lower-case form.
TEST_F(SchemaTest, EveryTextColumnComparesInGbkOrder) {
    int text_columns = 0;
    for (const auto& table : m_db.tables()) {
        for (const auto& [column, type] : m_db.columns(table)) {
            // Searching backwards from position 0 can match only at the very start, which makes
            // this a prefix test: "char(20)" passes, while "varchar(20)" and "numeric(18,2)" are
            // skipped.
            if (type.rfind("char(", 0) != 0)
                continue;
            ++text_columns;
            SCOPED_TRACE(table + "." + column);
            std::string q = "\"" + table + "\"";
            std::string c = "\"" + column + "\"";
            // Clearing the table first leaves exactly one row, so the count below cannot include
            // rows from earlier columns. The insert names a single column and so succeeds only
            // while the table's other columns may be NULL or have a default. A NOT NULL column
            // without a default would break this test.
            ASSERT_EQ(m_db.exec("DELETE FROM " + q + "; INSERT INTO " + q + " (" + c + ") VALUES ('A')"), SQLITE_OK);
            // With a column on the left and a plain literal on the right, SQLite compares by the
            // column's collation. Under its default binary order 'A' and 'a' differ and the count
            // would be 0.
            EXPECT_EQ(m_db.rows("SELECT count(*) FROM " + q + " WHERE " + c + " = 'a'")[0][0], "1");
        }
    }
    EXPECT_GT(text_columns, 150); // not a vacuous loop
}

// Saving relies on xh being equal to the rowid of the new row. After the two default rows the last
// rowid is 2, and the query "xh = last_insert_rowid()" then yields the truth value 1, not the
// number of the row.
TEST_F(SchemaTest, IdentityColumnsNumberNewRowsAndKeepGivenNumbers) {
    const char* identity_tables[] = {
        "BA_kvrp_repair_repaircustomer_info", "BA_kvrp_receive_psn_info", "VQ_kvrp_wtd_repair_main",
        "VQ_kvrp_repair_shouhou_service", "VQ_kvrp_repair_shouhou_genzong", "VQ_kvrp_repair_shouhou_tousu",
        "VQ_kvrp_repair_shouhou_tousu_bz", "VQ_kvrp_qipei_JH_Stock_main", "VQ_kvrp_qipei_JH_Stock_detail",
        "VQ_kvrp_repair_yuyue", "BA_kvrp_gonghuoshang_info", "BA_kvrp_cangku_info", "BA_kvrp_bizhong_info",
        "BA_kvrp_unit_info", "BA_kvrp_lingliao_psn_info", "VQ_kvrp_sms_outbox",
    };
    for (const char* table : identity_tables) {
        SCOPED_TRACE(table);
        std::string q = std::string("\"") + table + "\"";
        // DEFAULT VALUES supplies no column at all, so xh has to fill itself, and the other
        // columns must accept NULL or bring a default.
        ASSERT_EQ(m_db.exec("INSERT INTO " + q + " DEFAULT VALUES; INSERT INTO " + q + " DEFAULT VALUES"), SQLITE_OK);
        // The tables are empty at this point, so numbering starts at 1. Ordering by rowid makes
        // the expected sequence definite, since SQL promises no order without it.
        EXPECT_EQ(m_db.rows("SELECT xh FROM " + q + " ORDER BY rowid"),
                  (std::vector<std::vector<std::string>>{{"1"}, {"2"}}));
        // last_insert_rowid() is how a saved row learns its identity.
        EXPECT_EQ(m_db.rows("SELECT xh = last_insert_rowid() FROM " + q + " WHERE rowid = last_insert_rowid()")[0][0], "1");
        // An explicit number must be stored as given and not replaced by the next free one, which
        // would be 3 here.
        ASSERT_EQ(m_db.exec("INSERT INTO " + q + " (xh) VALUES (77)"), SQLITE_OK);
        EXPECT_EQ(m_db.rows("SELECT xh FROM " + q + " WHERE rowid = last_insert_rowid()")[0][0], "77");
    }
}

TEST_F(SchemaTest, ComplaintNumbersAreUnique) {
    const std::string insert = "INSERT INTO VQ_kvrp_repair_shouhou_tousu (yw_code, ts_name) VALUES ";
    ASSERT_EQ(m_db.exec(insert + "('TS2403160001', 'a')"), SQLITE_OK);
    ASSERT_EQ(m_db.exec(insert + "('TS2403160002', 'b')"), SQLITE_OK);
    std::string error;
    // The bare SQLITE_CONSTRAINT is SQLite's primary result code. If extended result codes were
    // switched on for the connection, the call would return a more specific value and this
    // comparison would fail.
    EXPECT_EQ(m_db.exec(insert + "('TS2403160001', 'c')", &error), SQLITE_CONSTRAINT) << error;
    // An unsaved complaint has no number yet; several of them do not clash.
    EXPECT_EQ(m_db.exec(insert + "(NULL, 'd'); " + insert + "(NULL, 'e')"), SQLITE_OK);
    // Renumbering onto a taken number is refused as well.
    EXPECT_EQ(m_db.exec("UPDATE VQ_kvrp_repair_shouhou_tousu SET yw_code = 'TS2403160001' WHERE ts_name = 'b'"),
              SQLITE_CONSTRAINT);
    // The rows left are a, b, d and e. A refused statement undoes its own work only, so c was
    // never added and b keeps its old number.
    EXPECT_EQ(m_db.rows("SELECT count(*) FROM VQ_kvrp_repair_shouhou_tousu")[0][0], "4");
}

TEST_F(SchemaTest, NamedKeysRefuseDuplicates) {
    // The key column has a Chinese name, so the whole statement goes through utf8() to reach
    // SQLite as UTF-8 bytes.
    ASSERT_EQ(m_db.exec(utf8(u8"INSERT INTO ba_car_partinfo_list (\"配件编码\") VALUES ('P00001')")), SQLITE_OK);
    EXPECT_EQ(m_db.exec(utf8(u8"INSERT INTO ba_car_partinfo_list (\"配件编码\") VALUES ('P00001')")), SQLITE_CONSTRAINT);

    // The key is the combination of pjbm, ck and cd. The same part may lie in w1 under o1, in w1
    // under o2 and in w2 under o1, because each row differs from the others in at least one of the
    // three.
    const std::string stock = "INSERT INTO VQ_kvrp_qipei_KC_kucun_main (pjbm, ck, cd, kcl) VALUES ";
    ASSERT_EQ(m_db.exec(stock + "('P00001', 'w1', 'o1', 1)"), SQLITE_OK);
    ASSERT_EQ(m_db.exec(stock + "('P00001', 'w1', 'o2', 1)"), SQLITE_OK);
    ASSERT_EQ(m_db.exec(stock + "('P00001', 'w2', 'o1', 1)"), SQLITE_OK);
    // Only kcl differs from the first row, 2 instead of 1. The refusal shows that the quantity is
    // not part of the key.
    EXPECT_EQ(m_db.exec(stock + "('P00001', 'w1', 'o1', 2)"), SQLITE_CONSTRAINT);
}

// A plain TEST without the fixture, since it examines only the text and needs no database.
TEST(SchemaText, StandsInTheFixedOrder) {
    std::string_view text = schema::ddl();
    std::vector<size_t> at;
    // Each part of the DDL must keep its "-- name.sql" comment line, because these markers are all
    // that the test searches for. Their order in this list is the order required in the text.
    for (const char* name : {"-- master.sql", "-- repair.sql", "-- followup.sql", "-- complaint.sql",
                             "-- stock.sql", "-- finance.sql", "-- host.sql"})
        at.push_back(text.find(name));
    // This has to be checked separately from the order. npos is the largest size_t, so if only the
    // last marker were missing, the positions would still be sorted.
    EXPECT_EQ(std::count(at.begin(), at.end(), std::string_view::npos), 0);
    EXPECT_TRUE(std::is_sorted(at.begin(), at.end()));
}

} // namespace
