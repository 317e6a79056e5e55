#include "tables/devicenet/devicenet_offsets_window.h"

#include "project/session.h"
#include "tables/devicenet/devicenet_files.h"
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

using devicenet::TSlave_DN;

namespace {

ColumnDescriptor column(ColumnKind kind, int headerEntry)
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.headerEntry = headerEntry;
    return descriptor;
}

GridSchema byteSchema(const char *objectName, int byteEntry, int offsetEntry, int mnemonicEntry)
{
    GridSchema schema;
    schema.objectName = QString::fromLatin1(objectName);
    schema.rowNumberBase = 0;
    schema.numberHeaderEntry = byteEntry;
    schema.columns = {column(ColumnKind::List, offsetEntry), column(ColumnKind::Mnemonic, mnemonicEntry)};
    return schema;
}

TableGrid byteGrid(const QStringList &offsets, const QStringList &mnemonics)
{
    TableGrid grid(int(offsets.size()), 2);
    for (int row = 0; row < offsets.size(); ++row) {
        grid.setCell(row, 0, offsets.at(row));
        grid.setCell(row, 1, row < mnemonics.size() ? mnemonics.at(row) : QString());
    }
    return grid;
}

void storeByteGrid(const TableGrid &grid, QStringList &offsets, QStringList &mnemonics)
{
    for (int row = 0; row < grid.rowCount() && row < offsets.size() && row < mnemonics.size(); ++row) {
        offsets[row] = grid.cell(row, 0);
        mnemonics[row] = grid.cell(row, 1);
    }
}

} // namespace

TFDefOffset::TFDefOffset(Session &session, QWidget *parent) : QDialog(parent), m_session(session)
{
    setObjectName(QStringLiteral("FDefOffset"));
    setModal(true);
    applyTableWindowStyle(this);

    m_slaveSchema.objectName = QStringLiteral("ASG_Slave");
    m_slaveSchema.showRowNumbers = false;
    m_slaveSchema.readOnly = true;
    m_slaveSchema.columns = {column(ColumnKind::Number, 572), column(ColumnKind::Number, 573),
                             column(ColumnKind::Number, 574), column(ColumnKind::Mnemonic, 575)};
    m_byteInSchema = byteSchema("ASG_ByteIN", 576, 577, 578);
    m_byteOutSchema = byteSchema("ASG_ByteOUT", 579, 580, 581);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 12);
    layout->addWidget(makeTitlePanel(this, session.model().configuratorCode, &m_description));
    auto *body = new QVBoxLayout;
    body->setContentsMargins(12, 6, 12, 0);
    layout->addLayout(body, 1);

    auto makeView = [this, &session](const GridSchema &schema, TableGrid *grid, TableGridModel *&model) {
        model = new TableGridModel(session.texts(), this);
        auto *view = new TableGridView(this);
        view->setObjectName(schema.objectName);
        model->setGrid(&schema, grid);
        view->setGridModel(model);
        return view;
    };

    m_selectLabel = new QLabel(this);
    m_selectLabel->setObjectName(QStringLiteral("L_Select_Slave"));
    body->addWidget(m_selectLabel);
    m_slaveView = makeView(m_slaveSchema, &m_slaveGrid, m_slaveModel);
    m_slaveView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_slaveView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_slaveView->horizontalHeader()->setStretchLastSection(true);
    m_slaveView->setMinimumHeight(170);
    body->addWidget(m_slaveView, 2);
    connect(m_slaveView->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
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
    m_byteInView = makeView(m_byteInSchema, &m_byteInGrid, m_byteInModel);
    m_byteOutView = makeView(m_byteOutSchema, &m_byteOutGrid, m_byteOutModel);
    for (TableGridView *view : {m_byteInView, m_byteOutView})
        view->horizontalHeader()->setStretchLastSection(true);
    m_pages->addTab(m_byteInView, QString());
    m_pages->addTab(m_byteOutView, QString());
    body->addWidget(m_pages, 3);

    auto *buttons = new QHBoxLayout;
    buttons->setContentsMargins(12, 8, 12, 0);
    buttons->addStretch(1);
    m_ok = makeWindowButton(this, "Btn_OK");
    m_cancel = makeWindowButton(this, "Btn_Cancel");
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    layout->addLayout(buttons);
    connect(m_ok, &QPushButton::clicked, this, [this] { Btn_OKClick(); });
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);

    resize(620, 660);
    Set_Lang();
}

TFDefOffset::~TFDefOffset()
{
    // A visible dialog hides its children on destruction, and the grid headers then ask their
    // models for texts from schemas that are members of this class: hide while they still exist.
    hide();
}

