// The CANopen EDS generator: the golden file, an INI reader of our own that holds every
// generated file to the electronic data sheet rules, the clock lines and the refusals.

#include "descriptions/description_kinds.h"
#include "descriptions/eds_writer.h"

#include "description_test_support.h"
#include "eds_rules.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::descriptions;
using tessaro::test::EdsRules;

namespace {

// The identity and instant are fixed so every render is byte-for-byte repeatable, which the golden
// comparison and the exact section values checked below depend on.
const EdsIdentity kIdentity{QStringLiteral("008"), QStringLiteral("GW-K08")};
const QDateTime kInstant(QDate(2024, 7, 3), QTime(12, 30));

// Builds inputs with `receive` receive PDOs and `transmit` transmit PDOs, all of one dimension.
// COB-IDs count up from 0x200 for receive and from 0x180 for transmit, so pdos(2, 1) gives receive
// 0x200 and 0x201 and transmit 0x180.
EdsInputs pdos(int receive, int transmit, int dimension = 8)
{
    EdsInputs inputs;
    for (int n = 0; n < receive; ++n)
        inputs.receive.append({0x200 + n, dimension});
    for (int n = 0; n < transmit; ++n)
        inputs.transmit.append({0x180 + n, dimension});
    return inputs;
}

// The parameters come in a different order from the struct's fields, so the braces reorder them to
// write, row, index, sub-index, bytes. By default the row is an SDO_Read row numbered 1, as the
// refusal messages below show.
EdsSdoRow sdo(qint32 index, qint32 sub, qint32 bytes, bool write = false, int row = 1)
{
    return {write, row, index, sub, bytes};
}

// Renders with the fixed identity and instant. A refusal is reported as a non-fatal failure
// carrying the writer's message. An empty array is then returned, so the caller's checks fail on
// it rather than reading a missing value.
QByteArray render(const EdsInputs &inputs)
{
    auto bytes = renderEds(inputs, kIdentity, kInstant);
    EXPECT_TRUE(bytes.ok()) << bytes.error().message.toStdString();
    return bytes.ok() ? bytes.value() : QByteArray();
}

} // namespace

TEST(EdsWriter, WritesTheGoldenFileFromTheProjectTables)
{
    test::TempWorkspace workspace;
    const QString folder = workspace.makeProject(QStringLiteral("P"));
    for (const char *name : {"PDO_CANopen.xml", "SDO_Server_CANopen.xml"})
        ASSERT_TRUE(QFile::copy(test::descriptionData(QStringLiteral("eds/") + QString::fromLatin1(name)),
                                QDir(folder).filePath(QString::fromLatin1(name))));
    auto inputs = readEdsInputs(8, folder);
    ASSERT_TRUE(inputs.ok()) << inputs.error().message.toStdString();
    const QByteArray written = render(inputs.value());
    const QByteArray expected = test::readAll(test::descriptionData(QStringLiteral("eds/expected.eds")));
    const QList<QByteArray> writtenLines = written.split('\n');
    const QList<QByteArray> expectedLines = expected.split('\n');
    // Compares line by line first, so a mismatch names the first differing line (1-based) instead
    // of dumping both files. The whole-array check after the loop still catches a difference in
    // the number of lines or in the final line ending.
    for (qsizetype i = 0; i < qMin(writtenLines.size(), expectedLines.size()); ++i)
        ASSERT_EQ(writtenLines.at(i).toStdString(), expectedLines.at(i).toStdString()) << "line " << i + 1;
    EXPECT_EQ(written, expected);
    // The golden output must also satisfy the rules reader, so the expected file and the rules
    // cannot disagree unnoticed.
    EXPECT_TRUE(EdsRules(written).problems().isEmpty()) << EdsRules(written).problems().join(u'\n').toStdString();
}

