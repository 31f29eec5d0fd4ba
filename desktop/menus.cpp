// Menu bars and pop-up menus from runtime menus, and the person's choice of an item.

#include "desktop/menus.h"

#include "desktop/qt_front_end.h"
#include "desktop/text.h"
#include "runtime/ui/menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include <functional>

namespace desktop {

// Turns runtime menus into Qt menus, either a menu bar kept current by a binding or a one-off
// pop-up. fill walks the items recursively and records each action by item handle, so item_changed
// can find an item at any depth and patch its action. Changes that patching cannot express lead to
// rebuild, which empties the bar and the map and fills both again. A chosen bar item goes back to
// the runtime through the front end.
MenuBinding::MenuBinding(QMenuBar& bar, rt::Menu& menu, QtFrontEnd& front)
    : m_bar(&bar), m_menu(menu.ref()), m_front(front) {
    fill(bar, menu);
}

rt::Menu* MenuBinding::menu() const {
    return static_cast<rt::Menu*>(m_menu.get());
}

void MenuBinding::apply(QAction& action, const rt::Menu& item) {
    action.setText(qt_text(item.text()));
    action.setEnabled(item.is_enabled());
    // Only a checked item is checkable, so an unchecked one shows no empty check box. Checkable is
    // set before the check, which has no effect on an action that is not checkable.
    action.setCheckable(item.is_checked());
    action.setChecked(item.is_checked());
    action.setVisible(item.is_visible());
}

void MenuBinding::fill(QWidget& target, rt::Menu& menu) {
    for (rt::Menu* item : menu.items()) {
        QAction* action = nullptr;
        if (item->is_separator()) {
            action = new QAction(&target);
            action->setSeparator(true);
            action->setVisible(item->is_visible());
        } else if (!item->items().empty()) {
            auto* sub = new QMenu(&target);
            fill(*sub, *item);
            action = sub->menuAction();
            apply(*action, *item);
        } else {
            action = new QAction(&target);
            apply(*action, *item);
            // The action keeps a reference instead of the raw pointer, and the lookup is repeated
            // on delivery, so choosing an item that has gone does nothing.
            rt::ObjectRef ref = item->ref();
            // The bar may outlive this binding briefly (it goes with deleteLater): the front end does not.
            QObject::connect(action, &QAction::triggered, action, [front = &m_front, ref] {
                front->deliver("clicked", [&] {
                    if (auto* chosen = static_cast<rt::Menu*>(ref.get()))
                        chosen->user_choose();
                });
            });
        }
        target.addAction(action);
        m_actions[item->handle()] = action;
    }
}

// The result says whether the item belongs to this menu, not whether anything was redrawn: a
// change to the root itself has no action to update and still returns true.
bool MenuBinding::item_changed(rt::Menu& item, std::string_view property) {
    rt::Menu* root = menu();
    if (root == nullptr || &item.root() != root)
        return false;
    if (&item == root)
        return true;
    auto it = m_actions.find(item.handle());
    // A changed "items" list takes this path even for a known item, because apply does not touch
    // sub-menus. The flag merges requests: five items added during one input cause one rebuild.
    if (it == m_actions.end() || it->second.isNull() || property == "items") {
        // Built again once the input that changed it is over: the action being triggered may be
        // one that goes.
        if (!m_rebuild_queued && m_bar) {
            m_rebuild_queued = true;
            QTimer::singleShot(0, &m_context, [this] { rebuild(); });
        }
        return true;
    }
    QAction& action = *it->second;
    // An action for a separator is set up differently from one for a choice, so a text change that
    // crosses between the two rebuilds the bar at once.
    if (property == "text" && (item.is_separator() != action.isSeparator())) {
        rebuild();
        return true;
    }
    apply(action, item);
    if (item.is_separator())
        action.setSeparator(true);
    return true;
}

void MenuBinding::rebuild() {
    m_rebuild_queued = false;
    if (!m_bar)
        return;
    // Actions and sub-menus are children of the bar: clear() frees the actions, the sub-menus go
    // with deleteLater, since one of them may be showing.
    for (QMenu* sub : m_bar->findChildren<QMenu*>(Qt::FindDirectChildrenOnly))
        sub->deleteLater();
    m_bar->clear();
    m_actions.clear();
    if (rt::Menu* root = menu())
        fill(*m_bar, *root);
    hook_last_menu();
}

void MenuBinding::set_last_menu_hook(std::function<void(QMenu&)> about_to_show) {
    m_last_menu_hook = std::move(about_to_show);
    hook_last_menu();
}

void MenuBinding::hook_last_menu() {
    if (!m_bar || !m_last_menu_hook)
        return;
    QMenu* last = nullptr;
    for (QAction* top : m_bar->actions()) {
        if (top->menu() != nullptr)
            last = top->menu();
    }
    if (last == nullptr)
        return;
    QObject::connect(last, &QMenu::aboutToShow, &m_context, [this, menu = QPointer<QMenu>(last)] {
        if (menu != nullptr && m_last_menu_hook)
            m_last_menu_hook(*menu);
    });
}

PopupMenu build_popup(const std::vector<rt::PopupEntry>& entries) {
    PopupMenu popup;
    popup.menu = std::make_unique<QMenu>();
    // A std::function, because the lambda has to call itself for nested entries.
    std::function<void(QMenu&, const std::vector<rt::PopupEntry>&)> add = [&](QMenu& target,
                                                                             const std::vector<rt::PopupEntry>& list) {
        for (const rt::PopupEntry& entry : list) {
            if (entry.separator) {
                target.addSeparator();
                continue;
            }
            QAction* action = nullptr;
            if (!entry.items.empty()) {
                QMenu* sub = target.addMenu(qt_text(entry.text));
                add(*sub, entry.items);
                action = sub->menuAction();
            } else {
                action = target.addAction(qt_text(entry.text));
                // Only entries that can be chosen are recorded. For Copy, a separator and a
                // sub-menu holding A and B, the map gets three actions: Copy, A and B. Looking up
                // the sub-menu's own action finds nothing.
                popup.items[action] = entry.item;
            }
            action->setEnabled(entry.enabled);
            if (entry.checked) {
                action->setCheckable(true);
                action->setChecked(true);
            }
        }
    };
    add(*popup.menu, entries);
    return popup;
}

} // namespace desktop
