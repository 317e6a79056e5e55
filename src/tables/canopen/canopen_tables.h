#pragma once

#include "common/result.h"
#include "project/model_catalogue.h"
#include "tables/table_grid.h"
#include "tables/table_schema.h"

namespace tessaro {
class ProjectState;
}

namespace tessaro::tables::canopen {

// The CANopen table files of model types 8 and 24 (node guarding and restart: type 8 only).
inline const QString kSdoServerFile = QStringLiteral("SDO_Server_CANopen.xml");
inline const QString kSdoClientFile = QStringLiteral("SDO_Client_CANopen.xml");
inline const QString kPdoFile = QStringLiteral("PDO_CANopen.xml");
inline const QString kNodeGuardFile = QStringLiteral("NodeGuard.xml");
inline const QString kRestartFile = QStringLiteral("ReStart_CANopen.xml");

// Rows each grid holds.
inline constexpr int kSdoServerRows = 500;
inline constexpr int kSdoClientRows = 256;
inline constexpr int kPdoRows = 30;
inline constexpr int kNodeGuardRows = 32;
inline constexpr int kRestartRows = 127;

// Area sizes when ParGen.xml or its key is missing.
inline constexpr qint32 kDefaultAreaBytes = 1440;
// Names of the limits the prepare functions set: the last byte address of each area.
inline const QString kInputLimit = QStringLiteral("IN");
inline const QString kOutputLimit = QStringLiteral("OUT");

// Data columns of the SDO server grids (both tabs alike).
enum SdoServerColumn {
    ServerIndex = 0,
    ServerSubIndex,
    ServerNByte,
    ServerAddressB1, // ... B4 follow
    ServerMnemonic = ServerAddressB1 + 4,
};

// Data columns of the SDO client grids. The SDO Write grid has On_Change after Poll_Time,
// which moves the later columns one to the right there.
enum SdoClientColumn {
    ClientDeviceId = 0,
    ClientIndex,
    ClientSubIndex,
    ClientNByte,
    ClientPollTime,
    ClientOnChange, // SDO Write only
};
// First address column of a client grid (grid 0 SDO Read, grid 1 SDO Write).
constexpr int clientAddressColumn(int grid)
{
    return grid == 0 ? ClientPollTime + 1 : ClientOnChange + 1;
}

// Data columns of the PDO grids: the Transmit PDO grid has On_Change after Send_Time.
enum PdoColumn {
    PdoCobId = 0,
    PdoDimension,
    PdoAddressB1, // ... B8 follow
    PdoTime = PdoAddressB1 + 8,
    PdoOnChange, // Transmit PDO only
};

enum NodeGuardColumn { GuardNodeId = 0, GuardTime, GuardLifeTimeFactor, GuardMnemonic };
enum RestartColumn { RestartEnable = 0, RestartMnemonic };

// SDO_Server_CANopen.xml: objects of the gateway's own dictionary that CANopen clients read
// (SDO_Read) or write (SDO_Write), each data byte at its own address.
TableSchema sdoServerSchema(ModelType type);
// SDO_Client_CANopen.xml: objects the gateway reads from (SDO_Read) or writes to (SDO_Write)
// other nodes, cyclically.
TableSchema sdoClientSchema(ModelType type);
// PDO_CANopen.xml: the PDOs the gateway receives and transmits.
TableSchema pdoSchema(ModelType type);
// NodeGuard.xml: the nodes the gateway guards (model type 8).
TableSchema nodeGuardSchema(ModelType type);
// ReStart_CANopen.xml: the nodes 1 to 127 the gateway may restart, always all rows (model type 8).
TableSchema restartSchema(ModelType type);

// A CANopen table file as its window shows it: the model's schema prepared from the project
// and the rows loaded. What the compiler and the EDS generator read, so they see the same
// columns and rows as the user. A missing file is an empty table; a file that would not load
// whole is refused with the window's message.
struct ShownTable
{
    TableSchema schema;
    TableData data;
};
Result<ShownTable> loadAsShown(ModelType type, const QString &fileName, const ProjectState &project);

} // namespace tessaro::tables::canopen
