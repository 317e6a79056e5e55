#pragma once

#include "mbus/mbus_lists.h"
#include "mbus/mbus_network.h"

namespace tessaro::bench {

// The largest network the gateway takes, as the speed goals state it: 250 nodes of 20
// variables, every node publishing its state and identification number.
inline mbus::NodeList largeNetwork()
{
    mbus::NodeList nodes;
    for (int n = 0; n < 250; ++n) {
        mbus::TNodo node;
        node.Description = QStringLiteral("meter%1").arg(n);
        node.Node_ID_Primary = n;
        node.Node_State = node.Ident_Num = 1;
        for (int v = 0; v < 20; ++v) {
            mbus::TVariabile variable;
            variable.Description = QStringLiteral("value%1").arg(v);
            variable.Dimension = v % 3 == 0 ? mbus::dimension::Bits32 : mbus::dimension::Bits16;
            variable.Scale = v % 5 == 0;
            node.Var_List.append(variable);
        }
        nodes.append(node);
    }
    return nodes;
}

} // namespace tessaro::bench
