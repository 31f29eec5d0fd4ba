// Fuzzes the registry file reader with arbitrary file contents: a file that loads keeps every
// value through a write and a second load (the file the registry writes reads back as the same
// hives), and a file that does not load leaves the registry empty and in memory only, with the
// reason said and the file as it was. Any breach aborts.

#include "runtime/sys/registry.h"

#include "runtime/test/fuzz_files.h"

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

namespace fs = std::filesystem;

using rt::test::fuzz_check;
using rt::test::fuzz_file_text;

constexpr std::string_view probe_key = "HKEY_current_user\\software\\odbc\\odbc.ini\\autodsn100";

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const fs::path file = rt::test::fuzz_work_dir("registry_fuzz") / "registry.txt";
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;

    rt::Registry registry;
    std::string why;
    if (!registry.open(file, &why)) {
        fuzz_check(!why.empty());
        fuzz_check(registry.file().empty());
        fuzz_check(!registry.has_key(probe_key));
        fuzz_check(fuzz_file_text(file) == text);
        return 0;
    }
    fuzz_check(registry.file() == file);
    // A write rewrites the whole file; what it wrote loads again with the same values.
    fuzz_check(registry.set(probe_key, "start", rt::RegistryType::String, "dbeng8.EXE -Q -c 8m") == 1);
    const std::string written = fuzz_file_text(file);
    rt::Registry again;
    fuzz_check(again.open(file, &why));
    fuzz_check(again.value(probe_key, "START") == registry.value(probe_key, "start"));
    fuzz_check(again.set(probe_key, "start", rt::RegistryType::String, "dbeng8.EXE -Q -c 8m") == 1);
    fuzz_check(fuzz_file_text(file) == written);
    return 0;
}
