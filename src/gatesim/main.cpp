/*
 * Parses the command line, prints the help or a usage error, arranges for SIGINT and SIGTERM to
 * end the event loop, starts the simulator, prints its announce lines and runs the event loop. A
 * bad command line exits with 2, a failure before the loop with 1, and otherwise the exit code is
 * the loop's.
 */
#include "gatesim/gatesim.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <csignal>
#include <cstdio>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// Element 0 is watched by the event loop and element 1 is written by the signal handler; both are
// -1 until quitOnSignals creates them.
int g_signalPipe[2] = {-1, -1};

void onSignal(int)
{
    const char byte = 1;
    // Only async-signal-safe work here: the event loop picks the byte up and quits.
    [[maybe_unused]] const auto written = ::write(g_signalPipe[1], &byte, 1);
}

// SIGINT and SIGTERM end the event loop (and so the program) cleanly.
bool quitOnSignals(QCoreApplication &app)
{
    // The socket pair is created before the handlers are installed, so the handler never writes to
    // -1.
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalPipe) != 0)
        return false;
    auto *notifier = new QSocketNotifier(g_signalPipe[0], QSocketNotifier::Read, &app);
    QObject::connect(notifier, &QSocketNotifier::activated, &app, &QCoreApplication::quit);
    struct sigaction action = {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART lets system calls interrupted by the signal resume instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    return ::sigaction(SIGINT, &action, nullptr) == 0 && ::sigaction(SIGTERM, &action, nullptr) == 0;
}

void print(std::FILE *stream, const QString &text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QStringList arguments = QCoreApplication::arguments();
    // The program name is dropped, as parseArguments expects.
    arguments.removeFirst();
    const auto options = tessaro::gatesim::parseArguments(arguments);
    if (!options) {
        print(stderr, QStringLiteral("tessaro-gatesim: %1 (see --help)\n").arg(options.error().message));
        return 2;
    }
    if (options->help) {
        print(stdout, tessaro::gatesim::usageText());
        return 0;
    }
    // Signals are watched before start, so a signal that arrives while the ports are being bound
    // ends the loop as soon as it runs.
    if (!quitOnSignals(app)) {
        print(stderr, QStringLiteral("tessaro-gatesim: cannot watch for signals\n"));
        return 1;
    }
    tessaro::gatesim::GateSim simulator(options.value());
    const auto announced = simulator.start();
    if (!announced) {
        print(stderr, QStringLiteral("tessaro-gatesim: %1\n").arg(announced.error().message));
        return 1;
    }
    // These lines are printed and flushed only after both ports are bound, so a process reading
    // stdout can send to them once they appear.
    for (const QString &line : announced.value())
        print(stdout, line + QLatin1Char('\n'));
    return app.exec();
}
