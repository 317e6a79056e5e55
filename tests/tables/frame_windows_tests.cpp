// The four frame windows: what they show from a file, their texts and buttons, Delete Row's
// question, the malformed corpus, and a model 6 project typed through the main window up to
// its banks.

#include "project/session.h"
#include "shell/main_window.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "support/test_support.h"
#include "tables/frame_corpus.h"
#include "tables/grid_test_support.h"
#include "tables/j1939/j1939_frame_windows.h"
#include "tables/nmea/nmea_frame_windows.h"
#include "tables/table_grid_model.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::tables;

namespace {

// Records every error and question text. Questions take their answers from the front of the queue
// and answer No once it is empty.
class ScriptedPrompter : public Notifier
{
public:
    void error(QWidget *, const QString &text) override { messages << text; }
    bool question(QWidget *, const QString &text) override
    {
        messages << text;
        return answers.isEmpty() ? false : answers.takeFirst();
    }

    QStringList messages;
    QList<bool> answers;
};

enum class Which { J1939Receive, J1939Transmit, NmeaReceive, NmeaTransmit };

// Maps each Which to its window class; the final nullptr is reached only by a value outside the
// four listed.
std::unique_ptr<TableWindow> makeWindow(Which which, Session &session, RowClipboard &clipboard)
{
    switch (which) {
    case Which::J1939Receive:
        return std::make_unique<TFJ1939_Rec_Frames>(session, clipboard);
    case Which::J1939Transmit:
        return std::make_unique<TFJ1939_Send_Frames>(session, clipboard);
    case Which::NmeaReceive:
        return std::make_unique<TFNMEA_Rec_Frames>(session, clipboard);
    case Which::NmeaTransmit:
        return std::make_unique<TFNMEA_Send_Frames>(session, clipboard);
    }
    return nullptr;
}

// A project of one model in its own workspace.
struct Project
{
    // The workspace member is declared before the session, so it is built first and its path is
    // valid here.
    explicit Project(ModelType type) : session(type, workspace.path())
    {
        folder = workspace.makeProject(QStringLiteral("P"));
        session.start();
        session.openProject(QStringLiteral("P"));
    }
    // Copies every file of data/compiler/frames/<name> into the project. QFile::copy does not
    // overwrite, so a file already in the project is kept.
    void copyFixture(const char *name) const
    {
        const QDir from(QDir(test::dataDir()).filePath(QStringLiteral("compiler/frames/") + QString::fromLatin1(name)));
        for (const QString &file : from.entryList(QDir::Files))
            QFile::copy(from.filePath(file), QDir(folder).filePath(file));
    }
    QString file(const QString &name) const { return QDir(folder).filePath(name); }

