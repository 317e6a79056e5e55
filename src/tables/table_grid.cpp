/*
 * Keeps a grid's cells as one flat row-major list beside a list of row origins, and builds the
 * schema-based helpers on top of it: fresh data from the start texts, the count of used and saved
 * rows, and the checks made before a row paste. Insert and delete shift the cells in place, so a
 * grid never changes size, and they move the origins with them. The paste checks read the shared
 * clipboard but take whether it came from this grid as a flag from the caller.
 */
#include "tables/table_grid.h"

#include <algorithm>

namespace tessaro::tables {

// Negative counts become 0. The cell list gets rows × columns null texts and every origin starts
// at -1. The product is taken in qsizetype so that a large grid cannot overflow int.
TableGrid::TableGrid(int rowCount, int columnCount)
    : m_rows(qMax(0, rowCount)), m_columns(qMax(0, columnCount)), m_cells(qsizetype(m_rows) * m_columns),
      m_origins(m_rows, -1)
{
}

int TableGrid::origin(int row) const
{
    // A row outside the grid reads as -1, the same as a row with no origin.
    return row >= 0 && row < m_rows ? m_origins.at(row) : -1;
}

void TableGrid::setOrigin(int row, int origin)
{
    if (row >= 0 && row < m_rows)
        m_origins[row] = origin;
}

bool TableGrid::contains(int row, int column) const
{
    return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
}

void TableGrid::setCell(int row, int column, const QString &text)
{
    // Cell (row, column) is stored at row * columnCount + column. With 4 columns, cell (2, 1) is
    // index 9. A write outside the grid is dropped.
    if (contains(row, column))
        m_cells[qsizetype(row) * m_columns + column] = text;
}

QStringList TableGrid::rowCells(int row) const
{
    if (row < 0 || row >= m_rows)
        return {};
    // mid takes exactly the columnCount texts of this row.
    return m_cells.mid(qsizetype(row) * m_columns, m_columns);
}

void TableGrid::setRowCells(int row, const QStringList &cells)
{
    // Texts beyond columnCount are ignored. A shorter list leaves the remaining cells of the row
    // as they were.
    const int count = qMin(int(cells.size()), m_columns);
    for (int column = 0; column < count; ++column)
        setCell(row, column, cells.at(column));
}

void TableGrid::clearRow(int row)
{
    for (int column = 0; column < m_columns; ++column)
        setCell(row, column, QString());
}

void TableGrid::clear()
{
    // The sizes stay the same; only the texts and the origins are emptied.
    m_cells.fill(QString());
    m_origins.fill(-1);
}

void TableGrid::insertRow(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    // Copies from the bottom up, so each row is read before it is overwritten. For row 0 of a
    // 3-row grid: row 2 takes row 1, row 1 takes row 0, and then row 0 is cleared.
    for (int target = m_rows - 1; target > row; --target)
        for (int column = 0; column < m_columns; ++column)
            m_cells[qsizetype(target) * m_columns + column] = m_cells[qsizetype(target - 1) * m_columns + column];
    // Inserting -1 and then dropping the last entry keeps m_origins at m_rows entries, in step
    // with the cells.
    m_origins.insert(row, -1);
    m_origins.removeLast();
    clearRow(row);
}

void TableGrid::deleteRow(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    // Copies from the top down, each row taking the one below. The last row is left as a copy of
    // itself until clearRow(m_rows - 1) empties it.
    for (int target = row; target < m_rows - 1; ++target)
        for (int column = 0; column < m_columns; ++column)
            m_cells[qsizetype(target) * m_columns + column] = m_cells[qsizetype(target + 1) * m_columns + column];
    m_origins.removeAt(row);
    m_origins.append(-1);
    clearRow(m_rows - 1);
}

TableData makeTableData(const TableSchema &schema)
{
    TableData data;
    for (const GridSchema &gridSchema : schema.grids) {
        // The grid is appended first, so resetGrid fills the stored copy through data.last().
        data.append(TableGrid(gridSchema));
        resetGrid(gridSchema, data.last());
    }
    return data;
}

QStringList startCells(const GridSchema &schema)
{
    QStringList cells;
    cells.reserve(schema.columns.size());
    for (const ColumnDescriptor &column : schema.columns)
        cells.append(column.startText);
    return cells;
}

void resetGrid(const GridSchema &schema, TableGrid &grid)
{
    grid.clear();
    const QStringList cells = startCells(schema);
    // When every start text is empty, the cleared grid already holds them, so the row loop is
    // skipped.
    if (std::all_of(cells.cbegin(), cells.cend(), [](const QString &text) { return text.isEmpty(); }))
        return;
    for (int row = 0; row < grid.rowCount(); ++row)
        grid.setRowCells(row, cells);
}

int usedRowCount(const GridSchema &schema, const TableGrid &grid)
{
    if (schema.keyColumn == kNoKeyColumn)
        return grid.rowCount();
    // A key column outside the grid gives no used rows.
    if (schema.keyColumn < 0 || schema.keyColumn >= grid.columnCount())
        return 0;
    const auto empty = [&schema](const QString &text) {
        return schema.blankKeyIsEmpty ? text.trimmed().isEmpty() : text.isEmpty();
    };
    int row = 0;
    // Counting stops at the first empty key. Keys "A", "B", "", "C" give 2, and the row after the
    // gap is not counted.
    while (row < grid.rowCount() && !empty(grid.cell(row, schema.keyColumn)))
        ++row;
    return row;
}

int savedRowCount(const GridSchema &schema, const TableGrid &grid)
{
    return schema.saveEveryRow ? grid.rowCount() : usedRowCount(schema, grid);
}

PasteDecision decidePaste(const GridSchema &schema, const TableGrid &grid, int row, const RowClipboard &clipboard,
                          bool copiedFromThisGrid)
{
    if (!copiedFromThisGrid || !clipboard.isFilled())
        return PasteDecision::NotCopiedFromThisGrid;
    // Only the length of the first copied row is compared with the grid's column count.
    if (clipboard.cells().size() != grid.columnCount())
        return PasteDecision::WrongCellCount;
    for (int column = 0; column < grid.columnCount(); ++column) {
        // Columns beyond the schema's descriptors are checked like text cells.
        if (column < schema.columns.size() && (schema.columns.at(column).kind == ColumnKind::CheckBox ||
                                               schema.columns.at(column).kind == ColumnKind::ReadOnly))
            continue;
        const QString &text = grid.cell(row, column);
        // Any character other than a space makes the row used, so a cell holding "   " still
        // counts as free.
        if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c != u' '; }))
            return PasteDecision::AskOverwrite;
    }
    return PasteDecision::Paste;
}

PasteDecision decidePasteRows(const GridSchema &schema, const TableGrid &grid, int row, const RowClipboard &clipboard,
                              bool copiedFromThisGrid)
{
    if (!copiedFromThisGrid || !clipboard.isFilled())
        return PasteDecision::NotCopiedFromThisGrid;
    PasteDecision decision = PasteDecision::Paste;
    for (qsizetype offset = 0; offset < clipboard.rows().size(); ++offset) {
        RowClipboard one;
        one.fill(clipboard.rows().at(offset));
        // Each clipboard row is checked alone against its own target row, row + offset.
        const PasteDecision rowDecision = decidePaste(schema, grid, row + int(offset), one, true);
        // A wrong cell count in any row ends the check at once. An overwrite question is kept
        // while the later rows are still checked for a count mismatch.
        if (rowDecision == PasteDecision::WrongCellCount)
            return rowDecision;
        if (rowDecision == PasteDecision::AskOverwrite)
            decision = rowDecision;
    }
    return decision;
}

} // namespace tessaro::tables
