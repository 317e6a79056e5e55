/*
 * Holds what the J1939 and NMEA 2000 frame tables share: file names and data areas per table, the
 * schema wrapper, row checks for data page, receive bytes, running byte totals and send timers,
 * and readFrameTable. The checks are RowCheck lambdas run row by row. runningTotalCheck keeps its
 * sum in the CheckContext's totals map, so it depends on every row being checked in order within
 * one context. readFrameTable reuses the registered schema with a default TextTable, widens the
 * grid to the bank's 512 records, loads the file, and maps each column's attribute to a FrameRow
 * field through rowField.
 */
#include "tables/frame_groups/frame_group_tables.h"

#include "common/number_conversion.h"
#include "lang/text_table.h"
#include "tables/table_checks.h"
#include "tables/table_file.h"
#include "tables/table_grid.h"
#include "tables/table_registry.h"

namespace tessaro::tables::frames {

namespace {

// The fixed English text of the rule that both cells of a single frame are whole numbers;
// the text table's "between 1 and 8" entries contradict a start byte counted from 0.
const QString kSingleFrameNumbers = QStringLiteral("!! Start Byte and Number Bytes must be whole numbers of 0 or more");

// Upper bounds for start, and for start plus count, of a transport-protocol row and of a
// fast-packet row.
constexpr qint64 kTransportBytes = 1785;
constexpr qint64 kFastPacketBytes = 223;

bool isBlank(const QString &cell)
{
    return cell.trimmed().isEmpty();
}

// Points the failure at one column, with a suffix entry from the text table.
std::optional<RowFailure> failure(int suffixEntry, int column)
{
    RowFailure result;
    result.suffixEntry = suffixEntry;
    result.column = column;
    return result;
}

// A whole number as the checks read it (-1 when it is none), widened so sums cannot overflow.
qint64 cellNumber(const TableGrid &grid, int row, int column)
{
    return wholeNumberOrMinusOne(grid.cell(row, column));
}

// Start and count of a multi-packet row: start within 0..limit, start + count within it.
std::optional<RowFailure> multiPacketFailure(const TableGrid &grid, int row, int startColumn, int countColumn,
                                             qint64 limit, int startEntry, int sumEntry)
{
    // Start is checked first, so a row with both cells wrong reports only the start column. With
    // limit 223, start 200 and count 30 give 230 and fail on the count column, while start 200 and
    // count 23 give 223 and pass.
    const qint64 start = cellNumber(grid, row, startColumn);
    if (start < 0 || start > limit)
        return failure(startEntry, startColumn);
    const qint64 count = cellNumber(grid, row, countColumn);
    if (count < 0 || start + count > limit)
        return failure(sumEntry, countColumn);
    return std::nullopt;
}

// A single-frame row with both cells blank takes the whole 8-byte frame.
bool takesWholeFrame(const ReceiveByteRules &rules, const TableGrid &grid, int row)
{
    return isBlank(grid.cell(row, rules.startByte)) && isBlank(grid.cell(row, rules.byteCount));
}

bool isFastPacket(const ReceiveByteRules &rules, const TableGrid &grid, int row)
{
    // J1939 passes -1 for the fast-packet column, so no J1939 row is fast packet.
    return rules.fastPacket >= 0 && isTicked(grid.cell(row, rules.fastPacket));
}

// Where each attribute of a frame table file goes in a FrameRow.
QString FrameRow::*rowField(const QString &attribute)
{
    // A linear search over thirteen pairs. An attribute not listed yields a null member pointer,
    // which readFrameTable skips.
    static const QList<std::pair<QString, QString FrameRow::*>> fields = {
        {QStringLiteral("Priority"), &FrameRow::priority},
        {QStringLiteral("DP"), &FrameRow::dataPage},
        {QStringLiteral("PGN"), &FrameRow::pgn},
        {QStringLiteral("SA"), &FrameRow::sourceAddress},
        {QStringLiteral("TP"), &FrameRow::transportProtocol},
        {QStringLiteral("FP"), &FrameRow::fastPacket},
        {QStringLiteral("TP_Start"), &FrameRow::startByte},
        {QStringLiteral("TP_NByte"), &FrameRow::byteCount},
        {QStringLiteral("Delete"), &FrameRow::cancelData},
        {QStringLiteral("On_Request"), &FrameRow::onRequest},
        {QStringLiteral("On_Data_Change"), &FrameRow::onDataChange},
        {QStringLiteral("On_Timer"), &FrameRow::onTimer},
        {QStringLiteral("SendTimer"), &FrameRow::sendTimer},
    };
    for (const auto &[name, field] : fields)
        if (name == attribute)
            return field;
    return nullptr;
}

// The sending mode the device takes from an older row's T_Type: data change, or else the timer.
void deviceSendingMode(RowAttributes &attributes)
{
    const QString type = QStringLiteral("T_Type");
    if (!attributes.contains(type))
        return;
    // The text is compared upper-cased, so any case of ON DATA CHANGE ticks data change. Any other
    // text, even an empty one, ticks the timer, and On_Request is set to N in both cases.
    const bool dataChange = attributes.value(type).toUpper() == u"ON DATA CHANGE";
    attributes.set(QStringLiteral("On_Request"), QStringLiteral("N"));
    attributes.set(QStringLiteral("On_Data_Change"), dataChange ? QStringLiteral("Y") : QStringLiteral("N"));
    attributes.set(QStringLiteral("On_Timer"), dataChange ? QStringLiteral("N") : QStringLiteral("Y"));
    // T_Type is removed, so a hook run after this one finds none.
    attributes.remove(type);
}

const TextTable &englishTexts()
{
    // Built once on first use and shared by every readFrameTable call.
    static const TextTable texts;
    return texts;
}

} // namespace

QString frameTableFile(FrameTable table)
{
    switch (table) {
    case FrameTable::J1939Receive:
        return QStringLiteral("J1939_Rec_Frames.xml");
    case FrameTable::J1939Transmit:
        return QStringLiteral("J1939_Send_Frames.xml");
    case FrameTable::NmeaReceive:
        return QStringLiteral("NMEA_Rec_Frames.xml");
    case FrameTable::NmeaTransmit:
        return QStringLiteral("NMEA_Send_Frames.xml");
    }
    // Reached only for a value outside the enumerators; it gives an empty name.
    return {};
}

bool isJ1939(FrameTable table)
{
    return table == FrameTable::J1939Receive || table == FrameTable::J1939Transmit;
}

bool isReceive(FrameTable table)
{
    return table == FrameTable::J1939Receive || table == FrameTable::NmeaReceive;
}

qint32 frameAreaBytes(FrameTable table)
{
    return isJ1939(table) ? kJ1939AreaBytes : kNmeaAreaBytes;
}

QList<FrameTable> frameTables(ModelType type)
{
    switch (type) {
    case 6:
    case 14:
    case 32:
        return {FrameTable::J1939Receive, FrameTable::J1939Transmit};
    case 7:
    case 28:
        return {FrameTable::NmeaReceive, FrameTable::NmeaTransmit};
    default:
        return {};
    }
}

TableSchema frameTableSchema(FrameTable table, GridSchema grid, const QList<int> &widths)
{
    grid.rowCount = kFrameGridRows;
    for (qsizetype column = 0; column < grid.columns.size() && column < widths.size(); ++column)
        grid.columns[column].width = widths.at(column);
    TableSchema schema;
    schema.fileName = frameTableFile(table);
    // The transmit files share the receive file's root element.
    schema.rootElement = isJ1939(table) ? QStringLiteral("Receive_J1939") : QStringLiteral("Receive_NMEA_2000");
    schema.grids = {std::move(grid)};
    schema.deleteOnlyOnDataRow = true;
    schema.clientWidth = isJ1939(table) ? 800 : 810;
    return schema;
}

bool isTicked(const QString &cell)
{
    return cell.trimmed().compare(u"Y", Qt::CaseInsensitive) == 0;
}

ColumnDescriptor frameColumn(ColumnKind kind, const char *attribute, int headerEntry, std::optional<QString> absentText)
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = QString::fromLatin1(attribute);
    descriptor.headerEntry = headerEntry;
    descriptor.absentText = std::move(absentText);
    return descriptor;
}

