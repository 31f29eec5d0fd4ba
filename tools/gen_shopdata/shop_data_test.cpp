// Checks the generated shop: one seed and day give the same rows, every table is filled, texts
// fit their columns in GBK bytes, plates, mobiles and stored dates are well formed, and the rows
// hang together as the system reads them (lines join their headers, follow-ups their orders).

#include "tools/gen_shopdata/shop_data.h"

#include "database/create_database.h"
#include "database/dialect.h"
#include "runtime/core/encoding.h"
#include "schema/schema.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

// A u8 literal is an array of char8_t in C++20 and does not convert to std::string. The bytes are
// already UTF-8, so viewing them as char is enough; nothing is transcoded.
std::string utf8(const char8_t* text) {
    return reinterpret_cast<const char*>(text);
}

// The date literals in the SQL below are worked out from this day by hand: '2024-03-16' is the day
// after it, '2024-04-14' and '2024-02-14' lie 30 days to either side, and '2023-09-15' is six
// months back. Move this day and those must move with it.
const shopdata::Day k_today = shopdata::Day::from_civil(2024, 3, 15);

// A database file as the engine makes it (schema, width checks, users) in a folder of its own.
class TempDatabase {
public:
    TempDatabase() {
        // Two random numbers in the folder name keep apart databases that exist at the same
        // moment, whether from two shops in one test or from test programs running in parallel.
        std::random_device rd;
        m_dir = std::filesystem::temp_directory_path() / ("vq_shopdata_" + std::to_string(rd()) + std::to_string(rd()));
        std::filesystem::create_directories(m_dir);
        m_file = (m_dir / "autodsn100.db").string();
        // A constructor cannot use the ASSERT macros, which return from the function, so a failure
        // here is only recorded and construction goes on. The status text is GBK and is converted
        // so that the test log stays readable.
        rt::sql::Status s = db::create_database(m_file, schema::ddl(), "dba", "shop-test-pass", db::quick_password_cost);
        EXPECT_TRUE(s.is_ok()) << rt::gbk_to_utf8(s.text);
    }
    ~TempDatabase() {
        // The error_code overload reports a failed removal instead of throwing; an exception
        // leaving a destructor would end the whole test program.
        std::error_code ec;
        std::filesystem::remove_all(m_dir, ec);
    }
    // A copy would own the same folder, and the first of the two to be destroyed would delete the
    // database under the other.
    TempDatabase(const TempDatabase&) = delete;
    TempDatabase& operator=(const TempDatabase&) = delete;
    const std::string& file() const { return m_file; }

private:
    std::filesystem::path m_dir;
    std::string m_file;
};

// A freshly made database filled by the generator, with the connection used to query it. The
// constructor does all the work, so a test gets a complete shop or an exception from fill. The
// tests read through rows(), on which value(), count(), columns() and digest() are built.
class ShopDb {
public:
    explicit ShopDb(shopdata::Scale scale, std::uint64_t seed = 7) {
        // Without SQLITE_OPEN_CREATE a missing file is an error here, so the generator cannot be
        // handed a new, empty database by accident. m_file is a member and therefore already built
        // when this body runs.
        sqlite3_open_v2(m_file.file().c_str(), &m_db, SQLITE_OPEN_READWRITE, nullptr);
        m_counts = shopdata::fill(m_db, {scale, seed, k_today});
    }
    // The connection closes in the destructor body, before the members are destroyed, so the file
    // is no longer open when TempDatabase removes its folder. sqlite3_close refuses while
    // statements are pending, which is why rows() finalizes its own.
    ~ShopDb() { sqlite3_close(m_db); }
    ShopDb(const ShopDb&) = delete;
    ShopDb& operator=(const ShopDb&) = delete;

    sqlite3* handle() const { return m_db; }
    const shopdata::RowCounts& counts() const { return m_counts; }

