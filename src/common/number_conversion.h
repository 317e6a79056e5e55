#pragma once

#include <QString>

#include <optional>

namespace tessaro {

// Reads a whole number as the user typed it: decimal, or hexadecimal when introduced by
// "0x", "0X", "$", "x" or "X"; leading blanks and one sign are accepted, nothing may follow.
// Decimal values must fit a signed 32-bit number; hexadecimal ones take up to eight digits
// and wrap into the signed range as the device firmware reads them.
std::optional<qint32> parseWholeNumber(QStringView text);

// The same forms for values wider than 32 bits (storage numbers): decimal and hexadecimal
// both fit a signed 64-bit number, hexadecimal up to sixteen digits without wrapping.
std::optional<qint64> parseWholeNumber64(QStringView text);

// The value the checks work with: the number, or -1 when the text is not a whole number.
qint32 wholeNumberOrMinusOne(QStringView text);

} // namespace tessaro
