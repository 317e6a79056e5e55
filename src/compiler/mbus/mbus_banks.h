#pragma once

// The banks of the M-Bus models (types 10 and 21): bank.bin (the M-Bus board's block A and the
// meter network), bank1.bin (the Ethernet board's block B), bank2.bin (the meter network
// alone) and bank3.bin (type 21: the meters' SNMP objects; type 10: empty).

#include "compiler/compiler.h"

namespace tessaro::compiler {

// Block A and block B: a record, zeros, and the byte sum of the first 2044 bytes at 2044.
inline constexpr qsizetype kMBusBlockSize = 2048;
inline constexpr qsizetype kMBusChecksumOffset = 2044;
// Where the network stream's header lies: behind the marker byte 0xC0.
inline constexpr qsizetype kMBusStreamBaseBank = 2049;
inline constexpr qsizetype kMBusStreamBaseBank2 = 1;
inline constexpr quint8 kMBusStreamMarker = 0xC0;
inline constexpr qsizetype kMBusNodeRecordSize = 23;
inline constexpr qsizetype kMBusVariableRecordSize = 26;
inline constexpr qsizetype kMBusTailSize = 26;
inline constexpr qsizetype kMBusSnmpRecordSize = 48;
inline constexpr int kMBusSnmpRecordCapacity = 2048;
inline constexpr int kMBusNodeCapacity = 255; // the tail counts the nodes in one byte

// Block B offsets that the dump and the tests name.
inline constexpr qsizetype kBlockBSnmpCount = 760;

// The four banks from the network file and ParGen.xml. Everything is checked before a byte is
// laid out: a missing ParGen.xml or M-Bus key, a network that does not read whole, a value
// that does not fit its field and a capacity exceeded stop the compile with a message naming
// what, and no bank is returned.
Result<QList<BankFile>> compileMBusFiles(ModelType type, const QString &networkPath, const QString &parGenPath);
// The same for the open project.
Result<QList<BankFile>> compileMBus(ModelType type, const ProjectState &project);

} // namespace tessaro::compiler
