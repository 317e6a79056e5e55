#include "compiler/bank_dump.h"

#include "compiler/devicenet_master_bank.h"
#include "compiler/frame_group_bank.h"
#include "compiler/general_block.h"
#include "compiler/image_writer.h"
#include "compiler/mbus/mbus_bank_dump.h"
#include "compiler/profibus_slave_bank.h"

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

} // namespace

QString dumpFieldValue(const QByteArray &bytes, qsizetype offset, const GeneralBlockField &field)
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

namespace {

// Slave records in use (the count stored in the general block, at most 64) and the filled
// mapping entries, which come first and end at the first 0xFFFF, 0xFFFF entry.
QList<DumpSection> describeDeviceNetBody(const QByteArray &bytes)
{
    QList<DumpSection> sections;
    DumpSection slaves;
    slaves.title = QStringLiteral("DeviceNet slave table");
    const quint32 count = readU32(bytes, kDeviceNetGeneralBlockOffset + 124);
    for (quint32 i = 0; i < count && i < quint32(kDeviceNetSlaveCapacity); ++i) {
        const qsizetype at = qsizetype(i) * 16;
        slaves.fields.append(
            {at, QStringLiteral("slave %1").arg(i + 1),
             QStringLiteral("MAC ID %1, bytes in %2, out %3, flags %4, input start %5, output start %6")
                 .arg(readU8(bytes, at))
                 .arg(readU16(bytes, at + 4))
                 .arg(readU16(bytes, at + 6))
                 .arg(readU16(bytes, at + 10))
                 .arg(readU16(bytes, at + 12))
                 .arg(readU16(bytes, at + 14))});
    }
    sections.append(slaves);
    const std::pair<const char *, qsizetype> tables[] = {{"input", 2048}, {"output", 8192}};
    for (const auto &[name, start] : tables) {
        DumpSection section;
        section.title = QStringLiteral("DeviceNet %1 mapping").arg(QString::fromLatin1(name));
        section.offset = start;
        for (int i = 0; i < kDeviceNetMappingCapacity; ++i) {
            const qsizetype at = start + 4 * i;
            const quint32 source = readU16(bytes, at);
            const quint32 offset = readU16(bytes, at + 2);
            if (source == 0xFFFF && offset == 0xFFFF)
                break;
            section.fields.append({at, QStringLiteral("entry %1").arg(i + 1),
                                   QStringLiteral("MAC ID %1 byte %2 -> offset %3")
                                       .arg(source / kDeviceNetBytesPerMacId)
                                       .arg(source % kDeviceNetBytesPerMacId)
                                       .arg(offset)});
        }
        sections.append(section);
    }
    return sections;
}

// The PROFIBUS slave record of model type 3 as bank.bin holds it: the named fields lie below
// the split at 376, so their bank offsets are their record offsets.
DumpSection describeProfibusSlaveBank(const QByteArray &bytes)
{
    static const GeneralBlockField fields[] = {
        {0, 4, FieldKind::U32, "bit rate"},
        {4, 4, FieldKind::U32, "bit rate, second"},
        {8, 4, FieldKind::U32, "serial bit rate"},
        {40, 4, FieldKind::Address, "IP address"},
        {44, 4, FieldKind::Address, "subnet mask"},
        {48, 4, FieldKind::Address, "gateway"},
        {52, 2, FieldKind::U16, "port word A"},
        {54, 2, FieldKind::U16, "port word B"},
        {56, 2, FieldKind::U16, "port word C"},
        {58, 1, FieldKind::U8, "PROFIBUS slave address"},
        {59, 1, FieldKind::U8, "model byte"},
        {60, 4, FieldKind::U32, "serial bit rate, second"},
        {64, 4, FieldKind::U32, "constant"},
        {80, 4, FieldKind::U32, "flags"},
        {344, 16, FieldKind::Text, "PROFINET station name"},
        {368, 4, FieldKind::U32, "input data size"},
        {372, 4, FieldKind::U32, "output data size"},
    };
    DumpSection section;
    section.title = QStringLiteral("PROFIBUS slave record");
    for (const GeneralBlockField &field : fields)
        section.fields.append(
            {field.offset, QString::fromLatin1(field.name), dumpFieldValue(bytes, field.offset, field)});
    const quint32 stored = readU32(bytes, kProfibusChecksumOffset);
    section.fields.append({kProfibusChecksumOffset, QStringLiteral("checksum"), numberText(stored)});
    section.checksumHolds = stored == generalBlockChecksum(bytes, 0);
    return section;
}

} // namespace

qsizetype generalBlockOffset(ModelType type)
{
    return type == 1 ? kDeviceNetGeneralBlockOffset : 0;
}

DumpSection describeGeneralBlock(const QByteArray &bytes, qsizetype offset)
{
    DumpSection section;
    section.title = QStringLiteral("General block");
    section.offset = offset;
    for (const GeneralBlockField &field : generalBlockFields()) {
        const qsizetype at = offset + field.offset;
        section.fields.append({at, QString::fromLatin1(field.name), dumpFieldValue(bytes, at, field)});
    }
    const quint32 stored = readU32(bytes, offset + kGeneralChecksumOffset);
    const quint32 computed = generalBlockChecksum(bytes, offset);
    section.fields.append({offset + kGeneralChecksumOffset, QStringLiteral("checksum"), numberText(stored)});
    section.checksumHolds = stored == computed;
    return section;
}

Result<QList<DumpSection>> describeBank(const QByteArray &bytes, ModelType type, std::optional<qsizetype> blockOffset,
                                        const QString &fileName)
{
    if (type == 3 && !blockOffset) {
        if (bytes.size() != kProfibusImageSize) {
            return makeError(QStringLiteral("A PROFIBUS slave bank holds %1 bytes; the file holds %2.")
                                 .arg(kProfibusImageSize)
                                 .arg(bytes.size()));
        }
        return QList<DumpSection>{describeProfibusSlaveBank(bytes)};
    }
    if (!tables::frames::frameTables(type).isEmpty() && !blockOffset &&
        fileName.compare(u"bank2.bin", Qt::CaseInsensitive) == 0)
        return describeFrameGroupBank(bytes, type);
    if ((type == 10 || type == 21) && !blockOffset)
        return describeMBusBank(bytes, type, fileName);
    // A file of exactly one block is that block, whichever model the dump was asked for.
    const qsizetype offset = blockOffset.value_or(bytes.size() == kGeneralBlockSize ? 0 : generalBlockOffset(type));
    if (offset < 0 || offset > bytes.size() - kGeneralBlockSize) {
        return makeError(
            QStringLiteral("No general block at offset %1: the file holds %2 bytes.").arg(offset).arg(bytes.size()));
    }
    QList<DumpSection> sections;
    if (type == 1 && !blockOffset && bytes.size() >= kDeviceNetBankSize)
        sections = describeDeviceNetBody(bytes);
    sections.append(describeGeneralBlock(bytes, offset));
    return sections;
}

} // namespace tessaro::compiler
