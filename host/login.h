#pragma once
// The login of the splash window: who works at this workstation and the headings of printed
// reports. They come from the application's settings file in the working directory (UTF-8
// name=value lines, "#" comments), where set-up writes the operator id, name and staff code and
// the shop title; the login puts them into the globals the system reads.

#include <filesystem>
#include <functional>
#include <string>

namespace host {

struct Login {
    std::string operator_id;   // gs_operid
    std::string operator_name; // gs_opername
    std::string staff_code;    // g_ry_code
    std::string shop_title;    // the report headings gs_zgs and gs_gs
    friend bool operator==(const Login&, const Login&) = default;
};

// The most bytes of an operator id: it goes unchanged into 20-byte complaint numbers beside a
// twelve-byte prefix, date and serial.
inline constexpr std::size_t operator_id_bytes = 8;

// The login the settings file proposes, GBK in memory; empty fields for what the file does not
// hold, and all empty when there is no readable file.
Login read_login(const std::filesystem::path& settings_file);

// Where the splash takes its login from; by default the settings file "vqcare.ini" of the current
// directory. A test installs its own; an empty one restores the default.
using LoginSource = std::function<Login()>;
void set_login_source(LoginSource source);
Login current_login();

// Sets g_ry_code, gs_operid (cut to operator_id_bytes, never inside a double-byte character),
// gs_opername, gs_zgs and gs_gs, each where it is declared.
void apply_login(const Login& login);

} // namespace host
