// The object listing of a DataWindow: walks the tab-separated object list, counts the objects
// by type and shows the counts and names in one information box.

#include "grid/f_get_dw_object.h"

#include "runtime/controls/datawindow_control.h"
#include "runtime/core/text.h"
#include "runtime/object/message_box.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

// The names are in upper case because the described type is upper-cased before the comparison. A
// name's position here is also its slot in the counts.
constexpr std::array<std::string_view, 15> k_types{
    "DATAWINDOW", "BUTTON", "COLUMN",  "COMPUTE",   "GRAPH",          "GROUPBOX",  "LINE", "OLE",
    "OVAL",       "PICTURE", "RECTANGLE", "REPORT", "ROUNDRECTANGLE", "TABLEBLOB", "TEXT",
};

// An unknown type gives the table's size, one past the last slot, so a result must be checked
// before it is used as an index. "COLUMN" gives 2.
constexpr std::size_t index_of(std::string_view type) {
    for (std::size_t i = 0; i < k_types.size(); ++i)
        if (k_types[i] == type)
            return i;
    return k_types.size();
}

} // namespace

void f_get_dw_object(rt::DataWindowControl& dw_1) {
    // Trimming turns a list of spaces into an empty one, which ends the function without a box.
    // Upper-casing the list also means that the later type queries use upper-case names.
    std::string ls_objects = rt::upper(rt::trim(dw_1.describe("DataWindow.Objects")));
    if (ls_objects.empty())
        return;

    std::array<std::int32_t, k_types.size()> counts{};
    std::int32_t li_count = 0;
    std::int32_t li_other = 0;
    std::string ls_names;
    std::string ls_others;
    bool lb_last = false;
    while (!lb_last) {
        ++li_count;
        std::string ls_name;
        const std::size_t tab = ls_objects.find('\t');
        // The last name has no tab after it, so a missing tab marks the final round: "A", tab, "B"
        // takes A in the first round and B in the second.
        if (tab == std::string::npos) {
            ls_name = ls_objects;
            lb_last = true;
        } else {
            ls_name = ls_objects.substr(0, tab);
            ls_objects = ls_objects.substr(tab + 1);
        }
        // The count already includes this name, so names 4, 8 and so on get the line break and the
        // others the stars, even at the end of the list.
        ls_names += ls_name + (li_count % 4 == 0 ? "\r\r" : "****");

        const std::size_t type = index_of(rt::upper(dw_1.describe(ls_name + ".Type")));
        if (type < k_types.size()) {
            ++counts[type];
        } else {
            ++li_other;
            ls_others += ls_name + "****";
        }
    }

    std::string ls_text = "在数据窗口内的对象总数为 " + std::to_string(li_count) + "\r\r";
    // Recognised types other than these three, such as LINE, enter the total and the name list but
    // get no line of their own, so the printed counts can add up to less than the total.
    ls_text += "字段列的数量为 " + std::to_string(counts[index_of("COLUMN")]) + "\r\r";
    ls_text += "文本列的数量为 " + std::to_string(counts[index_of("TEXT")]) + "\r\r";
    ls_text += "计算列的数量为 " + std::to_string(counts[index_of("COMPUTE")]) + "\r\r";
    ls_text += "各对象的名字如下：\r\r" + ls_names + "\r\r";
    if (li_other > 0)
        ls_text += "其它列的数量为 " + std::to_string(li_other) + "\r\r" + ls_others;
    rt::message_box("取数窗中的所有对象(包括计算列)", ls_text);
}
