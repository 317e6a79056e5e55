#pragma once

#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

namespace tessaro::device_services {

// The service protocol of the Modbus master gateways: one UDP datagram per request to the
// device's port 5000, the command in the first byte.
constexpr quint16 kServicePort = 5000;
// Polls the configurator shows and writes; a device reply may cover more (the 129 bitmap
// bytes of a write hold 1032 bits), the polls beyond are left out.
constexpr int kMaxPolls = 1024;
// Bitmap bytes of a write-status request.
constexpr int kWriteBitmapBytes = 129;

enum Command : quint8 {
    ReadPollStatus = 0xB0,
    WritePollStatus = 0xB1,
    ReadErrors = 0xB2,
    WriteTransparent = 0xB3,
    ReadTransparent = 0xB4,
    SlavePolls = 0xB5,
    SinglePoll = 0xB6,
};

// The requests, byte for byte.
QByteArray readPollStatusRequest();
// disabled[i] is poll i + 1; polls beyond 1024 are not sent (their bits and byte 129 are 0).
QByteArray writePollStatusRequest(const QList<bool> &disabled);
QByteArray readErrorsRequest();
// Note the encodings: the transparent mode sends 1 for enable, the two switches send 0.
QByteArray writeTransparentRequest(bool enable);
QByteArray readTransparentRequest();
QByteArray slavePollsRequest(quint8 slaveId, bool enable);
QByteArray singlePollRequest(quint8 pollNumber, bool enable);

// The replies. Each gives nullopt when the first byte is not its command.
// Poll states of a 0xB0 reply, poll 1 first: true = disabled (bit set). Bits of polls beyond
// 1024 are ignored.
std::optional<QList<bool>> parsePollStatus(const QByteArray &reply);
// Counters of a 0xB2 reply, poll 1 first, 4-byte little-endian each; a trailing partial group
// and counters beyond 1024 are ignored.
std::optional<QList<quint32>> parseErrorCounters(const QByteArray &reply);
// Transparent state of a 0xB4 reply of at least two bytes: second byte 1 = enabled.
std::optional<bool> parseTransparentState(const QByteArray &reply);

// The last read request sent decides which reply is accepted: 0 for 0xB0, 2 for 0xB2, 4 for
// 0xB4, 5 and 6 for the two switches; -1 before any. Writing the poll status or the
// transparent mode leaves it as it was.
constexpr int kNoCommand = -1;
int lastCommandAfter(int lastCommand, const QByteArray &request);
// Whether a reply belongs to the last command.
bool replyMatches(int lastCommand, const QByteArray &reply);

// The inputs of the two switches as the user types them (the number conversion): a slave ID
// from 1 to 247, a poll number from 0 to 255.
std::optional<quint8> slaveIdFromText(QStringView text);
std::optional<quint8> pollNumberFromText(QStringView text);

// A device address: four dotted numbers naming a unicast IPv4 host (not 0.x.x.x, multicast,
// reserved or broadcast).
std::optional<QHostAddress> deviceAddressFromText(QStringView text);

} // namespace tessaro::device_services
