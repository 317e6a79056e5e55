#pragma once

#include <QLockFile>
#include <QString>

namespace tessaro {

// Marks a workspace as in use by one desktop program, so that a second one on the same
// workspace can tell the user instead of silently overwriting the first one's settings when
// it closes. The lock goes with this object; a lock left by a program that died is taken over.
class WorkspaceLock
{
public:
    explicit WorkspaceLock(const QString &programFolder);

    // True when this object now holds the workspace.
    bool tryLock();
    QString lockFilePath() const { return m_path; }

private:
    QString m_path;
    QLockFile m_lock;
};

} // namespace tessaro
