#pragma once

#include "common/result.h"
#include "project/model_catalogue.h"

#include <QHash>
#include <QString>
#include <QStringList>

namespace tessaro {

// The folders of the program: settings file, updater programs and job file in the program
// folder; MASTER (firmware images), PROJECTS (one folder per project), LANGUAGE (.lng files).
class Workspace
{
public:
    explicit Workspace(QString programFolder = {});

    // The executable's folder when it is writable (portable use), else the per-user
    // application data folder.
    static QString defaultProgramFolder();

    // Creates MASTER, PROJECTS and LANGUAGE when missing; a failure is left for later steps.
    void prepare() const;

    QString programFolder() const { return m_programFolder; }
    QString masterFolder() const;
    QString projectsFolder() const;
    QString languageFolder() const;
    QString settingsFile() const; // Tessaro.xml

private:
    QString m_programFolder;
};

struct Settings
{
    QString projectName;
    QString ipAddress = QStringLiteral("192.168.2.205");
    QString language = QStringLiteral("English");
    bool enableInternet = false;
    bool enableUpdate = false;
    bool enableJumpFieldTables = false;
    bool doubleClickAutoSize = false;

    // Each value on its own: a missing element or an unreadable file gives that value's default.
    static Settings load(const QString &path);
    Status save(const QString &path) const;
};

// The open project: its name, its folder (empty when none is open) and its files' paths.
class ProjectState
{
public:
    bool isOpen() const { return !m_folder.isEmpty(); }
    QString name() const { return m_name; }
    QString folder() const { return m_folder; }
    QString binFolder() const;
    // Path of one of the model's project files; empty when the model has no such file.
    QString filePath(const QString &fileName) const { return m_files.value(fileName); }

    void open(const QString &projectsFolder, const QString &name);
    void close();
    // Recomputes the file paths from the folder and the model's file set.
    void setFiles(ModelType type);

private:
    QString m_name;
    QString m_folder;
    QHash<QString, QString> m_files;
};

// Text table entries of the new-project dialog's refusals.
enum class ProjectNameError {
    None = 0,
    NotValid = 43,      // "Error! Name project is not valid"
    AlreadyExists = 44, // "... because directory already exists"
    Empty = 45,         // "Error! Name Project is not valid"
};

// The name rule of every way a project is named (new, open, the settings file, the command
// line): a name that is empty (Empty), absolute, holds a path separator, is "." or "..", or
// holds a character that the settings file cannot carry (NotValid) is refused, so a project
// never lies outside PROJECTS and its name can always be stored.
ProjectNameError checkProjectName(const QString &name);

// Checks a project name (checkProjectName) and creates PROJECTS/<name> and its bin folder.
ProjectNameError createProjectFolder(const Workspace &workspace, const QString &name);

// Sub-folders of PROJECTS in the order the file system gives them.
QStringList listProjects(const Workspace &workspace);
// Index to preselect in the open dialog: the open project's name found without regard to
// case, else the first entry; -1 for an empty list.
int preselectedProject(const QStringList &projects, const QString &openName);

} // namespace tessaro
