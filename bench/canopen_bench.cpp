#include "canopen_bench_project.h"
#include "compiler/canopen/canopen_bank.h"
#include "compiler/compiler.h"
#include "descriptions/eds_writer.h"

#include <benchmark/benchmark.h>

namespace {

using namespace tessaro;

// Update Device on model 8 with every CANopen table full: five table files read as their
// windows show them, both banks laid out and written.
void BM_CanopenCompileAndWrite(benchmark::State &state)
{
    bench::FullCanopenProject bench;
    if (!bench.ok) {
        state.SkipWithError("cannot write the tables");
        return;
    }
    for (auto _ : state) {
        auto banks = compiler::Compile(8, bench.project);
        if (!banks || !compiler::WriteBanks(banks.value(), bench.project.binFolder())) {
            state.SkipWithError(banks ? "write failed" : qPrintable(banks.error().message));
            break;
        }
        benchmark::DoNotOptimize(banks->size());
    }
}
BENCHMARK(BM_CanopenCompileAndWrite)->Unit(benchmark::kMillisecond);

// Its parts: reading the five full tables, and laying out the banks from them.
void BM_CanopenReadTables(benchmark::State &state)
{
    bench::FullCanopenProject bench;
    for (auto _ : state) {
        auto tables = compiler::canopen::readCanopenTables(8, bench.project);
        benchmark::DoNotOptimize(tables.ok());
    }
}
BENCHMARK(BM_CanopenReadTables)->Unit(benchmark::kMillisecond);

void BM_CanopenLayout(benchmark::State &state)
{
    bench::FullCanopenProject bench;
    const auto tables = compiler::canopen::readCanopenTables(8, bench.project);
    for (auto _ : state) {
        auto banks = compiler::canopen::canopenBanks(8, compiler::GeneralRecord(), tables.value());
        benchmark::DoNotOptimize(banks.ok());
    }
}
BENCHMARK(BM_CanopenLayout)->Unit(benchmark::kMillisecond);

// The EDS text of 30 + 30 PDOs and 1000 SDO rows.
void BM_CanopenEdsRender(benchmark::State &state)
{
    descriptions::EdsInputs inputs;
    for (int n = 0; n < 30; ++n) {
        inputs.receive.append({0x200 + n, 8});
        inputs.transmit.append({0x180 + n, 8});
    }
    for (int i = 0; i < 1000; ++i)
        inputs.sdo.append({i >= 500, i % 500 + 1, 0x2000 + i / 200, i % 200, 1 << (i % 3)});
    const descriptions::EdsIdentity identity{QStringLiteral("008"), QStringLiteral("GW-K08")};
    const QDateTime now = QDateTime::currentDateTime();
    for (auto _ : state) {
        auto text = descriptions::renderEds(inputs, identity, now);
        benchmark::DoNotOptimize(text.ok());
    }
}
BENCHMARK(BM_CanopenEdsRender)->Unit(benchmark::kMillisecond);

// The same from the project: both table files read, then the text.
void BM_CanopenEdsFromProject(benchmark::State &state)
{
    bench::FullCanopenProject bench;
    for (auto _ : state) {
        auto file = descriptions::makeEds(8, bench.project.folder(), QDateTime::currentDateTime());
        if (!file) {
            state.SkipWithError(qPrintable(file.error().message));
            break;
        }
        benchmark::DoNotOptimize(file->bytes.size());
    }
}
BENCHMARK(BM_CanopenEdsFromProject)->Unit(benchmark::kMillisecond);

} // namespace
