#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QFile>
#include <QString>

namespace tessaro::gatesim {

// The --log file: one line per datagram, "<side> in|out <hex bytes>", written as it happens
// so that a test or a person can follow the exchange while the simulator runs.
class DatagramLog
{
public:
    // An empty path logs nothing.
    Status open(const QString &path);
    void write(const char *side, const char *direction, const QByteArray &datagram);

    // "B0 05 FF": upper-case hexadecimal bytes separated by blanks.
    static QString hexText(const QByteArray &datagram);

private:
    QFile m_file;
};

} // namespace tessaro::gatesim
