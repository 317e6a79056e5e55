#pragma once

#include "project/model_catalogue.h"
#include "tables/table_schema.h"

#include <functional>
#include <memory>
#include <optional>

namespace tessaro {
class Session;
}

namespace tessaro::tables {

// How a table joins: its module defines a function returning its TableSchema for a model type
// (columns, row count, key column, checks, texts; see table_schema.h), one line in
// schemaRegistrations() of table_registry.cpp names the models that have it, and its window
// is a TableWindow over that schema. The command line's "table check" and "table save" then
// cover it without further code.

// A table of a model as the command line treats its stored file. check: the first failure as
// the window would show it, or nullopt when the file passes (a missing file is an empty
// table; a file that did not load whole fails). save: what the window's OK does on the
// stored file (load as shown, check, write); the path written or the failure.
struct StoredTable
{
    QString fileName;
    std::shared_ptr<const TableSchema> schema; // null for a table that is not one grid table file
    std::function<std::optional<QString>(const Session &session)> check;
    std::function<Result<QString>(const Session &session)> save;
};

// The tables of a model in the order of its project files.
QList<StoredTable> storedTables(ModelType type);
// The grid table schemas of a model, built for it.
QList<TableSchema> tableSchemas(ModelType type);
// The grid table of a model stored in fileName (case ignored), nullopt when it has none.
std::optional<TableSchema> tableSchema(ModelType type, const QString &fileName);

// Path of a table file in the open project.
QString tableFilePath(const Session &session, const QString &fileName);

// The check of a grid table on its stored file: prepare as a showing does, load (a file that
// did not load whole fails), then run its checks.
std::optional<QString> checkStoredGridTable(const TableSchema &schema, const Session &session);
// OK of the grid table's window on its stored file: prepare, load (a file that did not load
// whole fails and stays as it is), check, write. Returns the path written.
Result<QString> saveStoredGridTable(const TableSchema &schema, const Session &session);

} // namespace tessaro::tables
