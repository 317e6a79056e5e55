// The scan state machine against a gateway scripted in the test, on a clock of its own: every
// wait and pause is jumped over, so a whole primary search runs in milliseconds.

#include "mbus/scan_machine.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QLocale>

#include <array>
#include <functional>
#include <map>

namespace tessaro::mbus {
namespace {

// Every Reply defaults to this sender and to kPort, so only the cases that test rejection by host
// or port set a different one.
const QHostAddress kGateway(QStringLiteral("127.0.0.1"));
constexpr quint16 kPort = 10000;

// An RSP_UD of a meter: identification as eight BCD digits, one volume record (BCD, 8
// digits), and DIF 0x1F at the end when more telegrams follow.
QByteArray rspUd(quint8 address, quint32 identification, bool more = false)
{
    // Identification goes in least significant byte first, so 0x12345678 is sent as 78 56 34 12
    // and comes back from the machine as the string "12345678".
    QByteArray body;
    body.append(char(0x08)).append(char(address)).append(char(0x72));
    for (int i = 0; i < 4; ++i)
        body.append(char((identification >> (8 * i)) & 0xFF));
    body.append("\x2D\x2C\x01\x07\x01\x00\x00\x00", 8); // manufacturer, version, medium, access, status, signature
    body.append("\x0C\x13\x78\x56\x34\x12", 6);
    // Only this trailing byte tells the scan machine that more telegrams follow, and
    // CutAfterAndTheFrameCountBit uses it to keep a meter talking.
    if (more)
        body.append(char(0x1F));
    QByteArray frame;
    // L is written twice and counts only the body, so the whole frame is always the body plus six
    // bytes; the "L not length - 6" case breaks exactly this.
    frame.append(char(0x68)).append(char(body.size())).append(char(body.size())).append(char(0x68)).append(body);
    // The checksum covers only the body, not the start bytes, and is followed by the stop byte;
    // the bad-checksum case alters that one byte.
    frame.append(char(frameChecksum(body))).append(char(0x16));
    return frame;
}

// One datagram the scripted gateway sends back. It arrives delayMs after the request on the
// harness clock, not on wall time.
struct Reply
{
    int delayMs = 0;
    QByteArray bytes;
    quint16 port = kPort;
    QHostAddress sender = kGateway;
};

// The scripted gateway: answers the text commands like a gateway in analyzer mode and hands
// every M-Bus frame to `bus`.
class Harness : public ScanIo
{
public:
    // The default bus never answers, so every address waits out its time-out;
    // StopReportsTheEndAbortDoesNot relies on this silent bus.
    std::function<std::vector<Reply>(const QByteArray &)> bus = [](const QByteArray &) { return std::vector<Reply>{}; };
    // Tests replace this answer to make the gateway appear not to enter analyzer mode.
    QByteArray enableAnswer = kEnabledAnswer.toByteArray();
    // This hook is called after the call is recorded, so a test can stop or abort the machine from
    // inside a progress report.
    std::function<void(Harness &, int, quint32, int)> onProgress;

    // Records every datagram in send order, including sends made to fail by failSends.
    std::vector<QByteArray> sent;
    // Each entry is {event, address, found, kind}, as passed to reportProgress.
    std::vector<std::array<int, 4>> progress;
    int closings = 0;
    // The harness clock in milliseconds; only runToEnd moves it forward.
    qint64 now = 0;
    // When this is set, each send is recorded and then fails with this status, and no reply is
    // scheduled.
    std::optional<Status> failSends;

