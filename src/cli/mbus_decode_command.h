#pragma once

#include "cli/cli_context.h"
#include "mbus/mbus_decoder.h"

#include <QJsonObject>

#include <QStringList>
#include <QTextStream>

namespace tessaro::cli {

// "mbus decode": each text of `telegrams` is one telegram in hexadecimal (blanks allowed); when
// there are none, each non-empty line of `input` is one. Runs the long-frame checks and the
// decoder and prints each meter with its records (or a JSON array of meters). A telegram that is
// not hexadecimal or fails the frame checks is reported on the error stream and the rest are
// still decoded; the exit code is then 1.
int decodeTelegrams(CliContext &context, const QStringList &telegrams, QTextStream *input);

// A decoded meter with its records, as "mbus decode --json" shows it (without the fields of the
// single telegram).
QJsonObject meterJson(const mbus::TSlave_MBus &meter);

} // namespace tessaro::cli
