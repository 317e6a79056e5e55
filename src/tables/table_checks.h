#pragma once

#include "tables/table_grid.h"

#include <optional>

namespace tessaro::tables {

// The first failing check of a table: the message as the error box shows it and where it is.
struct CheckFailure
{
    QString message;
    int grid = -1;   // -1 for a table-wide check
    int row = -1;    // row index from 0, -1 for a table-wide check
    int column = -1; // data column, -1 when the check names none
};

// The context for checking a table of the open project: its texts and its limits.
CheckContext makeCheckContext(const TableSchema &schema, const ProjectState &project, const TextTable &texts);

// Path of a file in the project folder (ParGen.xml for a prepare function, a table file).
QString projectFile(const ProjectState &project, const QString &fileName);

// A table as one showing (or one "table check") sees it: the schema after its prepare
// function ran, and the context of its checks with the limits of this time.
struct PreparedTable
{
    TableSchema schema;
    CheckContext context;
};

// What every showing of a table and every command-line run on it computes from the project,
// in one place: the limits, then the schema's prepare function on a copy of the schema.
PreparedTable prepareTable(const TableSchema &schema, const ProjectState &project, const TextTable &texts);

// Walks the used part of each grid, in tab order, row by row, each row's checks in their
// order, then the table-wide checks; stops at the first failure.
std::optional<CheckFailure> runChecks(const TableSchema &schema, const TableData &data, CheckContext &context);

} // namespace tessaro::tables
