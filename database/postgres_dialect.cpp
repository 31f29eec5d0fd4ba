// The workshop's statements and schema rewritten for a PostgreSQL server: host variables, the
// dialect's functions, LIKE, the text order of ORDER BY, quoted names, and the DDL of the tables
// with their width checks and identity columns.

#include "database/postgres_dialect.h"

#include "database/create_database.h"
#include "database/sql_lexer.h"
#include "database/sqlite_backend.h"

#include <algorithm>
#include <map>
#include <set>

namespace db {
namespace {

using Tokens = std::vector<Token>;

bool is_open(const Token& t) { return t.is(TokenKind::Punctuation, "("); }
bool is_close(const Token& t) { return t.is(TokenKind::Punctuation, ")"); }
bool is_comma(const Token& t) { return t.is(TokenKind::Punctuation, ","); }
bool is_dot(const Token& t) { return t.is(TokenKind::Punctuation, "."); }
bool is_semicolon(const Token& t) { return t.is(TokenKind::Punctuation, ";"); }
bool is_name(const Token& t) { return t.kind == TokenKind::Identifier || t.kind == TokenKind::QuotedIdentifier; }

bool is_any_word(const Token& t, std::initializer_list<const char*> words) {
    for (const char* w : words)
        if (t.is_word(w))
            return true;
    return false;
}

Token word(std::string text) { return Token{TokenKind::Identifier, std::move(text), true}; }
Token punct(std::string text) { return Token{TokenKind::Punctuation, std::move(text), true}; }

// A name as the server knows it: quoted names keep their letters but in lower case, as the
// schema's unquoted names are folded.
std::string server_name(const Token& t) {
    if (t.kind != TokenKind::QuotedIdentifier)
        return t.text;
    std::string q = "\"";
    for (char c : t.name()) {
        q += c;
        if (c == '"')
            q += '"';
    }
    return q + "\"";
}

// The name as written, quotes removed (for messages).
std::string written_name(const Token& t) {
    if (t.kind != TokenKind::QuotedIdentifier || t.text.size() < 2)
        return t.text;
    std::string inner = t.text.substr(1, t.text.size() - 2);
    if (t.text.front() != '"')
        return inner;
    std::string out;
    for (size_t i = 0; i < inner.size(); ++i) {
        out += inner[i];
        if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"')
            ++i;
    }
    return out;
}

// What is put around and after single tokens of the statement.
struct Marks {
    std::vector<std::vector<Token>> before, after;
    std::vector<bool> drop;
    explicit Marks(size_t n) : before(n), after(n), drop(n, false) {}
};

// Whether the query level of the token at `i` (depth `depth`) is a DISTINCT or UNION query, whose
// ORDER BY may name only what it selects.
bool orders_output_only(const Tokens& t, const std::vector<int>& d, size_t i) {
    const int depth = d[i];
    for (size_t k = i; k-- > 0;) {
        if (d[k] < depth)
            break;
        if (d[k] != depth)
            continue;
        if (is_any_word(t[k], {"union", "intersect", "except", "distinct"}))
            return true;
    }
    for (size_t k = i; k < t.size() && d[k] >= depth; ++k)
        if (d[k] == depth && is_any_word(t[k], {"union", "intersect", "except"}))
            return true;
    return false;
}

// ORDER BY: text columns in GBK order with ASCII letters folded, NULLs before the values in
// ascending order and after them in descending order.
void mark_order_by(const Tokens& t, const std::vector<int>& d, const Catalog& catalog, Marks& m) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!t[i].is_word("order") || !t[i + 1].is_word("by"))
            continue;
        const int depth = d[i];
        const bool may_wrap = !orders_output_only(t, d, i);
        size_t b = i + 2;
        for (size_t k = b; k <= t.size(); ++k) {
            // (A parenthesis closing around the clause stands at a smaller depth; one at the
            // clause's own depth closes a call within a term.)
            const bool at_end = k == t.size() || d[k] < depth ||
                                (d[k] == depth && (is_semicolon(t[k]) ||
                                                   is_any_word(t[k], {"limit", "offset", "for", "union", "except",
                                                                      "intersect", "fetch"})));
            if (!at_end && !(d[k] == depth && is_comma(t[k])))
                continue;
            if (k > b) {
                size_t core_end = k; // one past the term's expression
                bool descending = false;
                bool has_nulls = false;
                for (size_t j = b; j < k; ++j)
                    if (d[j] == depth && t[j].is_word("nulls"))
                        has_nulls = true;
                if (t[k - 1].is_word("desc") || t[k - 1].is_word("asc")) {
                    descending = t[k - 1].is_word("desc");
                    core_end = k - 1;
                }
                const size_t len = core_end - b;
                const bool column = (len == 1 && is_name(t[b])) ||
                                    (len == 3 && is_name(t[b]) && is_dot(t[b + 1]) && is_name(t[b + 2]));
                if (may_wrap && column && !has_nulls &&
                    column_type_of(declared_type_at(t, core_end - 1, catalog)).type == rt::ValueType::String) {
                    m.before[b].insert(m.before[b].end(), {word("convert_to"), punct("("), word("lower"),
                                                           punct("(")});
                    m.after[core_end - 1].insert(m.after[core_end - 1].end(),
                                                 {word("COLLATE"), word("\"C\""), punct(")"), punct(","),
                                                  Token{TokenKind::String, "'GBK'", true}, punct(")")});
                }
                if (!has_nulls) {
                    m.after[k - 1].push_back(word("NULLS"));
                    m.after[k - 1].push_back(word(descending ? "LAST" : "FIRST"));
                }
            }
            if (at_end)
                break;
            b = k + 1;
        }
    }
}

