// Shared adapter pieces: the clickable label, picture files and captions.

#include "desktop/widgets.h"

#include "desktop/text.h"
#include "runtime/sys/files.h"

#include <QDir>
#include <QKeySequence>
#include <QMouseEvent>

namespace desktop {

void ClickLabel::mousePressEvent(QMouseEvent* event) {
    event->accept();
}

void ClickLabel::mouseReleaseEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && on_click)
        on_click();
}

void ClickLabel::mouseDoubleClickEvent(QMouseEvent* event) {
    event->accept();
    if (event->button() == Qt::LeftButton && on_double_click)
        on_double_click();
}

QPixmap load_picture(std::string_view gbk_name) {
    if (gbk_name.empty())
        return QPixmap();
    // The runtime's own lookup: backslashes as folders, under the current directory, each part
    // found without regard to ASCII case as the application's other files are.
    return QPixmap(QString::fromStdString(rt::host_path(gbk_name).string()));
}

QString plain_caption(const QString& caption) {
    QString plain;
    plain.reserve(caption.size());
    for (qsizetype i = 0; i < caption.size(); ++i) {
        if (caption[i] == QLatin1Char('&') && i + 1 < caption.size())
            ++i;
        plain.push_back(caption[i]);
    }
    return plain;
}

Qt::Alignment edit_alignment(int alignment) {
    switch (alignment) {
    case 1:
        return Qt::AlignRight | Qt::AlignVCenter;
    case 2:
        return Qt::AlignHCenter | Qt::AlignVCenter;
    default:
        return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

void set_caption(QAbstractButton& button, const QString& caption) {
    button.setText(caption);
    button.setShortcut(QKeySequence());
}

} // namespace desktop
