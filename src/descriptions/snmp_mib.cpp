/*
 * Builds an SMIv2 MIB module for a gateway's SNMP agent from the enabled rows of the SNMP trap
 * table. makeSnmpMib checks the model type, for two types also the SNMP map type in ParGen.xml,
 * reads the rows and passes them through mibValuesOf to renderSnmpMib. renderSnmpMib first checks
 * the row counts and turns each description into an object name with objectNames, sharing one set
 * of taken names between the read and the write list, then writes the fixed header and tree, the
 * value objects, one notification per read value and the conformance groups through MibText. Any
 * refusal names the trap file, its grid and row.
 */
#include "descriptions/snmp_mib.h"

#include "params/pargen_reader.h"
#include "tables/snmp/snmp_trap_file.h"

#include <tessaro_maker_address.h>

#include <QDir>
#include <QFileInfo>
#include <QSet>

namespace tessaro::descriptions {

namespace {

using tables::snmp::SnmpGrid;

// Upper bound on a description used as an object name; isSmiName refuses longer ones.
constexpr int kMaxSmiNameLength = 64;
// Each direction has eight data block objects, arcs 1 to 8 under bufferin or bufferout; the value
// subtree then takes arc 9.
constexpr int kBlocksPerDirection = 8;

const char *const kObjectGroup = "gatewayObjectGroup";
const char *const kNotificationGroup = "gatewayNotificationGroup";

// Names the module always defines or imports. Descriptors that differ only in case are not
// allowed beside each other in SMIv2, so names compare in lower case.
const QSet<QString> &fixedNames()
{
    // Built once, on the first call, and shared by every later render.
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char *name : {"identity",
                                 "varnel",
                                 "gateway",
                                 "application",
                                 "data",
                                 "hellostring",
                                 "countin",
                                 "countout",
                                 "bufferin",
                                 "bufferinval",
                                 "bufferout",
                                 "bufferoutval",
                                 "traps",
                                 "trapsval",
                                 "gatewayconformance",
                                 "gatewaygroups",
                                 "gatewaycompliances",
                                 "gatewayobjectgroup",
                                 "gatewaynotificationgroup",
                                 "gatewaycompliance",
                                 "enterprises"})
            set.insert(QString::fromLatin1(name));
        // The same block names blockLines writes, e.g. bufferinblk1 to bufferinblk8.
        for (int k = 1; k <= kBlocksPerDirection; ++k) {
            set.insert(QStringLiteral("bufferinblk%1").arg(k));
            set.insert(QStringLiteral("bufferoutblk%1").arg(k));
        }
        return set;
    }();
    return names;
}

// The names the generator gives objects by number: a description must not take one, or an
// object without description (or a later notification) would collide with it.
bool isNumberedName(const QString &lowered)
{
    // A prefix followed by one or more digits matches: "bufferinval3" and "trapval12" are numbered
    // names, while "bufferinval" alone (too short here, but a fixed name) and "bufferinvalx" are
    // not. "trapval" differs from the fixed "trapsval" by the missing s.
    for (QLatin1StringView prefix :
         {QLatin1StringView("bufferinval"), QLatin1StringView("bufferoutval"), QLatin1StringView("trapval")}) {
        if (lowered.size() > prefix.size() && lowered.startsWith(prefix)) {
            const QStringView digits = QStringView(lowered).mid(prefix.size());
            if (std::all_of(digits.begin(), digits.end(), [](QChar c) { return c.isDigit(); }))
                return true;
        }
    }
    return false;
}

bool isSmiName(const QString &text)
{
    // Empty text is refused here, but objectNames handles an empty description before calling
    // this.
    if (text.isEmpty() || text.size() > kMaxSmiNameLength)
        return false;
    // The first character must be an ASCII lower-case letter and the rest ASCII letters or digits:
    // "tempOut2" passes, "Temp" and "temp-out" do not.
    const char16_t first = text.front().unicode();
    if (first < u'a' || first > u'z')
        return false;
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) {
        const char16_t u = c.unicode();
        return (u >= u'0' && u <= u'9') || (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z');
    });
}

