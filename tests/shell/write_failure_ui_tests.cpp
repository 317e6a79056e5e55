// The windows when a file cannot be written: an error box that names the file and the
// system's reason, the window stays with the user's entries, the earlier file stays whole,
// and Update Device opens no update window over a bank that was not written.

#include "params/par_gen_window.h"
#include "project/session.h"
#include "shell/main_window.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "support/test_support.h"
#include "support/write_faults.h"
#include "tables/devicenet/devicenet_network_window.h"
#include "tables/devicenet/devicenet_offsets_window.h"
#include "widgets/notifier.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace tessaro {
namespace {

using test::RecordingNotifier;

using test::WriteFault;

void clickOk(QWidget *window)
{
    auto *ok = window->findChild<QPushButton *>(QStringLiteral("Btn_OK"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
}

// One project of model 1 with every file it writes, and the windows that write them.
struct Desktop
{
    Desktop()
    {
        workspace.makeProject(QStringLiteral("plant"));
        Settings settings;
        settings.projectName = QStringLiteral("plant");
        EXPECT_TRUE(settings.save(workspace.path() + QStringLiteral("/Tessaro.xml")).ok());
        test::writeAll(file("DNETM_Net.xml"),
                       "<DNET_Net><row ID=\"5\" NB_IN=\"2\" NB_OUT=\"1\" Reset_DeviceNet=\"Y\" Reset_PROFINET=\"N\" "
                       "Mnemonic=\"m\"/></DNET_Net>");
        test::writeAll(file("DNETM_DefOff.xml"),
                       "<Define_Offset><Nodo_DNET><ByteIN><row Offset=\"3\" Mnemonic=\"a\"/>"
                       "<row Offset=\"None\" Mnemonic=\"\"/></ByteIN><ByteOUT><row "
                       "Offset=\"None\" Mnemonic=\"\"/></ByteOUT></Nodo_DNET></Define_Offset>");
        session.start();
    }
    QString file(const char *name) const
    {
        return QDir(workspace.path()).filePath(QStringLiteral("PROJECTS/plant/") + QString::fromLatin1(name));
    }

    test::TempWorkspace workspace;
    Session session{1, workspace.path()};
    test::RecordingNotifier notifier;
    RecordingNotifier prompter;
};

// Every window that writes a file, under every kind of write failure.
TEST(WriteFailures, EveryWindowReportsThemAndKeepsTheOldFile)
{
    struct Writer
    {
        const char *name;
        const char *file;
        // Runs the window's write once and returns whether the window is still open; the
        // error boxes go to the desktop's notifier or prompter.
        std::function<bool(Desktop &)> write;
    };
    const Writer writers[] = {
        {"parameter window", "ParGen.xml",
         [](Desktop &d) {
             TFParGen window(d.session, d.notifier);
             window.show();
             clickOk(&window);
             return window.isVisible();
         }},
        {"network window", "DNETM_Net.xml",
         [](Desktop &d) {
             tables::RowClipboard clipboard;
             tables::TFDNet window(d.session, clipboard);
             window.setNotifier(&d.prompter);
             window.show();
             clickOk(&window);
             return window.isVisible();
         }},
        {"offsets window", "DNETM_DefOff.xml",
         [](Desktop &d) {
             tables::RowClipboard clipboard;
             tables::TFDefOffset window(d.session, clipboard);
             window.setNotifier(&d.prompter);
             window.show();
             clickOk(&window);
             return window.isVisible();
         }},
        {"Update Device", "bin/bank.bin",
         [](Desktop &d) {
             WindowSet windows(d.session, d.notifier);
             windows.mainWindow().show();
             // The update window would be modal: close it and remember that it opened.
             bool updateOpened = false;
             QTimer::singleShot(0, [&updateOpened] {
                 if (auto *update = qobject_cast<QDialog *>(QApplication::activeModalWidget())) {
                     updateOpened = true;
                     update->reject();
                 }
             });
             auto *button = windows.mainWindow().findChild<QPushButton *>(QStringLiteral("Btn_CreateBin"));
             EXPECT_NE(button, nullptr);
             if (button)
                 QTest::mouseClick(button, Qt::LeftButton);
             QApplication::processEvents();
             return updateOpened;
         }},
    };
    const WriteFault faults[] = {WriteFault::NoSpaceAtOnce, WriteFault::FailsPartWay, WriteFault::FileSizeLimit};
    for (const Writer &writer : writers) {
        for (const WriteFault fault : faults) {
            SCOPED_TRACE(testing::Message() << writer.name << " / " << test::faultName(fault));
            Desktop desktop;
            const QString path = desktop.file(writer.file);
            // The earlier file, written by the same window with room on the disk.
            EXPECT_EQ(writer.write(desktop), QString::fromLatin1(writer.name) == u"Update Device");
            ASSERT_TRUE(desktop.notifier.errors.isEmpty()) << desktop.notifier.errors.join(u'\n').toStdString();
            ASSERT_TRUE(desktop.prompter.errors.isEmpty()) << desktop.prompter.errors.join(u'\n').toStdString();
            const QByteArray earlier = test::readAll(path);
            ASSERT_FALSE(earlier.isEmpty());

            bool open = false;
            {
                test::ScopedWriteFault failing(fault);
                open = writer.write(desktop);
            }
            const QStringList errors = desktop.notifier.errors + desktop.prompter.errors;
            ASSERT_EQ(errors.size(), 1);
            EXPECT_TRUE(errors.first().contains(path)) << errors.first().toStdString();
            EXPECT_TRUE(errors.first().contains(test::faultReason(fault))) << errors.first().toStdString();
            // The editing windows stay open with the entries; no update window after a failed write.
            EXPECT_EQ(open, QString::fromLatin1(writer.name) != u"Update Device");
            EXPECT_EQ(test::readAll(path), earlier);
            EXPECT_EQ(test::leftovers(QFileInfo(path).absolutePath()), QStringList());
        }
    }
}

// A control character pasted into a field of the parameter window is refused on OK with a
// message naming the field and its key; the file keeps what it held.
TEST(WriteFailures, ParameterWindowRefusesTextXmlCannotCarry)
{
    Desktop desktop;
    TFParGen window(desktop.session, desktop.notifier);
    window.show();
    clickOk(&window);
    const QString parGen = desktop.file("ParGen.xml");
    const QByteArray earlier = test::readAll(parGen);
    ASSERT_FALSE(earlier.isEmpty());

    window.show();
    auto *name = window.findChild<QLineEdit *>(QStringLiteral("E_Name_Sta"));
    ASSERT_NE(name, nullptr);
    name->setText(QStringLiteral("line\x01") + QStringLiteral("a"));
    clickOk(&window);
    ASSERT_EQ(desktop.notifier.errors.size(), 1);
    const QString message = desktop.notifier.errors.first();
    EXPECT_TRUE(message.contains(QStringLiteral("PROFINET_NAME_STA"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("U+0001"))) << message.toStdString();
    EXPECT_TRUE(message.startsWith(u'"')) << "names the field: " << message.toStdString();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(test::readAll(parGen), earlier);
}

} // namespace
} // namespace tessaro
