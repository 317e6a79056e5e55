#pragma once

#include "tables/table_grid.h"

#include <memory>

namespace tessaro::tables {
class TF_Rec_Info;
class TF_Sen_Info;
class TFCAN_Rec_Frames;
class TFCAN_Send_Frame;
class TFDefOffset;
class TFDNet;
} // namespace tessaro::tables

namespace tessaro {

class Notifier;
class Session;
class TFAbout;
class TFBootTCP;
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
    TFBootTCP &bootTcp() const { return *m_bootTcp; }
    tables::TFDNet &deviceNetNetwork() const { return *m_dnet; }
    tables::TF_Rec_Info &canReceiveMapping() const { return *m_recInfo; }
    tables::TF_Sen_Info &canSendMapping() const { return *m_senInfo; }
    tables::TFCAN_Rec_Frames &canReceiveFrames() const { return *m_canRecFrames; }
    tables::TFCAN_Send_Frame &canSendFrames() const { return *m_canSendFrame; }
    tables::TFDefOffset &deviceNetOffsets() const { return *m_defOffset; }

private:
    // Shared by every table window: a row copied in one can be pasted only where it was copied.
    tables::RowClipboard m_clipboard;
    std::unique_ptr<TFTessaroFirmWare> m_main;
    // Owned by the main window, their parent.
    TFNewProject *m_newProject = nullptr;
    TFOpenProject *m_openProject = nullptr;
    TFAbout *m_about = nullptr;
    TFParGen *m_parGen = nullptr;
    TFSoftOptions *m_softOptions = nullptr;
    TFBootTCP *m_bootTcp = nullptr;
    tables::TF_Rec_Info *m_recInfo = nullptr;
    tables::TF_Sen_Info *m_senInfo = nullptr;
    tables::TFCAN_Rec_Frames *m_canRecFrames = nullptr;
    tables::TFCAN_Send_Frame *m_canSendFrame = nullptr;
    tables::TFDefOffset *m_defOffset = nullptr;
    tables::TFDNet *m_dnet = nullptr;
};

} // namespace tessaro
