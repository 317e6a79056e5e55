/*
 * Drives the parameter window through its real widgets for every model type and checks what OK
 * writes to ParGen.xml. Saved output must equal the values layer's own serialization, or
 * hand-written expected files. Each range check must refuse OK with one message taken from the
 * session's text table and leave the file alone. WindowHarness owns a temporary workspace, a
 * session of one model type with project P open, a ScriptedNotifier that collects every box text
 * into one list, and the window. Fixtures are installed before open(), because the window loads
 * the project files when shown. The checks test turns a table of CheckCase entries, each a list of
 * Step actions, into typing, ticking and choosing before clicking OK.
 */
#include "params/par_gen_window.h"

#include "common/xml_file.h"
#include "params/pargen_values.h"
#include "project/model_catalogue.h"
#include "project/session.h"
#include "support/test_support.h"
#include "widgets/notifier.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace tessaro {
namespace {

QString windowData(const QString &name)
{
    // Fixture files for these tests live under params/window in the test data directory.
    return test::dataDir() + QStringLiteral("/params/window/") + name;
}

// Records every box in the order the window showed it and answers questions as told.
class ScriptedNotifier : public Notifier
{
public:
    // Errors and questions are appended to the same list in the order shown. warningQuestion
    // forwards to question, so both kinds are recorded and get the same answerYes reply.
    void error(QWidget *, const QString &text) override { messages.append(text); }
    bool question(QWidget *, const QString &text) override
    {
        messages.append(text);
        return answerYes;
    }
    bool warningQuestion(QWidget *parent, const QString &text) override { return question(parent, text); }

    // Refers to a list owned by the harness, which declares that list before the notifier so it
    // exists when the reference binds.
    QStringList &messages;
    bool answerYes = false;

    explicit ScriptedNotifier(QStringList &list) : messages(list) {}
};

// One project of one model type, its window, and every message box the window showed.
class WindowHarness
{
public:
    // The session is built from workspace.path() in the initializer list, which relies on
    // workspace being declared first. The window is created only after P is open.
    explicit WindowHarness(ModelType type) : session(type, workspace.path()), notifier(messages)
    {
        session.openProjectFolder(workspace.makeProject(QStringLiteral("P")));
        window = std::make_unique<TFParGen>(session, notifier);
    }

    QString parGenPath() const { return session.project().filePath(QStringLiteral("ParGen.xml")); }
    QString projectFile(const QString &name) const { return session.project().folder() + u'/' + name; }
    // Copies a fixture's bytes into the project folder, under ParGen.xml unless another name is
    // given.
    void installFile(const QString &fixture, const QString &name = QStringLiteral("ParGen.xml")) const
    {
        test::writeAll(projectFile(name), test::readAll(windowData(fixture)));
    }

    void open()
    {
        window->show();
        // Processes pending events so that the shown window's layout and loaded values are in
        // place before a test reads them.
        QApplication::processEvents();
    }

    template <typename T>
    T *find(const QString &name) const
    {
        T *widget = window->findChild<T *>(name);
        // A missing widget is recorded as a failure but still returned as null. type, tick and
        // choose guard against null; direct callers dereference it.
        EXPECT_NE(widget, nullptr) << name.toStdString();
        return widget;
    }

    // Replaces a field's text the way a user does: select everything, type.
    void type(const QString &name, const QString &text)
    {
        // Going through key events means validators, length limits, lower-casing and dot handling
        // all apply, just as for a user.
        QLineEdit *edit = find<QLineEdit>(name);
        if (!edit)
            return;
        edit->setFocus();
        edit->selectAll();
        // With empty text, Delete removes the selected contents, leaving the field blank.
        if (text.isEmpty())
            QTest::keyClick(edit, Qt::Key_Delete);
        else
            QTest::keyClicks(edit, text);
    }
    void tick(const QString &name, bool on)
    {
        // Clicks only when the state differs, so ticking an already ticked box is a no-op. The
        // click lands 6 pixels in from the left, vertically centred.
        if (auto *check = find<QCheckBox>(name); check && check->isChecked() != on)
            QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    }
    void choose(const QString &name, int index)
    {
        // Sets the index directly. The window sees currentIndexChanged only if the index actually
        // changes.
        if (auto *list = find<QComboBox>(name))
            list->setCurrentIndex(index);
    }
    void clickOk() { QTest::mouseClick(find<QPushButton>(QStringLiteral("Btn_OK")), Qt::LeftButton); }
    void clickCancel() { QTest::mouseClick(find<QPushButton>(QStringLiteral("Btn_Cancel")), Qt::LeftButton); }

