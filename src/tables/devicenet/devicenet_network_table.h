#pragma once

#include "tables/table_schema.h"

namespace tessaro::tables::devicenet {

// Columns of the network table, as data column indexes.
enum NetworkColumn { ColumnId = 0, ColumnNbIn, ColumnNbOut, ColumnResetDeviceNet, ColumnResetProfinet, ColumnMnemonic };

// DNETM_Net.xml: 64 slaves, key column ID, checks of ID and the two byte counts.
const TableSchema &networkSchema();

} // namespace tessaro::tables::devicenet
