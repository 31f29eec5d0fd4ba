#pragma once
// The users allowed to connect to a database, kept in the database's own table `vq_db_users`
// (user id, and the password's hash as password.h makes it; salt and iteration count are those of
// the older form, empty for a user stored in the current one). Passwords are never stored.

#include "database/password.h"
#include "runtime/sql/backend.h"

#include <cstdint>

#include <string_view>

struct sqlite3;

namespace db {

inline constexpr const char* users_table = "vq_db_users";

// Creates the users table when it is missing.
rt::sql::Status create_users_table(sqlite3* db);
// Adds the user, or gives an existing one the new password. Texts are GBK (user ids and
// passwords are ASCII in practice).
rt::sql::Status set_user_password(sqlite3* db, std::string_view user_id, std::string_view password,
                                  PasswordCost cost = password_cost);
// Succeeds when the user exists with this password; otherwise a connection failure (10005) that
// does not tell which of the two was wrong. A user stored in the older form is stored again in the
// current one (at the full cost) when the password is right.
rt::sql::Status check_user(sqlite3* db, std::string_view user_id, std::string_view password);

} // namespace db
