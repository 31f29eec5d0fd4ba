// Registers the workshop's SQL dialect on a SQLite connection: the "gbk" collation, LIKE, the
// scalar functions the statements call, and the one-row `sysobjects` catalogue; also the stored
// text forms of dates and times that those functions and the bindings share.

#include "database/dialect.h"

#include "database/gbk_text.h"
#include "runtime/core/clock.h"
#include "runtime/core/convert.h"

#include <sqlite3.h>

#include <bit>
#include <cassert>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <vector>

namespace db {
namespace {

// Guards g_fixed_now, which one thread may fix through set_fixed_server_time while a statement on
// another reads it in server_time.
std::mutex g_clock_mutex;
// Empty means the runtime's clock is used. The value belongs to the process, not to a connection,
// so every connection sees the same fixed moment.
std::optional<rt::DateTime> g_fixed_now;

// Reads exactly `n` digits at `pos`.
bool read_digits(std::string_view text, size_t& pos, size_t n, int& out) {
    // Checked before any character is read, so a short text gives false and never an access past
    // its end. `out` and `pos` change only on success.
    if (pos + n > text.size())
        return false;
    int v = 0;
    for (size_t i = 0; i < n; ++i) {
        char c = text[pos + i];
        if (c < '0' || c > '9')
            return false;
        v = v * 10 + (c - '0');
    }
    out = v;
    pos += n;
    return true;
}

// 'HH:MM[:SS[.f...]]' from `pos` to the end.
bool read_time(std::string_view text, size_t pos, rt::Time& out) {
    int h = 0, m = 0, s = 0, us = 0;
    // The order of the || parts matters: each one moves `pos` past what it accepted, first two
    // digits, then the colon, then two more digits. Hours need both digits, so "9:30" is refused
    // and "09:30" is read.
    if (!read_digits(text, pos, 2, h) || pos >= text.size() || text[pos++] != ':' || !read_digits(text, pos, 2, m))
        return false;
    if (pos < text.size() && text[pos] == ':') {
        ++pos;
        if (!read_digits(text, pos, 2, s))
            return false;
        if (pos < text.size() && text[pos] == '.') {
            ++pos;
            int digits = 0;
            while (pos < text.size() && text[pos] >= '0' && text[pos] <= '9') {
                // Only the first six fraction digits count, since the result is in microseconds.
                // Further digits are stepped over, not rounded, which also keeps `us` below
                // 1000000.
                if (digits < 6) {
                    us = us * 10 + (text[pos] - '0');
                    ++digits;
                }
                ++pos;
            }
            if (digits == 0)
                return false;
            // Scales a short fraction up to microseconds: ".5" leaves us = 5 and digits = 1, so
            // five rounds make it 500000.
            while (digits++ < 6)
                us *= 10;
        }
    }
    // Anything left after the time refuses the whole text, so "09:30 x" is not read as 09:30. A
    // second of 60 is refused as well.
    if (pos != text.size() || h > 23 || m > 59 || s > 59)
        return false;
    out = rt::Time(h, m, s, us);
    return true;
}

std::string_view trimmed(std::string_view t) {
    while (!t.empty() && (t.front() == ' ' || t.front() == '\t'))
        t.remove_prefix(1);
    while (!t.empty() && (t.back() == ' ' || t.back() == '\t'))
        t.remove_suffix(1);
    return t;
}

std::string_view text_arg(sqlite3_value* v) {
    const unsigned char* p = sqlite3_value_text(v);
    // The byte count is asked for after sqlite3_value_text, because that call may convert the
    // value to UTF-8 and so change its length. The view points into SQLite's memory and is good
    // only during the current function call. NULL gives an empty view, so callers that treat NULL
    // apart must test the type first.
    return p ? std::string_view(reinterpret_cast<const char*>(p), sqlite3_value_bytes(v)) : std::string_view();
}

// Number of bytes of the UTF-8 character that starts with `lead`.
size_t utf8_width(unsigned char lead) {
    if (lead < 0x80)
        return 1;
    if ((lead & 0xE0) == 0xC0)
        return 2;
    if ((lead & 0xF0) == 0xE0)
        return 3;
    if ((lead & 0xF8) == 0xF0)
        return 4;
    // A stray continuation byte or an invalid lead counts as one character of one byte, so the
    // loops that step by this width always move forward.
    return 1;
}

void fn_getdate(sqlite3_context* ctx, int, sqlite3_value**) {
    std::string t = stored_text(server_time());
    // SQLITE_TRANSIENT makes SQLite copy the text at once; `t` is gone when this function returns.
    sqlite3_result_text(ctx, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

void fn_today(sqlite3_context* ctx, int, sqlite3_value**) {
    // The day is stored in the long form, at 00:00:00, so it compares as text with datetime
    // columns.
    std::string t = stored_text(server_time().date());
    sqlite3_result_text(ctx, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
}

// left(s, n) / right(s, n) count characters, as a multibyte-aware database does, so a Chinese
// character is never split.
void fn_left_right(sqlite3_context* ctx, int, sqlite3_value** argv, bool left) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string_view s = text_arg(argv[0]);
    sqlite3_int64 n = sqlite3_value_int64(argv[1]);
    if (n < 0)
        n = 0;
    // Byte offset at which each character starts. For "张三丰" these are 0, 3 and 6: left(s, 2) cuts
    // at starts[2] = 6 and keeps "张三", and right(s, 1) begins at starts[3 - 1] = 6 and keeps "丰".
    std::vector<size_t> starts;
    for (size_t i = 0; i < s.size(); i += utf8_width(static_cast<unsigned char>(s[i])))
        starts.push_back(i);
    size_t count = starts.size();
    std::string_view out;
    // A count at or past the length returns the whole text. This also covers the empty text, for
    // which `starts` has no element to index.
    if (static_cast<size_t>(n) >= count)
        out = s;
    else if (left)
        out = s.substr(0, starts[static_cast<size_t>(n)]);
    else
        out = s.substr(starts[count - static_cast<size_t>(n)]);
    sqlite3_result_text(ctx, out.data(), static_cast<int>(out.size()), SQLITE_TRANSIENT);
}
void fn_left(sqlite3_context* ctx, int argc, sqlite3_value** argv) { fn_left_right(ctx, argc, argv, true); }
void fn_right(sqlite3_context* ctx, int argc, sqlite3_value** argv) { fn_left_right(ctx, argc, argv, false); }

// len(s): characters; gbk_length(s): bytes of the text in GBK (what a char(n) column holds).
void fn_len(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    std::string_view s = text_arg(argv[0]);
    // Counts lead bytes only, by jumping over each character's width: "张三a" is 3 here, while
    // gbk_length gives 5 for it.
    sqlite3_int64 n = 0;
    for (size_t i = 0; i < s.size(); i += utf8_width(static_cast<unsigned char>(s[i])))
        ++n;
    sqlite3_result_int64(ctx, n);
}

// 1 when the text is a number by the runtime's own test (IsNumber), else 0; NULL stays NULL.
void fn_isnumeric(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int(ctx, rt::is_number(text_arg(argv[0])) ? 1 : 0);
}

void fn_gbk_length(sqlite3_context* ctx, int, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL) {
        sqlite3_result_null(ctx);
        return;
    }
    sqlite3_result_int64(ctx, static_cast<sqlite3_int64>(gbk_byte_length(text_arg(argv[0]))));
}

// Whether `s` has the shape of the stored form of a moment without a fraction
// ('YYYY-MM-DD HH:MM:SS'): such a text is its own stored form, or no moment at all.
bool has_stored_shape(std::string_view s) {
    if (s.size() != 19)
        return false;
    for (size_t i = 0; i < s.size(); ++i) {
        const char want = i == 4 || i == 7 ? '-' : i == 10 ? ' ' : i == 13 || i == 16 ? ':' : '0';
        if (want == '0' ? (s[i] < '0' || s[i] > '9') : s[i] != want)
            return false;
    }
    return true;
}

// vq_datetime_arg(v): a value that reads as a date or a date and time, in its stored form, so
// that it compares with date columns as that moment whatever form it was written in: a text in
// any form parse_stored_datetime() reads, or a whole number yyyymmdd (what a column of numeric
// affinity makes of the text '20260331'). Anything else unchanged.
void fn_datetime_arg(sqlite3_context* ctx, int, sqlite3_value** argv) {
    std::optional<rt::DateTime> dt;
    switch (sqlite3_value_type(argv[0])) {
    case SQLITE_TEXT: {
        std::string_view text = text_arg(argv[0]);
        if (!has_stored_shape(text))
            dt = parse_stored_datetime(text);
        break;
    }
    case SQLITE_INTEGER: {
        const sqlite3_int64 v = sqlite3_value_int64(argv[0]);
        if (v >= 10000101 && v <= 99991231)
            dt = parse_stored_datetime(std::to_string(v));
        break;
    }
    default:
        break;
    }
    if (dt) {
        std::string t = stored_text(*dt);
        sqlite3_result_text(ctx, t.c_str(), static_cast<int>(t.size()), SQLITE_TRANSIENT);
        return;
    }
    sqlite3_result_value(ctx, argv[0]);
}

// SQLite turns "X LIKE Y" into like(Y, X), so argv[0] is the pattern and argv[1] the text. A third
// argument is there only when the statement has an ESCAPE clause.
void fn_like(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (sqlite3_value_type(argv[0]) == SQLITE_NULL || sqlite3_value_type(argv[1]) == SQLITE_NULL ||
        (argc == 3 && sqlite3_value_type(argv[2]) == SQLITE_NULL)) {
        sqlite3_result_null(ctx);
        return;
    }
    char32_t escape = 0;
    if (argc == 3) {
        std::string_view e = text_arg(argv[2]);
        size_t pos = 0;
        escape = e.empty() ? 0 : next_code_point(e, pos);
        // next_code_point moved `pos` past one character; if bytes remain, the escape text had
        // more than one. One Chinese character is therefore a valid escape although it takes
        // several bytes.
        if (e.empty() || pos != e.size()) {
            sqlite3_result_error(ctx, "ESCAPE expression must be a single character", -1);
            return;
        }
    }
    sqlite3_result_int(ctx, like_matches(text_arg(argv[0]), text_arg(argv[1]), escape) ? 1 : 0);
}

// SQLite passes lengths in bytes and does not promise a terminating zero, so both views are built
// from pointer and length.
int collate_gbk(void*, int na, const void* a, int nb, const void* b) {
    return compare_gbk(std::string_view(static_cast<const char*>(a), static_cast<size_t>(na)),
                       std::string_view(static_cast<const char*>(b), static_cast<size_t>(nb)));
}

} // namespace

void set_fixed_server_time(std::optional<rt::DateTime> now) {
    std::lock_guard lock(g_clock_mutex);
    g_fixed_now = now;
}

// The lock covers only the look at the fixed value; the runtime's clock is read after it is
// released.
rt::DateTime server_time() {
    {
        std::lock_guard lock(g_clock_mutex);
        if (g_fixed_now)
            return *g_fixed_now;
    }
    return rt::Clock::now();
}

bool server_time_is_fixed() {
    {
        std::lock_guard lock(g_clock_mutex);
        if (g_fixed_now)
            return true;
    }
    return rt::Clock::is_fixed();
}

// Every field has a fixed width and the largest unit comes first, so the order of the texts is the
// order of the moments. A fraction only adds to the end: "08:00:00" sorts before
// "08:00:00.500000".
std::string stored_text(const rt::DateTime& value) {
    char buf[40];
    const rt::Date& d = value.date();
    const rt::Time& t = value.time();
    int n = std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", d.year(), d.month(), d.day(), t.hour(),
                          t.minute(), t.second());
    if (t.microsecond() != 0)
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), ".%06d", t.microsecond());
    return std::string(buf, static_cast<size_t>(n));
}

