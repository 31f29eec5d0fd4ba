// Exact decimal arithmetic on a 128-bit mantissa and a scale of 0..max_scale places: parsing,
// printing, rounding half away from zero, + - * / and comparison. A result that needs more than
// max_digits digits loses fraction digits (rounded); one whose whole part does not fit is a
// run-time error ("decimal overflow").

#include "runtime/core/decimal.h"

#include "runtime/core/error.h"

#include <cassert>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ostream>

namespace rt {

namespace {

__extension__ typedef unsigned __int128 U128;

// Mantissas stay below 10^max_digits so that a remainder times 10 never overflows 128 bits.
constexpr int max_digits = 36;

constexpr U128 pow10_u(int n)
{
    U128 r = 1;
    for (int i = 0; i < n; ++i)
        r *= 10;
    return r;
}

constexpr U128 mantissa_limit = pow10_u(max_digits);

U128 magnitude(Int128 m) { return m < 0 ? U128(0) - U128(m) : U128(m); }

[[noreturn]] void overflow() { throw RuntimeError("decimal overflow"); }

// |m| / 10^n rounded half away from zero, sign kept.
Int128 div_pow10_rounded(Int128 m, int n)
{
    if (n <= 0)
        return m;
    if (n > max_digits + 2)
        return 0;
    U128 mag = magnitude(m);
    U128 p = pow10_u(n);
    U128 q = mag / p;
    U128 r = mag % p;
    if (r >= p - r)
        ++q;
    return m < 0 ? -Int128(q) : Int128(q);
}

Int128 div_pow10_truncated(Int128 m, int n)
{
    if (n <= 0)
        return m;
    if (n > max_digits + 2)
        return 0;
    U128 mag = magnitude(m) / pow10_u(n);
    return m < 0 ? -Int128(mag) : Int128(mag);
}

// m * 10^n when it stays below the mantissa limit.
bool mul_pow10(Int128 m, int n, Int128& out)
{
    U128 mag = magnitude(m);
    for (int i = 0; i < n; ++i) {
        mag *= 10;
        if (mag >= mantissa_limit)
            return false;
    }
    out = m < 0 ? -Int128(mag) : Int128(mag);
    return true;
}

// Brings mantissa/scale into range: scale 0..max_scale, mantissa below the limit (by dropping
// fraction digits, rounded). Throws when the whole part cannot be held.
void fit(Int128& m, int& scale)
{
    if (scale < 0) {
        if (!mul_pow10(m, -scale, m))
            overflow();
        scale = 0;
    }
    if (scale > Decimal::max_scale) {
        m = div_pow10_rounded(m, scale - Decimal::max_scale);
        scale = Decimal::max_scale;
    }
    while (magnitude(m) >= mantissa_limit) {
        if (scale == 0)
            overflow();
        m = div_pow10_rounded(m, 1);
        --scale;
    }
}

std::string digits_of(U128 v)
{
    char buf[48];
    int n = 0;
    do {
        buf[n++] = char('0' + int(v % 10));
        v /= 10;
    } while (v != 0);
    std::string s;
    s.reserve(size_t(n));
    while (n > 0)
        s.push_back(buf[--n]);
    return s;
}

// Brings both operands to one scale (the larger one, or less when that would not fit).
void align(Int128& am, int as, Int128& bm, int bs, int& scale)
{
    scale = as > bs ? as : bs;
    for (;;) {
        Int128 a2 = am, b2 = bm;
        if (mul_pow10(am, scale - as, a2) && mul_pow10(bm, scale - bs, b2)) {
            am = as > scale ? div_pow10_rounded(am, as - scale) : a2;
            bm = bs > scale ? div_pow10_rounded(bm, bs - scale) : b2;
            return;
        }
        if (scale == 0)
            overflow();
        // The operand with fewer places is too large to extend: give up fraction digits of the
        // other one instead.
        --scale;
        if (as > scale) {
            am = div_pow10_rounded(am, as - scale);
            as = scale;
        }
        if (bs > scale) {
            bm = div_pow10_rounded(bm, bs - scale);
            bs = scale;
        }
    }
}

} // namespace

Decimal Decimal::fitted(Int128 mantissa, int scale)
{
    Decimal d;
    fit(mantissa, scale);
    d.m_mantissa = mantissa;
    d.m_scale = scale;
    return d;
}

Decimal Decimal::from_double(double value)
{
    if (!std::isfinite(value))
        throw RuntimeError("number cannot be a decimal");
    if (value == 0)
        return Decimal();
    char buf[40];
    std::snprintf(buf, sizeof buf, "%.14e", value);
    // d.dddddddddddddde[+-]xx
    std::string_view text(buf);
    bool negative = text[0] == '-';
    if (negative)
        text.remove_prefix(1);
    size_t e = text.find('e');
    assert(e != std::string_view::npos);
    Int128 m = 0;
    int frac_digits = -1;
    for (size_t i = 0; i < e; ++i) {
        if (text[i] == '.') {
            frac_digits = 0;
            continue;
        }
        m = m * 10 + (text[i] - '0');
        if (frac_digits >= 0)
            ++frac_digits;
    }
    int exponent = std::atoi(std::string(text.substr(e + 1)).c_str());
    int scale = (frac_digits < 0 ? 0 : frac_digits) - exponent;
    if (negative)
        m = -m;
    return from_parts(m, scale).normalized();
}

std::optional<Decimal> Decimal::parse(std::string_view text)
{
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    U128 m = 0;
    int scale = 0;
    int dropped_whole = 0; // whole digits beyond the limit: overflow
    bool any_digit = false;
    bool point = false;
    bool round_up = false;
    bool truncated = false;
    int sig = 0;
    for (; i < text.size(); ++i) {
        char c = text[i];
        if (c == '.') {
            if (point)
                return std::nullopt;
            point = true;
            continue;
        }
        if (c < '0' || c > '9')
            return std::nullopt;
        any_digit = true;
        int digit = c - '0';
        if (truncated)
            continue;
        if (point && scale == max_scale) {
            round_up = digit >= 5;
            truncated = true;
            continue;
        }
        if (m == 0 && digit == 0 && !point)
            continue; // leading zeros
        if (sig >= max_digits) {
            if (!point) {
                ++dropped_whole;
                continue;
            }
            round_up = digit >= 5;
            truncated = true;
            continue;
        }
        m = m * 10 + U128(digit);
        if (m != 0)
            ++sig;
        if (point)
            ++scale;
    }
    if (!any_digit || dropped_whole > 0)
        return std::nullopt;
    if (round_up)
        ++m;
    Int128 sm = negative ? -Int128(m) : Int128(m);
    try {
        return from_parts(sm, scale);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

double Decimal::to_double() const { return std::strtod(to_fixed(m_scale).c_str(), nullptr); }

std::int64_t Decimal::truncated() const
{
    return static_cast<std::int64_t>(div_pow10_truncated(m_mantissa, m_scale));
}

std::int64_t Decimal::rounded() const { return static_cast<std::int64_t>(div_pow10_rounded(m_mantissa, m_scale)); }

Decimal Decimal::round(int places) const
{
    if (places >= m_scale)
        return *this;
    if (places >= 0)
        return from_parts(div_pow10_rounded(m_mantissa, m_scale - places), places);
    Int128 whole = div_pow10_rounded(m_mantissa, m_scale - places);
    return from_parts(whole, places);
}

Decimal Decimal::truncate(int places) const
{
    if (places >= m_scale)
        return *this;
    if (places >= 0)
        return from_parts(div_pow10_truncated(m_mantissa, m_scale - places), places);
    Int128 whole = div_pow10_truncated(m_mantissa, m_scale - places);
    return from_parts(whole, places);
}

Decimal Decimal::normalized() const
{
    Decimal d = *this;
    while (d.m_scale > 0 && d.m_mantissa % 10 == 0) {
        d.m_mantissa /= 10;
        --d.m_scale;
    }
    if (d.m_mantissa == 0)
        d.m_scale = 0;
    return d;
}

std::string Decimal::to_string() const
{
    Decimal n = normalized();
    return n.to_fixed(n.m_scale);
}

std::string Decimal::to_fixed(int places) const
{
    if (places < 0)
        places = 0;
    Decimal r = round(places);
    std::string digits = digits_of(magnitude(r.m_mantissa));
    // pad the fraction to `places` digits
    for (int i = r.m_scale; i < places; ++i)
        digits.push_back('0');
    std::string out;
    if (r.m_mantissa < 0)
        out.push_back('-');
    if (places == 0) {
        out += digits;
        return out;
    }
    if (digits.size() <= size_t(places))
        digits.insert(0, size_t(places) + 1 - digits.size(), '0');
    out.append(digits, 0, digits.size() - size_t(places));
    out.push_back('.');
    out.append(digits, digits.size() - size_t(places), std::string::npos);
    return out;
}

Decimal Decimal::operator-() const
{
    Decimal d = *this;
    d.m_mantissa = -d.m_mantissa;
    return d;
}

Decimal operator+(const Decimal& a, const Decimal& b)
{
    Int128 am = a.m_mantissa, bm = b.m_mantissa;
    int scale = 0;
    align(am, a.m_scale, bm, b.m_scale, scale);
    return Decimal::fitted(am + bm, scale); // both below 10^36: the sum cannot overflow 128 bits
}

Decimal operator-(const Decimal& a, const Decimal& b) { return a + (-b); }

Decimal operator*(const Decimal& a, const Decimal& b)
{
    Decimal x = a.normalized();
    Decimal y = b.normalized();
    if (x.is_zero() || y.is_zero())
        return Decimal();
    // Drop fraction digits of the longer operand until the product fits 128 bits.
    for (;;) {
        Int128 product = 0;
        if (!__builtin_mul_overflow(x.m_mantissa, y.m_mantissa, &product))
            return Decimal::from_parts(product, x.m_scale + y.m_scale);
        Decimal& longer = x.m_scale >= y.m_scale ? x : y;
        if (longer.m_scale == 0)
            overflow();
        longer = longer.round(longer.m_scale - 1);
    }
}

Decimal operator/(const Decimal& a, const Decimal& b)
{
    if (b.is_zero())
        throw RuntimeError("division by zero");
    // value = (N / D) * 10^(b.scale - a.scale); digits of N / D are produced by long division
    // until the result holds max_scale places or the mantissa limit is reached, then rounded.
    U128 n = magnitude(a.m_mantissa);
    U128 d = magnitude(b.m_mantissa);
    int e = b.m_scale - a.m_scale;
    U128 q = n / d;
    U128 r = n % d;
    if (q >= mantissa_limit)
        overflow();
    int k = 0; // fraction digits produced
    int wanted = Decimal::max_scale + e;
    while (k < wanted && r != 0) {
        U128 r10 = r * 10;
        U128 digit = r10 / d;
        if (q * 10 + digit >= mantissa_limit)
            break;
        q = q * 10 + digit;
        r = r10 % d;
        ++k;
    }
    // round on the next digit
    if (r != 0 && (r * 10) / d >= 5)
        ++q;
    bool negative = (a.m_mantissa < 0) != (b.m_mantissa < 0);
    Int128 m = negative ? -Int128(q) : Int128(q);
    return Decimal::from_parts(m, k - e).normalized();
}

bool operator==(const Decimal& a, const Decimal& b) { return (a <=> b) == 0; }

std::strong_ordering operator<=>(const Decimal& a, const Decimal& b)
{
    int sa = a.m_mantissa < 0 ? -1 : (a.m_mantissa > 0 ? 1 : 0);
    int sb = b.m_mantissa < 0 ? -1 : (b.m_mantissa > 0 ? 1 : 0);
    if (sa != sb)
        return sa <=> sb;
    if (a.m_scale == b.m_scale)
        return a.m_mantissa <=> b.m_mantissa;
    // Same sign: compare magnitudes after bringing both to the larger scale; a mantissa that
    // cannot be extended is the larger one.
    U128 ma = magnitude(a.m_mantissa), mb = magnitude(b.m_mantissa);
    int diff = a.m_scale - b.m_scale;
    U128& lower = diff > 0 ? mb : ma;
    int steps = diff > 0 ? diff : -diff;
    bool too_big = false;
    for (int i = 0; i < steps; ++i) {
        if (lower > (~U128(0)) / 10) {
            too_big = true;
            break;
        }
        lower *= 10;
    }
    std::strong_ordering mag = std::strong_ordering::equal;
    if (too_big)
        mag = diff > 0 ? std::strong_ordering::less : std::strong_ordering::greater;
    else
        mag = ma <=> mb;
    if (sa >= 0)
        return mag;
    return 0 <=> mag;
}

std::ostream& operator<<(std::ostream& out, const Decimal& d) { return out << d.to_string(); }

} // namespace rt
