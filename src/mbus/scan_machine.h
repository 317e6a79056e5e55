#pragma once

// The wired scan as a state machine without threads, sockets or clocks of its own: it is fed
// the time, the datagrams that arrive and the stop and abort requests, and it sends through,
// and reports progress to, a ScanIo. The state numbers are those of the scan's description.
//
// The driver calls run(now) whenever something happened (start, a datagram, a request, the
// time it asked for); run returns the moment it wants to run again, so the driver sleeps until
// a datagram, that moment or a request, and no pause is spent polling.

#include "mbus/mbus_decoder.h"
#include "mbus/scan_protocol.h"

#include <QByteArray>
#include <QHostAddress>

#include <optional>
#include <vector>

namespace tessaro::mbus {

// FResult.
enum class ScanResult {
    NotRun = -1,
    Ended = 1,       // the scan ran to its end (stopped or aborted included)
    NoAnalyzer = 2,  // the gateway did not enter analyzer mode
    SocketError = 3, // the transport failed; the error says why
};

// Progress events of the callback.
enum ScanEvent { ScanStarted = 1, ScanAddressDone = 2, ScanFinished = 3 };
// Kinds of the callback: 1 primary search, 2 secondary search.
enum ScanKind { PrimaryScan = 1, SecondaryScan = 2 };

// What the machine does to the outside.
class ScanIo
{
public:
    virtual ~ScanIo() = default;
    // One datagram to the gateway.
    virtual Status send(const QByteArray &datagram) = 0;
    // Proc_Slave_List (event, address, found, kind).
    virtual void reportProgress(int event, quint32 address, int found, int kind) = 0;
    // State 203: the transport is no longer needed (the scan result file, when asked for, is
    // written here).
    virtual void closing() = 0;
};

// Where the time of a scan went: the floor a scan cannot go below is its pauses and the
// time-outs that ran out, plus the time the gateway took to answer.
struct ScanTimings
{
    qint64 pausesMs = 0;
    qint64 timeoutsMs = 0;
    int sends = 0;
    int timeouts = 0;
};

class TMBusScanDecode
{
public:
    explicit TMBusScanDecode(ScanIo &io);

    // Start_Scan: false (and nothing changes) while a scan runs, or when the settings are out
    // of their limits (checkSettings). The decoder's texts are made with the environment.
    bool Start_Scan(const ScanSettings &settings, const DecodeEnvironment &environment, qint64 nowMs);
    void Stop_Scan() { m_stopScan = true; }
    void Abort_Scan() { m_abortScan = true; }

    // A datagram that arrived. Only the gateway's address and port are heard, and only while an
    // answer is awaited: whatever came before the request it would answer is not its answer.
    void datagram(const QHostAddress &sender, quint16 senderPort, QByteArrayView bytes);

    // Runs every state that is due at nowMs. The next moment to run again, or nullopt once no
    // scan runs (state 203 done).
    std::optional<qint64> run(qint64 nowMs);

    bool InScan() const { return m_inScan; }
    ScanResult Result() const { return m_result; }
    int Step_Scan() const { return m_step; }
    bool aborted() const { return m_aborted; }
    bool stopped() const { return m_stopped; }
    // Why the transport failed (ScanResult::SocketError).
    const QString &transportError() const { return m_transportError; }
    const ScanTimings &timings() const { return m_timings; }
    const ScanSettings &settings() const { return m_settings; }

    // The meter list; the owner takes it once no scan runs.
    const std::vector<TSlave_MBus> &meters() const { return m_meters; }
    std::vector<TSlave_MBus> takeMeters();

private:
    enum class Wait { Nothing, Pause, Answer };

    void step(qint64 now);
    // Sends now, or after a pause; then the answer is awaited in `next`.
    void sendAfter(qint64 now, int pauseMs, QByteArray datagram, int next);
    void sendNow(qint64 now, const QByteArray &datagram);
    bool expired(qint64 now) const;
    // The answer that arrived, taken out of the buffer.
    std::optional<QByteArray> takeAnswer();
    void endSearch(int kind);
    void failTransport(const Status &status);
    // A read answer: decoded into the list; true when the meter has nothing more to send.
    bool storeAnswer(const QByteArray &answer);
    void digitStep(int digit, qint64 now);
    void digitAnswer(int digit, qint64 now);

    ScanIo &m_io;
    ScanSettings m_settings;
    std::optional<DecodeEnvironment> m_environment;

    bool m_inScan = false;
    ScanResult m_result = ScanResult::NotRun;
    bool m_stopScan = false;
    bool m_abortScan = false;
    bool m_aborted = false;
    bool m_stopped = false;
    int m_step = 203;

    Wait m_wait = Wait::Nothing;
    qint64 m_pauseUntil = 0;
    QByteArray m_pendingSend;
    int m_pendingNext = 0;

    std::optional<QByteArray> m_answer; // at most the answer buffer's size
    bool m_answerOverLong = false;
    int m_timeoutCalc = 0;
    qint64 m_startSend = 0;
    int m_addTimeout = 0;

    int m_idDevPrimary = -1;
    bool m_idDevFound = false;
    int m_numFrameRead = 0;
    int m_indexDevice = -1;
    std::array<int, 8> m_digits{-1, -1, -1, -1, -1, -1, -1, -1};
    int m_secAddNextStep = 0;
    int m_phaseScanSecAdd = 0;
    int m_countDisableAnalyzer = 0;
    bool m_enableSendInLastStep = false;
    int m_typeToSendInLastStep = PrimaryScan;

    QString m_transportError;
    ScanTimings m_timings;
    std::vector<TSlave_MBus> m_meters;
};

} // namespace tessaro::mbus
