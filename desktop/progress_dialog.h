#pragma once
// Long work's progress on screen: for each work that reports (a retrieve, an export, a print) a
// modal dialog over the window in front, titled with what is being done, showing how far it got
// (a bar when the total is known) and a 取消 button. At each report the screen takes the person's
// input (the dialog's button, painting, Esc), so the work learns at its next report that the
// person cancelled; the dialog goes when the work ends.

#include "runtime/object/front_end.h"

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

class QProgressDialog;
class QWidget;

namespace desktop {

class ProgressDialogs {
public:
    ProgressDialogs();
    ~ProgressDialogs();
    ProgressDialogs(const ProgressDialogs&) = delete;
    ProgressDialogs& operator=(const ProgressDialogs&) = delete;

    // Shows the work's dialog over `parent` on its first report, else brings it up to date; false
    // once the person cancelled it.
    bool report(const rt::ProgressReport& report, QWidget* parent);
    // The work ended: its dialog goes.
    void end(const rt::ProgressReport& report);
    // The dialog of the innermost work on screen, or null.
    QProgressDialog* shown() const;

private:
    std::vector<std::pair<std::uint64_t, std::unique_ptr<QProgressDialog>>> m_dialogs;
};

} // namespace desktop