std::string stored_text(const rt::Date& value) { return stored_text(rt::DateTime(value)); }

std::string stored_text(const rt::Time& value) {
    char buf[24];
    int n = std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", value.hour(), value.minute(), value.second());
    if (value.microsecond() != 0)
        n += std::snprintf(buf + n, sizeof buf - static_cast<size_t>(n), ".%06d", value.microsecond());
    return std::string(buf, static_cast<size_t>(n));
}

namespace {

inline bool is_digit(char c) { return c >= '0' && c <= '9'; }
inline int two_digits(const char* p) { return (p[0] - '0') * 10 + (p[1] - '0'); }

enum class Layout : std::uint8_t { Parsed, Invalid, Other };

// Eight bytes against a pattern of digits ('d') and fixed characters, all at once: a byte is a
// digit when its high half is 3 before and after adding 6 (no carry can leave a byte that passes
// the first test).
struct Pattern {
    std::uint64_t digits{0}; // 0xFF where a digit stands
    std::uint64_t fixed{0};  // the fixed characters, 0 where a digit stands
};

constexpr Pattern pattern(const char (&text)[9]) {
    Pattern p;
    for (int i = 0; i < 8; ++i) {
        if (text[i] == 'd')
            p.digits |= std::uint64_t(0xFF) << (8 * i);
        else
            p.fixed |= std::uint64_t(static_cast<unsigned char>(text[i])) << (8 * i);
    }
    return p;
}

bool matches(const char* at, const Pattern& p) {
    static_assert(std::endian::native == std::endian::little, "the patterns are laid out for little-endian words");
    std::uint64_t w;
    std::memcpy(&w, at, 8);
    const std::uint64_t high = 0xF0F0F0F0F0F0F0F0ull & p.digits;
    const std::uint64_t three = 0x3030303030303030ull & p.digits;
    return (w & ~p.digits) == p.fixed && (w & high) == three && ((w + 0x0606060606060606ull) & high) == three;
}

constexpr Pattern year_month = pattern("dddd-dd-");
constexpr Pattern date_tail = pattern("dd-dd-dd");
constexpr Pattern day_hour_minute = pattern("dd dd:dd");
constexpr Pattern hour_minute_second = pattern("dd:dd:dd");

// The forms the database stores and getdate() gives, read at their fixed places: 'YYYY-MM-DD',
// 'YYYY-MM-DD HH:MM:SS' and 'YYYY-MM-DD HH:MM:SS.f...'. Other: the text has another layout, for
// the general reading; Invalid: it has this layout but names no moment (2023-02-29, 24:00:00).
Layout parse_canonical(std::string_view t, rt::DateTime& out) {
    const size_t n = t.size();
    if (n != 10 && n < 19)
        return Layout::Other;
    const char* p = t.data();
    if (!matches(p, year_month) || !matches(p + 2, date_tail))
        return Layout::Other;
    int us = 0;
    if (n > 10) {
        if (!matches(p + 8, day_hour_minute) || !matches(p + 11, hour_minute_second))
            return Layout::Other;
        if (n > 19) {
            if (p[19] != '.' || n == 20)
                return Layout::Other;
            int digits = 0;
            for (size_t i = 20; i < n; ++i) {
                if (!is_digit(p[i]))
                    return Layout::Other;
                if (digits < 6) {
                    us = us * 10 + (p[i] - '0');
                    ++digits;
                }
            }
            while (digits++ < 6)
                us *= 10;
        }
    }
    const int y = two_digits(p) * 100 + two_digits(p + 2);
    const int mo = two_digits(p + 5);
    const int d = two_digits(p + 8);
    static constexpr int month_days[12] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    if (y < 1 || mo < 1 || mo > 12 || d < 1 || d > month_days[mo - 1] ||
        (mo == 2 && d == 29 && !((y % 4 == 0 && y % 100 != 0) || y % 400 == 0)))
        return Layout::Invalid;
    int h = 0, mi = 0, s = 0;
    if (n > 10) {
        h = two_digits(p + 11);
        mi = two_digits(p + 14);
        s = two_digits(p + 17);
        if (h > 23 || mi > 59 || s > 59)
            return Layout::Invalid;
    }
    out = rt::DateTime(rt::Date(y, mo, d), rt::Time(h, mi, s, us));
    return Layout::Parsed;
}

} // namespace

