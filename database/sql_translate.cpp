// The statement rewriter: outer joins written with =* / *= become LEFT JOINs, text compared with
// date columns is read as a date, and a DISTINCT without an order of its own is ordered by its
// columns (the order analysis is shared with the server's translation); the rest of a statement
// passes through unchanged.

#include "database/sql_translate.h"

#include "database/sql_lexer.h"

#include <algorithm>
#include <set>
#include <vector>

namespace db {
namespace {

using Tokens = std::vector<Token>;

bool is_open(const Token& t) { return t.is(TokenKind::Punctuation, "("); }
bool is_comma(const Token& t) { return t.is(TokenKind::Punctuation, ","); }
bool is_dot(const Token& t) { return t.is(TokenKind::Punctuation, "."); }
bool is_name(const Token& t) { return t.kind == TokenKind::Identifier || t.kind == TokenKind::QuotedIdentifier; }
// With a.k *= b.k the tokenizer has to hand over the two characters as one operator token; a star
// and an equals sign in separate tokens would not match here.
bool is_outer_op(const Token& t) { return t.is(TokenKind::Operator, "=*") || t.is(TokenKind::Operator, "*="); }

bool is_comparison(const Token& t) {
    if (t.kind != TokenKind::Operator)
        return false;
    // LIKE and IN are words, not operator tokens, so they do not count as comparisons and their
    // operands are left as they stand.
    static const char* const ops[] = {"=", "==", "<>", "!=", "<", "<=", ">", ">="};
    for (const char* op : ops)
        if (t.text == op)
            return true;
    return false;
}

// Operators that would make a single token only part of an operand.
bool continues_expression(const Token& t) {
    // A comparison ends an operand, while another operator such as + or || extends it: in :s ||
    // 'x' the parameter is just a part of the value compared.
    if (t.kind == TokenKind::Operator)
        return !is_comparison(t);
    return is_dot(t) || is_open(t) || t.is_word("collate") || t.is_word("escape");
}

// Words that can follow a table name without being its alias. In "from t where ..." the word after
// t would otherwise be recorded as an alias by collect_names().
const char* const clause_words[] = {"where", "group", "order", "having", "union", "limit", "on", "join", "left",
                                    "right", "inner", "outer", "cross", "full", "natural", "except", "intersect",
                                    "set", "values", "from", "select"};

bool is_clause_word(const Token& t) {
    for (const char* w : clause_words)
        if (t.is_word(w))
            return true;
    return false;
}

// The token gets a space before it, so inserted keywords do not run into the text they follow.
Token make(TokenKind k, std::string text) { return Token{k, std::move(text), true}; }

// ---- outer joins ----

struct FromItem {
    // Half-open range of indexes into the original token vector, which therefore must stay
    // untouched until the new statement has been assembled.
    size_t begin, end;       // tokens of the item
    std::string table;       // table name
    std::string alias;       // alias, or the table name
    bool null_supplying{false};
    // Copies of the conditions with the outer operator already replaced by "=", ready to be joined
    // by AND.
    std::vector<std::vector<Token>> on; // conditions of its LEFT JOIN
    // A LEFT JOIN may refer just to tables placed before it, so these aliases decide when the item
    // can be written.
    std::set<std::string> needs;        // aliases its conditions refer to, other than itself
};

// The qualifier of a column reference `q.col` spanning [b, e), or "" when it is not one.
std::string qualifier(const Tokens& t, size_t b, size_t e) {
    // Exactly three tokens qualify: a.k gives the name of a, while k alone or a.k + 1 gives "",
    // which rewrite_outer_joins() refuses.
    if (e - b == 3 && is_name(t[b]) && is_dot(t[b + 1]) && is_name(t[b + 2]))
        return t[b].name();
    return {};
}

} // namespace

// Locates the clauses, splits FROM and WHERE into items and conditions, hands each outer condition
// to the table that may be missing, and then assembles a new token list. The input is replaced in
// the last step, so a refused statement leaves tokens as they were.
bool rewrite_outer_joins(std::vector<Token>& tokens, std::string& error) {
    std::vector<int> d = paren_depths(tokens);
    size_t n = tokens.size();
    // The value n means "not found". If end_i keeps it, the WHERE clause runs to the end of the
    // statement.
    size_t from_i = n, where_i = n, end_i = n;
    for (size_t i = 0; i < n; ++i) {
        // Clause positions are taken at depth 0, so an outer operator inside parentheses has no
        // FROM list here that it could be moved to.
        if (is_outer_op(tokens[i]) && d[i] != 0) {
            error = "the outer-join operator is only understood in the main query";
            return false;
        }
        if (d[i] != 0)
            continue;
        // The chain accepts the clauses in sequence: WHERE counts after FROM, and the closing
        // clause after WHERE. Words at a greater depth were skipped above, so a subquery cannot
        // supply any of these positions.
        if (from_i == n && tokens[i].is_word("from"))
            from_i = i;
        else if (from_i != n && where_i == n && tokens[i].is_word("where"))
            where_i = i;
        else if (where_i != n && end_i == n &&
                 (tokens[i].is_word("group") || tokens[i].is_word("order") || tokens[i].is_word("having") ||
                  tokens[i].is_word("union") || tokens[i].is_word("limit")))
            end_i = i;
    }
    if (from_i == n || where_i == n) {
        error = "the outer-join operator needs a FROM list and a WHERE clause";
        return false;
    }

    // FROM: a comma list of tables, each with an optional alias.
    std::vector<FromItem> items;
    size_t start = from_i + 1;
    // The loop runs up to and including where_i, so the WHERE word closes the last item just as a
    // comma closes the others.
    for (size_t i = from_i + 1; i <= where_i; ++i) {
        if (i < where_i && !(is_comma(tokens[i]) && d[i] == 0))
            continue;
        FromItem item{start, i, {}, {}, false, {}, {}};
        size_t len = i - start;
        if (len == 0) {
            error = "empty item in the FROM list";
            return false;
        }
        // An opening parenthesis, JOIN or ON means the item is more than a table and an alias, and
        // moving it as one block behind a LEFT JOIN would not be reliable.
        for (size_t k = start; k < i; ++k) {
            if (is_open(tokens[k]) || tokens[k].is_word("join") || tokens[k].is_word("on")) {
                error = "the outer-join operator cannot be mixed with JOIN or derived tables";
                return false;
            }
        }
        size_t k = start;
        // For owner.t x the table name is two tokens further on, so k points at t and the alias
        // search below starts after it.
        if (len >= 3 && is_dot(tokens[start + 1])) // owner.table
            k = start + 2;
        item.table = tokens[k].name();
        item.alias = item.table;
        size_t last = i - 1;
        // The last name of the item is the alias, with or without AS: both "t x" and "t as x" give
        // x. For a lone t, last equals k and the table name stays.
        if (last > k && is_name(tokens[last]))
            item.alias = tokens[last].name();
        items.push_back(item);
        start = i + 1;
    }

    // WHERE: a plain AND of conditions.
    std::vector<std::pair<size_t, size_t>> conds;
    start = where_i + 1;
    // Set between BETWEEN and its own AND. In "a.v between 1 and 2 and a.w = 3" the first AND is
    // consumed by the flag and the second one splits, giving two conditions.
    bool in_between = false;
    for (size_t i = where_i + 1; i <= end_i; ++i) {
        if (i < end_i) {
            if (d[i] != 0)
                continue;
            // Under an OR, a condition cannot be taken out and put into ON without changing which
            // rows the remaining ones let through.
            if (tokens[i].is_word("or")) {
                error = "the outer-join operator cannot stand in a WHERE clause with OR at its top level";
                return false;
            }
            if (tokens[i].is_word("between")) {
                in_between = true;
                continue;
            }
            if (!tokens[i].is_word("and"))
                continue;
            if (in_between) {
                in_between = false;
                continue;
            }
        }
        // The end position closes the last condition, and an empty stretch between two separators
        // adds nothing.
        if (i > start)
            conds.emplace_back(start, i);
        start = i + 1;
    }

    // A qualifier may be the alias or the table name, and the first match in FROM order wins. When
    // one table is listed twice, its bare name therefore finds the first listing. The result
    // points into items, which must not grow from here on.
    auto find_item = [&](const std::string& q) -> FromItem* {
        for (FromItem& it : items)
            if (it.alias == q || it.table == q)
                return &it;
        return nullptr;
    };

    std::vector<std::pair<size_t, size_t>> kept;
    for (auto [b, e] : conds) {
        size_t op = e;
        for (size_t k = b; k < e; ++k)
            if (d[k] == 0 && is_outer_op(tokens[k]))
                op = k;
        // A condition without an outer operator remains an ordinary filter and keeps its place in
        // the WHERE order.
        if (op == e) {
            kept.emplace_back(b, e);
            continue;
        }
        std::string lq = qualifier(tokens, b, op);
        std::string rq = qualifier(tokens, op + 1, e);
        FromItem* left = lq.empty() ? nullptr : find_item(lq);
        FromItem* right = rq.empty() ? nullptr : find_item(rq);
        // Both sides must resolve, and to different items, because the operator has to tell a kept
        // table from an optional one.
        if (!left || !right || left == right) {
            error = "each side of an outer-join condition must be a column of a table in the FROM list";
            return false;
        }
        // The star stands on the side whose rows are kept. For m.yw_code =* x.yw_code keep_left is
        // false, so m becomes the optional table and x the one it needs.
        bool keep_left = tokens[op].text == "*=";
        FromItem* nullable = keep_left ? right : left;
        FromItem* kept_side = keep_left ? left : right;
        nullable->null_supplying = true;
        nullable->needs.insert(kept_side->alias);
        // The copy starts at b, so the operator sits at op - b in it. Its spacing is carried over
        // so the condition reads as written.
        std::vector<Token> cond(tokens.begin() + static_cast<long>(b), tokens.begin() + static_cast<long>(e));
        cond[op - b] = Token{TokenKind::Operator, "=", tokens[op].space_before};
        nullable->on.push_back(std::move(cond));
    }

    // Everything through the FROM word is taken over unchanged, the select list included.
    Tokens out(tokens.begin(), tokens.begin() + static_cast<long>(from_i) + 1);
    std::set<std::string> placed;
    bool first = true;
    // Tables that no condition makes optional come first, in their original order, as the comma
    // list the LEFT JOINs attach to.
    for (const FromItem& it : items) {
        if (it.null_supplying)
            continue;
        if (!first)
            out.push_back(Token{TokenKind::Punctuation, ",", false});
        first = false;
        out.insert(out.end(), tokens.begin() + static_cast<long>(it.begin), tokens.begin() + static_cast<long>(it.end));
        placed.insert(it.alias);
    }
    // No table was written, so there is nothing for a LEFT JOIN to start from. "a.k *= b.k and b.k
    // *= a.k" over a and b ends here.
    if (first) {
        error = "every table of the FROM list is on the optional side of an outer join";
        return false;
    }
    // Places an optional table once the tables it needs are written, and repeats for those still
    // waiting. With "from c, b, a where a.k *= b.k and b.j *= c.j", a is already placed, the first
    // pass adds b and the second adds c. A pass that adds nothing cannot help a later one, so
    // items.size() passes are enough.
    for (size_t pass = 0; pass < items.size(); ++pass) {
        for (FromItem& it : items) {
            if (!it.null_supplying || placed.count(it.alias))
                continue;
            bool ready = true;
            for (const std::string& need : it.needs)
                ready = ready && placed.count(need) > 0;
            if (!ready)
                continue;
            out.push_back(make(TokenKind::Identifier, "LEFT"));
            out.push_back(make(TokenKind::Identifier, "JOIN"));
            out.insert(out.end(), tokens.begin() + static_cast<long>(it.begin), tokens.begin() + static_cast<long>(it.end));
            out.push_back(make(TokenKind::Identifier, "ON"));
            // Several outer conditions on one optional table share a single ON, in the order they
            // had in the WHERE clause.
            for (size_t c = 0; c < it.on.size(); ++c) {
                if (c > 0)
                    out.push_back(make(TokenKind::Identifier, "AND"));
                out.insert(out.end(), it.on[c].begin(), it.on[c].end());
            }
            placed.insert(it.alias);
        }
    }
    // An item still waiting after the passes depends, directly or through others, on itself, even
    // though some other table could be placed.
    for (const FromItem& it : items) {
        if (it.null_supplying && !placed.count(it.alias)) {
            error = "the outer joins of the statement form a cycle";
            return false;
        }
    }
    // If outer conditions made up the whole clause, no WHERE word may be written, as nothing would
    // follow it.
    if (!kept.empty()) {
        out.push_back(make(TokenKind::Identifier, "WHERE"));
        for (size_t c = 0; c < kept.size(); ++c) {
            if (c > 0)
                out.push_back(make(TokenKind::Identifier, "AND"));
            out.insert(out.end(), tokens.begin() + static_cast<long>(kept[c].first),
                       tokens.begin() + static_cast<long>(kept[c].second));
        }
    }
    // Takes over GROUP BY, ORDER BY and whatever else follows. With end_i equal to n the range is
    // empty.
    out.insert(out.end(), tokens.begin() + static_cast<long>(end_i), tokens.end());
    // Tokens now have new neighbours. In "from a,b" the b had no space before it, and after JOIN
    // it would come out as JOINb.
    for (size_t i = 1; i < out.size(); ++i)
        if (out[i].kind == TokenKind::Identifier && out[i - 1].kind == TokenKind::Identifier)
            out[i].space_before = true;
    tokens = std::move(out);
    return true;
}

namespace {

// ---- date arguments ----

struct Names {
    // Also the search list for columns written without a qualifier.
    std::set<std::string> tables;                 // tables the statement names
    std::map<std::string, std::string> aliases;   // alias -> table
};

// Scans the whole statement, subqueries included, so the names form one pool without scopes. An
// alias used twice for different tables keeps the later one.
Names collect_names(const Tokens& t, const Catalog& catalog) {
    Names names;
    for (size_t i = 0; i < t.size(); ++i) {
        if (!is_name(t[i]) || !catalog.has_table(t[i].name()))
            continue;
        if (i + 1 < t.size() && (is_dot(t[i + 1]) || is_open(t[i + 1])))
            continue; // a qualifier or a function, not a table of a FROM list
        std::string table = t[i].name();
        names.tables.insert(table);
        size_t a = i + 1;
        if (a < t.size() && t[a].is_word("as"))
            ++a;
        // Steps past AS above, then takes the next name as the alias unless it begins a clause, as
        // "set" does in "update t set".
        if (a < t.size() && is_name(t[a]) && !is_clause_word(t[a]))
            names.aliases[t[a].name()] = table;
    }
    return names;
}

// The declared types of the columns of the tables the statement names that the name token at `k`
// may stand for: of the table its qualifier names, or of every named table that has such a column.
// Empty when it is no column name.
std::vector<std::string> column_types_at(const Tokens& t, size_t k, const Names& names, const Catalog& catalog) {
    std::vector<std::string> types;
    // A name before "(" is a function and a name before "." is a qualifier, so neither is looked
    // up as a column.
    if (!is_name(t[k]) || (k + 1 < t.size() && (is_open(t[k + 1]) || is_dot(t[k + 1]))))
        return types;
    std::string column = t[k].name();
    // A qualifier is tried as an alias first and otherwise taken as the table name itself. An
    // unknown table or column leaves the list empty.
    if (k >= 2 && is_dot(t[k - 1]) && is_name(t[k - 2])) {
        std::string q = t[k - 2].name();
        auto alias = names.aliases.find(q);
        std::string table = alias != names.aliases.end() ? alias->second : q;
        if (std::string type = catalog.column_type(table, column); !type.empty())
            types.push_back(std::move(type));
        return types;
    }
    for (const std::string& table : names.tables)
        if (std::string type = catalog.column_type(table, column); !type.empty())
            types.push_back(std::move(type));
    return types;
}

// True when the name token at `k` is a date or datetime column of a table the statement names.
bool is_date_column(const Tokens& t, size_t k, const Names& names, const Catalog& catalog) {
    // One matching table is enough: an unqualified name that is a date in one named table and text
    // in another counts as a date.
    for (const std::string& type : column_types_at(t, k, names, catalog))
        if (is_date_type(type))
            return true;
    return false;
}

bool is_argument(const Token& t) { return t.kind == TokenKind::Parameter || t.kind == TokenKind::String; }

// A run of tokens [first, last] to read through vq_datetime_arg().
struct Span {
    // Both ends are inclusive, so a lone parameter has first equal to last, and m.yw_date spans
    // three tokens.
    size_t first, last;
};

// The tokens an UPDATE assigns to: from its SET to the WHERE (or FROM) at the same depth. Their
// columns stand left of '=' as targets, not as operands.
std::vector<bool> assigned(const Tokens& t) {
    // For statements other than UPDATE nothing is marked.
    std::vector<bool> in_set(t.size(), false);
    if (t.empty() || !t[0].is_word("update"))
        return in_set;
    std::vector<int> d = paren_depths(t);
    bool inside = false;
    for (size_t i = 0; i < t.size(); ++i) {
        // The switch happens at depth 0, so tokens in parentheses take the state around them, and
        // a subquery's WHERE does not end the SET part.
        if (d[i] == 0 && t[i].is_word("set"))
            inside = true;
        else if (d[i] == 0 && (t[i].is_word("where") || t[i].is_word("from")))
            inside = false;
        in_set[i] = inside;
    }
    return in_set;
}

// The comparisons with date columns: each such column (and each text argument on the other side)
// is to be read as a date, so that a date stored in another text form by another writer
// ('2026-03-31' for '2026-03-31 00:00:00') compares as the day it is. Spans come in token order.
std::vector<Span> date_operands(const Tokens& t, const Catalog& catalog) {
    std::vector<Span> spans;
    Names names = collect_names(t, catalog);
    // Without a table known to the catalog no column can be recognised as a date, so the statement
    // needs no wrapping.
    if (names.tables.empty())
        return spans;
    const size_t n = t.size();
    const std::vector<bool> in_set = assigned(t);
    auto alone = [&](size_t k) { // the argument at k is a whole operand
        bool before_ok = k == 0 || !continues_expression(t[k - 1]) || is_comparison(t[k - 1]);
        bool after_ok = k + 1 >= n || !continues_expression(t[k + 1]);
        return before_ok && after_ok;
    };
    // The first token of a (possibly qualified) column name ending at k.
    auto column_start = [&](size_t k) { return k >= 2 && is_dot(t[k - 1]) && is_name(t[k - 2]) ? k - 2 : k; };
    // Whether the column from `first` to `last` is a whole operand.
    auto whole_column = [&](size_t first, size_t last) {
        bool before_ok = first == 0 || !continues_expression(t[first - 1]) || is_comparison(t[first - 1]);
        bool after_ok = last + 1 >= n || !continues_expression(t[last + 1]);
        return before_ok && after_ok;
    };
    // Keeps one span per starting token. In a chain such as x < y < z, y is reached as the right
    // operand of one comparison and the left operand of the next. A duplicate would leave the
    // single cursor in translate_statement() waiting for a token already passed, and the later
    // spans would not be wrapped.
    auto add = [&](size_t first, size_t last) {
        for (const Span& s : spans)
            if (s.first == first)
                return;
        spans.push_back(Span{first, last});
    };
    // The bounds guarantee a token on both sides of j.
    for (size_t j = 1; j + 1 < n; ++j) {
        if (is_comparison(t[j])) {
            // The left operand.
            const bool left_date = is_date_column(t, j - 1, names, catalog);
            // A SET target stays a bare column, but left_date remains true, so the value assigned
            // to it is still wrapped below.
            if (left_date && !in_set[j] && whole_column(column_start(j - 1), j - 1))
                add(column_start(j - 1), j - 1);
            // The right operand.
            size_t c = j + 1;
            // Moves c to the last token of a qualified name: for t.yw_date, c goes from j + 1 to j
            // + 3, where the column lookup expects it.
            if (c + 2 < n && is_name(t[c]) && is_dot(t[c + 1]))
                c += 2;
            const bool right_date = is_date_column(t, c, names, catalog);
            if (right_date && whole_column(j + 1, c))
                add(j + 1, c);
            // This depends on the column being a date, not on its having been wrapped: in 1 +
            // yw_date >= :s the sum is left alone and :s is wrapped.
            if (left_date && is_argument(t[j + 1]) && alone(j + 1))
                add(j + 1, j + 1);
            if (right_date && is_argument(t[j - 1]) && alone(j - 1))
                add(j - 1, j - 1);
        } else if (t[j].is_word("between")) {
            // For NOT BETWEEN the column ends one token earlier, before the NOT.
            size_t c = j - 1;
            if (t[c].is_word("not") && c > 0)
                --c;
            if (!is_date_column(t, c, names, catalog))
                continue;
            size_t first = column_start(c);
            if (whole_column(first, c))
                add(first, c);
            // The low bound must be a single argument directly followed by AND, otherwise neither
            // bound is touched. The high bound needs its own check of what follows: in "between :a
            // and :b || 'x'" just :a is wrapped.
            if (j + 3 < n && is_argument(t[j + 1]) && t[j + 2].is_word("and")) {
                add(j + 1, j + 1);
                if (is_argument(t[j + 3]) && (j + 4 >= n || !continues_expression(t[j + 4])))
                    add(j + 3, j + 3);
            }
        }
    }
    // The spans are not found in token order: for :d <= yw_date the column is added before :d. The
    // single pass that writes them out needs them sorted.
    std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) { return a.first < b.first; });
    return spans;
}

} // namespace

