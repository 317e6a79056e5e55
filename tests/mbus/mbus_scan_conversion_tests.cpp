// The scan result file and the conversion of a scan into the network file M_Bus.xml.

#include "mbus/mbus_network.h"
#include "mbus/scan_conversion.h"
#include "mbus/scan_file.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QTemporaryDir>

namespace tessaro::mbus {
namespace {

// Checks that meters decoded from a corpus of wired telegrams survive a round trip through the
// scan file, and that converting meters into network node XML gives the expected attributes,
// register layout and file bytes. Telegrams go through Store_Wired_Slave into TSlave_MBus records,
// then through scanFileBytes and readScanFile, then into networkNodesText or Save_XML_Conf_Wired,
// and finally back through loadNetworkFile and readNetwork. Decoding uses one fixed environment,
// so every meter list built here matches any other built here. Append tests seed M_Bus.xml by hand
// and compare the whole file afterwards, so any change to the existing bytes fails the test.
std::span<const quint8> bytesOf(const QByteArray &data)
{
    return {reinterpret_cast<const quint8 *>(data.constData()), std::size_t(data.size())};
}

DecodeEnvironment environment()
{
    // A fixed C locale and a fixed timestamp keep decoded text independent of the host's locale
    // and clock, so the two decodings compared below can match exactly.
    return DecodeEnvironment(QLocale::c(), QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)));
}

