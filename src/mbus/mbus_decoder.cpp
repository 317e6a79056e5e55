/*
 * Decodes M-Bus long-frame answers into meter and variable records. Store_Wired_Slave() chooses by
 * the CI byte. A variable data structure gets its header stored and its record chain handed to
 * Decode_Records(). A fixed data structure becomes two counter variables. Any other CI only leaves
 * a note on the meter. Decode_Records() walks the DIF, the DIFEs, the VIF, the VIFEs and the data
 * of each record, fills the variable's raw fields and calls Decode_Value() for its unit and value
 * texts. Most of these texts are written into one TextPool and handed out only when the chain
 * ends, as slices of one shared string. checkLongFrame() and frameFaultText() check and describe
 * the frame around the records.
 */
#include "mbus/mbus_decoder.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

using namespace std::string_view_literals;

namespace tessaro::mbus {

namespace {

// Fixed texts are static UTF-16 literals wrapped without a copy: a record's constant texts cost
// no allocation and no reference counting.
inline QString wrap(const char16_t *text, qsizetype size)
{
    // With no header the QString does not own the characters, as with QString::fromRawData(). So
    // the text must stay valid for as long as any copy of the string lives, which holds for the
    // static literals used here.
    return QString(QStringPrivate(nullptr, const_cast<char16_t *>(text), size));
}

inline QString fixed(std::u16string_view text)
{
    // Only literals with static storage may be passed in; a temporary buffer would leave the
    // string dangling.
    return wrap(text.data(), qsizetype(text.size()));
}

constexpr char16_t hexDigit(unsigned value)
{
    // Only the low nibble counts: hexDigit(0xAB) gives 'B'.
    return u"0123456789ABCDEF"[value & 0x0F];
}

// "$XX" and "$XX " for every byte, built at compile time.
struct ByteTexts
{
    // One more element than the text, still 0 after makeByteTexts(), so each entry stays
    // zero-terminated like an ordinary QString.
    char16_t dollar[256][4] = {};
    char16_t dollarBlank[256][5] = {};
};

constexpr ByteTexts makeByteTexts()
{
    ByteTexts texts;
    for (unsigned b = 0; b < 256; ++b) {
        texts.dollar[b][0] = u'$';
        texts.dollar[b][1] = hexDigit(b >> 4);
        texts.dollar[b][2] = hexDigit(b);
        texts.dollarBlank[b][0] = u'$';
        texts.dollarBlank[b][1] = hexDigit(b >> 4);
        texts.dollarBlank[b][2] = hexDigit(b);
        texts.dollarBlank[b][3] = u' ';
    }
    return texts;
}

// Built at compile time, so dollarText() and the single-byte extension texts point into constant
// data.
constexpr ByteTexts kByteTexts = makeByteTexts();

QString dollarText(quint8 b)
{
    // For 0x0C this is "$0C", shared and never allocated.
    return wrap(kByteTexts.dollar[b], 3);
}

constexpr qsizetype putFixed(char16_t *buffer, std::u16string_view text)
{
    // No terminator is written; the caller keeps count of the length.
    for (std::size_t i = 0; i < text.size(); ++i)
        buffer[i] = text[i];
    return qsizetype(text.size());
}

// Decimal digits of `value`, as QString::number() writes them; returns how many.
qsizetype putUnsigned(char16_t *buffer, unsigned value)
{
    // Ten places hold every 32-bit unsigned value. The do-while writes "0" for zero, and 305 is
    // collected as 5, 0, 3 and copied out as "305".
    char16_t reversed[10];
    qsizetype count = 0;
    do {
        reversed[count++] = char16_t(u'0' + value % 10);
        value /= 10;
    } while (value != 0);
    for (qsizetype i = 0; i < count; ++i)
        buffer[i] = reversed[count - 1 - i];
    return count;
}

// The texts of a telegram's records that are neither fixed nor the same for every record: data
// bytes, values, lists of extension bytes, units with suffixes. A heap block of their own for
// each cost most of a record's decoding and freeing; instead they are written one after the
// other here and handed out at the end of the telegram as slices of one shared block. Each
// slice is followed by a 0, so that it stays terminated like any other QString; a slice that
// is changed later detaches from the block as any shared QString does.
class TextPool
{
public:
    // The buffer starts on the stack in m_local; m_text points either there or into m_heap.
    TextPool() = default;
    Q_DISABLE_COPY_MOVE(TextPool) // the text may point into the object itself

    // Room for up to `room` characters of the next text; close() says for which field of which
    // record it is and how many characters were written. The pointer is valid until the next
    // open() or extend().
    char16_t *open(qsizetype room) { return extend(0, room); }

    // The text opened last, `used` characters written, needs room for `more`: where it is now.
    char16_t *extend(qsizetype used, qsizetype more)
    {
        // The extra 1 is for the 0 that close() writes. grow() keeps m_size + used characters: all
        // closed texts and what has been written of the open one. With m_size 2000, used 40 and
        // more 10, 2051 > 2048, so the capacity grows to max(2051, 4096) = 4096.
        if (m_size + used + more + 1 > m_capacity)
            grow(m_size + used + more + 1, m_size + used);
        // The open text always starts at m_size, so a pointer taken earlier may be stale after a
        // grow; callers take the returned one again.
        return m_text + m_size;
    }

    void close(std::size_t record, QString TVariable_MBus::*field, qsizetype length)
    {
        // Only one text can be open at a time: the next open() starts at m_size again, so a text
        // must be closed before another is opened.
        m_text[m_size + length] = 0;
        // record is an index into the list that handOut() gets, so the list must keep those
        // entries at the same positions until then.
        m_pieces.append({record, field, m_size, length});
        m_size += length + 1;
    }

    // "<prefix><value><suffix>" for `field` of the record at `record`.
    void compose(std::size_t record, QString TVariable_MBus::*field, std::u16string_view prefix, unsigned value,
                 std::u16string_view suffix)
    {
        // The room covers the prefix, ten digits for any unsigned value and the suffix.
        char16_t *out = open(qsizetype(prefix.size() + 10 + suffix.size()));
        qsizetype length = putFixed(out, prefix);
        length += putUnsigned(out + length, value);
        length += putFixed(out + length, suffix);
        close(record, field, length);
    }

    void handOut(VariableList &list) const
    {
        // With nothing pooled, the list is left as it is and no block is allocated.
        if (m_pieces.isEmpty())
            return;
        // The block holds all pieces together with the zero after each one, so every slice is
        // followed by a terminator.
        QString block(m_size, Qt::Uninitialized);
        std::memcpy(block.data_ptr().data(), m_text, sizeof(char16_t) * std::size_t(m_size));
        const QStringPrivate &shared = block.data_ptr();
        for (const Piece &piece : m_pieces) {
            // Each slice copies the block's data pointer and so takes one more reference to it;
            // the block is freed when the last slice releases it.
            QStringPrivate slice(shared); // one more reference to the block
            slice.ptr += piece.offset;
            slice.size = piece.length;
            // Assigns through the member pointer, overwriting any fixed text the field got during
            // decoding, such as DataFieldStr of a variable-length record.
            list[piece.record].*piece.field = QString(std::move(slice));
        }
    }

private:
    struct Piece
    {
        std::size_t record;
        QString TVariable_MBus::*field;
        qsizetype offset;
        qsizetype length;
    };

    void grow(qsizetype needed, qsizetype keep)
    {
        // The capacity at least doubles, so a long telegram needs only a few reallocations.
        m_capacity = std::max(needed, 2 * m_capacity);
        std::unique_ptr<char16_t[]> larger(new char16_t[std::size_t(m_capacity)]);
        // Only the `keep` characters written so far are copied; the rest of the old room holds
        // nothing yet.
        std::memcpy(larger.get(), m_text, sizeof(char16_t) * std::size_t(keep));
        // Replacing m_heap frees any earlier heap buffer; m_local is simply no longer used.
        m_heap = std::move(larger);
        m_text = m_heap.get();
    }

