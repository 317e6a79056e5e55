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

// Why a program that exists did not start, in the words of someone who installed it.
QString startFailureReason(const QFileInfo &info, QProcess::ProcessError error)
{
    if (!info.isExecutable())
        return QCoreApplication::translate("tessaro", "the file may not be run (it is not marked as a program).");
    if (error == QProcess::Timedout)
        return QCoreApplication::translate("tessaro", "it did not start in time.");
    return QCoreApplication::translate("tessaro", "the file is not a program this computer can run.");
}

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
    const QFileInfo info(program);
    if (!info.isFile()) {
        Error error(QCoreApplication::translate("tessaro", "The update program %1 was not found in %2.")
                        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath())));
        error.file = program;
        return error;
    }
    process->start();
    if (!process->waitForStarted()) {
        Error error(QCoreApplication::translate("tessaro", "The update program %1 could not be started: %2")
                        .arg(QDir::toNativeSeparators(program), startFailureReason(info, process->error())));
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
