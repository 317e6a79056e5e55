#pragma once

#include <QByteArray>
#include <QString>

namespace tessaro::compiler {

// Sizes of the images the banks are cut from. A bank file is always a prefix of its image.
inline constexpr qsizetype kMainImageSize = 100352;
inline constexpr qsizetype kSecondImageSize = 65536;
inline constexpr qsizetype kProfibusImageSize = 2048;
inline constexpr qsizetype kMBusImageSizes[4] = {200001, 2048, 200001, 400001};

// A fixed-size byte image that a layout fills, and how much of it the bank file takes.
class Image
{
public:
    explicit Image(qsizetype size) : m_bytes(size, '\0') {}

    qsizetype size() const { return m_bytes.size(); }
    const QByteArray &bytes() const { return m_bytes; }
    // The first length bytes, as the bank file holds them.
    QByteArray prefix(qsizetype length) const { return m_bytes.left(length); }

private:
    friend class ImageWriter;
    QByteArray m_bytes;
};

// The one place where layouts put bytes into an image: little-endian numbers and zero-padded
// text fields at absolute offsets. A write that would leave the image is dropped whole and
// remembered, so a layout fault can never spill past an image's end and is still caught.
class ImageWriter
{
public:
    explicit ImageWriter(Image &image) : m_bytes(image.m_bytes) {}

    void putU8(qsizetype offset, quint32 value);
    void putU16(qsizetype offset, quint32 value);
    void putU32(qsizetype offset, quint32 value);
    // One byte per character: the low byte of each UTF-16 code unit, cut at width and
    // zero-padded to it.
    void putText(qsizetype offset, qsizetype width, const QString &text);
    // Raw bytes, cut at width and zero-padded to it.
    void putBytes(qsizetype offset, qsizetype width, const QByteArray &bytes);
    void fillZero(qsizetype offset, qsizetype count);

    // Sum of count bytes from offset, each taken as unsigned, modulo 2^32.
    quint32 byteSum(qsizetype offset, qsizetype count) const;

    // True once any write fell outside the image.
    bool overflowed() const { return m_overflowed; }

private:
    bool fits(qsizetype offset, qsizetype count);

    QByteArray &m_bytes;
    bool m_overflowed = false;
};

// Little-endian readers for the dump and the tests; out-of-range reads give 0.
quint32 readU8(const QByteArray &bytes, qsizetype offset);
quint32 readU16(const QByteArray &bytes, qsizetype offset);
quint32 readU32(const QByteArray &bytes, qsizetype offset);

} // namespace tessaro::compiler
