// "mbus network show|save|map|import|snmp", and M_Bus.xml in "table check", "compile" and
// "bank dump".

#include "cli/commands.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tessaro;

namespace {

// Exit code and captured output of one command line.
struct CliRun
{
    int code = 0;
    QString out;
    QString err;
};

// A workspace with project P of model 10 or 21, holding the compiler's fixture files.
class MBusNetworkCli : public ::testing::Test
{
protected:
    // Sets the model for later runs and copies that model's network and general-parameter fixtures
    // into project P, under the names the commands read.
    void useFixture(ModelType type)
    {
        model = type;
        copy(QStringLiteral("M_Bus_%1.xml").arg(type), QStringLiteral("M_Bus.xml"));
        copy(QStringLiteral("ParGen_%1.xml").arg(type), QStringLiteral("ParGen.xml"));
    }
    // QFile::copy does not overwrite an existing file, so the target is removed first. This lets
    // useFixture run a second time in one test.
    void copy(const QString &from, const QString &to)
    {
        QFile::remove(file(to));
        ASSERT_TRUE(QFile::copy(test::dataDir() + QStringLiteral("/compiler/mbus/") + from, file(to)));
    }
    QString file(const QString &name) const { return QDir(folder).filePath(name); }
    // Puts the model and workspace options in front of the words. No project is added here, so
    // callers that need one pass --project themselves.
    CliRun run(QStringList words) const
    {
        CliRun result;
        QTextStream out(&result.out);
        QTextStream err(&result.err);
        const QStringList global{QStringLiteral("--model"), QString::number(model), QStringLiteral("--workspace"),
                                 workspace.path()};
        result.code = cli::run(global + words, out, err);
        out.flush();
        err.flush();
        return result;
    }
    // Builds "mbus network <action> --project P" followed by the extra words.
    CliRun network(const QString &action, QStringList extra = {}) const
    {
        return run(QStringList{QStringLiteral("mbus"), QStringLiteral("network"), action, QStringLiteral("--project"),
                               QStringLiteral("P")} +
                   extra);
    }
    // Replaces M_Bus.xml with a network root that holds the given node elements.
    void writeNetwork(const QByteArray &nodes) const
    {
        test::writeAll(file(QStringLiteral("M_Bus.xml")), "<M-Bus_Network>" + nodes + "</M-Bus_Network>");
    }

