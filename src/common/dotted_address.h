#pragma once

#include <QString>

#include <array>

namespace tessaro {

// An IPv4 address typed as four dotted numbers. A part that is not a number from 0 to 255
// reads as 0 and makes the address invalid; so does an empty text or a count of parts other
// than four.
struct DottedAddress
{
    std::array<quint8, 4> octets{};
    bool valid = false;

    static DottedAddress parse(QStringView text);
    // a * 2^24 + b * 2^16 + c * 2^8 + d, as the banks store an address.
    quint32 value() const;
    QString toString() const;
};

} // namespace tessaro
