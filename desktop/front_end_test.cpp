// The desktop front end's dialogs and loops: message boxes answered on screen with the runtime's
// numbers, a response window running modally until it closes, a halt inside it going on up, the
// pop-up menu, the MDI frame with its sheets and menu bar, the close box, and a run without a
// display.

#include "desktop/control_adapter.h"
#include "desktop/desktop_test_fixture.h"
#include "desktop/main_frame.h"
#include "desktop/window_view.h"
#include "runtime/object/application.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/object/message.h"
#include "runtime/object/message_box.h"
#include "runtime/paint/color.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/dialogs.h"
#include "runtime/ui/input_state.h"
#include "runtime/ui/menu.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <QAbstractButton>
#include <QColorDialog>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <sqlite3.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <optional>

namespace {

using desktop::test::gbk;
using desktop::test::note;
using desktop::test::utf8;

// Acts on the modal dialog that is up once the event loop runs (a message box, a menu, a window).
void when_shown(std::function<void()> action) {
    // A zero timer fires when an event loop next runs, so the action has to be queued before the
    // call that blocks. That call's own nested loop then runs it while the dialog is up. Locals
    // captured by reference are still alive then, because the blocking call stands in the same
    // scope.
    QTimer::singleShot(0, std::move(action));
}

// Null both when nothing modal is up and when the modal widget is not a message box, so callers
// check it before use.
QMessageBox* shown_box() {
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

// The text has to match exactly, mnemonic included: "是(&Y)" is found, "是" is not. Null when no
// button has it.
QAbstractButton* button_with_text(QMessageBox& box, const char* utf8_text) {
    for (QAbstractButton* b : box.buttons()) {
        if (b->text() == QString::fromUtf8(utf8_text))
            return b;
    }
    return nullptr;
}

class MessageBoxTest : public desktop::test::DesktopTest {};

TEST_F(MessageBoxTest, AnswersTheButtonsNumberAsTheRuntimeCountsIt) {
    // The answer is the button's position counted from 1, so the third of abort/retry/ignore
    // answers 3. The clicked cases of two and three buttons have a default other than the button
    // pressed, so an answer taken from the default would show up.
    const struct {
        const char* name;
        rt::Buttons buttons;
        int default_button;
        const char* pressed; // "" for Esc
        int answer;
    } cases[] = {
        {"ok", rt::Buttons::OK, 1, "确定", 1},
        {"yes of yes/no", rt::Buttons::YesNo, 2, "是(&Y)", 1},
        {"no of yes/no", rt::Buttons::YesNo, 1, "否(&N)", 2},
        {"cancel of yes/no/cancel", rt::Buttons::YesNoCancel, 3, "取消", 3},
        {"esc on yes/no/cancel", rt::Buttons::YesNoCancel, 1, "", 3},
        {"esc on ok/cancel", rt::Buttons::OKCancel, 1, "", 2},
        {"ignore of abort/retry/ignore", rt::Buttons::AbortRetryIgnore, 1, "忽略(&I)", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        when_shown([&] {
            QMessageBox* box = shown_box();
            ASSERT_NE(box, nullptr);
            // Esc answers the number of the cancel button, not that of the default: 3 for
            // yes/no/cancel and 2 for ok/cancel, although the default is 1 in both.
            if (*c.pressed == '\0') {
                QTest::keyClick(box, Qt::Key_Escape);
                return;
            }
            QAbstractButton* b = button_with_text(*box, c.pressed);
            ASSERT_NE(b, nullptr);
            b->click();
        });
        // This blocks in the box's own loop until the action queued above has pressed something.
        EXPECT_EQ(rt::message_box(gbk("提示"), gbk("是否保存？"), rt::Icon::Question, c.buttons, c.default_button),
                  c.answer);
    }
}

TEST_F(MessageBoxTest, ShowsTitleTextAndIconAsTheRuntimeGaveThem) {
    QString title, text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QString default_text;
    when_shown([&] {
        QMessageBox* box = shown_box();
        ASSERT_NE(box, nullptr);
        // The box's properties are copied out while it is up and compared after the call has
        // returned.
        title = box->windowTitle();
        text = box->text();
        icon = box->icon();
        default_text = box->defaultButton() != nullptr ? box->defaultButton()->text() : QString();
        // Clicking the default both ends the box and ties the default's number to its button:
        // default 2 of yes/no/cancel has to be 否(&N) and has to answer 2.
        box->defaultButton()->click();
    });
    const int answer = rt::message_box(gbk("错误"), gbk("  保存失败\r\n请重试\r\r原因：磁盘满"), rt::Icon::StopSign,
                                       rt::Buttons::YesNoCancel, 2);
    EXPECT_EQ(answer, 2);
    EXPECT_EQ(title, QString::fromUtf8("错误"));
    // Leading blanks stay; "\r\n" and lone "\r" are line breaks.
    EXPECT_EQ(text, QString::fromUtf8("  保存失败\n请重试\n\n原因：磁盘满"));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(default_text, QString::fromUtf8("否(&N)"));
}

// ---- modal windows ----

class w_pick : public rt::Window {
public:
    w_pick() {
        // The response type is what makes opening this window block its caller; the view then
        // places it as a dialog.
        set_window_type(rt::WindowType::Response);
        set_title(gbk("选择"));
        set_size(1200, 600);
        // The name given here is the first half of the event name the fixture registers,
        // "cb_ok.clicked". Change one without the other and a click no longer reaches the script.
        cb_ok = &rt::add_control<rt::CommandButton>(*this, "cb_ok");
        cb_ok->set_text(gbk("确定"));
        cb_ok->move(100, 100);
        cb_ok->resize(300, 90);
        cb_ok->set_tab_order(10);
    }
    void cb_ok_clicked() {
        // The halt is thrown before the window is closed, so the opener gets no answer and its
        // script ends inside the open call.
        if (halt_here)
            throw rt::HaltSignal{};
        // The opener reads this value from the message object's string_parm() once its open call
        // has returned.
        rt::close_with_return(*this, "YES");
    }
    // Static because the runtime makes the window from its class name during the click, when a
    // test has no instance to set it on. It outlives a test, so the fixture's constructor resets
    // it.
    static inline bool halt_here = false;
    rt::CommandButton* cb_ok;
};

class w_opener : public rt::Window {
public:
    w_opener() {
        set_title(gbk("开单"));
        set_size(1600, 900);
        cb_pick = &rt::add_control<rt::CommandButton>(*this, "cb_pick");
        cb_pick->set_text(gbk("选择…"));
        cb_pick->move(100, 100);
        cb_pick->resize(300, 90);
        cb_pick->set_tab_order(10);
    }
    void cb_pick_clicked() {
        note("opening");
        // Returns once the response window has closed, so the answer is noted after it. When a
        // halt passes through, the second note is skipped, which is how the halt test tells the
        // two endings apart.
        rt::open_with_parm("w_pick", std::string("TS"), this);
        note("answer " + rt::message()->string_parm());
    }
    // 1 refuses the close and 0 lets it go on.
    std::int32_t closequery() override { return refuse_close ? 1 : 0; }
    void close() override { note("close"); }
    bool refuse_close{false};
    rt::CommandButton* cb_pick;
};

class ModalTest : public desktop::test::DesktopTest {
protected:
    // The order matters: the classes are registered first, since windows are opened by class name,
    // then the opener is opened, and then its instance and view can be looked up.
    ModalTest() {
        w_pick::halt_here = false;
        classes([](rt::Library& lib) {
            lib.add_class<w_pick>("w_pick", "window").event("cb_ok.clicked", &w_pick::cb_ok_clicked);
            lib.add_class<w_opener>("w_opener", "window").event("cb_pick.clicked", &w_opener::cb_pick_clicked);
        });
        front.deliver("open", [] { rt::open("w_opener"); });
        opener = rt::window_instance_as<w_opener>("w_opener");
        // A missing window leaves the view null, because a GoogleTest ASSERT cannot be used in a
        // constructor. The tests that need the view therefore begin by asserting it.
        view = opener != nullptr ? front.view(*opener) : nullptr;
        if (view != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(view->outer()));
        }
    }
    // The Qt widget that stands for a runtime control in this view, to which the tests send their
    // mouse clicks.
    QWidget* widget_of(desktop::WindowView& v, rt::Control& c) { return v.adapter(c)->widget(); }

    w_opener* opener{nullptr};
    desktop::WindowView* view{nullptr};
};

TEST_F(ModalTest, AResponseWindowRunsModallyUntilItClosesWithItsAnswer) {
    ASSERT_NE(view, nullptr);
    bool was_modal = false;
    bool was_dialog = false;
    // Queued before the click below, since that click does not return until the response window
    // has closed. The click runs cb_pick_clicked, which opens w_pick; its loop runs this action,
    // whose click on cb_ok closes the window and lets everything return in turn.
    when_shown([&] {
        w_pick* pick = rt::window_instance_as<w_pick>("w_pick");
        ASSERT_NE(pick, nullptr);
        desktop::WindowView* modal = front.view(*pick);
        ASSERT_NE(modal, nullptr);
        // Recorded in variables that start out false, so the checks after the click also fail when
        // this action did not get this far.
        was_modal = modal->outer()->windowModality() == Qt::ApplicationModal && modal->outer()->isVisible();
        was_dialog = modal->placement() == desktop::Placement::Dialog;
        // The opener is out of reach meanwhile.
        EXPECT_TRUE(opener->is_blocked());
        // This comes last because the click closes the window, after which pick and modal must not
        // be used.
        QTest::mouseClick(widget_of(*modal, *pick->cb_ok), Qt::LeftButton);
    });
    QTest::mouseClick(widget_of(*view, *opener->cb_pick), Qt::LeftButton);
    EXPECT_TRUE(was_modal);
    EXPECT_TRUE(was_dialog);
    EXPECT_EQ(desktop::test::event_log(), (std::vector<std::string>{"opening", "answer YES"}));
    EXPECT_EQ(rt::window_instance("w_pick"), nullptr);
}

TEST_F(ModalTest, AHaltInsideTheModalWindowGoesOnUpThroughTheScreensLoops) {
    ASSERT_NE(view, nullptr);
    // Set before the click, because w_pick is created and clicked while that click is still being
    // handled.
    w_pick::halt_here = true;
    when_shown([&] {
        w_pick* pick = rt::window_instance_as<w_pick>("w_pick");
        ASSERT_NE(pick, nullptr);
        QTest::mouseClick(widget_of(*front.view(*pick), *pick->cb_ok), Qt::LeftButton);
    });
    QTest::mouseClick(widget_of(*view, *opener->cb_pick), Qt::LeftButton);
    // The halt ended the opener's script too; the loop is halted, and nothing crossed Qt.
    EXPECT_EQ(desktop::test::event_log(), (std::vector<std::string>{"opening"}));
    EXPECT_TRUE(rt::event_loop().is_halted());
    // Asked after the outer click has returned, so a halt still on its way up at that point would
    // fail here.
    EXPECT_FALSE(front.is_unwinding());
}

TEST_F(ModalTest, TheCloseBoxAsksTheRuntimeWhichMayRefuse) {
    ASSERT_NE(view, nullptr);
    opener->refuse_close = true;
    // Closing the outer widget takes the same way as the person's close box. closequery answers 1
    // here, so the window has to stay open for the runtime and visible on screen.
    view->outer()->close();
    EXPECT_TRUE(opener->is_open());
    EXPECT_TRUE(view->outer()->isVisible());
    opener->refuse_close = false;
    // A QPointer turns null when its widget is deleted, so it can be asked about the widget after
    // the close; a plain pointer would dangle.
    QPointer<QWidget> outer = view->outer();
    outer->close();
    EXPECT_EQ(rt::window_instance("w_opener"), nullptr);
    EXPECT_EQ(desktop::test::event_log(), (std::vector<std::string>{"close"}));
    // The widget is deleted through a deferred delete event, which has to be sent explicitly here
    // because the test does not return to an event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(outer.isNull());
}

// ---- menus ----

class m_sheet : public rt::Menu {
public:
    // An item's place in this tree gives its event name, such as "m_file.m_new.clicked". An
    // ampersand marks the mnemonic, and the text "-" makes a separator, as the pop-up test sees.
    m_sheet() {
        m_file = &add_item("m_file", gbk("文件(&F)"));
        m_new = &m_file->add_item("m_new", gbk("新建(&N)"));
        m_file->add_item("m_-1", "-");
        m_close = &m_file->add_item("m_close", gbk("关闭(&C)"));
    }
    void m_new_clicked() { note("m_new.clicked"); }
    void m_close_clicked() { note("m_close.clicked"); }
    rt::Menu* m_file;
    rt::Menu* m_new;
    rt::Menu* m_close;
};

class w_frame : public rt::Window {
public:
    w_frame() {
        set_title(gbk("客户关怀"));
        set_size(2000, 1200);
    }
    // The menu is made from its class name when the window opens, so m_sheet has to be registered
    // before then.
    void open() override { change_menu("m_sheet"); }
};

class w_sheet : public rt::Window {
public:
    w_sheet() {
        set_title(gbk("客户列表"));
        set_size(1600, 900);
    }
    void ue_popup() {
        auto menu = rt::create_object_as<m_sheet>("m_sheet");
        // Popping up m_file shows its children, not the item itself. The call blocks until the
        // menu is gone, and the menu object is destroyed only after that, since the chosen item's
        // script still belongs to it.
        menu->m_file->pop_menu(200, 100);
        note("pop_menu returned");
        rt::destroy_object(std::move(menu));
    }
};

// Compares the whole text, mnemonic included, among the actions given, without going into
// submenus. Null when there is none.
QAction* action_with_text(const QList<QAction*>& actions, const char* utf8_text) {
    for (QAction* a : actions) {
        if (a->text() == QString::fromUtf8(utf8_text))
            return a;
    }
    return nullptr;
}

class MenuTest : public desktop::test::DesktopTest {
protected:
    MenuTest() {
        classes([](rt::Library& lib) {
            // Menu events are registered by the item's path from the menu's root, without the
            // menu's own class name.
            lib.add_class<m_sheet>("m_sheet", "menu")
                .event("m_file.m_new.clicked", &m_sheet::m_new_clicked)
                .event("m_file.m_close.clicked", &m_sheet::m_close_clicked);
            lib.add_class<w_frame>("w_frame", "window");
            lib.add_class<w_sheet>("w_sheet", "window").event("ue_popup", &w_sheet::ue_popup);
        });
    }
};

TEST_F(MenuTest, TheFramesMenuBarIsTheRuntimesMenuAndItsSheetsLiveInItsWorkSpace) {
    // Named before the window opens, because that decides where it goes: without it the same class
    // becomes a top-level window, as the next test shows. The class is registered as "w_frame", so
    // the names have to match whatever their case.
    front.set_frame_class("W_FRAME");
    front.deliver("open", [] { rt::open("w_frame"); });
    front.deliver("open", [] { rt::open("w_sheet"); });
    ASSERT_NE(front.frame_window(), nullptr);
    desktop::MainFrame& frame = front.frame();
    EXPECT_TRUE(frame.isVisible());
    EXPECT_EQ(frame.windowTitle(), QString::fromUtf8("客户关怀"));
    rt::Window* sheet = rt::window_instance("w_sheet");
    ASSERT_NE(sheet, nullptr);
    desktop::WindowView* view = front.view(*sheet);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->placement(), desktop::Placement::Sheet);
    // One subwindow, the sheet: the frame's own window must not be counted among its sheets.
    ASSERT_EQ(frame.mdi_area()->subWindowList().size(), 1);
    EXPECT_EQ(frame.mdi_area()->subWindowList().front()->widget(), view);

    QAction* file = action_with_text(frame.menuBar()->actions(), "文件(&F)");
    ASSERT_NE(file, nullptr);
    ASSERT_NE(file->menu(), nullptr);
    QAction* created = action_with_text(file->menu()->actions(), "新建(&N)");
    ASSERT_NE(created, nullptr);
    // Triggering the action stands for the person's choice and has to end in the script registered
    // for m_file.m_new.clicked.
    created->trigger();
    EXPECT_EQ(desktop::test::event_log(), (std::vector<std::string>{"m_new.clicked"}));

    // The runtime's change of an item shows in place.
    auto* menu = static_cast<m_sheet*>(front.frame_window()->menu());
    // The action found earlier is kept and asked again below, so the change has to reach that same
    // action; a menu bar built anew would leave the pointer stale.
    menu->m_new->set_enabled(false);
    menu->m_close->set_text(gbk("退出(&X)"));
    EXPECT_FALSE(created->isEnabled());
    EXPECT_NE(action_with_text(file->menu()->actions(), "退出(&X)"), nullptr);
}

TEST_F(MenuTest, AWindowOfItsOwnHasItsMenuBarAboveItsWorkSpace) {
    front.deliver("open", [] { rt::open("w_frame"); }); // no frame named: a window of its own
    rt::Window* w = rt::window_instance("w_frame");
    ASSERT_NE(w, nullptr);
    desktop::WindowView* view = front.view(*w);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->placement(), desktop::Placement::TopLevel);
    ASSERT_NE(view->menu_bar(), nullptr);
    QAction* file = action_with_text(view->menu_bar()->actions(), "文件(&F)");
    ASSERT_NE(file, nullptr);
    // Three actions: new, the separator and close. The separator counts as an action too.
    EXPECT_EQ(file->menu()->actions().size(), 3);
    // Lets the pending layout events run, so that the sizes and positions compared below are the
    // final ones.
    QCoreApplication::processEvents();
    // The menu bar takes its own height; the work space keeps the runtime's.
    EXPECT_EQ(view->workspace()->size(), view->workspace_pixels());
    EXPECT_EQ(view->workspace()->y(), view->menu_bar()->height());
}

