/*
 * Small file and folder helpers for tests: fixed paths from build-time macros, reads and writes
 * that record a gtest failure instead of stopping, and a temporary workspace with the program's
 * three top folders. The workspace disappears along with the QTemporaryDir it holds.
 */
#include "support/test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace tessaro::test {

QString dataDir()
{
    return QStringLiteral(TESSARO_TEST_DATA_DIR);
}

std::optional<QString> sharedValidator(const QString &name)
{
    const QString folder = QDir(QStringLiteral(TESSARO_SHARED_DIR)).filePath(QStringLiteral("validators/") + name);
    // Only a directory counts; a plain file with that name also gives nullopt.
    if (!QFileInfo(folder).isDir())
        return std::nullopt;
    return folder;
}

QString missingValidatorMessage(const QString &name)
{
    return QStringLiteral("needs the validator files \"%1\", looked for in %2; they are not there")
        .arg(name, QDir::cleanPath(QStringLiteral(TESSARO_SHARED_DIR "/validators/") + name));
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        // ADD_FAILURE marks the test failed but lets it continue; the caller gets an empty array.
        ADD_FAILURE() << "cannot read " << path.toStdString();
        return {};
    }
    return file.readAll();
}

void writeAll(const QString &path, const QByteArray &data)
{
    // Parent folders are created first, so a path deep inside a fresh workspace can be written.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncate makes a shorter text replace the old file completely.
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
    // Returns the folder even if creating it failed; only the bin subfolder is requested, and
    // mkpath also creates every folder above it.
    const QString folder = m_dir.path() + QStringLiteral("/PROJECTS/") + name;
    QDir().mkpath(folder + QStringLiteral("/bin"));
    return folder;
}

} // namespace tessaro::test
