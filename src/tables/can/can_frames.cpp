/*
 * Defines the CAN receive and send frame tables and ties them to their byte-mapping files.
 * makeSchema builds one schema per direction: the grid's columns, the row checks run on OK, the
 * text entries and an afterSave hook. loadFrameRows loads a stored frame file through that same
 * schema for readers outside the window, and it refuses a partial load. After a frame table is
 * saved, keepInfoInStep rebuilds the mapping file's rows so that each frame keeps its own mapping,
 * using the origin each grid row carries back to the file row it was loaded from.
 */
#include "tables/can/can_frames.h"

#include "common/atomic_file.h"
#include "common/number_conversion.h"
#include "project/workspace.h"
#include "tables/can/can_byte_mapping.h"
#include "tables/table_checks.h"
#include "tables/table_file.h"

#include <QFileInfo>

namespace tessaro::tables::can {

namespace {

// The text table entries of a direction's frame table.
struct FrameEntries
{
    // The constants below fill these members by position, so this order must match the order of
    // their numbers.
    int title, caption, ok, cancel, deleteRow, insertRow;
    int number; // header of the row-number column; the data column headers follow it
    int errorPrefix;
    int typeMissing, standardRange, extendedRange, dimensionRange, timeRange;
    int deleteQuestion;
};

// Worked example for receive: number is 302, so the five data column headers are 303 to 307 and
// errorPrefix follows at 308. Send has six data columns, 322 to 327, then 328.
constexpr FrameEntries kReceiveEntries{296, 297, 298, 299, 300, 301, 302, 308, 309, 310, 311, 312, 313, 314};
constexpr FrameEntries kSendEntries{315, 316, 317, 318, 319, 320, 321, 328, 329, 330, 331, 332, 333, 334};

ColumnDescriptor column(ColumnKind kind, const char *attribute, int headerEntry, QStringList list = {})
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = QString::fromLatin1(attribute);
    descriptor.headerEntry = headerEntry;
    descriptor.listEntries = std::move(list);
    return descriptor; // absentText stays nullopt: every attribute is required
}

// Check 1 and 2: a type, and a Cob-ID that fits it. Text that is not a whole number, or a
// negative one, fails the Cob-ID check like one above the range.
RowCheck typeAndCobIdCheck(const FrameEntries &entries)
{
    // The type is checked first, so a row with a blank Type reports only the missing type, even
    // when its Cob-ID is also bad.
    return [entries](const TableGrid &grid, int row, CheckContext &) -> std::optional<RowFailure> {
        const CanFrameType type = canFrameType(grid.cell(row, ColumnType));
        if (type == CanFrameType::None)
            return RowFailure{entries.typeMissing, std::nullopt, ColumnType, {}};
        const qint32 cobId = wholeNumberOrMinusOne(grid.cell(row, ColumnCobId));
        const bool standard = type == CanFrameType::Standard;
        // Example: Standard allows 0 to 0x7FF (2047), so 2048 fails with the standard message.
        // Extended allows up to 0x1FFFFFFF. A non-number becomes -1 and fails either range.
        if (cobId < 0 || cobId > (standard ? kMaxStandardCobId : kMaxExtendedCobId))
            return RowFailure{standard ? entries.standardRange : entries.extendedRange, std::nullopt, ColumnCobId, {}};
        return std::nullopt;
    };
}

TableSchema makeSchema(ModelType type, CanDirection direction)
{
    const bool receive = direction == CanDirection::Receive;
    const FrameEntries &e = receive ? kReceiveEntries : kSendEntries;

    GridSchema grid;
    grid.objectName = receive ? QStringLiteral("ASG_CAN_Rec") : QStringLiteral("ASG_CAN_Send");
    grid.groupElement = receive ? QStringLiteral("Receive_Frames") : QStringLiteral("Send_Frames");
    grid.rowCount = kFrameRows;
    grid.numberHeaderEntry = e.number;
    grid.keyColumn = ColumnCobId;
    // This column order must match the FrameColumn, ReceiveColumn and SendColumn values, because
    // the checks, timeColumn and the width below address columns by those indices.
    grid.columns = {
        column(ColumnKind::Number, "Cob_Id", e.number + 1),
        column(ColumnKind::List, "Type", e.number + 2, {kStandardTypeText, kExtendedTypeText}),
        column(ColumnKind::Number, "Dimension", e.number + 3),
    };
    // Receive adds TimeOut and Mnemonic (5 data columns), and send adds Send_Type, Timer_Send and
    // Mnemonic (6), so the header entries run to number + 5 or number + 6.
    if (receive) {
        grid.columns << column(ColumnKind::Number, "TimeOut", e.number + 4)
                     << column(ColumnKind::Mnemonic, "Mnemonic", e.number + 5);
    } else {
        grid.columns << column(ColumnKind::List, "Send_Type", e.number + 4, {kOnDataChangeText, kOnTimerText})
                     << column(ColumnKind::Number, "Timer_Send", e.number + 5)
                     << column(ColumnKind::Mnemonic, "Mnemonic", e.number + 6);
    }
    grid.columns[ColumnCobId].width = 110; // room for a 29-bit identifier written "$18FF0001"
    grid.errorPrefixEntry = e.errorPrefix;
    // Each row is checked in this order: type and Cob-ID, then Dimension within 1 to 8, then the
    // time-out or send period within 0 to 10000000 ms.
    grid.checks = {
        typeAndCobIdCheck(e),
        rangeCheck(ColumnDimension, 1, kMaxDataBytes, e.dimensionRange),
        rangeCheck(timeColumn(direction), 0, kMaxFrameTime, e.timeRange),
    };

    TableSchema schema;
    schema.fileName = framesFile(direction);
    schema.rootElement = receive ? QStringLiteral("PROFINET_to_Receive_CAN") : QStringLiteral("PROFINET_to_Send_CAN");
    schema.grids = {grid};
    schema.texts.title = e.title;
    schema.texts.caption = e.caption;
    schema.texts.ok = e.ok;
    schema.texts.cancel = e.cancel;
    schema.texts.deleteRow = e.deleteRow;
    schema.texts.insertRow = e.insertRow;
    schema.texts.deleteQuestion = e.deleteQuestion;
    schema.windowObjectName = receive ? QStringLiteral("FCAN_Rec_Frames") : QStringLiteral("FCAN_Send_Frame");
    const QString swVersion = catalogue::record(type).swVersion;
    // Runs after the frame file is written. The schema has one grid, so the first entry is the
    // saved frame table; with no data there is nothing to keep in step.
    schema.afterSave = [direction, swVersion](const TableData &saved, const ProjectState &project) -> Status {
        if (saved.isEmpty())
            return Status::success();
        return keepInfoInStep(direction, saved.first(), project, swVersion);
    };
    return schema;
}

// The mapping row a frame keeps: its own when it came from the file, else none.
RowAttributes keptRow(int origin, const QList<RowAttributes> &rows)
{
    // An origin outside the rows read, such as that of a frame inserted in the window, gets a row
    // with B1 to B8 all 65535.
    return origin >= 0 && origin < rows.size() ? rows.at(origin) : unmappedInfoRow();
}

bool sameRow(const RowAttributes &a, const RowAttributes &b)
{
    return a.items() == b.items();
}

} // namespace

