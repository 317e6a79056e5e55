/*
 * Runs the "table check" and "table save" commands in process against the DeviceNet tables of
 * model 1 in a temporary project. Check prints one line per table, either OK or its first failure,
 * and exits 1 if any table fails. Save rewrites one file the way the window's OK does, or exits 1
 * and leaves the file's bytes untouched. Usage errors exit 2, while an unknown project or a file
 * that is not one of the model's tables exits 1. The DefOff check also reads DNETM_Net.xml, so a
 * bad value in the network file can make both tables fail.
 */
#include "cli/commands.h"
#include "support/test_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

struct CliResult
{
    int code = -1;
    QString out;
    QString err;
};

// Collects the streams into local strings and copies them into the result once both are flushed.
CliResult runCli(const QStringList &arguments)
{
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    CliResult result;
    result.code = cli::run(arguments, outStream, errStream);
    outStream.flush();
    errStream.flush();
    result.out = out;
    result.err = err;
    return result;
}

// Gives each test a workspace with project P; workspace is declared before folder, so makeProject
// runs on a workspace that is already built.
class TableCheckCli : public ::testing::Test
{
protected:
    QString file(const char *name) const { return QDir(folder).filePath(QString::fromLatin1(name)); }
    // Base check command for model 1 and project P; extra is appended, for example --table with a
    // name, or a stray word.
    QStringList command(QStringList extra) const
    {
        return QStringList{QStringLiteral("--model"),     QStringLiteral("1"),
                           QStringLiteral("--workspace"), workspace.path(),
                           QStringLiteral("table"),       QStringLiteral("check"),
                           QStringLiteral("--project"),   QStringLiteral("P")} +
               extra;
    }

    test::TempWorkspace workspace;
    QString folder = workspace.makeProject(QStringLiteral("P"));
};

TEST_F(TableCheckCli, PrintsOkOrTheFirstFailurePerTable)
{
    // A new project holds both tables in a state that passes.
    CliResult result = runCli(command({}));
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("DNETM_Net.xml: OK\nDNETM_DefOff.xml: OK\n"));

    // Row 2 breaks two rules, ID 64 and NB_IN 0x10000 above 65535; row 3 with ID -1 fails too but
    // is never reported, since only the first failure per table is printed.
    test::writeAll(file("DNETM_Net.xml"), "<DNET_Net><row ID=\"5\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/>"
                                          "<row ID=\"64\" NB_IN=\"0x10000\" NB_OUT=\"1\" Mnemonic=\"\"/>"
                                          "<row ID=\"-1\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/></DNET_Net>");
    result = runCli(command({}));
    EXPECT_EQ(result.code, 1);
    // DefOff loads the network file itself and fails on the NB_IN value, quoting the file, the
    // attribute and the row.
    EXPECT_EQ(
        result.out,
        QStringLiteral("DNETM_Net.xml: Error in row 2!! ID must be 0 or 63\n"
                       "DNETM_DefOff.xml: DNETM_Net.xml: \"0x10000\" is not a whole number from 0 to 65535 (attribute "
                       "\"NB_IN\" in row 2)\n"))
        << result.out.toStdString();

    test::writeAll(file("DNETM_Net.xml"),
                   "<DNET_Net><row ID=\"5\" NB_IN=\"1\" NB_OUT=\"2\" Mnemonic=\"\"/></DNET_Net>");
    // Node 5 has NB_OUT 2, so its output bytes 0 and 1 both map to offset 7 and clash.
    test::writeAll(file("DNETM_DefOff.xml"), "<Define_Offset><Nodo_DNET><ByteIN/><ByteOUT><row Offset=\"7\" "
                                             "Mnemonic=\"\"/><row Offset=\"7\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET>"
                                             "</Define_Offset>");
    // The table name is matched without regard to case, and the output spells it as the model
    // does.
    result = runCli(command({QStringLiteral("--table"), QStringLiteral("dnetm_defoff.xml")}));
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, QStringLiteral("DNETM_DefOff.xml: Error in ByteOUT! The same byte of EtherNet/IP is used "
                                         "in two bytes DeviceNet\n\r(First ID = 5 Byte = 0, Second ID = 5 Byte = 1)\n"))
        << result.out.toStdString();

    // A cut-off file fails to load; with --json the result is a JSON object whose ok member is
    // false.
    test::writeAll(file("DNETM_Net.xml"), "<DNET_Net><row ID=\"5\" NB_IN=\"1\" NB_OUT=\"1\"");
    result = runCli(command({QStringLiteral("--json"), QStringLiteral("--table"), QStringLiteral("DNETM_Net.xml")}));
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.out.contains(QStringLiteral("\"ok\": false"))) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("DNETM_Net.xml was not loaded completely")))
        << result.out.toStdString();
}

