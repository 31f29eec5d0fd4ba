// The registry stand-in: key parsing (hive, backslash-separated parts, ASCII case folded), the
// in-memory hives, the test hook that makes writes fail, and the hive file, rewritten whole
// through a temporary file and a rename so that a failed write never leaves half a file.

#include "runtime/sys/registry.h"

#include "runtime/core/encoding.h"
#include "runtime/core/text.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace rt {
namespace {

// Hive names must stay in lower case, because is_valid_key compares them with an already folded
// part.
constexpr std::string_view machine_hive = "hkey_local_machine";
constexpr std::string_view user_hive = "hkey_current_user";

// open() skips lines that begin with '#'. Each save writes this header afresh, so other comments
// added to the file by hand are lost at the next write.
constexpr std::string_view file_header =
    "# Registry of the workshop application: machine-wide and per-user keys.\n"
    "# Each [key] line is followed by its values, \"name\"=type:\"data\"; %XX stands for the byte XX.\n";

// The parts of a key between its backslashes. A double-byte character whose trail byte is 0x5C
// (a backslash) belongs to its part.
std::vector<std::string_view> key_parts(std::string_view key) {
    // The views point into `key`, which must outlive them. The list is never empty: "" gives one
    // empty part, and a closing backslash gives an empty last part, which is_valid_key refuses.
    std::vector<std::string_view> parts;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < key.size();) {
        if (key[i] == '\\') {
            parts.push_back(key.substr(begin, i - begin));
            begin = ++i;
        } else {
            i += gbk::char_length_at(key, i);
        }
    }
    parts.push_back(key.substr(begin));
    return parts;
}

// A key the registry can hold: a hive, then parts none of which is empty.
bool is_valid_key(const std::vector<std::string_view>& parts) {
    const std::string hive = lower(parts.front());
    if (hive != machine_hive && hive != user_hive)
        return false;
    for (std::string_view part : parts)
        if (part.empty())
            return false;
    return true;
}

// Builds the map key for the first `count` parts, so set() can also name the keys above:
// HKEY_CURRENT_USER\Software\Shop with a count of 2 gives hkey_current_user\software.
std::string join_folded(const std::vector<std::string_view>& parts, std::size_t count) {
    std::string folded;
    for (std::size_t i = 0; i < count; ++i) {
        if (i > 0)
            folded += '\\';
        folded += lower(parts[i]);
    }
    return folded;
}

// Has to stay the inverse of type_of_name: a name written here but unknown there would make open()
// refuse the whole file.
std::string_view type_name(RegistryType type) {
    switch (type) {
    case RegistryType::String:
        return "string";
    }
    return "string";
}

std::optional<RegistryType> type_of_name(std::string_view name) {
    if (name == "string")
        return RegistryType::String;
    return std::nullopt;
}

void append_escaped_byte(std::string& out, unsigned char byte) {
    // Exactly enough for the percent sign, two digits and the closing zero. The byte arrives
    // unsigned, so 0xFF prints as %FF instead of a sign-extended number.
    char buffer[4];
    std::snprintf(buffer, sizeof buffer, "%%%02X", byte);
    out += buffer;
}

// The GBK text with every byte that cannot stand in the file as it is written as %XX: control
// bytes, the quote, the percent sign, and bytes that are not a GBK character with a UTF-8 form (a
// cut double-byte character, an unassigned pair). The result converts to UTF-8 and back exactly.
std::string escape(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t width = gbk::char_length_at(text, i);
        const std::string_view ch = text.substr(i, width);
        const auto first = static_cast<unsigned char>(ch[0]);
        // The percent sign is escaped so that a value holding the text %41 does not come back as
        // A, and a line break becomes %0A so that each value keeps to one line. Brackets can stay,
        // since open() strips only the outer pair.
        const bool plain = width == 2 ? utf8_to_gbk(gbk_to_utf8(ch)) == ch
                                      : first >= 0x20 && first < 0x7F && first != '%' && first != '"';
        if (plain) {
            out += ch;
        } else {
            for (char byte : ch)
                append_escaped_byte(out, static_cast<unsigned char>(byte));
        }
        i += width;
    }
    return out;
}

int hex_digit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

