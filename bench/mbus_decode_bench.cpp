// Decodes every wired telegram of the corpus (tests/data/mbus/frames) in-process: frame checks, fixed header and
// every record with all its texts. Reports telegrams and records per second.
//
// For instructions per record run, in a Release build:
//   valgrind --tool=callgrind --toggle-collect='*decodeCorpusOnce*' --toggle-collect='*freeDecoded*'
//       build/bench/bench/tessaro_bench --benchmark_filter=MbusDecodeCorpus$ --benchmark_min_time=3
// and divide the instructions of each function by its calls times "records_per_pass".
// Measured that way: 1,084 instructions per record to decode and 114 to free (1,197 in all; it
// was 1,608 and 419 while every record held heap texts of its own); 6.6 to 7.5 million records
// per second on the development machine, from 5.0 to 5.4 million. Since strings, long binary
// numbers, BCD error digits, invalid times, the other CI layouts and the manufacturer data are
// decoded: 1,122 and 119 (1,241 in all, 3.7 % more per record).

#include "mbus/mbus_decoder.h"

#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

#include <cctype>
#include <vector>

using namespace tessaro::mbus;

namespace {

std::vector<QByteArray> loadCorpus()
{
    std::vector<QByteArray> telegrams;
    const QDir dir(QStringLiteral(TESSARO_TEST_DATA_DIR "/mbus/frames"));
    for (const QString &name : dir.entryList({QStringLiteral("*.hex")}, QDir::Files, QDir::Name)) {
        QFile file(dir.filePath(name));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        QByteArray text = file.readAll();
        text.removeIf([](char c) { return !std::isxdigit(static_cast<unsigned char>(c)); });
        telegrams.push_back(QByteArray::fromHex(text));
    }
    return telegrams;
}

std::span<const quint8> bytesOf(const QByteArray &data)
{
    return {reinterpret_cast<const quint8 *>(data.constData()), std::size_t(data.size())};
}

// One pass over the corpus into `meters` (one meter per telegram, as a scan keeps them);
// returns the number of records decoded.
[[gnu::noinline]] std::size_t decodeCorpusOnce(const std::vector<QByteArray> &telegrams,
                                               const DecodeEnvironment &environment, std::vector<TSlave_MBus> &meters)
{
    std::size_t records = 0;
    for (const QByteArray &telegram : telegrams) {
        const std::span<const quint8> frame = bytesOf(telegram);
        if (checkLongFrame(frame) != FrameFault::None)
            continue;
        const StoredSlave stored = Store_Wired_Slave(meters, -1, frame, environment);
        records += meters[std::size_t(stored.index)].List_Var.size();
    }
    benchmark::DoNotOptimize(meters.data());
    return records;
}

// Freeing what a pass decoded; kept apart so that a profiler can tell the two costs apart.
[[gnu::noinline]] void freeDecoded(std::vector<TSlave_MBus> &meters)
{
    meters.clear();
}

void MbusDecodeCorpus(benchmark::State &state)
{
    const std::vector<QByteArray> telegrams = loadCorpus();
    const DecodeEnvironment environment(QLocale::system(), QDateTime::currentDateTime());
    std::vector<TSlave_MBus> meters;
    meters.reserve(telegrams.size());
    std::size_t records = 0;
    for (auto _ : state) {
        records += decodeCorpusOnce(telegrams, environment, meters);
        freeDecoded(meters);
    }
    state.counters["telegrams"] =
        benchmark::Counter(double(telegrams.size()) * double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["records"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
    state.counters["records_per_pass"] = double(records) / double(state.iterations());
}
BENCHMARK(MbusDecodeCorpus);

// The same, with the date and time texts of the decoding formatted once per telegram, as the
// scan does when it stamps each answer with the moment it arrived.
void MbusDecodeCorpusStampEachTelegram(benchmark::State &state)
{
    const std::vector<QByteArray> telegrams = loadCorpus();
    const QLocale locale = QLocale::system();
    std::size_t records = 0;
    for (auto _ : state) {
        for (const QByteArray &telegram : telegrams) {
            const DecodeEnvironment environment(locale, QDateTime::currentDateTime());
            const std::span<const quint8> frame = bytesOf(telegram);
            if (checkLongFrame(frame) != FrameFault::None)
                continue;
            std::vector<TSlave_MBus> meters;
            (void)Store_Wired_Slave(meters, -1, frame, environment);
            records += meters[0].List_Var.size();
            benchmark::DoNotOptimize(meters.data());
        }
    }
    state.counters["records"] = benchmark::Counter(double(records), benchmark::Counter::kIsRate);
}
BENCHMARK(MbusDecodeCorpusStampEachTelegram);

} // namespace
