#pragma once

#include "common/result.h"
#include "gatesim/gatesim_options.h"

#include <QHostAddress>
#include <QObject>

class QUdpSocket;

namespace tessaro::gatesim {

class DatagramLog;
class ServiceDevice;

// The service port of the simulated gateway: takes each request datagram, lets the device
// carry it out and sends the answer back to the sender, with the faults the options ask for
// (no answer, delay, garbled answer, a forged answer from another sender first).
class ServiceEndpoint : public QObject
{
    Q_OBJECT

public:
    ServiceEndpoint(ServiceDevice &device, const CommonOptions &common, bool foreign, DatagramLog &log,
                    QObject *parent = nullptr);

    // Binds the port on the address (shared, so a configurator on the same host may bind the
    // same port on another address).
    Status bind(const QHostAddress &address, quint16 port);
    QHostAddress address() const;
    quint16 port() const;

private:
    void readPending();
    void answer(const QByteArray &answer, const QHostAddress &to, quint16 port);
    QUdpSocket *foreignSocket();

    ServiceDevice &m_device;
    CommonOptions m_common;
    bool m_foreign;
    DatagramLog &m_log;
    QUdpSocket *m_socket;
    QUdpSocket *m_foreignSocket = nullptr;
};

} // namespace tessaro::gatesim