std::optional<rt::DateTime> parse_stored_datetime(std::string_view text) {
    rt::DateTime fixed;
    switch (parse_canonical(text, fixed)) {
    case Layout::Parsed: return fixed;
    case Layout::Invalid: return std::nullopt;
    case Layout::Other: break;
    }
    text = trimmed(text);
    size_t pos = 0;
    int y = 0, mo = 0, d = 0;
    if (text.size() == 8) { // yyyymmdd
        if (!read_digits(text, pos, 4, y) || !read_digits(text, pos, 2, mo) || !read_digits(text, pos, 2, d))
            return std::nullopt;
    } else {
        if (!read_digits(text, pos, 4, y) || pos >= text.size() || (text[pos] != '-' && text[pos] != '/'))
            return std::nullopt;
        char sep = text[pos++];
        if (!read_digits(text, pos, 2, mo) || pos >= text.size() || text[pos++] != sep || !read_digits(text, pos, 2, d))
            return std::nullopt;
    }
    if (!rt::Date::is_valid(y, mo, d))
        return std::nullopt;
    rt::Time time;
    if (pos < text.size()) {
        if (text[pos] != ' ' && text[pos] != 'T')
            return std::nullopt;
        while (pos < text.size() && (text[pos] == ' ' || text[pos] == 'T'))
            ++pos;
        if (!read_time(text, pos, time))
            return std::nullopt;
    }
    return rt::DateTime(rt::Date(y, mo, d), time);
}

