// The four frame windows shown offscreen from a 62-row file: construction, showing (which
// loads the file) and the first paint.

#include "project/session.h"
#include "tables/j1939/j1939_frame_windows.h"
#include "tables/nmea/nmea_frame_windows.h"
#include "tables/table_grid_view.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

using namespace tessaro;
using namespace tessaro::tables;

// Always 62 rows, with # replaced by the 1-based row number, and no version comment after the
// root.
QByteArray rows(const char *root, const char *row)
{
    QByteArray xml = QByteArray("<") + root + ">";
    for (int i = 0; i < 62; ++i)
        xml += QByteArray(row).replace("#", QByteArray::number(i + 1));
    return xml + "</" + root + ">";
}

// range(0): 0 J1939 receive, 1 J1939 transmit, 2 NMEA 2000 receive, 3 NMEA 2000 transmit.
void BM_FrameWindowShow(benchmark::State &state)
{
    const int which = int(state.range(0));
    // Values 0 and 1 select model 6; 2 and 3 select model 7.
    const bool j1939 = which < 2;
    QTemporaryDir programFolder;
    Session session(j1939 ? 6 : 7, programFolder.path());
    session.start();
    // The folder is created under the program folder before the session opens it, so the table
    // file can be written into it.
    const QString folder = QDir(programFolder.path()).filePath(QStringLiteral("PROJECTS/Bench"));
    QDir().mkpath(folder);
    session.openProjectFolder(folder);
    // All four files are built, but only the one at index which is written.
    const std::pair<const char *, QByteArray> files[] = {
        {"J1939_Rec_Frames.xml",
         rows("Receive_J1939", R"(<row DP="0" PGN="#" SA="1" TP="N" TP_Start="0" TP_NByte="2" Delete="Y" )"
                               R"(Mnemonic="group #"/>)")},
        {"J1939_Send_Frames.xml",
         rows("Receive_J1939", R"(<row Priority="6" DP="0" PGN="#" SA="1" TP_NByte="8" On_Request="N" )"
                               R"(On_Data_Change="Y" On_Timer="Y" SendTimer="100" Mnemonic="group #"/>)")},
        {"NMEA_Rec_Frames.xml",
         rows("Receive_NMEA_2000", R"(<row PGN="#" SA="1" TP="N" FP="Y" TP_Start="0" TP_NByte="8" Delete="N" )"
                                   R"(Mnemonic="group #"/>)")},
        {"NMEA_Send_Frames.xml",
         rows("Receive_NMEA_2000", R"(<row Priority="3" PGN="#" SA="1" FP="N" TP_NByte="8" On_Request="Y" )"
                                   R"(On_Data_Change="N" On_Timer="N" SendTimer="" Mnemonic="group #"/>)")},
    };
    QFile file(QDir(folder).filePath(QString::fromLatin1(files[which].first)));
    if (!file.open(QIODevice::WriteOnly) || file.write(files[which].second) < 0) {
        state.SkipWithError("cannot write the table file");
        return;
    }
    // Closed before the loop so the bytes are on disk when the window loads the file.
    file.close();
    RowClipboard clipboard;
    for (auto _ : state) {
        // Held by pointer, so each iteration constructs and destroys its own window and
        // construction falls inside the timing.
        std::unique_ptr<TableWindow> window;
        switch (which) {
        case 0:
            window = std::make_unique<TFJ1939_Rec_Frames>(session, clipboard);
            break;
        case 1:
            window = std::make_unique<TFJ1939_Send_Frames>(session, clipboard);
            break;
        case 2:
            window = std::make_unique<TFNMEA_Rec_Frames>(session, clipboard);
            break;
        default:
            window = std::make_unique<TFNMEA_Send_Frames>(session, clipboard);
            break;
        }
        window->show();
        QCoreApplication::processEvents();
        // Row 61 is the last of the 62 rows. The cell checked is column 1 for J1939 receive,
        // column 0 for NMEA 2000 receive, and column 2 for both transmit windows.
        if (window->tableData().first().cell(61, which == 0 ? 1 : which == 2 ? 0 : 2).isEmpty()) {
            state.SkipWithError("window not filled");
            return;
        }
        window->gridView(0)->viewport()->repaint();
        window->hide();
    }
}
// Runs which over 0 to 3, one case per window.
BENCHMARK(BM_FrameWindowShow)->DenseRange(0, 3)->Unit(benchmark::kMillisecond);

} // namespace