QString framesFile(CanDirection direction)
{
    return direction == CanDirection::Receive ? kReceiveFramesFile : kSendFramesFile;
}

QString infoFile(CanDirection direction)
{
    return direction == CanDirection::Receive ? kReceiveInfoFile : kSendInfoFile;
}

int timeColumn(CanDirection direction)
{
    return direction == CanDirection::Receive ? int(ColumnTimeOut) : int(ColumnTimerSend);
}

CanFrameType canFrameType(QStringView typeText)
{
    // The text is trimmed and upper-cased before the compare, so "2.0a (11 bits)" is Standard,
    // while "2.0B (29 bits)" or any other non-blank text is Extended.
    const QString type = typeText.trimmed().toString().toUpper();
    if (type.isEmpty())
        return CanFrameType::None;
    return type == QStringLiteral("2.0A (11 BITS)") ? CanFrameType::Standard : CanFrameType::Extended;
}

TableSchema receiveFramesSchema(ModelType type)
{
    return makeSchema(type, CanDirection::Receive);
}

TableSchema sendFramesSchema(ModelType type)
{
    return makeSchema(type, CanDirection::Send);
}

TableSchema framesSchema(ModelType type, CanDirection direction)
{
    return makeSchema(type, direction);
}

Result<CanFrameRows> loadFrameRows(ModelType type, CanDirection direction, const ProjectState &project)
{
    // The frame schemas compute nothing from the project, so the schema as built is the
    // schema as shown.
    const TableSchema schema = framesSchema(type, direction);
    TableData data = makeTableData(schema);
    const TableLoad load = loadTable(schema, projectFile(project, schema.fileName), data);
    // A partial load is an error. It keeps the load's own error when there is one and otherwise
    // starts from a default Error; either way the message is the load's and the file is the frame
    // file's name.
    if (!load.complete()) {
        Error error = load.status.ok() ? Error() : load.status.error();
        error.message = load.message();
        error.file = schema.fileName;
        return error;
    }
    // count runs over the leading grid rows whose origin is 0 or more, which are the rows read
    // from the file, and it stops at the first row without one.
    CanFrameRows rows{data.first(), 0};
    while (rows.count < rows.grid.rowCount() && rows.grid.origin(rows.count) >= 0)
        ++rows.count;
    return rows;
}

