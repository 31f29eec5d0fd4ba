// What every adapter does: geometry, visibility, enabling, font and colours from the control's
// common properties; the pointer position and focus-by-mouse of the person; the kind registry and
// the placeholder for kinds not drawn yet.

#include "desktop/control_adapter.h"

#include "desktop/colors.h"
#include "desktop/fonts.h"
#include "desktop/qt_front_end.h"
#include "desktop/text.h"
#include "desktop/window_view.h"
#include "runtime/core/text.h"
#include "runtime/paint/units.h"
#include "runtime/ui/control.h"
#include "runtime/ui/ui_state.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QFrame>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace desktop {

namespace {

int px(std::int32_t units, rt::Axis axis) {
    return rt::units_to_pixels(units, axis);
}

// An empty property means a full sync, so it matches whatever the list holds. A named one must be
// in the list: "width" passes the geometry test in sync() but not the "font" one.
bool is_property(std::string_view property, std::initializer_list<std::string_view> names) {
    if (property.empty())
        return true;
    return std::find(names.begin(), names.end(), property) != names.end();
}

} // namespace

// Keeps a reference object rather than the bare rt::Control&, because the adapter can outlive its
// control. After that control() returns null, which callers must check.
ControlAdapter::ControlAdapter(rt::Control& control, WindowView& view) : m_control(control.ref()), m_view(view) {
}

ControlAdapter::~ControlAdapter() {
    // m_widget is a QPointer, so it is already null if the holder's widget went first and took
    // this child with it. Otherwise the widget disappears at once, but its deletion waits for the
    // event loop, since one of its own signals may still be on the stack.
    if (m_widget) {
        m_widget->hide();
        m_widget->deleteLater();
    }
}

rt::Control* ControlAdapter::control() const {
    return static_cast<rt::Control*>(m_control.get());
}

QWidget* ControlAdapter::parent_widget() const {
    rt::Control* c = control();
    if (c == nullptr || c->parent() == nullptr)
        return m_view.workspace();
    QWidget* holder = m_view.holder_widget(*c->parent());
    return holder != nullptr ? holder : m_view.workspace();
}

void ControlAdapter::set_widget(QWidget* widget, bool focus_by_mouse) {
    m_widget = widget;
    // Without this, a mouse event the widget ignores would climb to its parent. If that is a
    // watched holder, its filter would report the pointer a second time, for the holder.
    widget->setAttribute(Qt::WA_NoMousePropagation);
    rt::Control* c = control();
    // Neither policy includes tab focus, so Qt's own Tab traversal passes over the widget.
    widget->setFocusPolicy(c != nullptr && c->takes_focus() ? Qt::ClickFocus : Qt::NoFocus);
    watch(widget, focus_by_mouse);
}

void ControlAdapter::watch(QWidget* widget, bool focus_by_mouse) {
    widget->installEventFilter(this);
    if (focus_by_mouse)
        m_mouse_focus.emplace_back(widget);
}

// Only observes: it returns false on each path, so the widget still handles the event itself.
bool ControlAdapter::eventFilter(QObject* watched, QEvent* event) {
    auto* widget = qobject_cast<QWidget*>(watched);
    rt::Control* c = control();
    if (widget == nullptr || c == nullptr || !m_view.front_end().takes_person_input())
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
        // The event position is relative to the watched widget, which may be an inner one added by
        // watch(), so that widget is passed along with the point.
        m_view.point_at(*widget, static_cast<QMouseEvent*>(event)->position().toPoint());
        break;
    case QEvent::FocusIn: {
        auto* focus = static_cast<QFocusEvent*>(event);
        const bool wanted = std::any_of(m_mouse_focus.begin(), m_mouse_focus.end(),
                                        [&](const QPointer<QWidget>& w) { return w == widget; });
        // Only focus gained by a mouse click counts as the person's; focus set by code or regained
        // with the window has another reason and is not delivered. The has_focus() test avoids
        // focusing a control that already has it.
        if (wanted && focus->reason() == Qt::MouseFocusReason && !c->has_focus())
            deliver("getfocus", [](rt::Control& target) { target.user_focus(); });
        break;
    }
    default:
        break;
    }
    return false;
}

void ControlAdapter::deliver(std::string_view what, const std::function<void(rt::Control&)>& action) {
    rt::ObjectRef ref = m_control;
    m_view.front_end().deliver(what, [&] {
        // The control is looked up when the action runs, not when it is requested, so an action
        // whose control has gone by then does nothing.
        if (auto* c = static_cast<rt::Control*>(ref.get()))
            action(*c);
    });
}

namespace {

rt::Modifiers held_modifiers() {
    const Qt::KeyboardModifiers held = QApplication::keyboardModifiers();
    return rt::Modifiers{held.testFlag(Qt::ShiftModifier), held.testFlag(Qt::ControlModifier),
                         held.testFlag(Qt::AltModifier)};
}

} // namespace

void ControlAdapter::deliver_click() {
    // The modifiers are read before the delivery, so they are those held at the click itself. The
    // HeldKeys object below is a named local so that it lasts until user_click() has returned; a
    // temporary would end before the call.
    const rt::Modifiers held = held_modifiers();
    deliver("clicked", [&](rt::Control& c) {
        rt::HeldKeys keys(rt::ui_state().input(), held);
        c.user_click();
    });
}

void ControlAdapter::deliver_double_click() {
    const rt::Modifiers held = held_modifiers();
    deliver("doubleclicked", [&](rt::Control& c) {
        rt::HeldKeys keys(rt::ui_state().input(), held);
        c.user_double_click();
    });
}

