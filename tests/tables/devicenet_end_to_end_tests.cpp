// A project of the default model goes from creation through the DeviceNet windows to its
// bank file, driven through the main window as a user would.

#include "project/session.h"
#include "shell/main_window.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "support/test_support.h"
#include "tables/grid_test_support.h"

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTest>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace tessaro;
using tessaro::tables::TableGridView;

namespace {

void click(QWidget *window, const char *name)
{
    auto *button = window->findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

quint16 u16At(const QByteArray &bank, int offset)
{
    return qFromLittleEndian<quint16>(bank.constData() + offset);
}

quint32 u32At(const QByteArray &bank, int offset)
{
    return qFromLittleEndian<quint32>(bank.constData() + offset);
}

} // namespace

TEST(DeviceNetEndToEnd, NewProjectTablesAndUpdateDeviceWriteTheBank)
{
    test::TempWorkspace workspace;
    Session session(1, workspace.path());
    test::RecordingNotifier notifier;
    WindowSet windows(session, notifier);
    TFTessaroFirmWare &main = windows.mainWindow();
    main.show();

    test::whenModal([](QWidget *dialog) {
        QLineEdit *name = dialog->findChild<QLineEdit *>();
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QStringLiteral("Line1"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    click(&main, "Btn_New");
    ASSERT_TRUE(session.project().isOpen());
    // The offsets list every byte of the process data the gateway sends to its controller.
    test::writeAll(session.project().filePath(QStringLiteral("ParGen.xml")),
                   "<ParGen><PROFINET_NB_IN>32</PROFINET_NB_IN><PROFINET_NB_OUT>32</PROFINET_NB_OUT></ParGen>");

    test::whenModal([](QWidget *network) {
        auto *grid = network->findChild<TableGridView *>(QStringLiteral("ASG_DNet"));
        ASSERT_NE(grid, nullptr);
        test::typeIntoCell(grid, 0, 1, QStringLiteral("5"));
        test::typeIntoCell(grid, 0, 2, QStringLiteral("2"));
        test::typeIntoCell(grid, 0, 3, QStringLiteral("1"));
        test::clickCheckBox(grid, 0, 4);
        click(network, "Btn_OK");
    });
    click(&main, "Btn_DNet_Net");
    EXPECT_TRUE(QFileInfo::exists(session.project().filePath(QStringLiteral("DNETM_Net.xml"))));

    test::whenModal([](QWidget *offsets) {
        auto *byteIn = offsets->findChild<TableGridView *>(QStringLiteral("ASG_ByteIN"));
        ASSERT_NE(byteIn, nullptr);
        test::chooseInCell(byteIn, 1, 1, QStringLiteral("10"));
        click(offsets, "Btn_OK");
    });
    click(&main, "Btn_DNet_Offset");
    EXPECT_TRUE(QFileInfo::exists(session.project().filePath(QStringLiteral("DNETM_DefOff.xml"))));

    // Update Device compiles, then opens the update window; closing that ends the step.
    test::whenModal([](QWidget *update) { qobject_cast<QDialog *>(update)->reject(); });
    click(&main, "Btn_CreateBin");
    EXPECT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();

    const QByteArray bank = test::readAll(session.project().binFolder() + QStringLiteral("/bank.bin"));
    ASSERT_EQ(bank.size(), 16384);
    EXPECT_EQ(quint8(bank[0]), 5);              // MAC ID
    EXPECT_EQ(u16At(bank, 4), 2);               // input bytes
    EXPECT_EQ(u16At(bank, 6), 1);               // output bytes
    EXPECT_EQ(u16At(bank, 10), 1);              // reset on DeviceNet
    EXPECT_EQ(u16At(bank, 2048), 5 * 1024 + 1); // input byte 1 of slave 5 ...
    EXPECT_EQ(u16At(bank, 2050), 10);           // ... at offset 10
    EXPECT_EQ(u16At(bank, 2052), 0xFFFF);
    EXPECT_EQ(u16At(bank, 8192), 0xFFFF);    // no output mapping
    EXPECT_EQ(u32At(bank, 14336 + 124), 1u); // slave records used
    EXPECT_EQ(u32At(bank, 14336 + 136), 1u); // input entries used
    EXPECT_EQ(u32At(bank, 14336 + 140), 0u); // output entries used
}
