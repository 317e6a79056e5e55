#include "compiler/bank_dump.h"
#include "compiler/compiler.h"
#include "compiler/general_block.h"
#include "compiler/snmp_trap_table.h"

#include "compiler_test_support.h"

#include <QDir>

#include <gtest/gtest.h>

// The trap table in the banks of the models that carry it beside a field-side table: the CAN
// gateway (15), the J1939 gateway (32) and the SNMP Modbus masters (18, 30, 1018 serial, 19 TCP).

namespace tessaro::compiler {
namespace {

struct Family
{
    ModelType type;
    qsizetype trapOffset;  // of the trap table in the first bank file
    qsizetype blockOffset; // of the general block in it
    quint32 readList;      // +424
    quint32 writeList;     // +428
    const char *requests;  // the family's request file, nullptr when it has none
};

// 15 and 32: general block at 0, trap table behind it. The Modbus masters: trap table at 0,
// general block behind it, requests behind that.
const Family kFamilies[] = {
    {15, kGeneralBlockSize, 0, 0x68800, 0x6B800, nullptr},
    {32, kGeneralBlockSize, 0, 0x68800, 0x6B800, nullptr},
    {18, 0, kSnmpTrapTableSize, 0x62000, 0x65000, "ModbusM_SetAccess.xml"},
    {30, 0, kSnmpTrapTableSize, 0x62000, 0x65000, "ModbusM_SetAccess.xml"},
    {1018, 0, kSnmpTrapTableSize, 0x62000, 0x65000, "ModbusM_SetAccess.xml"},
    {19, 0, kSnmpTrapTableSize, 0x62000, 0x65000, "ModbusTCPM_SetAccess.xml"},
};

ProjectState projectAt(const test::TempWorkspace &workspace, ModelType type)
{
    workspace.makeProject(QStringLiteral("p"));
    ProjectState project;
    project.open(QDir(workspace.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("p"));
    project.setFiles(type);
    return project;
}

void writeProjectFile(const ProjectState &project, const char *name, const QByteArray &content)
{
    test::writeAll(QDir(project.folder()).filePath(QString::fromLatin1(name)), content);
}

// One read and one write object; without ParGen.xml every one of these models reads the file.
const QByteArray kTwoTraps =
    "<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Community_Name=\"Public\" Type=\"INT\" On_Change=\"Y\" "
    "Time=\"500\" Position=\"10\" Bit=\"3\" NumBits=\"12\" Description=\"temp\" IP_Address=\"192.168.1.125\"/>"
    "</SNMP_Trap_Read><SNMP_Trap_Write><row Enable=\"Y\" Community_Name=\"Private\" Type=\"INT\" "
    "Position=\"100\" Bit=\"7\" NumBits=\"16\" Description=\"setpoint\"/></SNMP_Trap_Write></SNMP_Trap>";

const QByteArray kOneSerialRequest =
    "<EtherNetIP_to_Modbus><Modbus_Read><row Slave_ID=\"7\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" "
    "PollTime=\"10\" MaxError=\"0\" Position=\"40\" Bit=\"\" Mnemonic=\"\"/></Modbus_Read><Modbus_Write/>"
    "</EtherNetIP_to_Modbus>";
const QByteArray kOneTcpRequest =
    "<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read><row IP_Address=\"10.0.0.1\" Port=\"502\" Slave_ID=\"7\" "
    "Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"10\" MaxError=\"0\" Position=\"40\" Bit=\"\" "
    "Mnemonic=\"\"/></Modbus_Read><Modbus_Write/></PROFINET_Master_to_Modbus_TCP_Master>";

quint16 u16At(const QByteArray &bytes, qsizetype at)
{
    return quint16(quint8(bytes.at(at)) | quint8(bytes.at(at + 1)) << 8);
}

TEST(SnmpBankFamiliesTest, TwoTrapRowsSitWhereTheFamilyLaysTheTable)
{
    for (const Family &f : kFamilies) {
        SCOPED_TRACE(testing::Message() << "model " << f.type);
        test::TempWorkspace workspace;
        const ProjectState project = projectAt(workspace, f.type);
        writeProjectFile(project, "SNMP_Trap.xml", kTwoTraps);
        if (f.requests)
            writeProjectFile(project, f.requests, f.type == 19 ? kOneTcpRequest : kOneSerialRequest);
        auto banks = Compile(f.type, project);
        ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
        const QByteArray &bytes = banks->first().bytes;
        EXPECT_EQ(banks->first().name, QString::fromLatin1(f.requests ? "bank.bin" : "bank1.bin"));

        // The general block: trap counts, the two list addresses and its own checksum.
        const qsizetype block = f.blockOffset;
        EXPECT_EQ(readU32(bytes, block + 416), 1u);
        EXPECT_EQ(readU32(bytes, block + 420), 1u);
        EXPECT_EQ(readU32(bytes, block + 424), f.readList);
        EXPECT_EQ(readU32(bytes, block + 428), f.writeList);
        EXPECT_EQ(readU32(bytes, block + kGeneralChecksumOffset), generalBlockChecksum(bytes, block));

        // The read record, first of the table.
        const qsizetype read = f.trapOffset;
        EXPECT_EQ(u16At(bytes, read + 0), 10);
        EXPECT_EQ(u16At(bytes, read + 2), 3);
        EXPECT_EQ(u16At(bytes, read + 4), 12);
        EXPECT_EQ(quint8(bytes.at(read + 7)), SnmpTrapOnChange | SnmpTrapInt);
        EXPECT_EQ(readU32(bytes, read + 8), 500u);
        EXPECT_EQ(bytes.mid(read + 12, 16), QByteArray("Public").leftJustified(16, '\0'));
        EXPECT_EQ(bytes.mid(read + 28, 16), QByteArray("temp").leftJustified(16, '\0'));
        EXPECT_EQ(readU32(bytes, read + 44), (192u << 24) | (168u << 16) | (1u << 8) | 125u);
        EXPECT_EQ(bytes.mid(read + kSnmpTrapRecordSize, 255 * kSnmpTrapRecordSize),
                  QByteArray(255 * kSnmpTrapRecordSize, '\0'));

        // The write record opens the second half.
        const qsizetype write = f.trapOffset + kSnmpTrapRecordsPerList * kSnmpTrapRecordSize;
        EXPECT_EQ(u16At(bytes, write + 0), 100);
        EXPECT_EQ(u16At(bytes, write + 2), 7);
        EXPECT_EQ(u16At(bytes, write + 4), 16);
        EXPECT_EQ(quint8(bytes.at(write + 7)), SnmpTrapInt);
        EXPECT_EQ(bytes.mid(write + 12, 16), QByteArray("Private").leftJustified(16, '\0'));
        EXPECT_EQ(bytes.mid(write + 28, 16), QByteArray("setpoint").leftJustified(16, '\0'));
        EXPECT_EQ(bytes.mid(write + kSnmpTrapRecordSize, 255 * kSnmpTrapRecordSize),
                  QByteArray(255 * kSnmpTrapRecordSize, '\0'));

        // The dump finds the table and the block where the family put them, and no stray bytes.
        auto sections = describeBank(bytes, f.type, std::nullopt, banks->first().name);
        ASSERT_TRUE(sections.ok()) << sections.error().message.toStdString();
        QStringList found;
        for (const DumpSection &section : sections.value()) {
            found << QStringLiteral("%1@%2").arg(section.title).arg(section.offset);
            EXPECT_NE(section.checksumHolds, std::optional<bool>(false)) << section.title.toStdString();
        }
        EXPECT_TRUE(found.contains(QStringLiteral("SNMP trap table@%1").arg(f.trapOffset)))
            << found.join(u' ').toStdString();
        EXPECT_TRUE(found.contains(QStringLiteral("General block@%1").arg(block))) << found.join(u' ').toStdString();
        EXPECT_FALSE(extraBytesMessage(bytes, f.type, std::nullopt).has_value());

        const qsizetype requests = kSnmpTrapTableSize + kGeneralBlockSize; // 26624 on the Modbus masters
        if (!f.requests) {
            EXPECT_EQ(bytes.size(), requests);
            continue;
        }
        // The request table follows the general block: one record, or all 960 on TCP.
        EXPECT_EQ(readU32(bytes, block + 72), 1u);
        EXPECT_EQ(bytes.size(), requests + (f.type == 19 ? 30720 : 32));
        EXPECT_EQ(u16At(bytes, requests + 0), 40);
        if (f.type == 19) {
            EXPECT_EQ(bytes.mid(requests + 16, 4), QByteArray("\x01\x00\x00\x0A", 4));
        }
    }
}

TEST(SnmpBankFamiliesTest, ATrapObjectOutsideTheDataAreaStopsEveryFamily)
{
    for (const Family &f : kFamilies) {
        SCOPED_TRACE(testing::Message() << "model " << f.type);
        test::TempWorkspace workspace;
        const ProjectState project = projectAt(workspace, f.type);
        writeProjectFile(project, "SNMP_Trap.xml",
                         "<SNMP_Trap><SNMP_Trap_Read/><SNMP_Trap_Write><row Enable=\"Y\" Type=\"INT\" "
                         "Position=\"1023\" Bit=\"0\" NumBits=\"64\"/></SNMP_Trap_Write></SNMP_Trap>");
        auto banks = Compile(f.type, project);
        ASSERT_FALSE(banks.ok());
        EXPECT_TRUE(banks.error().message.startsWith(QStringLiteral("SNMP_Trap.xml, SNMP_Trap_Write row 1: ")))
            << banks.error().message.toStdString();
    }
}

// With the fixed map (SNMP_MapType 0) the serial and TCP masters 18 and 19 keep the file
// unread: the table stays zero and the counts 0, the list addresses are still set.
TEST(SnmpBankFamiliesTest, TheFixedMapKeepsTheModbusMastersTableEmpty)
{
    for (const ModelType type : {18, 19}) {
        SCOPED_TRACE(testing::Message() << "model " << type);
        test::TempWorkspace workspace;
        const ProjectState project = projectAt(workspace, type);
        writeProjectFile(project, "ParGen.xml", "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>");
        writeProjectFile(project, "SNMP_Trap.xml", kTwoTraps);
        auto banks = Compile(type, project);
        ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
        const QByteArray &bytes = banks->first().bytes;
        EXPECT_EQ(bytes.left(kSnmpTrapTableSize), QByteArray(kSnmpTrapTableSize, '\0'));
        EXPECT_EQ(readU32(bytes, kSnmpTrapTableSize + 416), 0u);
        EXPECT_EQ(readU32(bytes, kSnmpTrapTableSize + 420), 0u);
        EXPECT_EQ(readU32(bytes, kSnmpTrapTableSize + 424), 0x62000u);
    }
}

} // namespace
} // namespace tessaro::compiler
