// Screen metrics from Qt: the primary screen and the application font's character cell, never
// smaller than the standard cell at the screen's resolution.

#include "desktop/screen.h"

#include <QApplication>
#include <QFontMetrics>
#include <QScreen>

#include <algorithm>

namespace desktop {

rt::ScreenMetrics qt_screen_metrics() {
    rt::ScreenMetrics metrics;
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        metrics.screen_width = screen->geometry().width();
        metrics.screen_height = screen->geometry().height();
        metrics.dpi = std::max(1, qRound(screen->logicalDotsPerInch()));
    }
    // The windows are laid out for the standard cell: a smaller application font would shrink
    // them below the size their 9-point texts need, a larger one makes them larger.
    const rt::ScreenMetrics standard = rt::headless_screen_metrics();
    const double scale = static_cast<double>(metrics.dpi) / standard.dpi;
    const QFontMetrics font(QApplication::font());
    metrics.char_width = std::max(font.averageCharWidth(), qRound(standard.char_width * scale));
    metrics.char_height = std::max(font.height(), qRound(standard.char_height * scale));
    return metrics;
}

} // namespace desktop
