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

// One word of a line after the split. `quoted` is kept apart from the text because it changes the
// meaning: `popup none` expects no menu choice, while `popup "none"` names an entry with that
// text.
struct Word {
    std::string text; // UTF-8
    bool quoted{false};
};

// A line that cannot be read: the message for the reader of the scenario.
struct LineError {
    // Thrown by the helpers below without a line number; parse() catches it and adds the number of
    // the line it was reading.
    std::string message;
};

// Folds keywords so that `Click` and `click` read alike; names of windows, controls and columns do
// not pass through here and keep their case.
std::string lower_ascii(std::string_view text) {
    std::string out(text);
    // The lambda takes unsigned char because std::tolower is undefined for negative values, which
    // the bytes of a multi-byte UTF-8 character would be where char is signed.
    std::transform(out.begin(), out.end(), out.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The result is a view into `text`, so it lives no longer than the line it was cut from. "\r"
// counts as a blank because parse() cuts lines at "\n" alone, which leaves it at the end of a CRLF
// line.
std::string_view trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos)
        return {};
    // At least one character is not a blank here, so this search cannot fail and the length below
    // is at least 1.
    const auto last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// Splits a line into words; "#" where a word would begin starts a comment. `end` is where the
// line's commands end (its comment, if any, begins there).
std::vector<Word> split(std::string_view line, std::size_t& end) {
    std::vector<Word> words;
    std::size_t i = 0;
    // The whole line counts as commands unless a comment is met: for `open w # x` the value
    // becomes 7, the position of the "#".
    end = line.size();
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        // Tested only where a word begins, so `a#b` stays one word and a "#" inside a quoted text
        // is plain text.
        if (c == '#') {
            end = i;
            break;
        }
        Word word;
        if (c == '"') {
            word.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                // The index moves on as the character is read, so after the closing quote `i`
                // already stands on the character behind it, which the check for a blank below
                // relies on.
                const char q = line[i++];
                if (q == '"') {
                    closed = true;
                    break;
                }
                if (q != '\\') {
                    word.text += q;
                    continue;
                }
                // A backslash as the last character of the line leaves `closed` false, so the line
                // is reported as an unterminated quote.
                if (i >= line.size())
                    break;
                const char e = line[i++];
                // The character after a backslash is consumed here, which is why \" does not end
                // the text. Other escapes are refused instead of being passed through, so a path
                // needs its backslashes doubled.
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
            // Without this check `"a"b` would silently become two words, a quoted `a` and a bare
            // `b`. A comment also needs a blank between it and the closing quote.
            if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                throw LineError{"a quoted text must be followed by a blank"};
        } else {
            // A bare word runs to the next blank and takes backslashes literally; it has at least
            // one character, because the character that led here is neither a blank, a quote nor a
            // "#".
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                if (line[i] == '"')
                    throw LineError{"a quote inside a word: put blanks around quoted texts"};
                word.text += line[i++];
            }
        }
        // An empty quoted text is a word too, so `""` counts as an argument and can stand for an
        // expected empty text.
        words.push_back(std::move(word));
    }
    return words;
}

// Checks before converting, so a text with no GBK form stops the reading with a message instead of
// reaching the runtime changed.
std::string gbk(const std::string& utf8) {
    if (!rt::utf8_fits_gbk(utf8))
        throw LineError{"the text \"" + utf8 + "\" is not UTF-8 with a GBK form"};
    return rt::utf8_to_gbk(utf8);
}

// Reads a bare decimal number that fits 32 bits; a leading minus is accepted, so callers check the
// range themselves.
std::int32_t whole_number(const Word& w, std::string_view what) {
    std::int32_t n = 0;
    const char* first = w.text.data();
    const char* last = first + w.text.size();
    auto [ptr, ec] = std::from_chars(first, last, n);
    // All three tests are needed: `12x` converts to 12 but leaves `ptr` before the end, 2147483648
    // sets an out-of-range error, and "12" in quotes is a text. An empty word fails through `ec`.
    if (w.quoted || ec != std::errc() || ptr != last)
        throw LineError{std::string(what) + " must be a whole number, not \"" + w.text + "\""};
    return n;
}

// Looks at the form only, to choose between a number and a text where a command takes either. `-1`
// is not a number here, and a run of digits too long for 32 bits is one, which whole_number() then
// refuses.
bool is_whole_number(const Word& w) {
    if (w.quoted || w.text.empty())
        return false;
    return std::all_of(w.text.begin(), w.text.end(), [](unsigned char c) { return std::isdigit(c); });
}

