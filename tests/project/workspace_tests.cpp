/*
 * Tests for starting a Session over a temporary workspace: which folders appear, which settings
 * and texts it starts with, and whether it reopens the project named in Tessaro.xml. Settings are
 * read and written on their own through Settings::load and save. A malformed or partial file falls
 * back value by value to the defaults, and save always writes the same element layout. The project
 * tests check the one name rule behind createProject, openProject and the stored project name, and
 * the case-insensitive preselection that the Open list uses.
 */
#include "project/session.h"
#include "project/workspace.h"
#include "project/workspace_lock.h"

#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

// Wraps a fragment in the settings root element, so a test can write a file that holds only some
// sections and check that the missing ones fall back to their defaults.
QString settingsXml(const QString &body)
{
    return QStringLiteral("<Conf_Settings>") + body + QStringLiteral("</Conf_Settings>");
}

} // namespace

// On an empty folder, start is expected to create MASTER, PROJECTS and LANGUAGE, open no project,
// keep every default, and leave English.lng as the only language file.
TEST(Workspace, FirstStartInAnEmptyFolder)
{
    QTemporaryDir dir;
    Session session(1, dir.path());
    session.start();
    for (const char *folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        EXPECT_TRUE(QFileInfo(dir.filePath(QString::fromLatin1(folder))).isDir()) << folder;
    EXPECT_FALSE(session.project().isOpen());
    EXPECT_EQ(session.settings().language, QStringLiteral("English"));
    EXPECT_EQ(session.settings().ipAddress, QStringLiteral("192.168.2.205"));
    EXPECT_FALSE(session.settings().enableInternet);
    EXPECT_FALSE(session.settings().enableUpdate);
    EXPECT_FALSE(session.settings().enableJumpFieldTables);
    EXPECT_FALSE(session.settings().doubleClickAutoSize);
    EXPECT_EQ(session.text(9), QStringLiteral("None Configuration Opened "));
    EXPECT_EQ(listLanguageFiles(session.workspace().languageFolder()), QStringList{QStringLiteral("English.lng")});
}

// While one WorkspaceLock holds the folder, a second tryLock on the same path fails. The session
// then shows that with keepSettings(false) saveSettings still reports success but writes no file,
// and that switching it back to true writes the file.
TEST(Workspace, SecondProgramOnTheSameWorkspaceLeavesTheSettingsAlone)
{
    QTemporaryDir dir;
    WorkspaceLock first(dir.path());
    ASSERT_TRUE(first.tryLock());
    WorkspaceLock second(dir.path());
    EXPECT_FALSE(second.tryLock());

    Session session(1, dir.path());
    session.start();
    // A changed value gives saveSettings something to write, so the missing file comes from
    // keepSettings and not from an empty save.
    session.settings().ipAddress = QStringLiteral("10.0.0.9");
    session.keepSettings(false);
    ASSERT_TRUE(session.saveSettings().ok());
    EXPECT_FALSE(QFileInfo::exists(session.workspace().settingsFile()));
    session.keepSettings(true);
    ASSERT_TRUE(session.saveSettings().ok());
    EXPECT_TRUE(QFileInfo::exists(session.workspace().settingsFile()));
}

// The file holds no lastlang section and no enable_jump_field_tables element, so those keep their
// defaults while the values that are present are read. A flag counts as true only for the exact
// text "1".
TEST(Settings, EachValueFallsBackOnItsOwn)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tessaro.xml"));
    test::writeAll(
        path, settingsXml(
                  QStringLiteral("<lastproj><projectname>Line2</projectname></lastproj>"
                                 "<lastipadd><ipaddress>10.0.0.7</ipaddress></lastipadd>"
                                 "<lastinternet><enable_internet>true</enable_internet><enable_update>1</enable_update>"
                                 "<Double_Click_Auto_Size>1</Double_Click_Auto_Size></lastinternet>"))
                  .toUtf8());
    const Settings settings = Settings::load(path);
    EXPECT_EQ(settings.projectName, QStringLiteral("Line2"));
    EXPECT_EQ(settings.ipAddress, QStringLiteral("10.0.0.7"));
    EXPECT_EQ(settings.language, QStringLiteral("English"));
    EXPECT_FALSE(settings.enableInternet); // "true" is not "1"
    EXPECT_TRUE(settings.enableUpdate);
    EXPECT_FALSE(settings.enableJumpFieldTables);
    EXPECT_TRUE(settings.doubleClickAutoSize);

    // A document cut off after an opening tag still yields a full Settings with defaults, and load
    // does not fail.
    test::writeAll(path, "<Conf_Settings><lastlang>");
    const Settings malformed = Settings::load(path);
    EXPECT_EQ(malformed.language, QStringLiteral("English"));
    EXPECT_EQ(malformed.ipAddress, QStringLiteral("192.168.2.205"));
}

