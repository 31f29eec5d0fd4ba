#pragma once
// Appends rows to one table through one prepared INSERT: values are bound in column order, texts
// are UTF-8 and must fit their char(n) column in GBK bytes, amounts are whole cents.

#include "tools/gen_shopdata/calendar.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace shopdata {

class TableWriter {
public:
    // `columns` separated by blanks, as the table names them. Throws std::runtime_error when the
    // table or a column does not exist.
    TableWriter(sqlite3* db, std::string table, std::string_view columns);
    ~TableWriter();
    TableWriter(const TableWriter&) = delete;
    TableWriter& operator=(const TableWriter&) = delete;

    TableWriter& null();
    TableWriter& text(std::string_view utf8);
    TableWriter& text_or_null(const std::optional<std::string>& utf8);
    TableWriter& integer(std::int64_t value);
    TableWriter& integer(const std::optional<std::int64_t>& value);
    // An amount in cents (hundredths), bound as the number it stands for.
    TableWriter& cents(std::int64_t value);
    TableWriter& day(Day value);
    TableWriter& day(const std::optional<Day>& value);
    TableWriter& moment(Moment value);
    TableWriter& moment(const std::optional<Moment>& value);

    // Inserts the row bound so far (every column must have a value). Throws on a failure.
    void insert();
    const std::string& table() const { return m_table; }
    std::int64_t rows() const { return m_rows; }

private:
    struct Column {
        std::string name;
        int width; // GBK bytes of a char(n) column, 0 for other types
    };
    int next_index(); // the 1-based parameter of the next value
    [[noreturn]] void fail(const std::string& what) const;

    sqlite3* m_db;
    std::string m_table;
    std::vector<Column> m_columns;
    sqlite3_stmt* m_insert = nullptr;
    int m_bound = 0;
    std::int64_t m_rows = 0;
};

// GBK bytes of a UTF-8 text whose characters all have a GBK form: one for ASCII, two otherwise.
std::size_t gbk_bytes(std::string_view utf8);

} // namespace shopdata
