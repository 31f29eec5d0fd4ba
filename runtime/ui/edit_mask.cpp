// Edit masks: the mask kinds, typing through a mask, the commit of a number in its mask, and the
// spin with its range.

#include "runtime/ui/edit_mask.h"

#include "runtime/core/convert.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"

#include <algorithm>
#include <cctype>

namespace rt {

namespace {

// Reads the mask text to decide how input is treated. mask_kind sorts the mask into a number,
// date, time or string kind, and accept_typing uses that to send typing through type_number or
// type_through. A number is held as typed until the commit, when committed_text writes it in its
// mask; user_spin writes it so at once but leaves it pending like typing. The kind is worked out
// anew on each call, so a changed mask takes effect with the next input.
bool is_number_mask(std::string_view mask) {
    if (mask.empty())
        return false;
    return std::all_of(mask.begin(), mask.end(), [](char c) {
        return c == '#' || c == '0' || c == ',' || c == '.' || c == '%' || c == '-' || c == '+' || c == '$' ||
               c == ' ' || c == '(' || c == ')';
    });
}

bool is_date_letter(char c) {
    // Through unsigned char because tolower is undefined for negative values, which bytes of
    // double-byte text can be where char is signed.
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c == 'y' || c == 'm' || c == 'd' || c == 'h' || c == 's' || c == 'f';
}

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}

// Number text typed through a number mask.
std::string type_number(std::string_view mask, std::string_view text) {
    const std::size_t point = mask.find('.');
    std::size_t whole_places = 0, decimal_places = 0;
    for (std::size_t i = 0; i < mask.size(); ++i) {
        // Digit places are counted on each side of the mask's point; without a point all are whole
        // places. "###,##0.00" gives 6 and 2, so "1234567.895" is taken as "123456.89": surplus
        // digits are dropped and the scan goes on to the point.
        if (mask[i] == '#' || mask[i] == '0')
            (point == std::string_view::npos || i < point ? whole_places : decimal_places) += 1;
    }
    std::string result;
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    // A minus counts only here, ahead of the digits; a later one is skipped by the loop below.
    if (i < text.size() && text[i] == '-') {
        result += '-';
        ++i;
    }
    std::size_t whole = 0, decimals = 0;
    bool after_point = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && decimal_places > 0 && !after_point) {
            after_point = true;
            result += '.';
        } else if (is_digit(c)) {
            if (!after_point && whole < whole_places) {
                result += c;
                ++whole;
            } else if (after_point && decimals < decimal_places) {
                result += c;
                ++decimals;
            }
        }
    }
    return result;
}

// Text typed through a date, time or string mask: placeholders take characters of their class,
// the mask's other characters stand as they are (typed or not). Typing stops at the first
// character a placeholder refuses or at the end of the mask.
std::string type_through(std::string_view mask, bool date_letters, std::string_view text) {
    std::string result;
    std::size_t t = 0;
    // Ends as soon as the text runs out, so a separator is not added ahead of typing: "2023"
    // through "yyyy-mm-dd" stays "2023", without a dash.
    for (std::size_t m = 0; m < mask.size() && t < text.size(); ++m) {
        const char placeholder = mask[m];
        const bool is_place = date_letters ? is_date_letter(placeholder)
                                           : (placeholder == '#' || placeholder == 'a' ||
                                              placeholder == 'x' || placeholder == '!' || placeholder == '^');
        if (!is_place) {
            result += placeholder;
            // A separator the person typed is used up; otherwise the same character is tried at
            // the next place. So "20230506" and "2023-05-06" both give "2023-05-06".
            if (text[t] == placeholder)
                ++t;
            continue;
        }
        const char c = text[t];
        const auto u = static_cast<unsigned char>(c);
        bool fits = false;
        char put = c;
        // Date places ask for digits only, without a range, so "2023-02-30" passes here and the
        // caller has to parse the result to learn whether the day exists.
        if (date_letters || placeholder == '#')
            fits = is_digit(c);
        else if (placeholder == 'a')
            fits = std::isalnum(u) != 0;
        else if (placeholder == 'x')
            fits = true;
        else if (placeholder == '!') {
            fits = true;
            put = static_cast<char>(std::toupper(u));
        } else if (placeholder == '^') {
            fits = true;
            put = static_cast<char>(std::tolower(u));
        }
        // What was taken so far is kept: "20a1" gives "20", and "2023x" gives "2023-", the dash
        // having been put in before the x was refused.
        if (!fits)
            break;
        result += put;
        ++t;
    }
    return result;
}

// The number of a text written in a number mask (its group separators dropped).
std::optional<Decimal> number_of(std::string_view text) {
    // Text already written in its mask comes back here at the next commit or spin, so "1,234" has
    // to be read as 1234.
    std::string plain;
    for (char c : text) {
        if (c != ',')
            plain += c;
    }
    return parse_number(plain);
}

// The bounds of "min~max"; each is absent when it is not a number.
void range_of(std::string_view range, std::optional<double>& low, std::optional<double>& high) {
    const std::size_t tilde = range.find('~');
    if (tilde == std::string_view::npos)
        return;
    // The two sides are judged separately: "0~x" sets low to 0 and leaves high as the caller had
    // it.
    std::string_view a = range.substr(0, tilde), b = range.substr(tilde + 1);
    if (is_number(a))
        low = text_to_double(a);
    if (is_number(b))
        high = text_to_double(b);
}

} // namespace

