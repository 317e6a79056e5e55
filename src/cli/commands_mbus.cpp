/*
 * Dispatches the mbus subcommands. The network, scan and convert verbs pass the remaining
 * arguments to their own handlers. decode takes telegrams from its arguments, or line by line from
 * standard input when none are given. Any other verb, including a missing one, prints the combined
 * usage.
 */
#include "cli/commands.h"

#include "cli/mbus_decode_command.h"
#include "cli/mbus_network_command.h"
#include "cli/mbus_scan_command.h"

#include <QFile>

#include <cstdio>

namespace tessaro::cli {

int runMbus(CliContext &context, QStringList args)
{
    // With no arguments the verb is empty, which leads to the usage text.
    const QString verb = args.isEmpty() ? QString() : args.takeFirst();
    if (verb == u"network")
        return runMbusNetwork(context, args);
    if (verb == u"scan")
        return scanMbus(context, args);
    if (verb == u"convert")
        return convertScan(context, args);
    if (verb != u"decode")
        return context.usageError(
            QStringLiteral("usage: mbus decode [HEX ...] (one telegram per argument, or per line of standard input)\n"
                           "       mbus network show|save|map|import|snmp --project NAME|--project-dir DIR\n"
                           "       mbus scan --ip A.B.C.D [OPTIONS]\n"
                           "       mbus convert SCANFILE --project NAME|--project-dir DIR [OPTIONS]"));
    // When telegrams are given as arguments, standard input is never read.
    if (!args.isEmpty())
        return decodeTelegrams(context, args, nullptr);
    QFile standardInput;
    // Wraps the process's C stdin. Text mode turns line endings into plain newlines for the line
    // reader.
    if (!standardInput.open(stdin, QIODevice::ReadOnly | QIODevice::Text))
        return context.userError(QStringLiteral("cannot read standard input"));
    QTextStream input(&standardInput);
    return decodeTelegrams(context, {}, &input);
}

} // namespace tessaro::cli
