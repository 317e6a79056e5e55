#pragma once

#include <QByteArray>
#include <QList>

namespace tessaro::gatesim {

// The device side of the service protocol: the gateway's Modbus polls (each belonging to a
// slave), their on/off states and error counters, and the transparent mode. Pure logic; the
// endpoint feeds it the datagrams.
class ServiceDevice
{
public:
    // slaveIds[i] is the slave of poll i + 1.
    explicit ServiceDevice(QList<int> slaveIds, bool transparent = false);
    // Slave IDs for polls numbered 1 to count: poll n belongs to slave ((n - 1) mod 247) + 1.
    static QList<int> numberedSlaves(int count);

    int pollCount() const { return int(m_slaveIds.size()); }
    bool isDisabled(int poll) const;
    quint32 errorCount(int poll) const;
    void setErrorCount(int poll, quint32 count);
    bool transparent() const { return m_transparent; }

    // Carries out one request and returns its answer (empty when the command has none or the
    // request is not understood).
    QByteArray handle(const QByteArray &request);

    // A plausible answer with other contents (every state flipped), as a stray sender would.
    static QByteArray forged(const QByteArray &answer);
    // The answer with a wrong first byte, cut to half its length.
    static QByteArray garbled(const QByteArray &answer);

private:
    QByteArray pollStatus() const;
    QByteArray errorCounters() const;

    QList<int> m_slaveIds;
    QList<bool> m_disabled;
    QList<quint32> m_errors;
    bool m_transparent;
};

} // namespace tessaro::gatesim