// Every wired telegram of the corpus decoded into one list, one meter per file.
std::vector<TSlave_MBus> corpusMeters()
{
    std::vector<TSlave_MBus> meters;
    // Sorting by name fixes the meter order, and the round-trip test compares meters by index.
    const QDir dir(test::dataDir() + QStringLiteral("/mbus/frames"));
    for (const QString &name : dir.entryList({QStringLiteral("*.hex")}, QDir::Files, QDir::Name)) {
        QByteArray text = test::readAll(dir.filePath(name));
        // Drops every character that is not a hex digit, such as spaces and line breaks, so
        // fromHex sees only digit pairs.
        text.removeIf([](char c) { return !std::isxdigit(static_cast<unsigned char>(c)); });
        const QByteArray telegram = QByteArray::fromHex(text);
        // Each telegram is appended to the same list, giving one meter per file in name order.
        Store_Wired_Slave(meters, -1, bytesOf(telegram), environment());
    }
    return meters;
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads as empty, so the comparison fails instead of the test
    // stopping.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // An ASSERT in a void helper only leaves the helper, so the calling test goes on to the next
    // step after a failed open.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

TEST(MbusScanFile, CorpusScanReadsBackWithTheCodesTheConversionNeeds)
{
    const std::vector<TSlave_MBus> meters = corpusMeters();
    // The floor of 70 meters stops the loop below from passing with nothing to check when the
    // frames directory is missing or empty.
    ASSERT_GE(meters.size(), 70u);
    // Both the meter count and the order must survive, because meters and records are paired by
    // index below.
    const auto read = readScanFile(scanFileBytes(meters), QStringLiteral("scan.xml"));
    ASSERT_TRUE(read) << qPrintable(read.error().message);
    ASSERT_EQ(read->meters.size(), meters.size());
    for (std::size_t m = 0; m < meters.size(); ++m) {
        const TSlave_MBus &a = meters[m];
        const TSlave_MBus &b = read->meters[m];
        // Failures are labelled with the meter's secondary address, and below with the record
        // index.
        SCOPED_TRACE(a.Secondary_Addresss.toStdString());
        EXPECT_EQ(b.Primary_Addresss, a.Primary_Addresss);
        EXPECT_EQ(b.Secondary_Addresss, a.Secondary_Addresss);
        EXPECT_EQ(b.descManufacture, a.descManufacture);
        ASSERT_EQ(b.List_Var.size(), a.List_Var.size());
        for (std::size_t r = 0; r < a.List_Var.size(); ++r) {
            const TVariable_MBus &x = a.List_Var[r];
            const TVariable_MBus &y = b.List_Var[r];
            SCOPED_TRACE(r);
            EXPECT_EQ(y.type_data, x.type_data);
            EXPECT_EQ(y.Type_Data_Vife, x.Type_Data_Vife);
            EXPECT_EQ(y.dimension, x.dimension);
            EXPECT_EQ(y.function_fild, x.function_fild);
            EXPECT_EQ(y.nbyte, x.nbyte);
            EXPECT_EQ(y.Is_BCD, x.Is_BCD);
            EXPECT_EQ(y.storage_number, x.storage_number);
            EXPECT_EQ(y.tarif, x.tarif);
            EXPECT_EQ(y.device, x.device);
            EXPECT_EQ(y.Desc_Type_Data, x.Desc_Type_Data);
            EXPECT_EQ(y.VIF_ASCII, x.VIF_ASCII);
        }
    }
    // Both conversions give the same network file.
    ConversionOutcome direct;
    // Each conversion gets its own outcome, so counts and warnings from one run cannot leak into
    // the other.
    ConversionOutcome viaFile;
    // Both calls use empty settings, the BCD check on and no ticks, so any difference in the text
    // can only come from the meters read back from the scan file.
    EXPECT_EQ(networkNodesText(read->meters, {}, true, {}, viaFile), networkNodesText(meters, {}, true, {}, direct));
}

// Each malformed input must fail with a message that names where the fault is. That is a line for
// broken XML, a 1-based node for a missing attribute, and a node and variable for a field that is
// not hex, as with "$ZZ" in DIF.
TEST(MbusScanFile, MalformedFilesNameTheSpot)
{
    struct Case
    {
        const char *xml;
        const char *message;
    };
    const Case cases[] = {
        {"<SCAN_M-Bus_Wired><Node", "line 1"},
        {"<SCAN_M-Bus_Wired><Node Secondary_Address=\"1\" Manufacturer=\"ABC (1)\" Version=\"1\" Type=\"7\"/>"
         "</SCAN_M-Bus_Wired>",
         "node 1: \"Primary_Address\""},
        {"<SCAN_M-Bus_Wired><Node Primary_Address=\"1\" Secondary_Address=\"1\" Manufacturer=\"ABC (1)\" "
         "Version=\"1\" Type=\"7\"><Variable Value=\"1\" Type=\"x\" UST=\"(U0S0T0)\"><Storage_Number>0"
         "</Storage_Number><Tariff>0</Tariff><Unit>0</Unit><Data_Field>8 Bit Integer</Data_Field>"
         "<Function_Field>x</Function_Field><Type>x</Type><Value>1</Value><DIF>$ZZ</DIF><VIF>$13</VIF><DIFE/>"
         "<VIFE/><DATA>$01</DATA></Variable></Node></SCAN_M-Bus_Wired>",
         "node 1, variable 1: \"DIF\""},
    };
    for (const Case &c : cases) {
        const auto read = readScanFile(c.xml, QStringLiteral("scan.xml"));
        ASSERT_FALSE(read) << c.xml;
        EXPECT_TRUE(read.error().message.contains(QString::fromLatin1(c.message))) << qPrintable(read.error().message);
    }
}

std::string at(const QDomElement &element, const char *name)
{
    // A missing attribute reads as an empty string, so it fails the comparison instead of
    // throwing.
    return element.attribute(QString::fromLatin1(name)).toStdString();
}

// A record with only what the conversion reads set.
TVariable_MBus record(int dataField, int function = 0, int length = 0, bool bcd = false)
{
    // Only the data field, function, length and BCD flag change between cases; type and
    // description are fixed, and every other field keeps its default.
    TVariable_MBus v;
    v.dimension = quint8(dataField);
    v.function_fild = quint16(function);
    v.nbyte = length;
    v.Is_BCD = bcd;
    v.type_data = 2;
    v.Desc_Type_Data = QStringLiteral("Volume m3");
    return v;
}

// Maps data-field codes 0 to 15 to Dim, Length, register count, Fun_Field and BCDtoINT. Codes 0, 8
// and 15 give Dim 255 and no registers. Functions 1 and 2 come out swapped, as 2 and 1. For code
// 13 the cases expect half the length plus one half, rounded half to even: length 6 gives 3.5 and
// then 4, and length 12 gives 6.5 and then 6.
TEST(MbusScanConversion, DataFieldsFunctionsAndRegisters)
{
    struct Case
    {
        TVariable_MBus variable;
        bool checkBcd;
        const char *dim;
        const char *length;
        int registers;
        const char *function;
        const char *bcd;
    };
    const Case cases[] = {
        {record(0), false, "255", "0", 0, "0", "0"},
        {record(1, 1), false, "0", "0", 1, "2", "0"},
        {record(2, 2), false, "1", "0", 1, "1", "0"},
        {record(3, 3), false, "4", "0", 2, "3", "0"},
        {record(4), false, "2", "0", 2, "0", "0"},
        {record(5), false, "6", "0", 2, "0", "0"},
        {record(6), false, "5", "0", 3, "0", "0"},
        {record(7), false, "3", "0", 4, "0", "0"},
        {record(8), false, "255", "0", 0, "0", "0"},
        {record(9, 0, 1, true), true, "0", "0", 1, "0", "1"},
        {record(10, 0, 2, true), false, "1", "0", 1, "0", "0"},
        {record(11, 0, 3, true), true, "4", "0", 2, "0", "1"},
        {record(12, 0, 4, true), true, "2", "0", 2, "0", "1"},
        {record(13, 0, 0), false, "7", "0", 0, "0", "0"},
        {record(13, 0, 4), false, "7", "4", 2, "0", "0"}, // 2.5 to the even 2
        {record(13, 0, 5), false, "7", "5", 3, "0", "0"},
        {record(13, 0, 6), false, "7", "6", 4, "0", "0"}, // 3.5 to the even 4
        {record(13, 0, 8), false, "7", "8", 4, "0", "0"}, // 4.5 to 4
        {record(13, 0, 12), false, "7", "12", 6, "0", "0"},
        {record(14, 0, 6, true), true, "5", "0", 3, "0", "1"},
        {record(15), false, "255", "0", 0, "0", "0"},
    };
    // A start of 7 shows that the first record's ModReg comes from Mod_Start, so it cannot pass by
    // matching a built-in 1.
    int modReg = 7;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.variable.dimension);
        SCOPED_TRACE(c.variable.nbyte);
        TSlave_MBus meter;
        meter.List_Var.push_back(c.variable);
        // A second record is added so that its ModReg exposes how many registers the first record
        // took.
        meter.List_Var.push_back(record(1));
        TSaveConfXML data;
        data.Mod_Start = modReg;
        ConversionOutcome outcome;
        const QByteArray text = networkNodesText({meter}, data, c.checkBcd, {}, outcome);
        QDomDocument document;
        // The node text has no single root, so it is wrapped in <r> to parse; the first child of
        // the first node is the record under test.
        ASSERT_TRUE(document.setContent(QByteArray("<r>" + text + "</r>")));
        const QDomElement first = document.documentElement().firstChildElement().firstChildElement();
        EXPECT_EQ(at(first, "Dim"), c.dim);
        EXPECT_EQ(at(first, "Length"), c.length);
        EXPECT_EQ(at(first, "Fun_Field"), c.function);
        EXPECT_EQ(at(first, "BCDtoINT"), c.bcd);
        EXPECT_EQ(at(first, "ModReg"), std::to_string(modReg));
        // The register count shows in the next record's start.
        EXPECT_EQ(at(first.nextSiblingElement(), "ModReg"), std::to_string(modReg + c.registers));
    }
}

