#pragma once

#include "project/model_catalogue.h"
#include "tables/table_schema.h"

#include <functional>
#include <optional>

namespace tessaro {
class Session;
}

namespace tessaro::tables {

// How a table joins: its module defines a function returning its TableSchema (columns, row
// count, key column, checks, texts), one line in schemaRegistrations() of table_registry.cpp
// names the models that have it, and its window is a TableWindow over that schema. The
// command line's "table check" then covers it without further code.

// A table of a model as the command line checks it on its stored file: the first failure as
// the window would show it, or nullopt when the file passes (a missing file is an empty table).
struct StoredTable
{
    QString fileName;
    const TableSchema *schema = nullptr; // null for a table that is not one grid table file
    std::function<std::optional<QString>(const Session &session)> check;
};

// The tables of a model in the order of its project files.
QList<StoredTable> storedTables(ModelType type);
// The grid table schemas of a model.
QList<const TableSchema *> tableSchemas(ModelType type);

// Path of a table file in the open project.
QString tableFilePath(const Session &session, const QString &fileName);

// The check of a grid table on its stored file: load, then run its checks.
std::optional<QString> checkStoredGridTable(const TableSchema &schema, const Session &session);

} // namespace tessaro::tables
