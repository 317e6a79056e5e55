/*
 * Times the CANopen SDO server window offscreen over the full CANopen project. Also holds the main
 * function, which selects the offscreen platform when none is set, creates the QApplication that
 * widgets need, and then runs every registered benchmark.
 */
#include "canopen_bench_project.h"
#include "project/session.h"
#include "tables/canopen/canopen_windows.h"
#include "tables/table_grid_view.h"

#include <QApplication>
#include <QScrollBar>
#include <QTabWidget>

#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

// The SDO server window on 2 x 500 rows: showing (which loads the file), the first paint,
// the Write tab and a scroll to its last row with its paint.
void BM_SdoServerWindowShow(benchmark::State &state)
{
    QTemporaryDir programFolder;
    Session session(8, programFolder.path());
    session.start();
    bench::FullCanopenProject bench;
    session.openProjectFolder(bench.project.folder());
    tables::RowClipboard clipboard;
    // The window is built once, before the loop, so each iteration times only showing, painting,
    // switching tabs and scrolling, not construction.
    tables::TFSDO_Server_CANopen window(session, clipboard);
    for (auto _ : state) {
        window.show();
        QCoreApplication::processEvents();
        tables::TableGridView *read = window.gridView(0);
        // Row 499 is the last of the 500 rows in the first group, so an empty cell there means the
        // load stopped short.
        if (read->model()->index(499, 1).data().toString().isEmpty()) {
            state.SkipWithError("window not filled");
            return;
        }
        read->viewport()->repaint();
        window.findChild<QTabWidget *>()->setCurrentIndex(1);
        tables::TableGridView *write = window.gridView(1);
        // Scrolling to the maximum makes the next repaint draw the last rows of the Write grid.
        write->verticalScrollBar()->setValue(write->verticalScrollBar()->maximum());
        write->viewport()->repaint();
        window.hide();
    }
}
BENCHMARK(BM_SdoServerWindowShow)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // The offscreen platform is set only when the variable is unset, so a platform chosen by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
