/*
 * Starts the simulator with a loopback binding and system-chosen ports, then reads its standard
 * output line by line until a "service" line gives the address and port. An "analyzer" line is
 * used only if it comes before that line, since reading stops at the service line. If the program
 * fails to start, exits early, or prints no service line within 15 s, the service port stays zero
 * and m_error holds the reason. The destructor asks a running process to stop and kills it if it
 * has not ended within five seconds.
 */
#include "support/gatesim_process.h"

#include <QDeadlineTimer>

namespace tessaro::test {

QString GateSimProcess::program()
{
    return QStringLiteral(TESSARO_GATESIM);
}

GateSimProcess::GateSimProcess(const QStringList &arguments)
{
    m_process.setProcessChannelMode(QProcess::SeparateChannels);
    // Port 0 for both sides lets the system pick free ports, which the program then prints; the
    // caller's arguments come after these fixed ones.
    m_process.start(program(),
                    QStringList{QStringLiteral("--bind"), QStringLiteral("127.0.0.1"), QStringLiteral("--service-port"),
                                QStringLiteral("0"), QStringLiteral("--analyzer-port"), QStringLiteral("0")} +
                        arguments);
    if (!m_process.waitForStarted(10000)) {
        m_error = m_process.errorString();
        return;
    }
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        while (m_process.canReadLine()) {
            const QString line = QString::fromLocal8Bit(m_process.readLine()).trimmed();
            const qsizetype blank = line.indexOf(u' ');
            const QString endpoint = line.mid(blank + 1);
            const qsizetype colon = endpoint.lastIndexOf(u':');
            if (line.startsWith(QStringLiteral("analyzer "))) {
                m_analyzerPort = quint16(endpoint.mid(colon + 1).toUInt());
                continue;
            }
            if (!line.startsWith(QStringLiteral("service ")))
                continue;
            m_serviceAddress = endpoint.left(colon);
            m_servicePort = quint16(endpoint.mid(colon + 1).toUInt());
            // Returning here leaves the port non-zero, which isRunning treats as success.
            return;
        }
        if (m_process.state() != QProcess::Running) {
            // Once the process has stopped, whatever it printed on standard error becomes the
            // reason.
            m_error = QString::fromLocal8Bit(m_process.readAllStandardError()).trimmed();
            return;
        }
        // Waits for more output only as long as the deadline allows, and never for less than 1 ms.
        m_process.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    }
    m_error = QStringLiteral("no service line within 15 s");
}

GateSimProcess::~GateSimProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    // terminate sends SIGTERM on Unix; kill follows only if the process has not finished within 5
    // s.
    m_process.terminate();
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

} // namespace tessaro::test
