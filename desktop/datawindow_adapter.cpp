// The DataWindow control on screen: one widget that draws the control's view (datawindow_paint.h)
// and hands every press, drag, pointer move, wheel turn and key to the control's own input
// functions, the ones the test driver calls, so that what passes headless is what a person gets.
//
// The view keeps only what is the screen's: the editor over the current cell while the grid has
// the runtime's focus and the cell takes typing (a line edit, a multi-line edit, a drop-down list
// of the code table or of the drop-down DataWindow's rows, a line edit with a drop-down calendar
// for a date mask), the scroll bars, and a column edge being dragged. Everything else (rows, the
// current row and column, the selection, the first row shown, widths) it reads from the control
// each time it paints, told by the control's change notices and the engine's (through the item
// model) when to paint again.

#include "desktop/colors.h"
#include "desktop/control_adapter.h"
#include "desktop/datawindow_model.h"
#include "desktop/datawindow_paint.h"
#include "desktop/fonts.h"
#include "desktop/qpainter_painter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/core/format.h"
#include "runtime/paint/units.h"
#include "runtime/ui/day_chooser.h"
#include "runtime/ui/window.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QPointer>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

namespace desktop {

namespace {

namespace dw = rt::dw;

// Rounds to the nearest whole pixel. pixel_rect() and column_edge_at() both convert through here,
// so an edge is looked for at the pixel where it was drawn.
int px(double units, rt::Axis axis) {
    return static_cast<int>(std::lround(units / rt::units_per_pixel(axis)));
}

// The reverse of px(), left as an unrounded double; callers that need whole layout units round the
// result themselves.
double units(int pixels, rt::Axis axis) {
    return pixels * rt::units_per_pixel(axis);
}

// Both edges are rounded and the size is their difference, so neighbouring cells meet without a
// gap or an overlap. At 4 units to the pixel, x 6 and width 8 give left 2 (1.5 rounded) and right
// 4 (3.5 rounded), and a cell starting at 14 begins at 4 too. A rectangle thinner than a pixel
// still gets one.
QRect pixel_rect(const rt::Rect& r) {
    const int left = px(r.x, rt::Axis::Horizontal);
    const int top = px(r.y, rt::Axis::Vertical);
    return QRect(left, top, std::max(1, px(r.x + r.width, rt::Axis::Horizontal) - left),
                 std::max(1, px(r.y + r.height, rt::Axis::Vertical) - top));
}

// Weight, italic and underline come as property text: the weight is read as a number, and the two
// flags are on for exactly "1".
QFont column_font(const dw::Font& font) {
    FontSpec wanted;
    wanted.face = qt_text(font.face);
    wanted.points = size_in_points(font.height);
    wanted.weight = static_cast<int>(rt::text_to_long(font.weight.value));
    wanted.italic = font.italic.value == "1";
    wanted.underline = font.underline.value == "1";
    wanted.charset = font.charset;
    wanted.pitch = font.pitch;
    wanted.family = font.family;
    return qt_font(wanted);
}

// A date in a date mask's letters ("yyyy-mm-dd", "mm/dd/yy"); other characters stay.
QString date_in_mask(const QDate& date, const QString& mask) {
    // An empty mask falls back to year-month-day. The mask is lowered first so that "YYYY-MM-DD"
    // matches the lower-case searches below.
    QString text = mask.isEmpty() ? QStringLiteral("yyyy-mm-dd") : mask.toLower();
    // The four-digit year has to go before the two-digit one, or "yy" would match twice inside
    // "yyyy". What is put in is digits, so a later search cannot hit it. 5 March 2024 gives
    // "03/05/24" in "mm/dd/yy".
    text.replace(QStringLiteral("yyyy"), QString::number(date.year()).rightJustified(4, QLatin1Char('0')));
    text.replace(QStringLiteral("yy"),
                 QString::number(date.year() % 100).rightJustified(2, QLatin1Char('0')));
    text.replace(QStringLiteral("mm"), QString::number(date.month()).rightJustified(2, QLatin1Char('0')));
    text.replace(QStringLiteral("dd"), QString::number(date.day()).rightJustified(2, QLatin1Char('0')));
    return text;
}

// An edit of several lines: one that says so, or that scrolls its lines up and down.
bool is_multi_line(const dw::EditStyle& edit) {
    // open_editor() picks the widget by this and sync_editor() picks the text conversion by it, so
    // both have to ask here. The list styles and edit masks are other kinds and so count as one
    // line.
    return edit.kind == dw::EditStyleKind::Edit && (edit.multiline || edit.auto_vscroll || edit.vscrollbar);
}

// The keypad's Enter carries a modifier of its own, which is masked out before the test. Ctrl has
// to be the one modifier left: Ctrl+Shift+Enter does not count.
bool is_line_break_key(const QKeyEvent& event) {
    return (event.key() == Qt::Key_Return || event.key() == Qt::Key_Enter) &&
           (event.modifiers() & ~Qt::KeypadModifier) == Qt::ControlModifier;
}

// A drop-down list that lets the runtime know before it opens.
class DataWindowAdapter;

// The drawing surface; its input goes to the adapter.
class GridWidget final : public QWidget {
public:
    GridWidget(DataWindowAdapter& adapter, QWidget* parent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The adapter goes first and leaves its widget to be deleted later.
    QPointer<DataWindowAdapter> m_adapter;
};

// Input mostly takes one path: an event is turned into a call on the control through deliver(),
// then after_input() reads the control again and brings the scroll bars, the editor and the
// picture in line with it. Scripts run by the call may have moved the row, replaced the definition
// or destroyed the control, so state read before a deliver() is not to be relied on after it.
class DataWindowAdapter final : public ControlAdapter {
public:
    DataWindowAdapter(rt::DataWindowControl& control, WindowView& view) : ControlAdapter(control, view) {
        m_grid = new GridWidget(*this, parent_widget());
        // Qt does not clear the background of an opaque widget before painting, so paint() has to
        // cover the whole rectangle itself, and does so first.
        m_grid->setAttribute(Qt::WA_OpaquePaintEvent);
        // Without tracking, Qt sends moves only while a button is down; move() needs the others
        // for the cursor over a column edge and for the mousemove event.
        m_grid->setMouseTracking(true);
        m_vbar = new QScrollBar(Qt::Vertical, m_grid);
        m_hbar = new QScrollBar(Qt::Horizontal, m_grid);
        m_vbar->hide();
        m_hbar->hide();
        // valueChanged also fires when sync_scroll_bars() sets the bar from the control. The
        // is_syncing() test keeps that from coming back as a scroll by the person. The value is a
        // row number, since the bar's range starts at 1.
        QObject::connect(m_vbar, &QScrollBar::valueChanged, this, [this](int value) {
            if (is_syncing())
                return;
            deliver("scroll",
                    [&](rt::Control& c) { static_cast<rt::DataWindowControl&>(c).user_scroll(value); });
            after_input();
        });
        // The same guard as for the vertical bar, but the value here is an offset in layout units,
        // not a row.
        QObject::connect(m_hbar, &QScrollBar::valueChanged, this, [this](int value) {
            if (is_syncing())
                return;
            deliver("scroll", [&](rt::Control& c) {
                static_cast<rt::DataWindowControl&>(c).set_horizontal_scroll_position(value);
            });
            after_input();
        });
        m_model = new DataWindowModel(control, this);
        // Engine changes can come in bursts and in the middle of other work, so they go to
        // engine_changed(), which puts off the syncing, and not straight to after_input().
        m_model->on_change = [this] { engine_changed(); };
        set_widget(m_grid, false);
    }

