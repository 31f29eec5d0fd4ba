// The DataWindow control and the graph control on screen: Chinese texts drawn in their cells
// (kept as a screenshot beside the test program), a click on a cell or a header text and typing
// into the cell reaching the control as the test driver's would, check boxes, scrolling, and a
// graph drawn by the runtime's graph drawing.

#include "desktop/control_adapter.h"
#include "desktop/datawindow_model.h"
#include "desktop/desktop_test_fixture.h"
#include "desktop/graph_view.h"
#include "desktop/window_view.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/dw_object.h"
#include "runtime/controls/graph_control.h"
#include "runtime/controls/install.h"
#include "runtime/core/date_time.h"
#include "runtime/core/format.h"
#include "runtime/dw/object_library.h"
#include "runtime/paint/units.h"
#include "runtime/object/event_dispatch.h"
#include "runtime/ui/day_chooser.h"
#include "runtime/ui/keys.h"
#include "runtime/ui/user_object.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include <QClipboard>
#include <QAbstractItemModelTester>
#include <QAbstractItemView>
#include <QComboBox>
#include <QDate>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QCalendarWidget>
#include <QTableView>
#include <QTest>
#include <QWindow>

#include <cstdlib>
#include <string>

namespace {

using desktop::test::gbk;
using desktop::test::note;
using desktop::test::utf8;

// A grid of plates and owners: cp char(10), cz char(20), je decimal(2), xz a check box Y/N, lx a
// drop-down list of its code table, rq a date mask with a drop-down calendar, bz an edit of several
// lines; the header texts
// cp_t, cz_t (Chinese), je_t; 80 high header, rows 72 high.
void register_objects() {
    rt::Library& library = rt::libraries().add("desktop_view_tests", {});
    rt::dw::add_object(library, "d_desk_grid", R"(release 9;
datawindow(units=0 color=16777215 processing=1 )
header(height=80 color="12639424" )
summary(height=0 color="536870912" )
footer(height=0 color="536870912" )
detail(height=72 color="16777215" )
table(column=(type=char(10) name=cp dbname="cp" )
 column=(type=char(20) name=cz dbname="cz" )
 column=(type=decimal(2) name=je dbname="je" )
 column=(type=char(1) name=xz dbname="xz" initial="N" )
 column=(type=char(1) name=lx dbname="lx" values="轿车~t1/货车~t2/" )
 column=(type=date name=rq dbname="rq" )
 column=(type=char(100) name=bz dbname="bz" ) )
text(band=header alignment="2" text="车牌" border="0" color="0" x="9" y="8" height="56" width="300" name=cp_t font.face="宋体" font.height="-12" )
text(band=header alignment="2" text="车主" border="0" color="0" x="319" y="8" height="56" width="400" name=cz_t font.face="宋体" font.height="-12" )
text(band=header alignment="2" text="金额" border="0" color="0" x="729" y="8" height="56" width="300" name=je_t )
column(band=detail id=1 tabsequence=10 border="0" color="0" x="9" y="4" height="64" width="300" name=cp edit.limit=10 )
column(band=detail id=2 tabsequence=20 border="0" color="0" x="319" y="4" height="64" width="400" name=cz font.face="宋体" font.height="-12" )
column(band=detail id=3 tabsequence=30 border="0" color="0" x="729" y="4" height="64" width="300" format="#,##0.00" name=je )
column(band=detail id=4 tabsequence=40 border="0" color="0" x="1039" y="4" height="64" width="150" name=xz checkbox.on="Y" checkbox.off="N" )
column(band=detail id=5 tabsequence=50 border="0" color="0" x="1199" y="4" height="64" width="300" name=lx ddlb.limit=0 ddlb.allowedit=no ddlb.useasborder=yes )
column(band=detail id=6 tabsequence=60 border="0" color="0" x="1509" y="4" height="64" width="300" name=rq editmask.mask="yyyy-mm-dd" editmask.ddcalendar=yes )
column(band=detail id=7 tabsequence=70 border="0" color="0" x="1819" y="4" height="64" width="500" name=bz edit.autovscroll=yes )
)");
}

// Rows of plates and kinds: cp on a background that is red on the current row (background mode 0,
// opaque), lb radio buttons of its code table in two columns, the header text on light green
// (mode 0 too), a footer text.
void register_marks_object() {
    rt::Library& library = rt::libraries().add("desktop_view_marks", {});
    rt::dw::add_object(library, "d_desk_marks", R"dw(release 9;
datawindow(units=0 color=16777215 processing=1 )
header(height=80 color="536870912" )
summary(height=0 color="536870912" )
footer(height=72 color="536870912" )
detail(height=72 color="16777215" )
table(column=(type=char(10) name=cp dbname="cp" )
 column=(type=char(1) name=lb dbname="lb" values="个人~t1/单位~t2/" ) )
text(band=header alignment="2" text="车牌" border="0" color="0" x="9" y="8" height="56" width="400" name=cp_t background.mode="0" background.color="12639424" )
column(band=detail id=1 tabsequence=10 border="0" color="0" x="9" y="4" height="64" width="400" name=cp background.mode="0" background.color="16777215~tif(getrow()=currentrow(), 255, 16777215)" )
column(band=detail id=2 tabsequence=20 border="0" color="0" x="419" y="4" height="64" width="600" name=lb radiobuttons.columns=2 )
text(band=footer alignment="0" text="合计行数" border="0" color="0" x="9" y="4" height="60" width="600" name=t_count font.face="宋体" font.height="-12" background.mode="1" )
)dw");
}

// Forms (no grid), each with a detail band 200 high:
//   d_desk_form        a right-aligned label far too narrow for its line, before its column;
//   d_desk_dates       a date cell shown as a list without entries (its drop-down opens the
//                      window's own calendar);
//   d_desk_neighbours  a figure and, right beside it, a right-aligned label far too narrow for
//                      its line.
void register_form_objects() {
    rt::Library& library = rt::libraries().add("desktop_view_forms", {});
    const std::string bands = R"dw(release 9;
datawindow(units=0 color=16777215 )
header(height=0 color="536870912" )
summary(height=0 color="536870912" )
footer(height=0 color="536870912" )
detail(height=200 color="16777215" )
)dw";
    rt::dw::add_object(library, "d_desk_form", bands + R"dw(table(column=(type=char(10) name=cp dbname="cp" ) )
text(band=detail alignment="1" text="供应商名称:" border="0" color="0" x="600" y="20" height="64" width="60" name=cp_t font.face="宋体" font.height="-12" background.mode="1" )
column(band=detail id=1 tabsequence=10 border="0" color="0" x="670" y="20" height="64" width="400" name=cp background.mode="1" )
)dw");
    rt::dw::add_object(library, "d_desk_dates", bands + R"dw(table(column=(type=date name=cl_date dbname="cl_date" ) )
column(band=detail id=1 tabsequence=10 border="0" color="0" x="20" y="20" height="72" width="500" name=cl_date ddlb.limit=0 ddlb.allowedit=no )
)dw");
    rt::dw::add_object(library, "d_desk_neighbours", bands + R"dw(table(column=(type=char(10) name=cp dbname="cp" ) )
column(band=detail id=1 tabsequence=10 border="0" color="0" x="100" y="20" height="64" width="300" name=cp alignment="1" background.mode="1" )
text(band=detail alignment="1" text="散件入库总金额:" border="0" color="0" x="420" y="20" height="64" width="80" name=lb font.face="宋体" font.height="-12" background.mode="1" )
)dw");
}

