#pragma once

#include "tables/table_window.h"

namespace tessaro::tables {

// "Set Modbus Access" (model types 4, 25, 18, 30, 1018): the requests of the serial Modbus
// master, kept in ModbusM_SetAccess.xml.
class TFSetModbusAccess : public TableWindow
{
    Q_OBJECT

public:
    TFSetModbusAccess(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

// "Set Modbus TCP Master Access" (model types 11, 19): the requests of the Modbus TCP client,
// kept in ModbusTCPM_SetAccess.xml.
class TFSetModbusTcpAccess : public TableWindow
{
    Q_OBJECT

public:
    TFSetModbusTcpAccess(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

} // namespace tessaro::tables
