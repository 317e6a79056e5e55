// The CAN windows: the two frame tables and the two byte-mapping windows, offscreen, with
// their renderings left for a look; then a model 0 project from the main window to its banks.

#include "compiler/compiler.h"
#include "project/session.h"
#include "shell/main_window.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "support/test_support.h"
#include "tables/can/can_frame_windows.h"
#include "tables/can/can_frames.h"
#include "tables/can/can_mapping_window.h"
#include "tables/grid_test_support.h"
#include "tables/table_grid_view.h"
#include "tables/table_registry.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::tables;
using tessaro::test::child;

namespace {

using test::RecordingNotifier;

// Exercises the CAN receive and send frame tables and the two mapping windows offscreen. It checks
// them through their widgets, looked up by object name, and through the mapping and the files each
// window reads and writes in a temporary project. The CanWindowTest fixture opens a fresh Session
// per model type and runs each window against a RecordingNotifier, so every message box becomes a
// recorded string that a test can count and compare. A free-standing end-to-end test drives the
// same windows from the main window through modal handlers and compares the compiled banks with
// stored golden files. kFrames holds two receive frames, of Dimension 3 and 8, shared by most
// tests.
const QByteArray kFrames =
    "<PROFINET_to_Receive_CAN><Receive_Frames>"
    "<row Cob_Id=\"0x123\" Type=\"2.0A (11 bits)\" Dimension=\"3\" TimeOut=\"100\" Mnemonic=\"speed\"/>"
    "<row Cob_Id=\"$18FF0001\" Type=\"2.0B (29 bits)\" Dimension=\"8\" TimeOut=\"0\" Mnemonic=\"\"/>"
    "</Receive_Frames></PROFINET_to_Receive_CAN>";

class CanWindowTest : public ::testing::Test
{
protected:
    // Replaces any earlier session, so a loop can reopen project "P" under another model type. The
    // session is built on the workspace, the project folder is made, and only then is the session
    // started and the project opened.
    void open(ModelType type)
    {
        m_session = std::make_unique<Session>(type, m_workspace.path());
        m_folder = m_workspace.makeProject(QStringLiteral("P"));
        m_session->start();
        m_session->openProject(QStringLiteral("P"));
    }
    // Every file helper resolves names inside the open project's folder, so open must run first.
    QString path(const QString &name) const { return QDir(m_folder).filePath(name); }
    void write(const QString &name, const QByteArray &text) const { test::writeAll(path(name), text); }
    QByteArray read(const QString &name) const { return test::readAll(path(name)); }

