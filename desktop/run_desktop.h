#pragma once
// The desktop run of an executable: a QApplication, the desktop front end installed into the
// current runtime with the screen's metrics and fonts, then the application.
//
//     rt::Runtime runtime;            // libraries and globals as for any run
//     return desktop::run_desktop(argc, argv, [&] {
//         auto app = rt::create_object_as<VqMain>("vqmain");
//         app->run("");               // delivers the person's input until the run ends
//         rt::destroy_object(std::move(app));
//     });
//
// `start` makes the application object and starts it: with Application::run, which returns once
// the run has ended; or with Application::start, after which run_desktop delivers the person's
// input while the application runs and then ends it.

#include <functional>
#include <string>

namespace desktop {

// Whether Qt can show windows here: a display, or a platform named in QT_QPA_PLATFORM.
bool has_display();
// What to do on a machine without a display.
std::string no_display_message();

// Answers 0 once the application has ended, 2 without a display (having printed
// no_display_message to stderr). Afterwards the runtime's front end is a headless one that
// answers every message box with its default button.
// `frame_class` names the window class that is the MDI main frame when it opens ("" for none).
int run_desktop(int& argc, char** argv, std::function<void()> start, std::string frame_class = {});

// What run_desktop sets up, for tests that make their own QApplication: the CJK font behind the
// application font and a style that honours the controls' colours.
void prepare_application();

} // namespace desktop
