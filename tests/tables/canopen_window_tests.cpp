// The CANopen windows, each filled from a fixture, edited as a user does and confirmed, and a
// model 8 and a model 24 project driven through the main window to banks and EDS file.

#include "descriptions/eds_rules.h"
#include "project/session.h"
#include "shell/main_window.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "support/test_support.h"
#include "tables/canopen/canopen_tables.h"
#include "tables/canopen/canopen_windows.h"
#include "tables/grid_test_support.h"
#include "widgets/file_dialogs.h"
#include "widgets/notifier.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace tessaro;
using tessaro::tables::TableGridView;
using tessaro::test::child;

namespace {

using test::RecordingNotifier;

// Replaces the save dialog with a recorder: each call is appended to requests, and the queued
// answers are handed out first-in first-out, so a test queues one path per click on a button that
// asks for a file.
class RecordingFileDialogs : public FileDialogs
{
public:
    QString saveFileName(QWidget *, const SaveDialogRequest &request) override
    {
        requests.append(request);
        // Once the queue is empty every further call gets an empty QString.
        return answers.isEmpty() ? QString() : answers.takeFirst();
    }

    QList<SaveDialogRequest> requests;
    QStringList answers;
};

// The desktop program of a CANopen model over a throw-away workspace with the project "line" open.
struct Program
{
    // Members are built in declaration order, and that order is relied on here: session needs
    // workspace.path(), and windows needs session, notifier and fileDialogs, which are all
    // declared above it. Every test then starts with the project "line" created and open.
    explicit Program(ModelType type) : session(type, workspace.path()), windows(session, notifier, fileDialogs)
    {
        EXPECT_EQ(session.createProject(QStringLiteral("line")), ProjectNameError::None);
    }
    // Joins name onto the open project's folder, so fixtures are written exactly where the table
    // windows read them.
    QString file(const QString &name) const { return QDir(session.project().folder()).filePath(name); }
    // Looks the button up by object name in the main window and fails if it is missing or
    // disabled, printing the name. A failing ASSERT here only returns from click, and the test
    // goes on. Unlike press, this refuses a disabled button, which is how the tests tell that a
    // step is available for the model.
    void click(const char *objectName)
    {
        auto *button = child<QPushButton>(&windows.mainWindow(), QString::fromLatin1(objectName));
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->isEnabled()) << objectName;
        QTest::mouseClick(button, Qt::LeftButton);
    }

    // Declaration order matters; see the constructor.
    test::TempWorkspace workspace;
    Session session;
    test::RecordingNotifier notifier;
    RecordingFileDialogs fileDialogs;
    WindowSet windows;
};

TableGridView *grid(QWidget *window, const char *name)
{
    return child<TableGridView>(window, QString::fromLatin1(name));
}

// Clicks a named button inside a dialog; unlike Program::click it does not check that the button
// is enabled.
void press(QWidget *window, const char *name)
{
    auto *button = child<QPushButton>(window, QString::fromLatin1(name));
    ASSERT_NE(button, nullptr);
    QTest::mouseClick(button, Qt::LeftButton);
}

// The tests pass index 1 to reach the second page, the one with the Write grid.
void showTab(QWidget *window, int tab)
{
    child<QTabWidget>(window, QStringLiteral("PageControl"))->setCurrentIndex(tab);
}

// The empty third and fourth address attributes of an SDO row. They are appended to both the
// fixture and the expected bytes, so the saved row must keep them byte for byte.
const QByteArray kNoPlaces = " Address_B3=\"\" Address_B4=\"\"";

} // namespace

