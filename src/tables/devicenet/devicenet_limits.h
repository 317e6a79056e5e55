#pragma once

#include "common/result.h"

#include <QList>

#include <optional>

namespace tessaro::tables::devicenet {

// What the DeviceNet master's bank can hold, each limit stated once: the network window, the
// table check and the compile all judge the files by checkDeviceNetLimits.
inline constexpr int kMaxSlaves = 64;           // records of the scan list
inline constexpr int kMaxMacId = 63;            // DeviceNet MAC IDs
inline constexpr int kMaxMappedBytes = 1536;    // entries of each mapping table
inline constexpr int kBytesPerMacId = 1024;     // byte numbers of one MAC ID in a mapping source
inline constexpr qint64 kMaxFieldValue = 65535; // the u16 fields: byte counts, starts, offsets

// One slave row of DNETM_Net.xml with its numbers as read, before they are cut to a field.
struct SlaveFigures
{
    qint64 macId = 0;
    qint64 inputBytes = 0;
    qint64 outputBytes = 0;
};

// One byte of DNETM_DefOff.xml that is given an offset.
struct MappedByte
{
    int slave = 0; // index of the slave (and of its Nodo_DNET) from 0
    bool output = false;
    qint64 byte = 0;
    qint64 offset = 0;
};

struct DeviceNetFigures
{
    qsizetype slaveRows = 0; // rows of DNETM_Net.xml, also those beyond the slaves read
    QList<SlaveFigures> slaves;
    QList<MappedByte> mapped; // slave by slave, inputs before outputs, byte by byte
};

// The first figure the bank cannot hold: more slaves than the scan list has, a MAC ID outside
// 0 to 63, a byte count or a running input or output start outside 0 to 65535, a byte number
// of 1024 or more, an offset above 65535, more mapped bytes in a direction than its table
// holds. The error names the file, the row, the attribute and the limit.
std::optional<Error> checkDeviceNetLimits(const DeviceNetFigures &figures);

} // namespace tessaro::tables::devicenet
