/*
 * Drives TableWindow and the two DeviceNet windows through their widgets with QTest, finding
 * buttons and grids by object name and checking the cells, the model, the recorded messages and
 * the bytes written to the project. Each test gets a fixture with a temporary workspace, a Session
 * with project "P" opened, one RowClipboard and a RecordingNotifier that keeps every error and
 * question text and hands out scripted Yes/No answers in order. Project files are written before a
 * window is shown, and the tests set the notifier before show, because load errors are expected to
 * be recorded right after show returns. testSchema and labelledSchema describe made-up tables,
 * while TFDNet and TFDefOffset bring their own, and their saved files are compared with fixtures
 * under test::dataDir().
 */
#include "project/session.h"
#include "shell/ui_test_support.h"
#include "support/test_support.h"
#include "tables/devicenet/devicenet_network_window.h"
#include "tables/devicenet/devicenet_offsets_window.h"
#include "tables/grid_test_support.h"
#include "tables/table_checks.h"
#include "tables/table_find_bar.h"
#include "tables/table_grid_model.h"
#include "tables/table_grid_view.h"
#include "tables/table_window.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QUndoStack>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::tables;
using tessaro::test::chooseInCell;
using tessaro::test::clickCheckBox;
using tessaro::test::typeIntoCell;

namespace {

// Answers the boxes of a window without showing them.
using test::RecordingNotifier;

// Builds one column whose header is its attribute name, with no absent text; every column gets
// hint entry 1100, which is why the first test finds session.text(1100) as the tooltip of the
// Slave header.
ColumnDescriptor column(ColumnKind kind, const char *attribute, int maxLength = 0)
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = QString::fromLatin1(attribute);
    descriptor.fixedHeader = descriptor.attribute;
    descriptor.absentText = QString();
    descriptor.maxLength = maxLength;
    descriptor.hintEntry = 1100;
    // Only list columns get entries, and chooseInCell later picks "Word" from these two.
    if (kind == ColumnKind::List)
        descriptor.listEntries = {QStringLiteral("Byte"), QStringLiteral("Word")};
    return descriptor;
}

// A made-up table of two grids with copy and paste and the grid key settings.
const TableSchema &testSchema()
{
    // Built once and kept for the whole run; tests that change the schema (afterSave,
    // rowOperations, checks) copy it first, so the other tests still see the original.
    static const TableSchema schema = [] {
        GridSchema grid;
        grid.rowCount = 5;
        grid.columns = {column(ColumnKind::Number, "Slave", 3), column(ColumnKind::List, "Type"),
                        column(ColumnKind::CheckBox, "Enable"), column(ColumnKind::Mnemonic, "Name"),
                        column(ColumnKind::Hidden, "Extra")};
        grid.columns[1].editableList = false;
        TableSchema s;
        s.fileName = QStringLiteral("Test_Table.xml");
        s.rootElement = QStringLiteral("Test_Table");
        grid.groupElement = QStringLiteral("Read");
        grid.objectName = QStringLiteral("ASG_Read");
        grid.tabEntry = 570;
        // The Write grid copies everything from Read, columns and row count included, and only
        // then has its group, object name and tab entry replaced, so both tabs show the same five
        // columns.
        GridSchema write = grid;
        write.groupElement = QStringLiteral("Write");
        write.objectName = QStringLiteral("ASG_Write");
        write.tabEntry = 571;
        s.grids = {grid, write};
        s.copyPaste = true;
        s.useGridKeySettings = true;
        s.texts = {546, 547, 548, 549, 550, 551, 1, 2, 561};
        s.windowObjectName = QStringLiteral("FTest");
        return s;
    }();
    return schema;
}

// The folder sits beside the test executable; mkpath also succeeds when it already exists, and the
// callers do not check whether saving the grabbed image worked.
QString screenshotPath(const char *name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + u'/' + QString::fromLatin1(name);
}

// Uses EXPECT rather than ASSERT because GoogleTest's ASSERT macros can only be used in functions
// returning void; the object name is streamed into the failure message.
template <typename T>
T *child(QWidget &window, const char *name)
{
    T *widget = window.findChild<T *>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << name;
    return widget;
}

class TableWindowTest : public ::testing::Test
{
protected:
    // The project folder has to exist before the session starts and opens "P", so that projectFile
    // paths point into the opened project.
    TableWindowTest()
    {
        folder = workspace.makeProject(QStringLiteral("P"));
        session.start();
        session.openProject(QStringLiteral("P"));
    }

    QString projectFile(const char *name) const { return QDir(folder).filePath(QString::fromLatin1(name)); }

    test::TempWorkspace workspace;
    QString folder;
    // Declared after workspace so that workspace.path() is valid when this member is initialised;
    // members are built in declaration order.
    Session session{1, workspace.path()};
    // One clipboard is shared by every window a test builds, yet the paste tests show that a copy
    // made in one window or tab is not pasteable from another.
    RowClipboard clipboard;
    RecordingNotifier prompter;
};