RowCheck dataPageCheck(int column, int suffixEntry)
{
    return [=](const TableGrid &grid, int row, CheckContext &) -> std::optional<RowFailure> {
        const QString page = grid.cell(row, column).trimmed();
        // The match is exact after trimming, so " 1 " passes but "01" or "1.0" fails.
        if (page == u"0" || page == u"1")
            return std::nullopt;
        return failure(suffixEntry, column);
    };
}

RowCheck receiveBytesCheck(const ReceiveByteRules &rules)
{
    return [rules](const TableGrid &grid, int row, CheckContext &) -> std::optional<RowFailure> {
        // Transport protocol is tested before fast packet, so a row with both ticked is held to
        // 1785 bytes.
        if (isTicked(grid.cell(row, rules.transportProtocol))) {
            return multiPacketFailure(grid, row, rules.startByte, rules.byteCount, kTransportBytes,
                                      rules.transportStartEntry, rules.transportSumEntry);
        }
        if (isFastPacket(rules, grid, row)) {
            return multiPacketFailure(grid, row, rules.startByte, rules.byteCount, kFastPacketBytes,
                                      rules.fastStartEntry, rules.fastSumEntry);
        }
        if (takesWholeFrame(rules, grid, row))
            return std::nullopt;
        const bool startEmpty = isBlank(grid.cell(row, rules.startByte));
        // When exactly one of the two cells is blank, the failure points at the blank one.
        if (startEmpty || isBlank(grid.cell(row, rules.byteCount)))
            return failure(rules.bothFilledEntry, startEmpty ? rules.startByte : rules.byteCount);
        // Text or a negative number would count as -1 (or less) here and walk the packed
        // offsets backwards; only whole numbers from 0 describe bytes of the frame.
        const std::optional<qint32> start = parseWholeNumber(grid.cell(row, rules.startByte));
        const std::optional<qint32> count = parseWholeNumber(grid.cell(row, rules.byteCount));
        if (!start || !count || *start < 0 || *count < 0) {
            RowFailure numbers;
            numbers.suffixText = kSingleFrameNumbers;
            // Start is blamed when it does not parse or is negative; otherwise the count is
            // blamed.
            numbers.column = (!start || *start < 0) ? rules.startByte : rules.byteCount;
            return numbers;
        }
        // The sum is widened to 64 bits before adding. Start 5 with count 3 ends at 8 and passes;
        // start 5 with count 4 gives 9 and fails on the count column.
        if (qint64(*start) + *count > kSingleFrameBytes)
            return failure(rules.singleFrameSumEntry, rules.byteCount);
        return std::nullopt;
    };
}

