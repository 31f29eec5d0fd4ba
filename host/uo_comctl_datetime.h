#pragma once
// The larger application's date picker `uo_comctl_datetime`: the runtime's date picker, starting
// at today, read through gf_getdate. A window may create it with the style bits of the platform's
// date-and-time picker: the no-date check box (0x2), which lets it hold no date, and the long
// date format (0x4). `nvo_comctl_datetime` is the name of its (empty) service object.

#include "runtime/object/system_objects.h"
#include "runtime/ui/date_picker.h"

#include <cstdint>

namespace host {

class uo_comctl_datetime : public rt::DatePicker {
public:
    static constexpr std::uint32_t show_none_style = 0x2;
    static constexpr std::uint32_t long_date_style = 0x4;

    uo_comctl_datetime();

    // Takes the picker's style bits (the others are the platform window's and change nothing).
    void set_style(std::uint32_t style);
};

class nvo_comctl_datetime : public rt::NonVisualObject {};

} // namespace host