rt::Date date_word(const Word& w) {
    // The length test fixes the written form at ten characters, whatever other forms parse_date
    // might read, so the month and day need their leading zeros.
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

// Both bounds are inclusive. Callers run this before they index `args`, so the positions they read
// afterwards exist.
void count(const std::vector<Word>& args, std::size_t low, std::size_t high, std::string_view usage) {
    if (args.size() < low || args.size() > high)
        throw LineError{"usage: " + std::string(usage)};
}

// Takes the trailing ctrl / shift / alt words off the argument list.
rt::Modifiers take_modifiers(std::vector<Word>& args) {
    // Works from the back and stops at the first word that is quoted or not a modifier: `grid 3
    // ctrl shift` leaves `grid 3` with two flags set. The words are removed so that the caller's
    // argument counts see the real arguments only; a repeated modifier changes nothing.
    rt::Modifiers m;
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
    // `least` is 1 where the row may be left out and 2 where it is required. The upper bound is
    // the same for the callers, and `args` must already be free of modifiers.
    count(args, least, 3, usage);
    c.target = gbk(name_word(args[0], "the control"));
    if (args.size() >= 2) {
        c.has_row = true;
        c.number = whole_number(args[1], "the row");
    }
    if (args.size() == 3)
        c.column = gbk(name_word(args[2], "the object"));
    // `grid 0 header` passes, while `grid 0` and `grid -1` fail. Without a row the number is not
    // looked at, since `has_row` is false.
    if (c.has_row && (c.number < 0 || (c.number == 0 && c.column.empty())))
        throw LineError{"rows count from 1 (row 0 with the name of a header object)"};
}

// `word` must be given in lower case, because only the scenario's side is folded. A quoted text
// never matches, which lets a scenario quote a text that happens to be a keyword.
bool is_word(const Word& w, std::string_view word) {
    return !w.quoted && lower_ascii(w.text) == word;
}

// true or false, written bare.
bool truth_word(const Word& w, std::string_view usage) {
    if (is_word(w, "true"))
        return true;
    if (is_word(w, "false"))
        return false;
    throw LineError{"usage: " + std::string(usage)};
}

// A value for an event or a global: a quoted text, or bare: a number, true, false, null.
Argument argument_word(const Word& w) {
    Argument a;
    // Quotes decide the kind before the content is looked at: `"12"` and `"true"` stay texts, with
    // `kind` left at its default.
    if (w.quoted) {
        a.text = gbk(w.text);
        return a;
    }
    const std::string word = lower_ascii(w.text);
    // For true, false and null the text is the folded word, so `TRUE` is kept as `true`; a number
    // replaces it below with its own spelling, so `1.50` keeps its zero.
    a.text = word;
    if (word == "true" || word == "false") {
        a.kind = Argument::Kind::Boolean;
        a.boolean = word == "true";
    } else if (word == "null") {
        a.kind = Argument::Kind::Null;
    } else if (rt::is_number(w.text)) {
        a.kind = Argument::Kind::Number;
        a.number = rt::text_to_double(w.text);
        a.text = w.text;
    } else {
        throw LineError{"a value is a quoted text, a number, true, false or null, not \"" + w.text + "\""};
    }
    return a;
}

// GRID ROW [COLUMN] of the expects on cells; the row counts from 1 (0 where `row_zero`).
void grid_cell(Command& c, const std::vector<Word>& args, bool with_column, bool row_zero) {
    // Reads args[0] and args[1], and args[2] when `with_column` is set, so the caller must have
    // checked the count first.
    c.target = gbk(name_word(args[0], "the grid"));
    c.has_row = true;
    c.number = whole_number(args[1], "the row");
    if (with_column)
        c.column = gbk(name_word(args[2], "the column"));
    // `row_zero` lowers the smallest row from 1 to 0 for expectations that can look at an object
    // outside the rows; commands that work on a data row pass false.
    if (c.number < (row_zero ? 0 : 1))
        throw LineError{row_zero ? "rows count from 1 (row 0 for an object shown once)" : "rows count from 1"};
}

// Fills in the part of the command that depends on the expectation. The list is taken by value
// because its first word is cut off here.
void parse_expect(Command& c, std::vector<Word> args) {
    if (args.empty())
        throw LineError{"usage: expect box|text|prop|rows|cell|window|sql|selected|current|protected|color|"
                        "background|visible|list|popup|graph|beeps|global|calendar ..."};
    const std::string what = lower_ascii(name_word(args[0], "what to expect"));
    // From here on args[0] is the first operand, so the counts and positions in the branches below
    // leave out the word that chose the branch.
    args.erase(args.begin());
    if (what == "box") {
        c.op = Op::ExpectBox;
        // Only a single bare `none` means that no box is expected. With two or more words the
        // first is a title, even if it reads `none`.
        if (args.size() == 1 && !args[0].quoted && lower_ascii(args[0].text) == "none") {
            c.none = true;
            return;
        }
        count(args, 2, 3, "expect box TITLE TEXT [ICON] | expect box none");
        // The title is texts[0] and the message texts[1]; both may be written bare or quoted.
        c.texts = {gbk(args[0].text), gbk(args[1].text)};
        if (args.size() == 3) {
            const std::string icon = lower_ascii(name_word(args[2], "the icon"));
            if (icon != "information" && icon != "stopsign" && icon != "exclamation" && icon != "question")
                throw LineError{"the icon is one of information, stopsign, exclamation, question"};
            // `icon` is set only when the line names one, so a line without it leaves the field as
            // it was created.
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
        count(args, 4, 4, "expect cell GRID ROW OBJECT TEXT");
        // Row 0 is allowed, for an object shown once instead of once per row.
        grid_cell(c, args, true, true);
        c.texts = {gbk(args[3].text)};
    } else if (what == "selected") {
        c.op = Op::ExpectSelected;
        if (args.size() < 2)
            throw LineError{"usage: expect selected GRID ROW... | expect selected GRID none"};
        c.target = gbk(name_word(args[0], "the grid"));
        // `none` counts only as the sole word after the grid; mixed with rows, as in `1 none`, it
        // is refused as not being a whole number.
        if (args.size() == 2 && is_word(args[1], "none")) {
            c.none = true;
            return;
        }
        for (std::size_t i = 1; i < args.size(); ++i) {
            const std::int32_t row = whole_number(args[i], "a selected row");
            if (row < 1)
                throw LineError{"rows count from 1"};
            // Rows are stored as decimal text made from the number, so `03` is kept as "3". They
            // keep the order and any repeats of the line.
            c.values.push_back(std::to_string(row));
        }
    } else if (what == "current") {
        c.op = Op::ExpectCurrent;
        count(args, 2, 3, "expect current GRID ROW [COLUMN]");
        // The third word is read as a column only when present; otherwise `column` stays empty.
        grid_cell(c, args, args.size() == 3, true);
    } else if (what == "protected") {
        c.op = Op::ExpectProtected;
        count(args, 4, 4, "expect protected GRID ROW COLUMN true|false");
        grid_cell(c, args, true, false);
        // `none` holds the opposite of the word: `true` stores false and `false` stores true. Code
        // that reads the command has to turn it round again.
        c.none = !truth_word(args[3], "expect protected GRID ROW COLUMN true|false");
    } else if (what == "color" || what == "background" || what == "visible") {
        c.op = Op::ExpectLook;
        // Three keywords share one operation, and `aspect` tells them apart, so it must be set for
        // each of them.
        c.aspect = what;
        const std::string usage = "expect " + what + " GRID ROW OBJECT " + (what == "visible" ? "true|false" : "COLOR");
        count(args, 4, 4, usage);
        grid_cell(c, args, true, true);
        if (what == "visible") {
            // Stored in lower case whatever the scenario's spelling, so `TRUE` becomes "true".
            c.texts = {truth_word(args[3], usage) ? "true" : "false"};
        } else {
            // Only the form is checked; the digits are kept as text, unconverted and with no upper
            // limit. By the formula in the message pure red is 255, pure green 65280 and pure blue
            // 16711680.
            const Word& v = args[3];
            if (v.quoted || v.text.empty() ||
                !std::all_of(v.text.begin(), v.text.end(), [](unsigned char ch) { return std::isdigit(ch); }))
                throw LineError{"a colour is a whole number (blue * 65536 + green * 256 + red)"};
            c.texts = {v.text};
        }
    } else if (what == "list") {
        c.op = Op::ExpectList;
        if (args.size() < 1)
            throw LineError{"usage: expect list LIST ENTRY... | expect list GRID ROW COLUMN ENTRY..."};
        c.target = gbk(name_word(args[0], "the list"));
        std::size_t first = 1;
        // A bare number as the second of at least three words selects the grid form: `g 2 col a b`
        // is row 2, column `col`, entries `a` and `b`. A plain list whose first entry is a number
        // therefore needs it quoted, as in `l "2" x`.
        if (args.size() >= 3 && is_whole_number(args[1])) {
            grid_cell(c, args, true, false);
            first = 3;
        }
        // No entries at all is accepted in both forms and leaves `texts` empty.
        for (std::size_t i = first; i < args.size(); ++i)
            c.texts.push_back(gbk(args[i].text));
    } else if (what == "popup") {
        c.op = Op::ExpectPopup;
        // `texts` and `states` grow together, one state for each entry, so an index into one fits
        // the other.
        for (const Word& w : args) {
            if (!w.quoted && (is_word(w, "disabled") || is_word(w, "checked"))) {
                if (c.texts.empty())
                    throw LineError{"a state word follows the entry it describes"};
                std::string& state = c.states.back();
                // State words join the latest entry, separated by a blank: `Copy disabled checked`
                // gives the state "disabled checked". An entry that is itself called `disabled`
                // has to be quoted.
                state += (state.empty() ? "" : " ") + lower_ascii(w.text);
                continue;
            }
            c.texts.push_back(gbk(w.text));
            c.states.emplace_back();
        }
    } else if (what == "graph") {
        c.op = Op::ExpectGraph;
        const char* usage = "expect graph GRAPH type|title|series|categories VALUE... | "
                            "expect graph GRAPH values SERIES VALUE...";
        if (args.size() < 2)
            throw LineError{std::string("usage: ") + usage};
        c.target = gbk(name_word(args[0], "the graph"));
        // This word decides where the rest is stored: the numbers of a series go to `values`,
        // which can hold a null, and the other aspects go to `texts`.
        c.aspect = lower_ascii(name_word(args[1], "what the graph shows"));
        std::size_t first = 2;
        if (c.aspect == "values") {
            if (args.size() < 3)
                throw LineError{std::string("usage: ") + usage};
            c.texts = {gbk(args[2].text)}; // the series: its number or name
            // A bare `1` means the first word is the series' number and `"1"` its name. The text
            // is stored either way, so this flag alone keeps the difference.
            c.by_number = is_whole_number(args[2]);
            first = 3;
        } else if (c.aspect == "type" || c.aspect == "title") {
            count(args, 3, 3, usage);
        } else if (c.aspect != "series" && c.aspect != "categories") {
            throw LineError{std::string("usage: ") + usage};
        }
        for (std::size_t i = first; i < args.size(); ++i) {
            // A bare `null` is stored as an empty optional for a point without a value. For
            // titles, series and categories the same word is ordinary text.
            if (c.aspect == "values" && is_word(args[i], "null"))
                c.values.push_back(std::nullopt);
            else if (c.aspect == "values")
                c.values.push_back(gbk(args[i].text));
            else
                c.texts.push_back(gbk(args[i].text));
        }
    } else if (what == "beeps") {
        c.op = Op::ExpectBeeps;
        count(args, 1, 1, "expect beeps COUNT");
        c.number = whole_number(args[0], "the count of beeps");
    } else if (what == "global") {
        c.op = Op::ExpectGlobal;
        count(args, 2, 2, "expect global NAME VALUE");
        c.target = gbk(name_word(args[0], "the global"));
        // Uses the same reading as the `global` command, so a value is written the same way when
        // it is set and when it is expected.
        c.arguments = {argument_word(args[1])};
    } else if (what == "calendar") {
        c.op = Op::ExpectCalendar;
        count(args, 1, 1, "expect calendar DATE | expect calendar closed");
        if (is_word(args[0], "closed"))
            c.none = true;
        else
            c.date = date_word(args[0]);
    } else if (what == "window") {
        c.op = Op::ExpectWindow;
        count(args, 2, 2, "expect window WINDOW open|closed");
        c.target = gbk(name_word(args[0], "the window"));
        const std::string state = lower_ascii(name_word(args[1], "the state"));
        if (state != "open" && state != "closed")
            throw LineError{"usage: expect window WINDOW open|closed"};
        // `none` stands for the closed state here, so an expectation of an open window leaves it
        // false.
        c.none = state == "closed";
    } else if (what == "sql") {
        c.op = Op::ExpectSql;
        // The quotes are required because the query contains blanks; unquoted, its words would be
        // taken for expected values.
        if (args.size() < 2 || !args[0].quoted)
            throw LineError{"usage: expect sql \"SELECT ...\" VALUE..."};
        c.texts = {gbk(args[0].text)};
        for (std::size_t i = 1; i < args.size(); ++i) {
            // A bare `null` expects a database null, stored as an empty optional, whereas `"null"`
            // expects that four-letter text. An empty text `""` is a third, separate case.
            if (!args[i].quoted && lower_ascii(args[i].text) == "null")
                c.values.push_back(std::nullopt);
            else
                c.values.push_back(gbk(args[i].text));
        }
    } else {
        throw LineError{"unknown expectation \"" + what +
                        "\" (box, text, prop, rows, cell, window, sql, selected, current, protected, color, "
                        "background, visible, list, popup, graph, beeps, global, calendar)"};
    }
}

// The names of the faults `fault` prepares in the working directory.
constexpr std::string_view fault_names[] = {"missing-driver",   "missing-engine", "missing-database",
                                            "empty-database",   "damaged-database", "wrong-password",
                                            "registry-refuses"};

// The settings `setting` may change (the database credentials are no scenario's business).
constexpr std::string_view setting_names[] = {"product_title", "support_contact", "shop_title", "web_service",
                                              "operator_id",   "operator_name",   "staff_code"};

// One command line (not `end`, not a blank or comment line).
Command parse_command(std::string_view line, int number) {
    std::size_t end = 0;
    // The line must hold at least one word, since words[0] is read without a check; parse() skips
    // blank and comment lines before it calls this.
    std::vector<Word> words = split(line, end);
    Command c;
    c.line = number;
    // The source line is kept without its indentation and comment, in the file's UTF-8, unlike the
    // texts converted for the runtime.
    c.source = std::string(trim(line.substr(0, end)));
    if (words[0].quoted)
        throw LineError{"a line begins with a command, not a quoted text"};
    std::size_t first_word = 0;
    // `refused` is a prefix, not a command: it sets the flag and moves the command's name to the
    // second word, so the rest is read as if the prefix were not there.
    if (lower_ascii(words[0].text) == "refused") {
        c.refused = true;
        first_word = 1;
        if (words.size() < 2 || words[1].quoted)
            throw LineError{"usage: refused type|sql|open|click|doubleclick|pick ..."};
    }
    const std::string name = lower_ascii(words[first_word].text);
    // The arguments begin after the command's name: at words[1] normally and at words[2] behind
    // `refused`.
    std::vector<Word> args(words.begin() + static_cast<std::ptrdiff_t>(first_word) + 1, words.end());
    if (c.refused && name != "type" && name != "sql" && name != "open" && name != "click" &&
        name != "doubleclick" && name != "pick")
        throw LineError{"only type, sql, open, click, doubleclick and pick can be expected to be refused"};

    if (name == "sql") {
        // The statement is the rest of the line as written, "#" and quotes included.
        std::size_t at = line.find_first_not_of(" \t");
        // Steps over the seven letters of `refused` and the blanks after it. For `refused sql
        // DELETE FROM t` the position goes from 0 to 8, and the statement is cut from 11, behind
        // the three letters of `sql`.
        if (c.refused)
            at = line.find_first_not_of(" \t", at + 7);
        const std::string_view statement = trim(line.substr(at + 3));
        if (statement.empty())
            throw LineError{"usage: sql STATEMENT"};
        c.op = Op::Sql;
        // Replaces the source set above, which ends at a "#" that begins a word; in a statement
        // that character is part of the SQL and has to stay.
        c.source = std::string(trim(line));
        c.texts = {gbk(std::string(statement))};
    } else if (name == "workdir") {
        c.op = Op::Workdir;
        count(args, 1, 1, "workdir fresh|demo");
        const std::string kind = lower_ascii(name_word(args[0], "the working directory"));
        if (kind != "fresh" && kind != "demo")
            throw LineError{"usage: workdir fresh|demo"};
        // `none` is reused to mean the demo directory; false means a fresh one.
        c.none = kind == "demo";
    } else if (name == "clock") {
        c.op = Op::Clock;
        // The optional first word is moved into `aspect` and removed, so the date is args[0] in
        // both forms. Without it `aspect` stays empty.
        if (!args.empty() && (is_word(args[0], "server") || is_word(args[0], "computer"))) {
            c.aspect = lower_ascii(args[0].text);
            args.erase(args.begin());
        }
        count(args, 1, 2, "clock [server|computer] yyyy-mm-dd [hh:mm:ss]");
        rt::Time time;
        if (args.size() == 2) {
            const auto t = rt::parse_time(args[1].text);
            // The length of eight requires the seconds and the leading zeros: 9:05:00 and 09:05
            // are both refused.
            if (args[1].quoted || args[1].text.size() != 8 || !t)
                throw LineError{"\"" + args[1].text + "\" is not a time (hh:mm:ss)"};
            time = *t;
        }
        // Without a time on the line, the default-constructed rt::Time is combined with the date.
        c.moment = rt::DateTime(date_word(args[0]), time);
    } else if (name == "open") {
        c.op = Op::Open;
        const char* usage = "usage: open WINDOW [parm \"TEXT\" | parm NUMBER | parm control CONTROL]";
        // Two words are refused as well, because `parm` needs something after it: three words give
        // a value, four give `control` and its name.
        if (args.size() != 1 && args.size() != 3 && args.size() != 4)
            throw LineError{usage};
        c.target = gbk(name_word(args[0], "the window"));
        if (args.size() >= 3 && !is_word(args[1], "parm"))
            throw LineError{usage};
        if (args.size() == 4) {
            if (!is_word(args[2], "control"))
                throw LineError{usage};
            Parm p;
            p.is_control = true;
            p.text = gbk(name_word(args[3], "the control"));
            c.parm = p;
        } else if (args.size() == 3) {
            Parm p;
            // The quotes choose the type of the parameter: `parm "7"` passes a text and `parm 7` a
            // number. A bare word that is not a number is refused instead of being taken as text.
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
        // With a single argument the window is left out and `target` stays empty; the path is the
        // last word in both forms, hence back() below.
        if (args.size() == 2)
            c.target = gbk(name_word(args[0], "the window"));
        c.texts = {gbk(args.back().text)};
        if (c.texts[0].empty())
            throw LineError{"the menu path is empty"};
    } else if (name == "type") {
        c.op = Op::Type;
        // Three words fit neither form: a cell needs its row and its column as well as the text. A
        // text with blanks must be quoted or its words are counted as extra arguments.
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
        // Has to run before the argument count chooses a form: `click g at 5 6 ctrl` has five
        // arguments before this and the expected four after it.
        c.modifiers = take_modifiers(args);
        // Four arguments cannot be a row and object, which take three at most, so the forms do not
        // overlap. `point` exists for a single click only; with `doubleclick` it falls through to
        // the usage error.
        if (args.size() == 4 && (is_word(args[1], "at") || (name == "click" && is_word(args[1], "point")))) {
            c.target = gbk(name_word(args[0], "the control"));
            c.at = is_word(args[1], "at");
            c.point = !c.at;
            // `x` and `y` carry two meanings: a position for `at`, the series and data point for
            // `point`. Only the second is checked to start from 1; a position may be zero or
            // negative.
            c.x = whole_number(args[2], c.at ? "x" : "the series");
            c.y = whole_number(args[3], c.at ? "y" : "the data point");
            if (c.point && (c.x < 1 || c.y < 1))
                throw LineError{"series and data points count from 1"};
        } else {
            cell_target(c, args, 1,
                        name + " CONTROL [ROW [OBJECT] | at X Y" + (name == "click" ? " | point SERIES POINT" : "") +
                            "] [ctrl] [shift] [alt]");
        }
    } else if (name == "rightclick") {
        c.op = Op::RightClick;
        // The least count of 2 makes the row compulsory here, unlike for the other clicks.
        cell_target(c, args, 2, "rightclick GRID ROW [OBJECT]");
    } else if (name == "popup") {
        c.op = Op::Popup;
        count(args, 1, 1, "popup ITEM | popup none");
        if (!args[0].quoted && lower_ascii(args[0].text) == "none")
            c.none = true;
        else
            c.texts = {gbk(args[0].text)};
    } else if (name == "press") {
        c.op = Op::Press;
        // Taken off first so that the one word left is the key: `press s ctrl` leaves `s`.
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
        // Bare digits pick by position and anything else by text, so an entry that reads `2` has
        // to be written `"2"`. The number's range is not checked here.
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
    } else if (name == "dropdown") {
        c.op = Op::DropDown;
        count(args, 3, 3, "dropdown GRID ROW COLUMN");
        // Passes false for row zero, since a drop-down is opened in a data row.
        grid_cell(c, args, true, false);
    } else if (name == "calendar") {
        c.op = Op::Calendar;
        count(args, 1, 1, "calendar yyyy-mm-dd | calendar cancel");
        if (is_word(args[0], "cancel"))
            c.none = true;
        else
            c.date = date_word(args[0]);
    } else if (name == "event") {
        c.op = Op::Event;
        if (args.size() < 2)
            throw LineError{"usage: event OBJECT EVENT [VALUE...]"};
        c.target = gbk(name_word(args[0], "the window or control"));
        c.texts = {gbk(name_word(args[1], "the event"))};
        for (std::size_t i = 2; i < args.size(); ++i)
            c.arguments.push_back(argument_word(args[i]));
    } else if (name == "resize") {
        c.op = Op::Resize;
        count(args, 3, 3, "resize WINDOW WIDTH HEIGHT");
        c.target = gbk(name_word(args[0], "the window"));
        c.x = whole_number(args[1], "the width");
        c.y = whole_number(args[2], "the height");
        // Zero is accepted for either side; only negative sizes are refused.
        if (c.x < 0 || c.y < 0)
            throw LineError{"a size is not negative"};
    } else if (name == "login") {
        c.op = Op::Login;
        if (args.size() < 3)
            throw LineError{"usage: login OPERATOR NAME STAFF [audit]"};
        c.texts = {gbk(args[0].text), gbk(args[1].text), gbk(args[2].text)};
        for (std::size_t i = 3; i < args.size(); ++i) {
            // Each word after the third must be `audit`, and each one adds an entry to `states`,
            // so a repeated word is stored repeatedly.
            if (!is_word(args[i], "audit"))
                throw LineError{"the rights a login can give: audit"};
            c.states.push_back("audit");
        }
    } else if (name == "global") {
        c.op = Op::SetGlobal;
        count(args, 2, 2, "global NAME VALUE");
        c.target = gbk(name_word(args[0], "the global"));
        c.arguments = {argument_word(args[1])};
    } else if (name == "random") {
        c.op = Op::Random;
        count(args, 1, 1, "random SEED");
        c.number = whole_number(args[0], "the seed");
    } else if (name == "setting") {
        c.op = Op::Setting;
        count(args, 2, 2, "setting NAME \"VALUE\"");
        c.target = lower_ascii(name_word(args[0], "the setting"));
        // The name was folded before this search, so the table must hold lower-case names. The
        // message lists the table itself, which keeps it right when a name is added.
        if (std::find(std::begin(setting_names), std::end(setting_names), c.target) == std::end(setting_names)) {
            std::string names;
            for (std::string_view n : setting_names)
                names += (names.empty() ? "" : ", ") + std::string(n);
            throw LineError{"unknown setting \"" + c.target + "\" (" + names + ")"};
        }
        c.texts = {args[1].text}; // the settings file is UTF-8
        // The text is stored unconverted but still has to have a GBK form, the same condition
        // gbk() sets for the texts it converts.
        if (!rt::utf8_fits_gbk(c.texts[0]))
            throw LineError{"the text \"" + c.texts[0] + "\" is not UTF-8 with a GBK form"};
    } else if (name == "restart") {
        c.op = Op::Restart;
        count(args, 0, 0, "restart");
    } else if (name == "fault") {
        c.op = Op::Fault;
        count(args, 1, 1, "fault NAME");
        c.aspect = lower_ascii(name_word(args[0], "the fault"));
        if (std::find(std::begin(fault_names), std::end(fault_names), c.aspect) == std::end(fault_names)) {
            std::string names;
            for (std::string_view f : fault_names)
                names += (names.empty() ? "" : ", ") + std::string(f);
            throw LineError{"unknown fault \"" + c.aspect + "\" (" + names + ")"};
        }
    } else if (name == "answer") {
        c.op = Op::Answer;
        count(args, 1, 1, "answer BUTTON");
        c.number = whole_number(args[0], "the button");
        // Checked while reading, so a button such as 4 is reported with its line before anything
        // runs.
        if (c.number < 1 || c.number > 3)
            throw LineError{"a message box has buttons 1 to 3"};
    } else if (name == "expect") {
        parse_expect(c, args);
    } else {
        throw LineError{"unknown command \"" + words[first_word].text + "\""};
    }
    return c;
}

// Lists the commands that do not count as acting on the application, so `clock`, `random`, `login`
// and `setting` may stand before `workdir`. `fault` is listed too, but parse() has its own rule
// that puts it after `workdir`.
bool is_setup(Op op) {
    return op == Op::Workdir || op == Op::Clock || op == Op::Fault || op == Op::Random || op == Op::Login ||
           op == Op::Setting;
}

} // namespace

// A new expectation has to be added to this list: the default branch would otherwise silently
// treat it as a command that is not an expectation.
bool is_expect(Op op) {
    switch (op) {
    case Op::ExpectBox:
    case Op::ExpectText:
    case Op::ExpectProp:
    case Op::ExpectRows:
    case Op::ExpectCell:
    case Op::ExpectWindow:
    case Op::ExpectSql:
    case Op::ExpectSelected:
    case Op::ExpectCurrent:
    case Op::ExpectProtected:
    case Op::ExpectLook:
    case Op::ExpectList:
    case Op::ExpectPopup:
    case Op::ExpectGraph:
    case Op::ExpectBeeps:
    case Op::ExpectGlobal:
    case Op::ExpectCalendar:
        return true;
    default:
        return false;
    }
}

// Tries the named keys, then single characters, then the function keys, and returns nothing for an
// unknown name. The name is folded first, so `F5` and `f5` are the same key.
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
    // A key value of 0 from key_of() is taken to mean that the character has no key. The letter
    // `f` alone ends here and does not reach the function keys.
    if (key.size() == 1 && rt::key_of(key[0]) != rt::Key{0})
        return rt::key_of(key[0]);
    // Two or three characters cover f1 to f12. The whole rest must be digits in that range, so
    // `f0`, `f13` and `f1x` give no key.
    if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f') {
        int n = 0;
        auto [ptr, ec] = std::from_chars(key.data() + 1, key.data() + key.size(), n);
        // Counts up from F1, which relies on the twelve codes being consecutive: `f10` gives the
        // code of F1 plus 9.
        if (ec == std::errc() && ptr == key.data() + key.size() && n >= 1 && n <= 12)
            return static_cast<rt::Key>(rt::key_code(rt::Key::F1) + n - 1);
    }
    return std::nullopt;
}

