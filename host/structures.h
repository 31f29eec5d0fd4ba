#pragma once
// The hand-off structures of the outer dialogs, pickers and print windows: their open parameters
// and close results travel in the message object as objects, so each structure is a runtime
// object of its own class. Members keep their declared order and types; a new structure holds
// each type's default.

#include "runtime/core/decimal.h"
#include "runtime/core/object_ref.h"
#include "runtime/object/forward.h"
#include "runtime/object/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// Ancestor of every structure ("structure").
class Structure : public rt::Object {};

// str_query: the DataWindow object a locator lists, and the grid it works for.
class StrQuery : public Structure {
public:
    std::string dw_object;
    rt::ObjectRef dw; // DataWindow control
};

// str_select: the codes a picker picked, and the picked key.
class StrSelect : public Structure {
public:
    std::vector<std::string> s_code;
    std::string ls_code;
};

// str_print: what a print chooser prints.
class StrPrint : public Structure {
public:
    std::string dw_object;
    std::string filter;
    std::string retrieve1, retrieve2, retrieve3, retrieve4, retrieve5;
    std::string name;
    rt::ObjectRef dw; // DataWindow control
};

// str_printtool: the grid and titles of the list print.
class StrPrinttool : public Structure {
public:
    rt::ObjectRef str_dw; // DataWindow control
    std::string str_title_1, str_title_2, str_title_3;
    std::int16_t str_underline_1{0}, str_underline_2{0}, str_underline_3{0};
    std::int16_t str_align_3{0};
};

// str_kccx: the supplier, warehouse and item of the stock look-up.
class StrKccx : public Structure {
public:
    std::string gys_code;
    std::string ck_code;
    std::string sp_code;
};

// st_fk: the payment request of a tool purchase order (supplier, order number, total).
class StFk : public Structure {
public:
    std::string khmc;
    std::string yw_code;
    rt::Decimal zje;
};

// Registers "structure" (unless a library before has it) and the structures above by name.
void register_structures(rt::Library& library);

} // namespace host
