// The settings file: reading its name=value lines into the settings, writing them back with
// owner-only permission, atomically.

#include "shell/settings.h"

#include "runtime/core/encoding.h"
#include "runtime/sys/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string_view>

namespace shell {
namespace {

// One table pairs each name in the file with a member of Settings, and both directions loop over
// it, so a row added there is read and written alike. Reading checks the encoding of the whole
// text before it parses a line, then turns known values from UTF-8 into GBK. Writing turns them
// back, fills a temporary file beside the target and renames it over the target last.
// current_settings applies the reader to the working directory and turns a failed read into empty
// settings.
struct Field {
    const char* name;
    std::string Settings::*member;
};

constexpr Field fields[] = {
    {"product_title", &Settings::product_title},
    {"support_contact", &Settings::support_contact},
    {"shop_title", &Settings::shop_title},
    {"web_service", &Settings::web_service},
    {"database_user", &Settings::database_user},
    {"database_password", &Settings::database_password},
    {"database_server", &Settings::database_server},
};

constexpr std::string_view header =
    "# Settings of the workshop's customer care, made at set-up. It holds the database password:\n"
    "# keep it readable by its owner only.\n";

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    // getline removes only the "\n", so a line ending in "\r\n" still carries its "\r": "vq1 \r"
    // becomes "vq1".
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r'))
        s.remove_suffix(1);
    return s;
}

bool write_all(int fd, std::string_view data) {
    // write may take fewer bytes than offered, so the loop goes on with the rest; a call
    // interrupted by a signal is repeated.
    while (!data.empty()) {
        const ssize_t written = ::write(fd, data.data(), data.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(written));
    }
    return true;
}

} // namespace

std::optional<Settings> read_settings(const std::filesystem::path& file) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec))
        return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad() || !rt::utf8_fits_gbk(content.str()))
        return std::nullopt;

    Settings settings;
    std::istringstream lines(content.str());
    for (std::string line; std::getline(lines, line);) {
        const std::string_view text = trim(line);
        if (text.empty() || text.front() == '#')
            continue;
        const std::size_t equals = text.find('=');
        if (equals == std::string_view::npos)
            return std::nullopt;
        const std::string_view name = trim(text.substr(0, equals));
        const std::string_view value = trim(text.substr(equals + 1));
        // A name without a row changes nothing; for a repeated name the last line wins.
        for (const Field& field : fields) {
            if (name == field.name)
                settings.*field.member = rt::utf8_to_gbk(value);
        }
    }
    return settings;
}

bool write_settings(const std::filesystem::path& file, const Settings& settings) {
    std::string text(header);
    for (const Field& field : fields)
        text += std::string(field.name) + "=" + rt::gbk_to_utf8(settings.*field.member) + "\n";

    std::filesystem::path temporary = file;
    temporary += ".tmp";
    ::unlink(temporary.c_str());
    // O_EXCL makes the open fail if the name exists, hence the unlink before it.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // The mode asked for at creation is narrowed by the umask only, never widened: set it exactly.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && write_all(fd, text) && ::fsync(fd) == 0;
    // The descriptor is closed even when an earlier step failed, and close can itself report a
    // write error.
    const bool closed = ::close(fd) == 0;
    // The rename runs only after all earlier steps succeeded, so until then the target keeps its
    // old content.
    if (!written || !closed || std::rename(temporary.c_str(), file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

Settings current_settings() {
    const std::string directory = rt::current_directory();
    if (directory.empty())
        return {};
    return read_settings(rt::host_path(directory + "/" + settings_file_name)).value_or(Settings{});
}

} // namespace shell
