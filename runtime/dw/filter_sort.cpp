// Filter, sort and find over the expression language. A filter is one bound condition evaluated
// over every row (primary and filtered) in one context, so its aggregates are computed once; a
// sort evaluates its keys once per row and sorts stably; a find searches the primary buffer
// forwards or backwards.

#include "runtime/dw/engine.h"

#include "runtime/dw/engine_context.h"
#include "runtime/dw/expr/evaluator.h"
#include "runtime/dw/expr/parser.h"
#include "runtime/dw/expr/select.h"

#include "runtime/core/error.h"
#include "runtime/core/operations.h"

#include <algorithm>
#include <numeric>

namespace rt::dw {

namespace {

// An empty text is blank too: with nothing to find, find_first_not_of gives npos.
bool is_blank_text(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// Sort order of two key values: null first, then by value; values that do not compare (a string
// against a number) by their type, so the order stays a strict weak order.
int compare_keys(const Value& a, const Value& b) {
    // Two nulls tie and a null is less than a value. apply_sort turns the sign for a descending
    // key, so nulls come last there.
    if (a.is_null() || b.is_null())
        return a.is_null() == b.is_null() ? 0 : (a.is_null() ? -1 : 1);
    // The usual keys compare without the general promotion rules.
    if (a.type() == b.type()) {
        // Types without a case of their own go on to the general comparison below.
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
    // An unordered result answers false to all three tests and falls through to the comparison by
    // type, as a missing result does.
    if (std::optional<std::partial_ordering> c = compare(a, b)) {
        if (*c < 0)
            return -1;
        if (*c > 0)
            return 1;
        if (*c == 0)
            return 0;
    }
    return static_cast<int>(a.type()) < static_cast<int>(b.type()) ? -1
           : static_cast<int>(a.type()) > static_cast<int>(b.type()) ? 1
                                                                      : 0;
}

} // namespace

// ---- filter ----

int Engine::set_filter(const Value& text) {
    // A null or a value that is not a string is refused before the stored filter is touched.
    if (text.is_null() || text.type() != ValueType::String)
        return -1;
    return set_filter(std::string_view(text.as_string()));
}

// Only stores the condition; rows move when filter() runs. The bound condition, its text and the
// text in the definition change together, and only after the new text has compiled, so a refused
// text leaves all three as they were.
int Engine::set_filter(std::string_view text) {
    if (!m_has_definition)
        return -1;
    // A blank text removes the condition, and the next filter() brings every filtered row back.
    if (is_blank_text(text)) {
        m_filter.reset();
        m_filter_text.clear();
        m_definition.table().filter.reset();
        return 1;
    }
    expr::BindOptions options;
    // The text must yield a truth value: "amount + 1" names a known column but is refused as a
    // filter.
    options.condition = true;
    expr::BindResult bound = compile(text, options);
    if (bound.has_error())
        return -1;
    m_filter.emplace(bound.take());
    m_filter_text = std::string(text);
    m_definition.table().filter = m_filter_text;
    return 1;
}

// Takes the filter text the definition holds and does not write to the definition. The old
// condition is dropped first, so a text that does not compile leaves the engine with no filter,
// unlike set_filter, which keeps the old one.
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

// The reset broadcast follows also when apply_filter answers -1, so each announcement to the
// listeners gets its closing call.
int Engine::filter() {
    if (!m_has_definition)
        return -1;
    broadcast_about_to_reset();
    int result = apply_filter();
    broadcast_reset(false);
    return result;
}

// Moves the owning pointers between the two buffers; no row is copied. All rows are judged before
// the first one is moved, so an error during evaluation leaves both buffers unchanged.
int Engine::apply_filter() {
    RowList& primary = rows(Buffer::Primary);
    RowList& filtered = rows(Buffer::Filter);
    if (!m_filter) {
        // Without a condition the filtered rows go behind the primary ones. They do not return to
        // the places they had before.
        std::move(filtered.begin(), filtered.end(), std::back_inserter(primary));
        filtered.clear();
        touch();
        return 1;
    }
    // Primary rows first, then filtered ones. The evaluation and the moves below both rely on this
    // order.
    std::vector<Row*> all;
    all.reserve(primary.size() + filtered.size());
    for (auto& r : primary)
        all.push_back(r.get());
    for (auto& r : filtered)
        all.push_back(r.get());
    std::vector<char> pass(all.size(), 0);
    {
        // The context covers both buffers, so an aggregate such as max(amount for all) counts rows
        // that are filtered out at present. Its row numbers are positions in `all` counted from 1,
        // hence i + 1 below.
        EngineContext context(*this, all);
        try {
            for (std::size_t i = 0; i < all.size(); ++i)
                pass[i] = expr::evaluate_condition(*m_filter, context, static_cast<long>(i) + 1) ? 1 : 0;
        } catch (const RuntimeError&) {
            return -1;
        }
    }
    // Rows that pass: those of the primary buffer, then those brought back, each in its order.
    // Rows that fail: those already filtered, then those newly filtered out.
    RowList new_primary;
    RowList new_filtered;
    const std::size_t from_primary = primary.size();
    for (std::size_t i = 0; i < all.size(); ++i) {
        // With 2 primary and 3 filtered rows, i = 3 is filtered[1]. A row that passes leaves an
        // empty pointer in its old slot; the two loops below skip those slots because they take
        // only rows that failed.
        std::unique_ptr<Row>& r = i < from_primary ? primary[i] : filtered[i - from_primary];
        if (pass[i])
            new_primary.push_back(std::move(r));
    }
    for (std::size_t i = from_primary; i < all.size(); ++i)
        if (!pass[i])
            new_filtered.push_back(std::move(filtered[i - from_primary]));
    for (std::size_t i = 0; i < from_primary; ++i)
        if (!pass[i])
            new_filtered.push_back(std::move(primary[i]));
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
    // The keys are collected aside, so when a later key fails to bind, the sort set before stays
    // whole.
    std::vector<SortKey> keys;
    for (expr::SortKey& key : parsed.keys) {
        expr::BindResult bound = expr::bind(*key.expression, *this, expr::FunctionRegistry::global());
        if (bound.has_error())
            return -1;
        keys.push_back(SortKey{bound.take(), key.ascending});
    }
    m_sort = std::move(keys);
    m_sort_text = std::string(text);
    // A text without keys removes the sort from the definition instead of storing a blank one.
    if (m_sort.empty())
        m_definition.table().sort.reset();
    else
        m_definition.table().sort = m_sort_text;
    return 1;
}

// One key that does not bind drops the whole sort: the rows are never ordered by only some of the
// keys the text asks for.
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

// Without keys this succeeds and keeps the present order. Otherwise all keys are computed before a
// row moves, so a failing expression answers -1 with the buffer unchanged.
int Engine::apply_sort() {
    if (m_sort.empty())
        return 1;
    RowList& primary = rows(Buffer::Primary);
    const std::size_t n = primary.size();
    const std::size_t k = m_sort.size();
    // The keys of every row, computed once and kept side by side for the comparisons.
    std::vector<Value> keys(n * k);
    {
        EngineContext context(*this);
        try {
            // Key j of row i lies at i * k + j: with two keys, the third row (i = 2) has its keys
            // at 4 and 5.
            for (std::size_t j = 0; j < k; ++j) {
                const expr::BoundNode& root = m_sort[j].expr.root();
                if (root.kind == expr::BoundKind::Column) {
                    // A plain column: the cell itself.
                    auto column = static_cast<std::size_t>(static_cast<const expr::BoundName&>(root).index - 1);
                    for (std::size_t i = 0; i < n; ++i)
                        keys[i * k + j] = primary[i]->values[column];
                } else {
                    for (std::size_t i = 0; i < n; ++i)
                        keys[i * k + j] = expr::evaluate(m_sort[j].expr, context, static_cast<long>(i) + 1);
                }
            }
        } catch (const RuntimeError&) {
            return -1;
        }
    }
    // Row indices are sorted, not rows. The indices keep pointing at the right keys while they
    // change places, and each row is moved just once afterwards.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        // The first key that differs decides. For "amount D, day A", two rows with amount 10 tie
        // on the first key and are ordered by day.
        for (std::size_t j = 0; j < k; ++j) {
            int c = compare_keys(keys[a * k + j], keys[b * k + j]);
            if (c != 0)
                return m_sort[j].ascending ? c < 0 : c > 0;
        }
        // Rows equal in every key must not count as less; stable_sort then keeps their earlier
        // order.
        return false;
    });
    RowList sorted;
    sorted.reserve(n);
    for (std::size_t i : order)
        sorted.push_back(std::move(primary[i]));
    primary = std::move(sorted);
    touch();
    return 1;
}

// ---- find ----

long Engine::find(std::string_view expression, long first, long last) {
    if (!m_has_definition)
        return -1;
    // The condition lives only for this call; the stored filter is not changed.
    expr::BindOptions options;
    options.condition = true;
    expr::BindResult bound = compile(expression, options);
    if (bound.has_error())
        return -1;
    try {
        // 0 means that no row passes, while -1 is kept for a text that does not compile or fails
        // in evaluation.
        return expr::find_row(bound.expr(), expression_context(), first, last);
    } catch (const RuntimeError&) {
        return -1;
    }
}

} // namespace rt::dw
