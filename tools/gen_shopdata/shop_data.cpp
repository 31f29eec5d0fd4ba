// Draws the generated shop and writes it: first the lists and the vehicles, then the repair orders
// in date order with everything that follows from each (labour, parts, fees, settlement,
// follow-up, questionnaire), then complaints, appointments, the parts side and the ledgers.
// Each part draws from its own random stream; one draw per statement keeps the order fixed.

#include "tools/gen_shopdata/shop_data.h"

#include "database/dialect.h"
#include "database/users.h"
#include "schema/schema.h"
#include "tools/gen_shopdata/rng.h"
#include "tools/gen_shopdata/table_writer.h"
#include "tools/gen_shopdata/vocabulary.h"

#include <sqlite3.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <set>
#include <stdexcept>
#include <vector>

namespace shopdata {
namespace {

// Volumes for one scale. plan_for fills it by position, so a field added or moved here has to be
// added or moved in the three rows there as well.
struct Plan {
    // Must be at least 4: make_lists marks the last three rows as not active, and active_staff
    // needs somebody left. Tiny's 7 leave 4.
    int staff;
    // Used as an index bound into car_types(), so it may not exceed the length of that list.
    int car_types;
    int vehicles;
    int orders;
    // Length of the shop's history in days; the builder's first day is today minus this.
    int span_days;
    // Base number only: make_complaints adds up to a tenth more about recently settled orders, so
    // Demo's 80 can become 88 while Tiny's 4 / 10 adds none.
    int complaints;
    int appointments;
    int part_receipts;
    // Base number only: make_part_documents adds a fifth from the last month, so Demo writes 30 +
    // 6 and Tiny 2 + 0.
    int tool_orders;
    int purchase_returns;
    int sales;
    int sales_returns;
    int tool_issues;
    int vouchers;
    int non_operating;
};

Plan plan_for(Scale scale) {
    switch (scale) {
    case Scale::Tiny:
        return {7, 6, 8, 24, 365, 4, 4, 3, 2, 1, 3, 1, 2, 4, 4};
    case Scale::Demo:
        return {10, 18, 300, 4000, 1461, 80, 40, 160, 30, 15, 400, 20, 60, 120, 150};
    case Scale::Bench:
        return {16, 18, 20000, 100000, 2191, 1500, 600, 2000, 300, 150, 5000, 200, 800, 600, 1500};
    }
    // Reached just for a value outside the enumerators; the recursion stops at once because Tiny
    // has a case of its own.
    return plan_for(Scale::Tiny);
}

// Document number: prefix, the day as yyyymmdd, then the number padded with zeros, so "WX", 7 and
// width 4 end in 0007. The width is a minimum: 12345 at width 4 prints all five digits. Uniqueness
// comes from the callers, which count per day and use a prefix for each kind of document.
std::string serial(const char* prefix, Day day, int number, int width) {
    char digits[16];
    std::snprintf(digits, sizeof digits, "%0*d", width, number);
    return prefix + day.compact() + digits;
}

// Rounds cents to whole yuan.
std::int64_t yuan(std::int64_t cents) {
    // Integer division drops the remainder, so half a yuan is added first: 12349 gives 12300,
    // 12350 gives 12400. This rounds to nearest for amounts of zero or more.
    return (cents + 50) / 100 * 100;
}

// `percent` of an amount in cents, rounded to jiao (tenths of a yuan), as shop prices are.
std::int64_t share(std::int64_t cents, std::int64_t percent) {
    // Dividing by 1000 covers the percent and the step from cents to jiao together; 500 is half of
    // that. share(1234, 140) is (172760 + 500) / 1000 = 173 jiao, returned as 1730 cents.
    return (cents * percent + 500) / 1000 * 10;
}

// Hour and minute are taken as given, without a range check: 8 and 30 give 30600 seconds.
Moment at(Day day, int hour, int minute) {
    return {day, hour * 3600 + minute * 60};
}

// One staff row. is_active tests for a value before reading it, so a missing flag counts as not
// active; 0 passes, 1 and 2 do not.
struct Staff {
    std::string name;
    std::optional<std::int64_t> stop_flag;
    bool is_active() const { return stop_flag && *stop_flag < 2 && *stop_flag != 1; }
};

// A customer's car as the later steps need it. make_vehicles fills it, and make_orders goes on
// changing the two odometer fields.
struct Vehicle {
    std::string plate;
    std::string owner;
    std::string owner_initials;
    std::string mobile;
    std::string customer_id;
    std::string car_type;
    std::string engine;
    std::string chassis;
    std::string address;
    std::string source;
    bool company = false;
    // First and last day on which draft_orders may place an ordinary visit. A last day equal to
    // today marks a customer who still comes, and only those get the extra recent orders.
    Day first;
    Day last;
    // Relative frequency of visits, drawn from 1 to 6.
    int weight = 1;
    // Running reading, advanced order by order; this works because make_orders goes through the
    // orders in date order.
    std::int64_t odometer = 0;
    // No value until the first order, which therefore shows the starting reading unchanged.
    std::optional<Day> odometer_day;
};

// A catalogue entry with its generated code. The article is borrowed from the articles() list,
// which has to outlive the builder.
struct Part {
    std::string code;
    const Article* article;
    std::string car_type;
};

// What later parts of the shop need to know of a repair order.
struct OrderFacts {
    std::string number;
    // Index into m_vehicles, which make_vehicles fills before the first order and nobody resizes
    // afterwards.
    std::size_t vehicle;
    Moment opened;
    // No value for an order that is not settled; the follow-ups and complaints test this before
    // they read the day.
    std::optional<Moment> settled;
    std::optional<std::string> category;
    std::string receiver;
    std::string contact;
    std::string contact_phone;
    // False for about one order in a hundred. Such an order keeps its own rows but gets no ledger
    // row, no follow-up and no complaint.
    bool in_force = true;
    // settle() sets this from the ledger row, so it carries a result just for orders that are
    // settled and in force; others keep the default.
    bool paid_in_full = true;
};

// A row of the settlement ledger, held back until make_finance can sort the rows of all document
// kinds by day. Callers fill it by position, so the order of the fields matters.
struct LedgerRow {
    Day day;
    std::string number;
    std::optional<std::string> party;
    std::optional<std::string> plate;
    std::string kind;
    // Amounts in cents; what is still open is not stored but worked out as due less received when
    // the row is written.
    std::int64_t due;
    std::int64_t received;
    std::string way;
    std::optional<std::string> state;
    std::optional<std::int64_t> discount;
};

// Builds the shop in one pass. The steps write table rows and leave behind in the members what
// later steps refer to. The lists only grow, so an object is meant for a single build().
class ShopBuilder {
public:
    ShopBuilder(sqlite3* db, const Options& options)
        : m_db(db), m_options(options), m_plan(plan_for(options.scale)), m_today(options.today),
          m_first_day(options.today.plus(-plan_for(options.scale).span_days)) {}

    // The order is fixed by what each step reads: parts and vehicles need the car types, orders
    // need both, follow-ups need the payment result that settle() stores, and the finance step
    // needs every ledger row collected before it.
    RowCounts build() {
        make_lists();
        make_parts_and_stock();
        make_vehicles();
        make_orders();
        make_follow_ups();
        make_complaints();
        make_appointments();
        make_sms_outbox();
        make_part_documents();
        make_finance();
        RowCounts counts;
        // Assigned, not added up: a second writer for the same table would replace the first one's
        // count. That is why parts receipts and tool orders share their two writers.
        for (const auto& writer : m_writers)
            counts[writer->table()] = writer->rows();
        return counts;
    }

private:
    // Writers are held by pointer so that a returned reference stays valid when the vector grows;
    // the steps keep several of them open at once. Values must later be given in the order of
    // `columns`.
    TableWriter& writer(const std::string& table, std::string_view columns) {
        m_writers.push_back(std::make_unique<TableWriter>(m_db, table, columns));
        return *m_writers.back();
    }

    // The same name gives the same draws again, so each use needs a name of its own.
    Rng stream(const char* name) const { return Rng(m_options.seed, name); }

    // Takes one draw and needs at least one active name, since drawing from an empty list divides
    // by zero.
    const std::string& active_staff(Rng& rng) const { return rng.pick(m_active_staff); }

    // Someone who took cars in on `day`: the stopped staff member worked until half a year ago.
    const std::string& receiver_on(Rng& rng, Day day) const {
        // The chance is drawn only for days more than 180 days back, so how many draws are used
        // depends on the day. The choice is 15 percent the stopped member, otherwise an active
        // one.
        if (day < m_today.plus(-180) && rng.percent(15))
            return m_stopped_staff;
        return active_staff(rng);
    }

    // Both ends can be drawn. When `to` lies before `from` the span is held at 0 and the result is
    // `from`, with one draw still used.
    Day random_day(Rng& rng, Day from, Day to) const {
        return from.plus(rng.range(0, std::max<std::int64_t>(0, to.minus(from))));
    }

    // Whole minutes from from_hour up to but without to_hour: 8 and 18 give 08:00 to 17:59.
    Moment working_moment(Rng& rng, Day day, int from_hour = 8, int to_hour = 18) const {
        int minutes = static_cast<int>(rng.range(from_hour * 60, to_hour * 60 - 1));
        return {day, minutes * 60};
    }

    // ------------------------------------------------------------------ lists

