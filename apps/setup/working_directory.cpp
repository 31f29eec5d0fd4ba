// Set-up of the working directory: the driver and engine copied into win32, the settings file
// with generated credentials (owner-only), and the demo database made by the engine program and
// filled by the shop-data generator; the pictures the windows name, drawn where they are missing.

#include "apps/setup/working_directory.h"

#include "tools/gen_pictures/pictures.h"
#include "tools/gen_shopdata/shop_data.h"

#include <sqlite3.h>
#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <vector>

extern char** environ;

namespace vqcare {
namespace {

namespace fs = std::filesystem;

constexpr std::string_view credential_alphabet = "abcdefghijklmnopqrstuvwxyz0123456789";

bool install_program(const fs::path& from, const fs::path& to, std::ostream& log, std::string& error) {
    std::error_code ec;
    if (!fs::is_regular_file(from, ec)) {
        error = "the program " + from.string() + " to install is missing (build it first)";
        return false;
    }
    if (fs::copy_file(from, to, fs::copy_options::update_existing, ec))
        log << "installed " << to.string() << "\n";
    if (ec) {
        error = "cannot install " + to.string() + ": " + ec.message();
        return false;
    }
    return true;
}

// Runs the program with its arguments and waits for it: its exit status, or -1.
int run_program(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args)
        argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return -1;
    int status = 0;
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR)
            return -1;
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

shopdata::Day local_today() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    return shopdata::Day::from_civil(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void remove_database(const fs::path& file) {
    std::error_code ec;
    for (const char* suffix : {"", "-wal", "-shm", "-journal"})
        fs::remove(file.string() + suffix, ec);
}

// Fills the new database with the demo shop; on a failure the database goes again, so the next
// set-up starts afresh.
bool fill_demo_shop(const fs::path& file, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = "cannot open the new database " + file.string() + ": " + sqlite3_errmsg(db);
        sqlite3_close(db);
        remove_database(file);
        return false;
    }
    bool filled = true;
    try {
        shopdata::fill(db, {shopdata::Scale::Demo, 1, local_today()});
    } catch (const std::exception& e) {
        error = std::string("cannot fill the demo database: ") + e.what();
        filled = false;
    }
    sqlite3_close(db);
    if (!filled)
        remove_database(file);
    return filled;
}

bool same_ignoring_ascii_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

// The file a picture's name ("pics\wtb_save.bmp", ".\bmp\u_ok.bmp") stands for under `dir`: each
// part as written when it exists, else the entry of its folder that matches it without regard to
// ASCII case; from the first part that matches nothing on, the rest as written.
fs::path picture_file(const fs::path& dir, std::string_view name) {
    fs::path at = dir;
    bool found = true;
    std::size_t begin = 0;
    while (begin <= name.size()) {
        const std::size_t end = std::min(name.find('\\', begin), name.size());
        const std::string part(name.substr(begin, end - begin));
        begin = end + 1;
        if (part.empty() || part == ".")
            continue;
        std::error_code ec;
        if (found && !fs::exists(at / part, ec)) {
            found = false;
            for (fs::directory_iterator it(at, ec), last; !ec && it != last; it.increment(ec)) {
                const std::string entry = it->path().filename().string();
                if (same_ignoring_ascii_case(entry, part)) {
                    at /= entry;
                    found = true;
                    break;
                }
            }
            if (found)
                continue;
        }
        at /= part;
    }
    return at;
}

bool write_file(const fs::path& file, const std::string& bytes, std::string& error) {
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot make " + file.parent_path().string() + ": " + ec.message();
        return false;
    }
    // Written beside it first, so that a broken write never leaves a file the next set-up keeps.
    fs::path part = file;
    part += ".part";
    {
        std::ofstream out(part, std::ios::binary | std::ios::trunc);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        out.close();
        if (!out) {
            fs::remove(part, ec);
            error = "cannot write " + file.string();
            return false;
        }
    }
    fs::rename(part, file, ec);
    if (ec) {
        fs::remove(part, ec);
        error = "cannot write " + file.string() + ": " + ec.message();
        return false;
    }
    return true;
}

} // namespace

