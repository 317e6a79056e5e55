#pragma once

#include "common/result.h"
#include "params/pargen_values.h"
#include "project/model_catalogue.h"

#include <QString>

namespace tessaro {

class ProjectState;

// Values the parameter window computes from other project files when it is shown.
struct ParGenDerivedInputs
{
    // Poll status bytes P (types 4, 25): one bit per row of the Modbus master access table.
    int modbusPolls = 0;
    // Bytes the M-Bus configuration occupies in the output area (type 10); 1 when none.
    int mbusOutputSize = 1;
};

// P from ModbusM_SetAccess.xml: (rows under Modbus_Read + rows under Modbus_Write + 7) / 8
// on type 4; 0 on type 25, on other types and when the file is absent. Malformed file: the
// reader's error.
Result<int> countModbusPolls(ModelType type, const QString &setAccessPath);

// Output bytes of the M-Bus network in M_Bus.xml (type 10): the end of its data area as the
// banks lay it out. A total of 0 (or an absent file) gives 1. A malformed file, or one that
// misses a required attribute: the reader's error.
Result<int> computeMBusOutputSize(const QString &mbusPath);

// Both inputs from the open project's files (the ones the model has).
Result<ParGenDerivedInputs> loadDerivedInputs(ModelType type, const ProjectState &project);

// What the window does when it fills its controls: on type 10 with "Auto Calculation of Bytes
// Used" ticked, the output size becomes the computed M-Bus byte count.
void applyDerivedValues(ModelType type, ParGenValues &values, const ParGenDerivedInputs &inputs);

// DMX sizes (types 22, 29) from the channel count and the direction ("0" IN, else OUT):
// IN stores 1 in and C out, OUT stores C in and 1 out.
struct DmxSizes
{
    QString in;
    QString out;
};
DmxSizes dmxSizes(const QString &channelNumber, const QString &dmxType);

} // namespace tessaro
