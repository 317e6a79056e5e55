/*
 * Holds the fixed facts about each gateway model and answers per-model questions from them. Two
 * constant tables drive the lookups. In the identity table, the row index must equal the type
 * number for types 0 to 32, with type 1018 last at index 33. The button table is indexed by the
 * StepButton value, so its rows must follow the enumeration's order. record builds its ModelRecord
 * list once from the identity rows, and the title, updater and web-link functions derive their
 * strings from that record. The remaining predicates and switches are separate lists of type
 * numbers, so a new model must be added to each one that applies.
 */
#include "project/model_catalogue.h"

#include "project/build_settings.h"

#include <QUrlQuery>

#include <algorithm>
#include <array>

namespace tessaro {

namespace {

// One row of the identity table; its strings are Latin-1 and become QStrings in record.
struct Identity
{
    ModelType type;
    // Becomes the record's pairText, the last part of the window title.
    const char *pairText;
    const char *description;
    // Becomes the record's swVersion.
    const char *version;
};

// clang-format off
constexpr std::array<Identity, 34> kIdentities{{
    {0, "PROFINET / CAN", "PROFINET / CAN - Converter", "1.107"},
    {1, "PROFINET / DeviceNet m", "PROFINET / DeviceNet Master - Converter", "1.102"},
    {2, "PROFINET / DeviceNet s", "PROFINET / DeviceNet Slave - Converter", "1.103"},
    {3, "PROFINET / PROFIBUS s", "PROFINET / PROFIBUS Slave - Converter", "1.201"},
    {4, "PROFINET / Modbus m", "PROFINET / Modbus Master - Converter", "1.807"},
    {5, "PROFINET / Modbus s", "PROFINET / Modbus Slave - Converter", "1.205"},
    {6, "PROFINET / J1939", "PROFINET / J1939 - Converter", "1.203"},
    {7, "PROFINET / NMEA 2000", "PROFINET / NMEA 2000 - Converter", "1.003"},
    {8, "PROFINET / CANopen", "PROFINET / CANopen - Converter", "1.503"},
    {9, "PROFINET / Serial", "PROFINET / Serial - Converter", "1.003"},
    {10, "PROFINET / M-Bus", "PROFINET / M-Bus - Converter", "1.305"},
    {11, "PROFINET / Modbus TCP Master", "PROFINET / Modbus TCP Master - Converter", "1.107"},
    {12, "PROFINET / Modbus TCP Slave", "PROFINET / Modbus TCP Slave - Converter", "1.104"},
    {13, "PROFINET / EtherNet/IP", "PROFINET / EtherNet/IP - Converter", "1.006"},
    {14, "PROFINET / J1939", "PROFINET / J1939 - Converter", "1.100"},
    {15, "CAN / SNMP", "CAN / SNMP - Converter", "1.202"},
    {16, "Modbus Slave / SNMP", "Modbus Slave / SNMP - Converter", "1.102"},
    {17, "Modbus TCP Slave / SNMP", "Modbus TCP Slave / SNMP - Converter", "1.100"},
    {18, "Modbus Master / SNMP", "Modbus Master / SNMP - Converter", "1.606"},
    {19, "Modbus TCP Master / SNMP", "Modbus TCP Master / SNMP - Converter", "1.503"},
    {20, "PROFINET Slave / SNMP", "PROFINET Slave / SNMP - Converter", "1.200"},
    {21, "M-Bus Master / SNMP Agent", "M-Bus Master / SNMP Agent - Converter", "1.200"},
    {22, "DMX / PROFINET", "DMX / PROFINET - Converter", "1.002"},
    {23, "PROFIBUS slave / SNMP Agent", "PROFIBUS slave / SNMP Agent - Converter", "1.000"},
    {24, "PROFINET / CANopen", "PROFINET / CANopen - Converter", "1.000"},
    {25, "PROFINET / Modbus m", "PROFINET / Modbus Master - Converter", "1.000"},
    {26, "PROFINET / Modbus s", "PROFINET / Modbus Slave - Converter", "1.000"},
    {27, "PROFINET / CAN", "PROFINET / CAN - Converter", "1.000"},
    {28, "PROFINET / NMEA 2000", "PROFINET / NMEA 2000 - Converter", "1.000"},
    {29, "DMX / PROFINET", "DMX / PROFINET - Converter", "1.000"},
    {30, "Modbus Master / SNMP Agent", "Modbus Master / SNMP Agent - Converter", "1.001"},
    {31, "Ethernet / PROFINET", "Ethernet / PROFINET - Converter", "1.002"},
    {32, "J1939 / SNMP Agent", "J1939 / SNMP Agent - Converter", "1.000"},
    {1018, "Modbus Master / SNMP", "Modbus Master / SNMP - Converter", "1.606"},
}};

// Row i must describe StepButton value i; the 27 rows match the enumeration's 27 members. Rows
// with textEntry -1 take their caption from fixedCaption instead of the text table.
constexpr std::array<StepButtonInfo, 27> kButtons{{
    {StepButton::New, "Btn_New", 17, nullptr},
    {StepButton::Open, "Btn_Open", 18, nullptr},
    {StepButton::PrmGen, "Btn_Prm_Gen", 19, nullptr},
    {StepButton::CanRecFrame, "Btn_CAN_Rec_Frame", 22, nullptr},
    {StepButton::CanSendFrame, "Btn_CAN_Send_Frame", 23, nullptr},
    {StepButton::CanRecInfo, "Btn_CAN_Rec_Info", 24, nullptr},
    {StepButton::CanSendInfo, "Btn_CAN_Send_Info", 25, nullptr},
    {StepButton::DNetNet, "Btn_DNet_Net", 26, nullptr},
    {StepButton::DNetOffset, "Btn_DNet_Offset", 27, nullptr},
    {StepButton::ModMSetAccess, "Btn_ModM_SetAccess", 28, nullptr},
    {StepButton::J1939RecFrame, "Btn_J1939_Rec_Frame", 29, nullptr},
    {StepButton::J1939SendFrame, "Btn_J1939_Send_Frame", 30, nullptr},
    {StepButton::NmeaRecFrame, "Btn_NMEA_Rec_Frame", 31, nullptr},
    {StepButton::NmeaSendFrame, "Btn_NMEA_Send_Frame", 32, nullptr},
    {StepButton::SdoServerCANopen, "Btn_SDO_Server_CANopen", 33, nullptr},
    {StepButton::SdoClientCANopen, "Btn_SDO_Client_CANopen", 34, nullptr},
    {StepButton::PdoCANopen, "Btn_PDO_CANopen", 35, nullptr},
    {StepButton::NodeGuardCANopen, "Btn_NodeGuard_CANopen", -1, "Set Node Guarding"},
    {StepButton::ReStartDevicesCANopen, "Btn_ReStart_Devices_CANopen", -1, "ReStart Devices"},
    {StepButton::MBus, "Btn_MBus", 36, nullptr},
    {StepButton::ProfibusGsd, "Btn_PROFIBUS_GSD", 37, nullptr},
    {StepButton::ProfinetXml, "Btn_PROFINET_XML", 21, nullptr},
    {StepButton::CANopenEds, "Btn_CANopen_EDS", 899, nullptr},
    {StepButton::DmxDefault, "Btn_DMX_Default", 940, nullptr},
    {StepButton::SnmpTrap, "Btn_SNMP_Trap", 961, nullptr},
    {StepButton::SnmpMib, "Btn_SNMP_MIB", 962, nullptr},
    {StepButton::CreateBin, "Btn_CreateBin", 20, nullptr},
}};
// clang-format on

bool inList(ModelType type, std::initializer_list<ModelType> types)
{
    // Linear search, which is enough for these short literal lists.
    return std::find(types.begin(), types.end(), type) != types.end();
}

using B = StepButton;
using Middle = QList<QList<StepButton>>;

// The rows between "Set Communication" and "Update Device".
Middle middleSteps(ModelType type)
{
    // Each inner list is one row of one or two buttons, and steps numbers these rows after the two
    // fixed rows. Types that share a case get identical rows, and a type not listed gets no middle
    // rows at all.
    switch (type) {
    case 0:
    case 27:
        return {{B::CanRecFrame, B::CanRecInfo}, {B::CanSendFrame, B::CanSendInfo}, {B::ProfinetXml}};
    case 1:
        return {{B::DNetNet, B::DNetOffset}, {B::ProfinetXml}};
    case 2:
    case 5:
    case 9:
    case 12:
    case 13:
    case 26:
    case 31:
        return {{B::ProfinetXml}};
    case 3:
        return {{B::ProfinetXml, B::ProfibusGsd}};
    case 4:
    case 25:
    case 11:
        return {{B::ModMSetAccess}, {B::ProfinetXml}};
    case 6:
    case 14:
        return {{B::J1939RecFrame}, {B::J1939SendFrame}, {B::ProfinetXml}};
    case 7:
    case 28:
        return {{B::NmeaRecFrame}, {B::NmeaSendFrame}, {B::ProfinetXml}};
    case 8:
        // Type 8 has the node-guarding and restart rows that type 24 lacks; both end with the XML
        // and EDS pair on one row.
        return {{B::SdoServerCANopen}, {B::SdoClientCANopen},      {B::PdoCANopen},
                {B::NodeGuardCANopen}, {B::ReStartDevicesCANopen}, {B::ProfinetXml, B::CANopenEds}};
    case 24:
        return {{B::SdoServerCANopen}, {B::SdoClientCANopen}, {B::PdoCANopen}, {B::ProfinetXml, B::CANopenEds}};
    case 10:
        return {{B::MBus}, {B::ProfinetXml}};
    case 15:
        return {{B::CanRecFrame, B::CanRecInfo}, {B::CanSendFrame, B::CanSendInfo}, {B::SnmpTrap}, {B::SnmpMib}};
    case 16:
    case 17:
        return {{B::SnmpTrap}, {B::SnmpMib}};
    case 18:
    case 30:
    case 1018:
    case 19:
        return {{B::ModMSetAccess}, {B::SnmpTrap}, {B::SnmpMib}};
    case 20:
        return {{B::SnmpTrap}, {B::ProfinetXml}, {B::SnmpMib}};
    case 21:
        return {{B::MBus}};
    case 22:
    case 29:
        return {{B::DmxDefault}, {B::ProfinetXml}};
    case 23:
        return {{B::ProfibusGsd}};
    case 32:
        return {{B::J1939RecFrame}, {B::J1939SendFrame}, {B::SnmpTrap}, {B::SnmpMib}};
    default:
        return {};
    }
}

} // namespace

const StepButtonInfo &stepButtonInfo(StepButton button)
{
    // The enum value is the array index, so kButtons must keep one row per enumerator in the same
    // order.
    return kButtons[static_cast<std::size_t>(button)];
}

namespace catalogue {

const QList<ModelType> &allModelTypes()
{
    // Built once from the identity rows, so the order is 0 to 32 followed by 1018.
    static const QList<ModelType> types = [] {
        QList<ModelType> list;
        for (const Identity &identity : kIdentities)
            list.append(identity.type);
        return list;
    }();
    return types;
}

bool isValidModelType(ModelType type)
{
    // Accepts exactly the types of the identity table.
    return (type >= 0 && type <= 32) || type == 1018;
}

const ModelRecord &record(ModelType type)
{
    // The list is built on the first call and never changes, so the returned references stay valid
    // for the rest of the program.
    static const QList<ModelRecord> records = [] {
        QList<ModelRecord> list;
        for (const Identity &identity : kIdentities) {
            ModelRecord r;
            r.type = identity.type;
            r.pairText = QString::fromLatin1(identity.pairText);
            r.description = QString::fromLatin1(identity.description);
            r.swVersion = QString::fromLatin1(identity.version);
            if (identity.type == 1018) {
                // The OEM edition has fixed configurator and device codes and leaves manualCode
                // empty.
                r.modelNumber = QStringLiteral("K1018");
                r.configuratorCode = QStringLiteral("GW-K1018 Desktop");
                r.deviceCode = QStringLiteral("GW-K1018 Desktop");
            } else {
                // The type is zero-padded to two digits: type 3 gives K03, and then CF-K03, GW-K03
                // and UM-K03.
                r.modelNumber = QStringLiteral("K%1").arg(identity.type, 2, 10, QLatin1Char('0'));
                r.configuratorCode = QStringLiteral("CF-") + r.modelNumber;
                r.deviceCode = QStringLiteral("GW-") + r.modelNumber;
                r.manualCode = QStringLiteral("UM-") + r.modelNumber;
            }
            list.append(r);
        }
        return list;
    }();
    // The index equals the type for 0 to 32 because of the table order. 1018 sits at index 33, and
    // any invalid type reads index 1, the record of type 1.
    const qsizetype index = isValidModelType(type) ? (type == 1018 ? 33 : type) : 1;
    return records[index];
}

bool isSnmpAgentModel(ModelType type)
{
    return inList(type, {15, 16, 17, 18, 19, 21, 23, 30, 32, 1018});
}

bool isTunnellingPortModel(ModelType type)
{
    return inList(type, {0, 4, 8, 15, 24, 25, 27});
}

bool isOemEdition(ModelType type)
{
    return type == 1018;
}

QString makerName(ModelType type)
{
    return isOemEdition(type) ? QStringLiteral("Brakvel") : QStringLiteral("Varnel");
}

QString windowTitle(ModelType type)
{
    // An invalid type takes the record of type 1, while makerName still judges the type itself.
    const ModelRecord &r = record(type);
    return makerName(type) + QStringLiteral(" - Tessaro ") + r.configuratorCode + QStringLiteral(" - ") + r.pairText +
           QLatin1Char(' ');
}

QList<StepRow> steps(ModelType type)
{
    QList<StepRow> rows;
    // Rows 1 and 2 are the same for every model.
    rows.append({1, {B::New, B::Open}});
    rows.append({2, {B::PrmGen}});
    for (const QList<StepButton> &buttons : middleSteps(type))
        rows.append({static_cast<int>(rows.size()) + 1, buttons});
    // CreateBin is always the last row, so a type with no middle rows gets it as step 3.
    rows.append({static_cast<int>(rows.size()) + 1, {B::CreateBin}});
    return rows;
}

bool hasScanDecode(ModelType type)
{
    return type == 10 || type == 21;
}

bool hasMakerLink(ModelType type)
{
    return !isOemEdition(type);
}

QStringList projectFiles(ModelType type)
{
    // The two common files come first for every model; model-specific files are appended after
    // them in the order of the tests below.
    QStringList files{QStringLiteral("ParGen.xml"), QStringLiteral("SNMP_Trap.xml")};
    // Type 15 gets the CAN frame files here and no other model-specific file.
    if (inList(type, {0, 15, 27}))
        files << QStringLiteral("CAN_Rec_Frames.xml") << QStringLiteral("CAN_Send_Frames.xml")
              << QStringLiteral("CAN_Rec_Info.xml") << QStringLiteral("CAN_Send_Info.xml");
    if (type == 1)
        files << QStringLiteral("DNETM_Net.xml") << QStringLiteral("DNETM_DefOff.xml");
    if (inList(type, {4, 18, 25, 30, 1018}))
        files << QStringLiteral("ModbusM_SetAccess.xml");
    if (inList(type, {6, 14, 32}))
        files << QStringLiteral("J1939_Rec_Frames.xml") << QStringLiteral("J1939_Send_Frames.xml");
    if (inList(type, {7, 28}))
        files << QStringLiteral("NMEA_Rec_Frames.xml") << QStringLiteral("NMEA_Send_Frames.xml");
    if (inList(type, {8, 24}))
        files << QStringLiteral("SDO_Server_CANopen.xml") << QStringLiteral("SDO_Client_CANopen.xml")
              << QStringLiteral("PDO_CANopen.xml") << QStringLiteral("ReStart_CANopen.xml")
              << QStringLiteral("NodeGuard.xml");
    if (inList(type, {10, 21}))
        files << QStringLiteral("M_Bus.xml");
    if (inList(type, {11, 19}))
        files << QStringLiteral("ModbusTCPM_SetAccess.xml");
    if (inList(type, {22, 29}))
        files << QStringLiteral("DMX_Default_Values.xml");
    return files;
}

UpdateVariant updateVariant(ModelType type)
{
    // The type lists do not overlap, so the order of the tests does not change the result. Every
    // type not listed, including invalid ones, gets StandardJob.
    if (inList(type, {0, 7, 14, 24}))
        return UpdateVariant::CommandLineBinFolder;
    if (inList(type, {1, 2, 3, 4, 5, 22, 23}))
        return UpdateVariant::CommandLineBankFile;
    if (inList(type, {16, 17, 18, 19}))
        return UpdateVariant::MapDependentJob;
    if (type == 1018)
        return UpdateVariant::OemJob;
    if (inList(type, {10, 21}))
        return UpdateVariant::TwoBoardJob;
    if (inList(type, {29, 31}))
        return UpdateVariant::NewBootJob;
    return UpdateVariant::StandardJob;
}

QString updaterProgram(ModelType type)
{
    switch (updateVariant(type)) {
    case UpdateVariant::CommandLineBinFolder:
    case UpdateVariant::CommandLineBankFile:
        // The name follows the record's model number: type 3 gives TCP_K03_Update.exe.
        return QStringLiteral("TCP_") + record(type).modelNumber + QStringLiteral("_Update.exe");
    case UpdateVariant::OemJob:
        return QStringLiteral("Ethernet_Update_BV.exe");
    default:
        // Covers the standard, map-dependent, two-board and new-boot jobs.
        return QStringLiteral("Ethernet_Update.exe");
    }
}

int scanDeviceCode(ModelType type)
{
    // Only the two scan-and-decode types have a non-zero code; every other type gives 0.
    if (type == 10)
        return 11;
    if (type == 21)
        return 20;
    return 0;
}

QUrl makerWebPage(ModelType type)
{
    // The OEM edition gets an empty QUrl.
    if (!hasMakerLink(type))
        return {};
    QUrl url(build::makerHost() + QStringLiteral("/HOME/default.asp"));
    QUrlQuery query;
    // Type 5 gives the maker host followed by /HOME/default.asp?frompg=CF-K05.
    query.addQueryItem(QStringLiteral("frompg"), record(type).configuratorCode);
    url.setQuery(query);
    return url;
}

QUrl downloadPage(ModelType type)
{
    QUrl url(build::makerHost() + QStringLiteral("/Home/download/download.asp"));
    // Unlike makerWebPage, this has no OEM check, so type 1018 also gets a page whose anchor is
    // its device code.
    url.setFragment(record(type).deviceCode);
    return url;
}

QString makerLinkText()
{
    // Forwards the configured link text unchanged.
    return build::makerLinkText();
}

} // namespace catalogue
} // namespace tessaro
