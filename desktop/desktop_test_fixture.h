#pragma once
// For the desktop front end's own tests: one QApplication on the offscreen platform for the whole
// test program, and a runtime with the window toolkit, the message object and the Qt front end,
// laid out with the metrics of the screen's font.

#include "desktop/qt_front_end.h"
#include "desktop/run_desktop.h"
#include "desktop/screen.h"
#include "desktop/widgets.h"
#include "runtime/core/encoding.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/runtime.h"
#include "runtime/paint/units.h"
#include "runtime/ui/ui_state.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QMessageBox>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace desktop::test {

// Made on first use and kept for the rest of the program (a QApplication is made once).
inline QApplication& application() {
    static int argc = 1;
    static char name[] = "vq_desktop_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        // Off screen, unless the run names a platform (a test run under Xvfb names xcb).
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        auto* made = new QApplication(argc, argv);
        prepare_application();
        return made;
    }();
    return *app;
}

inline std::string gbk(std::string_view utf8) {
    return rt::utf8_to_gbk(utf8);
}

inline std::string utf8(std::string_view gbk_text) {
    return rt::gbk_to_utf8(gbk_text);
}

inline std::vector<std::string>& event_log() {
    static std::vector<std::string> log;
    return log;
}

inline void note(std::string entry) {
    event_log().push_back(std::move(entry));
}

// How the person pastes the clipboard into an edit that has the focus.
enum class PasteBy { CtrlV, ShiftInsert, ContextMenu };

inline const char* paste_name(PasteBy way) {
    return way == PasteBy::CtrlV ? "Ctrl+V" : way == PasteBy::ShiftInsert ? "Shift+Insert" : "context menu";
}

// The keys go to the edit's window as the window system hands them over; the context menu comes
// up over the edit (a scroll area's over its viewport) and its paste entry is chosen with Enter.
inline void paste_into(QWidget& edit, PasteBy way) {
    if (way != PasteBy::ContextMenu) {
        QTest::keyClick(edit.window()->windowHandle(), way == PasteBy::CtrlV ? Qt::Key_V : Qt::Key_Insert,
                        way == PasteBy::CtrlV ? Qt::ControlModifier : Qt::ShiftModifier);
        QCoreApplication::processEvents();
        return;
    }
    QTimer::singleShot(0, [] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions()) {
            if (is_paste_action(*action)) {
                menu->setActiveAction(action);
                QTest::keyClick(menu, Qt::Key_Return);
                return;
            }
        }
        menu->close();
    });
    QWidget* target = &edit;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&edit))
        target = area->viewport();
    const QPoint at(target->width() / 2, target->height() / 2);
    QContextMenuEvent event(QContextMenuEvent::Keyboard, at, target->mapToGlobal(at));
    QCoreApplication::sendEvent(target, &event);
    QCoreApplication::processEvents();
}

// Text dragged from another program and dropped by the mouse at `at` (in the widget's pixels; a
// scroll area's viewport takes it), as the window system hands a drag over.
inline void drop_into(QWidget& edit, QPoint at, const QString& text) {
    QWidget* target = &edit;
    if (auto* area = qobject_cast<QAbstractScrollArea*>(&edit))
        target = area->viewport();
    QMimeData data;
    data.setText(text);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &enter);
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, {});
    QCoreApplication::sendEvent(target, &drop);
    QCoreApplication::processEvents();
}

// Answers every message box that comes up with its default button, noting its text (UTF-8).
class BoxAnswerer {
public:
    BoxAnswerer() {
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr)
                return;
            texts.push_back(box->text().toStdString());
            if (QAbstractButton* b = box->defaultButton())
                b->click();
            else
                box->reject();
        });
        m_timer.start(5);
    }

    std::vector<std::string> texts;

private:
    QTimer m_timer;
};

class DesktopTest : public testing::Test {
protected:
    DesktopTest() {
        event_log().clear();
        rt::install_ui(runtime);
        runtime.globals().create_object("message");
        rt::install_screen_metrics(qt_screen_metrics());
    }
    ~DesktopTest() override {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        event_log().clear();
    }

    void classes(const std::function<void(rt::Library&)>& entry) { runtime.libraries().add("test", entry); }

    QApplication& qt = application();
    rt::Runtime runtime;
    QtFrontEnd& front = runtime.install_front_end<QtFrontEnd>();
};

} // namespace desktop::test
