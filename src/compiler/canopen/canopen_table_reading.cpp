/*
 * Reads a project's CANopen table files into CanopenTables for the bank writer. Each file is
 * loaded as its window shows it. Each used row is read through a RowReader, which converts one
 * cell at a time and turns a bad value into an error naming file, group, row and attribute.
 * readCanopenTables reads the SDO server, SDO client and PDO files, then the restart and
 * node-guarding files for type 8. It stops at the first failure and returns only that error. Each
 * object file fills two of the six lists: grid 0 the read or receive side, grid 1 the write or
 * transmit side.
 */
#include "compiler/canopen/canopen_bank.h"

#include "common/number_conversion.h"
#include "tables/canopen/canopen_tables.h"

#include <limits>

namespace tessaro::compiler::canopen {

namespace tc = tables::canopen;

namespace {

// One row of a grid, read field by field with the row's place in the file for the messages.
class RowReader
{
public:
    // Keeps references to the file name, schema and grid, not copies, so a reader must not outlive
    // them. Each reader is built for one row and used straight away.
    RowReader(const QString &fileName, const tables::GridSchema &schema, const tables::TableGrid &grid, int row)
        : m_file(fileName), m_schema(schema), m_grid(grid), m_row(row)
    {
    }

    // The cell as a whole number that fits [minimum, maximum]; anything else stops the compile.
    Result<quint32> field(int column, qint64 minimum, qint64 maximum) const
    {
        // parseWholeNumber yields a qint32, and the range check is done against qint64 bounds. For
        // example, "-1" checked against 0 to 255 fails with "-1 does not fit its field (0 to
        // 255)".
        const QString &text = m_grid.cell(m_row, column);
        const std::optional<qint32> value = parseWholeNumber(text);
        if (!value)
            return fault(column, QStringLiteral("\"%1\" is not a valid whole number").arg(text));
        if (*value < minimum || *value > maximum)
            return fault(column,
                         QStringLiteral("%1 does not fit its field (%2 to %3)").arg(*value).arg(minimum).arg(maximum));
        // Every caller in this file passes a minimum of 0, so a value that has passed the check is
        // non-negative and survives the cast to quint32 unchanged.
        return quint32(*value);
    }
    // Node-list values: 0 when missing or not numeric; a number that does not fit still stops.
    Result<quint32> lenientField(int column, qint64 maximum) const
    {
        // An empty or non-numeric cell gives 0 with no error. A numeric cell goes through field,
        // so "300" for a node ID (maximum 255) still stops the compile.
        if (!parseWholeNumber(m_grid.cell(m_row, column)))
            return 0u;
        return field(column, 0, maximum);
    }
    // Only an exact "Y" counts as ticked; lowercase text or text with spaces around it does not.
    bool ticked(int column) const { return m_grid.cell(m_row, column) == u"Y"; }

private:
    Error fault(int column, const QString &what) const
    {
        const QString attribute = m_schema.columns.at(column).attribute;
        const QString where = m_schema.groupElement.isEmpty()
                                  ? QStringLiteral("row %1").arg(m_row + 1)
                                  : QStringLiteral("%1 row %2").arg(m_schema.groupElement).arg(m_row + 1);
        Error error(QStringLiteral("%1, %2, attribute %3: %4.").arg(m_file, where, attribute, what));
        error.file = m_file;
        error.row = m_row + 1;
        error.attribute = attribute;
        return error;
    }

