// The command line on the CAN models: table check and save of the four files, compile and the
// dump of bank2.bin.

#include "cli/commands.h"
#include "support/test_support.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

// Exit code and captured standard output and error of one cli::run call; -1 marks a code that has
// not been set.
struct CliResult
{
    int code = -1;
    QString out;
    QString err;
};

class CanCli : public ::testing::Test
{
protected:
    // Every run gets the model and the test's own workspace first, then the given arguments. Both
    // streams are flushed before their strings are read, because QTextStream buffers what is
    // written to it.
    CliResult run(const char *model, QStringList args) const
    {
        QString out;
        QString err;
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        CliResult result;
        result.code = cli::run(QStringList{QStringLiteral("--model"), QString::fromLatin1(model),
                                           QStringLiteral("--workspace"), workspace.path()} +
                                   args,
                               outStream, errStream);
        outStream.flush();
        errStream.flush();
        result.out = out;
        result.err = err;
        return result;
    }
    QString file(const QString &name) const { return QDir(folder).filePath(name); }
    // Reads ParGen.xml and the four CAN tables from the compiler/can test data and writes each one
    // into the project folder under the same name.
    void copyFixture() const
    {
        for (const char *name :
             {"ParGen.xml", "CAN_Rec_Frames.xml", "CAN_Rec_Info.xml", "CAN_Send_Frames.xml", "CAN_Send_Info.xml"})
            test::writeAll(
                file(QString::fromLatin1(name)),
                test::readAll(
                    QDir(test::dataDir()).filePath(QStringLiteral("compiler/can/") + QString::fromLatin1(name))));
    }

    test::TempWorkspace workspace;
    // Members initialise in declaration order, so the workspace exists before makeProject creates
    // project P inside it.
    QString folder = workspace.makeProject(QStringLiteral("P"));
    const QStringList project = {QStringLiteral("--project"), QStringLiteral("P")};
};

TEST_F(CanCli, TableCheckRunsTheMappingWindowsOk)
{
    copyFixture();
    // A check with no --table checks all four tables and reports them in the order shown.
    CliResult result = run("0", QStringList{QStringLiteral("table"), QStringLiteral("check")} + project);
    EXPECT_EQ(result.code, 0) << result.out.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("CAN_Rec_Frames.xml: OK\nCAN_Send_Frames.xml: OK\nCAN_Rec_Info.xml: OK\n"
                                         "CAN_Send_Info.xml: OK\n"));

    // Byte 3 of the second frame goes where byte 1 of the first already goes.
    test::writeAll(file(QStringLiteral("CAN_Rec_Info.xml")),
                   "<Receive_Frames_Info><row B1=\"5\" B2=\"1\" B3=\"2\" B4=\"9\" B5=\"65535\" B6=\"65535\" "
                   "B7=\"65535\" B8=\"65535\"/><row B1=\"10\" B2=\"11\" B3=\"5\" B4=\"13\" B5=\"65535\" B6=\"15\" "
                   "B7=\"16\" B8=\"31\"/></Receive_Frames_Info>");
    // --table names the table in lower case, yet the report uses the file's own case, so the
    // lookup ignores case.
    result = run("0", QStringList{QStringLiteral("table"), QStringLiteral("check"), QStringLiteral("--table"),
                                  QStringLiteral("can_rec_info.xml")} +
                          project);
    // Exit code 1 marks a table that fails its check.
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, QStringLiteral("CAN_Rec_Info.xml: Error!! The Byte 5 is used in COB ID $18FF0001 in Byte 3 "
                                         "and in COB ID 0x123 in Byte 1\n"));

    // ParGen.xml says 32 output bytes: place 32 is one too far.
    test::writeAll(file(QStringLiteral("CAN_Rec_Info.xml")),
                   "<Receive_Frames_Info><row B1=\"32\" B2=\"1\" B3=\"2\"/></Receive_Frames_Info>");
    // Save checks the row before it writes and fails on a byte place outside 0 to 31; this error
    // goes to standard error, unlike the report of check.
    result = run("27", QStringList{QStringLiteral("table"), QStringLiteral("save"), QStringLiteral("--table"),
                                   QStringLiteral("CAN_Rec_Info.xml")} +
                           project);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err.trimmed(), QStringLiteral("Error Byte 1!! Value have to be between 0 to 31 or none"));
}

TEST_F(CanCli, CompilePrintsBothBanksAndTheDumpReadsTheFrames)
{
    copyFixture();
    // Compiling the fixture writes two banks and prints each file's name and length,
    // tab-separated, one per line.
    CliResult result = run("0", QStringList{QStringLiteral("compile")} + project);
    ASSERT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("bank1.bin\t2048\nbank2.bin\t160\n"));

    // The dump takes only the bank's path; no project option is passed.
    result = run("0", {QStringLiteral("bank"), QStringLiteral("dump"), file(QStringLiteral("bin/bank2.bin"))});
    ASSERT_EQ(result.code, 0) << result.err.toStdString();
    const QStringList lines = result.out.split(u'\n', Qt::SkipEmptyParts);
    // Six non-empty lines: the heading at index 0 and the frame lines after it, of which indexes 2
    // and 5 are checked.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_EQ(lines.at(0), QStringLiteral("CAN frames at offset 0"));
    EXPECT_TRUE(lines.at(2).contains(QStringLiteral(
        "frame 2                           receive Cob-ID 0x18FF0001 (29 bits, identifier 0x98FF0001), dimension 8")))
        << lines.at(2).toStdString();
    EXPECT_TRUE(lines.at(5).contains(QStringLiteral("send Cob-ID 0x01ABCDEF (29 bits, identifier 0x81ABCDEF)")));

    // Model 15 lays the same frames out with the SNMP trap table behind its general block.
    const QByteArray frames = test::readAll(file(QStringLiteral("bin/bank2.bin")));
    // Compiling again into the same project replaces bank2.bin, which is why the frames were read
    // beforehand.
    result = run("15", QStringList{QStringLiteral("compile")} + project);
    ASSERT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.startsWith(QStringLiteral("bank1.bin\t26624\n"))) << result.out.toStdString();
    // The frames bank must come out byte for byte the same under model 15 as under model 0; only
    // bank1.bin differs.
    EXPECT_EQ(test::readAll(file(QStringLiteral("bin/bank2.bin"))), frames);
    result = run("15", {QStringLiteral("bank"), QStringLiteral("dump"), file(QStringLiteral("bin/bank1.bin"))});
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("SNMP trap table at offset 2048"))) << result.out.toStdString();
}

} // namespace
