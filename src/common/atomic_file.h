#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>

#include <functional>
#include <memory>

class QIODevice;

namespace tessaro {

// Replaces the file whole or not at all: the data goes to a temporary file beside the target
// that is renamed over it only once everything has been written, flushed and synced. Every
// failure on the way (a short or failed write, an error the file system reports only at the
// flush or the sync, a failed rename) leaves the old file as it was and removes the temporary
// file; the error names the path and the system's reason.
Status writeFileAtomically(const QString &path, const QByteArray &data);

// What the helper writes the data through: the temporary file itself unless a channel is set.
// A channel gets the open temporary file and returns a device over it, so a test can make
// writes fail the way a full disk or a failing drive does.
using WriteChannel = std::function<std::unique_ptr<QIODevice>(QIODevice &temporaryFile)>;

// Routes the atomic writes of the calling thread through a channel while it lives.
class ScopedWriteChannel
{
public:
    explicit ScopedWriteChannel(WriteChannel channel);
    ~ScopedWriteChannel();
    ScopedWriteChannel(const ScopedWriteChannel &) = delete;
    ScopedWriteChannel &operator=(const ScopedWriteChannel &) = delete;

private:
    WriteChannel m_previous;
};

} // namespace tessaro
