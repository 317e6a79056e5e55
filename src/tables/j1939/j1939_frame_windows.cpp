/*
 * Defines the two J1939 frame windows. Each constructor builds its schema from the session's model
 * type, passes it to TableWindow, and then switches every grid to two-line headers.
 */
#include "tables/j1939/j1939_frame_windows.h"

#include "project/session.h"
#include "tables/frame_groups/frame_group_windows.h"
#include "tables/j1939/j1939_frame_tables.h"

namespace tessaro::tables {

TFJ1939_Rec_Frames::TFJ1939_Rec_Frames(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, j1939::receiveSchema(session.modelType()), parent)
{
    frames::useTwoLineHeaders(*this);
}

TFJ1939_Send_Frames::TFJ1939_Send_Frames(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, j1939::transmitSchema(session.modelType()), parent)
{
    frames::useTwoLineHeaders(*this);
}

} // namespace tessaro::tables
