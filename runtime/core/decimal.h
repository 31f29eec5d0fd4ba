#pragma once
// Exact decimal numbers: a 128-bit integer mantissa and a decimal scale, as the script's
// decimal type (up to 28 significant digits). Never goes through double on its way.
// Limits: a scale of 0..max_scale places and at most 36 digits in all. A result with more
// places or digits is rounded half away from zero to fit (fraction digits give way first); a
// result whose whole part needs more than 36 digits is a run-time error ("decimal overflow").

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

// The 128-bit integer of the mantissa (a compiler extension, named once so -Wpedantic stays quiet).
__extension__ typedef __int128 Int128;

class Decimal {
public:
    static constexpr int max_scale = 18;

    constexpr Decimal() = default;
    Decimal(std::int64_t whole) : m_mantissa(whole) {}
    // mantissa / 10^scale (any scale; brought into the limits above). Inside the limits already
    // (the common case of arithmetic and of values read back), it is made here without a call.
    static Decimal from_parts(Int128 mantissa, int scale)
    {
        if (scale >= 0 && scale <= max_scale && mantissa < fitted_limit && mantissa > -fitted_limit) {
            Decimal d;
            d.m_mantissa = mantissa;
            d.m_scale = scale;
            return d;
        }
        return fitted(mantissa, scale);
    }
    // Nearest decimal to a double, at most 15 significant digits (as the runtime converts):
    // 0.1 is 0.1, 70.0 / 100 is 0.7. NaN, infinities and values past the limits are a
    // run-time error.
    static Decimal from_double(double value);
    // Plain decimal text: optional sign, digits, optional point and digits ("-12.50", ".5",
    // "5."). Anything else (blanks, exponents, grouping) gives no value, and so does a whole part
    // beyond the limits; places past max_scale are rounded.
    static std::optional<Decimal> parse(std::string_view text);

    Int128 mantissa() const { return m_mantissa; }
    int scale() const { return m_scale; }

    double to_double() const;
    // The whole part toward zero (wrapping to 64 bits past them).
    std::int64_t truncated() const;
    // The nearest whole number, half away from zero: 2.5 -> 3, -2.5 -> -3.
    std::int64_t rounded() const;
    // Rounded half away from zero to `places` decimal places (places may be negative).
    Decimal round(int places) const;
    Decimal truncate(int places) const;
    // Trailing fractional zeros removed.
    Decimal normalized() const;
    bool is_zero() const { return m_mantissa == 0; }
    bool is_negative() const { return m_mantissa < 0; }

    // Plain text without grouping and without trailing fractional zeros ("12.5", "-0.75", "3").
    std::string to_string() const;
    // Plain text with exactly `places` decimals.
    std::string to_fixed(int places) const;

    Decimal operator-() const;
    friend Decimal operator+(const Decimal& a, const Decimal& b);
    friend Decimal operator-(const Decimal& a, const Decimal& b);
    friend Decimal operator*(const Decimal& a, const Decimal& b);
    // The quotient rounded half away from zero to max_scale places (1/3 = 0.333333333333333333),
    // trailing zeros removed. A zero divisor is a run-time error ("division by zero").
    friend Decimal operator/(const Decimal& a, const Decimal& b);

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    // 10^36: mantissas stay below it.
    static constexpr Int128 fitted_limit = Int128(1'000'000'000'000'000'000LL) * 1'000'000'000'000'000'000LL;
    static Decimal fitted(Int128 mantissa, int scale);

    // Aligned as a pointer, not as 128 bits: a decimal then takes 24 bytes and the runtime's
    // values (and every cell of a DataWindow) 48 instead of 64.
    Int128 m_mantissa __attribute__((packed, aligned(8))){0};
    int m_scale{0};
};

// The plain text, for logs and test messages.
std::ostream& operator<<(std::ostream& out, const Decimal& d);

} // namespace rt
