/*
 * A QTableView over TableGridModel, with a delegate that picks an editor for each column kind,
 * draws check boxes centred, and toggles them on a click anywhere in the cell or on Space. The
 * view adds spreadsheet habits: clicks in the row-number column select whole rows, copy and paste
 * use the system clipboard as text, Fill Down and Fill Series spread the top cell of each selected
 * column range, and Enter can jump to the next shown cell when the settings ask for it. Cell
 * changes made here go through the model's changeRows, so each lands as one undo step.
 * mousePressEvent records the pressed index and modifiers, and the delegate's editorEvent checks
 * them on release, so a toggle needs both the press and the release on the same cell.
 */
#include "tables/table_grid_view.h"

#include "project/workspace.h"
#include "tables/table_editing.h"
#include "tables/table_grid_model.h"
#include "widgets/notifier.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QCompleter>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace tessaro::tables {

namespace {

bool isEnter(const QKeyEvent *event)
{
    // Return on the main keyboard and Enter on the keypad both count.
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

} // namespace

// The view is the delegate's parent. The delegate keeps it to reach the model, the settings and
// the state of the last press.
TableCellDelegate::TableCellDelegate(TableGridView *view) : QStyledItemDelegate(view), m_view(view)
{
}

const ColumnDescriptor *TableCellDelegate::descriptor(const QModelIndex &index) const
{
    const TableGridModel *model = m_view->gridModel();
    const int column = TableGridModel::dataColumn(index.column());
    // The row-number column and columns beyond the schema have no descriptor.
    if (!model || !model->schema() || column < 0 || column >= model->schema()->columns.size())
        return nullptr;
    return &model->schema()->columns.at(column);
}

QWidget *TableCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                                         const QModelIndex &index) const
{
    const ColumnDescriptor *column = descriptor(index);
    // Without a descriptor there is no editor, so the row-number column is never opened.
    if (!column)
        return nullptr;
    switch (column->kind) {
    // Check boxes toggle in editorEvent and read-only cells are never typed into, so neither gets
    // an editor.
    case ColumnKind::CheckBox:
    case ColumnKind::ReadOnly:
        return nullptr;
    case ColumnKind::List: {
        auto *combo = new QComboBox(parent);
        combo->setObjectName(QStringLiteral("CellEditor"));
        combo->addItems(column->listEntries);
        combo->setEditable(column->editableList);
        combo->setMaxVisibleItems(20);
        // An editable list also takes free text. Its maximum length applies only to what is typed.
        if (column->editableList) {
            // NoInsert keeps typed text out of the list, so the entries stay the schema's.
            // Completion matches entries whatever their case and offers them in a popup.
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
        // The default editor is kept when it is a line edit; otherwise a plain line edit is made.
        auto *edit = qobject_cast<QLineEdit *>(QStyledItemDelegate::createEditor(parent, option, index));
        if (!edit)
            edit = new QLineEdit(parent);
        edit->setObjectName(QStringLiteral("CellEditor"));
        if (column->maxLength > 0)
            edit->setMaxLength(column->maxLength);
        // Typing happens where the text stands: a number at the right.
        const auto alignment = Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt());
        // The alignment comes from the model's TextAlignmentRole, so a Number editor aligns right
        // like its cell.
        edit->setAlignment((alignment & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter);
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
        // An editable combo shows the text even when it matches no entry. A fixed list selects the
        // matching entry, or none when the cell holds a text that is not an entry.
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
        // The line edit's text is stored as typed; a maxLength set on the editor has already
        // limited it.
        model->setData(index, edit->text(), Qt::EditRole);
        return;
    }
    QStyledItemDelegate::setModelData(editor, model, index);
}

QRect TableCellDelegate::checkIndicatorRect(const QStyleOptionViewItem &option) const
{
    // The probe carries the indicator feature, so the style reports the indicator's size even if
    // the option lacked it.
    QStyleOptionViewItem probe = option;
    probe.features |= QStyleOptionViewItem::HasCheckIndicator;
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The style places the indicator at the start of the cell; only its size is kept.
    const QSize size = style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &probe, widget).size();
    // That size is centred in the cell rectangle, following the option's layout direction.
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
}

void TableCellDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const ColumnDescriptor *column = descriptor(index);
    // Every column other than a check box paints the usual way.
    if (!column || column->kind != ColumnKind::CheckBox) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem cell = option;
    // initStyleOption fills checkState from the model's CheckStateRole.
    initStyleOption(&cell, index);
    const QWidget *widget = option.widget;
    const QStyle *style = widget ? widget->style() : QApplication::style();
    // The cell as the style draws it (background, selection, focus), without its indicator...
    QStyleOptionViewItem background = cell;
    background.features &= ~QStyleOptionViewItem::HasCheckIndicator;
    background.text.clear();
    style->drawControl(QStyle::CE_ItemViewItem, &background, painter, widget);
    // ...which then goes in the middle.
    QStyleOptionViewItem check = cell;
    check.rect = checkIndicatorRect(cell);
    // Focus is removed so no focus frame is drawn around the box. The old check flags are cleared
    // before the one that matches checkState is set.
    check.state &= ~(QStyle::State_HasFocus | QStyle::State_On | QStyle::State_Off | QStyle::State_NoChange);
    switch (cell.checkState) {
    case Qt::Unchecked:
        check.state |= QStyle::State_Off;
        break;
    case Qt::PartiallyChecked:
        check.state |= QStyle::State_NoChange;
        break;
    case Qt::Checked:
        check.state |= QStyle::State_On;
        break;
    }
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, widget);
}

