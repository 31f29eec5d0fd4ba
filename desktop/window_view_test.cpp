// A runtime window on screen: its controls as widgets with their texts (Chinese from GBK) and
// sizes converted from layout units, the runtime's changes shown on the widgets, and the person's
// input on the widgets raising the same events, in the same order, as the test driver's.

#include "desktop/control_adapter.h"
#include "desktop/desktop_test_fixture.h"
#include "desktop/text.h"
#include "desktop/window_view.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message.h"
#include "runtime/core/format.h"
#include "runtime/paint/units.h"
#include "runtime/paint/color.h"
#include "runtime/ui/check_box.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/drop_down_list_box.h"
#include "runtime/ui/edit_mask.h"
#include "runtime/ui/line.h"
#include "runtime/ui/group_box.h"
#include "runtime/ui/multi_line_edit.h"
#include "runtime/ui/picture.h"
#include "runtime/ui/picture_button.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/static_text.h"
#include "runtime/ui/tab.h"
#include "runtime/ui/test_driver.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <QAbstractItemView>
#include <QDir>
#include <QAbstractSpinBox>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHelpEvent>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QRadioButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolTip>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <memory>

namespace {

using desktop::test::gbk;
using desktop::test::note;
using desktop::test::utf8;

// Expected places go through the runtime's own conversion, not fixed pixel numbers, because units
// follow the screen's font and resolution. The axis matters: character width and height are
// separate metrics, so 100 units across and 100 down can give different pixels.
int px(std::int32_t units, rt::Axis axis) {
    return rt::units_to_pixels(units, axis);
}

// The window both front ends open. Its handlers only write to the shared event log, so two runs
// can be compared entry by entry. The control names given here are the ones register_customer uses
// in its event paths; renaming a control means changing both.
class w_customer : public rt::Window {
public:
    w_customer() {
        set_title(gbk("客户资料"));
        set_size(2400, 1500);
        st_name = &place<rt::StaticText>("st_name", 37, 40, 320, 64, 0);
        st_name->set_text(gbk("客户名称："));
        sle_name = &place<rt::SingleLineEdit>("sle_name", 370, 32, 600, 80, 10);
        mle_note = &place<rt::MultiLineEdit>("mle_note", 370, 140, 600, 200, 20);
        cbx_vip = &place<rt::CheckBox>("cbx_vip", 1000, 32, 320, 64, 30);
        cbx_vip->set_text(gbk("贵宾"));
        rb_person = &place<rt::RadioButton>("rb_person", 1000, 120, 320, 64, 0);
        rb_person->set_text(gbk("个人"));
        rb_person->set_checked(true);
        rb_company = &place<rt::RadioButton>("rb_company", 1000, 200, 320, 64, 0);
        rb_company->set_text(gbk("单位"));
        // The height of 300 is for the dropped-down list: 360 + 300 = 660, which leaves room above
        // em_count at 680.
        ddlb_kind = &place<rt::DropDownListBox>("ddlb_kind", 370, 360, 600, 300, 40);
        // Unsorted, so the entries stay in the order they are added. The tests rely on that: entry
        // 2 of the runtime, row 1 in Qt, is the second one added.
        ddlb_kind->set_sorted(false);
        ddlb_kind->add_item(std::string_view(gbk("轿车")));
        ddlb_kind->add_item(std::string_view(gbk("货车")));
        em_count = &place<rt::EditMask>("em_count", 370, 680, 300, 80, 50);
        em_count->set_mask("##");
        // With the spin on, the view shows this mask as a spin box, and both the spin step of
        // serve_customer and the mask test look for that widget type.
        em_count->set_spin(true);
        em_count->set_minmax("1~99");
        em_count->set_text("1");
        tab_1 = &place<rt::Tab>("tab_1", 37, 820, 1300, 560, 60);
        tabpage_1 = &tab_1->add_page("tabpage_1", gbk("基本"));
        tabpage_2 = &tab_1->add_page("tabpage_2", gbk("车辆"));
        // Made directly and not with place(), which adds to the window: this edit belongs to the
        // second page. Its position therefore counts from the page's corner, and its event path
        // runs through tab_1.tabpage_2.
        sle_code = &rt::add_control<rt::SingleLineEdit>(*tabpage_2, "sle_code");
        sle_code->move(50, 50);
        sle_code->resize(400, 80);
        sle_code->set_tab_order(10);
        cb_ok = &place<rt::CommandButton>("cb_ok", 1500, 32, 320, 90, 70);
        cb_ok->set_text(gbk("确定(&O)"));
        // The default button answers Enter and the cancel button Escape, wherever the focus is
        // among the edits; serve_customer presses both keys without clicking either button.
        cb_ok->set_default(true);
        cb_cancel = &place<rt::CommandButton>("cb_cancel", 1500, 140, 320, 90, 80);
        cb_cancel->set_text(gbk("取消"));
        cb_cancel->set_cancel(true);
        ln_1 = &rt::add_control<rt::Line>(*this, "ln_1");
        // A line has end points in place of a position and size. This one runs level at 790,
        // between the bottom of em_count (680 + 80 = 760) and the top of tab_1 (820), and is as
        // wide as the tab (37 + 1300 = 1337).
        ln_1->set_begin_x(37);
        ln_1->set_begin_y(790);
        ln_1->set_end_x(1337);
        ln_1->set_end_y(790);
    }

    // Adds a control to the window itself and gives it its place, size and tab order. The
    // reference stays usable as a member pointer because the control lives on in the window, not
    // in this call.
    template <class T>
    T& place(const char* name, std::int32_t x, std::int32_t y, std::int32_t w, std::int32_t h, std::int16_t tab) {
        T& c = rt::add_control<T>(*this, name);
        c.move(x, y);
        c.resize(w, h);
        c.set_tab_order(tab);
        return c;
    }

    void open() override { note("open"); }
    void activate() override { note("activate"); }
    // The sizes noted are those of the work space, not of the whole window with its frame;
    // ThePersonsResizingReachesTheRuntime compares them with workspace_width() and
    // workspace_height().
    std::int32_t resize(std::uint32_t, std::int16_t width, std::int16_t height) override {
        note("resize " + std::to_string(width) + "x" + std::to_string(height));
        return 0;
    }
    // Code and flags both go into the log, so a key that reaches the window with the wrong
    // modifiers makes the two runs differ even if the key itself is right.
    std::int32_t key(std::int32_t key, std::uint32_t flags) override {
        note("key " + std::to_string(key) + " " + std::to_string(flags));
        return 0;
    }
    // The answer decides the change of page: 1 keeps the old page, 0 lets the new one come. The
    // request is noted before the answer, so a refused change leaves an entry too.
    std::int32_t tab_1_selectionchanging(std::int16_t old_index, std::int16_t new_index) {
        note("tab_1.selectionchanging " + std::to_string(old_index) + " " + std::to_string(new_index));
        return keep_page ? 1 : 0;
    }