// Two meters as a scan file names them, and the network file they make, both written by hand.
const char kTwoMeterScan[] =
    "<SCAN_M-Bus_Wired>"
    "<Node Primary_Address=\"1\" Secondary_Address=\"12345678\" Manufacturer=\"ABC (1057)\" Version=\"1\" "
    "Type=\"7\">"
    "<Variable Value=\"12345.678\" Type=\"Volume m3\" UST=\"(U0S0T0)\"><Storage_Number>0</Storage_Number>"
    "<Tariff>0</Tariff><Unit>0</Unit><Data_Field>8 digit BCD</Data_Field><Function_Field>Instantaneous value"
    "</Function_Field><Type>Volume m3</Type><Value>12345.678</Value><DIF>$0C</DIF><VIF>$13</VIF><DIFE></DIFE>"
    "<VIFE></VIFE><DATA>$78563412</DATA></Variable>"
    "<Variable Value=\"16\" Type=\"Energy Wh\" UST=\"(U0S0T0)\"><Storage_Number>0</Storage_Number>"
    "<Tariff>0</Tariff><Unit>0</Unit><Data_Field>32 Bit Integer</Data_Field><Function_Field>Instantaneous value"
    "</Function_Field><Type>Energy Wh</Type><Value>16</Value><DIF>$04</DIF><VIF>$03</VIF><DIFE></DIFE><VIFE></VIFE>"
    "<DATA>$10000000</DATA></Variable>"
    "<Variable Value=\"13.364\" Type=\"Power W\" UST=\"(U0S1T0)\"><Storage_Number>1</Storage_Number>"
    "<Tariff>0</Tariff><Unit>0</Unit><Data_Field>16 Bit Integer</Data_Field><Function_Field>Maximum value"
    "</Function_Field><Type>Power W</Type><Value>13.364</Value><DIF>$52</DIF><VIF>$2B</VIF><DIFE></DIFE>"
    "<VIFE></VIFE><DATA>$3412</DATA></Variable>"
    "</Node>"
    "<Node Primary_Address=\"2\" Secondary_Address=\"00000042\" Manufacturer=\"XYZ (26426)\" Version=\"3\" "
    "Type=\"4\">"
    "<Variable Value=\"42\" Type=\"Flow Temperature °C\" UST=\"(U0S0T0)\"><Storage_Number>0</Storage_Number>"
    "<Tariff>0</Tariff><Unit>0</Unit><Data_Field>8 Bit Integer</Data_Field><Function_Field>Instantaneous value"
    "</Function_Field><Type>Flow Temperature °C</Type><Value>42</Value><DIF>$01</DIF><VIF>$5B</VIF><DIFE></DIFE>"
    "<VIFE></VIFE><DATA>$2A</DATA></Variable>"
    "</Node>"
    "</SCAN_M-Bus_Wired>";