    // The editor is a child of the grid widget, which outlives the adapter, so it has to be closed
    // here or it would stay behind with signals nobody handles.
    ~DataWindowAdapter() override { close_editor(); }

    // Typing belongs to the cell's editor; without one, keys go to the window's routing.
    bool takes_typing() const override { return m_editor != nullptr; }
    // Ctrl+Enter in a cell of several lines is a line break there (Enter is the grid's).
    bool owns_key(const QKeyEvent& event) const override {
        // True just for the multi-line editor; the cast gives null for the other editors and when
        // none is open. eventFilter() is where the key then becomes a line break.
        return is_line_break_key(event) && qobject_cast<QPlainTextEdit*>(m_editor.data()) != nullptr;
    }
    QWidget* focus_widget() const override {
        // The editor is brought up to date before it is asked for. Otherwise focus arriving at the
        // grid would go to the drawing surface while the current cell is ready for typing.
        const_cast<DataWindowAdapter*>(this)->sync_editor();
        return m_editor != nullptr ? m_editor.data() : widget();
    }

    // Can be null, so callers test it first, and ask again after a deliver() when they go on using
    // the control.
    rt::DataWindowControl* grid() const { return static_cast<rt::DataWindowControl*>(control()); }

    // ---- drawing ----
    void paint(QPainter& device) {
        rt::DataWindowControl* c = grid();
        // Filled before the control is looked at, so that the surface is covered even when there
        // is no control to draw.
        device.fillRect(m_grid->rect(), m_grid->palette().color(QPalette::Base));
        if (c == nullptr)
            return;
        const rt::ViewLayout layout = screen_layout(*c);
        {
            // The scale makes the view draw in layout units. The block ends this painter before
            // the code below draws on the device in pixels.
            QPainterPainter painter(device);
            painter.scale(1.0 / rt::units_per_pixel(rt::Axis::Horizontal),
                          1.0 / rt::units_per_pixel(rt::Axis::Vertical));
            draw_datawindow_view(painter, *c, layout, c->width(), client_height(*c));
        }
        dw::Engine& engine = c->engine();
        // Selected rows are shown inverted, as far as the row's colour reaches.
        device.save();
        // White painted in Difference mode turns each colour channel into 255 minus itself: black
        // text on (255, 255, 200) becomes white on (0, 0, 55). The save and restore around it keep
        // the mode away from the drawing that follows.
        device.setCompositionMode(QPainter::CompositionMode_Difference);
        for (const dw::BandPlacement& band : layout.bands) {
            if (band.kind != dw::BandKind::Detail || !engine.is_selected(band.row))
                continue;
            // A row partly scrolled under the header or footer is inverted just where it shows.
            // With the body starting at 100, a band at 80 that is 60 high is inverted from 100 to
            // 140.
            const double top = std::max(band.y, layout.body_top);
            const double bottom = std::min(band.y + band.height, layout.body_bottom);
            if (bottom > top)
                device.fillRect(pixel_rect(rt::Rect{0, top, band_right(*c, band, c->width()), bottom - top}),
                                Qt::white);
        }
        device.restore();
        // The current cell carries the focus when the grid has it and no editor stands there.
        if (c->has_focus() && m_editor == nullptr) {
            if (const std::optional<rt::Rect> cell = current_cell_rect(*c)) {
                QPen pen(Qt::black, 1, Qt::DotLine);
                device.setPen(pen);
                device.setBrush(Qt::NoBrush);
                // A one-pixel pen draws the right and bottom lines just outside the rectangle's
                // size, so it is made one pixel smaller to stay inside the cell. The control's
                // border below does the same.
                device.drawRect(pixel_rect(*cell).adjusted(0, 0, -1, -1));
            }
        }
        // While an edge is dragged only this line moves; the column keeps its width until
        // release() delivers the new one.
        if (m_resizing) {
            device.setPen(QPen(Qt::black, 1, Qt::DashLine));
            device.drawLine(m_resize_to, 0, m_resize_to, m_grid->height());
        }
        if (c->has_border()) {
            device.setPen(QPen(m_grid->palette().color(QPalette::Dark), 1));
            device.setBrush(Qt::NoBrush);
            device.drawRect(m_grid->rect().adjusted(0, 0, -1, -1));
        }
    }

    // ---- the person's input ----
    void press(QMouseEvent* event) {
        rt::DataWindowControl* c = grid();
        if (c == nullptr)
            return;
        const QPoint pos = event->position().toPoint();
        // A right press goes to the control wherever it lands, with no edge test, and leaves the
        // rows kept for dragging as they were.
        if (event->button() == Qt::RightButton) {
            deliver("rbuttondown", [](rt::Control& target) {
                static_cast<rt::DataWindowControl&>(target).user_right_click();
            });
            after_input();
            return;
        }
        if (event->button() != Qt::LeftButton)
            return;
        // The edge test comes before the click, so that taking hold of a column edge does not also
        // click the header.
        if (std::optional<ColumnEdge> edge = column_edge_at(*c, pos)) {
            m_resizing = true;
            m_resize_column = edge->name;
            m_resize_left = edge->left;
            m_resize_to = pos.x();
            m_grid->update();
            return;
        }
        // Read before the click is delivered, because its script may scroll or change the rows.
        // The value is 0 when the press is not on a row, which keeps move() from selecting. The
        // drag row starts out equal, so moving about inside the pressed row selects nothing.
        m_press_row = detail_row_at(*c, pos.y());
        m_drag_row = m_press_row;
        deliver_click();
        after_input();
    }

