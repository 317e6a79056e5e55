#pragma once

#include "common/result.h"
#include "compiler/image_writer.h"
#include "project/model_catalogue.h"
#include "project/workspace.h"

#include <QList>

namespace tessaro::compiler {

inline constexpr qsizetype kRequestRecordSize = 32;
inline constexpr int kSerialRequestCapacity = 1024;
inline constexpr int kTcpRequestCapacity = 960;
inline constexpr qsizetype kTcpRequestTableSize = kTcpRequestCapacity * kRequestRecordSize;

// Bits of a request's flags byte.
enum RequestFlag : quint8 {
    RequestWriteOnChange = 1u << 0,
    RequestSwapBytes = 1u << 2,
    RequestSwapWords = 1u << 3,
};

// One Modbus request the gateway polls, as its 32-byte record holds it. port and ipAddress
// belong to the TCP record only.
struct RequestRecord
{
    quint16 position = 0;  // +0
    quint16 bit = 0;       // +2
    quint32 pollTime = 0;  // +4
    quint8 slaveId = 0;    // +8
    quint8 function = 0;   // +9
    quint16 address = 0;   // +10
    quint16 points = 0;    // +12
    quint16 port = 0;      // +14, TCP
    quint32 ipAddress = 0; // +16, TCP: a x 2^24 + b x 2^16 + c x 2^8 + d
    quint32 maxError = 0;  // +24
    quint8 snmpCode = 0;   // +28
    quint8 dataLength = 0; // +30
    quint8 flags = 0;      // +31
};

// The requests of ModbusM_SetAccess.xml (model types 4, 25, 18, 30, 1018), read requests
// first, then write requests, read as the table window reads the file. snmpMapType is the
// compile's map type: type 18 stores Format SNMP codes only with the fixed map (0). A file the
// window would not show whole, a number that does not convert or does not fit its field, or
// a request outside the window's data areas stops the compile with a message naming it.
Result<QList<RequestRecord>> readSerialRequests(ModelType type, const ProjectState &project, int snmpMapType);

// The same for ModbusTCPM_SetAccess.xml (model types 11, 19); type 19 stores Format SNMP codes
// only with the fixed map.
Result<QList<RequestRecord>> readTcpRequests(ModelType type, const ProjectState &project, int snmpMapType);

// The serial request table: the records one after the other. Returns the position after the
// last record.
qsizetype AppendSerialRequestTable(qsizetype position, ImageWriter &writer, const QList<RequestRecord> &requests);

// The TCP request table: always all 960 records, the unused ones zero. Returns position +
// 30720.
qsizetype AppendTcpRequestTable(qsizetype position, ImageWriter &writer, const QList<RequestRecord> &requests);

// The record at offset of bytes, for the dump.
RequestRecord readRequestRecord(const QByteArray &bytes, qsizetype offset);

} // namespace tessaro::compiler
