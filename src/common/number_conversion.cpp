/*
 * Converts typed text into whole numbers, 32 or 64 bits wide. Both parsers skip leading spaces,
 * take one sign and an optional hexadecimal prefix, then build the magnitude digit by digit with
 * digitValue. Any character that is not a digit of the base is refused, so trailing text fails
 * too.
 */
#include "common/number_conversion.h"

#include <limits>

namespace tessaro {

namespace {

int digitValue(QChar c, int base)
{
    const char16_t u = c.unicode();
    int value = -1;
    if (u >= u'0' && u <= u'9')
        value = u - u'0';
    else if (u >= u'a' && u <= u'f')
        value = u - u'a' + 10;
    else if (u >= u'A' && u <= u'F')
        value = u - u'A' + 10;
    // A letter beyond the base is refused: 'a' in base 10 gives 10, which is not below 10, so the
    // result is -1.
    return value < base ? value : -1;
}

} // namespace

std::optional<qint64> parseWholeNumber64(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && (text[i] == u'$' || text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;
    quint64 magnitude = 0;
    // Negatives are allowed one more in magnitude so that the 64-bit minimum can be read.
    const quint64 limit = negative ? 0x8000000000000000ull : 0x7FFFFFFFFFFFFFFFull;
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        // Checked before multiplying, so the magnitude never passes the limit: magnitude * base +
        // digit stays within limit exactly when magnitude is at most (limit - digit) / base.
        if (digit < 0 || magnitude > (limit - quint64(digit)) / quint64(base))
            return std::nullopt;
        magnitude = magnitude * quint64(base) + quint64(digit);
    }
    if (negative)
        return magnitude == 0x8000000000000000ull ? std::numeric_limits<qint64>::min() : -qint64(magnitude);
    return qint64(magnitude);
}

std::optional<qint32> parseWholeNumber(QStringView text)
{
    qsizetype i = 0;
    while (i < text.size() && text[i] == u' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    int base = 10;
    if (i < text.size() && text[i] == u'$') {
        base = 16;
        ++i;
    } else if (i < text.size() && (text[i] == u'x' || text[i] == u'X')) {
        base = 16;
        ++i;
    } else if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        base = 16;
        i += 2;
    }
    if (i >= text.size())
        return std::nullopt;

    quint64 magnitude = 0;
    // Hexadecimal accepts any eight-digit pattern. Decimal is held to the signed 32-bit range,
    // with one more for a minus.
    const quint64 limit = base == 16 ? 0xFFFFFFFFull : (negative ? 0x80000000ull : 0x7FFFFFFFull);
    for (; i < text.size(); ++i) {
        const int digit = digitValue(text[i], base);
        if (digit < 0)
            return std::nullopt;
        magnitude = magnitude * base + digit;
        if (magnitude > limit)
            return std::nullopt;
    }
    // Example: $FFFFFFFF has magnitude 4294967295 and reads back as -1; with a minus sign it
    // becomes 1.
    qint64 value = base == 16 ? static_cast<qint64>(static_cast<qint32>(static_cast<quint32>(magnitude)))
                              : static_cast<qint64>(magnitude);
    if (negative)
        value = -value;
    return static_cast<qint32>(value);
}

qint32 wholeNumberOrMinusOne(QStringView text)
{
    return parseWholeNumber(text).value_or(-1);
}

} // namespace tessaro
