// Fuzzes the settings file reader with arbitrary file contents: settings that read write back to
// a file that reads as the same settings and writes as the same text again, and a file that does
// not read is left as it was. Any breach aborts.

#include "shell/settings.h"

#include "runtime/test/fuzz_files.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

using rt::test::fuzz_check;
using rt::test::fuzz_file_text;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const fs::path file = rt::test::fuzz_work_dir("settings_fuzz") / "vqcare.ini";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    const auto settings = shell::read_settings(file);
    fuzz_check(fuzz_file_text(file) == text);
    if (!settings)
        return 0;
    const fs::path copy = rt::test::fuzz_work_dir("settings_fuzz") / "copy.ini";
    fuzz_check(shell::write_settings(copy, *settings));
    const std::string written = fuzz_file_text(copy);
    const auto again = shell::read_settings(copy);
    fuzz_check(again.has_value() && *again == *settings);
    fuzz_check(shell::write_settings(copy, *again));
    fuzz_check(fuzz_file_text(copy) == written);
    return 0;
}