TEST_F(MenuTest, APopUpMenuReturnsOnceTheChosenItemsClickedHasRun) {
    front.deliver("open", [] { rt::open("w_sheet"); });
    rt::Window* sheet = rt::window_instance("w_sheet");
    ASSERT_NE(sheet, nullptr);
    QStringList shown;
    when_shown([&] {
        // A menu is a popup, not a modal widget, so it is found through activePopupWidget().
        auto* popup = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(popup, nullptr);
        for (QAction* a : popup->actions())
            shown.push_back(a->isSeparator() ? QStringLiteral("-") : a->text());
        QAction* chosen = action_with_text(popup->actions(), "关闭(&C)");
        ASSERT_NE(chosen, nullptr);
        // Return chooses the active action, so the wanted one is made active first.
        popup->setActiveAction(chosen);
        QTest::keyClick(popup, Qt::Key_Return);
    });
    front.deliver("ue_popup", [&] { rt::trigger_event(*sheet, "ue_popup"); });
    EXPECT_EQ(shown, (QStringList{QString::fromUtf8("新建(&N)"), QStringLiteral("-"), QString::fromUtf8("关闭(&C)")}));
    // The order is the point: the chosen item's script has run before pop_menu returns to the
    // script that called it.
    EXPECT_EQ(desktop::test::event_log(), (std::vector<std::string>{"m_close.clicked", "pop_menu returned"}));
}

