#pragma once

#include "common/result.h"
#include "tables/table_grid.h"

#include <QByteArray>

namespace tessaro::tables {

// Fills data (cleared by the caller) from a table file: the n-th row element of a grid goes
// into row n, rows beyond the grid's row count are not loaded. A missing file is not an error.
// The document element is the root (a declaration or comments may come first). Malformed XML
// (names XML does not allow and nesting deeper than kMaxXmlDepth included) or an absent
// required attribute ends the loading with the error; the rows loaded up to then stay. A file
// that is not a regular file or is larger than kMaxProjectFileSize is refused unread. The
// file is read as a stream, which keeps the showing of a large table quick.
Status loadTableFile(const TableSchema &schema, const QString &path, TableData &data);
Status loadTableBytes(const TableSchema &schema, const QByteArray &bytes, TableData &data, const QString &fileName);

// The file rebuilt from scratch: root, the SW_VERSION comment, (group elements,) one row
// element per used row with the saved columns as attributes in column order. Written with a
// stream writer because the DOM does not keep the order of attributes.
QByteArray tableFileBytes(const TableSchema &schema, const TableData &data, const QString &swVersion);
// Replaces the file whole (atomic write).
Status saveTableFile(const TableSchema &schema, const TableData &data, const QString &swVersion, const QString &path);

} // namespace tessaro::tables
