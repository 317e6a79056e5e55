/*
 * Turns the bytes of a device bank file into titled sections of offset, label and value text for
 * display. describeBank picks the layout from the model type, file name, file size and an optional
 * explicit block offset. An explicit offset skips every model-specific layout and shows only the
 * general block there. Without one, several models hand the file to their own describers before
 * the general block and the tables beside it are assembled. Sections with a checksum record
 * whether the stored value matches the computed one, and expectedBankLength and extraBytesMessage
 * report bytes beyond a bank's known length.
 */
#include "compiler/bank_dump.h"

#include "compiler/can_frame_bank.h"
#include "compiler/canopen/canopen_bank_dump.h"
#include "compiler/devicenet_master_bank.h"
#include "compiler/dmx_bank.h"
#include "compiler/frame_group_bank.h"
#include "compiler/general_block.h"
#include "compiler/image_writer.h"
#include "compiler/mbus/mbus_bank_dump.h"
#include "compiler/modbus/modbus_requests.h"
#include "compiler/profibus_slave_bank.h"
#include "compiler/snmp_agent_bank.h"
#include "compiler/snmp_trap_table.h"

namespace tessaro::compiler {

namespace {

QString numberText(quint32 value)
{
    // Small values are shown plain and larger ones also in hexadecimal: 255 gives 255 (0xff).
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
        // Fixed-size text fields are zero-padded, so the first zero byte ends the text.
        if (byte == 0)
            break;
        // Backslash and quote are escaped too, so the quoted result cannot be misread; a line feed
        // shows as \x0a.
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
    // raw holds the field's own bytes for the kinds that show a byte run; the numeric kinds read
    // from bytes at offset directly.
    const QByteArray raw = bytes.mid(offset, field.width);
    switch (field.kind) {
    case FieldKind::U8:
        return numberText(readU8(bytes, offset));
    case FieldKind::U16:
        return numberText(readU16(bytes, offset));
    case FieldKind::U32:
        return numberText(readU32(bytes, offset));
    case FieldKind::Address:
        // The four bytes are shown in stored order, first byte first.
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
    // The slave count comes from the general block, which starts at kDeviceNetGeneralBlockOffset.
    // It is capped at kDeviceNetSlaveCapacity so that a large stored count cannot run past the
    // table.
    const quint32 count = readU32(bytes, kDeviceNetGeneralBlockOffset + 124);
    for (quint32 i = 0; i < count && i < quint32(kDeviceNetSlaveCapacity); ++i) {
        // Slave records are 16 bytes each from the start of the file, so slave 3 starts at offset
        // 32.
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
    // The input mapping table starts at offset 2048 and the output table at 8192. Each entry is
    // two 16-bit words: the source and the target offset.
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

QString requestText(const RequestRecord &r, bool tcp)
{
    QString text = QStringLiteral("position %1, bit %2, poll time %3, slave %4, function %5, address %6, count %7")
                       .arg(r.position)
                       .arg(r.bit)
                       .arg(r.pollTime)
                       .arg(r.slaveId)
                       .arg(r.function)
                       .arg(r.address)
                       .arg(r.points);
    if (tcp) {
        // The address is unpacked high byte first, so 0xC0A80001 shows as 192.168.0.1.
        text += QStringLiteral(", port %1, IP %2.%3.%4.%5")
                    .arg(r.port)
                    .arg(r.ipAddress >> 24)
                    .arg((r.ipAddress >> 16) & 0xFF)
                    .arg((r.ipAddress >> 8) & 0xFF)
                    .arg(r.ipAddress & 0xFF);
    }
    return text + QStringLiteral(", max error %1, SNMP code %2, length %3, flags 0x%4")
                      .arg(r.maxError)
                      .arg(r.snmpCode)
                      .arg(r.dataLength)
                      .arg(r.flags, 2, 16, QLatin1Char('0'));
}

// count records from start; on the TCP table the records never filled (all zero) are left out.
DumpSection describeRequests(const QByteArray &bytes, qsizetype start, int count, bool tcp)
{
    DumpSection section;
    section.title = tcp ? QStringLiteral("Modbus TCP request table") : QStringLiteral("Modbus request table");
    section.offset = start;
    for (int i = 0; i < count; ++i) {
        const qsizetype at = start + i * kRequestRecordSize;
        // Skipped records keep their number, so a gap in the numbering shows which slots are
        // empty.
        if (tcp && bytes.mid(at, kRequestRecordSize).count('\0') == kRequestRecordSize)
            continue;
        section.fields.append(
            {at, QStringLiteral("request %1").arg(i + 1), requestText(readRequestRecord(bytes, at), tcp)});
    }
    return section;
}

DumpSection describeDmxBlock(const QByteArray &bytes)
{
    DumpSection section;
    section.title = QStringLiteral("DMX block");
    for (const GeneralBlockField &field : dmxBlockFields())
        section.fields.append(
            {field.offset, QString::fromLatin1(field.name), dumpFieldValue(bytes, field.offset, field)});
    const quint32 stored = readU32(bytes, kGeneralChecksumOffset);
    section.fields.append({kGeneralChecksumOffset, QStringLiteral("checksum"), numberText(stored)});
    // The DMX block's checksum is compared with generalBlockChecksum computed over the block at
    // offset 0.
    section.checksumHolds = stored == generalBlockChecksum(bytes, 0);
    return section;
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
    // As with the general block, the checksum is computed from offset 0 and compared with the
    // value stored at kProfibusChecksumOffset.
    section.checksumHolds = stored == generalBlockChecksum(bytes, 0);
    return section;
}

QString trapFlagsText(quint32 flags)
{
    QStringList names;
    const std::pair<quint32, const char *> bits[] = {{SnmpTrapOnChange, "on change"},
                                                     {SnmpTrapOnCommand, "on command"},
                                                     {SnmpTrapOnTimer, "on timer"},
                                                     {SnmpTrapInt, "INT"}};
    for (const auto &[bit, name] : bits)
        if (flags & bit)
            names << QString::fromLatin1(name);
    // Example: flags with only SnmpTrapOnChange set show as the number followed by (on change).
    // Flags with none of the four bits show the number alone.
    return names.isEmpty() ? numberText(flags) : QStringLiteral("%1 (%2)").arg(numberText(flags), names.join(u", "));
}

// The channel defaults, sixteen channels a line.
DumpSection describeDmxChannels(const QByteArray &bytes, qsizetype start)
{
    DumpSection section;
    section.title = QStringLiteral("DMX channel defaults");
    section.offset = start;
    for (int first = 0; first < kDmxChannelCount; first += 16) {
        QStringList values;
        for (int c = first; c < first + 16; ++c)
            values << QString::number(readU8(bytes, start + c));
        // Channel numbers are 1-based in the label, so the first line is channels 1 to 16.
        section.fields.append(
            {start + first, QStringLiteral("channels %1 to %2").arg(first + 1).arg(first + 16), values.join(u' ')});
    }
    return section;
}

Result<QList<DumpSection>> describeDmxBank(const QByteArray &bytes)
{
    // A file exactly as long as the channel table holds the channels alone, with no block.
    if (bytes.size() == kDmxChannelCount)
        return QList<DumpSection>{describeDmxChannels(bytes, 0)};
    if (bytes.size() < kGeneralBlockSize) {
        return makeError(QStringLiteral("A DMX bank holds the 2048-byte block or the 512 channel bytes; the file "
                                        "holds %1 bytes.")
                             .arg(bytes.size()));
    }
    QList<DumpSection> sections{describeDmxBlock(bytes)};
    // The channels are shown only when the whole table follows the block; a shorter tail is left
    // out.
    if (bytes.size() >= kGeneralBlockSize + kDmxChannelCount)
        sections.append(describeDmxChannels(bytes, kGeneralBlockSize));
    return sections;
}

} // namespace

QString snmpTrapRecordText(const QByteArray &bytes, qsizetype at, bool read)
{
    QString text = QStringLiteral("position %1, bit %2, bits %3, conversion %4, flags %5")
                       .arg(readU16(bytes, at))
                       .arg(readU16(bytes, at + 2))
                       .arg(readU16(bytes, at + 4))
                       .arg(readU8(bytes, at + 6))
                       .arg(trapFlagsText(readU8(bytes, at + 7)));
    // Only read records hold the time at +8 and the IP address at +44; write records skip both.
    if (read)
        text += QStringLiteral(", time %1 ms").arg(readU32(bytes, at + 8));
    text += QStringLiteral(", community %1, description %2")
                .arg(fieldText(bytes.mid(at + 12, 16)), fieldText(bytes.mid(at + 28, 16)));
    if (read) {
        const quint32 address = readU32(bytes, at + 44);
        text += QStringLiteral(", IP %1.%2.%3.%4")
                    .arg(address >> 24)
                    .arg((address >> 16) & 0xFF)
                    .arg((address >> 8) & 0xFF)
                    .arg(address & 0xFF);
    }
    return text;
}

DumpSection describeSnmpTrapTable(const QByteArray &bytes, qsizetype tableOffset, qsizetype blockOffset)
{
    DumpSection section;
    section.title = QStringLiteral("SNMP trap table");
    section.offset = tableOffset;
    // The read and write record counts lie in the general block at +416 and +420, not in the
    // table.
    const quint32 counts[2] = {readU32(bytes, blockOffset + 416), readU32(bytes, blockOffset + 420)};
    section.fields.append({blockOffset + 416, QStringLiteral("read records"), numberText(counts[0])});
    section.fields.append({blockOffset + 420, QStringLiteral("write records"), numberText(counts[1])});
    for (int list = 0; list < 2; ++list) {
        // The two lists lie back to back at full capacity. The write list starts
        // kSnmpTrapRecordsPerList records after the read list, whatever the read count.
        const qsizetype base = tableOffset + list * kSnmpTrapRecordsPerList * kSnmpTrapRecordSize;
        // Counts above the list capacity are cut to it.
        for (quint32 i = 0; i < counts[list] && i < quint32(kSnmpTrapRecordsPerList); ++i) {
            const qsizetype at = base + qsizetype(i) * kSnmpTrapRecordSize;
            section.fields.append(
                {at, QStringLiteral("%1 %2").arg(QLatin1StringView(list == 0 ? "read" : "write")).arg(i + 1),
                 snmpTrapRecordText(bytes, at, list == 0)});
        }
    }
    return section;
}

// The SNMP Modbus masters open their bank with the trap table; the block follows it.
bool trapTableFirst(ModelType type)
{
    return type == 18 || type == 30 || type == 1018 || type == 19;
}

qsizetype generalBlockOffset(ModelType type)
{
    // On these models the general block follows the trap table, so its offset is the table size.
    if (trapTableFirst(type))
        return kSnmpTrapTableSize;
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

std::optional<qsizetype> expectedBankLength(const QByteArray &bytes, ModelType type,
                                            std::optional<qsizetype> blockOffset)
{
    // With an explicit block offset the file is not judged as a whole bank, so no length is
    // expected.
    if (blockOffset)
        return std::nullopt;
    // A file of exactly one block is taken as complete.
    if (bytes.size() == kGeneralBlockSize)
        return kGeneralBlockSize;
    if (type == 1)
        return kDeviceNetBankSize;
    // The models whose bank.bin is the general block alone: not those with a table beside it.
    const bool tableBeside =
        type == 4 || type == 25 || type == 16 || type == 17 || type == 20 || type == 22 || trapTableFirst(type);
    // Also required: the model writes only bank.bin, and missingLayouts lists nothing for it.
    if (!tableBeside && bankFileNames(type) == QStringList{QStringLiteral("bank.bin")} &&
        missingLayouts(type).isEmpty())
        return kGeneralBlockSize;
    return std::nullopt;
}

std::optional<QString> extraBytesMessage(const QByteArray &bytes, ModelType type, std::optional<qsizetype> blockOffset)
{
    const std::optional<qsizetype> expected = expectedBankLength(bytes, type, blockOffset);
    if (!expected || bytes.size() <= *expected)
        return std::nullopt;
    constexpr qsizetype kShown = 16;
    // The extra bytes start where the expected length ends.
    const QByteArray extra = bytes.mid(*expected);
    // At most 16 extra bytes are shown, in uppercase hexadecimal, followed by ... when more
    // follow.
    QString shown = QString::fromLatin1(extra.left(kShown).toHex(' ').toUpper());
    if (extra.size() > kShown)
        shown += QStringLiteral(" ...");
    // QString::arg fills every %3 with the expected length, which is also the offset where the
    // extra bytes begin. Example: a 120-byte file where 100 are expected reports 20 more bytes at
    // offset 100.
    return QStringLiteral("The file holds %1 bytes, but a bank of model type %2 is %3 bytes long: %4 more bytes "
                          "follow at offset %3: %5")
        .arg(bytes.size())
        .arg(type)
        .arg(*expected)
        .arg(extra.size())
        .arg(shown);
}

Result<QList<DumpSection>> describeBank(const QByteArray &bytes, ModelType type, std::optional<qsizetype> blockOffset,
                                        const QString &fileName)
{
    // Model-specific layouts apply only when no block offset is given. An explicit offset always
    // means a lone general block at that offset.
    if (!blockOffset) {
        if (type == 22 || type == 29)
            return describeDmxBank(bytes);
        // Type 11 is read as a TCP request table only when the file is exactly that table's size;
        // otherwise it falls through to the general-block path.
        if (type == 11 && bytes.size() == kTcpRequestTableSize)
            return QList<DumpSection>{describeRequests(bytes, 0, kTcpRequestCapacity, true)};
        if (type == 3) {
            // The PROFIBUS image must match its size exactly; any other length is an error rather
            // than a guess.
            if (bytes.size() != kProfibusImageSize) {
                return makeError(QStringLiteral("A PROFIBUS slave bank holds %1 bytes; the file holds %2.")
                                     .arg(kProfibusImageSize)
                                     .arg(bytes.size()));
            }
            return QList<DumpSection>{describeProfibusSlaveBank(bytes)};
        }
    }
    // Models with frame tables show bank2.bin as a frame group bank. The file name is compared
    // without regard to case.
    if (!tables::frames::frameTables(type).isEmpty() && !blockOffset &&
        fileName.compare(u"bank2.bin", Qt::CaseInsensitive) == 0)
        return describeFrameGroupBank(bytes, type);
    if (!blockOffset) {
        // When describeCanopenBank returns no value, the file goes on to the checks below.
        if (auto canopen = canopen::describeCanopenBank(bytes, type))
            return *canopen;
    }
    if ((type == 10 || type == 21) && !blockOffset)
        return describeMBusBank(bytes, type, fileName);
    // bank2.bin of the CAN models is their frame table, with no general block.
    const bool canModel = type == 0 || type == 15 || type == 27;
    if (canModel && !blockOffset && fileName.compare(QStringLiteral("bank2.bin"), Qt::CaseInsensitive) == 0) {
        auto frames = describeCanFrameBank(bytes);
        if (!frames)
            return frames.error();
        return QList<DumpSection>{frames.value()};
    }
    // A file of exactly one block is that block, whichever model the dump was asked for.
    const qsizetype offset = blockOffset.value_or(bytes.size() == kGeneralBlockSize ? 0 : generalBlockOffset(type));
    // The whole block must fit inside the file. A file shorter than one block is refused whatever
    // the offset, and so is a negative explicit offset.
    if (offset < 0 || offset > bytes.size() - kGeneralBlockSize) {
        return makeError(
            QStringLiteral("No general block at offset %1: the file holds %2 bytes.").arg(offset).arg(bytes.size()));
    }
    QList<DumpSection> sections;
    // The DeviceNet slave and mapping tables are shown only when the file is as long as a full
    // DeviceNet bank.
    if (type == 1 && !blockOffset && bytes.size() >= kDeviceNetBankSize)
        sections = describeDeviceNetBody(bytes);
    // Sections follow file order, so a leading trap table comes first; its counts are read from
    // the block at offset.
    if (trapTableFirst(type) && !blockOffset)
        sections.append(describeSnmpTrapTable(bytes, 0, offset));
    sections.append(describeGeneralBlock(bytes, offset));
    // The SNMP agents 16, 17 and 20 and bank1.bin of 15 and 32 carry the trap table behind the block.
    const bool snmpAgent = type == 16 || type == 17 || type == 20 || type == 15 || type == 32;
    if (snmpAgent && !blockOffset && bytes.size() >= kSnmpAgentBankSize)
        sections.append(describeSnmpTrapTable(bytes, kGeneralBlockSize, 0));
    // The serial Modbus masters: the request records behind the block.
    const bool serialMaster = type == 4 || type == 25 || type == 18 || type == 30 || type == 1018;
    const qsizetype requests = offset + kGeneralBlockSize;
    if (serialMaster && !blockOffset && bytes.size() > requests) {
        // The request count is however many whole records fit after the block; a trailing partial
        // record is not shown.
        const int count = int((bytes.size() - requests) / kRequestRecordSize);
        sections.append(describeRequests(bytes, requests, count, false));
    }
    // Type 19 is also trapTableFirst, so its TCP request table follows a block that itself follows
    // the trap table.
    if (type == 19 && !blockOffset && bytes.size() >= requests + kTcpRequestTableSize)
        sections.append(describeRequests(bytes, requests, kTcpRequestCapacity, true));
    return sections;
}

} // namespace tessaro::compiler
