/*
 * Implements the bounded writes of ImageWriter and the free little-endian readers. Every put first
 * asks fits, which drops a write that would leave the image and latches the overflow flag. byteSum
 * and the readers never write and never touch that flag: they clamp, or return 0, instead.
 */
#include "compiler/image_writer.h"

#include <algorithm>

namespace tessaro::compiler {

bool ImageWriter::fits(qsizetype offset, qsizetype count)
{
    // Compares against size minus count rather than offset plus count, so a huge offset cannot
    // wrap. Example: with 2048 bytes, offset 2046 and count 4 gives 2046 > 2044, so the whole
    // write is dropped. Once set, the flag is never cleared.
    if (offset < 0 || count < 0 || offset > m_bytes.size() - count) {
        m_overflowed = true;
        return false;
    }
    return true;
}

void ImageWriter::putU8(qsizetype offset, quint32 value)
{
    if (!fits(offset, 1))
        return;
    m_bytes[offset] = char(value & 0xFF);
}

void ImageWriter::putU16(qsizetype offset, quint32 value)
{
    if (!fits(offset, 2))
        return;
    // Lowest byte first: 0x1234 is stored as 34 12. Bits above the width are ignored.
    for (int i = 0; i < 2; ++i)
        m_bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

void ImageWriter::putU32(qsizetype offset, quint32 value)
{
    if (!fits(offset, 4))
        return;
    for (int i = 0; i < 4; ++i)
        m_bytes[offset + i] = char((value >> (8 * i)) & 0xFF);
}

void ImageWriter::putText(qsizetype offset, qsizetype width, const QString &text)
{
    if (!fits(offset, width))
        return;
    for (qsizetype i = 0; i < width; ++i)
        m_bytes[offset + i] = i < text.size() ? char(text.at(i).unicode() & 0xFF) : '\0';
}

void ImageWriter::putBytes(qsizetype offset, qsizetype width, const QByteArray &bytes)
{
    if (!fits(offset, width))
        return;
    for (qsizetype i = 0; i < width; ++i)
        m_bytes[offset + i] = i < bytes.size() ? bytes.at(i) : '\0';
}

void ImageWriter::fillZero(qsizetype offset, qsizetype count)
{
    if (!fits(offset, count))
        return;
    std::fill(m_bytes.begin() + offset, m_bytes.begin() + offset + count, '\0');
}

quint32 ImageWriter::byteSum(qsizetype offset, qsizetype count) const
{
    quint32 sum = 0;
    // Bytes past the image end are left out of the sum and do not set the overflow flag.
    for (qsizetype i = 0; i < count && offset + i < m_bytes.size(); ++i)
        sum += quint8(m_bytes.at(offset + i));
    return sum;
}

namespace {

quint32 readLittleEndian(const QByteArray &bytes, qsizetype offset, int width)
{
    // An out-of-range read gives 0, which cannot be told apart from a stored zero.
    if (offset < 0 || offset > bytes.size() - width)
        return 0;
    quint32 value = 0;
    // Walks from the highest byte down, shifting each one in: bytes 01 02 give 0x0201.
    for (int i = width - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

} // namespace

quint32 readU8(const QByteArray &bytes, qsizetype offset)
{
    return readLittleEndian(bytes, offset, 1);
}

quint32 readU16(const QByteArray &bytes, qsizetype offset)
{
    return readLittleEndian(bytes, offset, 2);
}

quint32 readU32(const QByteArray &bytes, qsizetype offset)
{
    return readLittleEndian(bytes, offset, 4);
}

} // namespace tessaro::compiler
