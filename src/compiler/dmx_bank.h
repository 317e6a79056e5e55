#pragma once

#include "common/result.h"
#include "compiler/compiler.h"
#include "compiler/general_block.h"
#include "compiler/general_record.h"
#include "compiler/image_writer.h"

#include <array>

namespace tessaro::compiler {

inline constexpr int kDmxChannelCount = 512;
inline constexpr qsizetype kDmxRecordSize = 492;

// The DMX models' own general record (model types 22, 29): the general record's layout up to
// +387 with the values these gateways take, then the DMX section.
struct DmxRecord
{
    Octets ipAddress{192, 168, 2, 205};  // +40
    Octets subnetMask{255, 255, 255, 0}; // +44
    Octets gateway{255, 255, 255, 255};  // +48
    QString stationName;                 // +80, 16 bytes
    quint32 inputSize = 0;               // +116, and its copy at +478 when the direction is OUT
    quint32 outputSize = 0;              // +120, and its copy at +476 when the direction is IN
    bool directionIn = false;            // DMX_TYPE "0"
};

// The record from the project's ParGen.xml: the PROFINET address, mask, gateway and name, and
// the data sizes by DMX_TYPE. Without ParGen.xml the sizes are those of a new project, which
// the project's description file declares too.
Result<DmxRecord> readDmxRecord(ModelType type, const QString &parGenPath);

// The DMX general block at position: the record, zeros, the byte sum at +2044. Returns
// position + 2048.
qsizetype AppendDmxBlock(qsizetype position, ImageWriter &writer, const DmxRecord &record);

// The 512 channel defaults of DMX_Default_Values.xml: row i gives channel i; a value missing
// or not a number gives 0, rows past 512 are not read. A value outside 0 to 255 stops the
// compile with a message naming the row.
Result<std::array<quint8, kDmxChannelCount>> readDmxChannels(ModelType type, const ProjectState &project);

// 22: bank.bin = block and channels (2560 bytes); 29: bank1.bin = block, bank2.bin = channels.
Result<QList<BankFile>> compileDmx(ModelType type, const ProjectState &project);

// Every named field of the DMX block in offset order, for the bank dump.
const QList<GeneralBlockField> &dmxBlockFields();

} // namespace tessaro::compiler
