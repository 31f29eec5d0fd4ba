// Set-up of the working directory: the driver and engine copied into win32, the settings file
// with generated credentials (owner-only), and the demo database made by the engine program and
// filled by the shop-data generator; the pictures the windows name, drawn where they are missing.

#include "apps/setup/working_directory.h"

#include "runtime/core/encoding.h"
#include "tools/gen_pictures/pictures.h"
#include "tools/gen_shopdata/shop_data.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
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

// Fills the new database with the demo shop (its first operator among it); true when all of it is
// in.
bool fill_demo_shop(const fs::path& file, std::string& error) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        error = "cannot open the new database " + file.string() + ": " + sqlite3_errmsg(db);
        sqlite3_close(db);
        return false;
    }
    bool filled = true;
    try {
        shopdata::fill(db, {shopdata::Scale::Demo, 1, local_today()});
    } catch (const std::exception& e) {
        error = std::string("cannot fill the demo database: ") + e.what();
        filled = false;
    }
    // The last connection's close folds the write-ahead log into the file and removes it, so the
    // file alone is the whole database.
    if (sqlite3_close(db) != SQLITE_OK && filled) {
        error = "cannot close the new database " + file.string();
        filled = false;
    }
    return filled;
}

bool sync_folder(const fs::path& dir) {
    const int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

// Builds a new demo database for `database` from the credentials of `settings_file`: made by the
// engine and filled beside its place, then renamed into it, so the name only ever holds a whole
// database.
bool build_demo_database(const fs::path& engine, const fs::path& database, const fs::path& settings_file,
                         std::ostream& log, std::string& error) {
    fs::path building = database;
    building += ".new";
    remove_database(building);
    // The engine writes to the same terminal: what is reported so far goes first.
    log.flush();
    std::fflush(nullptr);
    if (run_program({engine.string(), "--create", building.string(), "--settings", settings_file.string()}) != 0) {
        error = "the database engine could not make " + building.string();
        remove_database(building);
        return false;
    }
    const bool complete = fill_demo_shop(building, error) && !fs::exists(building.string() + "-wal") &&
                          ::chmod(building.c_str(), S_IRUSR | S_IWUSR) == 0;
    std::error_code ec;
    if (complete)
        fs::rename(building, database, ec);
    if (!complete || ec) {
        if (error.empty())
            error = "cannot put the new database in place at " + database.string() + (ec ? ": " + ec.message() : "");
        remove_database(building);
        return false;
    }
    sync_folder(database.parent_path());
    log << "filled " << database.string() << " with the demo shop\n";
    return true;
}

// The first character of `text` (UTF-8) that `fits` refuses, as it would be shown: "'€' (U+20AC)".
std::string describe_character(std::string_view text, std::size_t at, std::size_t length) {
    const std::string_view ch = text.substr(at, length);
    char code[16] = "";
    std::uint32_t value = static_cast<unsigned char>(ch[0]);
    if (length > 1) {
        value &= 0x3Fu >> (length - 1);
        for (std::size_t i = 1; i < length; ++i)
            value = (value << 6) | (static_cast<unsigned char>(ch[i]) & 0x3Fu);
    }
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(value));
    return "'" + std::string(ch) + "' (" + code + ")";
}

// The length of the UTF-8 character at `at`, 0 when the bytes there are not one.
std::size_t utf8_length(std::string_view text, std::size_t at) {
    const auto byte = static_cast<unsigned char>(text[at]);
    const std::size_t length = byte < 0x80 ? 1 : (byte >> 5) == 0x6 ? 2 : (byte >> 4) == 0xE ? 3 : (byte >> 3) == 0x1E ? 4 : 0;
    if (length == 0 || at + length > text.size())
        return 0;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[at + i]) & 0xC0) != 0x80)
            return 0;
    return length;
}

// Makes `path` its owner's alone (`mode`) when it is wider, saying so; true when it is not wider
// now (or does not exist).
bool make_private(const fs::path& path, mode_t mode, std::ostream& log, std::string& error) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0)
        return errno == ENOENT;
    if ((st.st_mode & 07777 & ~mode) == 0)
        return true;
    if (::chmod(path.c_str(), mode) != 0) {
        error = "cannot make " + path.string() + " private to its owner: " + std::strerror(errno);
        return false;
    }
    char modes[32];
    std::snprintf(modes, sizeof modes, "%04o to %04o", static_cast<unsigned>(st.st_mode & 07777),
                  static_cast<unsigned>(mode));
    log << "made " << path.string() << " private to its owner (mode " << modes << ")\n";
    return true;
}

// The files that hold the shop's customers, its registry and its credentials.
bool keep_private(const fs::path& dir, std::ostream& log, std::string& error) {
    const std::string database = (dir / database_file_name).string();
    for (const std::string& file : {database, database + "-wal", database + "-shm", (dir / registry_file_name).string(),
                                    (dir / shell::settings_file_name).string()}) {
        if (!fs::is_symlink(file) && fs::is_regular_file(file) && !make_private(file, S_IRUSR | S_IWUSR, log, error))
            return false;
    }
    return true;
}