// ---- choosers, pointer, beep ----

class ChooserTest : public desktop::test::DesktopTest {};

TEST_F(ChooserTest, TheColourChooserAnswersTheColourAndTheCustomColoursAsLeft) {
    std::int32_t color = rt::rgb(255, 0, 0);
    std::vector<std::int32_t> custom{rt::rgb(1, 2, 3), rt::rgb(4, 5, 6)};
    QColor shown;
    when_shown([&] {
        auto* dialog = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        shown = dialog->currentColor();
        // Custom colours are numbered from 0, so slot 1 holds the second entry, rgb(4, 5, 6).
        // Finding it here shows that the caller's list was handed over before the dialog came up.
        EXPECT_EQ(QColorDialog::customColor(1), QColor(4, 5, 6));
        // A change made while the dialog is up has to come back in the caller's list. The list
        // keeps its length of two: Qt's further custom slots are not added to it.
        QColorDialog::setCustomColor(1, QColor(7, 8, 9));
        dialog->setCurrentColor(QColor(0, 128, 255));
        dialog->accept();
    });
    EXPECT_EQ(rt::choose_color(color, custom), 1);
    EXPECT_EQ(shown, QColor(255, 0, 0));
    EXPECT_EQ(color, rt::rgb(0, 128, 255));
    EXPECT_EQ(custom, (std::vector<std::int32_t>{rt::rgb(1, 2, 3), rt::rgb(7, 8, 9)}));

    // Closing the dialog without accepting counts as a cancel and answers 0.
    when_shown([] { QApplication::activeModalWidget()->close(); });
    EXPECT_EQ(rt::choose_color(color, custom), 0);
    EXPECT_EQ(color, rt::rgb(0, 128, 255)); // a cancel changes nothing
}

