/*
 * Tests checkParGen, which checks a project's parameter values for one model type and reports the
 * first check that fails. Each case starts from the newProjectParGen defaults for a type and
 * overwrites a few parameters by name. It then runs checkParGen with a TextTable and
 * ParGenDerivedInputs and compares the returned entry number and message; an entry of -1 means
 * every check passed. Cases that set two values which would each fail fix the order in which the
 * checks run, because only one entry comes back. Type 20 defaults fail on their own, so each table
 * lowers that type's sizes before applying its row.
 */
#include "lang/text_table.h"
#include "params/pargen_check.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace tessaro {
namespace {

// One row of the main table: a model type, parameters to overwrite on its new-project defaults, a
// Modbus poll count, and the expected outcome.
struct CheckCase
{
    // Passed to SCOPED_TRACE so a failing expectation names its row.
    const char *name;
    // Used both to build the defaults and to choose which checks checkParGen runs.
    ModelType type;
    // Pairs of Latin-1 parameter name and stored text value, applied in the order listed.
    std::vector<std::pair<const char *, const char *>> entries; // on top of a new project
    // Copied into ParGenDerivedInputs::modbusPolls; only the poll-address rows use a nonzero
    // count.
    int polls;
    // Otherwise the entry number of the first failing check, which is also the TextTable key of
    // its plain message.
    int expectedEntry;        // -1: passes
    // When set, it includes the bounds filled in by the check, so it tests the derived limits as
    // well as the entry.
    const char *expectedText; // whole message; nullptr: not compared
};

// The defaults of every catalogued model type must pass, except type 20, whose default sizes fail
// with entry 922.
TEST(ParGenCheck, NewProjectsPassExceptType20)
{
    // Only the entry is compared here; the message is printed only to explain a failure.
    const TextTable texts;
    // Iterates the catalogue, so any type it lists is covered without a new case.
    for (const ModelType type : catalogue::allModelTypes()) {
        // The type number is attached to any failure reported inside the loop.
        SCOPED_TRACE(type);
        // An empty ParGenDerivedInputs is passed, so no derived value such as a poll count takes
        // part.
        const CheckResult result = checkParGen(type, newProjectParGen(type), texts, {});
        // Type 20 starts with sizes above what it accepts.
        EXPECT_EQ(result.entry, type == 20 ? 922 : -1) << result.message.toStdString();
    }
}

TEST(ParGenCheck, FirstFailingCheckGivesItsEntryAndMessage)
{
    // Rows are grouped by protocol, and some messages show how limits come from sizes. With 20
    // output bytes and diagnostics on, the diagnosis address may be 0 to 12 (20 - 8). With 8
    // output bytes the range shrinks to 0 to 0, and the diagnostic check fires before the CANopen
    // command check. With 10 Modbus master input bytes and 3 polls, the polls address may be 0 to
    // 7. A Modbus master with 20 output bytes allows 0 to 19.
    const CheckCase cases[] = {
        // Octet groups.
        {"address octet 256",
         1,
         {{"PROFINET_IP1", "256"}},
         0,
         152,
         "Error PROFINET!! IP Address 1 must be between 0 and 255"},
        {"mask octet 3 not a number", 1, {{"PROFINET_SM3", "x"}}, 0, 158, nullptr},
        {"address octet on an agent type", 18, {{"PROFINET_IP1", "256"}}, 0, 865, nullptr},
        {"last gateway octet on an agent type",
         18,
         {{"PROFINET_EN_GAT", "1"}, {"PROFINET_GAT4", "-1"}},
         0,
         876,
         "Error SNMP!! GATEWAY IP 4 must be between 0 and 255"},
        {"empty gateway not in use", 1, {{"PROFINET_GAT1", ""}, {"PROFINET_GAT4", ""}}, 0, -1, nullptr},
        {"empty gateway in use", 1, {{"PROFINET_EN_GAT", "1"}, {"PROFINET_GAT2", ""}}, 0, 161, nullptr},
        {"hexadecimal octet", 1, {{"PROFINET_IP1", "0xFF"}}, 0, -1, nullptr},
        {"octets checked before the port", 1, {{"PROFINET_IP4", "300"}, {"PROFINET_PORT", "1"}}, 0, 155, nullptr},
        {"Modbus TCP master octet", 11, {{"Modbus_TCP_Master_IP2", "999"}}, 0, 720, nullptr},
        {"Modbus TCP slave gateway",
         17,
         {{"Modbus_TCP_Slave_EN_GAT", "1"}, {"Modbus_TCP_Slave_GAT1", "256"}},
         0,
         739,
         nullptr},
        {"EtherNet/IP mask", 13, {{"EtherNetIP_SM4", "256"}}, 0, 894, nullptr},
        {"SNMP box address",
         20,
         {{"PROFINET_NB_IN", "10"}, {"PROFINET_NB_OUT", "10"}, {"SNMP_IP1", "256"}},
         0,
         924,
         nullptr},
        {"Ethernet box gateway", 31, {{"Ethernet_EN_GAT", "1"}, {"Ethernet_GAT4", "256"}}, 0, 1822, nullptr},
        // Ports of the Ethernet box.
        {"tunnelling port 34963", 0, {{"PROFINET_PORT", "34963"}}, 0, 164, nullptr},
        {"tunnelling port 0", 0, {{"PROFINET_PORT", "0"}}, 0, 164, nullptr},
        {"tunnelling port 70000", 24, {{"PROFINET_PORT", "70000"}}, 0, 164, nullptr},
        {"tunnelling port 5000", 4, {{"PROFINET_PORT", "5000"}}, 0, 164, nullptr},
        {"tunnelling port 10001", 25, {{"PROFINET_PORT", "10001"}}, 0, 164, nullptr},
        {"tunnelling port 65535", 27, {{"PROFINET_PORT", "65535"}}, 0, -1, nullptr},
        {"type 15 port 34962", 15, {{"PROFINET_PORT", "34962"}}, 0, 877, nullptr},
        {"fixed port changed", 1, {{"PROFINET_PORT", "2000"}}, 0, 165, "Error PROFINET!! PORT must be equal to 34964"},
        {"hidden agent port not checked", 18, {{"PROFINET_PORT", "0"}}, 0, -1, nullptr},
        // Sizes and positions.
        {"type 0 input size", 0, {{"PROFINET_NB_IN", "0"}}, 0, 166, nullptr},
        {"type 0 output size", 0, {{"PROFINET_NB_OUT", "1440"}}, 0, 167, nullptr},
        {"diagnostic address beyond output - 8",
         1,
         {{"PROFINET_NB_OUT", "20"}, {"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "13"}},
         0,
         712,
         "Error PROFINET!! Diagnosis Address must be between 0 and 12"},
        {"diagnostic address at output - 8",
         1,
         {{"PROFINET_NB_OUT", "20"}, {"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "12"}},
         0,
         -1,
         nullptr},
        {"diagnostic address not checked when off",
         1,
         {{"PROFINET_NB_OUT", "20"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "13"}},
         0,
         -1,
         nullptr},
        {"DeviceNet master ID", 1, {{"DNETM_ID_DEV", "64"}}, 0, 168, nullptr},
        {"DeviceNet slave ID", 2, {{"DNETS_ID_DEV", "64"}}, 0, 169, nullptr},
        {"DeviceNet slave zero bytes", 2, {{"DNETS_NB_IN", "0"}, {"DNETS_NB_OUT", "0"}}, 0, -1, nullptr},
        {"DeviceNet slave output bytes", 2, {{"DNETS_NB_OUT", "456"}}, 0, 171, nullptr},
        {"PROFIBUS ID 0", 23, {{"PROFIBUS_SLAVE_ID_DEV", "0"}}, 0, 172, nullptr},
        {"PROFIBUS input bytes", 3, {{"PROFIBUS_SLAVE_NB_IN", "245"}}, 0, 173, nullptr},
        // Modbus master.
        {"Modbus master diagnostic at output",
         4,
         {{"MODBUS_MASTER_NB_OUT", "20"}, {"PROFINET_ENABLE_DIAGNOSTIC", "1"}, {"PROFINET_DIAGNOSTIC_ADDRESS", "20"}},
         0,
         712,
         "Error PROFINET!! Diagnosis Address must be between 0 and 19"},
        {"poll status bytes",
         4,
         {{"MODBUS_MASTER_NB_IN", "10"}, {"PROFINET_ENABLE_MODBUS_POLLS", "1"}, {"PROFINET_MODBUS_POLLS_ADDRESS", "8"}},
         3,
         958,
         "Error PROFINET!! Modbus Polls Address must be between 0 and 7"},
        {"poll status bytes fit",
         4,
         {{"MODBUS_MASTER_NB_IN", "10"}, {"PROFINET_ENABLE_MODBUS_POLLS", "1"}, {"PROFINET_MODBUS_POLLS_ADDRESS", "7"}},
         3,
         -1,
         nullptr},
        {"RS232 at 500000 before the time-out",
         4,
         {{"MODBUS_MASTER_BAUDRATE", "9"}, {"MODBUS_MASTER_TIMEOUT", "-1"}},
         0,
         967,
         "Error Modbus Master!! Baudrate is not supported on RS232"},
        {"RS485 at 625000", 4, {{"MODBUS_MASTER_SERIAL", "1"}, {"MODBUS_MASTER_BAUDRATE", "10"}}, 0, -1, nullptr},
        {"agent RS232 at 625000", 18, {{"MODBUS_MASTER_BAUDRATE", "10"}}, 0, 967, nullptr},
        {"Modbus master time-out", 30, {{"MODBUS_MASTER_TIMEOUT", "100001"}}, 0, 175, nullptr},
        {"Modbus master idle time", 1018, {{"MODBUS_MASTER_CYCLICDELAY", "10001"}}, 0, 176, nullptr},
        {"two stop bits with EVEN",
         4,
         {{"MODBUS_MASTER_STOPBITS", "1"}, {"MODBUS_MASTER_PARITY", "2"}},
         0,
         960,
         "Error Modbus Master!! Two Stop Bits must be used only with None Parity"},
        {"two stop bits with NONE", 25, {{"MODBUS_MASTER_STOPBITS", "1"}}, 0, -1, nullptr},
        {"Modbus master sizes after the time-outs",
         4,
         {{"MODBUS_MASTER_NB_IN", "0"}, {"MODBUS_MASTER_CYCLICDELAY", "-5"}},
         0,
         176,
         nullptr},
        // Modbus slave.
        {"Modbus slave stop bits before the ID",
         5,
         {{"MODBUS_SLAVE_STOPBITS", "1"}, {"MODBUS_SLAVE_PARITY", "1"}, {"MODBUS_SLAVE_IDDEVICE", "0"}},
         0,
         1830,
         nullptr},
        {"Modbus slave ID", 26, {{"MODBUS_SLAVE_IDDEVICE", "248"}}, 0, 177, nullptr},
        {"Modbus slave size", 5, {{"MODBUS_SLAVE_NB_OUT", "0"}}, 0, 167, nullptr},
        {"agent Modbus slave ID", 16, {{"MODBUS_SLAVE_IDDEVICE", "0"}}, 0, 177, nullptr},
        // J1939, NMEA 2000.
        {"J1939 time-out", 6, {{"J1939_TIMEOUT", "100001"}}, 0, 178, nullptr},
        {"J1939 ID", 32, {{"J1939_ID", "256"}}, 0, 998, nullptr},
        {"J1939 cancel value when on",
         14,
         {{"J1939_EN_NOT_STANDARD_CANCEL_DATA", "1"}, {"J1939_NOT_STANDARD_CANCEL_DATA_VALUE", "256"}},
         0,
         999,
         nullptr},
        {"J1939 cancel value when off", 14, {{"J1939_NOT_STANDARD_CANCEL_DATA_VALUE", "256"}}, 0, -1, nullptr},
        {"NMEA 2000 time-out", 28, {{"NMEA2000_TIMEOUT", "-1"}}, 0, 179, nullptr},
        // CANopen.
        {"CANopen command index",
         8,
         {{"PROFINET_NB_OUT", "20"}, {"PROFINET_ENABLE_CANOPEN_CMD", "1"}, {"PROFINET_CANOPEN_CMD_INDEX", "7"}},
         0,
         976,
         "Error PROFINET!! CANopen CMD Index must be between 0 and 6"},
        {"CANopen diagnostic before command",
         8,
         {{"PROFINET_NB_OUT", "8"},
          {"PROFINET_ENABLE_DIAGNOSTIC", "1"},
          {"PROFINET_DIAGNOSTIC_ADDRESS", "1"},
          {"PROFINET_ENABLE_CANOPEN_CMD", "1"}},
         0,
         712,
         "Error PROFINET!! Diagnosis Address must be between 0 and 0"},
        {"CANopen device ID", 24, {{"CANopen_IDDev", "128"}}, 0, 180, nullptr},
        {"CANopen delay", 8, {{"CANopen_Network_Start", "1"}, {"CANopen_Delay", "256"}}, 0, 181, nullptr},
        {"CANopen SDO time-out", 8, {{"CANopen_SDO_TimeOut", "100001"}}, 0, 182, nullptr},
        {"CANopen sync 0", 8, {{"CANopen_Sync_Enable", "1"}, {"CANopen_Sync_Time", "0"}}, 0, 905, nullptr},
        {"triggered SDO with 9 input bytes",
         8,
         {{"CANopen_Triggered_SDO_Enable", "1"}, {"PROFINET_NB_IN", "9"}},
         0,
         993,
         nullptr},
        {"triggered SDO input address",
         8,
         {{"CANopen_Triggered_SDO_Enable", "1"},
          {"PROFINET_NB_IN", "10"},
          {"CANopen_Triggered_SDO_Address_Input", "1"}},
         0,
         994,
         "Error CANopen!! Triggered SDO Address Input must be between 0 and 0"},
        {"triggered SDO with 4 output bytes",
         24,
         {{"CANopen_Triggered_SDO_Enable", "1"}, {"PROFINET_NB_OUT", "4"}},
         0,
         995,
         nullptr},
        {"triggered SDO output address",
         24,
         {{"CANopen_Triggered_SDO_Enable", "1"}, {"CANopen_Triggered_SDO_Address_Output", "1435"}},
         0,
         996,
         "Error CANopen!! Triggered SDO Address Output must be between 0 and 1434"},
        {"heartbeat 9 with triggered SDO off", 8, {{"CANopen_HeartBeat_Time", "9"}}, 0, 1832, nullptr},
        {"heartbeat 30001", 24, {{"CANopen_HeartBeat_Time", "30001"}}, 0, 1832, nullptr},
        {"heartbeat 10", 8, {{"CANopen_HeartBeat_Time", "10"}}, 0, -1, nullptr},
        // Serial, M-Bus.
        {"serial input 501", 9, {{"PROFINET_NB_IN", "501"}}, 0, 183, nullptr},
        {"serial output 0", 9, {{"PROFINET_NB_OUT", "0"}}, 0, 184, nullptr},
        {"M-Bus output size", 10, {{"PROFINET_NB_OUT", "0"}}, 0, 167, nullptr},
        {"M-Bus cyclic delay", 21, {{"Meter_Req_Delay", "864001"}}, 0, 185, nullptr},
        {"M-Bus node state value", 10, {{"Meter_NS_Error_Code", "256"}}, 0, 186, nullptr},
        // Modbus TCP.
        {"Modbus TCP master time-out", 19, {{"Modbus_TCP_Master_TimeOut", "100001"}}, 0, 651, nullptr},
        {"Modbus TCP master cyclic", 11, {{"Modbus_TCP_Master_Cyclic", "10001"}}, 0, 652, nullptr},
        {"Modbus TCP master sizes", 11, {{"MODBUS_TCP_MASTER_NB_IN", "1440"}}, 0, 166, nullptr},
        {"Modbus TCP slave port 10000",
         17,
         {{"Modbus_TCP_Slave_Port", "10000"}},
         0,
         653,
         "Error Modbus TCP Slave!! Port must be between 0 and 65535, and different from 10000 and "},
        {"Modbus TCP slave port equal to the PROFINET port", 12, {{"Modbus_TCP_Slave_Port", "34964"}}, 0, 653, nullptr},
        {"agent Modbus TCP slave port 34964", 17, {{"Modbus_TCP_Slave_Port", "34964"}}, 0, -1, nullptr},
        {"Modbus TCP slave port 0", 12, {{"Modbus_TCP_Slave_Port", "0"}}, 0, -1, nullptr},
        {"Modbus TCP slave size", 12, {{"MODBUS_TCP_Slave_NB_OUT", "0"}}, 0, 167, nullptr},
        // EtherNet/IP, SNMP box, DMX, Ethernet.
        {"EtherNet/IP input 497", 13, {{"PROFINET_NB_IN", "497"}}, 0, 885, nullptr},
        {"EtherNet/IP output 0", 13, {{"PROFINET_NB_OUT", "0"}}, 0, 886, nullptr},
        {"type 20 output size",
         20,
         {{"PROFINET_NB_OUT", "1024"}},
         0,
         923,
         "Error PROFINET!! Number Byte OUT must be between 1 and 1023"},
        {"DMX channels 0", 22, {{"DMX_Channel_Number", "0"}}, 0, 939, nullptr},
        {"DMX channels 513", 29, {{"DMX_Channel_Number", "513"}}, 0, 939, nullptr},
        {"Ethernet TCP port 34964", 31, {{"Ethernet_TCP_Port", "34964"}}, 0, -1, nullptr},
        {"Ethernet TCP port 36964", 31, {{"Ethernet_TCP_Port", "36964"}}, 0, 1823, nullptr},
        {"Ethernet UDP port 49155", 31, {{"Ethernet_UDP_Port", "49155"}}, 0, 1824, nullptr},
        {"Ethernet UDP port 0", 31, {{"Ethernet_UDP_Port", "0"}}, 0, -1, nullptr},
        {"Ethernet sizes", 31, {{"PROFINET_NB_IN", "0"}}, 0, 166, nullptr},
    };
    // A default-constructed table supplies the reference messages for rows without an explicit
    // text.
    const TextTable texts;
    // Rows are independent; each builds its own values and inputs.
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting from fresh defaults means the result reflects only the row's entries, apart
        // from the type 20 adjustment below.
        ParGenValues values = newProjectParGen(c.type);
        // Type 20 defaults fail at 922, so without this every type 20 row would report 922 instead
        // of the check it targets.
        if (c.type == 20) {
            // 1023 is the top of the accepted range, as the "type 20 output size" row's message
            // shows ("between 1 and 1023").
            values.setValue(QStringLiteral("PROFINET_NB_IN"), QStringLiteral("1023"));
            values.setValue(QStringLiteral("PROFINET_NB_OUT"), QStringLiteral("1023"));
        }
        // Applied after the type 20 sizes, so a row can still override them, as the row setting
        // PROFINET_NB_OUT to 1024 does.
        for (const auto &[key, value] : c.entries)
            values.setValue(QString::fromLatin1(key), QString::fromLatin1(value));
        // Only modbusPolls is set; every other derived input keeps its default.
        ParGenDerivedInputs inputs;
        inputs.modbusPolls = c.polls;
        // The same TextTable instance is used here and in the comparison on the failing-message
        // branch, so both sides read the same texts.
        const CheckResult result = checkParGen(c.type, values, texts, inputs);
        // The message is printed with a failure, so a wrong entry shows which check fired instead.
        EXPECT_EQ(result.entry, c.expectedEntry) << result.message.toStdString();
        // passed() must agree with the entry: true exactly when the entry is negative.
        EXPECT_EQ(result.passed(), c.expectedEntry < 0);
        // An explicit text is compared in full, including any bounds substituted into it.
        if (c.expectedText) {
            EXPECT_EQ(result.message, QString::fromLatin1(c.expectedText));
        } else if (c.expectedEntry >= 0) {
            EXPECT_EQ(result.message, texts.text(c.expectedEntry));
        }
    }
}

// One row of the SNMPv3 privacy pass-phrase test: type, optional map type, security level, privacy
// mode, hex box, pass phrase and expected entry.
struct PrivacyCase
{
    const char *name;
    ModelType type;
    // When set, it is stored as SNMP_MapType; type 18 shows the hex box only with map type "1".
    const char *mapType; // nullptr: leave
    const char *securityLevel;
    const char *privacyMode;
    // Stored as SNMP_VER3_PRIVACY_HEX; nullptr keeps the default, as the type 20 row does.
    const char *hex;
    // May carry surrounding spaces; the 15-character row passes with two on each side.
    const char *phrase;
    // -1 for a pass, otherwise 1801, 1802 or 1803, depending on the rule the phrase breaks.
    int expectedEntry;
};

// Which length rule the privacy pass phrase must meet depends on whether the hex box is in effect.
TEST(ParGenCheck, PrivacyPassPhraseFollowsTheHexBox)
{
    // The hex rule applies only with Auth Priv, AES, the box ticked, and a type that shows the
    // box. Under it, "abc" fails with 1801 (odd length), "ABCG" with 1802 (not hex), and 30 hex
    // digits pass. Otherwise the 15-character rule applies: 16 characters fail with 1803, and 15
    // pass once the surrounding spaces are trimmed. Type 18 shows the box only with map type "1";
    // types 23 and 20 follow the 15-character rule even with the box ticked. Without Auth Priv, no
    // phrase check runs.
    const PrivacyCase cases[] = {
        {"three hex digits", 30, nullptr, "Auth Priv", "AES", "1", "abc", 1801},
        {"even length with G", 30, nullptr, "Auth Priv", "AES", "1", "ABCG", 1802},
        {"even hex of 30", 30, nullptr, "Auth Priv", "AES", "1", "0123456789abcdefABCDEF01234567", -1},
        {"16 characters without hex", 30, nullptr, "Auth Priv", "AES", "0", "0123456789abcdef", 1803},
        {"15 characters with spaces around", 30, nullptr, "Auth Priv", "AES", "0", "  0123456789abcde  ", -1},
        {"hex ticked but DES: 15-character rule", 32, nullptr, "Auth Priv", "DES", "1", "abc", -1},
        {"hex ticked but DES, 16 characters", 32, nullptr, "Auth Priv", "DES", "1", "0123456789abcdef", 1803},
        {"not Auth Priv: no check", 15, nullptr, "Auth NoPriv", "AES", "0", "0123456789abcdefXYZ", -1},
        {"fixed map hides hex", 18, "0", "Auth Priv", "AES", "1", "abc", -1},
        {"dynamic map shows hex", 18, "1", "Auth Priv", "AES", "1", "abc", 1801},
        {"type 23 never shows hex", 23, nullptr, "Auth Priv", "AES", "1", "0123456789abcdef", 1803},
        {"type 20 box: 15-character rule only", 20, nullptr, "Auth Priv", "AES", nullptr, "0123456789abcdef", 1803},
    };
    // Messages are not compared here; only entries are.
    const TextTable texts;
    for (const PrivacyCase &c : cases) {
        SCOPED_TRACE(c.name);
        ParGenValues values = newProjectParGen(c.type);
        // Sizes of 1 move type 20 off its failing defaults (entry 922), so the privacy check is
        // the one reached.
        if (c.type == 20) {
            values.setValue(QStringLiteral("PROFINET_NB_IN"), QStringLiteral("1"));
            values.setValue(QStringLiteral("PROFINET_NB_OUT"), QStringLiteral("1"));
        }
        // Rows without a map type keep the type's default.
        if (c.mapType)
            values.setValue(QStringLiteral("SNMP_MapType"), QString::fromLatin1(c.mapType));
        // Level and mode are stored as their display strings, such as "Auth Priv" and "AES".
        values.setValue(QStringLiteral("SNMP_VER3_SECURITY_LEVEL"), QString::fromLatin1(c.securityLevel));
        values.setValue(QStringLiteral("SNMP_VER3_PRIVACY_MODE"), QString::fromLatin1(c.privacyMode));
        // The type 20 row passes nullptr, keeping the default hex setting.
        if (c.hex)
            values.setValue(QStringLiteral("SNMP_VER3_PRIVACY_HEX"), QString::fromLatin1(c.hex));
        values.setValue(QStringLiteral("SNMP_VER3_PRIVACY"), QString::fromLatin1(c.phrase));
        // An empty ParGenDerivedInputs is enough here, since no poll count is involved.
        EXPECT_EQ(checkParGen(c.type, values, texts, {}).entry, c.expectedEntry);
        // Version 1 or 2: the v3 fields are not checked.
        values.setSnmpVersion(2);
        // Every row, including those that fail under version 3, must pass here. This shows that
        // the failure above came only from the v3 privacy fields.
        EXPECT_TRUE(checkParGen(c.type, values, texts, {}).passed());
    }
}

} // namespace
} // namespace tessaro
