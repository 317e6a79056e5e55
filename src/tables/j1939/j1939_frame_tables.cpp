/*
 * Builds the table schemas of the J1939 receive and transmit frame windows. Each one fills a
 * GridSchema with columns, list entries and row checks, then hands it to frames::frameTableSchema
 * with one number per column. After that it sets the window's text entries and object name. The
 * receive checks read one lazily built ReceiveByteRules object, and the transmit grid rewrites
 * each row's attributes through loadRow.
 */
#include "tables/j1939/j1939_frame_tables.h"

#include "tables/frame_groups/frame_group_tables.h"
#include "tables/table_checks.h"

namespace tessaro::tables::j1939 {

namespace {

using frames::frameColumn;

// The text "N", given to every check-box column here and set by readOlderSendingMode for the modes
// it turns off.
const QString kNo = QStringLiteral("N");

// The lambda initialises the function-local static once, on the first call, so every call returns
// the same object: the byte check and the running-total lambda below both read it.
const frames::ReceiveByteRules &receiveRules()
{
    static const frames::ReceiveByteRules rules = [] {
        frames::ReceiveByteRules r;
        r.transportProtocol = ReceiveTransportProtocol;
        r.startByte = ReceiveStartByte;
        r.byteCount = ReceiveByteCount;
        r.bothFilledEntry = 633;
        r.singleFrameSumEntry = 636;
        r.transportStartEntry = 602;
        r.transportSumEntry = 603;
        return r;
    }();
    return rules;
}

// Older files name the sending mode in one attribute, T_Type; the grid shows it in the three
// check boxes, and saving writes those instead.
void readOlderSendingMode(RowAttributes &attributes)
{
    const QString type = QStringLiteral("T_Type");
    // A row that has no T_Type attribute keeps its check-box attributes untouched.
    if (!attributes.contains(type))
        return;
    // The mode is compared upper-cased, so "On Timer" and "ON TIMER" both set On_Timer to "Y" and
    // leave the other two boxes at "N".
    const QString mode = attributes.value(type).toUpper();
    attributes.set(QStringLiteral("On_Request"), kNo);
    attributes.set(QStringLiteral("On_Data_Change"), mode == u"ON DATA CHANGE" ? QStringLiteral("Y") : kNo);
    attributes.set(QStringLiteral("On_Timer"), mode == u"ON TIMER" ? QStringLiteral("Y") : kNo);
    attributes.remove(type);
}

// A Num Byte that is absent or empty stands for a whole frame.
void defaultByteCount(RowAttributes &attributes)
{
    const QString count = QStringLiteral("TP_NByte");
    // Only an attribute that is present but blank or whitespace, such as "  ", becomes "8". An
    // absent TP_NByte is not added here.
    if (attributes.contains(count) && attributes.value(count).trimmed().isEmpty())
        attributes.set(count, QStringLiteral("8"));
}

} // namespace

// The model type is not used, so the receive grid is the same for every model that asks for it.
TableSchema receiveSchema(ModelType)
{
    GridSchema grid;
    grid.objectName = QStringLiteral("ASG_J1939_Rec_Frames");
    grid.numberHeaderEntry = 589;
    grid.keyColumn = ReceivePgn;
    grid.columns = {
        frameColumn(ColumnKind::List, "DP", 590),
        frameColumn(ColumnKind::Number, "PGN", 591),
        frameColumn(ColumnKind::Number, "SA", 592),
        frameColumn(ColumnKind::CheckBox, "TP", 593, kNo),
        frameColumn(ColumnKind::Number, "TP_Start", 594),
        frameColumn(ColumnKind::Number, "TP_NByte", 595),
        frameColumn(ColumnKind::CheckBox, "Delete", 596, kNo),
        frameColumn(ColumnKind::Mnemonic, "Mnemonic", 597),
    };
    // The index is the ReceiveColumn value, so that enum must stay in the same order as the
    // columns list above.
    grid.columns[ReceiveDataPage].listEntries = {QStringLiteral("0"), QStringLiteral("1")};
    grid.errorPrefixEntry = 598; // "Error in row "
    const frames::ReceiveByteRules &rules = receiveRules();
    // The running-total check gets each row's byte count from receiveRowBytes with the same shared
    // rules that receiveBytesCheck is given, and frames::kJ1939AreaBytes as its total.
    grid.checks = {
        frames::dataPageCheck(ReceiveDataPage, 599),
        rangeCheck(ReceivePgn, 0, 65535, 600),
        rangeCheck(ReceiveSourceAddress, 0, 255, 601),
        frames::receiveBytesCheck(rules),
        frames::runningTotalCheck(
            [](const TableGrid &g, int row) { return frames::receiveRowBytes(receiveRules(), g, row); },
            frames::kJ1939AreaBytes, 604),
    };

    // Eight numbers for the eight columns above.
    TableSchema schema =
        frames::frameTableSchema(frames::FrameTable::J1939Receive, std::move(grid), {64, 70, 72, 84, 64, 64, 64, 228});
    schema.texts.title = 583;
    schema.texts.caption = 584;
    schema.texts.ok = 585;
    schema.texts.cancel = 586;
    schema.texts.deleteRow = 587;
    schema.texts.insertRow = 588;
    schema.texts.deleteQuestion = 605;
    schema.windowObjectName = QStringLiteral("FJ1939_Rec_Frames");
    return schema;
}

// As with the receive schema, the model type is not used.
TableSchema transmitSchema(ModelType)
{
    GridSchema grid;
    grid.objectName = QStringLiteral("ASG_J1939_Send_Frames");
    grid.numberHeaderEntry = 612;
    grid.keyColumn = TransmitPgn;
    grid.columns = {
        frameColumn(ColumnKind::Number, "Priority", 613),
        frameColumn(ColumnKind::List, "DP", 614),
        frameColumn(ColumnKind::Number, "PGN", 615),
        frameColumn(ColumnKind::Number, "SA", 616),
        frameColumn(ColumnKind::Number, "TP_NByte", 618, QStringLiteral("8")),
        frameColumn(ColumnKind::CheckBox, "On_Request", 619, kNo),
        frameColumn(ColumnKind::CheckBox, "On_Data_Change", 617, kNo),
        frameColumn(ColumnKind::CheckBox, "On_Timer", 632, kNo),
        frameColumn(ColumnKind::Number, "SendTimer", 620),
        frameColumn(ColumnKind::Mnemonic, "Mnemonic", 621),
    };
    // The index is the TransmitColumn value, which must follow the order of the columns list.
    grid.columns[TransmitDataPage].listEntries = {QStringLiteral("0"), QStringLiteral("1")};
    // Both helpers run on every row, sending mode first. A row with T_Type "On Timer" and TP_NByte
    // "" ends with On_Request "N", On_Data_Change "N", On_Timer "Y" and TP_NByte "8".
    grid.loadRow = [](RowAttributes &attributes) {
        readOlderSendingMode(attributes);
        defaultByteCount(attributes);
    };
    grid.errorPrefixEntry = 622; // "Error in row "
    grid.checks = {
        rangeCheck(TransmitPriority, 0, 7, 623),
        frames::dataPageCheck(TransmitDataPage, 624),
        rangeCheck(TransmitPgn, 0, 131071, 625),
        rangeCheck(TransmitSourceAddress, 0, 255, 626),
        rangeCheck(TransmitByteCount, 1, frames::kJ1939AreaBytes, 627, true), // "...between 1 and" + "1438"
        frames::runningTotalCheck(frames::transmitRowBytes(TransmitByteCount), frames::kJ1939AreaBytes, 628),
        frames::sendTimerCheck(TransmitOnTimer, TransmitSendTimer, 630),
    };

    // Ten numbers for the ten columns above.
    TableSchema schema = frames::frameTableSchema(frames::FrameTable::J1939Transmit, std::move(grid),
                                                  {60, 64, 70, 72, 64, 64, 64, 64, 64, 124});
    schema.texts.title = 606;
    schema.texts.caption = 607;
    schema.texts.ok = 608;
    schema.texts.cancel = 609;
    schema.texts.deleteRow = 610;
    schema.texts.insertRow = 611;
    schema.texts.deleteQuestion = 631;
    schema.windowObjectName = QStringLiteral("FJ1939_Send_Frames");
    return schema;
}

} // namespace tessaro::tables::j1939
