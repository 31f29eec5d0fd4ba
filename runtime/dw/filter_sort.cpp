// Filter, sort and find over the expression language. A filter is one bound condition evaluated
// over every row (primary and filtered) in one context, so its aggregates are computed once; a
// sort evaluates its keys once per row and sorts stably; a find searches the primary buffer
// forwards or backwards.

#include "runtime/dw/engine.h"

#include "runtime/dw/engine_context.h"
#include "runtime/dw/expr/compiled_condition.h"
#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/expr/parser.h"
#include "runtime/dw/expr/select.h"

#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/operations.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <unordered_map>

namespace rt::dw {

namespace {

// Empty text counts as blank too, since the search then finds no character and gives npos.
bool is_blank_text(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Sort order of two key values: null first, then by value; values that do not compare (a string
// against a number) by their type, so the order stays a strict weak order.
int compare_keys(const Value& a, const Value& b) {
    // Two nulls are equal and one null sorts below a value whatever its type, so the comparisons
    // further down see only non-null values.
    if (a.is_null() || b.is_null())
        return a.is_null() == b.is_null() ? 0 : (a.is_null() ? -1 : 1);
    // The usual keys compare without the general promotion rules.
    if (a.type() == b.type()) {
        // Types without a case here leave the switch and go through the general compare() below,
        // as do keys of two different types.
        switch (a.type()) {
        case ValueType::String: {
            int c = compare_bytes(a.as_string(), b.as_string());
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        case ValueType::Long: {
            auto x = a.as<std::int32_t>(), y = b.as<std::int32_t>();
            return x < y ? -1 : (x > y ? 1 : 0);
        }
        case ValueType::Decimal: {
            auto c = a.as<Decimal>() <=> b.as<Decimal>();
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        default: break;
        }
    }
    // compare() can give no ordering, or an unordered one that passes none of the three tests;
    // both then fall through to the comparison by type.
    if (std::optional<std::partial_ordering> c = compare(a, b)) {
        if (*c < 0)
            return -1;
        if (*c > 0)
            return 1;
        if (*c == 0)
            return 0;
    }
    // The numeric order of the ValueType enumerators decides here, so renumbering them would
    // change how mixed keys sort. Two values of one type that do not compare count as equal.
    return static_cast<int>(a.type()) < static_cast<int>(b.type()) ? -1
           : static_cast<int>(a.type()) > static_cast<int>(b.type()) ? 1
                                                                      : 0;
}

// These are the types whose values KeyColumn reads through to_longlong(). A Decimal is not among
// them even when it has no fraction, so it goes to try_decimal() instead.
bool is_whole_type(ValueType t) {
    return t == ValueType::Integer || t == ValueType::UInt || t == ValueType::Long || t == ValueType::ULong ||
           t == ValueType::LongLong;
}

// Needs only operator<, so it serves both the 64-bit and the 128-bit keys. It also avoids
// subtracting, which could overflow for keys far apart.
template <typename T> int order_of(const T& a, const T& b) { return a < b ? -1 : (b < a ? 1 : 0); }

// One sort key of every row in the form that compares fastest and orders as compare_keys():
// whole numbers as 64 bits, decimals as 128-bit integers at one scale, texts by rank or as
// copies side by side (null first in each); any other mix as the values themselves.
class KeyColumn {
public:
    // `cells[i]` is row i's key; the cells stay where they are while the rows are sorted.
    explicit KeyColumn(std::vector<const Value*> cells) : m_cells(std::move(cells)) {
        // The forms are tried from the cheapest on, and the first that accepts the cells stays. A
        // column of nulls alone is accepted by try_whole(), where its rows all compare equal.
        // Longs mixed with decimals are refused by all three and stay as Values.
        if (!try_whole() && !try_decimal() && !try_text())
            m_form = Form::Values;
    }

    // Both arguments are positions in the cell list given to the constructor, not positions in the
    // order being built, so they stay valid while the caller moves its indexes about.
    int compare(std::size_t a, std::size_t b) const {
        // In Form::Values the null flags were never filled, because a refused attempt returns
        // before sizing them; indexing them would read past an empty vector. compare_keys()
        // handles the nulls of that form itself.
        if (m_form != Form::Values && m_null[a] != m_null[b])
            return m_null[a] ? -1 : 1;
        switch (m_form) {
        case Form::Whole: return order_of(m_whole[a], m_whole[b]);
        case Form::Decimal: return order_of(m_scaled[a], m_scaled[b]);
        case Form::Text: {
            int c = m_text[a].compare(m_text[b]);
            return c < 0 ? -1 : (c > 0 ? 1 : 0);
        }
        case Form::Values: break;
        }
        return compare_keys(*m_cells[a], *m_cells[b]);
    }

    // Whether every row's key is one integer (whole numbers, decimals, ranked texts).
    bool integral() const { return m_form == Form::Whole || m_form == Form::Decimal; }
    // That integer, a null below every value.
    Int128 integer(std::size_t i) const {
        // The placeholder 0 stored for a null would otherwise tie with a real zero. The smallest
        // Int128 puts nulls first in an ascending sort and last in a descending one.
        if (m_null[i])
            return std::numeric_limits<Int128>::min();
        return m_form == Form::Whole ? static_cast<Int128>(m_whole[i]) : m_scaled[i];
    }

private:
    enum class Form : std::uint8_t { Values, Whole, Decimal, Text };

    bool try_whole() {
        // The whole column is checked before any member is changed, so a refusal leaves the object
        // clean for the next attempt.
        for (const Value* v : m_cells)
            if (!v->is_null() && !is_whole_type(v->type()))
                return false;
        m_form = Form::Whole;
        m_null.resize(m_cells.size());
        m_whole.resize(m_cells.size());
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            m_null[i] = m_cells[i]->is_null();
            m_whole[i] = m_null[i] ? 0 : to_longlong(*m_cells[i]);
        }
        return true;
    }

    // Equal numbers written at different scales become equal integers: with 10.5 (mantissa 105,
    // scale 1) beside 10.25 (mantissa 1025, scale 2) the common scale is 2, and the keys become
    // 1050 and 1025.
    bool try_decimal() {
        // Every mantissa brought to the largest scale, while that stays far inside 128 bits.
        const Int128 limit = static_cast<Int128>(1'000'000'000'000'000'000LL) * 100;
        // Stays 0 when no cell has decimals; the loop below only ever multiplies, so no digit is
        // lost in reaching the common scale.
        int scale = 0;
        for (const Value* v : m_cells) {
            if (v->is_null())
                continue;
            // get_if gives null for a cell holding another type, so one Long among the decimals
            // refuses this form for the whole column.
            const Decimal* d = std::get_if<Decimal>(&v->storage());
            if (d == nullptr || d->mantissa() >= limit || d->mantissa() <= -limit)
                return false;
            scale = std::max(scale, d->scale());
        }
        m_form = Form::Decimal;
        m_null.resize(m_cells.size());
        m_scaled.resize(m_cells.size());
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            m_null[i] = m_cells[i]->is_null();
            // A skipped null keeps the zero that resize() gave it; compare() and integer() look at
            // the null flag before they use the number.
            if (m_null[i])
                continue;
            const Decimal& d = m_cells[i]->as<Decimal>();
            Int128 m = d.mantissa();
            for (int s = d.scale(); s < scale; ++s)
                m *= 10;
            m_scaled[i] = m;
        }
        return true;
    }

    // Texts of few distinct values (owners, kinds, states) compare by their rank among them;
    // others as copies laid side by side, so the comparisons do not chase every row's cell.
    bool try_text() {
        for (const Value* v : m_cells)
            if (!v->is_null() && v->type() != ValueType::String)
                return false;
        m_null.resize(m_cells.size());
        // The map's keys are views of the cells' own strings, so the cells must stay put while it
        // is in use. Each text maps to a number given in order of first appearance.
        std::unordered_map<std::string_view, std::uint32_t> distinct;
        std::vector<std::uint32_t> index(m_cells.size());
        bool few = true;
        for (std::size_t i = 0; i < m_cells.size() && few; ++i) {
            m_null[i] = m_cells[i]->is_null();
            if (!m_null[i]) {
                // The map's size is read before the insertion, so the first new text gets 0, the
                // next 1, and so on; a text seen before keeps the number it has.
                auto [at, added] = distinct.try_emplace(m_cells[i]->as_string(), static_cast<std::uint32_t>(distinct.size()));
                index[i] = at->second;
                // The limit grows with the rows: 5 rows allow 16 distinct texts, 65 rows allow 65
                // / 8 + 16 = 24. Passing it ends the loop early, which leaves the null flags and
                // index incomplete for the copying path.
                few = distinct.size() <= m_cells.size() / 8 + 16;
            }
        }
        if (few) {
            // Turns the numbers of first appearance into ranks. For "b", "a", "b" the numbers are
            // 0, 1, 0, by_text becomes 1, 0 and the ranks 1, 0, so the rows get the keys 1, 0, 1.
            std::vector<std::string_view> values(distinct.size());
            for (const auto& [text, i] : distinct)
                values[i] = text;
            std::vector<std::uint32_t> by_text(values.size());
            std::iota(by_text.begin(), by_text.end(), 0u);
            // string_view compares characters as unsigned bytes, so bytes above the ASCII range
            // come after ASCII letters. Form::Text compares the same way, so the order does not
            // depend on which form was chosen.
            std::sort(by_text.begin(), by_text.end(), [&](std::uint32_t a, std::uint32_t b) { return values[a] < values[b]; });
            std::vector<std::int64_t> rank(values.size());
            for (std::size_t r = 0; r < by_text.size(); ++r)
                rank[by_text[r]] = static_cast<std::int64_t>(r);
            // Ranks are stored as whole numbers, so integral() is true and a single text key can
            // also take the integer path of apply_sort().
            m_form = Form::Whole;
            m_whole.resize(m_cells.size());
            for (std::size_t i = 0; i < m_cells.size(); ++i)
                m_whole[i] = m_null[i] ? 0 : rank[index[i]];
            return true;
        }
        m_form = Form::Text;
        std::size_t bytes = 0;
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            // Set again for every row, because the loop above may have stopped before reaching the
            // last ones.
            m_null[i] = m_cells[i]->is_null();
            if (!m_null[i])
                bytes += m_cells[i]->as_string().size();
        }
        m_arena.reserve(bytes);
        // Offsets are kept first and the views are made only once the arena is complete, since a
        // view taken earlier would dangle if the string reallocated.
        std::vector<std::size_t> start(m_cells.size());
        for (std::size_t i = 0; i < m_cells.size(); ++i) {
            start[i] = m_arena.size();
            if (!m_null[i])
                m_arena += m_cells[i]->as_string();
        }
        m_text.resize(m_cells.size());
        for (std::size_t i = 0; i < m_cells.size(); ++i)
            if (!m_null[i])
                m_text[i] = std::string_view(m_arena).substr(start[i], m_cells[i]->as_string().size());
        return true;
    }

    // Read after construction only in Form::Values, but then by every comparison, so the
    // pointed-to values must outlive this object.
    std::vector<const Value*> m_cells;
    Form m_form{Form::Values};
    std::vector<char> m_null;
    std::vector<std::int64_t> m_whole;
    std::vector<Int128> m_scaled;
    std::string m_arena;
    // These views point into this object's own m_arena. Moving or copying a KeyColumn could leave
    // them pointing at the old characters, so it has to stay where it was built.
    std::vector<std::string_view> m_text;
};

} // namespace

// ---- filter ----

int Engine::set_filter(const Value& text) {
    // Refused before the text is read, so a null does not clear the filter the way an empty string
    // does.
    if (text.is_null() || text.type() != ValueType::String)
        return -1;
    return set_filter(std::string_view(text.as_string()));
}

// Only sets the criterion; the rows move when filter() is called. The bound expression, its text
// and the definition's text change together, and only after compiling succeeded, so a refused text
// leaves the previous filter in force.
int Engine::set_filter(std::string_view text) {
    if (!m_has_definition)
        return -1;
    if (is_blank_text(text)) {
        m_filter.reset();
        m_filter_text.clear();
        m_definition.table().filter.reset();
        return 1;
    }
    expr::BindOptions options;
    // Asks for a condition, so an expression with another kind of result, such as "amount + 1", is
    // refused here and not while rows are being evaluated.
    options.condition = true;
    expr::BindResult bound = compile(text, options);
    if (bound.has_error())
        return -1;
    m_filter.emplace(bound.take());
    m_filter_text = std::string(text);
    m_definition.table().filter = m_filter_text;
    return 1;
}

// Rebuilds the bound filter from the definition's text. Unlike set_filter(), it drops the old
// filter first: a text that does not compile leaves no filter and an empty m_filter_text, while
// the definition keeps its text.
void Engine::compile_filter_from_definition() {
    m_filter.reset();
    m_filter_text.clear();
    const std::optional<std::string>& text = m_definition.table().filter;
    if (!text || is_blank_text(*text))
        return;
    expr::BindOptions options;
    options.condition = true;
    expr::BindResult bound = compile(*text, options);
    if (bound.has_error())
        return;
    m_filter.emplace(bound.take());
    m_filter_text = *text;
}

int Engine::filter() {
    if (!m_has_definition)
        return -1;
    // The closing broadcast is sent even when apply_filter() fails, so each announced reset is
    // also finished.
    broadcast_about_to_reset();
    int result = apply_filter();
    broadcast_reset(false);
    return result;
}

int Engine::apply_filter() {
    SlotList& primary = rows(Buffer::Primary);
    SlotList& filtered = rows(Buffer::Filter);
    // Without a filter, the filtered rows go behind the primary ones. They do not return to the
    // places they had before.
    if (!m_filter) {
        primary.insert(primary.end(), filtered.begin(), filtered.end());
        filtered.clear();
        touch();
        return 1;
    }
    // Row i + 1 of the context below is all[i]. Both buffers stay untouched until the new lists
    // are ready, so a RuntimeError in any row returns -1 with no row moved.
    SlotList all;
    all.reserve(primary.size() + filtered.size());
    all.insert(all.end(), primary.begin(), primary.end());
    all.insert(all.end(), filtered.begin(), filtered.end());
    std::vector<char> pass(all.size(), 0);
    {
        EngineContext context(*this, all);
        try {
            // A condition that has a compiled form answers for all rows in one call; otherwise
            // each row is evaluated on its own, with row numbers starting at 1.
            if (const expr::CompiledCondition* compiled = m_filter->compiled_condition())
                pass = compiled->holds_for_rows(context);
            else
                for (std::size_t i = 0; i < all.size(); ++i)
                    pass[i] = expr::evaluate_condition(*m_filter, context, static_cast<long>(i) + 1) ? 1 : 0;
        } catch (const RuntimeError&) {
            return -1;
        }
    }
    // Rows that pass: those of the primary buffer, then those brought back, each in its order.
    // Rows that fail: those already filtered, then those newly filtered out.
    const std::size_t from_primary = primary.size();
    SlotList new_primary;
    SlotList new_filtered;
    new_primary.reserve(all.size());
    for (std::size_t i = 0; i < all.size(); ++i)
        if (pass[i])
            new_primary.push_back(all[i]);
    // The end part of the list is walked before the front part, which puts the rows that were
    // already filtered ahead of the newly filtered ones.
    for (std::size_t i = from_primary; i < all.size(); ++i)
        if (!pass[i])
            new_filtered.push_back(all[i]);
    for (std::size_t i = 0; i < from_primary; ++i)
        if (!pass[i])
            new_filtered.push_back(all[i]);
    primary = std::move(new_primary);
    filtered = std::move(new_filtered);
    touch();
    return 1;
}

// ---- sort ----

int Engine::set_sort(std::string_view text) {
    if (!m_has_definition)
        return -1;
    expr::SortParseResult parsed = expr::parse_sort(text);
    if (parsed.error)
        return -1;
    // Keys are gathered in a local vector, so an unknown name in the second key does not leave the
    // first one half installed. A text without keys is accepted and clears the sort.
    std::vector<SortKey> keys;
    for (expr::SortKey& key : parsed.keys) {
        expr::BindResult bound = expr::bind(*key.expression, *this, expr::FunctionRegistry::global());
        if (bound.has_error())
            return -1;
        keys.push_back(SortKey{bound.take(), key.ascending});
    }
    m_sort = std::move(keys);
    m_sort_text = std::string(text);
    if (m_sort.empty())
        m_definition.table().sort.reset();
    else
        m_definition.table().sort = m_sort_text;
    return 1;
}

// One key that does not bind drops the whole sort, since a sort by the remaining keys would give
// another order than the text describes. The definition's text is left as it is.
void Engine::compile_sort_from_definition() {
    m_sort.clear();
    m_sort_text.clear();
    const std::optional<std::string>& text = m_definition.table().sort;
    if (!text)
        return;
    expr::SortParseResult parsed = expr::parse_sort(*text);
    if (parsed.error)
        return;
    std::vector<SortKey> keys;
    for (expr::SortKey& key : parsed.keys) {
        expr::BindResult bound = expr::bind(*key.expression, *this, expr::FunctionRegistry::global());
        if (bound.has_error())
            return;
        keys.push_back(SortKey{bound.take(), key.ascending});
    }
    m_sort = std::move(keys);
    m_sort_text = *text;
}

int Engine::sort() {
    if (!m_has_definition)
        return -1;
    broadcast_about_to_reset();
    int result = apply_sort();
    broadcast_reset(false);
    return result;
}

int Engine::apply_sort() {
    // Having no keys counts as success and keeps the present order.
    if (m_sort.empty())
        return 1;
    SlotList& primary = rows(Buffer::Primary);
    const std::size_t n = primary.size();
    const std::size_t k = m_sort.size();
    // The keys of every row, computed once: a plain column's cells as they stand, any other
    // key's values kept here; each key then in the form that compares fastest.
    std::vector<std::vector<Value>> computed(k);
    std::vector<KeyColumn> keys;
    // The reserve is needed for more than speed: growing this vector would move the KeyColumns,
    // and their text views could then point at characters that are no longer there.
    keys.reserve(k);
    {
        EngineContext context(*this);
        try {
            for (std::size_t j = 0; j < k; ++j) {
                const expr::BoundNode& root = m_sort[j].expr.root();
                std::vector<const Value*> cells(n);
                computed[j].reserve(n);
                if (root.kind == expr::BoundKind::Column) {
                    // The bound column index counts from 1, the store's columns from 0.
                    auto column = static_cast<std::size_t>(static_cast<const expr::BoundName&>(root).index - 1);
                    for (std::size_t i = 0; i < n; ++i)
                        computed[j].push_back(m_store->value(primary[i], column));
                } else {
                    for (std::size_t i = 0; i < n; ++i)
                        computed[j].push_back(expr::evaluate(m_sort[j].expr, context, static_cast<long>(i) + 1));
                }
                // Addresses are taken only after computed[j] has its last value, so no later
                // push_back can move the values they point to.
                for (std::size_t i = 0; i < n; ++i)
                    cells[i] = &computed[j][i];
                keys.emplace_back(std::move(cells));
            }
        } catch (const RuntimeError&) {
            // The primary buffer has not been touched yet, so a key that fails for one row leaves
            // the order as it was.
            return -1;
        }
    }
    std::vector<std::size_t> order(n);
    if (k == 1 && keys[0].integral()) {
        // One integer key: the keys sorted with their rows side by side.
        std::vector<std::pair<Int128, std::size_t>> by_key(n);
        for (std::size_t i = 0; i < n; ++i)
            by_key[i] = {keys[0].integer(i), i};
        if (m_sort[0].ascending)
            std::stable_sort(by_key.begin(), by_key.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        else
            std::stable_sort(by_key.begin(), by_key.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
        for (std::size_t i = 0; i < n; ++i)
            order[i] = by_key[i].second;
    } else {
        std::iota(order.begin(), order.end(), std::size_t{0});
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            // The first key that differs decides, and a descending key reverses its own result
            // only, so its nulls go last. Rows equal in every key return false and keep their
            // order.
            for (std::size_t j = 0; j < k; ++j) {
                int c = keys[j].compare(a, b);
                if (c != 0)
                    return m_sort[j].ascending ? c < 0 : c > 0;
            }
            return false;
        });
    }
    // order[p] is the old position of the row that goes to position p. Only the slot list is
    // rearranged; the row values stay in the store.
    SlotList sorted;
    sorted.reserve(n);
    for (std::size_t i : order)
        sorted.push_back(primary[i]);
    primary = std::move(sorted);
    touch();
    return 1;
}

// ---- find ----

long Engine::find(std::string_view expression, long first, long last) {
    if (!m_has_definition)
        return -1;
    expr::BindOptions options;
    options.condition = true;
    expr::BindResult bound = compile(expression, options);
    if (bound.has_error())
        return -1;
    try {
        return expr::find_row(bound.expr(), expression_context(), first, last);
    } catch (const RuntimeError&) {
        return -1;
    }
}

} // namespace rt::dw
