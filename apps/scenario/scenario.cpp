// Reading a scenario file: splitting each line into words and quoted texts, checking every
// command's form, and converting its texts from the file's UTF-8 to the runtime's GBK.

#include "apps/scenario/scenario.h"

#include "runtime/core/convert.h"
#include "runtime/core/encoding.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <stdexcept>

namespace scenario {
namespace {

// One blank-separated piece of a line, with quotes removed and escapes already resolved. Texts
// stay UTF-8 here; parse_command and parse_expect convert them when they fill a Command.
struct Word {
    std::string text; // UTF-8
    // Kept because the quotes change the meaning: a bare none, null or 12 can be a keyword or a
    // number where "none", "null" or "12" is plain text.
    bool quoted{false};
};

// A line that cannot be read: the message for the reader of the scenario.
struct LineError {
    // Carries no line number, since the helpers that throw it don't know theirs; parse catches it
    // and adds the number. It does not derive from std::exception, so a handler for that type
    // would miss it.
    std::string message;
};

// Used to match commands, keywords and key names without regard to case. The lambda takes unsigned
// char because std::tolower is undefined for negative values, which the bytes of a multi-byte
// UTF-8 character can be where char is signed.
std::string lower_ascii(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// Returns a view into the argument, so the caller's text must outlive it. Counting \r as a blank
// lets files with CRLF line ends read the same as those with LF.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits a line into words; "#" where a word would begin starts a comment. `end` is where the
// line's commands end (its comment, if any, begins there).
std::vector<Word> split(std::string_view line, std::size_t& end) {
    // Splitting works byte by byte on UTF-8, where every byte of a multi-byte character is 0x80 or
    // above and can't be mistaken for a quote, backslash or blank. It has to come before the
    // conversion to GBK, whose second bytes can equal a backslash.
    std::vector<Word> words;
    std::size_t i = 0;
    end = line.size();
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Reached only between words, so a # inside a word (a#b) or inside quotes is ordinary
        // text.
        if (c == '#') {
            end = i;
            break;
        }
        Word word;
        // A quoted text runs to the next unescaped quote and may hold blanks and #. For example,
        // "a \"b\" #1" becomes the single word a "b" #1.
        if (c == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q != '\\') {
                    word.text += q;
                    continue;
                }
                // A backslash as the last character has nothing to escape; leaving the loop with
                // closed still false reports it as an unterminated quote.
                if (i >= line.size())
                    break;
                const char e = line[i++];
                switch (e) {
                case 'n': word.text += '\n'; break;
                case 'r': word.text += '\r'; break;
                case 't': word.text += '\t'; break;
                case '"': word.text += '"'; break;
                case '\\': word.text += '\\'; break;
                default: throw LineError{std::string("unknown escape \\") + e + " in a quoted text"};
                }
            }
            if (!closed)
                throw LineError{"unterminated quote"};
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                throw LineError{"a quoted text must be followed by a blank"};
        } else {
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                if (line[i] == '"')
                    throw LineError{"a quote inside a word: put blanks around quoted texts"};
                word.text += line[i++];
            }
        }
        // An empty pair of quotes also arrives here and yields a word with empty text, which is
        // how a scenario writes an empty value, as in type CONTROL "".
        words.push_back(std::move(word));
    }
    return words;
}

// Checks before converting, so a character without a GBK form stops the reading with an error. The
// message quotes the text in its original UTF-8.
std::string gbk(const std::string& utf8) {
    if (!rt::utf8_fits_gbk(utf8))
        throw LineError{"the text \"" + utf8 + "\" is not UTF-8 with a GBK form"};
    return rt::utf8_to_gbk(utf8);
}

// Accepts an optional minus sign and decimal digits filling the whole word. 12a fails because ptr
// stops before last, an empty word or +5 fails in from_chars, and a value beyond 32 bits fails
// through ec. Callers check the range they need.
std::int32_t whole_number(const Word& w, std::string_view what) {
    std::int32_t n = 0;
    const char* first = w.text.data();
    const char* last = first + w.text.size();
    auto [ptr, ec] = std::from_chars(first, last, n);
    if (w.quoted || ec != std::errc() || ptr != last)
        throw LineError{std::string(what) + " must be a whole number, not \"" + w.text + "\""};
    return n;
}