    // Every row of a query; NULL values as std::nullopt.
    std::vector<std::vector<std::optional<std::string>>> rows(const std::string& sql) const {
        sqlite3_stmt* stmt = nullptr;
        std::vector<std::vector<std::optional<std::string>>> result;
        // A failed prepare leaves stmt null, so there is nothing to finalize on this path. The
        // test is marked as failed and the caller gets no rows; count() then throws on the missing
        // number.
        if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            ADD_FAILURE() << sql << ": " << sqlite3_errmsg(m_db);
            return result;
        }
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            std::vector<std::optional<std::string>> row;
            for (int i = 0; i < sqlite3_column_count(stmt); ++i) {
                // SQLite turns numbers into text here and returns a null pointer for SQL NULL. The
                // buffer lasts only until the next step or finalize, so the text is copied into
                // the row at once.
                auto text = sqlite3_column_text(stmt, i);
                if (text)
                    row.emplace_back(reinterpret_cast<const char*>(text));
                else
                    row.emplace_back(std::nullopt);
            }
            result.push_back(std::move(row));
        }
        sqlite3_finalize(stmt);
        return result;
    }

    // The first column of the first row. No row at all and a NULL both come back as "<null>".
    std::string value(const std::string& sql) const {
        auto r = rows(sql);
        return r.empty() || !r[0][0] ? "<null>" : *r[0][0];
    }

    // std::stoll throws on "<null>", so a query that yields no number fails its test instead of
    // passing as zero.
    std::int64_t count(const std::string& sql) const { return std::stoll(value(sql)); }

    // Table -> (column -> declared type, lower case), for the shop's tables (the users the
    // database was made with are not shop data).
    std::map<std::string, std::map<std::string, std::string>> columns() const {
        std::map<std::string, std::map<std::string, std::string>> result;
        // The names come from the database itself, so a table added to the schema is picked up by
        // the digest and by the width, date and row-count checks without a change here.
        for (auto& t : rows("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'vq_db_users'"))
            for (auto& c : rows("PRAGMA table_info(\"" + *t[0] + "\")")) {
                std::string type = c[2].value_or("");
                for (auto& ch : type)
                    ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
                result[*t[0]][*c[1]] = type;
            }
        return result;
    }

    // A digest of every stored value of every table, in table and row order.
    std::uint64_t digest() const {
        // Each byte is xored in and the result multiplied, in 64-bit arithmetic that wraps, so the
        // order of the bytes counts as well as their values.
        std::uint64_t hash = 0xcbf29ce484222325ULL;
        auto mix = [&](std::string_view bytes) {
            for (unsigned char c : bytes)
                hash = (hash ^ c) * 0x100000001b3ULL;
            // A closing 0xff, a byte that never occurs in UTF-8, marks the end of each value.
            // Without it "ab" followed by "c" would hash like "a" followed by "bc".
            hash = (hash ^ 0xff) * 0x100000001b3ULL;
        };
        for (const auto& [table, cols] : columns()) {
            mix(table);
            // Row order must be fixed for two digests to be comparable, hence the rowid; the
            // tables come sorted from the map. Stored values get a "v" in front, so the text
            // "null" is mixed as "vnull" and differs from a real NULL.
            for (auto& row : rows("SELECT * FROM \"" + table + "\" ORDER BY rowid"))
                for (auto& v : row)
                    mix(v ? "v" + *v : "null");
        }
        return hash;
    }

private:
    // Must stay a member of its own beside the raw handle: members are destroyed after the
    // destructor body, so the folder goes only once the connection is closed.
    TempDatabase m_file;
    sqlite3* m_db = nullptr;
    shopdata::RowCounts m_counts;
};

TEST(ShopData, SameSeedAndDayGiveTheSameShop) {
    // Both shops use the default seed 7 but live in separate files, so equal digests show that
    // nothing from the path, the clock or the first run leaks into the rows.
    ShopDb first(shopdata::Scale::Tiny);
    ShopDb second(shopdata::Scale::Tiny);
    EXPECT_EQ(first.counts(), second.counts());
    EXPECT_EQ(first.digest(), second.digest());

    ShopDb other_seed(shopdata::Scale::Tiny, 8);
    EXPECT_NE(first.digest(), other_seed.digest());
}

