#pragma once

#include "common/result.h"
#include "tables/table_grid.h"

#include <QByteArray>

namespace tessaro::tables {

// What a load left out: the row elements of the file that no grid shows (beyond R, after
// the error that ended the loading, in a repeated group or in a file that does not begin
// with its root), and why, one sentence each.
struct LoadShortfall
{
    int rowsNotShown = 0;
    QStringList reasons;
};

// Fills data (prepared by the caller, every cell at its start text) from a table file: the
// n-th row element of a grid goes into row n, rows beyond the grid's row count are not
// loaded. A missing file is not an error. The document element is the root (a declaration or
// comments may come first). Malformed XML (names XML does not allow and nesting deeper than
// kMaxXmlDepth included) or an absent required attribute ends the loading with the error;
// the rows loaded up to then stay. A file that is not a regular file or is larger than
// kMaxProjectFileSize is refused unread. The file is read as a stream, which keeps the
// showing of a large table quick. What was left out goes into shortfall when one is given.
Status loadTableFile(const TableSchema &schema, const QString &path, TableData &data,
                     LoadShortfall *shortfall = nullptr);
Status loadTableBytes(const TableSchema &schema, const QByteArray &bytes, TableData &data, const QString &fileName,
                      LoadShortfall *shortfall = nullptr);

// How a table file loaded: whole, or not, with the reasons and the rows the grids do not show.
struct TableLoad
{
    QString fileName;
    Status status; // the error that ended the loading, if any
    LoadShortfall shortfall;

    // Every row of the file is in the grids: saving loses nothing.
    bool complete() const { return status.ok() && shortfall.rowsNotShown == 0 && shortfall.reasons.isEmpty(); }
    // "FILE was not loaded completely (N rows not shown): REASONS", one line.
    QString message() const;
};

// loadTableFile with everything the window and the command line need to tell a file that did
// not load whole.
TableLoad loadTable(const TableSchema &schema, const QString &path, TableData &data);

// The question OK asks before it replaces a file that did not load whole.
QString incompleteSaveQuestion(const QString &fileName);

// The version the SW_VERSION comment carries: the schema's own or else the model's.
inline QString tableSwVersion(const TableSchema &schema, const QString &modelVersion)
{
    return schema.swVersion.isEmpty() ? modelVersion : schema.swVersion;
}

// The file rebuilt from scratch: root, the SW_VERSION comment, (group elements,) one row
// element per saved row (savedRowCount) with the columns that have an attribute in column
// order, passed through the grid's saveRow hook. Written with a
// stream writer because the DOM does not keep the order of attributes.
QByteArray tableFileBytes(const TableSchema &schema, const TableData &data, const QString &swVersion);
// Replaces the file whole (atomic write).
Status saveTableFile(const TableSchema &schema, const TableData &data, const QString &swVersion, const QString &path);

} // namespace tessaro::tables