Error refusal(SnmpGrid grid, int fileRow, const QString &reason)
{
    // Message and fields name the trap file, the grid and the row so the caller can point at the
    // Description cell.
    Error error(QStringLiteral("The SNMP MIB cannot be written: %1, %2 row %3: %4")
                    .arg(tables::snmp::kSnmpTrapFile, tables::snmp::snmpGridName(grid))
                    .arg(fileRow)
                    .arg(reason));
    error.file = tables::snmp::kSnmpTrapFile;
    error.row = fileRow;
    error.attribute = QStringLiteral("Description");
    return error;
}

// The object names of one list: the description, or the generated name when it is empty.
Result<QStringList> objectNames(SnmpGrid grid, const QList<MibValue> &values, QSet<QString> &taken)
{
    // Generated names follow the object's arc: the third value of the read list, index 2, becomes
    // "bufferinval3".
    const QString generated =
        grid == tables::snmp::SnmpReadGrid ? QStringLiteral("bufferinval") : QStringLiteral("bufferoutval");
    QStringList names;
    names.reserve(values.size());
    for (int i = 0; i < values.size(); ++i) {
        const MibValue &value = values.at(i);
        // Generated names are not added to taken; isNumberedName already keeps every description
        // from matching one.
        if (value.description.isEmpty()) {
            names.append(generated + QString::number(i + 1));
            continue;
        }
        if (!isSmiName(value.description)) {
            return refusal(grid, value.fileRow,
                           QStringLiteral("the Description \"%1\" is not an SMI name (a lower-case letter, then "
                                          "letters and digits, at most %2 characters).")
                               .arg(value.description)
                               .arg(kMaxSmiNameLength));
        }
        // Checks run on the lower-case form, so "countIn" clashes with the fixed "countin"; taken
        // is shared with the other list, so a write description repeating a read one is refused at
        // the write row.
        const QString lowered = value.description.toLower();
        if (fixedNames().contains(lowered) || isNumberedName(lowered) || taken.contains(lowered)) {
            return refusal(
                grid, value.fileRow,
                QStringLiteral("the Description \"%1\" is a name the MIB already uses.").arg(value.description));
        }
        // Only accepted descriptions enter taken; the original spelling goes into the module.
        taken.insert(lowered);
        names.append(value.description);
    }
    return names;
}

Error tooManyValues(SnmpGrid grid, qsizetype count)
{
    // Raised before any name is checked, with the count and the table's row limit.
    Error error(QStringLiteral("The SNMP MIB cannot be written: %1 holds %2 enabled %3 rows, at most %4.")
                    .arg(tables::snmp::kSnmpTrapFile)
                    .arg(count)
                    .arg(tables::snmp::snmpGridName(grid))
                    .arg(tables::snmp::kSnmpTrapRows));
    error.file = tables::snmp::kSnmpTrapFile;
    return error;
}

// The module text, line by line; every line ends with CR LF but the last.
class MibText
{
public:
    // The reservation only avoids regrowth; the text may grow past it.
    MibText() { m_bytes.reserve(64 * 1024); }

    MibText &line(const QString &text)
    {
        // The separator goes before every line but the first, so the text has no trailing CR LF
        // and line("") yields an empty line.
        if (!m_bytes.isEmpty())
            m_bytes.append("\r\n");
        m_bytes.append(text.toLatin1());
        return *this;
    }
    MibText &line(const char *text)
    {
        if (!m_bytes.isEmpty())
            m_bytes.append("\r\n");
        m_bytes.append(text);
        return *this;
    }
    // Moves the bytes out; call once, after the last line.
    QByteArray take() { return std::move(m_bytes); }

private:
    QByteArray m_bytes;
};

const char *syntaxOf(bool isInt)
{
    return isInt ? "Integer32" : "OCTET STRING";
}

// Value i is written as one line under arc i+1 of parent; e.g. a third read value "pressure" with
// isInt gives "pressure OBJECT-TYPE SYNTAX Integer32 MAX-ACCESS read-only ... ::= { bufferinval 3
// }". names must hold one entry per value, as objectNames returns.
void valueLines(MibText &text, const QList<MibValue> &values, const QStringList &names, const char *access,
                const char *parent)
{
    for (int i = 0; i < values.size(); ++i) {
        text.line(names.at(i) + QStringLiteral(" OBJECT-TYPE SYNTAX ") +
                  QLatin1StringView(syntaxOf(values.at(i).isInt)) + QStringLiteral(" MAX-ACCESS ") +
                  QLatin1StringView(access) + QStringLiteral(" STATUS current DESCRIPTION \"") +
                  values.at(i).description + QStringLiteral("\" ::= { ") + QLatin1StringView(parent) + u' ' +
                  QString::number(i + 1) + QStringLiteral(" }"));
    }
}

