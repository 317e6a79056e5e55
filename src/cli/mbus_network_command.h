#pragma once

#include "cli/cli_context.h"

namespace tessaro::cli {

// "mbus network show|save|map|import|snmp": the M-Bus network editor's operations over the
// project's M_Bus.xml, with the same checks and messages as the window.
int runMbusNetwork(CliContext &context, QStringList args);

} // namespace tessaro::cli