    void make_lists() {
        Rng rng = stream("lists");
        // Shared by staff and recipients, so no recipient bears the name of a staff member.
        std::set<std::string> taken;
        auto unique_name = [&] {
            // Draws again until the name is new; ends only while person_name can form more names
            // than are asked for here.
            for (;;) {
                std::string name = person_name(rng).text;
                if (taken.insert(name).second)
                    return name;
            }
        };

        // The last three staff rows are not active: stopped (1), flag 2 and no flag at all.
        auto& staff = writer("BA_kvrp_receive_psn_info", "jcr tybz");
        for (int i = 0; i < m_plan.staff; ++i) {
            // Starts with flag 0, the active state; the branches below change it for the last
            // three rows.
            Staff s{unique_name(), 0};
            // With 7 staff, i = 4, 5 and 6 give 3, 2 and 1, and so flag 1, flag 2 and no flag.
            int from_end = m_plan.staff - i;
            if (from_end == 3)
                s.stop_flag = 1;
            else if (from_end == 2)
                s.stop_flag = 2;
            else if (from_end == 1)
                s.stop_flag = std::nullopt;
            staff.text(s.name).integer(s.stop_flag).insert();
            // Active names go to the pool the other steps draw from, and flag 1 to
            // m_stopped_staff. The rows with flag 2 and without a flag exist in the table alone,
            // so no document carries their names.
            if (s.is_active())
                m_active_staff.push_back(s.name);
            else if (s.stop_flag == 1)
                m_stopped_staff = s.name;
        }

        auto& types = writer("BA_kvrp_car_type_info", "mc");
        for (int i = 0; i < m_plan.car_types; ++i) {
            m_car_types.push_back(car_types()[i]);
            types.text(m_car_types.back()).insert();
        }

        writer("vq_kvrp_car_repair_xxtx", "id io shu").integer(102).text("t").integer(7).insert();

        auto& suppliers_table = writer("BA_kvrp_gonghuoshang_info", "gys_code gys_name");
        for (std::size_t i = 0; i < suppliers().size(); ++i) {
            char code[32];
            // Codes count from 1, not from the list index: the first supplier is GYS001.
            std::snprintf(code, sizeof code, "GYS%03zu", i + 1);
            suppliers_table.text(code).text(suppliers()[i]).insert();
        }
        auto& warehouses_table = writer("BA_kvrp_cangku_info", "ck_code mc");
        for (std::size_t i = 0; i < warehouses().size(); ++i) {
            char code[32];
            std::snprintf(code, sizeof code, "CK%02zu", i + 1);
            warehouses_table.text(code).text(warehouses()[i]).insert();
        }
        auto& currencies = writer("BA_kvrp_bizhong_info", "code namez");
        static const char* const currency_list[][2] = {{"RMB", "人民币"}, {"USD", "美元"}, {"HKD", "港币"}, {"EUR", "欧元"}};
        for (const auto& currency : currency_list)
            currencies.text(currency[0]).text(currency[1]).insert();
        auto& units_table = writer("BA_kvrp_unit_info", "mc");
        for (const auto& unit : units())
            units_table.text(unit).insert();
        auto& recipients = writer("BA_kvrp_lingliao_psn_info", "mc");
        // make_part_documents picks who receives tools from these five.
        for (int i = 0; i < 5; ++i) {
            m_recipients.push_back(unique_name());
            recipients.text(m_recipients.back()).insert();
        }
        // The shop's first operator: the audit right, and no password until the first login sets
        // one (the generator never writes a password or its hash).
        writer("BA_kvrp_czy_info", "czy_id czy_name ry_code sh_right")
            .text("0001")
            .text("管理员")
            .text("0001")
            .integer(1)
            .insert();
    }

    void make_parts_and_stock() {
        Rng rng = stream("parts");
        auto& master = writer("ba_car_partinfo_list",
                              "配件编码 配件名称规格 所属车型 单位 进价");
        // Two counters, so tools and parts are numbered without gaps in their own ranges, T0001
        // onward and P10001 onward, however they are mixed in the list.
        int part_number = 10001, tool_number = 1;
        for (std::size_t i = 0; i < articles().size(); ++i) {
            const Article& a = articles()[i];
            char code[16];
            if (a.tool)
                std::snprintf(code, sizeof code, "T%04d", tool_number++);
            else
                std::snprintf(code, sizeof code, "P%05d", part_number++);
            // Articles that are not universal go round the car types by list position: with 6
            // types, index 8 gets type 2.
            Part part{code, &a, a.universal ? "通用" : m_car_types[i % m_car_types.size()]};
            master.text(part.code).text(a.name).text(part.car_type).text(a.unit).cents(a.price).insert();
            (a.tool ? m_tools : m_parts).push_back(part);
        }

        auto& stock = writer("VQ_kvrp_qipei_KC_kucun_main",
                             "pjbm pjmc ck cd kcl pjjj zxjj xsj pfj cangwei cx dw pycode");
        // Writes one stock row. Quantities are in hundredths, like cents: litres run from 0 to
        // 120.00 with fractions, other units are whole numbers from 0 to 80 times 100. Two further
        // prices come from share(): an article at 5000 gets 7000 and 6000.
        auto write_stock = [&](const Part& part, const std::string& warehouse, const char* origin) {
            std::int64_t quantity = part.article->unit == "升" ? rng.range(0, 12000) : rng.range(0, 80) * 100;
            // The average price varies from 95 to 105 percent of the article's price, cut to whole
            // cents.
            std::int64_t average = part.article->price * rng.range(95, 105) / 100;
            char bin[16];
            std::snprintf(bin, sizeof bin, "%c-%02d-%02d", static_cast<char>('A' + rng.below(4)),
                          static_cast<int>(rng.range(1, 12)), static_cast<int>(rng.range(1, 6)));
            stock.text(part.code).text(part.article->name).text(warehouse).text(origin).cents(quantity)
                .cents(average).cents(part.article->price).cents(share(part.article->price, 140))
                .cents(share(part.article->price, 120)).text(bin).text(part.car_type).text(part.article->unit)
                .text(part.article->initials).insert();
        };
        for (const auto& part : m_tools)
            write_stock(part, "工具仓库", "国产");
        for (const auto& part : m_parts) {
            bool oil = part.article->unit == "桶" || part.article->unit == "升" || part.article->unit == "瓶";
            write_stock(part, oil ? "油品仓库" : "配件仓库", "原厂");
            // About three parts in ten also lie in a second warehouse with their own quantity and
            // bin, so a part code alone does not identify a stock row.
            if (rng.percent(30))
                write_stock(part, "主仓库", "国产");
        }
    }

    // ------------------------------------------------------------------ vehicles

    std::optional<Day> birthday(Rng& rng, std::size_t index) const {
        int year = static_cast<int>(rng.range(1955, 2000));
        switch (index) { // the first vehicles carry the days that reminders must get right
        case 0: return Day::from_civil(1984, 2, 29);
        case 1: return Day::from_civil(1979, 12, 31);
        case 2: return Day::from_civil(1990, 1, 2);
        case 3: return std::nullopt;
        case 4: return Day::from_civil(1988, m_today.month(), m_today.day()); // a leap year: any day exists
        default: break;
        }
        // Of the remaining vehicles 3 percent get 29 February, 6 percent a day around New Year, 5
        // percent no birthday, and the rest any day of the year.
        int kind = static_cast<int>(rng.below(100));
        if (kind < 3) {
            // Moves forward by three years at most. The drawn year ends at 2000, itself a leap
            // year, so the result does not pass 2000.
            while (!is_leap_year(year))
                ++year;
            return Day::from_civil(year, 2, 29);
        }
        if (kind < 9) { // around New Year: 26 December to 6 January
            int offset = static_cast<int>(rng.range(0, 11));
            return Day::from_civil(year, 12, 26).plus(offset);
        }
        if (kind < 14)
            return std::nullopt;
        Day first = Day::from_civil(year, 1, 1);
        // The offset counts from 1 January, so 364 reaches 31 December in a common year and 365 in
        // a leap year.
        return first.plus(rng.range(0, is_leap_year(year) ? 365 : 364));
    }

    // An expiry day spread around today; the first vehicles fall due within days.
    std::optional<Day> expiry(Rng& rng, std::size_t index, std::size_t due_index, int due_in, int before, int after) const {
        // From `before` days ago to `after` days ahead. It is drawn before the fixed case is
        // tested, so the vehicle with the fixed day uses this draw too.
        std::int64_t offset = rng.range(-before, after);
        if (index == due_index)
            return m_today.plus(due_in);
        // One in twenty of the others has no such day on record.
        if (rng.percent(5))
            return std::nullopt;
        return m_today.plus(offset);
    }

    // The bounds 6 and 4 are the lengths of the two lists and must change with them. Names may
    // repeat, as there are just 24 combinations.
    std::string company_name(Rng& rng) const {
        static const char* const words[] = {"鑫达", "恒通", "顺丰源", "嘉禾", "远景", "华辰"};
        static const char* const kinds[] = {"物流有限公司", "贸易有限公司", "出租汽车公司", "建设工程有限公司"};
        std::string name = "杭州";
        name += words[rng.below(6)];
        name += kinds[rng.below(4)];
        return name;
    }

