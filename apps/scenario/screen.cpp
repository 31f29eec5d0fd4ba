// Finding windows and controls by the names a scenario uses, and writing out what a person sees
// of a window: its controls with their kinds, texts and states, and the rows of its grids.

#include "apps/scenario/screen.h"

#include "apps/scenario/front_end.h"
#include "apps/scenario/grid_state.h"
#include "runtime/controls/datawindow_operations.h"
#include "runtime/core/convert.h"
#include "runtime/core/encoding.h"
#include "runtime/core/format.h"
#include "runtime/core/text.h"
#include "runtime/dw/engine.h"
#include "runtime/object/class_registry.h"
#include "runtime/ui/check_box.h"
#include "runtime/ui/control.h"
#include "runtime/ui/date_picker.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/window.h"

#include <algorithm>

namespace scenario {
namespace {

// Cuts a path at its dots: "w_x.tab_1.dw_1" gives three parts. Empty parts are kept, so "w_x."
// gives "w_x" and "", and an empty path gives one empty part. The result therefore always has a
// first element, which find relies on.
std::vector<std::string> split_path(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t dot = path.find('.', at);
        parts.emplace_back(path.substr(at, dot == std::string_view::npos ? std::string_view::npos : dot - at));
        if (dot == std::string_view::npos)
            break;
        at = dot + 1;
    }
    return parts;
}

// Every control below `holder` (at any depth) of that instance name.
void collect(const rt::Object& holder, const std::string& lower_name, std::vector<rt::Control*>& out) {
    // The caller passes the name already in lower case; only the controls' names are lowered here.
    // A child that is no control is skipped together with whatever it holds, while a match is
    // still searched for further matches inside it.
    for (const auto& child : holder.children()) {
        auto* control = dynamic_cast<rt::Control*>(child.get());
        if (control == nullptr)
            continue;
        if (rt::lower(control->name()) == lower_name)
            out.push_back(control);
        collect(*control, lower_name, out);
    }
}

// Resolves the parts from index first onwards, one at a time: each part is looked for at any depth
// below what the previous one matched. For "w_x.dw_1" with first 1, dw_1 is found even inside a
// tab page that the path leaves out. All matches are returned, so the caller decides what none or
// several mean.
std::vector<rt::Control*> descend(const rt::Object& root, const std::vector<std::string>& parts, std::size_t first) {
    std::vector<const rt::Object*> current{&root};
    std::vector<rt::Control*> found;
    for (std::size_t i = first; i < parts.size(); ++i) {
        found.clear();
        const std::string name = rt::lower(parts[i]);
        for (const rt::Object* holder : current)
            collect(*holder, name, found);
        // The matches are copied before the next round clears them. If a part matches nothing,
        // there are no holders left and the result stays empty.
        current.assign(found.begin(), found.end());
    }
    return found;
}

std::string utf8(std::string_view gbk) {
    return rt::gbk_to_utf8(gbk);
}

// Converts GBK texts to UTF-8 and sets " | " between them; an empty list gives an empty line.
std::string join(const std::vector<std::string>& texts) {
    std::string line;
    for (const std::string& t : texts)
        line += (line.empty() ? "" : " | ") + utf8(t);
    return line;
}

} // namespace

rt::Window& Screen::window(std::string_view window_class) const {
    rt::Window* w = rt::ui_state().instance(window_class);
    if (w == nullptr)
        throw ActionError("no window " + utf8(window_class) + " is open");
    return *w;
}

