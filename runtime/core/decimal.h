#pragma once
// Exact decimal numbers: a 128-bit integer mantissa and a decimal scale, as the script's
// decimal type (up to 28 significant digits). Never goes through double on its way.

#include <compare>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

class Decimal {
public:
    static constexpr int max_scale = 18;

    constexpr Decimal() = default;
    Decimal(std::int64_t whole) : m_mantissa(whole) {}
    // mantissa / 10^scale
    static Decimal from_parts(__int128 mantissa, int scale);
    // Nearest decimal to a double, at most 15 significant digits (as the runtime converts).
    static Decimal from_double(double value);
    // Plain decimal text: optional sign, digits, optional point and digits ("-12.50", ".5").
    // Anything else gives no value.
    static std::optional<Decimal> parse(std::string_view text);

    __int128 mantissa() const { return m_mantissa; }
    int scale() const { return m_scale; }

    double to_double() const;
    // Toward zero.
    std::int64_t truncated() const;
    // Half away from zero.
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
    // Division keeps up to max_scale decimals; division by zero is the caller's to refuse.
    friend Decimal operator/(const Decimal& a, const Decimal& b);

    friend bool operator==(const Decimal& a, const Decimal& b);
    friend std::strong_ordering operator<=>(const Decimal& a, const Decimal& b);

private:
    __int128 m_mantissa{0};
    int m_scale{0};
};

} // namespace rt
