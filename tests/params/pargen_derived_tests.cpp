/*
 * Checks sizes that are derived from other project files. It covers the M-Bus output size worked
 * out from the nodes and variables of an M-Bus network file, and the number of Modbus poll status
 * bytes counted from the rows of an access table. It also covers the DMX input and output sizes
 * taken from a size and a direction, and the PROFINET output size that auto-calculation writes in.
 * Each table-driven case writes its input into a fresh QTemporaryDir, so no case can see a file
 * left by another.
 */
#include "params/pargen_derived.h"
#include "support/test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaro {
namespace {

// One M-Bus case: a trace label, the XML placed between the network root tags, and the size
// computeMBusOutputSize must return.
struct MBusCase
{
    const char *name;
    const char *nodes; // children of the root; nullptr: no file
    int expected;
};

// The size is the end of the data area the banks lay out.
TEST(ParGenDerived, MBusOutputSizeIsTheEndOfTheLaidOutDataArea)
{
// V builds one variable element with the attributes every variable needs, so each case adds only
// Enable, Dim and the attribute under test; adjacent string literals join at compile time.
#define V(attrs) "<Variabile Desc=\"v\" Type=\"0\" Fun_Field=\"0\" " attrs "/>"
    // A missing file, an empty network, a disabled node and a node with no enabled variable all
    // give 1, while the mixed node sums to 1 + 4 + 1 + 8 + 1 + 11 + 2 = 28.
    const MBusCase cases[] = {
        {"no file", nullptr, 1},
        {"no node", "", 1},
        {"disabled node",
         R"(<Nodo Descrizione="n" Enable_Node="0" Node_State="1">)" V(R"(Enable="1" Dim="3")") "</Nodo>", 1},
        // Not stored, so not polled: it takes no bytes.
        {"node without an enabled variable",
         R"(<Nodo Descrizione="n" Node_State="1" Ident_Num="1">)" V(R"(Enable="0" Dim="3")") "</Nodo>", 1},
        {"dimensions, state, ident and scale",
         R"(<Nodo Descrizione="n" Node_State="1" Ident_Num="1">)" V(R"(Enable="1" Dim="0")")
             V(R"(Enable="1" Dim="3" Scale="1")") V(R"(Enable="1" Dim="7" Length="11")")
                 V(R"(Enable="1" Dim="9")") "</Nodo>",
         1 + 4 + 1 + 8 + 1 + 11 + 2},
        {"six-byte time point",
         R"(<Nodo Descrizione="n"><Variabile Desc="t" Type="20" Fun_Field="0" Enable="1" Dim="5" TP_Mod_Regs="1"/></Nodo>)",
         6},
        {"forced to 32 bits", R"(<Nodo Descrizione="n">)" V(R"(Enable="1" Dim="3" ForceInteger32="1")") "</Nodo>", 4},
    };
#undef V
    for (const MBusCase &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("M_Bus.xml"));
        // A null nodes writes no file at all, so the first case reads a path that does not exist;
        // the SW_VERSION comment after the root matches the layout the configurator writes.
        if (c.nodes) {
            test::writeAll(path, QByteArray("<M-Bus_Network>") + c.nodes + "</M-Bus_Network><!--SW_VERSION = 1.305-->");
        }
        const auto size = computeMBusOutputSize(path);
        ASSERT_TRUE(size.ok()) << size.error().message.toStdString();
        EXPECT_EQ(size.value(), c.expected);
    }
}

// A variable without the Fun_Field attribute makes the whole computation fail rather than skip
// that variable, and the message must quote the missing attribute's name.
TEST(ParGenDerived, MBusOutputSizeOfAnIncompleteNetworkIsAnError)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("M_Bus.xml"));
    test::writeAll(
        path,
        R"(<M-Bus_Network><Nodo Descrizione="n"><Variabile Enable="1" Desc="v" Type="0"/></Nodo></M-Bus_Network>)");
    const auto size = computeMBusOutputSize(path);
    ASSERT_FALSE(size.ok());
    EXPECT_TRUE(size.error().message.contains(QStringLiteral("\"Fun_Field\""))) << size.error().message.toStdString();
}

// Builds an access table with the given numbers of empty rows in the read and write sections; only
// the number of rows matters, not their content.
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
    // Reads and writes count together, one byte per started group of eight: 5+3=8 gives 1, 5+4=9
    // gives 2, 17 gives 3 and none gives 0; type 25 gives 0 even for 9 rows.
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
    // A missing access table counts as zero polls, but a truncated one is an error.
    QTemporaryDir dir;
    EXPECT_EQ(countModbusPolls(4, dir.filePath(QStringLiteral("none.xml"))).value(), 0);
    test::writeAll(dir.filePath(QStringLiteral("bad.xml")), "<EtherNetIP_to_Modbus><Modbus_Read>");
    EXPECT_FALSE(countModbusPolls(4, dir.filePath(QStringLiteral("bad.xml"))).ok());
}

// A direction of "0" puts the size on the output and "1" puts it on the input, with the other side
// set to 1; a hexadecimal size such as "0x20" comes back in decimal as "32".
TEST(ParGenDerived, DmxSizesFollowTheDirection)
{
    EXPECT_EQ(dmxSizes(QStringLiteral("100"), QStringLiteral("0")).in, u"1");
    EXPECT_EQ(dmxSizes(QStringLiteral("100"), QStringLiteral("0")).out, u"100");
    EXPECT_EQ(dmxSizes(QStringLiteral("0x20"), QStringLiteral("1")).in, u"32");
    EXPECT_EQ(dmxSizes(QStringLiteral("0x20"), QStringLiteral("1")).out, u"1");
}

// Without the auto-calculation flag, type 10 keeps 1439; with the flag set, it takes 37 from the
// second size given. Type 21 stays at 1024 with the same sizes.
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
