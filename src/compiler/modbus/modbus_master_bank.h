#pragma once

#include "common/result.h"
#include "compiler/compiler.h"

namespace tessaro::compiler {

// bank.bin of the serial Modbus masters: on model types 4 and 25 the general block at 0 with
// the request count at +72 and the request records behind it; on the SNMP masters 18, 30 and
// 1018 the SNMP trap table at 0 (empty unless the map type is 1), the general block at 24576
// and the request records from 26624.
Result<QList<BankFile>> compileModbusMaster(ModelType type, const ProjectState &project);

// The Modbus TCP masters. Model type 11: bank1.bin the general block with the request count,
// bank2.bin all 960 request records. Model type 19: one bank.bin of 57344 bytes, the SNMP trap
// table at 0, the general block at 24576 and all 960 request records from 26624.
Result<QList<BankFile>> compileModbusTcpMaster(ModelType type, const ProjectState &project);

} // namespace tessaro::compiler
