/*
 * Runs the command-line entry point in process and checks its printed output and exit codes for
 * the text listing, project creation and opening, and the model listing. Each helper call runs
 * cli::run once with in-memory streams, so a test can chain several runs against one temporary
 * workspace and see the files an earlier run left. The exit codes seen here are 0 for success, 1
 * for a refused operation and 2 for a usage error.
 */
#include "cli/commands.h"
#include "lang/text_table.h"

#include "support/test_support.h"

#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

// Captures one run: the exit code, which stays -1 until cli::run returns one, and everything
// written to each stream.
struct CliRun
{
    int code = -1;
    QString out;
    QString err;
};

CliRun runCli(const QStringList &args)
{
    CliRun result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.code = cli::run(args, out, err);
    // QTextStream buffers its writes, so the captured strings are only complete after both
    // flushes.
    out.flush();
    err.flush();
    return result;
}

} // namespace

TEST(CliShell, TextsPrintsEveryEntryExactly)
{
    test::TempWorkspace workspace;
    const CliRun run = runCli({QStringLiteral("--workspace"), workspace.path(), QStringLiteral("texts")});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QStringList lines = run.out.split(QLatin1Char('\n'));
    // Every entry ends with a newline, so splitting leaves one empty element after the last entry.
    ASSERT_EQ(lines.size(), kTextCount + 1);
    const TextTable english;
    for (int i = 0; i < kTextCount; ++i)
        ASSERT_EQ(lines[i], QString::number(i) + QLatin1Char('\t') + english.text(i)) << i;

    // The language file sets only entry 0, so entry 1 in the check below still comes from the
    // English table.
    test::writeAll(workspace.path() + QStringLiteral("/LANGUAGE/Italiano.lng"), "STR0 = Inizio\n");
    const CliRun italian = runCli({QStringLiteral("--workspace"), workspace.path(), QStringLiteral("texts"),
                                   QStringLiteral("--language"), QStringLiteral("Italiano")});
    EXPECT_TRUE(italian.out.startsWith(QStringLiteral("0\tInizio\n1\tStep 1\n")));
}

TEST(CliShell, ProjectsFromTheCommandLine)
{
    test::TempWorkspace workspace;
    const QStringList base = {QStringLiteral("--workspace"), workspace.path()};
    EXPECT_EQ(runCli(base + QStringList{QStringLiteral("new"), QStringLiteral("Plant")}).code, 0);
    // Creating the same project a second time is refused with exit code 1 and a message on the
    // error stream.
    const CliRun again = runCli(base + QStringList{QStringLiteral("new"), QStringLiteral("Plant")});
    EXPECT_EQ(again.code, 1);
    EXPECT_EQ(again.err.trimmed(), QStringLiteral("Error! Name project is not valid because directory already exists"));
    const CliRun escape = runCli(base + QStringList{QStringLiteral("new"), QStringLiteral("../x")});
    EXPECT_EQ(escape.code, 1);
    EXPECT_EQ(escape.err.trimmed(), QStringLiteral("Error! Name project is not valid"));

    // Only the first "new" created a folder, so the listing holds one name.
    EXPECT_EQ(runCli(base + QStringList{QStringLiteral("projects")}).out, QStringLiteral("Plant\n"));
    EXPECT_EQ(runCli(base + QStringList{QStringLiteral("open"), QStringLiteral("Missing")}).code, 1);
    EXPECT_EQ(runCli(base + QStringList{QStringLiteral("open"), QStringLiteral("Plant")}).code, 0);
    EXPECT_TRUE(
        test::readAll(workspace.path() + QStringLiteral("/Tessaro.xml")).contains("<projectname>Plant</projectname>"));
}

TEST(CliShell, ModelsAndUsage)
{
    const CliRun models = runCli({QStringLiteral("models")});
    EXPECT_EQ(models.code, 0);
    // One line per known model, each with tab-separated fields.
    EXPECT_EQ(models.out.count(QLatin1Char('\n')), 34);
    EXPECT_TRUE(models.out.contains(QStringLiteral("1018\tK1018\tGW-K1018 Desktop\tModbus Master / SNMP\t1.606\n")));

    const CliRun model = runCli({QStringLiteral("--model"), QStringLiteral("8"), QStringLiteral("model")});
    EXPECT_EQ(model.code, 0);
    EXPECT_TRUE(model.out.contains(QStringLiteral("Step 9: Update Device")));
    EXPECT_TRUE(model.out.contains(QStringLiteral("Step 6: Set Node Guarding")));

    // A model number the tool does not know is a usage error, even for a command that lists every
    // model.
    EXPECT_EQ(runCli({QStringLiteral("--model"), QStringLiteral("33"), QStringLiteral("models")}).code, 2);
    EXPECT_EQ(runCli({QStringLiteral("frobnicate")}).code, 2);
    EXPECT_EQ(runCli({}).code, 2);
    EXPECT_EQ(runCli({QStringLiteral("--help")}).code, 0);
}
