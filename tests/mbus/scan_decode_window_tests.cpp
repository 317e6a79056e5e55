// The scan window against the gateway simulator over real UDP on 127.0.0.1.

#include "mbus/scan_decode_window.h"
#include "mbus/scan_tree_model.h"
#include "project/session.h"
#include "shell/ui_test_support.h"
#include "support/gatesim_process.h"
#include "support/test_support.h"

#include <QAbstractItemModelTester>
#include <QApplication>
#include <QComboBox>
#include <QDomDocument>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace tessaro::mbus {
namespace {

using tessaro::test::child;

// Two corpus meters found by the secondary search at digit A 0 and 9.
const QStringList kMeterFiles{QStringLiteral("GWF-MTKcoder.hex"), QStringLiteral("sen_pollusonic_2.hex")};

// Builds the scan setup in order: a folder holding copies of the two corpus meters, a workspace
// with project P, a started session with P open, and a scan window aimed at that project. Members
// are constructed in declaration order, so meters, workspace and session exist before the
// constructor body runs. Because window is declared last, it is destroyed first, before the
// session and notifier it was built from.
struct ScanFixture
{
    // The session can take workspace.path() in the initializer only because workspace is declared
    // above session. The meter files are copied before any simulator starts, because simulator()
    // points the process at this folder.
    ScanFixture() : session(10, workspace.path())
    {
        for (const QString &name : kMeterFiles)
            QFile::copy(test::dataDir() + QStringLiteral("/mbus/frames/") + name, meters.filePath(name));
        workspace.makeProject(QStringLiteral("P"));
        session.start();
        session.openProject(QStringLiteral("P"));
        // The window is created only after P is open. setTarget then names P's M_Bus.xml as the
        // file that Btn_SaveConf writes, and the first test reads that same path back.
        window = std::make_unique<TFScanDecode>(session, notifier);
        window->setTarget(11, session.project().filePath(QStringLiteral("M_Bus.xml")));
    }
    template <typename T>
    T *find(const char *name) const
    {
        // Looks a child of the window up by object name through test::child. Callers pass Latin-1
        // C strings.
        return child<T>(window.get(), QString::fromLatin1(name));
    }
    void click(const char *button) const { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    QString log() const
    {
        QFile file(logPath());
        // Yields an empty string when the log cannot be opened, for example if the simulator has
        // not written it yet.
        return file.open(QIODevice::ReadOnly) ? QString::fromLatin1(file.readAll()) : QString();
    }
    QString logPath() const { return meters.filePath(QStringLiteral("sim.log")); }
    // Starts the gateway simulator on the meter folder, with its log written beside the meters,
    // and aims the window at the simulator's analyzer port. The caller owns the returned process
    // and must keep it alive for as long as the scan talks to it.
    std::unique_ptr<test::GateSimProcess> simulator()
    {
        auto process = std::make_unique<test::GateSimProcess>(
            QStringList{QStringLiteral("--meters"), meters.path(), QStringLiteral("--log"), logPath()});
        window->setGatewayPort(process->analyzerPort());
        return process;
    }

    QTemporaryDir meters;
    test::TempWorkspace workspace;
    Session session;
    test::RecordingNotifier notifier;
    std::unique_ptr<TFScanDecode> window;
};

// The disable command as space-separated upper-case hex bytes, which is the form the mid-scan
// close test looks for in the simulator log.
const QString kDisableHex = QString::fromLatin1(QByteArray("Varnel_Disable_Analyzer_Mode").toHex(' ').toUpper());

TEST(ScanDecodeWindow, SecondaryScanTicksAndSaveConf)
{
    ScanFixture f;
    auto sim = f.simulator();
    ASSERT_TRUE(sim->error().isEmpty()) << qPrintable(sim->error());
    f.window->show();
    f.window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.window.get()));
    const QStringList parts{QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")};
    // Each octet is typed followed by a dot. The dot must not reach the field and must move focus
    // to the next octet field; for the fourth field only the text is checked.
    for (int i = 0; i < 4; ++i) {
        auto *edit = f.find<QLineEdit>(QStringLiteral("E_IP%1").arg(i + 1).toLatin1().constData());
        edit->setFocus();
        edit->clear();
        QTest::keyClicks(edit, parts[i] + u'.');
        EXPECT_EQ(edit->text(), parts[i]) << "\".\" is not typed";
        if (i < 3) {
            EXPECT_EQ(QApplication::focusWidget(),
                      f.find<QLineEdit>(QStringLiteral("E_IP%1").arg(i + 2).toLatin1().constData()))
                << "\".\" moves on";
        }
    }
    // Index 1 selects the secondary search, whose start and finish lines are expected in the
    // device list below.
    f.find<QComboBox>("CB_ScanBy")->setCurrentIndex(1);

    // The spy is attached before the click so that a scan ending quickly is still caught.
    QSignalSpy ended(f.window.get(), &TFScanDecode::scanEnded);
    f.click("Btn_StartScan");
    EXPECT_EQ(f.window->state(), TFScanDecode::State::Scanning);
    f.click("Btn_StartScan"); // hidden, but a second start must not run
    // Waits up to 60 s. If the window does not reach Results, the notifier's errors are printed to
    // show why.
    ASSERT_TRUE(ended.wait(60000));
    ASSERT_EQ(f.window->state(), TFScanDecode::State::Results) << qPrintable(f.notifier.errors.join(u'\n'));

    QStringList lines;
    const auto *list = f.find<QListWidget>("LB_AvailableDevice");
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    // One line per meter found, framed by the search's start and finish lines. The two IDs come
    // from the two copied corpus files.
    EXPECT_EQ(lines,
              (QStringList{QStringLiteral("Start Scan By Secondary Address"), QStringLiteral("ID = 00182007"),
                           QStringLiteral("ID = 90919293"), QStringLiteral("Finish Scan By Secondary Address")}));
    EXPECT_EQ(f.find<QLabel>("L_Num_Slave")->text(), QStringLiteral("Number of Slaves: 2"));

    auto *tree = f.find<QTreeView>("VST");
    QAbstractItemModel *model = tree->model();
    // The tester only warns, so model consistency faults show up in the log without failing the
    // test on their own.
    QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::Warning);
    ASSERT_EQ(model->rowCount(), 2);
    const QModelIndex firstMeter = model->index(0, 0);
    EXPECT_TRUE(
        model->data(firstMeter)
            .toString()
            .startsWith(QStringLiteral("Primary Address = 1 - Secondary Address = 182007 - Manufacturer = GWF(")));
    ASSERT_GE(model->rowCount(firstMeter), 1);
    // The first child of the first meter is expected to hold 12 rows, and it is this child that
    // gets unticked below.
    EXPECT_EQ(model->rowCount(model->index(0, 0, firstMeter)), 12);
    // Untick the first meter's first record and the second meter.
    model->setData(model->index(0, 0, firstMeter), Qt::Unchecked, Qt::CheckStateRole);
    model->setData(model->index(1, 0), Qt::Unchecked, Qt::CheckStateRole);
    // Unticking a child or a sibling leaves the first meter itself Checked, so check states do not
    // propagate up or down the tree.
    EXPECT_EQ(model->data(firstMeter, Qt::CheckStateRole).toInt(), Qt::Checked) << "boxes stand alone";
    test::savePng(f.window.get(), QStringLiteral("scan_decode_results"));