TEST(ShopData, TinyScaleFillsEveryTableWithAHandfulOfRows) {
    ShopDb shop(shopdata::Scale::Tiny);
    auto tables = shop.columns();
    // Equal sizes here, together with the at() lookup for each table below, mean that the reported
    // names are exactly the tables of the schema: none missing and none extra.
    EXPECT_EQ(shop.counts().size(), tables.size());
    for (const auto& [table, cols] : tables) {
        SCOPED_TRACE(table);
        std::int64_t rows = shop.count("SELECT count(*) FROM \"" + table + "\"");
        EXPECT_GE(rows, 1);
        EXPECT_LE(rows, 120);
        EXPECT_EQ(shop.counts().at(table), rows);
    }
    // The order count of the Tiny scale is pinned exactly, whereas the other tables only have to
    // stay between 1 and 120 rows.
    EXPECT_EQ(shop.count("SELECT count(*) FROM VQ_kvrp_wtd_repair_main"), 24);
}

TEST(ShopData, RefusesADatabaseThatAlreadyHoldsShopData) {
    ShopDb shop(shopdata::Scale::Tiny);
    std::uint64_t before = shop.digest();
    // The second call uses another seed, so rows written over or added to the old ones would show
    // in the digest, which must be the same as before the refused call.
    EXPECT_THROW(shopdata::fill(shop.handle(), {shopdata::Scale::Tiny, 9, k_today}), std::runtime_error);
    EXPECT_EQ(shop.digest(), before);
}

