#include "devcomm/updater_process.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

#include <memory>

namespace tessaro {

namespace {

constexpr int kPollMs = 10;

} // namespace

Result<UpdaterOutcome> startAndWait(const QString &program, const QStringList &arguments,
                                    std::chrono::milliseconds limit, const std::function<void()> &idle)
{
    auto process = std::make_unique<QProcess>();
    process->setProgram(program);
    process->setArguments(arguments);
    process->setWorkingDirectory(QFileInfo(program).absolutePath());
    // The updater has its own window; its console output goes where ours goes, so that no
    // pipe can fill up and stall it once we stop waiting.
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->setStandardInputFile(QProcess::nullDevice());
    process->start();
    if (!process->waitForStarted()) {
        Error error(QCoreApplication::translate("tessaro", "Cannot start %1: %2")
                        .arg(QDir::toNativeSeparators(program), process->errorString()));
        error.file = program;
        return error;
    }

    QElapsedTimer clock;
    clock.start();
    UpdaterOutcome outcome;
    for (;;) {
        if (process->waitForFinished(kPollMs) || process->state() == QProcess::NotRunning) {
            outcome.finished = true;
            outcome.crashed = process->exitStatus() == QProcess::CrashExit;
            outcome.exitCode = process->exitCode();
            return outcome;
        }
        if (clock.elapsed() > limit.count())
            break;
        if (idle)
            idle();
    }

    // Still running: leave it alone. The process object lets go of itself once the program
    // ends; should we exit first it is never destroyed, so the updater is not killed with us.
    QProcess *running = process.release();
    QObject::connect(running, &QProcess::finished, running, &QObject::deleteLater);
    return outcome;
}

QString describeOutcome(const QString &program, const UpdaterOutcome &outcome)
{
    const QString name = QDir::toNativeSeparators(program);
    if (!outcome.finished)
        return {};
    if (outcome.crashed)
        return QCoreApplication::translate("tessaro", "%1 ended abnormally.").arg(name);
    if (outcome.exitCode != 0)
        return QCoreApplication::translate("tessaro", "%1 ended with exit code %2.").arg(name).arg(outcome.exitCode);
    return {};
}

} // namespace tessaro
