#pragma once
// Properties by name. Each kind of window, control and menu registers its properties once, in a
// table chained to its base kind's table: the name (lower case, found without regard to case),
// the value type, a getter and a setter that refuses a value it cannot take. Scripts that address
// a property by name and the desktop front end read the same table; there is no second list.
//
//     PropertyTable t(&Control::class_properties());
//     t.add("text", &StaticText::text, &StaticText::set_text);
//
// Getters answer bool, a whole number type, double, std::string or an enum (read as a long).
// Setters take the same (std::string_view for text) and answer void (every value of the type is
// taken) or bool (false refuses the value and leaves the object as it was). A value of another
// type, a null, or a number outside the type's range is refused before the setter is called.

#include "runtime/core/convert.h"
#include "runtime/core/value.h"
#include "runtime/object/object.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace rt {

struct Property {
    std::string name; // lower case
    ValueType type{ValueType::None};
    std::function<Value(const Object&)> get;
    std::function<bool(Object&, const Value&)> set; // empty for a read-only property
    bool is_read_only() const { return !set; }
};

namespace detail {

template <class T> struct MemberFunction;
template <class C, class R> struct MemberFunction<R (C::*)() const> {
    using Class = C;
    using Result = std::remove_cvref_t<R>;
};
template <class C, class R, class A> struct MemberFunction<R (C::*)(A)> {
    using Class = C;
    using Result = R;
    using Arg = std::remove_cvref_t<A>;
};

template <class V> constexpr ValueType property_type() {
    if constexpr (std::is_same_v<V, bool>)
        return ValueType::Boolean;
    else if constexpr (std::is_same_v<V, std::int16_t>)
        return ValueType::Integer;
    else if constexpr (std::is_same_v<V, double>)
        return ValueType::Double;
    else if constexpr (std::is_same_v<V, std::string> || std::is_same_v<V, std::string_view>)
        return ValueType::String;
    else if constexpr (std::is_same_v<V, Date>)
        return ValueType::Date;
    else
        return ValueType::Long; // other whole numbers and enums
}

template <class V> Value property_value(const V& v) {
    if constexpr (std::is_enum_v<V>)
        return Value(static_cast<std::int32_t>(v));
    else if constexpr (std::is_same_v<V, std::uint32_t> || std::is_same_v<V, std::int64_t>)
        return Value(static_cast<std::int32_t>(v));
    else
        return Value(v);
}

// The setter's argument from a value, or nothing when the value cannot be taken.
template <class A> std::optional<A> property_argument(const Value& v) {
    if (v.is_null())
        return std::nullopt;
    if constexpr (std::is_same_v<A, bool>) {
        if (v.type() != ValueType::Boolean)
            return std::nullopt;
        return v.as<bool>();
    } else if constexpr (std::is_same_v<A, std::string> || std::is_same_v<A, std::string_view>) {
        if (v.type() != ValueType::String)
            return std::nullopt;
        return A(v.as_string());
    } else if constexpr (std::is_same_v<A, double>) {
        if (!v.is_numeric())
            return std::nullopt;
        return to_double(v);
    } else if constexpr (std::is_same_v<A, Date>) {
        if (v.type() != ValueType::Date)
            return std::nullopt;
        return v.as<Date>();
    } else {
        using Whole = std::conditional_t<std::is_enum_v<A>, std::int32_t, A>;
        static_assert(std::is_integral_v<Whole>, "property type not supported");
        if (!v.is_numeric())
            return std::nullopt;
        const double d = to_double(v);
        if (d < static_cast<double>(std::numeric_limits<Whole>::min()) ||
            d > static_cast<double>(std::numeric_limits<Whole>::max()))
            return std::nullopt;
        return static_cast<A>(static_cast<Whole>(to_longlong(v)));
    }
}

} // namespace detail

class PropertyTable {
public:
    explicit PropertyTable(const PropertyTable* base = nullptr) : m_base(base) {}

    template <class G, class S> PropertyTable& add(std::string_view name, G getter, S setter) {
        using C = typename detail::MemberFunction<G>::Class;
        using V = typename detail::MemberFunction<G>::Result;
        using SC = typename detail::MemberFunction<S>::Class;
        using A = typename detail::MemberFunction<S>::Arg;
        using R = typename detail::MemberFunction<S>::Result;
        static_assert(std::is_same_v<R, void> || std::is_same_v<R, bool>, "a setter answers void or bool");
        return add(
            name, detail::property_type<V>(),
            [getter](const Object& o) {
                return detail::property_value<V>((static_cast<const C&>(o).*getter)());
            },
            [setter](Object& o, const Value& v) {
                std::optional<A> arg = detail::property_argument<A>(v);
                if (!arg)
                    return false;
                if constexpr (std::is_same_v<R, bool>)
                    return (static_cast<SC&>(o).*setter)(*arg);
                else {
                    (static_cast<SC&>(o).*setter)(*arg);
                    return true;
                }
            });
    }

    template <class G> PropertyTable& add_read_only(std::string_view name, G getter) {
        using C = typename detail::MemberFunction<G>::Class;
        using V = typename detail::MemberFunction<G>::Result;
        return add(
            name, detail::property_type<V>(),
            [getter](const Object& o) {
                return detail::property_value<V>((static_cast<const C&>(o).*getter)());
            },
            nullptr);
    }

    // A property with a getter and setter of its own making (an empty setter: read-only).
    PropertyTable& add(std::string_view name, ValueType type, std::function<Value(const Object&)> get,
                       std::function<bool(Object&, const Value&)> set);

    // The property of that name (without regard to case): this table's own, else its base's.
    const Property* find(std::string_view name) const;
    // Every property: the base's first, then this table's, each in registration order.
    std::vector<const Property*> all() const;

private:
    const PropertyTable* m_base;
    std::vector<Property> m_properties;
};

} // namespace rt