    // Most telegrams fit the buffer on the stack; a long one moves to the heap.
    char16_t m_local[2048];
    std::unique_ptr<char16_t[]> m_heap;
    char16_t *m_text = m_local;
    qsizetype m_size = 0;
    qsizetype m_capacity = 2048;
    // Up to 64 pooled texts are recorded without a heap allocation.
    QVarLengthArray<Piece, 64> m_pieces;
};

// "$XX $YY " for a list of extension bytes; a single byte is a fixed text.
void setExtensionText(TextPool &pool, std::size_t record, TVariable_MBus &variable, QString TVariable_MBus::*field,
                      const quint8 *bytes, int count)
{
    // With no bytes the field keeps its default empty text.
    if (count == 0)
        return;
    if (count == 1) {
        // A single byte uses the static "$XX " text and takes no pool space.
        variable.*field = wrap(kByteTexts.dollarBlank[bytes[0]], 4);
        return;
    }
    // Four characters per byte: the bytes 0x01 and 0x82 give "$01 $82 ".
    char16_t *out = pool.open(count * 4);
    for (int i = 0; i < count; ++i) {
        out[i * 4] = u'$';
        out[i * 4 + 1] = hexDigit(bytes[i] >> 4);
        out[i * 4 + 2] = hexDigit(bytes[i]);
        out[i * 4 + 3] = u' ';
    }
    pool.close(record, field, count * 4);
}

// The bytes in telegram order, two digits each without separators: 0x12 and 0xAB give "12AB".
void setHexPairs(TextPool &pool, std::size_t record, const quint8 *bytes, int count)
{
    if (count == 0)
        return;
    char16_t *out = pool.open(count * 2);
    for (int i = 0; i < count; ++i) {
        out[i * 2] = hexDigit(bytes[i] >> 4);
        out[i * 2 + 1] = hexDigit(bytes[i]);
    }
    pool.close(record, &TVariable_MBus::totdati, count * 2);
}

// --- Data codings --------------------------------------------------------------------------

constexpr int kFixedLength[16] = {0, 1, 2, 3, 4, 4, 6, 8, 0, 1, 2, 3, 4, -1, 6, 0};

// Data fields 0, 8 and 13 get no text here; for 13, setVariableLengthTexts() supplies it.
QString dataFieldText(int dataField)
{
    switch (dataField) {
    case 1:
        return fixed(u"8 Bit Integer"sv);
    case 2:
        return fixed(u"16 Bit Integer"sv);
    case 3:
        return fixed(u"24 Bit Integer"sv);
    case 4:
        return fixed(u"32 Bit Integer"sv);
    case 5:
        return fixed(u"32 Bit Real"sv);
    case 6:
        return fixed(u"48 Bit Integer"sv);
    case 7:
        return fixed(u"64 Bit Integer"sv);
    case 9:
        return fixed(u"2 Digit BCD"sv);
    case 10:
        return fixed(u"4 Digit BCD"sv);
    case 11:
        return fixed(u"6 Digit BCD"sv);
    case 12:
        return fixed(u"8 Digit BCD"sv);
    case 14:
        return fixed(u"12 Digit BCD"sv);
    case 15:
        return fixed(u"Special Function"sv);
    default:
        return {};
    }
}

// Unlike dataFieldText(), this covers data fields 0 and 8 and writes some names in lower case; 13
// and 15 get no text.
QString dataCodingText(int dataField)
{
    switch (dataField) {
    case 0:
        return fixed(u"No data"sv);
    case 1:
        return fixed(u"8 Bit Integer"sv);
    case 2:
        return fixed(u"16 Bit Integer"sv);
    case 3:
        return fixed(u"24 Bit Integer"sv);
    case 4:
        return fixed(u"32 Bit Integer"sv);
    case 5:
        return fixed(u"32 Bit real"sv);
    case 6:
        return fixed(u"48 Bit Integer"sv);
    case 7:
        return fixed(u"64 Bit Integer"sv);
    case 8:
        return fixed(u"Selection for Readout"sv);
    case 9:
        return fixed(u"2 digit BCD"sv);
    case 10:
        return fixed(u"4 digit BCD"sv);
    case 11:
        return fixed(u"6 digit BCD"sv);
    case 12:
        return fixed(u"8 digit BCD"sv);
    case 14:
        return fixed(u"12 digit BCD"sv);
    default:
        return {};
    }
}

// Length and texts of a variable-length (data field 13) record by its LVAR byte: strings up to
// 0xBF, BCD numbers of LVAR-0xC0 and LVAR-0xD0 bytes, binary numbers of LVAR-0xE0 bytes and,
// from 0xF0, binary numbers of 16, 20, 24, 28, 32, 48 and 64 bytes. 0xF7 and above are reserved.
int variableLength(quint8 lvar)
{
    // Examples: 0x05 gives a 5-character string, 0xC3 a 3-byte BCD number, 0xF0 gives 4 * (0xF0 -
    // 0xEC) = 16 bytes and 0xF4 gives 32.
    if (lvar <= 0xBF)
        return lvar;
    if (lvar <= 0xCF)
        return lvar - 0xC0;
    if (lvar <= 0xDF)
        return lvar - 0xD0;
    if (lvar <= 0xEF)
        return lvar - 0xE0;
    if (lvar <= 0xF4)
        return 4 * (lvar - 0xEC);
    if (lvar == 0xF5)
        return 48;
    if (lvar == 0xF6)
        return 64;
    // A length of 0 means that no data bytes follow the LVAR byte.
    return 0;
}

// LVAR 0xF7-0xFA: reserved lengths in the range of the long binary numbers. Nothing says how
// long such a record is, so nothing after it can be found.
constexpr bool endsTheWalk(quint8 lvar)
{
    // For these values variableLength() gives 0; Decode_Records() stores the record and then stops
    // the walk.
    return lvar >= 0xF7 && lvar <= 0xFA;
}

void setVariableLengthTexts(TextPool &pool, std::size_t record, TVariable_MBus &variable, quint8 lvar, int n)
{
    // The count is the byte count from variableLength().
    const unsigned count = unsigned(n);
    constexpr auto dataFieldStr = &TVariable_MBus::DataFieldStr;
    constexpr auto descdim = &TVariable_MBus::descdim;
    if (lvar <= 0xBF) {
        pool.compose(record, dataFieldStr, u"Variable Length - ASCII String with "sv, count, u"characters"sv);
        pool.compose(record, descdim, u"Variable length: ASCII string with "sv, count, u" characters"sv);
    } else if (lvar <= 0xCF) {
        // DataFieldStr counts digits and descdim counts bytes: LVAR 0xC4 gives "with 8 digits" and
        // "with 4 *2 digits".
        pool.compose(record, dataFieldStr, u"Variable Length - Positive BCD Number with "sv, 2 * count, u" digits"sv);
        pool.compose(record, descdim, u"Variable length: Positive BCD number with "sv, count, u" *2 digits"sv);
    } else if (lvar <= 0xDF) {
        pool.compose(record, dataFieldStr, u"Variable Length - Negative BCD Number with "sv, 2 * count, u" digits"sv);
        pool.compose(record, descdim, u"Variable length: Negative BCD number with "sv, count, u" *2 digits"sv);
    } else if (lvar <= 0xF6) {
        pool.compose(record, dataFieldStr, u"Variable Length - Binary Number with "sv, count, u" Bytes"sv);
        pool.compose(record, descdim, u"Variable length: Binary number with "sv, count, u" bytes"sv);
    } else {
        variable.DataFieldStr = fixed(u"Variable Length - Reserved"sv);
        variable.descdim = fixed(u"Variable length: Reserved"sv);
        variable.errata = true;
        variable.sterror =
            endsTheWalk(lvar)
                ? fixed(u"Reserved LVAR: the record's length is unknown, the records after it were not decoded"sv)
                : kNotAnalysable;
    }
}

QString functionText(int functionField)
{
    // The function field is two bits, so 3 is the only value the default case sees from
    // Decode_Records().
    switch (functionField) {
    case 0:
        return fixed(u"Istantaneous value"sv);
    case 1:
        return fixed(u"Maximum value"sv);
    case 2:
        return fixed(u"Minimum value"sv);
    default:
        return fixed(u"Value during error state"sv);
    }
}

// --- The value -----------------------------------------------------------------------------

// A raw value: an exact integer (sign and magnitude) or a real number, scaled by 10^exponent.
struct Number
{
    // When real is set, realValue holds the value and the integer fields are unused.
    bool real = false;
    bool negative = false;
    // When set, the value text shows the raw digits and not a number.
    bool bcdOutOfRange = false; // a BCD digit above 9: the meter's error marking, not a number
    // Unsigned, so every 64-bit value fits, including the magnitude of the most negative one.
    quint64 magnitude = 0;
    long double realValue = 0;
    // The power of ten the raw value is scaled by; the VIF and VIFEs set it later.
    int exponent = 0;
};

quint64 littleEndian(const quint8 *bytes, int count)
{
    quint64 value = 0;
    // The last byte is shifted in first and so ends up most significant: {0x34, 0x12} gives
    // 0x1234. count must be at most 8.
    for (int i = count - 1; i >= 0; --i)
        value = (value << 8) | bytes[i];
    return value;
}

void setSigned(Number &number, qint64 value)
{
    number.negative = value < 0;
    // Negating in unsigned arithmetic keeps the most negative qint64 from overflowing; its
    // magnitude is 2^63.
    number.magnitude = number.negative ? quint64(0) - quint64(value) : quint64(value);
}

// BCD, least significant byte first; an F as the top digit marks a negative number. Any other
// digit above 9 is how meters mark a value they could not measure (A to E, for example "DDDD"
// in an error state): such a value is not a number, see ValueText::BcdDigits.
void setBcd(Number &number, const quint8 *bytes, int count, bool negate)
{
    quint64 value = 0;
    bool negative = false;
    unsigned outOfRange = 0;
    // Bytes are read from the last one down, two digits each. {0x45, 0xF1} gives 1 first, from the
    // F-marked top byte, and then 1 * 100 + 45 = 145, negative.
    for (int i = count - 1; i >= 0; --i) {
        const unsigned high = bytes[i] >> 4;
        const unsigned low = bytes[i] & 0x0F;
        if (i == count - 1 && high == 0x0F) {
            negative = true;
            // A digit plus 6 reaches 16 only for digits 10 to 15, so bit 4 of the OR marks any
            // digit above 9; the F marker itself is not tested.
            outOfRange |= low + 6; // bit 4 set for a digit above 9
            value = low;
        } else {
            outOfRange |= (high + 6) | (low + 6);
            value = value * 100 + high * 10 + low;
        }
    }
    number.bcdOutOfRange = outOfRange & 0x10;
    // LVAR 0xD0 to 0xDF passes negate; an F marker then cancels it. A zero value is never
    // negative.
    number.negative = negative != negate && value != 0;
    number.magnitude = value;
}

// A binary number of `count` bytes (at most 8), least significant first, two's complement.
void setBinary(Number &number, const quint8 *bytes, int count)
{
    quint64 value = littleEndian(bytes, count);
    // Sign extension for 1 to 7 bytes: the 3 bytes FF FF FF give -1. Eight bytes need none, and
    // zero bytes give 0.
    if (count > 0 && count < 8 && (bytes[count - 1] & 0x80))
        value |= ~quint64(0) << (8 * count);
    setSigned(number, qint64(value));
}

// data must have at least 8 readable bytes, since the fixed codings read their full width whatever
// the record's length; Decode_Records() pads with zeros for this.
Number rawValue(int dataField, int lvar, const quint8 *data, int length)
{
    Number number;
    switch (dataField) {
    case 1:
        setSigned(number, qint8(data[0]));
        break;
    case 2:
        setSigned(number, qint16(littleEndian(data, 2)));
        break;
    case 3:
        // XORing and then subtracting the sign bit sign-extends 24 bits: 0xFFFFFF gives 0x7FFFFF -
        // 0x800000 = -1.
        setSigned(number, (qint64(littleEndian(data, 3)) ^ 0x800000) - 0x800000);
        break;
    case 4:
        setSigned(number, qint32(quint32(littleEndian(data, 4))));
        break;
    case 6:
        setSigned(number, (qint64(littleEndian(data, 6)) ^ 0x800000000000) - 0x800000000000);
        break;
    case 7:
        setSigned(number, qint64(littleEndian(data, 8)));
        break;
    case 5: {
        // The float's bits are copied, not converted, so every bit pattern, including NaN, keeps
        // its meaning.
        const quint32 bits = quint32(littleEndian(data, 4));
        float f;
        std::memcpy(&f, &bits, sizeof f);
        number.real = true;
        number.realValue = f;
        break;
    }
    case 9:
        setBcd(number, data, 1, false);
        break;
    case 10:
        setBcd(number, data, 2, false);
        break;
    case 11:
        setBcd(number, data, 3, false);
        break;
    case 12:
        setBcd(number, data, 4, false);
        break;
    case 14:
        setBcd(number, data, 6, false);
        break;
    case 13:
        // Only BCD of up to 9 bytes (at most 18 digits, within quint64) and binary of up to 8
        // bytes become numbers. Other variable-length codings keep magnitude 0;
        // valueTextOfCoding() gives strings and binaries of 9 to 64 bytes their own texts.
        if (lvar >= 0xC0 && lvar <= 0xC9)
            setBcd(number, data, lvar - 0xC0, false);
        else if (lvar >= 0xD0 && lvar <= 0xD9)
            setBcd(number, data, lvar - 0xD0, true);
        else if (lvar >= 0xE0 && lvar <= 0xE8)
            setBinary(number, data, length);
        break;
    default:
        break;
    }
    return number;
}

// Room formatNumber() needs besides the decimal separator: sign, 15 digits, up to five leading
// zeros after "0" or an exponent of up to five characters.
constexpr qsizetype kNumberRoom = 32;

// The number in the general format: up to 15 significant digits, shortest form, the locale's
// decimal separator, scientific notation ("1.5E20", "1E-7") below 1E-5 and from 1E15 on.
// Writes at most kNumberRoom characters plus the separator into `buffer`; returns how many.
qsizetype formatNumber(const Number &number, const QString &decimalPoint, char16_t *buffer)
{
    // The result is built as a digit string plus a power of ten, then laid out in one of four
    // forms. For an integer, magnitude 1234567 with exponent -3 gives digits "1234567", point 3
    // and "1234.567", using the locale's separator.
    qsizetype length = 0;
    char digits[32];
    int count = 0;
    int exponent = number.exponent; // value = digits * 10^exponent
    bool negative = number.negative;

    if (number.real) {
        long double value = number.realValue;
        // A real value is scaled in long double before the 15 significant digits are taken.
        for (int e = exponent; e > 0; --e)
            value *= 10;
        for (int e = exponent; e < 0; ++e)
            value /= 10;
        if (std::isnan(value))
            return putFixed(buffer, u"NAN"sv);
        if (std::isinf(value))
            return putFixed(buffer, value < 0 ? u"-INF"sv : u"INF"sv);
        // Zero, including negative zero, prints as "0" without a sign.
        if (value == 0)
            return putFixed(buffer, u"0"sv);
        negative = value < 0;
        // 15 significant digits of the scaled value: d.dddddddddddddde[+-]x
        char text[64];
        // Precision 14 after the point gives 15 significant digits. For 1234.5 the text is
        // "1.23450000000000e+03", which yields 15 digits and exponent 3 - 14 = -11.
        const auto written =
            std::to_chars(text, text + sizeof text - 1, double(std::fabs(value)), std::chars_format::scientific, 14);
        *written.ptr = 0;
        for (const char *p = text; *p && *p != 'e'; ++p) {
            if (*p != '.')
                digits[count++] = *p;
        }
        exponent = std::atoi(std::strchr(text, 'e') + 1) - (count - 1);
    } else {
        if (number.magnitude == 0)
            return putFixed(buffer, u"0"sv);
        char reversed[24];
        for (quint64 m = number.magnitude; m != 0; m /= 10)
            reversed[count++] = char('0' + m % 10);
        for (int i = 0; i < count; ++i)
            digits[i] = reversed[count - 1 - i];
        // Rounds to 15 digits on the 16th. 1234567890123456789 keeps "123456789012345", rounds to
        // "...346" and adds 4 to the exponent, which prints as "1.23456789012346E18".
        if (count > 15) {
            const bool roundUp = digits[15] >= '5';
            exponent += count - 15;
            count = 15;
            if (roundUp) {
                int i = count - 1;
                while (i >= 0 && digits[i] == '9') {
                    digits[i] = '0';
                    --i;
                }
                if (i >= 0) {
                    ++digits[i];
                } else {
                    digits[0] = '1';
                    ++exponent;
                    for (int j = 1; j < count; ++j)
                        digits[j] = '0';
                }
            }
        }
    }
    // Trailing zeros move into the exponent: in the real example, ten zeros leave digits "12345"
    // with exponent -1, so point is 3 and the text is "1234.5".
    while (count > 1 && digits[count - 1] == '0') {
        --count;
        ++exponent;
    }
    const int point = count - 1 + exponent; // decimal exponent of the first digit
    if (negative)
        buffer[length++] = u'-';
    auto putDecimalPoint = [&] {
        for (const QChar c : decimalPoint)
            buffer[length++] = c.unicode();
    };
    // Scientific form when the first digit's exponent is below -5 or at least 15: magnitude 15
    // with exponent -7 has point -6 and prints "1.5E-6".
    if (point < -5 || point >= 15) {
        buffer[length++] = char16_t(digits[0]);
        if (count > 1) {
            putDecimalPoint();
            for (int i = 1; i < count; ++i)
                buffer[length++] = char16_t(digits[i]);
        }
        buffer[length++] = u'E';
        int e = point;
        if (e < 0) {
            buffer[length++] = u'-';
            e = -e;
        }
        if (e >= 100)
            buffer[length++] = char16_t(u'0' + e / 100);
        if (e >= 10)
            buffer[length++] = char16_t(u'0' + e / 10 % 10);
        buffer[length++] = char16_t(u'0' + e % 10);
    } else if (exponent >= 0) {
        for (int i = 0; i < count; ++i)
            buffer[length++] = char16_t(digits[i]);
        for (int i = 0; i < exponent; ++i)
            buffer[length++] = u'0';
    } else if (point >= 0) {
        for (int i = 0; i <= point; ++i)
            buffer[length++] = char16_t(digits[i]);
        putDecimalPoint();
        for (int i = point + 1; i < count; ++i)
            buffer[length++] = char16_t(digits[i]);
    } else {
        buffer[length++] = u'0';
        putDecimalPoint();
        for (int i = point + 1; i < 0; ++i)
            buffer[length++] = u'0';
        for (int i = 0; i < count; ++i)
            buffer[length++] = char16_t(digits[i]);
    }
    return length;
}

// --- Time points ---------------------------------------------------------------------------

void putTwoDigits(char16_t *&out, unsigned value)
{
    // A value of 100 or more gets a third digit, as the 7-bit years 100 to 127 do; 5 is written
    // "05".
    if (value >= 100) {
        *out++ = char16_t(u'0' + value / 100);
        value %= 100;
    }
    *out++ = char16_t(u'0' + value / 10);
    *out++ = char16_t(u'0' + value % 10);
}

unsigned yearOf(quint8 low, quint8 high)
{
    // Three year bits from the top of the low byte and four from the top of the high byte: low
    // 0xFF and high 0x2C give 7 | (2 << 3) = 23.
    return unsigned(low >> 5) | unsigned((high >> 4) << 3);
}

// day "/" month "/" year from a type G pair of bytes.
void putDate(char16_t *&out, quint8 low, quint8 high)
{
    // Day in the low 5 bits, month in the low 4 bits of the high byte: 0xFF, 0x2C prints
    // "31/12/23".
    putTwoDigits(out, low & 0x1F);
    *out++ = u'/';
    putTwoDigits(out, high & 0x0F);
    *out++ = u'/';
    putTwoDigits(out, yearOf(low, high));
}

// The time point writers below write at most this many characters and return how many.
constexpr qsizetype kTimePointRoom = 48;

qsizetype dateTypeG(const quint8 *b, char16_t *buffer)
{
    char16_t *out = buffer;
    putDate(out, b[0], b[1]);
    return out - buffer;
}

qsizetype dateTimeTypeF(const quint8 *b, char16_t *buffer)
{
    char16_t *out = buffer;
    // Type F: minute in b[0], hour in b[1], date in b[2] and b[3], printed as "dd/mm/yy hh:mm".
    putDate(out, b[2], b[3]);
    *out++ = u' ';
    putTwoDigits(out, b[1] & 0x1F);
    *out++ = u':';
    putTwoDigits(out, b[0] & 0x3F);
    return out - buffer;
}

qsizetype timeTypeJ(const quint8 *b, char16_t *buffer)
{
    char16_t *out = buffer;
    // Type J: hours in b[2], minutes in b[1], seconds in b[0], printed as "hh:mm:ss".
    putTwoDigits(out, b[2] & 0x1F);
    *out++ = u':';
    putTwoDigits(out, b[1] & 0x3F);
    *out++ = u':';
    putTwoDigits(out, b[0] & 0x3F);
    return out - buffer;
}

qsizetype dateTimeTypeI(const quint8 *b, char16_t *buffer)
{
    static constexpr std::u16string_view weekdays[8] = {u""sv,          u"Monday "sv, u"Tuesday "sv,  u"Wednesday "sv,
                                                        u"Thursday "sv, u"Friday "sv, u"Saturday "sv, u"Sunday "sv};
    char16_t *out = buffer;
    // The weekday comes from the top three bits of the hour byte; 0 prints no weekday.
    for (const char16_t c : weekdays[b[2] >> 5])
        *out++ = c;
    putDate(out, b[3], b[4]);
    *out++ = u' ';
    putTwoDigits(out, b[2] & 0x1F);
    *out++ = u':';
    putTwoDigits(out, b[1] & 0x3F);
    *out++ = u':';
    putTwoDigits(out, b[0] & 0x3F);
    return out - buffer;
}

// --- VIF tables ----------------------------------------------------------------------------

struct Unit
{
    // Unit text; empty where Decode_Value() or the record supplies it.
    std::u16string_view text;
    // Power of ten the raw value is multiplied by.
    int exponent = 0;
    int code = 0; // type_data of a primary VIF, VIFE code of an 0xFB/0xFD VIFE (0 for none)
};

constexpr std::u16string_view kSecondsToDays(unsigned nn, const std::u16string_view (&t)[4])
{
    // The low two bits choose seconds, minutes, hours or days.
    return t[nn & 3];
}

Unit primaryUnit(quint8 vif)
{
    // The extension bit is masked off, so 0x13 and 0x93 read alike. For 0x13, volume with n = 3
    // gives exponent -3, and a raw 1234 reads as 1.234 m3.
    const unsigned v = vif & 0x7F;
    const int n = int(v & 7);
    const int nn = int(v & 3);
    static constexpr std::u16string_view onTime[4] = {u"On Time Seconds"sv, u"On Time Minutes"sv, u"On Time Hours"sv,
                                                      u"On Time Days"sv};
    static constexpr std::u16string_view operatingTime[4] = {u"Operating Time Seconds"sv, u"Operating Time Minutes"sv,
                                                             u"Operating Time Hours"sv, u"Operating Time Days"sv};
    static constexpr std::u16string_view averaging[4] = {u"Averaging Duration Seconds"sv,
                                                         u"Averaging Duration Minutes"sv, u"Averaging Duration Hours"sv,
                                                         u"Averaging Duration Days"sv};
    static constexpr std::u16string_view actuality[4] = {u"Actuality Duration Seconds"sv,
                                                         u"Actuality Duration Minutes"sv, u"Actuality Duration Hours"sv,
                                                         u"Actuality Duration Days"sv};
    if (v <= 0x07)
        return {u"Energy Wh"sv, n - 3, 0};
    if (v <= 0x0F)
        return {u"Energy J"sv, n, 1};
    if (v <= 0x17)
        return {u"Volume m3"sv, n - 6, 2};
    if (v <= 0x1F)
        return {u"Mass kg"sv, n - 3, 3};
    // Durations carry no exponent; the low bits choose the time unit of the text.
    if (v <= 0x23)
        return {kSecondsToDays(nn, onTime), 0, 4};
    if (v <= 0x27)
        return {kSecondsToDays(nn, operatingTime), 0, 5};
    if (v <= 0x2F)
        return {u"Power W"sv, n - 3, 6};
    if (v <= 0x37)
        return {u"Power J/h"sv, n, 7};
    if (v <= 0x3F)
        return {u"Volume Flow m3/h"sv, n - 6, 8};
    if (v <= 0x47)
        return {u"Volume Flow ext. m3/min"sv, n - 7, 9};
    if (v <= 0x4F)
        return {u"Volume Flow ext. m3/s"sv, n - 9, 10};
    if (v <= 0x57)
        return {u"Mass Flow kg/h"sv, n - 3, 11};
    if (v <= 0x5B)
        return {u"Flow Temperature \u00B0C"sv, nn - 3, 12};
    if (v <= 0x5F)
        return {u"Return Temperature \u00B0C"sv, nn - 3, 13};
    if (v <= 0x63)
        return {u"Temperature Difference K"sv, nn - 3, 14};
    if (v <= 0x67)
        return {u"External Temperature \u00B0C"sv, nn - 3, 15};
    if (v <= 0x6B)
        return {u"Pressure bar"sv, nn - 3, 16};
    // Time points: Decode_Value() sets the text and the value format by data field.
    if (v <= 0x6D)
        return {u""sv, 0, 20}; // time point: text by data field
    if (v == 0x6E)
        return {u"Units for H.C.A."sv, 0, 22};
    if (v == 0x6F)
        return {u""sv, 0, 0xFFFF};
    if (v <= 0x73)
        return {kSecondsToDays(nn, averaging), 0, 17};
    if (v <= 0x77)
        return {kSecondsToDays(nn, actuality), 0, 18};
    if (v == 0x78)
        return {u"Fabrication No"sv, 0, 23};
    if (v == 0x79)
        return {u"Identification"sv, 0, 24};
    if (v == 0x7A)
        return {u"Bus Address"sv, 0, 25};
    // 0xFB and 0xFD after masking: the text comes from the first VIFE in Decode_Value(). A plain
    // 0x7B or 0x7D without VIFEs keeps an empty text.
    if (v == 0x7B || v == 0x7D)
        return {u""sv, 0, 19};
    // Plain-text VIF: the unit text itself travels in the record, and Decode_Records() stores it
    // in VIF_ASCII.
    if (v == 0x7C)
        return {u"Vif in following String"sv, 0, 21};
    if (v == 0x7E)
        return {u"Any VIF"sv, 0, 0xFFFF};
    return {u"Manufacturer Specific"sv, 0, 0xFFFF};
}

// First VIFE after VIF 0xFD.
Unit extensionUnitFD(quint8 vife)
{
    // The extension bit is masked off as in primaryUnit().
    const unsigned v = vife & 0x7F;
    const int nn = int(v & 3);
    static constexpr std::u16string_view storageInterval[4] = {
        u"Storage Interval Second(s)"sv, u"Storage Interval Minute(s)"sv, u"Storage Interval Hour(s)"sv,
        u"Storage Interval Day(s)"sv};
    static constexpr std::u16string_view sinceReadout[4] = {
        u"Duration Since Last Readout Second(s)"sv, u"Duration Since Last Readout Minute(s)"sv,
        u"Duration Since Last Readout Hour(s)"sv, u"Duration Since Last Readout Day(s)"sv};
    static constexpr std::u16string_view tariffDuration[4] = {
        u""sv, u"Duration of Tariff Minute(s)"sv, u"Duration of Tariff Hour(s)"sv, u"Duration of Tariff Day(s)"sv};
    static constexpr std::u16string_view tariffPeriod[4] = {
        u"Period of Tariff Second(s)"sv, u"Period of Tariff Minute(s)"sv, u"Period of Tariff Hour(s)"sv,
        u"Period of Tariff Day(s)"sv};
    static constexpr std::u16string_view nominalPeriod[4] = {
        u"Period of Nominal Data Transmissions Second(s)"sv, u"Period of Nominal Data Transmissions Minute(s)"sv,
        u"Period of Nominal Data Transmissions Hour(s)"sv, u"Period of Nominal Data Transmissions Day(s)"sv};
    static constexpr std::u16string_view sinceCumulation[4] = {
        u"Duration Since Last Cumulation Hour(s)"sv, u"Duration Since Last Cumulation Day(s)"sv,
        u"Duration Since Last Cumulation Month(s)"sv, u"Duration Since Last Cumulation Year(s)"sv};
    static constexpr std::u16string_view batteryTime[4] = {
        u"Operating Time Battery Hour(s)"sv, u"Operating Time Battery Day(s)"sv, u"Operating Time Battery Month(s)"sv,
        u"Operating Time Battery Year(s)"sv};
    static constexpr std::u16string_view single[0x20] = {
        u""sv,
        u""sv,
        u""sv,
        u""sv,
        u""sv,
        u""sv,
        u""sv,
        u""sv,
        u"Unique message Identification"sv,
        u"Device Type"sv,
        u"Manufacturer"sv,
        u"Parameter Set Identification"sv,
        u"Model Version"sv,
        u"Hardware Version Number"sv,
        u"Metrology (Firmware) Version Number"sv,
        u"Other Software Version Number"sv,
        u"Customer LOcation"sv,
        u"Customer"sv,
        u"Access Code User"sv,
        u"Access Code Operator"sv,
        u"Access Code System Operator"sv,
        u"Access Code Developer"sv,
        u"Password"sv,
        u"Error Flag (Binary)"sv,
        u"Error Mask"sv,
        u"Security Key"sv,
        u"Digital Output (Binary)"sv,
        u"Digital Input (Binary)"sv,
        u"Baudrate [Baud]"sv,
        u"Responce Delay Time [Bit-Times]"sv,
        u"Retry"sv,
        u"Remote Control (Device Specific e.g. Gas Value)"sv,
    };
    // Parallel to single. Entries 0 to 7 of both tables are never used, because those values
    // return as credit or debit above.
    static constexpr int singleCodes[0x20] = {0,  0,  0,  0,  0,  0,  0,  0,  3,  4,   5,  6,  7,  8,  9,  10,
                                              11, 12, 13, 14, 15, 16, 17, 18, 19, 126, 20, 21, 22, 23, 24, 127};
    // Currency amounts are scaled by nn - 3: VIFE 0x02 gives exponent -1.
    if (v <= 0x03)
        return {u"Credit of (currency units)"sv, nn - 3, 1};
    if (v <= 0x07)
        return {u"Debit of (currency units)"sv, nn - 3, 2};
    if (v <= 0x1F)
        return {single[v], 0, singleCodes[v]};
    switch (v) {
    case 0x20:
        return {u"First Storage Number for Cyclic Storage"sv, 0, 25};
    case 0x21:
        return {u"Last Storage Number for Cyclic Storage"sv, 0, 26};
    case 0x22:
        return {u"Size of Storage Block"sv, 0, 27};
    case 0x24:
    case 0x25:
    case 0x26:
    case 0x27:
        return {storageInterval[nn], 0, 28};
    case 0x28:
        return {u"Storage Interval Month(s)"sv, 0, 29};
    case 0x29:
        return {u"Storage Interval Year(s)"sv, 0, 30};
    case 0x2A:
        return {u"Operator Specific Data"sv, 0, 128};
    case 0x2B:
        return {u"Time Point Second (0 to 59)"sv, 0, 129};
    case 0x2C:
    case 0x2D:
    case 0x2E:
    case 0x2F:
        return {sinceReadout[nn], 0, 31};
    case 0x30:
        return {u"Start (Date/Time) of Tariff"sv, 0, 32};
    case 0x31:
    case 0x32:
    case 0x33:
        // 0x30 has its own case, so only nn 1 to 3 reach tariffDuration and its empty first entry
        // is never read.
        return {tariffDuration[nn], 0, 33};
    case 0x34:
    case 0x35:
    case 0x36:
    case 0x37:
        return {tariffPeriod[nn], 0, 34};
    case 0x38:
        return {u"Period of Tariff Month(s)"sv, 0, 35};
    case 0x39:
        return {u"Period of Tariff Year(s)"sv, 0, 36};
    case 0x3A:
        return {u"Dimensionless / No VIF"sv, 0, 37};
    case 0x3B:
        return {u"Data Container for Wireless M-Bus Protocol"sv, 0, 130};
    case 0x3C:
    case 0x3D:
    case 0x3E:
    case 0x3F:
        return {nominalPeriod[nn], 0, 131};
    case 0x60:
        return {u"Reset Counter"sv, 0, 40};
    case 0x61:
        return {u"Cumulation Counter"sv, 0, 41};
    case 0x62:
        return {u"Control Signal"sv, 0, 42};
    case 0x63:
        return {u"Day of Week"sv, 0, 43};
    case 0x64:
        return {u"Week Number"sv, 0, 44};
    case 0x65:
        return {u"Time Point of Day Change"sv, 0, 45};
    case 0x66:
        return {u"State of Parameter Activation"sv, 0, 46};
    case 0x67:
        return {u"Special Supplier Information"sv, 0, 47};
    case 0x68:
    case 0x69:
    case 0x6A:
    case 0x6B:
        return {sinceCumulation[nn], 0, 48};
    case 0x6C:
    case 0x6D:
    case 0x6E:
    case 0x6F:
        return {batteryTime[nn], 0, 49};
    case 0x70:
        return {u"Date and Time of Battery Change"sv, 0, 50};
    case 0x71:
        return {u"RF Level Units: dBm"sv, 0, 132};
    case 0x72:
        return {u"Daylight Savings (Beginning, Ending, Deviation) Data Type K"sv, 0, 133};
    case 0x73:
        return {u"Listening Window Management Data Type L"sv, 0, 134};
    case 0x74:
        return {u"Remaining Battery Life Time (Days)"sv, 0, 135};
    case 0x75:
        return {u"Number Times the Meter Was Stopped"sv, 0, 136};
    default:
        break;
    }
    if (v >= 0x40 && v <= 0x4F)
        return {u"Electric Units Volts"sv, int(v & 0x0F) - 9, 38};
    if (v >= 0x50 && v <= 0x5F)
        return {u"Electric Units A"sv, int(v & 0x0F) - 12, 39};
    // Code 0 here means that no VIFE code is recorded, so a later combinable VIFE can set
    // Type_Data_Vife.
    return {u"Reserved"sv, 0, 0};
}

// First VIFE after VIF 0xFB.
Unit extensionUnitFB(quint8 vife)
{
    const unsigned v = vife & 0x7F;
    // n, nn and nnn are the low one, two and three bits that pick the scale of each group.
    const int n = int(v & 1);
    const int nn = int(v & 3);
    const int nnn = int(v & 7);
    switch (v) {
    case 0x00:
    case 0x01:
        return {u"Energy MWh"sv, n - 1, 51};
    case 0x02:
    case 0x03:
        return {u"Reactive Energy kVARh"sv, n, 137};
    case 0x04:
    case 0x05:
        return {u"Apparent Energy kVAh"sv, n, 138};
    case 0x08:
    case 0x09:
        return {u"Energy GJ"sv, n - 1, 52};
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x0F:
        return {u"Energy MCal"sv, nn - 1, 139};
    case 0x10:
    case 0x11:
        // Volume in m3 scaled by 10^2 or 10^3.
        return {u"Volume m3"sv, n + 2, 53};
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
        return {u"Reactive Power kVAR"sv, nn - 3, 140};
    case 0x18:
    case 0x19:
        return {u"Volume t"sv, n + 2, 54};
    case 0x1A:
    case 0x1B:
        return {u"Relative Humidity %"sv, n - 1, 141};
    case 0x20:
        return {u"Volume Feet 3"sv, 0, 142};
    case 0x21:
        return {u"Volume 0,1 Feet 3"sv, 0, 55};
    case 0x22:
        return {u"Volume 0,1 American Gallon"sv, 0, 56};
    case 0x23:
        return {u"Volume 1 American Gallon"sv, 0, 57};
    case 0x24:
        return {u"Volume Flow 0,001 American Gallon/min"sv, 0, 58};
    case 0x25:
        return {u"Volume Flow 1 American Gallon/min"sv, 0, 59};
    case 0x26:
        return {u"Volume Flow 1 American Gallon/h"sv, 0, 60};
    case 0x28:
    case 0x29:
        return {u"Power MW"sv, n - 1, 61};
    case 0x2A:
        return {u"Phase U-U (Volt. to Volt.)"sv, 0, 143};
    case 0x2B:
        return {u"Phase U-I (Volt. to Current)"sv, 0, 144};
    case 0x2C:
    case 0x2D:
    case 0x2E:
    case 0x2F:
        return {u"Frequency Hz"sv, nn - 3, 145};
    case 0x30:
    case 0x31:
        return {u"Power GJ/h"sv, n - 1, 62};
    case 0x34:
    case 0x35:
    case 0x36:
    case 0x37:
        return {u"Apparent Power kVA"sv, nn - 3, 146};
    default:
        break;
    }
    if (v >= 0x58 && v <= 0x5B)
        return {u"Flow Temperature \u00B0F"sv, nn - 3, 63};
    if (v >= 0x5C && v <= 0x5F)
        return {u"Return Temperature \u00B0F"sv, nn - 3, 64};
    if (v >= 0x60 && v <= 0x63)
        return {u"Temperature Difference \u00B0F"sv, nn - 3, 65};
    if (v >= 0x64 && v <= 0x67)
        return {u"External Temperature \u00B0F"sv, nn - 3, 66};
    if (v >= 0x70 && v <= 0x73)
        return {u"Cold / Warm Temperature Limit \u00B0F"sv, nn - 3, 67};
    if (v >= 0x74 && v <= 0x77)
        return {u"Cold / Warm Temperature Limit \u00B0C"sv, nn - 3, 68};
    // 0x78 to 0x7F: active power with exponents -3 to 4 from the low three bits.
    if (v >= 0x78)
        return {u"Cum. Max. of Active Power W"sv, nnn - 3, 69};
    return {u"Reserved"sv, 0, 0};
}

// A combinable VIFE: its suffix, its scaling, its code and whether its value is a date.
struct Suffix
{
    // Appended straight after the unit text, hence the leading " - ".
    std::u16string_view text;
    int exponent = 0;
    int code = 0;
    // Set when the record's value is a date or time and not a quantity.
    bool dated = false;
};

Suffix combinableSuffix(quint8 vife)
{
    const unsigned v = vife & 0x7F;
    static constexpr std::u16string_view errors[0x20] = {
        u" - None"sv,
        u" - Too Many DIFEs"sv,
        u" - Storage Number not Implemented"sv,
        u" - Unit Number not Implemented"sv,
        u" - Tariff Number not Implemented"sv,
        u" - Function not Implemented"sv,
        u" - Data Class not Implemented"sv,
        u" - Data Size not Implemented"sv,
        u""sv,
        u""sv,
        u""sv,
        u" - Too Many VIFEs"sv,
        u" - Illegal VIF-Group"sv,
        u" - Illegal VIF-Exponent"sv,
        u" - VIF / DIF Mismatch"sv,
        u" - Unimplemented Action"sv,
        u""sv,
        u""sv,
        u""sv,
        u""sv,
        u""sv,
        u" - No Data Available (Undefined Value)"sv,
        u" - Data Overflow"sv,
        u" - Data Underflow"sv,
        u" - Data Error"sv,
        u""sv,
        u""sv,
        u""sv,
        u" - Premature End of Record"sv,
        u""sv,
        u""sv,
        u""sv,
    };
    // Parallel to errors; a 0 marks a reserved VIFE that is answered as " - Reserved".
    static constexpr int errorCodes[0x20] = {108, 109, 110, 111, 112, 113, 114, 115, 0,   0, 0, 116, 117, 118, 119, 120,
                                             0,   0,   0,   0,   0,   121, 122, 123, 124, 0, 0, 0,   125, 0,   0,   0};
    static constexpr std::u16string_view per[0x19] = {
        u" - Per Second"sv,
        u" - Per Minute"sv,
        u" - Per Hour"sv,
        u" - Per Day"sv,
        u" - Per Week"sv,
        u" - Per Month"sv,
        u" - Per Year"sv,
        u" - Per Revolution / Measurement"sv,
        u" - Increment per Input Pulse on Input Channel 0"sv,
        u" - Increment per Input Pulse on Input Channel 1"sv,
        u" - Increment per Output Pulse on Output Channel 0"sv,
        u" - Increment per Output Pulse on Output Channel 1"sv,
        u" - Per Liter"sv,
        u" - Per m3"sv,
        u" - Per kg"sv,
        u" - Per K (Kelvin)"sv,
        u" - Per kWh"sv,
        u" - Per GJ"sv,
        u" - Per kW"sv,
        u" - Per (K*l)(Kelvin * Litre)"sv,
        u" - Per V (Volt)"sv,
        u" - Per (A) (Ampere)"sv,
        u" - Multiplied by s"sv,
        u" - Multiplied by s / V"sv,
        u" - Multiplied by s / A"sv,
    };
    // Codes parallel to per; the two input-channel entries share one code, and so do the two
    // output-channel entries.
    static constexpr int perCodes[0x19] = {70, 71, 72, 73, 74, 75, 76, 77, 78, 78, 79, 79, 80,
                                           81, 82, 83, 84, 85, 86, 87, 88, 89, 90, 91, 92};
    static constexpr std::u16string_view limits[0x10] = {
        u" - Lower Limit Value"sv,
        u" - # of Exceeds of Lower Limit"sv,
        u" - Date(/Time) of Begin of First Lower Limit Exceed"sv,
        u" - Date(/Time) of End of First Lower Limit Exceed"sv,
        u""sv,
        u""sv,
        u" - Date(/Time) of Begin of Last Lower Limit Exceed"sv,
        u" - Date(/Time) of End of Last Lower Limit Exceed"sv,
        u" - Upper Limit Value"sv,
        u" - # of Exceeds of Upper Limit"sv,
        u" - Date(/Time) of Begin of First Upper Limit Exceed"sv,
        u" - Date(/Time) of End of First Upper Limit Exceed"sv,
        u""sv,
        u""sv,
        u" - Date(/Time) of Begin of Last Upper Limit Exceed"sv,
        u" - Date(/Time) of End of Last Upper Limit Exceed"sv,
    };
    static constexpr std::u16string_view durations[0x20] = {
        u" - Duration 00 of First Lower Limit Exceed"sv,
        u" - Duration 01 of First Lower Limit Exceed"sv,
        u" - Duration 02 of First Lower Limit Exceed"sv,
        u" - Duration 03 of First Lower Limit Exceed"sv,
        u" - Duration 00 of Last Lower Limit Exceed"sv,
        u" - Duration 01 of Last Lower Limit Exceed"sv,
        u" - Duration 02 of Last Lower Limit Exceed"sv,
        u" - Duration 03 of Last Lower Limit Exceed"sv,
        u" - Duration 00 of First Upper Limit Exceed"sv,
        u" - Duration 01 of First Upper Limit Exceed"sv,
        u" - Duration 02 of First Upper Limit Exceed"sv,
        u" - Duration 03 of First Upper Limit Exceed"sv,
        u" - Duration 00 of Last Upper Limit Exceed"sv,
        u" - Duration 01 of Last Upper Limit Exceed"sv,
        u" - Duration 02 of Last Upper Limit Exceed"sv,
        u" - Duration 03 of Last Upper Limit Exceed"sv,
        u" - Duration 00 of First"sv,
        u" - Duration 01 of First"sv,
        u" - Duration 02 of First"sv,
        u" - Duration 03 of First"sv,
        u" - Duration 00 of Last"sv,
        u" - Duration 01 of Last"sv,
        u" - Duration 02 of Last"sv,
        u" - Duration 03 of Last"sv,
        u" - Value During Lower Limit Exceed"sv,
        u" - Leakage Values"sv,
        u" - Date(/Time) of Begin of First"sv,
        u" - Date(/Time) of End of First"sv,
        u" - Value During Upper Limit Exceed"sv,
        u" - Overflow Values"sv,
        u" - Date(/Time) of Begin of Last"sv,
        u" - Date(/Time) of End of Last"sv,
    };
    // Parallel to durations; code 102 marks the date entries, which is what sets dated below.
    static constexpr int durationCodes[0x20] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100,
                                                100, 100, 100, 100, 100, 101, 101, 101, 101, 101, 101,
                                                101, 101, 149, 150, 102, 102, 149, 151, 102, 102};
    static constexpr std::u16string_view multiplicative[8] = {
        u" - Moltiplicative Correction Factor: 10^(-6)"sv, u" - Moltiplicative Correction Factor: 10^(-5)"sv,
        u" - Moltiplicative Correction Factor: 10^(-4)"sv, u" - Moltiplicative Correction Factor: 10^(-3)"sv,
        u" - Moltiplicative Correction Factor: 10^(-2)"sv, u" - Moltiplicative Correction Factor: 10^(-1)"sv,
        u" - Moltiplicative Correction Factor: 10^(0)"sv,  u" - Moltiplicative Correction Factor: 10^(1)"sv,
    };
    static constexpr std::u16string_view additive[4] = {
        u" - Additive Correction Constant: 10^(-3) * Unit of VIF"sv,
        u" - Additive Correction Constant: 10^(-2) * Unit of VIF"sv,
        u" - Additive Correction Constant: 10^(-1) * Unit of VIF"sv,
        u" - Additive Correction Constant: 10^(0) * Unit of VIF"sv,
    };

