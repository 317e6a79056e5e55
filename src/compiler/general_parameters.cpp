/*
 * Turns ParGen.xml keys into the general record of one model type. readGeneralParameters starts
 * from a reset record (a separate one for type 31) and lays the model's constant flag bytes and
 * words over it. Then, only if the file exists, it reads the Ethernet box shared by every family
 * and the keys of the model's own family. Keys wraps the reader so each number falls back to a
 * default and addresses are read octet by octet. The family readers write fields of the shared
 * GeneralRecord, and some also set the SNMP map type or the frame time-out in GeneralParameters.
 * applyModelConstants must run first, because several readers OR bits into flag byte B or keep its
 * 0x40.
 */
#include "compiler/general_parameters.h"

#include "common/codes.h"
#include "common/number_conversion.h"
#include "params/pargen_reader.h"

#include <initializer_list>

namespace tessaro::compiler {

namespace {

bool inList(ModelType type, std::initializer_list<ModelType> types)
{
    for (ModelType t : types) {
        if (t == type)
            return true;
    }
    return false;
}

// Returns values[index], and any negative or too large index gives other; for example,
// canopenBitRate(9) on a nine-entry table (indices 0 to 8) returns 250000.
quint32 fromTable(qint32 index, std::initializer_list<quint32> values, quint32 other)
{
    if (index < 0 || index >= qint32(values.size()))
        return other;
    return *(values.begin() + index);
}

// Reads keys as the device configuration needs them: numbers with the key's default,
// addresses octet by octet, texts as stored.
class Keys
{
public:
    explicit Keys(const ParGenReader &reader) : m_reader(reader) {}

    qint32 integer(const char *key, qint32 fallback) const
    {
        return m_reader.integer(QString::fromLatin1(key), fallback);
    }
    bool flag(const char *key) const { return m_reader.flag(QString::fromLatin1(key), false); }
    QString text(const char *key, const QString &fallback = {}) const
    {
        return m_reader.text(QString::fromLatin1(key), fallback);
    }
    // Serial line keys: the line is RS-485 (bit 0 of flag byte B) when the key is "0".
    bool isZeroText(const char *key) const { return m_reader.text(QString::fromLatin1(key)) == QStringLiteral("0"); }

    // prefix + "1" ... prefix + "4", each truncated to 8 bits. When invalidFourth is given,
    // a fourth octet that is present but not a number takes that value instead of the default.
    Octets octets(const QString &prefix, const Octets &defaults, std::optional<quint8> invalidFourth = {}) const
    {
        Octets result{};
        for (int i = 0; i < 4; ++i) {
            const QString key = prefix + QString::number(i + 1);
            qint32 fallback = defaults[i];
            // Example: with defaults ending in 10 and invalidFourth 5, an absent fourth key gives
            // 10, "7" gives 7, and a present non-number gives 5.
            if (i == 3 && invalidFourth && m_reader.text(key))
                fallback = *invalidFourth;
            // The mask keeps only the low byte, so 300 becomes 44 and -1 becomes 255.
            result[i] = quint8(m_reader.integer(key, fallback) & 0xFF);
        }
        return result;
    }

