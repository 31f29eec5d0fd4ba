#pragma once
// A scenario: the commands of a scenario file (SCENARIOS.md describes the language), read into
// one Command each, with the texts converted to the runtime's GBK. Reading checks every line
// before anything runs, so a malformed file is refused whole with the number of its first bad line.

#include "runtime/core/date_time.h"
#include "runtime/ui/keys.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace scenario {

enum class Op {
    Workdir,      // workdir fresh|demo
    Clock,        // clock DATE [TIME]
    Sql,          // sql STATEMENT
    Open,         // open WINDOW [parm VALUE]
    Close,        // close WINDOW
    Show,         // show [WINDOW]
    Modal,        // modal WINDOW ... end
    Menu,         // menu [WINDOW] "ITEM/ITEM"
    Type,         // type CONTROL TEXT | type GRID ROW COLUMN TEXT
    Click,        // click CONTROL [ROW [OBJECT]] [ctrl] [shift] [alt]
    DoubleClick,  // doubleclick CONTROL [ROW [OBJECT]] [ctrl] [shift] [alt]
    RightClick,   // rightclick GRID ROW [OBJECT]
    Popup,        // popup ITEM | popup none
    Press,        // press KEY [ctrl] [shift] [alt]
    SelectTab,    // tab TAB PAGE
    Pick,         // pick LIST ENTRY
    PickDate,     // date PICKER DATE|none
    Answer,       // answer BUTTON
    ExpectBox,    // expect box TITLE TEXT [ICON] | expect box none
    ExpectText,   // expect text CONTROL TEXT
    ExpectProp,   // expect prop OBJECT PROPERTY VALUE
    ExpectRows,   // expect rows GRID COUNT
    ExpectCell,   // expect cell GRID ROW COLUMN TEXT
    ExpectWindow, // expect window WINDOW open|closed
    ExpectSql,    // expect sql "SELECT" VALUE...
};

// The open parameter of `open ... parm`: a quoted text, or a number written bare.
struct Parm {
    bool is_number{false};
    std::string text; // GBK
    double number{0};
};

struct Command {
    Op op{Op::Show};
    int line{0};
    std::string source; // the line as written (UTF-8), without its comment

    // The object acted on or checked: a window class, or a control path ("w_x.tab_1.dw_1"). GBK.
    std::string target;
    // Texts in the order the command takes them (GBK): typed text, box title and text, menu
    // path, property name and value, SQL statement and expected values, ...
    std::vector<std::string> texts;
    // A row (grid commands; 0 with a header object), a page or entry number, a button, a row
    // count; 0 when not given.
    std::int32_t number{0};
    bool has_row{false};
    // The column (or, for clicks, any object the grid shows) of a grid command; "" when not given.
    std::string column;
    bool none{false};       // expect box none, date ... none, popup none, workdir demo (false: fresh)
    bool by_number{false};  // tab / pick chose by number rather than by text
    rt::Key key{rt::Key::Enter};
    rt::Modifiers modifiers;
    std::optional<rt::Date> date;
    rt::DateTime moment;
    std::optional<Parm> parm;
    std::optional<std::string> icon; // expect box: the icon's name, lower case
    std::vector<std::optional<std::string>> values; // expect sql: nullopt for `null`

    std::vector<Command> body; // a modal block's commands
};

struct Scenario {
    std::vector<Command> commands;
};

struct ParseError {
    int line{0};
    std::string message; // UTF-8
};

struct ParseResult {
    Scenario scenario;
    std::optional<ParseError> error;
};

// Reads a scenario from its UTF-8 text.
ParseResult parse(std::string_view utf8_text);

// The key a scenario names ("enter", "f5", "a"), or nothing.
std::optional<rt::Key> key_named(std::string_view name);

} // namespace scenario
