// The describe, syntax, find and layout helpers of the grid service object: attribute lists,
// heights, one object's syntax line, moving an object to another band, SELECT and sort of an
// object by name, display values and restoring a row.

#include "grid/n_dwfunction.h"

#include "runtime/core/convert.h"
#include "runtime/core/text.h"
#include "runtime/dw/datastore.h"
#include "runtime/object/runtime.h"
#include "runtime/sql/transaction.h"

#include <algorithm>
#include <memory>

namespace {

// Most helpers here ask an engine to describe a property and work on the text that comes back,
// after sorting out the two error answers. The height builds on the attribute list, and moving an
// object builds on the cut of its syntax line, which in turn uses the backward search. Helpers
// that take a data object's name load it into a temporary datastore first, and the find copies the
// chosen buffer into one, so the caller's rows stay in place.
bool is_describe_error(const std::string& answer) {
    return answer == "?" || answer == "!";
}

// A temporary datastore, destroyed when the call ends.
class TemporaryStore {
public:
    TemporaryStore() : m_store(rt::create_object_as<rt::DataStore>("datastore")) {}
    ~TemporaryStore() { rt::destroy_object(std::move(m_store)); }
    TemporaryStore(const TemporaryStore&) = delete;
    TemporaryStore& operator=(const TemporaryStore&) = delete;
    rt::DataStore& operator*() const { return *m_store; }
    rt::DataStore* operator->() const { return m_store.get(); }

private:
    std::unique_ptr<rt::DataStore> m_store;
};

// An unknown data object and an error answer both give an empty string, so a caller cannot tell
// them from a property that is empty.
std::string describe_of_object(std::string_view dwname, std::string_view property) {
    TemporaryStore store;
    if (store->set_data_object(dwname) != 1)
        return "";
    std::string answer = store->describe(property);
    return is_describe_error(answer) ? std::string() : answer;
}

} // namespace

// The search runs on a copy of the buffer, with the start and end passed on unchanged. A buffer
// value other than the three gives -1, while an empty buffer leaves the copy without rows and the
// find simply has nothing to match.
std::int32_t NDwFunction::of_find(rt::dw::Engine& a_dw, std::string_view a_exp, std::int32_t a_start,
                                  std::int32_t a_end, rt::dw::Buffer a_buf) {
    if (a_buf != rt::dw::Buffer::Primary && a_buf != rt::dw::Buffer::Delete && a_buf != rt::dw::Buffer::Filter)
        return -1;
    const long count = a_dw.buffer_row_count(a_buf);
    // The rows of the buffer become the primary rows of a copy, in their order, so the copy's
    // row n is the buffer's row n.
    TemporaryStore store;
    store->set_definition(a_dw.definition(), a_dw.data_object());
    store->set_trans_object(rt::global_sqlca());
    if (count > 0)
        a_dw.rows_copy(1, count, a_buf, *store, 0, rt::dw::Buffer::Primary);
    return static_cast<std::int32_t>(store->find(a_exp, a_start, a_end));
}

// Returns the number of elements written to the front of the list. The list grows when needed but
// never shrinks, so only the first elements up to that count belong to this answer. On 0 or -1 it
// is left untouched.
std::int32_t NDwFunction::of_getdwattriblist(rt::dw::Engine* a_dw, std::string_view a_attrib,
                                             std::vector<std::string>& a_list) {
    if (a_dw == nullptr)
        return -1;
    std::string answer = a_dw->describe(a_attrib);
    if (answer == "?")
        return 0;
    if (answer == "!")
        return -1;
    // The loop below ends an element at a tab, so without a closing one the last element would be
    // lost. An empty answer becomes a single tab and so counts as one empty element.
    if (answer.empty() || answer.back() != '\t')
        answer += '\t';
    std::size_t count = 0;
    std::size_t start = 0;
    for (std::size_t tab = answer.find('\t'); tab != std::string::npos; tab = answer.find('\t', start)) {
        if (count == a_list.size())
            a_list.emplace_back();
        a_list[count++] = answer.substr(start, tab - start);
        start = tab + 1;
    }
    return static_cast<std::int32_t>(count);
}

// Adds up the band heights, taking the detail once per primary row. Bands of 100, 0 and 20 with a
// detail of 80 give 120 without rows and 360 with three. A null engine makes the list call return
// -1, so the function returns 0 before it uses the pointer.
std::int32_t NDwFunction::of_getdwheight(rt::dw::Engine* a_dw) {
    std::vector<std::string> bands;
    const std::int32_t count = of_getdwattriblist(a_dw, "datawindow.bands", bands);
    if (count < 1)
        return 0;
    std::int32_t total = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        const std::string& band = bands[static_cast<std::size_t>(i)];
        std::int32_t height = rt::to_long(rt::Value(a_dw->describe("datawindow." + band + ".height")));
        if (rt::lower(band) == "detail")
            height *= static_cast<std::int32_t>(a_dw->row_count());
        total += height;
    }
    return total;
}

