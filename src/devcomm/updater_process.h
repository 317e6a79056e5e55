#pragma once

#include "common/result.h"

#include <QString>
#include <QStringList>

#include <chrono>
#include <functional>

namespace tessaro {

// How long the update job waits for the updater before giving the user interface back.
inline constexpr std::chrono::milliseconds kUpdaterWaitLimit{150000};

struct UpdaterOutcome
{
    bool finished = false; // false: still running when the wait ended; it was left running
    bool crashed = false;  // ended by a signal or an unhandled fault
    int exitCode = 0;
};

// Starts an external program with an argument list (no shell: nothing in the arguments can
// become a command) and waits for it, polling its state every 10 ms, for at most the limit.
// A program that outlives the wait keeps running on its own. idle, when given, is called
// between polls so that a window can keep painting.
// A program that cannot be started gives an error naming the program and the reason.
// The program runs in its own folder, where the job file lies.
Result<UpdaterOutcome> startAndWait(const QString &program, const QStringList &arguments,
                                    std::chrono::milliseconds limit = kUpdaterWaitLimit,
                                    const std::function<void()> &idle = {});

// The message for an updater that failed: a crash or an exit code other than 0. Empty when it
// ended with 0 or is still running (it was left to finish on its own).
QString describeOutcome(const QString &program, const UpdaterOutcome &outcome);

} // namespace tessaro
