/*
 * Checks and saving of the DeviceNet network table, together with the DeviceNetOffsets model that
 * joins three project files. Table tests fill TableData built from networkSchema() row by row, run
 * runChecks for the first failure message, and compare tableFileBytes with reference files in the
 * test data folder. The offsets tests write ParGen.xml, DNETM_Net.xml and DNETM_DefOff.xml into a
 * project folder and load them in that order. Loading sizes the offset lists of each network slave
 * by position, and fileBytes writes them back. The file ends with the model-one table registry,
 * which runs the same checks on the stored files.
 */
#include "lang/text_table.h"
#include "project/session.h"
#include "support/test_support.h"
#include "tables/devicenet/devicenet_files.h"
#include "tables/devicenet/devicenet_network_table.h"
#include "tables/devicenet/devicenet_offsets.h"
#include "tables/table_checks.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::tables;
using namespace tessaro::tables::devicenet;

namespace {

// Builds only the ID, NB_IN and NB_OUT cells; both byte counts default to "1", which always
// passes.
QStringList slaveRow(const char *id, const char *in = "1", const char *out = "1")
{
    return {QString::fromLatin1(id), QString::fromLatin1(in), QString::fromLatin1(out)};
}

// "0x3F" passes as ID 63, since that case fails on NB_IN instead. 65535 is accepted and 65536
// refused. Row index 63 is checked too, so the table holds at least 64 rows.
TEST(DeviceNetNetwork, ChecksIdAndByteCountsWithTheirMessages)
{
    struct Case
    {
        int row; // 0-based row that gets the bad value; rows above are valid
        QStringList cells;
        QString message;
    };
    const Case cases[] = {
        {0, slaveRow("64"), QStringLiteral("Error in row 1!! ID must be 0 or 63")},
        {0, slaveRow("-1"), QStringLiteral("Error in row 1!! ID must be 0 or 63")},
        {2, slaveRow("0x3F", "65536"), QStringLiteral("Error in row 3!! Number Byte IN must be 0 or 65535")},
        {0, slaveRow("1", "0", "many"), QStringLiteral("Error in row 1!! Number Byte OUT must be 0 or 65535")},
        {63, slaveRow("63", "1", "65536"), QStringLiteral("Error in row 64!! Number Byte OUT must be 0 or 65535")},
        {63, slaveRow("0", "65535", "0"), QString()},
    };
    TextTable texts;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        TableData data = makeTableData(networkSchema());
        // The rows above the tested one get a valid ID 5, so the first failure is always at c.row.
        // The message counts rows from 1: index 2 is reported as "row 3".
        for (int row = 0; row < c.row; ++row)
            data[0].setRowCells(row, slaveRow("5"));
        data[0].setRowCells(c.row, c.cells);
        CheckContext context;
        context.texts = &texts;
        const auto failure = runChecks(networkSchema(), data, context);
        // No failure is compared as an empty message, which is what the last case expects.
        EXPECT_EQ(failure ? failure->message : QString(), c.message);
    }
}

