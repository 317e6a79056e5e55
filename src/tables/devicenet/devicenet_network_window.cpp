/*
 * Sets up the DeviceNet network window from the shared network table schema, adding no behaviour
 * of its own.
 */
#include "tables/devicenet/devicenet_network_window.h"

#include "tables/devicenet/devicenet_network_table.h"

namespace tessaro::tables {

TFDNet::TFDNet(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, devicenet::networkSchema(), parent)
{
}

} // namespace tessaro::tables
