#pragma once

#include "project/model_catalogue.h"
#include "tables/table_schema.h"

namespace tessaro::tables::j1939 {

// Data columns of the receive grid (J1939_Rec_Frames.xml).
enum ReceiveColumn {
    ReceiveDataPage,
    ReceivePgn,
    ReceiveSourceAddress,
    ReceiveTransportProtocol,
    ReceiveStartByte,
    ReceiveByteCount,
    ReceiveCancelData,
    ReceiveMnemonic,
};

// Data columns of the transmit grid (J1939_Send_Frames.xml).
enum TransmitColumn {
    TransmitPriority,
    TransmitDataPage,
    TransmitPgn,
    TransmitSourceAddress,
    TransmitByteCount,
    TransmitOnRequest,
    TransmitOnDataChange,
    TransmitOnTimer,
    TransmitSendTimer,
    TransmitMnemonic,
};

// The parameter groups a J1939 gateway (model types 6, 14, 32) receives, and those it
// transmits; both files have the root element Receive_J1939.
TableSchema receiveSchema(ModelType type);
TableSchema transmitSchema(ModelType type);

} // namespace tessaro::tables::j1939
