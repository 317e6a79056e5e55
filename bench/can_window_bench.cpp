// The CAN windows shown offscreen over 500 frames: the receive frame table and the receive
// byte mapping, each from construction to the first paint.

#include "can_bench_project.h"
#include "project/session.h"
#include "tables/can/can_frame_windows.h"
#include "tables/can/can_mapping_window.h"
#include "tables/table_grid_view.h"

#include <QApplication>
#include <QFile>

#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

// A session of model 0 with the bench project open.
struct CanBenchSession
{
    bench::CanBenchProject files{500};
    Session session{0, files.dir.path()};

    CanBenchSession()
    {
        session.start();
        session.openProjectFolder(files.project.folder());
    }
};

void BM_CanFrameTableShow500(benchmark::State &state)
{
    CanBenchSession bench;
    tables::RowClipboard clipboard;
    for (auto _ : state) {
        tables::TFCAN_Rec_Frames window(bench.session, clipboard);
        window.show();
        window.repaint();
        if (window.tableData().first().cell(499, 0).isEmpty()) {
            state.SkipWithError("window not filled");
            return;
        }
        window.hide();
    }
}
BENCHMARK(BM_CanFrameTableShow500)->Unit(benchmark::kMillisecond);

void BM_CanMappingWindowShow500(benchmark::State &state)
{
    CanBenchSession bench;
    for (auto _ : state) {
        tables::TF_Rec_Info window(bench.session);
        window.show();
        window.repaint();
        if (window.mapping().frames().size() != 500) {
            state.SkipWithError("window not filled");
            return;
        }
        window.hide();
    }
}
BENCHMARK(BM_CanMappingWindowShow500)->Unit(benchmark::kMillisecond);

} // namespace
