/*
 * Produces the PROFINET GSDML description of each gateway model in kModels, as a file name plus
 * the file's bytes. makeGsdml drives the flow in three steps. gsdmlFileName checks the user part
 * and builds the name. readGsdmlValues loads ParGen.xml from the project folder for the station
 * name, and readSizes fills the data lengths from keys or frame tables. renderGsdml then fills the
 * shared line template with per-model texts and values. The template is cut once, on first use,
 * into literal pieces, field indexes and an indentation depth, and every render reuses that cached
 * list.
 */
#include "descriptions/gsdml_writer.h"

#include "descriptions/frame_table_sizes.h"
#include "descriptions/gsdml_template.h"
#include "params/pargen_reader.h"
#include "project/build_settings.h"

#include <QDir>
#include <QRegularExpression>

#include <array>

namespace tessaro::descriptions {

namespace {

// Values of the eleven model text identifiers, in template order.
struct ModelTexts
{
    // Each member feeds the template field at the same position in Field, from NameDap1 through
    // PbInputBit0; renderGsdml escapes every one before writing it.
    const char *nameDap1;
    const char *infoDap1;
    const char *infoM1;
    const char *nameFap;
    const char *infoFap;
    const char *nameMPb1;
    const char *infoMPb1;
    const char *nameSPb1;
    const char *infoSPb1;
    const char *pbInput;
    const char *pbInputBit0;
};

// Trailing and double blanks are part of the texts.
const ModelTexts kCan = {"CAN",
                         "Profinet CAN Adapter",
                         "device CAN",
                         "FAP for CAN",
                         "Description of FAP for CAN",
                         "CAN",
                         "Description of CAN",
                         "Module of a CAN",
                         "Description of module of a CAN",
                         "Digital input CAN",
                         "Digital input bit CAN"};
// Used by type 1; it differs from kDeviceNetSlave only in infoDap1.
const ModelTexts kDeviceNetMaster = {"DEVICENET",
                                     "Profinet DEVICENET Master Adapter",
                                     "device DEVICENET",
                                     "FAP for DEVICENET",
                                     "Description of FAP for DEVICENET",
                                     "DEVICENET ",
                                     "Description of DEVICENET",
                                     "Module of a DEVICENET",
                                     "Description of module of a DEVICENET",
                                     "Digital input DEVICENET",
                                     "Digital input bit DEVICENET"};
const ModelTexts kDeviceNetSlave = {"DEVICENET",
                                    "Profinet DEVICENET Slave Adapter",
                                    "device DEVICENET",
                                    "FAP for DEVICENET",
                                    "Description of FAP for DEVICENET",
                                    "DEVICENET ",
                                    "Description of DEVICENET",
                                    "Module of a DEVICENET",
                                    "Description of module of a DEVICENET",
                                    "Digital input DEVICENET",
                                    "Digital input bit DEVICENET"};
const ModelTexts kProfibus = {"PROFIBUSslave",
                              "PROFIBUS Adapter",
                              "device PROFIBUSSlave",
                              "FAP for PROFIBUSSlave",
                              "Description of FAP for PROFIBUSSlave",
                              "PROFIBUSSlave ",
                              "Description of PROFIBUSSlave",
                              "Module of a PROFIBUSSlave",
                              "Description of module of a PROFIBUSSlave",
                              "Digital input PROFIBUSSlave",
                              "Digital input bit PROFIBUSSlave"};
// Shared by types 4 and 25, the two models isModbusMaster accepts; for them the StandardTexts
// lines are dropped and the ModbusMasterOnly lines are written.
const ModelTexts kModbusMaster = {"Serial",
                                  "Profinet MODBUS Master Adapter",
                                  "dispositivo MODBUS",
                                  "FAP for MODBUS",
                                  "Description of FAP for MODBUS",
                                  "PROFIBUS slave",
                                  "Description of MODBUS master",
                                  "Module of a MODBUS master",
                                  "Description of module of a MODBUS master",
                                  "Digital input MODBUS master",
                                  "Digital input bit MODBUS master"};
// Shared by types 5 and 26.
const ModelTexts kModbusSlave = {"ModbusSlave",
                                 "Profinet Modbus Slave Adapter",
                                 "device MODBUS",
                                 "FAP for MODBUS",
                                 "Description of FAP for MODBUS",
                                 "MODBUS Slave ",
                                 "Description of MODBUS Slave",
                                 "Module of a MODBUS Slave",
                                 "Description of module of a MODBUS Slave",
                                 "Digital input MODBUS Slave",
                                 "Digital input bit ModBusSlave"};
// Shared by types 6 and 14, whose rows differ in layout and station default.
const ModelTexts kJ1939 = {"J1939Device",
                           "Profinet J1939 Adapter",
                           "device J1939",
                           "FAP for J1939",
                           "Description of FAP for J1939",
                           "J1939 Slave ",
                           "Description of J1939",
                           "Module of a J1939",
                           "Description of module of a J1939",
                           "Digital input J1939",
                           "Digital input bit J1939"};
const ModelTexts kNmea2000 = {"NMEA2000Device",
                              "Profinet NMEA2000 Adapter",
                              "device NMEA2000",
                              "FAP for NMEA2000",
                              "Description of FAP for NMEA2000",
                              "NMEA2000 Slave ",
                              "Description of NMEA2000",
                              "Module of a NMEA2000",
                              "Description of module of a NMEA2000",
                              "Digital input NMEA2000",
                              "Digital input bit NMEA2000"};
// Used by type 28 only; nameDap1 is the same as in kNmea2000, while the other texts spell the bus
// with a space.
const ModelTexts kNmea2000Spaced = {"NMEA2000Device",
                                    "Profinet NMEA 2000 Adapter",
                                    "device NMEA 2000",
                                    "FAP for NMEA 2000",
                                    "Description of FAP for NMEA 2000",
                                    "NMEA 2000 Slave ",
                                    "Description of NMEA 2000",
                                    "Module of a NMEA 2000",
                                    "Description of module of a NMEA 2000",
                                    "Digital input NMEA 2000",
                                    "Digital input bit NMEA 2000"};
// Shared by types 8 and 24.
const ModelTexts kCanopen = {"CANOPEN",
                             "Profinet CANOPEN Adapter",
                             "CANOPEN Device",
                             "FAP for CANOPEN",
                             "Description of FAP for CANOPEN",
                             "CANOPEN Master ",
                             "Description of CANOPEN",
                             "Module of a CANOPEN",
                             "Description of module of a CANOPEN module",
                             "Digital input CANOPEN module",
                             "Digital input bit CANOPEN module"};
// Used by type 9, the one model whose file renderGsdml declares as UTF-8.
const ModelTexts kSerialPort = {"Serial",
                                "Profinet SerialPort  Adapter",
                                "device SerialPort ",
                                "FAP for SerialPort ",
                                "Description of FAP for SerialPort ",
                                "SerialPort  Slave ",
                                "Description of SerialPort ",
                                "Module of a SerialPort ",
                                "Description of module of a SerialPort ",
                                "Digital input SerialPort ",
                                "Digital input bit SerialPort "};
const ModelTexts kMBusMaster = {"MBmaster",
                                "Profinet MBUS master Adapter",
                                "dispositivo MBUS",
                                "FAP for MBUS",
                                "Description of FAP for MBUS",
                                "MBUS master ",
                                "Description of MBUS master",
                                "Module of a MBUS master",
                                "Description of module of a MBUS master",
                                "Digital input MBUS master",
                                "Digital input bit MBUS master"};
const ModelTexts kModbusTcpMaster = {"TCPmaster",
                                     "Modbus TCP Master Adapter",
                                     "Modbus TCP Device",
                                     "FAP for Modbus TCP",
                                     "Description of FAP for Modbus TCP",
                                     "Modbus TCP Master ",
                                     "Description of Modbus TCP",
                                     "Module of a Modbus TCP",
                                     "Description of module of a Modbus TCP Master",
                                     "Digital input Modbus TCP Master",
                                     "Digital input bit Modbus TCP Master"};
const ModelTexts kModbusTcpSlave = {"TCPSlave",
                                    "Modbus TCP Slave Adapter",
                                    "device ModBusTCPSlave",
                                    "FAP for ModBusTCPSlave",
                                    "Description of FAP for ModBusTCPSlave",
                                    "ModBusTCPSlave ",
                                    "Description of ModBusTCPSlave",
                                    "Module of a ModBusTCPSlave",
                                    "Description of module of a ModBusTCPSlave",
                                    "Digital input ModBusTCPSlave",
                                    "Digital input bit ModBusTCPSlave"};
const ModelTexts kEtherNetIp = {"EtherNet/IP",
                                "Profinet EtherNet/IP Adapter",
                                "device EtherNet/IP",
                                "FAP for EtherNet/IP",
                                "Description of FAP for EtherNet/IP",
                                "EtherNet/IP",
                                "Description of EtherNet/IP",
                                "Module of a EtherNet/IP",
                                "Description of module of a EtherNet/IP",
                                "Digital input EtherNet/IP",
                                "Digital input bit EtherNet/IP"};
const ModelTexts kSnmpAgent = {"SNMPAgent",
                               "SNMP Agent Adapter",
                               "device SNMPAgent",
                               "FAP for SNMPAgent",
                               "Description of FAP for SNMPAgent",
                               "SNMPAgent ",
                               "Description of SNMPAgent",
                               "Module of a SNMPAgent",
                               "Description of module of a SNMPAgent",
                               "Digital input SNMPAgent",
                               "Digital input bit SNMPAgent"};
// Shared by types 22 and 29.
const ModelTexts kDmx = {"DMXSlave",
                         "DMX Adapter",
                         "device DMXSlave",
                         "FAP for DMXSlave",
                         "Description of FAP for DMXSlave",
                         "DMXSlave ",
                         "Description of DMXSlave",
                         "Module of a DMXSlave",
                         "Description of module of a DMXSlave",
                         "Digital input DMXSlave",
                         "Digital input bit DMXSlave"};
const ModelTexts kEthernet = {"ETHERNETDevice",
                              "Profinet ETHERNET Adapter",
                              "device ETHERNET",
                              "FAP for ETHERNET",
                              "Description of FAP for ETHERNET",
                              "ETHERNET Device ",
                              "Description of ETHERNET",
                              "Module of a ETHERNET",
                              "Description of module of a ETHERNET",
                              "Digital input ETHERNET",
                              "Digital input bit ETHERNET"};

// Where the data sizes come from.
enum class SizeRule {
    Keys,  // one ParGen.xml key per direction
    MBus,  // type 10: PROFINET_NB_OUT, 0 read as 1, 1 without ParGen.xml; output fixed 4
    Dmx,   // types 22, 29: DMX_TYPE picks the direction of the channels
    J1939, // sums over the J1939 frame tables
    Nmea,  // sums over the NMEA 2000 frame tables
};

// A ParGen.xml key and the size used when that key is absent or not decimal; an empty SizeKey
// marks a direction whose size does not come from a key.
struct SizeKey
{
    const char *key;
    int fallback;
};

// Layout A writes Subslot1 as 1, adds the NumberOfAR attribute and uses module ident 0x00000002;
// layout B writes 0, leaves the attribute out and uses 0x00000001.
enum class Layout { A, B };

// One row per model type: how its file is named, which texts and layout it uses, what station name
// it defaults to and where its data sizes come from.
struct GsdmlModel
{
    // modelEntry returns the first row with a matching type, so a second row for the same type
    // would never be reached.
    ModelType type;
    const char *nameCode; // device code as the file name spells it
    // productFamily and orderNumber go into the file as escaped attribute values.
    const char *productFamily;
    const char *orderNumber;
    // Default of the station name read from ParGen.xml; nullptr: always "SERIAL".
    const char *stationDefault;
    Layout layout;
    // Selects the branch of readSizes; the input and output keys matter only to the branches that
    // read them.
    SizeRule sizes;
    // Keys reads both keys, MBus reads only input, Dmx reads one of the two depending on DMX_TYPE,
    // and J1939 and Nmea leave both empty.
    SizeKey input;
    SizeKey output;
    // Set for every row of kModels; renderGsdml dereferences it without a check.
    const ModelTexts *texts;
};

// Station name for the models whose stationDefault is nullptr, and the starting value before a
// model's own default or key is applied.
constexpr const char *kSerial = "SERIAL";

// The 24 models with a PROFINET side.
const GsdmlModel kModels[] = {
    {0,
     "GW-K00",
     "GW-K00",
     "GW-K00-A1",
     kSerial,
     Layout::A,
     SizeRule::Keys,
     {"PROFINET_NB_OUT", 1438},
     {"PROFINET_NB_IN", 1438},
     &kCan},
    {27,
     "GW-K27",
     "GW-K27",
     "GW-K27",
     kSerial,
     Layout::A,
     SizeRule::Keys,
     {"PROFINET_NB_OUT", 1438},
     {"PROFINET_NB_IN", 1438},
     &kCan},
    {1,
     "GW-K01",
     "GW-K01",
     "GW-K01-A1",
     nullptr,
     Layout::A,
     SizeRule::Keys,
     {"PROFINET_NB_IN", 1438},
     {"PROFINET_NB_OUT", 1438},
     &kDeviceNetMaster},
    {2,
     "GW-K02",
     "GW-K02",
     "GW-K02-A1",
     nullptr,
     Layout::A,
     SizeRule::Keys,
     {"DNETS_NB_OUT", 455},
     {"DNETS_NB_IN", 455},
     &kDeviceNetSlave},
    {3,
     "GW-K03",
     "GW-K03",
     "GW-K03-A1",
     nullptr,
     Layout::A,
     SizeRule::Keys,
     {"PROFIBUS_SLAVE_NB_OUT", 0},
     {"PROFIBUS_SLAVE_NB_IN", 0},
     &kProfibus},
    {4,
     "GW-K04",
     "GW-K04",
     "GW-K04-A1",
     kSerial,
     Layout::A,
     SizeRule::Keys,
     {"MODBUS_MASTER_NB_OUT", 512},
     {"MODBUS_MASTER_NB_IN", 512},
     &kModbusMaster},
    {25,
     "GWK25",
     "GW-K25",
     "GW-K25",
     kSerial,
     Layout::A,
     SizeRule::Keys,
     {"MODBUS_MASTER_NB_OUT", 512},
     {"MODBUS_MASTER_NB_IN", 512},
     &kModbusMaster},
    {5,
     "GW-K05",
     "GW-K05",
     "GW-K05-A1",
     "gw-k05",
     Layout::A,
     SizeRule::Keys,
     {"MODBUS_SLAVE_NB_OUT", 512},
     {"MODBUS_SLAVE_NB_IN", 512},
     &kModbusSlave},
    {26,
     "GWK26",
     "GW-K26",
     "GW-K26",
     "gw-k05",
     Layout::A,
     SizeRule::Keys,
     {"MODBUS_SLAVE_NB_OUT", 512},
     {"MODBUS_SLAVE_NB_IN", 512},
     &kModbusSlave},
    {6, "GW-K06", "GW-K06", "GW-K06", kSerial, Layout::B, SizeRule::J1939, {}, {}, &kJ1939},
    {14, "GW-K14", "GW-K14", "GW-K14", nullptr, Layout::A, SizeRule::J1939, {}, {}, &kJ1939},
    {7, "GW-K07", "GW-K07", "GW-K07", kSerial, Layout::B, SizeRule::Nmea, {}, {}, &kNmea2000},
    {28, "GW-K28", "GW-K28", "GW-K28", kSerial, Layout::B, SizeRule::Nmea, {}, {}, &kNmea2000Spaced},
    {8,
     "GW-K08",
     "GW-K08",
     "GW-K08",
     nullptr,
     Layout::A,
     SizeRule::Keys,
     {"PROFINET_NB_OUT", 1440},
     {"PROFINET_NB_IN", 1440},
     &kCanopen},
    {24,
     "GW-K24",
     "GW-K24",
     "GW-K24",
     kSerial,
     Layout::A,
     SizeRule::Keys,
     {"PROFINET_NB_OUT", 1440},
     {"PROFINET_NB_IN", 1440},
     &kCanopen},
    {9,
     "GW-K09",
     "GW-K09",
     "GW-K09",
     kSerial,
     Layout::B,
     SizeRule::Keys,
     {"PROFINET_NB_IN", 500},
     {"PROFINET_NB_OUT", 500},
     &kSerialPort},
    {10,
     "GW-K10",
     "GW-K10",
     "GW-K10-B2",
     "devicefl",
     Layout::A,
     SizeRule::MBus,
     {"PROFINET_NB_OUT", 1439},
     {},
     &kMBusMaster},
    {11,
     "GW-K11",
     "GW-K11",
     "GW-K11",
     nullptr,
     Layout::A,
     SizeRule::Keys,
     {"MODBUS_TCP_MASTER_NB_OUT", 512},
     {"MODBUS_TCP_MASTER_NB_IN", 512},
     &kModbusTcpMaster},
    {12,
     "GW-K12",
     "GW-K12",
     "GW-K12-A1",
     kSerial,
     Layout::A,
     SizeRule::Keys,
     {"MODBUS_TCP_Slave_NB_OUT", 512},
     {"MODBUS_TCP_Slave_NB_IN", 512},
     &kModbusTcpSlave},
    {13,
     "GW-K13",
     "GW-K13",
     "GW-K13-A1",
     nullptr,
     Layout::A,
     SizeRule::Keys,
     {"PROFINET_NB_OUT", 496},
     {"PROFINET_NB_IN", 496},
     &kEtherNetIp},
    {20,
     "GW-K20",
     "GW-K20",
     "GW-K20-A1",
     kSerial,
     Layout::A,
     SizeRule::Keys,
     {"PROFINET_NB_IN", 1024},
     {"PROFINET_NB_OUT", 1024},
     &kSnmpAgent},
    {22,
     "GW-K22",
     "GW-K22",
     "GW-K22-A1",
     nullptr,
     Layout::A,
     SizeRule::Dmx,
     {"PROFINET_NB_OUT", 512},
     {"PROFINET_NB_IN", 512},
     &kDmx},
    {29,
     "GWK29",
     "GW-K29",
     "GW-K29",
     nullptr,
     Layout::A,
     SizeRule::Dmx,
     {"PROFINET_NB_OUT", 512},
     {"PROFINET_NB_IN", 512},
     &kDmx},
    {31,
     "GW-K31",
     "GW-K31",
     "GW-K31",
     kSerial,
     Layout::B,
     SizeRule::Keys,
     {"PROFINET_NB_OUT", 512},
     {"PROFINET_NB_IN", 512},
     &kEthernet},
};

// Linear scan over kModels; nullptr means the type has no PROFINET side, which each public
// function below treats as having no GSDML file.
const GsdmlModel *modelEntry(ModelType type)
{
    for (const GsdmlModel &model : kModels) {
        if (model.type == type)
            return &model;
    }
    return nullptr;
}

// These two types get AllowedInSlots, the shorter ratio list, the IDT_Input and IDT_Output texts
// and the ModbusMasterOnly lines.
bool isModbusMaster(ModelType type)
{
    return type == 4 || type == 25;
}

// Upper bound in bytes for each data direction: 244 for type 3, 1440 for every other type.
// renderGsdml writes it as MaxIO and twice it as MaxData, for example 1440 and 2880.
int maxIo(ModelType type)
{
    return type == 3 ? 244 : 1440;
}

// A ParGen.xml size: decimal text; absent or not a number gives the fallback.
int decimalKey(const ParGenReader &reader, const char *key, int fallback)
{
    // Example: " 96 " gives 96 after trimming; "0x60", "12abc" or a number past the int range fail
    // toInt and give the fallback; "-5" parses to -5 and is left for checkKeySize to reject.
    const auto text = reader.text(QString::fromLatin1(key));
    if (!text)
        return fallback;
    bool ok = false;
    const int value = text->trimmed().toInt(&ok, 10);
    return ok ? value : fallback;
}

// Accepts 0 through limit inclusive; for type 3, whose limit is 244, a value of 300 fails. The
// error carries the file and key so the caller can point at the attribute.
Status checkKeySize(const char *key, int value, int limit)
{
    if (value >= 0 && value <= limit)
        return Status::success();
    Error error(QStringLiteral("%1 in ParGen.xml is %2; the PROFINET data size must be between 0 and %3 bytes.")
                    .arg(QString::fromLatin1(key))
                    .arg(value)
                    .arg(limit));
    error.file = QStringLiteral("ParGen.xml");
    error.attribute = QString::fromLatin1(key);
    return error;
}

// Sizes one direction from the summed row bytes of a frame table; a read failure from
// frameTableBytes is passed through unchanged.
Result<int> frameTableSize(ModelType type, FrameTable table, const QString &projectFolder, int limit)
{
    const QString fileName = frameTableFileName(table);
    const auto bytes = frameTableBytes(type, table, projectFolder);
    if (!bytes)
        return bytes.error();
    // Only the upper bound is tested here and zero is handled below, so with limit 1440 a table of
    // 0 bytes yields 1 and one of 1441 bytes fails.
    if (bytes.value() > limit) {
        Error error(QStringLiteral("The rows of %1 add up to %2 bytes; the PROFINET data size is at most %3 bytes.")
                        .arg(fileName)
                        .arg(bytes.value())
                        .arg(limit));
        error.file = fileName;
        return error;
    }
    // An empty table still gives the module one byte.
    return bytes.value() == 0 ? 1 : int(bytes.value());
}

// Fills inputLength and outputLength according to model.sizes, then range-checks whatever came
// from a ParGen.xml key. Fixed values, such as the MBus output of 4 or the unused Dmx direction of
// 1, skip the check. The frame-table branches return early because frameTableSize has already
// checked them. On error, values may be left partly filled.
Status readSizes(const GsdmlModel &model, const ParGenReader &reader, const QString &projectFolder, GsdmlValues &values)
{
    const int limit = maxIo(model.type);
    // The keys the sizes were read from, to be checked against the limit; fixed sizes are not.
    const char *inputKey = nullptr;
    const char *outputKey = nullptr;
    switch (model.sizes) {
    case SizeRule::Keys:
        inputKey = model.input.key;
        outputKey = model.output.key;
        values.inputLength = decimalKey(reader, inputKey, model.input.fallback);
        values.outputLength = decimalKey(reader, outputKey, model.output.fallback);
        break;
    // The MBus input key is PROFINET_NB_OUT. When the reader reports no file, the input size is 1
    // without any read, and a read 0 is raised to 1, so the input length is never 0; the output is
    // fixed at 4 bytes and not checked.
    case SizeRule::MBus:
        inputKey = model.input.key;
        values.inputLength = reader.fileExists() ? decimalKey(reader, inputKey, model.input.fallback) : 1;
        if (values.inputLength == 0)
            values.inputLength = 1;
        values.outputLength = 4;
        break;
    case SizeRule::Dmx:
        // DMX_TYPE must read exactly "0", untrimmed, for the channels to count as input; absent or
        // any other value sends them to output. Example: DMX_TYPE 0 with PROFINET_NB_OUT 100 gives
        // input 100, output 1; DMX_TYPE 1 with PROFINET_NB_IN 64 gives input 1, output 64.
        if (reader.text(QStringLiteral("DMX_TYPE")) == QStringLiteral("0")) {
            inputKey = model.input.key;
            values.inputLength = decimalKey(reader, inputKey, model.input.fallback);
            values.outputLength = 1;
        } else {
            outputKey = model.output.key;
            values.inputLength = 1;
            values.outputLength = decimalKey(reader, outputKey, model.output.fallback);
        }
        break;
    case SizeRule::J1939:
    case SizeRule::Nmea: {
        // J1939 models size from the J1939 tables, the NMEA ones from the NMEA 2000 tables; the
        // receive table sizes the input and the transmit table the output, and the input error, if
        // any, is reported first.
        const bool j1939 = model.sizes == SizeRule::J1939;
        const auto input = frameTableSize(model.type, j1939 ? FrameTable::J1939Receive : FrameTable::NmeaReceive,
                                          projectFolder, limit);
        if (!input)
            return input.error();
        const auto output = frameTableSize(model.type, j1939 ? FrameTable::J1939Transmit : FrameTable::NmeaTransmit,
                                           projectFolder, limit);
        if (!output)
            return output.error();
        values.inputLength = input.value();
        values.outputLength = output.value();
        return Status::success();
    }
    }
    // Only keys set by the branch above are checked; a null key means that direction's size was
    // fixed.
    if (inputKey) {
        if (const Status checked = checkKeySize(inputKey, values.inputLength, limit); !checked)
            return checked;
    }
    if (outputKey) {
        if (const Status checked = checkKeySize(outputKey, values.outputLength, limit); !checked)
            return checked;
    }
    return Status::success();
}

// Replaces &, <, > and " with entities and copies everything else, apostrophes included, which
// suits a double-quoted attribute. Example: A&B "x" becomes A&amp;B &quot;x&quot;.
QString escapeAttribute(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&':
            escaped += QStringLiteral("&amp;");
            break;
        case '<':
            escaped += QStringLiteral("&lt;");
            break;
        case '>':
            escaped += QStringLiteral("&gt;");
            break;
        case '"':
            escaped += QStringLiteral("&quot;");
            break;
        default:
            escaped += c;
        }
    }
    return escaped;
}