    const QString path = f.session.project().filePath(QStringLiteral("M_Bus.xml"));
    // The first save is expected to show exactly one information box. The XML then reflects the
    // ticks: node 1 enabled with its first child disabled, and node 2 disabled as a whole.
    f.click("Btn_SaveConf");
    ASSERT_EQ(f.notifier.informations.size(), 1);
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    QDomDocument document;
    ASSERT_TRUE(document.setContent(written.readAll()));
    written.close();
    const QDomElement root = document.documentElement();
    EXPECT_EQ(root.tagName(), QStringLiteral("M-Bus_Network"));
    ASSERT_EQ(root.elementsByTagName(QStringLiteral("Nodo")).size(), 2);
    const QDomElement first = root.firstChildElement();
    EXPECT_EQ(first.attribute(QStringLiteral("Enable_Node")), QStringLiteral("1"));
    EXPECT_EQ(first.attribute(QStringLiteral("Node_ID_Type")), QStringLiteral("1"));
    EXPECT_EQ(first.firstChildElement().attribute(QStringLiteral("Enable")), QStringLiteral("0"));
    EXPECT_EQ(first.nextSiblingElement().attribute(QStringLiteral("Enable_Node")), QStringLiteral("0"));

    // No replaces the file, Yes adds the same meters again, Cancel writes nothing.
    f.notifier.threeWayAnswers = {Notifier::Answer::No, Notifier::Answer::Yes, Notifier::Answer::Cancel};
    // Counts "<Nodo " in the raw bytes. If the file cannot be opened this gives 0.
    const auto nodes = [&path] {
        QFile file(path);
        file.open(QIODevice::ReadOnly);
        return file.readAll().count("<Nodo ");
    };
    // Each click uses up the next queued answer: No rewrites to 2 nodes, Yes appends the same 2
    // for 4, and Cancel leaves 4. Each of the three saves asks one question.
    f.click("Btn_SaveConf");
    EXPECT_EQ(nodes(), 2);
    f.click("Btn_SaveConf");
    EXPECT_EQ(nodes(), 4);
    f.click("Btn_SaveConf");
    EXPECT_EQ(nodes(), 4);
    EXPECT_EQ(f.notifier.questions.size(), 3);
    EXPECT_TRUE(f.notifier.questions.first().startsWith(QStringLiteral("File XML already exists")));

