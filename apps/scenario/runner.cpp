// The scenario runner: sets up the working directory and starts the application in it on the
// first command that needs it, carries out each command as a person's action through the test
// driver, checks each expect against what the person sees and what the database holds, and
// writes the transcript.

#include "apps/scenario/runner.h"

#include "apps/scenario/front_end.h"
#include "apps/scenario/grid.h"
#include "apps/scenario/screen.h"
#include "apps/scenario/workdir.h"
#include "customer/library.h"
#include "grid/library.h"
#include "host/library.h"
#include "runtime/core/clock.h"
#include "runtime/core/encoding.h"
#include "runtime/core/error.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/controls/install.h"
#include "runtime/dw/engine.h"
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

#include <cstdio>
#include <fstream>
#include <iostream>
#include <memory>
#include <sstream>

namespace scenario {
namespace {

namespace fs = std::filesystem;

// Drives the application from a parsed scenario: main reads the options and the file, run hands
// the commands to a Runner, and execute passes each one to act or check. Every command except the
// working directory and clock ones first makes sure the application is started; the runtime, front
// end, driver and screen then serve all later commands. The body of a modal block runs later, from
// a driver callback, through the same execute. A failed expect is counted and the run goes on,
// while an ActionError ends it. In both cases stop takes everything down before the summary is
// written.
std::string utf8(std::string_view gbk) {
    return rt::gbk_to_utf8(gbk);
}

// A menu item's text as shown: without its "&" accelerator marks ("&&" shows one "&").
std::string shown_menu_text(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The mark is skipped and the character after it taken as it is, so "&&" gives "&" and
        // "文件(&F)" gives "文件(F)". An "&" at the very end marks nothing and is kept. Going byte by
        // byte works for GBK, whose second bytes never have the value of "&".
        if (text[i] == '&' && i + 1 < text.size())
            ++i;
        out += text[i];
    }
    return out;
}

// "文件/关闭" gives two parts, a path without a slash one, and an empty path one empty part, so the
// result is never empty. An item whose text contains a slash can be reached only by its instance
// name.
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
    // Instance names match in any case; the two comparisons of texts below are exact.
    if (rt::lower(item.name()) == rt::lower(part))
        return true;
    const std::string text = shown_menu_text(item.text());
    if (text == part)
        return true;
    // The bracket must be the very end: "(&", one key byte and ")" make four bytes. "文件(&F)" has 8
    // bytes in GBK with the bracket at 4, and 4 + 4 = 8, so "文件" names it.
    const std::size_t open = item.text().rfind("(&");
    return open != std::string::npos && item.text().size() == open + 4 && item.text().back() == ')' &&
           item.text().substr(0, open) == part;
}

// Owns what a run builds and the counts it ends with. Modal callbacks keep its address, so it must
// stay in place while the driver lives; copying is ruled out.
class Runner {
public:
    // Both arguments are kept by reference and have to outlive the runner.
    Runner(const RunOptions& options, std::ostream& out) : m_options(options), m_transcript(out) {}
    // Covers an exception that leaves run early. After a normal run stop has already emptied the
    // pointers, and this second call finds no application to end.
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
    void stop();
    rt::Transaction& database();

    void held() { ++m_held; m_transcript.note("ok"); }
    // Only counts and notes; it does not throw, so callers return by themselves and the next
    // command still runs.
    void failed(const std::string& why) {
        ++m_failed;
        m_transcript.note("FAILED: " + why);
    }
    // Compares the GBK bytes exactly; quote turns them into UTF-8 only for the message.
    void compare(const std::string& what, std::string_view expected_gbk, std::string_view actual_gbk) {
        if (expected_gbk == actual_gbk)
            held();
        else
            failed(what + " is " + quote(actual_gbk) + ", not " + quote(expected_gbk));
    }

    rt::Menu& menu_item(const Command& c);
    std::int16_t tab_index(rt::Tab& tab, const Command& c);

