/*
 * Tests update_job, which turns an UpdateJobInput (model type, device address, options and the
 * program, master and project folders) into a runnable update job. For some models the job is a
 * command line; for others it is an XML job file in the program folder. A fixture gives each test
 * a temporary workspace with a project named Line2 and builds inputs pointing at its MASTER folder
 * and the project's ParGen.xml. Expected texts and XML files carry @MASTER@ and @PROJECT@
 * placeholders, which fill() replaces with these paths before comparing.
 */
#include "devcomm/job_compare.h"
#include "devcomm/update_job.h"
#include "project/model_catalogue.h"
#include "project/session.h"
#include "support/test_support.h"

#include "common/xml_file.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

// The four flags map, in order, to the four option words after 2007 on the command line: true
// gives FW, FR, PW, PR in turn, and false gives NO.
constexpr UpdateOptions kAll{true, true, true, true};
constexpr UpdateOptions kNone{false, false, false, false};

class UpdateJobTest : public ::testing::Test
{
protected:
    // parGenPath always points at the project's ParGen.xml, whether or not the file exists; build
    // decides what a missing file means.
    UpdateJobInput input(ModelType type, UpdateOptions options) const
    {
        UpdateJobInput in;
        in.type = type;
        in.address = QStringLiteral("192.168.2.205");
        in.options = options;
        in.programFolder = workspace.path();
        in.masterFolder = QDir(workspace.path()).filePath(QStringLiteral("MASTER"));
        in.projectFolder = project;
        in.parGenPath = QDir(project).filePath(QStringLiteral("ParGen.xml"));
        return in;
    }
    void writeParGen(const QByteArray &content) const
    {
        test::writeAll(QDir(project).filePath(QStringLiteral("ParGen.xml")), content);
    }
    QString fill(const QString &text) const
    {
        return test::fillJobPlaceholders(text, QDir(workspace.path()).filePath(QStringLiteral("MASTER")), project);
    }

    test::TempWorkspace workspace;
    // This member is initialised from workspace, so workspace must stay declared above it and be
    // constructed first.
    QString project = workspace.makeProject(QStringLiteral("Line2"));
};

} // namespace

// The sim file is simK plus the two-digit type in the master folder. The last word is the
// project's bin/bank.bin for types 1 and 23, but just the bin folder for types 0, 7, 14 and 24.
TEST_F(UpdateJobTest, ParameterTextOfCommandLineModels)
{
    struct Case
    {
        ModelType type;
        UpdateOptions options;
        const char *expected;
    };
    const Case cases[] = {
        {1, kAll, R"(192.168.2.205 2007 FW FR PW PR "@MASTER@/simK01.sim" "@PROJECT@/bin/bank.bin")"},
        {1, kNone, R"(192.168.2.205 2007 NO NO NO NO "@MASTER@/simK01.sim" "@PROJECT@/bin/bank.bin")"},
        {0, {true, false, true, false}, R"(192.168.2.205 2007 FW NO PW NO "@MASTER@/simK00.sim" "@PROJECT@/bin")"},
        {7, {false, true, false, true}, R"(192.168.2.205 2007 NO FR NO PR "@MASTER@/simK07.sim" "@PROJECT@/bin")"},
        {14, kAll, R"(192.168.2.205 2007 FW FR PW PR "@MASTER@/simK14.sim" "@PROJECT@/bin")"},
        {24, kAll, R"(192.168.2.205 2007 FW FR PW PR "@MASTER@/simK24.sim" "@PROJECT@/bin")"},
        {23, kAll, R"(192.168.2.205 2007 FW FR PW PR "@MASTER@/simK23.sim" "@PROJECT@/bin/bank.bin")"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const auto job = update_job::build(input(c.type, c.options));
        ASSERT_TRUE(job.ok());
        EXPECT_EQ(job->parameterText, fill(QString::fromUtf8(c.expected)));
        EXPECT_FALSE(job->usesJobFile());
        // The program is TCP_<modelNumber>_Update.exe directly in the program folder.
        EXPECT_EQ(QFileInfo(job->program).fileName(),
                  QStringLiteral("TCP_") + catalogue::record(c.type).modelNumber + QStringLiteral("_Update.exe"));
        EXPECT_EQ(QFileInfo(job->program).absolutePath(), workspace.path());
        // The argument list is the text's words with the paths unquoted.
        QStringList words = job->parameterText.split(u' ');
        for (QString &word : words)
            word.remove(u'"');
        EXPECT_EQ(job->arguments, words);
    }
}

// The eight arguments are the address, 2007, the four option words, the sim path and the bank
// path. Each field is passed through verbatim, neither split nor quoted.
TEST_F(UpdateJobTest, CommandLineArgumentsKeepEveryFieldWhole)
{
    // A path with blanks and quotes and an address typed with stray text stay single words.
    UpdateJobInput in = input(2, kAll);
    in.projectFolder = QStringLiteral("/tmp/my \"project\"; rm -rf x");
    in.address = QStringLiteral("10.0.0.1 && reboot");
    const QStringList arguments = update_job::commandLineArguments(in);
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments[0], in.address);
    EXPECT_EQ(arguments[7], QStringLiteral("/tmp/my \"project\"; rm -rf x/bin/bank.bin"));
}

