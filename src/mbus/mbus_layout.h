#pragma once

// Where the M-Bus network's values lie in the gateway's process image. The banks, the byte
// count of the editor, the address map, the SNMP objects of model type 21 and the output size
// of the general parameters all take their addresses from here, so they cannot disagree.

#include "mbus/mbus_network.h"

#include <QList>

namespace tessaro::mbus {

// In single slave mode the data area starts behind four bytes the gateway keeps for itself.
inline constexpr qint64 kSingleSlaveDataStart = 4;
// The data area of model type 21, whose SNMP agent serves 1024 bytes.
inline constexpr qint64 kSnmpDataAreaSize = 1024;

struct VariableSlot
{
    int variable = -1;     // index in the node's Var_List
    qint64 address = 0;    // first byte of the value
    qint64 size = 0;       // bytes of the value
    qint64 endAddress = 0; // address + size: where the scale byte goes when there is one
    bool scale = false;    // a scale byte follows the value
};

struct NodeSlot
{
    int node = -1;           // index in the node list
    qint64 stateAddress = 0; // where the node state goes (when published)
    qint64 identAddress = 0; // where the identification number goes (when published)
    bool publishesState = false;
    bool publishesIdent = false;
    QList<VariableSlot> variables; // the enabled variables, in list order
};

struct NetworkLayout
{
    qint64 start = 0; // first address of the data area
    qint64 end = 0;   // first address behind the last value
    QList<NodeSlot> nodes;
    // Enabled nodes without an enabled variable: the device does not poll them.
    QList<int> unpolledNodes;

    qint64 bytesUsed() const { return end - start; }
};

// Sizes each published item takes: the node state, the identification number and a value.
// Model type 21 gives every item a fixed slot (3, 8 and 20 bytes) and has no scale bytes.
qint64 nodeStateSize(ModelType type);
qint64 identNumberSize(ModelType type);
qint64 variableSize(ModelType type, const TVariabile &variable);

// Walks the network as the device does: only stored nodes (enabled, with at least one enabled
// variable), their enabled variables in order, the data area starting at 0, or at 4 in single
// slave mode.
NetworkLayout layOutNetwork(const NodeList &nodes, ModelType type, bool singleSlave);

// The same walk keeping only where the data area starts and ends: the byte count that runs on
// every change in the editor, without building the item list.
struct DataArea
{
    qint64 start = 0;
    qint64 end = 0;
    qint64 bytesUsed() const { return end - start; }
};
DataArea measureNetwork(const NodeList &nodes, ModelType type, bool singleSlave);

// One line of the address map.
enum class ItemKind { NodeState, IdentNumber, Value, Scale };
struct LayoutItem
{
    ItemKind kind = ItemKind::Value;
    int node = -1;
    int variable = -1; // -1 for the node's own items
    qint64 address = 0;
    qint64 length = 0;
};
// Every published item in address order.
QList<LayoutItem> layoutItems(const NetworkLayout &layout);

} // namespace tessaro::mbus
