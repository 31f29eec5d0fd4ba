// Parsing of the DBParm text and of the connect string inside it into a connection request.

#include "runtime/sql/connect_string.h"

#include <vector>

namespace rt::sql {
namespace {

// Only the letters A to Z are folded, by adding 32, so "DSN" equals "dsn" in any locale; every
// other byte has to match exactly.
bool same_name(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (x >= 'A' && x <= 'Z')
            x = static_cast<unsigned char>(x + 32);
        if (y >= 'A' && y <= 'Z')
            y = static_cast<unsigned char>(y + 32);
        if (x != y)
            return false;
    }
    return true;
}

// The result is a view into the caller's text, and text of nothing but blanks becomes empty.
std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r' || s.front() == '\n'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n'))
        s.remove_suffix(1);
    return s;
}

// Splits at `sep` outside single or double quotes.
std::vector<std::string_view> split_outside_quotes(std::string_view s, char sep) {
    // The parts are views into `s`, so they must not outlive the text behind it.
    std::vector<std::string_view> parts;
    // Holds the quote character that is open, or 0 outside quotes. Only the same character closes
    // it, so a " inside '...' is plain text.
    char quote = 0;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if (quote) {
            if (c == quote)
                quote = 0;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == sep) {
            parts.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    // No separator follows the last piece, so it is added here. Empty text therefore gives one
    // empty part, and an unclosed quote keeps everything after it in this piece.
    parts.push_back(s.substr(start));
    return parts;
}

// The first setting with a matching name wins, and later duplicates are not looked at. A part
// without '=' is skipped.
std::optional<std::string> setting(std::string_view text, char sep, std::string_view name, bool unquote) {
    for (std::string_view part : split_outside_quotes(text, sep)) {
        size_t eq = part.find('=');
        if (eq == std::string_view::npos)
            continue;
        if (!same_name(trim(part.substr(0, eq)), name))
            continue;
        // Only the first '=' divides name from value, so "pwd=a=b" gives "a=b".
        std::string_view value = trim(part.substr(eq + 1));
        // Needs two characters, so that a lone quote is not taken for both ends of a pair.
        if (unquote && value.size() >= 2 && (value.front() == '\'' || value.front() == '"') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return std::string(value);
    }
    return std::nullopt;
}

// The order of `keys` decides, not the order in the text, and a key that is present but empty ends
// the search.
std::string first_of(std::string_view cs, std::initializer_list<std::string_view> keys) {
    for (std::string_view k : keys)
        if (auto v = connect_string_value(cs, k))
            return *v;
    return {};
}

} // namespace

std::optional<std::string> dbparm_value(std::string_view dbparm, std::string_view name) {
    return setting(dbparm, ',', name, true);
}

// Quotes still shield a ';' here, but they stay part of the returned value.
std::optional<std::string> connect_string_value(std::string_view connect_string, std::string_view key) {
    return setting(connect_string, ';', key, false);
}

ConnectRequest connect_request(std::string_view dbms, std::string_view database, std::string_view dbparm,
                               std::string_view user_id, std::string_view db_pass, std::string_view log_id,
                               std::string_view log_pass, std::string_view server_name) {
    ConnectRequest r;
    r.dbms = std::string(dbms);
    r.database = std::string(database);
    r.server_name = std::string(server_name);
    // Without a connect string `cs` is empty and no key is found in it, so the user and password
    // come from the arguments.
    std::string cs = dbparm_value(dbparm, "connectstring").value_or(std::string());
    r.data_source = first_of(cs, {"dsn"});
    r.database_name = first_of(cs, {"databasename", "dbn"});
    r.database_file = first_of(cs, {"databasefile", "dbf"});
    // Presence is tested, not content: "pwd=" means an empty password and must not fall back to
    // the transaction's own.
    bool has_uid = connect_string_value(cs, "uid") || connect_string_value(cs, "userid");
    bool has_pwd = connect_string_value(cs, "pwd") || connect_string_value(cs, "password");
    r.user_id = has_uid ? first_of(cs, {"uid", "userid"}) : std::string(!log_id.empty() ? log_id : user_id);
    // The fallback looks at log_id, not log_pass, so a LogID with an empty LogPass gives an empty
    // password instead of DBPass.
    r.password = has_pwd ? first_of(cs, {"pwd", "password"}) : std::string(!log_id.empty() ? log_pass : db_pass);
    if (r.server_name.empty())
        r.server_name = first_of(cs, {"servername", "eng", "enginename"});
    return r;
}

} // namespace rt::sql
