#include "tables/table_grid_view.h"

#include "project/workspace.h"
#include "tables/table_editing.h"
#include "tables/table_grid_model.h"
#include "widgets/notifier.h"

#include <QAction>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

#include <algorithm>

namespace tessaro::tables {

namespace {

bool isEnter(const QKeyEvent *event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

TableCellDelegate::TableCellDelegate(TableGridView *view) : QStyledItemDelegate(view), m_view(view)
{
}

const ColumnDescriptor *TableCellDelegate::descriptor(const QModelIndex &index) const
{
    const TableGridModel *model = m_view->gridModel();
    const int column = TableGridModel::dataColumn(index.column());
    if (!model || !model->schema() || column < 0 || column >= model->schema()->columns.size())
        return nullptr;
    return &model->schema()->columns.at(column);
}

QWidget *TableCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const ColumnDescriptor *column = descriptor(index);
    if (!column)
        return nullptr;
    switch (column->kind) {
    case ColumnKind::CheckBox:
    case ColumnKind::ReadOnly:
        return nullptr;
    case ColumnKind::List: {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("CellEditor"));
        combo->addItems(column->listEntries);
        combo->setEditable(column->editableList);
        combo->setMaxVisibleItems(20);
        if (column->editableList) {
            combo->setInsertPolicy(QComboBox::NoInsert);
            combo->completer()->setCaseSensitivity(Qt::CaseInsensitive);
            combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
            if (column->maxLength > 0)
                combo->lineEdit()->setMaxLength(column->maxLength);
        }
        return combo;
    }
    case ColumnKind::Number:
    case ColumnKind::Mnemonic:
    case ColumnKind::Hidden: {
        auto *edit = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
        if (!edit)
            edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("CellEditor"));
        if (column->maxLength > 0)
            edit->setMaxLength(column->maxLength);
        return edit;
    }
    }
    return nullptr;
}

void TableCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QString text = index.data(Qt::EditRole).toString();
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        const int position = combo->findText(text);
        if (combo->isEditable())
            combo->setEditText(text);
        else if (position >= 0)
            combo->setCurrentIndex(position);
        else
            combo->setCurrentIndex(-1);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        edit->setText(text);
        return;
    }
    QStyledItemDelegate::setEditorData(editor, index);
}

void TableCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // A list cell that was opened and left without a choice keeps its text.
        if (combo->isEditable() || combo->currentIndex() >= 0)
            model->setData(index, combo->currentText(), Qt::EditRole);
        return;
    }
    if (auto *edit = qobject_cast<QLineEdit *>(editor)) {
        model->setData(index, edit->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

bool TableCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    if (editor && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event)) &&
        m_view->jumpOnEnter()) {
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_view->setCurrentIndex(m_view->nextCell(m_view->currentIndex()));
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

TableGridView::TableGridView(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new TableCellDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setAlternatingRowColors(true);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    connect(horizontalHeader(), &QHeaderView::sectionDoubleClicked, this, [this](int section) {
        if (autoSizeOnDoubleClick())
            resizeColumnToContents(section);
    });

    const auto makeAction = [this](const QString &text, const QList<QKeySequence> &keys, auto slot) {
        auto *action = new QAction(text, this);
        action->setShortcuts(keys);
        // Active while the grid (or its cell editor) has the focus; an editor's own Ctrl+C
        // and Ctrl+V still win while it is open.
        action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(action, &QAction::triggered, this, slot);
        addAction(action);
        return action;
    };
    m_copyAction = makeAction(QStringLiteral("Copy"), QKeySequence::keyBindings(QKeySequence::Copy),
                              &TableGridView::copySelection);
    m_pasteAction = makeAction(QStringLiteral("Paste"), QKeySequence::keyBindings(QKeySequence::Paste),
                               &TableGridView::pasteClipboard);
    m_fillDownAction =
        makeAction(QStringLiteral("Fill Down"), {QKeySequence(Qt::CTRL | Qt::Key_D)}, &TableGridView::fillDown);
    m_fillSeriesAction = makeAction(QStringLiteral("Fill Series"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
                                    &TableGridView::fillSeries);
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    m_findAction = makeAction(QStringLiteral("Find..."), QKeySequence::keyBindings(QKeySequence::Find),
                              &TableGridView::findRequested);
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TableGridView::setGridModel(TableGridModel *model)
{
    m_model = model;
    setModel(model);
    connect(model, &QAbstractItemModel::modelReset, this, &TableGridView::applyColumnLayout);
    connect(model, &QAbstractItemModel::modelReset, this, &TableGridView::updateActions);
    // After an undo or redo the cursor goes where the rows changed, and the rows show.
    connect(model, &TableGridModel::rowsPutBack, this, [this](int first, int) {
        const int column = currentIndex().isValid() ? currentIndex().column() : 1;
        setCurrentIndex(m_model->index(first, column));
        scrollTo(currentIndex());
    });
    applyColumnLayout();
    updateActions();
}

void TableGridView::updateActions()
{
    // A grid nobody types into takes no pasted or filled values; it still copies and finds.
    bool editable = false;
    if (m_model && m_model->schema())
        for (int column = 0; column < m_model->schema()->columns.size(); ++column)
            editable = editable || isPasteTarget(*m_model->schema(), column);
    m_pasteAction->setEnabled(editable);
    m_fillDownAction->setEnabled(editable);
    m_fillSeriesAction->setEnabled(editable);
}

bool TableGridView::jumpOnEnter() const
{
    return m_settings && m_settings->enableJumpFieldTables;
}

bool TableGridView::autoSizeOnDoubleClick() const
{
    return m_settings && m_settings->doubleClickAutoSize;
}

void TableGridView::applyColumnLayout()
{
    if (!m_model || !m_model->schema())
        return;
    const QFontMetrics metrics = horizontalHeader()->fontMetrics();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const int data = TableGridModel::dataColumn(column);
        const ColumnDescriptor *descriptor = data < 0 ? nullptr : &m_model->schema()->columns.at(data);
        const bool hidden = descriptor ? descriptor->kind == ColumnKind::Hidden || !descriptor->visible
                                       : !m_model->schema()->showRowNumbers;
        setColumnHidden(column, hidden);
        if (descriptor && descriptor->width > 0) {
            setColumnWidth(column, descriptor->width);
            continue;
        }
        const QString header = m_model->headerData(column, Qt::Horizontal).toString();
        int width = metrics.horizontalAdvance(header) + 24;
        if (column == 0)
            width = qMax(width, metrics.horizontalAdvance(QStringLiteral("0000")) + 16);
        else if (data >= 0 && m_model->schema()->columns.at(data).kind == ColumnKind::Mnemonic)
            width = qMax(width, 200);
        else if (data >= 0 && m_model->schema()->columns.at(data).kind == ColumnKind::List)
            width = qMax(width, 100);
        else
            width = qMax(width, 70);
        setColumnWidth(column, width);
    }
}

void TableGridView::commitPendingEdit()
{
    if (state() != QAbstractItemView::EditingState)
        return;
    if (QWidget *editor = indexWidget(currentIndex())) {
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }
}

int TableGridView::currentRow() const
{
    const QModelIndex index = currentIndex();
    return index.isValid() ? index.row() : 0;
}

QModelIndex TableGridView::nextCell(const QModelIndex &index) const
{
    if (!m_model || m_model->rowCount() == 0)
        return {};
    const int columns = m_model->columnCount();
    int row = index.isValid() ? index.row() : 0;
    int column = index.isValid() ? index.column() : 0;
    for (int step = 0; step < columns; ++step) {
        ++column;
        if (column >= columns) {
            column = 1;
            row = row + 1 >= m_model->rowCount() ? 0 : row + 1;
        }
        if (!isColumnHidden(column))
            return m_model->index(row, column);
    }
    return index;
}

bool TableGridView::isDataColumnShown(int column) const
{
    return m_model && m_model->schema() && column >= 0 && column < m_model->schema()->columns.size() &&
           !isColumnHidden(TableGridModel::modelColumn(column));
}

QList<int> TableGridView::selectedRows() const
{
    // A selection the cursor has left (set from code, or a cell moved to without selecting)
    // is not what the user acts on.
    const QModelIndex current = currentIndex();
    if (current.isValid() && selectionModel() && !selectionModel()->isSelected(current))
        return {current.row()};
    QList<int> rows;
    if (selectionModel())
        for (const QModelIndex &index : selectionModel()->selectedIndexes())
            rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    if (rows.isEmpty())
        rows.append(currentRow());
    return rows;
}

bool TableGridView::wholeRowsSelected() const
{
    if (!m_model || !m_model->schema() || !selectionModel() || !selectionModel()->hasSelection())
        return false;
    for (const int row : selectedRows())
        for (int column = 0; column < m_model->schema()->columns.size(); ++column)
            if (isDataColumnShown(column) &&
                !selectionModel()->isSelected(m_model->index(row, TableGridModel::modelColumn(column))))
                return false;
    return true;
}

QList<TableGridView::ColumnRange> TableGridView::selectedColumnRanges() const
{
    QList<ColumnRange> ranges;
    if (!selectionModel() || !selectionModel()->hasSelection()) {
        const QModelIndex index = currentIndex();
        if (index.isValid() && index.column() > 0)
            ranges.append({TableGridModel::dataColumn(index.column()), index.row(), index.row()});
        return ranges;
    }
    for (const QItemSelectionRange &range : selectionModel()->selection())
        for (int column = qMax(1, range.left()); column <= range.right(); ++column)
            ranges.append({TableGridModel::dataColumn(column), range.top(), range.bottom()});
    return ranges;
}

QString TableGridView::columnTitle(int dataColumn) const
{
    return m_model->headerData(TableGridModel::modelColumn(dataColumn), Qt::Horizontal).toString();
}

void TableGridView::reportError(const QString &text)
{
    if (m_errorHandler) {
        m_errorHandler(text);
        return;
    }
    Notifier().error(this, text);
}

void TableGridView::copySelection()
{
    if (!m_model || !m_model->grid())
        return;
    const QList<ColumnRange> ranges = selectedColumnRanges();
    if (ranges.isEmpty())
        return;
    int top = ranges.first().top;
    int bottom = ranges.first().bottom;
    int left = ranges.first().column;
    int right = ranges.first().column;
    for (const ColumnRange &range : ranges) {
        top = qMin(top, range.top);
        bottom = qMax(bottom, range.bottom);
        left = qMin(left, range.column);
        right = qMax(right, range.column);
    }
    QList<QStringList> rows;
    for (int row = top; row <= bottom; ++row) {
        QStringList cells;
        for (int column = left; column <= right; ++column)
            if (isDataColumnShown(column))
                cells.append(m_model->grid()->cell(row, column));
        rows.append(cells);
    }
    QGuiApplication::clipboard()->setText(clipboardText(rows));
    if (wholeRowsSelected())
        Q_EMIT rowsCopied(selectedRows());
}

void TableGridView::pasteClipboard()
{
    commitPendingEdit();
    if (!m_model || !m_model->grid() || !m_pasteAction->isEnabled())
        return;
    const QList<QStringList> cells = parseClipboardText(QGuiApplication::clipboard()->text());
    if (cells.isEmpty())
        return;
    // The top left of the selection, or the current cell; the row numbers count as column 1.
    int row = currentRow();
    int column = currentIndex().isValid() ? currentIndex().column() : 1;
    if (selectionModel() && selectionModel()->hasSelection()) {
        const QList<ColumnRange> ranges = selectedColumnRanges();
        row = std::min_element(ranges.cbegin(), ranges.cend(), [](auto &a, auto &b) { return a.top < b.top; })->top;
        column = TableGridModel::modelColumn(std::min_element(ranges.cbegin(), ranges.cend(), [](auto &a, auto &b) {
                                                 return a.column < b.column;
                                             })->column);
    }
    const int dataColumn = qMax(0, TableGridModel::dataColumn(column));
    const GridSchema &schema = *m_model->schema();
    const auto planned = planPaste(schema, *m_model->grid(), row, dataColumn, cells);
    if (const auto *refusal = std::get_if<PasteRefusal>(&planned)) {
        switch (refusal->reason) {
        case PasteRefusal::Reason::ReadOnlyGrid:
            return;
        case PasteRefusal::Reason::TooManyRows:
            reportError(
                QStringLiteral("Cannot paste %1 rows from row %2: the grid has %3 rows, %4 of them from row %2 on.")
                    .arg(cells.size())
                    .arg(m_model->rowLabel(row))
                    .arg(m_model->rowCount())
                    .arg(refusal->count));
            return;
        case PasteRefusal::Reason::TooManyColumns: {
            qsizetype width = 0;
            for (const QStringList &line : cells)
                width = qMax(width, line.size());
            reportError(
                QStringLiteral("Cannot paste %1 columns from column \"%2\": only %3 columns from there take values.")
                    .arg(width)
                    .arg(columnTitle(dataColumn))
                    .arg(refusal->count));
            return;
        }
        case PasteRefusal::Reason::BadValue: {
            const ColumnDescriptor &descriptor = schema.columns.at(refusal->column);
            const QString why = descriptor.kind == ColumnKind::CheckBox
                                    ? QStringLiteral("a check box takes Y, N, 1, 0, true, false or x")
                                    : QStringLiteral("it is not one of the column's entries");
            reportError(QStringLiteral("Nothing was pasted. Row %1, column \"%2\": \"%3\" cannot be pasted (%4).")
                            .arg(m_model->rowLabel(refusal->row), columnTitle(refusal->column), refusal->value, why));
            return;
        }
        }
        return;
    }
    const PastePlan &plan = std::get<PastePlan>(planned);
    m_model->changeRows(QStringLiteral("Paste"), plan.firstRow, plan.firstRow + int(plan.cells.size()) - 1,
                        [&plan](TableGrid &grid) { applyPaste(grid, plan); });
    // The pasted cells stay selected.
    const QModelIndex topLeft = m_model->index(plan.firstRow, TableGridModel::modelColumn(plan.columns.first()));
    const QModelIndex bottomRight =
        m_model->index(plan.firstRow + int(plan.cells.size()) - 1, TableGridModel::modelColumn(plan.columns.last()));
    selectionModel()->setCurrentIndex(topLeft, QItemSelectionModel::NoUpdate);
    selectionModel()->select(QItemSelection(topLeft, bottomRight), QItemSelectionModel::ClearAndSelect);
}

void TableGridView::fillDown()
{
    fill(false);
}

void TableGridView::fillSeries()
{
    fill(true);
}

void TableGridView::fill(bool series)
{
    commitPendingEdit();
    if (!m_model || !m_model->grid() || !m_fillDownAction->isEnabled())
        return;
    const GridSchema &schema = *m_model->schema();
    const TableGrid &grid = *m_model->grid();
    // Every value first, so a refused series changes nothing.
    struct Cell
    {
        int row;
        int column;
        QString text;
    };
    QList<Cell> cells;
    int first = grid.rowCount();
    int last = -1;
    for (const ColumnRange &range : selectedColumnRanges()) {
        if (range.bottom <= range.top || !isPasteTarget(schema, range.column))
            continue;
        const ColumnDescriptor &descriptor = schema.columns.at(range.column);
        QStringList values;
        if (series) {
            if (descriptor.kind != ColumnKind::Number)
                continue;
            const int count = range.bottom - range.top + 1;
            const std::optional<QStringList> numbers =
                seriesValues({grid.cell(range.top, range.column), grid.cell(range.top + 1, range.column)}, count);
            if (!numbers) {
                reportError(QStringLiteral("Row %1, column \"%2\": a series starts from a whole number, not \"%3\".")
                                .arg(m_model->rowLabel(range.top), columnTitle(range.column),
                                     grid.cell(range.top, range.column)));
                return;
            }
            values = *numbers;
            for (int i = 0; i < count; ++i)
                if (descriptor.maxLength > 0 && values.at(i).size() > descriptor.maxLength) {
                    reportError(QStringLiteral("Row %1, column \"%2\": %3 is longer than the column's %4 characters.")
                                    .arg(m_model->rowLabel(range.top + i), columnTitle(range.column), values.at(i))
                                    .arg(descriptor.maxLength));
                    return;
                }
        } else {
            values = QStringList(range.bottom - range.top + 1, grid.cell(range.top, range.column));
        }
        for (int row = range.top + 1; row <= range.bottom; ++row)
            cells.append({row, range.column, values.at(row - range.top)});
        first = qMin(first, range.top + 1);
        last = qMax(last, range.bottom);
    }
    if (cells.isEmpty())
        return;
    m_model->changeRows(series ? QStringLiteral("Fill Series") : QStringLiteral("Fill Down"), first, last,
                        [&cells](TableGrid &target) {
                            for (const Cell &cell : cells)
                                target.setCell(cell.row, cell.column, cell.text);
                        });
}

void TableGridView::mousePressEvent(QMouseEvent *event)
{
    // The row-number column selects whole rows, as a spreadsheet's row headers do.
    const QModelIndex index = indexAt(event->position().toPoint());
    if (!m_model || !index.isValid() || index.column() != 0 || event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    commitPendingEdit();
    const int row = index.row();
    const QModelIndex left = m_model->index(row, 0);
    const QModelIndex right = m_model->index(row, m_model->columnCount() - 1);
    if (event->modifiers() & Qt::ShiftModifier) {
        const auto flags = (event->modifiers() & Qt::ControlModifier) ? QItemSelectionModel::Select
                                                                      : QItemSelectionModel::ClearAndSelect;
        selectionModel()->select(QItemSelection(m_model->index(qMin(m_rowAnchor, row), 0),
                                                m_model->index(qMax(m_rowAnchor, row), m_model->columnCount() - 1)),
                                 flags);
    } else {
        const auto flags = (event->modifiers() & Qt::ControlModifier) ? QItemSelectionModel::Toggle
                                                                      : QItemSelectionModel::ClearAndSelect;
        selectionModel()->select(QItemSelection(left, right), flags);
        m_rowAnchor = row;
    }
    const int column = currentIndex().isValid() && currentIndex().column() > 0 ? currentIndex().column() : 1;
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
    event->accept();
}

void TableGridView::keyPressEvent(QKeyEvent *event)
{
    if (isEnter(event) && jumpOnEnter() && state() != QAbstractItemView::EditingState) {
        setCurrentIndex(nextCell(currentIndex()));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex TableGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    if (cursorAction == MoveNext && jumpOnEnter())
        return nextCell(currentIndex());
    return QTableView::moveCursor(cursorAction, modifiers);
}

} // namespace tessaro::tables
