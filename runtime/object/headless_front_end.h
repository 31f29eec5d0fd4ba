#pragma once
// The headless front end for tests and batch runs. Every message box is recorded and answered
// from a queue of scripted answers, in order; an answer may name the title and text it expects.
// A box the script does not provide for, or one that differs from what the script expects, is
// a fault of the test: it throws FrontEndScriptError, which the event loop lets through, so the
// test fails there. A test that does not care can answer unscripted boxes with their default
// button instead.
//
// The other things that need a person work the same way, each from its own queue: a modal window
// runs the script the test registered for its class (the script acts on the window's controls and
// must close it), a pop-up menu takes the next scripted choice, the colour and file choosers the
// next scripted answer. Beeps, pointer shapes, windows shown, print jobs and the progress of long
// work are recorded; a test may have the person cancel long work at its n-th report. The
// environment can be read unless a test makes it unreadable.

#include "runtime/object/front_end.h"
#include "runtime/print/print_sink.h"

#include <cstddef>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace rt {

class FrontEndScriptError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

struct ScriptedAnswer {
    int button{1};
    std::optional<std::string> title; // when given, the box must have exactly this title
    std::optional<std::string> text;  // when given, the box must have exactly this text
};

struct MessageBoxRecord {
    MessageBoxRequest request;
    int answer{0};
};

enum class UnscriptedBoxes { Fail, AnswerDefault };

// What the person does with a modal window: acts on it and closes it.
using ModalScript = std::function<void(Object& window)>;

struct PopupRecord {
    PopupRequest request;
    std::string chosen; // the chosen item's name; "" when dismissed
};

struct PrintJobRecord {
    PrintJobInfo job;
    bool started{false};
    std::optional<std::size_t> pages; // once it ended
    std::vector<DisplayList> printed; // the pages a closed job printed, in layout units of its page
};

// A report of long work, or its end, with the answer the report got.
struct ProgressRecord {
    ProgressReport report;
    bool ended{false};
    bool go_on{true};
};

class HeadlessFrontEnd : public FrontEnd {
public:
    int message_box(const MessageBoxRequest& request) override;
    bool process_input() override { return false; }

    // Queues the answer to the next box.
    void answer(ScriptedAnswer answer) { m_answers.push_back(std::move(answer)); }
    void answer(int button) { answer(ScriptedAnswer{button, std::nullopt, std::nullopt}); }
    std::size_t answers_left() const { return m_answers.size(); }

    void set_unscripted(UnscriptedBoxes policy) { m_unscripted = policy; }

    // Every box shown, in order, with the answer it got.
    const std::vector<MessageBoxRecord>& boxes() const { return m_boxes; }
    // Forgets the boxes shown and the answers not yet used.
    void clear() {
        m_boxes.clear();
        m_answers.clear();
    }

    // ---- modal windows ----
    // Queues the script for the next modal window of that class (case-blind); each opening uses
    // one. A modal window without a script, or one its script leaves open, fails the test.
    void script_modal(std::string_view class_name, ModalScript script);
    std::size_t modal_scripts_left() const { return m_modal_scripts.size(); }
    void run_modal(Object& window) override;
    // Class names of the modal windows run, in order.
    const std::vector<std::string>& modal_windows() const { return m_modal_windows; }

    // ---- windows shown ----
    void show_window(Object& window) override;
    void hide_window(Object& window) override;
    void window_closed(Object& window) override;
    // Class names of the windows on screen now, in the order they were shown.
    const std::vector<std::string>& shown_windows() const { return m_shown; }

    // ---- pop-up menus ----
    // The next pop-up is answered by choosing the visible, enabled item of that instance name
    // (case-blind, at any depth), or by dismissing it.
    void choose_popup(std::string item_name) { m_popup_choices.push_back(std::move(item_name)); }
    void dismiss_popup() { m_popup_choices.push_back(std::string()); }
    std::size_t popup_choices_left() const { return m_popup_choices.size(); }
    ObjectRef pop_menu(const PopupRequest& request) override;
    const std::vector<PopupRecord>& popups() const { return m_popups; }