std::string declared_type_at(const std::vector<Token>& tokens, size_t k, const Catalog& catalog) {
    // Without a qualifier, several tables may have the column. The set of tables is sorted, so the
    // front entry belongs to the table whose name sorts first.
    std::vector<std::string> types = column_types_at(tokens, k, collect_names(tokens, catalog), catalog);
    return types.empty() ? std::string() : types.front();
}

void Catalog::add_column(std::string_view table, std::string_view column, std::string_view declared_type) {
    // Adding the same column again replaces its type.
    m_tables[ascii_lower(table)][ascii_lower(column)] = ascii_lower(declared_type);
}

// Case is folded when a column is added, not here: lookups compare the text as given, so callers
// pass lower-case names.
bool Catalog::has_table(std::string_view table) const { return m_tables.find(table) != m_tables.end(); }

std::string Catalog::column_type(std::string_view table, std::string_view column) const {
    auto t = m_tables.find(table);
    if (t == m_tables.end())
        return {};
    auto c = t->second.find(column);
    return c == t->second.end() ? std::string() : c->second;
}

bool is_date_type(std::string_view declared) {
    std::string d = ascii_lower(declared);
    // These are prefix tests, so "datetime" is covered by "date"; "smalldatetime" starts
    // differently and needs its own.
    return d.rfind("date", 0) == 0 || d.rfind("timestamp", 0) == 0 || d.rfind("smalldatetime", 0) == 0;
}