    void make_vehicles() {
        Rng rng = stream("vehicles");
        auto& archive = writer(
            "BA_kvrp_repair_repaircustomer_info",
            "mc pycode customer_id phone mobile linkman address postcode web email oicq bank banknumber fax "
            "custsource custtype custarea custgrade custattach custflag regidate custom1 custom2 custom3 "
            "custom4 custom5 forshort shortpy dept shares cz cx fdjhm cjhm bxzl bx_dates bx_datee ns_date "
            "sc_date xszk 录入人 birthday bz tybz bxgs");
        std::set<std::string> plates;
        // No first visit falls in the last 13 days, so the recent orders, which draft_orders
        // places from 13 days ago to today, cannot come before a vehicle's first day.
        Day last_first = m_today.plus(-14);
        for (int i = 0; i < m_plan.vehicles; ++i) {
            auto index = static_cast<std::size_t>(i);
            Vehicle v;
            do
                v.plate = plate(rng);
            while (!plates.insert(v.plate).second);
            // The first five vehicles stay private: companies have no birthday, which would lose
            // the fixed days in birthday(), and make_complaints falls back on vehicle 0 as a
            // private owner.
            v.company = i >= 5 && rng.percent(10);
            // Drawn for companies as well; there only the initials are used, for the mail address.
            PersonName person = person_name(rng);
            v.owner = v.company ? company_name(rng) : person.text;
            v.owner_initials = person.initials;
            v.mobile = mobile(rng);
            char id[16];
            std::snprintf(id, sizeof id, "KH%06d", i + 1);
            v.customer_id = id;
            v.car_type = rng.pick(m_car_types);
            v.engine = engine_number(rng);
            v.chassis = chassis_number(rng);
            v.address = address(rng);
            v.source = rng.pick(customer_sources());
            v.first = random_day(rng, m_first_day, last_first);
            v.last = m_today;
            // About three in ten customers stop coming, if their first visit is more than 150 days
            // back. Their last day then lies at least 30 days after the first and at least 120
            // days before today.
            if (rng.percent(30) && v.first.plus(30) < m_today.plus(-120))
                v.last = random_day(rng, v.first.plus(30), m_today.plus(-120));
            v.weight = static_cast<int>(rng.range(1, 6));
            v.odometer = rng.range(3000, 60000);

            std::optional<std::string> phone, email, oicq, fax, bank, account, linkman;
            if (rng.percent(40))
                phone = landline(rng);
            if (rng.percent(25)) {
                std::string mail = person.initials + std::to_string(rng.range(1970, 2005)) + "@example.cn";
                // The cast to unsigned char is needed because tolower is undefined for negative
                // values other than EOF, which a plain char may hold.
                for (auto& c : mail)
                    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
                email = mail;
            }
            if (rng.percent(30))
                oicq = std::to_string(rng.range(100000, 2999999999LL));
            if (v.company) {
                fax = landline(rng);
                bank = "城市商业银行";
                // Both bounds have fifteen digits, so the account number has nineteen whatever is
                // drawn.
                account = "6222" + std::to_string(rng.range(100000000000000LL, 999999999999999LL));
            }
            // A company needs a person to speak to, so it gets a new name; one private owner in
            // five also names somebody else.
            linkman = v.company || rng.percent(20) ? person_name(rng).text : person.text;
            // Vehicle 0 falls due in 3 days; the others lie between 120 days ago and 300 days
            // ahead, or have none.
            std::optional<Day> insurance_end = expiry(rng, index, 0, 3, 120, 300);
            // Vehicle 1 is set after its draw, to a policy that ran out five days ago.
            if (index == 1)
                insurance_end = m_today.plus(-5);
            std::optional<Day> inspection = expiry(rng, index, 2, 10, 90, 365);
            std::optional<Day> licence = expiry(rng, index, 3, 7, 60, 720);
            std::optional<Day> born = v.company ? std::nullopt : birthday(rng, index);
            std::string district_name = district(rng);
            std::string postcode = "310" + std::to_string(rng.range(100, 999));
            Moment registered = working_moment(rng, v.first);
            const std::string& grade = rng.pick(customer_grades());
            const std::string& insurer = rng.pick(insurers());
            const std::string& kind = rng.pick(insurance_kinds());
            const std::string& clerk = active_staff(rng);

            // The values follow the column list given to writer() one by one, with null() holding
            // the place of columns left open. Leaving one out would shift everything after it.
            archive.text(v.plate).text(v.company ? "" : person.initials).text(v.customer_id).text_or_null(phone)
                .text(v.mobile).text_or_null(linkman).text(v.address).text(postcode).null().text_or_null(email)
                .text_or_null(oicq).text_or_null(bank).text_or_null(account).text_or_null(fax).text(v.source)
                .text(v.company ? "单位" : "个人").text(district_name).text(grade).null().null()
                .moment(registered).null().null().null().null().null().null().null().null().null()
                .text(v.owner).text(v.car_type).text(v.engine).text(v.chassis).text(kind);
            // Start and end are written together or both left null. 364 days between them make a
            // year of 365 days when both are counted.
            if (insurance_end)
                archive.day(insurance_end->plus(-364)).day(*insurance_end);
            else
                archive.null().null();
            archive.day(inspection).day(licence).null().text(clerk).day(born).null().integer(0).text(insurer).insert();
            // Moved into the list, so `v` may not be read after this line.
            m_vehicles.push_back(std::move(v));
        }
    }

    // ------------------------------------------------------------------ repair orders

    std::optional<std::string> category(Rng& rng) const {
        // Chances in percent, adding up to 100, matched to `names` by position. The null at the
        // end gives 4 percent of the orders no category.
        static const std::vector<int> weights = {35, 33, 8, 5, 4, 5, 6, 4};
        static const char* const names[] = {"一般维修", "保养", "事故车", "索赔", "返修", "美容", "报价", nullptr};
        const char* name = names[rng.weighted(weights)];
        return name ? std::optional<std::string>(name) : std::nullopt;
    }

    // An order before it has a number; numbers are given after sorting, so that they follow time.
    struct Draft {
        std::size_t vehicle;
        Moment opened;
    };

    std::vector<Draft> draft_orders(Rng& rng) const {
        std::vector<int> weights, recent_weights;
        for (const auto& v : m_vehicles) {
            // Weight times the days the customer came, both ends counted: weight 2 over 100 days
            // counts 200. Long-standing customers thus get more orders, at a daily rate set by
            // their weight.
            weights.push_back(v.weight * static_cast<int>(v.last.minus(v.first) + 1));
            // Zero for customers who no longer come. At least one must remain above zero, as
            // Rng::weighted requires.
            recent_weights.push_back(v.last == m_today ? v.weight : 0);
        }
        // A cumulative table: the drawing of 100,000 orders stays quick.
        std::vector<std::int64_t> cumulative;
        // Wider than the single weights, since it sums them over all vehicles.
        std::int64_t total = 0;
        for (int w : weights)
            cumulative.push_back(total += w);

        // Three percent of the orders, at least 3, are placed in the last fourteen days, today
        // included. Tiny's 24 * 3 / 100 is 0 and becomes 3; Demo gets 120.
        int recent = std::max(3, m_plan.orders * 3 / 100);
        std::vector<Draft> drafts;
        for (int i = 0; i < m_plan.orders; ++i) {
            Draft d;
            if (i < recent) {
                d.vehicle = rng.weighted(recent_weights);
                Day day = random_day(rng, m_today.plus(-13), m_today);
                d.opened = working_moment(rng, day, 8, 17);
            } else {
                std::int64_t r = rng.range(0, total - 1);
                // The first entry greater than r is the vehicle. Weights 3 and 2 give the table 3,
                // 5: r from 0 to 2 finds index 0, and 3 or 4 finds index 1. As r stays below the
                // total, an entry is always found.
                d.vehicle = static_cast<std::size_t>(std::upper_bound(cumulative.begin(), cumulative.end(), r) -
                                                     cumulative.begin());
                const Vehicle& v = m_vehicles[d.vehicle];
                Day day = random_day(rng, v.first, v.last);
                d.opened = working_moment(rng, day, 8, 17);
            }
            drafts.push_back(d);
        }
        // Stable, so orders opened in the same minute keep the order they were drawn in; an
        // ordinary sort may arrange them differently from one library to another.
        std::stable_sort(drafts.begin(), drafts.end(), [](const Draft& a, const Draft& b) {
            return a.opened < b.opened;
        });
        return drafts;
    }

