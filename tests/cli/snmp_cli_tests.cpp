// The SNMP agents on the command line: the access table check, compile, the bank dump of the
// trap table and the MIB through describe.

#include "cli/commands.h"

#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace tessaro::cli {
namespace {

// Exit code and text of one run; exitCode stays -1 until the run stores one.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Resolves a name among the SNMP compiler fixtures under the test data folder.
QString fixture(const QString &name)
{
    return QDir(test::dataDir()).filePath(QStringLiteral("compiler/snmp/") + name);
}

class SnmpCommands : public testing::Test
{
protected:
    // Each test starts with a fresh workspace holding an "agent" project; m_workspace is declared
    // before m_folder, so it is built before makeProject is called on it.
    SnmpCommands() : m_folder(m_workspace.makeProject(QStringLiteral("agent"))) {}

    // Puts the workspace and the model number in front of every command, so each call picks the
    // model it tests.
    Outcome run(ModelType type, const QStringList &command)
    {
        QStringList arguments{QStringLiteral("--workspace"), m_workspace.path(), QStringLiteral("--model"),
                              QString::number(type)};
        arguments << command;
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        outcome.exitCode = cli::run(arguments, out, err);
        out.flush();
        err.flush();
        return outcome;
    }
    // Asks describe for the MIB only; extra flags go after the fixed ones.
    Outcome describeMib(ModelType type, QStringList extra = {})
    {
        return run(type, QStringList{QStringLiteral("describe"), QStringLiteral("--project"), QStringLiteral("agent"),
                                     QStringLiteral("--only"), QStringLiteral("mib")}
                             << extra);
    }
    QString file(const QString &name) const { return QDir(m_folder).filePath(name); }
    void useFixture(int mapType)
    {
        // QFile::copy does not replace an existing file, so both targets are removed first; a
        // failed copy is a fatal failure that returns from this helper.
        QFile::remove(file(QStringLiteral("ParGen.xml")));
        QFile::remove(file(QStringLiteral("SNMP_Trap.xml")));
        ASSERT_TRUE(
            QFile::copy(fixture(QStringLiteral("ParGen_map%1.xml").arg(mapType)), file(QStringLiteral("ParGen.xml"))));
        ASSERT_TRUE(QFile::copy(fixture(QStringLiteral("SNMP_Trap.xml")), file(QStringLiteral("SNMP_Trap.xml"))));
    }

