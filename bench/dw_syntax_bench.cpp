// Reading and writing the definition of a 60-column grid, the size of the widest lists. The
// baseline is one pass over the same text that only counts its lines (what any reader must do).

#include "runtime/dw/syntax_parser.h"
#include "runtime/dw/syntax_writer.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

namespace {

// Builds one large grid definition as text, then times the parser, the writer and a plain byte
// scan over it. The text is made on first use and shared afterwards, so the three timings rest on
// the same bytes. The writer's benchmark parses once up front and times the serialising of that
// definition alone. Parser and scan also report bytes per second, which makes their rates directly
// comparable.
std::string sixty_column_grid() {
    std::string text = "release 9;\r\ndatawindow(units=0 color=16777215 processing=1 )\r\n"
                       "header(height=72 color=\"12639424\" )\r\nsummary(height=0 color=\"536870912\" )\r\n"
                       "footer(height=68 color=\"536870912\" )\r\ndetail(height=68 color=\"536870912\" )\r\ntable(";
    char buf[512];
    for (int i = 1; i <= 60; ++i) {
        std::snprintf(buf, sizeof buf, "column=(type=char(40) update=yes updatewhereclause=yes name=c%d dbname=\"t.c%d\" )\r\n ",
                      i, i);
        text += buf;
    }
    text += "retrieve=\"SELECT c1 FROM t\" update=\"t\" updatewhere=0 )\r\n";
    for (int i = 1; i <= 60; ++i) {
        // Header text and detail column take the same x, so they line up: 9 for i = 1, 319 for i =
        // 2, 18299 for i = 60. The step of 310 leaves a gap of 10 beside the width of 300.
        std::snprintf(buf, sizeof buf,
                      "text(band=header alignment=\"2\" text=\"c%d\" border=\"0\" color=\"0\" x=\"%d\" y=\"8\" height=\"56\" "
                      "width=\"300\" name=c%d_t )\r\n",
                      i, 9 + (i - 1) * 310, i);
        text += buf;
        // The ~t stays two characters in the text; it parts the default colour from the
        // expression.
        std::snprintf(buf, sizeof buf,
                      "column(band=detail id=%d border=\"0\" color=\"0\" x=\"%d\" y=\"4\" height=\"60\" width=\"300\" "
                      "format=\"[general]\" name=c%d background.mode=\"2\" background.color=\"16777215~tif(getrow()=currentrow(),"
                      "rgb(102,147,251),rgb(255,255,255))\" )\r\n",
                      i, 9 + (i - 1) * 310, i);
        text += buf;
    }
    return text;
}

const std::string& grid_text() {
    static const std::string text = sixty_column_grid();
    return text;
}

void BM_ParseSyntax(benchmark::State& state) {
    for (auto _ : state) {
        auto result = rt::dw::parse_syntax(grid_text());
        if (!result.ok())
            state.SkipWithError(result.error.message.c_str());
        benchmark::DoNotOptimize(result);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * grid_text().size()));
}
BENCHMARK(BM_ParseSyntax);

void BM_WriteSyntax(benchmark::State& state) {
    // Parsed outside the timed loop, so the result holds writing time only; a failed parse leaves
    // before a definition is dereferenced.
    auto result = rt::dw::parse_syntax(grid_text());
    if (!result.ok()) {
        state.SkipWithError(result.error.message.c_str());
        return;
    }
    for (auto _ : state) {
        std::string out = rt::dw::write_syntax(*result.definition);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_WriteSyntax);

void BM_BaselineCountLines(benchmark::State& state) {
    for (auto _ : state) {
        long lines = 0;
        for (char c : grid_text())
            lines += c == '\n';
        benchmark::DoNotOptimize(lines);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * grid_text().size()));
}
BENCHMARK(BM_BaselineCountLines);

} // namespace

BENCHMARK_MAIN();