    void make_orders() {
        Rng rng = stream("orders");
        std::vector<Draft> drafts = draft_orders(rng);
        auto& orders = writer(
            "VQ_kvrp_wtd_repair_main",
            "yw_code yw_date cp cx cz jcr gzk fdjhm cjhm jc_date xllb gjwg_date gjxlfy gjljfy jclc dw yl khdz "
            "lxr lxdh js_date cc_date jsfs zje ysje yj wxfzj wxzk wxcb clfzj clzk clcb fjfzj fjfzk fjfcb djzt "
            "zt xszt sxr fphm czdh jsd_id khly pgzt sh llzt khcode");
        auto& items = writer("VQ_kvrp_wtd_repair_xiangmu", "yw_code xlz xlxm xlf");
        auto& fees = writer("VQ_kvrp_wtd_repair_otherfree", "xh yw_code qt_date fymc je zk ssje cb bz zt xszt");
        auto& issues = writer("VQ_kvrp_repair_lingliao_main", "yw_code rq");
        auto& issue_lines = writer("VQ_kvrp_repair_lingliao_detail", "yw_code sl cb je");

        // Counters by day serial. A day not seen yet starts at 0, so adding one first gives its
        // first document number 1.
        std::map<std::int64_t, int> opened_per_day, settled_per_day;
        std::int64_t fee_number = 0;
        static const char* const fuel[] = {"1/4", "1/2", "3/4", "满", "空"};

        for (const Draft& draft : drafts) {
            // Not const, because the odometer moves on with each visit.
            Vehicle& v = m_vehicles[draft.vehicle];
            OrderFacts o;
            Day day = draft.opened.day;
            // The drafts are sorted by time, so a day's numbers rise with the hour.
            o.number = serial("WX", day, ++opened_per_day[day.serial], 4);
            o.vehicle = draft.vehicle;
            o.opened = draft.opened;
            o.category = category(rng);
            o.receiver = receiver_on(rng, day);
            o.contact = v.owner;
            o.contact_phone = v.mobile;
            // A company's car is brought by an employee, as is one private car in ten by another
            // person; otherwise the owner's own name and phone are kept.
            if (v.company || rng.percent(10)) {
                o.contact = person_name(rng).text;
                o.contact_phone = mobile(rng);
            }
            o.in_force = !rng.percent(1);
            // Steers the drawing only: an order without a category is drawn as a general repair,
            // while its column stays null.
            const std::string kind = o.category.value_or("一般维修");
            bool quotation = kind == "报价";

            // Mileage grows with the days since the last visit.
            if (v.odometer_day)
                v.odometer += day.minus(*v.odometer_day) * rng.range(15, 70);
            // Set after the growth is added; set earlier, the gap would be 0 and the mileage would
            // stand still.
            v.odometer_day = day;
            // Shown in full tens, 34567 as 34560; the exact reading stays in the vehicle for the
            // next visit.
            std::optional<std::string> mileage = std::to_string(v.odometer / 10 * 10);
            if (rng.percent(1))
                mileage = std::nullopt;

            // Labour.
            const auto& offer = labour_items(quotation ? "一般维修" : kind);
            int item_count = static_cast<int>(rng.range(1, kind == "事故车" ? 4 : 3));
            std::int64_t labour = 0;
            for (int i = 0; i < item_count; ++i) {
                const LabourItem& item = rng.pick(offer);
                // Prices move in steps of ten yuan (1000 cents): limits of 8000 and 25000 give 80
                // to 250 yuan. The same item may be drawn twice for one order.
                std::int64_t price = rng.range(item.low / 1000, item.high / 1000) * 1000;
                labour += price;
                items.text(o.number).text(item.kind).text(item.name).cents(price).insert();
            }

            // Parts issued to the order.
            int part_count = 0;
            // Quotations and the category 美容 match no branch and stay at 0 parts.
            if (kind == "保养")
                part_count = static_cast<int>(rng.range(2, 4));
            else if (kind == "事故车" || kind == "索赔")
                part_count = static_cast<int>(rng.range(1, 3));
            else if (kind == "一般维修" || kind == "返修")
                part_count = static_cast<int>(rng.range(0, 3));
            std::int64_t material = 0, material_cost = 0;
            if (part_count > 0) {
                // The head is written only when lines follow, so there is no issue document
                // without parts.
                issues.text(o.number).day(day).insert();
                for (int i = 0; i < part_count; ++i) {
                    // Services draw from the first six entries of m_parts, which keep the order of
                    // articles(). Rearranging that list changes what a service uses, and it must
                    // hold at least six articles that are not tools.
                    const Part& part = kind == "保养" ? m_parts[rng.below(6)] : rng.pick(m_parts);
                    // Quantities in hundredths: oil by the litre and its half.
                    std::int64_t quantity = part.article->unit == "升" ? rng.range(2, 9) * 50 : rng.range(1, 2) * 100;
                    // Price times hundredths has to be divided by 100, and 50 is added to round.
                    // At a price of 4000 and 3.5 litres: 5400 * 350 / 100 = 18900 charged, and
                    // 4000 * 350 / 100 = 14000 as cost.
                    std::int64_t amount = (share(part.article->price, 135) * quantity + 50) / 100;
                    std::int64_t cost = (part.article->price * quantity + 50) / 100;
                    material += amount;
                    material_cost += cost;
                    issue_lines.text(o.number).cents(quantity).cents(part.article->price).cents(amount).insert();
                }
            }

            // Sundry fees.
            std::int64_t sundry = 0, sundry_cost = 0;
            // 15 percent of the orders have fees, and a fifth of those have two.
            int fee_count = rng.percent(15) ? (rng.percent(20) ? 2 : 1) : 0;
            for (int i = 0; i < fee_count; ++i) {
                // 20 to 300 yuan in steps of five yuan; the cost below is at most 60 percent of
                // it.
                std::int64_t amount = rng.range(4, 60) * 500;
                std::int64_t cost = share(amount, rng.range(0, 60));
                std::optional<std::string> name = rng.pick(sundry_fees());
                if (rng.percent(3))
                    name = std::nullopt;
                sundry += amount;
                sundry_cost += cost;
                // The fee number runs on across all orders, while the order number links the row
                // to its order.
                fees.integer(++fee_number).text(o.number).day(day).text_or_null(name).cents(amount).cents(0)
                    .cents(amount).cents(cost).null().null().integer(1).insert();
            }

            // State: quotations never settle; recent orders may still be in the workshop.
            std::int64_t age = m_today.minus(day);
            // These two and `state` move together: a settled order is also completed, and an order
            // without either is still 未结算.
            std::optional<Moment> completed, settled;
            std::string state = "未结算";
            if (!quotation) {
                int workshop_days = kind == "事故车" ? static_cast<int>(rng.range(2, 7))
                                    : kind == "保养" || kind == "美容" ? 0
                                                                     : static_cast<int>(rng.range(0, 3));
                int wait_days = rng.percent(80) ? 0 : static_cast<int>(rng.range(1, 3));
                // Only orders of today and yesterday can still be in the workshop on this draw; an
                // older one is unfinished only if its completion day would lie after today.
                bool in_workshop = age <= 1 && rng.percent(50);
                bool waiting = age <= 6 && rng.percent(35);
                Day done = day.plus(workshop_days);
                Day paid = done.plus(wait_days);
                // Neither completion nor payment may lie in the future, hence the comparison with
                // today here and for `paid` below.
                if (!in_workshop && done <= m_today) {
                    completed = working_moment(rng, done, 15, 19);
                    // An order opened late may be drawn as completed before it was opened. It then
                    // ends an hour after opening: opened 16:40 and drawn 15:10 becomes 17:40. The
                    // limit 86399 keeps the moment within its day.
                    if (*completed < o.opened)
                        completed = Moment{done, std::min(o.opened.seconds + 3600, 86399)};
                    state = "完工未结算";
                    // Besides those still waiting, one finished order in a hundred stays unpaid at
                    // any age.
                    if (!waiting && paid <= m_today && !rng.percent(1)) {
                        // Paid on the day of completion means half an hour later, so settlement
                        // cannot precede completion; on a later day any moment from 09:00 to 17:59
                        // will do.
                        settled = paid == done ? Moment{paid, std::min(completed->seconds + 1800, 86399)}
                                               : working_moment(rng, paid, 9, 18);
                        state = "完工已结算";
                    }
                }
            }
            o.settled = settled;

            // Taken from labour alone, at most 15 percent, so it cannot exceed the total. Labour
            // 20000, parts 18900 and a discount of 2000 make a total of 38900 and a receivable of
            // 36900.
            std::int64_t discount = rng.percent(20) ? share(labour, rng.range(5, 15)) : 0;
            std::int64_t total = labour + material + sundry;
            std::int64_t receivable = total - discount;
            std::int64_t commission = rng.percent(15) ? share(total, rng.range(1, 3)) : 0;
            std::int64_t labour_cost = share(labour, rng.range(30, 45));
            std::optional<std::string> settlement_number;
            // Counted by settlement day but given out in the order the repair orders were opened,
            // so within a day these numbers need not follow the time of settlement.
            if (settled)
                settlement_number = serial("JS", settled->day, ++settled_per_day[settled->day.serial], 4);
            std::optional<std::string> exempt;
            if (settled && rng.percent(5))
                exempt = "是";
            std::optional<std::string> invoice;
            if (settled && rng.percent(30))
                invoice = "FP" + std::to_string(rng.range(10000000, 99999999));
            std::string job_card = "K" + std::to_string(rng.range(10000, 99999));
            const char* fuel_level = fuel[rng.below(5)];
            // A completed order was certainly dispatched; of the unfinished ones 80 percent are,
            // and quotations are not.
            bool dispatched = !quotation && (completed || rng.percent(80));

            // The two estimates are raised to the next 50 yuan above the real amount: 12000 gives
            // 15000, an exact 10000 also 15000, and no parts at all 5000. The settled moment fills
            // two columns.
            orders.text(o.number).moment(o.opened).text(v.plate).text(v.car_type).text(v.owner).text(o.receiver)
                .text(job_card).text(v.engine).text(v.chassis).moment(o.opened).text_or_null(o.category)
                .moment(completed).cents(yuan(labour / 5000 * 5000 + 5000)).cents(yuan(material / 5000 * 5000 + 5000))
                .text_or_null(mileage).null().text(fuel_level).text(v.address).text(o.contact).text(o.contact_phone)
                .moment(settled).moment(settled).text(settled ? "已结算" : "未结算").cents(total).cents(receivable)
                .cents(commission).cents(labour).cents(discount).cents(labour_cost).cents(material).cents(0)
                .cents(material_cost).cents(sundry).cents(0).cents(sundry_cost).text(state).text_or_null(exempt)
                .integer(o.in_force ? 1 : 0).null().text_or_null(invoice).text(v.mobile)
                .text_or_null(settlement_number).text(v.source).integer(dispatched ? 1 : 0).integer(settled ? 1 : 0)
                .text(part_count > 0 ? "已领料" : "未领料").text(v.customer_id).insert();

            // Has to come before the order is moved into m_orders, because settle() still sets
            // paid_in_full on it. The settlement number has a value whenever `settled` has.
            if (settled && o.in_force)
                settle(rng, o, v, kind, receivable, discount, *settlement_number);
            m_orders.push_back(std::move(o));
        }
    }

