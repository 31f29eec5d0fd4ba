// Several sheets of the MDI frame open together, driven by the person's own input events (mouse
// clicks on the menu bar, its menus, the edits and the sheets' frames; keys through the window
// system): each sheet opens, is switched to by click and by keyboard, keeps its focus and typing,
// and closes in any order; every switch is told to the runtime once, and the runtime's own
// changes of the active window and the focus are shown without coming back.

#include "desktop/control_adapter.h"
#include "desktop/desktop_test_fixture.h"
#include "desktop/main_frame.h"
#include "desktop/window_view.h"
#include "runtime/core/value.h"
#include "runtime/object/message_box.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <span>
#include <string>
#include <vector>

namespace {

using desktop::test::gbk;
using desktop::test::note;

constexpr int sheet_count = 8;

std::string sheet_class(int n) {
    return "w_note_" + std::to_string(n);
}

// A sheet with two edits; its activation and its edits' focus are noted.
class w_note : public rt::Window {
public:
    w_note() {
        set_size(1400, 600);
        sle_1 = &add_edit("sle_1", 10);
        sle_2 = &add_edit("sle_2", 20);
    }
    void open() override { set_title(class_name()); }
    void activate() override { note(class_name() + ".activate"); }
    void deactivate() override { note(class_name() + ".deactivate"); }
    rt::SingleLineEdit* sle_1;
    rt::SingleLineEdit* sle_2;

private:
    rt::SingleLineEdit& add_edit(const char* name, std::int16_t tab) {
        auto& edit = rt::add_control<rt::SingleLineEdit>(*this, name);
        edit.move(100, 100 + tab * 10);
        edit.resize(600, 90);
        edit.set_tab_order(tab);
        return edit;
    }
};

// The frame's menu: 文件 with one item per sheet class.
class m_notes : public rt::Menu {
public:
    m_notes() {
        rt::Menu& file = add_item("m_file", gbk("文件(&F)"));
        for (int n = 1; n <= sheet_count; ++n)
            file.add_item("m_open_" + std::to_string(n), gbk("便笺") + std::to_string(n));
    }
    void clicked_item(int n) { rt::open(sheet_class(n), rt::window_instance("w_notes_frame")); }
};

class w_notes_frame : public rt::Window {
public:
    w_notes_frame() {
        set_title(gbk("客户关怀"));
        set_size(3000, 2000);
    }
    void open() override { change_menu("m_notes"); }
};

class SheetsTest : public desktop::test::DesktopTest {
protected:
    SheetsTest() {
        classes([](rt::Library& lib) {
            auto& menu = lib.add_class<m_notes>("m_notes", "menu");
            for (int n = 1; n <= sheet_count; ++n)
                menu.event("m_file.m_open_" + std::to_string(n) + ".clicked", false,
                           [n](rt::Object& self, std::span<const rt::Value>) {
                               static_cast<m_notes&>(self).clicked_item(n);
                               return rt::Value();
                           });
            lib.add_class<w_notes_frame>("w_notes_frame", "window");
            for (int n = 1; n <= sheet_count; ++n)
                lib.add_class<w_note>(sheet_class(n), "window");
        });
        front.set_frame_class("w_notes_frame");
        front.deliver("open", [] { rt::open("w_notes_frame"); });
        frame = &front.frame();
        frame->resize(1400, 1000);
        EXPECT_TRUE(QTest::qWaitForWindowActive(frame));
    }

    static void settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The menu item opening sheet n, chosen with the mouse: the menu bar's 文件, then the item.
    void open_by_menu(int n) {
        QMenuBar* bar = frame->menuBar();
        QAction* file = bar->actions().value(0);
        ASSERT_NE(file, nullptr);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file).center());
        QMenu* menu = file->menu();
        ASSERT_NE(menu, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        QAction* item = menu->actions().value(n - 1);
        ASSERT_NE(item, nullptr);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        settle();
    }

    w_note* sheet(int n) const { return rt::window_instance_as<w_note>(sheet_class(n)); }
    desktop::WindowView* view(int n) const { return sheet(n) != nullptr ? front.view(*sheet(n)) : nullptr; }
    QMdiSubWindow* sub(int n) const { return view(n) != nullptr ? qobject_cast<QMdiSubWindow*>(view(n)->outer()) : nullptr; }
    QWidget* widget(int n, rt::Control& c) const { return view(n)->adapter(c)->widget(); }

