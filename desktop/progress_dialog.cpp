// Long work's progress dialogs: one QProgressDialog per work, brought up to date at each report,
// with the screen's input taken then.

#include "desktop/progress_dialog.h"

#include "desktop/text.h"

#include <QApplication>
#include <QProgressDialog>

#include <algorithm>
#include <climits>

namespace desktop {

namespace {

int bar_value(long value) {
    return static_cast<int>(std::clamp<long>(value, 0, INT_MAX));
}

} // namespace

ProgressDialogs::ProgressDialogs() = default;
ProgressDialogs::~ProgressDialogs() = default;

bool ProgressDialogs::report(const rt::ProgressReport& report, QWidget* parent) {
    auto it = std::find_if(m_dialogs.begin(), m_dialogs.end(), [&](const auto& d) { return d.first == report.work; });
    if (it == m_dialogs.end()) {
        auto dialog = std::make_unique<QProgressDialog>(parent);
        dialog->setWindowTitle(qt_text(report.title));
        dialog->setCancelButtonText(QString::fromUtf8("取消"));
        dialog->setWindowModality(Qt::ApplicationModal);
        // The runtime waited before the first report already.
        dialog->setMinimumDuration(0);
        dialog->setAutoClose(false);
        dialog->setAutoReset(false);
        dialog->setMinimumWidth(360);
        m_dialogs.emplace_back(report.work, std::move(dialog));
        it = std::prev(m_dialogs.end());
    }
    QProgressDialog& dialog = *it->second;
    // A total not known shows a moving bar.
    dialog.setRange(0, report.total >= 0 ? bar_value(report.total) : 0);
    if (report.total >= 0)
        dialog.setValue(bar_value(report.done));
    dialog.setLabelText(qt_text(report.title) + QString::fromUtf8("：") + qt_text(report.text()));
    if (!dialog.isVisible())
        dialog.show();
    QCoreApplication::processEvents();
    return !dialog.wasCanceled();
}

void ProgressDialogs::end(const rt::ProgressReport& report) {
    auto it = std::find_if(m_dialogs.begin(), m_dialogs.end(), [&](const auto& d) { return d.first == report.work; });
    if (it == m_dialogs.end())
        return;
    it->second->hide();
    m_dialogs.erase(it);
}

QProgressDialog* ProgressDialogs::shown() const {
    return m_dialogs.empty() ? nullptr : m_dialogs.back().second.get();
}

} // namespace desktop
