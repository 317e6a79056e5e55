/*
 * Presents the editor's network as a one-column tree: a single root item, its nodes, and each
 * node's variables. An item's identity lives in its internal id, so no objects are kept per item.
 * m_variableCounts caches each node's variable count and is what rowCount reports, so the editor
 * must call nodeAppended, variableAppended, removeItem or resetNetwork around every structural
 * change for the cache and the views to stay in step with m_editor.nodes(). Text and greying are
 * read from the editor's nodes directly.
 */
#include "mbus/meter_bus_tree_model.h"

#include "mbus/mbus_editor.h"

#include <QBrush>
#include <QColor>

namespace tessaro::mbus {

namespace {

// The internal id of an item names its parent: none (the root item), the root item (a node),
// or node n (a variable, id n + 2).
constexpr quintptr kRootItem = 0;
constexpr quintptr kUnderRoot = 1;
// For example, the variables of node 3 carry the id 5, and parent and position subtract 2 to get
// back to node 3.
constexpr quintptr kFirstNodeParent = 2;

} // namespace

MeterBusTreeModel::MeterBusTreeModel(const MeterBusEditor &editor, QObject *parent)
    : QAbstractItemModel(parent), m_editor(editor)
{
}

QModelIndex MeterBusTreeModel::index(int row, int column, const QModelIndex &parent) const
{
    // Rows are bounded by the cached counts, so an index beyond them is invalid even when the
    // editor already holds the item.
    if (column != 0 || row < 0 || row >= rowCount(parent))
        return {};
    if (!parent.isValid())
        return createIndex(row, 0, kRootItem);
    if (parent.internalId() == kRootItem)
        return createIndex(row, 0, kUnderRoot);
    if (parent.internalId() == kUnderRoot)
        return createIndex(row, 0, kFirstNodeParent + quintptr(parent.row()));
    return {};
}

QModelIndex MeterBusTreeModel::parent(const QModelIndex &child) const
{
    if (!child.isValid() || child.internalId() == kRootItem)
        return {};
    if (child.internalId() == kUnderRoot)
        return createIndex(0, 0, kRootItem);
    return createIndex(int(child.internalId() - kFirstNodeParent), 0, kUnderRoot);
}

int MeterBusTreeModel::rowCount(const QModelIndex &parent) const
{
    if (!parent.isValid())
        return 1;
    if (parent.column() != 0)
        return 0;
    if (parent.internalId() == kRootItem)
        return int(m_variableCounts.size());
    // A node row beyond the cache gives no children instead of reading outside the list.
    if (parent.internalId() == kUnderRoot && parent.row() < m_variableCounts.size())
        return m_variableCounts.at(parent.row());
    return 0;
}

int MeterBusTreeModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant MeterBusTreeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return {};
    const auto [node, variable] = position(index);
    if (role == Qt::DisplayRole) {
        if (node < 0)
            return QStringLiteral("M-Bus Network");
        const TNodo &n = m_editor.nodes().at(node);
        return variable < 0 ? MeterBusEditor::nodeText(n) : MeterBusEditor::variableText(n.Var_List.at(variable));
    }
    if (role == Qt::ForegroundRole && node >= 0) {
        // Greyed: what the gateway does not poll.
        const TNodo &n = m_editor.nodes().at(node);
        // A node is greyed when it is not stored; a variable is greyed when its node is not stored
        // or the variable itself is disabled.
        const bool polled = variable < 0 ? n.isStored() : n.isStored() && n.Var_List.at(variable).Enable;
        if (!polled)
            return QBrush(QColor(0x99, 0x99, 0x99));
    }
    return {};
}

QModelIndex MeterBusTreeModel::rootIndex() const
{
    return index(0, 0);
}

QModelIndex MeterBusTreeModel::nodeIndex(int node) const
{
    return index(node, 0, rootIndex());
}

QModelIndex MeterBusTreeModel::variableIndex(int node, int variable) const
{
    return index(variable, 0, nodeIndex(node));
}

std::pair<int, int> MeterBusTreeModel::position(const QModelIndex &index) const
{
    if (!index.isValid() || index.internalId() == kRootItem)
        return {-1, -1};
    if (index.internalId() == kUnderRoot)
        return {index.row(), -1};
    return {int(index.internalId() - kFirstNodeParent), index.row()};
}

void MeterBusTreeModel::nodeAppended()
{
    // Call this after the editor has appended the node: the node's variable count is read from
    // nodes().at(row), where row is the old node count.
    const int row = int(m_variableCounts.size());
    beginInsertRows(rootIndex(), row, row);
    m_variableCounts.append(int(m_editor.nodes().at(row).Var_List.size()));
    endInsertRows();
}

void MeterBusTreeModel::variableAppended(int node)
{
    // The new variable's row is the old count; the node is refreshed afterwards because its
    // storedness, and so the greying of it and its variables, can depend on its variables.
    const int row = m_variableCounts.at(node);
    beginInsertRows(nodeIndex(node), row, row);
    ++m_variableCounts[node];
    endInsertRows();
    nodeChanged(node);
}

// Refreshes the node and all of its variables, since a variable's greying follows its node's
// isStored.
void MeterBusTreeModel::nodeChanged(int node)
{
    const QModelIndex item = nodeIndex(node);
    Q_EMIT dataChanged(item, item);
    const int variables = rowCount(item);
    if (variables > 0)
        Q_EMIT dataChanged(index(0, 0, item), index(variables - 1, 0, item));
}

void MeterBusTreeModel::variableChanged(int node, int variable)
{
    const QModelIndex item = variableIndex(node, variable);
    Q_EMIT dataChanged(item, item);
    nodeChanged(node);
}

// The remove callback runs between the begin and end notifications, so views see the removal at
// the right moment; a negative node means the whole network, which is handled by a reset.
void MeterBusTreeModel::removeItem(int node, int variable, const std::function<void()> &remove)
{
    if (node < 0) {
        remove();
        resetNetwork();
        return;
    }
    const QModelIndex parentItem = variable < 0 ? rootIndex() : nodeIndex(node);
    const int row = variable < 0 ? node : variable;
    beginRemoveRows(parentItem, row, row);
    remove();
    if (variable < 0)
        m_variableCounts.removeAt(node);
    else
        --m_variableCounts[node];
    endRemoveRows();
    // After a variable is removed the node is refreshed, since the remaining variables decide
    // whether it is stored.
    if (variable >= 0)
        nodeChanged(node);
}

// Rebuilds the cache of variable counts from the editor's current nodes inside a model reset.
void MeterBusTreeModel::resetNetwork()
{
    beginResetModel();
    m_variableCounts.clear();
    m_variableCounts.reserve(m_editor.nodes().size());
    for (const TNodo &node : m_editor.nodes())
        m_variableCounts.append(int(node.Var_List.size()));
    endResetModel();
}

} // namespace tessaro::mbus
