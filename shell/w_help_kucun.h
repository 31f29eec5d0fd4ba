#pragma once
// `w_help_kucun`, the stock look-up ("库存"): the stock rows of its caller's supplier and item, for
// the caller's warehouse ("当前仓库") or every warehouse ("所有仓库"), read-only, with a print
// hand-off to the report window. Opened by name with a `str_kccx` as the object parameter, which
// it keeps for its whole life: switching warehouses only changes the warehouse argument.

#include "host/response_windows.h"
#include "host/u_dw.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/picture.h"
#include "runtime/ui/radio_button.h"

#include <cstdint>
#include <string>

namespace shell {

class w_help_kucun : public host::win_respones_base {
public:
    w_help_kucun();

    // The caller's codes (a copy of the `str_kccx` it was opened with).
    struct Codes {
        std::string gys_code;
        std::string ck_code;
        std::string sp_code;
    } istr_kccx;

    host::u_dw* dw_1;
    rt::CommandButton* cb_1;
    rt::Picture* p_1;
    rt::RadioButton* rb_1;
    rt::RadioButton* rb_2;
    rt::CommandButton* cb_2;
    rt::Picture* p_2;

    void open() override;
    virtual void ue_open();
    virtual void dw_1_constructor();
    virtual std::int32_t rb_1_clicked();
    virtual std::int32_t rb_2_clicked();
    virtual std::int32_t cb_1_clicked();
    virtual std::int32_t cb_2_clicked();

private:
    void retrieve(const std::string& warehouse);
};

void register_w_help_kucun(rt::Library& library);

} // namespace shell
