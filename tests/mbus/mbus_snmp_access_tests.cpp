// The SNMP objects of model type 21 as the "Set SNMP Trap Access" grid shows and checks them.

#include "lang/text_table.h"
#include "mbus/mbus_lists.h"
#include "mbus/mbus_network_test_support.h"
#include "mbus/mbus_snmp_access.h"

#include <gtest/gtest.h>

namespace tessaro::mbus {
namespace {

namespace c = snmp_column;

// The silent node comes first, so the meter is node index 1, which the rows show in their first
// cell. The "off" variable is created with false, and no row is made for it.
NodeList sampleNetwork()
{
    TNodo meter =
        test::node("heat", 3,
                   {test::variable("energy", dimension::Bits32), test::variable("off", dimension::Bits32, false),
                    test::variable("flow", dimension::Bits16)});
    // With both flags set, the node gets two rows of its own: -1 for the node state and -2 for the
    // identification number.
    meter.Node_State = meter.Ident_Num = 1;
    meter.NS.CommName = QStringLiteral("Public");
    meter.NS.OnTimer = true;
    meter.NS.Timer = 1000;
    meter.NS.IP_Add = QStringLiteral("10.0.0.1");
    // A stored description replaces the default one, node description plus variable name, which is
    // why row 3 shows "flowrate" and not "heatflow".
    meter.Var_List[2].Var.Desc = QStringLiteral("flowrate");
    TNodo silent = test::secondaryNode("silent", 12345678);
    silent.Node_State = 1;
    return {silent, meter};
}

TEST(MBusSnmpAccess, RowsPerStoredNodeWithDefaultsAndSettings)
{
    const QList<QStringList> rows = snmpAccessRows(sampleNetwork());
    ASSERT_EQ(rows.size(), 4); // the node without an enabled variable has none
    auto cells = [](QStringList list) { return list.join(u'|'); };
    // Cells are separated by '|'. Each variable row carries its index in Var_List, so row 3 has
    // index 2 because the disabled variable at index 1 is skipped.
    EXPECT_EQ(cells(rows[0]), QStringLiteral("1|-1|ID Pri : 3 - heat|Node State|Public|String|N|Y|1000|3|"
                                             "heatNodeState|10.0.0.1|"));
    EXPECT_EQ(cells(rows[1]), QStringLiteral("1|-2|ID Pri : 3 - heat|Identification Number||String|N|N|0|8|"
                                             "heatIdentNum||"));
    EXPECT_EQ(cells(rows[2]), QStringLiteral("1|0|ID Pri : 3 - heat|energy||String|N|N|0|20|heatenergy||"));
    EXPECT_EQ(cells(rows[3]), QStringLiteral("1|2|ID Pri : 3 - heat|flow||String|N|N|0|20|flowrate||"));
}

TEST(MBusSnmpAccess, ChecksInRowOrderAndAcceptedRowsGoBack)
{
    TextTable texts;
    QList<QStringList> rows = snmpAccessRows(sampleNetwork());
    for (QStringList &row : rows)
        row[c::IpAddress] = QStringLiteral("192.168.1.125");
    // Each error message is this text, then the row number counting from 1, then a text for the
    // rule that failed.
    const QString prefix = texts.text(1933);
    struct Case
    {
        int row;
        int column;
        const char *value;
        QString expected;
    } cases[] = {
        {1, c::CommunityName, "pub lic", prefix + QStringLiteral("2") + texts.text(1934)},
        {0, c::Time, "0", prefix + QStringLiteral("1") + texts.text(1935)},
        {0, c::Time, "1000000001", prefix + QStringLiteral("1") + texts.text(1935)},
        {2, c::Description, "Energy", prefix + QStringLiteral("3") + texts.text(1936)},
        {3, c::IpAddress, "10.0.0.256", prefix + QStringLiteral("4") + texts.text(1937)},
        {3, c::IpAddress, "", prefix + QStringLiteral("4") + texts.text(1937)},
        // The device keeps 15 characters, so these two would share a name.
        {3, c::Description, "heatenergyxxxxxyyy", QString()},
        {2, c::Time, "0", QString()}, // not on timer: any time
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << k.row << "/" << k.column << " " << k.value);
        QList<QStringList> changed = rows;
        changed[k.row][k.column] = QString::fromLatin1(k.value);
        // Both descriptions share the first 15 characters, "heatenergyxxxxx", and differ only
        // after them.
        if (k.column == c::Description && k.row == 3)
            changed[2][c::Description] = QStringLiteral("heatenergyxxxxxzzz");
        const auto failure = checkSnmpAccessRows(changed, texts);
        // The shared-name error carries no row prefix.
        if (k.expected.isNull() && k.row == 3) {
            EXPECT_EQ(failure, texts.text(1938));
        } else if (k.expected.isNull()) {
            EXPECT_FALSE(failure) << failure->toStdString();
        } else {
            EXPECT_EQ(failure, k.expected);
        }
    }
    // The unchanged rows, with their IP addresses filled in, pass the check.
    EXPECT_FALSE(checkSnmpAccessRows(rows, texts));

    NodeList nodes = sampleNetwork();
    // A lowercase "y" is taken as a tick.
    rows[2][c::OnTimer] = QStringLiteral("y");
    rows[2][c::Time] = QStringLiteral("250");
    rows[2][c::Mnemonic] = QStringLiteral("m");
    rows[1][c::Type] = QStringLiteral("Int"); // not taken back
    applySnmpAccessRows(nodes, rows);
    // nodes[1] is the meter, and Var_List[0] is its energy variable.
    const TrapSettings &energy = nodes[1].Var_List[0].Var;
    EXPECT_TRUE(energy.OnTimer);
    EXPECT_EQ(energy.Timer, 250);
    // The default description shown in the grid is stored back into the variable.
    EXPECT_EQ(energy.Desc, QStringLiteral("heatenergy"));
    EXPECT_EQ(energy.IP_Add, QStringLiteral("192.168.1.125"));
    EXPECT_EQ(energy.Mnemonic, QStringLiteral("m"));
    EXPECT_EQ(nodes[1].IN.Desc, QStringLiteral("heatIdentNum"));
    EXPECT_EQ(nodes[1].NS.CommName, QStringLiteral("Public"));
    // The silent node had no rows, so its settings stay default.
    EXPECT_EQ(nodes[0].NS, TrapSettings{});
    // Shown again, the rows are what was accepted (Type is always "String", ticks "Y" or "N").
    rows[1][c::Type] = QStringLiteral("String");
    rows[2][c::OnTimer] = QStringLiteral("Y");
    // Rendering the applied nodes gives the edited rows back, apart from the Type cell and the
    // tick spelling.
    EXPECT_EQ(snmpAccessRows(nodes), rows);
}

} // namespace
} // namespace tessaro::mbus