TEST_F(ChooserTest, TheFileChooserAnswersThePathAndTheFileName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList filters;
    when_shown([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        filters = dialog->nameFilters();
        dialog->selectFile(dir.filePath(QString::fromUtf8("回访记录.csv")));
        // QFileDialog declares accept() protected while QDialog has it public, hence the cast. The
        // call is virtual, so the file dialog's own accept still runs.
        static_cast<QDialog*>(dialog)->accept();
    });
    // The path goes both ways: it goes in as the folder to start in and comes back as the full
    // path of the chosen file.
    std::string path = QDir::toNativeSeparators(dir.path()).toStdString();
    std::string file;
    // The filter text is a list of pairs, a description and then its pattern. A description that
    // already shows its pattern stays as it is, while "所有文件" with "*.*" becomes "所有文件 (*.*)".
    EXPECT_EQ(rt::get_file_save_name(gbk("导出"), path, file, "csv", gbk("逗号分隔 (*.csv),*.csv,所有文件,*.*")), 1);
    EXPECT_EQ(utf8(file), "回访记录.csv");
    EXPECT_EQ(utf8(path), QDir::toNativeSeparators(dir.filePath(QString::fromUtf8("回访记录.csv"))).toStdString());
    EXPECT_EQ(filters, (QStringList{QString::fromUtf8("逗号分隔 (*.csv)"), QString::fromUtf8("所有文件 (*.*)")}));
}

