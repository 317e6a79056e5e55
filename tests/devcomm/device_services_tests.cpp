/*
 * Tests the gateway protocol helpers byte by byte: the B0 to B6 request builders, the reply
 * parsers, the rule that a reply counts only when it matches the last command, and the parsing of
 * slave IDs, poll numbers and device addresses. AdvancedFunctions is checked as the state behind
 * the window: noteSent records the last command, apply turns a matching reply into grid cells, and
 * copyStatus and writeStatusRequest carry read states back into a write. Further tests read the
 * poll list from the Modbus master access file, take the device address from ParGen.xml, and check
 * that DeviceLink takes replies only from the address it last sent to.
 */
#include "devcomm/advanced_functions.h"
#include "devcomm/device_link.h"
#include "devcomm/device_services.h"
#include "devcomm/poll_list.h"
#include "lang/text_table.h"
#include "project/workspace.h"
#include "support/test_support.h"

#include <QDir>
#include <QNetworkDatagram>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using namespace device_services;

// Decodes a hex dump so expected bytes read as on the wire, e.g. "B10102" gives 0xB1, 0x01, 0x02.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Pads head with zero bytes up to total, which must not be below head's size; fixed-length B1
// requests are written as their nonzero start.
QByteArray withZeros(QByteArray head, qsizetype total)
{
    head.append(QByteArray(total - head.size(), '\0'));
    return head;
}