// Four zero-padded upper-case hex digits after a lower-case 0x: 26 gives 0x001A. Only the digits
// pass through toUpper, so the prefix stays lower-case.
QString hex4(quint16 value)
{
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 4, 16, QLatin1Char('0')).toUpper();
}

// The values a template line can name, in the order of kFieldNames.
enum Field {
    Encoding,
    Namespace,
    SchemaInstance,
    VendorId,
    DeviceId,
    VendorName,
    ProductFamily,
    OrderNumber,
    StationName,
    Subslot1,
    NumberOfAr,
    ModuleIdent,
    MaxIo,
    MaxData,
    SlotAttr,
    Ratios,
    InputLength,
    OutputLength,
    InputText,
    OutputText,
    NameDap1,
    InfoDap1,
    InfoM1,
    NameFap,
    InfoFap,
    NameMPb1,
    InfoMPb1,
    NameSPb1,
    InfoSPb1,
    PbInput,
    PbInputBit0,
    FieldCount
};

// The names written between braces in the template text; fieldOf maps a name back to its Field by
// position.
constexpr const char *kFieldNames[FieldCount] = {"Encoding",
                                                 "NS",
                                                 "XSI",
                                                 "VendorID",
                                                 "DeviceID",
                                                 "VendorName",
                                                 "ProductFamily",
                                                 "OrderNumber",
                                                 "StationName",
                                                 "Subslot1",
                                                 "NumberOfAR",
                                                 "ModuleIdent",
                                                 "MaxIO",
                                                 "MaxData",
                                                 "SlotAttr",
                                                 "Ratios",
                                                 "InputLength",
                                                 "OutputLength",
                                                 "InputText",
                                                 "OutputText",
                                                 "IDT_NAME_DAP1",
                                                 "IDT_INFO_DAP1",
                                                 "IDT_INFO_M1",
                                                 "IDT_NAME_FAP",
                                                 "IDT_INFO_FAP",
                                                 "IDT_NAME_M_PB1",
                                                 "IDT_INFO_M_PB1",
                                                 "IDT_NAME_S_PB1",
                                                 "IDT_INFO_S_PB1",
                                                 "IDT_PB_Input",
                                                 "IDT_PB_InputBit0"};

