// The application executable: sets up the working directory when something is missing, changes
// into it, makes the runtime with the libraries in library-list order, declares and instantiates
// the globals, and runs the application object vqmain, whose start-up ends by opening the splash
// window.
//
//   vqcare --workdir DIR [--setup-only] [--demo-shop] [--headless] [--login OPERATOR]
//
// The first set-up of a folder makes a demo shop; --demo-shop makes a new one where the database
// has gone missing from a folder set up before (otherwise the start stops and says so).
// --login logs OPERATOR in without the login window, with the password read from the first line
// of standard input (not echoed on a terminal); at the operator's first login it becomes the
// operator's password. A headless run needs it.

#include "apps/setup/working_directory.h"
#include "customer/library.h"
#include "grid/library.h"
#include "host/library.h"
#include "host/login.h"
#include "runtime/core/encoding.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
#include "runtime/object/message_box.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/odbc.h"
#include "runtime/sql/sql_classes.h"
#include "runtime/sys/registry.h"
#include "runtime/controls/install.h"
#include "shell/application.h"
#include "shell/globals.h"
#include "shell/library.h"
#include "shell/settings.h"
#include "shell/window_opener.h"
#include "sundry/library.h"

#ifdef VQ_WITH_DESKTOP
#include "desktop/run_desktop.h"
#endif

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>
#include <string>

namespace {

namespace fs = std::filesystem;

int usage(const std::string& message) {
    std::fprintf(stderr, "vqcare: %s\n", message.c_str());
    std::fprintf(stderr, "usage: vqcare --workdir DIR [--setup-only] [--demo-shop] [--headless] [--login OPERATOR]\n");
    return 2;
}

// A headless run (--headless, or a build without the desktop front end): each message box is
// printed and answered with its default button.
class ConsoleFrontEnd : public rt::HeadlessFrontEnd {
public:
    ConsoleFrontEnd() { set_unscripted(rt::UnscriptedBoxes::AnswerDefault); }
    int message_box(const rt::MessageBoxRequest& request) override {
        std::printf("vqcare: message box \"%s\":\n%s\n", rt::gbk_to_utf8(request.title).c_str(),
                    rt::gbk_to_utf8(request.text).c_str());
        return rt::HeadlessFrontEnd::message_box(request);
    }
};

fs::path own_folder() {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    return ec ? fs::path() : self.parent_path();
}

// The first line of standard input, without echoing it where it comes from a terminal; nothing
// when there is none.
std::optional<std::string> read_password(const std::string& operator_id) {
    termios saved{};
    const bool terminal = ::isatty(STDIN_FILENO) == 1 && ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        std::fprintf(stderr, "password of operator %s: ", operator_id.c_str());
        termios quiet = saved;
        quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) {
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
        std::fprintf(stderr, "\n");
    }
    if (!read)
        return std::nullopt;
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    return line;
}

// A start that stops before the application runs tells the person at the screen too, where there
// is one: one box with the reason (UTF-8).
void show_on_screen(const std::string& reason, int& argc, char** argv) {
#ifdef VQ_WITH_DESKTOP
    if (!desktop::has_display())
        return;
    rt::Runtime runtime;
    runtime.install_front_end<ConsoleFrontEnd>();
    desktop::run_desktop(argc, argv, [&] {
        rt::message_box("错误", "工作目录有问题，系统将终止运行！\n" + rt::utf8_to_gbk(reason), rt::Icon::StopSign);
    });
#else
    (void)reason;
    (void)argc;
    (void)argv;
#endif
}