// Row 3 has an empty ID, so row 4 is not saved even though it is valid. The quotes in "Drive
// \"A\"" must come out escaped as in the reference file.
TEST(DeviceNetNetwork, SavesRowsUpToTheFirstEmptyIdWithTheAttributesInOrder)
{
    TableData data = makeTableData(networkSchema());
    data[0].setRowCells(0, {QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("8"), QStringLiteral("Y"),
                            QStringLiteral("N"), QStringLiteral("Valve island")});
    data[0].setRowCells(1, {QStringLiteral("0x0A"), QStringLiteral("0"), QStringLiteral("2"), QString(), QString(),
                            QString()}); // check boxes never touched stay empty
    data[0].setRowCells(2, {QStringLiteral("63"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("N"),
                            QStringLiteral("Y"), QStringLiteral("Drive \"A\"")});
    data[0].setRowCells(4, {QStringLiteral("7"), QStringLiteral("1"), QStringLiteral("1")}); // after the empty ID
    EXPECT_EQ(tableFileBytes(networkSchema(), data, QStringLiteral("1.102")),
              test::readAll(test::dataDir() + QStringLiteral("/tables/DNETM_Net.xml")));
}

class DeviceNetOffsetsFiles : public ::testing::Test
{
protected:
    QString path(const char *name) const { return QDir(folder).filePath(QString::fromLatin1(name)); }
    // The three paths are passed as the ParGen, network and offsets files, in that order.
    Status load() { return offsets.load(path("ParGen.xml"), path("DNETM_Net.xml"), path("DNETM_DefOff.xml")); }
    void write(const char *name, const char *content) { test::writeAll(path(name), QByteArray(content)); }

    test::TempWorkspace workspace;
    // Depends on workspace being declared above it, since members are built in declaration order.
    QString folder = workspace.makeProject(QStringLiteral("P"));
    DeviceNetOffsets offsets;
    TextTable texts;
};

// With no files the area size falls back to 1438. The output choices are "None" plus offsets 0 to
// 1437, which is 1439 entries. Either form of the empty root element is accepted.
TEST_F(DeviceNetOffsetsFiles, WithoutFilesTheListIsEmptyAndTheFileHasNoNodes)
{
    ASSERT_TRUE(load().ok());
    EXPECT_TRUE(offsets.slaves().isEmpty());
    EXPECT_EQ(offsets.maxByteIn(), 1438);
    EXPECT_EQ(offsets.outputChoices().size(), 1439);
    EXPECT_EQ(offsets.outputChoices().last(), QStringLiteral("1437"));
    EXPECT_FALSE(offsets.duplicateOutputMessage(texts).has_value());
    const QByteArray bytes = offsets.fileBytes(QStringLiteral("1.102"));
    EXPECT_TRUE(bytes == "<Define_Offset/><!--SW_VERSION = 1.102-->" ||
                bytes == "<Define_Offset></Define_Offset><!--SW_VERSION = 1.102-->")
        << bytes.constData();
}

TEST_F(DeviceNetOffsetsFiles, AreaSizesComeFromParGenWithTheDefaultForAnythingElse)
{
    // "0x20" is read as 32, giving 33 input choices, "None" plus 0 to 31. The 100 output bytes
    // give "None" followed by 0 to 99.
    write("ParGen.xml", "<ParGen><PROFINET_NB_IN>0x20</PROFINET_NB_IN><PROFINET_NB_OUT>100</PROFINET_NB_OUT></ParGen>");
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(offsets.inputChoices().size(), 33);
    EXPECT_EQ(offsets.outputChoices(), [] {
        QStringList expected{QStringLiteral("None")};
        for (int i = 0; i < 100; ++i)
            expected << QString::number(i);
        return expected;
    }());

    // An unreadable input count and a missing output count both fall back to 1438.
    write("ParGen.xml", "<ParGen><PROFINET_NB_IN>lots</PROFINET_NB_IN></ParGen>");
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(offsets.maxByteIn(), 1438);
    EXPECT_EQ(offsets.maxByteOut(), 1438);
}

TEST_F(DeviceNetOffsetsFiles, OffsetsFollowTheSlavesByPositionAndAreCutOrExtended)
{
    write("DNETM_Net.xml", "<DNET_Net><row ID=\"5\" NB_IN=\"2\" NB_OUT=\"3\" Mnemonic=\"a\"/>"
                           "<row ID=\"7\" NB_IN=\"1\" NB_OUT=\"0\" Mnemonic=\"b\"/>"
                           "<row ID=\"9\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"c\"/></DNET_Net>");
    // Node 1 lists more input bytes than the slave has and fewer output bytes; node 2 more
    // outputs than the slave; node 4 has no slave; slave 3 has no node.
    write("DNETM_DefOff.xml",
          "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"0\" Mnemonic=\"i0\"/><row Offset=\"1\" Mnemonic=\"i1\"/>"
          "<row Offset=\"2\" Mnemonic=\"i2\"/></ByteIN><ByteOUT><row Offset=\"12\" "
          "Mnemonic=\"o0\"/></ByteOUT></Nodo_DNET>"
          "<Nodo_DNET><ByteIN><row Offset=\"None\" Mnemonic=\"\"/></ByteIN><ByteOUT><row Offset=\"3\" Mnemonic=\"x\"/>"
          "</ByteOUT></Nodo_DNET><Nodo_DNET><ByteIN/><ByteOUT/></Nodo_DNET>"
          "<Nodo_DNET><ByteIN><row Offset=\"5\" Mnemonic=\"\"/></ByteIN><ByteOUT/></Nodo_DNET></Define_Offset>");
    // Slave 5 has 2 input bytes, so the third listed input is cut, along with its mnemonic. It has
    // 3 output bytes, so the single listed output is padded with "None". Slave 7 has 0 outputs, so
    // its listed output is dropped. Slave 9 has no node and gets "None" for its one input. Node 4
    // has no slave and is ignored.
    ASSERT_TRUE(load().ok());
    ASSERT_EQ(offsets.slaves().size(), 3);
    const TSlave_DN &first = offsets.slaves().at(0);
    EXPECT_EQ(first.ID, 5);
    EXPECT_EQ(first.SL_ByteIN, (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_EQ(first.SL_ByteIN_M, (QStringList{QStringLiteral("i0"), QStringLiteral("i1")}));
    EXPECT_EQ(first.SL_ByteOUT, (QStringList{QStringLiteral("12"), QStringLiteral("None"), QStringLiteral("None")}));
    EXPECT_EQ(offsets.slaves().at(1).SL_ByteOUT, QStringList());
    EXPECT_EQ(offsets.slaves().at(2).SL_ByteIN, QStringList{QStringLiteral("None")});

    EXPECT_EQ(offsets.fileBytes(QStringLiteral("1.102")),
              test::readAll(test::dataDir() + QStringLiteral("/tables/DNETM_DefOff.xml")));
}

TEST_F(DeviceNetOffsetsFiles, BadNetworkOrOffsetsFilesStopTheLoadingWithTheRecordsSoFar)
{
    struct Case
    {
        const char *network;
        const char *offsets;
        int slaves;
        const char *attribute;
    };
    // The slaves count is how many records were kept before the failure: an unreadable ID on the
    // second row keeps the first slave, and NB_IN 70000 is above 65535, so no slave is kept. A bad
    // offsets file keeps the slave that the network file already gave.
    const Case cases[] = {
        {"<DNET_Net><row ID=\"1\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/><row ID=\"x\" NB_IN=\"1\" NB_OUT=\"1\" "
         "Mnemonic=\"\"/></DNET_Net>",
         "", 1, "ID"},
        {"<DNET_Net><row ID=\"1\" NB_IN=\"70000\" NB_OUT=\"1\" Mnemonic=\"\"/></DNET_Net>", "", 0, "NB_IN"},
        {"<DNET_Net><row ID=\"1\" NB_IN=\"1\" NB_OUT=\"1\"/></DNET_Net>", "", 0, "Mnemonic"},
        {"<DNET_Net><row ID=\"1\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/></DNET_Net>",
         "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"1\"/></ByteIN><ByteOUT/></Nodo_DNET></Define_Offset>", 1,
         "Mnemonic"},
        {"<DNET_Net><row ID=\"1\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/></DNET_Net>",
         "<Define_Offset><Nodo_DNET><ByteIN/></Nodo_DNET></Define_Offset>", 1, "ByteOUT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.attribute);
        write("DNETM_Net.xml", c.network);
        // An empty offsets entry is written as an empty Define_Offset element.
        write("DNETM_DefOff.xml", *c.offsets ? c.offsets : "<Define_Offset/>");
        const Status status = load();
        ASSERT_FALSE(status.ok());
        EXPECT_EQ(status.error().attribute, QString::fromLatin1(c.attribute));
        EXPECT_EQ(offsets.slaves().size(), c.slaves);
    }
}

TEST_F(DeviceNetOffsetsFiles, SameOutputOffsetTwiceIsRefusedInputOffsetsMayRepeat)
{
    offsets.slaves() = {TSlave_DN::create(5, 2, 1), TSlave_DN::create(6, 0, 2), TSlave_DN::create(7, 2, 4)};
    // Input offset 4 is used three times, across two slaves, and this is not an error. Repeated
    // "None" outputs do not count as duplicates either.
    offsets.slaves()[0].SL_ByteIN = {QStringLiteral("4"), QStringLiteral("4")};
    offsets.slaves()[2].SL_ByteIN = {QStringLiteral("4"), QStringLiteral("None")};
    offsets.slaves()[0].SL_ByteOUT[0] = QStringLiteral("12");
    offsets.slaves()[1].SL_ByteOUT = {QStringLiteral("None"), QStringLiteral("13")};
    EXPECT_FALSE(offsets.duplicateOutputMessage(texts).has_value());

    // Offset 12 is now used by slave 5 byte 0 and by slave 7 byte 3. The message names both, with
    // bytes counted from 0.
    offsets.slaves()[2].SL_ByteOUT[3] = QStringLiteral("12");
    EXPECT_EQ(offsets.duplicateOutputMessage(texts),
              QStringLiteral("Error in ByteOUT! The same byte of EtherNet/IP is used in two bytes DeviceNet\n\r"
                             "(First ID = 5 Byte = 0, Second ID = 7 Byte = 3)"));

    // Offset 1000 of a 1438-byte area like any other; within one slave too.
    offsets.slaves()[2].SL_ByteOUT = {QStringLiteral("1000"), QStringLiteral("None"), QStringLiteral("None"),
                                      QStringLiteral("1000")};
    // The message separates its lines with "\n\r", so the part after '\r' is the second line. Here
    // both uses of 1000 are in slave 7.
    EXPECT_EQ(offsets.duplicateOutputMessage(texts)->section(u'\r', 1),
              QStringLiteral("(First ID = 7 Byte = 0, Second ID = 7 Byte = 3)"));
}

TEST_F(DeviceNetOffsetsFiles, ReadersNeverLoadMoreThanTheTableHolds)
{
    QByteArray network = "<DNET_Net>";
    // 70 rows with IDs 0 to 63 and then 0 to 5 again; both readers stop at 64 rows.
    for (int i = 0; i < 70; ++i)
        network += "<row ID=\"" + QByteArray::number(i % 64) + "\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/>";
    network += "</DNET_Net>";
    test::writeAll(path("DNETM_Net.xml"), network);
    auto rows = readNetworkFile(path("DNETM_Net.xml"));
    ASSERT_TRUE(rows.ok());
    EXPECT_EQ(rows->size(), 64);
    // The rows have no reset attribute, so the reader leaves resetDeviceNet empty, while
    // loadTableFile fills the column with "N".
    EXPECT_FALSE(rows->at(0).resetDeviceNet.has_value());
    ASSERT_TRUE(load().ok());
    EXPECT_EQ(offsets.slaves().size(), 64);

    TableData data = makeTableData(networkSchema());
    ASSERT_TRUE(loadTableFile(networkSchema(), path("DNETM_Net.xml"), data).ok());
    EXPECT_EQ(data[0].cell(63, ColumnId), QStringLiteral("63"));
    EXPECT_EQ(data[0].cell(0, ColumnResetDeviceNet), QStringLiteral("N")); // absent: "N"
}

TEST(TableRegistry, ChecksTheStoredFilesOfModelOne)
{
    test::TempWorkspace workspace;
    const QString folder = workspace.makeProject(QStringLiteral("P"));
    Session session(1, workspace.path());
    // The project has to be opened before check(session) can find its files.
    session.start();
    session.openProject(QStringLiteral("P"));

    const QList<StoredTable> tables = storedTables(1);
    ASSERT_EQ(tables.size(), 2);
    EXPECT_EQ(tables.at(0).fileName, QStringLiteral("DNETM_Net.xml"));
    EXPECT_EQ(tables.at(1).fileName, QStringLiteral("DNETM_DefOff.xml"));
    // Either model 3 has no stored tables, or its first one is not the DeviceNet network file.
    EXPECT_TRUE(storedTables(3).isEmpty() || storedTables(3).first().fileName != QStringLiteral("DNETM_Net.xml"));
    for (const StoredTable &table : tables)
        EXPECT_FALSE(table.check(session).has_value()); // no files: empty tables pass

    test::writeAll(QDir(folder).filePath(QStringLiteral("DNETM_Net.xml")),
                   "<DNET_Net><row ID=\"5\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/>"
                   "<row ID=\"99\" NB_IN=\"1\" NB_OUT=\"2\" Mnemonic=\"\"/></DNET_Net>");
    // ID 99 is refused in row 2, reported counting from 1.
    EXPECT_EQ(tables.at(0).check(session), QStringLiteral("Error in row 2!! ID must be 0 or 63"));
    test::writeAll(QDir(folder).filePath(QStringLiteral("DNETM_DefOff.xml")),
                   "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"None\" Mnemonic=\"\"/></ByteIN><ByteOUT><row "
                   "Offset=\"3\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET><Nodo_DNET><ByteIN><row Offset=\"None\" "
                   "Mnemonic=\"\"/></ByteIN><ByteOUT><row Offset=\"None\" Mnemonic=\"\"/><row Offset=\"3\" "
                   "Mnemonic=\"\"/></ByteOUT></Nodo_DNET></Define_Offset>");
    // Offset 3 is used by node 1 byte 0 and by node 2 byte 1; the message names their network IDs,
    // 5 and 99.
    EXPECT_TRUE(
        tables.at(1).check(session)->endsWith(QStringLiteral("(First ID = 5 Byte = 0, Second ID = 99 Byte = 1)")));
}

} // namespace