    test::TempWorkspace workspace;
    Session session;
    QStringList messages;
    ScriptedNotifier notifier;
    std::unique_ptr<TFParGen> window;
};

// Returns empty bytes when the file is missing, and trims surrounding whitespace so comparisons
// ignore a trailing newline.
QByteArray fileText(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll().trimmed();
}

// --- Whole files: every model type, from the defaults and from a file ------------------------

TEST(ParGenWindow, EveryModelSavesItsDefaultsUnchanged)
{
    // Each model gets a fresh harness with no ParGen.xml. OK must write exactly the serialized
    // new-project defaults, close the window and accept. Type 20 is the one exception.
    for (ModelType type : catalogue::allModelTypes()) {
        SCOPED_TRACE(type);
        WindowHarness h(type);
        h.open();
        h.clickOk();
        if (type == 20) {
            // Its sizes start above what it accepts: the user must lower them first.
            EXPECT_EQ(h.messages, QStringList{h.session.text(922)});
            EXPECT_TRUE(h.window->isVisible());
            EXPECT_FALSE(QFile::exists(h.parGenPath()));
            continue;
        }
        EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(u'|').toStdString();
        EXPECT_FALSE(h.window->isVisible());
        EXPECT_EQ(h.window->result(), QDialog::Accepted);
        EXPECT_EQ(fileText(h.parGenPath()), serializeXml(parGenDocument(type, newProjectParGen(type))).trimmed());
    }
}

// A file holding valid, non-default values for the keys of every model: each model's window
// must write back exactly what it read (names of station in lower case).
TEST(ParGenWindow, EveryModelWritesBackWhatItRead)
{
    for (ModelType type : catalogue::allModelTypes()) {
        SCOPED_TRACE(type);
        WindowHarness h(type);
        h.installFile(QStringLiteral("all_models.xml"));
        Result<ParGenValues> read = loadParGen(type, h.parGenPath());
        ASSERT_TRUE(read.ok());
        ParGenValues expected = read.value();
        // The window shows and saves station names in lower case, so the expected values are
        // lowered to match.
        if (expected.contains(u"PROFINET_NAME_STA"))
            expected.setValue(QStringLiteral("PROFINET_NAME_STA"), expected.value(u"PROFINET_NAME_STA").toLower());
        h.open();
        // Loading the file must not count as a change.
        EXPECT_FALSE(h.window->isChanged());
        h.clickOk();
        EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(u'|').toStdString();
        EXPECT_EQ(fileText(h.parGenPath()), serializeXml(parGenDocument(type, expected)).trimmed());
    }
}

// The same fixture against files written out by hand for a few models.
TEST(ParGenWindow, WrittenFileMatchesHandWrittenFile)
{
    // For these four types the output is compared with expected_typeN.xml. Converting to
    // std::string makes a mismatch print as readable text.
    for (ModelType type : {1, 10, 18, 21}) {
        SCOPED_TRACE(type);
        WindowHarness h(type);
        h.installFile(QStringLiteral("all_models.xml"));
        h.open();
        h.clickOk();
        EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(u'|').toStdString();
        EXPECT_EQ(fileText(h.parGenPath()).toStdString(),
                  fileText(windowData(QStringLiteral("expected_type%1.xml").arg(type))).toStdString());
    }
}

// --- The checks through the controls ---------------------------------------------------------

struct Step
{
    // Type replaces a field's text, Tick and Untick both go through tick() with on set
    // accordingly, and Choose sets a list index.
    enum Kind { Type, Tick, Untick, Choose } kind;
    const char *name;
    QString text;
    int index = 0;
};

Step typeIn(const char *name, const char *text)
{
    // Builds a Step through aggregate initialization; index keeps its default of 0.
    return {Step::Type, name, QString::fromUtf8(text)};
}
Step tickOn(const char *name)
{
    return {Step::Tick, name, {}};
}
Step tickOff(const char *name)
{
    return {Step::Untick, name, {}};
}
Step chooseEntry(const char *name, int index)
{
    // Only Choose steps carry an index; the text stays empty.
    return {Step::Choose, name, {}, index};
}

struct CheckCase
{
    // Used as the trace label for each case.
    const char *what;
    ModelType type;
    std::vector<Step> steps;
    // Otherwise, the index of the session text that must be the only message.
    int entry;                       // -1: accepted and written
    const char *suffix;              // number appended to the message
    const char *tableFile = nullptr; // ModbusM_SetAccess.xml fixture
};

TEST(ParGenWindow, ChecksRunOnOkThroughTheControls)
{
    // Cases sit in pairs around a limit. For type 1 with 20 output bytes, diagnostic address 13 is
    // refused with a message ending in "12" and address 12 is accepted. For type 4 with 20 output
    // bytes, address 20 is refused with "19". With the 17-row table and 10 input bytes, polls
    // address 8 is refused with "7" and address 7 is accepted. Cases with no table file use no
    // ModbusM_SetAccess.xml.
    const CheckCase cases[] = {
        {"octet 256 on a PROFINET model", 1, {typeIn("E_IP1", "256")}, 152, ""},
        {"mask octet 3", 1, {typeIn("E_SM3", "x")}, 158, ""},
        {"octet 256 on an SNMP agent", 18, {typeIn("E_IP1", "256")}, 865, ""},
        {"gateway empty while not used", 1, {tickOff("CB_GAT"), typeIn("E_GAT1", ""), typeIn("E_GAT4", "")}, -1, ""},
        {"gateway empty while used", 1, {tickOn("CB_GAT"), typeIn("E_GAT2", "")}, 161, ""},
        {"tunnelling port 34963", 0, {typeIn("E_Port", "34963")}, 164, ""},
        {"tunnelling port 0", 0, {typeIn("E_Port", "0")}, 164, ""},
        {"tunnelling port 70000", 0, {typeIn("E_Port", "70000")}, 164, ""},
        {"tunnelling port in hex", 0, {typeIn("E_Port", "0x7D1")}, -1, ""},
        {"agent tunnelling port 34962", 15, {typeIn("E_Port", "34962")}, 877, ""},
        {"diagnostic address beyond out - 8",
         1,
         {typeIn("E_NB_OUT", "20"), tickOn("CB_Diagnostic"), typeIn("E_Diagnostic_Address", "13")},
         712,
         "12"},
        {"diagnostic address at out - 8",
         1,
         {typeIn("E_NB_OUT", "20"), tickOn("CB_Diagnostic"), typeIn("E_Diagnostic_Address", "12")},
         -1,
         ""},
        {"Modbus master diagnostic address",
         4,
         {typeIn("E_NB_OUT", "20"), tickOn("CB_Diagnostic"), typeIn("E_Diagnostic_Address", "20")},
         712,
         "19"},
        {"polls address with 17 polls",
         4,
         {typeIn("E_NB_IN", "10"), tickOn("CB_Modbus_Polls"), typeIn("E_Modbus_Polls_Address", "8")},
         958,
         "7",
         "ModbusM_SetAccess_17rows.xml"},
        {"polls address at the limit",
         4,
         {typeIn("E_NB_IN", "10"), tickOn("CB_Modbus_Polls"), typeIn("E_Modbus_Polls_Address", "7")},
         -1,
         "",
         "ModbusM_SetAccess_17rows.xml"},
        {"RS232 at 500000 before the time-out",
         4,
         {chooseEntry("CB_ModM_Serial", 0), chooseEntry("CB_ModM_Baudrate", 9), typeIn("E_ModM_TimeOut", "-5")},
         967,
         ""},
        {"two stop bits with EVEN", 4, {chooseEntry("CB_ModM_StopBits", 1), chooseEntry("CB_ModM_Parity", 2)}, 960, ""},
        {"two stop bits with NONE", 4, {chooseEntry("CB_ModM_StopBits", 1), chooseEntry("CB_ModM_Parity", 0)}, -1, ""},
        {"triggered SDO with 9 input bytes", 8, {tickOn("CB_CANopen_Triggered_SDO"), typeIn("E_NB_IN", "9")}, 993, ""},
        {"triggered SDO input address",
         8,
         {tickOn("CB_CANopen_Triggered_SDO"), typeIn("E_NB_IN", "10"), typeIn("E_CANopen_TSDO_Input", "1")},
         994,
         "0"},
        {"heartbeat 9 without triggered SDO", 8, {typeIn("E_CANopen_HeartBeat", "9")}, 1832, ""},
        {"heartbeat 30001", 24, {typeIn("E_CANopen_HeartBeat", "30001")}, 1832, ""},
        {"Ethernet TCP port 34964", 31, {typeIn("E_ETH_TCP_Port", "34964")}, -1, ""},
        {"Ethernet TCP port 36964", 31, {typeIn("E_ETH_TCP_Port", "36964")}, 1823, ""},
        {"Modbus TCP slave port equal to the PROFINET port", 12, {typeIn("E_MTCPS_Port", "34964")}, 653, ""},
        {"Modbus TCP master octet", 11, {typeIn("E_MTCPM_SM4", "300")}, 726, ""},
        {"type 20 after lowering the sizes", 20, {typeIn("E_NB_IN", "1023"), typeIn("E_NB_OUT", "1")}, -1, ""},
        {"type 20 SNMP box pass phrase",
         20,
         {typeIn("E_NB_IN", "100"), typeIn("E_NB_OUT", "100"), chooseEntry("CB_SNMP_Version", 2),
          chooseEntry("CB_SNMP_Security_Level", 2), typeIn("E_SNMP_Privacy", "abcdefghijklmnopq")},
         -1,
         ""}, // typing stops at 15 characters
        {"DMX channel 513", 22, {typeIn("E_DMX_Channel", "513")}, 939, ""},
        {"hex pass phrase of odd length",
         30,
         {chooseEntry("CB_Version", 2), chooseEntry("CB_Security_Level", 2), chooseEntry("CB_Privacy_Mode", 1),
          tickOn("CB_Hex"), typeIn("E_Privacy", "ABC")},
         1801,
         ""},
        {"hex pass phrase with G",
         30,
         {chooseEntry("CB_Version", 2), chooseEntry("CB_Security_Level", 2), chooseEntry("CB_Privacy_Mode", 1),
          tickOn("CB_Hex"), typeIn("E_Privacy", "0G")},
         1802,
         ""},
        {"pass phrase of 15 with blanks around",
         30,
         {chooseEntry("CB_Version", 2), chooseEntry("CB_Security_Level", 2), typeIn("E_Privacy", " abcdefghijklm ")},
         -1,
         ""},
        {"30 hex characters, then Hex unticked",
         30,
         {chooseEntry("CB_Version", 2), chooseEntry("CB_Security_Level", 2), chooseEntry("CB_Privacy_Mode", 1),
          tickOn("CB_Hex"), typeIn("E_Privacy", "0123456789abcdef0123456789abcd"), tickOff("CB_Hex")},
         1803,
         ""},
    };
    // Each case gets a fresh harness, so no ticks, text or files carry over between cases. The
    // table file is installed before open() so the window sees it when shown.
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.what);
        WindowHarness h(c.type);
        if (c.tableFile)
            h.installFile(QString::fromUtf8(c.tableFile), QStringLiteral("ModbusM_SetAccess.xml"));
        h.open();
        for (const Step &step : c.steps) {
            const QString name = QString::fromUtf8(step.name);
            switch (step.kind) {
            case Step::Type:
                h.type(name, step.text);
                break;
            case Step::Tick:
            case Step::Untick:
                h.tick(name, step.kind == Step::Tick);
                break;
            case Step::Choose:
                h.choose(name, step.index);
                break;
            }
        }
        h.clickOk();
        // Accepted: no box, the file written, the window closed. Refused: exactly one message, no
        // file, the window still open.
        if (c.entry < 0) {
            EXPECT_TRUE(h.messages.isEmpty()) << h.messages.join(u'|').toStdString();
            EXPECT_TRUE(QFile::exists(h.parGenPath()));
            EXPECT_FALSE(h.window->isVisible());
        } else {
            EXPECT_EQ(h.messages, QStringList{h.session.text(c.entry) + QString::fromUtf8(c.suffix)});
            EXPECT_FALSE(QFile::exists(h.parGenPath()));
            EXPECT_TRUE(h.window->isVisible());
        }
    }
}