// LIKE: ILIKE on the "C" collation (ASCII letters only fold), with no escape character unless the
// statement names one (the server's default would be the backslash).
void mark_like(Tokens& t, const std::vector<int>& d, Marks& m) {
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (!t[i].is_word("like"))
            continue;
        t[i].text = "ILIKE";
        const int depth = d[i];
        size_t j = i + 1;
        while (j < t.size() && d[j] >= depth &&
               !(d[j] == depth && (is_comma(t[j]) || is_semicolon(t[j]) ||
                                   is_any_word(t[j], {"and", "or", "escape", "then", "when", "else", "end", "order",
                                                      "group", "having", "union", "limit", "is", "not", "from",
                                                      "where", "as"}))))
            ++j;
        if (j == i + 1)
            continue;
        m.before[i + 1].push_back(punct("("));
        m.after[j - 1].insert(m.after[j - 1].end(), {punct(")"), word("COLLATE"), word("\"C\"")});
        if (j >= t.size() || !t[j].is_word("escape")) {
            m.after[j - 1].push_back(word("ESCAPE"));
            m.after[j - 1].push_back(Token{TokenKind::String, "''", true});
        }
    }
}

// Text compared with <, >, <=, >= or BETWEEN: in GBK order with ASCII letters folded, as on the
// embedded database. When one side is a text column and each side a column, a literal or a host
// variable, both sides are read as their GBK keys (vq_gbk_key); other comparisons stay as written.
struct Operand {
    bool simple{false};
    size_t first{0}, last{0};
};

bool ends_operand(const Token& t) {
    return (t.kind == TokenKind::Operator && t.text != "=" && t.text != "<>" && t.text != "!=" && t.text != "<" &&
            t.text != ">" && t.text != "<=" && t.text != ">=") ||
           is_dot(t) || is_open(t) || t.is_word("collate") || t.is_word("escape");
}

Operand operand_after(const Tokens& t, size_t i) {
    Operand o;
    if (i >= t.size())
        return o;
    o.first = o.last = i;
    if (is_name(t[i]) && i + 2 < t.size() && is_dot(t[i + 1]) && is_name(t[i + 2]))
        o.last = i + 2;
    else if (!is_name(t[i]) && t[i].kind != TokenKind::String && t[i].kind != TokenKind::Parameter &&
             t[i].kind != TokenKind::Number)
        return o;
    o.simple = o.last + 1 >= t.size() || !ends_operand(t[o.last + 1]);
    return o;
}

Operand operand_before(const Tokens& t, size_t i) {
    Operand o;
    if (i == 0)
        return o;
    o.first = o.last = i - 1;
    if (is_name(t[i - 1]) && i >= 3 && is_dot(t[i - 2]) && is_name(t[i - 3]))
        o.first = i - 3;
    else if (!is_name(t[i - 1]) && t[i - 1].kind != TokenKind::String && t[i - 1].kind != TokenKind::Parameter &&
             t[i - 1].kind != TokenKind::Number)
        return o;
    o.simple = o.first == 0 || !ends_operand(t[o.first - 1]);
    return o;
}

