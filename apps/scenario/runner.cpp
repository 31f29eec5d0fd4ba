// The scenario runner: sets up the working directory and starts the application in it on the
// first command that needs it, carries out each command as a person's action through the test
// driver, checks each expect against what the person sees and what the database holds, and
// writes the transcript.

#include "apps/scenario/runner.h"

#include "apps/scenario/front_end.h"
#include "apps/scenario/grid.h"
#include "apps/scenario/grid_state.h"
#include "apps/scenario/screen.h"
#include "apps/scenario/workdir.h"
#include "customer/library.h"
#include "database/dialect.h"
#include "grid/library.h"
#include "host/global_functions.h"
#include "host/library.h"
#include "host/login.h"
#include "host/uo_comctl_month_fordw.h"
#include "runtime/core/clock.h"
#include "runtime/core/encoding.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/graph_control.h"
#include "runtime/controls/install.h"
#include "runtime/core/convert.h"
#include "runtime/dw/engine.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/odbc.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/sql/transaction.h"
#include "runtime/sys/registry.h"
#include "runtime/ui/date_picker.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/test_driver.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"
#include "shell/application.h"
#include "shell/globals.h"
#include "shell/library.h"
#include "shell/settings.h"
#include "sundry/library.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <random>
#include <sstream>

namespace scenario {
namespace {

namespace fs = std::filesystem;

// Carries out a scenario's commands in order and counts the expectations that hold or fail.
// Runner::run passes each command to execute, which sends expects to check, commands marked as
// refused to refusable and the others to act; check hands grid and remaining expects on to
// check_grid and check_more. The runtime, driver and screen are built by start when a command
// first needs them and torn down by end_application, while the working directory, login and clock
// settings outlast a restart. The front end records boxes, pop-ups and beeps, and the
// m_..._checked counters mark how far those records have been dealt with. A failed expect is
// counted and the run goes on; an ActionError ends it.
std::string utf8(std::string_view gbk) {
    return rt::gbk_to_utf8(gbk);
}

// A menu item's text as shown: without its "&" accelerator marks ("&&" shows one "&").
std::string shown_menu_text(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Skips the mark and then takes the next byte whatever it is, so "(&F)" becomes "(F)" and
        // "&&" keeps its second mark. A mark at the very end has nothing behind it and stays.
        // Scanning by bytes works for GBK because the second byte of a character there is 0x40 or
        // higher, above "&".
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// "m_file/m_greet" gives two parts, a path without a slash gives one, and a trailing slash gives
// an empty last part. Since a part cannot hold a slash, an item whose text contains one has to be
// named by its instance name.
std::vector<std::string> split_menu_path(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t slash = path.find('/', at);
        parts.emplace_back(path.substr(at, slash == std::string_view::npos ? std::string_view::npos : slash - at));
        if (slash == std::string_view::npos)
            return parts;
        at = slash + 1;
    }
}

// An item is named by its instance name, its text as shown, or that text without the
// accelerator in brackets at its end ("文件" for "文件(&F)").
bool names(const rt::Menu& item, const std::string& part) {
    // Instance names are compared without regard to case, the shown texts below exactly.
    if (rt::lower(item.name()) == rt::lower(part))
        return true;
    const std::string text = shown_menu_text(item.text());
    if (text == part)
        return true;
    // The bracket must be the last four bytes, "(&", one letter and ")". For "文件(&F)" the text has
    // 8 GBK bytes and the bracket opens at 4, so 4 + 4 matches the size and the first 4 bytes are
    // compared with the part.
    const std::size_t open = item.text().rfind("(&");
    return open != std::string::npos && item.text().size() == open + 4 && item.text().back() == ')' &&
           item.text().substr(0, open) == part;
}

rt::Value argument_value(const Argument& a) {
    switch (a.kind) {
    case Argument::Kind::Number: return rt::Value(a.number);
    case Argument::Kind::Boolean: return rt::Value(a.boolean);
    // A scenario's null carries no type of its own, so it is passed as a null string.
    case Argument::Kind::Null: return rt::Value::null(rt::ValueType::String);
    case Argument::Kind::Text: break;
    }
    return rt::Value(a.text);
}

// A menu entry's text and its nested entries' as "parent/child", each with its state words.
void flatten_popup(const std::vector<rt::PopupEntry>& entries, const std::string& prefix,
                   std::vector<std::pair<std::string, std::string>>& out) {
    // Walks the tree depth first, so an entry comes before its children: "A" holding "B" gives "A"
    // and then "A/B". Separators are left out and need no mention in an expect. The state of a
    // plain entry is empty; one both disabled and ticked reads "disabled checked", in that order,
    // and ExpectPopup compares exactly these words.
    for (const rt::PopupEntry& e : entries) {
        if (e.separator)
            continue;
        const std::string text = prefix + shown_menu_text(e.text);
        std::string state;
        if (!e.enabled)
            state = "disabled";
        if (e.checked)
            state += std::string(state.empty() ? "" : " ") + "checked";
        out.emplace_back(text, state);
        flatten_popup(e.items, text + "/", out);
    }
}

// Used for failure messages. States may be missing or shorter than the texts, which is why the
// index is checked before a state is read; an empty list reads "nothing" so the message still
// makes sense.
std::string listed(const std::vector<std::string>& texts, const std::vector<std::string>& states = {}) {
    std::string list;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        list += (i > 0 ? " " : "") + quote(texts[i]);
        if (i < states.size() && !states[i].empty())
            list += " " + states[i];
    }
    return list.empty() ? "nothing" : list;
}

// Runs one scenario and owns all that it needs. It also changes state of the whole process
// (current directory, both clocks, login and random sources, the registry), which stop puts back,
// so two runners must not be active at the same time.
class Runner {
public:
    Runner(const RunOptions& options, std::ostream& out) : m_options(options), m_transcript(out) {}
    // Calls stop a second time after a normal run, where it finds no runtime and no directory
    // left; its real use is when run is left by an exception.
    ~Runner() { stop(); }
    Runner(const Runner&) = delete;
    Runner& operator=(const Runner&) = delete;

    int run(const Scenario& scenario);

private:
    void execute(const Command& c);
    void act(const Command& c);
    void check(const Command& c);

    void make_workdir(bool demo);
    void start();
    // Ends the application and its runtime; the working directory stays.
    void end_application();
    void stop();
    rt::Transaction& database();
    // What the scenario prepared and nothing used: fails for each, under `when` ("end", "restart").
    void check_leftovers(const char* when);

    void refusable(const Command& c);
    void clock(const Command& c);
    void fault(const std::string& name);
    void setting(const std::string& name, const std::string& utf8_value);
    void login(const Command& c);
    void event(const Command& c);
    void calendar(const Command& c);
    host::uo_comctl_month_fordw* open_calendar() const;
    void check_grid(const Command& c);
    void check_more(const Command& c);
    rt::dw::Engine& engine_of(rt::Control& control, const std::string& name) const;

    void held() { ++m_held; m_transcript.note("ok"); }
    void failed(const std::string& why) {
        ++m_failed;
        m_transcript.note("FAILED: " + why);
    }
    // Both texts are GBK. Masking is applied to the shown text alone, so an expected text has to
    // be written the way the transcript prints it.
    void compare(const std::string& what, std::string_view expected_gbk, std::string_view shown_gbk) {
        const std::string actual_gbk = m_transcript.masked(shown_gbk);
        if (expected_gbk == actual_gbk)
            held();
        else
            failed(what + " is " + quote(actual_gbk) + ", not " + quote(expected_gbk));
    }