// Every %2 takes the block number: prefix bufferin and k 2 give "bufferinblk2 ... \"data block
// n.2\" ::= { bufferin 2 }".
void blockLines(MibText &text, const char *prefix, const char *access)
{
    for (int k = 1; k <= kBlocksPerDirection; ++k) {
        text.line(QStringLiteral("%1blk%2 OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS %3 STATUS current DESCRIPTION "
                                 "\"data block n.%2\" ::= { %1 %2 }")
                      .arg(QLatin1StringView(prefix))
                      .arg(k)
                      .arg(QLatin1StringView(access)));
    }
}

// A list of names inside braces over as many lines as it takes, eight names a line.
void nameListLines(MibText &text, const char *opening, const QStringList &names)
{
    // With ten names the first line holds the opening and names 1 to 8, each followed by a comma,
    // and the second holds eight spaces, names 9 and 10 and " }". Exactly eight names fit one
    // line, since the last name closes the brace instead of breaking. Callers never pass an empty
    // list: objects always holds the fixed names, and notifications is used only when it has
    // entries.
    QString current = QLatin1StringView(opening);
    for (int i = 0; i < names.size(); ++i) {
        current += names.at(i);
        if (i + 1 == names.size()) {
            current += QStringLiteral(" }");
        } else {
            current += u',';
            if ((i + 1) % 8 == 0) {
                text.line(current);
                current = QStringLiteral("        ");
                continue;
            }
            current += u' ';
        }
    }
    text.line(current);
}

// Groups every object and notification and states what an agent implements, so the module
// meets the SMIv2 conformance rules.
void conformanceLines(MibText &text, const QStringList &objects, const QStringList &notifications)
{
    // The conformance tree sits under arc 1 of the module identity, groups at 1 and compliances at
    // 2 below it.
    text.line("gatewayConformance OBJECT IDENTIFIER ::= { identity 1 }");
    text.line("gatewayGroups OBJECT IDENTIFIER ::= { gatewayConformance 1 }");
    text.line("gatewayCompliances OBJECT IDENTIFIER ::= { gatewayConformance 2 }");
    text.line(QString::fromLatin1(kObjectGroup) + QStringLiteral(" OBJECT-GROUP"));
    nameListLines(text, "    OBJECTS { ", objects);
    text.line("    STATUS current");
    text.line("    DESCRIPTION \"The status, data block and value objects of the agent.\"");
    text.line("    ::= { gatewayGroups 1 }");
    QString groups = QString::fromLatin1(kObjectGroup);
    // The notification group is written only when there are read values, matching the imports
    // chosen in renderSnmpMib.
    if (!notifications.isEmpty()) {
        text.line(QString::fromLatin1(kNotificationGroup) + QStringLiteral(" NOTIFICATION-GROUP"));
        nameListLines(text, "    NOTIFICATIONS { ", notifications);
        text.line("    STATUS current");
        text.line("    DESCRIPTION \"The traps of the agent's read values.\"");
        text.line("    ::= { gatewayGroups 2 }");
        groups += QStringLiteral(", ") + QString::fromLatin1(kNotificationGroup);
    }
    text.line("gatewayCompliance MODULE-COMPLIANCE");
    text.line("    STATUS current");
    text.line("    DESCRIPTION \"An agent of the gateway implements every object and notification.\"");
    text.line("    MODULE");
    text.line(QStringLiteral("        MANDATORY-GROUPS { ") + groups + QStringLiteral(" }"));
    text.line("    ::= { gatewayCompliances 1 }");
}

} // namespace

// The maker texts and the enterprise number come from build-time macros.
MibMaker mibMakerOfBuild()
{
    return {QString::fromLatin1(TESSARO_MIB_ORGANIZATION), QString::fromLatin1(TESSARO_MAKER_STREET),
            QString::fromLatin1(TESSARO_MAKER_TOWN),       QString::fromLatin1(TESSARO_MAKER_COUNTRY),
            QString::fromLatin1(TESSARO_MAKER_EMAIL),      TESSARO_MAKER_ENTERPRISE_NUMBER};
}

