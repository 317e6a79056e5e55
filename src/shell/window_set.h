#pragma once

#include <memory>

namespace tessaro {

class Notifier;
class Session;
class TFAbout;
class TFNewProject;
class TFOpenProject;
class TFParGen;
class TFSoftOptions;
class TFTessaroFirmWare;

// Every window of the desktop program, created once in start-up order (the main window
// first) and wired to the main window's steps. They live until the set is destroyed.
class WindowSet
{
public:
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

private:
    std::unique_ptr<TFTessaroFirmWare> m_main;
    // Owned by the main window, their parent.
    TFNewProject *m_newProject = nullptr;
    TFOpenProject *m_openProject = nullptr;
    TFAbout *m_about = nullptr;
    TFParGen *m_parGen = nullptr;
    TFSoftOptions *m_softOptions = nullptr;
};

} // namespace tessaro