    // Read on every run, so changing it mid-test switches the model of later commands while the
    // project files stay as they are.
    ModelType model = 10;
    test::TempWorkspace workspace;
    // Members are initialised in declaration order, so workspace exists before makeProject is
    // called on it. Moving folder above workspace would break this.
    QString folder = workspace.makeProject(QStringLiteral("P"));
};

TEST_F(MBusNetworkCli, ShowPrintsTheTreeAddressesCountAndOutcome)
{
    useFixture(10);
    const CliRun shown = network(QStringLiteral("show"));
    EXPECT_EQ(shown.code, 0) << shown.err.toStdString();
    // The text output lists each node with its variables, addresses and lengths. It marks a node
    // with no enabled variable as not polled and ends with the bytes used and OK's outcome, which
    // here is a warning.
    EXPECT_TRUE(shown.out.startsWith(QStringLiteral("M-Bus Network\n  ID 5 - Meter\n")));
    EXPECT_TRUE(
        shown.out.contains(QStringLiteral("    VAR - Energy                              address 9  length 4\n")));
    EXPECT_TRUE(shown.out.contains(QStringLiteral("  ID 7 - Silent  (not polled: no enabled variable)\n")));
    EXPECT_TRUE(shown.out.contains(QStringLiteral("Bytes Used : 34\nOK: warning: ")));
    // The scan's out-of-list values are reported, not fatal.
    EXPECT_TRUE(shown.err.contains(QStringLiteral("\"Dim\": \"255\" is outside its list")));

    // The JSON form carries the same numbers: 34 bytes used, data starting at 4, and the single
    // item of the fourth node at address 36.
    const CliRun json = network(QStringLiteral("show"), {QStringLiteral("--json")});
    ASSERT_EQ(json.code, 0);
    const QJsonObject object = QJsonDocument::fromJson(json.out.toUtf8()).object();
    EXPECT_EQ(object.value(QStringLiteral("bytesUsed")).toInt(), 34);
    EXPECT_EQ(object.value(QStringLiteral("dataStart")).toInt(), 4);
    const QJsonArray nodes = object.value(QStringLiteral("nodes")).toArray();
    ASSERT_EQ(nodes.size(), 4);
    const QJsonArray items = nodes[3].toObject().value(QStringLiteral("items")).toArray();
    ASSERT_EQ(items.size(), 1);
    EXPECT_EQ(items[0].toObject().value(QStringLiteral("address")).toInt(), 36);
    EXPECT_EQ(object.value(QStringLiteral("ok")).toObject().value(QStringLiteral("result")).toString(),
              QStringLiteral("warning"));

    // A variable without the Type attribute makes show fail. The message locates it by 1-based
    // node and variable numbers together with their descriptions.
    writeNetwork(R"(<Nodo Descrizione="a"><Variabile Enable="1" Desc="v" Fun_Field="0" Dim="0"/></Nodo>)");
    const CliRun broken = network(QStringLiteral("show"));
    EXPECT_EQ(broken.code, 1);
    EXPECT_TRUE(broken.err.contains(QStringLiteral("node 1 \"a\", variable 1 \"v\", attribute \"Type\"")));
}

TEST_F(MBusNetworkCli, SaveDoesWhatOkDoes)
{
    useFixture(21);
    // Fifty-two enabled variables in one node exceed the 1024-byte limit. So save refuses with
    // OK's error and leaves the file byte for byte as it was.
    QByteArray many = R"(<Nodo Descrizione="big" ID_Primary="1">)";
    for (int i = 0; i < 52; ++i)
        many += R"(<Variabile Enable="1" Desc="v" Type="0" Fun_Field="0" Dim="0"/>)";
    writeNetwork(many + "</Nodo>");
    const QByteArray before = test::readAll(file(QStringLiteral("M_Bus.xml")));
    const CliRun refused = network(QStringLiteral("save"));
    EXPECT_EQ(refused.code, 1);
    EXPECT_TRUE(refused.err.contains(QStringLiteral("Error!! Bytes Used for the configuration are more of 1024")));
    EXPECT_EQ(test::readAll(file(QStringLiteral("M_Bus.xml"))), before);

    // Model 10 with automatic calculation: the output size goes into ParGen.xml.
    model = 10;
    // Writes a ParGen.xml with automatic calculation on and an output size of 1, which save must
    // replace.
    test::writeAll(file(QStringLiteral("ParGen.xml")),
                   "<Par_Gen><PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE><PROFINET_NB_OUT>1</PROFINET_NB_OUT>"
                   "</Par_Gen>");
    // A second node with no variables only draws a warning that names it, and the save still
    // succeeds; the output size then becomes 12.
    writeNetwork(
        R"(<Nodo Descrizione="m" Ident_Num="1"><Variabile Enable="1" Desc="v" Type="0" Fun_Field="0" Dim="3"/>)"
        R"(</Nodo><Nodo Descrizione="silent"/>)");
    const CliRun saved = network(QStringLiteral("save"));
    EXPECT_EQ(saved.code, 0) << saved.err.toStdString();
    EXPECT_TRUE(saved.err.contains(QStringLiteral("2 (ID 1 - silent)")));
    EXPECT_TRUE(test::readAll(file(QStringLiteral("ParGen.xml"))).contains("<PROFINET_NB_OUT>12</PROFINET_NB_OUT>"));
    // A successful save also stamps the version comment at the end of M_Bus.xml.
    EXPECT_TRUE(test::readAll(file(QStringLiteral("M_Bus.xml"))).endsWith("<!--SW_VERSION = 1.305-->"));

    // A network that would lose values when written back is not written.
    writeNetwork(R"(<Nodo Descrizione="m" Node_ID_Type="1" ID_Secondary="12AB"/>)");
    // The file taken before the refused save must be exactly what remains after it.
    const QByteArray hex = test::readAll(file(QStringLiteral("M_Bus.xml")));
    EXPECT_EQ(network(QStringLiteral("save")).code, 1);
    EXPECT_EQ(test::readAll(file(QStringLiteral("M_Bus.xml"))), hex);
}

TEST_F(MBusNetworkCli, MapImportAndSnmp)
{
    useFixture(21);
    // --out is given without an extension. map adds .csv and prints the path it wrote.
    const CliRun mapped = network(QStringLiteral("map"), {QStringLiteral("--out"), file(QStringLiteral("addresses"))});
    ASSERT_EQ(mapped.code, 0) << mapped.err.toStdString();
    EXPECT_EQ(mapped.out.trimmed(), file(QStringLiteral("addresses.csv")));
    const QByteArray csv = test::readAll(file(QStringLiteral("addresses.csv")));
    // Rows use semicolons and CRLF line ends. Each Position is where the previous row's Length
    // ends: 0 + 3 = 3, then 3 + 8 = 11.
    EXPECT_TRUE(csv.startsWith("ID Node; Node Description; Variable Description; Position; Length;\r\n"
                               "5; Meter; Node State; 0; 3;\r\n5; Meter; Identification Number; 3; 8;\r\n"
                               "5; Meter; Energy; 11; 20;\r\n"));

    test::writeAll(file(QStringLiteral("other.xml")),
                   R"(<M-Bus_Network><Nodo Descrizione="imported"/></M-Bus_Network>)");
    const QByteArray before = test::readAll(file(QStringLiteral("M_Bus.xml")));
    // Without --replace, importing over an existing network only asks the question and exits 1.
    const CliRun asked = network(QStringLiteral("import"), {file(QStringLiteral("other.xml"))});
    EXPECT_EQ(asked.code, 1);
    EXPECT_TRUE(asked.err.contains(QStringLiteral("Do you really want to overwrite the existing M-Bus Network?")));
    test::writeAll(file(QStringLiteral("bad.xml")), R"(<M-Bus_Network><Nodo/></M-Bus_Network>)");
    // An empty Nodo element fails even with --replace, and neither refusal changes M_Bus.xml.
    EXPECT_EQ(network(QStringLiteral("import"), {file(QStringLiteral("bad.xml")), QStringLiteral("--replace")}).code,
              1);
    EXPECT_EQ(test::readAll(file(QStringLiteral("M_Bus.xml"))), before);
    const CliRun replaced =
        network(QStringLiteral("import"), {file(QStringLiteral("other.xml")), QStringLiteral("--replace")});
    EXPECT_EQ(replaced.code, 0) << replaced.err.toStdString();
    EXPECT_TRUE(test::readAll(file(QStringLiteral("M_Bus.xml"))).contains("Descrizione=\"imported\""));

    // The import replaced the network, so the model 21 fixture is copied back before the SNMP
    // listing.
    useFixture(21);
    const CliRun snmp = network(QStringLiteral("snmp"));
    EXPECT_EQ(snmp.code, 1); // the fixture's node state has no valid IP address
    const QStringList lines = snmp.out.split(u'\n', Qt::SkipEmptyParts);
    // The listing has one header line, eight variable rows and the error line. SkipEmptyParts
    // drops the empty piece after the last newline.
    ASSERT_EQ(lines.size(), 1 + 8 + 1);
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("N\tNode\tVariable\tCommunity Name\tType\tOn Timer")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("1\tID Pri : 5 - Meter\tNode State\tPrivate\tString\tN\t0\t3\t")));
    EXPECT_EQ(lines.last(),
              QStringLiteral("Error row 1!! IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"));
}