// A template line cut into literal text and the values between, with its indentation.
struct CompiledLine
{
    // Copied from the template entry and tested on every render, since whether a line is written
    // depends on the model and on the sizes.
    LineRule rule;
    // Number of tabs written before the line, from the element nesting that compiledTemplate
    // tracks.
    int depth = 0;
    QList<std::pair<QByteArray, int>> parts; // literal, then the field after it (-1: none)
};

// Exact, case-sensitive match against kFieldNames. An unknown name stops debug builds at the
// assertion; otherwise -1 comes back and the placeholder, braces included, is written as nothing.
int fieldOf(const QByteArray &name)
{
    for (int field = 0; field < FieldCount; ++field) {
        if (name == kFieldNames[field])
            return field;
    }
    Q_ASSERT_X(false, "gsdml template", name.constData());
    return -1;
}

// The template parsed once. Values sit inside attributes, so the nesting of a line is that of
// its template text: a closing tag ends an element before the line, an opening tag that the
// line does not close itself starts one after it.
const QList<CompiledLine> &compiledTemplate()
{
    // The lambda runs on the first call only, and the language makes that initialization
    // thread-safe; later renders reuse the same list.
    static const QList<CompiledLine> lines = [] {
        QList<CompiledLine> compiled;
        int depth = 0;
        for (const TemplateLine &entry : gsdmlTemplate()) {
            const QByteArray text(entry.text);
            CompiledLine line{entry.rule, 0, {}};
            qsizetype at = 0;
            // Cuts the text at each {name}, pairing the text before the brace with that field.
            // Example: ID="{VendorID}"> gives (ID=", VendorId) and then (">, -1). A line ending
            // right after } gets no trailing part, and a { without a closing } leaves the rest as
            // literal text.
            while (at < text.size()) {
                const qsizetype open = text.indexOf('{', at);
                const qsizetype close = open < 0 ? -1 : text.indexOf('}', open);
                if (close < 0) {
                    line.parts.append({text.mid(at), -1});
                    break;
                }
                line.parts.append({text.mid(at, open - at), fieldOf(text.mid(open + 1, close - open - 1))});
                at = close + 1;
            }
            // Processing instructions (<?) and declarations or comments (<!) never change the
            // depth, and neither do lines that do not start with <.
            const bool element = text.startsWith('<') && !text.startsWith("<?") && !text.startsWith("<!");
            // A closing tag lowers the depth before the line is stamped, so it lines up with its
            // opening tag. Example: <A> at depth 0 puts the next line at 1, and </A> drops back to
            // 0. The depth is counted over every template line whatever its rule, so the written
            // indentation holds only if rule-gated lines open and close their own elements.
            if (text.startsWith("</"))
                --depth;
            line.depth = depth;
            // Self-closing tags, and lines like <A>text</A> that close what they open, leave the
            // depth unchanged.
            if (element && !text.startsWith("</") && !text.endsWith("/>") && !text.contains("</"))
                ++depth;
            compiled.append(line);
        }
        return compiled;
    }();
    return lines;
}

} // namespace

