#include "project/session.h"
#include "support/test_support.h"
#include "tables/devicenet/devicenet_network_window.h"
#include "tables/devicenet/devicenet_offsets_window.h"
#include "tables/grid_test_support.h"
#include "tables/table_grid_model.h"
#include "tables/table_grid_view.h"
#include "tables/table_window.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::tables;
using tessaro::test::chooseInCell;
using tessaro::test::clickCheckBox;
using tessaro::test::typeIntoCell;

namespace {

// Answers the boxes of a window without showing them.
class ScriptedPrompter : public UserPrompter
{
public:
    void showError(QWidget *, const QString &text) override { errors << text; }
    bool askYesNo(QWidget *, const QString &text) override
    {
        questions << text;
        return answers.isEmpty() ? false : answers.takeFirst();
    }

    QStringList errors;
    QStringList questions;
    QList<bool> answers;
};

ColumnDescriptor column(ColumnKind kind, const char *attribute, int maxLength = 0)
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = QString::fromLatin1(attribute);
    descriptor.fixedHeader = descriptor.attribute;
    descriptor.absentText = QString();
    descriptor.maxLength = maxLength;
    descriptor.hintEntry = 1100;
    if (kind == ColumnKind::List)
        descriptor.listEntries = {QStringLiteral("Byte"), QStringLiteral("Word")};
    return descriptor;
}

// A made-up table of two grids with copy and paste and the grid key settings.
const TableSchema &testSchema()
{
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

QString screenshotPath(const char *name)
{
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/screenshots");
    QDir().mkpath(folder);
    return folder + u'/' + QString::fromLatin1(name);
}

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
    TableWindowTest()
    {
        folder = workspace.makeProject(QStringLiteral("P"));
        session.start();
        session.openProject(QStringLiteral("P"));
    }

    QString projectFile(const char *name) const { return QDir(folder).filePath(QString::fromLatin1(name)); }

    test::TempWorkspace workspace;
    QString folder;
    Session session{1, workspace.path()};
    RowClipboard clipboard;
    ScriptedPrompter prompter;
};

TEST_F(TableWindowTest, GridModelPassesTheModelTesterAndShowsTheColumnKinds)
{
    TableWindow window(session, clipboard, testSchema());
    window.setPrompter(&prompter);
    window.show();
    TableGridView *view = child<TableGridView>(window, "ASG_Read");
    QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);

    EXPECT_EQ(view->model()->columnCount(), 6);
    EXPECT_EQ(view->model()->rowCount(), 5);
    EXPECT_TRUE(view->isColumnHidden(5));
    EXPECT_EQ(view->model()->index(4, 0).data().toString(), QStringLiteral("5"));
    EXPECT_FALSE(view->model()->flags(view->model()->index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_EQ(view->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString(), session.text(1100));

    typeIntoCell(view, 0, 1, QStringLiteral("12345")); // length limit 3
    EXPECT_EQ(window.tableData()[0].cell(0, 0), QStringLiteral("123"));
    chooseInCell(view, 0, 2, QStringLiteral("Word"));
    EXPECT_EQ(window.tableData()[0].cell(0, 1), QStringLiteral("Word"));
    EXPECT_TRUE(window.tableData()[0].cell(0, 2).isEmpty());
    clickCheckBox(view, 0, 3);
    EXPECT_EQ(window.tableData()[0].cell(0, 2), QStringLiteral("Y"));
    clickCheckBox(view, 0, 3);
    EXPECT_EQ(window.tableData()[0].cell(0, 2), QStringLiteral("N"));
}

TEST_F(TableWindowTest, EnterJumpsAndHeaderDoubleClickSizesOnlyWhenTheSettingsAsk)
{
    TableWindow window(session, clipboard, testSchema());
    window.setPrompter(&prompter);
    window.show();
    TableGridView *view = child<TableGridView>(window, "ASG_Read");
    view->setFocus();

    typeIntoCell(view, 0, 4, QStringLiteral("abc"));
    EXPECT_EQ(view->currentIndex().column(), 4); // setting off: Enter only ends the edit

    session.settings().enableJumpFieldTables = true;
    typeIntoCell(view, 0, 1, QStringLiteral("7"));
    EXPECT_EQ(view->currentIndex(), view->model()->index(0, 2));
    view->setCurrentIndex(view->model()->index(0, 4)); // last shown column: on to the next row
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex(), view->model()->index(1, 1));
    view->setCurrentIndex(view->model()->index(4, 4)); // last row: back to the first
    QTest::keyClick(view, Qt::Key_Return);
    EXPECT_EQ(view->currentIndex(), view->model()->index(0, 1));

    window.tableData()[0].setCell(0, 3, QStringLiteral("a much longer mnemonic than the column is wide at all"));
    const int before = view->columnWidth(4);
    const QPoint header(view->horizontalHeader()->sectionViewportPosition(4) + 5, 5);
    QTest::mouseDClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {}, header);
    EXPECT_EQ(view->columnWidth(4), before);
    session.settings().doubleClickAutoSize = true;
    QTest::mouseDClick(view->horizontalHeader()->viewport(), Qt::LeftButton, {}, header);
    EXPECT_GT(view->columnWidth(4), before);
}

