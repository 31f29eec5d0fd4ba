// The whole application on the offscreen screen: started in a fresh working directory with every
// library as the executable starts it, its main frame up, and every window the frame's menu offers
// opened from that menu, drawn into a PNG (under the build folder, window_renders/) and checked:
// something is drawn, every control has its own kind of widget (no placeholder), no caption lies
// under another control, no message box came up on the way, and no error is left waiting. A window that asks first (the frame's question)
// and a dialog opened from a window's toolbar are drawn too.

#include "apps/scenario/workdir.h"
#include "customer/library.h"
#include "desktop/control_adapter.h"
#include "desktop/datawindow_paint.h"
#include "desktop/qpainter_painter.h"
#include "desktop/desktop_test_fixture.h"
#include "desktop/main_frame.h"
#include "desktop/text.h"
#include "desktop/window_view.h"
#include "grid/library.h"
#include "host/library.h"
#include "host/login.h"
#include "host/toolbar.h"
#include "host/w_frame.h"
#include "runtime/controls/install.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/clock.h"
#include "runtime/core/text.h"
#include "runtime/controls/datawindow_view.h"
#include "runtime/paint/display_list.h"
#include "runtime/paint/units.h"
#include "runtime/object/application.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/sql/odbc.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/sys/registry.h"
#include "runtime/ui/picture_button.h"
#include "runtime/ui/single_line_edit.h"
#include "runtime/ui/ui_state.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/date_picker.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"
#include "shell/application.h"
#include "shell/globals.h"
#include "shell/library.h"
#include "shell/settings.h"
#include "sundry/library.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QLabel>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;
using desktop::test::utf8;

// Where the drawings go.
fs::path render_folder() {
    // The folder is set at build time. A failure to create it is swallowed through the error code:
    // the PNGs are for people to look at, while the checks work on the image in memory.
    fs::path folder = VQ_RENDER_DIR;
    std::error_code ec;
    fs::create_directories(folder, ec);
    return folder;
}

// Something is drawn: not one colour with a few stray pixels.
bool shows_something(const QImage& image) {
    // A window that was never laid out can give a null or tiny image; it counts as showing
    // nothing.
    if (image.isNull() || image.width() < 50 || image.height() < 30)
        return false;
    std::map<QRgb, long> counts;
    // Every second pixel in both directions is enough and means a quarter of the work.
    for (int y = 0; y < image.height(); y += 2)
        for (int x = 0; x < image.width(); x += 2)
            ++counts[image.pixel(x, y)];
    long most = 0;
    long all = 0;
    for (const auto& [colour, n] : counts) {
        most = std::max(most, n);
        all += n;
    }
    // At least eight colours, and more than one sample in a hundred off the commonest colour. An
    // image of 400 x 300 gives 200 * 150 = 30000 samples, so more than 300 of them must differ
    // from the background.
    return counts.size() >= 8 && all - most > all / 100;
}

std::string rect_text(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) + "x" +
           std::to_string(r.height());
}

// The controls of a holder and of everything it holds.
void collect(const std::vector<rt::Control*>& controls, std::vector<rt::Control*>& into) {
    // Depth first, a holder before what it holds. The pointers are borrowed from the window and
    // are good only as long as it lives.
    for (rt::Control* c : controls) {
        into.push_back(c);
        collect(c->controls(), into);
    }
}

// The control of that name, in the window or anything it holds; null when there is none.
rt::Control* named(rt::Window& window, std::string_view name) {
    std::vector<rt::Control*> controls;
    collect(window.controls(), controls);
    for (rt::Control* c : controls) {
        if (c->name() == name)
            return c;
    }
    return nullptr;
}

// The texts of a grid, as drawn on screen now, that do not lie whole in the room they are drawn
// in (their own box, or the free room beside a label): each with where its line would reach.
std::vector<std::string> cut_texts(rt::DataWindowControl& grid) {
    rt::DisplayList drawn;
    rt::RecordingPainter painter(drawn);
    const int bar = grid.has_hscroll_bar() ? QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent) : 0;
    const int height = grid.height() - rt::pixels_to_units(bar, rt::Axis::Vertical);
    desktop::draw_datawindow_view(painter, grid, rt::layout_view(grid.engine(), grid.first_row_on_page(), height),
                                  grid.width(), height);
    const double px = rt::units_per_pixel(rt::Axis::Horizontal);
    std::vector<std::string> cut;
    for (const rt::DisplayItem& item : drawn.items()) {
        if (item.kind != rt::ItemKind::Text || item.text.empty() || item.text.find('\n') != std::string::npos)
            continue;
        const double width = QFontMetricsF(desktop::device_font(item.font)).horizontalAdvance(desktop::qt_text(item.text)) * px;
        double left = item.rect.x;
        if (item.halign == rt::HAlign::Right)
            left = item.rect.right() - width;
        else if (item.halign == rt::HAlign::Center)
            left = item.rect.x + (item.rect.width - width) / 2;
        const rt::Rect room = item.clip.value_or(item.rect);
        // A glyph's side bearing may pass the edge by a pixel.
        if (left < room.x - px || left + width > room.right() + px)
            cut.push_back(item.text + " reaches " + std::to_string(static_cast<int>(left)) + ".." +
                          std::to_string(static_cast<int>(left + width)) + ", its room " +
                          std::to_string(static_cast<int>(room.x)) + ".." + std::to_string(static_cast<int>(room.right())));
    }
    return cut;
}

// The values a list shows cut in their columns, among those of a fixed form (dates and times,
// numbers, and codes of letters and digits: bill numbers, phone numbers): "column value" each,
// at most one a column, looked for in the list's first `rows` rows.
std::vector<std::string> cut_values(rt::DataWindowControl& grid, long rows) {
    rt::dw::Engine& engine = grid.engine();
    std::vector<std::string> cut;
    if (!engine.has_definition() || engine.definition().settings().style != rt::dw::PresentationStyle::Grid)
        return cut;
    const double px = rt::units_per_pixel(rt::Axis::Horizontal);
    for (const auto& object : engine.definition().objects()) {
        const auto* column = dynamic_cast<const rt::dw::ColumnObject*>(object.get());
        if (column == nullptr || column->band.kind != rt::dw::BandKind::Detail ||
            grid.describe(column->name + ".Visible") == "0" ||
            rt::lower(grid.describe(column->name + ".Edit.Style")) != "edit")
            continue;
        const std::string type = rt::lower(grid.describe(column->name + ".ColType"));
        const bool typed = !type.starts_with("char") && !type.starts_with("varchar") && !type.starts_with("string");
        rt::Font font;
        font.face = column->font.face;
        font.size = column->font.height;
        font.charset = column->font.charset;
        font.family = column->font.family;
        font.pitch = column->font.pitch;
        const QFontMetricsF metrics(desktop::device_font(font));
        for (long row = 1; row <= std::min(rows, grid.row_count()); ++row) {
            const std::string text = engine.display_text(row, column->id);
            const bool code = !text.empty() && std::all_of(text.begin(), text.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
            });
            if (!typed && !code)
                continue;
            // A pixel of room either side, as the cell draws its text.
            const double width = metrics.horizontalAdvance(desktop::qt_text(text)) * px + 2 * px;
            if (width > column->box.width + px) {
                cut.push_back(column->name + " " + text + " (" + std::to_string(static_cast<int>(width)) + " wide in " +
                              std::to_string(column->box.width) + ")");
                break;
            }
        }
    }
    return cut;
}

class ApplicationWindowsTest : public testing::Test {
protected:
    // With `demo`, the working directory's database holds the demo shop rather than the tiny one.
    explicit ApplicationWindowsTest(bool demo = false) {
        rt::Clock::set_fixed(rt::DateTime(rt::Date(2024, 3, 15), rt::Time(10, 0, 0)));
        std::string error;
        m_workdir = scenario::TemporaryWorkdir::make(demo, {}, {VQ_DRIVER_FILE, VQ_ENGINE_FILE}, error);
        if (!m_workdir) {
            ADD_FAILURE() << error;
            return;
        }
        m_previous_dir = fs::current_path();
        fs::current_path(m_workdir->path());
        m_registry_open = rt::Registry::application().open(m_workdir->path() / vqcare::registry_file_name);

        m_runtime = std::make_unique<rt::Runtime>();
        rt::install_sql_classes(*m_runtime);
        rt::install_controls(*m_runtime);
        rt::sql::install_odbc_interface();
        m_runtime->libraries().add("vqhost", &register_vqhost);
        m_runtime->libraries().add("vqmain", &register_vqmain);
        m_runtime->libraries().add("statdw", &register_statdw);
        m_runtime->libraries().add("vq_Zovuzoderor", &register_vq_Zovuzoderor);
        m_runtime->libraries().add("vq_othertool", &register_vq_othertool);
        for (const std::string& fault : m_runtime->libraries().check_classes())
            ADD_FAILURE() << utf8(fault);
        shell::declare_globals(*m_runtime, shell::current_settings());
        m_runtime->globals().instantiate_auto();
        rt::install_screen_metrics(desktop::qt_screen_metrics());
        m_front = &m_runtime->install_front_end<desktop::QtFrontEnd>();
        m_front->set_frame_class("w_frame");

        // Boxes are noted and answered with their default button; runtime windows that run
        // modally get what the test arranged for them, or are closed.
        QObject::connect(&m_watch, &QTimer::timeout, [this] { watch_modal(); });
        m_watch.start(5);
        // A test that hangs in a window's loop ends the program rather than the run's time.
        m_watchdog.setSingleShot(true);
        QObject::connect(&m_watchdog, &QTimer::timeout, [] {
            std::fprintf(stderr, "the test still runs after two minutes: it hangs\n");
            std::abort();
        });
        m_watchdog.start(120000);
    }