std::optional<rt::Time> parse_stored_time(std::string_view text) {
    text = trimmed(text);
    rt::Time t;
    // The plain time is tried first; a date text fails there at its third character, where a colon
    // must stand. A date without a time part then gives midnight.
    if (read_time(text, 0, t))
        return t;
    if (auto dt = parse_stored_datetime(text))
        return dt->time();
    return std::nullopt;
}

int compare_gbk(std::string_view a, std::string_view b) { return compare_gbk_order(a, b); }

bool like_matches(std::string_view pattern, std::string_view text, char32_t escape) {
    // Iterative matching with one back-tracking point (the last '%'), which is enough because a
    // later '%' makes every earlier choice final.
    size_t p = 0, t = 0;
    // Where to resume after a mismatch: star_p is the pattern position just behind the last '%',
    // star_t the text position up to which that '%' has swallowed. npos means no '%' was met yet.
    size_t star_p = std::string_view::npos, star_t = 0;
    while (t < text.size()) {
        if (p < pattern.size()) {
            size_t p_next = p;
            char32_t pc = next_code_point(pattern, p_next);
            bool literal = false;
            // The escape makes the next pattern character literal, so '%' or '_' then matches only
            // itself. An escape at the very end has nothing to escape and is treated like any
            // other pattern character.
            if (escape != 0 && pc == escape && p_next < pattern.size()) {
                pc = next_code_point(pattern, p_next);
                literal = true;
            }
            if (!literal && pc == U'%') {
                // The '%' first swallows nothing. For "%a%b" on "xaxxb" the first '%' grows by one
                // to reach the 'a', then the second starts at text position 2 and grows by two to
                // reach the 'b'.
                star_p = p_next;
                star_t = t;
                p = p_next;
                continue;
            }
            size_t t_next = t;
            char32_t tc = next_code_point(text, t_next);
            if ((!literal && pc == U'_') || fold_ascii(pc) == fold_ascii(tc)) {
                p = p_next;
                t = t_next;
                continue;
            }
        }
        // Without an earlier '%' there is no other way to line up pattern and text, so the first
        // mismatch decides.
        if (star_p == std::string_view::npos)
            return false;
        // Let the last '%' swallow one more character and retry from there.
        next_code_point(text, star_t);
        t = star_t;
        p = star_p;
    }
    // The text is used up, so what is left of the pattern must match nothing, which only '%' can.
    while (p < pattern.size()) {
        size_t p_next = p;
        if (next_code_point(pattern, p_next) != U'%')
            return false;
        p = p_next;
    }
    return true;
}

