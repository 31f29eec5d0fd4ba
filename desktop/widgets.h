#pragma once
// Small pieces the adapters share: a label that reports the person's clicks, pictures by the
// scripts' relative paths, and captions with their "&" accelerator marks.

#include <QAbstractButton>
#include <QLabel>
#include <QPixmap>
#include <QString>

#include <functional>
#include <string_view>

class QMouseEvent;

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

} // namespace desktop
