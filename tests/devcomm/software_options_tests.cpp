#include "devcomm/software_options.h"

#include "params/par_gen_window.h"

#include "project/session.h"
#include "shell/main_window.h"
#include "shell/new_project_dialog.h"
#include "shell/open_project_dialog.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "support/test_support.h"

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

void copyFixtureLanguage(const test::TempWorkspace &workspace)
{
    const QString target = workspace.path() + QStringLiteral("/LANGUAGE/Italiano.lng");
    ASSERT_TRUE(QFile::copy(test::dataDir() + QStringLiteral("/shell/LANGUAGE/Italiano.lng"), target));
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    // English comes first on the page, Italiano second.
    test::writeAll(workspace.path() + QStringLiteral("/LANGUAGE/English.lng"), "; built-in texts\r\n");
}

void writeFlag(const QString &path, QColor colour)
{
    QImage flag(36, 24, QImage::Format_RGB32);
    flag.fill(colour);
    ASSERT_TRUE(flag.save(path, "BMP"));
}

TEST(SoftOptions, ShowsOnlyTheLanguagePage)
{
    for (const ModelType type : {1, 4, 15, 1018}) {
        SCOPED_TRACE(type);
        test::TempWorkspace workspace;
        Session session(type, workspace.path());
        session.start();
        test::RecordingNotifier notifier;
        TFSoftOptions options(session, notifier);
        options.show();
        EXPECT_EQ(options.windowTitle(), QStringLiteral("Software Options"));
        const QTabWidget *pages = child<QTabWidget>(&options, QStringLiteral("PC_Options"));
        ASSERT_EQ(pages->count(), 1);
        EXPECT_EQ(pages->tabText(0), QStringLiteral("Language"));
        EXPECT_EQ(child<QPushButton>(&options, QStringLiteral("Btn_OK"))->text(), QStringLiteral("OK"));
        EXPECT_EQ(child<QPushButton>(&options, QStringLiteral("Btn_Cancel"))->text(), QStringLiteral("Cancel"));
        // No language file at all: no slot, English texts.
        for (int slot = 1; slot <= 6; ++slot)
            EXPECT_TRUE(child<QLabel>(&options, QStringLiteral("L_Lang%1").arg(slot))->isHidden());
        EXPECT_EQ(child<QLabel>(&options, QStringLiteral("L_Selected_Language"))->text(),
                  QStringLiteral("Selected Language : English"));
        options.close();
    }
}

TEST(SoftOptions, LanguagePagesOfSixSlots)
{
    test::TempWorkspace workspace;
    const QString folder = workspace.path() + QStringLiteral("/LANGUAGE");
    for (const char *name : {"Dansk", "deutsch", "English", "Espanol", "Francais", "Italiano", "Svenska"})
        test::writeAll(folder + QLatin1Char('/') + QString::fromLatin1(name) + QStringLiteral(".lng"), "STR0 = x\r\n");
    // Read-only files and folders are no languages.
    test::writeAll(folder + QStringLiteral("/Locked.lng"), "STR0 = x\r\n");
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

    QTest::mouseClick(next, Qt::LeftButton);
    EXPECT_EQ(page->text(), QStringLiteral("Page 2 / 2"));
    EXPECT_EQ(slotName(1)->text(), QStringLiteral("Svenska"));
    for (int slot = 2; slot <= 6; ++slot)
        EXPECT_TRUE(slotName(slot)->isHidden());
    EXPECT_FALSE(previous->isHidden());
    EXPECT_TRUE(next->isHidden());

    // The default flag stands in once it exists.
    writeFlag(folder + QStringLiteral("/DefaultFlag.bmp"), Qt::gray);
    options.close();
    options.show();
    EXPECT_EQ(page->text(), QStringLiteral("Page 1 / 2"));
    EXPECT_FALSE(slotFlag(1)->pixmap().isNull());
}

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
    EXPECT_EQ(notifier.questions.last(), QStringLiteral("Vuoi cambiare la lingua da Italiano a English ?"));
    options.close();
}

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
