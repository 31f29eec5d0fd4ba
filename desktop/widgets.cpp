// Shared adapter pieces: the clickable label, picture files, captions and the person's paste.

#include "desktop/widgets.h"

#include "desktop/text.h"
#include "runtime/sys/files.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QClipboard>
#include <QComboBox>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QKeySequence>
#include <QMouseEvent>

#include <type_traits>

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

bool is_paste_action(const QAction& action) {
    if (action.objectName() == QStringLiteral("edit-paste"))
        return true;
    // A line edit's entries have no names: the paste entry shows the paste key after a tab.
    const QString text = action.text();
    const qsizetype tab = text.lastIndexOf(QLatin1Char('\t'));
    if (tab < 0)
        return false;
    const QString keys = text.mid(tab + 1);
    for (const QKeySequence& paste : QKeySequence::keyBindings(QKeySequence::Paste)) {
        if (keys == paste.toString(QKeySequence::NativeText))
            return true;
    }
    return false;
}

namespace {

// Watches one edit for the person's paste: the keys and the context menu. `Edit` is QLineEdit or
// QPlainTextEdit.
template <class Edit> class PasteRouter final : public QObject {
public:
    PasteRouter(Edit& edit, std::function<void(const QString&)> paste)
        : QObject(&edit), m_edit(edit), m_paste(std::move(paste)) {
        edit.installEventFilter(this);
        // A scroll area's context menu comes through its viewport; an editable list takes the
        // keys and the context menu of its edit itself and hands them on past any filter.
        if constexpr (std::is_same_v<Edit, QPlainTextEdit>)
            m_outer = edit.viewport();
        else
            m_outer = qobject_cast<QComboBox*>(edit.parentWidget());
        if (m_outer != nullptr)
            m_outer->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_edit && !is_outer(watched))
            return false;
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->matches(QKeySequence::Paste)) {
            paste();
            return true;
        }
        if (event->type() == QEvent::ContextMenu) {
            show_menu(static_cast<QContextMenuEvent*>(event)->globalPos());
            return true;
        }
        // The X11 middle button pastes the selection where it is clicked.
        const QEvent::Type type = event->type();
        if ((type == QEvent::MouseButtonPress || type == QEvent::MouseButtonRelease ||
             type == QEvent::MouseButtonDblClick) &&
            static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton &&
            QGuiApplication::clipboard()->supportsSelection()) {
            if (type == QEvent::MouseButtonRelease)
                paste_selection_at(static_cast<QMouseEvent*>(event)->position().toPoint());
            return true;
        }
        // Text dropped by the mouse is pasted where it is dropped.
        if (type == QEvent::Drop) {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()->hasText())
                return false;
            drop_at(*drop);
            return true;
        }
        return false;
    }

private:
    // Compared with the widget seen at the start: events reach the filter while the edit is
    // being destroyed, when it can no longer be asked for its viewport.
    bool is_outer(const QObject* watched) const { return m_outer != nullptr && watched == m_outer; }

    void show_menu(QPoint at) {
        QPointer<QMenu> menu = m_edit.createStandardContextMenu();
        if (menu == nullptr)
            return;
        for (QAction* action : menu->actions()) {
            if (!is_paste_action(*action))
                continue;
            QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
            QObject::connect(action, &QAction::triggered, this, [this] { paste(); });
        }
        menu->exec(at);
        delete menu.data();
    }

    void paste() {
        auto [text, start, length] = selection();
        paste_over(QGuiApplication::clipboard()->text(), text, start, length);
    }

    // `at`: in the coordinates of the widget clicked (the edit, or a scroll area's viewport).
    void paste_selection_at(QPoint at) {
        qsizetype start = 0;
        QString text;
        if constexpr (std::is_same_v<Edit, QLineEdit>) {
            text = m_edit.text();
            start = m_edit.cursorPositionAt(at);
        } else {
            text = m_edit.toPlainText();
            start = m_edit.cursorForPosition(at).position();
        }
        paste_over(QGuiApplication::clipboard()->text(QClipboard::Selection), text, start, 0);
    }

    // A drop at the place under the mouse; text dragged within the edit itself moves there (or is
    // copied with Ctrl), so the source's selection is taken out of the text first.
    void drop_at(QDropEvent& drop) {
        const QPoint at = drop.position().toPoint();
        QString text = content();
        qsizetype start = 0;
        if constexpr (std::is_same_v<Edit, QLineEdit>)
            start = m_edit.cursorPositionAt(at);
        else
            start = m_edit.cursorForPosition(at).position();
        const bool own = drop.source() == &m_edit || (m_outer != nullptr && drop.source() == m_outer);
        const Qt::DropAction action = own && drop.proposedAction() == Qt::MoveAction ? Qt::MoveAction : Qt::CopyAction;
        if (own && action == Qt::MoveAction) {
            const auto [whole, from, length] = selection();
            if (length > 0) {
                if (start >= from && start <= from + length) {
                    drop.ignore();
                    return; // dropped onto itself
                }
                text = whole.left(from) + whole.mid(from + length);
                if (start > from)
                    start -= length;
            }
        }
        drop.setDropAction(action);
        drop.accept();
        paste_over(drop.mimeData()->text(), text, start, 0);
    }

    // The text after `clip` replaces `length` characters from `start` goes to the runtime.
    void paste_over(const QString& clip, const QString& text, qsizetype start, qsizetype length) {
        if (m_edit.isReadOnly())
            return;
        const QString result = text.left(start) + clip + text.mid(start + length);
        QPointer<Edit> alive = &m_edit;
        m_paste(result);
        if (alive != nullptr && content() == result)
            put_cursor(static_cast<int>(start + clip.size()));
    }

    struct Selection {
        QString text;
        qsizetype start;
        qsizetype length;
    };

    Selection selection() const {
        if constexpr (std::is_same_v<Edit, QLineEdit>) {
            if (m_edit.hasSelectedText())
                return {m_edit.text(), m_edit.selectionStart(), m_edit.selectionLength()};
            return {m_edit.text(), m_edit.cursorPosition(), 0};
        } else {
            const QTextCursor cursor = m_edit.textCursor();
            return {m_edit.toPlainText(), cursor.selectionStart(), cursor.selectionEnd() - cursor.selectionStart()};
        }
    }

    QString content() const {
        if constexpr (std::is_same_v<Edit, QLineEdit>)
            return m_edit.text();
        else
            return m_edit.toPlainText();
    }

    void put_cursor(int position) {
        if constexpr (std::is_same_v<Edit, QLineEdit>) {
            m_edit.setCursorPosition(position);
        } else {
            QTextCursor cursor = m_edit.textCursor();
            cursor.setPosition(position);
            m_edit.setTextCursor(cursor);
        }
    }

    Edit& m_edit;
    std::function<void(const QString&)> m_paste;
    QObject* m_outer = nullptr;
};

} // namespace