TEST_F(TableCheckCli, RefusesBadArguments)
{
    struct Case
    {
        QStringList arguments;
        int code;
    };
    // Missing subcommand, missing --project, --table without a value and a stray word are usage
    // errors (2); an unknown project and a file that is not one of the model's tables are refused
    // (1).
    const Case cases[] = {
        {{QStringLiteral("--workspace"), workspace.path(), QStringLiteral("table")}, 2},
        {{QStringLiteral("--workspace"), workspace.path(), QStringLiteral("table"), QStringLiteral("check")}, 2},
        {{QStringLiteral("--workspace"), workspace.path(), QStringLiteral("table"), QStringLiteral("check"),
          QStringLiteral("--project"), QStringLiteral("Nope")},
         1},
        {command({QStringLiteral("--table"), QStringLiteral("ParGen.xml")}), 1},
        {command({QStringLiteral("--table")}), 2},
        {command({QStringLiteral("extra")}), 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        const CliResult result = runCli(c.arguments);
        EXPECT_EQ(result.code, c.code) << result.err.toStdString();
        // Every case, whatever its code, explains itself on the error stream.
        EXPECT_FALSE(result.err.isEmpty());
    }
}

TEST_F(TableCheckCli, FilesThatDidNotLoadWholeFailTheCheck)
{
    QByteArray network = "<DNET_Net>";
    // row % 64 keeps every ID in range, so only the count, 66 rows for 64 grid lines, makes the
    // load incomplete.
    for (int row = 0; row < 66; ++row)
        network += "<row ID=\"" + QByteArray::number(row % 64) + "\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/>";
    network += "</DNET_Net>";
    test::writeAll(file("DNETM_Net.xml"), network);
    const CliResult result = runCli(command({QStringLiteral("--table"), QStringLiteral("DNETM_Net.xml")}));
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, QStringLiteral("DNETM_Net.xml: DNETM_Net.xml was not loaded completely (2 rows not shown): "
                                         "the file holds 66 rows, the grid 64\n"));
}

class TableSaveCli : public TableCheckCli
{
protected:
    // Ten arguments: the save command for model 1, project P and the named table.
    QStringList save(const char *table) const
    {
        return QStringList{
            QStringLiteral("--model"), QStringLiteral("1"),       QStringLiteral("--workspace"), workspace.path(),
            QStringLiteral("table"),   QStringLiteral("save"),    QStringLiteral("--project"),   QStringLiteral("P"),
            QStringLiteral("--table"), QString::fromLatin1(table)};
    }
};

