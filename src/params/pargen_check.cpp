/*
 * Validates the general parameter values of a model type and reports the first failure as a
 * text-table entry with its message. checkParGen builds a Checker and runs it. The Ethernet box
 * checks come first: address octets, the SNMP privacy phrase for agents, and the PROFINET port.
 * Then come the checks of the type's family. Every step sets m_result and returns true on failure,
 * and short-circuit || stops at the first failure, so later steps never overwrite it.
 * isPrivacyHexShown decides whether the privacy phrase is read as hex, and privacy() relies on it
 * so the window and the check agree.
 */
#include "params/pargen_check.h"

#include "common/codes.h"
#include "lang/text_table.h"

#include <initializer_list>
#include <optional>

namespace tessaro {

namespace {

// Text entries of the first message of each octet group (address 1); the other eleven follow.
constexpr int kProfinetOctets = 152;
constexpr int kSnmpAgentOctets = 865;
constexpr int kModbusTcpMasterOctets = 719;
constexpr int kModbusTcpSlaveOctets = 731;
constexpr int kEtherNetIpOctets = 887;
constexpr int kSnmpBoxOctets = 924;
constexpr int kEthernetOctets = 1811;

// Linear membership test over a short literal list of model types or port numbers.
bool isOneOf(ModelType type, std::initializer_list<ModelType> types)
{
    for (const ModelType t : types) {
        if (t == type)
            return true;
    }
    return false;
}

// The bounds are 64-bit, so bounds computed as size minus area length can go below zero. For
// example, out 5 with an 8-byte area gives bound -3, and every position then fails.
bool inRange(qint32 value, qint64 min, qint64 max)
{
    return value >= min && value <= max;
}

// An empty string passes, since there is no character to reject.
bool isHexDigits(const QString &text)
{
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        const bool hex = (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'F') || (u >= u'a' && u <= u'f');
        if (!hex)
            return false;
    }
    return true;
}

// Runs the checks in order; each step returns true when it failed (the result is then set).
class Checker
{
public:
    // Only references are kept, so values, texts and inputs must outlive the Checker. checkParGen
    // uses it as a temporary inside one call.
    Checker(ModelType type, const ParGenValues &values, const TextTable &texts, const ParGenDerivedInputs &inputs)
        : m_type(type), m_values(values), m_texts(texts), m_inputs(inputs)
    {
    }

    CheckResult run();

private:
    qint32 number(const char16_t *key) const { return m_values.number(key); }
    bool ticked(const char16_t *key) const { return m_values.flag(key); }

    // Records the entry and its plain text, and returns true so that callers can chain steps with
    // ||.
    bool fail(int entry)
    {
        m_result = {entry, m_texts.text(entry)};
        return true;
    }
    // Messages that end in a space and name the upper bound.
    bool fail(int entry, qint64 n)
    {
        // With bound 1431 the message is the entry's text followed by "1431".
        m_result = {entry, m_texts.text(entry) + QString::number(n)};
        return true;
    }
    bool range(const char16_t *key, qint64 min, qint64 max, int entry)
    {
        // fail runs only when the value is out of range, so a passing check leaves m_result
        // untouched.
        return !inRange(number(key), min, max) && fail(entry);
    }
    // A byte position in an area: 0 to area - length, the message names that bound.
    bool position(const char16_t *key, qint64 bound, int entry)
    {
        // For example, out 1439 with an 8-byte area gives bound 1431: positions 0..1431 pass, and
        // the message names 1431.
        return !inRange(number(key), 0, bound) && fail(entry, bound);
    }
    bool sizes(const char16_t *in, const char16_t *out, qint32 max, int inEntry, int outEntry)
    {
        // in is checked first, so out is reported only when in is valid.
        return range(in, 1, max, inEntry) || range(out, 1, max, outEntry);
    }
    bool profinetSizes() { return sizes(u"PROFINET_NB_IN", u"PROFINET_NB_OUT", 1439, 166, 167); }

    bool octets(const QString &prefix, int firstEntry);
    bool privacy(bool hexShown);
    bool tunnellingPort(int entry);
    bool ethernetPort(const char16_t *key, int entry);

    bool ethernetBox();
    bool modbusMaster();
    bool canopen();