// The vendor ID and vendor name come from the build settings, and so does the device ID, which is
// looked up per model type.
ProfinetIdentity identityOf(ModelType type)
{
    return {build::profinetVendorId(), build::profinetDeviceId(type), build::profinetVendorName()};
}

// True exactly for the types that have a row in kModels.
bool hasGsdml(ModelType type)
{
    return modelEntry(type) != nullptr;
}

// Joins GSDML-V2.31-, the maker name, a hyphen and nameCode, which can be spelled differently from
// productFamily; an unknown type gives an empty string.
QString gsdmlFirstPart(ModelType type)
{
    const GsdmlModel *model = modelEntry(type);
    if (!model)
        return {};
    return QStringLiteral("GSDML-V2.31-") + catalogue::makerName(type) + QLatin1Char('-') +
           QString::fromLatin1(model->nameCode);
}

// A hyphen, the date as eight digits ordered year, month, day, and .xml; an invalid QDate formats
// as an empty string, giving "-.xml".
QString gsdmlLastPart(QDate date)
{
    return QLatin1Char('-') + date.toString(QStringLiteral("yyyyMMdd")) + QStringLiteral(".xml");
}

// Rejects path separators, the other characters Windows refuses in file names, controls below
// 0x20, DEL and any "..", so the user part stays a single name inside the folder. An empty user
// part passes, and the message quotes the whole part.
Status checkUserPart(const QString &userPart)
{
    static const QString refused = QStringLiteral("/\\:*?\"<>|");
    bool bad = userPart.contains(QStringLiteral(".."));
    for (const QChar c : userPart) {
        if (refused.contains(c) || c.unicode() < 0x20 || c.unicode() == 0x7F)
            bad = true;
    }
    if (!bad)
        return Status::success();
    return makeError(
        QStringLiteral("The user part \"%1\" cannot be part of a file name: leave out / \\ : * ? \" < > |, "
                       "control characters and \"..\".")
            .arg(userPart));
}

