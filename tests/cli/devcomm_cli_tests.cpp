/*
 * Exercises the update-job and ping commands through cli::run. Depending on the model, update-job
 * either prints the updater program and its parameter line or writes the job file
 * Ethernet_Update.xml into the workspace root. With --run it also starts an updater from the
 * workspace folder; here that is a fake one installed by the tests, which records its arguments
 * and the job file it saw. Each refused request is checked to return its code and name the bad
 * input without leaving a job file.
 */
#include "cli/commands.h"
#include "common/xml_file.h"
#include "devcomm/icmp_available.h"
#include "fake_updater_support.h"
#include "support/test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

struct CliRun
{
    // Starts at -1 so a run that never sets it matches no expected code.
    int code = -1;
    QString out;
    QString err;
};

class DevcommCli : public ::testing::Test
{
protected:
    CliRun run(const QString &model, QStringList args) const
    {
        QString outText;
        QString errText;
        QTextStream out(&outText);
        QTextStream err(&errText);
        // Workspace and model are global options, so they go before the test's own arguments.
        args = QStringList{QStringLiteral("--workspace"), workspace.path(), QStringLiteral("--model"), model} + args;
        CliRun result;
        result.code = cli::run(args, out, err);
        // Both streams are flushed before their strings are copied into the result, since
        // QTextStream buffers.
        out.flush();
        err.flush();
        result.out = outText;
        result.err = errText;
        return result;
    }
    // The job file lives in the workspace folder, not in the project folder.
    QString jobFile() const { return QDir(workspace.path()).filePath(QStringLiteral("Ethernet_Update.xml")); }

    test::TempWorkspace workspace;
    // Relies on workspace being declared, and so constructed, before this member.
    QString project = workspace.makeProject(QStringLiteral("Line2"));
};

QStringList words(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *word : list)
        result << QString::fromUtf8(word);
    return result;
}

} // namespace

TEST_F(DevcommCli, CommandLineModelPrintsProgramAndParameters)
{
    // Model 1 passes everything on the command line. The two --no options put NO into the second
    // and third of the four flag slots, which the model 0 run below shows as FW FR PW PR.
    const CliRun r =
        run(QStringLiteral("1"),
            words({"update-job", "--project", "Line2", "--ip", "10.0.0.7", "--no-read-firmware", "--no-project"}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    const QString master = QDir(workspace.path()).filePath(QStringLiteral("MASTER"));
    EXPECT_EQ(r.out, QStringLiteral("Program: %1/TCP_K01_Update.exe\n"
                                    "Parameters: 10.0.0.7 2007 FW NO NO PR \"%2/simK01.sim\" \"%3/bin/bank.bin\"\n")
                         .arg(workspace.path(), master, project));
    // This model writes no job file.
    EXPECT_FALSE(QFile::exists(jobFile()));
}

TEST_F(DevcommCli, JobFileModelWritesTheJobFileAndPrintsItsPath)
{
    // --project-dir gives the folder itself instead of a project name.
    const CliRun ok =
        run(QStringLiteral("9"),
            QStringList{QStringLiteral("update-job"), QStringLiteral("--project-dir"), project, QStringLiteral("--ip"),
                        QStringLiteral("10.0.0.7"), QStringLiteral("--no-firmware")});
    ASSERT_EQ(ok.code, 0) << ok.err.toStdString();
    EXPECT_TRUE(ok.out.startsWith(QStringLiteral("Job file: ") + jobFile() + u'\n')) << ok.out.toStdString();
    const auto document = readXmlFile(jobFile());
    ASSERT_TRUE(document.ok());
    const QDomElement root = documentRoot(document.value());
    EXPECT_EQ(childText(root, QStringLiteral("IP_Address_Dev")), QStringLiteral("10.0.0.7"));
    const QDomElement operation =
        childElement(childElement(root, QStringLiteral("Operations")), QStringLiteral("Operation"));
    EXPECT_EQ(childText(operation, QStringLiteral("Ope_FileName")), project + QStringLiteral("/bin/bank.bin"));
    // With --no-firmware, the bank operation is the only Operation element.
    EXPECT_TRUE(operation.nextSiblingElement().isNull());
}

TEST_F(DevcommCli, RunStartsTheUpdaterAndWaits)
{
    // Model 6 hands the updater only the job file: the fake saw the same bytes the job file holds
    // and received no arguments.
    test::installFakeUpdater(workspace.path(), QStringLiteral("Ethernet_Update.exe"));
    CliRun r = run(QStringLiteral("6"), words({"update-job", "--project", "Line2", "--ip", "192.168.2.9", "--run"}));
    ASSERT_EQ(r.code, 0) << r.err.toStdString();
    EXPECT_EQ(test::readAll(test::jobSeenByUpdater(workspace.path())), test::readAll(jobFile()));
    EXPECT_TRUE(test::readUpdaterRecord(workspace.path()).arguments.isEmpty());

    // The fake for model 0 exits with 4. The command turns this into exit code 1 and an error
    // quoting that code.
    test::installFakeUpdater(workspace.path(), QStringLiteral("TCP_K00_Update.exe"), "exit 4");
    r = run(QStringLiteral("0"), words({"update-job", "--project", "Line2", "--ip", "192.168.2.9", "--run"}));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("exit code 4"))) << r.err.toStdString();
    const test::UpdaterRecord record = test::readUpdaterRecord(workspace.path());
    EXPECT_EQ(record.program, QStringLiteral("TCP_K00_Update.exe"));
    EXPECT_EQ(record.arguments.mid(0, 6), words({"192.168.2.9", "2007", "FW", "FR", "PW", "PR"}));
    // Argument 7 is the project's bin folder; argument 6 is not checked.
    EXPECT_EQ(record.arguments.value(7), project + QStringLiteral("/bin"));

    // No such updater in the program folder.
    r = run(QStringLiteral("1018"), words({"update-job", "--project", "Line2", "--ip", "192.168.2.9", "--run"}));
    // Model 1018 needs Ethernet_Update_BV.exe, which no test installed. The message gives the
    // workspace path with native separators.
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("The update program Ethernet_Update_BV.exe was not found in %1.")
                                   .arg(QDir::toNativeSeparators(workspace.path()))))
        << r.err.toStdString();
}

