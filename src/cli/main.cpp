/*
 * Starts a Qt console application, hands the arguments after the program name to tessaro::cli::run
 * with stdout and stderr streams, and exits with its code after flushing both.
 */
#include "cli/commands.h"

#include <QCoreApplication>

#include <cstdio>

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Tessaro"));
    QTextStream out(stdout);
    QTextStream err(stderr);
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    const int code = tessaro::cli::run(args, out, err);
    out.flush();
    err.flush();
    return code;
}
