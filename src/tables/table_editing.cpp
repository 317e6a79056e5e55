/*
 * Implements the widget-free editing helpers of table grids: row snapshots for undo, tab-separated
 * clipboard text both ways, paste planning, number series and find. takeRows and putRows form a
 * pair: putRows writes back the rows and origins a GridRows captured, starting at its first row,
 * and differingRows tells which span of rows such a snapshot must cover. Pasting runs in two
 * steps: planPaste checks every value through isPasteTarget and pastedCellText and returns either
 * a refusal or a plan, and only applyPaste changes the grid, so a refused paste leaves the grid as
 * it was. findCell numbers the searched cells of all grids in one sequence and walks it round.
 */
#include "tables/table_editing.h"

#include <algorithm>

namespace tessaro::tables {

// Clamps first to 0 and last to the grid's final row; if the range is then empty (first 5 and last
// 3, or a grid without rows) the result holds no cells but keeps the clamped first. Cells and
// origins are appended in step, so index i of each belongs to row first + i.
GridRows takeRows(const TableGrid &grid, int first, int last)
{
    GridRows rows;
    rows.first = qMax(0, first);
    last = qMin(last, grid.rowCount() - 1);
    for (int row = rows.first; row <= last; ++row) {
        rows.cells.append(grid.rowCells(row));
        rows.origins.append(grid.origin(row));
    }
    return rows;
}

// Writes snapshot row i back at first + i; an origin missing from the snapshot (origins shorter
// than cells) becomes -1. No range check is made here: rows are written where the snapshot says.
void putRows(TableGrid &grid, const GridRows &rows)
{
    for (qsizetype i = 0; i < rows.cells.size(); ++i) {
        const int row = rows.first + int(i);
        grid.setRowCells(row, rows.cells.at(i));
        grid.setOrigin(row, rows.origins.value(i, -1));
    }
}

// Compares only the rows both grids have, and only before's column count. Scans down for the first
// differing row (nullopt when none differs), then up from the bottom, stopping at first at the
// latest, so last >= first. Example: of 8 rows only rows 2 and 5 differ gives {2, 5}; rows 3 and 4
// fall inside the span anyway.
std::optional<std::pair<int, int>> differingRows(const TableGrid &before, const TableGrid &after)
{
    const auto differs = [&](int row) {
        if (before.origin(row) != after.origin(row))
            return true;
        for (int column = 0; column < before.columnCount(); ++column)
            if (before.cell(row, column) != after.cell(row, column))
                return true;
        return false;
    };
    const int rows = qMin(before.rowCount(), after.rowCount());
    int first = 0;
    while (first < rows && !differs(first))
        ++first;
    if (first == rows)
        return std::nullopt;
    int last = rows - 1;
    while (last > first && !differs(last))
        --last;
    return std::pair{first, last};
}

// Out-of-range columns and every column of a read-only grid are refused before the descriptor is
// read, so the at() below stays within the list.
bool isPasteTarget(const GridSchema &schema, int column)
{
    if (schema.readOnly || column < 0 || column >= schema.columns.size())
        return false;
    const ColumnDescriptor &descriptor = schema.columns.at(column);
    return descriptor.visible && descriptor.kind != ColumnKind::Hidden && descriptor.kind != ColumnKind::ReadOnly;
}

// Every row, the last one too, ends with a line feed. Only cells with a tab, line end or quote are
// wrapped: the cell a"b is written as "a""b", while a cell holding a semicolon stays bare.
QString clipboardText(const QList<QStringList> &rows)
{
    QString text;
    for (const QStringList &row : rows) {
        for (qsizetype column = 0; column < row.size(); ++column) {
            if (column > 0)
                text += u'\t';
            const QString &cell = row.at(column);
            if (cell.contains(u'\t') || cell.contains(u'\n') || cell.contains(u'\r') || cell.contains(u'"')) {
                QString quoted = cell;
                quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
                text += u'"' + quoted + u'"';
            } else {
                text += cell;
            }
        }
        text += u'\n';
    }
    return text;
}

// The separator is chosen once for the whole text: a single tab anywhere makes tab the separator,
// and semicolons then stay inside cells. A quote opens a quoted cell only as a cell's first
// character; a quote in the middle of a cell is kept as text. Empty text gives no rows.
QList<QStringList> parseClipboardText(const QString &text)
{
    const QChar separator = text.contains(u'\t') ? QChar(u'\t') : QChar(u';');
    QList<QStringList> rows;
    QStringList row;
    QString cell;
    bool quoted = false;      // inside a quoted cell
    bool cellStarted = false; // the current cell has a character (or opening quote)
    const auto endCell = [&] {
        row.append(cell);
        cell.clear();
        cellStarted = false;
    };
    const auto endRow = [&] {
        endCell();
        rows.append(row);
        row.clear();
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (quoted) {
            // Inside quotes a doubled quote stands for one quote and a single quote ends the
            // quoting; characters after it, up to the next separator or line end, still join the
            // same cell.
            if (c == u'"' && i + 1 < text.size() && text.at(i + 1) == u'"') {
                cell += c;
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                cell += c;
            }
            continue;
        }
        if (c == u'"' && !cellStarted) {
            quoted = true;
            cellStarted = true;
        } else if (c == separator) {
            endCell();
        } else if (c == u'\r' || c == u'\n') {
            // A CR LF pair counts as one line end; a lone CR or a lone LF each ends a row.
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
            endRow();
        } else {
            cell += c;
            cellStarted = true;
        }
    }
    // Text ending in a line end leaves an empty row and no started cell, so no extra row is added:
    // "a\tb\n" gives one row [a, b]. A trailing separator, as in "a\t", leaves a non-empty row,
    // which gets an empty last cell: [a, ""].
    if (cellStarted || !row.isEmpty())
        endRow();
    return rows;
}

std::optional<QString> pastedCellText(const ColumnDescriptor &column, const QString &value)
{
    // Empty values pass for every kind, read-only and list columns included, so a paste can clear
    // cells. The cut to maxLength applies only where maxLength is positive.
    if (value.isEmpty())
        return value;
    const auto cut = [&column](const QString &text) {
        return column.maxLength > 0 ? text.left(column.maxLength) : text;
    };
    switch (column.kind) {
    case ColumnKind::CheckBox: {
        const QString word = value.trimmed().toLower();
        if (word == u"y" || word == u"1" || word == u"true" || word == u"x")
            return QStringLiteral("Y");
        if (word == u"n" || word == u"0" || word == u"false")
            return QStringLiteral("N");
        return std::nullopt;
    }
    case ColumnKind::List: {
        // A match by text wins over a position. Example: with entries A, B, C the value "b" gives
        // B and "2" gives C, while "3" is out of range and is refused unless the list is editable,
        // where it is kept as typed, cut to the length limit.
        for (const QString &entry : column.listEntries)
            if (entry.compare(value, Qt::CaseInsensitive) == 0)
                return entry;
        bool isNumber = false;
        const int position = value.trimmed().toInt(&isNumber);
        if (isNumber && position >= 0 && position < column.listEntries.size())
            return column.listEntries.at(position);
        if (column.editableList)
            return cut(value);
        return std::nullopt;
    }
    case ColumnKind::Number:
    case ColumnKind::Mnemonic:
    case ColumnKind::Hidden:
        return cut(value);
    case ColumnKind::ReadOnly:
        return std::nullopt;
    }
    return std::nullopt;
}

// Refusals come in a fixed order: read-only grid, then too few columns taking values, then rows,
// then the first bad value, row by row and left to right. Target columns are collected from the
// given column rightwards, skipping those that take no values, until there are as many as the
// widest pasted line; a shorter line uses only the first of them.
std::variant<PastePlan, PasteRefusal> planPaste(const GridSchema &schema, const TableGrid &grid, int row, int column,
                                                const QList<QStringList> &cells)
{
    PasteRefusal refusal;
    if (schema.readOnly) {
        refusal.reason = PasteRefusal::Reason::ReadOnlyGrid;
        return refusal;
    }
    PastePlan plan;
    plan.firstRow = row;
    qsizetype width = 0;
    for (const QStringList &line : cells)
        width = qMax(width, line.size());
    for (int target = qMax(0, column); target < grid.columnCount() && plan.columns.size() < width; ++target)
        if (isPasteTarget(schema, target))
            plan.columns.append(target);
    // Example: a paste three wide from column 2, in a five-column grid where column 3 is
    // read-only, finds only columns 2 and 4 and is refused with count 2.
    if (plan.columns.size() < width) {
        refusal.reason = PasteRefusal::Reason::TooManyColumns;
        refusal.count = int(plan.columns.size());
        return refusal;
    }
    // The pasted block must fit whole; count is the number of rows from row to the grid's end, 0
    // when row lies past it.
    if (row < 0 || row + cells.size() > grid.rowCount()) {
        refusal.reason = PasteRefusal::Reason::TooManyRows;
        refusal.count = qMax(0, grid.rowCount() - row);
        return refusal;
    }
    for (qsizetype i = 0; i < cells.size(); ++i) {
        QStringList converted;
        for (qsizetype j = 0; j < cells.at(i).size(); ++j) {
            const int target = plan.columns.at(j);
            const std::optional<QString> text = pastedCellText(schema.columns.at(target), cells.at(i).at(j));
            if (!text) {
                refusal.reason = PasteRefusal::Reason::BadValue;
                refusal.row = row + int(i);
                refusal.column = target;
                refusal.value = cells.at(i).at(j);
                return refusal;
            }
            converted.append(*text);
        }
        plan.cells.append(converted);
    }
    return plan;
}

void applyPaste(TableGrid &grid, const PastePlan &plan)
{
    for (qsizetype i = 0; i < plan.cells.size(); ++i)
        for (qsizetype j = 0; j < plan.cells.at(i).size(); ++j)
            grid.setCell(plan.firstRow + int(i), plan.columns.at(j), plan.cells.at(i).at(j));
}

// Cells are read as 64-bit whole numbers after trimming. The step comes from the first two cells
// only when more than two cells are filled; otherwise it stays 1. Example: 10 and 14 over 4 cells
// give 10, 14, 18, 22; 10 and x give 10, 11, 12, 13.
std::optional<QStringList> seriesValues(const QStringList &cells, int count)
{
    bool topIsNumber = false;
    const qint64 top = cells.value(0).trimmed().toLongLong(&topIsNumber);
    if (!topIsNumber)
        return std::nullopt;
    qint64 step = 1;
    bool secondIsNumber = false;
    const qint64 second = cells.value(1).trimmed().toLongLong(&secondIsNumber);
    if (count > 2 && secondIsNumber)
        step = second - top;
    QStringList values;
    for (int i = 0; i < count; ++i)
        values.append(QString::number(top + step * i));
    return values;
}

// Grid g contributes its row count times its number of searched columns; a grid with no entry in
// columns counts as having none. The columns of each grid must be ascending for lower_bound to
// place from. The walk visits every numbered cell once and returns the first one containing the
// text, wrapped when the unwrapped number left 0 .. total - 1.
std::optional<FoundCell> findCell(const TableData &data, const QList<QList<int>> &columns, const CellPosition &from,
                                  bool forward, const QString &text, Qt::CaseSensitivity sensitivity)
{
    if (text.isEmpty())
        return std::nullopt;
    // The searched cells in order, numbered 0 .. total - 1: grid offsets, then row-major.
    QList<qint64> offsets;
    qint64 total = 0;
    for (qsizetype g = 0; g < data.size(); ++g) {
        offsets.append(total);
        total += qint64(data.at(g).rowCount()) * columns.value(g).size();
    }
    if (total == 0)
        return std::nullopt;
    const auto position = [&](qint64 number) {
        // Takes the last grid whose offset is not above the number, scanning down from the last
        // grid.
        qsizetype g = data.size() - 1;
        while (g > 0 && offsets.at(g) > number)
            --g;
        // A grid without searched cells shares its offset with the next: the later one holds it.
        const qint64 inGrid = number - offsets.at(g);
        const qsizetype width = columns.at(g).size();
        return CellPosition{int(g), int(inGrid / width), columns.at(g).at(inGrid % width)};
    };
    // Where `from` stands: its own number, or the number of the next searched cell after it.
    qint64 start = 0;
    bool exact = false;
    if (from.grid >= 0 && from.grid < data.size()) {
        const QList<int> &gridColumns = columns.value(from.grid);
        const qsizetype next =
            std::lower_bound(gridColumns.cbegin(), gridColumns.cend(), from.column) - gridColumns.cbegin();
        exact = next < gridColumns.size() && gridColumns.at(next) == from.column;
        // Example: searched columns [1, 3, 4] in grid 0 and from at row 2, column 2: next is 1
        // (column 3), not exact, so start is 2 * 3 + 1 = 7; forward begins at 7, row 2 column 3,
        // and backward at 6, row 2 column 1.
        start = offsets.at(from.grid) + qint64(qMax(0, from.row)) * gridColumns.size() + next;
    }
    // A from below the last row would give a start at or beyond total; the remainder folds it back
    // into range.
    start %= total;
    // Forward from an exact cell skips it; forward from between cells starts at the next one.
    const qint64 firstStep = forward && !exact ? 0 : 1;
    for (qint64 k = firstStep; k < firstStep + total; ++k) {
        const qint64 unwrapped = forward ? start + k : start - k;
        // The double remainder keeps a backward walk in range: with total 10, -1 becomes 9.
        const qint64 number = ((unwrapped % total) + total) % total;
        const CellPosition cell = position(number);
        if (data.at(cell.grid).cell(cell.row, cell.column).contains(text, sensitivity))
            return FoundCell{cell, unwrapped >= total || unwrapped < 0};
    }
    return std::nullopt;
}

} // namespace tessaro::tables
