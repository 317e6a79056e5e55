#pragma once

// The scan's worker thread: a QThread that owns the UDP socket and the state machine and
// sleeps until a datagram, the machine's next moment or a request. Nothing is shared with the
// caller's thread: requests go in as queued calls, progress and the finished meter list come
// out as queued signals.

#include "common/result.h"
#include "mbus/scan_machine.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QThread;

namespace tessaro::mbus {

class ScanWorker;

// What a finished scan hands over.
struct ScanOutcome
{
    ScanResult result = ScanResult::NotRun;
    bool aborted = false;
    bool stopped = false;
    QString error;     // ScanResult::SocketError: why
    QString saveError; // the scan result file could not be written: why
    ScanTimings timings;
    std::shared_ptr<std::vector<TSlave_MBus>> meters;
};

class ScanThread : public QObject
{
    Q_OBJECT

public:
    explicit ScanThread(QObject *parent = nullptr);
    // A scan still running is aborted and the gateway switched back first.
    ~ScanThread() override;

    // Opens the socket and starts the scan. Refused while a scan runs, for settings out of
    // their limits, or when the socket cannot be opened (the error says why).
    Status Start_Scan(const ScanSettings &settings);
    void Stop_Scan();
    void Abort_Scan();
    // Aborts a running scan and returns once it ended, the gateway switched back (states 200
    // to 203 ran) and finished() was emitted.
    void abortAndWait();

    // Set from Start_Scan until finished() is emitted.
    bool InScan() const { return m_inScan; }
    // When set, the scan result file is written there at the end of the scan.
    void setSaveXmlFile(const QString &path) { m_saveXmlFile = path; }
    const QString &saveXmlFile() const { return m_saveXmlFile; }

Q_SIGNALS:
    void progress(int event, quint32 address, int found, int kind);
    void finished(const tessaro::mbus::ScanOutcome &outcome);

private:
    void onFinished(const ScanOutcome &outcome);

    QThread *m_thread;
    ScanWorker *m_worker; // lives in m_thread
    bool m_inScan = false;
    QString m_saveXmlFile;
};

} // namespace tessaro::mbus

Q_DECLARE_METATYPE(tessaro::mbus::ScanOutcome)