std::string type_through_date_mask(std::string_view mask, std::string_view text) {
    return type_through(mask, true, text);
}

void EditMask::set_mask(std::string_view mask) {
    if (mask == m_mask)
        return;
    m_mask = std::string(mask);
    changed("mask");
}

MaskKind EditMask::mask_kind() const {
    if (is_number_mask(m_mask))
        return MaskKind::Number;
    const std::string l = lower(m_mask);
    // The letter m is not looked at, since it stands for months as well as minutes. "yyyy-mm-dd"
    // is a date by its y and d, "hh:mm" a time by its h, and "mm" alone, like an empty mask, falls
    // to String.
    const bool date = l.find('y') != std::string::npos || l.find('d') != std::string::npos;
    const bool time = l.find('h') != std::string::npos || l.find('s') != std::string::npos;
    if (date)
        return time ? MaskKind::DateTime : MaskKind::Date;
    return time ? MaskKind::Time : MaskKind::String;
}

void EditMask::set_spin(bool on) {
    if (on == m_spin)
        return;
    m_spin = on;
    changed("spin");
}

bool EditMask::set_increment(double step) {
    // Written as a negated test so that NaN is refused too; step <= 0 would let it through.
    if (!(step > 0))
        return false;
    if (step != m_increment) {
        m_increment = step;
        changed("increment");
    }
    return true;
}

void EditMask::set_minmax(std::string_view range) {
    if (range == m_minmax)
        return;
    m_minmax = std::string(range);
    changed("minmax");
}

void EditMask::set_auto_skip(bool on) {
    if (on == m_auto_skip)
        return;
    m_auto_skip = on;
    changed("autoskip");
}

std::optional<std::string> EditMask::accept_typing(std::string_view text) {
    switch (mask_kind()) {
    case MaskKind::Number:
        return type_number(m_mask, text);
    case MaskKind::Date:
    case MaskKind::DateTime:
    case MaskKind::Time:
        return type_through(m_mask, true, text);
    case MaskKind::String:
        // An empty mask means free text. type_through would return nothing for it, as its loop
        // runs over the mask.
        return m_mask.empty() ? std::string(text) : type_through(m_mask, false, text);
    }
    return std::string(text);
}

std::string EditMask::committed_text(const std::string& text) {
    // An emptied field stays empty instead of being read as a number.
    if (mask_kind() != MaskKind::Number || text.empty())
        return text;
    std::optional<Decimal> n = number_of(text);
    if (!n)
        return text;
    std::string written = format_number(*n, m_mask);
    // Falls back to the typed text, so a commit never blanks a field that held a number.
    return written.empty() ? text : written;
}

bool EditMask::user_spin(int steps) {
    if (!m_spin || mask_kind() != MaskKind::Number || !accepts_input() || is_display_only())
        return false;
    if (!has_focus()) {
        ObjectRef self = ref();
        user_focus();
        // self comes first: after the focus change the control may be gone, and accepts_input
        // would then be called on a dead object.
        if (!self.is_valid() || !accepts_input())
            return false;
    }
    std::optional<Decimal> current = number_of(text());
    // A text without a number counts from 0. With "9" in the field, an increment of 2 and the
    // range "0~10", one step up gives 11, which the clamp below brings to 10; negative steps go
    // down.
    double value = current ? to_double(Value(*current)) : 0.0;
    value += steps * m_increment;
    std::optional<double> low, high;
    range_of(m_minmax, low, high);
    // Both bounds are needed, so a range with one number limits nothing. The order is checked
    // because std::clamp is undefined when the low bound exceeds the high one.
    if (low && high && *low <= *high)
        value = std::clamp(value, *low, *high);
    // Stored as the person's change, so modified runs once at the commit and not for each step.
    set_typed_text(format_number(to_dec(Value(value)), m_mask));
    return true;
}

const PropertyTable& EditMask::class_properties() {
    static const PropertyTable table = [] {
        PropertyTable t(&Control::class_properties());
        // set_text is virtual, so this pointer still reaches EditControl::set_text and a script's
        // text drops the pending change. The shared edit properties are added here because the
        // parent table is Control's.
        t.add("text", &Control::text, &Control::set_text);
        t.add("limit", &EditControl::limit, &EditControl::set_limit);
        t.add("displayonly", &EditControl::is_display_only, &EditControl::set_display_only);
        t.add("mask", &EditMask::mask, &EditMask::set_mask);
        t.add("spin", &EditMask::has_spin, &EditMask::set_spin);
        t.add("increment", &EditMask::increment, &EditMask::set_increment);
        t.add("minmax", &EditMask::minmax, &EditMask::set_minmax);
        t.add("autoskip", &EditMask::has_auto_skip, &EditMask::set_auto_skip);
        t.add("border", &Control::has_border, &Control::set_border);
        t.add("borderstyle", &Control::border_style, &Control::set_border_style);
        t.add("alignment", &Control::alignment, &Control::set_alignment);
        return t;
    }();
    return table;
}

} // namespace rt
