#pragma once

#include "common/result.h"
#include "gatesim/analyzer_bus.h"

#include <QHostAddress>
#include <QMap>
#include <QString>
#include <QStringList>

namespace tessaro::gatesim {

// Options every side of the simulator follows.
struct CommonOptions
{
    QHostAddress bind = QHostAddress(QHostAddress::LocalHost);
    QString logFile;       // one line per datagram; empty for no log
    int delayMs = 0;       // every answer this much later
    bool garble = false;   // every answer garbled: service answers with a wrong first byte,
                           // truncated; every meter's telegrams with a wrong checksum
    bool noAnswer = false; // requests are taken (and logged) but never answered
};

// The device services side: the gateway's service port.
struct ServiceOptions
{
    quint16 port = 5000; // 0: chosen by the system
    int polls = 32;
    QString accessFile;        // a ModbusM_SetAccess.xml giving the polls and their slaves
    QMap<int, quint32> errors; // poll number -> error counter
    bool transparent = false;
    bool foreign = false; // each answer preceded by a forged one from another sender
};

struct GateSimOptions
{
    CommonOptions common;
    AnalyzerOptions analyzer;
    ServiceOptions service;
    bool help = false;
};

// The most polls the service side simulates: all the bits of a write-status request.
constexpr int kMaxSimulatedPolls = 1032;

// Reads the command line (without the program name). The error is a one-line usage message.
Result<GateSimOptions> parseArguments(const QStringList &arguments);
QString usageText();

} // namespace tessaro::gatesim
