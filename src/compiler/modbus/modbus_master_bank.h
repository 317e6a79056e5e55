#pragma once

#include "common/result.h"
#include "compiler/compiler.h"

namespace tessaro::compiler {

// bank.bin of the serial Modbus masters towards PROFINET (model types 4, 25): the general
// block at 0 with the request count at +72, the request records behind it.
Result<QList<BankFile>> compileModbusMaster(ModelType type, const ProjectState &project);

// The Modbus TCP master towards PROFINET (model type 11): bank1.bin the general block with the
// request count, bank2.bin all 960 request records.
Result<QList<BankFile>> compileModbusTcpMaster(ModelType type, const ProjectState &project);

} // namespace tessaro::compiler
