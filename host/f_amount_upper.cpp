// The amount in capital figures: the whole yuan read in groups of four figures under 万 and 亿,
// then 角 and 分, with one 零 for each run of inner zeros.

#include "host/f_amount_upper.h"

#include "runtime/core/convert.h"

#include <string_view>

namespace host {
namespace {

constexpr std::string_view digits[] = {"零", "壹", "贰", "叁", "肆", "伍", "陆", "柒", "捌", "玖"};
constexpr std::string_view places[] = {"", "拾", "佰", "仟"};

// The figures of an amount from the highest place down: every run of zeros between two figures
// is read as one 零, wherever it falls (inside a group of four, across 万 or 亿, between 元 and
// 角 or 分); zeros after the last figure are silent.
class Reader {
public:
    void figure(unsigned digit, std::string_view unit) {
        if (digit == 0) {
            m_zero_pending = m_started;
            return;
        }
        if (m_zero_pending)
            m_out += digits[0];
        m_zero_pending = false;
        m_out += digits[digit];
        m_out += unit;
        m_started = true;
    }
    void unit(std::string_view text) { m_out += text; }
    bool has_started() const { return m_started; }
    std::string take() { return std::move(m_out); }

private:
    std::string m_out;
    bool m_started{false};
    bool m_zero_pending{false};
};

std::string decimal_digits(rt::Int128 value) {
    std::string text;
    do {
        text.insert(text.begin(), static_cast<char>('0' + static_cast<int>(value % 10)));
        value /= 10;
    } while (value > 0);
    return text;
}

} // namespace

std::string f_amount_upper(const rt::Decimal& amount) {
    // Fen as a whole number, the amount rounded half away from zero.
    const rt::Decimal rounded = amount.round(2);
    rt::Int128 fen = rounded.mantissa();
    for (int scale = rounded.scale(); scale < 2; ++scale)
        fen *= 10;
    for (int scale = rounded.scale(); scale > 2; --scale)
        fen /= 10;
    if (fen == 0)
        return "零元整";

    std::string sign;
    if (fen < 0) {
        sign = "负";
        fen = -fen;
    }
    Reader reader;
    const rt::Int128 yuan = fen / 100;
    if (yuan > 0) {
        const std::string figures = decimal_digits(yuan);
        bool group_has_figure = false;
        for (std::size_t i = 0; i < figures.size(); ++i) {
            const std::size_t place = figures.size() - 1 - i;
            const auto digit = static_cast<unsigned>(figures[i] - '0');
            reader.figure(digit, places[place % 4]);
            group_has_figure = group_has_figure || digit != 0;
            if (place % 4 != 0 || place == 0)
                continue;
            // The end of a group of four: 亿 stands whenever a figure stands above it, 万 only
            // when its own group holds one.
            if (place % 8 == 0 ? reader.has_started() : group_has_figure)
                reader.unit(place % 8 == 0 ? "亿" : "万");
            group_has_figure = false;
        }
        reader.unit("元");
    }
    const auto jiao = static_cast<unsigned>(fen / 10 % 10);
    const auto fen_digit = static_cast<unsigned>(fen % 10);
    reader.figure(jiao, "角");
    reader.figure(fen_digit, "分");
    std::string out = sign + reader.take();
    if (fen_digit == 0)
        out += "整";
    return out;
}

std::string f_amount_upper(const rt::Value& amount) {
    if (amount.is_null())
        return std::string();
    return f_amount_upper(rt::to_dec(amount));
}

} // namespace host
