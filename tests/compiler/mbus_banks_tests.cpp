// The M-Bus banks (model types 10 and 21): goldens written from the layout, the rules of the
// stream, and every limit that stops the compile before anything is written.

#include "compiler/compiler.h"
#include "compiler/compiler_test_support.h"
#include "compiler/image_writer.h"
#include "compiler/mbus/mbus_bank_dump.h"
#include "compiler/mbus/mbus_banks.h"
#include "mbus/mbus_lists.h"
#include "mbus/mbus_network.h"
#include "mbus/mbus_network_test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace tessaro::compiler {
namespace {

// Fixture and golden files live under the test data directory in compiler/mbus.
QString mbusData(const QString &name)
{
    return test::dataDir() + QStringLiteral("/compiler/mbus/") + name;
}

// These meter keys must be present in every ParGen.xml here; the failure cases below drop or break
// one of them at a time.
const char *const kMeterKeys = "<Meter_Baud>5</Meter_Baud><Meter_Par>0</Meter_Par><Meter_Req_Delay>1</Meter_Req_Delay>";

// A project folder with the given files.
struct Project
{
    // A null array leaves that file unwritten, so a test can compile with no ParGen.xml or no
    // M_Bus.xml. An empty but non-null array would still create an empty file.
    Project(const QByteArray &parGen, const QByteArray &network)
    {
        if (!parGen.isNull())
            test::writeAll(parGenPath(), parGen);
        if (!network.isNull())
            test::writeAll(networkPath(), network);
    }
    QString networkPath() const { return dir.filePath(QStringLiteral("M_Bus.xml")); }
    QString parGenPath() const { return dir.filePath(QStringLiteral("ParGen.xml")); }
    // Compiles the two fixed file names in the temporary folder, which lasts as long as the
    // Project.
    Result<QList<BankFile>> compile(ModelType type) const
    {
        return compileMBusFiles(type, networkPath(), parGenPath());
    }