// A refused OK leaves both the file and the entries alone; the next OK checks again from the top.
TEST(ParGenWindow, RefusedOkKeepsFileAndEntries)
{
    WindowHarness h(1);
    // The fixture holds values the window must display untouched but refuse at OK.
    h.installFile(QStringLiteral("out_of_range_type1.xml"));
    const QByteArray before = fileText(h.parGenPath());
    h.open();
    // Out of range in the file: shown as it is, refused at OK.
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("E_NB_IN"))->text(), QStringLiteral("5000"));
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("E_Port"))->text(), QStringLiteral("34964"));
    h.clickOk();
    // The first refusal reports input size 5000 with text 166 and leaves the file's bytes as they
    // were.
    EXPECT_EQ(h.messages, QStringList{h.session.text(166)});
    EXPECT_EQ(fileText(h.parGenPath()), before);
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("E_NB_IN"))->text(), QStringLiteral("5000"));
    h.type(QStringLiteral("E_NB_IN"), QStringLiteral("10"));
    h.type(QStringLiteral("E_IP2"), QStringLiteral("999"));
    // Input size is fixed now, so the second refusal must come from the newly broken IP2 octet.
    // This shows that checking restarts from the top on every OK.
    h.clickOk();
    EXPECT_EQ(h.messages.last(), h.session.text(153));
    EXPECT_EQ(fileText(h.parGenPath()), before);
    h.type(QStringLiteral("E_IP2"), QStringLiteral("168"));
    h.clickOk();
    // The third OK passes without adding a message, so the count stays at the two refusals. The
    // saved file keeps the corrected input size and the port it already had.
    EXPECT_EQ(h.messages.size(), 2);
    EXPECT_FALSE(h.window->isVisible());
    Result<ParGenValues> saved = loadParGen(1, h.parGenPath());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->value(u"PROFINET_NB_IN"), QStringLiteral("10"));
    EXPECT_EQ(saved->value(u"PROFINET_PORT"), QStringLiteral("34964"));
}