    test::TempWorkspace m_workspace;
    QString m_folder;
};

TEST_F(SnmpCommands, CompileWritesTheAgentBankAndTheDumpShowsTheTrapTable)
{
    useFixture(1);
    // The three models compile the same fixture to a bank of the same size, 26624 bytes.
    for (const ModelType type : {16, 17, 20}) {
        SCOPED_TRACE(type);
        const Outcome compiled =
            run(type, {QStringLiteral("compile"), QStringLiteral("--project"), QStringLiteral("agent")});
        EXPECT_EQ(compiled.exitCode, 0) << compiled.err.toStdString();
        EXPECT_EQ(compiled.out, QStringLiteral("bank.bin\t26624\n"));
    }
    // The bank dumped is the one written by the last compile in the loop, for model 20, read back
    // as model 17.
    const Outcome dump =
        run(17, {QStringLiteral("bank"), QStringLiteral("dump"), file(QStringLiteral("bin/bank.bin"))});
    EXPECT_EQ(dump.exitCode, 0) << dump.err.toStdString();
    EXPECT_TRUE(dump.out.contains(QStringLiteral("SNMP trap table at offset 2048"))) << dump.out.toStdString();
    EXPECT_TRUE(dump.out.contains(QRegularExpression(QStringLiteral("read records +4\n"))));
    // Flags 13 is printed in decimal and hex, followed by the names the dump gives its set bits.
    EXPECT_TRUE(dump.out.contains(QStringLiteral(
        "read 1                            position 10, bit 3, bits 12, conversion 0, flags 13 (0xd) (on change, on "
        "timer, INT), time 500 ms, community \"Public\", description \"temperature\", IP 192.168.1.125")))
        << dump.out.toStdString();
    // The fixture yields exactly two write records, so a third never appears in the dump.
    EXPECT_TRUE(dump.out.contains(QStringLiteral("write 2")));
    EXPECT_FALSE(dump.out.contains(QStringLiteral("write 3")));
}

TEST_F(SnmpCommands, TableCheckUsesTheWindowsVisibilityAndMessages)
{
    const QStringList check{QStringLiteral("table"), QStringLiteral("check"),   QStringLiteral("--project"),
                            QStringLiteral("agent"), QStringLiteral("--table"), QStringLiteral("SNMP_Trap.xml")};
    const QByteArray rows = "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"Public\" Type=\"Int\" "
                            "Position=\"0\" Bit=\"0\" NumBits=\"8\" Description=\"v\" IP_Address=\"10.0.0.1\" "
                            "Conversion=\"\"/></SNMP_Trap_Read></SNMP_Trap>";
    test::writeAll(file(QStringLiteral("SNMP_Trap.xml")), rows);
    // Model 17 with the fixed map hides the Conversion column: nothing to select.
    test::writeAll(file(QStringLiteral("ParGen.xml")), "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
    const Outcome fixedMap = run(17, check);
    EXPECT_EQ(fixedMap.exitCode, 0) << fixedMap.err.toStdString();
    EXPECT_EQ(fixedMap.out, QStringLiteral("SNMP_Trap.xml: OK\n"));
    // With the dynamic map the same row, whose Conversion is empty, fails the check and the
    // command exits 1.
    test::writeAll(file(QStringLiteral("ParGen.xml")), "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>");
    const Outcome dynamicMap = run(17, check);
    EXPECT_EQ(dynamicMap.exitCode, 1);
    EXPECT_TRUE(dynamicMap.out.contains(QStringLiteral("Error row 1!! [SNMP Read] Conversion must be selected")))
        << dynamicMap.out.toStdString() << dynamicMap.err.toStdString();
    // Models without the step have no such table.
    EXPECT_EQ(run(21, check).exitCode, 1);
}

TEST_F(SnmpCommands, DescribeWritesTheMibAndRefusesWhatItCannotWrite)
{
    const QString mib = file(QStringLiteral("GATEWAY.mib"));
    const Outcome first = describeMib(20);
    EXPECT_EQ(first.exitCode, 0) << first.err.toStdString();
    // On success only the path of the written MIB is printed, which is in the project folder when
    // no --out is given.
    EXPECT_EQ(first.out, mib + u'\n');
    const QByteArray written = test::readAll(mib);
    // The MIB uses CRLF line ends and has no line end after END.
    EXPECT_TRUE(written.startsWith("GATEWAY DEFINITIONS ::= BEGIN\r\n"));
    EXPECT_TRUE(written.endsWith("\r\nEND"));

    // An existing MIB needs --overwrite.
    const Outcome again = describeMib(20);
    // Without --overwrite the run fails and prints the prompt text followed by the path instead of
    // asking.
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_TRUE(again.err.startsWith(QStringLiteral("File already exists. Do you want to overwrite? ") + mib))
        << again.err.toStdString();

    // A damaged table and a Modbus master on the fixed map write nothing; the old MIB stays.
    test::writeAll(file(QStringLiteral("SNMP_Trap.xml")), "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\">");
    const Outcome damaged = describeMib(20, {QStringLiteral("--overwrite")});
    EXPECT_EQ(damaged.exitCode, 1);
    // Load errors are prefixed with the table file name.
    EXPECT_TRUE(damaged.err.startsWith(QStringLiteral("SNMP_Trap.xml: "))) << damaged.err.toStdString();
    QFile::remove(file(QStringLiteral("SNMP_Trap.xml")));
    test::writeAll(file(QStringLiteral("ParGen.xml")), "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
    const Outcome fixedMap = describeMib(18, {QStringLiteral("--overwrite")});
    EXPECT_EQ(fixedMap.exitCode, 1);
    // Model 18 with SNMP_MapType 0 is refused, and the MIB still matches the bytes read after the
    // first run.
    EXPECT_EQ(fixedMap.err, QStringLiteral("The SNMP MIB needs the dynamic SNMP map (SNMP_MapType 1).\n"));
    EXPECT_EQ(test::readAll(mib), written);

    // The same project with the dynamic map: written over the old one.
    useFixture(1);
    // --out names the project folder itself, so the file replaced is the same GATEWAY.mib.
    const Outcome replaced = describeMib(18, {QStringLiteral("--overwrite"), QStringLiteral("--out"), m_folder});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    // The row named temperature in the fixture becomes an Integer32 object.
    EXPECT_TRUE(test::readAll(mib).contains("temperature OBJECT-TYPE SYNTAX Integer32"));
}

} // namespace
} // namespace tessaro::cli
