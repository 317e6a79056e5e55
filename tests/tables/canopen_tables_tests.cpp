// The CANopen tables of model types 8 and 24: their files, limits, checks in order with their
// texts, and the fixed restart rows.

#include "lang/text_table.h"
#include "project/session.h"
#include "project/workspace.h"
#include "support/test_support.h"
#include "tables/canopen/canopen_tables.h"
#include "tables/table_checks.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::tables;
using namespace tessaro::tables::canopen;

namespace {

// Tests the CANopen tables of model types 8 and 24: which table files each model registers, how
// their grids are laid out, the order and wording of the row checks, and how files are loaded and
// saved. A fixture creates a fresh workspace with project "P" for each test. It can also write a
// ParGen.xml whose two area sizes set the address limits. Each check case builds a schema,
// prepares it against that project, fills rows through makeTableData and setRowCells, and compares
// the first failure reported by runChecks. Rows may list fewer cells than the grid has columns.
QStringList cells(std::initializer_list<const char *> texts)
{
    QStringList list;
    for (const char *text : texts)
        list << QString::fromLatin1(text);
    return list;
}

// Collects the attribute names in column order, so a comparison with an expected list checks both
// the names and their order.
QStringList attributes(const GridSchema &grid)
{
    QStringList names;
    for (const ColumnDescriptor &column : grid.columns)
        names << column.attribute;
    return names;
}

// A project folder, optionally with a ParGen.xml giving the two area sizes.
class CanopenTableTest : public ::testing::Test
{
protected:
    // Writes ParGen.xml with the input and output area sizes; a null pointer leaves that element
    // out, which the fallback test uses. It must run before prepareTable, because each preparation
    // reads the file anew.
    void setAreas(const char *in, const char *out)
    {
        QByteArray xml = "<Par_Gen>";
        if (in)
            xml += QByteArray("<PROFINET_NB_IN>") + in + "</PROFINET_NB_IN>";
        if (out)
            xml += QByteArray("<PROFINET_NB_OUT>") + out + "</PROFINET_NB_OUT>";
        test::writeAll(QDir(folder).filePath(QStringLiteral("ParGen.xml")), xml + "</Par_Gen>");
    }
    // The first failing check of the table, prepared for the project, with one row in the
    // first row of a grid; "" when all pass.
    QString firstFailure(const TableSchema &schema, int grid, const QStringList &row)
    {
        // The table is prepared afresh on every call, so limits always reflect the ParGen.xml on
        // disk at this moment.
        PreparedTable prepared = prepareTable(schema, project(), texts);
        TableData data = makeTableData(prepared.schema);
        // Only row 0 of the chosen grid is filled; every other row and the other grid stay empty,
        // so no check fires outside the row under test.
        data[grid].setRowCells(0, row);
        const auto failure = runChecks(prepared.schema, data, prepared.context);
        return failure ? failure->message : QString();
    }
    // Opens project "P" under the workspace's PROJECTS folder; this is the same project whose
    // folder the member initialiser below creates.
    ProjectState project() const
    {
        ProjectState state;
        state.open(workspace.path() + QStringLiteral("/PROJECTS"), QStringLiteral("P"));
        return state;
    }

    test::TempWorkspace workspace;
    // Must stay declared after workspace: members initialise in declaration order and makeProject
    // needs the workspace to exist.
    QString folder = workspace.makeProject(QStringLiteral("P"));
    TextTable texts;
};

} // namespace

// Model 8 registers five files and model 24 only the three object tables. The comparison is on
// ordered lists, so the registration order is part of what is tested.
TEST(CanopenTableFiles, RegisteredPerModelInTheOrderOfTheProjectFiles)
{
    auto names = [](ModelType type) {
        QStringList list;
        for (const StoredTable &table : storedTables(type))
            list << table.fileName;
        return list;
    };
    EXPECT_EQ(names(8), QStringList({kSdoServerFile, kSdoClientFile, kPdoFile, kRestartFile, kNodeGuardFile}));
    EXPECT_EQ(names(24), QStringList({kSdoServerFile, kSdoClientFile, kPdoFile}));
    // Model 24 has no node-guarding schema at all, not merely an unregistered one.
    EXPECT_FALSE(tableSchema(24, kNodeGuardFile));
}

