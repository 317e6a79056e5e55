/*
 * Builds the DeviceNet offsets window on TableWindow: a read-only slave list on top, and two
 * tabbed byte grids below for input and output, all described by offsetsSchema. loadGrids rebuilds
 * the slave records in m_offsets from ParGen.xml, the network file and the offsets file, then
 * shows the first slave's bytes. After that, selectSlave moves edits between the byte grids and
 * m_offsets through storeByteGrids and fillByteGrids, keyed by m_selected. m_active follows focus
 * and the current tab so that activeGrid and showGrid agree. checkAndSave stores the shown bytes,
 * checks them through m_offsets and writes only the offsets file.
 */
#include "tables/devicenet/devicenet_offsets_window.h"

#include "project/session.h"
#include "tables/devicenet/devicenet_files.h"
#include "tables/table_grid_view.h"
#include "tables/table_registry.h"

#include <QEvent>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QVBoxLayout>

namespace tessaro::tables {

using devicenet::TSlave_DN;

namespace {

// Sets only the kind and the header text entry; every other field keeps ColumnDescriptor's
// defaults.
ColumnDescriptor column(ColumnKind kind, int headerEntry)
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.headerEntry = headerEntry;
    return descriptor;
}

// Row numbers count from 0 under the byteEntry header. The offset column is a list whose choices
// loadGrids fills at each showing, and the mnemonic column follows it.
GridSchema byteSchema(const char *objectName, int tabEntry, int byteEntry, int offsetEntry, int mnemonicEntry)
{
    GridSchema schema;
    schema.objectName = QString::fromLatin1(objectName);
    schema.tabEntry = tabEntry;
    schema.rowNumberBase = 0;
    schema.numberHeaderEntry = byteEntry;
    schema.columns = {column(ColumnKind::List, offsetEntry), column(ColumnKind::Mnemonic, mnemonicEntry)};
    return schema;
}

// The window's grids in the order of TFDefOffset::Grid. The rows and the offsets' choices come
// from the files at each showing; the window never writes the grids as a table file.
TableSchema offsetsSchema()
{
    GridSchema slaves;
    slaves.objectName = QStringLiteral("ASG_Slave");
    slaves.showRowNumbers = false;
    slaves.readOnly = true;
    // Four columns in the order loadGrids fills them: ID, input byte count, output byte count and
    // mnemonic.
    slaves.columns = {column(ColumnKind::Number, 572), column(ColumnKind::Number, 573), column(ColumnKind::Number, 574),
                      column(ColumnKind::Mnemonic, 575)};

    TableSchema schema;
    schema.fileName = devicenet::kOffsetsFile;
    schema.rootElement = QStringLiteral("Define_Offset");
    // This order must match the Grid enum, because SlaveGrid, ByteInGrid and ByteOutGrid index
    // these grids everywhere in the window.
    schema.grids = {slaves, byteSchema("ASG_ByteIN", 570, 576, 577, 578),
                    byteSchema("ASG_ByteOUT", 571, 579, 580, 581)};
    schema.texts.title = 562;
    schema.texts.caption = 563;
    schema.texts.ok = 564;
    schema.texts.cancel = 565;
    // No row insertion or deletion is offered; the byte grids' row counts come from the slave
    // records in loadGrids and fillByteGrids.
    schema.rowOperations = false;
    schema.clientWidth = 620;
    schema.windowObjectName = QStringLiteral("FDefOffset");
    return schema;
}

// The row count follows offsets alone, so a shorter mnemonics list leaves the last mnemonic cells
// empty. For example, 3 offsets and 2 mnemonics give 3 rows, with row 2's mnemonic blank.
TableGrid byteGrid(const QStringList &offsets, const QStringList &mnemonics)
{
    TableGrid grid(int(offsets.size()), 2);
    for (int row = 0; row < offsets.size(); ++row) {
        grid.setCell(row, 0, offsets.at(row));
        grid.setCell(row, 1, row < mnemonics.size() ? mnemonics.at(row) : QString());
    }
    return grid;
}

// Writes back only rows present in the grid and in both lists, so neither list grows or shrinks.
// With 4 grid rows, 4 offsets and 3 mnemonics, rows 0 to 2 are copied and row 3 of offsets is left
// as it was.
void storeByteGrid(const TableGrid &grid, QStringList &offsets, QStringList &mnemonics)
{
    for (int row = 0; row < grid.rowCount() && row < offsets.size() && row < mnemonics.size(); ++row) {
        offsets[row] = grid.cell(row, 0);
        mnemonics[row] = grid.cell(row, 1);
    }
}

} // namespace

