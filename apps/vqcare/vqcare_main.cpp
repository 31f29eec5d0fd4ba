// The application executable: sets up the working directory when something is missing, changes
// into it, makes the runtime with the libraries in library-list order, declares and instantiates
// the globals, and runs the application object vqmain, whose start-up ends by opening the splash
// window.
//
//   vqcare --workdir DIR [--setup-only] [--headless]

#include "apps/setup/working_directory.h"
#include "customer/library.h"
#include "grid/library.h"
#include "host/library.h"
#include "runtime/core/encoding.h"
#include "runtime/object/class_registry.h"
#include "runtime/object/headless_front_end.h"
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

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

namespace fs = std::filesystem;

int usage(const std::string& message) {
    std::fprintf(stderr, "vqcare: %s\n", message.c_str());
    std::fprintf(stderr, "usage: vqcare --workdir DIR [--setup-only] [--headless]\n");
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

int run(const fs::path& dir, bool headless, int& argc, char** argv) {
    std::error_code ec;
    fs::current_path(dir, ec);
    if (ec)
        return usage("cannot change into " + dir.string() + ": " + ec.message());
    if (!rt::Registry::application().open(dir / vqcare::registry_file_name)) {
        std::fprintf(stderr, "vqcare: cannot read the registry file %s\n",
                     (dir / vqcare::registry_file_name).c_str());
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
        return result != 0 ? result : (reached_splash ? 0 : 1);
    }
#endif
    shell::set_window_opener([&](std::string_view window_class) {
        reached_splash = true;
        const std::int32_t opened = shell::open_registered_window(window_class);
        std::printf("vqcare: the start-up is done (database connected) and %s %.*s; a headless run ends "
                    "here\n",
                    opened == 1 ? "opened" : "could not open", static_cast<int>(window_class.size()),
                    window_class.data());
        return opened;
    });
    auto app = rt::create_object_as<shell::VqMain>("vqmain");
    app->run("");
    rt::destroy_object(std::move(app));
    shell::set_window_opener(nullptr);
    return reached_splash ? 0 : 1;
}

} // namespace

int main(int argc, char** argv) {
    fs::path dir;
    bool setup_only = false;
    bool headless = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--workdir") {
            if (i + 1 >= argc)
                return usage("missing folder after --workdir");
            dir = argv[++i];
        } else if (arg == "--setup-only") {
            setup_only = true;
        } else if (arg == "--headless") {
            headless = true;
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
            dir, {programs / vqcare::driver_file_name, programs / vqcare::engine_file_name}, std::cout, error)) {
        std::fprintf(stderr, "vqcare: %s\n", error.c_str());
        return 1;
    }
    if (setup_only) {
        std::printf("vqcare: %s is set up\n", dir.c_str());
        return 0;
    }
    return run(dir, headless, argc, argv);
}
