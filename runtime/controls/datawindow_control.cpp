// The DataWindow control: the engine's events raised by name on the control, the view state
// (first row shown, horizontal scroll, dragged column widths, redraw), the view's paths of
// Describe and Modify, and a person's clicks, typing and keys in the grid.

#include "runtime/controls/datawindow_control.h"

#include "runtime/controls/datawindow_print.h"
#include "runtime/core/convert.h"
#include "runtime/core/error.h"
#include "runtime/core/text.h"
#include "runtime/dw/describe.h"
#include "runtime/dw/syntax_lexer.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/input_state.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/window.h"

#include <algorithm>
#include <climits>
#include <vector>

namespace rt {

namespace {

// Connects the DataWindow engine, which holds rows, edits and definition, with the control a
// person sees. The Adapter receives the engine's calls: events are raised by name on the control
// and their answers go back, while listener calls refresh the view. Scroll positions and dragged
// widths live in the control, so describe and modify split off the paths that concern them and
// pass the rest to the engine. Clicks, typing and keys end in engine calls such as set_row,
// set_text and accept_text. Scripts may run in the middle of these and even destroy the control,
// which is why many methods hold a reference to themselves and test it before going on.
Value long_value(long v) {
    return Value(static_cast<std::int32_t>(v));
}

// The level counts for group bands alone: an object in the header of group 2 does not match the
// header of group 1, while two detail bands match whatever their level says.
bool same_band(const dw::BandRef& ref, const dw::BandPlacement& band) {
    if (ref.kind != band.kind)
        return false;
    if (band.kind == dw::BandKind::GroupHeader || band.kind == dw::BandKind::GroupTrailer)
        return ref.level == band.level;
    return true;
}


// Paths answered from the control's own state. The comparison is exact, so callers lower the path
// first.
const std::string view_paths[] = {
    "datawindow.firstrowonpage",          "datawindow.lastrowonpage",
    "datawindow.horizontalscrollposition", "datawindow.horizontalscrollposition2",
    "datawindow.horizontalscrollsplit",    "datawindow.horizontalscrollmaximum",
    "datawindow.verticalscrollposition",   "datawindow.verticalscrollmaximum",
};

// The other four view paths are computed from rows and sizes. An assignment to one of them stays
// in the Modify text and is left to the engine to judge.
bool is_settable_view_path(std::string_view lower_path) {
    return lower_path == "datawindow.horizontalscrollposition" ||
           lower_path == "datawindow.horizontalscrollposition2" || lower_path == "datawindow.horizontalscrollsplit" ||
           lower_path == "datawindow.verticalscrollposition";
}

} // namespace

// ---- the engine's events and notifications ----

class DataWindowControl::Adapter final : public dw::EngineEvents, public dw::EngineListener {
public:
    // One object serves both engine interfaces. The control owns it and outlives it, so a plain
    // reference back is enough.
    explicit Adapter(DataWindowControl& control) : m_control(control) {}

    // EngineEvents
    long retrieve_start() override { return raise("retrievestart", {}); }
    // There is no way to answer this event; a script's result is dropped.
    void retrieve_end(long row_count) override { raise("retrieveend", {long_value(row_count)}); }
    long update_start() override { return raise("updatestart", {}); }
    void update_end(long inserted, long updated, long deleted) override {
        raise("updateend", {long_value(inserted), long_value(updated), long_value(deleted)});
    }
    long db_error(long code, const std::string& text, const std::string& sql, dw::Buffer buffer, long row) override {
        return raise("dberror", {long_value(code), Value(text), Value(sql),
                                 Value(static_cast<std::int32_t>(buffer)), long_value(row)});
    }
    // The dwo is owned by this call and the event gets a reference to it, so it has to stay alive
    // until the raise is over. Result 2 is noted for accept_for_move: the value is refused, but
    // the focus may go on.
    long item_changed(long row, int column, const std::string& data) override {
        auto dwo = m_control.column_dwo(column);
        const long result = raise("itemchanged", {long_value(row), Value(dwo->ref()), Value(data)});
        m_control.m_refusal_lets_focus_move = result == 2;
        return result;
    }
    // For this event the answer that lets the focus go is 3, not 2. The flag is overwritten on
    // each call, so when both events run during one accept the later one decides.
    long item_error(long row, int column, const std::string& data) override {
        auto dwo = m_control.column_dwo(column);
        const long result = raise("itemerror", {long_value(row), Value(dwo->ref()), Value(data)});
        m_control.m_refusal_lets_focus_move = result == 3;
        return result;
    }
    long row_focus_changing(long current, long next) override {
        return raise("rowfocuschanging", {long_value(current), long_value(next)});
    }
    void row_focus_changed(long current) override { raise("rowfocuschanged", {long_value(current)}); }
    void item_focus_changed(long row, int column) override {
        auto dwo = m_control.column_dwo(column);
        raise("itemfocuschanged", {long_value(row), Value(dwo->ref())});
    }

    // EngineListener
    void rows_inserted(long, long) override { m_control.view_changed("rows"); }
    // The first row is corrected before the view is announced as changed: with row 40 on top and
    // 25 rows left, the front end must already find 25.
    void rows_removed(long, long) override {
        m_control.clamp_first_row();
        m_control.view_changed("rows");
    }
    void item_changed(long, int) override { m_control.view_changed("rows"); }
    void reset_done() override {
        m_control.clamp_first_row();
        m_control.view_changed("rows");
    }
    // Sends no notice of its own. show_row reports a change when it has to scroll, so a move
    // within the visible rows passes silently here.
    void current_row_changed(long, long new_row) override { m_control.show_row(new_row); }
    void current_column_changed(int) override { m_control.view_changed("currentcolumn"); }
    void selection_changed(long) override { m_control.view_changed("rows"); }

private:
    // Raises the event on the control and turns whatever the script answers into a number the
    // engine can use.
    long raise(std::string_view event, std::initializer_list<Value> args) {
        return m_control.result_of(m_control.raise(event, args));
    }

