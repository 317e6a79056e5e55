/*
 * Tests startAndWait and describeOutcome by running a fake updater copied into a temporary program
 * folder under the updater's name. The fake records its file name, working folder and arguments,
 * plus a copy of any job file it finds, and the tests read these back and compare them with the
 * job built by update_job. startAndWait gives either an outcome with finished and exitCode, or an
 * error whose message is phrased for the user. describeOutcome gives an empty text when there is
 * nothing to report.
 */
#include "devcomm/update_job.h"
#include "devcomm/updater_process.h"
#include "fake_updater_support.h"
#include "support/test_support.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QThread>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace std::chrono_literals;

namespace {

// options are left at their default, since these tests only look at how the job is launched.
UpdateJobInput jobInput(const test::TempWorkspace &workspace, ModelType type, const QString &project)
{
    UpdateJobInput in;
    in.type = type;
    in.address = QStringLiteral("192.168.2.205");
    in.programFolder = workspace.path();
    in.masterFolder = QDir(workspace.path()).filePath(QStringLiteral("MASTER"));
    in.projectFolder = project;
    in.parGenPath = QDir(project).filePath(QStringLiteral("ParGen.xml"));
    return in;
}

} // namespace

// The project name holds a blank and a semicolon. Passing the arguments as a list must keep it
// inside one argument and never run the touch.
TEST(UpdaterProcess, CommandLineUpdaterGetsTheArgumentsWithoutAShell)
{
    test::TempWorkspace workspace;
    // A project name a shell would act on: it must reach the updater as one plain argument.
    const QString project = workspace.makeProject(QStringLiteral("a b;touch pwned"));
    const auto job = update_job::build(jobInput(workspace, 1, project));
    ASSERT_TRUE(job.ok());
    ASSERT_FALSE(test::installFakeUpdater(workspace.path(), QStringLiteral("TCP_K01_Update.exe")).isEmpty());

    int idleCalls = 0;
    // 10 s is only an upper bound; the fake ends at once without a behaviour file.
    const auto outcome = startAndWait(job->program, job->arguments, 10s, [&] { ++idleCalls; });
    ASSERT_TRUE(outcome.ok()) << outcome.error().message.toStdString();
    EXPECT_TRUE(outcome->finished);
    EXPECT_EQ(outcome->exitCode, 0);
    // A finished run with exit code 0 has nothing to describe.
    EXPECT_TRUE(describeOutcome(job->program, outcome.value()).isEmpty());

    const test::UpdaterRecord record = test::readUpdaterRecord(workspace.path());
    ASSERT_TRUE(record.present);
    EXPECT_EQ(record.program, QStringLiteral("TCP_K01_Update.exe"));
    // Canonical paths are compared so that two spellings of the same folder still match; the
    // updater runs in the program folder.
    EXPECT_EQ(QDir(record.workingFolder).canonicalPath(), QDir(workspace.path()).canonicalPath());
    EXPECT_EQ(record.arguments, job->arguments);
    // The last argument is the project path plus /bin/bank.bin, with its blank and semicolon
    // intact.
    EXPECT_EQ(record.arguments.last(), project + QStringLiteral("/bin/bank.bin"));
    EXPECT_FALSE(QFile::exists(QDir(workspace.path()).filePath(QStringLiteral("pwned"))));
}

// writeJobFile must run before start, because the updater reads Ethernet_Update.xml from its own
// folder; the copy it saw must match the written file byte for byte.
TEST(UpdaterProcess, JobFileUpdaterFindsTheJobFile)
{
    test::TempWorkspace workspace;
    const QString project = workspace.makeProject(QStringLiteral("P"));
    const auto job = update_job::build(jobInput(workspace, 1018, project));
    ASSERT_TRUE(job.ok());
    ASSERT_TRUE(update_job::writeJobFile(job.value()).ok());
    ASSERT_FALSE(test::installFakeUpdater(workspace.path(), QStringLiteral("Ethernet_Update_BV.exe")).isEmpty());

    const auto outcome = startAndWait(job->program, job->arguments);
    ASSERT_TRUE(outcome.ok()) << outcome.error().message.toStdString();
    EXPECT_TRUE(outcome->finished);
    const test::UpdaterRecord record = test::readUpdaterRecord(workspace.path());
    EXPECT_EQ(record.program, QStringLiteral("Ethernet_Update_BV.exe"));
    EXPECT_TRUE(record.arguments.isEmpty());
    EXPECT_EQ(test::readAll(test::jobSeenByUpdater(workspace.path())), test::readAll(job->jobFilePath));
}

// A nonzero exit code is still an ok outcome from startAndWait; only describeOutcome turns it into
// a message naming the code and the program path.
TEST(UpdaterProcess, ExitCodeOtherThanZeroIsReported)
{
    test::TempWorkspace workspace;
    const QString program = test::installFakeUpdater(workspace.path(), QStringLiteral("Ethernet_Update.exe"), "exit 3");
    const auto outcome = startAndWait(program, {});
    ASSERT_TRUE(outcome.ok());
    EXPECT_TRUE(outcome->finished);
    EXPECT_EQ(outcome->exitCode, 3);
    const QString message = describeOutcome(program, outcome.value());
    EXPECT_TRUE(message.contains(QStringLiteral("exit code 3"))) << message.toStdString();
    EXPECT_TRUE(message.contains(program)) << message.toStdString();
}

// A missing program names just the file and the folder, in native separators, while a program that
// exists but cannot run is named by its full path.
TEST(UpdaterProcess, AnUpdaterThatCannotStartIsToldInTheUsersWords)
{
    test::TempWorkspace workspace;
    const QString program = QDir(workspace.path()).filePath(QStringLiteral("Ethernet_Update.exe"));
    auto outcome = startAndWait(program, {});
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().message, QStringLiteral("The update program Ethernet_Update.exe was not found in %1.")
                                           .arg(QDir::toNativeSeparators(workspace.path())));

    test::writeAll(program, "not a program");
    // Only owner read and write are set, so the file lacks execute permission.
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner);
    outcome = startAndWait(program, {});
    ASSERT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error().message,
              QStringLiteral("The update program %1 could not be started: the file may not be run (it is not marked as "
                             "a program).")
                  .arg(QDir::toNativeSeparators(program)));
}

// The 200 ms wait ends long before the fake's 1500 ms sleep, giving finished false; an unfinished
// run is not described as an error.
TEST(UpdaterProcess, UpdaterOutlivingTheWaitIsLeftRunning)
{
    test::TempWorkspace workspace;
    const QString program =
        test::installFakeUpdater(workspace.path(), QStringLiteral("Ethernet_Update.exe"), "sleep 1500");
    QElapsedTimer clock;
    clock.start();
    const auto outcome = startAndWait(program, {}, 200ms);
    ASSERT_TRUE(outcome.ok());
    EXPECT_FALSE(outcome->finished);
    EXPECT_LT(clock.elapsed(), 1200);
    EXPECT_TRUE(describeOutcome(program, outcome.value()).isEmpty());

    // It was not killed: it ends on its own and leaves its mark.
    const QString done = QDir(workspace.path()).filePath(QStringLiteral("updater_done.txt"));
    // updater_done.txt appears only when the fake finishes its sleep, so seeing it proves the
    // process was not killed. Polling every 20 ms is capped at 10 s.
    while (!QFile::exists(done) && clock.elapsed() < 10000)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(done));
}