// Positions count from 1. The result is the last match that begins at or before the start, 0 when
// there is none, and -1 when the pattern is longer than the text or the start lies past its end. A
// start of 0 means the last place where the pattern fits: for "ab" in "abxab" that is 5 - 2 + 1 =
// 4.
std::int32_t NDwFunction::of_posback(std::string_view a_str1, std::string_view a_str2, std::int32_t a_start) {
    const auto len1 = static_cast<std::int32_t>(a_str1.size());
    const auto len2 = static_cast<std::int32_t>(a_str2.size());
    if (len1 < len2 || len1 < a_start)
        return -1;
    const std::int32_t start = a_start == 0 ? len1 - len2 + 1 : a_start;
    for (std::int32_t p = start; p >= 1; --p) {
        if (a_str1.substr(static_cast<std::size_t>(p - 1), a_str2.size()) == a_str2)
            return p;
    }
    return 0;
}

std::string NDwFunction::of_getdwobjsyntax(rt::dw::Engine* a_dw, std::string_view a_obj) {
    if (a_dw == nullptr)
        return "";
    if (is_describe_error(a_dw->describe(std::string(a_obj) + ".name")))
        return "";
    // The table part can hold the same name, as in "name=kind dbname=", ahead of the object's
    // line. Searching back from the end meets the object's own line first.
    const std::string syntax = a_dw->describe("datawindow.syntax");
    const std::string lower_syntax = rt::lower(syntax);
    // The blank after the name keeps "id" from finding the line of "id2".
    const std::int32_t marker = of_posback(lower_syntax, "name=" + rt::lower(a_obj) + " ", 0);
    if (marker < 1)
        return "";
    // Both ends are found in the lower-case copy, but the text is cut from the original and keeps
    // its case. The cut starts right after the previous carriage return and includes the closing
    // one, so a line after the first begins with a line feed.
    const std::int32_t end = static_cast<std::int32_t>(rt::pos(lower_syntax, "\r", marker));
    const std::int32_t start = std::max(of_posback(lower_syntax, "\r", marker), 0);
    if (start >= end)
        return "";
    return rt::mid(syntax, start + 1, end - start);
}

// Returns 1 after the move, 0 when the object is already in that band or its line cannot be used,
// and -1 for a null engine or an unknown object.
std::int32_t NDwFunction::of_movedwobject(rt::dw::Engine* a_dw, std::string_view a_obj, std::string_view a_band) {
    if (a_dw == nullptr)
        return -1;
    const std::string obj(a_obj);
    const std::string band = a_dw->describe(obj + ".band");
    if (is_describe_error(band))
        return -1;
    if (rt::lower(band) == rt::lower(a_band))
        return 0;
    std::string line = of_getdwobjsyntax(a_dw, a_obj);
    if (line.empty())
        return 0;
    const long at = rt::pos(rt::lower(line), rt::lower(band));
    if (at < 1)
        return 0;
    line = rt::replace(line, at, rt::len(band), a_band);
    // The line had to be read before this, since the object's syntax goes with it. Destroying
    // first also frees the name for the new object.
    a_dw->modify("destroy " + obj);
    a_dw->modify("create " + line);
    // The old y belonged to the old band, so the object is put at the top of the new one; its x
    // stays as it was.
    a_dw->modify(obj + ".y=1");
    return 1;
}

std::string NDwFunction::of_getdwselectsql(rt::dw::Engine& a_dw) {
    std::string answer = a_dw.describe("DataWindow.Table.Select");
    return is_describe_error(answer) ? std::string() : answer;
}

std::string NDwFunction::of_getdwselectsql(std::string_view a_dwname) {
    return describe_of_object(a_dwname, "DataWindow.Table.Select");
}

std::string NDwFunction::of_getdwsort(std::string_view a_dwname) {
    return describe_of_object(a_dwname, "DataWindow.Table.Sort");
}

// For row 1 and "KIND" the expression is Evaluate('LookUpDisplay(kind)',1). An error answer is
// passed on as it is, so an unknown column gives "!" and not an empty string.
std::string NDwFunction::of_getitemvalue(rt::dw::Engine& dw, std::int32_t row, std::string_view col) {
    return dw.describe("Evaluate('LookUpDisplay(" + rt::lower(col) + ")'," + std::to_string(row) + ")");
}

// Writes the row's original values over its current ones. The status is set last, so whatever the
// write did to it, the row ends as not modified; column 0 stands for the row as a whole.
void NDwFunction::of_restoredwrow(rt::dw::Engine& dwobj, std::int32_t row) {
    dwobj.set_row_values(row, rt::dw::Buffer::Primary, dwobj.row_values(row, rt::dw::Buffer::Primary, true));
    dwobj.set_item_status(row, 0, rt::dw::Buffer::Primary, rt::dw::ItemStatus::NotModified);
}