    Status send(const QByteArray &datagram) override
    {
        sent.push_back(datagram);
        if (failSends)
            return *failSends;
        std::vector<Reply> replies;
        // The enable and disable text commands are answered here at once, so bus scripts only ever
        // see M-Bus frames.
        if (datagram == kEnableCommand)
            replies.push_back({0, enableAnswer});
        else if (datagram == kDisableCommand)
            replies.push_back({0, kDisabledAnswer.toByteArray()});
        else
            replies = bus(datagram);
        // The multimap is keyed by due time, so replies come out in time order and replies due at
        // the same time keep their order.
        for (Reply &reply : replies)
            pending.emplace(now + reply.delayMs, std::move(reply));
        return Status::success();
    }
    void reportProgress(int event, quint32 address, int found, int kind) override
    {
        progress.push_back({event, int(address), found, kind});
        if (onProgress)
            onProgress(*this, event, address, found);
    }
    void closing() override { ++closings; }

    // Drives the machine until run returns no next deadline. Each turn either delivers the
    // earliest pending reply, if it is due no later than that deadline, or jumps the clock to the
    // deadline. Example: a reply due at 5 with a deadline at 1000 sets now to 5, delivers the
    // reply and calls run(5) again. The clock is never slept on, so the long time-outs cost
    // nothing.
    void runToEnd(TMBusScanDecode &machine)
    {
        std::optional<qint64> next = machine.run(now);
        while (next) {
            // Because of <=, a reply due exactly at the deadline is delivered before the time-out
            // fires.
            if (!pending.empty() && pending.begin()->first <= *next) {
                // std::max keeps the clock from ever running backwards.
                now = std::max(now, pending.begin()->first);
                // The reply is copied out before erase, because erase destroys the stored element.
                const Reply reply = pending.begin()->second;
                pending.erase(pending.begin());
                machine.datagram(reply.sender, reply.port, reply.bytes);
            } else {
                now = std::max(now, *next);
            }
            next = machine.run(now);
        }
    }

    // Picks the 5-byte short frames with the given C field and address from everything sent.
    std::vector<QByteArray> sentTo(quint8 c, quint8 address) const
    {
        std::vector<QByteArray> frames;
        for (const QByteArray &frame : sent)
            if (frame.size() == 5 && quint8(frame[1]) == c && quint8(frame[2]) == address)
                frames.push_back(frame);
        return frames;
    }
    bool disableSent() const { return std::find(sent.begin(), sent.end(), kDisableCommand) != sent.end(); }
    // Keeps only the ScanAddressDone reports whose found flag is 1, that is, the addresses where a
    // meter was found.
    std::vector<std::array<int, 4>> found() const
    {
        std::vector<std::array<int, 4>> result;
        for (const auto &call : progress)
            if (call[0] == ScanAddressDone && call[2] == 1)
                result.push_back(call);
        return result;
    }

