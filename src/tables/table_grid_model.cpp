/*
 * Serves a TableGrid to Qt views through a schema: model column 0 holds the row labels, and each
 * later column maps to data column minus one. Views edit through setData, and the window changes
 * cells through changeRows or recordChange. Both compare snapshots of the rows involved (takeRows)
 * and, when an undo stack is set, push a GridRowsCommand holding the rows before and after. Undo
 * and redo call putBack, which writes the rows with putRows, refreshes the views and announces the
 * rows. The row labels are cached in m_labels and recomputed after changes, since a label function
 * may read any row.
 */
#include "tables/table_grid_model.h"

#include "lang/text_table.h"

#include <QColor>
#include <QUndoCommand>
#include <QUndoStack>

namespace tessaro::tables {

namespace {

// The shared background of the row-number column and of read-only cells.
const QColor kFixedCellColour(0xf1, 0xec, 0xdc);
constexpr Qt::Alignment kNumberAlignment = Qt::AlignRight | Qt::AlignVCenter;
constexpr Qt::Alignment kTextAlignment = Qt::AlignLeft | Qt::AlignVCenter;

// Numbers line up on their last digit, as in a spreadsheet; text, list and mnemonic cells read
// from the left. A check box is centred by the delegate, whatever its alignment says.
Qt::Alignment cellAlignment(ColumnKind kind)
{
    return kind == ColumnKind::Number ? kNumberAlignment : kTextAlignment;
}

// One change of rows of a grid, recorded after it was made: the first redo is the change
// itself and does nothing.
class GridRowsCommand : public QUndoCommand
{
public:
    GridRowsCommand(TableGridModel *model, GridRows before, GridRows after, const QString &text)
        : QUndoCommand(text), m_model(model), m_before(std::move(before)), m_after(std::move(after))
    {
    }

    void undo() override { m_model->putBack(m_before); }
    // QUndoStack::push calls redo at once. m_made turns that first call into a no-op, because the
    // change is already in the grid; later redos write the after rows back.
    void redo() override
    {
        if (m_made) {
            m_made = false;
            return;
        }
        m_model->putBack(m_after);
    }

private:
    TableGridModel *m_model;
    GridRows m_before;
    GridRows m_after;
    bool m_made = true;
};

} // namespace

TableGridModel::TableGridModel(const TextTable &texts, QObject *parent) : QAbstractTableModel(parent), m_texts(texts)
{
}

// Neither pointer is owned. The model reads through them until the next setGrid.
void TableGridModel::setGrid(const GridSchema *schema, TableGrid *grid)
{
    // The steps recorded name rows of the grid shown so far.
    if (m_undoStack)
        m_undoStack->clear();
    // The labels are recomputed inside the reset, so views reading after endResetModel see the
    // labels of the new grid.
    beginResetModel();
    m_schema = schema;
    m_grid = grid;
    updateLabels();
    endResetModel();
}

bool TableGridModel::updateLabels()
{
    // Without a label function the cache is emptied and rowLabel falls back to numbers.
    if (!m_schema || !m_grid || !m_schema->rowLabels) {
        m_labels.clear();
        return false;
    }
    m_labels = m_schema->rowLabels(*m_grid);
    return true;
}

QString TableGridModel::rowLabel(int row) const
{
    if (!m_schema)
        return {};
    // A row past the end of the computed labels reads as an empty text (QStringList::value).
    if (m_schema->rowLabels)
        return m_labels.value(row);
    // Plain numbering starts at rowNumberBase: with base 1, row 0 shows "1".
    return QString::number(row + m_schema->rowNumberBase);
}

void TableGridModel::rowsChangedFrom(int firstRow)
{
    // An empty grid has no index on which a change could be reported.
    if (!m_grid || m_grid->rowCount() == 0)
        return;
    if (updateLabels())
        firstRow = 0; // a label may depend on any row
    // A first row below the grid means nothing shown has changed.
    if (firstRow >= m_grid->rowCount())
        return;
    // The change runs from firstRow to the last row and column, because insert and delete shift
    // every row below.
    Q_EMIT dataChanged(index(qMax(0, firstRow), 0), index(m_grid->rowCount() - 1, columnCount() - 1));
}

void TableGridModel::setUndoStack(QUndoStack *stack)
{
    m_undoStack = stack;
}

bool TableGridModel::changeRows(const QString &text, int first, int last,
                                const std::function<void(TableGrid &grid)> &change)
{
    if (!m_grid)
        return false;
    // Snapshots of the same span are taken before and after change. A change outside first..last
    // is neither compared nor recorded.
    const GridRows before = takeRows(*m_grid, first, last);
    change(*m_grid);
    const GridRows after = takeRows(*m_grid, first, last);
    // Equal snapshots mean there is no undo step, no signal, and the call returns false.
    if (after == before)
        return false;
    if (m_undoStack)
        m_undoStack->push(new GridRowsCommand(this, before, after, text));
    // The views refresh from the first snapshot row down, and the labels are recomputed on the
    // way.
    rowsChangedFrom(before.first);
    Q_EMIT cellsChanged();
    return true;
}

void TableGridModel::recordChange(const QString &text, const GridRows &before)
{
    if (!m_grid)
        return;
    // The caller has already changed the grid and refreshed the views. This only pushes the step,
    // over the rows that before covers, and emits nothing.
    const GridRows after = takeRows(*m_grid, before.first, before.last());
    if (m_undoStack && after != before)
        m_undoStack->push(new GridRowsCommand(this, before, after, text));
}

void TableGridModel::putBack(const GridRows &rows)
{
    if (!m_grid)
        return;
    putRows(*m_grid, rows);
    rowsChangedFrom(rows.first);
    Q_EMIT cellsChanged();
    // rowsPutBack lets the view move its cursor to the rows that were restored.
    Q_EMIT rowsPutBack(rows.first, rows.last());
}

void TableGridModel::retranslate()
{
    // Row labels do not come from the text table, so only the column headers are announced.
    if (columnCount() > 0)
        Q_EMIT headerDataChanged(Qt::Horizontal, 0, columnCount() - 1);
}

int TableGridModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_grid)
        return 0;
    return m_grid->rowCount();
}

