#pragma once

#include "tables/table_window.h"

namespace tessaro::tables {

// "Set SNMP Trap Access": the agent's SNMP Read and SNMP Write objects, kept in
// SNMP_Trap.xml. Which optional columns show follows the model and, on 17, 18 and 19, the
// project's SNMP map type at each showing.
class TFSNMP_Trap_Access : public TableWindow
{
    Q_OBJECT

public:
    TFSNMP_Trap_Access(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

} // namespace tessaro::tables