    if (v < 0x20) {
        if (errorCodes[v] == 0)
            return {u" - Reserved"sv, 0, 0};
        return {errors[v], 0, errorCodes[v]};
    }
    if (v <= 0x38)
        return {per[v - 0x20], 0, perCodes[v - 0x20]};
    switch (v) {
    case 0x39:
        return {u" - Start Date (/Time) of"sv, 0, 93};
    case 0x3A:
        return {u" - VIF Contains Uncorrect Unit or Value at Metering Conditions Instead of Converted Unit"sv, 0, 94};
    case 0x3B:
        return {u" - Accumulation Only if Positive Contributions (Forward Flow Contribution)"sv, 0, 95};
    case 0x3C:
        return {u" - Accumulation of abs Value Only if Negative Contributions (Backward Flow)"sv, 0, 96};
    case 0x3D:
        return {u" - Reserved for Alternate non-metric Unit System (according to Annex C)"sv, 0, 147};
    case 0x3E:
        return {u" - Value at Base Conditions"sv, 0, 148};
    case 0x3F:
        return {u" - Reserved"sv, 0, 0};
    case 0x7D:
        // The only combinable VIFE outside the correction factors that changes the scale: 10^3.
        return {u" - Multiplicative Cerrection Factor: 10^(3)"sv, 3, 105};
    case 0x7E:
        return {u" - Future Value"sv, 0, 106};
    case 0x7F:
        return {u" - Next VIFEs and Data of This Block Are Manufacturer Specific"sv, 0, 107};
    default:
        break;
    }
    if (v < 0x50) {
        const unsigned i = v - 0x40;
        if (limits[i].empty())
            return {u" - Reserved"sv, 0, 0};
        // Within each group of four, entries 2 and 3 are dates. Of the rest, even entries are
        // limit values (code 97) and odd ones are counts (code 98): 0x41 gives "# of Exceeds of
        // Lower Limit", 0x42 a date with code 99.
        const bool dated = (i & 3) >= 2;
        return {limits[i], 0, dated ? 99 : ((i & 1) ? 98 : 97), dated};
    }
    if (v < 0x70) {
        const unsigned i = v - 0x50;
        return {durations[i], 0, durationCodes[i], durationCodes[i] == 102};
    }
    if (v < 0x78)
        return {multiplicative[v - 0x70], int(v - 0x70) - 6, 103};
    if (v < 0x7C)
        return {additive[v - 0x78], int(v - 0x78) - 3, 104};
    return {u" - Reserved"sv, 0, 0}; // 0x7C is handled by the caller
}

std::u16string_view phaseExtension(quint8 code)
{
    switch (code & 0x7F) {
    case 1:
        return u" - At Phase L1"sv;
    case 2:
        return u" - At Phase L2"sv;
    case 3:
        return u" - At Phase L3"sv;
    case 4:
        return u" - At Neutral (N)"sv;
    case 5:
        return u" - Between Phase L1 and L2"sv;
    case 6:
        return u" - Between Phase L2 and L3"sv;
    case 7:
        return u" - Between Phase L3 and L1"sv;
    case 16:
        return u" - Accumulation of abs. Value for Both Positive and Negative Contribution (Absolute Count)"sv;
    default:
        // An unknown code appends nothing.
        return {};
    }
}

// The bytes of one record, copied out of the chain. The extension buffer is zero beyond the
// VIFEs read, so looking one VIFE further (the phase extension) never reads stale bytes.
struct Record
{
    // Copied from the chain; bit 7 says that VIFEs follow.
    quint8 vif = 0;
    int vifeCount = 0;
    std::array<quint8, 12> vifes{};
    int dataField = 0;
    // -1 unless the data field is 13.
    int lvar = -1;
    int dataLength = 0;
    const quint8 *data = nullptr; // dataLength bytes, then zeros up to 8 (see Decode_Records)
};

// How the value text of a record is made. The first five may be changed by the VIF and the
// VIFEs; the others come from the coding of the data and stay.
enum class ValueText { Number, DateG, DateTimeF, TimeJ, DateTimeI, String, BcdDigits, HexBytes };

// The coding's own way of showing the value, before the VIF has its say.
ValueText valueTextOfCoding(const Record &record, const Number &number)
{
    // Out-of-range BCD digits win over every other choice, and the VIF cannot change that later.
    if (number.bcdOutOfRange)
        return ValueText::BcdDigits;
    if (record.dataField == 13) {
        if (record.lvar <= 0xBF)
            return ValueText::String;
        // Binary numbers of 9 to 64 bytes, too long for a quint64, are shown as hex.
        if (record.lvar >= 0xE9 && record.lvar <= 0xF6)
            return ValueText::HexBytes;
    }
    return ValueText::Number;
}

constexpr bool isControlByte(quint8 b)
{
    // The C0 controls, DEL and the C1 range.
    return b < 0x20 || (b >= 0x7F && b <= 0x9F);
}

// A string sent last character first, in reading order; a control byte as \xNN. Writes at most
// 4 * count characters.
[[gnu::noinline]] qsizetype putString(const quint8 *bytes, int count, char16_t *out)
{
    qsizetype length = 0;
    // The last byte is printed first: the bytes 'b', 'a' give "ab", and a 0x0A byte gives "\x0A".
    for (int i = count - 1; i >= 0; --i) {
        const quint8 b = bytes[i];
        if (isControlByte(b)) {
            out[length++] = u'\\';
            out[length++] = u'x';
            out[length++] = hexDigit(b >> 4);
            out[length++] = hexDigit(b);
        } else {
            out[length++] = char16_t(b);
        }
    }
    return length;
}

// The nibbles from the most significant down, with "0x" for a binary number: at most
// 2 + 2 * count characters.
[[gnu::noinline]] qsizetype putNibbles(const quint8 *bytes, int count, bool prefix, char16_t *out)
{
    qsizetype length = 0;
    if (prefix) {
        out[length++] = u'0';
        out[length++] = u'x';
    }
    // Starts from the last byte, so the most significant nibble comes first: {0x34, 0x12} with the
    // prefix gives "0x1234".
    for (int i = count - 1; i >= 0; --i) {
        out[length++] = hexDigit(bytes[i] >> 4);
        out[length++] = hexDigit(bytes[i]);
    }
    return length;
}

// Types F and I have an invalid flag in the top bit of the minute byte.
bool flaggedInvalid(ValueText valueText, const quint8 *data)
{
    // data is least significant first here, so the minute byte is data[0] for type F and data[1],
    // after the seconds, for type I.
    return (valueText == ValueText::DateTimeF && (data[0] & 0x80)) ||
           (valueText == ValueText::DateTimeI && (data[1] & 0x80));
}

// The value and the unit of the record at `index` of the list, `variable`.
void Decode_Value(const Record &record, TVariable_MBus &variable, std::size_t index, TextPool &pool,
                  const DecodeEnvironment &environment)
{
    const quint8 vif = record.vif;
    const int dataField = record.dataField;
    const quint8 *data = record.data;
    // rawValue() leaves the exponent at 0; it is set next from the VIF and raised by the VIFEs.
    Number number = rawValue(dataField, record.lvar, data, record.dataLength);

    const Unit primary = primaryUnit(vif);
    variable.type_data = quint16(primary.code);
    number.exponent = primary.exponent;
    std::u16string_view unitText = primary.text;
    ValueText valueText = valueTextOfCoding(record, number);
    int vifeCode = 0;

    const unsigned v = vif & 0x7F;
    // Only data fields 2, 3, 4 and 6 get a time point text and format; other data fields keep the
    // empty unit and a number.
    if (v == 0x6C || v == 0x6D) {
        switch (dataField) {
        case 2:
            unitText = u"Time Point Date (Type G)"sv;
            valueText = ValueText::DateG;
            break;
        case 4:
            unitText = u"Time Point Date and Time (Type F)"sv;
            valueText = ValueText::DateTimeF;
            break;
        case 3:
            unitText = u"Time Point Extended Time Point (Type J)"sv;
            valueText = ValueText::TimeJ;
            break;
        case 6:
            unitText = u"Time Point Extended Date and Time Point (Type I)"sv;
            valueText = ValueText::DateTimeI;
            break;
        default:
            break;
        }
    } else if ((vif == 0xFB || vif == 0xFD) && record.vifeCount > 0) {
        const Unit extension = vif == 0xFD ? extensionUnitFD(record.vifes[0]) : extensionUnitFB(record.vifes[0]);
        unitText = extension.text;
        number.exponent += extension.exponent;
        vifeCode = extension.code;
    }

    // Combinable VIFEs: after the first VIFE of 0xFB/0xFD, otherwise from the first. Their
    // suffixes are written straight after the unit text in the pool.
    char16_t *unit = nullptr;
    qsizetype unitLength = 0;
    // extend() may move the pool's buffer, so `unit` is taken again on every append.
    const auto append = [&](std::u16string_view text) {
        unit = pool.extend(unitLength, qsizetype(text.size()));
        unitLength += putFixed(unit + unitLength, text);
    };
    // Combinable VIFEs are read only when the VIF has its extension bit, and never after 0xFE or
    // 0xFF.
    if ((vif & 0x80) && vif != 0xFE && vif != 0xFF && record.vifeCount > 0) {
        int i = (vif == 0xFB || vif == 0xFD) ? 1 : 0;
        // After 0xFB or 0xFD, more VIFEs follow only if the first one has its extension bit set.
        bool examine = i == 0 || (record.vifes[0] & 0x80);
        while (examine && i < kMaxVifes) {
            const quint8 vife = record.vifes[std::size_t(i)];
            // The unit text is copied into the pool only at the first combinable VIFE, so a record
            // without any keeps its static text.
            if (!unit) {
                unit = pool.open(qsizetype(unitText.size()));
                append(unitText);
            }
            // 0x7C takes the next VIFE as a phase or absolute-count code and appends that code's
            // text.
            if ((vife & 0x7F) == 0x7C) {
                if (i + 1 < kMaxVifes) {
                    ++i;
                    const quint8 extension = record.vifes[std::size_t(i)];
                    append(phaseExtension(extension));
                    examine = extension & 0x80;
                } else {
                    examine = vife & 0x80;
                }
            } else {
                const Suffix suffix = combinableSuffix(vife);
                append(suffix.text);
                number.exponent += suffix.exponent;
                // The first code found wins, so an 0xFB or 0xFD code stays ahead of any suffix
                // code.
                if (vifeCode == 0)
                    vifeCode = suffix.code;
                // A dated suffix turns a number or time point into a date by data field: 2 becomes
                // type G, 4 type F, any other a number. This relies on the enum order, since
                // strings, BCD digits and hex bytes come after DateTimeI and keep their texts.
                if (suffix.dated && valueText <= ValueText::DateTimeI) {
                    valueText = dataField == 2   ? ValueText::DateG
                                : dataField == 4 ? ValueText::DateTimeF
                                                 : ValueText::Number;
                }
                // The VIFEs after 0x7F are the maker's own: none of them is read as ours.
                examine = (vife & 0x80) && (vife & 0x7F) != 0x7F;
            }
            ++i;
        }
    }

    variable.Type_Data_Vife = vifeCode;
    // The unit is closed before the value text is opened, keeping to the pool's one-open-text
    // rule.
    if (unit)
        pool.close(index, &TVariable_MBus::Desc_Type_Data, unitLength);
    else
        variable.Desc_Type_Data = fixed(unitText);

    const QString &decimalPoint = environment.decimalPoint();
    char16_t *out = nullptr;
    qsizetype length = 0;
    // Checked on the raw data bytes before any text is written.
    const bool invalid = flaggedInvalid(valueText, data);
    switch (valueText) {
    case ValueText::Number:
        // Room for the number plus a decimal separator of any length.
        out = pool.open(kNumberRoom + decimalPoint.size());
        length = formatNumber(number, decimalPoint, out);
        break;
    case ValueText::DateG:
        length = dateTypeG(data, out = pool.open(kTimePointRoom));
        break;
    case ValueText::DateTimeF:
        length = dateTimeTypeF(data, out = pool.open(kTimePointRoom));
        break;
    case ValueText::TimeJ:
        length = timeTypeJ(data, out = pool.open(kTimePointRoom));
        break;
    case ValueText::DateTimeI:
        length = dateTimeTypeI(data, out = pool.open(kTimePointRoom));
        break;
    case ValueText::String:
        // Four characters per byte in case every byte is a control byte.
        length = putString(data, record.dataLength, out = pool.open(4 * record.dataLength));
        break;
    case ValueText::BcdDigits:
    case ValueText::HexBytes:
        out = pool.open(2 + 2 * record.dataLength);
        length = putNibbles(data, record.dataLength, valueText == ValueText::HexBytes, out);
        break;
    }
    if (invalid) {
        constexpr std::u16string_view flag = u" (invalid)"sv;
        // The open value text stays in place and grows by the room the flag needs.
        out = pool.extend(length, qsizetype(flag.size()));
        length += putFixed(out + length, flag);
        variable.errata = true;
        variable.sterror = fixed(u"Date/time flagged invalid by the meter"sv);
    } else if (valueText == ValueText::BcdDigits) {
        variable.errata = true;
        variable.sterror = fixed(u"BCD digits out of range"sv);
    }
    // The one close for the value text, whichever form was written.
    pool.close(index, &TVariable_MBus::ValueStr, length);
}

} // namespace

