/*
 * Holds the commands that read the model catalogue, the text table and the workspace. models lists
 * every catalogue record, one per line or as a JSON array. model shows the current model's record
 * with its step buttons, project files, update variant and updater. texts prints every text-table
 * entry, optionally after loading a language. new, projects and open create, list and switch
 * projects in the workspace. new and open save the session settings after a successful change and
 * print the project folder.
 */
#include "cli/commands.h"

#include "project/build_settings.h"

#include <QJsonArray>
#include <QJsonObject>

namespace tessaro::cli {

namespace {

// Returns an empty string for a value outside the listed cases.
QString variantName(UpdateVariant variant)
{
    switch (variant) {
    case UpdateVariant::CommandLineBinFolder:
        return QStringLiteral("command line, bin folder");
    case UpdateVariant::CommandLineBankFile:
        return QStringLiteral("command line, bank.bin");
    case UpdateVariant::StandardJob:
        return QStringLiteral("job file");
    case UpdateVariant::MapDependentJob:
        return QStringLiteral("job file, map-dependent firmware");
    case UpdateVariant::OemJob:
        return QStringLiteral("job file, OEM edition");
    case UpdateVariant::TwoBoardJob:
        return QStringLiteral("two-board job file");
    case UpdateVariant::NewBootJob:
        return QStringLiteral("new-boot job file");
    }
    return {};
}

QString buttonCaption(const TextTable &texts, StepButton button)
{
    const StepButtonInfo &info = stepButtonInfo(button);
    // A negative textEntry means the button has a fixed Latin-1 caption instead of a text-table
    // entry.
    return info.textEntry >= 0 ? texts.text(info.textEntry) : QString::fromLatin1(info.fixedCaption);
}

} // namespace

int runModels(CliContext &context, QStringList args)
{
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("models takes no arguments"));
    QJsonArray list;
    // Each model becomes one JSON object or one tab-separated line, in the order of allModelTypes.
    for (const ModelType type : catalogue::allModelTypes()) {
        const ModelRecord &r = catalogue::record(type);
        if (context.json()) {
            list.append(QJsonObject{{QStringLiteral("type"), type},
                                    {QStringLiteral("modelNumber"), r.modelNumber},
                                    {QStringLiteral("configuratorCode"), r.configuratorCode},
                                    {QStringLiteral("pairText"), r.pairText},
                                    {QStringLiteral("version"), r.swVersion}});
        } else {
            context.out() << type << '\t' << r.modelNumber << '\t' << r.configuratorCode << '\t' << r.pairText << '\t'
                          << r.swVersion << '\n';
        }
    }
    if (context.json())
        context.printJson(list);
    return ExitOk;
}

int runModel(CliContext &context, QStringList args)
{
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("model takes no arguments"));
    const ModelType type = context.modelType();
    const ModelRecord &r = catalogue::record(type);
    // Captions come from a default-constructed TextTable, not from the session's texts.
    const TextTable texts;
    QJsonArray steps;
    QStringList stepLines;
    // The JSON steps and the text lines are built in the same pass, and only the one matching the
    // output mode is printed.
    for (const StepRow &row : catalogue::steps(type)) {
        QJsonArray buttons;
        QStringList captions;
        for (const StepButton button : row.buttons) {
            const QString caption = buttonCaption(texts, button);
            buttons.append(QJsonObject{{QStringLiteral("name"), QString::fromLatin1(stepButtonInfo(button).objectName)},
                                       {QStringLiteral("caption"), caption}});
            captions << caption;
        }
        steps.append(QJsonObject{{QStringLiteral("step"), row.step}, {QStringLiteral("buttons"), buttons}});
        // A row for step 2 with two buttons prints as "  Step 2: A | B".
        stepLines << QStringLiteral("  Step %1: %2").arg(row.step).arg(captions.join(QStringLiteral(" | ")));
    }
    const QStringList files = catalogue::projectFiles(type);
    if (context.json()) {
        context.printJson(QJsonObject{{QStringLiteral("type"), type},
                                      {QStringLiteral("modelNumber"), r.modelNumber},
                                      {QStringLiteral("configuratorCode"), r.configuratorCode},
                                      {QStringLiteral("deviceCode"), r.deviceCode},
                                      {QStringLiteral("manualCode"), r.manualCode},
                                      {QStringLiteral("pairText"), r.pairText},
                                      {QStringLiteral("description"), r.description},
                                      {QStringLiteral("version"), r.swVersion},
                                      {QStringLiteral("title"), catalogue::windowTitle(type)},
                                      {QStringLiteral("steps"), steps},
                                      {QStringLiteral("projectFiles"), QJsonArray::fromStringList(files)},
                                      {QStringLiteral("updateVariant"), variantName(catalogue::updateVariant(type))},
                                      {QStringLiteral("updaterProgram"), catalogue::updaterProgram(type)},
                                      {QStringLiteral("scanDeviceCode"), catalogue::scanDeviceCode(type)}});
        return ExitOk;
    }
    QTextStream &out = context.out();
    out << QStringLiteral("Model type: ") << type << '\n'
        << QStringLiteral("Model number: ") << r.modelNumber << '\n'
        << QStringLiteral("Configurator code: ") << r.configuratorCode << '\n'
        << QStringLiteral("Device code: ") << r.deviceCode << '\n'
        << QStringLiteral("Manual code: ") << r.manualCode << '\n'
        << QStringLiteral("Pair text: ") << r.pairText << '\n'
        << QStringLiteral("Description: ") << r.description << '\n'
        << QStringLiteral("Software version: ") << r.swVersion << '\n'
        << QStringLiteral("Title: \"") << catalogue::windowTitle(type) << QStringLiteral("\"\n")
        << QStringLiteral("Steps:\n") << stepLines.join(QLatin1Char('\n')) << '\n'
        << QStringLiteral("Project files: ") << files.join(QStringLiteral(", ")) << '\n'
        << QStringLiteral("Update variant: ") << variantName(catalogue::updateVariant(type)) << '\n'
        << QStringLiteral("Updater program: ") << catalogue::updaterProgram(type) << '\n'
        << QStringLiteral("Scan device code: ") << catalogue::scanDeviceCode(type) << '\n';
    return ExitOk;
}

