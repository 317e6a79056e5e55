#pragma once

#include "mbus/mbus_editor.h"
#include "tables/table_grid.h"

#include <memory>

namespace tessaro::tables {
class TF_Rec_Info;
class TF_Sen_Info;
class TFCAN_Rec_Frames;
class TFCAN_Send_Frame;
class TFDefOffset;
class TFDmxDefault;
class TFDNet;
class TableWindow;
class TFSNMP_Trap_Access;
class TFNodeGuard;
class TFPDO_CANopen;
class TFReStart_Devices;
class TFSDO_Client_CANopen;
class TFSDO_Server_CANopen;
} // namespace tessaro::tables

namespace tessaro::mbus {
class TFMeter_Bus;
class TFSNMP_Trap_Access_MBus;
class TFScanDecode;
} // namespace tessaro::mbus

namespace tessaro {

class DescriptionSteps;
class FileDialogs;
class Notifier;
class Session;
class TFAbout;
class TFAdvanceFunctions;
class TFBootTCP;
class TFNewProject;
class TFOpenProject;
class TFParGen;
class TFProfinetFileName;
class TFSoftOptions;
class TFTessaroFirmWare;
class UpdateService;

// Every window of the desktop program, created once in start-up order (the main window
// first) and wired to the main window's steps. They live until the set is destroyed.
class WindowSet
{
public:
    // Windows ask through notifier for message boxes and through fileDialogs for files.
    WindowSet(Session &session, Notifier &notifier, FileDialogs &fileDialogs);
    // With the real file dialogs.
    WindowSet(Session &session, Notifier &notifier);
    ~WindowSet();
    WindowSet(const WindowSet &) = delete;
    WindowSet &operator=(const WindowSet &) = delete;

    TFTessaroFirmWare &mainWindow() const { return *m_main; }
    TFNewProject &newProject() const { return *m_newProject; }
    TFOpenProject &openProject() const { return *m_openProject; }
    TFAbout &about() const { return *m_about; }
    TFParGen &parGen() const { return *m_parGen; }
    TFSoftOptions &softOptions() const { return *m_softOptions; }
    TFAdvanceFunctions &advanceFunctions() const { return *m_advanceFunctions; }
    UpdateService &updateService() const { return *m_updateService; }
    TFBootTCP &bootTcp() const { return *m_bootTcp; }
    tables::TFDNet &deviceNetNetwork() const { return *m_dnet; }
    tables::TF_Rec_Info &canReceiveMapping() const { return *m_recInfo; }
    tables::TF_Sen_Info &canSendMapping() const { return *m_senInfo; }
    tables::TFCAN_Rec_Frames &canReceiveFrames() const { return *m_canRecFrames; }
    tables::TFCAN_Send_Frame &canSendFrames() const { return *m_canSendFrame; }
    tables::TFDefOffset &deviceNetOffsets() const { return *m_defOffset; }
    // The Modbus master (serial or TCP) and DMX tables; null on models without them.
    tables::TableWindow *modbusAccess() const { return m_modbusAccess; }
    tables::TFDmxDefault *dmxDefault() const { return m_dmxDefault; }
    TFProfinetFileName &profinetFileName() const { return *m_profinetFileName; }
    // The J1939 or NMEA 2000 receive and transmit windows; null on the other models.
    tables::TableWindow *frameReceive() const { return m_frameReceive; }
    tables::TableWindow *frameTransmit() const { return m_frameTransmit; }
    tables::TFSNMP_Trap_Access &snmpTrapAccess() const { return *m_snmpTrapAccess; }
    tables::TFPDO_CANopen &canopenPdo() const { return *m_pdoCanopen; }
    tables::TFSDO_Client_CANopen &canopenSdoClient() const { return *m_sdoClientCanopen; }
    tables::TFSDO_Server_CANopen &canopenSdoServer() const { return *m_sdoServerCanopen; }
    tables::TFReStart_Devices &canopenRestart() const { return *m_restartDevices; }
    tables::TFNodeGuard &canopenNodeGuard() const { return *m_nodeGuard; }
    // The M-Bus network window of model types 10 and 21; null on the others.
    mbus::TFMeter_Bus *meterBus() const { return m_meterBus; }
    // Its SNMP access table on model type 21; null on the others.
    mbus::TFSNMP_Trap_Access_MBus *snmpAccessMBus() const { return m_snmpAccessMBus; }
    // The scan window of the models with "Scan & Decode"; null on the others.
    mbus::TFScanDecode *scanDecode() const { return m_scanDecode; }

private:
    void build(Session &session, Notifier &notifier, FileDialogs &fileDialogs);
    void addFrameWindows(Session &session);

    // Shared by every table window: a row copied in one can be pasted only where it was copied.
    tables::RowClipboard m_clipboard;
    std::unique_ptr<FileDialogs> m_ownFileDialogs; // the real dialogs when none were handed in
    // The check for a newer configurator that the main window's timer and the options window
    // share; it outlives both.
    std::unique_ptr<UpdateService> m_updateService;
    // Copy Variable / Copy Node of the M-Bus network window, kept for the program's life.
    mbus::MBusClipboard m_mbusClipboard;
    std::unique_ptr<TFTessaroFirmWare> m_main;
    std::unique_ptr<DescriptionSteps> m_descriptionSteps;
    // Owned by the main window, their parent.
    TFNewProject *m_newProject = nullptr;
    TFOpenProject *m_openProject = nullptr;
    TFAbout *m_about = nullptr;
    TFParGen *m_parGen = nullptr;
    TFSoftOptions *m_softOptions = nullptr;
    TFAdvanceFunctions *m_advanceFunctions = nullptr;
    TFBootTCP *m_bootTcp = nullptr;
    tables::TF_Rec_Info *m_recInfo = nullptr;
    tables::TF_Sen_Info *m_senInfo = nullptr;
    tables::TFCAN_Rec_Frames *m_canRecFrames = nullptr;
    tables::TFCAN_Send_Frame *m_canSendFrame = nullptr;
    tables::TFDefOffset *m_defOffset = nullptr;
    tables::TFDNet *m_dnet = nullptr;
    tables::TableWindow *m_modbusAccess = nullptr;
    tables::TFDmxDefault *m_dmxDefault = nullptr;
    TFProfinetFileName *m_profinetFileName = nullptr;
    tables::TableWindow *m_frameReceive = nullptr;
    tables::TableWindow *m_frameTransmit = nullptr;
    tables::TFSNMP_Trap_Access *m_snmpTrapAccess = nullptr;
    tables::TFPDO_CANopen *m_pdoCanopen = nullptr;
    tables::TFSDO_Client_CANopen *m_sdoClientCanopen = nullptr;
    tables::TFSDO_Server_CANopen *m_sdoServerCanopen = nullptr;
    tables::TFReStart_Devices *m_restartDevices = nullptr;
    tables::TFNodeGuard *m_nodeGuard = nullptr;
    mbus::TFMeter_Bus *m_meterBus = nullptr;
    mbus::TFSNMP_Trap_Access_MBus *m_snmpAccessMBus = nullptr;
    mbus::TFScanDecode *m_scanDecode = nullptr;
};

} // namespace tessaro
