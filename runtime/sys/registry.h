#pragma once
// The registry stand-in: the machine-wide (HKEY_LOCAL_MACHINE) and per-user (HKEY_CURRENT_USER)
// keys the application writes at start-up and the database layer reads to find its driver and
// data source. Both hives live in one text file (UTF-8 on disk, GBK in memory); every write
// rewrites the file atomically.

#include <filesystem>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace rt {

// Value types of a registry write. The application writes only strings.
enum class RegistryType {
    String, // REG_SZ
};

struct RegistryValue {
    RegistryType type = RegistryType::String;
    std::string data;
    friend bool operator==(const RegistryValue&, const RegistryValue&) = default;
};

// Keys are written with backslashes and begin with their hive ("HKEY_LOCAL_MACHINE\Software\...",
// "HKEY_current_user\software\..."). Key and value names compare without regard to ASCII case and
// keep the spelling of their first write.
class Registry {
public:
    // An empty registry kept in memory only, until open() binds it to a file.
    Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // The registry behind registry_set and registry_get; the application opens it on its file at
    // start.
    static Registry& application();

    // Binds the registry to `file` and loads it; a missing file is an empty registry, created by
    // the first write (readable and writable by its owner only). Answers false, and leaves the
    // registry empty and in memory only, when the file is not a plain file, cannot be read or
    // holds a line it cannot read (the file is left as it is); `why`, when given, then says which
    // (UTF-8, naming the file).
    bool open(const std::filesystem::path& file, std::string* why = nullptr);
    // Forgets the file and every key: an empty registry in memory only.
    void close();
    std::filesystem::path file() const;

    // Writes one value, creating the key and the keys above it. Answers 1 when written, -1 when
    // not: a key outside the two hives or with an empty part, a key under a failing prefix, or a
    // file that cannot be written (the registry then stays as it was).
    int set(std::string_view key, std::string_view value_name, RegistryType type, std::string_view value);
    std::optional<RegistryValue> value(std::string_view key, std::string_view value_name) const;
    bool has_key(std::string_view key) const;

    // Test hook: every later write to `key_prefix` or a key below it answers -1 and changes
    // nothing, as a write to a key the user has no right to. Prefixes match whole key parts.
    void fail_writes_under(std::string_view key_prefix);
    void clear_write_failures();

private:
    struct Entry {
        std::string name; // as first written
        RegistryValue value;
    };
    struct Key {
        std::string name; // the whole key as first written
        std::map<std::string, Entry> values; // by folded value name
    };
    using Keys = std::map<std::string, Key>; // by folded key

    bool save_locked() const;

    mutable std::mutex m_mutex;
    std::filesystem::path m_file;
    Keys m_keys;
    std::vector<std::vector<std::string>> m_failing_prefixes; // folded key parts
};

// The application's registry write: 1 written, -1 failed.
int registry_set(std::string_view key, std::string_view value_name, RegistryType type, std::string_view value);
// The data of a value of the application's registry; nothing when the key or the value is missing.
std::optional<std::string> registry_get(std::string_view key, std::string_view value_name);

} // namespace rt
