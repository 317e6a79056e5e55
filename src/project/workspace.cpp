/*
 * Lays out the program folder on disk and reads and writes the settings file kept in it. Workspace
 * derives the MASTER, PROJECTS and LANGUAGE folders and the settings path from one program folder,
 * and prepare creates them before anything is written there. Settings round-trips through an XML
 * document, so the container and element names in load and save must agree. ProjectState holds the
 * open project's name and folder, plus the full path of each file the model uses. The free
 * functions check names, create project folders and list the existing ones.
 */
#include "project/workspace.h"

#include "common/xml_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace tessaro {

namespace {

const QString kMaster = QStringLiteral("MASTER");
const QString kProjects = QStringLiteral("PROJECTS");
const QString kLanguage = QStringLiteral("LANGUAGE");

// Reads root/container/value; when either element or the text is absent, the fallback is returned.
QString readValue(const QDomElement &root, const char *container, const char *value, const QString &fallback)
{
    const auto text = childText(childElement(root, QString::fromLatin1(container)), QString::fromLatin1(value));
    return text.value_or(fallback);
}

bool readFlag(const QDomElement &root, const char *value)
{
    // Only the exact text "1" counts as on; "0", any other text or a missing element reads as off.
    return readValue(root, "lastinternet", value, QString()) == u"1";
}

QString flagText(bool on)
{
    return on ? QStringLiteral("1") : QStringLiteral("0");
}

} // namespace

Workspace::Workspace(QString programFolder) : m_programFolder(std::move(programFolder))
{
    // An empty argument picks the default, so every path method works on a non-empty folder.
    if (m_programFolder.isEmpty())
        m_programFolder = defaultProgramFolder();
}