TEST(DeviceServices, RequestsByteForByte)
{
    // In poll bitmaps a set bit marks a disabled poll, and poll n sits in bitmap byte (n - 1) / 8
    // at bit (n - 1) % 8, so polls 1 and 10 give bytes 0x01 and 0x02.
    QList<bool> polls1And10(1024, false);
    polls1And10[0] = true;
    polls1And10[9] = true;
    QList<bool> overLong(1100, true); // polls beyond 1024 are never sent
    struct Case
    {
        const char *name;
        QByteArray request;
        QByteArray expected;
    };
    // B1 is the command byte plus 129 bitmap bytes: an empty list leaves them all zero, and 1100
    // entries fill the first 128 bytes (polls 1 to 1024) with 0xFF while the last stays zero. B5
    // and B6 send the slave ID or poll number, then 00 for enable or 01 for disable.
    const Case cases[] = {
        {"B0", readPollStatusRequest(), hex("B0")},
        {"B1 polls 1 and 10", writePollStatusRequest(polls1And10), withZeros(hex("B10102"), 130)},
        {"B1 none", writePollStatusRequest({}), withZeros(hex("B1"), 130)},
        {"B1 every poll", writePollStatusRequest(overLong), withZeros(hex("B1") + QByteArray(128, char(0xFF)), 130)},
        {"B2", readErrorsRequest(), hex("B2")},
        {"B3 enable", writeTransparentRequest(true), hex("B301")},
        {"B3 disable", writeTransparentRequest(false), hex("B300")},
        {"B4", readTransparentRequest(), hex("B4")},
        {"B5 enable", slavePollsRequest(17, true), hex("B51100")},
        {"B5 disable", slavePollsRequest(247, false), hex("B5F701")},
        {"B6 enable", singlePollRequest(0, true), hex("B60000")},
        {"B6 disable", singlePollRequest(255, false), hex("B6FF01")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Compared as hex text so a mismatch prints readable bytes.
        EXPECT_EQ(c.request.toHex(), c.expected.toHex());
    }
}

TEST(DeviceServices, PollStatusReplies)
{
    // B0 05: polls 1 and 3 disabled, 2 and 4 to 8 enabled, nothing beyond.
    const auto small = parsePollStatus(hex("B005"));
    ASSERT_TRUE(small);
    // One bitmap byte gives exactly eight entries; 0x05 sets bits 0 and 2, so polls 1 and 3 read
    // true.
    EXPECT_EQ(*small, (QList<bool>{true, false, true, false, false, false, false, false}));

    QByteArray full = hex("B0") + QByteArray(128, '\0');
    // Reply byte 128 is bitmap byte 127, whose bit 7 is poll 1024.
    full[128] = char(0x80); // poll 1024
    const auto all = parsePollStatus(full);
    ASSERT_TRUE(all);
    ASSERT_EQ(all->size(), 1024);
    EXPECT_TRUE(all->at(1023));
    EXPECT_EQ(all->count(true), 1);

    // The 129-byte layout of a write: polls 1025 to 1032 are left out.
    const auto over = parsePollStatus(hex("B0") + QByteArray(129, char(0xFF)));
    ASSERT_TRUE(over);
    // 129 bitmap bytes hold 1032 bits, and only the first 1024 are kept.
    EXPECT_EQ(over->size(), 1024);

    // A bare B0 is a valid reply with no polls, while a wrong command byte or an empty datagram
    // fails.
    EXPECT_EQ(parsePollStatus(hex("B0"))->size(), 0);
    EXPECT_FALSE(parsePollStatus(hex("B205")));
    EXPECT_FALSE(parsePollStatus({}));
}

TEST(DeviceServices, ErrorCounterReplies)
{
    // Little-endian groups; the trailing partial group is ignored.
    const auto counters = parseErrorCounters(hex("B210000000FFFFFFFF0102"));
    ASSERT_TRUE(counters);
    // 10 00 00 00 reads as 16 and FF FF FF FF as 4294967295; the last two bytes do not make a full
    // counter.
    EXPECT_EQ(*counters, (QList<quint32>{16, 4294967295u}));

    QByteArray many = hex("B2");
    for (quint32 poll = 1; poll <= 1030; ++poll)
        many.append(reinterpret_cast<const char *>(&poll), 4); // the test machine is little-endian
    const auto capped = parseErrorCounters(many);
    ASSERT_TRUE(capped);
    ASSERT_EQ(capped->size(), 1024);
    // 1030 counters arrive and only the first 1024 are kept, so the last is the one for poll 1024.
    EXPECT_EQ(capped->last(), 1024u);

    // A B0 reply is refused even though its four bytes would fit a counter.
    EXPECT_FALSE(parseErrorCounters(hex("B010000000")));
}

TEST(DeviceServices, TransparentReplies)
{
    EXPECT_EQ(parseTransparentState(hex("B401")), true);
    EXPECT_EQ(parseTransparentState(hex("B400")), false);
    EXPECT_EQ(parseTransparentState(hex("B402")), false); // anything but 1 is disabled
    // No state byte, or a reply to another command, gives no value at all.
    EXPECT_EQ(parseTransparentState(hex("B4")), std::nullopt);
    EXPECT_EQ(parseTransparentState(hex("B301")), std::nullopt);
}

TEST(DeviceServices, LastCommandDecidesWhichReplyCounts)
{
    struct Case
    {
        int before;
        QByteArray request;
        int after;
    };
    // B0, B2, B4, B5 and B6 set the last command to 0, 2, 4, 5 and 6; the writes B1 and B3 keep
    // whatever was there, kNoCommand included.
    const Case cases[] = {
        {kNoCommand, readPollStatusRequest(), 0}, {0, readErrorsRequest(), 2},
        {2, readTransparentRequest(), 4},         {4, slavePollsRequest(1, true), 5},
        {5, singlePollRequest(1, true), 6},       {0, writePollStatusRequest({}), 0}, // B1 and B3 leave it
        {2, writeTransparentRequest(true), 2},    {kNoCommand, writeTransparentRequest(true), kNoCommand},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.request.toHex().toStdString());
        EXPECT_EQ(lastCommandAfter(c.before, c.request), c.after);
    }
    // B0 counts only after 0, a bare B2 is enough after 2, a B4 reply needs its state byte, B500
    // does not count after 5, and nothing counts before any command.
    EXPECT_TRUE(replyMatches(0, hex("B000")));
    EXPECT_FALSE(replyMatches(2, hex("B000")));
    EXPECT_TRUE(replyMatches(2, hex("B2")));
    EXPECT_TRUE(replyMatches(4, hex("B401")));
    EXPECT_FALSE(replyMatches(4, hex("B4")));
    EXPECT_FALSE(replyMatches(5, hex("B500")));
    EXPECT_FALSE(replyMatches(kNoCommand, hex("B000")));
}

