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
#include "tables/devicenet/devicenet_network_window.h"
#include "tables/devicenet/devicenet_offsets_window.h"
#include "tables/frame_groups/frame_group_tables.h"
#include "tables/j1939/j1939_frame_windows.h"
#include "tables/nmea/nmea_frame_windows.h"
#include "widgets/file_dialogs.h"

namespace tessaro {

WindowSet::WindowSet(Session &session, Notifier &notifier)
    : m_ownFileDialogs(std::make_unique<FileDialogs>()),
      m_updateService(std::make_unique<UpdateService>(session.modelType(), build::updateServiceHost())),
      m_main(std::make_unique<TFTessaroFirmWare>(session, notifier))
{
    build(session, notifier, *m_ownFileDialogs);
}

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
    m_openProject = new TFOpenProject(session, main);
    m_about = new TFAbout(session.modelType(), main);
    m_parGen = new TFParGen(session, notifier, main);
    m_bootTcp = new TFBootTCP(session, notifier, main);
    m_defOffset = new tables::TFDefOffset(session, main);
    m_dnet = new tables::TFDNet(session, m_clipboard, main);
    m_profinetFileName = new TFProfinetFileName(session, notifier, main);
    m_softOptions = new TFSoftOptions(session, notifier, main);
    m_advanceFunctions = new TFAdvanceFunctions(session, notifier, main);
    addFrameWindows(session);
    if (session.modelType() == 10 || session.modelType() == 21)
        m_meterBus = new mbus::TFMeter_Bus(session, notifier, m_mbusClipboard, main);
    if (catalogue::hasScanDecode(session.modelType()))
        m_scanDecode = new mbus::TFScanDecode(session, notifier, main);
    if (session.modelType() == 21) {
        m_snmpAccessMBus = new mbus::TFSNMP_Trap_Access_MBus(session, m_clipboard, m_meterBus);
        m_meterBus->setSnmpAccessEditor(
            [this](const QList<QStringList> &rows) { return m_snmpAccessMBus->editRows(rows); });
    }

    main->setProjectDialogs(m_newProject, m_openProject);
    main->setAboutWindow(m_about);
    main->setStepAction(StepButton::PrmGen, [this] { m_parGen->exec(); });
    main->setStepAction(StepButton::DNetNet, [this] { m_dnet->exec(); });
    main->setStepAction(StepButton::DNetOffset, [this] { m_defOffset->exec(); });
    m_descriptionSteps = std::make_unique<DescriptionSteps>(session, notifier, fileDialogs, *m_profinetFileName, main);
    main->setStepAction(StepButton::ProfinetXml, [this] { m_descriptionSteps->profinetXml(); });
    main->setStepAction(StepButton::ProfibusGsd, [this] { m_descriptionSteps->profibusGsd(); });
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
        main->setCreateBinActions(
            [&session]() -> Status {
                const auto banks = compiler::Compile(session.modelType(), session.project());
                if (!banks)
                    return banks.error();
                return compiler::WriteBanks(banks.value(), session.project().binFolder());
            },
            [this] { m_bootTcp->exec(); });
    }
    main->setOptionsAction([this] { return m_softOptions->exec() == QDialog::Accepted; });
    m_softOptions->setLanguageChangedHandler([main] { main->changeLanguage(); });
    m_softOptions->setUpdateService(m_updateService.get());
    m_softOptions->setAdvancedFunctionsAction([this] { m_advanceFunctions->exec(); });
    main->setUpdateCheck([service = m_updateService.get()](std::function<void(bool)> done) {
        service->check([done = std::move(done)](const UpdateCheckResult &result) { done(result.isUpdate()); });
    });

    main->addLanguageWindow(m_newProject);
    main->addLanguageWindow(m_openProject);
    main->addLanguageWindow(m_parGen);
    main->addLanguageWindow(m_bootTcp);
    main->addLanguageWindow(m_defOffset);
    main->addLanguageWindow(m_dnet);
    main->addLanguageWindow(m_profinetFileName);
    main->addLanguageWindow(m_softOptions);
    main->addLanguageWindow(m_advanceFunctions);
    if (m_meterBus)
        main->addLanguageWindow(m_meterBus);
    if (m_snmpAccessMBus)
        main->addLanguageWindow(m_snmpAccessMBus);
}

WindowSet::~WindowSet() = default;

// The receive and transmit frame windows of the J1939 and NMEA 2000 models.
void WindowSet::addFrameWindows(Session &session)
{
    TFTessaroFirmWare *main = m_main.get();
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
        return;
    }
    main->addLanguageWindow(m_frameReceive);
    main->addLanguageWindow(m_frameTransmit);
}

} // namespace tessaro
