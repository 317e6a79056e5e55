/*
 * Runs one wired M-Bus scan through the gateway as a step machine driven from outside: Start_Scan
 * prepares it, run is called with the current time and steps until it must wait, returning when to
 * call it again, and datagram hands in each answer. Steps 0 and 1 switch the gateway's analyzer
 * on, 2 to 10 try each primary address, 100 to 125 search secondary addresses digit by digit, and
 * 200 to 203 switch the analyzer back and close. Found meters are collected by Store_Wired_Slave
 * and handed over by takeMeters.
 */
#include "mbus/scan_machine.h"

#include <span>

namespace tessaro::mbus {

namespace {

// States of the secondary search: digit d (A = 0 ... H = 7) is chosen in 108 + 2d and its
// selection answered in 109 + 2d.
constexpr int kFirstDigitState = 108;
// 108 + 2 × 7 is the last digit's choosing state; its answer state is 123, and 124 follows as the
// read of a selected meter.
constexpr int kLastDigitState = 122;
constexpr int kDigits = 8;

constexpr int digitState(int digit)
{
    return kFirstDigitState + 2 * digit;
}

// An answer taken from the buffer. An over-long datagram is an answer that no check accepts.
struct Answer
{
    bool arrived = false;
    bool overLong = false;
    QByteArray bytes;