    const RunOptions& m_options;
    Transcript m_transcript;
    std::unique_ptr<TemporaryWorkdir> m_workdir;
    bool m_demo{false};
    fs::path m_previous_dir;
    std::unique_ptr<rt::Runtime> m_runtime;
    // Owned by the runtime. Null until start has installed it and again after stop, which run uses
    // to tell whether the application was started at all.
    ScenarioFrontEnd* m_front{nullptr};
    std::unique_ptr<rt::TestDriver> m_driver;
    std::unique_ptr<Screen> m_screen;
    std::unique_ptr<shell::VqMain> m_app;
    // Opened by database() on first use, apart from the application's own connection.
    std::unique_ptr<rt::Transaction> m_database;
    // How many of the front end's recorded boxes earlier expects have dealt with, and so the index
    // of the next one to look at.
    std::size_t m_boxes_checked{0};
    // These point into the scenario's own commands, so the scenario must outlive the run.
    std::vector<const Command*> m_modal_blocks; // registered, not yet run
    bool m_halt_told{false};
    int m_held{0};
    int m_failed{0};
};

// Answers 0 only when every command ran and no expect failed. Nine held and one failed give 1, as
// does a run that stopped early.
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
    // Looked at only after a complete run: when it stopped early, answers and blocks are left over
    // simply because their commands never came.
    if (stopped.empty() && m_front != nullptr &&
        (m_front->answers_left() > 0 || m_front->popup_items_left() > 0 || !m_modal_blocks.empty())) {
        // A heading of its own, so these failures do not appear to belong to the last command.
        m_transcript.stream() << "end:\n";
        if (const std::size_t left = m_front->answers_left(); left > 0)
            failed(std::to_string(left) + (left == 1 ? " answer was" : " answers were") + " not used by any box");
        if (const std::size_t left = m_front->popup_items_left(); left > 0)
            failed(std::to_string(left) + (left == 1 ? " pop-up choice was" : " pop-up choices were") +
                   " not used by any pop-up menu");
        for (const Command* block : m_modal_blocks)
            failed("modal block of line " + std::to_string(block->line) + ": window " + utf8(block->target) +
                   " never opened");
    }
    // Comes before the summary, so anything the application still writes to the transcript while
    // ending stands above the totals.
    stop();
    std::ostream& out = m_transcript.stream();
    if (!stopped.empty())
        out << "stopped at " << stopped << '\n';
    out << "expects: " << m_held << " held, " << m_failed << " failed\n";
    out.flush();
    return stopped.empty() && m_failed == 0 ? 0 : 1;
}

// The line is printed before it is carried out, so boxes and windows it causes appear below it.
// Whatever standard exception comes out is turned into an ActionError that carries a line number,
// the one kind run catches.
void Runner::execute(const Command& c) {
    m_transcript.command(c.line, c.source);
    try {
        switch (c.op) {
        case Op::ExpectBox:
        case Op::ExpectText:
        case Op::ExpectProp:
        case Op::ExpectRows:
        case Op::ExpectCell:
        case Op::ExpectWindow:
        case Op::ExpectSql:
            check(c);
            break;
        default:
            act(c);
        }
        // The first command may be a clock or working directory one, with no runtime yet to ask.
        // The flag keeps the note to one; later commands are still carried out.
        if (m_runtime && !m_halt_told && rt::event_loop().is_halted()) {
            m_halt_told = true;
            m_transcript.note("the application has ended (halt)");
        }
    } catch (const ActionError& e) {
        if (e.line() != 0)
            throw;
        throw ActionError(c.line, e.what());
    } catch (const rt::FrontEndScriptError& e) {
        // Handlers are tried in order, so the one for std::exception has to stay last. This text
        // is taken as it is, while that of a RuntimeError is converted from GBK.
        throw ActionError(c.line, e.what());
    } catch (const rt::RuntimeError& e) {
        // Inside a modal block the event loop would show it as a system error: it is the
        // scenario's, and stops the run.
        throw ActionError(c.line, utf8(e.what()));
    } catch (const std::exception& e) {
        throw ActionError(c.line, e.what());
    }
}

