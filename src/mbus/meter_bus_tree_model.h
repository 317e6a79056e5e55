#pragma once

#include <QAbstractItemModel>

#include <functional>

namespace tessaro::mbus {

class MeterBusEditor;

// The network tree of the M-Bus editor over the editor's node list: the root item
// "M-Bus Network", one item per node ("ID " + id + " - " + description) and one per variable
// ("VAR - " + description). The model reads the texts from the editor and keeps only the
// tree's shape (how many variables each node has), so that a view always sees the shape it was
// told about; whoever changes the editor's list tells the model what changed.
class MeterBusTreeModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit MeterBusTreeModel(const MeterBusEditor &editor, QObject *parent = nullptr);

    QModelIndex index(int row, int column, const QModelIndex &parent = {}) const override;
    QModelIndex parent(const QModelIndex &child) const override;
    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

    QModelIndex rootIndex() const;
    QModelIndex nodeIndex(int node) const;
    QModelIndex variableIndex(int node, int variable) const;
    // Node and variable of an item: -1, -1 for the root or an invalid index.
    std::pair<int, int> position(const QModelIndex &index) const;

    // What changed in the editor's list.
    void nodeAppended();
    void variableAppended(int node);
    void nodeChanged(int node);
    void variableChanged(int node, int variable);
    // Runs remove, which takes the item (node, variable; node, -1; or everything for -1, -1)
    // out of the editor's list, announced to the views around it.
    void removeItem(int node, int variable, const std::function<void()> &remove);
    void resetNetwork();

private:
    const MeterBusEditor &m_editor;
    QList<int> m_variableCounts; // one entry per node shown
};

} // namespace tessaro::mbus
