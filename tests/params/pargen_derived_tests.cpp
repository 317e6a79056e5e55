#include "params/pargen_derived.h"
#include "support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaro {
namespace {

struct MBusCase
{
    const char *name;
    const char *nodes; // children of the root; nullptr: no file
    int expected;
};

TEST(ParGenDerived, MBusOutputSizeCountsEnabledNodesAndVariables)
{
    const MBusCase cases[] = {
        {"no file", nullptr, 1},
        {"no node", "", 1},
        {"no enabled node",
         R"(<Nodo Enable_Node="0" Node_State="1" Ident_Num="1"><Variabile Enable="1" Dim="3"/></Nodo>)", 1},
        {"node state and ident", R"(<Nodo Enable_Node="1" Node_State="1" Ident_Num="1"/>)", 5},
        {"node without Enable_Node counts", R"(<Nodo Node_State="1"/>)", 1},
        {"dimensions",
         R"(<Nodo Enable_Node="1"><Variabile Enable="1" Dim="0"/><Variabile Enable="1" Dim="1"/>)"
         R"(<Variabile Enable="1" Dim="2"/><Variabile Enable="1" Dim="3"/><Variabile Enable="1" Dim="4"/>)"
         R"(<Variabile Enable="1" Dim="5"/><Variabile Enable="1" Dim="6"/></Nodo>)",
         1 + 2 + 4 + 8 + 3 + 6 + 4},
        {"variable length",
         R"(<Nodo><Variabile Enable="1" Dim="7" Length="11"/><Variabile Enable="1" Dim="7"/></Nodo>)", 11},
        {"disabled variables skipped",
         R"(<Nodo><Variabile Enable="0" Dim="3"/><Variabile Enable="yes" Dim="3"/></Nodo>)", 1},
        {"scale byte", R"(<Nodo><Variabile Enable="1" Dim="1" Scale="1"/></Nodo>)", 3},
        {"time point of a list node",
         R"(<Nodo Var_List_Type="1"><Variabile Enable="1" Dim="5" TP_Mod_Regs="1"/></Nodo>)", 5},
        {"time point of type 20 by type",
         R"(<Nodo Var_List_Type="0"><Variabile Enable="1" Dim="5" Type="20" TP_Mod_Regs="1" Scale="1"/></Nodo>)", 6},
        {"time point of another type by type",
         R"(<Nodo><Variabile Enable="1" Dim="5" Type="19" TP_Mod_Regs="1"/></Nodo>)", 6},
        {"two nodes", R"(<Nodo Ident_Num="1"><Variabile Enable="1" Dim="2"/></Nodo><Nodo Node_State="1"/>)", 9},
    };
    for (const MBusCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("M_Bus.xml"));
        if (c.nodes) {
            test::writeAll(path, QByteArray("<M-Bus_Network>") + c.nodes + "</M-Bus_Network><!--SW_VERSION = 1.305-->");
        }
        const auto size = computeMBusOutputSize(path);
        ASSERT_TRUE(size.ok());
        EXPECT_EQ(size.value(), c.expected);
    }
}

QByteArray accessTable(int reads, int writes)
{
    QByteArray xml = "<EtherNetIP_to_Modbus><Modbus_Read>";
    for (int i = 0; i < reads; ++i)
        xml += "<row/>";
    xml += "</Modbus_Read><Modbus_Write>";
    for (int i = 0; i < writes; ++i)
        xml += "<row/>";
    return xml + "</Modbus_Write></EtherNetIP_to_Modbus><!--SW_VERSION = 1.807-->";
}

TEST(ParGenDerived, ModbusPollStatusBytesOnePerEightRows)
{
    struct Case
    {
        ModelType type;
        int reads;
        int writes;
        int expected;
    };
    const Case cases[] = {{4, 0, 0, 0}, {4, 1, 0, 1}, {4, 5, 3, 1}, {4, 5, 4, 2}, {4, 17, 0, 3}, {25, 9, 0, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << ": " << c.reads << "+" << c.writes);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("ModbusM_SetAccess.xml"));
        test::writeAll(path, accessTable(c.reads, c.writes));
        const auto polls = countModbusPolls(c.type, path);
        ASSERT_TRUE(polls.ok());
        EXPECT_EQ(polls.value(), c.expected);
    }
    QTemporaryDir dir;
    EXPECT_EQ(countModbusPolls(4, dir.filePath(QStringLiteral("none.xml"))).value(), 0);
    test::writeAll(dir.filePath(QStringLiteral("bad.xml")), "<EtherNetIP_to_Modbus><Modbus_Read>");
    EXPECT_FALSE(countModbusPolls(4, dir.filePath(QStringLiteral("bad.xml"))).ok());
}

TEST(ParGenDerived, DmxSizesFollowTheDirection)
{
    EXPECT_EQ(dmxSizes(QStringLiteral("100"), QStringLiteral("0")).in, u"1");
    EXPECT_EQ(dmxSizes(QStringLiteral("100"), QStringLiteral("0")).out, u"100");
    EXPECT_EQ(dmxSizes(QStringLiteral("0x20"), QStringLiteral("1")).in, u"32");
    EXPECT_EQ(dmxSizes(QStringLiteral("0x20"), QStringLiteral("1")).out, u"1");
}

TEST(ParGenDerived, AutoCalculationFillsTheOutputSizeOnType10Only)
{
    ParGenValues values = newProjectParGen(10);
    applyDerivedValues(10, values, {0, 37});
    EXPECT_EQ(values.value(u"PROFINET_NB_OUT"), u"1439");
    values.setFlag(QStringLiteral("PROFINET_AUTO_CALC_BYTE"), true);
    applyDerivedValues(10, values, {0, 37});
    EXPECT_EQ(values.value(u"PROFINET_NB_OUT"), u"37");
    ParGenValues agent = newProjectParGen(21);
    applyDerivedValues(21, agent, {0, 37});
    EXPECT_EQ(agent.value(u"PROFINET_NB_OUT"), u"1024");
}

} // namespace
} // namespace tessaro