// Checks run in order: unknown type, then user part. A user part that is blank after trimming adds
// nothing; one starting with _ is appended as is, and any other gets _ in front, untrimmed.
// Example: "line2" and "_line2" both give the first part, _line2 and the date part, while " x"
// gives "_ x".
Result<QString> gsdmlFileName(ModelType type, const QString &userPart, QDate date)
{
    if (!hasGsdml(type))
        return makeError(QStringLiteral("Model type %1 has no PROFINET GSDML file.").arg(type));
    if (const Status checked = checkUserPart(userPart); !checked)
        return checked.error();
    QString name = gsdmlFirstPart(type);
    if (!userPart.trimmed().isEmpty())
        name += userPart.startsWith(u'_') ? userPart : QLatin1Char('_') + userPart;
    return name + gsdmlLastPart(date);
}

// Dot-separated labels of 1 to 63 characters drawn from lower-case letters, digits and hyphens,
// none starting or ending with a hyphen. Example: plc-1.line2 matches; PLC, -plc, plc- and an
// empty name do not. The pattern sets no limit on the total length.
bool isValidStationName(const QString &name)
{
    static const QRegularExpression rule(
        QStringLiteral("^[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?(\\.[a-z0-9]([a-z0-9-]{0,61}[a-z0-9])?)*$"));
    return rule.match(name).hasMatch();
}

