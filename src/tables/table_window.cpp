#include "tables/table_window.h"

#include "project/session.h"
#include "tables/table_checks.h"
#include "tables/table_file.h"
#include "tables/table_grid_model.h"
#include "tables/table_grid_view.h"
#include "tables/table_registry.h"
#include "tables/table_window_style.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaro::tables {

TableWindow::TableWindow(Session &session, RowClipboard &clipboard, const TableSchema &schema, QWidget *parent)
    : QDialog(parent), m_session(session), m_clipboard(clipboard), m_baseSchema(schema), m_schema(schema),
      m_data(makeTableData(schema))
{
    setObjectName(schema.windowObjectName);
    setModal(true);
    applyTableWindowStyle(this);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(makeTitlePanel(this, session.model().configuratorCode, &m_description));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    layout->addLayout(body, 1);

    for (qsizetype g = 0; g < m_schema.grids.size(); ++g) {
        auto *model = new TableGridModel(session.texts(), this);
        auto *view = new TableGridView(this);
        view->setObjectName(m_schema.grids.at(g).objectName);
        if (m_schema.useGridKeySettings)
            view->setKeySettings(&session.settings());
        model->setGrid(&m_schema.grids.at(g), &m_data[g]);
        view->setGridModel(model);
        view->setCurrentIndex(model->index(0, 1));
        m_models.append(model);
        m_views.append(view);
    }
    if (m_views.size() > 1) {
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
    m_buttons->addStretch(1);
    m_ok = makeWindowButton(this, "Btn_OK");
    m_cancel = makeWindowButton(this, "Btn_Cancel");
    m_buttons->addWidget(m_ok);
    m_buttons->addWidget(m_cancel);
    layout->addLayout(m_buttons);

    connect(m_ok, &QPushButton::clicked, this, &TableWindow::Btn_OKClick);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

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

void TableWindow::setPrompter(UserPrompter *prompter)
{
    m_prompter = prompter ? prompter : &m_standardPrompter;
}

void TableWindow::setRows(const TableData &rows)
{
    m_inMemory = true;
    // One grid per grid of the schema with the schema's columns, whatever the caller built.
    m_rows.clear();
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

QPushButton *TableWindow::addButton(const char *objectName)
{
    QPushButton *button = makeWindowButton(this, objectName);
    m_buttons->insertWidget(m_buttons->count() - 3, button); // before the stretch, OK and Cancel
    return button;
}

void TableWindow::Set_Lang()
{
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
    if (m_tabs)
        for (qsizetype g = 0; g < m_schema.grids.size(); ++g)
            m_tabs->setTabText(int(g), text(m_schema.grids.at(g).tabEntry));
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
    return m_tabs ? m_tabs->currentIndex() : 0;
}

void TableWindow::refreshGrid(int grid, int fromRow)
{
    if (grid >= 0 && grid < m_models.size())
        m_models.at(grid)->rowsChangedFrom(fromRow);
}

void TableWindow::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TableWindow::applyGridLayout()
{
    int widest = 0;
    for (TableGridView *view : std::as_const(m_views)) {
        int width = 0;
        for (int column = 0; column < view->model()->columnCount(); ++column)
            if (!view->isColumnHidden(column))
                width += view->columnWidth(column);
        widest = qMax(widest, width);
    }
    const int clientWidth = m_schema.clientWidth > 0 ? m_schema.clientWidth : qBound(560, widest + 60, 1100);
    resize(clientWidth, height());
}

void TableWindow::FormShow()
{
    m_copiedFromGrid = -1;
    // The models let go of the old schema before it is replaced.
    for (TableGridModel *model : std::as_const(m_models))
        model->setGrid(nullptr, nullptr);
    PreparedTable prepared = prepareTable(m_baseSchema, m_session.project(), m_session.texts());
    m_schema = std::move(prepared.schema);
    m_limits = std::move(prepared.context);
    m_data = makeTableData(m_schema);
    m_load = TableLoad();
    if (m_inMemory) {
        for (qsizetype g = 0; g < m_data.size() && g < m_rows.size(); ++g)
            m_data[g] = m_rows.at(g);
    } else {
        m_load = loadTable(m_schema, filePath(), m_data);
    }
    for (qsizetype g = 0; g < m_models.size(); ++g) {
        m_models.at(g)->setGrid(&m_schema.grids.at(g), &m_data[g]);
        m_views.at(g)->setCurrentIndex(m_models.at(g)->index(0, 1));
        m_views.at(g)->scrollToTop();
    }
    if (m_tabs)
        m_tabs->setCurrentIndex(0);
    applyGridLayout();
    if (!m_load.complete())
        prompter().showError(this, m_load.message());
}

bool TableWindow::Controllo_Dati()
{
    for (TableGridView *view : std::as_const(m_views))
        view->commitPendingEdit();
    CheckContext context = m_limits;
    context.texts = &m_session.texts();
    const std::optional<CheckFailure> failure = runChecks(m_schema, m_data, context);
    if (!failure)
        return true;
    if (failure->grid >= 0 && failure->grid < m_views.size()) {
        if (m_tabs)
            m_tabs->setCurrentIndex(failure->grid);
        TableGridView *view = m_views.at(failure->grid);
        const int column = failure->column >= 0 ? TableGridModel::modelColumn(failure->column) : 1;
        view->setCurrentIndex(m_models.at(failure->grid)->index(failure->row, column));
    }
    prompter().showError(this, failure->message);
    return false;
}

void TableWindow::Btn_OKClick()
{
    if (!Controllo_Dati())
        return;
    if (m_inMemory) {
        accept();
        return;
    }
    // Replacing a file that did not load whole would lose the rows the grids could not show.
    if (!m_load.complete() && !prompter().askYesNo(this, incompleteSaveQuestion(m_load.fileName)))
        return;
    const Status saved =
        saveTableFile(m_schema, m_data, tableSwVersion(m_schema, m_session.model().swVersion), filePath());
    if (!saved) {
        prompter().showError(this, saved.error().message);
        return;
    }
    if (m_schema.afterSave) {
        const Status followed = m_schema.afterSave(m_data, m_session.project());
        if (!followed) {
            prompter().showError(this, followed.error().message);
            return;
        }
    }
    accept();
}

void TableWindow::Insert_Row()
{
    const int grid = activeGrid();
    TableGridView *view = editedView(grid);
    if (!view)
        return;
    const int row = view->currentRow();
    m_data[grid].insertRow(row);
    m_data[grid].setRowCells(row, startCells(m_schema.grids.at(grid)));
    refreshGrid(grid, row);
}

void TableWindow::Delete_Row()
{
    const int grid = activeGrid();
    TableGridView *view = editedView(grid);
    if (!view)
        return;
    if (m_schema.deleteOnlyOnDataRow && !view->currentIndex().isValid())
        return;
    const GridSchema &gridSchema = m_schema.grids.at(grid);
    const int row = view->currentRow();
    const int question =
        gridSchema.deleteQuestionEntry >= 0 ? gridSchema.deleteQuestionEntry : m_schema.texts.deleteQuestion;
    const int number = row + gridSchema.rowNumberBase;
    if (question >= 0 && !prompter().askYesNo(this, m_session.text(question) + QString::number(number)))
        return;
    m_data[grid].deleteRow(row);
    m_data[grid].setRowCells(m_data[grid].rowCount() - 1, startCells(gridSchema));
    refreshGrid(grid, row);
}

void TableWindow::Copy_Row()
{
    const int grid = activeGrid();
    TableGridView *view = editedView(grid);
    if (!view)
        return;
    m_clipboard.fill(m_data.at(grid).rowCells(view->currentRow()));
    m_copiedFromGrid = grid;
}

void TableWindow::Paste_Row()
{
    const int grid = activeGrid();
    TableGridView *view = editedView(grid);
    if (!view)
        return;
    const int row = view->currentRow();
    switch (decidePaste(m_schema.grids.at(grid), m_data.at(grid), row, m_clipboard, m_copiedFromGrid == grid)) {
    case PasteDecision::NotCopiedFromThisGrid:
        prompter().showError(this, m_session.text(int(PasteDecision::NotCopiedFromThisGrid)));
        return;
    case PasteDecision::WrongCellCount:
        prompter().showError(this, m_session.text(int(PasteDecision::WrongCellCount)));
        return;
    case PasteDecision::AskOverwrite:
        if (!prompter().askYesNo(this, m_session.text(int(PasteDecision::AskOverwrite))))
            return;
        break;
    case PasteDecision::Paste:
        break;
    }
    m_data[grid].setRowCells(row, m_clipboard.cells());
    refreshGrid(grid, row);
}

} // namespace tessaro::tables
