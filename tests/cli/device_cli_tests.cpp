/*
 * Exercises the device verbs against a gatesim simulator process on the loopback address, and the
 * update-check verb against a local HTTP server. The device helper adds the simulator's service
 * port and --local-port 0, so each run binds a free UDP port. Simulator options set the number of
 * polls and forced error counts, and inject faults such as no answer, garbled replies or a delay.
 * With --log the simulator writes a log, and loggedRequests compares that log before and after the
 * refusals to show they sent nothing. The last test starts the built binary itself and checks its
 * help text.
 */
#include "cli/commands.h"
#include "support/gatesim_process.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QUdpSocket>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

struct CliRun
{
    // Starts at -1 so a run that never sets it matches no expected code.
    int code = -1;
    QString out;
    QString err;
};

class DeviceCli : public ::testing::Test
{
protected:
    CliRun run(const QString &model, QStringList args) const
    {
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream err(&errText);
        // Workspace and model are global options and go first.
        args = QStringList{QStringLiteral("--workspace"), workspace.path(), QStringLiteral("--model"), model} + args;
        CliRun result;
        result.code = cli::run(args, out, err);
        // QTextStream buffers, so both streams are flushed before their text is copied.
        out.flush();
        err.flush();
        result.out = outText;
        result.err = errText;
        return result;
    }
    // device VERB ... against the simulator, from any free local port.
    CliRun device(const test::GateSimProcess &simulator, QStringList args, const QString &model = QStringLiteral("4"))
    {
        // The verb is taken off the front so the connection options can follow it and the test's
        // remaining arguments come last. Model 4 is used unless another is given.
        const QString verb = args.takeFirst();
        return run(model,
                   QStringList{QStringLiteral("device"), verb, QStringLiteral("--ip"), QStringLiteral("127.0.0.1"),
                               QStringLiteral("--port"), QString::number(simulator.servicePort()),
                               QStringLiteral("--local-port"), QStringLiteral("0")} +
                       args);
    }
    // Counts how often the simulator log holds service in. It only changes for a simulator started
    // with --log logFile.
    int loggedRequests() const { return int(test::readAll(logFile).count("service in")); }

    test::TempWorkspace workspace;
    QTemporaryDir logDir;
    // Needs logDir, declared above it, to be constructed already.
    QString logFile = logDir.filePath(QStringLiteral("gatesim.log"));
};

QStringList words(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *word : list)
        result << QString::fromUtf8(word);
    return result;
}