TEST(EdsWriter, TheRulesReaderCatchesBrokenSheets)
{
    const QByteArray golden = test::readAll(test::descriptionData(QStringLiteral("eds/expected.eds")));
    // The unchanged golden must pass first; otherwise the failures expected below would prove
    // nothing about the edits.
    ASSERT_TRUE(EdsRules(golden).problems().isEmpty());
    // Each pair swaps one exact piece of the golden for a damaged one, so that exactly one kind of
    // defect is introduced: a wrong object count, an orphan sub-section, a repeated section, a
    // changed object type, an unknown access type, an object in two lists, or a bare line feed.
    const std::pair<const char *, const char *> breaks[] = {
        {"[MandatoryObjects]\r\nSupportedObjects=3", "[MandatoryObjects]\r\nSupportedObjects=4"},
        {"[1018sub4]", "[1019sub4]"},                                               // an orphan, and [1018] one short
        {"[1016sub2]", "[1016sub1]"},                                               // repeated section
        {"ObjectType=0x08\r\n\r\n[1029sub0]", "ObjectType=0x06\r\n\r\n[1029sub0]"}, // no object type
        {"AccessType=rww", "AccessType=rx"},
        {"3=0x1018\r\n", "3=0x1018\r\n4=0x1005\r\n"}, // in two lists, count off
        {"\r\n[2100]", "\n[2100]"},
    };
    for (const auto &[from, to] : breaks) {
        SCOPED_TRACE(to);
        QByteArray broken = golden;
        // If the golden changes and the piece is no longer present, the replacement would do
        // nothing and the test would pass vacuously; this assertion stops that.
        ASSERT_TRUE(broken.contains(from));
        // replace() substitutes every occurrence of the piece, not just the first.
        broken.replace(from, to);
        EXPECT_FALSE(EdsRules(broken).problems().isEmpty());
    }
}

TEST(EdsWriter, EveryFixtureKeepsTheDataSheetRules)
{
    EdsInputs subIndexes;
    // The sub-indexes are given out of order and include both ends of the byte range, 0 and 255.
    // Index 0x2001 has no sub-index 0 row of its own.
    subIndexes.sdo = {sdo(0x2000, 10, 1), sdo(0x2000, 9, 2), sdo(0x2000, 0, 4), sdo(0x2000, 255, 1),
                      sdo(0x2001, 10, 4)};
    EdsInputs bothTabs;
    bothTabs.sdo = {sdo(0x2000, 1, 2), sdo(0x6100, 3, 1), sdo(0x2000, 1, 2, true), sdo(0x6100, 3, 1, true, 2)};
    EdsInputs full = pdos(30, 30);
    // 1000 rows spread over five indexes: i / 200 picks 0x2000 to 0x2004, and i % 200 picks the
    // sub-index. Sizes cycle through 1, 2 and 4 bytes. Rows 0 to 499 are read rows and rows 500 to
    // 999 are write rows numbered 1 to 500. For example, i = 501 gives 0x2002 sub 101, 1 byte,
    // write row 2. Reads end at 0x2002 sub 99 and writes start at 0x2002 sub 100, so no sub-index
    // is both read and written, and the one-size rule is never reached.
    for (int i = 0; i < 1000; ++i)
        full.sdo.append(sdo(0x2000 + i / 200, i % 200, 1 << (i % 3), i >= 500, i % 500 + 1));
    struct Case
    {
        const char *name;
        EdsInputs inputs;
    } cases[] = {
        {"no rows", EdsInputs()},
        {"30 + 30 PDOs", pdos(30, 30)},
        {"one-byte PDOs", pdos(1, 2, 1)},
        {"sub-indexes 0, 9, 10, 255", subIndexes},
        {"an index in both tabs", bothTabs},
        {"30 + 30 PDOs and 1000 SDO rows", full},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QByteArray bytes = render(c.inputs);
        const EdsRules rules(bytes);
        // Every case must render and pass every data sheet rule; the scoped trace names the
        // failing case.
        EXPECT_TRUE(rules.problems().isEmpty()) << rules.problems().join(u'\n').toStdString();
    }

    // Sub-index 10 is section "sub A"; 255 is "subFF"; the largest one is the count entry's default.
    const EdsRules rules(render(subIndexes));
    EXPECT_TRUE(rules.has(QStringLiteral("2000subA")));
    EXPECT_TRUE(rules.has(QStringLiteral("2000subFF")));
    EXPECT_FALSE(rules.has(QStringLiteral("2000sub10")));
    // Index 0x2000 has its own sub-index 0 row, so SubNumber counts just the four given rows.
    // Index 0x2001 gets an added count entry, which makes 2, and that entry's default is its
    // largest sub-index, 10 = 0x0A.
    EXPECT_EQ(rules.section(QStringLiteral("2000")).value(QStringLiteral("SubNumber")), QStringLiteral("4"));
    EXPECT_EQ(rules.section(QStringLiteral("2001")).value(QStringLiteral("SubNumber")), QStringLiteral("2"));
    EXPECT_EQ(rules.section(QStringLiteral("2001sub0")).value(QStringLiteral("DefaultValue")), QStringLiteral("0x0A"));

    // A sub-index read and written is one entry that may be written; 0x6100 is an optional object.
    const EdsRules both(render(bothTabs));
    // The read row and the write row of 0x2000 sub 1 have the same size, so they merge into a
    // single entry that can be read and written.
    EXPECT_EQ(both.section(QStringLiteral("2000sub1")).value(QStringLiteral("AccessType")), QStringLiteral("rw"));
    // 0x2000 appears in both tabs but is counted once among manufacturer objects.
    EXPECT_EQ(both.section(QStringLiteral("ManufacturerObjects")).value(QStringLiteral("SupportedObjects")),
              QStringLiteral("1"));
    // With no PDOs here, 0x6100 takes number 9, the same number the first receive PDO's 0x1400
    // takes in the next test.
    EXPECT_EQ(both.section(QStringLiteral("OptionalObjects")).value(QStringLiteral("9")), QStringLiteral("0x6100"));
}

