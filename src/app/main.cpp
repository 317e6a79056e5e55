#include "shell/build_settings.h"
#include "shell/session.h"

#include <QApplication>
#include <QLabel>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaro"));

    QStringList args = QApplication::arguments();
    QString workspace;
    if (const qsizetype index = args.indexOf(QStringLiteral("--workspace")); index >= 0 && index + 1 < args.size())
        workspace = args.at(index + 1);

    tessaro::Session session(tessaro::build::modelType(), workspace);
    session.start();

    QLabel window(session.model().description);
    window.setWindowTitle(tessaro::catalogue::windowTitle(session.modelType()));
    window.setMinimumSize(694, 200);
    window.setAlignment(Qt::AlignCenter);
    window.show();
    const int code = QApplication::exec();
    (void)session.saveSettings();
    return code;
}
