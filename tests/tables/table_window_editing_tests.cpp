// Undo and redo, the spreadsheet clipboard, row operations on a selection, fill and find in
// the table windows, driven through the real windows offscreen on a made-up schema and on the
// real DeviceNet network and M-Bus SNMP access tables.

#include "mbus/mbus_snmp_access.h"
#include "mbus/mbus_snmp_access_window.h"
#include "project/session.h"
#include "shell/ui_test_support.h"
#include "support/test_support.h"
#include "tables/devicenet/devicenet_network_table.h"
#include "tables/devicenet/devicenet_network_window.h"
#include "tables/grid_test_support.h"
#include "tables/table_file.h"
#include "tables/table_find_bar.h"
#include "tables/table_grid_model.h"
#include "tables/table_grid_view.h"
#include "tables/table_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::tables;
using tessaro::test::child;

namespace {

using test::RecordingNotifier;

// Builds a column whose header text is its attribute name and whose absent text is empty. A
// maxLength of 0 is the default, and only "Slave" passes 3, which the series test relies on to
// refuse 1000. Every List column gets exactly the two entries Byte and Word, and the paste tests
// expect list position 1 to give Word.
ColumnDescriptor column(ColumnKind kind, const char *attribute, int maxLength = 0)
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = QString::fromLatin1(attribute);
    // Error messages name a column by this header, as in "column \"Type\"" or "column \"Slave\"".
    descriptor.fixedHeader = descriptor.attribute;
    descriptor.absentText = QString();
    descriptor.maxLength = maxLength;
    if (kind == ColumnKind::List)
        descriptor.listEntries = {QStringLiteral("Byte"), QStringLiteral("Word")};
    return descriptor;
}

// Two tabs of 6 rows: a number, a list, a check box, a text and a hidden column.
const TableSchema &editSchema()
{
    // Built once on first use and shared by every test. The Write grid is a copy of the Read grid
    // that differs only in group element, object name and tab entry, so both tabs have the same
    // five columns.
    static const TableSchema schema = [] {
        GridSchema grid;
        // Six rows is the limit that the paste and Paste Row tests run into, as in "the grid has 6
        // rows".
        grid.rowCount = 6;
        grid.columns = {column(ColumnKind::Number, "Slave", 3), column(ColumnKind::List, "Type"),
                        column(ColumnKind::CheckBox, "Enable"), column(ColumnKind::Mnemonic, "Name"),
                        column(ColumnKind::Hidden, "Extra")};
        grid.groupElement = QStringLiteral("Read");
        grid.objectName = QStringLiteral("ASG_Read");
        grid.tabEntry = 570;
        GridSchema write = grid;
        write.groupElement = QStringLiteral("Write");
        write.objectName = QStringLiteral("ASG_Write");
        write.tabEntry = 571;
        TableSchema s;
        s.fileName = QStringLiteral("Edit_Table.xml");
        s.rootElement = QStringLiteral("Edit_Table");
        s.grids = {grid, write};
        s.copyPaste = true;
        // The row-delete test expects its question to begin with session.text(561), the last entry
        // here.
        s.texts = {546, 547, 548, 549, 550, 551, 1, 2, 561};
        s.windowObjectName = QStringLiteral("FEdit");
        return s;
    }();
    return schema;
}

// Turns Latin-1 literals into one row's cell texts. A row may list fewer texts than the grid has
// columns, as several tests do.
QStringList cells(std::initializer_list<const char *> texts)
{
    QStringList result;
    for (const char *text : texts)
        result.append(QString::fromLatin1(text));
    return result;
}

// Writes to the system clipboard, which pasteClipboard and Ctrl+V read. It stays set between
// tests, so each test that pastes writes it first.
void setClipboard(const char *text)
{
    QGuiApplication::clipboard()->setText(QString::fromLatin1(text));
}

// Takes a data column, counted without the row-number column, and returns the view's model index.
// In the read-only and subclass tests, model column 1 holds data column 0.
QModelIndex cell(TableGridView *view, int row, int dataColumn)
{
    return view->model()->index(row, TableGridModel::modelColumn(dataColumn));
}

