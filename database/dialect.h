#pragma once
// The SQL dialect the workshop's statements are written in, taught to a SQLite connection: the
// text collation "gbk", LIKE with the workshop's wildcard rules, the functions the statements call
// (getdate, isnull, left, ...) and the one-row catalogue `sysobjects`.

#include "runtime/core/date_time.h"

#include <optional>
#include <string>
#include <string_view>

struct sqlite3;

namespace db {

// Registers on `connection` everything the dialect needs:
//  - collation "gbk": text compared in GBK code-page order, ASCII letters without regard to case;
//  - like(pattern, text[, escape]): '%' any run, '_' exactly one character (a Chinese character is
//    one), ASCII letters without regard to case, NULL never matches;
//  - getdate(), today(), len(s), gbk_length(s) (bytes in GBK), isnumeric(s) (1 when the text is a
//    number by the runtime's number test, else 0), vq_left(s, n) and vq_right(s, n) (characters),
//    and vq_datetime_arg(v); the statement rewriter writes left(), right() and
//    isnull() of the dialect, which are keywords to SQLite, as vq_left(), vq_right(), ifnull(),
//    and puts vq_datetime_arg() around texts compared with dates;
//  - the temporary view `sysobjects` with one row, so "select getdate ( ) from sysobjects" yields
//    the server time once.
// Safe to call more than once on the same connection.
void install_dialect(sqlite3* connection);

// The server clock that getdate() and today() read: the runtime's clock (rt::Clock, the local
// time, or the moment a test fixed there), unless a server time of its own is fixed here.
void set_fixed_server_time(std::optional<rt::DateTime> now);
rt::DateTime server_time();
// Whether server_time() is a fixed moment (fixed here or on the runtime's clock) rather than the
// time of this machine.
bool server_time_is_fixed();

// Canonical stored forms of dates: 'YYYY-MM-DD HH:MM:SS', with '.ffffff' only when the fraction is
// not zero; a date is stored as its day at 00:00:00.
std::string stored_text(const rt::DateTime& value);
std::string stored_text(const rt::Date& value);
std::string stored_text(const rt::Time& value);

// Parses a stored (or typed) date-time text: 'YYYY-MM-DD[ HH:MM[:SS[.f...]]]', also with 'T'
// between day and time, and 'YYYYMMDD'. No value for anything else or for a day that does not exist.
std::optional<rt::DateTime> parse_stored_datetime(std::string_view text);
// 'HH:MM[:SS[.f...]]', or a date-time text whose time part is taken.
std::optional<rt::Time> parse_stored_time(std::string_view text);

// The order of the "gbk" collation on two UTF-8 texts: negative, zero or positive.
int compare_gbk(std::string_view a_utf8, std::string_view b_utf8);

// LIKE as the dialect matches it, on UTF-8 texts. `escape` is 0 for none.
bool like_matches(std::string_view pattern_utf8, std::string_view text_utf8, char32_t escape = 0);

} // namespace db