    DataWindowControl& m_control;
};

// The engine is given plain pointers to the adapter, both as event target and as listener; the
// destructor has to take both back.
DataWindowControl::DataWindowControl() : m_adapter(std::make_unique<Adapter>(*this)) {
    m_engine.set_events(m_adapter.get());
    m_engine.add_listener(m_adapter.get());
}

DataWindowControl::~DataWindowControl() {
    // No event may reach this control while its share ends.
    m_engine.set_events(nullptr);
    // The listener goes as well before sharing ends, since its calls would run clamp_first_row and
    // view_changed on a control that is being destroyed.
    m_engine.remove_listener(m_adapter.get());
    m_engine.share_data_off();
}

// An answer that is not numeric counts as 0, the same as the answer of the default event methods
// below.
std::int32_t DataWindowControl::result_of(const Value& result) const {
    return result.is_numeric() ? to_long(result) : 0;
}

// Without an object the result is a DwObject that was never described, so a script still receives
// a dwo for a click on an empty spot. The id is 0 for anything but a column. The caller owns the
// result and must keep it while the event runs.
std::unique_ptr<DwObject> DataWindowControl::make_dwo(const dw::Object* object) const {
    auto dwo = make_object<DwObject>();
    if (object != nullptr) {
        const int id = object->kind() == dw::ObjectKind::Column ? static_cast<const dw::ColumnObject*>(object)->id : 0;
        dwo->describe_as(object->name, std::string(dw::object_type_name(object->kind())), object->band.text(), id);
    }
    return dwo;
}

// A column can exist in the table without being placed in a band. It is then described from the
// table column and reported as standing in the detail band; a number unknown to both leaves the
// dwo undescribed.
std::unique_ptr<DwObject> DataWindowControl::column_dwo(int column) const {
    if (const dw::ColumnObject* object = m_engine.definition().column_object(column))
        return make_dwo(object);
    auto dwo = make_object<DwObject>();
    if (const dw::TableColumn* c = m_engine.column(column))
        dwo->describe_as(c->name, "column", "detail", column);
    return dwo;
}

// ---- the DataWindow object ----

int DataWindowControl::set_data_object(std::string_view name) {
    // When the engine does not take the name, scroll positions and dragged widths stay as they
    // are. After a success they are dropped, because they were measured against the previous
    // definition.
    if (m_engine.set_data_object(name) != 1)
        return -1;
    reset_view();
    view_changed("dataobject");
    return 1;
}

// Sets the fields without announcing anything; the caller sends one notice for the whole reset.
void DataWindowControl::reset_view() {
    m_first_row = 1;
    m_hscroll = 0;
    m_hscroll2 = 0;
    m_hsplit = 0;
    m_widths.clear();
}

bool DataWindowControl::is_view_path(std::string_view lower_path) const {
    if (std::find(std::begin(view_paths), std::end(view_paths), lower_path) != std::end(view_paths))
        return true;
    // While no column has been dragged, the x and width of an object are what the definition says,
    // and the engine answers them. Once m_widths has an entry, the shown values can differ for
    // other objects too, so the view answers for each object the definition can find.
    if (m_widths.empty())
        return false;
    // Splits at the last dot: "cp.width" gives the object "cp" and the property "width".
    auto dot = lower_path.rfind('.');
    if (dot == std::string_view::npos)
        return false;
    std::string_view property = lower_path.substr(dot + 1);
    return (property == "x" || property == "width") &&
           m_engine.definition().find_object(lower_path.substr(0, dot)) != nullptr;
}

// `answered` tells an answer from a path that is not the view's; when it comes back false,
// describe puts the path to the engine.
std::string DataWindowControl::describe_view(std::string_view lower_path, bool& answered) {
    answered = true;
    const dw::DataWindowPart& part = m_engine.definition().part();
    if (lower_path == "datawindow.firstrowonpage")
        return std::to_string(first_row_on_page());
    if (lower_path == "datawindow.lastrowonpage")
        return std::to_string(last_row_on_page());
    if (lower_path == "datawindow.horizontalscrollposition")
        return std::to_string(m_hscroll);
    if (lower_path == "datawindow.horizontalscrollposition2")
        return std::to_string(m_hscroll2);
    if (lower_path == "datawindow.horizontalscrollsplit")
        return std::to_string(m_hsplit);
    if (lower_path == "datawindow.horizontalscrollmaximum")
        return std::to_string(horizontal_scroll_maximum());
    // The position is the height of the rows above the first one shown: row 5 on top with a detail
    // height of 72 gives 4 * 72 = 288. set_view_path turns it back the same way, 288 / 72 + 1 = 5.
    // Without rows it is 0.
    if (lower_path == "datawindow.verticalscrollposition")
        return std::to_string(row_count() > 0 ? (first_row_on_page() - 1) * part.detail.height : 0);
    if (lower_path == "datawindow.verticalscrollmaximum") {
        // The body is what header and footer leave of the control. With height 1000, header 80 and
        // footer 0 it is 920; 100 rows of 72 make 7200, so the maximum is 6280. Rows that fit
        // entirely give 0.
        const long body = std::max(0, height() - part.header.height - part.footer.height);
        return std::to_string(std::max(0L, row_count() * part.detail.height - body));
    }
    auto dot = lower_path.rfind('.');
    if (dot != std::string_view::npos) {
        if (const dw::Object* object = m_engine.definition().find_object(lower_path.substr(0, dot))) {
            const dw::Box box = display_box(*object);
            // is_view_path lets through no property but x and width at this point, so whatever is
            // not "x" is the width.
            return std::to_string(lower_path.substr(dot + 1) == "x" ? box.x : box.width);
        }
    }
    answered = false;
    return std::string();
}

std::string DataWindowControl::describe(std::string_view paths) {
    if (!m_engine.has_definition())
        return m_engine.describe(paths);
    const std::vector<std::string> list = dw::split_describe_paths(paths);
    bool any_view = false;
    for (const std::string& path : list)
        any_view = any_view || is_view_path(lower(path));
    // A text without any view path goes to the engine whole, in a single call.
    if (!any_view)
        return m_engine.describe(paths);
    std::string answers;
    // In a mixed text each path is answered by itself and the answers are joined with line breaks,
    // so they keep the order in which the paths were asked.
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0)
            answers += '\n';
        bool answered = false;
        std::string answer = is_view_path(lower(list[i])) ? describe_view(lower(list[i]), answered) : std::string();
        answers += answered ? answer : m_engine.describe(list[i]);
    }
    return answers;
}