    // Off while the window opens and pages change freely; a test sets it just before the page
    // change it wants refused.
    bool keep_page{false};
    // Plain pointers to controls that add_control made; this class does not delete them. The
    // constructor fills every one, so they can be read as soon as the window is built.
    rt::StaticText* st_name;
    rt::SingleLineEdit* sle_name;
    rt::MultiLineEdit* mle_note;
    rt::CheckBox* cbx_vip;
    rt::RadioButton* rb_person;
    rt::RadioButton* rb_company;
    rt::DropDownListBox* ddlb_kind;
    rt::EditMask* em_count;
    rt::Tab* tab_1;
    rt::TabPage* tabpage_1;
    rt::TabPage* tabpage_2;
    rt::SingleLineEdit* sle_code;
    rt::CommandButton* cb_ok;
    rt::CommandButton* cb_cancel;
    rt::Line* ln_1;
};

// An event that notes its name and, for the kinds that have them, the control's text or state.
rt::EventHandler noting(std::string label, std::function<std::string(w_customer&)> detail = {}) {
    // The label and the detail function are moved into the handler, which outlives this call and
    // may run many times. The receiver is the window, also for events of its controls, and the
    // cast to w_customer is unchecked: these handlers belong on that class alone.
    return [label = std::move(label), detail = std::move(detail)](rt::Object& receiver, std::span<const rt::Value> args) {
        std::string entry = label;
        // An empty function means no detail. With one, the entry reads for example
        // "sle_name.modified TS001"; the text is read when the event runs, so it shows what the
        // control holds at that moment.
        if (detail)
            entry += " " + detail(static_cast<w_customer&>(receiver));
        // The event's arguments follow as text: choosing the second entry of the list gives
        // "ddlb_kind.selectionchanged 2".
        for (const rt::Value& a : args)
            entry += " " + utf8(rt::string_of(a));
        note(entry);
        return rt::Value();
    };
}

// Serves the runtime on screen and the headless one alike, so that a difference between their logs
// comes from the front end and not from the class.
void register_customer(rt::Library& lib) {
    rt::ClassInfo& info = lib.add_class<w_customer>("w_customer", "window");
    // The only event here bound to a method of the window, since its return value matters; the
    // noting handlers return an empty value. Controls inside others are named by their whole path
    // from the window.
    info.event("tab_1.selectionchanging", &w_customer::tab_1_selectionchanging)
        .event("sle_name.modified", false, noting("sle_name.modified", [](w_customer& w) { return utf8(w.sle_name->text()); }))
        .event("mle_note.modified", false, noting("mle_note.modified", [](w_customer& w) { return utf8(w.mle_note->text()); }))
        .event("tab_1.tabpage_2.sle_code.modified", false,
               noting("sle_code.modified", [](w_customer& w) { return utf8(w.sle_code->text()); }))
        .event("em_count.modified", false, noting("em_count.modified", [](w_customer& w) { return utf8(w.em_count->text()); }))
        .event("cbx_vip.clicked", false,
               noting("cbx_vip.clicked", [](w_customer& w) { return std::string(w.cbx_vip->is_checked() ? "on" : "off"); }))
        .event("rb_company.clicked", false, noting("rb_company.clicked"))
        .event("ddlb_kind.selectionchanged", false, noting("ddlb_kind.selectionchanged"))
        .event("tab_1.selectionchanged", false, noting("tab_1.selectionchanged"))
        .event("cb_ok.clicked", false, noting("cb_ok.clicked"))
        .event("cb_cancel.clicked", false, noting("cb_cancel.clicked"))
        .event("st_name.clicked", false, noting("st_name.clicked"));
    // Focus changes are noted for these controls only. The radio buttons, the label and the tab
    // itself are left out, so focus moving to or from them shows in the log only through the
    // neighbour's entry.
    for (const char* control :
         {"sle_name", "mle_note", "cbx_vip", "ddlb_kind", "em_count", "tab_1.tabpage_2.sle_code", "cb_ok", "cb_cancel"}) {
        info.event(std::string(control) + ".getfocus", false, noting(std::string(control) + ".getfocus"));
        info.event(std::string(control) + ".losefocus", false, noting(std::string(control) + ".losefocus"));
    }
}

// What a person does, the same way for both front ends.
class Person {
public:
    // The tests act through references to this class. Both implementations must mean the same by
    // each action, or the logs differ for reasons that have nothing to do with the view.
    virtual ~Person() = default;
    virtual void type(rt::EditControl& edit, std::string_view utf8_text) = 0;
    virtual void click(rt::Control& control) = 0;
    // The default for the held keys stands only here. Default arguments follow the static type, so
    // a call through Person may leave them out, while one on DriverPerson or ScreenPerson directly
    // has to name them.
    virtual void press(rt::Key key, rt::Modifiers held = {}) = 0;
    // Entries and tabs count from 1, as in the runtime; ScreenPerson takes one off for Qt, which
    // counts from 0.
    virtual void pick(rt::DropDownListBox& list, int index) = 0;
    virtual void select_tab(rt::Tab& tab, int index) = 0;
    virtual void spin(rt::EditMask& mask, int steps) = 0;
};

class DriverPerson final : public Person {
public:
    // The runtime holds its texts in GBK, so the UTF-8 of the script is converted on the way in.
    // ScreenPerson needs no such step, because it types into Qt widgets.
    void type(rt::EditControl& edit, std::string_view utf8_text) override { driver.type(edit, gbk(utf8_text)); }
    void click(rt::Control& control) override { driver.click(control); }
    void press(rt::Key key, rt::Modifiers held) override { driver.press(key, held); }
    void pick(rt::DropDownListBox& list, int index) override { driver.pick(list, index); }
    void select_tab(rt::Tab& tab, int index) override { driver.select_tab(tab, static_cast<std::int16_t>(index)); }
    void spin(rt::EditMask& mask, int steps) override { driver.spin(mask, steps); }

    // Public because the comparing test also opens the window and finds it again through the
    // driver.
    rt::TestDriver driver;
};

// The person at the screen: mouse and keyboard on the widgets.
class ScreenPerson final : public Person {
public:
    // Keeps only a reference, so the view must outlive this object. Widgets are looked up through
    // the adapters at each action and not remembered.
    explicit ScreenPerson(desktop::WindowView& view) : m_view(view) {}

    // The control must already have its adapter in the view; the result of the lookup is used
    // without a check.
    QWidget* widget(rt::Control& control) const { return m_view.adapter(control)->widget(); }

    void type(rt::EditControl& edit, std::string_view utf8_text) override {
        const QString text = QString::fromUtf8(utf8_text.data(), static_cast<qsizetype>(utf8_text.size()));
        QWidget* w = widget(edit);
        if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) {
            // The click comes first, to move the focus as a person would and raise the focus
            // events. It goes to the viewport, the child that takes the mouse in a scrolling
            // editor, while the keys go to the editor itself.
            QTest::mouseClick(plain->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
            plain->selectAll();
            QTest::keyClicks(plain, text);
            return;
        }
        auto* line = qobject_cast<QLineEdit*>(w);
        // A failed ASSERT leaves this function only, not the test that called it; it records the
        // failure and the caller's next step still runs. It also requires the function to return
        // void.
        ASSERT_NE(line, nullptr);
        QTest::mouseClick(line, Qt::LeftButton, {}, QPoint(5, line->height() / 2));
        // Selected after the click, since a click drops a selection. The typing then replaces the
        // old text.
        line->selectAll();
        // One character outside ASCII sends the whole text the other way: "粤B12345" is committed
        // in one piece, its letter and digits included, while "TS001" arrives as five key presses.
        bool ascii = true;
        for (QChar c : text)
            ascii = ascii && c.unicode() < 128;
        if (ascii) {
            QTest::keyClicks(line, text);
        } else {
            // Chinese comes from the input method, committed as a whole.
            QInputMethodEvent commit;
            commit.setCommitString(text);
            // Delivered before the call returns, so the event can live on the stack.
            QCoreApplication::sendEvent(line, &commit);
        }
    }