bool TableCellDelegate::editorEvent(QEvent *event, QAbstractItemModel *model, const QStyleOptionViewItem &option,
                                    const QModelIndex &index)
{
    const ColumnDescriptor *column = descriptor(index);
    if (!column || column->kind != ColumnKind::CheckBox)
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    const Qt::ItemFlags flags = model->flags(index);
    // A read-only grid gives no user-checkable flag, so clicks and keys on its boxes do nothing.
    if (!flags.testFlag(Qt::ItemIsUserCheckable) || !flags.testFlag(Qt::ItemIsEnabled))
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonRelease: {
        // The whole cell is the target, not just the indicator; a press elsewhere dragged here
        // or one that extended the selection toggles nothing.
        const auto *mouse = static_cast<const QMouseEvent *>(event);
        // m_pressedIndex is set by mousePressEvent only for left presses, and m_pressExtends is
        // set when Shift or Ctrl was held.
        if (mouse->button() != Qt::LeftButton || !option.rect.contains(mouse->position().toPoint()) ||
            m_view->m_pressedIndex != index || m_view->m_pressExtends)
            return false;
        break;
    }
    case QEvent::KeyPress: {
        const int key = static_cast<const QKeyEvent *>(event)->key();
        // Space or Select toggles the current check box from the keyboard.
        if (key != Qt::Key_Space && key != Qt::Key_Select)
            return false;
        break;
    }
    default:
        // Presses, double clicks and all other events are left unhandled here.
        return false;
    }
    // The toggle flips what is shown: an empty or "N" cell becomes ticked and writes "Y".
    // setData's result tells the view whether the event was handled.
    const bool ticked = index.data(Qt::CheckStateRole).value<Qt::CheckState>() == Qt::Checked;
    return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