// The window's own calendar: a user object that picks a day into the form's cell and closes on
// a pick and on Esc.
class u_day_calendar : public rt::UserObject, public rt::DayChooser {
public:
    u_day_calendar() {
        resize(1051, 640);
        bind_notification(rt::Notification::KeyDown, "ue_key");
    }
    bool holds_controls() const override { return false; }
    bool takes_focus() const override { return true; }
    rt::Date shown_date() const override { return rt::Date(2024, 3, 15); }
    bool user_pick(const rt::Date& day) override {
        if (!accepts_input())
            return false;
        note("pick " + day.to_iso());
        if (form != nullptr) {
            form->set_item(1, "cl_date", rt::Value(day));
            form->set_focus();
        }
        close_self();
        return true;
    }
    std::int32_t ue_key(std::int32_t key, std::uint32_t) {
        if (key == rt::key_code(rt::Key::Escape)) {
            note("escape");
            close_self();
            return 1;
        }
        return 0;
    }
    rt::DataWindowControl* form{nullptr};

private:
    void close_self() {
        rt::Window* w = window();
        rt::ObjectRef self = ref();
        if (w != nullptr)
            rt::post_event(*w, "ue_close_calendar");
        (void)self;
    }
};

class w_dates : public rt::Window {
public:
    w_dates() {
        set_size(2600, 1400);
        dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
        dw_1->move(0, 0);
        dw_1->resize(1200, 300);
        dw_1->set_tab_order(10);
        dw_1->set_data_object("d_desk_dates");
        dw_1->bind_notification(rt::Notification::DropDown, "ue_dropdown");
    }
    std::int32_t dw_1_ue_dropdown() {
        note("dropdown");
        rt::open_user_object(*this, calendar, "u_day_calendar", 20, 100);
        if (auto* c = static_cast<u_day_calendar*>(calendar.get())) {
            c->form = dw_1;
            c->set_focus();
        }
        return 0;
    }
    void ue_close_calendar() {
        rt::close_user_object(*this, calendar);
        dw_1->set_focus();
    }
    rt::DataWindowControl* dw_1;
    rt::ObjectRef calendar;
};

class w_marks : public rt::Window {
public:
    w_marks() {
        set_size(2600, 1200);
        dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
        dw_1->move(0, 0);
        dw_1->resize(2400, 80 + 5 * 72 + 72 + 100);
        dw_1->set_tab_order(10);
        dw_1->set_data_object("d_desk_marks");
        dw_1->bind_notification(rt::Notification::MouseMove, "ue_mousemove");
    }

    std::int32_t dw_1_ue_mousemove(std::int32_t xpos, std::int32_t ypos, std::int32_t row, rt::DwObject* dwo) {
        note("mousemove " + std::to_string(xpos) + " " + std::to_string(ypos) + " " + std::to_string(row) + " " +
             dwo->name());
        return 0;
    }

    rt::DataWindowControl* dw_1;
};

class w_desk : public rt::Window {
public:
    w_desk() {
        set_size(2600, 1200);
        dw_1 = &rt::add_control<rt::DataWindowControl>(*this, "dw_1");
        dw_1->move(0, 0);
        dw_1->resize(2400, 80 + 5 * 72);
        dw_1->set_tab_order(10);
        dw_1->set_data_object("d_desk_grid");
        dw_1->bind_notification(rt::Notification::DropDown, "ue_dropdown");
        gr_1 = &rt::add_control<rt::GraphControl>(*this, "gr_1");
        gr_1->move(0, 560);
        gr_1->resize(1200, 600);
    }

    std::int32_t dw_1_clicked(std::int32_t, std::int32_t, std::int32_t row, rt::DwObject* dwo) {
        note("clicked " + std::to_string(row) + " " + dwo->name());
        return 0;
    }
    std::int32_t dw_1_ue_dropdown() {
        note("dropdown " + dw_1->current_column_name());
        return 0;
    }

    rt::DataWindowControl* dw_1;
    rt::GraphControl* gr_1;
};

void register_classes(rt::Library& lib) {
    lib.add_class<u_day_calendar>("u_day_calendar", "userobject").event("ue_key", &u_day_calendar::ue_key);
    lib.add_class<w_dates>("w_dates", "window")
        .event("dw_1.ue_dropdown", &w_dates::dw_1_ue_dropdown)
        .event("ue_close_calendar", &w_dates::ue_close_calendar);
    lib.add_class<w_marks>("w_marks", "window").event("dw_1.ue_mousemove", &w_marks::dw_1_ue_mousemove);
    lib.add_class<w_desk>("w_desk", "window")
        .event("dw_1.clicked", &w_desk::dw_1_clicked)
        .event("dw_1.ue_dropdown", &w_desk::dw_1_ue_dropdown);
}