    // A click into an edit of sheet n.
    void click(int n, rt::Control& c) {
        QWidget* w = widget(n, c);
        QTest::mouseClick(w, Qt::LeftButton, {}, QPoint(5, w->height() / 2));
        settle();
    }
    // A click on sheet n's title bar.
    void click_title(int n) {
        QMdiSubWindow* s = sub(n);
        ASSERT_NE(s, nullptr);
        QTest::mouseClick(s, Qt::LeftButton, {}, QPoint(s->width() / 2, s->widget()->y() / 2));
        settle();
    }
    // The middle of sheet n's close box, in the frame's pixels.
    QPoint close_box(int n) const {
        QMdiSubWindow* s = sub(n);
        QStyleOptionTitleBar bar;
        bar.initFrom(s);
        bar.rect = QRect(0, 0, s->width(), s->style()->pixelMetric(QStyle::PM_TitleBarHeight, &bar, s));
        bar.titleBarFlags = s->windowFlags();
        bar.titleBarState = static_cast<int>(s->windowState());
        bar.subControls = QStyle::SC_All;
        bar.state |= QStyle::State_Active;
        const QRect box = s->style()->subControlRect(QStyle::CC_TitleBar, &bar, QStyle::SC_TitleBarCloseButton, s);
        return s->mapTo(frame, box.center());
    }
    // Keys as the window system hands them to the frame.
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(frame->windowHandle(), k, mods);
        settle();
    }
    void type(const QString& text) {
        for (QChar c : text)
            QTest::keyClick(frame->windowHandle(), c.toLatin1());
        settle();
    }

    // Runtime and screen agree: sheet n is active on both, and the focus is on the widget of its
    // focused control.
    void expect_active(int n) {
        SCOPED_TRACE("sheet " + std::to_string(n));
        ASSERT_NE(sheet(n), nullptr);
        EXPECT_EQ(rt::ui_state().active_window(), sheet(n));
        EXPECT_EQ(frame->mdi_area()->activeSubWindow(), sub(n));
        rt::Control* focused = sheet(n)->focused();
        ASSERT_NE(focused, nullptr);
        EXPECT_EQ(QApplication::focusWidget(), view(n)->adapter(*focused)->focus_widget());
    }

    desktop::MainFrame* frame{nullptr};
};

TEST_F(SheetsTest, TwoSheetsOpenTogetherAndEachKeepsItsFocusAndTyping) {
    open_by_menu(1);
    open_by_menu(2);
    ASSERT_NE(sheet(1), nullptr);
    ASSERT_NE(sheet(2), nullptr);
    EXPECT_EQ(frame->mdi_area()->subWindowList().size(), 2);
    expect_active(2);
    EXPECT_EQ(sheet(2)->focused(), sheet(2)->sle_1);

    type("b1");
    EXPECT_EQ(sheet(2)->sle_1->text(), "b1");

    // A click into the other sheet's second edit: one switch, told once.
    desktop::test::event_log().clear();
    click(1, *sheet(1)->sle_2);
    expect_active(1);
    EXPECT_EQ(sheet(1)->focused(), sheet(1)->sle_2);
    EXPECT_EQ(desktop::test::event_log(),
              (std::vector<std::string>{"w_note_2.deactivate", "w_note_1.activate"}));
    type("a2");
    key(Qt::Key_Tab);
    type("a1");

    // Back by the title bar: the sheet's own focus and typing are where they were.
    desktop::test::event_log().clear();
    click_title(2);
    expect_active(2);
    EXPECT_EQ(desktop::test::event_log(),
              (std::vector<std::string>{"w_note_1.deactivate", "w_note_2.activate"}));
    type("x");
    EXPECT_EQ(sheet(2)->sle_1->text(), "b1x");
    EXPECT_EQ(sheet(1)->sle_2->text(), "a2");
    EXPECT_EQ(sheet(1)->sle_1->text(), "a1");
    EXPECT_EQ(qobject_cast<QLineEdit*>(widget(1, *sheet(1)->sle_2))->text(), QStringLiteral("a2"));
}

