#include "shell/window_set.h"

#include "devcomm/software_options.h"
#include "params/par_gen_window.h"
#include "shell/about_window.h"
#include "shell/main_window.h"
#include "shell/new_project_dialog.h"
#include "shell/open_project_dialog.h"
#include "shell/session.h"

namespace tessaro {

WindowSet::WindowSet(Session &session, Notifier &notifier)
    : m_main(std::make_unique<TFTessaroFirmWare>(session, notifier))
{
    TFTessaroFirmWare *main = m_main.get();

    // The remaining windows in start-up order. Windows of later steps join here: create the
    // window with the main window as parent, attach its step with setStepAction (or
    // setCreateBinActions / setScanDecodeAction), and list it with addLanguageWindow when its
    // texts follow a language change.
    m_newProject = new TFNewProject(session, notifier, main);
    m_openProject = new TFOpenProject(session, main);
    m_about = new TFAbout(session.modelType(), main);
    m_parGen = new TFParGen(session, main);
    m_softOptions = new TFSoftOptions(session, notifier, main);

    main->setProjectDialogs(m_newProject, m_openProject);
    main->setAboutWindow(m_about);
    main->setStepAction(StepButton::PrmGen, [this] { m_parGen->exec(); });
    main->setOptionsAction([this] { return m_softOptions->exec() == QDialog::Accepted; });
    m_softOptions->setLanguageChangedHandler([main] { main->changeLanguage(); });

    main->addLanguageWindow(m_newProject);
    main->addLanguageWindow(m_openProject);
    main->addLanguageWindow(m_parGen);
    main->addLanguageWindow(m_softOptions);
}

WindowSet::~WindowSet() = default;

} // namespace tessaro