    ~ApplicationWindowsTest() override {
        m_watch.stop();
        m_watchdog.stop();
        if (m_runtime) {
            if (m_app) {
                m_app->end();
                rt::destroy_object(std::move(m_app));
            }
            m_front->close_all_views();
            m_runtime->install_front_end<rt::HeadlessFrontEnd>().set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
            m_runtime.reset();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (m_registry_open)
            rt::Registry::application().close();
        if (!m_previous_dir.empty())
            fs::current_path(m_previous_dir);
        host::set_login_source(nullptr);
        host::log_out();
        rt::Clock::clear_fixed();
    }

    // The application's start-up: the splash logs in and opens the frame.
    bool start() {
        if (!m_runtime)
            return false;
        // The working directory's first operator logs in, setting its first password.
        host::set_login_source(host::password_login("0001", "desktop-test"));
        m_app = rt::create_object_as<shell::VqMain>("vqmain");
        m_app->start("");
        settle();
        return m_front->frame_window() != nullptr;
    }

    static void settle() {
        // Handling one event may post others, hence several rounds; the fixed number keeps a
        // window that posts without end from holding the test up.
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    // The frame's menu item with that caption (GBK), or null.
    QAction* menu_action(std::string_view caption) const {
        const QString wanted = desktop::qt_text(caption);
        // Looks at the items directly under each top-level menu, not into submenus. The '&' that
        // marks a shortcut letter is taken out before the captions are compared.
        for (QAction* top : m_front->frame().menuBar()->actions()) {
            if (top->menu() == nullptr)
                continue;
            for (QAction* item : top->menu()->actions()) {
                if (QString(item->text()).remove(QLatin1Char('&')) == wanted)
                    return item;
            }
        }
        return nullptr;
    }

    // The frame's menu entries that open a window without asking first, in menu order.
    static std::vector<const host::FrameEntry*> entries_asking_nothing() {
        std::vector<const host::FrameEntry*> entries;
        for (const host::FrameGroup& group : host::frame_catalogue()) {
            for (const host::FrameEntry& entry : group.entries) {
                const rt::ClassInfo* info = rt::libraries().find_class(entry.window_class);
                if (info != nullptr && info->is_creatable() && entry.asks == host::FrameAsks::Nothing)
                    entries.push_back(&entry);
            }
        }
        return entries;
    }

    // The frame's menu item that opens `window_class`, chosen with the mouse: its menu's title on
    // the menu bar, then the item in the menu that drops down.
    void choose_by_mouse(std::string_view window_class) {
        QMenuBar* bar = m_front->frame().menuBar();
        for (const host::FrameGroup& group : host::frame_catalogue()) {
            for (const host::FrameEntry& entry : group.entries) {
                if (entry.window_class != window_class)
                    continue;
                QAction* item = menu_action(entry.caption);
                ASSERT_NE(item, nullptr);
                for (QAction* top : bar->actions()) {
                    if (top->menu() == nullptr || !top->menu()->actions().contains(item))
                        continue;
                    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(top).center());
                    ASSERT_TRUE(QTest::qWaitForWindowExposed(top->menu()));
                    QTest::mouseClick(top->menu(), Qt::LeftButton, {}, top->menu()->actionGeometry(item).center());
                    settle();
                    return;
                }
            }
        }
        FAIL() << "no menu item opens " << window_class;
    }

    // Draws a view's window as it stands on screen into a PNG named after its class.
    QImage render(desktop::WindowView& view, const std::string& name) {
        // The outer widget, where the view has one, brings what surrounds the view into the
        // picture as well.
        QWidget* outer = view.outer() != nullptr ? view.outer() : &view;
        const QImage image = outer->grab().toImage();
        // A later drawing with the same name replaces the earlier one, so a second state of a
        // window needs a name of its own.
        image.save(QString::fromStdString((render_folder() / (name + ".png")).string()));
        return image;
    }

    // The checks of a window on screen; notes what is wrong.
    void check_window(rt::Window& window, desktop::WindowView& view) {
        const std::string name = window.class_name();
        SCOPED_TRACE(name);
        EXPECT_TRUE(shows_something(render(view, name)));
        // Its frame carries its title.
        EXPECT_EQ(view.outer()->windowTitle(), desktop::qt_text(window.title()));
        std::vector<rt::Control*> controls;
        collect(window.controls(), controls);
        EXPECT_FALSE(controls.empty());
        for (rt::Control* c : controls) {
            desktop::ControlAdapter* adapter = view.adapter(*c);
            if (adapter == nullptr) {
                ADD_FAILURE() << c->name() << " has no widget";
                continue;
            }
            EXPECT_FALSE(adapter->is_placeholder()) << c->name() << " (" << c->class_name() << ") is a placeholder";
            if (c->is_effectively_visible() && adapter->widget() != nullptr) {
                EXPECT_TRUE(adapter->widget()->isVisibleTo(&view)) << c->name() << " is not shown";
            }
            // A button a person is to press has room for its caption.
            if (c->is_effectively_visible() && dynamic_cast<rt::CommandButton*>(c) != nullptr) {
                EXPECT_GT(c->width(), 40) << c->name() << " is too narrow to be seen";
                EXPECT_GT(c->height(), 40) << c->name() << " is too low to be seen";
            }
        }
        check_toolbars(window, view);
        check_captions(view);
        check_inside(window, view);
        check_scroll_strips(window, view);
    }

    // No control stacked in front of a grid lies on the strips where its scroll bars show.
    void check_scroll_strips(rt::Window& window, desktop::WindowView& view) {
        const int bar = QApplication::style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        for (rt::Control* c : window.controls()) {
            auto* grid = dynamic_cast<rt::DataWindowControl*>(c);
            desktop::ControlAdapter* a = grid != nullptr ? view.adapter(*grid) : nullptr;
            if (a == nullptr || a->widget() == nullptr || !grid->is_effectively_visible())
                continue;
            const QRect g = a->widget()->geometry();
            std::vector<QRect> strips;
            if (grid->has_hscroll_bar())
                strips.emplace_back(g.left(), g.bottom() + 1 - bar, g.width(), bar);
            if (grid->has_vscroll_bar())
                strips.emplace_back(g.right() + 1 - bar, g.top(), bar, g.height());
            const QObjectList& siblings = a->widget()->parentWidget()->children();
            for (qsizetype i = siblings.indexOf(a->widget()) + 1; i < siblings.size(); ++i) {
                auto* other = qobject_cast<QWidget*>(siblings[i]);
                desktop::ControlAdapter* theirs = other != nullptr ? view.adapter_of_widget(other) : nullptr;
                if (theirs == nullptr || theirs->widget() != other || !other->isVisibleTo(&view))
                    continue;
                for (const QRect& strip : strips) {
                    EXPECT_FALSE(strip.intersects(other->geometry()))
                        << theirs->control()->name() << " " << rect_text(other->geometry()) << " lies on "
                        << grid->name() << "'s scroll bar " << rect_text(strip);
                }
            }
        }
    }

    // Every control of the window stands inside its work space (a grid reaching past the right
    // edge had its scroll bar cut to a sliver).
    void check_inside(rt::Window& window, desktop::WindowView& view) {
        // A pixel's rounding aside.
        const QRect room = QRect(QPoint(0, 0), view.workspace()->size()).adjusted(-2, -2, 2, 2);
        for (rt::Control* c : window.controls()) {
            desktop::ControlAdapter* a = view.adapter(*c);
            if (!c->is_effectively_visible() || a == nullptr || a->widget() == nullptr || a->is_drawing())
                continue;
            EXPECT_TRUE(room.contains(a->widget()->geometry()))
                << c->name() << " " << rect_text(a->widget()->geometry()) << " reaches out of the work space "
                << rect_text(room);
        }
    }

    // No caption lies under another control: the text of a static text is not covered by a
    // visible widget stacked in front of it (drawings stand behind anyway).
    void check_captions(desktop::WindowView& view) {
        for (QLabel* label : view.workspace()->findChildren<QLabel*>()) {
            QWidget* parent = label->parentWidget();
            desktop::ControlAdapter* mine = view.adapter_of_widget(label);
            if (!label->isVisibleTo(&view) || parent == nullptr || mine == nullptr || mine->widget() != label)
                continue;
            const QObjectList& siblings = parent->children();
            for (qsizetype i = siblings.indexOf(label) + 1; i < siblings.size(); ++i) {
                auto* other = qobject_cast<QWidget*>(siblings[i]);
                desktop::ControlAdapter* theirs = other != nullptr ? view.adapter_of_widget(other) : nullptr;
                if (theirs == nullptr || theirs->widget() != other || !other->isVisibleTo(&view) || theirs->is_drawing())
                    continue;
                // Where the text is drawn (its box may reach a little under its neighbour).
                const QRect ink = label->style()
                                      ->itemTextRect(label->fontMetrics(), label->contentsRect(), label->alignment(),
                                                     label->isEnabled(), label->text())
                                      .translated(label->pos());
                // A glyph's side bearing may touch the neighbour's edge.
                const QRect overlap = ink.intersected(other->geometry());
                EXPECT_TRUE(overlap.width() <= 2 || overlap.height() <= 2) << mine->control()->name() << " " << rect_text(ink) << " lies under "
                                               << theirs->control()->name() << " " << rect_text(other->geometry());
            }
        }
    }

    // Each toolbar strip of the window: every button shows its caption and keeps its tip for the
    // pointer; the strip's buttons stand inside it, and no other control of the window covers it.
    void check_toolbars(rt::Window& window, desktop::WindowView& view) {
        // Only strips placed directly on the window are looked at, and hidden ones are passed
        // over.
        for (rt::Control* c : window.controls()) {
            auto* bar = dynamic_cast<host::qmx_vo_toolbar*>(c);
            if (bar == nullptr || !bar->is_visible())
                continue;
            SCOPED_TRACE(bar->name());
            desktop::ControlAdapter* strip = view.adapter(*bar);
            ASSERT_NE(strip, nullptr);
            const QRect area = strip->widget()->geometry();
            // Buttons are numbered from 1. Captions and tips are compared for hidden buttons too;
            // only the position check is limited to visible ones.
            for (std::int32_t n = 1; n <= bar->button_count(); ++n) {
                desktop::ControlAdapter* adapter = view.adapter(*bar->button(n));
                ASSERT_NE(adapter, nullptr);
                auto* button = qobject_cast<QAbstractButton*>(adapter->widget());
                ASSERT_NE(button, nullptr);
                EXPECT_EQ(QString(button->text()).remove(QLatin1Char('&')), desktop::qt_text(bar->caption(n)));
                EXPECT_EQ(button->toolTip(), desktop::qt_text(bar->tooltip(n)));
                if (bar->is_button_visible(n)) {
                    // A button's geometry is relative to the strip, so it is held against the
                    // strip's size placed at (0, 0) and not against the strip's position in the
                    // window.
                    EXPECT_TRUE(QRect(QPoint(0, 0), area.size()).contains(button->geometry()))
                        << utf8(bar->caption(n)) << " stands outside its strip";
                }
            }
            for (rt::Control* other : window.controls()) {
                desktop::ControlAdapter* a = view.adapter(*other);
                // Drawings (lines) stand behind the strip.
                if (other == bar || !other->is_effectively_visible() || a == nullptr || a->widget() == nullptr ||
                    a->is_drawing())
                    continue;
                // intersects() needs a shared area: a control that begins on the pixel row right
                // below the strip is accepted.
                EXPECT_FALSE(a->widget()->geometry().intersects(area))
                    << other->name() << " (y " << other->y() << ", height " << other->height()
                    << ") covers the toolbar (y " << bar->y() << ", height " << bar->height() << ")";
            }
        }
    }

    // Runs `action` (the person's), during which the response window of class `modal` comes up and
    // gets `inside`.
    void expect_modal(const std::string& modal, std::function<void(rt::Window&, desktop::WindowView&)> inside) {
        // Stored here and run later from watch_modal(), which takes it out first: one call serves
        // one window. A second call for the same class before that replaces the first. What is
        // left in the map shows which windows never came up.
        m_modal_handlers[modal] = std::move(inside);
    }

    // The window's search button pressed: the rows found drawn too.
    void search(desktop::WindowView& view, const std::string& name) {
        QPushButton* button = nullptr;
        for (QPushButton* b : view.findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("检索"))
                button = b;
        }
        ASSERT_NE(button, nullptr);
        button->click();
        settle();
        // The text after << is evaluated only when the check fails, so front() is not reached on
        // an empty list.
        EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
        EXPECT_TRUE(shows_something(render(view, name)));
    }

