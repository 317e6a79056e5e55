// The description steps of the main window: the GSDML file name dialog, the PROFINET XML and
// PROFIBUS GSD buttons with their file dialog, questions and files.

#include "descriptions/description_test_support.h"
#include "descriptions/profinet_file_name_dialog.h"
#include "project/session.h"
#include "shell/main_window.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "widgets/file_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using test::child;

// Records every save dialog and answers with the queued paths (cancel once the queue is empty).
class RecordingFileDialogs : public FileDialogs
{
public:
    QString saveFileName(QWidget *, const SaveDialogRequest &request) override
    {
        requests.append(request);
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    // Every request is kept, so tests can count dialogs across several clicks.
    QList<SaveDialogRequest> requests;
    QStringList answers;
};

// The desktop program of one model over a throw-away workspace with the project "plant" open.
struct Program
{
    // Members are built in declaration order: workspace before session, which takes its path, and
    // notifier and fileDialogs before windows, which receive them; reordering the fields would
    // hand over unbuilt objects.
    explicit Program(ModelType type) : session(type, workspace.path()), windows(session, notifier, fileDialogs)
    {
        // Later calls to session.project() rely on this project being created and open.
        EXPECT_EQ(session.createProject(QStringLiteral("plant")), ProjectNameError::None);
        // A fixed clock makes the date part of every generated name -20240305.xml.
        windows.profinetFileName().setClock([] { return QDate(2024, 3, 5); });
    }
    // Path of a file in the open project's folder.
    QString projectFile(const QString &name) const { return QDir(session.project().folder()).filePath(name); }
    void click(StepButton button)
    {
        // The button is found by the object name from stepButtonInfo; a missing or disabled button
        // fails the test instead of the click being lost.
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
    WindowSet windows;
};

// Types the user part into the name dialog and presses OK (or Cancel).
void answerNameDialog(const QString &userPart, bool ok = true)
{
    // The handler acts on the next modal dialog, so each test calls this before the click that
    // opens it; the field is cleared first so the typed text replaces any earlier user part.
    test::whenModal([userPart, ok](QWidget *dialog) {
        auto *edit = child<QLineEdit>(dialog, QStringLiteral("E_User_Part"));
        edit->clear();
        QTest::keyClicks(edit, userPart);
        QTest::mouseClick(child<QPushButton>(dialog, ok ? QStringLiteral("Btn_OK") : QStringLiteral("Btn_Cancel")),
                          Qt::LeftButton);
    });
}

// Model 25 gets first part GSDML-V2.31-Varnel-GWK25 and width 610, model 0 -GW-K00 and 600; the
// file name joins first part, underscore, user part and last part.
TEST(ProfinetFileNameDialog, ShowsTheNameInThreePartsAndRefusesAPathInTheUserPart)
{
    for (const ModelType type : {0, 25}) {
        SCOPED_TRACE(type);
        Program program(type);
        TFProfinetFileName &dialog = program.windows.profinetFileName();
        dialog.show();
        QApplication::processEvents();
        test::savePng(&dialog, QStringLiteral("TFProfinetFileName_%1").arg(type));
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("PROFINET XML File Name"));
        EXPECT_EQ(dialog.width(), type == 25 ? 610 : 600);
        EXPECT_EQ(child<QLabel>(&dialog, QStringLiteral("L_First_Part"))->text(),
                  type == 25 ? QStringLiteral("GSDML-V2.31-Varnel-GWK25")
                             : QStringLiteral("GSDML-V2.31-Varnel-GW-K00"));
        EXPECT_EQ(child<QLabel>(&dialog, QStringLiteral("L_Last_Part"))->text(), QStringLiteral("-20240305.xml"));

        auto *edit = child<QLineEdit>(&dialog, QStringLiteral("E_User_Part"));
        // A slash in the user part raises one error and leaves the dialog open with the text kept.
        QTest::keyClicks(edit, QStringLiteral("a/b"));
        QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("Btn_OK")), Qt::LeftButton);
        ASSERT_EQ(program.notifier.errors.size(), 1);
        EXPECT_TRUE(program.notifier.errors.first().contains(QStringLiteral("cannot be part of a file name")));
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(edit->text(), QStringLiteral("a/b"));

