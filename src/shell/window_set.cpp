/*
 * Creates the program's windows once. The main window is held by unique_ptr, and every other
 * window gets it as Qt parent and is kept here as a raw pointer. build wires each window to a
 * main-window step through closures that capture this, so members are read at click time. The
 * model type decides which optional windows exist. Their steps, and their entries in the language
 * list, are installed only when the pointer is non-null. The two constructors differ only in
 * whether the FileDialogs object is owned here or supplied by the caller.
 */
#include "shell/window_set.h"

#include "compiler/compiler.h"
#include "descriptions/description_steps.h"
#include "descriptions/profinet_file_name_dialog.h"
#include "devcomm/advanced_functions_window.h"
#include "devcomm/ethernet_update_window.h"
#include "devcomm/software_options.h"
#include "devcomm/update_check.h"
#include "mbus/mbus_network.h"
#include "mbus/mbus_snmp_access_window.h"
#include "mbus/meter_bus_window.h"
#include "mbus/scan_decode_window.h"
#include "params/par_gen_window.h"
#include "project/build_settings.h"
#include "project/model_catalogue.h"
#include "project/session.h"
#include "shell/about_window.h"
#include "shell/main_window.h"
#include "shell/new_project_dialog.h"
#include "shell/open_project_dialog.h"
#include "tables/can/can_frame_windows.h"
#include "tables/can/can_mapping_window.h"
#include "tables/canopen/canopen_windows.h"
#include "tables/devicenet/devicenet_network_window.h"
#include "tables/devicenet/devicenet_offsets_window.h"
#include "tables/dmx/dmx_default_window.h"
#include "tables/frame_groups/frame_group_tables.h"
#include "tables/j1939/j1939_frame_windows.h"
#include "tables/modbus/modbus_access_windows.h"
#include "tables/nmea/nmea_frame_windows.h"
#include "tables/snmp/snmp_trap_window.h"
#include "widgets/file_dialogs.h"

