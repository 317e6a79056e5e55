#pragma once

#include "common/result.h"

#include <QByteArray>
#include <QString>

#include <chrono>
#include <functional>

namespace tessaro {

// Called while a ping waits; returns false to give up (the ping then counts as not found).
using PingIdle = std::function<bool()>;

// ICMP echo over the operating system's socket API: an unprivileged ICMP datagram socket
// where the system allows it, a raw socket otherwise.
class IcmpEcho
{
public:
    // Opens the socket; the error names the reason when neither kind can be opened.
    static Result<IcmpEcho> open();

    IcmpEcho(IcmpEcho &&other) noexcept;
    IcmpEcho &operator=(IcmpEcho &&other) noexcept;
    IcmpEcho(const IcmpEcho &) = delete;
    IcmpEcho &operator=(const IcmpEcho &) = delete;
    ~IcmpEcho();

    bool isRaw() const { return m_raw; }

    // Sends one echo request to an IPv4 address (host byte order) and waits up to timeout for
    // the reply that carries our data back. True when it came, false when the time ran out or
    // idle gave up; an error when the request could not be sent or the socket failed.
    Result<bool> request(quint32 address, std::chrono::milliseconds timeout, const PingIdle &idle = {});

private:
    IcmpEcho(int fd, bool raw);
    bool isOurReply(const QByteArray &packet, quint32 from) const;

    int m_fd = -1;
    bool m_raw = false;
    quint16 m_identifier = 0;
    quint16 m_sequence = 0;
    quint32 m_target = 0;
};

enum class PingResult { Found, NotFound, Error };

struct PingLimits
{
    std::chrono::milliseconds perRequest{400};
    std::chrono::milliseconds total{10000};
    int repliesWanted = 2;
    std::chrono::milliseconds pause{10};
};

// Pings the device the way the update window does: requests one after another until the
// wanted replies have come or the total time has passed; the last request decides. An
// address that is not four dotted numbers, or a socket that cannot be used, gives Error.
PingResult pingDevice(const QString &address, const PingIdle &idle = {}, const PingLimits &limits = {});

} // namespace tessaro
