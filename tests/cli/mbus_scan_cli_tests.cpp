// mbus scan against the gateway simulator over real UDP, and mbus convert of its scan file.

#include "cli/commands.h"
#include "support/gatesim_process.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

// Exit code and captured output; code stays -1 until cli::run returns.
struct CliRun
{
    int code = -1;
    QString out;
    QString err;
};

class MbusScanCli : public ::testing::Test
{
protected:
    // Creates project P and copies two meter telegrams into the temporary folder, which the first
    // test hands to the simulator with --meters. The copy results are not checked.
    void SetUp() override
    {
        workspace.makeProject(QStringLiteral("P"));
        for (const char *name : {"GWF-MTKcoder.hex", "sen_pollusonic_2.hex"})
            QFile::copy(test::dataDir() + QStringLiteral("/mbus/frames/") + QString::fromLatin1(name),
                        dir.filePath(QString::fromLatin1(name)));
    }
    // The model is passed as text so a test can name a model without M-Bus. No project is added
    // here; callers add it themselves.
    CliRun run(const QString &model, const QStringList &args) const
    {
        CliRun result;
        QTextStream out(&result.out);
        QTextStream err(&result.err);
        result.code = cli::run(
            QStringList{QStringLiteral("--workspace"), workspace.path(), QStringLiteral("--model"), model} + args, out,
            err);
        out.flush();
        err.flush();
        return result;
    }
    // Points the scan at the simulator's analyzer port on the loopback address, with model 10
    // unless another model is given.
    CliRun scan(const test::GateSimProcess &sim, const QStringList &args, const QString &model = QStringLiteral("10"))
    {
        return run(model, QStringList{QStringLiteral("mbus"), QStringLiteral("scan"), QStringLiteral("--ip"),
                                      QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                                      QString::number(sim.analyzerPort())} +
                              args);
    }

    test::TempWorkspace workspace;
    QTemporaryDir dir;
};

TEST_F(MbusScanCli, SecondaryScanWritesTheScanFileThatConvertTurnsIntoTheNetwork)
{
    // The simulator serves the telegrams in the temporary folder, and a non-empty error text means
    // it did not start.
    test::GateSimProcess sim({QStringLiteral("--meters"), dir.path()});
    ASSERT_TRUE(sim.error().isEmpty()) << qPrintable(sim.error());
    const QString scanFile = dir.filePath(QStringLiteral("scan.xml"));
    const CliRun scanned = scan(sim, {QStringLiteral("--secondary"), QStringLiteral("--out"), scanFile});
    ASSERT_EQ(scanned.code, 0) << qPrintable(scanned.err);
    const QStringList lines = scanned.out.split(u'\n');
    ASSERT_GE(lines.size(), 7) << qPrintable(scanned.out);
    EXPECT_EQ(lines.mid(0, 5),
              (QStringList{QStringLiteral("Start Scan By Secondary Address"), QStringLiteral("ID = 00182007"),
                           QStringLiteral("ID = 90919293"), QStringLiteral("Finish Scan By Secondary Address"),
                           QStringLiteral("Number of Slaves: 2")}));
    EXPECT_TRUE(lines[5].startsWith(QStringLiteral("Primary Address = 1 - Secondary Address = 182007 - ")))
        << qPrintable(lines[5]);
    EXPECT_TRUE(lines[6].startsWith(QStringLiteral("  Value = ")));
    ASSERT_TRUE(QFile::exists(scanFile));

    const QStringList convert{QStringLiteral("mbus"),      QStringLiteral("convert"), scanFile,
                              QStringLiteral("--project"), QStringLiteral("P"),       QStringLiteral("--secondary")};
    const CliRun converted = run(QStringLiteral("10"), convert);
    ASSERT_EQ(converted.code, 0) << qPrintable(converted.err);
    EXPECT_TRUE(converted.out.contains(QStringLiteral("2 nodes, ")));
    // The first line convert prints is the path of the network file it wrote. It is read back to
    // count the nodes.
    const QByteArray first = test::readAll(converted.out.section(u'\n', 0, 0));
    EXPECT_EQ(first.count("<Nodo "), 2);
    EXPECT_TRUE(first.contains("Node_ID_Type=\"1\""));

    // Present: refused without --append or --replace, nothing written; --append adds.
    const CliRun refused = run(QStringLiteral("10"), convert);
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(test::readAll(converted.out.section(u'\n', 0, 0)), first);
    // --append keeps the two existing nodes and adds the two converted again, giving four.
    ASSERT_EQ(run(QStringLiteral("10"), convert + QStringList{QStringLiteral("--append")}).code, 0);
    EXPECT_EQ(test::readAll(converted.out.section(u'\n', 0, 0)).count("<Nodo "), 4);
}

TEST_F(MbusScanCli, FailuresExitWithOne)
{
    test::GateSimProcess sim({QStringLiteral("--no-analyzer")});
    ASSERT_TRUE(sim.error().isEmpty());
    const QString scanFile = dir.filePath(QStringLiteral("scan.xml"));
    const CliRun noAnalyzer = scan(sim, {QStringLiteral("--out"), scanFile});
    EXPECT_EQ(noAnalyzer.code, 1);
    EXPECT_TRUE(noAnalyzer.err.contains(QStringLiteral("Error! Device Analyzer not found")));
    EXPECT_FALSE(QFile::exists(scanFile)) << "no scan file after the analyzer error";

    EXPECT_EQ(scan(sim, {}, QStringLiteral("4")).code, 1) << "a model without M-Bus";
    const CliRun badIp = run(QStringLiteral("10"), {QStringLiteral("mbus"), QStringLiteral("scan"),
                                                    QStringLiteral("--ip"), QStringLiteral("224.0.0.1")});
    EXPECT_EQ(badIp.code, 1);
    EXPECT_TRUE(badIp.err.contains(QStringLiteral("multicast")));
    // A baud rate of 0 and a cut-after value of 251 are both rejected with a nonzero exit code.
    EXPECT_NE(scan(sim, {QStringLiteral("--baud"), QStringLiteral("0")}).code, 0);
    EXPECT_NE(scan(sim, {QStringLiteral("--cut-after"), QStringLiteral("251")}).code, 0);

    QFile malformed(dir.filePath(QStringLiteral("bad.xml")));
    ASSERT_TRUE(malformed.open(QIODevice::WriteOnly));
    malformed.write("<SCAN_M-Bus_Wired>\n<Node Primary_Address=\"1\"");
    malformed.close();
    const CliRun bad =
        run(QStringLiteral("21"), {QStringLiteral("mbus"), QStringLiteral("convert"), malformed.fileName(),
                                   QStringLiteral("--project"), QStringLiteral("P")});
    EXPECT_EQ(bad.code, 1);
    EXPECT_TRUE(bad.err.contains(QStringLiteral("line 2"))) << qPrintable(bad.err);
}

} // namespace
