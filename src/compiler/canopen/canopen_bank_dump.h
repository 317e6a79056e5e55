#pragma once

#include "compiler/bank_dump.h"

#include <optional>

namespace tessaro::compiler::canopen {

// The sections of a CANopen bank file (model types 8 and 24), or nullopt when the file is not
// one the CANopen family writes beside its general block: bank2.bin (the six object tables,
// filled records only) or, for model type 8, bank1.bin (general block, node list and the
// nodes that may be restarted).
std::optional<QList<DumpSection>> describeCanopenBank(const QByteArray &bytes, ModelType type);

} // namespace tessaro::compiler::canopen
