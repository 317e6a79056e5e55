/*
 * Presents the scan's meter list as a three-level tree for the scan window, with one item per
 * meter, per record and per detail line. Each item's internal id packs its meter, record and line
 * positions, so index() and parent() rebuild an item's place from the id alone and keep no node
 * objects. setMeters() resets the model and ticks every check box. setData() and the ticks change
 * only the box that was clicked, never its parent or children.
 */
#include "mbus/scan_tree_model.h"

#include "mbus/scan_texts.h"

#include <QPainter>
#include <QPixmap>

namespace tessaro::mbus {

namespace {

// A small square in the level's colour: meters, records and detail lines told apart at a glance.
QIcon levelIcon(const QColor &colour)
{
    // The pixmap starts transparent so that only the square is drawn; the outline is a darker
    // shade of the fill.
    QPixmap pixmap(12, 12);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setPen(colour.darker(150));
    painter.setBrush(colour);
    painter.drawRect(1, 1, 9, 9);
    return QIcon(pixmap);
}

// Each of the three fields gets 21 bits, so 63 bits of a 64-bit quintptr are used, and one level
// holds at most 2^21 − 2 positions.
constexpr quintptr kFieldBits = 21;
constexpr quintptr kFieldMask = (quintptr(1) << kFieldBits) - 1;

} // namespace

ScanTreeModel::ScanTreeModel(QObject *parent)
    : QAbstractItemModel(parent), m_icons{levelIcon(QColor(40, 110, 200)), levelIcon(QColor(60, 160, 80)),
                                          levelIcon(QColor(170, 170, 170))}
{
}

void ScanTreeModel::setMeters(const std::vector<TSlave_MBus> *meters)
{
    // The reset keeps views from reading the old list while the pointer and the tick vectors
    // change.
    beginResetModel();
    m_meters = meters;
    m_ticks = {};
    if (meters) {
        // The tick vectors are sized to match the list exactly, so that a meter's and a record's
        // position index them directly.
        m_ticks.meters.assign(meters->size(), true);
        for (const TSlave_MBus &meter : *meters)
            m_ticks.records.emplace_back(meter.List_Var.size(), true);
    }
    endResetModel();
}

quintptr ScanTreeModel::idOf(const Place &place)
{
    // Adding 1 turns −1 into 0. For example, meter 2, record 0 and no line give 3 | 1 << 21.
    return quintptr(place.meter + 1) | quintptr(place.record + 1) << kFieldBits |
           quintptr(place.line + 1) << (2 * kFieldBits);
}

ScanTreeModel::Place ScanTreeModel::placeOf(quintptr id)
{
    // This undoes idOf(): a field of 0 becomes −1 again, so level() sees which positions are set.
    return {int(id & kFieldMask) - 1, int((id >> kFieldBits) & kFieldMask) - 1,
            int((id >> (2 * kFieldBits)) & kFieldMask) - 1};
}

QModelIndex ScanTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, column, idOf({row, -1, -1}));
    Place place = placeOf(parent.internalId());
    // A child's place is its parent's place with the next field filled in. A meter's rows are
    // records, and a record's rows are lines.
    if (place.level() == 0)
        place.record = row;
    else
        place.line = row;
    return createIndex(row, column, idOf(place));
}

QModelIndex ScanTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid())
        return {};
    Place place = placeOf(child.internalId());
    switch (place.level()) {
    case 2:
        // The parent's row is its own position within its parent, so the record item sits at row
        // place.record and the meter item at row place.meter.
        return createIndex(place.record, 0, idOf({place.meter, place.record, -1}));
    case 1:
        return createIndex(place.meter, 0, idOf({place.meter, -1, -1}));
    default:
        return {};
    }
}

int ScanTreeModel::rowCount(const QModelIndex &parent) const
{
    // Only column 0 has children, and without a list the tree is empty.
    if (!m_meters || parent.column() > 0)
        return 0;
    if (!parent.isValid())
        return int(m_meters->size());
    const Place place = placeOf(parent.internalId());
    switch (place.level()) {
    case 0:
        return int((*m_meters)[std::size_t(place.meter)].List_Var.size());
    case 1:
        // Every record has the same fixed number of detail lines.
        return kRecordDetailLines;
    default:
        return 0;
    }
}

int ScanTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant ScanTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || !m_meters)
        return {};
    const Place place = placeOf(index.internalId());
    const TSlave_MBus &meter = (*m_meters)[std::size_t(place.meter)];
    const int level = place.level();
    switch (role) {
    case Qt::DisplayRole:
        if (level == 0)
            return meterLine(meter);
        if (level == 1)
            return recordLine(meter.List_Var[std::size_t(place.record)]);
        // value() returns an empty default when the detail list has fewer entries than the line
        // asked for.
        return recordDetailLines(meter.List_Var[std::size_t(place.record)]).value(place.line);
    case Qt::DecorationRole:
        return m_icons[std::size_t(level)];
    case Qt::CheckStateRole:
        // Detail lines have no check state, so no box is drawn for them.
        if (level == 0)
            return m_ticks.meter(std::size_t(place.meter)) ? Qt::Checked : Qt::Unchecked;
        if (level == 1)
            return m_ticks.record(std::size_t(place.meter), std::size_t(place.record)) ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool ScanTreeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || role != Qt::CheckStateRole)
        return false;
    const Place place = placeOf(index.internalId());
    // Only a full check counts as ticked; a partial state counts as unticked.
    const bool ticked = value.toInt() == Qt::Checked;
    if (place.level() == 0)
        m_ticks.meters[std::size_t(place.meter)] = ticked;
    else if (place.level() == 1)
        m_ticks.records[std::size_t(place.meter)][std::size_t(place.record)] = ticked;
    else
        return false;
    // Only the clicked item's check role is reported as changed, because no other box changes with
    // it.
    Q_EMIT dataChanged(index, index, {Qt::CheckStateRole});
    return true;
}

Qt::ItemFlags ScanTreeModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Levels 0 and 1 (meters and records) get a box, matching the check states that data()
    // returns.
    if (placeOf(index.internalId()).level() < 2)
        flags |= Qt::ItemIsUserCheckable;
    return flags;
}

} // namespace tessaro::mbus