void ControlAdapter::sync(std::string_view property) {
    rt::Control* c = control();
    if (c == nullptr || m_widget == nullptr)
        return;
    // Syncing raises a counter, not a flag, so if a sync sets off another on the same adapter,
    // is_syncing() stays true until the outer one ends.
    Syncing syncing(*this);
    if (is_property(property, {"x", "y", "width", "height"}))
        sync_geometry();
    if (is_property(property, {"visible"}))
        m_widget->setVisible(c->is_shown());
    if (is_property(property, {"enabled"}))
        m_widget->setEnabled(c->is_enabled());
    if (is_property(property, {"font"}))
        sync_font();
    if (is_property(property, {"backcolor", "textcolor"}))
        sync_colors();
    // Compared directly instead of through is_property(), so a full sync does not restack the
    // holder's controls; only a change of "z" does.
    if (property == "z" && c->parent() != nullptr)
        m_view.restack(*c->parent());
    sync_kind(property);
}

// Dereferences control() and m_widget unchecked; sync() has tested both before calling it. The
// same holds for sync_font() and sync_colors().
void ControlAdapter::sync_geometry() {
    const rt::Control& c = *control();
    m_widget->setGeometry(px(c.x(), rt::Axis::Horizontal), px(c.y(), rt::Axis::Vertical),
                          px(c.width(), rt::Axis::Horizontal), px(c.height(), rt::Axis::Vertical));
}

void ControlAdapter::sync_font() {
    const rt::Font& font = control()->font();
    FontSpec wanted;
    wanted.face = qt_text(font.face);
    wanted.points = size_in_points(font.size);
    wanted.weight = font.weight;
    wanted.italic = font.italic;
    wanted.underline = font.underline;
    wanted.charset = font.charset;
    wanted.pitch = font.pitch;
    wanted.family = font.family;
    m_widget->setFont(qt_font(wanted));
}

void ControlAdapter::sync_colors() {
    const rt::Control& c = *control();
    QPalette palette = m_widget->palette();
    if (std::optional<QColor> text = qt_color(c.text_color())) {
        palette.setColor(text_role(), *text);
        // The line above sets the text colour for all palette groups, disabled included. The grey
        // must therefore come second, or a disabled control would look enabled.
        palette.setColor(QPalette::Disabled, text_role(), palette.color(QPalette::Disabled, QPalette::Mid));
    }
    // Empty for a transparent colour, which turns the background fill off below. A kind whose
    // back_role() is not Window, such as a push button with Button, also gets no fill: its colour
    // reaches it through the palette alone.
    std::optional<QColor> back = qt_color(c.back_color());
    if (back)
        palette.setColor(back_role(), *back);
    m_widget->setPalette(palette);
    // A transparent control lets its holder show through.
    m_widget->setAutoFillBackground(back.has_value() && back_role() == QPalette::Window && fills_background());
}

// ---- the registry ----

AdapterRegistry& AdapterRegistry::instance() {
    // Built on first use, so the AdapterRegistration constants of other source files can register
    // during static initialisation, whatever order those files are initialised in.
    static AdapterRegistry registry;
    return registry;
}

void AdapterRegistry::add(std::string_view kind, AdapterFactory factory) {
    // Keys are lower-cased here and again in make(), so "CheckBox" and "checkbox" are one kind. A
    // second registration of a name replaces the first.
    m_kinds[rt::lower(kind)] = factory;
}

std::unique_ptr<ControlAdapter> AdapterRegistry::make(rt::Control& control, WindowView& view) const {
    for (const std::string& name : control.ancestors()) {
        auto it = m_kinds.find(rt::lower(name));
        if (it == m_kinds.end())
            continue;
        // A factory from make_adapter() returns null when the control's C++ type does not fit, and
        // the search then moves on to the next class name. As the placeholder ends the chain, the
        // caller gets an adapter in any case.
        if (std::unique_ptr<ControlAdapter> made = it->second(control, view))
            return made;
    }
    return make_placeholder(control, view);
}

// ---- the placeholder ----

namespace {

class PlaceholderAdapter final : public ControlAdapter {
public:
    PlaceholderAdapter(rt::Control& control, WindowView& view) : ControlAdapter(control, view) {
        auto* frame = new QFrame(parent_widget());
        frame->setFrameShape(QFrame::Box);
        frame->setFrameShadow(QFrame::Sunken);
        auto* layout = new QVBoxLayout(frame);
        layout->setContentsMargins(2, 2, 2, 2);
        // The label and layout belong to the frame, so the base destructor's deletion of the frame
        // removes them too.
        m_label = new QLabel(frame);
        m_label->setAlignment(Qt::AlignCenter);
        m_label->setTextFormat(Qt::PlainText);
        layout->addWidget(m_label);
        set_widget(frame, false);
    }

    QLabel* m_label;

    bool is_placeholder() const override { return true; }

protected:
    void sync_kind(std::string_view property) override {
        // The text depends only on class and name, so it is written on a full sync alone. Single
        // changes such as "x" or "visible" are already handled by the base sync().
        if (!property.empty())
            return;
        const rt::Control& c = *control();
        m_label->setText(qt_text(c.class_name()) + QStringLiteral(": ") + qt_text(c.name()));
    }
};

} // namespace

std::unique_ptr<ControlAdapter> make_placeholder(rt::Control& control, WindowView& view) {
    return std::make_unique<PlaceholderAdapter>(control, view);
}

} // namespace desktop
