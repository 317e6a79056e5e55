/*
 * Drives the new and open project dialogs against a temporary workspace whose PROJECTS folder
 * holds one folder per project. For the new project dialog, each case types a name and clicks OK.
 * A refused name must give exactly one error, the session's text for that entry, and leave the
 * dialog open with the name kept and no project open. An accepted name must create and open the
 * project. The open project tests check that the list shows the folders in file system order and
 * preselects the open project regardless of case, or else the first entry. They also check what
 * OK, Cancel, a double click and an empty list do to the session. Each case builds its own
 * workspace and session, so nothing carries over between cases.
 */
#include "shell/new_project_dialog.h"
#include "shell/open_project_dialog.h"

#include "project/session.h"
#include "shell/ui_test_support.h"
#include "support/test_support.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace tessaro {
namespace {

using test::child;

TEST(NewProjectDialog, RefusedNamesKeepTheDialogOpen)
{
    struct Case
    {
        QString name;
        // This is the number of the session text expected as the only error, or 0 when the name is
        // accepted. Here an empty name expects 45, the existing Line1 expects 44 and a name with a
        // slash expects 43.
        int entry; // 0: accepted
    };
    const Case cases[] = {
        {QString(), 45},
        {QStringLiteral("Line1"), 44},
        {QStringLiteral("a/b"), 43},
        {QStringLiteral("Line2"), 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        test::TempWorkspace workspace;
        // Line1 exists before the dialog opens, so entering that same name must be refused.
        workspace.makeProject(QStringLiteral("Line1"));
        Session session(1, workspace.path());
        session.start();
        test::RecordingNotifier notifier;
        TFNewProject dialog(session, notifier);
        dialog.show();
        QLineEdit *name = child<QLineEdit>(&dialog, QStringLiteral("E_Name"));
        QTest::keyClicks(name, c.name);
        QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("Btn_OK")), Qt::LeftButton);
        if (c.entry == 0) {
            EXPECT_TRUE(notifier.errors.isEmpty());
            EXPECT_EQ(dialog.result(), QDialog::Accepted);
            EXPECT_FALSE(dialog.isVisible());
            EXPECT_EQ(session.project().name(), c.name);
            // The bin folder shows that the project was created on disk, not just named in the
            // session.
            EXPECT_TRUE(QFileInfo(workspace.path() + QStringLiteral("/PROJECTS/Line2/bin")).isDir());
            // Shown again, the field starts empty.
            dialog.show();
            EXPECT_TRUE(name->text().isEmpty());
        } else {
            // The expected text comes from session.text, so the test follows the message wording
            // rather than copying it.
            EXPECT_EQ(notifier.errors, QStringList{session.text(c.entry)});
            EXPECT_TRUE(dialog.isVisible());
            EXPECT_EQ(name->text(), c.name);
            EXPECT_FALSE(session.project().isOpen());
        }
        dialog.close();
    }
}

TEST(NewProjectDialog, LooksRight)
{
    test::TempWorkspace workspace;
    Session session(1, workspace.path());
    session.start();
    test::RecordingNotifier notifier;
    TFNewProject dialog(session, notifier);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Create New Configuration"));
    // The image is saved for a look by eye; only the title is checked here.
    test::savePng(&dialog, QStringLiteral("new_project"));
}

struct OpenCase
{
    QStringList folders;
    QString openName; // project open before the dialog is shown
    QString expected; // preselected entry, empty for none
};

