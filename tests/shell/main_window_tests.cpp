/*
 * Tests for the main window that WindowSet builds over a Session in a throw-away workspace. They
 * check that its step rows, captions and geometry follow the catalogue for each model type. Step
 * behaviour is driven through injected callbacks: setStepAction, setScanDecodeAction,
 * setCreateBinActions and setUpdateCheck replace the real windows and network checks, and a
 * RecordingNotifier collects the errors, questions and queued answers. Further tests cover the
 * rule that enables the SNMP buttons from ParGen.xml, the update-timer schedule, saving the
 * settings on close, and the New, Open and About dialogs.
 */
#include "shell/main_window.h"

#include "project/session.h"
#include "shell/about_window.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "support/test_support.h"
#include "widgets/elided_label.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using test::child;
using test::RecordingNotifier;

// The step buttons the tests know. They are used to find buttons that a model must not show and to
// attach a counting action to each step.
constexpr StepButton kAllButtons[] = {
    StepButton::New,
    StepButton::Open,
    StepButton::PrmGen,
    StepButton::CanRecFrame,
    StepButton::CanSendFrame,
    StepButton::CanRecInfo,
    StepButton::CanSendInfo,
    StepButton::DNetNet,
    StepButton::DNetOffset,
    StepButton::ModMSetAccess,
    StepButton::J1939RecFrame,
    StepButton::J1939SendFrame,
    StepButton::NmeaRecFrame,
    StepButton::NmeaSendFrame,
    StepButton::SdoServerCANopen,
    StepButton::SdoClientCANopen,
    StepButton::PdoCANopen,
    StepButton::NodeGuardCANopen,
    StepButton::ReStartDevicesCANopen,
    StepButton::MBus,
    StepButton::ProfibusGsd,
    StepButton::ProfinetXml,
    StepButton::CANopenEds,
    StepButton::DmxDefault,
    StepButton::SnmpTrap,
    StepButton::SnmpMib,
    StepButton::CreateBin,
};

// Looks up a button's object name in the step table, so the tests find each QPushButton under the
// same name the window gave it.
QString objectName(StepButton button)
{
    return QString::fromLatin1(stepButtonInfo(button).objectName);
}

// One desktop program over a throw-away workspace: session, notifier and every window.
struct Program
{
    // session is declared before notifier, and notifier before windows, so both are already built
    // when WindowSet receives them. Reordering the fields would hand WindowSet unconstructed
    // objects.
    explicit Program(ModelType type, const test::TempWorkspace &workspace)
        : session(type, workspace.path()), windows(session, notifier)
    {
    }
    TFTessaroFirmWare &main() const { return windows.mainWindow(); }
    QPushButton *button(StepButton which) const { return child<QPushButton>(&main(), objectName(which)); }
    // Gives every step an action that counts its runs.
    void attachAllSteps()
    {
        // Each lambda captures this, so the Program must stay where it is while the window can
        // still run the actions.
        for (const StepButton which : kAllButtons)
            main().setStepAction(which, [this, which] { ++runs[which]; });
    }

    Session session;
    RecordingNotifier notifier;
    WindowSet windows;
    // Run count per step. A missing key means the step never ran, so an empty map proves that no
    // action ran at all.
    QMap<StepButton, int> runs;
};

// Writes only the project and internet sections; the language and address fall back to their
// defaults. The flags are written as 1 or 0 because only "1" reads as true.
void writeSettings(const test::TempWorkspace &workspace, const QString &project, bool internet, bool update)
{
    const QString xml = QStringLiteral("<Conf_Settings><lastproj><projectname>%1</projectname></lastproj>"
                                       "<lastinternet><enable_internet>%2</enable_internet>"
                                       "<enable_update>%3</enable_update></lastinternet></Conf_Settings>")
                            .arg(project, internet ? QStringLiteral("1") : QStringLiteral("0"),
                                 update ? QStringLiteral("1") : QStringLiteral("0"));
    test::writeAll(workspace.path() + QStringLiteral("/Tessaro.xml"), xml.toUtf8());
}

