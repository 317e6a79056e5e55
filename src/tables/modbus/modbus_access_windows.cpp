/*
 * Defines the serial and the TCP Modbus access windows. Each is a TableWindow built from the
 * schema its master-table builder makes for the session's model type, and adds nothing else.
 */
#include "tables/modbus/modbus_access_windows.h"

#include "project/session.h"
#include "tables/modbus/modbus_master_table.h"
#include "tables/modbus/modbus_tcp_master_table.h"

namespace tessaro::tables {

TFSetModbusAccess::TFSetModbusAccess(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, modbus::modbusMasterSchema(session.modelType()), parent)
{
}

TFSetModbusTcpAccess::TFSetModbusTcpAccess(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, modbus::modbusTcpMasterSchema(session.modelType()), parent)
{
}

} // namespace tessaro::tables