// BySubclass leaves the placing of the grid views to this constructor, which adds them to the body
// layout itself.
TFDefOffset::TFDefOffset(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, offsetsSchema(), GridPlacement::BySubclass, parent)
{
    QVBoxLayout *body = bodyLayout();

    m_selectLabel = new QLabel(this);
    m_selectLabel->setObjectName(QStringLiteral("L_Select_Slave"));
    body->addWidget(m_selectLabel);
    TableGridView *slaveView = gridView(SlaveGrid);
    // Whole-row, single selection with no editing makes the slave list a picker whose current row
    // drives selectSlave.
    slaveView->setSelectionBehavior(QAbstractItemView::SelectRows);
    slaveView->setSelectionMode(QAbstractItemView::SingleSelection);
    slaveView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    slaveView->horizontalHeader()->setStretchLastSection(true);
    slaveView->setMinimumHeight(170);
    body->addWidget(slaveView, 2);
    connect(slaveView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Rows equal to m_selected are ignored. Neither the cursor placed on row 0 after
                // loading nor the one set inside selectSlave triggers a second store and refill.
                if (current.isValid() && current.row() != m_selected)
                    selectSlave(current.row());
            });

    m_positionLabel = new QLabel(this);
    m_positionLabel->setObjectName(QStringLiteral("L_Position"));
    m_positionLabel->setWordWrap(true);
    m_noneLabel = new QLabel(this);
    m_noneLabel->setObjectName(QStringLiteral("L_None"));
    m_noneLabel->setWordWrap(true);
    body->addSpacing(6);
    body->addWidget(m_positionLabel);
    body->addWidget(m_noneLabel);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("PC_Byte"));
    // Tab index equals grid minus ByteInGrid, so tab 0 holds the input bytes and tab 1 the output
    // bytes; showGrid and the currentChanged handler rely on this.
    for (const int grid : {ByteInGrid, ByteOutGrid}) {
        gridView(grid)->horizontalHeader()->setStretchLastSection(true);
        m_pages->addTab(gridView(grid), QString());
    }
    body->addWidget(m_pages, 3);
    // Changing tab makes that tab's byte grid the active one, even before it gets focus.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int page) { m_active = ByteInGrid + page; });

    // Find and the row keys act on the grid the user was last in.
    for (const int grid : {SlaveGrid, ByteInGrid, ByteOutGrid})
        gridView(grid)->installEventFilter(this);

    resize(620, 660);
    // Runs last, because Set_Lang writes into every label and the tab widget created above.
    Set_Lang();
}

void TFDefOffset::Set_Lang()
{
    TableWindow::Set_Lang();
    m_selectLabel->setText(session().text(566));
    m_positionLabel->setText(session().text(567));
    // Joins two text entries around a fixed quoted None that is not taken from the text table.
    m_noneLabel->setText(session().text(568) + QStringLiteral(" \"None\" ") + session().text(569));
    // The tab titles come from the byte grids' tabEntry in the schema.
    m_pages->setTabText(0, session().text(schema().grids.at(ByteInGrid).tabEntry));
    m_pages->setTabText(1, session().text(schema().grids.at(ByteOutGrid).tabEntry));
}

bool TFDefOffset::eventFilter(QObject *watched, QEvent *event)
{
    // Only focus-in changes m_active. Every event still goes on to TableWindow's filter, so the
    // base's own handling is kept.
    if (event->type() == QEvent::FocusIn)
        for (const int grid : {SlaveGrid, ByteInGrid, ByteOutGrid})
            if (watched == gridView(grid))
                m_active = grid;
    return TableWindow::eventFilter(watched, event);
}

int TFDefOffset::activeGrid() const
{
    return m_active;
}

void TFDefOffset::showGrid(int grid)
{
    // Bringing a byte grid forward also switches to its tab. A grid number outside 0 to 2 changes
    // nothing.
    if (grid == ByteInGrid || grid == ByteOutGrid)
        m_pages->setCurrentIndex(grid - ByteInGrid);
    if (grid >= SlaveGrid && grid <= ByteOutGrid)
        m_active = grid;
}

