// The scenario runner: runs a scenario file against a temporary working directory with the
// headless front end and prints what a person would see (apps/scenario/SCENARIOS.md).
//
//   vqscenario [--keep-workdir] FILE.scn

#include "apps/scenario/runner.h"
#include "runtime/test/lsan_suppressions.h"

int main(int argc, char** argv) {
    return scenario::main(argc, argv, {});
}
