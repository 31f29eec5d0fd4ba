#pragma once
// For the programs the sanitizer build runs: fontconfig (through Qt's widgets and through the PDF
// writer's fonts) keeps caches for the life of the process, and so does D-Bus (Qt's X11 platform
// talks to the session bus), which the leak checker would otherwise report. Included by the tests' main and the scenario runner's; it is weak, so more than one does
// no harm.

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n"
           "leak:libdbus-1.so\n";
}
