/*
 * Checks reading and writing of the ParGen.xml parameter file for every model type. Helpers load
 * the golden "KEY=VALUE" lines of a new project, turn a written root back into such lines, and
 * build a file byte for byte as the writer lays it out. With these, loadParGen and saveParGen
 * results can be compared both as ordered key lists and as exact bytes. The load cases cover how
 * each kind of key is read: SNMP version flags, lists, flags, integers, fixed keys, DMX channel
 * derivation, and the defaults used for an absent file or key. A last group drives applyTypedValue
 * as the editing window does.
 */
#include "common/xml_file.h"
#include "lang/text_table.h"
#include "params/pargen_reader.h"
#include "params/pargen_values.h"
#include "support/printers.h"
#include "support/test_support.h"

#include <QDomComment>
#include <QFile>
#include <QMap>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaro {
namespace {

// The configurator version each model writes after the root.
const QMap<ModelType, QString> &expectedVersions()
{
    // The map is built once, by an immediately invoked lambda. put stores one version string for a
    // group of types; the groups name 34 distinct types, matching the count asserted in the
    // new-project test.
    static const QMap<ModelType, QString> versions = [] {
        QMap<ModelType, QString> v;
        const auto put = [&](const char *text, std::initializer_list<ModelType> types) {
            for (const ModelType t : types)
                v.insert(t, QString::fromLatin1(text));
        };
        put("1.000", {23, 24, 25, 26, 27, 28, 29, 32});
        put("1.001", {30});
        put("1.002", {22, 31});
        put("1.003", {7, 9});
        put("1.006", {13});
        put("1.100", {14, 17});
        put("1.102", {1, 16});
        put("1.103", {2});
        put("1.104", {12});
        put("1.107", {0, 11});
        put("1.200", {20, 21});
        put("1.201", {3});
        put("1.202", {15});
        put("1.203", {6});
        put("1.205", {5});
        put("1.305", {10});
        put("1.503", {8, 19});
        put("1.606", {18, 1018});
        put("1.807", {4});
        return v;
    }();
    return versions;
}

// The golden "KEY=VALUE" lines of a new project of the type.
QStringList goldenLines(ModelType type)
{
    // For example, type 4 reads params/new_project/type_4.txt. SkipEmptyParts drops the empty
    // piece after the final newline.
    const QString path = test::dataDir() + QStringLiteral("/params/new_project/type_%1.txt").arg(type);
    return QString::fromUtf8(test::readAll(path)).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The children of the root as "KEY=VALUE" lines; fails on attributes or nested elements.
QStringList keyLines(const QDomElement &root)
{
    QStringList lines;
    // Walks every child node, not only the elements, so a stray text or comment node is reported.
    // Each element must have no attributes and no child elements: the flat shape the writer uses.
    // Lines keep document order, so comparing them with golden lines also checks key order.
    for (QDomNode n = root.firstChild(); !n.isNull(); n = n.nextSibling()) {
        const QDomElement e = n.toElement();
        EXPECT_FALSE(e.isNull()) << "non-element child in the root";
        EXPECT_EQ(e.attributes().count(), 0);
        EXPECT_TRUE(e.firstChildElement().isNull());
        lines << e.tagName() + QLatin1Char('=') + e.text();
    }
    return lines;
}

// Text content as an XML writer must escape it: & and < (a > may stand as it is).
QString xmlEscape(QString text)
{
    // The ampersand must be replaced first; otherwise the "&lt;" just produced would become
    // "&amp;lt;". For example, "<a&b>" becomes "&lt;a&amp;b>".
    return text.replace(QLatin1Char('&'), QStringLiteral("&amp;")).replace(QLatin1Char('<'), QStringLiteral("&lt;"));
}

// A file as the writer lays it out, built from "KEY=VALUE" lines.
QByteArray fileFromLines(const QStringList &lines, const QString &version)
{
    // Each line is split at its first '=', so a value may itself hold '='. An empty value becomes
    // a self-closing element. The version comment follows the root directly, and there is no XML
    // declaration, as the new-project test requires of saved files.
    QString xml = QStringLiteral("<Par_Gen>");
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq);
        const QString value = line.mid(eq + 1);
        xml += value.isEmpty() ? QStringLiteral("<%1/>").arg(key)
                               : QStringLiteral("<%1>%2</%1>").arg(key, xmlEscape(value));
    }
    xml += QStringLiteral("</Par_Gen><!--SW_VERSION = %1-->").arg(version);
    return xml.toUtf8();
}

