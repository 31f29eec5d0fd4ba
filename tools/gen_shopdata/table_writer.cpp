// The generator's row writer: one prepared INSERT per table, values bound in column order, each
// text checked against its column's width in GBK bytes before it is written.

#include "tools/gen_shopdata/table_writer.h"

#include <sqlite3.h>

#include <cctype>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

namespace shopdata {
namespace {

// Quoting keeps a name usable as an identifier even when it is also an SQL keyword.
std::string quoted(const std::string& name) {
    return "\"" + name + "\"";
}

// The width n of a declared type "char(n)" or "varchar(n)", 0 for any other type.
int declared_width(std::string type) {
    for (auto& c : type)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // For a type without a bracket, find gives npos and base becomes the whole type, so "date"
    // yields 0. For "char(20)" atoi reads "20)" from behind the bracket and stops at the bracket's
    // partner.
    size_t open = type.find('(');
    std::string base = type.substr(0, open);
    if (open == std::string::npos || (base != "char" && base != "varchar"))
        return 0;
    return std::atoi(type.c_str() + open + 1);
}

} // namespace

std::size_t gbk_bytes(std::string_view utf8) {
    std::size_t bytes = 0;
    // Continuation bytes (10xxxxxx) add nothing, so each character counts once, at its first byte.
    // "浙A" is four bytes in UTF-8 and gives 2 + 1 = 3.
    for (unsigned char c : utf8) {
        if (c < 0x80)
            bytes += 1;
        else if ((c & 0xC0) != 0x80)
            bytes += 2; // the lead byte of a character outside ASCII
    }
    return bytes;
}

TableWriter::TableWriter(sqlite3* db, std::string table, std::string_view columns)
    : m_db(db), m_table(std::move(table)) {
    std::map<std::string, int> widths;
    sqlite3_stmt* info = nullptr;
    std::string pragma = "PRAGMA table_info(" + quoted(m_table) + ")";
    if (sqlite3_prepare_v2(m_db, pragma.c_str(), -1, &info, nullptr) != SQLITE_OK)
        fail("cannot read the columns");
    while (sqlite3_step(info) == SQLITE_ROW) {
        auto name = reinterpret_cast<const char*>(sqlite3_column_text(info, 1));
        auto type = reinterpret_cast<const char*>(sqlite3_column_text(info, 2));
        widths[name] = declared_width(type ? type : "");
    }
    sqlite3_finalize(info);
    if (widths.empty())
        fail("no such table");

    std::istringstream names{std::string(columns)};
    std::string sql = "INSERT INTO " + quoted(m_table) + " (";
    std::string values;
    // The order of the names fixes the order in which values must be bound later. The separator
    // depends on m_columns still being empty, so the column is appended last: "a b" becomes ("a",
    // "b") VALUES (?, ?).
    for (std::string name; names >> name;) {
        auto found = widths.find(name);
        if (found == widths.end())
            fail("no column " + name);
        sql += (m_columns.empty() ? "" : ", ") + quoted(name);
        values += m_columns.empty() ? "?" : ", ?";
        m_columns.push_back({name, found->second});
    }
    sql += ") VALUES (" + values + ")";
    if (sqlite3_prepare_v2(m_db, sql.c_str(), -1, &m_insert, nullptr) != SQLITE_OK)
        fail(sqlite3_errmsg(m_db));
}

TableWriter::~TableWriter() {
    sqlite3_finalize(m_insert);
}

void TableWriter::fail(const std::string& what) const {
    throw std::runtime_error(m_table + ": " + what);
}

int TableWriter::next_index() {
    if (m_bound >= static_cast<int>(m_columns.size()))
        fail("more values than columns");
    // SQLite numbers parameters from 1, so the count after the increment is the index itself, and
    // m_columns is read at index - 1.
    return ++m_bound;
}

TableWriter& TableWriter::null() {
    sqlite3_bind_null(m_insert, next_index());
    return *this;
}

TableWriter& TableWriter::text(std::string_view utf8) {
    int index = next_index();
    const Column& column = m_columns[index - 1];
    if (column.width > 0 && gbk_bytes(utf8) > static_cast<std::size_t>(column.width))
        fail("'" + std::string(utf8) + "' is longer than " + column.name + " char(" + std::to_string(column.width) + ")");
    // SQLITE_TRANSIENT makes SQLite copy the bytes at once. The view may point into a temporary,
    // as in day() and moment(), that is gone before insert() steps the statement.
    sqlite3_bind_text(m_insert, index, utf8.data(), static_cast<int>(utf8.size()), SQLITE_TRANSIENT);
    return *this;
}

TableWriter& TableWriter::text_or_null(const std::optional<std::string>& utf8) {
    return utf8 ? text(std::string_view(*utf8)) : null();
}

TableWriter& TableWriter::integer(std::int64_t value) {
    sqlite3_bind_int64(m_insert, next_index(), value);
    return *this;
}

TableWriter& TableWriter::integer(const std::optional<std::int64_t>& value) {
    return value ? integer(*value) : null();
}

TableWriter& TableWriter::cents(std::int64_t value) {
    int index = next_index();
    // Whole amounts are stored as integers and others as floating point: 3500 is bound as 35, and
    // 3550 as 35.5.
    if (value % 100 == 0)
        sqlite3_bind_int64(m_insert, index, value / 100);
    else
        sqlite3_bind_double(m_insert, index, static_cast<double>(value) / 100.0);
    return *this;
}

TableWriter& TableWriter::day(Day value) {
    return text(value.stored());
}

TableWriter& TableWriter::day(const std::optional<Day>& value) {
    return value ? day(*value) : null();
}

TableWriter& TableWriter::moment(Moment value) {
    return text(value.stored());
}

TableWriter& TableWriter::moment(const std::optional<Moment>& value) {
    return value ? moment(*value) : null();
}

void TableWriter::insert() {
    // A row that is too short is refused here, because SQLite would quietly take NULL for a
    // parameter without a value.
    if (m_bound != static_cast<int>(m_columns.size()))
        fail("a row with " + std::to_string(m_bound) + " of " + std::to_string(m_columns.size()) + " values");
    if (sqlite3_step(m_insert) != SQLITE_DONE)
        fail(sqlite3_errmsg(m_db));
    // A statement that has been stepped must be reset before it accepts new values. Clearing the
    // bindings and m_bound makes the next row start at the first column.
    sqlite3_reset(m_insert);
    sqlite3_clear_bindings(m_insert);
    m_bound = 0;
    ++m_rows;
}

} // namespace shopdata
