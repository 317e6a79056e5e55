/*
 * Implements the describe command, which generates the current model's description files and
 * writes them into one folder. It removes its own options from the argument list first and checks
 * the kind filter and the per-kind file names. It then opens the project and builds every file in
 * memory. Unless --overwrite is given, it refuses to replace existing targets, and only after that
 * does it write each file atomically. Kinds that this build cannot produce are skipped, then
 * reported after the other files are written, and they turn the exit code into a user error.
 */
#include "cli/commands.h"

#include "common/atomic_file.h"
#include "descriptions/description_kinds.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>

namespace tessaro::cli {

namespace {

using descriptions::DescriptionKind;

// One generated file held in memory between building and writing: kind points into the description
// kind list, and path is the target inside the absolute output folder.
struct PendingFile
{
    const DescriptionKind *kind;
    QString path;
    QByteArray bytes;
};

// The instant the files stand for: the clock, or SOURCE_DATE_EPOCH (whole seconds) for
// reproducible output, taken in local time as the clock is.
std::optional<QDateTime> descriptionInstant(QString *problem)
{
    // An unset or empty variable falls back to the live clock.
    const QByteArray epoch = qgetenv("SOURCE_DATE_EPOCH");
    if (epoch.isEmpty())
        return QDateTime::currentDateTime();
    bool ok = false;
    const qint64 seconds = epoch.toLongLong(&ok);
    // toLongLong alone would accept a sign such as "+5", so the digit-only check is also needed. A
    // value too large for qint64 fails through ok.
    if (!ok || seconds < 0 || !std::all_of(epoch.cbegin(), epoch.cend(), [](char c) { return c >= '0' && c <= '9'; })) {
        *problem = QStringLiteral("SOURCE_DATE_EPOCH must be whole seconds since 1970-01-01: \"%1\"")
                       .arg(QString::fromLatin1(epoch));
        return std::nullopt;
    }
    return QDateTime::fromSecsSinceEpoch(seconds);
}

} // namespace

// Returns ExitUsage for malformed arguments, ExitUserError for a project, folder, generation or
// write problem or for an unavailable kind, and ExitOk otherwise.
int runDescribe(CliContext &context, QStringList args)
{
    const QString usage =
        QStringLiteral("describe takes: --project NAME|--project-dir DIR [--out DIR] [--only KIND] [--user-part TEXT] "
                       "[--gsd-name NAME] [--overwrite]");
    bool missing = false;
    // All describe options share one missing flag, so any option given without its value ends in a
    // single usage error.
    const auto out = CliContext::takeOption(args, QStringLiteral("--out"), &missing);
    const auto only = CliContext::takeOption(args, QStringLiteral("--only"), &missing);
    const auto userPart = CliContext::takeOption(args, QStringLiteral("--user-part"), &missing);
    QHash<QString, QString> names;
    // The per-kind options are built from the kind names, so a kind named "eds" is set with
    // --eds-name.
    for (const DescriptionKind &kind : descriptions::descriptionKinds()) {
        if (kind.name == u"gsdml")
            continue; // its name is made of the user part and the date
        if (const auto name = CliContext::takeOption(args, QStringLiteral("--%1-name").arg(kind.name), &missing))
            names.insert(kind.name, *name);
    }
    const bool overwrite = CliContext::takeFlag(args, QStringLiteral("--overwrite"));
    if (missing)
        return context.usageError(usage);
    const DescriptionKind *onlyKind = nullptr;
    if (only) {
        onlyKind = descriptions::findDescriptionKind(*only);
        if (!onlyKind)
            return context.usageError(QStringLiteral("--only takes gsdml, gsd, eds or mib"));
    }
    // Names are checked before the project is opened. They are joined to the output folder, so an
    // empty name or one containing either slash is refused.
    for (auto it = names.cbegin(); it != names.cend(); ++it) {
        if (it->isEmpty() || it->contains(u'/') || it->contains(u'\\'))
            return context.usageError(QStringLiteral("--%1-name takes a file name without a folder").arg(it.key()));
    }
    // This is computed before openProjectFromArgs runs. A failed open then counts as a user error
    // when a project was named and as bad usage when none was.
    const bool projectNamed =
        args.contains(QStringLiteral("--project")) || args.contains(QStringLiteral("--project-dir"));
    if (!context.openProjectFromArgs(args))
        return projectNamed ? ExitUserError : ExitUsage;
    // Anything left at this point was not taken by describe or by the project options.
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("describe: unexpected argument %1").arg(args.first()));