    void click(rt::Control& control) override {
        QWidget* w = widget(control);
        // Qt takes a click on a check box or radio button only over its mark and label. These
        // controls are wider than their short captions, so the centre could miss; 8 pixels from
        // the left edge hits the mark.
        const bool indicator = qobject_cast<QCheckBox*>(w) != nullptr || qobject_cast<QRadioButton*>(w) != nullptr;
        QTest::mouseClick(w, Qt::LeftButton, {}, indicator ? QPoint(8, w->height() / 2) : w->rect().center());
    }

    void press(rt::Key key, rt::Modifiers held) override {
        Qt::KeyboardModifiers mods;
        if (held.shift)
            mods |= Qt::ShiftModifier;
        if (held.ctrl)
            mods |= Qt::ControlModifier;
        if (held.alt)
            mods |= Qt::AltModifier;
        // The cast is right for letters, whose Qt key values are their capital ASCII codes, such
        // as 'O'. Tab, Enter, Escape and F1 have values of their own in Qt and are set in the
        // switch; another special key needs a case there.
        Qt::Key qt_key = static_cast<Qt::Key>(rt::key_code(key));
        switch (key) {
        case rt::Key::Tab:
            // Qt reports Shift+Tab as a key of its own, Backtab, with the Shift modifier still
            // set.
            qt_key = held.shift ? Qt::Key_Backtab : Qt::Key_Tab;
            break;
        case rt::Key::Enter:
            qt_key = Qt::Key_Return;
            break;
        case rt::Key::Escape:
            qt_key = Qt::Key_Escape;
            break;
        case rt::Key::F1:
            qt_key = Qt::Key_F1;
            break;
        default:
            break;
        }
        // Sent to the native window and not to a widget, so Qt passes it to whatever has the
        // focus, as with a real keyboard. The window must have been shown, for before that there
        // is no handle.
        QTest::keyClick(m_view.outer()->windowHandle(), qt_key, mods);
    }

    // Emitting the signal does not move the box's own current entry: entry 2 only reports row 1 as
    // chosen. Any change of selection comes from what listens to the signal.
    void pick(rt::DropDownListBox& list, int index) override {
        auto* box = qobject_cast<QComboBox*>(widget(list));
        ASSERT_NE(box, nullptr);
        // What the dropped-down list does when the person chooses an entry in it (the list itself
        // is a window of its own, whose coming and going the offscreen platform mixes up with the
        // window's; PickingFromTheDroppedDownList drives it).
        emit box->activated(index - 1);
    }

    void select_tab(rt::Tab& tab, int index) override {
        // The tab's widget is a container, and the clickable header is a tab bar somewhere inside
        // it. Page 2 is at index 1 of that bar.
        auto* header = widget(tab)->findChild<QTabBar*>();
        ASSERT_NE(header, nullptr);
        QTest::mouseClick(header, Qt::LeftButton, {}, header->tabRect(index - 1).center());
    }

    void spin(rt::EditMask& mask, int steps) override {
        auto* box = qobject_cast<QAbstractSpinBox*>(widget(mask));
        ASSERT_NE(box, nullptr);
        box->stepBy(steps); // what the box's arrows do
    }

private:
    desktop::WindowView& m_view;
};

// The same morning at the counter, for either front end.
void serve_customer(w_customer& w, Person& person) {
    person.type(*w.sle_name, "TS001");
    // Tab leads from order 10 to order 20, which is mle_note, the edit typed into next.
    person.press(rt::Key::Tab);
    person.type(*w.mle_note, "call back");
    person.click(*w.cbx_vip);
    person.pick(*w.ddlb_kind, 2);
    person.spin(*w.em_count, 3);
    person.click(*w.rb_company);
    // Must come before the typing into sle_code: that edit stands on page 2, and its widget is
    // hidden while page 1 shows.
    person.select_tab(*w.tab_1, 2);
    person.type(*w.sle_code, "粤B12345");
    person.press(rt::Key::Enter);
    person.click(*w.st_name);
    person.press(rt::Key::Escape);
    person.press(rt::Key::Tab, {.shift = true});
    person.press(rt::Key::F1);
    // Alt+O is the accelerator in the caption of cb_ok, "确定(&O)", so the button is reached here by
    // a second route besides Enter.
    person.press(rt::key_of('O'), {.alt = true});
    // Set only now, because earlier it would have refused the change to page 2 as well. The last
    // step then asks for page 1 and is turned down, which leaves page 2 selected at the end.
    w.keep_page = true;
    person.select_tab(*w.tab_1, 1);
}

// What the person sees at the end, from the runtime's side.
std::vector<std::string> state_of(const w_customer& w) {
    // The focused control is compared by name, since each runtime has objects of its own and the
    // pointers would differ. With no focus the entry is "(none)".
    const rt::Control* focused = w.focused();
    return {utf8(w.sle_name->text()), utf8(w.mle_note->text()), utf8(w.sle_code->text()), w.em_count->text(),
            w.cbx_vip->is_checked() ? "vip" : "-", w.rb_company->is_checked() ? "company" : "person",
            std::to_string(w.ddlb_kind->selected_index()), std::to_string(w.tab_1->selected_tab()),
            focused != nullptr ? focused->name() : "(none)"};
}

class WindowViewTest : public desktop::test::DesktopTest {
protected:
    WindowViewTest() {
        classes(&register_customer);
        // The window opens inside a delivery of the front end and not by a bare call, after its
        // class has been registered, because rt::open finds it by name.
        front.deliver("open", [] { rt::open("w_customer"); });
        w = rt::window_instance_as<w_customer>("w_customer");
        view = w != nullptr ? front.view(*w) : nullptr;
        // A constructor cannot use ASSERT, so a failed opening leaves the view null and each test
        // checks that first. The wait matters for keys and focus, which go to the active window.
        if (view != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(view->outer()));
        }
    }

    // Null both when the control has no adapter and when its widget is of another type, so a test
    // for null also checks the kind of widget.
    template <class W> W* widget_of(rt::Control& control) const {
        desktop::ControlAdapter* a = view->adapter(control);
        return a != nullptr ? qobject_cast<W*>(a->widget()) : nullptr;
    }

    // The limits the paste tests meet: 5 bytes for the name, 4 for the editable list's edit.
    void limit_for_pasting() {
        w->sle_name->set_limit(5);
        w->ddlb_kind->set_allow_edit(true);
        w->ddlb_kind->set_limit(4);
    }
    // The line edit the person types into for a control (an edit mask's or an editable list's
    // own), or null for a multi-line edit.
    QLineEdit* typed_line(rt::Control& control) const {
        QWidget* shown = view->adapter(control)->focus_widget();
        auto* line = qobject_cast<QLineEdit*>(shown);
        if (auto* box = qobject_cast<QAbstractSpinBox*>(shown))
            line = box->findChild<QLineEdit*>();
        if (auto* list = qobject_cast<QComboBox*>(shown))
            line = list->lineEdit();
        return line;
    }

    // After a paste: the runtime holds `after`, the edit shows it, and a refusal was told (a
    // message about the paste, beyond the `before` boxes already shown).
    static void expect_kept(rt::EditControl& control, QLineEdit* line, QPlainTextEdit* lines, const char* after,
                            const std::vector<std::string>& boxes, std::size_t before, bool refused) {
        EXPECT_EQ(utf8(control.text()), after);
        const QString on_screen = line != nullptr ? line->text() : lines->toPlainText();
        EXPECT_EQ(on_screen, desktop::qt_lines(control.text()));
        EXPECT_EQ(boxes.size(), before + (refused ? 1 : 0));
        if (refused && boxes.size() > before) {
            EXPECT_NE(boxes.back().find("没有粘贴"), std::string::npos) << boxes.back();
        }
    }

