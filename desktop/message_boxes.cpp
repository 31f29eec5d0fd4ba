// Message boxes: the runtime's icons and button sets on QMessageBox, and the answer's number.

#include "desktop/message_boxes.h"

#include "desktop/text.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QPushButton>

#include <algorithm>
#include <vector>

namespace desktop {

namespace {

// Shows a runtime message request as a modal QMessageBox and returns the answer as a button number
// counted from 1. The order of the list from buttons_of defines those numbers, and both the
// default button and the escape number index the same list. A change to a button set therefore has
// to be matched in escape_number.
struct ButtonSpec {
    const char* text;
    QMessageBox::ButtonRole role;
};

// Position is meaning here: for YesNoCancel the answers are 1 for Yes, 2 for No and 3 for Cancel.
// The roles let Qt arrange the buttons by platform custom, so the order on screen may differ
// without changing the numbers.
std::vector<ButtonSpec> buttons_of(rt::Buttons buttons) {
    switch (buttons) {
    case rt::Buttons::OK:
        return {{"确定", QMessageBox::AcceptRole}};
    case rt::Buttons::OKCancel:
        return {{"确定", QMessageBox::AcceptRole}, {"取消", QMessageBox::RejectRole}};
    case rt::Buttons::YesNo:
        return {{"是(&Y)", QMessageBox::YesRole}, {"否(&N)", QMessageBox::NoRole}};
    case rt::Buttons::YesNoCancel:
        return {{"是(&Y)", QMessageBox::YesRole}, {"否(&N)", QMessageBox::NoRole}, {"取消", QMessageBox::RejectRole}};
    case rt::Buttons::RetryCancel:
        return {{"重试(&R)", QMessageBox::AcceptRole}, {"取消", QMessageBox::RejectRole}};
    case rt::Buttons::AbortRetryIgnore:
        return {{"中止(&A)", QMessageBox::RejectRole},
                {"重试(&R)", QMessageBox::AcceptRole},
                {"忽略(&I)", QMessageBox::AcceptRole}};
    }
    // Reached only by a value outside the enumerators; one button is still returned, so the list
    // is never empty.
    return {{"确定", QMessageBox::AcceptRole}};
}

QMessageBox::Icon icon_of(rt::Icon icon) {
    switch (icon) {
    case rt::Icon::Information:
        return QMessageBox::Information;
    case rt::Icon::StopSign:
        return QMessageBox::Critical;
    case rt::Icon::Exclamation:
        return QMessageBox::Warning;
    case rt::Icon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::Information;
}

// The button that Esc and the close box stand for: the only one, or Cancel. Yes/No and
// Abort/Retry/Ignore have none (Qt lets Esc take No for Yes/No).
int escape_number(rt::Buttons buttons) {
    // Each number is the place of the escape button in buttons_of, and 0 means the set has none.
    switch (buttons) {
    case rt::Buttons::OK:
        return 1;
    case rt::Buttons::OKCancel:
    case rt::Buttons::RetryCancel:
        return 2;
    case rt::Buttons::YesNoCancel:
        return 3;
    case rt::Buttons::YesNo:
    case rt::Buttons::AbortRetryIgnore:
        return 0;
    }
    return 0;
}

} // namespace

namespace {

int answer_box(const rt::MessageBoxRequest& request, QWidget* parent) {
    QMessageBox box(parent);
    box.setWindowTitle(qt_text(request.title));
    box.setTextFormat(Qt::PlainText);
    box.setText(qt_lines(request.text));
    box.setIcon(icon_of(request.icon));
    std::vector<QPushButton*> buttons;
    for (const ButtonSpec& wanted : buttons_of(request.buttons))
        buttons.push_back(box.addButton(QString::fromUtf8(wanted.text), wanted.role));
    const int count = static_cast<int>(buttons.size());
    const int default_number = request.default_button >= 1 && request.default_button <= count ? request.default_button : 1;
    box.setDefaultButton(buttons[static_cast<std::size_t>(default_number - 1)]);
    const int escape = escape_number(request.buttons);
    if (escape > 0) {
        box.setEscapeButton(buttons[static_cast<std::size_t>(escape - 1)]);
    } else {
        // Without a Cancel button the box has no close box: the person answers with a button.
        box.setWindowFlags((box.windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint) &
                           ~Qt::WindowCloseButtonHint);
    }

    box.exec();
    const QAbstractButton* clicked = box.clickedButton();
    auto it = std::find(buttons.begin(), buttons.end(), clicked);
    if (it != buttons.end())
        return static_cast<int>(it - buttons.begin()) + 1;
    return escape > 0 ? escape : default_number;
}

} // namespace

int show_message_box(const rt::MessageBoxRequest& request, QWidget* parent) {
    const int answer = answer_box(request, parent);
    // The box is gone: the window under it takes the keyboard back. The window system may still
    // be handing the keyboard to the box when it closes (a box answered at once), and then drops
    // it to no window at all; asked after the box went, it comes back to this one.
    if (parent != nullptr && parent->isVisible())
        parent->window()->activateWindow();
    return answer;
}

} // namespace desktop
