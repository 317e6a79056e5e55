// The "Set SNMP Trap Access" window and the SNMP steps of the main window, driven as a user
// would: rows typed into the grids, OK, the bank compiled from them, the MIB written.

#include "compiler/compiler.h"
#include "descriptions/mib_lint.h"
#include "project/session.h"
#include "shell/main_window.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "support/test_support.h"
#include "tables/grid_test_support.h"
#include "tables/snmp/snmp_trap_table.h"
#include "tables/snmp/snmp_trap_window.h"
#include "tables/table_grid_model.h"
#include "widgets/file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using test::RecordingNotifier;

using tables::TableGridModel;
using tables::TableGridView;
using tables::TFSNMP_Trap_Access;
using namespace tables::snmp;
using test::child;

// Records every save request and answers from a queue that the test fills beforehand. When the
// queue is empty it answers with an empty path, which the MIB test treats as a cancelled dialog.
class RecordingFileDialogs : public FileDialogs
{
public:
    // Appends the request before answering, so a test can count the dialogs opened even when they
    // were cancelled. Answers are taken first in, first out, one per dialog.
    QString saveFileName(QWidget *, const SaveDialogRequest &request) override
    {
        requests.append(request);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    // Every request in the order asked; the MIB test checks the filter, suffix and folder of the
    // first one.
    QList<SaveDialogRequest> requests;
    // The paths still to hand out. A test sets them before the click that should open the dialog.
    QStringList answers;
};

// Builds the path of a fixture kept under compiler/snmp/ in the test data directory.
QString compilerData(const QString &name)
{
    return QDir(test::dataDir()).filePath(QStringLiteral("compiler/snmp/") + name);
}

// The desktop program of one model with the project "agent" open.
struct Program
{
    // Members are initialised in declaration order. The workspace therefore exists before the
    // session takes its path, and the notifier and file dialogs exist before WindowSet receives
    // them. Creating "agent" must report no name error, or every later step would work without a
    // project.
    explicit Program(ModelType type) : session(type, workspace.path()), windows(session, notifier, fileDialogs)
    {
        EXPECT_EQ(session.createProject(QStringLiteral("agent")), ProjectNameError::None);
    }
    QString projectFile(const QString &name) const { return QDir(session.project().folder()).filePath(name); }
    // The old file is removed first because QFile::copy does not overwrite an existing destination
    // and would return false.
    void copyIn(const QString &fixture, const QString &name) const
    {
        QFile::remove(projectFile(name));
        ASSERT_TRUE(QFile::copy(compilerData(fixture), projectFile(name)));
    }
    // The notifier is set again on each call, so anything the trap window reports lands in
    // prompter. Prompts from the main window stay in notifier, and each test checks the list it
    // expects.
    TFSNMP_Trap_Access &window()
    {
        TFSNMP_Trap_Access &w = windows.snmpTrapAccess();
        w.setNotifier(&prompter);
        return w;
    }
    // Finds the step button by the object name its step info gives and asserts that it is enabled.
    // A disabled step then fails the test instead of making a click that does nothing.
    void clickStep(StepButton button)
    {
        auto *widget =
            child<QPushButton>(&windows.mainWindow(), QString::fromLatin1(stepButtonInfo(button).objectName));
        ASSERT_NE(widget, nullptr);
        ASSERT_TRUE(widget->isEnabled());
        QTest::mouseClick(widget, Qt::LeftButton);
    }