// --- Public operations ---------------------------------------------------------------------

DecodeEnvironment::DecodeEnvironment(const QLocale &locale, const QDateTime &now)
    : m_date(locale.toString(now.date(), QLocale::ShortFormat)),
      m_time(locale.toString(now.time(), QLocale::LongFormat)), m_decimalPoint(locale.decimalPoint())
{
}

FrameFault checkLongFrame(std::span<const quint8> frame)
{
    const qsizetype size = qsizetype(frame.size());
    // The length is checked first, so the fixed positions read below exist.
    if (size < kMinimumAnswerSize || size > kAnswerBufferSize)
        return FrameFault::Length;
    // Both start bytes must be 0x68 and the two L fields must agree.
    if (frame[0] != 0x68 || frame[3] != 0x68 || frame[1] != frame[2])
        return FrameFault::StartBytes;
    if (frame[std::size_t(size - 1)] != 0x16)
        return FrameFault::StopByte;
    quint8 sum = 0;
    // An 8-bit sum from byte 4 up to the byte before the checksum: bytes 08 01 72 there give a
    // checksum of 0x7B.
    for (qsizetype i = 4; i <= size - 3; ++i)
        sum = quint8(sum + frame[std::size_t(i)]);
    if (sum != frame[std::size_t(size - 2)])
        return FrameFault::Checksum;
    return FrameFault::None;
}

