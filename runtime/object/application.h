#pragma once
// The application object: its events create, open(commandline), close and destroy start and end
// the run. Its create makes the system objects `message`, `sqlca`, `sqlda`, `sqlsa` and `error`
// in this order; its destroy frees them in the order sqlca, sqlda, sqlsa, error, message. The run
// ends when no window is open once the open event (and what it posted) has run, or when the
// application halts; the close event then runs, once, and after it the destroy event.

#include "runtime/object/object.h"

#include <string>
#include <string_view>

namespace rt {

class Application : public Object {
public:
    // Events. A descendant extends one by calling the base first.
    virtual void create();
    virtual void open(const std::string& commandline);
    virtual void close();
    virtual void destroy();

    // The whole run: start, deliver the front end's input while the run goes on, end.
    void run(std::string_view commandline);
    // Instantiates the automatic globals, runs create and open (and the posted events they left).
    // Answers whether the run goes on.
    bool start(std::string_view commandline);
    // The run goes on: not ended, not halted, and a window is open.
    bool is_running() const;
    // Runs close (unless it has run) and destroy, then releases the globals' objects. Once only.
    void end();
    bool has_ended() const { return m_ended; }

    // Halt with close processing: runs the close event, then ends every script and loop up to
    // the run (see HaltSignal). Does not return.
    [[noreturn]] void halt_close();

    // Properties.
    const std::string& app_name() const { return m_app_name; }
    void set_app_name(std::string name) { m_app_name = std::move(name); }
    const std::string& display_name() const { return m_display_name; }
    void set_display_name(std::string name) { m_display_name = std::move(name); }
    // Title of the DataWindow engine's own error messages.
    const std::string& dw_message_title() const { return m_dw_message_title; }
    void set_dw_message_title(std::string title) { m_dw_message_title = std::move(title); }
    const std::string& microhelp_default() const { return m_microhelp_default; }
    void set_microhelp_default(std::string text) { m_microhelp_default = std::move(text); }
    const std::string& toolbar_frame_title() const { return m_toolbar_frame_title; }
    void set_toolbar_frame_title(std::string title) { m_toolbar_frame_title = std::move(title); }
    const std::string& toolbar_sheet_title() const { return m_toolbar_sheet_title; }
    void set_toolbar_sheet_title(std::string title) { m_toolbar_sheet_title = std::move(title); }
    const std::string& toolbar_popmenu_text() const { return m_toolbar_popmenu_text; }
    void set_toolbar_popmenu_text(std::string text) { m_toolbar_popmenu_text = std::move(text); }

private:
    void run_close();

    std::string m_app_name;
    std::string m_display_name;
    std::string m_dw_message_title;
    std::string m_microhelp_default;
    std::string m_toolbar_frame_title;
    std::string m_toolbar_sheet_title;
    std::string m_toolbar_popmenu_text;
    bool m_started{false};
    bool m_closed{false};
    bool m_ended{false};
};

// The application object of the run (the one started last), or null.
Application* application();

} // namespace rt
