// The splash window's login: the operators of the database and their password hashes, the login
// window with its three tries, the installable source and the operator globals.

#include "host/login.h"

#include "database/password.h"
#include "runtime/core/encoding.h"
#include "runtime/core/text.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/transaction.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/windows.h"

#include <fstream>
#include <string_view>
#include <utility>

namespace host {
namespace {

// Checks operators against their database row and stored hash, and hands a Login to whoever starts
// the system. current_login asks the installed source or, when there is none, opens w_login;
// finish leaves the outcome in a function-local static that current_login takes out once the
// window has closed. The window and password_login both go through check_operator,
// set_first_password and show_answer. These calls only return a Login: apply_login must follow to
// fill the globals and the state that logged_in and operator_may_audit read until log_out.
constexpr const char* settings_file_name = "vqcare.ini";

// Returns a view into the caller's characters, so copy it if it has to outlive them. The carriage
// return goes only at the end: std::getline removes just the line feed of a CRLF line.
std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The first `bytes` bytes of a GBK text, one byte less where the cut would split a character.
std::string cut_gbk(std::string_view text, std::size_t bytes) {
    // `end` stays on a character boundary. For seven digits and one double-byte character with a
    // limit of 8, it reaches 7, the next boundary would be 9, and seven bytes are returned.
    std::size_t end = 0;
    while (end < text.size()) {
        const std::size_t next = end + rt::gbk::char_length_at(text, end);
        if (next > bytes)
            break;
        end = next;
    }
    return std::string(text.substr(0, end));
}

void set_if_declared(std::string_view name, const std::string& value) {
    if (rt::globals().has(name))
        rt::globals().set(name, rt::Value(value));
}

// Function-local statics hold the shared state here, so each is built on first use and outlives
// any window. An empty function means that current_login uses the window.
LoginSource& login_source() {
    static LoginSource source;
    return source;
}

std::optional<Login>& logged_in_login() {
    static std::optional<Login> login;
    return login;
}

// What the login window hands back when it closes.
std::optional<Login>& window_result() {
    static std::optional<Login> result;
    return result;
}

// Read only when a hash is made; verifying does not need it.
db::PasswordCost& password_cost() {
    static db::PasswordCost cost = db::password_cost;
    return cost;
}

// Can be null; both callers test for that before they use the transaction.
rt::Transaction* global_sqlca() {
    return rt::globals().object_as<rt::Transaction>("sqlca");
}

// Copies the error text at once. Callers that also roll back build this answer first, so the text
// belongs to the statement that failed.
LoginAnswer failed(const rt::Transaction& sqlca) {
    LoginAnswer answer;
    answer.result = LoginResult::Failed;
    answer.text = sqlca.sql_err_text();
    return answer;
}

// The texts a refusal or failure is shown with, in the window and without it.
// `tries_left` counts the window's tries; a login without the window has one try (-1).
void show_answer(const LoginAnswer& answer, int tries_left) {
    switch (answer.result) {
    case LoginResult::Refused:
        if (tries_left > 0)
            rt::message_box("提示", "操作员编号或密码错误！还可以再试" + std::to_string(tries_left) + "次。",
                            rt::Icon::Exclamation);
        else if (tries_left == 0)
            rt::message_box("错误", "操作员编号或密码错误" + std::to_string(login_tries) + "次，系统将终止运行！",
                            rt::Icon::StopSign);
        else
            rt::message_box("错误", "操作员编号或密码错误，系统将终止运行！", rt::Icon::StopSign);
        break;
    case LoginResult::PasswordTooShort:
        rt::message_box("提示", "密码至少要" + std::to_string(min_password_bytes) + "位！", rt::Icon::Exclamation);
        break;
    case LoginResult::Failed:
        rt::message_box("错误", "无法读取操作员资料：\n" + answer.text, rt::Icon::StopSign);
        break;
    // Nothing to show: callers deal with these two results before they come here.
    case LoginResult::NoPasswordYet:
    case LoginResult::LoggedIn:
        break;
    }
}

} // namespace

std::string read_shop_title(const std::filesystem::path& settings_file) {
    std::error_code ec;
    // The error_code overload reports a bad path as false instead of throwing, so a missing file
    // or a folder gives an empty title.
    if (!std::filesystem::is_regular_file(settings_file, ec))
        return {};
    std::ifstream in(settings_file, std::ios::binary);
    std::string title;
    for (std::string line; std::getline(in, line);) {
        const std::string_view text = trim_blanks(line);
        // Splits at the first equals sign, so the value may contain more of them: "shop_title =
        // A=B" gives "A=B".
        const std::size_t equals = text.find('=');
        if (text.empty() || text.front() == '#' || equals == std::string_view::npos)
            continue;
        const std::string_view value = trim_blanks(text.substr(equals + 1));
        // The loop goes on after a match, so the last usable shop_title line wins. A value that
        // GBK cannot hold is passed over and leaves an earlier title in place.
        if (trim_blanks(text.substr(0, equals)) == "shop_title" && rt::utf8_fits_gbk(value))
            title = rt::utf8_to_gbk(value);
    }
    return title;
}

void set_password_cost(db::PasswordCost cost) {
    password_cost() = cost;
}

LoginAnswer check_operator(rt::Transaction& sqlca, std::string_view id, std::string_view password) {
    std::string name, staff_code, stored;
    // One flag per column reports a database null, which is then kept apart from a real value
    // below.
    bool no_name = false, no_staff_code = false, no_right = false, no_password = false;
    std::int32_t right = 0;
    const std::int32_t code =
        sqlca.select_into("select czy_name, ry_code, sh_right, mm from BA_kvrp_czy_info where czy_id = :id",
                          {rt::Value(std::string(id))},
                          {{name, no_name}, {staff_code, no_staff_code}, {right, no_right}, {stored, no_password}});
    // Comes before any judgement of the operator, so that a database error is not reported as a
    // wrong password and does not use up a try.
    if (code == -1)
        return failed(sqlca);
    LoginAnswer answer;
    // Refused is the starting point; a wrong password reaches the end without changing it. Callers
    // must look at the result before they use the login, which is also filled in for
    // NoPasswordYet, where no password has been proved.
    answer.result = LoginResult::Refused;
    if (code == 100 || id.empty()) {
        // As much work as for a known operator, so the time taken does not tell ids apart.
        static const std::string no_operator = db::hash_password("no such operator", password_cost());
        db::verify_password(password, no_operator);
        return answer;
    }
    answer.login.operator_id = std::string(id);
    answer.login.operator_name = no_name ? std::string() : name;
    answer.login.staff_code = no_staff_code ? std::string() : staff_code;
    // Only the value 1 grants the right; null and any other number do not.
    answer.login.may_audit = !no_right && right == 1;
    answer.login.shop_title = read_shop_title(settings_file_name);
    if (no_password || stored.empty()) {
        answer.result = LoginResult::NoPasswordYet;
        return answer;
    }
    // A wrong password empties the login again, so the answer carries no name or staff code and
    // looks like the one for an unknown id.
    if (db::verify_password(password, stored))
        answer.result = LoginResult::LoggedIn;
    else
        answer.login = Login{};
    return answer;
}

LoginAnswer set_first_password(rt::Transaction& sqlca, std::string_view id, std::string_view password) {
    // Reads the row again instead of relying on an earlier check, since another workstation may
    // have set a password meanwhile. The login returned on success comes from this read too.
    LoginAnswer answer = check_operator(sqlca, id, password);
    if (answer.result != LoginResult::NoPasswordYet) {
        // LoggedIn here means that the operator already has exactly this password. There is no
        // first password to set, so it becomes Refused; Refused and Failed pass through unchanged.
        if (answer.result == LoginResult::LoggedIn)
            answer = LoginAnswer{LoginResult::Refused, Login{}, {}};
        return answer;
    }
    // Counts bytes, not characters: three double-byte GBK characters are enough for the minimum of
    // 6. Nothing has been written yet, so no rollback is needed.
    if (password.size() < min_password_bytes) {
        answer.result = LoginResult::PasswordTooShort;
        return answer;
    }
    const std::string hash = db::hash_password(password, password_cost());
    // An empty hash means that hashing failed, and it must not reach the update.
    if (hash.empty()) {
        answer.result = LoginResult::Failed;
        answer.text = "无法生成密码的散列值（内存不足）";
        return answer;
    }
    // Only while it has none: two desks setting it at once cannot both win.
    const std::int32_t code = sqlca.execute("update BA_kvrp_czy_info set mm = :mm where czy_id = :id and mm is null",
                                            {rt::Value(hash), rt::Value(std::string(id))});
    if (code != 0) {
        // Code 100 means that no row matched any more: the password was set between the check and
        // this update. Other codes are database errors, whose text is taken before the rollback.
        LoginAnswer result = code == 100 ? LoginAnswer{LoginResult::Refused, Login{}, {}} : failed(sqlca);
        sqlca.rollback();
        return result;
    }
    // The operator counts as logged in only after the commit, so nobody gets in with a password
    // that was not stored.
    if (sqlca.commit() != 0) {
        LoginAnswer result = failed(sqlca);
        sqlca.rollback();
        return result;
    }
    answer.result = LoginResult::LoggedIn;
    return answer;
}

void set_login_source(LoginSource source) {
    login_source() = std::move(source);
}

std::optional<Login> current_login() {
    // An installed source decides alone; its empty answer does not fall back to the window.
    if (const LoginSource& source = login_source())
        return source();
    // Clears what an earlier opening may have left. If the window closes without finish, the empty
    // value remains and nobody is logged in.
    window_result().reset();
    if (rt::open("w_login") != 1)
        return std::nullopt;
    // Takes the result out and leaves the static empty, so one login is not handed out twice.
    return std::exchange(window_result(), std::nullopt);
}

LoginSource password_login(std::string id, std::string password) {
    // The source owns copies of both texts and can be called later and more than once. It looks up
    // the transaction on each call, so sqlca need not exist when the source is made.
    return [id = std::move(id), password = std::move(password)]() -> std::optional<Login> {
        rt::Transaction* sqlca = global_sqlca();
        if (sqlca == nullptr)
            return std::nullopt;
        LoginAnswer answer = check_operator(*sqlca, id, password);
        if (answer.result == LoginResult::NoPasswordYet)
            answer = set_first_password(*sqlca, id, password);
        if (answer.result == LoginResult::LoggedIn)
            return answer.login;
        show_answer(answer, -1);
        return std::nullopt;
    };
}

void apply_login(const Login& login) {
    set_if_declared("g_ry_code", login.staff_code);
    // Only the global is cut. For the id 123456789, gs_operid becomes 12345678 while logged_in
    // still returns all nine digits.
    set_if_declared("gs_operid", cut_gbk(login.operator_id, operator_id_bytes));
    set_if_declared("gs_opername", login.operator_name);
    set_if_declared("gs_zgs", login.shop_title);
    set_if_declared("gs_gs", login.shop_title);
    logged_in_login() = login;
}

const std::optional<Login>& logged_in() {
    return logged_in_login();
}

bool operator_may_audit() {
    return logged_in_login() && logged_in_login()->may_audit;
}

void log_out() {
    logged_in_login().reset();
}

// ---- the login window ----

w_login::w_login() {
    // A response window is modal: rt::open returns after it has closed, which is why current_login
    // can read the result straight away.
    set_window_type(rt::WindowType::Response);
    set_title("操作员登录");
    set_centered(true);
    set_resizable(false);
    set_max_box(false);
    set_min_box(false);
    set_size(1700, 900);
    // Builds one label and edit pair and stores the new controls in the members passed by
    // reference.
    const auto row = [this](const char* label_name, const char* label, const char* edit_name, std::int32_t y,
                            std::int16_t tab, rt::StaticText*& st, rt::SingleLineEdit*& sle) {
        st = &rt::add_control<rt::StaticText>(*this, label_name);
        st->set_text(label);
        st->move(40, y + 12);
        st->resize(440, 72);
        st->set_alignment(rt::Alignment::Right);
        sle = &rt::add_control<rt::SingleLineEdit>(*this, edit_name);
        sle->move(500, y);
        sle->resize(1000, 88);
        sle->set_border(true);
        sle->set_tab_order(tab);
    };
    row("st_operator", "操作员编号", "sle_operator", 60, 10, st_operator, sle_operator);
    row("st_password", "密码", "sle_password", 180, 20, st_password, sle_password);
    row("st_confirm", "确认密码", "sle_confirm", 300, 30, st_confirm, sle_confirm);
    sle_operator->set_limit(static_cast<std::int32_t>(operator_id_bytes));
    sle_password->set_password(true);
    sle_confirm->set_password(true);
    // The confirm row exists from the start but stays hidden until ask_for_first_password shows
    // it.
    st_confirm->set_visible(false);
    sle_confirm->set_visible(false);

    st_hint = &rt::add_control<rt::StaticText>(*this, "st_hint");
    st_hint->move(40, 420);
    st_hint->resize(1560, 150);

    cb_ok = &rt::add_control<rt::CommandButton>(*this, "cb_ok");
    cb_ok->set_text("确定");
    cb_ok->move(760, 600);
    cb_ok->resize(360, 100);
    cb_ok->set_default(true);
    cb_ok->set_tab_order(40);
    cb_cancel = &rt::add_control<rt::CommandButton>(*this, "cb_cancel");
    cb_cancel->set_text("取消");
    cb_cancel->move(1160, 600);
    cb_cancel->resize(360, 100);
    cb_cancel->set_cancel(true);
    cb_cancel->set_tab_order(50);
}

void w_login::open() {
    sle_operator->set_focus();
}

void w_login::finish(std::optional<Login> login) {
    // Stored before closing, and outside the window, because current_login reads it when the
    // window is gone.
    window_result() = std::move(login);
    rt::close(*this);
}

void w_login::ask_for_first_password(const Login& login) {
    // A non-empty m_setting_for switches cb_ok_clicked to setting a password. It holds the id that
    // was checked, and the id field is locked to match it.
    m_setting_for = login.operator_id;
    sle_operator->set_display_only(true);
    st_confirm->set_visible(true);
    sle_confirm->set_visible(true);
    // What was typed as the password stays: it is the new password, to be typed again below.
    sle_confirm->set_text("");
    st_hint->set_text("操作员" + login.operator_name + "还没有密码：请设置密码（至少" +
                      std::to_string(min_password_bytes) + "位），在“确认密码”中再输入一次。");
    if (sle_password->text().empty())
        sle_password->set_focus();
    else
        sle_confirm->set_focus();
}

void w_login::cb_ok_clicked() {
    rt::Transaction* sqlca = global_sqlca();
    if (sqlca == nullptr || !sqlca->is_connected()) {
        rt::message_box("错误", "数据库没有连接，无法登录！", rt::Icon::StopSign);
        finish(std::nullopt);
        return;
    }
    // Only the id is trimmed; blanks in a password count.
    const std::string id(trim_blanks(sle_operator->text()));
    const std::string password = sle_password->text();
    if (!m_setting_for.empty()) {
        // A mismatch is a typing slip: both fields are emptied, nothing is sent to the database
        // and m_failed stays as it is.
        if (password != sle_confirm->text()) {
            rt::message_box("提示", "两次输入的密码不一致，请重新输入！", rt::Icon::Exclamation);
            sle_password->set_text("");
            sle_confirm->set_text("");
            sle_password->set_focus();
            return;
        }
        const LoginAnswer answer = set_first_password(*sqlca, m_setting_for, password);
        if (answer.result == LoginResult::LoggedIn) {
            finish(answer.login);
            return;
        }
        show_answer(answer, login_tries - m_failed);
        // A database failure ends the login. After a password that is too short the window stays
        // open with its fields filled, so the operator can correct it.
        if (answer.result == LoginResult::Failed)
            finish(std::nullopt);
        return;
    }
    if (id.empty()) {
        rt::message_box("提示", "请输入操作员编号！", rt::Icon::Exclamation);
        sle_operator->set_focus();
        return;
    }
    const LoginAnswer answer = check_operator(*sqlca, id, password);
    switch (answer.result) {
    case LoginResult::LoggedIn:
        finish(answer.login);
        return;
    case LoginResult::NoPasswordYet:
        // Not a failed try: the window stays open and the next click takes the branch above.
        ask_for_first_password(answer.login);
        return;
    case LoginResult::Refused:
        // Counted before the message is built: the first failure shows 3 - 1 = 2 tries left, the
        // third gives 0 and so the final text, and then the window ends.
        ++m_failed;
        show_answer(answer, login_tries - m_failed);
        if (m_failed >= login_tries) {
            finish(std::nullopt);
            return;
        }
        sle_password->set_text("");
        sle_password->set_focus();
        return;
    // check_operator does not return PasswordTooShort; it is listed so that the switch covers
    // every result.
    case LoginResult::PasswordTooShort:
    case LoginResult::Failed:
        show_answer(answer, login_tries - m_failed);
        finish(std::nullopt);
        return;
    }
}

void w_login::cb_cancel_clicked() {
    finish(std::nullopt);
}

void register_login(rt::Library& library) {
    // The event names must match the control names given in the constructor, and the class name
    // must match the one current_login opens.
    library.add_class<w_login>("w_login", "window")
        .event("cb_ok.clicked", &w_login::cb_ok_clicked)
        .event("cb_cancel.clicked", &w_login::cb_cancel_clicked);
}

} // namespace host
