// The desktop run: the QApplication, the front end, the screen's metrics, the application's run,
// and the way back to a headless front end before the widgets go.

#include "desktop/run_desktop.h"

#include "desktop/fonts.h"
#include "desktop/qt_front_end.h"
#include "desktop/screen.h"
#include "runtime/object/application.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/runtime.h"
#include "runtime/ui/ui_state.h"

#include <QApplication>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QPixmap>
#include <QStyleFactory>
#include <QTranslator>

#include <cstdio>
#include <cstring>

namespace desktop {

// Carries an application from start to end within one call of run_desktop. The environment is
// checked for a display first, because constructing a QApplication that finds no platform ends the
// process. The QApplication is a local of run_desktop, so the views are closed and the headless
// front end installed before it returns.
bool has_display() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
           !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
}

std::string no_display_message() {
    return "no display to show the windows on: run with QT_QPA_PLATFORM=offscreen (the windows are "
           "drawn off screen) or under Xvfb (xvfb-run <command>)";
}

void prepare_application() {
    if (QStyle* style = QStyleFactory::create(QStringLiteral("Fusion")))
        QApplication::setStyle(style);
    install_application_font();
    // The windows' title bars carry no picture of their own (the toolkit would show its logo).
    if (QApplication::windowIcon().isNull()) {
        QPixmap blank(16, 16);
        blank.fill(Qt::transparent);
        QApplication::setWindowIcon(QIcon(blank));
    }
    // The standard dialogs (files, colours, the calendar's months and days, the buttons of a
    // box) speak the shop's language: the Chinese locale and Qt's own Chinese translations.
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    QLocale::setDefault(chinese);
    QCoreApplication* app = QCoreApplication::instance();
    const QString name = QStringLiteral("qtbase_translation");
    if (app == nullptr || app->findChild<QTranslator*>(name, Qt::FindDirectChildrenOnly) != nullptr)
        return;
    auto* translator = new QTranslator(app);
    translator->setObjectName(name);
    if (translator->load(chinese, QStringLiteral("qtbase"), QStringLiteral("_"),
                         QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
    else {
        qWarning("Qt's Chinese translations are not installed (qt6-translations-l10n): the standard dialogs speak English");
        delete translator;
    }
}

int run_desktop(int& argc, char** argv, std::function<void()> start, std::string frame_class) {
    if (!has_display()) {
        const char* program = argc > 0 && argv[0] != nullptr ? argv[0] : "desktop";
        if (const char* slash = std::strrchr(program, '/'))
            program = slash + 1;
        std::fprintf(stderr, "%s: %s\n", program, no_display_message().c_str());
        return 2;
    }
    QApplication qt(argc, argv);
    prepare_application();

    rt::Runtime& runtime = rt::Runtime::current();
    if (!runtime.has_extension<rt::UiState>())
        rt::install_ui(runtime);
    // Measured after prepare_application(), since the character cell comes from the application
    // font installed there.
    rt::install_screen_metrics(qt_screen_metrics());
    QtFrontEnd& front = runtime.install_front_end<QtFrontEnd>();
    if (!frame_class.empty())
        front.set_frame_class(std::move(frame_class));

    if (start)
        start();
    // Skipped when `start` has already run the application to its end or left none behind.
    // Otherwise input is delivered until the application stops running or process_input() answers
    // false, and end() follows in both cases.
    if (rt::Application* app = rt::application(); app != nullptr && !app->has_ended()) {
        while (app->is_running() && front.process_input()) {
        }
        app->end();
    }

    // The widgets go before the QApplication; what the runtime shows afterwards goes nowhere.
    front.close_all_views();
    runtime.install_front_end<rt::HeadlessFrontEnd>().set_unscripted(rt::UnscriptedBoxes::AnswerDefault);
    return 0;
}

} // namespace desktop