    // The settlement ledger's row of a settled repair order, with how it was paid.
    void settle(Rng& rng, OrderFacts& o, const Vehicle& v, const std::string& kind, std::int64_t receivable,
                std::int64_t discount, const std::string& number) {
        // Starts as a row paid in full with way "1"; the branches below change only what differs.
        LedgerRow row{o.settled->day, number, v.owner, v.plate, "jsd", receivable, receivable, "1", std::nullopt,
                      discount};
        // Claims are booked as "sp", about half of the accident repairs as "bx", and everything
        // else keeps "jsd".
        if (kind == "索赔")
            row.kind = "sp";
        else if (kind == "事故车" && rng.percent(50))
            row.kind = "bx";
        // 62 percent way "1", 15 percent "0", 12 percent "2" with nothing received and state 挂账, 4
        // percent "3" with nothing received and no state, and 7 percent paid in part.
        int way = static_cast<int>(rng.below(100));
        if (way < 62) {
            row.way = "1";
        } else if (way < 77) {
            row.way = "0";
        } else if (way < 89) {
            row.way = "2";
            row.received = 0;
            row.state = "挂账";
        } else if (way < 93) {
            row.way = "3";
            row.received = 0;
        } else {
            // Between 30 and 70 percent is received; the way stays "1" from the initial row.
            row.received = share(receivable, rng.range(30, 70));
            row.state = "已付部分款";
        }
        // Compared after all branches, so the follow-up's payment text and the questionnaire agree
        // with the ledger.
        o.paid_in_full = row.received == row.due;
        m_ledger.push_back(row);
    }

    // ------------------------------------------------------------------ follow-up

    void make_follow_ups() {
        Rng rng = stream("follow-up");
        auto& service = writer("VQ_kvrp_repair_shouhou_service",
                               "by_2 by_1 by_3 cp cz cx lxr dh czdh fdjhm cjhm xllb js_date gz_date sm jzzt jsdh "
                               "gzsx xszt memo");
        auto& answers = writer("VQ_kvrp_repair_shouhou_genzong",
                               "yw_code 索赔免费 部分付费 全部付费 保养 维修 电话错误 拒绝回访 其他 很好 好 一般 "
                               "不满意 投诉 服务态度 维修质量 维修价格 维修时间 配件供应 其他2");
        static const char* const memos[] = {"下次保养提醒", "客户要求回电", "已发送保养短信"};

        // Each settled order in force gets a service row, whether or not anybody has called yet.
        for (const OrderFacts& o : m_orders) {
            if (!o.settled || !o.in_force)
                continue;
            const Vehicle& v = m_vehicles[o.vehicle];
            std::int64_t age = m_today.minus(o.settled->day);
            std::optional<std::string> person, status, notes, memo;
            std::optional<Moment> followed;
            bool questionnaire = false;
            // Settlements of the last ten days, and 6 percent of the older ones, have no person
            // and no status at all, which differs from the status 未回访.
            if (age > 10 && !rng.percent(6)) {
                person = receiver_on(rng, o.settled->day);
                int outcome = static_cast<int>(rng.below(100));
                // 3 to 15 days after settlement, held at the order's age so that no call lies in
                // the future.
                Day day = o.settled->day.plus(std::min<std::int64_t>(rng.range(3, 15), age));
                // After more than 20 days 72 percent are followed up with a questionnaire, 10
                // percent end normal, 5 percent abnormal and 13 percent not reached. From 11 to 20
                // days it is 30 percent followed up and 70 percent not reached.
                if (age > 20 ? outcome < 72 : outcome < 30) {
                    status = "已跟踪";
                    questionnaire = true;
                } else if (age > 20 && outcome < 82) {
                    status = "回访过,正常";
                } else if (age > 20 && outcome < 87) {
                    status = "回访过,异常";
                } else {
                    status = "未回访";
                }
                // A customer not reached has a person assigned, but no date, notes or memo.
                if (*status != "未回访") {
                    followed = working_moment(rng, day, 9, 18);
                    notes = rng.pick(call_notes());
                    if (rng.percent(15))
                        memo = memos[rng.below(3)];
                }
            }
            service.text(o.number).text_or_null(person).null().text(v.plate).text(v.owner).text(v.car_type)
                .text(o.contact).text(o.contact_phone).text(v.mobile).text(v.engine).text(v.chassis)
                .text_or_null(o.category).moment(*o.settled).moment(followed).text_or_null(status)
                .text(o.paid_in_full ? "已付清" : "已付部分款").text_or_null(notes).integer(1).integer(1)
                .text_or_null(memo).insert();

            if (questionnaire) {
                std::string kind = o.category.value_or("");
                // Index into the five columns from 很好 to 投诉. The last two, 10 percent together,
                // count as unhappy.
                int satisfaction = static_cast<int>(rng.weighted({40, 35, 15, 7, 3}));
                bool unhappy = satisfaction >= 3;
                // -1 equals none of the five positions compared below, so a content customer has 0
                // in every complaint column.
                int complaint_point = unhappy ? static_cast<int>(rng.below(5)) : -1;
                // Exactly one of the three payment columns is 1: a claim comes first, otherwise
                // partly or fully paid. 保养 and 维修 likewise exclude each other.
                answers.text(o.number).integer(kind == "索赔").integer(!o.paid_in_full && kind != "索赔")
                    .integer(o.paid_in_full && kind != "索赔").integer(kind == "保养").integer(kind != "保养")
                    .integer(0).integer(0).integer(0);
                for (int s = 0; s < 5; ++s)
                    answers.integer(s == satisfaction);
                for (int p = 0; p < 5; ++p)
                    answers.integer(p == complaint_point);
                answers.integer(0).insert();
            }
        }
    }

    // ------------------------------------------------------------------ complaints

