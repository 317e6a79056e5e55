/*
 * Starts the desktop program. It reads an optional --workspace folder, builds the session for the
 * build's model type and locks the workspace's program folder before any window exists. When that
 * lock is held elsewhere, the user chooses between quitting and going on without saving settings.
 */
#include "project/build_settings.h"
#include "project/session.h"
#include "project/workspace_lock.h"
#include "shell/main_window.h"
#include "shell/window_set.h"
#include "widgets/notifier.h"
#include "widgets/style.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QMessageBox>
#include <QPushButton>

namespace {

// A second program on a workspace already open: continue without saving settings, or quit.
bool continueWithoutSettings(const QString &folder)
{
    QMessageBox box(QMessageBox::Warning, QStringLiteral("Tessaro"),
                    QStringLiteral("Tessaro is already open on the workspace %1.\n\nIf you continue here, the "
                                   "settings of this window (language, project, address) are not saved when it "
                                   "closes, so the other window keeps its own.")
                        .arg(QDir::toNativeSeparators(folder)));
    // Made the default button, so Enter continues; any other way of closing the box counts as
    // quitting.
    QPushButton *carryOn = box.addButton(QStringLiteral("Continue without saving settings"), QMessageBox::AcceptRole);
    box.addButton(QStringLiteral("Quit"), QMessageBox::RejectRole);
    box.setDefaultButton(carryOn);
    tessaro::style::applyWindowStyle(&box);
    box.exec();
    return box.clickedButton() == carryOn;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaro"));
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/tessaro/icons/tessaro.png")));

    const QStringList args = QApplication::arguments();
    QString workspace;
    // Taken only when a value follows; otherwise the session receives an empty workspace string.
    if (const qsizetype index = args.indexOf(QStringLiteral("--workspace")); index >= 0 && index + 1 < args.size())
        workspace = args.at(index + 1);

    // The main window starts the session itself (workspace, settings, language, project) and
    // saves the settings when it closes.
    tessaro::Session session(tessaro::build::modelType(), workspace);
    tessaro::WorkspaceLock lock(session.workspace().programFolder());
    if (!lock.tryLock()) {
        if (!continueWithoutSettings(session.workspace().programFolder()))
            return 0;
        // The session still opens, but it will not overwrite the settings of the window holding
        // the lock.
        session.keepSettings(false);
    }
    tessaro::Notifier notifier;
    tessaro::WindowSet windows(session, notifier);
    windows.mainWindow().show();
    return QApplication::exec();
}