// Looks in a fixed order: a window named by the first part, then the active window, then the other
// open windows. Exactly one match is accepted at the stage that decides; several raise an error
// rather than picking one.
rt::GraphicObject& Screen::find(std::string_view path) const {
    const std::vector<std::string> parts = split_path(path);
    if (std::any_of(parts.begin(), parts.end(), [](const std::string& p) { return p.empty(); }))
        throw ActionError("\"" + utf8(path) + "\" is no name of a window or control");
    rt::UiState& ui = rt::ui_state();
    // Once the first part names an open window, the search stays within it. A control missing
    // there is an error, even if another window has one of that name.
    if (rt::Window* w = ui.instance(parts[0])) {
        if (parts.size() == 1)
            return *w;
        const std::vector<rt::Control*> found = descend(*w, parts, 1);
        if (found.size() == 1)
            return *found.front();
        // The path has at least two parts here, so a dot follows the first one and the substring
        // starts right behind it.
        throw ActionError(found.empty() ? "window " + utf8(parts[0]) + " has no control " + utf8(path.substr(parts[0].size() + 1))
                                        : "window " + utf8(parts[0]) + " has several controls " + utf8(path.substr(parts[0].size() + 1)) +
                                              ": name the control that holds the one meant");
    }
    rt::Window* active = ui.active_window();
    if (active != nullptr) {
        const std::vector<rt::Control*> found = descend(*active, parts, 0);
        // A single match in the active window wins without looking further, so the same name in a
        // window behind it causes no ambiguity.
        if (found.size() == 1)
            return *found.front();
        if (found.size() > 1)
            throw ActionError("window " + utf8(active->class_name()) + " has several controls " + utf8(path) +
                              ": name the control that holds the one meant");
    }
    std::vector<rt::Control*> found;
    std::string windows;
    for (rt::Window* w : ui.windows()) {
        // The active window was searched above without a match. When there is none, the pointer is
        // null and no window is skipped.
        if (w == active)
            continue;
        const std::vector<rt::Control*> in_window = descend(*w, parts, 0);
        if (!in_window.empty())
            windows += (windows.empty() ? "" : ", ") + utf8(w->class_name());
        found.insert(found.end(), in_window.begin(), in_window.end());
    }
    if (found.size() == 1)
        return *found.front();
    if (found.empty())
        throw ActionError("no open window has a control " + utf8(path));
    throw ActionError("several controls " + utf8(path) + " (in " + windows + "): put the window in front, as w_x." +
                      utf8(path));
}

rt::Control& Screen::control(std::string_view path) const {
    // Casting the pointer gives null for a window, which becomes an error the scenario can report;
    // casting the reference would throw std::bad_cast.
    auto* c = dynamic_cast<rt::Control*>(&find(path));
    if (c == nullptr)
        throw ActionError(utf8(path) + " is a window, not a control");
    return *c;
}

// Walks up from the object's class to the first ancestor whose library is not one of the
// application's, and answers that class's name. The set is searched with lower-case names, so it
// has to hold them that way. If every class belongs to the application, the object's own class
// name is used.
std::string Screen::kind(const rt::Object& object) const {
    for (const rt::ClassInfo* info = object.class_info(); info != nullptr; info = info->ancestor()) {
        if (m_application_libraries.count(rt::lower(info->library().name())) == 0)
            return utf8(info->name());
    }
    return utf8(object.class_name());
}

// Nothing means that the control has no text property at all, which differs from an empty text.
// The date picker is tried first, so that it shows its value as an ISO date or none.
std::optional<std::string> shown_text(const rt::Control& control) {
    if (const auto* picker = dynamic_cast<const rt::DatePicker*>(&control)) {
        const std::optional<rt::Date> d = picker->value();
        return d ? d->to_iso() : std::string("none");
    }
    if (control.properties().find("text") == nullptr)
        return std::nullopt;
    return control.text();
}

// Null stands both for a control that is no grid and for a grid without an engine; show_control
// then writes either one as an ordinary control.
rt::dw::Engine* grid_engine(rt::Control& control) {
    auto* grid = dynamic_cast<rt::DataWindowOperations*>(&control);
    return grid != nullptr ? grid->engine_or_null() : nullptr;
}

void Screen::show(Transcript& transcript, rt::Window& window) const {
    transcript.note(kind(window) + " " + utf8(window.class_name()) + " " + quote(window.title()));
    if (const rt::Menu* bar = window.menu()) {
        std::string items;
        for (const rt::Menu* item : bar->items()) {
            if (item->is_visible())
                items += " " + quote(item->text()) + (item->is_enabled() ? "" : " [disabled]");
        }
        transcript.note("  menu" + items);
    }
    for (rt::Control* c : window.controls())
        show_control(transcript, *c, 1);
}