TEST_F(TableSaveCli, RewritesTheFileAsTheWindowsOkDoes)
{
    // Absent check boxes take their defaults; the rows below the first empty ID are dropped.
    test::writeAll(file("DNETM_Net.xml"), "<DNET_Net><row ID=\"5\" NB_IN=\"1\" NB_OUT=\"2\" Mnemonic=\"m\"/>"
                                          "<row ID=\"\" NB_IN=\"1\" NB_OUT=\"2\" Mnemonic=\"\"/></DNET_Net>");
    CliResult result = runCli(save("dnetm_net.xml"));
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    // On success the path of the written file is printed.
    EXPECT_EQ(result.out, file("DNETM_Net.xml") + u'\n');
    // The empty-ID row is gone, Reset_DeviceNet and Reset_PROFINET are filled in as N, and the
    // version comment follows the root.
    EXPECT_EQ(test::readAll(file("DNETM_Net.xml")),
              QByteArray("<DNET_Net><row ID=\"5\" NB_IN=\"1\" NB_OUT=\"2\" Reset_DeviceNet=\"N\" Reset_PROFINET=\"N\" "
                         "Mnemonic=\"m\"/></DNET_Net><!--SW_VERSION = 1.102-->"));

    // The other kind of table file of the model, through its own load and save.
    result = runCli(save("DNETM_DefOff.xml"));
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, file("DNETM_DefOff.xml") + u'\n');
    // DefOff is written back with its own root element.
    EXPECT_TRUE(test::readAll(file("DNETM_DefOff.xml")).startsWith("<Define_Offset><Nodo_DNET>"));
}

TEST_F(TableSaveCli, FailuresLeaveTheFileAsItWas)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        QString message;
    };
    QByteArray tooMany = "<DNET_Net>";
    // 65 copies of one row, one more than the 64 grid lines.
    for (int row = 0; row < 65; ++row)
        tooMany += "<row ID=\"1\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/>";
    tooMany += "</DNET_Net>";
    const Case cases[] = {
        {"a failing check", "<DNET_Net><row ID=\"99\" NB_IN=\"1\" NB_OUT=\"2\" Mnemonic=\"\"/></DNET_Net>",
         QStringLiteral("Error in row 1!! ID must be 0 or 63\n")},
        {"more rows than the grid", tooMany,
         QStringLiteral("DNETM_Net.xml was not loaded completely (1 row not shown): the file holds 65 rows, the grid "
                        "64\n")},
        {"a required attribute absent", "<DNET_Net><row ID=\"1\" NB_IN=\"1\" Mnemonic=\"\"/></DNET_Net>",
         QStringLiteral("DNETM_Net.xml was not loaded completely (1 row not shown): attribute \"NB_OUT\" is missing in "
                        "row 1\n")},
        {"damaged", "<DNET_Net><row ID=\"1\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"></DNET_Net>",
         QStringLiteral("DNETM_Net.xml was not loaded completely: ")},
    };
    // Every failure writes nothing to the output stream and leaves the file exactly as written.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::writeAll(file("DNETM_Net.xml"), c.file);
        const CliResult result = runCli(save("DNETM_Net.xml"));
        EXPECT_EQ(result.code, 1);
        EXPECT_TRUE(result.out.isEmpty());
        // Only the start of the message is compared, since the damaged case goes on with the
        // parser's own text.
        EXPECT_TRUE(result.err.startsWith(c.message)) << result.err.toStdString();
        EXPECT_EQ(test::readAll(file("DNETM_Net.xml")), c.file);
    }

    // mid(0, 8) drops --table and its value, while mid(0, 9) keeps --table without a value; both
    // are usage errors, as are a stray word and an unknown table subcommand.
    const struct
    {
        QStringList arguments;
        int code;
    } usage[] = {
        {save("ParGen.xml"), 1},
        {save("DNETM_Net.xml").mid(0, 8), 2},
        {save("DNETM_Net.xml").mid(0, 9), 2},
        {save("DNETM_Net.xml") << QStringLiteral("extra"), 2},
        {QStringList{QStringLiteral("--workspace"), workspace.path(), QStringLiteral("table"), QStringLiteral("frob")},
         2},
    };
    for (const auto &c : usage) {
        SCOPED_TRACE(c.arguments.join(u' ').toStdString());
        EXPECT_EQ(runCli(c.arguments).code, c.code);
    }
}

} // namespace