    w_customer* w{nullptr};
    desktop::WindowView* view{nullptr};
};

TEST_F(WindowViewTest, ShowsEachControlAsItsWidgetWithTheRuntimesTexts) {
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->placement(), desktop::Placement::TopLevel);
    EXPECT_EQ(view->outer()->windowTitle(), QString::fromUtf8("客户资料"));
    ASSERT_NE(widget_of<QLabel>(*w->st_name), nullptr);
    EXPECT_EQ(widget_of<QLabel>(*w->st_name)->text(), QString::fromUtf8("客户名称："));
    EXPECT_EQ(widget_of<QCheckBox>(*w->cbx_vip)->text(), QString::fromUtf8("贵宾"));
    EXPECT_EQ(widget_of<QRadioButton>(*w->rb_person)->isChecked(), true);
    EXPECT_EQ(widget_of<QPushButton>(*w->cb_ok)->text(), QString::fromUtf8("确定(&O)"));
    // The accelerator is the runtime's key routing's, not a shortcut of Qt's.
    EXPECT_TRUE(widget_of<QPushButton>(*w->cb_ok)->shortcut().isEmpty());
    auto* kinds = widget_of<QComboBox>(*w->ddlb_kind);
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->count(), 2);
    EXPECT_EQ(kinds->itemText(1), QString::fromUtf8("货车"));
    EXPECT_NE(widget_of<QAbstractSpinBox>(*w->em_count), nullptr);
    EXPECT_NE(widget_of<QPlainTextEdit>(*w->mle_note), nullptr);
    auto* header = view->adapter(*w->tab_1)->widget()->findChild<QTabBar*>();
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->count(), 2);
    EXPECT_EQ(header->tabText(1), QString::fromUtf8("车辆"));
    // A control on a page stands inside its page's widget; only the selected page shows.
    QWidget* code = view->adapter(*w->sle_code)->widget();
    EXPECT_EQ(code->parentWidget(), view->adapter(*w->tabpage_2)->widget());
    EXPECT_FALSE(code->isVisible());
    EXPECT_TRUE(view->adapter(*w->tabpage_1)->widget()->isVisible());
}

TEST_F(WindowViewTest, PlacesControlsInPixelsOfTheScreensFont) {
    ASSERT_NE(view, nullptr);
    // Layout units follow the application font's character cell, at least the standard one.
    const QFontMetrics font(QApplication::font());
    // At 96 dpi the least cell is 7 by 16 pixels. At 144 dpi the scale is 1.5, so the least width
    // is qRound(10.5) = 11 and the least height 24; a larger application font wins over both.
    const double scale = rt::screen_metrics().dpi / 96.0;
    EXPECT_EQ(rt::screen_metrics().char_width, std::max(font.averageCharWidth(), qRound(7 * scale)));
    EXPECT_EQ(rt::screen_metrics().char_height, std::max(font.height(), qRound(16 * scale)));
    EXPECT_EQ(rt::screen_metrics().dpi, qRound(QGuiApplication::primaryScreen()->logicalDotsPerInch()));

    const struct {
        const char* name;
        rt::Control* control;
    } cases[] = {{"st_name", w->st_name}, {"sle_name", w->sle_name}, {"cbx_vip", w->cbx_vip}, {"cb_ok", w->cb_ok},
                 {"sle_code", w->sle_code}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Widget geometry counts from the parent widget. That is why sle_code fits the same
        // formula as the others: its x and y count from its page, and so does its widget.
        const QRect expected(px(c.control->x(), rt::Axis::Horizontal), px(c.control->y(), rt::Axis::Vertical),
                             px(c.control->width(), rt::Axis::Horizontal), px(c.control->height(), rt::Axis::Vertical));
        EXPECT_EQ(view->adapter(*c.control)->widget()->geometry(), expected);
    }
    EXPECT_EQ(view->workspace()->size(), QSize(px(w->workspace_width(), rt::Axis::Horizontal),
                                               px(w->workspace_height(), rt::Axis::Vertical)));
    // A drop-down list keeps its own height; the control's height is its dropped-down list.
    EXPECT_LT(view->adapter(*w->ddlb_kind)->widget()->height(), px(w->ddlb_kind->height(), rt::Axis::Vertical));
}

TEST_F(WindowViewTest, TheRuntimesChangesShowOnTheWidgets) {
    ASSERT_NE(view, nullptr);
    w->st_name->set_text(gbk("车主："));
    EXPECT_EQ(widget_of<QLabel>(*w->st_name)->text(), QString::fromUtf8("车主："));
    w->sle_name->set_text(gbk("张三"));
    EXPECT_EQ(widget_of<QLineEdit>(*w->sle_name)->text(), QString::fromUtf8("张三"));
    // The runtime separates lines with CR LF, the Qt editor with LF alone, so the expected text
    // differs from the one set.
    w->mle_note->set_text(gbk("一\r\n二"));
    EXPECT_EQ(widget_of<QPlainTextEdit>(*w->mle_note)->toPlainText(), QString::fromUtf8("一\n二"));
    w->cbx_vip->set_checked(true);
    EXPECT_TRUE(widget_of<QCheckBox>(*w->cbx_vip)->isChecked());
    w->rb_company->set_checked(true); // unchecks rb_person in the runtime, and so on screen
    EXPECT_FALSE(widget_of<QRadioButton>(*w->rb_person)->isChecked());
    w->ddlb_kind->add_item(std::string_view(gbk("客车")));
    // Entry 3 exists only through the add just before, so this also shows that the widget got the
    // new entry before the selection moved to it.
    w->ddlb_kind->select_item(3);
    EXPECT_EQ(widget_of<QComboBox>(*w->ddlb_kind)->currentText(), QString::fromUtf8("客车"));
    w->cb_ok->move(100, 200);
    EXPECT_EQ(view->adapter(*w->cb_ok)->widget()->pos(),
              QPoint(px(100, rt::Axis::Horizontal), px(200, rt::Axis::Vertical)));
    w->cb_cancel->set_enabled(false);
    EXPECT_FALSE(view->adapter(*w->cb_cancel)->widget()->isEnabled());
    w->cbx_vip->hide();
    EXPECT_FALSE(view->adapter(*w->cbx_vip)->widget()->isVisible());
    w->tab_1->select_tab(2);
    EXPECT_TRUE(view->adapter(*w->sle_code)->widget()->isVisible());
    EXPECT_FALSE(view->adapter(*w->tabpage_1)->widget()->isVisible());
    w->set_title(gbk("客户资料（修改）"));
    EXPECT_EQ(view->outer()->windowTitle(), QString::fromUtf8("客户资料（修改）"));
    w->set_back_color(rt::rgb(255, 0, 0));
    EXPECT_EQ(view->workspace()->palette().color(QPalette::Window), QColor(255, 0, 0));
    w->set_size(3000, 1800);
    // The new size reaches the work space through queued events, which have to run before it is
    // measured. The changes above are checked at once, without this step.
    QCoreApplication::processEvents();
    EXPECT_EQ(view->workspace()->size(), view->workspace_pixels());
    EXPECT_EQ(view->workspace_pixels().width(), px(w->workspace_width(), rt::Axis::Horizontal));
}