    std::multimap<qint64, Reply> pending;
};

// A fixed C locale and a fixed time keep decoding independent of the host's locale and clock.
DecodeEnvironment environment()
{
    return DecodeEnvironment(QLocale::c(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
}

// Settings accepted by Start_Scan. The baud rate must be on the machine's list, because 0 is
// refused later in CutAfterAndTheFrameCountBit.
ScanSettings settings(TScanType type = TScanType::saPrimaryAddress)
{
    ScanSettings s;
    s.scanType = type;
    s.gateway = kGateway;
    s.port = kPort;
    s.baudrate = 38400;
    return s;
}

// A primary bus: `meters` maps an address to its answer to REQ_UD2.
std::function<std::vector<Reply>(const QByteArray &)> primaryBus(std::map<int, std::vector<Reply>> meters)
{
    // The map is captured by value, so the returned function stays valid after the caller's map is
    // gone.
    return [meters](const QByteArray &frame) {
        // Masking with 0x4F clears bits 0x30, so both C fields used for requests, 0x5B and 0x7B,
        // become 0x4B. The SND_NKE C field 0x40 does not match, so it gets no answer.
        if (frame.size() == 5 && (quint8(frame[1]) & 0x4F) == 0x4B) {
            const auto it = meters.find(quint8(frame[2]));
            if (it != meters.end())
                return it->second;
        }
        return std::vector<Reply>{};
    };
}

TEST(MbusScanMachine, PrimarySearchReportsEveryAddressAndSwitchesBack)
{
    Harness io;
    io.bus = primaryBus({{2, {{5, rspUd(2, 0x12345678)}}}});
    TMBusScanDecode machine(io);
    ASSERT_TRUE(machine.Start_Scan(settings(), environment(), 0));
    // A second Start_Scan while the first is still running must return false without disturbing
    // it.
    EXPECT_FALSE(machine.Start_Scan(settings(), environment(), 0)) << "refused while a scan runs";
    io.runToEnd(machine);

    // 253 reports: one start report, one per address 0 to 250 (251 of them), and one finish
    // report.
    ASSERT_EQ(io.progress.size(), 253u);
    // Event 1 is the start and event 3 the finish; the last field is the scan kind, 1 for the
    // primary search and 2 for the secondary one below.
    EXPECT_EQ(io.progress.front(), (std::array<int, 4>{1, 0, 0, 1}));
    EXPECT_EQ(io.progress.back(), (std::array<int, 4>{3, 0, 0, 1}));
    for (int address = 0; address <= 250; ++address)
        EXPECT_EQ(io.progress[std::size_t(address + 1)], (std::array<int, 4>{2, address, address == 2 ? 1 : 0, 1}));
    EXPECT_EQ(io.sent.front(), kEnableCommand);
    EXPECT_EQ(io.sent.back(), kDisableCommand);
    EXPECT_EQ(io.sent[1], QByteArray::fromHex("1040FF3F16")) << "SND_NKE to everyone first";
    EXPECT_EQ(io.closings, 1);
    EXPECT_EQ(machine.Result(), ScanResult::Ended);
    EXPECT_FALSE(machine.InScan());
    ASSERT_EQ(machine.meters().size(), 1u);
    EXPECT_EQ(machine.meters()[0].Primary_Addresss, 2);
    EXPECT_EQ(machine.meters()[0].Secondary_Addresss, QStringLiteral("12345678"));
    // Every address waited out its long time-out after a 500 ms pause, but the one that answered.
    EXPECT_EQ(machine.timings().timeouts, 251 - 1 + 1) << "250 silent addresses and the SND_NKE to everyone";
}

TEST(MbusScanMachine, CutAfterAndTheFrameCountBit)
{
    struct Case
    {
        int cutAfter;
        bool fix;
        int fixValue;
        std::vector<quint8> cFields;
    };
    // With cutAfter 3 and no fixed C field, the three requests alternate 0x7B, 0x5B, 0x7B. A fixed
    // C field repeats one value: 0x5B for value 0 and 0x7B for value 1.
    const Case cases[] = {
        {3, false, 0, {0x7B, 0x5B, 0x7B}},
        {1, false, 0, {0x7B}},
        {2, true, 0, {0x5B, 0x5B}},
        {2, true, 1, {0x7B, 0x7B}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.cutAfter);
        Harness io;
        // The meter always has more to send.
        io.bus = primaryBus({{7, {{0, rspUd(7, 0x11)}}}});
        // Keeps the inner bus's decision of who answers and when, but swaps every answer for the
        // frame that says more follows.
        io.bus = [inner = io.bus](const QByteArray &frame) {
            auto replies = inner(frame);
            for (Reply &r : replies)
                r.bytes = rspUd(7, 0x11, true);
            return replies;
        };
        ScanSettings s = settings();
        s.cutAfter = c.cutAfter;
        s.fixCField = c.fix;
        s.fixCFieldValue = c.fixValue;
        s.appReset = true;
        TMBusScanDecode machine(io);
        ASSERT_TRUE(machine.Start_Scan(s, environment(), 0));
        io.runToEnd(machine);
        std::vector<quint8> cFields;
        // Keeps the short frames to address 7 and leaves out the SND_NKE, whose C field is 0x40.
        for (const QByteArray &frame : io.sent)
            if (frame.size() == 5 && quint8(frame[2]) == 7 && quint8(frame[1]) != 0x40)
                cFields.push_back(quint8(frame[1]));
        EXPECT_EQ(cFields, c.cFields);
        // The expected application reset depends on the C field: the fixed value 0 gives one
        // frame, and every other case gives the other.
        const QByteArray reset = c.fix && c.fixValue == 0 ? QByteArray::fromHex("68030368530750AA16")
                                                          : QByteArray::fromHex("68030368730750CA16");
        EXPECT_NE(std::find(io.sent.begin(), io.sent.end(), reset), io.sent.end()) << "application reset to 7";
        // The meter is listed once however many telegrams were read from it.
        ASSERT_EQ(machine.meters().size(), 1u);
    }
    Harness io;
    ScanSettings s = settings();
    // Cut After must lie between these two rejected bounds; the values 1 to 3 in the cases above
    // are accepted.
    for (const int wrong : {0, 251}) {
        s.cutAfter = wrong;
        TMBusScanDecode machine(io);
        EXPECT_FALSE(machine.Start_Scan(s, environment(), 0)) << "Cut After " << wrong;
    }
    s.cutAfter = 3;
    s.baudrate = 0;
    TMBusScanDecode machine(io);
    EXPECT_FALSE(machine.Start_Scan(s, environment(), 0)) << "a baud rate off the list";
}

// A bus of meters found by their identification: selections with wildcard nibbles, NO_SLAVE,
// E5 or a collision, and REQ_UD2 to the selected meter.
std::function<std::vector<Reply>(const QByteArray &)> secondaryBus(std::vector<quint32> identifications)
{
    // The selection lives behind a shared_ptr so that the lambda, which is not mutable, can still
    // change it, and copies of the returned function share it.
    auto selected = std::make_shared<std::optional<quint32>>();
    return [identifications, selected](const QByteArray &frame) -> std::vector<Reply> {
        // This recognises the 17-byte selection frame that selection() below builds.
        if (frame.size() == 17 && quint8(frame[6]) == 0x52) {
            // ID1..ID4 least significant first.
            const quint32 mask =
                quint8(frame[7]) | quint8(frame[8]) << 8 | quint8(frame[9]) << 16 | quint32(quint8(frame[10])) << 24;
            std::vector<quint32> hits;
            for (const quint32 id : identifications) {
                bool match = true;
                // A mask nibble of F is a wildcard. For example, mask 1FFFFFFF matches both
                // 0x12345678 and 0x12399999, which is the collision the secondary test expects.
                for (int nibble = 0; nibble < 8; ++nibble) {
                    const quint32 m = (mask >> (4 * nibble)) & 0xF;
                    match = match && (m == 0xF || m == ((id >> (4 * nibble)) & 0xF));
                }
                if (match)
                    hits.push_back(id);
            }
            // Each answer comes 1 ms after the selection.
            if (hits.empty())
                return {{1, kNoSlaveAnswer.toByteArray()}};
            // Two or more matches give two bytes instead of the single E5 acknowledgement.
            if (hits.size() > 1)
                return {{1, QByteArray::fromHex("E5E5")}};
            *selected = hits.front();
            return {{1, QByteArray::fromHex("E5")}};
        }
        // The SND_NKE (C field 0x40) is left out, and nothing answers until a selection has
        // succeeded.
        if (frame.size() == 5 && quint8(frame[2]) == kSelectedAddress && quint8(frame[1]) != 0x40 && *selected)
            return {{1, rspUd(0, **selected)}};
        return {};
    };
}

// Builds a selection frame: the mask least significant byte first, then four 0xFF bytes. That
// makes 3 + 4 + 4 = 11 body bytes, which matches L = 0x0B.
QByteArray selection(quint32 mask)
{
    QByteArray body = QByteArray::fromHex("73FD52");
    for (int i = 0; i < 4; ++i)
        body.append(char((mask >> (8 * i)) & 0xFF));
    body.append("\xFF\xFF\xFF\xFF", 4);
    QByteArray frame = QByteArray::fromHex("680B0B68") + body;
    frame.append(char(frameChecksum(body))).append(char(0x16));
    return frame;
}

TEST(MbusScanMachine, SecondarySearchSeparatesCollidingMeters)
{
    Harness io;
    io.bus = secondaryBus({0x12345678, 0x12399999, 0x70000001});
    TMBusScanDecode machine(io);
    ASSERT_TRUE(machine.Start_Scan(settings(TScanType::saSecondaryAddress), environment(), 0));
    io.runToEnd(machine);

    // The meters are reported in ascending identification order, each with kind 2 for the
    // secondary search.
    const std::vector<std::array<int, 4>> expected{{2, 0x12345678, 1, 2}, {2, 0x12399999, 1, 2}, {2, 0x70000001, 1, 2}};
    EXPECT_EQ(io.found(), expected);
    EXPECT_EQ(io.progress.front(), (std::array<int, 4>{1, 0, 0, 2}));
    EXPECT_EQ(io.progress.back(), (std::array<int, 4>{3, 0, 0, 2}));
    ASSERT_EQ(machine.meters().size(), 3u);
    // 0FFFFFFF and 1FFFFFFF (collision), then 10FFFFFF ... 12FFFFFF (collision) and so on.
    const auto first = std::find(io.sent.begin(), io.sent.end(), selection(0x0FFFFFFF));
    ASSERT_NE(first, io.sent.end());
    EXPECT_EQ(*(first + 1), selection(0x1FFFFFFF));
    // 1FFFFFFF matched two meters, so the search narrows with a second digit instead of moving on
    // to 2FFFFFFF.
    EXPECT_EQ(*(first + 2), selection(0x10FFFFFF)) << "a collision fixes the next digit";
    // After the lone 7 meter the search goes on with 8FFFFFFF.
    const auto seven = std::find(io.sent.begin(), io.sent.end(), selection(0x7FFFFFFF));
    ASSERT_NE(seven, io.sent.end());
    EXPECT_EQ(*(seven + 1), QByteArray::fromHex("107BFD7816"));
    EXPECT_EQ(*(seven + 2), selection(0x8FFFFFFF));
    EXPECT_EQ(io.sent.back(), kDisableCommand);
}

TEST(MbusScanMachine, StopReportsTheEndAbortDoesNot)
{
    for (const bool abort : {false, true}) {
        SCOPED_TRACE(abort);
        Harness io;
        TMBusScanDecode machine(io);
        // Fires on the report that address 5 is done.
        io.onProgress = [abort, &machine](Harness &, int event, quint32 address, int) {
            if (event == ScanAddressDone && address == 5)
                abort ? machine.Abort_Scan() : machine.Stop_Scan();
        };
        ASSERT_TRUE(machine.Start_Scan(settings(), environment(), 0));
        io.runToEnd(machine);
        // Abort stops after the start report and addresses 0 to 5 (7 reports). Stop also sends the
        // finish report (8).
        EXPECT_EQ(io.progress.size(), abort ? 7u : 8u);
        EXPECT_EQ(io.progress.back()[0], abort ? ScanAddressDone : ScanFinished);
        EXPECT_EQ(machine.aborted(), abort);
        EXPECT_EQ(machine.stopped(), !abort);
        EXPECT_EQ(io.sent.back(), kDisableCommand) << "the gateway is switched back either way";
        EXPECT_EQ(io.closings, 1);
    }
}

TEST(MbusScanMachine, AnalyzerModeNotEnteredEndsTheScan)
{
    // The enable answer must match exactly: one extra character, other text and an empty answer
    // are all refused.
    for (const QByteArray &answer : {kEnabledAnswer.toByteArray() + 'x', QByteArray("OK"), QByteArray()}) {
        SCOPED_TRACE(answer.toStdString());
        Harness io;
        io.enableAnswer = answer;
        TMBusScanDecode machine(io);
        ASSERT_TRUE(machine.Start_Scan(settings(), environment(), 0));
        io.runToEnd(machine);
        EXPECT_EQ(machine.Result(), ScanResult::NoAnalyzer);
        EXPECT_TRUE(io.progress.empty());
        // Only the enable and disable commands go out; no M-Bus frame is sent once the enable
        // answer is refused.
        EXPECT_EQ(io.sent.size(), 2u) << "enable, then disable answered at once";
    }
}

TEST(MbusScanMachine, ATransportFailureIsReportedWithItsReason)
{
    Harness io;
    // Every send fails, including the disable command.
    io.failSends = makeError(QStringLiteral("network unreachable"));
    TMBusScanDecode machine(io);
    ASSERT_TRUE(machine.Start_Scan(settings(), environment(), 0));
    io.runToEnd(machine);
    EXPECT_EQ(machine.Result(), ScanResult::SocketError);
    EXPECT_EQ(machine.transportError(), QStringLiteral("network unreachable"));
    // The disable command is retried kDisableTries times even though each try fails.
    EXPECT_EQ(std::count(io.sent.begin(), io.sent.end(), kDisableCommand), kDisableTries);
    EXPECT_FALSE(machine.InScan());
}

// Answers the meter at address 2 gives that must not count as its RSP_UD.
TEST(MbusScanMachine, AnswersThatAreNotTheMetersRspUd)
{
    const QByteArray good = rspUd(2, 0x22);
    QByteArray wrongL = good;
    // L is set one smaller than the real body: the frame size minus 7 equals the body size minus
    // 1.
    wrongL[1] = wrongL[2] = char(good.size() - 7);
    // 3000 extra stop bytes make the datagram far longer than its frame.
    QByteArray overLong = good + QByteArray(3000, '\x16');
    QByteArray badSum = good;
    // Adds one to the checksum byte, which sits just before the stop byte.
    badSum[badSum.size() - 2] = char(badSum[badSum.size() - 2] + 1);
    // A 3-byte head plus 12 zero bytes makes a 15-byte body (L = 0x0F), so the frame is exactly 21
    // bytes long.
    const QByteArray body21 = QByteArray::fromHex("080272") + QByteArray(12, '\0');
    const QByteArray exactly21 =
        QByteArray::fromHex("680F0F68") + body21 + char(frameChecksum(body21)) + QByteArray::fromHex("16");
    // The same time-out the machine uses at 38400 baud, so that the late case arrives 100 ms after
    // it.
    const long long longTimeout = longTimeoutMs(38400, 0);
    struct Case
    {
        const char *name;
        std::vector<Reply> replies;
    };
    const Case cases[] = {
        {"L not length - 6", {{0, wrongL}}},
        {"over-long datagram", {{0, overLong}}},
        {"bad checksum", {{0, badSum}}},
        {"21 bytes", {{0, exactly21}}},
        {"from another port", {{0, good, 10001}}},
        {"from another host", {{0, good, kPort, QHostAddress(QStringLiteral("127.0.0.2"))}}},
        {"after the time-out (late answers are not the next address's)", {{int(longTimeout) + 100, good}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Harness io;
        io.bus = primaryBus({{2, c.replies}});
        TMBusScanDecode machine(io);
        ASSERT_TRUE(machine.Start_Scan(settings(), environment(), 0));
        io.runToEnd(machine);
        // In every bad case address 2 must count as silent.
        EXPECT_TRUE(io.found().empty());
        EXPECT_TRUE(machine.meters().empty());
    }
    // The same answer as it should be is taken.
    Harness io;
    io.bus = primaryBus({{2, {{0, good}}}});
    TMBusScanDecode machine(io);
    ASSERT_TRUE(machine.Start_Scan(settings(), environment(), 0));
    io.runToEnd(machine);
    EXPECT_EQ(io.found().size(), 1u);
}

} // namespace
} // namespace tessaro::mbus
