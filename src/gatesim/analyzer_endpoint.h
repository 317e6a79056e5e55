#pragma once

#include "common/result.h"
#include "gatesim/gatesim_options.h"

#include <QHostAddress>
#include <QObject>

class QUdpSocket;

namespace tessaro::gatesim {

class AnalyzerBus;
class DatagramLog;

// The analyzer port of the simulated gateway: hands each datagram to the bus and sends its
// replies back to the sender, each as late as the options and the meter ask.
class AnalyzerEndpoint : public QObject
{
    Q_OBJECT

public:
    AnalyzerEndpoint(AnalyzerBus &bus, const CommonOptions &common, DatagramLog &log, QObject *parent = nullptr);

    Status bind(const QHostAddress &address, quint16 port);
    QHostAddress address() const;
    quint16 port() const;

private:
    void readPending();
    void answer(const QByteArray &datagram, const QHostAddress &to, quint16 port);

    AnalyzerBus &m_bus;
    CommonOptions m_common;
    DatagramLog &m_log;
    QUdpSocket *m_socket;
};

} // namespace tessaro::gatesim
