/*
 * Tests the PROFIBUS slave bank of model 3. Compile is compared byte for byte with golden files,
 * both with and without a fixture ParGen.xml. readProfibusSlaveRecord and profibusSlaveBank are
 * checked for how they read the reset flag and fill in default fields, and malformed XML has to
 * stop the compile. describeBank has to show the record's fields, report whether the checksum
 * holds, and reject a bank that is too short.
 */
#include "compiler/bank_dump.h"
#include "compiler/compiler.h"
#include "compiler/image_writer.h"
#include "compiler/profibus_slave_bank.h"

#include "compiler_test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tessaro::compiler {
namespace {

// Golden banks and fixture ParGen.xml files live under the descriptions folder of the test data.
QString descriptionsData(const QString &name)
{
    return QDir(test::dataDir()).filePath(QStringLiteral("descriptions/") + name);
}

// The workspace has to outlive the returned state, because the project folder lies inside it.
ProjectState modelThreeProject(const test::TempWorkspace &workspace)
{
    workspace.makeProject(QStringLiteral("p"));
    ProjectState project;
    project.open(QDir(workspace.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("p"));
    project.setFiles(3);
    return project;
}

// Sizes are compared first, so the byte loop never reads past either array. Bytes are compared as
// unsigned, and the first mismatching offset is reported.
void expectSameBytes(const QByteArray &written, const QByteArray &expected)
{
    ASSERT_EQ(written.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(quint8(written.at(i)), quint8(expected.at(i))) << "first difference at offset " << i;
}

TEST(ProfibusSlaveBank, CompilesToTheGoldenBankWithAndWithoutParGen)
{
    struct Case
    {
        const char *parGen; // fixture folder, nullptr for a project without ParGen.xml
        const char *golden;
    } cases[] = {
        {nullptr, "profibus_bank_defaults.bin"},
        {"profibus_bank", "profibus_bank_fixture.bin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        test::TempWorkspace workspace;
        const ProjectState project = modelThreeProject(workspace);
        if (c.parGen) {
            // The copy fails if the target already exists, so each case needs its own workspace.
            ASSERT_TRUE(QFile::copy(descriptionsData(QString::fromLatin1(c.parGen) + QStringLiteral("/ParGen.xml")),
                                    project.filePath(QStringLiteral("ParGen.xml"))));
        }
        auto banks = Compile(3, project);
        ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
        ASSERT_EQ(banks->size(), 1);
        EXPECT_EQ(banks->at(0).name, QStringLiteral("bank.bin"));
        expectSameBytes(banks->at(0).bytes, test::readAll(descriptionsData(QString::fromLatin1(c.golden))));
    }
}

TEST(ProfibusSlaveBank, ResetFlagNeedsExactlyOneAndTheRecordKeepsItsOwnDefaults)
{
    test::TempWorkspace workspace;
    const struct
    {
        const char *value;
        quint32 flags;
    } cases[] = {{"1", 0x60}, {" 1", 0x20}, {"0", 0x20}, {"yes", 0x20}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.value);
        const QString path = test::writeParGen(workspace.path(), {{"PROFIBUS_SLAVE_RESET_DATA", c.value}});
        auto record = readProfibusSlaveRecord(path);
        ASSERT_TRUE(record.ok());
        const QByteArray bank = profibusSlaveBank(record.value());
        EXPECT_EQ(readU32(bank, 80), c.flags);
        // Keys that are absent take the record's defaults, not the parameter window's.
        EXPECT_EQ(readU8(bank, 58), 0u);
        EXPECT_EQ(readU32(bank, 368), 0u);
        EXPECT_EQ(bank.mid(344, 12), QByteArray("devicename1\0", 12));
        EXPECT_EQ(readU32(bank, 48), 0xFFFFFFFFu); // gateway not enabled
    }
}

TEST(ProfibusSlaveBank, MalformedParGenStopsTheCompile)
{
    test::TempWorkspace workspace;
    const ProjectState project = modelThreeProject(workspace);
    // The PROFINET_IP1 element is never closed, so the XML cannot be parsed.
    test::writeAll(project.filePath(QStringLiteral("ParGen.xml")), "<Par_Gen><PROFINET_IP1>1</Par_Gen>");
    EXPECT_FALSE(Compile(3, project).ok());
}

TEST(ProfibusSlaveBank, DumpShowsTheRecordAndChecksChecksumAndLength)
{
    QByteArray bank = test::readAll(descriptionsData(QStringLiteral("profibus_bank_fixture.bin")));
    auto sections = describeBank(bank, 3);
    ASSERT_TRUE(sections.ok()) << sections.error().message.toStdString();
    ASSERT_EQ(sections->size(), 1);
    const DumpSection &record = sections->first();
    EXPECT_EQ(record.title, QStringLiteral("PROFIBUS slave record"));
    // The fixture's stored checksum agrees with its bytes.
    EXPECT_EQ(record.checksumHolds, std::optional<bool>(true));
    QStringList shown;
    for (const DumpField &field : record.fields)
        shown << QStringLiteral("%1 %2=%3").arg(field.offset).arg(field.name, field.value);
    // Each expected line is "offset name=value". Numbers are shown in decimal and in hex, and the
    // station name is quoted.
    for (const char *expected : {"40 IP address=10.20.30.40", "58 PROFIBUS slave address=42 (0x2a)",
                                 "80 flags=96 (0x60)", "344 PROFINET station name=\"profibusgateway3\"",
                                 "368 input data size=120 (0x78)", "372 output data size=121 (0x79)"})
        EXPECT_TRUE(shown.contains(QString::fromLatin1(expected))) << expected;

    bank[733] = 1; // a byte of the upper part
    sections = describeBank(bank, 3);
    ASSERT_TRUE(sections.ok());
    // Changing one byte makes the checksum fail while the dump still succeeds.
    EXPECT_EQ(sections->first().checksumHolds, std::optional<bool>(false));
    // A bank cut to 2000 bytes is rejected outright.
    EXPECT_FALSE(describeBank(bank.left(2000), 3).ok());
}

} // namespace
} // namespace tessaro::compiler
