#pragma once

#include "common/result.h"
#include "project/model_catalogue.h"
#include "tables/table_grid.h"
#include "tables/table_schema.h"

#include <QString>

namespace tessaro {
class ProjectState;
}

namespace tessaro::tables::can {

// The frames a CAN gateway takes from the bus (receive) or puts on it (send).
enum class CanDirection { Receive, Send };

inline const QString kReceiveFramesFile = QStringLiteral("CAN_Rec_Frames.xml");
inline const QString kSendFramesFile = QStringLiteral("CAN_Send_Frames.xml");
inline const QString kReceiveInfoFile = QStringLiteral("CAN_Rec_Info.xml");
inline const QString kSendInfoFile = QStringLiteral("CAN_Send_Info.xml");

inline constexpr int kFrameRows = 500;
inline constexpr qint32 kMaxStandardCobId = 0x7FF;
inline constexpr qint32 kMaxExtendedCobId = 0x1FFFFFFF;
inline constexpr qint32 kMaxFrameTime = 10000000; // time-out and send period, ms
inline constexpr int kMaxDataBytes = 8;

inline const QString kStandardTypeText = QStringLiteral("2.0A (11 bits)");
inline const QString kExtendedTypeText = QStringLiteral("2.0B (29 bits)");
inline const QString kOnDataChangeText = QStringLiteral("On Data Change");
inline const QString kOnTimerText = QStringLiteral("On Timer");

// Data columns shared by both frame tables.
enum FrameColumn { ColumnCobId = 0, ColumnType, ColumnDimension };
// The remaining data columns of the receive table ...
enum ReceiveColumn { ColumnTimeOut = 3, ColumnReceiveMnemonic };
// ... and of the send table.
enum SendColumn { ColumnSendType = 3, ColumnTimerSend, ColumnSendMnemonic };

QString framesFile(CanDirection direction);
QString infoFile(CanDirection direction);
// The data column holding the receive time-out or the send period.
int timeColumn(CanDirection direction);

// What a Type cell means. The one rule for checks, windows and the compile alike: the text
// trimmed and upper-cased "2.0A (11 BITS)" is a standard frame, any other text that is not
// blank an extended one, a blank text no type at all.
enum class CanFrameType { None, Standard, Extended };
CanFrameType canFrameType(QStringView typeText);

// CAN_Rec_Frames.xml and CAN_Send_Frames.xml: 500 rows up to the first empty Cob-ID, every
// attribute required. Saving a frame table keeps the matching mapping file in step when
// frames were inserted or deleted (see keepInfoInStep).
TableSchema receiveFramesSchema(ModelType type);
TableSchema sendFramesSchema(ModelType type);
TableSchema framesSchema(ModelType type, CanDirection direction);

// Every row element of a stored frame file, in file order, as its window loads them (a
// missing file has none). A file that does not load whole is an error: nothing that reads
// it may act on a part of it.
struct CanFrameRows
{
    TableGrid grid;
    int count = 0; // rows of the file, the first rows of grid
};
Result<CanFrameRows> loadFrameRows(ModelType type, CanDirection direction, const ProjectState &project);

// After a frame table was saved: rewrites the direction's mapping file, when it exists and
// frames were inserted or deleted, so that each frame keeps its own mapping row (inserted
// frames unmapped, the rows of deleted frames gone). The file stays as it is otherwise.
Status keepInfoInStep(CanDirection direction, const TableGrid &saved, const ProjectState &project,
                      const QString &swVersion);

} // namespace tessaro::tables::can
