#pragma once
// The complaint record as every complaint window works on it: the server time, the complaint
// numbers (the reception rule and the single-card rule, both made inside the save's transaction
// and never repeating a stored number), the audit rule, the deletion of a complaint with its lines,
// the complaint windows' toolbar, the repair-order pick into a card and the complaint print.
//
// Every function runs on the transaction it is given (the global sqlca in the windows) and never
// commits or rolls back: the window's save, audit or deletion ends its own transaction.

#include "customer/list_window.h"
#include "runtime/core/date_time.h"
#include "runtime/core/value.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace rt {
namespace dw {
class Engine;
} // namespace dw
class DataWindowControl;
class Object;
struct Font;
class StaticText;
class Transaction;
class Window;
} // namespace rt

namespace host {
class qmx_vo_toolbar;
class u_dw;
} // namespace host

namespace reception {

// ---- server time ----

// "select getdate ( ) from sysobjects": the server's date and time, or a null datetime when the
// read fails (nothing is shown).
rt::Value server_time(rt::Transaction& sqlca);

// ---- numbers ----

// What a numbering answered: the new number, or the database's text when a numbering query failed.
struct NumberResult {
    bool ok{false};
    std::string number;
    std::string error;
};

// A serial text read as a whole number: digits only (at least one); anything else is no serial.
std::optional<std::int64_t> serial_value(std::string_view text);
// The serial written "0000": at least four digits with leading zeros, every digit from 10000 on.
std::string format_serial(std::int64_t serial);

// The next free number of a rule. Opens the save's write transaction (a desk that writes keeps
// the others waiting), then reads every stored complaint number LIKE `pattern` (a bound
// argument), takes `serial_of` of each (nullopt: not a number of this rule), starts one above the
// highest serial (1 when there is none) and steps on while `make(serial)` names a stored complaint.
// A number longer than `max_bytes` (the width of the number's column) is no number: not ok, with
// a text that says so.
NumberResult next_free_number(rt::Transaction& sqlca, std::string_view pattern,
                              const std::function<std::optional<std::int64_t>(std::string_view)>& serial_of,
                              const std::function<std::string(std::int64_t)>& make, std::size_t max_bytes);

// The width of the complaint number's column, from the card's own definition (char(20)).
std::size_t number_width(rt::DataWindowControl& card);

// The box of a numbering that failed (the save stops): one text for every complaint window.
void tell_numbering_failed(const NumberResult& made);

// Whether a complaint with that number is stored; nullopt when the query failed (`error` then
// holds the database's text).
std::optional<bool> complaint_number_taken(rt::Transaction& sqlca, std::string_view number, std::string& error);

// The reception rule: "TS" + the complaint date as "yymmdd" + the serial. The serial counts over
// every stored number of that form ("TS", six date digits and a serial of four or five digits),
// whatever its date or receptionist.
std::string reception_date_part(const rt::Value& ts_date); // "" for a null date
std::optional<std::int64_t> reception_serial_of(std::string_view number);
NumberResult make_reception_number(rt::Transaction& sqlca, const rt::Value& ts_date, std::size_t max_bytes);

// The single-card rule: "TS" + the server date as "yyyymmdd" + a four-digit serial + the random
// part as decimal text. The serial counts over the single-card numbers of that server date.
std::string single_card_prefix(const rt::DateTime& server_time); // "TS" + yyyymmdd
std::optional<std::int64_t> single_card_serial_of(std::string_view number, std::string_view prefix);
NumberResult make_single_card_number(rt::Transaction& sqlca, const rt::DateTime& server_time,
                                     std::int16_t random_part, std::size_t max_bytes);

// ---- numbered saves ----

// How often a save that numbers its complaint makes a new number when another desk stored the
// same number between this save's numbering and its write.
inline constexpr int number_tries = 10;

// What the card's update of a numbered save came to.
enum class CardWrite { Written, NumberTaken, Failed };

// The card's update (Update(true, false)) in a save that numbered it. With `quiet_when_taken` a
// failure because a stored complaint has that number already (the unique index; another desk's
// save) answers NumberTaken without the grid's database-error box, so the save can try the next
// number; every other failure shows that box as the grid's own update does, and answers Failed.
CardWrite update_numbered_card(host::u_dw& card, rt::Transaction& sqlca, bool quiet_when_taken);

// ---- the save's switch ----

// The abswitch of a ue_save raised by name: a null argument asks for the interactive save, as 1
// does; no argument at all is 0, the silent save.
std::int16_t save_switch(std::span<const rt::Value> args);

// The ue_save entry of a complaint window, so that a null abswitch reaches the save as 1.
template <class W> rt::Value run_save_event(rt::Object& window, std::span<const rt::Value> args) {
    return rt::Value(static_cast<W&>(window).ue_save(save_switch(args)));
}

// ---- new complaint ----

// A new complaint on a card window's forms (the card first, then its lines): each form bound to
// `sqlca` and emptied, then each made writable (ReadOnly=no); toolbar positions 2, 3 and 4 on (6
// stays as it was); a new card row scrolled to, with `now` in ts_date and then `operator_name()` in
// jdr; one new line in each further form; every form editable. The stamp is the window's to set.
void start_new_complaint(std::span<host::u_dw* const> forms, host::qmx_vo_toolbar& toolbar, rt::Transaction& sqlca,
                         const rt::Value& now, const std::function<std::string()>& operator_name);

// ---- save checks ----

// The rows a save or an audit would write: modified plus deleted rows of every form.
long pending_changes(std::span<rt::DataWindowControl* const> forms);

// Whether the forms hold anything to save; when they hold nothing, the no-change box says so.
bool has_changes_to_save(std::span<rt::DataWindowControl* const> forms);

// The two names every save requires on the header row, the complainant ts_name and then the
// receptionist jdr: the first that is empty or null is told in its box, and false. A row below 1
// counts as a card without complainant.
bool required_names_filled(rt::DataWindowControl& card, long row);

// Whether every text a save would write fits its char(n) column. The first value that is longer
// (in GBK bytes) is told in a box that names its field by the caption the user knows (the label
// "<column>_t", or the column's name where it has none), and false: the save writes nothing.
bool values_fit(std::span<rt::DataWindowControl* const> forms);

// The complaint's summary on its card (ts_zy) made from the summaries of its lines, one a line
// (CR LF between them) in the lines' order, blank lines left out: what the handling entry, the
// viewing window, the search list and the print show of a complaint told line by line. Whole lines
// only, as many as fit `max_bytes`; a "……" line marks that more lines follow.
std::string summary_of_lines(const rt::dw::Engine& lines, std::size_t max_bytes);

// Puts that summary into the card's `row` when it differs from what the card holds; answers what
// the card held before, for a failed save to put back.
rt::Value keep_summary_of_lines(rt::DataWindowControl& card, long row, rt::DataWindowControl& lines);

// After a save's COMMIT: the update flags of every form reset, then the focus on the first form
// (the card) with its column 1 current.
void settle_saved_forms(std::span<rt::DataWindowControl* const> forms);

// The save boxes of the card windows: "saved" when `abswitch` is 1, and the failure box with the
// stop icon.
void tell_saved(std::int16_t abswitch);
void tell_save_failed();

// ---- unsaved edits ----

// The changes a card window's forms held when the program had just filled in a new complaint
// (the date and receptionist of a new card are the program's, not the user's). A retrieved or
// saved complaint holds no change of its own, so only a new card needs one taken.
class EditBaseline {
public:
    void take(std::span<rt::DataWindowControl* const> forms);
    // Whether the forms hold edits not saved: modified or deleted rows that differ from what was
    // taken. A line the program appended and nobody typed into is no edit.
    bool unsaved(std::span<rt::DataWindowControl* const> forms) const;

private:
    std::string m_state;
};

// Before New, a find that replaces the shown complaint, or closing: the pending text of each form
// accepted, then, when the forms hold unsaved edits, the question "保存所做的改变?" under `title`
// (Yes, No, Cancel; Cancel the default). Yes runs the window's interactive save (ue_save with 1)
// and goes on only when it saved; No goes on, dropping the edits; Cancel stays with everything
// as typed. Nothing unsaved: goes on without a question. True: go on.
bool may_leave_card(rt::Window& window, std::span<rt::DataWindowControl* const> forms, const EditBaseline& baseline,
                    std::string_view title);

// ---- audit ----

// The audit rule on one row of a header form: sh = 1, shr = gs_opername, sh_date = `time`.
void apply_audit_rule(rt::DataWindowControl& card, long row, const rt::Value& time);

// The audit's write: the rule applied to `row`, the card updated and committed, its flags reset.
// When the update or the COMMIT fails: ROLLBACK, the audit columns and the row's status put back
// as they were, the failure box shown, false.
bool audit_and_store(rt::Transaction& sqlca, rt::DataWindowControl& card, long row, const rt::Value& time);

// The reception audit after the window's own tests (the audit right, the pending changes): nothing
// for a header row without complainant; the save-first box for a complaint never saved, since
// numbers are made only by the save and the audit never writes a complaint without one; then
// audit_and_store. True when the audit was stored.
bool audit_saved_complaint(rt::Transaction& sqlca, rt::DataWindowControl& card, const rt::Value& time);

// The audit stamp's face on `base`: the Song face, 18 point bold, GB2312, variable pitch; the other
// settings of `base` stay.
rt::Font stamp_font(rt::Font base);

// The audit stamp st_sh of the reception windows, added to `window`: the design text, its place over
// the card's upper right part, hidden, in the stamp's face (18 point bold, GB2312) red on white and
// without focus rectangle.
rt::StaticText& add_audit_stamp(rt::Window& window);

// The card's "..." button b_1 (the repair-order pick) shown while the card may be edited, hidden
// while it may not; nothing for a card without one.
void allow_pick(rt::DataWindowControl& card, bool allowed);

// The two display states of a complaint window. Audited: every form read-only, toolbar positions 2,
// 3 and 6 off, the stamp shown and, when `audited_text` is not empty, given that text. Not audited:
// every form editable, positions 2, 3 and 6 on, the stamp hidden with its text kept.
void show_audit_state(std::span<host::u_dw* const> forms, host::qmx_vo_toolbar& toolbar, rt::StaticText& stamp,
                      bool audited, std::string_view audited_text);

// ---- deletion ----

// Deletes the header and then the lines of one complaint by its number. A DELETE that removes
// no row is no failure. False with the database's text when either statement failed.
bool delete_complaint_rows(rt::Transaction& sqlca, std::string_view yw_code, std::string& error);

// The complaint windows' deletion after the ancestor's ue_delete: nothing without a row; five
// beeps and the empty-number box for a card without number; the confirmation naming the window's
// title; both DELETEs; COMMIT, every grid of `reset_after` reset and the deleted box, or ROLLBACK
// and the failure box with the database's text (the grids as they were). The caller posts ue_insert
// on Deleted.
enum class DeleteOutcome { NoRow, NoNumber, NotConfirmed, Failed, Deleted };
DeleteOutcome delete_complaint(rt::Window& window, rt::DataWindowControl& card,
                               std::span<rt::DataWindowControl* const> reset_after);

// ---- toolbar ----

// The seven buttons of the complaint windows with their separators, in order.
std::span<const customer::ToolbarEntry> complaint_toolbar_buttons();
namespace button {
inline constexpr std::int32_t insert = 1;
inline constexpr std::int32_t remove = 2;
inline constexpr std::int32_t save = 3;
inline constexpr std::int32_t print = 4;
inline constexpr std::int32_t find = 5;
inline constexpr std::int32_t audit = 6;
inline constexpr std::int32_t close = 7;
} // namespace button

// ---- repair-order pick ----

// Opens w_wtd_repair_query_wxkh with an empty str_select and, when an order was picked and is
// found by its number, writes wx_code, cp, cz, wx_date, xllb and jcr into the card's current row.
// A cancelled pick (no structure, an empty key) and a key that names no order change nothing.
enum class PickOutcome { Filled, Cancelled, NotFound };
PickOutcome pick_repair_order(rt::Window& parent, rt::DataWindowControl& card);

// ---- print ----

// The no-data box for a card without rows; nothing without a current row; otherwise
// gi_rowcount = rows + 3 and win_report_choose_ckdj with the complaint's print request.
void print_complaint(rt::DataWindowControl& card, rt::Window& parent);

} // namespace reception