// Makes a cell current and the only one selected, as a click on it does.
void moveTo(TableGridView *view, int row, int dataColumn)
{
    view->selectionModel()->setCurrentIndex(cell(view, row, dataColumn), QItemSelectionModel::ClearAndSelect);
}

// Clicks the row-number cell of a row, as a user selects whole rows.
void clickRowNumber(TableGridView *view, int row, Qt::KeyboardModifiers modifiers = {})
{
    // Clicks the centre of model column 0, the row-number cell. Shift extends the row selection
    // from the last click and Ctrl adds to it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, modifiers,
                      view->visualRect(view->model()->index(row, 0)).center());
}

// Each test gets a temporary workspace holding project "P", opened in a started session. The
// RowClipboard is shared with every window the test builds, and the recording notifier takes the
// prompts instead of dialogs.
class WindowEditingTest : public ::testing::Test
{
protected:
    // The project must exist before openProject, and start must come before it.
    WindowEditingTest()
    {
        folder = workspace.makeProject(QStringLiteral("P"));
        session.start();
        session.openProject(QStringLiteral("P"));
    }

    QString projectFile(const QString &name) const { return QDir(folder).filePath(name); }

    // Writes the table file from rows given per grid, and returns its bytes.
    QByteArray writeTable(const TableSchema &schema, const QList<QList<QStringList>> &gridRows)
    {
        // The table data begins with every grid empty. Grids or rows that gridRows leaves out stay
        // empty in the saved file.
        TableData data = makeTableData(schema);
        for (qsizetype g = 0; g < gridRows.size(); ++g)
            for (qsizetype row = 0; row < gridRows.at(g).size(); ++row)
                data[g].setRowCells(int(row), gridRows.at(g).at(row));
        // The file is saved with the table version derived from the session's software version.
        // The returned bytes are what undoAllAndExpectTheFile later compares against, byte for
        // byte.
        EXPECT_TRUE(saveTableFile(schema, data, tableSwVersion(schema, session.model().swVersion),
                                  projectFile(schema.fileName)));
        return test::readAll(projectFile(schema.fileName));
    }

    void show(TableWindow &window)
    {
        // The notifier is set before show, so the window's questions and errors go to the recorder
        // and its queued answers.
        window.setNotifier(&prompter);
        window.show();
        window.activateWindow();
        // Waits for activation so that the key clicks sent afterwards reach the window.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    // Undoes every step, clicks OK, and expects the file as it was.
    void undoAllAndExpectTheFile(TableWindow &window, const QByteArray &original)
    {
        // Requires at least one step, so the byte comparison proves that undo restored the data
        // and not that nothing was ever changed.
        EXPECT_GT(window.undoStack()->count(), 0);
        while (window.undoStack()->canUndo())
            window.undoStack()->undo();
        // OK saves the data and hides the window. Any save error lands in prompter.errors and is
        // printed in full.
        QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("Btn_OK")), Qt::LeftButton);
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
        EXPECT_FALSE(window.isVisible());
        EXPECT_EQ(test::readAll(projectFile(window.schema().fileName)), original);
        EXPECT_EQ(window.undoStack()->count(), 0); // OK clears the stack
    }

    // Declared before session because session's initializer reads workspace.path(). Members are
    // built in declaration order, so this one has to stay first.
    test::TempWorkspace workspace;
    QString folder;
    Session session{1, workspace.path()};
    // Copy fills this with whole rows, hidden columns included, and Paste Row reads them back.
    RowClipboard clipboard;
    // Answers are used in order, one per question. Questions and errors are recorded so the tests
    // can check their text.
    RecordingNotifier prompter;
};

