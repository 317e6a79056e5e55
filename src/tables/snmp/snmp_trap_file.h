#pragma once

#include "common/result.h"
#include "tables/snmp/snmp_trap_table.h"

#include <QList>
#include <QString>

#include <optional>

namespace tessaro::tables::snmp {

// One enabled row element of SNMP_Trap.xml as the file holds it, for the readers that turn
// the file into device data (the compiler's trap table, the MIB): each attribute's text, or
// nullopt when the attribute is absent, since those readers treat absent and unreadable
// values differently.
struct SnmpTrapRow
{
    int fileRow = 0; // 1-based position among all row elements of its group
    std::optional<QString> communityName;
    std::optional<QString> type;
    std::optional<QString> onChange;
    std::optional<QString> onCommand;
    std::optional<QString> onTimer;
    std::optional<QString> time;
    std::optional<QString> position;
    std::optional<QString> bit;
    std::optional<QString> numBits;
    std::optional<QString> description;
    std::optional<QString> ipAddress;
    std::optional<QString> conversion;
};

// The enabled rows of both groups, in file order.
struct SnmpTrapRows
{
    bool fileFound = false;
    QList<SnmpTrapRow> read;
    QList<SnmpTrapRow> write;
};

// Reads the enabled rows (an Enable attribute that is absent or "Y" in any case) of the
// groups under the root. A missing file gives two empty lists; malformed XML is the reader's
// error. A group with more enabled rows than the agent's 256 objects is refused, naming the
// group and the limit, since nothing past them could be placed.
Result<SnmpTrapRows> readEnabledSnmpRows(const QString &path);
Result<SnmpTrapRows> parseEnabledSnmpRows(const QByteArray &bytes);

// "SNMP Read" / "SNMP Write", as the messages name the two lists.
QString snmpGridName(SnmpGrid grid);

} // namespace tessaro::tables::snmp