// Lets tab and pick choose between a number and a text without raising an error. Digits alone
// qualify, so -1 counts as text; a digit string too long for 32 bits passes here and is then
// refused by whole_number.
bool is_whole_number(const Word& w) {
    if (w.quoted || w.text.empty())
        return false;
    return std::all_of(w.text.begin(), w.text.end(), [](unsigned char c) { return std::isdigit(c); });
}

// The length test holds the word to the full ten-character form, whatever shorter spellings
// parse_date might take.
rt::Date date_word(const Word& w) {
    const auto d = rt::parse_date(w.text);
    if (w.text.size() != 10 || !d)
        throw LineError{"\"" + w.text + "\" is not a date (yyyy-mm-dd)"};
    return *d;
}

// A plain word that is a name (window, control, column, keyword): never quoted.
const std::string& name_word(const Word& w, std::string_view what) {
    if (w.quoted || w.text.empty())
        throw LineError{std::string(what) + " is a name, written without quotes"};
    return w.text;
}

// Both bounds are inclusive. Call it before indexing args, since the parsing code relies on it for
// the words it then reads; the usage text becomes the error message.
void count(const std::vector<Word>& args, std::size_t low, std::size_t high, std::string_view usage) {
    if (args.size() < low || args.size() > high)
        throw LineError{"usage: " + std::string(usage)};
}

// Takes the trailing ctrl / shift / alt words off the argument list.
rt::Modifiers take_modifiers(std::vector<Word>& args) {
    rt::Modifiers m;
    // Works backwards from the end and stops at the first word that is not a modifier, so their
    // order is free: "grid 3 name shift ctrl" loses ctrl, then shift, and leaves grid 3 name. A
    // quoted "ctrl" stays an argument.
    while (!args.empty() && !args.back().quoted) {
        const std::string word = lower_ascii(args.back().text);
        if (word == "ctrl")
            m.ctrl = true;
        else if (word == "shift")
            m.shift = true;
        else if (word == "alt")
            m.alt = true;
        else
            break;
        args.pop_back();
    }
    return m;
}

// The CONTROL [ROW [OBJECT]] of the clicks; row 0 names an object outside the rows (a header
// text) and needs the object.
void cell_target(Command& c, const std::vector<Word>& args, std::size_t least, std::string_view usage) {
    count(args, least, 3, usage);
    c.target = gbk(name_word(args[0], "the control"));
    // has_row tells a click on the control itself from one on a row, which the number alone could
    // not show once row 0 is allowed.
    if (args.size() >= 2) {
        c.has_row = true;
        c.number = whole_number(args[1], "the row");
    }
    if (args.size() == 3)
        c.column = gbk(name_word(args[2], "the object"));
    // column is empty here exactly when no object was given, as name_word refuses empty names. So
    // "click grid 0 name_t" passes, while "click grid 0" and "click grid -1 name_t" fail.
    if (c.has_row && (c.number < 0 || (c.number == 0 && c.column.empty())))
        throw LineError{"rows count from 1 (row 0 with the name of a header object)"};
}