    ModelType m_type;
    const ParGenValues &m_values;
    const TextTable &m_texts;
    const ParGenDerivedInputs &m_inputs;
    CheckResult m_result;
};

// Walks 12 consecutive entries starting at firstEntry: IP1..4, SM1..4 and then GAT1..4. A bad SM2
// reports firstEntry + 5, and a bad GAT1 reports firstEntry + 8.
bool Checker::octets(const QString &prefix, int firstEntry)
{
    int entry = firstEntry;
    for (const char16_t *part : {u"IP", u"SM"}) {
        for (int i = 1; i <= 4; ++i, ++entry) {
            if (!inRange(m_values.number(prefix + QString::fromUtf16(part) + QString::number(i)), 0, 255))
                return fail(entry);
        }
    }
    // Gateway octets count only when the gateway is in use.
    if (!m_values.flag(prefix + QStringLiteral("EN_GAT")))
        return false;
    // entry carries on from the mask loop, so the gateway entries stay at offsets 8..11.
    for (int i = 1; i <= 4; ++i, ++entry) {
        if (!inRange(m_values.number(prefix + QStringLiteral("GAT") + QString::number(i)), 0, 255))
            return fail(entry);
    }
    return false;
}

// Applies only with SNMP version 3 and security-level code 2. With the hex flag shown and ticked,
// the phrase needs an even number of hex digits, so "A1B" fails with 1801. Otherwise it may have
// at most 15 characters.
bool Checker::privacy(bool hexShown)
{
    if (m_values.snmpVersion() != 3 || snmpSecurityLevelCode(m_values.value(u"SNMP_VER3_SECURITY_LEVEL")) != 2)
        return false;
    // Leading and trailing blanks do not count toward the length or the hex test.
    const QString phrase = m_values.value(u"SNMP_VER3_PRIVACY").trimmed();
    if (hexShown && ticked(u"SNMP_VER3_PRIVACY_HEX")) {
        if (phrase.size() % 2 != 0)
            return fail(1801);
        if (!isHexDigits(phrase))
            return fail(1802);
        return false;
    }
    return phrase.size() > 15 && fail(1803);
}

bool Checker::tunnellingPort(int entry)
{
    // The port must lie in 1..65535 and not be one of the device's own ports.
    const qint32 port = number(u"PROFINET_PORT");
    // Ports the device uses itself: service protocol, analyzer, PROFINET.
    const bool reserved = isOneOf(port, {5000, 10000, 10001, 34962, 34963, 34964});
    return (!inRange(port, 1, 65535) || reserved) && fail(entry);
}

bool Checker::ethernetPort(const char16_t *key, int entry)
{
    const qint32 port = number(key);
    // Unlike the tunnelling port, 0 is accepted here, but a different set of ports is excluded.
    const bool reserved = isOneOf(port, {5000, 36962, 36963, 36964, 49154, 49155});
    return (!inRange(port, 0, 65535) || reserved) && fail(entry);
}

// Agent models use their own octet entries and check the privacy phrase. Tunnelling types check
// the user port, with entry 164 or 877 for type 15. Other non-agent types must keep 34964, and
// agent ports are not checked.
bool Checker::ethernetBox()
{
    const bool agent = catalogue::isSnmpAgentModel(m_type);
    if (octets(QStringLiteral("PROFINET_"), agent ? kSnmpAgentOctets : kProfinetOctets))
        return true;
    if (agent && privacy(isPrivacyHexShown(m_type, m_values)))
        return true;
    if (isOneOf(m_type, {0, 4, 8, 24, 25, 27}))
        return tunnellingPort(164);
    if (m_type == 15)
        return tunnellingPort(877);
    if (!agent)
        return number(u"PROFINET_PORT") != 34964 && fail(165);
    return false;
}

bool Checker::modbusMaster()
{
    // Index 0 of the serial list is RS232. Indices 9 and 10 of the master baud list are "500000"
    // and "625000".
    const bool rs232 = m_values.listIndex(u"MODBUS_MASTER_SERIAL") == 0;
    const int baud = m_values.listIndex(u"MODBUS_MASTER_BAUDRATE");
    if (rs232 && (baud == 9 || baud == 10))
        return fail(967);
    if (range(u"MODBUS_MASTER_TIMEOUT", 0, 100000, 175) || range(u"MODBUS_MASTER_CYCLICDELAY", 0, 10000, 176))
        return true;
    // The agent master types have no size, position or stop-bit keys, so their checks end here.
    if (!isOneOf(m_type, {4, 25}))
        return false;
    if (sizes(u"MODBUS_MASTER_NB_IN", u"MODBUS_MASTER_NB_OUT", 1439, 166, 167))
        return true;
    const qint64 in = number(u"MODBUS_MASTER_NB_IN");
    const qint64 out = number(u"MODBUS_MASTER_NB_OUT");
    // The bound is out - 1, so with out 512 the diagnostic address may be 0..511.
    if (ticked(u"PROFINET_ENABLE_DIAGNOSTIC") && position(u"PROFINET_DIAGNOSTIC_ADDRESS", out - 1, 712))
        return true;
    // The poll area's length comes from inputs.modbusPolls. With in 512 and 20 polls, the address
    // may be 0..492.
    if (ticked(u"PROFINET_ENABLE_MODBUS_POLLS") &&
        position(u"PROFINET_MODBUS_POLLS_ADDRESS", in - m_inputs.modbusPolls, 958))
        return true;
    // Two stop bits (index 1) are accepted only with parity NONE (index 0).
    return m_values.listIndex(u"MODBUS_MASTER_STOPBITS") == 1 && m_values.listIndex(u"MODBUS_MASTER_PARITY") != 0 &&
           fail(960);
}

// The sizes are checked before in and out are read, so the bounds below are computed from valid
// sizes.
bool Checker::canopen()
{
    if (profinetSizes())
        return true;
    const qint64 in = number(u"PROFINET_NB_IN");
    const qint64 out = number(u"PROFINET_NB_OUT");
    if (m_type == 8) {
        // Diagnostic area: 8 bytes; command area: 14 bytes, both in the output area.
        if (ticked(u"PROFINET_ENABLE_DIAGNOSTIC") && position(u"PROFINET_DIAGNOSTIC_ADDRESS", out - 8, 712))
            return true;
        if (ticked(u"PROFINET_ENABLE_CANOPEN_CMD") && position(u"PROFINET_CANOPEN_CMD_INDEX", out - 14, 976))
            return true;
    }
    if (range(u"CANopen_IDDev", 1, 127, 180))
        return true;
    // The start delay is held to 0..255 only while network start is ticked; otherwise it is not
    // checked.
    if (ticked(u"CANopen_Network_Start") && range(u"CANopen_Delay", 0, 255, 181))
        return true;
    if (range(u"CANopen_SDO_TimeOut", 0, 100000, 182))
        return true;
    if (ticked(u"CANopen_Sync_Enable") && range(u"CANopen_Sync_Time", 1, 4000000, 905))
        return true;
    if (ticked(u"CANopen_Triggered_SDO_Enable")) {
        // The triggered-SDO blocks: 10 bytes in the input area, 5 in the output area.
        if (in < 10)
            return fail(993);
        if (position(u"CANopen_Triggered_SDO_Address_Input", in - 10, 994))
            return true;
        if (out < 5)
            return fail(995);
        if (position(u"CANopen_Triggered_SDO_Address_Output", out - 5, 996))
            return true;
    }
    // The heartbeat is checked last and always, whatever the flags above.
    return range(u"CANopen_HeartBeat_Time", 10, 30000, 1832);
}

// The Ethernet box checks run for every type. A type with no branch below passes as soon as they
// pass.
CheckResult Checker::run()
{
    const ModelType t = m_type;
    if (ethernetBox())
        return m_result;

    bool stepFailed = false;
    if (isOneOf(t, {0, 27})) {
        stepFailed = profinetSizes();
    } else if (t == 1) {
        // DeviceNet master: sizes, then a diagnostic address bounded by out - 8, then the node ID.
        stepFailed = profinetSizes() ||
                     (ticked(u"PROFINET_ENABLE_DIAGNOSTIC") &&
                      position(u"PROFINET_DIAGNOSTIC_ADDRESS", qint64(number(u"PROFINET_NB_OUT")) - 8, 712)) ||
                     range(u"DNETM_ID_DEV", 0, 63, 168);
    } else if (t == 2) {
        stepFailed = range(u"DNETS_ID_DEV", 0, 63, 169) || range(u"DNETS_NB_IN", 0, 455, 170) ||
                     range(u"DNETS_NB_OUT", 0, 455, 171);
    } else if (isOneOf(t, {3, 23})) {
        stepFailed = range(u"PROFIBUS_SLAVE_ID_DEV", 1, 125, 172) || range(u"PROFIBUS_SLAVE_NB_IN", 0, 244, 173) ||
                     range(u"PROFIBUS_SLAVE_NB_OUT", 0, 244, 174);
    } else if (isOneOf(t, {4, 18, 25, 30, 1018})) {
        stepFailed = modbusMaster();
    } else if (isOneOf(t, {5, 26})) {
        // The stop-bit and parity rule comes before the node ID and the sizes.
        stepFailed = (m_values.listIndex(u"MODBUS_SLAVE_STOPBITS") == 1 &&
                      m_values.listIndex(u"MODBUS_SLAVE_PARITY") != 0 && fail(1830)) ||
                     range(u"MODBUS_SLAVE_IDDEVICE", 1, 247, 177) ||
                     sizes(u"MODBUS_SLAVE_NB_IN", u"MODBUS_SLAVE_NB_OUT", 1439, 166, 167);
    } else if (isOneOf(t, {6, 14, 32})) {
        stepFailed = range(u"J1939_TIMEOUT", 0, 100000, 178) || range(u"J1939_ID", 0, 255, 998) ||
                     (ticked(u"J1939_EN_NOT_STANDARD_CANCEL_DATA") &&
                      range(u"J1939_NOT_STANDARD_CANCEL_DATA_VALUE", 0, 255, 999));
    } else if (isOneOf(t, {7, 28})) {
        stepFailed = range(u"NMEA2000_TIMEOUT", 0, 100000, 179);
    } else if (isOneOf(t, {8, 24})) {
        stepFailed = canopen();
    } else if (t == 9) {
        stepFailed = sizes(u"PROFINET_NB_IN", u"PROFINET_NB_OUT", 500, 183, 184);
    } else if (isOneOf(t, {10, 21})) {
        // Only type 10 checks the output size, because type 21 has it fixed at 1024.
        stepFailed = (t == 10 && range(u"PROFINET_NB_OUT", 1, 1439, 167)) ||
                     range(u"Meter_Req_Delay", 0, 864000, 185) || range(u"Meter_NS_Error_Code", 0, 255, 186);
    } else if (isOneOf(t, {11, 19})) {
        stepFailed = range(u"Modbus_TCP_Master_TimeOut", 0, 100000, 651) ||
                     range(u"Modbus_TCP_Master_Cyclic", 0, 10000, 652) ||
                     (t == 11 && sizes(u"MODBUS_TCP_MASTER_NB_IN", u"MODBUS_TCP_MASTER_NB_OUT", 1439, 166, 167)) ||
                     octets(QStringLiteral("Modbus_TCP_Master_"), kModbusTcpMasterOctets);
    } else if (isOneOf(t, {12, 17})) {
        // The slave port may not be 10000, and on type 12 it may not equal PROFINET_PORT.
        const qint32 port = number(u"Modbus_TCP_Slave_Port");
        // 10000 is the analyzer port; type 12 also keeps clear of the Ethernet box's port.
        const bool clash = port == 10000 || (t == 12 && port == number(u"PROFINET_PORT"));
        stepFailed = ((!inRange(port, 0, 65535) || clash) && fail(653)) ||
                     (t == 12 && sizes(u"MODBUS_TCP_Slave_NB_IN", u"MODBUS_TCP_Slave_NB_OUT", 1439, 166, 167)) ||
                     octets(QStringLiteral("Modbus_TCP_Slave_"), kModbusTcpSlaveOctets);
    } else if (t == 13) {
        stepFailed = sizes(u"PROFINET_NB_IN", u"PROFINET_NB_OUT", 496, 885, 886) ||
                     octets(QStringLiteral("EtherNetIP_"), kEtherNetIpOctets);
    } else if (t == 16) {
        // Type 16 has no sizes or stop bits, so only the node ID is checked.
        stepFailed = range(u"MODBUS_SLAVE_IDDEVICE", 1, 247, 177);
    } else if (t == 20) {
        // privacy(false) applies because the SNMP box has no hex flag, so its phrase is always
        // held to 15 characters.
        stepFailed = sizes(u"PROFINET_NB_IN", u"PROFINET_NB_OUT", 1023, 922, 923) ||
                     octets(QStringLiteral("SNMP_"), kSnmpBoxOctets) || privacy(false);
    } else if (isOneOf(t, {22, 29})) {
        // The channel count is checked through its window-only key, since the stored sizes are
        // derived from it.
        stepFailed = range(kDmxChannelNumberKey, 1, 512, 939);
    } else if (t == 31) {
        stepFailed = profinetSizes() || octets(QStringLiteral("Ethernet_"), kEthernetOctets) ||
                     ethernetPort(u"Ethernet_TCP_Port", 1823) || ethernetPort(u"Ethernet_UDP_Port", 1824);
    }
    // Because m_result is set only by fail, returning it is meaningful only when a step failed.
    return stepFailed ? m_result : CheckResult::pass();
}

} // namespace

CheckResult checkParGen(ModelType type, const ParGenValues &values, const TextTable &texts,
                        const ParGenDerivedInputs &inputs)
{
    return Checker(type, values, texts, inputs).run();
}

// The result covers both the window, where it decides whether the hex row is shown, and privacy(),
// where it decides whether the phrase is read as hex digits.
bool isPrivacyHexShown(ModelType type, const ParGenValues &values)
{
    if (!catalogue::isSnmpAgentModel(type) || type == 23)
        return false; // type 23 does not offer the v3 rows
    // On these types the v3 rows are shown only with the dynamic map.
    if (isOneOf(type, {16, 17, 18, 19}) && values.listIndex(u"SNMP_MapType") != 1)
        return false;
    return values.snmpVersion() == 3 && snmpSecurityLevelCode(values.value(u"SNMP_VER3_SECURITY_LEVEL")) == 2 &&
           snmpPrivacyCode(values.value(u"SNMP_VER3_PRIVACY_MODE")) == 1;
}

} // namespace tessaro