// A list index outside its list selects nothing and is saved as "-1" unless the user picks.
TEST(ParGenWindow, ListIndexOutsideItsListSelectsNothing)
{
    WindowHarness h(1);
    // 7 lies outside the baud rate list's entries, so nothing is selected (index -1). Since the
    // user picks nothing, OK writes "-1".
    test::writeAll(h.parGenPath(), "<Par_Gen><DNETM_BAUDRATE>7</DNETM_BAUDRATE></Par_Gen>");
    h.open();
    EXPECT_EQ(h.find<QComboBox>(QStringLiteral("CB_DNETM_Baudrate"))->currentIndex(), -1);
    h.clickOk();
    Result<ParGenValues> saved = loadParGen(1, h.parGenPath());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->value(u"DNETM_BAUDRATE"), QStringLiteral("-1"));
}

TEST(ParGenWindow, MalformedFileIsReportedAndReplacedOnlyOnOk)
{
    WindowHarness h(1);
    h.installFile(QStringLiteral("malformed.xml"));
    const QByteArray before = fileText(h.parGenPath());
    // The test loads the file once itself, so it knows the exact error message the window should
    // show on open.
    const Result<ParGenValues> expectedError = loadParGen(1, h.parGenPath());
    ASSERT_FALSE(expectedError.ok());
    h.open();
    EXPECT_EQ(h.messages, QStringList{expectedError.error().message});
    ASSERT_TRUE(h.window->isVisible());
    // When the file cannot be read, the fields fall back to defaults; IP4's default is 5.
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("E_IP4"))->text(), QStringLiteral("5")); // defaults
    // Cancel without a change: no question, the file stays as it was.
    h.clickCancel();
    // Cancel adds no message, so still only the load error, and the malformed file is left byte
    // for byte.
    EXPECT_EQ(h.messages.size(), 1);
    EXPECT_EQ(fileText(h.parGenPath()), before);
    h.messages.clear();
    h.open();
    h.clickOk();
    EXPECT_EQ(h.messages.size(), 1); // the reader's error again, then saved
    EXPECT_TRUE(loadParGen(1, h.parGenPath()).ok());
}

