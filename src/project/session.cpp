#include "project/session.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro {

Session::Session(ModelType type, const QString &programFolder) : m_type(type), m_workspace(programFolder)
{
}

void Session::start()
{
    m_workspace.prepare();
    // Without it a user who switched language would have no way back to English; a workspace
    // that cannot be written keeps working on the built-in texts.
    (void)ensureEnglishLanguageFile(m_workspace.languageFolder());
    m_settings = Settings::load(m_workspace.settingsFile());
    m_settings.language = loadLanguage(m_settings.language);
    const QString stored = m_settings.projectName;
    // The stored name follows the rule of new and open: a hand-edited settings file cannot
    // open (and later write into) a folder outside PROJECTS.
    if (checkProjectName(stored) == ProjectNameError::None &&
        QFileInfo(QDir(m_workspace.projectsFolder()).filePath(stored)).isDir()) {
        m_project.open(m_workspace.projectsFolder(), stored);
    } else {
        m_project.close();
        m_settings.projectName.clear();
    }
    m_project.setFiles(m_type);
}

QString Session::loadLanguage(const QString &language)
{
    return m_texts.loadLanguage(m_workspace.languageFolder(), language);
}

Status Session::saveSettings() const
{
    if (!m_keepSettings)
        return {};
    return m_settings.save(m_workspace.settingsFile());
}

ProjectNameError Session::createProject(const QString &name)
{
    const ProjectNameError result = createProjectFolder(m_workspace, name);
    if (result == ProjectNameError::None) {
        m_project.open(m_workspace.projectsFolder(), name);
        m_settings.projectName = name;
        m_project.setFiles(m_type);
    }
    return result;
}

void Session::openProject(const QString &name)
{
    if (name.isEmpty()) {
        m_project.close();
        m_settings.projectName.clear();
    } else {
        m_project.open(m_workspace.projectsFolder(), name);
        m_settings.projectName = name;
    }
    m_project.setFiles(m_type);
}

void Session::openProjectFolder(const QString &folder)
{
    const QFileInfo info(folder);
    m_project.open(info.absolutePath(), info.fileName());
    m_project.setFiles(m_type);
}

} // namespace tessaro
