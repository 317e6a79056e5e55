/*
 * Wraps one QUdpSocket that sends requests to a device and turns matching incoming datagrams into
 * replyReceived signals. open binds the port and send sets the only accepted sender. readPending
 * filters every datagram by that sender and runs on readyRead or from waitForReply. waitForReply
 * blocks by running a local event loop around the same signal.
 */
#include "devcomm/device_link.h"

#include <QEventLoop>
#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QTimer>
#include <QUdpSocket>

namespace tessaro {

DeviceLink::DeviceLink(QObject *parent) : QObject(parent), m_socket(new QUdpSocket(this))
{
    // Datagrams go straight to the device on the local network, never through a proxy (and
    // no proxy configuration is looked up for them).
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QUdpSocket::readyRead, this, &DeviceLink::readPending);
}

DeviceLink::~DeviceLink() = default;

Status DeviceLink::open(quint16 localPort)
{
    close();
    if (!m_socket->bind(QHostAddress::AnyIPv4, localPort,
                        QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        // The error text is read before abort, which resets the socket.
        const QString reason = m_socket->errorString();
        m_socket->abort();
        return makeError(QStringLiteral("Cannot use UDP port %1: %2").arg(localPort).arg(reason));
    }
    return Status::success();
}

void DeviceLink::close()
{
    // With the target cleared, readPending drops every datagram until the next send.
    m_socket->abort();
    m_target.clear();
    m_targetPort = 0;
}

bool DeviceLink::isOpen() const
{
    return m_socket->state() == QAbstractSocket::BoundState;
}

quint16 DeviceLink::localPort() const
{
    return isOpen() ? m_socket->localPort() : 0;
}

Status DeviceLink::send(const QHostAddress &address, quint16 port, const QByteArray &datagram)
{
    if (!isOpen())
        return makeError(QStringLiteral("The UDP port is not open"));
    // The target is set before writing, so it changes even when the write below fails.
    m_target = address;
    m_targetPort = port;
    // A partial write counts as a failure, as does -1.
    if (m_socket->writeDatagram(datagram, address, port) != datagram.size())
        return makeError(
            QStringLiteral("Cannot send to %1:%2: %3").arg(address.toString()).arg(port).arg(m_socket->errorString()));
    return Status::success();
}

std::optional<QByteArray> DeviceLink::waitForReply(const std::function<bool(const QByteArray &)> &accept, int timeoutMs)
{
    std::optional<QByteArray> reply;
    QEventLoop loop;
    QTimer deadline;
    deadline.setSingleShot(true);
    connect(&deadline, &QTimer::timeout, &loop, &QEventLoop::quit);
    const QMetaObject::Connection received =
        connect(this, &DeviceLink::replyReceived, &loop, [&](const QByteArray &datagram) {
            // Only the first accepted datagram is kept; other receivers of replyReceived still get
            // every datagram.
            if (!reply && accept(datagram)) {
                reply = datagram;
                loop.quit();
            }
        });
    deadline.start(timeoutMs);
    // Datagrams that arrived before the wait began are still queued on the socket.
    readPending();
    if (!reply)
        loop.exec();
    // The lambda captures locals by reference, so it is disconnected before they go out of scope.
    disconnect(received);
    return reply;
}

void DeviceLink::readPending()
{
    // Drains every queued datagram, since one readyRead may stand for several.
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        if (!datagram.isValid())
            continue;
        // IPv4 senders may show as IPv4-mapped IPv6 addresses; compare the IPv4 value.
        bool isIpv4 = false;
        const quint32 sender = datagram.senderAddress().toIPv4Address(&isIpv4);
        // A target port of 0 means nothing was sent since opening or closing, so every datagram is
        // dropped.
        if (m_targetPort == 0 || !isIpv4 || sender != m_target.toIPv4Address() ||
            quint16(datagram.senderPort()) != m_targetPort)
            continue;
        Q_EMIT replyReceived(datagram.data());
    }
}

} // namespace tessaro
