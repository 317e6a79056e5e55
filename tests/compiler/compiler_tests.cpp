/*
 * Drives Compile and WriteBanks end to end on throwaway workspaces and checks the file names and
 * bytes they produce. Each test builds its project through projectAt before compiling. Compile
 * returns bank images in memory and only WriteBanks puts them into the project's bin folder, so
 * the refusal tests can check that nothing reached bin. Golden files in the test data folder hold
 * the expected bytes. tableNumber and tableNumberOr are also checked directly for the file, row
 * and attribute their errors report.
 */
#include "compiler/compiler.h"
#include "compiler/general_block.h"
#include "compiler/image_writer.h"
#include "compiler/table_reading.h"

#include "compiler_test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tessaro::compiler {
namespace {

// Model types whose compile yields only a 2048-byte bank.bin. The golden test reads
// block_only_<type>_defaults.bin and block_only_<type>_fixture.bin for each one, so a type added
// here needs both files.
const QList<ModelType> kBlockOnlyModels = {2, 5, 9, 12, 13, 23, 26, 31};

// The project folder is made before open looks for it, and setFiles applies the model's file set
// before any Compile reads the project.
ProjectState projectAt(const test::TempWorkspace &workspace, ModelType type, const QString &name)
{
    workspace.makeProject(name);
    ProjectState project;
    project.open(QDir(workspace.path()).filePath(QStringLiteral("PROJECTS")), name);
    project.setFiles(type);
    return project;
}

// Path of an expected-output file under the compiler folder of the test data.
QString golden(const QString &name)
{
    return QDir(test::dataDir()).filePath(QStringLiteral("compiler/") + name);
}

// Lists plain files only, sorted by name, so whole lists can be compared. Subfolders, such as the
// one made in ReportsTheFileThatCannotBeWritten, do not appear.
QStringList binEntries(const ProjectState &project)
{
    return QDir(project.binFolder()).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

TEST(CompilerTest, BlockOnlyModelsMatchTheirGoldenFiles)
{
    for (const ModelType type : kBlockOnlyModels) {
        // Each type compiles twice: once with no ParGen.xml, so every key takes its default, and
        // once with the shared pargen_full.xml fixture.
        for (const bool withFixture : {false, true}) {
            SCOPED_TRACE(testing::Message() << "model " << type << (withFixture ? " fixture" : " defaults"));
            test::TempWorkspace workspace;
            const ProjectState project = projectAt(workspace, type, QStringLiteral("p"));
            if (withFixture) {
                QFile::copy(golden(QStringLiteral("pargen_full.xml")), project.filePath(QStringLiteral("ParGen.xml")));
            }
            auto banks = Compile(type, project);
            ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
            ASSERT_TRUE(WriteBanks(banks.value(), project.binFolder()).ok());
            // Only bank.bin may appear; a second file would mean the model produced more banks
            // than kBlockOnlyModels assumes.
            EXPECT_EQ(binEntries(project), QStringList{QStringLiteral("bank.bin")});

            const QByteArray written = test::readAll(QDir(project.binFolder()).filePath(QStringLiteral("bank.bin")));
            const QByteArray expected =
                test::readAll(golden(QStringLiteral("block_only_%1_%2.bin")
                                         .arg(type)
                                         .arg(QString::fromLatin1(withFixture ? "fixture" : "defaults"))));
            // Checking the size first keeps written.at(i) in range while the loop runs over the
            // golden's length. The loop then stops at the first differing offset.
            ASSERT_EQ(written.size(), 2048);
            for (qsizetype i = 0; i < expected.size(); ++i)
                ASSERT_EQ(quint8(written.at(i)), quint8(expected.at(i))) << "first difference at offset " << i;

            // A second compile of the same project gives the same bytes.
            auto again = Compile(type, project);
            ASSERT_TRUE(again.ok());
            // Equal bytes from a second compile show the result depends only on the project files,
            // not on an earlier run or the bank already written.
            EXPECT_EQ(again->at(0).bytes, written);
        }
    }
}

TEST(CompilerTest, EveryModelTypeEitherCompilesOrNamesTheMissingTable)
{
    // One row per model type: its bank file names in order, the file named when the compile
    // refuses, and the comma-joined lengths of its banks when it compiles, 2048 by default.
    struct Case
    {
        ModelType type;
        const char *files;
        const char *missing;          // a table file named in the refusal, nullptr when the model compiles
        const char *lengths = "2048"; // of the files an empty project compiles to
    } cases[] = {
        // The M-Bus banks compile, but not without ParGen.xml (see the M-Bus bank tests).
        {0, "bank1.bin,bank2.bin", nullptr, "2048,0"},
        {1, "bank.bin", nullptr, "16384"},
        {2, "bank.bin", nullptr},
        {3, "bank.bin", nullptr},
        {4, "bank.bin", nullptr},
        {5, "bank.bin", nullptr},
        {6, "bank1.bin,bank2.bin", nullptr, "2048,32768"},
        {7, "bank1.bin,bank2.bin", nullptr, "2048,32768"},
        {8, "bank1.bin,bank2.bin", nullptr, "2560,57344"},
        {9, "bank.bin", nullptr},
        // The M-Bus banks compile, but not without ParGen.xml (see the M-Bus bank tests).
        {10, "bank.bin,bank1.bin,bank2.bin,bank3.bin", "ParGen.xml"},
        {11, "bank1.bin,bank2.bin", nullptr, "2048,30720"},
        {12, "bank.bin", nullptr},
        {13, "bank.bin", nullptr},
        {14, "bank1.bin,bank2.bin", nullptr, "2048,32768"},
        {15, "bank1.bin,bank2.bin", nullptr, "26624,0"},
        {16, "bank.bin", nullptr, "26624"},
        {17, "bank.bin", nullptr, "26624"},
        {18, "bank.bin", nullptr, "26624"},
        {19, "bank.bin", nullptr, "57344"},
        {20, "bank.bin", nullptr, "26624"},
        {21, "bank.bin,bank1.bin,bank2.bin,bank3.bin", "ParGen.xml"},
        {22, "bank.bin", nullptr, "2560"},
        {23, "bank.bin", nullptr},
        {24, "bank1.bin,bank2.bin", nullptr, "2048,57344"},
        {25, "bank.bin", nullptr},
        {26, "bank.bin", nullptr},
        {27, "bank1.bin,bank2.bin", nullptr, "2048,0"},
        {28, "bank1.bin,bank2.bin", nullptr, "2048,32768"},
        {29, "bank1.bin,bank2.bin", nullptr, "2048,512"},
        {30, "bank.bin", nullptr, "26624"},
        {31, "bank.bin", nullptr},
        {32, "bank1.bin,bank2.bin", nullptr, "26624,32768"},
        {1018, "bank.bin", nullptr, "26624"},
    };
    // The table must hold exactly as many rows as the catalogue has model types, so a new type
    // fails here until a row is added.
    ASSERT_EQ(std::size(cases), size_t(catalogue::allModelTypes().size()));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        EXPECT_TRUE(catalogue::isValidModelType(c.type));
        EXPECT_EQ(bankFileNames(c.type).join(u','), QString::fromLatin1(c.files));
        test::TempWorkspace workspace;
        const ProjectState project = projectAt(workspace, c.type, QStringLiteral("p"));
        auto banks = Compile(c.type, project);
        if (!c.missing) {
            ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
            QStringList lengths;
            for (const BankFile &bank : banks.value())
                lengths << QString::number(bank.bytes.size());
            // Lengths are taken from the in-memory banks, so a 0 (types 0, 15 and 27) is a bank
            // returned with no bytes, not a missing one.
            EXPECT_EQ(lengths.join(u','), QString::fromLatin1(c.lengths));
            continue;
        }
        ASSERT_FALSE(banks.ok());
        const QString message = banks.error().message;
        // Types 10 and 21 refuse for want of ParGen.xml, not a missing table, so only the other
        // refusals must use the "not available yet" wording.
        if (c.type != 10 && c.type != 21) {
            EXPECT_TRUE(message.contains(QStringLiteral("not available yet"))) << message.toStdString();
        }
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.missing))) << message.toStdString();
        EXPECT_FALSE(message.contains(QStringLiteral("SetAccess"))) << message.toStdString();
        // A refused compile leaves the bin folder without files.
        EXPECT_TRUE(binEntries(project).isEmpty());
    }
}

