#include "project/workspace_lock.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro {

WorkspaceLock::WorkspaceLock(const QString &programFolder)
    : m_path(QDir(programFolder).filePath(QStringLiteral("Tessaro.lock"))), m_lock(m_path)
{
    // A program may stay open for days: only a holder that no longer runs makes the lock
    // stale, never its age.
    m_lock.setStaleLockTime(0);
}

bool WorkspaceLock::tryLock()
{
    QDir().mkpath(QFileInfo(m_path).absolutePath());
    return m_lock.tryLock(0);
}

} // namespace tessaro
