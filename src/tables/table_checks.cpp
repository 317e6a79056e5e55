/*
 * Builds the row and table checks of a table, prepares a table for one showing or run, and runs
 * its checks. prepareTable computes the limits from the project first, then runs the schema's
 * prepare function on a copy. runChecks reads those limits through the context at check time and
 * turns the first RowFailure into a user-facing CheckFailure.
 */
#include "tables/table_checks.h"

#include "common/number_conversion.h"
#include "lang/text_table.h"
#include "project/workspace.h"

#include <QDir>

namespace tessaro::tables {

namespace {

// The maximum is a function of the context, so a limit-based top is read each time the check runs
// rather than when the check is built.
RowCheck makeRangeCheck(int column, qint32 minimum, std::function<qint32(const CheckContext &)> maximum,
                        int suffixEntry, bool appendLimit)
{
    return [=](const TableGrid &grid, int row, CheckContext &context) -> std::optional<RowFailure> {
        const qint32 value = wholeNumberOrMinusOne(grid.cell(row, column));
        const qint32 top = maximum(context);
        // Example: minimum 1, top 256, value 300: this fails, and with appendLimit the message
        // ends in "256".
        if (value >= minimum && value <= top)
            return std::nullopt;
        RowFailure failure;
        failure.suffixEntry = suffixEntry;
        failure.column = column;
        if (appendLimit)
            failure.appendedLimit = top;
        return failure;
    };
}

} // namespace

RowCheck rangeCheck(int column, qint32 minimum, qint32 maximum, int suffixEntry, bool appendLimit)
{
    return makeRangeCheck(
        column, minimum, [maximum](const CheckContext &) { return maximum; }, suffixEntry, appendLimit);
}

// maximumLimit names an entry of the context's limits, which come from the project at each
// showing.
RowCheck rangeCheck(int column, qint32 minimum, const QString &maximumLimit, int suffixEntry, bool appendLimit)
{
    return makeRangeCheck(
        column, minimum, [maximumLimit](const CheckContext &c) { return c.limit(maximumLimit); }, suffixEntry,
        appendLimit);
}

QString projectFile(const ProjectState &project, const QString &fileName)
{
    const QString path = project.filePath(fileName);
    if (!path.isEmpty())
        return path;
    // Used when the project records no path for the file.
    return QDir(project.folder()).filePath(fileName);
}

bool CheckContext::columnShown(int grid, int column) const
{
    // Without a schema, or with a grid out of range, a column counts as shown; a column out of
    // range counts as hidden.
    if (!schema || grid < 0 || grid >= schema->grids.size())
        return true;
    const QList<ColumnDescriptor> &columns = schema->grids.at(grid).columns;
    if (column < 0 || column >= columns.size())
        return false;
    // A column must be both visible and not of Hidden kind.
    return columns.at(column).visible && columns.at(column).kind != ColumnKind::Hidden;
}

CheckContext makeCheckContext(const TableSchema &schema, const ProjectState &project, const TextTable &texts)
{
    CheckContext context;
    context.texts = &texts;
    if (schema.limits)
        context.limits = schema.limits(project);
    return context;
}

PreparedTable prepareTable(const TableSchema &schema, const ProjectState &project, const TextTable &texts)
{
    // The schema is copied here, so the prepare function changes this copy and never the caller's
    // schema.
    PreparedTable prepared{schema, makeCheckContext(schema, project, texts)};
    if (schema.prepare)
        schema.prepare(prepared.schema, prepared.context, project);
    // A pointer into prepared.schema would not follow the struct when it is copied or moved.
    prepared.context.schema = nullptr; // set to the schema in use each time the checks run
    return prepared;
}

std::optional<CheckFailure> runChecks(const TableSchema &schema, const TableData &data, CheckContext &context)
{
    context.schema = &schema;
    // With no text table, every entry reads as empty.
    auto text = [&context](int entry) { return context.texts ? context.texts->text(entry) : QString(); };
    // Only grids present in both the schema and the data are walked.
    for (qsizetype g = 0; g < schema.grids.size() && g < data.size(); ++g) {
        const GridSchema &gridSchema = schema.grids.at(g);
        const TableGrid &grid = data.at(g);
        const int used = usedRowCount(gridSchema, grid);
        for (int row = 0; row < used; ++row) {
            for (const RowCheck &check : gridSchema.checks) {
                const std::optional<RowFailure> failure = check(grid, row, context);
                if (!failure)
                    continue;
                // The row number is counted from 1. For example, row index 4 yields the grid's
                // prefix text followed by "5".
                QString message = failure->withoutRowNumber
                                      ? QString()
                                      : text(gridSchema.errorPrefixEntry) + QString::number(row + 1);
                // A suffix entry of 0 or more takes precedence over suffixText.
                message += failure->suffixEntry >= 0 ? text(failure->suffixEntry) : failure->suffixText;
                if (failure->appendedLimit)
                    message += QString::number(*failure->appendedLimit);
                return CheckFailure{message, int(g), row, failure->column};
            }
        }
    }
    // These run only when every row of every grid has passed, and their failures carry no
    // position.
    for (const TableCheck &check : schema.tableChecks) {
        if (std::optional<QString> message = check(data, context))
            return CheckFailure{*message, -1, -1, -1};
    }
    return std::nullopt;
}

} // namespace tessaro::tables