    void make_complaints() {
        Rng rng = stream("complaints");
        // Complaints are gathered first and numbered after sorting, since they come from two
        // drawings that overlap in time.
        struct Complaint {
            Moment made;
            std::optional<std::size_t> order;
            std::size_t vehicle;
            // A single card carries its text in the head row; the other kind has one to three rows
            // in the second table instead.
            bool single_card;
            // Complaints of the last month are made in every stage in turn: 0 new, 1 audited,
            // 2 audited and handled. Others take their stage from their age.
            std::optional<int> stage;
        };
        // Complaints about settled orders whose plate and owner fit the complaint's char(10).
        std::vector<std::size_t> candidates;
        for (std::size_t i = 0; i < m_orders.size(); ++i) {
            const OrderFacts& o = m_orders[i];
            const Vehicle& v = m_vehicles[o.vehicle];
            // Settled at least a day ago, so that the draw of 1 to `room` days after settlement
            // below has a valid range.
            if (o.settled && o.in_force && m_today.minus(o.settled->day) >= 1 && gbk_bytes(v.owner) <= 10)
                candidates.push_back(i);
        }
        std::vector<Complaint> complaints;
        std::set<std::size_t> used;
        // Without a candidate no complaint is made, not even one that names no order.
        for (int i = 0; i < m_plan.complaints && !candidates.empty(); ++i) {
            Complaint c{};
            c.single_card = rng.percent(25);
            // The first complaint always names an order, so even the smallest shop has one that
            // does.
            if (i > 0 && rng.percent(10)) { // no repair order named
                c.vehicle = rng.below(m_vehicles.size());
                // Company names are not measured against the ten bytes here, so vehicle 0, a
                // private one, takes their place.
                if (m_vehicles[c.vehicle].company)
                    c.vehicle = 0;
                Day day = random_day(rng, m_first_day.plus(30), m_today);
                c.made = working_moment(rng, day, 9, 18);
            } else {
                std::size_t order = rng.pick(candidates);
                // Prefers an order without a complaint but gives up after 20 tries. With few
                // candidates an order may thus be used twice, and the loop still ends.
                for (int attempt = 0; attempt < 20 && used.count(order); ++attempt)
                    order = rng.pick(candidates);
                used.insert(order);
                const OrderFacts& o = m_orders[order];
                c.order = order;
                c.vehicle = o.vehicle;
                // One to twenty days after settlement, but not after today.
                std::int64_t room = std::min<std::int64_t>(20, m_today.minus(o.settled->day));
                Day day = o.settled->day.plus(rng.range(1, room));
                c.made = working_moment(rng, day, 9, 18);
            }
            complaints.push_back(c);
        }
        // A few about orders settled in the last month, so that a recent period lists complaints
        // waiting for audit, audited ones and handled ones.
        Rng recent = stream("recent complaints");
        std::vector<std::size_t> recent_candidates;
        for (std::size_t i : candidates) {
            // Orders used above are left out, so the fixed stages do not mix with the stages drawn
            // by age. Within this group an order may still be picked more than once.
            if (m_today.minus(m_orders[i].settled->day) <= 30 && !used.count(i))
                recent_candidates.push_back(i);
        }
        for (int i = 0; i < m_plan.complaints / 10 && !recent_candidates.empty(); ++i) {
            const std::size_t order = recent_candidates[recent.below(recent_candidates.size())];
            const OrderFacts& o = m_orders[order];
            Complaint c{};
            c.order = order;
            c.vehicle = o.vehicle;
            c.single_card = recent.percent(25);
            // Goes round 0, 1, 2, so three of these complaints already show every stage.
            c.stage = i % 3;
            std::int64_t room = std::min<std::int64_t>(5, m_today.minus(o.settled->day));
            c.made = working_moment(recent, o.settled->day.plus(recent.range(1, room)), 9, 12);
            complaints.push_back(c);
        }
        std::stable_sort(complaints.begin(), complaints.end(),
                         [](const Complaint& a, const Complaint& b) { return a.made < b.made; });

        auto& headers = writer("VQ_kvrp_repair_shouhou_tousu",
                               "yw_code ts_name ts_phone jdr ts_lx ts_date wx_code wx_date jcr cp cz xllb fzr yxj "
                               "yzx ts_zy ts_jjfa sh shr sh_date chulipsn chulitime ischuli");
        auto& lines = writer("VQ_kvrp_repair_shouhou_tousu_bz", "yw_code zy jjfa");
        // Runs on over all days, unlike the per-day counters elsewhere, and rises with time
        // because the list is sorted.
        int reception_serial = 0;
        std::set<std::string> numbers;
        for (const Complaint& c : complaints) {
            const Vehicle& v = m_vehicles[c.vehicle];
            std::string number;
            if (c.single_card) {
                // Single cards end in a random 1 to 99, so a number may be taken and is drawn
                // again. One day has room for at most 99 of them.
                do
                    number = "TS" + c.made.day.compact() + "0001" + std::to_string(rng.range(1, 99));
                while (numbers.count(number));
            } else {
                char digits[16];
                std::snprintf(digits, sizeof digits, "%04d", ++reception_serial);
                number = "TS" + c.made.day.compact_short() + digits;
            }
            numbers.insert(number);

            std::int64_t age = m_today.minus(c.made.day);
            const std::string& receptionist = active_staff(rng);
            const std::string& responsible = active_staff(rng);
            std::string type = std::to_string(rng.range(1, 6));
            std::string priority = std::to_string(rng.range(1, 3));
            std::string severity = std::to_string(rng.range(1, 3));
            std::optional<Moment> audited, handled;
            // A fixed stage decides without a draw; otherwise the complaint must be two days old
            // and is audited in 85 percent of the cases.
            if (c.stage ? *c.stage >= 1 : age >= 2 && rng.percent(85)) {
                // Up to two days after the complaint, limited by its age so that the audit is not
                // in the future.
                Day day = c.made.day.plus(rng.range(0, std::min<std::int64_t>(2, age)));
                audited = day == c.made.day ? Moment{day, std::min(c.made.seconds + 3600, 86399)}
                                            : working_moment(rng, day, 9, 18);
                // Nested in the audit, so nothing is handled that was not audited first.
                if (c.stage ? *c.stage == 2 : age >= 5 && rng.percent(80)) {
                    Day handled_day = std::min(m_today, day.plus(rng.range(1, 3)));
                    handled = working_moment(rng, handled_day, 9, 18);
                    // Possible only when the limit of today puts handling on the day of the audit
                    // with an earlier hour; it then follows the audit by an hour.
                    if (*handled < *audited)
                        handled = Moment{audited->day, std::min(audited->seconds + 3600, 86399)};
                }
            }
            std::optional<std::string> summary, solution, handler, order_number, receiver, category;
            std::optional<Moment> order_date;
            if (c.single_card)
                summary = rng.pick(complaint_texts());
            if (handled) {
                solution = rng.pick(solution_texts());
                handler = active_staff(rng);
            }
            // Without an order the number, date, receiver and category stay null.
            if (c.order) {
                const OrderFacts& o = m_orders[*c.order];
                order_number = o.number;
                order_date = o.opened;
                receiver = o.receiver;
                category = o.category;
            }
            std::string complainant = rng.percent(80) ? v.owner : person_name(rng).text;
            headers.text(number).text(complainant).text(v.mobile).text(receptionist).text(type).moment(c.made)
                .text_or_null(order_number).moment(order_date).text_or_null(receiver).text(v.plate).text(v.owner)
                .text_or_null(category).text(responsible).text(priority).text(severity).text_or_null(summary)
                .text_or_null(solution).integer(audited ? 1 : 0);
            // The row is still open here: auditor and date continue it, and insert() further down
            // writes it.
            if (audited)
                headers.text(responsible).moment(*audited);
            else
                headers.null().null();
            // The last column is 1 or null, not 0, for a complaint not yet handled.
            headers.text_or_null(handler).moment(handled).integer(handled ? std::optional<std::int64_t>(1) : std::nullopt)
                .insert();

            if (!c.single_card) {
                int count = static_cast<int>(rng.range(1, 3));
                // A random start followed by the next texts, wrapping at the end, so the lines of
                // one complaint differ as long as the list has three texts. With ten texts, start
                // 9 and three lines take 9, 0 and 1.
                std::size_t first = rng.below(complaint_texts().size());
                for (int i = 0; i < count; ++i) {
                    std::optional<std::string> answer;
                    if (handled)
                        answer = rng.pick(solution_texts());
                    lines.text(number).text(complaint_texts()[(first + i) % complaint_texts().size()])
                        .text_or_null(answer).insert();
                }
            }
        }
    }

    // ------------------------------------------------------------------ appointments

