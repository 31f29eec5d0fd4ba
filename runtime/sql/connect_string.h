#pragma once
// Reading the transaction's DBParm: a comma-separated list of name=value settings, values quoted
// with ' when they hold commas, among them ConnectString whose own settings are separated by ';'
// ("dsn=autodsn100;databasename=autodsn100;databasefile=...;uid=...;pwd=..."). Names are matched
// without regard to ASCII case.

#include "runtime/sql/backend.h"

#include <optional>
#include <string>
#include <string_view>

namespace rt::sql {

// The value of one DBParm setting ("ConnectString"), quotes removed; nothing when absent.
std::optional<std::string> dbparm_value(std::string_view dbparm, std::string_view name);

// The value of one connect-string setting ("uid"), blanks around it removed; nothing when absent.
std::optional<std::string> connect_string_value(std::string_view connect_string, std::string_view key);

// The request a transaction's settings describe: the connect string's dsn, databasename (dbn),
// databasefile (dbf), uid (userid) and pwd (password); where the connect string names no user or
// password, the transaction's LogID/LogPass, then UserID/DBPass.
ConnectRequest connect_request(std::string_view dbms, std::string_view database, std::string_view dbparm,
                               std::string_view user_id, std::string_view db_pass, std::string_view log_id,
                               std::string_view log_pass, std::string_view server_name);

} // namespace rt::sql
