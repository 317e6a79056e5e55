/*
 * Computes where each published item of the M-Bus network lies in the process image. The three
 * size functions give the bytes of a node state, an identification number and a value. walkNetwork
 * applies them in one pass over enabled, stored nodes. layOutNetwork and measureNetwork both call
 * that pass, so the full layout and the bare byte count come from the same arithmetic. layoutItems
 * then flattens a layout into map lines in address order.
 */
#include "mbus/mbus_layout.h"

#include "mbus/mbus_lists.h"

namespace tessaro::mbus {

qint64 nodeStateSize(ModelType type)
{
    return type == 21 ? 3 : 1;
}

qint64 identNumberSize(ModelType type)
{
    return type == 21 ? 8 : 4;
}

qint64 variableSize(ModelType type, const TVariabile &variable)
{
    if (type == 21)
        return 20;
    // Order decides: a time point with TP_Mod_Regs takes 6 bytes even when ForceInteger32 is set,
    // and model type 21 overrides both with its fixed 20.
    if (variable.Type_Of_Data == data_type::TimePoint && variable.TP_Mod_Regs)
        return 6;
    if (variable.ForceInteger32)
        return 4;
    return dimensionBytes(variable.Dimension, variable.Length);
}

namespace {

// The one walk over the network. With a layout it records every node's and value's address;
// without one it only advances the running address. Returns the end of the data area.
qint64 walkNetwork(const NodeList &nodes, ModelType type, qint64 start, NetworkLayout *record)
{
    qint64 address = start;
    for (int n = 0; n < nodes.size(); ++n) {
        const TNodo &node = nodes.at(n);
        if (!node.Enable)
            continue;
        if (!node.isStored()) {
            if (record)
                record->unpolledNodes.append(n);
            continue;
        }
        NodeSlot slot;
        slot.node = n;
        slot.publishesState = node.Node_State == 1;
        slot.publishesIdent = node.Ident_Num == 1;
        slot.stateAddress = address;
        if (slot.publishesState)
            address += nodeStateSize(type);
        slot.identAddress = address;
        if (slot.publishesIdent)
            address += identNumberSize(type);
        if (record)
            slot.variables.reserve(node.Var_List.size());
        for (int v = 0; v < node.Var_List.size(); ++v) {
            const TVariabile &variable = node.Var_List.at(v);
            if (!variable.Enable)
                continue;
            VariableSlot value;
            value.variable = v;
            value.address = address;
            value.size = variableSize(type, variable);
            value.endAddress = address + value.size;
            value.scale = type != 21 && variable.Scale;
            // Worked example: single slave start 4, type 0, a node publishing state and ident with
            // one enabled 16-bit value with Scale. The state is at 4, the ident at 5, the value at
            // 9 taking 2 bytes, the scale byte at 11, and the next address is 12.
            address = value.endAddress + (value.scale ? 1 : 0);
            if (record)
                slot.variables.append(value);
        }
        if (record)
            record->nodes.append(std::move(slot));
    }
    return address;
}

} // namespace

NetworkLayout layOutNetwork(const NodeList &nodes, ModelType type, bool singleSlave)
{
    NetworkLayout layout;
    layout.start = singleSlave ? kSingleSlaveDataStart : 0;
    layout.nodes.reserve(nodes.size());
    layout.end = walkNetwork(nodes, type, layout.start, &layout);
    return layout;
}

DataArea measureNetwork(const NodeList &nodes, ModelType type, bool singleSlave)
{
    DataArea area;
    area.start = singleSlave ? kSingleSlaveDataStart : 0;
    area.end = walkNetwork(nodes, type, area.start, nullptr);
    return area;
}

QList<LayoutItem> layoutItems(const NetworkLayout &layout)
{
    QList<LayoutItem> items;
    for (const NodeSlot &node : layout.nodes) {
        // The state's length is the gap to identAddress, which is taken after the state size was
        // added, so it equals nodeStateSize for the model type.
        if (node.publishesState)
            items.append(
                {ItemKind::NodeState, node.node, -1, node.stateAddress, node.identAddress - node.stateAddress});
        if (node.publishesIdent) {
            // Slots exist only for stored nodes, which hold at least one enabled variable, so next
            // is the first value and the span equals identNumberSize.
            const qint64 next = node.variables.isEmpty() ? layout.end : node.variables.first().address;
            items.append({ItemKind::IdentNumber, node.node, -1, node.identAddress, next - node.identAddress});
        }
        for (const VariableSlot &value : node.variables) {
            items.append({ItemKind::Value, node.node, value.variable, value.address, value.size});
            if (value.scale)
                items.append({ItemKind::Scale, node.node, value.variable, value.endAddress, 1});
        }
    }
    return items;
}

} // namespace tessaro::mbus