// Fails for a type without a model row, or with the loader's own error when ParGen.xml cannot be
// loaded.
Result<GsdmlValues> readGsdmlValues(ModelType type, const QString &projectFolder)
{
    const GsdmlModel *model = modelEntry(type);
    if (!model)
        return makeError(QStringLiteral("Model type %1 has no PROFINET GSDML file.").arg(type));
    const auto reader = ParGenReader::load(QDir(projectFolder).filePath(QStringLiteral("ParGen.xml")));
    if (!reader)
        return reader.error();

    GsdmlValues values;
    values.stationName = QString::fromLatin1(kSerial);
    // Only models with a stationDefault read PROFINET_NAME_STA. A value that is blank after
    // trimming gives the model default, an invalid one is an error tied to the key, and a valid
    // one is used trimmed; all other models keep SERIAL.
    if (model->stationDefault) {
        const QString station = reader->text(QStringLiteral("PROFINET_NAME_STA"), {}).trimmed();
        if (station.isEmpty()) {
            values.stationName = QString::fromLatin1(model->stationDefault);
        } else if (!isValidStationName(station)) {
            Error error(QStringLiteral("The station name \"%1\" (PROFINET_NAME_STA) is not a valid PROFINET name: "
                                       "use lower-case letters, digits, hyphens and dots, in labels of 1 to 63 "
                                       "characters that do not start or end with a hyphen.")
                            .arg(station));
            error.file = QStringLiteral("ParGen.xml");
            error.attribute = QStringLiteral("PROFINET_NAME_STA");
            return error;
        } else {
            values.stationName = station;
        }
    }
    // Sizes are read last, so a bad station name is reported before any size problem.
    if (const Status sizes = readSizes(*model, reader.value(), projectFolder, values); !sizes)
        return sizes.error();
    return values;
}

