/*
 * Shows the SNMP schema's table window modally over rows built by snmpAccessRows and returns the
 * grid's rows as they stand when OK closes it.
 */
#include "mbus/mbus_snmp_access_window.h"

#include "mbus/mbus_snmp_access.h"

namespace tessaro::mbus {

TFSNMP_Trap_Access_MBus::TFSNMP_Trap_Access_MBus(Session &session, tables::RowClipboard &clipboard, QWidget *parent)
    : tables::TableWindow(session, clipboard, snmpAccessSchema(), parent)
{
}

std::optional<QList<QStringList>> TFSNMP_Trap_Access_MBus::editRows(const QList<QStringList> &rows)
{
    setRows(snmpAccessData(rows));
    if (exec() != QDialog::Accepted)
        return std::nullopt;
    QList<QStringList> accepted;
    // All rows of the first grid are returned, used or not, each as its full list of cell texts.
    const tables::TableGrid &grid = tableData().first();
    for (int row = 0; row < grid.rowCount(); ++row)
        accepted.append(grid.rowCells(row));
    return accepted;
}

} // namespace tessaro::mbus