    // The export dialog from the window's toolbar: drawn and closed again.
    void open_export_dialog(rt::Window& window, desktop::WindowView& view) {
        QAbstractButton* button = nullptr;
        for (rt::Control* c : window.controls()) {
            auto* bar = dynamic_cast<host::qmx_vo_toolbar*>(c);
            const std::int32_t n = bar != nullptr ? bar->find(desktop::test::gbk("导出")) : 0;
            if (n > 0)
                button = qobject_cast<QAbstractButton*>(view.adapter(*bar->button(n))->widget());
        }
        ASSERT_NE(button, nullptr);
        QWidget* sheet = view.outer();
        expect_modal("w_dw_export", [this, sheet](rt::Window& w, desktop::WindowView& dialog) {
            check_window(w, dialog);
            // Centred over the sheet it was opened from, not over the screen's corner.
            const QPoint sheet_centre = sheet->mapToGlobal(sheet->rect().center());
            const QPoint gap = dialog.outer()->frameGeometry().center() - sheet_centre;
            EXPECT_LE(std::abs(gap.x()), 2);
            EXPECT_LE(std::abs(gap.y()), 2);
            close_window(w);
        });
        button->click();
        settle();
        EXPECT_TRUE(m_modal_handlers.empty()) << "the export dialog did not come up";
        m_modal_handlers.clear();
    }

    void close_window(rt::Window& window) {
        // The window is held by reference and looked up again when the delivered call runs; if it
        // has gone by then, nothing is closed.
        rt::ObjectRef ref = window.ref();
        m_front->deliver("close", [&] {
            if (auto* w = static_cast<rt::Window*>(ref.get()))
                rt::close(*w);
        });
        settle();
    }

    void watch_modal() {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            m_boxes.push_back(box->windowTitle().toStdString() + ": " + box->text().toStdString());
            for (QAbstractButton* b : box->buttons()) {
                if (!m_answer.isEmpty() && QString(b->text()).remove(QLatin1Char('&')).startsWith(m_answer)) {
                    b->click();
                    return;
                }
            }
            if (QAbstractButton* b = box->defaultButton())
                b->click();
            else
                box->reject();
            return;
        }
        desktop::WindowView* view = m_front->view_of_widget(modal);
        rt::Window* window = view != nullptr ? view->window() : nullptr;
        if (window == nullptr)
            return;
        auto it = m_modal_handlers.find(window->class_name());
        if (it == m_modal_handlers.end() || m_handled.count(window->handle()) != 0) {
            // Closed, and again at the next look while it refuses (its questions answered).
            if (m_handled.insert(window->handle()).second)
                m_unexpected.push_back(window->class_name());
            close_window(*window);
            return;
        }
        m_handled.insert(window->handle());
        const auto handler = it->second;
        m_modal_handlers.erase(it);
        handler(*window, *view);
    }

    std::unique_ptr<scenario::TemporaryWorkdir> m_workdir;
    fs::path m_previous_dir;
    bool m_registry_open{false};
    QApplication& m_qt = desktop::test::application();
    std::unique_ptr<rt::Runtime> m_runtime;
    desktop::QtFrontEnd* m_front{nullptr};
    std::unique_ptr<shell::VqMain> m_app;
    QTimer m_watch;
    QTimer m_watchdog;
    std::map<std::string, std::function<void(rt::Window&, desktop::WindowView&)>> m_modal_handlers;
    std::set<std::int32_t> m_handled;
    std::vector<std::string> m_boxes;
    std::vector<std::string> m_unexpected;
    // The button boxes are answered with, when they have it (otherwise their default).
    QString m_answer;
};

