#pragma once

#include "common/result.h"
#include "tables/table_grid.h"

#include <QByteArray>

namespace tessaro::tables {

// A table as a spreadsheet sees it: one CSV record per saved row, the header naming the XML
// attributes. With several grids a first column "grid" names each row's group element and
// the header holds every grid's attributes (a cell of a column its grid lacks stays empty).
// Columns without attribute are not in the file and so not in the CSV either.
QByteArray tableCsvBytes(const TableSchema &schema, const TableData &data);

// Fills data (prepared by the caller, every cell at its start text) from CSV in the form
// tableCsvBytes writes. Columns may come in any order and may be left out (their cells keep
// the start text); the rows of each grid are taken in order. Refused, with a message naming
// the place: an unknown column or grid, a row whose grid lacks one of its non-empty columns,
// more rows than the grid holds, a text longer than its column takes, and a row with an empty
// key followed by further rows of its grid (the file would end at it and lose them).
Status readTableCsv(const TableSchema &schema, const QByteArray &bytes, TableData &data);

} // namespace tessaro::tables