TEST(CanopenTableFiles, GridsHoldTheirRowsAndAttributesInColumnOrder)
{
    const QStringList server = {QStringLiteral("Index"),      QStringLiteral("SubIndex"),
                                QStringLiteral("NByte"),      QStringLiteral("Address_B1"),
                                QStringLiteral("Address_B2"), QStringLiteral("Address_B3"),
                                QStringLiteral("Address_B4"), QStringLiteral("Mnemonic")};
    const QStringList clientRead = {QStringLiteral("Device_ID"),  QStringLiteral("Index"),
                                    QStringLiteral("SubIndex"),   QStringLiteral("NByte"),
                                    QStringLiteral("Poll_Time"),  QStringLiteral("Address_B1"),
                                    QStringLiteral("Address_B2"), QStringLiteral("Address_B3"),
                                    QStringLiteral("Address_B4"), QStringLiteral("Mnemonic")};
    // The write tab inserts On_Change at index 5, just after Poll_Time and before Address_B1.
    QStringList clientWrite = clientRead;
    clientWrite.insert(5, QStringLiteral("On_Change"));
    QStringList receive = {QStringLiteral("COB-ID"), QStringLiteral("Dimension")};
    for (int b = 1; b <= 8; ++b)
        receive << QStringLiteral("Address_B%1").arg(b);
    // Transmit is copied before Receive gets its tail, so both share COB-ID, Dimension and
    // Address_B1..B8 and differ only after them.
    QStringList transmit = receive;
    receive << QStringLiteral("TimeOut") << QStringLiteral("Mnemonic");
    transmit << QStringLiteral("Send_Time") << QStringLiteral("On_Change") << QStringLiteral("Mnemonic");

    struct Case
    {
        TableSchema schema;
        QStringList groups;
        int rows;
        QList<QStringList> attributes;
    };
    // Each case gives the row count shared by both grids of its schema: 500 for the SDO server,
    // 256 for the SDO client and 30 for the PDO table. The client is taken from model 24 and the
    // others from model 8.
    const Case cases[] = {
        {sdoServerSchema(8), {QStringLiteral("SDO_Read"), QStringLiteral("SDO_Write")}, 500, {server, server}},
        {sdoClientSchema(24),
         {QStringLiteral("SDO_Read"), QStringLiteral("SDO_Write")},
         256,
         {clientRead, clientWrite}},
        {pdoSchema(8), {QStringLiteral("Receive_PDO"), QStringLiteral("Transmit_PDO")}, 30, {receive, transmit}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.schema.fileName.toStdString());
        // All three object tables share one root element, carry no version comment, disallow
        // copy-paste and have the same client width.
        EXPECT_EQ(c.schema.rootElement, QStringLiteral("EtherNetIP_to_SDO_CANopen"));
        EXPECT_FALSE(c.schema.swVersionComment);
        EXPECT_FALSE(c.schema.copyPaste);
        EXPECT_EQ(c.schema.clientWidth, 798);
        ASSERT_EQ(c.schema.grids.size(), 2);
        for (int g = 0; g < 2; ++g) {
            const GridSchema &grid = c.schema.grids.at(g);
            EXPECT_EQ(grid.groupElement, c.groups.at(g));
            EXPECT_EQ(grid.rowCount, c.rows);
            EXPECT_EQ(attributes(grid), c.attributes.at(g));
            // Every column is required (no absent text). This is why a file row lacking an
            // attribute fails to load in the last test.
            for (const ColumnDescriptor &column : grid.columns)
                EXPECT_FALSE(column.absentText) << "required: " << column.attribute.toStdString();
        }
    }
}