int run(const fs::path& dir, bool headless, const std::optional<std::string>& login, int& argc, char** argv) {
    std::error_code ec;
    fs::current_path(dir, ec);
    if (ec)
        return usage("cannot change into " + dir.string() + ": " + ec.message());
    std::string why;
    if (!rt::Registry::application().open(dir / vqcare::registry_file_name, &why)) {
        std::fprintf(stderr, "vqcare: %s\n", why.c_str());
        return 1;
    }
#ifndef VQ_WITH_DESKTOP
    if (!headless)
        std::printf("vqcare: this build has no desktop front end: running headless\n");
    headless = true;
#else
    (void)argc;
    (void)argv;
#endif
    if (headless && !login)
        return usage("a headless run has no login window: log in with --login OPERATOR (the password on standard "
                     "input)");
    if (login) {
        const std::optional<std::string> password = read_password(*login);
        if (!password)
            return usage("no password on standard input for --login " + *login);
        if (!rt::utf8_fits_gbk(*login) || !rt::utf8_fits_gbk(*password))
            return usage("the operator and password of --login must be UTF-8 text with a GBK form");
        host::set_login_source(host::password_login(rt::utf8_to_gbk(*login), rt::utf8_to_gbk(*password)));
    }

    rt::Runtime runtime;
    runtime.install_front_end<ConsoleFrontEnd>();
    rt::install_sql_classes(runtime);
    rt::install_controls(runtime);
    rt::sql::install_odbc_interface();
    // The host library comes between the runtime and vqmain, so its stand-ins are the ones in use
    // where vqmain has fallbacks of the same names.
    runtime.libraries().add("vqhost", &register_vqhost);
    runtime.libraries().add("vqmain", &register_vqmain);
    runtime.libraries().add("statdw", &register_statdw);
    runtime.libraries().add("vq_Zovuzoderor", &register_vq_Zovuzoderor);
    runtime.libraries().add("vq_othertool", &register_vq_othertool);
    for (const std::string& fault : runtime.libraries().check_classes())
        std::fprintf(stderr, "vqcare: %s\n", rt::gbk_to_utf8(fault).c_str());

    shell::declare_globals(runtime, shell::current_settings());
    runtime.globals().instantiate_auto();

    bool reached_splash = false;
#ifdef VQ_WITH_DESKTOP
    if (!headless) {
        // The person carries the run on from the splash window, in the host's main frame.
        shell::set_window_opener([&](std::string_view window_class) {
            reached_splash = true;
            return shell::open_registered_window(window_class);
        });
        const int result = desktop::run_desktop(argc, argv, [&] {
            auto app = rt::create_object_as<shell::VqMain>("vqmain");
            app->run("");
            rt::destroy_object(std::move(app));
        }, "w_frame");
        shell::set_window_opener(nullptr);
        return result != 0 ? result : (reached_splash && host::logged_in() ? 0 : 1);
    }
#endif
    shell::set_window_opener([&](std::string_view window_class) {
        reached_splash = true;
        const std::int32_t opened = shell::open_registered_window(window_class);
        if (host::logged_in())
            std::printf("vqcare: the start-up is done (database connected, operator %s logged in); a headless run "
                        "ends here\n",
                        rt::gbk_to_utf8(host::logged_in()->operator_id).c_str());
        else
            std::printf("vqcare: the start-up ended at the login (%s %s)\n",
                        opened == 1 ? "opened" : "could not open", std::string(window_class).c_str());
        return opened;
    });
    auto app = rt::create_object_as<shell::VqMain>("vqmain");
    app->run("");
    rt::destroy_object(std::move(app));
    shell::set_window_opener(nullptr);
    return reached_splash && host::logged_in() ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    fs::path dir;
    bool setup_only = false;
    bool headless = false;
    std::optional<std::string> login;
    vqcare::SetupOptions setup;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--workdir") {
            if (i + 1 >= argc)
                return usage("missing folder after --workdir");
            dir = argv[++i];
        } else if (arg == "--setup-only") {
            setup_only = true;
        } else if (arg == "--demo-shop") {
            setup.demo_shop = true;
        } else if (arg == "--headless") {
            headless = true;
        } else if (arg == "--login") {
            if (i + 1 >= argc)
                return usage("missing operator after --login");
            login = argv[++i];
        } else {
            return usage("unknown option " + arg);
        }
    }
    if (dir.empty())
        return usage("--workdir is required");
    std::error_code ec;
    dir = fs::absolute(dir, ec);

    const fs::path programs = own_folder();
    std::string error;
    if (!vqcare::set_up_working_directory(
            dir, {programs / vqcare::driver_file_name, programs / vqcare::engine_file_name}, std::cout, error,
            setup)) {
        std::fprintf(stderr, "vqcare: %s\n", error.c_str());
        if (!setup_only && !headless)
            show_on_screen(error, argc, argv);
        return 1;
    }
    if (setup_only) {
        std::printf("vqcare: %s is set up\n", dir.c_str());
        return 0;
    }
    return run(dir, headless, login, argc, argv);
}
