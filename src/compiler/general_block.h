#pragma once

#include "compiler/general_record.h"
#include "compiler/image_writer.h"

#include <QList>

namespace tessaro::compiler {

inline constexpr qsizetype kGeneralBlockSize = 2048;
inline constexpr qsizetype kGeneralRecordSize = 672;
inline constexpr qsizetype kGeneralChecksumOffset = 2044;

// Lays the general block out at position: the record, zeros up to the checksum, and the
// byte sum of the 2044 bytes before it. Returns position + 2048.
qsizetype AppendGeneralBlock(qsizetype position, ImageWriter &writer, const GeneralRecord &record);

// The checksum a block starting at offset must carry.
quint32 generalBlockChecksum(const QByteArray &bytes, qsizetype offset);

// How the dump shows each field of the record.
// Secret fields (passwords) are shown only as set or empty.
enum class FieldKind { U8, U16, U32, Address, Text, Bytes, Secret };
struct GeneralBlockField
{
    int offset;
    int width;
    FieldKind kind;
    const char *name;
};
// Every named field of the record in offset order, for the bank dump.
const QList<GeneralBlockField> &generalBlockFields();

} // namespace tessaro::compiler