// Takes args by value because it removes the kind of expectation from the front; the indexes below
// then count from the first word after it.
void parse_expect(Command& c, std::vector<Word> args) {
    if (args.empty())
        throw LineError{"usage: expect box|text|prop|rows|cell|window|sql ..."};
    const std::string what = lower_ascii(name_word(args[0], "what to expect"));
    args.erase(args.begin());
    if (what == "box") {
        c.op = Op::ExpectBox;
        // Applies to a single bare none. With two or more words, none is read as an ordinary
        // title, and a quoted "none" alone fails the count below.
        if (args.size() == 1 && !args[0].quoted && lower_ascii(args[0].text) == "none") {
            c.none = true;
            return;
        }
        count(args, 2, 3, "expect box TITLE TEXT [ICON] | expect box none");
        c.texts = {gbk(args[0].text), gbk(args[1].text)};
        if (args.size() == 3) {
            const std::string icon = lower_ascii(name_word(args[2], "the icon"));
            if (icon != "information" && icon != "stopsign" && icon != "exclamation" && icon != "question")
                throw LineError{"the icon is one of information, stopsign, exclamation, question"};
            c.icon = icon;
        }
    } else if (what == "text") {
        c.op = Op::ExpectText;
        count(args, 2, 2, "expect text CONTROL TEXT");
        c.target = gbk(name_word(args[0], "the control"));
        c.texts = {gbk(args[1].text)};
    } else if (what == "prop") {
        c.op = Op::ExpectProp;
        count(args, 3, 3, "expect prop OBJECT PROPERTY VALUE");
        c.target = gbk(name_word(args[0], "the object"));
        c.texts = {gbk(name_word(args[1], "the property")), gbk(args[2].text)};
    } else if (what == "rows") {
        c.op = Op::ExpectRows;
        count(args, 2, 2, "expect rows GRID COUNT");
        c.target = gbk(name_word(args[0], "the grid"));
        c.number = whole_number(args[1], "the row count");
    } else if (what == "cell") {
        c.op = Op::ExpectCell;
        count(args, 4, 4, "expect cell GRID ROW COLUMN TEXT");
        c.target = gbk(name_word(args[0], "the grid"));
        c.number = whole_number(args[1], "the row");
        c.column = gbk(name_word(args[2], "the column"));
        c.texts = {gbk(args[3].text)};
        if (c.number < 1)
            throw LineError{"rows count from 1"};
    } else if (what == "window") {
        c.op = Op::ExpectWindow;
        count(args, 2, 2, "expect window WINDOW open|closed");
        c.target = gbk(name_word(args[0], "the window"));
        const std::string state = lower_ascii(name_word(args[1], "the state"));
        if (state != "open" && state != "closed")
            throw LineError{"usage: expect window WINDOW open|closed"};
        // For this expectation the none flag means that the window should be closed.
        c.none = state == "closed";
    } else if (what == "sql") {
        c.op = Op::ExpectSql;
        // Needs the statement in quotes, because it is one argument here and the expected values
        // follow it, at least one of them.
        if (args.size() < 2 || !args[0].quoted)
            throw LineError{"usage: expect sql \"SELECT ...\" VALUE..."};
        c.texts = {gbk(args[0].text)};
        // A bare null in any case becomes an empty optional, meaning SQL NULL, while "null" in
        // quotes is the four-letter text. Numbers are kept as text too: expect sql "SELECT ..." 3
        // null gives the values 3 and nullopt.
        for (std::size_t i = 1; i < args.size(); ++i) {
            if (!args[i].quoted && lower_ascii(args[i].text) == "null")
                c.values.push_back(std::nullopt);
            else
                c.values.push_back(gbk(args[i].text));
        }
    } else {
        throw LineError{"unknown expectation \"" + what + "\" (box, text, prop, rows, cell, window, sql)"};
    }
}

