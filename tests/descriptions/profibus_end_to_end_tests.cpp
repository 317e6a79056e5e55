// A model 3 project goes from creation through the general parameters to its bank file,
// driven through the main window as a user would.

#include "descriptions/description_test_support.h"
#include "project/session.h"
#include "shell/main_window.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

// The button is found by object name. An ASSERT inside a void helper returns only from the helper,
// so the test itself goes on after a missing button.
void click(QWidget *window, const char *name)
{
    auto *button = window->findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

void typeInto(QWidget *window, const char *name, const QString &text)
{
    auto *edit = window->findChild<QLineEdit *>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    // Selecting all first makes the typed text replace the field's current content.
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

} // namespace

TEST(ProfibusEndToEnd, NewProjectParametersAndUpdateDeviceWriteTheGoldenBank)
{
    test::TempWorkspace workspace;
    Session session(3, workspace.path());
    test::RecordingNotifier notifier;
    WindowSet windows(session, notifier);
    TFTessaroFirmWare &main = windows.mainWindow();
    main.show();

    // The handler is registered before the click, because the click opens a modal dialog and does
    // not return until it closes.
    test::whenModal([](QWidget *dialog) {
        QLineEdit *name = dialog->findChild<QLineEdit *>();
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QStringLiteral("Line3"));
        // Return accepts the new-project dialog with the typed name.
        QTest::keyClick(name, Qt::Key_Return);
    });
    click(&main, "Btn_New");
    // The project must be open before the parameter window can be used.
    ASSERT_TRUE(session.project().isOpen());

    test::whenModal([](QWidget *parameters) {
        typeInto(parameters, "E_Name_Sta", QStringLiteral("line3"));
        typeInto(parameters, "E_PROFIBUS_ID", QStringLiteral("42"));
        typeInto(parameters, "E_PROFIBUS_NB_IN", QStringLiteral("120"));
        typeInto(parameters, "E_PROFIBUS_NB_OUT", QStringLiteral("121"));
        auto *reset = parameters->findChild<QCheckBox *>(QStringLiteral("CB_PROFIBUS_Reset_Data"));
        ASSERT_NE(reset, nullptr);
        // The reset checkbox is set directly, not clicked.
        reset->setChecked(true);
        click(parameters, "Btn_OK");
    });
    click(&main, "Btn_Prm_Gen");
    // Errors go to the recording notifier rather than to dialogs, so they are checked here.
    EXPECT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();

    // Update Device compiles, then opens the update window; closing that ends the step.
    test::whenModal([](QWidget *update) { qobject_cast<QDialog *>(update)->reject(); });
    click(&main, "Btn_CreateBin");
    EXPECT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();

    const QByteArray bank = test::readAll(session.project().binFolder() + QStringLiteral("/bank.bin"));
    const QByteArray expected = test::readAll(test::descriptionData(QStringLiteral("profibus_bank_window.bin")));
    // The bank has a fixed size of 2048 bytes; the loop compares only the golden's length of it.
    ASSERT_EQ(bank.size(), 2048);
    for (qsizetype i = 0; i < expected.size(); ++i)
        ASSERT_EQ(quint8(bank.at(i)), quint8(expected.at(i))) << "first difference at offset " << i;
}
