#pragma once

#include "common/result.h"
#include "project/model_catalogue.h"
#include "tables/project_table.h"

namespace tessaro::tables::modbus {

inline const QString kModbusMasterFile = QStringLiteral("ModbusM_SetAccess.xml");
inline constexpr int kModbusMasterRows = 512; // rows of each grid

// The Modbus master access table (model types 4, 25, 18, 30, 1018): the requests the gateway
// polls on its serial Modbus line, read requests on the first tab and write requests on the
// second. Format SNMP exists on the SNMP agents only (shown with the fixed map), Force F16 on
// 4 and 25 only. Each showing takes the data-area sizes and the map type from ParGen.xml.
TableSchema modbusMasterSchema(ModelType type);

// The data-area sizes of the read and write grids on the model.
QList<qint32> modbusMasterAreas(ModelType type, const QString &parGenPath);

// The project's table as the window shows it (areas and map type of the project).
ProjectTable loadModbusMasterTable(ModelType type, const ProjectState &project, const TextTable &texts);

// The file at path as the window loads it, without a project (no areas or map type): for the
// readers that list its rows.
ProjectTable loadModbusMasterFile(ModelType type, const QString &path);

// The first request that leaves its data area, checked as the window's OK checks Position and
// the last byte, with the window's message; nullopt when every loaded row fits.
std::optional<CheckFailure> checkModbusMasterAreas(ModelType type, const ProjectTable &table);

// The number of row elements under Modbus_Read and Modbus_Write of the file (0 when it is
// absent), whether or not the grids can show them all. A file that is not well-formed is the
// reader's error.
Result<int> countModbusMasterRows(ModelType type, const QString &path);

} // namespace tessaro::tables::modbus