// The chooser's 修改日期 and 体积 columns write the files' times and sizes as the rest of the dialog
// is written, in Chinese, not in the system's (English) locale.
TEST_F(ChooserTest, TheFileChooserShowsFileDatesAndSizesInChinese) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QFile listed(dir.filePath(QStringLiteral("list.csv")));
    ASSERT_TRUE(listed.open(QIODevice::WriteOnly));
    const QDateTime modified(QDate(2027, 1, 4), QTime(10, 34, 15));
    // The time can be set only while the file is open. Nothing is written to it, so its size stays
    // 0, which the size check at the end relies on.
    ASSERT_TRUE(listed.setFileTime(modified, QFileDevice::FileModificationTime));
    listed.close();
    QString shown;
    QString size;
    when_shown([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // "treeView" is the object name inside Qt's own widget dialog; a native dialog of the
        // platform would have no such child.
        auto* details = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
        ASSERT_NE(details, nullptr);
        // Looks the row up afresh at each call, because the file model fills in the background and
        // an index taken earlier may no longer be valid.
        const auto row_of_file = [&]() -> QModelIndex {
            const QAbstractItemModel* model = details->model();
            for (int row = 0; row < model->rowCount(details->rootIndex()); ++row) {
                const QModelIndex name = model->index(row, 0, details->rootIndex());
                if (name.data().toString() == QStringLiteral("list.csv"))
                    return name;
            }
            return {};
        };
        // The folder is listed by another thread, so the row appears some time after the dialog
        // does; the wait ends as soon as it is there.
        EXPECT_TRUE(QTest::qWaitFor([&] { return row_of_file().isValid(); }, 20000));
        const QModelIndex name = row_of_file();
        if (name.isValid()) {
            // In Qt's file model, column 1 is the size and column 3 the modification date.
            size = name.siblingAtColumn(1).data().toString();
            shown = name.siblingAtColumn(3).data().toString();
        }
        dialog->reject();
    });
    std::string path = QDir::toNativeSeparators(dir.path()).toStdString();
    std::string file;
    EXPECT_EQ(rt::get_file_save_name(gbk("导出"), path, file, "csv", gbk("逗号分隔 (*.csv),*.csv")), 0);
    EXPECT_EQ(shown.toStdString(),
              QLocale(QLocale::Chinese, QLocale::China).toString(modified, QLocale::ShortFormat).toStdString());
    // Checked against a literal as well, so the test does not rest on the locale's formatting
    // alone: 4 January 2027 is written year first and without leading zeros.
    EXPECT_TRUE(shown.startsWith(QStringLiteral("2027/1/4"))) << shown.toStdString();
    EXPECT_EQ(size.toStdString(), QLocale(QLocale::Chinese, QLocale::China).formattedDataSize(0).toStdString());
}