TEST_F(TableWindowTest, RowButtonsAskAndPasteAsTheRulesSay)
{
    TableWindow window(session, clipboard, testSchema());
    TableWindow other(session, clipboard, testSchema());
    window.setPrompter(&prompter);
    other.setPrompter(&prompter);
    window.show();
    TableGridView *view = child<TableGridView>(window, "ASG_Read");
    TableGrid &grid = window.tableData()[0];
    grid.setRowCells(0, {QStringLiteral("1"), QStringLiteral("Byte"), QStringLiteral("Y"), QStringLiteral("a"),
                         QStringLiteral("h")});
    grid.setRowCells(1, {QStringLiteral("2")});

    // Paste before any copy in this window: 1102.
    view->setCurrentIndex(view->model()->index(2, 1));
    QTest::mouseClick(child<QPushButton>(window, "Btn_Paste_Row"), Qt::LeftButton);
    EXPECT_EQ(prompter.errors.value(0), session.text(1102));

    view->setCurrentIndex(view->model()->index(0, 3));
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
    prompter.answers = {false, true};
    QTest::mouseClick(child<QPushButton>(window, "Btn_Paste_Row"), Qt::LeftButton);
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("2"));
    QTest::mouseClick(child<QPushButton>(window, "Btn_Paste_Row"), Qt::LeftButton);
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("1"));
    EXPECT_EQ(prompter.questions, QStringList(2, session.text(1100)));

    // The other tab, and another window, did not copy since they were shown.
    prompter.errors.clear();
    child<QTabWidget>(window, "PageControl")->setCurrentIndex(1);
    QTest::mouseClick(child<QPushButton>(window, "Btn_Paste_Row"), Qt::LeftButton);
    other.show();
    QTest::mouseClick(child<QPushButton>(other, "Btn_Paste_Row"), Qt::LeftButton);
    EXPECT_EQ(prompter.errors, QStringList(2, session.text(1102)));
    // Showing the window again forgets its copy.
    window.hide();
    window.show();
    QTest::mouseClick(child<QPushButton>(window, "Btn_Paste_Row"), Qt::LeftButton);
    EXPECT_EQ(prompter.errors.size(), 3);

    // Delete asks with the row number; No keeps the row, Yes moves the rows up.
    child<QTabWidget>(window, "PageControl")->setCurrentIndex(0);
    window.tableData()[0].setRowCells(0, {QStringLiteral("1")});
    window.tableData()[0].setRowCells(1, {QStringLiteral("2")});
    view->setCurrentIndex(view->model()->index(0, 1));
    prompter.questions.clear();
    prompter.answers = {false, true};
    QTest::mouseClick(child<QPushButton>(window, "Btn_Delete_Row"), Qt::LeftButton);
    EXPECT_EQ(window.tableData()[0].cell(0, 0), QStringLiteral("1"));
    QTest::mouseClick(child<QPushButton>(window, "Btn_Delete_Row"), Qt::LeftButton);
    EXPECT_EQ(window.tableData()[0].cell(0, 0), QStringLiteral("2"));
    EXPECT_EQ(view->model()->index(0, 1).data().toString(), QStringLiteral("2"));
    EXPECT_EQ(prompter.questions.value(0), QStringLiteral("Are you sure to delete the Row number 1"));

    QTest::mouseClick(child<QPushButton>(window, "Btn_Insert_Row"), Qt::LeftButton);
    EXPECT_TRUE(window.tableData()[0].cell(0, 0).isEmpty());
    EXPECT_EQ(window.tableData()[0].cell(1, 0), QStringLiteral("2"));
}

