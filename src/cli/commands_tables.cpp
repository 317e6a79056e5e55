/*
 * Implements the table command, whose check, save, export and import verbs work on the model's
 * stored tables. Each verb takes --table before the project options. It opens the project, giving
 * a usage exit when no project option with a value is present and a user error otherwise, and
 * rejects leftover arguments. Tables are matched by case-insensitive file name among storedTables
 * for the model. save only considers tables that have a save function, and export and import only
 * those with a grid schema. Results print as JSON objects or plain paths, and standard output is
 * flushed before a successful return.
 */
#include "cli/commands.h"

#include "common/atomic_file.h"
#include "tables/table_registry.h"

#include <QFile>

#include <QJsonArray>
#include <QJsonObject>

namespace tessaro::cli {

namespace {

// Without --table every stored table of the model is checked. Every table gets a report line, and
// any failure makes the exit ExitUserError.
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
        // The first table whose file name matches, ignoring case, is kept. On no match the error
        // lists the model's tables, or "none".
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
        // An empty optional means the table passed.
        const std::optional<QString> failure = table.check(session);
        if (failure)
            failures << table.fileName + QStringLiteral(": ") + *failure;
        if (context.json()) {
            QJsonObject entry{{QStringLiteral("table"), table.fileName}, {QStringLiteral("ok"), !failure}};
            if (failure)
                entry.insert(QStringLiteral("message"), *failure);
            report.append(entry);
        } else {
            // A text line reads "NAME: OK" or "NAME: message".
            context.out() << table.fileName << QStringLiteral(": ") << failure.value_or(QStringLiteral("OK")) << '\n';
        }
    }
    if (context.json())
        context.printJson(report);
    else if (selected.isEmpty())
        context.out() << QStringLiteral("This model has no tables.") << '\n';
    // The report is flushed before reportFailure so it comes out ahead of the failures.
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
    // --table with its value is required for save.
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
        // A table without a save function is treated as absent, and it is left out of the listed
        // names as well.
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
    // On success the result holds the path that was written, which is what gets printed.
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

// The grid table named by --table, or the usage or user error already printed.
std::optional<tables::StoredTable> namedGridTable(CliContext &context, const QString &name, int &exitCode)
{
    // exitCode is touched only when no grid table matches. The error lists only tables that have a
    // schema.
    const QList<tables::StoredTable> all = tables::storedTables(context.session().modelType());
    const auto named = std::find_if(all.cbegin(), all.cend(), [&name](const tables::StoredTable &t) {
        return t.fileName.compare(name, Qt::CaseInsensitive) == 0 && t.schema;
    });
    if (named != all.cend())
        return *named;
    QStringList names;
    for (const tables::StoredTable &table : all)
        if (table.schema)
            names << table.fileName;
    exitCode = context.userError(QStringLiteral("No grid table %1 in this model (tables: %2)")
                                     .arg(name, names.isEmpty() ? QStringLiteral("none") : names.join(u", ")));
    return std::nullopt;
}

// Opens the project of --project/--project-dir; exitCode set when it could not.
bool openProject(CliContext &context, QStringList &args, int &exitCode)
{
    const auto given = [&args](const char *option) {
        const qsizetype index = args.indexOf(QString::fromLatin1(option));
        return index >= 0 && index + 1 < args.size();
    };
    // Computed before openProjectFromArgs consumes the options, so a failed open can tell a user
    // error from bad usage.
    const bool projectGiven = given("--project") || given("--project-dir");
    if (context.openProjectFromArgs(args))
        return true;
    exitCode = projectGiven ? ExitUserError : ExitUsage;
    return false;
}

// Each grid of the stored table as CSV, to --out or to standard output.
int runTableExport(CliContext &context, QStringList args)
{
    // Both --table and --out share the missing-value handling. Only --table is mandatory.
    const QString usage =
        QStringLiteral("Usage: table export --project NAME|--project-dir DIR --table FILE [--out CSV]");
    bool missingValue = false;
    const std::optional<QString> name = CliContext::takeOption(args, QStringLiteral("--table"), &missingValue);
    bool missingOut = false;
    const std::optional<QString> out = CliContext::takeOption(args, QStringLiteral("--out"), &missingOut);
    if (missingValue || missingOut || !name)
        return context.usageError(usage);
    int exitCode = ExitOk;
    // exitCode stays ExitOk unless the project could not be opened.
    if (!openProject(context, args, exitCode))
        return exitCode;
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("Unexpected argument: %1").arg(args.first()));
    const std::optional<tables::StoredTable> table = namedGridTable(context, *name, exitCode);
    if (!table)
        return exitCode;