    // As a member, dir is constructed before the constructor body writes into it.
    QTemporaryDir dir;
};

// The default gives only the meter keys; any extra keys follow them inside Par_Gen.
QByteArray parGen(const QByteArray &keys = {})
{
    return "<Par_Gen>" + QByteArray(kMeterKeys) + keys + "</Par_Gen>";
}

// For both model types, fixture M_Bus.xml and ParGen.xml files are copied into a fresh project,
// compiled into four banks and written to the bin folder. Each bank must match its golden file
// both in memory and on disk.
TEST(MBusBanks, FixtureProjectsGiveTheGoldenBanks)
{
    for (const ModelType type : {10, 21}) {
        SCOPED_TRACE(type);
        test::TempWorkspace workspace;
        workspace.makeProject(QStringLiteral("p"));
        ProjectState project;
        project.open(QDir(workspace.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("p"));
        project.setFiles(type);
        ASSERT_TRUE(QFile::copy(mbusData(QStringLiteral("M_Bus_%1.xml").arg(type)),
                                project.filePath(QStringLiteral("M_Bus.xml"))));
        ASSERT_TRUE(QFile::copy(mbusData(QStringLiteral("ParGen_%1.xml").arg(type)),
                                project.filePath(QStringLiteral("ParGen.xml"))));
        auto banks = Compile(type, project);
        ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
        ASSERT_EQ(banks->size(), 4);
        ASSERT_TRUE(WriteBanks(banks.value(), project.binFolder()).ok());
        for (const BankFile &bank : banks.value()) {
            SCOPED_TRACE(bank.name.toStdString());
            const QByteArray expected = test::readAll(mbusData(QStringLiteral("mbus_%1_%2").arg(type).arg(bank.name)));
            // Comparing space-separated hex makes a failure message show where the bytes differ.
            EXPECT_EQ(bank.bytes.toHex(' '), expected.toHex(' '));
            EXPECT_EQ(test::readAll(QDir(project.binFolder()).filePath(bank.name)), expected);
        }
        // bank2.bin is bank.bin from 2048 on, with every stored position 2048 lower.
        const QByteArray &bank = banks->at(0).bytes;
        const QByteArray &bank2 = banks->at(2).bytes;
        ASSERT_EQ(bank.size() - 2048, bank2.size());
        // The positions at 2049 and 2053 in bank.bin correspond to 1 and 5 in bank2.bin, each
        // value 2048 lower.
        EXPECT_EQ(readU32(bank, 2049) - 2048, readU32(bank2, 1));
        EXPECT_EQ(readU32(bank, 2053) - 2048, readU32(bank2, 5));
    }
}

// The first node record starts at 1 + 8 = 9, and its primary address 5 reads 00 00 00 05 at node +
// 1. The two 32-bit variables get data addresses 0 and 4. With Working_mode 1, both move up by 4,
// to 4 and 8.
TEST(MBusBanks, NodeAddressesAndDataAddresses)
{
    // One node with primary address 5 and two 32-bit variables, normal mode.
    const QByteArray network =
        mbus::networkBytes({mbus::test::node("m", 5,
                                             {mbus::test::variable("a", mbus::dimension::Bits32),
                                              mbus::test::variable("b", mbus::dimension::Bits32)})},
                           10);
    for (const bool singleSlave : {false, true}) {
        SCOPED_TRACE(singleSlave);
        Project p(parGen(singleSlave ? "<Working_mode>1</Working_mode>" : ""), network);
        auto banks = p.compile(10);
        ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
        const QByteArray &stream = banks->at(2).bytes;
        const qsizetype node = 1 + 8;
        EXPECT_EQ(stream.mid(node + 1, 4), QByteArray::fromHex("00000005"));
        const qsizetype variables = node + kMBusNodeRecordSize;
        const quint32 shift = singleSlave ? 4 : 0;
        EXPECT_EQ(readU16(stream, variables + 3), 0 + shift);
        EXPECT_EQ(readU16(stream, variables + kMBusVariableRecordSize + 3), 4 + shift);
    }
}

TEST(MBusBanks, OutputSizeIsBroughtIntoItsRange)
{
    const std::pair<const char *, quint32> cases[] = {{"2000", 1439}, {"0", 1}, {"-5", 1}, {"100", 100}, {"x", 1439}};
    for (const auto &[value, expected] : cases) {
        SCOPED_TRACE(value);
        Project p(parGen(QByteArray("<PROFINET_NB_OUT>") + value + "</PROFINET_NB_OUT>"), {});
        auto banks = p.compile(10);
        ASSERT_TRUE(banks.ok());
        // Without M_Bus.xml the stream is the header, empty tables and the tail.
        const QByteArray &stream = banks->at(2).bytes;
        ASSERT_EQ(stream.size(), 1 + 8 + kMBusTailSize);
        // The u32 at 5 holds the tail's position, 9, right after the one-byte lead and the 8-byte
        // header.
        EXPECT_EQ(readU32(stream, 5), 9u);
        EXPECT_EQ(readU16(stream, 9 + 15), expected);
        EXPECT_EQ(readU32(banks->at(0).bytes, 120), expected);
        EXPECT_EQ(readU32(banks->at(1).bytes, 364), expected);
        // Without M_Bus.xml, bank3.bin comes out empty.
        EXPECT_TRUE(banks->at(3).bytes.isEmpty());
    }
}

// Builds one node with count variables that share the given attributes, used to push data
// addresses and bank size past their limits.
QByteArray manyVariables(int count, const char *variableAttributes, const char *nodeAttributes = "")
{
    QByteArray xml = QByteArray(R"(<Nodo Descrizione="big" )") + nodeAttributes + ">";
    for (int i = 0; i < count; ++i)
        xml += QByteArray(R"(<Variabile Enable="1" Desc="v" Type="0" Fun_Field="0" )") + variableAttributes + "/>";
    return xml + "</Nodo>";
}

// Builds count nodes, each with primary address 1 and one variable, to exceed the node limit.
QByteArray manyNodes(int count)
{
    QByteArray xml;
    for (int i = 0; i < count; ++i)
        xml +=
            R"(<Nodo Descrizione="n" ID_Primary="1"><Variabile Enable="1" Desc="v" Type="0" Fun_Field="0" Dim="0"/></Nodo>)";
    return xml;
}

QByteArray oneVariable(const char *variableAttributes, const char *nodeAttributes = R"(ID_Primary="1")")
{
    return QByteArray(R"(<Nodo Descrizione="m" )") + nodeAttributes +
           R"(><Variabile Enable="1" Desc="v" Type="0" Fun_Field="0" Dim="0" )" + variableAttributes + "/></Nodo>";
}

// Of the three nodes, Enable_Node "2", "0" and absent, the byte 23 past the tail's position must
// read 2, matching the two nodes left enabled.
TEST(MBusBanks, OnlyZeroDisablesANode)
{
    // The editor's rule: "0" disables, anything else (or nothing) enables.
    Project p(parGen(), mbus::test::networkXml(oneVariable("", R"(Enable_Node="2")") +
                                               oneVariable("", R"(Enable_Node="0")") + oneVariable("", "")));
    auto banks = p.compile(10);
    ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
    const QByteArray &stream = banks->at(2).bytes;
    EXPECT_EQ(readU8(stream, readU32(stream, 5) + 23), 2u);
}

// Each case must make the compile fail. Where messagePart is set, the error must contain it,
// naming the node, variable or key and its value. The "type" case only checks that the compile
// fails.
TEST(MBusBanks, WhatDoesNotFitStopsTheCompileNamingIt)
{
    struct Case
    {
        const char *name;
        ModelType type;
        QByteArray parGen; // null: no ParGen.xml
        QByteArray nodes;
        const char *messagePart;
    } cases[] = {
        {"no ParGen.xml", 10, {}, {}, "ParGen.xml: the file is missing"},
        {"Meter_Baud missing",
         10,
         "<Par_Gen><Meter_Par>0</Meter_Par><Meter_Req_Delay>1</Meter_Req_Delay></Par_Gen>",
         {},
         "Meter_Baud is missing"},
        {"Meter_Par not a number",
         21,
         "<Par_Gen><Meter_Baud>1</Meter_Baud><Meter_Par>odd</Meter_Par><Meter_Req_Delay>1</Meter_Req_Delay></Par_Gen>",
         {},
         "Meter_Par \"odd\" is not a number"},
        {"Meter_Req_Delay missing",
         10,
         "<Par_Gen><Meter_Baud>1</Meter_Baud><Meter_Par>0</Meter_Par></Par_Gen>",
         {},
         "Meter_Req_Delay is missing"},
        {"required attribute missing", 10, parGen(), R"(<Nodo Descrizione="m"><Variabile Enable="1" Desc="v"/></Nodo>)",
         "attribute \"Type\""},
        {"hexadecimal identification", 10, parGen(), oneVariable("", R"(Node_ID_Type="1" ID_Secondary="1A2B3C4D")"),
         "node 1 \"m\": ID_Secondary \"1A2B3C4D\" is not a number from 0 to 99999999"},
        {"hexadecimal single ID", 10, parGen(), oneVariable("", R"(Node_ID_Type="1" ID="12AB")"), "ID \"12AB\""},
        {"primary address out of range", 10, parGen(), oneVariable("", R"(ID_Primary="300")"),
         "ID_Primary 300 is not a number from 0 to 255"},
        {"64-bit storage number", 10, parGen(), oneVariable(R"(StoNumber="4294967296")"),
         "node 1 \"m\", variable 1 \"v\": StoNumber = 4294967296 does not fit"},
        {"tariff negative", 10, parGen(), oneVariable(R"(Tariff="-1")"), "Tariff = -1 does not fit"},
        {"storage number not a number", 21, parGen(), oneVariable(R"(StoNumber="many")"),
         "StoNumber \"many\" is not a number"},
        {"unit", 10, parGen(), oneVariable(R"(Unit="256")"), "Unit = 256"},
        {"VIFE", 10, parGen(), oneVariable(R"(VIFE="300")"), "VIFE = 300"},
        {"position", 10, parGen(), oneVariable(R"(Position="256")"), "Position = 256"},
        {"type", 10, parGen(), oneVariable(R"(Type="300")"), nullptr},
        {"length of a variable-length value", 10, parGen(),
         R"(<Nodo Descrizione="m"><Variabile Enable="1" Desc="v" Type="0" Fun_Field="0" Dim="7" Length="256"/></Nodo>)",
         "Length = 256"},
        {"plain-text unit", 21, parGen(),
         R"(<Nodo Descrizione="m"><Variabile Enable="1" Desc="v" Type="21" Fun_Field="0" Dim="0" VIF_ASCII=")" +
             QByteArray(256, 'u') + R"("/></Nodo>)",
         "VIF_ASCII length = 256"},
        {"cut after", 10, parGen(), oneVariable("", R"(Cut_After="255")"), "Cut_After = 255"},
        {"more than 255 nodes", 10, parGen(), manyNodes(256),
         "256 nodes are stored, but the gateway holds at most 255"},
        {"data address above 65535", 10, parGen(), manyVariables(8193, R"(Dim="3")"), "beyond the last address"},
        {"bank.bin over its size", 10, parGen(), manyVariables(7700, R"(Dim="0")"), "the device holds at most 200001"},
        {"more than 2048 SNMP objects", 21, parGen(), manyVariables(2049, R"(Dim="0")"),
         "2049 SNMP objects, but the device holds at most 2048"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Null nodes means no M_Bus.xml is written; otherwise the nodes are wrapped into a network
        // file.
        Project p(c.parGen, c.nodes.isNull() ? QByteArray() : mbus::test::networkXml(c.nodes));
        auto banks = p.compile(c.type);
        ASSERT_FALSE(banks.ok());
        if (c.messagePart) {
            EXPECT_TRUE(banks.error().message.contains(QString::fromUtf8(c.messagePart)))
                << banks.error().message.toStdString();
        }
    }
    // The type the scan writes where a record names no kind is stored as 255.
    Project scanned(parGen(), mbus::test::networkXml(oneVariable(R"(Type="65535")").replace(R"(Type="0" )", "")));
    // The variable is left with only Type="65535", and the compile stores 255 as its type byte,
    // the first byte of the first variable record at 9 + kMBusNodeRecordSize.
    auto banks = scanned.compile(10);
    ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
    EXPECT_EQ(readU8(banks->at(2).bytes, 9 + kMBusNodeRecordSize), 255u);
}

// Collects the faults of all sections in order, so first() below is the earliest fault reported.
QStringList faultsOf(const QList<DumpSection> &sections)
{
    QStringList faults;
    for (const DumpSection &section : sections)
        faults << section.faults;
    return faults;
}

// Every golden bank of both types must describe with no faults, and every checksum it reports must
// hold; checksumHolds is checked only when set. Then bank2.bin of type 21 must show the text unit
// "abc", and corrupted positions must be reported.
TEST(MBusBankDump, DescribesEachFileAndChecksEveryStoredPosition)
{
    const QStringList names = {QStringLiteral("bank.bin"), QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin"),
                               QStringLiteral("bank3.bin")};
    for (const ModelType type : {10, 21}) {
        for (const QString &name : names) {
            SCOPED_TRACE(testing::Message() << type << " " << name.toStdString());
            const QByteArray bytes = test::readAll(mbusData(QStringLiteral("mbus_%1_%2").arg(type).arg(name)));
            auto sections = describeBank(bytes, type, std::nullopt, name);
            ASSERT_TRUE(sections.ok()) << sections.error().message.toStdString();
            EXPECT_TRUE(faultsOf(sections.value()).isEmpty()) << faultsOf(sections.value()).join(u'\n').toStdString();
            for (const DumpSection &section : sections.value()) {
                if (section.checksumHolds) {
                    EXPECT_TRUE(*section.checksumHolds);
                }
            }
        }
    }
    const QByteArray bank2 = test::readAll(mbusData(QStringLiteral("mbus_21_bank2.bin")));
    auto described = describeMBusBank(bank2, 21, QStringLiteral("bank2.bin"));
    ASSERT_TRUE(described.ok());
    bool textShown = false;
    for (const DumpSection &section : described.value())
        for (const DumpField &field : section.fields)
            textShown = textShown || field.value.contains(QStringLiteral("unit \"abc\""));
    EXPECT_TRUE(textShown);

    // Positions pointing out of the file: a node's variables, a text, the tail.
    const qsizetype firstNode = 1 + 8;
    // The node record keeps its first variable's position at offset 7.
    const qsizetype firstVariable = readU32(bank2, firstNode + 7);
    const qsizetype textVariable = firstVariable + kMBusVariableRecordSize; // the first disabled one is not stored
    // The second stored variable must have 3 at +20 before its u32 at +21 is treated as a text
    // position.
    ASSERT_EQ(readU8(bank2, textVariable + 20), 3u);
    const std::pair<qsizetype, const char *> corruptions[] = {
        {firstNode + 7, "Node 1: its"}, {textVariable + 21, "variable 2: its text"}, {5, "parameter tail"}};
    for (const auto &[offset, fault] : corruptions) {
        SCOPED_TRACE(fault);
        QByteArray broken = bank2;
        // Setting byte 0x7F inside each stored position makes it point outside the file, and the
        // fault that names that place must come first.
        broken[offset + 1] = char(0x7F);
        auto sections = describeMBusBank(broken, 21, QStringLiteral("bank2.bin"));
        ASSERT_TRUE(sections.ok());
        const QStringList faults = faultsOf(sections.value());
        ASSERT_FALSE(faults.isEmpty());
        EXPECT_TRUE(faults.first().contains(QString::fromLatin1(fault))) << faults.first().toStdString();
    }
}

} // namespace
} // namespace tessaro::compiler
