#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace tessaro::gatesim {

// Meters named on the command line: primary addresses (up to three digits, 0 to 250) or
// identifications (four to eight hexadecimal digits, leading zeros optional).
struct MeterList
{
    QList<int> addresses;
    QList<quint32> identifications;

    bool isEmpty() const { return addresses.isEmpty() && identifications.isEmpty(); }
    // "3,12345678"; the error names the item that is neither.
    static Result<MeterList> parse(const QString &text);
};

// The analyzer side: the gateway's analyzer mode and the wired M-Bus behind it.
struct AnalyzerOptions
{
    quint16 port = 10000; // 0: chosen by the system
    bool enabled = true;  // false: --no-analyzer, the mode switch is never answered
    QString metersDir;
    bool readdress = false;
    MeterList silent;
    MeterList garble;
    QList<QPair<MeterList, int>> late; // meters that answer this many ms later
    bool badAnalyzerAnswer = false;
    QByteArray collisionBytes = QByteArray::fromHex("E5E5");
};

// One simulated meter: the telegrams it answers REQ_UD2 with, in turn.
struct SimMeter
{
    QString name; // the file it came from
    QList<QByteArray> telegrams;
    quint8 address = 0;
    quint32 identification = 0; // the eight BCD digits as read, A the top nibble
    // Manufacturer (two bytes as sent), version and medium of the variable data structure.
    std::optional<std::array<quint8, 4>> header;

    // Reading state.
    int current = -1; // telegram last sent; -1: none since SND_NKE or selection
    bool lastFcb = false;
    bool selected = false;

    bool silent = false;
    bool garbled = false;
    int lateMs = 0;
};

// What the gateway sends back for a request: the datagram and how much later.
struct SimReply
{
    QByteArray datagram;
    int delayMs = 0;
};

class AnalyzerBus
{
public:
    // Each *.hex file of the folder (in name order) is one meter, each non-empty line of it
    // one telegram. With readdress the meters are numbered 1, 2, ... (A field and checksum
    // rewritten).
    static Result<QList<SimMeter>> loadMeters(const QString &dir, bool readdress);

    // garbleAll: every meter's telegrams go out with a wrong checksum.
    AnalyzerBus(QList<SimMeter> meters, const AnalyzerOptions &options, bool garbleAll);

    // The replies to one request datagram (none, or one, possibly late).
    QList<SimReply> handle(const QByteArray &request);

    bool analyzerMode() const { return m_analyzerMode; }
    const QList<SimMeter> &meters() const { return m_meters; }

private:
    QList<SimReply> shortFrame(const QByteArray &frame);
    QList<SimReply> longFrame(const QByteArray &frame);
    // The meters a frame to `address` reaches (silent ones are not on the bus).
    QList<int> addressed(quint8 address) const;
    // E5 from one meter, the collision bytes from several, nothing from none.
    QList<SimReply> acknowledge(const QList<int> &meters) const;
    SimReply reply(const SimMeter &meter, QByteArray datagram) const;
    static void resetReading(SimMeter &meter);

    QList<SimMeter> m_meters;
    AnalyzerOptions m_options;
    bool m_analyzerMode = false;
};

} // namespace tessaro::gatesim
