// M_Bus.xml: the one reader and writer of the M-Bus network.

#include "mbus/mbus_decoder.h"
#include "mbus/mbus_lists.h"
#include "mbus/mbus_network.h"
#include "mbus/mbus_network_test_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

namespace tessaro::mbus {
namespace {

using test::networkXml;

// Reads with the given model type (10 unless stated) and records a test failure with the reader's
// message when the read fails. On failure it returns an empty NetworkRead, so the caller's own
// expectations fail instead of touching an invalid value.
NetworkRead readOk(const QByteArray &xml, ModelType type = 10)
{
    auto read = readNetwork(xml, type);
    EXPECT_TRUE(read.ok()) << read.error().message.toStdString();
    return read.ok() ? read.value() : NetworkRead{};
}

TEST(MBusNetworkFile, WritesEveryAttributeInItsOrderAndTheVersionComment)
{
    // One node on type 10 is compared as a whole byte string, so any change to the attribute
    // order, a default value or the closing version comment breaks this test.
    TNodo node = test::node("Meter", 5, {test::variable("Flow", dimension::Bits16)});
    node.Node_ID_Secondary = 12345678;
    node.Node_State = 1;
    node.Cut_After = 249;
    TVariabile &v = node.Var_List[0];
    // 4294967295 is the largest 32-bit unsigned value; the expected text shows it written as is,
    // not wrapped to a negative number.
    v.Storage_Number = 4294967295LL;
    v.Scale = true;
    v.VIF_ASCII = QStringLiteral("kWh");
    v.Var.CommName = QStringLiteral("public"); // not written on type 10
    EXPECT_EQ(networkBytes({node}, 10),
              QByteArray(R"(<M-Bus_Network><Nodo Enable_Node="1" ID_Primary="5" ID_Secondary="12345678" )"
                         R"(Descrizione="Meter" Send_SND_NKE="0" Reset_App="0" Node_State="1" Ident_Num="0" )"
                         R"(BCDtoINT_IN="0" Swap_IN="0" Node_ID_Type="0" Var_List_Type="0" Cut_After="249">)"
                         R"(<Variabile Enable="1" Desc="Flow" Type="0" Fun_Field="0" Dim="1" Unit="0" Scale="1" )"
                         R"(StoNumber="4294967295" Tariff="0" VIFE="0" BCDtoINT="0" SWAP="0" VIF_ASCII="kWh" )"
                         R"(Length="0" TP_Mod_Regs="0" ForceInteger32="0" Position="1" Post_Operation="0"/>)"
                         R"(</Nodo></M-Bus_Network><!--SW_VERSION = 1.305-->)"));

    // Type 21 adds the NS_ and IN_ attributes after Cut_After on the node and the Var_ attributes
    // after Post_Operation on each variable; the community name set above appears only here.
    const QByteArray snmp = networkBytes({node}, 21);
    EXPECT_TRUE(snmp.contains(R"(Cut_After="249" NS_Community_Name="" NS_OnChange="0" NS_OnTimer="0" NS_Timer="0" )"
                              R"(NS_Desc="" NS_IP_Add="" NS_Mnemonic="" IN_Community_Name="" IN_OnChange="0" )"
                              R"(IN_OnTimer="0" IN_Timer="0" IN_Desc="" IN_IP_Add="" IN_Mnemonic="">)"));
    EXPECT_TRUE(snmp.contains(R"(Post_Operation="0" Var_Community_Name="public" Var_OnChange="0" Var_OnTimer="0" )"
                              R"(Var_Timer="0" Var_Desc="" Var_IP_Add="" Var_Mnemonic=""/>)"));
    EXPECT_TRUE(snmp.endsWith("</M-Bus_Network><!--SW_VERSION = 1.305-->"));
}

TEST(MBusNetworkFile, WhatIsWrittenReadsBackTheSame)
{
    // The description holds <, &, > and quotes, so the round trip also covers escaping in
    // attribute text.
    TNodo a = test::secondaryNode("Heat <&> \"meter\"", 99999999,
                                  {test::variable("Energy", dimension::Bits32), test::variable("Off", 255, false)});
    a.Enable = false;
    // The chained assignment sets all six fields to 1.
    a.Send_SNK = a.Reset_App = a.Ident_Num = a.BCDtoINT_IN = a.Swap_Ident = a.Var_List_Type = 1;
    a.NS = {QStringLiteral("Public"), true, true, 500, QStringLiteral("ns"), QStringLiteral("10.0.0.1"),
            QStringLiteral("m")};
    a.IN.OnTimer = true;
    TVariabile &v = a.Var_List[0];
    // Type 65535 lies outside its list (0 to 25), as the problem test below shows; the round trip
    // must still keep it unchanged.
    v.Type_Of_Data = 65535; // as the scan writes it
    v.Function_Field = 3;
    v.Unita = 10;
    v.Storage_Number = 123456789012LL; // 64-bit, as the scan writes it
    v.Tariff = 1048575;
    v.VIFE = 125;
    v.BCDtoINT = v.TP_Mod_Regs = v.ForceInteger32 = true;
    v.SWAP = 1;
    v.Length = 191;
    v.Position = 100;
    v.Post_Operation = 12;
    v.Var.Desc = QStringLiteral("energy");
    // The second node keeps every default, with primary address 0.
    const NodeList nodes{a, test::node("Second", 0)};
    // Each model type is written and read back with that same type.
    for (const ModelType type : {10, 21}) {
        SCOPED_TRACE(type);
        NodeList expected = nodes;
        if (type == 10) {
            // Type 10 writes no SNMP attributes, so those fields come back as defaults; one
            // chained assignment clears all three in the expected copy.
            expected[0].NS = expected[0].IN = expected[0].Var_List[0].Var = {};
        }
        const NetworkRead read = readOk(networkBytes(nodes, type), type);
        EXPECT_EQ(read.nodes, expected);
        // Values outside their lists still count as lossless, as the problem test also shows.
        EXPECT_TRUE(read.lossless());
    }
}

TEST(MBusNetworkFile, ReaderRulesForAbsentAndUnusualAttributes)
{
    // Every child is taken whatever its name; unknown attributes are ignored.
    const NetworkRead read = readOk(networkXml(
        R"(<Nodo Descrizione="a"><Variabile Desc="x" Type="1" Fun_Field="2" Dim="3" ModReg="7" ModScale="0"/></Nodo>)"
        R"(<Node Enable_Node="0" Descrizione="b"><Var Enable="1" Desc="y" Type="0" Fun_Field="0" Dim="0"/></Node>)"
        R"(<Nodo Enable_Node="no" ID="12345678" Node_ID_Type="1" ID_Primary="7" ID_Secondary="8" Descrizione="c"/>)"
        R"(<Nodo ID="9" ID_Secondary="8" Descrizione="d" NS_OnChange="yes" NS_Community_Name="p"/>)"));
    // Children are taken by position whatever their element name, so the "Node" element with its
    // "Var" child is the second node.
    ASSERT_EQ(read.nodes.size(), 4);
    const TNodo &a = read.nodes[0];
    EXPECT_TRUE(a.Enable);
    // With no ID attributes at all, both addresses default to 1.
    EXPECT_EQ(a.Node_ID_Primary, 1);
    EXPECT_EQ(a.Node_ID_Secondary, 1);
    ASSERT_EQ(a.Var_List.size(), 1);
    EXPECT_FALSE(a.Var_List[0].Enable); // a variable without "Enable" is disabled
    // An absent Position also defaults to 1.
    EXPECT_EQ(a.Var_List[0].Position, 1);
    EXPECT_EQ(a.Var_List[0].Function_Field, 2);
    EXPECT_FALSE(read.nodes[1].Enable);
    EXPECT_TRUE(read.nodes[1].Var_List[0].Enable);
    // "ID" is the ID of the node's kind, the other one becomes 1.
    EXPECT_TRUE(read.nodes[2].Enable);
    // Node c has Node_ID_Type 1, so "ID" fills the secondary address and the primary becomes 1
    // even though ID_Primary says 7.
    EXPECT_EQ(read.nodes[2].Node_ID_Secondary, 12345678);
    EXPECT_EQ(read.nodes[2].Node_ID_Primary, 1);
    // Node d has no Node_ID_Type, so "ID" fills the primary address and the secondary becomes 1
    // despite ID_Secondary 8.
    EXPECT_EQ(read.nodes[3].Node_ID_Primary, 9);
    EXPECT_EQ(read.nodes[3].Node_ID_Secondary, 1);
    // SNMP attributes are read on type 21 only.
    EXPECT_EQ(read.nodes[3].NS, TrapSettings{});
    // On type 21, NS_OnChange="yes" reads as true, NS_OnTimer="0" as false and NS_Timer as the
    // number 12.
    const NetworkRead snmp = readOk(networkXml(R"(<Nodo Descrizione="d" NS_OnChange="yes" NS_OnTimer="0" )"
                                               R"(NS_Community_Name="p" NS_Timer="12"/>)"),
                                    21);
    EXPECT_TRUE(snmp.nodes[0].NS.OnChange);
    EXPECT_FALSE(snmp.nodes[0].NS.OnTimer);
    EXPECT_EQ(snmp.nodes[0].NS.CommName, QStringLiteral("p"));
    EXPECT_EQ(snmp.nodes[0].NS.Timer, 12);
    // None of the unusual values in the type 10 read above raised a problem.
    EXPECT_TRUE(read.problems.isEmpty()) << read.problemText().toStdString();
}

TEST(MBusNetworkFile, ProblemsAreReportedWithNodeVariableAndAttribute)
{
    // Each case gives the kind of the first problem, the number of nodes still loaded and a piece
    // of the full problem text.
    struct Case
    {
        const char *name;
        QByteArray nodes;
        ReadProblemKind kind;
        int loadedNodes;
        const char *messagePart;
    } cases[] = {
        {"missing node description", R"(<Nodo Descrizione="a"/><Nodo ID_Primary="3"/><Nodo Descrizione="c"/>)",
         ReadProblemKind::MissingRequired, 1, R"(node 2, attribute "Descrizione": the required attribute is missing)"},
        {"missing variable type",
         R"(<Nodo Descrizione="a"/><Nodo Descrizione="b"><Variabile Desc="x" Type="1" Fun_Field="0" Dim="0"/>)"
         R"(<Variabile Desc="y" Fun_Field="0" Dim="0"/></Nodo><Nodo Descrizione="c"/>)",
         ReadProblemKind::MissingRequired, 2, R"(node 2 "b", variable 2 "y", attribute "Type")"},
        {"dimension not a number",
         R"(<Nodo Descrizione="a"><Variabile Desc="x" Type="1" Fun_Field="0" Dim="big"/></Nodo>)",
         ReadProblemKind::MissingRequired, 1, R"(attribute "Dim": "big" is not a number)"},
        {"hexadecimal identification",
         R"(<Nodo ID_Secondary="1A2B3C4D" Node_ID_Type="1" Descrizione="a"/><Nodo Descrizione="b"/>)",
         ReadProblemKind::NotConverting, 2, R"(attribute "ID_Secondary": "1A2B3C4D" is not a number; 1 is taken.)"},
        {"storage number not a number",
         R"(<Nodo Descrizione="a"><Variabile Desc="x" Type="1" Fun_Field="0" Dim="0" StoNumber="n/a"/></Nodo>)",
         ReadProblemKind::NotConverting, 1, R"(variable 1 "x", attribute "StoNumber")"},
        {"scan's dimension of a record without data",
         R"(<Nodo Descrizione="a"><Variabile Desc="x" Type="65535" Fun_Field="0" Dim="255"/></Nodo>)",
         ReadProblemKind::OutsideList, 1, R"(attribute "Type": "65535" is outside its list (0 to 25))"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NetworkRead read = readOk(networkXml(c.nodes));
        ASSERT_FALSE(read.problems.isEmpty());
        EXPECT_EQ(read.problems.first().kind, c.kind);
        EXPECT_TRUE(read.problems.first().message.startsWith(QStringLiteral("M_Bus.xml: node ")));
        EXPECT_TRUE(read.problemText().contains(QString::fromUtf8(c.messagePart))) << read.problemText().toStdString();
        // MissingRequired stops the read. In the first case node 2 lacks its description and only
        // node 1 stays. A bad variable attribute keeps its own node, so "missing variable type"
        // ends with 2 nodes and "dimension not a number" with 1. NotConverting keeps every node.
        EXPECT_EQ(read.nodes.size(), c.loadedNodes);
        // Across these cases complete() is false only for MissingRequired, and lossless() is true
        // only for OutsideList.
        EXPECT_EQ(read.complete(), c.kind != ReadProblemKind::MissingRequired);
        EXPECT_EQ(read.lossless(), c.kind == ReadProblemKind::OutsideList);
    }
    // Values outside their lists are kept as they stand.
    const NetworkRead kept = readOk(
        networkXml(R"(<Nodo Descrizione="a"><Variabile Desc="x" Type="65535" Fun_Field="0" Dim="255"/></Nodo>)"));
    EXPECT_EQ(kept.nodes[0].Var_List[0].Type_Of_Data, 65535);
    EXPECT_EQ(kept.nodes[0].Var_List[0].Dimension, 255);
    // Type 65535 and Dim 255 each give one OutsideList problem, while both values are kept.
    EXPECT_EQ(kept.problems.size(), 2);
}

TEST(MBusNetworkFile, FilesThatCannotBeReadAreErrors)
{
    // An element left open makes the whole read fail.
    EXPECT_FALSE(readNetwork("<M-Bus_Network><Nodo Descrizione=\"a\">", 10).ok());
    // A file whose first node is not the root would read as an empty network.
    EXPECT_FALSE(readNetwork(networkXml("").prepend("<!--x-->"), 10).ok());

    // A missing file is not an error: the result is ok, with fileExists false and no nodes.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("M_Bus.xml"));
    auto missing = loadNetworkFile(path, 10);
    ASSERT_TRUE(missing.ok());
    EXPECT_FALSE(missing->fileExists);
    EXPECT_TRUE(missing->nodes.isEmpty());
    // Saving and then loading the same path gives back the one node.
    ASSERT_TRUE(saveNetworkFile(path, {test::node("a", 1)}, 10).ok());
    auto saved = loadNetworkFile(path, 10);
    ASSERT_TRUE(saved.ok());
    EXPECT_TRUE(saved->fileExists);
    EXPECT_EQ(saved->nodes.size(), 1);
}

TEST(MBusLists, ListsHaveTheirEntriesAndTheDecodersVifeCodes)
{
    EXPECT_EQ(dataTypeTexts().size(), 26);
    EXPECT_EQ(dataTypeTexts().at(19), QStringLiteral("Type of  Data in VIFE"));
    EXPECT_EQ(dataTypeTexts().at(2), QStringLiteral("Volume (m\u00B3)"));
    EXPECT_EQ(functionFieldTexts().size(), 4);
    EXPECT_EQ(dimensionTexts().size(), 8);
    EXPECT_EQ(postOperationTexts().size(), 13);
    EXPECT_EQ(postOperationTexts().at(12), QStringLiteral(" * 1000000"));
    // The list has 250 entries, and the last one reads "250".
    EXPECT_EQ(cutAfterTexts().size(), 250);
    EXPECT_EQ(cutAfterTexts().last(), QStringLiteral("250"));
    ASSERT_EQ(vifeTexts().size(), kVifeCount);
    EXPECT_EQ(vifeTexts().at(0), QStringLiteral("Not Selected"));
    // The list is indexed by the decoder's codes: a record in volts gets the entry "Volts ".
    VariableList decoded;
    const quint8 record[] = {0x02, 0xFD, 0x48, 0xFC, 0x08};
    Decode_Records(decoded, record, DecodeEnvironment(QLocale::c(), QDateTime()));
    ASSERT_EQ(decoded.size(), 1u);
    EXPECT_EQ(vifeTexts().at(decoded[0].Type_Data_Vife), QStringLiteral("Volts "));
    EXPECT_EQ(vifeTexts().at(125), QStringLiteral("Premature end of record "));
    // sizes holds the byte count for dimensions 0 to 6, and codes the size code for dimensions 0
    // to 7.
    const int sizes[] = {1, 2, 4, 8, 3, 6, 4};
    const int codes[] = {1, 2, 4, 7, 3, 6, 5, 13};
    // The second argument matters only for the variable-length dimension, so 99 leaves the fixed
    // sizes unchanged.
    for (int d = 0; d < 7; ++d)
        EXPECT_EQ(dimensionBytes(d, 99), sizes[d]);
    EXPECT_EQ(dimensionBytes(dimension::VariableLength, 11), 11);
    // NoData gives 2 bytes whatever length is passed, and size code 2 below.
    EXPECT_EQ(dimensionBytes(dimension::NoData, 11), 2);
    for (int d = 0; d < 8; ++d)
        EXPECT_EQ(dimensionSizeCode(d), codes[d]);
    EXPECT_EQ(dimensionSizeCode(dimension::NoData), 2);
    // The device codes do not follow the list order: Minimum maps to 2 and Maximum to 1.
    EXPECT_EQ(deviceFunctionCode(function_field::Minimum), 2);
    EXPECT_EQ(deviceFunctionCode(function_field::Maximum), 1);
    EXPECT_EQ(deviceFunctionCode(function_field::DuringError), 3);
}

} // namespace
} // namespace tessaro::mbus
