/*
 * Simulates the device side of a one-byte command protocol. handle() switches on the first byte of
 * a request and either changes the per-poll disabled flags or the transparent flag, or builds an
 * answer from them. Polls are numbered from 1 and index three parallel lists (slave IDs, disabled
 * flags, error counters) at poll - 1; all three are sized once in the constructor and never change
 * length. forged() and garbled() are stateless helpers that turn a correct answer into a wrong one
 * for the endpoint to send.
 */
#include "gatesim/service_device.h"

namespace tessaro::gatesim {

namespace {

constexpr quint8 kReadPollStatus = 0xB0;
constexpr quint8 kWritePollStatus = 0xB1;
constexpr quint8 kReadErrors = 0xB2;
constexpr quint8 kWriteTransparent = 0xB3;
constexpr quint8 kReadTransparent = 0xB4;
constexpr quint8 kSlavePolls = 0xB5;
constexpr quint8 kSinglePoll = 0xB6;

// Past the end it reads 0, so a short request sees zeros instead of reading out of range.
quint8 byteAt(const QByteArray &data, qsizetype index)
{
    return index < data.size() ? quint8(data.at(index)) : 0;
}

} // namespace

// m_disabled and m_errors take their size from m_slaveIds after it has been moved in; this works
// because m_slaveIds is declared before them.
ServiceDevice::ServiceDevice(QList<int> slaveIds, bool transparent)
    : m_slaveIds(std::move(slaveIds)), m_disabled(m_slaveIds.size(), false), m_errors(m_slaveIds.size(), 0),
      m_transparent(transparent)
{
}

QList<int> ServiceDevice::numberedSlaves(int count)
{
    QList<int> slaves;
    slaves.reserve(count);
    for (int poll = 1; poll <= count; ++poll)
        slaves.append((poll - 1) % 247 + 1);
    return slaves;
}

bool ServiceDevice::isDisabled(int poll) const
{
    // A poll number outside 1..pollCount() reads as enabled, so callers need no range check.
    return poll >= 1 && poll <= pollCount() && m_disabled.at(poll - 1);
}

quint32 ServiceDevice::errorCount(int poll) const
{
    return poll >= 1 && poll <= pollCount() ? m_errors.at(poll - 1) : 0;
}

void ServiceDevice::setErrorCount(int poll, quint32 count)
{
    if (poll >= 1 && poll <= pollCount())
        m_errors[poll - 1] = count;
}

QByteArray ServiceDevice::pollStatus() const
{
    // One command byte, then one bit per poll rounded up to whole bytes: 10 polls give 1 + 2 = 3
    // bytes.
    QByteArray answer(1 + (pollCount() + 7) / 8, '\0');
    answer[0] = char(kReadPollStatus);
    for (int poll = 0; poll < pollCount(); ++poll) {
        if (m_disabled.at(poll))
            answer[1 + poll / 8] = char(quint8(answer.at(1 + poll / 8)) | (1u << (poll % 8)));
    }
    return answer;
}

QByteArray ServiceDevice::errorCounters() const
{
    QByteArray answer;
    answer.reserve(1 + 4 * pollCount());
    answer.append(char(kReadErrors));
    for (const quint32 count : m_errors) {
        // Each counter takes four bytes, least significant first: 0x01020304 is written as 04 03
        // 02 01.
        for (int shift = 0; shift < 32; shift += 8)
            answer.append(char((count >> shift) & 0xFF));
    }
    return answer;
}

QByteArray ServiceDevice::handle(const QByteArray &request)
{
    switch (byteAt(request, 0)) {
    case kReadPollStatus:
        return pollStatus();
    // Reads the same bit layout that pollStatus() writes, so an answer sent back unchanged
    // restores the states.
    case kWritePollStatus:
        // Bits beyond the request's bytes leave their polls as they are.
        for (int poll = 0; poll < pollCount() && 1 + poll / 8 < request.size(); ++poll)
            m_disabled[poll] = (byteAt(request, 1 + poll / 8) >> (poll % 8)) & 1u;
        return {};
    case kReadErrors:
        return errorCounters();
    case kWriteTransparent:
        // A one-byte request leaves the mode as it is; any value other than 1 turns it off.
        if (request.size() >= 2)
            m_transparent = byteAt(request, 1) == 1;
        return {};
    case kReadTransparent: {
        QByteArray answer(2, '\0');
        answer[0] = char(kReadTransparent);
        answer[1] = char(m_transparent ? 1 : 0);
        return answer;
    }
    case kSlavePolls:
        // Every poll of the named slave changes, and several polls can share a slave: with
        // numberedSlaves(250), slave 1 owns polls 1 and 248.
        if (request.size() >= 3) {
            for (int poll = 0; poll < pollCount(); ++poll) {
                if (m_slaveIds.at(poll) == byteAt(request, 1))
                    m_disabled[poll] = byteAt(request, 2) != 0;
            }
        }
        return {};
    case kSinglePoll:
        if (request.size() >= 3) {
            // The poll number is a single byte, so only polls 1 to 255 can be reached this way.
            const int poll = byteAt(request, 1);
            if (poll >= 1 && poll <= pollCount())
                m_disabled[poll - 1] = byteAt(request, 2) != 0;
        }
        return {};
    default:
        return {};
    }
}

QByteArray ServiceDevice::forged(const QByteArray &answer)
{
    QByteArray copy = answer;
    // The transparent answer flips between 1 and 0; any other value becomes 1.
    if (byteAt(copy, 0) == kReadTransparent && copy.size() >= 2) {
        copy[1] = char(byteAt(copy, 1) == 1 ? 0 : 1);
        return copy;
    }
    // The command byte stays and every later byte is inverted, so the answer still looks like one
    // for that command but reports the opposite states.
    for (qsizetype i = 1; i < copy.size(); ++i)
        copy[i] = char(~quint8(copy.at(i)));
    return copy;
}

QByteArray ServiceDevice::garbled(const QByteArray &answer)
{
    if (answer.isEmpty())
        return answer;
    // Keeps half the bytes, at least one, and XORs the command byte with 0x0F: a 5-byte 0xB0
    // answer becomes 2 bytes starting 0xBF.
    QByteArray copy = answer.left(qMax<qsizetype>(1, answer.size() / 2));
    copy[0] = char(quint8(copy.at(0)) ^ 0x0F);
    return copy;
}

} // namespace tessaro::gatesim
