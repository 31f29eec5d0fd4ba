#pragma once
// A class's table of events by name. Each entry adapts the script's untyped arguments to the C++
// method's typed parameters and gives its result back as a value, so an event is an ordinary C++
// method:
//
//     info.event("ue_save", &w_x::ue_save);            // std::int32_t ue_save(std::int16_t abswitch)
//     info.event("cb_1.clicked", &w_x::cb_1_clicked);  // a control's event, written in its window
//
// Parameters: rt::Value (as given), bool, the integer types (converted as an assignment converts,
// wrapping to the width), float, double, rt::Decimal, std::string, rt::Date, rt::Time,
// rt::DateTime, rt::ObjectRef, or a pointer to an rt::Object kind (null for no object). An
// argument the caller left out takes the type's default (0, "", false, 1900-01-01, no object);
// arguments beyond the method's parameters are ignored. An argument of the wrong kind is a
// run-time error.
//
// Results: void (the event has no result), any of the parameter types, or std::optional of one:
// std::nullopt is an event that ends without a return value of its own, which answers the
// default event result (the message object's return value, or 0 when there is no message).

#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/core/value.h"
#include "runtime/object/object.h"

#include <cassert>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace rt {

// Runs an event on its receiver. A result of ValueType::None means "no return value of its own".
using EventHandler = std::function<Value(Object& receiver, std::span<const Value> args)>;

struct EventEntry {
    std::string name; // as declared
    bool has_result{false};
    EventHandler handler;
};

namespace detail {

template <class T> struct IsOptional : std::false_type {};
template <class T> struct IsOptional<std::optional<T>> : std::true_type {};
template <class> inline constexpr bool always_false = false;

[[noreturn]] void throw_bad_event_argument(std::size_t index);
bool event_argument_bool(const Value& v, std::size_t index);
ObjectRef event_argument_ref(const Value& v, std::size_t index);

template <class T> T event_argument(std::span<const Value> args, std::size_t i) {
    if constexpr (std::is_same_v<T, Value>) {
        return i < args.size() ? args[i] : Value();
    } else {
        if (i >= args.size())
            return T{};
        const Value& v = args[i];
        if constexpr (std::is_same_v<T, bool>)
            return event_argument_bool(v, i);
        else if constexpr (std::is_same_v<T, std::int16_t>)
            return to_integer(v);
        else if constexpr (std::is_same_v<T, std::uint16_t>)
            return to_uint(v);
        else if constexpr (std::is_same_v<T, std::int32_t>)
            return to_long(v);
        else if constexpr (std::is_same_v<T, std::uint32_t>)
            return to_ulong(v);
        else if constexpr (std::is_integral_v<T>)
            return static_cast<T>(to_longlong(v));
        else if constexpr (std::is_same_v<T, float>)
            return to_real(v);
        else if constexpr (std::is_floating_point_v<T>)
            return static_cast<T>(to_double(v));
        else if constexpr (std::is_same_v<T, Decimal>)
            return to_dec(v);
        else if constexpr (std::is_same_v<T, std::string>)
            return v.is_null() ? std::string() : string_of(v);
        else if constexpr (std::is_same_v<T, Date>)
            return to_date(v);
        else if constexpr (std::is_same_v<T, Time>)
            return to_time(v);
        else if constexpr (std::is_same_v<T, DateTime>)
            return to_datetime(v);
        else if constexpr (std::is_same_v<T, ObjectRef>)
            return event_argument_ref(v, i);
        else if constexpr (std::is_pointer_v<T> &&
                           std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>) {
            Object* object = event_argument_ref(v, i).get();
            if (object == nullptr)
                return nullptr;
            T typed = dynamic_cast<T>(object);
            if (typed == nullptr)
                throw_bad_event_argument(i);
            return typed;
        } else {
            static_assert(always_false<T>, "event parameter type not supported");
        }
    }
}

template <class R> Value event_result(R&& r) {
    using T = std::remove_cvref_t<R>;
    if constexpr (IsOptional<T>::value)
        return r.has_value() ? event_result(*r) : Value();
    else if constexpr (std::is_same_v<T, Value>)
        return std::forward<R>(r);
    else if constexpr (std::is_pointer_v<T> &&
                       std::is_base_of_v<Object, std::remove_cv_t<std::remove_pointer_t<T>>>)
        return Value(r != nullptr ? r->ref() : ObjectRef());
    else if constexpr (std::is_same_v<T, long long>)
        return Value(static_cast<std::int64_t>(r));
    else
        return Value(std::forward<R>(r));
}

template <class C, class R, class... A, std::size_t... I>
Value invoke_event(C& self, R (C::*method)(A...), std::span<const Value> args, std::index_sequence<I...>) {
    if constexpr (std::is_void_v<R>) {
        (self.*method)(event_argument<std::remove_cvref_t<A>>(args, I)...);
        return Value();
    } else {
        return event_result((self.*method)(event_argument<std::remove_cvref_t<A>>(args, I)...));
    }
}

} // namespace detail

class EventTable {
public:
    // Declares an event implemented by a method of C (the class itself or one of its C++ bases).
    template <class C, class R, class... A> void add(std::string_view name, R (C::*method)(A...)) {
        static_assert(std::is_base_of_v<Object, C>, "an event is a method of a runtime object");
        static_assert(((!std::is_lvalue_reference_v<A> || std::is_const_v<std::remove_reference_t<A>>)&&...),
                      "event parameters are passed by value");
        EventHandler handler = [method](Object& receiver, std::span<const Value> args) -> Value {
            C* self = dynamic_cast<C*>(&receiver);
            assert(self != nullptr && "event registered on a class whose C++ type does not implement it");
            return detail::invoke_event(*self, method, args, std::index_sequence_for<A...>{});
        };
        add(name, !std::is_void_v<R>, std::move(handler));
    }
    // Declares an event with a handler of its own making.
    void add(std::string_view name, bool has_result, EventHandler handler);

    // The event of that name (without regard to case), or null.
    const EventEntry* find(std::string_view name) const;
    std::size_t size() const { return m_events.size(); }

private:
    std::unordered_map<std::string, EventEntry> m_events; // keyed by the lower-case name
};

} // namespace rt
