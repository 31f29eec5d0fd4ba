// The date picker of the larger application: the runtime picker with its default size and the
// style bits that give it a no-date state and the long date format.

#include "host/uo_comctl_datetime.h"

namespace host {

uo_comctl_datetime::uo_comctl_datetime() {
    resize(585, 88);
}

void uo_comctl_datetime::set_style(std::uint32_t style) {
    set_allow_no_date((style & show_none_style) != 0);
    set_format((style & long_date_style) != 0 ? rt::DateFormat::LongDate : rt::DateFormat::ShortDate);
}

} // namespace host
