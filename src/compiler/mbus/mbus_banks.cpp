/*
 * Compiles the M-Bus device banks from the meter network file and ParGen.xml. compileMBusFiles
 * reads the settings, loads and lays out the network, and runs NetworkChecks. It also measures the
 * stream length and the SNMP object count against capacity, and only after all of that does it
 * write anything. It then fills four images through ImageWriter: block A with the stream behind it
 * (bank), block B (bank1), the stream alone (bank2) and the SNMP records (bank3). streamLength and
 * writeStream must lay out the same bytes; each bank is returned as a prefix cut to the length
 * actually written.
 */
#include "compiler/mbus/mbus_banks.h"

#include "common/dotted_address.h"
#include "common/number_conversion.h"
#include "compiler/general_parameters.h"
#include "compiler/image_writer.h"
#include "mbus/mbus_layout.h"
#include "mbus/mbus_lists.h"
#include "mbus/mbus_snmp_access.h"
#include "params/pargen_reader.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro::compiler {

namespace {

using mbus::NetworkLayout;
using mbus::NodeSlot;
using mbus::TNodo;
using mbus::TrapSettings;
using mbus::TVariabile;
using mbus::VariableSlot;

// Inclusive upper bounds that fits() checks against, matching the 1-, 2- and 4-byte fields written
// into the stream.
constexpr qint64 kU8Max = 0xFF;
constexpr qint64 kU16Max = 0xFFFF;
constexpr qint64 kU32Max = 0xFFFFFFFFLL;
// Both the upper bound and the default of PROFINET_NB_OUT for models other than type 21.
constexpr qint32 kMaxOutputBytes = 1439;
// Width of each text field in an SNMP record; the texts are cut to mbus::kSnmpNameLength before
// they are written into it.
constexpr qsizetype kSnmpTextWidth = 16;

// What the banks take from ParGen.xml.
struct MBusSettings
{
    // These defaults are passed to readOctets and reader.text, so they stand only where ParGen.xml
    // lacks the key; the baud, parity and delay fields are always overwritten, because
    // readSettings fails without them.
    Octets ip{192, 168, 0, 5};
    Octets mask{255, 255, 255, 0};
    Octets gateway{192, 168, 0, 1};
    qint32 gatewayEnabled = 0;
    QString stationName = QStringLiteral("devicename1");
    qint32 meterBaud = 0;
    qint32 meterParity = 0;
    qint32 requestDelay = 0;
    qint32 workingMode = 0;
    qint32 errorCode = 0;
    // Overwritten for every model: fixed at 1024 for type 21, read and clamped otherwise.
    quint16 dataSize = 1024;
    qint32 auxIntDim = 0;
    GeneralRecord snmp; // the SNMP agent's flags and SNMPv3 settings (type 21)
};

// The message is prefixed with the file name; attribute lets the caller name the offending key.
Error fileError(const QString &file, const QString &message, const QString &attribute = {})
{
    Error error(file + QStringLiteral(": ") + message);
    error.file = file;
    error.attribute = attribute;
    return error;
}

// Reads the keys prefix1 to prefix4; each value is masked to its low byte, so 300 is stored as 44,
// and a missing key takes defaults[i].
Octets readOctets(const ParGenReader &reader, const QString &prefix, const Octets &defaults)
{
    Octets octets{};
    for (int i = 0; i < 4; ++i)
        octets[i] = quint8(reader.integer(prefix + QString::number(i + 1), defaults[i]) & 0xFF);
    return octets;
}

// A load failure carries the ParGen path, a missing file is an error, and each of the three
// required keys must parse as a whole number. Every other key is optional and falls back to its
// default.
Result<MBusSettings> readSettings(ModelType type, const QString &parGenPath)
{
    const QString file = QStringLiteral("ParGen.xml");
    auto loaded = ParGenReader::load(parGenPath);
    if (!loaded) {
        Error error = loaded.error();
        error.file = parGenPath;
        return error;
    }
    const ParGenReader &reader = loaded.value();
    // Without the file the stream would have no parameter tail, and the tail position the
    // device follows would point past the end of the bank.
    if (!reader.fileExists())
        return fileError(file, QStringLiteral("the file is missing; the M-Bus banks need its Meter_Baud, Meter_Par "
                                              "and Meter_Req_Delay. Save the communication settings first."));
    MBusSettings settings;
    // Pairs each required key with the field it fills; the loop stops at the first key that is
    // missing or not numeric.
    const std::pair<const char *, qint32 *> required[] = {{"Meter_Baud", &settings.meterBaud},
                                                          {"Meter_Par", &settings.meterParity},
                                                          {"Meter_Req_Delay", &settings.requestDelay}};
    for (const auto &[key, target] : required) {
        const QString name = QString::fromLatin1(key);
        const auto value = reader.text(name);
        // Telling an absent value from a non-numeric one picks between the two messages below.
        const auto number = value ? parseWholeNumber(*value) : std::nullopt;
        if (!number)
            return fileError(file,
                             value ? QStringLiteral("%1 \"%2\" is not a number.").arg(name, *value)
                                   : QStringLiteral("%1 is missing.").arg(name),
                             name);
        *target = *number;
    }
    settings.ip = readOctets(reader, QStringLiteral("PROFINET_IP"), settings.ip);
    settings.mask = readOctets(reader, QStringLiteral("PROFINET_SM"), settings.mask);
    settings.gateway = readOctets(reader, QStringLiteral("PROFINET_GAT"), settings.gateway);
    settings.gatewayEnabled = reader.integer(QStringLiteral("PROFINET_EN_GAT"), 0);
    settings.stationName = reader.text(QStringLiteral("PROFINET_NAME_STA"), settings.stationName);
    settings.workingMode = reader.integer(QStringLiteral("Working_mode"), 0);
    settings.errorCode = reader.integer(QStringLiteral("Meter_NS_Error_Code"), 0);
    // Type 21 fixes the data size and reads the SNMP agent settings; other models read the output
    // size instead.
    if (type == 21) {
        settings.dataSize = 1024;
        settings.auxIntDim = reader.integer(QStringLiteral("SNMP_AUX_INT_DIM"), 0);
        readSnmpAgentKeys(reader, settings.snmp);
    } else {
        // An output area is 1 to 1439 bytes; a value outside (also a negative one) is brought into it.
        settings.dataSize =
            quint16(qBound(1, reader.integer(QStringLiteral("PROFINET_NB_OUT"), kMaxOutputBytes), kMaxOutputBytes));
    }
    return settings;
}

// Maps index 0..7 to the table, so index 5 gives 9600; any other index falls back to 2400, the
// rate of index 3.
quint32 meterBitRate(qint32 index)
{
    static constexpr quint32 rates[] = {300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
    return index >= 0 && index < 8 ? rates[index] : 2400;
}

// Index 0 stays 0 and every other index is shifted up by one: 1 gives 2, 2 gives 3.
quint32 parityCode(qint32 index)
{
    return quint32(index != 0 ? index + 1 : 0);
}

// The same byte goes into block A (twice) and block B.
quint8 modelByte(ModelType type)
{
    return type == 21 ? 224 : 192;
}

// The plain-text unit as the device reads it: one byte per character, last character first.
QByteArray reversedText(const QString &text)
{
    QByteArray bytes(text.size(), '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        bytes[text.size() - 1 - i] = char(text.at(i).unicode() & 0xFF);
    return bytes;
}

// Both streamLength and writeStream decide text storage through this one test, so the measured
// length and the written pool agree.
bool storesText(const TVariabile &variable)
{
    return variable.Type_Of_Data == mbus::data_type::VifAscii && !variable.VIF_ASCII.isEmpty();
}

// The checks that keep every value inside the field the device reads it from.
class NetworkChecks
{
public:
    NetworkChecks(ModelType type, const mbus::NetworkRead &read, const NetworkLayout &layout)
        : m_type(type), m_read(read), m_layout(layout)
    {
    }

    Status run() const
    {
        // The tail stores the node count in one byte, so this is checked before any node.
        if (m_layout.nodes.size() > kMBusNodeCapacity)
            return error(QStringLiteral("%1 nodes are stored, but the gateway holds at most %2.")
                             .arg(m_layout.nodes.size())
                             .arg(kMBusNodeCapacity));
        for (const NodeSlot &slot : m_layout.nodes) {
            if (const Status status = checkNode(slot); !status)
                return status;
        }
        return Status::success();
    }

private:
    const TNodo &node(int index) const { return m_read.nodes.at(index); }

    // Messages count from one: nodeIndex 0 reads as "node 1".
    QString where(int nodeIndex, int variableIndex = -1) const
    {
        QString text = QStringLiteral("node %1 \"%2\"").arg(nodeIndex + 1).arg(node(nodeIndex).Description);
        if (variableIndex >= 0)
            text += QStringLiteral(", variable %1 \"%2\"")
                        .arg(variableIndex + 1)
                        .arg(node(nodeIndex).Var_List.at(variableIndex).Description);
        return text;
    }

    Error error(const QString &message, const QString &attribute = {}) const
    {
        return fileError(mbus::kNetworkFileName, message, attribute);
    }

    // Returns the first NotConverting problem for that node and variable (-1 means the node
    // itself); an empty attribute matches any attribute.
    const mbus::ReadProblem *problemAt(int nodeIndex, int variableIndex, const QString &attribute = {}) const
    {
        for (const mbus::ReadProblem &problem : m_read.problems) {
            if (problem.kind == mbus::ReadProblemKind::NotConverting && problem.node == nodeIndex &&
                problem.variable == variableIndex && (attribute.isEmpty() || problem.attribute == attribute))
                return &problem;
        }
        return nullptr;
    }

    // The range is inclusive, and on failure the attribute's name is set as the error's attribute
    // so the message points at the key.
    Status fits(int nodeIndex, int variableIndex, const char *attribute, qint64 value, qint64 minimum,
                qint64 maximum) const
    {
        if (value >= minimum && value <= maximum)
            return Status::success();
        const QString name = QString::fromLatin1(attribute);
        return error(QStringLiteral("%1: %2 = %3 does not fit the device's field (%4 to %5).")
                         .arg(where(nodeIndex, variableIndex), name)
                         .arg(value)
                         .arg(minimum)
                         .arg(maximum),
                     name);
    }

    // Checks in a fixed order and returns the first failure: ID problem, ID range, byte fields,
    // Cut_After, variable count, ident address, then each variable.
    Status checkNode(const NodeSlot &slot) const
    {
        const TNodo &n = node(slot.node);
        // A polling address that is not the meter's would read another meter.
        const QString idAttribute = [&] {
            for (const mbus::ReadProblem &problem : m_read.problems)
                if (problem.node == slot.node && problem.variable < 0 && problem.attribute == u"ID")
                    return QStringLiteral("ID");
            return n.usesSecondaryId() ? QStringLiteral("ID_Secondary") : QStringLiteral("ID_Primary");
        }();
        const qint64 maximum = n.usesSecondaryId() ? mbus::kMaxSecondaryId : mbus::kMaxPrimaryId;
        if (const mbus::ReadProblem *problem = problemAt(slot.node, -1, idAttribute))
            return error(QStringLiteral("%1: %2 \"%3\" is not a number from 0 to %4, so the meter cannot be polled.")
                             .arg(where(slot.node), idAttribute, problem->value)
                             .arg(maximum),
                         idAttribute);
        if (n.activeId() < 0 || n.activeId() > maximum)
            return error(QStringLiteral("%1: %2 %3 is not a number from 0 to %4, so the meter cannot be polled.")
                             .arg(where(slot.node), idAttribute)
                             .arg(n.activeId())
                             .arg(maximum),
                         idAttribute);
        const std::pair<const char *, qint64> bytes[] = {
            {"Node_ID_Type", n.Node_ID_Type}, {"Send_SND_NKE", n.Send_SNK},      {"Reset_App", n.Reset_App},
            {"Node_State", n.Node_State},     {"Ident_Num", n.Ident_Num},        {"BCDtoINT_IN", n.BCDtoINT_IN},
            {"Swap_IN", n.Swap_Ident},        {"Var_List_Type", n.Var_List_Type}};
        for (const auto &[name, value] : bytes)
            if (const Status status = fits(slot.node, -1, name, value, 0, kU8Max); !status)
                return status;
        // The upper bound is 254 because writeStream stores Cut_After + 1 in one byte; 255 would
        // wrap to 0.
        if (const Status status = fits(slot.node, -1, "Cut_After", n.Cut_After, 0, kU8Max - 1); !status)
            return status;
        // The variable count is written as a 16-bit field at offset 5 of the node record.
        if (const Status status = fits(slot.node, -1, "number of variables", slot.variables.size(), 0, kU16Max);
            !status)
            return status;
        // identAddress goes into a 16-bit field at offset 17 of the node record.
        if (const Status status = address(slot.node, -1, slot.identAddress); !status)
            return status;
        for (const VariableSlot &value : slot.variables) {
            if (const Status status = checkVariable(slot.node, value); !status)
                return status;
        }
        return Status::success();
    }

    // Only the upper bound is tested; values up to 65535 fit the 16-bit address fields.
    Status address(int nodeIndex, int variableIndex, qint64 value) const
    {
        if (value <= kU16Max)
            return Status::success();
        return error(QStringLiteral("%1: its data address %2 is beyond the last address the device can hold (65535).")
                         .arg(where(nodeIndex, variableIndex))
                         .arg(value));
    }

    // Any unconverted attribute of the variable is reported before the range checks.
    Status checkVariable(int nodeIndex, const VariableSlot &slot) const
    {
        const TVariabile &v = node(nodeIndex).Var_List.at(slot.variable);
        if (const mbus::ReadProblem *problem = problemAt(nodeIndex, slot.variable))
            return error(QStringLiteral("%1: %2 \"%3\" is not a number.")
                             .arg(where(nodeIndex, slot.variable), problem->attribute, problem->value),
                         problem->attribute);
        // The scan writes 65535 where a record names no kind; the device reads it as 255.
        if (v.Type_Of_Data != mbus::data_type::None) {
            if (const Status status = fits(nodeIndex, slot.variable, "Type", v.Type_Of_Data, 0, kU8Max); !status)
                return status;
        }
        const std::pair<const char *, qint64> bytes[] = {
            {"Fun_Field", v.Function_Field}, {"Unit", v.Unita}, {"VIFE", v.VIFE}, {"Position", v.Position}};
        for (const auto &[name, value] : bytes)
            if (const Status status = fits(nodeIndex, slot.variable, name, value, 0, kU8Max); !status)
                return status;
        // Length is written only for variable-length data; otherwise 0 is written and the field is
        // not checked.
        if (v.Dimension == mbus::dimension::VariableLength) {
            if (const Status status = fits(nodeIndex, slot.variable, "Length", v.Length, 0, kU8Max); !status)
                return status;
        }
        // Storage number and tariff are written as 32-bit fields at offsets 9 and 13.
        if (const Status status = fits(nodeIndex, slot.variable, "StoNumber", v.Storage_Number, 0, kU32Max); !status)
            return status;
        if (const Status status = fits(nodeIndex, slot.variable, "Tariff", v.Tariff, 0, kU32Max); !status)
            return status;
        // The text length is written in one byte at offset 20 of the variable record.
        if (storesText(v)) {
            if (const Status status = fits(nodeIndex, slot.variable, "VIF_ASCII length", v.VIF_ASCII.size(), 0, kU8Max);
                !status)
                return status;
        }
        // endAddress is written as a 16-bit field at offset 6.
        return address(nodeIndex, slot.variable, slot.endAddress);
    }

    ModelType m_type;
    const mbus::NetworkRead &m_read;
    const NetworkLayout &m_layout;
};

// Mirrors writeStream: an 8-byte header, 23 bytes per node, 26 per variable, the text bytes and a
// 26-byte tail. For example, 2 nodes with 3 variables in all and one 4-character text give
// 8+46+78+4+26 = 162. The marker byte before the header is not counted.
qsizetype streamLength(const mbus::NodeList &nodes, const NetworkLayout &layout)
{
    qsizetype length = 8 + kMBusNodeRecordSize * layout.nodes.size() + kMBusTailSize;
    for (const NodeSlot &slot : layout.nodes) {
        length += kMBusVariableRecordSize * slot.variables.size();
        for (const VariableSlot &value : slot.variables) {
            const TVariabile &variable = nodes.at(slot.node).Var_List.at(value.variable);
            if (storesText(variable))
                length += variable.VIF_ASCII.size();
        }
    }
    return length;
}

// Writes byte by byte in stored order, independent of putU32's byte order.
void putOctets(ImageWriter &w, qsizetype offset, const Octets &octets)
{
    for (int i = 0; i < 4; ++i)
        w.putU8(offset + i, octets[i]);
}

// Most significant byte first, so 0x01020304 becomes 01 02 03 04; only the meter ID is written
// this way.
void putBigEndianU32(ImageWriter &w, qsizetype offset, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        w.putU8(offset + i, (value >> (24 - 8 * i)) & 0xFF);
}

// The network stream with its header at b (the marker 0xC0 at b - 1); returns its end.
qsizetype writeStream(ImageWriter &w, qsizetype b, ModelType type, const mbus::NodeList &nodes,
                      const NetworkLayout &layout, const MBusSettings &settings)
{
    const qsizetype nodeTable = b + 8;
    qsizetype variablePosition = nodeTable + kMBusNodeRecordSize * layout.nodes.size();
    qsizetype textPosition = variablePosition;
    for (const NodeSlot &slot : layout.nodes)
        textPosition += kMBusVariableRecordSize * slot.variables.size();

    w.putU8(b - 1, kMBusStreamMarker);
    w.putU32(b, quint32(nodeTable));
    for (qsizetype i = 0; i < layout.nodes.size(); ++i) {
        const NodeSlot &slot = layout.nodes.at(i);
        const TNodo &node = nodes.at(slot.node);
        const qsizetype r = nodeTable + kMBusNodeRecordSize * i;
        w.putU8(r + 0, quint32(node.Node_ID_Type));
        putBigEndianU32(w, r + 1, quint32(node.activeId()));
        w.putU16(r + 5, quint32(slot.variables.size()));
        w.putU32(r + 7, quint32(variablePosition));
        w.putU8(r + 11, quint32(node.Send_SNK));
        w.putU8(r + 12, quint32(node.Reset_App));
        w.putU8(r + 13, quint32(node.Node_State));
        w.putU16(r + 14, quint32(slot.stateAddress));
        w.putU8(r + 16, quint32(node.Ident_Num));
        w.putU16(r + 17, quint32(slot.identAddress));
        w.putU8(r + 19, quint32(node.BCDtoINT_IN));
        w.putU8(r + 20, quint32(node.Swap_Ident));
        w.putU8(r + 21, quint32(node.Var_List_Type));
        // Stored one higher than the setting; NetworkChecks keeps Cut_After at 254 or below so
        // this fits a byte.
        w.putU8(r + 22, quint32(node.Cut_After + 1));
        for (const VariableSlot &value : slot.variables) {
            const TVariabile &v = node.Var_List.at(value.variable);
            const qsizetype p = variablePosition;
            w.putU8(p + 0, v.Type_Of_Data == mbus::data_type::None ? 0xFF : quint32(v.Type_Of_Data));
            w.putU8(p + 1, quint32(mbus::deviceFunctionCode(v.Function_Field)));
            w.putU8(p + 2, quint32(mbus::dimensionSizeCode(v.Dimension)));
            w.putU16(p + 3, quint32(value.address));
            w.putU8(p + 5, value.scale ? 1 : 0);
            w.putU16(p + 6, quint32(value.endAddress));
            w.putU8(p + 8, quint32(v.Unita));
            w.putU32(p + 9, quint32(v.Storage_Number));
            w.putU32(p + 13, quint32(v.Tariff));
            w.putU8(p + 17, quint32(v.VIFE));
            quint32 flags = 0;
            // Type 21 writes zero flags; other models pack bit 1 BCDtoINT, 2 SWAP == 1, 4
            // TP_Mod_Regs and 8 ForceInteger32.
            if (type != 21)
                flags = (v.BCDtoINT ? 1u : 0u) | (v.SWAP == 1 ? 2u : 0u) | (v.TP_Mod_Regs ? 4u : 0u) |
                        (v.ForceInteger32 ? 8u : 0u);
            w.putU8(p + 18, flags);
            w.putU8(p + 19, v.Dimension == mbus::dimension::VariableLength ? quint32(v.Length) : 0u);
            // Each text is appended to the pool and the pool position advanced, so texts lie back
            // to back in variable order.
            if (storesText(v)) {
                const QByteArray text = reversedText(v.VIF_ASCII);
                w.putU8(p + 20, quint32(text.size()));
                w.putU32(p + 21, quint32(textPosition));
                w.putBytes(textPosition, text.size(), text);
                textPosition += text.size();
            } else {
                w.putU8(p + 20, 0);
                w.putU32(p + 21, 0);
            }
            w.putU8(p + 25, quint32(v.Position));
            variablePosition += kMBusVariableRecordSize;
        }
    }

    // The tail starts right after the last text byte, and its position is written into the header
    // at b + 4.
    const qsizetype tail = textPosition;
    w.putU32(b + 4, quint32(tail));
    putOctets(w, tail + 0, settings.ip);
    putOctets(w, tail + 4, settings.mask);
    putOctets(w, tail + 8, settings.gateway);
    w.putU8(tail + 12, quint32(settings.gatewayEnabled));
    w.putU16(tail + 13, 34964);
    w.putU16(tail + 15, settings.dataSize);
    w.putU8(tail + 17, quint32(settings.meterBaud));
    w.putU8(tail + 18, quint32(settings.meterParity));
    w.putU32(tail + 19, quint32(settings.requestDelay));
    // One byte; run() keeps the count at 255 or below.
    w.putU8(tail + 23, quint32(layout.nodes.size()));
    w.putU8(tail + 24, quint32(settings.workingMode));
    w.putU8(tail + 25, quint32(settings.errorCode));
    return tail + kMBusTailSize;
}

Octets shownGateway(const MBusSettings &settings)
{
    return settings.gatewayEnabled == 0 ? Octets{255, 255, 255, 255} : settings.gateway;
}

// Sums bytes 0..2043 into offset 2044, so it must follow every other write into the block. The
// stream in bank starts at 2048, outside the summed range.
void finishBlock(ImageWriter &w)
{
    w.putU32(kMBusChecksumOffset, w.byteSum(0, kMBusChecksumOffset));
}

// Zeroes the whole block first, so every field not written here is 0; the bit rate and parity
// appear in two places each.
void writeBlockA(ImageWriter &w, ModelType type, const MBusSettings &s)
{
    w.fillZero(0, kMBusBlockSize);
    const quint32 bitRate = meterBitRate(s.meterBaud);
    w.putU32(0, 125000);
    w.putU32(12, bitRate);
    w.putU16(16, 8);
    w.putU16(18, parityCode(s.meterParity));
    putOctets(w, 40, s.ip);
    putOctets(w, 44, s.mask);
    putOctets(w, 48, shownGateway(s));
    w.putU16(52, 10000);
    w.putU16(54, 34964);
    w.putU16(56, 34964);
    w.putU16(58, modelByte(type));
    w.putU32(60, bitRate);
    w.putU16(64, 8);
    w.putU16(66, parityCode(s.meterParity));
    w.putText(80, 16, s.stationName);
    w.putU8(96, modelByte(type));
    w.putU32(116, 4);
    w.putU32(120, s.dataSize);
    // An AUX_INT_DIM of 1 gives 4, 2 gives 8, and any other value gives 2.
    if (type == 21)
        w.putU32(324, s.auxIntDim == 1 ? 4 : (s.auxIntDim == 2 ? 8 : 2));
    finishBlock(w);
}

void writeBlockB(ImageWriter &w, ModelType type, const MBusSettings &s, int snmpRecords)
{
    w.fillZero(0, kMBusBlockSize);
    w.putU32(0, 250000);
    w.putU32(4, 250000);
    w.putU32(8, 9600);
    putOctets(w, 40, s.ip);
    putOctets(w, 44, s.mask);
    putOctets(w, 48, shownGateway(s));
    w.putU16(52, 10000);
    w.putU16(54, 502);
    w.putU16(56, 502);
    w.putU8(59, modelByte(type));
    w.putU32(60, 9600);
    putOctets(w, 72, {192, 168, 0, 10});
    w.putText(344, 16, s.stationName);
    w.putU32(360, 4);
    w.putU32(364, s.dataSize);
    w.putU32(508, meterBitRate(s.meterBaud));
    w.putU8(523, parityCode(s.meterParity));
    w.putU8(526, 1);
    w.putU8(529, 1);
    w.putU8(532, 8);
    w.putU8(535, 8);
    w.putU8(570, 191);
    w.putU8(590, 1);
    w.putU32(596, 0x68800);
    w.putU32(600, 120000);
    // Only type 21 writes the SNMP count and the agent settings; for other models these bytes stay
    // zero.
    if (type == 21) {
        w.putU32(kBlockBSnmpCount, quint32(snmpRecords));
        w.putU32(768, 0x80000);
        w.putU32(772, 0x80000);
        w.putU32(776, s.snmp.snmpFlags);
        w.putText(780, 20, s.snmp.snmpUser);
        w.putText(800, 16, s.snmp.snmpAuthPassword);
        // A privacy key is written as 16 raw bytes; without one, the privacy password is written
        // as text.
        if (s.snmp.snmpPrivacyKey)
            w.putBytes(816, 16, *s.snmp.snmpPrivacyKey);
        else
            w.putText(816, 16, s.snmp.snmpPrivacyPassword);
    }
    finishBlock(w);
}

// trap points into the NodeList the objects were built from, so the objects are valid only while
// that list lives.
struct SnmpObject
{
    qint64 address = 0;
    quint32 bits = 0;
    const TrapSettings *trap = nullptr;
};

// Per node, in layout order: the state object (24 bits) if published, the ident object (64) if
// published, then one object (160) per variable; this order is the record order in bank3.
QList<SnmpObject> snmpObjects(const mbus::NodeList &nodes, const NetworkLayout &layout)
{
    QList<SnmpObject> objects;
    for (const NodeSlot &slot : layout.nodes) {
        const TNodo &node = nodes.at(slot.node);
        if (slot.publishesState)
            objects.append({slot.stateAddress, 24, &node.NS});
        if (slot.publishesIdent)
            objects.append({slot.identAddress, 64, &node.IN});
        for (const VariableSlot &value : slot.variables)
            objects.append({value.address, 160, &node.Var_List.at(value.variable).Var});
    }
    return objects;
}

// Record i lies at 48 * i and is zeroed first, so unset bytes and text padding are zero.
void writeSnmpObjects(ImageWriter &w, const QList<SnmpObject> &objects)
{
    for (qsizetype i = 0; i < objects.size(); ++i) {
        const SnmpObject &object = objects.at(i);
        const qsizetype r = kMBusSnmpRecordSize * i;
        w.fillZero(r, kMBusSnmpRecordSize);
        w.putU16(r + 0, quint32(object.address));
        w.putU16(r + 2, 0);
        w.putU16(r + 4, object.bits);
        w.putU8(r + 7, object.trap->OnTimer ? 4 : 0);
        w.putU32(r + 8, quint32(object.trap->Timer));
        // The device keeps a terminating zero in each 16-byte text.
        w.putText(r + 12, kSnmpTextWidth, object.trap->CommName.left(mbus::kSnmpNameLength));
        w.putText(r + 28, kSnmpTextWidth, object.trap->Desc.left(mbus::kSnmpNameLength));
        // The trap's IP_Add text is parsed and its 32-bit value written at offset 44.
        w.putU32(r + 44, DottedAddress::parse(object.trap->IP_Add).value());
    }
}

// Uses the path the project records for the name, or else that name inside the project folder.
QString projectFile(const ProjectState &project, const QString &name)
{
    const QString path = project.filePath(name);
    return path.isEmpty() ? QDir(project.folder()).filePath(name) : path;
}

} // namespace

// Only types 10 and 21 have M-Bus banks; any other type fails at once.
Result<QList<BankFile>> compileMBusFiles(ModelType type, const QString &networkPath, const QString &parGenPath)
{
    if (type != 10 && type != 21)
        return makeError(QStringLiteral("Model type %1 has no M-Bus banks.").arg(type));
    auto settings = readSettings(type, parGenPath);
    if (!settings)
        return settings.error();
    auto read = mbus::loadNetworkFile(networkPath, type);
    if (!read)
        return read.error();
    // A network that did not read completely fails with the collected problem text before any
    // layout.
    if (!read->complete()) {
        Error error(read->problemText());
        error.file = mbus::kNetworkFileName;
        return error;
    }
    // The layout depends on whether Working_mode is 1.
    const NetworkLayout layout = mbus::layOutNetwork(read->nodes, type, settings->workingMode == 1);
    if (const Status checked = NetworkChecks(type, read.value(), layout).run(); !checked)
        return checked.error();

    // Checked against bank's image, where the stream starts at the larger base; the writers'
    // overflow flags guard the rest.
    const qsizetype length = streamLength(read->nodes, layout);
    if (kMBusStreamBaseBank + length > kMBusImageSizes[0])
        return fileError(mbus::kNetworkFileName,
                         QStringLiteral("the network takes %1 bytes in bank.bin, but the device holds at most %2.")
                             .arg(kMBusStreamBaseBank + length)
                             .arg(kMBusImageSizes[0]));
    // Type 10 has no SNMP objects, so bank3 is returned empty and block B records no count.
    const QList<SnmpObject> objects = type == 21 ? snmpObjects(read->nodes, layout) : QList<SnmpObject>{};
    if (objects.size() > kMBusSnmpRecordCapacity)
        return fileError(mbus::kNetworkFileName,
                         QStringLiteral("the network publishes %1 SNMP objects, but the device holds at most %2.")
                             .arg(objects.size())
                             .arg(kMBusSnmpRecordCapacity));

    Image bank(kMBusImageSizes[0]);
    Image bank1(kMBusImageSizes[1]);
    Image bank2(kMBusImageSizes[2]);
    Image bank3(kMBusImageSizes[3]);
    ImageWriter w0(bank);
    ImageWriter w1(bank1);
    ImageWriter w2(bank2);
    ImageWriter w3(bank3);
    const qsizetype bank2Length = writeStream(w2, kMBusStreamBaseBank2, type, read->nodes, layout, settings.value());
    writeBlockB(w1, type, settings.value(), int(objects.size()));
    writeBlockA(w0, type, settings.value());
    const qsizetype bankLength = writeStream(w0, kMBusStreamBaseBank, type, read->nodes, layout, settings.value());
    writeSnmpObjects(w3, objects);
    // Checked only after all writes; on overflow no bank is returned.
    if (w0.overflowed() || w1.overflowed() || w2.overflowed() || w3.overflowed())
        return makeError(QStringLiteral("Internal error: the M-Bus banks do not fit their images."));
    // bank1 is always the full 2048-byte block; bank3 is 48 bytes per object.
    return QList<BankFile>{{QStringLiteral("bank.bin"), bank.prefix(bankLength)},
                           {QStringLiteral("bank1.bin"), bank1.prefix(kMBusBlockSize)},
                           {QStringLiteral("bank2.bin"), bank2.prefix(bank2Length)},
                           {QStringLiteral("bank3.bin"), bank3.prefix(kMBusSnmpRecordSize * objects.size())}};
}

// Resolves both file paths through the project and compiles them.
Result<QList<BankFile>> compileMBus(ModelType type, const ProjectState &project)
{
    return compileMBusFiles(type, projectFile(project, mbus::kNetworkFileName),
                            projectFile(project, QStringLiteral("ParGen.xml")));
}

} // namespace tessaro::compiler
