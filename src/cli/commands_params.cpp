#include "cli/commands.h"

namespace tessaro::cli {

int runParams(CliContext &context, QStringList)
{
    return context.userError(QStringLiteral("This command is not available in this build yet."));
}

} // namespace tessaro::cli
