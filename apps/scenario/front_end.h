#pragma once
// The front end a scenario runs with: the headless one, answering message boxes from the
// scenario's `answer` lines (a box without one gets its default button, as a person who just
// presses Enter), and telling the transcript what a person would notice: each box with the
// answer it got, windows appearing, hiding and closing, beeps.

#include "runtime/object/headless_front_end.h"

#include <deque>
#include <ostream>
#include <string>
#include <string_view>

namespace scenario {

// What the run prints: UTF-8 lines, indented by the depth of the modal blocks running.
class Transcript {
public:
    explicit Transcript(std::ostream& out) : m_out(out) {}

    // A scenario line as it runs.
    void command(int line, std::string_view source);
    // Something that happened or was found (UTF-8), under the command that caused it.
    void note(std::string_view text);

    int depth() const { return m_depth; }
    void enter() { ++m_depth; }
    void leave() { --m_depth; }
    std::ostream& stream() { return m_out; }

    // The temporary working directory's path (ASCII), which the transcript writes as <workdir>
    // wherever a text holds it, so that no run's own path shows; "" for none.
    void set_workdir(std::string path) { m_workdir = std::move(path); }
    // `text` (UTF-8 or GBK: the path is ASCII) with the working directory's path as <workdir>.
    std::string masked(std::string_view text) const;

private:
    std::ostream& m_out;
    int m_depth{0};
    std::string m_workdir;
};

// A GBK text as the transcript shows it: UTF-8 in double quotes, with \" \\ \n \r \t escaped.
std::string quote(std::string_view gbk);

// The names the transcript uses for a box's icon and buttons ("information", "Yes/No") and for
// button `n` of a set ("No").
std::string_view icon_name(rt::Icon icon);
std::string button_set_name(rt::Buttons buttons);
std::string button_name(rt::Buttons buttons, int n);

class ScenarioFrontEnd : public rt::HeadlessFrontEnd {
public:
    explicit ScenarioFrontEnd(Transcript& transcript);

    int message_box(const rt::MessageBoxRequest& request) override;
    void show_window(rt::Object& window) override;
    void hide_window(rt::Object& window) override;
    void window_closed(rt::Object& window) override;
    void beep(int count) override;

    // The next pop-up menu is answered by choosing the item of that instance name or shown text
    // (GBK; without its "&" marks), or dismissed ("").
    void choose_popup_item(std::string item) { m_popup_items.push_back(std::move(item)); }
    std::size_t popup_items_left() const { return m_popup_items.size(); }
    rt::ObjectRef pop_menu(const rt::PopupRequest& request) override;

private:
    Transcript& m_transcript;
    std::deque<std::string> m_popup_items;
};

} // namespace scenario
