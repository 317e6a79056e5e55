#include "compiler/compiler.h"
#include "descriptions/snmp_mib.h"
#include "snmp_fixture.h"
#include "tables/snmp/snmp_trap_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tessaro;

// A model 20 project with 256 + 256 enabled SNMP objects.
struct SnmpProject
{
    QTemporaryDir dir;
    ProjectState project;

    SnmpProject()
    {
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/bench/bin"));
        project.open(QDir(dir.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("bench"));
        project.setFiles(20);
        QFile file(project.filePath(QStringLiteral("SNMP_Trap.xml")));
        if (file.open(QIODevice::WriteOnly))
            file.write(bench::fullSnmpTrapFile());
    }
};

// bank.bin of model 20: ParGen.xml and SNMP_Trap.xml read, block and trap table laid out.
void BM_SnmpAgentCompile512(benchmark::State &state)
{
    SnmpProject bench;
    for (auto _ : state) {
        auto banks = compiler::Compile(20, bench.project);
        if (!banks || banks->first().bytes.size() != 26624) {
            state.SkipWithError("compile failed");
            break;
        }
        benchmark::DoNotOptimize(banks->first().bytes.constData());
    }
}
BENCHMARK(BM_SnmpAgentCompile512)->Unit(benchmark::kMicrosecond);

// The MIB of 512 objects from the project folder (SNMP_Trap.xml read and the module built).
void BM_SnmpMibFromProject512(benchmark::State &state)
{
    SnmpProject bench;
    const descriptions::MibMaker maker = descriptions::mibMakerOfBuild();
    for (auto _ : state) {
        auto mib = descriptions::makeSnmpMib(20, bench.project.folder(), maker);
        if (!mib) {
            state.SkipWithError("MIB failed");
            break;
        }
        benchmark::DoNotOptimize(mib->constData());
    }
}
BENCHMARK(BM_SnmpMibFromProject512)->Unit(benchmark::kMicrosecond);

// The module text alone, from the two lists in memory.
void BM_SnmpMibRender512(benchmark::State &state)
{
    const auto rows = tables::snmp::parseEnabledSnmpRows(bench::fullSnmpTrapFile());
    const descriptions::MibValues values = descriptions::mibValuesOf(rows.value());
    const descriptions::MibMaker maker = descriptions::mibMakerOfBuild();
    for (auto _ : state) {
        auto mib = descriptions::renderSnmpMib(values, maker);
        benchmark::DoNotOptimize(mib.ok());
    }
}
BENCHMARK(BM_SnmpMibRender512)->Unit(benchmark::kMicrosecond);

} // namespace
