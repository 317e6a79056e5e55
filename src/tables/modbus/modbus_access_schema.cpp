/*
 * Builds the grids of the Modbus access tables from an AccessGridSpec, plus the helpers the table
 * builders call around them. accessGrid lays out the columns in a fixed order, leaves out the
 * optional ones the spec turns off, and appends the row checks. The Position and last-byte checks
 * read area limits from the CheckContext under names built from the group element, and
 * applyAreaSizes writes those limits together with the Position list. checkRequestAreas reruns
 * those two checks over the rows a ProjectTable loaded. fitMnemonicColumns gives each Mnemonic
 * column the width the other shown columns leave. Column indices are found by attribute name
 * through columnOf, so optional columns never shift what a check looks at.
 */
#include "tables/modbus/modbus_access_schema.h"

#include "common/dotted_address.h"
#include "common/number_conversion.h"
#include "lang/text_table.h"
#include "params/pargen_reader.h"
#include "tables/table_grid.h"

#include <QHash>

namespace tessaro::tables::modbus {

namespace {

// A Position list longer than the record's 16-bit Position field could never be stored.
constexpr qint32 kMostPositions = 65536;

// Column widths that show each header and the longest list entries ("Holding Register",
// "Float to Int 4 bytes") whole; the Mnemonic column takes what the window has left.
int columnWidth(const char *attribute)
{
    static const QHash<QString, int> widths = {
        {QStringLiteral("IP_Address"), 122}, {QStringLiteral("Port"), 46},         {QStringLiteral("Slave_ID"), 62},
        {QStringLiteral("Type"), 118},       {QStringLiteral("Address"), 60},      {QStringLiteral("NPoint"), 56},
        {QStringLiteral("PollTime"), 74},    {QStringLiteral("OnChange"), 80},     {QStringLiteral("MaxError"), 74},
        {QStringLiteral("Position"), 62},    {QStringLiteral("Bit"), 62},          {QStringLiteral("Swap"), 46},
        {QStringLiteral("Swap_Word"), 82},   {QStringLiteral("Format_SNMP"), 124}, {QStringLiteral("Force_F16"), 70},
    };

    // An attribute not in the table, such as Mnemonic, gets width 0. fitMnemonicColumns sets the
    // Mnemonic width later.
    return widths.value(QString::fromLatin1(attribute), 0);
}

// Row-number column, grid frame, scroll bar and window margins beside the data columns.
constexpr int kGridOverhead = 92;
// The Mnemonic column never gets narrower than this, even when the other columns use up the client
// width.
constexpr int kLeastMnemonicWidth = 120;

// The width comes from columnWidth by attribute name, so a new attribute needs an entry there or
// it starts at width 0.
ColumnDescriptor column(ColumnKind kind, const char *attribute, int headerEntry,
                        std::optional<QString> absentText = std::nullopt)
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = QString::fromLatin1(attribute);
    descriptor.headerEntry = headerEntry;
    descriptor.absentText = std::move(absentText);
    descriptor.width = columnWidth(attribute);
    return descriptor;
}

ColumnDescriptor list(const char *attribute, int headerEntry, const QStringList &entries,
                      std::optional<QString> absentText = std::nullopt)
{
    ColumnDescriptor descriptor = column(ColumnKind::List, attribute, headerEntry, std::move(absentText));
    descriptor.listEntries = entries;
    return descriptor;
}

// When appendedLimit is set, checkRequestAreas writes the number after the suffix text.
RowFailure failure(int entry, int column, std::optional<qint64> limit = std::nullopt)
{
    RowFailure result;
    result.suffixEntry = entry;
    result.column = column;
    result.appendedLimit = limit;
    return result;
}

// Passes only when DottedAddress::parse reports the cell valid; a failure points at the address
// column.
RowCheck addressCheck(int column, int message)
{
    return [=](const TableGrid &grid, int row, CheckContext &) -> std::optional<RowFailure> {
        if (DottedAddress::parse(grid.cell(row, column)).valid)
            return std::nullopt;
        return failure(message, column);
    };
}

// There is no trimming here, so a cell of blanks passes, unlike the trimmed test in formatCheck.
RowCheck notEmptyCheck(int column, int message)
{
    return [=](const TableGrid &grid, int row, CheckContext &) -> std::optional<RowFailure> {
        if (!grid.cell(row, column).isEmpty())
            return std::nullopt;
        return failure(message, column);
    };
}

// NPoint from 1 to the limit of the row's object kind, the limit appended to the message.
RowCheck pointCountCheck(int typeColumn, int pointColumn, const AccessGridSpec &gridShape)
{
    // The spec values are copied into locals and captured by value, so the check does not refer
    // back to the spec it was built from.
    const QStringList bitTypes = gridShape.bitTypes;
    const qint32 bitLimit = gridShape.bitPointLimit;
    const qint32 registerLimit = gridShape.registerPointLimit;
    const int message = gridShape.nPointMessage;
    return [=](const TableGrid &grid, int row, CheckContext &) -> std::optional<RowFailure> {
        // The limit is chosen per row from its Type. With the read defaults, Coil Status with
        // NPoint 2000 passes against 2000, while Holding Register with NPoint 200 fails against
        // 125.
        const qint32 limit = isBitType(grid.cell(row, typeColumn), bitTypes) ? bitLimit : registerLimit;
        // Any result below 1 fails, so a cell read as -1 never passes.
        const qint32 points = wholeNumberOrMinusOne(grid.cell(row, pointColumn));
        if (points >= 1 && points <= limit)
            return std::nullopt;
        return failure(message, pointColumn, limit);
    };
}

// The request's last byte: Position + 2 x NPoint - 1 for registers; for bit objects, which
// need a Start Bit of 0 to 7, Position + (NPoint + Start Bit - 1) / 8. It must lie inside the
// area.
RowCheck lastByteCheck(const GridSchema &grid, const AccessGridSpec &gridShape)
{
    // The indices are looked up by name because the TCP columns and the optional OnChange column
    // move the data columns.
    const int typeColumn = columnOf(grid, QStringLiteral("Type"));
    const int pointColumn = columnOf(grid, QStringLiteral("NPoint"));
    const int positionColumn = columnOf(grid, QStringLiteral("Position"));
    const int bitColumn = columnOf(grid, QStringLiteral("Bit"));
    const QStringList bitTypes = gridShape.bitTypes;
    // This holds a limit name such as "Modbus_Read.area". The value is read from the context each
    // time the check runs, so it follows whatever size applyAreaSizes has stored.
    const QString area = areaSizeLimit(gridShape.groupElement);
    const int bitMessage = gridShape.bitMessage;
    const int lastByteMessage = gridShape.lastByteMessage;
    return [=](const TableGrid &cells, int row, CheckContext &context) -> std::optional<RowFailure> {
        // The values are held in 64 bits, so 2 x NPoint and the sums below cannot overflow 32
        // bits.
        const qint64 position = wholeNumberOrMinusOne(cells.cell(row, positionColumn));
        const qint64 points = wholeNumberOrMinusOne(cells.cell(row, pointColumn));
        qint64 last = 0;
        if (isBitType(cells.cell(row, typeColumn), bitTypes)) {
            const qint32 bit = wholeNumberOrMinusOne(cells.cell(row, bitColumn));
            // The Start Bit is checked first. A bit row with Bit 9 fails on the Bit column and
            // never reaches the last-byte test.
            if (bit < 0 || bit > 7)
                return failure(bitMessage, bitColumn);
            // For example, Position 10, NPoint 16 and Start Bit 0 give 10 + 15 / 8 = 11 in integer
            // division, so the request ends at byte 11.
            last = position + (points + bit - 1) / 8;
        } else {
            // For example, Position 10 and NPoint 4 give 10 + 8 - 1 = 17.
            last = position + 2 * points - 1;
        }
        // The last byte must lie strictly below the area size. With last byte 17, an area of 18
        // passes and an area of 17 fails.
        if (last < context.limit(area))
            return std::nullopt;
        // A last-byte failure is reported on the Position column.
        return failure(lastByteMessage, positionColumn);
    };
}

// On the fixed SNMP map the Format SNMP column is shown and must be chosen.
RowCheck formatCheck(int gridIndex, int column, int message)
{
    return [=](const TableGrid &grid, int row, CheckContext &context) -> std::optional<RowFailure> {
        // The check passes when the column is not shown in this grid for the current showing, or
        // when the cell holds text other than blanks.
        if (!context.columnShown(gridIndex, column) || !grid.cell(row, column).trimmed().isEmpty())
            return std::nullopt;
        return failure(message, column);
    };
}

} // namespace