// The locks this process holds on the files of `folder`: the "lock:" lines of the descriptors it
// has open on them (/proc/self/fdinfo). Each descriptor's locks are read in one go; /proc/locks,
// the machine's whole list, is read in pages while other programs take and drop locks, and could
// show one of ours twice or not at all.
int own_file_locks(const QString& folder) {
    // The canonical path is needed because the links under /proc/self/fd show resolved paths. The
    // closing slash keeps a sibling out: for "/tmp/ab", a file in "/tmp/abc" does not count.
    const QString inside = QDir(folder).canonicalPath() + QLatin1Char('/');
    int count = 0;
    for (const QFileInfo& fd : QDir(QStringLiteral("/proc/self/fd")).entryInfoList(QDir::AllEntries | QDir::System)) {
        if (!fd.symLinkTarget().startsWith(inside))
            continue;
        std::ifstream in("/proc/self/fdinfo/" + fd.fileName().toStdString());
        for (std::string line; std::getline(in, line);)
            count += line.rfind("lock:", 0) == 0 ? 1 : 0;
    }
    return count;
}

// A file chooser that lists the working directory must not read the database's files: closing any
// handle to a file drops every lock the process holds on it, and the database connection, which
// holds them, would no longer be seen by the other desks.
TEST_F(ChooserTest, TheFileChooserLeavesTheDatabaseLocksOfItsFolderAsTheyWere) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(dir.filePath(QStringLiteral("autodsn100.db")).toUtf8().constData(), &db), SQLITE_OK);
    // The transaction is left open after the select, so the connection goes on holding its read
    // locks while the dialog is up. In WAL mode the folder then has three files: the database, its
    // -wal and its -shm.
    ASSERT_EQ(sqlite3_exec(db, "pragma journal_mode=wal; create table t(a); insert into t values (1); begin; "
                               "select * from t;",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    const int held = own_file_locks(dir.path());
    // Without a lock held at the start, the comparison at the end would pass without showing
    // anything.
    ASSERT_GT(held, 0);
    when_shown([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The folder is listed, with its files' icons and types (the files the filter hides are
        // read as the others are; shown greyed they can be counted).
        auto* model = dialog->findChild<QFileSystemModel*>();
        ASSERT_NE(model, nullptr);
        model->setNameFilterDisables(true);
        // Waiting for all three files makes sure the dialog has really read the folder, database
        // files included, before it is dismissed.
        EXPECT_TRUE(QTest::qWaitFor([&] { return model->rowCount(model->index(dir.path())) == 3; }, 20000))
            << model->rowCount(model->index(dir.path()));
        dialog->reject();
    });
    std::string path = QDir::toNativeSeparators(dir.path()).toStdString();
    std::string file;
    EXPECT_EQ(rt::get_file_save_name(gbk("导出"), path, file, "xlsx", gbk("Excel 工作簿 (*.xlsx),*.xlsx")), 0);
    EXPECT_EQ(own_file_locks(dir.path()), held);
    // The transaction ends only after the second count, since the commit itself gives the read
    // locks up.
    sqlite3_exec(db, "commit", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

// The standard dialogs speak Chinese, and Enter in the file name saves, as a person types it.
TEST_F(ChooserTest, TheFileChooserSpeaksChineseAndEnterInTheNameSaves) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList buttons;
    when_shown([&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        // The mnemonic mark is taken out so that the texts can be compared. A letter in brackets
        // may remain, which is why the save button is matched by how its text begins.
        for (QPushButton* b : dialog->findChildren<QPushButton*>())
            buttons.push_back(QString(b->text()).remove(QLatin1Char('&')));
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // Keyboard focus takes effect only in an active window, so the typing has to wait for
        // that.
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        name->setFocus(Qt::MouseFocusReason);
        QTest::keyClicks(name, QStringLiteral("list"));
        // The key goes to the window and not to the line edit, so it takes Qt's usual way to the
        // widget with the focus, as a real key press does.
        QTest::keyClick(dialog->windowHandle(), Qt::Key_Return);
    });
    std::string path = QDir::toNativeSeparators(dir.path()).toStdString();
    std::string file;
    EXPECT_EQ(rt::get_file_save_name(gbk("导出"), path, file, "csv", gbk("逗号分隔 (*.csv),*.csv")), 1);
    // Only "list" was typed; the ending comes from the default extension "csv" passed to the call.
    EXPECT_EQ(utf8(file), "list.csv");
    EXPECT_TRUE(buttons.contains(QString::fromUtf8("取消"))) << buttons.join(QLatin1Char(' ')).toStdString();
    EXPECT_TRUE(std::any_of(buttons.begin(), buttons.end(),
                            [](const QString& b) { return b.startsWith(QString::fromUtf8("保存")); }))
        << buttons.join(QLatin1Char(' ')).toStdString();
    // The calendar's months and days come from the locale.
    EXPECT_EQ(QLocale().monthName(1), QString::fromUtf8("一月"));
    // Qt counts the days of the week from Monday as 1.
    EXPECT_EQ(QLocale().dayName(1, QLocale::ShortFormat), QString::fromUtf8("周一"));
}

TEST_F(ChooserTest, TheHourglassIsTheApplicationsPointerUntilTheArrowComesBack) {
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    rt::set_pointer(rt::Pointer::HourGlass);
    ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
    // set_pointer answers the pointer that was set before. Going back to the arrow removes the
    // override altogether, so widgets show their own cursors again, instead of laying an arrow
    // over them.
    EXPECT_EQ(rt::set_pointer(rt::Pointer::Arrow), rt::Pointer::HourGlass);
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    rt::beep(2); // reaches the screen's beep; nothing to see offscreen
}

// ---- a whole run ----

class a_desk : public rt::Application {
public:
    void create() override {}
    void destroy() override {}
    void open(const std::string& commandline) override {
        (void)commandline;
        rt::open("w_opener");
    }
    void close() override { note("application close"); }
};

TEST_F(ModalTest, AnApplicationRunsOnTheScreensInputUntilItsLastWindowCloses) {
    ASSERT_NE(opener, nullptr);
    // Closes the window the fixture opened, so that the one the application opens is the last and
    // closing it ends the run.
    rt::close(*opener);
    runtime.libraries().add("app", [](rt::Library& lib) { lib.add_class<a_desk>("a_desk", "application"); });
    auto app = rt::create_object_as<a_desk>("a_desk");
    // The person closes the window once the run waits for input.
    when_shown([&] {
        // Looked up inside the action, because this window does not exist until run() has called
        // the application's open.
        rt::Window* w = rt::window_instance("w_opener");
        ASSERT_NE(w, nullptr);
        front.view(*w)->outer()->close();
    });
    // The fixture's window has already noted its "close", which would otherwise stand in front of
    // the run's own entries.
    desktop::test::event_log().clear();
    app->run("");
    EXPECT_TRUE(app->has_ended());
    // The last window's close comes first and ends the wait for input; the application's close
    // follows it.
    EXPECT_EQ(desktop::test::event_log(), (std::vector<std::string>{"close", "application close"}));
    rt::destroy_object(std::move(app));
}

// ---- without a display ----

TEST(RunDesktop, WithoutADisplaySaysHowToRunAndAnswersTwo) {
    // The variables are saved because the environment belongs to the whole process, and tests that
    // run after this one need their platform back.
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    const QByteArray display = qgetenv("DISPLAY");
    const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
    qunsetenv("QT_QPA_PLATFORM");
    qunsetenv("DISPLAY");
    qunsetenv("WAYLAND_DISPLAY");
    // Laid out as main() gets it: a writable name, a count of 1 and a closing null pointer.
    int argc = 1;
    char name[] = "vqcare";
    char* argv[] = {name, nullptr};
    bool started = false;
    testing::internal::CaptureStderr();
    const int result = desktop::run_desktop(argc, argv, [&] { started = true; });
    const std::string said = testing::internal::GetCapturedStderr();
    auto restore = [](const char* variable, const QByteArray& value) {
        // qgetenv gives a null array for a variable that was not set and an empty one for a
        // variable set to nothing. Testing for null keeps the first kind unset.
        if (!value.isNull())
            qputenv(variable, value);
    };
    restore("QT_QPA_PLATFORM", platform);
    restore("DISPLAY", display);
    restore("WAYLAND_DISPLAY", wayland);
    EXPECT_EQ(result, 2);
    // The callback must not have been called: without a display, the run ends before the program
    // proper begins.
    EXPECT_FALSE(started);
    EXPECT_THAT(said, testing::HasSubstr("QT_QPA_PLATFORM=offscreen"));
    EXPECT_THAT(said, testing::HasSubstr("Xvfb"));
}

} // namespace