// Returns an empty string on success and a message otherwise, like modify. Text that is not a
// number and numbers below zero are refused before anything is touched.
std::string DataWindowControl::set_view_path(std::string_view lower_path, std::string_view value) {
    const std::string text = trim(value);
    if (!is_number(text) || text_to_long(text) < 0)
        return std::string(lower_path) + ": '" + std::string(value) + "' is not a position";
    const int position = static_cast<int>(text_to_long(text));
    if (lower_path == "datawindow.horizontalscrollposition")
        set_horizontal_scroll_position(position);
    else if (lower_path == "datawindow.horizontalscrollposition2")
        set_horizontal_scroll_position2(position);
    else if (lower_path == "datawindow.horizontalscrollsplit")
        set_horizontal_scroll_split(position);
    else {
        // Rounds down to a whole row: position 300 with a detail height of 72 gives 300 / 72 + 1 =
        // 5. A detail height of 0 goes to row 1 instead of dividing by zero, and user_scroll
        // brings a row past the end back to the last one.
        const int detail = m_engine.definition().part().detail.height;
        user_scroll(detail > 0 ? position / detail + 1 : 1);
    }
    return std::string();
}

std::string DataWindowControl::modify(std::string_view commands) {
    // The view's own paths are taken out of the text; the rest goes to the definition as one
    // Modify, and the view changes only when that succeeds.
    struct ViewSet {
        std::string path;
        std::string value;
    };
    std::vector<ViewSet> sets;
    std::string rest;
    std::size_t copied = 0;
    dw::SyntaxLexer lexer(commands);
    for (;;) {
        // At the end of the text, or at something the lexer can't read, the search stops. What was
        // not cut out up to there is still passed on, so the engine sees the unreadable part and
        // reports on it.
        dw::Token token = lexer.next();
        if (token.kind == dw::TokenKind::End || token.kind == dw::TokenKind::Error)
            break;
        // An assignment starts with a word followed by an equals sign; other tokens are skipped
        // here but stay in the text.
        if (token.kind != dw::TokenKind::Word || lexer.peek().kind != dw::TokenKind::Equals)
            continue;
        lexer.next();
        const std::size_t at = lexer.offset();
        // The character after the equals sign decides how the value is read: a quoted value is one
        // token, an unquoted one is read as a bare value. Reading it as a unit keeps words inside
        // a quoted value from being taken for assignments.
        const bool quoted = at < commands.size() && (commands[at] == '\'' || commands[at] == '"');
        dw::Token value = quoted ? lexer.next() : lexer.next_bare_value();
        const std::string path = lower(token.text);
        // Nothing is copied for an assignment that is not the view's. `copied` stays where it was,
        // so the next cut or the final append picks the text up unchanged.
        if (!is_settable_view_path(path) || value.kind == dw::TokenKind::Error)
            continue;
        // Copies what stands between the previous cut and this path, then jumps past the value.
        // From "a.x=5 datawindow.horizontalscrollposition=100 b.y=3" this takes "a.x=5 ", and the
        // append after the loop adds " b.y=3".
        rest.append(commands.substr(copied, token.offset - copied));
        copied = value.end;
        sets.push_back(ViewSet{path, value.text});
    }
    if (sets.empty()) {
        std::string error = m_engine.modify(commands);
        // What the definition shows may have changed (bands, objects, their places).
        if (error.empty())
            view_changed("syntax");
        return error;
    }
    rest.append(commands.substr(copied));
    // Every position is checked before the engine gets its part; otherwise a bad number would be
    // found when half of the command had already been carried out.
    for (const ViewSet& set : sets) {
        const std::string text = trim(set.value);
        if (!is_number(text) || text_to_long(text) < 0)
            return set.path + ": '" + set.value + "' is not a position";
    }
    // With nothing but view paths in the text the engine is not called, and no "syntax" change is
    // announced.
    if (!trim(rest).empty()) {
        std::string error = m_engine.modify(rest);
        if (!error.empty())
            return error;
        view_changed("syntax");
    }
    // The results can be ignored, because the loop above has already applied the same number test
    // to these values.
    for (const ViewSet& set : sets)
        set_view_path(set.path, set.value);
    return std::string();
}

// ---- looks ----

void DataWindowControl::set_title(std::string_view title) {
    GraphicObject::update(m_title, std::string(title), "title");
}

void DataWindowControl::set_vscroll_bar(bool on) {
    GraphicObject::update(m_vscroll_bar, on, "vscrollbar");
}

void DataWindowControl::set_hscroll_bar(bool on) {
    GraphicObject::update(m_hscroll_bar, on, "hscrollbar");
}

void DataWindowControl::set_hsplit_scroll(bool on) {
    GraphicObject::update(m_hsplit_scroll, on, "hsplitscroll");
}

void DataWindowControl::set_live_scroll(bool on) {
    GraphicObject::update(m_live_scroll, on, "livescroll");
}

// ---- scrolling ----

void DataWindowControl::view_changed(std::string_view what) {
    // While redraw is off, the names of the changes are not kept, just the fact that something
    // changed. Three changes in that time become a single "redraw" when set_redraw turns it on
    // again.
    if (m_redraw)
        changed(what);
    else
        m_changed_while_off = true;
}

void DataWindowControl::clamp_first_row() {
    const long rows = m_engine.row_count();
    // An empty control keeps 1 as its stored first row, ready for rows to arrive, although
    // first_row_on_page reports 0 for it.
    m_first_row = rows == 0 ? 1 : std::clamp(m_first_row, 1L, rows);
}