// Goes through the frame's catalogue and opens each entry as a person would, by its menu item. A
// response window is checked and closed by its handler while trigger() is still running; any other
// window is found afterwards as a sheet of the frame and checked here. Each is closed before the
// next entry.
TEST_F(ApplicationWindowsTest, EveryWindowOfTheFramesMenuShowsOnScreen) {
    ASSERT_TRUE(start());
    rt::Window& frame = *m_front->frame_window();
    const QImage frame_image = m_front->frame().grab().toImage();
    frame_image.save(QString::fromStdString((render_folder() / "w_frame.png").string()));
    EXPECT_TRUE(shows_something(frame_image));
    int opened = 0;
    for (const host::FrameGroup& group : host::frame_catalogue()) {
        for (const host::FrameEntry& entry : group.entries) {
            const rt::ClassInfo* info = rt::libraries().find_class(entry.window_class);
            // Entries whose class is not registered or cannot be created are passed over. The
            // count at the end makes sure that not all of them were.
            if (info == nullptr || !info->is_creatable())
                continue;
            SCOPED_TRACE(entry.window_class);
            QAction* action = menu_action(entry.caption);
            ASSERT_NE(action, nullptr) << "no menu item " << utf8(entry.caption);
            if (entry.asks != host::FrameAsks::Nothing) {
                // The frame's question comes first: drawn, then answered (any codes).
                expect_modal("w_frame_prompt", [this](rt::Window& w, desktop::WindowView& view) {
                    check_window(w, view);
                    // Any button will do to start with; one whose text begins with 确定 takes
                    // precedence when there is one.
                    auto* ok = view.findChild<QPushButton*>();
                    ASSERT_NE(ok, nullptr);
                    for (QPushButton* b : view.findChildren<QPushButton*>()) {
                        if (b->text().startsWith(QStringLiteral("确定")))
                            ok = b;
                    }
                    ok->click();
                });
            }
            // A response window runs modally inside the menu command: drawn there and closed.
            bool modal = false;
            // Arranged for every entry, as it is not known beforehand which windows are modal; the
            // flag tells afterwards. The handler refers to a local variable, so it must be out of
            // the map before this round of the loop ends.
            expect_modal(entry.window_class, [this, &modal](rt::Window& w, desktop::WindowView& view) {
                modal = true;
                check_window(w, view);
                close_window(w);
            });
            // Each entry answers only for the boxes that it brings up itself.
            m_boxes.clear();
            // Returns only after the question and a response window, if they came up, have been
            // closed by the timer's handlers.
            action->trigger();
            settle();
            EXPECT_EQ(m_modal_handlers.count("w_frame_prompt"), 0u) << "the frame asked nothing";
            // A window that was not modal has left its handler unused. Kept, it would later write
            // to a variable that no longer exists.
            m_modal_handlers.clear();
            EXPECT_FALSE(m_front->is_unwinding());
            EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
            if (!modal) {
                rt::Window* sheet = rt::window_instance(entry.window_class);
                ASSERT_NE(sheet, nullptr);
                // A sheet has to belong to the frame, not stand on its own.
                EXPECT_EQ(sheet->parent_window(), &frame);
                desktop::WindowView* view = m_front->view(*sheet);
                ASSERT_NE(view, nullptr);
                check_window(*sheet, *view);
                // Two windows get a further step while they are open: one runs its search, so that
                // rows are drawn as well, the other opens the export dialog from its toolbar.
                if (entry.window_class == "w_car_crm_khcar_main")
                    search(*view, "w_car_crm_khcar_main_rows");
                if (entry.window_class == "w_car_crm_khcar_bxdq")
                    open_export_dialog(*sheet, *view);
                close_window(*sheet);
            }
            ++opened;
        }
    }
    EXPECT_GT(opened, 0);
    // Windows that came up modally with no handler are collected over the whole run and reported
    // once, by the class of the first.
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// Two windows of the menu open together, switched by a click on the other's title bar and closed
// in turn; the application keeps running (a focus fight between the screen and the runtime ended
// it once the second window opened).
TEST_F(ApplicationWindowsTest, TwoWindowsOfTheMenuStayOpenTogether) {
    ASSERT_TRUE(start());
    m_front->frame().resize(1280, 900);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_front->frame()));
    choose_by_mouse("w_car_crm_khcar_khsr");
    choose_by_mouse("w_car_crm_khcar_main");
    rt::Window* birthdays = rt::window_instance("w_car_crm_khcar_khsr");
    rt::Window* records = rt::window_instance("w_car_crm_khcar_main");
    ASSERT_NE(birthdays, nullptr);
    ASSERT_NE(records, nullptr);
    QMdiArea* area = m_front->frame().mdi_area();
    EXPECT_EQ(rt::ui_state().active_window(), records);
    EXPECT_EQ(area->activeSubWindow(), m_front->view(*records)->outer());

    auto* first = qobject_cast<QMdiSubWindow*>(m_front->view(*birthdays)->outer());
    ASSERT_NE(first, nullptr);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(first->width() / 2, first->widget()->y() / 2));
    settle();
    EXPECT_EQ(rt::ui_state().active_window(), birthdays);
    EXPECT_EQ(area->activeSubWindow(), first);

    close_window(*birthdays);
    EXPECT_EQ(rt::ui_state().active_window(), records);
    close_window(*records);
    EXPECT_FALSE(m_front->is_unwinding());
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// ---- a staff member's day ----

// What was typed where, to be found there again at the end of the day.
struct Typed {
    std::string window_class;
    rt::ObjectRef control;
    std::string column; // a grid's column ("" for an edit)
    long row{0};
    std::string text;   // GBK
};

class StaffDayTest : public ApplicationWindowsTest {
protected:
    // Keys as the window system hands them to the window that has the focus.
    static void key(Qt::Key k, Qt::KeyboardModifiers mods = {}) {
        QWidget* focus = QApplication::focusWidget();
        QWidget* target = focus != nullptr ? focus->window() : QApplication::activeWindow();
        if (target == nullptr || target->windowHandle() == nullptr)
            return;
        QTest::keyClick(target->windowHandle(), k, mods);
        settle();
    }
    static void type(const QString& text) {
        for (QChar c : text) {
            QWidget* focus = QApplication::focusWidget();
            QWidget* target = focus != nullptr ? focus->window() : QApplication::activeWindow();
            ASSERT_NE(target, nullptr);
            QTest::keyClick(target->windowHandle(), c.toLatin1());
        }
        settle();
    }

    // The runtime's focused control of the active window, and the screen's focus on its widget.
    rt::Control* focused_on_both(rt::Window& window) {
        rt::Control* focused = window.focused();
        desktop::WindowView* view = m_front->view(window);
        if (focused == nullptr || view == nullptr || view->adapter(*focused) == nullptr)
            return nullptr;
        EXPECT_EQ(QApplication::focusWidget(), view->adapter(*focused)->focus_widget())
            << window.class_name() << " " << focused->name();
        return focused;
    }

    static bool takes_text(rt::Control& c) {
        auto* edit = dynamic_cast<rt::SingleLineEdit*>(&c);
        return edit != nullptr && !edit->is_display_only() && edit->is_effectively_enabled() &&
               (edit->limit() == 0 || edit->limit() >= 2);
    }
    static bool takes_cell_text(rt::Control& c) {
        auto* grid = dynamic_cast<rt::DataWindowControl*>(&c);
        if (grid == nullptr || !grid->can_type() || grid->current_row() < 1)
            return false;
        const std::string column = grid->current_column_name();
        const std::string type = rt::lower(grid->describe(column + ".ColType"));
        const std::string style = rt::lower(grid->describe(column + ".Edit.Style"));
        return type.starts_with("char") && (style == "edit" || style == "!" || style == "?");
    }

    // Tabs on from the window's focus until `wanted` holds for its focused control (at most
    // `tabs` presses); the control, or null.
    rt::Control* tab_to(rt::Window& window, const std::function<bool(rt::Control&)>& wanted, int tabs = 40) {
        rt::ObjectRef ref = window.ref();
        for (int i = 0; i <= tabs && ref.is_valid(); ++i) {
            if (rt::Control* c = window.focused(); c != nullptr && wanted(*c))
                return c;
            key(Qt::Key_Tab);
        }
        return nullptr;
    }

    // The application started on a frame of a good size, and the window of that class opened
    // from its menu with the mouse; null when it did not open.
    rt::Window* open_from_menu(const std::string& window_class) {
        if (!start())
            return nullptr;
        m_front->frame().resize(1280, 960);
        if (!QTest::qWaitForWindowActive(&m_front->frame()))
            return nullptr;
        choose_by_mouse(window_class);
        return rt::window_instance(window_class);
    }

    // A click with the mouse into a grid's cell (the cell scrolled into view first, as a person
    // scrolls to it).
    void click_cell(rt::Window& window, rt::DataWindowControl& grid, const std::string& column, long row) {
        desktop::WindowView* view = m_front->view(window);
        ASSERT_NE(view, nullptr);
        desktop::ControlAdapter* adapter = view->adapter(grid);
        ASSERT_NE(adapter, nullptr);
        const std::optional<rt::Rect> cell = grid.object_rect(column, row);
        ASSERT_TRUE(cell.has_value()) << column << " row " << row << " is not shown";
        const QPoint at(rt::units_to_pixels(static_cast<std::int32_t>(cell->x + cell->width / 2), rt::Axis::Horizontal),
                        rt::units_to_pixels(static_cast<std::int32_t>(cell->y + cell->height / 2), rt::Axis::Vertical));
        QTest::mouseClick(adapter->widget(), Qt::LeftButton, {}, at);
        settle();
    }

