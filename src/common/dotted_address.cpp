/*
 * Turns dotted text into four octets through parseWholeNumber, so each part may also be
 * hexadecimal or carry blanks and a sign before the 0 to 255 range check. value() packs the octets
 * high byte first.
 */
#include "common/dotted_address.h"

#include "common/number_conversion.h"

#include <QList>

namespace tessaro {

DottedAddress DottedAddress::parse(QStringView text)
{
    DottedAddress address;
    if (text.isEmpty())
        return address;
    const auto parts = text.split(u'.');
    address.valid = parts.size() == 4;
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        const auto number = parseWholeNumber(parts[i]);
        if (number && *number >= 0 && *number <= 255) {
            address.octets[i] = static_cast<quint8>(*number);
        } else {
            address.octets[i] = 0;
            address.valid = false;
        }
    }
    return address;
}

quint32 DottedAddress::value() const
{
    return (quint32(octets[0]) << 24) | (quint32(octets[1]) << 16) | (quint32(octets[2]) << 8) | octets[3];
}

QString DottedAddress::toString() const
{
    return QStringLiteral("%1.%2.%3.%4").arg(octets[0]).arg(octets[1]).arg(octets[2]).arg(octets[3]);
}

} // namespace tessaro