    void move(QMouseEvent* event) {
        rt::DataWindowControl* c = grid();
        if (c == nullptr)
            return;
        const QPoint pos = event->position().toPoint();
        // The pointer's place is the input state's already (the event filter): a class's
        // mousemove user event sees it there.
        if (c->bound_event(rt::Notification::MouseMove) != nullptr) {
            deliver("mousemove",
                    [](rt::Control& target) { static_cast<rt::DataWindowControl&>(target).user_mouse_move(); });
            // The script that just ran may have destroyed the control, so it is fetched again
            // before use.
            c = grid();
            if (c == nullptr)
                return;
        }
        if (m_resizing) {
            // Held at the column's left edge, so the line cannot pass it and stand for a negative
            // width.
            m_resize_to = std::max(m_resize_left, pos.x());
            m_grid->update();
            return;
        }
        // With no left button down the move just sets the cursor's shape, which shows where a
        // column can be taken hold of.
        if (!(event->buttons() & Qt::LeftButton)) {
            m_grid->setCursor(column_edge_at(*c, pos) ? Qt::SizeHorCursor : Qt::ArrowCursor);
            return;
        }
        const long row = detail_row_at(*c, pos.y());
        // Selecting runs from the row pressed to the row under the pointer, and is delivered once
        // for each change of row. Pressing on row 3 and moving to 5 and back to 4 delivers 3 to 5,
        // then 3 to 4. Places without a row give 0 and are passed over.
        if (m_press_row > 0 && row > 0 && row != m_drag_row) {
            m_drag_row = row;
            const long first = m_press_row;
            deliver("drag", [&](rt::Control& target) {
                static_cast<rt::DataWindowControl&>(target).user_drag_select(first, row);
            });
            after_input();
        }
    }

    void release(QMouseEvent* event) {
        // A release matters only as the end of a column drag; an ordinary click was already
        // delivered on the press.
        if (!m_resizing || event->button() != Qt::LeftButton)
            return;
        m_resizing = false;
        // The width runs from the column's left edge to the pointer and is turned into layout
        // units. At 4 units to the pixel, a left edge at 40 and a release at 100 give 60 pixels,
        // so 240 units. A release left of the column gives 0.
        const int width = static_cast<int>(std::lround(units(
            std::max(0, static_cast<int>(event->position().x()) - m_resize_left), rt::Axis::Horizontal)));
        const std::string column = m_resize_column;
        deliver("resize", [&](rt::Control& target) {
            static_cast<rt::DataWindowControl&>(target).user_resize_column(column, width);
        });
        after_input();
    }

    void double_click(QMouseEvent* event) {
        // Qt sends the second press of a double click as this event in place of a press, so
        // press() has delivered the first click and does not see the second.
        if (event->button() != Qt::LeftButton || m_resizing)
            return;
        deliver_double_click();
        after_input();
    }

    void wheel(QWheelEvent* event) {
        rt::DataWindowControl* c = grid();
        if (c == nullptr)
            return;
        // Qt reports 120 for one notch of an ordinary wheel, positive when turned away from the
        // person. Smaller turns divide to 0 and do nothing.
        const int steps = event->angleDelta().y() / 120;
        if (steps == 0)
            return;
        // Three rows a notch, with a turn away moving towards the first row. From first row 10, a
        // delta of 120 asks for row 7 and a delta of -240 for row 16.
        const long row = c->first_row_on_page() - 3L * steps;
        deliver("scroll",
                [&](rt::Control& target) { static_cast<rt::DataWindowControl&>(target).user_scroll(row); });
        after_input();
    }

    // Keys the window's routing leaves to the grid: rows up and down, a page up and down. True
    // when the key was the grid's.
    bool key(QKeyEvent* event) {
        // Called for the grid's own key events and, through eventFilter(), for those of a one-line
        // editor. Keys with Ctrl or Alt are left alone except Alt+Down, which opens the drop-down
        // as F4 does.
        if (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) {
            if (event->key() == Qt::Key_Down && (event->modifiers() & Qt::AltModifier))
                return open_drop_down();
            return false;
        }
        // With an editor open a space is text, so this is for cells that have none, such as check
        // boxes. A false answer from the control lets the key travel on as if it had not been
        // looked at.
        if (event->key() == Qt::Key_Space && event->modifiers() == Qt::NoModifier && m_editor == nullptr) {
            bool toggled = false;
            deliver("key", [&](rt::Control& target) {
                toggled = static_cast<rt::DataWindowControl&>(target).user_toggle_check();
            });
            if (toggled)
                after_input();
            return toggled;
        }
        // The switch only picks the call, so that the delivery and the syncing after it stand in
        // one place. Once picked, the key counts as the grid's even if the row could not move, for
        // example on the last one.
        std::function<void(rt::DataWindowControl&)> action;
        switch (event->key()) {
        case Qt::Key_Down:
            action = [](rt::DataWindowControl& c) { c.scroll_next_row(); };
            break;
        case Qt::Key_Up:
            action = [](rt::DataWindowControl& c) { c.scroll_prior_row(); };
            break;
        case Qt::Key_PageDown:
            action = [](rt::DataWindowControl& c) { c.scroll_next_page(); };
            break;
        case Qt::Key_PageUp:
            action = [](rt::DataWindowControl& c) { c.scroll_prior_page(); };
            break;
        case Qt::Key_F4:
            return open_drop_down();
        default:
            return false;
        }
        deliver("key", [&](rt::Control& target) { action(static_cast<rt::DataWindowControl&>(target)); });
        after_input();
        return true;
    }