    // All three checks fail on a missing or over-long answer, so a cut-off datagram is never taken
    // for a valid reply.
    bool is(QByteArrayView text) const { return arrived && !overLong && QByteArrayView(bytes) == text; }
    bool isAck() const { return arrived && !overLong && isSingleCharacterAck(bytes); }
    bool isRspUd() const { return arrived && !overLong && isAcceptedRspUd(bytes); }
};

} // namespace

TMBusScanDecode::TMBusScanDecode(ScanIo &io) : m_io(io)
{
}

bool TMBusScanDecode::Start_Scan(const ScanSettings &settings, const DecodeEnvironment &environment, qint64 nowMs)
{
    // Refused while a scan runs or when checkSettings rejects the settings; the per-scan flags are
    // reset so a new scan sees no old stop, abort or error.
    if (m_inScan || !checkSettings(settings))
        return false;
    m_settings = settings;
    m_environment.emplace(environment);
    // A remote gateway adds kRemoteAddTimeoutMs to every time-out computed in the steps.
    m_addTimeout = settings.remoteTimeout ? kRemoteAddTimeoutMs : 0;
    m_step = 0;
    m_stopScan = false;
    m_abortScan = false;
    m_aborted = false;
    m_stopped = false;
    m_wait = Wait::Nothing;
    m_answer.reset();
    m_transportError.clear();
    m_timings = {};
    m_inScan = true;
    m_startSend = nowMs;
    return true;
}

std::vector<TSlave_MBus> TMBusScanDecode::takeMeters()
{
    // Swapping leaves the machine with an empty list, so each call returns only what was collected
    // since the previous one.
    std::vector<TSlave_MBus> meters;
    meters.swap(m_meters);
    return meters;
}

void TMBusScanDecode::datagram(const QHostAddress &sender, quint16 senderPort, QByteArrayView bytes)
{
    // Only the first datagram while an answer is awaited counts; later ones, and any outside such
    // a wait, are dropped.
    if (!m_inScan || m_wait != Wait::Answer || m_answer)
        return;
    // TolerantConversion lets an IPv4 gateway address match an IPv4-mapped IPv6 sender.
    if (senderPort != m_settings.port || !sender.isEqual(m_settings.gateway, QHostAddress::TolerantConversion))
        return;
    // The answer buffer holds kAnswerBufferSize bytes; nothing beyond it is copied.
    m_answerOverLong = bytes.size() > kAnswerBufferSize;
    m_answer = bytes.first(std::min<qsizetype>(bytes.size(), kAnswerBufferSize)).toByteArray();
}

std::optional<qint64> TMBusScanDecode::run(qint64 nowMs)
{
    while (m_inScan) {
        // An abort jumps straight to switching the gateway back, unless that phase, 200 and up, is
        // already running.
        if (m_abortScan && m_step < 200) {
            m_step = 200;
            m_wait = Wait::Nothing;
            m_aborted = true;
        }
        if (m_wait == Wait::Pause) {
            // During a pause run returns its end as the time of the next call.
            if (nowMs < m_pauseUntil)
                return m_pauseUntil;
            // The pause is over: the step it named becomes current and the queued datagram is
            // sent.
            m_step = m_pendingNext;
            sendNow(nowMs, m_pendingSend);
            continue;
        }
        // expired is strictly greater, so it first holds at m_startSend + m_timeoutCalc + 1: sent
        // at 1000 with a 50 ms time-out, run asks to be called at 1051.
        if (m_wait == Wait::Answer && !m_answer && !expired(nowMs))
            return m_startSend + m_timeoutCalc + 1;
        // An answer arrived, the time-out passed or nothing is awaited, so one step runs; the loop
        // keeps stepping until a wait or the end.
        step(nowMs);
    }
    // No further call is needed once the scan ended.
    return std::nullopt;
}

bool TMBusScanDecode::expired(qint64 now) const
{
    return now - m_startSend > m_timeoutCalc;
}

void TMBusScanDecode::sendAfter(qint64 now, int pauseMs, QByteArray datagram, int next)
{
    // Pauses are summed into the timings; the datagram goes out only when run sees the pause end.
    m_timings.pausesMs += pauseMs;
    m_pendingSend = std::move(datagram);
    m_pendingNext = next;
    m_pauseUntil = now + pauseMs;
    m_wait = Wait::Pause;
}

void TMBusScanDecode::sendNow(qint64 now, const QByteArray &datagram)
{
    // An earlier answer is cleared so only a reply to this datagram counts, and the time-out
    // starts now.
    m_answer.reset();
    m_startSend = now;
    m_wait = Wait::Answer;
    ++m_timings.sends;
    if (const Status sent = m_io.send(datagram); !sent)
        failTransport(sent);
}

void TMBusScanDecode::failTransport(const Status &status)
{
    // The first transport error is kept; later ones while switching back do not replace it.
    if (m_transportError.isEmpty())
        m_transportError = status.error().message;
    m_result = ScanResult::SocketError;
    m_wait = Wait::Nothing;
    // Switching the gateway back is still tried; each failed try counts as one of the three.
    if (m_step < 200)
        m_step = 200;
    else if (m_step == 202)
        m_step = 201;
}

std::optional<QByteArray> TMBusScanDecode::takeAnswer()
{
    std::optional<QByteArray> answer;
    answer.swap(m_answer);
    // No answer counts as one time-out of m_timeoutCalc + 1 ms, the wait run allowed before
    // stepping.
    if (!answer) {
        ++m_timings.timeouts;
        m_timings.timeoutsMs += m_timeoutCalc + 1;
    }
    m_wait = Wait::Nothing;
    return answer;
}

void TMBusScanDecode::endSearch(int kind)
{
    // The kind is reported with ScanFinished in step 203; only searches that end here enable that
    // report.
    m_typeToSendInLastStep = kind;
    m_enableSendInLastStep = true;
    m_step = 200;
}

bool TMBusScanDecode::storeAnswer(const QByteArray &answer)
{
    const std::span<const quint8> frame(reinterpret_cast<const quint8 *>(answer.constData()),
                                        std::size_t(answer.size()));
    // The first telegram of a meter passes -1 and the returned index is kept, so its later
    // telegrams go to the same entry.
    const StoredSlave stored =
        Store_Wired_Slave(m_meters, m_numFrameRead == 0 ? -1 : m_indexDevice, frame, *m_environment);
    if (m_numFrameRead == 0)
        m_indexDevice = stored.index;
    m_idDevFound = true;
    ++m_numFrameRead;
    // true ends this meter: no more records announced, or cutAfter telegrams read; with cutAfter 3
    // the third telegram ends it even if more are announced.
    return !(stored.moreRecords && m_numFrameRead < m_settings.cutAfter);
}

void TMBusScanDecode::step(qint64 now)
{
    const auto answerOf = [this] {
        Answer answer;
        auto taken = takeAnswer();
        if (taken) {
            answer.arrived = true;
            answer.overLong = m_answerOverLong;
            answer.bytes = std::move(*taken);
        }
        return answer;
    };
    const int baud = m_settings.baudrate;
    const quint8 sendC = sendCField(m_settings.fixCField, m_settings.fixCFieldValue);
    const bool primary = m_settings.scanType == TScanType::saPrimaryAddress;

    // States 108 to 123 are the digit pairs: an even offset chooses digit offset / 2, an odd one
    // takes its answer, e.g. 113 is offset 5, the answer for digit 2.
    if (m_step >= kFirstDigitState && m_step <= kLastDigitState + 1) {
        const int digit = (m_step - kFirstDigitState) / 2;
        if ((m_step - kFirstDigitState) % 2 == 0)
            digitStep(digit, now);
        else
            digitAnswer(digit, now);
        return;
    }

    switch (m_step) {
    case 0:
        m_enableSendInLastStep = false;
        m_result = ScanResult::Ended;
        // The enable command goes out at once, without a pause, with the command time-out.
        m_timeoutCalc = commandTimeoutMs(m_addTimeout);
        m_step = 1;
        sendNow(now, kEnableCommand.toByteArray());
        return;
    case 1:
        if (answerOf().is(kEnabledAnswer)) {
            // -1 so that the first increment in step 4 gives address 0.
            m_idDevPrimary = -1;
            m_step = primary ? 2 : 100;
        } else {
            // Anything but the exact enabled answer, including none, means no analyzer, and the
            // gateway is switched back.
            m_result = ScanResult::NoAnalyzer;
            m_step = 200;
        }
        return;

    // --- Primary search ---
    case 2:
        m_timeoutCalc = shortTimeoutMs(baud, m_addTimeout);
        m_idDevPrimary = -1;
        m_io.reportProgress(ScanStarted, 0, 0, PrimaryScan);
        // A broadcast SND_NKE precedes the first address; its reply, if any, is dropped in step 3.
        sendAfter(now, kPrimaryPauseMs, sndNkeFrame(kBroadcastAddress), 3);
        return;
    case 3:
        answerOf();
        m_step = 4;
        return;
    case 4:
        m_timeoutCalc = shortTimeoutMs(baud, m_addTimeout);
        m_numFrameRead = 0;
        m_idDevFound = false;
        ++m_idDevPrimary;
        // Past the last address or on a stop request the search ends; it counts as stopped only
        // when addresses were still left.
        if (m_idDevPrimary > kLastPrimaryAddress || m_stopScan) {
            m_stopped = m_stopScan && m_idDevPrimary <= kLastPrimaryAddress;
            m_result = ScanResult::Ended;
            endSearch(PrimaryScan);
        } else {
            // Per address: application reset, then SND_NKE, then REQ_UD2, the first two only if
            // enabled.
            m_step = m_settings.appReset ? 5 : m_settings.sndNke ? 7 : 9;
        }
        return;
    case 5:
        sendAfter(now, kPrimaryPauseMs, applicationResetFrame(quint8(m_idDevPrimary), sendC), 6);
        return;
    case 6:
    case 8: {
        const Answer answer = answerOf();
        if (!answer.isAck() && !expired(now)) {
            // Anything but E5 is ignored until the time-out.
            m_wait = Wait::Answer;
            return;
        }
        // After the reset (6) a SND_NKE follows if enabled; after SND_NKE (8) the read follows.
        m_step = m_step == 6 && m_settings.sndNke ? 7 : 9;
        return;
    }
    case 7:
        sendAfter(now, kPrimaryPauseMs, sndNkeFrame(quint8(m_idDevPrimary)), 8);
        return;
    case 9:
        // REQ_UD2 gets the long time-out, and its C field depends on how many telegrams of this
        // meter were read.
        m_timeoutCalc = longTimeoutMs(baud, m_addTimeout);
        sendAfter(now, kPrimaryPauseMs,
                  reqUd2Frame(quint8(m_idDevPrimary),
                              reqUd2CField(m_numFrameRead, m_settings.fixCField, m_settings.fixCFieldValue)),
                  10);
        return;
    case 10: {
        const Answer answer = answerOf();
        if (answer.isRspUd()) {
            if (!storeAnswer(answer.bytes)) {
                // More telegrams to read: another REQ_UD2 to the same address.
                m_step = 9;
                return;
            }
            m_io.reportProgress(ScanAddressDone, quint32(m_idDevPrimary), 1, PrimaryScan);
        } else {
            // No valid reply: the address still counts as found when an earlier telegram of it was
            // read.
            m_io.reportProgress(ScanAddressDone, quint32(m_idDevPrimary), m_idDevFound ? 1 : 0, PrimaryScan);
        }
        m_step = 4;
        return;
    }

    // --- Secondary search ---
    case 100:
        m_timeoutCalc = shortTimeoutMs(baud, m_addTimeout);
        m_phaseScanSecAdd = 1;
        m_io.reportProgress(ScanStarted, 0, 0, SecondaryScan);
        m_phaseScanSecAdd = 2;
        // Before the search come SND_NKE to the selected address, then an application reset, then
        // a broadcast SND_NKE, the first two only if enabled.
        m_step = m_settings.sndNke ? 101 : m_settings.appReset ? 103 : 105;
        return;
    case 101:
        sendAfter(now, kSecondaryPauseMs, sndNkeFrame(kSelectedAddress), 102);
        return;
    case 102:
    case 104: {
        const Answer answer = answerOf();
        if (!answer.isAck() && !expired(now)) {
            m_wait = Wait::Answer;
            return;
        }
        m_step = m_step == 102 && m_settings.appReset ? 103 : 105;
        return;
    }
    case 103:
        sendAfter(now, kSecondaryPauseMs, applicationResetFrame(kBroadcastAddress, sendC), 104);
        return;
    case 105:
        sendAfter(now, kSecondaryPauseMs, sndNkeFrame(kBroadcastAddress), 106);
        return;
    case 106:
        answerOf();
        m_step = 107;
        return;
    case 107:
        // Every digit starts at -1; digitStep raises digit A to 0 before the first selection.
        m_digits.fill(-1);
        m_step = kFirstDigitState;
        return;
    case 124:
        m_timeoutCalc = longTimeoutMs(baud, m_addTimeout);
        sendAfter(now, kSecondaryPauseMs,
                  reqUd2Frame(kSelectedAddress,
                              reqUd2CField(m_numFrameRead, m_settings.fixCField, m_settings.fixCFieldValue)),
                  125);
        return;
    case 125: {
        const Answer answer = answerOf();
        if (answer.isRspUd() && !storeAnswer(answer.bytes)) {
            // Another telegram announced: REQ_UD2 again to the still selected meter.
            m_step = 124;
            return;
        }
        m_timeoutCalc = shortTimeoutMs(baud, m_addTimeout);
        // A meter that was read, also when a later telegram of it did not come.
        if (m_idDevFound)
            m_io.reportProgress(ScanAddressDone,
                                identificationNumber(m_meters.at(std::size_t(m_indexDevice)).Secondary_Addresss), 1,
                                SecondaryScan);
        // Back to the digit that selected the meter, which then tries its next value.
        m_step = m_secAddNextStep;
        return;
    }

    // --- Switching the gateway back ---
    case 200:
        // The try count restarts and the abort request is consumed.
        m_countDisableAnalyzer = 0;
        m_abortScan = false;
        m_step = 201;
        return;
    case 201:
        // After kDisableTries failed tries the machine closes anyway.
        if (m_countDisableAnalyzer >= kDisableTries) {
            m_step = 203;
            return;
        }
        ++m_countDisableAnalyzer;
        m_timeoutCalc = commandTimeoutMs(m_addTimeout);
        m_step = 202;
        sendNow(now, kDisableCommand.toByteArray());
        return;
    case 202:
        // Any other answer, or none, is one failed try.
        m_step = answerOf().is(kDisabledAnswer) ? 203 : 201;
        return;
    case 203:
    default:
        m_wait = Wait::Nothing;
        m_io.closing();
        m_inScan = false;
        m_step = 203;
        // ScanFinished goes out only when a search ended through endSearch and no abort happened;
        // a missing analyzer or a transport error during a search sends none.
        if (m_enableSendInLastStep && !m_aborted)
            m_io.reportProgress(ScanFinished, 0, 0, m_typeToSendInLastStep);
        return;
    }
}

void TMBusScanDecode::digitStep(int digit, qint64 now)
{
    // A stop request ends the search before the next selection is sent, and the scan is marked as
    // stopped.
    if (m_stopScan) {
        m_stopped = true;
        m_phaseScanSecAdd = 3;
        endSearch(SecondaryScan);
        return;
    }
    int &value = m_digits[std::size_t(digit)];
    // Raise this digit by one and reset all later digits to -1, e.g. with A = 3 and B = 5 chosen,
    // choosing A again gives 4 and clears B.
    ++value;
    for (int after = digit + 1; after < kDigits; ++after)
        m_digits[std::size_t(after)] = -1;
    // This digit ran past 9: the search backs up to the previous digit, or ends when digit A is
    // exhausted.
    if (value > 9) {
        if (digit == 0) {
            m_phaseScanSecAdd = 3;
            endSearch(SecondaryScan);
        } else {
            m_step = digitState(digit - 1);
        }
        return;
    }
    m_timeoutCalc = shortTimeoutMs(m_settings.baudrate, m_addTimeout);
    // The selection is sent after the pause, and its answer is taken in the next state.
    sendAfter(now, kSecondaryPauseMs,
              selectionFrame(m_digits, sendCField(m_settings.fixCField, m_settings.fixCFieldValue)),
              digitState(digit) + 1);
}

// At the last digit a collision cannot be split further, so the digit moves on to its next value
// as with no answer.
void TMBusScanDecode::digitAnswer(int digit, qint64)
{
    auto taken = takeAnswer();
    const bool overLong = taken && m_answerOverLong;
    // A single acknowledgement means exactly one meter matched; it is read in 124 and 125, after
    // which this digit takes its next value.
    if (taken && !overLong && isSingleCharacterAck(*taken)) {
        m_numFrameRead = 0;
        m_idDevFound = false;
        m_secAddNextStep = digitState(digit);
        m_step = 124;
    } else if (!taken || (!overLong && QByteArrayView(*taken) == kNoSlaveAnswer)) {
        m_step = digitState(digit);
    } else {
        // Several meters answered at once: one more digit tells them apart.
        m_step = digitState(digit < kDigits - 1 ? digit + 1 : digit);
    }
}

} // namespace tessaro::mbus
