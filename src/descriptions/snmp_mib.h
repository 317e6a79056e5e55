#pragma once

#include "common/result.h"
#include "project/model_catalogue.h"

#include <QByteArray>
#include <QList>
#include <QString>

namespace tessaro::tables::snmp {
struct SnmpTrapRows;
}

namespace tessaro::descriptions {

inline const QString kSnmpMibFileName = QStringLiteral("GATEWAY.mib");
// The name (or path) chosen for the MIB with ".mib" added when it has no suffix.
QString snmpMibFileName(const QString &chosen);

// The maker texts of the MIB header, settings of the build.
struct MibMaker
{
    QString organization; // the maker's web address text
    QString street;
    QString town; // postal code and town
    QString country;
    QString email;
    quint32 enterpriseNumber = 0; // IANA private enterprise number
};
MibMaker mibMakerOfBuild();

// One value object of the MIB: an enabled row of SNMP_Trap.xml.
struct MibValue
{
    QString description; // empty: the object takes its generated name
    bool isInt = false;
    int fileRow = 0; // the row in its grid, for messages
};

// The agent's value objects: read rows (read-only, each with a notification) and write rows
// (read-write), in file order.
struct MibValues
{
    QList<MibValue> read;
    QList<MibValue> write;
};
MibValues mibValuesOf(const tables::snmp::SnmpTrapRows &rows);

// The MIB module text: SMIv2, ASCII, lines joined with CR LF. A description that is not an
// SMI name or that repeats a name the module defines or imports is refused naming its grid
// and row; so are more than 256 values in a list.
Result<QByteArray> renderSnmpMib(const MibValues &values, const MibMaker &maker);

// The models whose main window has the "SNMP MIB" step.
bool hasSnmpMib(ModelType type);

// The MIB of a project folder: SNMP_Trap.xml's enabled rows (none when the file is absent).
// Model types 18 and 19 need the dynamic SNMP map (SNMP_MapType 1, also when ParGen.xml is
// absent); a malformed ParGen.xml or SNMP_Trap.xml is the reader's error.
Result<QByteArray> makeSnmpMib(ModelType type, const QString &projectFolder, const MibMaker &maker);

// The refusal of 18 and 19 without the dynamic map.
QString snmpMibNeedsDynamicMapText();

} // namespace tessaro::descriptions