QString TFDefOffset::loadGrids(TableSchema &shown, TableData &data)
{
    // Even when this load fails, the grids below are still built from m_offsets, and the failure's
    // message is returned at the end.
    const Status loaded = m_offsets.load(tableFilePath(session(), QStringLiteral("ParGen.xml")),
                                         tableFilePath(session(), devicenet::kNetworkFile),
                                         tableFilePath(session(), devicenet::kOffsetsFile));
    // The choices are set on shown, the schema of this showing, not on the window's own schema.
    shown.grids[ByteInGrid].columns[0].listEntries = m_offsets.inputChoices();
    shown.grids[ByteOutGrid].columns[0].listEntries = m_offsets.outputChoices();

    const QList<TSlave_DN> &slaves = m_offsets.slaves();
    // The row count is set before the TableGrid is built from the grid schema, so the grid gets
    // exactly one row per slave.
    shown.grids[SlaveGrid].rowCount = int(slaves.size());
    TableGrid slaveGrid(shown.grids.at(SlaveGrid));
    for (int row = 0; row < slaves.size(); ++row) {
        const TSlave_DN &slave = slaves.at(row);
        slaveGrid.setRowCells(row, {QString::number(slave.ID), QString::number(slave.ByteIN),
                                    QString::number(slave.ByteOUT), slave.Mnemonic});
    }
    // The first slave is the selected one; the slave list's cursor goes to it with the showing.
    m_selected = slaves.isEmpty() ? -1 : 0;
    // With no slaves, both byte grids stay empty with their two columns.
    TableGrid byteIn(0, 2);
    TableGrid byteOut(0, 2);
    if (m_selected >= 0) {
        byteIn = byteGrid(slaves.first().SL_ByteIN, slaves.first().SL_ByteIN_M);
        byteOut = byteGrid(slaves.first().SL_ByteOUT, slaves.first().SL_ByteOUT_M);
    }
    shown.grids[ByteInGrid].rowCount = byteIn.rowCount();
    shown.grids[ByteOutGrid].rowCount = byteOut.rowCount();
    // Same order as the Grid enum.
    data = {slaveGrid, byteIn, byteOut};

    m_pages->setCurrentIndex(0);
    // Each showing starts on the input tab with the slave list active.
    m_active = SlaveGrid;
    // An empty string means the load succeeded.
    return loaded ? QString() : loaded.error().message;
}

void TFDefOffset::storeByteGrids()
{
    // Nothing is stored when no slave is selected, as after a load that found no slaves, or when
    // m_selected is past the records.
    if (m_selected < 0 || m_selected >= m_offsets.slaves().size())
        return;
    editedView(ByteInGrid);
    editedView(ByteOutGrid);
    // A reference into m_offsets, so the cells are written into the selected slave's own record.
    TSlave_DN &slave = m_offsets.slaves()[m_selected];
    storeByteGrid(tableData().at(ByteInGrid), slave.SL_ByteIN, slave.SL_ByteIN_M);
    storeByteGrid(tableData().at(ByteOutGrid), slave.SL_ByteOUT, slave.SL_ByteOUT_M);
}

void TFDefOffset::fillByteGrids()
{
    if (m_selected < 0 || m_selected >= m_offsets.slaves().size())
        return;
    const TSlave_DN &slave = m_offsets.slaves().at(m_selected);
    // Both byte grids are replaced and sized by the selected slave's offset lists.
    replaceGrid(ByteInGrid, byteGrid(slave.SL_ByteIN, slave.SL_ByteIN_M));
    replaceGrid(ByteOutGrid, byteGrid(slave.SL_ByteOUT, slave.SL_ByteOUT_M));
}

void TFDefOffset::selectSlave(int row)
{
    // Out-of-range rows and the row already selected are ignored.
    if (row < 0 || row >= m_offsets.slaves().size() || row == m_selected)
        return;
    // Must run before m_selected changes; otherwise the shown bytes would be stored into the newly
    // chosen slave.
    storeByteGrids();
    m_selected = row;
    TableGridView *slaveView = gridView(SlaveGrid);
    // Moves the list's cursor only when the call came from elsewhere. The currentRowChanged this
    // raises is ignored, because m_selected already equals row.
    if (slaveView->currentIndex().row() != row)
        slaveView->setCurrentIndex(slaveView->model()->index(row, 1));
    fillByteGrids();
}

bool TFDefOffset::checkAndSave()
{
    // The shown bytes are stored first, so the check and the written file include the latest
    // edits.
    storeByteGrids();
    // A check message blocks the save: it is shown as an error and false is returned.
    if (const std::optional<QString> message = m_offsets.checkMessage(session().texts())) {
        notifier().error(this, *message);
        return false;
    }
    // Only the offsets file is written, with the model's software version; ParGen.xml and the
    // network file are only read.
    const Status saved = m_offsets.save(tableFilePath(session(), devicenet::kOffsetsFile), session().model().swVersion);
    if (!saved) {
        notifier().error(this, saved.error().message);
        return false;
    }
    return true;
}

} // namespace tessaro::tables