// Expects the fault that checkLongFrame() returned for this same frame; the start-byte and
// checksum texts read positions that only the passed length check guarantees.
QString frameFaultText(FrameFault fault, std::span<const quint8> frame)
{
    const auto hex = [](unsigned b) {
        // A byte 10 prints as "0x0A".
        return QStringLiteral("0x") + QString::number(b, 16).toUpper().rightJustified(2, u'0');
    };
    const qsizetype size = qsizetype(frame.size());
    switch (fault) {
    case FrameFault::None:
        return {};
    case FrameFault::Length:
        if (size > kAnswerBufferSize)
            return QStringLiteral("length: %1 bytes, more than the %2 of the answer buffer")
                .arg(size)
                .arg(kAnswerBufferSize);
        return QStringLiteral("length: %1 bytes, a long frame answer has at least %2 bytes")
            .arg(size)
            .arg(kMinimumAnswerSize);
    case FrameFault::StartBytes:
        // Tells a wrong start byte apart from differing L fields.
        if (frame[0] != 0x68 || frame[3] != 0x68)
            return QStringLiteral("start bytes: %1 and %2 where 0x68 and 0x68 belong")
                .arg(hex(frame[0]), hex(frame[3]));
        return QStringLiteral("start bytes: the two L fields differ (%1, %2)").arg(hex(frame[1]), hex(frame[2]));
    case FrameFault::StopByte:
        return QStringLiteral("stop byte: %1 where 0x16 belongs").arg(hex(frame[std::size_t(size - 1)]));
    case FrameFault::Checksum: {
        quint8 sum = 0;
        // Recomputes the sum the same way checkLongFrame() does.
        for (qsizetype i = 4; i <= size - 3; ++i)
            sum = quint8(sum + frame[std::size_t(i)]);
        return QStringLiteral("checksum: computed %1, received %2").arg(hex(sum), hex(frame[std::size_t(size - 2)]));
    }
    }
    return {};
}

