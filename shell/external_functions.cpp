// The declarations of the global external functions and their call, which binds the DLL at the
// call and so fails on this system.

#include "shell/external_functions.h"

#include "runtime/core/error.h"
#include "runtime/core/text.h"

#include <string>

namespace shell {
namespace {

using rt::ValueType;
using P = ExternalParameter;

// Short names for the types, to keep each declaration in the table readable; they are local to
// this file.
constexpr ValueType Int = ValueType::Integer;
constexpr ValueType UInt = ValueType::UInt;
constexpr ValueType Long = ValueType::Long;
constexpr ValueType ULong = ValueType::ULong;
constexpr ValueType Bool = ValueType::Boolean;
constexpr ValueType Str = ValueType::String;
// Stands as the third member of a parameter to mark it as passed by reference. A parameter that
// leaves it out takes the default, by value.
constexpr bool ref = true;

const std::vector<ExternalFunction>& declarations() {
    // Built on the first call and kept until the program ends, so references and pointers into it
    // stay valid. Names are views of string literals and need no owner. An empty parameter list,
    // as for `DelBox`, means a call without arguments.
    static const std::vector<ExternalFunction> list = {
        {"FindWindowA", "user32.dll", UInt, {P{"szclass", Str}, P{"szname", Str}}},
        {"FlashWindow", "user32.dll", Bool, {P{"handle", UInt}, P{"bflash", Bool}}},
        {"ImmSimulateHotKey", "IMM32.dll", Bool, {P{"hwnd", ULong}, P{"dwhotkeyid", ULong}}},
        {"GetKeyboardLayout", "user32.dll", ULong, {P{"dwlayout", ULong}}},
        {"ImmIsIME", "IMM32.DLL", Bool, {P{"hklkeyboardlayout", ULong}}},
        {"b64_size", "des64.dll", Int, {P{"size", ULong}, P{"flag", ULong}}},
        {"b64_des",
         "des64.dll",
         Int,
         {P{"in", Str, ref}, P{"out", Str, ref}, P{"key", Str}, P{"size", ULong}, P{"flag", ULong}}},
        {"GetUserNameA", "advapi32.dll", Bool, {P{"uname", Str, ref}, P{"slength", ULong, ref}}},
        {"keybd_event",
         "user32.dll",
         ValueType::None,
         {P{"bvk", Int}, P{"bscan", Int}, P{"dwflags", ULong}, P{"dwextrainfo", ULong}}},
        {"HtmlHelpA",
         "hhctrl.ocx",
         Long,
         {P{"hwnd", Long}, P{"lphelpfile", Str}, P{"wcommand", Long}, P{"dwdata", Str}}},
        {"BringWindowToTop", "user32.dll", ULong, {P{"hwnd", ULong}}},
        {"GetOpenFileNameA", "comdlg32.dll", Long, {P{"openfilename", Str, ref}}},
        {"MultiByteToWideChar",
         "kernel32.dll",
         ULong,
         {P{"codepage", ULong}, P{"dwflags", ULong}, P{"lpmultibytestr", Str}, P{"cchmultibyte", ULong},
          P{"lpwidecharstr", Str, ref}, P{"cchwidechar", ULong}}},
        {"wtsmsOpen", "smsapi.dll", Long, {P{"lpserver", Str}, P{"lpusername", Str}, P{"lpuserpass", Str}}},
        {"wtsmsClose", "smsapi.dll", Long, {P{"hsession", Long}}},
        {"wtsmsSend",
         "smsapi.dll",
         Long,
         {P{"hsession", Long}, P{"lpmobile", Str}, P{"lptext", Str}, P{"ctx", ULong}}},
        {"wtsmsSendEx",
         "smsapi.dll",
         Long,
         {P{"hsession", Long}, P{"lpmobile", Str}, P{"lptext", Str}, P{"ctx", ULong}}},
        {"wtsmsQueryAccount", "smsapi.dll", Long, {P{"hsession", Long}}},
        {"wtsmsGetErrorText", "smsapi.dll", Str, {P{"hsession", Long}}},
        {"OpenBox", "MessageBox.dll", Int, {P{"file", Str}, P{"msg", Str}}},
        {"DelBox", "MessageBox.dll", Int, {}},
        {"CopyFileA", "Kernel32.dll", Bool, {P{"cfrom", Str, ref}, P{"cto", Str, ref}, P{"flag", Bool}}},
        {"DeleteFileA", "Kernel32.dll", Bool, {P{"filename", Str, ref}}},
        {"SetFileAttributesA", "Kernel32.dll", Bool, {P{"filename", Str, ref}, P{"filepropertiy", Str}}},
        {"GetSystemMetrics", "user32.dll", Long, {P{"cdir", Long}}},
    };
    return list;
}

} // namespace

const std::vector<ExternalFunction>& external_functions() {
    return declarations();
}

// The pointer leads into the static list: callers must not free it.
const ExternalFunction* find_external_function(std::string_view name) {
    const std::string wanted = rt::lower(name);
    for (const ExternalFunction& f : declarations()) {
        // Both sides are lower-cased, so "findwindowa" finds `FindWindowA`. The search runs in
        // declaration order and the first match wins, so names that differ only in case would hide
        // one another.
        if (rt::lower(f.name) == wanted)
            return &f;
    }
    return nullptr;
}

// Each path ends in an exception, so no value is returned and `args` is left untouched. The order
// of the checks decides which error a caller sees.
rt::Value call_external_function(std::string_view name, std::span<rt::Value> args) {
    const ExternalFunction* f = find_external_function(name);
    // Must come first, since the checks below read through `f`.
    if (f == nullptr)
        throw rt::RuntimeError("未知的函数：" + std::string(name));
    // Only the number is compared, not the types: `OpenBox` with one argument fails here, with two
    // of any type it reaches the last error.
    if (args.size() != f->parameters.size())
        throw rt::RuntimeError("外部函数 " + std::string(f->name) + " 的参数个数不符");
    // The views are turned into strings because `+` does not join a `std::string` and a
    // `string_view`. The DLL appears in the message just as declared.
    throw rt::RuntimeError("外部函数 " + std::string(f->name) + " 不可用：无法装载 " + std::string(f->dll));
}

} // namespace shell