TEST_F(TableWindowTest, MalformedFileIsReportedAndCancelLeavesTheFileAlone)
{
    const QByteArray broken = "<Test_Table><Read><row Slave=\"1\"/></Read>";
    test::writeAll(projectFile("Test_Table.xml"), broken);
    TableWindow window(session, clipboard, testSchema());
    window.setPrompter(&prompter);
    window.show();
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_TRUE(prompter.errors.first().contains(QStringLiteral("Test_Table.xml")));
    window.tableData()[0].setCell(0, 0, QStringLiteral("9"));
    QTest::mouseClick(child<QPushButton>(window, "Btn_Cancel"), Qt::LeftButton);
    EXPECT_EQ(window.result(), QDialog::Rejected);
    EXPECT_EQ(test::readAll(projectFile("Test_Table.xml")), broken);
}

TEST_F(TableWindowTest, DeviceNetNetworkAndOffsetsFilledThroughTheWindows)
{
    test::writeAll(projectFile("ParGen.xml"), "<ParGen><PROFINET_NB_OUT>100</PROFINET_NB_OUT></ParGen>");
    TFDNet network(session, clipboard);
    network.setPrompter(&prompter);
    network.show();
    EXPECT_EQ(network.windowTitle(), QStringLiteral("DeviceNet Network"));
    EXPECT_EQ(child<QLabel>(network, "L_SW_Code")->text(), QStringLiteral("CF-K01"));
    TableGridView *grid = child<TableGridView>(network, "ASG_DNet");
    QAbstractItemModelTester tester(grid->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(grid->model()->rowCount(), 64);
    EXPECT_EQ(grid->model()->headerData(4, Qt::Horizontal).toString(), QStringLiteral("Reset on DeviceNet"));

    typeIntoCell(grid, 0, 1, QStringLiteral("5"));
    typeIntoCell(grid, 0, 2, QStringLiteral("2"));
    typeIntoCell(grid, 0, 3, QStringLiteral("1"));
    clickCheckBox(grid, 0, 4);
    typeIntoCell(grid, 0, 6, QStringLiteral("Valve"));
    typeIntoCell(grid, 1, 1, QStringLiteral("64"));
    typeIntoCell(grid, 1, 2, QStringLiteral("0"));
    typeIntoCell(grid, 1, 3, QStringLiteral("4"));
    typeIntoCell(grid, 3, 1, QStringLiteral("9")); // below the empty ID of row 3: not saved

    QTest::mouseClick(child<QPushButton>(network, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(prompter.errors, QStringList{QStringLiteral("Error in row 2!! ID must be 0 or 63")});
    EXPECT_TRUE(network.isVisible());
    EXPECT_EQ(grid->currentIndex(), grid->model()->index(1, 1));
    EXPECT_FALSE(QFileInfo::exists(projectFile("DNETM_Net.xml")));

    grid->grab().save(screenshotPath("devicenet_network_grid.png"));
    network.grab().save(screenshotPath("devicenet_network.png"));
    typeIntoCell(grid, 1, 1, QStringLiteral("7"));
    QTest::mouseClick(child<QPushButton>(network, "Btn_OK"), Qt::LeftButton);
    EXPECT_EQ(network.result(), QDialog::Accepted);
    EXPECT_FALSE(network.isVisible());
    EXPECT_EQ(test::readAll(projectFile("DNETM_Net.xml")),
              test::readAll(test::dataDir() + QStringLiteral("/tables/gui_DNETM_Net.xml")));

    prompter.errors.clear();
    TFDefOffset offsets(session);
    offsets.setPrompter(&prompter);
    offsets.show();
    EXPECT_TRUE(prompter.errors.isEmpty());
    TableGridView *slaves = child<TableGridView>(offsets, "ASG_Slave");
    TableGridView *byteIn = child<TableGridView>(offsets, "ASG_ByteIN");
    TableGridView *byteOut = child<TableGridView>(offsets, "ASG_ByteOUT");
    QAbstractItemModelTester byteTester(byteOut->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    ASSERT_EQ(slaves->model()->rowCount(), 2);
    EXPECT_EQ(slaves->model()->index(1, 1).data().toString(), QStringLiteral("7"));
    EXPECT_EQ(offsets.selectedSlave(), 0);
    ASSERT_EQ(byteIn->model()->rowCount(), 2);
    EXPECT_EQ(byteIn->model()->index(1, 0).data().toString(), QStringLiteral("1")); // bytes count from 0

    chooseInCell(byteIn, 1, 1, QStringLiteral("10"));
    typeIntoCell(byteIn, 1, 2, QStringLiteral("speed"));
    child<QTabWidget>(offsets, "PC_Byte")->setCurrentIndex(1);
    chooseInCell(byteOut, 0, 1, QStringLiteral("0"));

    QTest::mouseClick(slaves->viewport(), Qt::LeftButton, {},
                      slaves->visualRect(slaves->model()->index(1, 1)).center());
    EXPECT_EQ(offsets.selectedSlave(), 1);
    ASSERT_EQ(byteOut->model()->rowCount(), 4);
    byteOut->setCurrentIndex(byteOut->model()->index(3, 1));
    byteOut->edit(byteOut->currentIndex());
    auto *combo = qobject_cast<QComboBox *>(byteOut->indexWidget(byteOut->currentIndex()));
    ASSERT_NE(combo, nullptr);
    EXPECT_EQ(combo->count(), 101); // "None" and 0 to 99
    QTest::keyClick(combo, Qt::Key_Escape);
    chooseInCell(byteOut, 3, 1, QStringLiteral("0"));
    typeIntoCell(byteOut, 3, 2, QStringLiteral("cmd"));
    offsets.grab().save(screenshotPath("devicenet_offsets.png"));

    QTest::mouseClick(child<QPushButton>(offsets, "Btn_OK"), Qt::LeftButton);
    ASSERT_EQ(prompter.errors.size(), 1);
    EXPECT_EQ(prompter.errors.first(),
              session.text(582) + QStringLiteral("\n\r(First ID = 5 Byte = 0, Second ID = 7 Byte = 3)"));
    EXPECT_FALSE(QFileInfo::exists(projectFile("DNETM_DefOff.xml")));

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
    prompter.answers = {true};
    QTest::mouseClick(child<QPushButton>(network, "Btn_Delete_Row"), Qt::LeftButton);
    QTest::mouseClick(child<QPushButton>(network, "Btn_OK"), Qt::LeftButton);
    offsets.show();
    ASSERT_EQ(offsets.offsets().slaves().size(), 1);
    EXPECT_EQ(offsets.offsets().slaves().at(0).ID, 7);
    EXPECT_EQ(offsets.offsets().slaves().at(0).SL_ByteOUT, QStringList(4, QStringLiteral("None")));
    EXPECT_EQ(byteOut->model()->rowCount(), 4);
}

TEST_F(TableWindowTest, OffsetsWithoutNetworkShowNothingAndSaveAnEmptyRoot)
{
    TFDefOffset offsets(session);
    offsets.setPrompter(&prompter);
    offsets.show();
    EXPECT_EQ(child<TableGridView>(offsets, "ASG_Slave")->model()->rowCount(), 0);
    EXPECT_EQ(child<TableGridView>(offsets, "ASG_ByteIN")->model()->rowCount(), 0);
    EXPECT_EQ(child<TableGridView>(offsets, "ASG_ByteOUT")->model()->rowCount(), 0);
    offsets.grab().save(screenshotPath("devicenet_offsets_empty.png"));
    QTest::mouseClick(child<QPushButton>(offsets, "Btn_OK"), Qt::LeftButton);
    const QByteArray saved = test::readAll(projectFile("DNETM_DefOff.xml"));
    EXPECT_TRUE(saved == "<Define_Offset/><!--SW_VERSION = 1.102-->") << saved.constData();
}

} // namespace
