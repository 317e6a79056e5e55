#pragma once

#include "project/model_catalogue.h"
#include "tables/table_schema.h"

namespace tessaro::tables::nmea {

// Data columns of the receive grid (NMEA_Rec_Frames.xml).
enum ReceiveColumn {
    ReceivePgn,
    ReceiveSourceAddress,
    ReceiveTransportProtocol,
    ReceiveFastPacket,
    ReceiveStartByte,
    ReceiveByteCount,
    ReceiveCancelData,
    ReceiveMnemonic,
};

// Data columns of the transmit grid (NMEA_Send_Frames.xml).
enum TransmitColumn {
    TransmitPriority,
    TransmitPgn,
    TransmitSourceAddress,
    TransmitFastPacket,
    TransmitByteCount,
    TransmitOnRequest,
    TransmitOnDataChange,
    TransmitOnTimer,
    TransmitSendTimer,
    TransmitMnemonic,
};

// The parameter groups an NMEA 2000 gateway (model types 7, 28) receives, and those it
// transmits; both files have the root element Receive_NMEA_2000.
TableSchema receiveSchema(ModelType type);
TableSchema transmitSchema(ModelType type);

} // namespace tessaro::tables::nmea
