/*
 * Reads SNMP_Trap.xml with a streaming XML reader and collects the enabled row elements of its
 * read and write groups as raw attribute texts, keeping absent attributes apart from empty ones.
 * parseEnabledSnmpRows tracks depth: 1 is the root, 2 a group and 3 a row, and only the first
 * element of each group name is read. readEnabledSnmpRows opens the file and hands its bytes to
 * the parser; both report failures through Result.
 */
#include "tables/snmp/snmp_trap_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>

namespace tessaro::tables::snmp {

namespace {

// Linear search by qualified name, where the first match wins. An attribute present with an empty
// value gives an empty string, not nullopt.
std::optional<QString> attribute(const QXmlStreamAttributes &attributes, QLatin1StringView name)
{
    for (const QXmlStreamAttribute &item : attributes) {
        if (item.qualifiedName() == name)
            return item.value().toString();
    }
    return std::nullopt;
}

SnmpTrapRow rowOf(const QXmlStreamAttributes &attributes, int fileRow)
{
    SnmpTrapRow row;
    // The caller passes the number, which counts every row element of the group, disabled ones
    // included.
    row.fileRow = fileRow;
    row.communityName = attribute(attributes, QLatin1StringView("Community_Name"));
    row.type = attribute(attributes, QLatin1StringView("Type"));
    row.onChange = attribute(attributes, QLatin1StringView("On_Change"));
    row.onCommand = attribute(attributes, QLatin1StringView("On_Command"));
    row.onTimer = attribute(attributes, QLatin1StringView("On_Timer"));
    row.time = attribute(attributes, QLatin1StringView("Time"));
    row.position = attribute(attributes, QLatin1StringView("Position"));
    row.bit = attribute(attributes, QLatin1StringView("Bit"));
    row.numBits = attribute(attributes, QLatin1StringView("NumBits"));
    row.description = attribute(attributes, QLatin1StringView("Description"));
    row.ipAddress = attribute(attributes, QLatin1StringView("IP_Address"));
    row.conversion = attribute(attributes, QLatin1StringView("Conversion"));
    return row;
}

// An older file without Enable shows its rows enabled in the window, so every reader takes
// them as enabled too.
bool isEnabledRow(const QXmlStreamAttributes &attributes)
{
    const std::optional<QString> enable = attribute(attributes, QLatin1StringView("Enable"));
    return !enable || enable->toUpper() == u"Y";
}

Error tooManyRows(SnmpGrid grid, qsizetype count)
{
    // Example: 300 enabled read rows give a message naming the file, the read group element, 300,
    // the limit kSnmpTrapRows and "SNMP Read".
    Error error(QStringLiteral("%1: %2 holds %3 enabled rows, but the SNMP agent takes at most %4 %5 objects.")
                    .arg(kSnmpTrapFile, grid == SnmpReadGrid ? kSnmpReadGroup : kSnmpWriteGroup)
                    .arg(count)
                    .arg(kSnmpTrapRows)
                    .arg(snmpGridName(grid)));
    error.file = kSnmpTrapFile;
    return error;
}

} // namespace

QString snmpGridName(SnmpGrid grid)
{
    return grid == SnmpReadGrid ? QStringLiteral("SNMP Read") : QStringLiteral("SNMP Write");
}

Result<SnmpTrapRows> parseEnabledSnmpRows(const QByteArray &bytes)
{
    SnmpTrapRows rows;
    rows.fileFound = true;
    QXmlStreamReader reader(bytes);
    bool rootSeen = false;
    // A comment, processing instruction or text before the first element sets rootSeen first, so
    // the root is then never taken as root. No group opens, and the result holds two empty lists.
    bool rootIsFirst = false; // readers take the document's first node as its root
    bool groupSeen[2] = {false, false};
    int fileRow[2] = {0, 0};
    int depth = 0;
    int openGroup = -1;
    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (!rootSeen) {
                rootSeen = true;
                rootIsFirst = true;
            } else if (rootIsFirst && depth == 2) {
                // Every element at depth 2 closes the group before it. A repeated group name or
                // any other element leaves no group open, so its rows are skipped.
                openGroup = -1;
                const int group =
                    reader.name() == kSnmpReadGroup ? SnmpReadGrid : (reader.name() == kSnmpWriteGroup ? 1 : -1);
                if (group >= 0 && !groupSeen[group]) {
                    groupSeen[group] = true;
                    openGroup = group;
                }
            } else if (depth == 3 && openGroup >= 0) {
                // Counted before the Enable test, so a disabled row still takes its number: rows
                // Y, N, Y get file rows 1 and 3.
                const int number = ++fileRow[openGroup];
                const QXmlStreamAttributes attributes = reader.attributes();
                if (isEnabledRow(attributes)) {
                    QList<SnmpTrapRow> &list = openGroup == SnmpReadGrid ? rows.read : rows.write;
                    list.append(rowOf(attributes, number));
                }
            }
        } else if (token == QXmlStreamReader::EndElement) {
            // Closing any group-level element ends the open group.
            if (--depth == 1)
                openGroup = -1;
        } else if (token == QXmlStreamReader::Comment || token == QXmlStreamReader::ProcessingInstruction ||
                   (token == QXmlStreamReader::Characters && depth == 0 && !reader.isWhitespace())) {
            rootSeen = true;
        }
    }
    // Malformed XML is reported with the reader's line and column, and this comes before the row
    // limits.
    if (reader.hasError()) {
        Error error(QCoreApplication::translate("tessaro", "%1: %2 (line %3, column %4)")
                        .arg(kSnmpTrapFile, reader.errorString())
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber()));
        error.file = kSnmpTrapFile;
        return error;
    }
    // The read group is checked first, so when both groups are over the limit only the read group
    // is named.
    if (rows.read.size() > kSnmpTrapRows)
        return tooManyRows(SnmpReadGrid, rows.read.size());
    if (rows.write.size() > kSnmpTrapRows)
        return tooManyRows(SnmpWriteGrid, rows.write.size());
    return rows;
}

Result<SnmpTrapRows> readEnabledSnmpRows(const QString &path)
{
    // A missing file is not an error: the default value has fileFound false and both lists empty.
    if (!QFileInfo::exists(path))
        return SnmpTrapRows{};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // An open failure names the given path, while parse errors name only kSnmpTrapFile.
        Error error(QCoreApplication::translate("tessaro", "Cannot open %1: %2").arg(path, file.errorString()));
        error.file = path;
        return error;
    }
    return parseEnabledSnmpRows(file.readAll());
}

} // namespace tessaro::tables::snmp
