#pragma once

#include "tables/table_window.h"

#include <QStringList>

#include <optional>

namespace tessaro::mbus {

// "Set SNMP Trap Access" of model type 21: the SNMP objects of the M-Bus network as a grid,
// edited in memory. The network editor hands in the rows and takes the accepted ones back.
class TFSNMP_Trap_Access_MBus : public tables::TableWindow
{
    Q_OBJECT

public:
    TFSNMP_Trap_Access_MBus(Session &session, tables::RowClipboard &clipboard, QWidget *parent = nullptr);

    // Shows the rows modally; the rows as accepted by OK (after the checks), nullopt on Cancel.
    std::optional<QList<QStringList>> editRows(const QList<QStringList> &rows);
};

} // namespace tessaro::mbus
