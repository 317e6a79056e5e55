#include "common/atomic_file.h"

#include <QCoreApplication>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <cstring>
#include <unistd.h>
#endif

namespace tessaro {

namespace {

thread_local WriteChannel t_channel;

// Written in pieces so that an error is seen at the piece where it happens.
constexpr qint64 kPieceSize = 64 * 1024;

#ifdef Q_OS_UNIX
// Some file systems (network shares, quotas, delayed allocation) report a full disk only when
// the data reaches the drive; QSaveFile syncs but does not look at the result.
QString syncFailure(QSaveFile &file)
{
    const int handle = file.handle();
    if (handle < 0)
        return {};
    int result = 0;
    do {
        result = ::fsync(handle);
    } while (result != 0 && errno == EINTR);
    // A file system that cannot sync (EINVAL) has nothing to report.
    if (result != 0 && errno != EINVAL && errno != EROFS)
        return QString::fromLocal8Bit(std::strerror(errno));
    return {};
}
#else
QString syncFailure(QSaveFile &)
{
    return {};
}
#endif

} // namespace

Status writeFileAtomically(const QString &path, const QByteArray &data)
{
    QSaveFile file(path);
    const auto failure = [&path](const QString &reason) {
        Error error(QCoreApplication::translate("tessaro", "Cannot write %1: %2").arg(path, reason));
        error.file = path;
        return error;
    };
    // Drops the temporary file; the target is not touched.
    const auto abandon = [&file, &failure](const QString &reason) {
        file.cancelWriting();
        (void)file.commit();
        return failure(reason);
    };

    // Unbuffered, so that each write reaches the file system at once and its failure shows
    // in what write() returns, with the system's reason (a buffered file reports a failed
    // flush without the reason, and commit() would not see it).
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return failure(file.errorString());
    const std::unique_ptr<QIODevice> channel = t_channel ? t_channel(file) : nullptr;
    QIODevice &device = channel ? *channel : static_cast<QIODevice &>(file);

    for (qint64 done = 0; done < data.size();) {
        const qint64 piece = qMin(kPieceSize, qint64(data.size()) - done);
        const qint64 written = device.write(data.constData() + done, piece);
        if (file.error() != QFileDevice::NoError)
            return abandon(file.errorString());
        if (written < 0)
            return abandon(device.errorString());
        // A short write is followed by the next one, which either goes on or gives the reason.
        if (written == 0) {
            return abandon(QCoreApplication::translate("tessaro", "only %1 of %2 bytes could be written")
                               .arg(done)
                               .arg(data.size()));
        }
        done += written;
    }
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return abandon(file.errorString());
    if (const QString reason = syncFailure(file); !reason.isEmpty())
        return abandon(reason);
    if (!file.commit())
        return failure(file.errorString());
    return Status::success();
}

ScopedWriteChannel::ScopedWriteChannel(WriteChannel channel) : m_previous(std::move(t_channel))
{
    t_channel = std::move(channel);
}

ScopedWriteChannel::~ScopedWriteChannel()
{
    t_channel = std::move(m_previous);
}

} // namespace tessaro