void mark_text_comparisons(const Tokens& t, const Catalog& catalog, Marks& m) {
    // 1 a text column, 0 no column, -1 a column of another type.
    const auto text_column = [&](const Operand& o) {
        if (!is_name(t[o.last]))
            return 0;
        const rt::ValueType type = column_type_of(declared_type_at(t, o.last, catalog)).type;
        return type == rt::ValueType::String ? 1 : type == rt::ValueType::None ? 0 : -1;
    };
    // A number compared with a text column is compared as its text, as the embedded database
    // reads it beside a text column.
    const auto key = [&](const Operand& o) {
        const bool number = t[o.first].kind == TokenKind::Number;
        m.before[o.first].insert(m.before[o.first].end(), {word("vq_gbk_key"), punct("(")});
        if (number) {
            m.before[o.first].insert(m.before[o.first].end(), {word("CAST"), punct("(")});
            m.after[o.last].insert(m.after[o.last].end(), {word("AS"), word("text"), punct(")")});
        }
        m.after[o.last].push_back(punct(")"));
    };
    for (size_t i = 1; i < t.size(); ++i) {
        const bool order_op = t[i].kind == TokenKind::Operator &&
                              (t[i].text == "<" || t[i].text == ">" || t[i].text == "<=" || t[i].text == ">=");
        if (order_op) {
            const Operand a = operand_before(t, i), b = operand_after(t, i + 1);
            if (!a.simple || !b.simple)
                continue;
            const int ta = text_column(a), tb = text_column(b);
            if ((ta == 1 && tb >= 0) || (tb == 1 && ta >= 0)) {
                key(a);
                key(b);
            }
        } else if (t[i].is_word("between")) {
            const Operand a = operand_before(t, t[i - 1].is_word("not") ? i - 1 : i);
            const Operand low = operand_after(t, i + 1);
            if (!a.simple || !low.simple || low.last + 1 >= t.size() || !t[low.last + 1].is_word("and"))
                continue;
            const Operand high = operand_after(t, low.last + 2);
            if (!high.simple || text_column(a) != 1 || text_column(low) < 0 || text_column(high) < 0)
                continue;
            key(a);
            key(low);
            key(high);
        }
    }
}

// A UNION ordered by its columns, text columns of its first SELECT in GBK order: the query becomes
// a derived table, whose ORDER BY may read them so (a UNION's own may only name its columns). A
// column without a name of its own, or with one that another column has too, is ordered by its
// place, as the server's rules order it.
void union_in_gbk_order(Tokens& t, const QueryOrder& q, const Catalog& catalog) {
    std::vector<std::string> names(q.columns);
    std::vector<bool> text(q.columns, false);
    for (size_t k = 0; k < q.columns; ++k) {
        const auto [b, e] = q.terms[k];
        const bool column = (e - b == 1 && is_name(t[b])) || (e - b == 3 && is_name(t[b]) && is_dot(t[b + 1]) && is_name(t[b + 2]));
        const Token* name = nullptr;
        if (e + 1 < t.size() && t[e].is_word("as") && is_name(t[e + 1]))
            name = &t[e + 1];
        else if (e < t.size() && is_name(t[e]) &&
                 !is_any_word(t[e], {"from", "union", "intersect", "except", "where", "into"}))
            name = &t[e];
        else if (column)
            name = &t[e - 1];
        if (name)
            names[k] = name->name();
        text[k] = column && column_type_of(declared_type_at(t, e - 1, catalog)).type == rt::ValueType::String;
    }
    Tokens out{word("SELECT"), Token{TokenKind::Operator, "*", true}, word("FROM"), punct("(")};
    out.insert(out.end(), t.begin(), t.end());
    out.insert(out.end(), {punct(")"), word("vq_union"), word("ORDER"), word("BY")});
    for (size_t k = 0; k < q.columns; ++k) {
        if (k > 0)
            out.push_back(punct(","));
        const bool unique = !names[k].empty() && std::count(names.begin(), names.end(), names[k]) == 1;
        if (text[k] && unique) {
            std::string quoted = "\"";
            for (char c : names[k])
                quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
            out.insert(out.end(), {word("vq_gbk_key"), punct("("), word(quoted + "\""), punct(")")});
        } else {
            out.push_back(Token{TokenKind::Number, std::to_string(k + 1), true});
        }
    }
    t = std::move(out);
}

