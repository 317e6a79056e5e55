#pragma once

#include "lang/text_table.h"
#include "project/model_catalogue.h"
#include "project/workspace.h"

namespace tessaro {

// What the whole program shares: the model of the build, the workspace, the settings, the
// open project and the text table. Created once by each front end and passed to what needs it.
class Session
{
public:
    Session(ModelType type, const QString &programFolder);

    // Prepare the workspace, load the settings, load the language, decide whether the stored
    // project is still there, and compute the project's file paths.
    void start();

    ModelType modelType() const { return m_type; }
    const ModelRecord &model() const { return catalogue::record(m_type); }
    const Workspace &workspace() const { return m_workspace; }
    Settings &settings() { return m_settings; }
    const Settings &settings() const { return m_settings; }
    ProjectState &project() { return m_project; }
    const ProjectState &project() const { return m_project; }
    TextTable &texts() { return m_texts; }
    const TextTable &texts() const { return m_texts; }
    QString text(int entry) const { return m_texts.text(entry); }

    // Loads a language into the text table and returns the language in effect.
    QString loadLanguage(const QString &language);
    // Writes the settings file; does nothing once keepSettings(false) was called (a second
    // program on the same workspace leaves the first one's settings alone).
    Status saveSettings() const;
    void keepSettings(bool keep) { m_keepSettings = keep; }

    // The new-project dialog's operation: on success the project is open and its files set.
    ProjectNameError createProject(const QString &name);
    // The open-project dialog's operation: an empty name leaves no project open.
    void openProject(const QString &name);
    // Opens an existing project folder anywhere (command line --project-dir).
    void openProjectFolder(const QString &folder);

private:
    ModelType m_type;
    Workspace m_workspace;
    Settings m_settings;
    ProjectState m_project;
    TextTable m_texts;
    bool m_keepSettings = true;
};

} // namespace tessaro
