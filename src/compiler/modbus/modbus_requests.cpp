/*
 * Turns the rows of the Modbus master access tables into 32-byte request records and writes them
 * into a bank image. readSerialRequests and readTcpRequests load the table, and readRequests walks
 * each grid row by row through a RowReader, which finds cells by attribute name and builds the
 * error messages. readRequest parses one row into a RequestRecord, choosing the function code from
 * the object type, the grid and the point count. The first failing row stops the read. The Append
 * functions lay the records out through writeRecord, and readRequestRecord reads the same layout
 * back.
 */
#include "compiler/modbus/modbus_requests.h"

#include "common/codes.h"
#include "common/number_conversion.h"
#include "lang/text_table.h"
#include "tables/modbus/modbus_master_table.h"
#include "tables/modbus/modbus_tcp_master_table.h"

namespace tessaro::compiler {

namespace {

using tables::GridSchema;
using tables::ProjectTable;
using tables::TableGrid;

// Upper bounds handed to RowReader::number for one-, two- and four-byte record fields.
constexpr qint64 kU8 = 0xFF;
constexpr qint64 kU16 = 0xFFFF;
constexpr qint64 kU32 = 0xFFFFFFFF;

// The cells of one loaded row by attribute, converted for the record with errors that name
// the file, the group, the row and the attribute.
class RowReader
{
public:
    // Holds references only, so the reader must not outlive the file name, schema and grid it was
    // built on; in readRequests all of them live through the loop.
    RowReader(const QString &fileName, const GridSchema &schema, const TableGrid &grid, int row)
        : m_fileName(fileName), m_schema(schema), m_grid(grid), m_row(row)
    {
    }

    QString text(const char *attribute) const
    {
        const int column = columnOf(attribute);
        // An attribute the schema lacks reads as empty, so number() then fails on it as not a
        // whole number and isYes() gives false.
        return column >= 0 ? m_grid.cell(m_row, column) : QString();
    }
    bool has(const char *attribute) const { return columnOf(attribute) >= 0; }
    bool isYes(const char *attribute) const { return text(attribute) == u"Y"; }

    // A whole number that must fit the field's range.
    Result<qint64> number(const char *attribute, qint64 maximum) const
    {
        const QString cell = text(attribute);
        const auto value = parseWholeNumber(cell);
        if (!value)
            return error(attribute, QStringLiteral("\"%1\" is not a valid whole number.").arg(cell));
        // Negative values are refused too, since every target field is unsigned; for example
        // Slave_ID 256 against maximum 255 gives the out-of-range message.
        if (*value < 0 || *value > maximum)
            return outOfRange(attribute, *value, maximum);
        return qint64(*value);
    }

    Error outOfRange(const char *attribute, qint64 value, qint64 maximum) const
    {
        return error(attribute, QStringLiteral("%1 does not fit the range 0 to %2.").arg(value).arg(maximum));
    }

    Error error(const char *attribute, const QString &what) const
    {
        const QString name = QString::fromLatin1(attribute);
        // The row is shown one-based while m_row stays the zero-based grid index.
        Error error(QStringLiteral("%1, group %2, row %3, attribute %4: %5")
                        .arg(m_fileName, m_schema.groupElement)
                        .arg(m_row + 1)
                        .arg(name, what));
        error.file = m_fileName;
        error.row = m_row + 1;
        error.attribute = name;
        return error;
    }

private:
    int columnOf(const char *attribute) const
    {
        const QLatin1StringView name(attribute);
        // Linear search by exact attribute name; the first column with that name wins.
        for (qsizetype c = 0; c < m_schema.columns.size(); ++c)
            if (m_schema.columns.at(c).attribute == name)
                return int(c);
        return -1;
    }

