// Fuzzes the definition side with arbitrary text: the syntax parser (a text that reads must write
// back to an equal definition, and writing must be a fixed point), and Modify and Describe on a
// small definition (a failing Modify must leave it unchanged, a successful one must still round
// trip). Any breach aborts.

#include "runtime/dw/describe.h"
#include "runtime/dw/modify.h"
#include "runtime/dw/syntax_parser.h"
#include "runtime/dw/syntax_writer.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view k_base =
    "datawindow(units=0 processing=1 )\r\n"
    "header(height=80 color=\"12639424\" )\r\n"
    "detail(height=76 color=\"16777215~tif(getrow()=currentrow(),255,0)\" )\r\n"
    "table(column=(type=char(20) update=yes key=yes name=cp dbname=\"t.cp\" values=\"a~t1/b~t2/\" )\r\n"
    " column=(type=decimal(2) name=je dbname=\"t.je\" )\r\n"
    " retrieve=\"select cp, je from t where cp like :as_cp\" update=\"t\" arguments=((\"as_cp\", string)) )\r\n"
    "group(level=1 header.height=0 trailer.height=60 by=(\"cp\" ) )\r\n"
    "text(band=header alignment=\"2\" text=\"cp\" x=\"9\" y=\"8\" height=\"56\" width=\"274\" name=cp_t )\r\n"
    "column(band=detail id=1 tabsequence=10 x=\"9\" y=\"4\" height=\"64\" width=\"274\" name=cp ddlb.limit=0 )\r\n"
    "column(band=detail id=2 x=\"300\" y=\"4\" height=\"64\" width=\"200\" format=\"0.00\" name=je )\r\n"
    "compute(band=trailer.1 expression=\"sum(je for group 1)\" x=\"300\" y=\"4\" height=\"56\" width=\"200\" name=c_sum )\r\n";

void check(bool condition) {
    if (!condition)
        std::abort();
}

void check_round_trip(const rt::dw::Definition& definition) {
    std::string written = rt::dw::write_syntax(definition);
    rt::dw::ParseResult again = rt::dw::parse_syntax(written);
    check(again.ok());
    check(*again.definition == definition);
    check(rt::dw::write_syntax(*again.definition) == written);
}

class Host : public rt::dw::ExpressionHost {
public:
    std::string evaluate(std::string_view expression, long) override { return std::string(expression); }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);

    rt::dw::ParseResult parsed = rt::dw::parse_syntax(text);
    if (parsed.ok()) {
        check_round_trip(*parsed.definition);
        rt::dw::describe(*parsed.definition, "datawindow.objects datawindow.bands datawindow.syntax");
    } else {
        check(parsed.error.line >= 1 && parsed.error.column >= 1 && parsed.error.offset <= text.size());
    }

    static const rt::dw::Definition base = *rt::dw::parse_syntax(k_base).definition;
    rt::dw::Definition definition = base;
    std::string error = rt::dw::modify(definition, text);
    if (error.empty())
        check_round_trip(definition);
    else
        check(definition == base);

    Host host;
    rt::dw::describe(base, text, &host);
    return 0;
}
