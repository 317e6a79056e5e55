#pragma once

#include "common/result.h"
#include "compiler/compiler.h"

namespace tessaro::compiler {

inline constexpr qsizetype kSnmpAgentBankSize = 26624; // general block + trap table

// bank.bin of the SNMP agents without a field-side table (model types 16, 17 and 20): the
// general block at 0 and the SNMP trap table behind it, also when the map type leaves the
// table empty.
Result<QList<BankFile>> compileSnmpAgent(ModelType type, const ProjectState &project);

} // namespace tessaro::compiler