TEST_F(CanopenTableTest, SdoServerChecksInOrderWithTheTabTexts)
{
    // Input area 100 and output area 50 bound the server's Read tab at 0..99 and its Write tab at
    // 0..49, as the address cases show.
    setAreas("100", "50");
    const TableSchema schema = sdoServerSchema(8);
    // Both excluded Index ranges share one message, so a hit in either range reads the same.
    const QString index7 =
        QStringLiteral("!! [SDO in Read] Index must be different from 0x7000 to 0x701D and from 0x7050 to 0x706D");
    struct Case
    {
        int grid;
        QStringList row;
        QString message;
    };
    // 0x701D is the last excluded index of the first range and 0x701E the first allowed one after
    // it; 0x706E is the first allowed index after the second range. 0x1FFF is one below the lower
    // bound.
    const Case cases[] = {
        {0, cells({"0x1FFF", "0", "1", "0"}),
         QStringLiteral("Error row 1!! [SDO in Read] Index must be between 0x2000 and 0x7FFF")},
        {0, cells({"0x701D", "0", "1", "0"}), QStringLiteral("Error row 1") + index7},
        {0, cells({"0x701E", "0", "1", "0"}), QString()},
        {0, cells({"0x706E", "0", "1", "0"}), QString()},
        // The Write tab's own entry 538 names the Read tab; the text is kept as it stands.
        {1, cells({"0x7050", "0", "1", "0"}), QStringLiteral("Error row 1") + index7},
        {1, cells({"0x8000", "0", "1", "0"}),
         QStringLiteral("Error row 1!! [SDO in Write] Index must be between 0x2000 and 0x7FFF")},
        // Index before SubIndex before N Byte.
        {0, cells({"0x2000", "256", "3", "0"}),
         QStringLiteral("Error row 1!! [SDO in Read] SubIndex must be between 0x00 and 0xFF")},
        {1, cells({"0x2000", "0xFF", "3", "0"}),
         QStringLiteral("Error row 1!! [SDO in Write] N Byte must be 1 or 2 or 4")},
        // Two bytes: Add Byte3 empty passes; Add Byte2 is checked against the tab's area.
        {0, cells({"0x2000", "1", "2", "99", "0", "", ""}), QString()},
        {0, cells({"0x2000", "1", "2", "99", "100"}),
         QStringLiteral("Error row 1!! [SDO in Read] Address Byte2 must be between 0 and 99")},
        {1, cells({"0x2000", "1", "4", "0", "1", "2", "50"}),
         QStringLiteral("Error row 1!! [SDO in Write] Address Byte4 must be between 0 and 49")},
        {1, cells({"0x2000", "1", "1", "x"}),
         QStringLiteral("Error row 1!! [SDO in Write] Address Byte1 must be between 0 and 49")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.join(u' ').toStdString());
        EXPECT_EQ(firstFailure(schema, c.grid, c.row), c.message);
    }
}

TEST_F(CanopenTableTest, SdoClientAreasAndPollTimesDifferPerTab)
{
    // For the client the areas swap roles compared with the server: Read addresses are bounded by
    // the output area (0..19) and Write addresses by the input area (0..9).
    setAreas("10", "20");
    const TableSchema schema = sdoClientSchema(8);
    struct Case
    {
        int grid;
        QStringList row;
        QString message;
    };
    const Case cases[] = {
        // Reads land in the area sent to the controller (20 bytes), writes come from the other (10).
        {0, cells({"5", "0x1000", "0", "1", "1", "15"}), QString()},
        {1, cells({"5", "0x1000", "0", "1", "0", "Y", "15"}),
         QStringLiteral("Error row 1!! [SDO Write] Address Byte1 must be between 0 and 9")},
        {0, cells({"5", "0x0FFF", "0", "1", "1", "0"}),
         QStringLiteral("Error row 1!! [SDO Read] Index must be between 0x1000 and 0xFFFF")},
        {0, cells({"0", "0x2000", "0", "1", "1", "0"}),
         QStringLiteral("Error row 1!! [SDO Read] Device ID must be between 1 and 127")},
        {1, cells({"128", "0x2000", "0", "1", "0", "N", "0"}),
         QStringLiteral("Error row 1!! [SDO Write] Device ID must be between 1 and 127")},
        {0, cells({"1", "0x2000", "0", "1", "0", "0"}),
         QStringLiteral("Error row 1!! [SDO Read] Poll Time must be between 1 and 100000000")},
        {1, cells({"1", "0x2000", "0", "1", "0", "", "0"}), QString()},
        {1, cells({"1", "0x2000", "0", "1", "100000001", "", "0"}),
         QStringLiteral("Error row 1!! [SDO Write] Poll Time must be between 0 and 100000000")},
        {1, cells({"1", "0x2000", "0", "2", "5", "", "9", ""}),
         QStringLiteral("Error row 1!! [SDO Write] Address Byte2 must be between 0 and 9")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.join(u' ').toStdString());
        EXPECT_EQ(firstFailure(schema, c.grid, c.row), c.message);
    }
}

