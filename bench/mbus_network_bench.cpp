#include "common/atomic_file.h"
#include "compiler/compiler.h"
#include "compiler/mbus/mbus_banks.h"
#include "lang/text_table.h"
#include "mbus/mbus_editor.h"
#include "mbus/mbus_layout.h"
#include "mbus_network_bench_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tessaro;

// The byte count of 250 x 20 variables: what every change in the editor runs.
void BM_MBusCount(benchmark::State &state)
{
    const mbus::NodeList nodes = bench::largeNetwork();
    for (auto _ : state)
        benchmark::DoNotOptimize(mbus::measureNetwork(nodes, ModelType(state.range(0)), false).bytesUsed());
}
BENCHMARK(BM_MBusCount)->Arg(10)->Arg(21)->Unit(benchmark::kMicrosecond);

// The full layout, every item with its address (map, SNMP rows, banks).
void BM_MBusLayout(benchmark::State &state)
{
    const mbus::NodeList nodes = bench::largeNetwork();
    for (auto _ : state) {
        const mbus::NetworkLayout layout = mbus::layOutNetwork(nodes, ModelType(state.range(0)), false);
        benchmark::DoNotOptimize(layout.nodes.size());
    }
}
BENCHMARK(BM_MBusLayout)->Arg(10)->Arg(21)->Unit(benchmark::kMicrosecond);

// Reading M_Bus.xml alone.
void BM_MBusNetworkLoad(benchmark::State &state)
{
    const QByteArray xml = mbus::networkBytes(bench::largeNetwork(), 10);
    for (auto _ : state) {
        auto read = mbus::readNetwork(xml, 10);
        benchmark::DoNotOptimize(read.ok());
    }
}
BENCHMARK(BM_MBusNetworkLoad)->Unit(benchmark::kMillisecond);

// Writing M_Bus.xml's text alone.
void BM_MBusNetworkBytes(benchmark::State &state)
{
    const mbus::NodeList nodes = bench::largeNetwork();
    for (auto _ : state)
        benchmark::DoNotOptimize(mbus::networkBytes(nodes, 10).size());
}
BENCHMARK(BM_MBusNetworkBytes)->Unit(benchmark::kMillisecond);

// The editor's count as the window shows it, the OK review and the address map.
void BM_MBusEditorCountReviewMap(benchmark::State &state)
{
    TextTable texts;
    mbus::MBusClipboard clipboard;
    mbus::MeterBusEditor editor(10, texts, clipboard);
    editor.setNodes(bench::largeNetwork());
    for (auto _ : state) {
        benchmark::DoNotOptimize(editor.bytesUsedText());
        benchmark::DoNotOptimize(editor.reviewOk());
        benchmark::DoNotOptimize(editor.mapBytes());
    }
}
BENCHMARK(BM_MBusEditorCountReviewMap)->Unit(benchmark::kMicrosecond);

// Load, compile and write: M_Bus.xml and ParGen.xml read, the four banks laid out and written.
void BM_MBusLoadCompileWrite(benchmark::State &state)
{
    const ModelType type = ModelType(state.range(0));
    QTemporaryDir dir;
    const QString network = dir.filePath(QStringLiteral("M_Bus.xml"));
    const QString parGen = dir.filePath(QStringLiteral("ParGen.xml"));
    QDir(dir.path()).mkpath(QStringLiteral("bin"));
    if (!mbus::saveNetworkFile(network, bench::largeNetwork(), type) ||
        !writeFileAtomically(parGen, "<Par_Gen><Meter_Baud>5</Meter_Baud><Meter_Par>0</Meter_Par>"
                                     "<Meter_Req_Delay>10</Meter_Req_Delay></Par_Gen>")) {
        state.SkipWithError("cannot write the fixture");
        return;
    }
    for (auto _ : state) {
        auto banks = compiler::compileMBusFiles(type, network, parGen);
        if (!banks || !compiler::WriteBanks(banks.value(), dir.filePath(QStringLiteral("bin")))) {
            state.SkipWithError(banks ? "write failed" : qPrintable(banks.error().message));
            break;
        }
    }
}
// Type 21 gives every value 20 bytes, so this network does not fit its addresses: type 10 only.
BENCHMARK(BM_MBusLoadCompileWrite)->Arg(10)->Unit(benchmark::kMillisecond);

// The editor's file round trip: M_Bus.xml read, then written back.
void BM_MBusNetworkLoadSave(benchmark::State &state)
{
    QTemporaryDir dir;
    const QString network = dir.filePath(QStringLiteral("M_Bus.xml"));
    if (!mbus::saveNetworkFile(network, bench::largeNetwork(), 21)) {
        state.SkipWithError("cannot write the fixture");
        return;
    }
    for (auto _ : state) {
        auto read = mbus::loadNetworkFile(network, 21);
        if (!read || !mbus::saveNetworkFile(network, read->nodes, 21)) {
            state.SkipWithError("round trip failed");
            break;
        }
    }
}
BENCHMARK(BM_MBusNetworkLoadSave)->Unit(benchmark::kMillisecond);

} // namespace
