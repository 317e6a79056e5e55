#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tessaro::test {

QString dataDir()
{
    return QStringLiteral(TESSARO_TEST_DATA_DIR);
}

QString sharedDir()
{
    return QStringLiteral(TESSARO_SHARED_DIR);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        ADD_FAILURE() << "cannot write " << path.toStdString();
        return;
    }
    file.write(data);
}

TempWorkspace::TempWorkspace()
{
    QDir root(m_dir.path());
    for (const char *folder : {"MASTER", "PROJECTS", "LANGUAGE"})
        root.mkdir(QString::fromLatin1(folder));
}

QString TempWorkspace::makeProject(const QString &name) const
{
    const QString folder = m_dir.path() + QStringLiteral("/PROJECTS/") + name;
    QDir().mkpath(folder + QStringLiteral("/bin"));
    return folder;
}

} // namespace tessaro::test
