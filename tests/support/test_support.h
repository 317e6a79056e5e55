#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include "support/printers.h"

namespace tessaro::test {

// Folder of the checked-in test data (tests/data).
QString dataDir();
// Folder shared beside the repository (telegram corpus, validators).
QString sharedDir();
QByteArray readAll(const QString &path);
void writeAll(const QString &path, const QByteArray &data);

// A throw-away workspace: program folder with MASTER, PROJECTS and LANGUAGE.
class TempWorkspace
{
public:
    TempWorkspace();
    QString path() const { return m_dir.path(); }
    // Creates PROJECTS/<name> and PROJECTS/<name>/bin and returns the project folder.
    QString makeProject(const QString &name) const;

private:
    QTemporaryDir m_dir;
};

} // namespace tessaro::test
