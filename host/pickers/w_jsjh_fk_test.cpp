// The payment confirmation: what it shows, the answer of every way out, and that it writes nothing.

#include "host/pickers/pickers_test_fixture.h"

#include "host/pickers/w_jsjh_fk.h"
#include "runtime/ui/command_button.h"
#include "runtime/ui/radio_button.h"
#include "runtime/ui/static_text.h"

namespace host::test {
namespace {

TEST_F(PickerTest, PaymentShowsTheRequestAndAnswersTheWayOfPayment) {
    enum class Way { Cash, Cheque, ChequeThenCash, Cancel, Esc, CloseBox, Enter };
    struct Case {
        Way way;
        const char* answer;
    };
    // Alternating answers, so no answer can be an earlier dialog's.
    const Case cases[] = {
        {Way::Cash, "1"}, {Way::Cancel, ""}, {Way::Cheque, "0"}, {Way::CloseBox, ""},
        {Way::Enter, "1"}, {Way::Esc, ""},    {Way::ChequeThenCash, "1"},
    };
    const std::int32_t settlements = count("select count ( * ) from VQ_kvrp_repair_jiesuan_main");
    const std::int32_t orders = count("select count ( * ) from VQ_kvrp_qipei_JH_Stock_main");
    auto request = rt::create_object_as<host::StFk>("st_fk");
    request->khmc = "甲'供应商";
    request->yw_code = "GJ202403010001";
    request->zje = rt::Decimal::parse("1204.5").value();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.way));
        pick<w_jsjh_fk>("w_jsjh_fk", rt::OpenParm(request->ref()), [&](w_jsjh_fk& w) {
            EXPECT_EQ(w.st_supplier->text(), "甲'供应商");
            EXPECT_EQ(w.st_code->text(), "GJ202403010001");
            EXPECT_EQ(w.st_amount->text(), "1,204.50");
            EXPECT_TRUE(w.rb_cash->is_checked());
            switch (c.way) {
            case Way::Cash: driver->click(*w.cb_ok); break;
            case Way::Cheque:
                driver->click(*w.rb_cheque);
                EXPECT_FALSE(w.rb_cash->is_checked());
                driver->click(*w.cb_ok);
                break;
            case Way::ChequeThenCash:
                driver->click(*w.rb_cheque);
                driver->click(*w.rb_cash);
                driver->click(*w.cb_ok);
                break;
            case Way::Cancel: driver->click(*w.cb_cancel); break;
            case Way::Esc: driver->press(w, rt::Key::Escape); break;
            case Way::CloseBox: driver->close_box(w); break;
            case Way::Enter: driver->press(w, rt::Key::Enter); break;
            }
        });
        EXPECT_EQ(message().string_parm(), c.answer);
    }
    EXPECT_EQ(count("select count ( * ) from VQ_kvrp_repair_jiesuan_main"), settlements);
    EXPECT_EQ(count("select count ( * ) from VQ_kvrp_qipei_JH_Stock_main"), orders);
    EXPECT_TRUE(front->boxes().empty());
}

} // namespace
} // namespace host::test
