#pragma once
// Running a scenario: the working directory, the application started in it as the executable
// starts it (the runtime with the libraries in library-list order, the globals, vqmain's
// start-up), then each command as a person's action through the test driver, with a transcript
// of what the person would see and the outcome of every `expect`.
//
//     vqscenario [--keep-workdir] FILE.scn
//
// Exit code: 0 when every expect held, 1 when one failed or an action could not be done (the run
// stops there), 2 for a scenario that cannot be read (nothing runs).

#include "apps/scenario/scenario.h"
#include "apps/setup/working_directory.h"
#include "runtime/object/class_registry.h"

#include <filesystem>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace scenario {

struct ExtraLibrary {
    std::string name;
    rt::LibraryList::Entry entry;
};

struct RunOptions {
    // The built driver and engine the working directory's win32 folder receives.
    vqcare::Programs programs;
    // Libraries registered after the application's own (a test's windows).
    std::vector<ExtraLibrary> libraries;
    // Leaves the temporary working directory in place (its path goes to stderr).
    bool keep_workdir{false};
};

// Runs a scenario read without error, writing the transcript (UTF-8) to `out`: 0 or 1.
int run(const Scenario& scenario, const RunOptions& options, std::ostream& out);

// The whole program: the command line, reading the file, running it. `libraries` as in
// RunOptions; the driver and engine are looked for beside the executable.
int main(int argc, char** argv, std::vector<ExtraLibrary> libraries);

} // namespace scenario
