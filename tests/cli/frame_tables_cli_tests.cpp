// The J1939 and NMEA 2000 models on the command line: table check, table save, compile and the
// dump of the frame bank, and the malformed corpus through all of them.

#include "cli/commands.h"
#include "support/test_support.h"
#include "tables/frame_corpus.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

// Exit code and captured output of one cli::run call; run() always overwrites the initial -1.
struct Outcome
{
    int code = -1;
    QString out;
    QString err;
};

// Tests must call project() before run(), file() or binFiles(), because those read the model, name
// and folder it stores. Each call makes a new project, so files and bin output from one case
// cannot reach the next.
class FrameTablesCli : public ::testing::Test
{
protected:
    // A new project of the model; returns its folder.
    QString project(ModelType type)
    {
        m_type = type;
        // m_count gives the names P1, P2 and so on, so repeated calls in one test never reuse a
        // folder. m_type is kept for the --model option of later runs.
        m_name = QStringLiteral("P%1").arg(++m_count);
        return m_folder = workspace.makeProject(m_name);
    }
    // Puts the workspace and model options in front of the verb. It appends --project with the
    // current name except for "bank" verbs, because bank dump takes a file path instead. verb must
    // not be empty, since first() is read.
    Outcome run(QStringList verb) const
    {
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        const QStringList common = {QStringLiteral("--workspace"), workspace.path(), QStringLiteral("--model"),
                                    QString::number(m_type)};
        if (verb.first() != u"bank")
            verb << QStringLiteral("--project") << m_name;
        outcome.code = cli::run(common + verb, out, err);
        // The streams buffer their text, so they are flushed before the captured strings are
        // returned.
        out.flush();
        err.flush();
        return outcome;
    }
    QString file(const QString &name) const { return QDir(m_folder).filePath(name); }
    // Lists the files in the current project's bin folder. The list is empty when compile wrote
    // nothing there.
    QStringList binFiles() const { return QDir(file(QStringLiteral("bin"))).entryList(QDir::Files); }

    test::TempWorkspace workspace;

private:
    // Used only until project() sets a model.
    ModelType m_type = 6;
    QString m_name;
    QString m_folder;
    int m_count = 0;
};

const QStringList kCheck = {QStringLiteral("table"), QStringLiteral("check")};
const QStringList kCompile = {QStringLiteral("compile")};

TEST_F(FrameTablesCli, TableCheckCoversBothFilesOfEachModel)
{
    // Models 7 and 28 carry the NMEA pair of frame tables and the others the J1939 pair, while
    // model 32 adds its trap table in front. The expected output is built from those three cases.
    for (const ModelType type : {6, 14, 32, 7, 28}) {
        SCOPED_TRACE(type);
        project(type);
        const Outcome outcome = run(kCheck);
        EXPECT_EQ(outcome.code, 0);
        // Model 32 also checks its SNMP trap table, first.
        const QString trap = type == 32 ? QStringLiteral("SNMP_Trap.xml: OK\n") : QString();
        EXPECT_EQ(outcome.out, trap + (type == 7 || type == 28
                                           ? QStringLiteral("NMEA_Rec_Frames.xml: OK\nNMEA_Send_Frames.xml: OK\n")
                                           : QStringLiteral("J1939_Rec_Frames.xml: OK\nJ1939_Send_Frames.xml: OK\n")))
            << outcome.out.toStdString();
    }

    project(6);
    // Row 1 is valid, but row 2 has TP_NByte 0, below the range in the message. So check exits 1
    // and names row 2 on stdout.
    test::writeAll(file(QStringLiteral("J1939_Send_Frames.xml")),
                   R"(<Receive_J1939><row Priority="1" DP="0" PGN="1" SA="1" TP_NByte="8"/>)"
                   R"(<row Priority="1" DP="0" PGN="2" SA="1" TP_NByte="0"/></Receive_J1939>)");
    const Outcome failed =
        run(kCheck + QStringList{QStringLiteral("--table"), QStringLiteral("J1939_Send_Frames.xml")});
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out,
              QStringLiteral("J1939_Send_Frames.xml: Error in row 2!! Num Byte must be between 1 and1438\n"));
}

TEST_F(FrameTablesCli, TableSaveRewritesAnOlderTransmitFile)
{
    project(6);
    const QString path = file(QStringLiteral("J1939_Send_Frames.xml"));
    // The input uses a single T_Type text instead of three Y/N flags, has an empty TP_NByte and
    // carries an older version comment.
    test::writeAll(path, R"(<Receive_J1939><row Priority="1" DP="0" PGN="1" SA="1" T_Type="On Timer" )"
                         R"(SendTimer="100" TP_NByte="" Mnemonic="old"/></Receive_J1939><!--SW_VERSION = 1.0-->)");
    const Outcome saved = run({QStringLiteral("table"), QStringLiteral("save"), QStringLiteral("--table"),
                               QStringLiteral("J1939_Send_Frames.xml")});
    EXPECT_EQ(saved.code, 0) << saved.err.toStdString();
    // The expected file shows the rewrite. "On Timer" becomes On_Timer="Y" with the other two
    // flags set to "N", the empty TP_NByte becomes 8, T_Type is dropped and the version comment is
    // replaced.
    EXPECT_EQ(test::readAll(path),
              QByteArray(R"(<Receive_J1939><row Priority="1" DP="0" PGN="1" SA="1" TP_NByte="8" On_Request="N" )"
                         R"(On_Data_Change="N" On_Timer="Y" SendTimer="100" Mnemonic="old"/></Receive_J1939>)"
                         R"(<!--SW_VERSION = 1.203-->)"));
}

