#pragma once
// For fuzzers of file readers: a breach that aborts, a folder of the fuzzing process's own to
// write the inputs into, and a file's bytes.

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>

namespace rt::test {

inline void fuzz_check(bool condition) {
    if (!condition)
        std::abort();
}

// A new folder under the temporary folder, made on the first call, named from `prefix`.
inline const std::filesystem::path& fuzz_work_dir(std::string_view prefix) {
    static const std::filesystem::path dir = [&] {
        std::string pattern = (std::filesystem::temp_directory_path() / (std::string(prefix) + "_XXXXXX")).string();
        fuzz_check(::mkdtemp(pattern.data()) != nullptr);
        return std::filesystem::path(pattern);
    }();
    return dir;
}

inline std::string fuzz_file_text(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace rt::test
