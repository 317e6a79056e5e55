#pragma once

#include "project/model_catalogue.h"
#include "tables/table_schema.h"

namespace tessaro {
class ProjectState;
}

namespace tessaro::tables::snmp {

// SNMP_Trap.xml: the SNMP objects of the agent. "SNMP Read" rows are values the agent takes
// from the data area (and may send as traps), "SNMP Write" rows values a manager sets.
inline const QString kSnmpTrapFile = QStringLiteral("SNMP_Trap.xml");
inline const QString kSnmpTrapRoot = QStringLiteral("SNMP_Trap");
inline const QString kSnmpReadGroup = QStringLiteral("SNMP_Trap_Read");
inline const QString kSnmpWriteGroup = QStringLiteral("SNMP_Trap_Write");
inline constexpr int kSnmpTrapRows = 256;       // rows of each grid, records of each list
inline constexpr int kSnmpDataAreaBytes = 1024; // the data area both lists point into

enum SnmpGrid { SnmpReadGrid = 0, SnmpWriteGrid = 1 };

// Data columns of the read grid.
enum SnmpReadColumn {
    ReadEnable,
    ReadCommunityName,
    ReadType,
    ReadOnChange,
    ReadOnCommand,
    ReadOnTimer,
    ReadTime,
    ReadPosition,
    ReadBit,
    ReadNumBits,
    ReadDescription,
    ReadIpAddress,
    ReadConversion,
    ReadMnemonic,
};

// Data columns of the write grid.
enum SnmpWriteColumn {
    WriteEnable,
    WriteCommunityName,
    WriteType,
    WritePosition,
    WriteBit,
    WriteNumBits,
    WriteDescription,
    WriteConversion,
    WriteMnemonic,
};

// The nine models whose main window has the "Set SNMP Access" step; they edit the file.
bool hasSnmpAccessTable(ModelType type);

// SNMP_MapType of the project as the table window reads it for model types 17, 18 and 19: 1
// when ParGen.xml is absent, cannot be read or has no root, 0 when the key is absent.
int snmpTableMapType(const ProjectState &project);

// Which optional columns a model shows: "On CMD" in the read grid, Conversion in both.
struct SnmpColumnVisibility
{
    bool onCommand = true;
    bool conversion = false;
};
// mapType only matters for 17, 18 and 19.
SnmpColumnVisibility snmpColumnVisibility(ModelType type, int mapType);

// The table of a model: every column on every model (hidden ones are still written), the
// visibility, Mnemonic widths and Position list set from the project at each showing.
TableSchema snmpTrapSchema(ModelType type);

// The enabled state of a row as the checks and the row index read it: "Y" in any case.
bool isEnabledCell(const QString &text);
// Whether a type text names an integer object ("INT" in any case); anything else is a string.
bool isIntType(const QString &text);

// The last byte of the data area an object touches: Position + NumBits - 1 for a string,
// Position + (Bit + NumBits - 1) / 8 for an integer; nullopt when a value is negative.
std::optional<qint64> snmpLastByte(bool isInt, qint64 position, qint64 bit, qint64 numBits);
// The refusal of an object that leaves the data area.
QString snmpAreaOverflowText(SnmpGrid grid);

} // namespace tessaro::tables::snmp
