// Recursive descent over the expression grammar, weakest operator first:
//   or := and {"or" and}          and := not {"and" not}         not := "not" not | relational
//   relational := additive {("=" | "<>" | "<" | "<=" | ">" | ">=" | "like") additive}
//   additive := multiplicative {("+" | "-") multiplicative}
//   multiplicative := power {("*" | "/") power}                  power := unary {"^" unary}
//   unary := ("-" | "+") unary | primary
//   primary := constant | name | #n | name "(" [args] [range] ")" | case(...) | "(" or ")"
//   range := "for" ("all" | "group" n | "page") ["distinct"]
// Errors are recorded, never thrown; the first one is what the caller sees.

#include "runtime/dw/expr/parser.h"

#include "runtime/dw/expr/lexer.h"

namespace rt::expr {

namespace {

// Builds an expression tree, or a list of sort keys, from the tokens the constructor gets all at
// once from tokenize(). Each parse_ method begins at current() and leaves the token after its
// construct to its caller; each level calls the next tighter one, and parentheses, call arguments
// and case results lead back to parse_or(). A failure puts an ErrorExpression into the tree and
// parsing goes on, while m_error keeps the first error. m_index only moves forward, so a Parser
// serves a single parse. DepthGuard bounds the recursion, and depth() checks bound the trees built
// in loops.
constexpr std::string_view too_deep = "expression nested too deeply";

std::optional<BinaryOp> relational_op(TokenType t)
{
    switch (t) {
    case TokenType::Equal:
        return BinaryOp::Equal;
    case TokenType::NotEqual:
        return BinaryOp::NotEqual;
    case TokenType::Less:
        return BinaryOp::Less;
    case TokenType::LessEqual:
        return BinaryOp::LessEqual;
    case TokenType::Greater:
        return BinaryOp::Greater;
    case TokenType::GreaterEqual:
        return BinaryOp::GreaterEqual;
    case TokenType::Like:
        return BinaryOp::Like;
    default:
        return std::nullopt;
    }
}

// Counts the parser's recursion so that "((((...))))" or "- - - ... 1" cannot run it out of stack.
class DepthGuard {
public:
    // Works on the parser's own counter through a reference, so nested guards add up and each one
    // takes back its own step when its method returns.
    explicit DepthGuard(int& depth) : m_depth(depth) { ++m_depth; }
    ~DepthGuard() { --m_depth; }
    // A copy would lower the counter a second time when it is destroyed.
    DepthGuard(const DepthGuard&) = delete;
    DepthGuard& operator=(const DepthGuard&) = delete;
    // The guard has already counted itself, so level 200 is still allowed and level 201 is
    // refused.
    bool too_deep() const { return m_depth > max_expression_depth; }

private:
    int& m_depth;
};

} // namespace

// Positions are byte offsets from 0 but are shown from 1, so an error at the first byte reads "at
// position 1".
std::string ExprError::to_string() const { return message + " at position " + std::to_string(position + 1); }

Parser::Parser(std::string_view text) : m_tokens(tokenize(text)) {}

void Parser::advance()
{
    // Stays on the last token, End or Error, however often it is called, so m_index remains valid
    // and callers need not test for the end before moving.
    if (m_index + 1 < m_tokens.size())
        ++m_index;
}

ExprPtr Parser::fail(std::size_t position, std::string message)
{
    // Later errors are dropped, since one mistake often causes several. The message is copied here
    // because the next statement moves it into the node.
    if (!m_error)
        m_error = ExprError{message, position};
    return std::make_unique<ErrorExpression>(position, std::move(message));
}

ExprPtr Parser::fail_here(std::string_view expected)
{
    const Token& t = current();
    // The lexer's own message says what is wrong, so it is passed on as it is. Neither Error nor
    // End is skipped, as both are the last token.
    if (t.is(TokenType::Error))
        return fail(t.position, t.text);
    if (t.is(TokenType::End))
        return fail(t.position, "unexpected end of expression");
    std::string message = expected.empty() ? "unexpected " + describe_token(t)
                                           : "expected " + std::string(expected) + ", found " + describe_token(t);
    ExprPtr e = fail(t.position, std::move(message));
    advance(); // always move on, so that every loop of the parser ends
    return e;
}

bool Parser::expect(TokenType type, std::string_view what)
{
    if (current().is(type)) {
        advance();
        return true;
    }
    // The error node is discarded, but m_error holds the message and the unexpected token has been
    // skipped.
    fail_here(what);
    return false;
}

void Parser::check_end()
{
    // Leftover tokens are an error: in "1 2" the tree ends after the 1, and the caller sees
    // "unexpected '2' at position 3".
    if (!current().is(TokenType::End))
        fail_here("");
}

ParseResult Parser::parse()
{
    ExprPtr tree = parse_or();
    check_end();
    return ParseResult(std::move(tree), m_error);
}

ExprPtr Parser::make_binary(std::size_t position, BinaryOp op, ExprPtr lhs, ExprPtr rhs)
{
    auto e = std::make_unique<BinaryExpression>(position, op, std::move(lhs), std::move(rhs));
    // A chain such as 1 + 1 + 1 is built in a loop and never trips DepthGuard, yet each operator
    // pushes the earlier tree one level down on the left. On refusal an error node replaces the
    // whole tree, and parsing goes on from there.
    if (e->depth() > max_expression_depth)
        return fail(position, std::string(too_deep));
    return e;
}

ExprPtr Parser::parse_or()
{
    ExprPtr lhs = parse_and();
    while (current().is(TokenType::Or)) {
        // Taken before advance(), so that the node carries the place of the operator and not that
        // of its right operand.
        std::size_t pos = current().position;
        advance();
        // The new node becomes the left operand of the next one, so a or b or c groups as (a or b)
        // or c. The other binary levels build their trees in the same way.
        lhs = make_binary(pos, BinaryOp::Or, std::move(lhs), parse_and());
    }
    return lhs;
}

ExprPtr Parser::parse_and()
{
    ExprPtr lhs = parse_not();
    while (current().is(TokenType::And)) {
        std::size_t pos = current().position;
        advance();
        lhs = make_binary(pos, BinaryOp::And, std::move(lhs), parse_not());
    }
    return lhs;
}

ExprPtr Parser::parse_not()
{
    // not binds weaker than a comparison: not a = b means not (a = b), while a = not b is refused
    // because no tighter level accepts the word.
    if (!current().is(TokenType::Not))
        return parse_relational();
    DepthGuard guard(m_depth);
    std::size_t pos = current().position;
    // Returns without consuming the token. The callers unwind, and whatever they report next
    // cannot replace this first error.
    if (guard.too_deep())
        return fail(pos, std::string(too_deep));
    advance();
    return std::make_unique<UnaryExpression>(pos, UnaryOp::Not, parse_not());
}

ExprPtr Parser::parse_relational()
{
    ExprPtr lhs = parse_additive();
    // Comparisons chain as well: 1 < 2 < 3 compares the result of 1 < 2 with 3.
    while (std::optional<BinaryOp> op = relational_op(current().type)) {
        std::size_t pos = current().position;
        advance();
        lhs = make_binary(pos, *op, std::move(lhs), parse_additive());
    }
    return lhs;
}

ExprPtr Parser::parse_additive()
{
    ExprPtr lhs = parse_multiplicative();
    while (current().is(TokenType::Plus) || current().is(TokenType::Minus)) {
        BinaryOp op = current().is(TokenType::Plus) ? BinaryOp::Add : BinaryOp::Subtract;
        std::size_t pos = current().position;
        advance();
        // Grouping to the left matters here: 10 - 4 - 3 is (10 - 4) - 3 = 3.
        lhs = make_binary(pos, op, std::move(lhs), parse_multiplicative());
    }
    return lhs;
}

ExprPtr Parser::parse_multiplicative()
{
    ExprPtr lhs = parse_power();
    while (current().is(TokenType::Star) || current().is(TokenType::Slash)) {
        BinaryOp op = current().is(TokenType::Star) ? BinaryOp::Multiply : BinaryOp::Divide;
        std::size_t pos = current().position;
        advance();
        lhs = make_binary(pos, op, std::move(lhs), parse_power());
    }
    return lhs;
}

ExprPtr Parser::parse_power()
{
    ExprPtr lhs = parse_unary();
    // Powers group to the left too, so 2 ^ 3 ^ 2 is (2 ^ 3) ^ 2 = 64 and not 512. A sign belongs
    // to its operand: -2 ^ 2 squares -2 and gives 4, and 2 ^ -1 needs no parentheses.
    while (current().is(TokenType::Caret)) {
        std::size_t pos = current().position;
        advance();
        lhs = make_binary(pos, BinaryOp::Power, std::move(lhs), parse_unary());
    }
    return lhs;
}

ExprPtr Parser::parse_unary()
{
    if (!current().is(TokenType::Minus) && !current().is(TokenType::Plus))
        return parse_primary();
    DepthGuard guard(m_depth);
    std::size_t pos = current().position;
    if (guard.too_deep())
        return fail(pos, std::string(too_deep));
    bool negate = current().is(TokenType::Minus);
    advance();
    // Further signs are taken in first, each holding one guard level, so - - 1 becomes a negation
    // of a negation. Plus signs count towards the depth although they leave no node.
    ExprPtr operand = parse_unary();
    if (!negate)
        return operand; // a leading + changes nothing
    return std::make_unique<UnaryExpression>(pos, UnaryOp::Negate, std::move(operand));
}

ExprPtr Parser::parse_primary()
{
    // Parentheses, calls and case all parse their contents with this guard still held, so it
    // counts their nesting together.
    DepthGuard guard(m_depth);
    const Token& t = current();
    if (guard.too_deep())
        return fail(t.position, std::string(too_deep));
    switch (t.type) {
    case TokenType::Number:
    case TokenType::String:
    case TokenType::Date:
    case TokenType::Time:
    case TokenType::DateTime: {
        auto e = std::make_unique<LiteralExpression>(t.position, t.value, t.text);
        advance();
        return e;
    }
    case TokenType::ColumnNumber: {
        auto e = std::make_unique<ColumnNumberExpression>(t.position, t.value.as<std::int32_t>());
        advance();
        return e;
    }
    case TokenType::Name: {
        // A copy, because its text is moved into a node later while m_tokens has to stay intact.
        Token name = t;
        advance();
        if (!current().is(TokenType::LeftParen))
            return std::make_unique<NameExpression>(name.position, name.text);
        advance();
        // case is special only in front of a parenthesis; elsewhere it is an ordinary name. Other
        // function names are not checked here.
        if (name.is_word("case"))
            return parse_case(std::move(name));
        return parse_call(std::move(name));
    }
    case TokenType::LeftParen: {
        advance();
        // Starts again at the weakest operator. The parentheses leave no node of their own; they
        // show only in the shape of the tree.
        ExprPtr inner = parse_or();
        expect(TokenType::RightParen, "')'");
        return inner;
    }
    default:
        return fail_here("");
    }
}

bool Parser::parse_range(AggregateRange& range)
{
    advance(); // "for"
    const Token& t = current();
    if (t.is_word("all")) {
        range.kind = RangeKind::All;
        advance();
    } else if (t.is_word("page")) {
        range.kind = RangeKind::Page;
        advance();
    } else if (t.is_word("group")) {
        advance();
        const Token& level = current();
        // The order of the tests matters: the value is read as an int32 only once its type is
        // known to be Long. A level of 0, 1.5 or 2147483648 is refused.
        if (!level.is(TokenType::Number) || level.value.type() != ValueType::Long || level.value.as<std::int32_t>() < 1) {
            fail_here("a group level");
            return false;
        }
        range.kind = RangeKind::Group;
        range.level = level.value.as<std::int32_t>();
        advance();
    } else {
        fail_here("'all', 'group' or 'page' after 'for'");
        return false;
    }
    // Allowed after each of the three ranges, as in count(x for group 1 distinct).
    if (current().is_word("distinct")) {
        range.distinct = true;
        advance();
    }
    return true;
}

ExprPtr Parser::parse_call(Token name)
{
    std::vector<ExprPtr> arguments;
    AggregateRange range;
    if (current().is(TokenType::RightParen)) {
        advance();
    } else {
        while (true) {
            arguments.push_back(parse_or());
            // No operand can be followed directly by a name, so parse_or() has stopped in front of
            // the word. A range ends the argument list, and after it only the closing parenthesis
            // is accepted.
            if (current().is_word("for")) {
                if (parse_range(range))
                    expect(TokenType::RightParen, "')'");
                break;
            }
            if (current().is(TokenType::Comma)) {
                advance();
                continue;
            }
            expect(TokenType::RightParen, "')'");
            break;
        }
    }
    auto e = std::make_unique<CallExpression>(name.position, std::move(name.text), std::move(arguments), range);
    // The call adds a level above arguments that may have been just within the limit.
    if (e->depth() > max_expression_depth)
        return fail(e->position(), std::string(too_deep));
    return e;
}

ExprPtr Parser::parse_case(Token name)
{
    ExprPtr subject = parse_or();
    std::vector<WhenArm> arms;
    ExprPtr else_result;
    if (!current().is_word("when"))
        fail_here("'when'");
    while (current().is_word("when")) {
        advance();
        WhenArm arm;
        // One arm may hold several items, as in when 1, 3 to 5, is > 10 then. Their values come
        // from parse_additive(), so a comparison sign is not drawn into a value, and the names to
        // and then end it.
        while (true) {
            WhenItem item;
            // At the start of an item this word is always read as the keyword, so a column of that
            // name needs parentheses there.
            if (current().is_word("is")) {
                advance();
                std::optional<BinaryOp> op = relational_op(current().type);
                // relational_op() accepts like too, which is not allowed after is.
                if (!op || *op == BinaryOp::Like) {
                    item.value = fail_here("a comparison after 'is'");
                } else {
                    advance();
                    item.kind = WhenItem::Kind::Compare;
                    item.compare = *op;
                    item.value = parse_additive();
                }
            } else {
                item.value = parse_additive();
                if (current().is_word("to")) {
                    advance();
                    item.kind = WhenItem::Kind::Range;
                    item.upper = parse_additive();
                }
            }
            arm.items.push_back(std::move(item));
            if (!current().is(TokenType::Comma))
                break;
            advance();
        }
        if (current().is_word("then")) {
            advance();
            arm.result = parse_or();
        } else {
            arm.result = fail_here("'then'");
        }
        arms.push_back(std::move(arm));
    }
    if (current().is_word("else")) {
        advance();
        else_result = parse_or();
    }
    expect(TokenType::RightParen, "')'");
    // The missing when has been recorded above. This arm only keeps the CaseExpression from
    // getting an empty list.
    if (arms.empty()) {
        WhenArm arm;
        WhenItem item;
        item.value = std::make_unique<ErrorExpression>(name.position, "case without when");
        arm.items.push_back(std::move(item));
        arm.result = std::make_unique<ErrorExpression>(name.position, "case without when");
        arms.push_back(std::move(arm));
    }
    auto e = std::make_unique<CaseExpression>(name.position, std::move(subject), std::move(arms), std::move(else_result));
    if (e->depth() > max_expression_depth)
        return fail(e->position(), std::string(too_deep));
    return e;
}

SortParseResult Parser::parse_sort_keys()
{
    SortParseResult result;
    // Blank text is a valid sort without keys, whereas parse() reports an unexpected end for it.
    if (current().is(TokenType::End))
        return result;
    while (true) {
        SortKey key;
        key.expression = parse_or();
        // The letter is looked for only after a complete expression, so in "a d" the a is a name
        // and the d sets the direction. Without a letter the key keeps its default direction.
        if (current().is_word("a") || current().is_word("d")) {
            key.ascending = current().is_word("a");
            advance();
        }
        result.keys.push_back(std::move(key));
        // A comma demands another key, so a trailing one leads to "unexpected end of expression".
        if (current().is(TokenType::Comma)) {
            advance();
            continue;
        }
        check_end();
        break;
    }
    result.error = m_error;
    return result;
}

ParseResult parse_expression(std::string_view text) { return Parser(text).parse(); }

SortParseResult parse_sort(std::string_view text) { return Parser(text).parse_sort_keys(); }

} // namespace rt::expr
