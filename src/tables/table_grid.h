#pragma once

#include "tables/table_schema.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaro::tables {

// The data cells of one grid: rowCount rows of columnCount texts. Row and column indexes count
// from 0; the row-number column is not stored.
class TableGrid
{
public:
    TableGrid() = default;
    TableGrid(int rowCount, int columnCount);
    explicit TableGrid(const GridSchema &schema) : TableGrid(schema.rowCount, int(schema.columns.size())) {}

    int rowCount() const { return m_rows; }
    int columnCount() const { return m_columns; }
    bool contains(int row, int column) const;

    const QString &cell(int row, int column) const { return m_cells[qsizetype(row) * m_columns + column]; }
    void setCell(int row, int column, const QString &text);

    QStringList rowCells(int row) const;
    // Copies up to columnCount texts into the row.
    void setRowCells(int row, const QStringList &cells);
    void clearRow(int row);
    void clear();

    // Every row from row down moves one lower; the last row's content is lost; row is emptied.
    void insertRow(int row);
    // Every row below row moves up by one; the last row is emptied.
    void deleteRow(int row);

    // Where a row's content came from: the position of its row element in its grid's part of
    // the file (or in the caller's rows of a window that edits rows in memory), -1 for a row
    // that was inserted since or made from nothing. Insert and Delete move it with the cells;
    // clear() forgets it. Lets a table keep another file in step with
    // its rows when they move.
    int origin(int row) const;
    void setOrigin(int row, int origin);

private:
    int m_rows = 0;
    int m_columns = 0;
    QList<QString> m_cells;
    QList<int> m_origins;
};

// One grid per grid of the schema, every cell holding its column's start text.
TableData makeTableData(const TableSchema &schema);
// The start texts of a grid's columns: the cells of a fresh row.
QStringList startCells(const GridSchema &schema);
// Every row of the grid set to the start texts.
void resetGrid(const GridSchema &schema, TableGrid &grid);

// Number of rows from the first down to the row before the first whose key cell is empty
// (blanks only count as empty with blankKeyIsEmpty); every row without key column.
int usedRowCount(const GridSchema &schema, const TableGrid &grid);
// Number of rows written to the file: the used part, or every row with saveEveryRow.
int savedRowCount(const GridSchema &schema, const TableGrid &grid);

// The row clipboard that all table windows of the program share: the data cells of one or
// more rows, hidden columns included. Which grid a copy came from is recorded by each window,
// not here.
class RowClipboard
{
public:
    bool isFilled() const { return m_filled; }
    // The first row copied.
    const QStringList &cells() const { return m_rows.isEmpty() ? m_empty : m_rows.first(); }
    const QList<QStringList> &rows() const { return m_rows; }
    void fill(const QStringList &cells) { fillRows({cells}); }
    void fillRows(const QList<QStringList> &rows)
    {
        m_rows = rows;
        m_filled = !rows.isEmpty();
    }

private:
    QList<QStringList> m_rows;
    QStringList m_empty;
    bool m_filled = false;
};

enum class PasteDecision {
    NotCopiedFromThisGrid = 1102, // "Error!!! Copy a valid row before Paste it"
    WrongCellCount = 1101,        // "Error in the Copy values!!! Copy a valid row before Paste it"
    AskOverwrite = 1100,          // "Row Already used. Do you want to overwrite the values?"
    Paste = 0,
};

// What Paste Row does with the target row: the checks in their order. A row whose only
// non-blank cells are check boxes (or read-only cells) counts as free.
PasteDecision decidePaste(const GridSchema &schema, const TableGrid &grid, int row, const RowClipboard &clipboard,
                          bool copiedFromThisGrid);
// The same for every row of the clipboard pasted from row down: the first refusal, else one
// overwrite question when any target row is used. The rows must fit below row (the caller
// checks that first).
PasteDecision decidePasteRows(const GridSchema &schema, const TableGrid &grid, int row, const RowClipboard &clipboard,
                              bool copiedFromThisGrid);

} // namespace tessaro::tables