// A missing description becomes empty, which gives the object its generated name; only a type
// reading "INT" in any case gives Integer32, so a missing or other type gives OCTET STRING.
MibValues mibValuesOf(const tables::snmp::SnmpTrapRows &rows)
{
    MibValues values;
    auto convert = [](const QList<tables::snmp::SnmpTrapRow> &from, QList<MibValue> &to) {
        to.reserve(from.size());
        for (const tables::snmp::SnmpTrapRow &row : from)
            to.append({row.description.value_or(QString()), row.type && row.type->toUpper() == u"INT", row.fileRow});
    };
    convert(rows.read, values.read);
    convert(rows.write, values.write);
    return values;
}

// Counts are checked before names, and read names before write names, so the first offending row
// in file order, read list first, is the one reported.
Result<QByteArray> renderSnmpMib(const MibValues &values, const MibMaker &maker)
{
    if (values.read.size() > tables::snmp::kSnmpTrapRows)
        return tooManyValues(tables::snmp::SnmpReadGrid, values.read.size());
    if (values.write.size() > tables::snmp::kSnmpTrapRows)
        return tooManyValues(tables::snmp::SnmpWriteGrid, values.write.size());
    QSet<QString> taken;
    auto readNames = objectNames(tables::snmp::SnmpReadGrid, values.read, taken);
    if (!readNames)
        return readNames.error();
    auto writeNames = objectNames(tables::snmp::SnmpWriteGrid, values.write, taken);
    if (!writeNames)
        return writeNames.error();
    // Read values are the only source of notifications, so without them NOTIFICATION-TYPE and
    // NOTIFICATION-GROUP are left out of the imports.
    const bool notifications = !values.read.isEmpty();

    MibText text;
    text.line("GATEWAY DEFINITIONS ::= BEGIN");
    text.line("IMPORTS");
    text.line(notifications ? "       MODULE-IDENTITY, OBJECT-TYPE, NOTIFICATION-TYPE, Integer32, enterprises"
                            : "       MODULE-IDENTITY, OBJECT-TYPE, Integer32, enterprises");
    text.line("         FROM SNMPv2-SMI");
    text.line(notifications ? "       MODULE-COMPLIANCE, OBJECT-GROUP, NOTIFICATION-GROUP"
                            : "       MODULE-COMPLIANCE, OBJECT-GROUP");
    text.line("         FROM SNMPv2-CONF;");
    text.line("");
    text.line("identity MODULE-IDENTITY");
    text.line("    LAST-UPDATED \"201701310000Z\"");
    text.line(QStringLiteral("    ORGANIZATION \"") + maker.organization + u'"');
    text.line("    CONTACT-INFO");
    text.line(QStringLiteral("\t \"") + maker.street);
    text.line(QStringLiteral("    ") + maker.town);
    text.line(QStringLiteral("    ") + maker.country);
    text.line(QStringLiteral("    email:    ") + maker.email + u'"');
    text.line("    DESCRIPTION");
    text.line("\t\"MIB objects for agent module \"");
    text.line("    REVISION     \"201701310000Z\"");
    text.line("    DESCRIPTION");
    text.line("\t\"Corrected notification \"");
    text.line("    REVISION     \"200202060000Z\"");
    text.line("    DESCRIPTION");
    text.line("\t\"First draft\"");
    // The module identity is arc 2 under the maker's arc, which itself is the enterprise number
    // under enterprises.
    text.line("    ::= { varnel 2 }");
    text.line(QStringLiteral("varnel          OBJECT IDENTIFIER ::= { enterprises ") +
              QString::number(maker.enterpriseNumber) + QStringLiteral(" }"));
    text.line("gateway OBJECT IDENTIFIER::= { varnel 1 }");
    text.line("application OBJECT IDENTIFIER::= { gateway 1 }");
    text.line("data OBJECT IDENTIFIER::= { application 1 }");
    text.line("hellostring OBJECT-TYPE SYNTAX OCTET STRING MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" "
              "::= { data 1}");
    text.line("countin  OBJECT-TYPE SYNTAX Integer32       MAX-ACCESS read-only  STATUS current  DESCRIPTION \"\" "
              "::= { data 2}");
    text.line("countout  OBJECT-TYPE SYNTAX Integer32       MAX-ACCESS read-write STATUS current  DESCRIPTION \"\" "
              "::= { data 3}");
    text.line("bufferin OBJECT IDENTIFIER::= { data 4 }");
    blockLines(text, "bufferin", "read-only");
    // The value subtree takes arc 9, after the eight block arcs.
    text.line(" bufferinval OBJECT IDENTIFIER::= { bufferin 9 }");
    valueLines(text, values.read, readNames.value(), "read-only", "bufferinval");
    text.line("bufferout OBJECT IDENTIFIER::= { data 5 }");
    blockLines(text, "bufferout", "read-write");
    text.line(" bufferoutval OBJECT IDENTIFIER::= { bufferout 9 }");
    valueLines(text, values.write, writeNames.value(), "read-write", "bufferoutval");
    text.line("traps OBJECT IDENTIFIER::= { application 2 }");
    text.line(" trapsval OBJECT IDENTIFIER::= { traps 1 }");
    QStringList notificationNames;
    notificationNames.reserve(values.read.size());
    // Read value i gets notification trapval<i+1> under trapsval, naming that read object; no
    // description can clash with these names because isNumberedName refuses them.
    for (int i = 0; i < values.read.size(); ++i) {
        const QString name = QStringLiteral("trapval") + QString::number(i + 1);
        text.line(name + QStringLiteral(" NOTIFICATION-TYPE OBJECTS { ") + readNames->at(i) +
                  QStringLiteral(" } STATUS current DESCRIPTION \"") + values.read.at(i).description +
                  QStringLiteral("\" ::= { trapsval ") + QString::number(i + 1) + QStringLiteral(" }"));
        notificationNames.append(name);
    }

    // The object group must list every OBJECT-TYPE the module defines: e.g. two read and one write
    // value give 3 + 8 + 2 + 8 + 1 = 22 names, written as lines of 8, 8 and 6.
    QStringList objects = {QStringLiteral("hellostring"), QStringLiteral("countin"), QStringLiteral("countout")};
    for (int k = 1; k <= kBlocksPerDirection; ++k)
        objects.append(QStringLiteral("bufferinblk%1").arg(k));
    objects += readNames.value();
    for (int k = 1; k <= kBlocksPerDirection; ++k)
        objects.append(QStringLiteral("bufferoutblk%1").arg(k));
    objects += writeNames.value();
    conformanceLines(text, objects, notificationNames);
    text.line("END");
    return text.take();
}

