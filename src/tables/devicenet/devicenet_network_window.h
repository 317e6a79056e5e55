#pragma once

#include "tables/table_window.h"

namespace tessaro::tables {

// DeviceNet network (model type 1): which slaves exist and how many bytes each exchanges,
// kept in DNETM_Net.xml.
class TFDNet : public TableWindow
{
    Q_OBJECT

public:
    TFDNet(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

} // namespace tessaro::tables