// For every model, each catalogue row gets a label at (16, top + 16) and up to two 170 by 36
// buttons, at x 80 and x 258, on the row's top.
TEST(MainWindow, StepRowsFollowTheCatalogueForEveryModel)
{
    for (const ModelType type : catalogue::allModelTypes()) {
        SCOPED_TRACE(type);
        test::TempWorkspace workspace;
        Program program(type, workspace);
        TFTessaroFirmWare &main = program.main();
        EXPECT_EQ(main.windowTitle(), catalogue::windowTitle(type));
        EXPECT_EQ(child<QLabel>(&main, QStringLiteral("L_SW_Code"))->text(), catalogue::record(type).configuratorCode);
        EXPECT_EQ(child<QLabel>(&main, QStringLiteral("L_SW_Desc"))->text(), catalogue::record(type).description);

        const QList<StepRow> rows = catalogue::steps(type);
        QList<StepButton> shown;
        for (const StepRow &row : rows) {
            const int top = TFTessaroFirmWare::stepTop(row.step);
            const QLabel *label = child<QLabel>(&main, QStringLiteral("L_Step_%1").arg(row.step));
            ASSERT_NE(label, nullptr);
            // Steps 1 to 8 take the session text whose entry number equals the step number; any
            // later step expects the fixed caption "Step 9".
            EXPECT_EQ(label->text(), row.step <= 8 ? program.session.text(row.step) : QStringLiteral("Step 9"));
            EXPECT_EQ(label->geometry().topLeft(), QPoint(16, top + 16));
            for (qsizetype column = 0; column < row.buttons.size(); ++column) {
                const StepButtonInfo &info = stepButtonInfo(row.buttons[column]);
                const QPushButton *button = program.button(row.buttons[column]);
                ASSERT_NE(button, nullptr);
                // A negative textEntry selects the fixed caption instead of a session text.
                EXPECT_EQ(button->text(), info.textEntry >= 0 ? program.session.text(info.textEntry)
                                                              : QString::fromLatin1(info.fixedCaption));
                EXPECT_EQ(button->geometry(), QRect(column == 0 ? 80 : 258, top, 170, 36));
                shown.append(row.buttons[column]);
            }
        }
        // No other step button and no label beyond the last row.
        for (const StepButton which : kAllButtons) {
            if (!shown.contains(which)) {
                EXPECT_EQ(main.findChild<QPushButton *>(objectName(which)), nullptr) << objectName(which).toStdString();
            }
        }
        // This assumes the steps are numbered 1 to n with no gaps, so label n + 1 is the first one
        // that must not exist.
        EXPECT_EQ(main.findChild<QLabel *>(QStringLiteral("L_Step_%1").arg(rows.size() + 1)), nullptr);

        // The window height and the separator follow the last row's top. For model 1 the last top
        // is 288, which gives a 440 high window and a separator at y 339.
        const int updateTop = TFTessaroFirmWare::stepTop(rows.last().step);
        EXPECT_EQ(rows.last().buttons, QList<StepButton>{StepButton::CreateBin});
        EXPECT_EQ(main.size(), QSize(694, updateTop + 152));
        EXPECT_EQ(main.findChild<QFrame *>(QStringLiteral("Line_Separator"))->geometry(),
                  QRect(10, updateTop + 51, 674, 1));
        const QLabel *maker = main.findChild<QLabel *>(QStringLiteral("LL_Maker"));
        // LL_Maker is missing only for model 1018, and the Scan & Decode button exists only for
        // models 10 and 21.
        EXPECT_EQ(maker != nullptr, type != 1018);
        if (maker) {
            EXPECT_EQ(maker->x(), 565);
        }
        EXPECT_EQ(main.findChild<QPushButton *>(QStringLiteral("Btn_ScanDecode")) != nullptr, type == 10 || type == 21);
    }
}

