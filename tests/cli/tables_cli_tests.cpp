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

class TableCheckCli : public ::testing::Test
{
protected:
    QString file(const char *name) const { return QDir(folder).filePath(QString::fromLatin1(name)); }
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
    CliResult result = runCli(command({}));
    EXPECT_EQ(result.code, 0) << result.err.toStdString();
    EXPECT_EQ(result.out, QStringLiteral("DNETM_Net.xml: OK\nDNETM_DefOff.xml: OK\n"));

    test::writeAll(file("DNETM_Net.xml"), "<DNET_Net><row ID=\"5\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/>"
                                          "<row ID=\"64\" NB_IN=\"0x10000\" NB_OUT=\"1\" Mnemonic=\"\"/>"
                                          "<row ID=\"-1\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/></DNET_Net>");
    result = runCli(command({}));
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(
        result.out,
        QStringLiteral("DNETM_Net.xml: Error in row 2!! ID must be 0 or 63\n"
                       "DNETM_DefOff.xml: DNETM_Net.xml: \"0x10000\" is not a whole number from 0 to 65535 (attribute "
                       "\"NB_IN\" in row 2)\n"))
        << result.out.toStdString();

    test::writeAll(file("DNETM_Net.xml"),
                   "<DNET_Net><row ID=\"5\" NB_IN=\"1\" NB_OUT=\"2\" Mnemonic=\"\"/></DNET_Net>");
    test::writeAll(file("DNETM_DefOff.xml"), "<Define_Offset><Nodo_DNET><ByteIN/><ByteOUT><row Offset=\"7\" "
                                             "Mnemonic=\"\"/><row Offset=\"7\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET>"
                                             "</Define_Offset>");
    result = runCli(command({QStringLiteral("--table"), QStringLiteral("dnetm_defoff.xml")}));
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.out, QStringLiteral("DNETM_DefOff.xml: Error in ByteOUT! The same byte of EtherNet/IP is used "
                                         "in two bytes DeviceNet\n\r(First ID = 5 Byte = 0, Second ID = 5 Byte = 1)\n"))
        << result.out.toStdString();

    test::writeAll(file("DNETM_Net.xml"), "<DNET_Net><row ID=\"5\" NB_IN=\"1\" NB_OUT=\"1\"");
    result = runCli(command({QStringLiteral("--json"), QStringLiteral("--table"), QStringLiteral("DNETM_Net.xml")}));
    EXPECT_EQ(result.code, 1);
    EXPECT_TRUE(result.out.contains(QStringLiteral("\"ok\": false"))) << result.out.toStdString();
    EXPECT_TRUE(result.out.contains(QStringLiteral("DNETM_Net.xml: "))) << result.out.toStdString();
}

TEST_F(TableCheckCli, RefusesBadArguments)
{
    struct Case
    {
        QStringList arguments;
        int code;
    };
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
        EXPECT_FALSE(result.err.isEmpty());
    }
}

} // namespace
