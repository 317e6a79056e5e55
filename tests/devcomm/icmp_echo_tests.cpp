#include "devcomm/icmp_echo.h"

#include <QElapsedTimer>

#include <gtest/gtest.h>

using namespace tessaro;

TEST(IcmpPing, LoopbackIsFound)
{
    int idleCalls = 0;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(pingDevice(QStringLiteral("127.0.0.1"), [&] { return ++idleCalls > 0; }), PingResult::Found);
    // Two replies end the ping long before its ten seconds.
    EXPECT_LT(clock.elapsed(), 2000);
}

TEST(IcmpPing, AddressThatDoesNotParseIsAnError)
{
    for (const char *address : {"", "10.0.0", "300.1.1.1", "192.168.2.x", "1.2.3.4.5", "127.0.0.1 "}) {
        SCOPED_TRACE(address);
        QElapsedTimer clock;
        clock.start();
        EXPECT_EQ(pingDevice(QString::fromLatin1(address)), PingResult::Error);
        EXPECT_LT(clock.elapsed(), 100);
    }
}

TEST(IcmpPing, GivingUpCountsAsNotFound)
{
    // The window gives up when it is closed during a ping.
    EXPECT_EQ(pingDevice(
                  QStringLiteral("127.0.0.1"), [] { return false; },
                  PingLimits{std::chrono::milliseconds(400), std::chrono::milliseconds(1000), 1000}),
              PingResult::NotFound);
}