TEST_F(CanopenTableTest, PdoAddressesFollowTheDimensionAndNoParGenGives1440Bytes)
{
    // No setAreas here, so no ParGen.xml exists and both tabs fall back to 1440 bytes, giving
    // addresses 0..1439.
    const TableSchema schema = pdoSchema(24);
    // Address_B1..B7 hold 0..6 and B8 is empty, so Dimension 8 makes B8 required and fails. The
    // copy with Dimension 7 stops before B8 and passes.
    QStringList eight = cells({"0x181", "8", "0", "1", "2", "3", "4", "5", "6", "", "0"});
    QStringList seven = eight;
    seven[PdoDimension] = QStringLiteral("7");
    // Upper bounds exactly: B1 at 1439 and Send_Time at 100000000 both pass. The copy below with
    // B1 at 1440 fails.
    QStringList high = cells({"0x181", "1", "1439", "", "", "", "", "", "", "", "100000000", "Y"});
    QStringList over = high;
    over[PdoAddressB1] = QStringLiteral("1440");
    struct Case
    {
        int grid;
        QStringList row;
        QString message;
    };
    const Case cases[] = {
        {0, eight, QStringLiteral("Error row 1!! [Receive PDO] Address Byte8 must be between 0 and 1439")},
        {0, seven, QString()},
        {1, high, QString()},
        {1, over, QStringLiteral("Error row 1!! [Transmit PDO] Address Byte1 must be between 0 and 1439")},
        {0, cells({"0x800", "1", "0", "", "", "", "", "", "", "", "0"}),
         QStringLiteral("Error row 1!! [Receive PDO] COB-ID must be between 0x000 and 0x7FF")},
        {1, cells({"0x7FF", "9"}), QStringLiteral("Error row 1!! [Transmit PDO] Dimension must be between 1 and 8")},
        {0, cells({"1", "1", "0", "", "", "", "", "", "", "", "-1"}),
         QStringLiteral("Error row 1!! [Receive PDO] TimeOut must be between 0 and 100000000")},
        {1, cells({"1", "1", "0", "", "", "", "", "", "", "", "x"}),
         QStringLiteral("Error row 1!! [Transmit PDO] Send Time must be between 0 and 100000000")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.join(u' ').toStdString());
        EXPECT_EQ(firstFailure(schema, c.grid, c.row), c.message);
    }
    // A key of blanks ends the used part: the bad row below it is neither checked nor saved.
    PreparedTable prepared = prepareTable(schema, project(), texts);
    TableData data = makeTableData(prepared.schema);
    data[0].setRowCells(0, seven);
    // A key of only spaces counts as blank, so the invalid Dimension 9 on this row is never
    // checked either.
    data[0].setRowCells(1, cells({"   ", "9"}));
    data[0].setRowCells(2, eight);
    EXPECT_FALSE(runChecks(prepared.schema, data, prepared.context));
    // Only row 0 counts as used, because the scan stops at the first blank key.
    EXPECT_EQ(usedRowCount(prepared.schema.grids.at(0), data.at(0)), 1);
}