// One command line (not `end`, not a blank or comment line).
Command parse_command(std::string_view line, int number) {
    std::size_t end = 0;
    // The caller must have ruled out blank and comment lines, because words[0] is read below
    // without a check.
    std::vector<Word> words = split(line, end);
    Command c;
    c.line = number;
    // Cuts off a trailing comment and the blanks around the command. The source stays UTF-8,
    // unlike the converted texts.
    c.source = std::string(trim(line.substr(0, end)));
    if (words[0].quoted)
        throw LineError{"a line begins with a command, not a quoted text"};
    const std::string name = lower_ascii(words[0].text);
    std::vector<Word> args(words.begin() + 1, words.end());

    if (name == "sql") {
        // The statement is the rest of the line as written, "#" and quotes included.
        const std::size_t at = line.find_first_not_of(" \t");
        // The command word is three characters long, so at + 3 is just past it. With two leading
        // blanks, "  sql delete from t # x" has at = 2, and the statement is "delete from t # x".
        const std::string_view statement = trim(line.substr(at + 3));
        if (statement.empty())
            throw LineError{"usage: sql STATEMENT"};
        c.op = Op::Sql;
        // Replaces the source set above, which had been cut at the first # that begins a word; in
        // a statement that # belongs to the text.
        c.source = std::string(trim(line));
        c.texts = {gbk(std::string(statement))};
    } else if (name == "workdir") {
        c.op = Op::Workdir;
        count(args, 1, 1, "workdir fresh|demo");
        const std::string kind = lower_ascii(name_word(args[0], "the working directory"));
        if (kind != "fresh" && kind != "demo")
            throw LineError{"usage: workdir fresh|demo"};
        // The none flag stands for the demo directory here, and false for the fresh one.
        c.none = kind == "demo";
    } else if (name == "clock") {
        c.op = Op::Clock;
        count(args, 1, 2, "clock yyyy-mm-dd [hh:mm:ss]");
        rt::Time time;
        if (args.size() == 2) {
            const auto t = rt::parse_time(args[1].text);
            // The length test requires all of hh:mm:ss. When the time is left out, the
            // default-constructed rt::Time is used.
            if (args[1].quoted || args[1].text.size() != 8 || !t)
                throw LineError{"\"" + args[1].text + "\" is not a time (hh:mm:ss)"};
            time = *t;
        }
        c.moment = rt::DateTime(date_word(args[0]), time);
    } else if (name == "open") {
        c.op = Op::Open;
        // Two arguments are refused, as they would be a parm without its value or a stray word;
        // count takes a range and can't express one or three.
        if (args.size() != 1 && args.size() != 3)
            throw LineError{"usage: open WINDOW [parm \"TEXT\" | parm NUMBER]"};
        c.target = gbk(name_word(args[0], "the window"));
        if (args.size() == 3) {
            if (args[1].quoted || lower_ascii(args[1].text) != "parm")
                throw LineError{"usage: open WINDOW [parm \"TEXT\" | parm NUMBER]"};
            Parm p;
            // The quotes decide the parameter's type: parm "12" passes the text 12, and parm 12
            // passes a number held as a double.
            if (args[2].quoted) {
                p.text = gbk(args[2].text);
            } else {
                if (!rt::is_number(args[2].text))
                    throw LineError{"a parameter is a quoted text or a number"};
                p.is_number = true;
                p.number = rt::text_to_double(args[2].text);
            }
            c.parm = p;
        }
    } else if (name == "close" || name == "modal") {
        // For modal this fills in just the window; parse adds the commands up to the matching end
        // to the body.
        c.op = name == "close" ? Op::Close : Op::Modal;
        count(args, 1, 1, name + " WINDOW");
        c.target = gbk(name_word(args[0], "the window"));
    } else if (name == "show") {
        c.op = Op::Show;
        count(args, 0, 1, "show [WINDOW]");
        if (!args.empty())
            c.target = gbk(name_word(args[0], "the window"));
    } else if (name == "menu") {
        c.op = Op::Menu;
        count(args, 1, 2, "menu [WINDOW] \"ITEM/ITEM\"");
        if (args.size() == 2)
            c.target = gbk(name_word(args[0], "the window"));
        // The path is the last word in both forms, so back() finds it with or without a window.
        // Without one, target keeps its initial value.
        c.texts = {gbk(args.back().text)};
        if (c.texts[0].empty())
            throw LineError{"the menu path is empty"};
    } else if (name == "type") {
        c.op = Op::Type;
        // With four words the text goes to a grid cell: "type grid 2 name abc" sets row 2, column
        // name and text abc. Three words fit neither form and are refused.
        if (args.size() != 2 && args.size() != 4)
            throw LineError{"usage: type CONTROL TEXT | type GRID ROW COLUMN TEXT"};
        c.target = gbk(name_word(args[0], "the control"));
        if (args.size() == 4) {
            c.has_row = true;
            c.number = whole_number(args[1], "the row");
            c.column = gbk(name_word(args[2], "the column"));
            if (c.number < 1)
                throw LineError{"rows count from 1"};
        }
        c.texts = {gbk(args.back().text)};
    } else if (name == "click" || name == "doubleclick") {
        c.op = name == "click" ? Op::Click : Op::DoubleClick;
        // Must run before cell_target, which would otherwise count a modifier as the row or the
        // object.
        c.modifiers = take_modifiers(args);
        cell_target(c, args, 1, name + " CONTROL [ROW [OBJECT]] [ctrl] [shift] [alt]");
    } else if (name == "rightclick") {
        c.op = Op::RightClick;
        cell_target(c, args, 2, "rightclick GRID ROW [OBJECT]");
    } else if (name == "popup") {
        c.op = Op::Popup;
        count(args, 1, 1, "popup ITEM | popup none");
        // An item that is itself called none can still be chosen by quoting it.
        if (!args[0].quoted && lower_ascii(args[0].text) == "none")
            c.none = true;
        else
            c.texts = {gbk(args[0].text)};
    } else if (name == "press") {
        c.op = Op::Press;
        c.modifiers = take_modifiers(args);
        // "press ctrl" alone names the key, not a modifier.
        if (args.empty() && (c.modifiers.ctrl || c.modifiers.shift || c.modifiers.alt))
            throw LineError{"usage: press KEY [ctrl] [shift] [alt]"};
        count(args, 1, 1, "press KEY [ctrl] [shift] [alt]");
        const auto key = key_named(name_word(args[0], "the key"));
        if (!key)
            throw LineError{"unknown key \"" + args[0].text + "\""};
        c.key = *key;
    } else if (name == "tab" || name == "pick") {
        c.op = name == "tab" ? Op::SelectTab : Op::Pick;
        count(args, 2, 2, name + (name == "tab" ? " TAB PAGE" : " LIST ENTRY"));
        c.target = gbk(name_word(args[0], "the control"));
        // A bare 2 selects by number and a quoted "2" by its text, so entries whose text is a
        // number remain reachable.
        if (is_whole_number(args[1])) {
            c.by_number = true;
            c.number = whole_number(args[1], "the number");
        } else {
            c.texts = {gbk(args[1].text)};
        }
    } else if (name == "date") {
        c.op = Op::PickDate;
        count(args, 2, 2, "date PICKER yyyy-mm-dd|none");
        c.target = gbk(name_word(args[0], "the date picker"));
        if (!args[1].quoted && lower_ascii(args[1].text) == "none")
            c.none = true;
        else
            c.date = date_word(args[1]);
    } else if (name == "answer") {
        c.op = Op::Answer;
        count(args, 1, 1, "answer BUTTON");
        c.number = whole_number(args[0], "the button");
        if (c.number < 1 || c.number > 3)
            throw LineError{"a message box has buttons 1 to 3"};
    } else if (name == "expect") {
        parse_expect(c, args);
    } else {
        throw LineError{"unknown command \"" + words[0].text + "\""};
    }
    return c;
}

