/*
 * Drives the Software Options dialog TFSoftOptions through widgets found by object name, over a
 * Session in a temporary workspace. It checks which tabs each model type shows, and how the
 * connection ticks enable each other and reach the settings only on OK or Enter. It also covers
 * the update check against a local HTTP test server, the modal advanced-functions window, and the
 * language page with six slots per page and its flags. A language switch retranslates every window
 * of a WindowSet at once, while the stored language waits for OK. Questions and errors go to a
 * recording notifier, whose preset answers stand for the user's replies.
 */
#include "devcomm/software_options.h"

#include "params/par_gen_window.h"

#include "project/session.h"
#include "shell/main_window.h"
#include "shell/new_project_dialog.h"
#include "shell/open_project_dialog.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "support/http_test_server.h"
#include "support/test_support.h"

#include <QCheckBox>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using test::child;

// The copy is made owner-writable because read-only files are not offered as languages. The
// minimal English file is enough to list English beside Italiano.
void copyFixtureLanguage(const test::TempWorkspace &workspace)
{
    const QString target = workspace.path() + QStringLiteral("/LANGUAGE/Italiano.lng");
    ASSERT_TRUE(QFile::copy(test::dataDir() + QStringLiteral("/shell/LANGUAGE/Italiano.lng"), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    // English comes first on the page, Italiano second.
    test::writeAll(workspace.path() + QStringLiteral("/LANGUAGE/English.lng"), "; built-in texts\r\n");
}

// Writes a one-colour 36 by 24 BMP; the tests only check whether a slot shows a pixmap, never how
// it looks.
void writeFlag(const QString &path, QColor colour)
{
    QImage flag(36, 24, QImage::Format_RGB32);
    flag.fill(colour);
    ASSERT_TRUE(flag.save(path, "BMP"));
}

// Each model gets a fresh workspace and session, so language files and settings never carry over
// between cases.
TEST(SoftOptions, ShowsThePagesOfTheModel)
{
    struct Case
    {
        ModelType type;
        QStringList tabs;
    };
    const QString language = QStringLiteral("Language");
    const QString connection = QStringLiteral("Connection Options");
    const Case cases[] = {
        {0, {language, connection}},
        {4, {language, connection, QStringLiteral("Advanced Functions")}},
        {25, {language, connection, QStringLiteral("Advanced Functions")}},
        {15, {language, connection, QStringLiteral("Software Settings")}},
        {1018, {language}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        test::TempWorkspace workspace;
        Session session(c.type, workspace.path());
        session.start();
        test::RecordingNotifier notifier;
        TFSoftOptions options(session, notifier);
        options.show();
        EXPECT_EQ(options.windowTitle(), QStringLiteral("Software Options"));
        const QTabWidget *pages = child<QTabWidget>(&options, QStringLiteral("PC_Options"));
        QStringList tabs;
        for (int i = 0; i < pages->count(); ++i)
            tabs.append(pages->tabText(i));
        EXPECT_EQ(tabs, c.tabs);
        EXPECT_EQ(pages->currentIndex(), 0);
        EXPECT_EQ(child<QPushButton>(&options, QStringLiteral("Btn_OK"))->text(), QStringLiteral("OK"));
        EXPECT_EQ(child<QPushButton>(&options, QStringLiteral("Btn_Cancel"))->text(), QStringLiteral("Cancel"));
        // A fresh workspace has only the English file the program writes: one slot, English texts.
        EXPECT_FALSE(child<QLabel>(&options, QStringLiteral("L_Lang1"))->isHidden());
        for (int slot = 2; slot <= 6; ++slot)
            EXPECT_TRUE(child<QLabel>(&options, QStringLiteral("L_Lang%1").arg(slot))->isHidden());
        EXPECT_EQ(child<QLabel>(&options, QStringLiteral("L_Selected_Language"))->text(),
                  QStringLiteral("Selected Language : English"));
        // The first tab is already current, so images are taken from the second tab on, numbered
        // by tab index plus one.
        for (int i = 1; i < pages->count(); ++i) {
            const_cast<QTabWidget *>(pages)->setCurrentIndex(i);
            test::savePng(&options, QStringLiteral("software_options_%1_page%2").arg(c.type).arg(i + 1));
        }
        options.close();
    }
}

// Starts with internet off and update on, so the update box shows ticked but disabled. The clicks
// then walk each row of the enabling rule before checking that the boxes reach the settings only
// through OK or Enter.
TEST(SoftOptions, ConnectionOptionsFollowTheEnablingRule)
{
    test::TempWorkspace workspace;
    Session session(1, workspace.path());
    session.start();
    session.settings().enableInternet = false;
    session.settings().enableUpdate = true;
    test::RecordingNotifier notifier;
    TFSoftOptions options(session, notifier);
    options.show();
    QCheckBox *internet = child<QCheckBox>(&options, QStringLiteral("CB_En_Con"));
    QCheckBox *atStart = child<QCheckBox>(&options, QStringLiteral("CB_Update"));
    QPushButton *check = child<QPushButton>(&options, QStringLiteral("Btn_Check_Update"));
    EXPECT_EQ(internet->text(), QStringLiteral("Enable Internet Connection"));
    EXPECT_EQ(atStart->text(), QStringLiteral("Check Software Update at Start of Program"));
    EXPECT_EQ(check->text(), QStringLiteral("Check Available Update"));
    child<QTabWidget>(&options, QStringLiteral("PC_Options"))->setCurrentIndex(1);
    EXPECT_GT(atStart->mapTo(&options, QPoint()).x(), internet->mapTo(&options, QPoint()).x()); // indented
    EXPECT_TRUE(child<QLabel>(&options, QStringLiteral("LL_Update_Result"))->isHidden());

    EXPECT_FALSE(internet->isChecked());
    EXPECT_TRUE(atStart->isChecked());
    EXPECT_FALSE(atStart->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    internet->click();
    EXPECT_TRUE(atStart->isEnabled());
    EXPECT_TRUE(check->isEnabled());
    atStart->click();
    EXPECT_FALSE(check->isEnabled());
    atStart->click();
    EXPECT_TRUE(check->isEnabled());
    // Internet off again while the start-up check stays ticked: stored as ticked.
    internet->click();
    EXPECT_FALSE(atStart->isEnabled());
    EXPECT_FALSE(check->isEnabled());
    // OK stores both ticks as they stand, including the ticked update box that is disabled.
    QTest::mouseClick(child<QPushButton>(&options, QStringLiteral("Btn_OK")), Qt::LeftButton);
    EXPECT_FALSE(session.settings().enableInternet);
    EXPECT_TRUE(session.settings().enableUpdate);

    // Cancel changes no setting.
    options.show();
    internet->click();
    EXPECT_TRUE(internet->isChecked());
    QTest::mouseClick(child<QPushButton>(&options, QStringLiteral("Btn_Cancel")), Qt::LeftButton);
    EXPECT_FALSE(session.settings().enableInternet);
    // Shown again: the boxes come from the settings.
    options.show();
    EXPECT_FALSE(internet->isChecked());

    // Enter is OK, wherever the focus is: on a tick box of the page it keeps what was ticked.
    internet->click();
    internet->setFocus();
    // Return on a focused check box does not toggle it here. It triggers the dialog's default OK,
    // which hides the dialog as Accepted and stores the internet tick made just before.
    QTest::keyClick(internet, Qt::Key_Return);
    EXPECT_TRUE(options.isHidden());
    EXPECT_EQ(options.result(), QDialog::Accepted);
    EXPECT_TRUE(session.settings().enableInternet);
}

// This model type adds the Software Settings page; its two boxes load from the settings on show
// and are stored on OK.
TEST(SoftOptions, SoftwareSettingsOfModel15)
{
    test::TempWorkspace workspace;
    Session session(15, workspace.path());
    session.start();
    session.settings().doubleClickAutoSize = true;
    test::RecordingNotifier notifier;
    TFSoftOptions options(session, notifier);
    options.show();
    QCheckBox *jump = child<QCheckBox>(&options, QStringLiteral("CB_Jump_Field"));
    QCheckBox *autoSize = child<QCheckBox>(&options, QStringLiteral("CB_Auto_Size"));
    EXPECT_EQ(jump->text(), QStringLiteral("Jump into next field in the tables by pressing the Enter Key"));
    EXPECT_EQ(autoSize->text(), QStringLiteral("Enable Auto Size of Table Columns by Double Click"));
    EXPECT_FALSE(jump->isChecked());
    EXPECT_TRUE(autoSize->isChecked());
    jump->setChecked(true);
    autoSize->setChecked(false);
    QTest::mouseClick(child<QPushButton>(&options, QStringLiteral("Btn_OK")), Qt::LeftButton);
    EXPECT_TRUE(session.settings().enableJumpFieldTables);
    EXPECT_FALSE(session.settings().doubleClickAutoSize);
}

// A single service pointed at the local server is handed to the dialog before it is shown. Each
// click sends one request, so the three cases give three requests.
TEST(SoftOptions, CheckAvailableUpdateShowsTheAnswer)
{
    test::TempWorkspace workspace;
    Session session(1, workspace.path());
    session.start();
    session.settings().enableInternet = true;
    session.settings().enableUpdate = true;
    test::RecordingNotifier notifier;
    test::HttpTestServer server;
    UpdateService service(1, server.baseUrl());
    service.setTimeout(2000);
    TFSoftOptions options(session, notifier);
    options.setUpdateService(&service);
    options.show();
    child<QTabWidget>(&options, QStringLiteral("PC_Options"))->setCurrentIndex(1);
    QPushButton *check = child<QPushButton>(&options, QStringLiteral("Btn_Check_Update"));
    QLabel *result = child<QLabel>(&options, QStringLiteral("LL_Update_Result"));

    struct Case
    {
        const char *name;
        test::HttpTestServer::Response response;
        QString text;
    };
    // The "newer" case also expects the download page address of model 1 in the label; the failing
    // case expects the HTTP status in its text.
    const Case cases[] = {
        {"newer", {200, "VER. 9.999", 300}, QStringLiteral("New Version Available. Click Here for more Details")},
        {"same", {200, "VER. 0.000"}, QStringLiteral("No Update Available")},
        {"failed", {503, "busy"}, QStringLiteral("Update check failed: HTTP status 503")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.setResponse(c.response);
        // The click returns at once and the dialog stays disabled until the answer arrives;
        // qWaitFor keeps the event loop running for up to 10000 ms meanwhile.
        QTest::mouseClick(check, Qt::LeftButton);
        // Only this window waits, disabled, until the answer.
        EXPECT_FALSE(options.isEnabled());
        ASSERT_TRUE(QTest::qWaitFor([&] { return options.isEnabled(); }, 10000));
        EXPECT_TRUE(result->isVisible());
        EXPECT_TRUE(result->text().contains(c.text)) << result->text().toStdString();
        if (QString::fromLatin1(c.name) == u"newer") {
            EXPECT_TRUE(result->text().contains(catalogue::downloadPage(1).toString()));
            test::savePng(&options, QStringLiteral("software_options_update"));
        }
    }
    EXPECT_EQ(server.requests().size(), 3);
    // Shown again: the result is hidden.
    options.close();
    options.show();
    EXPECT_TRUE(result->isHidden());
    options.close();
}

// The dialog comes from a WindowSet, which wires its button to the TFAdvanceFunctions window.
// whenModal catches that window as it opens modally, records it and closes it, so the click can
// return.
TEST(SoftOptions, AdvancedFunctionsOpenFromTheirPage)
{
    test::TempWorkspace workspace;
    Session session(4, workspace.path());
    test::RecordingNotifier notifier;
    WindowSet windows(session, notifier);
    TFSoftOptions &options = windows.softOptions();
    options.show();
    child<QTabWidget>(&options, QStringLiteral("PC_Options"))->setCurrentIndex(2);
    QPushButton *open = child<QPushButton>(&options, QStringLiteral("Btn_Advance_Functions"));
    EXPECT_EQ(open->text(), QStringLiteral("Open Advance Functions Page"));
    QString opened;
    bool modal = false;
    test::whenModal([&opened, &modal](QWidget *dialog) {
        opened = dialog->objectName();
        modal = dialog->isModal();
        dialog->close();
    });
    QTest::mouseClick(open, Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("TFAdvanceFunctions"));
    EXPECT_TRUE(modal);
    options.close();
}

// Seven writable .lng files fill two pages, sorted by name without regard to case, so "deutsch"
// lands between Dansk and English.
TEST(SoftOptions, LanguagePagesOfSixSlots)
{
    test::TempWorkspace workspace;
    const QString folder = workspace.path() + QStringLiteral("/LANGUAGE");
    for (const char *name : {"Dansk", "deutsch", "English", "Espanol", "Francais", "Italiano", "Svenska"})
        test::writeAll(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".lng"), "STR0 = x\r\n");
    // Read-only files and folders are no languages.
    test::writeAll(folder + QStringLiteral("/Locked.lng"), "STR0 = x\r\n");
    // Left readable only, so the dialog must skip it just like the folder named Folder.lng.
    QFile::setPermissions(folder + QStringLiteral("/Locked.lng"), QFile::ReadOwner | QFile::ReadUser);
    QDir(folder).mkdir(QStringLiteral("Folder.lng"));
    writeFlag(folder + QStringLiteral("/Italiano.bmp"), Qt::green);

    Session session(1, workspace.path());
    session.start();
    test::RecordingNotifier notifier;
    TFSoftOptions options(session, notifier);
    options.show();
    const auto slotName = [&options](int slot) {
        return child<QLabel>(&options, QStringLiteral("L_Lang%1").arg(slot));
    };
    const auto slotFlag = [&options](int slot) {
        return child<QLabel>(&options, QStringLiteral("Img_Flag%1").arg(slot));
    };
    QLabel *page = child<QLabel>(&options, QStringLiteral("L_Page"));
    QPushButton *previous = child<QPushButton>(&options, QStringLiteral("Btn_Previous"));
    QPushButton *next = child<QPushButton>(&options, QStringLiteral("Btn_Next"));

    EXPECT_EQ(page->text(), QStringLiteral("Page 1 / 2"));
    const QStringList firstPage{QStringLiteral("Dansk"),   QStringLiteral("deutsch"),  QStringLiteral("English"),
                                QStringLiteral("Espanol"), QStringLiteral("Francais"), QStringLiteral("Italiano")};
    for (int slot = 1; slot <= 6; ++slot) {
        EXPECT_TRUE(slotName(slot)->isVisible());
        EXPECT_EQ(slotName(slot)->text(), firstPage[slot - 1]);
    }
    // Slots 1 to 3 form the left column, 4 to 6 the right one.
    EXPECT_LT(slotName(1)->x(), slotName(4)->x());
    EXPECT_EQ(slotName(1)->x(), slotName(3)->x());
    EXPECT_LT(slotName(1)->y(), slotName(2)->y());
    EXPECT_EQ(slotName(1)->y(), slotName(4)->y());
    // Own flag for Italiano, none for the rest (no DefaultFlag.bmp).
    EXPECT_FALSE(slotFlag(6)->pixmap().isNull());
    EXPECT_TRUE(slotFlag(1)->pixmap().isNull());
    EXPECT_TRUE(previous->isHidden());
    EXPECT_FALSE(next->isHidden());
    test::savePng(&options, QStringLiteral("software_options"));

    // Page 2 holds Svenska alone, its other slots are hidden, and the buttons swap: Previous
    // appears and Next disappears.
    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(page->text(), QStringLiteral("Page 2 / 2"));
    EXPECT_EQ(slotName(1)->text(), QStringLiteral("Svenska"));
    for (int slot = 2; slot <= 6; ++slot)
        EXPECT_TRUE(slotName(slot)->isHidden());
    EXPECT_FALSE(previous->isHidden());
    EXPECT_TRUE(next->isHidden());

    // The default flag stands in once it exists.
    writeFlag(folder + QStringLiteral("/DefaultFlag.bmp"), Qt::gray);
    // Closing and showing again rereads the folder, returns to page 1 and picks up the new default
    // flag for slots without their own.
    options.close();
    options.show();
    EXPECT_EQ(page->text(), QStringLiteral("Page 1 / 2"));
    EXPECT_FALSE(slotFlag(1)->pixmap().isNull());
}

// Clicking a slot's name or its flag asks through the notifier, and with no preset answer nothing
// changes. With Yes, the main window, the new-project and open-project dialogs, the
// general-parameters window and this dialog all switch together.
TEST(SoftOptions, LanguageSwitchReachesEveryListedWindow)
{
    test::TempWorkspace workspace;
    copyFixtureLanguage(workspace);
    Session session(1, workspace.path());
    test::RecordingNotifier notifier;
    WindowSet windows(session, notifier);
    TFTessaroFirmWare &main = windows.mainWindow();
    TFSoftOptions &options = windows.softOptions();
    QPushButton *communication = child<QPushButton>(&main, QStringLiteral("Btn_Prm_Gen"));
    ASSERT_EQ(communication->text(), QStringLiteral("Set Communication"));

    options.show();
    QLabel *italiano = child<QLabel>(&options, QStringLiteral("L_Lang2"));
    ASSERT_EQ(italiano->text(), QStringLiteral("Italiano"));

    // No: nothing changes.
    QTest::mouseClick(italiano, Qt::LeftButton);
    EXPECT_EQ(notifier.questions,
              QStringList{QStringLiteral("Do you want to change the Language from English to Italiano?")});
    EXPECT_EQ(communication->text(), QStringLiteral("Set Communication"));
    EXPECT_EQ(options.languageInUse(), QStringLiteral("English"));

    // Yes: every listed window at once.
    notifier.answers = {true};
    QTest::mouseClick(child<QLabel>(&options, QStringLiteral("Img_Flag2")), Qt::LeftButton);
    EXPECT_EQ(communication->text(), QStringLiteral("Imposta Comunicazione"));
    EXPECT_EQ(child<QPushButton>(&main, QStringLiteral("Btn_CreateBin"))->text(),
              QStringLiteral("Aggiorna Dispositivo"));
    EXPECT_EQ(child<QPushButton>(&main, QStringLiteral("Btn_Open"))->text(), QStringLiteral("Open Configuration"));
    EXPECT_EQ(child<QLabel>(&main, QStringLiteral("L_Step_1"))->text(), QStringLiteral("Passo 1"));
    EXPECT_EQ(child<QLabel>(&main, QStringLiteral("L_Name_Conf"))->text(),
              QStringLiteral("Nessuna configurazione aperta "));
    EXPECT_EQ(child<QToolButton>(&main, QStringLiteral("Btn_Info"))->toolTip(), QStringLiteral("Informazioni"));
    EXPECT_EQ(windows.newProject().windowTitle(), QStringLiteral("Crea Nuova Configurazione"));
    EXPECT_EQ(windows.openProject().windowTitle(), QStringLiteral("Apri Configurazione"));
    EXPECT_EQ(windows.parGen().windowTitle(), QStringLiteral("Parametri Generali"));
    EXPECT_EQ(options.windowTitle(), QStringLiteral("Opzioni Software"));
    EXPECT_EQ(child<QLabel>(&options, QStringLiteral("L_Selected_Language"))->text(),
              QStringLiteral("Lingua selezionata : Italiano"));
    // The setting waits for OK.
    EXPECT_EQ(session.settings().language, QStringLiteral("English"));

    // Asking again uses the new language's question.
    QTest::mouseClick(child<QLabel>(&options, QStringLiteral("L_Lang1")), Qt::LeftButton);
    // The question now comes from the Italiano file, with both language names filled in.
    EXPECT_EQ(notifier.questions.last(), QStringLiteral("Vuoi cambiare la lingua da Italiano a English ?"));
    options.close();
}

// Runs once ending with OK and once with Cancel, each in a new workspace, with the dialog opened
// modally from the main window's Btn_Opz. OK stores the language in Tessaro.xml and starts the
// main window's update timer, since internet and update are both on. Cancel writes no settings
// file and leaves the timer stopped.
TEST(SoftOptions, OkStoresTheLanguageAndCancelKeepsTheSetting)
{
    for (const bool confirm : {true, false}) {
        SCOPED_TRACE(confirm);
        test::TempWorkspace workspace;
        copyFixtureLanguage(workspace);
        Session session(1, workspace.path());
        test::RecordingNotifier notifier;
        WindowSet windows(session, notifier);
        TFTessaroFirmWare &main = windows.mainWindow();
        main.show();
        // Options turned on outside the window (their page comes later): OK applies the timer rule.
        session.settings().enableInternet = true;
        session.settings().enableUpdate = true;
        notifier.answers = {true};
        // Runs inside the modal dialog: it picks Italiano, which the preset Yes confirms, and then
        // presses OK or Cancel to close the dialog.
        test::whenModal([confirm](QWidget *dialog) {
            EXPECT_EQ(dialog->objectName(), QStringLiteral("TFSoftOptions"));
            QTest::mouseClick(dialog->findChild<QLabel *>(QStringLiteral("L_Lang2")), Qt::LeftButton);
            QTest::mouseClick(
                dialog->findChild<QPushButton *>(confirm ? QStringLiteral("Btn_OK") : QStringLiteral("Btn_Cancel")),
                Qt::LeftButton);
        });
        QTest::mouseClick(child<QToolButton>(&main, QStringLiteral("Btn_Opz")), Qt::LeftButton);

        // The texts stay switched for the run either way.
        EXPECT_EQ(child<QPushButton>(&main, QStringLiteral("Btn_Prm_Gen"))->text(),
                  QStringLiteral("Imposta Comunicazione"));
        const QString settingsFile = workspace.path() + QStringLiteral("/Tessaro.xml");
        if (confirm) {
            const QByteArray stored = test::readAll(settingsFile);
            EXPECT_EQ(session.settings().language, QStringLiteral("Italiano"));
            EXPECT_TRUE(stored.contains("<language>Italiano</language>"));
            EXPECT_TRUE(main.updateTimer().isActive());
        } else {
            EXPECT_EQ(session.settings().language, QStringLiteral("English"));
            EXPECT_FALSE(QFile::exists(settingsFile)); // nothing saved on Cancel
            EXPECT_FALSE(main.updateTimer().isActive());
        }
        EXPECT_TRUE(notifier.errors.isEmpty());
    }
}

} // namespace
} // namespace tessaro
