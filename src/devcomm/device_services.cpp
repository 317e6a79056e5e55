/*
 * Builds and reads the single-datagram service protocol, and checks the text the user types for
 * it. The request builders each put the command byte first. The parsers accept a reply only when
 * its first byte is their own command. lastCommandAfter and replyMatches share an int that
 * remembers the last read request, so a caller can drop replies that answer something else. The
 * text helpers turn typed slave IDs, poll numbers and IPv4 addresses into values, or nullopt when
 * the text is out of range.
 */
#include "devcomm/device_services.h"

#include "common/dotted_address.h"
#include "common/number_conversion.h"

namespace tessaro::device_services {

namespace {

// Copies each value into a byte array in the order given, e.g. {0xB5, 3, 1} gives three bytes.
QByteArray bytes(std::initializer_list<quint8> values)
{
    QByteArray data;
    data.reserve(qsizetype(values.size()));
    for (const quint8 value : values)
        data.append(char(value));
    return data;
}

// Returns 0 for an empty array, which is not a command value, so an empty reply or request matches
// no command below.
quint8 firstByte(const QByteArray &data)
{
    return data.isEmpty() ? 0 : quint8(data.at(0));
}

// Parses the whole text and narrows it to a byte only after the range check. For example, "300"
// against 0..255 gives nullopt rather than a wrapped value.
std::optional<quint8> numberInRange(QStringView text, int minimum, int maximum)
{
    const auto number = parseWholeNumber(text);
    if (!number || *number < minimum || *number > maximum)
        return std::nullopt;
    return quint8(*number);
}

} // namespace

QByteArray readPollStatusRequest()
{
    return bytes({ReadPollStatus});
}

// Builds the command byte followed by a 129-byte bitmap, one bit per poll, least significant bit
// first. For example, disabled[10] sets bit 2 of byte 1 + 10 / 8 = 2. Entries past kMaxPolls are
// dropped, so their bits stay 0.
QByteArray writePollStatusRequest(const QList<bool> &disabled)
{
    QByteArray request(1 + kWriteBitmapBytes, '\0');
    request[0] = char(WritePollStatus);
    const qsizetype polls = qMin(disabled.size(), qsizetype(kMaxPolls));
    for (qsizetype poll = 0; poll < polls; ++poll) {
        if (disabled.at(poll))
            request[1 + poll / 8] = char(quint8(request.at(1 + poll / 8)) | (1u << (poll % 8)));
    }
    return request;
}

QByteArray readErrorsRequest()
{
    return bytes({ReadErrors});
}

// The second byte is 1 to enable, unlike the two switch requests below.
QByteArray writeTransparentRequest(bool enable)
{
    return bytes({WriteTransparent, quint8(enable ? 1 : 0)});
}

QByteArray readTransparentRequest()
{
    return bytes({ReadTransparent});
}

// The last byte is inverted: 0 asks to enable the polls of this slave and 1 to disable them.
QByteArray slavePollsRequest(quint8 slaveId, bool enable)
{
    return bytes({SlavePolls, slaveId, quint8(enable ? 0 : 1)});
}

QByteArray singlePollRequest(quint8 pollNumber, bool enable)
{
    return bytes({SinglePoll, pollNumber, quint8(enable ? 0 : 1)});
}

std::optional<QList<bool>> parsePollStatus(const QByteArray &reply)
{
    if (firstByte(reply) != ReadPollStatus)
        return std::nullopt;
    // The bit count comes from the reply length, capped at kMaxPolls. A 3-byte reply gives (3 - 1)
    // * 8 = 16 poll states. A reply that is only the command byte gives an empty list.
    const qsizetype polls = qMin((reply.size() - 1) * 8, qsizetype(kMaxPolls));
    QList<bool> disabled(polls, false);
    for (qsizetype poll = 0; poll < polls; ++poll)
        disabled[poll] = (quint8(reply.at(1 + poll / 8)) >> (poll % 8)) & 1u;
    return disabled;
}

std::optional<QList<quint32>> parseErrorCounters(const QByteArray &reply)
{
    if (firstByte(reply) != ReadErrors)
        return std::nullopt;
    // Only whole 4-byte groups count. A 10-byte reply gives (10 - 1) / 4 = 2 counters, and its
    // last byte is ignored.
    const qsizetype count = qMin((reply.size() - 1) / 4, qsizetype(kMaxPolls));
    QList<quint32> counters(count, 0);
    const auto *data = reinterpret_cast<const quint8 *>(reply.constData()) + 1;
    for (qsizetype i = 0; i < count; ++i) {
        const quint8 *group = data + 4 * i;
        // Assembles the counter little-endian, so the bytes 01 02 00 00 give 0x0201 = 513.
        counters[i] = quint32(group[0]) | quint32(group[1]) << 8 | quint32(group[2]) << 16 | quint32(group[3]) << 24;
    }
    return counters;
}

std::optional<bool> parseTransparentState(const QByteArray &reply)
{
    // The size check comes first, so reading the state byte at index 1 is in range.
    if (reply.size() < 2 || firstByte(reply) != ReadTransparent)
        return std::nullopt;
    return quint8(reply.at(1)) == 1;
}

// Write requests fall to the default and keep the previous value, so an earlier read stays the one
// whose reply is awaited.
int lastCommandAfter(int lastCommand, const QByteArray &request)
{
    switch (firstByte(request)) {
    case ReadPollStatus:
        return 0;
    case ReadErrors:
        return 2;
    case ReadTransparent:
        return 4;
    case SlavePolls:
        return 5;
    case SinglePoll:
        return 6;
    default:
        return lastCommand;
    }
}

// Replies to the two switch commands (5 and 6) and any value with no known command, kNoCommand
// included, always give false.
bool replyMatches(int lastCommand, const QByteArray &reply)
{
    switch (firstByte(reply)) {
    case ReadPollStatus:
        return lastCommand == 0;
    case ReadErrors:
        return lastCommand == 2;
    case ReadTransparent:
        return lastCommand == 4 && reply.size() >= 2;
    default:
        return false;
    }
}

// Accepts the slave IDs 1 to 247, so both 0 and 248 are rejected.
std::optional<quint8> slaveIdFromText(QStringView text)
{
    return numberInRange(text, 1, 247);
}

std::optional<quint8> pollNumberFromText(QStringView text)
{
    return numberInRange(text, 0, 255);
}

std::optional<QHostAddress> deviceAddressFromText(QStringView text)
{
    const DottedAddress dotted = DottedAddress::parse(text);
    if (!dotted.valid)
        return std::nullopt;
    const quint8 first = dotted.octets[0];
    // 0.0.0.0/8 is "this network", 224 and above multicast, reserved and broadcast.
    if (first == 0 || first >= 224)
        return std::nullopt;
    return QHostAddress(dotted.value());
}

} // namespace tessaro::device_services