class DataWindowViewTest : public desktop::test::DesktopTest {
protected:
    DataWindowViewTest() {
        register_objects();
        rt::install_controls(runtime);
        classes(&register_classes);
        front.deliver("open", [] { rt::open("w_desk"); });
        w = rt::window_instance_as<w_desk>("w_desk");
        view = w != nullptr ? front.view(*w) : nullptr;
        if (view != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(view->outer()));
        }
    }

    QWidget* grid() const { return view->adapter(*w->dw_1)->widget(); }

    void add_row(std::string_view plate, std::string_view owner) {
        const long row = w->dw_1->insert_row(0);
        w->dw_1->set_item(row, "cp", rt::Value(gbk(plate)));
        w->dw_1->set_item(row, "cz", rt::Value(gbk(owner)));
    }

    // Where the grid shows an object, in the widget's pixels.
    QRect shown(std::string_view object, long row) const {
        const std::optional<rt::Rect> r = w->dw_1->object_rect(object, row);
        if (!r)
            return {};
        const int left = rt::units_to_pixels(static_cast<int>(r->x), rt::Axis::Horizontal);
        const int top = rt::units_to_pixels(static_cast<int>(r->y), rt::Axis::Vertical);
        return QRect(left, top, rt::units_to_pixels(static_cast<int>(r->width), rt::Axis::Horizontal),
                     rt::units_to_pixels(static_cast<int>(r->height), rt::Axis::Vertical));
    }

    void click(std::string_view object, long row) {
        const QRect r = shown(object, row);
        ASSERT_FALSE(r.isEmpty()) << object << " " << row;
        QTest::mouseClick(grid(), Qt::LeftButton, {}, r.center());
        QCoreApplication::processEvents();
    }

    void keys(const QString& text) {
        for (QChar c : text)
            QTest::keyClick(view->outer()->windowHandle(), c.toLatin1());
        QCoreApplication::processEvents();
    }

    void key(Qt::Key k, Qt::KeyboardModifiers held = {}) {
        QTest::keyClick(view->outer()->windowHandle(), k, held);
        QCoreApplication::processEvents();
    }

    w_desk* w{nullptr};
    desktop::WindowView* view{nullptr};
};

// Pixels of a part of the picture darker than mid grey: the ink of drawn text.
int ink(const QImage& image, const QRect& area) {
    int dark = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (qGray(image.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

TEST_F(DataWindowViewTest, DrawsChineseTextInItsCellsAndHeader) {
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(grid()->findChild<QLabel*>(), nullptr); // not the placeholder
    add_row("粤B12345", "张三丰");
    add_row("", "");
    QCoreApplication::processEvents();
    const QImage image = grid()->grab().toImage();
    ASSERT_FALSE(image.isNull());
    const QString file =
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("datawindow_chinese.png"));
    EXPECT_TRUE(image.save(file)) << file.toStdString();

    EXPECT_GT(ink(image, shown("cz", 1)), 30);   // 张三丰
    EXPECT_GT(ink(image, shown("cz_t", 0)), 20); // 车主
    EXPECT_GT(ink(image, shown("cp", 1)), 30);   // 粤B12345
    EXPECT_EQ(ink(image, shown("cz", 2)), 0);    // an empty cell
    // The header band's colour (light green, 12639424) and the detail band's white.
    EXPECT_EQ(image.pixelColor(image.width() - 5, 2), QColor(192, 220, 192));
    EXPECT_EQ(image.pixelColor(shown("cz", 2).center()), QColor(Qt::white));
}

TEST_F(DataWindowViewTest, AClickOnACellMakesItsRowCurrentAndTypingReachesTheCell) {
    ASSERT_NE(view, nullptr);
    add_row("A1", "一");
    add_row("A2", "二");
    add_row("A3", "三");
    click("cz", 3);
    EXPECT_EQ(w->dw_1->engine().current_row(), 3);
    EXPECT_EQ(w->dw_1->engine().current_column_name(), "cz");
    EXPECT_THAT(desktop::test::event_log(), testing::Contains("clicked 3 cz"));
    EXPECT_TRUE(w->dw_1->has_focus());

    // The cell's editor stands over it and has the keyboard.
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->parentWidget(), grid());
    EXPECT_EQ(editor->text(), QString::fromUtf8("三"));
    EXPECT_TRUE(editor->hasSelectedText()); // the first key typed replaces the cell's text
    keys(QStringLiteral("Li Si"));
    EXPECT_EQ(w->dw_1->engine().text(), "Li Si");
    // Tab accepts the edit and moves on to the next column, as the runtime says.
    key(Qt::Key_Tab);
    EXPECT_EQ(utf8(rt::string_of(w->dw_1->item(3, "cz"))), "Li Si");
    EXPECT_EQ(w->dw_1->engine().current_column_name(), "je");
    // Enter goes to the same column of the next row: from the last row nowhere.
    click("cp", 1);
    keys(QStringLiteral("X9"));
    key(Qt::Key_Return);
    EXPECT_EQ(utf8(rt::string_of(w->dw_1->item(1, "cp"))), "X9");
    EXPECT_EQ(w->dw_1->engine().current_row(), 2);
    EXPECT_EQ(w->dw_1->engine().current_column_name(), "cp");
    auto* moved = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(moved, nullptr);
    EXPECT_EQ(moved->text(), QStringLiteral("A2"));
    EXPECT_EQ(moved->geometry(), shown("cp", 2));
}

// A paste into a cell's editor is the grid's paste, whichever way the person pastes: a text over
// the column's limit is refused whole with a message and the cell keeps what it showed; one
// within the limit replaces the selected text and is accepted when the person moves on.
TEST_F(DataWindowViewTest, APasteIntoACellIsTheGridsPasteWhicheverWayItIsMade) {
    ASSERT_NE(view, nullptr);
    add_row("A1", "");
    desktop::test::BoxAnswerer boxes;
    for (const desktop::test::PasteBy way :
         {desktop::test::PasteBy::CtrlV, desktop::test::PasteBy::ShiftInsert, desktop::test::PasteBy::ContextMenu}) {
        SCOPED_TRACE(desktop::test::paste_name(way));
        w->dw_1->set_item(1, "cp", rt::Value("A1"));
        click("cp", 1);
        auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
        ASSERT_NE(editor, nullptr);
        editor->selectAll();
        // 11 bytes for a column of 10: refused, nothing changes.
        QGuiApplication::clipboard()->setText(QString::fromUtf8("粤B12345678"));
        const std::size_t boxes_before = boxes.texts.size();
        desktop::test::paste_into(*editor, way);
        ASSERT_EQ(boxes.texts.size(), boxes_before + 1);
        // The box has closed: the window has the keyboard back once the window system hands it over.
        ASSERT_TRUE(QTest::qWaitForWindowActive(view->outer()));
        EXPECT_NE(boxes.texts.back().find("没有粘贴"), std::string::npos) << boxes.texts.back();
        EXPECT_EQ(w->dw_1->engine().text(), "A1");
        EXPECT_EQ(editor->text(), QStringLiteral("A1"));
        // 10 bytes: taken, and accepted by Tab.
        editor->selectAll();
        QGuiApplication::clipboard()->setText(QString::fromUtf8("粤B1234567"));
        desktop::test::paste_into(*editor, way);
        EXPECT_EQ(boxes.texts.size(), boxes_before + 1);
        EXPECT_EQ(editor->text(), QString::fromUtf8("粤B1234567"));
        key(Qt::Key_Tab);
        EXPECT_EQ(utf8(rt::string_of(w->dw_1->item(1, "cp"))), "粤B1234567");
    }
}

// Text dropped by the mouse into a cell's editor is the grid's paste where it is dropped: over
// the column's limit refused whole with a message, else taken and accepted when the person moves on.
TEST_F(DataWindowViewTest, TextDroppedIntoACellIsTheGridsPaste) {
    ASSERT_NE(view, nullptr);
    add_row("A1", "");
    desktop::test::BoxAnswerer boxes;
    click("cp", 1);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    const QPoint start(2, editor->height() / 2), end(editor->width() - 3, editor->height() / 2);
    // 2 + 9 bytes for a column of 10: refused, nothing changes.
    desktop::test::drop_into(*editor, end, QString::fromUtf8("粤B123456"));
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts.back().find("没有粘贴"), std::string::npos) << boxes.texts.back();
    EXPECT_EQ(w->dw_1->engine().text(), "A1");
    EXPECT_EQ(editor->text(), QStringLiteral("A1"));
    // In front of what stands there, within the limit.
    desktop::test::drop_into(*editor, start, QString::fromUtf8("粤B"));
    EXPECT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(editor->text(), QString::fromUtf8("粤BA1"));
    key(Qt::Key_Tab);
    EXPECT_EQ(utf8(rt::string_of(w->dw_1->item(1, "cp"))), "粤BA1");
}