// --- Behaviour of the window ------------------------------------------------------------------

TEST(ParGenWindow, CancelAsksOnlyAfterAChange)
{
    // Cancel without a change closes at once, asks nothing and rejects the dialog.
    WindowHarness h(1);
    h.installFile(QStringLiteral("all_models.xml"));
    const QByteArray before = fileText(h.parGenPath());
    h.open();
    h.clickCancel();
    EXPECT_TRUE(h.messages.isEmpty());
    EXPECT_FALSE(h.window->isVisible());
    EXPECT_EQ(h.window->result(), QDialog::Rejected);

    // Changed and changed back: still asked.
    h.open();
    // Changing IP4 and typing the old value back still counts as changed, so Cancel asks text 187.
    // With the answer No, the window stays open.
    h.type(QStringLiteral("E_IP4"), QStringLiteral("9"));
    h.type(QStringLiteral("E_IP4"), QStringLiteral("3"));
    EXPECT_TRUE(h.window->isChanged());
    h.notifier.answerYes = false;
    h.clickCancel();
    EXPECT_EQ(h.messages, QStringList{h.session.text(187)});
    EXPECT_TRUE(h.window->isVisible());
    h.type(QStringLiteral("E_IP4"), QStringLiteral("77"));
    // Escape goes through the same cancel path. With the answer Yes, the window closes and nothing
    // is saved.
    h.notifier.answerYes = true;
    QTest::keyClick(h.window.get(), Qt::Key_Escape);
    EXPECT_FALSE(h.window->isVisible());
    EXPECT_EQ(fileText(h.parGenPath()), before);

    // The next showing starts from the file again.
    h.open();
    // The reopened window shows the file's IP4 value 3 rather than the discarded 77, and counts as
    // unchanged.
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("E_IP4"))->text(), QStringLiteral("3"));
    EXPECT_FALSE(h.window->isChanged());
}

TEST(ParGenWindow, SnmpRowsAppearStepByStep)
{
    // Type 17 starts from defaults, and a new project begins at SNMP version 3.
    WindowHarness h(17);
    h.open();
    auto *version = h.find<QComboBox>(QStringLiteral("CB_Version"));
    auto *user = h.find<QLineEdit>(QStringLiteral("E_User"));
    auto *authority = h.find<QLineEdit>(QStringLiteral("E_Authority"));
    auto *privacy = h.find<QLineEdit>(QStringLiteral("E_Privacy"));
    auto *hex = h.find<QCheckBox>(QStringLiteral("CB_Hex"));
    // Map type 0 hides the SNMP rows. Its height is the baseline, and map type 1 must grow the
    // window beyond it.
    h.choose(QStringLiteral("CB_Map_Type"), 0);
    EXPECT_FALSE(version->isVisible());
    const int fixedHeight = h.window->height();
    h.choose(QStringLiteral("CB_Map_Type"), 1);
    EXPECT_TRUE(version->isVisible());
    EXPECT_TRUE(user->isVisible()); // version 3 in a new project
    EXPECT_FALSE(authority->isVisible());
    EXPECT_GT(h.window->height(), fixedHeight);
    h.choose(QStringLiteral("CB_Version"), 0);
    EXPECT_FALSE(user->isVisible());
    // Version index 2 with security level 1 shows the authority row; level 2 also shows the
    // privacy row. Under DES the Hex box stays hidden.
    h.choose(QStringLiteral("CB_Version"), 2);
    h.choose(QStringLiteral("CB_Security_Level"), 1);
    EXPECT_TRUE(authority->isVisible());
    EXPECT_FALSE(privacy->isVisible());
    h.choose(QStringLiteral("CB_Security_Level"), 2);
    EXPECT_TRUE(privacy->isVisible());
    EXPECT_FALSE(hex->isVisible()); // DES
    const int wideField = privacy->width();

    // AES with Hex: 30 characters; back to DES: Hex hidden, 15 again, longer text stays.
    h.choose(QStringLiteral("CB_Privacy_Mode"), 1);
    EXPECT_TRUE(hex->isVisible());
    EXPECT_LT(privacy->width(), wideField);
    EXPECT_LE(privacy->geometry().right(), hex->parentWidget()->width());
    EXPECT_GE(privacy->x(), hex->geometry().right());
    h.tick(QStringLiteral("CB_Hex"), true);
    // With Hex ticked, a 32-character entry is cut to 30.
    h.type(QStringLiteral("E_Privacy"), QStringLiteral("0123456789abcdef0123456789abcdef"));
    EXPECT_EQ(privacy->text(), QStringLiteral("0123456789abcdef0123456789abcd"));
    // Back under DES the field regains its width and keeps 30 characters. It accepts no more
    // input, and fresh typing is cut at 15.
    h.choose(QStringLiteral("CB_Privacy_Mode"), 0);
    EXPECT_FALSE(hex->isVisible());
    EXPECT_EQ(privacy->width(), wideField);
    EXPECT_EQ(privacy->text().size(), 30);
    QTest::keyClicks(privacy, QStringLiteral("z"));
    EXPECT_EQ(privacy->text().size(), 30);
    h.type(QStringLiteral("E_Privacy"), QStringLiteral("abcdefghijklmnopqrst"));
    EXPECT_EQ(privacy->text(), QStringLiteral("abcdefghijklmno"));
}