    // Places the bars without deciding whether they show; that depends on the control's rows,
    // columns and size and is settled in sync_scroll_bars().
    void resized() { place_scroll_bars(); }

protected:
    QPalette::ColorRole back_role() const override { return QPalette::Base; }
    QPalette::ColorRole text_role() const override { return QPalette::Text; }

    // A new dataobject brings a new set of columns, so the editor is closed before sync_editor()
    // could take it for one that still fits. Other properties keep the editor and bring it up to
    // date.
    void sync_kind(std::string_view property) override {
        if (property == "dataobject")
            close_editor();
        sync_scroll_bars();
        sync_editor();
        m_grid->update();
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        const bool taken = ControlAdapter::eventFilter(watched, event);
        // The grid's events arrive through GridWidget's handlers, so only the editor's go on from
        // here. The editor is compared after the base class has run, since that may have closed or
        // replaced it.
        if (taken || watched == m_grid || watched != m_editor.data())
            return taken;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // The editor covers the cell, so the grid never sees this press and the click has to
            // be delivered from here. The press still goes on to the editor, which places its
            // cursor.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
                deliver_click();
                // Syncing may close the editor, so it waits until the press has been dealt with.
                // With the adapter as the timer's context, the call is dropped if the adapter goes
                // first.
                QTimer::singleShot(0, this, [this] { after_input(); });
            }
            break;
        case QEvent::FocusOut:
            // The new focus is not settled while this event is being handled. On the next turn of
            // the event loop sync_editor() can tell whether the control still has it, and closes
            // the editor if not.
            QTimer::singleShot(0, this, [this] { after_input(); });
            break;
        case QEvent::KeyPress:
            // A one-line editor leaves the arrows up and down to the grid.
            if (qobject_cast<QLineEdit*>(m_editor.data()) != nullptr)
                return key(static_cast<QKeyEvent*>(event));
            if (auto* lines = qobject_cast<QPlainTextEdit*>(m_editor.data());
                lines != nullptr && is_line_break_key(*static_cast<QKeyEvent*>(event))) {
                // Inserting fires textChanged, so the line break reaches the cell through typed()
                // like other typing. The arrows are not taken here, as they move between the lines
                // of this editor.
                lines->insertPlainText(QStringLiteral("\n"));
                return true;
            }
            // Other keys in a multi-line editor, and the keys of a drop-down list, go on to the
            // widget itself.
            break;
        default:
            break;
        }
        return false;
    }

private:
    // The column whose right edge is under the pointer. left is that column's left edge with the
    // scrolling taken off, from which a drag measures the new width.
    struct ColumnEdge {
        std::string name;
        int left = 0; // pixels
    };

    // Called after a delivery and after engine changes. The bars go first because the layout
    // painted afterwards depends on whether the horizontal one takes room at the bottom.
    void after_input() {
        sync_scroll_bars();
        sync_editor();
        m_grid->update();
    }

