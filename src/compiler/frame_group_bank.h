#pragma once

#include "common/result.h"
#include "compiler/bank_dump.h"
#include "compiler/compiler.h"
#include "compiler/general_record.h"
#include "compiler/image_writer.h"
#include "tables/frame_groups/frame_group_tables.h"

#include <QList>

namespace tessaro::compiler {

// The J1939 and NMEA 2000 frame bank (bank2.bin of model types 6, 14, 32, 7, 28): a receive
// table, then a transmit table, of 512 records of 32 bytes each, always whole.
inline constexpr int kFrameGroupRecords = 512;
inline constexpr qsizetype kFrameGroupRecordSize = 32;
inline constexpr qsizetype kFrameGroupTableSize = kFrameGroupRecords * kFrameGroupRecordSize;
inline constexpr qsizetype kFrameGroupBankSize = 2 * kFrameGroupTableSize;
// The largest time-out in seconds whose milliseconds still fit the record's 32 bits.
inline constexpr qint32 kFrameTimeoutSecondsLimit = 4294967;

enum class FrameFamily { J1939, Nmea2000 };

// Bits of a record's flag byte (offset 30).
enum FrameFlag : quint8 {
    FrameFlagTransmit = 1u << 0,     // every transmit record
    FrameFlagMultiPacket = 1u << 1,  // receive: TP ticked (NMEA 2000); transmit: multi-packet (NMEA 2000)
    FrameFlagFastPacket = 1u << 2,   // FP ticked (NMEA 2000)
    FrameFlagOnTimer = 1u << 4,      // transmit
    FrameFlagOnDataChange = 1u << 5, // transmit
    FrameFlagOnRequest = 1u << 6,    // transmit
};

// One filled record.
struct FrameGroupRecord
{
    quint32 identifier = 0;  // +0
    quint32 period = 0;      // +4 transmit: send period in ms (timer groups)
    quint32 timeout = 0;     // +8 receive: ms after which the data is deleted
    quint16 offset = 0;      // +12 offset of the group's data in its area
    quint16 start = 0;       // +14 receive: first byte of the group taken
    quint16 count = 0;       // +16 bytes
    quint16 multiPacket = 0; // +28
    quint8 flags = 0;        // +30
};

struct FrameGroupTables
{
    QList<FrameGroupRecord> receive;
    QList<FrameGroupRecord> transmit;
    quint32 receiveBytes = 0; // the data areas as the rows pack them
    quint32 transmitBytes = 0;
};

// What the records take from ParGen.xml.
struct FrameGroupSettings
{
    bool peerToPeer = false;   // receive identifiers carry 0 as source address
    qint32 timeoutSeconds = 0; // J1939_TIMEOUT / NMEA2000_TIMEOUT
};

// The records of the rows, checked against what the bank and the device's areas hold: a
// value that does not convert where no default applies, a field wider than its part of the
// identifier, a negative or too large start or count, data beyond the area, or a time-out
// whose milliseconds do not fit stops the build with file, row, attribute (or key) and limit.
Result<FrameGroupTables> buildFrameGroupTables(FrameFamily family, const QList<tables::frames::FrameRow> &receive,
                                               const QList<tables::frames::FrameRow> &transmit,
                                               const FrameGroupSettings &settings);

// Lays out both tables at position: the records of the rows, the rest at their reset values.
// Returns position + 32768.
qsizetype AppendFrameGroupBank(qsizetype position, ImageWriter &writer, const FrameGroupTables &tables);

// What a frame model's compile builds from its project: the general record with the totals
// and counts of the tables (receive bytes at +116, transmit at +120, each 1 when 0 except on
// model type 32; record counts at +144, +148) and the frame bank, bank2.bin.
struct FrameGroupCompile
{
    GeneralRecord record;
    QByteArray frameBank;
};
Result<FrameGroupCompile> compileFrameGroupTables(ModelType type, const ProjectState &project);

// bank1.bin (the general block) and bank2.bin (the frame bank) of model types 6, 14, 7 and 28.
Result<QList<BankFile>> compileFrameGroups(ModelType type, const ProjectState &project);

// Each filled record of a frame bank with its identifier decoded, then the totals and counts
// the general block takes from them. A file shorter than the bank is an error.
Result<QList<DumpSection>> describeFrameGroupBank(const QByteArray &bytes, ModelType type);

} // namespace tessaro::compiler
