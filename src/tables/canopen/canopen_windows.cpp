/*
 * Constructs the CANopen table windows, each a TableWindow over the schema for the session's model
 * type. The restart window adds Select all and Clear all buttons, which set the enable cell of
 * every row to "Y" or "N".
 */
#include "tables/canopen/canopen_windows.h"

#include "project/session.h"
#include "tables/canopen/canopen_tables.h"

#include <QPushButton>

namespace tessaro::tables {

TFSDO_Server_CANopen::TFSDO_Server_CANopen(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, canopen::sdoServerSchema(session.modelType()), parent)
{
}

TFSDO_Client_CANopen::TFSDO_Client_CANopen(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, canopen::sdoClientSchema(session.modelType()), parent)
{
}

TFPDO_CANopen::TFPDO_CANopen(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, canopen::pdoSchema(session.modelType()), parent)
{
}

TFNodeGuard::TFNodeGuard(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, canopen::nodeGuardSchema(session.modelType()), parent)
{
}

TFReStart_Devices::TFReStart_Devices(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, canopen::restartSchema(session.modelType()), parent)
{
    // Set_Lang runs at the end of the constructor, once both buttons exist, so they receive texts
    // 1604 and 1605.
    m_selectAll = addButton("Btn_Select_All");
    m_clearAll = addButton("Btn_Clear_All");
    connect(m_selectAll, &QPushButton::clicked, this, &TFReStart_Devices::Select_All);
    connect(m_clearAll, &QPushButton::clicked, this, &TFReStart_Devices::Clear_All);
    Set_Lang();
}

void TFReStart_Devices::Set_Lang()
{
    TableWindow::Set_Lang();
    // The null checks let Set_Lang run safely even when the buttons have not been created yet.
    if (m_selectAll)
        m_selectAll->setText(session().text(1604));
    if (m_clearAll)
        m_clearAll->setText(session().text(1605));
}

void TFReStart_Devices::Select_All()
{
    setEveryRow(QStringLiteral("Y"));
}

void TFReStart_Devices::Clear_All()
{
    setEveryRow(QStringLiteral("N"));
}

void TFReStart_Devices::setEveryRow(const QString &enable)
{
    editedView(0); // a mnemonic still being typed in is kept
    // The restart schema has only the one grid.
    TableGrid &grid = tableData()[0];
    for (int row = 0; row < grid.rowCount(); ++row)
        grid.setCell(row, canopen::RestartEnable, enable);
    // setCell changes only the data, so the view is redrawn to show the new check marks.
    refreshGrid(0);
}

} // namespace tessaro::tables
