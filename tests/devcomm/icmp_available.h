#pragma once

#include "devcomm/icmp_echo.h"

#include <gtest/gtest.h>

// Pinging needs an ICMP socket: root, or a group admitted by net.ipv4.ping_group_range.
// Where the machine grants neither, the tests that ping 127.0.0.1 cannot say anything.
#define TESSARO_SKIP_WITHOUT_ICMP()                                                                                    \
    do {                                                                                                               \
        if (const auto probe = ::tessaro::IcmpEcho::open(); !probe.ok())                                               \
            GTEST_SKIP() << probe.error().message.toStdString();                                                       \
    } while (false)
