/*
 * Each window constructor builds the NMEA schema for the session's model type, hands it to
 * TableWindow, and then switches the window to two-line column headers.
 */
#include "tables/nmea/nmea_frame_windows.h"

#include "project/session.h"
#include "tables/frame_groups/frame_group_windows.h"
#include "tables/nmea/nmea_frame_tables.h"

namespace tessaro::tables {

TFNMEA_Rec_Frames::TFNMEA_Rec_Frames(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, nmea::receiveSchema(session.modelType()), parent)
{
    frames::useTwoLineHeaders(*this);
}

TFNMEA_Send_Frames::TFNMEA_Send_Frames(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, nmea::transmitSchema(session.modelType()), parent)
{
    frames::useTwoLineHeaders(*this);
}

} // namespace tessaro::tables