TEST_F(WindowEditingTest, EveryKindOfChangeUndoesBackToTheLoadedFile)
{
    const QByteArray original =
        writeTable(editSchema(), {{cells({"1", "Byte", "Y", "Pump", "h1"}), cells({"2", "Word", "N", "Fan", "h2"}),
                                   cells({"3", "Byte", "", "Valve", "h3"})},
                                  {cells({"9", "Word", "Y", "Out", ""})}});
    TableWindow window(session, clipboard, editSchema());
    show(window);
    TableGridView *view = window.gridView(0);
    QAction *undo = window.findChild<QAction *>(QStringLiteral("UndoAction"));
    ASSERT_NE(undo, nullptr);
    EXPECT_FALSE(undo->isEnabled());

    // The test helpers take model columns, so model column 4 here is the "Name" data column, and
    // the undo text counts rows from 1.
    test::typeIntoCell(view, 0, 4, QStringLiteral("Motor"));
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Edit Name, row 1"));
    // Model column 3 is "Enable". Clicking it turns row 1's "N" into "Y".
    test::clickCheckBox(view, 1, 3);
    EXPECT_EQ(window.tableData()[0].cell(1, 2), QStringLiteral("Y"));

    // Delete asks once, before anything changes; No pushes nothing.
    moveTo(view, 2, 0);
    // The first delete is answered No and the second Yes. Either way the question comes before any
    // change, so the step count only moves on the second click.
    prompter.answers = {false, true};
    const int steps = window.undoStack()->count();
    QTest::mouseClick(child<QPushButton>(&window, QStringLiteral("Btn_Delete_Row")), Qt::LeftButton);
    EXPECT_EQ(window.undoStack()->count(), steps);
    QTest::mouseClick(child<QPushButton>(&window, QStringLiteral("Btn_Delete_Row")), Qt::LeftButton);
    // Row index 2 is shown as "Row 3".
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Delete Row 3"));
    EXPECT_EQ(undo->toolTip(), QStringLiteral("Undo Delete Row 3"));

    // A spreadsheet's copy: semicolons, list positions, a check box as x; pasted with Ctrl+V.
    setClipboard("12;1;x;Heater\r\n13;Byte;0;Cooler\r\n");
    view->setFocus();
    // Focus is set first so that Ctrl+V goes to the grid. Rows 3 and 4 are empty after the delete,
    // which is why the hidden column reads "" there.
    moveTo(view, 3, 0);
    QTest::keyClick(view, Qt::Key_V, Qt::ControlModifier);
    // "1" is list position 1, giving Word, "x" becomes Y, "0" becomes N, and the CRLF line ends
    // split the two rows.
    EXPECT_EQ(window.tableData()[0].rowCells(3), cells({"12", "Word", "Y", "Heater", ""}));
    EXPECT_EQ(window.tableData()[0].rowCells(4), cells({"13", "Byte", "N", "Cooler", ""}));
    EXPECT_EQ(undo->text(), QStringLiteral("Undo Paste"));

    // A multi-cell paste is one step; redo puts it back.
    window.undoStack()->undo();
    EXPECT_TRUE(window.tableData()[0].cell(3, 0).isEmpty());
    // Ctrl+Y is redo and brings back both pasted rows together.
    QTest::keyClick(view, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(window.tableData()[0].cell(4, 3), QStringLiteral("Cooler"));

    // Fill down and a series over the selected column, then Insert Row and the other tab.
    view->selectionModel()->select(QItemSelection(cell(view, 3, 0), cell(view, 5, 0)),
                                   QItemSelectionModel::ClearAndSelect);
    // "ASG_Read" is the first grid's object name, so this finds the same view as gridView(0).
    window.findChild<TableGridView *>(QStringLiteral("ASG_Read"))->fillSeries();
    EXPECT_EQ(window.tableData()[0].cell(5, 0), QStringLiteral("14"));
    moveTo(view, 0, 0);
    // Inserting at row 0 pushes the old first row, with its "1", down to row 1.
    QTest::mouseClick(child<QPushButton>(&window, QStringLiteral("Btn_Insert_Row")), Qt::LeftButton);
    EXPECT_EQ(window.tableData()[0].cell(1, 0), QStringLiteral("1"));
    child<QTabWidget>(&window, QStringLiteral("PageControl"))->setCurrentIndex(1);
    // Model column 1 is Slave on the Write tab.
    test::typeIntoCell(window.gridView(1), 0, 1, QStringLiteral("8"));

    // Undo on the first tab's step shows that tab.
    window.undoStack()->undo();
    // The first undo reverts the Write tab's edit and the second reverts the Insert Row made on
    // tab 0.
    window.undoStack()->undo();
    EXPECT_EQ(child<QTabWidget>(&window, QStringLiteral("PageControl"))->currentIndex(), 0);
    undoAllAndExpectTheFile(window, original);
}

TEST_F(WindowEditingTest, RefusedPasteChangesNothingAndNamesTheFirstProblem)
{
    TableWindow window(session, clipboard, editSchema());
    show(window);
    TableGridView *view = window.gridView(0);
    // Writing straight into the table data adds no undo step, which is why the step count is
    // expected to stay 0.
    window.tableData()[0].setRowCells(0, cells({"1", "Byte", "N", "Pump"}));
    const struct
    {
        const char *text;
        int row;
        int dataColumn;
        const char *message;
    } cases[] = {
        {"1\tByte\n2\tDword\n", 0, 0, "Nothing was pasted. Row 2, column \"Type\": \"Dword\" cannot be pasted"},
        {"5\tWord\tmaybe\n", 0, 0,
         "Nothing was pasted. Row 1, column \"Enable\": \"maybe\" cannot be pasted (a check box takes"},
        {"1\n2\n3\n", 4, 0, "Cannot paste 3 rows from row 5: the grid has 6 rows, 2 of them from row 5 on."},
        {"a\tb\tc\n", 0, 3, "Cannot paste 3 columns from column \"Name\": only 1 columns from there take values."},
    };
    const TableGrid before = window.tableData().at(0);
    for (const auto &c : cases) {
        // Cleared per case so that the size check counts this case's messages alone.
        prompter.errors.clear();
        setClipboard(c.text);
        moveTo(view, c.row, c.dataColumn);
        view->pasteClipboard();
        ASSERT_EQ(prompter.errors.size(), 1) << c.text;
        EXPECT_TRUE(prompter.errors.first().startsWith(QString::fromLatin1(c.message)))
            << prompter.errors.first().toStdString();
        EXPECT_EQ(window.tableData().at(0).rowCells(0), before.rowCells(0));
        EXPECT_EQ(window.tableData().at(0).rowCells(1), before.rowCells(1));
        EXPECT_EQ(window.undoStack()->count(), 0);
    }
}

TEST_F(WindowEditingTest, RowOperationsActOnTheSelectionAsOneStep)
{
    TableWindow window(session, clipboard, editSchema());
    show(window);
    TableGridView *view = window.gridView(0);
    TableGrid &grid = window.tableData()[0];
    for (int row = 0; row < 6; ++row)
        grid.setRowCells(row, {QString::number(row + 1), QStringLiteral("Byte"), QStringLiteral("N"),
                               QStringLiteral("r%1").arg(row + 1), QStringLiteral("h%1").arg(row + 1)});
    // The snapshot includes the hidden h-values, so the final comparison also proves that they
    // survive undo.
    const TableGrid loaded = grid;

    // Rows 2 to 3 and 5 through the row numbers: Shift extends, Ctrl adds.
    clickRowNumber(view, 1);
    clickRowNumber(view, 2, Qt::ShiftModifier);
    clickRowNumber(view, 4, Qt::ControlModifier);
    // Row indices 1 and 2 come from the Shift click and 4 from the Ctrl click.
    EXPECT_EQ(view->selectedRows(), (QList<int>{1, 2, 4}));
    EXPECT_TRUE(view->wholeRowsSelected());

    // Ctrl+C: the shown columns as text, the whole rows (hidden column too) for Paste Row.
    view->copySelection();
    // The text covers the span of rows 1 through 4, row 3 included, and leaves out the hidden
    // column. The row clipboard holds only the three selected rows, with hidden cells.
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              QStringLiteral("2\tByte\tN\tr2\n3\tByte\tN\tr3\n4\tByte\tN\tr4\n5\tByte\tN\tr5\n"));
    EXPECT_EQ(clipboard.rows().size(), 3);
    EXPECT_EQ(clipboard.rows().at(2).last(), QStringLiteral("h5"));

    prompter.answers = {true};
    QTest::mouseClick(child<QPushButton>(&window, QStringLiteral("Btn_Delete_Row")), Qt::LeftButton);
    // The question lists the rows from 1 with runs joined as "2-3", so one question covers all
    // three rows.
    EXPECT_EQ(prompter.questions, QStringList{session.text(561) + QStringLiteral("2-3, 5")});
    // After the delete, loaded row 3 moves up to 1 and loaded row 5 to 2. The last three rows are
    // left empty.
    EXPECT_EQ(grid.rowCells(1), loaded.rowCells(3));
    EXPECT_EQ(grid.rowCells(2), loaded.rowCells(5));
    EXPECT_TRUE(grid.cell(3, 0).isEmpty());
    EXPECT_EQ(window.undoStack()->count(), 1);
    EXPECT_EQ(window.undoStack()->undoText(), QStringLiteral("Delete Row 2-3, 5"));

    // Paste Row puts the three copied rows from the current row down, asking once.
    moveTo(view, 3, 0);
    prompter.answers = {true};
    prompter.errors.clear();
    QTest::mouseClick(child<QPushButton>(&window, QStringLiteral("Btn_Paste_Row")), Qt::LeftButton);
    EXPECT_TRUE(prompter.errors.isEmpty());
    // The three copied rows, loaded rows 1, 2 and 4, land in rows 3 to 5.
    EXPECT_EQ(grid.rowCells(3), loaded.rowCells(1));
    EXPECT_EQ(grid.rowCells(5), loaded.rowCells(4));
    moveTo(view, 4, 0);
    QTest::mouseClick(child<QPushButton>(&window, QStringLiteral("Btn_Paste_Row")), Qt::LeftButton);
    // From row index 4 only two rows remain for three copied rows, so the paste is refused with
    // this message.
    EXPECT_EQ(prompter.errors, QStringList{QStringLiteral("Cannot paste 3 rows from row 5: the grid has 6 rows.")});

    // Insert Row above a two-row selection makes two fresh rows.
    moveTo(view, 0, 0);
    // The selection covers rows 0 and 1, so two blank rows are inserted and loaded row 0 moves to
    // row 2.
    view->selectionModel()->select(QItemSelection(cell(view, 0, 0), cell(view, 1, 3)),
                                   QItemSelectionModel::ClearAndSelect);
    QTest::mouseClick(child<QPushButton>(&window, QStringLiteral("Btn_Insert_Row")), Qt::LeftButton);
    EXPECT_TRUE(grid.cell(0, 0).isEmpty());
    EXPECT_TRUE(grid.cell(1, 0).isEmpty());
    EXPECT_EQ(grid.rowCells(2), loaded.rowCells(0));
    EXPECT_EQ(window.undoStack()->undoText(), QStringLiteral("Insert Row 1-2"));

    // Undoing every step restores all six rows exactly, hidden column included.
    while (window.undoStack()->canUndo())
        window.undoStack()->undo();
    for (int row = 0; row < 6; ++row)
        EXPECT_EQ(grid.rowCells(row), loaded.rowCells(row)) << row;
}

