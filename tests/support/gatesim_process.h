#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

namespace tessaro::test {

// tessaro-gatesim running as its own process on 127.0.0.1 with its ports chosen by the
// system; the ports are read from the lines it prints first. Stopped with SIGTERM when the
// object goes.
class GateSimProcess
{
public:
    explicit GateSimProcess(const QStringList &arguments = {});
    ~GateSimProcess();
    GateSimProcess(const GateSimProcess &) = delete;
    GateSimProcess &operator=(const GateSimProcess &) = delete;

    static QString program();

    // True once the service line was read; otherwise error() says why.
    bool isRunning() const { return m_servicePort != 0; }
    QString error() const { return m_error; }
    QString serviceAddress() const { return m_serviceAddress; }
    quint16 servicePort() const { return m_servicePort; }
    // The analyzer side, on the service side's address.
    quint16 analyzerPort() const { return m_analyzerPort; }
    // Pid for signals to the simulator.
    qint64 processId() const { return m_process.processId(); }

private:
    QProcess m_process;
    QString m_serviceAddress;
    quint16 m_servicePort = 0;
    quint16 m_analyzerPort = 0;
    QString m_error;
};

} // namespace tessaro::test