TEST_F(CanopenTableTest, TabsAreCheckedInOrderAndAreasFallBackWhenTheKeyIsMissing)
{
    setAreas("8", nullptr); // PROFINET_NB_OUT missing: 1440
    const TableSchema schema = sdoServerSchema(8);
    PreparedTable prepared = prepareTable(schema, project(), texts);
    // Area 8 gives the highest address 7; the missing output element gives 1440 bytes, so 1439.
    EXPECT_EQ(prepared.context.limit(kInputLimit), 7);
    EXPECT_EQ(prepared.context.limit(kOutputLimit), 1439);
    TableData data = makeTableData(prepared.schema);
    // Rows are filled out of tab order on purpose: the failure must still come from the Read tab
    // (grid 0), showing tabs are checked in index order.
    data[1].setRowCells(0, cells({"0x1000"}));                // Write tab, row 1: bad index
    data[0].setRowCells(0, cells({"0x2000", "0", "1", "7"})); // Read tab passes ...
    data[0].setRowCells(1, cells({"0x2000", "1", "1", "8"})); // ... until row 2
    const auto failure = runChecks(prepared.schema, data, prepared.context);
    ASSERT_TRUE(failure);
    // Row numbers in messages are 1-based, so data row 1 reads "row 2".
    EXPECT_EQ(failure->message, QStringLiteral("Error row 2!! [SDO in Read] Address Byte1 must be between 0 and 7"));
    EXPECT_EQ(failure->grid, 0);
}

TEST_F(CanopenTableTest, NodeGuardingChecksEachUsedRowAndEndsAtABlankDeviceId)
{
    const TableSchema schema = nodeGuardSchema(8);
    struct Case
    {
        int row; // row index that gets the row under test; rows above are valid
        QStringList cells;
        QString message;
    };
    const Case cases[] = {
        {0, cells({"128", "100", "3"}), QStringLiteral("Error row 1!! Device ID must be between 1 and 127")},
        {1, cells({"5", "0", "3"}), QStringLiteral("Error row 2!! Guard Time must be between 1 and 65535 ms")},
        {0, cells({"5", "65535", "256"}),
         QStringLiteral("Error row 1!! Life Time Factor must be between 1 and 255 ms")},
        {31, cells({"127", "1", "0"}), QStringLiteral("Error row 32!! Life Time Factor must be between 1 and 255 ms")},
        {2, cells({"  ", "0", "0"}), QString()}, // blanks end the table
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        PreparedTable prepared = prepareTable(schema, project(), texts);
        TableData data = makeTableData(prepared.schema);
        // Rows above the one under test get valid values, so any failure can only come from the
        // tested row.
        for (int row = 0; row < c.row; ++row)
            data[0].setRowCells(row, cells({"1", "100", "3"}));
        data[0].setRowCells(c.row, c.cells);
        // Row 999 with zeros would fail if reached. The bound keeps this extra row inside the grid
        // when the row under test has no row after it.
        if (c.row + 1 < kNodeGuardRows)
            data[0].setRowCells(c.row + 1, cells({"999", "0", "0"})); // below a blank key: never checked
        const auto failure = runChecks(prepared.schema, data, prepared.context);
        EXPECT_EQ(failure ? failure->message : QString(), c.message);
    }
}

TEST_F(CanopenTableTest, NodeGuardingReadsOptionalAttributesAndSavesTheUsedRowsWithItsVersion)
{
    // Unlike the object files, node-guarding attributes are optional: a missing one loads as an
    // empty cell instead of failing the load.
    const QString path = QDir(folder).filePath(kNodeGuardFile);
    test::writeAll(path, "<Node_Guarding><row NodeID=\"3\" LifeTimeFactor=\"2\"/><row GuardTime=\"7\"/>"
                         "<row NodeID=\"4\" GuardTime=\"9\" LifeTimeFactor=\"1\" Mnemonic=\"m\"/></Node_Guarding>");
    const TableSchema schema = nodeGuardSchema(8);
    TableData data = makeTableData(schema);
    ASSERT_TRUE(loadTable(schema, path, data).complete());
    // Cells follow column order NodeID, GuardTime, LifeTimeFactor, Mnemonic, so the absent
    // GuardTime and Mnemonic of the first row appear as "".
    EXPECT_EQ(data[0].rowCells(0), cells({"3", "", "2", ""}));
    EXPECT_EQ(data[0].rowCells(1), cells({"", "7", "", ""}));
    // Only the first row is saved: the second has an empty NodeID, which ends the used part, so
    // the complete third row is dropped. Absent attributes are written as empty strings, and the
    // version comment shows 1.503 even though 1.000 was passed in.
    EXPECT_EQ(tableFileBytes(schema, data, tableSwVersion(schema, QStringLiteral("1.000"))),
              QByteArray("<Node_Guarding><row NodeID=\"3\" GuardTime=\"\" LifeTimeFactor=\"2\" Mnemonic=\"\"/>"
                         "</Node_Guarding><!--SW_VERSION = 1.503-->"));
}

