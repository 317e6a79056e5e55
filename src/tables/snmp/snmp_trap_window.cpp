/*
 * Builds the SNMP trap access window as an ordinary table window over the schema for the session's
 * model type.
 */
#include "tables/snmp/snmp_trap_window.h"

#include "project/session.h"
#include "tables/snmp/snmp_trap_table.h"

namespace tessaro::tables {

TFSNMP_Trap_Access::TFSNMP_Trap_Access(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, snmp::snmpTrapSchema(session.modelType()), parent)
{
}

} // namespace tessaro::tables
