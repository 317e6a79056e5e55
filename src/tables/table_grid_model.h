#pragma once

#include "tables/table_editing.h"
#include "tables/table_grid.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QUndoStack>

#include <functional>

namespace tessaro {
class TextTable;
}

namespace tessaro::tables {

// The item model of one grid: column 0 the row numbers (or the grid's row labels), then the
// data columns of the schema over the cells of a TableGrid that the window owns. Check-box
// cells show as tick boxes and hold "Y" or "N"; an untouched one stays empty. Read-only
// columns are shown but not editable. Number cells and the row numbers align right, the
// other cells left. With an undo stack, every change of the cells (typing,
// ticking, changeRows) is one step on it.
class TableGridModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    explicit TableGridModel(const TextTable &texts, QObject *parent = nullptr);

    // Shows another grid (or the same one after its cells changed wholesale).
    void setGrid(const GridSchema *schema, TableGrid *grid);
    const GridSchema *schema() const { return m_schema; }
    TableGrid *grid() const { return m_grid; }

    // The data column of a model column, -1 for the row-number column.
    static int dataColumn(int modelColumn) { return modelColumn - 1; }
    static int modelColumn(int dataColumn) { return dataColumn + 1; }

    // After the window changed cells itself (insert, delete, paste); the row labels again.
    void rowsChangedFrom(int firstRow);

    // The stack that records the changes of the cells; null (the default) changes them without
    // record. Showing another grid clears it.
    void setUndoStack(QUndoStack *stack);
    QUndoStack *undoStack() const { return m_undoStack; }
    // Changes rows first..last of the grid through change, as one undo step named text. True
    // when a cell (or a row origin) of those rows changed; nothing is recorded otherwise.
    bool changeRows(const QString &text, int first, int last, const std::function<void(TableGrid &grid)> &change);
    // Records a change already made to rows of the grid: before is how they were.
    void recordChange(const QString &text, const GridRows &before);
    // Puts rows back as an undo or redo step does; the views hear rowsPutBack.
    void putBack(const GridRows &rows);
    // The text of the row-number column of a row.
    QString rowLabel(int row) const;
    // After a language change: the headers again.
    void retranslate();

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

Q_SIGNALS:
    // Undo or redo put rows first..last back.
    void rowsPutBack(int first, int last);
    // Any change of the cells: typing, changeRows, undo and redo.
    void cellsChanged();

private:
    const ColumnDescriptor *descriptor(const QModelIndex &index) const;
    QString headerText(int section) const;
    // Recomputes the row labels; true when the grid has a label function.
    bool updateLabels();

    const TextTable &m_texts;
    const GridSchema *m_schema = nullptr;
    TableGrid *m_grid = nullptr;
    QStringList m_labels;
    QPointer<QUndoStack> m_undoStack; // may go before the model when their owner is destroyed
};

} // namespace tessaro::tables