    rt::Menu& menu_item(const Command& c);
    std::int16_t tab_index(rt::Tab& tab, const Command& c);

    // A reference, so the options must outlive the runner; the free function run keeps them alive
    // for that long.
    const RunOptions& m_options;
    Transcript m_transcript;
    std::unique_ptr<TemporaryWorkdir> m_workdir;
    bool m_demo{false};
    fs::path m_previous_dir;
    std::unique_ptr<rt::Runtime> m_runtime;
    // Points into m_runtime, which owns the front end. It is null before start and after
    // end_application, and check_leftovers relies on that.
    ScenarioFrontEnd* m_front{nullptr};
    std::unique_ptr<rt::TestDriver> m_driver;
    std::unique_ptr<Screen> m_screen;
    std::unique_ptr<shell::VqMain> m_app;
    std::unique_ptr<rt::Transaction> m_database;
    // The index of the first recorded box no expect has dealt with yet. This counter and the two
    // below go back to 0 in start, because a new front end begins with empty records.
    std::size_t m_boxes_checked{0};
    std::size_t m_popups_checked{0};
    std::size_t m_beeps_checked{0};
    // True while the server's time is pinned separately from the computer's; clock uses it to
    // avoid pinning it twice.
    bool m_server_clock_apart{false};
    // Remembered because the fault can come before the registry is opened, and because start opens
    // the registry again after a restart.
    bool m_registry_refuses{false};
    bool m_started{false};
    std::optional<host::Login> m_login;
    std::vector<const Command*> m_modal_blocks; // registered, not yet run
    // Keeps the halt note from being repeated after every later command.
    bool m_halt_told{false};
    int m_held{0};
    int m_failed{0};
};

// The first ActionError ends the loop, while failed expects only raise m_failed. Unused answers
// and blocks are checked after a complete run alone, since a stopped one leaves them behind
// naturally, and before stop, which destroys the front end that holds them. The result is 0 when
// nothing stopped or failed and 1 otherwise.
int Runner::run(const Scenario& scenario) {
    std::string stopped;
    for (const Command& c : scenario.commands) {
        try {
            execute(c);
        } catch (const ActionError& e) {
            stopped = "line " + std::to_string(e.line()) + ": " + e.what();
            break;
        }
    }
    if (stopped.empty())
        check_leftovers("end");
    stop();
    std::ostream& out = m_transcript.stream();
    if (!stopped.empty())
        out << "stopped at " << stopped << '\n';
    out << "expects: " << m_held << " held, " << m_failed << " failed\n";
    out.flush();
    return stopped.empty() && m_failed == 0 ? 0 : 1;
}

// An unused answer, pop-up choice or modal block means that something the scenario counted on did
// not appear, so each kind left counts as a failure, and each modal block as one of its own.
// Before the first start there is no front end and nothing to report.
void Runner::check_leftovers(const char* when) {
    if (m_front == nullptr ||
        (m_front->answers_left() == 0 && m_front->popup_items_left() == 0 && m_modal_blocks.empty()))
        return;
    m_transcript.stream() << when << ":\n";
    if (const std::size_t left = m_front->answers_left(); left > 0)
        failed(std::to_string(left) + (left == 1 ? " answer was" : " answers were") + " not used by any box");
    if (const std::size_t left = m_front->popup_items_left(); left > 0)
        failed(std::to_string(left) + (left == 1 ? " pop-up choice was" : " pop-up choices were") +
               " not used by any pop-up menu");
    for (const Command* block : m_modal_blocks)
        failed("modal block of line " + std::to_string(block->line) + ": window " + utf8(block->target) +
               " never opened");
    // Emptied so that blocks reported at a restart are not reported again at the end.
    m_modal_blocks.clear();
}

// Also runs the commands inside a modal block, so it can be active twice at once: an outer click
// that opened a window and the inner command answering it. The command is written to the
// transcript first, so that notes and failures appear below it.
void Runner::execute(const Command& c) {
    m_transcript.command(c.line, c.source);
    try {
        if (is_expect(c.op))
            check(c);
        else if (c.refused)
            refusable(c);
        else
            act(c);
        // The application can halt as a side effect of any command, so the loop is asked after
        // each one, once a runtime exists.
        if (m_runtime && !m_halt_told && rt::event_loop().is_halted()) {
            m_halt_told = true;
            m_transcript.note("the application has ended (halt)");
        }
    } catch (const ActionError& e) {
        if (e.line() != 0)
            throw;
        // The handlers below differ in encoding: a RuntimeError's text is GBK and gets converted,
        // the others are taken as they are. The one for std::exception has to stay last, as it
        // would otherwise catch the more specific types.
        throw ActionError(c.line, e.what());
    } catch (const rt::FrontEndScriptError& e) {
        throw ActionError(c.line, e.what());
    } catch (const rt::RuntimeError& e) {
        // Inside a modal block the event loop would show it as a system error: it is the
        // scenario's, and stops the run.
        throw ActionError(c.line, utf8(e.what()));
    } catch (const std::exception& e) {
        throw ActionError(c.line, e.what());
    }
}

// Works in two stages. The commands of the first switch prepare what start will read, such as the
// directory, clock, faults and login, so they must not start the application themselves; the
// others need it running and come after the call to start. A new command belongs in the first
// switch if it has to take effect before the application begins.
void Runner::act(const Command& c) {
    switch (c.op) {
    case Op::Workdir:
        make_workdir(c.none);
        return;
    case Op::Clock:
        clock(c);
        return;
    case Op::Fault:
        fault(c.aspect);
        return;
    case Op::Login:
        login(c);
        return;
    case Op::Random: {
        // f_getrand draws from one generator with this seed, the same numbers at every run.
        auto generator = std::make_shared<std::mt19937>(static_cast<std::mt19937::result_type>(c.number));
        host::set_random_source([generator](std::int32_t low, std::int32_t high) {
            return std::uniform_int_distribution<std::int32_t>(low, high)(*generator);
        });
        return;
    }
    case Op::Setting:
        setting(c.target, c.texts[0]);
        return;
    case Op::Restart:
        // Leftovers are checked first because end_application destroys the records. If nothing is
        // running yet, a restart is simply a start.
        if (m_runtime) {
            check_leftovers("restart");
            end_application();
            m_transcript.note("the application has ended");
        }
        start();
        return;
    default:
        break;
    }
    start();
    switch (c.op) {
    case Op::Sql: {
        rt::Transaction& db = database();
        if (db.execute(c.texts[0]) == -1)
            throw ActionError("the statement failed: " + utf8(db.sql_err_text()));
        m_transcript.note("rows changed: " + std::to_string(db.sql_nrows()));
        return;
    }
    case Op::Open: {
        const rt::ClassInfo* info = rt::libraries().find_class(c.target);
        // Checked here so that a misspelt name gives a clear message before the opening begins.
        if (info == nullptr || !info->is_a("window"))
            throw ActionError("no library has a window class " + utf8(c.target));
        if (!c.parm) {
            m_driver->open(c.target);
            return;
        }
        // The parameter can be a control, passed as a reference to the object, a number or a text;
        // the scenario's line decides which.
        const rt::OpenParm parm = c.parm->is_control  ? rt::OpenParm(m_screen->control(c.parm->text).ref())
                                  : c.parm->is_number ? rt::OpenParm(c.parm->number)
                                                      : rt::OpenParm(c.parm->text);
        rt::event_loop().run("open", [&] { rt::open_with_parm(c.target, parm); });
        return;
    }
    case Op::Close:
        m_driver->close_box(m_screen->window(c.target));
        return;
    case Op::Show: {
        if (!c.target.empty()) {
            m_screen->show(m_transcript, m_screen->window(c.target));
            return;
        }
        // Without a target, every open window is printed, in the order the toolkit lists them.
        const std::vector<rt::Window*> windows = rt::ui_state().windows();
        if (windows.empty())
            m_transcript.note("no window is open");
        for (rt::Window* w : windows)
            m_screen->show(m_transcript, *w);
        return;
    }
    case Op::Modal: {
        // Only registers the block; its commands run when a window of that class opens. It must
        // therefore stand before the command that opens the window, because that command does not
        // return until the modal window has closed.
        m_modal_blocks.push_back(&c);
        // Keeps a pointer to the command, not a copy, so the scenario has to outlive the driver.
        m_driver->on_modal(c.target, [this, block = &c](rt::Window&) {
            // Taken off the list when it begins, so check_leftovers sees only blocks whose window
            // did not open.
            std::erase(m_modal_blocks, block);
            m_transcript.enter();
            // Leaves the nested transcript level in a destructor, so the level is also restored
            // when an inner command throws.
            struct Leave {
                Transcript& transcript;
                ~Leave() { transcript.leave(); }
            } leave{m_transcript};
            for (const Command& inner : block->body)
                execute(inner);
        });
        return;
    }
    case Op::Menu:
        m_driver->choose(menu_item(c));
        return;
    case Op::Type: {
        rt::Control& control = m_screen->control(c.target);
        if (c.has_row) {
            type_into_cell(*m_driver, control, c.number, c.column, c.texts[0]);
            return;
        }
        auto* edit = dynamic_cast<rt::EditControl*>(&control);
        if (edit == nullptr)
            throw ActionError(utf8(c.target) + " (" + m_screen->kind(control) + ") takes no typing");
        m_driver->type(*edit, c.texts[0]);
        return;
    }
    case Op::Click:
    case Op::DoubleClick:
    case Op::RightClick: {
        rt::Control& control = m_screen->control(c.target);
        // The forms are tried from the most exact to the plainest: a position in the control, a
        // data point of a graph, a cell of a grid and finally the control as a whole.
        if (c.at) {
            if (c.op == Op::DoubleClick)
                m_driver->double_click_at(control, c.x, c.y);
            else
                m_driver->click_at(control, c.x, c.y, c.modifiers);
            return;
        }
        if (c.point) {
            auto* graph = dynamic_cast<rt::GraphControl*>(&control);
            if (graph == nullptr)
                throw ActionError(utf8(c.target) + " (" + m_screen->kind(control) + ") is no graph");
            m_driver->click_data_point(*graph, c.x, c.y, c.modifiers);
            return;
        }
        const GridClick click = c.op == Op::Click         ? GridClick::Click
                                : c.op == Op::DoubleClick ? GridClick::DoubleClick
                                                          : GridClick::RightClick;
        if (c.has_row)
            click_cell(*m_driver, control, c.number, c.column, c.modifiers, click);
        else if (click == GridClick::DoubleClick)
            m_driver->double_click(control, c.modifiers);
        else
            m_driver->click(control, c.modifiers);
        return;
    }
    case Op::Popup:
        // Stored for the next pop-up menu, so this line has to come before the click that shows
        // the menu. Answer, further down, prepares a message box in the same way, and
        // check_leftovers fails what was not used.
        m_front->choose_popup_item(c.none ? std::string() : c.texts[0]);
        return;
    case Op::Press:
        press(*m_driver, c.key, c.modifiers);
        return;
    case Op::SelectTab: {
        auto* tab = dynamic_cast<rt::Tab*>(&m_screen->control(c.target));
        if (tab == nullptr)
            throw ActionError(utf8(c.target) + " is no tab control");
        m_driver->select_tab(*tab, tab_index(*tab, c));
        return;
    }
    case Op::Pick: {
        auto* list = dynamic_cast<rt::DropDownListBox*>(&m_screen->control(c.target));
        if (list == nullptr)
            throw ActionError(utf8(c.target) + " is no drop-down list");
        if (c.by_number)
            m_driver->pick(*list, c.number);
        else
            m_driver->pick(*list, c.texts[0]);
        return;
    }
    case Op::PickDate: {
        auto* picker = dynamic_cast<rt::DatePicker*>(&m_screen->control(c.target));
        if (picker == nullptr)
            throw ActionError(utf8(c.target) + " is no date picker");
        m_driver->pick(*picker, c.none ? std::nullopt : c.date);
        return;
    }
    case Op::DropDown: {
        rt::Control& control = m_screen->control(c.target);
        // The list opens on the current cell, so the cell is clicked first, as a person would do.
        click_cell(*m_driver, control, c.number, c.column, {}, GridClick::Click);
        auto* grid = dynamic_cast<rt::DataWindowControl*>(&control);
        if (grid == nullptr)
            throw ActionError(utf8(c.target) + " is no grid");
        // The application may react to the click by keeping or moving the current cell. Without
        // this test the list of another cell could open and the following commands would act on
        // the wrong column.
        if (grid->engine().current_row() != c.number || rt::lower(grid->engine().current_column_name()) != rt::lower(c.column))
            throw ActionError("the click did not make row " + std::to_string(c.number) + " column " + utf8(c.column) +
                              " of " + utf8(c.target) + " current");
        m_driver->drop_down(*grid);
        return;
    }
    case Op::Calendar:
        calendar(c);
        return;
    case Op::Event:
        event(c);
        return;
    case Op::Resize: {
        rt::Window& window = m_screen->window(c.target);
        // Run through the event loop so the window's handlers execute as they do for other events;
        // a window that does not allow resizing ends the run.
        rt::event_loop().run("resize", [&] {
            if (!window.user_resize(c.x, c.y))
                throw ActionError("window " + utf8(c.target) + " cannot be resized");
        });
        return;
    }
    case Op::SetGlobal: {
        // Checked first, so that a misspelt name stops the run instead of reaching the set call.
        if (!rt::globals().has(c.target))
            throw ActionError("the application declares no global " + utf8(c.target));
        rt::globals().set(c.target, argument_value(c.arguments[0]));
        return;
    }
    case Op::Answer:
        m_front->answer(c.number);
        return;
    default:
        return;
    }
}

// The counterpart of act: a refusal counts as held and a command that was carried out as failed.
// What counts as a refusal depends on the command, so each has its own test; errors other than
// those caught here still reach execute and stop the run.
void Runner::refusable(const Command& c) {
    start();
    auto refused = [&](const std::string& why) {
        ++m_held;
        m_transcript.note("refused: " + why);
        m_transcript.note("ok");
    };
    switch (c.op) {
    case Op::Sql: {
        rt::Transaction& db = database();
        if (db.execute(c.texts[0]) == -1)
            refused(utf8(db.sql_err_text()));
        else
            failed("the statement was carried out: rows changed: " + std::to_string(db.sql_nrows()));
        return;
    }
    case Op::Open: {
        // Runs the ordinary open and then looks whether the window exists, so a window that closes
        // itself while opening also counts as refused.
        act(c);
        if (rt::ui_state().instance(c.target) == nullptr)
            refused("window " + utf8(c.target) + " is not open");
        else
            failed("window " + utf8(c.target) + " is open");
        return;
    }
    case Op::Type: {
        rt::Control& control = m_screen->control(c.target);
        if (!c.has_row) {
            auto* edit = dynamic_cast<rt::EditControl*>(&control);
            if (edit == nullptr)
                throw ActionError(utf8(c.target) + " (" + m_screen->kind(control) + ") takes no typing");
            // The edit can refuse in two ways, by the driver raising an error or by the text
            // staying as it was. The second is found by comparison, so the scenario should type
            // something other than what the edit already shows.
            const std::string before = edit->text();
            try {
                m_driver->type(*edit, c.texts[0]);
            } catch (const rt::FrontEndScriptError& e) {
                refused(e.what());
                return;
            }
            if (edit->text() == before)
                refused("the text stays " + quote(before));
            else
                failed("the text is now " + quote(edit->text()));
            return;
        }
        rt::dw::Engine& engine = engine_of(control, c.target);
        const int id = engine.column_id(c.column);
        if (id == 0)
            throw ActionError(utf8(c.target) + " has no column " + utf8(c.column));
        if (c.number > engine.row_count())
            throw ActionError(utf8(c.target) + " has no row " + std::to_string(c.number));
        // Taken before the click, so that a change made by the click's own handlers is noticed as
        // well.
        const std::string before = engine.display_text(c.number, id);
        // The reasons come from the grid's state, without trying to type. If there are none, the
        // command fails below and nothing is typed.
        const std::vector<std::string> why = typing_refusals(engine, c.number, id);
        if (!why.empty()) {
            // The person clicks the cell and types; nothing reaches it.
            click_cell(*m_driver, control, c.number, c.column, {}, GridClick::Click);
            std::string reasons;
            for (const std::string& w : why)
                reasons += (reasons.empty() ? "" : ", ") + w;
            if (engine.display_text(c.number, id) == before)
                refused(reasons + "; the cell stays " + quote(before));
            else
                failed("the cell changed to " + quote(engine.display_text(c.number, id)));
            return;
        }
        failed("the cell takes typing");
        return;
    }
    case Op::Click:
    case Op::DoubleClick:
    case Op::Pick: {
        rt::Control& control = m_screen->control(c.target);
        // Answered before the driver is asked, so the note can say whether the control is hidden
        // or disabled. A DriverError from act covers the remaining refusals, such as an entry that
        // cannot be picked.
        if (!control.is_visible() || !control.is_enabled()) {
            refused(utf8(c.target) + (control.is_visible() ? " is disabled" : " is hidden"));
            return;
        }
        try {
            act(c);
        } catch (const rt::DriverError& e) {
            refused(e.what());
            return;
        }
        failed("the " + std::string(c.op == Op::Pick ? "pick" : "click") + " was taken");
        return;
    }
    default:
        act(c);
    }
}

// The server's time normally follows the computer's. `server` pins the server's alone, `computer`
// moves the computer's and leaves the server behind, and the plain form sets one time for both
// again.
void Runner::clock(const Command& c) {
    if (c.aspect == "server") {
        // The database's getdate() and today() from now on; the computer keeps its own clock.
        db::set_fixed_server_time(c.moment);
        m_server_clock_apart = true;
        return;
    }
    if (c.aspect == "computer") {
        // The server keeps the time it had, apart from the computer's from now on.
        if (!m_server_clock_apart) {
            // Must be read before set_fixed changes the clock. With both at 09:00 and the computer
            // moved to 10:00, the server stays at 09:00. A second `computer` line finds the flag
            // set and does not touch the server's time again.
            db::set_fixed_server_time(rt::Clock::now());
            m_server_clock_apart = true;
        }
        rt::Clock::set_fixed(c.moment);
        return;
    }
    rt::Clock::set_fixed(c.moment);
    db::set_fixed_server_time(std::nullopt);
    m_server_clock_apart = false;
}

// Changes the working directory so that the application meets the named fault when it uses the
// files. The directory is made here if no earlier command did so, but the application is not
// started, since most of these faults are meant to be found at its start.
void Runner::fault(const std::string& name) {
    if (!m_workdir)
        make_workdir(false);
    const fs::path dir = m_workdir->path();
    // Catches the three database faults by the word in their names; the faults of the driver,
    // engine, password and registry go on even when the database is on a server.
    if (m_workdir->on_server() && name.find("database") != std::string::npos)
        throw ActionError("the fault " + name + " is one of the embedded database file; this run's database is on a server");
    std::error_code ec;
    const auto remove = [&](const fs::path& file) {
        // fs::remove returns false without an error when the file was not there, so a fault that
        // would change nothing is reported too.
        if (!fs::remove(file, ec) || ec)
            throw ActionError("cannot remove " + file.filename().string() + " from the working directory");
    };
    if (name == "missing-driver") {
        remove(dir / "win32" / vqcare::driver_file_name);
    } else if (name == "missing-engine") {
        remove(dir / "win32" / vqcare::engine_file_name);
    } else if (name == "missing-database") {
        remove(dir / vqcare::database_file_name);
    } else if (name == "empty-database" || name == "damaged-database") {
        const fs::path file = dir / vqcare::database_file_name;
        const auto size = fs::file_size(file, ec);
        if (ec)
            throw ActionError("the working directory has no database file");
        if (name == "empty-database") {
            fs::resize_file(file, 0, ec);
        } else {
            // The pages after the first overwritten, as a disk that failed in the middle of the file:
            // the header still reads, the tables do not.
            std::fstream out(file, std::ios::binary | std::ios::in | std::ios::out);
            // Leaves the first 4096 bytes alone, or the first half of a smaller file: one of 40960
            // bytes is overwritten from 4096, one of 6000 from 3000. The junk is as long as the
            // rest, so the file keeps its size.
            const std::uintmax_t from = std::min<std::uintmax_t>(4096, size / 2);
            out.seekp(static_cast<std::streamoff>(from));
            const std::string junk(static_cast<std::size_t>(size - from), '\x5A');
            out.write(junk.data(), static_cast<std::streamsize>(junk.size()));
            if (!out)
                ec = std::make_error_code(std::errc::io_error);
        }
        if (ec)
            throw ActionError("cannot change the database file: " + ec.message());
    } else if (name == "wrong-password") {
        const fs::path file = dir / shell::settings_file_name;
        std::optional<shell::Settings> settings = shell::read_settings(file);
        if (!settings)
            throw ActionError("cannot read the working directory's settings file");
        // Another password than the database's: the same length, every letter moved on.
        for (char& ch : settings->database_password)
            ch = ch == 'z' ? 'a' : ch == '9' ? '0' : static_cast<char>(ch + 1);
        if (!shell::write_settings(file, *settings))
            throw ActionError("cannot write the working directory's settings file");
    } else if (name == "registry-refuses") {
        // The flag makes start apply the fault when it opens the registry; with the application
        // already running it is applied at once as well.
        m_registry_refuses = true;
        if (m_runtime)
            rt::Registry::application().fail_writes_under("HKEY_LOCAL_MACHINE");
    }
    m_transcript.note("the working directory is prepared: " + name);
}

void Runner::setting(const std::string& name, const std::string& utf8_value) {
    if (!m_workdir)
        make_workdir(false);
    const fs::path file = m_workdir->path() / shell::settings_file_name;
    std::optional<shell::Settings> settings = shell::read_settings(file);
    if (!settings)
        throw ActionError("cannot read the working directory's settings file");
    // Pairs the name used in a scenario with the member it sets, so a further setting needs just
    // one more entry here. The value comes from the scenario in UTF-8 and is stored as GBK, like
    // the application's other texts.
    static const std::pair<std::string_view, std::string shell::Settings::*> fields[] = {
        {"product_title", &shell::Settings::product_title}, {"support_contact", &shell::Settings::support_contact},
        {"shop_title", &shell::Settings::shop_title},       {"web_service", &shell::Settings::web_service},
    };
    for (const auto& [field, member] : fields) {
        if (field == name)
            (*settings).*member = rt::utf8_to_gbk(utf8_value);
    }
    if (!shell::write_settings(file, *settings))
        throw ActionError("cannot write the working directory's settings file");
}

// Works before and after the start. Before it, the login source waits until the application asks,
// and m_login keeps start from installing the password login over it; in a running application the
// new login is applied directly.
void Runner::login(const Command& c) {
    host::Login login;
    login.operator_id = c.texts[0];
    login.operator_name = c.texts[1];
    login.staff_code = c.texts[2];
    login.may_audit = std::find(c.states.begin(), c.states.end(), "audit") != c.states.end();
    m_login = login;
    // The shop title stays the settings file's, read at each login.
    host::set_login_source([login] {
        // Copied at each call because the captured login is constant and the title has to be read
        // anew. The file name is relative and is found because start makes the working directory
        // the current one.
        host::Login now = login;
        now.shop_title = host::read_shop_title(shell::settings_file_name);
        return std::optional<host::Login>(now);
    });
    if (m_runtime) {
        if (const std::optional<host::Login> now = host::current_login())
            host::apply_login(*now);
    }
}

void Runner::event(const Command& c) {
    rt::GraphicObject& object = m_screen->find(c.target);
    // Triggering an event that nothing handles might pass unnoticed, so a wrong name is turned
    // into an error first.
    if (!rt::has_event(object, c.texts[0]))
        throw ActionError(utf8(c.target) + " has no event " + utf8(c.texts[0]));
    std::vector<rt::Value> args;
    for (const Argument& a : c.arguments)
        args.push_back(argument_value(a));
    rt::event_loop().run("event", [&] { rt::trigger_event(object, c.texts[0], args); });
}

// The calendar object can exist while hidden, so being visible is what counts as open. The result
// is null when the global is not declared, holds no such calendar or the calendar is hidden.
host::uo_comctl_month_fordw* Runner::open_calendar() const {
    if (!rt::globals().has(host::month_calendar_reference))
        return nullptr;
    auto* calendar = dynamic_cast<host::uo_comctl_month_fordw*>(rt::globals().object(host::month_calendar_reference));
    return calendar != nullptr && calendar->is_visible() ? calendar : nullptr;
}

void Runner::calendar(const Command& c) {
    host::uo_comctl_month_fordw* calendar = open_calendar();
    if (calendar == nullptr)
        throw ActionError("no drop-down calendar is open");
    // Without a date the calendar is dismissed with Escape, the way a person leaves it.
    if (c.none) {
        press(*m_driver, rt::Key::Escape, {});
        return;
    }
    // The event loop runs the lambda, so the answer comes back through a captured variable.
    bool picked = false;
    rt::event_loop().run("pick", [&] { picked = calendar->user_pick(*c.date); });
    if (!picked)
        throw ActionError("the calendar takes no pick now");
}

// Starts the application if need be, so an expect can be a scenario's first command. A wrong
// answer is counted and the run continues; an ActionError is thrown when the question itself
// cannot be asked, for example of a control that shows no text.
void Runner::check(const Command& c) {
    start();
    switch (c.op) {
    case Op::ExpectBox: {
        const std::vector<rt::MessageBoxRecord>& boxes = m_front->boxes();
        if (c.none) {
            if (m_boxes_checked == boxes.size()) {
                held();
                return;
            }
            const rt::MessageBoxRequest& r = boxes[m_boxes_checked].request;
            // Marks all boxes so far as dealt with, so one unexpected box does not fail every
            // later check as well.
            m_boxes_checked = boxes.size();
            failed("box " + quote(r.title) + " " + quote(r.text) + " was shown");
            return;
        }
        if (m_boxes_checked >= boxes.size()) {
            failed("no box was shown");
            return;
        }
        // The first box not yet checked with this title and text; the boxes before it are passed
        // over. Without one, the next box is what was there instead.
        for (std::size_t i = m_boxes_checked; i < boxes.size(); ++i) {
            const rt::MessageBoxRequest& r = boxes[i].request;
            if (m_transcript.masked(r.title) != c.texts[0] || m_transcript.masked(r.text) != c.texts[1])
                continue;
            for (std::size_t passed = m_boxes_checked; passed < i; ++passed)
                m_transcript.note("passed over: box " + quote(boxes[passed].request.title) + " " +
                                  quote(boxes[passed].request.text));
            // Moves past the match, so a box can satisfy one expect. With 5 boxes recorded and 2
            // checked, a match at index 3 notes box 2 as passed over and sets the counter to 4.
            // This holds even if the icon then proves wrong.
            m_boxes_checked = i + 1;
            if (c.icon && *c.icon != icon_name(r.icon))
                failed("the box's icon is " + std::string(icon_name(r.icon)));
            else
                held();
            return;
        }
        // Uses up just one box, so that the next expect can still find the ones behind it.
        const rt::MessageBoxRequest& r = boxes[m_boxes_checked++].request;
        failed("the box is " + quote(r.title) + " " + quote(r.text) + " " + std::string(icon_name(r.icon)));
        return;
    }
    case Op::ExpectText: {
        rt::Control& control = m_screen->control(c.target);
        const std::optional<std::string> text = shown_text(control);
        // No value means a kind of control that shows no text, which is an error in the scenario;
        // an empty text is an ordinary answer and is compared.
        if (!text)
            throw ActionError(utf8(c.target) + " (" + m_screen->kind(control) + ") shows no text");
        compare("the text", c.texts[0], *text);
        return;
    }
    case Op::ExpectProp: {
        rt::GraphicObject& object = m_screen->find(c.target);
        compare(utf8(c.texts[0]), c.texts[1], rt::string_of(rt::get_property(object, c.texts[0])));
        return;
    }
    case Op::ExpectRows:
    case Op::ExpectCell:
    case Op::ExpectSelected:
    case Op::ExpectCurrent:
    case Op::ExpectProtected:
    case Op::ExpectLook:
        check_grid(c);
        return;
    case Op::ExpectWindow: {
        const bool open = rt::ui_state().instance(c.target) != nullptr;
        // Held when the window is open and should be, or is closed and should be: `open` must be
        // the opposite of `none`.
        if (open == !c.none)
            held();
        else
            failed("window " + utf8(c.target) + (open ? " is open" : " is not open"));
        return;
    }
    case Op::ExpectSql: {
        // Asked over the runner's own connection, so the answer is what the database has stored
        // and not what the application holds in an uncommitted transaction.
        rt::Transaction& db = database();
        std::unique_ptr<rt::sql::Statement> statement = db.prepare(c.texts[0]);
        if (statement == nullptr || db.run(*statement, {}) == -1)
            throw ActionError("the query failed: " + utf8(db.sql_err_text()));
        if (!statement->returns_rows())
            throw ActionError("the statement answers no rows");
        const rt::sql::Status next = statement->next();
        if (next.code == -1)
            throw ActionError("the query failed: " + utf8(next.text));
        // Code 100 is the usual SQL code for no row found. That is a wrong answer and counts as a
        // failure, while -1 means the query itself broke and stops the run.
        if (next.code == 100) {
            failed("the query answers no row");
            return;
        }
        const int columns = statement->column_count();
        // Has to be settled before the loop, which uses the column number as an index into
        // c.values.
        if (columns != static_cast<int>(c.values.size())) {
            failed("the query answers " + std::to_string(columns) + " columns, not " + std::to_string(c.values.size()));
            return;
        }
        std::string actual;
        bool same = true;
        for (int i = 0; i < columns; ++i) {
            const rt::Value v = statement->value(i);
            const std::optional<std::string>& want = c.values[static_cast<std::size_t>(i)];
            actual += (i > 0 ? " " : "") + (v.is_null() ? std::string("null") : quote(rt::string_of(v)));
            // A null matches only a wanted null, which is an empty optional, so null and an empty
            // text are told apart. The loop goes on after a difference so that the message can
            // show the whole row. Only the query's first row is compared.
            same = same && (v.is_null() ? !want.has_value() : want.has_value() && *want == rt::string_of(v));
        }
        if (same)
            held();
        else
            failed("the first row is " + actual);
        return;
    }
    default:
        check_more(c);
        return;
    }
}

rt::dw::Engine& Runner::engine_of(rt::Control& control, const std::string& name) const {
    rt::dw::Engine* engine = grid_engine(control);
    if (engine == nullptr)
        throw ActionError(utf8(name) + " (" + m_screen->kind(control) + ") is no grid");
    return *engine;
}

void Runner::check_grid(const Command& c) {
    rt::Control& control = m_screen->control(c.target);
    rt::dw::Engine& engine = engine_of(control, c.target);
    const long rows = engine.row_count();
    // Used where a missing row makes the question senseless; ExpectCell instead counts a missing
    // detail row as a failure.
    const auto in_rows = [&](long row) {
        if (row > rows)
            throw ActionError(utf8(c.target) + " has " + std::to_string(rows) + (rows == 1 ? " row" : " rows") +
                              ", no row " + std::to_string(row));
    };
    switch (c.op) {
    case Op::ExpectRows:
        if (rows == c.number)
            held();
        else
            failed("the grid has " + std::to_string(rows) + " rows, not " + std::to_string(c.number));
        return;
    case Op::ExpectCell: {
        const rt::dw::Object& object = grid_object(engine, c.target, c.column);
        // Only detail objects are tied to the row count. For objects in the other bands shown_row
        // decides which row stands behind them, so a heading or total can be read even when the
        // grid is empty.
        if (object.band.kind == rt::dw::BandKind::Detail && c.number > rows) {
            failed("the grid has " + std::to_string(rows) + " rows");
            return;
        }
        const long row = shown_row(control, engine, object, c.number);
        compare("the cell", c.texts[0], object_text(engine, object, row));
        return;
    }
    // The rows are collected in ascending order and compared as text, so the scenario has to list
    // them in ascending order too.
    case Op::ExpectSelected: {
        std::vector<std::string> selected;
        for (long row = 1; row <= rows; ++row) {
            if (engine.is_selected(row))
                selected.push_back(std::to_string(row));
        }
        std::vector<std::string> wanted;
        for (const auto& v : c.values)
            wanted.push_back(*v);
        if (selected == wanted) {
            held();
            return;
        }
        std::string list;
        for (const std::string& row : selected)
            list += (list.empty() ? "" : " ") + row;
        failed(selected.empty() ? "no row is selected" : "the selected rows are " + list);
        return;
    }
    case Op::ExpectCurrent: {
        // Without a current column the name stays empty, which the message shows as "(no column)".
        // If the scenario names no column, the row alone decides.
        const std::string column = engine.current_column() > 0 ? engine.current_column_name() : std::string();
        const bool same_row = engine.current_row() == c.number;
        const bool same_column = c.column.empty() || rt::lower(column) == rt::lower(c.column);
        if (same_row && same_column)
            held();
        else
            failed("the current cell is row " + std::to_string(engine.current_row()) +
                   (column.empty() ? std::string(" (no column)") : " column " + utf8(column)));
        return;
    }
    case Op::ExpectProtected: {
        in_rows(c.number);
        const int id = engine.column_id(c.column);
        if (id == 0)
            throw ActionError(utf8(c.target) + " has no column " + utf8(c.column));
        const std::vector<std::string> why = typing_refusals(engine, c.number, id);
        const bool want_protected = !c.none;
        // An empty list of reasons means the cell takes typing. If protection is wanted and there
        // is a reason, false differs from true and the check holds; if typing is wanted and there
        // is none, true differs from false and it holds as well.
        if (why.empty() != want_protected) {
            held();
            return;
        }
        std::string reasons;
        for (const std::string& w : why)
            reasons += (reasons.empty() ? "" : ", ") + w;
        failed(why.empty() ? "the cell takes typing" : "the cell takes no typing: " + reasons);
        return;
    }
    case Op::ExpectLook: {
        const std::string actual = look(control, engine, c.target, c.column, c.aspect, c.number);
        if (actual == c.texts[0]) {
            held();
            return;
        }
        failed("the " + c.aspect + " is " + actual + ", not " + c.texts[0]);
        return;
    }
    default:
        return;
    }
}

void Runner::check_more(const Command& c) {
    switch (c.op) {
    case Op::ExpectList: {
        rt::Control& control = m_screen->control(c.target);
        std::vector<std::string> entries;
        // With a row the list belongs to a grid cell, without one to a drop-down list control.
        // Both are compared as a whole, so the number and order of the entries matter.
        if (c.has_row) {
            entries = drop_down_entries(engine_of(control, c.target), c.target, c.number, c.column);
        } else if (const auto* list = dynamic_cast<const rt::DropDownListBox*>(&control)) {
            entries = list->items();
        } else {
            throw ActionError(utf8(c.target) + " (" + m_screen->kind(control) + ") is no list");
        }
        if (entries == c.texts)
            held();
        else
            failed("the list holds " + listed(entries));
        return;
    }
    case Op::ExpectPopup: {
        const std::vector<rt::PopupRecord>& popups = m_front->popups();
        // Looks at the latest pop-up alone and marks all of them as checked, so of two shown in a
        // row the first is not examined. Asking again without a new pop-up fails.
        if (m_popups_checked >= popups.size()) {
            failed("no pop-up menu was shown since the last one checked");
            return;
        }
        m_popups_checked = popups.size();
        std::vector<std::pair<std::string, std::string>> entries;
        flatten_popup(popups.back().request.entries, "", entries);
        std::vector<std::string> texts;
        std::vector<std::string> states;
        for (auto& [text, state] : entries) {
            texts.push_back(text);
            states.push_back(state);
        }
        if (texts == c.texts && states == c.states)
            held();
        else
            failed("the pop-up menu showed " + listed(texts, states));
        return;
    }
    case Op::ExpectGraph: {
        rt::Control& control = m_screen->control(c.target);
        auto* graph = dynamic_cast<rt::GraphControl*>(&control);
        if (graph == nullptr)
            throw ActionError(utf8(c.target) + " (" + m_screen->kind(control) + ") is no graph");
        // These two are properties of the whole graph and are compared as text; a property without
        // a value reads as empty.
        if (c.aspect == "type" || c.aspect == "title") {
            const std::optional<rt::Value> v = graph->graph_property(c.aspect == "type" ? "graphtype" : "title");
            compare("the graph's " + c.aspect, c.texts[0], v ? rt::string_of(*v) : std::string());
            return;
        }
        std::vector<std::string> names;
        if (c.aspect == "series" || c.aspect == "categories") {
            const bool series = c.aspect == "series";
            const int n = series ? graph->series_count() : graph->category_count();
            for (int i = 1; i <= n; ++i)
                names.push_back(series ? graph->series_name(i) : graph->category_name(i));
            if (names == c.texts)
                held();
            else
                failed("the graph's " + c.aspect + " are " + listed(names));
            return;
        }
        // Series count from 1, so 0 can stand for "not found". The scenario names a series by its
        // number or by its exact name.
        int series = 0;
        for (int i = 1; i <= graph->series_count(); ++i) {
            if (c.by_number ? std::to_string(i) == c.texts[0] : graph->series_name(i) == c.texts[0])
                series = i;
        }
        if (series == 0)
            throw ActionError(utf8(c.target) + " has no series " + quote(c.texts[0]));
        std::string actual;
        // Starts false when the number of wanted values differs from the number of categories,
        // which also keeps the index into c.values below within range. The values are still
        // collected for the message.
        bool same = static_cast<int>(c.values.size()) == graph->category_count();
        for (int point = 1; point <= graph->category_count(); ++point) {
            const rt::Value v = graph->data(series, point, 1);
            const std::string text = v.is_null() ? std::string("null") : rt::string_of(v);
            actual += (point > 1 ? " " : "") + (v.is_null() ? text : quote(text));
            if (same) {
                const std::optional<std::string>& want = c.values[static_cast<std::size_t>(point - 1)];
                same = v.is_null() ? !want.has_value() : want.has_value() && *want == text;
            }
        }
        if (same)
            held();
        else
            failed("the series' values are " + (actual.empty() ? std::string("nothing") : actual));
        return;
    }
    case Op::ExpectBeeps: {
        const std::vector<int>& beeps = m_front->beeps();
        int heard = 0;
        // An entry is the number of beeps asked for in one call, so entries 1 and 3 count as 4
        // heard. The counter then moves to the end, and the next check hears only what comes
        // later.
        for (std::size_t i = m_beeps_checked; i < beeps.size(); ++i)
            heard += beeps[i];
        m_beeps_checked = beeps.size();
        if (heard == c.number)
            held();
        else
            failed(std::to_string(heard) + (heard == 1 ? " beep was" : " beeps were") + " heard, not " +
                   std::to_string(c.number));
        return;
    }
    case Op::ExpectGlobal: {
        if (!rt::globals().has(c.target))
            throw ActionError("the application declares no global " + utf8(c.target));
        const rt::Value& v = rt::globals().get(c.target);
        const Argument& want = c.arguments[0];
        // Null equals null and nothing else; it is kept away from compare, where it would have to
        // become a text first.
        if (v.is_null() || want.kind == Argument::Kind::Null) {
            if (v.is_null() && want.kind == Argument::Kind::Null)
                held();
            else
                failed("the global is " + (v.is_null() ? std::string("null") : quote(rt::string_of(v))));
            return;
        }
        compare("the global", want.kind == Argument::Kind::Number ? rt::string_of(argument_value(want)) : want.text,
                rt::string_of(v));
        return;
    }
    case Op::ExpectCalendar: {
        const host::uo_comctl_month_fordw* calendar = open_calendar();
        if (c.none) {
            if (calendar == nullptr)
                held();
            else
                failed("the calendar is open on " + calendar->shown_date().to_iso());
            return;
        }
        if (calendar == nullptr)
            failed("no drop-down calendar is open");
        else
            compare("the calendar's day", c.date->to_iso(), calendar->shown_date().to_iso());
        return;
    }
    default:
        return;
    }
}

// Finds the item by walking down from the menu bar, one part of the path at a time. Hidden items
// are skipped, as a person cannot see them, and the first visible item that matches a part is
// taken.
rt::Menu& Runner::menu_item(const Command& c) {
    rt::Window* window = nullptr;
    if (!c.target.empty()) {
        window = &m_screen->window(c.target);
    } else {
        // Without a named window the active one is used. If that has no menu bar, the open windows
        // are searched from the end of the list, so a sheet or dialog without a menu falls back to
        // another window that has one.
        window = rt::ui_state().active_window();
        if (window == nullptr || window->menu() == nullptr) {
            const std::vector<rt::Window*> open = rt::ui_state().windows();
            for (auto it = open.rbegin(); it != open.rend(); ++it) {
                if ((*it)->menu() != nullptr) {
                    window = *it;
                    break;
                }
            }
        }
    }
    if (window == nullptr || window->menu() == nullptr)
        throw ActionError(c.target.empty() ? "no open window has a menu bar" : "window " + utf8(c.target) + " has no menu bar");
    rt::Menu* level = window->menu();
    for (const std::string& part : split_menu_path(c.texts[0])) {
        rt::Menu* found = nullptr;
        for (rt::Menu* item : level->items()) {
            if (item->is_visible() && names(*item, part)) {
                found = item;
                break;
            }
        }
        if (found == nullptr)
            throw ActionError("the menu has no item " + quote(part) + " there");
        level = found;
    }
    return *level;
}

// A page can be given by its number, its text with or without accelerator marks, or its instance
// name in any case; the first page that matches is taken.
std::int16_t Runner::tab_index(rt::Tab& tab, const Command& c) {
    if (c.by_number)
        return static_cast<std::int16_t>(c.number);
    for (rt::TabPage* page : tab.pages()) {
        if (page->text() == c.texts[0] || shown_menu_text(page->text()) == c.texts[0] ||
            rt::lower(page->name()) == rt::lower(c.texts[0]))
            return page->index();
    }
    throw ActionError(utf8(c.target) + " has no page " + quote(c.texts[0]));
}

void Runner::make_workdir(bool demo) {
    // Read from the runtime's clock, so a `clock` line before the directory is made also decides
    // the date passed to it.
    const rt::Date today = rt::Clock::today();
    std::string error;
    m_workdir = TemporaryWorkdir::make(demo, {today.year(), today.month(), today.day()}, m_options.programs, error);
    if (!m_workdir)
        throw ActionError("cannot set up the working directory: " + error);
    m_transcript.set_workdir(m_workdir->path().string());
    m_demo = demo;
}

// Brings the application up once; m_runtime serves as the sign that it runs, so callers may call
// this freely. The order matters: directory and registry first, then the runtime, its front end
// and controls, then the libraries, the globals declared from the settings and at last the
// application object, whose start may already open windows.
void Runner::start() {
    if (m_runtime)
        return;
    if (!m_workdir)
        make_workdir(false);
    if (m_options.keep_workdir)
        m_workdir->keep();
    std::error_code ec;
    // Saved before the change, because end_application returns here.
    m_previous_dir = fs::current_path(ec);
    fs::current_path(m_workdir->path(), ec);
    if (ec)
        throw ActionError("cannot change into the working directory: " + ec.message());
    if (!rt::Registry::application().open(m_workdir->path() / vqcare::registry_file_name))
        throw ActionError("cannot read the working directory's registry file");
    if (m_registry_refuses)
        rt::Registry::application().fail_writes_under("HKEY_LOCAL_MACHINE");
    m_transcript.note(m_started ? std::string("the application starts again in the same working directory")
                                : std::string("the application starts in a ") + (m_demo ? "demo" : "fresh") +
                                      " working directory");
    m_started = true;
    // The new front end's records are empty. A counter of 3 kept from before a restart would skip
    // its first three boxes.
    m_boxes_checked = 0;
    m_popups_checked = 0;
    m_beeps_checked = 0;

    m_runtime = std::make_unique<rt::Runtime>();
    m_front = &m_runtime->install_front_end<ScenarioFrontEnd>(m_transcript);
    rt::install_sql_classes(*m_runtime);
    rt::install_controls(*m_runtime); // the window toolkit, the datastore and the controls
    rt::sql::install_odbc_interface();
    // These names are in lower case, and extra libraries are lowered before they join them, so
    // that a lookup does not depend on how a library's name is written.
    std::set<std::string> application{"vqhost", "vqmain", "statdw", "vq_zovuzoderor", "vq_othertool"};
    // The host library stands between the runtime and vqmain, as in the application.
    m_runtime->libraries().add("vqhost", &register_vqhost);
    m_runtime->libraries().add("vqmain", &register_vqmain);
    m_runtime->libraries().add("statdw", &register_statdw);
    m_runtime->libraries().add("vq_Zovuzoderor", &register_vq_Zovuzoderor);
    m_runtime->libraries().add("vq_othertool", &register_vq_othertool);
    for (const ExtraLibrary& library : m_options.libraries) {
        m_runtime->libraries().add(library.name, library.entry);
        application.insert(rt::lower(library.name));
    }
    // Faults in the registered classes are printed to the error stream, not the transcript, and do
    // not stop the start.
    for (const std::string& fault : m_runtime->libraries().check_classes())
        std::fprintf(stderr, "vqscenario: %s\n", utf8(fault).c_str());
    m_screen = std::make_unique<Screen>(std::move(application));

    // The globals must be declared before instantiate_auto can create their objects, and both must
    // be done before the application object is created.
    shell::declare_globals(*m_runtime, shell::current_settings());
    m_runtime->globals().instantiate_auto();
    m_driver = std::make_unique<rt::TestDriver>();
    m_app = rt::create_object_as<shell::VqMain>("vqmain");
    // Without a `login` line, the working directory's first operator logs in at the splash, as a
    // person would (setting its first password).
    if (!m_login)
        host::set_login_source(host::password_login("0001", "scenario-run"));
    m_app->start("");
}

// Takes the application down in the reverse of start: the application object goes first, then the
// database connection, driver and screen, and the runtime they work with last. The working
// directory is left alone so that a restart finds the data as it was. Without a runtime this does
// nothing.
void Runner::end_application() {
    if (m_runtime) {
        try {
            if (m_app)
                m_app->end();
        } catch (const std::exception& e) {
            // Printed and not passed on, because the rest must still be taken down and the
            // destructor also comes through here.
            std::fprintf(stderr, "vqscenario: the application's end failed: %s\n", utf8(e.what()).c_str());
        }
        if (m_app)
            rt::destroy_object(std::move(m_app));
        m_database.reset();
        m_driver.reset();
        m_screen.reset();
        // Cleared together with the runtime, as it would otherwise point to a destroyed front end.
        m_front = nullptr;
        m_runtime.reset();
        host::log_out();
        rt::Registry::application().close();
        std::error_code ec;
        fs::current_path(m_previous_dir, ec);
    }
}

// The application has to be ended first: that closes its files and leaves the working directory
// before the directory object is released. The clocks and the login and random sources belong to
// the process, not to this runner, so they are reset here for whatever runs next. Calling it again
// has no further effect.
void Runner::stop() {
    end_application();
    if (m_workdir && m_options.keep_workdir)
        std::fprintf(stderr, "vqscenario: the working directory is kept at %s\n", m_workdir->path().c_str());
    m_workdir.reset();
    rt::Clock::clear_fixed();
    db::set_fixed_server_time(std::nullopt);
    host::set_login_source({});
    host::set_random_source({});
}

// Opened at first use and kept until the application ends. The settings are copied from the
// application's transaction, so that one must be connected already.
rt::Transaction& Runner::database() {
    if (m_database)
        return *m_database;
    auto* sqlca = rt::globals().object_as<rt::Transaction>("sqlca");
    if (sqlca == nullptr || !sqlca->is_connected())
        throw ActionError("the application has not connected to its database");
    // A connection of its own, committing each statement: what it reads is what is stored.
    auto database = std::make_unique<rt::Transaction>();
    database->set_dbms(sqlca->dbms());
    database->set_database(sqlca->database());
    database->set_dbparm(sqlca->dbparm());
    database->set_server_name(sqlca->server_name());
    database->set_auto_commit(true);
    if (database->connect() != 0)
        throw ActionError("cannot connect to the database: " + utf8(database->sql_err_text()));
    // Stored only after connecting worked, so a failed attempt leaves nothing behind for the next
    // call to return.
    m_database = std::move(database);
    return *m_database;
}

// Reads the Linux link to the running executable. If that fails the result is an empty path, and
// main then looks for the programs by their bare names.
fs::path own_folder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

// Gives exit code 2 for a scenario that could not be begun, apart from the 1 of one that ran and
// failed.
int usage(const std::string& message) {
    std::fprintf(stderr, "vqscenario: %s\n", message.c_str());
    std::fprintf(stderr, "usage: vqscenario [--keep-workdir] FILE.scn\n");
    return 2;
}

} // namespace

