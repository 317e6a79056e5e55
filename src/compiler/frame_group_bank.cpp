/*
 * Compiles a gateway's receive and transmit frame tables, J1939 or NMEA 2000, into a frame bank
 * and the matching general-record fields. compileFrameGroupTables reads both tables and
 * ParGen.xml, then calls buildFrameGroupTables. That function turns each row into a
 * FrameGroupRecord; a RowReader names the file, row and attribute of any error, and an AreaPacker
 * lays each group's data after the previous one. AppendFrameGroupBank writes two fixed-length
 * tables and pads unused slots with reset records. compileFrameGroups pairs that bank with a
 * general block carrying the data sizes and record counts. describeFrameGroupBank reads a bank
 * back for a dump.
 */
#include "compiler/frame_group_bank.h"

#include "common/number_conversion.h"
#include "compiler/general_block.h"
#include "compiler/general_parameters.h"
#include "tables/table_checks.h"

namespace tessaro::compiler {

namespace {

using tables::frames::FrameRow;
using tables::frames::FrameTable;
using tables::frames::isTicked;

// Upper limit of the 16-bit record fields and of a J1939 receive PGN.
constexpr qint32 kMaxU16 = 0xFFFF;
// A 17-bit PGN; transmit rows of both families, and NMEA 2000 receive rows, are checked against
// it.
constexpr qint32 kMaxPgn = 0x1FFFF;
// Marks an unused record: identifier, period and timeout all hold it, and the dump skips any
// record whose identifier equals it.
constexpr quint32 kResetWord = 0xFFFFFFFFu;
// Fast-packet groups longer than this need more than one fast-packet sequence.
constexpr qint32 kFastPacketSingleSequence = 233;

// Attribute names as they appear in error messages; kByteCount is also the attribute blamed when
// the data area overflows.
const QString kPriority = QStringLiteral("Priority");
const QString kDataPage = QStringLiteral("DP");
const QString kPgn = QStringLiteral("PGN");
const QString kSourceAddress = QStringLiteral("SA");
const QString kStartByte = QStringLiteral("TP_Start");
const QString kByteCount = QStringLiteral("TP_NByte");
const QString kSendTimer = QStringLiteral("SendTimer");

// Reads the values of one table's rows and names the place of anything that stops the build.
class RowReader
{
public:
    // The file name is fixed per table; the row starts at 0 until setRow is called.
    RowReader(FrameTable table) : m_file(tables::frames::frameTableFile(table)) {}

    // Callers pass 1-based row numbers so messages match what a user counts in the table.
    void setRow(int rowNumber) { m_row = rowNumber; }

    // A value the row must give: text that does not convert is an error.
    Result<qint32> required(const QString &text, const QString &attribute) const
    {
        // An empty or non-numeric cell fails here, unlike receive rows, which read such cells as
        // 0.
        if (const auto value = parseWholeNumber(text))
            return *value;
        return error(attribute, QStringLiteral("\"%1\" is not a valid whole number.").arg(text));
    }

    // A value that must lie within [minimum, maximum] to fit its field.
    Status within(qint64 value, qint64 minimum, qint64 maximum, const QString &attribute, const QString &field) const
    {
        // Both bounds are inclusive; qint64 keeps the comparison exact for any qint32 value.
        if (value >= minimum && value <= maximum)
            return Status::success();
        return error(
            attribute,
            QStringLiteral("%1 is outside %2 to %3, the limit of %4.").arg(value).arg(minimum).arg(maximum).arg(field));
    }

    // Fills file, row and attribute as well as the text, so callers can point at the cell.
    Error error(const QString &attribute, const QString &what) const
    {
        Error error(QStringLiteral("%1, row %2, attribute %3: %4").arg(m_file).arg(m_row).arg(attribute, what));
        error.file = m_file;
        error.row = m_row;
        error.attribute = attribute;
        return error;
    }

private:
    QString m_file;
    int m_row = 0;
};

// The running offset of one data area: each group's data follows the previous one's.
class AreaPacker
{
public:
    // The direction text appears only in the overflow message.
    AreaPacker(qint32 areaBytes, const char *direction) : m_area(areaBytes), m_direction(direction) {}

