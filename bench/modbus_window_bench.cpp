/*
 * Times opening the serial Modbus master access window offscreen on the full 512 + 512-row table
 * file. The session, project folder and file are set up once; each iteration builds a new
 * TFSetModbusAccess, shows it so it loads the file, checks that grid 1 was filled and paints grid
 * 0.
 */
#include "modbus_dmx_bench_support.h"
#include "project/session.h"
#include "tables/modbus/modbus_access_windows.h"
#include "tables/table_grid_view.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

// The serial Modbus master window on a full 512 + 512-row file, offscreen: construction,
// showing (prepare, load), and the first paint.
void BM_ModbusAccessWindowOpenFilled(benchmark::State &state)
{
    QTemporaryDir programFolder;
    Session session(4, programFolder.path());
    session.start();
    const QString projectFolder = QDir(programFolder.path()).filePath(QStringLiteral("PROJECTS/Bench"));
    QDir().mkpath(projectFolder);
    session.openProjectFolder(projectFolder);
    QFile file(QDir(projectFolder).filePath(QStringLiteral("ModbusM_SetAccess.xml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bench::fullSerialTable()) < 0) {
        state.SkipWithError("cannot write the table file");
        return;
    }
    file.close();
    tables::RowClipboard clipboard;
    for (auto _ : state) {
        // The window is created inside the loop, so its construction and destruction are timed
        // with every showing.
        tables::TFSetModbusAccess window(session, clipboard);
        window.show();
        QCoreApplication::processEvents();
        tables::TableGridView *view = window.gridView(1);
        // Row 511 is the 512th row of grid 1; an empty cell there means the load did not reach the
        // end, and the benchmark stops.
        if (view->model()->index(511, 1).data().toString().isEmpty()) {
            state.SkipWithError("window not filled");
            return;
        }
        window.gridView(0)->viewport()->repaint();
        window.hide();
    }
}
BENCHMARK(BM_ModbusAccessWindowOpenFilled)->Unit(benchmark::kMillisecond);

} // namespace
