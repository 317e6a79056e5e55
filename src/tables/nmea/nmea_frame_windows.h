#pragma once

#include "tables/table_window.h"

namespace tessaro::tables {

// "Receive NMEA 2000 Frames": the parameter groups the gateway takes from the bus, kept in
// NMEA_Rec_Frames.xml.
class TFNMEA_Rec_Frames : public TableWindow
{
    Q_OBJECT

public:
    TFNMEA_Rec_Frames(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

// "Transmit NMEA 2000 Frames": the parameter groups the gateway sends, kept in
// NMEA_Send_Frames.xml.
class TFNMEA_Send_Frames : public TableWindow
{
    Q_OBJECT

public:
    TFNMEA_Send_Frames(Session &session, RowClipboard &clipboard, QWidget *parent = nullptr);
};

} // namespace tessaro::tables