QString Trova_Man(quint16 code)
{
    char16_t letters[3];
    for (int i = 0; i < 3; ++i) {
        // Three 5-bit letters from bit 10 down, each plus 64: 0x0443 gives "ABC". A value of 0 or
        // above 26 becomes '?', and bit 15 is ignored.
        const unsigned letter = 64 + ((code >> (10 - 5 * i)) & 0x1F);
        letters[i] = (letter >= 'A' && letter <= 'Z') ? char16_t(letter) : u'?';
    }
    return QString(reinterpret_cast<const QChar *>(letters), 3);
}

QString Decode_Medium(int code)
{
    switch (code) {
    case 0x01:
        return fixed(u"Oil"sv);
    case 0x02:
        return fixed(u"Electricity"sv);
    case 0x03:
        return fixed(u"Gas"sv);
    case 0x04:
        return fixed(u"Heat (outlet)"sv);
    case 0x05:
        return fixed(u"Steam"sv);
    case 0x06:
        return fixed(u"Hot Water"sv);
    case 0x07:
        return fixed(u"Water"sv);
    case 0x08:
        return fixed(u"Heat Cost Allocator."sv);
    case 0x09:
        return fixed(u"Compressed Air"sv);
    case 0x0A:
        return fixed(u"Cooling load meter (outlet)"sv);
    case 0x0B:
        return fixed(u"Cooling load meter (inlet)"sv);
    case 0x0C:
        return fixed(u"Heat (inlet) "sv);
    case 0x0D:
        return fixed(u"Heat/Cooling load meter"sv);
    case 0x0E:
        return fixed(u"Bus/System"sv);
    case 0x0F:
        return fixed(u"Unknown Medium"sv);
    case 0x16:
        return fixed(u"Cold Water"sv);
    case 0x17:
        return fixed(u"Dual Water"sv);
    case 0x18:
        return fixed(u"Pressure"sv);
    case 0x19:
        return fixed(u"A/D Converter"sv);
    default:
        // Every code not listed, including 0x10 to 0x15, reads as "Other".
        return fixed(u"Other"sv);
    }
}

