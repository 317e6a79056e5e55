// The CANopen bank of model types 8 and 24: goldens laid out from the record tables, the
// values and row counts the banks cannot hold, and the dump.

#include "compiler/bank_dump.h"
#include "compiler/canopen/canopen_bank.h"
#include "compiler/compiler.h"
#include "compiler/image_writer.h"

#include "compiler_test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tessaro::compiler {
namespace {

// The five fixture files. copyFixture copies them with QFile::copy, which does not overwrite an
// existing file, so it must run before any write() of the same names.
const char *const kFixtureFiles[] = {"SDO_Server_CANopen.xml", "SDO_Client_CANopen.xml", "PDO_CANopen.xml",
                                     "NodeGuard.xml", "ReStart_CANopen.xml"};

QString canopenData(const QString &name)
{
    return QDir(test::dataDir()).filePath(QStringLiteral("compiler/canopen/") + name);
}

// The fixture holds a single project named p, made when the fixture is built. Every project() call
// reopens that same folder, so a file written by one case stays until it is removed.
class CanopenBankTest : public ::testing::Test
{
protected:
    // Opens project p with the file set of the given model. Calling it again with another model
    // reuses the same folder and files.
    ProjectState project(ModelType type) const
    {
        ProjectState state;
        state.open(QDir(workspace.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("p"));
        state.setFiles(type);
        return state;
    }
    // ASSERT_TRUE inside this helper returns only from the helper, so a failed copy is reported
    // but the test goes on.
    void copyFixture() const
    {
        for (const char *name : kFixtureFiles)
            ASSERT_TRUE(
                QFile::copy(canopenData(QString::fromLatin1(name)), QDir(folder).filePath(QString::fromLatin1(name))));
    }
    void write(const char *name, const QByteArray &content) const
    {
        test::writeAll(QDir(folder).filePath(QString::fromLatin1(name)), content);
    }

    test::TempWorkspace workspace;
    // Declared after workspace, so it is initialised after it and makeProject runs on a built
    // workspace.
    QString folder = workspace.makeProject(QStringLiteral("p"));
};

// Compares the sizes, then walks the bytes and stops at the first mismatch, reporting its offset
// rather than printing two whole banks.
void expectSameBytes(const QByteArray &written, const QByteArray &expected)
{
    ASSERT_EQ(written.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(quint8(written.at(i)), quint8(expected.at(i))) << "first difference at offset " << i;
}

// Wraps rows in an element of the given name, the group the rows belong to; the rows go in
// unescaped.
QByteArray group(const char *name, const QByteArray &rows)
{
    return QByteArray("<") + name + ">" + rows + "</" + name + ">";
}

// One root serves the SDO server, SDO client and PDO files alike, as the cases below use it for
// all three.
QByteArray objectFile(const QByteArray &groups)
{
    return "<EtherNetIP_to_SDO_CANopen>" + groups + "</EtherNetIP_to_SDO_CANopen>";
}

// One SDO server row: B2 defaults to empty, and B3 and B4 are always empty, the way unused places
// are saved.
QByteArray serverRow(const char *index, const char *sub, const char *nbyte, const char *b1, const char *b2 = "")
{
    return QByteArray("<row Index=\"") + index + "\" SubIndex=\"" + sub + "\" NByte=\"" + nbyte + "\" Address_B1=\"" +
           b1 + "\" Address_B2=\"" + b2 + "\" Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/>";
}

// One SDO client row with a fixed object: Index 0x2000, SubIndex 0, one byte at place 0. Only
// Device_ID and Poll_Time vary.
QByteArray clientRow(const char *device, const char *poll)
{
    return QByteArray("<row Device_ID=\"") + device + "\" Index=\"0x2000\" SubIndex=\"0\" NByte=\"1\" Poll_Time=\"" +
           poll + "\" Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/>";
}

// One receive PDO row whose Address_Bn is n for all eight bytes, whatever the Dimension, so places
// beyond the dimension still hold numbers.
QByteArray receiveRow(const char *cob, const char *dimension, const char *timeOut = "0")
{
    QByteArray row = QByteArray("<row COB-ID=\"") + cob + "\" Dimension=\"" + dimension + "\"";
    for (int b = 1; b <= 8; ++b)
        row += " Address_B" + QByteArray::number(b) + "=\"" + QByteArray::number(b) + "\"";
    return row + " TimeOut=\"" + timeOut + "\" Mnemonic=\"\"/>";
}

} // namespace

// Both models compile the fixture to the same bank2.bin, but each to a bank1 of its own.
TEST_F(CanopenBankTest, CompilesTheFixtureToTheGoldenBanksOfBothModels)
{
    copyFixture();
    struct Case
    {
        ModelType type;
        const char *bank1;
    } cases[] = {{8, "bank1_8.bin"}, {24, "bank1_24.bin"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        auto banks = Compile(c.type, project(c.type));
        ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
        ASSERT_EQ(banks->size(), 2);
        EXPECT_EQ(banks->at(0).name, QStringLiteral("bank1.bin"));
        EXPECT_EQ(banks->at(1).name, QStringLiteral("bank2.bin"));
        expectSameBytes(banks->at(0).bytes, test::readAll(canopenData(QString::fromLatin1(c.bank1))));
        expectSameBytes(banks->at(1).bytes, test::readAll(canopenData(QStringLiteral("bank2.bin"))));
    }
    // The edge cases the fixture holds, spelt out: two-byte and three-byte objects, a PDO of
    // three bytes, restart rows 0 and 9.
    const QByteArray bank2 = test::readAll(canopenData(QStringLiteral("bank2.bin")));
    // Server records are 32 bytes apart. In the record at 0, B1 at 20 holds 10 and B2 at 22 holds
    // 11, while the 32-bit word at 24 that holds B3 and B4 is zero: a two-byte object.
    EXPECT_EQ(readU16(bank2, 20), 10u);
    EXPECT_EQ(readU16(bank2, 22), 11u);
    EXPECT_EQ(readU32(bank2, 24), 0u);
    EXPECT_EQ(readU16(bank2, 32 + 22), 2u); // NByte 3: byte 2 placed ...
    EXPECT_EQ(readU32(bank2, 32 + 24), 0u); // ... bytes 3 and 4 not
    // The receive PDO table starts after 1536 records of 32 bytes, at byte 49152.
    const qsizetype receive = 1536 * 32;
    // Places start at 12 in a PDO record, so 16 is B3, holding 2. The loop checks that B4 to B8,
    // at 18 to 26, are zero for this three-byte PDO.
    EXPECT_EQ(readU16(bank2, receive + 16), 2u);
    for (qsizetype at = receive + 18; at < receive + 28; at += 2)
        EXPECT_EQ(readU16(bank2, at), 0u);
    // A bit set at 540 with one bit per entry: bit 0 gives 0x01 at 540, and bit 9 is bit 1 of byte
    // 541, giving 0x02. The dump below lists nodes 1 and 10 among the restart nodes.
    const QByteArray bank1 = test::readAll(canopenData(QStringLiteral("bank1_8.bin")));
    EXPECT_EQ(readU8(bank1, 540), 0x01u);
    EXPECT_EQ(readU8(bank1, 541), 0x02u);
}

// No files are copied or written, yet each model compiles to full-length banks. Bank1 is 2560
// bytes for model 8 and 2048 for model 24; bank2 is 57344 bytes, which is 1792 records of 32
// bytes.
TEST_F(CanopenBankTest, EmptyProjectWritesEveryFileFullLength)
{
    for (ModelType type : {8, 24}) {
        auto banks = Compile(type, project(type));
        ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
        EXPECT_EQ(banks->at(0).bytes.size(), type == 8 ? 2560 : 2048);
        EXPECT_EQ(banks->at(1).bytes.size(), 57344);
        EXPECT_EQ(readU16(banks->at(1).bytes, 57344 - 32 + 12), 0xFFFFu); // last record at its reset
    }
}

// Both node files are cut short. Model 24 still compiles, so it never reads them, while model 8 is
// refused with an error naming ReStart_CANopen.xml.
TEST_F(CanopenBankTest, ModelTwentyFourNeverReadsTheNodeFiles)
{
    write("NodeGuard.xml", "<Node_Guarding><row NodeID=\"3\"");          // malformed
    write("ReStart_CANopen.xml", "<Enable_ReStart_CANopen><row Enable"); // malformed
    EXPECT_TRUE(Compile(24, project(24)).ok());
    const auto refused = Compile(8, project(8));
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().message.startsWith(QStringLiteral("ReStart_CANopen.xml was not loaded completely")))
        << refused.error().message.toStdString();
}

// Each case writes one file, compiles model 8 and expects the exact message. Values are shown in
// decimal whatever their spelling, so 0x10000 reads as 65536. Eight hex digits are read as a
// signed 32-bit value, so 0xFFFFFFFF for Poll_Time becomes -1. Rows are counted within their
// group: the second SDO_Write row is row 2, though SDO_Read comes first.
TEST_F(CanopenBankTest, ValuesThatDoNotFitTheirFieldStopTheCompileNamingFileRowAndAttribute)
{
    struct Case
    {
        const char *file;
        QByteArray content;
        QString message;
    };
    const Case cases[] = {
        {"SDO_Server_CANopen.xml", objectFile(group("SDO_Read", serverRow("0x10000", "0", "1", "0"))),
         QStringLiteral(
             "SDO_Server_CANopen.xml, SDO_Read row 1, attribute Index: 65536 does not fit its field (0 to 65535).")},
        {"SDO_Server_CANopen.xml",
         objectFile(group("SDO_Read", "") +
                    group("SDO_Write", serverRow("0x2000", "0", "1", "0") + serverRow("0x2000", "256", "1", "0"))),
         QStringLiteral(
             "SDO_Server_CANopen.xml, SDO_Write row 2, attribute SubIndex: 256 does not fit its field (0 to 255).")},
        {"SDO_Server_CANopen.xml", objectFile(group("SDO_Read", serverRow("0x2000", "0", "5", "0"))),
         QStringLiteral("SDO_Server_CANopen.xml, SDO_Read row 1, attribute NByte: 5 does not fit its field (0 to 4).")},
        {"SDO_Server_CANopen.xml", objectFile(group("SDO_Read", serverRow("0x2000", "0", "2", "0", "0x10000"))),
         QStringLiteral("SDO_Server_CANopen.xml, SDO_Read row 1, attribute Address_B2: 65536 does not fit its field (0 "
                        "to 65535).")},
        {"SDO_Server_CANopen.xml", objectFile(group("SDO_Read", serverRow("0x2000", "0", "1", "-1"))),
         QStringLiteral(
             "SDO_Server_CANopen.xml, SDO_Read row 1, attribute Address_B1: -1 does not fit its field (0 to 65535).")},
        {"SDO_Server_CANopen.xml", objectFile(group("SDO_Read", serverRow("two", "0", "1", "0"))),
         QStringLiteral(
             "SDO_Server_CANopen.xml, SDO_Read row 1, attribute Index: \"two\" is not a valid whole number.")},
        {"SDO_Client_CANopen.xml", objectFile(group("SDO_Read", clientRow("256", "1"))),
         QStringLiteral(
             "SDO_Client_CANopen.xml, SDO_Read row 1, attribute Device_ID: 256 does not fit its field (0 to 255).")},
        {"SDO_Client_CANopen.xml", objectFile(group("SDO_Read", clientRow("1", "0xFFFFFFFF"))),
         QStringLiteral("SDO_Client_CANopen.xml, SDO_Read row 1, attribute Poll_Time: -1 does not fit its field (0 to "
                        "2147483647).")},
        {"PDO_CANopen.xml", objectFile(group("Receive_PDO", receiveRow("-5", "1"))),
         QStringLiteral(
             "PDO_CANopen.xml, Receive_PDO row 1, attribute COB-ID: -5 does not fit its field (0 to 2147483647).")},
        {"PDO_CANopen.xml", objectFile(group("Receive_PDO", receiveRow("1", "9"))),
         QStringLiteral("PDO_CANopen.xml, Receive_PDO row 1, attribute Dimension: 9 does not fit its field (0 to 8).")},
        {"PDO_CANopen.xml", objectFile(group("Receive_PDO", receiveRow("1", "1", "-2"))),
         QStringLiteral(
             "PDO_CANopen.xml, Receive_PDO row 1, attribute TimeOut: -2 does not fit its field (0 to 2147483647).")},
        {"NodeGuard.xml", "<Node_Guarding><row NodeID=\"300\" GuardTime=\"1\" LifeTimeFactor=\"1\"/></Node_Guarding>",
         QStringLiteral("NodeGuard.xml, row 1, attribute NodeID: 300 does not fit its field (0 to 255).")},
        {"NodeGuard.xml", "<Node_Guarding><row NodeID=\"3\" GuardTime=\"70000\" LifeTimeFactor=\"1\"/></Node_Guarding>",
         QStringLiteral("NodeGuard.xml, row 1, attribute GuardTime: 70000 does not fit its field (0 to 65535).")},
    };
    // All cases share project p, so each case's file is removed after it. Otherwise a bad file
    // would stay and fail the next case with its own message.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        write(c.file, c.content);
        const auto banks = Compile(8, project(8));
        ASSERT_FALSE(banks.ok());
        EXPECT_EQ(banks.error().message, c.message);
        // The error also names the file on its own, without a path.
        EXPECT_EQ(banks.error().file, QString::fromLatin1(c.file));
        QFile::remove(QDir(folder).filePath(QString::fromLatin1(c.file)));
    }
}

// Cells past the object's size or the PDO's dimension are ignored, even when they are empty or
// hold text. The empty GuardTime and the text LifeTimeFactor of NodeGuard.xml are stored as 0
// rather than refused.
TEST_F(CanopenBankTest, PlacesBeyondTheObjectSizeAreNotRead)
{
    // As the editor saves it: a two-byte object with Address_B3 and B4 empty, a PDO of one byte
    // whose other cells hold text.
    write("SDO_Server_CANopen.xml", objectFile(group("SDO_Read", serverRow("0x2000", "0", "2", "4", "5"))));
    write("PDO_CANopen.xml",
          objectFile(group("Receive_PDO", "<row COB-ID=\"1\" Dimension=\"1\" Address_B1=\"3\" Address_B2=\"\" "
                                          "Address_B3=\"x\" Address_B4=\"\" Address_B5=\"\" Address_B6=\"\" "
                                          "Address_B7=\"\" Address_B8=\"\" TimeOut=\"0\" Mnemonic=\"\"/>")));
    write("NodeGuard.xml", "<Node_Guarding><row NodeID=\"7\" GuardTime=\"\" LifeTimeFactor=\"many\"/></Node_Guarding>");
    const auto banks = Compile(8, project(8));
    ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
    const QByteArray &bank2 = banks->at(1).bytes;
    // With NByte 2, B2 at 22 holds 5, and the word holding B3 and B4 stays zero.
    EXPECT_EQ(readU16(bank2, 22), 5u);
    EXPECT_EQ(readU32(bank2, 24), 0u);
    // With Dimension 1, B1 of the receive PDO at 12 holds 3, and B2, whose cell is empty, is zero.
    EXPECT_EQ(readU16(bank2, 1536 * 32 + 12), 3u);
    EXPECT_EQ(readU16(bank2, 1536 * 32 + 14), 0u);
    EXPECT_EQ(readU32(banks->at(0).bytes, 2048), 0x00070000u); // guard time 0, node 7, factor 0
}

TEST_F(CanopenBankTest, RowsBeyondWhatTheBanksHoldStopTheCompile)
{
    // From the files: more rows than the editor shows are refused as the window would report.
    QByteArray rows;
    // 501 rows, one more than the grid of 500, as the message spells out.
    for (int i = 0; i < 501; ++i)
        rows += serverRow("0x2000", "0", "1", "0");
    write("SDO_Server_CANopen.xml", objectFile(group("SDO_Read", rows)));
    const auto refused = Compile(24, project(24));
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message,
              QStringLiteral("SDO_Server_CANopen.xml was not loaded completely (1 row not shown): "
                             "group SDO_Read holds 501 rows, the grid 500"));

