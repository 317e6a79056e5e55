#include "cli/commands.h"

#include "cli/mbus_decode_command.h"

#include <QFile>

#include <cstdio>

namespace tessaro::cli {

int runMbus(CliContext &context, QStringList args)
{
    if (args.isEmpty() || args.first() != u"decode")
        return context.usageError(
            QStringLiteral("usage: mbus decode [HEX ...] (one telegram per argument, or per line of standard input)"));
    args.removeFirst();
    if (!args.isEmpty())
        return decodeTelegrams(context, args, nullptr);
    QFile standardInput;
    if (!standardInput.open(stdin, QIODevice::ReadOnly | QIODevice::Text))
        return context.userError(QStringLiteral("cannot read standard input"));
    QTextStream input(&standardInput);
    return decodeTelegrams(context, {}, &input);
}

} // namespace tessaro::cli