    test::TempWorkspace workspace;
    Session session;
    QString folder;
    // One clipboard per project, passed to every window made for it.
    RowClipboard clipboard;
};

// Includes column 0, the N° column, so the list has one more entry than the schema's columns.
QStringList headers(const TableGridView *view)
{
    QStringList texts;
    for (int column = 0; column < view->model()->columnCount(); ++column)
        texts << view->model()->headerData(column, Qt::Horizontal).toString();
    return texts;
}

// Each window opens its model's fixture. The cases check names, title, width, headers, buttons and
// how many rows hold data. rowsFilled is the count of fixture rows with a key, so row rowsFilled-1
// is filled and row rowsFilled is empty.
TEST(FrameWindows, ShowTheirFilesWithTheirTextsAndButtons)
{
    struct Case
    {
        Which which;
        ModelType type;
        const char *fixture;
        const char *object;
        const char *grid;
        const char *title;
        int width;
        QStringList headers;
        int rowsFilled;
        const char *png;
    } cases[] = {
        {Which::J1939Receive,
         6,
         "j1939_6",
         "FJ1939_Rec_Frames",
         "ASG_J1939_Rec_Frames",
         "Receive J1939 Frames",
         800,
         {QStringLiteral("N°"), QStringLiteral("Data Page"), QStringLiteral("PGN"), QStringLiteral("Source Address"),
          QStringLiteral("Transport Protocol"), QStringLiteral("Start Byte"), QStringLiteral("N° Byte"),
          QStringLiteral("Cancel Data"), QStringLiteral("Mnemonic")},
         5,
         "frames_j1939_receive"},
        {Which::J1939Transmit,
         6,
         "j1939_6",
         "FJ1939_Send_Frames",
         "ASG_J1939_Send_Frames",
         "Transmit J1939 Frames",
         800,
         {QStringLiteral("N°"), QStringLiteral("Priority"), QStringLiteral("Data Page"), QStringLiteral("PGN"),
          QStringLiteral("Source Address"), QStringLiteral("Num Byte"), QStringLiteral("Request"),
          QStringLiteral("Data Change"), QStringLiteral("On Timer"), QStringLiteral("Send Timer"),
          QStringLiteral("Mnemonic")},
         7,
         "frames_j1939_transmit"},
        {Which::NmeaReceive,
         7,
         "nmea_7",
         "FNMEA_Rec_Frames",
         "ASG_NMEA_Rec_Frames",
         "Receive NMEA 2000 Frames",
         810,
         {QStringLiteral("N°"), QStringLiteral("PGN"), QStringLiteral("Source Address"),
          QStringLiteral("Transport Protocol"), QStringLiteral("Fast Packet"), QStringLiteral("Start Byte"),
          QStringLiteral("N° Byte"), QStringLiteral("Cancel Data"), QStringLiteral("Mnemonic")},
         5,
         "frames_nmea_receive"},
        {Which::NmeaTransmit,
         7,
         "nmea_7",
         "FNMEA_Send_Frames",
         "ASG_NMEA_Send_Frames",
         "Transmit NMEA 2000 Frames",
         810,
         {QStringLiteral("N°"), QStringLiteral("Priority"), QStringLiteral("PGN"), QStringLiteral("Source Address"),
          QStringLiteral("Fast Packet"), QStringLiteral("Num Byte"), QStringLiteral("Request"),
          QStringLiteral("Data Change"), QStringLiteral("On Timer"), QStringLiteral("Send Timer"),
          QStringLiteral("Mnemonic")},
         6,
         "frames_nmea_transmit"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.object);
        // A fresh project per case, so files from the previous model are never seen.
        Project project(c.type);
        project.copyFixture(c.fixture);
        ScriptedPrompter prompter;
        std::unique_ptr<TableWindow> window = makeWindow(c.which, project.session, project.clipboard);
        // The notifier is set before show() so any load message is captured.
        window->setNotifier(&prompter);
        window->show();
        // Lets the window finish showing before it is checked.
        QApplication::processEvents();
        EXPECT_TRUE(prompter.messages.isEmpty()) << prompter.messages.join(u'\n').toStdString();
        EXPECT_EQ(window->objectName(), QString::fromLatin1(c.object));
        EXPECT_EQ(window->windowTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(window->width(), c.width);
        // Insert and Delete buttons exist; Copy and Paste buttons must not exist in these windows.
        EXPECT_NE(window->findChild<QPushButton *>(QStringLiteral("Btn_Insert_Row")), nullptr);
        EXPECT_NE(window->findChild<QPushButton *>(QStringLiteral("Btn_Delete_Row")), nullptr);
        EXPECT_EQ(window->findChild<QPushButton *>(QStringLiteral("Btn_Copy_Row")), nullptr);
        EXPECT_EQ(window->findChild<QPushButton *>(QStringLiteral("Btn_Paste_Row")), nullptr);

        auto *view = window->findChild<TableGridView *>(QString::fromLatin1(c.grid));
        ASSERT_NE(view, nullptr);
        // Fatal mode stops the test at the first breach of the item-model rules.
        QAbstractItemModelTester tester(view->model(), QAbstractItemModelTester::FailureReportingMode::Fatal);
        EXPECT_EQ(headers(view), c.headers);
        // The grid shows 62 rows whatever the number of rows in the file.
        EXPECT_EQ(view->model()->rowCount(), 62);
        // The key column decides whether a row holds data.
        const int key = window->schema().grids.first().keyColumn;
        EXPECT_FALSE(window->tableData().first().cell(c.rowsFilled - 1, key).isEmpty());
        EXPECT_TRUE(window->tableData().first().cell(c.rowsFilled, key).isEmpty());
        test::savePng(window.get(), QString::fromLatin1(c.png));
    }
}

// tableData's columns have no N° column, so 5, 6 and 7 here are model columns 6, 7 and 8.
TEST(FrameWindows, OlderTransmitRowsShowTheirModeInTheBoxes)
{
    Project project(6);
    project.copyFixture("j1939_6");
    ScriptedPrompter prompter;
    TFJ1939_Send_Frames window(project.session, project.clipboard);
    window.setNotifier(&prompter);
    // Showing the window loads the file into tableData.
    window.show();
    const TableGrid &grid = window.tableData().first();
    auto boxes = [&grid](int row) {
        return grid.cell(row, 5) + grid.cell(row, 6) + grid.cell(row, 7); // Request, Data Change, On Timer
    };
    EXPECT_EQ(boxes(2), QStringLiteral("NYN"));      // "on data change"
    EXPECT_EQ(boxes(3), QStringLiteral("NNN"));      // "Cyclic"
    EXPECT_EQ(boxes(4), QStringLiteral("NNY"));      // "On Timer"
    // Num Byte is empty in the file and is shown as 8.
    EXPECT_EQ(grid.cell(0, 4), QStringLiteral("8")); // Num Byte empty in the file
}

// With no current cell, Delete Row asks nothing. With row 0 current and Yes queued it asks once,
// appending the 1-based row number to the session text with that id. The row below then moves up:
// PGN 22 reaches row 0.
TEST(FrameWindows, DeleteRowAsksOnlyOnADataRow)
{
    struct Case
    {
        Which which;
        int question;
        int pgnColumn; // model column of the PGN
    } cases[] = {{Which::J1939Receive, 605, 2},
                 {Which::J1939Transmit, 631, 3},
                 {Which::NmeaReceive, 220, 1},
                 {Which::NmeaTransmit, 246, 2}};
    for (const auto &[which, question, pgnColumn] : cases) {
        SCOPED_TRACE(question);
        // Models 28 and 14 are the ones whose windows are built here.
        Project project(which == Which::NmeaReceive || which == Which::NmeaTransmit ? 28 : 14);
        ScriptedPrompter prompter;
        std::unique_ptr<TableWindow> window = makeWindow(which, project.session, project.clipboard);
        window->setNotifier(&prompter);
        window->show();
        TableGridView *view = window->gridView(0);
        // Clears the current cell so the first click has no row to delete.
        view->setCurrentIndex(QModelIndex());
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Btn_Delete_Row")), Qt::LeftButton);
        EXPECT_TRUE(prompter.messages.isEmpty());

        test::typeIntoCell(view, 0, pgnColumn, QStringLiteral("11"));
        test::typeIntoCell(view, 1, pgnColumn, QStringLiteral("22"));
        // Any cell of row 0 will do; the row, not the column, is what is deleted.
        view->setCurrentIndex(view->model()->index(0, 3));
        // One Yes, used by the single question this click asks.
        prompter.answers = {true};
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Btn_Delete_Row")), Qt::LeftButton);
        EXPECT_EQ(prompter.messages, QStringList{project.session.text(question) + QStringLiteral("1")});
        EXPECT_EQ(view->model()->index(0, pgnColumn).data().toString(), QStringLiteral("22"));
    }
}

// Each corpus sample is written under its table's name. A sample that loads whole shows no
// message; a damaged one shows exactly one. Clicking OK then gives one more message and the window
// stays open. No answer is queued, so any question is answered No, and the file must be byte for
// byte unchanged.
TEST(FrameWindows, MalformedFilesGiveOneMessageAndAreNotReplacedUnasked)
{
    for (const test::FrameCorpusCase &c : test::kFrameCorpus) {
        SCOPED_TRACE(c.sample);
        Project project(c.type);
        const QString path = project.file(QString::fromLatin1(c.tableFile));
        const QByteArray sample = test::readAll(
            QDir(test::dataDir()).filePath(QStringLiteral("tables/frames_corpus/") + QString::fromLatin1(c.sample)));
        test::writeAll(path, sample);
        // The window is chosen from the file name: J1939 or NMEA, then _Rec_ or not.
        const bool receive = QString::fromLatin1(c.tableFile).contains(u"_Rec_");
        const bool j1939 = QString::fromLatin1(c.tableFile).startsWith(u"J1939");
        const Which which = j1939 ? (receive ? Which::J1939Receive : Which::J1939Transmit)
                                  : (receive ? Which::NmeaReceive : Which::NmeaTransmit);
        ScriptedPrompter prompter;
        std::unique_ptr<TableWindow> window = makeWindow(which, project.session, project.clipboard);
        window->setNotifier(&prompter);
        window->show();
        EXPECT_EQ(window->lastLoad().complete(), c.loadsWhole);
        EXPECT_EQ(prompter.messages.size(), c.loadsWhole ? 0 : 1) << prompter.messages.join(u'\n').toStdString();

        // OK: a file that loaded whole fails its check; one that did not is either rejected by
        // its check or asked about, and No keeps it.
        prompter.messages.clear();
        QTest::mouseClick(window->findChild<QPushButton *>(QStringLiteral("Btn_OK")), Qt::LeftButton);
        EXPECT_EQ(prompter.messages.size(), 1) << prompter.messages.join(u'\n').toStdString();
        if (c.loadsWhole) {
            EXPECT_TRUE(prompter.messages.value(0).contains(QString::fromLatin1(c.check)))
                << prompter.messages.value(0).toStdString();
        }
        EXPECT_TRUE(window->isVisible());
        EXPECT_EQ(test::readAll(path), sample);
        // Closes the window without saving before the next sample.
        window->reject();
    }
}

// Types one row through the grid's editors: list cells by their drop-down, check boxes by a
// click when "Y", other cells as text when not empty.
void typeRow(TableGridView *view, const TableSchema &schema, int row, const char *cells)
{
    // Cells are split on bars, empty fields included, matching the schema columns from the first
    // down.
    const QStringList texts = QString::fromUtf8(cells).split(u'|');
    const QList<ColumnDescriptor> &columns = schema.grids.first().columns;
    for (int column = 0; column < texts.size(); ++column) {
        const QString &text = texts.at(column);
        // Model column 0 is N°, so schema column c is model column c+1.
        const int modelColumn = column + 1;
        switch (columns.at(column).kind) {
        case ColumnKind::List:
            test::chooseInCell(view, row, modelColumn, text);
            break;
        case ColumnKind::CheckBox:
            // Only "Y" is clicked; "N" leaves the box as it is.
            if (text == u"Y")
                test::clickCheckBox(view, row, modelColumn);
            break;
        default:
            // Empty cells are left as the grid has them.
            if (!text.isEmpty())
                test::typeIntoCell(view, row, modelColumn, text);
            break;
        }
    }
}

void click(QWidget *window, const char *name)
{
    auto *button = window->findChild<QPushButton *>(QString::fromLatin1(name));
    // On failure this returns from click() without clicking; the test goes on.
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// The rows of the fixture of model 6 as a user types them: T_Type rows as the boxes the device
// reads from them, values the compile reads as 0 typed as 0.
const QList<const char *> kTypedReceive = {
    "0|65262|5|N|||Y|engine temp", "1|0xFECA|3|Y|2|20|N|dm1", "0|61444|0|N|3|5|Y|eec1",
    "0|65265|0|Y|0|100|N|",        "0|65000|7|N|0|0|N|",
};
// Transmit rows in the same order; 0x1FF00 is a hex PGN inside the transmit range. Their Num Bytes
// sum to 154, well under 1438; the receive rows add up to 133.
const QList<const char *> kTypedTransmit = {
    "6|0|65280|1|8|Y|N|N||request", "3|1|0x1FF00|2|20|N|Y|Y|250|both", "7|0|61443|0|8|N|Y|N|500|",
    "2|0|65000|9|9|N|N|Y|1000|",    "0|0|0|255|1|N|N|Y|10|",           "5|0|65265|4|100|Y|Y|Y|65535|all",
    "4|0|59904|8|8|N|N|N||",
};

// Creates the project "Truck" from the main window, copies the fixture's ParGen.xml over the new
// one, and types both tables through their windows, whose OK saves them. It then builds the bins
// and compares bank1 and bank2 with the goldens.
TEST(FrameWindows, Model6RowsTypedInBothWindowsCompileToTheGoldens)
{
    test::TempWorkspace workspace;
    Session session(6, workspace.path());
    test::RecordingNotifier notifier;
    WindowSet windows(session, notifier);
    TFTessaroFirmWare &main = windows.mainWindow();
    main.show();
    // Set up before Btn_New is clicked, so it is in place when the name dialog opens.
    test::whenModal([](QWidget *dialog) {
        QLineEdit *name = dialog->findChild<QLineEdit *>();
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QStringLiteral("Truck"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    click(&main, "Btn_New");
    ASSERT_TRUE(session.project().isOpen());
    const QString fixture = QDir(test::dataDir()).filePath(QStringLiteral("compiler/frames/j1939_6/ParGen.xml"));
    const QString parGen = session.project().filePath(QStringLiteral("ParGen.xml"));
    // QFile::copy does not overwrite, so the project's own ParGen.xml is removed first.
    QFile::remove(parGen);
    ASSERT_TRUE(QFile::copy(fixture, parGen));

    const std::pair<const char *, const QList<const char *> *> steps[] = {{"Btn_J1939_Rec_Frame", &kTypedReceive},
                                                                          {"Btn_J1939_Send_Frame", &kTypedTransmit}};
    for (const auto &[button, rows] : steps) {
        SCOPED_TRACE(button);
        // C++17 lambdas cannot capture a structured binding, so rows is copied by an init-capture.
        test::whenModal([rows = rows](QWidget *dialog) {
            auto *window = qobject_cast<TableWindow *>(dialog);
            ASSERT_NE(window, nullptr);
            TableGridView *view = window->gridView(0);
            for (int row = 0; row < rows->size(); ++row)
                typeRow(view, window->schema(), row, rows->at(row));
            click(window, "Btn_OK");
        });
        click(&main, button);
        // No errors may appear while the rows are typed, checked or saved.
        EXPECT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();
    }

    // The dialog that appears during the build is rejected.
    test::whenModal([](QWidget *update) { qobject_cast<QDialog *>(update)->reject(); });
    click(&main, "Btn_CreateBin");
    EXPECT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();
    const QDir bin(session.project().binFolder());
    const QString goldens = QDir(test::dataDir()).filePath(QStringLiteral("compiler/frames/"));
    // The bins must equal the goldens byte for byte.
    EXPECT_EQ(test::readAll(bin.filePath(QStringLiteral("bank1.bin"))),
              test::readAll(goldens + QStringLiteral("j1939_6_bank1.bin")));
    EXPECT_EQ(test::readAll(bin.filePath(QStringLiteral("bank2.bin"))),
              test::readAll(goldens + QStringLiteral("j1939_6_bank2.bin")));
}

// For models 14, 32 and 28, the frame windows exist, both buttons are enabled, and the receive
// button opens the model's receive window. Model 1 gets neither window.
TEST(FrameWindows, MainWindowOpensTheModelsTwoWindows)
{
    struct Case
    {
        ModelType type;
        const char *receive;
        const char *transmit;
        const char *receiveWindow;
    } cases[] = {
        {14, "Btn_J1939_Rec_Frame", "Btn_J1939_Send_Frame", "FJ1939_Rec_Frames"},
        {32, "Btn_J1939_Rec_Frame", "Btn_J1939_Send_Frame", "FJ1939_Rec_Frames"},
        {28, "Btn_NMEA_Rec_Frame", "Btn_NMEA_Send_Frame", "FNMEA_Rec_Frames"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        test::TempWorkspace workspace;
        // The project folder is made before the session starts, so openProject finds it.
        workspace.makeProject(QStringLiteral("P"));
        Session session(c.type, workspace.path());
        test::RecordingNotifier notifier;
        WindowSet windows(session, notifier); // starts the session
        // Opened after WindowSet, because constructing WindowSet starts the session.
        session.openProject(QStringLiteral("P"));
        TFTessaroFirmWare &main = windows.mainWindow();
        main.show();
        ASSERT_NE(windows.frameReceive(), nullptr);
        auto *receive = main.findChild<QPushButton *>(QString::fromLatin1(c.receive));
        auto *transmit = main.findChild<QPushButton *>(QString::fromLatin1(c.transmit));
        ASSERT_NE(receive, nullptr);
        ASSERT_NE(transmit, nullptr);
        EXPECT_TRUE(receive->isEnabled());
        EXPECT_TRUE(transmit->isEnabled());
        QString shown;
        test::whenModal([&shown](QWidget *dialog) {
            shown = dialog->objectName();
            // Rejected so the modal returns and the loop can go on.
            qobject_cast<QDialog *>(dialog)->reject();
        });
        QTest::mouseClick(receive, Qt::LeftButton);
        EXPECT_EQ(shown, QString::fromLatin1(c.receiveWindow)) << notifier.errors.join(u'\n').toStdString();
    }
    // Other models have no frame windows.
    test::TempWorkspace workspace;
    Session session(1, workspace.path());
    test::RecordingNotifier notifier;
    WindowSet windows(session, notifier);
    EXPECT_EQ(windows.frameReceive(), nullptr);
    EXPECT_EQ(windows.frameTransmit(), nullptr);
}

} // namespace