TEST_F(CanopenTableTest, RestartListKeepsAll127NodesWhateverTheFileHolds)
{
    const QString path = QDir(folder).filePath(kRestartFile);
    // The file holds ten rows; row 3 lacks Enable_ReStart to show the default applied on load.
    QByteArray file = "<Enable_ReStart_CANopen>";
    for (int n = 1; n <= 10; ++n)
        file += n == 3 ? "<row Mnemonic=\"three\"/>" : "<row Enable_ReStart=\"Y\" Mnemonic=\"\"/>";
    test::writeAll(path, file + "</Enable_ReStart_CANopen>");
    const TableSchema schema = restartSchema(8);
    TableData data = makeTableData(schema);
    ASSERT_TRUE(loadTable(schema, path, data).complete());
    // The missing flag loads as "N" while the mnemonic "three" is kept.
    EXPECT_EQ(data[0].rowCells(2), cells({"N", "three"}));
    EXPECT_EQ(data[0].rowCells(9), cells({"Y", ""}));
    // Index 10 lies beyond the file's rows and still holds "N" with an empty mnemonic.
    EXPECT_EQ(data[0].rowCells(10), cells({"N", ""}));
    // The saved count is the full 127 rows, independent of how many rows were filled or loaded.
    EXPECT_EQ(savedRowCount(schema.grids.first(), data.first()), 127);

    QByteArray expected = "<Enable_ReStart_CANopen>";
    // The expected output repeats the loaded values for rows 1..10 and writes defaults for rows
    // 11..127.
    for (int n = 1; n <= 127; ++n)
        expected += n == 3    ? "<row Enable_ReStart=\"N\" Mnemonic=\"three\"/>"
                    : n <= 10 ? "<row Enable_ReStart=\"Y\" Mnemonic=\"\"/>"
                              : "<row Enable_ReStart=\"N\" Mnemonic=\"\"/>";
    EXPECT_EQ(tableFileBytes(schema, data, tableSwVersion(schema, QStringLiteral("1.000"))),
              expected + "</Enable_ReStart_CANopen><!--SW_VERSION = 1.503-->");
}

TEST_F(CanopenTableTest, ObjectFilesRefuseAMissingAttributeAndCarryNoVersionComment)
{
    const QString path = QDir(folder).filePath(kPdoFile);
    test::writeAll(path, "<EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID=\"1\"/></Receive_PDO>"
                         "</EtherNetIP_to_SDO_CANopen>");
    const TableSchema schema = pdoSchema(8);
    TableData data = makeTableData(schema);
    // The row has only COB-ID; since every PDO column is required, the load reports incomplete.
    EXPECT_FALSE(loadTable(schema, path, data).complete());

    // Data is rebuilt so that nothing partly loaded from the rejected file leaks into the saved
    // bytes.
    data = makeTableData(schema);
    data[1].setRowCells(0, cells({"0x181", "1", "4", "", "", "", "", "", "", "", "10", "Y", "t"}));
    // No version comment follows the root even though a version is passed, and the empty Receive
    // grid is still written as a self-closing element.
    EXPECT_EQ(tableFileBytes(schema, data, QStringLiteral("1.503")),
              QByteArray("<EtherNetIP_to_SDO_CANopen><Receive_PDO/><Transmit_PDO><row COB-ID=\"0x181\" "
                         "Dimension=\"1\" Address_B1=\"4\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" "
                         "Address_B5=\"\" Address_B6=\"\" Address_B7=\"\" Address_B8=\"\" Send_Time=\"10\" "
                         "On_Change=\"Y\" Mnemonic=\"t\"/></Transmit_PDO></EtherNetIP_to_SDO_CANopen>"));
}