bool Decode_Records(VariableList &list, std::span<const quint8> records, const DecodeEnvironment &environment,
                    ChainEnd *end)
{
    ChainOutcome outcome;
    // The plain form assumes least-significant-first data; end may be null.
    const bool result = Decode_Records(list, records, environment, ByteOrder::LeastSignificantFirst, &outcome);
    if (end)
        *end = outcome.end;
    return result;
}

bool Decode_Records(VariableList &list, std::span<const quint8> records, const DecodeEnvironment &environment,
                    ByteOrder order, ChainOutcome *outcome)
{
    // outcome may be null; otherwise it is reset so a chain that ends at once reports Complete and
    // no manufacturer data.
    if (outcome)
        *outcome = {};
    const std::size_t size = records.size();
    ChainEnd how = ChainEnd::Complete;
    // Data of the record being decoded; zero beyond its data so that the value codings, which
    // read a fixed number of bytes by data field, read zeros where the record had fewer.
    std::array<quint8, kMaxDataBytes + 1 + 8> data{};
    // One pool for the whole chain; its texts reach the variables only through handOut() after the
    // loop.
    TextPool pool;
    std::size_t pos = 0;
    bool result = true;

    // Each pass handles one record and leaves pos on the next DIF, or stops the walk.
    while (pos < size) {
        const quint8 dif = records[pos];
        const int dataField = dif & 0x0F;
        if (dif == 0x0F || dif == 0x1F) {
            // Manufacturer-specific data up to the end; 0x1F also announces another telegram.
            if (outcome)
                outcome->manufacturerData = records.subspan(pos + 1);
            // Only 0x1F makes the result false, telling the caller that more records follow in
            // another telegram.
            if (dif == 0x1F) {
                result = false;
                how = ChainEnd::MoreRecords;
            }
            break;
        }
        // Filler bytes are skipped one by one and create no variable.
        if (dif == 0x2F) { // idle filler
            ++pos;
            continue;
        }
        if (dataField == 15 && !(dif & 0x80))
            break; // 0x3F to 0x7F: nothing after this can be read as records

        // DIFEs: storage nibble, tariff pair and subunit bit each, the first DIFE least significant.
        quint8 difes[kMaxDifes];
        int difeCount = 0;
        bool overLimit = false;
        // Up to kMaxDifes DIFEs are kept; any beyond that are read past and mark the record as not
        // analysable.
        bool extended = dif & 0x80;
        while (extended) {
            if (++pos >= size) {
                how = ChainEnd::Truncated;
                break;
            }
            const quint8 dife = records[pos];
            if (difeCount < kMaxDifes)
                difes[difeCount++] = dife;
            else
                overLimit = true;
            extended = dife & 0x80;
        }
        // After the DIFEs, pos moves to the VIF; a chain that ends there is truncated.
        if (how == ChainEnd::Truncated || ++pos >= size) {
            how = ChainEnd::Truncated;
            break;
        }

        Record record;
        record.vif = records[pos];
        record.dataField = dataField;
        // The plain text starts after the VIF and its length byte.
        const std::size_t textStart = pos + 2;
        int textLength = 0;
        if ((record.vif & 0x7F) == 0x7C) {
            if (++pos >= size) {
                how = ChainEnd::Truncated;
                break;
            }
            // The length byte is followed by that many text bytes, all of which must be inside the
            // chain; pos then rests on the last text byte and any VIFEs come after it.
            textLength = records[pos];
            if (pos + std::size_t(textLength) >= size) {
                how = ChainEnd::Truncated;
                break;
            }
            pos += std::size_t(textLength);
            // A longer text is cut to kMaxPlainTextUnit characters and the record is marked as not
            // analysable.
            if (textLength > kMaxPlainTextUnit) {
                overLimit = true;
                textLength = kMaxPlainTextUnit;
            }
        }
        extended = record.vif & 0x80;
        while (extended) {
            if (++pos >= size) {
                how = ChainEnd::Truncated;
                break;
            }
            const quint8 vife = records[pos];
            if (record.vifeCount < kMaxVifes)
                record.vifes[std::size_t(record.vifeCount++)] = vife;
            else
                overLimit = true;
            extended = vife & 0x80;
        }
        if (how == ChainEnd::Truncated)
            break;

        // Data bytes by data field, for example 6 for field 14; for field 13 the LVAR byte
        // decides.
        int length = kFixedLength[dataField];
        if (dataField == 13) {
            if (++pos >= size) {
                how = ChainEnd::Truncated;
                break;
            }
            record.lvar = records[pos];
            length = variableLength(quint8(record.lvar));
        }
        // Data fields 0x8F to 0xFF carry no data here: the DIFEs, the VIF and the VIFEs are read
        // past and no variable is made.
        if (dataField == 15) { // 0x8F to 0xFF: skipped
            ++pos;
            continue;
        }
        // The data occupies pos + 1 to pos + length, so its last byte must lie inside the chain.
        if (pos + std::size_t(length) >= size) {
            how = ChainEnd::Truncated;
            break;
        }
        const quint8 *first = records.data() + pos + 1;
        pos += std::size_t(length);
        // These two cases end the walk with the end still Complete, and no variable is made for
        // the record.
        if (dataField == 8)
            break; // selection for readout: a request, not data
        if ((record.vif & 0x7F) == 0x7E)
            break; // "any VIF" belongs in requests too

        // Fixed before emplace_back(), so that the pool's pieces name this variable.
        const std::size_t index = list.size();
        TVariable_MBus &variable = list.emplace_back();
        variable.Is_BCD = dataField == 9 || dataField == 10 || dataField == 11 || dataField == 12 || dataField == 14;
        variable.DataFieldStr = dataFieldText(dataField);
        variable.datagiorno = environment.dateText();
        variable.tempo = environment.timeText();
        variable.DIF = dollarText(dif);
        variable.dimension = quint8(dataField);
        variable.descdim = dataCodingText(dataField);
        variable.nbyte = length;
        // The pooled texts replace DataFieldStr and descdim at handOut(); for reserved LVARs they
        // are set at once.
        if (dataField == 13)
            setVariableLengthTexts(pool, index, variable, quint8(record.lvar), length);
        variable.function_fild = quint16((dif >> 4) & 0x03);

        qint64 storage = 0;
        quint32 tariff = 0;
        quint32 subunit = 0;
        // The last DIFE is taken first, so the first DIFE ends up least significant. Storage adds
        // four bits per DIFE and then the DIF's bit 6 below them: DIF 0xC4 with DIFE 0x01 gives 1
        // * 2 + 1 = 3.
        for (int i = difeCount - 1; i >= 0; --i) {
            subunit = subunit * 2 + ((difes[i] >> 6) & 1);
            tariff = tariff * 4 + ((difes[i] >> 4) & 3);
            storage = storage * 16 + (difes[i] & 0x0F);
        }
        variable.storage_number = storage * 2 + ((dif >> 6) & 1);
        variable.tarif = quint16(tariff);
        variable.device = quint16(subunit);
        setExtensionText(pool, index, variable, &TVariable_MBus::DIFE, difes, difeCount);
        variable.numdife = difeCount;

        variable.VIF = record.vif;
        const quint8 vif = record.vif;
        // The text was sent last character first: the bytes 'h', 'W', 'k' give "kWh".
        if ((vif & 0x7F) == 0x7C) {
            variable.casovif = 101;
            char16_t *unit = pool.open(textLength);
            for (int i = 0; i < textLength; ++i)
                unit[i] = char16_t(records[textStart + std::size_t(textLength - 1 - i)]);
            pool.close(index, &TVariable_MBus::VIF_ASCII, textLength);
        } else if (vif == 0xFB || vif == 0xFD) {
            // casovif 2 marks 0xFB and 1 marks 0xFD; vifvalue then holds the first VIFE.
            variable.casovif = vif == 0xFB ? 2 : 1;
            variable.vifvalue = record.vifes[0];
        } else if (vif == 0x7F || vif == 0xFF) {
            variable.casovif = 100;
        } else if (vif != 0x7B && vif != 0x7D) {
            variable.vifvalue = vif;
        }
        setExtensionText(pool, index, variable, &TVariable_MBus::VIFE, record.vifes.data(), record.vifeCount);
        // 0 when there are no VIFEs, since the array is zero beyond those read.
        variable.PrinVIFE = record.vifes[0];

        // Most-significant-first data is reversed so that every coding reads least significant
        // first; the hex pairs below still show telegram order.
        if (order == ByteOrder::LeastSignificantFirst)
            std::memcpy(data.data(), first, std::size_t(length));
        else
            std::reverse_copy(first, first + length, data.data());
        // Eight zeros after the data let the codings read their fixed widths without seeing an
        // earlier record's bytes.
        std::memset(data.data() + length, 0, 8);
        setHexPairs(pool, index, first, length);
        quint32 a = 0;
        quint32 b = 0;
        // The first four bytes form dato_A. The later ones are added into dato_B in groups of
        // four: for 6 bytes, dato_B is d4 | d5 << 8.
        for (int i = 0; i < length; ++i) {
            if (i < 4)
                a |= quint32(data[std::size_t(i)]) << (8 * i);
            else
                b += quint32(data[std::size_t(i)]) << (8 * (i % 4));
        }
        variable.dato_A = qint32(a);
        variable.dato_B = qint32(b);
        // The record is still decoded; only its error mark is set.
        if (overLimit) {
            variable.errata = true;
            variable.sterror = kNotAnalysable;
        }

        // data is reused by the next record, so Decode_Value() must finish with it first.
        record.data = data.data();
        record.dataLength = length;
        Decode_Value(record, variable, index, pool, environment);
        variable.FunctionFieldStr = functionText(variable.function_fild);
        // pos moves from the last byte of this record to the next DIF.
        ++pos;
        if (dataField == 13 && endsTheWalk(quint8(record.lvar)))
            break;
    }
    // Also runs after a truncation, so the records decoded before it get their pooled texts.
    pool.handOut(list);
    if (outcome)
        outcome->end = how;
    return result;
}