// A date typed inside a date cell's text overwrites it digit by digit, stepping over the dashes,
// as a masked field does (it was inserted, the date lost its shape and was refused); a day that
// does not exist is refused with the grid's message when the person moves on, and the cell keeps
// the text typed.
TEST_F(DataWindowViewTest, ADateTypedInsideADateCellOverwritesItAndADayThatDoesNotExistIsRefused) {
    ASSERT_NE(view, nullptr);
    add_row("A1", "");
    w->dw_1->set_item(1, "rq", rt::Value(rt::Date(2024, 3, 15)));
    desktop::test::BoxAnswerer boxes;
    click("rq", 1);
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    ASSERT_EQ(editor->text(), QStringLiteral("2024-03-15"));
    key(Qt::Key_Home);
    keys(QStringLiteral("2023x02")); // the x is refused; the dash is stepped over
    EXPECT_EQ(editor->text(), QStringLiteral("2023-02-15"));
    EXPECT_EQ(w->dw_1->engine().text(), "2023-02-15");
    key(Qt::Key_Tab);
    EXPECT_EQ(w->dw_1->item(1, "rq"), rt::Value(rt::Date(2023, 2, 15)));
    EXPECT_TRUE(boxes.texts.empty());

    click("rq", 1);
    editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(editor, nullptr);
    key(Qt::Key_End);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    keys(QStringLiteral("30"));
    EXPECT_EQ(editor->text(), QStringLiteral("2023-02-30"));
    key(Qt::Key_Tab);
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_NE(boxes.texts.back().find("2023-02-30"), std::string::npos) << boxes.texts.back();
    EXPECT_EQ(w->dw_1->item(1, "rq"), rt::Value(rt::Date(2023, 2, 15)));
    EXPECT_EQ(w->dw_1->engine().current_column_name(), "rq");
    EXPECT_EQ(w->dw_1->engine().text(), "2023-02-30");
}

TEST_F(DataWindowViewTest, AHeaderClickRaisesClickedOnTheHeaderAndACheckBoxToggles) {
    ASSERT_NE(view, nullptr);
    add_row("A1", "一");
    add_row("A2", "二");
    w->dw_1->set_row(2);
    click("cz_t", 0);
    EXPECT_THAT(desktop::test::event_log(), testing::Contains("clicked 0 cz_t"));
    EXPECT_EQ(w->dw_1->engine().current_row(), 2);

    const QRect box = shown("xz", 1);
    const int before = ink(grid()->grab().toImage(), box);
    click("xz", 1);
    EXPECT_EQ(rt::string_of(w->dw_1->item(1, "xz")), "Y");
    EXPECT_EQ(w->dw_1->engine().current_row(), 1);
    // The tick is drawn in the box.
    EXPECT_GT(ink(grid()->grab().toImage(), box), before);
    // A check box takes no editor: the grid keeps the keyboard.
    EXPECT_EQ(QApplication::focusWidget(), grid());
}

TEST_F(DataWindowViewTest, ScrollingFollowsTheRuntimeBothWays) {
    ASSERT_NE(view, nullptr);
    w->dw_1->set_vscroll_bar(true);
    for (int i = 1; i <= 50; ++i)
        add_row("P" + std::to_string(i), "");
    QCoreApplication::processEvents();
    auto* bar = grid()->findChild<QScrollBar*>();
    ASSERT_NE(bar, nullptr);
    ASSERT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_TRUE(bar->isVisible());
    EXPECT_EQ(bar->maximum(), 50 - 5 + 1);

    w->dw_1->scroll_to_row(30);
    QCoreApplication::processEvents();
    EXPECT_EQ(bar->value(), w->dw_1->first_row_on_page());
    EXPECT_GT(bar->value(), 1);

    // The person moves the bar: the rows shown follow, the current row stays.
    bar->setValue(10);
    EXPECT_EQ(w->dw_1->first_row_on_page(), 10);
    EXPECT_EQ(w->dw_1->engine().current_row(), 30);
    EXPECT_FALSE(shown("cp", 10).isEmpty());
    EXPECT_TRUE(shown("cp", 9).isEmpty());
}

