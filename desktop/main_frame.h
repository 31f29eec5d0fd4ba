#pragma once
// The main frame: a QMainWindow whose work space is an MDI area holding the sheets. Its title and
// menu bar are those of the runtime window shown as the frame, when there is one; the menu of the
// active sheet, when it has one, takes the menu bar's place while the sheet is active. Any runtime
// menu can also be set as the frame's own.
//
// The bar's last menu (a frame's window menu) lists the open sheets after its own items, as a
// Windows frame does: "&1 title" and on in the order they opened, the active one checked;
// choosing one activates it as the person's click on it would.

#include "runtime/core/object_ref.h"

#include <QMainWindow>

#include <QPointer>

#include <memory>
#include <string_view>
#include <vector>

class QAction;
class QMdiArea;
class QMenu;
class QMdiSubWindow;

namespace rt {
class Menu;
class Window;
} // namespace rt

namespace desktop {

class MenuBinding;
class QtFrontEnd;
class WindowView;

class MainFrame final : public QMainWindow {
public:
    explicit MainFrame(QtFrontEnd& front);
    ~MainFrame() override;

    QMdiArea* mdi_area() const { return m_mdi; }

    // The runtime window shown as the frame (null: none).
    void attach(rt::Window* window);
    rt::Window* window() const;
    // A menu of the frame's own, shown when neither the frame window nor the active sheet has one.
    void set_menu(rt::Menu* menu);
    // The menu now on the menu bar, or null.
    rt::Menu* shown_menu() const;
    MenuBinding* menu_binding() const { return m_menu_binding.get(); }

    // Puts a view into the MDI area as a sheet.
    QMdiSubWindow* add_sheet(WindowView& view);
    // The view of the active sheet, or null.
    WindowView* active_sheet() const;

    // The frame window's property changed ("" for all).
    void sync(std::string_view property);
    // The menu bar shows the menu that should be there now.
    void refresh_menu();
    // The open sheets listed at the end of `menu`, replacing an earlier list.
    void list_sheets(QMenu& menu);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    rt::Menu* wanted_menu() const;

    QtFrontEnd& m_front;
    QMdiArea* m_mdi;
    rt::ObjectRef m_window;
    rt::ObjectRef m_own_menu;
    std::unique_ptr<MenuBinding> m_menu_binding;
    std::vector<QPointer<QAction>> m_sheet_list; // the entries list_sheets added
};

} // namespace desktop
