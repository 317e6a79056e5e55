/*
 * Checks the bank compiled for model type 1 from DNETM_Net.xml, the slave rows, and
 * DNETM_DefOff.xml, the per-slave byte offsets. The fixture opens one project per test.
 * writeNetwork and writeOffsets overwrite the two table files, and compileAndWrite compiles,
 * writes and reads back bank.bin, so each call reflects the files as they stand. Refusals are
 * checked twice: Compile must report the file, row, attribute and limit, and the stored table
 * checks of a Session on the same project must also fail.
 */
#include "compiler/compiler.h"
#include "compiler/devicenet_master_bank.h"
#include "project/session.h"
#include "tables/table_registry.h"

#include "compiler_test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tessaro::compiler {
namespace {

// Path of a test data file under compiler/.
QString dataFile(const QString &name)
{
    return QDir(test::dataDir()).filePath(QStringLiteral("compiler/") + name);
}

class DeviceNetMasterTest : public testing::Test
{
protected:
    // Each test gets a fresh workspace with project dn opened under PROJECTS and set up for model
    // type 1, the type every Compile here uses.
    void SetUp() override
    {
        m_workspace.makeProject(QStringLiteral("dn"));
        m_project.open(QDir(m_workspace.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("dn"));
        m_project.setFiles(1);
    }

    QString file(const char *name) const { return QDir(m_project.folder()).filePath(QString::fromLatin1(name)); }
    // Overwrites DNETM_Net.xml with the given row elements wrapped in <DNET_Net>.
    void writeNetwork(const QByteArray &rows)
    {
        test::writeAll(file("DNETM_Net.xml"), "<DNET_Net>" + rows + "</DNET_Net>");
    }
    // Overwrites DNETM_DefOff.xml. An empty argument leaves a file that holds no nodes.
    void writeOffsets(const QByteArray &nodes)
    {
        test::writeAll(file("DNETM_DefOff.xml"), "<Define_Offset>" + nodes + "</Define_Offset>");
    }

    // When the compile fails, this records the failure and returns an empty array, so the caller's
    // comparison fails as well.
    QByteArray compileAndWrite()
    {
        auto banks = Compile(1, m_project);
        EXPECT_TRUE(banks.ok()) << banks.error().message.toStdString();
        if (!banks)
            return {};
        // Model type 1 yields a single bank.
        EXPECT_EQ(banks->size(), 1);
        EXPECT_TRUE(WriteBanks(banks.value(), m_project.binFolder()).ok());
        return test::readAll(QDir(m_project.binFolder()).filePath(QStringLiteral("bank.bin")));
    }

    test::TempWorkspace m_workspace;
    ProjectState m_project;
};

// One slave row with MAC ID and input and output byte counts. The reset flags and empty mnemonic
// fill the other attributes.
QByteArray row(int id, int in, int out)
{
    return QStringLiteral("<row ID=\"%1\" NB_IN=\"%2\" NB_OUT=\"%3\" Reset_DeviceNet=\"N\" Reset_PROFINET=\"N\" "
                          "Mnemonic=\"\"/>")
        .arg(id)
        .arg(in)
        .arg(out)
        .toLatin1();
}

// Makes count rows that all share the same Offset text. For example, byteRows(2, "7") maps two
// bytes to offset 7, while "None" leaves bytes unmapped.
QByteArray byteRows(int count, const char *offset)
{
    QByteArray rows;
    for (int i = 0; i < count; ++i)
        rows += QByteArray("<row Offset=\"") + offset + "\" Mnemonic=\"\"/>";
    return rows;
}

// One Nodo_DNET element holding the ByteIN and ByteOUT rows of one slave.
QByteArray node(const QByteArray &inputs, const QByteArray &outputs)
{
    return "<Nodo_DNET><ByteIN>" + inputs + "</ByteIN><ByteOUT>" + outputs + "</ByteOUT></Nodo_DNET>";
}

TEST_F(DeviceNetMasterTest, MatchesTheGoldenFiles)
{
    // No table files and no ParGen.xml: zero scan list, empty mapping tables, default block.
    EXPECT_EQ(compileAndWrite(), test::readAll(dataFile(QStringLiteral("devicenet_master_empty.bin"))));

    // Copies both fixture tables into the project, alongside pargen_full.xml, so the second
    // compile uses all three files.
    for (const char *name : {"DNETM_Net.xml", "DNETM_DefOff.xml"})
        QFile::copy(dataFile(QStringLiteral("devicenet/") + QString::fromLatin1(name)), file(name));
    QFile::copy(dataFile(QStringLiteral("pargen_full.xml")), file("ParGen.xml"));
    const QByteArray bank = compileAndWrite();
    const QByteArray expected = test::readAll(dataFile(QStringLiteral("devicenet_master_fixture.bin")));
    // The size is asserted first so that bank.at(i) stays in range and the loop reports the first
    // differing offset.
    ASSERT_EQ(bank.size(), kDeviceNetBankSize);
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(quint8(bank.at(i)), quint8(expected.at(i))) << "first difference at offset " << i;
    // Compiling again with nothing changed must give the same bytes.
    EXPECT_EQ(compileAndWrite(), bank);
}

// Like row, but takes the counts as text, so negative or malformed values reach the file
// unchanged.
QByteArray textRow(int id, const char *in, const char *out)
{
    return QByteArray("<row ID=\"") + QByteArray::number(id) + "\" NB_IN=\"" + in + "\" NB_OUT=\"" + out +
           "\" Reset_DeviceNet=\"N\" Reset_PROFINET=\"N\" Mnemonic=\"\"/>";
}

// What the bank cannot hold stops the compile with file, row, attribute and limit, and the
// table check refuses the same files: both judge them by the one limit function.
TEST_F(DeviceNetMasterTest, DescriptionsBeyondTheBankStopTheCompileAndTheTableCheck)
{
    QByteArray tooManySlaves;
    // i % 64 keeps every MAC ID in 0 to 63, so the 65th row (ID 0 again) trips only the slave
    // count. That error is reported at row 65 with no attribute.
    for (int i = 0; i < 65; ++i)
        tooManySlaves += row(i % 64, 1, 1);

    struct Case
    {
        const char *name;
        QByteArray network;
        QByteArray offsets;
        const char *file;
        int row;
        const char *attribute;
        QStringList expected; // parts of the message
    };
    // Worked limits: 800 + 800 input entries exceed the 1536 the input mapping table holds. In the
    // input case, the third row of 65535 bytes starts at 2 × 65535 = 131070. In the output case,
    // two rows of 40000 put the third row's start at 80000.
    const Case cases[] = {
        {"65 slaves",
         tooManySlaves,
         {},
         "DNETM_Net.xml",
         65,
         "",
         {QStringLiteral("65 slaves"), QStringLiteral("at most 64")}},
        {"1600 input entries",
         row(1, 800, 0) + row(2, 800, 0),
         node(byteRows(800, "0"), {}) + node(byteRows(800, "7"), {}),
         "DNETM_DefOff.xml",
         -1,
         "ByteIN",
         {QStringLiteral("1600 input bytes"), QStringLiteral("1536")}},
        {"1537 output entries",
         row(1, 0, 1000) + row(2, 0, 537),
         node({}, byteRows(1000, "3")) + node({}, byteRows(537, "4")),
         "DNETM_DefOff.xml",
         -1,
         "ByteOUT",
         {QStringLiteral("1537 output bytes"), QStringLiteral("output mapping table holds at most 1536")}},
        {"byte 1024 mapped",
         row(3, 1025, 0),
         node(byteRows(1024, "None") + byteRows(1, "9"), {}),
         "DNETM_DefOff.xml",
         1,
         "ByteIN",
         {QStringLiteral("MAC ID 3"), QStringLiteral("byte 1024"), QStringLiteral("next MAC ID")}},
        {"MAC ID 64",
         row(64, 1, 1),
         {},
         "DNETM_Net.xml",
         1,
         "ID",
         {QStringLiteral("MAC ID 64"), QStringLiteral("0 to 63")}},
        // Values that do not fit their u16 fields were cut: 70000 became 4464, -3 65533.
        {"NB_IN 70000",
         row(2, 1, 1) + row(1, 70000, 0),
         {},
         "DNETM_Net.xml",
         2,
         "NB_IN",
         {QStringLiteral("70000"), QStringLiteral("0 to 65535")}},
        {"NB_OUT -3",
         textRow(1, "0", "-3"),
         {},
         "DNETM_Net.xml",
         1,
         "NB_OUT",
         {QStringLiteral("-3"), QStringLiteral("0 to 65535")}},
        {"NB_IN -1",
         textRow(1, "-1", "0"),
         {},
         "DNETM_Net.xml",
         1,
         "NB_IN",
         {QStringLiteral("-1"), QStringLiteral("0 to 65535")}},
        {"Offset 70000",
         row(1, 1, 0),
         node(byteRows(1, "70000"), {}),
         "DNETM_DefOff.xml",
         1,
         "Offset",
         {QStringLiteral("70000"), QStringLiteral("65535")}},
        // 65536 would become offset 0 and slip past the duplicate check of the output offsets.
        {"Offset 65536 beside 0",
         row(1, 0, 2),
         node({}, byteRows(1, "0") + byteRows(1, "65536")),
         "DNETM_DefOff.xml",
         1,
         "Offset",
         {QStringLiteral("65536"), QStringLiteral("65535")}},
        {"input starts past 65535",
         row(1, 65535, 0) + row(2, 65535, 0) + row(3, 65535, 0),
         {},
         "DNETM_Net.xml",
         3,
         "NB_IN",
         {QStringLiteral("input start is 131070"), QStringLiteral("65535")}},
        {"output starts past 65535",
         row(1, 0, 40000) + row(2, 0, 40000) + row(3, 0, 1),
         {},
         "DNETM_Net.xml",
         3,
         "NB_OUT",
         {QStringLiteral("output start is 80000"), QStringLiteral("65535")}},
    };
    // The bank of the empty project, kept to show that none of the refused compiles below replaces
    // bank.bin.
    const QByteArray earlier = compileAndWrite();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeNetwork(c.network);
        writeOffsets(c.offsets);
        // Only Compile runs here; each refusal is judged on the returned error alone.
        auto banks = Compile(1, m_project);
        ASSERT_FALSE(banks.ok());
        EXPECT_EQ(banks.error().file, QString::fromLatin1(c.file));
        EXPECT_EQ(banks.error().row, c.row);
        EXPECT_EQ(banks.error().attribute, QString::fromLatin1(c.attribute));
        for (const QString &part : c.expected)
            EXPECT_TRUE(banks.error().message.contains(part)) << banks.error().message.toStdString();

        // A Session opened on the same project runs every stored table check of model type 1, and
        // at least one check must fail for each case.
        Session session(1, m_workspace.path());
        session.start();
        session.openProject(QStringLiteral("dn"));
        QStringList failures;
        for (const tables::StoredTable &table : tables::storedTables(1)) {
            if (const std::optional<QString> failure = table.check(session))
                failures << *failure;
        }
        EXPECT_FALSE(failures.isEmpty()) << "the table check passes what the compile refuses";
    }
    // Since every case was refused, bank.bin still holds the empty project's bank.
    EXPECT_EQ(test::readAll(QDir(m_project.binFolder()).filePath(QStringLiteral("bank.bin"))), earlier);
}

TEST_F(DeviceNetMasterTest, TablesAtTheirLimitsStillCompile)
{
    QByteArray slaves;
    QByteArray nodes;
    for (int i = 0; i < 64; ++i) {
        // All 64 MAC IDs are used, but only slaves 0 and 1 carry data, with 768 mapped bytes each
        // way. That fills both mapping tables with exactly 2 × 768 = 1536 entries, and the other
        // 256 input bytes of each slave have no offset row.
        slaves += row(i, i < 2 ? 1024 : 0, i < 2 ? 768 : 0);
        nodes += node(byteRows(i < 2 ? 768 : 0, "1"), byteRows(i < 2 ? 768 : 0, "2"));
    }
    writeNetwork(slaves);
    writeOffsets(nodes);
    const QByteArray bank = compileAndWrite();
    ASSERT_EQ(bank.size(), kDeviceNetBankSize);
    // Read little-endian, these three words are 64 and then 1536 twice, matching the slave rows
    // and the entries mapped in each direction.
    EXPECT_EQ(bank.mid(14336 + 124, 4), QByteArray::fromHex("40000000"));
    EXPECT_EQ(bank.mid(14336 + 136, 4), QByteArray::fromHex("00060000"));
    EXPECT_EQ(bank.mid(14336 + 140, 4), QByteArray::fromHex("00060000"));
    // The last input entry: MAC ID 1, byte 767 -> 0x06FF, offset 1.
    EXPECT_EQ(bank.mid(2048 + 4 * 1535, 4), QByteArray::fromHex("ff060100"));
    // A byte 1024 or beyond that is not mapped is not an error.
    writeNetwork(row(3, 1100, 0));
    // 1100 input bytes for MAC ID 3, none of them mapped, so the input table holds no entry and
    // its first word reads all 0xFF.
    writeOffsets(node(byteRows(1100, "None"), {}));
    EXPECT_EQ(compileAndWrite().mid(2048, 4), QByteArray::fromHex("ffffffff"));
}

TEST_F(DeviceNetMasterTest, ColumnThatDoesNotConvertNamesRowAndAttribute)
{
    // Each case is a second slave row whose ID, NB_IN or NB_OUT is missing or does not convert.
    // The error must point at row 2 and that attribute.
    struct Case
    {
        QByteArray secondRow;
        const char *attribute;
    } cases[] = {
        {"<row ID=\"4\" NB_IN=\"abc\" NB_OUT=\"1\"/>", "NB_IN"},
        {"<row NB_IN=\"1\" NB_OUT=\"1\"/>", "ID"},
        {"<row ID=\"4\" NB_IN=\"1\" NB_OUT=\"\"/>", "NB_OUT"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.attribute);
        writeNetwork(row(1, 1, 1) + c.secondRow);
        auto banks = Compile(1, m_project);
        ASSERT_FALSE(banks.ok());
        EXPECT_EQ(banks.error().file, QStringLiteral("DNETM_Net.xml"));
        EXPECT_EQ(banks.error().row, 2);
        EXPECT_EQ(banks.error().attribute, QString::fromLatin1(c.attribute));
    }
    // A missing or non-numeric Offset is only an unmapped byte.
    writeNetwork(row(5, 3, 0));
    // Only the third of the three input bytes has a usable Offset. Byte 2 of MAC ID 5 encodes as 5
    // × 1024 + 2 = 0x1402, stored as 02 14, followed by offset 12 as 0c 00; the next entry stays
    // 0xFFFFFFFF.
    writeOffsets(node("<row Mnemonic=\"\"/><row Offset=\"x\"/><row Offset=\"12\"/>", {}));
    EXPECT_EQ(compileAndWrite().mid(2048, 8), QByteArray::fromHex("02140c00ffffffff"));
}

} // namespace
} // namespace tessaro::compiler
