// The M-Bus network window: a network built with the controls, OK, and the file written; the
// pages per model and list type; and renderings of both models' windows.

#include "mbus/mbus_lists.h"
#include "mbus/mbus_network.h"
#include "mbus/mbus_network_test_support.h"
#include "mbus/mbus_snmp_access.h"
#include "mbus/mbus_snmp_access_window.h"
#include "mbus/meter_bus_tree_model.h"
#include "mbus/meter_bus_window.h"
#include "mbus/new_node_id_dialog.h"
#include "project/session.h"
#include "shell/ui_test_support.h"
#include "support/test_support.h"
#include "tables/grid_test_support.h"
#include "tables/table_grid_model.h"
#include "tables/table_grid_view.h"
#include "widgets/file_dialogs.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeView>

#include <gtest/gtest.h>

namespace tessaro::mbus {
namespace {

using tessaro::test::RecordingNotifier;

using tessaro::test::child;

// Both file dialogs are replaced: they return whatever path the test set.
class ChosenFiles : public FileDialogs
{
public:
    QString openFileName(QWidget *, const QString &, const QString &, const QString &) override { return open; }
    QString saveFileName(QWidget *, const SaveDialogRequest &) override { return save; }
    QString open;
    QString save;
};

// A session of the model with project P open, and the window over it.
struct WindowFixture
{
    // workspace is declared before session, so it is built first and workspace.path() is valid
    // here; changing the member order would break this.
    explicit WindowFixture(ModelType type) : session(type, workspace.path())
    {
        workspace.makeProject(QStringLiteral("P"));
        session.start();
        session.openProject(QStringLiteral("P"));
        // The window is made only after project P is open, so it works on that project's network
        // file.
        window = std::make_unique<TFMeter_Bus>(session, notifier, clipboard);
        window->setFileDialogs(&files);
    }
    QString path(const QString &name) const { return session.project().filePath(name); }
    template <typename T>
    T *find(const char *name) const
    {
        return child<T>(window.get(), QString::fromLatin1(name));
    }
    void type(const char *edit, const QString &text) const
    {
        QLineEdit *line = find<QLineEdit>(edit);
        line->selectAll();
        QTest::keyClicks(line, text);
    }
    void click(const char *button) const { QTest::mouseClick(find<QPushButton>(button), Qt::LeftButton); }
    void trigger(const char *action) const { window->findChild<QAction *>(QString::fromLatin1(action))->trigger(); }
    // A node below 0 selects the root, a variable below 0 selects the node, and anything else
    // selects the variable.
    void select(int node, int variable = -1) const
    {
        MeterBusTreeModel *model = window->treeModel();
        window->tree()->setCurrentIndex(node < 0       ? model->rootIndex()
                                        : variable < 0 ? model->nodeIndex(node)
                                                       : model->variableIndex(node, variable));
    }

