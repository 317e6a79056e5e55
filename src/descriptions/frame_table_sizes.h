#pragma once

#include "common/result.h"

#include <QString>

namespace tessaro::descriptions {

// The frame tables whose rows give a J1939 or NMEA 2000 model its process data sizes.
enum class FrameTable {
    J1939Receive,  // J1939_Rec_Frames.xml: a single frame without a byte count is 8 bytes
    J1939Transmit, // J1939_Send_Frames.xml: a row without a byte count is 8 bytes
    NmeaReceive,   // NMEA_Rec_Frames.xml: a single frame (neither TP nor FP) without a count is 8
    NmeaTransmit,  // NMEA_Send_Frames.xml: a row without a byte count is 8 bytes
};

QString frameTableFileName(FrameTable table);

// Bytes the rows of a frame table file take together, read straight from the file: the
// TP_NByte of every row under the root, an empty TP_NByte counting as absent. A missing file
// adds nothing. A malformed file, or a byte count that is not a whole number or is negative
// (or missing where no frame size stands in for it), is an error naming file, row and attribute.
Result<qint64> frameTableBytes(FrameTable table, const QString &path);

} // namespace tessaro::descriptions
