#include "tables/table_grid_view.h"

#include "project/workspace.h"
#include "tables/table_grid_model.h"

#include <QComboBox>
#include <QCompleter>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>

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
    setSelectionMode(QAbstractItemView::SingleSelection);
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
}

void TableGridView::setGridModel(TableGridModel *model)
{
    m_model = model;
    setModel(model);
    connect(model, &QAbstractItemModel::modelReset, this, &TableGridView::applyColumnLayout);
    applyColumnLayout();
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