qint64 receiveRowBytes(const ReceiveByteRules &rules, const TableGrid &grid, int row)
{
    const bool multiPacket = isTicked(grid.cell(row, rules.transportProtocol)) || isFastPacket(rules, grid, row);
    // Only a single-frame row with both cells blank counts the full 8. Every other row counts its
    // byte-count cell, so a transport row with a count of 100 adds 100.
    if (!multiPacket && takesWholeFrame(rules, grid, row))
        return kSingleFrameBytes;
    return cellNumber(grid, row, rules.byteCount);
}

RowCheck runningTotalCheck(std::function<qint64(const TableGrid &, int)> rowBytes, qint32 limit, int suffixEntry)
{
    return [rowBytes = std::move(rowBytes), limit, suffixEntry](const TableGrid &grid, int row,
                                                                CheckContext &context) -> std::optional<RowFailure> {
        // The sum sits in the context under one key, so each fresh CheckContext starts at 0 and
        // every row checked adds to it. With limit 512 and rows of 300 and 250, the second row
        // brings the total to 550 and fails, as does each later row while the total stays above
        // the limit.
        qint64 &total = context.totals[QStringLiteral("frameBytes")];
        total += rowBytes(grid, row);
        if (total <= limit)
            return std::nullopt;
        RowFailure over;
        over.suffixEntry = suffixEntry;
        over.appendedLimit = limit;
        over.withoutRowNumber = true;
        return over;
    };
}

