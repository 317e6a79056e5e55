/*
 * Checks the gate simulator at three levels. First, parseArguments turning command-line words into
 * common and service options. Second, ServiceDevice answering request bytes directly while keeping
 * per-poll disable flags, a switch and error counters. Third, the simulator run as a separate
 * process through test::GateSimProcess, answering UDP datagrams and writing them to its log. The
 * first two tests need no network; the process tests read back what the running program sent and
 * logged.
 */
#include "gatesim/datagram_log.h"
#include "gatesim/gatesim_options.h"
#include "gatesim/service_device.h"
#include "support/gatesim_process.h"
#include "support/test_support.h"

#include <QNetworkDatagram>
#include <QTemporaryDir>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace tessaro::gatesim {
namespace {

QByteArray hex(const char *text)
{
    // Lets the tests write requests and expected replies as short hex strings; fromHex skips any
    // character that is not a hex digit.
    return QByteArray::fromHex(text);
}

TEST(GateSimOptions, ParsesTheCommonAndServiceOptions)
{
    // One call sets every option, so a single parse proves each flag is read; --errors takes
    // comma-separated poll:count pairs, and 4294967295 checks that a count may reach the top of
    // the unsigned 32-bit range.
    const auto options = parseArguments(
        {QStringLiteral("--bind"), QStringLiteral("127.0.0.2"), QStringLiteral("--service-port"), QStringLiteral("0"),
         QStringLiteral("--polls"), QStringLiteral("1032"), QStringLiteral("--errors"),
         QStringLiteral("1:16,1032:4294967295"), QStringLiteral("--transparent"), QStringLiteral("1"),
         QStringLiteral("--delay"), QStringLiteral("250"), QStringLiteral("--garble"), QStringLiteral("--no-answer"),
         QStringLiteral("--foreign"), QStringLiteral("--log"), QStringLiteral("x.log")});
    ASSERT_TRUE(options) << options.error().message.toStdString();
    EXPECT_EQ(options->common.bind, QHostAddress(QStringLiteral("127.0.0.2")));
    EXPECT_EQ(options->service.port, 0);
    EXPECT_EQ(options->service.polls, 1032);
    EXPECT_EQ(options->service.errors.value(1), 16u);
    EXPECT_EQ(options->service.errors.value(1032), 4294967295u);
    EXPECT_TRUE(options->service.transparent);
    EXPECT_EQ(options->common.delayMs, 250);
    EXPECT_TRUE(options->common.garble && options->common.noAnswer && options->service.foreign);
    EXPECT_EQ(options->common.logFile, QStringLiteral("x.log"));

    // An empty argument list must still parse; the values pinned here are what the program uses
    // when started bare.
    const auto defaults = parseArguments({});
    ASSERT_TRUE(defaults);
    EXPECT_EQ(defaults->common.bind, QHostAddress(QHostAddress::LocalHost));
    EXPECT_EQ(defaults->service.port, 5000);
    EXPECT_EQ(defaults->service.polls, 32);

    // Each list must be refused on its own: a poll count above the 1032 accepted earlier, a flag
    // with no value, a port beyond 65535, poll 0 in --errors, an error entry with no count, a
    // non-numeric --transparent value, a host name instead of an address, --access given together
    // with --polls, and an unknown flag.
    const QList<QStringList> wrong{
        {QStringLiteral("--polls"), QStringLiteral("1033")},
        {QStringLiteral("--polls")},
        {QStringLiteral("--service-port"), QStringLiteral("70000")},
        {QStringLiteral("--errors"), QStringLiteral("0:1")},
        {QStringLiteral("--errors"), QStringLiteral("3")},
        {QStringLiteral("--transparent"), QStringLiteral("yes")},
        {QStringLiteral("--bind"), QStringLiteral("localhost")},
        {QStringLiteral("--polls"), QStringLiteral("4"), QStringLiteral("--access"), QStringLiteral("a.xml")},
        {QStringLiteral("--frobnicate")},
    };
    for (const QStringList &arguments : wrong) {
        // The trace puts the failing argument list into the message, since the loop alone would
        // hide which case failed.
        SCOPED_TRACE(arguments.join(u' ').toStdString());
        EXPECT_FALSE(parseArguments(arguments));
    }
}

TEST(GateSimServiceDevice, AnswersAndSwitches)
{
    // The first B0 reply is pinned before any switch, so the later one shows only the effect of
    // B1; a request that changes state gets no reply, which handle shows as an empty array.
    ServiceDevice device(ServiceDevice::numberedSlaves(10));
    EXPECT_EQ(device.handle(hex("B0")).toHex(), QByteArray("b00000"));
    EXPECT_TRUE(device.handle(hex("B1050200")).isEmpty()); // polls 1, 3 and 10 off
    EXPECT_EQ(device.handle(hex("B0")).toHex(), QByteArray("b00502"));

    // Counters come back as one command byte plus four bytes per poll, low byte first: poll 2
    // starts at 1 + 4 × 1 = 5, and 0x01020304 reads 04 03 02 01.
    device.setErrorCount(2, 0x01020304);
    const QByteArray counters = device.handle(hex("B2"));
    ASSERT_EQ(counters.size(), 1 + 4 * 10);
    EXPECT_EQ(counters.mid(5, 4).toHex(), QByteArray("04030201"));

    // A B3 write changes what the next B4 read returns, and the write itself gets no reply.
    EXPECT_EQ(device.handle(hex("B4")).toHex(), QByteArray("b400"));
    EXPECT_TRUE(device.handle(hex("B301")).isEmpty());
    EXPECT_EQ(device.handle(hex("B4")).toHex(), QByteArray("b401"));

    // Slave 3 is poll 3 here; poll numbers count from 1, 0 switches none.
    device.handle(hex("B50300"));
    EXPECT_FALSE(device.isDisabled(3));
    device.handle(hex("B60201"));
    EXPECT_TRUE(device.isDisabled(2));
    device.handle(hex("B60001"));
    EXPECT_FALSE(device.isDisabled(4));

    // Slaves may repeat. Here polls 1 and 3 both carry slave 5, so B5 for slave 5 acts on both,
    // while poll 2 with slave 7 stays as it was.
    ServiceDevice shared({5, 7, 5});
    shared.handle(hex("B50501"));
    EXPECT_TRUE(shared.isDisabled(1));
    EXPECT_FALSE(shared.isDisabled(2));
    EXPECT_TRUE(shared.isDisabled(3));

    // A command byte the device does not serve gets no reply.
    EXPECT_TRUE(device.handle(hex("C0")).isEmpty());
    // forged and garbled are static and work on a finished reply, never on device state; the
    // expected bytes pin their output exactly.
    EXPECT_EQ(ServiceDevice::forged(hex("B00502")).toHex(), QByteArray("b0fafd"));
    EXPECT_EQ(ServiceDevice::forged(hex("B401")).toHex(), QByteArray("b400"));
    EXPECT_EQ(ServiceDevice::garbled(hex("B0050203")).toHex(), QByteArray("bf05"));
    // The last of 249 numbered slaves is 2, so the numbering does not run straight from 1 to 249.
    EXPECT_EQ(ServiceDevice::numberedSlaves(249).last(), 2);
}

TEST(GateSimProgram, AnswersOverUdpAndLogs)
{
    QTemporaryDir dir;
    const QString log = dir.filePath(QStringLiteral("gatesim.log"));
    // Twelve polls with an error count of 7 on poll 12 put a known value into the last counter of
    // the reply.
    test::GateSimProcess simulator({QStringLiteral("--polls"), QStringLiteral("12"), QStringLiteral("--errors"),
                                    QStringLiteral("12:7"), QStringLiteral("--log"), log});
    ASSERT_TRUE(simulator.isRunning()) << simulator.error().toStdString();
    // Without --bind the service listens on the local host.
    EXPECT_EQ(simulator.serviceAddress(), QStringLiteral("127.0.0.1"));

    QUdpSocket client;
    // Port 0 lets the system pick a free client port, so parallel runs do not clash.
    ASSERT_TRUE(client.bind(QHostAddress::LocalHost, 0));
    client.writeDatagram(hex("B2"), QHostAddress::LocalHost, simulator.servicePort());
    // Waits up to five seconds; failing here means the process never answered.
    ASSERT_TRUE(client.waitForReadyRead(5000));
    const QNetworkDatagram reply = client.receiveDatagram();
    // The reply must come from the service port itself.
    EXPECT_EQ(reply.senderPort(), simulator.servicePort());
    ASSERT_EQ(reply.data().size(), 1 + 4 * 12);
    // The reply holds 1 + 4 × 12 = 49 bytes; the last four are poll 12's count of 7, low byte
    // first.
    EXPECT_EQ(reply.data().right(4).toHex(), QByteArray("07000000"));

    const QByteArray logged = test::readAll(log);
    // The log holds the incoming request first and then the reply, each written as upper-case hex
    // bytes separated by blanks, the form hexText produces.
    EXPECT_TRUE(logged.startsWith("service in B2\nservice out B2 00 00 00 00")) << logged.toStdString();
    EXPECT_EQ(DatagramLog::hexText(hex("B00a")), QStringLiteral("B0 0A"));
}

TEST(GateSimProgram, RefusesWhatItCannotServe)
{
    QTemporaryDir dir;
    const QString access = dir.filePath(QStringLiteral("ModbusM_SetAccess.xml"));
    // The access file is cut off before its elements close, so starting must fail with an error
    // that names the file.
    test::writeAll(access, "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\"/>");
    test::GateSimProcess broken({QStringLiteral("--access"), access});
    EXPECT_FALSE(broken.isRunning());
    EXPECT_TRUE(broken.error().contains(QStringLiteral("ModbusM_SetAccess.xml"))) << broken.error().toStdString();

    // An error count for poll 5 when only 4 polls exist is refused at start, and the message names
    // the poll.
    test::GateSimProcess tooFew(
        {QStringLiteral("--polls"), QStringLiteral("4"), QStringLiteral("--errors"), QStringLiteral("5:1")});
    EXPECT_FALSE(tooFew.isRunning());
    EXPECT_TRUE(tooFew.error().contains(QStringLiteral("poll 5"))) << tooFew.error().toStdString();
}

} // namespace
} // namespace tessaro::gatesim
