/*
 * Holds the usage text and the dispatcher of tessaro-cli. run takes the global options out of the
 * argument list wherever they stand: help, version, json, model and workspace, in that order. It
 * then treats the first remaining word as the command name, looks it up in a name-to-function map,
 * and hands the remaining words to that function along with a CliContext. Every path that reaches
 * a usage or command result goes through CliContext::finish, so that --json gets a single document
 * on stdout.
 */
#include "cli/commands.h"

#include "common/number_conversion.h"
#include "project/build_settings.h"

#include <tessaro_build_config.h>

#include <functional>
#include <map>

namespace tessaro::cli {

namespace {

// Printed as it stands for --help; the model list given here has to agree with
// catalogue::isValidModelType, which does the real check.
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
  bank dump FILE [--offset N]              show the blocks of a bank file (bank2.bin of
                                           models 0, 15, 27: one line per CAN frame)
  describe --project NAME|--project-dir DIR [--out DIR] [--only gsdml|gsd|eds|mib]
           [--user-part TEXT] [--gsd-name NAME] [--overwrite]
                                           write the model's description files (GSDML, GSD, ...);
                                           SOURCE_DATE_EPOCH fixes the date in their names
  table check --project NAME|--project-dir DIR [--table FILE]
                                           check the stored tables as their windows' OK does
  table save --project NAME|--project-dir DIR --table FILE
                                           load, check and rewrite a table as its window's OK
                                           does; prints the path
  table export --project NAME|--project-dir DIR --table FILE [--out CSV]
                                           write a grid table as CSV (RFC 4180, a header row of
                                           attribute names, a "grid" column with several grids)
  table import --project NAME|--project-dir DIR --table FILE CSV
                                           rebuild a table from CSV; written only when the
                                           checks of its window's OK pass
  update-job --project NAME|--project-dir DIR --ip A.B.C.D [--no-firmware] [--no-read-firmware]
             [--no-project] [--no-read-project] [--run]
  ping A.B.C.D                             ping a device as the update window does
  mbus decode [HEX ...]                    decode M-Bus telegrams (stdin when no argument)
  mbus scan --ip A.B.C.D [--port P] [--primary|--secondary] [--baud RATE] [--app-reset]
            [--snd-nke] [--cut-after N] [--fix-c-field 0x5X|0x7X] [--remote] [--out FILE]
                                           scan the wired M-Bus behind a gateway of model type
                                           10 or 21 (port 10000, 2400 baud, Cut After 3);
                                           Ctrl-C stops, a second Ctrl-C aborts; --out writes
                                           the scan result file
  mbus convert SCANFILE --project NAME|--project-dir DIR [--secondary] [--snd-nke]
               [--app-reset] [--cut-after N] [--check-bcd] [--append|--replace]
                                           turn a scan result file into the project's
                                           M_Bus.xml, every meter and record enabled
  device VERB [--ip A.B.C.D] [--project NAME|--project-dir DIR] [--port P] [--local-port L]
              [--timeout MS]               device services of model types 4 and 25 over UDP
                                           (--ip defaults to the project's device address;
                                           ports 5000, --local-port 0 = any; reads wait 1000 ms)
    status                                 poll states: N<TAB>Enable|Disable[<TAB>description]
    write-status [--disable LIST]          write the poll states: LIST polls (2,9,20-25) off,
                                           the rest on
    errors                                 error counters: N<TAB>count[<TAB>description]
    transparent [--set enable|disable]     read or set the transparent mode
    slave --id N --enable|--disable        switch all polls of a Modbus slave (1 to 247)
    poll --number N --enable|--disable     switch a single poll (0 to 255)
  update-check [--service-host URL] [--timeout MS]
                                           ask the update service for a newer configurator
  mbus network show|save|map|import|snmp --project NAME|--project-dir DIR [--json]
             [--out FILE] [FILE --replace]  the M-Bus network (models 10, 21) as its editor sees it

Exit codes: 0 success, 1 error (message on stderr), 2 bad usage.
)";

using Command = std::function<int(CliContext &, QStringList)>;

// Built once, on first call, as a function-local static. The lookup is exact and case-sensitive,
// so "Compile" is an unknown command.
const std::map<QString, Command> &commands()
{
    // One command per line (clang-format would pack an even count into two columns).
    // clang-format off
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
        {QStringLiteral("describe"), runDescribe},
        {QStringLiteral("table"), runTable},
        {QStringLiteral("update-job"), runUpdateJob},
        {QStringLiteral("ping"), runPing},
        {QStringLiteral("mbus"), runMbus},
        {QStringLiteral("device"), runDevice},
        {QStringLiteral("update-check"), runUpdateCheck},
    };
    // clang-format on
    return table;
}

} // namespace

int run(const QStringList &arguments, QTextStream &out, QTextStream &err)
{
    QStringList args = arguments;
    // Checked before anything else, so --help wins even when an option is malformed or the command
    // is unknown.
    if (CliContext::takeFlag(args, QStringLiteral("--help")) || CliContext::takeFlag(args, QStringLiteral("-h"))) {
        out << QString::fromLatin1(kUsage);
        return ExitOk;
    }
    if (CliContext::takeFlag(args, QStringLiteral("--version"))) {
        out << QStringLiteral("tessaro-cli ") << QString::fromLatin1(TESSARO_VERSION) << Qt::endl;
        return ExitOk;
    }
    // takeFlag removes every occurrence anywhere in the list, so "compile --json --project P"
    // works. It also means no command can receive a word equal to a global option.
    const bool json = CliContext::takeFlag(args, QStringLiteral("--json"));
    bool missing = false;
    // Both options are taken before the shared missing flag is checked. That way a valueless
    // --model at the end is removed and cannot later be read as the command name.
    const auto modelText = CliContext::takeOption(args, QStringLiteral("--model"), &missing);
    const auto workspace = CliContext::takeOption(args, QStringLiteral("--workspace"), &missing);
    // Serves only the errors raised before dispatch; it never starts a session, because session()
    // is created lazily.
    CliContext usage(out, err, build::modelType(), {}, json);
    if (missing)
        return usage.finish(usage.usageError(QStringLiteral("an option is missing its value")));
    ModelType model = build::modelType();
    if (modelText) {
        // For example, "--model 1018" passes. "--model x" fails to parse, and "--model 40" fails
        // the catalogue check; both exit with code 2.
        const auto number = parseWholeNumber(*modelText);
        if (!number || !catalogue::isValidModelType(*number))
            return usage.finish(usage.usageError(QStringLiteral("--model takes a model type: 0 to 32 or 1018")));
        model = *number;
    }
    if (args.isEmpty())
        return usage.finish(usage.usageError(QStringLiteral("no command given")));
    // For "--model 4 device status", the options are gone by now, so name is "device" and the
    // command receives ["status"].
    const QString name = args.takeFirst();
    const auto it = commands().find(name);
    if (it == commands().end())
        return usage.finish(usage.usageError(QStringLiteral("unknown command: %1").arg(name)));
    // A fresh context with the chosen model and workspace; the usage context above is simply
    // dropped.
    CliContext context(out, err, model, workspace.value_or(QString()), json);
    // Failures with --json reach stdout here, once for every command.
    return context.finish(it->second(context, args));
}

} // namespace tessaro::cli