int run(const Scenario& scenario, const RunOptions& options, std::ostream& out) {
    Runner runner(options, out);
    return runner.run(scenario);
}

// Parses the whole file before anything runs, so a mistake on the last line is reported without an
// application being started. Unreadable files, wrong options and parse errors give 2; otherwise
// the result is the 0 or 1 of the run.
int main(int argc, char** argv, std::vector<ExtraLibrary> libraries) {
    RunOptions options;
    std::string file;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--keep-workdir")
            options.keep_workdir = true;
        else if (!arg.empty() && arg[0] == '-')
            return usage("unknown option " + arg);
        else if (file.empty())
            file = arg;
        else
            return usage("one scenario file at a time");
    }
    if (file.empty())
        return usage("no scenario file given");
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return usage("cannot read " + file);
    std::ostringstream text;
    text << in.rdbuf();
    const ParseResult parsed = parse(text.str());
    if (parsed.error) {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), parsed.error->line, parsed.error->message.c_str());
        return 2;
    }
    const fs::path programs = own_folder();
    // The driver and engine are expected next to the executable, wherever the runner was called
    // from.
    options.programs = {programs / vqcare::driver_file_name, programs / vqcare::engine_file_name};
    options.libraries = std::move(libraries);
    std::cout << "scenario " << fs::path(file).filename().string() << '\n';
    return run(parsed.scenario, options, std::cout);
}

} // namespace scenario
