#include "cli/commands.h"

namespace tessaro::cli {

int runMbus(CliContext &context, QStringList)
{
    return context.userError(QStringLiteral("This command is not available in this build yet."));
}

} // namespace tessaro::cli
