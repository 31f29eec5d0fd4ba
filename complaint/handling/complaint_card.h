#pragma once
// What the three complaint card windows share: the parts of a window that the shared events work
// on, the server time, the complaint numbering of the handling window, and the month-calendar
// placement.

#include "complaint/reception/complaint_record.h"
#include "runtime/core/value.h"
#include "runtime/object/forward.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace rt {
class StaticText;
class Transaction;
class Window;
} // namespace rt

namespace host {
class u_dw;
class datawin_toolbar;
} // namespace host

namespace handling {

// The parts of a card window.
struct CardParts {
    rt::Window* window{nullptr};
    host::u_dw* dw_1{nullptr};
    host::u_dw* dw_2{nullptr}; // the lines, in the handling window only
    rt::StaticText* st_sh{nullptr};
    host::datawin_toolbar* toolbar{nullptr};
    // The stamp text the find and the audit set; empty: the design text stays.
    std::string_view audited_stamp;
};

// The global transaction; a run-time error when the application has none.
using customer::sqlca;

// "select getdate ( ) from sysobjects": the server's date and time, null when it cannot be read.
rt::Value server_time();

// The complaint number of the handling window's first save: "TS" + yymmdd of `complaint_date` +
// `operid` + a serial formatted "0000" (in full past 9999), one more than the highest serial of
// this operator's own numbers (complaint_serial) and not yet in use by any stored complaint; not ok
// (with the database's text) when the numbers cannot be read, or when the number would be longer
// than `max_bytes`.
reception::NumberResult next_complaint_number(rt::Transaction& tr, const rt::Value& complaint_date,
                                              std::string_view operid, std::size_t max_bytes);
// The serial of a stored complaint number for that rule: the number is "TS", six digits (any date),
// `operid` and then digits only, at least four; nothing for any other number.
std::optional<std::uint64_t> complaint_serial(std::string_view number, std::string_view operid);

// The audit stamp's look: 宋体 18 point bold, GB2312, red on white, no focus rectangle, hidden.
// The face is set on the control's own font, so the stamp keeps the font family a new static text
// has (the reception windows' stamp is drawn from a plain font instead).
void style_stamp(rt::StaticText& stamp);
// The card windows' audit stamp st_sh, added to `window`: the design text, its place over the
// card's upper right part and the look above.
rt::StaticText& add_card_stamp(rt::Window& window);

// Empty or null.
bool is_empty(const rt::Value& text);

} // namespace handling
