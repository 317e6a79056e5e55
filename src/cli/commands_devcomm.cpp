#include "cli/commands.h"

namespace tessaro::cli {

int runUpdateJob(CliContext &context, QStringList)
{
    return context.userError(QStringLiteral("This command is not available in this build yet."));
}

int runPing(CliContext &context, QStringList)
{
    return context.userError(QStringLiteral("This command is not available in this build yet."));
}

} // namespace tessaro::cli
