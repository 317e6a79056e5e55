// A new M-Bus project goes through the main window: the network built in the editor, the
// address map exported, (type 21) the SNMP access set, Update Device writing the four banks;
// the banks' data addresses are the map's.

#include "mbus/mbus_snmp_access_window.h"
#include "mbus/meter_bus_tree_model.h"
#include "mbus/meter_bus_window.h"
#include "project/session.h"
#include "shell/main_window.h"
#include "shell/ui_test_support.h"
#include "shell/window_set.h"
#include "support/test_support.h"
#include "tables/grid_test_support.h"
#include "tables/table_grid_view.h"
#include "widgets/file_dialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeView>
#include <QtEndian>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

// Returns a fixed path instead of opening a save dialog.
class ChosenFiles : public FileDialogs
{
public:
    QString saveFileName(QWidget *, const SaveDialogRequest &) override { return save; }
    QString save;
};

// ASSERT_NE inside a void helper only returns from the helper, not from the test.
void click(QWidget *window, const char *name)
{
    auto *button = window->findChild<QPushButton *>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    QTest::mouseClick(button, Qt::LeftButton);
}

// selectAll first, so the typed text replaces whatever the field held.
void type(QWidget *window, const char *name, const QString &text)
{
    auto *edit = window->findChild<QLineEdit *>(QString::fromLatin1(name));
    ASSERT_NE(edit, nullptr) << name;
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Bank files store their values little-endian.
quint32 u16At(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<quint16>(bytes.constData() + offset);
}

quint32 u32At(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<quint32>(bytes.constData() + offset);
}

// "ID; node; what; position; length;" lines of the map, without the header.
QList<QStringList> mapLines(const QByteArray &csv)
{
    QList<QStringList> lines;
    const QStringList rows = QString::fromUtf8(csv).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts);
    // Starting at 1 skips the header line. chopped(1) drops the trailing ';' before the cells are
    // split on "; ".
    for (qsizetype i = 1; i < rows.size(); ++i)
        lines.append(rows.at(i).chopped(1).split(QStringLiteral("; ")));
    return lines;
}

class MBusEndToEnd : public ::testing::TestWithParam<ModelType>
{
};

