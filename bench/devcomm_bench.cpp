/*
 * Times device communication paths. Two benchmarks hand a poll-status or error-counter reply to
 * the shown advanced-functions window and time up to the grid repaint. Two more time whole runs of
 * the command-line program: one that prints its version, and one that asks the gateway simulator
 * for device status. main selects the offscreen platform unless one is set, and creates the
 * QApplication the windows need before running the benchmarks.
 */
#include "devcomm/advanced_functions_window.h"
#include "project/session.h"
#include "tables/table_grid_view.h"
#include "widgets/notifier.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tessaro;

namespace {

// A reply handed to the shown window, as the socket hands it over, up to the repainted grid.
void applyToWindow(benchmark::State &state, const QByteArray &request, const QByteArray &reply, int page,
                   const char *grid)
{
    QTemporaryDir programFolder;
    Session session(4, programFolder.path());
    session.start();
    Notifier notifier;
    TFAdvanceFunctions window(session, notifier);
    window.setPorts(0, 9);
    // The window is shown and the page chosen once, before timing, and processEvents lets the
    // pending show and layout events run first, so the loop times only the reply and the repaint.
    window.show();
    window.findChild<QTabWidget *>(QStringLiteral("PC_Advanced"))->setCurrentIndex(page);
    auto *view = window.findChild<tables::TableGridView *>(QString::fromLatin1(grid));
    QCoreApplication::processEvents();
    for (auto _ : state) {
        // Each iteration notes the request before applying its reply, so every reply follows its
        // own request as it would from the socket.
        window.state().noteSent(request);
        window.applyReply(reply);
        view->viewport()->repaint();
    }
    // Checked once, after the loop, on the last reply applied: row 0 column 1 must hold text.
    if (view->model()->index(0, 1).data().toString().isEmpty())
        state.SkipWithError("reply not applied");
    window.close();
}

void BM_PollStatusReply129Bytes(benchmark::State &state)
{
    // 130 bytes: the service code in the first byte, then the 129 payload bytes the name counts.
    QByteArray reply(130, char(0x55));
    reply[0] = char(device_services::ReadPollStatus);
    applyToWindow(state, device_services::readPollStatusRequest(), reply, 0, "ASG_Polls");
}
BENCHMARK(BM_PollStatusReply129Bytes)->Unit(benchmark::kMillisecond);

void BM_ErrorCountersReply1024(benchmark::State &state)
{
    // 1 + 4 * 1024 = 4097 bytes: the service code, then 1024 four-byte counters.
    QByteArray reply(1 + 4 * 1024, char(0x7F));
    reply[0] = char(device_services::ReadErrors);
    applyToWindow(state, device_services::readErrorsRequest(), reply, 1, "ASG_Errors");
}
BENCHMARK(BM_ErrorCountersReply1024)->Unit(benchmark::kMillisecond);

// Whole processes: the command line against the simulator, and the smallest run of the same
// program to compare with.
void runProcess(benchmark::State &state, const QStringList &arguments)
{
    for (auto _ : state) {
        // A new process each iteration, so start-up and shut-down are inside the timing; a timeout
        // after 30 s or a nonzero exit code ends the run.
        QProcess process;
        process.start(QStringLiteral(TESSARO_CLI), arguments);
        if (!process.waitForFinished(30000) || process.exitCode() != 0) {
            state.SkipWithError("tessaro-cli failed");
            return;
        }
    }
}

void BM_CliVersion(benchmark::State &state)
{
    runProcess(state, {QStringLiteral("--version")});
}
// Real time is used because the work runs in a child process that this process's CPU time would
// not include.
BENCHMARK(BM_CliVersion)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CliDeviceStatus(benchmark::State &state)
{
    QProcess simulator;
    simulator.start(QStringLiteral(TESSARO_GATESIM), {QStringLiteral("--service-port"), QStringLiteral("0"),
                                                      QStringLiteral("--polls"), QStringLiteral("1024")});
    QString port;
    const QDeadlineTimer deadline(10000);
    // Reads one line per wait, for at most 10 s in all. The loop also stops after any second
    // without output. The port is the text after the last colon of the line that starts with
    // "service ", so a line ending in :50123 gives 50123.
    while (port.isEmpty() && !deadline.hasExpired() && simulator.waitForReadyRead(1000)) {
        const QString line = QString::fromLocal8Bit(simulator.readLine()).trimmed();
        if (line.startsWith(QStringLiteral("service ")))
            port = line.section(u':', -1);
    }
    if (port.isEmpty()) {
        state.SkipWithError("the simulator did not start");
        return;
    }
    QTemporaryDir workspace;
    runProcess(state,
               {QStringLiteral("--workspace"), workspace.path(), QStringLiteral("--model"), QStringLiteral("4"),
                QStringLiteral("device"), QStringLiteral("status"), QStringLiteral("--ip"), QStringLiteral("127.0.0.1"),
                QStringLiteral("--port"), port, QStringLiteral("--local-port"), QStringLiteral("0")});
    // The simulator is stopped only after every iteration has run against it.
    simulator.terminate();
    simulator.waitForFinished(5000);
}
BENCHMARK(BM_CliDeviceStatus)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
