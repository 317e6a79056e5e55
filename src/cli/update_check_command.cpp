/*
 * Asks the update service, for the current model type, whether a newer version exists, waits for
 * the answer, and prints the installed and available versions, whether it is an update and the
 * download link, as text or as JSON.
 */
#include "cli/commands.h"

#include "devcomm/update_check.h"
#include "project/build_settings.h"

#include <QJsonObject>

namespace tessaro::cli {

int runUpdateCheck(CliContext &context, QStringList args)
{
    bool missing = false;
    const auto host = CliContext::takeOption(args, QStringLiteral("--service-host"), &missing);
    const auto timeout = CliContext::takeOption(args, QStringLiteral("--timeout"), &missing);
    if (missing)
        return context.usageError(QStringLiteral("an option is missing its value"));
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("unexpected argument: %1").arg(args.first()));
    // Without --service-host the build's default service host is used.
    UpdateService service(context.modelType(), host.value_or(build::updateServiceHost()));
    if (timeout) {
        bool ok = false;
        const int milliseconds = timeout->toInt(&ok);
        // toInt fails on non-numbers, so "abc" is rejected like "0" or "600001".
        if (!ok || milliseconds < 1 || milliseconds > 600000)
            return context.usageError(QStringLiteral("--timeout takes 1 to 600000 ms: %1").arg(*timeout));
        service.setTimeout(milliseconds);
    }

    const UpdateCheckResult result = service.checkAndWait();
    // Only the Failed outcome ends in an error; every other outcome is printed.
    if (result.outcome == UpdateCheckResult::Outcome::Failed)
        return context.userError(QStringLiteral("update check failed: ") + result.reason);
    const QString download = result.download.toString();
    if (context.json()) {
        const QJsonObject object{{QStringLiteral("installed"), result.installed},
                                 {QStringLiteral("available"), result.available},
                                 {QStringLiteral("update"), result.isUpdate()},
                                 {QStringLiteral("download"), download}};
        context.printJson(object);
        return ExitOk;
    }
    QTextStream &out = context.out();
    out << QStringLiteral("installed ") << result.installed << '\n';
    // An empty available version prints as "-".
    out << QStringLiteral("available ") << (result.available.isEmpty() ? QStringLiteral("-") : result.available)
        << '\n';
    out << QStringLiteral("update ") << (result.isUpdate() ? QStringLiteral("yes") : QStringLiteral("no")) << '\n';
    // Text output shows the download link only for an update, while JSON always includes it,
    // possibly empty.
    if (result.isUpdate())
        out << QStringLiteral("download ") << download << '\n';
    return ExitOk;
}

} // namespace tessaro::cli