std::optional<std::string> unescape(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    // Going byte by byte is enough in GBK text: '%' is 0x25, below 0x40, the lowest trail byte, so
    // it is never half of a character.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        // Two digits must follow: in "%41" the sum is 2 against a size of 3 and passes, while "%4"
        // is refused.
        if (i + 2 >= text.size())
            return std::nullopt;
        const int high = hex_digit(text[i + 1]);
        const int low = hex_digit(text[i + 2]);
        if (high < 0 || low < 0)
            return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

// write may take only part of the data, so the rest is offered again until none is left; a call
// interrupted by a signal is repeated.
bool write_all(int fd, std::string_view data) {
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

Registry& Registry::application() {
    static Registry registry;
    return registry;
}

bool Registry::open(const std::filesystem::path& file, std::string* why) {
    std::lock_guard lock(m_mutex);
    // Emptied before any check, so every refusal leaves a registry in memory only. As m_file is
    // set only at the end, a later set() cannot overwrite a file that was refused.
    m_file.clear();
    m_keys.clear();
    const auto refuse = [&](std::string_view reason) {
        if (why)
            *why = "the registry file " + file.string() + " " + std::string(reason);
        return false;
    };

    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file, error);
    if (!std::filesystem::exists(status)) {
        // A failed lookup, such as one in a folder that may not be searched, also counts as not
        // existing above. It is refused, because a file may well be there.
        if (error && error != std::errc::no_such_file_or_directory)
            return refuse("cannot be looked at: " + error.message());
        m_file = file;
        return true;
    }
    if (std::filesystem::is_directory(status))
        return refuse("is a folder, not a file; move it away");
    if (!std::filesystem::is_regular_file(status))
        return refuse("is not a plain file; move it away");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return refuse("cannot be read (no permission?)");
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad())
        return refuse("cannot be read");
    if (!utf8_fits_gbk(content.str()))
        return refuse("is not UTF-8 text with a GBK form; put back its backup or move it away");

    // The lines are read into their own hives first, so a damaged file loads nothing.
    Keys keys;
    // Stays valid while more keys are added, since std::map does not move its elements.
    Key* current = nullptr;
    std::istringstream lines(utf8_to_gbk(content.str()));
    int number = 0;
    const auto damaged = [&] { return refuse("has a line it cannot be read from (line " + std::to_string(number) +
                                             "); put back its backup or move it away"); };
    for (std::string line; std::getline(lines, line);) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        if (line[0] == '[') {
            // "[]" gets past this test, but its name is one empty part and is_valid_key refuses
            // it.
            if (line.back() != ']' || line.size() < 2)
                return damaged();
            const auto name = unescape(std::string_view(line).substr(1, line.size() - 2));
            if (!name)
                return damaged();
            const auto parts = key_parts(*name);
            if (!is_valid_key(parts))
                return damaged();
            // A key that appears twice in the file goes on filling the same entry, and its last
            // spelling is kept.
            current = &keys[join_folded(parts, parts.size())];
            current->name = *name;
            continue;
        }
        // "name"=type:"data"
        const std::size_t name_end = line.find('"', 1);
        // Quotes inside a name are written as %22, so the first quote found ends the name. The
        // colon is sought from there, so names and data may contain colons.
        const std::size_t colon = name_end == std::string::npos ? name_end : line.find(':', name_end);
        // The '=' right after the name puts the colon at least two places past name_end, so the
        // lengths below cannot wrap. The size test makes the opening and closing quotes of the
        // data two different characters.
        if (current == nullptr || line[0] != '"' || colon == std::string::npos || line[name_end + 1] != '='
            || colon + 2 >= line.size() || line[colon + 1] != '"' || line.back() != '"')
            return damaged();
        const auto name = unescape(std::string_view(line).substr(1, name_end - 1));
        const auto type = type_of_name(std::string_view(line).substr(name_end + 2, colon - name_end - 2));
        // For "Dsn"=string:"shop", name_end is 4, colon 12 and the size 19: the type is 6
        // characters from 6, the data 4 characters from 14.
        const auto data = unescape(std::string_view(line).substr(colon + 2, line.size() - colon - 3));
        if (!name || !type || !data)
            return damaged();
        current->values[lower(*name)] = Entry{*name, RegistryValue{*type, *data}};
    }
    m_file = file;
    m_keys = std::move(keys);
    return true;
}

void Registry::close() {
    std::lock_guard lock(m_mutex);
    m_file.clear();
    m_keys.clear();
}

std::filesystem::path Registry::file() const {
    std::lock_guard lock(m_mutex);
    // Returned as a copy, since a reference would be read after the lock is released.
    return m_file;
}