// The rows of a query that names no order come in the order they come in on the embedded database
// (sql_translate.h: QueryOrder): a DISTINCT becomes a GROUP BY of its columns (so its ORDER BY may
// read text as GBK), ordered by its columns unless it has an order; a GROUP BY is ordered by its
// groups, a UNION by its columns.
void order_unordered_query(Tokens& t, const Catalog& catalog) {
    const QueryOrder q = query_order(t);
    // Terms are copied into the ORDER BY: a host variable among them would be one more argument.
    for (const auto& [b, e] : q.terms)
        for (size_t x = b; x < e; ++x)
            if (t[x].kind == TokenKind::Parameter)
                return;
    const auto ordinals = [&](Tokens& out) {
        for (size_t c = 1; c <= q.columns; ++c) {
            if (c > 1)
                out.push_back(punct(","));
            out.push_back(Token{TokenKind::Number, std::to_string(c), true});
        }
    };
    const auto terms = [&](Tokens& out) {
        for (size_t k = 0; k < q.terms.size(); ++k) {
            if (k > 0)
                out.push_back(punct(","));
            for (size_t x = q.terms[k].first; x < q.terms[k].second; ++x) {
                out.push_back(t[x]);
                out.back().space_before = x == q.terms[k].first || t[x].space_before;
            }
        }
    };
    Tokens order{word("ORDER"), word("BY")};
    switch (q.kind) {
    case QueryOrder::Kind::Distinct: {
        if (q.distinct_over_groups) {
            t.erase(t.begin() + 1); // its ORDER BY may then order text as GBK
            return;
        }
        if (!q.plain_columns)
            return;
        if (!q.ordered) {
            terms(order);
            t.insert(t.begin() + static_cast<long>(q.order_at), order.begin(), order.end());
        }
        Tokens group{word("GROUP"), word("BY")};
        ordinals(group);
        t.insert(t.begin() + static_cast<long>(q.group_at), group.begin(), group.end());
        t.erase(t.begin() + 1);
        return;
    }
    case QueryOrder::Kind::Union:
        if (q.ordered || q.columns == 0)
            return;
        if (q.order_at == t.size() && q.terms.size() == q.columns) {
            union_in_gbk_order(t, q, catalog);
            return;
        }
        ordinals(order);
        break;
    case QueryOrder::Kind::Grouped:
        if (q.ordered || q.terms.empty())
            return;
        terms(order);
        break;
    case QueryOrder::Kind::None: return;
    }
    t.insert(t.begin() + static_cast<long>(q.order_at), order.begin(), order.end());
}

// A decimal column joined to a text with || shows as the embedded database writes it, without the
// zeros its declared scale adds (300.00 joins as 300, 12.50 as 12.5).
void mark_joined_numbers(const Tokens& t, const Catalog& catalog, Marks& m) {
    const auto is_decimal = [&](size_t k) {
        return column_type_of(declared_type_at(t, k, catalog)).type == rt::ValueType::Decimal;
    };
    for (size_t i = 0; i < t.size(); ++i) {
        if (!t[i].is(TokenKind::Operator, "||"))
            continue;
        // The column before: `c` or `x.c`, not a function's name.
        if (i >= 1 && is_name(t[i - 1]) && is_decimal(i - 1)) {
            const size_t first = i >= 3 && is_dot(t[i - 2]) && is_name(t[i - 3]) ? i - 3 : i - 1;
            m.before[first].insert(m.before[first].end(), {word("trim_scale"), punct("(")});
            m.after[i - 1].push_back(punct(")"));
        }
        // The column after.
        if (i + 1 < t.size() && is_name(t[i + 1])) {
            const size_t last = i + 3 < t.size() && is_dot(t[i + 2]) && is_name(t[i + 3]) ? i + 3 : i + 1;
            if ((last + 1 >= t.size() || !is_open(t[last + 1])) && is_decimal(last)) {
                m.before[i + 1].insert(m.before[i + 1].end(), {word("trim_scale"), punct("(")});
                m.after[last].push_back(punct(")"));
            }
        }
    }
}

// Whether the parenthesis at `open` holds one text column alone: max() and min() of it take the
// GBK order.
bool is_text_column_argument(const Tokens& t, size_t open, const Catalog& catalog) {
    size_t last = open + 1;
    if (last + 2 < t.size() && is_dot(t[last + 1]))
        last += 2;
    return last + 1 < t.size() && is_close(t[last + 1]) && is_name(t[last]) &&
           column_type_of(declared_type_at(t, last, catalog)).type == rt::ValueType::String;
}

} // namespace