    // ---- choosers ----
    // The next colour chooser answers `color` (and leaves the custom colours as they came), or
    // is cancelled.
    void answer_color(std::int32_t color) { m_colors.push_back(color); }
    void cancel_color() { m_colors.push_back(std::nullopt); }
    std::optional<std::int32_t> choose_color(ColorRequest& request) override;
    const std::vector<ColorRequest>& color_requests() const { return m_color_requests; }

    void answer_file(FileAnswer answer) { m_files.push_back(std::move(answer)); }
    void cancel_file() { m_files.push_back(std::nullopt); }
    std::optional<FileAnswer> choose_file(const FileRequest& request) override;
    const std::vector<FileRequest>& file_requests() const { return m_file_requests; }

    // ---- printing ----
    // A job that asks for a print dialog is cancelled when the test said so; any other starts.
    void cancel_next_print_dialog() { m_cancel_print_dialog = true; }
    // A job begins (false when its print dialog is cancelled), and ends with its pages.
    bool print_job_started(const PrintJobInfo& job);
    void print_job_ended(const PrintJobInfo& job, std::size_t pages);
    const std::vector<PrintJobRecord>& print_jobs() const { return m_print_jobs; }
    // Opens jobs through print_job_started and records each closed job with its pages.
    PrintSink& print_sink() override { return m_print_sink; }

    // ---- long work ----
    // The n-th progress report from now on (1: the next) answers that the person cancelled.
    void cancel_progress_at(std::size_t report) { m_cancel_progress_at = report; }
    bool progress(const ProgressReport& report) override;
    void progress_ended(const ProgressReport& report) override;
    // Every report and end, in order.
    const std::vector<ProgressRecord>& progress_reports() const { return m_progress; }

    // ---- beeps, pointer, environment ----
    void beep(int count) override { m_beeps.push_back(count); }
    // The count of each beep, in order.
    const std::vector<int>& beeps() const { return m_beeps; }
    void pointer_changed(Pointer shape) override { m_pointers.push_back(shape); }
    const std::vector<Pointer>& pointers() const { return m_pointers; }

    bool environment_readable() override { return !m_environment_unreadable; }
    // From now on an environment query fails, or succeeds again.
    void set_environment_unreadable(bool unreadable) { m_environment_unreadable = unreadable; }

    HeadlessFrontEnd() = default;
    HeadlessFrontEnd(const HeadlessFrontEnd&) = delete; // its print sink refers to it
    HeadlessFrontEnd& operator=(const HeadlessFrontEnd&) = delete;

private:
    class RecordingSink final : public PrintSink {
    public:
        explicit RecordingSink(HeadlessFrontEnd& front) : m_front(front) {}
        bool open_job(std::string_view name, bool show_dialog) override;
        void print(PrintedJob job) override;

    private:
        HeadlessFrontEnd& m_front;
    };

    // The record of the job that ended: the last started one of that name still open.
    PrintJobRecord& end_print_job(const PrintJobInfo& job, std::size_t pages);

    struct ModalEntry {
        std::string class_name;
        ModalScript script;
    };

    std::deque<ScriptedAnswer> m_answers;
    std::vector<MessageBoxRecord> m_boxes;
    UnscriptedBoxes m_unscripted{UnscriptedBoxes::Fail};

    std::deque<ModalEntry> m_modal_scripts;
    std::vector<std::string> m_modal_windows;
    std::vector<std::string> m_shown;
    std::vector<ObjectRef> m_shown_refs;

    std::deque<std::string> m_popup_choices;
    std::vector<PopupRecord> m_popups;

    std::deque<std::optional<std::int32_t>> m_colors;
    std::vector<ColorRequest> m_color_requests;
    std::deque<std::optional<FileAnswer>> m_files;
    std::vector<FileRequest> m_file_requests;

    bool m_cancel_print_dialog{false};
    std::vector<PrintJobRecord> m_print_jobs;
    RecordingSink m_print_sink{*this};

    std::size_t m_cancel_progress_at{0}; // 0: never
    std::vector<ProgressRecord> m_progress;

    std::vector<int> m_beeps;
    std::vector<Pointer> m_pointers;
    bool m_environment_unreadable{false};
};

} // namespace rt
