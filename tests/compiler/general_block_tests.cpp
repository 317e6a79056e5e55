/*
 * Tests how ImageWriter places numbers and text in an Image, how AppendGeneralBlock lays a
 * GeneralRecord and its checksum at a position, and how readGeneralParameters turns ParGen.xml
 * keys into that record for each model type. The helpers chain these steps: keys go into a
 * temporary ParGen.xml, are read into a record, and the record is appended at offset 0 of a fresh
 * image exactly kGeneralBlockSize long. The tests then read the bytes back at fixed offsets. They
 * compare those bytes, or values kept beside the record, with expected values, including the
 * defaults used when a key is missing, malformed or out of range.
 */
#include "compiler/general_block.h"
#include "compiler/general_parameters.h"
#include "compiler/image_writer.h"

#include "compiler_test_support.h"

#include <gtest/gtest.h>

namespace tessaro::compiler {
namespace {

using test::KeyValues;

// Renders one record alone at offset 0, so byte 0 of the result is byte 0 of the block. It checks
// that the append reports kGeneralBlockSize as the position after the block.
QByteArray blockOf(const GeneralRecord &record)
{
    // The image is exactly one block long, so any write past the block's end sets the writer's
    // overflow flag, which the check below catches.
    Image image(kGeneralBlockSize);
    ImageWriter writer(image);
    EXPECT_EQ(AppendGeneralBlock(0, writer, record), kGeneralBlockSize);
    EXPECT_FALSE(writer.overflowed());
    return image.bytes();
}

// The block a model gets from a ParGen.xml holding the given keys.
QByteArray blockFrom(ModelType type, KeyValues keys)
{
    // The temporary directory and the ParGen.xml in it only need to exist while
    // readGeneralParameters runs; the returned block is built from the record that was read.
    QTemporaryDir dir;
    const QString path = test::writeParGen(dir.path(), keys);
    auto parameters = readGeneralParameters(type, path);
    EXPECT_TRUE(parameters.ok()) << parameters.error().message.toStdString();
    // If the read failed, the EXPECT above has already reported the message, and an empty array is
    // returned so the caller still gets a value to compare.
    return parameters ? blockOf(parameters->record) : QByteArray();
}

// Points readGeneralParameters at a ParGen.xml path inside a fresh empty directory, so the file
// never exists. Reading must still succeed and report parGenFound false, so the block holds the
// model's values without any keys.
QByteArray blockWithoutParGen(ModelType type)
{
    QTemporaryDir dir;
    auto parameters = readGeneralParameters(type, dir.filePath(QStringLiteral("ParGen.xml")));
    EXPECT_TRUE(parameters.ok());
    EXPECT_FALSE(parameters->parGenFound);
    return blockOf(parameters->record);
}

// Traced: putU32 at 0 writes 44 33 22 11, least significant byte first, and putU16 at 4 writes bb
// aa. putText at 7 with width 4 keeps the low byte 0x41 of U+0141, then b, c and d, dropping "ef".
// putText at 11 writes 'z' and zero-fills the rest of its four bytes. Byte 15 is never written and
// stays zero.
TEST(ImageWriterTest, PlacesLittleEndianNumbersAndLowBytesOfText)
{
    Image image(16);
    ImageWriter writer(image);
    writer.putU32(0, 0x11223344);
    writer.putU16(4, 0xAABB);
    writer.putU8(6, 0x1FF);                                                 // low 8 bits only
    writer.putText(7, 4, QString(QChar(0x0141)) + QStringLiteral("bcdef")); // cut at 4, low byte of U+0141
    writer.putText(11, 4, QStringLiteral("z"));
    EXPECT_FALSE(writer.overflowed());
    EXPECT_EQ(image.bytes(), QByteArray::fromHex("44332211"
                                                 "bbaa"
                                                 "ff"
                                                 "41626364"
                                                 "7a000000"
                                                 "00"));
}

// A four-byte write at offset 6 would need bytes 6..9 of an 8-byte image. The whole write is
// dropped rather than cut, so the image stays all zero, and the writer records the overflow.
TEST(ImageWriterTest, WriteOutsideTheImageIsDroppedAndRemembered)
{
    Image image(8);
    ImageWriter writer(image);
    writer.putU32(6, 0xFFFFFFFF);
    EXPECT_TRUE(writer.overflowed());
    EXPECT_EQ(image.bytes(), QByteArray(8, '\0'));
    // A second writer keeps the first writer's overflow flag out of this check, which shows that a
    // negative start alone counts as outside the image.
    ImageWriter other(image);
    other.putText(-1, 2, QStringLiteral("ab"));
    EXPECT_TRUE(other.overflowed());
}

// The test expects the checksum to move by exactly the change made to one byte, as an unsigned
// byte sum would. The sampled offsets run from 0 to 2043, the last byte the existing comment puts
// in the sum.
TEST(GeneralBlockTest, ChecksumFollowsEveryByteOfTheBlock)
{
    GeneralRecord record = ResetGeneralRecord();
    record.stationName = QStringLiteral("abc");
    const QByteArray base = blockOf(record);
    // The value stored at kGeneralChecksumOffset must equal generalBlockChecksum over the same
    // bytes starting at 0.
    EXPECT_EQ(readU32(base, kGeneralChecksumOffset), generalBlockChecksum(base, 0));

    // Changing a byte anywhere in 0..2043 moves the checksum by the same amount.
    for (const qsizetype offset : {qsizetype(0), qsizetype(12), qsizetype(671), qsizetype(672), qsizetype(2043)}) {
        SCOPED_TRACE(offset);
        QByteArray changed = base;
        // The quint8 cast makes the addition unsigned before the result is stored back as a char.
        changed[offset] = char(quint8(changed.at(offset)) + 7);
        // The subtraction is done in quint32, so a rise of 7 compares equal to 7u.
        EXPECT_EQ(generalBlockChecksum(changed, 0) - generalBlockChecksum(base, 0), 7u);
    }
    // The zero tail and reserved bytes stay zero.
    EXPECT_EQ(base.mid(kGeneralRecordSize, kGeneralChecksumOffset - kGeneralRecordSize),
              QByteArray(kGeneralChecksumOffset - kGeneralRecordSize, '\0'));
}

// Filling the 4096-byte image with 0xFF first shows that the block overwrites every byte from 1024
// to 3071, zero bytes included, and leaves bytes 1023 and 3072 alone. The return value is the
// position after the block: 1024 + 2048 = 3072.
TEST(GeneralBlockTest, AppendsAtAPositionAndOverwritesOldBytes)
{
    Image image(4096);
    ImageWriter dirty(image);
    for (qsizetype i = 0; i < 4096; i += 4)
        dirty.putU32(i, 0xFFFFFFFF);
    ImageWriter writer(image);
    EXPECT_EQ(AppendGeneralBlock(1024, writer, ResetGeneralRecord()), 1024 + 2048);
    // The block written at 1024 must match a block built at 0 byte for byte, so nothing in it,
    // checksum included, depends on where it is placed.
    EXPECT_EQ(image.bytes().mid(1024, 2048), blockOf(ResetGeneralRecord()));
    EXPECT_EQ(quint8(image.bytes().at(1023)), 0xFF);
    EXPECT_EQ(quint8(image.bytes().at(3072)), 0xFF);
}

// Model 1 without ParGen.xml keeps its fixed leading bytes, the value at 52 and the three
// addresses at 212..220. The 12 bytes at 40 and the 16 bytes at 80 stay zero.
TEST(GeneralParametersTest, DeviceNetMasterWithoutParGenKeepsResetAndConstants)
{
    const QByteArray block = blockWithoutParGen(1);
    EXPECT_EQ(block.left(4), QByteArray::fromHex("48e80100"));
    EXPECT_EQ(readU16(block, 52), 5000u);
    EXPECT_EQ(readU32(block, 212), 0x65000u);
    EXPECT_EQ(readU32(block, 216), 0x66800u);
    EXPECT_EQ(readU32(block, 220), 0x64800u);
    EXPECT_EQ(block.mid(40, 12), QByteArray(12, '\0'));
    EXPECT_EQ(block.mid(80, 16), QByteArray(16, '\0'));
}

// Traced: with PROFINET_EN_GAT "1" the octets 192, 168, 0 and 1 are stored in order at 48 as c0 a8
// 00 01. The values "0" and "yes", and a missing enable key, all leave ff ff ff ff.
TEST(GeneralParametersTest, GatewayIsAllOnesUnlessEnabled)
{
    struct Case
    {
        const char *enable;
        QByteArray expected;
    } cases[] = {
        {"0", QByteArray::fromHex("ffffffff")},
        {"yes", QByteArray::fromHex("ffffffff")},
        {nullptr, QByteArray::fromHex("ffffffff")},
        {"1", QByteArray::fromHex("c0a80001")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.enable ? c.enable : "absent");
        // The absent case gives only PROFINET_GAT4, so the enable key is missing while an octet is
        // still set.
        const QByteArray block = c.enable ? blockFrom(2, {{"PROFINET_GAT1", "192"},
                                                          {"PROFINET_GAT2", "168"},
                                                          {"PROFINET_GAT3", "0"},
                                                          {"PROFINET_GAT4", "1"},
                                                          {"PROFINET_EN_GAT", c.enable}})
                                          : blockFrom(2, {{"PROFINET_GAT4", "1"}});
        EXPECT_EQ(block.mid(48, 4), c.expected);
    }
    // The second interface follows the same rule with its own enable key.
    EXPECT_EQ(blockFrom(12, {{"Modbus_TCP_Slave_EN_GAT", "0"}}).mid(312, 4), QByteArray::fromHex("ffffffff"));
    // Model 12 keeps the second interface's gateway at offset 312.
    EXPECT_EQ(blockFrom(12, {{"Modbus_TCP_Slave_EN_GAT", "1"}}).mid(312, 4), QByteArray::fromHex("c0a80001"));
}

// The port is read as a u16 at 104. Model 0 replaces 34962, 34964, 10000 and unparseable text with
// 2000 but keeps 4000, and model 27 replaces 34963 with 2000. Models 4 and 25 give 10001 for 34964
// and 10000, model 8 gives 10002 for 34962, while 502 and 7000 pass unchanged. So the replacement
// port depends on the model type.
TEST(GeneralParametersTest, TunnellingPortAvoidsReservedPorts)
{
    struct Case
    {
        ModelType type;
        const char *port;
        quint32 expected;
    } cases[] = {
        {0, "34964", 2000}, {0, "4000", 4000},   {0, "34962", 2000},  {0, "10000", 2000},
        {0, "nope", 2000},  {27, "34963", 2000}, {4, "34964", 10001}, {25, "10000", 10001},
        {4, "502", 502},    {8, "34962", 10002}, {24, "7000", 7000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.type << " " << c.port);
        EXPECT_EQ(readU16(blockFrom(c.type, {{"PROFINET_PORT", c.port}}), 104), c.expected);
    }
}

// Each key is an index into that key's rate table. An index outside the table, a negative one or
// text that is not a number gives the key's fallback. For example, CAN_BAUDRATE 3 gives 62500,
// while 12, -1 and "x" all give 1000000. The serial-line rows read either offset 12 or offset 60.
TEST(GeneralParametersTest, ConversionTablesFallBackOutsideTheirLists)
{
    struct Case
    {
        ModelType type;
        const char *key;
        const char *value;
        qsizetype offset;
        quint32 expected;
    } cases[] = {
        {0, "CAN_BAUDRATE", "12", 0, 1000000},
        {0, "CAN_BAUDRATE", "3", 0, 62500},
        {0, "CAN_BAUDRATE", "-1", 0, 1000000},
        {0, "CAN_BAUDRATE", "x", 0, 1000000}, // not a number: the default index 9
        {8, "CANopen_BAUDRATE", "12", 0, 250000},
        {8, "CANopen_BAUDRATE", "8", 0, 1000000},
        {6, "J1939_BAUDRATE", "9", 0, 250000},
        {7, "NMEA2000_BAUDRATE", "0", 0, 10000},
        {2, "DNETS_BAUDRATE", "3", 0, 500000},
        {2, "DNETS_BAUDRATE", "0", 0, 125000},
        {4, "MODBUS_MASTER_BAUDRATE", "10", 12, 625000},
        {4, "MODBUS_MASTER_BAUDRATE", "11", 60, 9600},
        {5, "MODBUS_SLAVE_BAUDRATE", "9", 60, 460800},
        {5, "MODBUS_SLAVE_BAUDRATE", "10", 12, 9600},
        {9, "SERIAL_BAUDRATE", "7", 12, 115200},
        {9, "SERIAL_BAUDRATE", "8", 60, 9600},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.key << "=" << c.value);
        EXPECT_EQ(readU32(blockFrom(c.type, {{c.key, c.value}}), c.offset), c.expected);
    }
}

// Byte 97 holds the flag bits, and the stop bits are written to both 20 and 68. For example, model
// 5 with MODBUS_SLAVE_SERIAL 0 and stop bits 3 gives 0x41 and 3. Model 16 adds
// MODBUS_SLAVE_SWAPBYTES 1 and gives 0x49 with stop bits 0. Model 18 sets MODBUS_MASTER_STOPBITS 1
// but still stores 0.
TEST(GeneralParametersTest, SerialLineStopBitsAndModbusRoleBits)
{
    struct Case
    {
        ModelType type;
        KeyValues keys;
        quint32 flagByteB;
        quint32 stopBits;
    };
    const Case cases[] = {
        // The Modbus masters replace their constant 0x10 once ParGen.xml is there.
        {4, {{"MODBUS_MASTER_SERIAL", "0"}, {"MODBUS_MASTER_STOPBITS", "1"}}, 0x01, 2},
        {25, {{"MODBUS_MASTER_SERIAL", "1"}, {"MODBUS_MASTER_STOPBITS", "0"}}, 0x00, 0},
        {5, {{"MODBUS_SLAVE_SERIAL", "0"}, {"MODBUS_SLAVE_STOPBITS", "3"}}, 0x41, 3},
        {26, {{"MODBUS_SLAVE_SERIAL", "00"}}, 0x40, 0},
        {16, {{"MODBUS_SLAVE_SERIAL", "0"}, {"MODBUS_SLAVE_SWAPBYTES", "1"}}, 0x49, 0},
        {17, {{"Modbus_TCP_Slave_SWAPBYTES", "1"}}, 0x08, 0},
        {9, {{"SERIAL_SERIAL", "0"}}, 0x09, 0},
        {18, {{"MODBUS_MASTER_SERIAL", "0"}, {"MODBUS_MASTER_STOPBITS", "1"}}, 0x01, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        const QByteArray block = blockFrom(c.type, c.keys);
        EXPECT_EQ(readU8(block, 97), c.flagByteB);
        // The stop bits appear at both offsets, so a change to one store must be made to the other
        // too.
        EXPECT_EQ(readU32(block, 20), c.stopBits);
        EXPECT_EQ(readU32(block, 68), c.stopBits);
    }
    // Without ParGen.xml, model 4 keeps its constant 0x10 in byte 97 and model 16 keeps 0.
    EXPECT_EQ(readU8(blockWithoutParGen(4), 97), 0x10u);
    EXPECT_EQ(readU8(blockWithoutParGen(16), 97), 0x00u);
}

// The u32 at 432 combines the version, security level, authentication mode and privacy mode. The
// level is recognized in the spellings " auth priv ", "Auth NoPriv" and "AUTH PRIV". Texts are cut
// to their field widths: the 16-byte contact field keeps "contact-text-lon". Shorter texts are
// zero-padded.
TEST(GeneralParametersTest, SnmpGroupFlagsAndTexts)
{
    const QByteArray block = blockFrom(16, {{"PROFINET_NAME_STA", "agent1"},
                                            {"SNMP_VERSION3", "1"},
                                            {"SNMP_VER3_USER", "operator"},
                                            {"SNMP_VER3_SECURITY_LEVEL", " auth priv "},
                                            {"SNMP_VER3_AUTHORITY", "authpass"},
                                            {"SNMP_VER3_AUTHORITY_MODE", "sha"},
                                            {"SNMP_VER3_PRIVACY", "privpass"},
                                            {"SNMP_VER3_PRIVACY_MODE", "DES"},
                                            {"SNMP_VER3_PRIVACY_HEX", "1"},
                                            {"SNMP_Contact", "contact-text-longer-than-16"},
                                            {"SNMP_Location", "hall 3"}});
    EXPECT_EQ(readU32(block, 432), quint32(SnmpVersion3 | SnmpAuthentication | SnmpPrivacy | SnmpSha | SnmpDes));
    EXPECT_EQ(block.mid(80, 16), QByteArray(16, '\0')); // the SNMP agents keep the name at +440
    // For model 16 the station name "agent1" sits at 440, while bytes 80..95 stay zero.
    EXPECT_EQ(block.mid(440, 6), QByteArray("agent1"));
    EXPECT_EQ(block.mid(488, 20), QByteArray("operator").leftJustified(20, '\0'));
    EXPECT_EQ(block.mid(508, 16), QByteArray("authpass").leftJustified(16, '\0'));
    // DES ignores the hex option: the pass phrase is stored as text.
    EXPECT_EQ(block.mid(524, 16), QByteArray("privpass").leftJustified(16, '\0'));
    EXPECT_EQ(block.mid(456, 16), QByteArray("contact-text-lon"));
    EXPECT_EQ(block.mid(472, 16), QByteArray("hall 3").leftJustified(16, '\0'));

    // Without version 3 the user and passwords are not read.
    const QByteArray v1 = blockFrom(
        17, {{"SNMP_VERSION1", "1"}, {"SNMP_VER3_USER", "operator"}, {"SNMP_VER3_SECURITY_LEVEL", "Auth Priv"}});
    // With only version 1 set, the flags hold SnmpVersion1 alone, and the version 3 user is left
    // at zero although SNMP_VER3_USER is given.
    EXPECT_EQ(readU32(v1, 432), quint32(SnmpVersion1));
    EXPECT_EQ(v1.mid(488, 20), QByteArray(20, '\0'));

    // Authentication without privacy; MD5 for anything but SHA.
    const QByteArray auth = blockFrom(19, {{"SNMP_VERSION3", "1"},
                                           {"SNMP_VER3_SECURITY_LEVEL", "Auth NoPriv"},
                                           {"SNMP_VER3_AUTHORITY_MODE", "md5"},
                                           {"SNMP_VER3_PRIVACY", "secret"}});
    EXPECT_EQ(readU32(auth, 432), quint32(SnmpVersion3 | SnmpAuthentication | SnmpMd5));
    // Without privacy, the password field at 524 stays zero although SNMP_VER3_PRIVACY is given.
    EXPECT_EQ(auth.mid(524, 16), QByteArray(16, '\0'));
}

// With AES and SNMP_VER3_PRIVACY_HEX 1, the password is read as hex digit pairs into bytes at 524.
// "A1b2C" drops its odd last digit, "zz10" gives 00 10, and a 36-digit string keeps only its first
// 16 bytes. The zero u32 at 540 shows the longest input does not run past the 16-byte field.
TEST(GeneralParametersTest, HexPrivacyPasswordsBecomeBytes)
{
    struct Case
    {
        const char *password;
        QByteArray expected;
    } cases[] = {
        {"A1b2", QByteArray::fromHex("a1b2")},
        {"A1b2C", QByteArray::fromHex("a1b2")}, // odd last digit dropped
        {"zz10", QByteArray::fromHex("0010")},  // a pair that does not convert gives 0
        {"00112233445566778899aabbccddeeff0102", QByteArray::fromHex("00112233445566778899aabbccddeeff")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.password);
        const QByteArray block = blockFrom(18, {{"SNMP_VERSION3", "1"},
                                                {"SNMP_VER3_SECURITY_LEVEL", "AUTH PRIV"},
                                                {"SNMP_VER3_PRIVACY_MODE", "aes"},
                                                {"SNMP_VER3_PRIVACY_HEX", "1"},
                                                {"SNMP_VER3_PRIVACY", c.password}});
        // Only the AES bit of the two privacy-mode bits is set for "aes".
        EXPECT_EQ(readU32(block, 432) & quint32(SnmpAes | SnmpDes), quint32(SnmpAes));
        EXPECT_EQ(block.mid(524, 16), c.expected.leftJustified(16, '\0'));
        EXPECT_EQ(readU32(block, 540), 0u);
    }
}

// A fourth octet that is not a number, "x" for EtherNetIP_IP4 or an empty SNMP_IP4, is stored as 5
// after c0 a8 00 at 304.
TEST(GeneralParametersTest, FourthOctetThatIsNotANumberGivesFive)
{
    EXPECT_EQ(blockFrom(13, {{"EtherNetIP_IP4", "x"}}).mid(304, 4), QByteArray::fromHex("c0a80005"));
    // When only EtherNetIP_IP1 is given as 10, the stored address is 0a a8 00 0a.
    EXPECT_EQ(blockFrom(13, {{"EtherNetIP_IP1", "10"}}).mid(304, 4), QByteArray::fromHex("0aa8000a"));
    EXPECT_EQ(blockFrom(20, {{"SNMP_IP4", ""}}).mid(304, 4), QByteArray::fromHex("c0a80005"));
    // Octets keep their low 8 bits.
    EXPECT_EQ(blockFrom(2, {{"PROFINET_IP1", "300"}}).mid(40, 4), QByteArray::fromHex("2ca80005"));
}

// When its enable key is "1", each address is stored plus one: diagnostic address 99 becomes 100
// at 300, and polls address 0 becomes 1 at 436. Without the enable keys both fields stay zero,
// even with address 99 given.
TEST(GeneralParametersTest, EnabledAddressesAreStoredPlusOne)
{
    const QByteArray on = blockFrom(4, {{"PROFINET_ENABLE_DIAGNOSTIC", "1"},
                                        {"PROFINET_DIAGNOSTIC_ADDRESS", "99"},
                                        {"PROFINET_ENABLE_MODBUS_POLLS", "1"},
                                        {"PROFINET_MODBUS_POLLS_ADDRESS", "0"},
                                        {"MODBUS_MASTER_ENABLE_POLL", "1"}});
    EXPECT_EQ(readU32(on, 300), 100u);
    EXPECT_EQ(readU32(on, 436), 1u);
    // MODBUS_MASTER_ENABLE_POLL "1" leaves 8 in the u16 at 58.
    EXPECT_EQ(readU16(on, 58), 8u);
    const QByteArray off = blockFrom(4, {{"PROFINET_DIAGNOSTIC_ADDRESS", "99"}});
    EXPECT_EQ(readU32(off, 300), 0u);
    EXPECT_EQ(readU32(off, 436), 0u);
}

// Some values are kept beside the record rather than in the block. The J1939 timeout is read as 3
// seconds. snmpMapType is 1 without a file and 0 when model 18 sets it to 0. Model 30 keeps 1 even
// when the key is 0.
TEST(GeneralParametersTest, FamilyValuesOutsideTheBlock)
{
    QTemporaryDir dir;
    auto j1939 = readGeneralParameters(6, test::writeParGen(dir.path(), {{"J1939_TIMEOUT", "3"}}));
    ASSERT_TRUE(j1939.ok());
    EXPECT_EQ(j1939->frameTimeoutSeconds, 3);

    // A path under a folder that does not exist is treated like an absent file: reading still
    // succeeds.
    auto withoutFile = readGeneralParameters(18, dir.filePath(QStringLiteral("missing/ParGen.xml")));
    ASSERT_TRUE(withoutFile.ok());
    EXPECT_EQ(withoutFile->snmpMapType, 1);
    auto zeroMap = readGeneralParameters(18, test::writeParGen(dir.path(), {{"SNMP_MapType", "0"}}));
    EXPECT_EQ(zeroMap->snmpMapType, 0);
    auto forced = readGeneralParameters(30, test::writeParGen(dir.path(), {{"SNMP_MapType", "0"}}));
    EXPECT_EQ(forced->snmpMapType, 1);
}

// The unclosed PROFINET_IP1 element makes the XML malformed. The read then fails with an error
// whose file ends in ParGen.xml and whose message is not empty.
TEST(GeneralParametersTest, MalformedParGenIsAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    test::writeAll(path, "<Par_Gen><PROFINET_IP1>10</Par_Gen>");
    auto parameters = readGeneralParameters(2, path);
    ASSERT_FALSE(parameters.ok());
    EXPECT_TRUE(parameters.error().file.endsWith(QStringLiteral("ParGen.xml")));
    EXPECT_FALSE(parameters.error().message.isEmpty());
}

} // namespace
} // namespace tessaro::compiler
