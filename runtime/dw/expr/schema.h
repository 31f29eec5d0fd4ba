#pragma once
// What the binder asks about the names an expression uses: the DataWindow (or a graph, for its
// text expressions) answers with the column or computed field behind a name.

#include "runtime/core/value.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace rt::expr {

enum class NameKind : std::uint8_t { Column, Computed };

struct NameBinding {
    NameKind kind{NameKind::Column};
    // The index the schema gives it; the evaluator hands it back to EvalContext unchanged.
    int index{0};
    // The value type the name holds; None when not known before it is evaluated.
    ValueType type{ValueType::None};
};

class ExprSchema {
public:
    virtual ~ExprSchema() = default;
    // A column or computed field by name, without regard to letter case; nothing when unknown.
    virtual std::optional<NameBinding> find_name(std::string_view name) const = 0;
    // The column numbered `number` (1-based, as #n writes it); nothing when there is none.
    virtual std::optional<NameBinding> find_column_number(int number) const = 0;
};

} // namespace rt::expr