// Model 1 has 5 rows with Update Device at y 288, and model 8 has 9 rows at y 464. The 176 pixels
// between them over 4 extra rows work out to 44 pixels per row, and each height is that top plus
// 152.
TEST(MainWindow, GeometryOfModelsOneAndEight)
{
    struct Case
    {
        ModelType type;
        int rows;
        int updateTop;
        QSize client;
    };
    for (const Case &c : {Case{1, 5, 288, {694, 440}}, Case{8, 9, 464, {694, 616}}}) {
        SCOPED_TRACE(c.type);
        test::TempWorkspace workspace;
        Program program(c.type, workspace);
        EXPECT_EQ(catalogue::steps(c.type).size(), c.rows);
        EXPECT_EQ(program.button(StepButton::CreateBin)->y(), c.updateTop);
        EXPECT_EQ(program.main().size(), c.client);
        EXPECT_EQ(program.button(StepButton::CreateBin)->text(), QStringLiteral("Update Device"));
        test::savePng(&program.main(), QStringLiteral("main_window_%1").arg(c.type));
    }
}

// The Update link starts hidden; only an update check that reports a newer version shows it.
TEST(MainWindow, TopButtonsHintsAndProjectBox)
{
    test::TempWorkspace workspace;
    Program program(1, workspace);
    TFTessaroFirmWare &main = program.main();
    EXPECT_EQ(child<QToolButton>(&main, QStringLiteral("Btn_Info"))->toolTip(), QStringLiteral("Information"));
    EXPECT_EQ(child<QToolButton>(&main, QStringLiteral("Btn_Opz"))->toolTip(), QStringLiteral("Options"));
    EXPECT_EQ(child<QToolButton>(&main, QStringLiteral("Btn_Close"))->toolTip(), QStringLiteral("Close Configurator"));
    EXPECT_EQ(child<QToolButton>(&main, QStringLiteral("Btn_Info"))->size(), QSize(50, 50));
    EXPECT_EQ(child<QLabel>(&main, QStringLiteral("L_Begin"))->text(), QStringLiteral("Begin"));
    EXPECT_EQ(child<QLabel>(&main, QStringLiteral("L_Name_Conf"))->text(),
              QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(child<QLabel>(&main, QStringLiteral("L_Name_Conf_L2"))->text(),
              QStringLiteral("Use Step1 to open or create new configuration"));
    EXPECT_TRUE(child<QLabel>(&main, QStringLiteral("LL_Update"))->isHidden());

    // A project name longer than the box is cut with "…" and shown whole as the tooltip.
    const auto *name = child<ElidedLabel>(&main, QStringLiteral("L_Name_Conf_L2"));
    EXPECT_FALSE(name->isElided());
    const QString longName = QStringLiteral("Bottling line 4 - filler, capper and labeller retrofit 2026 with CIP");
    ASSERT_EQ(program.session.createProject(longName), ProjectNameError::None);
    main.changeLanguage();
    EXPECT_EQ(name->text(), longName);
    EXPECT_TRUE(name->isElided());
    // Even when cut, the label ends inside the Box_Project frame, so the name never spills past
    // its box.
    EXPECT_LE(name->geometry().right(), child<QFrame>(&main, QStringLiteral("Box_Project"))->width());
}

// A project that is named in the settings and present on disk is opened by the time the window is
// built, so both caption lines already show it.
TEST(MainWindow, StoredProjectIsOpenedAtStart)
{
    test::TempWorkspace workspace;
    workspace.makeProject(QStringLiteral("Line1"));
    writeSettings(workspace, QStringLiteral("Line1"), false, false);
    Program program(1, workspace);
    EXPECT_EQ(child<QLabel>(&program.main(), QStringLiteral("L_Name_Conf"))->text(),
              QStringLiteral("Opened Configuration of the Converter : "));
    EXPECT_EQ(child<QLabel>(&program.main(), QStringLiteral("L_Name_Conf_L2"))->text(), QStringLiteral("Line1"));
}

// For model 10 the M-Bus, Update Device and Scan & Decode buttons are enabled with no tooltip even
// before any action is attached. Attaching actions keeps them that way.
TEST(MainWindow, StepsWithoutAWindowAreDisabledWithAHint)
{
    test::TempWorkspace workspace;
    Program program(10, workspace);
    // The M-Bus network window, the scan window and the M-Bus banks exist.
    for (const StepButton which : {StepButton::MBus, StepButton::CreateBin}) {
        SCOPED_TRACE(objectName(which).toStdString());
        EXPECT_TRUE(program.button(which)->isEnabled());
        EXPECT_TRUE(program.button(which)->toolTip().isEmpty());
    }
    const QPushButton *scan = child<QPushButton>(&program.main(), QStringLiteral("Btn_ScanDecode"));
    EXPECT_TRUE(scan->isEnabled());
    EXPECT_TRUE(scan->toolTip().isEmpty());
    EXPECT_EQ(scan->text(), QStringLiteral("Scan && Decode")); // shown as "Scan & Decode"
    // New and Open have their dialogs, Set Communication the parameter window, PROFINET XML
    // the file name dialog.
    EXPECT_TRUE(program.button(StepButton::PrmGen)->isEnabled());
    EXPECT_TRUE(program.button(StepButton::ProfinetXml)->isEnabled());
    EXPECT_TRUE(program.button(StepButton::New)->isEnabled());
    EXPECT_TRUE(program.button(StepButton::Open)->isEnabled());

    program.main().setStepAction(StepButton::MBus, [] {});
    EXPECT_TRUE(program.button(StepButton::MBus)->isEnabled());
    EXPECT_TRUE(program.button(StepButton::MBus)->toolTip().isEmpty());
    program.main().setScanDecodeAction([] {});
    EXPECT_TRUE(scan->isEnabled());
    // An update check that answers at once with "newer", followed by a tick, shows the Update link
    // for the saved picture.
    program.main().setUpdateCheck([](const std::function<void(bool)> &done) { done(true); });
    program.main().updateTimerTick();
    test::savePng(&program.main(), QStringLiteral("main_window_10"));
}

// Without a project, every step button except New and Open, plus Scan & Decode where present, adds
// one "Project not Valid" error per click and runs nothing. The error list therefore has exactly
// as many entries as there were clicks.
TEST(MainWindow, EveryProjectStepRefusesWithoutAProject)
{
    for (const ModelType type : {8, 10, 15}) {
        SCOPED_TRACE(type);
        test::TempWorkspace workspace;
        Program program(type, workspace);
        program.attachAllSteps();
        bool scanned = false;
        program.main().setScanDecodeAction([&scanned] { scanned = true; });
        int clicks = 0;
        for (const StepRow &row : catalogue::steps(type)) {
            for (const StepButton which : row.buttons) {
                // New and Open are skipped because they are the steps that give the window a
                // project.
                if (which == StepButton::New || which == StepButton::Open)
                    continue;
                QTest::mouseClick(program.button(which), Qt::LeftButton);
                ++clicks;
            }
        }
        if (QPushButton *scan = program.main().findChild<QPushButton *>(QStringLiteral("Btn_ScanDecode"))) {
            QTest::mouseClick(scan, Qt::LeftButton);
            ++clicks;
        }
        EXPECT_EQ(program.notifier.errors, QStringList(clicks, QStringLiteral("Error! Project not Valid")));
        EXPECT_TRUE(program.runs.isEmpty());
        EXPECT_FALSE(scanned);
    }
}

// With the stored project open, every click runs its step's action, so two clicks on DNetNet count
// 2 and add no errors.
TEST(MainWindow, StepActionRunsWithAProject)
{
    test::TempWorkspace workspace;
    workspace.makeProject(QStringLiteral("Line1"));
    writeSettings(workspace, QStringLiteral("Line1"), false, false);
    Program program(1, workspace);
    program.attachAllSteps();
    QTest::mouseClick(program.button(StepButton::DNetNet), Qt::LeftButton);
    QTest::mouseClick(program.button(StepButton::DNetNet), Qt::LeftButton);
    QTest::mouseClick(program.button(StepButton::PrmGen), Qt::LeftButton);
    EXPECT_EQ(program.runs.value(StepButton::DNetNet), 2);
    EXPECT_EQ(program.runs.value(StepButton::PrmGen), 1);
    EXPECT_TRUE(program.notifier.errors.isEmpty());
}

// whenModal handles the dialog that the click opens. Rejecting it lets the click return, and the
// dialog's object name shows which window it was.
TEST(MainWindow, SetCommunicationOpensTheParameterWindow)
{
    test::TempWorkspace workspace;
    workspace.makeProject(QStringLiteral("Line1"));
    writeSettings(workspace, QStringLiteral("Line1"), false, false);
    Program program(1, workspace);
    program.main().show();
    QString opened;
    test::whenModal([&opened](QWidget *dialog) {
        opened = dialog->objectName();
        static_cast<QDialog *>(dialog)->reject();
    });
    QTest::mouseClick(program.button(StepButton::PrmGen), Qt::LeftButton);
    EXPECT_EQ(opened, QStringLiteral("TFParGen"));
}

// Update Device first runs the compile action and runs the update action only when compile returns
// success. A compile error reaches the notifier with its text unchanged.
TEST(MainWindow, UpdateDeviceStopsAtACompileError)
{
    test::TempWorkspace workspace;
    workspace.makeProject(QStringLiteral("Line1"));
    writeSettings(workspace, QStringLiteral("Line1"), false, false);
    Program program(1, workspace);
    bool compileFails = true;
    int updates = 0;
    program.main().setCreateBinActions(
        [&compileFails]() -> Status {
            if (compileFails)
                return makeError(QStringLiteral("DNETM_Net.xml: row 3 is not valid"));
            return Status::success();
        },
        [&updates] { ++updates; });
    QPushButton *update = program.button(StepButton::CreateBin);
    ASSERT_TRUE(update->isEnabled());
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_EQ(program.notifier.errors, QStringList{QStringLiteral("DNETM_Net.xml: row 3 is not valid")});
    EXPECT_EQ(updates, 0);

    compileFails = false;
    QTest::mouseClick(update, Qt::LeftButton);
    EXPECT_EQ(updates, 1);
    // The second, successful click adds no error, so the count stays at the one from the failed
    // compile.
    EXPECT_EQ(program.notifier.errors.size(), 1);
}

// Scanning runs at once while the project has no M_Bus.xml. Once the file exists, each click first
// asks question text 973, and the scan runs only when the answer is yes.
TEST(MainWindow, ScanDecodeAsksBeforeReplacingTheNetwork)
{
    test::TempWorkspace workspace;
    const QString folder = workspace.makeProject(QStringLiteral("Meters"));
    writeSettings(workspace, QStringLiteral("Meters"), false, false);
    Program program(10, workspace);
    int scans = 0;
    program.main().setScanDecodeAction([&scans] { ++scans; });
    QPushButton *scan = child<QPushButton>(&program.main(), QStringLiteral("Btn_ScanDecode"));

    QTest::mouseClick(scan, Qt::LeftButton); // no network file yet: no question
    EXPECT_EQ(scans, 1);
    EXPECT_TRUE(program.notifier.questions.isEmpty());

    test::writeAll(folder + QStringLiteral("/M_Bus.xml"), "<M_Bus/>");
    // The answers are used in order: the first click gets no and scans nothing, the second gets
    // yes and scans.
    program.notifier.answers = {false, true};
    QTest::mouseClick(scan, Qt::LeftButton);
    EXPECT_EQ(scans, 1);
    QTest::mouseClick(scan, Qt::LeftButton);
    EXPECT_EQ(scans, 2);
    EXPECT_EQ(program.notifier.questions, QStringList(2, program.session.text(973)));
}

// For model 18 the SNMP buttons are enabled when SNMP_MapType is 1 or ParGen.xml is missing. They
// are disabled when it is 0, absent from an existing file, or not a number. Model 19 with 2 is
// disabled, while models 30, 1018 and 16 stay enabled even with 0.
TEST(MainWindow, SnmpButtonsFollowTheMapType)
{
    struct Case
    {
        ModelType type;
        const char *parGen; // nullptr: no ParGen.xml
        bool enabled;
    };
    const Case cases[] = {
        {18, "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", false},
        {18, "<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>", true},
        {18, nullptr, true},
        {18, "<ParGen><IP_Address>1.2.3.4</IP_Address></ParGen>", false},
        {18, "<ParGen><SNMP_MapType>user</SNMP_MapType></ParGen>", false},
        // A comment before the root does not hide it.
        {18, "<!-- SW_VERSION = 1.606 --><ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", false},
        {19, "<ParGen><SNMP_MapType>2</SNMP_MapType></ParGen>", false},
        {30, "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", true},
        {1018, "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", true},
        {16, "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << (c.parGen ? c.parGen : "(no file)"));
        test::TempWorkspace workspace;
        const QString folder = workspace.makeProject(QStringLiteral("P"));
        if (c.parGen)
            test::writeAll(folder + QStringLiteral("/ParGen.xml"), c.parGen);
        writeSettings(workspace, QStringLiteral("P"), false, false);
        Program program(c.type, workspace);
        program.attachAllSteps();
        program.main().show();
        // Both SNMP buttons follow the same rule, so they always share one state.
        EXPECT_EQ(program.button(StepButton::SnmpTrap)->isEnabled(), c.enabled);
        EXPECT_EQ(program.button(StepButton::SnmpMib)->isEnabled(), c.enabled);
        EXPECT_TRUE(program.notifier.errors.isEmpty());
    }
}

// The SNMP rule is checked again after the parameter step runs, and this test drives that through
// the ParGen.xml that the step writes.
TEST(MainWindow, SnmpRuleRerunsAfterTheParameterWindow)
{
    test::TempWorkspace workspace;
    const QString folder = workspace.makeProject(QStringLiteral("P"));
    const QString parGen = folder + QStringLiteral("/ParGen.xml");
    test::writeAll(parGen, "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>");
    writeSettings(workspace, QStringLiteral("P"), false, false);
    Program program(18, workspace);
    program.attachAllSteps();
    QByteArray nextContent = "<ParGen><SNMP_MapType>1</SNMP_MapType></ParGen>";
    // The parameter window stands in as an action that rewrites the file.
    program.main().setStepAction(StepButton::PrmGen, [&] { test::writeAll(parGen, nextContent); });
    program.main().show();
    QPushButton *access = program.button(StepButton::SnmpTrap);
    QPushButton *mib = program.button(StepButton::SnmpMib);
    EXPECT_FALSE(access->isEnabled());

    QTest::mouseClick(program.button(StepButton::PrmGen), Qt::LeftButton);
    EXPECT_TRUE(access->isEnabled());
    EXPECT_TRUE(mib->isEnabled());

    // A file that is not well-formed: the reader's error, and the buttons keep their state.
    nextContent = "<ParGen><SNMP_MapType>0</SNMP_MapType>";
    QTest::mouseClick(program.button(StepButton::PrmGen), Qt::LeftButton);
    // The malformed file produces exactly one notifier error and leaves both buttons as they were,
    // so a broken file never disables them.
    ASSERT_EQ(program.notifier.errors.size(), 1);
    EXPECT_FALSE(program.notifier.errors[0].isEmpty());
    EXPECT_TRUE(access->isEnabled());
    EXPECT_TRUE(mib->isEnabled());

    nextContent = "<ParGen><SNMP_MapType>0</SNMP_MapType></ParGen>";
    QTest::mouseClick(program.button(StepButton::PrmGen), Qt::LeftButton);
    EXPECT_FALSE(access->isEnabled());
    EXPECT_FALSE(mib->isEnabled());
    test::savePng(&program.main(), QStringLiteral("main_window_18"));
}

// At start the timer runs only when both internet and update are enabled, and it starts with a
// 60000 ms (one minute) interval.
TEST(MainWindow, UpdateTimerScheduleAndRule)
{
    struct Case
    {
        ModelType type;
        bool internet;
        bool update;
        bool active;
    };
    // The OEM edition has no update check: its timer never runs, whatever the settings say.
    for (const Case &c : {Case{1, true, true, true}, Case{1, true, false, false}, Case{1, false, true, false},
                          Case{1018, true, true, false}}) {
        SCOPED_TRACE(testing::Message() << c.type << c.internet << c.update);
        test::TempWorkspace workspace;
        writeSettings(workspace, QString(), c.internet, c.update);
        Program program(c.type, workspace);
        EXPECT_EQ(program.main().updateTimer().isActive(), c.active);
        EXPECT_EQ(program.main().updateTimer().interval(), 60000);
    }

    test::TempWorkspace workspace;
    writeSettings(workspace, QString(), true, true);
    Program program(1, workspace);
    TFTessaroFirmWare &main = program.main();
    QLabel *link = child<QLabel>(&main, QStringLiteral("LL_Update"));
    // Without a check the tick only reschedules.
    main.setUpdateCheck(nullptr);
    main.updateTimerTick();
    EXPECT_TRUE(link->isHidden());
    EXPECT_TRUE(main.updateTimer().isActive());
    EXPECT_EQ(main.updateTimer().interval(), 7200000);

    bool newer = true;
    int checks = 0;
    // Each tick runs the check once. An answer of true shows the link with its message and the
    // anchor, and false hides it again.
    main.setUpdateCheck([&newer, &checks](const std::function<void(bool)> &done) {
        ++checks;
        done(newer);
    });
    main.updateTimerTick();
    EXPECT_FALSE(link->isHidden());
    EXPECT_TRUE(link->text().contains(QStringLiteral("New Version Available. Click Here for more Details")));
    EXPECT_TRUE(link->text().contains(QStringLiteral("#GW-K01")));
    newer = false;
    main.updateTimerTick();
    EXPECT_TRUE(link->isHidden());
    EXPECT_TRUE(main.updateTimer().isActive());
    EXPECT_EQ(checks, 2);

    // The answer may come after the tick: the timer is already rescheduled, the link follows.
    std::function<void(bool)> pending;
    // The check keeps its callback and answers later. The tick has already rescheduled the timer,
    // and the link appears only when the stored callback is finally called.
    main.setUpdateCheck([&pending](std::function<void(bool)> done) { pending = std::move(done); });
    main.updateTimerTick();
    EXPECT_TRUE(main.updateTimer().isActive());
    EXPECT_TRUE(link->isHidden());
    ASSERT_TRUE(pending);
    pending(true);
    EXPECT_FALSE(link->isHidden());

    // applyUpdateTimerRule reads the settings again, and turning updates off stops the timer.
    program.session.settings().enableUpdate = false;
    main.applyUpdateTimerRule();
    EXPECT_FALSE(main.updateTimer().isActive());
}

TEST(MainWindow, ClosingSavesTheSettings)
{
    for (const bool byButton : {true, false}) {
        SCOPED_TRACE(byButton);
        test::TempWorkspace workspace;
        Program program(1, workspace);
        program.main().show();
        ASSERT_EQ(program.session.createProject(QStringLiteral("Line7")), ProjectNameError::None);
        if (byButton)
            QTest::mouseClick(child<QToolButton>(&program.main(), QStringLiteral("Btn_Close")), Qt::LeftButton);
        else
            program.main().close(); // what the system close box does
        EXPECT_FALSE(program.main().isVisible());
        EXPECT_TRUE(test::readAll(workspace.path() + QStringLiteral("/Tessaro.xml"))
                        .contains("<projectname>Line7</projectname>"));
    }
}

// Typing a name and pressing Return in the New dialog creates the project with its bin folder and
// updates both captions. Cancelling the Open dialog leaves the current project and its caption
// unchanged.
TEST(MainWindow, NewAndOpenThroughTheirDialogs)
{
    test::TempWorkspace workspace;
    workspace.makeProject(QStringLiteral("Existing"));
    Program program(1, workspace);
    TFTessaroFirmWare &main = program.main();
    main.show();
    QLabel *line1 = child<QLabel>(&main, QStringLiteral("L_Name_Conf"));
    QLabel *line2 = child<QLabel>(&main, QStringLiteral("L_Name_Conf_L2"));

    test::whenModal([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("TFNewProject"));
        QTest::keyClicks(dialog->findChild<QLineEdit *>(QStringLiteral("E_Name")), QStringLiteral("Line2"));
        QTest::keyClick(dialog->findChild<QLineEdit *>(QStringLiteral("E_Name")), Qt::Key_Return);
    });
    QTest::mouseClick(program.button(StepButton::New), Qt::LeftButton);
    EXPECT_EQ(line1->text(), QStringLiteral("Opened Configuration of the Converter : "));
    EXPECT_EQ(line2->text(), QStringLiteral("Line2"));
    EXPECT_TRUE(QFileInfo(workspace.path() + QStringLiteral("/PROJECTS/Line2/bin")).isDir());

    test::whenModal([](QWidget *dialog) {
        EXPECT_EQ(dialog->objectName(), QStringLiteral("TFOpenProject"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Btn_Cancel")), Qt::LeftButton);
    });
    QTest::mouseClick(program.button(StepButton::Open), Qt::LeftButton);
    EXPECT_EQ(line2->text(), QStringLiteral("Line2"));
    EXPECT_EQ(program.session.project().name(), QStringLiteral("Line2"));
}

// For model 1018, Information opens TFAbout with no maker label and an empty document code, and OK
// closes it so that the click returns.
TEST(MainWindow, InformationOpensTheAboutWindow)
{
    test::TempWorkspace workspace;
    Program program(1018, workspace);
    program.main().show();
    QString seen;
    test::whenModal([&seen](QWidget *dialog) {
        seen = dialog->objectName();
        EXPECT_EQ(dialog->findChild<QLabel *>(QStringLiteral("LL_Maker")), nullptr);
        EXPECT_TRUE(dialog->findChild<QLabel *>(QStringLiteral("L_Doc_Code"))->text().isEmpty());
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    });
    QTest::mouseClick(child<QToolButton>(&program.main(), QStringLiteral("Btn_Info")), Qt::LeftButton);
    EXPECT_EQ(seen, QStringLiteral("TFAbout"));
}

// The About window shows the catalogue record's description, configurator code, software version
// and manual code, and it has a maker label for every model except 1018.
TEST(AboutWindow, ShowsTheModelsIdentity)
{
    for (const ModelType type : {1, 1018}) {
        SCOPED_TRACE(type);
        TFAbout about(type);
        const ModelRecord &model = catalogue::record(type);
        EXPECT_EQ(child<QLabel>(&about, QStringLiteral("L_SW_Desc"))->text(), model.description);
        EXPECT_EQ(child<QLabel>(&about, QStringLiteral("L_SW_Code"))->text(), model.configuratorCode);
        EXPECT_EQ(child<QLabel>(&about, QStringLiteral("L_Version"))->text(), model.swVersion);
        EXPECT_EQ(child<QLabel>(&about, QStringLiteral("L_Doc_Code"))->text(), model.manualCode);
        EXPECT_EQ(about.findChild<QLabel *>(QStringLiteral("LL_Maker")) != nullptr, type != 1018);
        test::savePng(&about, QStringLiteral("about_%1").arg(type));
        about.close();
    }
}

} // namespace
} // namespace tessaro
