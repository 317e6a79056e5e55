/*
 * Benchmarks the table window offscreen with Google Benchmark: opening a window on a table file of
 * 512 or 1024 rows, and pasting 512 rows of 10 cells or undoing that paste. Each case builds a
 * session for model type 1 over a temporary program folder holding a Bench project. Setup that
 * should not be measured runs before the timing loop or between PauseTiming and ResumeTiming. main
 * picks the offscreen Qt platform unless one is set, and creates the QApplication before any
 * benchmark runs.
 */
#include "project/session.h"
#include "tables/table_editing.h"
#include "tables/table_file.h"
#include "tables/table_grid_view.h"
#include "tables/table_window.h"
#include "tables_bench_schema.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QUndoStack>

#include <benchmark/benchmark.h>

using namespace tessaro;
using namespace tessaro::tables;

namespace {

// Opens a table window on a full table file offscreen: construction, showing (which loads
// the file), the first paint, and a scroll to the last row with its paint.
void openWindow(benchmark::State &state, int rows)
{
    const TableSchema schema = bench::benchTableSchema(rows);
    // Removed when the function returns, so every iteration of the loop reads from the same folder
    // and file.
    QTemporaryDir programFolder;
    Session session(1, programFolder.path());
    session.start();
    const QString projectFolder = QDir(programFolder.path()).filePath(QStringLiteral("PROJECTS/Bench"));
    QDir().mkpath(projectFolder);
    session.openProjectFolder(projectFolder);
    // Only grid 0 is filled, 20 columns per row, with the same texts the schema helper gives the
    // paste benchmark.
    TableData full = makeTableData(schema);
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < 20; ++column)
            full[0].setCell(row, column, bench::benchCellText(schema, row, column));
    // Written once, outside the timed loop; if it fails the benchmark is marked as an error and
    // nothing is measured.
    if (!saveTableFile(schema, full, QStringLiteral("1.102"), QDir(projectFolder).filePath(schema.fileName))) {
        state.SkipWithError("cannot write the table file");
        return;
    }
    RowClipboard clipboard;
    for (auto _ : state) {
        // A new window per iteration, so its construction and its destruction at the end of the
        // loop body are both timed.
        TableWindow window(session, clipboard, schema);
        window.show();
        // Lets the work started by show run; the check below confirms that the last row arrived in
        // the model, which proves that loading finished.
        QCoreApplication::processEvents();
        TableGridView *view = window.gridView(0);
        if (view->model()->index(rows - 1, 1).data().toString().isEmpty()) {
            state.SkipWithError("window not filled");
            return;
        }
        // repaint paints at once, unlike update, so the paint time falls inside the measurement.
        view->viewport()->repaint();
        // Jumping to the scroll bar's maximum brings the last rows into view, and the second
        // repaint draws them.
        view->verticalScrollBar()->setValue(view->verticalScrollBar()->maximum());
        view->viewport()->repaint();
        window.hide();
    }
}

void BM_TableWindowOpen512(benchmark::State &state)
{
    openWindow(state, 512);
}
BENCHMARK(BM_TableWindowOpen512)->Unit(benchmark::kMillisecond);

void BM_TableWindowOpen1024(benchmark::State &state)
{
    openWindow(state, 1024);
}
BENCHMARK(BM_TableWindowOpen1024)->Unit(benchmark::kMillisecond);

// Pastes 512 rows of 10 columns from spreadsheet text into a shown window (parse, check
// every cell, one undo step, the grid told), then undoes it. Each is timed on its own; the
// goal is under 50 ms each.
void pasteAndUndo(benchmark::State &state, bool undo)
{
    const int rows = 512;
    const TableSchema schema = bench::benchTableSchema(rows);
    QTemporaryDir programFolder;
    Session session(1, programFolder.path());
    session.start();
    const QString projectFolder = QDir(programFolder.path()).filePath(QStringLiteral("PROJECTS/Bench"));
    QDir().mkpath(projectFolder);
    session.openProjectFolder(projectFolder);
    QList<QStringList> lines;
    for (int row = 0; row < rows; ++row) {
        QStringList line;
        for (int column = 0; column < 10; ++column)
            line.append(bench::benchCellText(schema, row, column));
        lines.append(line);
    }
    // The system clipboard is set once and read by every paste.
    QGuiApplication::clipboard()->setText(clipboardText(lines));
    RowClipboard clipboard;
    // One window for all iterations, so only the paste or the undo is timed.
    TableWindow window(session, clipboard, schema);
    window.show();
    QCoreApplication::processEvents();
    TableGridView *view = window.gridView(0);
    for (auto _ : state) {
        // Each round starts from an empty grid 0 and an empty undo stack.
        state.PauseTiming();
        window.undoStack()->clear();
        window.tableData()[0].clear();
        view->setCurrentIndex(view->model()->index(0, 1));
        // In the undo variant the paste happens untimed, so that undo has a step to reverse.
        if (undo)
            view->pasteClipboard();
        state.ResumeTiming();
        if (undo)
            window.undoStack()->undo();
        else
            view->pasteClipboard();
        view->viewport()->repaint();
    }
    // Undo does not remove the command from the stack, so both variants end with a count of 1 when
    // the paste was a single command.
    if (window.undoStack()->count() != 1)
        state.SkipWithError("the paste was not one step");
}

void BM_TablePaste512x10(benchmark::State &state)
{
    pasteAndUndo(state, false);
}
BENCHMARK(BM_TablePaste512x10)->Unit(benchmark::kMillisecond);

void BM_TablePasteUndo512x10(benchmark::State &state)
{
    pasteAndUndo(state, true);
}
BENCHMARK(BM_TablePasteUndo512x10)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Must happen before QApplication is built; a platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // QApplication takes argc by reference and strips the Qt options it recognizes, so the
    // benchmark library parses only what remains.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