void DataWindowControl::show_row(long row) {
    // Scrolls as little as possible. A row above the view becomes the first row; for a row below
    // it the first row advances one at a time until the layout shows the row whole. With ten whole
    // rows per view and row 1 on top, asking for row 12 ends with row 3 on top.
    if (row < 1)
        return;
    const long before = m_first_row;
    if (row < m_first_row) {
        m_first_row = row;
    } else {
        // The test against `row` ends the loop even if the row is taller than the control; it then
        // stands at the top, cut off below.
        while (m_first_row < row && !layout_view(m_engine, m_first_row, height()).shows_whole(row))
            ++m_first_row;
    }
    if (m_first_row != before)
        view_changed("firstrow");
}

long DataWindowControl::first_row_on_page() const {
    // Clamps when reading too, so a stored first row that has fallen behind the row count is never
    // reported.
    const long rows = m_engine.row_count();
    return rows == 0 ? 0 : std::clamp(m_first_row, 1L, rows);
}

long DataWindowControl::last_row_on_page() {
    return view_layout().last_row;
}

ViewLayout DataWindowControl::view_layout() {
    return layout_view(m_engine, first_row_on_page(), height());
}

int DataWindowControl::scroll_to_row(long row) {
    const long rows = m_engine.row_count();
    // An empty control counts as a success here, unlike in the page and row scrolls below, which
    // answer -1.
    if (rows == 0)
        return 1;
    const long target = std::clamp(row, 1L, rows);
    // The result of set_row is not consulted. show_row follows in any case, since the target may
    // already be the current row but out of view, and then no change of row would bring it back.
    m_engine.set_row(target);
    show_row(target);
    return 1;
}

namespace {

// The first row that still fills the view with rows to its end.
long last_first_row(const dw::Engine& engine, int height) {
    // With 25 rows and ten per view this is 25 - 10 + 1 = 16. With four rows the sum is negative
    // and row 1 is used.
    return std::max(1L, engine.row_count() - rows_per_view(engine, height) + 1);
}

} // namespace

long DataWindowControl::scroll_next_page() {
    if (m_engine.row_count() == 0)
        return -1;
    const long page = rows_per_view(m_engine, height());
    // A full page ahead, but not past the last full view: with 25 rows and ten per view, row 1
    // leads to 11 and row 11 leads to 16, not 21.
    m_first_row = std::min(first_row_on_page() + page, last_first_row(m_engine, height()));
    m_first_row = std::max(m_first_row, first_row_on_page());
    view_changed("firstrow");
    // The current row follows to the top of the new page. The row is already first in the view
    // when show_row hears of it, so it does not scroll a second time.
    m_engine.set_row(m_first_row);
    return first_row_on_page();
}

long DataWindowControl::scroll_prior_page() {
    if (m_engine.row_count() == 0)
        return -1;
    const long page = rows_per_view(m_engine, height());
    // Row 16 with ten per view leads to row 6, and from there to row 1, not to -4.
    m_first_row = std::max(1L, first_row_on_page() - page);
    view_changed("firstrow");
    m_engine.set_row(m_first_row);
    return first_row_on_page();
}

long DataWindowControl::scroll_next_row() {
    const long rows = m_engine.row_count();
    if (rows == 0)
        return -1;
    // Moves the current row, and the view follows when it must. The value returned is the first
    // row shown, not the new current row; on the last row both stay where they are.
    scroll_to_row(std::min(rows, m_engine.current_row() + 1));
    return first_row_on_page();
}

long DataWindowControl::scroll_prior_row() {
    if (m_engine.row_count() == 0)
        return -1;
    // A current row of 0, which means none, also leads to row 1.
    scroll_to_row(std::max(1L, m_engine.current_row() - 1));
    return first_row_on_page();
}

bool DataWindowControl::set_horizontal_scroll_position(int position) {
    // Negative positions are refused, but horizontal_scroll_maximum is not applied: a larger
    // position is stored as given. Setting the position it already has succeeds without a notice.
    if (position < 0)
        return false;
    if (position != m_hscroll) {
        m_hscroll = position;
        view_changed("horizontalscrollposition");
    }
    return true;
}

bool DataWindowControl::set_horizontal_scroll_split(int position) {
    if (position < 0)
        return false;
    if (position != m_hsplit) {
        m_hsplit = position;
        view_changed("horizontalscrollsplit");
    }
    return true;
}

bool DataWindowControl::set_horizontal_scroll_position2(int position) {
    if (position < 0)
        return false;
    if (position != m_hscroll2) {
        m_hscroll2 = position;
        view_changed("horizontalscrollposition2");
    }
    return true;
}

// The right edge of the object that reaches furthest, measured as shown, so a dragged column also
// lengthens the horizontal scroll range. Objects without a box are left out.
int DataWindowControl::content_width() const {
    int right = 0;
    for (const auto& object : m_engine.definition().objects()) {
        if (object_box(*object)) {
            const dw::Box box = display_box(*object);
            right = std::max(right, box.x + box.width);
        }
    }
    return right;
}

int DataWindowControl::horizontal_scroll_maximum() const {
    return std::max(0, content_width() - width());
}

// ---- redraw ----

int DataWindowControl::set_redraw(bool on) {
    m_redraw = on;
    // Announces a change when one was held back; turning redraw on twice in a row causes no second
    // notice.
    if (on && m_changed_while_off) {
        m_changed_while_off = false;
        changed("redraw");
    }
    return 1;
}

// ---- objects as shown ----