// Keys whose value never comes from the file (they would not survive a round trip).
bool isFixed(ModelType type, const QString &key)
{
    // A key that is not in the type's parameter set counts as not fixed.
    const ParameterKey *k = parameterSetFor(type).find(key);
    return k && k->role == KeyRole::Fixed;
}

// Every value of a new project moved to another valid value.
QStringList changedLines(ModelType type)
{
    // These keys need a specific valid choice, or are used to test escaping and spacing. Exactly
    // one SNMP version flag is set, because loading keeps a single flag. The station names are
    // already lower case, because loading lowers them, so they survive the round trip unchanged.
    // The user name keeps its surrounding spaces and a non-ASCII letter.
    static const QMap<QString, QString> replacements = {
        {QStringLiteral("SNMP_VERSION1"), QStringLiteral("1")},
        {QStringLiteral("SNMP_VERSION2"), QStringLiteral("0")},
        {QStringLiteral("SNMP_VERSION3"), QStringLiteral("0")},
        {QStringLiteral("SNMP_VER3_SECURITY_LEVEL"), QStringLiteral("Auth Priv")},
        {QStringLiteral("SNMP_VER3_AUTHORITY_MODE"), QStringLiteral("SHA")},
        {QStringLiteral("SNMP_VER3_PRIVACY_MODE"), QStringLiteral("AES")},
        {QStringLiteral("PROFINET_NAME_STA"), QStringLiteral("plant-7 <a&b>")},
        {QStringLiteral("SNMP_Name_of_Station"), QStringLiteral("agent 2")},
        {QStringLiteral("SNMP_VER3_USER"), QStringLiteral("  Operator \u00e8 ")},
        {QStringLiteral("DMX_TYPE"), QStringLiteral("0")},
    };
    QStringList lines;
    for (const QString &line : goldenLines(type)) {
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        const QString key = line.left(eq);
        QString value = line.mid(eq + 1);
        // For DMX types, DMX_TYPE becomes "0", which puts the size on the output. Setting the
        // input to 1 and the output to 100 agrees with that direction, so the channel derivation
        // done on load leaves both as written.
        const bool dmx = type == 22 || type == 29;
        if (isFixed(type, key)) {
            // kept
        } else if (replacements.contains(key)) {
            value = replacements.value(key);
        } else if (dmx && key == u"PROFINET_NB_IN") {
            value = QStringLiteral("1");
        } else if (dmx && key == u"PROFINET_NB_OUT") {
            value = QStringLiteral("100");
        } else if (value == u"0") {
            value = QStringLiteral("1");
        } else if (value == u"1") {
            value = QStringLiteral("0");
        } else if (bool isNumber = false; value.toInt(&isNumber), isNumber) {
            value = QString::number(value.toInt() - 1);
        } else {
            value = key.toLower() + QStringLiteral("x");
        }
        lines << key + QLatin1Char('=') + value;
    }
    return lines;
}

// Loading a path with no file yields the new-project values; saving them and reading the file back
// checks the layout. The file must hold a Par_Gen root, then exactly one comment carrying the
// type's version, then nothing. The keys must equal the golden lines in order, and the file must
// have no XML declaration.
TEST(ParGenFile, NewProjectFileOfEveryModelHoldsItsKeysInOrderWithDefaults)
{
    ASSERT_EQ(catalogue::allModelTypes().size(), 34);
    for (const ModelType type : catalogue::allModelTypes()) {
        SCOPED_TRACE(type);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
        const auto loaded = loadParGen(type, path); // no file yet: a new project
        ASSERT_TRUE(loaded.ok());
        ASSERT_TRUE(saveParGen(type, path, loaded.value()).ok());

        const auto document = readXmlFile(path);
        ASSERT_TRUE(document.ok());
        const QDomNode first = document->firstChild();
        ASSERT_TRUE(first.isElement());
        EXPECT_EQ(first.toElement().tagName(), u"Par_Gen");
        const QDomNode comment = first.nextSibling();
        ASSERT_TRUE(comment.isComment());
        EXPECT_EQ(comment.toComment().data(), QStringLiteral("SW_VERSION = ") + expectedVersions().value(type));
        EXPECT_TRUE(comment.nextSibling().isNull());
        EXPECT_EQ(keyLines(first.toElement()), goldenLines(type));
        EXPECT_FALSE(test::readAll(path).startsWith("<?xml"));
    }
}

