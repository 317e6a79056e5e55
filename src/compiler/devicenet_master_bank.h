#pragma once

#include "common/result.h"
#include "compiler/compiler.h"
#include "tables/devicenet/devicenet_limits.h"

#include <QList>

namespace tessaro::compiler {

inline constexpr int kDeviceNetSlaveCapacity = tables::devicenet::kMaxSlaves;
inline constexpr int kDeviceNetMappingCapacity = tables::devicenet::kMaxMappedBytes;
inline constexpr int kDeviceNetBytesPerMacId = tables::devicenet::kBytesPerMacId;
inline constexpr qsizetype kDeviceNetBankSize = 16384;
inline constexpr qsizetype kDeviceNetGeneralBlockOffset = 14336;

// One polled slave of the scan list.
struct DeviceNetSlave
{
    quint8 macId = 0;
    quint16 inputBytes = 0;
    quint16 outputBytes = 0;
    quint16 flags = 0; // bit 0 reset on DeviceNet, bit 1 reset on PROFINET
    quint16 inputStart = 0;
    quint16 outputStart = 0;
};

// One slave byte placed at a PROFINET offset; source is MAC ID x 1024 + byte number.
struct DeviceNetMapping
{
    quint16 source = 0;
    quint16 offset = 0;
};

struct DeviceNetTables
{
    QList<DeviceNetSlave> slaves;
    QList<DeviceNetMapping> inputs;
    QList<DeviceNetMapping> outputs;
};

// Reads DNETM_Net.xml and DNETM_DefOff.xml (either may be missing). A number that does not
// convert, or a figure the bank cannot hold (checkDeviceNetLimits), is an error and no table
// is returned.
Result<DeviceNetTables> readDeviceNetTables(const QString &networkPath, const QString &offsetsPath);

// bank.bin of the DeviceNet master: scan list, both mapping tables and the general block.
Result<QList<BankFile>> compileDeviceNetMaster(const ProjectState &project);

} // namespace tessaro::compiler