dw::Box DataWindowControl::display_box(const dw::Object& object) const {
    dw::Box box = object_box(object).value_or(dw::Box{});
    if (m_widths.empty())
        return box;
    // Kept apart because box.x moves in the loop below. Comparing defined places with defined
    // places makes the result independent of the order in which the widths are visited.
    const dw::Box defined = box;
    const std::string name = lower(object.name);
    // A header text "<col>_t" follows its column.
    auto width_of = [&](const std::string& n) -> std::optional<int> {
        // An entry under the object's own name comes first; the name without "_t" is tried after
        // it.
        auto it = m_widths.find(n);
        if (it != m_widths.end())
            return it->second;
        if (n.size() > 2 && n.compare(n.size() - 2, 2, "_t") == 0) {
            it = m_widths.find(n.substr(0, n.size() - 2));
            if (it != m_widths.end())
                return it->second;
        }
        return std::nullopt;
    };
    if (std::optional<int> w = width_of(name))
        box.width = *w;
    // Every dragged column pushes what lies wholly to its right by what it grew.
    for (const auto& [column_name, width] : m_widths) {
        // A width whose column can't be found in the definition, for instance after a Modify
        // removed it, pushes nothing.
        const dw::Object* column = m_engine.definition().find_object(column_name);
        if (column == nullptr)
            continue;
        const dw::Box column_box = object_box(*column).value_or(dw::Box{});
        // Take cp at x 9 with width 300, dragged to 350: cz at 319 starts past 309 and moves to
        // 369, while cp itself stays at 9. A narrowed column gives a negative difference and pulls
        // its neighbours left.
        if (defined.x >= column_box.x + column_box.width)
            box.x += width - column_box.width;
    }
    return box;
}

DataWindowControl::Hit DataWindowControl::hit_at(int x, int y) const {
    Hit hit;
    // The right and bottom edges are outside: in a control 500 wide, x 499 can hit and x 500
    // can't.
    if (!m_engine.has_definition() || x < 0 || y < 0 || x >= width() || y >= height())
        return hit;
    const ViewLayout layout = layout_view(m_engine, first_row_on_page(), height());
    const dw::BandPlacement* band = layout.band_at(y);
    if (band == nullptr)
        return hit;
    hit.in_band = true;
    // Row 0 stands for a place outside the detail band, which press_action relies on to leave the
    // current row alone for a click on a header.
    hit.row = band->kind == dw::BandKind::Detail ? band->row : 0;
    // The horizontal scroll is added here because boxes are measured from the left edge of the
    // page. Vertical scrolling needs no such step: the layout already starts at the first row
    // shown.
    const int page_x = x + m_hscroll;
    const auto& objects = m_engine.definition().objects();
    // Runs backwards, so where two objects overlap the one defined later is hit. Lines are passed
    // over.
    for (auto it = objects.rbegin(); it != objects.rend(); ++it) {
        const dw::Object& object = **it;
        if (object.kind() == dw::ObjectKind::Line || !same_band(object.band, *band))
            continue;
        const dw::Box box = display_box(object);
        const int top = band->y + box.y;
        if (page_x < box.x || page_x >= box.x + box.width || y < top || y >= top + box.height)
            continue;
        // An object hidden for this row does not catch the click; the search goes on to what lies
        // beneath it.
        if (!is_object_visible(m_engine, object, band->row))
            continue;
        hit.object = &object;
        break;
    }
    return hit;
}

std::optional<PointerTarget> DataWindowControl::object_at(std::int32_t x, std::int32_t y) const {
    // A spot inside a band but on no object gives no target, although hit_at knows the row.
    const Hit hit = hit_at(x, y);
    if (hit.object == nullptr)
        return std::nullopt;
    return PointerTarget{hit.object->name, static_cast<std::int32_t>(hit.row)};
}

std::optional<Rect> DataWindowControl::object_rect(std::string_view name, long row) {
    const dw::Object* object = m_engine.has_definition() ? m_engine.definition().find_object(name) : nullptr;
    if (object == nullptr || !object_box(*object))
        return std::nullopt;
    const ViewLayout layout = view_layout();
    const dw::BandPlacement* band = nullptr;
    for (const dw::BandPlacement& b : layout.bands) {
        if (!same_band(object->band, b))
            continue;
        // Header, footer and summary are found whatever row is asked for; detail and group bands
        // have to belong to the given row.
        const bool per_row = b.kind != dw::BandKind::Header && b.kind != dw::BandKind::Footer &&
                             b.kind != dw::BandKind::Summary;
        if (per_row && b.row != row)
            continue;
        band = &b;
        break;
    }
    if (band == nullptr || !is_object_visible(m_engine, *object, band->row))
        return std::nullopt;
    const dw::Box box = display_box(*object);
    const Rect shown{static_cast<double>(box.x - m_hscroll), static_cast<double>(band->y + box.y),
                     static_cast<double>(box.width), static_cast<double>(box.height)};
    // Cut to the control's area: an object at x 319 with width 400, scrolled by 400, lies at -81
    // and leaves 0 to 319 visible. One scrolled out completely has no rectangle.
    Rect visible = shown.intersected(Rect{0, 0, static_cast<double>(width()), static_cast<double>(height())});
    if (visible.is_empty())
        return std::nullopt;
    return visible;
}

// ---- printing ----

long DataWindowControl::print(PrintJob& job) {
    if (!m_engine.has_definition())
        return 0;
    // Takes in the text still being typed, so that it can appear on paper. This may run the item
    // scripts, and printing goes on even if they refuse the value.
    m_engine.accept_text();
    return print_datawindow(m_engine, job);
}

int DataWindowControl::print(PrintSpooler& spooler) {
    m_engine.accept_text();
    return print_datawindow(m_engine, spooler);
}

int DataWindowControl::print() {
    return print(Runtime::current().print_spooler());
}

// ---- events ----

