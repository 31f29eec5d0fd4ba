// The toolbar strips: buttons and separators in a row, their numbering, enabling and hiding, the
// background picture, and a click turned into the named event on igo_event.

#include "host/toolbar.h"

#include "runtime/core/text.h"
#include "runtime/core/value.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/event_dispatch.h"

#include <algorithm>

namespace host {
namespace {

// Layout in layout units: the strip's default size, the buttons' row and the separators' gap.
constexpr std::int32_t strip_width = 3909;
constexpr std::int32_t strip_height = 180;
constexpr std::int32_t row_left = 9;
constexpr std::int32_t row_top = 8;
constexpr std::int32_t button_height = 164;
// Short captions share this width; the formula in button_width only takes over once it gives more.
constexpr std::int32_t button_min_width = 160;
constexpr std::int32_t width_per_byte = 27;
constexpr std::int32_t caption_margin = 40;
constexpr std::int32_t button_gap = 4;
constexpr std::int32_t separator_gap = 36;

// A button of a strip: its click goes to the strip.
class toolbar_button : public rt::PictureButton {
public:
    // Nothing may touch the button after button_clicked returns, because the event it fires can
    // close the window that holds the strip.
    void clicked() override {
        if (auto* bar = dynamic_cast<qmx_vo_toolbar*>(parent()))
            bar->button_clicked(*this);
    }
};

// The width grows with the caption's bytes, not its characters, so a character of several bytes
// counts several times. Four bytes give 4 * 27 + 40 = 148, which is raised to 160; ten bytes give
// 310.
std::int32_t button_width(std::string_view caption) {
    return std::max(button_min_width, static_cast<std::int32_t>(caption.size()) * width_per_byte + caption_margin);
}

} // namespace

qmx_vo_toolbar::qmx_vo_toolbar() {
    resize(strip_width, strip_height);
}

std::int16_t qmx_vo_toolbar::of_add(std::string_view bitmap, std::string_view caption, std::string_view event,
                                    std::string_view tooltip) {
    // The number is taken before the entry is added and counts buttons only, so a button that
    // follows one button and a separator gets number 2 and the name pb_2.
    const std::int16_t number = static_cast<std::int16_t>(button_count() + 1);
    auto& b = rt::add_control<toolbar_button>(*this, "pb_" + std::to_string(number));
    b.set_text(caption);
    b.set_picture_name(bitmap);
    b.set_original_size(true);
    b.set_tag(tooltip);
    b.set_tooltip(tooltip);
    b.set_tab_order(0);
    b.resize(button_width(caption), button_height);
    // The entry has to be in m_entries before layout runs, since layout places only what it finds
    // there.
    m_entries.push_back(Entry{&b, std::string(caption), std::string(event), std::string(tooltip)});
    layout();
    return number;
}

// A separator is an entry without a control. It takes up space in layout but has no position
// number, hence the result 0.
std::int16_t qmx_vo_toolbar::of_add() {
    m_entries.push_back(Entry{});
    layout();
    return 0;
}

// Positions start at 1 and count hidden buttons but no separators; a position without a button
// gives -1.
std::int16_t qmx_vo_toolbar::of_setenabled(std::int32_t position, bool enabled) {
    Entry* e = entry(position);
    if (e == nullptr)
        return -1;
    e->control->set_enabled(enabled);
    return 1;
}

std::int16_t qmx_vo_toolbar::of_setenabled(std::string_view caption, bool enabled) {
    // An unknown caption makes find return 0, which entry rejects, so the result is -1.
    return of_setenabled(find(caption), enabled);
}

std::int16_t qmx_vo_toolbar::of_setproperty(std::string_view caption, std::string_view property, bool value) {
    Entry* e = entry(find(caption));
    if (e == nullptr)
        return -1;
    if (rt::lower(property) == "visible") {
        e->control->set_visible(value);
        // Hiding or showing a button changes the room it needs, so the row is laid out again to
        // close or open the gap. The button's position number stays the same.
        layout();
        return 1;
    }
    return -1;
}

std::int16_t qmx_vo_toolbar::of_resize(std::int32_t width, std::int32_t height) {
    return resize(width, height) == 1 ? 1 : -1;
}

std::int16_t qmx_vo_toolbar::of_setbkbmp(std::string_view bitmap) {
    // The picture is made on the first call and reused afterwards. It goes to the bottom of the
    // stacking order so that it doesn't cover the buttons.
    if (m_background == nullptr) {
        m_background = &rt::add_control<rt::Picture>(*this, "p_background");
        m_background->send_to_bottom();
    }
    m_background->set_picture_name(bitmap);
    // An empty name hides the picture but keeps the control for a later call.
    m_background->set_visible(!bitmap.empty());
    m_background->move(0, 0);
    m_background->resize(width(), height());
    return 1;
}

std::int16_t qmx_vo_toolbar::button_count() const {
    return static_cast<std::int16_t>(
        std::count_if(m_entries.begin(), m_entries.end(), [](const Entry& e) { return e.control != nullptr; }));
}

rt::PictureButton* qmx_vo_toolbar::button(std::int32_t position) const {
    const Entry* e = entry(position);
    return e != nullptr ? e->control : nullptr;
}

std::string qmx_vo_toolbar::caption(std::int32_t position) const {
    const Entry* e = entry(position);
    return e != nullptr ? e->caption : std::string();
}

std::string qmx_vo_toolbar::event_name(std::int32_t position) const {
    const Entry* e = entry(position);
    return e != nullptr ? e->event : std::string();
}

std::string qmx_vo_toolbar::tooltip(std::int32_t position) const {
    const Entry* e = entry(position);
    return e != nullptr ? e->tooltip : std::string();
}

bool qmx_vo_toolbar::is_button_enabled(std::int32_t position) const {
    const Entry* e = entry(position);
    // The control needs no null test here, because entry returns buttons only and never a
    // separator.
    return e != nullptr && e->control->is_enabled();
}

bool qmx_vo_toolbar::is_button_visible(std::int32_t position) const {
    const Entry* e = entry(position);
    return e != nullptr && e->control->is_visible();
}

// Captions are compared exactly, letter case included, and the first of several equal captions
// wins. The result counts as entry does, so it can be passed on as a position.
std::int32_t qmx_vo_toolbar::find(std::string_view caption) const {
    std::int32_t number = 0;
    for (const Entry& e : m_entries) {
        if (e.control == nullptr)
            continue;
        ++number;
        if (e.caption == caption)
            return number;
    }
    return 0;
}

rt::Picture* qmx_vo_toolbar::background() const {
    return m_background;
}

// True means that the button was visible and enabled, not that an event ran: fire does nothing
// without a target or an event name.
bool qmx_vo_toolbar::press(std::int32_t position) {
    const Entry* e = entry(position);
    if (e == nullptr || !e->control->is_visible() || !e->control->is_enabled())
        return false;
    fire(*e);
    return true;
}

void qmx_vo_toolbar::button_clicked(const rt::Control& button) {
    for (const Entry& e : m_entries) {
        // Buttons are told apart by address, so equal captions don't matter here.
        if (e.control == &button) {
            // The entry is copied: the event may close the window and free the strip.
            const Entry pressed = e;
            fire(pressed);
            return;
        }
    }
}

const qmx_vo_toolbar::Entry* qmx_vo_toolbar::entry(std::int32_t position) const {
    if (position < 1)
        return nullptr;
    std::int32_t number = 0;
    for (const Entry& e : m_entries) {
        // The null test comes first so that separators don't advance the count: with a button, a
        // separator and a button, position 2 is the third entry.
        if (e.control != nullptr && ++number == position)
            return &e;
    }
    return nullptr;
}

qmx_vo_toolbar::Entry* qmx_vo_toolbar::entry(std::int32_t position) {
    // The search is shared with the const overload; the cast only removes the const added for that
    // call.
    return const_cast<Entry*>(static_cast<const qmx_vo_toolbar&>(*this).entry(position));
}

void qmx_vo_toolbar::fire(const Entry& e) {
    rt::Object* target = igo_event.get();
    if (target == nullptr || e.event.empty())
        return;
    // The save event, recognised in any letter case, is the one event that gets an argument, the
    // 16-bit integer 1.
    if (rt::lower(e.event) == "ue_save")
        rt::trigger_event(*target, e.event, {rt::Value(std::int16_t{1})});
    else
        rt::trigger_event(*target, e.event);
}

void qmx_vo_toolbar::geometry_changed() {
    rt::UserObject::geometry_changed();
    // The background follows the size of the strip; it is null until of_setbkbmp has been called.
    if (m_background != nullptr)
        m_background->resize(width(), height());
}

// Places the visible buttons from left to right in the order they were added. After a 160 wide
// button at x 9 the next one starts at 173, or at 209 with a separator between them. Hidden
// buttons take no room, but separators keep their gap even beside hidden buttons.
void qmx_vo_toolbar::layout() {
    std::int32_t x = row_left;
    for (const Entry& e : m_entries) {
        if (e.control == nullptr) {
            x += separator_gap;
            continue;
        }
        if (!e.control->is_visible())
            continue;
        e.control->move(x, row_top);
        x += e.control->width() + button_gap;
    }
}

void register_toolbars(rt::Library& library) {
    library.add_class<qmx_vo_toolbar>("qmx_vo_toolbar", "userobject");
    library.add_class<datawin_toolbar>("datawin_toolbar", "qmx_vo_toolbar");
    // The button class is registered under a name that differs from its C++ name.
    library.add_class<toolbar_button>("qmx_nvo_toolbar_object", "picturebutton");
}

} // namespace host