// What is wrong with a path that should be a file the application reads: "" when it is a file or
// missing.
std::string not_a_file(const fs::path& path, std::string_view what) {
    std::error_code ec;
    const fs::file_status status = fs::status(path, ec);
    if (!fs::exists(status) || fs::is_regular_file(status))
        return {};
    return "the " + std::string(what) + " " + path.string() + " is " +
           (fs::is_directory(status) ? "a folder" : "not a plain file") + ", not a file; move it away";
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
    if (s.database_user.size() != 17 || s.database_password.size() != 31)
        return std::nullopt;
    return s;
}

std::string path_problem(const fs::path& dir) {
    const std::string path = dir.string();
    for (std::size_t at = 0; at < path.size();) {
        const std::size_t length = utf8_length(path, at);
        if (length == 0)
            return "the path " + path + " is not UTF-8 text; choose a folder whose path is";
        const std::string_view ch = std::string_view(path).substr(at, length);
        if (ch == "\\" || ch == "\"" || ch == "'" || ch == ";")
            return "the path " + path + " holds the character " + describe_character(path, at, length) +
                   ", which the start-up cannot write into the paths it registers; choose a folder whose path "
                   "has none of \\ \" ' ;";
        if (!rt::utf8_fits_gbk(ch))
            return "the path " + path + " holds the character " + describe_character(path, at, length) +
                   ", which has no GBK form, the application's text encoding; choose a folder whose path has "
                   "none";
        at += length;
    }
    return {};
}

bool set_up_working_directory(const fs::path& dir, const Programs& programs, std::ostream& log, std::string& error,
                              const SetupOptions& options) {
    if (std::string problem = path_problem(dir); !problem.empty()) {
        error = "cannot work in " + dir.string() + ": " + problem;
        return false;
    }
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        if (ec) {
            error = "cannot make " + dir.string() + ": " + ec.message();
            return false;
        }
        ::chmod(dir.c_str(), S_IRWXU);
    }
    // Private before anything is made in it.
    if (!make_private(dir, S_IRWXU, log, error))
        return false;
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
    for (const auto& [path, what] : {std::pair{settings_file, "settings file"}, std::pair{database, "database"},
                                     std::pair{dir / registry_file_name, "registry file"}}) {
        if (std::string problem = not_a_file(path, what); !problem.empty()) {
            error = problem;
            return false;
        }
    }

    fs::path new_settings_file = settings_file;
    new_settings_file += ".new";
    if (!fs::exists(settings_file, ec) && fs::exists(database, ec) && fs::is_regular_file(new_settings_file, ec)) {
        // A first set-up that was killed after its database was in place and before its settings.
        fs::rename(new_settings_file, settings_file, ec);
        if (ec) {
            error = "cannot put " + settings_file.string() + " in place: " + ec.message();
            return false;
        }
        log << "finished the interrupted set-up: made " << settings_file.string() << "\n";
    }

    if (!fs::exists(settings_file, ec)) {
        if (fs::exists(database, ec)) {
            error = "the database " + database.string() + " has no settings file " + settings_file.string() +
                    " beside it, so its password is unknown; move the database away to have a new one made";
            return false;
        }
        // The first set-up: the settings go in place last, so that until they are there, the next
        // start begins the set-up afresh.
        const auto settings = new_settings();
        if (!settings) {
            error = "cannot read /dev/urandom to generate the database credentials";
            return false;
        }
        if (!shell::write_settings(new_settings_file, *settings)) {
            error = "cannot write " + new_settings_file.string();
            return false;
        }
        if (!build_demo_database(engine, database, new_settings_file, log, error))
            return false;
        fs::rename(new_settings_file, settings_file, ec);
        if (ec) {
            error = "cannot put " + settings_file.string() + " in place: " + ec.message();
            return false;
        }
        sync_folder(dir);
        log << "made " << settings_file.string() << " (database credentials generated)\n";
    } else {
        const auto settings = shell::read_settings(settings_file);
        if (!settings) {
            error = "cannot read the settings file " + settings_file.string() +
                    ": a line is not name=value or the text is not UTF-8 with a GBK form";
            return false;
        }
        if (settings->database_user.empty() || settings->database_password.empty()) {
            error = "the settings file " + settings_file.string() +
                    " names no database user and password (database_user=, database_password=); put back the "
                    "file set-up made, from a backup";
            return false;
        }
        if (!settings->database_server.empty()) {
            // The workshop's database is on the server: a desk needs no file of its own.
            if (options.demo_shop) {
                error = "the settings file " + settings_file.string() +
                        " names a database server (database_server=): no demo shop is made here; dbeng8.EXE "
                        "--create-server --demo-shop makes one on the server";
                return false;
            }
        } else if (!fs::exists(database, ec)) {
            if (!options.demo_shop) {
                error = "the database " + database.string() +
                        " is missing; the settings file beside it shows the workshop was set up, so no new "
                        "database is made: put the workshop's database back there (from its backup), or start "
                        "with --demo-shop to make a new demo shop in its place";
                return false;
            }
            if (!build_demo_database(engine, database, settings_file, log, error))
                return false;
        } else if (options.demo_shop) {
            error = "the database " + database.string() + " exists: no demo shop is made over it; move it away first";
            return false;
        }
    }
    if (!keep_private(dir, log, error))
        return false;
    return install_pictures(dir, log, error);
}

} // namespace vqcare