// Written job files are parsed and compared to the expected XML tree by tree, so the comparison
// ignores formatting. The job file is always Ethernet_Update.xml in the program folder, whatever
// the model.
TEST_F(UpdateJobTest, JobFilesMatchTheExpectedOnes)
{
    struct Case
    {
        const char *name;
        ModelType type;
        UpdateOptions options;
        const char *parGen; // nullptr: no ParGen.xml in the project
        const char *expected;
    };
    const Case cases[] = {
        {"type 6 firmware and configuration", 6, {true, true, true, false}, nullptr, "job_k06.xml"},
        {"type 8 nothing to write", 8, kNone, nullptr, "job_k08_nothing.xml"},
        {"type 9 firmware only", 9, {true, false, false, true}, nullptr, "job_k09_firmware_only.xml"},
        {"type 18 fixed map", 18, kAll, "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", "job_k18_fixmap.xml"},
        {"type 18 without ParGen.xml", 18, {true, true, false, false}, nullptr, "job_k18_firmware_only.xml"},
        {"type 1018 ignores the map type", 1018, kAll, "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>",
         "job_k1018.xml"},
        {"type 10 all", 10, kAll, nullptr, "job_k10.xml"},
        {"type 21 configuration only", 21, {false, false, true, true}, nullptr, "job_k21_configuration_only.xml"},
        {"type 21 firmware only", 21, {true, false, false, false}, nullptr, "job_k21_firmware_only.xml"},
        {"type 29 all", 29, kAll, nullptr, "job_k29.xml"},
        {"type 31 all", 31, {true, true, true, false}, nullptr, "job_k31.xml"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Removing ParGen.xml first keeps a file written for an earlier case from changing the
        // next one.
        QFile::remove(QDir(project).filePath(QStringLiteral("ParGen.xml")));
        if (c.parGen)
            writeParGen(c.parGen);
        const auto job = update_job::build(input(c.type, c.options));
        ASSERT_TRUE(job.ok()) << job.error().message.toStdString();
        ASSERT_TRUE(job->usesJobFile());
        EXPECT_EQ(job->jobFilePath, QDir(workspace.path()).filePath(QStringLiteral("Ethernet_Update.xml")));
        ASSERT_TRUE(update_job::writeJobFile(job.value()).ok());

        const QString expectedText = fill(QString::fromUtf8(test::readAll(
            QDir(test::dataDir()).filePath(QStringLiteral("devcomm/") + QString::fromLatin1(c.expected)))));
        const auto expected = parseXml(expectedText.toUtf8());
        ASSERT_TRUE(expected.ok());
        const auto written = readXmlFile(job->jobFilePath);
        ASSERT_TRUE(written.ok()) << written.error().message.toStdString();
        // firstDifference returns an empty text when the trees match, so a failure prints the
        // first place where they differ.
        EXPECT_EQ(test::firstDifference(documentRoot(expected.value()), documentRoot(written.value())).toStdString(),
                  "");
    }
}

// The file is written as one line that opens straight on the root element, with no XML
// declaration.
TEST_F(UpdateJobTest, JobFileIsWrittenWithoutDeclarationOrIndentation)
{
    const auto job = update_job::build(input(9, kAll));
    ASSERT_TRUE(job.ok());
    // An earlier job file is replaced whole.
    test::writeAll(job->jobFilePath, QByteArray(5000, '#'));
    ASSERT_TRUE(update_job::writeJobFile(job.value()).ok());
    const QByteArray text = test::readAll(job->jobFilePath);
    EXPECT_TRUE(text.startsWith("<Ethernet_Update><Version>1000</Version>")) << text.left(80).constData();
    EXPECT_FALSE(text.contains('\n'));
    EXPECT_FALSE(text.contains('#'));
}

// Job-file models get neither arguments nor parameter text; type 1018 runs the _BV program instead
// of Ethernet_Update.exe.
TEST_F(UpdateJobTest, ProgramPerVariant)
{
    struct Case
    {
        ModelType type;
        const char *program;
    };
    const Case cases[] = {{6, "Ethernet_Update.exe"},
                          {16, "Ethernet_Update.exe"},
                          {10, "Ethernet_Update.exe"},
                          {29, "Ethernet_Update.exe"},
                          {1018, "Ethernet_Update_BV.exe"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const auto job = update_job::build(input(c.type, kAll));
        ASSERT_TRUE(job.ok());
        EXPECT_EQ(job->program, QDir(workspace.path()).filePath(QString::fromLatin1(c.program)));
        EXPECT_TRUE(job->arguments.isEmpty());
        EXPECT_TRUE(job->parameterText.isEmpty());
    }
}

// A missing file gives 1. A file present but without a numeric SNMP_MapType gives 0. Otherwise its
// value is used, and a comment before the root does not disturb the reading.
TEST_F(UpdateJobTest, SnmpMapTypeRule)
{
    struct Case
    {
        const char *name;
        const char *parGen; // nullptr: no file
        int expected;
    };
    const Case cases[] = {
        {"no ParGen.xml", nullptr, 1},
        {"user map", "<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>", 1},
        {"another map", "<ParGen><SNMP_MapType>2</SNMP_MapType></ParGen>", 2},
        {"key missing", "<ParGen><PROFINET_NB_IN>8</PROFINET_NB_IN></ParGen>", 0},
        {"not a number", "<ParGen><SNMP_MapType>one</SNMP_MapType></ParGen>", 0},
        {"comment before the root", "<!-- c --><ParGen><SNMP_MapType>2</SNMP_MapType></ParGen>", 2},
    };
    const QString path = QDir(project).filePath(QStringLiteral("ParGen.xml"));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QFile::remove(path);
        if (c.parGen)
            writeParGen(c.parGen);
        const auto mapType = update_job::snmpMapType(path);
        ASSERT_TRUE(mapType.ok());
        EXPECT_EQ(mapType.value(), c.expected);
    }
}

// For types 16 to 19, build fails with a message naming ParGen.xml and the line of the parse
// error.
TEST_F(UpdateJobTest, MalformedParGenStopsTheJobBeforeTheFileIsWritten)
{
    writeParGen("<ParGen><SNMP_MapType>1</SNMP_Map");
    const QString jobFile = QDir(workspace.path()).filePath(QStringLiteral("Ethernet_Update.xml"));
    test::writeAll(jobFile, "earlier job");
    for (ModelType type : {16, 17, 18, 19}) {
        SCOPED_TRACE(type);
        const auto job = update_job::build(input(type, kAll));
        ASSERT_FALSE(job.ok());
        EXPECT_TRUE(job.error().message.contains(QStringLiteral("ParGen.xml"))) << job.error().message.toStdString();
        EXPECT_TRUE(job.error().message.contains(QStringLiteral("line 1"))) << job.error().message.toStdString();
    }
    // The earlier job file is byte for byte unchanged, so a failed build writes nothing.
    EXPECT_EQ(test::readAll(jobFile), QByteArray("earlier job"));
    // Models whose firmware does not depend on the map never read the file.
    EXPECT_TRUE(update_job::build(input(30, kAll)).ok());
    EXPECT_TRUE(update_job::build(input(6, kAll)).ok());
}

// fromSession takes the type and program folder from the session and the project folder from the
// opened project, so start and openProject must come first.
TEST_F(UpdateJobTest, InputFromTheSession)
{
    Session session(10, workspace.path());
    session.start();
    session.openProject(QStringLiteral("Line2"));
    const UpdateJobInput in = UpdateJobInput::fromSession(session, QStringLiteral("10.1.2.3"), kNone);
    EXPECT_EQ(in.type, 10);
    EXPECT_EQ(in.address, QStringLiteral("10.1.2.3"));
    EXPECT_EQ(in.programFolder, workspace.path());
    EXPECT_EQ(in.masterFolder, QDir(workspace.path()).filePath(QStringLiteral("MASTER")));
    EXPECT_EQ(in.projectFolder, project);
    EXPECT_EQ(in.parGenPath, QDir(project).filePath(QStringLiteral("ParGen.xml")));
}