std::function<qint64(const TableGrid &, int)> transmitRowBytes(int byteCountColumn)
{
    return [byteCountColumn](const TableGrid &grid, int row) { return cellNumber(grid, row, byteCountColumn); };
}

RowCheck sendTimerCheck(int onTimerColumn, int sendTimerColumn, int suffixEntry)
{
    // The range check is built once and reused for every row.
    const RowCheck range = rangeCheck(sendTimerColumn, 1, 65535, suffixEntry);
    return [=](const TableGrid &grid, int row, CheckContext &context) -> std::optional<RowFailure> {
        // With On Timer unticked, the range check is skipped and any Send Timer text passes.
        if (!isTicked(grid.cell(row, onTimerColumn)))
            return std::nullopt;
        return range(grid, row, context);
    };
}

Result<QList<FrameRow>> readFrameTable(ModelType type, FrameTable table, const ProjectState &project)
{
    const QString fileName = frameTableFile(table);
    // Only a schema registered for this model and file name can be read; any other pair gives an
    // error naming both.
    const std::optional<TableSchema> registered = tableSchema(type, fileName);
    if (!registered)
        return makeError(QStringLiteral("Model type %1 has no %2.").arg(type).arg(fileName));
    TableSchema schema = prepareTable(*registered, project, englishTexts()).schema;
    GridSchema &grid = schema.grids.first();
    // Replaces the window's 62 rows with the bank's 512, so every record the bank can hold is
    // read.
    grid.rowCount = kFrameBankRecords;
    // NMEA 2000 files never had T_Type: their check boxes rule. On J1939 the device's reading
    // of T_Type goes first, so the window's own (which would drop other texts) finds none.
    if (table == FrameTable::J1939Transmit) {
        // Captures the window's own hook by value and runs it after deviceSendingMode.
        grid.loadRow = [windowHook = grid.loadRow](RowAttributes &attributes) {
            deviceSendingMode(attributes);
            if (windowHook)
                windowHook(attributes);
        };
    }

    TableData data = makeTableData(schema);
    const TableLoad load = loadTable(schema, projectFile(project, fileName), data);
    if (!load.complete()) {
        const bool onlyTooMany =
            load.status.ok() && load.shortfall.reasons.size() == 1 && data.first().origin(kFrameBankRecords - 1) >= 0;
        if (!onlyTooMany) {
            Error error(load.message());
            error.file = fileName;
            return error;
        }
        // The file's row count is reported as 512 plus the rows not shown, so 8 rows that did not
        // fit give 520.
        Error error(QStringLiteral("%1 holds %2 rows, but the frame bank takes at most %3.")
                        .arg(fileName)
                        .arg(kFrameBankRecords + load.shortfall.rowsNotShown)
                        .arg(kFrameBankRecords));
        error.file = fileName;
        return error;
    }

    QList<QString FrameRow::*> fields;
    for (const ColumnDescriptor &column : std::as_const(grid.columns))
        fields.append(rowField(column.attribute));
    QList<FrameRow> rows;
    const TableGrid &cells = data.first();
    // Stops at the first row whose origin is negative; the rows before it are returned in grid
    // order.
    for (int row = 0; row < cells.rowCount() && cells.origin(row) >= 0; ++row) {
        FrameRow frameRow;
        for (int column = 0; column < fields.size(); ++column)
            if (fields.at(column))
                frameRow.*fields.at(column) = cells.cell(row, column);
        rows.append(frameRow);
    }
    return rows;
}

} // namespace tessaro::tables::frames