    // Many changes in a row lead to one sync: 500 rows inserted by a script post a single timer.
    // The wait also keeps the editor from being opened or closed while the engine is still in the
    // middle of its change.
    void engine_changed() {
        m_grid->update();
        if (m_sync_posted)
            return;
        m_sync_posted = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before the sync runs, so that a change made during it posts another instead
            // of being lost.
            m_sync_posted = false;
            after_input();
        });
    }

    // The cell's place in layout units. There is none without a definition, without a current row
    // (rows count from 1) or when the current column has no object in the definition.
    std::optional<rt::Rect> current_cell_rect(rt::DataWindowControl& c) const {
        dw::Engine& engine = c.engine();
        if (!engine.has_definition() || engine.current_row() < 1)
            return std::nullopt;
        const dw::ColumnObject* object = engine.definition().column_object(engine.current_column());
        if (object == nullptr)
            return std::nullopt;
        return c.object_rect(object->name, engine.current_row());
    }

    // The height the bands have on screen, in layout units: the horizontal scroll bar takes its
    // own room at the bottom, so the footer stands above it.
    int client_height(const rt::DataWindowControl& c) const {
        // isVisibleTo() answers for the bar as if the grid were on screen, so the height is right
        // before the window is first shown, when isVisible() would say no.
        if (!m_hbar->isVisibleTo(m_grid))
            return c.height();
        const int bar = static_cast<int>(std::lround(units(m_hbar->height(), rt::Axis::Vertical)));
        return std::max(0, c.height() - bar);
    }

    // Painting and finding the row under the pointer both take their layout from here, so a press
    // lands on the row that is drawn there.
    rt::ViewLayout screen_layout(rt::DataWindowControl& c) const {
        return rt::layout_view(c.engine(), c.first_row_on_page(), client_height(c));
    }

    // Returns 0 for a place without a detail row, which no real row uses as they count from 1. A
    // row that runs on beneath the footer counts just down to the end of the body.
    long detail_row_at(rt::DataWindowControl& c, int y) const {
        const rt::ViewLayout layout = screen_layout(c);
        const double at = units(y, rt::Axis::Vertical);
        const dw::BandPlacement* band = layout.band_at(static_cast<int>(at));
        return band != nullptr && band->kind == dw::BandKind::Detail && at < layout.body_bottom ? band->row
                                                                                                : 0;
    }

    // A grid column's right edge under the pointer, in the header.
    std::optional<ColumnEdge> column_edge_at(rt::DataWindowControl& c, QPoint pos) const {
        // Edges can be dragged only in the grid style and only from the header band; elsewhere a
        // press near an edge is a plain click.
        dw::Engine& engine = c.engine();
        if (!engine.has_definition() || engine.definition().settings().style != dw::PresentationStyle::Grid)
            return std::nullopt;
        if (units(pos.y(), rt::Axis::Vertical) >= engine.definition().part().header.height)
            return std::nullopt;
        const int scroll = c.horizontal_scroll_position();
        for (const auto& object : engine.definition().objects()) {
            if (object->kind() != dw::ObjectKind::Column || object->band.kind != dw::BandKind::Detail)
                continue;
            const dw::Box box = c.display_box(*object);
            // The box is in the definition's coordinates, so the scroll offset comes off first. At
            // 4 units to the pixel, x 400, width 200 and scroll 100 put the edge at 125 and the
            // left at 75; the pointer hits from 122 to 128. Where two edges are that near, the
            // first object in the definition's order wins.
            const int right = px(box.x + box.width - scroll, rt::Axis::Horizontal);
            if (std::abs(pos.x() - right) <= 3)
                return ColumnEdge{object->name, px(box.x - scroll, rt::Axis::Horizontal)};
        }
        return std::nullopt;
    }

    // When both bars show, each stops short of the corner so that they do not overlap. Hidden bars
    // are placed as well, so their sizes are ready when they appear.
    void place_scroll_bars() {
        const int extent = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int right = m_vbar->isVisibleTo(m_grid) ? extent : 0;
        const int bottom = m_hbar->isVisibleTo(m_grid) ? extent : 0;
        m_vbar->setGeometry(m_grid->width() - extent, 0, extent, m_grid->height() - bottom);
        m_hbar->setGeometry(0, m_grid->height() - extent, m_grid->width() - right, extent);
    }

    // A bar the control allows shows while the rows (with the summary after the last) or the
    // columns do not fit.
    void sync_scroll_bars() {
        rt::DataWindowControl* c = grid();
        if (c == nullptr)
            return;
        // Setting ranges and values below fires valueChanged; while this object lives the handlers
        // take it for the adapter's own doing and deliver nothing.
        Syncing syncing(*this);
        dw::Engine& engine = c->engine();
        const int extent = m_grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        const int bar_width = static_cast<int>(std::lround(units(extent, rt::Axis::Horizontal)));
        const int bar_height = static_cast<int>(std::lround(units(extent, rt::Axis::Vertical)));
        const int content_width = c->content_width();
        bool vertical = false;
        bool horizontal = false;
        long last_first = 1;
        // Each bar's room depends on the other's: settle it in two rounds.
        for (int round = 0; round < 2; ++round) {
            // The first round gives the rows the full height. Say they just fit but the columns
            // are too wide: the horizontal bar goes on, the second round has less height, a row no
            // longer fits and the vertical bar goes on too.
            const int height = c->height() - (horizontal ? bar_height : 0);
            last_first = last_first_row(engine, height);
            // A view already scrolled keeps its bar even if everything would now fit, so that the
            // person can get back to the top. The horizontal bar follows the same rule.
            vertical = c->has_vscroll_bar() && (last_first > 1 || c->first_row_on_page() > 1);
            horizontal = c->has_hscroll_bar() &&
                         (content_width > c->width() - (vertical ? bar_width : 0) || c->horizontal_scroll_position() > 0);
        }
        // Shown or hidden before being placed, since place_scroll_bars() and client_height() both
        // ask whether the bars are visible. The page size below needs the result, so it comes
        // after them.
        m_hbar->setVisible(horizontal);
        m_vbar->setVisible(vertical);
        place_scroll_bars();
        const long page = rt::rows_per_view(engine, client_height(*c));
        // The range is stretched to take in the row the control is really at. Qt would otherwise
        // cut the value down to the maximum, and the bar would disagree with the view.
        m_vbar->setRange(1, static_cast<int>(std::max({1L, last_first, c->first_row_on_page()})));
        m_vbar->setPageStep(static_cast<int>(page));
        m_vbar->setValue(static_cast<int>(std::max(1L, c->first_row_on_page())));
        const int visible_width = std::max(1, c->width() - (vertical ? bar_width : 0));
        // The furthest offset is what does not fit: content 2500 wide in a view of 2000 scrolls
        // from 0 to 500. It too is stretched to the present position.
        m_hbar->setRange(0, std::max({0, content_width - visible_width, c->horizontal_scroll_position()}));
        m_hbar->setPageStep(visible_width);
        m_hbar->setSingleStep(std::max(1, c->width() / 20));
        m_hbar->setValue(c->horizontal_scroll_position());
    }

    // The first row that shows the last row and the summary band whole in `height` (layout
    // units): 1 when everything fits.
    static long last_first_row(const dw::Engine& engine, int height) {
        if (!engine.has_definition())
            return 1;
        const dw::DataWindowPart& part = engine.definition().part();
        const long rows = engine.row_count();
        // The summary's height is taken off the body along with the header and footer, as it has
        // to fit below the last row.
        const int body = height - part.header.height - part.footer.height - part.summary.height;
        // No rows means nothing to scroll, and the height test keeps the division below from
        // dividing by zero.
        if (part.detail.height <= 0 || rows == 0)
            return 1;
        // Whole rows that fit, at least one even when the body is too low for it. A body of 1000
        // with rows of 80 fits 12, so with 100 rows the answer is 89 and rows 89 to 100 show. With
        // 5 rows the sum comes to -6 and is raised to 1.
        const long fitting = std::max(1L, static_cast<long>(std::max(0, body) / part.detail.height));
        return std::max(1L, rows - fitting + 1);
    }

    // ---- the editor over the current cell ----

    void close_editor() {
        if (m_editor == nullptr)
            return;
        QWidget* editor = m_editor;
        // Forgotten before the widget is touched: hiding it can move the focus and call back into
        // this class, which must then find no editor.
        m_editor = nullptr;
        // Asked before hiding, because a hidden widget loses the focus.
        const bool had_focus = editor->hasFocus();
        editor->removeEventFilter(this);
        editor->hide();
        // Deleted later because the close may have been set off by the editor's own signal or
        // event, which still has to return through it.
        editor->deleteLater();
        // The grid takes the focus over, so keys go on reaching it, and an editor opened next
        // finds the focus there and takes it in turn.
        if (had_focus && m_grid->isVisible())
            m_grid->setFocus(Qt::OtherFocusReason);
    }

    void sync_editor() {
        rt::DataWindowControl* c = grid();
        // Focus changes made below can lead back here, for example through focus_widget(). The
        // flag makes the inner call do nothing, and each way out of the function has to clear it.
        if (c == nullptr || m_in_sync) {
            return;
        }
        m_in_sync = true;
        std::optional<rt::Rect> cell;
        const dw::ColumnObject* object = nullptr;
        // An editor needs the focus, a control that accepts input and a cell that can be typed in.
        // Check boxes and radio buttons are left without one, since they are drawn and worked by
        // the grid itself.
        if (c->has_focus() && c->accepts_input() && c->can_type()) {
            object = c->engine().definition().column_object(c->engine().current_column());
            if (object != nullptr && object->edit.kind != dw::EditStyleKind::CheckBox &&
                object->edit.kind != dw::EditStyleKind::RadioButtons)
                cell = current_cell_rect(*c);
        }
        if (!cell) {
            close_editor();
            m_in_sync = false;
            return;
        }
        const long row = c->engine().current_row();
        bool opened = false;
        // The editor is kept while it stands for the same cell, which keeps its cursor and
        // selection. The object is compared besides the row and the column number, because another
        // definition may use the same number for a different column.
        if (m_editor == nullptr || m_edit_row != row || m_edit_column != object->id ||
            m_edit_object != object) {
            close_editor();
            open_editor(*c, *object);
            m_edit_row = row;
            m_edit_column = object->id;
            m_edit_object = object;
            opened = true;
        }
        // Done on each sync, as scrolling and column widths move the cell under an editor that
        // stays open.
        m_editor->setGeometry(pixel_rect(*cell));
        // The editor stands on the cell's own colour.
        if (std::optional<QColor> back = qt_color(static_cast<std::int32_t>(cell_background(*c, *object, row)))) {
            QPalette palette = m_editor->palette();
            // Set only when the colour differs, because a new palette makes the widget restyle and
            // repaint itself.
            if (palette.color(QPalette::Base) != *back) {
                palette.setColor(QPalette::Base, *back);
                palette.setColor(QPalette::Window, *back);
                m_editor->setPalette(palette);
            }
        }
        // An editor opened again over an edit the person had begun (closed while a dialog stood
        // over the window) shows what was typed so far, the cursor at its end.
        const bool resumed = opened && c->engine().has_pending_edit();
        // While an edit is pending the editor's text is the person's and is left alone. Otherwise
        // it follows the engine, so a value set by a script shows up. A resumed editor is a new,
        // empty widget and has to be filled in spite of the pending edit.
        if (!c->engine().has_pending_edit() || resumed) {
            const bool lines = is_multi_line(object->edit);
            show_text(lines ? qt_lines(c->engine().text()) : qt_text(c->engine().text()));
        }
        if (resumed) {
            if (auto* line = qobject_cast<QLineEdit*>(m_editor.data()))
                line->end(false);
            else if (auto* lines = qobject_cast<QPlainTextEdit*>(m_editor.data()))
                lines->moveCursor(QTextCursor::End);
            else if (auto* combo = qobject_cast<QComboBox*>(m_editor.data());
                     combo != nullptr && combo->lineEdit())
                combo->lineEdit()->end(false);
        }
        // An edit that selects its text on entry lets the first key typed replace it.
        if (opened && !resumed && object->edit.auto_select) {
            if (auto* line = qobject_cast<QLineEdit*>(m_editor.data()))
                line->selectAll();
            else if (auto* lines = qobject_cast<QPlainTextEdit*>(m_editor.data()))
                lines->selectAll();
            else if (auto* combo = qobject_cast<QComboBox*>(m_editor.data());
                     combo != nullptr && combo->lineEdit())
                combo->lineEdit()->selectAll();
        }
        // The editor takes the focus only from the grid, or when nothing in the active window has
        // it. A sync set off by a script therefore does not pull the focus out of another control.
        if (m_grid->hasFocus() || (m_grid->isActiveWindow() && QApplication::focusWidget() == nullptr))
            m_editor->setFocus(Qt::OtherFocusReason);
        m_in_sync = false;
    }

    void show_text(const QString& text) {
        if (auto* line = qobject_cast<QLineEdit*>(m_editor.data())) {
            // Setting a text moves the cursor to its end, so an equal text is left as it stands.
            // No guard is needed here: setText() does not fire textEdited, the signal this editor
            // listens to.
            if (line->text() != text)
                line->setText(text);
        } else if (auto* lines = qobject_cast<QPlainTextEdit*>(m_editor.data())) {
            if (lines->toPlainText() != text) {
                // setPlainText() does fire textChanged, which would send the text back to the cell
                // as typing if it were not marked as syncing.
                Syncing syncing(*this);
                lines->setPlainText(text);
            }
        } else if (auto* combo = qobject_cast<QComboBox*>(m_editor.data())) {
            Syncing syncing(*this);
            // The text may be the stored value while the list shows names. For a cell holding "A"
            // shown as "Active", the first search finds nothing and the search for the cell's
            // display text finds the entry.
            int at = combo->findText(text);
            // A list that shows other texts than the values it holds: the cell's shown text.
            if (at < 0 && !text.isEmpty()) {
                if (rt::DataWindowControl* c = grid(); c != nullptr && c->engine().current_row() > 0)
                    at = combo->findText(qt_text(c->engine().display_text(c->engine().current_row(),
                                                                          c->engine().current_column())));
                if (at < 0 && !combo->isEditable()) {
                    // A list that cannot be typed in can show only its own entries, so a value it
                    // lacks is added. The next sync finds the entry and does not add it twice.
                    combo->addItem(text);
                    at = combo->count() - 1;
                }
            }
            // An editable list shows the engine's text as it is. The other kind goes by index,
            // where -1, left for an empty text without an entry, shows nothing.
            if (combo->isEditable())
                combo->setEditText(text);
            else
                combo->setCurrentIndex(at);
        }
    }

    // What the person typed or chose goes to the cell; the editor then shows what the cell took.
    void typed(const QString& text, bool lines) {
        // The runtime holds its text in GBK; the flag picks the conversion for text of several
        // lines, and has to be the same on the way back below.
        const std::string gbk = lines ? gbk_lines(text) : gbk_text(text);
        deliver("type",
                [&](rt::Control& target) { static_cast<rt::DataWindowControl&>(target).user_type(gbk); });
        rt::DataWindowControl* c = grid();
        // The script run by the typing may have destroyed the control, closed the editor or ended
        // the edit, so all three are looked at again.
        if (c != nullptr && m_editor != nullptr && c->engine().has_pending_edit()) {
            const QString taken = lines ? qt_lines(c->engine().text()) : qt_text(c->engine().text());
            // Written back only where the cell took something other than what was typed, so that
            // ordinary typing does not disturb the cursor.
            if (taken != text)
                show_text(taken);
        }
        m_grid->update();
    }

    // What the person pasted goes to the cell as a paste (refused whole over the column's
    // limit); the editor then shows what the cell holds.
    void pasted(const QString& text, bool lines) {
        const std::string gbk = lines ? gbk_lines(text) : gbk_text(text);
        deliver("paste",
                [&](rt::Control& target) { static_cast<rt::DataWindowControl&>(target).user_paste(gbk); });
        rt::DataWindowControl* c = grid();
        // Unlike typed(), this does not ask for a pending edit: after a refused paste there may be
        // none, and the editor still has to show what the cell holds.
        if (c != nullptr && m_editor != nullptr)
            show_text(lines ? qt_lines(c->engine().text()) : qt_text(c->engine().text()));
        m_grid->update();
    }

    // Whether a calendar of the window's own stands open in it.
    bool shows_day_chooser() const {
        rt::Control* c = control();
        rt::Window* w = c != nullptr ? c->window() : nullptr;
        if (w == nullptr)
            return false;
        std::vector<rt::Control*> pending = w->controls();
        // Walks down through controls that hold others, with a list of those still to visit in
        // place of recursion. A calendar that exists but is hidden, itself or through its parent,
        // does not count.
        while (!pending.empty()) {
            rt::Control* next = pending.back();
            pending.pop_back();
            if (dynamic_cast<rt::DayChooser*>(next) != nullptr && next->is_effectively_visible())
                return true;
            for (rt::Control* inner : next->controls())
                pending.push_back(inner);
        }
        return false;
    }

    // Reached from F4, Alt+Down and the arrow inside a date editor. The control is told first, and
    // its refusal returns false, so that the key is left to others.
    bool open_drop_down() {
        bool opened = false;
        deliver("dropdown", [&](rt::Control& target) {
            opened = static_cast<rt::DataWindowControl&>(target).user_drop_down();
        });
        if (!opened)
            return false;
        // The window's own calendar, when its drop-down opened one, is the calendar; else an edit
        // mask's drop-down calendar.
        if (m_calendar_action != nullptr) {
            // The mask's calendar opens only if the script behind the drop-down has not put up one
            // of the window's own. For a date cell in a list style the flag is false and the
            // runtime's drop-down is all there is.
            if (m_own_calendar && !shows_day_chooser())
                show_calendar();
        }
        else if (auto* combo = dynamic_cast<ListBox*>(m_editor.data()))
            combo->show_list(); // the runtime has been told already
        return true;
    }

    void open_editor(rt::DataWindowControl& c, const dw::ColumnObject& object) {
        dw::Engine& engine = c.engine();
        const dw::EditStyle& edit = object.edit;
        // The old action belonged to the previous line edit and went with it. open_drop_down()
        // tells the kinds of editor apart by this pointer, so it has to be empty unless this
        // editor gets an arrow.
        m_calendar_action = nullptr;
        QWidget* editor = nullptr;
        // A date cell shown as a list without entries is typed into, its arrow opening the
        // runtime's drop-down (a calendar of the window's own).
        const dw::TableColumn* column = engine.column(object.id);
        const bool date_cell = column != nullptr && (column->type.kind == dw::ColumnTypeKind::Date ||
                                                     column->type.kind == dw::ColumnTypeKind::DateTime);
        bool listed = false;
        if (edit.kind == dw::EditStyleKind::Ddlb)
            listed = column != nullptr && !column->values.empty();
        else if (edit.kind == dw::EditStyleKind::Dddw)
            listed = engine.dddw_child(object.id) != nullptr && engine.dddw_child(object.id)->row_count() > 0;
        const bool listed_style = edit.kind == dw::EditStyleKind::Ddlb || edit.kind == dw::EditStyleKind::Dddw;
        // A list style becomes a drop-down list if it has entries or is not on a date. A date
        // column with an empty code table falls through to the line edit below and gets the arrow
        // there; a text column with an empty one still gets a list.
        if (listed_style && (listed || !date_cell)) {
            auto* combo = new ListBox(m_grid);
            combo->setEditable(edit.allow_edit);
            combo->setFrame(false);
            combo->setMaxVisibleItems(edit.lines > 0 ? edit.lines : 10);
            if (edit.kind == dw::EditStyleKind::Ddlb) {
                if (column != nullptr)
                    for (const dw::CodeTableEntry& entry : column->values)
                        combo->addItem(qt_text(entry.display));
            } else if (dw::Engine* child = engine.dddw_child(object.id)) {
                // The entries come from the display column of the child's rows. An id of 0 or
                // less, when no such column is found, leaves the list empty.
                const int shown = child->column_id(edit.display_column);
                for (long r = 1; shown > 0 && r <= child->row_count(); ++r)
                    combo->addItem(qt_text(child->display_text(r, shown)));
            }
            // The runtime hears of the drop-down before the list opens. Its script may refuse, or
            // move the row and so close this editor; in both cases the answer is false and the
            // list stays shut.
            combo->before_popup = [this] {
                bool opened = false;
                deliver("dropdown", [&](rt::Control& target) {
                    opened = static_cast<rt::DataWindowControl&>(target).user_drop_down();
                });
                return opened && m_editor != nullptr;
            };
            // The entry's shown text goes to the cell as if it had been typed.
            QObject::connect(combo, &QComboBox::activated, this, [this, combo](int index) {
                if (!is_syncing())
                    typed(combo->itemText(index), false);
            });
            // There is a line edit only when the list is editable. textEdited reports the person's
            // typing alone, so texts set by show_text() do not come back through it.
            if (QLineEdit* line = combo->lineEdit()) {
                QObject::connect(line, &QLineEdit::textEdited, this,
                                 [this](const QString& text) { typed(text, false); });
                route_paste(*line, [this](const QString& text) { pasted(text, false); });
            }
            editor = combo;
        } else if (is_multi_line(edit)) {
            auto* lines = new QPlainTextEdit(m_grid);
            lines->setFrameShape(QFrame::NoFrame);
            // Tab moves on as in the other editors, instead of putting a tab character into the
            // text.
            lines->setTabChangesFocus(true);
            // This widget has no signal for the person's edits alone, so the syncing flag has to
            // tell them from texts set by show_text().
            QObject::connect(lines, &QPlainTextEdit::textChanged, this, [this, lines] {
                if (!is_syncing())
                    typed(lines->toPlainText(), true);
            });
            route_paste(*lines, [this](const QString& text) { pasted(text, true); });
            editor = lines;
        } else {
            auto* line = new QLineEdit(m_grid);
            line->setFrame(false);
            line->setAlignment(edit_alignment(object.alignment));
            if (edit.password)
                line->setEchoMode(QLineEdit::Password);
            QObject::connect(line, &QLineEdit::textEdited, this,
                             [this](const QString& text) { typed(text, false); });
            route_paste(*line, [this](const QString& text) { pasted(text, false); });
            // The arrow inside the field is for masks that ask for a calendar and for the date
            // cells of a list style that came down here.
            if ((edit.kind == dw::EditStyleKind::EditMask && edit.dd_calendar) || listed_style) {
                m_calendar_action = line->addAction(m_grid->style()->standardIcon(QStyle::SP_ArrowDown),
                                                    QLineEdit::TrailingPosition);
                QObject::connect(m_calendar_action, &QAction::triggered, this, [this] { open_drop_down(); });
                m_mask = edit.kind == dw::EditStyleKind::EditMask ? qt_text(edit.mask) : QString();
                m_own_calendar = edit.kind == dw::EditStyleKind::EditMask;
            }
            // A date typed inside a date cell's text overwrites it in the cell's mask.
            if (date_cell || (column != nullptr && column->type.kind == dw::ColumnTypeKind::Time)) {
                // An edit mask types over its own mask. A date cell with an arrow but no mask gets
                // a fixed one by its type, and a plain edit has none and is typed freely.
                QString typing_mask;
                if (edit.kind == dw::EditStyleKind::EditMask)
                    typing_mask = qt_text(edit.mask);
                else if (m_calendar_action != nullptr)
                    typing_mask = column->type.kind == dw::ColumnTypeKind::Date ? QStringLiteral("yyyy-mm-dd")
                                                                                : QStringLiteral("yyyy-mm-dd hh:mm:ss");
                if (!typing_mask.isEmpty())
                    type_over_mask(*line, [typing_mask] { return typing_mask; });
            }
            editor = line;
        }
        editor->setFont(column_font(object.font));
        editor->setAutoFillBackground(true);
        // Set before the widget is watched and shown, because eventFilter() handles only events of
        // the widget held here.
        m_editor = editor;
        watch(editor, false);
        editor->show();
    }

    // The drop-down calendar: the date picked goes to the cell in its mask, as typed.
    void show_calendar() {
        auto* line = qobject_cast<QLineEdit*>(m_editor.data());
        if (line == nullptr)
            return;
        // The calendar outlives this call, and m_mask changes when another editor opens, so the
        // callback keeps its own copy.
        const QString mask = m_mask;
        QPointer<QLineEdit> target = line;
        QPointer<DataWindowAdapter> self = this;
        drop_down_calendar(*line, QDate::fromString(line->text(), QStringLiteral("yyyy-MM-dd")),
                           [self, target, mask](const QDate& date) {
                               // By the time a day is picked the adapter may be gone or the editor
                               // may stand on another cell. The date is then dropped rather than
                               // put into the wrong one.
                               if (self == nullptr || target == nullptr || target != self->m_editor.data())
                                   return;
                               const QString text = date_in_mask(date, mask);
                               target->setText(text);
                               // setText() does not fire textEdited, so the date has to be handed
                               // to the cell here.
                               self->typed(text, false);
                           });
    }

    GridWidget* m_grid;
    QScrollBar* m_vbar;
    QScrollBar* m_hbar;
    DataWindowModel* m_model;
    // Becomes null by itself if the widget is deleted from elsewhere, for example together with
    // the grid.
    QPointer<QWidget> m_editor;
    // Not null only after an editor with the arrow was opened; it belongs to that line edit.
    QAction* m_calendar_action{nullptr};
    // True for an edit mask, whose calendar show_calendar() puts up; it does not mean a calendar
    // placed in the window.
    bool m_own_calendar{false};
    QString m_mask;
    // Row, column and object together name the cell the editor was opened for; they mean something
    // only while m_editor is set.
    long m_edit_row{0};
    int m_edit_column{0};
    // Only compared with the current object and never read through, so it may outlast the
    // definition it came from.
    const dw::ColumnObject* m_edit_object{nullptr};
    bool m_in_sync{false};
    bool m_sync_posted{false};
    // The rows where a drag began and where it last was; 0 when the press was not on a row.
    long m_press_row{0};
    long m_drag_row{0};
    bool m_resizing{false};
    std::string m_resize_column;
    // Both in pixels of the grid: the column's left edge when the drag began, and the place of the
    // dashed line.
    int m_resize_left{0};
    int m_resize_to{0};
};

