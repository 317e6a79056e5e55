#pragma once

#include "common/result.h"
#include "compiler/general_record.h"
#include "compiler/image_writer.h"
#include "project/model_catalogue.h"
#include "project/workspace.h"

#include <QList>
#include <QString>

namespace tessaro::tables::snmp {
struct SnmpTrapRows;
}

// The SNMP trap table: the objects an SNMP agent serves, as 48-byte records.
//
// A bank builder of a model with the "Set SNMP Access" step (15, 16, 17, 18, 19, 20, 30, 32,
// 1018) adds the table in three calls, after reading ParGen.xml into GeneralParameters:
//
//     auto traps = loadSnmpTrapTable(type, project, parameters->snmpMapType);
//     if (!traps)
//         return traps.error();                     // refusal names file, group and row
//     setSnmpTrapWords(type, traps.value(), parameters->record); // before the general block
//     ...
//     position = AppendSnmpTrapTable(position, writer, traps.value()); // 24576 bytes
//
// loadSnmpTrapTable applies the map-type gating (readsSnmpTrapFile) and every record rule of
// the model; the table is appended whole also when it is empty. A builder with rows of its
// own (the M-Bus objects of model 21) fills SnmpTrapRecord values itself and lays each out
// with putSnmpTrapRecord, so every bank shares one record layout. The bank dump reads the
// records back with snmpTrapRecordText (compiler/bank_dump.h).

namespace tessaro::compiler {

// The table every SNMP-agent bank carries: 256 read records, then 256 write records of 48
// bytes, always written whole; records not filled are zero.
inline constexpr int kSnmpTrapRecordsPerList = 256;
inline constexpr qsizetype kSnmpTrapRecordSize = 48;
inline constexpr qsizetype kSnmpTrapTextWidth = 16; // community name and description, cut here
inline constexpr qsizetype kSnmpTrapTableSize = 2 * kSnmpTrapRecordsPerList * kSnmpTrapRecordSize; // 24576

// Bits of a record's flag byte (+7).
enum SnmpTrapFlag : quint8 {
    SnmpTrapOnChange = 1u << 0,
    SnmpTrapOnCommand = 1u << 1,
    SnmpTrapOnTimer = 1u << 2,
    SnmpTrapInt = 1u << 3,
};

// One record as the device reads it. Write records leave time, IP address and flag bits 0-2 zero.
struct SnmpTrapRecord
{
    quint16 position = 0;  // +0, byte offset in the data area
    quint16 bit = 0;       // +2
    quint16 numBits = 0;   // +4, bits (bytes x 8 for a string)
    quint8 conversion = 0; // +6
    quint8 flags = 0;      // +7, SnmpTrapFlag
    quint32 time = 0;      // +8, ms between traps
    QString communityName; // +12, 16 bytes
    QString description;   // +28, 16 bytes
    quint32 ipAddress = 0; // +44, a x 2^24 + b x 2^16 + c x 2^8 + d
};

struct SnmpTrapTable
{
    QList<SnmpTrapRecord> read;  // at most 256
    QList<SnmpTrapRecord> write; // at most 256
};

// Whether the model's builder reads SNMP_Trap.xml: 15, 20 and 32 always; 16, 17, 18, 19, 30
// and 1018 only with the dynamic SNMP map (mapType 1, as GeneralParameters::snmpMapType holds
// it: already 1 for 30 and 1018, and for 18 without ParGen.xml).
bool readsSnmpTrapFile(ModelType type, int mapType);

// Conversion code of a Conversion text (trimmed, upper-cased): "FLOAT" 1 ... "INT * 1000" 8,
// anything else 0.
quint8 snmpConversionCode(const QString &text);

// The records of the enabled rows with the model's rules (conversion codes only on 17, 18,
// 19, 30 and 1018; no "On CMD" flag on 20) and the defaults of the layout. A row whose object
// leaves the 1024-byte data area, or has a negative Position, Start Bit or Num Bits/Bytes, is
// refused with its group and row; nothing is returned then.
Result<SnmpTrapTable> buildSnmpTrapTable(ModelType type, const tables::snmp::SnmpTrapRows &rows);

// The project's trap table as the model's builder takes it: SNMP_Trap.xml of the project
// folder when readsSnmpTrapFile(type, mapType), else empty. A malformed file, more than 256
// enabled rows in a list or an object outside the data area stop the compile.
Result<SnmpTrapTable> loadSnmpTrapTable(ModelType type, const ProjectState &project, int mapType);

// The general record's trap words: +416 read records filled, +420 write records filled,
// +424/+428 where the device keeps the two lists (0x62000/0x65000 on 18, 19, 30, 1018,
// else 0x68800/0x6B800). Call it on every SNMP-agent model, also when the table is empty.
void setSnmpTrapWords(ModelType type, const SnmpTrapTable &table, GeneralRecord &record);

// Lays one record out at `at`: the 48 bytes are zeroed first, the texts cut at 16 bytes
// (Latin-1, zero-padded, no terminator when a text fills its field).
void putSnmpTrapRecord(ImageWriter &writer, qsizetype at, const SnmpTrapRecord &record);

// Lays the 24576-byte table out at position over the image's one writer and returns
// position + 24576.
qsizetype AppendSnmpTrapTable(qsizetype position, ImageWriter &writer, const SnmpTrapTable &table);

} // namespace tessaro::compiler
