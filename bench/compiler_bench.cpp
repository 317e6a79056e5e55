#include "common/atomic_file.h"
#include "compiler/compiler.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tessaro;

// A project folder with the full fixture ParGen.xml, as the main window's update step sees it.
struct BenchProject
{
    QTemporaryDir dir;
    ProjectState project;

    explicit BenchProject(ModelType type)
    {
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/bench/bin"));
        project.open(QDir(dir.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("bench"));
        project.setFiles(type);
        QFile::copy(QStringLiteral(TESSARO_COMPILER_FIXTURE), project.filePath(QStringLiteral("ParGen.xml")));
        if (type == 1) {
            // The DeviceNet master also reads its two table files from beside the fixture.
            const QDir fixtures = QFileInfo(QStringLiteral(TESSARO_COMPILER_FIXTURE)).dir();
            for (const QString name : {QStringLiteral("DNETM_Net.xml"), QStringLiteral("DNETM_DefOff.xml")})
                QFile::copy(fixtures.filePath(QStringLiteral("devicenet/") + name), project.filePath(name));
        }
    }
};

// Compile plus write of one block-only model: ParGen.xml read, block laid out, bank.bin replaced.
void BM_CompileAndWrite(benchmark::State &state)
{
    const ModelType type = ModelType(state.range(0));
    BenchProject bench(type);
    for (auto _ : state) {
        auto banks = compiler::Compile(type, bench.project);
        if (!banks || !compiler::WriteBanks(banks.value(), bench.project.binFolder())) {
            state.SkipWithError("compile or write failed");
            break;
        }
        benchmark::DoNotOptimize(banks->size());
    }
}

// The compile step alone, without the file write.
void BM_CompileOnly(benchmark::State &state)
{
    const ModelType type = ModelType(state.range(0));
    BenchProject bench(type);
    for (auto _ : state) {
        auto banks = compiler::Compile(type, bench.project);
        benchmark::DoNotOptimize(banks.ok());
    }
}

// The atomic replacement of one 2048-byte bank alone, to tell the file system's share of the
// figures above from the compiler's.
void BM_AtomicBankWrite(benchmark::State &state)
{
    BenchProject bench(2);
    const QString path = QDir(bench.project.binFolder()).filePath(QStringLiteral("bank.bin"));
    const QByteArray bytes(2048, '\x5a');
    for (auto _ : state) {
        if (!writeFileAtomically(path, bytes)) {
            state.SkipWithError("write failed");
            break;
        }
    }
}

} // namespace

BENCHMARK(BM_AtomicBankWrite)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompileAndWrite)
    ->Arg(1)
    ->Arg(2)
    ->Arg(5)
    ->Arg(9)
    ->Arg(12)
    ->Arg(13)
    ->Arg(23)
    ->Arg(26)
    ->Arg(31)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CompileOnly)
    ->Arg(1)
    ->Arg(2)
    ->Arg(5)
    ->Arg(9)
    ->Arg(12)
    ->Arg(13)
    ->Arg(23)
    ->Arg(26)
    ->Arg(31)
    ->Unit(benchmark::kMicrosecond);