TEST_F(TableWindowTest, GridModelPassesTheModelTesterAndShowsTheColumnKinds)
{
    TableWindow window(session, clipboard, testSchema());
    window.setNotifier(&prompter);
    window.show();
    TableGridView *view = child<TableGridView>(window, "ASG_Read");
    // Fatal mode stops the test at the first model inconsistency, including any raised later by
    // the edits, inserts and renumbering in this test.
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The model has one more column than the schema: column 0 shows the row number (row 4 shows
    // "5") and cannot be edited, so schema column c is model column c + 1 and the Hidden "Extra"
    // column ends up as model column 5.
    EXPECT_EQ(view->model()->columnCount(), 6);
    EXPECT_EQ(view->model()->rowCount(), 5);
    EXPECT_TRUE(view->isColumnHidden(5));
    EXPECT_EQ(view->model()->index(4, 0).data().toString(), QStringLiteral("5"));
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), session.text(1100));

    // Model column 1 writes data column 0; maxLength 3 cuts "12345" to "123".
    typeIntoCell(view, 0, 1, QStringLiteral("12345")); // length limit 3
    EXPECT_EQ(window.tableData()[0].cell(0, 0), QStringLiteral("123"));
    chooseInCell(view, 0, 2, QStringLiteral("Word"));
    EXPECT_EQ(window.tableData()[0].cell(0, 1), QStringLiteral("Word"));
    // The Enable check box starts empty; the first click stores "Y" and the second "N", never
    // empty again.
    EXPECT_TRUE(window.tableData()[0].cell(0, 2).isEmpty());
    clickCheckBox(view, 0, 3);
    EXPECT_EQ(window.tableData()[0].cell(0, 2), QStringLiteral("Y"));
    clickCheckBox(view, 0, 3);
    EXPECT_EQ(window.tableData()[0].cell(0, 2), QStringLiteral("N"));
}

TEST_F(TableWindowTest, EnterJumpsAndHeaderDoubleClickSizesOnlyWhenTheSettingsAsk)
{
    TableWindow window(session, clipboard, testSchema());
    window.setNotifier(&prompter);
    window.show();
    TableGridView *view = child<TableGridView>(window, "ASG_Read");
    // Focus is needed so that the Return key clicks below reach the view.
    view->setFocus();

    typeIntoCell(view, 0, 4, QStringLiteral("abc"));
    // enableJumpFieldTables is still false here, so Enter after typing in the Name column ends the
    // edit and leaves the cursor in column 4.
    EXPECT_EQ(view->currentIndex().column(), 4); // setting off: Enter only ends the edit

    // The setting is changed on the running window and takes effect at the next Enter without
    // showing the window again.
    session.settings().enableJumpFieldTables = true;
    typeIntoCell(view, 0, 1, QStringLiteral("7"));
    EXPECT_EQ(view->currentIndex(), view->model()->index(0, 2));
    // Column 4 is the last shown column because column 5 is hidden; Enter from it goes to column 1
    // of the next row and skips the row-number column 0.
    view->setCurrentIndex(view->model()->index(0, 4)); // last shown column: on to the next row
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex(), view->model()->index(1, 1));
    view->setCurrentIndex(view->model()->index(4, 4)); // last row: back to the first
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex(), view->model()->index(0, 1));

    // Longer than the last column even as it stretches to the window's width.
    window.tableData()[0].setCell(
        0, 3, QStringLiteral("a much longer mnemonic than the column is wide at all, even with all the room it takes"));
    const int before = view->columnWidth(4);
    // A point 5 pixels inside section 4, in header viewport coordinates, so the double click lands
    // on the Name header.
    const QPoint header(view->horizontalHeader()->sectionViewportPosition(4) + 5, 5);
    QTest::mouseDClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {}, header);
    // With doubleClickAutoSize off the double click leaves the width unchanged, even though the
    // text set above is wider than the column.
    EXPECT_EQ(view->columnWidth(4), before);
    session.settings().doubleClickAutoSize = true;
    QTest::mouseDClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {}, header);
    // With the setting on, the same double click widens the column to fit that text.
    EXPECT_GT(view->columnWidth(4), before);
}

TEST_F(TableWindowTest, RowButtonsAskAndPasteAsTheRulesSay)
{
    TableWindow window(session, clipboard, testSchema());
    TableWindow other(session, clipboard, testSchema());
    window.setNotifier(&prompter);
    other.setNotifier(&prompter);
    window.show();
    TableGridView *view = child<TableGridView>(window, "ASG_Read");
    TableGrid &grid = window.tableData()[0];
    // Row 0 is filled in all five data columns, the hidden one included, so the copy below can be
    // seen to carry "h" as well.
    grid.setRowCells(0, {QStringLiteral("1"), QStringLiteral("Byte"), QStringLiteral("Y"), QStringLiteral("a"),
                         QStringLiteral("h")});
    grid.setRowCells(1, {QStringLiteral("2")});

    // Paste before any copy in this window: 1102.
    view->setCurrentIndex(view->model()->index(2, 1));
    // No copy has been made since this window was shown, so Paste reports text 1102 and asks
    // nothing.
    QTest::mouseClick(child<QPushButton>(window, "Btn_Paste_Row"), Qt::LeftButton);
    EXPECT_EQ(prompter.errors.value(0), session.text(1102));

    view->setCurrentIndex(view->model()->index(0, 3));
    // The current cell's column does not matter: the whole row is copied, giving five cells.
    QTest::mouseClick(child<QPushButton>(window, "Btn_Copy_Row"), Qt::LeftButton);
    EXPECT_EQ(clipboard.cells().size(), 5); // the hidden column too

    // Into a row with only a check box ticked: no question.
    grid.setCell(3, 2, QStringLiteral("Y"));
    view->setCurrentIndex(view->model()->index(3, 1));
    QTest::mouseClick(child<QPushButton>(window, "Btn_Paste_Row"), Qt::LeftButton);
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(grid.rowCells(3), grid.rowCells(0));

    // Into a used row: 1100, and only Yes pastes.
    view->setCurrentIndex(view->model()->index(1, 1));
    // Answers are used in order: the first paste gets No and row 1 keeps "2", the second gets Yes
    // and takes the copied "1".
    prompter.answers = {false, true};
    QTest::mouseClick(child<QPushButton>(window, "Btn_Paste_Row"), Qt::LeftButton);
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("2"));
    QTest::mouseClick(child<QPushButton>(window, "Btn_Paste_Row"), Qt::LeftButton);
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("1"));
    // Both pastes into the used row asked the same text 1100.
    EXPECT_EQ(prompter.questions, QStringList(2, session.text(1100)));

    // The other tab, and another window, did not copy since they were shown.
    prompter.errors.clear();
    // Tab 1 holds the Write grid, which has not copied anything, so its paste fails with 1102 just
    // like the paste in the other window.
    child<QTabWidget>(window, "PageControl")->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>(window, "Btn_Paste_Row"), Qt::LeftButton);
    other.show();
    QTest::mouseClick(child<QPushButton>(other, "Btn_Paste_Row"), Qt::LeftButton);
    EXPECT_EQ(prompter.errors, QStringList(2, session.text(1102)));
    // Showing the window again forgets its copy.
    window.hide();
    // Hiding and showing the window drops its copy, so a third 1102 error follows.
    window.show();
    QTest::mouseClick(child<QPushButton>(window, "Btn_Paste_Row"), Qt::LeftButton);
    EXPECT_EQ(prompter.errors.size(), 3);

    // Delete asks with the row number; No keeps the row, Yes moves the rows up.
    child<QTabWidget>(window, "PageControl")->setCurrentIndex(0);
    window.tableData()[0].setRowCells(0, {QStringLiteral("1")});
    window.tableData()[0].setRowCells(1, {QStringLiteral("2")});
    view->setCurrentIndex(view->model()->index(0, 1));
    prompter.questions.clear();
    // No, then Yes: the first Delete keeps row 0, the second removes it so that "2" moves up, and
    // the model follows at once.
    prompter.answers = {false, true};
    QTest::mouseClick(child<QPushButton>(window, "Btn_Delete_Row"), Qt::LeftButton);
    EXPECT_EQ(window.tableData()[0].cell(0, 0), QStringLiteral("1"));
    QTest::mouseClick(child<QPushButton>(window, "Btn_Delete_Row"), Qt::LeftButton);
    EXPECT_EQ(window.tableData()[0].cell(0, 0), QStringLiteral("2"));
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QStringLiteral("2"));
    // The question counts rows from 1, while the model row was 0.
    EXPECT_EQ(prompter.questions.value(0), QStringLiteral("Are you sure to delete the Row number 1"));

    // Insert puts an empty row at the current row 0 and pushes "2" down to row 1.
    QTest::mouseClick(child<QPushButton>(window, "Btn_Insert_Row"), Qt::LeftButton);
    EXPECT_TRUE(window.tableData()[0].cell(0, 0).isEmpty());
    EXPECT_EQ(window.tableData()[0].cell(1, 0), QStringLiteral("2"));
}

