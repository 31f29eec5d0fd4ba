// Windows-style GBK paths mapped to the host's file system: separators, the encoding, the place
// of relative paths, and the part-by-part case-insensitive lookup; the file-exists test and the
// current directory on top of it.

#include "runtime/sys/files.h"

#include "runtime/core/encoding.h"
#include "runtime/core/text.h"

#include <algorithm>
#include <fstream>
#include <optional>
#include <vector>

#include <unistd.h>

namespace rt {
namespace {

namespace fs = std::filesystem;

// Folds ASCII letters only; every byte of a multi-byte UTF-8 character is 0x80 or above, so the
// host's names can be folded byte by byte.
std::string fold_ascii(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return folded;
}

// The entry of `folder` whose name equals `name` without regard to ASCII case; of several, the
// first in byte order, so the answer does not depend on the order the folder lists them in.
std::optional<fs::path> entry_ignoring_case(const fs::path& folder, const fs::path& name) {
    const std::string wanted = fold_ascii(name.native());
    std::vector<std::string> matches;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string candidate = it->path().filename().native();
        if (fold_ascii(candidate) == wanted)
            matches.push_back(candidate);
    }
    if (matches.empty())
        return std::nullopt;
    return folder / *std::min_element(matches.begin(), matches.end());
}

// The path with slashes for its separators, still GBK.
std::string with_slashes(std::string_view path) {
    std::string out;
    out.reserve(path.size());
    for (std::size_t i = 0; i < path.size();) {
        const std::size_t width = gbk::char_length_at(path, i);
        if (width == 1 && path[i] == '\\')
            out += '/';
        else
            out.append(path.substr(i, width));
        i += width;
    }
    return out;
}

} // namespace

fs::path host_path(std::string_view path) {
    std::string slashed = with_slashes(path);
    const bool absolute = !path.empty() && path[0] == '/';
    if (!absolute) {
        const std::size_t first = slashed.find_first_not_of('/');
        slashed.erase(0, first == std::string::npos ? slashed.size() : first);
    }
    fs::path written(gbk_to_utf8(slashed));
    std::error_code error;
    if (!absolute) {
        const fs::path here = fs::current_path(error);
        if (error)
            return written;
        written = here / written;
    }
    if (fs::exists(written, error))
        return written;

    fs::path found = written.root_path();
    const fs::path parts = written.relative_path();
    auto part = parts.begin();
    const auto end = parts.end();
    for (; part != end; ++part) {
        const fs::path exact = found / *part;
        if (*part == "." || *part == ".." || fs::exists(exact, error)) {
            found = exact;
            continue;
        }
        const auto matched = entry_ignoring_case(found, *part);
        if (!matched)
            break;
        found = *matched;
    }
    for (; part != end; ++part)
        found /= *part;
    return found;
}

bool file_exists(std::string_view path) {
    if (path.empty())
        return false;
    std::error_code error;
    return fs::is_regular_file(host_path(path), error);
}

std::string current_directory() {
    std::error_code error;
    const fs::path here = fs::current_path(error);
    if (error)
        return {};
    return utf8_to_gbk(here.native());
}

int change_directory(std::string_view path) {
    if (path.empty())
        return -1;
    std::error_code error;
    fs::current_path(host_path(path), error);
    return error ? -1 : 1;
}

fs::path partial_path(const fs::path& path) {
    fs::path partial = path;
    partial += ".part" + std::to_string(::getpid());
    return partial;
}

bool put_in_place(const fs::path& partial, const fs::path& path) {
    std::error_code ec;
    fs::rename(partial, path, ec);
    if (!ec)
        return true;
    fs::remove(partial, ec);
    return false;
}

bool write_whole_file(const fs::path& path, std::string_view bytes) {
    const fs::path partial = partial_path(path);
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    if (!file)
        return false;
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
        std::error_code ec;
        fs::remove(partial, ec);
        return false;
    }
    return put_in_place(partial, path);
}

} // namespace rt