    // Types a mark into the first free edit and the first text cell Tab reaches, by keyboard only.
    void fill(rt::Window& window, int n) {
        rt::ObjectRef ref = window.ref();
        const std::string mark = "A" + std::to_string(n);
        if (rt::Control* edit = tab_to(window, takes_text); edit != nullptr && ref.is_valid()) {
            key(Qt::Key_End);
            key(Qt::Key_A, Qt::ControlModifier);
            type(QString::fromStdString(mark));
            if (static_cast<rt::SingleLineEdit*>(edit)->text() == mark)
                m_typed.push_back({window.class_name(), edit->ref(), "", 0, mark});
            else
                ADD_FAILURE() << window.class_name() << " " << edit->name() << " took "
                              << utf8(static_cast<rt::SingleLineEdit*>(edit)->text()) << " for " << mark;
            key(Qt::Key_Tab);
        }
        if (!ref.is_valid())
            return;
        if (rt::Control* cell = tab_to(window, takes_cell_text); cell != nullptr && ref.is_valid()) {
            auto* grid = static_cast<rt::DataWindowControl*>(cell);
            const long row = grid->current_row();
            const std::string column = grid->current_column_name();
            const std::string text = "C" + std::to_string(n);
            type(QString::fromStdString(text));
            key(Qt::Key_Tab);
            if (!ref.is_valid() || !grid->ref().is_valid())
                return;
            const rt::Value held = grid->engine().item_string(row, column);
            if (!held.is_null() && held.as<std::string>() == text)
                m_typed.push_back({window.class_name(), grid->ref(), column, row, text});
            else
                ADD_FAILURE() << window.class_name() << " " << grid->name() << " " << column << " row " << row
                              << " holds " << (held.is_null() ? "null" : utf8(held.as<std::string>()))
                              << " after typing " << text;
        }
    }

    void expect_typed_kept() {
        for (const Typed& t : m_typed) {
            SCOPED_TRACE(t.window_class + " " + t.column);
            rt::Object* object = t.control.get();
            ASSERT_NE(object, nullptr);
            if (t.column.empty()) {
                EXPECT_EQ(static_cast<rt::SingleLineEdit*>(object)->text(), t.text);
                continue;
            }
            auto* grid = static_cast<rt::DataWindowControl*>(object);
            const rt::Value held = grid->engine().item_string(t.row, t.column);
            EXPECT_FALSE(held.is_null());
            if (!held.is_null()) {
                EXPECT_EQ(held.as<std::string>(), t.text);
            }
        }
    }

    std::vector<Typed> m_typed;
};

// One day at the desk: every window of the frame's menus opened from the menus with the mouse and
// left open, each given a mark in an edit and in a text cell by keyboard only, all of them gone
// through again in a shuffled order with their focus on both sides, the frame's question answered
// with Enter and cancelled with Esc, then every window closed in another order. The application
// keeps running and every mark stays where it was typed.
TEST_F(StaffDayTest, EveryWindowOpenTogetherFilledByKeyboardAndClosedInAnotherOrder) {
    ASSERT_TRUE(start());
    // A question (keep the marks? save?) is answered 否: the day's marks are not kept.
    m_answer = QString::fromUtf8("否");
    m_front->frame().resize(1280, 960);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_front->frame()));
    std::vector<std::string> sheets;
    int n = 0;
    for (const host::FrameEntry* listed : entries_asking_nothing()) {
        const host::FrameEntry& entry = *listed;
        SCOPED_TRACE(entry.window_class);
        // A response window runs modally inside the menu command: Esc closes it.
        bool modal = false;
        expect_modal(entry.window_class, [&modal](rt::Window& w, desktop::WindowView& view) {
            modal = true;
            (void)w;
            QTest::keyClick(view.outer()->windowHandle(), Qt::Key_Escape);
        });
        choose_by_mouse(entry.window_class);
        m_modal_handlers.erase(entry.window_class);
        ASSERT_FALSE(m_front->is_unwinding());
        if (modal)
            continue;
        rt::Window* w = rt::window_instance(entry.window_class);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(rt::ui_state().active_window(), w);
        fill(*w, ++n);
        sheets.push_back(entry.window_class);
    }
    ASSERT_GE(sheets.size(), 10u);
    EXPECT_EQ(m_front->frame().mdi_area()->subWindowList().size(), static_cast<qsizetype>(sheets.size()));

    // Through all of them again in a shuffled order, by a click on the title bar.
    std::vector<std::string> order = sheets;
    std::mt19937 shuffle(20240315);
    std::shuffle(order.begin(), order.end(), shuffle);
    for (const std::string& name : order) {
        SCOPED_TRACE(name);
        rt::Window* w = rt::window_instance(name);
        ASSERT_NE(w, nullptr);
        auto* sub = qobject_cast<QMdiSubWindow*>(m_front->view(*w)->outer());
        ASSERT_NE(sub, nullptr);
        QTest::mouseClick(sub, Qt::LeftButton, {}, QPoint(sub->width() / 2, std::max(2, sub->widget()->y() / 2)));
        settle();
        EXPECT_EQ(rt::ui_state().active_window(), w);
        EXPECT_EQ(m_front->frame().mdi_area()->activeSubWindow(), sub);
        focused_on_both(*w);
    }
    expect_typed_kept();
    // Most windows have an edit or a text cell that Tab reaches (the rest only dates, lists and
    // reports).
    EXPECT_GE(m_typed.size() * 2, sheets.size());

    // Dialogs from a list window's toolbar, each closed with Esc.
    if (rt::Window* list = rt::window_instance("w_car_crm_khcar_genzong_main")) {
        desktop::WindowView* view = m_front->view(*list);
        ASSERT_NE(view, nullptr);
        for (const auto& [caption, dialog] : {std::pair<const char*, const char*>{"统计", "w_dw_statistic"},
                                              std::pair<const char*, const char*>{"排序", "w_set_dwsort"}}) {
            SCOPED_TRACE(dialog);
            QAbstractButton* button = nullptr;
            for (rt::Control* c : list->controls()) {
                auto* bar = dynamic_cast<host::qmx_vo_toolbar*>(c);
                const std::int32_t at = bar != nullptr ? bar->find(desktop::test::gbk(caption)) : 0;
                if (at > 0)
                    button = qobject_cast<QAbstractButton*>(view->adapter(*bar->button(at))->widget());
            }
            ASSERT_NE(button, nullptr);
            bool closed = false;
            const std::string name = dialog;
            expect_modal(name, [&closed, name](rt::Window&, desktop::WindowView& shown) {
                QTest::keyClick(shown.outer()->windowHandle(), Qt::Key_Escape);
                closed = rt::window_instance(name) == nullptr;
            });
            QTest::mouseClick(button, Qt::LeftButton);
            settle();
            EXPECT_TRUE(m_modal_handlers.empty()) << "the dialog did not come up";
            m_modal_handlers.clear();
            EXPECT_TRUE(closed) << "Esc left the dialog open";
            EXPECT_EQ(rt::window_instance(name), nullptr);
        }
    }

    // The frame's question over the open windows: Esc leaves it unanswered, Enter answers it.
    expect_modal("w_frame_prompt", [](rt::Window&, desktop::WindowView& view) {
        QTest::keyClick(view.outer()->windowHandle(), Qt::Key_Escape);
    });
    choose_by_mouse("w_car_crm_shouhou_khts_toushu_view");
    EXPECT_EQ(rt::window_instance("w_car_crm_shouhou_khts_toushu_view"), nullptr);
    EXPECT_TRUE(m_modal_handlers.empty());
    expect_modal("w_frame_prompt", [](rt::Window&, desktop::WindowView& view) {
        for (QChar c : QStringLiteral("TS1"))
            QTest::keyClick(view.outer()->windowHandle(), c.toLatin1());
        QTest::keyClick(view.outer()->windowHandle(), Qt::Key_Return);
    });
    m_boxes.clear();
    choose_by_mouse("w_car_crm_shouhou_khts_toushu_view");
    EXPECT_TRUE(m_modal_handlers.empty());
    m_modal_handlers.clear();
    if (rt::Window* viewer = rt::window_instance("w_car_crm_shouhou_khts_toushu_view"))
        sheets.push_back(viewer->class_name());
    else
        EXPECT_FALSE(m_boxes.empty()) << "the answered question opened nothing and said nothing";

    // Closed in another order, each by its close box; the runtime's next window is the one in front.
    std::shuffle(order.begin(), order.end(), shuffle);
    for (const std::string& name : sheets) {
        if (std::find(order.begin(), order.end(), name) == order.end())
            order.push_back(name);
    }
    for (const std::string& name : order) {
        SCOPED_TRACE(name);
        rt::Window* w = rt::window_instance(name);
        ASSERT_NE(w, nullptr);
        QPointer<QWidget> outer = m_front->view(*w)->outer();
        outer->close();
        settle();
        EXPECT_EQ(rt::window_instance(name), nullptr);
        ASSERT_FALSE(m_front->is_unwinding());
        rt::Window* active = rt::ui_state().active_window();
        if (active != nullptr && m_front->view(*active) != nullptr) {
            EXPECT_EQ(m_front->view(*active)->outer(), m_front->frame().mdi_area()->activeSubWindow());
        }
    }
    EXPECT_NE(m_front->frame_window(), nullptr);
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// ---- behaviours a person meets in single windows ----

