/*
 * Checks the naming, null and default rules of the untyped value. A table of types and expected
 * names drives the loops, which build a default or a typed null for each row and compare it with
 * that row. Separate cases cover untyped nulls, objects and the exact default values. The object
 * test changes the process-wide namer, so it has to reset it at its end.
 */
#include "runtime/core/value.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace rt {
namespace {

struct TypeCase {
    ValueType type;
    const char* name;
};

// None and Object are left out because the loops would fail on them: the default of None is null,
// and a default Object answers "" rather than "object".
const std::vector<TypeCase> all_types = {
    {ValueType::Integer, "integer"}, {ValueType::UInt, "uint"},         {ValueType::Long, "long"},
    {ValueType::ULong, "ulong"},     {ValueType::LongLong, "longlong"}, {ValueType::Real, "real"},
    {ValueType::Double, "double"},   {ValueType::Decimal, "decimal"},   {ValueType::Boolean, "boolean"},
    {ValueType::String, "string"},   {ValueType::Date, "date"},         {ValueType::Time, "time"},
    {ValueType::DateTime, "datetime"}, {ValueType::Blob, "blob"},
};

TEST(Value, ClassNamesOfEveryType)
{
    for (const TypeCase& c : all_types) {
        SCOPED_TRACE(c.name);
        Value v = Value::default_of(c.type);
        EXPECT_EQ(v.type(), c.type);
        EXPECT_FALSE(v.is_null());
        EXPECT_EQ(v.class_name(), c.name);
        EXPECT_EQ(type_name(c.type), c.name);
    }
    EXPECT_EQ(Value(std::int32_t{5}).class_name(), "long");
    EXPECT_EQ(Value(std::int16_t{5}).class_name(), "integer");
    // Guards the const char* constructor: without it the literal would convert to bool, and the
    // name would be "boolean".
    EXPECT_EQ(Value("abc").class_name(), "string");
    EXPECT_EQ(Value(Decimal(5)).class_name(), "decimal");
}

TEST(Value, NullAnswersNoClassNameButKeepsItsType)
{
    EXPECT_TRUE(Value().is_null());
    EXPECT_EQ(Value().type(), ValueType::None);
    EXPECT_EQ(Value().class_name(), "");
    for (const TypeCase& c : all_types) {
        SCOPED_TRACE(c.name);
        Value n = Value::null(c.type);
        EXPECT_TRUE(n.is_null());
        EXPECT_EQ(n.type(), c.type);
        EXPECT_EQ(n.class_name(), "");
        // The tags are equal here, so the difference comes from the stored data: std::monostate
        // against a real value.
        EXPECT_NE(n, Value::default_of(c.type));
    }
}

TEST(Value, DefaultsAreTheUnsetValues)
{
    EXPECT_EQ(Value::default_of(ValueType::String).as_string(), "");
    EXPECT_EQ(Value::default_of(ValueType::Integer).as<std::int16_t>(), 0);
    EXPECT_EQ(Value::default_of(ValueType::Decimal).as<Decimal>(), Decimal(0));
    EXPECT_FALSE(Value::default_of(ValueType::Boolean).as<bool>());
    EXPECT_EQ(Value::default_of(ValueType::Date).as<Date>(), Date(1900, 1, 1));
    EXPECT_EQ(Value::default_of(ValueType::Time).as<Time>(), Time(0, 0, 0));
    EXPECT_EQ(Value::default_of(ValueType::DateTime).as<DateTime>(), DateTime(Date(1900, 1, 1)));
    EXPECT_FALSE(Value::default_of(ValueType::Object).as<ObjectRef>().is_valid());
    EXPECT_TRUE(Value::default_of(ValueType::None).is_null());
}

TEST(Value, NumericTypes)
{
    for (const TypeCase& c : all_types) {
        SCOPED_TRACE(c.name);
        // Leans on the declaration order of ValueType, where Integer to Decimal are the numeric
        // types and Boolean follows. A type added in between would count as numeric here.
        bool numeric = c.type <= ValueType::Decimal;
        EXPECT_EQ(Value::default_of(c.type).is_numeric(), numeric);
    }
}

std::string test_namer(const Object*) { return "w_test"; }

TEST(Value, ObjectsAnswerTheNameTheObjectLibraryGives)
{
    auto life = std::make_shared<int>(0);
    // Serves only as an address that is not null; test_namer ignores its argument.
    auto* object = reinterpret_cast<Object*>(life.get());
    Value v{ObjectRef(object, life)};
    EXPECT_EQ(v.type(), ValueType::Object);
    EXPECT_EQ(v.class_name(), "object");
    set_object_class_namer(&test_namer);
    EXPECT_EQ(v.class_name(), "w_test");
    // a destroyed object answers no name
    life.reset();
    // The namer is still installed and would say "w_test", so "" shows that the reference did not
    // keep the object alive and the namer was skipped.
    EXPECT_EQ(v.class_name(), "");
    set_object_class_namer(nullptr);
}

} // namespace
} // namespace rt