namespace tessaro {

// m_ownFileDialogs is built in the initialiser list, so it already exists when build takes a
// reference to it.
WindowSet::WindowSet(Session &session, Notifier &notifier)
    : m_ownFileDialogs(std::make_unique<FileDialogs>()),
      m_updateService(std::make_unique<UpdateService>(session.modelType(), build::updateServiceHost())),
      m_main(std::make_unique<TFTessaroFirmWare>(session, notifier))
{
    build(session, notifier, *m_ownFileDialogs);
}

// m_ownFileDialogs stays null here, so the caller's fileDialogs must outlive the set; build hands
// that reference to DescriptionSteps and the M-Bus window.
WindowSet::WindowSet(Session &session, Notifier &notifier, FileDialogs &fileDialogs)
    : m_updateService(std::make_unique<UpdateService>(session.modelType(), build::updateServiceHost())),
      m_main(std::make_unique<TFTessaroFirmWare>(session, notifier))
{
    build(session, notifier, fileDialogs);
}

void WindowSet::build(Session &session, Notifier &notifier, FileDialogs &fileDialogs)
{
    TFTessaroFirmWare *main = m_main.get();

    // The remaining windows in start-up order. Windows of later steps join here: create the
    // window with the main window as parent, attach its step with setStepAction (or
    // setCreateBinActions / setScanDecodeAction), and list it with addLanguageWindow when its
    // texts follow a language change.
    m_newProject = new TFNewProject(session, notifier, main);
    // Each window created with main as parent is deleted by the main window, not by the raw
    // pointer kept here.
    m_openProject = new TFOpenProject(session, main);
    m_about = new TFAbout(session.modelType(), main);
    m_parGen = new TFParGen(session, notifier, main);
    m_bootTcp = new TFBootTCP(session, notifier, main);
    m_recInfo = new tables::TF_Rec_Info(session, main);
    m_senInfo = new tables::TF_Sen_Info(session, main);
    m_canRecFrames = new tables::TFCAN_Rec_Frames(session, m_clipboard, main);
    m_canSendFrame = new tables::TFCAN_Send_Frame(session, m_clipboard, main);
    m_defOffset = new tables::TFDefOffset(session, m_clipboard, main);
    m_dnet = new tables::TFDNet(session, m_clipboard, main);
    m_profinetFileName = new TFProfinetFileName(session, notifier, main);
    const ModelType type = session.modelType();
    // m_modbusAccess is typed as the TableWindow base so that both the serial and the TCP table,
    // created at 330, can serve the one ModMSetAccess step.
    if (type == 4 || type == 25 || type == 18 || type == 30 || type == 1018)
        m_modbusAccess = new tables::TFSetModbusAccess(session, m_clipboard, main);
    m_softOptions = new TFSoftOptions(session, notifier, main);
    if (type == 11 || type == 19)
        m_modbusAccess = new tables::TFSetModbusTcpAccess(session, m_clipboard, main);
    m_pdoCanopen = new tables::TFPDO_CANopen(session, m_clipboard, main);
    m_sdoClientCanopen = new tables::TFSDO_Client_CANopen(session, m_clipboard, main);
    m_sdoServerCanopen = new tables::TFSDO_Server_CANopen(session, m_clipboard, main);
    m_restartDevices = new tables::TFReStart_Devices(session, m_clipboard, main);
    m_nodeGuard = new tables::TFNodeGuard(session, m_clipboard, main);
    m_advanceFunctions = new TFAdvanceFunctions(session, notifier, main);
    addFrameWindows(session);
    m_snmpTrapAccess = new tables::TFSNMP_Trap_Access(session, m_clipboard, main);
    if (type == 22 || type == 29)
        m_dmxDefault = new tables::TFDmxDefault(session, m_clipboard, main);
    if (session.modelType() == 10 || session.modelType() == 21)
        m_meterBus = new mbus::TFMeter_Bus(session, notifier, m_mbusClipboard, main);
    if (catalogue::hasScanDecode(session.modelType()))
        m_scanDecode = new mbus::TFScanDecode(session, notifier, main);
    if (session.modelType() == 21) {
        // Parented to the meter bus window rather than to main. m_meterBus is non-null here
        // because type 21 is one of the types that create it at 342. The closure lets the M-Bus
        // window edit SNMP rows without knowing the table's type.
        m_snmpAccessMBus = new mbus::TFSNMP_Trap_Access_MBus(session, m_clipboard, m_meterBus);
        m_meterBus->setSnmpAccessEditor(
            [this](const QList<QStringList> &rows) { return m_snmpAccessMBus->editRows(rows); });
    }

    // From here each closure captures this and dereferences its member only when the step is
    // clicked.
    main->setProjectDialogs(m_newProject, m_openProject);
    main->setAboutWindow(m_about);
    main->setStepAction(StepButton::PrmGen, [this] { m_parGen->exec(); });
    main->setStepAction(StepButton::CanRecFrame, [this] { m_canRecFrames->exec(); });
    main->setStepAction(StepButton::CanSendFrame, [this] { m_canSendFrame->exec(); });
    main->setStepAction(StepButton::CanRecInfo, [this] { m_recInfo->exec(); });
    main->setStepAction(StepButton::CanSendInfo, [this] { m_senInfo->exec(); });
    main->setStepAction(StepButton::DNetNet, [this] { m_dnet->exec(); });
    main->setStepAction(StepButton::DNetOffset, [this] { m_defOffset->exec(); });
    // Models without the window get no action for this step, so the null pointer is never called.
    if (m_modbusAccess)
        main->setStepAction(StepButton::ModMSetAccess, [this] { m_modbusAccess->exec(); });
    if (m_dmxDefault)
        main->setStepAction(StepButton::DmxDefault, [this] { m_dmxDefault->exec(); });
    // Made only now because it takes a reference to m_profinetFileName, which must already exist.
    m_descriptionSteps = std::make_unique<DescriptionSteps>(session, notifier, fileDialogs, *m_profinetFileName, main);
    main->setStepAction(StepButton::ProfinetXml, [this] { m_descriptionSteps->profinetXml(); });
    main->setStepAction(StepButton::ProfibusGsd, [this] { m_descriptionSteps->profibusGsd(); });
    main->setStepAction(StepButton::SnmpTrap, [this] { m_snmpTrapAccess->exec(); });
    main->setStepAction(StepButton::SnmpMib, [this] { m_descriptionSteps->snmpMib(); });
    main->setStepAction(StepButton::SdoServerCANopen, [this] { m_sdoServerCanopen->exec(); });
    main->setStepAction(StepButton::SdoClientCANopen, [this] { m_sdoClientCanopen->exec(); });
    main->setStepAction(StepButton::PdoCANopen, [this] { m_pdoCanopen->exec(); });
    main->setStepAction(StepButton::NodeGuardCANopen, [this] { m_nodeGuard->exec(); });
    main->setStepAction(StepButton::ReStartDevicesCANopen, [this] { m_restartDevices->exec(); });
    main->setStepAction(StepButton::CANopenEds, [this] { m_descriptionSteps->canopenEds(); });
    if (m_meterBus) {
        m_meterBus->setFileDialogs(&fileDialogs);
        main->setStepAction(StepButton::MBus, [this] { m_meterBus->exec(); });
    }
    if (m_scanDecode) {
        // The window keeps the language it was created with: it is not listed for changes.
        main->setScanDecodeAction([this, &session] {
            m_scanDecode->setTarget(catalogue::scanDeviceCode(session.modelType()),
                                    session.project().filePath(mbus::kNetworkFileName), 0);
            m_scanDecode->exec();
        });
    }
    // "Update Device" stays disabled with its hint on models whose bank layouts are still missing.
    if (compiler::missingLayouts(session.modelType()).isEmpty()) {
        // The first closure builds the banks for the current project and returns the first error,
        // from either Compile or WriteBanks. On success it writes the banks to the project's bin
        // folder. The second closure opens the TCP boot window.
        main->setCreateBinActions(
            [&session]() -> Status {
                const auto banks = compiler::Compile(session.modelType(), session.project());
                if (!banks)
                    return banks.error();
                return compiler::WriteBanks(banks.value(), session.project().binFolder());
            },
            [this] { m_bootTcp->exec(); });
    }
    // Returns true only when the options dialog was closed as accepted.
    main->setOptionsAction([this] { return m_softOptions->exec() == QDialog::Accepted; });
    // A language chosen in the options window is handed to the main window, which holds the list
    // of language windows.
    m_softOptions->setLanguageChangedHandler([main] { main->changeLanguage(); });
    m_softOptions->setUpdateService(m_updateService.get());
    m_softOptions->setAdvancedFunctionsAction([this] { m_advanceFunctions->exec(); });
    // Adapts the service's asynchronous check to a plain bool callback: done receives
    // result.isUpdate(). The raw service pointer stays valid because m_updateService is declared
    // before m_main and so is destroyed after it.
    main->setUpdateCheck([service = m_updateService.get()](std::function<void(bool)> done) {
        service->check([done = std::move(done)](const UpdateCheckResult &result) { done(result.isUpdate()); });
    });

    main->addLanguageWindow(m_newProject);
    main->addLanguageWindow(m_openProject);
    main->addLanguageWindow(m_parGen);
    main->addLanguageWindow(m_bootTcp);
    main->addLanguageWindow(m_recInfo);
    main->addLanguageWindow(m_senInfo);
    main->addLanguageWindow(m_canRecFrames);
    main->addLanguageWindow(m_canSendFrame);
    main->addLanguageWindow(m_defOffset);
    main->addLanguageWindow(m_dnet);
    // The DMX table keeps the language the program started with.
    if (m_modbusAccess)
        main->addLanguageWindow(m_modbusAccess);
    // The Modbus entry above is guarded because the pointer is null on models without that table.
    main->addLanguageWindow(m_profinetFileName);
    main->addLanguageWindow(m_pdoCanopen);
    main->addLanguageWindow(m_sdoClientCanopen);
    main->addLanguageWindow(m_sdoServerCanopen);
    main->addLanguageWindow(m_restartDevices);
    main->addLanguageWindow(m_nodeGuard);
    main->addLanguageWindow(m_softOptions);
    main->addLanguageWindow(m_advanceFunctions);
    main->addLanguageWindow(m_snmpTrapAccess);
    if (m_meterBus)
        main->addLanguageWindow(m_meterBus);
    if (m_snmpAccessMBus)
        main->addLanguageWindow(m_snmpAccessMBus);

    // The table windows ask through the same notifier as every other window.
    for (tables::TableWindow *window : main->findChildren<tables::TableWindow *>())
        window->setNotifier(&notifier);
    // findChildren searches recursively, so windows parented to another window, such as the M-Bus
    // SNMP table, are reached too. This loop must run after every window, including those from
    // addFrameWindows, has been created.
    for (tables::CanMappingWindow *window : main->findChildren<tables::CanMappingWindow *>())
        window->setNotifier(&notifier);
}

// Members are destroyed in reverse declaration order. m_descriptionSteps goes first, then m_main
// with all its child windows, and only after that the M-Bus clipboard, the update service, the
// owned file dialogs and the row clipboard the windows used.
WindowSet::~WindowSet() = default;

// The receive and transmit frame windows of the J1939 and NMEA 2000 models.
void WindowSet::addFrameWindows(Session &session)
{
    TFTessaroFirmWare *main = m_main.get();
    // If the list names both J1939 and NMEA tables, the J1939 branch wins because it is tested
    // first.
    const QList<tables::frames::FrameTable> frameTables = tables::frames::frameTables(session.modelType());
    if (frameTables.contains(tables::frames::FrameTable::J1939Receive)) {
        m_frameReceive = new tables::TFJ1939_Rec_Frames(session, m_clipboard, main);
        m_frameTransmit = new tables::TFJ1939_Send_Frames(session, m_clipboard, main);
        main->setStepAction(StepButton::J1939RecFrame, [this] { m_frameReceive->exec(); });
        main->setStepAction(StepButton::J1939SendFrame, [this] { m_frameTransmit->exec(); });
    } else if (frameTables.contains(tables::frames::FrameTable::NmeaReceive)) {
        m_frameReceive = new tables::TFNMEA_Rec_Frames(session, m_clipboard, main);
        m_frameTransmit = new tables::TFNMEA_Send_Frames(session, m_clipboard, main);
        main->setStepAction(StepButton::NmeaRecFrame, [this] { m_frameReceive->exec(); });
        main->setStepAction(StepButton::NmeaSendFrame, [this] { m_frameTransmit->exec(); });
    } else {
        // Models with neither kind of table leave both pointers null and register nothing for
        // language changes.
        return;
    }
    main->addLanguageWindow(m_frameReceive);
    main->addLanguageWindow(m_frameTransmit);
}

} // namespace tessaro