    // New Scan returns the window to Ready and empties the same tree model.
    f.click("Btn_NewScan");
    EXPECT_EQ(f.window->state(), TFScanDecode::State::Ready);
    EXPECT_EQ(model->rowCount(), 0);
    test::savePng(f.window.get(), QStringLiteral("scan_decode_ready"));
}

TEST(ScanDecodeWindow, ClosingMidScanSwitchesTheGatewayBack)
{
    ScanFixture f;
    auto sim = f.simulator();
    ASSERT_TRUE(sim->error().isEmpty()) << qPrintable(sim->error());
    f.window->show();
    const QStringList parts{QStringLiteral("127"), QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1")};
    for (int i = 0; i < 4; ++i)
        f.find<QLineEdit>(QStringLiteral("E_IP%1").arg(i + 1).toLatin1().constData())->setText(parts[i]);
    // The spy watches the scan thread directly, so that the test can act while the primary search
    // is still running.
    QSignalSpy progress(&f.window->scanThread(), &ScanThread::progress);
    f.click("Btn_StartScan");
    // The primary search's start, then address 0 not found.
    ASSERT_TRUE(QTest::qWaitFor([&] { return progress.size() >= 2; }, 10000));
    QTest::qWait(50); // the list lays its lines out from the event loop
    EXPECT_EQ(f.find<QListWidget>("LB_AvailableDevice")->item(0)->text(), QStringLiteral("ID = 0\t[NOT FOUND]"));
    test::savePng(f.window.get(), QStringLiteral("scan_decode_scanning"));
    // Closing the window must stop the scan before close() returns, since InScan is checked
    // straight afterwards. The simulator log must also show the disable command.
    f.window->close();
    EXPECT_FALSE(f.window->scanThread().InScan());
    EXPECT_TRUE(f.log().contains(QStringLiteral("analyzer in ") + kDisableHex)) << qPrintable(f.log());

    // Reopened, a new scan is taken at once; a wrong address is refused with a message.
    f.window->show();
    // All four octets are set to 255, in an arbitrary order. Start is refused at once with one
    // error naming the address, and the state stays Ready.
    f.find<QLineEdit>("E_IP4")->setText(QStringLiteral("255"));
    f.find<QLineEdit>("E_IP1")->setText(QStringLiteral("255"));
    f.find<QLineEdit>("E_IP2")->setText(QStringLiteral("255"));
    f.find<QLineEdit>("E_IP3")->setText(QStringLiteral("255"));
    f.click("Btn_StartScan");
    EXPECT_EQ(f.window->state(), TFScanDecode::State::Ready);
    ASSERT_EQ(f.notifier.errors.size(), 1);
    EXPECT_TRUE(f.notifier.errors.first().contains(QStringLiteral("255.255.255.255")));
}

TEST(ScanDecodeWindow, NoAnalyzerShowsItsErrorAndStaysReady)
{
    ScanFixture f;
    // This simulator gets no meter folder or log and is started with --no-analyzer. The port is
    // set by hand because simulator() is not used.
    auto sim = std::make_unique<test::GateSimProcess>(QStringList{QStringLiteral("--no-analyzer")});
    ASSERT_TRUE(sim->error().isEmpty());
    f.window->setGatewayPort(sim->analyzerPort());
    f.window->show();
    f.find<QLineEdit>("E_IP1")->setText(QStringLiteral("127"));
    f.find<QLineEdit>("E_IP2")->setText(QStringLiteral("0"));
    f.find<QLineEdit>("E_IP3")->setText(QStringLiteral("0"));
    f.find<QLineEdit>("E_IP4")->setText(QStringLiteral("1"));
    QSignalSpy ended(f.window.get(), &TFScanDecode::scanEnded);
    f.click("Btn_StartScan");
    // The scan must end within 15 s, with exactly that one error and the window back in Ready.
    ASSERT_TRUE(ended.wait(15000));
    EXPECT_EQ(f.notifier.errors, QStringList{QStringLiteral("Error! Device Analyzer not found")});
    EXPECT_EQ(f.window->state(), TFScanDecode::State::Ready);
}

} // namespace
} // namespace tessaro::mbus
