#pragma once
// For the desktop's test programs: fontconfig keeps caches for the life of the process, which the
// leak checker of the sanitizer build would otherwise report. Include this in one source file of
// each program that shows Qt widgets (it is weak, so more than one does no harm).

extern "C" __attribute__((weak)) const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