    // The layout itself refuses rows past its records, the node list and the restart bits.
    GeneralRecord record;
    struct Case
    {
        ModelType type;
        canopen::CanopenTables tables;
        QString message;
    };
    // Each table set holds one oversized table and leaves the others as built by default.
    canopen::CanopenTables server;
    server[canopen::ObjectTable::SdoServerRead].resize(513);
    canopen::CanopenTables transmit;
    transmit[canopen::ObjectTable::TransmitPdo].resize(129);
    canopen::CanopenTables nodes;
    nodes.guardedNodes.resize(129);
    canopen::CanopenTables restart;
    restart.restart.resize(129);
    const Case cases[] = {
        {24, server,
         QStringLiteral("SDO_Server_CANopen.xml, group SDO_Read, holds 513 rows, but the bank's SDO server read table "
                        "holds at most 512.")},
        {8, transmit,
         QStringLiteral(
             "PDO_CANopen.xml, group Transmit_PDO, holds 129 rows, but the bank's transmit PDO table holds at "
             "most 128.")},
        {8, nodes, QStringLiteral("NodeGuard.xml holds 129 rows, but the node-guarding list holds at most 128.")},
        {8, restart, QStringLiteral("ReStart_CANopen.xml holds 129 rows, but the restart bit set holds at most 128.")},
    };
    for (const Case &c : cases) {
        const auto banks = canopen::canopenBanks(c.type, record, c.tables);
        ASSERT_FALSE(banks.ok());
        EXPECT_EQ(banks.error().message, c.message);
    }
    EXPECT_TRUE(canopen::canopenBanks(24, record, nodes).ok()); // model 24 has no node list
}

