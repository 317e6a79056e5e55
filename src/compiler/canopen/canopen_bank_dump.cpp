/*
 * Turns a CANopen bank file of model type 8 or 24 into dump sections for display.
 * describeCanopenBank picks the layout by file size and model type: a file of kSecondBankSize
 * bytes is read as the six object tables, and for type 8 a file that ends right after the node
 * list is read as the general-block bank. The object tables are walked slot by slot through
 * objectTables(), and slots still in their reset pattern are skipped. Each remaining record is
 * printed as SDO or PDO text according to its table. The node bank is shown as the general block,
 * the node-guarding list and the restart bits.
 */
#include "compiler/canopen/canopen_bank_dump.h"

#include "compiler/canopen/canopen_bank.h"
#include "compiler/general_block.h"
#include "compiler/image_writer.h"

namespace tessaro::compiler::canopen {

namespace {

QString hex(quint32 value, int digits)
{
    // Pads the value with zeros to at least `digits` hex digits and upper-cases only the digits,
    // so hex(0x1A, 4) gives "0x001A" and hex(0x181, 3) gives "0x181".
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, digits, 16, QLatin1Char('0')).toUpper();
}

// A slot counts as unused only when all 32 bytes match the reset pattern: bytes 12 to 27 all 0xFF
// and every other byte 0x00. Any other content is listed, including a record that is all zeros.
bool isResetRecord(const QByteArray &bytes, qsizetype at)
{
    for (qsizetype i = 0; i < kRecordSize; ++i) {
        const bool place = i >= 12 && i < 28;
        if (quint8(bytes.at(at + i)) != (place ? 0xFF : 0x00))
            return false;
    }
    return true;
}

// Lists `count` consecutive 16-bit values starting at `at`, separated by commas, with zeros
// included.
QString places(const QByteArray &bytes, qsizetype at, int count)
{
    QStringList list;
    for (int k = 0; k < count; ++k)
        list << QString::number(readU16(bytes, at + 2 * k));
    return list.join(QStringLiteral(", "));
}

// SDO layout as read here: index u16 at +4, subindex at +6, four places from +20, byte count at
// +28 and kind at +29. Client tables also carry the device ID at +7 and the poll time u32 at +8,
// which server records do not print.
QString sdoRecordText(const QByteArray &bytes, qsizetype at, bool client)
{
    QString text =
        QStringLiteral("Index %1  SubIndex %2").arg(hex(readU16(bytes, at + 4), 4)).arg(readU8(bytes, at + 6));
    if (client)
        text += QStringLiteral("  Device ID %1  Poll Time %2").arg(readU8(bytes, at + 7)).arg(readU32(bytes, at + 8));
    return text + QStringLiteral("  NByte %1  places %2  kind %3")
                      .arg(readU8(bytes, at + 28))
                      .arg(places(bytes, at + 20, 4))
                      .arg(readU8(bytes, at + 29));
}

// PDO layout: COB-ID u32 at +0, time u32 at +8, places from +12, dimension at +28 and kind at +29.
// The time is labelled as send time for transmit tables and as time-out for receive tables. All
// eight places are printed, whatever the dimension says.
QString pdoRecordText(const QByteArray &bytes, qsizetype at, bool transmit)
{
    return QStringLiteral("COB-ID %1  %2 %3  Dimension %4  places %5  kind %6")
        .arg(hex(readU32(bytes, at), 3))
        .arg(transmit ? QStringLiteral("Send Time") : QStringLiteral("TimeOut"))
        .arg(readU32(bytes, at + 8))
        .arg(readU8(bytes, at + 28))
        .arg(places(bytes, at + 12, 8))
        .arg(readU8(bytes, at + 29));
}

QList<DumpSection> describeObjectTables(const QByteArray &bytes)
{
    QList<DumpSection> sections;
    for (const ObjectTableInfo &info : objectTables()) {
        DumpSection section;
        section.title = QStringLiteral("CANopen %1 table").arg(QString::fromLatin1(info.title));
        section.offset = info.bankOffset;
        const bool pdo = info.table == ObjectTable::ReceivePdo || info.table == ObjectTable::TransmitPdo;
        const bool client = info.table == ObjectTable::SdoClientRead || info.table == ObjectTable::SdoClientWrite;
        // Every slot up to the table's capacity is checked, so a filled record that follows an
        // unused one still shows. Records are numbered by their slot, counting from 1.
        for (int i = 0; i < info.capacity; ++i) {
            const qsizetype at = info.bankOffset + i * kRecordSize;
            if (isResetRecord(bytes, at))
                continue;
            section.fields.append({at, QStringLiteral("record %1").arg(i + 1),
                                   pdo ? pdoRecordText(bytes, at, info.table == ObjectTable::TransmitPdo)
                                       : sdoRecordText(bytes, at, client)});
        }
        sections.append(section);
    }
    return sections;
}

QList<DumpSection> describeNodeBank(const QByteArray &bytes)
{
    QList<DumpSection> sections{describeGeneralBlock(bytes, 0)};
    DumpSection nodes;
    nodes.title = QStringLiteral("CANopen node-guarding list");
    nodes.offset = kNodeListOffset;
    // The count comes from the general block and is capped at kGuardedNodeCapacity, so a count
    // above 128 still reads only the 128 entries the list holds.
    const quint32 count = readU32(bytes, kGuardedCountOffset);
    for (quint32 i = 0; i < count && i < quint32(kGuardedNodeCapacity); ++i) {
        // Each node entry is 4 bytes: guard time u16 at +0, node ID at +2 and life time factor at
        // +3. They are printed in a different order from the one they are stored in.
        const qsizetype at = kNodeListOffset + 4 * qsizetype(i);
        nodes.fields.append({at, QStringLiteral("node %1").arg(i + 1),
                             QStringLiteral("Node ID %1  Guard Time %2  Life Time Factor %3")
                                 .arg(readU8(bytes, at + 2))
                                 .arg(readU16(bytes, at))
                                 .arg(readU8(bytes, at + 3))});
    }
    sections.append(nodes);

    DumpSection restart;
    restart.title = QStringLiteral("CANopen restart nodes");
    restart.offset = kRestartBitsOffset;
    QStringList enabled;
    // Restart bits are packed eight to a byte, lowest bit first: node n + 1 is bit n % 8 of byte n
    // / 8. For example, node 10 (n = 9) is bit 1 of byte 541.
    for (int n = 0; n < kRestartCapacity; ++n)
        if (readU8(bytes, kRestartBitsOffset + n / 8) & (1u << (n % 8)))
            enabled << QString::number(n + 1);
    restart.fields.append({kRestartBitsOffset, QStringLiteral("nodes"),
                           enabled.isEmpty() ? QStringLiteral("(none)") : enabled.join(QStringLiteral(", "))});
    sections.append(restart);
    return sections;
}

} // namespace

std::optional<QList<DumpSection>> describeCanopenBank(const QByteArray &bytes, ModelType type)
{
    if (type != 8 && type != 24)
        return std::nullopt;
    // The size decides the layout. The object-table bank is exactly kSecondBankSize bytes, and
    // type 8's node bank is 2048 + 4 * 128 = 2560 bytes. Any other size, and type 24's first bank,
    // gives nullopt.
    if (bytes.size() == kSecondBankSize)
        return describeObjectTables(bytes);
    if (type == 8 && bytes.size() == kNodeListOffset + 4 * kGuardedNodeCapacity)
        return describeNodeBank(bytes);
    return std::nullopt;
}

} // namespace tessaro::compiler::canopen