void TFDefOffset::setNotifier(Notifier *notifier)
{
    m_notifier = notifier ? notifier : &m_standardNotifier;
}

void TFDefOffset::Set_Lang()
{
    setWindowTitle(m_session.text(562));
    m_description->setText(m_session.text(563));
    m_ok->setText(m_session.text(564));
    m_cancel->setText(m_session.text(565));
    m_selectLabel->setText(m_session.text(566));
    m_positionLabel->setText(m_session.text(567));
    m_noneLabel->setText(m_session.text(568) + QStringLiteral(" \"None\" ") + m_session.text(569));
    m_pages->setTabText(0, m_session.text(570));
    m_pages->setTabText(1, m_session.text(571));
    for (TableGridModel *model : {m_slaveModel, m_byteInModel, m_byteOutModel})
        model->retranslate();
}

void TFDefOffset::showEvent(QShowEvent *event)
{
    if (!event->spontaneous())
        FormShow();
    QDialog::showEvent(event);
}

void TFDefOffset::FormShow()
{
    m_selected = -1;
    const Status loaded = m_offsets.load(tableFilePath(m_session, QStringLiteral("ParGen.xml")),
                                         tableFilePath(m_session, devicenet::kNetworkFile),
                                         tableFilePath(m_session, devicenet::kOffsetsFile));
    m_byteInSchema.columns[0].listEntries = m_offsets.inputChoices();
    m_byteOutSchema.columns[0].listEntries = m_offsets.outputChoices();

    const QList<TSlave_DN> &slaves = m_offsets.slaves();
    m_slaveSchema.rowCount = int(slaves.size());
    m_slaveGrid = TableGrid(m_slaveSchema);
    for (int row = 0; row < slaves.size(); ++row) {
        const TSlave_DN &slave = slaves.at(row);
        m_slaveGrid.setRowCells(row, {QString::number(slave.ID), QString::number(slave.ByteIN),
                                      QString::number(slave.ByteOUT), slave.Mnemonic});
    }
    m_slaveModel->setGrid(&m_slaveSchema, &m_slaveGrid);
    fillByteGrids();
    m_pages->setCurrentIndex(0);
    if (!slaves.isEmpty())
        m_slaveView->setCurrentIndex(m_slaveModel->index(0, 1)); // selects the first slave
    if (!loaded)
        m_notifier->error(this, loaded.error().message);
}

void TFDefOffset::storeByteGrids()
{
    if (m_selected < 0 || m_selected >= m_offsets.slaves().size())
        return;
    m_byteInView->commitPendingEdit();
    m_byteOutView->commitPendingEdit();
    TSlave_DN &slave = m_offsets.slaves()[m_selected];
    storeByteGrid(m_byteInGrid, slave.SL_ByteIN, slave.SL_ByteIN_M);
    storeByteGrid(m_byteOutGrid, slave.SL_ByteOUT, slave.SL_ByteOUT_M);
}

void TFDefOffset::fillByteGrids()
{
    if (m_selected >= 0 && m_selected < m_offsets.slaves().size()) {
        const TSlave_DN &slave = m_offsets.slaves().at(m_selected);
        m_byteInGrid = byteGrid(slave.SL_ByteIN, slave.SL_ByteIN_M);
        m_byteOutGrid = byteGrid(slave.SL_ByteOUT, slave.SL_ByteOUT_M);
    } else {
        m_byteInGrid = TableGrid(0, 2);
        m_byteOutGrid = TableGrid(0, 2);
    }
    m_byteInSchema.rowCount = m_byteInGrid.rowCount();
    m_byteOutSchema.rowCount = m_byteOutGrid.rowCount();
    m_byteInModel->setGrid(&m_byteInSchema, &m_byteInGrid);
    m_byteOutModel->setGrid(&m_byteOutSchema, &m_byteOutGrid);
}

void TFDefOffset::selectSlave(int row)
{
    if (row < 0 || row >= m_offsets.slaves().size())
        return;
    storeByteGrids();
    m_selected = row;
    if (m_slaveView->currentIndex().row() != row)
        m_slaveView->setCurrentIndex(m_slaveModel->index(row, 1));
    fillByteGrids();
}

bool TFDefOffset::Btn_OKClick()
{
    storeByteGrids();
    if (const std::optional<QString> message = m_offsets.checkMessage(m_session.texts())) {
        m_notifier->error(this, *message);
        return false;
    }
    const Status saved = m_offsets.save(tableFilePath(m_session, devicenet::kOffsetsFile), m_session.model().swVersion);
    if (!saved) {
        m_notifier->error(this, saved.error().message);
        return false;
    }
    accept();
    return true;
}

} // namespace tessaro::tables
