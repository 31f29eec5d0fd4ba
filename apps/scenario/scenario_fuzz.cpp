// Fuzzes the reading of scenario files with arbitrary text: reading never fails other than with
// a line number inside the text and nothing to run, and a scenario that reads has its commands
// in the order of their lines, a modal block's commands after its own line, every text in the
// runtime's GBK. Any breach aborts.

#include "apps/scenario/scenario.h"

#include "runtime/core/encoding.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

void check(bool condition) {
    if (!condition)
        std::abort();
}

bool is_gbk(const std::string& text) {
    return rt::utf8_fits_gbk(rt::gbk_to_utf8(text));
}

// Checks the commands of one block, whose lines come after `after`; answers the last line seen.
int check_block(const std::vector<scenario::Command>& commands, int after, int lines) {
    int last = after;
    for (const scenario::Command& c : commands) {
        check(c.line > last && c.line <= lines);
        last = c.line;
        check(std::all_of(c.texts.begin(), c.texts.end(), is_gbk));
        check(is_gbk(c.target) && is_gbk(c.column));
        check(c.op == scenario::Op::Modal || c.body.empty());
        check(c.states.empty() || c.op == scenario::Op::ExpectPopup || c.op == scenario::Op::Login);
        check(c.op != scenario::Op::ExpectPopup || c.states.size() == c.texts.size());
        check(!c.refused || !scenario::is_expect(c.op));
        last = check_block(c.body, last, lines);
    }
    return last;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const int lines = static_cast<int>(std::count(text.begin(), text.end(), '\n')) + 1;
    const scenario::ParseResult parsed = scenario::parse(text);
    if (parsed.error) {
        check(parsed.error->line >= 1 && parsed.error->line <= lines);
        check(!parsed.error->message.empty());
        check(parsed.scenario.commands.empty());
        return 0;
    }
    check_block(parsed.scenario.commands, 0, lines);
    return 0;
}