std::int32_t DataWindowControl::clicked(std::int32_t, std::int32_t, std::int32_t, DwObject*) {
    // The default answer 0 lets press_action carry on; a script that answers 1 keeps the current
    // row and column where they are.
    return 0;
}
std::int32_t DataWindowControl::doubleclicked(std::int32_t, std::int32_t, std::int32_t, DwObject*) {
    return 0;
}
std::int32_t DataWindowControl::rbuttondown(std::int32_t, std::int32_t, std::int32_t, DwObject*) {
    return 0;
}
std::int32_t DataWindowControl::buttonclicked(std::int32_t, std::int32_t, DwObject*) {
    return 0;
}
std::int32_t DataWindowControl::itemchanged(std::int32_t, DwObject*, std::string) {
    // An answer of 2 is the one the adapter remembers, so that the focus may leave although the
    // value was refused.
    return 0;
}
std::int32_t DataWindowControl::itemerror(std::int32_t, DwObject*, std::string) {
    return 0;
}
std::int32_t DataWindowControl::itemfocuschanged(std::int32_t, DwObject*) {
    return 0;
}
std::int32_t DataWindowControl::rowfocuschanging(std::int32_t, std::int32_t) {
    return 0;
}
std::int32_t DataWindowControl::rowfocuschanged(std::int32_t) {
    return 0;
}
std::int32_t DataWindowControl::retrievestart() {
    return 0;
}
std::int32_t DataWindowControl::retrieveend(std::int32_t) {
    return 0;
}
std::int32_t DataWindowControl::updatestart() {
    return 0;
}
std::int32_t DataWindowControl::updateend(std::int32_t, std::int32_t, std::int32_t) {
    return 0;
}
std::int32_t DataWindowControl::dberror(std::int32_t, std::string, std::string, std::int32_t, std::int32_t) {
    return 0;
}

// ---- what a person does ----

long DataWindowControl::raise_mouse_event(std::string_view event, const Hit& hit) {
    // Lives until the event has run; the event's argument is a mere reference to it.
    auto dwo = make_dwo(hit.object);
    return result_of(raise(event, {Value(pointer_x()), Value(pointer_y()), long_value(hit.row), Value(dwo->ref())}));
}

void DataWindowControl::raise_pointer_notification(Notification notification) {
    // Without an event bound to the notification nothing happens, and the place under the pointer
    // is not even looked up.
    const std::string* event = bound_event(notification);
    if (event == nullptr)
        return;
    const std::string name = *event; // the binding may change while the event runs
    const Hit hit = hit_at(pointer_x(), pointer_y());
    auto dwo = make_dwo(hit.object);
    trigger_event(*this, name, {Value(pointer_x()), Value(pointer_y()), long_value(hit.row), Value(dwo->ref())});
}

void DataWindowControl::click_action() {
    // The press runs the click's events; the release that ends it comes after them.
    ObjectRef self = ref();
    press_action();
    // The press may have run a script that destroyed this control, for example by closing its
    // window. No member may be touched before this test.
    if (self.is_valid())
        raise_pointer_notification(Notification::LButtonUp);
}

void DataWindowControl::press_action() {
    const Hit hit = hit_at(pointer_x(), pointer_y());
    ObjectRef self = ref();
    const long result = raise_mouse_event("clicked", hit);
    if (!self.is_valid())
        return;
    // A click into the cell that already has the cursor leaves its pending edit alone. Anywhere
    // else, an empty spot in the same row included, the edit must be accepted before the cursor
    // can move.
    const bool other_cell = hit.row != m_engine.current_row() || hit.object == nullptr ||
                            hit.object->kind() != dw::ObjectKind::Column ||
                            static_cast<const dw::ColumnObject*>(hit.object)->id != m_engine.current_column();
    // The row is compared with the row count again after the event, since the script may have
    // removed rows. Clicks outside the detail band have row 0 and move nothing.
    if (result != 1 && hit.row > 0 && hit.row <= m_engine.row_count() && (!other_cell || accept_for_move())) {
        // The runtime moves the current row and column to the cell, the pending edit accepted on
        // the way; a check box cell changes its state at once.
        if (m_engine.set_row(hit.row) == 1 && hit.object != nullptr && hit.object->kind() == dw::ObjectKind::Column) {
            const auto& column = static_cast<const dw::ColumnObject&>(*hit.object);
            // A column without a tab sequence can't take the cursor: the click changes the row and
            // leaves the column as it was.
            if (column.tab_sequence > 0 && m_engine.set_column(column.id) == 1 &&
                column.edit.kind == dw::EditStyleKind::CheckBox && can_type())
                toggle_check(hit.row, column);
        }
    }
    if (!self.is_valid())
        return;
    // Stands outside the condition above: a clicked script that answers 1 stops the cursor, but
    // the button is still reported.
    if (hit.object != nullptr && hit.object->kind() == dw::ObjectKind::Button) {
        auto dwo = make_dwo(hit.object);
        raise("buttonclicked", {long_value(hit.row), Value(std::int32_t{0}), Value(dwo->ref())});
    }
}

void DataWindowControl::toggle_check(long row, const dw::ColumnObject& column) {
    const Value value = m_engine.item(row, column.id);
    // Any value other than the on value counts as off, null included: with Y and N as the two
    // values, null and N turn into Y, and Y turns into N.
    const bool on = !value.is_null() && string_of(value) == column.edit.on_value;
    // Goes through the edit text and its acceptance, the same way as typed text, instead of
    // writing the item directly.
    m_engine.set_text(on ? column.edit.off_value : column.edit.on_value);
    m_engine.accept_text();
}

bool DataWindowControl::user_toggle_check() {
    // Needs the focus to be here already. Unlike take_input it does not fetch it.
    if (!accepts_input() || !has_focus() || !m_engine.has_definition() || !can_type())
        return false;
    const dw::ColumnObject* column = m_engine.definition().column_object(m_engine.current_column());
    if (column == nullptr || column->edit.kind != dw::EditStyleKind::CheckBox)
        return false;
    toggle_check(m_engine.current_row(), *column);
    return true;
}

void DataWindowControl::double_click_action() {
    ObjectRef self = ref();
    raise_mouse_event("doubleclicked", hit_at(pointer_x(), pointer_y()));
    // A double click moves neither row nor column by itself; after the event just the release is
    // reported.
    if (self.is_valid())
        raise_pointer_notification(Notification::LButtonUp);
}

bool DataWindowControl::user_mouse_move() {
    if (!accepts_input())
        return false;
    // The move counts as handled even when no event is bound to it.
    raise_pointer_notification(Notification::MouseMove);
    return true;
}

bool DataWindowControl::user_right_click() {
    if (!accepts_input())
        return false;
    ObjectRef self = ref();
    // Activating the window can run scripts that destroy or disable this control, so both are
    // tested again before the event. The answer is true even then, because the click has been used
    // up. The current row does not move.
    window()->user_activate();
    if (!self.is_valid() || !accepts_input())
        return true;
    raise_mouse_event("rbuttondown", hit_at(pointer_x(), pointer_y()));
    return true;
}

