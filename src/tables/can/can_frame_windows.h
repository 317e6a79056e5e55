#pragma once

#include "tables/table_window.h"

namespace tessaro::tables {

// CAN receive frames (model types 0, 15, 27): which frames the gateway takes from the bus,
// kept in CAN_Rec_Frames.xml. OK also keeps CAN_Rec_Info.xml in step with inserted and
// deleted frames.
class TFCAN_Rec_Frames : public TableWindow
{
    Q_OBJECT

public:
    TFCAN_Rec_Frames(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

// CAN send frames: which frames the gateway puts on the bus, kept in CAN_Send_Frames.xml.
class TFCAN_Send_Frame : public TableWindow
{
    Q_OBJECT

public:
    TFCAN_Send_Frame(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

} // namespace tessaro::tables
