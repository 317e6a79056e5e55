/*
 * Checks settings, parses typed values and builds the M-Bus frames, time-outs and answer checks
 * the scan machine sends and tests. Short frames are 10 C A CS 16 and long frames are 68 L L 68
 * body CS 16; both take their checksum from frameChecksum, and the C fields come from reqUd2CField
 * and sendCField.
 */
#include "mbus/scan_protocol.h"

#include "common/dotted_address.h"
#include "common/number_conversion.h"
#include "mbus/mbus_decoder.h"

#include <algorithm>
#include <span>

namespace tessaro::mbus {

bool isListedBaudRate(int baud)
{
    return std::find(kBaudRates.begin(), kBaudRates.end(), baud) != kBaudRates.end();
}

Status checkSettings(const ScanSettings &settings)
{
    // The checks run in this order and only the first one that fails is reported. A
    // default-constructed gateway address has no IPv4 protocol, so it fails the third check.
    if (!isListedBaudRate(settings.baudrate))
        return makeError(QStringLiteral("The M-Bus baud rate %1 is not one of 300, 600, 1200, 2400, 4800, 9600, "
                                        "19200 and 38400")
                             .arg(settings.baudrate));
    if (settings.cutAfter < kMinCutAfter || settings.cutAfter > kMaxCutAfter)
        return makeError(QStringLiteral("Cut After %1: a meter is read for 1 to 250 telegrams").arg(settings.cutAfter));
    if (settings.gateway.protocol() != QAbstractSocket::IPv4Protocol)
        return makeError(QStringLiteral("No gateway IPv4 address given"));
    return Status::success();
}

Result<QHostAddress> parseGatewayAddress(QStringView text)
{
    // The text is trimmed before parsing, but the error message quotes it as typed.
    const DottedAddress dotted = DottedAddress::parse(text.trimmed());
    const quint32 value = dotted.value();
    const bool multicast = (value >> 28) == 0xE;
    if (!dotted.valid || value == 0 || value == 0xFFFFFFFFu || multicast)
        return makeError(QStringLiteral("\"%1\" is not the IP address of a device: four numbers from 0 to 255 "
                                        "separated by dots, not 0.0.0.0, 255.255.255.255 or a multicast address")
                             .arg(text));
    return QHostAddress(value);
}

Result<int> parseCutAfter(QStringView text)
{
    const auto number = parseWholeNumber(text);
    // Text that is not a number is not an error: "abc" gives the default 3, while "0" or "251" are
    // errors.
    if (!number)
        return kDefaultCutAfter;
    if (*number < kMinCutAfter || *number > kMaxCutAfter)
        return makeError(QStringLiteral("Cut After %1: a meter is read for 1 to 250 telegrams").arg(*number));
    return *number;
}

quint8 frameChecksum(QByteArrayView bytes)
{
    quint8 sum = 0;
    // Wraps modulo 256, so C 0xFB and address 0x10 give 0x0B.
    for (const char b : bytes)
        sum = quint8(sum + quint8(b));
    return sum;
}

namespace {

QByteArray shortFrame(quint8 c, quint8 address)
{
    const char bytes[] = {0x10, char(c), char(address), char(quint8(c + address)), 0x16};
    return QByteArray(bytes, sizeof bytes);
}

// 68 L L 68 <body> CS 16
QByteArray longFrame(const QByteArray &body)
{
    QByteArray frame;
    frame.reserve(body.size() + 6);
    // L is written twice as one byte, so a body must stay under 256 bytes.
    frame.append(char(0x68)).append(char(body.size())).append(char(body.size())).append(char(0x68));
    frame.append(body);
    frame.append(char(frameChecksum(body))).append(char(0x16));
    return frame;
}

} // namespace

QByteArray sndNkeFrame(quint8 address)
{
    return shortFrame(0x40, address);
}

QByteArray reqUd2Frame(quint8 address, quint8 c)
{
    return shortFrame(c, address);
}

QByteArray applicationResetFrame(quint8 address, quint8 c)
{
    const char body[] = {char(c), char(address), 0x50};
    return longFrame(QByteArray(body, sizeof body));
}

QByteArray selectionFrame(const std::array<int, 8> &digits, quint8 c)
{
    const auto nibble = [&](int index) {
        return quint8(digits[std::size_t(index)] < 0 ? 0x0F : digits[std::size_t(index)]);
    };
    // The identification goes least significant byte first: G H, E F, C D, A B.
    const auto pair = [&](int high) { return char(quint8(nibble(high) << 4 | nibble(high + 1))); };
    const char body[] = {
        char(c),   char(kSelectedAddress), 0x52, pair(6), pair(4), pair(2), pair(0), char(0xFF), char(0xFF), char(0xFF),
        char(0xFF)};
    return longFrame(QByteArray(body, sizeof body));
}

quint8 reqUd2CField(int framesRead, bool fixCField, int fixCFieldValue)
{
    // Any fixCFieldValue other than 0 gives 0x7B, not just 1.
    if (fixCField)
        return fixCFieldValue == 0 ? 0x5B : 0x7B;
    // framesRead 0 gives 0x7B, 1 gives 0x5B and 2 gives 0x7B again.
    return framesRead % 2 == 0 ? 0x7B : 0x5B;
}

quint8 sendCField(bool fixCField, int fixCFieldValue)
{
    return fixCField && fixCFieldValue == 0 ? 0x53 : 0x73;
}

int commandTimeoutMs(int addTimeout)
{
    return 1000 + addTimeout;
}

int shortTimeoutMs(int baud, int addTimeout)
{
    // Integer division: at 2400 baud with no extra time, 330000/2400 is 137, plus 450 gives 587
    // ms.
    return 330000 / baud + 400 + 50 + addTimeout;
}

int longTimeoutMs(int baud, int addTimeout)
{
    // At 2400 baud with no extra time, 3245000/2400 is 1352, plus 450 gives 1802 ms.
    return 3245000 / baud + 400 + 50 + addTimeout;
}

bool isSingleCharacterAck(QByteArrayView answer)
{
    return answer.size() == 1 && quint8(answer[0]) == 0xE5;
}

bool isAcceptedRspUd(QByteArrayView answer)
{
    const std::span<const quint8> frame(reinterpret_cast<const quint8 *>(answer.data()), std::size_t(answer.size()));
    // Because of &&, the L field is read only after checkLongFrame reports no fault. L must equal
    // the size minus the four header bytes, the checksum and the stop byte.
    return checkLongFrame(frame) == FrameFault::None && qsizetype(frame[1]) == answer.size() - 6;
}

quint32 identificationNumber(const QString &identification)
{
    bool ok = false;
    // "12345678" gives 0x12345678; text with a non-hex character, or a value too large for 32
    // bits, gives 0.
    const quint32 value = identification.toUInt(&ok, 16);
    return ok ? value : 0;
}

} // namespace tessaro::mbus
