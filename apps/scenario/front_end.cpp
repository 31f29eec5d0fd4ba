// The scenario's front end and transcript: message boxes answered from the scenario's queue or
// with their default button, and every box, window and beep a person would notice written down.

#include "apps/scenario/front_end.h"

#include "runtime/core/encoding.h"
#include "runtime/core/text.h"
#include "runtime/object/object.h"
#include "runtime/ui/window.h"

#include <algorithm>

namespace scenario {

// Records a scenario run as indented text and answers the dialogs the run opens. The
// ScenarioFrontEnd overrides pass each event to HeadlessFrontEnd and write a note to the
// Transcript, which is held by reference and so must outlive the front end. Box answers come from
// the base's queue and pop-up choices from m_popup_items; both have to be queued before the event
// arrives. Commands are indented two spaces per depth and notes four more, so at depth 1 they
// start after 2 and 6 spaces.
void Transcript::command(int line, std::string_view source) {
    m_out << std::string(static_cast<std::size_t>(m_depth) * 2, ' ') << line << ": " << source << '\n';
}

void Transcript::note(std::string_view text) {
    m_out << std::string(static_cast<std::size_t>(m_depth) * 2 + 4, ' ') << masked(text) << '\n';
}

std::string Transcript::masked(std::string_view text) const {
    std::string out(text);
    // An empty path would match at every position, and the loop below would insert the placeholder
    // without end.
    if (m_workdir.empty())
        return out;
    // The placeholder is 9 characters long, so the search resumes just behind it; a path that also
    // occurs inside "<workdir>" would otherwise be found again forever.
    for (std::size_t at = out.find(m_workdir); at != std::string::npos; at = out.find(m_workdir, at + 9))
        out.replace(at, m_workdir.size(), "<workdir>");
    return out;
}

std::string quote(std::string_view gbk) {
    // Converting first matters: the second byte of a GBK character can equal a backslash, while in
    // UTF-8 the bytes of a multi-byte character never look like ASCII, so escaping byte by byte
    // cannot split one.
    const std::string utf8 = rt::gbk_to_utf8(gbk);
    std::string out = "\"";
    for (char c : utf8) {
        switch (c) {
        case '"': out += "\\\""; break;
        case '\\': out += "\\\\"; break;
        case '\n': out += "\\n"; break;
        case '\r': out += "\\r"; break;
        case '\t': out += "\\t"; break;
        default: out += c;
        }
    }
    return out + "\"";
}

std::string_view icon_name(rt::Icon icon) {
    switch (icon) {
    case rt::Icon::Information: return "information";
    case rt::Icon::StopSign: return "stopsign";
    case rt::Icon::Exclamation: return "exclamation";
    case rt::Icon::Question: return "question";
    }
    return "information";
}

std::string button_name(rt::Buttons buttons, int n) {
    // Rows are indexed by the numeric value of rt::Buttons, so their order must follow that enum;
    // unused places are padded with "".
    static const char* const names[][3] = {
        {"OK", "", ""},          {"OK", "Cancel", ""},       {"Yes", "No", ""},
        {"Yes", "No", "Cancel"}, {"Retry", "Cancel", ""},    {"Abort", "Retry", "Ignore"},
    };
    // Buttons count from 1. A number outside the set is written as a number, so 0 gives "0"
    // instead of reading outside the table.
    if (n < 1 || n > rt::button_count(buttons))
        return std::to_string(n);
    return names[static_cast<int>(buttons)][n - 1];
}

std::string button_set_name(rt::Buttons buttons) {
    std::string set;
    for (int n = 1; n <= rt::button_count(buttons); ++n)
        set += (n > 1 ? "/" : "") + button_name(buttons, n);
    return set;
}

ScenarioFrontEnd::ScenarioFrontEnd(Transcript& transcript) : m_transcript(transcript) {
    set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
}

int ScenarioFrontEnd::message_box(const rt::MessageBoxRequest& request) {
    // Read before the base call, which may use up the last queued answer; asked afterwards, that
    // box would be marked as unanswered.
    const bool scripted = answers_left() > 0;
    const std::string box = "box " + quote(request.title) + " " + quote(request.text) + " (" +
                            std::string(icon_name(request.icon)) + ", " + button_set_name(request.buttons) + ")";
    int answer = 0;
    try {
        answer = rt::HeadlessFrontEnd::message_box(request);
    } catch (...) {
        // A box the base refuses to answer still gets its line, without an answer, before the
        // error travels on.
        m_transcript.note(box);
        throw;
    }
    m_transcript.note(box + " -> " + button_name(request.buttons, answer) +
                      (scripted ? "" : " (no answer given: the default button)"));
    return answer;
}

void ScenarioFrontEnd::show_window(rt::Object& window) {
    // Comparing the count before and after the base call keeps a repeated show of a visible window
    // out of the transcript.
    const std::size_t before = shown_windows().size();
    rt::HeadlessFrontEnd::show_window(window);
    if (shown_windows().size() > before)
        m_transcript.note("window " + rt::gbk_to_utf8(window.class_name()) + " shown");
}

void ScenarioFrontEnd::hide_window(rt::Object& window) {
    const std::size_t before = shown_windows().size();
    rt::HeadlessFrontEnd::hide_window(window);
    const auto* w = dynamic_cast<const rt::Window*>(&window);
    // A window that is closing is reported once, as closed.
    if (shown_windows().size() < before && (w == nullptr || !w->is_closing()))
        m_transcript.note("window " + rt::gbk_to_utf8(window.class_name()) + " hidden");
}

void ScenarioFrontEnd::window_closed(rt::Object& window) {
    rt::HeadlessFrontEnd::window_closed(window);
    m_transcript.note("window " + rt::gbk_to_utf8(window.class_name()) + " closed");
}

void ScenarioFrontEnd::beep(int count) {
    rt::HeadlessFrontEnd::beep(count);
    m_transcript.note("beep " + std::to_string(count));
}

namespace {

std::string without_marks(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The character after a mark is copied unread, so "&Open" becomes "Open" and "A && B"
        // becomes "A & B"; a mark at the very end stays.
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// The instance name of the entry `wanted` names (by name or shown text), at any depth.
const rt::PopupEntry* find_entry(const std::vector<rt::PopupEntry>& entries, const std::string& wanted) {
    for (const rt::PopupEntry& e : entries) {
        // Names match in any letter case, shown texts only exactly. An entry is tried before its
        // own items and those before the next entry, so the first match in that order wins.
        if (!e.separator && (rt::lower(e.name) == rt::lower(wanted) || without_marks(e.text) == wanted))
            return &e;
        if (const rt::PopupEntry* inner = find_entry(e.items, wanted))
            return inner;
    }
    return nullptr;
}

std::string entry_list(const std::vector<rt::PopupEntry>& entries) {
    std::string list;
    for (const rt::PopupEntry& e : entries) {
        if (e.separator)
            continue;
        list += (list.empty() ? "" : ", ") + quote(e.text);
        if (!e.enabled)
            list += " [disabled]";
        if (!e.items.empty())
            list += " (" + entry_list(e.items) + ")";
    }
    return list;
}

} // namespace

rt::ObjectRef ScenarioFrontEnd::pop_menu(const rt::PopupRequest& request) {
    const std::string shown = "pop-up menu " + entry_list(request.entries);
    // Unlike a message box, a menu has no default answer: the run fails here, after the menu has
    // been noted.
    if (m_popup_items.empty()) {
        m_transcript.note(shown);
        throw rt::FrontEndScriptError("a pop-up menu without a popup line to answer it");
    }
    const std::string wanted = std::move(m_popup_items.front());
    m_popup_items.pop_front();
    if (wanted.empty()) {
        m_transcript.note(shown + " -> dismissed");
        dismiss_popup();
        return rt::HeadlessFrontEnd::pop_menu(request);
    }
    const rt::PopupEntry* entry = find_entry(request.entries, wanted);
    // Noted before the base acts, so a choice that fails can still be read in the transcript.
    m_transcript.note(shown + " -> " + quote(entry != nullptr ? entry->text : wanted));
    // An item that is not there, or not one a person could choose, fails in the base's choice.
    choose_popup(entry != nullptr ? entry->name : wanted);
    return rt::HeadlessFrontEnd::pop_menu(request);
}

} // namespace scenario