// The register starts 1, 3, 5 and 6 follow the data fields. The 8 digit BCD (code 12) and the 32
// bit integer (code 4) take 2 registers each, the 16 bit integer takes 1, and the next node
// carries on from 6. The Enable flags 1, 0, 1 and Enable_Node 1, 0 come from kTwoMeterTicks.
const char kTwoMeterNetwork[] =
    "<M-Bus_Network>"
    "<Nodo Enable_Node=\"1\" ID_Primary=\"1\" ID_Secondary=\"12345678\" Node_ID_Type=\"1\" Descrizione=\"ABC\" "
    "Send_SND_NKE=\"1\" Reset_App=\"0\" Cut_After=\"4\">"
    "<Variabile Enable=\"1\" Position=\"1\" Desc=\"Volume m3 (U0S0T0)\" Type=\"2\" VIF_ASCII=\"\" Fun_Field=\"0\" "
    "Length=\"0\" ModReg=\"1\" Dim=\"2\" Unit=\"0\" StoNumber=\"0\" Tariff=\"0\" VIFE=\"0\" ModScale=\"0\" "
    "BCDtoINT=\"1\" SWAP=\"0\"/>"
    "<Variabile Enable=\"0\" Position=\"2\" Desc=\"Energy Wh (U0S0T0)\" Type=\"0\" VIF_ASCII=\"\" Fun_Field=\"0\" "
    "Length=\"0\" ModReg=\"3\" Dim=\"2\" Unit=\"0\" StoNumber=\"0\" Tariff=\"0\" VIFE=\"0\" ModScale=\"0\" "
    "BCDtoINT=\"0\" SWAP=\"0\"/>"
    "<Variabile Enable=\"1\" Position=\"3\" Desc=\"Power W (U0S1T0)\" Type=\"6\" VIF_ASCII=\"\" Fun_Field=\"2\" "
    "Length=\"0\" ModReg=\"5\" Dim=\"1\" Unit=\"0\" StoNumber=\"1\" Tariff=\"0\" VIFE=\"0\" ModScale=\"0\" "
    "BCDtoINT=\"0\" SWAP=\"0\"/>"
    "</Nodo>"
    "<Nodo Enable_Node=\"0\" ID_Primary=\"2\" ID_Secondary=\"00000042\" Node_ID_Type=\"1\" Descrizione=\"XYZ\" "
    "Send_SND_NKE=\"1\" Reset_App=\"0\" Cut_After=\"4\">"
    "<Variabile Enable=\"1\" Position=\"1\" Desc=\"Flow Temperature °C (U0S0T0)\" Type=\"12\" VIF_ASCII=\"\" "
    "Fun_Field=\"0\" Length=\"0\" ModReg=\"6\" Dim=\"0\" Unit=\"0\" StoNumber=\"0\" Tariff=\"0\" VIFE=\"0\" "
    "ModScale=\"0\" BCDtoINT=\"0\" SWAP=\"0\"/>"
    "</Nodo>"
    "</M-Bus_Network>";