TEST_F(WindowViewTest, ThePersonsInputRaisesWhatTheTestDriversRaises) {
    ASSERT_NE(view, nullptr);
    // A copy, as the log is a shared one and is cleared on the next line. The opening is kept
    // apart so that it can be compared by itself.
    const std::vector<std::string> opening = desktop::test::event_log();
    desktop::test::event_log().clear();
    ScreenPerson screen(*view);
    serve_customer(*w, screen);
    const std::vector<std::string> on_screen = desktop::test::event_log();
    // Taken as text before the second runtime starts, so that nothing done there can alter it.
    const std::vector<std::string> screen_state = state_of(*w);

    // The same window and the same actions with the headless front end and the test driver.
    std::vector<std::string> headless_opening, by_driver, driver_state;
    {
        // The block bounds the life of the second runtime, which is gone before the checks below
        // return to the first window. The driver is declared after the runtime and so is destroyed
        // before it.
        desktop::test::event_log().clear();
        rt::Runtime headless;
        rt::install_ui(headless);
        headless.globals().create_object("message");
        headless.install_front_end<rt::HeadlessFrontEnd>();
        headless.libraries().add("test", &register_customer);
        DriverPerson driver;
        driver.driver.open("w_customer");
        headless_opening = desktop::test::event_log();
        desktop::test::event_log().clear();
        serve_customer(driver.driver.window_as<w_customer>("w_customer"), driver);
        by_driver = desktop::test::event_log();
        driver_state = state_of(driver.driver.window_as<w_customer>("w_customer"));
    }
    EXPECT_EQ(opening, headless_opening);
    EXPECT_EQ(on_screen, by_driver);
    EXPECT_EQ(screen_state, driver_state);
    // The actions did reach the window.
    EXPECT_THAT(on_screen, testing::Contains("sle_name.modified TS001"));
    EXPECT_THAT(on_screen, testing::Contains("sle_code.modified " + std::string("粤B12345")));
    EXPECT_THAT(on_screen, testing::Contains("cb_ok.clicked"));
    EXPECT_THAT(on_screen, testing::Contains("cb_cancel.clicked"));
    // The screen shows what the runtime holds, the focus included.
    EXPECT_EQ(widget_of<QLineEdit>(*w->sle_code)->text(), QString::fromUtf8("粤B12345"));
    EXPECT_EQ(widget_of<QAbstractSpinBox>(*w->em_count)->text(), QString::fromStdString(w->em_count->text()));
    EXPECT_EQ(view->adapter(*w->tab_1)->widget()->findChild<QTabBar*>()->currentIndex(), w->tab_1->selected_tab() - 1);
    ASSERT_NE(w->focused(), nullptr);
    // The adapter's focus widget is asked for, and not its main one, because a control may be
    // shown by a container whose inner part takes the keys.
    EXPECT_EQ(QApplication::focusWidget(), view->adapter(*w->focused())->focus_widget());
}

TEST_F(WindowViewTest, TheRuntimeRefusesWhatItRefusesOnScreenToo) {
    ASSERT_NE(view, nullptr);
    // An edit mask takes only what its mask allows; the widget shows what the runtime kept.
    auto* count = widget_of<QAbstractSpinBox>(*w->em_count);
    ASSERT_NE(count, nullptr);
    QTest::mouseClick(count, Qt::LeftButton, {}, QPoint(5, count->height() / 2));
    // The text of a spin box is edited in a line edit inside it, so selecting and typing address
    // that child. The "x" is dropped and "2" becomes the second digit.
    count->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(count->findChild<QLineEdit*>(), "4x2");
    EXPECT_EQ(w->em_count->text(), "42");
    EXPECT_EQ(count->text(), QString("42"));
    // A limit cuts the typing at a whole character.
    w->sle_name->set_limit(5);
    ScreenPerson(*view).type(*w->sle_name, "张三丰");
    EXPECT_EQ(utf8(w->sle_name->text()), "张三");
    EXPECT_EQ(widget_of<QLineEdit>(*w->sle_name)->text(), QString::fromUtf8("张三"));
    // A page the window keeps stays selected on the header as well.
    w->keep_page = true;
    ScreenPerson(*view).select_tab(*w->tab_1, 2);
    EXPECT_EQ(w->tab_1->selected_tab(), 1);
    EXPECT_EQ(view->adapter(*w->tab_1)->widget()->findChild<QTabBar*>()->currentIndex(), 0);
}

// A paste on screen is the runtime's paste, whichever way the person pastes: taken where the
// cursor stands (over the selection), refused whole with a message over the limit, and the edit
// shows what the runtime kept. Without the routing Qt pasted and the typing cut the text.
TEST_F(WindowViewTest, APasteOnScreenIsTheRuntimesPasteWhicheverWayItIsMade) {
    ASSERT_NE(view, nullptr);
    limit_for_pasting();
    desktop::test::BoxAnswerer boxes;
    struct Case {
        rt::EditControl* control;
        const char* before; // selected whole before the paste (UTF-8); null: the cursor at the end
        const char* clip;
        const char* after;  // the runtime's text afterwards
        bool refused;
    };
    const std::vector<Case> cases{
        {w->sle_name, nullptr, "李四", "李四", false},
        {w->sle_name, nullptr, "王", "李四", true},        // 6 bytes with what stands there
        {w->sle_name, "李四", "张三丰", "李四", true},     // 6 bytes alone
        {w->sle_name, "李四", "Wu", "Wu", false},         // over the selection
        {w->em_count, "1", "42", "42", false},
        {w->mle_note, nullptr, "a\nb", "a\r\nb", false}, // lines as the runtime writes them
        {w->ddlb_kind, "轿车", "客车", "客车", false},         // an editable list's own edit
        {w->ddlb_kind, "客车", "大货车", "客车", true},
    };
    for (const desktop::test::PasteBy way :
         {desktop::test::PasteBy::CtrlV, desktop::test::PasteBy::ShiftInsert, desktop::test::PasteBy::ContextMenu}) {
        w->sle_name->set_text("");
        w->mle_note->set_text("");
        w->ddlb_kind->set_text("");
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(desktop::test::paste_name(way)) + " into " + c.control->name() + ": " + c.clip);
            auto* line = typed_line(*c.control);
            auto* lines = qobject_cast<QPlainTextEdit*>(view->adapter(*c.control)->focus_widget());
            ASSERT_TRUE(line != nullptr || lines != nullptr);
            front.deliver("focus", [&] { c.control->user_focus(); });
            if (c.before != nullptr) {
                front.deliver("set", [&] { c.control->set_text(gbk(c.before)); });
                if (line != nullptr)
                    line->selectAll();
            } else if (line != nullptr) {
                line->end(false);
            } else {
                lines->moveCursor(QTextCursor::End);
            }
            QGuiApplication::clipboard()->setText(QString::fromUtf8(c.clip));
            const std::size_t boxes_before = boxes.texts.size();
            desktop::test::paste_into(line != nullptr ? static_cast<QWidget&>(*line) : *lines, way);
            expect_kept(*c.control, line, lines, c.after, boxes.texts, boxes_before, c.refused);
        }
    }
}

