/*
 * A modal dialog that edits the grids of one table schema, shown as a single grid or as one tab
 * per grid, and writes them on OK. Grid g pairs a TableGridModel and a TableGridView over
 * m_schema.grids[g] and m_data[g]. m_synced holds the state the undo stack knows, so refreshGrid()
 * can record changes made directly by window code as undo steps. Each show started by the program
 * runs FormShow(), which prepares m_baseSchema against the project into m_schema and reloads
 * m_data from the file or from rows given to setRows(). OK runs Controllo_Dati() and then
 * checkAndSave(); the row buttons and their menu actions go through the model's changeRows.
 */
#include "tables/table_window.h"

#include "project/session.h"
#include "tables/table_checks.h"
#include "tables/table_editing.h"
#include "tables/table_file.h"
#include "tables/table_find_bar.h"
#include "tables/table_grid_model.h"
#include "tables/table_grid_view.h"
#include "tables/table_registry.h"
#include "tables/table_window_style.h"
#include "widgets/style.h"

#include <QAbstractButton>
#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyle>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QUndoStack>
#include <QVBoxLayout>

namespace tessaro::tables {

// Delegates with OneOrTabs placement, so the grids are put into the body here rather than by a
// subclass.
TableWindow::TableWindow(Session &session, RowClipboard &clipboard, const TableSchema &schema, QWidget *parent)
    : TableWindow(session, clipboard, schema, GridPlacement::OneOrTabs, parent)
{
}

// m_baseSchema keeps the schema as given, so that every show can prepare it again; m_schema is the
// prepared copy the models point into.
TableWindow::TableWindow(Session &session, RowClipboard &clipboard, const TableSchema &schema, GridPlacement placement,
                         QWidget *parent)
    : QDialog(parent), m_session(session), m_clipboard(clipboard), m_baseSchema(schema), m_schema(schema),
      m_data(makeTableData(schema))
{
    setObjectName(schema.windowObjectName);
    setModal(true);
    style::applyWindowStyle(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(makeTitlePanel(this, session.model().configuratorCode, &m_description));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    body->setSpacing(2);
    layout->addLayout(body, 1);
    m_body = body;
    // Must run before the grids are wired: wireGrid() puts the undo, redo and row actions created
    // here into each grid's context menu.
    buildEditing(body);

    // The models hold pointers into m_schema.grids and m_data. This is why FormShow() and
    // replaceGrid() detach the models before replacing either.
    for (qsizetype g = 0; g < m_schema.grids.size(); ++g) {
        auto *model = new TableGridModel(session.texts(), this);
        auto *view = new TableGridView(this);
        view->setObjectName(m_schema.grids.at(g).objectName);
        if (m_schema.useGridKeySettings)
            view->setKeySettings(&session.settings());
        model->setGrid(&m_schema.grids.at(g), &m_data[g]);
        view->setGridModel(model);
        // Model column 0 is the row-number column, so the cursor starts on the first data column.
        view->setCurrentIndex(model->index(0, 1));
        m_models.append(model);
        m_views.append(view);
        // m_synced starts equal to the data, so the first refreshGrid() sees only later changes.
        m_synced.append(m_data.at(g));
        wireGrid(int(g));
    }
    // With BySubclass, the views are created and wired but not added to any layout.
    if (placement == GridPlacement::BySubclass) {
        // The subclass puts them into the body.
    } else if (m_views.size() > 1) {
        m_tabs = new QTabWidget(this);
        m_tabs->setObjectName(QStringLiteral("PageControl"));
        for (TableGridView *view : std::as_const(m_views))
            m_tabs->addTab(view, QString());
        body->addWidget(m_tabs, 1);
    } else if (!m_views.isEmpty()) {
        body->addWidget(m_views.first(), 1);
    }

    m_buttons = new QHBoxLayout;
    m_buttons->setContentsMargins(12, 8, 12, 0);
    if (m_schema.rowOperations) {
        m_insert = makeWindowButton(this, "Btn_Insert_Row");
        m_delete = makeWindowButton(this, "Btn_Delete_Row");
        m_buttons->addWidget(m_insert);
        m_buttons->addWidget(m_delete);
        connect(m_insert, &QPushButton::clicked, this, &TableWindow::Insert_Row);
        connect(m_delete, &QPushButton::clicked, this, &TableWindow::Delete_Row);
    }
    if (m_schema.copyPaste) {
        m_copy = makeWindowButton(this, "Btn_Copy_Row");
        m_paste = makeWindowButton(this, "Btn_Paste_Row");
        m_buttons->addWidget(m_copy);
        m_buttons->addWidget(m_paste);
        connect(m_copy, &QPushButton::clicked, this, &TableWindow::Copy_Row);
        connect(m_paste, &QPushButton::clicked, this, &TableWindow::Paste_Row);
    }
    // addButton() inserts before the last three items, so the stretch, OK and Cancel must stay the
    // final items added to m_buttons.
    m_buttons->addStretch(1);
    m_ok = makeWindowButton(this, "Btn_OK");
    m_cancel = makeWindowButton(this, "Btn_Cancel");
    m_buttons->addWidget(m_ok);
    m_buttons->addWidget(m_cancel);
    layout->addLayout(m_buttons);

    connect(m_ok, &QPushButton::clicked, this, &TableWindow::Btn_OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    // Starting size; applyGridLayout() right after replaces the width with one derived from the
    // columns.
    resize(560, 560);
    applyGridLayout();
    Set_Lang();
}

TableWindow::~TableWindow()
{
    // A visible dialog hides its children on destruction, and the grid headers then ask their
    // models for texts from schemas that are members of this class: hide while they still exist.
    hide();
}

void TableWindow::setNotifier(Notifier *notifier)
{
    // Passing null goes back to the window's standard notifier.
    m_notifier = notifier ? notifier : &m_standardNotifier;
}

void TableWindow::setRows(const TableData &rows)
{
    // Only stores the rows. They reach m_data at the next show, in loadGrids(), and checkAndSave()
    // then writes no file.
    m_inMemory = true;
    // One grid per grid of the schema with the schema's columns, whatever the caller built.
    m_rows.clear();
    // Each grid is rebuilt with the schema's column count and the given row count. Extra given
    // grids are ignored and missing ones become empty. Each row's origin is its own index, so
    // afterSave sees every row as unmoved.
    for (qsizetype g = 0; g < m_baseSchema.grids.size(); ++g) {
        const TableGrid given = g < rows.size() ? rows.at(g) : TableGrid();
        TableGrid grid(given.rowCount(), int(m_baseSchema.grids.at(g).columns.size()));
        for (int row = 0; row < given.rowCount(); ++row) {
            grid.setRowCells(row, given.rowCells(row));
            grid.setOrigin(row, row);
        }
        m_rows.append(grid);
    }
}

void TableWindow::buildEditing(QVBoxLayout *body)
{
    m_undoStack = new QUndoStack(this);
    m_toolBar = new QToolBar(this);
    m_toolBar->setObjectName(QStringLiteral("EditToolBar"));
    m_toolBar->setIconSize(QSize(18, 18));
    m_toolBar->setToolButtonStyle(Qt::ToolButtonIconOnly);

    // The actions' texts name the step ("Undo Delete Row 12"), and so do the buttons' tooltips.
    m_undoAction = m_undoStack->createUndoAction(this, QStringLiteral("Undo"));
    m_undoAction->setObjectName(QStringLiteral("UndoAction"));
    m_undoAction->setIcon(QIcon::fromTheme(QStringLiteral("edit-undo"), style()->standardIcon(QStyle::SP_ArrowBack)));
    m_undoAction->setShortcuts(QKeySequence::keyBindings(QKeySequence::Undo));
    m_redoAction = m_undoStack->createRedoAction(this, QStringLiteral("Redo"));
    m_redoAction->setObjectName(QStringLiteral("RedoAction"));
    m_redoAction->setIcon(
        QIcon::fromTheme(QStringLiteral("edit-redo"), style()->standardIcon(QStyle::SP_ArrowForward)));
    // Adds Ctrl+Shift+Z and Ctrl+Y to the platform's Redo bindings when they are absent, without
    // listing any key twice.
    QList<QKeySequence> redoKeys = QKeySequence::keyBindings(QKeySequence::Redo);
    for (const QKeySequence &key : {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)})
        if (!redoKeys.contains(key))
            redoKeys.append(key);
    m_redoAction->setShortcuts(redoKeys);
    m_findAction = new QAction(
        QIcon::fromTheme(QStringLiteral("edit-find"), style()->standardIcon(QStyle::SP_FileDialogContentsView)),
        QStringLiteral("Find"), this);
    m_findAction->setObjectName(QStringLiteral("FindAction"));
    m_findAction->setToolTip(QStringLiteral("Find (%1)").arg(QKeySequence(QKeySequence::Find).toString()));
    connect(m_findAction, &QAction::triggered, this, &TableWindow::showFindBar);
    m_toolBar->addAction(m_undoAction);
    m_toolBar->addAction(m_redoAction);
    m_toolBar->addSeparator();
    m_toolBar->addAction(m_findAction);
    // Undo and Redo are known by their arrows; Find says what it is.
    if (auto *findButton = qobject_cast<QToolButton *>(m_toolBar->widgetForAction(m_findAction)))
        findButton->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    body->addWidget(m_toolBar);

    // F3 and Shift+F3 search on from the grid too.
    auto *findNextAction = new QAction(this);
    findNextAction->setShortcuts(QKeySequence::keyBindings(QKeySequence::FindNext));
    // With an empty search text, F3 or Shift+F3 opens the find bar instead of searching.
    connect(findNextAction, &QAction::triggered, this,
            [this] { m_findBar->text().isEmpty() ? showFindBar() : void(findNext(true)); });
    auto *findPreviousAction = new QAction(this);
    findPreviousAction->setShortcuts(QKeySequence::keyBindings(QKeySequence::FindPrevious));
    connect(findPreviousAction, &QAction::triggered, this,
            [this] { m_findBar->text().isEmpty() ? showFindBar() : void(findNext(false)); });
    addAction(findNextAction);
    addAction(findPreviousAction);

    m_findBar = new TableFindBar(this);
    m_findBar->hide();
    body->addWidget(m_findBar);
    connect(m_findBar, &TableFindBar::findRequested, this, &TableWindow::findNext);
    connect(m_findBar, &TableFindBar::closed, this, [this] {
        // Focus goes back to the active grid only while the window is visible.
        if (TableGridView *view = gridView(activeGrid()); view && isVisible())
            view->setFocus(Qt::OtherFocusReason);
    });

    // The row buttons in the grids' context menus.
    const auto rowAction = [this](const char *objectName, void (TableWindow::*slot)()) {
        // Each action calls the same slot as its button, so a menu entry and a button do the same
        // thing.
        auto *action = new QAction(this);
        action->setObjectName(QString::fromLatin1(objectName));
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    // The actions exist only when the schema offers the buttons; otherwise they stay null, which
    // wireGrid() and Set_Lang() test for.
    if (m_schema.rowOperations) {
        m_insertAction = rowAction("InsertRowAction", &TableWindow::Insert_Row);
        m_deleteAction = rowAction("DeleteRowAction", &TableWindow::Delete_Row);
    }
    if (m_schema.copyPaste) {
        m_copyRowAction = rowAction("CopyRowAction", &TableWindow::Copy_Row);
        m_pasteRowAction = rowAction("PasteRowAction", &TableWindow::Paste_Row);
    }
}

void TableWindow::wireGrid(int grid)
{
    TableGridModel *model = m_models.at(grid);
    TableGridView *view = m_views.at(grid);
    // One undo stack serves all grids, so Undo works across tabs in the order the steps were
    // taken.
    model->setUndoStack(m_undoStack);
    view->setErrorHandler([this](const QString &text) { notifier().error(this, text); });
    // Each edit made through the model updates m_synced, so refreshGrid() sees only the changes
    // made outside the model.
    connect(model, &TableGridModel::cellsChanged, this, [this, grid] { syncGrid(grid); });
    // An undo or redo on another tab shows that tab.
    connect(model, &TableGridModel::rowsPutBack, this, [this, grid] { showGrid(grid); });
    connect(view, &TableGridView::findRequested, this, &TableWindow::showFindBar);
    // Whole rows copied with Ctrl+C also go to the row clipboard, for Paste Row.
    connect(view, &TableGridView::rowsCopied, this, [this, grid](const QList<int> &rows) {
        QList<QStringList> cells;
        for (const int row : rows)
            cells.append(m_data.at(grid).rowCells(row));
        m_clipboard.fillRows(cells);
        // The source grid is remembered so that Paste Row can tell a paste into the same grid from
        // one into another.
        m_copiedFromGrid = grid;
    });

    // Context menu: Undo, Redo, the grid's own actions, then the row buttons before Find.
    auto *separator = new QAction(view);
    separator->setSeparator(true);
    // Inserted before the view's first action, so Undo and Redo head the menu.
    view->insertActions(view->actions().value(0), {m_undoAction, m_redoAction, separator});
    QList<QAction *> rowActions;
    for (QAction *action : {m_insertAction, m_deleteAction, m_copyRowAction, m_pasteRowAction})
        if (action)
            rowActions.append(action);
    if (!rowActions.isEmpty()) {
        auto *rowSeparator = new QAction(view);
        rowSeparator->setSeparator(true);
        rowActions.append(rowSeparator);
        // The row actions and their separator go just before the view's Find entry.
        view->insertActions(view->findAction(), rowActions);
    }
}

void TableWindow::syncGrid(int grid)
{
    // Out-of-range indices are ignored, so stale grid numbers do nothing.
    if (grid >= 0 && grid < m_synced.size() && grid < m_data.size())
        m_synced[grid] = m_data.at(grid);
}

QString TableWindow::actionName(int captionEntry, const char *fallback, const QList<int> &rows, int grid) const
{
    // Names a step for the undo text or the delete question: the caption without its ampersands,
    // then the row numbers counted from rowNumberBase.
    QString name = captionEntry >= 0 ? m_session.text(captionEntry) : QString::fromLatin1(fallback);
    name.remove(u'&');
    const int base = m_schema.grids.at(grid).rowNumberBase;
    QStringList parts;
    // Merges neighbours in list order that rise by one. Example: rows [2, 4, 5, 6] with base 1
    // give "3, 5-7".
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows.at(j + 1) == rows.at(j) + 1)
            ++j;
        parts.append(j == i ? QString::number(rows.at(i) + base)
                            : QStringLiteral("%1-%2").arg(rows.at(i) + base).arg(rows.at(j) + base));
        i = j + 1;
    }
    // With an empty name the result starts with a space, which Delete_Row trims.
    return name.trimmed() + u' ' + parts.join(QStringLiteral(", "));
}

void TableWindow::showFindBar()
{
    m_findBar->open();
}

bool TableWindow::findNext(bool forward)
{
    QList<QList<int>> columns;
    for (qsizetype g = 0; g < m_views.size(); ++g) {
        QList<int> shown;
        // Only the data columns shown in each grid are searched, so hidden columns never match.
        for (int column = 0; column < m_schema.grids.at(g).columns.size(); ++column)
            if (m_views.at(g)->isDataColumnShown(column) &&
                m_schema.grids.at(g).columns.at(column).kind != ColumnKind::CheckBox)
                shown.append(column); // a check box shows no text to find
        columns.append(shown);
    }
    const int grid = activeGrid();
    // Without a current cell the search starts at row 0 with column -1.
    CellPosition from{grid, 0, -1};
    // editedView() commits the cell being typed first, so its text can be found.
    if (TableGridView *view = editedView(grid); view && view->currentIndex().isValid())
        from = {grid, view->currentIndex().row(), TableGridModel::dataColumn(view->currentIndex().column())};
    const std::optional<FoundCell> found =
        findCell(m_data, columns, from, forward, m_findBar->text(), m_findBar->caseSensitivity());
    if (!found) {
        // An empty search text clears the status instead of reporting "Not found".
        m_findBar->setStatus(m_findBar->text().isEmpty() ? QString() : QStringLiteral("Not found"), true);
        return false;
    }
    // A match in another grid switches to its tab before the cursor moves there.
    showGrid(found->cell.grid);
    TableGridView *view = m_views.at(found->cell.grid);
    view->setCurrentIndex(
        m_models.at(found->cell.grid)->index(found->cell.row, TableGridModel::modelColumn(found->cell.column)));
    view->scrollTo(view->currentIndex());
    m_findBar->setStatus(found->wrapped ? QStringLiteral("Search wrapped") : QString(), false);
    return true;
}

QPushButton *TableWindow::addButton(const char *objectName)
{
    QPushButton *button = makeWindowButton(this, objectName);
    // count() - 3 places a subclass button after the row buttons and before the stretch, OK and
    // Cancel.
    m_buttons->insertWidget(m_buttons->count() - 3, button); // before the stretch, OK and Cancel
    return button;
}

void TableWindow::Set_Lang()
{
    // An entry of -1 gives empty text, so buttons without an entry show no caption.
    auto text = [this](int entry) { return entry >= 0 ? m_session.text(entry) : QString(); };
    setWindowTitle(text(m_schema.texts.title));
    m_description->setText(text(m_schema.texts.caption));
    auto caption = [&text](QPushButton *button, int entry, int hintEntry) {
        if (!button)
            return;
        button->setText(text(entry));
        button->setToolTip(text(hintEntry));
    };
    caption(m_ok, m_schema.texts.ok, m_schema.texts.okHint);
    caption(m_cancel, m_schema.texts.cancel, m_schema.texts.cancelHint);
    caption(m_insert, m_schema.texts.insertRow, m_schema.texts.insertRowHint);
    caption(m_delete, m_schema.texts.deleteRow, m_schema.texts.deleteRowHint);
    caption(m_copy, m_schema.texts.copyRow, m_schema.texts.copyRowHint);
    caption(m_paste, m_schema.texts.pasteRow, m_schema.texts.pasteRowHint);
    // Unlike the buttons, the menu actions fall back to English names when the schema has no
    // entry.
    auto actionCaption = [&text](QAction *action, int entry, const char *fallback) {
        if (action)
            action->setText(entry >= 0 ? text(entry) : QString::fromLatin1(fallback));
    };
    actionCaption(m_insertAction, m_schema.texts.insertRow, "Insert Row");
    actionCaption(m_deleteAction, m_schema.texts.deleteRow, "Delete Row");
    actionCaption(m_copyRowAction, m_schema.texts.copyRow, "Copy Row");
    actionCaption(m_pasteRowAction, m_schema.texts.pasteRow, "Paste Row");
    m_findBar->setButtonTexts(text(58), text(59));
    if (m_tabs)
        for (qsizetype g = 0; g < m_schema.grids.size(); ++g)
            m_tabs->setTabText(int(g), text(m_schema.grids.at(g).tabEntry));
    // Models refresh their headers and texts for the current language.
    for (TableGridModel *model : std::as_const(m_models))
        model->retranslate();
}

QString TableWindow::filePath() const
{
    return tableFilePath(m_session, m_schema.fileName);
}

TableGridView *TableWindow::gridView(int grid) const
{
    return grid >= 0 && grid < m_views.size() ? m_views.at(grid) : nullptr;
}

TableGridView *TableWindow::editedView(int grid) const
{
    // A row operation must see the cell the user is still typing in.
    TableGridView *view = gridView(grid);
    if (view)
        view->commitPendingEdit();
    return view;
}

int TableWindow::activeGrid() const
{
    // Without tabs there is only one placed grid, so the active grid is always 0.
    return m_tabs ? m_tabs->currentIndex() : 0;
}

void TableWindow::showGrid(int grid)
{
    if (m_tabs)
        m_tabs->setCurrentIndex(grid);
}

void TableWindow::replaceGrid(int grid, const TableGrid &cells)
{
    // Indices without a model are ignored.
    if (grid < 0 || grid >= m_models.size())
        return;
    // The model lets go before m_data[grid] is replaced, so it never reads cells that are being
    // replaced.
    m_models.at(grid)->setGrid(nullptr, nullptr);
    m_data[grid] = cells;
    // The shown row count follows the new cells, so it can differ from the R that was prepared.
    m_schema.grids[grid].rowCount = cells.rowCount();
    m_models.at(grid)->setGrid(&m_schema.grids.at(grid), &m_data[grid]); // clears the undo stack
    m_views.at(grid)->setCurrentIndex(m_models.at(grid)->index(0, 1));
    m_views.at(grid)->scrollToTop();
    // Syncing afterwards keeps the replacement from becoming a step in the next refreshGrid().
    syncGrid(grid);
}

void TableWindow::refreshGrid(int grid, int fromRow)
{
    if (grid < 0 || grid >= m_models.size())
        return;
    // What the window's own code changed since the last step becomes a step of its own.
    if (const auto rows = differingRows(m_synced.at(grid), m_data.at(grid))) {
        const auto *button = qobject_cast<const QAbstractButton *>(sender());
        QString name = button ? button->text() : QString();
        name.remove(u'&');
        m_models.at(grid)->recordChange(name.isEmpty() ? QStringLiteral("Edit") : name,
                                        takeRows(m_synced.at(grid), rows->first, rows->second));
        syncGrid(grid);
    }
    // The model is told afterwards so that it redraws, and refreshes its row labels, from fromRow
    // down.
    m_models.at(grid)->rowsChangedFrom(fromRow);
}

void TableWindow::showEvent(QShowEvent *event)
{
    // Only shows started by the program reload. A show from the window system, such as restoring a
    // minimised window, keeps the current edits.
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TableWindow::applyGridLayout()
{
    int widest = 0;
    for (TableGridView *view : std::as_const(m_views)) {
        int width = 0;
        // Sums the layout widths of the visible columns, not the width of the last column
        // stretched to fill the view.
        for (int column = 0; column < view->model()->columnCount(); ++column)
            if (!view->isColumnHidden(column))
                width += view->layoutWidth(column); // not the stretched width of the last column
        widest = qMax(widest, width);
    }
    // Example: columns 400 px wide give 460, raised to 560; 900 px give 960; 1200 px give 1260,
    // cut to 1100.
    const int clientWidth = m_schema.clientWidth > 0 ? m_schema.clientWidth : qBound(560, widest + 60, 1100);
    resize(clientWidth, height());
}

void TableWindow::FormShow()
{
    // Forgetting the copy source makes any paste after reopening count as coming from another
    // grid.
    m_copiedFromGrid = -1;
    m_findBar->hide();
    // The models let go of the old schema before it is replaced (and clear the undo stack).
    for (TableGridModel *model : std::as_const(m_models))
        model->setGrid(nullptr, nullptr);
    // Resets the load state, which loadGrids() then refills when it reads the file.
    m_load = TableLoad();
    const QString loadMessage = loadGrids(m_schema, m_data);
    for (qsizetype g = 0; g < m_models.size(); ++g) {
        m_models.at(g)->setGrid(&m_schema.grids.at(g), &m_data[g]);
        m_views.at(g)->setCurrentIndex(m_models.at(g)->index(0, 1));
        m_views.at(g)->scrollToTop();
    }
    for (qsizetype g = 0; g < m_synced.size(); ++g)
        syncGrid(int(g));
    // Loading is not an undoable step, so the stack starts empty.
    m_undoStack->clear();
    if (m_tabs)
        m_tabs->setCurrentIndex(0);
    applyGridLayout();
    // The load message comes after the layout, so the window is complete behind it.
    if (!loadMessage.isEmpty())
        notifier().error(this, loadMessage);
}

QString TableWindow::loadGrids(TableSchema &shown, TableData &data)
{
    // Each show prepares m_baseSchema again, so changes from an earlier show never pile up.
    PreparedTable prepared = prepareTable(m_baseSchema, m_session.project(), m_session.texts());
    shown = std::move(prepared.schema);
    m_limits = std::move(prepared.context);
    data = makeTableData(shown);
    if (m_inMemory) {
        // Rows given to setRows() replace the prepared empty grids, row counts included, and no
        // file is read.
        for (qsizetype g = 0; g < data.size() && g < m_rows.size(); ++g)
            data[g] = m_rows.at(g);
        return {};
    }
    m_load = loadTable(shown, tableFilePath(m_session, shown.fileName), data);
    return m_load.message();
}

bool TableWindow::Controllo_Dati()
{
    for (TableGridView *view : std::as_const(m_views))
        view->commitPendingEdit();
    // A copy of the prepared limits, so totals gathered by one check run do not carry into the
    // next.
    CheckContext context = m_limits;
    context.texts = &m_session.texts();
    const std::optional<CheckFailure> failure = runChecks(m_schema, m_data, context);
    if (!failure)
        return true;
    if (failure->grid >= 0 && failure->grid < m_views.size()) {
        showGrid(failure->grid);
        TableGridView *view = m_views.at(failure->grid);
        // Without a failing column the cursor goes to model column 1, the first data column.
        const int column = failure->column >= 0 ? TableGridModel::modelColumn(failure->column) : 1;
        view->setCurrentIndex(m_models.at(failure->grid)->index(failure->row, column));
        view->scrollTo(view->currentIndex());
    }
    notifier().error(this, failure->message);
    // Once the box is gone, typing lands in the cell that needs it.
    if (TableGridView *view = gridView(failure->grid))
        view->setFocus(Qt::OtherFocusReason);
    return false;
}

void TableWindow::Btn_OKClick()
{
    if (!checkAndSave())
        return;
    // After a successful save the steps are cleared, so nothing remains to undo once the dialog
    // closes.
    m_undoStack->clear();
    accept();
}

bool TableWindow::checkAndSave()
{
    if (!Controllo_Dati())
        return false;
    // For in-memory rows, OK only checks; the caller reads the rows back through tableData().
    if (m_inMemory)
        return true;
    // Replacing a file that did not load whole would lose the rows the grids could not show.
    if (!m_load.complete() && !notifier().question(this, incompleteSaveQuestion(m_load.fileName)))
        return false;
    const Status saved =
        saveTableFile(m_schema, m_data, tableSwVersion(m_schema, m_session.model().swVersion), filePath());
    if (!saved) {
        notifier().error(this, saved.error().message);
        return false;
    }
    // A failing afterSave keeps the window open, although the table file is already written.
    if (m_schema.afterSave) {
        const Status followed = m_schema.afterSave(m_data, m_session.project());
        if (!followed) {
            notifier().error(this, followed.error().message);
            return false;
        }
    }
    return true;
}

void TableWindow::Insert_Row()
{
    const int grid = activeGrid();
    TableGridView *view = editedView(grid);
    if (!view)
        return;
    // As many fresh rows as the selection touches, above its first row.
    const QList<int> rows = view->selectedRows();
    const int first = rows.first();
    const QStringList start = startCells(m_schema.grids.at(grid));
    m_models.at(grid)->changeRows(actionName(m_schema.texts.insertRow, "Insert Row", rows, grid), first,
                                  m_data.at(grid).rowCount() - 1, [&](TableGrid &cells) {
                                      // Each insertion at the same index pushes the previous one
                                      // down, giving one block of fresh start rows as long as the
                                      // selection.
                                      for (qsizetype i = 0; i < rows.size(); ++i) {
                                          cells.insertRow(first);
                                          cells.setRowCells(first, start);
                                      }
                                  });
}

void TableWindow::Delete_Row()
{
    const int grid = activeGrid();
    TableGridView *view = editedView(grid);
    if (!view)
        return;
    // With deleteOnlyOnDataRow, Delete Row does nothing unless a cell is current.
    if (m_schema.deleteOnlyOnDataRow && !view->currentIndex().isValid())
        return;
    const GridSchema &gridSchema = m_schema.grids.at(grid);
    const QList<int> rows = view->selectedRows();
    // The grid's own question wins over the table's; -1 for both deletes without asking.
    const int question =
        gridSchema.deleteQuestionEntry >= 0 ? gridSchema.deleteQuestionEntry : m_schema.texts.deleteQuestion;
    // One question names every row: "12", or "3, 5-8" for a selection.
    const QString numbers = actionName(-1, "", rows, grid).trimmed();
    // The question text is followed directly by the row numbers, e.g. "3, 5-8".
    if (question >= 0 && !notifier().question(this, m_session.text(question) + numbers))
        return;
    const QStringList start = startCells(gridSchema);
    m_models.at(grid)->changeRows(actionName(m_schema.texts.deleteRow, "Delete Row", rows, grid), rows.first(),
                                  m_data.at(grid).rowCount() - 1, [&](TableGrid &cells) {
                                      // Deletes from the end of the list, so earlier indices still
                                      // point at their rows, and fills the bottom row with start
                                      // cells after each deletion.
                                      for (qsizetype i = rows.size() - 1; i >= 0; --i) {
                                          cells.deleteRow(rows.at(i));
                                          cells.setRowCells(cells.rowCount() - 1, start);
                                      }
                                  });
    // Clearing the selection keeps the rows that moved up from looking selected.
    view->clearSelection();
}

void TableWindow::Copy_Row()
{
    const int grid = activeGrid();
    TableGridView *view = editedView(grid);
    if (!view)
        return;
    QList<QStringList> cells;
    // Rows are copied in selection order; Paste Row writes them down from the current row in the
    // same order.
    for (const int row : view->selectedRows())
        cells.append(m_data.at(grid).rowCells(row));
    m_clipboard.fillRows(cells);
    m_copiedFromGrid = grid;
}

void TableWindow::Paste_Row()
{
    const int grid = activeGrid();
    TableGridView *view = editedView(grid);
    if (!view)
        return;
    const int row = view->currentRow();
    const int count = int(m_clipboard.rows().size());
    // Rows copied together are pasted together, from the current row down.
    if (m_copiedFromGrid == grid && row + count > m_data.at(grid).rowCount()) {
        notifier().error(this, QStringLiteral("Cannot paste %1 rows from row %2: the grid has %3 rows.")
                                   .arg(count)
                                   .arg(row + m_schema.grids.at(grid).rowNumberBase)
                                   .arg(m_data.at(grid).rowCount()));
        return;
    }
    // The decision's enum value is also the text entry shown for it.
    switch (decidePasteRows(m_schema.grids.at(grid), m_data.at(grid), row, m_clipboard, m_copiedFromGrid == grid)) {
    case PasteDecision::NotCopiedFromThisGrid:
        notifier().error(this, m_session.text(int(PasteDecision::NotCopiedFromThisGrid)));
        return;
    case PasteDecision::WrongCellCount:
        notifier().error(this, m_session.text(int(PasteDecision::WrongCellCount)));
        return;
    case PasteDecision::AskOverwrite:
        if (!notifier().question(this, m_session.text(int(PasteDecision::AskOverwrite))))
            return;
        break;
    case PasteDecision::Paste:
        break;
    }
    QList<int> rows;
    // Lists the rows written, only to name the step, e.g. "Paste Row 4-6".
    for (int i = 0; i < count; ++i)
        rows.append(row + i);
    // Only the pasted rows change, so the recorded range covers just them.
    m_models.at(grid)->changeRows(actionName(m_schema.texts.pasteRow, "Paste Row", rows, grid), row, row + count - 1,
                                  [&](TableGrid &cells) {
                                      for (int i = 0; i < count; ++i)
                                          cells.setRowCells(row + i, m_clipboard.rows().at(i));
                                  });
}

} // namespace tessaro::tables
