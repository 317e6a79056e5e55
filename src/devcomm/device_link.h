#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QHostAddress>
#include <QObject>

#include <functional>
#include <optional>

class QUdpSocket;

namespace tessaro {

// The UDP endpoint of the device services: one socket on a local port of all IPv4 interfaces
// (shared, so a simulator on another loopback address may bind the same port). A datagram
// counts as a reply only when it comes from the address and port the last request went to;
// anything else on the port is dropped.
class DeviceLink : public QObject
{
    Q_OBJECT

public:
    explicit DeviceLink(QObject *parent = nullptr);
    ~DeviceLink() override;

    // Binds the local port (0: any free port). The error names the port and the reason.
    Status open(quint16 localPort);
    void close();
    bool isOpen() const;
    // The bound port (the chosen one after opening port 0), 0 when closed.
    quint16 localPort() const;

    // Sends one datagram and makes its target the only accepted sender.
    Status send(const QHostAddress &address, quint16 port, const QByteArray &datagram);

    // Blocks (running events) until a reply from the target of the last send passes accept, or
    // timeoutMs passes; nullopt then.
    std::optional<QByteArray> waitForReply(const std::function<bool(const QByteArray &)> &accept, int timeoutMs);

Q_SIGNALS:
    // A reply from the last target, delivered on the thread that owns the link.
    void replyReceived(const QByteArray &datagram);

private:
    void readPending();

    QUdpSocket *m_socket;
    QHostAddress m_target;
    quint16 m_targetPort = 0;
};

} // namespace tessaro
