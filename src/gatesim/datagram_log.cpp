/*
 * Appends one text line per datagram to the log file and flushes each line, so a reader sees it at
 * once. When open got an empty path the file stays closed and write does nothing.
 */
#include "gatesim/datagram_log.h"

namespace tessaro::gatesim {

Status DatagramLog::open(const QString &path)
{
    if (path.isEmpty())
        return Status::success();
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text))
        return makeError(QStringLiteral("cannot open the log %1: %2").arg(path, m_file.errorString()));
    return Status::success();
}

void DatagramLog::write(const char *side, const char *direction, const QByteArray &datagram)
{
    if (!m_file.isOpen())
        return;
    const QString line =
        QString::fromLatin1(side) + u' ' + QString::fromLatin1(direction) + u' ' + hexText(datagram) + u'\n';
    m_file.write(line.toLatin1());
    m_file.flush();
}

QString DatagramLog::hexText(const QByteArray &datagram)
{
    return QString::fromLatin1(datagram.toHex(' ').toUpper());
}

} // namespace tessaro::gatesim
