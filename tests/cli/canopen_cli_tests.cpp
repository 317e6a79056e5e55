// tessaro-cli on a CANopen project: table check, compile and bank dump of both bank files.

#include "cli/commands.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

// Exit code and the captured output and error text of one run; the code stays -1 until cli::run
// returns.
struct Outcome
{
    int code = -1;
    QString out;
    QString err;
};

class CanopenCli : public ::testing::Test
{
protected:
    // Puts the workspace and the model, as the ModelType's number, before the given arguments. The
    // streams write straight into the outcome's strings and are flushed before it is returned.
    Outcome run(ModelType type, const QStringList &arguments)
    {
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        outcome.code = cli::run(QStringList{QStringLiteral("--workspace"), workspace.path(), QStringLiteral("--model"),
                                            QString::number(type)} +
                                    arguments,
                                out, err);
        out.flush();
        err.flush();
        return outcome;
    }
    QString file(const QString &name) const { return QDir(folder).filePath(name); }

    test::TempWorkspace workspace;
    // Initialised after workspace because members initialise in declaration order; project P lives
    // inside that workspace.
    QString folder = workspace.makeProject(QStringLiteral("P"));
    const QStringList project{QStringLiteral("--project"), QStringLiteral("P")};
};

TEST_F(CanopenCli, TableCheckListsTheTablesOfEachModel)
{
    const QStringList check = QStringList{QStringLiteral("table"), QStringLiteral("check")} + project;
    // With nothing written to the project yet, each table that model 24 checks is reported OK.
    Outcome result = run(24, check);
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_EQ(result.out,
              QStringLiteral("SDO_Server_CANopen.xml: OK\nSDO_Client_CANopen.xml: OK\nPDO_CANopen.xml: OK\n"));

    // Node ID 128 is one above the allowed range of 1 to 127.
    test::writeAll(file(QStringLiteral("NodeGuard.xml")),
                   "<Node_Guarding><row NodeID=\"128\" GuardTime=\"1\" LifeTimeFactor=\"1\"/></Node_Guarding>");
    // ParGen.xml gives PROFINET_NB_IN 10, and the SDO write row's Address_B1 of 15 is then
    // reported against the range 0 to 9.
    test::writeAll(file(QStringLiteral("ParGen.xml")), "<Par_Gen><PROFINET_NB_IN>10</PROFINET_NB_IN></Par_Gen>");
    test::writeAll(file(QStringLiteral("SDO_Client_CANopen.xml")),
                   "<EtherNetIP_to_SDO_CANopen><SDO_Read/><SDO_Write><row Device_ID=\"1\" Index=\"0x1000\" "
                   "SubIndex=\"0\" NByte=\"1\" Poll_Time=\"0\" On_Change=\"\" Address_B1=\"15\" Address_B2=\"\" "
                   "Address_B3=\"\" Address_B4=\"\" Mnemonic=\"\"/></SDO_Write></EtherNetIP_to_SDO_CANopen>");
    // Model 8 checks five tables, adding ReStart_CANopen.xml and NodeGuard.xml; a failure in any
    // of them gives exit code 1 while the others are still reported OK.
    result = run(8, check);
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, QStringLiteral("SDO_Server_CANopen.xml: OK\n"
                                         "SDO_Client_CANopen.xml: Error row 1!! [SDO Write] Address Byte1 must be "
                                         "between 0 and 9\n"
                                         "PDO_CANopen.xml: OK\n"
                                         "ReStart_CANopen.xml: OK\n"
                                         "NodeGuard.xml: Error row 1!! Device ID must be between 1 and 127\n"));
}

TEST_F(CanopenCli, CompileWritesBothBanksAndTheDumpNamesTheirFields)
{
    // ASSERT stops the test when a copy fails, for instance when the target file already exists.
    for (const char *name : {"SDO_Server_CANopen.xml", "SDO_Client_CANopen.xml", "PDO_CANopen.xml", "NodeGuard.xml",
                             "ReStart_CANopen.xml"})
        ASSERT_TRUE(QFile::copy(test::dataDir() + QStringLiteral("/compiler/canopen/") + QString::fromLatin1(name),
                                file(QString::fromLatin1(name))));
    Outcome result = run(8, QStringList{QStringLiteral("compile")} + project);
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    // Lengths of both banks, tab-separated, one per line.
    EXPECT_EQ(result.out, QStringLiteral("bank1.bin\t2560\nbank2.bin\t57344\n"));

    result = run(8, {QStringLiteral("bank"), QStringLiteral("dump"), file(QStringLiteral("bin/bank2.bin"))});
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    // The client write table starts at offset 40960 in bank2.bin, and its first record line begins
    // with that same offset.
    EXPECT_TRUE(result.out.contains(QStringLiteral("CANopen SDO client write table at offset 40960\n"
                                                   "   40960  record 1")))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("COB-ID 0x7FF  TimeOut 0  Dimension 8  places 10, 11, 12, 13, 14, "
                                                   "15, 16, 17  kind 0\n")));
    EXPECT_FALSE(result.out.contains(QStringLiteral("record 4")));

    // bank1.bin is dumped under the same model it was compiled with.
    result = run(8, {QStringLiteral("bank"), QStringLiteral("dump"), file(QStringLiteral("bin/bank1.bin"))});
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("CANopen node-guarding list at offset 2048\n"
                                                   "    2048  node 1                            Node ID 3  Guard Time "
                                                   "1000  Life Time Factor 3\n")))
        << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("nodes                             1, 10, 127\n")));
}

} // namespace
