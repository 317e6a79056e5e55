/*
 * Exports a table to CSV and imports it back. The header is the union of all grids' attributes,
 * led by a "grid" column when the table has more than one grid. Export writes only each grid's
 * saved rows. Import checks the header first, then sends each record to its grid and fills that
 * grid's rows in order. It stops at the first bad record with an error that names the CSV row.
 * Cells set before an error stay set in data.
 */
#include "tables/table_csv.h"

#include "common/csv.h"

#include <QHash>

namespace tessaro::tables {

namespace {

// This header name is reserved only when the table has several grids; with one grid it must be an
// attribute like any other.
const QString kGridColumn = QStringLiteral("grid");

bool severalGrids(const TableSchema &schema)
{
    return schema.grids.size() > 1;
}

// Every grid's attributes, in column order, each once.
QStringList headerAttributes(const TableSchema &schema)
{
    // An attribute shared by two grids appears once, at the place where it is first met. Columns
    // with no attribute are never exported or imported.
    QStringList attributes;
    for (const GridSchema &grid : schema.grids)
        for (const ColumnDescriptor &column : grid.columns)
            if (!column.attribute.isEmpty() && !attributes.contains(column.attribute))
                attributes << column.attribute;
    return attributes;
}

int columnOf(const GridSchema &grid, const QString &attribute)
{
    for (int column = 0; column < grid.columns.size(); ++column)
        if (grid.columns.at(column).attribute == attribute)
            return column;
    // -1 means this grid has no such column.
    return -1;
}

QString gridName(const TableSchema &schema, qsizetype grid)
{
    const QString &element = schema.grids.at(grid).groupElement;
    // Example: grid 0 with an empty groupElement is named "1". Import looks grids up by this same
    // name.
    return element.isEmpty() ? QString::number(grid + 1) : element;
}

Error csvError(int record, const QString &what)
{
    return Error(QStringLiteral("CSV row %1: %2").arg(record).arg(what));
}

} // namespace

QByteArray tableCsvBytes(const TableSchema &schema, const TableData &data)
{
    const QStringList attributes = headerAttributes(schema);
    QList<QStringList> records;
    QStringList header = attributes;
    if (severalGrids(schema))
        header.prepend(kGridColumn);
    records << header;
    for (qsizetype g = 0; g < schema.grids.size() && g < data.size(); ++g) {
        const GridSchema &gridSchema = schema.grids.at(g);
        const TableGrid &grid = data.at(g);
        // Rows past the saved count are left out of the file.
        const int saved = savedRowCount(gridSchema, grid);
        for (int row = 0; row < saved; ++row) {
            QStringList record;
            if (severalGrids(schema))
                record << gridName(schema, g);
            for (const QString &attribute : attributes) {
                const int column = columnOf(gridSchema, attribute);
                // An attribute that this grid lacks gets an empty field, so every record has the
                // full header width.
                record << (column >= 0 && column < grid.columnCount() ? grid.cell(row, column) : QString());
            }
            records << record;
        }
    }
    return csvBytes(records);
}

Status readTableCsv(const TableSchema &schema, const QByteArray &bytes, TableData &data)
{
    Result<QList<QStringList>> parsed = parseCsv(bytes);
    if (!parsed)
        return parsed.error();
    QList<QStringList> records = std::move(parsed.value());
    if (records.isEmpty())
        return Error(QStringLiteral("The CSV has no header row."));

    // Header names are compared after trimming, so padded names still match.
    const QStringList header = records.takeFirst();
    const QStringList known = headerAttributes(schema);
    const bool withGridColumn = severalGrids(schema);
    int gridField = -1;
    QStringList unknown;
    for (int field = 0; field < header.size(); ++field) {
        const QString name = header.at(field).trimmed();
        if (name == kGridColumn && withGridColumn)
            gridField = field;
        else if (!known.contains(name))
            unknown << (name.isEmpty() ? QStringLiteral("(empty)") : name);
    }
    if (!unknown.isEmpty())
        return Error(QStringLiteral("Unknown column%1 in the CSV: %2 (columns: %3)")
                         .arg(unknown.size() > 1 ? QStringLiteral("s") : QString(), unknown.join(u", "),
                              (withGridColumn ? QStringList{kGridColumn} + known : known).join(u", ")));
    // Without this column, rows could not be told apart by grid.
    if (withGridColumn && gridField < 0)
        return Error(QStringLiteral("The CSV has no \"grid\" column; this table has several grids."));

    QHash<QString, qsizetype> gridByName;
    for (qsizetype g = 0; g < schema.grids.size(); ++g)
        gridByName.insert(gridName(schema, g), g);

    // The CSV carries no row index. Each grid's rows are filled in the order its records appear.
    QList<int> rowsFilled(schema.grids.size(), 0);
    QList<int> endedAt(schema.grids.size(), 0); // CSV row of a row with an empty key, 0 for none
    for (qsizetype r = 0; r < records.size(); ++r) {
        const QStringList &record = records.at(r);
        // Example: the first record after the header, r = 0, is reported as CSV row 2.
        const int csvRow = int(r) + 2; // the header is row 1, as a spreadsheet counts
        // A blank line parses as a single empty field.
        if (record.size() == 1 && record.first().isEmpty())
            continue; // a blank line
        // A record with fewer fields than the header is accepted, and its missing fields leave
        // those cells unchanged.
        if (record.size() > header.size())
            return csvError(csvRow,
                            QStringLiteral("%1 fields, the header has %2").arg(record.size()).arg(header.size()));
        qsizetype g = 0;
        if (withGridColumn) {
            const QString name = gridField < record.size() ? record.at(gridField).trimmed() : QString();
            const auto found = gridByName.constFind(name);
            if (found == gridByName.cend())
                return csvError(csvRow, QStringLiteral("unknown grid \"%1\" (grids: %2)")
                                            .arg(name, QStringList(gridByName.keys()).join(u", ")));
            g = *found;
        }
        const GridSchema &gridSchema = schema.grids.at(g);
        TableGrid &grid = data[g];
        const int row = rowsFilled[g];
        // Example: a grid of 256 rows refuses a 257th record for it.
        if (row >= grid.rowCount())
            return csvError(
                csvRow,
                QStringLiteral("more rows than grid %1 holds (%2)").arg(gridName(schema, g)).arg(grid.rowCount()));
        // The error points at the record whose empty key ended the used part, not at the current
        // record.
        if (endedAt[g] > 0)
            return csvError(endedAt[g], QStringLiteral("the key is empty, so the rows after it would not be saved"));
        for (int field = 0; field < record.size(); ++field) {
            if (field == gridField)
                continue;
            const QString &attribute = header.at(field).trimmed();
            const QString &value = record.at(field);
            const int column = columnOf(gridSchema, attribute);
            // The header spans every grid, so a field for another grid's column is tolerated, but
            // only when it is empty.
            if (column < 0) {
                if (!value.isEmpty())
                    return csvError(csvRow,
                                    QStringLiteral("grid %1 has no column %2").arg(gridName(schema, g), attribute));
                continue;
            }
            // A maxLength of 0 or less means there is no length limit.
            const int limit = gridSchema.columns.at(column).maxLength;
            if (limit > 0 && value.size() > limit)
                return csvError(csvRow, QStringLiteral("%1 is longer than %2 characters").arg(attribute).arg(limit));
            grid.setCell(row, column, value);
        }
        ++rowsFilled[g];
        // If the used part does not reach past the row just filled, that row ends it, unless the
        // grid saves every row. Example: row 3 is filled with an empty key, the used count is 3,
        // and 3 <= 3, so the next record for that grid is refused.
        if (usedRowCount(gridSchema, grid) <= row && !gridSchema.saveEveryRow)
            endedAt[g] = csvRow;
    }
    return {};
}

} // namespace tessaro::tables
