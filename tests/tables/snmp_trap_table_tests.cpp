/*
 * Tests the SNMP trap table through its schema, checks, loader and saver: which optional columns
 * and widths each model and SNMP_MapType give, the order and wording of the row checks, how rows
 * are numbered, the defaults for absent attributes, and which models have the table. row() and
 * trapFile() build the trap XML from two valid attribute lists with per-case changes.
 * SnmpTableTest gives each case a fresh session on project "P". The test writes ParGen.xml and the
 * trap file into that project before it prepares, checks, loads or saves the table.
 */
#include "lang/text_table.h"
#include "project/session.h"
#include "support/test_support.h"
#include "tables/snmp/snmp_trap_table.h"
#include "tables/table_checks.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

#include <QDir>
#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::tables;
using namespace tessaro::tables::snmp;

namespace {

using Attributes = QList<std::pair<QString, QString>>;

// A read row that passes every check on model 17 with map type 1; each check case alters one or a
// few of its attributes. The order here is the order in which attributes are written into the row
// element.
const Attributes kValidRead = {
    {QStringLiteral("Enable"), QStringLiteral("Y")},
    {QStringLiteral("Community_Name"), QStringLiteral("Public")},
    {QStringLiteral("Type"), QStringLiteral("Int")},
    {QStringLiteral("On_Change"), QStringLiteral("N")},
    {QStringLiteral("On_Command"), QStringLiteral("N")},
    {QStringLiteral("On_Timer"), QStringLiteral("Y")},
    {QStringLiteral("Time"), QStringLiteral("1000")},
    {QStringLiteral("Position"), QStringLiteral("10")},
    {QStringLiteral("Bit"), QStringLiteral("0")},
    {QStringLiteral("NumBits"), QStringLiteral("16")},
    {QStringLiteral("Description"), QStringLiteral("temp")},
    {QStringLiteral("IP_Address"), QStringLiteral("192.168.1.125")},
    {QStringLiteral("Conversion"), QStringLiteral("None")},
    {QStringLiteral("Mnemonic"), QString()},
};
// The write counterpart, a String of 4 bits at Position 20 and Bit 0 that passes; write rows carry
// no On_* flags, Time or IP_Address.
const Attributes kValidWrite = {
    {QStringLiteral("Enable"), QStringLiteral("Y")},
    {QStringLiteral("Community_Name"), QStringLiteral("Private")},
    {QStringLiteral("Type"), QStringLiteral("String")},
    {QStringLiteral("Position"), QStringLiteral("20")},
    {QStringLiteral("Bit"), QStringLiteral("0")},
    {QStringLiteral("NumBits"), QStringLiteral("4")},
    {QStringLiteral("Description"), QStringLiteral("label")},
    {QStringLiteral("Conversion"), QStringLiteral("None")},
    {QStringLiteral("Mnemonic"), QString()},
};

// A row element from the valid attributes with some replaced ("-" removes one).
QByteArray row(const Attributes &valid, const QMap<QString, QString> &changes = {})
{
    QByteArray xml = "<row";
    for (const auto &[name, value] : valid) {
        // A change of "-" drops the attribute, while any other change replaces the value, an empty
        // QString included. For example, row(kValidRead, {{"Time", "-"}}) omits Time, while
        // {{"Time", ""}} writes Time="".
        const QString text = changes.value(name, value);
        if (text == u"-")
            continue;
        // Values are HTML-escaped so that a quote or ampersand in a case still yields well-formed
        // XML.
        xml += ' ' + name.toUtf8() + "=\"" + text.toHtmlEscaped().toUtf8() + '"';
    }
    return xml + "/>";
}

QByteArray trapFile(const QByteArray &readRows, const QByteArray &writeRows)
{
    // The trailing version comment is only input; the saving test shows that a save rewrites it
    // with the model's own swVersion.
    return "<SNMP_Trap><SNMP_Trap_Read>" + readRows + "</SNMP_Trap_Read><SNMP_Trap_Write>" + writeRows +
           "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.100-->";
}

// A model's session with an open project "P" whose files the test writes.
class SnmpTableTest : public testing::Test
{
protected:
    void open(ModelType type)
    {
        // Each call replaces the session, so a loop starts every case on its own model with
        // project "P" reopened, and each case rewrites the files in that folder.
        m_session = std::make_unique<Session>(type, m_workspace.path());
        m_session->start();
        m_folder = m_workspace.makeProject(QStringLiteral("P"));
        m_session->openProject(QStringLiteral("P"));
    }
    void write(const QString &name, const QByteArray &bytes) const
    {
        test::writeAll(QDir(m_folder).filePath(name), bytes);
    }
    void setMapType(const char *value) const
    {
        write(QStringLiteral("ParGen.xml"),
              QByteArray("<Par_Gen><SNMP_MapType>") + value + "</SNMP_MapType></Par_Gen>");
    }
    std::optional<QString> check() const
    {
        // Runs the stored-table checks over the files on disk and returns the first failing
        // message, or nullopt when every check passes.
        return checkStoredGridTable(snmpTrapSchema(m_session->modelType()), *m_session);
    }
    PreparedTable prepared() const
    {
        // Resolves the schema's optional columns and widths for the current model from the
        // project, including its ParGen.xml, and from the session's texts.
        return prepareTable(snmpTrapSchema(m_session->modelType()), m_session->project(), m_session->texts());
    }
    QString text(int entry) const { return m_session->text(entry); }