// The bars the control allows show while its rows (and the summary after them) or its columns do
// not fit, and only then.
TEST_F(DataWindowViewTest, ScrollBarsShowWhileTheRowsOrColumnsDoNotFit) {
    ASSERT_NE(view, nullptr);
    w->dw_1->set_vscroll_bar(true);
    w->dw_1->set_hscroll_bar(true);
    auto bar = [&](Qt::Orientation orientation) -> QScrollBar* {
        for (QScrollBar* b : grid()->findChildren<QScrollBar*>())
            if (b->orientation() == orientation)
                return b;
        return nullptr;
    };
    auto settle = [] {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    };
    ASSERT_NE(bar(Qt::Vertical), nullptr);
    ASSERT_NE(bar(Qt::Horizontal), nullptr);
    // Wide enough for its columns beside a vertical bar.
    w->dw_1->resize(2550, w->dw_1->height());
    for (int i = 1; i <= 5; ++i)
        add_row("P" + std::to_string(i), "");
    settle();
    // Five rows fill the grid's five lines; its columns end inside it.
    EXPECT_FALSE(bar(Qt::Vertical)->isVisible());
    EXPECT_FALSE(bar(Qt::Horizontal)->isVisible());

    // A summary under the last row no longer fits: one step down shows it.
    EXPECT_EQ(w->dw_1->modify("DataWindow.Summary.Height=72"), "");
    settle();
    EXPECT_TRUE(bar(Qt::Vertical)->isVisible());
    EXPECT_EQ(bar(Qt::Vertical)->maximum(), 2);

    // Narrower than its columns: the horizontal bar too, reaching the last column's right edge
    // beside the vertical bar.
    w->dw_1->resize(1200, w->dw_1->height());
    settle();
    ASSERT_TRUE(bar(Qt::Horizontal)->isVisible());
    bar(Qt::Horizontal)->setValue(bar(Qt::Horizontal)->maximum());
    settle();
    const QRect last = shown("bz", 1);
    EXPECT_LE(last.right(), bar(Qt::Vertical)->x() + 1);
    EXPECT_GE(last.right(), bar(Qt::Vertical)->x() - 3);

    // A grid whose definition turned its bars off keeps them off.
    w->dw_1->set_vscroll_bar(false);
    w->dw_1->set_hscroll_bar(false);
    settle();
    EXPECT_FALSE(bar(Qt::Vertical)->isVisible());
    EXPECT_FALSE(bar(Qt::Horizontal)->isVisible());
}

TEST_F(DataWindowViewTest, TheCellsEditorFollowsItsEditStyleAndTheRuntimesChanges) {
    ASSERT_NE(view, nullptr);
    add_row("A1", "一");
    add_row("A2", "二");
    // A script changes the cell being edited: the editor shows the new value.
    click("cz", 1);
    auto* line = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(line, nullptr);
    w->dw_1->set_item(1, "cz", rt::Value(gbk("新车主")));
    QCoreApplication::processEvents();
    EXPECT_EQ(line->text(), QString::fromUtf8("新车主"));

    // A drop-down list shows the code table's display values; the one chosen is stored as its data.
    click("lx", 2);
    auto* list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->itemText(1), QString::fromUtf8("货车"));
    emit list->activated(1); // what the dropped-down list does when the person chooses
    key(Qt::Key_Tab);
    EXPECT_EQ(rt::string_of(w->dw_1->item(2, "lx")), "2");
    EXPECT_EQ(w->dw_1->engine().current_column_name(), "rq");
    EXPECT_THAT(utf8(w->dw_1->engine().object_text(*w->dw_1->engine().definition().find_object("lx"), 2)),
                "货车");

    // Dropped down by the keyboard over a cell that holds none of its entries, the list marks the
    // entry Return takes; Down goes to the next one.
    click("lx", 1);
    list = qobject_cast<QComboBox*>(QApplication::focusWidget());
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->currentIndex(), -1);
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_TRUE(list->view()->isVisible());
    EXPECT_TRUE(list->view()->selectionModel()->isSelected(list->model()->index(0, 0)));
    QTest::keyClick(list->view(), Qt::Key_Down);
    EXPECT_TRUE(list->view()->selectionModel()->isSelected(list->model()->index(1, 0)));
    QTest::keyClick(list->view(), Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_FALSE(list->view()->isVisible());
    key(Qt::Key_Tab);
    EXPECT_EQ(rt::string_of(w->dw_1->item(1, "lx")), "2");
    click("lx", 2);
    key(Qt::Key_Tab);

    // The date mask's calendar drops down with the runtime's notice; the day picked is typed in.
    auto* date = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    ASSERT_NE(date, nullptr);
    QTest::keyClick(date, Qt::Key_F4);
    QCoreApplication::processEvents();
    EXPECT_THAT(desktop::test::event_log(), testing::Contains("dropdown rq"));
    auto* calendar = date->findChild<QCalendarWidget*>();
    ASSERT_NE(calendar, nullptr);
    emit calendar->clicked(QDate(2026, 12, 25));
    QCoreApplication::processEvents();
    EXPECT_EQ(w->dw_1->engine().text(), "2026-12-25");
    key(Qt::Key_Return);
    EXPECT_EQ(rt::string_of(w->dw_1->item(2, "rq")), rt::string_of(rt::Value(rt::Date(2026, 12, 25))));

    // An edit of several lines shows the runtime's line breaks as its own, and types them back.
    w->dw_1->set_item(1, "bz", rt::Value(gbk("一\r\n二")));
    click("bz", 1);
    auto* lines = qobject_cast<QPlainTextEdit*>(QApplication::focusWidget());
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->toPlainText(), QString::fromUtf8("一\n二"));
    lines->moveCursor(QTextCursor::End);
    QTest::keyClicks(lines, QStringLiteral("3"));
    EXPECT_EQ(utf8(w->dw_1->engine().text()), "一\r\n二3");
    // Ctrl+Enter, as the window system hands it over, is a line break there.
    const QPointer<QPlainTextEdit> editor = lines;
    key(Qt::Key_Return, Qt::ControlModifier);
    ASSERT_FALSE(editor.isNull()) << "Ctrl+Enter left the cell";
    QTest::keyClicks(lines, QStringLiteral("4"));
    EXPECT_EQ(utf8(w->dw_1->engine().text()), "一\r\n二3\r\n4");
}