TEST(EdsWriter, OneReceivePdoAndSdoObjectsAsTheTablesGiveThem)
{
    EdsInputs inputs;
    inputs.receive.append({0x201, 2});
    inputs.sdo = {sdo(0x2000, 2, 1), sdo(0x2000, 1, 1), sdo(0x3000, 0, 2)};
    const EdsRules rules(render(inputs));
    // NrOfRXPDO is the number of receive rows.
    EXPECT_EQ(rules.section(QStringLiteral("DeviceInfo")).value(QStringLiteral("NrOfRXPDO")), QStringLiteral("1"));
    const auto &optional = rules.section(QStringLiteral("OptionalObjects"));
    // The one receive PDO adds three optional objects, 9 to 11: its communication object 0x1400,
    // its mapping 0x1600 and its data object 0x7000.
    EXPECT_EQ(optional.value(QStringLiteral("SupportedObjects")), QStringLiteral("11"));
    EXPECT_EQ(optional.value(QStringLiteral("9")), QStringLiteral("0x1400"));
    EXPECT_EQ(optional.value(QStringLiteral("10")), QStringLiteral("0x1600"));
    EXPECT_EQ(optional.value(QStringLiteral("11")), QStringLiteral("0x7000"));
    // The mapping holds its count entry plus one entry per data byte, so a 2-byte PDO gives 3.
    EXPECT_EQ(rules.section(QStringLiteral("1600")).value(QStringLiteral("SubNumber")), QStringLiteral("3"));
    // Each mapping entry packs index, sub-index and bit length: 0x7000 << 16 | 0x01 << 8 | 8 =
    // 0x70000108 maps data byte 1 as 8 bits.
    EXPECT_EQ(rules.section(QStringLiteral("1600sub1")).value(QStringLiteral("DefaultValue")),
              QStringLiteral("0x70000108"));
    EXPECT_EQ(rules.section(QStringLiteral("1600sub2")).value(QStringLiteral("DefaultValue")),
              QStringLiteral("0x70000208"));
    EXPECT_EQ(rules.section(QStringLiteral("7000sub1")).value(QStringLiteral("ParameterName")), QStringLiteral("b1"));
    EXPECT_EQ(rules.section(QStringLiteral("7000sub2")).value(QStringLiteral("ParameterName")), QStringLiteral("b2"));
    // The PDO's COB-ID, 0x201, is written as eight hex digits.
    EXPECT_EQ(rules.section(QStringLiteral("1400sub1")).value(QStringLiteral("DefaultValue")),
              QStringLiteral("0x00000201"));
    // The rows for sub-indexes 2 and 1 are given in reverse order. An added sub-index 0 makes 3
    // entries, and its default is the largest sub-index, 0x02.
    EXPECT_EQ(rules.section(QStringLiteral("2000")).value(QStringLiteral("SubNumber")), QStringLiteral("3"));
    EXPECT_EQ(rules.section(QStringLiteral("2000sub0")).value(QStringLiteral("DefaultValue")), QStringLiteral("0x02"));
    // A table row at sub-index 0 stands alone, with no added count entry, so SubNumber is 1.
    EXPECT_EQ(rules.section(QStringLiteral("3000")).value(QStringLiteral("SubNumber")), QStringLiteral("1"));
    EXPECT_EQ(rules.section(QStringLiteral("3000sub0")).value(QStringLiteral("DataType")), QStringLiteral("0x0006"));
    EXPECT_EQ(rules.section(QStringLiteral("3000sub0")).value(QStringLiteral("ParameterName")),
              QStringLiteral("Application Variable"));
}

