/*
 * Checks how the compiler turns SNMP_Trap.xml rows into the SNMP trap table and the SNMP agent
 * bank, either step by step or through Compile over a throw-away project. In the step-by-step
 * path, rows go through parseEnabledSnmpRows, are laid out per model by buildSnmpTrapTable, and
 * are written by AppendSnmpTrapTable. Read records start at table offset 0 and write records at
 * the second half, 48 bytes each, so 256 records fill 12288 bytes. The bank holds the general
 * block first and the table after it. A row or file the table cannot hold must make the compile
 * fail with a message.
 */
#include "compiler/compiler.h"
#include "compiler/general_block.h"
#include "compiler/image_writer.h"
#include "compiler/snmp_agent_bank.h"
#include "compiler/snmp_trap_table.h"
#include "tables/snmp/snmp_trap_file.h"

#include "compiler_test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tessaro::compiler {
namespace {

// Builds the path of a fixture under compiler/snmp in the test data folder.
QString snmpData(const QString &name)
{
    return QDir(test::dataDir()).filePath(QStringLiteral("compiler/snmp/") + name);
}

// Creates project "p", opens it from the workspace's PROJECTS folder and sets its files for the
// model; callers keep the workspace alive while the project is used.
ProjectState projectAt(const test::TempWorkspace &workspace, ModelType type)
{
    workspace.makeProject(QStringLiteral("p"));
    ProjectState project;
    project.open(QDir(workspace.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("p"));
    project.setFiles(type);
    return project;
}

// Either list may be empty, which still gives its element, so a row can be placed in the write
// list alone.
QByteArray trapFile(const QByteArray &readRows, const QByteArray &writeRows = {})
{
    return "<SNMP_Trap><SNMP_Trap_Read>" + readRows + "</SNMP_Trap_Read><SNMP_Trap_Write>" + writeRows +
           "</SNMP_Trap_Write></SNMP_Trap>";
}

// A count of 0 gives an empty string, which trapFile turns into an empty list.
QByteArray rows(int count, const QByteArray &attributes)
{
    QByteArray xml;
    for (int i = 0; i < count; ++i)
        xml += "<row " + attributes + "/>";
    return xml;
}

// The 24576 table bytes of rows laid out for a model.
Result<QByteArray> tableBytes(ModelType type, const QByteArray &xml)
{
    // Parse and layout errors both come back as the Result's error, so refusal tests can inspect
    // the message instead of failing here.
    auto rows = tables::snmp::parseEnabledSnmpRows(xml);
    if (!rows)
        return rows.error();
    auto table = buildSnmpTrapTable(type, rows.value());
    if (!table)
        return table.error();
    // The 100 spare bytes in front check that the table is written at the given offset and that
    // the returned end is 100 + kSnmpTrapTableSize.
    Image image(kSnmpTrapTableSize + 100);
    ImageWriter writer(image);
    EXPECT_EQ(AppendSnmpTrapTable(100, writer, table.value()), 100 + kSnmpTrapTableSize);
    // An overflow would mean the writer ran past the image, that is, more than kSnmpTrapTableSize
    // bytes were written.
    EXPECT_FALSE(writer.overflowed());
    // Dropping the 100-byte prefix makes every offset in the tests a table offset.
    return image.bytes().mid(100);
}

// Each case copies the ParGen of one map type and one shared SNMP_Trap.xml into a fresh project,
// compiles, and compares the single bank.bin with the golden of that model and map type.
TEST(SnmpAgentBankTest, ModelsMatchTheGoldensOfOneFixture)
{
    struct Case
    {
        ModelType type;
        int mapType;
    };
    // Model 17 is tried with map types 1 and 0, so the same trap file yields two goldens for one
    // model.
    for (const Case c : {Case{16, 1}, Case{17, 1}, Case{17, 0}, Case{20, 1}}) {
        SCOPED_TRACE(testing::Message() << "model " << c.type << " map type " << c.mapType);
        test::TempWorkspace workspace;
        const ProjectState project = projectAt(workspace, c.type);
        ASSERT_TRUE(QFile::copy(snmpData(QStringLiteral("ParGen_map%1.xml").arg(c.mapType)),
                                project.filePath(QStringLiteral("ParGen.xml"))));
        ASSERT_TRUE(
            QFile::copy(snmpData(QStringLiteral("SNMP_Trap.xml")), project.filePath(QStringLiteral("SNMP_Trap.xml"))));
        auto banks = Compile(c.type, project);
        ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
        ASSERT_EQ(banks->size(), 1);
        EXPECT_EQ(banks->first().name, QStringLiteral("bank.bin"));
        const QByteArray &bytes = banks->first().bytes;
        const QByteArray expected =
            test::readAll(snmpData(QStringLiteral("bank_%1_map%2.bin").arg(c.type).arg(c.mapType)));
        ASSERT_EQ(bytes.size(), kSnmpAgentBankSize);
        // Only the first expected.size() bytes are compared; the ASSERT stops at the first
        // differing offset and prints it.
        for (qsizetype i = 0; i < expected.size(); ++i)
            ASSERT_EQ(quint8(bytes.at(i)), quint8(expected.at(i))) << "first difference at offset " << i;
    }
}

// With neither ParGen.xml nor SNMP_Trap.xml the compile still succeeds and the bank keeps its full
// size.
TEST(SnmpAgentBankTest, WithoutProjectFilesTheBankKeepsItsSizeAndAnEmptyTable)
{
    for (const ModelType type : {16, 17, 20}) {
        SCOPED_TRACE(testing::Message() << "model " << type);
        test::TempWorkspace workspace;
        auto banks = Compile(type, projectAt(workspace, type));
        ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
        const QByteArray &bytes = banks->first().bytes;
        ASSERT_EQ(bytes.size(), kSnmpAgentBankSize);
        // Offsets 416 and 420 hold the enabled read and write record counts, both 0 here; 424 and
        // 428 get the same pair setSnmpTrapWords gives model 17 further down.
        EXPECT_EQ(readU32(bytes, 416), 0u);
        EXPECT_EQ(readU32(bytes, 420), 0u);
        EXPECT_EQ(readU32(bytes, 424), 0x68800u);
        EXPECT_EQ(readU32(bytes, 428), 0x6B800u);
        // The general block checksum covers the trap words, so it is checked against
        // generalBlockChecksum over the finished bytes.
        EXPECT_EQ(readU32(bytes, kGeneralChecksumOffset), generalBlockChecksum(bytes, 0));
        // Everything after the general block is the trap table, all zeros when no rows are read.
        EXPECT_EQ(bytes.mid(kGeneralBlockSize), QByteArray(kSnmpTrapTableSize, '\0'));
        EXPECT_TRUE(missingLayouts(type).isEmpty());
    }
}

// Each case builds a table from one row in one list and reads one field of the first record of
// that list's half.
TEST(SnmpTrapTableTest, RecordFieldsFollowTheModelAndTheDefaults)
{
    struct Case
    {
        const char *name;
        ModelType type;
        QByteArray read;  // one row of the read list
        QByteArray write; // or of the write list
        int offset;       // field offset in the record
        int width;        // 1, 2 or 4
        quint32 expected;
    };
    // Shared INT row with Position 3, Bit 2 and NumBits 4; by itself it sets the INT flag, value
    // 8, at offset 7.
    const QByteArray intRow = "Type=\"INT\" Position=\"3\" Bit=\"2\" NumBits=\"4\" ";
    const Case cases[] = {
        {"INT keeps NumBits", 20, intRow, {}, 4, 2, 4},
        {"lower-case int keeps NumBits", 20, "Type=\"int\" NumBits=\"4\"", {}, 4, 2, 4},
        {"OCTET counts bytes", 20, "Type=\"OCTET\" NumBits=\"4\"", {}, 4, 2, 32},
        {"String in the write list", 20, {}, "Type=\"String\" NumBits=\"16\"", 4, 2, 128},
        {"INT flag", 20, intRow, {}, 7, 1, 8},
        {"all flags on 17", 17, intRow + "On_Change=\"Y\" On_Command=\"y\" On_Timer=\"Y\"", {}, 7, 1, 15},
        {"no On CMD flag on 20", 20, intRow + "On_Change=\"Y\" On_Command=\"Y\" On_Timer=\"Y\"", {}, 7, 1, 13},
        {"write list keeps only the INT flag", 17, {}, intRow + "On_Change=\"Y\" On_Timer=\"Y\"", 7, 1, 8},
        {"conversion on 17", 17, "Conversion=\"Float * 10\"", {}, 6, 1, 2},
        {"conversion trimmed and upper-cased", 17, "Conversion=\" float / 1000 \"", {}, 6, 1, 7},
        {"conversion in the write list", 17, {}, "Conversion=\"Int * 1000\"", 6, 1, 8},
        {"no conversion on 16", 16, "Conversion=\"Float\"", {}, 6, 1, 0},
        {"no conversion on 20", 20, "Conversion=\"Float\"", {}, 6, 1, 0},
        {"unknown conversion", 17, "Conversion=\"Float * 7\"", {}, 6, 1, 0},
        {"Time", 20, "Time=\"0x10\"", {}, 8, 4, 16},
        {"Time unreadable", 20, "Time=\"abc\"", {}, 8, 4, 0},
        {"Time in the write list", 20, {}, "Time=\"500\"", 8, 4, 0},
        {"Position unreadable", 20, "Position=\"zz\"", {}, 0, 2, 0},
        {"Bit unreadable", 20, "Type=\"INT\" Bit=\"q\"", {}, 2, 2, 0},
        {"NumBits unreadable, INT", 20, "Type=\"INT\" NumBits=\"x\"", {}, 4, 2, 1},
        {"NumBits unreadable, string", 20, "Type=\"String\" NumBits=\"x\"", {}, 4, 2, 8},
        {"NumBits absent", 20, "Type=\"INT\"", {}, 4, 2, 0},
        {"NumBits empty", 20, "Type=\"INT\" NumBits=\"\"", {}, 4, 2, 1},
        {"IP address", 20, "IP_Address=\"192.168.1.125\"", {}, 44, 4, 0xC0A8017D},
        {"IP octet above 255", 20, "IP_Address=\"10.0.0.300\"", {}, 44, 4, 0x0A000000},
        {"IP address of three parts", 20, "IP_Address=\"10.1.2\"", {}, 44, 4, 0x0A010200},
        {"IP address in the write list", 20, {}, "IP_Address=\"10.1.2.3\"", 44, 4, 0},
    };
    // Unreadable NumBits becomes 1 for INT and 8 for a string, an empty value counts as
    // unreadable, and an absent one gives 0; Time, IP and the On flags other than INT are not
    // taken from the write list.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A case with an empty read row goes to the write list.
        const bool read = !c.read.isEmpty();
        auto bytes =
            tableBytes(c.type, read ? trapFile("<row " + c.read + "/>") : trapFile({}, "<row " + c.write + "/>"));
        ASSERT_TRUE(bytes.ok()) << bytes.error().message.toStdString();
        // The write half starts at kSnmpTrapTableSize / 2; e.g. the String write case reads 2
        // bytes at 12288 + 4.
        const qsizetype at = (read ? 0 : kSnmpTrapTableSize / 2) + c.offset;
        const quint32 value = c.width == 1 ? readU8(bytes.value(), at)
                                           : (c.width == 2 ? readU16(bytes.value(), at) : readU32(bytes.value(), at));
        EXPECT_EQ(value, c.expected);
    }
}

// Only rows a, d and w are enabled: "Y" and "y" enable, an absent Enable counts as enabled, "N",
// "n" and "Y " disable; enabled rows are packed with no gap for dropped ones.
TEST(SnmpTrapTableTest, EnabledRowsFillTheRecordsFromTheFirstWithoutGaps)
{
    const QByteArray xml = trapFile("<row Enable=\"Y\" Community_Name=\"a\" Description=\"first\"/>"
                                    "<row Enable=\"N\" Community_Name=\"b\"/>"
                                    "<row Enable=\"Y \" Community_Name=\"c\"/>"
                                    "<row Community_Name=\"d\" Description=\"abcdefghijklmnopq\"/>",
                                    "<row Enable=\"n\"/><row Enable=\"y\" Community_Name=\"w\"/>");
    auto bytes = tableBytes(17, xml);
    ASSERT_TRUE(bytes.ok());
    const QByteArray &table = bytes.value();
    // The community name sits at offset 12 and the description at 28 of a record, each 16 bytes
    // padded with zeros.
    EXPECT_EQ(table.mid(12, 16), QByteArray("a").leftJustified(16, '\0'));
    EXPECT_EQ(table.mid(28, 16), QByteArray("first").leftJustified(16, '\0'));
    // "Y " is not "Y": disabled. An absent Enable is enabled, as the window shows it.
    EXPECT_EQ(table.mid(48 + 12, 16), QByteArray("d").leftJustified(16, '\0'));
    // The 17-character description is cut to its first 16 bytes, leaving no terminating zero.
    EXPECT_EQ(table.mid(48 + 28, 16), QByteArray("abcdefghijklmnop"));
    // The third read record, at 96, stays zero because only two read rows are enabled.
    EXPECT_EQ(table.mid(96, 48), QByteArray(48, '\0'));
    // 12288 starts the write half; after its single 48-byte record the rest of the table is zero.
    EXPECT_EQ(table.mid(12288 + 12, 16), QByteArray("w").leftJustified(16, '\0'));
    EXPECT_EQ(table.mid(12288 + 48), QByteArray(12288 - 48, '\0'));

    // setSnmpTrapWords fills the four record words from the built table: read count 2, write count
    // 1, then a pair that depends on the model.
    auto parsed = tables::snmp::parseEnabledSnmpRows(xml);
    ASSERT_TRUE(parsed.ok());
    GeneralRecord record;
    auto table17 = buildSnmpTrapTable(17, parsed.value());
    ASSERT_TRUE(table17.ok());
    setSnmpTrapWords(17, table17.value(), record);
    EXPECT_EQ(record.snmpTrapWords, (std::array<quint32, 4>{2, 1, 0x68800, 0x6B800}));
    // The same record is reused, so each call must overwrite all four words; models 18, 19, 30 and
    // 1018 get one shared pair, unlike 17.
    for (const ModelType type : {18, 19, 30, 1018}) {
        setSnmpTrapWords(type, table17.value(), record);
        EXPECT_EQ(record.snmpTrapWords, (std::array<quint32, 4>{2, 1, 0x62000, 0x65000})) << type;
    }
}

// readsSnmpTrapFile decides from model and map type whether the trap file is read at all; when it
// is not, the table stays zero even if the file exists.
TEST(SnmpTrapTableTest, TheMapTypeDecidesWhetherTheFileIsRead)
{
    struct Case
    {
        ModelType type;
        int mapType;
        bool reads;
    };
    // For example 16 reads with map 1 but not 0, 17 with 1 but not 2, 1018 with 1 but not 0, while
    // 15, 20 and 32 read with map 0 and models 1 and 21 do not read with map 1.
    const Case cases[] = {
        {15, 0, true},  {20, 0, true}, {32, 0, true}, {16, 1, true},   {16, 0, false},   {17, 1, true}, {17, 2, false},
        {18, 0, false}, {19, 1, true}, {30, 1, true}, {1018, 1, true}, {1018, 0, false}, {1, 1, false}, {21, 1, false},
    };
    for (const Case &c : cases)
        EXPECT_EQ(readsSnmpTrapFile(c.type, c.mapType), c.reads) << c.type << " map " << c.mapType;

    // 16 and 17 without ParGen.xml have the fixed map: the file is not read.
    for (const ModelType type : {16, 17}) {
        test::TempWorkspace workspace;
        const ProjectState project = projectAt(workspace, type);
        // Three enabled rows would give a read count of 3 at offset 416 if the file were read.
        test::writeAll(project.filePath(QStringLiteral("SNMP_Trap.xml")), trapFile(rows(3, "Enable=\"Y\"")));
        auto banks = Compile(type, project);
        ASSERT_TRUE(banks.ok());
        EXPECT_EQ(readU32(banks->first().bytes, 416), 0u) << type;
        EXPECT_EQ(banks->first().bytes.mid(kGeneralBlockSize), QByteArray(kSnmpTrapTableSize, '\0'));
    }
}

// Each row follows a disabled first row, so the message must say row 2: row numbers count disabled
// rows too.
TEST(SnmpTrapTableTest, ObjectsOutsideTheDataAreaStopTheCompile)
{
    struct Case
    {
        QByteArray row;
        bool refused;
    };
    // The cases keep an INT within Position * 8 + Bit + NumBits bits of 8192, e.g. 1023 * 8 + 0 +
    // 8 fits and Bit 1 does not, and a String within Position + NumBits bytes of 1024, e.g. 1008 +
    // 16 fits and 1009 does not; negative values and 70000 are refused.
    const Case cases[] = {
        {"Type=\"INT\" Position=\"1023\" Bit=\"0\" NumBits=\"8\"", false},
        {"Type=\"INT\" Position=\"1023\" Bit=\"1\" NumBits=\"8\"", true},
        {"Type=\"INT\" Position=\"1023\" Bit=\"0\" NumBits=\"64\"", true},
        {"Type=\"INT\" Position=\"1016\" Bit=\"0\" NumBits=\"64\"", false},
        {"Type=\"String\" Position=\"1008\" Bit=\"0\" NumBits=\"16\"", false},
        {"Type=\"String\" Position=\"1009\" Bit=\"0\" NumBits=\"16\"", true},
        {"Type=\"INT\" Position=\"-1\" NumBits=\"1\"", true},
        {"Type=\"INT\" Position=\"0\" Bit=\"-2\" NumBits=\"8\"", true},
        {"Type=\"String\" Position=\"0\" NumBits=\"-1\"", true},
        {"Type=\"INT\" Position=\"70000\" NumBits=\"1\"", true},
        // The defaults come first: nothing unreadable is refused.
        {"Type=\"INT\" Position=\"zz\" Bit=\"q\" NumBits=\"x\"", false},
        {"Type=\"String\" Position=\"1023\"", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        // Each row is tried in both lists; the message names the list element and the Read or
        // Write object kind.
        for (const bool read : {true, false}) {
            const QByteArray xml = read ? trapFile("<row Enable=\"N\"/><row " + c.row + "/>")
                                        : trapFile({}, "<row Enable=\"N\"/><row " + c.row + "/>");
            auto bytes = tableBytes(20, xml);
            EXPECT_EQ(!bytes.ok(), c.refused);
            if (!bytes.ok()) {
                EXPECT_EQ(bytes.error().message,
                          QStringLiteral("SNMP_Trap.xml, %1 row 2: !! [SNMP %2] Position plus Num Bits/Bytes must "
                                         "stay within the 1024 bytes of the data area")
                              .arg(read ? QStringLiteral("SNMP_Trap_Read") : QStringLiteral("SNMP_Trap_Write"),
                                   read ? QStringLiteral("Read") : QStringLiteral("Write")));
            }
        }
    }
}

// Too many enabled rows or broken XML make Compile fail with a message that starts with the file
// name.
TEST(SnmpTrapTableTest, FilesTheTableCannotHoldStopTheCompileAndWriteNothing)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        const char *message;
    };
    // The write rows have no Enable attribute, which counts as enabled, so 257 of them exceed the
    // 256-record limit just as 257 enabled read rows do.
    const Case cases[] = {
        {"257 enabled read rows", trapFile(rows(257, "Enable=\"Y\"")),
         "SNMP_Trap.xml: SNMP_Trap_Read holds 257 enabled rows, but the SNMP agent takes at most 256 SNMP Read "
         "objects."},
        {"257 enabled write rows", trapFile({}, rows(257, "Type=\"INT\"")),
         "SNMP_Trap.xml: SNMP_Trap_Write holds 257 enabled rows, but the SNMP agent takes at most 256 SNMP Write "
         "objects."},
        {"malformed", "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\">", "SNMP_Trap.xml: "},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::TempWorkspace workspace;
        const ProjectState project = projectAt(workspace, 20);
        test::writeAll(project.filePath(QStringLiteral("SNMP_Trap.xml")), c.file);
        auto banks = Compile(20, project);
        ASSERT_FALSE(banks.ok());
        EXPECT_TRUE(banks.error().message.startsWith(QString::fromLatin1(c.message)))
            << banks.error().message.toStdString();
    }

    // More rows than records, but no more than 256 of them enabled: they fit.
    test::TempWorkspace workspace;
    const ProjectState project = projectAt(workspace, 20);
    // 306 read rows fit because only the 256 enabled ones count against the records; offset 416
    // then holds 256.
    test::writeAll(project.filePath(QStringLiteral("SNMP_Trap.xml")),
                   trapFile(rows(256, "Enable=\"Y\" Type=\"INT\" NumBits=\"8\"") + rows(50, "Enable=\"N\"")));
    auto banks = Compile(20, project);
    ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
    EXPECT_EQ(readU32(banks->first().bytes, 416), 256u);
}

} // namespace
} // namespace tessaro::compiler