TEST(OpenProjectDialog, PreselectsTheOpenProjectWithoutRegardToCase)
{
    // Line2 is open and the folder is LINE2, so the match must ignore case and the entry keeps the
    // folder's spelling. In the Gone case the open name matches no folder, so the first listed
    // entry is expected.
    const OpenCase cases[] = {
        {{QStringLiteral("Alpha"), QStringLiteral("LINE2"), QStringLiteral("Zeta")},
         QStringLiteral("Line2"),
         QStringLiteral("LINE2")},
        {{QStringLiteral("Alpha"), QStringLiteral("Beta")}, QStringLiteral("Gone"), QString()},
        {{QStringLiteral("Alpha"), QStringLiteral("Beta")}, QString(), QString()},
        {{}, QString(), QString()},
    };
    for (const OpenCase &c : cases) {
        SCOPED_TRACE(c.folders.join(u',').toStdString() + " / " + c.openName.toStdString());
        test::TempWorkspace workspace;
        for (const QString &folder : c.folders)
            workspace.makeProject(folder);
        Session session(1, workspace.path());
        session.start();
        if (!c.openName.isEmpty())
            session.openProject(c.openName);
        TFOpenProject dialog(session);
        dialog.show();
        const QListWidget *list = child<QListWidget>(&dialog, QStringLiteral("LB_Projects"));
        // The order the file system gives, unsorted.
        const QStringList listed = QDir(workspace.path() + QStringLiteral("/PROJECTS"))
                                       .entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Unsorted);
        // This is an ASSERT so that a count mismatch ends the case before the loop below indexes
        // past the shorter list.
        ASSERT_EQ(list->count(), listed.size());
        for (int i = 0; i < list->count(); ++i)
            EXPECT_EQ(list->item(i)->text(), listed[i]);
        const QString expected = c.expected.isEmpty() && !listed.isEmpty() ? listed.first() : c.expected;
        EXPECT_EQ(list->currentItem() ? list->currentItem()->text() : QString(), expected);
        dialog.close();
    }
}

TEST(OpenProjectDialog, OkOpensTheSelectionAndAnEmptyListClosesTheProject)
{
    test::TempWorkspace workspace;
    workspace.makeProject(QStringLiteral("Alpha"));
    workspace.makeProject(QStringLiteral("Beta"));
    Session session(1, workspace.path());
    session.start();
    TFOpenProject dialog(session);
    dialog.show();
    QListWidget *list = child<QListWidget>(&dialog, QStringLiteral("LB_Projects"));
    const QList<QListWidgetItem *> beta = list->findItems(QStringLiteral("Beta"), Qt::MatchExactly);
    ASSERT_EQ(beta.size(), 1);
    // Clicking the item's centre in the viewport selects it the way a user would, rather than
    // setting the row directly.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(beta[0]).center());
    QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("Btn_OK")), Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(session.project().name(), QStringLiteral("Beta"));
    // A file path that resolves into the Beta folder shows that the session really points at that
    // folder, not just at the name.
    EXPECT_EQ(QFileInfo(session.project().filePath(QStringLiteral("DNETM_Net.xml"))).dir().dirName(),
              QStringLiteral("Beta"));
    test::savePng(&dialog, QStringLiteral("open_project"));

    // Cancel changes nothing.
    dialog.show();
    // Alpha is selected without a click; Cancel must throw that selection away.
    list->setCurrentRow(list->row(list->findItems(QStringLiteral("Alpha"), Qt::MatchExactly).first()));
    QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("Btn_Cancel")), Qt::LeftButton);
    EXPECT_EQ(session.project().name(), QStringLiteral("Beta"));

    // A double click on a project opens it at once.
    dialog.show();
    const QListWidgetItem *alpha = list->findItems(QStringLiteral("Alpha"), Qt::MatchExactly).first();
    const QPoint onAlpha = list->visualItemRect(alpha).center();
    // mouseDClick sends only the double-click event, so a single click first gives the press and
    // release a user would make.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, onAlpha);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, onAlpha);
    // The double click alone must accept and hide the dialog, without OK.
    EXPECT_TRUE(dialog.isHidden());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(session.project().name(), QStringLiteral("Alpha"));

    // Every folder gone: OK leaves no project open.
    QDir(workspace.path() + QStringLiteral("/PROJECTS/Alpha")).removeRecursively();
    QDir(workspace.path() + QStringLiteral("/PROJECTS/Beta")).removeRecursively();
    // Showing the dialog again re-reads the PROJECTS folder, which is why the list is now empty.
    dialog.show();
    EXPECT_EQ(list->count(), 0);
    QTest::mouseClick(child<QPushButton>(&dialog, QStringLiteral("Btn_OK")), Qt::LeftButton);
    EXPECT_FALSE(session.project().isOpen());
    // The stored settings are cleared too, so the closed project is remembered, not only the
    // session state.
    EXPECT_TRUE(session.settings().projectName.isEmpty());
}

} // namespace
} // namespace tessaro
