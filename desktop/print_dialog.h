#pragma once
// The print dialog, for a print job that asks the person first. Apart from print_preview.h so that
// the window side of the front end can ask for it without the drawing side's headers.

#include <string_view>

class QWidget;

namespace desktop {

// True when the person chose to print.
bool ask_print_dialog(std::string_view gbk_name, QWidget* parent);

} // namespace desktop
