/*
 * Connects a ServiceDevice to a UDP socket. readPending() logs each incoming datagram, lets the
 * device carry it out and, unless there is no answer or answers are switched off, sends the answer
 * back to the sender at once or after the configured delay. answer() can first send a forged copy
 * from a second socket, which foreignSocket() binds on first use, and then sends the real answer,
 * garbled when the options ask for it. Every datagram received or sent is written to the
 * DatagramLog under the "service" side. The device and the log are held by reference, so they must
 * outlive the endpoint.
 */
#include "gatesim/service_endpoint.h"

#include "gatesim/datagram_log.h"
#include "gatesim/service_device.h"

#include <QNetworkDatagram>
#include <QNetworkProxy>
#include <QTimer>
#include <QUdpSocket>

namespace tessaro::gatesim {

namespace {

constexpr char kSide[] = "service";

// Another sender for the forged answers: a neighbouring loopback address when the simulator
// is on loopback, else the same address on another port.
QHostAddress foreignAddress(const QHostAddress &own)
{
    // toIPv4Address() gives 0 for an address that is not IPv4, so such an address falls through to
    // the same-address case.
    const quint32 value = own.toIPv4Address();
    if ((value >> 24) == 127) {
        const quint32 last = value & 0xFF;
        return QHostAddress(last >= 254 ? value - 1 : value + 1);
    }
    return own;
}

} // namespace

ServiceEndpoint::ServiceEndpoint(ServiceDevice &device, const CommonOptions &common, bool foreign, DatagramLog &log,
                                 QObject *parent)
    : QObject(parent), m_device(device), m_common(common), m_foreign(foreign), m_log(log),
      m_socket(new QUdpSocket(this))
{
    // Without this, an application-wide proxy setting could apply to the socket.
    m_socket->setProxy(QNetworkProxy::NoProxy);
    connect(m_socket, &QUdpSocket::readyRead, this, &ServiceEndpoint::readPending);
}

Status ServiceEndpoint::bind(const QHostAddress &address, quint16 port)
{
    if (!m_socket->bind(address, port, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint))
        return makeError(
            QStringLiteral("cannot bind %1:%2: %3").arg(address.toString()).arg(port).arg(m_socket->errorString()));
    return Status::success();
}

QHostAddress ServiceEndpoint::address() const
{
    return m_socket->localAddress();
}

quint16 ServiceEndpoint::port() const
{
    return m_socket->localPort();
}

void ServiceEndpoint::readPending()
{
    while (m_socket->hasPendingDatagrams()) {
        const QNetworkDatagram datagram = m_socket->receiveDatagram();
        // An invalid datagram is dropped without logging and without reaching the device.
        if (!datagram.isValid())
            continue;
        m_log.write(kSide, "in", datagram.data());
        const QByteArray reply = m_device.handle(datagram.data());
        // The device has already handled the request at this point, so with noAnswer set its state
        // still changes and only the reply is suppressed.
        if (reply.isEmpty() || m_common.noAnswer)
            continue;
        const QHostAddress sender = datagram.senderAddress();
        const quint16 senderPort = quint16(datagram.senderPort());
        if (m_common.delayMs > 0)
            QTimer::singleShot(m_common.delayMs, this,
                               [this, reply, sender, senderPort] { answer(reply, sender, senderPort); });
        else
            answer(reply, sender, senderPort);
    }
}

void ServiceEndpoint::answer(const QByteArray &reply, const QHostAddress &to, quint16 port)
{
    // The forged answer leaves before the real one, from a different socket and so from another
    // source address or port. When no such socket can be bound, only the real answer goes out.
    if (m_foreign) {
        if (QUdpSocket *other = foreignSocket()) {
            const QByteArray forged = ServiceDevice::forged(reply);
            m_log.write(kSide, "out", forged);
            other->writeDatagram(forged, to, port);
        }
    }
    // Garbling affects only the real answer; the forged one is built from the intact reply.
    const QByteArray sent = m_common.garble ? ServiceDevice::garbled(reply) : reply;
    // Logged first, so that whoever got the datagram finds it in the log.
    m_log.write(kSide, "out", sent);
    m_socket->writeDatagram(sent, to, port);
}

QUdpSocket *ServiceEndpoint::foreignSocket()
{
    // The socket is bound once and reused for every later forged answer.
    if (m_foreignSocket)
        return m_foreignSocket;
    auto *socket = new QUdpSocket(this);
    socket->setProxy(QNetworkProxy::NoProxy);
    const QHostAddress own = m_socket->localAddress();
    // Port 0 lets the system pick a free port. If the neighbouring address cannot be bound, the
    // socket uses the endpoint's own address, and then the forged answer differs only by port.
    if (!socket->bind(foreignAddress(own), 0) && !socket->bind(own, 0)) {
        // m_foreignSocket stays null, so the next answer tries to bind again.
        delete socket;
        return nullptr;
    }
    m_foreignSocket = socket;
    return m_foreignSocket;
}

} // namespace tessaro::gatesim