TEST(ShopData, RefusesADatabaseTheEngineDidNotMake) {
    // An empty database, and one with the bare tables but without the engine's width checks and
    // users: the generator never makes tables itself.
    for (bool with_tables : {false, true}) {
        SCOPED_TRACE(with_tables ? "bare tables" : "empty");
        sqlite3* db = nullptr;
        sqlite3_open(":memory:", &db);
        db::install_dialect(db);
        if (with_tables) {
            // An ASSERT, because if the tables could not be made, the exception expected below
            // would come from an empty database and say nothing about the bare-tables case.
            ASSERT_EQ(sqlite3_exec(db, std::string(schema::ddl()).c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        }
        EXPECT_THROW(shopdata::fill(db, {shopdata::Scale::Tiny, 7, k_today}), std::runtime_error);
        sqlite3_close(db);
    }
}

TEST(ShopData, TheFilledDatabaseStillRefusesTooLongTexts) {
    // The rows go in under the engine's width checks, which stay in force afterwards.
    ShopDb shop(shopdata::Scale::Tiny);
    // The check can only fire on rows that are updated, so the shop has to be filled first. 200
    // ASCII characters are 200 GBK bytes, far more than a plate column takes.
    std::string too_long(200, 'x');
    std::string sql = "UPDATE VQ_kvrp_wtd_repair_main SET cp = '" + too_long + "'";
    EXPECT_NE(sqlite3_exec(shop.handle(), sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
}

// Texts, numbers and dates in the forms the system's columns hold, at the demo scale.
class DemoShop : public ::testing::Test {
protected:
    // The demo shop is costly to build, so it is made once and shared by all tests of this
    // fixture. They only read from it; a test that wrote to it would change what the tests after
    // it see.
    static void SetUpTestSuite() { s_shop = new ShopDb(shopdata::Scale::Demo); }
    static void TearDownTestSuite() {
        // Deleting the shop closes its connection and removes its folder, which a static pointer
        // would not do by itself at program end.
        delete s_shop;
        s_shop = nullptr;
    }
    static ShopDb* s_shop;
};
ShopDb* DemoShop::s_shop = nullptr;

TEST_F(DemoShop, EveryTextFitsItsColumnInGbkBytes) {
    // Counts the values really compared. The bound at the end keeps the test from passing on loops
    // that found no char column or no data.
    std::int64_t checked = 0;
    for (const auto& [table, cols] : s_shop->columns())
        for (const auto& [column, type] : cols) {
            // rfind with position 0 tests for a prefix, so only types that begin with "char(" are
            // taken.
            if (type.rfind("char(", 0) != 0)
                continue;
            // For "char(20)" the rest is "20)", and std::stoul stops at the bracket, giving 20.
            std::size_t width = std::stoul(type.substr(5));
            for (auto& row : s_shop->rows("SELECT DISTINCT \"" + column + "\" FROM \"" + table + "\"")) {
                if (!row[0])
                    continue;
                ++checked;
                SCOPED_TRACE(table + "." + column + " = " + *row[0]);
                // The fit has to hold before the size means anything, hence ASSERT here and EXPECT
                // below. The width counts GBK bytes: "浙A12345" takes 2 + 6 = 8 of them, though it
                // is 9 bytes long in UTF-8.
                ASSERT_TRUE(rt::utf8_fits_gbk(*row[0]));
                EXPECT_LE(rt::utf8_to_gbk(*row[0]).size(), width);
            }
        }
    EXPECT_GT(checked, 10000);
}

TEST_F(DemoShop, StoredDatesAreCanonicalAndDateColumnsHoldMidnight) {
    for (const auto& [table, cols] : s_shop->columns())
        for (const auto& [column, type] : cols) {
            if (type != "date" && type != "datetime")
                continue;
            for (auto& row : s_shop->rows("SELECT DISTINCT \"" + column + "\" FROM \"" + table + "\"")) {
                if (!row[0])
                    continue;
                SCOPED_TRACE(table + "." + column + " = " + *row[0]);
                auto parsed = db::parse_stored_datetime(*row[0]);
                ASSERT_TRUE(parsed);
                // Parsing and writing back must reproduce the text exactly. One fixed form is what
                // lets the queries compare dates as plain strings.
                EXPECT_EQ(db::stored_text(*parsed), *row[0]);
                if (type == "date") {
                    // The first ten characters are the date, as in "2024-03-15", so position 10
                    // starts at the blank before the time.
                    EXPECT_EQ(row[0]->substr(10), " 00:00:00");
                }
            }
        }
}

TEST_F(DemoShop, PlatesAndMobilesAreWellFormed) {
    const std::regex plate(utf8(u8"(京|津|沪|渝|冀|豫|云|辽|黑|湘|皖|鲁|新|苏|浙|赣|鄂|桂|甘|晋|蒙|陕|吉|闽|贵|粤|青|川|宁|琼)"
                                u8"[A-HJ-NP-Z][0-9A-HJ-NP-Z]{5}"));
    // One, then 3, 5 or 8, then nine digits: eleven in all.
    const std::regex mobile("1[358][0-9]{9}");
    struct Case {
        const char* table;
        const char* column;
        const std::regex& pattern;
    };
    const Case cases[] = {
        {"BA_kvrp_repair_repaircustomer_info", "mc", plate},
        {"VQ_kvrp_wtd_repair_main", "cp", plate},
        {"VQ_kvrp_repair_shouhou_service", "cp", plate},
        {"VQ_kvrp_repair_shouhou_tousu", "cp", plate},
        {"VQ_kvrp_repair_yuyue", "cp", plate},
        {"BA_kvrp_repair_repaircustomer_info", "mobile", mobile},
        {"VQ_kvrp_wtd_repair_main", "czdh", mobile},
        {"VQ_kvrp_wtd_repair_main", "lxdh", mobile},
        {"VQ_kvrp_repair_shouhou_service", "czdh", mobile},
        {"VQ_kvrp_repair_shouhou_tousu", "ts_phone", mobile},
        {"VQ_kvrp_repair_yuyue", "mobile", mobile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.table) + "." + c.column);
        auto values = s_shop->rows(std::string("SELECT ") + c.column + " FROM " + c.table);
        // Without this an empty table would pass, as the loop below would check nothing. A NULL
        // plate or number also counts as a failure.
        ASSERT_FALSE(values.empty());
        for (auto& row : values) {
            ASSERT_TRUE(row[0]);
            EXPECT_TRUE(std::regex_match(*row[0], c.pattern)) << *row[0];
        }
    }
    // count(*) includes NULLs and count(DISTINCT) does not, so a difference of zero rules out both
    // repeated and missing plates. The mileage test relies on a plate standing for one vehicle.
    EXPECT_EQ(s_shop->count("SELECT count(*) - count(DISTINCT mc) FROM BA_kvrp_repair_repaircustomer_info"), 0);
}

TEST_F(DemoShop, DocumentNumbersFollowTheShopsRules) {
    // Repair orders "WX" + day + serial, unique; complaints "TS" + yymmdd + a running serial from the
    // reception window, or "TS" + yyyymmdd + "0001" + a random part from the single card.
    EXPECT_EQ(s_shop->count("SELECT count(*) FROM VQ_kvrp_wtd_repair_main WHERE yw_code NOT GLOB "
                            "'WX[0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9][0-9]'"),
              0);
    EXPECT_EQ(s_shop->count("SELECT count(DISTINCT yw_code) FROM VQ_kvrp_wtd_repair_main"),
              s_shop->count("SELECT count(*) FROM VQ_kvrp_wtd_repair_main"));
    // The order matters: the serial check below walks the complaints by day and then by xh, and
    // expects the numbers to rise in that sequence.
    auto complaints = s_shop->rows("SELECT yw_code, ts_date FROM VQ_kvrp_repair_shouhou_tousu ORDER BY ts_date, xh");
    int last_serial = 0, reception = 0, single_card = 0;
    for (auto& row : complaints) {
        const std::string& number = *row[0];
        // Cuts the separators out of the stored date: "2024-03-15 ..." becomes "20240315", and
        // substr(2) of that gives the short form "240315".
        std::string day = row[1]->substr(0, 4) + row[1]->substr(5, 2) + row[1]->substr(8, 2);
        // The length tells the two forms apart: 2 + 6 + 4 = 12 characters from the reception
        // window, against at least 14 for the fixed start of a single-card number.
        if (number.size() == 12) {
            EXPECT_EQ(number.substr(0, 8), "TS" + day.substr(2)) << number;
            int serial = std::stoi(number.substr(8));
            // The serial does not restart with a new day. If the last reception complaint of one
            // day ends in 0007, the next one ends in 0008 whatever its date; single-card
            // complaints in between leave the count alone.
            EXPECT_EQ(serial, last_serial + 1) << number;
            last_serial = serial;
            ++reception;
        } else {
            EXPECT_EQ(number.substr(0, 14), "TS" + day + "0001") << number;
            EXPECT_LE(number.size(), 16u);
            ++single_card;
        }
    }
    // Both forms have to occur, or one branch of the loop would have gone untested.
    EXPECT_GT(reception, 0);
    EXPECT_GT(single_card, 0);
}

TEST_F(DemoShop, LinesAndFollowUpsJoinWhatTheyBelongTo) {
    struct Case {
        const char* what;
        std::string orphans;
    };
    // Each query counts the rows that break a rule, so every result must be 0. Comparisons with
    // NULL are not true, so orders without a js_date or gjwg_date drop out of the date check.
    // Dates compare as text: '2024-03-15 17:00:00' sorts before '2024-03-16', so orders from any
    // hour of today are accepted. The totals allow 0.001, a tenth of a cent, for rounding in
    // floating-point sums.
    const Case cases[] = {
        {"labour items", "SELECT count(*) FROM VQ_kvrp_wtd_repair_xiangmu WHERE yw_code NOT IN "
                         "(SELECT yw_code FROM VQ_kvrp_wtd_repair_main)"},
        {"orders of unknown customers", "SELECT count(*) FROM VQ_kvrp_wtd_repair_main WHERE khcode NOT IN "
                                        "(SELECT customer_id FROM BA_kvrp_repair_repaircustomer_info)"},
        {"follow-ups", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_service WHERE by_2 NOT IN "
                       "(SELECT yw_code FROM VQ_kvrp_wtd_repair_main WHERE js_date IS NOT NULL)"},
        {"questionnaires", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_genzong WHERE yw_code NOT IN "
                           "(SELECT by_2 FROM VQ_kvrp_repair_shouhou_service WHERE sm = '" + utf8(u8"已跟踪") + "')"},
        {"complaint lines", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_tousu_bz WHERE yw_code NOT IN "
                            "(SELECT yw_code FROM VQ_kvrp_repair_shouhou_tousu)"},
        {"complaint orders", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_tousu WHERE wx_code NOT IN "
                             "(SELECT yw_code FROM VQ_kvrp_wtd_repair_main)"},
        {"purchase lines", "SELECT count(*) FROM VQ_kvrp_qipei_JH_Stock_detail WHERE yw_code NOT IN "
                           "(SELECT yw_code FROM VQ_kvrp_qipei_JH_Stock_main)"},
        {"material issues", "SELECT count(*) FROM VQ_kvrp_repair_lingliao_main WHERE yw_code NOT IN "
                            "(SELECT yw_code FROM VQ_kvrp_wtd_repair_main)"},
        {"tool issue lines", "SELECT count(*) FROM VQ_kvrp_qipei_GJ_outstore_detail WHERE yw_code NOT IN "
                             "(SELECT yw_code FROM VQ_kvrp_qipei_GJ_outstore_main)"},
        {"settled before opened", "SELECT count(*) FROM VQ_kvrp_wtd_repair_main WHERE js_date < yw_date "
                                  "OR gjwg_date < yw_date OR js_date < gjwg_date"},
        {"orders after today", "SELECT count(*) FROM VQ_kvrp_wtd_repair_main WHERE yw_date >= '2024-03-16'"},
        {"order totals", "SELECT count(*) FROM VQ_kvrp_wtd_repair_main WHERE abs(zje - wxfzj - clfzj - fjfzj) > 0.001"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(s_shop->count(c.orphans), 0);
    }
}

TEST_F(DemoShop, MileageGrowsWithEachVisitOfAVehicle) {
    std::map<std::string, long> last;
    int visits = 0;
    // The visits of all vehicles come mixed in order of time, and the map keeps the latest reading
    // for each plate. xh settles the order of visits with the same yw_date.
    for (auto& row : s_shop->rows("SELECT cp, jclc FROM VQ_kvrp_wtd_repair_main ORDER BY yw_date, xh")) {
        // An order without a reading is passed over and leaves the last known one in place: after
        // 52000, NULL, 53500 the third visit is compared with 52000.
        if (!row[1])
            continue;
        long mileage = std::stol(*row[1]);
        auto found = last.find(*row[0]);
        if (found != last.end()) {
            // An equal reading is allowed; only a falling one is an error.
            EXPECT_GE(mileage, found->second) << *row[0];
            ++visits;
        }
        last[*row[0]] = mileage;
    }
    // Counts comparisons, not orders, so the data must hold many vehicles that came back.
    EXPECT_GT(visits, 1000);
}

// The days and states that reminders, lists and searches must get right are all in the data.
TEST_F(DemoShop, HoldsTheCasesTheWindowsMustGetRight) {
    struct Case {
        const char* what;
        std::string sql;
    };
    // substr(birthday, 6, 5) takes month and day, '02-29' out of '1980-02-29 00:00:00'. IS NOT,
    // unlike <>, also keeps orders whose xllb is NULL. The status texts must match to the
    // character: tool orders (xszt = 2) are written with 帐, parts receipts (xszt = 1) with 账, and
    // mixing them up finds nothing.
    const Case cases[] = {
        {"birthday on 29 February", "SELECT count(*) FROM BA_kvrp_repair_repaircustomer_info WHERE substr(birthday, 6, 5) = '02-29'"},
        {"birthday around New Year", "SELECT count(*) FROM BA_kvrp_repair_repaircustomer_info WHERE substr(birthday, 6, 5) >= '12-26' OR substr(birthday, 6, 5) <= '01-06'"},
        {"no birthday", "SELECT count(*) FROM BA_kvrp_repair_repaircustomer_info WHERE birthday IS NULL"},
        {"insurance ending within 30 days", "SELECT count(*) FROM BA_kvrp_repair_repaircustomer_info WHERE bx_datee BETWEEN '2024-03-15' AND '2024-04-14'"},
        {"insurance expired", "SELECT count(*) FROM BA_kvrp_repair_repaircustomer_info WHERE bx_datee < '2024-03-15'"},
        {"vehicle licence due", "SELECT count(*) FROM BA_kvrp_repair_repaircustomer_info WHERE ns_date BETWEEN '2024-03-15' AND '2024-04-14'"},
        {"driving licence due", "SELECT count(*) FROM BA_kvrp_repair_repaircustomer_info WHERE sc_date BETWEEN '2024-03-15' AND '2024-04-14'"},
        {"active staff", "SELECT count(*) FROM BA_kvrp_receive_psn_info WHERE tybz = 0"},
        {"stopped staff", "SELECT count(*) FROM BA_kvrp_receive_psn_info WHERE tybz = 1"},
        {"staff flag 2", "SELECT count(*) FROM BA_kvrp_receive_psn_info WHERE tybz = 2"},
        {"staff without flag", "SELECT count(*) FROM BA_kvrp_receive_psn_info WHERE tybz IS NULL"},
        {"unassigned follow-ups", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_service WHERE by_1 IS NULL"},
        {"recent unassigned follow-ups", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_service WHERE by_1 IS NULL AND js_date >= '2024-03-01'"},
        {"assigned, not yet called", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_service WHERE sm = '" + utf8(u8"未回访") + "'"},
        {"quotations", "SELECT count(*) FROM VQ_kvrp_wtd_repair_main WHERE xllb = '" + utf8(u8"报价") + "'"},
        {"orders without category", "SELECT count(*) FROM VQ_kvrp_wtd_repair_main WHERE xllb IS NULL"},
        {"orders still in the workshop", "SELECT count(*) FROM VQ_kvrp_wtd_repair_main WHERE djzt = '" + utf8(u8"未结算") + "' AND xllb IS NOT '" + utf8(u8"报价") + "'"},
        {"completed, not settled", "SELECT count(*) FROM VQ_kvrp_wtd_repair_main WHERE djzt = '" + utf8(u8"完工未结算") + "'"},
        {"settled orders exempt from the restriction", "SELECT count(*) FROM VQ_kvrp_wtd_repair_main WHERE zt = '" + utf8(u8"是") + "'"},
        {"lapsed vehicles", "SELECT count(DISTINCT cp) FROM VQ_kvrp_wtd_repair_main WHERE cp NOT IN (SELECT cp FROM VQ_kvrp_wtd_repair_main WHERE yw_date > '2023-09-15')"},
        {"owners too long for a complaint", "SELECT count(*) FROM BA_kvrp_repair_repaircustomer_info WHERE length(cz) > 5"},
        {"audited complaints", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_tousu WHERE sh = 1"},
        {"handled complaints", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_tousu WHERE ischuli = 1"},
        {"new complaints", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_tousu WHERE sh = 0"},
        {"settlements on account", "SELECT count(*) FROM VQ_kvrp_repair_jiesuan_main WHERE by_1 = '" + utf8(u8"挂账") + "'"},
        {"cheque settlements", "SELECT count(*) FROM VQ_kvrp_repair_jiesuan_main WHERE rzfangshi = '0'"},
        {"tool orders not yet paid", "SELECT count(*) FROM VQ_kvrp_qipei_JH_Stock_main WHERE xszt = 2 AND zt = '" + utf8(u8"未入帐") + "'"},
        {"unposted parts receipts", "SELECT count(*) FROM VQ_kvrp_qipei_JH_Stock_main WHERE xszt = 1 AND zt = '" + utf8(u8"未入账") + "'"},
        {"sundry fees without a name", "SELECT count(*) FROM VQ_kvrp_wtd_repair_otherfree WHERE fymc IS NULL"},
        {"upcoming appointments", "SELECT count(*) FROM VQ_kvrp_repair_yuyue WHERE yy_date >= '2024-03-16'"},
        {"non-operating entries paid by cheque", "SELECT count(*) FROM qt_yywsz WHERE by_2 <> 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Only the presence of each case is required, not a number, so the generator's proportions
        // may change as long as no case disappears.
        EXPECT_GT(s_shop->count(c.sql), 0);
    }
}

// A person who tries a window of the demo shop on the last month finds rows in each: complaints
// in every stage, follow-ups in every state, tool orders paid and unpaid, fees, entries, issues.
TEST_F(DemoShop, TheLastMonthHoldsRowsForEveryWindow) {
    // The quotes are part of the value, so it can be appended to a condition as a finished SQL
    // literal.
    const std::string since = "'2024-02-14'";
    // Wraps a text as an SQL literal without escaping, so it suits only texts that contain no
    // single quote.
    const auto text = [](const char8_t* t) { return "'" + utf8(t) + "'"; };
    struct Case {
        const char* what;
        std::string sql;
    };
    // An open complaint is one whose ischuli is NULL, not 0, so the second case tests with IS
    // NULL. The questionnaires carry no date condition of their own: they are joined to their
    // follow-up through by_2 and dated by its gz_date.
    const Case cases[] = {
        {"complaints audited and handled", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_tousu WHERE sh = 1 AND ischuli = 1 AND ts_date >= " + since},
        {"complaints audited, not handled", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_tousu WHERE sh = 1 AND ischuli IS NULL AND ts_date >= " + since},
        {"complaints not audited", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_tousu WHERE sh = 0 AND ts_date >= " + since},
        {"follow-ups not assigned", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_service WHERE by_1 IS NULL AND js_date >= " + since},
        {"follow-ups not called", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_service WHERE sm = " + text(u8"未回访") + " AND js_date >= " + since},
        {"follow-ups called, normal", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_service WHERE sm = " + text(u8"回访过,正常") + " AND js_date >= " + since},
        {"follow-ups called, abnormal", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_service WHERE sm = " + text(u8"回访过,异常") + " AND js_date >= " + since},
        {"follow-ups followed up", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_service WHERE sm = " + text(u8"已跟踪") + " AND js_date >= " + since},
        {"questionnaires", "SELECT count(*) FROM VQ_kvrp_repair_shouhou_service s, VQ_kvrp_repair_shouhou_genzong g WHERE s.by_2 = g.yw_code AND s.gz_date >= " + since},
        {"tool orders paid", "SELECT count(*) FROM VQ_kvrp_qipei_JH_Stock_main WHERE xszt = 2 AND zt = " + text(u8"已入帐") + " AND zd_date >= " + since},
        {"tool orders not paid", "SELECT count(*) FROM VQ_kvrp_qipei_JH_Stock_main WHERE xszt = 2 AND zt = " + text(u8"未入帐") + " AND zd_date >= " + since},
        {"sundry fees", "SELECT count(*) FROM VQ_kvrp_wtd_repair_otherfree WHERE qt_date >= " + since},
        {"non-operating entries", "SELECT count(*) FROM qt_yywsz WHERE yw_date >= " + since},
        {"tool issues", "SELECT count(*) FROM VQ_kvrp_qipei_GJ_outstore_main WHERE rq >= " + since},
        {"settlement ledger", "SELECT count(*) FROM VQ_kvrp_repair_jiesuan_main WHERE yw_date >= " + since},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_GT(s_shop->count(c.sql), 0);
    }
}

} // namespace