    void make_appointments() {
        Rng rng = stream("appointments");
        std::vector<std::pair<Moment, std::size_t>> drafts;
        for (int i = 0; i < m_plan.appointments; ++i) {
            // From 30 days ago to two weeks ahead; appointments are the part of the shop that
            // reaches past today.
            Day day = m_today.plus(rng.range(-30, 14));
            int slot = static_cast<int>(rng.range(0, 17)); // half hours from 08:30
            std::size_t vehicle = rng.below(m_vehicles.size());
            // The shift by one turns slot 0 into 08:30, slot 1 into 09:00 and slot 17 into 17:00.
            drafts.push_back({at(day, 8 + (slot + 1) / 2, (slot + 1) % 2 * 30), vehicle});
        }
        // Sorted before numbering, so the numbers of a day rise with the hour.
        std::stable_sort(drafts.begin(), drafts.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        auto& table = writer("VQ_kvrp_repair_yuyue", "yw_code cp cz mobile yy_date bz");
        std::map<std::int64_t, int> per_day;
        for (const auto& [when, vehicle] : drafts) {
            const Vehicle& v = m_vehicles[vehicle];
            std::optional<std::string> note;
            if (rng.percent(80))
                note = rng.pick(appointment_notes());
            table.text(serial("YY", when.day, ++per_day[when.day.serial], 3)).text(v.plate).text(v.owner)
                .text(v.mobile).moment(when).text_or_null(note).insert();
        }
    }

    // ------------------------------------------------------------------ SMS outbox

    // Two batches the SMS window sent earlier, a service reminder and a greeting: one message of
    // one segment per number, each recorded as sent.
    void make_sms_outbox() {
        struct Batch {
            int days_back;
            int hour;
            const char* text;
            // `first` and `count` choose a run of m_vehicles: 0 to 2 for the first batch, 3 and 4
            // for the second.
            std::size_t first;
            std::size_t count;
        };
        static const Batch batches[] = {
            {12, 10, "尊敬的车主您好，您的爱车已到保养周期，欢迎回厂保养。", 0, 3},
            {3, 9, "祝您生日快乐，行车平安！", 3, 2},
        };
        auto& outbox = writer("VQ_kvrp_sms_outbox", "sjhm nr ts zt pc fs_date");
        for (const Batch& b : batches) {
            const Day day = m_today.plus(-b.days_back);
            // The running number is fixed at 1, so two batches need different days to have
            // different codes.
            const std::string batch = serial("DX", day, 1, 4);
            for (std::size_t i = 0; i < b.count; ++i) {
                // Wraps round when there are fewer vehicles than the batch asks for.
                const Vehicle& v = m_vehicles[(b.first + i) % m_vehicles.size()];
                // The messages of a batch are one minute apart, as `i` is the minute.
                outbox.text(v.mobile).text(b.text).integer(1).text("已发送").text(batch)
                    .moment(at(day, b.hour, static_cast<int>(i))).insert();
            }
        }
    }

    // ------------------------------------------------------------------ parts documents

    std::vector<Day> document_days(Rng& rng, int count) const {
        // Days may repeat, so callers number the documents within a day; sorted, so those numbers
        // rise with the date.
        std::vector<Day> days;
        for (int i = 0; i < count; ++i)
            days.push_back(random_day(rng, m_first_day, m_today));
        std::sort(days.begin(), days.end());
        return days;
    }

    // Posting state of a document of the surrounding application: posted unless recent.
    bool is_posted(Rng& rng, Day day) const {
        // After more than 30 days 92 percent are posted, before that 40 percent. Either way one
        // draw is used.
        return m_today.minus(day) > 30 ? !rng.percent(8) : rng.percent(40);
    }

    void make_part_documents() {
        Rng rng = stream("part documents");
        // Both tables hold parts receipts and tool orders; 1 or 2 in the column xszt tells them
        // apart.
        auto& heads = writer("VQ_kvrp_qipei_JH_Stock_main", "yw_code zd_date gys ck fphm zje bz zt xszt ddh jhd_id");
        auto& lines = writer("VQ_kvrp_qipei_JH_Stock_detail",
                             "yw_code pjbm pjmc cd by_1 bz hl sl dw dj je lsj pfj zt xszt cangwei by_2");
        // Cleared before each further kind of document: the prefix differs, so numbering can begin
        // again at 1.
        std::map<std::int64_t, int> per_day;

        // Parts receipts of the surrounding application.
        for (Day day : document_days(rng, m_plan.part_receipts)) {
            std::string number = serial("JH", day, ++per_day[day.serial], 4);
            const std::string& supplier = rng.pick(suppliers());
            // Only the first three warehouses receive parts, so the list must have at least three.
            const std::string& warehouse = warehouses()[rng.below(3)];
            int count = static_cast<int>(rng.range(2, 6));
            std::int64_t total = 0;
            for (int i = 0; i < count; ++i) {
                const Part& part = rng.pick(m_parts);
                // Parts above 500 yuan come in ones to fours, cheaper ones by 5 to 50. This is a
                // count of whole units, multiplied by 100 where a quantity is written.
                std::int64_t quantity = part.article->price > 50000 ? rng.range(1, 4) : rng.range(5, 50);
                std::int64_t amount = part.article->price * quantity;
                total += amount;
                char bin[16];
                std::snprintf(bin, sizeof bin, "A-%02d-%02d", static_cast<int>(rng.range(1, 12)),
                              static_cast<int>(rng.range(1, 6)));
                lines.text(number).text(part.code).text(part.article->name).text(rng.percent(70) ? "原厂" : "国产")
                    .text(part.car_type).text("人民币").cents(100).cents(quantity * 100).text(part.article->unit)
                    .cents(part.article->price).cents(amount).cents(share(part.article->price, 140))
                    .cents(share(part.article->price, 120)).text("已进货").integer(1).text(bin).null().insert();
            }
            bool posted = is_posted(rng, day);
            std::string invoice = "FP" + std::to_string(rng.range(10000000, 99999999));
            // Written after the lines, because the total is known only then.
            heads.text(number).moment(at(day, 10, 0)).text(supplier).text(warehouse).text(invoice).cents(total).null()
                .text(posted ? "已入账" : "未入账").integer(1).null().text(number).insert();
            if (posted) {
                // One draw decides both state and open amount: 70 percent paid, 20 percent open in
                // full, 10 percent half open. A total of 80000 half open leaves 40000 in the
                // payables and 40000 as received in the ledger.
                int payable = static_cast<int>(rng.below(100));
                std::int64_t open = payable < 70 ? 0 : payable < 90 ? total : share(total, 50);
                std::string state = payable < 70 ? "已付清" : payable < 90 ? "挂账" : "已付部分款";
                m_payables.push_back({day, state, open});
                m_ledger.push_back({day, number, supplier, std::nullopt, "jh", total, total - open,
                                    rng.percent(50) ? "1" : "0", std::nullopt, std::nullopt});
            }
        }

        // Tool purchase orders, as the tool purchase window writes them: over the whole span, and
        // a few of the last month, paid and unpaid in turn, so that a recent period lists both.
        per_day.clear();
        struct ToolOrder {
            Day day;
            bool recent;
        };
        std::vector<ToolOrder> tool_orders;
        for (Day day : document_days(rng, m_plan.tool_orders))
            tool_orders.push_back({day, false});
        // A stream of its own, so changing the number of recent orders leaves the draws for the
        // others as they were.
        Rng recent = stream("recent tool orders");
        for (int i = 0; i < m_plan.tool_orders / 5; ++i)
            tool_orders.push_back({m_today.plus(-recent.range(1, 30)), true});
        // Merges the two groups by day, so that the GJ numbers rise with the date.
        std::stable_sort(tool_orders.begin(), tool_orders.end(),
                         [](const ToolOrder& a, const ToolOrder& b) { return a.day < b.day; });
        int recent_orders = 0;
        for (const ToolOrder& order : tool_orders) {
            // Each order draws its contents from the stream of its own group.
            Rng& draw = order.recent ? recent : rng;
            const Day day = order.day;
            std::string number = serial("GJ", day, ++per_day[day.serial], 4);
            const std::string& supplier = draw.pick(suppliers());
            int count = static_cast<int>(draw.range(1, 3));
            std::int64_t total = 0;
            for (int i = 0; i < count; ++i) {
                const Part& tool = draw.pick(m_tools);
                std::int64_t quantity = draw.range(1, 3);
                std::int64_t amount = tool.article->price * quantity;
                total += amount;
                lines.text(number).text(tool.code).text(tool.article->name).text("国产").text(tool.car_type)
                    .text("人民币").cents(100).cents(quantity * 100).text(tool.article->unit).cents(tool.article->price)
                    .cents(amount).null().null().text("未进货").integer(2).null().null().insert();
            }
            // Recent orders alternate, beginning with a paid one. The others are paid in 80
            // percent of the cases once they are more than 14 days old.
            bool paid = order.recent ? recent_orders++ % 2 == 0 : m_today.minus(day) > 14 && rng.percent(80);
            heads.text(number).day(day).text(supplier).text("工具仓库").null().cents(total).null()
                .text(paid ? "已入帐" : "未入帐").integer(2).null().null().insert();
        }

        // Purchase returns.
        auto& returns = writer("VQ_kvrp_qipei_JH_Cancel_main", "yw_code zd_date zt zje");
        auto& return_lines = writer("VQ_kvrp_qipei_JH_Cancel_detail", "yw_code je xszt");
        per_day.clear();
        for (Day day : document_days(rng, m_plan.purchase_returns)) {
            std::string number = serial("JT", day, ++per_day[day.serial], 4);
            int count = static_cast<int>(rng.range(1, 2));
            std::int64_t total = 0;
            for (int i = 0; i < count; ++i) {
                const Part& part = rng.pick(m_parts);
                std::int64_t amount = part.article->price * rng.range(1, 5);
                total += amount;
                return_lines.text(number).cents(amount).integer(1).insert();
            }
            bool posted = is_posted(rng, day);
            returns.text(number).day(day).text(posted ? "已入账" : "未入账").cents(total).insert();
            // Only posted returns reach the ledger; a supplier is drawn just for these.
            if (posted)
                m_ledger.push_back({day, number, rng.pick(suppliers()), std::nullopt, "jhth", total, total,
                                    "1", std::nullopt, std::nullopt});
        }

        // Retail sales and tool issues by sale.
        auto& sales = writer("VQ_kvrp_qipei_XS_outstore_main", "yw_code rq zt zje");
        auto& sale_lines = writer("VQ_kvrp_qipei_XS_outstore_detail", "yw_code sl cb je xszt");
        per_day.clear();
        for (Day day : document_days(rng, m_plan.sales)) {
            std::string number = serial("XS", day, ++per_day[day.serial], 4);
            bool tool_issue = rng.percent(20);
            int count = static_cast<int>(rng.range(1, 3));
            std::int64_t total = 0;
            for (int i = 0; i < count; ++i) {
                const Part& part = tool_issue ? rng.pick(m_tools) : rng.pick(m_parts);
                std::int64_t quantity = rng.range(1, 4);
                // Tools go out at the article's price, parts at 140 percent of it.
                std::int64_t amount = (tool_issue ? part.article->price : share(part.article->price, 140)) * quantity;
                total += amount;
                sale_lines.text(number).cents(quantity * 100).cents(part.article->price).cents(amount)
                    .integer(tool_issue ? 2 : 1).insert();
            }
            bool posted = is_posted(rng, day);
            sales.text(number).day(day).text(posted ? "已入账" : "未入账").cents(total).insert();
            // Tool issues stay out of the ledger even when posted.
            if (posted && !tool_issue) {
                const Vehicle& v = rng.pick(m_vehicles);
                bool walk_in = rng.percent(60);
                std::optional<std::int64_t> discount;
                if (rng.percent(20))
                    discount = share(total, 5);
                // The discount is already taken off both amounts, so nothing stays open: 20000
                // less 5 percent is booked as 19000 due and received. A walk-in customer has no
                // plate.
                m_ledger.push_back({day, number, walk_in ? "散客" : v.owner,
                                    walk_in ? std::nullopt : std::optional<std::string>(v.plate), "xs",
                                    total - discount.value_or(0), total - discount.value_or(0),
                                    rng.percent(85) ? "1" : "0", std::nullopt, discount});
            }
        }

        // Retail returns.
        auto& sale_returns = writer("VQ_kvrp_qipei_XS_tuihuo_main", "yw_code rq zt zje");
        auto& sale_return_lines = writer("VQ_kvrp_qipei_XS_tuihuo_detail", "yw_code sl cb xszt");
        per_day.clear();
        for (Day day : document_days(rng, m_plan.sales_returns)) {
            std::string number = serial("XT", day, ++per_day[day.serial], 4);
            const Part& part = rng.pick(m_parts);
            std::int64_t quantity = rng.range(1, 2);
            std::int64_t total = share(part.article->price, 140) * quantity;
            sale_return_lines.text(number).cents(quantity * 100).cents(part.article->price).integer(1).insert();
            bool posted = is_posted(rng, day);
            sale_returns.text(number).day(day).text(posted ? "已入账" : "未入账").cents(total).insert();
            if (posted)
                m_ledger.push_back({day, number, "散客", std::nullopt, "xsth", total, total, "1", std::nullopt,
                                    std::nullopt});
        }

        // Tool issues to the mechanics (whole numbers).
        auto& tool_issues = writer("VQ_kvrp_qipei_GJ_outstore_main", "yw_code rq lyr");
        auto& tool_issue_lines = writer("VQ_kvrp_qipei_GJ_outstore_detail", "yw_code pjbm pjmc gg sl dj je ck bz");
        per_day.clear();
        for (Day day : document_days(rng, m_plan.tool_issues)) {
            std::string number = serial("GL", day, ++per_day[day.serial], 4);
            int count = static_cast<int>(rng.range(1, 3));
            for (int i = 0; i < count; ++i) {
                const Part& tool = rng.pick(m_tools);
                std::int64_t quantity = rng.range(1, 2);
                // Rounded before multiplying, so the line amount is in whole yuan too.
                std::int64_t price = yuan(tool.article->price);
                std::optional<std::string> note;
                if (rng.percent(20))
                    note = "用后归还";
                tool_issue_lines.text(number).text(tool.code).text(tool.article->name).text("常规")
                    .cents(quantity * 100).cents(price).cents(price * quantity).text("工具仓库").text_or_null(note)
                    .insert();
            }
            const std::string& recipient = rng.pick(m_recipients);
            tool_issues.text(number).moment(working_moment(rng, day, 8, 17)).text(recipient).insert();
        }
    }

    // ------------------------------------------------------------------ finance

    void make_finance() {
        Rng rng = stream("finance");

        // Rows were collected kind by kind and have to be in date order before they are numbered.
        // Being stable, the sort leaves rows of one day in the order they were collected.
        std::stable_sort(m_ledger.begin(), m_ledger.end(), [](const LedgerRow& a, const LedgerRow& b) {
            return a.day < b.day;
        });
        auto& ledger = writer("VQ_kvrp_repair_jiesuan_main",
                              "xh yw_date yw_code kh cp zt qc bcfse bcsk bcye qm rzfangshi xszt by_1 by_3");
        std::int64_t number = 0;
        for (const LedgerRow& row : m_ledger) {
            // Written to two columns, as the opening amount is 0 in every row.
            std::int64_t open = row.due - row.received;
            ledger.integer(++number).day(row.day).text(row.number).text_or_null(row.party).text_or_null(row.plate)
                .text(row.kind).cents(0).cents(row.due).cents(row.received).cents(open).cents(open).text(row.way)
                .integer(1).text_or_null(row.state);
            // Repair orders always carry a discount, even if it is 0; null appears for purchases,
            // returns and sales without one.
            if (row.discount)
                ledger.cents(*row.discount);
            else
                ledger.null();
            ledger.insert();
        }

        auto& payables = writer("VQ_kvrp_repair_ruzhang_main", "yw_date zt bcye");
        for (const auto& p : m_payables)
            payables.day(p.day).text(p.state).cents(p.open).insert();

        auto& vouchers = writer("vq_kvrp_pzgl_detail", "pz_date pz_sr pz_zc");
        for (Day day : document_days(rng, m_plan.vouchers)) {
            // 100 to 5000 yuan in whole hundreds. It stands on one side of the voucher, and the
            // other side is 0.
            std::int64_t amount = rng.range(1, 50) * 10000;
            bool income = rng.percent(50);
            vouchers.day(day).cents(income ? amount : 0).cents(income ? 0 : amount).insert();
        }

        auto& entries = writer("qt_yywsz", "xh yw_date zy srje zcje jsr qm bz xszt by_2");
        // This table has a numbering of its own, so the counter used for the ledger starts over.
        number = 0;
        for (Day day : document_days(rng, m_plan.non_operating)) {
            const Entry& entry = rng.pick(non_operating_entries());
            std::int64_t amount = rng.range(2, 300) * 1000;
            const std::string& handler = active_staff(rng);
            std::optional<std::string> signature;
            if (rng.percent(70))
                signature = active_staff(rng);
            int way = static_cast<int>(rng.below(100));
            entries.integer(++number).day(day).text(entry.text).cents(entry.income ? amount : 0)
                .cents(entry.income ? 0 : amount).text(handler).text_or_null(signature).null()
                .integer(rng.percent(3) ? 0 : 1);
            // 60 percent get 100, 35 percent 200 and the rest null.
            if (way < 60)
                entries.cents(100);
            else if (way < 95)
                entries.cents(200);
            else
                entries.null();
            entries.insert();
        }
    }

    // A posted parts receipt with the amount in cents still owed, which is 0 when it is paid.
    struct Payable {
        Day day;
        std::string state;
        std::int64_t open;
    };

    // Borrowed from the caller of fill(), which keeps the connection; the builder does not close
    // it.
    sqlite3* m_db;
    Options m_options;
    Plan m_plan;
    Day m_today;
    Day m_first_day;
    std::vector<std::unique_ptr<TableWriter>> m_writers;

    std::vector<std::string> m_active_staff;
    // Not part of m_active_staff; receiver_on is where this name enters documents.
    std::string m_stopped_staff;
    std::vector<std::string> m_car_types;
    std::vector<std::string> m_recipients;
    // Everything that is not a tool, in the order of articles().
    std::vector<Part> m_parts;
    std::vector<Part> m_tools;
    std::vector<Vehicle> m_vehicles;
    // In order of opening. Complaints refer to it by index, so it must not be rearranged after
    // make_orders.
    std::vector<OrderFacts> m_orders;
    // Filled by settle() and make_part_documents, written by make_finance.
    std::vector<LedgerRow> m_ledger;
    std::vector<Payable> m_payables;
};

// Runs SQL without a result and turns a failure into an exception, so that fill() can roll back.
void exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        // Copied first, because SQLite allocated the message and it has to be freed before the
        // throw leaves this function.
        std::string text = message ? message : "unknown error";
        sqlite3_free(message);
        throw std::runtime_error(text);
    }
}

bool has_table(sqlite3* db, const char* name) {
    sqlite3_stmt* stmt = nullptr;
    sqlite3_prepare_v2(db, "SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &stmt, nullptr);
    // SQLITE_STATIC makes SQLite use the caller's text without a copy; the name outlives the
    // statement, which is finalized below.
    sqlite3_bind_text(stmt, 1, name, -1, SQLITE_STATIC);
    bool found = sqlite3_step(stmt) == SQLITE_ROW;
    sqlite3_finalize(stmt);
    return found;
}

// The tables the schema creates, by name.
std::vector<std::string> schema_tables() {
    std::vector<std::string> names;
    std::string_view text = schema::ddl();
    const std::string_view marker = "CREATE TABLE ";
    // Reads the names out of the schema text. This relies on each table being written as CREATE
    // TABLE, one space and a bare name; a quoted name or IF NOT EXISTS would give a wrong one.
    for (size_t at = text.find(marker); at != std::string_view::npos; at = text.find(marker, at)) {
        at += marker.size();
        // The name ends at a space, a parenthesis or a line break: "CREATE TABLE abc (" yields
        // abc.
        size_t end = text.find_first_of(" (\n", at);
        names.emplace_back(text.substr(at, end - at));
    }
    return names;
}

// Throws at the first table that holds a row. It goes through all tables of the schema, not just
// those the builder fills.
void check_empty(sqlite3* db) {
    for (const auto& table : schema_tables()) {
        sqlite3_stmt* stmt = nullptr;
        std::string sql = "SELECT count(*) FROM \"" + table + "\"";
        sqlite3_prepare_v2(db, sql.c_str(), -1, &stmt, nullptr);
        std::int64_t count = sqlite3_step(stmt) == SQLITE_ROW ? sqlite3_column_int64(stmt, 0) : 0;
        // Finalized before the throw below, so no statement is left open on the connection.
        sqlite3_finalize(stmt);
        if (count > 0)
            throw std::runtime_error("the database already holds shop data (" + table + ")");
    }
}

} // namespace

// Matches the exact lower-case names; any other text gives no value and leaves the choice of an
// answer to the caller.
std::optional<Scale> parse_scale(std::string_view name) {
    if (name == "tiny")
        return Scale::Tiny;
    if (name == "demo")
        return Scale::Demo;
    if (name == "bench")
        return Scale::Bench;
    return std::nullopt;
}

// Fills an empty database in one transaction: either the whole shop is committed or nothing stays,
// and the error goes on to the caller.
RowCounts fill(sqlite3* db, const Options& options) {
    db::install_dialect(db);
    exec(db, "BEGIN");
    try {
        // The schema, its width checks and its users come with the database file
        // (db::create_database); tables made here would lack the checks the system relies on.
        if (!has_table(db, "VQ_kvrp_wtd_repair_main") || !has_table(db, db::users_table))
            throw std::runtime_error("the database has no schema of this system: make the file with "
                                     "db::create_database (dbeng8.EXE --create FILE) first");
        check_empty(db); // rows written before ours would make the shop another one
        // The builder is a temporary, so it and its table writers are gone before COMMIT runs, and
        // on an exception before ROLLBACK.
        RowCounts counts = ShopBuilder(db, options).build();
        exec(db, "COMMIT");
        return counts;
    } catch (...) {
        // Calls SQLite directly instead of exec(), which could throw here and replace the error
        // that caused the rollback.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        throw;
    }
}

} // namespace shopdata