QString Workspace::defaultProgramFolder()
{
    const QString appFolder = QCoreApplication::applicationDirPath();
    // The application's own folder is used only when it can be written; otherwise the per-user
    // application data location is used.
    if (!appFolder.isEmpty() && QFileInfo(appFolder).isWritable())
        return appFolder;
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

void Workspace::prepare() const
{
    // mkpath runs first because the program folder itself may not exist yet; the mkdir results are
    // ignored, so folders that already exist are not an error.
    QDir().mkpath(m_programFolder);
    QDir root(m_programFolder);
    for (const QString &folder : {kMaster, kProjects, kLanguage})
        root.mkdir(folder);
}

QString Workspace::masterFolder() const
{
    return QDir(m_programFolder).filePath(kMaster);
}

QString Workspace::projectsFolder() const
{
    return QDir(m_programFolder).filePath(kProjects);
}

QString Workspace::languageFolder() const
{
    return QDir(m_programFolder).filePath(kLanguage);
}

QString Workspace::settingsFile() const
{
    return QDir(m_programFolder).filePath(QStringLiteral("Tessaro.xml"));
}

Settings Settings::load(const QString &path)
{
    Settings settings;
    // A missing or unreadable file leaves every field at its default, so a first start behaves
    // like an empty settings file.
    if (!QFileInfo::exists(path))
        return settings;
    const auto document = readXmlFile(path);
    if (!document)
        return settings;
    const QDomElement root = documentRoot(document.value());
    // Each field passes its current default as the fallback, so a missing element keeps the
    // default instead of clearing it.
    settings.projectName = readValue(root, "lastproj", "projectname", settings.projectName);
    settings.ipAddress = readValue(root, "lastipadd", "ipaddress", settings.ipAddress);
    settings.language = readValue(root, "lastlang", "language", settings.language);
    // The four flags have no fallback and read as off when absent.
    settings.enableInternet = readFlag(root, "enable_internet");
    settings.enableUpdate = readFlag(root, "enable_update");
    settings.enableJumpFieldTables = readFlag(root, "enable_jump_field_tables");
    settings.doubleClickAutoSize = readFlag(root, "Double_Click_Auto_Size");
    return settings;
}

Status Settings::save(const QString &path) const
{
    QDomDocument document;
    QDomElement root = startDocument(document, QStringLiteral("Conf_Settings"));
    // Each container is a direct child of the Conf_Settings root, matching the paths that load
    // reads.
    auto container = [&root, &document](const char *name) {
        QDomElement element = document.createElement(QString::fromLatin1(name));
        root.appendChild(element);
        return element;
    };
    QDomElement lastProject = container("lastproj");
    appendTextElement(lastProject, QStringLiteral("projectname"), projectName);
    QDomElement lastIp = container("lastipadd");
    appendTextElement(lastIp, QStringLiteral("ipaddress"), ipAddress);
    QDomElement lastLanguage = container("lastlang");
    appendTextElement(lastLanguage, QStringLiteral("language"), language);
    // All four flags share the one container, lastinternet, that readFlag reads.
    QDomElement flags = container("lastinternet");
    appendTextElement(flags, QStringLiteral("enable_internet"), flagText(enableInternet));
    appendTextElement(flags, QStringLiteral("enable_update"), flagText(enableUpdate));
    appendTextElement(flags, QStringLiteral("enable_jump_field_tables"), flagText(enableJumpFieldTables));
    appendTextElement(flags, QStringLiteral("Double_Click_Auto_Size"), flagText(doubleClickAutoSize));
    return writeXmlFile(path, document);
}

QString ProjectState::binFolder() const
{
    // Empty while no project is open.
    return m_folder.isEmpty() ? QString() : QDir(m_folder).filePath(QStringLiteral("bin"));
}

void ProjectState::open(const QString &projectsFolder, const QString &name)
{
    m_name = name;
    // The folder is the name joined to the given parent; the name is not checked here, so callers
    // check it first.
    m_folder = QDir(projectsFolder).filePath(name);
}

void ProjectState::close()
{
    m_name.clear();
    m_folder.clear();
}

void ProjectState::setFiles(ModelType type)
{
    // The map is rebuilt from scratch, so files of a previous model or project do not linger. Keys
    // are bare file names and values are the paths inside the project folder.
    m_files.clear();
    for (const QString &file : catalogue::projectFiles(type))
        m_files.insert(file, QDir(m_folder).filePath(file));
}

ProjectNameError checkProjectName(const QString &name)
{
    if (name.isEmpty())
        return ProjectNameError::Empty;
    // Rejects names that would leave the PROJECTS folder or are absolute, plus any name that
    // firstUnstorableCharacter flags.
    if (name == u"." || name == u".." || name.contains(u'/') || name.contains(u'\\') || QDir::isAbsolutePath(name) ||
        firstUnstorableCharacter(name))
        return ProjectNameError::NotValid;
    return ProjectNameError::None;
}

ProjectNameError createProjectFolder(const Workspace &workspace, const QString &name)
{
    if (const ProjectNameError refused = checkProjectName(name); refused != ProjectNameError::None)
        return refused;
    QDir projects(workspace.projectsFolder());
    // An existing entry of that name is reported before any attempt to create it.
    if (projects.exists(name))
        return ProjectNameError::AlreadyExists;
    // A failed mkdir is reported as NotValid.
    if (!projects.mkdir(name))
        return ProjectNameError::NotValid;
    // The bin subfolder is created as well; its result is not checked.
    QDir().mkpath(projects.filePath(name) + QStringLiteral("/bin"));
    return ProjectNameError::None;
}

QStringList listProjects(const Workspace &workspace)
{
    // Lists only subfolders, in the order the file system returns them.
    return QDir(workspace.projectsFolder()).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
}

int preselectedProject(const QStringList &projects, const QString &openName)
{
    if (projects.isEmpty())
        return -1;
    if (!openName.isEmpty()) {
        for (int i = 0; i < projects.size(); ++i) {
            // The match is case-insensitive, so an open name of "plant" preselects "Plant". With
            // no match or no open name the first entry (0) is chosen, and an empty list gives -1.
            if (projects[i].compare(openName, Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return 0;
}

} // namespace tessaro
