#pragma once

#include "common/result.h"
#include "compiler/compiler.h"
#include "compiler/general_record.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tessaro::compiler {

inline constexpr qsizetype kProfibusRecordSize = 1688;
inline constexpr qsizetype kProfibusRecordSplit = 376;     // record bytes from here on go to ...
inline constexpr qsizetype kProfibusUpperPartOffset = 732; // ... this bank offset
inline constexpr qsizetype kProfibusChecksumOffset = 2044;

// The parameters of model type 3 (PROFINET / PROFIBUS slave), which keeps a record of its own
// instead of the general block. The members hold the reset values.
struct ProfibusSlaveRecord
{
    quint32 bitRate = 125000;      // +0
    quint32 bitRate2 = 125000;     // +4
    quint32 serialBitRate = 9600;  // +8
    Octets ipAddress{};            // +40
    Octets subnetMask{};           // +44
    Octets gateway{};              // +48
    quint16 portWordA = 10000;     // +52
    quint16 portWordB = 10001;     // +54
    quint16 portWordC = 10001;     // +56
    quint8 slaveAddress = 0;       // +58
    quint8 modelByte = 192;        // +59
    quint32 serialBitRate2 = 9600; // +60
    quint32 constant = 2;          // +64
    quint32 flags = 32;            // +80, 0x40 added when PROFIBUS data reset on LAN failure
    QString stationName;           // +344, 16 bytes
    quint32 inputSize = 0;         // +368
    quint32 outputSize = 0;        // +372
};

// The reset record, then the keys of parGenPath when the file exists (its own document, never
// shared). Only a file that cannot be read or parsed is an error.
Result<ProfibusSlaveRecord> readProfibusSlaveRecord(const QString &parGenPath);

// The 1688 record bytes.
QByteArray layoutProfibusSlaveRecord(const ProfibusSlaveRecord &record);

// bank.bin of 2048 bytes: record bytes 0 to 375, zeros, record bytes 376 to 1687 at 732 and
// the byte sum of everything before the checksum.
QByteArray profibusSlaveBank(const ProfibusSlaveRecord &record);

Result<QList<BankFile>> compileProfibusSlave(const ProjectState &project);

} // namespace tessaro::compiler