// Compares raw bytes against a stored file, which pins down indentation and line breaks that a
// parsed comparison would not notice.
TEST(ParGenFile, WrittenBytesFollowTheLayout)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    ASSERT_TRUE(saveParGen(2, path, newProjectParGen(2)).ok());
    EXPECT_EQ(test::readAll(path), test::readAll(test::dataDir() + QStringLiteral("/params/type_2_new.xml")));
}

// Because every value differs from its default, a key that load ignores or save drops shows up
// here. EXPECT_NE proves the values came from the file rather than from defaults, and the re-saved
// bytes must equal the input exactly.
TEST(ParGenFile, FileWithEveryKeyChangedRoundTripsUnchanged)
{
    for (const ModelType type : catalogue::allModelTypes()) {
        SCOPED_TRACE(type);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
        const QStringList lines = changedLines(type);
        const QByteArray original = fileFromLines(lines, expectedVersions().value(type));
        test::writeAll(path, original);

        const auto loaded = loadParGen(type, path);
        ASSERT_TRUE(loaded.ok()) << loaded.error().message.toStdString();
        EXPECT_NE(loaded.value(), newProjectParGen(type));
        ASSERT_TRUE(saveParGen(type, path, loaded.value()).ok());
        EXPECT_EQ(test::readAll(path), original);
    }
}

// Keys of other types and unknown tags are dropped; keys that type 1 knows keep their file values;
// keys missing from the file take the golden defaults. The replace at index 0 relies on
// PROFINET_IP1 being the first golden line of type 1.
TEST(ParGenFile, ForeignKeysVanishAndAbsentKeysTakeTheirDefaults)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    // A type-4 file opened by a type-1 build.
    test::writeAll(path, "<Par_Gen><PROFINET_IP1>10</PROFINET_IP1><MODBUS_MASTER_NB_IN>20</MODBUS_MASTER_NB_IN>"
                         "<DNETM_ID_DEV>7</DNETM_ID_DEV><Unknown>x</Unknown></Par_Gen>");
    const auto loaded = loadParGen(1, path);
    ASSERT_TRUE(loaded.ok());
    ASSERT_TRUE(saveParGen(1, path, loaded.value()).ok());
    QStringList expected = goldenLines(1);
    expected.replace(0, QStringLiteral("PROFINET_IP1=10"));
    expected.replace(expected.indexOf(QStringLiteral("DNETM_ID_DEV=0")), QStringLiteral("DNETM_ID_DEV=7"));
    const auto document = readXmlFile(path);
    ASSERT_TRUE(document.ok());
    EXPECT_EQ(keyLines(documentRoot(document.value())), expected);
}

// One load case: the model type, the file content, the key to read after loading, and its expected
// value.
struct LoadCase
{
    const char *name;
    ModelType type;
    const char *content; // nullptr: no file
    const char *key;
    const char *expected;
};

