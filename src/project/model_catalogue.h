#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace tessaro {

// Signed 32-bit number naming a gateway model: 0 to 32 or 1018.
using ModelType = qint32;

// The buttons of the main window's step rows.
enum class StepButton {
    New,
    Open,
    PrmGen,
    CanRecFrame,
    CanSendFrame,
    CanRecInfo,
    CanSendInfo,
    DNetNet,
    DNetOffset,
    ModMSetAccess,
    J1939RecFrame,
    J1939SendFrame,
    NmeaRecFrame,
    NmeaSendFrame,
    SdoServerCANopen,
    SdoClientCANopen,
    PdoCANopen,
    NodeGuardCANopen,
    ReStartDevicesCANopen,
    MBus,
    ProfibusGsd,
    ProfinetXml,
    CANopenEds,
    DmxDefault,
    SnmpTrap,
    SnmpMib,
    CreateBin,
};

struct StepButtonInfo
{
    StepButton button;
    const char *objectName;   // Btn_New, Btn_Prm_Gen, ...
    int textEntry;            // text table entry of the caption, -1 when the caption is fixed
    const char *fixedCaption; // English caption used in every language when textEntry is -1
};
const StepButtonInfo &stepButtonInfo(StepButton button);

// One visible row of the main window: the step number and its one or two buttons.
struct StepRow
{
    int step = 0;
    QList<StepButton> buttons;
};

enum class UpdateVariant {
    CommandLineBinFolder, // updater gets the project's bin folder
    CommandLineBankFile,  // updater gets bin/bank.bin
    StandardJob,          // Ethernet_Update.xml, one protection code
    MapDependentJob,      // standard job whose firmware depends on the SNMP map type
    OemJob,               // standard job of the OEM edition (firmware of type 18)
    TwoBoardJob,          // two processor boards (M-Bus models)
    NewBootJob,           // newer boot loader addresses
};

struct ModelRecord
{
    ModelType type = -1;
    QString modelNumber;      // K01
    QString configuratorCode; // CF-K01
    QString deviceCode;       // GW-K01
    QString manualCode;       // UM-K01 (empty for the OEM edition)
    QString pairText;
    QString description;
    QString swVersion; // 1.102
};

// Read-only lookups of every per-model fact of the shell, keyed on the model type.
namespace catalogue {

const QList<ModelType> &allModelTypes();
bool isValidModelType(ModelType type);
// Record of a valid model type; the record of type 1 for anything else (callers check first).
const ModelRecord &record(ModelType type);

bool isSnmpAgentModel(ModelType type);
bool isTunnellingPortModel(ModelType type);
bool isOemEdition(ModelType type); // 1018

// "Varnel", or "Brakvel" for the OEM edition.
QString makerName(ModelType type);
// "Varnel - Tessaro CF-K01 - PROFINET / DeviceNet m " (always one trailing blank).
QString windowTitle(ModelType type);
QList<StepRow> steps(ModelType type);
// Whether "Scan & Decode" is shown in the header (types 10 and 21).
bool hasScanDecode(ModelType type);
bool hasMakerLink(ModelType type);

// File names of the project, ParGen.xml and SNMP_Trap.xml first.
QStringList projectFiles(ModelType type);

UpdateVariant updateVariant(ModelType type);
// File name of the external updater started by the update job.
QString updaterProgram(ModelType type);

int scanDeviceCode(ModelType type);
constexpr int scanFormKind()
{
    return 0;
}

// Maker web page with frompg=<configurator code>; empty for the OEM edition.
QUrl makerWebPage(ModelType type);
// Download page with the anchor #<device code>.
QUrl downloadPage(ModelType type);
QString makerLinkText();

} // namespace catalogue
} // namespace tessaro
