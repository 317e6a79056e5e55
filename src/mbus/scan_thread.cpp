/*
 * Runs the scan machine on its own thread. ScanThread stays in the caller's thread and owns a
 * QThread on which a ScanWorker lives. The worker is the machine's ScanIo: it owns the UDP socket
 * and a single-shot timer. Each arriving datagram, timer expiry, stop or abort calls wake, which
 * runs the machine and re-arms the timer for the moment it returned. When run returns nothing, the
 * worker packs a ScanOutcome and emits finished, and ScanThread relays it after clearing its own
 * m_inScan. Starting blocks the caller until the worker answers; stop and abort are queued.
 */
#include "mbus/scan_thread.h"

#include "mbus/scan_file.h"
#include "mbus/scan_worker.h"

#include <QDateTime>
#include <QEventLoop>
#include <QLocale>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QThread>
#include <QUdpSocket>

namespace tessaro::mbus {

// --- ScanWorker ---------------------------------------------------------------------------------

ScanWorker::ScanWorker() : m_machine(*this), m_timer(new QTimer(this))
{
    // The timer is a child of the worker, so moveToThread takes it to the scan thread, where it
    // must be started.
    m_timer->setSingleShot(true);
    m_timer->setTimerType(Qt::PreciseTimer);
    connect(m_timer, &QTimer::timeout, this, &ScanWorker::wake);
    m_clock.start();
}

ScanWorker::~ScanWorker() = default;

Status ScanWorker::start(const ScanSettings &settings, const QString &saveXmlFile)
{
    if (m_machine.InScan())
        return makeError(QStringLiteral("A scan is already running"));
    // These are the two cases in which Start_Scan's own comment says it refuses, so its return
    // value is not checked below.
    if (const Status valid = checkSettings(settings); !valid)
        return valid;
    auto *socket = new QUdpSocket(this);
    socket->setProxy(QNetworkProxy::NoProxy);
    // Port 0 lets the system pick a free local port; answers come back to it.
    if (!socket->bind(QHostAddress(QHostAddress::AnyIPv4), 0)) {
        const QString reason = socket->errorString();
        delete socket;
        return makeError(QStringLiteral("The scan's UDP socket cannot be opened: %1").arg(reason));
    }
    m_socket = socket;
    connect(m_socket, &QUdpSocket::readyRead, this, &ScanWorker::readPending);
    m_saveXmlFile = saveXmlFile;
    m_saveError.clear();
    const DecodeEnvironment environment(QLocale::system(), QDateTime::currentDateTime());
    m_machine.Start_Scan(settings, environment, m_clock.elapsed());
    // The first step runs from the event loop, after the caller got its answer.
    m_timer->start(0);
    return Status::success();
}

void ScanWorker::stop()
{
    m_machine.Stop_Scan();
    // The flag is set even when no scan runs, but only a running scan is woken to act on it.
    if (m_machine.InScan())
        wake();
}

void ScanWorker::abort()
{
    m_machine.Abort_Scan();
    if (m_machine.InScan())
        wake();
}

void ScanWorker::shutDown()
{
    m_quitWhenDone = true;
    // With no scan running, the thread quits at once; otherwise the abort ends the scan and wake
    // quits the thread after finished.
    if (!m_machine.InScan()) {
        thread()->quit();
        return;
    }
    abort();
}

Status ScanWorker::send(const QByteArray &datagram)
{
    if (!m_socket)
        return makeError(QStringLiteral("The scan's UDP socket is closed"));
    const ScanSettings &settings = m_machine.settings();
    // A short write or -1 both count as failure.
    if (m_socket->writeDatagram(datagram, settings.gateway, settings.port) != datagram.size())
        return makeError(QStringLiteral("Sending to %1:%2 failed: %3")
                             .arg(settings.gateway.toString())
                             .arg(settings.port)
                             .arg(m_socket->errorString()));
    return Status::success();
}

void ScanWorker::reportProgress(int event, quint32 address, int found, int kind)
{
    Q_EMIT progress(event, address, found, kind);
}

void ScanWorker::closing()
{
    // The socket is closed before the file is written, since the scan needs no more transport by
    // then.
    closeSocket();
    // A gateway that never entered analyzer mode scanned nothing: no file for it.
    if (!m_saveXmlFile.isEmpty() && m_machine.Result() != ScanResult::NoAnalyzer) {
        if (const Status saved = Save_XML_File_DLL(m_saveXmlFile, m_machine.meters()); !saved)
            m_saveError = saved.error().message;
    }
}

void ScanWorker::closeSocket()
{
    if (!m_socket)
        return;
    m_socket->close();
    m_socket->deleteLater();
    m_socket = nullptr;
}

void ScanWorker::readPending()
{
    // m_socket is checked on every pass because wake can reach closing, which clears m_socket, in
    // the middle of this loop.
    while (m_socket && m_socket->hasPendingDatagrams()) {
        // Datagrams longer than kReceiveBufferSize are cut to that size.
        const QNetworkDatagram datagram = m_socket->receiveDatagram(kReceiveBufferSize);
        m_machine.datagram(datagram.senderAddress(), quint16(datagram.senderPort()), datagram.data());
        wake();
    }
}

void ScanWorker::wake()
{
    // A timer expiry or datagram that arrives after the scan ended is ignored.
    if (!m_machine.InScan())
        return;
    const qint64 now = m_clock.elapsed();
    const std::optional<qint64> next = m_machine.run(now);
    if (next) {
        // A moment already in the past starts the timer at 0, so the machine runs on the next
        // event-loop pass.
        m_timer->start(int(std::max<qint64>(0, *next - now)));
        return;
    }
    m_timer->stop();
    ScanOutcome outcome;
    outcome.result = m_machine.Result();
    outcome.aborted = m_machine.aborted();
    outcome.stopped = m_machine.stopped();
    outcome.error = m_machine.transportError();
    outcome.saveError = m_saveError;
    outcome.timings = m_machine.timings();
    // The list is moved out of the machine; the shared pointer lets every queued copy of the
    // outcome share one list.
    outcome.meters = std::make_shared<std::vector<TSlave_MBus>>(m_machine.takeMeters());
    Q_EMIT finished(outcome);
    if (m_quitWhenDone)
        thread()->quit();
}

// --- ScanThread ---------------------------------------------------------------------------------

ScanThread::ScanThread(QObject *parent) : QObject(parent), m_thread(new QThread(this)), m_worker(new ScanWorker)
{
    // Registration lets ScanOutcome travel through the queued connection between the two threads.
    qRegisterMetaType<ScanOutcome>();
    m_thread->setObjectName(QStringLiteral("M-Bus scan"));
    m_worker->moveToThread(m_thread);
    // The worker has no parent, so it is deleted here once its thread's event loop ends.
    connect(m_thread, &QThread::finished, m_worker, &QObject::deleteLater);
    connect(m_worker, &ScanWorker::progress, this, &ScanThread::progress);
    connect(m_worker, &ScanWorker::finished, this, &ScanThread::onFinished);
    m_thread->start();
}

ScanThread::~ScanThread()
{
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { worker->shutDown(); }, Qt::QueuedConnection);
    // Waits until shutDown has quit the thread, which happens only after a running scan has
    // finished.
    m_thread->wait();
}

Status ScanThread::Start_Scan(const ScanSettings &settings)
{
    if (m_inScan)
        return makeError(QStringLiteral("A scan is already running"));
    Status started;
    QMetaObject::invokeMethod(
        m_worker, [&] { return m_worker->start(settings, m_saveXmlFile); }, Qt::BlockingQueuedConnection, &started);
    m_inScan = started.ok();
    return started;
}

void ScanThread::Stop_Scan()
{
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { worker->stop(); }, Qt::QueuedConnection);
}

void ScanThread::Abort_Scan()
{
    QMetaObject::invokeMethod(
        m_worker, [worker = m_worker] { worker->abort(); }, Qt::QueuedConnection);
}

void ScanThread::abortAndWait()
{
    if (!m_inScan)
        return;
    QEventLoop loop;
    connect(this, &ScanThread::finished, &loop, &QEventLoop::quit);
    Abort_Scan();
    // Spins this thread's events until the worker's queued finished arrives through onFinished;
    // user input is held back meanwhile.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

void ScanThread::onFinished(const ScanOutcome &outcome)
{
    // m_inScan is cleared first so a slot connected to finished can start the next scan.
    m_inScan = false;
    Q_EMIT finished(outcome);
}

} // namespace tessaro::mbus
