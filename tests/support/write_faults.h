#pragma once

#include "common/atomic_file.h"

#include <QIODevice>
#include <QString>

#include <memory>
#include <optional>

namespace tessaro::test {

// How a write fails.
enum class WriteFault {
    // The device refuses the first write, as a full disk does (ENOSPC).
    NoSpaceAtOnce,
    // The device takes some bytes, then refuses the rest (EIO after part of the file).
    FailsPartWay,
    // The kernel refuses to let the file grow (RLIMIT_FSIZE, EFBIG): the file is buffered,
    // so the error appears only when the buffer reaches the disk.
    FileSizeLimit,
};

const char *faultName(WriteFault fault);

// The reason each fault gives, as the error message must name it.
QString faultReason(WriteFault fault);

// Makes every atomic write of the calling thread fail in the given way while it lives.
class ScopedWriteFault
{
public:
    explicit ScopedWriteFault(WriteFault fault);
    ~ScopedWriteFault();
    ScopedWriteFault(const ScopedWriteFault &) = delete;
    ScopedWriteFault &operator=(const ScopedWriteFault &) = delete;

private:
    std::optional<ScopedWriteChannel> m_channel;
    bool m_limited = false;
    long long m_oldSoft = 0;
    long long m_oldHard = 0;
    void (*m_oldHandler)(int) = nullptr;
};

// Files in folder other than .xml and .bin files: the temporary files an atomic write left
// behind (QSaveFile names them after the target with a random suffix).
QStringList leftovers(const QString &folder);

} // namespace tessaro::test
