#include "project/session.h"
#include "snmp_fixture.h"
#include "tables/snmp/snmp_trap_window.h"
#include "tables/table_grid_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tessaro;
using namespace tessaro::tables;

namespace {

// The SNMP access window of model 17 (every optional column shown) over 256 + 256 objects:
// each showing prepares the columns from ParGen.xml, loads the file and paints the grid.
void BM_SnmpTrapWindowShow512(benchmark::State &state)
{
    QTemporaryDir programFolder;
    Session session(17, programFolder.path());
    session.start();
    const QString projectFolder = QDir(programFolder.path()).filePath(QStringLiteral("PROJECTS/Bench"));
    QDir().mkpath(projectFolder);
    session.openProjectFolder(projectFolder);
    QFile file(QDir(projectFolder).filePath(QStringLiteral("SNMP_Trap.xml")));
    if (!file.open(QIODevice::WriteOnly) || file.write(bench::fullSnmpTrapFile()) <= 0) {
        state.SkipWithError("cannot write the table file");
        return;
    }
    file.close();
    RowClipboard clipboard;
    TFSNMP_Trap_Access window(session, clipboard); // created once, as the program does
    for (auto _ : state) {
        window.show();
        QCoreApplication::processEvents();
        TableGridView *view = window.gridView(0);
        if (view->model()->index(255, 2).data().toString().isEmpty()) {
            state.SkipWithError("window not filled");
            return;
        }
        view->viewport()->repaint();
        window.hide();
    }
}
BENCHMARK(BM_SnmpTrapWindowShow512)->Unit(benchmark::kMillisecond);

} // namespace
