/*
 * Makes file writes fail on purpose while a ScopedWriteFault lives. Two of the faults give a
 * ScopedWriteChannel a factory that wraps the file it receives in a device that passes bytes
 * through until a budget of 0 or 10 runs out, then fails with a fixed reason. The third lowers the
 * process's soft file-size limit to 16 bytes and ignores SIGXFSZ, and the destructor restores
 * both. faultReason supplies the text an error message is expected to contain, and leftovers lists
 * the temporary files a write left behind.
 */
#include "support/write_faults.h"

#include <QDir>

#include <csignal>
#include <sys/resource.h>

namespace tessaro::test {

namespace {

// Passes writes on to the temporary file until its budget is spent, then fails.
class FailingDevice : public QIODevice
{
public:
    FailingDevice(QIODevice &target, qint64 budget, QString reason)
        : m_target(target), m_budget(budget), m_reason(std::move(reason))
    {
        // Unbuffered, so each write reaches writeData at once and the budget counts bytes as they
        // arrive.
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 length) override
    {
        // Once the budget is spent, every write fails with the fault's reason; with a budget of 0
        // even the first write fails.
        if (m_budget <= 0) {
            setErrorString(m_reason);
            return -1;
        }
        // A write larger than the remaining budget is cut short: with 10 left, a 25-byte write
        // passes 10 bytes on and returns 10, and the next write fails.
        const qint64 taken = m_target.write(data, qMin(length, m_budget));
        if (taken > 0)
            m_budget -= taken;
        return taken;
    }

private:
    QIODevice &m_target;
    qint64 m_budget;
    QString m_reason;
};

// 16 bytes, so any file longer than that cannot be written whole while the limit holds.
constexpr rlim_t kSizeLimit = 16;

} // namespace

const char *faultName(WriteFault fault)
{
    switch (fault) {
    case WriteFault::NoSpaceAtOnce:
        return "no space at once";
    case WriteFault::FailsPartWay:
        return "fails part way";
    case WriteFault::FileSizeLimit:
        return "file size limit";
    }
    // Reached only with a value outside the enum.
    return "";
}

QString faultReason(WriteFault fault)
{
    switch (fault) {
    case WriteFault::NoSpaceAtOnce:
        return QStringLiteral("No space left on device");
    case WriteFault::FailsPartWay:
        return QStringLiteral("Input/output error");
    case WriteFault::FileSizeLimit:
        return QStringLiteral("File too large");
    }
    return {};
}

ScopedWriteFault::ScopedWriteFault(WriteFault fault)
{
    switch (fault) {
    case WriteFault::NoSpaceAtOnce:
        m_channel.emplace([](QIODevice &file) {
            return std::make_unique<FailingDevice>(file, 0, faultReason(WriteFault::NoSpaceAtOnce));
        });
        break;
    case WriteFault::FailsPartWay:
        m_channel.emplace([](QIODevice &file) {
            return std::make_unique<FailingDevice>(file, 10, faultReason(WriteFault::FailsPartWay));
        });
        break;
    case WriteFault::FileSizeLimit: {
        rlimit limit = {};
        getrlimit(RLIMIT_FSIZE, &limit);
        // The old soft and hard limits are kept so the destructor can set them back.
        m_oldSoft = (long long)limit.rlim_cur;
        m_oldHard = (long long)limit.rlim_max;
        // Past the limit write() fails with EFBIG instead of the process getting SIGXFSZ.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        limit.rlim_cur = kSizeLimit;
        // Only a successful setrlimit sets m_limited, and the destructor restores limits and
        // signal handling only when it is set.
        m_limited = setrlimit(RLIMIT_FSIZE, &limit) == 0;
        break;
    }
    }
}

ScopedWriteFault::~ScopedWriteFault()
{
    if (m_limited) {
        rlimit limit = {};
        limit.rlim_cur = rlim_t(m_oldSoft);
        limit.rlim_max = rlim_t(m_oldHard);
        setrlimit(RLIMIT_FSIZE, &limit);
        std::signal(SIGXFSZ, m_oldHandler);
    }
}

QStringList leftovers(const QString &folder)
{
    QStringList found;
    for (const QString &name : QDir(folder).entryList(QDir::Files | QDir::Hidden)) {
        // Counts a name that has a dot but ends in neither .xml nor .bin, so "ParGen.xml.ab12" is
        // listed while "ParGen.xml" and names without any dot are not.
        if (name.contains(QLatin1Char('.')) && !name.endsWith(QStringLiteral(".xml")) &&
            !name.endsWith(QStringLiteral(".bin")))
            found << name;
    }
    return found;
}

} // namespace tessaro::test
