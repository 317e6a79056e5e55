/*
 * Loads a CANopen table file the way its window would, for callers that have no window. It finds
 * the model's schema, prepares it against the project so that the area limits are read, and fills
 * fresh table data from the file.
 */
#include "lang/text_table.h"
#include "tables/canopen/canopen_tables.h"
#include "tables/table_checks.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

namespace tessaro::tables::canopen {

Result<ShownTable> loadAsShown(ModelType type, const QString &fileName, const ProjectState &project)
{
    static const TextTable texts; // preparing reads the limits only; no text is used
    const std::optional<TableSchema> schema = tableSchema(type, fileName);
    // The file name is not a table of this model type, as NodeGuard.xml is not for type 24.
    if (!schema)
        return makeError(QStringLiteral("Model type %1 has no table %2.").arg(type).arg(fileName));
    PreparedTable prepared = prepareTable(*schema, project, texts);
    ShownTable shown{std::move(prepared.schema), {}};
    shown.data = makeTableData(shown.schema);
    const TableLoad load = loadTable(shown.schema, projectFile(project, fileName), shown.data);
    // A partial load is refused with the file name attached, so no caller works on half a table.
    if (!load.complete()) {
        Error error(load.message());
        error.file = fileName;
        return error;
    }
    return shown;
}

} // namespace tessaro::tables::canopen