TEST(CompilerTest, CompileNeedsAnOpenProjectAndAKnownModel)
{
    // A default ProjectState was never opened, so Compile refuses it with this exact message.
    EXPECT_EQ(Compile(2, ProjectState()).error().message, QStringLiteral("Error! Project not Valid"));
    test::TempWorkspace workspace;
    // 33 is outside the model types listed in the table above, so Compile refuses it even on an
    // open project.
    EXPECT_FALSE(Compile(33, projectAt(workspace, 2, QStringLiteral("p"))).ok());
}

TEST(CompilerTest, MalformedParGenStopsTheCompile)
{
    test::TempWorkspace workspace;
    const ProjectState project = projectAt(workspace, 5, QStringLiteral("p"));
    // The document stops after an open element, so ParGen.xml cannot be parsed. The error names
    // that file and nothing reaches bin.
    test::writeAll(project.filePath(QStringLiteral("ParGen.xml")), "<Par_Gen><MODBUS_SLAVE_NB_IN>");
    auto banks = Compile(5, project);
    ASSERT_FALSE(banks.ok());
    EXPECT_TRUE(banks.error().file.endsWith(QStringLiteral("ParGen.xml")));
    EXPECT_TRUE(binEntries(project).isEmpty());
}

TEST(WriteBanksTest, ReplacesItsFilesAndLeavesOtherBankNames)
{
    test::TempWorkspace workspace;
    const ProjectState project = projectAt(workspace, 2, QStringLiteral("p"));
    const QDir bin(project.binFolder());
    // A 5000-byte bank.bin must end at exactly 2048 bytes, so WriteBanks replaces the file rather
    // than writing over its start. bank1.bin is absent from the list and keeps its old content.
    test::writeAll(bin.filePath(QStringLiteral("bank.bin")), QByteArray(5000, 'x'));
    test::writeAll(bin.filePath(QStringLiteral("bank1.bin")), "old");

    const QList<BankFile> banks = {{QStringLiteral("bank.bin"), QByteArray(2048, '\1')}};
    ASSERT_TRUE(WriteBanks(banks, project.binFolder()).ok());
    EXPECT_EQ(test::readAll(bin.filePath(QStringLiteral("bank.bin"))), QByteArray(2048, '\1'));
    EXPECT_EQ(test::readAll(bin.filePath(QStringLiteral("bank1.bin"))), QByteArray("old"));
}

