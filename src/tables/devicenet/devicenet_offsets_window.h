#pragma once

#include "lang/language_aware.h"
#include "tables/devicenet/devicenet_offsets.h"
#include "tables/table_grid.h"
#include "widgets/notifier.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QTabWidget;

namespace tessaro {
class Session;
}

namespace tessaro::tables {

class TableGridModel;
class TableGridView;

// DeviceNet offsets (model type 1): for every byte of every slave of the saved network, its
// place in the PROFINET input or output area, kept in DNETM_DefOff.xml. The slave records
// are rebuilt from the files on every showing.
class TFDefOffset : public QDialog, public LanguageAware
{
    Q_OBJECT

public:
    explicit TFDefOffset(Session &session, QWidget *parent = nullptr);
    ~TFDefOffset() override;

    void setNotifier(Notifier *notifier);
    void Set_Lang() override;

    void FormShow();
    // Stores the byte grids into the selected slave, then shows the clicked one's bytes.
    void selectSlave(int row);
    int selectedSlave() const { return m_selected; }
    // Stores the byte grids, checks the output offsets and writes the file; false when refused.
    bool Btn_OKClick();

    const devicenet::DeviceNetOffsets &offsets() const { return m_offsets; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void storeByteGrids();
    void fillByteGrids();

    Session &m_session;
    devicenet::DeviceNetOffsets m_offsets;
    int m_selected = -1;

    GridSchema m_slaveSchema;
    GridSchema m_byteInSchema;
    GridSchema m_byteOutSchema;
    TableGrid m_slaveGrid;
    TableGrid m_byteInGrid;
    TableGrid m_byteOutGrid;

    Notifier m_standardNotifier;
    Notifier *m_notifier = &m_standardNotifier;

    QLabel *m_description = nullptr;
    QLabel *m_selectLabel = nullptr;
    QLabel *m_positionLabel = nullptr;
    QLabel *m_noneLabel = nullptr;
    TableGridModel *m_slaveModel = nullptr;
    TableGridModel *m_byteInModel = nullptr;
    TableGridModel *m_byteOutModel = nullptr;
    TableGridView *m_slaveView = nullptr;
    TableGridView *m_byteInView = nullptr;
    TableGridView *m_byteOutView = nullptr;
    QTabWidget *m_pages = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_cancel = nullptr;
};

} // namespace tessaro::tables