QString snmpMibFileName(const QString &chosen)
{
    // "gateway" becomes "gateway.mib"; "gateway.txt" keeps its own suffix.
    return QFileInfo(chosen).suffix().isEmpty() ? chosen + QStringLiteral(".mib") : chosen;
}

bool hasSnmpMib(ModelType type)
{
    return tables::snmp::hasSnmpAccessTable(type);
}

QString snmpMibNeedsDynamicMapText()
{
    return QStringLiteral("The SNMP MIB needs the dynamic SNMP map (SNMP_MapType 1).");
}

Result<QByteArray> makeSnmpMib(ModelType type, const QString &projectFolder, const MibMaker &maker)
{
    if (!hasSnmpMib(type))
        return makeError(QStringLiteral("Model type %1 has no SNMP MIB.").arg(type));
    const QDir folder(projectFolder);
    // When ParGen.xml is absent or has no root the map type counts as 1 and the check passes; a
    // file whose SNMP_MapType is missing reads 0 and is refused.
    if (type == 18 || type == 19) {
        // The MIB step follows the same rule as the main window's SNMP buttons.
        auto parGen = ParGenReader::load(folder.filePath(QStringLiteral("ParGen.xml")));
        if (!parGen)
            return parGen.error();
        const int mapType =
            parGen->fileExists() && parGen->hasRoot() ? parGen->integer(QStringLiteral("SNMP_MapType"), 0) : 1;
        if (mapType != 1)
            return makeError(snmpMibNeedsDynamicMapText());
    }
    // With no enabled rows the module still holds the fixed objects, and no notification group.
    auto rows = tables::snmp::readEnabledSnmpRows(folder.filePath(tables::snmp::kSnmpTrapFile));
    if (!rows)
        return rows.error();
    return renderSnmpMib(mibValuesOf(rows.value()), maker);
}

} // namespace tessaro::descriptions