QString areaSizeLimit(const QString &groupElement)
{
    // For example, "Modbus_Read" gives "Modbus_Read.area". applyAreaSizes stores the area size
    // under this same name.
    return groupElement + QStringLiteral(".area");
}

QString lastPositionLimit(const QString &groupElement)
{
    // applyAreaSizes stores size - 1 under this name, and the Position range check uses it as its
    // upper bound.
    return groupElement + QStringLiteral(".last");
}

bool isBitType(const QString &typeText, const QStringList &bitTypes)
{
    // The Type text is trimmed and upper-cased before the lookup, so " coil status " matches "COIL
    // STATUS" in bitTypes.
    return bitTypes.contains(typeText.trimmed().toUpper());
}

int columnOf(const GridSchema &grid, const QString &attribute)
{
    for (qsizetype c = 0; c < grid.columns.size(); ++c)
        if (grid.columns.at(c).attribute == attribute)
            return int(c);
    return -1;
}

GridSchema accessGrid(const AccessGridSpec &gridShape, int gridIndex)
{
    const QString no = QStringLiteral("N");
    GridSchema grid;
    grid.groupElement = gridShape.groupElement;
    grid.objectName = gridShape.objectName;
    grid.tabEntry = gridShape.tabEntry;
    grid.numberHeaderEntry = gridShape.numberHeaderEntry;
    grid.errorPrefixEntry = gridShape.errorPrefixEntry;
    if (gridShape.tcp) {
        // A server whose address (the key) is blank ends the list; a file without Port is
        // from before the column existed and means the standard Modbus TCP port.
        grid.blankKeyIsEmpty = true;
        grid.columns << column(ColumnKind::Number, "IP_Address", gridShape.ipHeader)
                     << column(ColumnKind::Number, "Port", gridShape.portHeader, QStringLiteral("502"));
    }
    // The Start Bit list holds "0" ... "7", matching the 0 to 7 range lastByteCheck demands of bit
    // objects.
    QStringList bits;
    for (int bit = 0; bit < 8; ++bit)
        bits << QString::number(bit);
    grid.columns << column(ColumnKind::Number, "Slave_ID", gridShape.slaveIdHeader)
                 << list("Type", gridShape.typeHeader, gridShape.types)
                 << column(ColumnKind::Number, "Address", gridShape.addressHeader)
                 << column(ColumnKind::Number, "NPoint", gridShape.nPointHeader)
                 << column(ColumnKind::Number, "PollTime", gridShape.pollTimeHeader);
    // Only the write grid has OnChange.
    if (gridShape.write)
        grid.columns << column(ColumnKind::CheckBox, "OnChange", gridShape.onChangeHeader);
    grid.columns << column(ColumnKind::Number, "MaxError", gridShape.maxErrorHeader)
                 << list("Position", gridShape.positionHeader, {}) << list("Bit", gridShape.bitHeader, bits)
                 << column(ColumnKind::CheckBox, "Swap", gridShape.swapHeader, no)
                 << column(ColumnKind::CheckBox, "Swap_Word", gridShape.swapWordHeader, no);
    if (gridShape.formatSnmp)
        grid.columns << list("Format_SNMP", gridShape.formatHeader, gridShape.formatNames, QStringLiteral("Byte"));
    if (gridShape.forceF16)
        grid.columns << column(ColumnKind::CheckBox, "Force_F16", gridShape.forceF16Header, no);
    grid.columns << column(ColumnKind::Mnemonic, "Mnemonic", gridShape.mnemonicHeader);
    // The key is the first column: IP_Address in the TCP grid, Slave_ID otherwise.
    grid.keyColumn = 0;

    // These are looked up only after every column is added, so the optional columns are already
    // counted.
    const int slaveId = columnOf(grid, QStringLiteral("Slave_ID"));
    const int type = columnOf(grid, QStringLiteral("Type"));
    const int points = columnOf(grid, QStringLiteral("NPoint"));
    if (gridShape.tcp) {
        grid.checks << addressCheck(columnOf(grid, QStringLiteral("IP_Address")), gridShape.ipMessage)
                    << rangeCheck(columnOf(grid, QStringLiteral("Port")), 0, 65535, gridShape.portMessage);
    }
    // Poll time and MaxError are both capped at 100000000. The lower bounds of Slave ID and poll
    // time come from the spec.
    grid.checks << rangeCheck(slaveId, gridShape.slaveIdMinimum, gridShape.slaveIdMaximum, gridShape.slaveIdMessage)
                << notEmptyCheck(type, gridShape.typeMessage)
                << rangeCheck(columnOf(grid, QStringLiteral("Address")), 0, 65535, gridShape.addressMessage)
                << pointCountCheck(type, points, gridShape)
                << rangeCheck(columnOf(grid, QStringLiteral("PollTime")), gridShape.pollTimeMinimum, 100000000,
                              gridShape.pollTimeMessage)
                << rangeCheck(columnOf(grid, QStringLiteral("MaxError")), 0, 100000000, gridShape.maxErrorMessage)
                << dataAreaChecks(grid, gridShape);
    if (gridShape.formatSnmp)
        grid.checks << formatCheck(gridIndex, columnOf(grid, QStringLiteral("Format_SNMP")), gridShape.formatMessage);
    return grid;
}

