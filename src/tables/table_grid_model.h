#pragma once

#include "tables/table_grid.h"

#include <QAbstractTableModel>

namespace tessaro {
class TextTable;
}

namespace tessaro::tables {

// The item model of one grid: column 0 the row numbers (or the grid's row labels), then the
// data columns of the schema over the cells of a TableGrid that the window owns. Check-box
// cells show as tick boxes and hold "Y" or "N"; an untouched one stays empty. Read-only
// columns are shown but not editable.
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

private:
    const ColumnDescriptor *descriptor(const QModelIndex &index) const;
    QString headerText(int section) const;
    // Recomputes the row labels; true when the grid has a label function.
    bool updateLabels();

    const TextTable &m_texts;
    const GridSchema *m_schema = nullptr;
    TableGrid *m_grid = nullptr;
    QStringList m_labels;
};

} // namespace tessaro::tables