GridWidget::GridWidget(DataWindowAdapter& adapter, QWidget* parent) : QWidget(parent), m_adapter(&adapter) {
}

void GridWidget::paintEvent(QPaintEvent* event) {
    (void)event;
    // The widget may still get events after its adapter has gone, so each handler tests for it.
    if (m_adapter == nullptr)
        return;
    QPainter device(this);
    m_adapter->paint(device);
}

void GridWidget::mousePressEvent(QMouseEvent* event) {
    if (m_adapter != nullptr)
        m_adapter->press(event);
}

void GridWidget::mouseMoveEvent(QMouseEvent* event) {
    if (m_adapter != nullptr)
        m_adapter->move(event);
}

void GridWidget::mouseReleaseEvent(QMouseEvent* event) {
    if (m_adapter != nullptr)
        m_adapter->release(event);
}

void GridWidget::mouseDoubleClickEvent(QMouseEvent* event) {
    if (m_adapter != nullptr)
        m_adapter->double_click(event);
}

void GridWidget::wheelEvent(QWheelEvent* event) {
    if (m_adapter != nullptr)
        m_adapter->wheel(event);
}

void GridWidget::keyPressEvent(QKeyEvent* event) {
    // A key the adapter leaves goes to the base class, which ignores it so that Qt offers it to
    // the parent widget.
    if (m_adapter == nullptr || !m_adapter->key(event))
        QWidget::keyPressEvent(event);
}

void GridWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (m_adapter != nullptr)
        m_adapter->resized();
}

// Registers the adapter under its control's name while the program's static objects are built;
// nothing else here refers to it.
const AdapterRegistration k_datawindow("datawindow", &make_adapter<rt::DataWindowControl, DataWindowAdapter>);

} // namespace

} // namespace desktop