// Each case loads one file (or no file, when content is null) for one type and checks a single
// key. A different root name, a leading comment or an XML declaration still lets the root be read.
TEST(ParGenFile, LoadReadsEachKeyWithItsFormAndDefault)
{
    // When two version flags are set, the later one wins and the earlier is cleared; with none
    // set, version 3 is chosen. A list index outside the list loads as -1, while a non-number
    // loads as 9. A file without a key can give a different value from a new project (0 against 1,
    // or 5 against 10). Integers out of range or negative load unchanged, and "0x10" loads as 16.
    // Only the exact text "1" turns a flag on. Fixed keys ignore the file.
    const LoadCase cases[] = {
        {"later version flag wins", 18,
         "<Par_Gen><SNMP_VERSION1>1</SNMP_VERSION1><SNMP_VERSION3>1</SNMP_VERSION3></Par_Gen>", "SNMP_VERSION3", "1"},
        {"earlier version flag cleared", 18,
         "<Par_Gen><SNMP_VERSION1>1</SNMP_VERSION1><SNMP_VERSION3>1</SNMP_VERSION3></Par_Gen>", "SNMP_VERSION1", "0"},
        {"no version flag: version 3", 19, "<Par_Gen><SNMP_VERSION1>0</SNMP_VERSION1></Par_Gen>", "SNMP_VERSION3", "1"},
        {"version 2 alone", 19, "<Par_Gen><SNMP_VERSION2>1</SNMP_VERSION2><SNMP_VERSION3>0</SNMP_VERSION3></Par_Gen>",
         "SNMP_VERSION2", "1"},
        {"security level trimmed, any case", 17,
         "<Par_Gen><SNMP_VER3_SECURITY_LEVEL>  auth priv </SNMP_VER3_SECURITY_LEVEL></Par_Gen>",
         "SNMP_VER3_SECURITY_LEVEL", "Auth Priv"},
        {"unknown privacy mode reads as the first entry", 17,
         "<Par_Gen><SNMP_VER3_PRIVACY_MODE>3DES</SNMP_VER3_PRIVACY_MODE></Par_Gen>", "SNMP_VER3_PRIVACY_MODE", "DES"},
        {"DMX_TYPE text IN reads as OUT", 22, "<Par_Gen><DMX_TYPE>IN</DMX_TYPE></Par_Gen>", "DMX_TYPE", "1"},
        {"DMX_TYPE absent reads as OUT", 29, "<Par_Gen/>", "DMX_TYPE", "1"},
        {"DMX channels from the input size when OUT", 22,
         "<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>7</PROFINET_NB_OUT><DMX_TYPE>1</DMX_TYPE></"
         "Par_Gen>",
         "DMX_Channel_Number", "100"},
        {"DMX channels from the output size when IN", 22,
         "<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>77</PROFINET_NB_OUT><DMX_TYPE>0</DMX_TYPE></"
         "Par_Gen>",
         "DMX_Channel_Number", "77"},
        {"DMX sizes follow the channels", 22,
         "<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN><PROFINET_NB_OUT>77</PROFINET_NB_OUT><DMX_TYPE>0</DMX_TYPE></"
         "Par_Gen>",
         "PROFINET_NB_IN", "1"},
        {"DMX channels absent", 22, "<Par_Gen><DMX_TYPE>0</DMX_TYPE></Par_Gen>", "DMX_Channel_Number", "512"},
        {"DMX channels out of range load as they are", 22, "<Par_Gen><PROFINET_NB_IN>600</PROFINET_NB_IN></Par_Gen>",
         "DMX_Channel_Number", "600"},
        {"fixed PROFINET port", 1, "<Par_Gen><PROFINET_PORT>2000</PROFINET_PORT></Par_Gen>", "PROFINET_PORT", "34964"},
        {"tunnelling port from the file", 0, "<Par_Gen><PROFINET_PORT>34963</PROFINET_PORT></Par_Gen>", "PROFINET_PORT",
         "34963"},
        {"hidden agent port kept", 18, "<Par_Gen><PROFINET_PORT>1234</PROFINET_PORT></Par_Gen>", "PROFINET_PORT",
         "1234"},
        {"agent port absent", 18, "<Par_Gen/>", "PROFINET_PORT", "34964"},
        {"tunnelling port absent", 24, "<Par_Gen/>", "PROFINET_PORT", "2000"},
        {"EtherNet/IP port fixed", 13, "<Par_Gen><EtherNetIP_PORT>1</EtherNetIP_PORT></Par_Gen>", "EtherNetIP_PORT",
         "44818"},
        {"map type absent on 18", 18, "<Par_Gen/>", "SNMP_MapType", "0"},
        {"map type new on 18", 18, nullptr, "SNMP_MapType", "1"},
        {"map type fixed on 30", 30, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", "SNMP_MapType", "1"},
        {"map type fixed on 32", 32, "<Par_Gen/>", "SNMP_MapType", "1"},
        {"map type fixed on 1018", 1018, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", "SNMP_MapType", "1"},
        {"PROFIBUS baud rate fixed", 3, "<Par_Gen><PROFIBUS_SLAVE_BAUDRATE>3</PROFIBUS_SLAVE_BAUDRATE></Par_Gen>",
         "PROFIBUS_SLAVE_BAUDRATE", "0"},
        {"input registers absent on 5", 5, "<Par_Gen/>", "MODBUS_SLAVE_READ_INPUT_REG", "0"},
        {"input registers new on 5", 5, nullptr, "MODBUS_SLAVE_READ_INPUT_REG", "1"},
        {"TCP input registers absent on 12", 12, "<Par_Gen/>", "Modbus_TCP_Slave_READ_INPUT_REG", "0"},
        {"EtherNet/IP address absent", 13, "<Par_Gen/>", "EtherNetIP_IP4", "5"},
        {"EtherNet/IP address new", 13, nullptr, "EtherNetIP_IP4", "10"},
        {"type 21 output size fixed", 21, "<Par_Gen><PROFINET_NB_OUT>500</PROFINET_NB_OUT></Par_Gen>",
         "PROFINET_NB_OUT", "1024"},
        {"type 21 auto calculation fixed", 21,
         "<Par_Gen><PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE></Par_Gen>", "PROFINET_AUTO_CALC_BYTE", "0"},
        {"list index outside the list", 0, "<Par_Gen><CAN_BAUDRATE>12</CAN_BAUDRATE></Par_Gen>", "CAN_BAUDRATE", "-1"},
        {"negative list index", 0, "<Par_Gen><CAN_BAUDRATE>-2</CAN_BAUDRATE></Par_Gen>", "CAN_BAUDRATE", "-1"},
        {"list index not a number", 0, "<Par_Gen><CAN_BAUDRATE>fast</CAN_BAUDRATE></Par_Gen>", "CAN_BAUDRATE", "9"},
        {"strict list not a number", 10, "<Par_Gen><Meter_Par>2x</Meter_Par></Par_Gen>", "Meter_Par", "2"},
        {"strict aux dimension", 21, "<Par_Gen><SNMP_AUX_INT_DIM>two</SNMP_AUX_INT_DIM></Par_Gen>", "SNMP_AUX_INT_DIM",
         "0"},
        {"aux dimension kept on 15", 15, "<Par_Gen><SNMP_AUX_INT_DIM>2</SNMP_AUX_INT_DIM></Par_Gen>",
         "SNMP_AUX_INT_DIM", "2"},
        {"integer not a number", 1, "<Par_Gen><DNETM_ID_DEV>abc</DNETM_ID_DEV></Par_Gen>", "DNETM_ID_DEV", "0"},
        {"empty integer", 1, "<Par_Gen><PROFINET_IP1/></Par_Gen>", "PROFINET_IP1", "192"},
        {"hexadecimal integer", 1, "<Par_Gen><DNETM_ID_DEV>0x10</DNETM_ID_DEV></Par_Gen>", "DNETM_ID_DEV", "16"},
        {"out of range loads as it is", 1, "<Par_Gen><PROFINET_IP1>256</PROFINET_IP1></Par_Gen>", "PROFINET_IP1",
         "256"},
        {"negative loads as it is", 9, "<Par_Gen><PROFINET_NB_IN>-5</PROFINET_NB_IN></Par_Gen>", "PROFINET_NB_IN",
         "-5"},
        {"flag other than 1 is off", 1, "<Par_Gen><PROFINET_EN_GAT>true</PROFINET_EN_GAT></Par_Gen>", "PROFINET_EN_GAT",
         "0"},
        {"flag exactly 1", 1, "<Par_Gen><PROFINET_EN_GAT>1</PROFINET_EN_GAT></Par_Gen>", "PROFINET_EN_GAT", "1"},
        {"station name lowered", 1, "<Par_Gen><PROFINET_NAME_STA>Line-A</PROFINET_NAME_STA></Par_Gen>",
         "PROFINET_NAME_STA", "line-a"},
        {"free text not trimmed", 16, "<Par_Gen><SNMP_Contact> ops </SNMP_Contact></Par_Gen>", "SNMP_Contact", " ops "},
        {"other root name still read", 1, "<Other><DNETM_ID_DEV>5</DNETM_ID_DEV></Other>", "DNETM_ID_DEV", "5"},
        {"comment first: the root is still read", 5,
         "<!--x--><Par_Gen><MODBUS_SLAVE_READ_INPUT_REG>1</MODBUS_SLAVE_READ_INPUT_REG></Par_Gen>",
         "MODBUS_SLAVE_READ_INPUT_REG", "1"},
        {"declaration first: the root is still read", 5,
         "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Par_Gen><MODBUS_SLAVE_READ_INPUT_REG>1"
         "</MODBUS_SLAVE_READ_INPUT_REG></Par_Gen>",
         "MODBUS_SLAVE_READ_INPUT_REG", "1"},
    };
    for (const LoadCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
        if (c.content)
            test::writeAll(path, c.content);
        const auto loaded = loadParGen(c.type, path);
        // Stops at the first case whose load fails, printing the reader's message.
        ASSERT_TRUE(loaded.ok()) << loaded.error().message.toStdString();
        EXPECT_EQ(loaded->value(QString::fromLatin1(c.key)), QString::fromLatin1(c.expected));
    }
}

// A mismatched closing tag makes loadParGen fail with a non-empty message. ParGenReader::load
// fails on the same file, and the bytes on disk stay as they were.
TEST(ParGenFile, MalformedFileGivesTheReadersErrorAndNoValues)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    const QByteArray broken = "<Par_Gen><PROFINET_IP1>10</PROFINET_IP2></Par_Gen>";
    test::writeAll(path, broken);
    const auto loaded = loadParGen(1, path);
    ASSERT_FALSE(loaded.ok());
    EXPECT_FALSE(loaded.error().message.isEmpty());
    // The other readers get the same error; the file itself is left alone.
    EXPECT_FALSE(ParGenReader::load(path).ok());
    EXPECT_EQ(test::readAll(path), broken);
}

// parGenDocument builds the document that saving writes. With versions 1 and 2 both set, version 2
// is kept and version 1 is written as 0. The station name "Agent" is written as "agent".
TEST(ParGenFile, SaveNormalisesVersionFlagsAndStationNames)
{
    ParGenValues values = newProjectParGen(20);
    values.setValue(QStringLiteral("SNMP_VERSION1"), QStringLiteral("1"));
    values.setValue(QStringLiteral("SNMP_VERSION2"), QStringLiteral("1"));
    values.setValue(QStringLiteral("SNMP_VERSION3"), QStringLiteral("0"));
    values.setValue(QStringLiteral("SNMP_Name_of_Station"), QStringLiteral("Agent"));
    const QDomElement root = documentRoot(parGenDocument(20, values));
    EXPECT_EQ(childText(root, QStringLiteral("SNMP_VERSION1")), u"0");
    EXPECT_EQ(childText(root, QStringLiteral("SNMP_VERSION2")), u"1");
    EXPECT_EQ(childText(root, QStringLiteral("SNMP_VERSION3")), u"0");
    EXPECT_EQ(childText(root, QStringLiteral("SNMP_Name_of_Station")), u"agent");
    // The window-only channel count is never written.
    EXPECT_TRUE(
        childElement(documentRoot(parGenDocument(22, newProjectParGen(22))), QStringLiteral("DMX_Channel_Number"))
            .isNull());
}

// ParGenReader falls back to the caller's default when the file is missing, when the key is
// absent, or when an integer key holds text such as "x".
TEST(ParGenFile, ReaderOfSingleKeysUsesTheCallersDefault)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    const auto absent = ParGenReader::load(path);
    ASSERT_TRUE(absent.ok());
    EXPECT_EQ(absent->integer(QStringLiteral("PROFINET_NB_IN"), 42), 42);
    test::writeAll(path, "<Par_Gen><PROFINET_NB_IN>12</PROFINET_NB_IN><SNMP_MapType>x</SNMP_MapType></Par_Gen>");
    const auto reader = ParGenReader::load(path);
    ASSERT_TRUE(reader.ok());
    EXPECT_EQ(reader->integer(QStringLiteral("PROFINET_NB_IN"), 42), 12);
    EXPECT_EQ(reader->integer(QStringLiteral("SNMP_MapType"), 3), 3);
    EXPECT_EQ(reader->text(QStringLiteral("PROFINET_NB_OUT"), QStringLiteral("d")), u"d");
}

} // namespace
} // namespace tessaro

