// The desktop front end's grid: its first paint right after its rows arrive, the repaint of a
// grid laid out already, and the scroll of one page, of a DataWindow of 100,000 rows against the
// same of 10,000 rows, in one run, on the offscreen platform. The screen draws only the rows it
// shows, so the larger grid should cost about what the smaller does. Each iteration runs the large grid and the small one back to back; the reported time is
// the large grid's, the counter "ratio" is large / small over the whole run, "baseline_ns" the
// small grid's time.

#include "desktop/control_adapter.h"
#include "desktop/qt_front_end.h"
#include "desktop/run_desktop.h"
#include "desktop/screen.h"
#include "desktop/window_view.h"
#include "runtime/controls/datawindow_control.h"
#include "runtime/controls/install.h"
#include "runtime/dw/object_library.h"
#include "runtime/object/runtime.h"
#include "runtime/paint/units.h"
#include "runtime/ui/window.h"
#include "runtime/ui/windows.h"

#include "bench/bench_support.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <string>

namespace {

const long k_large = bench::bench_rows();
const long k_small = k_large / 10;

const char* const k_grid = R"dw(release 9;
datawindow(units=0 color=16777215 processing=1 )
header(height=80 color="12639424" )
summary(height=0 color="536870912" )
footer(height=0 color="536870912" )
detail(height=72 color="16777215" )
table(column=(type=long name=xh dbname="xh" )
 column=(type=char(10) name=cp dbname="cp" )
 column=(type=char(20) name=cz dbname="cz" )
 column=(type=decimal(2) name=je dbname="je" ) )
text(band=header alignment="2" text="No" border="0" color="0" x="9" y="8" height="56" width="200" name=xh_t )
text(band=header alignment="2" text="Plate" border="0" color="0" x="219" y="8" height="56" width="300" name=cp_t )
text(band=header alignment="2" text="Owner" border="0" color="0" x="529" y="8" height="56" width="400" name=cz_t )
text(band=header alignment="2" text="Amount" border="0" color="0" x="939" y="8" height="56" width="300" name=je_t )
column(band=detail id=1 tabsequence=0 border="0" color="0" x="9" y="4" height="64" width="200" name=xh )
column(band=detail id=2 tabsequence=10 border="0" color="0" x="219" y="4" height="64" width="300" name=cp )
column(band=detail id=3 tabsequence=20 border="0" color="0" x="529" y="4" height="64" width="400" name=cz )
column(band=detail id=4 tabsequence=30 border="0" color="0~tif(je > 500, 255, 0)" x="939" y="4" height="64" width="300" format="#,##0.00" name=je )
)dw";

// Two grids of the same size, one over the small row set and one over the large.
class w_bench : public rt::Window {
public:
    w_bench() {
        set_size(3000, 2600);
        small = &add(0, "dw_small");
        large = &add(1300, "dw_large");
    }

    rt::DataWindowControl* small;
    rt::DataWindowControl* large;

private:
    rt::DataWindowControl& add(int y, const char* name) {
        auto& dw = rt::add_control<rt::DataWindowControl>(*this, name);
        dw.move(0, y);
        dw.resize(2800, 80 + 16 * 72); // the header and sixteen rows
        dw.set_vscroll_bar(true);
        dw.set_data_object("d_bench_grid");
        return dw;
    }
};

void fill_engine(rt::dw::Engine& engine, long rows) {
    for (long r = 1; r <= rows; ++r) {
        const long row = engine.insert_row(0);
        engine.set_row_values(
            row, rt::dw::Buffer::Primary,
            {rt::Value(static_cast<std::int32_t>(r)), rt::Value("B" + std::to_string(10000 + r % 90000)),
             rt::Value("owner " + std::to_string(r)), rt::Value(static_cast<double>(r % 1000))});
    }
}

void fill(rt::DataWindowControl& dw, long rows) { fill_engine(dw.engine(), rows); }

