/*
 * Builds the two NMEA 2000 frame tables, the parameter groups received and those transmitted, on
 * the shared frame-group schema. Each grid's column list follows its Receive or Transmit enum,
 * since the checks and byte rules reach columns by those enum values. The checks run in list
 * order: value ranges first, then the byte totals that must fit the NMEA data area. The model type
 * is not used, so every model gets the same two tables.
 */
#include "tables/nmea/nmea_frame_tables.h"

#include "tables/frame_groups/frame_group_tables.h"
#include "tables/table_checks.h"

namespace tessaro::tables::nmea {

namespace {

using frames::frameColumn;

// Passed with every check-box column of both grids.
const QString kNo = QStringLiteral("N");

const frames::ReceiveByteRules &receiveRules()
{
    // Built once on first use. The bytes check and the running-total check both use this one
    // object, so they read TP, FP, start byte and byte count from the same columns.
    static const frames::ReceiveByteRules rules = [] {
        frames::ReceiveByteRules r;
        r.transportProtocol = ReceiveTransportProtocol;
        r.fastPacket = ReceiveFastPacket;
        r.startByte = ReceiveStartByte;
        r.byteCount = ReceiveByteCount;
        r.bothFilledEntry = 637;
        r.singleFrameSumEntry = 640;
        r.transportStartEntry = 215;
        r.transportSumEntry = 216;
        r.fastStartEntry = 217;
        r.fastSumEntry = 218;
        return r;
    }();
    return rules;
}

} // namespace

TableSchema receiveSchema(ModelType)
{
    GridSchema grid;
    grid.objectName = QStringLiteral("ASG_NMEA_Rec_Frames");
    grid.numberHeaderEntry = 203;
    grid.keyColumn = ReceivePgn;
    grid.columns = {
        frameColumn(ColumnKind::Number, "PGN", 204),           frameColumn(ColumnKind::Number, "SA", 205),
        frameColumn(ColumnKind::CheckBox, "TP", 206, kNo),     frameColumn(ColumnKind::CheckBox, "FP", 207, kNo),
        frameColumn(ColumnKind::Number, "TP_Start", 208),      frameColumn(ColumnKind::Number, "TP_NByte", 209),
        frameColumn(ColumnKind::CheckBox, "Delete", 210, kNo), frameColumn(ColumnKind::Mnemonic, "Mnemonic", 211),
    };
    grid.errorPrefixEntry = 212; // "Error in row "
    // PGNs run 0 to 131071 (2^17 − 1) and source addresses 0 to 255, one byte. The running total
    // adds each row's received bytes as receiveRowBytes counts them and compares the sum with
    // frames::kNmeaAreaBytes.
    grid.checks = {
        rangeCheck(ReceivePgn, 0, 131071, 213),
        rangeCheck(ReceiveSourceAddress, 0, 255, 214),
        frames::receiveBytesCheck(receiveRules()),
        frames::runningTotalCheck(
            [](const TableGrid &g, int row) { return frames::receiveRowBytes(receiveRules(), g, row); },
            frames::kNmeaAreaBytes, 219),
    };

    // The eight widths go to the eight columns in order.
    TableSchema schema =
        frames::frameTableSchema(frames::FrameTable::NmeaReceive, std::move(grid), {70, 72, 84, 64, 64, 64, 64, 238});
    schema.texts.title = 197;
    schema.texts.caption = 198;
    schema.texts.ok = 199;
    schema.texts.cancel = 200;
    schema.texts.deleteRow = 201;
    schema.texts.insertRow = 202;
    schema.texts.deleteQuestion = 220;
    schema.windowObjectName = QStringLiteral("FNMEA_Rec_Frames");
    return schema;
}

TableSchema transmitSchema(ModelType)
{
    GridSchema grid;
    grid.objectName = QStringLiteral("ASG_NMEA_Send_Frames");
    grid.numberHeaderEntry = 227;
    grid.keyColumn = TransmitPgn;
    grid.columns = {
        frameColumn(ColumnKind::Number, "Priority", 228),
        frameColumn(ColumnKind::Number, "PGN", 229),
        frameColumn(ColumnKind::Number, "SA", 230),
        frameColumn(ColumnKind::CheckBox, "FP", 232, kNo),
        frameColumn(ColumnKind::Number, "TP_NByte", 233),
        frameColumn(ColumnKind::CheckBox, "On_Request", 231, kNo),
        frameColumn(ColumnKind::CheckBox, "On_Data_Change", 234, kNo),
        // The window's own entries have no "On Timer"; the J1939 window's serves both.
        frameColumn(ColumnKind::CheckBox, "On_Timer", 632, kNo),
        frameColumn(ColumnKind::Number, "SendTimer", 235),
        frameColumn(ColumnKind::Mnemonic, "Mnemonic", 236),
    };
    grid.errorPrefixEntry = 237; // "Error in row "
    // Priority runs 0 to 7. The byte count of one row is limited to the data area on its own, and
    // the running total then limits all rows' byte counts together. The send timer is checked
    // together with the On_Timer column.
    grid.checks = {
        rangeCheck(TransmitPriority, 0, 7, 238),
        rangeCheck(TransmitPgn, 0, 131071, 239),
        rangeCheck(TransmitSourceAddress, 0, 255, 240),
        rangeCheck(TransmitByteCount, 0, frames::kNmeaAreaBytes, 241, true), // "...between 0 and " + "512"
        frames::runningTotalCheck(frames::transmitRowBytes(TransmitByteCount), frames::kNmeaAreaBytes, 243),
        frames::sendTimerCheck(TransmitOnTimer, TransmitSendTimer, 245),
    };

    // Ten widths for the ten columns, in order.
    TableSchema schema = frames::frameTableSchema(frames::FrameTable::NmeaTransmit, std::move(grid),
                                                  {60, 70, 72, 64, 64, 64, 64, 64, 64, 134});
    schema.texts.title = 221;
    schema.texts.caption = 222;
    schema.texts.ok = 223;
    schema.texts.cancel = 224;
    schema.texts.deleteRow = 225;
    schema.texts.insertRow = 226;
    schema.texts.deleteQuestion = 246;
    schema.windowObjectName = QStringLiteral("FNMEA_Send_Frames");
    return schema;
}

} // namespace tessaro::tables::nmea