    test::TempWorkspace m_workspace;
    std::unique_ptr<Session> m_session;
    QString m_folder;
};

TEST_F(SnmpTableTest, OptionalColumnsFollowTheModelAndTheMapType)
{
    struct Case
    {
        ModelType type;
        const char *parGen; // nullptr: no ParGen.xml
        bool onCommand;
        bool conversion;
        int readMnemonic;
        int writeMnemonic;
    };
    const char *map0 = "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>";
    const char *map1 = "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>";
    const char *noKey = "<Par_Gen></Par_Gen>";
    const char *broken = "<Par_Gen><SNMP_MapType>0</Par_Gen>";
    // Across these rows, Conversion is shown for map type 1, a missing ParGen.xml or the broken
    // one, and on 30 and 1018 even with map 0. The read Mnemonic widens by 50 for each hidden
    // optional read column: 180 with both shown, 230 without Conversion, 280 without On_Command as
    // well. The write Mnemonic goes from 500 to 600 when Conversion is hidden.
    const Case cases[] = {
        {17, map1, true, true, 180, 500},   {17, map0, true, false, 230, 600},    {17, nullptr, true, true, 180, 500},
        {17, noKey, true, false, 230, 600}, {17, broken, true, true, 180, 500},   {18, map1, false, true, 180, 500},
        {18, map0, false, false, 280, 600}, {18, nullptr, false, true, 180, 500}, {19, noKey, false, false, 280, 600},
        {30, map0, false, true, 180, 500},  {1018, map0, false, true, 180, 500},  {20, map1, false, false, 280, 600},
        {15, map1, true, false, 230, 600},  {16, map1, true, false, 230, 600},    {32, nullptr, true, false, 230, 600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.type << " " << (c.parGen ? c.parGen : "(no ParGen.xml)"));
        open(c.type);
        // In the nullptr cases ParGen.xml is removed, so a project with no file at all is covered.
        if (c.parGen)
            write(QStringLiteral("ParGen.xml"), c.parGen);
        else
            QFile::remove(QDir(m_folder).filePath(QStringLiteral("ParGen.xml")));
        const PreparedTable table = prepared();
        const QList<ColumnDescriptor> &read = table.schema.grids.at(SnmpReadGrid).columns;
        const QList<ColumnDescriptor> &written = table.schema.grids.at(SnmpWriteGrid).columns;
        EXPECT_EQ(read.at(ReadOnCommand).visible, c.onCommand);
        EXPECT_EQ(read.at(ReadConversion).visible, c.conversion);
        EXPECT_EQ(written.at(WriteConversion).visible, c.conversion);
        EXPECT_EQ(read.at(ReadMnemonic).width, c.readMnemonic);
        EXPECT_EQ(written.at(WriteMnemonic).width, c.writeMnemonic);
        // Both Position lists offer 1024 entries ending at "1023", and the client width stays 1256
        // whichever columns are hidden.
        EXPECT_EQ(read.at(ReadPosition).listEntries.size(), 1024);
        EXPECT_EQ(written.at(WritePosition).listEntries.last(), QStringLiteral("1023"));
        EXPECT_EQ(table.schema.clientWidth, 1256);
    }
}

TEST_F(SnmpTableTest, ChecksRunInOrderOverEnabledRowsWithTheirMessages)
{
    using Changes = QMap<QString, QString>;
    struct Case
    {
        ModelType type;
        Changes read;
        Changes write;
        int entry;            // expected suffix entry after "Error row 1", -1 for none
        QString message = {}; // expected whole message when entry is -1; empty: passes
    };
    const auto c = [](const char *name, const char *value) {
        return Changes{{QString::fromLatin1(name), QString::fromLatin1(value)}};
    };
    // The area overflow messages are fetched per grid instead of being written out, so the cases
    // follow whatever text the table produces.
    const QString readArea = snmpAreaOverflowText(SnmpReadGrid);
    const QString writeArea = snmpAreaOverflowText(SnmpWriteGrid);
    Changes stringRead{{QStringLiteral("Type"), QStringLiteral("string")},
                       {QStringLiteral("NumBits"), QStringLiteral("16")}};
    Changes int64{{QStringLiteral("Type"), QStringLiteral("INT")},
                  {QStringLiteral("Position"), QStringLiteral("1016")},
                  {QStringLiteral("NumBits"), QStringLiteral("64")}};
    Changes pastEnd{{QStringLiteral("Position"), QStringLiteral("1023")},
                    {QStringLiteral("NumBits"), QStringLiteral("16")}};
    // Each case changes one read and one write row built on the valid ones. Worked bounds: an Int
    // of 64 bits at Position 1016 fills bytes 1016 to 1023 and passes, while 16 bits at 1023, or 2
    // bits from Bit 7 of 1023, run past the area. Time 0 and 1000000001 both fail, so both ends of
    // the range are checked. A lower-case "y" in On_Timer counts as ticked and then requires a
    // Time.
    const Case cases[] = {
        {17, {}, {}, -1},
        {17, c("Community_Name", "Pub lic"), {}, 1076},
        {17, c("Type", ""), {}, 1061},
        {17, c("Time", "0"), {}, 1062},
        {17, c("Time", "1000000001"), {}, 1062},
        {17, Changes{{QStringLiteral("On_Timer"), QStringLiteral("y")}, {QStringLiteral("Time"), QString()}}, {}, 1062},
        {17, Changes{{QStringLiteral("On_Timer"), QStringLiteral("N")}, {QStringLiteral("Time"), QString()}}, {}, -1},
        {17, c("Position", ""), {}, 1063},
        {17, c("Bit", ""), {}, 1064},
        {17,
         Changes{{QStringLiteral("Type"), QStringLiteral("String")}, {QStringLiteral("Bit"), QStringLiteral("3")}},
         {},
         1065},
        {17,
         Changes{{QStringLiteral("Type"), QStringLiteral("String")}, {QStringLiteral("NumBits"), QStringLiteral("17")}},
         {},
         1067},
        {17, stringRead, {}, -1},
        {17, c("Type", "OCTET"), {}, -1},
        {17, int64, {}, -1},
        {17, c("NumBits", "65"), {}, 1066},
        {17, c("NumBits", "0"), {}, 1066},
        {17, pastEnd, {}, -1, readArea},
        {17,
         Changes{{QStringLiteral("Position"), QStringLiteral("1023")},
                 {QStringLiteral("Bit"), QStringLiteral("7")},
                 {QStringLiteral("NumBits"), QStringLiteral("1")}},
         {},
         -1},
        {17,
         Changes{{QStringLiteral("Position"), QStringLiteral("1023")},
                 {QStringLiteral("Bit"), QStringLiteral("7")},
                 {QStringLiteral("NumBits"), QStringLiteral("2")}},
         {},
         -1,
         readArea},
        {17, c("Position", "-4"), {}, -1, readArea},
        {17, c("Description", "Temp"), {}, 1077},
        {17, c("Description", "tEMP"), {}, -1},
        {17, c("IP_Address", "192.168.1"), {}, 1068},
        {17, c("IP_Address", "192.168.1.256"), {}, 1068},
        {17, c("IP_Address", "0xC0.168.1.1"), {}, -1},
        {17, c("IP_Address", ""), {}, 1068},
        {17, c("Conversion", ""), {}, 1085},
        {30, c("Conversion", "-"), {}, -1}, // absent: "None"
        {30, c("Conversion", ""), {}, 1085},
        {20, c("Conversion", ""), {}, -1}, // no Conversion column on 20
        {17, {}, c("Community_Name", "x-y"), 1078},
        {17, {}, c("Type", ""), 1069},
        {17, {}, c("Position", ""), 1070},
        {17, {}, c("Bit", ""), 1071},
        {17, {}, c("Bit", "1"), 1072},
        {17,
         {},
         Changes{{QStringLiteral("Type"), QStringLiteral("Int")}, {QStringLiteral("NumBits"), QStringLiteral("65")}},
         1073},
        {17, {}, c("NumBits", "0"), 1074},
        {17, {}, c("Position", "1021"), -1, writeArea},
        {17, {}, c("Description", "Label"), 1079},
        {17, {}, c("Conversion", ""), 1086},
        // A disabled row is saved but not checked, in any case of "N".
        {17,
         Changes{{QStringLiteral("Enable"), QStringLiteral("n")},
                 {QStringLiteral("Community_Name"), QStringLiteral("bad name")}},
         {},
         -1},
        {17, {}, Changes{{QStringLiteral("Enable"), QStringLiteral("N")}, {QStringLiteral("Type"), QString()}}, -1},
        // The read grid comes first.
        {17, c("Type", ""), c("Type", ""), 1061},
        // Descriptions must differ across both grids; disabled rows do not count.
        {17, {}, c("Description", "temp"), -1, QStringLiteral("Error!! The Descriptions must be all differents")},
        {17, c("Enable", "N"), c("Description", "temp"), -1},
    };
    for (const Case &test : cases) {
        // The trace prints both row elements so that a failing case can be picked out of the list.
        SCOPED_TRACE(testing::Message() << "model " << test.type << " read " << row(kValidRead, test.read).toStdString()
                                        << " write " << row(kValidWrite, test.write).toStdString());
        open(test.type);
        // Map type 1 is written first so that models able to show Conversion do show it and its
        // check runs; on 20 there is no Conversion column, so an empty Conversion passes.
        setMapType("1");
        write(kSnmpTrapFile, trapFile(row(kValidRead, test.read), row(kValidWrite, test.write)));
        const std::optional<QString> failure = check();
        QString expected = test.message;
        // With an entry, the expectation is entry 1060, the row number 1, then that entry. A whole
        // message beginning with "!" gets the same row 1 prefix, other messages such as the
        // Descriptions one compare unchanged, and an empty expectation means no message.
        if (test.entry >= 0)
            expected = text(1060) + u'1' + text(test.entry);
        else if (!expected.isEmpty() && expected.startsWith(u'!'))
            expected = text(1060) + u'1' + expected;
        EXPECT_EQ(failure.value_or(QString()), expected);
    }
}

TEST_F(SnmpTableTest, MessagesNameTheGridRowAndKeepTheirWording)
{
    open(18);
    setMapType("0"); // no Conversion column: no conversion check
    // The first read row is disabled, and map type 0 on 18 skips the second row's empty
    // Conversion. The first failure is therefore the write grid's row 2, whose Description "Bad"
    // starts in upper case, and the message names that grid and row.
    write(kSnmpTrapFile,
          trapFile(row(kValidRead, {{QStringLiteral("Enable"), QStringLiteral("N")}}) +
                       row(kValidRead, {{QStringLiteral("Conversion"), QString()},
                                        {QStringLiteral("Description"), QStringLiteral("t2")}}),
                   row(kValidWrite) + row(kValidWrite, {{QStringLiteral("Description"), QStringLiteral("Bad")}})));
    EXPECT_EQ(check(), QStringLiteral("Error row 2!! [SNMP Write] Descrtiption is not correct (allowed characters are "
                                      "\"a\"..\"z\", \"A\"..\"Z\" and \"0\"..\"9\"). First character must be a letter "
                                      "and must be lowercase"));
    // Two enabled rows without description share the empty name.
    write(kSnmpTrapFile, trapFile(row(kValidRead, {{QStringLiteral("Description"), QString()}}) +
                                      row(kValidRead, {{QStringLiteral("Description"), QString()}}),
                                  {}));
    EXPECT_EQ(check(), QStringLiteral("Error!! The Descriptions must be all differents"));
}

TEST_F(SnmpTableTest, RowIndexNumbersTheEnabledRowsOnly)
{
    open(17);
    const PreparedTable table = prepared();
    TableData data = makeTableData(table.schema);
    for (const int grid : {SnmpReadGrid, SnmpWriteGrid}) {
        const RowLabels &labels = table.schema.grids.at(grid).rowLabels;
        ASSERT_TRUE(labels);
        // A new table's rows are all enabled, so the labels run from 1 to 256, matching
        // kSnmpTrapRows.
        QStringList shown = labels(data[grid]);
        ASSERT_EQ(shown.size(), kSnmpTrapRows);
        EXPECT_EQ(shown.first(), QStringLiteral("1"));
        EXPECT_EQ(shown.last(), QStringLiteral("256"));
        // Only enabled rows are numbered: once row index 1 is "N", the labels read 1, blank, 2, 3,
        // lower-case "y" still counts as enabled, and the last of the 256 rows becomes 255.
        data[grid].setCell(1, 0, QStringLiteral("N"));
        data[grid].setCell(3, 0, QStringLiteral("y"));
        shown = labels(data[grid]);
        EXPECT_EQ(shown.mid(0, 4),
                  (QStringList{QStringLiteral("1"), QString(), QStringLiteral("2"), QStringLiteral("3")}));
        EXPECT_EQ(shown.last(), QStringLiteral("255"));
    }
}

TEST_F(SnmpTableTest, AbsentAttributesLoadAsDefaultsAndEveryAttributeIsWritten)
{
    for (const ModelType type : {18, 20}) {
        SCOPED_TRACE(type);
        open(type);
        // Model 20 has no Conversion column at all, yet both models load and save Conversion as
        // "None".
        setMapType("0"); // 18: the Conversion columns hidden, still written
        write(kSnmpTrapFile, "<SNMP_Trap><SNMP_Trap_Read><row Community_Name=\"Public\"/></SNMP_Trap_Read>"
                             "<SNMP_Trap_Write><row Community_Name=\"Private\"/></SNMP_Trap_Write></SNMP_Trap>");
        const TableSchema schema = snmpTrapSchema(type);
        PreparedTable table = prepared();
        TableData data = makeTableData(table.schema);
        // A row holding only Community_Name loads with Enable "Y", the three On_* cells "N",
        // Conversion "None" and every other cell empty, in kValidRead's attribute order.
        const TableLoad load = loadTable(table.schema, QDir(m_folder).filePath(kSnmpTrapFile), data);
        ASSERT_TRUE(load.complete()) << load.message().toStdString();
        EXPECT_EQ(data[SnmpReadGrid].rowCells(0),
                  (QStringList{QStringLiteral("Y"), QStringLiteral("Public"), QString(), QStringLiteral("N"),
                               QStringLiteral("N"), QStringLiteral("N"), QString(), QString(), QString(), QString(),
                               QString(), QString(), QStringLiteral("None"), QString()}));
        EXPECT_EQ(data[SnmpWriteGrid].cell(0, WriteConversion), QStringLiteral("None"));
        // The rows a new grid starts with: enabled, boxes unticked.
        EXPECT_EQ(data[SnmpReadGrid].cell(1, ReadEnable), QStringLiteral("Y"));
        EXPECT_EQ(data[SnmpReadGrid].cell(1, ReadOnTimer), QStringLiteral("N"));

        // Disabled rows pass the checks and are saved with every attribute.
        write(kSnmpTrapFile,
              "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"N\" Community_Name=\"Public\"/></SNMP_Trap_Read>"
              "<SNMP_Trap_Write><row Enable=\"N\" Community_Name=\"Private\"/></SNMP_Trap_Write></SNMP_Trap>");
        // The save goes through the unprepared schema and the file just written. Disabled rows
        // pass even with Type and Position empty, and are written with every attribute in schema
        // order and the model's own version trailer.
        auto saved = saveStoredGridTable(schema, *m_session);
        ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
        EXPECT_EQ(test::readAll(saved.value()),
                  QByteArray("<SNMP_Trap><SNMP_Trap_Read><row Enable=\"N\" Community_Name=\"Public\" Type=\"\" "
                             "On_Change=\"N\" On_Command=\"N\" On_Timer=\"N\" Time=\"\" Position=\"\" Bit=\"\" "
                             "NumBits=\"\" Description=\"\" IP_Address=\"\" Conversion=\"None\" Mnemonic=\"\"/>"
                             "</SNMP_Trap_Read><SNMP_Trap_Write><row Enable=\"N\" Community_Name=\"Private\" "
                             "Type=\"\" Position=\"\" Bit=\"\" NumBits=\"\" Description=\"\" Conversion=\"None\" "
                             "Mnemonic=\"\"/></SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = ") +
                      m_session->model().swVersion.toUtf8() + "-->");
    }
}

TEST_F(SnmpTableTest, TheNineModelsWithTheStepHaveTheTable)
{
    for (const ModelType type : catalogue::allModelTypes()) {
        // For every catalogued model, the registry knows snmp_trap.xml exactly when
        // hasSnmpAccessTable is true. A model with the table gets an empty swVersion in its
        // schema, and any other model gets "1.202".
        const bool has = tableSchema(type, QStringLiteral("snmp_trap.xml")).has_value();
        EXPECT_EQ(has, hasSnmpAccessTable(type)) << type;
        EXPECT_EQ(snmpTrapSchema(type).swVersion, hasSnmpAccessTable(type) ? QString() : QStringLiteral("1.202"))
            << type;
    }
}

} // namespace
