/*
 * Drives the Advance Functions window end to end against a simulated gateway process, checking the
 * polls and errors grids, the transparent-mode label and the status text. The fixture writes a
 * project whose ParGen.xml gives the device address and whose Modbus master table gives five
 * polls, then opens that project in the session. open() then builds a fresh window and sets its
 * ports and reply wait before showing it. Helpers read grid cells and press buttons by object
 * name, and the simulator's log counts the requests that reached it. Further tests cover a missing
 * reply, a local UDP port held only while the window is shown, and a faulty table.
 */
#include "devcomm/advanced_functions_window.h"

#include "project/session.h"
#include "shell/ui_test_support.h"
#include "support/gatesim_process.h"
#include "support/test_support.h"
#include "tables/table_grid_view.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QUdpSocket>

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using test::child;

// Serves both as the reply wait set in open() and as the upper bound of every qWaitFor here, so a
// missing reply fails the wait instead of hanging the test.
constexpr int kWaitMs = 10000;

// Model 4 with a project whose device is 127.0.0.1 and whose poll table has three read and
// two write polls.
class AdvanceFunctionsTest : public ::testing::Test
{
protected:
    // Members are built in declaration order, so workspace exists before session takes its path
    // here, and logDir exists before logFile is derived from it.
    AdvanceFunctionsTest() : session(4, workspace.path())
    {
        session.start();
        const QString folder = workspace.makeProject(QStringLiteral("Line"));
        // The four octets 127, 0, 0, 1 are what E_IP_Address shows once the window opens.
        test::writeAll(QDir(folder).filePath(QStringLiteral("ParGen.xml")),
                       "<ParGen><PROFINET_IP1>127</PROFINET_IP1><PROFINET_IP2>0</PROFINET_IP2>"
                       "<PROFINET_IP3>0</PROFINET_IP3><PROFINET_IP4>1</PROFINET_IP4></ParGen>");
        // Read rows become polls 1 to 3 and write rows polls 4 and 5, so the grids show slave 3 on
        // rows 0 and 1, slave 9 on rows 2 and 3, and slave 12 on row 4.
        QByteArray table = "<EtherNetIP_to_Modbus><Modbus_Read>";
        for (const char *slave : {"3", "3", "9"})
            table += QByteArray("<row Slave_ID=\"") + slave +
                     "\" Type=\"Input Register\" Address=\"10\" NPoint=\"4\" Mnemonic=\"Temp\"/>";
        table += "</Modbus_Read><Modbus_Write>";
        for (const char *slave : {"9", "12"})
            table += QByteArray("<row Slave_ID=\"") + slave +
                     "\" Type=\"Holding Register\" Address=\"20\" NPoint=\"1\" Mnemonic=\"Set\"/>";
        table += "</Modbus_Write></EtherNetIP_to_Modbus>";
        tableFile = QDir(folder).filePath(QStringLiteral("ModbusM_SetAccess.xml"));
        test::writeAll(tableFile, table);
        // Opened after both files are written; the window built later in open() takes its address
        // and poll descriptions from this project.
        session.openProject(QStringLiteral("Line"));
    }

