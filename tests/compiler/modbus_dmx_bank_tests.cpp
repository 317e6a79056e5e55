// The request banks of the Modbus masters and the DMX bank: what stops a compile, the
// appenders on their own, and the SNMP codes of the SNMP agents.

#include "compiler/compiler.h"
#include "compiler/dmx_bank.h"
#include "compiler/general_parameters.h"
#include "compiler/image_writer.h"
#include "compiler/modbus/modbus_requests.h"

#include "compiler_test_support.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tessaro::compiler {
namespace {

// Tests that the Modbus master models (serial 4 and 25, TCP 11) and the DMX models (22, 29) either
// compile their project files into banks or stop with a message naming the bad file, group, row
// and attribute. The helpers build tables as XML text: serialRow and tcpRow make one row element
// from defaults plus space-separated overrides, and serialTable and tcpTable wrap read and write
// rows in each file's root element. Each case builds a fresh Project in a temporary workspace,
// writes the files it needs, and then calls Compile, or a reader or appender directly. The checks
// read fixed offsets in the resulting banks: the request count at 72, 32-byte request records, DMX
// sizes and the general block checksum.
struct Project
{
    // The project has to be made in the workspace before it is opened from the PROJECTS folder,
    // and setFiles then picks the file set for the model type.
    explicit Project(ModelType type)
    {
        workspace.makeProject(QStringLiteral("P"));
        state.open(QDir(workspace.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("P"));
        state.setFiles(type);
    }
    // Paths are built inside the opened project's folder, so a file written here is one that
    // Compile reads for that project.
    QString file(const char *name) const { return QDir(state.folder()).filePath(QString::fromLatin1(name)); }
    void write(const char *name, const QByteArray &content) const { test::writeAll(file(name), content); }

    test::TempWorkspace workspace;
    ProjectState state;
};

// Overrides are split on spaces, so a value that needs a space is written with %20. For example,
// "Type=Coil%20Status" becomes Type="Coil Status". An item without '=' is skipped, so "" leaves
// every default as it is. A name that has no default is appended after Mnemonic. Values go into
// the XML without escaping.
QByteArray serialRow(const char *overrides, bool write = false)
{
    // Later attributes of the same name are not allowed in XML; the overrides replace the
    // defaults by name.
    QList<std::pair<QByteArray, QByteArray>> attributes = {{"Slave_ID", "1"},  {"Type", "Holding Register"},
                                                           {"Address", "0"},   {"NPoint", "1"},
                                                           {"PollTime", "10"}, {"MaxError", "0"},
                                                           {"Position", "0"},  {"Bit", ""},
                                                           {"Mnemonic", ""}};
    // Index 5 puts OnChange between PollTime and MaxError in the rows of the write group.
    if (write)
        attributes.insert(5, {"OnChange", "N"});
    for (const QByteArray &item : QByteArray(overrides).split(' ')) {
        const qsizetype equals = item.indexOf('=');
        if (equals < 0)
            continue;
        const QByteArray name = item.left(equals);
        // The %20 is decoded only after the split, so the space cannot cut the override in two.
        const QByteArray value = item.mid(equals + 1).replace("%20", " ");
        bool replaced = false;
        // If the same name is overridden twice, the later value wins, because each pass writes
        // over the earlier one.
        for (auto &attribute : attributes)
            if (attribute.first == name) {
                attribute.second = value;
                replaced = true;
            }
        // Extra attributes such as IP_Address, Port or Format_SNMP have no default, so they are
        // added here.
        if (!replaced)
            attributes.append({name, value});
    }
    QByteArray row = "<row";
    for (const auto &[name, value] : attributes)
        row += " " + name + "=\"" + value + "\"";
    return row + "/>";
}

// The serial request file uses this root element. An empty writes argument still gives an empty
// Modbus_Write group.
QByteArray serialTable(const QByteArray &reads, const QByteArray &writes = {})
{
    return "<EtherNetIP_to_Modbus><Modbus_Read>" + reads + "</Modbus_Read><Modbus_Write>" + writes +
           "</Modbus_Write></EtherNetIP_to_Modbus>";
}

// Same layout as serialTable, but with the root element of the TCP master's file.
QByteArray tcpTable(const QByteArray &reads, const QByteArray &writes = {})
{
    return "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read>" + reads + "</Modbus_Read><Modbus_Write>" + writes +
           "</Modbus_Write></PROFINET_Master_to_Modbus_TCP_Master>";
}

QByteArray tcpRow(const char *overrides, bool write = false)
{
    return serialRow((QByteArray("IP_Address=10.0.0.1 Port=502 ") + overrides).constData(), write);
}

// Each case has to fail to compile, and its message only has to contain the expected text. Worked
// cases: NPoint=200 holding registers need 200 × 2 = 400 bytes, more than 255. 513 rows exceed the
// 512-row serial grid, and 481 write rows exceed the 480-row TCP grid. A Coil Status row with the
// default empty Bit fails because Bit is then parsed as a number.
TEST(ModbusRequestBank, WhatDoesNotFitStopsTheCompileNamingIt)
{
    struct Case
    {
        ModelType type;
        const char *file;
        QByteArray content;
        const char *message;
        // Empty means that no ParGen.xml is written, so the model keeps the areas it has without
        // one.
        QByteArray parGen = {};
    };
    const char *serial = "ModbusM_SetAccess.xml";
    const char *tcp = "ModbusTCPM_SetAccess.xml";
    const char *dmx = "DMX_Default_Values.xml";
    const Case cases[] = {
        {4, serial, serialTable(serialRow("Slave_ID=300")),
         "ModbusM_SetAccess.xml, group Modbus_Read, row 1, attribute Slave_ID: 300 does not fit the range 0 to 255."},
        {4, serial, serialTable(serialRow("") + serialRow("Position=70000")),
         "group Modbus_Read, row 2, attribute Position: 70000 does not fit the range 0 to 65535."},
        {25, serial, serialTable({}, serialRow("PollTime=-1", true)),
         "group Modbus_Write, row 1, attribute PollTime: -1 does not fit the range 0 to 4294967295."},
        {4, serial, serialTable(serialRow("NPoint=200")),
         "row 1, attribute NPoint: 200 points take 400 data bytes, more than the 255 a request carries."},
        {4, serial, serialTable(serialRow("Slave_ID=abc")),
         "row 1, attribute Slave_ID: \"abc\" is not a valid whole number."},
        {4, serial, serialTable(serialRow("Type=Coil%20Status")),
         "row 1, attribute Bit: \"\" is not a valid whole number."},
        {4, serial, serialTable(serialRow("").repeated(513)),
         "ModbusM_SetAccess.xml was not loaded completely (1 row not shown): group Modbus_Read holds 513 rows, the "
         "grid "
         "512"},
        // A request outside the areas the project has now, with the window's message.
        {4, serial, serialTable(serialRow("Position=8 NPoint=2")),
         "ModbusM_SetAccess.xml: Error row 1!! [Modbus Read] Too many bytes to save starting from the Position "
         "indicate",
         "<Par_Gen><MODBUS_MASTER_NB_OUT>10</MODBUS_MASTER_NB_OUT></Par_Gen>"},
        {11, tcp, tcpTable(tcpRow("IP_Address=10.0.300.1")),
         "ModbusTCPM_SetAccess.xml, group Modbus_Read, row 1, attribute IP_Address: part 300 does not fit the range 0 "
         "to 255."},
        {11, tcp, tcpTable(tcpRow("IP_Address=10.0.1")),
         "attribute IP_Address: \"10.0.1\" is not an address of four parts."},
        {11, tcp, tcpTable({}, tcpRow("Port=70000", true)),
         "group Modbus_Write, row 1, attribute Port: 70000 does not fit the range 0 to 65535."},
        {11, tcp, tcpTable(tcpRow("Bit=x")), "row 1, attribute Bit: \"x\" is not a valid whole number."},
        {11, tcp, tcpTable({}, tcpRow("", true).repeated(481)), "group Modbus_Write holds 481 rows, the grid 480"},
        {11, tcp, tcpTable({}, tcpRow("Position=4", true)),
         "ModbusTCPM_SetAccess.xml: Error row 1!! [Modbus Write] Position must be between 0 and 3",
         "<Par_Gen><MODBUS_TCP_MASTER_NB_IN>4</MODBUS_TCP_MASTER_NB_IN></Par_Gen>"},
        {22, dmx, "<DMX_Default_Values><Row Default_Value=\"1\"/><Row Default_Value=\"300\"/></DMX_Default_Values>",
         "DMX_Default_Values.xml, row 2, attribute Default_Value: 300 does not fit the range 0 to 255."},
        {29, dmx, "<DMX_Default_Values><Row Default_Value=\"-1\"/></DMX_Default_Values>",
         "row 1, attribute Default_Value: -1 does not fit the range 0 to 255."},
        {29, dmx, "<DMX_Default_Values><Row Default_Value=\"1\">", "DMX_Default_Values.xml"},
    };
    // Each case builds its own Project, so no file from an earlier case can affect a later one.
    for (const Case &c : cases) {
        // The expected message names the failing case in the gtest output.
        SCOPED_TRACE(c.message);
        Project project(c.type);
        project.write(c.file, c.content);
        if (!c.parGen.isEmpty())
            project.write("ParGen.xml", c.parGen);
        const auto banks = Compile(c.type, project.state);
        ASSERT_FALSE(banks.ok());
        // The full message is printed as well, so a mismatch shows what Compile actually reported.
        EXPECT_TRUE(banks.error().message.contains(QString::fromLatin1(c.message)))
            << banks.error().message.toStdString();
    }
}

// Every row here sits at the edge of what the earlier failing cases reject, so all of them must
// compile.
TEST(ModbusRequestBank, FilesTheWindowAcceptsCompileAsTheyAre)
{
    // The last byte of each area, a register row without Start Bit on TCP, 512 + 512 rows.
    Project serial(4);
    // With 10 output bytes, a one-register read at Position 8 fills bytes 8 and 9, the last two.
    // Two points at Position 8 would reach byte 11, which the earlier case rejects.
    serial.write("ParGen.xml", "<Par_Gen><MODBUS_MASTER_NB_OUT>10</MODBUS_MASTER_NB_OUT></Par_Gen>");
    serial.write("ModbusM_SetAccess.xml",
                 serialTable(serialRow("Position=8").repeated(512), serialRow("Position=510", true).repeated(512)));
    const auto serialBanks = Compile(4, serial.state);
    ASSERT_TRUE(serialBanks.ok()) << serialBanks.error().message.toStdString();
    // A 2048-byte block is followed by 1024 records of 32 bytes each, one per read and write row.
    EXPECT_EQ(serialBanks->at(0).bytes.size(), 2048 + 1024 * 32);
    // The word at offset 72 counts the requests: 512 + 512 = 1024.
    EXPECT_EQ(readU32(serialBanks->at(0).bytes, 72), 1024u);

    Project tcp(11);
    tcp.write("ModbusTCPM_SetAccess.xml", tcpTable(tcpRow("Bit=").repeated(480), tcpRow("Bit=", true).repeated(480)));
    const auto tcpBanks = Compile(11, tcp.state);
    ASSERT_TRUE(tcpBanks.ok()) << tcpBanks.error().message.toStdString();
    // On TCP, 480 reads and 480 writes give 960.
    EXPECT_EQ(readU32(tcpBanks->at(0).bytes, 72), 960u);
    // Byte 9 of a record holds the function code, as the appender test also shows. The last record
    // starts at 959 × 32.
    EXPECT_EQ(readU8(tcpBanks->at(1).bytes, 959 * 32 + 9), 6u); // the last write request

    // Model type 11 without its table: 960 empty records.
    Project empty(11);
    // A missing request file is not an error for model 11; its second bank is still 960 × 32 =
    // 30720 zero bytes.
    const auto emptyBanks = Compile(11, empty.state);
    ASSERT_TRUE(emptyBanks.ok());
    EXPECT_EQ(emptyBanks->at(1).bytes, QByteArray(30720, '\0'));
}

// Builds records by hand and checks the byte layout that each appender writes, little-endian, from
// the given offset.
TEST(ModbusRequestBank, AppendersPlaceTheRecordsFromTheirPosition)
{
    RequestRecord first;
    first.position = 0x0102;
    first.bit = 3;
    first.pollTime = 0x01020304;
    first.slaveId = 9;
    first.function = 15;
    first.address = 0xA0B0;
    first.points = 12;
    first.port = 1502; // not part of a serial record
    first.ipAddress = 0xC0A80114;
    first.maxError = 7;
    first.snmpCode = 5;
    first.dataLength = 2;
    first.flags = RequestWriteOnChange | RequestSwapWords;
    RequestRecord second;
    second.function = 3;

    // The image is large enough for the TCP table at 4096, which needs 30720 bytes.
    Image image(kMainImageSize);
    ImageWriter writer(image);
    writer.fillZero(0, 200);
    // Filling with 0xEE shows whether the appender writes outside its own records.
    for (int i = 0; i < 200; ++i)
        writer.putU8(i, 0xEE); // what lies before and after must stay
    // Two serial records of 32 bytes from offset 100 end at 164. The return value is that end
    // offset.
    EXPECT_EQ(AppendSerialRequestTable(100, writer, {first, second}), 164);
    const QByteArray serial = image.bytes();
    // position, bit, poll time, slave, function, address, count, ten zero bytes, max error,
    // SNMP code, zero, length, flags.
    EXPECT_EQ(serial.mid(100, 32).toHex(), QByteArray("0201") + "0300" + "04030201" + "09" + "0f" + "b0a0" + "0c00" +
                                               QByteArray(20, '0') + "07000000" + "05" + "00" + "02" + "09");
    // The second record starts at 132 and keeps only its function code, 3.
    EXPECT_EQ(readU8(serial, 132 + 9), 3u);
    EXPECT_EQ(readU8(serial, 99), 0xEEu);
    EXPECT_EQ(readU8(serial, 164), 0xEEu);

    // The TCP table always takes 30720 bytes, 960 records, even with a single record.
    EXPECT_EQ(AppendTcpRequestTable(4096, writer, {first}), 4096 + 30720);
    const QByteArray tcp = image.bytes();
    // The port sits at +14, and the IPv4 address at +16 in little-endian order: 0xC0A80114 is
    // stored as 14 01 a8 c0.
    EXPECT_EQ(readU16(tcp, 4096 + 14), 1502u);
    EXPECT_EQ(tcp.mid(4096 + 16, 4).toHex(), QByteArray("1401a8c0"));
    EXPECT_EQ(tcp.mid(4096 + 32, 30720 - 32), QByteArray(30720 - 32, '\0'));
    // No write went past the end of the image.
    EXPECT_FALSE(writer.overflowed());
}

// With Format_SNMP "int 4 bytes", code 3 appears only on models 18 and 19 under the fixed map,
// meaning SNMP_MapType 0 or a ParGen.xml without that key. Models 30 and 1018 get 0 even with map
// type 0. Without ParGen.xml, the map type defaults to 1, which gives 0.
TEST(ModbusRequestBank, SnmpCodesOnlyOnTheAgentsWithTheFixedMap)
{
    struct Case
    {
        ModelType type;
        const char *parGen; // nullptr: no ParGen.xml
        quint8 code;
    };
    const Case cases[] = {
        {18, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", 3},
        {18, "<Par_Gen><SNMP_Contact>x</SNMP_Contact></Par_Gen>", 3}, // no key: fixed map
        {18, "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>", 0},
        {18, nullptr, 0},
        {30, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", 0},
        {1018, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", 0},
        {19, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", 3},
        {19, nullptr, 0},
        {4, nullptr, 0},
        {11, nullptr, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << " " << (c.parGen ? c.parGen : "no ParGen.xml"));
        Project project(c.type);
        if (c.parGen)
            project.write("ParGen.xml", c.parGen);
        // Only 11 and 19 are TCP masters in these cases. Every other type gets a serial table.
        const bool tcp = c.type == 11 || c.type == 19;
        const QByteArray row = tcp ? tcpRow("Format_SNMP=int%204%20bytes") : serialRow("Format_SNMP=int%204%20bytes");
        const QByteArray table = tcp ? tcpTable(row) : serialTable(row);
        project.write(tcp ? "ModbusTCPM_SetAccess.xml" : "ModbusM_SetAccess.xml", table);
        // This succeeds even when ParGen.xml was not written, as the last test of this file also
        // shows.
        const auto parameters = readGeneralParameters(c.type, project.file("ParGen.xml"));
        ASSERT_TRUE(parameters.ok());
        // The readers are called directly with the map type, so the code is checked before any
        // bank is built.
        const auto requests = tcp ? readTcpRequests(c.type, project.state, parameters->snmpMapType)
                                  : readSerialRequests(c.type, project.state, parameters->snmpMapType);
        ASSERT_TRUE(requests.ok()) << requests.error().message.toStdString();
        ASSERT_EQ(requests->size(), 1);
        EXPECT_EQ(requests->at(0).snmpCode, c.code);
    }
}

// Model 22 takes its input and output sizes from ParGen.xml, and its 512 channels from its table.
// The bank is 2048 bytes of record followed by 512 channel bytes.
TEST(DmxBank, RecordFromParGenAndChannelsFromTheTable)
{
    struct Case
    {
        const char *parGen;
        quint32 in;
        quint32 out;
        // These two 16-bit copies follow the direction. The output copy is 24 only for DMX_TYPE 0,
        // and the input copy matches the input size otherwise.
        quint16 outCopy; // +476
        quint16 inCopy;  // +478
    };
    const Case cases[] = {
        {nullptr, 512, 1, 0, 512}, // the sizes a new project declares
        {"<Par_Gen><DMX_TYPE>0</DMX_TYPE><PROFINET_NB_OUT>24</PROFINET_NB_OUT></Par_Gen>", 1, 24, 24, 0},
        {"<Par_Gen><DMX_TYPE>IN</DMX_TYPE><PROFINET_NB_IN>100</PROFINET_NB_IN></Par_Gen>", 100, 1, 0, 100},
        {"<Par_Gen><PROFINET_NB_IN>x</PROFINET_NB_IN></Par_Gen>", 512, 1, 0, 512},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parGen ? c.parGen : "no ParGen.xml");
        Project project(22);
        if (c.parGen)
            project.write("ParGen.xml", c.parGen);
        const auto banks = Compile(22, project.state);
        ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
        const QByteArray &bank = banks->at(0).bytes;
        ASSERT_EQ(bank.size(), 2560);
        EXPECT_EQ(readU32(bank, 116), c.in);
        EXPECT_EQ(readU32(bank, 120), c.out);
        EXPECT_EQ(readU16(bank, 476), c.outCopy);
        EXPECT_EQ(readU16(bank, 478), c.inCopy);
        // The checksum at 2044 is computed over the block that starts at 0.
        EXPECT_EQ(readU32(bank, 2044), generalBlockChecksum(bank, 0));
        EXPECT_EQ(bank.mid(2048), QByteArray(512, '\0')); // no table: every channel 0
    }
}

// A missing ParGen.xml is not an error: the SNMP Modbus masters then get map type 1, which maps
// their traps.
TEST(GeneralParametersTest, SnmpModbusMastersWithoutParGenMapTheirTraps)
{
    for (const ModelType type : {18, 19, 30, 1018}) {
        const auto parameters = readGeneralParameters(type, QStringLiteral("/nonexistent/ParGen.xml"));
        ASSERT_TRUE(parameters.ok());
        EXPECT_EQ(parameters->snmpMapType, 1) << type;
    }
}

} // namespace
} // namespace tessaro::compiler
