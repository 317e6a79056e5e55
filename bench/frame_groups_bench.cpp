// Compile of the J1939 and NMEA 2000 frame bank in-process: ParGen.xml, both table files read
// through their reader, the records laid out, bank1.bin and bank2.bin built (not written).

#include "common/atomic_file.h"
#include "compiler/compiler.h"

#include <QDir>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

using namespace tessaro;

// Repeats row rows times, replacing each # with the 1-based row number, so the first copy reads
// PGN="1" and Mnemonic="group 1". The version comment is appended after the closing root tag.
QByteArray frameFile(const char *root, const QByteArray &row, int rows)
{
    QByteArray xml = QByteArray("<") + root + ">";
    for (int i = 0; i < rows; ++i)
        xml += QByteArray(row).replace("#", QByteArray::number(i + 1));
    return xml + "</" + root + "><!--SW_VERSION = 1.203-->";
}

// A project of model 6 or 7 whose receive and transmit files hold rows rows each (two bytes a
// row on J1939, one on NMEA 2000, so 512 rows still fit the areas).
struct FrameProject
{
    // Declared before project, so the project's folder outlives the project.
    QTemporaryDir dir;
    ProjectState project;

    FrameProject(ModelType type, int rows)
    {
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/bench/bin"));
        project.open(QDir(dir.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("bench"));
        project.setFiles(type);
        // Both timeouts are set, so the same ParGen.xml serves model 6 and model 7.
        writeFileAtomically(project.filePath(QStringLiteral("ParGen.xml")),
                            "<Par_Gen><J1939_TIMEOUT>2</J1939_TIMEOUT><NMEA2000_TIMEOUT>2</NMEA2000_TIMEOUT>"
                            "</Par_Gen>");
        // Only 6 gets the J1939 files; any other type gets the NMEA 2000 files.
        if (type == 6) {
            writeFileAtomically(project.filePath(QStringLiteral("J1939_Rec_Frames.xml")),
                                frameFile("Receive_J1939",
                                          R"(<row DP="0" PGN="#" SA="1" TP="N" TP_Start="0" TP_NByte="2" )"
                                          R"(Delete="Y" Mnemonic="group #"/>)",
                                          rows));
            // The send file uses the same root element as the receive file.
            writeFileAtomically(project.filePath(QStringLiteral("J1939_Send_Frames.xml")),
                                frameFile("Receive_J1939",
                                          R"(<row Priority="6" DP="0" PGN="#" SA="1" TP_NByte="2" On_Request="N" )"
                                          R"(On_Data_Change="Y" On_Timer="Y" SendTimer="100" Mnemonic="group #"/>)",
                                          rows));
        } else {
            writeFileAtomically(project.filePath(QStringLiteral("NMEA_Rec_Frames.xml")),
                                frameFile("Receive_NMEA_2000",
                                          R"(<row PGN="#" SA="1" TP="N" FP="Y" TP_Start="0" TP_NByte="1" )"
                                          R"(Delete="N" Mnemonic="group #"/>)",
                                          rows));
            // SendTimer is left empty here, while On_Timer is N.
            writeFileAtomically(project.filePath(QStringLiteral("NMEA_Send_Frames.xml")),
                                frameFile("Receive_NMEA_2000",
                                          R"(<row Priority="3" PGN="#" SA="1" FP="Y" TP_NByte="1" On_Request="Y" )"
                                          R"(On_Data_Change="N" On_Timer="N" SendTimer="" Mnemonic="group #"/>)",
                                          rows));
        }
    }
};

// range(0): model type; range(1): rows in each file.
void BM_FrameBankCompile(benchmark::State &state)
{
    const ModelType type = ModelType(state.range(0));
    // The files are written once, before timing, so each iteration measures reading them back and
    // building the banks.
    FrameProject bench(type, int(state.range(1)));
    for (auto _ : state) {
        auto banks = compiler::Compile(type, bench.project);
        if (!banks) {
            state.SkipWithError(banks.error().message.toLocal8Bit().constData());
            break;
        }
        benchmark::DoNotOptimize(banks->size());
    }
}
// Each model at 62 rows and at 512 rows.
BENCHMARK(BM_FrameBankCompile)
    ->Args({6, 62})
    ->Args({6, 512})
    ->Args({7, 62})
    ->Args({7, 512})
    ->Unit(benchmark::kMicrosecond);

} // namespace