QList<RowCheck> dataAreaChecks(const GridSchema &grid, const AccessGridSpec &gridShape)
{
    // The Position range runs from 0 to the ".last" limit, so with an area of 512 the values 0 ...
    // 511 pass.
    return {rangeCheck(columnOf(grid, QStringLiteral("Position")), 0, lastPositionLimit(gridShape.groupElement),
                       gridShape.positionMessage),
            lastByteCheck(grid, gridShape)};
}

std::optional<CheckFailure> checkRequestAreas(const QList<AccessGridSpec> &specs, const ProjectTable &table)
{
    const TableSchema &schema = table.prepared.schema;
    // The context is copied and pointed at the table's own schema, so the checks use the table's
    // prepared limits without changing table.prepared.
    CheckContext context = table.prepared.context;
    context.schema = &schema;
    // Without a text table every message part is an empty string.
    auto text = [&context](int entry) { return context.texts ? context.texts->text(entry) : QString(); };
    // The loop stops at the shortest of the schema's grids, the specs and the loaded data.
    for (int g = 0; g < schema.grids.size() && g < specs.size() && g < table.data.size(); ++g) {
        const GridSchema &grid = schema.grids.at(g);
        const QList<RowCheck> checks = dataAreaChecks(grid, specs.at(g));
        // Only the rows loaded from the file are checked, not the grid's full row count.
        const int rows = table.loadedRows(g);
        for (int row = 0; row < rows; ++row) {
            for (const RowCheck &check : checks) {
                const std::optional<RowFailure> failed = check(table.data.at(g), row, context);
                if (!failed)
                    continue;
                // Rows are numbered from 1. A failure in the third row gives the prefix text, then
                // "3", then the suffix text, then the limit if the check set one.
                QString message = text(grid.errorPrefixEntry) + QString::number(row + 1) + text(failed->suffixEntry);
                if (failed->appendedLimit)
                    message += QString::number(*failed->appendedLimit);
                // The function returns at the first failure, with its grid, row and column.
                return CheckFailure{message, g, row, failed->column};
            }
        }
    }
    return std::nullopt;
}