PgStatement translate_for_postgres(std::string_view sql, const Catalog& catalog) {
    PgStatement r;
    Tokens t;
    if (!tokenize(sql, t, r.error)) {
        r.ok = false;
        return r;
    }
    while (!t.empty() && is_semicolon(t.back()))
        t.pop_back();
    if (t.empty()) {
        r.ok = false;
        r.error = "empty statement";
        return r;
    }
    for (size_t i = 0; i < t.size(); ++i) {
        if (is_semicolon(t[i])) {
            r.ok = false;
            r.error = "one statement at a time";
            return r;
        }
    }
    for (const Token& tok : t) {
        if (tok.is(TokenKind::Operator, "=*") || tok.is(TokenKind::Operator, "*=")) {
            if (!rewrite_outer_joins(t, r.error)) {
                r.ok = false;
                return r;
            }
            break;
        }
    }
    r.changes_data = !(t[0].is_word("select") || t[0].is_word("with") || is_open(t[0]));
    order_unordered_query(t, catalog);

    // The statement's own host variables first: the clock's argument comes after them.
    std::map<std::string, int> numbers;
    for (const Token& tok : t) {
        if (tok.kind != TokenKind::Parameter)
            continue;
        std::string name = tok.text[0] == '?' ? std::string() : tok.text.substr(1);
        if (!name.empty() && numbers.count(name))
            continue;
        r.parameters.push_back(name);
        if (!name.empty())
            numbers[name] = static_cast<int>(r.parameters.size());
    }
    const std::string clock = "$" + std::to_string(r.parameters.size() + 1);

    const std::vector<int> d = paren_depths(t);
    Marks m(t.size());
    mark_order_by(t, d, catalog, m);
    mark_like(t, d, m);
    mark_joined_numbers(t, catalog, m);
    mark_text_comparisons(t, catalog, m);

    int unnamed = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        Token& tok = t[i];
        switch (tok.kind) {
        case TokenKind::Parameter: {
            std::string name = tok.text[0] == '?' ? std::string() : tok.text.substr(1);
            int n = 0;
            if (name.empty()) {
                // Each '?' is an argument of its own, numbered where it stands among the names.
                int seen = 0;
                for (size_t k = 0; k < r.parameters.size(); ++k) {
                    if (!r.parameters[k].empty())
                        continue;
                    if (seen++ == unnamed) {
                        n = static_cast<int>(k) + 1;
                        break;
                    }
                }
                ++unnamed;
            } else {
                n = numbers[name];
            }
            tok.text = "$" + std::to_string(n);
            break;
        }
        case TokenKind::QuotedIdentifier: tok.text = server_name(tok); break;
        case TokenKind::Operator:
            if (tok.text == "==")
                tok.text = "=";
            break;
        case TokenKind::Identifier:
            if (i + 1 < t.size() && is_open(t[i + 1]) && (i == 0 || !is_dot(t[i - 1]))) {
                std::string name = ascii_lower(tok.text);
                if (name == "isnull")
                    tok.text = "coalesce";
                else if (name == "len")
                    tok.text = "char_length";
                else if ((name == "max" || name == "min") && is_text_column_argument(t, i + 1, catalog))
                    tok.text = name == "max" ? "vq_gbk_max" : "vq_gbk_min";
                else if ((name == "getdate" || name == "today") && i + 2 < t.size() && is_close(t[i + 2])) {
                    m.after[i + 1].push_back(Token{TokenKind::Parameter, clock, true});
                    r.uses_clock = true;
                }
            }
            break;
        default: break;
        }
    }

    Tokens out;
    out.reserve(t.size() + 16);
    for (size_t i = 0; i < t.size(); ++i) {
        out.insert(out.end(), m.before[i].begin(), m.before[i].end());
        if (!m.drop[i])
            out.push_back(t[i]);
        out.insert(out.end(), m.after[i].begin(), m.after[i].end());
    }
    r.sql = join_tokens(out);
    return r;
}

// ---- the schema ----

