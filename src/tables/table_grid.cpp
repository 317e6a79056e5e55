#include "tables/table_grid.h"

#include <algorithm>

namespace tessaro::tables {

TableGrid::TableGrid(int rowCount, int columnCount)
    : m_rows(qMax(0, rowCount)), m_columns(qMax(0, columnCount)), m_cells(qsizetype(m_rows) * m_columns)
{
}

bool TableGrid::contains(int row, int column) const
{
    return row >= 0 && row < m_rows && column >= 0 && column < m_columns;
}

void TableGrid::setCell(int row, int column, const QString &text)
{
    if (contains(row, column))
        m_cells[qsizetype(row) * m_columns + column] = text;
}

QStringList TableGrid::rowCells(int row) const
{
    if (row < 0 || row >= m_rows)
        return {};
    return m_cells.mid(qsizetype(row) * m_columns, m_columns);
}

void TableGrid::setRowCells(int row, const QStringList &cells)
{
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
    m_cells.fill(QString());
}

void TableGrid::insertRow(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    for (int target = m_rows - 1; target > row; --target)
        for (int column = 0; column < m_columns; ++column)
            m_cells[qsizetype(target) * m_columns + column] = m_cells[qsizetype(target - 1) * m_columns + column];
    clearRow(row);
}

void TableGrid::deleteRow(int row)
{
    if (row < 0 || row >= m_rows)
        return;
    for (int target = row; target < m_rows - 1; ++target)
        for (int column = 0; column < m_columns; ++column)
            m_cells[qsizetype(target) * m_columns + column] = m_cells[qsizetype(target + 1) * m_columns + column];
    clearRow(m_rows - 1);
}

TableData makeTableData(const TableSchema &schema)
{
    TableData data;
    for (const GridSchema &grid : schema.grids)
        data.append(TableGrid(grid));
    return data;
}

int usedRowCount(const GridSchema &schema, const TableGrid &grid)
{
    if (schema.keyColumn < 0 || schema.keyColumn >= grid.columnCount())
        return 0;
    int row = 0;
    while (row < grid.rowCount() && !grid.cell(row, schema.keyColumn).isEmpty())
        ++row;
    return row;
}

PasteDecision decidePaste(const GridSchema &schema, const TableGrid &grid, int row, const RowClipboard &clipboard,
                          bool copiedFromThisGrid)
{
    if (!copiedFromThisGrid || !clipboard.isFilled())
        return PasteDecision::NotCopiedFromThisGrid;
    if (clipboard.cells().size() != grid.columnCount())
        return PasteDecision::WrongCellCount;
    for (int column = 0; column < grid.columnCount(); ++column) {
        if (column < schema.columns.size() && schema.columns.at(column).kind == ColumnKind::CheckBox)
            continue;
        const QString &text = grid.cell(row, column);
        if (std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c != u' '; }))
            return PasteDecision::AskOverwrite;
    }
    return PasteDecision::Paste;
}

} // namespace tessaro::tables