    tessaro::test::TempWorkspace workspace;
    Session session;
    tessaro::test::RecordingNotifier notifier;
    ChosenFiles files;
    MBusClipboard clipboard;
    std::unique_ptr<TFMeter_Bus> window;
};

TEST(MeterBusWindow, BuildANetworkCopyPasteDeleteAndSave)
{
    WindowFixture f(10);
    f.window->show();
    // The Fatal mode makes any inconsistency in the tree model end the test while the network is
    // edited.
    QAbstractItemModelTester tester(f.window->treeModel(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    EXPECT_EQ(f.find<QLabel>("L_Byte_Used")->text(), QStringLiteral("Bytes Used : 1"));
    EXPECT_EQ(f.find<QPushButton>("Btn_Node")->text(), QStringLiteral("ADD NODE"));

    // A node, primary address 3, with its state published.
    f.type("E_Node_Description", QStringLiteral("Meter"));
    f.type("E_ID_Primary", QStringLiteral("3"));
    f.find<QCheckBox>("CB_Node_State")->setChecked(true);
    f.click("Btn_Node");
    ASSERT_EQ(f.window->editor().nodes().size(), 1);
    EXPECT_EQ(f.window->treeModel()->nodeIndex(0).data().toString(), QStringLiteral("ID 3 - Meter"));
    EXPECT_EQ(f.find<QPushButton>("Btn_Node")->text(), QStringLiteral("MODIFY NODE"));

    // Two variables of the selected node; the second one 32 bits with a scale byte.
    f.type("E_Variable_Description", QStringLiteral("Flow"));
    f.find<QComboBox>("CB_Dimension")->setCurrentIndex(dimension::Bits16);
    f.click("Btn_Var");
    EXPECT_EQ(f.find<QTabWidget>("PageControl")->currentIndex(), 1);
    EXPECT_EQ(f.find<QPushButton>("Btn_Var")->text(), QStringLiteral("MODIFY VARIABLE"));
    f.select(0);
    f.type("E_Variable_Description", QStringLiteral("Energy"));
    f.find<QComboBox>("CB_Dimension")->setCurrentIndex(dimension::Bits32);
    f.find<QCheckBox>("CB_Scale")->setChecked(true);
    // 4294967296 is 2^32, one more than 32 bits can hold, so Btn_Var reports text 783 and changes
    // nothing.
    f.type("E_Storage_Number", QStringLiteral("4294967296"));
    f.click("Btn_Var");
    EXPECT_EQ(f.notifier.errors, QStringList{f.session.text(783)});
    f.type("E_Storage_Number", QStringLiteral("2"));
    f.click("Btn_Var");
    EXPECT_EQ(f.find<QLabel>("L_Byte_Used")->text(), QStringLiteral("Bytes Used : 8"));

    // Copy the Flow variable and the node; paste the node as primary 4 (the dialog's OK).
    f.select(0, 0);
    f.trigger("MI_Copy_Variable");
    f.trigger("MI_Copy_Node");
    // The paste dialog offers the copied node's primary address, 3, and the test changes it to 4.
    tessaro::test::whenModal([](QWidget *dialog) {
        auto *primary = dialog->findChild<QLineEdit *>(QStringLiteral("E_Primary_ID"));
        ASSERT_NE(primary, nullptr);
        EXPECT_EQ(primary->text(), QStringLiteral("3"));
        primary->setText(QStringLiteral("4"));
        QTest::mouseClick(dialog->findChild<QPushButton *>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    });
    f.trigger("MI_Paste_Node");
    ASSERT_EQ(f.window->editor().nodes().size(), 2);
    f.select(1);
    f.trigger("MI_Paste_Variable");
    // The two variables copied with the node, plus the pasted Flow variable, make three.
    EXPECT_EQ(f.window->editor().nodes().at(1).Var_List.size(), 3);

    // Delete the pasted node's Energy variable (answered Yes).
    f.select(1, 1);
    // The queued answer replies Yes to the confirmation that MI_Delete_Items asks.
    f.notifier.answers = {true};
    f.trigger("MI_Delete_Items");
    EXPECT_EQ(f.notifier.questions.last(), f.session.text(792));
    EXPECT_EQ(f.window->editor().nodes().at(1).Var_List.size(), 2);
    EXPECT_EQ(f.find<QLabel>("L_Byte_Used")->text(), QStringLiteral("Bytes Used : 13"));

    f.click("Btn_OK");
    EXPECT_FALSE(f.window->isVisible());
    TNodo meter = test::node("Meter", 3,
                             {test::variable("Flow", dimension::Bits16), test::variable("Energy", dimension::Bits32)});
    meter.Node_State = 1;
    meter.Var_List[1].Scale = true;
    meter.Var_List[1].Storage_Number = 2;
    TNodo copy = meter;
    copy.Node_ID_Primary = 4;
    // After the deletion, the pasted node holds its own Flow variable and the pasted copy of Flow.
    copy.Var_List = {meter.Var_List[0], meter.Var_List[0]};
    for (TNodo *n : {&meter, &copy})
        n->Node_ID_Secondary = 1;
    // The whole saved file must equal the bytes networkBytes produces for the expected nodes.
    EXPECT_EQ(tessaro::test::readAll(f.path(kNetworkFileName)), networkBytes({meter, copy}, 10));

    // The clipboard outlives the showing.
    f.window->show();
    f.select(0);
    f.trigger("MI_Paste_Variable");
    EXPECT_EQ(f.window->editor().nodes().at(0).Var_List.size(), 3);
    // Rejecting with an unsaved change asks question 798; No keeps the window open and Yes closes
    // it.
    f.notifier.answers = {false};
    f.window->reject();
    EXPECT_EQ(f.notifier.questions.last(), f.session.text(798));
    EXPECT_TRUE(f.window->isVisible());
    f.notifier.answers = {true};
    f.window->reject();
    EXPECT_FALSE(f.window->isVisible());
}

TEST(MeterBusWindow, ValuesOutsideTheListsStayUnlessPicked)
{
    WindowFixture f(10);
    TVariabile scanned = test::variable("Scan", dimension::NoData);
    scanned.Type_Of_Data = data_type::None;
    ASSERT_TRUE(saveNetworkFile(f.path(kNetworkFileName), {test::node("M", 1, {scanned})}, 10).ok());
    f.window->show();
    EXPECT_TRUE(f.notifier.errors.isEmpty());
    f.select(0, 0);
    // A value outside a combo box's list shows as no selection (-1) instead of being replaced.
    EXPECT_EQ(f.find<QComboBox>("CB_Dimension")->currentIndex(), -1);
    EXPECT_EQ(f.find<QComboBox>("CB_Type_Of_Data")->currentIndex(), -1);
    f.type("E_Variable_Description", QStringLiteral("Renamed"));
    f.click("Btn_Var");
    const TVariabile &kept = f.window->editor().nodes().at(0).Var_List.at(0);
    EXPECT_EQ(kept.Description, QStringLiteral("Renamed"));
    EXPECT_EQ(kept.Dimension, dimension::NoData);
    // Saving other fields keeps the values that are not on the lists; only picking from a list
    // changes them.
    EXPECT_EQ(kept.Type_Of_Data, data_type::None);
    f.find<QComboBox>("CB_Dimension")->setCurrentIndex(dimension::Bits8);
    f.click("Btn_Var");
    EXPECT_EQ(f.window->editor().nodes().at(0).Var_List.at(0).Dimension, dimension::Bits8);
}

TEST(MeterBusWindow, PagesFollowTheModelAndTheListType)
{
    for (const ModelType type : {10, 21}) {
        SCOPED_TRACE(type);
        WindowFixture f(type);
        TNodo listed = test::node("Listed", 2, {test::variable("p", dimension::Bits16)});
        listed.Var_List_Type = 1;
        TNodo typed = test::node("Typed", 1, {test::variable("t", dimension::VariableLength)});
        typed.Var_List[0].Type_Of_Data = data_type::VifAscii;
        ASSERT_TRUE(saveNetworkFile(f.path(kNetworkFileName), {typed, listed}, type).ok());
        f.window->show();
        // The SNMP button exists only for model 21.
        EXPECT_EQ(f.window->findChild<QPushButton *>(QStringLiteral("Btn_SNMP")) != nullptr, type == 21);
        EXPECT_EQ(f.find<QCheckBox>("CB_BCDtoINT_IN")->isVisible(), type == 10);

        // Node 0 is "Typed", because the file stores the nodes in the order given.
        f.select(0, 0);
        EXPECT_TRUE(f.find<QComboBox>("CB_Type_Of_Data")->isVisible());
        EXPECT_FALSE(f.find<QLineEdit>("E_Position")->isVisible());
        EXPECT_TRUE(f.find<QLineEdit>("E_VIF_ASCII")->isEnabled());
        EXPECT_TRUE(f.find<QLineEdit>("E_Length")->isEnabled());
        EXPECT_EQ(f.find<QCheckBox>("CB_Scale")->isVisible(), type == 10);
        EXPECT_EQ(f.find<QCheckBox>("CB_BCDtoINT")->isVisible(), type == 10);
        tessaro::test::savePng(f.window.get(), QStringLiteral("meter_bus_%1_by_type").arg(type));

        // "Listed" has Var_List_Type 1, which shows the position field and disables the length
        // field.
        f.select(1, 0);
        EXPECT_FALSE(f.find<QComboBox>("CB_Type_Of_Data")->isVisible());
        EXPECT_TRUE(f.find<QLineEdit>("E_Position")->isVisible());
        EXPECT_FALSE(f.find<QLineEdit>("E_Length")->isEnabled());
        tessaro::test::savePng(f.window.get(), QStringLiteral("meter_bus_%1_by_position").arg(type));
        f.select(1);
        tessaro::test::savePng(f.window.get(), QStringLiteral("meter_bus_%1_node").arg(type));
    }
}

TEST(MeterBusWindow, ImportAsksAndReplacesTheFileOnlyAtOk)
{
    WindowFixture f(10);
    ASSERT_TRUE(saveNetworkFile(f.path(kNetworkFileName), {test::node("Old", 1)}, 10).ok());
    const QByteArray before = tessaro::test::readAll(f.path(kNetworkFileName));
    f.files.open = f.workspace.path() + QStringLiteral("/other.xml");
    tessaro::test::writeAll(f.files.open, networkBytes({test::node("New", 2), test::node("Second", 3)}, 10));
    f.window->show();
    f.notifier.answers = {false};
    // Answering No to question 799 leaves the network as it was.
    f.click("Btn_Import");
    EXPECT_EQ(f.notifier.questions.last(), f.session.text(799));
    EXPECT_EQ(f.window->editor().nodes().size(), 1);
    f.notifier.answers = {true};
    f.click("Btn_Import");
    EXPECT_EQ(f.window->treeModel()->rowCount(f.window->treeModel()->rootIndex()), 2);
    // After the import the file on disk is still the old one; only OK replaces it.
    EXPECT_EQ(tessaro::test::readAll(f.path(kNetworkFileName)), before);

    f.files.save = f.workspace.path() + QStringLiteral("/map");
    f.click("Btn_Export_Map");
    // The exported map is a CSV whose header starts with these columns.
    EXPECT_TRUE(tessaro::test::readAll(f.files.save + QStringLiteral(".csv")).startsWith("ID Node; Node Description"));
    f.click("Btn_OK");
    EXPECT_TRUE(tessaro::test::readAll(f.path(kNetworkFileName)).contains("Second"));
}

TEST(MeterBusWindow, LargeNetworkOpens)
{
    WindowFixture f(10);
    NodeList nodes;
    for (int n = 0; n < 250; ++n) {
        TNodo node = test::node("meter", n);
        for (int v = 0; v < 20; ++v)
            node.Var_List.append(test::variable("value", dimension::Bits16));
        nodes.append(node);
    }
    ASSERT_TRUE(saveNetworkFile(f.path(kNetworkFileName), nodes, 10).ok());
    f.window->show();
    // The byte count and the tree must both cover all 250 nodes.
    EXPECT_EQ(f.find<QLabel>("L_Byte_Used")->text(), QStringLiteral("Bytes Used : 10000"));
    EXPECT_EQ(f.window->treeModel()->rowCount(f.window->treeModel()->rootIndex()), 250);
}

TEST(SnmpAccessWindow, ShowsTheRowsChecksThemAndHandsThemBack)
{
    WindowFixture f(21);
    tables::RowClipboard rows;
    TFSNMP_Trap_Access_MBus window(f.session, rows);
    RecordingNotifier prompter;
    // The notifier records the check errors instead of showing them.
    window.setNotifier(&prompter);
    TNodo meter = test::node("heat", 3, {test::variable("energy", dimension::Bits32)});
    meter.Node_State = 1;
    meter.Var_List[0].Var.IP_Add = QStringLiteral("10.0.0.1");
    const QList<QStringList> given = snmpAccessRows({meter});

    tessaro::test::whenModal([&](QWidget *shown) {
        tables::TableGridView *grid = window.gridView(0);
        // The index and OnChange columns are hidden, and the Node column cannot be edited.
        for (const int hidden : {snmp_column::NodeIndex, snmp_column::VariableIndex, snmp_column::OnChange})
            EXPECT_TRUE(grid->isColumnHidden(tables::TableGridModel::modelColumn(hidden)));
        const QModelIndex node = grid->model()->index(0, tables::TableGridModel::modelColumn(snmp_column::Node));
        EXPECT_FALSE(grid->model()->flags(node) & Qt::ItemIsEditable);
        // The grid has no insert-row button, so the set of rows stays fixed.
        EXPECT_EQ(window.findChild<QPushButton *>(QStringLiteral("Btn_Insert_Row")), nullptr);
        tessaro::test::savePng(shown, QStringLiteral("snmp_trap_access_mbus"));
        // The node state's row has no IP address yet.
        QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("Btn_OK")), Qt::LeftButton);
        // The OK that fails the check keeps the dialog open and reports row 1 with message 1937.
        EXPECT_EQ(prompter.errors, QStringList{f.session.text(1933) + QStringLiteral("1") + f.session.text(1937)});
        tessaro::test::typeIntoCell(grid, 0, tables::TableGridModel::modelColumn(snmp_column::IpAddress),
                                    QStringLiteral("10.0.0.9"));
        QTest::mouseClick(shown->findChild<QPushButton *>(QStringLiteral("Btn_OK")), Qt::LeftButton);
    });
    // editRows returns only when the dialog closes, and the modal handler above runs while it
    // waits.
    const auto accepted = window.editRows(given);
    ASSERT_TRUE(accepted);
    ASSERT_EQ(accepted->size(), 2);
    EXPECT_EQ(accepted->at(0).at(snmp_column::IpAddress), QStringLiteral("10.0.0.9"));
    // The row that was not touched comes back unchanged.
    EXPECT_EQ(accepted->at(1), given.at(1));

    tessaro::test::whenModal([](QWidget *shown) { qobject_cast<QDialog *>(shown)->reject(); });
    // A rejected dialog gives an empty result.
    EXPECT_FALSE(window.editRows(given));
}

} // namespace
} // namespace tessaro::mbus
