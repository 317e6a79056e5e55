#pragma once

#include "project/model_catalogue.h"

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace tessaro::compiler {

using Octets = std::array<quint8, 4>;

// The general communication parameters as the device reads them from the first 672 bytes of
// the general block. Each member names the block offset it is laid out at.
struct GeneralRecord
{
    quint32 fieldbusBitRate = 0;              // +0
    quint32 serialBitRate = 0;                // +12
    quint16 serialDataBits = 0;               // +16
    quint16 serialParity = 0;                 // +18
    quint32 serialStopBits = 0;               // +20
    quint32 modbusSlaveAddress = 0;           // +24
    quint32 nodeAddress = 0;                  // +28
    quint32 modbusTimeout = 0;                // +32
    quint32 modbusCyclicDelay = 0;            // +36
    Octets ipAddress{};                       // +40
    Octets subnetMask{};                      // +44
    Octets gateway{};                         // +48
    quint16 portWordA = 0;                    // +52
    quint16 portWordB = 0;                    // +54
    quint16 portWordC = 0;                    // +56
    quint16 modeFlags = 0;                    // +58
    quint32 serialBitRate2 = 0;               // +60
    quint16 serialDataBits2 = 0;              // +64
    quint16 serialParity2 = 0;                // +66
    quint32 serialStopBits2 = 0;              // +68
    quint32 accessTableCount = 0;             // +72
    quint32 modelWordA = 0;                   // +76
    QString stationName;                      // +80, 16 bytes
    quint8 flagByteA = 0;                     // +96
    quint8 flagByteB = 0;                     // +97
    quint8 flagByteC = 0;                     // +98
    quint8 flagByteD = 0;                     // +99
    quint16 tunnellingPort = 0;               // +104
    quint32 canCount = 0;                     // +112
    quint32 inputSize = 0;                    // +116
    quint32 outputSize = 0;                   // +120
    quint32 deviceNetSlaveCount = 0;          // +124
    quint8 deviceNetMasterMacId = 0;          // +128
    quint8 profibusAddress = 0;               // +129
    quint8 j1939NotAvailable = 0;             // +131
    quint32 deviceNetInputEntries = 0;        // +136
    quint32 deviceNetOutputEntries = 0;       // +140
    quint32 frameReceiveCount = 0;            // +144
    quint32 frameTransmitCount = 0;           // +148
    quint32 frameFlags = 0;                   // +152
    quint32 canopenNodeId = 0;                // +156
    quint32 canopenFlags = 0;                 // +160
    quint32 canopenStartDelay = 0;            // +164
    quint32 canopenSdoTimeout = 0;            // +168
    std::array<quint32, 6> canopenCounts{};   // +172
    quint32 modelWordB = 0;                   // +196
    quint32 modelWordC = 0;                   // +204
    quint32 modelWordD = 0;                   // +208
    std::array<quint32, 3> modelWordsEfg{};   // +212
    quint32 diagnosticAddress = 0;            // +300, address + 1, 0 = off
    Octets secondIpAddress{};                 // +304
    Octets secondSubnetMask{};                // +308
    Octets secondGateway{};                   // +312
    quint32 snmpWord = 0;                     // +356
    quint32 canopenSyncPeriod = 0;            // +360
    std::array<quint32, 4> snmpTrapWords{};   // +416
    quint32 snmpFlags = 0;                    // +432
    quint32 commandAreaAddress = 0;           // +436, address + 1, 0 = off
    QString snmpStationName;                  // +440, 16 bytes
    QString snmpContact;                      // +456, 16 bytes
    QString snmpLocation;                     // +472, 16 bytes
    QString snmpUser;                         // +488, 20 bytes
    QString snmpAuthPassword;                 // +508, 16 bytes
    QString snmpPrivacyPassword;              // +524, 16 bytes, as text ...
    std::optional<QByteArray> snmpPrivacyKey; // ... or as bytes from hexadecimal digits
    QByteArray canopenBytes;                  // +540, 16 bytes
    quint32 canopenCount = 0;                 // +556
    quint32 modelWordH = 0;                   // +560
    quint32 triggeredSdoInput = 0;            // +580
    quint32 triggeredSdoOutput = 0;           // +584
    quint16 canopenHeartbeat = 0;             // +668
};

// Bits of the SNMP flags word at +432.
enum SnmpFlag : quint32 {
    SnmpVersion1 = 1u << 0,
    SnmpVersion2 = 1u << 1,
    SnmpVersion3 = 1u << 2,
    SnmpAuthentication = 1u << 4,
    SnmpPrivacy = 1u << 5,
    SnmpMd5 = 1u << 6,
    SnmpSha = 1u << 7,
    SnmpDes = 1u << 8,
    SnmpAes = 1u << 9,
};

// The record every builder starts from.
GeneralRecord ResetGeneralRecord();
// The record of model type 31, which keeps its own copy with other starting values.
GeneralRecord resetType31Record();

// What a family's ParGen.xml reader produces: the record plus the values that the family's
// table layouts take from ParGen.xml but that do not live in the block.
struct GeneralParameters
{
    GeneralRecord record;
    // J1939_TIMEOUT / NMEA2000_TIMEOUT in seconds as the file holds it, for the frame bank
    // (which checks that the milliseconds fit before it multiplies).
    qint32 frameTimeoutSeconds = 0;
    int snmpMapType = 0; // SNMP_MapType; only 1 makes the builder read SNMP_Trap.xml
    bool parGenFound = false;
};

// Conversion tables from a ParGen.xml list index to the value the device takes.
quint32 canBitRate(qint32 index);
quint32 canopenBitRate(qint32 index);
quint32 deviceNetBitRate(qint32 index);
quint32 modbusMasterBitRate(qint32 index);
quint32 modbusSlaveBitRate(qint32 index);
quint32 serialModelBitRate(qint32 index);

} // namespace tessaro::compiler
