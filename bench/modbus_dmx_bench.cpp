/*
 * Times compiling full Modbus master tables, serial and TCP, into banks, and the load, check and
 * save that OK runs on the serial table. BenchProject makes a temporary folder with
 * PROJECTS/bench/bin, opens the project there for a model type and writes the table file into it.
 * compileFull then compiles that project once per iteration and reports the table's row count as a
 * counter.
 */
#include "compiler/compiler.h"
#include "lang/text_table.h"
#include "modbus_dmx_bench_support.h"
#include "tables/modbus/modbus_master_table.h"
#include "tables/table_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tessaro;

struct BenchProject
{
    QTemporaryDir dir;
    ProjectState project;

    BenchProject(ModelType type, const QString &table, const QByteArray &content)
    {
        // The bin folder is made before the project opens, and the table is written into
        // project.folder(), so the file can only follow open and setFiles.
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/bench/bin"));
        project.open(QDir(dir.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("bench"));
        project.setFiles(type);
        QFile file(QDir(project.folder()).filePath(table));
        if (file.open(QIODevice::WriteOnly))
            file.write(content);
    }
};

void compileFull(benchmark::State &state, ModelType type, const QString &table, const QByteArray &content,
                 quint32 records)
{
    BenchProject bench(type, table, content);
    for (auto _ : state) {
        // A compile error ends the run with its message; DoNotOptimize on the bank count keeps the
        // result from being discarded.
        auto banks = compiler::Compile(type, bench.project);
        if (!banks) {
            state.SkipWithError(banks.error().message.toUtf8().constData());
            break;
        }
        benchmark::DoNotOptimize(banks->size());
    }
    // records is the row count the caller passes (512 + 512 or 480 + 480), not a count taken from
    // the banks.
    state.counters["records"] = records;
}

// Model type 4 with 512 read and 512 write requests: table read as the window reads it,
// converted, checked against the areas and laid out behind the general block.
void BM_CompileFullSerialTable(benchmark::State &state)
{
    compileFull(state, 4, QStringLiteral("ModbusM_SetAccess.xml"), bench::fullSerialTable(), 1024);
}
BENCHMARK(BM_CompileFullSerialTable)->Unit(benchmark::kMillisecond);

// Model type 11 with 480 + 480 requests into the 960-record bank2.bin.
void BM_CompileFullTcpTable(benchmark::State &state)
{
    compileFull(state, 11, QStringLiteral("ModbusTCPM_SetAccess.xml"), bench::fullTcpTable(), 960);
}
BENCHMARK(BM_CompileFullTcpTable)->Unit(benchmark::kMillisecond);

// What OK does on a 512 + 512-row file as "table save" runs it: prepare, load, check, write.
void BM_SerialTableLoadCheckSave(benchmark::State &state)
{
    BenchProject bench(4, QStringLiteral("ModbusM_SetAccess.xml"), bench::fullSerialTable());
    const TextTable texts;
    // The model 4 schema gives the file name, so path is the file BenchProject wrote; each save
    // overwrites it, and the next iteration loads what the previous one saved.
    const tables::TableSchema schema = tables::modbus::modbusMasterSchema(4);
    const QString path = QDir(bench.project.folder()).filePath(schema.fileName);
    for (auto _ : state) {
        tables::ProjectTable table = tables::loadProjectTable(schema, bench.project, texts);
        // A true result from runChecks counts as a failure, as does an incomplete load: the full
        // table must pass every check.
        if (!table.load.complete() || runChecks(table.prepared.schema, table.data, table.prepared.context)) {
            state.SkipWithError("the table did not load or check");
            break;
        }
        if (!tables::saveTableFile(table.prepared.schema, table.data, QStringLiteral("1.807"), path)) {
            state.SkipWithError("cannot write the table");
            break;
        }
    }
}
BENCHMARK(BM_SerialTableLoadCheckSave)->Unit(benchmark::kMillisecond);

} // namespace
