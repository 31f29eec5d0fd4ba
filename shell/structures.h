#pragma once
// The structure types the shell declares: the hand-off structures between windows (open
// parameters and close results travel in the message object as objects, so each structure is a
// runtime object of its own class) and the position of a pop-up help list. Members keep their
// declared order and types; a new structure holds each type's default.

#include "runtime/core/date_time.h"
#include "runtime/core/decimal.h"
#include "runtime/core/object_ref.h"
#include "runtime/object/forward.h"
#include "runtime/object/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

// Ancestor of every structure ("structure").
class Structure : public rt::Object {};

// st_position_for_help_window: place and context of a pop-up help list under a grid field.
class StPositionForHelpWindow : public Structure {
public:
    std::int16_t posx{0};
    std::int16_t hight_posy{0};
    std::int16_t lower_posy{0};
    std::int16_t normal_width{0};
    std::string ms;
    std::string fie_name;
    std::int32_t row{0};
    rt::ObjectRef dw;    // u_dw_base
    rt::ObjectRef win;   // window
    rt::ObjectRef dw_sp; // DataWindow control
    std::string xgdj_code;
};

// str_bw_open: open parameters of the list template w_base_template_basic_list.
class StrBwOpen : public Structure {
public:
    std::string model;
    std::string organ;
    rt::ObjectRef dw_fresh; // DataWindow control
    std::string no;
    std::string code;
    std::string id;
};

// str_win_open: a general bag of window-open parameters. `aa` is a decimal of 0 places, `bb`,
// `cc`, `dd` of 4 places.
class StrWinOpen : public Structure {
public:
    std::string a, b, c, d, e, f, g;
    rt::Decimal aa;
    rt::DateTime dd_aa;
    std::string h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w;
    rt::DateTime dd_bb;
    rt::Decimal bb, cc, dd;
};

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

} // namespace shell