// Reads the text line by line and stops at the first error. Commands go into the innermost open
// block, so the result is a tree in which a modal command holds the commands of its block in
// `body`.
ParseResult parse(std::string_view utf8_text) {
    ParseResult result;
    // The open modal blocks, innermost last, with the line each began on.
    std::vector<std::pair<std::vector<Command>*, int>> blocks{{&result.scenario.commands, 0}};
    bool acted = false; // a command other than workdir and clock came
    bool workdir_seen = false;
    bool fault_seen = false;
    int number = 0;
    std::size_t at = 0;
    // Drops the commands read so far, so a failed result never carries half a scenario. Callers
    // must return at once: clearing frees the bodies that the entries of `blocks` point into.
    auto fail = [&](int line, std::string message) {
        result.scenario.commands.clear();
        result.error = ParseError{line, std::move(message)};
        return result;
    };
    // Skips a UTF-8 byte order mark, which would otherwise become part of the first word and make
    // its command unknown.
    if (utf8_text.substr(0, 3) == "\xEF\xBB\xBF")
        at = 3;
    // The comparison includes the end, so a last line without "\n" is read, and after a final "\n"
    // one empty line follows that is skipped. The loop ends because `at` then becomes one more
    // than the size; an empty text gives an empty scenario without error.
    while (at <= utf8_text.size()) {
        std::size_t next = utf8_text.find('\n', at);
        if (next == std::string_view::npos)
            next = utf8_text.size();
        const std::string_view line = utf8_text.substr(at, next - at);
        at = next + 1;
        // Counts blank and comment lines too, so the number in a message is the one an editor
        // shows.
        ++number;
        try {
            std::size_t end = 0;
            const std::vector<Word> words = split(line, end);
            if (words.empty())
                continue;
            // Only a lone bare `end` closes a block; with further words it goes on to
            // parse_command(), which reports it as an unknown command.
            if (!words[0].quoted && lower_ascii(words[0].text) == "end" && words.size() == 1) {
                // The first entry is the scenario itself and must stay, because blocks.back() is
                // used for each command that follows.
                if (blocks.size() == 1)
                    return fail(number, "end without a modal block");
                blocks.pop_back();
                continue;
            }
            Command c = parse_command(line, number);
            if (c.op == Op::Fault)
                fault_seen = true;
            if (c.op == Op::Workdir) {
                // These checks run before the command is stored and before `acted` is updated, so
                // they look at the earlier lines only.
                if (workdir_seen)
                    return fail(number, "a scenario has one workdir");
                if (fault_seen)
                    return fail(number, "workdir comes before fault");
                if (acted || blocks.size() > 1)
                    return fail(number, "workdir comes before the commands that act on the application");
                workdir_seen = true;
            }
            if (!is_setup(c.op))
                acted = true;
            // The command goes into the list of the innermost block; a modal command is therefore
            // stored in the list around it, and only what follows goes into its body.
            std::vector<Command>& into = *blocks.back().first;
            into.push_back(std::move(c));
            // The pointer to the body stays valid while the block is open, because nothing is
            // added to the surrounding list until `end` removes the entry. Adding to an outer list
            // earlier could move its commands and leave this pointer dangling.
            if (into.back().op == Op::Modal)
                blocks.emplace_back(&into.back().body, number);
        } catch (const LineError& e) {
            return fail(number, e.message);
        }
    }
    if (blocks.size() > 1)
        return fail(blocks.back().second, "modal block without end");
    return result;
}

} // namespace scenario
