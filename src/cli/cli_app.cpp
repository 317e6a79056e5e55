#include "cli/commands.h"

#include "common/number_conversion.h"
#include "project/build_settings.h"

#include <tessaro_build_config.h>

#include <functional>
#include <map>

namespace tessaro::cli {

namespace {

const char *const kUsage = R"(Usage: tessaro-cli [--model N] [--workspace DIR] [--json] COMMAND [ARGS]

Global options:
  --model N          model type (0 to 32 or 1018; default: the build's model type)
  --workspace DIR    program folder holding Tessaro.xml, MASTER, PROJECTS and LANGUAGE
  --json             machine-readable output
  --help, --version

Commands:
  models                                   list the model types of the family
  model                                    the catalogue record of the model
  texts [--language NAME]                  the 2000 user-interface texts
  new NAME                                 create a project
  projects                                 list the projects
  open NAME                                make NAME the stored project
  params show|set|check --project NAME|--project-dir DIR [KEY=VALUE...]
  compile --project NAME|--project-dir DIR compile the project into its bank files
  bank dump FILE [--offset N]              show the blocks of a bank file
  table check --project NAME|--project-dir DIR [--table FILE]
  update-job --project NAME|--project-dir DIR --ip A.B.C.D [--no-firmware] [--no-read-firmware]
             [--no-project] [--no-read-project] [--run]
  ping A.B.C.D                             ping a device as the update window does
  mbus decode [HEX ...]                    decode M-Bus telegrams (stdin when no argument)

Exit codes: 0 success, 1 error (message on stderr), 2 bad usage.
)";

using Command = std::function<int(CliContext &, QStringList)>;

const std::map<QString, Command> &commands()
{
    static const std::map<QString, Command> table = {
        {QStringLiteral("models"), runModels},
        {QStringLiteral("model"), runModel},
        {QStringLiteral("texts"), runTexts},
        {QStringLiteral("new"), runNew},
        {QStringLiteral("projects"), runProjects},
        {QStringLiteral("open"), runOpen},
        {QStringLiteral("params"), runParams},
        {QStringLiteral("compile"), runCompile},
        {QStringLiteral("bank"), runBank},
        {QStringLiteral("table"), runTable},
        {QStringLiteral("update-job"), runUpdateJob},
        {QStringLiteral("ping"), runPing},
        {QStringLiteral("mbus"), runMbus},
    };
    return table;
}

} // namespace

int run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    if (CliContext::takeFlag(args, QStringLiteral("--help")) || CliContext::takeFlag(args, QStringLiteral("-h"))) {
        out << QString::fromLatin1(kUsage);
        return ExitOk;
    }
    if (CliContext::takeFlag(args, QStringLiteral("--version"))) {
        out << QStringLiteral("tessaro-cli ") << QString::fromLatin1(TESSARO_VERSION) << Qt::endl;
        return ExitOk;
    }
    const bool json = CliContext::takeFlag(args, QStringLiteral("--json"));
    bool missing = false;
    const auto modelText = CliContext::takeOption(args, QStringLiteral("--model"), &missing);
    const auto workspace = CliContext::takeOption(args, QStringLiteral("--workspace"), &missing);
    CliContext usage(out, err, build::modelType(), {}, json);
    if (missing)
        return usage.finish(usage.usageError(QStringLiteral("an option is missing its value")));
    ModelType model = build::modelType();
    if (modelText) {
        const auto number = parseWholeNumber(*modelText);
        if (!number || !catalogue::isValidModelType(*number))
            return usage.finish(usage.usageError(QStringLiteral("--model takes a model type: 0 to 32 or 1018")));
        model = *number;
    }
    if (args.isEmpty())
        return usage.finish(usage.usageError(QStringLiteral("no command given")));
    const QString name = args.takeFirst();
    const auto it = commands().find(name);
    if (it == commands().end())
        return usage.finish(usage.usageError(QStringLiteral("unknown command: %1").arg(name)));
    CliContext context(out, err, model, workspace.value_or(QString()), json);
    // Failures with --json reach stdout here, once for every command.
    return context.finish(it->second(context, args));
}

} // namespace tessaro::cli
