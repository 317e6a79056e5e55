/*
 * Drives cli::run in process for the compile and bank dump commands and compares the results with
 * golden files under the test data's compiler folder. runCli captures the exit code and both
 * streams. The compile tests build a throwaway workspace holding one project, and the dump tests
 * feed golden banks, altered copies or short files. As the cases check, exit code 0 is success, 1
 * a failure of input or files, and 2 a wrong command line; a failure leaves standard output empty
 * and writes nothing into bin.
 */
#include "cli/commands.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tessaro::cli {
namespace {

struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs one command with no default arguments added; the streams are flushed so that the strings
// hold everything written.
Outcome runCli(const QStringList &arguments)
{
    Outcome outcome;
    QTextStream out(&outcome.out);
    QTextStream err(&outcome.err);
    outcome.exitCode = run(arguments, out, err);
    out.flush();
    err.flush();
    return outcome;
}

// Path of a golden file under compiler/ in the test data; golden("pargen_full.xml") gives
// <dataDir>/compiler/pargen_full.xml.
QString golden(const char *name)
{
    return QDir(test::dataDir()).filePath(QStringLiteral("compiler/") + QString::fromLatin1(name));
}

TEST(CompileCommandTest, WritesTheBanksAndListsThem)
{
    test::TempWorkspace workspace;
    const QString folder = workspace.makeProject(QStringLiteral("plant"));
    QFile::copy(golden("pargen_full.xml"), QDir(folder).filePath(QStringLiteral("ParGen.xml")));

    const Outcome outcome =
        runCli({QStringLiteral("--workspace"), workspace.path(), QStringLiteral("--model"), QStringLiteral("5"),
                QStringLiteral("compile"), QStringLiteral("--project"), QStringLiteral("plant")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    // Model 5 writes a single bank named bank.bin of 2048 bytes, which must match the golden
    // fixture byte for byte.
    EXPECT_EQ(outcome.out, QStringLiteral("bank.bin\t2048\n"));
    EXPECT_EQ(test::readAll(QDir(folder).filePath(QStringLiteral("bin/bank.bin"))),
              test::readAll(golden("block_only_5_fixture.bin")));

    // --project-dir takes the folder path instead of a project name, and --json comes before the
    // command; the JSON output carries the length as a number.
    const Outcome byFolder =
        runCli({QStringLiteral("--workspace"), workspace.path(), QStringLiteral("--model"), QStringLiteral("31"),
                QStringLiteral("--json"), QStringLiteral("compile"), QStringLiteral("--project-dir"), folder});
    EXPECT_EQ(byFolder.exitCode, 0) << byFolder.err.toStdString();
    EXPECT_TRUE(byFolder.out.contains(QStringLiteral("\"length\": 2048")));
}

TEST(CompileCommandTest, FailuresGoToStderrAndWriteNothing)
{
    test::TempWorkspace workspace;
    const QString folder = workspace.makeProject(QStringLiteral("plant"));
    // Each case holds the arguments that follow --workspace, the expected exit code and a word
    // that the error text must contain.
    struct Case
    {
        QStringList args;
        int exitCode;
        const char *message;
    } cases[] = {
        // Every model compiles now; the M-Bus banks still need ParGen.xml.
        {{QStringLiteral("--model"), QStringLiteral("10"), QStringLiteral("compile"), QStringLiteral("--project"),
          QStringLiteral("plant")},
         1,
         "ParGen.xml"},
        {{QStringLiteral("--model"), QStringLiteral("2"), QStringLiteral("compile"), QStringLiteral("--project"),
          QStringLiteral("missing")},
         1,
         "missing"},
        {{QStringLiteral("--model"), QStringLiteral("2"), QStringLiteral("compile")}, 2, "--project"},
        {{QStringLiteral("--model"), QStringLiteral("2"), QStringLiteral("compile"), QStringLiteral("--project"),
          QStringLiteral("plant"), QStringLiteral("extra")},
         2,
         "extra"},
    };
    // Exit code 1 is a failure while compiling (no ParGen.xml, an unknown project), and 2 is a
    // command-line error (no --project, an extra argument); in every case standard output stays
    // empty.
    for (const Case &c : cases) {
        // SCOPED_TRACE prints the arguments of the failing case with each failed expectation in
        // the loop.
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        const Outcome outcome = runCli(QStringList{QStringLiteral("--workspace"), workspace.path()} + c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode);
        EXPECT_TRUE(outcome.err.contains(QString::fromLatin1(c.message))) << outcome.err.toStdString();
        EXPECT_TRUE(outcome.out.isEmpty());
    }
    // None of the failing runs may leave a file in bin.
    EXPECT_TRUE(QDir(QDir(folder).filePath(QStringLiteral("bin"))).isEmpty());

    // A bin folder that is gone is reported, naming it.
    QDir(QDir(folder).filePath(QStringLiteral("bin"))).removeRecursively();
    const Outcome noBin =
        runCli({QStringLiteral("--workspace"), workspace.path(), QStringLiteral("--model"), QStringLiteral("2"),
                QStringLiteral("compile"), QStringLiteral("--project"), QStringLiteral("plant")});
    EXPECT_EQ(noBin.exitCode, 1);
    EXPECT_TRUE(noBin.err.contains(QStringLiteral("bin"))) << noBin.err.toStdString();
}

TEST(CompileCommandTest, TableValueThatDoesNotConvertIsNamed)
{
    test::TempWorkspace workspace;
    const QString folder = workspace.makeProject(QStringLiteral("net"));
    // Row 2 has the word two where NB_IN needs a number.
    test::writeAll(QDir(folder).filePath(QStringLiteral("DNETM_Net.xml")),
                   "<DNET_Net><row ID=\"1\" NB_IN=\"2\" NB_OUT=\"2\"/><row ID=\"2\" NB_IN=\"two\" NB_OUT=\"2\"/>"
                   "</DNET_Net>");
    const Outcome outcome =
        runCli({QStringLiteral("--workspace"), workspace.path(), QStringLiteral("--model"), QStringLiteral("1"),
                QStringLiteral("compile"), QStringLiteral("--project"), QStringLiteral("net")});
    EXPECT_EQ(outcome.exitCode, 1);
    // The error gives the file, the row counted from 1, and the attribute, so the bad value can be
    // found.
    EXPECT_TRUE(outcome.err.contains(QStringLiteral("DNETM_Net.xml, row 2, attribute NB_IN")))
        << outcome.err.toStdString();
    // A value that fails to convert writes no bank either.
    EXPECT_TRUE(QDir(QDir(folder).filePath(QStringLiteral("bin"))).isEmpty());
}

TEST(BankDumpCommandTest, ShowsTheGeneralBlockFieldByField)
{
    // The dump needs no workspace: the model and the bank path are enough.
    const Outcome outcome = runCli({QStringLiteral("--model"), QStringLiteral("12"), QStringLiteral("bank"),
                                    QStringLiteral("dump"), golden("block_only_12_fixture.bin")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    for (const char *expected : {"General block at offset 0", "IP address", "10.20.30.40", "second gateway",
                                 "255.255.255.255", "\"gatewaystationnu\"", "1502 (0x5de)", "checksum holds"}) {
        // Each expected piece is searched for on its own, so the order of the dump's lines is not
        // checked.
        EXPECT_TRUE(outcome.out.contains(QString::fromLatin1(expected))) << expected << "\n"
                                                                         << outcome.out.toStdString();
    }
}

TEST(BankDumpCommandTest, ShowsTheDeviceNetTablesBeforeTheBlock)
{
    const Outcome outcome = runCli({QStringLiteral("--model"), QStringLiteral("1"), QStringLiteral("bank"),
                                    QStringLiteral("dump"), golden("devicenet_master_fixture.bin")});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err.toStdString();
    // The DeviceNet tables come before the general block, which the dump finds at offset 14336.
    for (const char *expected :
         {"DeviceNet slave table", "MAC ID 12, bytes in 8, out 3, flags 3, input start 4, output start 2",
          "DeviceNet input mapping", "MAC ID 5 byte 3 -> offset 100", "MAC ID 63 byte 0 -> offset 1437",
          "DeviceNet output mapping", "MAC ID 12 byte 2 -> offset 6", "General block at offset 14336",
          "checksum holds"}) {
        EXPECT_TRUE(outcome.out.contains(QString::fromLatin1(expected))) << expected;
    }
    EXPECT_FALSE(outcome.out.contains(QStringLiteral("entry 7")));
}

TEST(BankDumpCommandTest, ReportsABrokenChecksumAndShortFiles)
{
    QTemporaryDir dir;
    QByteArray bytes = test::readAll(golden("block_only_2_fixture.bin"));
    // Raising the byte at offset 100 by one breaks the checksum without changing the file's
    // length.
    bytes[100] = char(bytes.at(100) + 1);
    const QString broken = dir.filePath(QStringLiteral("bank.bin"));
    test::writeAll(broken, bytes);
    const Outcome changed = runCli(
        {QStringLiteral("--model"), QStringLiteral("2"), QStringLiteral("bank"), QStringLiteral("dump"), broken});
    EXPECT_EQ(changed.exitCode, 1);
    EXPECT_TRUE(changed.out.contains(QStringLiteral("checksum does NOT hold")));

    const QString shortFile = dir.filePath(QStringLiteral("short.bin"));
    // A file of 100 zero bytes is too short for a bank, and the error states its length.
    test::writeAll(shortFile, QByteArray(100, '\0'));
    const Outcome tooShort = runCli(
        {QStringLiteral("--model"), QStringLiteral("2"), QStringLiteral("bank"), QStringLiteral("dump"), shortFile});
    EXPECT_EQ(tooShort.exitCode, 1);
    EXPECT_TRUE(tooShort.err.contains(QStringLiteral("100 bytes")));

    // An unknown bank subcommand is a command-line error with exit code 2; a file that does not
    // exist is a failure with exit code 1.
    EXPECT_EQ(runCli({QStringLiteral("bank"), QStringLiteral("show")}).exitCode, 2);
    EXPECT_EQ(
        runCli({QStringLiteral("bank"), QStringLiteral("dump"), dir.filePath(QStringLiteral("none.bin"))}).exitCode, 1);
}

// Bytes after the bank's end: the dump names the expected length and what follows instead of
// saying the checksum holds.
TEST(BankDumpCommandTest, ReportsBytesAfterTheBank)
{
    struct Case
    {
        const char *model;
        const char *golden;
        qsizetype expected;
    };
    // Each case pairs a model with its golden bank and that bank's expected length: 16384 bytes
    // for the DeviceNet master fixture and 2048 for model 12.
    const Case cases[] = {{"1", "devicenet_master_fixture.bin", 16384}, {"12", "block_only_12_fixture.bin", 2048}};
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.golden);
        const QString path = dir.filePath(QString::fromLatin1(c.golden));
        // Five extra bytes follow the golden bank; the report must quote them in hex, separated by
        // spaces, at an offset equal to the bank's length.
        test::writeAll(path, test::readAll(golden(c.golden)) + QByteArray::fromHex("DEADBEEF01"));
        const Outcome outcome = runCli({QStringLiteral("--model"), QString::fromLatin1(c.model), QStringLiteral("bank"),
                                        QStringLiteral("dump"), path});
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_FALSE(outcome.out.contains(QStringLiteral("checksum holds"))) << outcome.out.toStdString();
        const QString report =
            QStringLiteral("%1 bytes long: 5 more bytes follow at offset %1: DE AD BE EF 01").arg(c.expected);
        EXPECT_TRUE(outcome.out.contains(report)) << outcome.out.toStdString();
        // The same report goes to both standard output and standard error.
        EXPECT_TRUE(outcome.err.contains(report)) << outcome.err.toStdString();
    }
}

} // namespace
} // namespace tessaro::cli