// Setup commands don't count as acting on the application, so clock may stand before workdir.
// parse uses this to enforce that order.
bool is_setup(Op op) {
    return op == Op::Workdir || op == Op::Clock;
}

} // namespace

// Matching ignores case, and some keys have two spellings (esc and escape). Names outside the
// table are tried as a single character, then as a function key; nullopt means no such key.
std::optional<rt::Key> key_named(std::string_view name) {
    static const std::pair<std::string_view, rt::Key> named[] = {
        {"enter", rt::Key::Enter},       {"esc", rt::Key::Escape},       {"escape", rt::Key::Escape},
        {"tab", rt::Key::Tab},           {"space", rt::Key::Space},      {"backspace", rt::Key::Back},
        {"delete", rt::Key::Delete},     {"insert", rt::Key::Insert},    {"home", rt::Key::Home},
        {"end", rt::Key::End},           {"pageup", rt::Key::PageUp},    {"pagedown", rt::Key::PageDown},
        {"up", rt::Key::UpArrow},        {"down", rt::Key::DownArrow},   {"left", rt::Key::LeftArrow},
        {"right", rt::Key::RightArrow},
    };
    const std::string key = lower_ascii(name);
    for (const auto& [word, k] : named) {
        if (word == key)
            return k;
    }
    // A key value of zero from key_of is taken as "no key for this character". The letter f alone
    // is handled here, as the function key test needs at least two characters.
    if (key.size() == 1 && rt::key_of(key[0]) != rt::Key{0})
        return rt::key_of(key[0]);
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
        int n = 0;
        auto [ptr, ec] = std::from_chars(key.data() + 1, key.data() + key.size(), n);
        // Relies on the codes of F1 to F12 being consecutive: f12 gives n = 12 and so the code of
        // F1 plus 11. f0, f13 and fx fall through to nullopt.
        if (ec == std::errc() && ptr == key.data() + key.size() && n >= 1 && n <= 12)
            return static_cast<rt::Key>(rt::key_code(rt::Key::F1) + n - 1);
    }
    return std::nullopt;
}

