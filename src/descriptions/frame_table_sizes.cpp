/*
 * Totals the byte counts of one frame table: frameTableBytes opens a ProjectState on the cleaned
 * project folder, lets the shared frame-table reader load the rows, then walks them in order. An
 * empty count adds the single-frame size where countsWholeFrame allows it; any other count is
 * parsed and added. The first unparsable or negative count ends the walk with an Error from
 * countError, whose row number counts from 1.
 */
#include "descriptions/frame_table_sizes.h"

#include "common/number_conversion.h"
#include "project/workspace.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro::descriptions {

namespace {

using tables::frames::FrameRow;
using tables::frames::isTicked;

// Whether a row without a byte count stands for a whole single frame.
bool countsWholeFrame(FrameTable table, const FrameRow &row)
{
    // Receive rows stand for one whole frame only when they are not sent by transport protocol
    // (and, for NMEA, not by fast packet); transmit rows always do.
    switch (table) {
    case FrameTable::J1939Receive:
        return !isTicked(row.transportProtocol);
    case FrameTable::NmeaReceive:
        return !isTicked(row.transportProtocol) && !isTicked(row.fastPacket);
    case FrameTable::J1939Transmit:
    case FrameTable::NmeaTransmit:
        return true;
    }
    return false;
}

Error countError(const QString &fileName, int rowNumber, const QString &what)
{
    const QString attribute = QStringLiteral("TP_NByte");
    Error error(QStringLiteral("%1, row %2, attribute %3: %4").arg(fileName).arg(rowNumber).arg(attribute, what));
    error.file = fileName;
    error.row = rowNumber;
    error.attribute = attribute;
    return error;
}

} // namespace

QString frameTableFileName(FrameTable table)
{
    return tables::frames::frameTableFile(table);
}

Result<qint64> frameTableBytes(ModelType type, FrameTable table, const QString &projectFolder)
{
    // cleanPath drops a trailing separator so the folder splits into parent and name, e.g.
    // "/p/proj/" gives path "/p" and name "proj", the two parts open takes.
    const QFileInfo folder(QDir::cleanPath(projectFolder));
    ProjectState project;
    project.open(folder.path(), folder.fileName());
    project.setFiles(type);
    const auto rows = tables::frames::readFrameTable(type, table, project);
    if (!rows)
        return rows.error();

    const QString fileName = frameTableFileName(table);
    // Kept in qint64 so many rows of large qint32 counts cannot overflow the sum.
    qint64 total = 0;
    for (int i = 0; i < rows->size(); ++i) {
        const FrameRow &row = rows->at(i);
        // E.g. a J1939 receive row with an empty count and transport protocol unticked adds
        // kSingleFrameBytes; with it ticked, the empty text falls through to the parse below.
        if (row.byteCount.trimmed().isEmpty() && countsWholeFrame(table, row)) {
            total += tables::frames::kSingleFrameBytes;
            continue;
        }
        const std::optional<qint32> bytes = parseWholeNumber(row.byteCount);
        // i + 1 makes the reported row 1-based.
        if (!bytes)
            return countError(fileName, i + 1,
                              QStringLiteral("\"%1\" is not a valid whole number.").arg(row.byteCount));
        if (*bytes < 0)
            return countError(fileName, i + 1, QStringLiteral("a byte count cannot be negative (%1).").arg(*bytes));
        total += *bytes;
    }
    return total;
}

} // namespace tessaro::descriptions