TEST_F(FrameTablesCli, CompileWritesBothBanksOrSaysWhatIsMissing)
{
    // Model 32 is left out of this loop because its first bank has a different size; it is checked
    // on its own below.
    for (const ModelType type : {6, 14, 7, 28}) {
        SCOPED_TRACE(type);
        project(type);
        const Outcome outcome = run(kCompile);
        EXPECT_EQ(outcome.code, 0) << outcome.err.toStdString();
        EXPECT_EQ(outcome.out, QStringLiteral("bank1.bin\t2048\nbank2.bin\t32768\n"));
        EXPECT_EQ(binFiles(), QStringList({QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")}));
    }
    // The J1939 SNMP agent carries the trap table behind its general block.
    project(32);
    const Outcome snmp = run(kCompile);
    EXPECT_EQ(snmp.code, 0) << snmp.err.toStdString();
    // 26624 bytes is the 2048-byte general block plus 24576 more bytes.
    EXPECT_EQ(snmp.out, QStringLiteral("bank1.bin\t26624\nbank2.bin\t32768\n"));
}

TEST_F(FrameTablesCli, BankDumpDecodesTheFrameBankByItsName)
{
    project(7);
    // The fixture's tables replace the new project's own files before compiling, so the dump has
    // known transmit records to decode.
    const QDir fixture(QDir(test::dataDir()).filePath(QStringLiteral("compiler/frames/nmea_7")));
    for (const QString &name : fixture.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(fixture.filePath(name), file(name)));
    ASSERT_EQ(run(kCompile).code, 0);

    // run() adds no --project to bank verbs, so the bank is named by its full path inside the
    // project's bin folder.
    const Outcome dump = run({QStringLiteral("bank"), QStringLiteral("dump"), file(QStringLiteral("bin/bank2.bin"))});
    EXPECT_EQ(dump.code, 0) << dump.err.toStdString();
    EXPECT_TRUE(dump.out.startsWith(QStringLiteral("Receive records at offset 0\n"))) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains(
        QStringLiteral("   16416  transmit 2                        id 0xDF8050A: priority 3, PGN 129029 (0x1F805), "
                       "source address 10; offset 8, bytes 240, multi-packet; every 1000 ms; flags 0x17 (transmit, "
                       "multi-packet, fast packet, on timer)\n")))
        << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains(QStringLiteral("receive data size (+116)          207 bytes\n")));
    EXPECT_TRUE(dump.out.contains(QStringLiteral("transmit records (+148)           6\n")));

    // bank1.bin is still the general block with its checksum.
    const Outcome block = run({QStringLiteral("bank"), QStringLiteral("dump"), file(QStringLiteral("bin/bank1.bin"))});
    EXPECT_EQ(block.code, 0);
    EXPECT_TRUE(block.out.contains(QStringLiteral("checksum holds")));
}

TEST_F(FrameTablesCli, MalformedFilesGiveOneMessageAndReplaceNothing)
{
    // Each corpus case gets its own project, so the bin folder checked below holds only what that
    // case's compile wrote.
    for (const test::FrameCorpusCase &c : test::kFrameCorpus) {
        SCOPED_TRACE(c.sample);
        project(c.type);
        const QString path = file(QString::fromLatin1(c.tableFile));
        const QByteArray sample = test::readAll(
            QDir(test::dataDir()).filePath(QStringLiteral("tables/frames_corpus/") + QString::fromLatin1(c.sample)));
        test::writeAll(path, sample);

        // check reports on stdout with exactly one line for the failing table, while save and
        // compile report on stderr.
        const Outcome check = run(kCheck + QStringList{QStringLiteral("--table"), QString::fromLatin1(c.tableFile)});
        EXPECT_EQ(check.code, 1);
        EXPECT_EQ(check.out.count(u'\n'), 1) << check.out.toStdString();
        EXPECT_TRUE(check.out.contains(QString::fromLatin1(c.check))) << check.out.toStdString();

        const Outcome save = run({QStringLiteral("table"), QStringLiteral("save"), QStringLiteral("--table"),
                                  QString::fromLatin1(c.tableFile)});
        EXPECT_EQ(save.code, 1);
        EXPECT_TRUE(save.err.contains(QString::fromLatin1(c.check))) << save.err.toStdString();

        const Outcome compile = run(kCompile);
        // A case with no compile message is one that compile accepts. Otherwise compile must fail
        // with one stderr line and leave bin empty.
        if (c.compile) {
            EXPECT_EQ(compile.code, 1);
            EXPECT_EQ(compile.err.count(u'\n'), 1) << compile.err.toStdString();
            EXPECT_TRUE(compile.err.contains(QString::fromLatin1(c.compile))) << compile.err.toStdString();
            EXPECT_TRUE(binFiles().isEmpty());
        } else {
            EXPECT_EQ(compile.code, 0) << compile.err.toStdString();
        }
        // None of the three commands may rewrite the malformed file.
        EXPECT_EQ(test::readAll(path), sample);
    }
}

} // namespace