TEST(DeviceServices, SwitchInputsAndAddresses)
{
    EXPECT_EQ(slaveIdFromText(u"1"), 1);
    EXPECT_EQ(slaveIdFromText(u"247"), 247);
    // Text is trimmed and may be hex with a 0x or $ prefix; slave IDs must be whole numbers from 1
    // to 247, poll numbers from 0 to 255.
    EXPECT_EQ(slaveIdFromText(u" 0x10"), 16);
    EXPECT_EQ(slaveIdFromText(u"0"), std::nullopt);
    EXPECT_EQ(slaveIdFromText(u"248"), std::nullopt);
    EXPECT_EQ(slaveIdFromText(u"1.5"), std::nullopt);
    EXPECT_EQ(slaveIdFromText(u""), std::nullopt);
    EXPECT_EQ(pollNumberFromText(u"0"), 0);
    EXPECT_EQ(pollNumberFromText(u"$FF"), 255);
    EXPECT_EQ(pollNumberFromText(u"256"), std::nullopt);
    EXPECT_EQ(pollNumberFromText(u"-1"), std::nullopt);

    EXPECT_EQ(deviceAddressFromText(u"192.168.0.5"), QHostAddress(QStringLiteral("192.168.0.5")));
    EXPECT_EQ(deviceAddressFromText(u"127.0.0.1"), QHostAddress(QStringLiteral("127.0.0.1")));
    // Only four dotted octets naming one host pass: empty, short, out-of-range, non-numeric,
    // unspecified, broadcast, 224 multicast, 240 and five-part addresses are refused.
    for (const char16_t *bad : {u"", u"192.168.0", u"192.168.0.256", u"a.b.c.d", u"0.0.0.0", u"255.255.255.255",
                                u"224.0.0.1", u"240.1.1.1", u"1.2.3.4.5"}) {
        SCOPED_TRACE(QString::fromUtf16(bad).toStdString());
        EXPECT_EQ(deviceAddressFromText(bad), std::nullopt);
    }
}

TEST(AdvancedFunctionsState, ShowReadCopyWrite)
{
    AdvancedFunctions state;
    // reset puts each description on the row of the same index in both grids and sets every Write
    // Status to Enable; rows past the list have no description.
    state.reset({QStringLiteral("first"), QStringLiteral("second")});
    EXPECT_EQ(state.lastCommand(), kNoCommand);
    EXPECT_EQ(state.pollGrid().cell(0, AdvancedFunctions::PollDescription), QStringLiteral("first"));
    EXPECT_EQ(state.errorGrid().cell(1, AdvancedFunctions::ErrorDescription), QStringLiteral("second"));
    EXPECT_TRUE(state.pollGrid().cell(2, AdvancedFunctions::PollDescription).isEmpty());
    for (const int row : {0, 500, 1023})
        EXPECT_EQ(state.pollGrid().cell(row, AdvancedFunctions::WriteStatus), QStringLiteral("Enable"));

    // No read sent yet: a reply is ignored.
    EXPECT_EQ(state.apply(hex("B005")), AdvancedFunctions::Applied::Nothing);
    // Row 8 lies past the eight polls one reply byte covers, so this value must survive the apply.
    state.pollGrid().setCell(8, AdvancedFunctions::ReadStatus, QStringLiteral("kept"));
    state.noteSent(readPollStatusRequest());
    EXPECT_EQ(state.apply(hex("B005")), AdvancedFunctions::Applied::PollStatus);
    // 0x05 sets bits 0 and 2, so rows 0 and 2 read Disable and row 1 Enable.
    const QStringList expected{QStringLiteral("Disable"), QStringLiteral("Enable"), QStringLiteral("Disable")};
    for (int row = 0; row < 3; ++row)
        EXPECT_EQ(state.pollGrid().cell(row, AdvancedFunctions::ReadStatus), expected[row]);
    EXPECT_EQ(state.pollGrid().cell(7, AdvancedFunctions::ReadStatus), QStringLiteral("Enable"));
    EXPECT_EQ(state.pollGrid().cell(8, AdvancedFunctions::ReadStatus), QStringLiteral("kept")); // beyond the reply

    // Copy takes only "Enable" and "Disable"; the write goes out from the Write Status column.
    state.copyStatus();
    EXPECT_EQ(state.pollGrid().cell(0, AdvancedFunctions::WriteStatus), QStringLiteral("Disable"));
    EXPECT_EQ(state.pollGrid().cell(8, AdvancedFunctions::WriteStatus), QStringLiteral("Enable"));
    state.pollGrid().setCell(9, AdvancedFunctions::WriteStatus, QStringLiteral("Disable"));
    state.pollGrid().setCell(2, AdvancedFunctions::WriteStatus, QStringLiteral("Enable"));
    // Row 0 copied Disable, row 9 is set to Disable, and row 2, copied as Disable, is set back to
    // Enable, so polls 1 and 10 are disabled: B1 01 02 padded to 130 bytes.
    EXPECT_EQ(state.writeStatusRequest().toHex(), withZeros(hex("B10102"), 130).toHex());

    // A B0 reply after Read Errors was pressed is ignored; the counters are taken.
    state.noteSent(readErrorsRequest());
    // 0xFF would turn row 1 to Disable if applied; it stays Enable because the last command is now
    // the error read.
    EXPECT_EQ(state.apply(hex("B0FF")), AdvancedFunctions::Applied::Nothing);
    EXPECT_EQ(state.pollGrid().cell(1, AdvancedFunctions::ReadStatus), QStringLiteral("Enable"));
    EXPECT_EQ(state.apply(hex("B210000000FFFFFFFF")), AdvancedFunctions::Applied::ErrorCounters);
    EXPECT_EQ(state.errorGrid().cell(0, AdvancedFunctions::ReadErrors), QStringLiteral("16"));
    EXPECT_EQ(state.errorGrid().cell(1, AdvancedFunctions::ReadErrors), QStringLiteral("4294967295"));

    // Writes leave the last command; the transparent reply needs its read.
    state.noteSent(writeTransparentRequest(true));
    EXPECT_EQ(state.apply(hex("B401")), AdvancedFunctions::Applied::Nothing);
    state.noteSent(readTransparentRequest());
    EXPECT_EQ(state.apply(hex("B401")), AdvancedFunctions::Applied::TransparentState);
    EXPECT_EQ(state.transparentState(), true);

    // Clearing empties only the read columns; descriptions stay.
    state.clearReadStatus();
    state.clearReadErrors();
    EXPECT_TRUE(state.pollGrid().cell(0, AdvancedFunctions::ReadStatus).isEmpty());
    EXPECT_TRUE(state.errorGrid().cell(0, AdvancedFunctions::ReadErrors).isEmpty());
    EXPECT_EQ(state.errorGrid().cell(0, AdvancedFunctions::ErrorDescription), QStringLiteral("first"));
}

