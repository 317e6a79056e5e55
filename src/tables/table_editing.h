#pragma once

// The editing comforts of the table grids that need no widgets: row snapshots for undo, the
// spreadsheet clipboard text, pasted values checked against their columns, fill series and
// find.

#include "tables/table_grid.h"
#include "tables/table_schema.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <utility>
#include <variant>

namespace tessaro::tables {

// Rows first .. first + cells.size() - 1 of a grid as they were at one moment, cells and
// origins: what an undo step puts back.
struct GridRows
{
    int first = 0;
    QList<QStringList> cells;
    QList<int> origins;

    int last() const { return first + int(cells.size()) - 1; }
    bool operator==(const GridRows &other) const = default;
};

// The rows first..last (clamped to the grid).
GridRows takeRows(const TableGrid &grid, int first, int last);
void putRows(TableGrid &grid, const GridRows &rows);
// The first and last row in which two grids of the same size differ (cells or origins).
std::optional<std::pair<int, int>> differingRows(const TableGrid &before, const TableGrid &after);

// Whether a data column takes pasted and filled values: shown, and neither hidden nor read-only.
bool isPasteTarget(const GridSchema &schema, int column);

// Spreadsheet text: cells separated by tabs, rows by line ends. A cell holding a tab, a line
// end or a quote is quoted, quotes doubled, as spreadsheets read it.
QString clipboardText(const QList<QStringList> &rows);
// The cells of spreadsheet text separated by tabs, or by semicolons when it has no tab.
// Quoted cells may hold separators and line ends; a last empty line is not a row.
QList<QStringList> parseClipboardText(const QString &text);

// A pasted value as the column stores it, nullopt when the column cannot take it: a list entry
// by its text (any case) or its position counted from 0; a check box from Y/N/1/0/true/false/x
// (any case); other text cut to the column's length limit. An empty value is always taken.
std::optional<QString> pastedCellText(const ColumnDescriptor &column, const QString &value);

// Why a paste was refused.
struct PasteRefusal
{
    enum class Reason {
        TooManyRows,    // count: rows the grid has from the first pasted row down
        TooManyColumns, // count: columns that take values from the first pasted column on
        BadValue,       // row, column (data column) and value of the first cell not taken
        ReadOnlyGrid,
    };
    Reason reason = Reason::BadValue;
    int row = -1;
    int column = -1;
    QString value;
    int count = 0;
};

// Where pasted cells go: row firstRow + i of data column columns[j] takes cells[i][j].
struct PastePlan
{
    int firstRow = 0;
    QList<int> columns;
    QList<QStringList> cells;
};

// Plans pasting cells with their top left at (row, column): the columns that do not take
// values (hidden, invisible, read-only) are skipped. Either every cell fits and is taken, or
// the first reason it is not.
std::variant<PastePlan, PasteRefusal> planPaste(const GridSchema &schema, const TableGrid &grid, int row, int column,
                                                const QList<QStringList> &cells);
// Writes a plan into the grid.
void applyPaste(TableGrid &grid, const PastePlan &plan);

// A number series down a column of count cells: the top value, then steps of one, or of the
// difference of the first two cells when both are whole numbers. nullopt when the top cell is
// not a whole number.
std::optional<QStringList> seriesValues(const QStringList &cells, int count);

// A cell of a table: grid, row and data column.
struct CellPosition
{
    int grid = 0;
    int row = 0;
    int column = 0;
    bool operator==(const CellPosition &other) const = default;
};

struct FoundCell
{
    CellPosition cell;
    bool wrapped = false; // the search went past the end (or the start) of the table
};

// Searches the cells of the given data columns of each grid (grid by grid, row by row) for
// text, from the cell after `from` (before it when backwards) round to `from` itself. `from`
// may name a column not searched: the search then starts where that column would be.
std::optional<FoundCell> findCell(const TableData &data, const QList<QList<int>> &columns, const CellPosition &from,
                                  bool forward, const QString &text, Qt::CaseSensitivity sensitivity);

} // namespace tessaro::tables