// Text dropped by the mouse into an edit is the runtime's paste at the place it is dropped:
// refused whole with a message over the limit (Qt inserted it and the typing cut it with a
// beep), the edit showing what the runtime kept.
TEST_F(WindowViewTest, TextDroppedIntoAnEditIsTheRuntimesPasteWhereItIsDropped) {
    ASSERT_NE(view, nullptr);
    limit_for_pasting();
    desktop::test::BoxAnswerer boxes;
    struct Case {
        rt::EditControl* control;
        const char* before; // the text standing there (UTF-8)
        bool at_start;      // dropped in front of it, else after it
        const char* dropped;
        const char* after;  // the runtime's text afterwards
        bool refused;
    };
    const std::vector<Case> cases{
        {w->sle_name, "", false, "李四", "李四", false},
        {w->sle_name, "李四", true, "W", "W李四", false},
        {w->sle_name, "李四", false, "王", "李四", true}, // 6 bytes with what stands there
        {w->sle_name, "", true, "张三丰", "", true},      // 6 bytes alone
        {w->mle_note, "x", false, "a\nb", "xa\r\nb", false},
        {w->ddlb_kind, "轿车", false, "车", "轿车", true},
        {w->ddlb_kind, "车", true, "客", "客车", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.control->name() + ": " + c.dropped);
        auto* line = typed_line(*c.control);
        auto* lines = qobject_cast<QPlainTextEdit*>(view->adapter(*c.control)->focus_widget());
        ASSERT_TRUE(line != nullptr || lines != nullptr);
        front.deliver("set", [&] { c.control->set_text(gbk(c.before)); });
        QWidget& target = line != nullptr ? static_cast<QWidget&>(*line) : *lines->viewport();
        const QPoint at = c.at_start ? QPoint(2, target.height() / 2) : QPoint(target.width() - 3, target.height() - 3);
        const std::size_t boxes_before = boxes.texts.size();
        desktop::test::drop_into(target, at, QString::fromUtf8(c.dropped));
        expect_kept(*c.control, line, lines, c.after, boxes.texts, boxes_before, c.refused);
    }
}

// On an X server the middle button pastes the selection where it is clicked: a paste like the
// others, refused whole over the limit.
TEST_F(WindowViewTest, TheMiddleButtonsPasteIsTheRuntimesPasteToo) {
    ASSERT_NE(view, nullptr);
    if (!QGuiApplication::clipboard()->supportsSelection())
        GTEST_SKIP() << "the platform has no selection to paste";
    w->sle_name->set_limit(5);
    desktop::test::BoxAnswerer boxes;
    auto* line = qobject_cast<QLineEdit*>(view->adapter(*w->sle_name)->focus_widget());
    ASSERT_NE(line, nullptr);
    const QPoint end(line->width() - 3, line->height() / 2);
    QGuiApplication::clipboard()->setText(QString::fromUtf8("李四"), QClipboard::Selection);
    QTest::mouseClick(line, Qt::MiddleButton, {}, end);
    QCoreApplication::processEvents();
    EXPECT_EQ(utf8(w->sle_name->text()), "李四");
    EXPECT_EQ(line->text(), QString::fromUtf8("李四"));
    EXPECT_TRUE(boxes.texts.empty());
    QGuiApplication::clipboard()->setText(QString::fromUtf8("王"), QClipboard::Selection);
    QTest::mouseClick(line, Qt::MiddleButton, {}, end);
    QCoreApplication::processEvents();
    EXPECT_EQ(utf8(w->sle_name->text()), "李四");
    EXPECT_EQ(line->text(), QString::fromUtf8("李四"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts.back().find("没有粘贴"), std::string::npos) << boxes.texts.back();
}

TEST_F(WindowViewTest, PickingFromTheDroppedDownList) {
    ASSERT_NE(view, nullptr);
    auto* box = widget_of<QComboBox>(*w->ddlb_kind);
    ASSERT_NE(box, nullptr);
    QTest::mouseClick(box, Qt::LeftButton);
    QAbstractItemView* items = box->view();
    ASSERT_TRUE(items->isVisible()) << "the list did not drop down";
    EXPECT_TRUE(QTest::qWaitForWindowActive(items->window()));
    // Cleared after the list is open, so the focus events of the click are left out and the log
    // should hold the choice alone.
    desktop::test::event_log().clear();
    // Row 1 is the runtime's entry 2. This only moves the highlight; the Return key makes the
    // choice.
    items->setCurrentIndex(box->model()->index(1, 0));
    QTest::keyClick(items, Qt::Key_Return);
    EXPECT_EQ(w->ddlb_kind->selected_index(), 2);
    EXPECT_EQ(utf8(w->ddlb_kind->text()), "货车");
    EXPECT_EQ(desktop::test::event_log(), (std::vector<std::string>{"ddlb_kind.selectionchanged 2"}));
    EXPECT_EQ(w->focused(), w->ddlb_kind);
}

TEST_F(WindowViewTest, ThePersonsResizingReachesTheRuntime) {
    ASSERT_NE(view, nullptr);
    desktop::test::event_log().clear();
    // Worked out before the resizing. The outer window grows by the same 70 by 40 pixels, and what
    // surrounds the work space keeps its size, so the work space has to gain exactly that much.
    const QSize bigger = view->workspace()->size() + QSize(70, 40);
    view->outer()->resize(view->outer()->size() + QSize(70, 40));
    QCoreApplication::processEvents();
    // The runtime keeps units, so the pixels are turned into units and back here; the round trip
    // must end on the same pixel.
    EXPECT_EQ(px(w->workspace_width(), rt::Axis::Horizontal), bigger.width());
    EXPECT_EQ(px(w->workspace_height(), rt::Axis::Vertical), bigger.height());
    // One resizing must raise one event, not a series. ASSERT also guards the access to entry 0
    // below.
    ASSERT_EQ(desktop::test::event_log().size(), 1u);
    EXPECT_EQ(desktop::test::event_log()[0],
              "resize " + std::to_string(w->workspace_width()) + "x" + std::to_string(w->workspace_height()));
}

TEST_F(WindowViewTest, GrabbedWindowShowsChineseText) {
    ASSERT_NE(view, nullptr);
    w->sle_name->set_text(gbk("张三"));
    w->mle_note->set_text(gbk("客户要求下周回访\r\n电话：13800000000"));
    const QImage shot = view->outer()->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    // VQ_DESKTOP_SHOTS=<folder> keeps the picture, to look at.
    if (const char* folder = std::getenv("VQ_DESKTOP_SHOTS"))
        shot.save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("window.png")));
    // The label's glyphs are drawn: its area is not one flat colour.
    const QRect label = view->adapter(*w->st_name)->widget()->geometry().translated(view->workspace()->pos());
    const QImage area = shot.copy(label);
    int ink = 0;
    // The corner pixel stands for the background, and each pixel of another colour counts as ink.
    // More than 20 are asked for, so a few stray ones do not pass for text.
    const QRgb paper = area.pixel(0, 0);
    for (int y = 0; y < area.height(); ++y) {
        for (int x = 0; x < area.width(); ++x)
            ink += area.pixel(x, y) != paper ? 1 : 0;
    }
    EXPECT_GT(ink, 20);
}

