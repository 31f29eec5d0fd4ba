#pragma once
// One column of a DataWindow's rows, stored by its type over the store's row slots: whole numbers
// as 64-bit integers, decimals as a 64-bit mantissa and a scale a cell, reals and doubles as
// doubles, dates, times and datetimes as one integer that orders as they do, text in one arena
// (offset and length a cell), and a null bit a cell. A cell the compact form cannot hold exactly
// (a decimal mantissa past 64 bits, a date whose fields lie outside the packed ranges, a value of
// a type without a compact form) is kept whole beside the column, so every value reads back
// exactly as it was stored. The expression language reads these cells in place.

#include "runtime/core/value.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rt::expr {

// A row's place in the columns; stays the row's while it lives, whichever buffer holds it.
using Slot = std::uint32_t;

class TypedColumn {
public:
    enum class Form : std::uint8_t { Whole, Real, Decimal, Text, Moment, Other };

    explicit TypedColumn(ValueType type);

    ValueType type() const { return m_type; }
    Form form() const { return m_form; }
    std::size_t size() const { return m_size; }
    // Grows to `slots` cells; the new ones are null.
    void resize(std::size_t slots);
    void clear();

    bool is_null(Slot s) const { return (m_null[s >> 6] >> (s & 63)) & 1u; }
    // The cell as a value of the column's type (a null of the column's type when null).
    Value get(Slot s) const;
    // Stores `v`: null, or a value of the column's type (the caller has converted it).
    void set(Slot s, const Value& v);
    void set_null(Slot s) {
        if (!is_null(s))
            drop_cell(s);
    }
    // Stores of a value of the column's own type without a Value, for a reader that has it plain
    // (whole numbers into a whole-number column, a decimal into a decimal column, ...).
    void set_integer(Slot s, std::int64_t v) {
        set_null(s);
        m_int[s] = v;
        set_present(s);
    }
    void set_real(Slot s, double v) {
        set_null(s);
        m_real[s] = v;
        set_present(s);
    }
    void set_decimal(Slot s, const Decimal& v) {
        if (v.mantissa() < INT64_MIN || v.mantissa() > INT64_MAX) {
            set(s, Value(v));
            return;
        }
        set_null(s);
        m_int[s] = static_cast<std::int64_t>(v.mantissa());
        m_scale[s] = static_cast<std::uint8_t>(v.scale());
        set_present(s);
    }
    void set_text(Slot s, std::string_view text);
    void set_moment(Slot s, const Date& v);
    void set_moment(Slot s, const DateTime& v);
    // Gives back what the vectors hold beyond the first `slots` cells (after a retrieve, whose
    // row count was not known in advance); the cells past them must never have been used.
    void shrink(std::size_t slots);
    // A cell of this column copied from a cell of `from`, a column of the same type.
    void copy(Slot s, const TypedColumn& from, Slot from_slot);

    // Whether a non-null cell is held whole rather than in the compact form.
    bool spilled(Slot s) const { return m_form == Form::Other || (!m_spill.empty() && m_spill.count(s) != 0); }
    bool has_spilled() const { return m_form == Form::Other || !m_spill.empty(); }
    const Value& spilled_value(Slot s) const { return m_spill.at(s); }

    // The compact forms, for a cell that is not null and not spilled:
    // Whole: the number; Moment: the ordering key; Decimal: the mantissa at decimal_scale().
    std::int64_t integer(Slot s) const { return m_int[s]; }
    int decimal_scale(Slot s) const { return m_scale[s]; }
    double real(Slot s) const { return m_real[s]; }
    std::string_view text(Slot s) const { return std::string_view(m_arena.data() + m_text[s].offset, m_text[s].length); }

    // The ordering key of a date, time or datetime (false when its fields lie outside the packed
    // ranges). Keys of one type order as the values do.
    static bool moment_key(const Value& v, std::int64_t& key);

    // Bytes the column holds on the heap (its vectors and arena), for the memory figures.
    std::size_t heap_bytes() const;

private:
    void drop_cell(Slot s); // a cell that is not null becomes null
    void append_text(Slot s, std::string_view text);
    void compact_arena();
    void set_present(Slot s) { m_null[s >> 6] &= ~(std::uint64_t{1} << (s & 63)); }

    ValueType m_type;
    Form m_form;
    std::size_t m_size = 0;
    std::vector<std::uint64_t> m_null;
    std::vector<std::int64_t> m_int;     // Whole, Decimal (mantissa), Moment
    std::vector<std::uint8_t> m_scale;   // Decimal
    std::vector<double> m_real;          // Real
    struct TextCell {
        std::uint32_t offset = 0;
        std::uint32_t length = 0;
    };
    std::vector<TextCell> m_text;        // Text: where a cell's bytes lie in the arena
    std::string m_arena;                 // Text
    std::size_t m_garbage = 0;           // arena bytes no cell refers to any more
    std::unordered_map<Slot, Value> m_spill;
};

} // namespace rt::expr
