// The typed cells of a column and the store of rows over them: every value of every column type
// reads back exactly as stored (scale, sign, microseconds, bytes, nulls, values past the compact
// forms), text survives rewrites, and originals exist only for rows that changed.

#include "runtime/dw/row_buffers.h"

#include <gtest/gtest.h>

#include <climits>

namespace rt::dw {
namespace {

using expr::TypedColumn;

Decimal dec(const char* text) { return *Decimal::parse(text); }

TEST(TypedColumn, EveryValueReadsBackExactly) {
    struct Case {
        ValueType type;
        std::vector<Value> values;
    };
    const Case cases[] = {
        {ValueType::Long, {Value(std::int32_t{0}), Value(std::int32_t{INT32_MIN}), Value(std::int32_t{INT32_MAX})}},
        {ValueType::ULong, {Value(std::uint32_t{UINT32_MAX}), Value(std::uint32_t{7})}},
        {ValueType::LongLong, {Value(std::int64_t{INT64_MIN}), Value(std::int64_t{INT64_MAX})}},
        {ValueType::Decimal,
         {Value(dec("12.5")), Value(dec("12.50")), Value(dec("-0.01")), Value(dec("0")),
          // past a 64-bit mantissa: kept whole
          Value(dec("123456789012345678901234.5")), Value(dec("-9223372036854775808")),
          Value(dec("0.000000000000000001"))}},
        {ValueType::Double, {Value(0.1), Value(-1e300), Value(5e-324)}},
        {ValueType::Real, {Value(0.1f), Value(-3.5f)}},
        {ValueType::String,
         {Value(std::string()), Value("张三"), Value(std::string("a\0b", 3)), Value(std::string(300, 'x'))}},
        {ValueType::Date, {Value(Date(1900, 1, 1)), Value(Date(1899, 12, 31)), Value(Date(9999, 12, 31)),
                           Value(Date(100000, 1, 1)) /* past the packed year: kept whole */}},
        {ValueType::Time, {Value(Time(0, 0, 0)), Value(Time(23, 59, 59, 999999))}},
        {ValueType::DateTime,
         {Value(DateTime(Date(2024, 2, 29), Time(8, 30, 0, 1))), Value(DateTime(Date(1900, 1, 1))),
          Value(DateTime(Date(-5, 1, 1), Time(1, 2, 3)))}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(type_name(c.type)));
        TypedColumn column(c.type);
        const std::size_t n = c.values.size() + 1;
        column.resize(n);
        for (std::size_t i = 0; i < c.values.size(); ++i)
            column.set(static_cast<expr::Slot>(i), c.values[i]);
        for (std::size_t i = 0; i < c.values.size(); ++i) {
            EXPECT_FALSE(column.is_null(static_cast<expr::Slot>(i)));
            EXPECT_EQ(column.get(static_cast<expr::Slot>(i)), c.values[i]);
        }
        // The slot left alone is a null of the column's type; so is a cell set back to null.
        EXPECT_EQ(column.get(static_cast<expr::Slot>(n - 1)), Value::null(c.type));
        column.set(0, Value::null(c.type));
        EXPECT_TRUE(column.is_null(0));
        EXPECT_EQ(column.get(0), Value::null(c.type));
        // A copy into another column of the type is the same value.
        TypedColumn other(c.type);
        other.resize(n);
        for (std::size_t i = 0; i < c.values.size(); ++i)
            other.copy(static_cast<expr::Slot>(i), column, static_cast<expr::Slot>(i));
        for (std::size_t i = 0; i < c.values.size(); ++i)
            EXPECT_EQ(other.get(static_cast<expr::Slot>(i)), column.get(static_cast<expr::Slot>(i)));
    }
}

TEST(TypedColumn, MomentKeysOrderAsTheValues) {
    const std::vector<Value> ascending = {
        Value(DateTime(Date(1899, 12, 31), Time(23, 59, 59, 999999))), Value(DateTime(Date(1900, 1, 1))),
        Value(DateTime(Date(1900, 1, 1), Time(0, 0, 0, 1))),          Value(DateTime(Date(2024, 1, 31), Time(23, 0, 0))),
        Value(DateTime(Date(2024, 2, 1))),                             Value(DateTime(Date(2025, 1, 1)))};
    std::int64_t previous = 0;
    for (std::size_t i = 0; i < ascending.size(); ++i) {
        std::int64_t key = 0;
        ASSERT_TRUE(TypedColumn::moment_key(ascending[i], key));
        if (i > 0) {
            EXPECT_LT(previous, key) << i;
        }
        previous = key;
    }
}

TEST(TypedColumn, TextSurvivesRewritesOfOtherCells) {
    TypedColumn column(ValueType::String);
    column.resize(100);
    for (expr::Slot s = 1; s < 100; ++s)
        column.set(s, Value("行" + std::to_string(s)));
    // Enough rewrites of one cell that the arena is laid out again several times.
    for (int i = 0; i < 20000; ++i)
        column.set(0, Value(std::string(static_cast<std::size_t>(i % 50), 'a')));
    column.set(50, Value::null(ValueType::String));
    EXPECT_EQ(column.get(0), Value(std::string(19999 % 50, 'a')));
    for (expr::Slot s = 1; s < 100; ++s)
        EXPECT_EQ(column.get(s), s == 50 ? Value::null(ValueType::String) : Value("行" + std::to_string(s))) << s;
    EXPECT_LT(column.heap_bytes(), 64u * 1024u) << "rewritten bytes are given back";
}

TEST(RowStore, OriginalsOnlyForRowsThatChanged) {
    RowStore store({ValueType::Long, ValueType::String});
    Slot rows[3];
    for (int i = 0; i < 3; ++i) {
        rows[i] = store.add_row();
        store.store(rows[i], 0, Value(std::int32_t{i}));
        store.store(rows[i], 1, Value("r" + std::to_string(i)));
    }
    EXPECT_EQ(store.changed_count(), 0u);
    store.set_value(rows[1], 1, Value("changed"));
    EXPECT_EQ(store.changed_count(), 1u);
    EXPECT_EQ(store.status(rows[1]), ItemStatus::DataModified);
    EXPECT_TRUE(store.column_modified(rows[1], 1));
    EXPECT_FALSE(store.column_modified(rows[1], 0));
    EXPECT_EQ(store.value(rows[1], 1), Value("changed"));
    EXPECT_EQ(store.original(rows[1], 1), Value("r1"));
    EXPECT_EQ(store.original(rows[0], 1), Value("r0")) << "an unchanged row's original is its value";
    // A value the engine stores itself (an identity read back) is the original too.
    store.store(rows[1], 0, Value(std::int32_t{42}));
    EXPECT_EQ(store.original(rows[1], 0), Value(std::int32_t{42}));
    store.clear_flags(rows[1]);
    EXPECT_EQ(store.changed_count(), 0u);
    EXPECT_EQ(store.original(rows[1], 1), Value("changed"));
    EXPECT_EQ(store.status(rows[1]), ItemStatus::NotModified);

    // A released row's slot is not handed out again before the store is cleared.
    store.release(rows[0]);
    EXPECT_FALSE(store.is_live(rows[0]));
    EXPECT_EQ(store.live_count(), 2u);
    const Slot next = store.add_row();
    EXPECT_NE(next, rows[0]);
    EXPECT_EQ(store.value(next, 1), Value::null(ValueType::String));
    const std::uint64_t epoch = store.epoch();
    store.clear();
    EXPECT_NE(store.epoch(), epoch);
    EXPECT_EQ(store.live_count(), 0u);
}

} // namespace
} // namespace rt::dw
