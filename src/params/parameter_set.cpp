/*
 * Describes, for each model type, every key of the general parameter set: its value form, fixed
 * range, list entries, its defaults for a new project and for a file that lacks the key, and its
 * role. Small builders make single keys. Group functions assemble repeated blocks such as address
 * octets, SNMP v3 rows and in/out sizes. Per-family table functions add each model's own keys.
 * buildSet appends the common keys, then the SNMP v3 block for agent models, then the model keys,
 * and that append order is the file order. parameterSetFor builds every set once into a static
 * hash and hands out references that are never rebuilt.
 */
#include "params/parameter_set.h"

#include <QHash>

#include <array>
#include <initializer_list>

namespace tessaro {

namespace {

using Keys = QList<ParameterKey>;

// Every builder takes keys and entries as char16_t literals and turns them into QString through
// this wrapper.
QString s(const char16_t *text)
{
    return QString::fromUtf16(text);
}

// --- Builders of single keys -------------------------------------------------------------

ParameterKey integer(const char16_t *key, qint32 min, qint32 max, qint32 newDefault)
{
    // Both defaults get the same decimal text. For example, newDefault 2000 gives "2000" for a new
    // project and for a file missing the key, until withAbsentDefault changes the second one.
    ParameterKey k;
    k.key = s(key);
    k.form = ValueForm::Integer;
    k.hasRange = true;
    k.min = min;
    k.max = max;
    k.newProjectDefault = QString::number(newDefault);
    k.absentDefault = k.newProjectDefault;
    return k;
}

// An integer whose bounds depend on other keys (the checks know them) or that is not checked.
ParameterKey position(const char16_t *key, qint32 newDefault = 0)
{
    // The 0..0 range passed to integer is dropped once hasRange is cleared, so min and max stay 0
    // but no fixed range applies.
    ParameterKey k = integer(key, 0, 0, newDefault);
    k.hasRange = false;
    return k;
}

// Flags are written as "1" or "0", and the two defaults may differ: flag(key, true, false) ticks
// the key in a new project but reads a file without it as off.
ParameterKey flag(const char16_t *key, bool newDefault, bool absentDefault)
{
    ParameterKey k;
    k.key = s(key);
    k.form = ValueForm::Flag;
    k.newProjectDefault = newDefault ? QStringLiteral("1") : QStringLiteral("0");
    k.absentDefault = absentDefault ? QStringLiteral("1") : QStringLiteral("0");
    return k;
}

ParameterKey flag(const char16_t *key, bool newDefault = false)
{
    return flag(key, newDefault, newDefault);
}

// The stored value is the index of the chosen entry, and the range runs from 0 to count - 1. For
// example, the ten CAN rates give 0..9, and default 9 picks the last entry.
ParameterKey list(const char16_t *key, std::initializer_list<const char16_t *> entries, int newDefault)
{
    ParameterKey k;
    k.key = s(key);
    k.form = ValueForm::ListIndex;
    for (const char16_t *entry : entries)
        k.listEntries << s(entry);
    k.hasRange = true;
    k.min = 0;
    k.max = qint32(k.listEntries.size()) - 1;
    k.newProjectDefault = QString::number(newDefault);
    k.absentDefault = k.newProjectDefault;
    return k;
}

// The stored value is the entry's own text, and both defaults are the first entry, so entries must
// not be empty.
ParameterKey choice(const char16_t *key, std::initializer_list<const char16_t *> entries)
{
    ParameterKey k;
    k.key = s(key);
    k.form = ValueForm::TextChoice;
    for (const char16_t *entry : entries)
        k.listEntries << s(entry);
    k.newProjectDefault = k.listEntries.first();
    k.absentDefault = k.newProjectDefault;
    return k;
}

// maxLength only limits typing in the window; the default text is empty unless one is given.
ParameterKey text(const char16_t *key, int maxLength, const char16_t *newDefault = u"")
{
    ParameterKey k;
    k.key = s(key);
    k.form = ValueForm::Text;
    k.maxLength = maxLength;
    k.newProjectDefault = s(newDefault);
    k.absentDefault = k.newProjectDefault;
    return k;
}

// Station names are limited to 15 characters and marked so that they are shown, and therefore
// saved, in lower case.
ParameterKey stationName(const char16_t *key, const char16_t *newDefault)
{
    ParameterKey k = text(key, 15, newDefault);
    k.lowerCase = true;
    return k;
}

// These modifiers take the key by value and return the changed copy, so they nest around a builder
// call, as in fixed(mapType(1, 1)).
ParameterKey withAbsentDefault(ParameterKey k, const QString &absentDefault)
{
    k.absentDefault = absentDefault;
    return k;
}

// A fixed key always takes newProjectDefault. That is why the pinned ports are built with min, max
// and default all equal, e.g. 34964.
ParameterKey fixed(ParameterKey k)
{
    k.role = KeyRole::Fixed;
    return k;
}

ParameterKey strict(ParameterKey k)
{
    k.strict = true;
    return k;
}

// --- Lists --------------------------------------------------------------------------------

ParameterKey canBaudrate(const char16_t *key)
{
    // Index 9 is "1000K", the last of the ten entries.
    return list(key, {u"10K", u"20K", u"50K", u"62.5K", u"100K", u"125K", u"250K", u"500K", u"800K", u"1000K"}, 9);
}

// J1939, NMEA 2000 and CANopen share this list (no 62.5K).
ParameterKey fieldbusBaudrate(const char16_t *key)
{
    // Index 5 is "250K" here. In canBaudrate the same index is "125K", because that list has
    // "62.5K" at index 3.
    return list(key, {u"10K", u"20K", u"50K", u"100K", u"125K", u"250K", u"500K", u"800K", u"1000K"}, 5);
}

ParameterKey deviceNetBaudrate(const char16_t *key)
{
    // Default index 2 is "500K".
    return list(key, {u"125K", u"250K", u"500K"}, 2);
}

ParameterKey serialLine(const char16_t *key)
{
    return list(key, {u"RS232", u"RS485"}, 0);
}

ParameterKey parity(const char16_t *key)
{
    return list(key, {u"NONE", u"ODD", u"EVEN"}, 0);
}

ParameterKey stopBits(const char16_t *key)
{
    return list(key, {u"1 Stop Bit", u"2 Stop Bits"}, 0);
}

// Index 1 is the dynamic map. mapType(1, 0) starts new projects on the dynamic map but reads a
// file without SNMP_MapType as the fixed map.
ParameterKey mapType(int newDefault, int absentDefault)
{
    return withAbsentDefault(list(u"SNMP_MapType", {u"Fixed Map", u"Dynamic Map (Recommended)"}, newDefault),
                             QString::number(absentDefault));
}

ParameterKey auxIntDimension()
{
    return list(u"SNMP_AUX_INT_DIM", {u"2 Bytes", u"4 Bytes", u"8 Bytes"}, 0);
}

// --- Groups -------------------------------------------------------------------------------

void append(Keys &keys, const Keys &more)
{
    keys.append(more);
}

// PREFIX + IP1..4, SM1..4, GAT1..4, EN_GAT.
Keys addressGroup(const QString &prefix, std::array<int, 4> address)
{
    Keys keys;
    const auto octets = [&](const QString &part, std::array<int, 4> values) {
        for (int i = 0; i < 4; ++i) {
            const QString name = prefix + part + QString::number(i + 1);
            // The names are built at run time, so the key is created with an empty literal and
            // renamed on the next line.
            ParameterKey k = integer(u"", 0, 255, values[size_t(i)]);
            k.key = name;
            keys << k;
        }
    };
    octets(QStringLiteral("IP"), address);
    octets(QStringLiteral("SM"), {255, 255, 255, 0});
    octets(QStringLiteral("GAT"), {192, 168, 0, 1});
    ParameterKey enable = flag(u"");
    enable.key = prefix + QStringLiteral("EN_GAT");
    keys << enable;
    return keys;
}

// Every valid model type starts with these keys; only the description of PROFINET_PORT varies by
// family.
Keys commonKeys(ModelType type)
{
    Keys keys = addressGroup(QStringLiteral("PROFINET_"), {192, 168, 0, 5});
    // Tunnelling-port models get an editable port 1..65535 with default 2000. SNMP agent models
    // get an unchecked position key. All other models have the port fixed at 34964.
    if (catalogue::isTunnellingPortModel(type))
        keys << integer(u"PROFINET_PORT", 1, 65535, 2000);
    else if (catalogue::isSnmpAgentModel(type))
        keys << position(u"PROFINET_PORT", 34964); // not shown: the file's value is kept
    else
        keys << fixed(integer(u"PROFINET_PORT", 34964, 34964, 34964));
    keys << stationName(u"PROFINET_NAME_STA", u"devicename1");
    return keys;
}

// v3 is ticked by default and v1 and v2 are not. The hex flag is appended only when withHex is
// set, which buildSet passes for agent models and snmpSlaveKeys does not.
Keys snmpV3Keys(bool withHex)
{
    Keys keys{
        flag(u"SNMP_VERSION1"),
        flag(u"SNMP_VERSION2"),
        flag(u"SNMP_VERSION3", true),
        text(u"SNMP_VER3_USER", 19),
        choice(u"SNMP_VER3_SECURITY_LEVEL", {u"NoAuth NoPriv", u"Auth NoPriv", u"Auth Priv"}),
        text(u"SNMP_VER3_AUTHORITY", 15),
        choice(u"SNMP_VER3_AUTHORITY_MODE", {u"MD5", u"SHA"}),
        text(u"SNMP_VER3_PRIVACY", 15),
        choice(u"SNMP_VER3_PRIVACY_MODE", {u"DES", u"AES"}),
    };
    if (withHex)
        keys << flag(u"SNMP_VER3_PRIVACY_HEX");
    return keys;
}

// The in and out keys share one range and one default.
Keys sizes(const char16_t *in, const char16_t *out, qint32 min, qint32 max, qint32 newDefault)
{
    return {integer(in, min, max, newDefault), integer(out, min, max, newDefault)};
}

Keys profinetSizes(qint32 max, qint32 newDefault)
{
    return sizes(u"PROFINET_NB_IN", u"PROFINET_NB_OUT", 1, max, newDefault);
}

Keys snmpAgentInfo()
{
    return {text(u"SNMP_Contact", 16), text(u"SNMP_Location", 16)};
}

// --- Model tables -------------------------------------------------------------------------

Keys canKeys(ModelType type)
{
    // Type 15 puts the auxiliary integer size list and the agent texts where other CAN types have
    // the PROFINET sizes. The CAN baud rate is always last.
    Keys keys{flag(u"PROFINET_SEND_BACK_CAN_MESS"), flag(u"PROFINET_SEND_REPLAY_TUNNEL_PORT")};
    if (type == 15) {
        keys << auxIntDimension();
        append(keys, snmpAgentInfo());
    } else {
        append(keys, profinetSizes(1439, 1439));
    }
    keys << canBaudrate(u"CAN_BAUDRATE");
    return keys;
}

Keys deviceNetMasterKeys()
{
    Keys keys = profinetSizes(1439, 1439);
    // The diagnostic address is a position key because its upper bound depends on PROFINET_NB_OUT,
    // and the checks enforce it.
    keys << flag(u"PROFINET_ENABLE_DIAGNOSTIC") << position(u"PROFINET_DIAGNOSTIC_ADDRESS")
         << integer(u"DNETM_ID_DEV", 0, 63, 0) << deviceNetBaudrate(u"DNETM_BAUDRATE");
    return keys;
}

Keys deviceNetSlaveKeys()
{
    // DeviceNet slave: node 0..63 with default 10, baud default index 2 ("500K"), and sizes 0..455
    // with default 455.
    return {integer(u"DNETS_ID_DEV", 0, 63, 10), deviceNetBaudrate(u"DNETS_BAUDRATE"),
            integer(u"DNETS_NB_IN", 0, 455, 455), integer(u"DNETS_NB_OUT", 0, 455, 455)};
}

Keys profibusSlaveKeys(ModelType type)
{
    // The baud list has a single entry fixed at index 0. Only type 3 adds the reset-data flag.
    Keys keys{integer(u"PROFIBUS_SLAVE_ID_DEV", 1, 125, 10),
              fixed(list(u"PROFIBUS_SLAVE_BAUDRATE", {u"Auto Baudrate"}, 0)),
              integer(u"PROFIBUS_SLAVE_NB_IN", 0, 244, 244), integer(u"PROFIBUS_SLAVE_NB_OUT", 0, 244, 244)};
    if (type == 3)
        keys << flag(u"PROFIBUS_SLAVE_RESET_DATA");
    return keys;
}

ParameterKey modbusMasterBaudrate()
{
    // Default index 7 is "115200". The checks reject indices 9 and 10 on RS232.
    return list(
        u"MODBUS_MASTER_BAUDRATE",
        {u"1200", u"2400", u"4800", u"9600", u"19200", u"38400", u"57600", u"115200", u"230400", u"500000", u"625000"},
        7);
}

Keys modbusMasterKeys()
{
    // The sizes default to 512 within 1..1439. The diagnostic and poll addresses are position keys
    // because their bounds follow those sizes.
    Keys keys = sizes(u"MODBUS_MASTER_NB_IN", u"MODBUS_MASTER_NB_OUT", 1, 1439, 512);
    keys << flag(u"PROFINET_ENABLE_DIAGNOSTIC") << position(u"PROFINET_DIAGNOSTIC_ADDRESS")
         << flag(u"PROFINET_ENABLE_MODBUS_POLLS") << position(u"PROFINET_MODBUS_POLLS_ADDRESS")
         << serialLine(u"MODBUS_MASTER_SERIAL") << modbusMasterBaudrate() << parity(u"MODBUS_MASTER_PARITY")
         << stopBits(u"MODBUS_MASTER_STOPBITS") << integer(u"MODBUS_MASTER_TIMEOUT", 0, 100000, 1000)
         << integer(u"MODBUS_MASTER_CYCLICDELAY", 0, 10000, 100) << flag(u"MODBUS_MASTER_ENABLE_POLL");
    return keys;
}

Keys modbusMasterAgentKeys(ModelType type)
{
    Keys keys = snmpAgentInfo();
    // On type 18 the map type is editable: dynamic for new projects, fixed when the file lacks the
    // key. The other agent master types keep it fixed on the dynamic map.
    keys << (type == 18 ? mapType(1, 0) : fixed(mapType(1, 1)));
    keys << serialLine(u"MODBUS_MASTER_SERIAL") << modbusMasterBaudrate() << parity(u"MODBUS_MASTER_PARITY")
         << integer(u"MODBUS_MASTER_TIMEOUT", 0, 100000, 1000) << integer(u"MODBUS_MASTER_CYCLICDELAY", 0, 10000, 100);
    return keys;
}

ParameterKey modbusSlaveBaudrate()
{
    // This list differs from the master list at its last entry ("460800"); default index 7 is
    // still "115200".
    return list(u"MODBUS_SLAVE_BAUDRATE",
                {u"1200", u"2400", u"4800", u"9600", u"19200", u"38400", u"57600", u"115200", u"230400", u"460800"}, 7);
}

Keys modbusSlaveKeys(ModelType type)
{
    Keys keys;
    // Type 16 has no size or stop-bit keys and adds byte swapping, the agent texts and a map type.
    // The other types get the input-register flag, ticked for new projects but off when a file
    // lacks it.
    if (type != 16)
        append(keys, sizes(u"MODBUS_SLAVE_NB_IN", u"MODBUS_SLAVE_NB_OUT", 1, 1439, 512));
    keys << serialLine(u"MODBUS_SLAVE_SERIAL") << modbusSlaveBaudrate() << parity(u"MODBUS_SLAVE_PARITY");
    if (type != 16)
        keys << stopBits(u"MODBUS_SLAVE_STOPBITS");
    keys << integer(u"MODBUS_SLAVE_IDDEVICE", 1, 247, 10);
    if (type == 16) {
        keys << flag(u"MODBUS_SLAVE_SWAPBYTES");
        append(keys, snmpAgentInfo());
        keys << mapType(0, 0);
    } else {
        keys << flag(u"MODBUS_SLAVE_READ_INPUT_REG", true, false);
    }
    return keys;
}

Keys j1939Keys(ModelType type)
{
    Keys keys;
    // Only type 32 is preceded by the agent texts and a map type fixed on the dynamic map.
    if (type == 32) {
        append(keys, snmpAgentInfo());
        keys << fixed(mapType(1, 1));
    }
    // The non-standard cancel value has no fixed range; the checks hold it to 0..255 only while
    // its enable flag is ticked.
    keys << fieldbusBaudrate(u"J1939_BAUDRATE") << integer(u"J1939_TIMEOUT", 0, 100000, 0)
         << flag(u"J1939_PEER_TO_PEER") << integer(u"J1939_ID", 0, 255, 0) << flag(u"J1939_EN_NOT_STANDARD_CANCEL_DATA")
         << position(u"J1939_NOT_STANDARD_CANCEL_DATA_VALUE", 255);
    return keys;
}

Keys nmea2000Keys()
{
    return {fieldbusBaudrate(u"NMEA2000_BAUDRATE"), integer(u"NMEA2000_TIMEOUT", 0, 100000, 0),
            flag(u"NMEA2000_PEER_TO_PEER")};
}

Keys canopenKeys(ModelType type)
{
    // Type 8 is the full variant. It inserts diagnostic and command positions after the sizes and
    // restart/reset flags after the sync keys, so file order differs between types 8 and 24.
    const bool full = type == 8;
    Keys keys = profinetSizes(1439, 1439);
    if (full) {
        keys << flag(u"PROFINET_ENABLE_DIAGNOSTIC") << position(u"PROFINET_DIAGNOSTIC_ADDRESS")
             << flag(u"PROFINET_ENABLE_CANOPEN_CMD") << position(u"PROFINET_CANOPEN_CMD_INDEX");
    }
    keys << integer(u"CANopen_IDDev", 1, 127, 1) << fieldbusBaudrate(u"CANopen_BAUDRATE")
         << flag(u"CANopen_Set_Operational") << flag(u"CANopen_Network_Start") << position(u"CANopen_Delay")
         << integer(u"CANopen_SDO_TimeOut", 0, 100000, 10000) << flag(u"CANopen_Sync_Enable")
         << position(u"CANopen_Sync_Time", 1000);
    if (full)
        keys << flag(u"CANopen_Enable_Restart") << flag(u"CANopen_Enable_Reset_Data");
    keys << flag(u"CANopen_Triggered_SDO_Enable") << position(u"CANopen_Triggered_SDO_Address_Input")
         << position(u"CANopen_Triggered_SDO_Address_Output") << integer(u"CANopen_HeartBeat_Time", 10, 30000, 1000);
    return keys;
}

Keys serialKeys()
{
    // Serial sizes reach only 500; the eight-entry baud list defaults to index 7, "115200".
    Keys keys = profinetSizes(500, 500);
    keys << serialLine(u"SERIAL_SERIAL")
         << list(u"SERIAL_BAUDRATE", {u"1200", u"2400", u"4800", u"9600", u"19200", u"38400", u"57600", u"115200"}, 7)
         << parity(u"SERIAL_PARITY");
    return keys;
}

Keys mbusKeys(ModelType type)
{
    Keys keys;
    // Type 21 pins the output size at 1024, pins the auto-calculation flag, and appends the strict
    // auxiliary integer size list. Type 10 leaves both keys editable. Meter_Par default index 2 is
    // "ODD".
    if (type == 21) {
        keys << fixed(integer(u"PROFINET_NB_OUT", 1024, 1024, 1024)) << fixed(flag(u"PROFINET_AUTO_CALC_BYTE"));
    } else {
        keys << integer(u"PROFINET_NB_OUT", 1, 1439, 1439) << flag(u"PROFINET_AUTO_CALC_BYTE");
    }
    keys << flag(u"Working_mode")
         << strict(list(u"Meter_Baud", {u"300", u"600", u"1200", u"2400", u"4800", u"9600", u"19200", u"38400"}, 0))
         << strict(list(u"Meter_Par", {u"NONE", u"EVEN", u"ODD"}, 2)) << integer(u"Meter_Req_Delay", 0, 864000, 100)
         << integer(u"Meter_NS_Error_Code", 0, 255, 0);
    if (type == 21)
        keys << strict(auxIntDimension());
    return keys;
}

Keys modbusTcpMasterKeys(ModelType type)
{
    Keys keys;
    // Type 11 carries sizes and a diagnostic position. The other type carries the agent texts and
    // a map type that defaults to the fixed map.
    if (type == 11) {
        append(keys, sizes(u"MODBUS_TCP_MASTER_NB_IN", u"MODBUS_TCP_MASTER_NB_OUT", 1, 1439, 512));
        keys << flag(u"PROFINET_ENABLE_DIAGNOSTIC") << position(u"PROFINET_DIAGNOSTIC_ADDRESS");
    } else {
        append(keys, snmpAgentInfo());
        keys << mapType(0, 0);
    }
    keys << integer(u"Modbus_TCP_Master_TimeOut", 0, 100000, 1000)
         << integer(u"Modbus_TCP_Master_Cyclic", 0, 10000, 100);
    // The TCP master's address block always comes after the timing keys.
    append(keys, addressGroup(QStringLiteral("Modbus_TCP_Master_"), {192, 168, 0, 5}));
    return keys;
}

Keys modbusTcpSlaveKeys(ModelType type)
{
    Keys keys;
    // Only type 12 has size keys; the slave port defaults to 502 for both types.
    if (type == 12)
        append(keys, sizes(u"MODBUS_TCP_Slave_NB_IN", u"MODBUS_TCP_Slave_NB_OUT", 1, 1439, 512));
    keys << integer(u"Modbus_TCP_Slave_Port", 0, 65535, 502);
    append(keys, addressGroup(QStringLiteral("Modbus_TCP_Slave_"), {192, 168, 0, 5}));
    keys << flag(u"Modbus_TCP_Slave_READ_INPUT_REG", true, false);
    if (type == 17) {
        append(keys, snmpAgentInfo());
        keys << mapType(0, 0) << flag(u"Modbus_TCP_Slave_SWAPBYTES");
    }
    return keys;
}

Keys etherNetIpKeys()
{
    Keys keys = profinetSizes(496, 496);
    // address[3] is EtherNetIP_IP4, because addressGroup emits IP1..IP4 first.
    Keys address = addressGroup(QStringLiteral("EtherNetIP_"), {192, 168, 0, 10});
    // A file without the address keys is read as 192.168.0.5; a new project starts at .10.
    address[3].absentDefault = QStringLiteral("5");
    append(keys, address);
    // The EtherNet/IP port is fixed at 44818 regardless of the file.
    keys << fixed(integer(u"EtherNetIP_PORT", 44818, 44818, 44818));
    return keys;
}

Keys snmpSlaveKeys()
{
    // The SNMP box uses its own address prefix and station name, followed by the agent texts and
    // the v3 rows without the hex flag.
    Keys keys = profinetSizes(1023, 1439);
    append(keys, addressGroup(QStringLiteral("SNMP_"), {192, 168, 0, 11}));
    keys << stationName(u"SNMP_Name_of_Station", u"snmpname1");
    append(keys, snmpAgentInfo());
    append(keys, snmpV3Keys(false));
    return keys;
}

Keys dmxKeys()
{
    // Both sizes are Derived, so at save they are computed from other values, including the
    // window-only channel count; their defaults matter only for reading.
    ParameterKey in = integer(u"PROFINET_NB_IN", 1, 512, 512);
    ParameterKey out = integer(u"PROFINET_NB_OUT", 1, 512, 1);
    in.role = out.role = KeyRole::Derived;
    ParameterKey direction = list(u"DMX_TYPE", {u"IN", u"OUT"}, 1);
    // When read, exactly 0 means "IN" and any other value means "OUT". The new-project default,
    // index 1, is "OUT".
    direction.onlyZeroIsFirst = true;
    ParameterKey channels = integer(kDmxChannelNumberKey, 1, 512, 512);
    // The channel count is WindowOnly, so storedKeys leaves it out. It is returned last, keeping
    // window-only entries after the stored ones.
    channels.role = KeyRole::WindowOnly;
    return {in, out, direction, channels};
}

Keys ethernetKeys()
{
    Keys keys = profinetSizes(1439, 1439);
    append(keys, addressGroup(QStringLiteral("Ethernet_"), {192, 168, 0, 10}));
    keys << integer(u"Ethernet_TCP_Port", 0, 65535, 2000) << integer(u"Ethernet_UDP_Port", 0, 65535, 2000);
    return keys;
}

// Types that share a table are grouped here, and the table function tells the variants apart by
// type. A type not listed gets no model keys beyond the common ones.
Keys modelKeys(ModelType type)
{
    switch (type) {
    case 0:
    case 27:
    case 15:
        return canKeys(type);
    case 1:
        return deviceNetMasterKeys();
    case 2:
        return deviceNetSlaveKeys();
    case 3:
    case 23:
        return profibusSlaveKeys(type);
    case 4:
    case 25:
        return modbusMasterKeys();
    case 18:
    case 30:
    case 1018:
        return modbusMasterAgentKeys(type);
    case 5:
    case 26:
    case 16:
        return modbusSlaveKeys(type);
    case 6:
    case 14:
    case 32:
        return j1939Keys(type);
    case 7:
    case 28:
        return nmea2000Keys();
    case 8:
    case 24:
        return canopenKeys(type);
    case 9:
        return serialKeys();
    case 10:
    case 21:
        return mbusKeys(type);
    case 11:
    case 19:
        return modbusTcpMasterKeys(type);
    case 12:
    case 17:
        return modbusTcpSlaveKeys(type);
    case 13:
        return etherNetIpKeys();
    case 20:
        return snmpSlaveKeys();
    case 22:
    case 29:
        return dmxKeys();
    case 31:
        return ethernetKeys();
    default:
        return {};
    }
}

// An invalid type keeps its number but has an empty key list. For a valid type, the order of the
// appends below is the file order.
ParameterSet buildSet(ModelType type)
{
    ParameterSet set;
    set.type = type;
    if (!catalogue::isValidModelType(type))
        return set;
    set.keys = commonKeys(type);
    if (catalogue::isSnmpAgentModel(type))
        append(set.keys, snmpV3Keys(true));
    append(set.keys, modelKeys(type));
    return set;
}

} // namespace

// This is a linear search by exact text. The pointer aims into keys, so it stays valid as long as
// the set exists, which for sets from parameterSetFor is the whole run.
const ParameterKey *ParameterSet::find(QStringView key) const
{
    for (const ParameterKey &k : keys) {
        if (k.key == key)
            return &k;
    }
    return nullptr;
}

// Skips only WindowOnly keys and keeps the file order.
QStringList ParameterSet::storedKeys() const
{
    QStringList result;
    for (const ParameterKey &k : keys) {
        if (k.isStored())
            result << k.key;
    }
    return result;
}

// A function-local static is initialised once, even when the first calls come from several threads
// at the same time. Types missing from allModelTypes get the static empty set, whose type is -1.
const ParameterSet &parameterSetFor(ModelType type)
{
    // Built once, on first use: the descriptions never change while the program runs.
    static const QHash<ModelType, ParameterSet> sets = [] {
        QHash<ModelType, ParameterSet> all;
        for (const ModelType t : catalogue::allModelTypes())
            all.insert(t, buildSet(t));
        return all;
    }();
    static const ParameterSet empty;
    const auto it = sets.constFind(type);
    return it == sets.constEnd() ? empty : it.value();
}

} // namespace tessaro