TEST_F(DataWindowViewTest, SelectedRowsShowInvertedAndAColumnEdgeDragsItsWidth) {
    ASSERT_NE(view, nullptr);
    add_row("A1", "");
    add_row("A2", "");
    w->dw_1->select_row(2, true);
    QCoreApplication::processEvents();
    const QImage image = grid()->grab().toImage();
    EXPECT_EQ(image.pixelColor(shown("cz", 2).center()), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(shown("cz", 1).center()), QColor(Qt::white));

    // The person drags the owner column's right edge in the header 40 pixels further.
    const QRect owner = shown("cz_t", 0);
    const QRect column = shown("cz", 1);
    const QPoint edge(column.right() + 1, owner.center().y());
    QTest::mousePress(grid(), Qt::LeftButton, {}, edge);
    QTest::mouseMove(grid(), edge + QPoint(40, 0));
    QTest::mouseRelease(grid(), Qt::LeftButton, {}, edge + QPoint(40, 0));
    QCoreApplication::processEvents();
    const int wider = w->dw_1->display_box(*w->dw_1->engine().definition().find_object("cz")).width;
    EXPECT_NEAR(wider, 400 + rt::pixels_to_units(40, rt::Axis::Horizontal),
                2 * rt::units_per_pixel(rt::Axis::Horizontal));
    // What stands to its right moves along.
    EXPECT_GT(shown("je", 1).left(), column.right() + 40);
    EXPECT_THAT(desktop::test::event_log(), testing::Not(testing::Contains(testing::HasSubstr("clicked 0"))));
}

// A grid's row ends at its last column: its colour (an expression, as the ABC analysis sets one)
// and a selected row's inversion stop there, and the DataWindow's own colour lies beyond.
TEST_F(DataWindowViewTest, ARowsColourAndSelectionEndAtItsLastColumn) {
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(w->dw_1->modify("DataWindow.Color=65535 DataWindow.Detail.Color='16777215\tif(getrow() = 1, 255, "
                              "16777215)' bz.Background.Mode=1"),
              "");
    add_row("A1", "");
    add_row("A2", "");
    w->dw_1->select_row(2, true);
    QCoreApplication::processEvents();
    const QImage image = grid()->grab().toImage();
    const QRect last = shown("bz", 1);
    ASSERT_LT(last.right() + 8, grid()->width() - 2);
    struct Case {
        const char* what;
        QPoint at;
        QColor colour;
    };
    const Case cases[] = {
        {"the red row in its last column", QPoint(last.right() - 4, last.center().y()), QColor(Qt::red)},
        {"the red row past its last column", QPoint(last.right() + 6, last.center().y()), QColor(255, 255, 0)},
        {"the selected row in its last column", QPoint(last.right() - 4, shown("bz", 2).center().y()), QColor(Qt::black)},
        {"the selected row past its last column", QPoint(last.right() + 6, shown("bz", 2).center().y()),
         QColor(255, 255, 0)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(image.pixelColor(c.at), c.colour);
    }
}

TEST_F(DataWindowViewTest, TheItemModelFollowsTheEnginesRows) {
    ASSERT_NE(view, nullptr);
    desktop::DataWindowModel model(*w->dw_1);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Fatal);
    int changes = 0;
    model.on_change = [&] { ++changes; };
    add_row("A1", "张三");
    add_row("A2", "李四");
    EXPECT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.columnCount(), 7);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QString::fromUtf8("张三"));
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("cz"));
    w->dw_1->insert_row(1);
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.data(model.index(1, 0)).toString(), QStringLiteral("A1"));
    w->dw_1->delete_row(1);
    w->dw_1->set_sort("cp D");
    w->dw_1->sort();
    EXPECT_EQ(model.data(model.index(0, 0)).toString(), QStringLiteral("A2"));
    w->dw_1->reset();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_GT(changes, 4);
}

TEST_F(DataWindowViewTest, AGraphIsDrawnByTheRuntimesGraphDrawing) {
    ASSERT_NE(view, nullptr);
    auto* graph = dynamic_cast<desktop::GraphView*>(view->adapter(*w->gr_1)->widget());
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->model(), &w->gr_1->model());
    const int series = w->gr_1->add_series("s");
    w->gr_1->add_data(series, rt::Value(5.0), "a");
    w->gr_1->add_data(series, rt::Value(8.0), "b");
    QCoreApplication::processEvents();
    const QImage image = graph->grab().toImage();
    const QImage expected = desktop::render_graph(w->gr_1->model(), graph->size());
    EXPECT_EQ(image.convertToFormat(QImage::Format_RGB32), expected.convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(ink(image, image.rect()), 0);
}

// The marks grid: its own window, the same helpers.
class DataWindowMarksTest : public desktop::test::DesktopTest {
protected:
    DataWindowMarksTest() {
        register_marks_object();
        rt::install_controls(runtime);
        classes(&register_classes);
        front.deliver("open", [] { rt::open("w_marks"); });
        w = rt::window_instance_as<w_marks>("w_marks");
        view = w != nullptr ? front.view(*w) : nullptr;
        if (view != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(view->outer()));
            grid()->installEventFilter(&paints);
        }
    }

    QWidget* grid() const { return view->adapter(*w->dw_1)->widget(); }

    void add_row(std::string_view plate, std::string_view kind) {
        const long row = w->dw_1->insert_row(0);
        w->dw_1->set_item(row, "cp", rt::Value(gbk(plate)));
        w->dw_1->set_item(row, "lb", rt::Value(std::string(kind)));
    }

    QRect shown(std::string_view object, long row) const {
        const std::optional<rt::Rect> r = w->dw_1->object_rect(object, row);
        if (!r)
            return {};
        const int left = rt::units_to_pixels(static_cast<int>(r->x), rt::Axis::Horizontal);
        const int top = rt::units_to_pixels(static_cast<int>(r->y), rt::Axis::Vertical);
        return QRect(left, top, rt::units_to_pixels(static_cast<int>(r->width), rt::Axis::Horizontal),
                     rt::units_to_pixels(static_cast<int>(r->height), rt::Axis::Vertical));
    }

    // A point of a cell clear of its text: near its right end.
    static QPoint clear_of_text(const QRect& cell) { return QPoint(cell.right() - 4, cell.center().y()); }

    // Counts the grid's paint events.
    class PaintCounter : public QObject {
    public:
        int count{0};
        bool eventFilter(QObject*, QEvent* event) override {
            if (event->type() == QEvent::Paint)
                ++count;
            return false;
        }
    };

    w_marks* w{nullptr};
    desktop::WindowView* view{nullptr};
    PaintCounter paints;
};