// Returns an empty array for an unknown type. Each template line is kept or dropped by its rule,
// indented with one tab per depth level, filled by joining its literals and field values, and
// ended with CRLF.
QByteArray renderGsdml(ModelType type, const GsdmlValues &values, const ProfinetIdentity &identity)
{
    const GsdmlModel *model = modelEntry(type);
    if (!model)
        return {};
    const bool layoutA = model->layout == Layout::A;
    const bool modbusMaster = isModbusMaster(type);
    const ModelTexts &texts = *model->texts;
    const int limit = maxIo(type);

    // Every value but the attribute text of {NumberOfAR} is escaped for its attribute.
    auto text = [](const char *value) { return escapeAttribute(QString::fromLatin1(value)).toUtf8(); };
    std::array<QByteArray, FieldCount> field;
    // Type 9 alone declares UTF-8; every other model declares iso-8859-1.
    field[Encoding] = type == 9 ? "UTF-8" : "iso-8859-1";
    field[Namespace] = "http://www.profibus.com/GSDML/2003/11/DeviceProfile";
    field[SchemaInstance] = "http://www.w3.org/2001/XMLSchema-instance";
    field[VendorId] = hex4(identity.vendorId).toLatin1();
    field[DeviceId] = hex4(identity.deviceId).toLatin1();
    field[VendorName] = escapeAttribute(identity.vendorName).toUtf8();
    field[ProductFamily] = text(model->productFamily);
    field[OrderNumber] = text(model->orderNumber);
    field[StationName] = escapeAttribute(values.stationName).toUtf8();
    field[Subslot1] = layoutA ? "1" : "0";
    field[NumberOfAr] = layoutA ? " NumberOfAR=\"2\"" : "";
    field[ModuleIdent] = layoutA ? "0x00000002" : "0x00000001";
    field[MaxIo] = QByteArray::number(limit);
    field[MaxData] = QByteArray::number(2 * limit);
    // Modbus masters get AllowedInSlots and the six-value ratio list; every other model gets
    // FixedInSlots and the ten-value list.
    field[SlotAttr] = modbusMaster ? "AllowedInSlots" : "FixedInSlots";
    field[Ratios] = modbusMaster ? "1 2 4 8 16 32" : "1 2 4 8 16 32 64 128 256 512";
    // Lengths are written in decimal as read; a length of 0 also drops its item line below.
    field[InputLength] = QByteArray::number(values.inputLength);
    field[OutputLength] = QByteArray::number(values.outputLength);
    field[InputText] = modbusMaster ? "IDT_Input" : "IDT_Input_1";
    field[OutputText] = modbusMaster ? "IDT_Output" : "IDT_Output_1";
    field[NameDap1] = text(texts.nameDap1);
    field[InfoDap1] = text(texts.infoDap1);
    field[InfoM1] = text(texts.infoM1);
    field[NameFap] = text(texts.nameFap);
    field[InfoFap] = text(texts.infoFap);
    field[NameMPb1] = text(texts.nameMPb1);
    field[InfoMPb1] = text(texts.infoMPb1);
    field[NameSPb1] = text(texts.nameSPb1);
    field[InfoSPb1] = text(texts.infoSPb1);
    field[PbInput] = text(texts.pbInput);
    field[PbInputBit0] = text(texts.pbInputBit0);

    static const QByteArray tabs(16, '\t');
    QByteArray bytes;
    bytes.reserve(14 * 1024);
    bytes += "\xEF\xBB\xBF";
    for (const CompiledLine &line : compiledTemplate()) {
        // Item lines are dropped for a length of 0, which only the Keys branch or the Dmx
        // direction read from a key can produce; MBus and frame-table sizes are never 0.
        switch (line.rule) {
        case LineRule::Always:
            break;
        case LineRule::InputItem:
            if (values.inputLength == 0)
                continue;
            break;
        case LineRule::OutputItem:
            if (values.outputLength == 0)
                continue;
            break;
        case LineRule::StandardTexts:
            if (modbusMaster)
                continue;
            break;
        case LineRule::ModbusMasterOnly:
            if (!modbusMaster)
                continue;
            break;
        }
        // A template line with no text gets no indentation, only the line ending.
        if (!line.parts.isEmpty())
            bytes.append(tabs.constData(), line.depth);
        for (const auto &[literal, index] : line.parts) {
            bytes += literal;
            if (index >= 0)
                bytes += field[index];
        }
        // Every line, the last included, ends with CRLF.
        bytes += "\r\n";
    }
    return bytes;
}

// The name is built first, so an unknown type or a refused user part fails before ParGen.xml is
// read; the values come next and the bytes last. The empty result renderGsdml gives for an unknown
// type cannot reach this point, because gsdmlFileName has already rejected that type.
Result<GeneratedFile> makeGsdml(ModelType type, const QString &projectFolder, QDate date, const QString &userPart,
                                const ProfinetIdentity &identity)
{
    auto name = gsdmlFileName(type, userPart, date);
    if (!name)
        return name.error();
    auto values = readGsdmlValues(type, projectFolder);
    if (!values)
        return values.error();
    return GeneratedFile{name.value(), renderGsdml(type, values.value(), identity)};
}

} // namespace tessaro::descriptions
