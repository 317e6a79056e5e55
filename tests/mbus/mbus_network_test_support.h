#pragma once

// Small networks for the M-Bus network, editor, layout and bank tests.

#include "mbus/mbus_network.h"

#include <QByteArray>

namespace tessaro::mbus::test {

inline TVariabile variable(const char *description, int dimension, bool enabled = true)
{
    TVariabile v;
    v.Description = QString::fromLatin1(description);
    v.Dimension = dimension;
    v.Enable = enabled;
    return v;
}

inline TNodo node(const char *description, qint64 primary, QList<TVariabile> variables = {})
{
    TNodo n;
    n.Description = QString::fromLatin1(description);
    n.Node_ID_Primary = primary;
    n.Var_List = std::move(variables);
    return n;
}

inline TNodo secondaryNode(const char *description, qint64 secondary, QList<TVariabile> variables = {})
{
    TNodo n = node(description, 1, std::move(variables));
    n.Node_ID_Type = 1;
    n.Node_ID_Secondary = secondary;
    return n;
}

// A root around the given "Nodo" elements.
inline QByteArray networkXml(const QByteArray &nodes)
{
    return "<M-Bus_Network>" + nodes + "</M-Bus_Network><!--SW_VERSION = 1.305-->";
}

} // namespace tessaro::mbus::test