void Screen::show_control(Transcript& transcript, rt::Control& control, int depth) const {
    const auto* page = dynamic_cast<const rt::TabPage*>(&control);
    // Returning here also leaves out everything inside a hidden control, whatever the visibility
    // of the inner ones.
    if (!control.is_visible())
        return;
    const std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    std::string line = indent + kind(control) + " " + utf8(control.name());
    if (const std::optional<std::string> text = shown_text(control))
        line += " " + quote(*text);
    const auto* check = dynamic_cast<const rt::CheckBox*>(&control);
    const auto* radio = dynamic_cast<const rt::RadioButton*>(&control);
    if ((check != nullptr && check->is_checked()) || (radio != nullptr && radio->is_checked()))
        line += " [checked]";
    if (!control.is_enabled())
        line += " [disabled]";
    if (control.has_focus())
        line += " [focus]";
    // A page that is not in front gets its own line, but its contents are not listed.
    if (page != nullptr && !page->is_selected()) {
        transcript.note(line + " [not selected]");
        return;
    }
    rt::dw::Engine* engine = grid_engine(control);
    if (engine == nullptr) {
        transcript.note(line);
        for (rt::Control* inner : control.controls())
            show_control(transcript, *inner, depth + 1);
        return;
    }
    const long rows = engine->row_count();
    transcript.note(line + " " + utf8(engine->data_object()) + ": " + std::to_string(rows) +
                    (rows == 1 ? " row" : " rows"));
    // The line with the row count is already written, so a grid without a definition still
    // appears. The definition is read only past this point.
    if (!engine->has_definition())
        return;
    const std::string inner(static_cast<std::size_t>(depth + 1) * 2, ' ');
    const rt::dw::Definition& definition = engine->definition();
    // A band a person sees: one with height that shows a text.
    const auto band_line = [&](const std::string& band, long row, const std::string& label) {
        rt::dw::BandRef ref;
        // The reference is used only when the band's name parses; otherwise the band counts as
        // absent and no line is written.
        const rt::dw::Band* b = rt::dw::BandRef::parse(band, ref) ? definition.band(ref) : nullptr;
        if (b == nullptr || b->height <= 0)
            return;
        const std::vector<std::string> texts = band_texts(*engine, band, row);
        if (!texts.empty())
            transcript.note(inner + label + ": " + join(texts));
    };
    // Header and footer are read at row 1, or at row 0 when the grid is empty.
    const long first = rows > 0 ? 1 : 0;
    band_line("header", first, "header");
    const int levels = engine->group_count();
    for (long row = 1; row <= rows && row <= shown_rows_limit; ++row) {
        // Group headers run from the outermost level inwards and the trailers below run back out.
        // With two levels, a group of one row gives header.1, header.2, the row, trailer.2,
        // trailer.1.
        for (int level = 1; level <= levels; ++level) {
            if (engine->is_group_start(level, row))
                band_line("header." + std::to_string(level), row, "  header." + std::to_string(level));
        }
        std::string mark = row == engine->current_row() ? "> " : "  ";
        // Detail rows do not go through band_line, so a row is listed with its number even when it
        // shows no text.
        transcript.note(inner + mark + std::to_string(row) + ": " + join(band_texts(*engine, "detail", row)) +
                        (engine->is_selected(row) ? " [selected]" : ""));
        for (int level = levels; level >= 1; --level) {
            if (engine->is_group_end(level, row))
                band_line("trailer." + std::to_string(level), row, "  trailer." + std::to_string(level));
        }
    }
    // Rows past the limit are only counted, and their group headers and trailers are left out with
    // them.
    if (rows > shown_rows_limit)
        transcript.note(inner + "... " + std::to_string(rows - shown_rows_limit) + " more rows");
    // The summary is read at the last row of the whole grid, even when the listing stopped
    // earlier.
    band_line("summary", rows, "summary");
    band_line("footer", first, "footer");
}

} // namespace scenario