TEST_F(WindowEditingTest, FillDownAndSeriesKeepToTheColumnRules)
{
    TableWindow window(session, clipboard, editSchema());
    show(window);
    TableGridView *view = window.gridView(0);
    TableGrid &grid = window.tableData()[0];
    // Row 0 is full and row 1 has only a Slave of 20, so the series in Slave has a step of 20 - 10
    // = 10.
    grid.setRowCells(0, cells({"10", "Word", "Y", "Pump"}));
    grid.setRowCells(1, cells({"20"}));
    view->setFocus();
    view->selectionModel()->select(QItemSelection(cell(view, 0, 0), cell(view, 3, 3)),
                                   QItemSelectionModel::ClearAndSelect);
    // Ctrl+Shift+D runs the series over rows 0 to 3 and Ctrl+D runs fill down. Each is one undo
    // step, which gives the count of 2.
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier | Qt::ShiftModifier);
    // The step of the first two numbers; text columns are no series and stay.
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("40"));
    EXPECT_TRUE(grid.cell(3, 1).isEmpty());
    QTest::keyClick(view, Qt::Key_D, Qt::ControlModifier);
    // Fill down copies row 0 into rows 1 to 3. The hidden column is outside the selection and
    // stays empty.
    EXPECT_EQ(grid.rowCells(3), cells({"10", "Word", "Y", "Pump", ""}));
    EXPECT_EQ(window.undoStack()->count(), 2);

    // A series that would outgrow the column's 3 characters, or has no number on top, is refused.
    grid.setCell(0, 0, QStringLiteral("998"));
    grid.setCell(1, 0, QStringLiteral("999"));
    view->fillSeries();
    EXPECT_EQ(prompter.errors.value(0),
              QStringLiteral("Row 3, column \"Slave\": 1000 is longer than the column's 3 characters."));
    grid.setCell(0, 0, QStringLiteral("x"));
    view->fillSeries();
    EXPECT_EQ(prompter.errors.value(1),
              QStringLiteral("Row 1, column \"Slave\": a series starts from a whole number, not \"x\"."));
    // Both refusals leave the grid as the fill down left it, and neither adds a step.
    EXPECT_EQ(grid.cell(3, 0), QStringLiteral("10"));
    EXPECT_EQ(window.undoStack()->count(), 2);
}