TEST(ParGenWindow, CollapsedBoxMovesTheNextUpAndStaysCollapsed)
{
    WindowHarness h(1);
    h.open();
    auto *ethernet = h.find<QGroupBox>(QStringLiteral("GB_PROFINET"));
    auto *protocol = h.find<QGroupBox>(QStringLiteral("GB_DNET_Master"));
    // Eight rows in the Ethernet box, two in the DeviceNet box, 34 pixels apart.
    EXPECT_EQ(ethernet->geometry(), QRect(8, 70, 296, 24 + 7 * 34 + 21 + 15));
    EXPECT_EQ(protocol->geometry(), QRect(8, 70 + 298 + 6, 296, 24 + 34 + 21 + 15));
    EXPECT_EQ(h.window->size(), QSize(312, 374 + 94 + 54));
    EXPECT_EQ(h.find<QPushButton>(QStringLiteral("Btn_OK"))->y(), 374 + 94 + 13);

    QTest::mouseClick(h.find<QToolButton>(QStringLiteral("Btn_GB_PROFINET_Collapse")), Qt::LeftButton);
    // Collapsed, the Ethernet box is 26 high, so the DeviceNet box moves to 102 and the window
    // shrinks to 102 + 94 + 54 = 250.
    EXPECT_EQ(ethernet->height(), 26);
    EXPECT_EQ(protocol->y(), 70 + 26 + 6);
    EXPECT_EQ(h.window->height(), 102 + 94 + 54);
    EXPECT_FALSE(h.find<QLineEdit>(QStringLiteral("E_IP1"))->isVisible());
    EXPECT_FALSE(h.window->isBoxExpanded(QStringLiteral("GB_PROFINET")));

    // The collapsed state survives Cancel and reopening, and only the Expand button shows.
    // Expanding restores 298 and 522.
    h.clickCancel();
    h.open();
    EXPECT_EQ(ethernet->height(), 26);
    EXPECT_TRUE(h.find<QToolButton>(QStringLiteral("Btn_GB_PROFINET_Expand"))->isVisible());
    QTest::mouseClick(h.find<QToolButton>(QStringLiteral("Btn_GB_PROFINET_Expand")), Qt::LeftButton);
    EXPECT_EQ(ethernet->height(), 298);
    EXPECT_EQ(h.window->height(), 374 + 94 + 54);
}

TEST(ParGenWindow, DotMovesToTheNextOctetField)
{
    WindowHarness h(1);
    h.open();
    h.window->activateWindow();
    auto *ip1 = h.find<QLineEdit>(QStringLiteral("E_IP1"));
    ip1->setFocus();
    ip1->selectAll();
    // The dot is not inserted into the field; it only moves focus to the next octet field.
    QTest::keyClicks(ip1, QStringLiteral("10."));
    EXPECT_EQ(ip1->text(), QStringLiteral("10"));
    EXPECT_TRUE(h.find<QLineEdit>(QStringLiteral("E_IP2"))->hasFocus());

    // The gateway fields are off while "GATEWAY" is not ticked: the dot goes nowhere.
    h.tick(QStringLiteral("CB_GAT"), false);
    auto *sm4 = h.find<QLineEdit>(QStringLiteral("E_SM4"));
    sm4->setFocus();
    QTest::keyClick(sm4, Qt::Key_Period);
    EXPECT_TRUE(sm4->hasFocus());
    EXPECT_FALSE(sm4->text().contains(u'.'));
    h.tick(QStringLiteral("CB_GAT"), true);
    sm4->setFocus();
    QTest::keyClick(sm4, Qt::Key_Period);
    EXPECT_TRUE(h.find<QLineEdit>(QStringLiteral("E_GAT1"))->hasFocus());
    auto *gat4 = h.find<QLineEdit>(QStringLiteral("E_GAT4"));
    gat4->setFocus();
    // In the last gateway field there is no next field: every dot is swallowed and focus stays
    // put.
    QTest::keyClicks(gat4, QStringLiteral(".1."));
    EXPECT_TRUE(gat4->hasFocus());
    EXPECT_FALSE(gat4->text().contains(u'.'));
}

TEST(ParGenWindow, TriggeredSdoAddressesSwallowTheDot)
{
    WindowHarness h(8);
    h.open();
    h.tick(QStringLiteral("CB_CANopen_Triggered_SDO"), true);
    auto *input = h.find<QLineEdit>(QStringLiteral("E_CANopen_TSDO_Input"));
    input->setFocus();
    input->selectAll();
    // In these address fields the dot is dropped without moving focus, so "1.2" becomes "12".
    QTest::keyClicks(input, QStringLiteral("1.2"));
    EXPECT_EQ(input->text(), QStringLiteral("12"));
    EXPECT_TRUE(input->hasFocus());
}