    const QString &m_file;
    const tables::GridSchema &m_schema;
    const tables::TableGrid &m_grid;
    int m_row;
};

// Field limits are the u8 and u16 maxima, plus kNonNegative for 32-bit fields. kNonNegative admits
// any non-negative qint32, the largest value parseWholeNumber can yield.
constexpr qint64 kU8 = 0xFF;
constexpr qint64 kU16 = 0xFFFF;
constexpr qint64 kNonNegative = std::numeric_limits<qint32>::max();

// Reads `count` places from firstColumn into record.places; only the bytes the object has
// are stored, the others stay 0 whatever their cells hold.
Status readPlaces(const RowReader &reader, int firstColumn, int count, ObjectRecord &record)
{
    // The places come from consecutive columns starting at firstColumn, and each must fit 0 to
    // 65535. The first failing place returns at once; the callers then drop the partly filled
    // record.
    for (int k = 0; k < count; ++k) {
        auto place = reader.field(firstColumn + k, 0, kU16);
        if (!place)
            return place.error();
        record.places[std::size_t(k)] = quint16(place.value());
    }
    return Status::success();
}

// The SDO tables: grid 0 reads, grid 1 writes; client grids carry node, poll time and, on
// SDO Write, On_Change.
Status readSdoFile(ModelType type, const ProjectState &project, bool client, CanopenTables &tables)
{
    // Server and client share this code path. The chosen file name selects the file and also
    // appears in every error message.
    const QString &fileName = client ? tc::kSdoClientFile : tc::kSdoServerFile;
    auto shown = tc::loadAsShown(type, fileName, project);
    if (!shown)
        return shown.error();
    // Grid g and the client flag together choose the target list; for example, client with g = 1
    // gives SdoClientWrite.
    for (int g = 0; g < 2; ++g) {
        const tables::GridSchema &schema = shown->schema.grids.at(g);
        const tables::TableGrid &grid = shown->data.at(g);
        const bool write = g == 1;
        QList<ObjectRecord> &records =
            tables[client ? (write ? ObjectTable::SdoClientWrite : ObjectTable::SdoClientRead)
                          : (write ? ObjectTable::SdoServerWrite : ObjectTable::SdoServerRead)];
        // Only the rows that usedRowCount reports are read; later rows are ignored even if they
        // hold text.
        const int used = tables::usedRowCount(schema, grid);
        for (int row = 0; row < used; ++row) {
            const RowReader reader(fileName, schema, grid, row);
            // Index, subindex and byte count sit in three adjacent columns starting at the index
            // column. The position of that column differs between server and client grids.
            const int indexColumn = client ? int(tc::ClientIndex) : int(tc::ServerIndex);
            ObjectRecord record;
            auto index = reader.field(indexColumn, 0, kU16);
            if (!index)
                return index.error();
            auto subIndex = reader.field(indexColumn + 1, 0, kU8);
            if (!subIndex)
                return subIndex.error();
            // The record has four places: a larger object would claim bytes it cannot place.
            auto byteCount = reader.field(indexColumn + 2, 0, 4);
            if (!byteCount)
                return byteCount.error();
            record.index = quint16(index.value());
            record.subIndex = quint8(subIndex.value());
            record.byteCount = quint8(byteCount.value());
            // Kind starts as 0 for reads and 1 for writes; only a client write with On_Change
            // ticked becomes 3.
            record.kind = write ? 1 : 0;
            // Server places start at ServerAddressB1 in both grids, while each client grid has its
            // own first address column.
            int firstPlace = tc::ServerAddressB1;
            if (client) {
                auto deviceId = reader.field(tc::ClientDeviceId, 0, kU8);
                if (!deviceId)
                    return deviceId.error();
                auto pollTime = reader.field(tc::ClientPollTime, 0, kNonNegative);
                if (!pollTime)
                    return pollTime.error();
                record.deviceId = quint8(deviceId.value());
                record.time = pollTime.value();
                if (write && reader.ticked(tc::ClientOnChange))
                    record.kind = 3;
                firstPlace = tc::clientAddressColumn(g);
            }
            // Byte 1 always, byte 2 from two bytes on, bytes 3 and 4 from four.
            const int places = record.byteCount >= 4 ? 4 : record.byteCount >= 2 ? 2 : 1;
            if (const Status read = readPlaces(reader, firstPlace, places, record); !read)
                return read;
            records.append(record);
        }
    }
    return Status::success();
}

Status readPdoFile(ModelType type, const ProjectState &project, CanopenTables &tables)
{
    // One PDO file fills both PDO lists. Unlike SDO, the number of places read equals the
    // dimension (0 to 8), so a dimension of 0 reads none.
    auto shown = tc::loadAsShown(type, tc::kPdoFile, project);
    if (!shown)
        return shown.error();
    for (int g = 0; g < 2; ++g) {
        const tables::GridSchema &schema = shown->schema.grids.at(g);
        const tables::TableGrid &grid = shown->data.at(g);
        const bool transmit = g == 1;
        QList<ObjectRecord> &records = tables[transmit ? ObjectTable::TransmitPdo : ObjectTable::ReceivePdo];
        const int used = tables::usedRowCount(schema, grid);
        for (int row = 0; row < used; ++row) {
            const RowReader reader(tc::kPdoFile, schema, grid, row);
            ObjectRecord record;
            auto cobId = reader.field(tc::PdoCobId, 0, kNonNegative);
            if (!cobId)
                return cobId.error();
            auto dimension = reader.field(tc::PdoDimension, 0, 8);
            if (!dimension)
                return dimension.error();
            auto time = reader.field(tc::PdoTime, 0, kNonNegative);
            if (!time)
                return time.error();
            record.cobId = cobId.value();
            record.byteCount = quint8(dimension.value());
            record.time = time.value();
            // Receive PDOs are always kind 0. Transmit PDOs are kind 1, or kind 3 when On_Change
            // is ticked.
            record.kind = transmit ? (reader.ticked(tc::PdoOnChange) ? 3 : 1) : 0;
            if (const Status read = readPlaces(reader, tc::PdoAddressB1, record.byteCount, record); !read)
                return read;
            records.append(record);
        }
    }
    return Status::success();
}

Status readNodeGuarding(const ProjectState &project, CanopenTables &tables)
{
    // Model type 8 is passed explicitly because only that model reads node guarding.
    auto shown = tc::loadAsShown(8, tc::kNodeGuardFile, project);
    if (!shown)
        return shown.error();
    const tables::GridSchema &schema = shown->schema.grids.first();
    const tables::TableGrid &grid = shown->data.first();
    const int used = tables::usedRowCount(schema, grid);
    for (int row = 0; row < used; ++row) {
        const RowReader reader(tc::kNodeGuardFile, schema, grid, row);
        // All three node values are lenient, so a counted row with empty cells becomes a node
        // entry of zeros.
        auto guardTime = reader.lenientField(tc::GuardTime, kU16);
        if (!guardTime)
            return guardTime.error();
        auto nodeId = reader.lenientField(tc::GuardNodeId, kU8);
        if (!nodeId)
            return nodeId.error();
        auto factor = reader.lenientField(tc::GuardLifeTimeFactor, kU8);
        if (!factor)
            return factor.error();
        tables.guardedNodes.append({quint16(guardTime.value()), quint8(nodeId.value()), quint8(factor.value())});
    }
    return Status::success();
}

Status readRestart(const ProjectState &project, CanopenTables &tables)
{
    auto shown = tc::loadAsShown(8, tc::kRestartFile, project);
    if (!shown)
        return shown.error();
    const tables::GridSchema &schema = shown->schema.grids.first();
    const tables::TableGrid &grid = shown->data.first();
    // Uses savedRowCount rather than usedRowCount, so every saved row keeps its position and row n
    // stays node n + 1 whether it is ticked or not.
    const int saved = tables::savedRowCount(schema, grid);
    for (int row = 0; row < saved; ++row)
        tables.restart.append(grid.cell(row, tc::RestartEnable) == u"Y");
    return Status::success();
}

} // namespace

Result<CanopenTables> readCanopenTables(ModelType type, const ProjectState &project)
{
    CanopenTables tables;
    Status status = readSdoFile(type, project, false, tables);
    if (status)
        status = readSdoFile(type, project, true, tables);
    if (status)
        status = readPdoFile(type, project, tables);
    if (status && type == 8)
        status = readRestart(project, tables);
    if (status && type == 8)
        status = readNodeGuarding(project, tables);
    if (!status)
        return status.error();
    return tables;
}

} // namespace tessaro::compiler::canopen