// Finds the clauses at depth 0, splits the select list and the GROUP BY list into token spans, and
// then picks the kind. The spans and positions index this token vector and become stale once
// tokens are inserted or removed before them.
QueryOrder query_order(const Tokens& t) {
    QueryOrder q;
    if (t.empty() || !t[0].is_word("select"))
        return q;
    // Only a statement whose parentheses pair up: its clauses are known then.
    int depth = 0;
    // The running check matters as well as the final sum: ") (" adds up to zero but does not pair
    // up.
    for (const Token& tok : t) {
        depth += is_open(tok) ? 1 : tok.is(TokenKind::Punctuation, ")") ? -1 : 0;
        if (depth < 0)
            return q;
    }
    if (depth != 0)
        return q;
    const std::vector<int> d = paren_depths(t);
    // t.size() means the clause is absent. Being larger than a real position, it drops out of the
    // std::min() calls below.
    size_t from = t.size(), group = t.size(), having = t.size(), order = t.size(), tail = t.size();
    bool set_operation = false;
    for (size_t i = 1; i < t.size(); ++i) {
        if (d[i] != 0)
            continue;
        if (t[i].is_word("union") || t[i].is_word("intersect") || t[i].is_word("except"))
            set_operation = true;
        else if (from == t.size() && t[i].is_word("from"))
            from = i;
        else if (t[i].is_word("group") && i + 1 < t.size() && t[i + 1].is_word("by"))
            group = i;
        else if (t[i].is_word("having"))
            having = i;
        else if (t[i].is_word("order") && i + 1 < t.size() && t[i + 1].is_word("by"))
            order = i;
        else if (tail == t.size() && (t[i].is_word("limit") || t[i].is_word("offset") || t[i].is_word("for")))
            tail = i;
        else if (t[i].is(TokenKind::Punctuation, ";") && tail == t.size())
            tail = i;
    }
    q.ordered = order != t.size();
    // Without LIMIT, OFFSET, FOR or a semicolon this is the end of the statement, so inserting
    // there appends.
    q.order_at = q.ordered ? order : tail;
    q.group_at = std::min({group, having, order, tail});
    const bool distinct = t.size() > 1 && t[1].is_word("distinct");
    // The output columns of the first SELECT.
    const size_t list_begin = distinct ? 2 : 1;
    // In "select 1 union select a from t" the FROM belongs to the second SELECT, so the loop below
    // pulls the end back to UNION.
    size_t list_end = std::min(from, t.size());
    for (size_t i = list_begin; i < list_end; ++i)
        if (d[i] == 0 && (t[i].is_word("union") || t[i].is_word("intersect") || t[i].is_word("except")))
            list_end = i;
    bool plain = true, star = false;
    size_t b = list_begin;
    for (size_t i = list_begin; i <= list_end; ++i) {
        if (i < list_end && !(d[i] == 0 && is_comma(t[i]))) {
            // A star stands for columns just at the start of a term or after a dot; in a * b it
            // multiplies.
            if (t[i].is(TokenKind::Operator, "*") && (i == b || is_dot(t[i - 1])))
                plain = false, star = true;
            // Depth is not checked, so an aggregate inside another call, such as isnull(sum(x),
            // 0), is found too.
            if (i + 1 < list_end && is_name(t[i]) && is_open(t[i + 1]))
                for (const char* aggregate : {"count", "sum", "max", "min", "avg"})
                    if (t[i].is_word(aggregate))
                        plain = false;
            continue;
        }
        // An empty term adds to columns but not to terms, so the two counts can differ.
        if (i == b) {
            plain = false;
        } else {
            // AS counts at depth 0, which keeps the one inside cast(x as int) from being taken for
            // an alias.
            size_t e = i;
            // Leave out an alias: `AS name`, or a name after a whole operand.
            for (size_t k = b; k < i; ++k)
                if (d[k] == 0 && t[k].is_word("as"))
                    e = k;
            // In "sum(x) total" the name follows a closing parenthesis and is dropped; in a + b it
            // follows an operator and is part of the expression.
            if (e == i && i - b >= 2 && is_name(t[i - 1]) && !is_dot(t[i - 2]) &&
                (is_name(t[i - 2]) || t[i - 2].is(TokenKind::Punctuation, ")") || t[i - 2].kind == TokenKind::String ||
                 t[i - 2].kind == TokenKind::Number))
                e = i - 1;
            q.terms.emplace_back(b, e);
        }
        ++q.columns;
        b = i + 1;
    }
    q.plain_columns = plain;
    std::vector<std::pair<size_t, size_t>> groups;
    if (group != t.size()) {
        // Skips the two words GROUP BY; the list then ends at the nearest clause after it.
        size_t gb = group + 2;
        const size_t ge = std::min({having, order, tail});
        for (size_t i = gb; i <= ge; ++i) {
            if (i < ge && !(d[i] == 0 && is_comma(t[i])))
                continue;
            if (i > gb)
                groups.emplace_back(gb, i);
            gb = i + 1;
        }
    }
    // Compares token by token without regard to case: A.X equals a.x, but x and a.x differ in
    // length and do not match.
    const auto same = [&](std::pair<size_t, size_t> x, std::pair<size_t, size_t> y) {
        if (x.second - x.first != y.second - y.first)
            return false;
        for (size_t k = 0; k < x.second - x.first; ++k)
            if (t[x.first + k].kind != t[y.first + k].kind ||
                ascii_lower(t[x.first + k].text) != ascii_lower(t[y.first + k].text))
                return false;
        return true;
    };
    // A set operation takes precedence, so a SELECT DISTINCT with a UNION behind it is reported as
    // Union.
    if (set_operation) {
        q.kind = QueryOrder::Kind::Union;
    } else if (distinct) {
        q.kind = QueryOrder::Kind::Distinct;
        // Clearing plain_columns keeps translate_statement() from adding an ORDER BY. In "select
        // distinct a, sum(v) from t group by a" the group term a is an output column, so no two
        // rows are equal; without a in the list they could be. A star is ruled out because its
        // columns are not spelled out in terms.
        if (group != t.size()) {
            q.plain_columns = false;
            q.distinct_over_groups = !star && !groups.empty() && std::all_of(groups.begin(), groups.end(), [&](auto g) {
                return std::any_of(q.terms.begin(), q.terms.end(), [&](auto c) { return same(g, c); });
            });
        }
    } else if (group != t.size()) {
        q.kind = QueryOrder::Kind::Grouped;
        q.terms = std::move(groups);
    }
    return q;
}