    const QString &m_fileName;
    const GridSchema &m_schema;
    const TableGrid &m_grid;
    int m_row;
};

bool isBitFunction(quint8 function)
{
    // Functions that move single bits, whose data length counts bits rather than registers.
    return function == 1 || function == 2 || function == 5 || function == 15;
}

enum class Line { Serial, Tcp };

// Matches the Type cell, trimmed and upper-cased. On reads the serial line falls back to 4 for any
// other type, while TCP needs INPUT REGISTER and gives 0 otherwise. On writes one point picks the
// single-write code and more points the multiple-write code: COIL STATUS with 1 point gives 5,
// with 3 points 15. On serial any other type counts as a register (6 or 16); on TCP only HOLDING
// REGISTER does, else 0.
quint8 functionCode(Line line, bool write, const QString &typeText, qint64 points)
{
    const QString type = typeText.trimmed().toUpper();
    if (!write) {
        if (type == u"COIL STATUS")
            return 1;
        if (type == u"INPUT STATUS")
            return 2;
        if (type == u"HOLDING REGISTER")
            return 3;
        if (line == Line::Serial || type == u"INPUT REGISTER")
            return 4;
        return 0;
    }
    if (type == u"COIL STATUS")
        return points == 1 ? 5 : 15;
    if (line == Line::Serial || type == u"HOLDING REGISTER")
        return points == 1 ? 6 : 16;
    return 0;
}

// The four parts of IP_Address, each trimmed, as one number.
Result<quint32> serverAddress(const RowReader &row)
{
    const QString text = row.text("IP_Address");
    const QStringList parts = text.split(u'.');
    if (parts.size() != 4)
        return row.error("IP_Address", QStringLiteral("\"%1\" is not an address of four parts.").arg(text));
    quint32 address = 0;
    for (const QString &part : parts) {
        const auto value = parseWholeNumber(part.trimmed());
        if (!value)
            return row.error("IP_Address", QStringLiteral("\"%1\" is not a valid whole number.").arg(part));
        if (*value < 0 || *value > 255)
            return row.error("IP_Address", QStringLiteral("part %1 does not fit the range 0 to 255.").arg(*value));
        address = (address << 8) | quint32(*value);
    }
    return address;
}

// Binds an attribute to its range and to the local that receives it, so readRequest checks every
// numeric cell in one loop before narrowing.
struct Field
{
    const char *attribute;
    qint64 maximum;
    qint64 *target;
};

// Parses one row; write is true for the write grid. Each value is range-checked as qint64 before
// it is narrowed, so the quint casts below keep the whole value.
Result<RequestRecord> readRequest(Line line, ModelType type, bool write, const RowReader &row, bool snmpCodes)
{
    RequestRecord record;
    qint64 slaveId = 0, address = 0, points = 0, pollTime = 0, maxError = 0, position = 0;
    // Only TCP rows have IP_Address and Port; serial records keep zero there.
    if (line == Line::Tcp) {
        const auto ip = serverAddress(row);
        if (!ip)
            return ip.error();
        record.ipAddress = ip.value();
        const auto port = row.number("Port", kU16);
        if (!port)
            return port.error();
        record.port = quint16(port.value());
    }
    const Field fields[] = {{"Slave_ID", kU8, &slaveId},   {"Address", kU16, &address},
                            {"NPoint", kU16, &points},     {"PollTime", kU32, &pollTime},
                            {"MaxError", kU32, &maxError}, {"Position", kU16, &position}};
    // Stops at the first failing attribute in the listed order, so the error names only that one.
    for (const Field &field : fields) {
        const auto value = row.number(field.attribute, field.maximum);
        if (!value)
            return value.error();
        *field.target = value.value();
    }
    record.slaveId = quint8(slaveId);
    record.address = quint16(address);
    record.points = quint16(points);
    record.pollTime = quint32(pollTime);
    record.maxError = quint32(maxError);
    record.position = quint16(position);

    // points is passed so that a one-point write picks the single-write code.
    record.function = functionCode(line, write, row.text("Type"), points);
    // On model types 4 and 25, Force_F16 = Y turns a single write into its multiple form (5 to 15,
    // 6 to 16), so even a one-point write uses the multi-point function.
    if (write && (type == 4 || type == 25) && row.text("Force_F16").toUpper() == u"Y") {
        if (record.function == 5)
            record.function = 15;
        else if (record.function == 6)
            record.function = 16;
    }

    // The serial line keeps a Start Bit for coils and status bits only; the TCP record keeps
    // what the row holds, and a register row may leave it empty.
    const bool bitObject = isBitFunction(record.function);
    // TCP reads Bit whenever the cell has text or the function is a bit function; serial reads it
    // only for bit functions. Otherwise bit stays 0.
    if (line == Line::Tcp ? !(row.text("Bit").isEmpty() && !bitObject) : bitObject) {
        const auto bit = row.number("Bit", kU16);
        if (!bit)
            return bit.error();
        record.bit = quint16(bit.value());
    }

    // Data bytes: bits pack eight to a byte, registers take two bytes each. For example 20 coils
    // give (20 + 7) / 8 = 3 bytes and 20 registers give 40. The 255 limit allows at most 127
    // registers or 2040 bits.
    const qint64 length = bitObject ? (points + 7) / 8 : 2 * points;
    if (length > kU8) {
        return row.error("NPoint", QStringLiteral("%1 points take %2 data bytes, more than the %3 a request carries.")
                                       .arg(points)
                                       .arg(length)
                                       .arg(kU8));
    }
    record.dataLength = quint8(length);
    // OnChange counts only on the write grid; the swap flags apply to both grids.
    if (write && row.isYes("OnChange"))
        record.flags |= RequestWriteOnChange;
    if (row.isYes("Swap"))
        record.flags |= RequestSwapBytes;
    if (row.isYes("Swap_Word"))
        record.flags |= RequestSwapWords;
    // Stored only when the caller asked for SNMP codes and the schema has a Format_SNMP column.
    if (snmpCodes && row.has("Format_SNMP"))
        record.snmpCode = quint8(dataTypeCode(row.text("Format_SNMP")));
    return record;
}

// Reads the grids in schema order, grid 0 as reads and grid 1 as writes, so reads come before
// writes in the list. The double bound skips schema grids that have no loaded data.
Result<QList<RequestRecord>> readRequests(Line line, ModelType type, const ProjectTable &table, bool snmpCodes,
                                          const std::optional<tables::CheckFailure> &areaFailure)
{
    // Messages name the loaded file, or the schema's file name when the load recorded none.
    const QString fileName = table.load.fileName.isEmpty() ? table.prepared.schema.fileName : table.load.fileName;
    // Rows the grids cannot hold (or a file the window would not load whole) would be lost or
    // overrun the record table: the window tells the same when it shows the file.
    if (!table.load.complete()) {
        Error error(table.load.message());
        error.file = fileName;
        return error;
    }
    QList<RequestRecord> records;
    for (int g = 0; g < table.prepared.schema.grids.size() && g < table.data.size(); ++g) {
        const GridSchema &grid = table.prepared.schema.grids.at(g);
        const int rows = table.loadedRows(g);
        for (int row = 0; row < rows; ++row) {
            const RowReader reader(fileName, grid, table.data.at(g), row);
            // Only grid 1 is read as write requests.
            auto record = readRequest(line, type, g == 1, reader, snmpCodes);
            if (!record)
                return record.error();
            records.append(record.value());
        }
    }
    // Requests must stay inside the data areas the gateway has now, which may have shrunk in
    // the parameter window since the table was saved.
    if (areaFailure) {
        Error error(fileName + QStringLiteral(": ") + areaFailure->message);
        error.file = fileName;
        error.row = areaFailure->row + 1;
        return error;
    }
    return records;
}

// Writes at the offsets listed on RequestRecord. Bytes 14 to 23 are zeroed first, so serial
// records carry zeros where TCP records keep port and IP, and byte 29 is always 0.
void writeRecord(ImageWriter &writer, qsizetype at, const RequestRecord &record, Line line)
{
    writer.putU16(at + 0, record.position);
    writer.putU16(at + 2, record.bit);
    writer.putU32(at + 4, record.pollTime);
    writer.putU8(at + 8, record.slaveId);
    writer.putU8(at + 9, record.function);
    writer.putU16(at + 10, record.address);
    writer.putU16(at + 12, record.points);
    writer.fillZero(at + 14, 10);
    if (line == Line::Tcp) {
        writer.putU16(at + 14, record.port);
        writer.putU32(at + 16, record.ipAddress);
    }
    writer.putU32(at + 24, record.maxError);
    writer.putU8(at + 28, record.snmpCode);
    writer.putU8(at + 29, 0);
    writer.putU8(at + 30, record.dataLength);
    writer.putU8(at + 31, record.flags);
}

} // namespace

Result<QList<RequestRecord>> readSerialRequests(ModelType type, const ProjectState &project, int snmpMapType)
{
    const TextTable texts;
    const ProjectTable table = tables::modbus::loadModbusMasterTable(type, project, texts);
    // Type 18 stores Format SNMP codes only with map type 0; every other serial type never stores
    // them.
    return readRequests(Line::Serial, type, table, type == 18 && snmpMapType == 0,
                        tables::modbus::checkModbusMasterAreas(type, table));
}

Result<QList<RequestRecord>> readTcpRequests(ModelType type, const ProjectState &project, int snmpMapType)
{
    const TextTable texts;
    const ProjectTable table = tables::modbus::loadModbusTcpMasterTable(type, project, texts);
    return readRequests(Line::Tcp, type, table, type == 19 && snmpMapType == 0,
                        tables::modbus::checkModbusTcpMasterAreas(type, table));
}

// Sets no cap of its own; the caller checks writer.overflowed() after appending.
qsizetype AppendSerialRequestTable(qsizetype position, ImageWriter &writer, const QList<RequestRecord> &requests)
{
    for (const RequestRecord &record : requests) {
        writeRecord(writer, position, record, Line::Serial);
        position += kRequestRecordSize;
    }
    return position;
}

qsizetype AppendTcpRequestTable(qsizetype position, ImageWriter &writer, const QList<RequestRecord> &requests)
{
    // Zeroing the whole table first leaves the unused slots zero. Requests past
    // kTcpRequestCapacity are not written, and the returned position always skips the full table.
    writer.fillZero(position, kTcpRequestTableSize);
    for (int i = 0; i < requests.size() && i < kTcpRequestCapacity; ++i)
        writeRecord(writer, position + i * kRequestRecordSize, requests.at(i), Line::Tcp);
    return position + kTcpRequestTableSize;
}

// Reads port and ipAddress for every record, so a serial record gives 0 there, as writeRecord
// zeroed those bytes. Byte 29 is not read.
RequestRecord readRequestRecord(const QByteArray &bytes, qsizetype offset)
{
    RequestRecord record;
    record.position = quint16(readU16(bytes, offset + 0));
    record.bit = quint16(readU16(bytes, offset + 2));
    record.pollTime = readU32(bytes, offset + 4);
    record.slaveId = quint8(readU8(bytes, offset + 8));
    record.function = quint8(readU8(bytes, offset + 9));
    record.address = quint16(readU16(bytes, offset + 10));
    record.points = quint16(readU16(bytes, offset + 12));
    record.port = quint16(readU16(bytes, offset + 14));
    record.ipAddress = readU32(bytes, offset + 16);
    record.maxError = readU32(bytes, offset + 24);
    record.snmpCode = quint8(readU8(bytes, offset + 28));
    record.dataLength = quint8(readU8(bytes, offset + 30));
    record.flags = quint8(readU8(bytes, offset + 31));
    return record;
}

} // namespace tessaro::compiler
