// The colour and file choosers and the beep, through the front end.

#include "runtime/ui/dialogs.h"

#include "runtime/object/event_dispatch.h"
#include "runtime/object/runtime.h"

namespace rt {

namespace {

// Hands the choosers and the beep to the current runtime's front end and turns the answer into the
// scripts' 1 or 0. The caller's variables are written only once there is an answer, so a cancelled
// chooser leaves them as they were.
std::int32_t choose_file(bool save, std::string_view title, std::string& path, std::string& file,
                         std::string_view extension, std::string_view filter) {
    FileRequest request{save, std::string(title), path, std::string(extension), std::string(filter)};
    std::optional<FileAnswer> answer;
    {
        // The braces end the nested loop as soon as the answer is in, before the caller's
        // variables change.
        EventLoop::NestedLoop nested(event_loop());
        answer = Runtime::current().front_end().choose_file(request);
    }
    if (!answer)
        return 0;
    path = answer->path;
    file = answer->file;
    return 1;
}

} // namespace

std::int32_t choose_color(std::int32_t& color, std::vector<std::int32_t>& custom_colors) {
    ColorRequest request{color, custom_colors};
    std::optional<std::int32_t> chosen;
    {
        EventLoop::NestedLoop nested(event_loop());
        chosen = Runtime::current().front_end().choose_color(request);
    }
    if (!chosen)
        return 0;
    color = *chosen;
    // The front end works on the request's own list, which goes back to the caller only with a
    // chosen colour; after a cancel it is dropped.
    custom_colors = std::move(request.custom);
    return 1;
}

std::int32_t get_file_open_name(std::string_view title, std::string& path, std::string& file,
                                std::string_view extension, std::string_view filter) {
    return choose_file(false, title, path, file, extension, filter);
}

std::int32_t get_file_save_name(std::string_view title, std::string& path, std::string& file,
                                std::string_view extension, std::string_view filter) {
    return choose_file(true, title, path, file, extension, filter);
}

void beep(int count) {
    if (count >= 1)
        Runtime::current().front_end().beep(count);
}

} // namespace rt
