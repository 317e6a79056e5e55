#pragma once

#include "common/result.h"
#include "compiler/bank_dump.h"
#include "compiler/compiler.h"
#include "compiler/image_writer.h"

#include <QList>

#include <array>
#include <functional>

namespace tessaro::compiler {

inline constexpr int kCanFrameCapacity = 1024;
inline constexpr qsizetype kCanFrameRecordSize = 32;
inline constexpr quint32 kExtendedFrameBit = 0x80000000u;

// One frame of bank2.bin as the device reads it.
struct CanFrameRecord
{
    quint32 identifier = 0; // Cob-ID, kExtendedFrameBit for a 29-bit frame
    quint32 period = 0;     // send period in ms, 0 on data change and for receive frames
    quint32 timeOut = 0;    // receive time-out in ms, 0 for send frames
    quint8 direction = 0;   // 0 receive, 1 send
    quint8 dimension = 0;   // data bytes, 0 to 8
    std::array<quint16, 8> places{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
};

// The frames of CAN_Rec_Frames.xml then CAN_Send_Frames.xml, each in file order, with the
// places of CAN_Rec_Info.xml and CAN_Send_Info.xml by position. Every value is checked
// against what the record and the device can hold before anything is laid out: a file that
// does not load whole, an empty Type, a number that does not convert or is out of its range
// (Cob-ID for its frame type, Dimension 0 to 8, no negative time, places within the process
// image or 65535), more than 1024 frames. The error names file, row and attribute.
Result<QList<CanFrameRecord>> readCanFrames(ModelType type, const ProjectState &project);

// The records at position, 32 bytes each; returns the position after the last.
qsizetype AppendCanFrames(qsizetype position, ImageWriter &writer, const QList<CanFrameRecord> &frames);

struct GeneralParameters;

// A table that a model lays into bank1.bin behind the general block (model type 15: the SNMP
// trap table). prepare reads the table and sets its words in the general record before the
// block is laid out and its checksum taken; append lays it out at position and returns the
// position after it. An error from prepare stops the compile with nothing written.
struct CanBank1Tail
{
    std::function<Status(GeneralParameters &parameters)> prepare;
    std::function<qsizetype(qsizetype position, ImageWriter &writer)> append;
};

// bank1.bin (general block with the frame count at +112, then the tail when there is one) and
// bank2.bin (the frames) of model types 0, 27 and 15.
Result<QList<BankFile>> compileCanFrameBank(ModelType type, const ProjectState &project,
                                            const CanBank1Tail *tail = nullptr);

// The frames of a bank2.bin, one field per record. A length that is not a whole number of
// records is an error.
Result<DumpSection> describeCanFrameBank(const QByteArray &bytes);

} // namespace tessaro::compiler
