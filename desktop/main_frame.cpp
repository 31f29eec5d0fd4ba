// The MDI main frame: sheets in its MDI area, the menu bar from the frame window, the active
// sheet or a menu of its own, and the person's closing of the frame.

#include "desktop/main_frame.h"

#include "desktop/menus.h"
#include "desktop/qt_front_end.h"
#include "desktop/text.h"
#include "desktop/window_view.h"
#include "runtime/paint/units.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"

#include <QCloseEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>

namespace desktop {

// Hosts sheets in an MDI area and keeps the title, enabling and menu bar in step with the runtime.
// Activating a sheet, attaching a window, setting a menu or a "menu" change all lead to
// refresh_menu, which asks wanted_menu for the menu due now and replaces the bar when it differs.
// Closing runs the other way: the request is delivered to runtime windows, and their state decides
// whether the frame goes.
MainFrame::MainFrame(QtFrontEnd& front) : m_front(front), m_mdi(new QMdiArea(this)) {
    setCentralWidget(m_mdi);
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    const rt::ScreenMetrics& screen = rt::screen_metrics();
    resize(screen.screen_width * 9 / 10, screen.screen_height * 9 / 10);
    // Qt also emits this signal with null when no sub-window is active any more; the menu must
    // still be refreshed then, so the null check comes after it.
    QObject::connect(m_mdi, &QMdiArea::subWindowActivated, this, [this](QMdiSubWindow* sub) {
        refresh_menu();
        if (sub == nullptr)
            return;
        if (auto* view = dynamic_cast<WindowView*>(sub->widget()))
            view->person_activated();
    });
}

MainFrame::~MainFrame() {
    // The work space activates its remaining sheets on its way out: nothing is told then.
    QObject::disconnect(m_mdi, nullptr, this, nullptr);
}

void MainFrame::attach(rt::Window* window) {
    // The window is held through an ObjectRef and looked up at each use, so callers of window()
    // have to handle null.
    m_window = window != nullptr ? window->ref() : rt::ObjectRef();
    sync("");
}

rt::Window* MainFrame::window() const {
    return static_cast<rt::Window*>(m_window.get());
}

void MainFrame::set_menu(rt::Menu* menu) {
    m_own_menu = menu != nullptr ? menu->ref() : rt::ObjectRef();
    refresh_menu();
}

rt::Menu* MainFrame::shown_menu() const {
    return m_menu_binding ? m_menu_binding->menu() : nullptr;
}

QMdiSubWindow* MainFrame::add_sheet(WindowView& view) {
    QMdiSubWindow* sub = m_mdi->addSubWindow(&view);
    // The runtime closes sheets; a close the person asks for is only a request (WindowView).
    sub->setAttribute(Qt::WA_DeleteOnClose, false);
    return sub;
}

WindowView* MainFrame::active_sheet() const {
    QMdiSubWindow* sub = m_mdi->activeSubWindow();
    return sub != nullptr ? dynamic_cast<WindowView*>(sub->widget()) : nullptr;
}

void MainFrame::sync(std::string_view property) {
    rt::Window* w = window();
    if (w == nullptr) {
        refresh_menu();
        return;
    }
    if (property.empty() || property == "title")
        setWindowTitle(qt_text(w->title()));
    if (property.empty() || property == "menu")
        refresh_menu();
    if (property.empty() || property == "enabled")
        setEnabled(w->is_enabled());
    // The state is applied only when named: the "" sync made by attach leaves the frame's size and
    // state as they are.
    if (property == "windowstate") {
        if (w->window_state() == rt::WindowState::Maximized)
            showMaximized();
        else if (w->window_state() == rt::WindowState::Minimized)
            showMinimized();
        else
            showNormal();
    }
}

// The first menu found wins: the active sheet's, then the frame window's, then the one given to
// set_menu. A sheet without a menu therefore leaves the frame window's menu showing.
rt::Menu* MainFrame::wanted_menu() const {
    if (WindowView* sheet = active_sheet()) {
        if (rt::Window* w = sheet->window(); w != nullptr && w->menu() != nullptr)
            return w->menu();
    }
    if (rt::Window* w = window(); w != nullptr && w->menu() != nullptr)
        return w->menu();
    return static_cast<rt::Menu*>(m_own_menu.get());
}

void MainFrame::refresh_menu() {
    rt::Menu* wanted = wanted_menu();
    if (m_menu_binding && m_menu_binding->menu() == wanted && m_menu_binding->bar() == menuBar())
        return;
    auto* bar = new QMenuBar(this);
    setMenuBar(bar); // the old bar goes with deleteLater
    m_menu_binding.reset();
    if (wanted != nullptr) {
        m_menu_binding = std::make_unique<MenuBinding>(*bar, *wanted, m_front);
        m_menu_binding->set_last_menu_hook([this](QMenu& menu) { list_sheets(menu); });
    }
}

void MainFrame::list_sheets(QMenu& menu) {
    for (const QPointer<QAction>& action : m_sheet_list)
        delete action.data();
    m_sheet_list.clear();
    const QList<QMdiSubWindow*> sheets = m_mdi->subWindowList(QMdiArea::CreationOrder);
    if (sheets.isEmpty())
        return;
    m_sheet_list.emplace_back(menu.addSeparator());
    int n = 0;
    for (QMdiSubWindow* sub : sheets) {
        ++n;
        QString title = sub->windowTitle();
        title.replace(QLatin1Char('&'), QStringLiteral("&&"));
        QAction* entry = menu.addAction(n <= 9 ? QStringLiteral("&%1 %2").arg(n).arg(title)
                                               : QStringLiteral("%1 %2").arg(n).arg(title));
        entry->setCheckable(true);
        entry->setChecked(sub == m_mdi->activeSubWindow());
        QPointer<QMdiSubWindow> target = sub;
        QObject::connect(entry, &QAction::triggered, this, [this, target] {
            if (target != nullptr)
                m_mdi->setActiveSubWindow(target);
        });
        m_sheet_list.emplace_back(entry);
    }
}

void MainFrame::closeEvent(QCloseEvent* event) {
    // Closing is the runtime's: the frame window's close box, or each sheet's when there is none.
    event->ignore();
    // With a frame window the event stays ignored whatever the answer, so this close never hides
    // the frame by itself.
    if (rt::Window* w = window()) {
        rt::ObjectRef ref = w->ref();
        m_front.deliver("close", [&] {
            if (auto* target = static_cast<rt::Window*>(ref.get()))
                target->user_close();
        });
        return;
    }
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        auto* view = dynamic_cast<WindowView*>(sub->widget());
        rt::Window* w = view != nullptr ? view->window() : nullptr;
        if (w == nullptr)
            continue;
        rt::ObjectRef ref = w->ref();
        m_front.deliver("close", [&] {
            if (auto* target = static_cast<rt::Window*>(ref.get()))
                target->user_close();
        });
    }
    // The sheets are listed afresh after the requests, and one still open keeps the frame: of
    // three sheets where one refuses to close, the frame stays with that one.
    for (QMdiSubWindow* sub : m_mdi->subWindowList()) {
        auto* view = dynamic_cast<WindowView*>(sub->widget());
        if (view != nullptr && view->window() != nullptr && view->window()->is_open())
            return;
    }
    event->accept();
}

} // namespace desktop
