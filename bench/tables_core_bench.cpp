/*
 * Times the table file round trip on the 512-row bench schema: loading alone, serializing alone,
 * and load, check and save together. writeFullTable fills every cell from benchCellText and saves
 * the file once into a temporary folder; the benchmarks then read and rewrite that file, and the
 * folder is removed when each benchmark returns.
 */
#include "lang/text_table.h"
#include "tables/table_checks.h"
#include "tables/table_file.h"
#include "tables_bench_schema.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

using namespace tessaro;
using namespace tessaro::tables;

namespace {

// Returns the saved file's path, or an empty string if saving failed; only grid 0 is filled,
// across the 20 columns the schema defines.
QString writeFullTable(const TableSchema &schema, const QTemporaryDir &folder)
{
    const QString path = QDir(folder.path()).filePath(schema.fileName);
    TableData full = makeTableData(schema);
    for (int row = 0; row < schema.grids.first().rowCount; ++row)
        for (int column = 0; column < 20; ++column)
            full[0].setCell(row, column, bench::benchCellText(schema, row, column));
    if (!saveTableFile(schema, full, QStringLiteral("1.102"), path))
        return {};
    return path;
}

// The parts of the round trip on their own.
void BM_TableFileLoad(benchmark::State &state)
{
    const TableSchema schema = bench::benchTableSchema(512);
    QTemporaryDir folder;
    const QString path = writeFullTable(schema, folder);
    for (auto _ : state) {
        // A fresh TableData each iteration makes every load start from the empty table
        // makeTableData gives, not from the cells of the previous load.
        TableData data = makeTableData(schema);
        if (!loadTableFile(schema, path, data))
            state.SkipWithError("load failed");
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_TableFileLoad)->Unit(benchmark::kMillisecond);

void BM_TableFileSerialize(benchmark::State &state)
{
    const TableSchema schema = bench::benchTableSchema(512);
    QTemporaryDir folder;
    const QString path = writeFullTable(schema, folder);
    // The file is loaded once before the loop, so only tableFileBytes is timed.
    TableData data = makeTableData(schema);
    if (!loadTableFile(schema, path, data))
        state.SkipWithError("load failed");
    for (auto _ : state)
        benchmark::DoNotOptimize(tableFileBytes(schema, data, QStringLiteral("1.102")));
}
BENCHMARK(BM_TableFileSerialize)->Unit(benchmark::kMillisecond);

// Load, check and save of a full 512-row, 20-column table file: what OK and the next
// showing of a table window cost beside the widgets.
void BM_TableFileRoundTrip(benchmark::State &state)
{
    const TableSchema schema = bench::benchTableSchema(512);
    QTemporaryDir folder;
    const QString path = writeFullTable(schema, folder);
    if (path.isEmpty()) {
        state.SkipWithError("cannot write the table file");
        return;
    }
    const TextTable texts;
    for (auto _ : state) {
        TableData data = makeTableData(schema);
        if (!loadTableFile(schema, path, data)) {
            state.SkipWithError("load failed");
            return;
        }
        CheckContext context;
        context.texts = &texts;
        // A true result from runChecks is a failure; the texts from benchCellText are chosen so
        // that every range check passes.
        if (runChecks(schema, data, context)) {
            state.SkipWithError("check failed");
            return;
        }
        // Saving to the same path means each iteration loads what the previous one wrote.
        if (!saveTableFile(schema, data, QStringLiteral("1.102"), path)) {
            state.SkipWithError("save failed");
            return;
        }
        benchmark::DoNotOptimize(data);
    }
}
BENCHMARK(BM_TableFileRoundTrip)->Unit(benchmark::kMillisecond);

} // namespace