TEST(WriteBanksTest, ReportsTheFileThatCannotBeWritten)
{
    test::TempWorkspace workspace;
    const ProjectState project = projectAt(workspace, 2, QStringLiteral("p"));
    const QList<BankFile> banks = {{QStringLiteral("bank1.bin"), QByteArray(10, '\1')},
                                   {QStringLiteral("bank2.bin"), QByteArray(10, '\2')}};

    // A folder in the way of bank2.bin.
    QDir(project.binFolder()).mkdir(QStringLiteral("bank2.bin"));
    // bank1.bin comes first in the list, but the message must name bank2.bin, the file the folder
    // blocks.
    const Status blocked = WriteBanks(banks, project.binFolder());
    ASSERT_FALSE(blocked.ok());
    EXPECT_TRUE(blocked.error().message.contains(QStringLiteral("bank2.bin"))) << blocked.error().message.toStdString();

    // No bin folder at all: nothing is written and the folder is named.
    QDir(project.binFolder()).removeRecursively();
    // With the folder gone, WriteBanks fails, names the folder and does not create it.
    const Status missing = WriteBanks(banks, project.binFolder());
    ASSERT_FALSE(missing.ok());
    EXPECT_TRUE(missing.error().message.contains(project.binFolder()));
    EXPECT_FALSE(QFileInfo::exists(project.binFolder()));

    // An empty folder path fails as well.
    EXPECT_FALSE(WriteBanks(banks, QString()).ok());
}

TEST(TableReadingTest, ColumnThatDoesNotConvertNamesFileRowAndAttribute)
{
    QDomDocument document;
    QDomElement row = document.createElement(QStringLiteral("row"));
    row.setAttribute(QStringLiteral("ID"), QStringLiteral("12"));
    row.setAttribute(QStringLiteral("NB_IN"), QStringLiteral("4x"));

    // tableNumber returns the attribute's whole number, or an error that carries the file name and
    // row passed in.
    auto id = tableNumber(row, QStringLiteral("ID"), QStringLiteral("DNETM_Net.xml"), 3);
    ASSERT_TRUE(id.ok());
    EXPECT_EQ(id.value(), 12);

    for (const char *attribute : {"NB_IN", "NB_OUT"}) { // bad text, absent attribute
        SCOPED_TRACE(attribute);
        auto bad = tableNumber(row, QString::fromLatin1(attribute), QStringLiteral("DNETM_Net.xml"), 3);
        ASSERT_FALSE(bad.ok());
        EXPECT_EQ(bad.error().file, QStringLiteral("DNETM_Net.xml"));
        EXPECT_EQ(bad.error().row, 3);
        EXPECT_EQ(bad.error().attribute, QString::fromLatin1(attribute));
        EXPECT_TRUE(bad.error().message.contains(QStringLiteral("row 3")));
        EXPECT_TRUE(bad.error().message.contains(QString::fromLatin1(attribute)));
    }
    // tableNumberOr takes no file or row: an absent attribute simply yields the default given.
    EXPECT_EQ(tableNumberOr(row, QStringLiteral("Offset"), -1), -1);
}

} // namespace
} // namespace tessaro::compiler