namespace tessaro {
namespace {

// Lists accept either an index or an entry's text ("62.5k" gives 3), but an index past the end is
// refused and the default 9 stays. Integers and text are stored exactly as typed, spaces included.
// Contacts of 17 characters and privacy strings over 30 are refused, leaving the value empty.
// Choosing an SNMP version clears the others, and clearing the chosen one is refused. A fixed map
// type accepts only its fixed value.
TEST(ParGenTyped, EntriesAreTakenAsTheWindowTakesThem)
{
    struct Case
    {
        const char *name;
        ModelType type;
        QStringList typed; // KEY=VALUE applied in order
        bool accepted;     // the last entry
        const char *key;
        const char *expected;
    };
    const Case cases[] = {
        {"list by index", 0, {QStringLiteral("CAN_BAUDRATE=3")}, true, "CAN_BAUDRATE", "3"},
        {"list by entry text", 0, {QStringLiteral("CAN_BAUDRATE=62.5k")}, true, "CAN_BAUDRATE", "3"},
        {"list index beyond the list", 0, {QStringLiteral("CAN_BAUDRATE=10")}, false, "CAN_BAUDRATE", "9"},
        {"choice by index",
         30,
         {QStringLiteral("SNMP_VER3_AUTHORITY_MODE=1")},
         true,
         "SNMP_VER3_AUTHORITY_MODE",
         "SHA"},
        {"integer as typed", 1, {QStringLiteral("DNETM_ID_DEV= 0x3f")}, true, "DNETM_ID_DEV", " 0x3f"},
        {"text as typed", 16, {QStringLiteral("SNMP_Contact= a b ")}, true, "SNMP_Contact", " a b "},
        {"contact limit", 16, {QStringLiteral("SNMP_Contact=12345678901234567")}, false, "SNMP_Contact", ""},
        {"privacy up to 30",
         30,
         {QStringLiteral("SNMP_VER3_PRIVACY=") + QString(30, QLatin1Char('a'))},
         true,
         "SNMP_VER3_PRIVACY",
         "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaa"},
        {"privacy beyond 30",
         30,
         {QStringLiteral("SNMP_VER3_PRIVACY=") + QString(31, QLatin1Char('a'))},
         false,
         "SNMP_VER3_PRIVACY",
         ""},
        {"version 2 chosen", 19, {QStringLiteral("SNMP_VERSION2=1")}, true, "SNMP_VERSION3", "0"},
        {"then version 1",
         19,
         {QStringLiteral("SNMP_VERSION2=1"), QStringLiteral("SNMP_VERSION1=1")},
         true,
         "SNMP_VERSION2",
         "0"},
        {"clearing another version", 19, {QStringLiteral("SNMP_VERSION1=0")}, true, "SNMP_VERSION3", "1"},
        {"clearing the chosen version", 19, {QStringLiteral("SNMP_VERSION3=0")}, false, "SNMP_VERSION3", "1"},
        {"fixed map type kept", 30, {QStringLiteral("SNMP_MapType=1")}, true, "SNMP_MapType", "1"},
        {"fixed map type refused", 30, {QStringLiteral("SNMP_MapType=0")}, false, "SNMP_MapType", "1"},
        {"DMX direction by text", 29, {QStringLiteral("DMX_TYPE=in")}, true, "DMX_TYPE", "0"},
    };
    // One TextTable serves every case; applyTypedValue receives it with each entry.
    const TextTable texts;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case starts from new-project values. Only the result of the last entry is kept in
        // accepted, so earlier entries act as setup.
        ParGenValues values = newProjectParGen(c.type);
        bool accepted = true;
        for (const QString &entry : c.typed) {
            // Splits at the first '=', so the value keeps any leading spaces, as in " 0x3f".
            const qsizetype eq = entry.indexOf(QLatin1Char('='));
            accepted = applyTypedValue(c.type, values, entry.left(eq), entry.mid(eq + 1), texts).ok();
        }
        EXPECT_EQ(accepted, c.accepted);
        EXPECT_EQ(values.value(QString::fromLatin1(c.key)), QString::fromLatin1(c.expected));
    }
}

} // namespace
} // namespace tessaro