TSaveConfXML twoMeterSettings(const QString &file, int append)
{
    TSaveConfXML data;
    // An Append of 0 writes a fresh file; 1 inserts the nodes into an existing network file.
    data.Append = append;
    data.Node_ID_Type = 1;
    data.SND_NKE = 1;
    data.Cut_After = 5;
    data.File_Name = file;
    return data;
}

// The first list holds the per-meter ticks, so the second meter is unticked. The nested list holds
// the ticks for the first meter's three variables, which unticks its middle one.
const ScanTicks kTwoMeterTicks{{true, false}, {{true, false, true}}};

TEST(MbusScanConversion, TwoMeterScanFileGivesTheHandWrittenNetwork)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("M_Bus.xml"));
    const auto read = readScanFile(kTwoMeterScan, QStringLiteral("scan.xml"));
    ASSERT_TRUE(read) << qPrintable(read.error().message);
    // Across both meters, 2 nodes and 4 variables are expected, matching kTwoMeterNetwork.
    const auto outcome = Save_XML_Conf_Wired(read->meters, twoMeterSettings(path, 0), true, kTwoMeterTicks);
    ASSERT_TRUE(outcome) << qPrintable(outcome.error().message);
    EXPECT_TRUE(outcome->written);
    EXPECT_EQ(outcome->nodes, 2);
    EXPECT_EQ(outcome->variables, 4);
    // Comparing as QString prints a readable diff when the file differs.
    EXPECT_EQ(QString::fromUtf8(readFile(path)), QString::fromUtf8(kTwoMeterNetwork));
}

TEST(MbusScanConversion, NetworkReaderTakesTheConversionAndItsWriterKeepsIt)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("M_Bus.xml"));
    std::vector<TSlave_MBus> meters = corpusMeters();
    // The whole corpus is written fresh with the BCD check off and no ticks; its variable count is
    // the reference for each read below.
    auto first = Save_XML_Conf_Wired(meters, twoMeterSettings(path, 0), false);
    ASSERT_TRUE(first) << qPrintable(first.error().message);
    // The same file must load under both model types, with one node per meter and every converted
    // variable present.
    for (const ModelType type : {ModelType(10), ModelType(21)}) {
        const auto read = loadNetworkFile(path, type);
        ASSERT_TRUE(read) << qPrintable(read.error().message);
        ASSERT_TRUE(read->complete()) << qPrintable(read->problemText());
        ASSERT_EQ(read->nodes.size(), qsizetype(meters.size()));
        int variables = 0;
        for (const TNodo &node : read->nodes)
            variables += int(node.Var_List.size());
        EXPECT_EQ(variables, first->variables);
        // Writing the loaded nodes and reading them again must give equal nodes, so the writer
        // keeps everything the reader took from the conversion.
        const auto again = readNetwork(networkBytes(read->nodes, type), type);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->nodes, read->nodes);
    }
}