void install_dialect(sqlite3* connection) {
    assert(connection != nullptr);
    const int det = SQLITE_UTF8 | SQLITE_DETERMINISTIC | SQLITE_INNOCUOUS;
    const int now = SQLITE_UTF8 | SQLITE_INNOCUOUS; // the clock: not deterministic
    struct Fn {
        const char* name;
        int args;
        int flags;
        void (*fn)(sqlite3_context*, int, sqlite3_value**);
    };
    const Fn functions[] = {
        {"getdate", 0, now, fn_getdate},   {"today", 0, now, fn_today},     
        {"vq_left", 2, det, fn_left},      {"vq_right", 2, det, fn_right},     {"len", 1, det, fn_len},
        {"gbk_length", 1, det, fn_gbk_length}, {"isnumeric", 1, det, fn_isnumeric}, {"vq_datetime_arg", 1, det, fn_datetime_arg}, {"like", 2, det, fn_like},   {"like", 3, det, fn_like},
    };
    for (const Fn& f : functions) {
        int rc = sqlite3_create_function_v2(connection, f.name, f.args, f.flags, nullptr, f.fn, nullptr, nullptr,
                                            nullptr);
        assert(rc == SQLITE_OK);
        (void)rc;
    }
    int rc = sqlite3_create_collation_v2(connection, "gbk", SQLITE_UTF8, nullptr, collate_gbk, nullptr);
    assert(rc == SQLITE_OK);
    (void)rc;
    // Temporary: lives with this connection only and never enters the database file.
    sqlite3_exec(connection, "CREATE TEMP VIEW IF NOT EXISTS sysobjects AS SELECT 1 AS id", nullptr, nullptr,
                 nullptr);
}

} // namespace db