    // Places count bytes; an error when they would end beyond the area.
    Result<quint16> place(qint32 count, const RowReader &reader)
    {
        // Computed in 64 bits so a large count cannot wrap. Example: with a 100-byte area, counts
        // 8 and 8 get offsets 0 and 8; a further 90 would end at 106 and fail.
        const qint64 end = qint64(m_used) + count;
        if (end > m_area) {
            return reader.error(kByteCount, QStringLiteral("the data would end at byte %1, beyond the %2-byte %3 "
                                                           "area.")
                                                .arg(end)
                                                .arg(m_area)
                                                .arg(QString::fromLatin1(m_direction)));
        }
        // On success the group's offset is where the area stood before it; after an error m_used
        // is unchanged.
        const quint16 offset = quint16(m_used);
        m_used = qint32(end);
        return offset;
    }
    quint32 used() const { return quint32(m_used); }

private:
    qint32 m_area;
    const char *m_direction;
    qint32 m_used = 0;
};

// Builds one receive record. The identifier is PGN << 8, the data page at bit 24 for J1939, and
// the source address in the low byte unless peer to peer. Example: J1939 PGN 0xFEF1, page 0,
// address 0 gives 0x00FEF100.
Result<FrameGroupRecord> receiveRecord(FrameFamily family, const FrameRow &row, const FrameGroupSettings &settings,
                                       RowReader &reader, AreaPacker &area)
{
    const bool j1939 = family == FrameFamily::J1939;
    // Receive rows keep their long-standing reading: a value that is missing or does not
    // convert counts as 0.
    auto orZero = [](const QString &text) -> qint32 { return parseWholeNumber(text).value_or(0); };
    FrameGroupRecord record;

    // J1939 receive PGNs stop at 0xFFFF because the page is a separate cell; NMEA 2000 allows the
    // 17-bit range.
    const qint32 pgn = orZero(row.pgn);
    if (Status s = reader.within(pgn, 0, j1939 ? kMaxU16 : kMaxPgn, kPgn, QStringLiteral("the PGN")); !s)
        return s.error();
    quint32 identifier = quint32(pgn) << 8;
    if (j1939) {
        const qint32 page = orZero(row.dataPage);
        if (Status s = reader.within(page, 0, 1, kDataPage, QStringLiteral("the data page bit")); !s)
            return s.error();
        identifier |= quint32(page) << 24;
    }
    // Peer to peer: the group is taken from any sender, so the address is not part of it.
    if (!settings.peerToPeer) {
        const qint32 address = orZero(row.sourceAddress);
        if (Status s = reader.within(address, 0, 255, kSourceAddress, QStringLiteral("a source address")); !s)
            return s.error();
        identifier |= quint32(address);
    }
    record.identifier = identifier;

    // A time-out is set only for rows with the delete-data box ticked. The check is on the ParGen
    // setting, so the error names ParGen.xml and its key rather than the row.
    if (isTicked(row.cancelData)) {
        if (settings.timeoutSeconds < 0 || settings.timeoutSeconds > kFrameTimeoutSecondsLimit) {
            const QString key = j1939 ? QStringLiteral("J1939_TIMEOUT") : QStringLiteral("NMEA2000_TIMEOUT");
            Error error(QStringLiteral("ParGen.xml, key %1: %2 seconds is outside 0 to %3, the longest time-out "
                                       "whose milliseconds fit 32 bits.")
                            .arg(key)
                            .arg(settings.timeoutSeconds)
                            .arg(kFrameTimeoutSecondsLimit));
            error.file = QStringLiteral("ParGen.xml");
            error.attribute = key;
            return error;
        }
        // Seconds become milliseconds: 5 gives 5000. The range check above keeps the product
        // within 32 bits.
        record.timeout = quint32(settings.timeoutSeconds) * 1000u;
    }

    const bool transport = isTicked(row.transportProtocol);
    const bool fast = !j1939 && isTicked(row.fastPacket);
    qint32 start = 0;
    qint32 count = 0;
    // Multi-packet groups read their start and count directly, with a missing cell counting as 0.
    if (transport || fast) {
        record.multiPacket = 1;
        start = orZero(row.startByte);
        count = orZero(row.byteCount);
    } else {
        // A single frame: both cells given, or else the whole frame of 8 bytes.
        start = parseWholeNumber(row.startByte).value_or(-1);
        count = parseWholeNumber(row.byteCount).value_or(-1);
        if (start == -1 || count == -1) {
            start = 0;
            count = tables::frames::kSingleFrameBytes;
        }
    }
    // Only NMEA 2000 receive records carry flags; J1939 ones keep the record's default flags.
    if (!j1939)
        record.flags = quint8((transport ? FrameFlagMultiPacket : 0) | (fast ? FrameFlagFastPacket : 0));
    // Both values are checked before area.place, so a bad row never advances the area. The start
    // byte takes no area space; only the count does.
    if (Status s = reader.within(start, 0, kMaxU16, kStartByte, QStringLiteral("the start byte")); !s)
        return s.error();
    if (Status s = reader.within(count, 0, kMaxU16, kByteCount, QStringLiteral("a byte count")); !s)
        return s.error();
    auto offset = area.place(count, reader);
    if (!offset)
        return offset.error();
    record.offset = offset.value();
    record.start = quint16(start);
    record.count = quint16(count);
    return record;
}

// Builds one transmit record: priority at bits 26 to 28, J1939 data page at bit 24, PGN from bit
// 8, source address in the low byte. Example: priority 6, page 0, PGN 0xF004, address 0 gives
// 0x18F00400. Unlike receive rows, every one of these cells is required.
Result<FrameGroupRecord> transmitRecord(FrameFamily family, const FrameRow &row, RowReader &reader, AreaPacker &area)
{
    const bool j1939 = family == FrameFamily::J1939;
    FrameGroupRecord record;
    record.timeout = kResetWord;

    const auto priority = reader.required(row.priority, kPriority);
    if (!priority)
        return priority.error();
    if (Status s = reader.within(priority.value(), 0, 7, kPriority, QStringLiteral("the priority")); !s)
        return s.error();
    quint32 identifier = quint32(priority.value()) << 26;
    if (j1939) {
        const auto page = reader.required(row.dataPage, kDataPage);
        if (!page)
            return page.error();
        if (Status s = reader.within(page.value(), 0, 1, kDataPage, QStringLiteral("the data page bit")); !s)
            return s.error();
        identifier |= quint32(page.value()) << 24;
    }
    const auto pgn = reader.required(row.pgn, kPgn);
    if (!pgn)
        return pgn.error();
    if (Status s = reader.within(pgn.value(), 0, kMaxPgn, kPgn, QStringLiteral("the PGN")); !s)
        return s.error();
    const auto address = reader.required(row.sourceAddress, kSourceAddress);
    if (!address)
        return address.error();
    if (Status s = reader.within(address.value(), 0, 255, kSourceAddress, QStringLiteral("a source address")); !s)
        return s.error();
    // A J1939 PGN above 0xFFFF already holds the data page bit: OR keeps the sum from
    // carrying into the priority.
    record.identifier = identifier | quint32(pgn.value()) << 8 | quint32(address.value());

    // The transmit bit is set on every transmit record; putRecord ORs it in again when writing.
    record.flags = FrameFlagTransmit;
    if (isTicked(row.onRequest))
        record.flags |= FrameFlagOnRequest;
    if (isTicked(row.onDataChange))
        record.flags |= FrameFlagOnDataChange;
    // A send period is required and parsed only when the timer box is ticked; otherwise the period
    // keeps its default.
    if (isTicked(row.onTimer)) {
        const auto period = reader.required(row.sendTimer, kSendTimer);
        if (!period)
            return period.error();
        record.flags |= FrameFlagOnTimer;
        record.period = quint32(period.value());
    }

    // A missing or non-numeric byte count means a single frame of kSingleFrameBytes.
    const qint32 size = parseWholeNumber(row.byteCount).value_or(tables::frames::kSingleFrameBytes);
    if (Status s = reader.within(size, 0, kMaxU16, kByteCount, QStringLiteral("a byte count")); !s)
        return s.error();
    // J1939 marks long groups only through multiPacket, with no flag. NMEA 2000 fast packet always
    // sets multiPacket, and adds the multi-packet flag past 233 bytes. Plain NMEA 2000 rows longer
    // than one frame get both.
    if (j1939) {
        record.multiPacket = size > tables::frames::kSingleFrameBytes ? 1 : 0;
    } else if (isTicked(row.fastPacket)) {
        record.flags |= FrameFlagFastPacket;
        record.multiPacket = 1;
        if (size > kFastPacketSingleSequence)
            record.flags |= FrameFlagMultiPacket;
    } else if (size > tables::frames::kSingleFrameBytes) {
        record.multiPacket = 1;
        record.flags |= FrameFlagMultiPacket;
    }
    auto offset = area.place(size, reader);
    if (!offset)
        return offset.error();
    record.offset = offset.value();
    record.count = quint16(size);
    return record;
}

// Reported before any row is read, so the error names only the file and its row count.
Error tooManyRows(FrameTable table, qsizetype rows)
{
    const QString file = tables::frames::frameTableFile(table);
    Error error(QStringLiteral("%1 holds %2 rows, but the frame bank takes at most %3.")
                    .arg(file)
                    .arg(rows)
                    .arg(kFrameGroupRecords));
    error.file = file;
    return error;
}

// Record layout: identifier, period and timeout as 32-bit words, then offset, start and count, ten
// zero bytes, the multi-packet word at +28, flags at +30 and a zero byte at +31.
void putRecord(ImageWriter &w, qsizetype at, const FrameGroupRecord &r, bool transmit)
{
    w.putU32(at + 0, r.identifier);
    w.putU32(at + 4, r.period);
    w.putU32(at + 8, r.timeout);
    w.putU16(at + 12, r.offset);
    w.putU16(at + 14, r.start);
    w.putU16(at + 16, r.count);
    w.fillZero(at + 18, 10);
    w.putU16(at + 28, r.multiPacket);
    w.putU8(at + 30, r.flags | (transmit ? quint32(FrameFlagTransmit) : 0u));
    w.putU8(at + 31, 0);
}

// An unused slot: three reset words, zeros up to +29, and byte 30 set to 1 only in the transmit
// table.
void putResetRecord(ImageWriter &w, qsizetype at, bool transmit)
{
    w.putU32(at + 0, kResetWord);
    w.putU32(at + 4, kResetWord);
    w.putU32(at + 8, kResetWord);
    w.fillZero(at + 12, 18);
    w.putU8(at + 30, transmit ? 1 : 0);
    w.putU8(at + 31, 0);
}

// Types 7 and 28 are NMEA 2000; every other type, including ones without frame tables, is treated
// as J1939.
FrameFamily familyOf(ModelType type)
{
    return (type == 7 || type == 28) ? FrameFamily::Nmea2000 : FrameFamily::J1939;
}

QString parGenPath(const ProjectState &project)
{
    return tables::projectFile(project, QStringLiteral("ParGen.xml"));
}

// Upper-case hexadecimal with a 0x prefix: 254 gives "0xFE".
QString hex(quint32 value)
{
    return QStringLiteral("0x") + QString::number(value, 16).toUpper();
}

// In receive records the multi-packet bit is shown as "transport protocol", matching the table's
// column, and the transmit bit is never named.
QString flagNames(quint8 flags, bool transmit)
{
    QStringList names;
    if (transmit && (flags & FrameFlagTransmit))
        names << QStringLiteral("transmit");
    if (flags & FrameFlagMultiPacket)
        names << (transmit ? QStringLiteral("multi-packet") : QStringLiteral("transport protocol"));
    if (flags & FrameFlagFastPacket)
        names << QStringLiteral("fast packet");
    if (flags & FrameFlagOnTimer)
        names << QStringLiteral("on timer");
    if (flags & FrameFlagOnDataChange)
        names << QStringLiteral("on data change");
    if (flags & FrameFlagOnRequest)
        names << QStringLiteral("on request");
    return QStringLiteral("flags %1").arg(hex(flags)) +
           (names.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(names.join(QStringLiteral(", "))));
}

// Reverses the packing of receiveRecord and transmitRecord. For J1939 the PGN is cut to 16 bits
// because bit 24 is shown as the data page. Priority is shown only for transmit records.
QString identifierText(quint32 id, FrameFamily family, bool transmit)
{
    QStringList parts;
    if (transmit)
        parts << QStringLiteral("priority %1").arg((id >> 26) & 7);
    quint32 pgn = (id >> 8) & 0x1FFFF;
    if (family == FrameFamily::J1939) {
        parts << QStringLiteral("data page %1").arg((id >> 24) & 1);
        pgn &= 0xFFFF;
    }
    parts << QStringLiteral("PGN %1 (%2)").arg(pgn).arg(hex(pgn));
    parts << QStringLiteral("source address %1").arg(id & 0xFF);
    return QStringLiteral("id %1: %2").arg(hex(id), parts.join(QStringLiteral(", ")));
}

} // namespace

// Each table has its own reader and area, so receive and transmit offsets both start at 0. The
// first failing row stops the build and no tables are returned.
Result<FrameGroupTables> buildFrameGroupTables(FrameFamily family, const QList<FrameRow> &receive,
                                               const QList<FrameRow> &transmit, const FrameGroupSettings &settings)
{
    const bool j1939 = family == FrameFamily::J1939;
    const FrameTable receiveTable = j1939 ? FrameTable::J1939Receive : FrameTable::NmeaReceive;
    const FrameTable transmitTable = j1939 ? FrameTable::J1939Transmit : FrameTable::NmeaTransmit;
    if (receive.size() > kFrameGroupRecords)
        return tooManyRows(receiveTable, receive.size());
    if (transmit.size() > kFrameGroupRecords)
        return tooManyRows(transmitTable, transmit.size());

    FrameGroupTables tables;
    RowReader receiveReader(receiveTable);
    AreaPacker input(tables::frames::frameAreaBytes(receiveTable), "receive");
    for (int i = 0; i < receive.size(); ++i) {
        receiveReader.setRow(i + 1);
        auto record = receiveRecord(family, receive.at(i), settings, receiveReader, input);
        if (!record)
            return record.error();
        tables.receive.append(record.value());
    }
    RowReader transmitReader(transmitTable);
    AreaPacker output(tables::frames::frameAreaBytes(transmitTable), "transmit");
    for (int i = 0; i < transmit.size(); ++i) {
        transmitReader.setRow(i + 1);
        auto record = transmitRecord(family, transmit.at(i), transmitReader, output);
        if (!record)
            return record.error();
        tables.transmit.append(record.value());
    }
    tables.receiveBytes = input.used();
    tables.transmitBytes = output.used();
    return tables;
}

qsizetype AppendFrameGroupBank(qsizetype position, ImageWriter &writer, const FrameGroupTables &tables)
{
    // Receive first, then transmit. The dump reads them back in that order, at part *
    // kFrameGroupTableSize.
    const std::pair<const QList<FrameGroupRecord> *, bool> parts[] = {{&tables.receive, false},
                                                                      {&tables.transmit, true}};
    qsizetype at = position;
    // Each table always has kFrameGroupRecords slots, so the bank length does not depend on the
    // row count.
    for (const auto &[records, transmit] : parts) {
        for (int i = 0; i < kFrameGroupRecords; ++i, at += kFrameGroupRecordSize) {
            if (i < records->size())
                putRecord(writer, at, records->at(i), transmit);
            else
                putResetRecord(writer, at, transmit);
        }
    }
    return at;
}

Result<FrameGroupCompile> compileFrameGroupTables(ModelType type, const ProjectState &project)
{
    const QList<FrameTable> frameTables = tables::frames::frameTables(type);
    // Exactly two tables are expected; the first is taken as receive and the second as transmit.
    if (frameTables.size() != 2)
        return makeError(QStringLiteral("Model type %1 has no frame tables.").arg(type));
    auto receive = tables::frames::readFrameTable(type, frameTables.at(0), project);
    if (!receive)
        return receive.error();
    auto transmit = tables::frames::readFrameTable(type, frameTables.at(1), project);
    if (!transmit)
        return transmit.error();
    auto parameters = readGeneralParameters(type, parGenPath(project));
    if (!parameters)
        return parameters.error();
    FrameGroupCompile compiled{parameters->record, {}};
    GeneralRecord &record = compiled.record;
    // Bit 0 of the general record's frame flags turns on peer to peer, which leaves source
    // addresses out of receive identifiers.
    const FrameGroupSettings settings{(record.frameFlags & 1u) != 0, parameters->frameTimeoutSeconds};
    auto built = buildFrameGroupTables(familyOf(type), receive.value(), transmit.value(), settings);
    if (!built)
        return built.error();

    // The device takes an empty area as one byte, except the J1939 SNMP agent.
    auto areaSize = [type](quint32 bytes) { return (bytes == 0 && type != 32) ? 1u : bytes; };
    record.inputSize = areaSize(built->receiveBytes);
    record.outputSize = areaSize(built->transmitBytes);
    record.frameReceiveCount = quint32(built->receive.size());
    record.frameTransmitCount = quint32(built->transmit.size());

    // The frame bank is written before the general block exists; compileFrameGroups then writes
    // the updated record.
    Image second(kSecondImageSize);
    ImageWriter writer(second);
    const qsizetype length = AppendFrameGroupBank(0, writer, built.value());
    if (writer.overflowed())
        return makeError(QStringLiteral("Internal error: the frame bank does not fit its image."));
    compiled.frameBank = second.prefix(length);
    return compiled;
}

Result<QList<BankFile>> compileFrameGroups(ModelType type, const ProjectState &project)
{
    auto compiled = compileFrameGroupTables(type, project);
    if (!compiled)
        return compiled.error();
    Image main(kMainImageSize);
    ImageWriter writer(main);
    const qsizetype length = AppendGeneralBlock(0, writer, compiled->record);
    if (writer.overflowed())
        return makeError(QStringLiteral("Internal error: the general block does not fit its image."));
    return QList<BankFile>{{QStringLiteral("bank1.bin"), main.prefix(length)},
                           {QStringLiteral("bank2.bin"), compiled->frameBank}};
}

// Only the length is checked; the bytes past kFrameGroupBankSize are ignored.
Result<QList<DumpSection>> describeFrameGroupBank(const QByteArray &bytes, ModelType type)
{
    if (bytes.size() < kFrameGroupBankSize) {
        return makeError(QStringLiteral("A frame bank holds %1 bytes; this file holds %2.")
                             .arg(kFrameGroupBankSize)
                             .arg(bytes.size()));
    }
    const FrameFamily family = familyOf(type);
    QList<DumpSection> sections;
    quint32 totals[2] = {0, 0};
    quint32 counts[2] = {0, 0};
    // Totals add up the counts of used records. Because groups are packed end to end, they match
    // the area sizes the compiler stored.
    for (int part = 0; part < 2; ++part) {
        const bool transmit = part == 1;
        DumpSection section;
        section.title = transmit ? QStringLiteral("Transmit records") : QStringLiteral("Receive records");
        section.offset = part * kFrameGroupTableSize;
        for (int i = 0; i < kFrameGroupRecords; ++i) {
            const qsizetype at = section.offset + i * kFrameGroupRecordSize;
            const quint32 id = readU32(bytes, at);
            if (id == kResetWord)
                continue;
            const quint32 count = readU16(bytes, at + 16);
            totals[part] += count;
            ++counts[part];
            QStringList text{identifierText(id, family, transmit)};
            QString place = QStringLiteral("offset %1").arg(readU16(bytes, at + 12));
            if (!transmit)
                place += QStringLiteral(", start %1").arg(readU16(bytes, at + 14));
            place += QStringLiteral(", bytes %1").arg(count);
            // Any nonzero multi-packet word is shown, whatever its value.
            if (readU16(bytes, at + 28) != 0)
                place += QStringLiteral(", multi-packet");
            text << place;
            // Period is shown only for transmit records and the time-out only for receive records,
            // matching which field each builder fills.
            if (transmit && readU32(bytes, at + 4) != 0)
                text << QStringLiteral("every %1 ms").arg(readU32(bytes, at + 4));
            if (!transmit && readU32(bytes, at + 8) != 0)
                text << QStringLiteral("data deleted after %1 ms").arg(readU32(bytes, at + 8));
            text << flagNames(quint8(readU8(bytes, at + 30)), transmit);
            section.fields.append({at, QStringLiteral("%1 %2").arg(transmit ? u"transmit" : u"receive").arg(i + 1),
                                   text.join(QStringLiteral("; "))});
        }
        sections.append(section);
    }
    DumpSection block;
    // What bank1.bin's general block takes from these records, at its offsets.
    block.title = QStringLiteral("Totals and counts for the general block of bank1.bin");
    block.offset = 0;
    // Applies the same one-byte rule as compileFrameGroupTables, so the dump shows what bank1.bin
    // should hold.
    auto area = [type](quint32 bytes) {
        return (bytes == 0 && type != 32) ? QStringLiteral("0 bytes, stored as 1")
                                          : QStringLiteral("%1 bytes").arg(bytes);
    };
    block.fields = {{116, QStringLiteral("receive data size (+116)"), area(totals[0])},
                    {120, QStringLiteral("transmit data size (+120)"), area(totals[1])},
                    {144, QStringLiteral("receive records (+144)"), QString::number(counts[0])},
                    {148, QStringLiteral("transmit records (+148)"), QString::number(counts[1])}};
    sections.append(block);
    return sections;
}

} // namespace tessaro::compiler