struct Fixture {
    Fixture() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "desktop_bench";
        static char* argv[] = {name, nullptr};
        app = new QApplication(argc, argv);
        desktop::prepare_application();
        rt::install_controls(runtime);
        runtime.globals().create_object("message");
        rt::install_screen_metrics(desktop::qt_screen_metrics());
        rt::dw::add_object(runtime.libraries().add("desktop_bench", {}), "d_bench_grid", k_grid);
        runtime.libraries().add("bench",
                                [](rt::Library& lib) { lib.add_class<w_bench>("w_bench", "window"); });
        front.deliver("open", [] { rt::open("w_bench"); });
        window = rt::window_instance_as<w_bench>("w_bench");
        fill(*window->small, k_small);
        fill(*window->large, k_large);
        // The same rows once more, held where the grids can take them from at once.
        for (rt::dw::Engine* source : {&small_rows, &large_rows})
            source->set_definition(window->small->engine().definition());
        fill_engine(small_rows, k_small);
        fill_engine(large_rows, k_large);
        QCoreApplication::processEvents();
        desktop::WindowView* view = front.view(*window);
        small = view->adapter(*window->small)->widget();
        large = view->adapter(*window->large)->widget();
    }

    QApplication* app;
    rt::Runtime runtime;
    desktop::QtFrontEnd& front = runtime.install_front_end<desktop::QtFrontEnd>();
    w_bench* window{nullptr};
    QWidget* small{nullptr};
    QWidget* large{nullptr};
    rt::dw::Engine small_rows;
    rt::dw::Engine large_rows;
};

Fixture& fixture() {
    static Fixture* f = new Fixture; // kept to the end: its widgets must not outlive the application
    return *f;
}

// One paint of the widget, as the screen paints it.
void paint(QWidget& widget, QImage& into) {
    into.fill(Qt::white);
    QPainter painter(&into);
    widget.render(&painter);
}

void report(benchmark::State& state, double ours, double baseline, long pages) {
    state.counters["ratio"] = baseline > 0 ? ours / baseline : 0;
    state.counters["baseline_ns"] = baseline * 1e9 / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * pages);
}

// The grid's first paint right after its rows arrive (shared from an engine that holds them, so
// the time is the grid's own: taking the new rows, laying them out and painting the first page).
void BM_FirstPaintAfterData100kVs10k(benchmark::State& state) {
    Fixture& f = fixture();
    QImage image(f.large->size(), QImage::Format_ARGB32_Premultiplied);
    double ours = 0, baseline = 0;
    auto first_paint = [&](rt::DataWindowControl& dw, rt::dw::Engine& rows, QWidget& widget) {
        dw.engine().share_data_off();
        QCoreApplication::processEvents();
        const double t0 = bench::now_seconds();
        if (rows.share_data(dw.engine()) != 1)
            state.SkipWithError("the rows cannot be shared");
        QCoreApplication::processEvents();
        paint(widget, image);
        return bench::now_seconds() - t0;
    };
    for (auto _ : state) {
        const double large = first_paint(*f.window->large, f.large_rows, *f.large);
        const double small = first_paint(*f.window->small, f.small_rows, *f.small);
        ours += large;
        baseline += small;
        state.SetIterationTime(large);
    }
    report(state, ours, baseline, 1);
}
BENCHMARK(BM_FirstPaintAfterData100kVs10k)->UseManualTime()->Unit(benchmark::kMicrosecond);

// A repaint of the grid at its first row, laid out already.
void BM_Repaint100kVs10k(benchmark::State& state) {
    Fixture& f = fixture();
    QImage image(f.large->size(), QImage::Format_ARGB32_Premultiplied);
    double ours = 0, baseline = 0;
    for (auto _ : state) {
        const double t0 = bench::now_seconds();
        f.window->large->user_scroll(1);
        paint(*f.large, image);
        const double t1 = bench::now_seconds();
        f.window->small->user_scroll(1);
        paint(*f.small, image);
        const double t2 = bench::now_seconds();
        ours += t1 - t0;
        baseline += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    report(state, ours, baseline, 1);
}
BENCHMARK(BM_Repaint100kVs10k)->UseManualTime()->Unit(benchmark::kMicrosecond);

// One page further down (from the middle of the small grid's rows), painted.
void BM_ScrollPage100kVs10k(benchmark::State& state) {
    Fixture& f = fixture();
    QImage image(f.large->size(), QImage::Format_ARGB32_Premultiplied);
    const long page = rt::rows_per_view(f.window->large->engine(), f.window->large->height());
    long first = k_small / 2;
    double ours = 0, baseline = 0;
    for (auto _ : state) {
        first = first + page < k_small - page ? first + page : k_small / 2;
        const double t0 = bench::now_seconds();
        f.window->large->user_scroll(first);
        paint(*f.large, image);
        const double t1 = bench::now_seconds();
        f.window->small->user_scroll(first);
        paint(*f.small, image);
        const double t2 = bench::now_seconds();
        ours += t1 - t0;
        baseline += t2 - t1;
        state.SetIterationTime(t1 - t0);
    }
    report(state, ours, baseline, 1);
}
BENCHMARK(BM_ScrollPage100kVs10k)->UseManualTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