// The first switch handles what must be possible before the application runs, as it shapes the
// surroundings it starts in. For the working directory, `none` carries the choice of the demo one.
void Runner::act(const Command& c) {
    switch (c.op) {
    case Op::Workdir:
        make_workdir(c.none);
        return;
    case Op::Clock:
        rt::Clock::set_fixed(c.moment);
        return;
    default:
        break;
    }
    // Does nothing when the application is already running.
    start();
    switch (c.op) {
    case Op::Sql: {
        rt::Transaction& db = database();
        // Runs on the runner's own connection, which commits each statement, so the application
        // can find the change without a further step.
        if (db.execute(c.texts[0]) == -1)
            throw ActionError("the statement failed: " + utf8(db.sql_err_text()));
        m_transcript.note("rows changed: " + std::to_string(db.sql_nrows()));
        return;
    }
    case Op::Open: {
        // Checked ahead of opening, so a misspelt name or a class that is no window stops the run
        // with a plain message.
        const rt::ClassInfo* info = rt::libraries().find_class(c.target);
        if (info == nullptr || !info->is_a("window"))
            throw ActionError("no library has a window class " + utf8(c.target));
        if (!c.parm) {
            m_driver->open(c.target);
            return;
        }
        // A number and a text are different kinds of parm, and the window opened may read only one
        // of them.
        const rt::OpenParm parm = c.parm->is_number ? rt::OpenParm(c.parm->number) : rt::OpenParm(c.parm->text);
        // Opened inside the event loop, as the driver's open used above is given no parm.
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
        const std::vector<rt::Window*> windows = rt::ui_state().windows();
        if (windows.empty())
            m_transcript.note("no window is open");
        for (rt::Window* w : windows)
            m_screen->show(m_transcript, *w);
        return;
    }
    case Op::Modal: {
        // Nothing in the block runs yet: it waits until a window of that name opens, so it has to
        // stand before the command that opens the window.
        m_modal_blocks.push_back(&c);
        // Takes the address of the command itself, not of the parameter, so it stays valid after
        // act returns, for as long as the scenario exists.
        m_driver->on_modal(c.target, [this, block = &c](rt::Window&) {
            // Taken off the list as soon as the window opens; what remains at the end of the run
            // is what never opened.
            std::erase(m_modal_blocks, block);
            m_transcript.enter();
            // Restores the indent even when an inner command throws and the loop below is left
            // early.
            struct Leave {
                Transcript& transcript;
                ~Leave() { transcript.leave(); }
            } leave{m_transcript};
            // Through execute, so inner commands get their own transcript lines and line numbers,
            // and a block may contain further blocks.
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
        // With a row the control has to be a grid, which type_into_cell checks; without one it has
        // to be an edit.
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
        // Queued for a menu yet to come, so it must stand before the click that opens it. An empty
        // string dismisses the menu.
        m_front->choose_popup_item(c.none ? std::string() : c.texts[0]);
        return;
    case Op::Press:
        press(*m_driver, c.key, c.modifiers);
        return;
    case Op::SelectTab: {
        // Casting the pointer gives null for another kind of control, which lets the message name
        // the control instead of a failed cast.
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
    case Op::Answer:
        m_front->answer(c.number);
        return;
    default:
        return;
    }
}

// An expect may be the first command, in which case it starts the application. Two outcomes are
// kept apart: a value that differs is a failed expect, while a control, column or query that
// cannot be used throws and ends the run.
void Runner::check(const Command& c) {
    start();
    switch (c.op) {
    case Op::ExpectBox: {
        const std::vector<rt::MessageBoxRecord>& boxes = m_front->boxes();
        // Holds when no box came up since the last one dealt with. Otherwise the first unexpected
        // box is reported and the rest are passed over: with 3 boxes recorded and 1 checked, the
        // second is named and the count goes to 3, so they do not fail later expects.
        if (c.none) {
            if (m_boxes_checked == boxes.size()) {
                held();
                return;
            }
            const rt::MessageBoxRequest& r = boxes[m_boxes_checked].request;
            m_boxes_checked = boxes.size();
            failed("box " + quote(r.title) + " " + quote(r.text) + " was shown");
            return;
        }
        if (m_boxes_checked >= boxes.size()) {
            failed("no box was shown");
            return;
        }
        // Boxes are checked in the order shown. The count moves on even when this one differs, so
        // the next expect looks at the next box.
        const rt::MessageBoxRequest& r = boxes[m_boxes_checked++].request;
        // The icon counts only when the scenario names one.
        if (r.title != c.texts[0] || r.text != c.texts[1] || (c.icon && *c.icon != icon_name(r.icon)))
            failed("the box is " + quote(r.title) + " " + quote(r.text) + " " + std::string(icon_name(r.icon)));
        else
            held();
        return;
    }
    case Op::ExpectText: {
        rt::Control& control = m_screen->control(c.target);
        // No value means a kind of control that shows no text, which is an error; an empty text is
        // a value and is compared.
        const std::optional<std::string> text = shown_text(control);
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
    case Op::ExpectCell: {
        rt::Control& control = m_screen->control(c.target);
        rt::dw::Engine* engine = grid_engine(control);
        if (engine == nullptr)
            throw ActionError(utf8(c.target) + " (" + m_screen->kind(control) + ") is no grid");
        const long rows = engine->row_count();
        if (c.op == Op::ExpectRows) {
            if (rows == c.number)
                held();
            else
                failed("the grid has " + std::to_string(rows) + " rows, not " + std::to_string(c.number));
            return;
        }
        // An unknown column is a mistake in the scenario and stops it; a row beyond the last may
        // be what the application got wrong and only fails the expect.
        if (engine->column_id(c.column) == 0)
            throw ActionError(utf8(c.target) + " has no column " + utf8(c.column));
        if (c.number > rows) {
            failed("the grid has " + std::to_string(rows) + " rows");
            return;
        }
        // The text as the grid displays it, which can differ from the stored value.
        compare("the cell", c.texts[0], engine->display_text(c.number, c.column));
        return;
    }
    case Op::ExpectWindow: {
        const bool open = rt::ui_state().instance(c.target) != nullptr;
        // `none` asks for the window to be closed: with it set, open must be false.
        if (open == !c.none)
            held();
        else
            failed("window " + utf8(c.target) + (open ? " is open" : " is not open"));
        return;
    }
    case Op::ExpectSql: {
        rt::Transaction& db = database();
        // Uses the runner's own connection, so changes the application has not committed are not
        // taken for stored ones.
        std::unique_ptr<rt::sql::Statement> statement = db.prepare(c.texts[0]);
        if (statement == nullptr || db.run(*statement, {}) == -1)
            throw ActionError("the query failed: " + utf8(db.sql_err_text()));
        if (!statement->returns_rows())
            throw ActionError("the statement answers no rows");
        const rt::sql::Status next = statement->next();
        if (next.code == -1)
            throw ActionError("the query failed: " + utf8(next.text));
        // 100 is the SQL code for no more data. Only the first row is ever fetched, so a query
        // answering several needs an order to give a steady result.
        if (next.code == 100) {
            failed("the query answers no row");
            return;
        }
        const int columns = statement->column_count();
        // Settled before the loop, which uses the same index for the row and for the expected
        // values.
        if (columns != static_cast<int>(c.values.size())) {
            failed("the query answers " + std::to_string(columns) + " columns, not " + std::to_string(c.values.size()));
            return;
        }
        std::string actual;
        bool same = true;
        // Goes through all columns even after a difference, so the message can show the whole row.
        for (int i = 0; i < columns; ++i) {
            const rt::Value v = statement->value(i);
            const std::optional<std::string>& want = c.values[static_cast<std::size_t>(i)];
            actual += (i > 0 ? " " : "") + (v.is_null() ? std::string("null") : quote(rt::string_of(v)));
            // A null matches only an expected null, never an empty text.
            same = same && (v.is_null() ? !want.has_value() : want.has_value() && *want == rt::string_of(v));
        }
        if (same)
            held();
        else
            failed("the first row is " + actual);
        return;
    }
    default:
        return;
    }
}

// Finds the window first, then walks down its menu, one level for each part of the path.
rt::Menu& Runner::menu_item(const Command& c) {
    rt::Window* window = nullptr;
    if (!c.target.empty()) {
        window = &m_screen->window(c.target);
    } else {
        window = rt::ui_state().active_window();
        // An active window without a menu bar, such as a sheet or dialog, gives way to another
        // open window that has one, searched from the end of the list. If there is none, the test
        // after the loop throws.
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
    // Each part is looked for only among the visible items directly below the last one found, and
    // the first match wins. "m_file/m_close" goes from the bar to m_file and from there to
    // m_close.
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

std::int16_t Runner::tab_index(rt::Tab& tab, const Command& c) {
    if (c.by_number)
        return static_cast<std::int16_t>(c.number);
    // A page goes by its text with or without the "&" marks, or by its instance name in any case;
    // the first that fits is taken.
    for (rt::TabPage* page : tab.pages()) {
        if (page->text() == c.texts[0] || shown_menu_text(page->text()) == c.texts[0] ||
            rt::lower(page->name()) == rt::lower(c.texts[0]))
            return page->index();
    }
    throw ActionError(utf8(c.target) + " has no page " + quote(c.texts[0]));
}

// The date comes from the runtime's clock, so a clock command has to stand before this one to have
// an effect on it.
void Runner::make_workdir(bool demo) {
    const rt::Date today = rt::Clock::today();
    std::string error;
    m_workdir = TemporaryWorkdir::make(demo, {today.year(), today.month(), today.day()}, m_options.programs, error);
    if (!m_workdir)
        throw ActionError("cannot set up the working directory: " + error);
    // Kept for the note that start writes, and set only once the directory exists.
    m_demo = demo;
}

// The order matters: directory, registry file, runtime and front end, libraries, globals, and the
// application last, since each step may rely on those before it.
void Runner::start() {
    if (m_runtime)
        return;
    // A scenario that does not ask for a directory gets a fresh one.
    if (!m_workdir)
        make_workdir(false);
    if (m_options.keep_workdir)
        m_workdir->keep();
    std::error_code ec;
    // Remembered before the change, for stop to go back to.
    m_previous_dir = fs::current_path(ec);
    fs::current_path(m_workdir->path(), ec);
    if (ec)
        throw ActionError("cannot change into the working directory: " + ec.message());
    // Opened ahead of shell::current_settings() below; stop closes it again.
    if (!rt::Registry::application().open(m_workdir->path() / vqcare::registry_file_name))
        throw ActionError("cannot read the working directory's registry file");
    m_transcript.note(std::string("the application starts in a ") + (m_demo ? "demo" : "fresh") +
                      " working directory");

    // From here on start returns at once when called again, and stop has an application to take
    // down.
    m_runtime = std::make_unique<rt::Runtime>();
    // In place before the application starts, so boxes and windows of the start itself already
    // reach the transcript.
    m_front = &m_runtime->install_front_end<ScenarioFrontEnd>(m_transcript);
    rt::install_sql_classes(*m_runtime);
    rt::install_controls(*m_runtime); // the window toolkit, the datastore and the controls
    rt::sql::install_odbc_interface();
    // Names in lower case, whatever spelling the library is added under: "vq_Zovuzoderor" is
    // listed as "vq_zovuzoderor", and extra libraries pass through rt::lower. The set goes to the
    // screen.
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
    // Faults are only reported, on the error stream, so they neither stop the run nor change the
    // transcript.
    for (const std::string& fault : m_runtime->libraries().check_classes())
        std::fprintf(stderr, "vqscenario: %s\n", utf8(fault).c_str());
    m_screen = std::make_unique<Screen>(std::move(application));

    // Globals have to be declared before they can be instantiated, and both come before the
    // application object is created.
    shell::declare_globals(*m_runtime, shell::current_settings());
    m_runtime->globals().instantiate_auto();
    m_driver = std::make_unique<rt::TestDriver>();
    // Stored before start is called on it, so that when the start throws, stop still ends and
    // destroys the object.
    m_app = rt::create_object_as<shell::VqMain>("vqmain");
    m_app->start("");
}

// Takes things down from the application outwards, each before what it depends on. May be called
// when nothing was started and again after it has run.
void Runner::stop() {
    if (m_runtime) {
        // Caught and printed here because the destructor calls this too, and the remaining steps
        // must still be carried out.
        try {
            if (m_app)
                m_app->end();
        } catch (const std::exception& e) {
            std::fprintf(stderr, "vqscenario: the application's end failed: %s\n", utf8(e.what()).c_str());
        }
        if (m_app)
            rt::destroy_object(std::move(m_app));
        // The connection, driver and screen go while the runtime still exists.
        m_database.reset();
        m_driver.reset();
        m_screen.reset();
        // The runtime destroys the front end with itself, so the pointer is cleared first.
        m_front = nullptr;
        m_runtime.reset();
        rt::Registry::application().close();
        std::error_code ec;
        // The process leaves the working directory before the directory object is released below.
        fs::current_path(m_previous_dir, ec);
    }
    if (m_workdir && m_options.keep_workdir)
        std::fprintf(stderr, "vqscenario: the working directory is kept at %s\n", m_workdir->path().c_str());
    m_workdir.reset();
    // The fixed time holds for the whole process and may have been set without the application
    // ever starting, so it is cleared in every case.
    rt::Clock::clear_fixed();
}

// Needs the application to be connected, as the connection settings are copied from its sqlca. The
// connection made is kept for all later sql commands and expects.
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
    // Set before connecting, so no statement runs in a transaction left open.
    database->set_auto_commit(true);
    if (database->connect() != 0)
        throw ActionError("cannot connect to the database: " + utf8(database->sql_err_text()));
    // Stored only once connected, so m_database is either null or usable.
    m_database = std::move(database);
    return *m_database;
}

// Follows the link Linux keeps to the running program. If it cannot be read the path is empty, and
// the program files in main become bare names relative to the current directory.
fs::path own_folder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

// 2 tells a wrong call or an unreadable scenario from 1, a run that failed.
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

int main(int argc, char** argv, std::vector<ExtraLibrary> libraries) {
    RunOptions options;
    std::string file;
    // Options may stand before or after the file. A lone "-" counts as an unknown option, and a
    // second file name is refused.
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
    // Binary, so the bytes reach the parser unchanged.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return usage("cannot read " + file);
    std::ostringstream text;
    text << in.rdbuf();
    // The whole file is parsed before anything is set up, so a syntax error on the last line keeps
    // the first from running.
    const ParseResult parsed = parse(text.str());
    if (parsed.error) {
        std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), parsed.error->line, parsed.error->message.c_str());
        return 2;
    }
    // The driver and engine files are expected beside the executable, wherever it is called from.
    const fs::path programs = own_folder();
    options.programs = {programs / vqcare::driver_file_name, programs / vqcare::engine_file_name};
    options.libraries = std::move(libraries);
    // Only the file's name is printed, so the transcript does not depend on the folder it was
    // given with.
    std::cout << "scenario " << fs::path(file).filename().string() << '\n';
    return run(parsed.scenario, options, std::cout);
}

} // namespace scenario