namespace {

struct Statement {
    size_t begin, end; // tokens, without the closing ';'
};

// The statements of a DDL text: split at ';', a trigger's body (BEGIN ... END) kept whole.
std::vector<Statement> split_statements(const Tokens& t) {
    std::vector<Statement> out;
    size_t b = 0;
    bool in_body = false;
    for (size_t i = 0; i < t.size(); ++i) {
        if (t[i].is_word("begin") && i > b && t[b].is_word("create"))
            in_body = true;
        if (in_body && t[i].is_word("end"))
            in_body = false;
        if (!in_body && is_semicolon(t[i])) {
            if (i > b)
                out.push_back(Statement{b, i});
            b = i + 1;
        }
    }
    if (b < t.size())
        out.push_back(Statement{b, t.size()});
    return out;
}

// Tokens [b, e) as the server reads them: names quoted for the server, COLLATE clauses dropped.
std::string server_text(const Tokens& t, size_t b, size_t e) {
    Tokens out;
    for (size_t i = b; i < e; ++i) {
        if (t[i].is_word("collate") && i + 1 < e) {
            ++i;
            continue;
        }
        Token tok = t[i];
        if (tok.kind == TokenKind::QuotedIdentifier)
            tok.text = server_name(tok);
        out.push_back(std::move(tok));
    }
    if (!out.empty())
        out.front().space_before = false;
    return join_tokens(out);
}

// The server's column type for a declared type of the schema.
std::string server_type(const std::string& declared, const rt::sql::ColumnInfo& info) {
    using rt::ValueType;
    switch (info.type) {
    case ValueType::String: return "citext COLLATE \"C\"";
    // A day column holds what is written into it, a time of day included, as on the embedded
    // database; it reads back as the day.
    case ValueType::Date: return "timestamp";
    case ValueType::Time: return "time";
    case ValueType::DateTime: return "timestamp";
    case ValueType::Decimal: {
        if (ascii_lower(declared).find("money") != std::string::npos)
            return "numeric(19,4)";
        const size_t paren = declared.find('(');
        return "numeric" + (paren == std::string::npos ? std::string() : declared.substr(paren));
    }
    case ValueType::LongLong: return "bigint";
    case ValueType::Long: return "integer";
    case ValueType::Double: return "double precision";
    case ValueType::Blob: return "bytea";
    default: return "text";
    }
}

struct WidthColumn {
    std::string written; // the column's name as the DDL writes it
    std::string server;  // as the server reads it
    int width;
};

void width_trigger(const std::string& table_written, const std::string& table_server,
                          const std::vector<WidthColumn>& columns, std::vector<std::string>& out) {
    std::string function = "\"" + ascii_lower(table_written) + "_width\"";
    std::string body = "CREATE FUNCTION " + function + "() RETURNS trigger LANGUAGE plpgsql AS $vq$\nBEGIN\n";
    for (const WidthColumn& c : columns) {
        body += "    IF octet_length(convert_to(NEW." + c.server + ", 'GBK')) > " + std::to_string(c.width) +
                " THEN RAISE EXCEPTION USING ERRCODE = '22001', MESSAGE = " +
                quote_literal(width_message(table_written, c.written, c.width)) + "; END IF;\n";
    }
    body += "    RETURN NEW;\nEND\n$vq$";
    out.push_back(body);
    out.push_back("CREATE TRIGGER " + function + " BEFORE INSERT OR UPDATE ON " + table_server +
                  " FOR EACH ROW EXECUTE FUNCTION " + function + "()");
}

bool create_table(const Tokens& t, size_t b, size_t e, PgSchema& s) {
    size_t i = b + 2;
    if (i + 2 < e && t[i].is_word("if") && t[i + 1].is_word("not") && t[i + 2].is_word("exists"))
        i += 3;
    if (i >= e || !is_name(t[i]) || i + 1 >= e || !is_open(t[i + 1]) || !is_close(t[e - 1])) {
        s.error = "CREATE TABLE without a name and a column list";
        return false;
    }
    const Token& name = t[i];
    const std::string table_written = written_name(name);
    const std::string table_server = server_name(name);
    std::vector<std::string> defs;
    std::vector<WidthColumn> widths;
    std::vector<std::string> catalog;
    std::vector<int> d = paren_depths(t);
    const int depth = d[i + 1] + 1;
    size_t db = i + 2;
    for (size_t k = db; k < e; ++k) {
        const bool last = k == e - 1;
        if (!last && !(d[k] == depth && is_comma(t[k])))
            continue;
        if (k == db) {
            s.error = "empty column definition in " + table_written;
            return false;
        }
        if (is_any_word(t[db], {"primary", "unique", "check", "foreign", "constraint"})) {
            defs.push_back(server_text(t, db, k));
        } else {
            if (!is_name(t[db]) || db + 1 >= k) {
                s.error = "a column of " + table_written + " without a type";
                return false;
            }
            size_t type_end = db + 2;
            if (type_end < k && t[type_end - 1].is_word("double") && t[type_end].is_word("precision"))
                ++type_end;
            if (type_end < k && is_open(t[type_end])) {
                while (type_end < k && !is_close(t[type_end]))
                    ++type_end;
                ++type_end;
            }
            Tokens type_tokens(t.begin() + static_cast<long>(db) + 1, t.begin() + static_cast<long>(type_end));
            for (size_t x = 0; x < type_tokens.size(); ++x)
                type_tokens[x].space_before = x > 0 && type_tokens[x].kind == TokenKind::Identifier &&
                                              type_tokens[x - 1].kind == TokenKind::Identifier;
            const std::string declared = join_tokens(type_tokens);
            const rt::sql::ColumnInfo info = column_type_of(declared);
            if (info.type == rt::ValueType::None) {
                s.error = "column " + table_written + "." + written_name(t[db]) + " has a type this schema does not know: " + declared;
                return false;
            }
            const std::string column_server = server_name(t[db]);
            std::string def = column_server + " " + server_type(declared, info);
            std::string rest = server_text(t, type_end, k);
            if (!rest.empty())
                def += " " + rest;
            defs.push_back(def);
            if (info.type == rt::ValueType::String && info.width > 0)
                widths.push_back(WidthColumn{written_name(t[db]), column_server, info.width});
            catalog.push_back("INSERT INTO vq_db_columns VALUES (" + quote_literal(ascii_lower(table_written)) + ", " +
                              quote_literal(t[db].name()) + ", " + quote_literal(ascii_lower(declared)) + ")");
        }
        db = k + 1;
    }
    std::string create = "CREATE TABLE " + table_server + " (\n    ";
    for (size_t k = 0; k < defs.size(); ++k)
        create += (k ? ",\n    " : "") + defs[k];
    s.statements.push_back(create + "\n)");
    if (!widths.empty())
        width_trigger(table_written, table_server, widths, s.statements);
    s.statements.insert(s.statements.end(), catalog.begin(), catalog.end());
    return true;
}

// CREATE TRIGGER x AFTER INSERT ON table ... SET col = NEW.rowid ...: the column is the table's
// identity.
bool identity_trigger(const Tokens& t, size_t b, size_t e, PgSchema& s) {
    std::string table, column;
    bool rowid = false;
    for (size_t k = b; k + 1 < e; ++k) {
        if (table.empty() && t[k].is_word("on") && is_name(t[k + 1]))
            table = server_name(t[k + 1]);
        if (column.empty() && t[k].is_word("set") && is_name(t[k + 1]))
            column = server_name(t[k + 1]);
        if (t[k].is_word("new") && is_dot(t[k + 1]) && k + 2 < e && t[k + 2].is_word("rowid"))
            rowid = true;
    }
    if (table.empty() || column.empty() || !rowid) {
        s.error = "a trigger that is no identity column: " + server_text(t, b, e);
        return false;
    }
    s.statements.push_back("ALTER TABLE " + table + " ALTER COLUMN " + column + " SET NOT NULL");
    s.statements.push_back("ALTER TABLE " + table + " ALTER COLUMN " + column +
                           " ADD GENERATED BY DEFAULT AS IDENTITY");
    return true;
}

// CREATE TRIGGER name BEFORE|AFTER event ON table [FOR EACH ROW] [WHEN condition] BEGIN statement;
// ... END, the embedded form, becomes a PL/pgSQL function and a row trigger running it. A statement
// SELECT RAISE(ABORT, 'text') refuses the row with that text and the code the embedded database
// gives a trigger's refusal (value too long: there the width checks are such triggers); any other
// statement is run as it is written.
bool row_trigger(const Tokens& t, size_t b, size_t e, PgSchema& s) {
    if (e - b < 8 || !is_name(t[b + 2])) {
        s.error = "a trigger without a name, a time, an event and a body: " + server_text(t, b, e);
        return false;
    }
    size_t on = b, when = e, body = e;
    for (size_t k = b + 2; k < e; ++k) {
        if (on == b && t[k].is_word("on"))
            on = k;
        else if (on != b && when == e && body == e && t[k].is_word("when"))
            when = k;
        else if (on != b && t[k].is_word("begin")) {
            body = k;
            break;
        }
    }
    if (on == b || on + 1 >= e || !is_name(t[on + 1]) || body == e || !t[e - 1].is_word("end") ||
        !is_any_word(t[b + 3], {"before", "after"})) {
        s.error = "a trigger of a form the server schema does not know: " + server_text(t, b, e);
        return false;
    }
    std::string function = "\"" + ascii_lower(written_name(t[b + 2])) + "\"";
    std::string code = "CREATE FUNCTION " + function + "() RETURNS trigger LANGUAGE plpgsql AS $vq$\nBEGIN\n";
    if (when != e)
        code += "IF " + server_text(t, when + 1, body) + " THEN\n";
    size_t from = body + 1;
    for (size_t k = from; k < e; ++k) {
        if (!is_semicolon(t[k]) && k != e - 1)
            continue;
        if (k > from) {
            if (k - from >= 6 && t[from].is_word("select") && t[from + 1].is_word("raise") && is_open(t[from + 2]) &&
                t[from + 3].is_word("abort") && is_comma(t[from + 4]) && t[from + 5].kind == TokenKind::String) {
                code += "RAISE EXCEPTION USING ERRCODE = '22001', MESSAGE = " + t[from + 5].text + ";\n";
            } else {
                code += server_text(t, from, k) + ";\n";
            }
        }
        from = k + 1;
    }
    if (when != e)
        code += "END IF;\n";
    code += "IF TG_OP = 'DELETE' THEN RETURN OLD; END IF;\nRETURN NEW;\nEND\n$vq$";
    s.statements.push_back(code);
    s.statements.push_back("CREATE TRIGGER " + function + " " + server_text(t, b + 3, on) + " ON " +
                           server_name(t[on + 1]) + " FOR EACH ROW EXECUTE FUNCTION " + function + "()");
    return true;
}

bool is_identity_trigger(const Tokens& t, size_t b, size_t e) {
    for (size_t k = b; k + 2 < e; ++k)
        if (t[k].is_word("new") && is_dot(t[k + 1]) && t[k + 2].is_word("rowid"))
            return true;
    return false;
}

} // namespace

