#include "devcomm/ethernet_update_window.h"
#include "devcomm/icmp_available.h"
#include "fake_updater_support.h"
#include "project/session.h"
#include "shell/ui_test_support.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QStackedWidget>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

class UpdateWindowTest : public ::testing::Test
{
protected:
    // Starts the session and gives it a project before building the window, which takes the
    // session and the notifier by reference. Calling it again replaces both the session and the
    // window.
    void open(ModelType type)
    {
        session = std::make_unique<Session>(type, workspace.path());
        session->start();
        session->createProject(QStringLiteral("Line2"));
        window = std::make_unique<TFBootTCP>(*session, notifier);
    }
    // Searches the whole widget tree below the window. A miss is recorded with EXPECT rather than
    // ASSERT, so the helper can sit inside expressions; the failure names the widget and the null
    // pointer is still returned.
    template <typename T>
    T *find(const char *name) const
    {
        T *widget = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(widget, nullptr) << name;
        return widget;
    }
    // n=2 looks up "E_IP2". The temporary QByteArray lives until the end of the full expression,
    // so the name pointer stays valid for the whole find call.
    QLineEdit *field(int n) const { return find<QLineEdit>(QStringLiteral("E_IP%1").arg(n).toLatin1().constData()); }
    void setAddress(const QStringList &parts) const
    {
        // parts.value(i) gives an empty string past the end of the list, so an empty list clears
        // all four fields.
        for (int i = 0; i < 4; ++i)
            field(i + 1)->setText(parts.value(i));
    }
    // Being on the options page is judged by the visibility of its page widget, so it only reads
    // true while the window itself is shown.
    bool onOptionsPage() const { return find<QWidget>("P_Options")->isVisible(); }
    void click(const char *button) const { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    // Pings loopback so the device counts as found. The ASSERT only returns from this void helper,
    // so the calling test carries on even if the page was not reached.
    void reachOptionsPage() const
    {
        setAddress({QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")});
        click("Btn_Ping");
        click("Btn_Next");
        ASSERT_TRUE(onOptionsPage());
    }
    void savePng(const QString &name) const { test::savePng(window.get(), name); }

    // Declared first so it is destroyed last, after the window and the session that use its path.
    test::TempWorkspace workspace;
    std::unique_ptr<Session> session;
    test::RecordingNotifier notifier;
    // Bound to notifier.errors at construction; this is valid because notifier is declared above
    // it.
    QStringList &messages = notifier.errors;
    // Declared last so it is destroyed first, while the session and notifier it refers to still
    // exist.
    std::unique_ptr<TFBootTCP> window;
};

} // namespace

// Showing reads the stored address string into the four fields. The labels and the title depend on
// the model type given to open.
TEST_F(UpdateWindowTest, ShowFillsTheFieldsFromTheStoredAddress)
{
    open(1);
    session->settings().ipAddress = QStringLiteral("192.168.2.205");
    window->show();
    EXPECT_EQ(window->address(), QStringLiteral("192.168.2.205"));
    EXPECT_EQ(find<QLabel>("L_IP_Address")->text(), QStringLiteral("Insert the IP Address of GW-K01"));
    EXPECT_EQ(find<QLabel>("L_SW_Code")->text(), QStringLiteral("CF-K01"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Update Firmware from Etherner (UDP)"));
    window->hide();

    // Three numbers do not parse: the fields keep what they hold.
    setAddress({QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
    session->settings().ipAddress = QStringLiteral("10.0.0");
    window->show();
    EXPECT_EQ(window->address(), QStringLiteral("1.2.3.4"));
}

// The stored text "bad" does not parse, and nothing was typed before this first showing, so every
// field reads 0.
TEST_F(UpdateWindowTest, FieldsStartAtZeroAndTheOemPromptNamesItsDevice)
{
    open(1018);
    session->settings().ipAddress = QStringLiteral("bad");
    window->show();
    EXPECT_EQ(window->address(), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(find<QLabel>("L_IP_Address")->text(), QStringLiteral("Insert the IP Address of GW-K1018 Desktop"));
}

// In fields 1 to 3 a "." moves the focus on instead of being inserted. Typing "10.0.1.2.5" fills
// the fields as 10, 0, 1 and "2.5", and address() joins them with dots back into the typed string.
TEST_F(UpdateWindowTest, DotMovesToTheNextField)
{
    open(1);
    window->show();
    setAddress({});
    // Typed as a user does: each key goes to the field that has the focus.
    ASSERT_EQ(window->focusWidget(), field(1));
    // keyClick takes a Latin-1 char, and it is sent to whatever widget has the focus after the
    // previous key.
    for (const QChar c : QStringLiteral("10.0.1.2.5"))
        QTest::keyClick(window->focusWidget(), c.toLatin1());
    EXPECT_EQ(window->address(), QStringLiteral("10.0.1.2.5"));
    EXPECT_EQ(field(1)->text(), QStringLiteral("10"));
    EXPECT_EQ(field(3)->text(), QStringLiteral("1"));
    // In the last field a "." is just typed.
    EXPECT_EQ(field(4)->text(), QStringLiteral("2.5"));
}

// Without a ping, Next only reports an error and stays on the address page, and the stored address
// keeps the value a fresh session holds.
TEST_F(UpdateWindowTest, NextNeedsAFoundDevice)
{
    open(1);
    window->show();
    click("Btn_Next");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Device not found in network"));
    EXPECT_FALSE(onOptionsPage());
    EXPECT_EQ(session->settings().ipAddress, QStringLiteral("192.168.2.205"));

    // An address that does not parse: the error text, and still no way on.
    setAddress({QStringLiteral("192"), QStringLiteral("168"), QStringLiteral("2"), QStringLiteral("x")});
    click("Btn_Ping");
    auto *result = find<QLabel>("L_Ping_Result");
    EXPECT_EQ(result->text(), QStringLiteral("Error!!! Check the Ip Address"));
    EXPECT_EQ(result->palette().color(QPalette::WindowText), QColor(0xc6, 0x28, 0x28));
    // A field that does not parse leaves the window at NotFound, the same state that blocks Next.
    EXPECT_EQ(window->pingResult(), PingResult::NotFound);
    click("Btn_Next");
    // Each refused Next adds exactly one more message.
    EXPECT_EQ(messages.size(), 2);
    EXPECT_FALSE(onOptionsPage());
}

// After a found ping, Next hides the address page, stores the joined address in the settings and
// shows all four option boxes ticked by default.
TEST_F(UpdateWindowTest, FoundDeviceLeadsToTheOptionsAndStoresTheAddress)
{
    TESSARO_SKIP_WITHOUT_ICMP();
    open(1);
    window->show();
    setAddress({QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")});
    click("Btn_Ping");
    auto *result = find<QLabel>("L_Ping_Result");
    EXPECT_EQ(result->text(), QStringLiteral("Device Found!"));
    EXPECT_EQ(result->palette().color(QPalette::WindowText), QColor(0x1f, 0x8a, 0x2e));
    savePng(QStringLiteral("update_window_address"));
    click("Btn_Next");
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_TRUE(onOptionsPage());
    EXPECT_FALSE(find<QWidget>("P_Address")->isVisible());
    EXPECT_EQ(session->settings().ipAddress, QStringLiteral("127.0.0.1"));
    for (const char *name : {"CB_Firmware", "CB_Read_Firm", "CB_Conf", "CB_Read_Conf"})
        EXPECT_TRUE(find<QCheckBox>(name)->isChecked()) << name;
    savePng(QStringLiteral("update_window_options"));
}

// Hiding and showing again drops back to the address page with an empty ping result and forgets
// the found device, so Next is refused once more. The ticks chosen on the options page survive,
// and options() reflects them.
TEST_F(UpdateWindowTest, EveryShowingStartsOverButTheOptionsStay)
{
    TESSARO_SKIP_WITHOUT_ICMP();
    open(6);
    window->show();
    reachOptionsPage();
    find<QCheckBox>("CB_Read_Conf")->setChecked(false);
    window->hide();
    window->show();
    EXPECT_FALSE(onOptionsPage());
    EXPECT_TRUE(find<QLabel>("L_Ping_Result")->text().isEmpty());
    click("Btn_Next");
    EXPECT_EQ(messages.size(), 1);
    reachOptionsPage();
    EXPECT_FALSE(find<QCheckBox>("CB_Read_Conf")->isChecked());
    EXPECT_EQ(window->options().readConfiguration, false);
    EXPECT_EQ(window->options().writeFirmware, true);
}

// The fake updater records its command line in the workspace, which serves as the program folder
// here. The first six arguments are compared whole after Read Firmware is unticked. Index 7 must
// be the project's bin/bank.bin, and index 6 is not checked.
TEST_F(UpdateWindowTest, ExecuteRunsTheCommandLineUpdater)
{
    TESSARO_SKIP_WITHOUT_ICMP();
    open(1);
    test::installFakeUpdater(workspace.path(), QStringLiteral("TCP_K01_Update.exe"));
    window->show();
    reachOptionsPage();
    find<QCheckBox>("CB_Read_Firm")->setChecked(false);
    click("Btn_Update");
    EXPECT_TRUE(messages.isEmpty()) << messages.value(0).toStdString();
    const test::UpdaterRecord record = test::readUpdaterRecord(workspace.path());
    ASSERT_TRUE(record.present);
    EXPECT_EQ(record.arguments.mid(0, 6),
              (QStringList{QStringLiteral("127.0.0.1"), QStringLiteral("2007"), QStringLiteral("FW"),
                           QStringLiteral("NO"), QStringLiteral("PW"), QStringLiteral("PR")}));
    EXPECT_EQ(record.arguments.value(7), session->project().folder() + QStringLiteral("/bin/bank.bin"));
    // The window stays on its options page; the job may run again.
    EXPECT_TRUE(onOptionsPage());
}

// The fake updater keeps a copy of the job file it was started with; equal contents show that the
// file was complete before launch. The script ends with exit 5, which must appear in the single
// error message.
TEST_F(UpdateWindowTest, ExecuteWritesTheJobFileAndReportsAFailingUpdater)
{
    TESSARO_SKIP_WITHOUT_ICMP();
    open(9);
    test::installFakeUpdater(workspace.path(), QStringLiteral("Ethernet_Update.exe"), "exit 5");
    window->show();
    reachOptionsPage();
    find<QCheckBox>("CB_Conf")->setChecked(false);
    click("Btn_Update");
    const QString jobFile = QDir(workspace.path()).filePath(QStringLiteral("Ethernet_Update.xml"));
    EXPECT_EQ(test::readAll(test::jobSeenByUpdater(workspace.path())), test::readAll(jobFile));
    EXPECT_TRUE(test::readAll(jobFile).contains("<IP_Address_Dev>127.0.0.1</IP_Address_Dev>"));
    EXPECT_TRUE(test::readAll(jobFile).contains("<Ope_GoToApp_After>1</Ope_GoToApp_After></Operation></Operations>"));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("exit code 5"))) << messages[0].toStdString();
}

// Two failed runs in a row, each adding exactly one message: first the missing updater, then a
// malformed ParGen.xml that stops the job before any job file is written.
TEST_F(UpdateWindowTest, ExecuteReportsWhatStopsTheJob)
{
    TESSARO_SKIP_WITHOUT_ICMP();
    open(18);
    window->show();
    reachOptionsPage();
    // No updater in the program folder: said in the user's words, with the folder.
    click("Btn_Update");
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("The update program Ethernet_Update.exe was not found in %1.")
                               .arg(QDir::toNativeSeparators(workspace.path())));

    // A broken ParGen.xml: the reader's error, and no job file.
    const QString jobFile = QDir(workspace.path()).filePath(QStringLiteral("Ethernet_Update.xml"));
    // Removed so that the next check proves the second run wrote nothing, whatever the first run
    // left behind.
    QFile::remove(jobFile);
    test::writeAll(session->project().filePath(QStringLiteral("ParGen.xml")), "<ParGen><SNMP_MapType>0</ParGen>");
    click("Btn_Update");
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[1].contains(QStringLiteral("ParGen.xml"))) << messages[1].toStdString();
    EXPECT_FALSE(QFile::exists(jobFile));
}

// The fake updater sleeps, so the click does not return until it exits. The single-shot timer
// fires during that wait because events are still processed, and it finds a modal progress dialog
// with maximum 0, Qt's busy mode without a range.
TEST_F(UpdateWindowTest, WaitingForTheUpdaterShowsThatTheWindowIsBusy)
{
    TESSARO_SKIP_WITHOUT_ICMP();
    open(31);
    test::installFakeUpdater(workspace.path(), QStringLiteral("Ethernet_Update.exe"), "sleep 600");
    window->show();
    reachOptionsPage();
    bool seen = false;
    // Timers still run while the window waits: the busy indicator is up and painting.
    QTimer::singleShot(250, window.get(), [&] {
        auto *progress = window->findChild<QProgressDialog *>(QStringLiteral("D_Updater_Wait"));
        // This ASSERT only leaves the lambda; seen then stays false and fails the check after the
        // click.
        ASSERT_NE(progress, nullptr);
        seen = progress->isVisible();
        EXPECT_TRUE(progress->isModal());
        EXPECT_EQ(progress->maximum(), 0);
        test::savePng(progress, QStringLiteral("update_window_waiting"));
    });
    click("Btn_Update");
    EXPECT_TRUE(seen);
    EXPECT_TRUE(messages.isEmpty());
    // This file in the workspace must exist once the click has returned, so the updater had
    // finished by then.
    EXPECT_TRUE(QFile::exists(QDir(workspace.path()).filePath(QStringLiteral("updater_done.txt"))));
}
