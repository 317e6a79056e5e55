/*
 * Writes the device's general record into an image at fixed byte offsets, pads the block up to its
 * checksum word and stores the byte sum there. It also recomputes that sum from raw file bytes and
 * lists each named field for the bank dump. AppendGeneralBlock is the entry point that yields a
 * whole block: writeGeneralRecord alone zeroes and fills only the first 672 bytes, and the
 * checksum covers whatever the writer holds in the 2044 bytes before it. generalBlockFields
 * repeats the offsets and widths that writeGeneralRecord uses, so a field moved in one must be
 * moved in the other.
 */
#include "compiler/general_block.h"

namespace tessaro::compiler {

namespace {

void putOctets(ImageWriter &writer, qsizetype offset, const Octets &octets)
{
    for (int i = 0; i < 4; ++i)
        writer.putU8(offset + i, octets[i]);
}

// The record's image, field at offset; bytes not named here are reserved and stay zero.
void writeGeneralRecord(ImageWriter &w, qsizetype p, const GeneralRecord &r)
{
    // Zeroing the whole 672-byte record first keeps the gaps between named fields, such as +4 to
    // +11, +100 to +103, +130 and +132 to +135, at zero whatever the writer held there before.
    w.fillZero(p, kGeneralRecordSize);
    w.putU32(p + 0, r.fieldbusBitRate);
    w.putU32(p + 12, r.serialBitRate);
    w.putU16(p + 16, r.serialDataBits);
    w.putU16(p + 18, r.serialParity);
    w.putU32(p + 20, r.serialStopBits);
    w.putU32(p + 24, r.modbusSlaveAddress);
    w.putU32(p + 28, r.nodeAddress);
    w.putU32(p + 32, r.modbusTimeout);
    w.putU32(p + 36, r.modbusCyclicDelay);
    putOctets(w, p + 40, r.ipAddress);
    putOctets(w, p + 44, r.subnetMask);
    putOctets(w, p + 48, r.gateway);
    w.putU16(p + 52, r.portWordA);
    w.putU16(p + 54, r.portWordB);
    w.putU16(p + 56, r.portWordC);
    w.putU16(p + 58, r.modeFlags);
    w.putU32(p + 60, r.serialBitRate2);
    w.putU16(p + 64, r.serialDataBits2);
    w.putU16(p + 66, r.serialParity2);
    w.putU32(p + 68, r.serialStopBits2);
    w.putU32(p + 72, r.accessTableCount);
    w.putU32(p + 76, r.modelWordA);
    w.putText(p + 80, 16, r.stationName);
    w.putU8(p + 96, r.flagByteA);
    w.putU8(p + 97, r.flagByteB);
    w.putU8(p + 98, r.flagByteC);
    w.putU8(p + 99, r.flagByteD);
    w.putU16(p + 104, r.tunnellingPort);
    w.putU32(p + 112, r.canCount);
    w.putU32(p + 116, r.inputSize);
    w.putU32(p + 120, r.outputSize);
    w.putU32(p + 124, r.deviceNetSlaveCount);
    w.putU8(p + 128, r.deviceNetMasterMacId);
    w.putU8(p + 129, r.profibusAddress);
    w.putU8(p + 131, r.j1939NotAvailable);
    w.putU32(p + 136, r.deviceNetInputEntries);
    w.putU32(p + 140, r.deviceNetOutputEntries);
    w.putU32(p + 144, r.frameReceiveCount);
    w.putU32(p + 148, r.frameTransmitCount);
    w.putU32(p + 152, r.frameFlags);
    w.putU32(p + 156, r.canopenNodeId);
    w.putU32(p + 160, r.canopenFlags);
    w.putU32(p + 164, r.canopenStartDelay);
    w.putU32(p + 168, r.canopenSdoTimeout);
    // The six counts are consecutive 32-bit words at +172 to +192, 24 bytes in all, which the dump
    // shows as one 24-byte Bytes entry.
    for (int i = 0; i < 6; ++i)
        w.putU32(p + 172 + 4 * i, r.canopenCounts[i]);
    w.putU32(p + 196, r.modelWordB);
    w.putU32(p + 204, r.modelWordC);
    w.putU32(p + 208, r.modelWordD);
    // Words E, F and G sit at +212, +216 and +220.
    for (int i = 0; i < 3; ++i)
        w.putU32(p + 212 + 4 * i, r.modelWordsEfg[i]);
    w.putU32(p + 300, r.diagnosticAddress);
    putOctets(w, p + 304, r.secondIpAddress);
    putOctets(w, p + 308, r.secondSubnetMask);
    putOctets(w, p + 312, r.secondGateway);
    w.putU32(p + 356, r.snmpWord);
    w.putU32(p + 360, r.canopenSyncPeriod);
    // Four trap-table words at +416 to +428, shown by the dump as one 16-byte entry.
    for (int i = 0; i < 4; ++i)
        w.putU32(p + 416 + 4 * i, r.snmpTrapWords[i]);
    w.putU32(p + 432, r.snmpFlags);
    w.putU32(p + 436, r.commandAreaAddress);
    w.putText(p + 440, 16, r.snmpStationName);
    w.putText(p + 456, 16, r.snmpContact);
    w.putText(p + 472, 16, r.snmpLocation);
    w.putText(p + 488, 20, r.snmpUser);
    w.putText(p + 508, 16, r.snmpAuthPassword);
    // The 16 bytes at +524 hold either the raw key bytes, when a privacy key was built from hex
    // digits, or else the privacy password as text; never both.
    if (r.snmpPrivacyKey)
        w.putBytes(p + 524, 16, *r.snmpPrivacyKey);
    else
        w.putText(p + 524, 16, r.snmpPrivacyPassword);
    w.putBytes(p + 540, 16, r.canopenBytes);
    w.putU32(p + 556, r.canopenCount);
    w.putU32(p + 560, r.modelWordH);
    w.putU32(p + 580, r.triggeredSdoInput);
    w.putU32(p + 584, r.triggeredSdoOutput);
    // The last field ends at 668 + 2 = 670, inside the 672-byte record.
    w.putU16(p + 668, r.canopenHeartbeat);
}

} // namespace

qsizetype AppendGeneralBlock(qsizetype position, ImageWriter &writer, const GeneralRecord &record)
{
    writeGeneralRecord(writer, position, record);
    // Unused tail, the 128 reserved bytes and the reserved word: all zero in this configurator.
    writer.fillZero(position + kGeneralRecordSize, kGeneralChecksumOffset - kGeneralRecordSize);
    // The sum is taken from the writer over offsets 0 to 2043 of the block, so it covers both the
    // record and the zero fill just written; for a block at P it lands at P + 2044 and the next
    // block starts at P + 2048.
    writer.putU32(position + kGeneralChecksumOffset, writer.byteSum(position, kGeneralChecksumOffset));
    return position + kGeneralBlockSize;
}

// Recomputes the same sum from a file's bytes, wrapping modulo 2^32 as quint32 does; bytes past
// the end of the array are skipped, so a truncated block gives a smaller sum instead of an error.
quint32 generalBlockChecksum(const QByteArray &bytes, qsizetype offset)
{
    quint32 sum = 0;
    for (qsizetype i = 0; i < kGeneralChecksumOffset && offset + i < bytes.size(); ++i)
        sum += quint8(bytes.at(offset + i));
    return sum;
}

const QList<GeneralBlockField> &generalBlockFields()
{
    using K = FieldKind;
    // Built once on the first call as a function-local static. The "+ 1" labels reflect that the
    // reader stores an enabled address plus one, with 0 meaning disabled.
    static const QList<GeneralBlockField> fields = {
        {0, 4, K::U32, "fieldbus bit rate"},
        {12, 4, K::U32, "serial bit rate"},
        {16, 2, K::U16, "serial data bits"},
        {18, 2, K::U16, "serial parity"},
        {20, 4, K::U32, "serial stop bits"},
        {24, 4, K::U32, "Modbus slave address"},
        {28, 4, K::U32, "node address"},
        {32, 4, K::U32, "Modbus timeout ms"},
        {36, 4, K::U32, "Modbus cyclic delay ms"},
        {40, 4, K::Address, "IP address"},
        {44, 4, K::Address, "subnet mask"},
        {48, 4, K::Address, "gateway"},
        {52, 2, K::U16, "port word A"},
        {54, 2, K::U16, "port word B"},
        {56, 2, K::U16, "port word C"},
        {58, 2, K::U16, "mode flags"},
        {60, 4, K::U32, "serial bit rate (copy)"},
        {64, 2, K::U16, "serial data bits (copy)"},
        {66, 2, K::U16, "serial parity (copy)"},
        {68, 4, K::U32, "serial stop bits (copy)"},
        {72, 4, K::U32, "access table count"},
        {76, 4, K::U32, "model word A"},
        {80, 16, K::Text, "station name"},
        {96, 1, K::U8, "flag byte A"},
        {97, 1, K::U8, "flag byte B"},
        {98, 1, K::U8, "flag byte C"},
        {99, 1, K::U8, "flag byte D"},
        {104, 2, K::U16, "tunnelling port"},
        {112, 4, K::U32, "CAN count"},
        {116, 4, K::U32, "input size"},
        {120, 4, K::U32, "output size"},
        {124, 4, K::U32, "DeviceNet slaves"},
        {128, 1, K::U8, "DeviceNet master MAC ID"},
        {129, 1, K::U8, "PROFIBUS address"},
        {131, 1, K::U8, "J1939 not-available value"},
        {136, 4, K::U32, "DeviceNet input entries"},
        {140, 4, K::U32, "DeviceNet output entries"},
        {144, 4, K::U32, "frame receive count"},
        {148, 4, K::U32, "frame transmit count"},
        {152, 4, K::U32, "frame flags"},
        {156, 4, K::U32, "CANopen node ID"},
        {160, 4, K::U32, "CANopen flags"},
        {164, 4, K::U32, "CANopen start delay"},
        {168, 4, K::U32, "CANopen SDO timeout"},
        {172, 24, K::Bytes, "CANopen counts"},
        {196, 4, K::U32, "model word B"},
        {204, 4, K::U32, "model word C"},
        {208, 4, K::U32, "model word D"},
        {212, 4, K::U32, "model word E"},
        {216, 4, K::U32, "model word F"},
        {220, 4, K::U32, "model word G"},
        {300, 4, K::U32, "diagnostic address + 1"},
        {304, 4, K::Address, "second IP address"},
        {308, 4, K::Address, "second subnet mask"},
        {312, 4, K::Address, "second gateway"},
        {356, 4, K::U32, "SNMP word"},
        {360, 4, K::U32, "CANopen SYNC period"},
        {416, 16, K::Bytes, "SNMP trap-table words"},
        {432, 4, K::U32, "SNMP flags"},
        {436, 4, K::U32, "command area address + 1"},
        {440, 16, K::Text, "SNMP name of station"},
        {456, 16, K::Text, "SNMP contact"},
        {472, 16, K::Text, "SNMP location"},
        {488, 20, K::Text, "SNMPv3 user"},
        {508, 16, K::Secret, "SNMPv3 authentication password"},
        {524, 16, K::Secret, "SNMPv3 privacy password"},
        {540, 16, K::Bytes, "CANopen bytes"},
        {556, 4, K::U32, "CANopen count"},
        {560, 4, K::U32, "model word H"},
        {580, 4, K::U32, "CANopen triggered-SDO input"},
        {584, 4, K::U32, "CANopen triggered-SDO output"},
        {668, 2, K::U16, "CANopen heartbeat"},
    };
    return fields;
}

} // namespace tessaro::compiler