bool DataWindowControl::can_type() {
    if (!m_engine.has_definition() || m_engine.definition().settings().read_only)
        return false;
    const long row = m_engine.current_row();
    const int column = m_engine.current_column();
    if (row < 1 || row > m_engine.row_count() || column < 1)
        return false;
    const dw::ColumnObject* object = m_engine.definition().column_object(column);
    // A tab sequence of 0 makes a column display only, just as the edit style's own setting does.
    if (object == nullptr || object->tab_sequence <= 0 || object->edit.display_only)
        return false;
    if (!is_object_visible(m_engine, *object, row))
        return false;
    // Without an expression, "0" or an empty setting leaves the column open, and any other text
    // protects it.
    if (!object->protect.has_expression())
        return object->protect.value == "0" || object->protect.value.empty();
    try {
        // Evaluated for the current row, so the same column can be open in one row and protected
        // in the next. Null and 0 mean open; a boolean protects when true.
        Value protect = m_engine.evaluate(object->protect.expression, row);
        if (protect.is_null())
            return true;
        if (protect.type() == ValueType::Boolean)
            return !protect.as<bool>();
        return to_double(protect) == 0;
    } catch (const RuntimeError&) {
        // An expression that can't be evaluated falls back to the constant stored beside it, and
        // here an empty constant does not open the column.
        return object->protect.value == "0";
    }
}

bool DataWindowControl::user_type(std::string_view text) {
    return take_input(text, InputKind::Typed);
}

bool DataWindowControl::user_paste(std::string_view text) {
    return take_input(text, InputKind::Pasted);
}

bool DataWindowControl::take_input(std::string_view text, InputKind kind) {
    if (!accepts_input() || !can_type())
        return false;
    if (!has_focus()) {
        ObjectRef self = ref();
        user_focus();
        // Taking the focus may run scripts that destroy or disable the control or put the cursor
        // in a closed cell. The input then counts as used, though nothing is typed.
        if (!self.is_valid() || !accepts_input() || !can_type())
            return true;
    }
    // Looked up after the focus change, which may have moved the cursor. can_type has just
    // confirmed that the current column has an object, so the pointer is not null.
    const dw::ColumnObject* object = m_engine.definition().column_object(m_engine.current_column());
    // Fits the text to the column's limit for typed or pasted input; with no result the edit is
    // left unchanged and the answer is false.
    std::optional<std::string> kept = fit_input(text, object->edit.limit, kind);
    return kept && m_engine.set_text(*kept) == 1;
}

bool DataWindowControl::accept_for_move() {
    if (!m_engine.has_pending_edit())
        return true;
    // Cleared first, because the adapter writes it just when an item event runs; a true left over
    // from an earlier edit would let the cursor leave a refused value.
    m_refusal_lets_focus_move = false;
    return m_engine.accept_text() == 1 || m_refusal_lets_focus_move;
}

std::optional<DataWindowControl::Cell> DataWindowControl::tab_target(Cell from, bool backwards) const {
    const long row = from.row;
    if (row < 1 || row > m_engine.row_count() || !m_engine.has_definition())
        return std::nullopt;
    std::vector<const dw::ColumnObject*> columns;
    for (const auto& object : m_engine.definition().objects()) {
        if (object->kind() != dw::ObjectKind::Column || object->band.kind != dw::BandKind::Detail)
            continue;
        const auto* column = static_cast<const dw::ColumnObject*>(object.get());
        // Hidden columns and those with a tab sequence of 0 are no stops.
        if (column->tab_sequence > 0 && is_object_visible(m_engine, *column, row))
            columns.push_back(column);
    }
    if (columns.empty())
        return std::nullopt;
    // The sort is stable, so columns with equal tab numbers are visited in the order of the
    // definition.
    std::stable_sort(columns.begin(), columns.end(),
                     [](const auto* a, const auto* b) { return a->tab_sequence < b->tab_sequence; });
    auto at = std::find_if(columns.begin(), columns.end(), [&](const auto* c) { return c->id == from.column; });
    // The cursor may stand in no stop at all, for example when no column is current. Tab then
    // enters the same row, at its first stop or, backwards, at its last.
    if (at == columns.end())
        return Cell{row, backwards ? columns.back()->id : columns.front()->id};
    if (!backwards && at + 1 != columns.end())
        return Cell{row, (*(at + 1))->id};
    if (backwards && at != columns.begin())
        return Cell{row, (*(at - 1))->id};
    // Past the last stop the next row begins. With the stops cp and cz, Tab from cz in row 1 goes
    // to cp in row 2, and Shift+Tab from there goes back. In the last row, or backwards in the
    // first, there is no target.
    if (!backwards && row < m_engine.row_count())
        return Cell{row + 1, columns.front()->id};
    if (backwards && row > 1)
        return Cell{row - 1, columns.back()->id};
    return std::nullopt;
}

DataWindowControl::TabMove DataWindowControl::tab_within(bool backwards) {
    const Cell from{m_engine.current_row(), m_engine.current_column()};
    ObjectRef self = ref();
    // A refused edit keeps the cursor in its cell. If a script destroyed the control, Stayed makes
    // the caller do nothing more.
    if (!accept_for_move() || !self.is_valid())
        return TabMove::Stayed;
    // A script of the accept that put the cursor elsewhere has the last word.
    if (m_engine.current_row() != from.row || m_engine.current_column() != from.column)
        return TabMove::Moved;
    const std::optional<Cell> to = tab_target(from, backwards);
    if (!to)
        return TabMove::PastTheEnd;
    // The row goes first; if the engine does not take it, the column is left unchanged too.
    if (to->row != m_engine.current_row() && m_engine.set_row(to->row) != 1)
        return TabMove::Stayed;
    m_engine.set_column(to->column);
    return TabMove::Moved;
}

void DataWindowControl::send_tab() {
    // The result is dropped: at the last cell the cursor stays put, and the focus does not go on
    // to the next control as it does in own_key.
    tab_within(false);
}

