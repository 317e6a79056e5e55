/*
 * Times the M-Bus editor window offscreen over the 250-node, 20-variable network: showing and
 * painting it, and one variable edit with its recount. WindowBench builds a started session whose
 * project folder holds M_Bus.xml, and each benchmark opens TFMeter_Bus on that session, its
 * notifier and its clipboard. main picks the offscreen platform unless the caller chose one, so
 * the windows run without a display.
 */
#include "mbus/meter_bus_tree_model.h"
#include "mbus/meter_bus_window.h"
#include "mbus_network_bench_support.h"
#include "project/session.h"
#include "widgets/notifier.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTreeView>

#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

struct WindowBench
{
    // Order matters: the session is started before the project folder is opened, and the network
    // is written into that folder before any window reads it; ok records only whether that write
    // succeeded.
    WindowBench()
    {
        session.start();
        const QString folder = QDir(programFolder.path()).filePath(QStringLiteral("PROJECTS/Bench"));
        QDir().mkpath(folder);
        session.openProjectFolder(folder);
        ok = mbus::saveNetworkFile(QDir(folder).filePath(QStringLiteral("M_Bus.xml")), bench::largeNetwork(), 10).ok();
    }
    // programFolder is declared before session because members are built in declaration order, and
    // session's initializer reads programFolder's path.
    QTemporaryDir programFolder;
    Session session{10, programFolder.path()};
    Notifier notifier;
    mbus::MBusClipboard clipboard;
    bool ok = false;
};

// The editor shown with 250 x 20 variables: the file read, the tree filled and painted.
void BM_MBusWindowShow(benchmark::State &state)
{
    WindowBench bench;
    if (!bench.ok) {
        state.SkipWithError("cannot write the network");
        return;
    }
    mbus::TFMeter_Bus window(bench.session, bench.notifier, bench.clipboard);
    for (auto _ : state) {
        window.show();
        QCoreApplication::processEvents();
        // repaint paints at once instead of queuing an update, so the paint falls inside the timed
        // iteration.
        window.tree()->viewport()->repaint();
        window.hide();
    }
}
BENCHMARK(BM_MBusWindowShow)->Unit(benchmark::kMillisecond);

// One MODIFY VARIABLE in that window: the variable written, the tree item and the count refreshed.
void BM_MBusWindowModifyAndRecount(benchmark::State &state)
{
    WindowBench bench;
    mbus::TFMeter_Bus window(bench.session, bench.notifier, bench.clipboard);
    window.show();
    QCoreApplication::processEvents();
    // Selects the last variable of the last node (node 249, variable 19), the one the edit below
    // acts on.
    window.tree()->setCurrentIndex(window.treeModel()->variableIndex(249, 19));
    auto *description = window.findChild<QLineEdit *>(QStringLiteral("E_Variable_Description"));
    int round = 0;
    for (auto _ : state) {
        description->setText(QStringLiteral("renamed%1").arg(++round));
        // Btn_VarClick is called directly instead of through a click; the round counter gives each
        // iteration a text different from the one before.
        window.Btn_VarClick();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_MBusWindowModifyAndRecount)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // QT_QPA_PLATFORM must be set before QApplication is built; only a caller who set it keeps
    // their own platform.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // The QApplication is created first, so every benchmark runs with an application object for
    // its widgets.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