TEST(MbusScanConversion, AppendKeepsTheFileByteForByte)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("M_Bus.xml"));
    // The CRLF line ends, the comment, the doubled space, the UTF-8 bytes and the escaped
    // ampersand would all be lost if the file were parsed and written out again, so keeping them
    // shows that the existing bytes were kept.
    const QByteArray head =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<!--SW_VERSION=1.305-->\r\n<M-Bus_Network>\r\n"
        "  <Nodo Enable_Node=\"1\" ID_Primary=\"9\" Cut_After=\"0\"  >\r\n"
        "    <Variabile Enable=\"1\" Desc=\"caf\xC3\xA9 &amp; more\"/></Nodo>\r\n";
    const QByteArray tail = "</M-Bus_Network>\r\n";
    writeFile(path, head + tail);
    const auto read = readScanFile(kTwoMeterScan, QStringLiteral("scan.xml"));
    ASSERT_TRUE(read);
    const auto outcome = Save_XML_Conf_Wired(read->meters, twoMeterSettings(path, 1), true, kTwoMeterTicks);
    ASSERT_TRUE(outcome) << qPrintable(outcome.error().message);
    const QByteArray network(kTwoMeterNetwork);
    // Takes 15 bytes off the front for "<M-Bus_Network>" and 16 off the end for
    // "</M-Bus_Network>", leaving only the nodes, which must land just before the closing tag.
    const QByteArray nodes = network.mid(15, network.size() - 15 - 16);
    EXPECT_EQ(readFile(path), head + nodes + tail);

    // An empty root opens around the new nodes.
    writeFile(path, "<M-Bus_Network/>");
    // A self-closing root is opened into start and end tags, so the result equals the fresh
    // two-meter file byte for byte.
    ASSERT_TRUE(Save_XML_Conf_Wired(read->meters, twoMeterSettings(path, 1), true, kTwoMeterTicks));
    EXPECT_EQ(readFile(path), network);

    // Another file is no network to append to: nothing written.
    const QByteArray other = "<Other><Nodo/></Other>";
    writeFile(path, other);
    // With a different root, the save fails, names the expected root and leaves the file as it
    // was.
    const auto refused = Save_XML_Conf_Wired(read->meters, twoMeterSettings(path, 1), true, kTwoMeterTicks);
    ASSERT_FALSE(refused);
    EXPECT_TRUE(refused.error().message.contains(QStringLiteral("M-Bus_Network")));
    EXPECT_EQ(readFile(path), other);

    // No meter: nothing written.
    const auto none = Save_XML_Conf_Wired({}, twoMeterSettings(path, 0), true);
    ASSERT_TRUE(none);
    EXPECT_FALSE(none->written);
    EXPECT_EQ(readFile(path), other);
}

// A secondary address with a hex letter disables its node only when Node_ID_Type is 1, and each
// such case adds a warning. A storage number of 2^32 needs 33 bits, so that record is dropped in
// both modes.
TEST(MbusScanConversion, WhatTheNetworkFileCannotHoldIsReported)
{
    TSlave_MBus hexId;
    hexId.Secondary_Addresss = QStringLiteral("500023E");
    hexId.List_Var.push_back(record(1));
    TSlave_MBus wideStorage;
    wideStorage.Secondary_Addresss = QStringLiteral("00000001");
    wideStorage.List_Var.push_back(record(1));
    wideStorage.List_Var.back().storage_number = 0x100000000LL;
    wideStorage.List_Var.push_back(record(2));
    const std::vector<TSlave_MBus> meters{hexId, wideStorage};

    for (const int idType : {0, 1}) {
        TSaveConfXML data;
        data.Node_ID_Type = idType;
        ConversionOutcome outcome;
        const QByteArray text = networkNodesText(meters, data, false, {}, outcome);
        QDomDocument document;
        ASSERT_TRUE(document.setContent(QByteArray("<r>" + text + "</r>")));
        const QDomElement first = document.documentElement().firstChildElement();
        const QDomElement second = first.nextSiblingElement();
        EXPECT_EQ(at(first, "Enable_Node"), idType == 1 ? "0" : "1") << "an identification with hex digits";
        EXPECT_EQ(second.elementsByTagName(QStringLiteral("Variabile")).size(), 1)
            << "the 33-bit storage number left out";
        // The surviving record keeps Position 2, so positions follow the original record order
        // rather than being renumbered after the drop.
        EXPECT_EQ(at(second.firstChildElement(), "Position"), "2");
        // Two variables are counted: the one from the first meter and the one left on the second.
        EXPECT_EQ(outcome.variables, 2);
        EXPECT_EQ(outcome.warnings.size(), idType == 1 ? 2 : 1) << qPrintable(outcome.warnings.join(u'\n'));
    }
}

} // namespace
} // namespace tessaro::mbus