    // Polls grid columns as the tests use them: 0 the poll number counted from 1, 1 the read
    // status, 2 the write status, 3 the description. Row r stands for poll r + 1.
    QString pollCell(int row, int column) const
    {
        return child<tables::TableGridView>(window.get(), QStringLiteral("ASG_Polls"))
            ->model()
            ->index(row, column)
            .data()
            .toString();
    }
    // Errors grid columns: 1 the counter read from the device, 2 the same description the polls
    // grid shows.
    QString errorCell(int row, int column) const
    {
        return child<tables::TableGridView>(window.get(), QStringLiteral("ASG_Errors"))
            ->model()
            ->index(row, column)
            .data()
            .toString();
    }
    // Edits the Write Status column through the model as the view would; the assertion fails the
    // test if the model refuses the value.
    void setWriteStatus(int row, const char *status)
    {
        QAbstractItemModel *model = child<tables::TableGridView>(window.get(), QStringLiteral("ASG_Polls"))->model();
        ASSERT_TRUE(model->setData(model->index(row, 2), QString::fromLatin1(status)));
    }
    void click(const char *button)
    {
        QTest::mouseClick(child<QPushButton>(window.get(), QString::fromLatin1(button)), Qt::LeftButton);
    }
    QLabel *label(const char *name) const { return child<QLabel>(window.get(), QString::fromLatin1(name)); }
    // Replaces any earlier window. Ports and reply wait go in before show(), since the port is
    // bound when the window is shown, as PortHeldOnlyWhileShown checks.
    void open(quint16 devicePort, quint16 localPort = 0)
    {
        window = std::make_unique<TFAdvanceFunctions>(session, notifier);
        window->setPorts(localPort, devicePort);
        window->setReplyWait(kWaitMs);
        window->show();
    }
    // The simulator logs one "service in" line per request it receives (see the B6 check below),
    // so the count tells whether a click reached the device.
    int loggedRequests() const { return int(test::readAll(logFile).count("service in")); }

    test::TempWorkspace workspace;
    QTemporaryDir logDir;
    QString logFile = logDir.filePath(QStringLiteral("gatesim.log"));
    Session session;
    QString tableFile;
    test::RecordingNotifier notifier;
    // Held here so each test can rebuild it through open() and still inspect it after it is
    // hidden.
    std::unique_ptr<TFAdvanceFunctions> window;
};