void fitMnemonicColumns(TableSchema &shown)
{
    for (GridSchema &grid : shown.grids) {
        // The count starts from the fixed overhead and adds the width of each column that is
        // visible and neither Hidden nor Mnemonic.
        int used = kGridOverhead;
        int mnemonic = -1;
        for (int c = 0; c < grid.columns.size(); ++c) {
            const ColumnDescriptor &descriptor = grid.columns.at(c);
            if (descriptor.kind == ColumnKind::Mnemonic)
                mnemonic = c;
            else if (descriptor.visible && descriptor.kind != ColumnKind::Hidden)
                used += descriptor.width;
        }
        if (mnemonic >= 0)
            grid.columns[mnemonic].width = qMax(kLeastMnemonicWidth, shown.clientWidth - used);
    }
}

void applyAreaSizes(TableSchema &shown, CheckContext &context, const QList<qint32> &areaSizes)
{
    // Grids beyond the end of areaSizes keep their earlier limits and Position lists.
    for (qsizetype g = 0; g < shown.grids.size() && g < areaSizes.size(); ++g) {
        GridSchema &grid = shown.grids[g];
        const qint32 size = areaSizes.at(g);
        context.limits.insert(areaSizeLimit(grid.groupElement), size);
        // For example, a size of 512 stores 512 under ".area" and 511 under ".last".
        context.limits.insert(lastPositionLimit(grid.groupElement), size - 1);
        const int position = columnOf(grid, QStringLiteral("Position"));
        // A grid without a Position column still receives both limits.
        if (position < 0)
            continue;
        QStringList positions;
        // The count is clamped to 0 ... 65536, so a negative size gives an empty list and a larger
        // one stops at 65536 entries.
        const qint32 count = qBound(0, size, kMostPositions);
        positions.reserve(count);
        for (qint32 p = 0; p < count; ++p)
            positions << QString::number(p);
        grid.columns[position].listEntries = positions;
    }
}

int accessMapType(ModelType type, const QString &parGenPath)
{
    if (type == 30 || type == 1018)
        return 1;
    // ParGen.xml is read afresh on each call.
    const auto reader = ParGenReader::load(parGenPath);
    if (!reader || !reader->fileExists())
        return 1;
    return reader->integer(QStringLiteral("SNMP_MapType"), 0);
}

qint32 parGenAreaSize(const QString &parGenPath, const QString &key, qint32 fallback)
{
    const auto reader = ParGenReader::load(parGenPath);
    if (!reader)
        return fallback;
    // The fallback is passed on, so a missing or non-numeric key also gives the fallback.
    return reader->integer(key, fallback);
}

} // namespace tessaro::tables::modbus
