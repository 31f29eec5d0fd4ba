// The save chooser for exports and PDFs: proposed name, last folder, and the question before a
// file is replaced.

#include "host/dialogs/save_file.h"

#include "runtime/core/clock.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/sys/files.h"
#include "runtime/sys/registry.h"

#include <filesystem>

namespace host {
namespace {

// The folder and the other kept choices share this one key, since kept_save_choice and
// keep_save_choice both use it. A name passed to them must differ from k_folder's, or the two
// would overwrite each other.
constexpr std::string_view k_key = "HKEY_CURRENT_USER\\Software\\vqcare\\Files";
constexpr std::string_view k_folder = "LastSaveFolder";

// The folder part of a GBK path ("" for a bare file name), with either separator.
std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of("/\\");
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

} // namespace

std::string proposed_file_name(std::string_view title, std::string_view extension) {
    std::string name;
    const std::string trimmed = rt::trim(title);
    // Walks whole characters, not bytes: the second byte of a GBK character can equal '\' or '|',
    // and replacing it would break the character. "A/B" with "csv" gives "A_B_2027-01-04.csv" on
    // that day.
    for (std::size_t i = 0; i < trimmed.size();) {
        const std::size_t n = rt::gbk::char_length_at(trimmed, i);
        const char c = trimmed[i];
        if (n == 1 && (static_cast<unsigned char>(c) < 32 || std::string_view("\\/:*?\"<>|").find(c) != std::string_view::npos))
            name += '_';
        else
            name.append(trimmed, i, n);
        i += n;
    }
    if (name.empty())
        name = "导出";
    return name + "_" + rt::format(rt::Value(rt::Clock::today()), "yyyy-mm-dd") + "." + std::string(extension);
}

std::optional<std::string> ask_save_path(std::string_view dialog_title, std::string_view document_title,
                                         std::string_view extension, std::string_view filter) {
    std::string folder = kept_save_choice(k_folder);
    // The kept folder may have been removed since the last save; the current directory then takes
    // its place.
    if (folder.empty() || !std::filesystem::is_directory(rt::host_path(folder)))
        folder = rt::current_directory();
    rt::FileRequest request;
    request.save = true;
    request.title = std::string(dialog_title);
    const std::string name = proposed_file_name(document_title, extension);
    request.path = folder.empty() ? name : folder + "/" + name;
    request.extension = std::string(extension);
    request.filter = std::string(filter);
    const std::optional<rt::FileAnswer> answer = rt::Runtime::current().front_end().choose_file(request);
    if (!answer || answer->path.empty())
        return std::nullopt;
    // Any answer but 1 (yes) returns nothing, just as a cancelled chooser does, so the caller
    // cannot tell the two apart.
    if (std::filesystem::exists(rt::host_path(answer->path)) &&
        rt::message_box(dialog_title, "文件“" + answer->file + "”已经存在，要替换它吗?", rt::Icon::Question,
                        rt::Buttons::YesNo, 2) != 1)
        return std::nullopt;
    // Kept once the path is settled but before the caller writes, so a failed write still moves
    // the remembered folder. A bare file name leaves the former folder in place.
    if (const std::string chosen = folder_of(answer->path); !chosen.empty())
        keep_save_choice(k_folder, chosen);
    return answer->path;
}

// A missing entry and a kept empty value look the same to the caller.
std::string kept_save_choice(std::string_view name) {
    return rt::registry_get(k_key, name).value_or(std::string());
}

void keep_save_choice(std::string_view name, std::string_view value) {
    rt::registry_set(k_key, name, rt::RegistryType::String, value);
}

void tell_file_written(std::string_view dialog_title, std::string_view done, const std::string& path) {
    rt::message_box(dialog_title, "已" + std::string(done) + "到文件：" + path);
}

void tell_file_not_written(std::string_view dialog_title, std::string_view done, const std::string& path) {
    rt::message_box(dialog_title, std::string(done) + "失败，无法写入文件：" + path, rt::Icon::StopSign);
}

} // namespace host
