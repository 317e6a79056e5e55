#pragma once

#include "common/result.h"
#include "compiler/compiler.h"
#include "compiler/general_record.h"

#include <QList>
#include <QString>

#include <array>

namespace tessaro::compiler::canopen {

inline constexpr qsizetype kRecordSize = 32;
inline constexpr qsizetype kSecondBankSize = 57344;   // six tables of 32-byte records
inline constexpr qsizetype kNodeListOffset = 2048;    // behind the general block (model type 8)
inline constexpr int kGuardedNodeCapacity = 128;      // node-list entries of 4 bytes
inline constexpr int kRestartCapacity = 128;          // restart bits at +540 ... +555
inline constexpr qsizetype kRestartBitsOffset = 540;  // in the general block
inline constexpr qsizetype kGuardedCountOffset = 556; // in the general block
inline constexpr qsizetype kFirstCountOffset = 172;   // the six table counts, u32 each

// The six object tables in the order bank2.bin holds them.
enum class ObjectTable { SdoServerRead, SdoServerWrite, SdoClientRead, SdoClientWrite, ReceivePdo, TransmitPdo };
inline constexpr int kObjectTableCount = 6;

// Where a table comes from and how many records bank2.bin keeps for it.
struct ObjectTableInfo
{
    ObjectTable table;
    QString fileName;
    QString group;
    int capacity;
    qsizetype bankOffset; // first record in bank2.bin
    const char *title;    // as the bank dump names it
};
const std::array<ObjectTableInfo, kObjectTableCount> &objectTables();

// A record's data byte places: places[k] is the address of data byte k + 1, 0 where the
// object has no such byte.
struct ObjectRecord
{
    quint32 cobId = 0;   // PDO: COB-ID
    quint16 index = 0;   // SDO: object index
    quint8 subIndex = 0; // SDO
    quint8 deviceId = 0; // SDO client: node ID of the remote node
    quint32 time = 0;    // SDO client: poll time; receive PDO: time-out; transmit PDO: send time
    std::array<quint16, 8> places{};
    quint8 byteCount = 0; // SDO: NByte; PDO: Dimension
    quint8 kind = 0;      // 0 read, 1 write, 3 write on change
};

struct GuardedNode
{
    quint16 guardTime = 0;
    quint8 nodeId = 0;
    quint8 lifeTimeFactor = 0;
};

// What the CANopen tables of a project give the banks.
struct CanopenTables
{
    std::array<QList<ObjectRecord>, kObjectTableCount> objects; // by ObjectTable
    QList<GuardedNode> guardedNodes;                            // model type 8
    QList<bool> restart;                                        // row n: node n + 1 may be restarted

    QList<ObjectRecord> &operator[](ObjectTable table) { return objects[std::size_t(table)]; }
    const QList<ObjectRecord> &operator[](ObjectTable table) const { return objects[std::size_t(table)]; }
};

// Reads the project's CANopen tables as their windows show them (the same columns and used
// rows; a file that would not load whole is refused). Model type 24 reads neither
// NodeGuard.xml nor ReStart_CANopen.xml. A missing file is an empty table. A number that does
// not convert or does not fit its field stops the reading, naming file, group, row and
// attribute; node-list values that are missing or not numeric count as 0.
Result<CanopenTables> readCanopenTables(ModelType type, const ProjectState &project);

// bank1.bin and bank2.bin from the general record and the tables: counts and restart bits
// into the general block, the node list behind it (type 8), the six tables into bank2.bin.
// More rows than a table, the node list or the restart bits hold stop it, naming the file
// and group, the row count and the capacity.
Result<QList<BankFile>> canopenBanks(ModelType type, GeneralRecord record, const CanopenTables &tables);

// The whole compile of model types 8 and 24.
Result<QList<BankFile>> compileCanopen(ModelType type, const ProjectState &project);

} // namespace tessaro::compiler::canopen
