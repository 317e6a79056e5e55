#pragma once

#include "common/result.h"
#include "compiler/compiler.h"

namespace tessaro::compiler {

inline constexpr qsizetype kSnmpAgentBankSize = 26624; // general block + trap table

// bank.bin of the SNMP agents without a field-side table (model types 16, 17 and 20): the
// general block at 0 and the SNMP trap table behind it, also when the map type leaves the
// table empty.
Result<QList<BankFile>> compileSnmpAgent(ModelType type, const ProjectState &project);

// Model type 15: the CAN frame bank of model types 0 and 27 with the SNMP trap table behind
// the general block of bank1.bin (26624 bytes), read after the CAN tables.
Result<QList<BankFile>> compileSnmpCanFrameBank(ModelType type, const ProjectState &project);

// Model type 32: the J1939 frame bank (bank2.bin, 32768 bytes) and bank1.bin of the general
// block with the SNMP trap table behind it (26624 bytes), read after the J1939 tables.
Result<QList<BankFile>> compileSnmpFrameGroups(ModelType type, const ProjectState &project);

} // namespace tessaro::compiler
