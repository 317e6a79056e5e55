/*
 * Implements the update-job and ping commands for a device at a dotted IPv4 address. update-job
 * reads its direction flags and the address, checks that the address is in plain form, and then
 * opens the project. It builds an update job from the session, always writes the job file, and
 * prints the job. With --run it also starts the updater program and waits for it. ping turns the
 * three results of pingDevice into text-table messages and exit codes.
 */
#include "cli/commands.h"

#include "common/dotted_address.h"
#include "devcomm/icmp_echo.h"
#include "devcomm/update_job.h"
#include "devcomm/updater_process.h"

#include <QDir>
#include <QJsonObject>

namespace tessaro::cli {

namespace {

// Text table entries of the ping results.
constexpr int kTextDeviceFound = 82;
// The not-found and error entries are also passed to userError next to their own text.
constexpr int kTextDeviceNotFound = 83;
constexpr int kTextPingError = 84;

// The window only goes on after a successful ping, so its address is always four plain
// numbers; the command line asks for the same.
bool isPlainAddress(const QString &text)
{
    // A valid parse is not enough. The text must equal its own printed form, so any spelling the
    // parser accepts but would print differently is refused.
    const DottedAddress address = DottedAddress::parse(text);
    return address.valid && address.toString() == text;
}

// Shows either the job file or the parameter text, depending on usesJobFile, with the program path
// in native separators.
void printJob(CliContext &context, const UpdateJob &job)
{
    const QString program = QDir::toNativeSeparators(job.program);
    if (context.json()) {
        QJsonObject object{{QStringLiteral("program"), program}};
        if (job.usesJobFile())
            object.insert(QStringLiteral("jobFile"), QDir::toNativeSeparators(job.jobFilePath));
        else
            object.insert(QStringLiteral("parameters"), job.parameterText);
        context.printJson(object);
        return;
    }
    if (job.usesJobFile())
        context.out() << QStringLiteral("Job file: ") << QDir::toNativeSeparators(job.jobFilePath) << '\n';
    context.out() << QStringLiteral("Program: ") << program << '\n';
    if (!job.usesJobFile())
        context.out() << QStringLiteral("Parameters: ") << job.parameterText << '\n';
}

} // namespace

int runUpdateJob(CliContext &context, QStringList args)
{
    // Only the presence of either option is checked, before any argument is consumed. This decides
    // the exit code when opening fails.
    const bool projectGiven =
        args.contains(QStringLiteral("--project")) || args.contains(QStringLiteral("--project-dir"));
    bool missing = false;
    const auto ip = CliContext::takeOption(args, QStringLiteral("--ip"), &missing);
    UpdateOptions options;
    // Each of the four directions is on by default, and its --no- flag turns it off.
    options.writeFirmware = !CliContext::takeFlag(args, QStringLiteral("--no-firmware"));
    options.readFirmware = !CliContext::takeFlag(args, QStringLiteral("--no-read-firmware"));
    options.writeConfiguration = !CliContext::takeFlag(args, QStringLiteral("--no-project"));
    options.readConfiguration = !CliContext::takeFlag(args, QStringLiteral("--no-read-project"));
    const bool run = CliContext::takeFlag(args, QStringLiteral("--run"));
    // --ip is mandatory, and so is its value.
    if (missing || !ip)
        return context.usageError(QStringLiteral("update-job needs --ip A.B.C.D"));
    if (!isPlainAddress(*ip))
        return context.usageError(QStringLiteral("--ip takes four numbers from 0 to 255 joined by dots: %1").arg(*ip));
    // The address is validated before the project is opened, so a bad address never touches the
    // project.
    if (!context.openProjectFromArgs(args))
        return projectGiven ? ExitUserError : ExitUsage;
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("unexpected argument: %1").arg(args.first()));

    Session &session = context.session();
    const auto job = update_job::build(UpdateJobInput::fromSession(session, *ip, options));
    if (!job)
        return context.userError(job.error().message);
    // The job file is written even when --run is absent. Printing and running both come after a
    // successful write.
    if (const Status written = update_job::writeJobFile(job.value()); !written)
        return context.userError(written.error().message);
    printJob(context, job.value());
    if (!run)
        return ExitOk;

    // Flushing first makes the printed job appear before anything the updater prints.
    context.out().flush();
    const auto outcome = startAndWait(job->program, job->arguments);
    if (!outcome)
        return context.userError(outcome.error().message);
    // An empty string from describeOutcome means the run counts as successful.
    if (const QString failure = describeOutcome(job->program, outcome.value()); !failure.isEmpty())
        return context.userError(failure);
    // An updater that has not finished is still a success. Only plain-text mode says so.
    if (!context.json() && !outcome->finished)
        context.out() << QStringLiteral("The updater is still running; it was left to finish on its own.") << '\n';
    return ExitOk;
}

int runPing(CliContext &context, QStringList args)
{
    // Exactly one argument is required. It is handed to pingDevice unchecked.
    if (args.size() != 1)
        return context.usageError(QStringLiteral("usage: ping A.B.C.D"));
    Session &session = context.session();
    switch (pingDevice(args.first())) {
    case PingResult::Found:
        context.out() << session.text(kTextDeviceFound) << '\n';
        return ExitOk;
    case PingResult::NotFound:
        return context.userError(session.text(kTextDeviceNotFound), kTextDeviceNotFound);
    // Error falls through to the shared return after the switch, as would any value outside these
    // three cases.
    case PingResult::Error:
        break;
    }
    return context.userError(session.text(kTextPingError), kTextPingError);
}

} // namespace tessaro::cli
