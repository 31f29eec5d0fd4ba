// Defaults of the evaluation context and the aggregate cache.

#include "runtime/dw/expr/eval_context.h"

#include "runtime/core/error.h"
#include "runtime/core/format.h"

#include <functional>

namespace rt::expr {

// Stores aggregate results by key and answers for a context that does not override its defaults: a
// computed field is refused, a column shows its value's text, and a group or page is every row.
// Those default ranges ignore the row asked, so while the row count holds, all rows build the same
// key for an aggregate and share one cache entry.
std::size_t EvalCache::KeyHash::operator()(const Key& k) const
{
    std::size_t h = std::hash<std::uint64_t>{}(k.expression);
    auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(std::hash<int>{}(k.slot));
    mix(std::hash<long>{}(k.first));
    mix(std::hash<long>{}(k.last));
    return h;
}

const EvalCache::Entry* EvalCache::find(const Key& key) const
{
    auto it = m_entries.find(key);
    return it == m_entries.end() ? nullptr : &it->second;
}

const EvalCache::Entry& EvalCache::insert(const Key& key, Entry entry)
{
    // A key already present has its entry overwritten in place, so a reference handed out earlier
    // for it then shows the new contents.
    return m_entries.insert_or_assign(key, std::move(entry)).first->second;
}

Value EvalContext::computed_value(int computed, long /*row*/)
{
    throw RuntimeError("no computed field " + std::to_string(computed));
}

RowRange EvalContext::group_range(int /*level*/, long /*row*/) { return RowRange{1, row_count()}; }

RowRange EvalContext::page_range(long /*row*/) { return RowRange{1, row_count()}; }

Value EvalContext::lookup_display(int column, long row) { return to_string_value(column_value(column, row)); }

} // namespace rt::expr