// A toolbar-like picture button, a label one line tall that is too narrow for its text, and a
// group box made after the edit it frames (so standing in front of it) and brought in front of the
// button on its bottom line.
class w_looks : public rt::Window {
public:
    w_looks() {
        set_size(2400, 1200);
        pb_new = &rt::add_control<rt::PictureButton>(*this, "pb_new");
        pb_new->move(9, 8);
        pb_new->resize(240, 200);
        pb_new->set_text(gbk("新建"));
        pb_new->set_picture_name("pics\\new.png");
        pb_new->set_original_size(true);
        pb_new->set_tooltip(gbk("新建一条记录"));
        st_plate = &rt::add_control<rt::StaticText>(*this, "st_plate");
        st_plate->move(400, 300);
        st_plate->resize(60, 64);
        st_plate->set_alignment(rt::Alignment::Right);
        st_plate->set_text(gbk("车牌号码:"));
        sle_plate = &rt::add_control<rt::SingleLineEdit>(*this, "sle_plate");
        sle_plate->move(470, 290);
        sle_plate->resize(500, 84);
        sle_plate->set_back_color(rt::rgb(255, 255, 0));
        gb_query = &rt::add_control<rt::GroupBox>(*this, "gb_query");
        gb_query->move(300, 220);
        gb_query->resize(1000, 200);
        gb_query->set_text(gbk("查询条件"));
        // A button inside the frame whose bottom edge lies on the frame's bottom line, made before
        // the frame (so standing behind it), as the query lines of the report windows stand.
        cb_query = &rt::add_control<rt::CommandButton>(*this, "cb_query");
        cb_query->move(1000, 324);
        cb_query->resize(280, 96);
        cb_query->set_text(gbk("查询"));
        gb_query->bring_to_top();
        // A rule drawn across the button, made after it.
        ln_rule = &rt::add_control<rt::Line>(*this, "ln_rule");
        ln_rule->set_begin_x(0);
        ln_rule->set_begin_y(128);
        ln_rule->set_end_x(2000);
        ln_rule->set_end_y(128);
        ln_rule->set_line_thickness(4);
    }

    rt::PictureButton* pb_new;
    rt::StaticText* st_plate;
    rt::SingleLineEdit* sle_plate;
    rt::GroupBox* gb_query;
    rt::CommandButton* cb_query;
    rt::Line* ln_rule;
};

class ControlLooksTest : public desktop::test::DesktopTest {
protected:
    ControlLooksTest() {
        // The button's picture: a red square in the working directory's pics folder.
        previous = QDir::currentPath();
        QDir(folder.path()).mkpath(QStringLiteral("pics"));
        QPixmap square(16, 16);
        square.fill(Qt::red);
        // PNG keeps colours exactly, so the test can later count the pixels that are pure red. The
        // picture and the change of directory come before the opening, when the window needs them.
        square.save(QDir(folder.path()).filePath(QStringLiteral("pics/new.png")));
        QDir::setCurrent(folder.path());
        classes([](rt::Library& lib) { lib.add_class<w_looks>("w_looks", "window"); });
        front.deliver("open", [] { rt::open("w_looks"); });
        w = rt::window_instance_as<w_looks>("w_looks");
        view = w != nullptr ? front.view(*w) : nullptr;
        if (view != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(view->outer()));
        }
    }
    // The working directory belongs to the whole process, so it is put back for later tests. This
    // body runs before the members are destroyed, so the temporary folder is no longer the current
    // one when it is removed.
    ~ControlLooksTest() override { QDir::setCurrent(previous); }

    QWidget* widget(rt::Control& control) const { return view->adapter(control)->widget(); }

    QTemporaryDir folder;
    QString previous;
    w_looks* w{nullptr};
    desktop::WindowView* view{nullptr};
};

TEST_F(ControlLooksTest, APictureButtonShowsItsPictureAboveItsCaptionAndItsTipOnHover) {
    ASSERT_NE(view, nullptr);
    auto* button = qobject_cast<QAbstractButton*>(widget(*w->pb_new));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QString::fromUtf8("新建"));
    EXPECT_EQ(button->toolTip(), QString::fromUtf8("新建一条记录"));

    // The picture in the upper part, at its own size; the caption's ink below it.
    const QImage image = button->grab().toImage();
    int red = 0;
    int lowest_red = 0;
    int highest_ink = image.height();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // An exact match counts the picture's pixels. Drawn unscaled and uncovered it gives 16
            // * 16 = 256; scaling or smoothing would change the number.
            if (c == QColor(Qt::red)) {
                ++red;
                lowest_red = y;
            } else if (qGray(c.rgb()) < 100 && x > 4 && x < image.width() - 4 && y > 4 && y < image.height() - 4) {
                // Dark pixels count as caption only more than 4 pixels from each edge, so the
                // button's frame is not taken for text. Since y grows downwards, the smallest such
                // y is the top of the caption.
                highest_ink = std::min(highest_ink, y);
            }
        }
    }
    EXPECT_EQ(red, 16 * 16);
    EXPECT_LT(lowest_red, highest_ink);

    // The pointer resting on the button shows the tip.
    const QPoint centre = button->rect().center();
    // Qt asks for a tip with this event once the pointer has rested; sending it directly spares
    // the waiting time and does not depend on the real pointer.
    QHelpEvent hover(QEvent::ToolTip, centre, button->mapToGlobal(centre));
    QApplication::sendEvent(button, &hover);
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QString::fromUtf8("新建一条记录"));
    // The tip is shared by the whole application and would otherwise stay up into the next test.
    QToolTip::hideText();

    // The runtime's change of tip reaches the button.
    w->pb_new->set_tooltip(gbk("另存"));
    EXPECT_EQ(button->toolTip(), QString::fromUtf8("另存"));
}

TEST_F(ControlLooksTest, ALineIsDrawnBehindTheControlsWhateverTheirOrder) {
    ASSERT_NE(view, nullptr);
    // Makes sure the rule really stands in front by the runtime's order; otherwise its being
    // covered below would show nothing about lines.
    ASSERT_GT(w->ln_rule->z_order(), w->pb_new->z_order());
    QWidget* button = widget(*w->pb_new);
    const int y = px(128, rt::Axis::Vertical);
    const QImage image = view->workspace()->grab().toImage();
    // Beside the button the rule is drawn; on the button it is covered.
    EXPECT_LT(qGray(image.pixel(button->geometry().right() + 10, y)), 60);
    EXPECT_GT(qGray(image.pixel(button->x() + 5, y)), 150);
}

TEST_F(ControlLooksTest, ALabelOneLineTallKeepsItsWholeLineBesideItsAlignedEdge) {
    ASSERT_NE(view, nullptr);
    auto* label = qobject_cast<QLabel*>(widget(*w->st_plate));
    ASSERT_NE(label, nullptr);
    EXPECT_FALSE(label->wordWrap());
    const QRect placed(px(400, rt::Axis::Horizontal), px(300, rt::Axis::Vertical), px(60, rt::Axis::Horizontal),
                       px(64, rt::Axis::Vertical));
    // Right aligned: the right edge stays where the window puts it, the line reaches to the left.
    EXPECT_EQ(label->geometry().right(), placed.right());
    EXPECT_EQ(label->geometry().top(), placed.top());
    EXPECT_GE(label->width(), QFontMetrics(label->font()).horizontalAdvance(label->text()));

    // A text that fits keeps the label's own size.
    w->st_plate->set_text(gbk("车"));
    EXPECT_EQ(label->geometry(), placed);

    // A line that would reach past the window's edge wraps in the label's width instead, the label
    // as tall as its lines, all inside the window.
    w->st_plate->set_alignment(rt::Alignment::Left);
    w->st_plate->resize(1800, 64);
    w->st_plate->set_text(gbk("使用说明 : 此处默认打开最近30天的数据，如果要查询全部，请选择时间进行查询，"
                              "如果还不能满足可以点万能条件过滤或者输入单号进行过滤，找出您要的记录。"));
    const QRect box(placed.left(), placed.top(), px(1800, rt::Axis::Horizontal), px(64, rt::Axis::Vertical));
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->geometry().topLeft(), box.topLeft());
    EXPECT_EQ(label->width(), box.width());
    EXPECT_GE(label->height(), label->heightForWidth(label->width()));
    EXPECT_GT(label->height(), box.height());
    EXPECT_TRUE(label->parentWidget()->rect().contains(label->geometry()));
}

