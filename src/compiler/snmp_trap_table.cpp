/*
 * Turns the enabled rows of the SNMP trap file into fixed-size trap records and writes them into a
 * bank image. loadSnmpTrapTable first decides from model and map type whether the file is read at
 * all. buildSnmpTrapTable converts the read rows, then the write rows, through recordOf, which
 * rejects objects reaching past the data area. setSnmpTrapWords copies the list sizes into the
 * general record, and AppendSnmpTrapTable lays the two lists out at fixed slots.
 */
#include "compiler/snmp_trap_table.h"

#include "common/dotted_address.h"
#include "common/number_conversion.h"
#include "tables/snmp/snmp_trap_file.h"

#include <QDir>

namespace tessaro::compiler {

namespace {

using tables::snmp::SnmpGrid;
using tables::snmp::SnmpTrapRow;

bool isOn(const std::optional<QString> &text)
{
    // Case-insensitive, so y and Y are both on; an absent cell is off.
    return text && text->toUpper() == u"Y";
}

// Absent: 0; present but not a whole number: the layout's default.
qint32 numberOr(const std::optional<QString> &text, qint32 unreadable)
{
    if (!text)
        return 0;
    // For example a NumBits of "abc" gives 1 and a missing NumBits gives 0.
    return parseWholeNumber(*text).value_or(unreadable);
}

bool hasConversionCodes(ModelType type)
{
    return type == 17 || type == 18 || type == 19 || type == 30 || type == 1018;
}

Result<SnmpTrapRecord> recordOf(ModelType type, SnmpGrid grid, const SnmpTrapRow &row)
{
    const bool read = grid == tables::snmp::SnmpReadGrid;
    const bool isInt = row.type && row.type->toUpper() == u"INT";
    const qint32 position = numberOr(row.position, 0);
    const qint32 bit = numberOr(row.bit, 0);
    const qint32 numBits = numberOr(row.numBits, 1);
    // The device reads and writes the object in its 1024-byte data area without a bound of
    // its own, so an object past the end would touch memory behind it.
    const std::optional<qint64> last = tables::snmp::snmpLastByte(isInt, position, bit, numBits);
    // No value means snmpLastByte could not place the object; that and an end past the area both
    // reject the row, naming Position.
    if (!last || *last >= tables::snmp::kSnmpDataAreaBytes) {
        Error error(
            QStringLiteral("%1, %2 row %3: %4")
                .arg(tables::snmp::kSnmpTrapFile, read ? tables::snmp::kSnmpReadGroup : tables::snmp::kSnmpWriteGroup)
                .arg(row.fileRow)
                .arg(tables::snmp::snmpAreaOverflowText(grid)));
        error.file = tables::snmp::kSnmpTrapFile;
        error.row = row.fileRow;
        error.attribute = QStringLiteral("Position");
        return error;
    }

    SnmpTrapRecord record;
    record.position = quint16(position);
    record.bit = quint16(bit);
    // INT objects give NumBits in bits; other types, a missing one included, give it in bytes and
    // are stored as bits, so 4 becomes 32.
    record.numBits = quint16(isInt ? numBits : numBits * 8);
    // Only models with conversion codes store one; an unknown text stores 0.
    if (hasConversionCodes(type) && row.conversion)
        record.conversion = snmpConversionCode(*row.conversion);
    if (isInt)
        record.flags |= SnmpTrapInt;
    record.communityName = row.communityName.value_or(QString());
    record.description = row.description.value_or(QString());
    // The write grid keeps only the INT flag; the trigger flags, time and IP come from the read
    // grid alone and stay 0 on writes.
    if (read) {
        if (isOn(row.onChange))
            record.flags |= SnmpTrapOnChange;
        // Model 20 never gets the on-command trigger.
        if (isOn(row.onCommand) && type != 20)
            record.flags |= SnmpTrapOnCommand;
        if (isOn(row.onTimer))
            record.flags |= SnmpTrapOnTimer;
        record.time = quint32(numberOr(row.time, 0));
        if (row.ipAddress)
            record.ipAddress = DottedAddress::parse(*row.ipAddress).value();
    }
    return record;
}

Status appendRecords(ModelType type, SnmpGrid grid, const QList<SnmpTrapRow> &rows, QList<SnmpTrapRecord> &records)
{
    records.reserve(rows.size());
    for (const SnmpTrapRow &row : rows) {
        auto record = recordOf(type, grid, row);
        if (!record)
            return record.error();
        records.append(std::move(record.value()));
    }
    return Status::success();
}

} // namespace

// Models 15, 20 and 32 read the file whatever the map type; 16 to 19, 30 and 1018 only with map
// type 1; any other model never.
bool readsSnmpTrapFile(ModelType type, int mapType)
{
    switch (type) {
    case 15:
    case 20:
    case 32:
        return true;
    case 16:
    case 17:
    case 18:
    case 19:
    case 30:
    case 1018:
        return mapType == 1;
    default:
        return false;
    }
}

quint8 snmpConversionCode(const QString &text)
{
    static const QLatin1StringView names[] = {
        QLatin1StringView("FLOAT"),        QLatin1StringView("FLOAT * 10"),  QLatin1StringView("FLOAT * 100"),
        QLatin1StringView("FLOAT / 10"),   QLatin1StringView("FLOAT / 100"), QLatin1StringView("FLOAT * 1000"),
        QLatin1StringView("FLOAT / 1000"), QLatin1StringView("INT * 1000"),
    };
    const QString key = text.trimmed().toUpper();
    // Codes are one-based list positions, so 0 means no match: " float / 100 " gives 5.
    for (quint8 i = 0; i < std::size(names); ++i) {
        if (key == names[i])
            return quint8(i + 1);
    }
    return 0;
}

Result<SnmpTrapTable> buildSnmpTrapTable(ModelType type, const tables::snmp::SnmpTrapRows &rows)
{
    SnmpTrapTable table;
    // Read rows are converted first; the first bad row, read or write, stops the build.
    if (Status status = appendRecords(type, tables::snmp::SnmpReadGrid, rows.read, table.read); !status)
        return status.error();
    if (Status status = appendRecords(type, tables::snmp::SnmpWriteGrid, rows.write, table.write); !status)
        return status.error();
    return table;
}

Result<SnmpTrapTable> loadSnmpTrapTable(ModelType type, const ProjectState &project, int mapType)
{
    // Models that do not read the file get an empty table without any file access.
    if (!readsSnmpTrapFile(type, mapType))
        return SnmpTrapTable{};
    QString path = project.filePath(tables::snmp::kSnmpTrapFile);
    if (path.isEmpty())
        path = QDir(project.folder()).filePath(tables::snmp::kSnmpTrapFile);
    auto rows = tables::snmp::readEnabledSnmpRows(path);
    if (!rows)
        return rows.error();
    return buildSnmpTrapTable(type, rows.value());
}

void setSnmpTrapWords(ModelType type, const SnmpTrapTable &table, GeneralRecord &record)
{
    // The last two words take one pair of fixed values for the Modbus masters 18, 19, 30 and 1018
    // and another pair for every other model.
    const bool modbusMaster = type == 18 || type == 19 || type == 30 || type == 1018;
    record.snmpTrapWords[0] = quint32(table.read.size());
    record.snmpTrapWords[1] = quint32(table.write.size());
    record.snmpTrapWords[2] = modbusMaster ? 0x62000 : 0x68800;
    record.snmpTrapWords[3] = modbusMaster ? 0x65000 : 0x6B800;
}

void putSnmpTrapRecord(ImageWriter &writer, qsizetype at, const SnmpTrapRecord &record)
{
    // Zeroing first pads short texts and any bytes no field covers.
    writer.fillZero(at, kSnmpTrapRecordSize);
    writer.putU16(at + 0, record.position);
    writer.putU16(at + 2, record.bit);
    writer.putU16(at + 4, record.numBits);
    writer.putU8(at + 6, record.conversion);
    writer.putU8(at + 7, record.flags);
    writer.putU32(at + 8, record.time);
    writer.putText(at + 12, kSnmpTrapTextWidth, record.communityName);
    writer.putText(at + 28, kSnmpTrapTextWidth, record.description);
    writer.putU32(at + 44, record.ipAddress);
}

qsizetype AppendSnmpTrapTable(qsizetype position, ImageWriter &writer, const SnmpTrapTable &table)
{
    // The table has a fixed size: unused slots stay zero and the write list starts at a fixed slot
    // behind the read list. Records past kSnmpTrapRecordsPerList in a list are not written, and
    // the return is always position plus the full size.
    writer.fillZero(position, kSnmpTrapTableSize);
    const QList<SnmpTrapRecord> *lists[] = {&table.read, &table.write};
    for (int list = 0; list < 2; ++list) {
        const qsizetype base = position + list * kSnmpTrapRecordsPerList * kSnmpTrapRecordSize;
        const QList<SnmpTrapRecord> &records = *lists[list];
        for (int i = 0; i < records.size() && i < kSnmpTrapRecordsPerList; ++i)
            putSnmpTrapRecord(writer, base + i * kSnmpTrapRecordSize, records.at(i));
    }
    return position + kSnmpTrapTableSize;
}

} // namespace tessaro::compiler
