/*
 * Sends ICMP echo requests and waits for the matching reply through the POSIX socket API. It first
 * tries the unprivileged ICMP datagram socket and falls back to a raw socket. Each IcmpEcho owns
 * one socket descriptor, with an identifier fixed at creation and a sequence number raised on
 * every request. isOurReply uses both, together with the fixed payload, to pick its own reply out
 * of other traffic. pingDevice parses the address, opens one IcmpEcho and repeats requests under
 * the limits in PingLimits. The caller's idle callback runs between short waits.
 */
#include "devcomm/icmp_echo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netinet/in.h>
#include <netinet/ip.h>
#include <netinet/ip_icmp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <utility>

namespace tessaro {

namespace {

constexpr quint8 kEchoRequest = 8;
constexpr quint8 kEchoReply = 0;
constexpr int kHeaderSize = 8;
// How long one wait on the socket lasts before the idle callback runs again.
constexpr int kSliceMs = 20;

// The fixed payload is both sent and expected back, so a reply carrying different data is not
// accepted.
const QByteArray &payload()
{
    static const QByteArray data = QByteArrayLiteral("Tessaro echo request 0123456789");
    return data;
}

// One's-complement sum of 16-bit big-endian words; an odd last byte is padded with a zero low
// byte. Example: 0xFFFF + 0x0002 = 0x10001, folds to 0x0002, and the complement is 0xFFFD.
quint16 checksum(const QByteArray &data)
{
    quint32 sum = 0;
    const auto *bytes = reinterpret_cast<const quint8 *>(data.constData());
    qsizetype i = 0;
    for (; i + 1 < data.size(); i += 2)
        sum += (quint32(bytes[i]) << 8) | bytes[i + 1];
    if (i < data.size())
        sum += quint32(bytes[i]) << 8;
    while (sum >> 16)
        sum = (sum & 0xFFFF) + (sum >> 16);
    return static_cast<quint16>(~sum);
}

QString systemError(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

quint16 nextIdentifier()
{
    static std::atomic<quint16> counter{0};
    // Mixes the low 16 bits of the process ID with the instance count shifted left by 8. For
    // example, PID 0x1234 and count 1 give 0x1234 ^ 0x0100 = 0x1334, so two instances in one
    // process get different identifiers.
    return static_cast<quint16>((::getpid() & 0xFFFF) ^ (counter.fetch_add(1) << 8));
}

} // namespace

IcmpEcho::IcmpEcho(int fd, bool raw) : m_fd(fd), m_raw(raw), m_identifier(nextIdentifier())
{
}

// The moved-from object gets -1, so its destructor does not close the descriptor now owned here.
IcmpEcho::IcmpEcho(IcmpEcho &&other) noexcept
    : m_fd(std::exchange(other.m_fd, -1)), m_raw(other.m_raw), m_identifier(other.m_identifier),
      m_sequence(other.m_sequence), m_target(other.m_target)
{
}

IcmpEcho &IcmpEcho::operator=(IcmpEcho &&other) noexcept
{
    if (this != &other) {
        // The descriptor this object held is closed before it takes over the other one, so it is
        // not leaked.
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = std::exchange(other.m_fd, -1);
        m_raw = other.m_raw;
        m_identifier = other.m_identifier;
        m_sequence = other.m_sequence;
        m_target = other.m_target;
    }
    return *this;
}

IcmpEcho::~IcmpEcho()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

Result<IcmpEcho> IcmpEcho::open()
{
    // The datagram kind needs no privilege where net.ipv4.ping_group_range admits us.
    int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0)
        return IcmpEcho(fd, false);
    // errno is saved, because the raw socket attempt overwrites it and the error message reports
    // both causes.
    const int datagramError = errno;
    fd = ::socket(AF_INET, SOCK_RAW | SOCK_CLOEXEC, IPPROTO_ICMP);
    if (fd >= 0)
        return IcmpEcho(fd, true);
    return Error(QCoreApplication::translate("tessaro", "Cannot open an ICMP socket: %1 (raw socket: %2)")
                     .arg(systemError(datagramError), systemError(errno)));
}

bool IcmpEcho::isOurReply(const QByteArray &packet, quint32 from) const
{
    QByteArray icmp = packet;
    if (m_raw) {
        // A raw socket sees the IP header and every ICMP message of the host, our own
        // requests on the loopback interface included.
        if (icmp.size() < 20)
            return false;
        // The low nibble of the first byte is the IP header length in 32-bit words; 5 means 20
        // bytes.
        const int headerLength = (quint8(icmp[0]) & 0x0F) * 4;
        icmp = icmp.mid(headerLength);
        // Replies are accepted only from the address of the last request.
        if (from != m_target)
            return false;
    }
    if (icmp.size() < kHeaderSize)
        return false;
    const auto *bytes = reinterpret_cast<const quint8 *>(icmp.constData());
    if (bytes[0] != kEchoReply)
        return false;
    const quint16 identifier = quint16((bytes[4] << 8) | bytes[5]);
    const quint16 sequence = quint16((bytes[6] << 8) | bytes[7]);
    // The datagram kind gets its identifier from the kernel, which also sorts replies to us.
    if (m_raw && identifier != m_identifier)
        return false;
    // A reply whose sequence belongs to an earlier request fails here, because request() raises
    // m_sequence before each send.
    return sequence == m_sequence && icmp.mid(kHeaderSize) == payload();
}

Result<bool> IcmpEcho::request(quint32 address, std::chrono::milliseconds timeout, const PingIdle &idle)
{
    // The sequence is raised and the target recorded before sending, since isOurReply checks
    // replies against both.
    ++m_sequence;
    m_target = address;
    QByteArray packet(kHeaderSize, '\0');
    packet[0] = char(kEchoRequest);
    packet[4] = char(m_identifier >> 8);
    packet[5] = char(m_identifier & 0xFF);
    packet[6] = char(m_sequence >> 8);
    packet[7] = char(m_sequence & 0xFF);
    packet += payload();
    // The checksum is computed while its two bytes are still zero, then written into bytes 2 and
    // 3.
    const quint16 sum = checksum(packet);
    packet[2] = char(sum >> 8);
    packet[3] = char(sum & 0xFF);

    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(address);
    if (::sendto(m_fd, packet.constData(), size_t(packet.size()), 0, reinterpret_cast<const sockaddr *>(&to),
                 sizeof to) < 0)
        return Error(
            QCoreApplication::translate("tessaro", "Cannot send the echo request: %1").arg(systemError(errno)));

    QElapsedTimer clock;
    clock.start();
    // The buffer holds 65536 bytes, so no IPv4 datagram is cut short.
    QByteArray buffer(65536, '\0');
    for (;;) {
        const qint64 left = timeout.count() - clock.elapsed();
        if (left <= 0)
            return false;
        pollfd entry{m_fd, POLLIN, 0};
        // Each wait lasts at most 20 ms, or whatever time is left if that is less, so idle runs
        // about every slice. EINTR counts as an empty wait.
        const int ready = ::poll(&entry, 1, int(std::min<qint64>(left, kSliceMs)));
        if (ready < 0 && errno != EINTR)
            return Error(QCoreApplication::translate("tessaro", "The ICMP socket failed: %1").arg(systemError(errno)));
        if (ready > 0) {
            sockaddr_in from{};
            socklen_t fromLength = sizeof from;
            const ssize_t got = ::recvfrom(m_fd, buffer.data(), size_t(buffer.size()), MSG_DONTWAIT,
                                           reinterpret_cast<sockaddr *>(&from), &fromLength);
            if (got > 0 && isOurReply(buffer.left(got), ntohl(from.sin_addr.s_addr)))
                return true;
            // A packet that is not ours goes straight back to waiting and skips idle. The deadline
            // is still checked at the top of the loop.
            continue;
        }
        if (idle && !idle())
            return false;
    }
}

PingResult pingDevice(const QString &address, const PingIdle &idle, const PingLimits &limits)
{
    in_addr parsed{};
    // Text with a NUL is rejected before conversion, since inet_pton would read only up to the
    // NUL. inet_pton accepts only four dotted decimal numbers.
    if (address.contains(QChar(0)) || ::inet_pton(AF_INET, address.toLatin1().constData(), &parsed) != 1)
        return PingResult::Error;
    auto echo = IcmpEcho::open();
    if (!echo)
        return PingResult::Error;

    QElapsedTimer clock;
    clock.start();
    int replies = 0;
    bool found = false;
    for (;;) {
        // All requests go through one socket with increasing sequence numbers.
        const Result<bool> reply = echo->request(ntohl(parsed.s_addr), limits.perRequest, idle);
        if (!reply)
            return PingResult::Error;
        found = reply.value();
        if (found)
            ++replies;
        // With the defaults, two replies end the loop early with Found. If the device stops
        // answering, requests go on until 10 s have passed. The last one then decides, so a late
        // timeout gives NotFound.
        if (replies >= limits.repliesWanted || clock.elapsed() >= limits.total.count())
            break;
        // Giving up through idle returns NotFound, even if earlier requests got replies.
        if (idle && !idle())
            return PingResult::NotFound;
        QThread::msleep(static_cast<unsigned long>(limits.pause.count()));
    }
    return found ? PingResult::Found : PingResult::NotFound;
}

} // namespace tessaro
