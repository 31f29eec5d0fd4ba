#pragma once
// Adapters bind a runtime control to its widget, both ways: the runtime's property changes are
// shown on the widget (sync), and the person's input on the widget is delivered to the runtime
// with the control's user_* calls, as the test driver makes them. One adapter kind per control
// kind, each in its own file, registered by the runtime class it shows ("singlelineedit"); a
// control gets the adapter of the nearest class of its class chain that has one, and a kind
// without one is shown as a placeholder naming the control.
//
// The adapter is a QObject (its connections end with it) owned by its window's view; its widget
// is owned by the widget of the control's holder (the work space, a user object, a tab page).
// An adapter removed while one of its own slots runs is deleted later, never under it.

#include "runtime/core/object_ref.h"

#include <QObject>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class QKeyEvent;

namespace rt {
class Control;
}

namespace desktop {

class WindowView;

class ControlAdapter : public QObject {
public:
    ControlAdapter(rt::Control& control, WindowView& view);
    ~ControlAdapter() override;

    // The control, or null once it is gone.
    rt::Control* control() const;
    QWidget* widget() const { return m_widget; }
    // The widget that holds the control's own controls (user objects, tabs, tab pages); null for
    // the kinds that hold none.
    virtual QWidget* holder() const { return nullptr; }
    // The widget that takes the keyboard focus for the control.
    virtual QWidget* focus_widget() const { return m_widget; }
    // Printable and editing keys go to the widget alone (an edit): they are typing, not keys for
    // the window's key routing.
    virtual bool takes_typing() const { return false; }
    // After the window's key routing, Enter still goes to the widget (a line break).
    virtual bool keeps_enter() const { return false; }
    // A key the widget takes alone, without the window's key routing (a calendar's Enter and
    // arrows).
    virtual bool owns_key(const QKeyEvent& event) const {
        (void)event;
        return false;
    }
    // The framed box naming a control of a kind the desktop does not draw.
    virtual bool is_placeholder() const { return false; }
    // A drawing on the holder's surface (a line, a group box's frame), not a control of its own:
    // it stands behind every control of its holder, whatever their front-to-back order.
    virtual bool is_drawing() const { return false; }

    // The runtime changed `property` ("" for all): the widget shows it. Signals the widget emits
    // meanwhile are not the person's (is_syncing).
    void sync(std::string_view property);

protected:
    // The kind's own part of sync, after the common properties (geometry, visibility, enabling,
    // font, colours).
    virtual void sync_kind(std::string_view property) = 0;
    // Geometry in the holder's pixels (a line overrides it).
    virtual void sync_geometry();
    // Where the back colour and text colour go in the widget's palette.
    virtual QPalette::ColorRole back_role() const { return QPalette::Window; }
    virtual QPalette::ColorRole text_role() const { return QPalette::WindowText; }
    // Whether the widget paints its back colour over what lies behind it (a group box does not:
    // the controls it frames show through, whichever stands in front).
    virtual bool fills_background() const { return true; }

    // Called by the kind's constructor once its widget is made (a child of parent_widget()).
    // `focus_by_mouse`: a click into the widget puts the runtime's focus there (edits, lists).
    void set_widget(QWidget* widget, bool focus_by_mouse);
    // Watches one more widget of the adapter (a spin box's line edit) for the pointer and focus.
    void watch(QWidget* widget, bool focus_by_mouse);
    QWidget* parent_widget() const;
    WindowView& view() const { return m_view; }

    // The person's action on the control, delivered as one turn of the event loop; nothing when
    // the control is gone.
    void deliver(std::string_view what, const std::function<void(rt::Control&)>& action);
    // The person's click and double click, with the modifier keys held now.
    void deliver_click();
    void deliver_double_click();
    bool is_syncing() const { return m_syncing > 0; }

    // A scope in which the widget is updated from the runtime.
    class Syncing {
    public:
        explicit Syncing(ControlAdapter& adapter) : m_adapter(adapter) { ++m_adapter.m_syncing; }
        ~Syncing() { --m_adapter.m_syncing; }
        Syncing(const Syncing&) = delete;
        Syncing& operator=(const Syncing&) = delete;

    private:
        ControlAdapter& m_adapter;
    };

    bool eventFilter(QObject* watched, QEvent* event) override;

    // The back and text colours from the control (a kind that draws its text otherwise, such as
    // a disabled look, applies that afterwards).
    void sync_colors();

private:
    void sync_font();

    rt::ObjectRef m_control;
    WindowView& m_view;
    QPointer<QWidget> m_widget;
    std::vector<QPointer<QWidget>> m_mouse_focus;
    int m_syncing{0};
};

using AdapterFactory = std::unique_ptr<ControlAdapter> (*)(rt::Control& control, WindowView& view);

class AdapterRegistry {
public:
    static AdapterRegistry& instance();

    // The adapter kind for controls of the runtime class `kind` and its descendants.
    void add(std::string_view kind, AdapterFactory factory);
    // The adapter of the nearest class of the control's class chain that has a kind, or the
    // placeholder.
    std::unique_ptr<ControlAdapter> make(rt::Control& control, WindowView& view) const;

private:
    std::unordered_map<std::string, AdapterFactory> m_kinds; // by lower-case class name
};

// Registers an adapter kind as its file's library loads:
//     const AdapterRegistration k_kind("statictext", &make_static_text_adapter);
struct AdapterRegistration {
    AdapterRegistration(std::string_view kind, AdapterFactory factory) {
        AdapterRegistry::instance().add(kind, factory);
    }
};

// The adapter factory of kind Adapter for controls of C++ type Kind: null when the control is of
// another type, so the registry goes on to the next class of the chain.
template <class Kind, class Adapter>
std::unique_ptr<ControlAdapter> make_adapter(rt::Control& control, WindowView& view) {
    auto* typed = dynamic_cast<Kind*>(&control);
    if (typed == nullptr)
        return nullptr;
    return std::make_unique<Adapter>(*typed, view);
}

// The placeholder of a control kind the desktop does not draw yet: a framed box naming it.
std::unique_ptr<ControlAdapter> make_placeholder(rt::Control& control, WindowView& view);

} // namespace desktop