TEST_F(AdvanceFunctionsTest, TalksToTheDeviceAndIgnoresStrangers)
{
    // The simulated device runs the project's five polls. Every answer is preceded by a forged
    // one from another sender with every state flipped.
    test::GateSimProcess simulator({QStringLiteral("--access"), tableFile, QStringLiteral("--errors"),
                                    QStringLiteral("1:16,2:4294967295"), QStringLiteral("--transparent"),
                                    QStringLiteral("1"), QStringLiteral("--foreign"), QStringLiteral("--log"),
                                    logFile});
    // The flags give the simulator this project's poll table, error counters 16 and 4294967295 for
    // polls 1 and 2, transparent mode on, the forged answers, and a request log for
    // loggedRequests().
    ASSERT_TRUE(simulator.isRunning()) << simulator.error().toStdString();
    open(simulator.servicePort());
    // With a valid project and a free port, nothing may be reported while the window opens.
    ASSERT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();

    EXPECT_EQ(window->windowTitle(), QStringLiteral("Advance Functions"));
    EXPECT_EQ(child<QLineEdit>(window.get(), QStringLiteral("E_IP_Address"))->text(), QStringLiteral("127.0.0.1"));
    // The grid has 1024 rows numbered from 1, and Write Status starts as Enable on every row, even
    // past the five polls.
    EXPECT_EQ(pollCell(0, 0), QStringLiteral("1"));
    EXPECT_EQ(pollCell(1023, 0), QStringLiteral("1024"));
    EXPECT_EQ(pollCell(1023, 2), QStringLiteral("Enable"));
    EXPECT_EQ(pollCell(0, 3),
              QStringLiteral("Read; Slave ID = 3; Type = Input Register; Address = 10; NPoint = 4; Mnemonic = Temp; "));
    EXPECT_TRUE(pollCell(3, 3).startsWith(QStringLiteral("Write; Slave ID = 9; ")));
    // Both grids carry the same description for each poll; row 5, past the last poll, has none.
    EXPECT_EQ(errorCell(4, 2), pollCell(4, 3));
    EXPECT_TRUE(pollCell(5, 3).isEmpty());
    // The transparent label stays at "--" until a read reply arrives.
    EXPECT_EQ(label("L_Transparent_Status")->text(), QStringLiteral("--"));
    // Only the Write Status column is edited.
    const QAbstractItemModel *polls = child<tables::TableGridView>(window.get(), QStringLiteral("ASG_Polls"))->model();
    EXPECT_FALSE(polls->flags(polls->index(0, 1)) & Qt::ItemIsEditable);
    EXPECT_TRUE(polls->flags(polls->index(0, 2)) & Qt::ItemIsEditable);
    EXPECT_FALSE(polls->flags(polls->index(0, 3)) & Qt::ItemIsEditable);
    test::savePng(window.get(), QStringLiteral("advance_functions_polls"));

    click("Btn_Read_Status");
    // A forged reply with every state flipped would show Disable; Enable on all rows means only
    // the device's own answer was applied.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pollCell(0, 1).isEmpty(); }, kWaitMs));
    for (int row = 0; row < 8; ++row) // five polls: one bitmap byte
        EXPECT_EQ(pollCell(row, 1), QStringLiteral("Enable")) << row;
    EXPECT_TRUE(pollCell(8, 1).isEmpty());

    setWriteStatus(0, "Disable");
    setWriteStatus(3, "Disable");
    click("Btn_Write_Status");
    // A B1 write is always 130 bytes, the command byte and 129 bitmap bytes, whatever the rows
    // hold.
    EXPECT_EQ(label("L_Status")->text(), QStringLiteral("Sent 130 bytes to 127.0.0.1:%1").arg(simulator.servicePort()));
    // Slave 3 (polls 1 and 2) off, then poll 4 on again.
    child<QLineEdit>(window.get(), QStringLiteral("E_Slave_ID"))->setText(QStringLiteral("3"));
    child<QRadioButton>(window.get(), QStringLiteral("RB_B5_Disable"))->setChecked(true);
    click("Btn_B5");
    child<QLineEdit>(window.get(), QStringLiteral("E_Number_Poll"))->setText(QStringLiteral("4"));
    child<QRadioButton>(window.get(), QStringLiteral("RB_B6_Enable"))->setChecked(true);
    // Trace: the B1 write disabled polls 1 and 4, B5 disables polls 1 and 2 of slave 3, and B6
    // enables poll 4 again, giving Disable, Disable, Enable, Enable, Enable below.
    click("Btn_B6");
    // The writes are not waited on; this pause lets them reach the simulator before the read asks
    // for the result.
    QTest::qWait(100);
    click("Btn_Read_Status");
    // The column is emptied at once, then filled by the reply.
    EXPECT_TRUE(pollCell(0, 1).isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !pollCell(0, 1).isEmpty(); }, kWaitMs));
    const QStringList expected{QStringLiteral("Disable"), QStringLiteral("Disable"), QStringLiteral("Enable"),
                               QStringLiteral("Enable"), QStringLiteral("Enable")};
    for (int row = 0; row < expected.size(); ++row)
        EXPECT_EQ(pollCell(row, 1), expected[row]) << row;

    // Copy takes the read states, and only where one was read.
    setWriteStatus(0, "Enable");
    setWriteStatus(20, "Disable");
    click("Btn_Copy_Status");
    // Row 0 read Disable, so the Enable set on it is overwritten; row 20 has no read state and
    // keeps its Disable.
    EXPECT_EQ(pollCell(0, 2), QStringLiteral("Disable"));
    EXPECT_EQ(pollCell(20, 2), QStringLiteral("Disable"));

    child<QTabWidget>(window.get(), QStringLiteral("PC_Advanced"))->setCurrentIndex(1);
    click("Btn_Read_Errors");
    ASSERT_TRUE(QTest::qWaitFor([&] { return !errorCell(0, 1).isEmpty(); }, kWaitMs));
    // 16 and the largest 32-bit value come from the simulator for polls 1 and 2, so the full
    // unsigned range must survive display; poll 5 had no errors and shows 0, and row 5 past the
    // last poll stays empty.
    EXPECT_EQ(errorCell(0, 1), QStringLiteral("16"));
    EXPECT_EQ(errorCell(1, 1), QStringLiteral("4294967295"));
    EXPECT_EQ(errorCell(4, 1), QStringLiteral("0"));
    EXPECT_TRUE(errorCell(5, 1).isEmpty());
    test::savePng(window.get(), QStringLiteral("advance_functions_errors"));

    child<QTabWidget>(window.get(), QStringLiteral("PC_Advanced"))->setCurrentIndex(2);
    click("Btn_Read_Transparent");
    // The label falls back to "--" as soon as the read is sent and changes only when the reply
    // comes.
    EXPECT_EQ(label("L_Transparent_Status")->text(), QStringLiteral("--"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return label("L_Transparent_Status")->text() != u"--"; }, kWaitMs));
    EXPECT_EQ(label("L_Transparent_Status")->text(), QStringLiteral("Transparent Mode Enable"));
    child<QRadioButton>(window.get(), QStringLiteral("RB_Transparent_Disable"))->setChecked(true);
    // After Disable is written, a fresh read must show the device's new state, not the Enable read
    // before.
    click("Btn_Write_Transparent");
    QTest::qWait(100);
    click("Btn_Read_Transparent");
    ASSERT_TRUE(QTest::qWaitFor([&] { return label("L_Transparent_Status")->text() != u"--"; }, kWaitMs));
    EXPECT_EQ(label("L_Transparent_Status")->text(), QStringLiteral("Transparent Mode Disable"));
    test::savePng(window.get(), QStringLiteral("advance_functions_transparent"));

    // Refused inputs send nothing.
    child<QTabWidget>(window.get(), QStringLiteral("PC_Advanced"))->setCurrentIndex(3);
    // Taken after all earlier requests, so any refused click below that still sent would show as
    // an extra logged request.
    const int sent = loggedRequests();
    child<QLineEdit>(window.get(), QStringLiteral("E_Slave_ID"))->setText(QStringLiteral("0"));
    click("Btn_B5");
    child<QLineEdit>(window.get(), QStringLiteral("E_Number_Poll"))->setText(QStringLiteral("256"));
    click("Btn_B6");
    child<QLineEdit>(window.get(), QStringLiteral("E_IP_Address"))->setText(QStringLiteral("127.0.0.256"));
    click("Btn_Read_Status");
    // Each refused click reports exactly one message: slave 0 is below 1 to 247, poll 256 above 0
    // to 255, and 256 is no valid octet, which stops Btn_Read_Status before it sends.
    EXPECT_EQ(notifier.errors,
              (QStringList{QStringLiteral("Error !! Command B5 - Slave ID must be between 1 and 247"),
                           QStringLiteral("Error !! Command B6 - Number Poll must be between 0 and 255"),
                           QStringLiteral("Error!!! Check the Ip Address")}));
    child<QLineEdit>(window.get(), QStringLiteral("E_IP_Address"))->setText(QStringLiteral("127.0.0.1"));
    child<QLineEdit>(window.get(), QStringLiteral("E_Number_Poll"))->setText(QStringLiteral("0"));
    click("Btn_B6"); // 0 is a poll number the device takes
    EXPECT_TRUE(QTest::qWaitFor([&] { return loggedRequests() == sent + 1; }, kWaitMs));
    EXPECT_EQ(loggedRequests(), sent + 1);
    // The logged bytes are the command, poll number 0 and 00, the code for enable that
    // RB_B6_Enable, still checked from before, selects.
    EXPECT_TRUE(test::readAll(logFile).contains("service in B6 00 00"));
    test::savePng(window.get(), QStringLiteral("advance_functions_other"));
}

