#pragma once
// The structure types the shell declares: the list template's and the general window-open
// parameters, and the position of a pop-up help list (the outer dialogs' hand-off structures are
// the host's, host/structures.h). Members keep their declared order and types; a new structure
// holds each type's default.

#include "host/structures.h"
#include "runtime/core/date_time.h"
#include "runtime/core/decimal.h"
#include "runtime/core/object_ref.h"
#include "runtime/object/forward.h"
#include "runtime/object/object.h"

#include <cstdint>
#include <string>
#include <vector>

namespace shell {

// st_position_for_help_window: place and context of a pop-up help list under a grid field.
class StPositionForHelpWindow : public host::Structure {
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
class StrBwOpen : public host::Structure {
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
class StrWinOpen : public host::Structure {
public:
    std::string a, b, c, d, e, f, g;
    rt::Decimal aa;
    rt::DateTime dd_aa;
    std::string h, i, j, k, l, m, n, o, p, q, r, s, t, u, v, w;
    rt::DateTime dd_bb;
    rt::Decimal bb, cc, dd;
};

// Registers the structures above by name ("structure" is the host's).
void register_structures(rt::Library& library);

} // namespace shell