PgSchema postgres_schema(std::string_view ddl) {
    PgSchema s;
    Tokens t;
    if (!tokenize(ddl, t, s.error)) {
        s.ok = false;
        return s;
    }
    s.statements = {
        // Text columns are citext in the "C" collation: equal without regard to ASCII case, and
        // only then, as in the embedded "gbk" collation (a full-width letter is another letter);
        // LIKE, ORDER BY and the comparisons of order read them as GBK (see above).
        "CREATE EXTENSION IF NOT EXISTS citext",
        // A text's place in GBK order with ASCII letters folded (the embedded "gbk" collation's).
        "CREATE FUNCTION vq_gbk_key(value text) RETURNS bytea LANGUAGE sql IMMUTABLE AS "
        "$$ SELECT convert_to(lower(value COLLATE \"C\"), 'GBK') $$",
        "CREATE TABLE vq_db_columns (table_name varchar NOT NULL, column_name varchar NOT NULL, "
        "declared varchar NOT NULL, PRIMARY KEY (table_name, column_name))",
        // The moment a desk fixed for the server clock, or the server's own time.
        "CREATE FUNCTION getdate(moment timestamp) RETURNS timestamp LANGUAGE sql STABLE AS "
        "$$ SELECT coalesce(moment, date_trunc('second', localtimestamp)) $$",
        "CREATE FUNCTION today(moment timestamp) RETURNS timestamp LANGUAGE sql STABLE AS "
        "$$ SELECT date_trunc('day', coalesce(moment, localtimestamp)) $$",
        // The runtime's number test: blanks around an optional sign, digits with one optional
        // point, an optional exponent.
        "CREATE FUNCTION isnumeric(value text) RETURNS integer LANGUAGE sql IMMUTABLE AS "
        "$$ SELECT CASE WHEN value IS NULL THEN NULL WHEN value COLLATE \"C\" ~ "
        "'^[ \\t]*[-+]?([0-9]+\\.?[0-9]*|\\.[0-9]+)([eE][-+]?[0-9]+)?[ \\t]*$' THEN 1 ELSE 0 END $$",
        "CREATE FUNCTION gbk_length(value text) RETURNS integer LANGUAGE sql IMMUTABLE AS "
        "$$ SELECT octet_length(convert_to(value, 'GBK')) $$",
        "CREATE VIEW sysobjects AS SELECT 1 AS id",
        // max() and min() of text in GBK order.
        "CREATE FUNCTION vq_gbk_larger(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT CASE "
        "WHEN a IS NULL OR convert_to(lower(b COLLATE \"C\"), 'GBK') > convert_to(lower(a COLLATE \"C\"), 'GBK') "
        "THEN b ELSE a END $$",
        "CREATE FUNCTION vq_gbk_smaller(a text, b text) RETURNS text LANGUAGE sql IMMUTABLE AS $$ SELECT CASE "
        "WHEN a IS NULL OR convert_to(lower(b COLLATE \"C\"), 'GBK') < convert_to(lower(a COLLATE \"C\"), 'GBK') "
        "THEN b ELSE a END $$",
        "CREATE AGGREGATE vq_gbk_max(text) (SFUNC = vq_gbk_larger, STYPE = text)",
        "CREATE AGGREGATE vq_gbk_min(text) (SFUNC = vq_gbk_smaller, STYPE = text)",
    };
    for (const Statement& st : split_statements(t)) {
        const size_t b = st.begin, e = st.end;
        bool ok = true;
        if (e - b >= 3 && t[b].is_word("create") && t[b + 1].is_word("table")) {
            ok = create_table(t, b, e, s);
        } else if (e - b >= 3 && t[b].is_word("create") &&
                   (t[b + 1].is_word("index") || (t[b + 1].is_word("unique") && t[b + 2].is_word("index")))) {
            s.statements.push_back(server_text(t, b, e));
        } else if (t[b].is_word("insert")) {
            s.statements.push_back(server_text(t, b, e)); // rows that come with the tables
        } else if (e - b >= 3 && t[b].is_word("create") && t[b + 1].is_word("trigger")) {
            ok = is_identity_trigger(t, b, e) ? identity_trigger(t, b, e, s) : row_trigger(t, b, e, s);
        } else {
            s.error = "a statement the schema does not use: " + server_text(t, b, e);
            ok = false;
        }
        if (!ok) {
            s.ok = false;
            s.statements.clear();
            return s;
        }
    }
    return s;
}

} // namespace db
