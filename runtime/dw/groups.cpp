// Computed fields, group levels and the kept page layout: what the expressions of a DataWindow
// read besides its cells. Computed fields are bound on first use, with the range of their band
// (a group trailer's aggregates run over its group); group breaks and pages are computed once
// per change of the rows.

#include "runtime/dw/engine.h"

#include "runtime/dw/engine_context.h"
#include "runtime/dw/expr/evaluator.h"

#include "runtime/core/error.h"
#include "runtime/core/operations.h"

#include <algorithm>

namespace rt::dw {

namespace {

// Two nulls belong to the same group. Values that cannot be compared count as different, so they
// start a new one.
bool same_group_value(const Value& a, const Value& b) {
    if (a.is_null() || b.is_null())
        return a.is_null() && b.is_null();
    std::optional<std::partial_ordering> c = compare(a, b);
    return c && *c == 0;
}

} // namespace

// A field's index is its place among the compute objects alone, in definition order. The entries
// point into the definition's objects, and what was bound before is dropped.
void Engine::rebuild_computed() {
    m_computed.clear();
    for (const auto& object : m_definition.objects())
        if (object->kind() == ObjectKind::Compute)
            m_computed.push_back(ComputedField{static_cast<const ComputeObject*>(object.get()), std::nullopt, false});
    m_computed_dirty = false;
}

// Binds a field when it is first asked for. An index out of range gives null, while a field whose
// expression does not compile throws.
const expr::BoundExpr* Engine::computed_expr(int index) {
    if (m_computed_dirty)
        rebuild_computed();
    if (index < 0 || index >= static_cast<int>(m_computed.size()))
        return nullptr;
    ComputedField& field = m_computed[static_cast<std::size_t>(index)];
    if (!field.compiled) {
        // Set before the attempt, so a bad expression is compiled once and later calls go straight
        // to the throw.
        field.compiled = true;
        expr::BindOptions options;
        const BandRef& band = field.object->band;
        // In a group header or trailer, an aggregate that names no range runs over the group of
        // that band's level.
        if (band.kind == BandKind::GroupTrailer || band.kind == BandKind::GroupHeader)
            options.default_range = expr::AggregateRange{expr::RangeKind::Group, band.level, false};
        expr::BindResult bound = compile(field.object->expression, options);
        if (!bound.has_error())
            field.expr.emplace(bound.take());
    }
    if (!field.expr)
        throw RuntimeError("计算域 " + field.object->name + " 的表达式无效");
    return &*field.expr;
}

// ---- groups ----

void Engine::refresh_groups() {
    // The breaks found for this version of the rows still hold.
    if (m_groups_version == m_version)
        return;
    m_groups_version = m_version;
    const auto& groups = m_definition.groups();
    const long n = row_count();
    m_group_starts.assign(groups.size(), std::vector<long>());
    if (groups.empty() || n == 0)
        return;
    // The values each row has for the group columns of every level, outermost first.
    std::vector<std::optional<expr::BoundExpr>> keys;
    // With two columns on level 1 and one on level 2 this holds 2 and 3.
    std::vector<std::size_t> keys_through; // keys of levels 1..L
    for (const Group& g : groups) {
        for (const std::string& by : g.by) {
            expr::BindResult bound = compile(by);
            keys.push_back(bound.has_error() ? std::nullopt : std::optional<expr::BoundExpr>(bound.take()));
        }
        keys_through.push_back(keys.size());
    }
    EngineContext context(*this);
    // A key that did not compile is null in every row, and since nulls are equal it never starts a
    // group.
    auto key_value = [&](std::size_t key, long row) -> Value {
        if (!keys[key])
            return Value();
        try {
            return expr::evaluate(*keys[key], context, row);
        } catch (const RuntimeError&) {
            return Value();
        }
    };
    std::vector<Value> previous(keys.size());
    std::vector<Value> current(keys.size());
    for (long row = 1; row <= n; ++row) {
        for (std::size_t k = 0; k < keys.size(); ++k)
            current[k] = key_value(k, row);
        // This value means no change: it is not below any entry of keys_through.
        std::size_t first_change = keys.size();
        if (row > 1) {
            for (std::size_t k = 0; k < keys.size(); ++k)
                if (!same_group_value(previous[k], current[k])) {
                    first_change = k;
                    break;
                }
        }
        // With keys_through 2 and 3, a change first seen in key 2 starts a group on level 2 only;
        // one in key 0 or 1 starts a group on both. An outer break is therefore always an inner
        // break too.
        for (std::size_t level = 0; level < groups.size(); ++level) {
            // A change in the keys of this level or an outer one starts a group of this level.
            if (row == 1 || first_change < keys_through[level])
                m_group_starts[level].push_back(row);
        }
        std::swap(previous, current);
    }
}

expr::RowRange Engine::group_range(int level, long row) {
    refresh_groups();
    const long n = row_count();
    // An unknown level stands for all rows; without rows the range is 1..0, which is empty.
    if (level < 1 || level > group_count() || n == 0)
        return expr::RowRange{1, n};
    const std::vector<long>& starts = m_group_starts[static_cast<std::size_t>(level - 1)];
    row = std::clamp(row, 1L, n);
    // With starts 1, 4, 6 and 8 rows, row 5 finds 6 as the next start and gives 4..5; row 7 finds
    // none and gives 6..8. Row 1 is always a start, so there is an entry before `next`.
    auto next = std::upper_bound(starts.begin(), starts.end(), row);
    long first = *(next - 1);
    long last = next == starts.end() ? n : *next - 1;
    return expr::RowRange{first, last};
}

bool Engine::is_group_start(int level, long row) {
    refresh_groups();
    if (level < 1 || level > group_count())
        return false;
    const std::vector<long>& starts = m_group_starts[static_cast<std::size_t>(level - 1)];
    // The starts were added in row order, which the binary search needs.
    return std::binary_search(starts.begin(), starts.end(), row);
}

bool Engine::is_group_end(int level, long row) {
    if (row < 1 || row > row_count())
        return false;
    // A group ends where the next row starts another, or at the last row.
    return row == row_count() || is_group_start(level, row + 1);
}

int Engine::group_calc() {
    // Marks the breaks as out of date, so they are computed again even if the rows have not
    // changed.
    m_groups_version = ~std::uint64_t{0};
    refresh_groups();
    return 1;
}

// ---- pages ----

const PageLayout& Engine::paginate(int page_height) {
    m_layout = layout_pages(*this, page_height);
    m_layout_version = m_version;
    return *m_layout;
}

// One page until paginate() has been called. A layout older than the rows is made again with the
// height it had.
long Engine::page_count() {
    if (!m_layout)
        return 1;
    if (m_layout_version != m_version)
        paginate(m_layout->page_height);
    return m_layout->page_count();
}

long Engine::page_of(long row) {
    if (!m_layout)
        return 1;
    if (m_layout_version != m_version)
        paginate(m_layout->page_height);
    return m_layout->page_of(row);
}

} // namespace rt::dw