// The steps run in a fixed order because order_at and the date spans are token positions: joins
// are rewritten first, the ORDER BY goes in next, and the spans are computed last.
Translation translate_statement(std::string_view sql, const Catalog& catalog) {
    Translation result;
    Tokens tokens;
    if (!tokenize(sql, tokens, result.error)) {
        result.ok = false;
        return result;
    }
    bool changed = false;
    // The parenthesis decides: left(s, 2) is renamed, while the LEFT of "left join" is followed by
    // another word and stays.
    for (size_t i = 0; i + 1 < tokens.size(); ++i) {
        if (tokens[i].kind != TokenKind::Identifier || !is_open(tokens[i + 1]))
            continue;
        std::string name = ascii_lower(tokens[i].text);
        const char* renamed = name == "left" ? "vq_left" : name == "right" ? "vq_right" : name == "isnull" ? "ifnull" : nullptr;
        if (renamed) {
            tokens[i].text = renamed;
            changed = true;
        }
    }
    // One call rewrites the outer operators of the whole statement. It also replaces the vector
    // being iterated, so the loop must be left right after it.
    for (const Token& t : tokens) {
        if (is_outer_op(t)) {
            if (!rewrite_outer_joins(tokens, result.error)) {
                result.ok = false;
                return result;
            }
            changed = true;
            break;
        }
    }
    // A DISTINCT query without an order of its own gives its rows in the order of its columns, as
    // the server does (and as a UNION or GROUP BY gives them here).
    if (const QueryOrder q = query_order(tokens); q.kind == QueryOrder::Kind::Distinct && !q.ordered && q.plain_columns) {
        // Ordering by position also works for output columns that are expressions without a name.
        // "select distinct a, b from t limit 5" becomes "select distinct a, b from t ORDER BY 1, 2
        // limit 5".
        Tokens order{make(TokenKind::Identifier, "ORDER"), make(TokenKind::Identifier, "BY")};
        for (size_t c = 1; c <= q.columns; ++c) {
            if (c > 1)
                order.push_back(Token{TokenKind::Punctuation, ",", false});
            order.push_back(make(TokenKind::Number, std::to_string(c)));
        }
        tokens.insert(tokens.begin() + static_cast<long>(q.order_at), order.begin(), order.end());
        changed = true;
    }
    std::vector<Span> spans = date_operands(tokens, catalog);
    if (!spans.empty()) {
        Tokens out;
        out.reserve(tokens.size() + 3 * spans.size());
        // One cursor suffices because the spans are sorted and do not overlap.
        size_t next = 0;
        for (size_t i = 0; i < tokens.size(); ++i) {
            const bool opens = next < spans.size() && spans[next].first == i;
            if (opens) {
                // The function name takes over the spacing of the operand, which then follows the
                // parenthesis directly: ">= :s" becomes ">= vq_datetime_arg(:s)".
                out.push_back(Token{TokenKind::Identifier, "vq_datetime_arg", tokens[i].space_before});
                out.push_back(Token{TokenKind::Punctuation, "(", false});
                out.push_back(Token{tokens[i].kind, tokens[i].text, false});
            } else {
                out.push_back(tokens[i]);
            }
            // Tested for the same token that may have just opened the span, since a single-token
            // operand opens and closes at once.
            if (next < spans.size() && spans[next].last == i) {
                out.push_back(Token{TokenKind::Punctuation, ")", false});
                ++next;
            }
        }
        tokens = std::move(out);
        changed = true;
    }
    // A statement nothing was done to is returned as the original text, with its spacing and
    // comments intact, and not rebuilt from tokens.
    result.sql = changed ? join_tokens(tokens) : std::string(sql);
    return result;
}

} // namespace db