int TableGridModel::columnCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_schema)
        return 0;
    // One column more than the schema has, for the row numbers.
    return int(m_schema->columns.size()) + 1;
}

const ColumnDescriptor *TableGridModel::descriptor(const QModelIndex &index) const
{
    const int column = dataColumn(index.column());
    // Model column 0 maps to data column -1, so the row-number column has no descriptor.
    if (!m_schema || column < 0 || column >= m_schema->columns.size())
        return nullptr;
    return &m_schema->columns.at(column);
}

QVariant TableGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_grid || index.row() >= m_grid->rowCount())
        return {};
    // The row-number column gives a label, right alignment and the fixed background. It has no
    // edit role, so it cannot be edited.
    if (index.column() == 0) {
        if (role == Qt::DisplayRole)
            return rowLabel(index.row());
        if (role == Qt::TextAlignmentRole)
            return int(kNumberAlignment);
        if (role == Qt::BackgroundRole)
            return kFixedCellColour; // reads as the fixed column it is
        return {};
    }
    const ColumnDescriptor *column = descriptor(index);
    // Alignment is answered before the cell is read, for every data column.
    if (role == Qt::TextAlignmentRole)
        return int(column ? cellAlignment(column->kind) : kTextAlignment);
    const QString &text = m_grid->cell(index.row(), dataColumn(index.column()));
    if (column && column->kind == ColumnKind::CheckBox) {
        if (role == Qt::CheckStateRole)
            return text == u"Y" ? Qt::Checked : Qt::Unchecked;
        // The edit role gives the raw text. There is no display text, so only the box is drawn.
        if (role == Qt::EditRole)
            return text;
        return {};
    }
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return text;
    if (role == Qt::BackgroundRole && column && column->kind == ColumnKind::ReadOnly)
        return kFixedCellColour; // not typed into, like the row numbers
    return {};
}

bool TableGridModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Column 0 and a read-only schema refuse every edit.
    if (!index.isValid() || !m_grid || index.row() >= m_grid->rowCount() || index.column() == 0 || m_schema->readOnly)
        return false;
    const ColumnDescriptor *column = descriptor(index);
    if (column && column->kind == ColumnKind::ReadOnly)
        return false;
    QString text;
    // A tick writes "Y" or "N". An EditRole value on a check-box column takes the text branch and
    // is stored as given.
    if (column && column->kind == ColumnKind::CheckBox && role == Qt::CheckStateRole)
        text = value.value<Qt::CheckState>() == Qt::Checked ? QStringLiteral("Y") : QStringLiteral("N");
    else if (role == Qt::EditRole)
        text = value.toString();
    else
        return false;
    const int row = index.row();
    const int cellColumn = dataColumn(index.column());
    if (m_undoStack) {
        // A text that did not change (an editor left as it was) is no step to undo.
        const QString action = QStringLiteral("Edit %1, row %2").arg(headerText(index.column()), rowLabel(row));
        changeRows(action, row, row, [&](TableGrid &grid) { grid.setCell(row, cellColumn, text); });
        return true;
    }
    // Without a stack the cell is written directly, and no undo step is recorded.
    m_grid->setCell(row, cellColumn, text);
    Q_EMIT dataChanged(index, index);
    // With a label function, the whole label column is announced, because any row's label may have
    // changed.
    if (updateLabels())
        Q_EMIT dataChanged(this->index(0, 0), this->index(m_grid->rowCount() - 1, 0));
    Q_EMIT cellsChanged();
    return true;
}

Qt::ItemFlags TableGridModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_schema)
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Row numbers and read-only grids can be selected but never edited.
    if (index.column() == 0 || m_schema->readOnly)
        return flags;
    const ColumnDescriptor *column = descriptor(index);
    if (column && column->kind == ColumnKind::ReadOnly)
        return flags;
    // Check boxes toggle through the user-checkable flag and get no editor.
    if (column && column->kind == ColumnKind::CheckBox)
        return flags | Qt::ItemIsUserCheckable;
    return flags | Qt::ItemIsEditable;
}

QString TableGridModel::headerText(int section) const
{
    if (section == 0)
        return m_schema->numberHeaderEntry >= 0 ? m_texts.text(m_schema->numberHeaderEntry)
                                                : m_schema->numberFixedHeader;
    const ColumnDescriptor &column = m_schema->columns.at(dataColumn(section));
    return column.headerEntry >= 0 ? m_texts.text(column.headerEntry) : column.fixedHeader;
}

QVariant TableGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (!m_schema)
        return QAbstractTableModel::headerData(section, orientation, role);
    if (orientation == Qt::Vertical) {
        // The vertical header shows the same labels as column 0, but only for rows that exist.
        if (role == Qt::DisplayRole && section >= 0 && section < rowCount())
            return rowLabel(section);
        return {};
    }
    if (section < 0 || section >= columnCount())
        return {};
    if (role == Qt::DisplayRole)
        return headerText(section);
    // A tooltip is given only for data columns that have a hint entry.
    if (role == Qt::ToolTipRole && section > 0) {
        const ColumnDescriptor &column = m_schema->columns.at(dataColumn(section));
        if (column.hintEntry >= 0)
            return m_texts.text(column.hintEntry);
    }
    return {};
}

} // namespace tessaro::tables
