#pragma once

#include "cli/cli_context.h"

namespace tessaro::cli {

// Entry point of tessaro-cli, callable in-process by tests.
int run(const QStringList &arguments, QTextStream &out, QTextStream &err);

// Command groups; each receives the words after its command name.
int runModels(CliContext &context, QStringList args);
int runModel(CliContext &context, QStringList args);
int runTexts(CliContext &context, QStringList args);
int runNew(CliContext &context, QStringList args);
int runProjects(CliContext &context, QStringList args);
int runOpen(CliContext &context, QStringList args);
int runParams(CliContext &context, QStringList args);      // params show|set|check
int runCompile(CliContext &context, QStringList args);     // compile
int runBank(CliContext &context, QStringList args);        // bank dump
int runDescribe(CliContext &context, QStringList args);    // describe
int runTable(CliContext &context, QStringList args);       // table check|save
int runUpdateJob(CliContext &context, QStringList args);   // update-job
int runPing(CliContext &context, QStringList args);        // ping
int runMbus(CliContext &context, QStringList args);        // mbus decode|scan|convert
int runDevice(CliContext &context, QStringList args);      // device VERB (services of models 4 and 25)
int runUpdateCheck(CliContext &context, QStringList args); // update-check

} // namespace tessaro::cli
