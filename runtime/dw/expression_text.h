#pragma once
// A property value that may follow an expression: a default value, optionally followed by a tab
// and an expression evaluated per row ("553648127<TAB>if(getrow()=currentrow(),255,0)"). The
// definition keeps both parts as text; the expression language compiles the expression part.

#include <string>
#include <string_view>

namespace rt::dw {

struct ExpressionText {
    std::string value;      // the default value, used where the expression is not evaluated
    std::string expression; // empty: the property has a plain value

    ExpressionText() = default;
    ExpressionText(std::string default_value) : value(std::move(default_value)) {}
    ExpressionText(const char* default_value) : value(default_value) {}

    bool has_expression() const { return !expression.empty(); }
    // The property's text: the value, or value + tab + expression.
    std::string text() const { return has_expression() ? value + '\t' + expression : value; }
    // Splits at the first tab; the expression is kept exactly as written.
    static ExpressionText from_text(std::string_view text);

    friend bool operator==(const ExpressionText&, const ExpressionText&) = default;
};

inline ExpressionText ExpressionText::from_text(std::string_view text) {
    ExpressionText result;
    auto tab = text.find('\t');
    result.value = std::string(text.substr(0, tab));
    if (tab != std::string_view::npos)
        result.expression = std::string(text.substr(tab + 1));
    return result;
}

} // namespace rt::dw
