#include "compiler/bank_dump.h"

#include "compiler/general_block.h"
#include "compiler/image_writer.h"

namespace tessaro::compiler {

namespace {

QString numberText(quint32 value)
{
    if (value < 10)
        return QString::number(value);
    return QStringLiteral("%1 (0x%2)").arg(value).arg(value, 0, 16);
}

// Text up to the first zero byte; bytes outside printable ASCII shown as \xNN.
QString fieldText(const QByteArray &bytes)
{
    QString text;
    for (const char c : bytes) {
        const quint8 byte = quint8(c);
        if (byte == 0)
            break;
        if (byte >= 0x20 && byte < 0x7F && byte != '\\' && byte != '"')
            text += QLatin1Char(char(byte));
        else
            text += QStringLiteral("\\x%1").arg(byte, 2, 16, QLatin1Char('0'));
    }
    return QLatin1Char('"') + text + QLatin1Char('"');
}

QString fieldValue(const QByteArray &bytes, qsizetype offset, const GeneralBlockField &field)
{
    const QByteArray raw = bytes.mid(offset, field.width);
    switch (field.kind) {
    case FieldKind::U8:
        return numberText(readU8(bytes, offset));
    case FieldKind::U16:
        return numberText(readU16(bytes, offset));
    case FieldKind::U32:
        return numberText(readU32(bytes, offset));
    case FieldKind::Address:
        return QStringLiteral("%1.%2.%3.%4")
            .arg(readU8(bytes, offset))
            .arg(readU8(bytes, offset + 1))
            .arg(readU8(bytes, offset + 2))
            .arg(readU8(bytes, offset + 3));
    case FieldKind::Text:
        return fieldText(raw);
    case FieldKind::Bytes:
        return QString::fromLatin1(raw.toHex(' '));
    case FieldKind::Secret:
        // Pass phrases are never shown; only whether one is stored.
        return raw.count('\0') == raw.size() ? QStringLiteral("(empty)") : QStringLiteral("(set, not shown)");
    }
    return {};
}

} // namespace

qsizetype generalBlockOffset(ModelType type)
{
    return type == 1 ? 14336 : 0;
}

DumpSection describeGeneralBlock(const QByteArray &bytes, qsizetype offset)
{
    DumpSection section;
    section.title = QStringLiteral("General block");
    section.offset = offset;
    for (const GeneralBlockField &field : generalBlockFields()) {
        const qsizetype at = offset + field.offset;
        section.fields.append({at, QString::fromLatin1(field.name), fieldValue(bytes, at, field)});
    }
    const quint32 stored = readU32(bytes, offset + kGeneralChecksumOffset);
    const quint32 computed = generalBlockChecksum(bytes, offset);
    section.fields.append({offset + kGeneralChecksumOffset, QStringLiteral("checksum"), numberText(stored)});
    section.checksumHolds = stored == computed;
    return section;
}

Result<QList<DumpSection>> describeBank(const QByteArray &bytes, ModelType type, std::optional<qsizetype> blockOffset)
{
    const qsizetype offset = blockOffset.value_or(generalBlockOffset(type));
    if (offset < 0 || offset > bytes.size() - kGeneralBlockSize) {
        return makeError(QStringLiteral("No general block at offset %1: the file holds %2 bytes.")
                             .arg(offset)
                             .arg(bytes.size()));
    }
    return QList<DumpSection>{describeGeneralBlock(bytes, offset)};
}

} // namespace tessaro::compiler
