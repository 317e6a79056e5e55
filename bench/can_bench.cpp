// The CAN frame bank compile: 500 receive and 500 send frames of eight bytes with every byte
// mapped (the largest project the windows allow), and a small project of 10 + 10 frames.

#include "can_bench_project.h"
#include "compiler/compiler.h"

#include <QFile>
#include <QXmlStreamReader>

#include <benchmark/benchmark.h>

namespace {

using namespace tessaro;

void BM_CanCompile(benchmark::State &state)
{
    const int frames = int(state.range(0));
    bench::CanBenchProject bench(frames);
    for (auto _ : state) {
        auto banks = compiler::Compile(0, bench.project);
        if (!banks) {
            state.SkipWithError("compile failed");
            break;
        }
        benchmark::DoNotOptimize(banks->size());
    }
}

// Only the XML tokenizing of the four files of the largest project, attributes included: the
// share of the figure above that the compile cannot get below while it reads XML.
void BM_CanXmlTokenizeOnly(benchmark::State &state)
{
    bench::CanBenchProject bench(500);
    QList<QByteArray> files;
    for (const char *name : {"CAN_Rec_Frames.xml", "CAN_Send_Frames.xml", "CAN_Rec_Info.xml", "CAN_Send_Info.xml"}) {
        QFile file(bench.project.filePath(QString::fromLatin1(name)));
        if (!file.open(QIODevice::ReadOnly)) {
            state.SkipWithError("cannot read the bench files");
            return;
        }
        files << file.readAll();
    }
    for (auto _ : state) {
        qsizetype attributes = 0;
        for (const QByteArray &bytes : std::as_const(files)) {
            QXmlStreamReader reader(bytes);
            while (!reader.atEnd())
                if (reader.readNext() == QXmlStreamReader::StartElement)
                    attributes += reader.attributes().size();
        }
        benchmark::DoNotOptimize(attributes);
    }
}

} // namespace

// Range: frames per direction.
BENCHMARK(BM_CanCompile)->Arg(10)->Arg(500)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CanXmlTokenizeOnly)->Unit(benchmark::kMicrosecond);