// Builds an access file with readRows read rows (slaves and mnemonics counting from 1 and R1) and
// writeRows write rows (from 101 and W1), followed by a comment after the root element.
QByteArray accessFile(int readRows, int writeRows)
{
    QByteArray xml = "<EtherNetIP_to_Modbus><Modbus_Read>";
    for (int row = 1; row <= readRows; ++row)
        xml += "<row Slave_ID=\"" + QByteArray::number(row) +
               "\" Type=\"Holding Register\" Address=\"100\" NPoint=\"2\" PollTime=\"10\" MaxError=\"3\" "
               "Position=\"0\" Bit=\"\" Mnemonic=\"R" +
               QByteArray::number(row) + "\"/>";
    xml += "</Modbus_Read><Modbus_Write>";
    for (int row = 1; row <= writeRows; ++row)
        xml += "<row Slave_ID=\"" + QByteArray::number(row + 100) +
               "\" Type=\"Coil Status\" Address=\"7\" NPoint=\"16\" Mnemonic=\"W" + QByteArray::number(row) + "\"/>";
    xml += "</Modbus_Write></EtherNetIP_to_Modbus><!--SW_VERSION = 1.105-->";
    return xml;
}

TEST(PollList, ReadRowsThenWriteRowsWithTheirDescriptions)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ModbusM_SetAccess.xml"));
    test::writeAll(path, accessFile(3, 2));
    // Read rows come first and write rows after, each with its write flag, so index 3 is the first
    // write row.
    const auto polls = readModbusMasterPolls(path);
    ASSERT_TRUE(polls) << polls.error().message.toStdString();
    ASSERT_EQ(polls->size(), 5);
    EXPECT_FALSE(polls->at(2).write);
    EXPECT_TRUE(polls->at(3).write);
    const TextTable texts;
    const QStringList descriptions = pollDescriptions(polls.value(), texts);
    // A description lists direction, slave ID, type, address, point count and mnemonic; PollTime,
    // MaxError, Position and Bit do not appear.
    EXPECT_EQ(
        descriptions[0],
        QStringLiteral("Read; Slave ID = 1; Type = Holding Register; Address = 100; NPoint = 2; Mnemonic = R1; "));
    EXPECT_EQ(descriptions[3],
              QStringLiteral("Write; Slave ID = 101; Type = Coil Status; Address = 7; NPoint = 16; Mnemonic = W1; "));
    EXPECT_TRUE(descriptions[4].startsWith(QStringLiteral("Write; ")));

    // The texts follow the language in use.
    TextTable italian;
    // The words come from the text table by number, so replacing two entries changes only those
    // two words.
    italian.setText(850, QStringLiteral("Scrittura"));
    italian.setText(266, QStringLiteral("ID Slave"));
    EXPECT_TRUE(pollDescription(polls->at(3), italian).startsWith(QStringLiteral("Scrittura; ID Slave = 101; ")));
}