TEST_F(DataWindowMarksTest, TheCurrentRowsColourFollowsTheCurrentRowWithoutScrolling) {
    ASSERT_NE(view, nullptr);
    add_row("A1", "1");
    add_row("A2", "2");
    add_row("A3", "1");
    QCoreApplication::processEvents();
    ASSERT_EQ(w->dw_1->engine().current_row(), 1);
    // The grid has the focus: the plate's editor stands on the cell's own colour.
    auto* editor = grid()->findChild<QLineEdit*>();
    ASSERT_NE(editor, nullptr);
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(editor->palette().color(QPalette::Base), QColor(Qt::red));
    w->dw_1->set_column(2); // radio buttons take no editor over the plate's cell
    QCoreApplication::processEvents();
    QImage image = grid()->grab().toImage();
    EXPECT_EQ(image.pixelColor(clear_of_text(shown("cp", 1))), QColor(Qt::red));
    EXPECT_EQ(image.pixelColor(clear_of_text(shown("cp", 2))), QColor(Qt::white));
    // An opaque background of mode 0: the header text on light green.
    EXPECT_EQ(image.pixelColor(clear_of_text(shown("cp_t", 0))), QColor(192, 220, 192));

    // The script moves the current row; the rows shown stay where they are, and the grid paints
    // again of itself.
    const int before = paints.count;
    w->dw_1->set_row(2);
    EXPECT_EQ(w->dw_1->first_row_on_page(), 1);
    QCoreApplication::processEvents();
    EXPECT_GT(paints.count, before);
    image = grid()->grab().toImage();
    EXPECT_EQ(image.pixelColor(clear_of_text(shown("cp", 1))), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(clear_of_text(shown("cp", 2))), QColor(Qt::red));
}

TEST_F(DataWindowMarksTest, RadioButtonColumnsMarkTheButtonOfTheValue) {
    ASSERT_NE(view, nullptr);
    add_row("A1", "1");
    add_row("A2", "2");
    add_row("A3", "");
    w->dw_1->set_item(3, "lb", rt::Value::null(rt::ValueType::String));
    QCoreApplication::processEvents();
    const QImage image = grid()->grab().toImage();
    // Each button's centre: 2 pixels in from its half of the cell, 6 more to the middle.
    const auto centre = [&](long row, int button) {
        const QRect cell = shown("lb", row);
        return QPoint(cell.left() + button * cell.width() / 2 + 8, cell.center().y());
    };
    EXPECT_EQ(image.pixelColor(centre(1, 0)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(centre(1, 1)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(centre(2, 0)), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(centre(2, 1)), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(centre(3, 0)), QColor(Qt::white)); // no value: none marked
    EXPECT_EQ(image.pixelColor(centre(3, 1)), QColor(Qt::white));
    // Their labels stand beside them.
    const QRect cell = shown("lb", 1);
    EXPECT_GT(ink(image, QRect(cell.left() + 16, cell.top(), cell.width() / 2 - 18, cell.height())), 20);
    EXPECT_GT(ink(image, QRect(cell.center().x() + 16, cell.top(), cell.width() / 2 - 18, cell.height())), 20);
}

TEST_F(DataWindowMarksTest, PointerMovesRaiseTheBoundUserEventWhereThePointerIs) {
    ASSERT_NE(view, nullptr);
    add_row("A1", "1");
    add_row("A2", "2");
    QCoreApplication::processEvents();
    const QPoint at = shown("cp", 2).center();
    QMouseEvent move(QEvent::MouseMove, at, grid()->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(grid(), &move);
    QCoreApplication::processEvents();
    const std::vector<std::string>& log = desktop::test::event_log();
    ASSERT_FALSE(log.empty());
    EXPECT_EQ(log.back(), "mousemove " + std::to_string(rt::pixels_to_units(at.x(), rt::Axis::Horizontal)) + " " +
                              std::to_string(rt::pixels_to_units(at.y(), rt::Axis::Vertical)) + " 2 cp");
    EXPECT_EQ(w->dw_1->pointer_x(), rt::pixels_to_units(at.x(), rt::Axis::Horizontal));
}

// The label reaches into the free room beside it, never over the figure next to it.
TEST_F(DataWindowMarksTest, ALabelTooNarrowForItsLineStopsAtItsNeighbour) {
    ASSERT_NE(view, nullptr);
    register_form_objects();
    ASSERT_EQ(w->dw_1->set_data_object("d_desk_neighbours"), 1);
    w->dw_1->insert_row(0);
    w->dw_1->set_item(1, "cp", rt::Value(std::string("9600000.00")));
    w->dw_1->set_column(0);
    QCoreApplication::processEvents();
    const QImage both = grid()->grab().toImage();
    EXPECT_EQ(w->dw_1->modify("lb.Visible='0'"), "");
    QCoreApplication::processEvents();
    const QImage figure_alone = grid()->grab().toImage();
    const QRect figure = shown("cp", 1);
    ASSERT_FALSE(figure.isEmpty());
    EXPECT_EQ(both.copy(figure), figure_alone.copy(figure));
    EXPECT_GT(ink(both, QRect(figure.right() + 1, figure.top(), 200, figure.height())), 30); // the label
}

TEST_F(DataWindowMarksTest, AFormsLabelTooNarrowForItsLineReachesPastItsFreeEdge) {
    ASSERT_NE(view, nullptr);
    register_form_objects();
    ASSERT_EQ(w->dw_1->set_data_object("d_desk_form"), 1);
    w->dw_1->insert_row(0);
    QCoreApplication::processEvents();
    const QImage image = grid()->grab().toImage();
    const QRect label = shown("cp_t", 1);
    ASSERT_FALSE(label.isEmpty());
    // Right aligned: the line ends at the box's right edge and runs on to the left of it.
    EXPECT_GT(ink(image, QRect(0, label.top(), label.left(), label.height())), 60);
    EXPECT_GT(ink(image, label), 0);
}

TEST_F(DataWindowMarksTest, TheFooterStandsAboveTheHorizontalScrollBar) {
    ASSERT_NE(view, nullptr);
    add_row("A1", "1");
    w->dw_1->set_hscroll_bar(true);
    // Narrower than its columns, so that it needs the bar.
    w->dw_1->resize(700, w->dw_1->height());
    QCoreApplication::processEvents();
    auto* bar = grid()->findChild<QScrollBar*>();
    QScrollBar* horizontal = nullptr;
    for (QScrollBar* b : grid()->findChildren<QScrollBar*>())
        horizontal = b->orientation() == Qt::Horizontal ? b : horizontal;
    ASSERT_NE(bar, nullptr);
    ASSERT_NE(horizontal, nullptr);
    ASSERT_TRUE(horizontal->isVisible());
    const QImage image = grid()->grab().toImage();
    const int footer = rt::units_to_pixels(72, rt::Axis::Vertical);
    const QRect above(0, horizontal->y() - footer, grid()->width() / 4, footer);
    EXPECT_GT(ink(image, above), 30); // 合计行数
}

// The date cell's drop-down calendar on screen, as headless: typed into, the arrow (and Alt+Down)
// opening the window's own calendar drawn as a month, a click on a day picking it, Esc closing it.
class DateCellTest : public desktop::test::DesktopTest {
protected:
    DateCellTest() {
        register_form_objects();
        rt::install_controls(runtime);
        classes(&register_classes);
        front.deliver("open", [] { rt::open("w_dates"); });
        w = rt::window_instance_as<w_dates>("w_dates");
        view = w != nullptr ? front.view(*w) : nullptr;
        if (view != nullptr) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(view->outer()));
            front.deliver("insert", [&] { w->dw_1->insert_row(0); });
        }
        QCoreApplication::processEvents();
    }
    QLineEdit* editor() const { return view->adapter(*w->dw_1)->widget()->findChild<QLineEdit*>(); }
    QCalendarWidget* calendar() const {
        auto* c = static_cast<rt::Control*>(w->calendar.get());
        return c != nullptr && view->adapter(*c) != nullptr ? qobject_cast<QCalendarWidget*>(view->adapter(*c)->widget())
                                                            : nullptr;
    }
    void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QTest::keyClick(view->outer()->windowHandle(), k, mods);
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }

    w_dates* w{nullptr};
    desktop::WindowView* view{nullptr};
};

