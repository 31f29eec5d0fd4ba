// Date pickers: a line edit with a drop-down calendar, in the short or long date format, and a
// check box in front when the control may hold no date. What the person types goes to the picker
// as typing (the dashes come by themselves, a whole date is the pick); while the field has the
// keyboard it shows the date in the form it is typed in, and the keyboard's focus selects it
// whole, so the first key typed replaces it; typed inside the date, the digits overwrite it. A day of the calendar (its arrow, Alt+Down or F4)
// and the cleared check box are picks too.

#include "desktop/control_adapter.h"
#include "desktop/text.h"
#include "desktop/widgets.h"
#include "runtime/ui/date_picker.h"

#include <QAction>
#include <QCheckBox>
#include <QDate>
#include <QFocusEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QStyle>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace desktop {

namespace {

QDate qt_date(const rt::Date& date) {
    return QDate(date.year(), date.month(), date.day());
}

rt::Date runtime_date(const QDate& date) {
    return rt::Date(date.year(), date.month(), date.day());
}

// The picker's field: tells its adapter when the keyboard comes and goes, and opens the
// calendar for Alt+Down and F4.
class DateLine final : public QLineEdit {
public:
    explicit DateLine(QWidget* parent) : QLineEdit(parent) {}

    std::function<void(bool)> on_focus; // true: the field took the keyboard
    std::function<void()> on_drop_down;

protected:
    void focusInEvent(QFocusEvent* event) override {
        QLineEdit::focusInEvent(event);
        if (event->reason() == Qt::PopupFocusReason)
            return;
        if (on_focus)
            on_focus(true);
        if (event->reason() != Qt::MouseFocusReason)
            selectAll();
    }
    void focusOutEvent(QFocusEvent* event) override {
        QLineEdit::focusOutEvent(event);
        if (event->reason() != Qt::PopupFocusReason && on_focus)
            on_focus(false);
    }
    void keyPressEvent(QKeyEvent* event) override {
        const bool drop_down = (event->key() == Qt::Key_Down && event->modifiers().testFlag(Qt::AltModifier)) ||
                               (event->key() == Qt::Key_F4 && event->modifiers() == Qt::NoModifier);
        if (drop_down && on_drop_down) {
            on_drop_down();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }
};

class DatePickerAdapter final : public ControlAdapter {
public:
    DatePickerAdapter(rt::DatePicker& control, WindowView& view) : ControlAdapter(control, view) {
        m_area = new QWidget(parent_widget());
        auto* layout = new QHBoxLayout(m_area);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(2);
        m_none = new QCheckBox(m_area);
        m_edit = new DateLine(m_area);
        layout->addWidget(m_none);
        layout->addWidget(m_edit, 1);
        QAction* arrow = m_edit->addAction(m_edit->style()->standardIcon(QStyle::SP_ArrowDown),
                                           QLineEdit::TrailingPosition);
        QObject::connect(arrow, &QAction::triggered, this, [this] { drop_down(); });
        m_edit->on_drop_down = [this] { drop_down(); };
        m_edit->on_focus = [this](bool) { show_value(); };
        QObject::connect(m_edit, &QLineEdit::textEdited, this, [this](const QString& text) { typed(text); });
        type_over_mask(*m_edit, [] { return qt_text(rt::DatePicker::typing_mask); });
        QObject::connect(m_none, &QCheckBox::clicked, this, [this](bool checked) {
            const auto* c = static_cast<rt::DatePicker*>(this->control());
            if (c != nullptr)
                pick(checked ? std::optional<rt::Date>(c->value().value_or(m_last_date)) : std::nullopt);
        });
        set_widget(m_area, false);
        watch(m_edit, true);
        watch(m_none, true);
        m_area->setFocusPolicy(Qt::NoFocus);
        m_none->setFocusPolicy(Qt::ClickFocus);
        m_edit->setFocusPolicy(Qt::ClickFocus);
    }

    QWidget* focus_widget() const override { return m_edit; }
    bool takes_typing() const override { return true; }

protected:
    QPalette::ColorRole back_role() const override { return QPalette::Base; }
    QPalette::ColorRole text_role() const override { return QPalette::Text; }

    void sync_kind(std::string_view property) override {
        const auto& c = *static_cast<rt::DatePicker*>(control());
        if (property.empty() || property == "shownone")
            m_none->setVisible(c.allows_no_date());
        if (property.empty() || property == "value") {
            m_none->setChecked(c.value().has_value());
            m_edit->setEnabled(c.value().has_value() || !c.allows_no_date());
            if (c.value())
                m_last_date = *c.value();
        }
        if (property.empty() || property == "value" || property == "format")
            show_value();
    }

private:
    // The date held, in the form being typed while the field has the keyboard, else in the
    // picker's format.
    void show_value() {
        const rt::DatePicker* c = static_cast<rt::DatePicker*>(control());
        if (c == nullptr)
            return;
        const QDate date = qt_date(c->value().value_or(m_last_date));
        QString text;
        if (m_edit->hasFocus())
            text = date.toString(QStringLiteral("yyyy-MM-dd"));
        else
            text = date.toString(c->format() == rt::DateFormat::LongDate ? QStringLiteral("yyyy年M月d日")
                                                                          : QStringLiteral("yyyy-MM-dd"));
        if (m_edit->text() != text)
            m_edit->setText(text);
    }

    // The field's text as the person typed it goes to the picker; the field shows what it took.
    void typed(const QString& text) {
        std::optional<std::string> taken;
        const std::string gbk = gbk_text(text);
        deliver("type", [&](rt::Control& c) { taken = static_cast<rt::DatePicker&>(c).user_type(gbk); });
        if (control() == nullptr)
            return;
        if (!taken) {
            show_value();
            return;
        }
        const QString shown = qt_text(*taken);
        if (m_edit->text() != shown) {
            // Typing at the end stays at the end (after the dashes put in); inside, in its place.
            const int at = m_edit->cursorPosition();
            const bool at_end = at >= text.size();
            Syncing syncing(*this);
            m_edit->setText(shown);
            if (!at_end)
                m_edit->setCursorPosition(std::min(at, static_cast<int>(shown.size())));
        }
    }

    void drop_down() {
        const rt::DatePicker* c = static_cast<rt::DatePicker*>(control());
        if (c == nullptr || !m_edit->isEnabled() || m_edit->isReadOnly())
            return;
        drop_down_calendar(*m_edit, qt_date(c->value().value_or(m_last_date)),
                           [this](const QDate& date) { pick(runtime_date(date)); });
    }

    void pick(std::optional<rt::Date> date) {
        deliver("valuechanged", [&](rt::Control& c) { static_cast<rt::DatePicker&>(c).user_pick(date); });
        // Reads the value back after the event, so the edit is enabled or disabled to match what
        // the control now holds.
        sync("value");
    }

    QWidget* m_area;
    QCheckBox* m_none;
    DateLine* m_edit;
    rt::Date m_last_date{rt::Date(1900, 1, 1)};
};

const AdapterRegistration k_date_picker("datepicker", &make_adapter<rt::DatePicker, DatePickerAdapter>);

} // namespace

} // namespace desktop