bool TableCellDelegate::eventFilter(QObject *object, QEvent *event)
{
    auto *editor = qobject_cast<QWidget *>(object);
    // Only when jumpOnEnter is on does Enter in an open editor commit it, close it and move on;
    // otherwise the base filter handles Enter.
    if (editor && event->type() == QEvent::KeyPress && isEnter(static_cast<QKeyEvent *>(event)) &&
        m_view->jumpOnEnter()) {
        Q_EMIT commitData(editor);
        Q_EMIT closeEditor(editor, QAbstractItemDelegate::NoHint);
        m_view->setCurrentIndex(m_view->nextCell(m_view->currentIndex()));
        // Returning true keeps the Enter from reaching the editor or the view.
        return true;
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

TableGridView::TableGridView(QWidget *parent) : QTableView(parent)
{
    setItemDelegate(new TableCellDelegate(this));
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    // Editing starts on a double click, a click on an already selected cell, the edit key, or any
    // typed key.
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked |
                    QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
    setWordWrap(false);
    setAlternatingRowColors(true);
    // Model column 0 carries the row numbers, so the vertical header is hidden. Its fixed section
    // size still sets the row height: font height plus 8 pixels.
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // A wider window gives the room to the last shown column; the others keep their widths.
    horizontalHeader()->setStretchLastSection(true);
    // A double click on a header fits the column to its contents only when the settings enable it.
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
    // Copy, Paste and Find use the platform's key bindings for those commands.
    m_copyAction = makeAction(QStringLiteral("Copy"), QKeySequence::keyBindings(QKeySequence::Copy),
                              &TableGridView::copySelection);
    m_pasteAction = makeAction(QStringLiteral("Paste"), QKeySequence::keyBindings(QKeySequence::Paste),
                               &TableGridView::pasteClipboard);
    m_fillDownAction =
        makeAction(QStringLiteral("Fill Down"), {QKeySequence(Qt::CTRL | Qt::Key_D)}, &TableGridView::fillDown);
    m_fillSeriesAction = makeAction(QStringLiteral("Fill Series"), {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_D)},
                                    &TableGridView::fillSeries);
    // The separator sets Find apart from the editing actions in the context menu.
    auto *separator = new QAction(this);
    separator->setSeparator(true);
    addAction(separator);
    m_findAction = makeAction(QStringLiteral("Find..."), QKeySequence::keyBindings(QKeySequence::Find),
                              &TableGridView::findRequested);
    // The context menu lists the view's actions in the order they were added.
    setContextMenuPolicy(Qt::ActionsContextMenu);
}

void TableGridView::setGridModel(TableGridModel *model)
{
    m_model = model;
    setModel(model);
    // Column layout and action states are redone on every model reset, so a setGrid with another
    // schema lays out the columns again.
    connect(model, &QAbstractItemModel::modelReset, this, &TableGridView::applyColumnLayout);
    connect(model, &QAbstractItemModel::modelReset, this, &TableGridView::updateActions);
    connect(model, &QAbstractItemModel::headerDataChanged, this,
            [this](Qt::Orientation orientation, int first, int last) {
                // A header text change, as from retranslate, fits only the named columns again.
                if (orientation == Qt::Horizontal)
                    fitHeaders(first, last);
            });
    // After an undo or redo the cursor goes where the rows changed, and the rows show.
    connect(model, &TableGridModel::rowsPutBack, this, [this](int first, int) {
        // The cursor keeps its column, or goes to the first data column when there is no current
        // cell.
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
    // Paste and the fills are enabled when at least one column of the schema passes isPasteTarget.
    if (m_model && m_model->schema())
        for (int column = 0; column < m_model->schema()->columns.size(); ++column)
            editable = editable || isPasteTarget(*m_model->schema(), column);
    m_pasteAction->setEnabled(editable);
    m_fillDownAction->setEnabled(editable);
    m_fillSeriesAction->setEnabled(editable);
}

bool TableGridView::jumpOnEnter() const
{
    // Without settings, neither jumping nor auto-sizing applies.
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
    // The widths are recorded in m_layoutWidths so that fitHeaders can tell a width the user has
    // changed.
    m_layoutWidths.clear();
    for (int column = 0; column < m_model->columnCount(); ++column) {
        const int data = TableGridModel::dataColumn(column);
        const ColumnDescriptor *descriptor = data < 0 ? nullptr : &m_model->schema()->columns.at(data);
        // Hidden-kind columns and columns marked not visible are hidden. The row-number column
        // hides when the schema turns row numbers off.
        const bool hidden = descriptor ? descriptor->kind == ColumnKind::Hidden || !descriptor->visible
                                       : !m_model->schema()->showRowNumbers;
        setColumnHidden(column, hidden);
        // The width is measured after setColumnHidden, so it uses the measure that fits a shown or
        // hidden section.
        m_layoutWidths.append(layoutWidth(column));
        setColumnWidth(column, m_layoutWidths.last());
    }
}

int TableGridView::layoutWidth(int column) const
{
    if (!m_model || !m_model->schema() || column < 0 || column >= m_model->columnCount())
        return 0;
    const int data = TableGridModel::dataColumn(column);
    const ColumnDescriptor *descriptor = data < 0 ? nullptr : &m_model->schema()->columns.at(data);
    const QHeaderView *header = horizontalHeader();
    const QFontMetrics metrics = header->fontMetrics();
    const QString text = m_model->headerData(column, Qt::Horizontal).toString();
    int width = 0;
    // A schema width is used as given. Otherwise the floor is the header text plus 24 pixels, but
    // at least "0000" plus 16 for row numbers, 200 for mnemonic, 100 for list and 70 for the rest.
    if (descriptor && descriptor->width > 0)
        width = descriptor->width;
    else if (column == 0)
        width = qMax(metrics.horizontalAdvance(text) + 24, metrics.horizontalAdvance(QStringLiteral("0000")) + 16);
    else if (descriptor->kind == ColumnKind::Mnemonic)
        width = qMax(metrics.horizontalAdvance(text) + 24, 200);
    else if (descriptor->kind == ColumnKind::List)
        width = qMax(metrics.horizontalAdvance(text) + 24, 100);
    else
        width = qMax(metrics.horizontalAdvance(text) + 24, 70);
    // The header text whole: the header's own measure (its font, margins and style) of a shown
    // section; a hidden section has none, so its text and the style's margins.
    const int margin = header->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
    const int textWidth = header->isSectionHidden(column) ? metrics.horizontalAdvance(text) + 4 * margin
                                                          : header->sectionSizeHint(column);
    // The larger of the two wins, so a header is never cut off, even under a schema width.
    return qMax(width, textWidth);
}

void TableGridView::fitHeaders(int first, int last)
{
    // Before the first layout there are no recorded widths to compare with, so nothing is fitted.
    if (!m_model || !m_model->schema() || m_layoutWidths.size() != m_model->columnCount())
        return;
    for (int column = qMax(0, first); column <= qMin(last, m_model->columnCount() - 1); ++column) {
        const int width = layoutWidth(column);
        const int current = columnWidth(column);
        // A column the user (or the stretch) made wider than its header needs stays as it is.
        if (current < width || current == m_layoutWidths.at(column))
            setColumnWidth(column, width);
        // The new width is recorded either way, so a later fit compares against it.
        m_layoutWidths[column] = width;
    }
}

// Tall enough for the header, kMinimumRows rows at the default row height, the scroll bar unless
// it is always off, and the margins. The height is never less than QTableView's own hint.
QSize TableGridView::minimumSizeHint() const
{
    QSize hint = QTableView::minimumSizeHint();
    const QMargins margins = contentsMargins();
    const int header = horizontalHeader()->isHidden() ? 0 : horizontalHeader()->sizeHint().height();
    const int scrollBar =
        horizontalScrollBarPolicy() == Qt::ScrollBarAlwaysOff ? 0 : horizontalScrollBar()->sizeHint().height();
    const int height =
        margins.top() + margins.bottom() + header + kMinimumRows * verticalHeader()->defaultSectionSize() + scrollBar;
    hint.setHeight(qMax(hint.height(), height));
    return hint;
}

void TableGridView::commitPendingEdit()
{
    // Only an editor open on the current cell is committed and closed, so paste and fill read its
    // final text from the grid.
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
    // Without a current cell, row 0 is used.
    return index.isValid() ? index.row() : 0;
}

QModelIndex TableGridView::nextCell(const QModelIndex &index) const
{
    if (!m_model || m_model->rowCount() == 0)
        return {};
    const int columns = m_model->columnCount();
    int row = index.isValid() ? index.row() : 0;
    int column = index.isValid() ? index.column() : 0;
    // Steps right through shown columns, wrapping to column 1 of the next row and from the last
    // row to row 0. In a 3-row grid with 4 model columns, (2, 3) moves to (0, 1). Column 0 is
    // never returned. If every column is hidden, the loop ends after one full row and the index
    // comes back unchanged.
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
    // Takes a data column, not a model column.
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
    // Rows are collected from every selected cell, sorted, and stripped of duplicates. An empty
    // selection gives the current row, or 0.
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
    // Without a selection this is false. Otherwise it is true only when every shown data column of
    // every selected row is selected; hidden columns and the row-number column do not count.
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
    // With no selection, the current cell gives a one-row range, unless it is in the row-number
    // column.
    if (!selectionModel() || !selectionModel()->hasSelection()) {
        const QModelIndex index = currentIndex();
        if (index.isValid() && index.column() > 0)
            ranges.append({TableGridModel::dataColumn(index.column()), index.row(), index.row()});
        return ranges;
    }
    // Each data column of each selection rectangle gives one entry with that rectangle's top and
    // bottom rows. qMax(1, …) skips the row-number column.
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
    // The copy covers the box around all ranges, so cells lying between two separate selections
    // are copied too.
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
    // rowsCopied is emitted only for a copy of whole rows, and it carries the selected rows.
    if (wholeRowsSelected())
        Q_EMIT rowsCopied(selectedRows());
}

void TableGridView::pasteClipboard()
{
    // The open editor is committed first, so its text is in the grid before the plan reads the
    // target cells.
    commitPendingEdit();
    // The shortcut also lands here, so the action's enabled state is checked again.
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
        // The top row and the leftmost column are found separately over all ranges, so they may
        // come from different ranges.
        row = std::min_element(ranges.cbegin(), ranges.cend(), [](auto &a, auto &b) { return a.top < b.top; })->top;
        column = TableGridModel::modelColumn(std::min_element(ranges.cbegin(), ranges.cend(), [](auto &a, auto &b) {
                                                 return a.column < b.column;
                                             })->column);
    }
    // The row-number column maps to data column 0 through qMax.
    const int dataColumn = qMax(0, TableGridModel::dataColumn(column));
    const GridSchema &schema = *m_model->schema();
    const auto planned = planPaste(schema, *m_model->grid(), row, dataColumn, cells);
    // Every refusal leaves the grid untouched, and a read-only grid says nothing.
    if (const auto *refusal = std::get_if<PasteRefusal>(&planned)) {
        switch (refusal->reason) {
        case PasteRefusal::Reason::ReadOnlyGrid:
            return;
        case PasteRefusal::Reason::TooManyRows:
            // refusal->count is the number of rows from the target row on.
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
            // The message names the refused cell by its row label and column title, and says what
            // that column kind takes.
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
    // The whole paste is one undo step over the pasted rows.
    m_model->changeRows(QStringLiteral("Paste"), plan.firstRow, plan.firstRow + int(plan.cells.size()) - 1,
                        [&plan](TableGrid &grid) { applyPaste(grid, plan); });
    // The pasted cells stay selected.
    const QModelIndex topLeft = m_model->index(plan.firstRow, TableGridModel::modelColumn(plan.columns.first()));
    const QModelIndex bottomRight =
        m_model->index(plan.firstRow + int(plan.cells.size()) - 1, TableGridModel::modelColumn(plan.columns.last()));
    // The cursor moves to the top left without touching the selection, and then the selection
    // becomes exactly the pasted rectangle.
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
    // first and last start the wrong way round, so the qMin and qMax below narrow them to the span
    // that changes.
    int first = grid.rowCount();
    int last = -1;
    for (const ColumnRange &range : selectedColumnRanges()) {
        // A one-row range has nothing under its top cell to fill. Columns that take no pasted
        // values are skipped.
        if (range.bottom <= range.top || !isPasteTarget(schema, range.column))
            continue;
        const ColumnDescriptor &descriptor = schema.columns.at(range.column);
        QStringList values;
        if (series) {
            // A series fills only Number columns; other columns in the selection are left as they
            // are.
            if (descriptor.kind != ColumnKind::Number)
                continue;
            const int count = range.bottom - range.top + 1;
            // seriesValues gets the two top cells of the range and the row count. The range has at
            // least two rows here, so row top + 1 exists. No result refuses the whole fill.
            const std::optional<QStringList> numbers =
                seriesValues({grid.cell(range.top, range.column), grid.cell(range.top + 1, range.column)}, count);
            if (!numbers) {
                reportError(QStringLiteral("Row %1, column \"%2\": a series starts from a whole number, not \"%3\".")
                                .arg(m_model->rowLabel(range.top), columnTitle(range.column),
                                     grid.cell(range.top, range.column)));
                return;
            }
            values = *numbers;
            // Any value longer than maxLength stops the fill before any cell is changed.
            for (int i = 0; i < count; ++i)
                if (descriptor.maxLength > 0 && values.at(i).size() > descriptor.maxLength) {
                    reportError(QStringLiteral("Row %1, column \"%2\": %3 is longer than the column's %4 characters.")
                                    .arg(m_model->rowLabel(range.top + i), columnTitle(range.column), values.at(i))
                                    .arg(descriptor.maxLength));
                    return;
                }
        } else {
            // Fill Down repeats the top cell for every row of the range.
            values = QStringList(range.bottom - range.top + 1, grid.cell(range.top, range.column));
        }
        // The top cell is never written; values[0] is skipped.
        for (int row = range.top + 1; row <= range.bottom; ++row)
            cells.append({row, range.column, values.at(row - range.top)});
        first = qMin(first, range.top + 1);
        last = qMax(last, range.bottom);
    }
    if (cells.isEmpty())
        return;
    // Every collected cell goes into one changeRows over first..last, as a single undo step.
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
    // The press is recorded for the delegate's toggle check; a press with any button other than
    // the left clears it.
    m_pressedIndex = event->button() == Qt::LeftButton ? index : QModelIndex();
    m_pressExtends = event->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier);
    // Only a left press on the row-number column selects rows; every other press goes to
    // QTableView.
    if (!m_model || !index.isValid() || index.column() != 0 || event->button() != Qt::LeftButton) {
        QTableView::mousePressEvent(event);
        return;
    }
    commitPendingEdit();
    const int row = index.row();
    const QModelIndex left = m_model->index(row, 0);
    const QModelIndex right = m_model->index(row, m_model->columnCount() - 1);
    // Shift selects from the anchor row to this row, and Ctrl+Shift adds that span to the
    // selection. The anchor does not move.
    if (event->modifiers() & Qt::ShiftModifier) {
        const auto flags = (event->modifiers() & Qt::ControlModifier) ? QItemSelectionModel::Select
                                                                      : QItemSelectionModel::ClearAndSelect;
        selectionModel()->select(QItemSelection(m_model->index(qMin(m_rowAnchor, row), 0),
                                                m_model->index(qMax(m_rowAnchor, row), m_model->columnCount() - 1)),
                                 flags);
    } else {
        // A plain click selects the row and Ctrl toggles it; both make this row the anchor.
        const auto flags = (event->modifiers() & Qt::ControlModifier) ? QItemSelectionModel::Toggle
                                                                      : QItemSelectionModel::ClearAndSelect;
        selectionModel()->select(QItemSelection(left, right), flags);
        m_rowAnchor = row;
    }
    // The cursor moves to the row, keeping its data column or taking column 1, without changing
    // the selection, so it never rests on the row-number column.
    const int column = currentIndex().isValid() && currentIndex().column() > 0 ? currentIndex().column() : 1;
    selectionModel()->setCurrentIndex(m_model->index(row, column), QItemSelectionModel::NoUpdate);
    event->accept();
}

void TableGridView::keyPressEvent(QKeyEvent *event)
{
    // With jumpOnEnter on, Enter outside an editor moves to the next cell. Inside an editor, the
    // delegate's filter handles Enter.
    if (isEnter(event) && jumpOnEnter() && state() != QAbstractItemView::EditingState) {
        setCurrentIndex(nextCell(currentIndex()));
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

QModelIndex TableGridView::moveCursor(CursorAction cursorAction, Qt::KeyboardModifiers modifiers)
{
    // When jumping is on, MoveNext (Tab) follows the same wrapping order as Enter; every other
    // move is QTableView's.
    if (cursorAction == MoveNext && jumpOnEnter())
        return nextCell(currentIndex());
    return QTableView::moveCursor(cursorAction, modifiers);
}

} // namespace tessaro::tables
