#pragma once

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <QStringList>

namespace tessaro::test {

// Installs the fake updater into a program folder under the given file name and returns the
// full path; behaviour is written to updater_behaviour.txt when given ("exit 3", "sleep 500").
inline QString installFakeUpdater(const QString &programFolder, const QString &fileName,
                                  const QByteArray &behaviour = {})
{
    const QString target = QDir(programFolder).filePath(fileName);
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(TESSARO_FAKE_UPDATER), target))
        return {};
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeOwner | QFileDevice::ExeUser);
    if (!behaviour.isEmpty()) {
        QFile file(QDir(programFolder).filePath(QStringLiteral("updater_behaviour.txt")));
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(behaviour);
    }
    return target;
}

// The fake updater's record: the program's file name, its working folder and its arguments.
struct UpdaterRecord
{
    bool present = false;
    QString program;
    QString workingFolder;
    QStringList arguments;
};

inline UpdaterRecord readUpdaterRecord(const QString &programFolder)
{
    UpdaterRecord record;
    QFile file(QDir(programFolder).filePath(QStringLiteral("updater_record.txt")));
    if (!file.open(QIODevice::ReadOnly))
        return record;
    record.present = true;
    const QStringList lines = QString::fromLocal8Bit(file.readAll()).split(u'\n', Qt::SkipEmptyParts);
    for (const QString &line : lines) {
        if (line.startsWith(u"program="))
            record.program = line.mid(8);
        else if (line.startsWith(u"cwd="))
            record.workingFolder = line.mid(4);
        else if (line.startsWith(u"arg="))
            record.arguments.append(line.mid(4));
    }
    return record;
}

inline QString jobSeenByUpdater(const QString &programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("updater_job_seen.xml"));
}

} // namespace tessaro::test
