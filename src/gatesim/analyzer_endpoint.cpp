/*
 * Receives request datagrams on one UDP socket, logs each, hands it to the bus and sends the bus's
 * replies back to the sender's address and port. A reply waits on a single-shot timer when the
 * common delay plus the meter's own delay is above zero, and goes out at once otherwise. With
 * noAnswer the bus still takes every request, but nothing is sent.
 */
#include "gatesim/analyzer_endpoint.h"

#include "gatesim/analyzer_bus.h"
#include "gatesim/datagram_log.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QTimer>
#include <QUdpSocket>

namespace tessaro::gatesim {

namespace {

constexpr char kSide[] = "analyzer";

} // namespace

AnalyzerEndpoint::AnalyzerEndpoint(AnalyzerBus &bus, const CommonOptions &common, DatagramLog &log, QObject *parent)
    : QObject(parent), m_bus(bus), m_common(common), m_log(log), m_socket(new QUdpSocket(this))
{
    // NoProxy makes the socket send and receive directly, even when an application-wide proxy is
    // set.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QUdpSocket::readyRead, this, &AnalyzerEndpoint::readPending);
}

Status AnalyzerEndpoint::bind(const QHostAddress &address, quint16 port)
{
    if (!m_socket->bind(address, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return makeError(
            QStringLiteral("cannot bind %1:%2: %3").arg(address.toString()).arg(port).arg(m_socket->errorString()));
    return Status::success();
}

QHostAddress AnalyzerEndpoint::address() const
{
    // Meaningful only after a successful bind; with port 0 the port read back here is the one the
    // system chose, which start announces.
    return m_socket->localAddress();
}

quint16 AnalyzerEndpoint::port() const
{
    return m_socket->localPort();
}

void AnalyzerEndpoint::readPending()
{
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.isValid())
            continue;
        m_log.write(kSide, "in", datagram.data());
        const QList<SimReply> replies = m_bus.handle(datagram.data());
        // The bus handles the request before this check, so its reading state (selection, FCB,
        // current telegram) still advances when answers are suppressed.
        if (m_common.noAnswer)
            continue;
        const QHostAddress sender = datagram.senderAddress();
        const quint16 senderPort = quint16(datagram.senderPort());
        for (const SimReply &reply : replies) {
            // The two delays add up: --delay 50 and a meter late by 200 ms give 250 ms.
            const int delay = m_common.delayMs + reply.delayMs;
            if (delay > 0) {
                // The payload and sender are captured by value because the reply list ends with
                // this loop; with this object as context the timer does not fire once the endpoint
                // is destroyed.
                QTimer::singleShot(delay, Qt::PreciseTimer, this, [this, data = reply.datagram, sender, senderPort] {
                    answer(data, sender, senderPort);
                });
            } else {
                answer(reply.datagram, sender, senderPort);
            }
        }
    }
}

void AnalyzerEndpoint::answer(const QByteArray &datagram, const QHostAddress &to, quint16 port)
{
    // Logged first, so that whoever got the datagram finds it in the log.
    m_log.write(kSide, "out", datagram);
    m_socket->writeDatagram(datagram, to, port);
}

} // namespace tessaro::gatesim
