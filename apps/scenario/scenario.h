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
    Clock,        // clock [server|computer] DATE [TIME]
    Fault,        // fault NAME
    Restart,      // restart
    Login,        // login ID NAME STAFF [RIGHT...]
    SetGlobal,    // global NAME VALUE
    Random,       // random SEED
    Setting,      // setting NAME VALUE
    Sql,          // sql STATEMENT
    Open,         // open WINDOW [parm VALUE | parm control CONTROL]
    Event,        // event OBJECT EVENT [VALUE...]
    Resize,       // resize WINDOW WIDTH HEIGHT
    Close,        // close WINDOW
    Show,         // show [WINDOW]
    Modal,        // modal WINDOW ... end
    Menu,         // menu [WINDOW] "ITEM/ITEM"
    Type,         // type CONTROL TEXT | type GRID ROW COLUMN TEXT
    Click,        // click CONTROL [ROW [OBJECT] | at X Y | point SERIES POINT] [ctrl] [shift] [alt]
    DoubleClick,  // doubleclick CONTROL [ROW [OBJECT] | at X Y] [ctrl] [shift] [alt]
    RightClick,   // rightclick GRID ROW [OBJECT]
    Popup,        // popup ITEM | popup none
    Press,        // press KEY [ctrl] [shift] [alt]
    SelectTab,    // tab TAB PAGE
    Pick,         // pick LIST ENTRY
    PickDate,     // date PICKER DATE|none
    DropDown,     // dropdown GRID ROW COLUMN
    Calendar,     // calendar DATE | calendar cancel
    Answer,       // answer BUTTON
    ExpectBox,    // expect box TITLE TEXT [ICON] | expect box none
    ExpectText,   // expect text CONTROL TEXT
    ExpectProp,   // expect prop OBJECT PROPERTY VALUE
    ExpectRows,   // expect rows GRID COUNT
    ExpectCell,   // expect cell GRID ROW COLUMN TEXT
    ExpectWindow, // expect window WINDOW open|closed
    ExpectSql,    // expect sql "SELECT" VALUE...
    ExpectSelected,  // expect selected GRID ROW... | expect selected GRID none
    ExpectCurrent,   // expect current GRID ROW [COLUMN]
    ExpectProtected, // expect protected GRID ROW COLUMN true|false
    ExpectLook,      // expect color|background|visible GRID ROW OBJECT VALUE
    ExpectList,      // expect list LIST ENTRY... | expect list GRID ROW COLUMN ENTRY...
    ExpectPopup,     // expect popup ENTRY [disabled] [checked]...
    ExpectGraph,     // expect graph GRAPH type|title|series|categories VALUE... | ... values SERIES VALUE...
    ExpectBeeps,     // expect beeps COUNT
    ExpectGlobal,    // expect global NAME VALUE
    ExpectCalendar,  // expect calendar DATE | expect calendar closed
};

// Whether a command checks (an expect) rather than acts.
bool is_expect(Op op);

// The open parameter of `open ... parm`: a quoted text, or a number written bare.
struct Parm {
    bool is_number{false};
    std::string text; // GBK
    double number{0};
    bool is_control{false}; // `parm control CONTROL`: the control named by `text`
};

// A value given to an event or a global: a quoted text, a bare number, true or false, or null.
struct Argument {
    enum class Kind { Text, Number, Boolean, Null } kind{Kind::Text};
    std::string text; // GBK; the number's or boolean's word as written
    double number{0};
    bool boolean{false};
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
    std::vector<std::optional<std::string>> values; // expect sql, expect graph values: nullopt for `null`

    // `refused COMMAND`: the action must be refused (a cell or grid that takes no typing, a
    // statement the database refuses, a window that does not open, a control that takes no click).
    bool refused{false};
    // What an expect reads (color, background, visible; type, title, series, categories, values)
    // or which clock is set (server, computer; "" both); the fault's name.
    std::string aspect;
    // click ... at X Y (the point), click ... point SERIES POINT (a graph's data point).
    bool at{false};
    bool point{false};
    std::int32_t x{0};
    std::int32_t y{0};
    // expect popup: per entry of `texts`, its state words ("disabled", "checked", "disabled checked").
    std::vector<std::string> states;
    // event arguments, global values.
    std::vector<Argument> arguments;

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