TEST_P(MBusEndToEnd, NetworkMapAndBanksAgree)
{
    const ModelType model = GetParam();
    test::TempWorkspace workspace;
    Session session(model, workspace.path());
    test::RecordingNotifier notifier;
    WindowSet windows(session, notifier);
    TFTessaroFirmWare &main = windows.mainWindow();
    main.show();
    ASSERT_NE(windows.meterBus(), nullptr);
    ChosenFiles files;
    files.save = workspace.path() + QStringLiteral("/map");
    windows.meterBus()->setFileDialogs(&files);

    // The modal handler is registered before the click that opens the dialog; it names the new
    // project "Meters".
    test::whenModal([](QWidget *dialog) {
        QLineEdit *name = dialog->findChild<QLineEdit *>();
        ASSERT_NE(name, nullptr);
        QTest::keyClicks(name, QStringLiteral("Meters"));
        QTest::keyClick(name, Qt::Key_Return);
    });
    click(&main, "Btn_New");
    ASSERT_TRUE(session.project().isOpen());
    // ParGen.xml is written only after the project is open, because its path comes from the open
    // project.
    test::writeAll(session.project().filePath(QStringLiteral("ParGen.xml")),
                   "<Par_Gen><Meter_Baud>5</Meter_Baud><Meter_Par>0</Meter_Par><Meter_Req_Delay>30</Meter_Req_Delay>"
                   "<Working_mode>0</Working_mode></Par_Gen>");

    test::whenModal([model](QWidget *editor) {
        auto *window = qobject_cast<mbus::TFMeter_Bus *>(editor);
        ASSERT_NE(window, nullptr);
        type(window, "E_Node_Description", QStringLiteral("heat"));
        type(window, "E_ID_Primary", QStringLiteral("3"));
        window->findChild<QCheckBox *>(QStringLiteral("CB_Node_State"))->setChecked(true);
        window->findChild<QCheckBox *>(QStringLiteral("CB_Ident_Num"))->setChecked(true);
        click(window, "Btn_Node");
        type(window, "E_Variable_Description", QStringLiteral("energy"));
        window->findChild<QComboBox *>(QStringLiteral("CB_Dimension"))->setCurrentIndex(2);
        click(window, "Btn_Var");
        // Selecting node 0 again makes the second variable go to the node rather than change the
        // selected variable.
        window->tree()->setCurrentIndex(window->treeModel()->nodeIndex(0));
        type(window, "E_Variable_Description", QStringLiteral("flow"));
        window->findChild<QComboBox *>(QStringLiteral("CB_Dimension"))->setCurrentIndex(1);
        window->findChild<QCheckBox *>(QStringLiteral("CB_Scale"))->setChecked(true);
        click(window, "Btn_Var");
        click(window, "Btn_Export_Map");
        if (model == 21) {
            test::whenModal([](QWidget *snmp) {
                auto *access = qobject_cast<mbus::TFSNMP_Trap_Access_MBus *>(snmp);
                ASSERT_NE(access, nullptr);
                tables::TableGridView *grid = access->gridView(0);
                // Column 12 takes the IP address; 10.0.0.n is checked below as (10 << 24) + n in
                // bank3.
                for (int row = 0; row < 4; ++row)
                    test::typeIntoCell(grid, row, 12, QStringLiteral("10.0.0.%1").arg(row + 1));
                test::typeIntoCell(grid, 3, 11, QStringLiteral("heatflowrate"));
                click(access, "Btn_OK");
            });
            click(window, "Btn_SNMP");
        }
        click(window, "Btn_OK");
    });
    click(&main, "Btn_MBus");
    EXPECT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();

    // The update dialog is rejected; the bank files checked below are read from the project's bin
    // folder.
    test::whenModal([](QWidget *update) { qobject_cast<QDialog *>(update)->reject(); });
    click(&main, "Btn_CreateBin");
    EXPECT_TRUE(notifier.errors.isEmpty()) << notifier.errors.join(u'\n').toStdString();

    const QString bin = session.project().binFolder();
    const QByteArray bank2 = test::readAll(bin + QStringLiteral("/bank2.bin"));
    const QByteArray bank3 = test::readAll(bin + QStringLiteral("/bank3.bin"));
    // The part of bank.bin after its first 2048 bytes is as long as bank2.bin.
    EXPECT_EQ(test::readAll(bin + QStringLiteral("/bank.bin")).mid(2048).size(), bank2.size());
    const QList<QStringList> map = mapLines(test::readAll(files.save + QStringLiteral(".csv")));
    // The loop below adds a one-byte entry for each record whose byte at offset 5 is 1, so the
    // counts are compared whichever line count the model gives.
    ASSERT_EQ(map.size(), model == 21 ? 4 : 5);

    // The node record and the variable records hold the addresses the map lists.
    const qsizetype node = 9;
    const qsizetype variables = u32At(bank2, node + 7);
    QList<std::pair<quint32, quint32>> stored = {
        {u16At(bank2, node + 14), u16At(bank2, node + 17) - u16At(bank2, node + 14)}};
    const qsizetype firstValue = variables;
    // The second variable record starts 26 bytes after the first.
    const qsizetype secondValue = variables + 26;
    stored.append({u16At(bank2, node + 17), u16At(bank2, firstValue + 3) - u16At(bank2, node + 17)});
    for (const qsizetype record : {firstValue, secondValue}) {
        stored.append({u16At(bank2, record + 3), u16At(bank2, record + 6) - u16At(bank2, record + 3)});
        if (bank2.at(record + 5) == 1)
            stored.append({u16At(bank2, record + 6), 1});
    }
    ASSERT_EQ(stored.size(), map.size());
    for (qsizetype i = 0; i < map.size(); ++i) {
        SCOPED_TRACE(map.at(i).join(u';').toStdString());
        EXPECT_EQ(map.at(i).at(0), QStringLiteral("3"));
        EXPECT_EQ(map.at(i).at(3).toUInt(), stored.at(i).first);
        EXPECT_EQ(map.at(i).at(4).toUInt(), stored.at(i).second);
    }
    if (model == 21) {
        // One SNMP object per map line, at the same data address, with the trap settings.
        ASSERT_EQ(bank3.size(), 4 * 48);
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(u16At(bank3, 48 * i), map.at(i).at(3).toUInt());
            // The IP address is a little-endian 32-bit value at offset 44 of each object.
            EXPECT_EQ(u32At(bank3, 48 * i + 44), (10u << 24) + quint32(i + 1));
        }
        // The description is stored NUL-terminated at offset 28 of the fourth object.
        EXPECT_EQ(bank3.mid(48 * 3 + 28, 13), QByteArray("heatflowrate\0", 13));
        // This bank1 value must equal the number of objects, 4.
        EXPECT_EQ(u32At(test::readAll(bin + QStringLiteral("/bank1.bin")), 760), 4u);
    } else {
        EXPECT_TRUE(bank3.isEmpty());
    }
}

// Runs once for each model type compared above, 10 and 21.
INSTANTIATE_TEST_SUITE_P(Models, MBusEndToEnd, ::testing::Values(10, 21));

} // namespace