    const Result<QByteArray> csv = tables::exportStoredGridTable(*table->schema, context.session());
    if (!csv)
        return context.userError(csv.error().message);
    // Without --out the CSV goes to standard output as UTF-8 text, with no JSON wrapper even in
    // JSON mode.
    if (!out) {
        context.out() << QString::fromUtf8(csv.value());
        context.out().flush();
        return ExitOk;
    }
    // The --out path is used as given, so a relative path is taken from the working directory.
    const Status written = writeFileAtomically(*out, csv.value());
    if (!written)
        return context.userError(written.error().message);
    if (context.json())
        context.printJson(QJsonObject{{QStringLiteral("table"), table->fileName}, {QStringLiteral("path"), *out}});
    else
        context.out() << *out << '\n';
    context.out().flush();
    return ExitOk;
}

// The table file rebuilt from CSV when it passes the checks of the window's OK.
int runTableImport(CliContext &context, QStringList args)
{
    // The CSV file is the single positional argument left after --table and the project options
    // are removed.
    const QString usage = QStringLiteral("Usage: table import --project NAME|--project-dir DIR --table FILE CSV");
    bool missingValue = false;
    const std::optional<QString> name = CliContext::takeOption(args, QStringLiteral("--table"), &missingValue);
    if (missingValue || !name)
        return context.usageError(usage);
    int exitCode = ExitOk;
    if (!openProject(context, args, exitCode))
        return exitCode;
    // Any count other than one leftover argument is bad usage.
    if (args.size() != 1)
        return context.usageError(usage);
    const QString csvPath = args.takeFirst();
    // The table is looked up before the CSV file is opened, so an unknown table is reported first.
    const std::optional<tables::StoredTable> table = namedGridTable(context, *name, exitCode);
    if (!table)
        return exitCode;

    QFile file(csvPath);
    // The whole file is read in one piece and passed to the importer.
    if (!file.open(QIODevice::ReadOnly))
        return context.userError(QStringLiteral("Cannot read %1: %2").arg(csvPath, file.errorString()));
    const Result<QString> saved = tables::importStoredGridTable(*table->schema, context.session(), file.readAll());
    if (!saved)
        return context.userError(saved.error().message);
    if (context.json())
        context.printJson(
            QJsonObject{{QStringLiteral("table"), table->fileName}, {QStringLiteral("path"), saved.value()}});
    else
        context.out() << saved.value() << '\n';
    context.out().flush();
    return ExitOk;
}

} // namespace

// Dispatches on the first argument and hands the rest to the verb. An empty argument list or an
// unknown verb prints all four usages.
int runTable(CliContext &context, QStringList args)
{
    const QString usage =
        QStringLiteral("Usage: table check --project NAME|--project-dir DIR [--table FILE]\n"
                       "       table save --project NAME|--project-dir DIR --table FILE\n"
                       "       table export --project NAME|--project-dir DIR --table FILE [--out CSV]\n"
                       "       table import --project NAME|--project-dir DIR --table FILE CSV");
    if (args.isEmpty())
        return context.usageError(usage);
    const QString verb = args.takeFirst();
    if (verb == u"check")
        return runTableCheck(context, args);
    if (verb == u"save")
        return runTableSave(context, args);
    if (verb == u"export")
        return runTableExport(context, args);
    if (verb == u"import")
        return runTableImport(context, args);
    return context.usageError(usage);
}

} // namespace tessaro::cli
