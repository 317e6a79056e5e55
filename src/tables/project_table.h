#pragma once

#include "tables/table_checks.h"
#include "tables/table_file.h"

namespace tessaro::tables {

// A table as every reader of its file sees it: the schema prepared for the project (what a
// showing computes), the rows loaded from the file and how the file loaded. The window, the
// compiler and the other readers of a table file go through here, so they all see the same
// per-model columns and rows.
struct ProjectTable
{
    PreparedTable prepared;
    TableData data;
    TableLoad load;

    // Rows of a grid that hold a row element of the file (the loaded rows come first).
    int loadedRows(int grid) const;
    // Row elements the file holds for all grids together, shown or not. Only meaningful when
    // the file was well-formed (see fileReadable).
    int fileRowElements() const;
    // False when the file could not be opened or is not well-formed XML; a row element that
    // lacks a required attribute or rows beyond the grids still leave it readable.
    bool fileReadable() const;
};

// Prepares the schema for the project and loads the table's file from the project folder.
ProjectTable loadProjectTable(const TableSchema &schema, const ProjectState &project, const TextTable &texts);
// Loads a table file with the schema as it stands (no preparation): for readers that only
// count or list rows.
ProjectTable loadTableAt(const TableSchema &schema, const QString &path);

} // namespace tessaro::tables
