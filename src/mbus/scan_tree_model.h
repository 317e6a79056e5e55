#pragma once

// The scan window's meter tree over the scan's meter list: level 0 one item per meter, level 1
// one per record, level 2 the twelve detail lines of a record. Meters and records carry a
// check box each, ticked when the list is set; each box stands alone.

#include "mbus/mbus_decoder.h"
#include "mbus/scan_conversion.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <array>
#include <vector>

namespace tessaro::mbus {

class ScanTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit ScanTreeModel(QObject *parent = nullptr);

    // Shows the meters, every box ticked; the list is the caller's and must outlive its use here.
    void setMeters(const std::vector<TSlave_MBus> *meters);
    const ScanTicks &ticks() const { return m_ticks; }

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

private:
    // Item ids: meter, record and line, each counted from 1, 0 where the level has none.
    struct Place
    {
        int meter = -1;
        int record = -1;
        int line = -1;
        int level() const { return line >= 0 ? 2 : record >= 0 ? 1 : 0; }
    };
    static quintptr idOf(const Place &place);
    static Place placeOf(quintptr id);

    const std::vector<TSlave_MBus> *m_meters = nullptr;
    ScanTicks m_ticks;
    std::array<QIcon, 3> m_icons;
};

} // namespace tessaro::mbus