        // setText replaces the refused text, after which OK accepts.
        edit->setText(QStringLiteral("plant"));
        QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("Btn_OK")), Qt::LeftButton);
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.Name_File_XML(), type == 25 ? QStringLiteral("GSDML-V2.31-Varnel-GWK25_plant-20240305.xml")
                                                     : QStringLiteral("GSDML-V2.31-Varnel-GW-K00_plant-20240305.xml"));
    }
}

TEST(ProfinetFileNameDialog, FollowsALanguageChange)
{
    Program program(0);
    // Entries 189 and 194 feed the title and OK texts; changeLanguage must update the already
    // built dialog.
    program.session.texts().setText(189, QStringLiteral("Crea il file GSDML"));
    program.session.texts().setText(194, QStringLiteral("Conferma"));
    program.windows.mainWindow().changeLanguage();
    TFProfinetFileName &dialog = program.windows.profinetFileName();
    EXPECT_TRUE(
        child<QLabel>(&dialog, QStringLiteral("L_Title"))->text().contains(QStringLiteral("Crea il file GSDML")));
    EXPECT_EQ(child<QPushButton>(&dialog, QStringLiteral("Btn_OK"))->text(), QStringLiteral("Conferma"));
}

TEST(ProfinetXmlStep, WritesUnderTheGeneratedNameInTheChosenFolderAndAsksBeforeReplacing)
{
    Program program(0);
    // Both keys must show up in the XML: the station name as DNS_CompatibleName and 64 as the
    // output length.
    test::writeKeys(program.session.project().folder(), {{"PROFINET_NAME_STA", "line-1"}, {"PROFINET_NB_IN", "64"}});
    QTemporaryDir chosen;
    const QString name = QStringLiteral("GSDML-V2.31-Varnel-GW-K00_east-20240305.xml");
    const QString target = QDir(chosen.path()).filePath(name);

    // The user types another name in the save dialog: only its folder counts.
    answerNameDialog(QStringLiteral("east"));
    // The queued other.xml only supplies the folder: the file lands under the generated name and
    // other.xml must not exist.
    program.fileDialogs.answers << QDir(chosen.path()).filePath(QStringLiteral("other.xml"));
    program.click(StepButton::ProfinetXml);
    ASSERT_EQ(program.fileDialogs.requests.size(), 1);
    const SaveDialogRequest request = program.fileDialogs.requests.first();
    // The save dialog opens in the project folder, proposes the generated name and filters on it.
    EXPECT_EQ(request.folder, program.session.project().folder());
    EXPECT_EQ(request.fileName, name);
    EXPECT_EQ(request.filter, QStringLiteral("PROFINET XML (%1)").arg(name));
    EXPECT_TRUE(program.notifier.questions.isEmpty());
    EXPECT_TRUE(program.notifier.errors.isEmpty()) << program.notifier.errors.join(u'\n').toStdString();
    const QByteArray written = test::readAll(target);
    EXPECT_TRUE(written.contains("DNS_CompatibleName=\"line-1\""));
    EXPECT_TRUE(written.contains("Length=\"64\" TextId=\"IDT_Output_1\""));
    EXPECT_FALSE(QFileInfo::exists(QDir(chosen.path()).filePath(QStringLiteral("other.xml"))));

    // The file exists: entry 196 asks once; No keeps the file, Yes replaces it.
    test::writeAll(target, "earlier");
    // Questions are cleared and one answer is queued per round, so each round checks that exactly
    // one question was asked.
    for (const bool yes : {false, true}) {
        SCOPED_TRACE(yes);
        program.notifier.questions.clear();
        program.notifier.answers = {yes};
        answerNameDialog(QStringLiteral("east"));
        program.fileDialogs.answers << target;
        program.click(StepButton::ProfinetXml);
        EXPECT_EQ(program.notifier.questions, QStringList{program.session.text(196)});
        // The file keeps "earlier" only when the answer was No.
        EXPECT_EQ(test::readAll(target) == "earlier", !yes);
    }

    // Cancel in either dialog writes nothing.
    QFile::remove(target);
    // Counting requests before the cancelled name dialog shows that no save dialog follows it.
    const qsizetype dialogs = program.fileDialogs.requests.size();
    answerNameDialog(QStringLiteral("east"), false);
    program.click(StepButton::ProfinetXml);
    EXPECT_EQ(program.fileDialogs.requests.size(), dialogs);
    answerNameDialog(QStringLiteral("east"));
    program.click(StepButton::ProfinetXml); // the save dialog is cancelled (no answer queued)
    EXPECT_FALSE(QFileInfo::exists(target));
}

