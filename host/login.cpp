// The splash window's login: reading the operator and shop title from the settings file, the
// installable source, and the operator globals.

#include "host/login.h"

#include "runtime/core/encoding.h"
#include "runtime/core/text.h"
#include "runtime/object/runtime.h"

#include <fstream>
#include <string_view>
#include <utility>

namespace host {
namespace {

// Brings the login from its source into the globals in two independent steps: current_login
// obtains it and apply_login stores it. Text is converted from UTF-8 to GBK while the file is
// read, so the later cut of the operator id counts GBK bytes. Neither step reports a failure: what
// cannot be read stays empty, and undeclared globals are skipped.
constexpr const char* settings_file_name = "vqcare.ini";

// The result is a view into `s`, whose text must outlive it. A carriage return is dropped only at
// the end, where getline leaves it from a CRLF line.
std::string_view trim_blanks(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

// The first `bytes` bytes of a GBK text, one byte less where the cut would split a character.
std::string cut_gbk(std::string_view text, std::size_t bytes) {
    // Advances by whole characters. With a limit of 8, seven digits and a double-byte character
    // stop at 7, because the next end would be 9.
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

LoginSource& login_source() {
    static LoginSource source;
    return source;
}

} // namespace

Login read_login(const std::filesystem::path& settings_file) {
    Login login;
    std::ifstream in(settings_file, std::ios::binary);
    if (!in)
        return login;
    // Pairs each name in the file with its member, so a new field needs only a row here.
    const std::pair<std::string_view, std::string Login::*> fields[] = {
        {"operator_id", &Login::operator_id},
        {"operator_name", &Login::operator_name},
        {"staff_code", &Login::staff_code},
        {"shop_title", &Login::shop_title},
    };
    for (std::string line; std::getline(in, line);) {
        const std::string_view text = trim_blanks(line);
        // The first "=" divides the line, so "shop_title=A=B" gives the value "A=B".
        const std::size_t equals = text.find('=');
        // The empty test must come first, because front() on an empty view is undefined.
        if (text.empty() || text.front() == '#' || equals == std::string_view::npos)
            continue;
        const std::string_view name = trim_blanks(text.substr(0, equals));
        const std::string_view value = trim_blanks(text.substr(equals + 1));
        for (const auto& [field, member] : fields) {
            // A value with a character outside GBK is skipped whole and the field keeps what it
            // had. When a name is repeated, the last accepted value wins.
            if (name == field && rt::utf8_fits_gbk(value))
                login.*member = rt::utf8_to_gbk(value);
        }
    }
    return login;
}

void set_login_source(LoginSource source) {
    login_source() = std::move(source);
}

Login current_login() {
    if (const LoginSource& source = login_source())
        return source();
    // Nothing is cached, so the file is read again at each call.
    return read_login(settings_file_name);
}

void apply_login(const Login& login) {
    set_if_declared("g_ry_code", login.staff_code);
    set_if_declared("gs_operid", cut_gbk(login.operator_id, operator_id_bytes));
    set_if_declared("gs_opername", login.operator_name);
    set_if_declared("gs_zgs", login.shop_title);
    // Both report headings get the same title.
    set_if_declared("gs_gs", login.shop_title);
}

} // namespace host
