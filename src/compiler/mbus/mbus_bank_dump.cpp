/*
 * Turns an M-Bus bank file into dump sections for display. describeMBusBank takes the file's kind
 * from its name or, failing that, from its content. It then hands the bytes to the describer for
 * that kind: the fixed field tables of block A or B with their checksum, the walk through the
 * linked stream, or the run of SNMP object records. Problems found inside a file become faults on
 * the section they concern, so a partly broken file still dumps. Only an unrecognised or wrongly
 * sized file is an error.
 */
#include "compiler/mbus/mbus_bank_dump.h"

#include "compiler/general_block.h"
#include "compiler/image_writer.h"
#include "compiler/mbus/mbus_banks.h"

namespace tessaro::compiler {

namespace {

using K = FieldKind;

// The layouts a bank file can hold. Unknown ends in an error.
enum class MBusFile { BlockAAndStream, BlockB, Stream, SnmpObjects, Unknown };

MBusFile fileKind(const QByteArray &bytes, const QString &fileName)
{
    // The name, compared case-insensitively, decides first. Content is looked at only for other
    // names, in this order: a leading marker, exactly one block, a marker just past one block,
    // then a size that is a whole number of SNMP records.
    const QString name = fileName.toLower();
    if (name == u"bank.bin")
        return MBusFile::BlockAAndStream;
    if (name == u"bank1.bin")
        return MBusFile::BlockB;
    if (name == u"bank2.bin")
        return MBusFile::Stream;
    if (name == u"bank3.bin")
        return MBusFile::SnmpObjects;
    if (!bytes.isEmpty() && quint8(bytes.at(0)) == kMBusStreamMarker)
        return MBusFile::Stream;
    if (bytes.size() == kMBusBlockSize)
        return MBusFile::BlockB;
    if (bytes.size() > kMBusStreamBaseBank && quint8(bytes.at(kMBusBlockSize)) == kMBusStreamMarker)
        return MBusFile::BlockAAndStream;
    // This catch-all accepts any size that divides evenly, so a file of another kind whose size
    // happens to fit is also taken as SNMP objects.
    if (bytes.size() % kMBusSnmpRecordSize == 0)
        return MBusFile::SnmpObjects;
    return MBusFile::Unknown;
}

const QList<GeneralBlockField> &blockAFields()
{
    // Offsets from 0 to 120 match the GeneralRecord members laid out at the same offsets. Each
    // entry gives the offset, the width, the kind dumpFieldValue formats it as, and a label.
    static const QList<GeneralBlockField> fields = {
        {0, 4, K::U32, "fieldbus bit rate"},
        {12, 4, K::U32, "M-Bus bit rate"},
        {16, 2, K::U16, "data bits"},
        {18, 2, K::U16, "M-Bus parity code"},
        {40, 4, K::Address, "IP address"},
        {44, 4, K::Address, "subnet mask"},
        {48, 4, K::Address, "gateway"},
        {52, 2, K::U16, "port word A"},
        {54, 2, K::U16, "port word B"},
        {56, 2, K::U16, "port word C"},
        {58, 2, K::U16, "model word"},
        {60, 4, K::U32, "M-Bus bit rate (copy)"},
        {64, 2, K::U16, "data bits (copy)"},
        {66, 2, K::U16, "parity code (copy)"},
        {80, 16, K::Text, "PROFINET station name"},
        {96, 1, K::U8, "flag byte A"},
        {116, 4, K::U32, "input data size"},
        {120, 4, K::U32, "output data size"},
        {324, 4, K::U32, "auxiliary SNMP integer size"},
    };
    return fields;
}

const QList<GeneralBlockField> &blockBFields()
{
    // Block B has a layout of its own: the station name, data sizes and M-Bus bit rate and parity
    // sit at other offsets than in block A. The SNMPv3 passwords use the Secret kind.
    static const QList<GeneralBlockField> fields = {
        {0, 4, K::U32, "word 0"},
        {4, 4, K::U32, "word 4"},
        {8, 4, K::U32, "word 8"},
        {40, 4, K::Address, "IP address"},
        {44, 4, K::Address, "subnet mask"},
        {48, 4, K::Address, "gateway"},
        {52, 2, K::U16, "port word A"},
        {54, 2, K::U16, "port word B"},
        {56, 2, K::U16, "port word C"},
        {59, 1, K::U8, "model byte"},
        {60, 4, K::U32, "word 60"},
        {72, 4, K::Address, "second IP address"},
        {344, 16, K::Text, "PROFINET station name"},
        {360, 4, K::U32, "input data size"},
        {364, 4, K::U32, "output data size"},
        {508, 4, K::U32, "M-Bus bit rate"},
        {523, 1, K::U8, "M-Bus parity code"},
        {596, 4, K::U32, "word 596"},
        {600, 4, K::U32, "word 600"},
        {kBlockBSnmpCount, 4, K::U32, "SNMP object records"},
        {768, 4, K::U32, "SNMP table address A"},
        {772, 4, K::U32, "SNMP table address B"},
        {776, 4, K::U32, "SNMP version and security flags"},
        {780, 20, K::Text, "SNMPv3 user"},
        {800, 16, K::Secret, "SNMPv3 authentication password"},
        {816, 16, K::Secret, "SNMPv3 privacy password"},
    };
    return fields;
}

QString number(const QByteArray &bytes, qsizetype offset, int width)
{
    // Any width other than 1 or 2 is formatted as a 32-bit number.
    const K kind = width == 1 ? K::U8 : (width == 2 ? K::U16 : K::U32);
    return dumpFieldValue(bytes, offset, {0, width, kind, ""});
}

QString text(const QByteArray &bytes, qsizetype offset, int width)
{
    return dumpFieldValue(bytes, offset, {0, width, K::Text, ""});
}

DumpSection describeBlock(const QByteArray &bytes, const QString &title, const QList<GeneralBlockField> &fields)
{
    DumpSection section;
    section.title = title;
    for (const GeneralBlockField &field : fields)
        section.fields.append(
            {field.offset, QString::fromLatin1(field.name), dumpFieldValue(bytes, field.offset, field)});
    // The stored checksum is listed as an ordinary field. Whether it equals the sum computed over
    // the block from offset 0 is kept apart, in checksumHolds.
    const quint32 stored = readU32(bytes, kMBusChecksumOffset);
    const quint32 computed = generalBlockChecksum(bytes, 0);
    section.fields.append({kMBusChecksumOffset, QStringLiteral("checksum"), number(bytes, kMBusChecksumOffset, 4)});
    section.checksumHolds = stored == computed;
    return section;
}

// The stream with its header at b: header, node and variable records, texts, tail. A stored
// position must point into the file; the walk stops at the first one that does not.
QList<DumpSection> describeStream(const QByteArray &bytes, qsizetype b)
{
    QList<DumpSection> sections;
    DumpSection header;
    header.title = QStringLiteral("M-Bus network stream");
    // The section starts at the marker byte, which lies one byte before the header position b.
    header.offset = b - 1;
    const qsizetype size = bytes.size();
    // Widened to 64 bits, so a stored position near 2^32 plus a length cannot wrap around and pass
    // the test.
    auto inside = [size](qint64 position, qint64 length) { return position >= 0 && position + length <= size; };
    // The header is nine bytes: the marker and two 32-bit positions. Each structural fault before
    // the node walk returns only the header section, because every later read depends on the bad
    // position.
    if (!inside(b - 1, 9)) {
        header.faults << QStringLiteral("The file ends before the stream's header (%1 bytes).").arg(size);
        return {header};
    }
    const quint32 nodeTable = readU32(bytes, b);
    const quint32 tail = readU32(bytes, b + 4);
    header.fields.append({b - 1, QStringLiteral("marker"), number(bytes, b - 1, 1)});
    header.fields.append({b, QStringLiteral("node table position"), number(bytes, b, 4)});
    header.fields.append({b + 4, QStringLiteral("parameter tail position"), number(bytes, b + 4, 4)});
    // A wrong marker is reported, but the walk goes on.
    if (quint8(bytes.at(b - 1)) != kMBusStreamMarker)
        header.faults << QStringLiteral("The byte before the header is not the marker 0xC0.");
    if (!inside(tail, kMBusTailSize)) {
        header.faults
            << QStringLiteral("The parameter tail at %1 does not lie inside the file (%2 bytes).").arg(tail).arg(size);
        return {header};
    }
    // The node count is read from the tail, so the tail has to be checked before the node table
    // can be sized.
    const quint32 nodeCount = readU8(bytes, tail + 23);
    if (!inside(nodeTable, qint64(kMBusNodeRecordSize) * nodeCount)) {
        header.faults << QStringLiteral("The node table at %1 with %2 nodes does not lie inside the file.")
                             .arg(nodeTable)
                             .arg(nodeCount);
        return {header};
    }
    sections.append(header);

    DumpSection nodes;
    nodes.title = QStringLiteral("M-Bus nodes");
    nodes.offset = nodeTable;
    DumpSection variables;
    variables.title = QStringLiteral("M-Bus variables");
    // This only sets the section's offset, on the assumption that the variables follow the node
    // table. The records themselves are found through each node's stored position.
    variables.offset = nodeTable + kMBusNodeRecordSize * nodeCount;
    for (quint32 n = 0; n < nodeCount; ++n) {
        const qsizetype r = nodeTable + kMBusNodeRecordSize * n;
        const quint32 count = readU16(bytes, r + 5);
        const quint32 first = readU32(bytes, r + 7);
        // The four address bytes are shown as hex digits and as the number those digits spell,
        // first byte first: bytes 12 34 56 78 give 305419896 (12345678).
        nodes.fields.append({r, QStringLiteral("node %1").arg(n + 1),
                             QStringLiteral("%1 address %2, %3 variables at %4, SND_NKE %5, reset %6, state %7 at %8, "
                                            "ident %9 at %10, BCD %11, swap %12, list type %13, cut after %14")
                                 .arg(readU8(bytes, r) == 0 ? QStringLiteral("primary") : QStringLiteral("secondary"))
                                 .arg(QStringLiteral("%1 (%2)")
                                          .arg(bytes.mid(r + 1, 4).toHex().toUInt(nullptr, 16))
                                          .arg(QString::fromLatin1(bytes.mid(r + 1, 4).toHex())))
                                 .arg(count)
                                 .arg(first)
                                 .arg(readU8(bytes, r + 11))
                                 .arg(readU8(bytes, r + 12))
                                 .arg(readU8(bytes, r + 13))
                                 .arg(readU16(bytes, r + 14))
                                 .arg(readU8(bytes, r + 16))
                                 .arg(readU16(bytes, r + 17))
                                 .arg(readU8(bytes, r + 19))
                                 .arg(readU8(bytes, r + 20))
                                 .arg(readU8(bytes, r + 21))
                                 .arg(readU8(bytes, r + 22))});
        // When a node's variable records fall outside the file, the node keeps its own entry and
        // gets a fault, and its variables are skipped. The remaining nodes are still walked.
        if (!inside(first, qint64(kMBusVariableRecordSize) * count)) {
            nodes.faults << QStringLiteral("Node %1: its %2 variable records at %3 do not lie inside the file.")
                                .arg(n + 1)
                                .arg(count)
                                .arg(first);
            continue;
        }
        for (quint32 v = 0; v < count; ++v) {
            const qsizetype p = first + kMBusVariableRecordSize * v;
            // Each variable points to its unit text by length and position. A length of 0 means
            // the variable has no unit.
            const quint32 textLength = readU8(bytes, p + 20);
            const quint32 textPosition = readU32(bytes, p + 21);
            QString unit;
            if (textLength > 0) {
                // A bad text position is a fault, but the variable is still listed, just without a
                // unit.
                if (!inside(textPosition, textLength)) {
                    variables.faults << QStringLiteral("Node %1 variable %2: its text at %3 (%4 bytes) does not lie "
                                                       "inside the file.")
                                            .arg(n + 1)
                                            .arg(v + 1)
                                            .arg(textPosition)
                                            .arg(textLength);
                } else {
                    // The text is stored last byte first and is reversed before it is read, so
                    // stored bytes h W k show as kWh.
                    QByteArray reversed = bytes.mid(textPosition, textLength);
                    std::reverse(reversed.begin(), reversed.end());
                    unit = QStringLiteral(", unit %1 at %2").arg(text(reversed, 0, int(textLength))).arg(textPosition);
                }
            }
            variables.fields.append(
                {p, QStringLiteral("node %1 variable %2").arg(n + 1).arg(v + 1),
                 QStringLiteral("type %1, function %2, size code %3, data %4 to %5, scale %6, unit %7, storage %8, "
                                "tariff %9, VIFE %10, flags %11, length %12, position %13")
                         .arg(readU8(bytes, p))
                         .arg(readU8(bytes, p + 1))
                         .arg(readU8(bytes, p + 2))
                         .arg(readU16(bytes, p + 3))
                         .arg(readU16(bytes, p + 6))
                         .arg(readU8(bytes, p + 5))
                         .arg(readU8(bytes, p + 8))
                         .arg(readU32(bytes, p + 9))
                         .arg(readU32(bytes, p + 13))
                         .arg(readU8(bytes, p + 17))
                         .arg(readU8(bytes, p + 18))
                         .arg(readU8(bytes, p + 19))
                         .arg(readU8(bytes, p + 25)) +
                     unit});
        }
    }
    sections.append(nodes);
    sections.append(variables);

    DumpSection tailSection;
    tailSection.title = QStringLiteral("M-Bus parameter tail");
    tailSection.offset = tail;
    // These offsets are relative to the tail and are added to its position when dumped. Byte 23 is
    // the node count used above.
    const QList<GeneralBlockField> tailFields = {
        {0, 4, K::Address, "IP address"},  {4, 4, K::Address, "subnet mask"}, {8, 4, K::Address, "gateway"},
        {12, 1, K::U8, "gateway enabled"}, {13, 2, K::U16, "port"},           {15, 2, K::U16, "data size"},
        {17, 1, K::U8, "Meter_Baud"},      {18, 1, K::U8, "Meter_Par"},       {19, 4, K::U32, "Meter_Req_Delay"},
        {23, 1, K::U8, "nodes"},           {24, 1, K::U8, "Working_mode"},    {25, 1, K::U8, "Meter_NS_Error_Code"},
    };
    for (const GeneralBlockField &field : tailFields)
        tailSection.fields.append(
            {tail + field.offset, QString::fromLatin1(field.name), dumpFieldValue(bytes, tail + field.offset, field)});
    // The tail is expected to end the file exactly, so any bytes left after it are reported. The
    // tail was already checked to lie inside the file.
    if (tail + kMBusTailSize != size)
        tailSection.faults
            << QStringLiteral("The stream ends at %1, the file at %2.").arg(tail + kMBusTailSize).arg(size);
    sections.append(tailSection);
    return sections;
}

DumpSection describeSnmpObjects(const QByteArray &bytes)
{
    DumpSection section;
    section.title = QStringLiteral("M-Bus SNMP objects");
    // A partial last record is reported and not dumped. An empty file gives no objects and no
    // fault.
    if (bytes.size() % kMBusSnmpRecordSize != 0)
        section.faults << QStringLiteral("%1 bytes are not whole 48-byte records.").arg(bytes.size());
    for (qsizetype r = 0; r + kMBusSnmpRecordSize <= bytes.size(); r += kMBusSnmpRecordSize) {
        section.fields.append({r, QStringLiteral("object %1").arg(r / kMBusSnmpRecordSize + 1),
                               QStringLiteral("data %1, bit %2, %3 bits, flags %4, time %5, community %6, "
                                              "description %7, IP %8")
                                   .arg(readU16(bytes, r))
                                   .arg(readU16(bytes, r + 2))
                                   .arg(readU16(bytes, r + 4))
                                   .arg(readU8(bytes, r + 7))
                                   .arg(readU32(bytes, r + 8))
                                   .arg(text(bytes, r + 12, 16))
                                   .arg(text(bytes, r + 28, 16))
                                   .arg(dumpFieldValue(bytes, r + 44, {0, 4, K::U32, ""}))});
    }
    return section;
}

} // namespace

Result<QList<DumpSection>> describeMBusBank(const QByteArray &bytes, ModelType type, const QString &fileName)
{
    // The model type plays no part in the M-Bus dump.
    Q_UNUSED(type);
    switch (fileKind(bytes, fileName)) {
    case MBusFile::BlockAAndStream: {
        // Block A must be whole before the stream behind it, at kMBusStreamBaseBank, is walked. A
        // bank.bin shorter than one block is an error.
        if (bytes.size() < kMBusBlockSize)
            return makeError(QStringLiteral("The file holds %1 bytes, less than block A.").arg(bytes.size()));
        QList<DumpSection> sections{describeBlock(bytes, QStringLiteral("M-Bus block A"), blockAFields())};
        sections.append(describeStream(bytes, kMBusStreamBaseBank));
        return sections;
    }
    case MBusFile::BlockB:
        // Block B must be exactly one block long. Any other size is an error, even for a file
        // named bank1.bin.
        if (bytes.size() != kMBusBlockSize)
            return makeError(QStringLiteral("Block B has 2048 bytes; the file holds %1.").arg(bytes.size()));
        return QList<DumpSection>{describeBlock(bytes, QStringLiteral("M-Bus block B"), blockBFields())};
    case MBusFile::Stream:
        // This file holds the stream alone, so its header sits at kMBusStreamBaseBank2 instead.
        return describeStream(bytes, kMBusStreamBaseBank2);
    case MBusFile::SnmpObjects:
        return QList<DumpSection>{describeSnmpObjects(bytes)};
    // Unknown leaves the switch and reaches the error below.
    case MBusFile::Unknown:
        break;
    }
    return makeError(QStringLiteral("Not an M-Bus bank file (bank.bin, bank1.bin, bank2.bin or bank3.bin)."));
}

} // namespace tessaro::compiler
