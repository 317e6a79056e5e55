#pragma once

#include "tables/devicenet/devicenet_offsets.h"
#include "tables/table_window.h"

class QEvent;
class QLabel;
class QTabWidget;

namespace tessaro::tables {

// DeviceNet offsets (model type 1): for every byte of every slave of the saved network, its
// place in the PROFINET input or output area, kept in DNETM_DefOff.xml. The slave records
// are rebuilt from the files on every showing.
//
// Three grids: the slaves (read-only, on top) and, in the tabs below, the input and output
// bytes of the slave selected there. The byte grids edit that slave's record; selecting
// another slave stores them into the record and shows the other one's bytes. The undo stack
// starts afresh then, so that no step lands on the bytes of another slave.
class TFDefOffset : public TableWindow
{
    Q_OBJECT

public:
    enum Grid { SlaveGrid = 0, ByteInGrid = 1, ByteOutGrid = 2 };

    TFDefOffset(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);

    void Set_Lang() override;

    // Stores the byte grids into the selected slave, then shows the given one's bytes.
    void selectSlave(int row);
    int selectedSlave() const { return m_selected; }
    const devicenet::DeviceNetOffsets &offsets() const { return m_offsets; }

    // The grid last focused: the slave list or the byte grid of the current tab.
    int activeGrid() const override;

protected:
    void showGrid(int grid) override;
    // The slave records from ParGen.xml, the network file and the offsets file.
    QString loadGrids(TableSchema &shown, TableData &data) override;
    // Stores the byte grids, checks the output offsets and writes the offsets file.
    bool checkAndSave() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void storeByteGrids();
    void fillByteGrids();

    devicenet::DeviceNetOffsets m_offsets;
    int m_selected = -1;
    int m_active = SlaveGrid;

    QLabel *m_selectLabel = nullptr;
    QLabel *m_positionLabel = nullptr;
    QLabel *m_noneLabel = nullptr;
    QTabWidget *m_pages = nullptr;
};

} // namespace tessaro::tables