    // Address, mask and gateway of one Ethernet interface. A gateway that is not enabled is
    // stored as 255.255.255.255.
    void addressGroup(const char *prefix, const char *enableKey, Octets &ip, Octets &mask, Octets &gateway,
                      const Octets &ipDefaults, std::optional<quint8> invalidFourth = {}) const
    {
        const QString base = QString::fromLatin1(prefix);
        ip = octets(base + QStringLiteral("_IP"), ipDefaults, invalidFourth);
        mask = octets(base + QStringLiteral("_SM"), {255, 255, 255, 0});
        gateway =
            flag(enableKey) ? octets(base + QStringLiteral("_GAT"), {192, 168, 0, 1}) : Octets{255, 255, 255, 255};
    }

private:
    const ParGenReader &m_reader;
};

constexpr Octets kProfinetIpDefaults{192, 168, 0, 5};
constexpr Octets kSecondIpDefaults{192, 168, 0, 5};
constexpr Octets kDeviceIpDefaults{192, 168, 0, 10};

// These models put the station name into the SNMP name field at +440 instead of the station name
// at +80.
bool isSnmpNameModel(ModelType type)
{
    return inList(type, {15, 16, 17, 18, 19, 30, 32, 1018});
}

// The PROFINET (or SNMP agent) Ethernet box that every family of the block has.
void readCommonKeys(const Keys &keys, ModelType type, GeneralRecord &r)
{
    keys.addressGroup("PROFINET", "PROFINET_EN_GAT", r.ipAddress, r.subnetMask, r.gateway, kProfinetIpDefaults);
    // "devicename1" is only the default for an absent key; type 20 is not in the list, so its name
    // goes to +80 and readSnmpManager fills +440 from its own key.
    const QString name = keys.text("PROFINET_NAME_STA", QStringLiteral("devicename1"));
    if (isSnmpNameModel(type))
        r.snmpStationName = name;
    else
        r.stationName = name;
}

// The ports 34962 to 34964 belong to PROFINET and 10000 to the device's own service, so a
// tunnelling port on one of them falls back to the family's default.
quint16 tunnellingPort(const Keys &keys, quint16 fallback)
{
    const qint32 port = keys.integer("PROFINET_PORT", fallback);
    if (port == 34962 || port == 34963 || port == 34964 || port == 10000)
        return fallback;
    // quint16 keeps only the low 16 bits, so a port above 65535 wraps instead of falling back.
    return quint16(port);
}

quint32 stopBitCode(qint32 value)
{
    // A stop-bit setting of 1 is stored as code 2; every other value, including the default 0, is
    // stored as read.
    return value == 1 ? 2u : quint32(value);
}

quint32 enabledAddress(const Keys &keys, const char *enableKey, const char *addressKey)
{
    // An enabled address is stored plus one so that 0 can mean disabled: an enabled address 0
    // gives 1, and address 99 gives 100.
    return keys.flag(enableKey) ? quint32(keys.integer(addressKey, 0) + 1) : 0u;
}

void readDiagnostic(const Keys &keys, GeneralRecord &r)
{
    r.diagnosticAddress = enabledAddress(keys, "PROFINET_ENABLE_DIAGNOSTIC", "PROFINET_DIAGNOSTIC_ADDRESS");
}

void readSerialCopies(GeneralRecord &r, quint32 bitRate, qint32 parity)
{
    // Bit rate and parity go both to +12/+18 and to the copies at +60/+66; the data bits keep
    // their reset value 8.
    r.serialBitRate = r.serialBitRate2 = bitRate;
    r.serialParity = r.serialParity2 = quint16(parity);
}

void readStopBits(const Keys &keys, const char *key, GeneralRecord &r)
{
    r.serialStopBits = r.serialStopBits2 = stopBitCode(keys.integer(key, 0));
}

// Pairs of hexadecimal digits; a pair that does not convert gives 0, an odd last digit is dropped.
QByteArray bytesFromHexDigits(const QString &text)
{
    QByteArray bytes;
    // Reads text.size() / 2 pairs: "A1F" gives the single byte 0xA1, and "ZZ10" gives 0x00, 0x10.
    for (qsizetype k = 0; k < text.size() / 2; ++k) {
        bool ok = false;
        const uint value = text.mid(2 * k, 2).toUInt(&ok, 16);
        bytes.append(char(ok ? value : 0));
    }
    return bytes;
}

void readSnmpGroup(const Keys &keys, GeneralRecord &r)
{
    if (keys.flag("SNMP_VERSION1"))
        r.snmpFlags |= SnmpVersion1;
    if (keys.flag("SNMP_VERSION2"))
        r.snmpFlags |= SnmpVersion2;
    if (keys.flag("SNMP_VERSION3"))
        r.snmpFlags |= SnmpVersion3;
    // User and security level are read only with version 3. Any level of 1 or above adds
    // authentication, and only level 2 also adds privacy.
    if (r.snmpFlags & SnmpVersion3) {
        r.snmpUser = keys.text("SNMP_VER3_USER");
        const int level = snmpSecurityLevelCode(keys.text("SNMP_VER3_SECURITY_LEVEL"));
        if (level >= 1)
            r.snmpFlags |= SnmpAuthentication;
        if (level == 2)
            r.snmpFlags |= SnmpPrivacy;
    }
    // Authentication can only be set by the version 3 branch above, so this block and the privacy
    // one run only for version 3.
    if (r.snmpFlags & SnmpAuthentication) {
        r.snmpAuthPassword = keys.text("SNMP_VER3_AUTHORITY");
        // Authentication mode code 1 selects SHA, and any other code selects MD5.
        r.snmpFlags |= snmpAuthenticationCode(keys.text("SNMP_VER3_AUTHORITY_MODE")) == 1 ? SnmpSha : SnmpMd5;
    }
    if (r.snmpFlags & SnmpPrivacy) {
        r.snmpFlags |= snmpPrivacyCode(keys.text("SNMP_VER3_PRIVACY_MODE")) == 1 ? SnmpAes : SnmpDes;
        const QString privacy = keys.text("SNMP_VER3_PRIVACY");
        // Hex digits become key bytes only with AES and the hex flag set; with DES, or with the
        // flag off, the same text is kept as a password and the record writer puts that text at
        // +524.
        if ((r.snmpFlags & SnmpAes) && keys.flag("SNMP_VER3_PRIVACY_HEX"))
            r.snmpPrivacyKey = bytesFromHexDigits(privacy);
        else
            r.snmpPrivacyPassword = privacy;
    }
    // Contact and location are read whatever version flags are set.
    r.snmpContact = keys.text("SNMP_Contact");
    r.snmpLocation = keys.text("SNMP_Location");
}

void setSnmpAgentSizes(GeneralRecord &r)
{
    // Overrides any sizes or diagnostic address set earlier, so it must come after those reads.
    r.inputSize = r.outputSize = 1024;
    r.diagnosticAddress = 0;
}

void readCanFamily(const Keys &keys, ModelType type, GeneralRecord &r)
{
    r.tunnellingPort = tunnellingPort(keys, 2000);
    // Assigned rather than ORed, so this replaces the 0 that applyModelConstants sets in flag byte
    // D for these types.
    r.flagByteD = quint8((keys.flag("PROFINET_SEND_BACK_CAN_MESS") ? 1 : 0) |
                         (keys.flag("PROFINET_SEND_REPLAY_TUNNEL_PORT") ? 2 : 0));
    // Type 15 takes fixed 1024-byte areas plus the SNMP keys; types 0 and 27 read their sizes,
    // with 1440 as the default.
    if (type == 15) {
        r.inputSize = r.outputSize = 1024;
        readSnmpGroup(keys, r);
    } else {
        r.inputSize = quint32(keys.integer("PROFINET_NB_IN", 1440));
        r.outputSize = quint32(keys.integer("PROFINET_NB_OUT", 1440));
    }
    // The default index 9 is the last entry, 1000000 bit/s.
    r.fieldbusBitRate = canBitRate(keys.integer("CAN_BAUDRATE", 9));
}

void readDeviceNetMaster(const Keys &keys, GeneralRecord &r)
{
    r.inputSize = quint32(keys.integer("PROFINET_NB_IN", 1438));
    r.outputSize = quint32(keys.integer("PROFINET_NB_OUT", 1438));
    readDiagnostic(keys, r);
    r.deviceNetMasterMacId = quint8(keys.integer("DNETM_ID_DEV", 0));
    // Default index 2 gives 500000 bit/s, which is also the result of any index outside 0 to 2.
    r.fieldbusBitRate = deviceNetBitRate(keys.integer("DNETM_BAUDRATE", 2));
}

void readDeviceNetSlave(const Keys &keys, GeneralRecord &r)
{
    r.nodeAddress = quint32(keys.integer("DNETS_ID_DEV", 10));
    r.fieldbusBitRate = deviceNetBitRate(keys.integer("DNETS_BAUDRATE", 2));
    r.inputSize = quint32(keys.integer("DNETS_NB_IN", 455));
    r.outputSize = quint32(keys.integer("DNETS_NB_OUT", 455));
}

void readModbusMaster(const Keys &keys, ModelType type, GeneralParameters &parameters)
{
    GeneralRecord &r = parameters.record;
    // Types 18, 30 and 1018 are Modbus masters with an SNMP agent: they never read tunnelling
    // port, stop bits, sizes, poll flag or diagnostic keys, and take fixed areas and the SNMP keys
    // instead.
    const bool snmpAgent = inList(type, {18, 30, 1018});
    if (!snmpAgent)
        r.tunnellingPort = tunnellingPort(keys, 10001);
    const bool serialBit = keys.isZeroText("MODBUS_MASTER_SERIAL");
    // Types 4 and 25 replace the whole byte; the SNMP agents add the bit to their constant.
    if (snmpAgent)
        r.flagByteB |= serialBit ? 1 : 0;
    else
        r.flagByteB = serialBit ? 1 : 0;
    // Default index 7 gives 115200; any index outside 0 to 10 gives 9600.
    readSerialCopies(r, modbusMasterBitRate(keys.integer("MODBUS_MASTER_BAUDRATE", 7)),
                     keys.integer("MODBUS_MASTER_PARITY", 0));
    if (!snmpAgent)
        readStopBits(keys, "MODBUS_MASTER_STOPBITS", r);
    r.modbusTimeout = quint32(keys.integer("MODBUS_MASTER_TIMEOUT", 1000));
    r.modbusCyclicDelay = quint32(keys.integer("MODBUS_MASTER_CYCLICDELAY", 100));
    if (!snmpAgent) {
        r.inputSize = quint32(keys.integer("MODBUS_MASTER_NB_IN", 512));
        r.outputSize = quint32(keys.integer("MODBUS_MASTER_NB_OUT", 512));
        if (keys.flag("MODBUS_MASTER_ENABLE_POLL"))
            r.modeFlags |= 1u << 3;
        readDiagnostic(keys, r);
        r.commandAreaAddress = enabledAddress(keys, "PROFINET_ENABLE_MODBUS_POLLS", "PROFINET_MODBUS_POLLS_ADDRESS");
    } else {
        setSnmpAgentSizes(r);
        readSnmpGroup(keys, r);
        // Type 18 reads its map type, defaulting to 0; types 30 and 1018 always take 1.
        parameters.snmpMapType = type == 18 ? keys.integer("SNMP_MapType", 0) : 1;
    }
}

void readModbusSlave(const Keys &keys, ModelType type, GeneralParameters &parameters)
{
    GeneralRecord &r = parameters.record;
    const quint8 serialBit = keys.isZeroText("MODBUS_SLAVE_SERIAL") ? 1 : 0;
    // Type 16 rebuilds the byte as 0x40 plus serial bit 0 plus swap bit 3, so RS-485 with swapping
    // gives 0x49. Types 5 and 26 OR the serial bit into the 0x40 from applyModelConstants, which
    // also gives 0x41 for RS-485.
    if (type == 16)
        r.flagByteB = quint8(0x40 | serialBit | (keys.flag("MODBUS_SLAVE_SWAPBYTES") ? 8 : 0));
    else
        r.flagByteB |= serialBit;
    readSerialCopies(r, modbusSlaveBitRate(keys.integer("MODBUS_SLAVE_BAUDRATE", 7)),
                     keys.integer("MODBUS_SLAVE_PARITY", 0));
    r.modbusSlaveAddress = quint32(keys.integer("MODBUS_SLAVE_IDDEVICE", 1));
    if (type == 16) {
        setSnmpAgentSizes(r);
        readSnmpGroup(keys, r);
        parameters.snmpMapType = keys.integer("SNMP_MapType", 0);
        // Returning here means type 16 never reads stop bits, the input-register bit or area sizes
        // from ParGen.xml.
        return;
    }
    readStopBits(keys, "MODBUS_SLAVE_STOPBITS", r);
    if (keys.flag("MODBUS_SLAVE_READ_INPUT_REG"))
        r.modeFlags |= 1u << 0;
    r.inputSize = quint32(keys.integer("MODBUS_SLAVE_NB_IN", 512));
    r.outputSize = quint32(keys.integer("MODBUS_SLAVE_NB_OUT", 512));
}

void readJ1939(const Keys &keys, ModelType type, GeneralParameters &parameters)
{
    GeneralRecord &r = parameters.record;
    // Frame models start with empty areas, and the frame table compile later puts the table totals
    // into these fields.
    r.inputSize = r.outputSize = 0;
    // J1939 uses the CANopen rate table: the default index 5 gives 250000 bit/s.
    r.fieldbusBitRate = canopenBitRate(keys.integer("J1939_BAUDRATE", 5));
    // The seconds are kept outside the record, and the frame tables turn them into milliseconds
    // per receive record.
    parameters.frameTimeoutSeconds = keys.integer("J1939_TIMEOUT", 0);
    // Bit 0 of the frame flags marks peer-to-peer, under which receive identifiers carry 0 as
    // source address.
    if (keys.flag("J1939_PEER_TO_PEER"))
        r.frameFlags |= 1u;
    r.nodeAddress = quint32(keys.integer("J1939_ID", 0));
    // 255 stays unless the non-standard option is on; quint8 then keeps only the low byte of the
    // value read.
    r.j1939NotAvailable = 255;
    if (keys.flag("J1939_EN_NOT_STANDARD_CANCEL_DATA"))
        r.j1939NotAvailable = quint8(keys.integer("J1939_NOT_STANDARD_CANCEL_DATA_VALUE", 255));
    // Type 32 is the J1939 model with an SNMP agent: its diagnostic address is cleared and the
    // SNMP keys are read.
    if (type == 32) {
        r.diagnosticAddress = 0;
        readSnmpGroup(keys, r);
    }
}

void readNmea2000(const Keys &keys, GeneralParameters &parameters)
{
    GeneralRecord &r = parameters.record;
    r.inputSize = r.outputSize = 0;
    r.fieldbusBitRate = canopenBitRate(keys.integer("NMEA2000_BAUDRATE", 5));
    parameters.frameTimeoutSeconds = keys.integer("NMEA2000_TIMEOUT", 0);
    if (keys.flag("NMEA2000_PEER_TO_PEER"))
        r.frameFlags |= 1u;
}

void readCanopen(const Keys &keys, ModelType type, GeneralRecord &r)
{
    r.tunnellingPort = tunnellingPort(keys, 10002);
    r.inputSize = quint32(keys.integer("PROFINET_NB_IN", 1440));
    r.outputSize = quint32(keys.integer("PROFINET_NB_OUT", 1440));
    // Diagnostic and command area, the restart and reset-data bits and the heartbeat are read only
    // for type 8; type 24 keeps the reset values there.
    if (type == 8) {
        readDiagnostic(keys, r);
        r.commandAreaAddress = enabledAddress(keys, "PROFINET_ENABLE_CANOPEN_CMD", "PROFINET_CANOPEN_CMD_INDEX");
    }
    r.canopenNodeId = quint32(keys.integer("CANopen_IDDev", 1));
    r.fieldbusBitRate = canopenBitRate(keys.integer("CANopen_BAUDRATE", 5));
    struct FlagBit
    {
        const char *key;
        quint32 bit;
        bool onlyType8;
    };
    static const FlagBit flagBits[] = {
        {"CANopen_Set_Operational", 1u << 0, false},  {"CANopen_Network_Start", 1u << 1, false},
        {"CANopen_Sync_Enable", 1u << 2, false},      {"CANopen_Enable_Restart", 1u << 3, true},
        {"CANopen_Enable_Reset_Data", 1u << 4, true}, {"CANopen_Triggered_SDO_Enable", 1u << 5, false},
    };
    for (const FlagBit &flagBit : flagBits) {
        if ((!flagBit.onlyType8 || type == 8) && keys.flag(flagBit.key))
            r.canopenFlags |= flagBit.bit;
    }
    // Start delay and SYNC time are multiplied by 1000, so a delay of 3 gives 3000, while the SDO
    // time-out is stored as read.
    r.canopenStartDelay = quint32(keys.integer("CANopen_Delay", 0)) * 1000u;
    r.canopenSdoTimeout = quint32(keys.integer("CANopen_SDO_TimeOut", 10000));
    r.canopenSyncPeriod = quint32(keys.integer("CANopen_Sync_Time", 1000)) * 1000u;
    r.triggeredSdoInput = quint32(keys.integer("CANopen_Triggered_SDO_Address_Input", 0));
    r.triggeredSdoOutput = quint32(keys.integer("CANopen_Triggered_SDO_Address_Output", 0));
    if (type == 8)
        r.canopenHeartbeat = quint16(keys.integer("CANopen_HeartBeat_Time", 1000));
}

void readSerialModel(const Keys &keys, GeneralRecord &r)
{
    // The serial model reads no stop bits; data bits keep the reset value 8.
    r.inputSize = quint32(keys.integer("PROFINET_NB_IN", 500));
    r.outputSize = quint32(keys.integer("PROFINET_NB_OUT", 500));
    r.flagByteB |= keys.isZeroText("SERIAL_SERIAL") ? 1 : 0;
    // Default index 7 gives 115200; any index outside 0 to 7 gives 9600.
    readSerialCopies(r, serialModelBitRate(keys.integer("SERIAL_BAUDRATE", 7)), keys.integer("SERIAL_PARITY", 0));
}

void readModbusTcpMaster(const Keys &keys, ModelType type, GeneralParameters &parameters)
{
    GeneralRecord &r = parameters.record;
    r.modbusTimeout = quint32(keys.integer("Modbus_TCP_Master_TimeOut", 1000));
    r.modbusCyclicDelay = quint32(keys.integer("Modbus_TCP_Master_Cyclic", 100));
    // Modbus TCP uses the second interface at +304 to +315; the first interface stays the PROFINET
    // box from readCommonKeys.
    keys.addressGroup("Modbus_TCP_Master", "Modbus_TCP_Master_EN_GAT", r.secondIpAddress, r.secondSubnetMask,
                      r.secondGateway, kSecondIpDefaults);
    if (type == 11) {
        r.inputSize = quint32(keys.integer("MODBUS_TCP_MASTER_NB_IN", 512));
        r.outputSize = quint32(keys.integer("MODBUS_TCP_MASTER_NB_OUT", 512));
        readDiagnostic(keys, r);
    } else {
        setSnmpAgentSizes(r);
        readSnmpGroup(keys, r);
        parameters.snmpMapType = keys.integer("SNMP_MapType", 0);
    }
    // Set last, so these types always carry tunnelling port 0.
    r.tunnellingPort = 0;
}

void readModbusTcpSlave(const Keys &keys, ModelType type, GeneralParameters &parameters)
{
    GeneralRecord &r = parameters.record;
    keys.addressGroup("Modbus_TCP_Slave", "Modbus_TCP_Slave_EN_GAT", r.secondIpAddress, r.secondSubnetMask,
                      r.secondGateway, kSecondIpDefaults);
    // The default 502 goes to port word B at +54 and replaces the 10001 from the reset record.
    r.portWordB = quint16(keys.integer("Modbus_TCP_Slave_Port", 502));
    if (keys.flag("Modbus_TCP_Slave_READ_INPUT_REG"))
        r.modeFlags |= 1u << 0;
    if (type == 12) {
        r.inputSize = quint32(keys.integer("MODBUS_TCP_Slave_NB_IN", 512));
        r.outputSize = quint32(keys.integer("MODBUS_TCP_Slave_NB_OUT", 512));
    } else {
        // Only type 17 ORs the swap bit 3 into flag byte B.
        if (keys.flag("Modbus_TCP_Slave_SWAPBYTES"))
            r.flagByteB |= 1u << 3;
        setSnmpAgentSizes(r);
        readSnmpGroup(keys, r);
        parameters.snmpMapType = keys.integer("SNMP_MapType", 0);
    }
    r.tunnellingPort = 0;
}

void readEtherNetIp(const Keys &keys, GeneralRecord &r)
{
    r.tunnellingPort = 0;
    // This family stores the sizes crosswise: the input size key goes to +120.
    r.outputSize = quint32(keys.integer("PROFINET_NB_IN", 496));
    r.inputSize = quint32(keys.integer("PROFINET_NB_OUT", 496));
    keys.addressGroup("EtherNetIP", "EtherNetIP_EN_GAT", r.secondIpAddress, r.secondSubnetMask, r.secondGateway,
                      kDeviceIpDefaults, quint8(5));
}

void readSnmpManager(const Keys &keys, GeneralRecord &r)
{
    r.tunnellingPort = 0;
    r.inputSize = r.outputSize = 1024;
    keys.addressGroup("SNMP", "SNMP_EN_GAT", r.secondIpAddress, r.secondSubnetMask, r.secondGateway, kDeviceIpDefaults,
                      quint8(5));
    // Type 20 is not an SNMP-name model, so this is the only writer of +440 for it, while the
    // PROFINET name went to +80.
    r.snmpStationName = keys.text("SNMP_Name_of_Station", QStringLiteral("snmpname1"));
    readSnmpGroup(keys, r);
}

void readProfibusSlave(const Keys &keys, GeneralRecord &r)
{
    r.tunnellingPort = 0;
    r.profibusAddress = quint8(keys.integer("PROFIBUS_SLAVE_ID_DEV", 10));
    // Sizes are stored crosswise, as for EtherNetIP: the _NB_IN key goes to the output size at
    // +120.
    r.outputSize = quint32(keys.integer("PROFIBUS_SLAVE_NB_IN", 244));
    r.inputSize = quint32(keys.integer("PROFIBUS_SLAVE_NB_OUT", 244));
}

void readType31(const Keys &keys, GeneralRecord &r)
{
    // Crosswise as well: PROFINET_NB_IN goes to +120 and PROFINET_NB_OUT goes to +116.
    r.outputSize = quint32(keys.integer("PROFINET_NB_IN", 1438));
    r.inputSize = quint32(keys.integer("PROFINET_NB_OUT", 1438));
    keys.addressGroup("Ethernet", "Ethernet_EN_GAT", r.secondIpAddress, r.secondSubnetMask, r.secondGateway,
                      kDeviceIpDefaults);
    r.portWordB = quint16(keys.integer("Ethernet_TCP_Port", 10001));
    // Taken as read, without the PROFINET port exclusion of tunnellingPort, and cut to 16 bits.
    r.tunnellingPort = quint16(keys.integer("Ethernet_UDP_Port", 10001));
}

} // namespace

// Ten entries indexed 0 to 9; any other index gives 1000000.
quint32 canBitRate(qint32 index)
{
    return fromTable(index, {10000, 20000, 50000, 62500, 100000, 125000, 250000, 500000, 800000, 1000000}, 1000000);
}

quint32 canopenBitRate(qint32 index)
{
    // Nine entries indexed 0 to 8, without the 62500 of the CAN table; any other index gives
    // 250000.
    return fromTable(index, {10000, 20000, 50000, 100000, 125000, 250000, 500000, 800000, 1000000}, 250000);
}

quint32 deviceNetBitRate(qint32 index)
{
    return fromTable(index, {125000, 250000, 500000}, 500000);
}

quint32 modbusMasterBitRate(qint32 index)
{
    // Index 9 is 500000 here and index 10 is 625000; the slave table has 460800 at index 9 and no
    // index 10.
    return fromTable(index, {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 500000, 625000}, 9600);
}

quint32 modbusSlaveBitRate(qint32 index)
{
    return fromTable(index, {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200, 230400, 460800}, 9600);
}

quint32 serialModelBitRate(qint32 index)
{
    return fromTable(index, {1200, 2400, 4800, 9600, 19200, 38400, 57600, 115200}, 9600);
}

// Base for every model except 31, used before constants and ParGen.xml are applied; fields not set
// here keep GeneralRecord's own initial values.
GeneralRecord ResetGeneralRecord()
{
    GeneralRecord r;
    r.fieldbusBitRate = 125000;
    r.serialBitRate = r.serialBitRate2 = 9600;
    r.serialDataBits = r.serialDataBits2 = 8;
    r.portWordA = 10000;
    r.portWordB = 10001;
    r.portWordC = 10001;
    r.j1939NotAvailable = 255;
    return r;
}

// Type 31 keeps these values when ParGen.xml is absent; readCommonKeys overwrites address, mask
// and gateway when the file exists. Unlike ResetGeneralRecord, it sets neither data bits nor the
// J1939 value.
GeneralRecord resetType31Record()
{
    GeneralRecord r;
    r.fieldbusBitRate = 250000;
    r.serialBitRate = r.serialBitRate2 = 9600;
    r.ipAddress = {192, 168, 2, 205};
    r.subnetMask = {255, 255, 255, 0};
    r.gateway = {255, 255, 255, 255};
    r.portWordA = 5000;
    r.portWordB = 10001;
    r.portWordC = 10001;
    return r;
}

// Lays fixed per-model values over the reset record. It must run before the ParGen.xml readers,
// because several of them OR into flag byte B or replace flag byte D.
void applyModelConstants(ModelType type, GeneralRecord &r)
{
    auto flags = [&r](quint8 a, quint8 b, quint8 d) {
        r.flagByteA = a;
        r.flagByteB = b;
        r.flagByteD = d;
    };
    // Types in neither list keep the reset value of port word A: 10000, or 5000 for type 31.
    if (inList(type, {0, 27, 1, 2, 4, 25, 5, 26, 6, 14, 7, 28, 11, 12, 13, 20}))
        r.portWordA = 5000;
    else if (inList(type, {15, 18, 30, 1018, 16, 32, 19, 17, 23}))
        r.portWordA = 10000;

    switch (type) {
    case 0:
    case 27:
    case 15:
        // Flag byte D carries the CAN bits read from ParGen.xml.
        flags(type == 15 ? 0 : 2, 0, 0);
        break;
    case 1:
        flags(0, 0, 0);
        r.modelWordsEfg = {0x65000, 0x66800, 0x64800};
        break;
    case 2:
        flags(0xC0, 0, 4);
        break;
    case 4:
    case 25:
        flags(2, 0x10, 0);
        break;
    case 18:
    case 30:
    case 1018:
        flags(0, 0, 0);
        r.snmpWord = 2;
        break;
    case 5:
    case 26:
        flags(2, 0x40, 0);
        break;
    case 16:
        flags(0, 0, 0);
        break;
    case 6:
    case 14:
        flags(2, 0, 0x10);
        break;
    case 32:
        flags(0, 0, 0);
        r.modelWordC = 0x58000;
        r.modelWordD = 0x5C000;
        r.snmpWord = 2;
        break;
    case 7:
    case 28:
        flags(2, 0, 0x30);
        break;
    case 8:
        flags(2, 0, 2);
        r.modelWordH = 0x68800;
        break;
    case 24:
        flags(2, 0, 2);
        break;
    case 9:
        flags(2, 8, 0);
        break;
    case 11:
        flags(0, 0, 0);
        r.modelWordA = 0x58000;
        r.modelWordB = 0x58000;
        break;
    case 19:
        flags(3, 0, 0);
        r.modelWordA = 0x68800;
        r.modelWordB = 0x68800;
        break;
    case 12:
        flags(0x42, 0, 0);
        break;
    case 17:
        flags(0, 0, 0);
        r.snmpWord = 2;
        break;
    case 13:
        // Type 13 clears ports B and C, while type 20 sets both to 44818.
        r.portWordB = 0;
        r.portWordC = 0;
        flags(0, 0, 0);
        break;
    case 20:
        r.portWordB = 44818;
        r.portWordC = 44818;
        flags(0, 0, 0);
        break;
    // Types without a case, such as 31, keep the flag bytes and words of their reset record.
    default:
        break;
    }
}

// Fills only the SNMP flags and texts of an existing record from a reader loaded by the caller.
void readSnmpAgentKeys(const ParGenReader &reader, GeneralRecord &record)
{
    readSnmpGroup(Keys(reader), record);
}

bool hasGeneralRecordReader(ModelType type)
{
    // Types 3, 10, 21, 22 and 29, and any type the catalogue rejects, have no reader.
    return catalogue::isValidModelType(type) && !inList(type, {3, 10, 21, 22, 29});
}

Result<GeneralParameters> readGeneralParameters(ModelType type, const QString &parGenPath)
{
    if (!hasGeneralRecordReader(type))
        return makeError(QStringLiteral("Model type %1 has no general parameter block.").arg(type));

    GeneralParameters parameters;
    GeneralRecord &r = parameters.record;
    r = type == 31 ? resetType31Record() : ResetGeneralRecord();
    applyModelConstants(type, r);
    // Without ParGen.xml the SNMP Modbus masters map their traps; 30 and 1018 always do.
    if (inList(type, {18, 30, 1018}))
        parameters.snmpMapType = 1;

    // A load failure is returned with the path filled in when the reader left the file empty. A
    // missing file is not an error: the result then carries the reset values and constants, and
    // parGenFound stays false.
    auto loaded = ParGenReader::load(parGenPath);
    if (!loaded) {
        Error error = loaded.error();
        if (error.file.isEmpty())
            error.file = parGenPath;
        return error;
    }
    if (!loaded->fileExists())
        return parameters;
    parameters.parGenFound = true;

    const Keys keys(loaded.value());
    // The PROFINET box is read for every family before the family reader, which may then overwrite
    // the sizes, ports or SNMP fields it shares.
    readCommonKeys(keys, type, r);
    switch (type) {
    case 0:
    case 27:
    case 15:
        readCanFamily(keys, type, r);
        break;
    case 1:
        readDeviceNetMaster(keys, r);
        break;
    case 2:
        readDeviceNetSlave(keys, r);
        break;
    case 4:
    case 25:
    case 18:
    case 30:
    case 1018:
        readModbusMaster(keys, type, parameters);
        break;
    case 5:
    case 26:
    case 16:
        readModbusSlave(keys, type, parameters);
        break;
    case 6:
    case 14:
    case 32:
        readJ1939(keys, type, parameters);
        break;
    case 7:
    case 28:
        readNmea2000(keys, parameters);
        break;
    case 8:
    case 24:
        readCanopen(keys, type, r);
        break;
    case 9:
        readSerialModel(keys, r);
        break;
    case 11:
    case 19:
        readModbusTcpMaster(keys, type, parameters);
        break;
    case 12:
    case 17:
        readModbusTcpSlave(keys, type, parameters);
        break;
    case 13:
        readEtherNetIp(keys, r);
        break;
    case 20:
        readSnmpManager(keys, r);
        break;
    case 23:
        readProfibusSlave(keys, r);
        break;
    case 31:
        readType31(keys, r);
        break;
    default:
        break;
    }
    return parameters;
}

} // namespace tessaro::compiler