// The golden bank2, read as model 24, gives six sections. Field 1 of the server read table is the
// record at byte 32 checked above: its B2 of 2 and its zero B3 and B4 show as places 1, 2, 0, 0.
TEST(CanopenBankDump, ShowsFilledRecordsNodesAndRestartNodes)
{
    auto sections = describeBank(test::readAll(canopenData(QStringLiteral("bank2.bin"))), 24);
    ASSERT_TRUE(sections.ok());
    ASSERT_EQ(sections->size(), 6);
    EXPECT_EQ(sections->at(0).title, QStringLiteral("CANopen SDO server read table"));
    ASSERT_EQ(sections->at(0).fields.size(), 3);
    EXPECT_EQ(sections->at(0).fields.at(1).value,
              QStringLiteral("Index 0x2001  SubIndex 255  NByte 3  places 1, 2, 0, 0  kind 0"));
    EXPECT_EQ(
        sections->at(3).fields.at(0).value,
        QStringLiteral("Index 0xFFFF  SubIndex 0  Device ID 127  Poll Time 0  NByte 2  places 7, 8, 0, 0  kind 3"));
    EXPECT_EQ(sections->at(5).fields.at(0).value,
              QStringLiteral("COB-ID 0x201  Send Time 100  Dimension 1  places 5, 0, 0, 0, 0, 0, 0, 0  kind 3"));

    // bank1_8, read as model 8, gives the general block with a holding checksum, the node list,
    // and the restart nodes 1, 10 and 127.
    sections = describeBank(test::readAll(canopenData(QStringLiteral("bank1_8.bin"))), 8);
    ASSERT_TRUE(sections.ok());
    ASSERT_EQ(sections->size(), 3);
    EXPECT_TRUE(sections->at(0).checksumHolds.value_or(false));
    ASSERT_EQ(sections->at(1).fields.size(), 3);
    EXPECT_EQ(sections->at(1).fields.at(1).value,
              QStringLiteral("Node ID 127  Guard Time 65535  Life Time Factor 255"));
    EXPECT_EQ(sections->at(2).fields.at(0).value, QStringLiteral("1, 10, 127"));
}

} // namespace tessaro::compiler