// The tool order's amounts follow each quantity and price typed into a line, before any save.
TEST_F(StaffDayTest, ToolOrderAmountsFollowTheTypedQuantityAndPrice) {
    rt::Window* w = open_from_menu("w_repair_tool_buy_login");
    ASSERT_NE(w, nullptr);
    auto* lines = dynamic_cast<rt::DataWindowControl*>(named(*w, "dw_2"));
    auto* header = dynamic_cast<rt::DataWindowControl*>(named(*w, "dw_1"));
    ASSERT_NE(lines, nullptr);
    ASSERT_NE(header, nullptr);
    const auto amount = [](rt::DataWindowControl& grid, const char* column) {
        const rt::Value v = grid.engine().item_decimal(1, column);
        return v.is_null() ? std::string("null") : rt::string_of(v);
    };
    click_cell(*w, *lines, "sl", 1);
    ASSERT_EQ(lines->current_column_name(), "sl");
    type(QStringLiteral("2"));
    key(Qt::Key_Tab); // on to the unit
    key(Qt::Key_Tab); // on to the price
    ASSERT_EQ(lines->current_column_name(), "dj");
    EXPECT_EQ(amount(*lines, "je"), "0");
    type(QStringLiteral("15.5"));
    key(Qt::Key_Tab);
    EXPECT_EQ(amount(*lines, "je"), "31");
    EXPECT_EQ(amount(*header, "zje"), "31");
    EXPECT_EQ(lines->describe("Evaluate('sum(je for all)', 1)"), "31");
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
}

// The non-operating list's period, query button and list are reached by Tab, and back by
// Shift+Tab, the screen's focus with the runtime's.
TEST_F(StaffDayTest, NonOperatingListIsGoneThroughByTab) {
    rt::Window* w = open_from_menu("w_repair_other_free_login_out_report");
    ASSERT_NE(w, nullptr);
    const std::vector<std::string> order{"uo_1", "uo_2", "cb_1", "dw_1", "uo_1"};
    ASSERT_NE(w->focused(), nullptr);
    EXPECT_EQ(w->focused()->name(), order.front());
    for (std::size_t i = 1; i < order.size(); ++i) {
        key(Qt::Key_Tab);
        rt::Control* focused = focused_on_both(*w);
        ASSERT_NE(focused, nullptr) << "Tab " << i;
        EXPECT_EQ(focused->name(), order[i]) << "Tab " << i;
    }
    key(Qt::Key_Tab, Qt::ShiftModifier);
    rt::Control* back = focused_on_both(*w);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->name(), "dw_1");
}

// The complaint reception by keyboard: Tab goes through the card's fields in their order into the
// summary lines; a line typed and left with Tab has a blank line after it, which Tab goes on into
// (the person types line after line); Tab from the blank line leaves the lines for the window's
// next control in its tab order, the card (where its cursor was).
TEST_F(StaffDayTest, ComplaintLinesAreTypedOneAfterAnotherByTab) {
    rt::Window* w = open_from_menu("w_car_crm_shouhou_khts");
    ASSERT_NE(w, nullptr);
    auto* card = dynamic_cast<rt::DataWindowControl*>(named(*w, "dw_1"));
    auto* lines = dynamic_cast<rt::DataWindowControl*>(named(*w, "dw_2"));
    ASSERT_NE(card, nullptr);
    ASSERT_NE(lines, nullptr);
    ASSERT_EQ(focused_on_both(*w), card);
    EXPECT_EQ(card->current_column_name(), "ts_name");
    type("ZS");
    const std::vector<std::string> fields{"ts_phone", "jdr", "ts_lx", "ts_date", "fzr", "yzx", "yxj"};
    for (const std::string& field : fields) {
        key(Qt::Key_Tab);
        EXPECT_EQ(card->current_column_name(), field);
    }
    key(Qt::Key_Tab);
    ASSERT_EQ(focused_on_both(*w), lines);
    for (long row = 1; row <= 3; ++row) {
        SCOPED_TRACE("line " + std::to_string(row));
        EXPECT_EQ(lines->current_row(), row);
        EXPECT_EQ(lines->current_column_name(), "zy");
        type(QStringLiteral("L%1").arg(row));
        key(Qt::Key_Tab);
        EXPECT_EQ(focused_on_both(*w), lines) << "Tab left the lines after a line was typed";
    }
    EXPECT_EQ(lines->row_count(), 4);
    EXPECT_EQ(lines->current_row(), 4);
    key(Qt::Key_Tab);
    EXPECT_EQ(focused_on_both(*w), card);
    EXPECT_EQ(lines->row_count(), 4);
    for (long row = 1; row <= 3; ++row)
        EXPECT_EQ(lines->engine().item_string(row, "zy").as<std::string>(), "L" + std::to_string(row));
    EXPECT_EQ(card->engine().item_string(1, "ts_name").as<std::string>(), "ZS");
}

// A cell being typed into when the window's own key opens a dialog (F3, the order finder) keeps
// what was typed: the dialog left with Esc, the typing goes on at its end.
TEST_F(StaffDayTest, TypingInACellGoesOnAfterADialogOpenedByAKey) {
    rt::Window* w = open_from_menu("w_repair_tool_buy_login");
    ASSERT_NE(w, nullptr);
    auto* header = dynamic_cast<rt::DataWindowControl*>(named(*w, "dw_1"));
    ASSERT_NE(header, nullptr);
    click_cell(*w, *header, "fphm", 1);
    ASSERT_EQ(header->current_column_name(), "fphm");
    type("77");
    bool found = false;
    expect_modal("w_query", [&](rt::Window&, desktop::WindowView& view) {
        found = true;
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.outer()));
        key(Qt::Key_Escape);
    });
    key(Qt::Key_F3);
    EXPECT_TRUE(found) << "F3 opened no finder";
    EXPECT_EQ(rt::window_instance("w_query"), nullptr);
    ASSERT_EQ(focused_on_both(*w), header);
    EXPECT_EQ(header->current_column_name(), "fphm");
    type("88");
    key(Qt::Key_Tab);
    const rt::Value held = header->engine().item_string(1, "fphm");
    EXPECT_EQ(held.is_null() ? std::string("null") : rt::string_of(held), "7788");
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// The after-sales list's pick boxes are ticked by keyboard: the space bar on the focused 选择 cell
// ticks it and clears it again, the arrow keys go to the next order.
TEST_F(StaffDayTest, ThePickBoxesOfAListAreTickedWithTheSpaceBar) {
    rt::Window* w = open_from_menu("w_car_crm_shouhou_list");
    ASSERT_NE(w, nullptr);
    auto* list = dynamic_cast<rt::DataWindowControl*>(named(*w, "dw_main"));
    auto* from = dynamic_cast<rt::DatePicker*>(named(*w, "uo_1"));
    rt::Control* search = named(*w, "cb_1");
    ASSERT_NE(list, nullptr);
    ASSERT_NE(from, nullptr);
    ASSERT_NE(search, nullptr);
    // The orders of every day since 2000, by the search button.
    m_front->deliver("set", [&] { from->set_value(rt::Date(2000, 1, 1)); });
    QWidget* button = m_front->view(*w)->adapter(*search)->widget();
    QTest::mouseClick(button, Qt::LeftButton, {}, button->rect().center());
    settle();
    ASSERT_GE(list->row_count(), 2) << "the demo shop has settled orders";
    click_cell(*w, *list, "cp", 1);
    ASSERT_EQ(focused_on_both(*w), list);
    ASSERT_EQ(list->current_column_name(), "xz");
    const auto ticked = [&](long row) {
        const rt::Value v = list->engine().item_number(row, "xz");
        return !v.is_null() && rt::to_long(v) == 1;
    };
    const bool first = ticked(1);
    key(Qt::Key_Space);
    EXPECT_NE(ticked(1), first);
    key(Qt::Key_Down);
    ASSERT_EQ(list->current_row(), 2);
    const bool second = ticked(2);
    key(Qt::Key_Space);
    EXPECT_NE(ticked(2), second);
    key(Qt::Key_Space);
    EXPECT_EQ(ticked(2), second);
    EXPECT_NE(ticked(1), first) << "the first order's tick stays";
}

