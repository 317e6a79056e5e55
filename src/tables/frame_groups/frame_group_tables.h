#pragma once

// What the J1939 and NMEA 2000 frame tables share: which file is which, the byte accounting
// of their rows, and the one reader the compiler and the description files take their rows
// from. The schemas themselves live in src/tables/j1939/ and src/tables/nmea/.

#include "common/result.h"
#include "project/model_catalogue.h"
#include "tables/table_schema.h"

#include <QList>
#include <QString>

#include <functional>

namespace tessaro {
class ProjectState;
}

namespace tessaro::tables::frames {

enum class FrameTable { J1939Receive, J1939Transmit, NmeaReceive, NmeaTransmit };

inline constexpr int kFrameGridRows = 62;       // rows of each window's grid
inline constexpr int kFrameBankRecords = 512;   // records of each table of the frame bank
inline constexpr qint32 kJ1939AreaBytes = 1438; // data area of each direction, J1939
inline constexpr qint32 kNmeaAreaBytes = 512;   // data area of each direction, NMEA 2000
inline constexpr qint32 kSingleFrameBytes = 8;

QString frameTableFile(FrameTable table);
bool isJ1939(FrameTable table);
bool isReceive(FrameTable table);
// Bytes of the data area the table's rows share.
qint32 frameAreaBytes(FrameTable table);
// The frame tables of a model: J1939 on 6, 14, 32; NMEA 2000 on 7, 28; none otherwise.
QList<FrameTable> frameTables(ModelType type);

// The schema of a frame table around its grid: file, root element, 62 rows, the window's
// width, Delete Row asking only on a data row. widths are the columns' pixel widths in column
// order, chosen so that every column fits the fixed window without scrolling sideways.
TableSchema frameTableSchema(FrameTable table, GridSchema grid, const QList<int> &widths);

// A check-box cell (or attribute) that says yes: "Y" after trimming, in any case.
bool isTicked(const QString &cell);

// Builds a column of a frame table.
ColumnDescriptor frameColumn(ColumnKind kind, const char *attribute, int headerEntry,
                             std::optional<QString> absentText = QString());

// The cells of a receive row that decide its bytes, as data columns (-1 for the fast-packet
// column of J1939), and the messages of its rules.
struct ReceiveByteRules
{
    int transportProtocol = -1;
    int fastPacket = -1;
    int startByte = -1;
    int byteCount = -1;
    int bothFilledEntry = -1;     // "!! Start Byte and Number Bytes must be both compiled"
    int singleFrameSumEntry = -1; // "!! The Number Bytes plus Start Byte must be minor of 9"
    int transportStartEntry = -1; // "!! Start Byte must be between 0 and 1785"
    int transportSumEntry = -1;   // "!! Start Byte plus Number Bytes must be between 0 and 1785"
    int fastStartEntry = -1;      // "!! Start Byte must be between 0 and 223"
    int fastSumEntry = -1;        // "!! Start Byte plus Number Bytes must be between 0 and 223"
};

// Data Page holds "0" or "1" (blanks around it allowed); anything else would land on the
// identifier's priority bits.
RowCheck dataPageCheck(int column, int suffixEntry);
// Start Byte and N° Byte of a receive row by its kind: transport protocol (up to 1785 bytes),
// fast packet (NMEA 2000, up to 223) or a single frame of 8 bytes (both empty, or both whole
// numbers of 0 or more that end within the frame).
RowCheck receiveBytesCheck(const ReceiveByteRules &rules);
// The bytes a receive row takes in the data area, once it passed receiveBytesCheck.
qint64 receiveRowBytes(const ReceiveByteRules &rules, const TableGrid &grid, int row);
// The running total of the bytes of the rows checked so far stays within the area, else
// the table-wide message (no row number) with the limit appended. rowBytes gives a row's bytes.
RowCheck runningTotalCheck(std::function<qint64(const TableGrid &, int)> rowBytes, qint32 limit, int suffixEntry);
// The bytes a transmit row takes: its Num Byte.
std::function<qint64(const TableGrid &, int)> transmitRowBytes(int byteCountColumn);
// Send Timer 1-65535 ms when On Timer is ticked.
RowCheck sendTimerCheck(int onTimerColumn, int sendTimerColumn, int suffixEntry);

// One row of a frame table file, its cells by meaning; a cell the table does not have stays
// empty (Data Page on NMEA 2000, Fast Packet on J1939).
struct FrameRow
{
    QString priority;
    QString dataPage;
    QString pgn;
    QString sourceAddress;
    QString transportProtocol;
    QString fastPacket;
    QString startByte;
    QString byteCount;
    QString cancelData;
    QString onRequest;
    QString onDataChange;
    QString onTimer;
    QString sendTimer;
};

// Every row of a frame table file in file order, read through the table's schema as its
// window reads it (the same columns and absent-attribute texts) but up to the bank's 512
// rows. An older transmit row's T_Type gives the sending mode the device has always taken
// from it: "ON DATA CHANGE" (any case) ticks Data Change, any other text ticks On Timer. A
// missing file has no rows; a file that does not load whole (damaged, or more rows than the
// bank holds) is an error.
Result<QList<FrameRow>> readFrameTable(ModelType type, FrameTable table, const ProjectState &project);

} // namespace tessaro::tables::frames