// Save writes every section in one fixed order, even those left at their defaults. An empty
// project name becomes a self-closing element and each flag is written as 0 or 1.
TEST(Settings, SavesInTheFixedShape)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Tessaro.xml"));
    Settings settings;
    settings.language = QStringLiteral("Italiano");
    settings.enableJumpFieldTables = true;
    ASSERT_TRUE(settings.save(path).ok());
    EXPECT_EQ(test::readAll(path),
              QByteArray("<Conf_Settings><lastproj><projectname/></lastproj>"
                         "<lastipadd><ipaddress>192.168.2.205</ipaddress></lastipadd>"
                         "<lastlang><language>Italiano</language></lastlang>"
                         "<lastinternet><enable_internet>0</enable_internet><enable_update>0</enable_update>"
                         "<enable_jump_field_tables>1</enable_jump_field_tables>"
                         "<Double_Click_Auto_Size>0</Double_Click_Auto_Size></lastinternet></Conf_Settings>"));
    // Reading the written file back gives the same language and flag, so save and load agree on
    // the layout.
    const Settings back = Settings::load(path);
    EXPECT_EQ(back.language, QStringLiteral("Italiano"));
    EXPECT_TRUE(back.enableJumpFieldTables);
}

// Model 18 reopens the stored project, and filePath resolves ModbusM_SetAccess.xml inside
// PROJECTS/Plant. For DNETM_Net.xml it gives an empty string instead.
TEST(Session, StoredProjectMustStillExist)
{
    test::TempWorkspace workspace;
    workspace.makeProject(QStringLiteral("Plant"));
    Settings settings;
    settings.projectName = QStringLiteral("Plant");
    ASSERT_TRUE(settings.save(workspace.path() + QStringLiteral("/Tessaro.xml")).ok());

    Session present(18, workspace.path());
    present.start();
    ASSERT_TRUE(present.project().isOpen());
    EXPECT_EQ(present.project().name(), QStringLiteral("Plant"));
    EXPECT_EQ(present.project().filePath(QStringLiteral("ModbusM_SetAccess.xml")),
              workspace.path() + QStringLiteral("/PROJECTS/Plant/ModbusM_SetAccess.xml"));
    EXPECT_TRUE(present.project().filePath(QStringLiteral("DNETM_Net.xml")).isEmpty());

    // Once the project folder is deleted, a new session opens nothing and clears the stored name,
    // so the next save does not write the dead name back.
    QDir(workspace.path() + QStringLiteral("/PROJECTS/Plant")).removeRecursively();
    Session gone(18, workspace.path());
    gone.start();
    EXPECT_FALSE(gone.project().isOpen());
    EXPECT_TRUE(gone.settings().projectName.isEmpty());
}

// The settings file is read with the name rule of new and open: a hand-edited name that leaves
// PROJECTS opens no project, so nothing is later written there.
TEST(Session, StoredNameOutsideProjectsOpensNothing)
{
    test::TempWorkspace workspace;
    const QString outside = workspace.path() + QStringLiteral("/outside");
    QDir().mkpath(outside);
    workspace.makeProject(QStringLiteral("Plant"));
    // The names cover the parent folder, a relative escape, an absolute path, a subfolder with
    // either separator, and the current folder.
    for (const QString &name : {QStringLiteral(".."), QStringLiteral("../outside"), outside,
                                QStringLiteral("Plant/bin"), QStringLiteral("Plant\\bin"), QStringLiteral(".")}) {
        SCOPED_TRACE(name.toStdString());
        Settings settings;
        settings.projectName = name;
        ASSERT_TRUE(settings.save(workspace.path() + QStringLiteral("/Tessaro.xml")).ok());
        Session session(1, workspace.path());
        session.start();
        EXPECT_FALSE(session.project().isOpen()) << session.project().folder().toStdString();
        EXPECT_TRUE(session.settings().projectName.isEmpty());
    }
}

