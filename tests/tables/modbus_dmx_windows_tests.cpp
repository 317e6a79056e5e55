// The Modbus master, Modbus TCP master and DMX default windows, offscreen: a type 4 project
// from New to its bank, and what each window shows per model.

#include "project/session.h"
#include "shell/main_window.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "support/test_support.h"
#include "tables/dmx/dmx_default_window.h"
#include "tables/grid_test_support.h"
#include "tables/modbus/modbus_access_windows.h"
#include "tables/table_grid_model.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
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

using test::RecordingNotifier;

// Finds a push button by object name and left-clicks it. The ASSERT_NE returns only from this
// helper, so on a missing button the calling test records the failure and carries on.
void click(QWidget *window, const char *name)
{
    auto *button = window->findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// Builds a little-endian unsigned 32-bit value from four bytes at offset, which the caller must
// keep within the array, as the bank test does by asserting the size first. The top byte is
// widened to quint32 before its 24-bit shift because quint8 << 24 is computed in int, and a byte
// of 0x80 or more would reach the sign bit.
quint32 u32At(const QByteArray &bytes, int offset)
{
    return quint8(bytes[offset]) | quint8(bytes[offset + 1]) << 8 | quint8(bytes[offset + 2]) << 16 |
           quint32(quint8(bytes[offset + 3])) << 24;
}

// Returns the header texts of visible columns only, in model order, so the joined comparisons skip
// the columns a model or map type hides.
QStringList headers(const TableGridView *view)
{
    QStringList texts;
    for (int c = 0; c < view->model()->columnCount(); ++c)
        if (!view->isColumnHidden(c))
            texts << view->model()->headerData(c, Qt::Horizontal).toString();
    return texts;
}

// Drives the main window through New, Set Access and Create Bin, then checks the bank written for
// one read row and one write row.
TEST(ModbusEndToEnd, NewProjectSetAccessAndUpdateDeviceWriteTheBank)
{
    test::TempWorkspace workspace;
    Session session(4, workspace.path());
    test::RecordingNotifier notifier;
    WindowSet windows(session, notifier);
    TFTessaroFirmWare &main = windows.mainWindow();
    main.show();

    // The handler is registered before the click that opens the modal name dialog. It types the
    // name and accepts with Return, so the project is open only if that dialog accepted it.
    test::whenModal([](QWidget *dialog) {
        QLineEdit *name = dialog->findChild<QLineEdit *>();
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QStringLiteral("Pumps"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    click(&main, "Btn_New");
    ASSERT_TRUE(session.project().isOpen());

    // Read grid columns follow the type 4 headers checked in the next test: 1 Slave ID, 2 Type, 3
    // Address, 4 NPoint, 5 Poll Time, 6 Max Error, 7 Position and 9 Swap.
    test::whenModal([](QWidget *window) {
        auto *read = window->findChild<TableGridView *>(QStringLiteral("ASG_Modbus_Read"));
        auto *write = window->findChild<TableGridView *>(QStringLiteral("ASG_Modbus_Write"));
        ASSERT_TRUE(read && write);
        // Read two holding registers of slave 3 into bytes 4 to 7, bytes swapped.
        typeIntoCell(read, 0, 1, QStringLiteral("3"));
        chooseInCell(read, 0, 2, QStringLiteral("Holding Register"));
        typeIntoCell(read, 0, 3, QStringLiteral("100"));
        typeIntoCell(read, 0, 4, QStringLiteral("2"));
        typeIntoCell(read, 0, 5, QStringLiteral("500"));
        typeIntoCell(read, 0, 6, QStringLiteral("1"));
        chooseInCell(read, 0, 7, QStringLiteral("4"));
        clickCheckBox(read, 0, 9);
        // Write one coil from bit 5 of byte 0 on change, forced to function 15.
        window->findChild<QTabWidget *>(QStringLiteral("PageControl"))->setCurrentIndex(1);
        // On the write grid, On Change at 6 shifts the later columns by one: 8 Position, 9 Start
        // Bit, 12 Force F16 and 13 Mnemonic.
        typeIntoCell(write, 0, 1, QStringLiteral("0"));
        chooseInCell(write, 0, 2, QStringLiteral("Coil Status"));
        typeIntoCell(write, 0, 3, QStringLiteral("7"));
        typeIntoCell(write, 0, 4, QStringLiteral("1"));
        typeIntoCell(write, 0, 5, QStringLiteral("0"));
        clickCheckBox(write, 0, 6);
        typeIntoCell(write, 0, 7, QStringLiteral("0"));
        chooseInCell(write, 0, 8, QStringLiteral("0"));
        chooseInCell(write, 0, 9, QStringLiteral("5"));
        clickCheckBox(write, 0, 12);
        typeIntoCell(write, 0, 13, QStringLiteral("lamp"));
        click(window, "Btn_OK");
    });
    click(&main, "Btn_ModM_SetAccess");
    EXPECT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();
    ASSERT_TRUE(QFileInfo::exists(session.project().filePath(QStringLiteral("ModbusM_SetAccess.xml"))));

    // Create Bin opens a modal update dialog that the test rejects, and the bank is still expected
    // without errors.
    test::whenModal([](QWidget *update) { qobject_cast<QDialog *>(update)->reject(); });
    click(&main, "Btn_CreateBin");
    EXPECT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();

    const QByteArray bank = test::readAll(session.project().binFolder() + QStringLiteral("/bank.bin"));
    // The read row's record starts at 2048 and the write row's at 2080. Each is compared in two
    // slices that leave bytes 14 to 23 of the record unchecked.
    ASSERT_EQ(bank.size(), 2048 + 2 * 32);
    EXPECT_EQ(u32At(bank, 72), 2u);
    // position, bit, poll time, slave, function, address, count ... max error, length, flags
    EXPECT_EQ(bank.mid(2048, 14).toHex(), QByteArray("04000000f401000003036400"
                                                     "0200"));
    EXPECT_EQ(bank.mid(2048 + 24, 8).toHex(), QByteArray("0100000000000404"));
    EXPECT_EQ(bank.mid(2080, 14).toHex(), QByteArray("000005000000000000"
                                                     "0f07000100"));
    EXPECT_EQ(bank.mid(2080 + 24, 8).toHex(), QByteArray("0000000000000101"));
}

// One window of a model over a project, with its boxes answered by the test.
class AccessWindowTest : public ::testing::Test
{
protected:
    void open(ModelType type)
    {
        // Until open() runs, folder is empty, so file() and copyFixture() depend on it being
        // called first.
        session = std::make_unique<Session>(type, workspace.path());
        folder = workspace.makeProject(QStringLiteral("P"));
        session->start();
        session->openProject(QStringLiteral("P"));
    }
    QString file(const char *name) const { return QDir(folder).filePath(QString::fromLatin1(name)); }
    void copyFixture(const char *fixture, const char *name) const
    {
        // The target is removed first because QFile::copy does not overwrite an existing file.
        QFile::remove(file(name));
        ASSERT_TRUE(
            QFile::copy(test::dataDir() + QStringLiteral("/compiler/") + QString::fromLatin1(fixture), file(name)));
    }
    void show(TableWindow &window)
    {
        // Routes the window's boxes to the recorder so that errors and questions are captured.
        // Pending events are then processed so the window is laid out before widths and headers
        // are read.
        window.setNotifier(&prompter);
        window.show();
        QApplication::processEvents();
    }

    test::TempWorkspace workspace;
    QString folder;
    std::unique_ptr<Session> session;
    RowClipboard clipboard;
    RecordingNotifier prompter;
};

TEST_F(AccessWindowTest, SerialWindowOnType4HasForceF16AndTheProjectsAreas)
{
    open(4);
    test::writeAll(file("ParGen.xml"), "<Par_Gen><MODBUS_MASTER_NB_OUT>300</MODBUS_MASTER_NB_OUT></Par_Gen>");
    copyFixture("modbus/ModbusM_SetAccess.xml", "ModbusM_SetAccess.xml");
    TFSetModbusAccess window(*session, clipboard);
    show(window);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Set Modbus Access"));
    EXPECT_EQ(window.width(), 1020);
    auto *tabs = test::child<QTabWidget>(&window, QStringLiteral("PageControl"));
    EXPECT_EQ(tabs->tabText(0), QStringLiteral("Modbus Read"));
    EXPECT_EQ(tabs->tabText(1), QStringLiteral("Modbus Write"));
    auto *read = test::child<TableGridView>(&window, QStringLiteral("ASG_Modbus_Read"));
    auto *write = test::child<TableGridView>(&window, QStringLiteral("ASG_Modbus_Write"));
    // In Fatal mode the tester aborts on the first inconsistency in the write model for as long as
    // it lives, which covers the tab switch and the deletion below.
    QAbstractItemModelTester tester(write->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(headers(read).join(u'|'), QStringLiteral("N|Slave ID|Type|Address|NPoint|Poll Time|Max Error|Position|"
                                                       "Start Bit|Swap|Swap Word|Mnemonic"));
    EXPECT_EQ(headers(write).join(u'|'), QStringLiteral("N|Slave ID|Type|Address|NPoint|Poll Time|On Change|Max "
                                                        "Error|Position|Start Bit|Swap|Swap Word|Force F16|Mnemonic"));
    EXPECT_EQ(read->model()->rowCount(), 512);
    EXPECT_EQ(read->model()->index(3, 1).data().toString(), QStringLiteral("247"));
    EXPECT_EQ(test::child<QPushButton>(&window, QStringLiteral("Btn_Copy_Row"))->text(), QStringLiteral("Copy Row"));
    test::savePng(&window, QStringLiteral("modbus_access_4"));

    // The Position list offers the project's read area.
    read->setCurrentIndex(read->model()->index(0, 7));
    read->edit(read->currentIndex());
    auto *combo = qobject_cast<QComboBox *>(read->indexWidget(read->currentIndex()));
    ASSERT_NE(combo, nullptr);
    // The 300 entries follow MODBUS_MASTER_NB_OUT written to ParGen.xml above.
    EXPECT_EQ(combo->count(), 300);
    QTest::keyClick(combo, Qt::Key_Escape);

    // Delete Row asks on the active tab's grid, with its row number.
    tabs->setCurrentIndex(1);
    test::savePng(&window, QStringLiteral("modbus_access_4_write"));
    // The current row is index 2, and the question quotes the 1-based number 3.
    write->setCurrentIndex(write->model()->index(2, 1));
    click(&window, "Btn_Delete_Row");
    EXPECT_EQ(prompter.questions, QStringList{QStringLiteral("Are you sure to delete the Row number 3")});
}

TEST_F(AccessWindowTest, SerialWindowOnType18FollowsTheMapTypeAtEveryShowing)
{
    open(18);
    test::writeAll(file("ParGen.xml"), "<Par_Gen><SNMP_Contact>plant</SNMP_Contact></Par_Gen>");
    copyFixture("modbus/ModbusM_SetAccess.xml", "ModbusM_SetAccess.xml");
    TFSetModbusAccess window(*session, clipboard);
    show(window);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
    auto *read = test::child<TableGridView>(&window, QStringLiteral("ASG_Modbus_Read"));
    auto *write = test::child<TableGridView>(&window, QStringLiteral("ASG_Modbus_Write"));
    // Without an SNMP_MapType key, both grids show Format SNMP and the write grid drops Force F16,
    // which gives a width of 1067.
    EXPECT_EQ(window.width(), 1067);
    EXPECT_TRUE(headers(read).contains(QStringLiteral("Format SNMP")));
    EXPECT_TRUE(headers(write).contains(QStringLiteral("Format SNMP")));
    EXPECT_FALSE(headers(write).contains(QStringLiteral("Force F16")));
    // The fixture's rows have no Format_SNMP: "Byte"; its Format_SNMP of a type 4 row is read here.
    EXPECT_EQ(read->model()->index(0, 11).data().toString(), QStringLiteral("Byte"));
    EXPECT_EQ(read->model()->index(3, 11).data().toString(), QStringLiteral("Int 2 bytes"));
    test::savePng(&window, QStringLiteral("modbus_access_18_fixed_map"));

    // After ParGen.xml is rewritten with map type 1 and the window is shown again, both Format
    // SNMP columns are hidden and the width drops to 927, so the window reads the map type each
    // time it is shown.
    test::writeAll(file("ParGen.xml"), "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>");
    window.hide();
    show(window);
    EXPECT_EQ(window.width(), 927);
    EXPECT_FALSE(headers(read).contains(QStringLiteral("Format SNMP")));
    EXPECT_FALSE(headers(write).contains(QStringLiteral("Format SNMP")));
}

TEST_F(AccessWindowTest, TcpWindowOnType19)
{
    open(19);
    test::writeAll(file("ParGen.xml"), "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
    copyFixture("modbus/ModbusTCPM_SetAccess.xml", "ModbusTCPM_SetAccess.xml");
    TFSetModbusTcpAccess window(*session, clipboard);
    show(window);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Set Modbus TCP Master Access"));
    EXPECT_EQ(window.width(), 1120);
    auto *read = test::child<TableGridView>(&window, QStringLiteral("ASG_Modbus_Read"));
    // The TCP read grid has 480 rows and adds Slave IP Address and Port.
    EXPECT_EQ(read->model()->rowCount(), 480);
    EXPECT_EQ(headers(read).join(u'|'), QStringLiteral("N|Slave IP Address|Port|Slave ID|Type|Address|NPoint|Poll "
                                                       "Time|Max Error|Position|Start Bit|Swap|Swap Word|Format "
                                                       "SNMP|Mnemonic"));
    EXPECT_EQ(read->model()->index(2, 2).data().toString(), QStringLiteral("502")); // no Port attribute
    // This window has no Copy Row button, yet Delete Row still quotes the 1-based number, 5 for
    // row index 4.
    EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("Btn_Copy_Row")), nullptr);
    test::savePng(&window, QStringLiteral("modbus_tcp_access_19"));

    read->setCurrentIndex(read->model()->index(4, 1));
    click(&window, "Btn_Delete_Row");
    EXPECT_EQ(prompter.questions, QStringList{QStringLiteral("Are you sure to delete the Row number 5")});
}

TEST_F(AccessWindowTest, DmxWindowShowsOneRowPerChannelAndKeepsItsStartingTexts)
{
    open(22);
    // PROFINET_NB_IN gives 24 channels while the file holds 20 rows, so rows 21 to 24 show their
    // channel number and 0. Row 20 keeps 20 * 10 = 200.
    test::writeAll(file("ParGen.xml"), "<Par_Gen><PROFINET_NB_IN>24</PROFINET_NB_IN></Par_Gen>");
    QByteArray rows = "<DMX_Default_Values>";
    for (int channel = 1; channel <= 20; ++channel)
        rows += "<Row Default_Value=\"" + QByteArray::number(channel * 10) + "\" Mnemonic=\"dimmer " +
                QByteArray::number(channel) + "\"/>";
    test::writeAll(file("DMX_Default_Values.xml"), rows + "</DMX_Default_Values>");
    TFDmxDefault window(*session, clipboard);
    // A language change after the window was made does not reach it.
    session->texts().setText(946, QStringLiteral("Valeur"));
    show(window);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
    EXPECT_EQ(window.windowTitle(), QStringLiteral("DMX Default Value"));
    EXPECT_EQ(window.width(), 475);
    auto *grid = test::child<TableGridView>(&window, QStringLiteral("ASG_DMX"));
    EXPECT_EQ(headers(grid).join(u'|'), QStringLiteral("Channel|Default Value|Mnemonic"));
    EXPECT_EQ(grid->model()->rowCount(), 24);
    EXPECT_EQ(grid->model()->index(19, 1).data().toString(), QStringLiteral("200"));
    EXPECT_EQ(grid->model()->index(23, 0).data().toString(), QStringLiteral("24"));
    EXPECT_EQ(grid->model()->index(23, 1).data().toString(), QStringLiteral("0"));
    // The grid has a fixed row per channel, so none of the row-editing buttons exist.
    for (const char *absent : {"Btn_Insert_Row", "Btn_Delete_Row", "Btn_Copy_Row"})
        EXPECT_EQ(window.findChild<QPushButton *>(QString::fromLatin1(absent)), nullptr) << absent;
    test::savePng(&window, QStringLiteral("dmx_default_22"));

    // Row index 21 is reported as row 22. The value 256, just past 255, keeps the window open,
    // while 255 is accepted, and the saved file then holds all 24 rows.
    typeIntoCell(grid, 21, 1, QStringLiteral("256"));
    click(&window, "Btn_OK");
    EXPECT_EQ(prompter.errors, QStringList{QStringLiteral("Error row 22!! Default Value must be between 0 and 255")});
    typeIntoCell(grid, 21, 1, QStringLiteral("255"));
    click(&window, "Btn_OK");
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_EQ(test::readAll(file("DMX_Default_Values.xml")).count("<Row "), 24);
}

} // namespace
