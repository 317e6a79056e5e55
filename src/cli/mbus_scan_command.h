#pragma once

#include "cli/cli_context.h"

#include <QStringList>

namespace tessaro::cli {

// "mbus scan": scans the wired M-Bus behind a gateway as the scan window does and prints each
// progress line as it comes, then the meters and their records. Ctrl-C stops the scan, a
// second Ctrl-C aborts it; the gateway is switched back from analyzer mode either way.
int scanMbus(CliContext &context, QStringList args);

// "mbus convert": the scan window's Save Conf. from a scan result file, every meter and record
// ticked, into the project's M_Bus.xml.
int convertScan(CliContext &context, QStringList args);

} // namespace tessaro::cli