TEST_F(DeviceCli, EveryVerbAgainstTheSimulator)
{
    // Ten polls, poll 2 reporting 300 errors and the --foreign option, with every request logged.
    test::GateSimProcess simulator({QStringLiteral("--polls"), QStringLiteral("10"), QStringLiteral("--errors"),
                                    QStringLiteral("2:300"), QStringLiteral("--foreign"), QStringLiteral("--log"),
                                    logFile});
    ASSERT_TRUE(simulator.isRunning()) << simulator.error().toStdString();
    const QString target = QStringLiteral("127.0.0.1:%1").arg(simulator.servicePort());

    CliRun r = device(simulator, words({"status"}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 16); // two bitmap bytes
    EXPECT_EQ(lines.first(), QStringLiteral("1\tEnable"));
    EXPECT_EQ(lines.last(), QStringLiteral("16\tEnable")); // the forged "all disabled" was passed by

    // Disables polls 2, 9 and 10, then disables slave 5 and enables poll 9 again. The status read
    // afterwards therefore shows exactly 2, 5 and 10 disabled.
    r = device(simulator, words({"write-status", "--disable", "2,9-10"}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    // A write prints how many bytes it sent: 130 for the status bitmap, 3 for a slave command and
    // 2 for transparent mode.
    EXPECT_EQ(r.out, QStringLiteral("sent 130 bytes to %1\n").arg(target));
    r = device(simulator, words({"slave", "--id", "5", "--disable"}));
    EXPECT_EQ(r.out, QStringLiteral("sent 3 bytes to %1\n").arg(target));
    r = device(simulator, words({"poll", "--number", "9", "--enable"}));
    EXPECT_EQ(r.code, 0);
    r = device(simulator, words({"status"}));
    lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 16);
    const QStringList disabled = lines.filter(QStringLiteral("Disable"));
    EXPECT_EQ(disabled,
              (QStringList{QStringLiteral("2\tDisable"), QStringLiteral("5\tDisable"), QStringLiteral("10\tDisable")}));

    r = device(simulator, words({"errors"}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    // One line per poll, poll number then error count; poll 2 shows the 300 set by --errors 2:300.
    ASSERT_EQ(lines.size(), 10);
    EXPECT_EQ(lines[1], QStringLiteral("2\t300"));

    r = device(simulator, words({"transparent"}));
    // Before the write, the simulator reports transparent mode disabled.
    EXPECT_EQ(r.out, QStringLiteral("Transparent Mode Disable\n"));
    r = device(simulator, words({"transparent", "--set", "enable"}));
    EXPECT_EQ(r.out, QStringLiteral("sent 2 bytes to %1\n").arg(target));
    // --json is a global option before the verb. Model 25 reads the mode back as a boolean plus
    // its text, which confirms that the write above took effect.
    r = run(QStringLiteral("25"),
            QStringList{QStringLiteral("--json"), QStringLiteral("device"), QStringLiteral("transparent"),
                        QStringLiteral("--ip"), QStringLiteral("127.0.0.1"), QStringLiteral("--port"),
                        QString::number(simulator.servicePort()), QStringLiteral("--local-port"), QStringLiteral("0")});
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(json.value(QStringLiteral("transparent")).toBool(), true);
    EXPECT_EQ(json.value(QStringLiteral("text")).toString(), QStringLiteral("Transparent Mode Enable"));

    // Refusals send nothing.
    const int sent = loggedRequests();
    struct Refusal
    {
        QString model;
        QStringList args;
        int code;
        QString message;
    };
    // Out-of-range numbers give 1 with the exact message: slave IDs run from 1 to 247 and poll
    // numbers from 0 to 255. Model 1 refuses status with 1. A list containing 0 or 1025, a slave
    // command with neither --enable nor --disable, an unknown transparent value and an unknown
    // verb are usage errors.
    const Refusal refusals[] = {
        {QStringLiteral("4"), words({"slave", "--id", "0", "--enable"}), 1,
         QStringLiteral("Error !! Command B5 - Slave ID must be between 1 and 247\n")},
        {QStringLiteral("4"), words({"poll", "--number", "256", "--disable"}), 1,
         QStringLiteral("Error !! Command B6 - Number Poll must be between 0 and 255\n")},
        {QStringLiteral("1"), words({"status"}), 1, {}},
        {QStringLiteral("4"), words({"write-status", "--disable", "0,3"}), 2, {}},
        {QStringLiteral("4"), words({"write-status", "--disable", "1025"}), 2, {}},
        {QStringLiteral("4"), words({"slave", "--id", "3"}), 2, {}},
        {QStringLiteral("4"), words({"transparent", "--set", "on"}), 2, {}},
        {QStringLiteral("4"), words({"reboot"}), 2, {}},
    };
    for (const Refusal &refusal : refusals) {
        SCOPED_TRACE(refusal.args.join(u' ').toStdString());
        r = device(simulator, refusal.args, refusal.model);
        EXPECT_EQ(r.code, refusal.code) << r.err.toStdString();
        if (!refusal.message.isEmpty()) {
            EXPECT_EQ(r.err, refusal.message);
        }
    }
    // A multicast address is refused with exit 1 and the address error, without sending.
    r = run(QStringLiteral("4"), words({"device", "status", "--ip", "224.0.0.1", "--local-port", "0"}));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.startsWith(QStringLiteral("Error!!! Check the Ip Address")));
    r = run(QStringLiteral("4"), words({"device", "status", "--local-port", "0"})); // no address at all
    // Without --ip or --project there is no address, which is a usage error.
    EXPECT_EQ(r.code, 2);
    EXPECT_EQ(loggedRequests(), sent);
}

TEST_F(DeviceCli, ProjectGivesAddressAndDescriptions)
{
    const QString folder = workspace.makeProject(QStringLiteral("Line"));
    // One Modbus read row gives poll 1 its description, built from the row's attributes in order
    // after Read.
    test::writeAll(QDir(folder).filePath(QStringLiteral("ModbusM_SetAccess.xml")),
                   "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"7\" Type=\"Coil Status\" Address=\"1\" "
                   "NPoint=\"8\" Mnemonic=\"Valves\"/></Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>");
    // The four PROFINET_IP keys give the device address, so no --ip is passed.
    test::writeAll(QDir(folder).filePath(QStringLiteral("ParGen.xml")),
                   "<ParGen><PROFINET_IP1>127</PROFINET_IP1><PROFINET_IP2>0</PROFINET_IP2>"
                   "<PROFINET_IP3>0</PROFINET_IP3><PROFINET_IP4>1</PROFINET_IP4></ParGen>");
    test::GateSimProcess simulator(
        {QStringLiteral("--polls"), QStringLiteral("3"), QStringLiteral("--errors"), QStringLiteral("1:4")});
    ASSERT_TRUE(simulator.isRunning()) << simulator.error().toStdString();
    const QStringList common{QStringLiteral("--project"),    QStringLiteral("Line"),
                             QStringLiteral("--port"),       QString::number(simulator.servicePort()),
                             QStringLiteral("--local-port"), QStringLiteral("0")};
    CliRun r = run(QStringLiteral("4"), QStringList{QStringLiteral("device"), QStringLiteral("errors")} + common);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QStringList lines = r.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 3);
    EXPECT_EQ(
        lines[0],
        QStringLiteral("1\t4\tRead; Slave ID = 7; Type = Coil Status; Address = 1; NPoint = 8; Mnemonic = Valves; "));
    // Poll 2 has no row, so its description after the tab is empty.
    EXPECT_EQ(lines[1], QStringLiteral("2\t0\t"));

    r = run(QStringLiteral("4"),
            QStringList{QStringLiteral("--json"), QStringLiteral("device"), QStringLiteral("status")} + common);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    // In JSON each poll is an object holding its status and the same description.
    const QJsonObject first = json.value(QStringLiteral("polls")).toArray().first().toObject();
    EXPECT_EQ(first.value(QStringLiteral("status")).toString(), QStringLiteral("Enable"));
    EXPECT_TRUE(first.value(QStringLiteral("description")).toString().startsWith(QStringLiteral("Read; ")));
}

TEST_F(DeviceCli, NoUsableReplyInTime)
{
    // Both no answer at all and a garbled reply end in the same no-reply error after the given
    // timeout.
    for (const char *fault : {"--no-answer", "--garble"}) {
        SCOPED_TRACE(fault);
        test::GateSimProcess simulator({QString::fromLatin1(fault)});
        ASSERT_TRUE(simulator.isRunning()) << simulator.error().toStdString();
        const CliRun r = device(simulator, words({"status", "--timeout", "300"}));
        EXPECT_EQ(r.code, 1);
        EXPECT_EQ(r.err, QStringLiteral("no reply from 127.0.0.1:%1 within 300 ms\n").arg(simulator.servicePort()));
    }
    // A late reply arrives within a longer wait.
    test::GateSimProcess slow({QStringLiteral("--delay"), QStringLiteral("200")});
    ASSERT_TRUE(slow.isRunning()) << slow.error().toStdString();
    // The default timeout outlasts the 200 ms delay, while a 50 ms timeout does not.
    EXPECT_EQ(device(slow, words({"transparent"})).code, 0);
    EXPECT_EQ(device(slow, words({"transparent", "--timeout", "50"})).code, 1);

    // A local port another program holds: the error names it.
    QUdpSocket holder;
    // Bound without sharing, so the command's bind to the same port fails and its error names the
    // port.
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    const CliRun busy =
        run(QStringLiteral("4"),
            QStringList{QStringLiteral("device"), QStringLiteral("status"), QStringLiteral("--ip"),
                        QStringLiteral("127.0.0.1"), QStringLiteral("--port"), QString::number(slow.servicePort()),
                        QStringLiteral("--local-port"), QString::number(holder.localPort())});
    EXPECT_EQ(busy.code, 1);
    EXPECT_TRUE(busy.err.contains(QStringLiteral("UDP port %1").arg(holder.localPort()))) << busy.err.toStdString();
}

TEST_F(DeviceCli, UpdateCheckAgainstALocalService)
{
    test::HttpTestServer server;
    // The service host points at the local server, and 1500 ms bounds the wait for each check.
    const QStringList host{QStringLiteral("update-check"), QStringLiteral("--service-host"), server.baseUrl(),
                           QStringLiteral("--timeout"), QStringLiteral("1500")};
    // For model 1 a VER. reply of 9.999 gives update yes, and the download page line is added.
    server.setResponse({200, "VER. 9.999\r\n"});
    CliRun r = run(QStringLiteral("1"), host);
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, QStringLiteral("installed %1\navailable 9.999\nupdate yes\ndownload %2\n")
                         .arg(catalogue::record(1).swVersion, catalogue::downloadPage(1).toString()));

    server.setResponse({200, ""});
    // An empty body gives a dash for available and no update. The server's second request shows
    // model 31 sending its configurator code in nomesw.
    r = run(QStringLiteral("31"), host);
    EXPECT_EQ(r.out, QStringLiteral("installed 1.002\navailable -\nupdate no\n"));
    EXPECT_TRUE(server.requestLine(1).contains("nomesw=" + catalogue::record(31).configuratorCode.toLatin1()));

    // The reply needs no CRLF, and version 0.000 gives update false, yet the JSON still holds the
    // download page.
    server.setResponse({200, "VER. 0.000"});
    r = run(QStringLiteral("1"), QStringList{QStringLiteral("--json")} + host);
    const QJsonObject json = QJsonDocument::fromJson(r.out.toUtf8()).object();
    EXPECT_EQ(json.value(QStringLiteral("available")).toString(), QStringLiteral("0.000"));
    // The default of true means a missing key also fails this check.
    EXPECT_EQ(json.value(QStringLiteral("update")).toBool(true), false);
    EXPECT_EQ(json.value(QStringLiteral("download")).toString(), catalogue::downloadPage(1).toString());

    // A non-200 status fails with exit 1 even though the body holds a version.
    server.setResponse({404, "VER. 9.999"});
    r = run(QStringLiteral("1"), host);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("update check failed: HTTP status 404\n"));
    // A 5000-byte body exceeds the 4096-byte cap on replies.
    server.setResponse({200, QByteArray(5000, 'x'), 0, false});
    r = run(QStringLiteral("1"), host);
    EXPECT_EQ(r.err, QStringLiteral("update check failed: reply longer than 4096 bytes\n"));

    // Model 1018 has no update service: it must not ask. Judged by what was asked, not by a
    // count, since the network layer may still repeat the aborted request above.
    r = run(QStringLiteral("1018"), host);
    EXPECT_EQ(r.code, 1);
    for (const QByteArray &request : server.requests())
        EXPECT_FALSE(request.contains("K1018")) << request.constData();
}

TEST_F(DeviceCli, RealBinaryPrintsTheVerbs)
{
    QProcess cli;
    // TESSARO_CLI is the path of the built binary; its help must list each device verb and
    // update-check.
    cli.start(QStringLiteral(TESSARO_CLI), {QStringLiteral("--help")});
    ASSERT_TRUE(cli.waitForFinished(30000));
    const QString help = QString::fromLocal8Bit(cli.readAllStandardOutput());
    for (const char *verb : {"device VERB", "status", "write-status [--disable LIST]", "errors",
                             "transparent [--set enable|disable]", "slave --id N", "poll --number N", "update-check"})
        EXPECT_TRUE(help.contains(QString::fromLatin1(verb))) << verb;
}

} // namespace