TEST(PollList, LimitsAndFaultyFiles)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ModbusM_SetAccess.xml"));
    EXPECT_TRUE(readModbusMasterPolls(path)->isEmpty()); // no file, no polls

    test::writeAll(path, accessFile(700, 700)); // hand-edited beyond the grids
    const auto capped = readModbusMasterPolls(path);
    ASSERT_TRUE(capped);
    // 700 read and 700 write rows are cut at 1024 polls, all 700 reads and the first 324 writes,
    // so the last poll is W324.
    ASSERT_EQ(capped->size(), 1024);
    EXPECT_TRUE(capped->last().write);
    EXPECT_EQ(capped->last().mnemonic, QStringLiteral("W324"));

    test::writeAll(path, "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\"");
    // Truncated XML is an error, not an empty list.
    EXPECT_FALSE(readModbusMasterPolls(path));

    test::writeAll(path, "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" Type=\"Coil Status\" "
                         "Address=\"0\" NPoint=\"1\"/></Modbus_Read></EtherNetIP_to_Modbus>");
    const auto missing = readModbusMasterPolls(path);
    ASSERT_FALSE(missing);
    // The error names the missing attribute and the row, counted from 1.
    EXPECT_EQ(missing.error().attribute, QStringLiteral("Mnemonic"));
    EXPECT_EQ(missing.error().row, 1);
}

TEST(PollList, DeviceAddressOfTheProject)
{
    test::TempWorkspace workspace;
    const QString folder = workspace.makeProject(QStringLiteral("Line"));
    ProjectState project;
    // With no project open, or no ParGen.xml, the address falls back to 192.168.0.5.
    EXPECT_EQ(deviceAddressOfProject(project).value(), QStringLiteral("192.168.0.5")); // none open
    project.open(workspace.path() + QStringLiteral("/PROJECTS"), QStringLiteral("Line"));
    project.setFiles(4);
    EXPECT_EQ(deviceAddressOfProject(project).value(), QStringLiteral("192.168.0.5")); // no ParGen.xml

    const QString parGen = QDir(folder).filePath(QStringLiteral("ParGen.xml"));
    test::writeAll(parGen, "<ParGen><PROFINET_IP1>10</PROFINET_IP1><PROFINET_IP2>x</PROFINET_IP2>"
                           "<PROFINET_IP4>0x21</PROFINET_IP4></ParGen>");
    EXPECT_EQ(deviceAddressOfProject(project).value(), QStringLiteral("10.168.0.33"));

    test::writeAll(parGen, "<ParGen><PROFINET_IP1>");
    // Malformed XML is an error rather than a fallback.
    EXPECT_FALSE(deviceAddressOfProject(project));
}

TEST(DeviceLink, TakesRepliesOnlyFromTheLastTarget)
{
    QUdpSocket device;
    QUdpSocket stranger;
    ASSERT_TRUE(device.bind(QHostAddress::LocalHost, 0));
    ASSERT_TRUE(stranger.bind(QHostAddress::LocalHost, 0));
    DeviceLink link;
    // Port 0 lets the link bind any free port, which localPort() then reports.
    ASSERT_TRUE(link.open(0));
    const quint16 local = link.localPort();
    ASSERT_NE(local, 0);

    ASSERT_TRUE(link.send(QHostAddress::LocalHost, device.localPort(), readPollStatusRequest()));
    ASSERT_TRUE(device.waitForReadyRead(3000));
    const QNetworkDatagram request = device.receiveDatagram();
    EXPECT_EQ(request.data(), hex("B0"));

    // A stranger's answer first, then the device's own.
    stranger.writeDatagram(hex("B0FF"), QHostAddress::LocalHost, local);
    device.writeDatagram(hex("B005"), QHostAddress::LocalHost, local);
    // The stranger's B0FF would pass this predicate; it is skipped because it came from another
    // sender, so the device's B005 is the reply.
    const auto reply = link.waitForReply([](const QByteArray &datagram) { return replyMatches(0, datagram); }, 3000);
    ASSERT_TRUE(reply);
    EXPECT_EQ(reply->toHex(), QByteArray("b005"));

    // Nothing more from the device: the wait ends empty.
    EXPECT_FALSE(link.waitForReply([](const QByteArray &) { return true; }, 50));

    // A port another socket holds without sharing cannot be opened; the error names it.
    QUdpSocket holder;
    ASSERT_TRUE(holder.bind(QHostAddress::AnyIPv4, 0, QAbstractSocket::DontShareAddress));
    DeviceLink blocked;
    const Status opened = blocked.open(holder.localPort());
    ASSERT_FALSE(opened);
    EXPECT_TRUE(opened.error().message.contains(QString::number(holder.localPort())));
}

} // namespace
} // namespace tessaro