TEST(EdsWriter, DateAndTwelveHourClock)
{
    struct Case
    {
        QTime time;
        const char *text;
    } cases[] = {
        {QTime(0, 5), "12:05AM"},  {QTime(9, 5), "09:05AM"},   {QTime(11, 59, 59), "11:59AM"},
        {QTime(12, 0), "12:00PM"}, {QTime(12, 30), "12:30PM"}, {QTime(23, 59), "11:59PM"},
    };
    // Hour 0 is written as 12AM and hour 12 as 12PM. Seconds are dropped, not rounded, so 11:59:59
    // stays 11:59AM.
    for (const Case &c : cases)
        EXPECT_EQ(edsTime(c.time), QString::fromLatin1(c.text)) << c.text;
    // The date is written month first, with zero padding: 07-03-2024.
    EXPECT_EQ(edsDate(QDate(2024, 7, 3)), QStringLiteral("07-03-2024"));
}

TEST(EdsWriter, RefusesRowsThatWouldMakeAMalformedFile)
{
    EdsInputs tooMany = pdos(31, 0);
    EdsInputs badDimension = pdos(0, 2);
    // Row numbers in messages are 1-based positions, so index 1 is reported as "row 2".
    badDimension.transmit[1].dimension = 9;
    struct Case
    {
        std::function<void(EdsInputs &)> change;
        QString message;
    } cases[] = {
        {[&](EdsInputs &i) { i = tooMany; },
         QStringLiteral("PDO_CANopen.xml: 31 receive PDOs, but the EDS names the variables of at most 30 PDOs in a "
                        "direction.")},
        {[&](EdsInputs &i) { i = badDimension; },
         QStringLiteral("PDO_CANopen.xml, Transmit_PDO row 2: Dimension 9 must be between 1 and 8.")},
        {[](EdsInputs &i) {
             // The COB-ID value plays no part here; only the dimension of 0 is below the 1 to 8
             // range.
             i.receive.append({1, 0});
         },
         QStringLiteral("PDO_CANopen.xml, Receive_PDO row 1: Dimension 0 must be between 1 and 8.")},
        {[](EdsInputs &i) { i.sdo = {sdo(0x1FFF, 0, 1, false, 3)}; },
         QStringLiteral("SDO_Server_CANopen.xml, SDO_Read row 3: Index 0x1FFF must be between 0x2000 and 0x7FFF.")},
        {[](EdsInputs &i) { i.sdo = {sdo(0x701D, 0, 1, true)}; },
         QStringLiteral("SDO_Server_CANopen.xml, SDO_Write row 1: Index 0x701D is one of the PDO data objects (0x7000 "
                        "to 0x701D, 0x7050 to 0x706D).")},
        {[](EdsInputs &i) { i.sdo = {sdo(0x2000, 256, 1)}; },
         QStringLiteral("SDO_Server_CANopen.xml, SDO_Read row 1: SubIndex 256 must be between 0 and 255.")},
        {[](EdsInputs &i) {
             // The same sub-index has 1 byte in read row 1 and 2 bytes in write row 4. Unlike the
             // equal sizes of bothTabs, which merge, this is refused, and both rows are named.
             i.sdo = {sdo(0x2000, 1, 1, false, 1), sdo(0x2000, 1, 2, true, 4)};
         },
         QStringLiteral("SDO_Server_CANopen.xml: object 0x2000 sub-index 1 is given 1 bytes in SDO_Read row 1 and 2 "
                        "bytes in SDO_Write row 4; one object has one size.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        EdsInputs inputs;
        // Each case starts from empty inputs, applies its one change, and must be refused with
        // exactly its message.
        c.change(inputs);
        const auto bytes = renderEds(inputs, kIdentity, kInstant);
        ASSERT_FALSE(bytes.ok());
        EXPECT_EQ(bytes.error().message, c.message);
    }
    // 30 PDOs in each direction is the largest accepted count, which bounds the 31-PDO refusal
    // from the other side.
    EXPECT_TRUE(renderEds(pdos(30, 30), kIdentity, kInstant).ok());
}

TEST(EdsWriter, ReadsTheTablesAsTheWindowsShowThem)
{
    test::TempWorkspace workspace;
    const QString folder = workspace.makeProject(QStringLiteral("P"));
    // No files: a complete file without PDOs or manufacturer objects.
    auto empty = makeEds(24, folder, kInstant);
    ASSERT_TRUE(empty.ok());
    EXPECT_EQ(empty->fileName, QStringLiteral("PROFINET_CANopen.eds"));
    // The identity comes from the model number passed to makeEds, so 24 gives order code GW-K24.
    EXPECT_TRUE(empty->bytes.contains("OrderCode=GW-K24\r\n"));
    // The file ends with a CRLF after its last key line.
    EXPECT_TRUE(empty->bytes.endsWith("PDOMapping=0\r\n"));

    // PDO texts that are not numbers give COB-ID 0 and eight bytes; an SDO index that is not
    // a number stops the generation.
    QByteArray places;
    for (int b = 1; b <= 8; ++b)
        places += " Address_B" + QByteArray::number(b) + "=\"\"";
    test::writeAll(QDir(folder).filePath(QStringLiteral("PDO_CANopen.xml")),
                   "<EtherNetIP_to_SDO_CANopen><Receive_PDO><row COB-ID=\"id\" Dimension=\"all\"" + places +
                       " TimeOut=\"0\" Mnemonic=\"\"/></Receive_PDO></EtherNetIP_to_SDO_CANopen>");
    auto inputs = readEdsInputs(8, folder);
    ASSERT_TRUE(inputs.ok()) << inputs.error().message.toStdString();
    ASSERT_EQ(inputs->receive.size(), 1);
    EXPECT_EQ(inputs->receive.first().cobId, 0);
    EXPECT_EQ(inputs->receive.first().dimension, 8);

    test::writeAll(QDir(folder).filePath(QStringLiteral("SDO_Server_CANopen.xml")),
                   "<EtherNetIP_to_SDO_CANopen><SDO_Read/><SDO_Write><row Index=\"0x2000\" SubIndex=\"one\" "
                   "NByte=\"1\" Address_B1=\"0\" Address_B2=\"\" Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/>"
                   "</SDO_Write></EtherNetIP_to_SDO_CANopen>");
    // The SDO_Read tab is empty, so the single SDO_Write row is the one that stops generation.
    const auto refused = makeEds(8, folder, kInstant);
    ASSERT_FALSE(refused.ok());
    // The message names file, tab, 1-based row and attribute, and quotes the offending text.
    EXPECT_EQ(refused.error().message, QStringLiteral("SDO_Server_CANopen.xml, SDO_Write row 1, attribute SubIndex: "
                                                      "\"one\" is not a valid whole number."));
}

TEST(EdsWriter, IsTheEdsKindOfTheCanopenModels)
{
    const DescriptionKind *kind = findDescriptionKind(QStringLiteral("eds"));
    ASSERT_NE(kind, nullptr);
    EXPECT_TRUE(kind->available());
    // The kind is looked up by the key "eds" and must accept models 8 and 24 but not 1.
    EXPECT_TRUE(kind->serves(8));
    EXPECT_TRUE(kind->serves(24));
    EXPECT_FALSE(kind->serves(1));
}