// Model 24 refuses the station name "Line_1"; the error quotes the value and comes before any save
// dialog.
TEST(ProfinetXmlStep, RefusedProjectValuesShowTheReasonBeforeAnyFileDialog)
{
    Program program(24);
    test::writeKeys(program.session.project().folder(), {{"PROFINET_NAME_STA", "Line_1"}});
    // An empty user part is typed, so the name dialog itself is accepted.
    answerNameDialog(QString());
    program.click(StepButton::ProfinetXml);
    ASSERT_EQ(program.notifier.errors.size(), 1);
    EXPECT_TRUE(program.notifier.errors.first().contains(QStringLiteral("\"Line_1\"")));
    EXPECT_TRUE(program.fileDialogs.requests.isEmpty());
}

TEST(ProfibusGsdStep, NeedsParGenThenWritesWhereTheUserChooses)
{
    Program program(3);
    // Model 3 offers both description steps and Update Device.
    for (const StepButton button : {StepButton::ProfinetXml, StepButton::ProfibusGsd, StepButton::CreateBin}) {
        auto *widget =
            child<QPushButton>(&program.windows.mainWindow(), QString::fromLatin1(stepButtonInfo(button).objectName));
        EXPECT_TRUE(widget->isEnabled()) << stepButtonInfo(button).objectName;
    }

    // Without ParGen.xml the step stops with entry 336 and opens no dialog.
    program.click(StepButton::ProfibusGsd);
    EXPECT_EQ(program.notifier.errors, QStringList{program.session.text(336)});
    EXPECT_TRUE(program.fileDialogs.requests.isEmpty());

    test::writeKeys(program.session.project().folder(), {{"PROFIBUS_SLAVE_NB_IN", "100"}});
    program.notifier.errors.clear();
    // The answer has no extension; the step writes Station.gsd, whose Max_Input_Len line ends with
    // CR LF.
    program.fileDialogs.answers << program.projectFile(QStringLiteral("Station"));
    program.click(StepButton::ProfibusGsd);
    EXPECT_TRUE(program.notifier.errors.isEmpty()) << program.notifier.errors.join(u'\n').toStdString();
    ASSERT_EQ(program.fileDialogs.requests.size(), 1);
    EXPECT_EQ(program.fileDialogs.requests.first().folder, program.session.project().folder());
    EXPECT_EQ(program.fileDialogs.requests.first().filter, QStringLiteral("Generic Station Description (*.gsd)"));
    EXPECT_TRUE(test::readAll(program.projectFile(QStringLiteral("Station.gsd"))).contains("Max_Input_Len=100\r\n"));

    // An existing file: entry 335 asks, No keeps it.
    program.fileDialogs.answers << program.projectFile(QStringLiteral("Station.GSD"));
    // The upper-case Station.GSD answer is queued first, and the file is created before the click
    // so the step finds it existing.
    test::writeAll(program.projectFile(QStringLiteral("Station.GSD")), "earlier");
    program.click(StepButton::ProfibusGsd);
    // Exactly one question, entry 335, is asked before anything is written.
    EXPECT_EQ(program.notifier.questions, QStringList{program.session.text(335)});
    EXPECT_EQ(test::readAll(program.projectFile(QStringLiteral("Station.GSD"))), QByteArray("earlier"));
}

} // namespace
} // namespace tessaro
