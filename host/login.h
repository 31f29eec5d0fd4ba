#pragma once
// The login of the splash window: who works at this workstation. The operators are kept in the
// database (`BA_kvrp_czy_info`: operator id, name, staff code, whether they may audit, and the
// salted Argon2id hash of their password, db::hash_password, never the password); the login asks
// for the operator id and password in `w_login`, at most three tries, and puts the operator into
// the globals the system reads, with the shop title of the settings file for the report headings.
// An operator without a password yet (the first operator of a new database) sets one at the
// first login.
//
// Runs without a person (a headless run, the scenario runner, tests) log in through a login
// source: password_login checks an operator id and password as the window does; a test may
// install any source that answers the login it wants.

#include "database/password.h"
#include "runtime/ui/window.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class CommandButton;
class SingleLineEdit;
class StaticText;
class Transaction;
} // namespace rt

namespace host {

struct Login {
    std::string operator_id;   // gs_operid
    std::string operator_name; // gs_opername
    std::string staff_code;    // g_ry_code
    std::string shop_title;    // the report headings gs_zgs and gs_gs
    bool may_audit = false;    // the audit right (wf_check_check_right)
    friend bool operator==(const Login&, const Login&) = default;
};

// The most bytes of an operator id: it goes unchanged into 20-byte complaint numbers beside a
// twelve-byte prefix, date and serial.
inline constexpr std::size_t operator_id_bytes = 8;
// The fewest bytes of a password an operator sets.
inline constexpr std::size_t min_password_bytes = 6;
// Failed tries that end the start.
inline constexpr int login_tries = 3;

// The shop title of the settings file (UTF-8 name=value lines, "#" comments), GBK; "" when the
// file has none or cannot be read.
std::string read_shop_title(const std::filesystem::path& settings_file);

// The work of hashing a password an operator sets (db::hash_password; the stored hash carries
// its own cost, so any cost verifies). Tests lower it; a database people use keeps the default.
void set_password_cost(db::PasswordCost cost);

enum class LoginResult {
    LoggedIn,
    Refused,          // no such operator, or the wrong password: the answer does not say which
    NoPasswordYet,    // the operator exists and has no password: it is to be set
    PasswordTooShort, // a first password under min_password_bytes
    Failed,           // the database could not be read or written (text says why)
};

struct LoginAnswer {
    LoginResult result = LoginResult::Failed;
    Login login;      // the operator, for LoggedIn (and the name for NoPasswordYet)
    std::string text; // the database's error text, for Failed
};

// Checks operator `id` with `password` on `sqlca` (texts GBK). The shop title comes from the
// current directory's settings file.
LoginAnswer check_operator(rt::Transaction& sqlca, std::string_view id, std::string_view password);
// Gives operator `id`, who has no password yet, the password `password` (committed) and logs
// them in; Refused when the operator is unknown or already has a password.
LoginAnswer set_first_password(rt::Transaction& sqlca, std::string_view id, std::string_view password);

// Where the splash takes its login from: nothing when the start is to end.
using LoginSource = std::function<std::optional<Login>()>;
// Installs the source; an empty one restores the default, the login window w_login on the global
// transaction `sqlca`.
void set_login_source(LoginSource source);
std::optional<Login> current_login();

// A source that logs `id` in with `password` without a window, on `sqlca`: an operator without a
// password yet gets this one. A refusal or failure is shown in a message box (as the window shows
// it) and ends the start.
LoginSource password_login(std::string id, std::string password);

// Sets g_ry_code, gs_operid (cut to operator_id_bytes, never inside a double-byte character),
// gs_opername, gs_zgs and gs_gs, each where it is declared, and the audit right of the operator.
void apply_login(const Login& login);
// The operator logged in last (apply_login); nothing before any login and after log_out.
const std::optional<Login>& logged_in();
// Whether the operator logged in may audit: false before any login and after log_out.
bool operator_may_audit();
// Forgets the operator logged in (the globals stay as they are).
void log_out();

// The login window: operator id, password and, for an operator who sets their first password,
// the password again. 确定 checks; 取消 (or Esc) ends the start; the third failed try ends it too.
class w_login : public rt::Window {
public:
    w_login();

    rt::StaticText* st_operator;
    rt::SingleLineEdit* sle_operator;
    rt::StaticText* st_password;
    rt::SingleLineEdit* sle_password;
    rt::StaticText* st_confirm;
    rt::SingleLineEdit* sle_confirm;
    rt::StaticText* st_hint;
    rt::CommandButton* cb_ok;
    rt::CommandButton* cb_cancel;

    void open() override;
    void cb_ok_clicked();
    void cb_cancel_clicked();

    int failed_tries() const { return m_failed; }

private:
    void finish(std::optional<Login> login);
    void ask_for_first_password(const Login& login);

    int m_failed = 0;
    std::string m_setting_for; // the operator whose first password is being set
};

void register_login(rt::Library& library);

} // namespace host
