#pragma once

// The scan thread's inside, living in the worker thread: the socket, the state machine and
// the one timer for the machine's next moment. Only ScanThread talks to it, by queued calls.

#include "mbus/scan_machine.h"
#include "mbus/scan_thread.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

class QUdpSocket;

namespace tessaro::mbus {

class ScanWorker : public QObject, private ScanIo
{
    Q_OBJECT

public:
    ScanWorker();
    ~ScanWorker() override;

    Status start(const ScanSettings &settings, const QString &saveXmlFile);
    void stop();
    void abort();
    // Aborts a running scan; the thread quits once the gateway was switched back.
    void shutDown();

Q_SIGNALS:
    void progress(int event, quint32 address, int found, int kind);
    void finished(const tessaro::mbus::ScanOutcome &outcome);

private:
    Status send(const QByteArray &datagram) override;
    void reportProgress(int event, quint32 address, int found, int kind) override;
    void closing() override;

    void readPending();
    // Runs the machine now and sleeps until its next moment.
    void wake();
    void closeSocket();

    TMBusScanDecode m_machine;
    QUdpSocket *m_socket = nullptr;
    QTimer *m_timer; // a child, so that it moves to the thread with the worker
    QElapsedTimer m_clock;
    QString m_saveXmlFile;
    QString m_saveError;
    bool m_quitWhenDone = false;
};

} // namespace tessaro::mbus