// Rows the window hides keep their values and are saved with them.
TEST(ParGenWindow, HiddenRowsKeepTheirValues)
{
    // The fixture gives type 17 SNMP version 3 values. Hiding them with map type 0 must not clear
    // them, so they are saved unchanged.
    WindowHarness h(17);
    h.installFile(QStringLiteral("all_models.xml"));
    h.open();
    h.choose(QStringLiteral("CB_Map_Type"), 0);
    EXPECT_FALSE(h.find<QComboBox>(QStringLiteral("CB_Version"))->isVisible());
    h.clickOk();
    ASSERT_TRUE(h.messages.isEmpty()) << h.messages.join(u'|').toStdString();
    Result<ParGenValues> saved = loadParGen(17, h.parGenPath());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->value(u"SNMP_MapType"), QStringLiteral("0"));
    EXPECT_EQ(saved->value(u"SNMP_VER3_USER"), QStringLiteral("operator"));
    EXPECT_EQ(saved->value(u"SNMP_VER3_PRIVACY"), QStringLiteral("0a1B2c3D"));
    EXPECT_EQ(saved->value(u"SNMP_VER3_PRIVACY_HEX"), QStringLiteral("1"));
}

TEST(ParGenWindow, NamesOfStationAreLowerCase)
{
    WindowHarness h(20);
    // Mixed-case names in the file are lowered when shown. Typing is lowered too and cut at 15
    // characters.
    test::writeAll(h.parGenPath(), "<Par_Gen><PROFINET_NAME_STA>Plant-B</PROFINET_NAME_STA>"
                                   "<SNMP_Name_of_Station>SnmpX</SNMP_Name_of_Station></Par_Gen>");
    h.open();
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("E_Name_Sta"))->text(), QStringLiteral("plant-b"));
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("E_SNMP_Name_Sta"))->text(), QStringLiteral("snmpx"));
    h.type(QStringLiteral("E_Name_Sta"), QStringLiteral("AbC"));
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("E_Name_Sta"))->text(), QStringLiteral("abc"));
    h.type(QStringLiteral("E_Name_Sta"), QStringLiteral("abcdefghijklmnopq"));
    EXPECT_EQ(h.find<QLineEdit>(QStringLiteral("E_Name_Sta"))->text(), QStringLiteral("abcdefghijklmno"));
}

TEST(ParGenWindow, BytesUsedAutomationOfTheMBusModel)
{
    WindowHarness h(10);
    // The fixture is installed under M_Bus.xml; the 14 that auto-calculation fills in below is
    // read from it.
    h.installFile(QStringLiteral("M_Bus_14bytes.xml"), QStringLiteral("M_Bus.xml"));
    h.open();
    auto *autoCalc = h.find<QCheckBox>(QStringLiteral("CB_Auto_Calc"));
    auto *nbOut = h.find<QLineEdit>(QStringLiteral("E_NB_OUT"));
    auto *single = h.find<QRadioButton>(QStringLiteral("RB_Single_Slave_Mode"));
    auto *normal = h.find<QRadioButton>(QStringLiteral("RB_Normal_Mode"));
    EXPECT_TRUE(normal->isChecked());
    EXPECT_TRUE(nbOut->isEnabled());

    // In single slave mode, ticking auto-calculation is refused with text 859. The box stays
    // unticked and the output field stays editable.
    QTest::mouseClick(single, Qt::LeftButton, {}, QPoint(6, single->height() / 2));
    ASSERT_TRUE(single->isChecked());
    h.tick(QStringLiteral("CB_Auto_Calc"), true);
    EXPECT_EQ(h.messages, QStringList{h.session.text(859)});
    EXPECT_FALSE(autoCalc->isChecked());
    EXPECT_TRUE(nbOut->isEnabled());

    // In normal mode, auto-calculation locks the output field and fills in 14 from the M-Bus file.
    QTest::mouseClick(normal, Qt::LeftButton, {}, QPoint(6, normal->height() / 2));
    h.tick(QStringLiteral("CB_Auto_Calc"), true);
    EXPECT_TRUE(autoCalc->isChecked());
    EXPECT_FALSE(nbOut->isEnabled());
    EXPECT_EQ(nbOut->text(), QStringLiteral("14"));

    // Switching to single slave while auto-calculation is on is refused with text 858, and normal
    // mode stays selected.
    QTest::mouseClick(single, Qt::LeftButton, {}, QPoint(6, single->height() / 2));
    EXPECT_EQ(h.messages.last(), h.session.text(858));
    EXPECT_TRUE(normal->isChecked());

    // Unticking unlocks the field. Ticking again before OK stores both the computed size and the
    // auto flag.
    h.tick(QStringLiteral("CB_Auto_Calc"), false);
    EXPECT_TRUE(nbOut->isEnabled());
    h.tick(QStringLiteral("CB_Auto_Calc"), true);
    h.clickOk();
    Result<ParGenValues> saved = loadParGen(10, h.parGenPath());
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved->value(u"PROFINET_NB_OUT"), QStringLiteral("14"));
    EXPECT_EQ(saved->value(u"PROFINET_AUTO_CALC_BYTE"), QStringLiteral("1"));
}