    test::TempWorkspace workspace;
    Session session;
    test::RecordingNotifier notifier;
    RecordingFileDialogs fileDialogs;
    RecordingNotifier prompter;
    WindowSet windows;
};

TableGridView *grid(TFSNMP_Trap_Access &window, SnmpGrid which)
{
    return window.gridView(which);
}

// Collects the row-header text of the first count rows; the tests expect an empty label for a row
// that is not enabled.
QStringList labels(TableGridView *view, int count)
{
    QStringList shown;
    for (int row = 0; row < count; ++row)
        shown << view->gridModel()->rowLabel(row);
    return shown;
}

// Starts at model column 1, so column 0 never appears. Hidden columns are skipped, so the list
// matches what the user sees left to right.
QStringList visibleHeaders(TableGridView *view)
{
    QStringList headers;
    for (int column = 1; column < view->model()->columnCount(); ++column)
        if (!view->isColumnHidden(column))
            headers << view->model()->headerData(column, Qt::Horizontal).toString();
    return headers;
}

TEST(SnmpTrapWindow, ColumnsHintsAndWidthsFollowTheModelAndLookRightOnScreen)
{
    // One model type per case: the read headers it should show and the widths of the read and
    // write Mnemonic columns.
    struct Case
    {
        ModelType type;
        const char *parGen;
        QStringList readHeaders;
        int readMnemonic;
        int writeMnemonic;
    };
    const QStringList common = {QStringLiteral("Enable"), QStringLiteral("Community Name"), QStringLiteral("Type"),
                                QStringLiteral("On Change")};
    const QStringList tail = {QStringLiteral("On Timer"),       QStringLiteral("Time (ms)"),
                              QStringLiteral("Position"),       QStringLiteral("Start Bit"),
                              QStringLiteral("Num Bits/Bytes"), QStringLiteral("Description"),
                              QStringLiteral("IP Address")};
    // Type 17 shows On CMD and Conversion, type 20 shows neither and gets wider Mnemonic columns
    // (280 and 600), and type 30 shows Conversion without On CMD and runs with no ParGen.xml
    // copied in.
    const Case cases[] = {
        {17, "ParGen_map1.xml",
         common + QStringList{QStringLiteral("On CMD")} + tail +
             QStringList{QStringLiteral("Conversion"), QStringLiteral("Mnemonic")},
         180, 500},
        {20, "ParGen_map1.xml", common + tail + QStringList{QStringLiteral("Mnemonic")}, 280, 600},
        {30, nullptr, common + tail + QStringList{QStringLiteral("Conversion"), QStringLiteral("Mnemonic")}, 180, 500},
    };
    for (const Case &c : cases) {
        // Tags any failure inside the loop with the model type, since all three cases check the
        // same expectations.
        SCOPED_TRACE(c.type);
        Program program(c.type);
        if (c.parGen)
            program.copyIn(QString::fromLatin1(c.parGen), QStringLiteral("ParGen.xml"));
        program.copyIn(QStringLiteral("SNMP_Trap.xml"), kSnmpTrapFile);
        TFSNMP_Trap_Access &window = program.window();
        window.show();
        QApplication::processEvents();
        // Screenshots are taken of the read page and then of page 1, the write page, after the
        // events have been processed so the window is laid out.
        test::savePng(&window, QStringLiteral("TFSNMP_Trap_Access_%1").arg(c.type));
        child<QTabWidget>(&window, QStringLiteral("PageControl"))->setCurrentIndex(1);
        test::savePng(&window, QStringLiteral("TFSNMP_Trap_Access_%1_write").arg(c.type));

        EXPECT_EQ(window.windowTitle(), QStringLiteral("Set SNMP Trap Access"));
        EXPECT_EQ(window.width(), 1256);
        // Loading the fixture must raise no error for any of the three types.
        EXPECT_TRUE(program.prompter.errors.isEmpty());
        TableGridView *read = grid(window, SnmpReadGrid);
        TableGridView *written = grid(window, SnmpWriteGrid);
        EXPECT_EQ(visibleHeaders(read), c.readHeaders);
        EXPECT_EQ(read->columnWidth(TableGridModel::modelColumn(ReadMnemonic)), c.readMnemonic);
        EXPECT_EQ(written->columnWidth(TableGridModel::modelColumn(WriteMnemonic)), c.writeMnemonic);
        // Hints name the column under the pointer; a hidden column shows none.
        EXPECT_EQ(read->model()->headerData(TableGridModel::modelColumn(ReadTime), Qt::Horizontal, Qt::ToolTipRole),
                  QStringLiteral("Insert the Time in Milliseconds between two SNMP Trap"));
        EXPECT_EQ(
            written->model()->headerData(TableGridModel::modelColumn(WritePosition), Qt::Horizontal, Qt::ToolTipRole),
            QStringLiteral("Insert the Position of Array where to Write the data"));
        EXPECT_EQ(child<QPushButton>(&window, QStringLiteral("Btn_Paste_Row"))->toolTip(),
                  QStringLiteral("Paste the Copied Fields in the Selected Row"));
        // The loaded rows: the disabled second row has no index; a hand-written "y" shows ticked.
        EXPECT_EQ(window.tableData()[SnmpReadGrid].cell(2, ReadEnable), QStringLiteral("Y"));
        // The second row is disabled, so it gets no label and the rows after it continue at 2 and
        // 3.
        EXPECT_EQ(labels(read, 4),
                  (QStringList{QStringLiteral("1"), QString(), QStringLiteral("2"), QStringLiteral("3")}));
        // Closes the window without OK, so nothing is written back.
        window.reject();
    }
}

TEST(SnmpTrapWindow, RowOperationsRenumberAndEmptiedRowsStartEnabled)
{
    Program program(17);
    program.copyIn(QStringLiteral("ParGen_map1.xml"), QStringLiteral("ParGen.xml"));
    TFSNMP_Trap_Access &window = program.window();
    window.show();
    QApplication::processEvents();
    TableGridView *view = grid(window, SnmpReadGrid);
    // In an untouched grid each row is labelled by its position; row index 255 shows 256.
    EXPECT_EQ(labels(view, 3), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(view->gridModel()->rowLabel(255), QStringLiteral("256"));

    test::chooseInCell(view, 0, TableGridModel::modelColumn(ReadCommunityName), QStringLiteral("Public"));
    test::clickCheckBox(view, 0, TableGridModel::modelColumn(ReadEnable)); // untick row 1
    // Unticking row 1 removes its label and numbers the later rows from 1 again.
    EXPECT_EQ(labels(view, 3), (QStringList{QString(), QStringLiteral("1"), QStringLiteral("2")}));

    // Insert above the disabled row: the new row is enabled and takes 1.
    view->setCurrentIndex(view->model()->index(0, 1));
    // Inserts at the current row, index 0, and pushes the disabled row down to index 1.
    window.Insert_Row();
    EXPECT_EQ(window.tableData()[SnmpReadGrid].cell(0, ReadEnable), QStringLiteral("Y"));
    EXPECT_EQ(labels(view, 3), (QStringList{QStringLiteral("1"), QString(), QStringLiteral("2")}));

    // Copy the disabled row onto row 3, then delete the first: the indices follow.
    view->setCurrentIndex(view->model()->index(1, 1));
    window.Copy_Row();
    view->setCurrentIndex(view->model()->index(2, 1));
    window.Paste_Row();
    EXPECT_EQ(labels(view, 4), (QStringList{QStringLiteral("1"), QString(), QString(), QStringLiteral("2")}));
    // One Yes answer for the confirmation the delete asks for.
    program.prompter.answers = {true};
    view->setCurrentIndex(view->model()->index(0, 1));
    window.Delete_Row();
    // The question numbers rows from 1, while the current index was 0.
    EXPECT_EQ(program.prompter.questions, QStringList{QStringLiteral("Are you sure to delete the Row number 1")});
    // The deleted row's place closes up, so the only enabled row left in the first three, formerly
    // index 3, now shows 1.
    EXPECT_EQ(labels(view, 3), (QStringList{QString(), QString(), QStringLiteral("1")}));
    // The row that refills the end of the grid after the delete starts enabled.
    EXPECT_EQ(window.tableData()[SnmpReadGrid].cell(255, ReadEnable), QStringLiteral("Y"));
    // Two disabled rows lie ahead of the last row, so its label is 256 − 2 = 254.
    EXPECT_EQ(view->gridModel()->rowLabel(255), QStringLiteral("254"));

    // Delete Row asks on the tab in front.
    child<QTabWidget>(&window, QStringLiteral("PageControl"))->setCurrentIndex(1);
    // On the write page the current row is index 4, so the question names row 5.
    grid(window, SnmpWriteGrid)->setCurrentIndex(grid(window, SnmpWriteGrid)->model()->index(4, 1));
    window.Delete_Row();
    EXPECT_EQ(program.prompter.questions.last(), QStringLiteral("Are you sure to delete the Row number 5"));
    window.reject();
}

TEST(SnmpTrapWindow, AFileWithMoreRowsThanTheGridIsNotCutByOk)
{
    Program program(20);
    QByteArray rows;
    // 257 rows are written while the error reports 1 row not shown, so the grid holds 256 of them.
    for (int i = 0; i < 257; ++i)
        rows += "<row Enable=\"N\" Community_Name=\"Public\"/>";
    const QByteArray file = "<SNMP_Trap><SNMP_Trap_Read>" + rows + "</SNMP_Trap_Read></SNMP_Trap>";
    test::writeAll(program.projectFile(kSnmpTrapFile), file);
    TFSNMP_Trap_Access &window = program.window();
    window.show();
    QApplication::processEvents();
    // The overflow is reported once, when the window loads.
    ASSERT_EQ(program.prompter.errors.size(), 1);
    EXPECT_TRUE(program.prompter.errors.first().contains(QStringLiteral("1 row not shown")))
        << program.prompter.errors.first().toStdString();
    // prompter has no answers queued, so the question OK asks is answered No.
    QTest::mouseClick(child<QPushButton>(&window, QStringLiteral("Btn_OK")), Qt::LeftButton); // asks; No
    EXPECT_EQ(program.prompter.questions.size(), 1);
    // The file must match byte for byte, so the row the grid could not show is still on disk.
    EXPECT_EQ(test::readAll(program.projectFile(kSnmpTrapFile)), file);
    window.reject();
}

TEST(SnmpTrapWindow, RowsTypedInTheWindowCompileToTheGoldenBank)
{
    Program program(17);
    program.copyIn(QStringLiteral("ParGen_map1.xml"), QStringLiteral("ParGen.xml"));
    // The step opens the trap window modally, so the typing must happen in this callback, which
    // runs once the dialog is up.
    test::whenModal([&program](QWidget *dialog) {
        // The modal dialog is assumed to be the trap window that the SnmpTrap step opens.
        auto *window = static_cast<TFSNMP_Trap_Access *>(dialog);
        // The window() helper is bypassed here, so the notifier is set by hand to send the
        // window's messages to prompter.
        window->setNotifier(&program.prompter);
        TableGridView *read = grid(*window, SnmpReadGrid);
        // The data-column constants are mapped to model columns, the indices the view works with.
        const auto column = [](int data) { return TableGridModel::modelColumn(data); };
        test::chooseInCell(read, 0, column(ReadCommunityName), QStringLiteral("Public"));
        test::chooseInCell(read, 0, column(ReadType), QStringLiteral("Int"));
        test::clickCheckBox(read, 0, column(ReadOnChange));
        test::clickCheckBox(read, 0, column(ReadOnCommand));
        test::clickCheckBox(read, 0, column(ReadOnTimer));
        test::typeIntoCell(read, 0, column(ReadTime), QStringLiteral("250"));
        test::chooseInCell(read, 0, column(ReadPosition), QStringLiteral("12"));
        test::chooseInCell(read, 0, column(ReadBit), QStringLiteral("2"));
        test::typeIntoCell(read, 0, column(ReadNumBits), QStringLiteral("10"));
        test::typeIntoCell(read, 0, column(ReadDescription), QStringLiteral("level"));
        test::typeIntoCell(read, 0, column(ReadIpAddress), QStringLiteral("192.168.1.125"));
        test::chooseInCell(read, 0, column(ReadConversion), QStringLiteral("Float * 100"));
        // The second read row is given a community and then unticked, so it is saved disabled.
        test::chooseInCell(read, 1, column(ReadCommunityName), QStringLiteral("Private"));
        test::clickCheckBox(read, 1, column(ReadEnable));
        test::chooseInCell(read, 2, column(ReadCommunityName), QStringLiteral("Public"));
        test::chooseInCell(read, 2, column(ReadType), QStringLiteral("String"));
        test::chooseInCell(read, 2, column(ReadPosition), QStringLiteral("100"));
        test::chooseInCell(read, 2, column(ReadBit), QStringLiteral("0"));
        test::typeIntoCell(read, 2, column(ReadNumBits), QStringLiteral("8"));
        test::typeIntoCell(read, 2, column(ReadDescription), QStringLiteral("name"));
        test::typeIntoCell(read, 2, column(ReadIpAddress), QStringLiteral("10.0.0.7"));
        test::chooseInCell(read, 2, column(ReadConversion), QStringLiteral("None"));

        child<QTabWidget>(window, QStringLiteral("PageControl"))->setCurrentIndex(1);
        TableGridView *write = grid(*window, SnmpWriteGrid);
        test::chooseInCell(write, 0, column(WriteCommunityName), QStringLiteral("Private"));
        test::chooseInCell(write, 0, column(WriteType), QStringLiteral("Int"));
        test::chooseInCell(write, 0, column(WritePosition), QStringLiteral("200"));
        test::chooseInCell(write, 0, column(WriteBit), QStringLiteral("0"));
        test::typeIntoCell(write, 0, column(WriteNumBits), QStringLiteral("16"));
        test::typeIntoCell(write, 0, column(WriteDescription), QStringLiteral("setpoint"));
        test::chooseInCell(write, 0, column(WriteConversion), QStringLiteral("Int * 1000"));
        // Past the end of the data area first: refused after the size check, the window stays.
        test::typeIntoCell(write, 0, column(WriteNumBits), QStringLiteral("64"));
        test::chooseInCell(write, 0, column(WritePosition), QStringLiteral("1020"));
        QTest::mouseClick(child<QPushButton>(window, QStringLiteral("Btn_OK")), Qt::LeftButton);
        EXPECT_EQ(program.prompter.errors,
                  QStringList{QStringLiteral("Error row 1!! [SNMP Write] Position plus Num Bits/Bytes must stay "
                                             "within the 1024 bytes of the data area")});
        // Going back to position 200 and 16 lets the second OK pass the check and close the
        // window.
        test::chooseInCell(write, 0, column(WritePosition), QStringLiteral("200"));
        test::typeIntoCell(write, 0, column(WriteNumBits), QStringLiteral("16"));
        QTest::mouseClick(child<QPushButton>(window, QStringLiteral("Btn_OK")), Qt::LeftButton);
    });
    program.clickStep(StepButton::SnmpTrap);
    // The only error is the one from the refused first OK.
    EXPECT_EQ(program.prompter.errors.size(), 1) << program.prompter.errors.join(u'\n').toStdString();

    // Compiles the project as saved by OK and compares the first bank with the stored golden bank.
    auto banks = compiler::Compile(17, program.session.project());
    ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
    const QByteArray expected = test::readAll(compilerData(QStringLiteral("bank_17_window.bin")));
    const QByteArray &bytes = banks->first().bytes;
    // Sizes are compared first so the byte loop cannot read past the shorter buffer. The loop then
    // stops at the first differing offset and reports it.
    ASSERT_EQ(bytes.size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(quint8(bytes.at(i)), quint8(expected.at(i))) << "first difference at offset " << i;
}

TEST(SnmpMibStep, WritesACleanMibWhereTheUserChoosesAndAsksBeforeReplacing)
{
    // Skips the test when the MIB checking tools are not installed, since the findings below come
    // from them.
    TESSARO_SKIP_WITHOUT_MIB_TOOLS();
    Program program(17);
    program.copyIn(QStringLiteral("ParGen_map1.xml"), QStringLiteral("ParGen.xml"));
    program.copyIn(QStringLiteral("SNMP_Trap.xml"), kSnmpTrapFile);
    const QString chosen = program.projectFile(QStringLiteral("plant.mib"));

    // No answer is queued, so the dialog returns an empty path and nothing is written.
    program.clickStep(StepButton::SnmpMib); // cancelled: nothing written
    ASSERT_EQ(program.fileDialogs.requests.size(), 1);
    const SaveDialogRequest &request = program.fileDialogs.requests.first();
    EXPECT_EQ(request.filter, QStringLiteral("Management Information Base (*.mib)"));
    EXPECT_EQ(request.defaultSuffix, QStringLiteral("mib"));
    // The dialog opens in the project folder with the mib suffix and filter.
    EXPECT_EQ(request.folder, program.session.project().folder());
    EXPECT_FALSE(QFile::exists(chosen));

    program.fileDialogs.answers = {chosen};
    program.clickStep(StepButton::SnmpMib);
    ASSERT_TRUE(QFile::exists(chosen));
    EXPECT_TRUE(program.notifier.errors.isEmpty()) << program.notifier.errors.join(u'\n').toStdString();
    // The written MIB must pass both tools with no findings and no messages.
    EXPECT_EQ(test::smilintFindings(chosen), QStringList());
    EXPECT_EQ(test::snmptranslateMessages(chosen), QString());

    // An existing file: entry 1103 asks, No keeps it.
    test::writeAll(chosen, "old");
    program.fileDialogs.answers = {chosen};
    program.clickStep(StepButton::SnmpMib);
    EXPECT_EQ(program.notifier.questions,
              QStringList{QStringLiteral("File already exists. Do you want to overwrite?")});
    EXPECT_EQ(test::readAll(chosen), QByteArray("old"));

    // A description the MIB cannot use: the reason, no dialog, the old file stays.
    test::writeAll(program.projectFile(kSnmpTrapFile),
                   "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Type=\"INT\" Description=\"Level\"/></SNMP_Trap_Read>"
                   "</SNMP_Trap>");
    // This trap file holds one enabled read row with Type INT and Description Level, which the MIB
    // step reports against SNMP Read row 1.
    program.clickStep(StepButton::SnmpMib);
    ASSERT_EQ(program.notifier.errors.size(), 1);
    EXPECT_TRUE(program.notifier.errors.first().contains(QStringLiteral("SNMP Read row 1")));
    // Three dialogs came from the three earlier clicks, so this click opened none.
    EXPECT_EQ(program.fileDialogs.requests.size(), 3);
    EXPECT_EQ(test::readAll(chosen), QByteArray("old"));
}

} // namespace
} // namespace tessaro