TEST_F(DevcommCli, RefusedRequests)
{
    struct Case
    {
        const char *name;
        QStringList args;
        int code;
        const char *message;
    };
    // Missing options and malformed values are usage errors (2). An address must have four parts
    // and no extra text, so one carrying ;ls is refused as usage. An unknown project name is a
    // run-time error (1).
    const Case cases[] = {
        {"no address", words({"update-job", "--project", "Line2"}), 2, "--ip"},
        {"address of three numbers", words({"update-job", "--project", "Line2", "--ip", "10.0.0"}), 2, "10.0.0"},
        {"address with a command", words({"update-job", "--project", "Line2", "--ip", "1.2.3.4;ls"}), 2, "1.2.3.4;ls"},
        {"no project", words({"update-job", "--ip", "10.0.0.1"}), 2, "--project"},
        {"unknown project", words({"update-job", "--project", "Nope", "--ip", "10.0.0.1"}), 1, "Nope"},
        {"stray word", words({"update-job", "--project", "Line2", "--ip", "10.0.0.1", "now"}), 2, "now"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun r = run(QStringLiteral("6"), c.args);
        EXPECT_EQ(r.code, c.code);
        EXPECT_TRUE(r.err.contains(QString::fromUtf8(c.message))) << r.err.toStdString();
    }
    // Not one of these requests wrote a job file.
    EXPECT_FALSE(QFile::exists(jobFile()));
}

TEST_F(DevcommCli, MalformedParGenStopsTheJob)
{
    // Unclosed elements make ParGen.xml malformed. Model 17 reads it for the job and stops with an
    // error naming the file.
    test::writeAll(QDir(project).filePath(QStringLiteral("ParGen.xml")), "<ParGen><SNMP_MapType>");
    const CliRun r = run(QStringLiteral("17"), words({"update-job", "--project", "Line2", "--ip", "10.0.0.1"}));
    EXPECT_EQ(r.code, 1);
    EXPECT_TRUE(r.err.contains(QStringLiteral("ParGen.xml"))) << r.err.toStdString();
    EXPECT_FALSE(QFile::exists(jobFile()));
}

TEST_F(DevcommCli, Ping)
{
    // Skips the test where ICMP is not available.
    TESSARO_SKIP_WITHOUT_ICMP();
    CliRun r = run(QStringLiteral("1"), words({"ping", "127.0.0.1"}));
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.out, QStringLiteral("Device Found!\n"));
    // An address of three numbers gives exit 1 and the fixed message, while a missing address is a
    // usage error.
    r = run(QStringLiteral("1"), words({"ping", "192.168.2"}));
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, QStringLiteral("Error!!! Check the Ip Address\n"));
    r = run(QStringLiteral("1"), words({"ping"}));
    EXPECT_EQ(r.code, 2);
}