TEST_F(ControlLooksTest, AGroupBoxInFrontOfAnEditLetsTheEditShowThrough) {
    ASSERT_NE(view, nullptr);
    QWidget* box = widget(*w->gb_query);
    QWidget* edit = widget(*w->sle_plate);
    ASSERT_GT(w->gb_query->z_order(), w->sle_plate->z_order());
    EXPECT_FALSE(box->autoFillBackground());
    const QImage image = view->workspace()->grab().toImage();
    // The point lies three quarters of the way across the edit, well inside the group box. A box
    // that filled its background would hide the yellow there.
    EXPECT_EQ(image.pixelColor(edit->geometry().center() + QPoint(edit->width() / 4, 0)), QColor(255, 255, 0));
    // The caption stands on the frame's top line, above the edit.
    EXPECT_LT(box->y() + QFontMetrics(box->font()).height(), edit->y() + edit->height());
}

} // namespace


namespace {

// A query button whose face is a disabled picture lying on it.
class w_face : public rt::Window {
public:
    w_face() {
        set_size(2400, 1200);
        cb_1 = &rt::add_control<rt::CommandButton>(*this, "cb_1");
        cb_1->move(1801, 280);
        cb_1->resize(114, 100);
        p_1 = &rt::add_control<rt::Picture>(*this, "p_1");
        p_1->move(1824, 296);
        p_1->resize(73, 60);
        p_1->set_enabled(false);
    }
    void cb_1_clicked() { note("cb_1"); }
    void p_1_clicked() { note("p_1"); }

    rt::CommandButton* cb_1;
    rt::Picture* p_1;
};

class PictureFaceTest : public desktop::test::DesktopTest {};

TEST_F(PictureFaceTest, AClickOnADisabledPictureReachesTheButtonUnderIt) {
    classes([](rt::Library& lib) {
        lib.add_class<w_face>("w_face", "window")
            .event("cb_1.clicked", &w_face::cb_1_clicked)
            .event("p_1.clicked", &w_face::p_1_clicked);
    });
    front.deliver("open", [] { rt::open("w_face"); });
    auto* w = rt::window_instance_as<w_face>("w_face");
    ASSERT_NE(w, nullptr);
    desktop::WindowView* view = front.view(*w);
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(view->outer()));
    QWidget* area = view->workspace();
    const QPoint centre = view->adapter(*w->p_1)->widget()->geometry().center();
    QWidget* hit = area->childAt(centre);
    ASSERT_NE(hit, nullptr);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(area, centre));
    EXPECT_EQ(desktop::test::event_log(), std::vector<std::string>{"cb_1"});

    // Enabled, the picture takes its own click.
    desktop::test::event_log().clear();
    w->p_1->set_enabled(true);
    hit = area->childAt(centre);
    ASSERT_NE(hit, nullptr);
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFrom(area, centre));
    EXPECT_EQ(desktop::test::event_log(), std::vector<std::string>{"p_1"});
}

// The frame's lines stand behind what it frames: the button on the frame's bottom line is drawn
// in the window exactly as alone, its border whole, whatever the front-to-back order says.
TEST_F(ControlLooksTest, AGroupBoxsFrameNeverCutsAButtonOnItsEdge) {
    ASSERT_NE(view, nullptr);
    ASSERT_GT(w->gb_query->z_order(), w->cb_query->z_order());
    QWidget* box = widget(*w->gb_query);
    QWidget* button = widget(*w->cb_query);
    // The button reaches the frame's bottom line.
    ASSERT_GE(button->geometry().bottom(), box->geometry().bottom() - 2);
    const QImage window = view->workspace()->grab().toImage();
    const QImage alone = button->grab().toImage();
    ASSERT_EQ(alone.size(), button->size());
    // Its rounded corners let what lies behind show through.
    int differing = 0;
    for (int y = 0; y < alone.height(); ++y)
        for (int x = 3; x < alone.width() - 3; ++x)
            if (window.pixel(button->pos() + QPoint(x, y)) != alone.pixel(x, y))
                ++differing;
    EXPECT_EQ(differing, 0);
}

// ---- where a popup or response window opens ----

// A response window placed as its case says: at the screen's corner (no place of its own),
// centred by the runtime, or at a place of its own.
struct PickPlace {
    const char* name;
    bool centred;
    std::int32_t x, y;
    bool over_opener;
};

class w_place_pick : public rt::Window {
public:
    w_place_pick() {
        set_window_type(rt::WindowType::Response);
        set_title(gbk("选择客户"));
        set_size(1600, 800);
        set_centered(place.centred);
        move(place.x, place.y);
    }
    static inline PickPlace place{};
};

class w_place_opener : public rt::Window {
public:
    w_place_opener() {
        set_title(gbk("开单"));
        set_size(2400, 1600);
        move(600, 400);
    }
};

class OpenerPlaceTest : public desktop::test::DesktopTest {
protected:
    OpenerPlaceTest() {
        classes([](rt::Library& lib) {
            lib.add_class<w_place_pick>("w_place_pick", "window");
            lib.add_class<w_place_opener>("w_place_opener", "window");
        });
    }
};

TEST_F(OpenerPlaceTest, APickerWithoutAPlaceOfItsOwnOpensCentredOverItsOpenerWithItsTitle) {
    const PickPlace cases[] = {
        {"at the corner", false, 0, 0, true},
        {"centred", true, 0, 0, true},
        {"at its own place", false, 300, 200, false},
    };
    front.deliver("open", [] { rt::open("w_place_opener"); });
    rt::Window* opener = rt::window_instance("w_place_opener");
    ASSERT_NE(opener, nullptr);
    QWidget* opener_widget = front.view(*opener)->outer();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(opener_widget));
    for (const PickPlace& place : cases) {
        SCOPED_TRACE(place.name);
        w_place_pick::place = place;
        QRect shown;
        QString title;
        QTimer::singleShot(0, [&] {
            rt::Window* pick = rt::window_instance("w_place_pick");
            ASSERT_NE(pick, nullptr);
            QWidget* dialog = front.view(*pick)->outer();
            shown = dialog->frameGeometry();
            title = dialog->windowTitle();
            front.deliver("close", [pick] { rt::close(*pick); });
        });
        front.deliver("open", [opener] { rt::open("w_place_pick", opener); });
        ASSERT_FALSE(shown.isNull());
        EXPECT_EQ(title, QString::fromUtf8("选择客户"));
        if (place.over_opener) {
            const QPoint gap = shown.center() - opener_widget->frameGeometry().center();
            // Halves rounded on each axis.
            EXPECT_LE(std::abs(gap.x()), 2) << "shown at " << shown.x() << "," << shown.y();
            EXPECT_LE(std::abs(gap.y()), 2) << "shown at " << shown.x() << "," << shown.y();
        } else {
            EXPECT_EQ(shown.topLeft(), QPoint(px(place.x, rt::Axis::Horizontal), px(place.y, rt::Axis::Vertical)));
        }
    }
}

} // namespace