TEST_F(TableWindowTest, MalformedFileIsReportedAndCancelLeavesTheFileAlone)
{
    // The root element is never closed, so the file cannot be parsed.
    const QByteArray broken = "<Test_Table><Read><row Slave=\"1\"/></Read>";
    test::writeAll(projectFile("Test_Table.xml"), broken);
    TableWindow window(session, clipboard, testSchema());
    window.setNotifier(&prompter);
    window.show();
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.first().contains(QStringLiteral("Test_Table.xml")));
    // An edit followed by Cancel leaves the window Rejected and the file's bytes exactly as
    // written.
    window.tableData()[0].setCell(0, 0, QStringLiteral("9"));
    QTest::mouseClick(child<QPushButton>(window, "Btn_Cancel"), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(test::readAll(projectFile("Test_Table.xml")), broken);
}

TEST_F(TableWindowTest, DeviceNetNetworkAndOffsetsFilledThroughTheWindows)
{
    // PROFINET_NB_OUT is 100 here; the ByteOUT combo opened later holds 101 entries, "None" and 0
    // to 99.
    test::writeAll(projectFile("ParGen.xml"), "<ParGen><PROFINET_NB_OUT>100</PROFINET_NB_OUT></ParGen>");
    TFDNet network(session, clipboard);
    network.setNotifier(&prompter);
    network.show();
    EXPECT_EQ(network.windowTitle(), QStringLiteral("DeviceNet Network"));
    EXPECT_EQ(child<QLabel>(network, "L_SW_Code")->text(), QStringLiteral("CF-K01"));
    TableGridView *grid = child<TableGridView>(network, "ASG_DNet");
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // The network grid always shows 64 rows, whatever the file holds.
    EXPECT_EQ(grid->model()->rowCount(), 64);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Reset on DeviceNet"));

    typeIntoCell(grid, 0, 1, QStringLiteral("5"));
    typeIntoCell(grid, 0, 2, QStringLiteral("2"));
    typeIntoCell(grid, 0, 3, QStringLiteral("1"));
    clickCheckBox(grid, 0, 4);
    typeIntoCell(grid, 0, 6, QStringLiteral("Valve"));
    // Row 1 is given ID 64, which OK rejects below with the 1-based row number "row 2".
    typeIntoCell(grid, 1, 1, QStringLiteral("64"));
    typeIntoCell(grid, 1, 2, QStringLiteral("0"));
    typeIntoCell(grid, 1, 3, QStringLiteral("4"));
    typeIntoCell(grid, 3, 1, QStringLiteral("9")); // below the empty ID of row 3: not saved

    QTest::mouseClick(child<QPushButton>(network, "Btn_OK"), Qt::LeftButton);
    // A failed check shows one error, keeps the window open, puts the current cell on the bad ID
    // and writes no file.
    EXPECT_EQ(prompter.errors, QStringList{QStringLiteral("Error in row 2!! ID must be 0 or 63")});
    EXPECT_TRUE(network.isVisible());
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
    // The keyboard is back in that cell, not on OK: typing corrects it.
    EXPECT_TRUE(grid->hasFocus());
    EXPECT_FALSE(QFileInfo::exists(projectFile("DNETM_Net.xml")));

    // The screenshots are taken while the rejected ID is still in the grid.
    grid->grab().save(screenshotPath("devicenet_network_grid.png"));
    network.grab().save(screenshotPath("devicenet_network.png"));
    // With ID 7 the check passes, OK accepts and the written file must equal the fixture byte for
    // byte.
    typeIntoCell(grid, 1, 1, QStringLiteral("7"));
    QTest::mouseClick(child<QPushButton>(network, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(network.result(), QDialog::Accepted);
    EXPECT_FALSE(network.isVisible());
    EXPECT_EQ(test::readAll(projectFile("DNETM_Net.xml")),
              test::readAll(test::dataDir() + QStringLiteral("/tables/gui_DNETM_Net.xml")));

    prompter.errors.clear();
    // The offsets window lists the nodes of the network just saved, 5 and 7; the 9 typed below the
    // empty row 2 was not saved.
    TFDefOffset offsets(session, clipboard);
    offsets.setNotifier(&prompter);
    offsets.show();
    EXPECT_TRUE(prompter.errors.isEmpty());
    TableGridView *slaves = child<TableGridView>(offsets, "ASG_Slave");
    TableGridView *byteIn = child<TableGridView>(offsets, "ASG_ByteIN");
    TableGridView *byteOut = child<TableGridView>(offsets, "ASG_ByteOUT");
    QAbstractItemModelTester byteTester(byteOut->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(slaves->model()->rowCount(), 2);
    EXPECT_EQ(slaves->model()->index(1, 1).data().toString(), QStringLiteral("7"));
    EXPECT_EQ(offsets.selectedSlave(), 0);
    // Slave 5 was typed with 2 and 1 in network columns 2 and 3 and has 2 ByteIN rows; slave 7 was
    // typed with 0 and 4 and has 4 ByteOUT rows below.
    ASSERT_EQ(byteIn->model()->rowCount(), 2);
    EXPECT_EQ(byteIn->model()->index(1, 0).data().toString(), QStringLiteral("1")); // bytes count from 0

    chooseInCell(byteIn, 1, 1, QStringLiteral("10"));
    typeIntoCell(byteIn, 1, 2, QStringLiteral("speed"));
    child<QTabWidget>(offsets, "PC_Byte")->setCurrentIndex(1);
    // Slave 5's only ByteOUT byte gets offset 0, the value that will clash with slave 7.
    chooseInCell(byteOut, 0, 1, QStringLiteral("0"));

    // Clicking a row of the slave list selects that slave and refills the byte grids with its
    // bytes.
    QTest::mouseClick(slaves->viewport(), Qt::LeftButton, {},
                      slaves->visualRect(slaves->model()->index(1, 1)).center());
    EXPECT_EQ(offsets.selectedSlave(), 1);
    ASSERT_EQ(byteOut->model()->rowCount(), 4);
    byteOut->setCurrentIndex(byteOut->model()->index(3, 1));
    // Opening the editor by hand gives access to the combo; Escape closes it without storing
    // anything.
    byteOut->edit(byteOut->currentIndex());
    auto *combo = qobject_cast<QComboBox *>(byteOut->indexWidget(byteOut->currentIndex()));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 101); // "None" and 0 to 99
    QTest::keyClick(combo, Qt::Key_Escape);
    // Byte 3 of slave 7 also gets offset 0, the same as byte 0 of slave 5.
    chooseInCell(byteOut, 3, 1, QStringLiteral("0"));
    typeIntoCell(byteOut, 3, 2, QStringLiteral("cmd"));
    offsets.grab().save(screenshotPath("devicenet_offsets.png"));

    QTest::mouseClick(child<QPushButton>(offsets, "Btn_OK"), Qt::LeftButton);
    // The clash yields one error, text 582 followed by both IDs and byte numbers, and no file is
    // written.
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors.first(),
              session.text(582) + QStringLiteral("\n\r(First ID = 5 Byte = 0, Second ID = 7 Byte = 3)"));
    EXPECT_FALSE(QFileInfo::exists(projectFile("DNETM_DefOff.xml")));

    // Setting slave 5's byte back to "None" removes the clash, so OK writes a file equal to the
    // fixture.
    QTest::mouseClick(slaves->viewport(), Qt::LeftButton, {},
                      slaves->visualRect(slaves->model()->index(0, 1)).center());
    chooseInCell(byteOut, 0, 1, QStringLiteral("None"));
    QTest::mouseClick(child<QPushButton>(offsets, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(offsets.result(), QDialog::Accepted);
    EXPECT_EQ(test::readAll(projectFile("DNETM_DefOff.xml")),
              test::readAll(test::dataDir() + QStringLiteral("/tables/gui_DNETM_DefOff.xml")));

    // The offsets follow the saved network by position: delete slave 5, and slave 7 gets
    // the first node's bytes, cut or extended to its own counts.
    network.show();
    grid->setCurrentIndex(grid->model()->index(0, 1));
    // One Yes answers the delete question for slave 5.
    prompter.answers = {true};
    QTest::mouseClick(child<QPushButton>(network, "Btn_Delete_Row"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(network, "Btn_OK"), Qt::LeftButton);
    offsets.show();
    // Shown again, the window reads the saved network; the one remaining node, ID 7, gets the
    // stored first node's single ByteOUT entry, "None", extended to its own four bytes.
    ASSERT_EQ(offsets.offsets().slaves().size(), 1);
    EXPECT_EQ(offsets.offsets().slaves().at(0).ID, 7);
    EXPECT_EQ(offsets.offsets().slaves().at(0).SL_ByteOUT, QStringList(4, QStringLiteral("None")));
    EXPECT_EQ(byteOut->model()->rowCount(), 4);
}

TEST_F(TableWindowTest, OffsetsWithoutNetworkShowNothingAndSaveAnEmptyRoot)
{
    TFDefOffset offsets(session, clipboard);
    offsets.setNotifier(&prompter);
    offsets.show();
    // Without a network file all three grids are empty.
    EXPECT_EQ(child<TableGridView>(offsets, "ASG_Slave")->model()->rowCount(), 0);
    EXPECT_EQ(child<TableGridView>(offsets, "ASG_ByteIN")->model()->rowCount(), 0);
    EXPECT_EQ(child<TableGridView>(offsets, "ASG_ByteOUT")->model()->rowCount(), 0);
    offsets.grab().save(screenshotPath("devicenet_offsets_empty.png"));
    QTest::mouseClick(child<QPushButton>(offsets, "Btn_OK"), Qt::LeftButton);
    const QByteArray saved = test::readAll(projectFile("DNETM_DefOff.xml"));
    // OK still writes a file: an empty Define_Offset root followed by a comment trailer.
    EXPECT_TRUE(saved == "<Define_Offset/><!--SW_VERSION = 1.102-->") << saved.constData();
}

// The three slaves of the fixture files (IDs 1, 10 and 63).
class OffsetsWindowTest : public TableWindowTest
{
protected:
    // Both fixture files are copied into the project before show, so the window opens on three
    // slaves loaded from them.
    OffsetsWindowTest()
    {
        for (const char *name : {"DNETM_Net.xml", "DNETM_DefOff.xml"})
            test::writeAll(projectFile(name),
                           test::readAll(test::dataDir() + QStringLiteral("/tables/") + QString::fromLatin1(name)));
        // The member initialisers below have already built the window and looked up its grids;
        // only setting the notifier and showing are left to this body.
        offsets.setNotifier(&prompter);
        offsets.show();
    }

    // Clicking the centre of the slave's column 1 cell is what selects that slave, as a user
    // would.
    void clickSlave(int row)
    {
        QTest::mouseClick(slaves->viewport(), Qt::LeftButton, {},
                          slaves->visualRect(slaves->model()->index(row, 1)).center());
    }
    // Gives the shown text of a cell, which is how the tests read the byte grids.
    static QString text(TableGridView *view, int row, int column)
    {
        return view->model()->index(row, column).data().toString();
    }

    // Declared before the grid pointers so that the window exists when they are looked up, during
    // construction and before show.
    TFDefOffset offsets{session, clipboard};
    TableGridView *slaves = child<TableGridView>(offsets, "ASG_Slave");
    TableGridView *byteIn = child<TableGridView>(offsets, "ASG_ByteIN");
    TableGridView *byteOut = child<TableGridView>(offsets, "ASG_ByteOUT");
    QTabWidget *pages = child<QTabWidget>(offsets, "PC_Byte");
};

TEST_F(OffsetsWindowTest, UndoNeverAppliesAStepToAnotherSlave)
{
    // The fixture files load without errors; if any appear, they are joined into the failure
    // message.
    ASSERT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
    ASSERT_EQ(slaves->model()->rowCount(), 3);
    // The window has one undo stack; the steps below show that its history starts empty on each
    // slave selection.
    QUndoStack *undo = offsets.undoStack();

    // Within one slave the steps undo and redo; undoing a step of the hidden tab shows it.
    typeIntoCell(byteIn, 0, 2, QStringLiteral("first"));
    pages->setCurrentIndex(1);
    chooseInCell(byteOut, 1, 1, QStringLiteral("5"));
    pages->setCurrentIndex(0);
    ASSERT_EQ(undo->count(), 2);
    // Undoing the ByteOUT step brings tab 1 to the front and puts back "None".
    undo->undo();
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(text(byteOut, 1, 1), QStringLiteral("None"));
    undo->redo();
    EXPECT_EQ(text(byteOut, 1, 1), QStringLiteral("5"));

    // Another slave starts with nothing to undo or redo.
    clickSlave(2);
    EXPECT_EQ(offsets.selectedSlave(), 2);
    EXPECT_FALSE(undo->canUndo());
    EXPECT_FALSE(undo->canRedo());
    ASSERT_EQ(byteIn->model()->rowCount(), 1);
    EXPECT_EQ(text(byteIn, 0, 2), QString());
    undo->undo();
    EXPECT_EQ(text(byteIn, 0, 2), QString());
    typeIntoCell(byteIn, 0, 2, QStringLiteral("drive"));
    EXPECT_TRUE(undo->canUndo());
    pages->setCurrentIndex(0);
    offsets.grab().save(screenshotPath("devicenet_offsets_three_slaves.png"));

    // Back on the first slave its edits are there, and the step made on slave 63 is gone.
    clickSlave(0);
    EXPECT_FALSE(undo->canUndo());
    undo->undo();
    EXPECT_EQ(text(byteIn, 0, 2), QStringLiteral("first"));
    EXPECT_EQ(text(byteOut, 1, 1), QStringLiteral("5"));
    EXPECT_EQ(offsets.offsets().slaves().at(2).SL_ByteIN_M, QStringList{QStringLiteral("drive")});

    QTest::mouseClick(child<QPushButton>(offsets, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(offsets.result(), QDialog::Accepted);
    const QByteArray saved = test::readAll(projectFile("DNETM_DefOff.xml"));
    // The saved file carries the edits of both slaves.
    EXPECT_TRUE(saved.contains("<row Offset=\"0\" Mnemonic=\"first\"/>")) << saved.constData();
    EXPECT_TRUE(saved.contains("<row Offset=\"5\" Mnemonic=\"\"/>")) << saved.constData();
    EXPECT_TRUE(saved.contains("<row Offset=\"None\" Mnemonic=\"drive\"/>")) << saved.constData();
}

TEST_F(OffsetsWindowTest, FindSearchesTheSlaveListAndTheSelectedSlavesBytes)
{
    offsets.showFindBar();
    ASSERT_TRUE(offsets.findBar()->isVisible());
    // "o0" first matches a ByteOUT cell, so the search switches to page 1 and makes ByteOUT the
    // active grid.
    offsets.findBar()->textEdit()->setText(QStringLiteral("o0"));
    EXPECT_TRUE(offsets.findNext(true));
    EXPECT_EQ(pages->currentIndex(), 1);
    EXPECT_EQ(offsets.activeGrid(), int(TFDefOffset::ByteOutGrid));
    EXPECT_EQ(byteOut->currentIndex(), byteOut->model()->index(0, 2));
    // A slave found in the list is the selected slave.
    offsets.findBar()->textEdit()->setText(QStringLiteral("Drive"));
    EXPECT_TRUE(offsets.findNext(true));
    // "Drive" matches column 4 of slave row 2; a match in the slave list selects that slave, and
    // ByteOUT is refilled with its single byte.
    EXPECT_EQ(slaves->currentIndex(), slaves->model()->index(2, 4));
    EXPECT_EQ(offsets.selectedSlave(), 2);
    EXPECT_EQ(byteOut->model()->rowCount(), 1);
}

TEST_F(TableWindowTest, OffsetsLoadErrorIsShownAndTheNetworkStillListed)
{
    test::writeAll(projectFile("DNETM_Net.xml"),
                   test::readAll(test::dataDir() + QStringLiteral("/tables/DNETM_Net.xml")));
    // The offsets file is left unclosed, while the network file is a valid fixture.
    test::writeAll(projectFile("DNETM_DefOff.xml"), "<Define_Offset><Nodo_DNET>");
    TFDefOffset offsets(session, clipboard);
    offsets.setNotifier(&prompter);
    offsets.show();
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.first().contains(QStringLiteral("DNETM_DefOff.xml")))
        << prompter.errors.first().toStdString();
    // The load error names the offsets file, yet the slave list still shows the three nodes of the
    // network.
    EXPECT_EQ(child<TableGridView>(offsets, "ASG_Slave")->model()->rowCount(), 3);
}

TEST_F(TableWindowTest, IncompleteFileIsToldOnShowAndOkAsksBeforeReplacingIt)
{
    // Seven rows in Read against a grid of five, so two rows cannot be shown.
    QByteArray file = "<Test_Table><Read>";
    for (int row = 1; row <= 7; ++row)
        file += "<row Slave=\"" + QByteArray::number(row) + "\"/>";
    file += "</Read><Write/></Test_Table>";
    test::writeAll(projectFile("Test_Table.xml"), file);
    TableSchema schema = testSchema();
    QList<int> origins; // what the hook after saving learns of the rows
    // The hook records origin(row) for each saved row of the first grid; the expected list below
    // gives -1 for the inserted row and the loaded position for the others.
    schema.afterSave = [&origins](const TableData &saved, const ProjectState &) -> Status {
        for (int row = 0; row < saved.at(0).rowCount(); ++row)
            origins << saved.at(0).origin(row);
        return Status::success();
    };
    TableWindow window(session, clipboard, schema);
    window.setNotifier(&prompter);
    window.show();
    EXPECT_EQ(prompter.errors, QStringList{QStringLiteral("Test_Table.xml was not loaded completely (2 rows not "
                                                          "shown): group Read holds 7 rows, the grid 5")});
    EXPECT_EQ(window.tableData()[0].cell(4, 0), QStringLiteral("5"));

    // No keeps the file and the window; Yes replaces the file with the rows shown.
    prompter.answers = {false};
    QTest::mouseClick(child<QPushButton>(window, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(prompter.questions, QStringList{QStringLiteral("Test_Table.xml was not loaded completely; saving "
                                                             "replaces it with the rows shown. Save anyway?")});
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(test::readAll(projectFile("Test_Table.xml")), file);
    prompter.answers = {true};
    // The hook has not run, since nothing was saved.
    EXPECT_TRUE(origins.isEmpty());
    TableGridView *view = child<TableGridView>(window, "ASG_Read");
    view->setCurrentIndex(view->model()->index(1, 1));
    // Inserting at row 1 adds a row with origin -1 and pushes loaded rows 1 to 3 down; loaded row
    // 4 no longer fits in five rows, so the saved origins are 0, -1, 1, 2, 3 and five rows are
    // written.
    QTest::mouseClick(child<QPushButton>(window, "Btn_Insert_Row"), Qt::LeftButton);
    window.tableData()[0].setCell(1, 0, QStringLiteral("new"));
    QTest::mouseClick(child<QPushButton>(window, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(test::readAll(projectFile("Test_Table.xml")).count("<row "), 5);
    EXPECT_EQ(origins, (QList<int>{0, -1, 1, 2, 3}));

    // Shown again from the file it wrote: whole, so OK asks nothing.
    prompter.errors.clear();
    prompter.questions.clear();
    window.show();
    EXPECT_TRUE(prompter.errors.isEmpty());
    QTest::mouseClick(child<QPushButton>(window, "Btn_OK"), Qt::LeftButton);
    EXPECT_TRUE(prompter.questions.isEmpty());
    EXPECT_EQ(window.result(), QDialog::Accepted);
}

// A made-up SNMP-like table: an Enable column that numbers the enabled rows, a read-only
// column without attribute, and a position list, visibility and widths from ParGen.xml.
TableSchema labelledSchema()
{
    GridSchema grid;
    grid.rowCount = 4;
    grid.keyColumn = 1;
    grid.objectName = QStringLiteral("ASG_First");
    grid.tabEntry = 570;
    ColumnDescriptor enable = column(ColumnKind::CheckBox, "Enable");
    // Enable starts as "Y", so the first rows shown and each inserted row start ticked.
    enable.startText = QStringLiteral("Y");
    enable.hintEntry = 1010;
    ColumnDescriptor name = column(ColumnKind::Mnemonic, "Name");
    name.hintEntry = 1011;
    ColumnDescriptor position = column(ColumnKind::List, "Position");
    position.hintEntry = 1012;
    ColumnDescriptor conversion = column(ColumnKind::List, "Conversion");
    conversion.hintEntry = 1013;
    // A read-only column with an empty attribute: its header comes from fixedHeader and every row
    // gets "fixed" from startText.
    ColumnDescriptor note = column(ColumnKind::ReadOnly, "");
    note.fixedHeader = QStringLiteral("Note");
    note.startText = QStringLiteral("fixed");
    note.hintEntry = 1014;
    grid.columns = {enable, name, position, conversion, note};
    // Numbers the ticked rows from 1 and leaves the others blank; for Enable values Y, N, Y, Y the
    // labels are 1, "", 2, 3, shown in model column 0.
    grid.rowLabels = [](const TableGrid &cells) {
        QStringList labels;
        int number = 0;
        for (int row = 0; row < cells.rowCount(); ++row)
            labels << (cells.cell(row, 0) == u"Y" ? QString::number(++number) : QString());
        return labels;
    };
    GridSchema second = grid;
    second.objectName = QStringLiteral("ASG_Second");
    second.tabEntry = 571;
    // Only the second tab has its own delete question; the first tab's question is text 561, as
    // the delete test shows.
    second.deleteQuestionEntry = 1075;
    TableSchema schema;
    schema.fileName = QStringLiteral("Labelled.xml");
    schema.rootElement = QStringLiteral("Labelled");
    grid.groupElement = QStringLiteral("First");
    second.groupElement = QStringLiteral("Second");
    schema.grids = {grid, second};
    schema.texts = {1000, 1001, 548, 549, 550, 551, -1, -1, 561};
    // The Delete Row button's tooltip is text 1012.
    schema.texts.deleteRowHint = 1012;
    // With this set, Delete Row does nothing and asks nothing when no data row is current.
    schema.deleteOnlyOnDataRow = true;
    // Runs on each showing with the project's ParGen.xml: SIZE sets the row count and the Position
    // list 0 to size-1, and CONVERSIONS 1 shows the Conversion column, narrows Name from 280 to
    // 180 and widens the window from 700 to 900.
    schema.prepare = [](TableSchema &shown, CheckContext &, const ProjectState &project) {
        QFile file(projectFile(project, QStringLiteral("ParGen.xml")));
        const bool open = file.open(QIODevice::ReadOnly);
        const QByteArray text = open ? file.readAll() : QByteArray();
        // For "<ParGen><SIZE>3</SIZE>" start points just past the tag and mid takes the text up to
        // the next '<', giving "3"; a file that cannot be opened gives 16 rows.
        const qsizetype start = text.indexOf("<SIZE>") + 6;
        const int size = open ? text.mid(start, text.indexOf('<', start) - start).toInt() : 16;
        // When the file cannot be opened the text is empty, so conversions stay off.
        const bool conversions = text.contains("<CONVERSIONS>1<");
        for (GridSchema &grid : shown.grids) {
            grid.rowCount = size;
            // Cleared first so that the list holds exactly 0 to size-1.
            grid.columns[2].listEntries.clear();
            for (int position = 0; position < size; ++position)
                grid.columns[2].listEntries << QString::number(position);
            grid.columns[3].visible = conversions;
            grid.columns[1].width = conversions ? 180 : 280;
        }
        shown.clientWidth = conversions ? 900 : 700;
    };
    return schema;
}

TEST_F(TableWindowTest, EachShowingTakesRowsListsColumnsAndWidthFromTheProject)
{
    test::writeAll(projectFile("ParGen.xml"), "<ParGen><SIZE>3</SIZE></ParGen>");
    TableWindow window(session, clipboard, labelledSchema());
    window.setNotifier(&prompter);
    window.show();
    TableGridView *view = child<TableGridView>(window, "ASG_First");
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // SIZE 3 gives three rows and a window 700 wide.
    EXPECT_EQ(view->model()->rowCount(), 3);
    EXPECT_EQ(window.width(), 700);
    // Model column 4 is schema column 3, Conversion, hidden without CONVERSIONS; Name in model
    // column 2 is 280 wide.
    EXPECT_TRUE(view->isColumnHidden(4));
    EXPECT_EQ(view->columnWidth(2), 280);
    view->setCurrentIndex(view->model()->index(0, 3));
    view->edit(view->currentIndex());
    auto *combo = qobject_cast<QComboBox *>(view->indexWidget(view->currentIndex()));
    ASSERT_NE(combo, nullptr);
    // The Position combo holds exactly the three entries 0 to 2.
    EXPECT_EQ(combo->count(), 3);
    QTest::keyClick(combo, Qt::Key_Escape);
    // Each shown column's header keeps its own hint, whichever columns are hidden.
    EXPECT_EQ(view->model()->headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString(), session.text(1014));

    // New ParGen contents, followed by hide and show, run prepare again: six rows, a window 900
    // wide, Conversion shown and Name narrowed to 180.
    test::writeAll(projectFile("ParGen.xml"), "<ParGen><SIZE>6</SIZE><CONVERSIONS>1</CONVERSIONS></ParGen>");
    window.hide();
    window.show();
    EXPECT_EQ(view->model()->rowCount(), 6);
    EXPECT_EQ(window.width(), 900);
    EXPECT_FALSE(view->isColumnHidden(4));
    EXPECT_EQ(view->columnWidth(2), 180);
    EXPECT_EQ(view->model()->headerData(4, Qt::Horizontal, Qt::ToolTipRole).toString(), session.text(1013));
    EXPECT_EQ(view->model()->headerData(5, Qt::Horizontal, Qt::ToolTipRole).toString(), session.text(1014));
    window.grab().save(screenshotPath("table_window_prepared.png"));
}

TEST_F(TableWindowTest, RowLabelsFollowEveryChangeReadOnlyCellsStayAndTabsAskTheirOwnQuestion)
{
    test::writeAll(projectFile("ParGen.xml"), "<ParGen><SIZE>4</SIZE></ParGen>");
    TableWindow window(session, clipboard, labelledSchema());
    window.setNotifier(&prompter);
    window.show();
    TableGridView *view = child<TableGridView>(window, "ASG_First");
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    // Reads model column 0, where the labels from rowLabels are shown.
    auto labels = [view] {
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row)
            texts << view->model()->index(row, 0).data().toString();
        return texts;
    };
    // Every row starts ticked and numbered; unticking row 2 makes row 3 show 2.
    EXPECT_EQ(labels(),
              (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));
    // Model column 1 is Enable; unticking row 1 blanks its label and the rows below renumber.
    clickCheckBox(view, 1, 1);
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("1"), QString(), QStringLiteral("2"), QStringLiteral("3")}));
    // Insert at row 1: the new row starts ticked; everything renumbers.
    view->setCurrentIndex(view->model()->index(0, 2));
    QTest::mouseClick(child<QPushButton>(window, "Btn_Insert_Row"), Qt::LeftButton);
    // The inserted row starts with "Y" and with the read-only text "fixed".
    EXPECT_EQ(window.tableData()[0].cell(0, 0), QStringLiteral("Y"));
    EXPECT_EQ(window.tableData()[0].cell(0, 4), QStringLiteral("fixed"));
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QString(), QStringLiteral("3")}));

    // The read-only column shows its text and takes no typing.
    EXPECT_EQ(view->model()->index(3, 5).data().toString(), QStringLiteral("fixed"));
    EXPECT_FALSE(view->model()->flags(view->model()->index(3, 5)) & Qt::ItemIsEditable);
    // setData on the read-only column is refused and returns false.
    EXPECT_FALSE(view->model()->setData(view->model()->index(3, 5), QStringLiteral("typed")));

    // Delete asks the active tab's question, and then renumbers.
    prompter.answers = {true};
    view->setCurrentIndex(view->model()->index(1, 2));
    QTest::mouseClick(child<QPushButton>(window, "Btn_Delete_Row"), Qt::LeftButton);
    // The question is the first tab's text 561 followed by the 1-based row number; after the
    // delete the fourth label is 3, so four rows remain and the last one is ticked.
    EXPECT_EQ(prompter.questions.value(0), session.text(561) + QStringLiteral("2"));
    EXPECT_EQ(labels(), (QStringList{QStringLiteral("1"), QString(), QStringLiteral("2"), QStringLiteral("3")}));
    child<QTabWidget>(window, "PageControl")->setCurrentIndex(1);
    TableGridView *second = child<TableGridView>(window, "ASG_Second");
    second->setCurrentIndex(second->model()->index(2, 1));
    prompter.answers = {false};
    QTest::mouseClick(child<QPushButton>(window, "Btn_Delete_Row"), Qt::LeftButton);
    // The second tab uses its own text 1075 with the row number; No keeps the row.
    EXPECT_EQ(prompter.questions.value(1), session.text(1075) + QStringLiteral("3"));
    // Without a current data row Delete Row does nothing and asks nothing.
    second->setCurrentIndex(QModelIndex());
    QTest::mouseClick(child<QPushButton>(window, "Btn_Delete_Row"), Qt::LeftButton);
    EXPECT_EQ(prompter.questions.size(), 2);
    EXPECT_EQ(child<QPushButton>(window, "Btn_Delete_Row")->toolTip(), session.text(1012));
    // labelledSchema never sets copyPaste, and no Copy Row button exists.
    EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("Btn_Copy_Row")), nullptr);
}

