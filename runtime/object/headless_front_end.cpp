// The headless front end: message boxes, modal windows, pop-up menus and choosers answered from
// the test's script, the rest recorded; a gap in the script fails the test where it showed.

#include "runtime/object/headless_front_end.h"

#include "runtime/core/encoding.h"
#include "runtime/core/text.h"
#include "runtime/object/object.h"

#include <algorithm>

namespace rt {

namespace {

// Exception texts reach the terminal as they are: readable UTF-8, unlike the runtime's GBK.
std::string describe(const MessageBoxRequest& r) {
    return "title \"" + gbk_to_utf8(r.title) + "\", text \"" + gbk_to_utf8(r.text) + "\"";
}

// Nested entries follow their parent in parentheses, as in "m_file, m_edit (m_cut, m_copy)".
// Disabled items and separators are listed too, so the failure text shows the whole menu.
std::string entry_list(const std::vector<PopupEntry>& entries) {
    std::string list;
    for (const PopupEntry& e : entries) {
        if (!list.empty())
            list += ", ";
        list += gbk_to_utf8(e.name);
        if (!e.items.empty())
            list += " (" + entry_list(e.items) + ")";
    }
    return list;
}

// Depth-first search in menu order: an entry is tested before its own items, and the first match
// wins. `wanted` must already be lower case, since only the entry's name is folded here. The
// result points into `entries` and lives no longer than they do.
const PopupEntry* find_entry(const std::vector<PopupEntry>& entries, const std::string& wanted) {
    for (const PopupEntry& e : entries) {
        if (lower(e.name) == wanted)
            return &e;
        if (const PopupEntry* inner = find_entry(e.items, wanted))
            return inner;
    }
    return nullptr;
}

} // namespace

int HeadlessFrontEnd::message_box(const MessageBoxRequest& request) {
    // Recorded before any check, so a box that fails the test still appears in boxes(), with
    // answer 0.
    m_boxes.push_back(MessageBoxRecord{request, 0});
    int answer = 0;
    if (m_answers.empty()) {
        if (m_unscripted == UnscriptedBoxes::Fail)
            throw FrontEndScriptError("message box without a scripted answer: " + describe(request));
        answer = request.default_button;
    } else {
        // The answer leaves the queue before it is compared, so a mismatch uses it up as well.
        ScriptedAnswer scripted = std::move(m_answers.front());
        m_answers.pop_front();
        if ((scripted.title && *scripted.title != request.title) ||
            (scripted.text && *scripted.text != request.text)) {
            MessageBoxRequest expected{scripted.title.value_or("(any)"), scripted.text.value_or("(any)")};
            throw FrontEndScriptError("message box " + describe(request) + " where the script expects " +
                                      describe(expected));
        }
        // Buttons count from 1: for a box with two buttons, 1 and 2 pass while 0 and 3 throw.
        if (scripted.button < 1 || scripted.button > button_count(request.buttons))
            throw FrontEndScriptError("scripted answer " + std::to_string(scripted.button) +
                                      " is not a button of the box " + describe(request));
        answer = scripted.button;
    }
    m_boxes.back().answer = answer;
    return answer;
}

// ---- modal windows ----

void HeadlessFrontEnd::script_modal(std::string_view class_name, ModalScript script) {
    m_modal_scripts.push_back(ModalEntry{lower(class_name), std::move(script)});
}

void HeadlessFrontEnd::run_modal(Object& window) {
    const std::string name = lower(window.class_name());
    m_modal_windows.push_back(window.class_name());
    // The first entry of the class is taken, so scripts of one class run in the order queued,
    // whatever scripts of other classes stand between them.
    auto it = std::find_if(m_modal_scripts.begin(), m_modal_scripts.end(),
                           [&](const ModalEntry& e) { return e.class_name == name; });
    if (it == m_modal_scripts.end())
        throw FrontEndScriptError("modal window " + gbk_to_utf8(window.class_name()) +
                                  " opened without a script for it");
    // The script is moved out and its entry erased before it runs: it may open another modal
    // window or queue more scripts, which changes the deque and would invalidate `it`.
    ModalScript script = std::move(it->script);
    m_modal_scripts.erase(it);
    // Taken while the window surely exists. The script is expected to close it, so afterwards only
    // this reference and the copied name are used, not `window`.
    ObjectRef ref = window.ref();
    script(window);
    if (ref.is_valid())
        throw FrontEndScriptError("modal window " + gbk_to_utf8(name) + " is still open after its script");
}

// ---- windows shown ----

void HeadlessFrontEnd::show_window(Object& window) {
    ObjectRef ref = window.ref();
    // Showing a window that is already listed changes nothing; it keeps its place in the order.
    if (std::find(m_shown_refs.begin(), m_shown_refs.end(), ref) != m_shown_refs.end())
        return;
    m_shown_refs.push_back(ref);
    m_shown.push_back(window.class_name());
}

void HeadlessFrontEnd::hide_window(Object& window) {
    auto it = std::find(m_shown_refs.begin(), m_shown_refs.end(), window.ref());
    if (it == m_shown_refs.end())
        return;
    // m_shown and m_shown_refs run in parallel, so the same index goes from both. The name goes
    // first because erasing from m_shown_refs invalidates `it`, which gives the index.
    m_shown.erase(m_shown.begin() + (it - m_shown_refs.begin()));
    m_shown_refs.erase(it);
}

void HeadlessFrontEnd::window_closed(Object& window) {
    // Does nothing more when the window was hidden before it closed.
    hide_window(window);
}

// ---- pop-up menus ----

ObjectRef HeadlessFrontEnd::pop_menu(const PopupRequest& request) {
    m_popups.push_back(PopupRecord{request, std::string()});
    if (m_popup_choices.empty())
        throw FrontEndScriptError("pop-up menu without a scripted choice; it shows: " +
                                  entry_list(request.entries));
    std::string choice = std::move(m_popup_choices.front());
    m_popup_choices.pop_front();
    // An empty choice is what dismiss_popup queues; the record's `chosen` stays empty.
    if (choice.empty())
        return ObjectRef();
    const PopupEntry* entry = find_entry(request.entries, lower(choice));
    // An item with entries of its own only opens them, so it cannot be the choice; one of its
    // inner items can.
    if (entry == nullptr || entry->separator || !entry->enabled || !entry->items.empty())
        throw FrontEndScriptError("the pop-up menu has no item " + gbk_to_utf8(choice) +
                                  " a person could choose; it shows: " + entry_list(request.entries));
    m_popups.back().chosen = entry->name;
    return entry->item;
}

// ---- choosers ----

std::optional<std::int32_t> HeadlessFrontEnd::choose_color(ColorRequest& request) {
    m_color_requests.push_back(request);
    if (m_colors.empty())
        throw FrontEndScriptError("colour chooser without a scripted answer");
    // An empty optional in the queue is a cancelled chooser, unlike an empty queue, which throws.
    std::optional<std::int32_t> answer = m_colors.front();
    m_colors.pop_front();
    return answer;
}

std::optional<FileAnswer> HeadlessFrontEnd::choose_file(const FileRequest& request) {
    m_file_requests.push_back(request);
    if (m_files.empty())
        throw FrontEndScriptError("file chooser without a scripted answer: title \"" +
                                  gbk_to_utf8(request.title) + "\"");
    std::optional<FileAnswer> answer = std::move(m_files.front());
    m_files.pop_front();
    return answer;
}

// ---- printing ----

bool HeadlessFrontEnd::print_job_started(const PrintJobInfo& job) {
    bool started = true;
    // The cancellation serves one dialog; jobs without a dialog leave it pending.
    if (job.dialog && m_cancel_print_dialog) {
        m_cancel_print_dialog = false;
        started = false;
    }
    // A refused job is recorded too, with `started` false, so end_print_job passes over it.
    m_print_jobs.push_back(PrintJobRecord{job, started, std::nullopt, {}});
    return started;
}

bool HeadlessFrontEnd::RecordingSink::open_job(std::string_view name, bool show_dialog) {
    return m_front.print_job_started(PrintJobInfo{std::string(name), show_dialog});
}

void HeadlessFrontEnd::RecordingSink::print(PrintedJob job) {
    const std::size_t count = job.pages.size();
    // The pages move into the record that end_print_job returns. Jobs are matched by name alone,
    // so the dialog flag passed here plays no part in the search.
    m_front.end_print_job(PrintJobInfo{job.name, false}, count).printed = std::move(job.pages);
}

void HeadlessFrontEnd::print_job_ended(const PrintJobInfo& job, std::size_t pages) {
    end_print_job(job, pages);
}

// ---- long work ----

bool HeadlessFrontEnd::progress(const ProgressReport& report) {
    bool go_on = true;
    // Counts down to the cancelled report: set to 3, two reports answer true and the third false.
    // The counter then rests at 0, so later reports answer true again.
    if (m_cancel_progress_at > 0 && --m_cancel_progress_at == 0)
        go_on = false;
    m_progress.push_back(ProgressRecord{report, false, go_on});
    return go_on;
}

void HeadlessFrontEnd::progress_ended(const ProgressReport& report) {
    m_progress.push_back(ProgressRecord{report, true, true});
}

PrintJobRecord& HeadlessFrontEnd::end_print_job(const PrintJobInfo& job, std::size_t pages) {
    // Searched from the newest back: of two open jobs with the same name, the one started later is
    // ended first.
    for (auto it = m_print_jobs.rbegin(); it != m_print_jobs.rend(); ++it) {
        if (it->job.name == job.name && it->started && !it->pages) {
            it->pages = pages;
            return *it;
        }
    }
    // An end without a matching open job is kept as a record of its own, with `started` false and
    // its page count set. The returned reference holds only until the next job is recorded.
    m_print_jobs.push_back(PrintJobRecord{job, false, pages, {}});
    return m_print_jobs.back();
}

} // namespace rt
