#pragma once

#include "tables/table_window.h"

class QPushButton;

namespace tessaro::tables {

// Set SDO Server Access (model types 8 and 24): SDO_Server_CANopen.xml.
class TFSDO_Server_CANopen : public TableWindow
{
    Q_OBJECT

public:
    TFSDO_Server_CANopen(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

// Set SDO Client Access (model types 8 and 24): SDO_Client_CANopen.xml.
class TFSDO_Client_CANopen : public TableWindow
{
    Q_OBJECT

public:
    TFSDO_Client_CANopen(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

// Set PDO Access (model types 8 and 24): PDO_CANopen.xml.
class TFPDO_CANopen : public TableWindow
{
    Q_OBJECT

public:
    TFPDO_CANopen(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

// Node Guarding Access (model type 8): NodeGuard.xml.
class TFNodeGuard : public TableWindow
{
    Q_OBJECT

public:
    TFNodeGuard(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

// ReStart CANopen Devices (model type 8): one fixed row per node 1 to 127, ReStart_CANopen.xml.
class TFReStart_Devices : public TableWindow
{
    Q_OBJECT

public:
    TFReStart_Devices(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);

    void Set_Lang() override;
    // Every node's restart box ticked, or every one cleared.
    void Select_All();
    void Clear_All();

private:
    void setEveryRow(const QString &enable);

    QPushButton *m_selectAll = nullptr;
    QPushButton *m_clearAll = nullptr;
};

} // namespace tessaro::tables
