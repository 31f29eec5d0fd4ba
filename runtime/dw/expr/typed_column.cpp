// Typed cells of one column: the compact forms, the null bits, the text arena and the cells kept
// whole.

#include "runtime/dw/expr/typed_column.h"

#include <type_traits>
#include <variant>

namespace rt::expr {

namespace {

// Several types share one form, so the form picks the vector that holds a cell but not how to
// rebuild its value; get() also consults m_type for that. Types that reach the default get no
// vector, and their non-null cells live in m_spill.
TypedColumn::Form form_of(ValueType type)
{
    switch (type) {
    case ValueType::Integer:
    case ValueType::UInt:
    case ValueType::Long:
    case ValueType::ULong:
    case ValueType::LongLong:
    case ValueType::Boolean:
        return TypedColumn::Form::Whole;
    case ValueType::Real:
    case ValueType::Double:
        return TypedColumn::Form::Real;
    case ValueType::Decimal:
        return TypedColumn::Form::Decimal;
    case ValueType::String:
        return TypedColumn::Form::Text;
    case ValueType::Date:
    case ValueType::Time:
    case ValueType::DateTime:
        return TypedColumn::Form::Moment;
    default:
        return TypedColumn::Form::Other;
    }
}

constexpr int time_bits = 37; // hour 5, minute 6, second 6, microsecond 20

// Packs the fields from the most significant down, so comparing two keys as integers orders them
// as times. For 13:45:30 the upper part is 13 * 4096 + 45 * 64 + 30 = 56158, shifted left by 20 to
// leave room for the microseconds. A field too large for its bits would spill into its neighbour,
// hence the range test first; key is written only on success.
bool time_key(const Time& t, std::int64_t& key)
{
    if (t.hour() < 0 || t.hour() > 31 || t.minute() < 0 || t.minute() > 63 || t.second() < 0 || t.second() > 63 ||
        t.microsecond() < 0 || t.microsecond() >= (1 << 20))
        return false;
    key = ((static_cast<std::int64_t>(t.hour()) << 12 | t.minute() << 6 | t.second()) << 20) | t.microsecond();
    return true;
}

// Year, month and day take 16, 4 and 5 bits above the time bits: 2024-03-15 gives 2024 * 512 + 3 *
// 32 + 15 = 1036399, shifted left by 37. The result uses 62 bits at most, so it is never negative,
// and its low 37 bits are zero so that a time key can be or-ed in.
bool date_key(const Date& d, std::int64_t& key)
{
    if (d.year() < 0 || d.year() > 65535 || d.month() < 0 || d.month() > 15 || d.day() < 0 || d.day() > 31)
        return false;
    key = (static_cast<std::int64_t>(d.year()) << 9 | d.month() << 5 | d.day()) << time_bits;
    return true;
}

Date date_of(std::int64_t key)
{
    const std::int64_t d = key >> time_bits;
    return Date(static_cast<int>(d >> 9), static_cast<int>((d >> 5) & 15), static_cast<int>(d & 31));
}

Time time_of(std::int64_t key)
{
    const std::int64_t t = key & ((std::int64_t{1} << time_bits) - 1);
    // The hour needs no mask of its own because t has already been cut to 37 bits. These shifts
    // must stay in step with time_key().
    return Time(static_cast<int>(t >> 32), static_cast<int>((t >> 26) & 63), static_cast<int>((t >> 20) & 63),
                static_cast<int>(t & ((1 << 20) - 1)));
}

} // namespace

bool TypedColumn::moment_key(const Value& v, std::int64_t& key)
{
    switch (v.type()) {
    case ValueType::Date:
        return date_key(v.as<Date>(), key);
    case ValueType::Time:
        return time_key(v.as<Time>(), key);
    // Both halves must fit, and their bits do not overlap, so the or compares by date first and by
    // time within a day. At midnight the key equals that of the plain date.
    case ValueType::DateTime: {
        std::int64_t d = 0, t = 0;
        if (!date_key(v.as<DateTime>().date(), d) || !time_key(v.as<DateTime>().time(), t))
            return false;
        key = d | t;
        return true;
    }
    default:
        return false;
    }
}

TypedColumn::TypedColumn(ValueType type) : m_type(type), m_form(form_of(type)) {}

void TypedColumn::resize(std::size_t slots)
{
    if (slots <= m_size)
        return;
    const std::size_t old = m_size;
    m_size = slots;
    // The new cells are null: the rest of the last word in use, then whole words.
    m_null.resize((slots + 63) / 64, ~std::uint64_t{0});
    // With old = 70, this sets bits 6 to 63 of word 1, the cells from 70 on, and leaves cells 64
    // to 69 as they were. The resize above fills only words it adds, so it cannot do this.
    if (old & 63)
        m_null[old >> 6] |= ~std::uint64_t{0} << (old & 63);
    switch (m_form) {
    case Form::Whole:
    case Form::Moment:
        m_int.resize(slots, 0);
        break;
    case Form::Decimal:
        m_int.resize(slots, 0);
        m_scale.resize(slots, 0);
        break;
    case Form::Real:
        m_real.resize(slots, 0);
        break;
    case Form::Text:
        m_text.resize(slots, TextCell{});
        break;
    case Form::Other:
        break;
    }
}

// Type and form stay as they are, so the column can be grown again with resize().
void TypedColumn::clear()
{
    m_size = 0;
    m_null.clear();
    m_int.clear();
    m_scale.clear();
    m_real.clear();
    m_text.clear();
    m_arena.clear();
    m_garbage = 0;
    m_spill.clear();
}

Value TypedColumn::get(Slot s) const
{
    // The null test has to come first: spilled() answers true for every cell of an Other column,
    // and at() would throw for a null one, which has no entry in m_spill.
    if (is_null(s))
        return Value::null(m_type);
    if (spilled(s))
        return m_spill.at(s);
    switch (m_form) {
    case Form::Whole: {
        const std::int64_t v = m_int[s];
        switch (m_type) {
        case ValueType::Integer:
            return Value(static_cast<std::int16_t>(v));
        case ValueType::UInt:
            return Value(static_cast<std::uint16_t>(v));
        case ValueType::Long:
            return Value(static_cast<std::int32_t>(v));
        case ValueType::ULong:
            return Value(static_cast<std::uint32_t>(v));
        case ValueType::Boolean:
            return Value(v != 0);
        default:
            return Value(v);
        }
    }
    case Form::Real:
        if (m_type == ValueType::Real)
            return Value(static_cast<float>(m_real[s]));
        return Value(m_real[s]);
    case Form::Decimal:
        return Value(Decimal::from_parts(m_int[s], m_scale[s]));
    case Form::Text:
        return Value(std::string(text(s)));
    case Form::Moment:
        if (m_type == ValueType::Date)
            return Value(date_of(m_int[s]));
        if (m_type == ValueType::Time)
            return Value(time_of(m_int[s]));
        return Value(DateTime(date_of(m_int[s]), time_of(m_int[s])));
    case Form::Other:
        break;
    }
    return Value::null(m_type);
}

// The number vectors keep their stale contents, since the null bit alone decides whether a cell
// counts.
void TypedColumn::drop_cell(Slot s)
{
    // A leftover entry would make spilled() hide a compact value stored in this slot later.
    if (!m_spill.empty())
        m_spill.erase(s);
    if (m_form == Form::Text) {
        // The bytes stay in the arena and are only counted here; compact_arena() relies on the
        // count for its size. A spilled text cell has length 0 and adds nothing.
        m_garbage += m_text[s].length;
        m_text[s] = TextCell{};
    }
    m_null[s >> 6] |= std::uint64_t{1} << (s & 63);
}

void TypedColumn::set(Slot s, const Value& v)
{
    // Dropping the old cell first clears its spill entry and counts its text as garbage, whichever
    // form the new value takes.
    set_null(s);
    if (v.is_null())
        return;
    bool compact = true;
    switch (m_form) {
    case Form::Whole: {
        std::int64_t w = 0;
        std::visit(
            [&](const auto& x) {
                using T = std::decay_t<decltype(x)>;
                if constexpr (std::is_integral_v<T>)
                    w = static_cast<std::int64_t>(x);
                else
                    compact = false;
            },
            v.storage());
        // A value that is not integral leaves w unset, so the cell is written only when the
        // visitor accepted it.
        if (compact)
            m_int[s] = w;
        break;
    }
    case Form::Real:
        if (const double* d = std::get_if<double>(&v.storage()))
            m_real[s] = *d;
        else if (const float* f = std::get_if<float>(&v.storage()))
            m_real[s] = *f;
        else
            compact = false;
        break;
    case Form::Decimal: {
        const Decimal* d = std::get_if<Decimal>(&v.storage());
        // The mantissa is checked before it is narrowed: 9223372036854775807 still fits, one more
        // sends the whole decimal to m_spill.
        compact = d != nullptr && d->mantissa() >= INT64_MIN && d->mantissa() <= INT64_MAX;
        if (compact) {
            m_int[s] = static_cast<std::int64_t>(d->mantissa());
            m_scale[s] = static_cast<std::uint8_t>(d->scale());
        }
        break;
    }
    case Form::Text:
        if (const std::string* t = std::get_if<std::string>(&v.storage()); t != nullptr && t->size() < UINT32_MAX)
            append_text(s, *t);
        else
            compact = false;
        break;
    case Form::Moment: {
        std::int64_t key = 0;
        // The type must match exactly because get() rebuilds by m_type: a datetime packed into a
        // date column would come back without its time.
        compact = v.type() == m_type && moment_key(v, key);
        if (compact)
            m_int[s] = key;
        break;
    }
    case Form::Other:
        compact = false;
        break;
    }
    // A spilled cell is marked present too, so is_null() needs no look at m_spill.
    if (!compact)
        m_spill[s] = v;
    set_present(s);
}

void TypedColumn::copy(Slot s, const TypedColumn& from, Slot from_slot)
{
    // Copying within one column goes through a Value because set_null() could drop the source cell
    // when both slots are the same, and append_text() may move the arena its text lies in. Null,
    // spilled and differently formed cells have no compact contents to take over directly.
    if (&from == this || from.is_null(from_slot) || from.spilled(from_slot) || from.m_form != m_form) {
        set(s, from.get(from_slot));
        return;
    }
    set_null(s);
    switch (m_form) {
    case Form::Whole:
    case Form::Moment:
        m_int[s] = from.m_int[from_slot];
        break;
    case Form::Decimal:
        m_int[s] = from.m_int[from_slot];
        m_scale[s] = from.m_scale[from_slot];
        break;
    case Form::Real:
        m_real[s] = from.m_real[from_slot];
        break;
    case Form::Text:
        append_text(s, from.text(from_slot));
        break;
    case Form::Other:
        break;
    }
    set_present(s);
}

// Expects the cell to be null already, with set_present() called afterwards, so a compaction in
// between skips it. With 6000 garbage bytes, an arena of 10000 is compacted down to 4000, while
// one of 20000 is left alone. Views obtained from text() do not outlive this call.
void TypedColumn::append_text(Slot s, std::string_view text)
{
    // A rewritten cell leaves its old bytes behind: once they are most of the arena (and the
    // arena is not small), the live cells are laid out again.
    if (m_garbage > 4096 && m_garbage > m_arena.size() / 2)
        compact_arena();
    if (m_arena.size() + text.size() > UINT32_MAX)
        compact_arena();
    m_text[s] = TextCell{static_cast<std::uint32_t>(m_arena.size()), static_cast<std::uint32_t>(text.size())};
    m_arena.append(text);
}

void TypedColumn::compact_arena()
{
    std::string arena;
    arena.reserve(m_arena.size() - m_garbage);
    for (Slot s = 0; s < m_size; ++s) {
        if (is_null(s)) {
            m_text[s] = TextCell{};
            continue;
        }
        const std::uint32_t at = static_cast<std::uint32_t>(arena.size());
        // The old offset is read here before the next line replaces it with the position in the
        // new arena.
        arena.append(m_arena, m_text[s].offset, m_text[s].length);
        m_text[s].offset = at;
    }
    m_arena = std::move(arena);
    m_garbage = 0;
}

void TypedColumn::set_text(Slot s, std::string_view text)
{
    set_null(s);
    append_text(s, text);
    set_present(s);
}

// Meant for a date column: the key carries no type, so get() would read it by the column's own. A
// date outside the packed ranges goes through set(), where the same test fails again and the value
// is spilled.
void TypedColumn::set_moment(Slot s, const Date& v)
{
    std::int64_t key = 0;
    if (!date_key(v, key)) {
        set(s, Value(v));
        return;
    }
    set_null(s);
    m_int[s] = key;
    set_present(s);
}

void TypedColumn::set_moment(Slot s, const DateTime& v)
{
    std::int64_t d = 0, t = 0;
    if (!date_key(v.date(), d) || !time_key(v.time(), t)) {
        set(s, Value(v));
        return;
    }
    set_null(s);
    m_int[s] = d | t;
    set_present(s);
}

void TypedColumn::shrink(std::size_t slots)
{
    // The cells past `slots` were never used: nothing but their null bits to drop.
    if (slots < m_size) {
        m_size = slots;
        m_null.resize((slots + 63) / 64);
        if (m_form == Form::Whole || m_form == Form::Moment || m_form == Form::Decimal)
            m_int.resize(slots, 0);
        if (m_form == Form::Decimal)
            m_scale.resize(slots, 0);
        if (m_form == Form::Real)
            m_real.resize(slots, 0);
        if (m_form == Form::Text) {
            m_text.resize(slots);
        }
    }
    m_null.shrink_to_fit();
    m_int.shrink_to_fit();
    m_scale.shrink_to_fit();
    m_real.shrink_to_fit();
    m_text.shrink_to_fit();
    // Compacting before the arena is trimmed lets the bytes of rewritten cells be given back as
    // well.
    if (m_garbage > 0)
        compact_arena();
    m_arena.shrink_to_fit();
}

// Counts capacity rather than size, so spare room left by growth shows until shrink() is called.
// Spilled cells are charged a flat figure each, whatever their values hold.
std::size_t TypedColumn::heap_bytes() const
{
    return m_null.capacity() * 8 + m_int.capacity() * 8 + m_scale.capacity() + m_real.capacity() * 8 +
           m_text.capacity() * sizeof(TextCell) + m_arena.capacity() + m_spill.size() * 96;
}

} // namespace rt::expr
