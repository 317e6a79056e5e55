#include "tables/project_table.h"

namespace tessaro::tables {

int ProjectTable::loadedRows(int grid) const
{
    if (grid < 0 || grid >= data.size())
        return 0;
    const TableGrid &rows = data.at(grid);
    int count = 0;
    while (count < rows.rowCount() && rows.origin(count) >= 0)
        ++count;
    return count;
}

int ProjectTable::fileRowElements() const
{
    int count = load.shortfall.rowsNotShown;
    for (int grid = 0; grid < data.size(); ++grid)
        count += loadedRows(grid);
    // The row whose attribute was missing holds an origin and is counted among those not shown.
    if (!load.status.ok() && !load.status.error().attribute.isEmpty())
        --count;
    return count;
}

bool ProjectTable::fileReadable() const
{
    // Only a row element without a required attribute gives an error that names an attribute.
    return load.status.ok() || !load.status.error().attribute.isEmpty();
}

ProjectTable loadProjectTable(const TableSchema &schema, const ProjectState &project, const TextTable &texts)
{
    ProjectTable table{prepareTable(schema, project, texts), {}, {}};
    table.data = makeTableData(table.prepared.schema);
    table.load = loadTable(table.prepared.schema, projectFile(project, schema.fileName), table.data);
    return table;
}

ProjectTable loadTableAt(const TableSchema &schema, const QString &path)
{
    ProjectTable table;
    table.prepared.schema = schema;
    table.data = makeTableData(schema);
    table.load = loadTable(schema, path, table.data);
    return table;
}

} // namespace tessaro::tables