TEST_F(TableWindowTest, RowsInMemoryComeFromTheCallerAndGoBackOnOk)
{
    TableSchema schema = testSchema();
    // Without row operations the window has no Insert Row or Delete Row button.
    schema.rowOperations = false;
    // With this check, Slave 0 in row 0 draws one error on OK and 12 passes.
    schema.grids[0].checks = {rangeCheck(0, 1, 247, 1060)};
    TableWindow window(session, clipboard, schema);
    window.setNotifier(&prompter);
    EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("Btn_Insert_Row")), nullptr);
    EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("Btn_Delete_Row")), nullptr);

    TableData rows = {TableGrid(2, 3), TableGrid(1, 5)}; // any row count; missing columns are added
    rows[0].setRowCells(0, {QStringLiteral("0"), QStringLiteral("Byte")});
    rows[0].setRowCells(1, {QStringLiteral("7")});
    // Rows handed in before show replace what the file holds: the file written next has Slave 99,
    // yet the grid shows the caller's two rows.
    window.setRows(rows);
    EXPECT_TRUE(window.editsRowsInMemory());
    test::writeAll(projectFile("Test_Table.xml"), "<Test_Table><Read><row Slave=\"99\"/></Read></Test_Table>");
    window.show();
    TableGridView *view = child<TableGridView>(window, "ASG_Read");
    EXPECT_EQ(view->model()->rowCount(), 2);
    EXPECT_EQ(view->model()->index(1, 1).data().toString(), QStringLiteral("7"));

    QTest::mouseClick(child<QPushButton>(window, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(prompter.errors.size(), 1); // the checks run as on a file
    EXPECT_TRUE(window.isVisible());
    typeIntoCell(view, 0, 1, QStringLiteral("12"));
    // Once the value is corrected OK accepts, and the edited rows are read back from tableData.
    QTest::mouseClick(child<QPushButton>(window, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(window.tableData()[0].rowCells(0).mid(0, 2), (QStringList{QStringLiteral("12"), QStringLiteral("Byte")}));
    EXPECT_EQ(test::readAll(projectFile("Test_Table.xml")),
              QByteArray("<Test_Table><Read><row Slave=\"99\"/></Read></Test_Table>")); // never touched
}

} // namespace