TEST_F(WindowEditingTest, FindBarSearchesEveryTabAndEscapeClosesOnlyIt)
{
    TableWindow window(session, clipboard, editSchema());
    show(window);
    // Only the hidden column of row 1 holds "pump hidden". The first match is expected at Name, so
    // hidden cells are not searched.
    window.tableData()[0].setRowCells(1, cells({"1", "Byte", "N", "Pump west", "pump hidden"}));
    window.tableData()[0].setRowCells(2, cells({"2", "Word", "N", "Fan"}));
    window.tableData()[1].setRowCells(3, cells({"3", "Byte", "N", "PUMP east"}));
    window.tableData()[1].setRowCells(4, cells({"4", "Byte", "N", "Pump south"}));
    TableGridView *view = window.gridView(0);
    view->setFocus();
    moveTo(view, 0, 0);
    view->selectionModel()->select(QItemSelection(cell(view, 1, 0), cell(view, 2, 3)),
                                   QItemSelectionModel::ClearAndSelect);

    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    TableFindBar *bar = window.findBar();
    ASSERT_TRUE(bar->isVisible());
    test::savePng(&window, QStringLiteral("table_window_find_bar"));
    QTest::keyClicks(bar->textEdit(), QStringLiteral("pump"));
    QTest::keyClick(bar->textEdit(), Qt::Key_Return);
    // The search finds "Pump west" in Name on tab 0. The next Return moves on to "PUMP east" on
    // tab 1, because matching ignores case until Match case is checked.
    EXPECT_EQ(view->currentIndex(), cell(view, 1, 3));
    QTest::keyClick(bar->textEdit(), Qt::Key_Return);
    auto *tabs = child<QTabWidget>(&window, QStringLiteral("PageControl"));
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_EQ(window.gridView(1)->currentIndex(), cell(window.gridView(1), 3, 3));
    // Shift+Enter goes back; with Match case "PUMP east" is skipped and the search wraps.
    QTest::keyClick(bar->textEdit(), Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    child<QCheckBox>(bar, QStringLiteral("FindMatchCase"))->setChecked(true);
    bar->textEdit()->setText(QStringLiteral("Pump"));
    // With Match case checked, the search starts from tab 0 and skips "PUMP east", landing on
    // "Pump south". The next search runs past the end and wraps back to "Pump west".
    EXPECT_TRUE(window.findNext(true));
    EXPECT_EQ(window.gridView(1)->currentIndex(), cell(window.gridView(1), 4, 3));
    EXPECT_TRUE(window.findNext(true));
    EXPECT_EQ(child<QLabel>(bar, QStringLiteral("FindStatus"))->text(), QStringLiteral("Search wrapped"));
    bar->textEdit()->setText(QStringLiteral("Boiler"));
    EXPECT_FALSE(window.findNext(true));
    EXPECT_EQ(child<QLabel>(bar, QStringLiteral("FindStatus"))->text(), QStringLiteral("Not found"));

    // Escape closes only the find bar. The window stays open.
    QTest::keyClick(bar->textEdit(), Qt::Key_Escape);
    EXPECT_FALSE(bar->isVisible());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(WindowEditingTest, DeviceNetNetworkPasteFromASpreadsheetAndUndoToTheFile)
{
    const TableSchema &schema = devicenet::networkSchema();
    const QByteArray original =
        writeTable(schema, {{cells({"5", "2", "1", "Y", "N", "Valve"}), cells({"6", "4", "4", "N", "N", "Drive"})}});
    TFDNet network(session, clipboard);
    show(network);
    TableGridView *view = network.gridView(0);
    TableGrid &grid = network.tableData()[0];
    ASSERT_EQ(grid.cell(1, 5), QStringLiteral("Drive"));

    // "true" becomes Y and "0" becomes N, as the expected row shows.
    setClipboard("7\t8\t8\ttrue\t0\tSensor\n8\t2\t2\tN\tN\tLamp\n");
    moveTo(view, 2, 0);
    view->pasteClipboard();
    EXPECT_EQ(grid.rowCells(2), cells({"7", "8", "8", "Y", "N", "Sensor"}));
    test::savePng(&network, QStringLiteral("devicenet_network_pasted"));
    // Model column 1 is the first data column, so row 0 changes from "5" to "9".
    test::typeIntoCell(view, 0, 1, QStringLiteral("9"));
    moveTo(view, 1, 0);
    prompter.answers = {true};
    QTest::mouseClick(child<QPushButton>(&network, QStringLiteral("Btn_Delete_Row")), Qt::LeftButton);
    // Deleting row 1, "Drive", moves the pasted Sensor row up into its place.
    EXPECT_EQ(grid.rowCells(1), cells({"7", "8", "8", "Y", "N", "Sensor"}));
    undoAllAndExpectTheFile(network, original);
}

TEST_F(WindowEditingTest, SnmpAccessPasteSkipsTheReadOnlyAndHiddenColumns)
{
    test::TempWorkspace mbusWorkspace;
    mbusWorkspace.makeProject(QStringLiteral("P"));
    // A session of its own with a separate workspace and project, which this window is built on.
    Session mbusSession(21, mbusWorkspace.path());
    mbusSession.start();
    mbusSession.openProject(QStringLiteral("P"));
    mbus::TFSNMP_Trap_Access_MBus window(mbusSession, clipboard);
    window.setNotifier(&prompter);
    QList<QStringList> rows;
    for (int i = 0; i < 2; ++i) {
        QStringList row(mbus::snmp_column::Count);
        row[mbus::snmp_column::NodeIndex] = QString::number(i);
        row[mbus::snmp_column::Node] = QStringLiteral("Meter %1").arg(i);
        row[mbus::snmp_column::NumBits] = QStringLiteral("32");
        rows.append(row);
    }
    // This is set only if the modal callback ran, and the ASSERT below checks that it did.
    std::optional<QList<QStringList>> accepted;
    // The callback runs while editRows shows its modal, and does all the editing from inside it.
    test::whenModal([&](QWidget *shown) {
        TableGridView *view = window.gridView(0);
        // From Node (read-only) on: Community, Type, On timer, Time, then Description.
        setClipboard("private\t1\tx\t60\tHall\n");
        moveTo(view, 0, mbus::snmp_column::Node);
        view->pasteClipboard();
        EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
        // The paste through the read-only column is one step, undone and then redone through the
        // dialog's actions.
        EXPECT_EQ(window.undoStack()->undoText(), QStringLiteral("Paste"));
        shown->findChild<QAction *>(QStringLiteral("UndoAction"))->trigger();
        shown->findChild<QAction *>(QStringLiteral("RedoAction"))->trigger();
        // Read-only cells are copied but take nothing from Fill Down.
        view->selectionModel()->select(
            QItemSelection(cell(view, 0, mbus::snmp_column::Node), cell(view, 1, mbus::snmp_column::Time)),
            QItemSelectionModel::ClearAndSelect);
        view->fillDown();
        // Rejecting the dialog makes editRows return false. The rows are read after the reject, as
        // editRows left them.
        qobject_cast<QDialog *>(shown)->reject();
        const TableGrid &grid = window.tableData().at(0);
        accepted = QList<QStringList>{grid.rowCells(0), grid.rowCells(1)};
    });
    EXPECT_FALSE(window.editRows(rows));
    ASSERT_TRUE(accepted);
    namespace c = mbus::snmp_column;
    for (int i = 0; i < 2; ++i) {
        const QStringList &row = accepted->at(i);
        // Node keeps each row's own value and NumBits stays 32. The pasted values reach row 1
        // through fill down, while Description was not in the selection, so row 1's stays empty.
        EXPECT_EQ(row.at(c::Node), rows.at(i).at(c::Node));
        EXPECT_EQ(row.at(c::NumBits), QStringLiteral("32"));
        // "private" becomes "Private" and list position "1" becomes "String", as the expected
        // values show.
        EXPECT_EQ(row.at(c::CommunityName), QStringLiteral("Private"));
        EXPECT_EQ(row.at(c::Type), QStringLiteral("String"));
        EXPECT_EQ(row.at(c::OnTimer), QStringLiteral("Y"));
        EXPECT_EQ(row.at(c::Time), QStringLiteral("60"));
        EXPECT_TRUE(row.at(c::OnChange).isEmpty());
    }
    EXPECT_EQ(accepted->at(0).at(c::Description), QStringLiteral("Hall"));
    EXPECT_TRUE(accepted->at(1).at(c::Description).isEmpty());
}

// A read-only standalone grid, as status windows show: it copies and finds, never pastes.
TEST_F(WindowEditingTest, ReadOnlyGridCopiesButTakesNoPaste)
{
    GridSchema schema;
    schema.rowCount = 2;
    // Both columns are ReadOnly, so the view offers copy but no paste or fill.
    schema.columns = {column(ColumnKind::ReadOnly, "Status"), column(ColumnKind::ReadOnly, "Text")};
    TableGrid grid(schema);
    grid.setRowCells(0, cells({"1", "Running"}));
    TableGridModel model(session.texts());
    // The model keeps the schema and grid passed here. Both are declared before it, so they are
    // destroyed after the model and the view.
    model.setGrid(&schema, &grid);
    TableGridView view;
    view.setGridModel(&model);
    view.show();
    // Model columns 1 and 2 are data columns 0 and 1 of row 0.
    view.selectionModel()->select(QItemSelection(model.index(0, 1), model.index(0, 2)),
                                  QItemSelectionModel::ClearAndSelect);
    view.copySelection();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("1\tRunning\n"));
    EXPECT_FALSE(view.pasteAction()->isEnabled());
    EXPECT_FALSE(view.fillDownAction()->isEnabled());
    view.setCurrentIndex(model.index(1, 1));
    // Even when called directly, the paste leaves row 1 empty although the clipboard still holds
    // copied text.
    view.pasteClipboard();
    EXPECT_TRUE(grid.cell(1, 0).isEmpty());
}

// A window's own button that changes cells and calls refreshGrid gets undo with no code of its own.
class NumberingWindow : public TableWindow
{
public:
    // The button's lambda writes rows 0 to 2 of Slave straight into the table data and then calls
    // refreshGrid. The test below expects these writes to become a single undo step named after
    // the button's text.
    NumberingWindow(Session &session, RowClipboard &clipboard) : TableWindow(session, clipboard, editSchema())
    {
        QPushButton *button = addButton("Btn_Number");
        button->setText(QStringLiteral("Number Rows"));
        connect(button, &QPushButton::clicked, this, [this] {
            for (int row = 0; row < 3; ++row)
                tableData()[0].setCell(row, 0, QString::number(row + 1));
            refreshGrid(0);
        });
    }
};

TEST_F(WindowEditingTest, SubclassChangesBeforeRefreshGridAreOneStep)
{
    NumberingWindow window(session, clipboard);
    show(window);
    QTest::mouseClick(child<QPushButton>(&window, QStringLiteral("Btn_Number")), Qt::LeftButton);
    // Model column 1 shows data column 0, so the refreshed view reads "3" in row 2.
    EXPECT_EQ(window.gridView(0)->model()->index(2, 1).data().toString(), QStringLiteral("3"));
    EXPECT_EQ(window.undoStack()->undoText(), QStringLiteral("Number Rows"));
    window.undoStack()->undo();
    // Undo clears both the table data and what the model shows. Redo brings the numbers back.
    EXPECT_TRUE(window.tableData()[0].cell(2, 0).isEmpty());
    EXPECT_TRUE(window.gridView(0)->model()->index(2, 1).data().toString().isEmpty());
    window.undoStack()->redo();
    EXPECT_EQ(window.tableData()[0].cell(0, 0), QStringLiteral("1"));
}

} // namespace