namespace {

// Hexadecimal digits of the identification number, leading zeros dropped, at least two.
QString identificationText(quint32 identification)
{
    char16_t digits[8];
    int count = 0;
    for (int shift = 28; shift >= 0; shift -= 4) {
        const unsigned digit = (identification >> shift) & 0x0F;
        // Leading zeros are dropped, but the last two digits are always kept: 0x00012345 gives
        // "12345", 0x5 gives "05" and 0 gives "00".
        if (count > 0 || digit != 0 || shift <= 4)
            digits[count++] = hexDigit(digit);
    }
    return QString(reinterpret_cast<const QChar *>(digits), count);
}

// A field of `count` bytes at `bytes` in the telegram's byte order, as a number.
quint32 field(const quint8 *bytes, int count, ByteOrder order)
{
    quint32 value = 0;
    for (int i = 0; i < count; ++i) {
        // For least-significant-first the last byte is read first: 78 56 34 12 gives 0x12345678.
        const quint8 b = order == ByteOrder::LeastSignificantFirst ? bytes[count - 1 - i] : bytes[i];
        value = value << 8 | b;
    }
    return value;
}

// Appends the bytes as hex pairs, a blank between this block and an earlier one.
void appendHexBlock(QString &text, std::span<const quint8> bytes)
{
    const qsizetype start = text.size();
    // "AB" followed by the bytes 01 02 becomes "AB 0102"; an empty text gets no leading blank.
    const qsizetype blank = start > 0 ? 1 : 0;
    text.resize(start + blank + 2 * qsizetype(bytes.size()));
    char16_t *out = reinterpret_cast<char16_t *>(text.data()) + start;
    if (blank)
        *out++ = u' ';
    for (const quint8 b : bytes) {
        *out++ = hexDigit(b >> 4);
        *out++ = hexDigit(b);
    }
}

void addNote(TSlave_MBus &meter, const QString &note)
{
    // Notes are joined with "; ".
    if (!meter.note.isEmpty())
        meter.note += QStringLiteral("; ");
    meter.note += note;
}

QString ciText(quint8 ci)
{
    // CI 0x72 gives "CI 0x72".
    return QStringLiteral("CI 0x%1").arg(QString::number(ci, 16).toUpper().rightJustified(2, u'0'));
}

// --- Fixed data structure (CI 0x73/0x77) -----------------------------------------------------

// Bytes after the CI: identification 4, access number 1, status 1, medium/unit 2, counters 4 + 4.
constexpr std::size_t kFixedStructureSize = 16;

// Medium of the fixed data structure: four bits, the top two bits of each medium/unit byte.
QString fixedMediumName(int code)
{
    static constexpr std::u16string_view names[16] = {u"Other"sv,
                                                      u"Oil"sv,
                                                      u"Electricity"sv,
                                                      u"Gas"sv,
                                                      u"Heat"sv,
                                                      u"Steam"sv,
                                                      u"Hot Water"sv,
                                                      u"Water"sv,
                                                      u"Heat Cost Allocator."sv,
                                                      u"Reserved"sv,
                                                      u"Gas (mode 2)"sv,
                                                      u"Heat (mode 2)"sv,
                                                      u"Hot Water (mode 2)"sv,
                                                      u"Water (mode 2)"sv,
                                                      u"Heat Cost Allocator (mode 2)"sv,
                                                      u"Reserved"sv};
    // Only four bits are used, so every code has a name.
    return fixed(names[code & 0x0F]);
}

// Unit of a counter of the fixed data structure (bits 0-5 of its medium/unit byte). 0x3E is the
// other counter's unit for a stored value and is handled by the caller.
QString fixedUnitText(unsigned code)
{
    static constexpr std::u16string_view units[64] = {u"h,m,s"sv,
                                                      u"D,M,Y"sv,
                                                      u"Wh"sv,
                                                      u"Wh * 10"sv,
                                                      u"Wh * 100"sv,
                                                      u"kWh"sv,
                                                      u"kWh * 10"sv,
                                                      u"kWh * 100"sv,
                                                      u"MWh"sv,
                                                      u"MWh * 10"sv,
                                                      u"MWh * 100"sv,
                                                      u"kJ"sv,
                                                      u"kJ * 10"sv,
                                                      u"kJ * 100"sv,
                                                      u"MJ"sv,
                                                      u"MJ * 10"sv,
                                                      u"MJ * 100"sv,
                                                      u"GJ"sv,
                                                      u"GJ * 10"sv,
                                                      u"GJ * 100"sv,
                                                      u"W"sv,
                                                      u"W * 10"sv,
                                                      u"W * 100"sv,
                                                      u"kW"sv,
                                                      u"kW * 10"sv,
                                                      u"kW * 100"sv,
                                                      u"MW"sv,
                                                      u"MW * 10"sv,
                                                      u"MW * 100"sv,
                                                      u"kJ/h"sv,
                                                      u"kJ/h * 10"sv,
                                                      u"kJ/h * 100"sv,
                                                      u"MJ/h"sv,
                                                      u"MJ/h * 10"sv,
                                                      u"MJ/h * 100"sv,
                                                      u"GJ/h"sv,
                                                      u"GJ/h * 10"sv,
                                                      u"GJ/h * 100"sv,
                                                      u"ml"sv,
                                                      u"ml * 10"sv,
                                                      u"ml * 100"sv,
                                                      u"l"sv,
                                                      u"l * 10"sv,
                                                      u"l * 100"sv,
                                                      u"m3"sv,
                                                      u"m3 * 10"sv,
                                                      u"m3 * 100"sv,
                                                      u"ml/h"sv,
                                                      u"ml/h * 10"sv,
                                                      u"ml/h * 100"sv,
                                                      u"l/h"sv,
                                                      u"l/h * 10"sv,
                                                      u"l/h * 100"sv,
                                                      u"m3/h"sv,
                                                      u"m3/h * 10"sv,
                                                      u"m3/h * 100"sv,
                                                      u"\u00B0C * 10^-3"sv,
                                                      u"Units for H.C.A."sv,
                                                      u"Reserved"sv,
                                                      u"Reserved"sv,
                                                      u"Reserved"sv,
                                                      u"Reserved"sv,
                                                      u"Reserved"sv,
                                                      u""sv};
    // Only six bits are used; 0x3F gives an empty text.
    return fixed(units[code & 0x3F]);
}

// One counter of the fixed data structure as a variable: a 32-bit BCD or binary number with the
// unit of the structure's table; a stored value has storage number 1.
TVariable_MBus fixedCounter(const quint8 *bytes, ByteOrder order, bool binary, bool stored, const QString &unit,
                            const DecodeEnvironment &environment)
{
    quint8 data[4];
    // The counter is turned round to least significant first, as in Decode_Records(); the hex
    // pairs below keep telegram order.
    for (int i = 0; i < 4; ++i)
        data[i] = order == ByteOrder::LeastSignificantFirst ? bytes[i] : bytes[3 - i];
    const int dataField = binary ? 4 : 12;

    TVariable_MBus variable;
    variable.Is_BCD = !binary;
    // The texts of data fields 4 and 12, written out here so that the record walk keeps its
    // own copy of the lookups inlined.
    variable.DataFieldStr = binary ? fixed(u"32 Bit Integer"sv) : fixed(u"8 Digit BCD"sv);
    variable.descdim = binary ? fixed(u"32 Bit Integer"sv) : fixed(u"8 digit BCD"sv);
    variable.dimension = quint8(dataField);
    variable.nbyte = 4;
    variable.datagiorno = environment.dateText();
    variable.tempo = environment.timeText();
    // Storage number 1 for a stored value, 0 for the current one.
    variable.storage_number = stored ? 1 : 0;
    variable.FunctionFieldStr = fixed(u"Istantaneous value"sv);
    variable.Desc_Type_Data = unit;
    variable.dato_A = qint32(littleEndian(data, 4));
    char16_t pairs[8];
    for (int i = 0; i < 4; ++i) {
        pairs[2 * i] = hexDigit(bytes[i] >> 4);
        pairs[2 * i + 1] = hexDigit(bytes[i]);
    }
    variable.totdati = QString(reinterpret_cast<const QChar *>(pairs), 8);

    Number number;
    if (binary) {
        // A binary counter is unsigned, never negative; a BCD counter becomes negative with an F
        // as its top digit.
        number.magnitude = littleEndian(data, 4);
    } else {
        setBcd(number, data, 4, false);
    }
    // A counter is a whole number of at most 32 bits (BCD: 8 digits), without a scale.
    char16_t text[11];
    qsizetype length = 0;
    if (number.bcdOutOfRange) {
        length = putNibbles(data, 4, false, text);
        variable.errata = true;
        variable.sterror = fixed(u"BCD digits out of range"sv);
    } else {
        if (number.negative)
            text[length++] = u'-';
        // Fits in unsigned: binary is 32 bits, and BCD has at most 8 digits.
        length += putUnsigned(text + length, unsigned(number.magnitude));
    }
    variable.ValueStr = QString(reinterpret_cast<const QChar *>(text), length);
    return variable;
}

// The fixed data structure: its header into a new meter, its two counters as variables.
void decodeFixedStructure(TSlave_MBus &meter, bool newMeter, std::span<const quint8> answer, ByteOrder order,
                          const DecodeEnvironment &environment)
{
    // Between the CI (byte 6) and the checksum.
    const std::span<const quint8> body = answer.subspan(7, answer.size() - 9);
    // A body too short gives only a note. The meter was already created by the caller with its
    // primary address.
    if (body.size() < kFixedStructureSize) {
        addNote(meter, ciText(answer[6]) + QStringLiteral(" not decoded: the fixed data structure has %1 bytes, "
                                                          "the telegram %2")
                                               .arg(kFixedStructureSize)
                                               .arg(body.size()));
        return;
    }
    const quint8 status = body[5];
    const quint8 firstUnit = body[6];
    const quint8 secondUnit = body[7];
    if (newMeter) {
        meter.Secondary_Addresss = identificationText(field(&body[0], 4, order));
        meter.accessNumber = body[4];
        meter.Status = status;
        // The top two bits of the second unit byte are the high pair: 0x85 and 0x40 give (1 << 2)
        // | 2 = 6, "Hot Water".
        meter.Medium = (secondUnit >> 6) << 2 | (firstUnit >> 6);
        meter.descmedium = fixedMediumName(meter.Medium);
    }
    // Status bit 0: binary counters (else BCD); bit 1: both counters are stored values.
    const bool binary = status & 0x01;
    const bool stored = status & 0x02;
    constexpr unsigned kHistoric = 0x3E; // the other counter's unit, for a stored value
    const unsigned first = firstUnit & 0x3F;
    const unsigned second = secondUnit & 0x3F;
    // A counter marked 0x3E takes the other counter's unit and counts as stored: units 0x3E and
    // 0x05 give the first counter "kWh". If both are 0x3E, both get the empty text of 0x3F.
    const auto unitOf = [&](unsigned own, unsigned other) {
        return fixedUnitText(own != kHistoric ? own : other != kHistoric ? other : 0x3F);
    };
    meter.List_Var.push_back(
        fixedCounter(&body[8], order, binary, stored || first == kHistoric, unitOf(first, second), environment));
    meter.List_Var.push_back(
        fixedCounter(&body[12], order, binary, stored || second == kHistoric, unitOf(second, first), environment));
}

} // namespace

StoredSlave Store_Wired_Slave(std::vector<TSlave_MBus> &meters, int index, std::span<const quint8> answer,
                              const DecodeEnvironment &environment)
{
    StoredSlave stored;
    // A short answer or an index beyond the list returns a default StoredSlave and changes
    // nothing.
    if (qsizetype(answer.size()) < kMinimumAnswerSize || (index >= 0 && std::size_t(index) >= meters.size()))
        return stored;
    const quint8 ci = answer[6];
    // CI 0x76 and 0x77 send their fields most significant first.
    const bool variableStructure = ci == 0x72 || ci == 0x76;
    const ByteOrder order =
        (ci == 0x76 || ci == 0x77) ? ByteOrder::MostSignificantFirst : ByteOrder::LeastSignificantFirst;
    const bool newMeter = index < 0;
    // A negative index adds a meter; otherwise records are added to the given meter, as for a
    // follow-up telegram.
    if (newMeter) {
        TSlave_MBus &meter = meters.emplace_back();
        meter.Primary_Addresss = answer[5];
        if (variableStructure) {
            // Header bytes 7 to 16: identification, manufacturer, version, medium, access number
            // and status. The chain starts at byte 19, so bytes 17 and 18 are passed over.
            meter.Secondary_Addresss = identificationText(field(&answer[7], 4, order));
            meter.Manufacture = qint32(field(&answer[11], 2, order));
            meter.Version = answer[13];
            meter.Medium = answer[14];
            meter.accessNumber = answer[15];
            meter.Status = answer[16];
            meter.descManufacture = Trova_Man(quint16(meter.Manufacture));
            meter.descmedium = Decode_Medium(meter.Medium);
        }
        index = int(meters.size() - 1);
    }
    TSlave_MBus &meter = meters[std::size_t(index)];
    stored.index = index;
    // A fixed structure fills the header only for a new meter and always adds its two counters.
    if (ci == 0x73 || ci == 0x77) {
        decodeFixedStructure(meter, newMeter, answer, order, environment);
        return stored;
    }
    // A new meter still keeps its primary address, even though nothing else is decoded.
    if (!variableStructure) {
        addNote(meter, ciText(ci) + QStringLiteral(" not decoded"));
        return stored;
    }
    // The chain runs from byte 19 up to the byte before the checksum.
    const std::span<const quint8> chain = answer.subspan(19, answer.size() - 21);
    ChainOutcome outcome;
    // The reserve assumes about four bytes per record.
    meter.List_Var.reserve(meter.List_Var.size() + chain.size() / 4);
    // Decode_Records() returns false only for DIF 0x1F, which announces more records.
    stored.moreRecords = !Decode_Records(meter.List_Var, chain, environment, order, &outcome);
    stored.end = outcome.end;
    // Manufacturer data from several telegrams of one meter is collected in one text, separated by
    // blanks.
    if (!outcome.manufacturerData.empty())
        appendHexBlock(meter.manufacturerData, outcome.manufacturerData);
    return stored;
}

} // namespace tessaro::mbus
