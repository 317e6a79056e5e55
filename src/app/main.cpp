#include "project/build_settings.h"
#include "project/session.h"
#include "shell/main_window.h"
#include "shell/window_set.h"
#include "widgets/notifier.h"

#include <QApplication>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaro"));

    const QStringList args = QApplication::arguments();
    QString workspace;
    if (const qsizetype index = args.indexOf(QStringLiteral("--workspace")); index >= 0 && index + 1 < args.size())
        workspace = args.at(index + 1);

    // The main window starts the session itself (workspace, settings, language, project) and
    // saves the settings when it closes.
    tessaro::Session session(tessaro::build::modelType(), workspace);
    tessaro::Notifier notifier;
    tessaro::WindowSet windows(session, notifier);
    windows.mainWindow().show();
    return QApplication::exec();
}
