#include "cli/commands.h"

#include "tables/table_registry.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tessaro::cli {

namespace {

int runTableCheck(CliContext &context, QStringList args)
{
    bool missingValue = false;
    const std::optional<QString> only = CliContext::takeOption(args, QStringLiteral("--table"), &missingValue);
    if (missingValue)
        return context.usageError(QStringLiteral("--table needs a file name"));
    // openProjectFromArgs has printed why; an absent option is a usage error, a missing project not.
    const auto given = [&args](const char *option) {
        const qsizetype index = args.indexOf(QString::fromLatin1(option));
        return index >= 0 && index + 1 < args.size();
    };
    const bool projectGiven = given("--project") || given("--project-dir");
    if (!context.openProjectFromArgs(args))
        return projectGiven ? ExitUserError : ExitUsage;
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("Unexpected argument: %1").arg(args.first()));

    const Session &session = context.session();
    QList<tables::StoredTable> selected = tables::storedTables(session.modelType());
    if (only) {
        const auto named = std::find_if(selected.cbegin(), selected.cend(), [&only](const tables::StoredTable &t) {
            return t.fileName.compare(*only, Qt::CaseInsensitive) == 0;
        });
        if (named == selected.cend()) {
            QStringList names;
            for (const tables::StoredTable &table : std::as_const(selected))
                names << table.fileName;
            return context.userError(QStringLiteral("No table %1 in this model (tables: %2)")
                                         .arg(*only, names.isEmpty() ? QStringLiteral("none") : names.join(u", ")));
        }
        selected = {*named};
    }

    QJsonArray report;
    QStringList failures;
    for (const tables::StoredTable &table : std::as_const(selected)) {
        const std::optional<QString> failure = table.check(session);
        if (failure)
            failures << table.fileName + QStringLiteral(": ") + *failure;
        if (context.json()) {
            QJsonObject entry{{QStringLiteral("table"), table.fileName}, {QStringLiteral("ok"), !failure}};
            if (failure)
                entry.insert(QStringLiteral("message"), *failure);
            report.append(entry);
        } else {
            context.out() << table.fileName << QStringLiteral(": ") << failure.value_or(QStringLiteral("OK")) << '\n';
        }
    }
    if (context.json())
        context.printJson(report);
    else if (selected.isEmpty())
        context.out() << QStringLiteral("This model has no tables.") << '\n';
    context.out().flush();
    if (failures.isEmpty())
        return ExitOk;
    // The report on stdout names every table; the failures are also the command's error.
    for (const QString &failure : std::as_const(failures))
        context.reportFailure(failure);
    return ExitUserError;
}

// What the table window's OK does, on the stored file: load as shown, check, write.
int runTableSave(CliContext &context, QStringList args)
{
    bool missingValue = false;
    const std::optional<QString> name = CliContext::takeOption(args, QStringLiteral("--table"), &missingValue);
    if (missingValue || !name)
        return context.usageError(QStringLiteral("Usage: table save --project NAME|--project-dir DIR --table FILE"));
    const auto given = [&args](const char *option) {
        const qsizetype index = args.indexOf(QString::fromLatin1(option));
        return index >= 0 && index + 1 < args.size();
    };
    const bool projectGiven = given("--project") || given("--project-dir");
    if (!context.openProjectFromArgs(args))
        return projectGiven ? ExitUserError : ExitUsage;
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("Unexpected argument: %1").arg(args.first()));

    const Session &session = context.session();
    const QList<tables::StoredTable> all = tables::storedTables(session.modelType());
    const auto named = std::find_if(all.cbegin(), all.cend(), [&name](const tables::StoredTable &t) {
        return t.fileName.compare(*name, Qt::CaseInsensitive) == 0 && t.save;
    });
    if (named == all.cend()) {
        QStringList names;
        for (const tables::StoredTable &table : all)
            if (table.save)
                names << table.fileName;
        return context.userError(QStringLiteral("No table %1 in this model (tables: %2)")
                                     .arg(*name, names.isEmpty() ? QStringLiteral("none") : names.join(u", ")));
    }
    const Result<QString> saved = named->save(session);
    if (!saved)
        return context.userError(saved.error().message);
    if (context.json())
        context.printJson(
            QJsonObject{{QStringLiteral("table"), named->fileName}, {QStringLiteral("path"), saved.value()}});
    else
        context.out() << saved.value() << '\n';
    context.out().flush();
    return ExitOk;
}

} // namespace

int runTable(CliContext &context, QStringList args)
{
    const QString usage = QStringLiteral("Usage: table check --project NAME|--project-dir DIR [--table FILE]\n"
                                         "       table save --project NAME|--project-dir DIR --table FILE");
    if (args.isEmpty())
        return context.usageError(usage);
    const QString verb = args.takeFirst();
    if (verb == u"check")
        return runTableCheck(context, args);
    if (verb == u"save")
        return runTableSave(context, args);
    return context.usageError(usage);
}

} // namespace tessaro::cli