void route_paste(QLineEdit& edit, std::function<void(const QString&)> paste) {
    new PasteRouter<QLineEdit>(edit, std::move(paste));
}

void route_paste(QPlainTextEdit& edit, std::function<void(const QString&)> paste) {
    new PasteRouter<QPlainTextEdit>(edit, std::move(paste));
}

namespace {

// Overwrites the characters of a date or time mask at the cursor with the digits typed, skipping
// the mask's own characters; a character the place at the cursor cannot take is refused with a
// beep. A digit typed at the end of a text that is the start of the mask's shape brings the mask's
// own characters that stand next first ("20240301" typed is 2024-03-01). Other typing at the end,
// over a selection or into a text not of the mask's length is left to the edit.
class MaskOverwriter final : public QObject {
public:
    MaskOverwriter(QLineEdit& edit, std::function<QString()> mask)
        : QObject(&edit), m_edit(edit), m_mask(std::move(mask)) {
        edit.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &m_edit || event->type() != QEvent::KeyPress || m_edit.isReadOnly() ||
            m_edit.hasSelectedText())
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().size() != 1 || !key->text()[0].isPrint() ||
            (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0)
            return false;
        const QString mask = m_mask();
        const QString text = m_edit.text();
        qsizetype at = m_edit.cursorPosition();
        const QChar typed = key->text()[0];
        if (!mask.isEmpty() && at == text.size() && text.size() < mask.size() && !is_place(mask[at]) &&
            typed.isDigit() && typed.unicode() <= 0x7f && starts_shape(text, mask)) {
            QString own;
            for (qsizetype k = at; k < mask.size() && !is_place(mask[k]); ++k)
                own += mask[k];
            if (at + own.size() < mask.size())
                m_edit.insert(own);
            return false; // the edit types the digit after them
        }
        if (mask.isEmpty() || text.size() != mask.size() || at >= text.size())
            return false;
        // The mask's own character typed where it stands: the cursor steps over it.
        if (at < mask.size() && !is_place(mask[at]) && typed == mask[at]) {
            m_edit.setCursorPosition(static_cast<int>(at + 1));
            return true;
        }
        while (at < mask.size() && at < text.size() && !is_place(mask[at]))
            ++at;
        if (at >= mask.size() || at >= text.size() || !typed.isDigit() || typed.unicode() > 0x7f) {
            QApplication::beep();
            return true;
        }
        m_edit.setSelection(static_cast<int>(at), 1);
        return false; // the edit types the digit over the character selected
    }

private:
    static bool is_place(QChar c) {
        return QStringLiteral("yYmMdDhHsSfF").contains(c);
    }
    // Whether the text is the start of the mask's shape: digits at its places, its own
    // characters where they stand.
    static bool starts_shape(const QString& text, const QString& mask) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            if (is_place(mask[i]) ? !(text[i].isDigit() && text[i].unicode() <= 0x7f) : text[i] != mask[i])
                return false;
        }
        return true;
    }

    QLineEdit& m_edit;
    std::function<QString()> m_mask;
};

} // namespace

void type_over_mask(QLineEdit& edit, std::function<QString()> mask) {
    new MaskOverwriter(edit, std::move(mask));
}

void drop_down_calendar(QWidget& below, const QDate& shown, std::function<void(const QDate&)> picked) {
    auto* calendar = new QCalendarWidget(&below);
    calendar->setWindowFlags(Qt::Popup);
    calendar->setAttribute(Qt::WA_DeleteOnClose);
    if (shown.isValid())
        calendar->setSelectedDate(shown);
    const auto pick = [calendar, picked = std::move(picked)](const QDate& date) {
        calendar->close();
        picked(date);
    };
    QObject::connect(calendar, &QCalendarWidget::clicked, calendar, pick);
    QObject::connect(calendar, &QCalendarWidget::activated, calendar, pick);
    calendar->move(below.mapToGlobal(QPoint(0, below.height())));
    calendar->show();
    calendar->setFocus(Qt::PopupFocusReason);
}

void ListBox::showPopup() {
    if (!before_popup || before_popup())
        show_list();
}

void ListBox::show_list() {
    QComboBox::showPopup();
    if (currentIndex() < 0 && count() > 0)
        view()->setCurrentIndex(model()->index(0, modelColumn(), rootModelIndex()));
}

} // namespace desktop