Status keepInfoInStep(CanDirection direction, const TableGrid &saved, const ProjectState &project,
                      const QString &swVersion)
{
    const QString path = projectFile(project, infoFile(direction));
    // Without a mapping file there is no row to keep in step, and none is created.
    if (!QFileInfo::exists(path))
        return Status::success();
    int frames = 0;
    // Frames are counted up to the first row with an empty Cob-ID.
    while (frames < saved.rowCount() && !saved.cell(frames, ColumnCobId).isEmpty())
        ++frames;

    auto rows = readInfoRows(path);
    // A mapping file that cannot be read is left untouched, and the save reports the problem under
    // the mapping file's name.
    if (!rows) {
        Error error(QStringLiteral("%1 could not be kept in step with the frames and is left as it was: %2")
                        .arg(infoFile(direction), rows.error().message));
        error.file = infoFile(direction);
        return error;
    }
    // Nothing moved when every frame finds its own mapping at its place in the file (a frame
    // beyond the file's rows has none there, which is what a new frame needs).
    QList<RowAttributes> kept;
    kept.reserve(frames);
    bool moved = false;
    const RowAttributes unmapped = unmappedInfoRow();
    // Example: file rows A, B, C. Deleting the second frame leaves origins 0, 2, so kept is A, C,
    // and row 1 compares C with B, which marks a move. Appending a frame after C gives origins 0,
    // 1, 2, -1; every row matches (unmapped against unmapped for the last), so nothing is written.
    for (int row = 0; row < frames; ++row) {
        kept.append(keptRow(saved.origin(row), rows.value()));
        if (!sameRow(kept.last(), row < rows->size() ? rows->at(row) : unmapped))
            moved = true;
    }
    if (!moved)
        return Status::success();
    // The rebuilt rows replace the file through writeFileAtomically, with the root and version
    // comment that infoFileBytes writes for the direction.
    return writeFileAtomically(path, infoFileBytes(direction, kept, swVersion));
}

} // namespace tessaro::tables::can