int Registry::set(std::string_view key, std::string_view value_name, RegistryType type, std::string_view value) {
    std::lock_guard lock(m_mutex);
    const auto parts = key_parts(key);
    if (!is_valid_key(parts))
        return -1;
    for (const auto& prefix : m_failing_prefixes) {
        bool under = prefix.size() <= parts.size();
        for (std::size_t i = 0; under && i < prefix.size(); ++i)
            under = lower(parts[i]) == prefix[i];
        if (under)
            return -1;
    }

    // Taken before the first change, so that a failed save undoes the new parent keys, the names
    // and the value together.
    Keys before = m_keys;
    Key* target = nullptr;
    std::size_t written_length = 0;
    for (std::size_t count = 1; count <= parts.size(); ++count) {
        // The extra 1 is the backslash before each later part. For HKEY_CURRENT_USER\Software the
        // lengths are 17 and 26, which cut the key at a part's end in its original spelling.
        written_length += (count > 1 ? 1 : 0) + parts[count - 1].size();
        auto [it, inserted] = m_keys.try_emplace(join_folded(parts, count));
        if (inserted)
            it->second.name = std::string(key.substr(0, written_length));
        // After the last round this is the full key; the rounds before it only make sure that the
        // keys above exist.
        target = &it->second;
    }
    auto [entry, inserted] = target->values.try_emplace(lower(value_name));
    if (inserted)
        entry->second.name = std::string(value_name);
    entry->second.value = RegistryValue{type, std::string(value)};

    if (!save_locked()) {
        m_keys = std::move(before);
        return -1;
    }
    return 1;
}

std::optional<RegistryValue> Registry::value(std::string_view key, std::string_view value_name) const {
    std::lock_guard lock(m_mutex);
    const auto parts = key_parts(key);
    // No validity check is needed: neither set() nor open() stores an invalid key, so one is
    // simply not found.
    const auto found = m_keys.find(join_folded(parts, parts.size()));
    if (found == m_keys.end())
        return std::nullopt;
    const auto entry = found->second.values.find(lower(value_name));
    if (entry == found->second.values.end())
        return std::nullopt;
    return entry->second.value;
}

bool Registry::has_key(std::string_view key) const {
    std::lock_guard lock(m_mutex);
    const auto parts = key_parts(key);
    // Keys that set() created on the way to a deeper one count too, even without values of their
    // own.
    return m_keys.count(join_folded(parts, parts.size())) > 0;
}

void Registry::fail_writes_under(std::string_view key_prefix) {
    std::lock_guard lock(m_mutex);
    // Empty parts are dropped, so a closing backslash makes no difference. A prefix of "" ends up
    // with no parts, which matches every key and makes all writes fail.
    std::vector<std::string> folded;
    for (std::string_view part : key_parts(key_prefix))
        if (!part.empty())
            folded.push_back(lower(part));
    m_failing_prefixes.push_back(std::move(folded));
}

void Registry::clear_write_failures() {
    std::lock_guard lock(m_mutex);
    m_failing_prefixes.clear();
}

// The caller must hold m_mutex; locking it again here would deadlock, as it is not recursive.
// Without a file there is nothing to write and the save counts as done.
bool Registry::save_locked() const {
    if (m_file.empty())
        return true;
    std::string text(file_header);
    // Keys without values are written as well, so has_key gives the same answer after a reload.
    for (const auto& [folded, key] : m_keys) {
        text += '[' + escape(key.name) + "]\n";
        for (const auto& [folded_name, entry] : key.values)
            text += '"' + escape(entry.name) + "\"=" + std::string(type_name(entry.value.type)) + ":\""
                    + escape(entry.value.data) + "\"\n";
    }
    const std::string utf8 = gbk_to_utf8(text);

    // Placed beside the real file so that the rename stays within one file system, where it
    // replaces the old file in one step.
    std::filesystem::path temporary = m_file;
    temporary += ".tmp";
    // The registry names where the shop's database lies: its owner's alone, whatever the umask.
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd < 0)
        return false;
    // The mode given to open applies only to a newly created file, so fchmod also covers a
    // leftover temporary one, before any data goes in. The fsync comes before the rename, so the
    // final name does not point at data that has yet to reach the disk.
    const bool written = ::fchmod(fd, S_IRUSR | S_IWUSR) == 0 && write_all(fd, utf8) && ::fsync(fd) == 0;
    // Kept out of the chain above so that the descriptor is closed even when a step there failed.
    const bool closed = ::close(fd) == 0;
    if (!written || !closed || std::rename(temporary.c_str(), m_file.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    return true;
}

int registry_set(std::string_view key, std::string_view value_name, RegistryType type, std::string_view value) {
    return Registry::application().set(key, value_name, type, value);
}

std::optional<std::string> registry_get(std::string_view key, std::string_view value_name) {
    // Not const, so that the string can be moved out below; it is value()'s own copy, and the
    // stored entry keeps its data.
    auto found = Registry::application().value(key, value_name);
    if (!found)
        return std::nullopt;
    return std::move(found->data);
}

} // namespace rt
