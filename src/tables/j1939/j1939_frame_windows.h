#pragma once

#include "tables/table_window.h"

namespace tessaro::tables {

// "Receive J1939 Frames": the parameter groups the gateway takes from the bus, kept in
// J1939_Rec_Frames.xml.
class TFJ1939_Rec_Frames : public TableWindow
{
    Q_OBJECT

public:
    TFJ1939_Rec_Frames(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

// "Transmit J1939 Frames": the parameter groups the gateway sends, kept in
// J1939_Send_Frames.xml.
class TFJ1939_Send_Frames : public TableWindow
{
    Q_OBJECT

public:
    TFJ1939_Send_Frames(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

} // namespace tessaro::tables
