// The scenario runner with the runner's own probe windows in the library list after the
// application's libraries: the executable the runner's example scenarios are checked with.
//
//   vqscenario_probe [--keep-workdir] FILE.scn

#include "apps/scenario/probe/probe_windows.h"
#include "apps/scenario/runner.h"

int main(int argc, char** argv) {
    return scenario::main(argc, argv, {{"vqscenario_probe", &scenario::register_probe_library}});
}