// The card's repair-order picker by keyboard: it opens with the cursor in its first control, Tab
// goes on to the list, the arrow keys choose an order and 返回确定, reached by Tab, takes it with
// the space bar into the card. Its note and its list's dates are shown whole.
TEST_F(StaffDayTest, TheRepairOrderPickerIsWorkedByKeyboard) {
    rt::Window* w = open_from_menu("w_car_crm_shouhou_khts");
    ASSERT_NE(w, nullptr);
    auto* card = dynamic_cast<rt::DataWindowControl*>(named(*w, "dw_1"));
    ASSERT_NE(card, nullptr);
    const auto text_of = [](const rt::Value& v) { return v.is_null() ? std::string("null") : rt::string_of(v); };
    std::string picked;
    bool handled = false;
    expect_modal("w_wtd_repair_query_wxkh", [&](rt::Window& picker, desktop::WindowView& view) {
        handled = true;
        // The window system gives it the keyboard when it has come up.
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.outer()));
        rt::Control* first = focused_on_both(picker);
        ASSERT_NE(first, nullptr) << "the picker opened without a cursor";
        EXPECT_EQ(first->name(), "uo_1");
        // The note under the buttons shows all its lines inside the window; the list shows its
        // dates, times and numbers whole.
        auto* note = qobject_cast<QLabel*>(view.adapter(*named(picker, "st_9"))->widget());
        ASSERT_NE(note, nullptr);
        EXPECT_GE(note->height(), note->heightForWidth(note->width()));
        EXPECT_TRUE(note->parentWidget()->rect().contains(note->geometry()));
        auto* list = dynamic_cast<rt::DataWindowControl*>(named(picker, "dw_1"));
        ASSERT_NE(list, nullptr);
        ASSERT_GE(list->row_count(), 2) << "the demo shop has orders of the last 30 days";
        for (const std::string& cut : cut_values(*list, 300))
            ADD_FAILURE() << cut << " is cut";
        ASSERT_EQ(tab_to(picker, [&](rt::Control& c) { return &c == list; }, 8), list);
        key(Qt::Key_Down);
        EXPECT_EQ(list->current_row(), 2);
        picked = text_of(list->engine().item_string(list->current_row(), "yw_code"));
        ASSERT_NE(tab_to(picker, [](rt::Control& c) { return c.name() == "cb_2"; }, 8), nullptr);
        focused_on_both(picker);
        key(Qt::Key_Space);
    });
    click_cell(*w, *card, "b_1", 1);
    EXPECT_TRUE(handled) << "the picker did not open";
    EXPECT_EQ(rt::window_instance("w_wtd_repair_query_wxkh"), nullptr);
    ASSERT_FALSE(picked.empty());
    EXPECT_EQ(text_of(card->engine().item_string(1, "wx_code")), picked);
    EXPECT_TRUE(m_unexpected.empty()) << m_unexpected.front();
}

// The first login on screen: the password typed before the confirm field came up stays, and the
// same password typed into the confirm field logs in.
TEST_F(StaffDayTest, TheFirstPasswordTypedOnScreenIsKeptWhenTheConfirmFieldComesUp) {
    ASSERT_TRUE(m_runtime);
    host::set_login_source(nullptr);
    std::string kept;
    bool confirm_focused = false;
    expect_modal("w_login", [&](rt::Window& w, desktop::WindowView& view) {
        // Keys go to the login window, whichever window the system thinks active.
        QWindow* shown = view.outer()->windowHandle();
        const auto type = [shown](const QString& text) {
            for (QChar c : text)
                QTest::keyClick(shown, c.toLatin1());
            settle();
        };
        const auto key = [shown](Qt::Key k) {
            QTest::keyClick(shown, k);
            settle();
        };
        type(QStringLiteral("0001"));
        key(Qt::Key_Tab);
        type(QStringLiteral("abc123"));
        key(Qt::Key_Return);
        auto* password = dynamic_cast<rt::SingleLineEdit*>(named(w, "sle_password"));
        auto* confirm = dynamic_cast<rt::SingleLineEdit*>(named(w, "sle_confirm"));
        ASSERT_NE(password, nullptr);
        ASSERT_NE(confirm, nullptr);
        ASSERT_TRUE(confirm->is_visible());
        kept = password->text();
        // The screen's focus is the login window's once the window system has handed it the keyboard.
        EXPECT_TRUE(QTest::qWaitForWindowActive(view.outer()));
        confirm_focused = focused_on_both(w) == confirm;
        type(QStringLiteral("abc123"));
        key(Qt::Key_Return);
    });
    m_app = rt::create_object_as<shell::VqMain>("vqmain");
    m_app->start("");
    settle();
    EXPECT_EQ(kept, "abc123");
    EXPECT_TRUE(confirm_focused);
    EXPECT_NE(m_front->frame_window(), nullptr) << "the login did not go through";
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
}

// The menu bar by keyboard, as on a Windows desktop: Alt and a menu's "&" letter drops the menu
// down, Down and Enter pick its entry; the window menu lists the open windows after its own
// entries, the active one checked, and its number key switches to another.
TEST_F(StaffDayTest, MenusOpenByAltLetterAndTheWindowMenuSwitchesBetweenOpenWindows) {
    ASSERT_TRUE(start());
    m_front->frame().resize(1280, 960);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&m_front->frame()));
    const auto open_menu = [&](Qt::Key letter, const char* title) -> QMenu* {
        QTest::keyClick(m_front->frame().windowHandle(), letter, Qt::AltModifier);
        settle();
        auto* shown = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (shown == nullptr) {
            ADD_FAILURE() << "Alt+" << QKeySequence(letter).toString().toStdString() << " dropped no menu down";
            return nullptr;
        }
        EXPECT_EQ(QString(shown->title()).remove(QLatin1Char('&')), QString::fromUtf8(title));
        return shown;
    };
    const auto pick = [&](QMenu& menu, int downs) {
        for (int i = 0; i < downs; ++i)
            QTest::keyClick(&menu, Qt::Key_Down);
        QTest::keyClick(&menu, Qt::Key_Return);
        settle();
    };
    // 工具与财务: its first entry is the tool order, its fifth the non-operating list.
    QMenu* tools = open_menu(Qt::Key_T, "工具与财务(T)");
    ASSERT_NE(tools, nullptr);
    const QList<QAction*> entries = tools->actions();
    ASSERT_GE(entries.size(), 5);
    EXPECT_EQ(tools->activeAction(), entries.front()) << "the first entry is not the highlighted one";
    pick(*tools, 0);
    rt::Window* order = rt::window_instance("w_repair_tool_buy_login");
    ASSERT_NE(order, nullptr) << "Enter on the first entry opened nothing";
    tools = open_menu(Qt::Key_T, "工具与财务(T)");
    ASSERT_NE(tools, nullptr);
    pick(*tools, 4);
    rt::Window* list = rt::window_instance("w_repair_other_free_login_out_report");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(rt::ui_state().active_window(), list);

    // 窗口 lists both windows, the active one checked.
    QMenu* windows = open_menu(Qt::Key_W, "窗口(W)");
    ASSERT_NE(windows, nullptr);
    std::vector<std::pair<QString, bool>> listed;
    for (QAction* a : windows->actions()) {
        if (a->text().startsWith(QLatin1Char('&')) && a->text().size() > 1 && a->text().at(1).isDigit())
            listed.emplace_back(a->text(), a->isChecked());
    }
    const std::vector<std::pair<QString, bool>> expected{{QStringLiteral("&1 ") + desktop::qt_text(order->title()), false},
                                                         {QStringLiteral("&2 ") + desktop::qt_text(list->title()), true}};
    EXPECT_EQ(listed, expected);
    // Its number switches to the tool order, with the focus on both sides.
    QTest::keyClick(windows, Qt::Key_1);
    settle();
    EXPECT_EQ(rt::ui_state().active_window(), order);
    EXPECT_EQ(m_front->frame().mdi_area()->activeSubWindow(), m_front->view(*order)->outer());
    focused_on_both(*order);
    // And the list shows the change the next time.
    windows = open_menu(Qt::Key_W, "窗口(W)");
    ASSERT_NE(windows, nullptr);
    int checked = 0;
    for (QAction* a : windows->actions()) {
        if (a->isChecked()) {
            ++checked;
            EXPECT_TRUE(a->text().startsWith(QStringLiteral("&1 "))) << a->text().toStdString();
        }
    }
    EXPECT_EQ(checked, 1);
    windows->close();
    settle();
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();
}