// Each refused name returns its own ProjectNameError and leaves no project open. The empty name
// and an existing folder get their own codes, and every name that would leave PROJECTS or that the
// settings file could not store is NotValid.
TEST(Projects, CreationRefusals)
{
    test::TempWorkspace workspace;
    Session session(1, workspace.path());
    session.start();
    workspace.makeProject(QStringLiteral("Existing"));

    struct Case
    {
        QString name;
        ProjectNameError expected;
    };
    const Case cases[] = {
        {QString(), ProjectNameError::Empty},
        {QStringLiteral("Existing"), ProjectNameError::AlreadyExists},
        {QStringLiteral("."), ProjectNameError::NotValid},
        {QStringLiteral(".."), ProjectNameError::NotValid},
        {QStringLiteral("../escape"), ProjectNameError::NotValid},
        {QStringLiteral("a/b"), ProjectNameError::NotValid},
        {QStringLiteral("a\\b"), ProjectNameError::NotValid},
        {workspace.path() + QStringLiteral("/abs"), ProjectNameError::NotValid},
        // Characters the settings file cannot carry: the project would be lost at the next start.
        {QStringLiteral("Line\x01"), ProjectNameError::NotValid},
        {QStringLiteral("Line") + QChar(0x1F), ProjectNameError::NotValid},
        {QStringLiteral("Line") + QChar(0xFFFE), ProjectNameError::NotValid},
        {QStringLiteral("Line") + QChar(0xD800), ProjectNameError::NotValid},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        EXPECT_EQ(session.createProject(c.name), c.expected);
        EXPECT_FALSE(session.project().isOpen());
    }
    // "../escape" would resolve to a folder next to PROJECTS; its absence shows that the refusal
    // came before any folder was made.
    EXPECT_FALSE(QFileInfo::exists(workspace.path() + QStringLiteral("/escape")));
    // Two text entries differ only in the case of "Project"; both are checked so that neither
    // replaces the other.
    EXPECT_EQ(session.text(43), QStringLiteral("Error! Name project is not valid"));
    EXPECT_EQ(session.text(45), QStringLiteral("Error! Name Project is not valid"));

    // Leading and trailing spaces are kept, not trimmed. Creation opens the project at once and
    // makes its bin subfolder, while the project folder itself holds no files.
    ASSERT_EQ(session.createProject(QStringLiteral(" Line 2 ")), ProjectNameError::None);
    EXPECT_TRUE(session.project().isOpen());
    EXPECT_EQ(session.project().name(), QStringLiteral(" Line 2 "));
    EXPECT_TRUE(QFileInfo(session.project().binFolder()).isDir());
    EXPECT_EQ(QDir(session.project().folder()).entryList(QDir::Files), QStringList());
}

// preselectedProject returns the index of the first name that matches without regard to case. It
// returns 0 when nothing matches or the name is empty, and -1 only when the list is empty, so
// there is nothing to select.
TEST(Projects, OpenPreselectsWithoutRegardToCase)
{
    const QStringList listed = {QStringLiteral("Alpha"), QStringLiteral("LINE2"), QStringLiteral("Zeta")};
    EXPECT_EQ(preselectedProject(listed, QStringLiteral("Line2")), 1);
    EXPECT_EQ(preselectedProject(listed, QStringLiteral("Gone")), 0);
    EXPECT_EQ(preselectedProject(listed, QString()), 0);
    EXPECT_EQ(preselectedProject({}, QStringLiteral("Line2")), -1);

    test::TempWorkspace workspace;
    Session session(1, workspace.path());
    session.start();
    workspace.makeProject(QStringLiteral("B"));
    workspace.makeProject(QStringLiteral("A"));
    // The list is sorted before it is compared, so the test does not depend on the order in which
    // listProjects reads the folder.
    QStringList listed2 = listProjects(session.workspace());
    listed2.sort();
    EXPECT_EQ(listed2, QStringList({QStringLiteral("A"), QStringLiteral("B")}));
    session.openProject(QStringLiteral("A"));
    EXPECT_TRUE(session.project().isOpen());
    // Opening an empty name closes the current project and clears the stored name, just as a
    // missing project does at start.
    session.openProject(QString());
    EXPECT_FALSE(session.project().isOpen());
    EXPECT_TRUE(session.settings().projectName.isEmpty());
}