bool install_pictures(const fs::path& dir, std::ostream& log, std::string& error) {
    int drawn = 0;
    for (const pictures::Picture& picture : pictures::workshop_pictures()) {
        const fs::path file = picture_file(dir, picture.name);
        std::error_code ec;
        if (fs::exists(file, ec))
            continue;
        if (!write_file(file, picture.file(), error))
            return false;
        ++drawn;
    }
    if (drawn > 0)
        log << "drew " << drawn << " pictures into " << dir.string() << "\n";
    return true;
}

std::string random_credential(std::size_t length) {
    std::ifstream random("/dev/urandom", std::ios::binary);
    std::string text;
    // 252 is the largest multiple of 36 below 256: bytes from it up are drawn again, so every
    // character is equally likely.
    while (random && text.size() < length) {
        const int byte = random.get();
        if (byte >= 0 && byte < 252)
            text += credential_alphabet[static_cast<std::size_t>(byte) % credential_alphabet.size()];
    }
    return text.size() == length ? text : std::string();
}

std::optional<shell::Settings> new_settings() {
    shell::Settings s;
    s.product_title = "汽修厂客户服务系统 V20170207";
    s.support_contact = "000-00000000，QQ:00000000";
    s.shop_title = "示范汽车维修服务有限公司";
    s.web_service = "http://localhost/vqcare/";
    s.database_user = "vq" + random_credential(15);
    s.database_password = random_credential(31);
    s.operator_id = "0001";
    s.operator_name = "管理员";
    s.staff_code = "0001";
    if (s.database_user.size() != 17 || s.database_password.size() != 31)
        return std::nullopt;
    return s;
}

bool set_up_working_directory(const fs::path& dir, const Programs& programs, std::ostream& log,
                              std::string& error) {
    std::error_code ec;
    const fs::path win32 = dir / "win32";
    if (!fs::is_directory(win32, ec)) {
        fs::create_directories(win32, ec);
        if (ec) {
            error = "cannot make " + win32.string() + ": " + ec.message();
            return false;
        }
        log << "made " << win32.string() << "\n";
    }
    const fs::path engine = win32 / engine_file_name;
    if (!install_program(programs.driver, win32 / driver_file_name, log, error) ||
        !install_program(programs.engine, engine, log, error))
        return false;

    const fs::path settings_file = dir / shell::settings_file_name;
    const fs::path database = dir / database_file_name;
    if (!fs::exists(settings_file, ec)) {
        if (fs::exists(database, ec)) {
            error = "the database " + database.string() + " has no settings file " + settings_file.string() +
                    " beside it, so its password is unknown; move the database away to have a new one made";
            return false;
        }
        const auto settings = new_settings();
        if (!settings) {
            error = "cannot read /dev/urandom to generate the database credentials";
            return false;
        }
        if (!shell::write_settings(settings_file, *settings)) {
            error = "cannot write " + settings_file.string();
            return false;
        }
        log << "made " << settings_file.string() << " (database credentials generated)\n";
    } else if (!shell::read_settings(settings_file)) {
        error = "cannot read the settings file " + settings_file.string();
        return false;
    }

    if (!fs::exists(database, ec)) {
        // The engine writes to the same terminal: what is reported so far goes first.
        log.flush();
        std::fflush(nullptr);
        if (run_program({engine.string(), "--create", database.string(), "--settings", settings_file.string()}) != 0) {
            error = "the database engine could not make " + database.string();
            remove_database(database);
            return false;
        }
        if (!fill_demo_shop(database, error))
            return false;
        log << "filled " << database.string() << " with the demo shop\n";
    }
    return install_pictures(dir, log, error);
}

} // namespace vqcare