    // The eight mapping fields are named E_Byte1 to E_Byte8. byte is 1-based and matches the "Byte
    // N" of the messages.
    QLineEdit *field(QWidget &window, int byte) const
    {
        return child<QLineEdit>(&window, QStringLiteral("E_Byte%1").arg(byte));
    }
    // Types into a mapping field as a user does (the field takes the focus first).
    void typeInto(QWidget &window, int byte, const QString &text) const
    {
        QLineEdit *edit = field(window, byte);
        edit->setFocus();
        // Selecting all first makes the typed text replace the field's current value instead of
        // appending to it.
        edit->selectAll();
        QTest::keyClicks(edit, text);
    }
    // Clicks the centre of the row's rectangle, so selection goes through the same mouse path a
    // user takes, including the focus-out of the field being left. processEvents lets any
    // resulting message and focus change settle.
    void clickFrame(QWidget &window, int row) const
    {
        auto *list = child<QListWidget>(&window, QStringLiteral("LB_Cob_ID"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(row)).center());
        QApplication::processEvents();
    }
    // Needed by the tests that depend on leaving a field, because Qt delivers focus-in and
    // focus-out only inside the active window. The assertion stops such a test early if the window
    // never became active.
    void activate(QWidget &window) const
    {
        window.show();
        window.activateWindow();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    test::TempWorkspace m_workspace;
    std::unique_ptr<Session> m_session;
    QString m_folder;
    // Shared by the two frame-table windows.
    RowClipboard m_clipboard;
    // Collects errors and questions instead of showing boxes. Tests reset it with {} between
    // stages so counts start from zero.
    RecordingNotifier m_notifier;
};

TEST_F(CanWindowTest, MappingLinesFollowTheSelectedFrame)
{
    // Model 15 changes only the area label here. The byte lines depend on the frame's Dimension
    // alone.
    for (const ModelType type : {0, 15}) {
        SCOPED_TRACE(type);
        open(type);
        write(can::kReceiveFramesFile, kFrames);
        // The file has one row, for frame 0. A value of 65535 is displayed as "none", and B4 to B8
        // lie beyond frame 0's Dimension of 3.
        write(can::kReceiveInfoFile, "<Receive_Frames_Info><row B1=\"5\" B2=\"65535\" B3=\"6\" B4=\"7\" B5=\"65535\" "
                                     "B6=\"65535\" B7=\"65535\" B8=\"65535\"/></Receive_Frames_Info>");
        TF_Rec_Info window(*m_session);
        window.setNotifier(&m_notifier);
        // A plain show is enough here because nothing in this test depends on focus changes.
        window.show();
        auto *list = child<QListWidget>(&window, QStringLiteral("LB_Cob_ID"));
        ASSERT_EQ(list->count(), 2);
        EXPECT_EQ(list->item(1)->text(), QStringLiteral("$18FF0001"));
        // The first frame is selected when the window opens.
        EXPECT_EQ(window.selectedFrame(), 0);
        const QStringList shown = {QStringLiteral("5"), QStringLiteral("none"), QStringLiteral("6")};
        for (int byte = 1; byte <= 8; ++byte) {
            SCOPED_TRACE(byte);
            // Frame 0 has Dimension 3, so only bytes 1 to 3 are editable. The rest show "none" and
            // reveal their L_Not_Use label.
            const bool inUse = byte <= 3;
            EXPECT_EQ(field(window, byte)->isEnabled(), inUse);
            EXPECT_EQ(field(window, byte)->text(), inUse ? shown.at(byte - 1) : QStringLiteral("none"));
            EXPECT_EQ(child<QLabel>(&window, QStringLiteral("L_Not_Use%1").arg(byte))->isVisible(), !inUse);
            EXPECT_EQ(child<QLabel>(&window, QStringLiteral("L_Byte%1").arg(byte))->text(),
                      QStringLiteral("Byte %1 of frame CAN go to byte").arg(byte));
        }
        EXPECT_EQ(child<QLabel>(&window, QStringLiteral("L_Area1"))->text(),
                  type == 15 ? QStringLiteral("of SNMP") : QStringLiteral("of PROFINET"));
        test::savePng(&window, QStringLiteral("can_receive_mapping_model_%1").arg(type));
        // Frame 1 has Dimension 8, so every field is enabled. It has no mapping row, so its fields
        // show "none".
        window.selectFrame(1);
        EXPECT_TRUE(field(window, 8)->isEnabled());
        EXPECT_EQ(field(window, 1)->text(), QStringLiteral("none")); // B4 "7" belongs to no byte of frame 1
        EXPECT_TRUE(m_notifier.errors.isEmpty());
    }
}

TEST_F(CanWindowTest, LeavingAFieldStoresOrRefusesWithTheLinesMessage)
{
    // With PROFINET_NB_OUT of 20, places 0 to 19 are accepted, so 19 is stored and 20 is refused.
    open(0);
    write(QStringLiteral("ParGen.xml"), "<Par_Gen><PROFINET_NB_OUT>20</PROFINET_NB_OUT></Par_Gen>");
    write(can::kReceiveFramesFile, kFrames);
    TF_Rec_Info window(*m_session);
    window.setNotifier(&m_notifier);
    activate(window);

    typeInto(window, 2, QStringLiteral("19"));
    // Moving the focus away is what stores the field. PosB is 0-based, so byte 2 lands in PosB[1].
    field(window, 3)->setFocus();
    EXPECT_EQ(window.mapping().frames().at(0).PosB[1], 19);

    typeInto(window, 3, QStringLiteral("20"));
    field(window, 1)->setFocus();
    // The refusal happens on focus-out. processEvents lets the box be recorded and the focus be
    // pushed back before the checks.
    QApplication::processEvents();
    EXPECT_EQ(m_notifier.errors,
              QStringList{QStringLiteral("Error Byte 3!! Value have to be between 0 to 19 or none")});
    EXPECT_EQ(QApplication::focusWidget(), field(window, 3)); // back to the refused field
    // A refused value leaves the byte unmapped rather than keeping the typed number.
    EXPECT_EQ(window.mapping().frames().at(0).PosB[2], can::kNotMapped);

    // The refused value is not carried to another frame; the frame stays selected.
    clickFrame(window, 1);
    EXPECT_EQ(window.selectedFrame(), 0);
    // Each attempt to leave the refused field repeats the same message. Here the click is the
    // second attempt, so there are two identical errors.
    EXPECT_EQ(m_notifier.errors.size(), 2); // one box for the one more try to leave the field
    EXPECT_EQ(m_notifier.errors.value(1), m_notifier.errors.value(0));

    // "NONE" is accepted as well as "none". Typing into field 2 leaves field 3 and stores it, and
    // leaving field 2 for field 1 stores that one. No new error is added.
    typeInto(window, 3, QStringLiteral("NONE"));
    typeInto(window, 2, QStringLiteral("none"));
    field(window, 1)->setFocus();
    EXPECT_EQ(window.mapping().frames().at(0).PosB[1], can::kNotMapped);
    EXPECT_EQ(window.mapping().frames().at(0).PosB[2], can::kNotMapped);
    EXPECT_EQ(m_notifier.errors.size(), 2);
}

// A value typed and then confirmed is never lost nor given to another frame.
TEST_F(CanWindowTest, TypedValuesReachTheFrameTheyWereTypedFor)
{
    open(0);
    write(can::kReceiveFramesFile, kFrames);
    TF_Rec_Info window(*m_session);
    window.setNotifier(&m_notifier);
    activate(window);

    // Typed into frame 0, then the click that leaves the field selects frame 1.
    typeInto(window, 2, QStringLiteral("7"));
    // The field's focus-out stores 7 into frame 0 before the selection moves to frame 1, whose
    // byte 2 is still unmapped.
    clickFrame(window, 1);
    EXPECT_EQ(window.selectedFrame(), 1);
    EXPECT_EQ(window.mapping().frames().at(0).PosB[1], 7);
    EXPECT_EQ(window.mapping().frames().at(1).PosB[1], can::kNotMapped);
    EXPECT_EQ(field(window, 2)->text(), QStringLiteral("none"));

    // Typed and confirmed with Enter: the default button moves no focus, OK stores first.
    typeInto(window, 8, QStringLiteral("12"));
    // Return triggers the default OK button without moving the focus. OK must therefore store the
    // focused field itself before saving, or byte 8's 12 would be lost.
    QTest::keyClick(field(window, 8), Qt::Key_Return);
    EXPECT_EQ(window.result(), QDialog::Accepted);
    EXPECT_TRUE(m_notifier.errors.isEmpty()) << m_notifier.errors.join(u'\n').toStdString();
    // Every frame gets a row in order, unmapped bytes are written as 65535, and a version comment
    // follows the root element.
    EXPECT_EQ(
        read(can::kReceiveInfoFile),
        "<Receive_Frames_Info>"
        "<row B1=\"65535\" B2=\"7\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\"/>"
        "<row B1=\"65535\" B2=\"65535\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"12\"/>"
        "</Receive_Frames_Info><!--SW_VERSION = 1.107-->");
}

TEST_F(CanWindowTest, OkShowsTheFirstBadPlaceOrDuplicateAndSavesNothing)
{
    // Model 15 with no ParGen.xml allows places 0 to 1023, so frame 1's B2 of 1024 is out of
    // range.
    open(15);
    write(can::kReceiveFramesFile, kFrames);
    const QByteArray info =
        "<Receive_Frames_Info>"
        "<row B1=\"5\" B2=\"65535\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\"/>"
        "<row B1=\"1\" B2=\"1024\" B3=\"5\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\"/>"
        "</Receive_Frames_Info>";
    write(can::kReceiveInfoFile, info);
    TF_Rec_Info window(*m_session);
    window.setNotifier(&m_notifier);
    activate(window);

    // OK checks range before duplicates. It reports the first bad place, selects that frame, and
    // focuses the field so the user can fix it. It returns false and writes nothing.
    EXPECT_FALSE(window.Btn_OKClick());
    EXPECT_EQ(m_notifier.errors.value(0), QStringLiteral("Error Byte 2!! Value have to be between 0 to 1023 or none"));
    EXPECT_EQ(window.selectedFrame(), 1);
    EXPECT_EQ(QApplication::focusWidget(), field(window, 2));
    EXPECT_EQ(field(window, 2)->text(), QStringLiteral("1024"));

    // Once the range fault is gone, the duplicate place 5 (frame 0 byte 1, frame 1 byte 3) is
    // reported. The message names the later frame first.
    typeInto(window, 2, QStringLiteral("none"));
    EXPECT_FALSE(window.Btn_OKClick());
    EXPECT_EQ(m_notifier.errors.value(1),
              QStringLiteral("Error!! The Byte 5 is used in COB ID $18FF0001 in Byte 3 and in COB ID 0x123 in Byte 1"));
    // Neither refused OK touched the file on disk.
    EXPECT_EQ(read(can::kReceiveInfoFile), info);
}

// The send mapping: no duplicate check; without frames every line is off and OK writes an
// empty mapping.
TEST_F(CanWindowTest, SendMappingAllowsSharedPlacesAndWritesAnEmptyMappingWithoutFrames)
{
    // The model 27 project has no send frames file, so every mapping line is disabled.
    open(27);
    TF_Sen_Info window(*m_session);
    window.setNotifier(&m_notifier);
    window.show();
    for (int byte = 1; byte <= 8; ++byte)
        EXPECT_FALSE(field(window, byte)->isEnabled());
    EXPECT_TRUE(window.Btn_OKClick());
    // The empty mapping is written as a self-closed root element followed by the version comment.
    EXPECT_EQ(read(can::kSendInfoFile), "<Send_Frames_Info/><!--SW_VERSION = 1.000-->");

    write(can::kSendFramesFile, "<PROFINET_to_Send_CAN><Send_Frames>"
                                "<row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" Dimension=\"2\" Send_Type=\"On Timer\" "
                                "Timer_Send=\"5\" Mnemonic=\"\"/></Send_Frames></PROFINET_to_Send_CAN>");
    activate(window);
    // FormShow reloads the frames written after construction. The single frame has Dimension 2, so
    // bytes 1 and 2 become editable.
    window.FormShow();
    EXPECT_EQ(child<QLabel>(&window, QStringLiteral("L_Area1"))->text(), QStringLiteral("of PROFINET"));
    typeInto(window, 1, QStringLiteral("3"));
    // Byte 1 is left by typing into byte 2, and byte 2 is stored by OK. Both take place 3, which
    // the send mapping accepts.
    typeInto(window, 2, QStringLiteral("3"));
    EXPECT_TRUE(window.Btn_OKClick());
    EXPECT_TRUE(m_notifier.errors.isEmpty());
    EXPECT_TRUE(read(can::kSendInfoFile).startsWith("<Send_Frames_Info><row B1=\"3\" B2=\"3\" B3=\"65535\""));
}

// A mapping or frame file that cannot be read whole: the error, and the window stays closed
// so that nothing can be written over the file.
TEST_F(CanWindowTest, MappingWindowDoesNotOpenOverAFileItCannotReadWhole)
{
    open(0);
    write(can::kReceiveFramesFile, kFrames);
    // "five" cannot be parsed as a place, so the mapping cannot be read whole.
    const QByteArray info = "<Receive_Frames_Info><row B1=\"five\"/></Receive_Frames_Info>";
    write(can::kReceiveInfoFile, info);
    TF_Rec_Info window(*m_session);
    window.setNotifier(&m_notifier);
    // exec returns Rejected without the window ever being shown, so no user can press OK over the
    // damaged file.
    EXPECT_EQ(window.exec(), QDialog::Rejected);
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(m_notifier.errors, QStringList{QStringLiteral(
                                     "CAN_Rec_Info.xml: \"five\" is not a whole number (attribute \"B1\" in row 1)")});
    // OK also refuses in this state and leaves the file as it was.
    EXPECT_FALSE(window.Btn_OKClick());
    EXPECT_EQ(read(can::kReceiveInfoFile), info);
}

TEST_F(CanWindowTest, FrameTablesCheckOnOkAndRender)
{
    for (const ModelType type : {0, 15}) {
        SCOPED_TRACE(type);
        open(type);
        write(can::kReceiveFramesFile, kFrames);
        TFCAN_Rec_Frames receive(*m_session, m_clipboard);
        receive.setNotifier(&m_notifier);
        receive.show();
        EXPECT_EQ(receive.windowTitle(), QStringLiteral("Receive CAN Frames"));
        auto *grid = child<TableGridView>(&receive, QStringLiteral("ASG_CAN_Rec"));
        ASSERT_NE(grid, nullptr);
        // The grid always offers 500 rows, however many frames the file holds. Column 0 is not a
        // file field, so the Cob_Id of frame 1 is at column 1.
        EXPECT_EQ(grid->model()->rowCount(), 500);
        EXPECT_EQ(grid->model()->index(1, 1).data().toString(), QStringLiteral("$18FF0001"));
        test::savePng(&receive, QStringLiteral("can_receive_frames_model_%1").arg(type));

        TFCAN_Send_Frame send(*m_session, m_clipboard);
        send.setNotifier(&m_notifier);
        send.show();
        auto *sendGrid = child<TableGridView>(&send, QStringLiteral("ASG_CAN_Send"));
        ASSERT_NE(sendGrid, nullptr);
        // 0x800 exceeds the 11-bit range of a 2.0A frame, so OK must refuse this row.
        test::typeIntoCell(sendGrid, 0, 1, QStringLiteral("0x800"));
        test::chooseInCell(sendGrid, 0, 2, QStringLiteral("2.0A (11 bits)"));
        test::typeIntoCell(sendGrid, 0, 3, QStringLiteral("2"));
        test::chooseInCell(sendGrid, 0, 4, QStringLiteral("On Data Change"));
        test::typeIntoCell(sendGrid, 0, 5, QStringLiteral("0"));
        test::savePng(&send, QStringLiteral("can_send_frames_model_%1").arg(type));
        QTest::mouseClick(child<QPushButton>(&send, QStringLiteral("Btn_OK")), Qt::LeftButton);
        EXPECT_EQ(m_notifier.errors,
                  QStringList{QStringLiteral("Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF")});
        // The refused OK creates no send frames file.
        EXPECT_FALSE(QFileInfo::exists(path(can::kSendFramesFile)));
        // Cleared so the second model's iteration starts with no recorded errors.
        m_notifier.errors.clear();
    }
}

} // namespace

namespace {

// The ASSERT returns from this helper only. The calling test continues, but it records the
// failure.
void click(QWidget *window, const char *name)
{
    auto *button = window->findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// cells fill columns 1 onward, because column 0 is not edited. listColumns holds indexes into
// cells, not grid columns, for the cells chosen from a drop-down rather than typed. For example,
// {1} means the Type cell goes to grid column 2.
void enterFrame(TableGridView *grid, int row, const QStringList &cells, const QList<int> &listColumns)
{
    for (int column = 0; column < cells.size(); ++column) {
        if (listColumns.contains(column))
            test::chooseInCell(grid, row, column + 1, cells.at(column));
        else
            test::typeIntoCell(grid, row, column + 1, cells.at(column));
    }
}

// Types the places of a frame into the mapping window and leaves each field by Tab.
void mapFrame(QWidget *window, int frame, const QStringList &places)
{
    auto *list = window->findChild<QListWidget *>(QStringLiteral("LB_Cob_ID"));
    ASSERT_NE(list, nullptr);
    // Selecting the frame first makes the typed places go to that frame. Bytes beyond
    // places.size() are left untouched.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(frame)).center());
    for (int byte = 1; byte <= places.size(); ++byte) {
        auto *edit = window->findChild<QLineEdit *>(QStringLiteral("E_Byte%1").arg(byte));
        ASSERT_NE(edit, nullptr);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClicks(edit, places.at(byte - 1));
        // Tab leaves the field, which stores it before the next one is typed.
        QTest::keyClick(edit, Qt::Key_Tab);
    }
}

QString golden(const char *name)
{
    // Golden inputs and expected banks live under compiler/can in the test data folder.
    return QDir(test::dataDir()).filePath(QStringLiteral("compiler/can/") + QString::fromLatin1(name));
}

} // namespace

// A model 0 project from the main window: frames and mappings entered in the four windows, a
// frame inserted in front (its neighbours keep their mappings), then Update Device.
TEST(CanEndToEnd, FramesAndMappingsFromTheWindowsReachTheBanks)
{
    test::TempWorkspace workspace;
    // This test builds its own session and WindowSet instead of using the fixture, so the main
    // window owns the flow.
    Session session(0, workspace.path());
    test::RecordingNotifier notifier;
    WindowSet windows(session, notifier);
    TFTessaroFirmWare &main = windows.mainWindow();
    main.show();

    // Each whenModal handler is set before the click that opens its window, because that window is
    // modal and the click returns only after it closes. This handler answers the new-project name
    // prompt with "Line1".
    test::whenModal([](QWidget *dialog) {
        QLineEdit *name = dialog->findChild<QLineEdit *>();
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QStringLiteral("Line1"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    click(&main, "Btn_New");
    ASSERT_TRUE(session.project().isOpen());
    // The golden ParGen.xml replaces the new project's one before any mapping window reads the
    // area size.
    test::writeAll(session.project().filePath(QStringLiteral("ParGen.xml")), test::readAll(golden("ParGen.xml")));

    test::whenModal([](QWidget *window) {
        auto *grid = window->findChild<TableGridView *>(QStringLiteral("ASG_CAN_Rec"));
        ASSERT_NE(grid, nullptr);
        // Two receive frames: 0x100 with Dimension 2 and $18FF0001 with Dimension 3. Only the Type
        // cell is a drop-down.
        enterFrame(
            grid, 0,
            {QStringLiteral("0x100"), QStringLiteral("2.0A (11 bits)"), QStringLiteral("2"), QStringLiteral("50")},
            {1});
        enterFrame(
            grid, 1,
            {QStringLiteral("$18FF0001"), QStringLiteral("2.0B (29 bits)"), QStringLiteral("3"), QStringLiteral("100")},
            {1});
        click(window, "Btn_OK");
    });
    click(&main, "Btn_CAN_Rec_Frame");
    test::whenModal([](QWidget *window) {
        auto *grid = window->findChild<TableGridView *>(QStringLiteral("ASG_CAN_Send"));
        ASSERT_NE(grid, nullptr);
        // One send frame of Dimension 1. Type and Send_Type, cell indexes 1 and 3, are drop-downs.
        enterFrame(grid, 0,
                   {QStringLiteral("0x200"), QStringLiteral("2.0A (11 bits)"), QStringLiteral("1"),
                    QStringLiteral("On Timer"), QStringLiteral("250")},
                   {1, 3});
        click(window, "Btn_OK");
    });
    click(&main, "Btn_CAN_Send_Frame");

    test::whenModal([](QWidget *window) {
        // The places match each frame's Dimension: two for frame 0 and three for frame 1, all
        // distinct, so OK passes the duplicate check.
        mapFrame(window, 0, {QStringLiteral("0"), QStringLiteral("1")});
        mapFrame(window, 1, {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")});
        test::savePng(window, QStringLiteral("can_receive_mapping_entered"));
        click(window, "Btn_OK");
    });
    click(&main, "Btn_CAN_Rec_Info");
    test::whenModal([](QWidget *window) {
        // The single send frame's only byte goes to place 7.
        mapFrame(window, 0, {QStringLiteral("7")});
        click(window, "Btn_OK");
    });
    click(&main, "Btn_CAN_Send_Info");

    // A new first receive frame: the frames below move down and keep their places.
    test::whenModal([](QWidget *window) {
        auto *grid = window->findChild<TableGridView *>(QStringLiteral("ASG_CAN_Rec"));
        ASSERT_NE(grid, nullptr);
        // Inserting with row 0 current puts the new frame first. The earlier two become rows 1 and
        // 2, and their saved mappings must move with them.
        grid->setCurrentIndex(grid->model()->index(0, 1));
        click(window, "Btn_Insert_Row");
        enterFrame(
            grid, 0,
            {QStringLiteral("0x050"), QStringLiteral("2.0A (11 bits)"), QStringLiteral("1"), QStringLiteral("10")},
            {1});
        click(window, "Btn_OK");
    });
    click(&main, "Btn_CAN_Rec_Frame");
    EXPECT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();

    // The update dialog shown after the build is dismissed, so only the written banks are checked.
    test::whenModal([](QWidget *update) { qobject_cast<QDialog *>(update)->reject(); });
    click(&main, "Btn_CreateBin");
    EXPECT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();

    const QString bin = session.project().binFolder();
    // Both banks must match byte for byte the goldens built from the same entries.
    EXPECT_EQ(test::readAll(bin + QStringLiteral("/bank1.bin")), test::readAll(golden("can_gui_bank1.bin")));
    EXPECT_EQ(test::readAll(bin + QStringLiteral("/bank2.bin")), test::readAll(golden("can_gui_bank2.bin")));
}

// Damaged files and odd ParGen.xml sizes through the windows, the stored-table checks of the
// command line and the compile: no crash, one clear message each, no file replaced.
TEST_F(CanWindowTest, DamagedFilesGiveOneMessageAndStayAsTheyAre)
{
    const QByteArray goodFrames = kFrames;
    const QByteArray goodInfo = "<Receive_Frames_Info><row B1=\"1\" B2=\"2\" B3=\"3\" B4=\"65535\" B5=\"65535\" "
                                "B6=\"65535\" B7=\"65535\" B8=\"65535\"/></Receive_Frames_Info>";
    const QByteArray sendFrames = "<PROFINET_to_Send_CAN><Send_Frames><row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" "
                                  "Dimension=\"1\" Send_Type=\"On Timer\" Timer_Send=\"5\" Mnemonic=\"\"/>"
                                  "</Send_Frames></PROFINET_to_Send_CAN>";
    // Each case damages exactly one of the four CAN files while the other files stay good. The
    // send mapping file is absent unless a case writes it.
    const struct
    {
        const char *name;
        QString file;
        QByteArray text;
    } cases[] = {
        {"truncated receive frames", can::kReceiveFramesFile, goodFrames.left(90)},
        {"Dimension not a number", can::kReceiveFramesFile,
         "<PROFINET_to_Receive_CAN><Receive_Frames><row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" Dimension=\"two\" "
         "TimeOut=\"0\" Mnemonic=\"\"/></Receive_Frames></PROFINET_to_Receive_CAN>"},
        {"receive frame without Cob_Id", can::kReceiveFramesFile,
         "<PROFINET_to_Receive_CAN><Receive_Frames><row Type=\"2.0A (11 bits)\" Dimension=\"1\" TimeOut=\"0\" "
         "Mnemonic=\"\"/></Receive_Frames></PROFINET_to_Receive_CAN>"},
        {"send frame without Send_Type", can::kSendFramesFile,
         "<PROFINET_to_Send_CAN><Send_Frames><row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" Dimension=\"1\" "
         "Timer_Send=\"5\" Mnemonic=\"\"/></Send_Frames></PROFINET_to_Send_CAN>"},
        {"truncated receive mapping", can::kReceiveInfoFile, goodInfo.left(40)},
        {"receive place not a number", can::kReceiveInfoFile,
         "<Receive_Frames_Info><row B1=\"1\" B2=\"$\" B3=\"3\"/></Receive_Frames_Info>"},
        {"send mapping starting with a comment", can::kSendInfoFile,
         "<!--x--><Send_Frames_Info><row B1=\"1\"/></Send_Frames_Info>"},
        {"send place too large for 16 bits", can::kSendInfoFile,
         "<Send_Frames_Info><row B1=\"70000\"/></Send_Frames_Info>"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open(0);
        // The project folder is wiped and remade so no file from the previous case survives into
        // this one.
        QDir(m_folder).removeRecursively();
        m_workspace.makeProject(QStringLiteral("P"));
        write(can::kReceiveFramesFile, goodFrames);
        write(can::kReceiveInfoFile, goodInfo);
        write(can::kSendFramesFile, sendFrames);
        write(c.file, c.text);
        // Records each file's bytes, or empty when absent, to prove at the end that nothing was
        // replaced.
        QMap<QString, QByteArray> before;
        for (const QString &name :
             {can::kReceiveFramesFile, can::kReceiveInfoFile, can::kSendFramesFile, can::kSendInfoFile})
            before.insert(name, QFileInfo::exists(path(name)) ? read(name) : QByteArray());

        // Frame-file cases also go through their table window. Receive cases use the receive
        // windows and the others the send windows.
        const bool frames = c.file == can::kReceiveFramesFile || c.file == can::kSendFramesFile;
        const bool receive = c.file == can::kReceiveFramesFile || c.file == can::kReceiveInfoFile;
        m_notifier = {};
        if (frames) {
            std::unique_ptr<TableWindow> window;
            if (receive)
                window = std::make_unique<TFCAN_Rec_Frames>(*m_session, m_clipboard);
            else
                window = std::make_unique<TFCAN_Send_Frame>(*m_session, m_clipboard);
            window->setNotifier(&m_notifier);
            window->show();
            // Told when shown if it did not load whole, else at OK by the checks.
            const qsizetype told = m_notifier.errors.size();
            // A file that did not load whole is reported when the window is shown. Otherwise
            // nothing is reported until OK.
            EXPECT_LE(told, 1);
            QTest::mouseClick(child<QPushButton>(window.get(), QStringLiteral("Btn_OK")), Qt::LeftButton);
            // OK refuses, or asks before replacing and is answered No: one box either way.
            EXPECT_EQ(m_notifier.errors.size() - told + m_notifier.questions.size(), 1)
                << m_notifier.errors.join(u'|').toStdString();
            // Neither a refusal nor a No answer closes the table window.
            EXPECT_TRUE(window->isVisible());
        }
        m_notifier = {};
        std::unique_ptr<CanMappingWindow> mapping;
        if (receive)
            mapping = std::make_unique<TF_Rec_Info>(*m_session);
        else
            mapping = std::make_unique<TF_Sen_Info>(*m_session);
        mapping->setNotifier(&m_notifier);
        // 70000 is a valid number that does not fit 16 bits. Only this case opens the window and
        // is refused at OK. Every other damaged case keeps the mapping window closed.
        if (c.file == can::kSendInfoFile && c.text.contains("70000")) {
            // Read whole, refused at OK with the line's message.
            mapping->show();
            EXPECT_FALSE(mapping->Btn_OKClick());
        } else {
            EXPECT_EQ(mapping->exec(), QDialog::Rejected);
        }
        ASSERT_EQ(m_notifier.errors.size(), 1);
        // The one message either names the damaged file or is the byte-1 line message of the 70000
        // case.
        EXPECT_TRUE(m_notifier.errors.first().contains(c.file) ||
                    m_notifier.errors.first().startsWith(QStringLiteral("Error Byte 1!!")))
            << m_notifier.errors.first().toStdString();

        int failed = 0;
        // The stored-table checks used outside the windows must also flag at least one table, and
        // the compile must fail.
        for (const StoredTable &table : storedTables(0))
            failed += table.check(*m_session).has_value() ? 1 : 0;
        EXPECT_GE(failed, 1);
        EXPECT_FALSE(compiler::Compile(0, m_session->project()).ok());
        // Last, no window, check or compile may have written over any of the four files.
        for (auto it = before.cbegin(); it != before.cend(); ++it)
            EXPECT_EQ(QFileInfo::exists(path(it.key())) ? read(it.key()) : QByteArray(), it.value())
                << it.key().toStdString();
    }
}

// Sizes from a hand-edited ParGen.xml stay within the device's area.
TEST_F(CanWindowTest, ParGenSizesOutsideTheAreaAreBounded)
{
    const struct
    {
        const char *size;
        // The cases cover a size of zero, a negative size, a size above the area, and a size that
        // is not a number. Out-of-range sizes are bounded to 0 to 0 at the low end and to 0 to
        // 1438 at the high end, and text falls back to the same upper bound.
        const char *refused; // the message for one place too far
    } cases[] = {{"0", "Error Byte 1!! Value have to be between 0 to 0 or none"},
                 {"-3", "Error Byte 1!! Value have to be between 0 to 0 or none"},
                 {"5000", "Error Byte 1!! Value have to be between 0 to 1438 or none"},
                 {"text", "Error Byte 1!! Value have to be between 0 to 1438 or none"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        open(0);
        write(QStringLiteral("ParGen.xml"),
              QByteArray("<Par_Gen><PROFINET_NB_OUT>") + c.size + "</PROFINET_NB_OUT></Par_Gen>");
        write(can::kReceiveFramesFile, kFrames);
        TF_Rec_Info window(*m_session);
        window.setNotifier(&m_notifier);
        activate(window);
        // numByteMax is one past the highest accepted place. With "0" it is 1, so typing 1 is
        // refused with "0 to 0" and typing 0 is accepted.
        const qint32 top = window.mapping().numByteMax();
        typeInto(window, 1, QString::number(top));
        field(window, 2)->setFocus();
        EXPECT_EQ(m_notifier.errors.value(0), QString::fromLatin1(c.refused));
        // top - 1 is the highest allowed place, so OK must accept it.
        typeInto(window, 1, QString::number(top - 1));
        EXPECT_TRUE(window.Btn_OKClick());
        m_notifier = {};
    }
}