TEST_F(SheetsTest, TheRuntimesOwnSwitchIsShownWithoutComingBack) {
    open_by_menu(1);
    open_by_menu(2);
    ASSERT_NE(sheet(1), nullptr);
    desktop::test::event_log().clear();
    // A script brings the first sheet to the front and moves its focus.
    front.deliver("script", [&] {
        sheet(1)->sle_2->set_focus();
        rt::open(sheet_class(1));
    });
    settle();
    expect_active(1);
    EXPECT_EQ(sheet(1)->focused(), sheet(1)->sle_2);
    EXPECT_EQ(desktop::test::event_log(),
              (std::vector<std::string>{"w_note_2.deactivate", "w_note_1.activate"}));
}

// A message box of the sheet's is answered with Return while the pointer has gone over to the
// sheet's close box (the sheet saw none of that move under the box); the one click there then
// closes the sheet (as does a click after a move there, which shows the place is the close box).
TEST_F(SheetsTest, TheFirstClickOnTheCloseBoxAfterABoxIsTaken) {
    enum class Then { ClickAtOnce, ClickAfterMovingThere };
    for (Then then : {Then::ClickAtOnce, Then::ClickAfterMovingThere}) {
        SCOPED_TRACE(then == Then::ClickAtOnce ? "at once" : "after a move");
        open_by_menu(1);
        ASSERT_NE(sub(1), nullptr);
        sub(1)->move(20, 20);
        settle();
        const QPoint at = close_box(1);
        QWindow* screen_frame = frame->windowHandle();
        QTest::mouseMove(screen_frame, QPoint(at.x() - 200, at.y() + 150));
        bool answered = false;
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            QTest::mouseMove(screen_frame, at);
            QTest::keyClick(box->windowHandle(), Qt::Key_Return);
            answered = true;
        });
        front.deliver("script", [] { rt::message_box(gbk("便笺"), gbk("已保存")); });
        ASSERT_TRUE(answered);
        settle();
        if (then == Then::ClickAfterMovingThere)
            QTest::mouseMove(screen_frame, at + QPoint(1, 0));
        QTest::mouseClick(screen_frame, Qt::LeftButton, {}, then == Then::ClickAtOnce ? at : at + QPoint(1, 0));
        settle();
        EXPECT_EQ(sheet(1), nullptr) << "the click on the close box was not taken";
        if (sheet(1) != nullptr) {
            sub(1)->close();
            settle();
        }
    }
}

TEST_F(SheetsTest, ManySheetsSwitchedByClickAndKeyboardAndClosedInAnotherOrder) {
    for (int n = 1; n <= sheet_count; ++n) {
        open_by_menu(n);
        ASSERT_NE(sheet(n), nullptr) << n;
        expect_active(n);
        type(QStringLiteral("s%1").arg(n));
    }
    EXPECT_EQ(frame->mdi_area()->subWindowList().size(), sheet_count);

    const std::vector<int> order{3, 7, 1, 8, 2, 6, 4, 5, 1, 3};
    for (std::size_t i = 0; i < order.size(); ++i) {
        const int n = order[i];
        if (i % 2 == 0)
            click_title(n);
        else
            click(n, *sheet(n)->sle_1);
        expect_active(n);
        key(Qt::Key_End);
        type("+");
    }
    // Ctrl+Tab goes on to the next sheet, Ctrl+Shift+Tab back; the runtime follows.
    rt::Window* before = rt::ui_state().active_window();
    key(Qt::Key_Tab, Qt::ControlModifier);
    rt::Window* next = rt::ui_state().active_window();
    EXPECT_NE(next, before);
    EXPECT_EQ(front.view(*next)->outer(), frame->mdi_area()->activeSubWindow());
    key(Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(rt::ui_state().active_window(), before);

    for (int n = 1; n <= sheet_count; ++n) {
        const auto plusses = std::count(order.begin(), order.end(), n);
        EXPECT_EQ(sheet(n)->sle_1->text(), "s" + std::to_string(n) + std::string(plusses, '+')) << n;
    }

    const std::vector<int> closing{5, 1, 8, 3, 2, 7, 4, 6};
    for (int n : closing) {
        QPointer<QWidget> outer = sub(n);
        ASSERT_FALSE(outer.isNull());
        outer->close();
        settle();
        EXPECT_EQ(sheet(n), nullptr) << n;
        // The runtime's next window is the one in front on screen.
        rt::Window* active = rt::ui_state().active_window();
        if (active != nullptr && front.view(*active) != nullptr) {
            EXPECT_EQ(front.view(*active)->outer(), frame->mdi_area()->activeSubWindow());
        }
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame->mdi_area()->subWindowList().isEmpty());
}

} // namespace
