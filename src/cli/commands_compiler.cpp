/*
 * Implements the compile and bank dump commands. compile opens the project named on the command
 * line and compiles it for the context's model type. It then writes the bank files into the
 * project's bin folder and lists each one with its byte count. bank dump reads any file, asks
 * describeBank to split it into sections of named fields, and prints them as text or as JSON. A
 * failed checksum or any reported fault turns into exit code 1, but only after the full listing
 * has been printed. JSON goes straight to the output stream through the local printJson.
 */
#include "cli/commands.h"

#include "common/number_conversion.h"
#include "compiler/bank_dump.h"
#include "compiler/compiler.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace tessaro::cli {

namespace {

void printJson(QTextStream &out, const QJsonValue &value)
{
    // Arrays are kept as arrays; anything else is printed through toObject, which Qt turns into an
    // empty object when the value is not one.
    const QJsonDocument document = value.isArray() ? QJsonDocument(value.toArray()) : QJsonDocument(value.toObject());
    out << QString::fromUtf8(document.toJson(QJsonDocument::Indented));
}

// Only the error's message is passed on, so no text-table entry appears in the JSON error.
int reportError(CliContext &context, const Error &error)
{
    return context.userError(error.message);
}

} // namespace

int runCompile(CliContext &context, QStringList args)
{
    // Checked before openProjectFromArgs removes the options. Plain "compile" exits with 2 as a
    // usage error, while "compile --project Missing" exits with 1.
    const bool projectNamed =
        args.contains(QStringLiteral("--project")) || args.contains(QStringLiteral("--project-dir"));
    if (!context.openProjectFromArgs(args))
        return projectNamed ? ExitUserError : ExitUsage;
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("compile: unexpected argument %1").arg(args.first()));
    const ProjectState &project = context.session().project();
    auto banks = compiler::Compile(context.modelType(), project);
    // On a compile error nothing is written, so the bin folder keeps its earlier banks.
    if (!banks)
        return reportError(context, banks.error());
    const Status written = compiler::WriteBanks(banks.value(), project.binFolder());
    if (!written)
        return reportError(context, written.error());

    QJsonArray files;
    for (const compiler::BankFile &bank : banks.value()) {
        if (context.json()) {
            files.append(QJsonObject{{QStringLiteral("file"), bank.name},
                                     {QStringLiteral("length"), qint64(bank.bytes.size())}});
        } else {
            // One tab-separated line per bank: its name, then its length in bytes.
            context.out() << bank.name << '\t' << bank.bytes.size() << Qt::endl;
        }
    }
    if (context.json())
        printJson(context.out(),
                  QJsonObject{{QStringLiteral("binFolder"), project.binFolder()}, {QStringLiteral("files"), files}});
    return ExitOk;
}

int runBank(CliContext &context, QStringList args)
{
    // The first word must be "dump"; it is removed, leaving the file and options.
    if (args.isEmpty() || args.takeFirst() != u"dump")
        return context.usageError(QStringLiteral("bank takes: dump FILE [--offset N]"));
    bool missing = false;
    // Taken out before the words are counted, so "--offset 16" may stand before or after FILE.
    const auto offsetText = CliContext::takeOption(args, QStringLiteral("--offset"), &missing);
    std::optional<qsizetype> offset;
    if (offsetText) {
        const auto number = parseWholeNumber(*offsetText);
        // Anything that fails to parse, or is negative, is a usage error; zero is accepted.
        if (!number || *number < 0)
            return context.usageError(QStringLiteral("--offset takes a byte offset"));
        offset = *number;
    }
    if (missing || args.size() != 1)
        return context.usageError(QStringLiteral("bank takes: dump FILE [--offset N]"));

    QFile file(args.first());
    if (!file.open(QIODevice::ReadOnly))
        return context.userError(QStringLiteral("Cannot read %1: %2").arg(args.first(), file.errorString()));
    const QByteArray bytes = file.readAll();
    // The bare file name travels with the bytes, so the layout chosen can depend on the name as
    // well as on the model type.
    auto sections = compiler::describeBank(bytes, context.modelType(), offset, QFileInfo(args.first()).fileName());
    if (!sections)
        return reportError(context, sections.error());

    bool checksumsHold = true;
    QStringList faults;
    QJsonArray jsonSections;
    for (const compiler::DumpSection &section : sections.value()) {
        // An absent checksumHolds means the section carries no checksum; only an explicit false
        // marks the file as failing.
        if (section.checksumHolds && !*section.checksumHolds)
            checksumsHold = false;
        faults << section.faults;
        if (context.json()) {
            QJsonArray fields;
            for (const compiler::DumpField &field : section.fields) {
                fields.append(QJsonObject{{QStringLiteral("offset"), qint64(field.offset)},
                                          {QStringLiteral("name"), field.name},
                                          {QStringLiteral("value"), field.value}});
            }
            QJsonObject object{{QStringLiteral("section"), section.title},
                               {QStringLiteral("offset"), qint64(section.offset)},
                               {QStringLiteral("fields"), fields}};
            if (section.checksumHolds)
                object.insert(QStringLiteral("checksumHolds"), *section.checksumHolds);
            if (!section.faults.isEmpty())
                object.insert(QStringLiteral("faults"), QJsonArray::fromStringList(section.faults));
            jsonSections.append(object);
            // In JSON mode the text listing below is skipped for this section.
            continue;
        }
        QTextStream &out = context.out();
        out << section.title << " at offset " << section.offset << Qt::endl;
        for (const compiler::DumpField &field : section.fields)
            out << QStringLiteral("  %1  %2  %3").arg(field.offset, 6).arg(field.name, -32).arg(field.value)
                << Qt::endl;
        if (section.checksumHolds)
            out << (*section.checksumHolds ? "  checksum holds" : "  checksum does NOT hold") << Qt::endl;
        for (const QString &fault : section.faults)
            out << "  FAULT: " << fault << Qt::endl;
    }
    if (context.json())
        printJson(context.out(), QJsonObject{{QStringLiteral("file"), args.first()},
                                             {QStringLiteral("length"), qint64(bytes.size())},
                                             {QStringLiteral("sections"), jsonSections}});
    // The checksum failure takes priority over faults, and only the first fault is named in the
    // message; both come after the listing.
    if (!checksumsHold)
        return context.userError(QStringLiteral("The checksum of %1 does not hold.").arg(args.first()));
    if (!faults.isEmpty())
        return context.userError(QStringLiteral("%1: %2").arg(args.first(), faults.first()));
    return ExitOk;
}

} // namespace tessaro::cli
