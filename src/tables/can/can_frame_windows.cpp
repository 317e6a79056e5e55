/*
 * Builds the two CAN frame table windows, each a generic table window given the receive or send
 * frame schema for the session's model type.
 */
#include "tables/can/can_frame_windows.h"

#include "project/session.h"
#include "tables/can/can_frames.h"

namespace tessaro::tables {

TFCAN_Rec_Frames::TFCAN_Rec_Frames(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, can::receiveFramesSchema(session.modelType()), parent)
{
}

TFCAN_Send_Frame::TFCAN_Send_Frame(Session &session, RowClipboard &clipboard, QWidget *parent)
    : TableWindow(session, clipboard, can::sendFramesSchema(session.modelType()), parent)
{
}

} // namespace tessaro::tables
