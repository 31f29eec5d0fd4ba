#pragma once
// Small pieces the adapters share: a label that reports the person's clicks, pictures by the
// scripts' relative paths, captions with their "&" accelerator marks, and the person's paste.

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include <functional>
#include <string_view>

class QAction;
class QDate;
class QLineEdit;
class QMouseEvent;
class QPlainTextEdit;

namespace desktop {

// A label that reports a click (the button released over it) and a double click.
class ClickLabel final : public QLabel {
public:
    explicit ClickLabel(QWidget* parent) : QLabel(parent) {}

    std::function<void()> on_click;
    std::function<void()> on_double_click;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
};

// A drop-down list that opens with the entry Return takes marked: the one it shows, or the first
// when it shows none of them (the toolkit keeps that first entry current but unmarked, so the
// person saw no mark and Down went to the second). `before_popup`, given, is asked first and may
// keep the list closed.
class ListBox final : public QComboBox {
public:
    explicit ListBox(QWidget* parent) : QComboBox(parent) {}

    std::function<bool()> before_popup;
    void showPopup() override;
    // Opens the list without asking `before_popup`.
    void show_list();
};

// A picture file named as the scripts name it (".\bmp\search.gif": relative to the working
// directory, with back slashes); a null pixmap when it cannot be read.
QPixmap load_picture(std::string_view gbk_name);

// A caption without its accelerator marks, as a label shows it ("&&" is a plain "&").
QString plain_caption(const QString& caption);

// The alignment of an edit's text for the runtime's alignment (0 left, 1 right, 2 centre).
Qt::Alignment edit_alignment(int alignment);

// A button's caption with its accelerator underlined, but no shortcut of Qt's own: Alt+letter
// goes through the runtime's key routing, which clicks the button itself.
void set_caption(QAbstractButton& button, const QString& caption);

// The person's paste into an edit (Ctrl+V, Shift+Insert, the context menu's paste, X11's middle
// button with the selection, text dropped by the mouse) goes to
// `paste` with the whole text the edit would hold after it, in place of Qt's own paste: the
// runtime takes the text or refuses it whole (over the limit), and the edit shows what the
// runtime holds afterwards. The cursor stands after the pasted text when it was taken.
void route_paste(QLineEdit& edit, std::function<void(const QString&)> paste);
void route_paste(QPlainTextEdit& edit, std::function<void(const QString&)> paste);
// Whether an entry of an edit's standard context menu is its paste.
bool is_paste_action(const QAction& action);

// Typing into a date or time mask ("yyyy-mm-dd"; `mask` gives the mask of the moment, "" for
// none) overwrites the digit at the cursor, as a masked field does, stepping over the mask's own
// characters; a key the place cannot take is refused with a beep. Typing at the end of the text,
// over a selection or into a text not of the mask's length is the edit's own.
void type_over_mask(QLineEdit& edit, std::function<QString()> mask);

// A month calendar dropped down under `below`, showing `shown` (when valid); the day the person
// clicks, or picks with Enter, goes to `picked` and the calendar closes. Esc closes it with no
// pick. It is deleted when it closes.
void drop_down_calendar(QWidget& below, const QDate& shown, std::function<void(const QDate&)> picked);

} // namespace desktop