int runTexts(CliContext &context, QStringList args)
{
    bool missing = false;
    const auto language = CliContext::takeOption(args, QStringLiteral("--language"), &missing);
    if (missing || !args.isEmpty())
        return context.usageError(QStringLiteral("usage: texts [--language NAME]"));
    Session &session = context.session();
    // The language is loaded into the session before any entry is read, so every printed text
    // comes from that language.
    if (language)
        session.loadLanguage(*language);
    if (context.json()) {
        QJsonArray list;
        // Entries are indexed from 0 to kTextCount - 1. JSON mode gives a plain array whose
        // position is the index.
        for (int i = 0; i < kTextCount; ++i)
            list.append(session.text(i));
        context.printJson(list);
        return ExitOk;
    }
    for (int i = 0; i < kTextCount; ++i)
        context.out() << i << '\t' << session.text(i) << '\n';
    return ExitOk;
}

int runNew(CliContext &context, QStringList args)
{
    if (args.size() != 1)
        return context.usageError(QStringLiteral("usage: new NAME"));
    Session &session = context.session();
    const ProjectNameError result = session.createProject(args.first());
    // The ProjectNameError value serves both as the text-table entry of the message and as the
    // error code.
    if (result != ProjectNameError::None)
        return context.userError(session.text(static_cast<int>(result)), static_cast<int>(result));
    // Settings are saved only after the project was created.
    if (const Status saved = session.saveSettings(); !saved)
        return context.userError(saved.error().message);
    context.out() << session.project().folder() << '\n';
    return ExitOk;
}

int runProjects(CliContext &context, QStringList args)
{
    if (!args.isEmpty())
        return context.usageError(QStringLiteral("projects takes no arguments"));
    const QStringList projects = listProjects(context.session().workspace());
    if (context.json()) {
        context.printJson(QJsonArray::fromStringList(projects));
        return ExitOk;
    }
    for (const QString &name : projects)
        context.out() << name << '\n';
    return ExitOk;
}

int runOpen(CliContext &context, QStringList args)
{
    if (args.size() != 1)
        return context.usageError(QStringLiteral("usage: open NAME"));
    Session &session = context.session();
    // The name is checked first, so an invalid name is refused with its text entry before the
    // workspace is listed.
    if (const ProjectNameError refused = checkProjectName(args.first()); refused != ProjectNameError::None)
        return context.userError(session.text(int(refused)), int(refused));
    const QStringList projects = listProjects(session.workspace());
    // Only names returned by listProjects can be opened.
    if (!projects.contains(args.first()))
        return context.userError(QStringLiteral("Project not found: %1").arg(args.first()));
    session.openProject(args.first());
    if (const Status saved = session.saveSettings(); !saved)
        return context.userError(saved.error().message);
    context.out() << session.project().folder() << '\n';
    return ExitOk;
}

} // namespace tessaro::cli