    const ModelType type = context.modelType();
    QList<const DescriptionKind *> kinds = descriptions::descriptionKindsFor(type);
    // This is checked before --only. A model without description files therefore exits 0 even when
    // --only names a kind.
    if (kinds.isEmpty()) {
        context.out() << "This model has no description files." << Qt::endl;
        return ExitOk;
    }
    // --only narrows the run to one kind, and that kind must be one the model has.
    if (onlyKind) {
        if (!kinds.contains(onlyKind))
            return context.userError(
                QStringLiteral("Model type %1 has no %2 description file.").arg(type).arg(onlyKind->name));
        kinds = {onlyKind};
    }

    const ProjectState &project = context.session().project();
    // The folder defaults to the project folder. A relative --out is resolved against the working
    // directory.
    const QString folder = QFileInfo(out.value_or(project.folder())).absoluteFilePath();
    if (!QFileInfo(folder).isDir())
        return context.userError(QStringLiteral("Output folder not found: %1").arg(folder));
    QString problem;
    // The instant is taken once, so every file of this run carries the same time.
    const auto now = descriptionInstant(&problem);
    if (!now)
        return context.userError(problem);

    descriptions::DescriptionRequest request;
    request.type = type;
    request.projectFolder = project.folder();
    request.texts = &context.session().texts();
    request.now = *now;
    request.userPart = userPart.value_or(QString());
    request.names = names;

    // Every file is built and every target checked before the first one is written.
    QList<PendingFile> files;
    QStringList notAvailable;
    // A kind that is not available is only noted. A generation failure stops the command before
    // any file is written.
    for (const DescriptionKind *kind : kinds) {
        if (!kind->available()) {
            notAvailable << kind->name;
            continue;
        }
        auto file = kind->generate(request);
        if (!file)
            return context.userError(file.error().message);
        files.append({kind, QDir(folder).filePath(file->fileName), file->bytes});
    }
    // All targets are tested before any write. The first one that exists ends the command with
    // that kind's question text and the path.
    if (!overwrite) {
        for (const PendingFile &file : files) {
            if (QFileInfo::exists(file.path)) {
                return context.userError(QStringLiteral("%1 %2\n(pass --overwrite to replace it)")
                                             .arg(file.kind->overwriteQuestion(context.session().texts()), file.path));
            }
        }
    }
    QJsonArray written;
    // A write failure returns at once, and the files written before it stay on disk.
    for (const PendingFile &file : files) {
        if (const Status status = writeFileAtomically(file.path, file.bytes); !status)
            return context.userError(status.error().message);
        if (context.json())
            written.append(QJsonObject{{QStringLiteral("kind"), file.kind->name}, {QStringLiteral("path"), file.path}});
        else
            context.out() << file.path << Qt::endl;
    }
    if (context.json())
        context.printJson(written);
    // Example: with two kinds where one is unavailable, the other kind's file is still written,
    // and the command reports the missing kind and exits with ExitUserError.
    if (!notAvailable.isEmpty()) {
        for (const QString &kind : notAvailable)
            context.reportFailure(
                QStringLiteral("The %1 description file is not available yet in this build.").arg(kind));
        return ExitUserError;
    }
    return ExitOk;
}

} // namespace tessaro::cli