TEST_F(DateCellTest, TheDropDownCalendarIsDrawnPicksADayAndEscClosesIt) {
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(w->dw_1->has_focus());
    // A date typed into the cell.
    QLineEdit* line = editor();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->hasFocus());
    for (QChar c : QStringLiteral("2024-03-01"))
        QTest::keyClick(view->outer()->windowHandle(), c.toLatin1());
    key(Qt::Key_Return);
    EXPECT_EQ(w->dw_1->engine().display_text(1, "cl_date"), "2024-03-01");

    // Alt+Down opens the window's calendar, drawn as a month with its day chosen; Esc closes it.
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(calendar(), nullptr);
    EXPECT_TRUE(calendar()->isVisible());
    EXPECT_EQ(calendar()->selectedDate(), QDate(2024, 3, 15));
    EXPECT_TRUE(calendar()->hasFocus() || calendar()->isAncestorOf(QApplication::focusWidget()));
    key(Qt::Key_Escape);
    EXPECT_EQ(w->calendar.get(), nullptr);
    EXPECT_EQ(desktop::test::event_log(), (std::vector<std::string>{"dropdown", "escape"}));

    // The arrow opens it again; a click on a day is the pick.
    desktop::test::event_log().clear();
    line = editor();
    ASSERT_NE(line, nullptr);
    QAction* arrow = line->actions().value(0);
    ASSERT_NE(arrow, nullptr);
    arrow->trigger();
    QCoreApplication::processEvents();
    ASSERT_NE(calendar(), nullptr);
    auto* days = calendar()->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    const QModelIndex twentieth = [&] {
        for (int r = 0; r < days->model()->rowCount(); ++r)
            for (int c = 0; c < days->model()->columnCount(); ++c) {
                const QModelIndex i = days->model()->index(r, c);
                if (i.data().toString() == QStringLiteral("20") && r > 1)
                    return i;
            }
        return QModelIndex();
    }();
    ASSERT_TRUE(twentieth.isValid());
    QTest::mouseClick(days->viewport(), Qt::LeftButton, {}, days->visualRect(twentieth).center());
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    EXPECT_EQ(desktop::test::event_log(), (std::vector<std::string>{"dropdown", "pick 2024-03-20"}));
    EXPECT_EQ(w->calendar.get(), nullptr);
    EXPECT_EQ(w->dw_1->engine().display_text(1, "cl_date"), "2024-03-20");
}

// Digits typed into an empty date cell take the dashes of its date as they come; a date typed with
// its dashes, or with other separators, stays as typed.
TEST_F(DateCellTest, DigitsTypedIntoAnEmptyDateCellTakeTheDashesOfTheDate) {
    ASSERT_NE(view, nullptr);
    QLineEdit* line = editor();
    ASSERT_NE(line, nullptr);
    ASSERT_TRUE(line->hasFocus());
    const struct {
        const char* typed;
        const char* shown;
    } cases[] = {
        {"20240302", "2024-03-02"},
        {"2024-03-04", "2024-03-04"},
        {"2024-0305", "2024-03-05"},
        {"2024/03/06", "2024/03/06"},
    };
    for (const auto& c : cases) {
        line = editor();
        ASSERT_NE(line, nullptr);
        line->clear();
        for (const char* p = c.typed; *p != '\0'; ++p)
            QTest::keyClick(view->outer()->windowHandle(), *p);
        EXPECT_EQ(line->text(), QString::fromLatin1(c.shown)) << c.typed;
    }
    line->clear();
    for (char digit : std::string("20240307"))
        QTest::keyClick(view->outer()->windowHandle(), digit);
    key(Qt::Key_Return);
    EXPECT_EQ(w->dw_1->engine().display_text(1, "cl_date"), "2024-03-07");
}

// The calendar shows every week of the month whole inside the size its object gives it, on an
// X server as off screen (its last week ran under the object's lower edge).
TEST_F(DateCellTest, TheCalendarShowsEveryWeekWholeInItsObject) {
    ASSERT_NE(view, nullptr);
    key(Qt::Key_Down, Qt::AltModifier);
    ASSERT_NE(calendar(), nullptr);
    QCalendarWidget* shown = calendar();
    EXPECT_EQ(shown->height(), rt::units_to_pixels(static_cast<rt::Control*>(w->calendar.get())->height(),
                                                   rt::Axis::Vertical));
    auto* days = shown->findChild<QTableView*>();
    ASSERT_NE(days, nullptr);
    const int last = days->model()->rowCount() - 1;
    ASSERT_GE(last, 6); // the day names and six weeks
    EXPECT_LE(days->rowViewportPosition(last) + days->rowHeight(last), days->viewport()->height());
    EXPECT_LE(days->mapTo(shown, QPoint(0, days->viewport()->height())).y(), shown->height());
    EXPECT_GE(days->rowHeight(last), days->fontMetrics().height());
    if (const char* folder = std::getenv("VQ_DESKTOP_SHOTS"))
        shown->grab().save(QDir(QString::fromLocal8Bit(folder)).filePath(QStringLiteral("calendar.png")));
}

} // namespace