// 售后服务's date pickers by keyboard: a date typed after Ctrl+A, after Shift+Tab back into the
// field or after Tab into it is the picker's date; a day that does not exist picks nothing and
// the field shows the picker's date again once the person leaves it.
TEST_F(StaffDayTest, ADateTypedIntoAPickerIsItsDateHoweverTheFieldWasReached) {
    rt::Window* w = open_from_menu("w_car_crm_shouhou_list");
    ASSERT_NE(w, nullptr);
    auto* from = dynamic_cast<rt::DatePicker*>(named(*w, "uo_1"));
    auto* to = dynamic_cast<rt::DatePicker*>(named(*w, "uo_2"));
    ASSERT_NE(from, nullptr);
    ASSERT_NE(to, nullptr);
    ASSERT_NE(tab_to(*w, [&](rt::Control& c) { return &c == from; }), nullptr) << "Tab never reaches the picker";
    ASSERT_EQ(focused_on_both(*w), from);
    auto* field = qobject_cast<QLineEdit*>(m_front->view(*w)->adapter(*from)->focus_widget());
    ASSERT_NE(field, nullptr);

    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("2023-05-06"));
    EXPECT_EQ(from->value(), rt::Date(2023, 5, 6)) << "after Ctrl+A";
    ASSERT_NE(tab_to(*w, [&](rt::Control& c) { return &c == to; }), nullptr);
    ASSERT_EQ(focused_on_both(*w), to);
    type(QStringLiteral("20230620"));
    EXPECT_EQ(to->value(), rt::Date(2023, 6, 20)) << "after Tab";
    for (int i = 0; i < 10 && w->focused() != from; ++i)
        key(Qt::Key_Tab, Qt::ShiftModifier);
    ASSERT_EQ(focused_on_both(*w), from);
    type(QStringLiteral("20220102"));
    EXPECT_EQ(from->value(), rt::Date(2022, 1, 2)) << "after Shift+Tab";
    EXPECT_EQ(field->text(), QStringLiteral("2022-01-02"));

    key(Qt::Key_A, Qt::ControlModifier);
    type(QStringLiteral("20230230"));
    EXPECT_EQ(from->value(), rt::Date(2022, 1, 2)) << "the 30th of February was picked";
    key(Qt::Key_Tab);
    EXPECT_EQ(field->text(), QStringLiteral("2022-01-02"));
    ASSERT_EQ(m_boxes.size(), 1u) << "the day that does not exist went without a word";
    EXPECT_NE(m_boxes.front().find("2023-02-30"), std::string::npos) << m_boxes.front();
}

// 售后服务's 出厂日期 clicked into with the mouse: the cursor stands inside the date, and the
// digits typed overwrite it there, the dashes stepped over (they were inserted, the date lost its
// shape and Tab put the old date back without a word); a day that does not exist is refused with
// a message when the person leaves, the date staying as it was.
TEST_F(StaffDayTest, ADateTypedIntoAPickerClickedIntoOverwritesItAtTheCursor) {
    rt::Window* w = open_from_menu("w_car_crm_shouhou_list");
    ASSERT_NE(w, nullptr);
    auto* from = dynamic_cast<rt::DatePicker*>(named(*w, "uo_1"));
    ASSERT_NE(from, nullptr);
    m_front->deliver("set", [&] { from->set_value(rt::Date(2024, 3, 15)); });
    auto* field = qobject_cast<QLineEdit*>(m_front->view(*w)->adapter(*from)->focus_widget());
    ASSERT_NE(field, nullptr);
    const auto click_at_start = [&] {
        QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(3, field->height() / 2));
        settle();
    };

    click_at_start();
    ASSERT_EQ(focused_on_both(*w), from);
    ASSERT_EQ(field->text(), QStringLiteral("2024-03-15"));
    ASSERT_FALSE(field->hasSelectedText());
    type(QStringLiteral("2023"));
    EXPECT_EQ(from->value(), rt::Date(2023, 3, 15)) << field->text().toStdString();
    type(QStringLiteral("-06"));
    EXPECT_EQ(from->value(), rt::Date(2023, 6, 15));
    type(QStringLiteral("2"));
    EXPECT_EQ(from->value(), rt::Date(2023, 6, 25));
    key(Qt::Key_Tab);
    EXPECT_EQ(from->value(), rt::Date(2023, 6, 25));
    EXPECT_TRUE(m_boxes.empty()) << m_boxes.front();

    click_at_start();
    ASSERT_EQ(focused_on_both(*w), from);
    key(Qt::Key_End);
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    type(QStringLiteral("31"));
    EXPECT_EQ(field->text(), QStringLiteral("2023-06-31"));
    EXPECT_EQ(from->value(), rt::Date(2023, 6, 25));
    key(Qt::Key_Tab);
    ASSERT_EQ(m_boxes.size(), 1u) << "the day that does not exist went without a word";
    EXPECT_NE(m_boxes.front().find("2023-06-31"), std::string::npos) << m_boxes.front();
    EXPECT_EQ(from->value(), rt::Date(2023, 6, 25));
    EXPECT_EQ(field->text(), QStringLiteral("2023-06-25"));
}

// The manager's figures and their labels on screen, every figure seven digits: each text stands
// whole in its own box and none runs into its neighbour (the labels were wider than their boxes
// and lost their first character under the figure before them).
TEST_F(StaffDayTest, TheManagersSevenDigitFiguresAndTheirLabelsStandWholeInTheirBoxes) {
    rt::Window* w = open_from_menu("w_repair_other_manager_search_report");
    ASSERT_NE(w, nullptr);
    auto* report = dynamic_cast<rt::DataWindowControl*>(named(*w, "dw_report"));
    ASSERT_NE(report, nullptr);
    report->reset();
    const long row = report->insert_row(0);
    for (int n = 1; n <= 31; ++n)
        report->set_item(row, "a" + std::to_string(n), rt::Value(*rt::Decimal::parse(n % 2 == 0 ? "-9876543.21" : "9876543.21")));
    settle();
    const std::vector<std::string> cut = cut_texts(*report);
    EXPECT_TRUE(cut.empty()) << cut.size() << " texts cut, the first: " << cut.front();
}

class DemoShopWindowsTest : public ApplicationWindowsTest {
protected:
    DemoShopWindowsTest() : ApplicationWindowsTest(true) {}
};

// Every list of the frame's menus, with the demo shop's rows retrieved over a long period, shows
// its dates, times, amounts, bill and phone numbers whole in their columns (dates with their time
// and bill numbers lost their last figures).
TEST_F(DemoShopWindowsTest, EveryListShowsItsDatesNumbersAndCodesWhole) {
    ASSERT_TRUE(start());
    int lists = 0;
    for (const host::FrameEntry* listed : entries_asking_nothing()) {
        const host::FrameEntry& entry = *listed;
        SCOPED_TRACE(entry.window_class);
        QAction* action = menu_action(entry.caption);
        ASSERT_NE(action, nullptr);
        expect_modal(entry.window_class, [this](rt::Window& w, desktop::WindowView&) { close_window(w); });
        action->trigger();
        settle();
        m_modal_handlers.clear();
        rt::Window* sheet = rt::window_instance(entry.window_class);
        desktop::WindowView* view = sheet != nullptr ? m_front->view(*sheet) : nullptr;
        if (view == nullptr)
            continue;
        std::vector<rt::Control*> controls;
        collect(sheet->controls(), controls);
        // The period from long ago to today, then the window's query.
        for (rt::Control* c : controls) {
            if (auto* picker = dynamic_cast<rt::DatePicker*>(c)) {
                picker->set_value(rt::Date(2020, 1, 1));
                break;
            }
        }
        for (QPushButton* b : view->findChildren<QPushButton*>()) {
            if (b->text() == QStringLiteral("检索") || b->text() == QStringLiteral("查询")) {
                b->click();
                settle();
            }
        }
        // A grid that follows another's current row (the archive's repair history) is filled from
        // the first row that has some.
        const auto empty_grid_beside = [&](const rt::DataWindowControl& list) {
            for (rt::Control* c : controls) {
                auto* grid = dynamic_cast<rt::DataWindowControl*>(c);
                if (grid != nullptr && grid != &list && grid->is_effectively_visible() && grid->row_count() == 0)
                    return true;
            }
            return false;
        };
        for (rt::Control* c : controls) {
            auto* list = dynamic_cast<rt::DataWindowControl*>(c);
            if (list == nullptr || !list->is_effectively_visible() || list->row_count() < 2)
                continue;
            for (long r = 2; r <= std::min<long>(list->row_count(), 10) && empty_grid_beside(*list); ++r) {
                m_front->deliver("row", [&] { list->set_row(r); });
                settle();
            }
        }
        for (rt::Control* c : controls) {
            auto* grid = dynamic_cast<rt::DataWindowControl*>(c);
            if (grid == nullptr || !grid->is_effectively_visible() || grid->row_count() == 0)
                continue;
            ++lists;
            for (const std::string& cut : cut_values(*grid, 300))
                ADD_FAILURE() << grid->data_object() << " " << cut << " is cut";
        }
        close_window(*sheet);
    }
    EXPECT_GT(lists, 10);
}

// The questionnaire's captions under their group's caption (索赔/免费, 电话错误, 拒绝回访, ...) are
// wider than their columns and go on over the second line their boxes have room for; none is cut
// or runs into the next.
TEST_F(StaffDayTest, TheQuestionnairesCaptionsStandWholeOverTheLinesOfTheirBoxes) {
    rt::Window* w = open_from_menu("w_car_crm_shouhou_genzong_search");
    ASSERT_NE(w, nullptr);
    auto* report = dynamic_cast<rt::DataWindowControl*>(named(*w, "dw_report"));
    ASSERT_NE(report, nullptr);
    report->reset();
    // Wide enough for every column, so that only the captions' own boxes limit them.
    report->resize(12000, report->height());
    settle();
    const std::vector<std::string> cut = cut_texts(*report);
    EXPECT_TRUE(cut.empty()) << cut.size() << " texts cut, the first: " << cut.front();
}

} // namespace