// Reads line by line and stops at the first error. Commands go into the innermost open modal
// block, or into the scenario itself when none is open.
ParseResult parse(std::string_view utf8_text) {
    ParseResult result;
    // The open modal blocks, innermost last, with the line each began on.
    std::vector<std::pair<std::vector<Command>*, int>> blocks{{&result.scenario.commands, 0}};
    bool acted = false; // a command other than workdir and clock came
    bool workdir_seen = false;
    int number = 0;
    std::size_t at = 0;
    // Drops the commands read so far, so a result with an error carries none of them. Clearing
    // also invalidates the pointers in blocks, so the caller must return at once.
    auto fail = [&](int line, std::string message) {
        result.scenario.commands.clear();
        result.error = ParseError{line, std::move(message)};
        return result;
    };
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first word and make
    // its command unknown.
    if (utf8_text.substr(0, 3) == "\xEF\xBB\xBF")
        at = 3;
    while (at <= utf8_text.size()) {
        std::size_t next = utf8_text.find('\n', at);
        if (next == std::string_view::npos)
            next = utf8_text.size();
        const std::string_view line = utf8_text.substr(at, next - at);
        // Advanced before the line is parsed, so the continue statements below can't read the same
        // line again. A last line without a newline puts at beyond size() and ends the loop.
        at = next + 1;
        // Counts blank and comment lines as well, so the numbers in errors match the file's own
        // lines, starting from 1.
        ++number;
        try {
            std::size_t end = 0;
            const std::vector<Word> words = split(line, end);
            if (words.empty())
                continue;
            // Handled here because end closes a block and yields no Command. A trailing comment is
            // allowed since split has removed it; any further word makes the line an unknown
            // command.
            if (!words[0].quoted && lower_ascii(words[0].text) == "end" && words.size() == 1) {
                if (blocks.size() == 1)
                    return fail(number, "end without a modal block");
                blocks.pop_back();
                continue;
            }
            Command c = parse_command(line, number);
            if (c.op == Op::Workdir) {
                if (workdir_seen)
                    return fail(number, "a scenario has one workdir");
                if (acted || blocks.size() > 1)
                    return fail(number, "workdir comes before the commands that act on the application");
                workdir_seen = true;
            }
            if (!is_setup(c.op))
                acted = true;
            std::vector<Command>& into = *blocks.back().first;
            // Appending may reallocate this vector, which is harmless: blocks points into the body
            // of a command in it only while that block is open, and during that time new commands
            // go to the inner vector.
            into.push_back(std::move(c));
            // Takes the address of the stored command's body, after the move into the vector; the
            // address of c's own body would dangle once this iteration ends.
            if (into.back().op == Op::Modal)
                blocks.emplace_back(&into.back().body, number);
        } catch (const LineError& e) {
            return fail(number, e.message);
        }
    }
    // Several blocks may still be open; the innermost is reported, at the line of its modal
    // command.
    if (blocks.size() > 1)
        return fail(blocks.back().second, "modal block without end");
    return result;
}

} // namespace scenario
