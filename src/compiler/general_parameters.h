#pragma once

#include "common/result.h"
#include "compiler/general_record.h"
#include "project/model_catalogue.h"

namespace tessaro {
class ParGenReader;
}

namespace tessaro::compiler {

// Whether the model's banks carry the general block filled by one of the readers below.
// Model types 3, 10, 21, 22 and 29 keep records of their own.
bool hasGeneralRecordReader(ModelType type);

// The general record of a model: the reset values, the model's constants, then the keys of
// parGenPath as its family reads them. A missing file leaves reset values and constants; a
// missing or non-numeric key gives its default. Only a file that cannot be read or parsed
// is an error.
Result<GeneralParameters> readGeneralParameters(ModelType type, const QString &parGenPath);

// The per-model constants applied before ParGen.xml is looked at.
void applyModelConstants(ModelType type, GeneralRecord &record);

// The SNMP agent's version flags and SNMPv3 settings (SNMP_VERSION1 ... SNMP_VER3_PRIVACY) into
// the record's SNMP fields, for the families that lay them out in blocks of their own.
void readSnmpAgentKeys(const ParGenReader &reader, GeneralRecord &record);

} // namespace tessaro::compiler
