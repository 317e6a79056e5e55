#pragma once

#include "project/model_catalogue.h"
#include "tables/project_table.h"

namespace tessaro::tables::modbus {

inline const QString kModbusTcpMasterFile = QStringLiteral("ModbusTCPM_SetAccess.xml");
inline constexpr int kModbusTcpMasterRows = 480; // rows of each grid

// The Modbus TCP master access table (model types 11, 19): the requests the gateway sends to
// Modbus TCP servers, each with the server's address and port. Format SNMP exists on type 19
// only, shown with the fixed map.
TableSchema modbusTcpMasterSchema(ModelType type);

// The data-area sizes of the read and write grids on the model.
QList<qint32> modbusTcpMasterAreas(ModelType type, const QString &parGenPath);

// The project's table as the window shows it.
ProjectTable loadModbusTcpMasterTable(ModelType type, const ProjectState &project, const TextTable &texts);

// The first request that leaves its data area, with the window's message.
std::optional<CheckFailure> checkModbusTcpMasterAreas(ModelType type, const ProjectTable &table);

} // namespace tessaro::tables::modbus
