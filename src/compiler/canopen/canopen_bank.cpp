/*
 * Builds the CANopen bank1.bin, a general block followed on model type 8 by a node-guarding list,
 * and bank2.bin, six object tables at fixed offsets. compileCanopen reads the tables and general
 * parameters and hands them to canopenBanks, which checks every capacity before writing, puts the
 * table counts and type-8 restart bits into the general record before its block is laid out, then
 * fills each table. objectTables fixes the order, capacity and offset of the tables.
 */
#include "compiler/canopen/canopen_bank.h"

#include "compiler/general_block.h"
#include "compiler/general_parameters.h"
#include "compiler/image_writer.h"
#include "tables/canopen/canopen_tables.h"
#include "tables/table_checks.h"

namespace tessaro::compiler::canopen {

namespace tc = tables::canopen;

namespace {

// Every record starts as: zeros, eight places of 0xFFFF, zeros. Records no row fills keep it.
void resetRecords(ImageWriter &writer, qsizetype offset, int count)
{
    // Places sit at +12 to +27 of a record; every other byte is zeroed.
    for (int i = 0; i < count; ++i) {
        const qsizetype at = offset + i * kRecordSize;
        writer.fillZero(at, kRecordSize);
        for (int k = 0; k < 8; ++k)
            writer.putU16(at + 12 + 2 * k, 0xFFFF);
    }
}

// SDO layout: +0 zero, +4 index, +6 sub-index, +7 device ID, +8 time, +12 to +19 zero, +20 to +27
// four places, +28 byte count, +29 kind, +30 zero.
void putSdoRecord(ImageWriter &writer, qsizetype at, const ObjectRecord &record)
{
    writer.putU32(at + 0, 0);
    writer.putU16(at + 4, record.index);
    writer.putU8(at + 6, record.subIndex);
    writer.putU8(at + 7, record.deviceId);
    writer.putU32(at + 8, record.time);
    writer.fillZero(at + 12, 8);
    for (int k = 0; k < 4; ++k)
        writer.putU16(at + 20 + 2 * k, record.places[std::size_t(k)]);
    writer.putU8(at + 28, record.byteCount);
    writer.putU8(at + 29, record.kind);
    writer.putU16(at + 30, 0);
}

// PDO layout differs from SDO: +0 Cob-ID, +4 zero, +8 time, then eight places from +12 to +27.
void putPdoRecord(ImageWriter &writer, qsizetype at, const ObjectRecord &record)
{
    writer.putU32(at + 0, record.cobId);
    writer.putU32(at + 4, 0);
    writer.putU32(at + 8, record.time);
    for (int k = 0; k < 8; ++k)
        writer.putU16(at + 12 + 2 * k, record.places[std::size_t(k)]);
    writer.putU8(at + 28, record.byteCount);
    writer.putU8(at + 29, record.kind);
    writer.putU16(at + 30, 0);
}

Error overCapacity(const QString &file, const QString &group, qsizetype rows, int capacity, const QString &what)
{
    // group names the table inside a file shared by two tables; without it only the file is named,
    // and only the file field is set.
    const QString holder = group.isEmpty() ? file : QStringLiteral("%1, group %2,").arg(file, group);
    Error error(
        QStringLiteral("%1 holds %2 rows, but the %3 holds at most %4.").arg(holder).arg(rows).arg(what).arg(capacity));
    error.file = file;
    return error;
}

// Checked before anything is laid out: rows beyond a table would run into the next table,
// guarded nodes past the list into nothing, restart bits into the node-list count.
Status checkCapacities(ModelType type, const CanopenTables &tables)
{
    for (const ObjectTableInfo &info : objectTables()) {
        const qsizetype rows = tables[info.table].size();
        if (rows > info.capacity)
            return overCapacity(info.fileName, info.group, rows, info.capacity,
                                QStringLiteral("bank's %1 table").arg(QString::fromLatin1(info.title)));
    }
    // The node-guarding list and restart bits exist only on model type 8.
    if (type != 8)
        return Status::success();
    if (tables.guardedNodes.size() > kGuardedNodeCapacity)
        return overCapacity(tc::kNodeGuardFile, {}, tables.guardedNodes.size(), kGuardedNodeCapacity,
                            QStringLiteral("node-guarding list"));
    if (tables.restart.size() > kRestartCapacity)
        return overCapacity(tc::kRestartFile, {}, tables.restart.size(), kRestartCapacity,
                            QStringLiteral("restart bit set"));
    return Status::success();
}

} // namespace

const std::array<ObjectTableInfo, kObjectTableCount> &objectTables()
{
    // Offsets in records are 0, 512, 1024, 1280, 1536 and 1664, each the previous offset plus its
    // capacity, so the tables lie back to back and end at record 1792.
    static const std::array<ObjectTableInfo, kObjectTableCount> infos = {{
        {ObjectTable::SdoServerRead, tc::kSdoServerFile, QStringLiteral("SDO_Read"), 512, 0, "SDO server read"},
        {ObjectTable::SdoServerWrite, tc::kSdoServerFile, QStringLiteral("SDO_Write"), 512, 512 * kRecordSize,
         "SDO server write"},
        {ObjectTable::SdoClientRead, tc::kSdoClientFile, QStringLiteral("SDO_Read"), 256, 1024 * kRecordSize,
         "SDO client read"},
        {ObjectTable::SdoClientWrite, tc::kSdoClientFile, QStringLiteral("SDO_Write"), 256, 1280 * kRecordSize,
         "SDO client write"},
        {ObjectTable::ReceivePdo, tc::kPdoFile, QStringLiteral("Receive_PDO"), 128, 1536 * kRecordSize, "receive PDO"},
        {ObjectTable::TransmitPdo, tc::kPdoFile, QStringLiteral("Transmit_PDO"), 128, 1664 * kRecordSize,
         "transmit PDO"},
    }};
    return infos;
}

Result<QList<BankFile>> canopenBanks(ModelType type, GeneralRecord record, const CanopenTables &tables)
{
    if (const Status fits = checkCapacities(type, tables); !fits)
        return fits.error();

    for (const ObjectTableInfo &info : objectTables())
        record.canopenCounts[std::size_t(info.table)] = quint32(tables[info.table].size());
    if (type == 8) {
        // Restart flags pack least-significant bit first into 16 bytes: entry 10 sets bit 2 (0x04)
        // of byte 1.
        QByteArray bits(16, '\0');
        for (qsizetype n = 0; n < tables.restart.size(); ++n)
            if (tables.restart.at(n))
                bits[n / 8] = char(quint8(bits.at(n / 8)) | (1u << (n % 8)));
        record.canopenBytes = bits;
        record.canopenCount = quint32(tables.guardedNodes.size());
    }

    Image main(kMainImageSize);
    ImageWriter mainWriter(main);
    qsizetype mainLength = AppendGeneralBlock(0, mainWriter, record);
    if (type == 8) {
        // The whole list is zeroed at full capacity, so bank1.bin has the same length whatever the
        // node count; each node is guard time (16 bits), node ID, life-time factor.
        mainWriter.fillZero(mainLength, kGuardedNodeCapacity * 4);
        for (qsizetype i = 0; i < tables.guardedNodes.size(); ++i) {
            const GuardedNode &node = tables.guardedNodes.at(i);
            const qsizetype at = mainLength + 4 * i;
            mainWriter.putU16(at, node.guardTime);
            mainWriter.putU8(at + 2, node.nodeId);
            mainWriter.putU8(at + 3, node.lifeTimeFactor);
        }
        mainLength += kGuardedNodeCapacity * 4;
    }

    Image second(kSecondImageSize);
    ImageWriter secondWriter(second);
    for (const ObjectTableInfo &info : objectTables()) {
        // Every table is reset at full capacity so records beyond the rows keep the default
        // pattern.
        resetRecords(secondWriter, info.bankOffset, info.capacity);
        const bool pdo = info.table == ObjectTable::ReceivePdo || info.table == ObjectTable::TransmitPdo;
        const QList<ObjectRecord> &records = tables[info.table];
        for (qsizetype i = 0; i < records.size(); ++i) {
            const qsizetype at = info.bankOffset + i * kRecordSize;
            if (pdo)
                putPdoRecord(secondWriter, at, records.at(i));
            else
                putSdoRecord(secondWriter, at, records.at(i));
        }
    }
    if (mainWriter.overflowed() || secondWriter.overflowed())
        return makeError(QStringLiteral("Internal error: the CANopen banks do not fit their images."));
    // bank2.bin is cut at kSecondBankSize rather than at the last written record, so it always has
    // its full length.
    return QList<BankFile>{{QStringLiteral("bank1.bin"), main.prefix(mainLength)},
                           {QStringLiteral("bank2.bin"), second.prefix(kSecondBankSize)}};
}

Result<QList<BankFile>> compileCanopen(ModelType type, const ProjectState &project)
{
    auto tables = readCanopenTables(type, project);
    if (!tables)
        return tables.error();
    auto parameters = readGeneralParameters(type, tables::projectFile(project, QStringLiteral("ParGen.xml")));
    if (!parameters)
        return parameters.error();
    // The record is passed by value, so canopenBanks fills the counts on its own copy.
    return canopenBanks(type, parameters->record, tables.value());
}

} // namespace tessaro::compiler::canopen