// The read row comes from the file and must survive unchanged, while the write row is typed in and
// saved with an empty Mnemonic.
TEST(CanopenWindows, SdoServerKeepsTheFileRowsAndSavesWhatWasTyped)
{
    Program program(8);
    test::writeAll(program.file(QStringLiteral("SDO_Server_CANopen.xml")),
                   "<EtherNetIP_to_SDO_CANopen><SDO_Read><row Index=\"0x2000\" SubIndex=\"1\" NByte=\"1\" "
                   "Address_B1=\"0\" Address_B2=\"\"" +
                       kNoPlaces + " Mnemonic=\"speed\"/></SDO_Read><SDO_Write/></EtherNetIP_to_SDO_CANopen>");
    tables::TFSDO_Server_CANopen &window = program.windows.canopenSdoServer();
    // A notifier of its own for this window, so any refused check would show up in prompter.errors
    // rather than in the program's notifier.
    RecordingNotifier prompter;
    window.setNotifier(&prompter);
    // The callback is registered before exec() and drives the dialog while it is modal. The test
    // only finishes because this callback presses OK.
    test::whenModal([](QWidget *w) {
        showTab(w, 1);
        TableGridView *write = grid(w, "ASG_SDO_Server_Write");
        // Typed into model columns 1 to 5 of row 0. The saved file shows their meaning: Index
        // 0x2100, SubIndex 3, NByte 2, Address_B1 5, Address_B2 6.
        const char *cells[] = {"0x2100", "3", "2", "5", "6"};
        for (int c = 0; c < 5; ++c)
            test::typeIntoCell(write, 0, c + 1, QString::fromLatin1(cells[c]));
        test::savePng(w, QStringLiteral("TFSDO_Server_CANopen"));
        press(w, "Btn_OK");
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
    // The window has a fixed width, and that width is checked after it closes.
    EXPECT_EQ(window.width(), 798);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Set SDO Server Access"));
    // The read row comes back first and untouched, followed by the new write row, whose untyped
    // Mnemonic is saved as an empty attribute.
    EXPECT_EQ(test::readAll(program.file(QStringLiteral("SDO_Server_CANopen.xml"))),
              "<EtherNetIP_to_SDO_CANopen><SDO_Read><row Index=\"0x2000\" SubIndex=\"1\" NByte=\"1\" "
              "Address_B1=\"0\" Address_B2=\"\"" +
                  kNoPlaces +
                  " Mnemonic=\"speed\"/></SDO_Read><SDO_Write><row Index=\"0x2100\" SubIndex=\"3\" NByte=\"2\" "
                  "Address_B1=\"5\" Address_B2=\"6\"" +
                  kNoPlaces + " Mnemonic=\"\"/></SDO_Write></EtherNetIP_to_SDO_CANopen>");
}

TEST(CanopenWindows, SdoClientTicksOnChangeAndRefusesAnAddressOutsideItsArea)
{
    Program program(24);
    // ParGen sets a 10-byte input area and a 20-byte output area. SDO write addresses are checked
    // against the 10, which gives the range 0 to 9 in the expected error.
    test::writeAll(program.file(QStringLiteral("ParGen.xml")),
                   "<Par_Gen><PROFINET_NB_IN>10</PROFINET_NB_IN><PROFINET_NB_OUT>20</PROFINET_NB_OUT></Par_Gen>");
    // Address_B1 is 15, which is outside that range, so the first OK must fail.
    const QByteArray row = "<row Device_ID=\"2\" Index=\"0x1018\" SubIndex=\"1\" NByte=\"1\" Poll_Time=\"0\" "
                           "On_Change=\"N\" Address_B1=\"15\" Address_B2=\"\"" +
                           kNoPlaces + " Mnemonic=\"\"/>";
    test::writeAll(program.file(QStringLiteral("SDO_Client_CANopen.xml")),
                   "<EtherNetIP_to_SDO_CANopen><SDO_Read/><SDO_Write>" + row +
                       "</SDO_Write></EtherNetIP_to_SDO_CANopen>");
    tables::TFSDO_Client_CANopen &window = program.windows.canopenSdoClient();
    RecordingNotifier prompter;
    window.setNotifier(&prompter);
    test::whenModal([&prompter](QWidget *w) {
        showTab(w, 1);
        TableGridView *write = grid(w, "ASG_SDO_Client_Write");
        // Column 6 is On_Change; ticking it turns the saved "N" into "Y".
        test::clickCheckBox(write, 0, 6);
        press(w, "Btn_OK"); // 15 lies outside the 10 bytes the controller sends
        // The refused OK leaves the dialog open, so the callback can read the error and go on
        // editing the same row.
        EXPECT_EQ(prompter.errors,
                  QStringList(QStringLiteral("Error row 1!! [SDO Write] Address Byte1 must be between 0 and 9")));
        // Column 7 is Address_B1. 9 is the highest value the 10-byte area allows, so the second OK
        // is accepted.
        test::typeIntoCell(write, 0, 7, QStringLiteral("9"));
        test::savePng(w, QStringLiteral("TFSDO_Client_CANopen"));
        press(w, "Btn_OK");
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    // The expected file is the fixture row with only the two edited attributes changed.
    QByteArray saved = row;
    saved.replace("On_Change=\"N\" Address_B1=\"15\"", "On_Change=\"Y\" Address_B1=\"9\"");
    EXPECT_EQ(test::readAll(program.file(QStringLiteral("SDO_Client_CANopen.xml"))),
              "<EtherNetIP_to_SDO_CANopen><SDO_Read/><SDO_Write>" + saved + "</SDO_Write></EtherNetIP_to_SDO_CANopen>");
}

TEST(CanopenWindows, PdoDeleteRowAsksWithTheRowNumber)
{
    Program program(8);
    // Builds a Receive PDO row with Address_B1 set to 0, Address_B2 to Address_B8 empty, and
    // TimeOut 0. The same builder produces both the fixture and the expected bytes.
    auto receive = [](const char *cob) {
        QByteArray row = QByteArray("<row COB-ID=\"") + cob + "\" Dimension=\"1\" Address_B1=\"0\"";
        for (int b = 2; b <= 8; ++b)
            row += " Address_B" + QByteArray::number(b) + "=\"\"";
        return row + " TimeOut=\"0\" Mnemonic=\"\"/>";
    };
    test::writeAll(program.file(QStringLiteral("PDO_CANopen.xml")),
                   "<EtherNetIP_to_SDO_CANopen><Receive_PDO>" + receive("0x181") + receive("0x182") +
                       "</Receive_PDO><Transmit_PDO/></EtherNetIP_to_SDO_CANopen>");
    tables::TFPDO_CANopen &window = program.windows.canopenPdo();
    RecordingNotifier prompter;
    // The one queued answer is true, which confirms the deletion question.
    prompter.answers = {true};
    window.setNotifier(&prompter);
    test::whenModal([](QWidget *w) {
        TableGridView *view = grid(w, "ASG_Receive_PDO");
        // Selects row 0, so the delete acts on the first row. The question counts rows from 1 and
        // therefore says "Row number 1".
        view->setCurrentIndex(view->model()->index(0, 1));
        press(w, "Btn_Delete_Row");
        test::savePng(w, QStringLiteral("TFPDO_CANopen"));
        press(w, "Btn_OK");
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_EQ(prompter.questions, QStringList(QStringLiteral("Are you sure to delete the Row number 1")));
    // Only the second row, COB-ID 0x182, is left.
    EXPECT_EQ(test::readAll(program.file(QStringLiteral("PDO_CANopen.xml"))),
              "<EtherNetIP_to_SDO_CANopen><Receive_PDO>" + receive("0x182") +
                  "</Receive_PDO><Transmit_PDO/></EtherNetIP_to_SDO_CANopen>");
}

TEST(CanopenWindows, NodeGuardingInsertsARowAndSavesWithItsVersion)
{
    Program program(8);
    test::writeAll(program.file(QStringLiteral("NodeGuard.xml")),
                   "<Node_Guarding><row NodeID=\"4\" GuardTime=\"100\" LifeTimeFactor=\"3\" Mnemonic=\"valve\"/>"
                   "</Node_Guarding><!--SW_VERSION = 1.503-->");
    tables::TFNodeGuard &window = program.windows.canopenNodeGuard();
    RecordingNotifier prompter;
    window.setNotifier(&prompter);
    test::whenModal([](QWidget *w) {
        TableGridView *view = grid(w, "ASG_NodeGuard");
        // Inserting with row 0 selected puts the new row above the existing one; the saved file
        // lists the new node 5 first.
        view->setCurrentIndex(view->model()->index(0, 1));
        press(w, "Btn_Insert_Row");
        // Columns 1 to 3 are NodeID, GuardTime and LifeTimeFactor.
        test::typeIntoCell(view, 0, 1, QStringLiteral("5"));
        test::typeIntoCell(view, 0, 2, QStringLiteral("0"));
        press(w, "Btn_OK"); // refused: guard time 0
        // 65535 is the top of the allowed 1 to 65535 ms range, so this value passes.
        test::typeIntoCell(view, 0, 2, QStringLiteral("65535"));
        test::typeIntoCell(view, 0, 3, QStringLiteral("1"));
        test::savePng(w, QStringLiteral("TFNodeGuard"));
        press(w, "Btn_OK");
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Node Guarding Access"));
    // Exactly one error is recorded: the one from the first OK with guard time 0.
    EXPECT_EQ(prompter.errors, QStringList(QStringLiteral("Error row 1!! Guard Time must be between 1 and 65535 ms")));
    // The inserted row has no mnemonic typed, so its Mnemonic attribute is saved empty.
    EXPECT_EQ(test::readAll(program.file(QStringLiteral("NodeGuard.xml"))),
              QByteArray("<Node_Guarding><row NodeID=\"5\" GuardTime=\"65535\" LifeTimeFactor=\"1\" Mnemonic=\"\"/>"
                         "<row NodeID=\"4\" GuardTime=\"100\" LifeTimeFactor=\"3\" Mnemonic=\"valve\"/>"
                         "</Node_Guarding><!--SW_VERSION = 1.503-->"));
}

TEST(CanopenWindows, RestartListSelectsAllOf127Nodes)
{
    Program program(8);
    test::writeAll(program.file(QStringLiteral("ReStart_CANopen.xml")),
                   "<Enable_ReStart_CANopen><row Enable_ReStart=\"N\" Mnemonic=\"pump\"/></Enable_ReStart_CANopen>");
    tables::TFReStart_Devices &window = program.windows.canopenRestart();
    RecordingNotifier prompter;
    window.setNotifier(&prompter);
    test::whenModal([](QWidget *w) {
        // The restart list has a fixed length, so it has no insert button.
        EXPECT_EQ(w->findChild<QPushButton *>(QStringLiteral("Btn_Insert_Row")), nullptr);
        TableGridView *view = grid(w, "ASG_ReStart");
        // One row per node, always 127 rows, even though the file holds a single row.
        EXPECT_EQ(view->model()->rowCount(), 127);
        // Column 0 numbers the nodes from 1, so row 126 is node 127.
        EXPECT_EQ(view->model()->index(126, 0).data().toString(), QStringLiteral("127"));
        // Clear All followed by Select All must leave every row set to "Y", including the first
        // row, which the file had as "N".
        press(w, "Btn_Clear_All");
        press(w, "Btn_Select_All");
        test::savePng(w, QStringLiteral("TFReStart_Devices"));
        press(w, "Btn_OK");
    });
    EXPECT_EQ(window.exec(), QDialog::Accepted);
    EXPECT_EQ(child<QPushButton>(&window, QStringLiteral("Btn_Select_All"))->text(), QStringLiteral("Select All"));
    // The first row keeps its mnemonic "pump", and the 126 rows that were not in the file are
    // saved with empty mnemonics. The version comment is written although the fixture had none, so
    // it comes from the program and not from the file.
    QByteArray expected = "<Enable_ReStart_CANopen><row Enable_ReStart=\"Y\" Mnemonic=\"pump\"/>";
    for (int n = 2; n <= 127; ++n)
        expected += "<row Enable_ReStart=\"Y\" Mnemonic=\"\"/>";
    EXPECT_EQ(test::readAll(program.file(QStringLiteral("ReStart_CANopen.xml"))),
              expected + "</Enable_ReStart_CANopen><!--SW_VERSION = 1.503-->");
}

TEST(CanopenEndToEnd, ModelEightFromItsTablesToBothBanksAndTheEdsFile)
{
    Program program(8);
    TFTessaroFirmWare &main = program.windows.mainWindow();
    main.show();
    RecordingNotifier prompter; // a failing check would show its message here
    // Every table window reports to the same prompter, so the single check after Update Device
    // covers all five windows.
    for (tables::TableWindow *window : std::initializer_list<tables::TableWindow *>{
             &program.windows.canopenSdoServer(), &program.windows.canopenSdoClient(), &program.windows.canopenPdo(),
             &program.windows.canopenNodeGuard(), &program.windows.canopenRestart()})
        window->setNotifier(&prompter);

    // Each table window gets one row typed in and is confirmed.
    struct Step
    {
        const char *button;
        const char *grid;
        std::vector<const char *> cells; // model columns 1, 2, ...
    } steps[] = {
        {"Btn_SDO_Server_CANopen", "ASG_SDO_Server_Read", {"0x2000", "1", "2", "10", "11"}},
        {"Btn_SDO_Client_CANopen", "ASG_SDO_Client_Read", {"3", "0x1018", "1", "1", "100", "12"}},
        {"Btn_PDO_CANopen", "ASG_Receive_PDO", {"0x181", "1", "13", "", "", "", "", "", "", "", "0"}},
        {"Btn_NodeGuard_CANopen", "ASG_NodeGuard", {"3", "1000", "2"}},
        {"Btn_ReStart_Devices_CANopen", "ASG_ReStart", {}},
    };
    // For each step the callback is registered first, and only then does the main-window button
    // open the table window it will drive.
    for (const Step &step : steps) {
        SCOPED_TRACE(step.button);
        test::whenModal([&step](QWidget *w) {
            TableGridView *view = grid(w, step.grid);
            for (std::size_t c = 0; c < step.cells.size(); ++c)
                if (*step.cells[c])
                    test::typeIntoCell(view, 0, int(c) + 1, QString::fromLatin1(step.cells[c]));
            if (step.cells.empty())
                test::clickCheckBox(view, 9, 1); // node 10 may be restarted
            press(w, "Btn_OK");
        });
        program.click(step.button);
    }

    // Update Device compiles, then opens the update window; closing that ends the step.
    test::whenModal([](QWidget *update) { qobject_cast<QDialog *>(update)->reject(); });
    program.click("Btn_CreateBin");
    EXPECT_TRUE(prompter.errors.isEmpty()) << prompter.errors.join(u'\n').toStdString();
    EXPECT_TRUE(program.notifier.errors.isEmpty()) << program.notifier.errors.join(u'\n').toStdString();
    const QString bin = program.session.project().binFolder();
    const QByteArray bank1 = test::readAll(bin + QStringLiteral("/bank1.bin"));
    const QByteArray bank2 = test::readAll(bin + QStringLiteral("/bank2.bin"));
    ASSERT_EQ(bank1.size(), 2560);
    ASSERT_EQ(bank2.size(), 57344);
    // These offsets only pin values the steps above typed; they hold only for the sizes checked
    // just before.
    EXPECT_EQ(quint8(bank1[541]), 0x02); // node 10
    EXPECT_EQ(quint8(bank1[2048 + 2]), 3);
    EXPECT_EQ(quint8(bank2[4]), 0x00);
    // The index 0x2000 is stored little-endian: the low byte 0x00 is at offset 4 and the high byte
    // 0x20 at offset 5.
    EXPECT_EQ(quint8(bank2[5]), 0x20); // index 0x2000
    EXPECT_EQ(quint8(bank2[1536 * 32]), 0x81);

    // EDS File: the save dialog starts in the project folder; the file is written where chosen.
    const QString eds = program.file(QStringLiteral("gateway.eds"));
    // The recorder hands out this path, so the EDS file is written inside the project folder.
    program.fileDialogs.answers = {eds};
    program.click("Btn_CANopen_EDS");
    // Exactly one save request, which also shows the button asked for a file only once.
    ASSERT_EQ(program.fileDialogs.requests.size(), 1);
    EXPECT_EQ(program.fileDialogs.requests.first().folder, program.session.project().folder());
    EXPECT_EQ(program.fileDialogs.requests.first().filter, QStringLiteral("Electronic Data Sheet (*.eds)"));
    EXPECT_EQ(program.fileDialogs.requests.first().defaultSuffix, QStringLiteral("eds"));
    const QByteArray written = test::readAll(eds);
    // The EDS sections are written with CRLF line endings, and the typed index 0x2000, subindex 1
    // appears as its own section.
    EXPECT_TRUE(written.contains("[2000sub1]\r\n")) << written.left(200).toStdString();
    // Matches the single Receive PDO row typed in the PDO step.
    EXPECT_TRUE(written.contains("NrOfRXPDO=1\r\n"));
    // The written file is handed to EdsRules, which must find no problems.
    const test::EdsRules rules(written);
    EXPECT_TRUE(rules.problems().isEmpty()) << rules.problems().join(u'\n').toStdString();
    test::savePng(&main, QStringLiteral("TFTessaroFirmWare_8"));
}

TEST(CanopenEndToEnd, EdsFileAsksBeforeReplacingAndKeepsTheOldFileOnFailure)
{
    Program program(24);
    program.windows.mainWindow().show();
    const QString eds = program.file(QStringLiteral("PROFINET_CANopen.eds"));
    // The target file already exists, so saving to it raises the overwrite question.
    test::writeAll(eds, "old");
    program.fileDialogs.answers = {eds};
    program.click("Btn_CANopen_EDS"); // the question is answered No
    // The notifier has no answers queued, so the question gets No; the file must keep its old
    // content.
    EXPECT_EQ(program.notifier.questions,
              QStringList(QStringLiteral("File already exists! Do you want to overwrite the file?")));
    EXPECT_EQ(test::readAll(eds), QByteArray("old"));

    // A malformed table stops the generation with an error; nothing is written.
    test::writeAll(program.file(QStringLiteral("PDO_CANopen.xml")), "<EtherNetIP_to_SDO_CANopen><Receive_PDO><row");
    program.fileDialogs.answers = {eds};
    program.click("Btn_CANopen_EDS");
    // One error only, and its text starts with the name of the file that failed to load.
    ASSERT_EQ(program.notifier.errors.size(), 1);
    EXPECT_TRUE(
        program.notifier.errors.first().startsWith(QStringLiteral("PDO_CANopen.xml was not loaded completely")));
    EXPECT_EQ(test::readAll(eds), QByteArray("old"));

    // A target that cannot be written is reported.
    QFile::remove(program.file(QStringLiteral("PDO_CANopen.xml")));
    program.fileDialogs.answers = {program.file(QStringLiteral("missing/PROFINET_CANopen.eds"))};
    program.click("Btn_CANopen_EDS");
    EXPECT_EQ(program.notifier.errors.size(), 2);

    // This time the overwrite question is answered yes. The new file starts with [FileInfo] and
    // names the file the user chose.
    program.notifier.answers = {true};
    program.fileDialogs.answers = {eds};
    program.click("Btn_CANopen_EDS");
    EXPECT_TRUE(test::readAll(eds).startsWith("[FileInfo]\r\nFileName=PROFINET_CANopen.eds\r\n"));
}

// Model 24 has no Node Guarding or Restart steps, so the step labels stop at 7. Its first bank is
// 2048 bytes, against 2560 for model 8, while the second bank keeps the same 57344 bytes. The
// banks are built with no table typed in at all.
TEST(CanopenEndToEnd, ModelTwentyFourHasSevenStepsAndAShortMainBank)
{
    Program program(24);
    TFTessaroFirmWare &main = program.windows.mainWindow();
    main.show();
    EXPECT_EQ(main.stepButton(StepButton::NodeGuardCANopen), nullptr);
    EXPECT_EQ(main.stepButton(StepButton::ReStartDevicesCANopen), nullptr);
    EXPECT_NE(main.findChild<QWidget *>(QStringLiteral("L_Step_7")), nullptr);
    EXPECT_EQ(main.findChild<QWidget *>(QStringLiteral("L_Step_8")), nullptr);
    for (const char *name : {"Btn_SDO_Server_CANopen", "Btn_SDO_Client_CANopen", "Btn_PDO_CANopen", "Btn_CANopen_EDS"})
        EXPECT_TRUE(child<QPushButton>(&main, QString::fromLatin1(name))->isEnabled()) << name;
    test::whenModal([](QWidget *update) { qobject_cast<QDialog *>(update)->reject(); });
    program.click("Btn_CreateBin");
    EXPECT_TRUE(program.notifier.errors.isEmpty()) << program.notifier.errors.join(u'\n').toStdString();
    EXPECT_EQ(QFileInfo(program.session.project().binFolder() + QStringLiteral("/bank1.bin")).size(), 2048);
    EXPECT_EQ(QFileInfo(program.session.project().binFolder() + QStringLiteral("/bank2.bin")).size(), 57344);
}