TEST_F(MBusNetworkCli, TableCheckCompileAndBankDump)
{
    useFixture(21);
    const QStringList project{QStringLiteral("--project"), QStringLiteral("P")};
    EXPECT_EQ(run(QStringList{QStringLiteral("table"), QStringLiteral("check")} + project).out,
              QStringLiteral("M_Bus.xml: OK\n"));
    const CliRun compiled = run(QStringList{QStringLiteral("compile")} + project);
    ASSERT_EQ(compiled.code, 0) << compiled.err.toStdString();
    // Model 21 compiles into four bank files, each listed with its size in bytes.
    EXPECT_EQ(compiled.out, QStringLiteral("bank.bin\t2288\nbank1.bin\t2048\nbank2.bin\t240\nbank3.bin\t384\n"));
    // Every bank must dump without any FAULT line.
    for (const char *name : {"bank.bin", "bank1.bin", "bank2.bin", "bank3.bin"}) {
        SCOPED_TRACE(name);
        const CliRun dumped = run({QStringLiteral("bank"), QStringLiteral("dump"),
                                   QDir(folder).filePath(QStringLiteral("bin/") + QString::fromLatin1(name))});
        EXPECT_EQ(dumped.code, 0) << dumped.err.toStdString();
        EXPECT_FALSE(dumped.out.contains(QStringLiteral("FAULT")));
    }
    // A stream whose stored position leaves the file fails the dump.
    const QString bank2 = QDir(folder).filePath(QStringLiteral("bin/bank2.bin"));
    QByteArray bytes = test::readAll(bank2);
    // The byte is changed in place, so the file keeps the 240-byte length reported by compile
    // above.
    bytes[6] = char(0x7F);
    test::writeAll(bank2, bytes);
    const CliRun broken = run({QStringLiteral("bank"), QStringLiteral("dump"), bank2});
    EXPECT_EQ(broken.code, 1);
    EXPECT_TRUE(broken.err.contains(QStringLiteral("parameter tail")));

    // OK's error fails the table check.
    QByteArray many = R"(<M-Bus_Network><Nodo Descrizione="big">)";
    // The same oversized network as in the save test is now read by table check, which reports
    // OK's error on stdout and exits 1.
    for (int i = 0; i < 52; ++i)
        many += R"(<Variabile Enable="1" Desc="v" Type="0" Fun_Field="0" Dim="0"/>)";
    test::writeAll(file(QStringLiteral("M_Bus.xml")), many + "</Nodo></M-Bus_Network>");
    const CliRun failed = run(QStringList{QStringLiteral("table"), QStringLiteral("check")} + project);
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.out, QStringLiteral("M_Bus.xml: Error!! Bytes Used for the configuration are more of 1024\n"));
}

} // namespace