TEST_F(AdvanceFunctionsTest, MissingReplyIsReportedAndTheColumnCleared)
{
    // The simulator takes requests but never answers them.
    test::GateSimProcess simulator({QStringLiteral("--no-answer")});
    ASSERT_TRUE(simulator.isRunning()) << simulator.error().toStdString();
    open(simulator.servicePort());
    // Shortened after open() so the missing reply is reported well within kWaitMs; the status text
    // names this 300 ms.
    window->setReplyWait(300);
    // A stale value put straight into the state, so the check below shows the click empties the
    // column even when no reply follows.
    window->state().pollGrid().setCell(0, AdvancedFunctions::ReadStatus, QStringLiteral("Disable"));
    click("Btn_Read_Status");
    EXPECT_TRUE(pollCell(0, 1).isEmpty());
    const QString expected = QStringLiteral("No reply from 127.0.0.1:%1 within 300 ms").arg(simulator.servicePort());
    EXPECT_TRUE(QTest::qWaitFor([&] { return label("L_Status")->text() == expected; }, kWaitMs))
        << label("L_Status")->text().toStdString();
    // A missing reply goes only to the status label, not to the notifier.
    EXPECT_TRUE(notifier.errors.isEmpty());
}

TEST_F(AdvanceFunctionsTest, PortHeldOnlyWhileShown)
{
    // A free port of the machine, found by binding and releasing it.
    quint16 port = 0;
    {
        // The probe releases the port when this scope ends, leaving it free for the window.
        QUdpSocket probe;
        ASSERT_TRUE(probe.bind(QHostAddress::AnyIPv4, 0));
        port = probe.localPort();
    }
    // Device port 9 and no click mean no datagram leaves; only the local port matters here.
    open(9, port); // nothing is sent
    EXPECT_TRUE(notifier.errors.isEmpty());
    QUdpSocket other;
    // While the window is shown, another socket cannot take its port.
    EXPECT_FALSE(other.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress));
    click("Btn_Exit");
    EXPECT_FALSE(window->isVisible());
    // Exit hides the window and frees the port, so this bind succeeds and now keeps the port busy.
    EXPECT_TRUE(other.bind(QHostAddress::AnyIPv4, port, QAbstractSocket::DontShareAddress));

    // Now the port is busy: the window opens, names the port and cannot send.
    window->show();
    ASSERT_EQ(notifier.errors.size(), 1);
    // The failure names the port, appears both in the notifier and in L_Status, and disables each
    // listed button that sends; Copy Status works on the grid alone and stays enabled.
    EXPECT_TRUE(notifier.errors.first().contains(QStringLiteral("UDP port %1").arg(port)));
    EXPECT_EQ(label("L_Status")->text(), notifier.errors.first());
    for (const char *name : {"Btn_Read_Status", "Btn_Write_Status", "Btn_Read_Errors", "Btn_Read_Transparent",
                             "Btn_Write_Transparent", "Btn_B5", "Btn_B6"})
        EXPECT_FALSE(child<QPushButton>(window.get(), QString::fromLatin1(name))->isEnabled()) << name;
    EXPECT_TRUE(child<QPushButton>(window.get(), QStringLiteral("Btn_Copy_Status"))->isEnabled());
    window->close();
}

TEST_F(AdvanceFunctionsTest, FaultyTableStillOpensWithoutDescriptions)
{
    // Rewritten after the fixture opened the project, yet the window built by open() below reads
    // this version, whose only row lacks Address, NPoint and Mnemonic.
    test::writeAll(tableFile, "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"1\" Type=\"x\"/>"
                              "</Modbus_Read></EtherNetIP_to_Modbus>");
    open(9);
    ASSERT_EQ(notifier.errors.size(), 1);
    // One error is reported and it names Address; the grids still open, without descriptions but
    // with Write Status Enable.
    EXPECT_TRUE(notifier.errors.first().contains(QStringLiteral("Address")));
    EXPECT_TRUE(pollCell(0, 3).isEmpty());
    EXPECT_EQ(pollCell(0, 2), QStringLiteral("Enable"));
    EXPECT_TRUE(window->isVisible());
    window->close();
}

} // namespace
} // namespace tessaro