TEST(ParGenWindow, WindowAboveTheScreenMovesDownWhenActivated)
{
    WindowHarness h(1);
    h.open();
    const int screenTop = h.window->screen()->availableGeometry().top();
    // Another window is made active first, so activating the parameter window afterwards is a real
    // activation.
    QWidget other;
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // The window is placed 200 pixels above the screen's available top. Activation must bring its
    // frame top back to at least that top.
    h.window->move(40, screenTop - 200);
    h.window->activateWindow();
    QApplication::setActiveWindow(h.window.get());
    EXPECT_TRUE(QTest::qWaitForWindowActive(h.window.get()));
    QApplication::processEvents();
    EXPECT_GE(h.window->frameGeometry().top(), screenTop);
}

TEST(ParGenWindow, LanguageChangeReappliesTexts)
{
    // For type 18 the Ethernet box is titled SNMP, and the software code label shows the catalogue
    // record's configurator code.
    WindowHarness h(18);
    h.open();
    EXPECT_EQ(h.window->windowTitle(), QStringLiteral("Set Communication"));
    EXPECT_EQ(h.find<QGroupBox>(QStringLiteral("GB_PROFINET"))->title(), QStringLiteral(" SNMP "));
    EXPECT_EQ(h.find<QLabel>(QStringLiteral("L_SW_Code"))->text(), catalogue::record(18).configuratorCode);
    // Set_Lang re-reads the session's text table, so changing entries 86, 114, 149 and 978 must
    // show up in the title, the Modbus master box, OK and the collapse tooltip.
    h.session.texts().setText(86, QStringLiteral("Kommunikation"));
    h.session.texts().setText(114, QStringLiteral(" Modbus-Master "));
    h.session.texts().setText(149, QStringLiteral("Gut"));
    h.session.texts().setText(978, QStringLiteral("Zuklappen"));
    h.window->Set_Lang();
    EXPECT_EQ(h.window->windowTitle(), QStringLiteral("Kommunikation"));
    EXPECT_EQ(h.find<QGroupBox>(QStringLiteral("GB_Modbus_Master"))->title(), QStringLiteral(" Modbus-Master "));
    EXPECT_EQ(h.find<QPushButton>(QStringLiteral("Btn_OK"))->text(), QStringLiteral("Gut"));
    EXPECT_EQ(h.find<QToolButton>(QStringLiteral("Btn_GB_PROFINET_Collapse"))->toolTip(), QStringLiteral("Zuklappen"));
}

// The window built without a notifier shows real boxes: found while open and answered, so
// nothing blocks.
TEST(ParGenWindow, RealMessageBoxCanBeAnswered)
{
    test::TempWorkspace workspace;
    Session session(1, workspace.path());
    session.openProjectFolder(workspace.makeProject(QStringLiteral("P")));
    // Built without a notifier, so the window shows a real modal QMessageBox.
    TFParGen window(session);
    window.show();
    auto *ip1 = window.findChild<QLineEdit *>(QStringLiteral("E_IP1"));
    ASSERT_NE(ip1, nullptr);
    ip1->selectAll();
    // 300 is out of range for an octet, so OK will raise a box.
    QTest::keyClicks(ip1, QStringLiteral("300"));
    QString shown;
    // The zero-delay timer runs once the modal box's own event loop starts processing events. It
    // reads the box text and clicks Ok, so the click on OK returns.
    QTimer::singleShot(0, [&shown] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            shown = box->text();
            box->button(QMessageBox::Ok)->click();
        }
    });
    QTest::mouseClick(window.findChild<QPushButton *>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    // The real box showed text 152, and the refused OK left the window open.
    EXPECT_EQ(shown, session.text(152));
    EXPECT_TRUE(window.isVisible());
}

TEST(ParGenWindow, RendersToPng)
{
    // Beside the test binary, in the build tree.
    const QString folder = QCoreApplication::applicationDirPath() + QStringLiteral("/par_gen_window_png");
    // One image per listed type, all filled from the same fixture. Type 21 is also saved with its
    // first box collapsed.
    QDir().mkpath(folder);
    for (ModelType type : {0, 1, 3, 4, 6, 8, 10, 11, 12, 13, 15, 18, 20, 21, 22, 31}) {
        SCOPED_TRACE(type);
        WindowHarness h(type);
        h.installFile(QStringLiteral("all_models.xml"));
        h.open();
        const QString path = folder + QStringLiteral("/type%1.png").arg(type);
        EXPECT_TRUE(h.window->grab().save(path));
        if (type == 21) {
            QTest::mouseClick(h.find<QToolButton>(QStringLiteral("Btn_GB_PROFINET_Collapse")), Qt::LeftButton);
            EXPECT_TRUE(h.window->grab().save(folder + QStringLiteral("/type21_collapsed.png")));
        }
    }
}

} // namespace
} // namespace tessaro