bool DataWindowControl::user_key(Key key, Modifiers modifiers) {
    if (!accepts_input())
        return false;
    // Handed to the window instead of to own_key, so that the window has its say in where a key
    // goes.
    return window()->user_key(key, modifiers);
}

bool DataWindowControl::handles_key(Key key, Modifiers modifiers) const {
    // Shift is not tested, because Shift+Tab is handled here as the way back; Tab with Ctrl or Alt
    // is not claimed.
    return key == Key::Tab && !modifiers.ctrl && !modifiers.alt;
}

void DataWindowControl::own_key(Key, Modifiers modifiers) {
    // Past the last cell (before the first), and in a grid without a cell to go to: the window's
    // next (previous) control.
    ObjectRef self = ref();
    // The control is tested before window() is called, since accepting the edit may have destroyed
    // it.
    if (tab_within(modifiers.shift) == TabMove::PastTheEnd && self.is_valid())
        if (Window* w = window())
            w->focus_next(this, modifiers.shift);
}

bool DataWindowControl::key_enter() {
    ObjectRef self = ref();
    if (const std::string* event = bound_event(Notification::EnterKey)) {
        // A bound script that answers 1 replaces the grid's own Enter; with any other answer the
        // steps below still follow.
        Value result = trigger_event(*this, *event, {});
        if (!self.is_valid() || result_of(result) == 1)
            return true;
    }
    // The grid's own Enter: the edit accepted, then the next row in the same column.
    if (!accept_for_move())
        return true;
    const long row = m_engine.current_row();
    // On the last row Enter accepts the edit and stays. No row is added.
    if (row > 0 && row < m_engine.row_count())
        m_engine.set_row(row + 1);
    return true;
}

bool DataWindowControl::has_drop_down() {
    if (!m_engine.has_definition() || m_engine.current_row() < 1)
        return false;
    const dw::ColumnObject* object = m_engine.definition().column_object(m_engine.current_column());
    if (object == nullptr)
        return false;
    switch (object->edit.kind) {
    case dw::EditStyleKind::Ddlb:
    case dw::EditStyleKind::Dddw: return true;
    // An edit mask drops down just when it is set to offer a calendar.
    case dw::EditStyleKind::EditMask: return object->edit.dd_calendar;
    default: return false;
    }
}

bool DataWindowControl::user_drop_down() {
    if (!accepts_input() || !has_drop_down())
        return false;
    // The event runs before the answer is given, so a script has the chance to prepare the list.
    // With no event bound the answer is true as well.
    if (const std::string* event = bound_event(Notification::DropDown))
        trigger_event(*this, *event, {});
    return true;
}

bool DataWindowControl::user_drag_select(long first, long last) {
    if (!accepts_input() || !m_engine.has_definition() || !m_engine.definition().settings().selected_mouse)
        return false;
    const long rows = m_engine.row_count();
    // Row 0 stands for every row: the old selection is cleared before the new range is set.
    m_engine.select_row(0, false);
    // The two ends may come in either order and may lie outside the rows: 8 to 5 selects rows 5 to
    // 8, and 0 to 3 selects rows 1 to 3.
    for (long r = std::max(1L, std::min(first, last)); r <= std::min(rows, std::max(first, last)); ++r)
        m_engine.select_row(r, true);
    return true;
}

bool DataWindowControl::user_resize_column(std::string_view column, int width) {
    if (!m_engine.has_definition() || m_engine.definition().settings().style != dw::PresentationStyle::Grid ||
        width < 0)
        return false;
    const dw::Object* object = m_engine.definition().find_object(column);
    if (object == nullptr || object->kind() != dw::ObjectKind::Column)
        return false;
    // Stored under the lowered name, the form display_box looks up. The definition keeps its own
    // width, so the drag lasts until reset_view forgets it. A width of 0 is accepted.
    m_widths[lower(object->name)] = width;
    view_changed("columnwidth");
    return true;
}

bool DataWindowControl::user_scroll(long row) {
    const long rows = m_engine.row_count();
    // Moves the view alone and leaves the current row where it is, possibly out of sight. Row 500
    // of 25 becomes row 25.
    const long first = rows == 0 ? 1 : std::clamp(row, 1L, rows);
    if (first != m_first_row) {
        m_first_row = first;
        view_changed("firstrow");
    }
    return true;
}

void DataWindowControl::leaving_focus() {
    // The result is not consulted here: a refused value does not hold the focus back in this
    // method.
    m_engine.accept_text();
}

// ---- properties ----

const PropertyTable& DataWindowControl::class_properties() {
    // Built on first use and shared by all DataWindow controls; names missing here are looked up
    // in the table of Control.
    static const PropertyTable table = [] {
        PropertyTable t(&Control::class_properties());
        t.add(
            "dataobject", ValueType::String,
            [](const Object& o) { return Value(static_cast<const DataWindowControl&>(o).data_object()); },
            [](Object& o, const Value& v) {
                // Written out by hand because set_data_object answers 1 or -1: a value that is not
                // a string, or a name the engine does not take, makes the assignment fail.
                if (v.type() != ValueType::String)
                    return false;
                return static_cast<DataWindowControl&>(o).set_data_object(v.as_string()) == 1;
            });
        t.add("title", &DataWindowControl::title, &DataWindowControl::set_title);
        t.add("vscrollbar", &DataWindowControl::has_vscroll_bar, &DataWindowControl::set_vscroll_bar);
        t.add("hscrollbar", &DataWindowControl::has_hscroll_bar, &DataWindowControl::set_hscroll_bar);
        t.add("hsplitscroll", &DataWindowControl::has_hsplit_scroll, &DataWindowControl::set_hsplit_scroll);
        t.add("livescroll", &DataWindowControl::has_live_scroll, &DataWindowControl::set_live_scroll);
        t.add("border", &Control::has_border, &Control::set_border);
        t.add("borderstyle", &Control::border_style, &Control::set_border_style);
        return t;
    }();
    return table;
}

} // namespace rt
