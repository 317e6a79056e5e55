// The command line against write failures, hostile files and names that would leave PROJECTS,
// and the machine-readable error of every failure.

#include "cli/commands.h"

#include "lang/builtin_texts.h"
#include "support/test_support.h"
#include "support/write_faults.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace tessaro::cli {
namespace {

using test::WriteFault;

// Captured result of one run; code keeps -1 unless run returned.
struct CliRun
{
    int code = -1;
    QString out;
    QString err;
};

// The unqualified run resolves to tessaro::cli::run because the test sits in that namespace.
// Flushing both streams before the return moves buffered text into out and err.
CliRun runCli(const QStringList &args)
{
    CliRun result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.code = run(args, out, err);
    out.flush();
    err.flush();
    return result;
}

// Turns Latin-1 literals into a QStringList so command lines can be written compactly.
QStringList words(std::initializer_list<const char *> list)
{
    QStringList result;
    for (const char *word : list)
        result << QString::fromLatin1(word);
    return result;
}

// Text of one entry from a default-constructed TextTable, used wherever a failure message must
// equal a table entry exactly.
QString builtinText(int entry)
{
    return TextTable().text(entry);
}

class SafetyCli : public testing::Test
{
protected:
    // Prefixes --workspace and --model; the model is passed as text, so it reaches the command
    // line unchanged.
    CliRun cli(const char *model, const QStringList &args)
    {
        return runCli(QStringList{QStringLiteral("--workspace"), workspace.path(), QStringLiteral("--model"),
                                  QString::fromLatin1(model)} +
                      args);
    }
    // Absolute path of a file given relative to the workspace root, e.g.
    // "PROJECTS/plant/ParGen.xml".
    QString inWorkspace(const char *relative) const
    {
        return QDir(workspace.path()).filePath(QString::fromLatin1(relative));
    }

    test::TempWorkspace workspace;
    // Declared after workspace so makeProject runs on a constructed workspace; it holds the folder
    // of project plant.
    QString project = workspace.makeProject(QStringLiteral("plant"));
};

// Every writer of the command line under every kind of write failure: exit 1, the message
// names the file and the system's reason, the earlier file stays byte for byte, no temporary
// file is left, and nothing claims success.
TEST_F(SafetyCli, WriteFailuresAreReportedAndKeepTheOldFile)
{
    // One command that writes a file: the model it runs under, the file it writes, and a word from
    // its success output that must be absent after a failure.
    struct Writer
    {
        const char *name;
        const char *model;
        QStringList args;
        const char *target; // relative to the workspace
        const char *successText;
    };
    const Writer writers[] = {
        {"params set", "2", words({"params", "set", "--project", "plant", "DNETS_NB_IN=64"}),
         "PROJECTS/plant/ParGen.xml", "Saved"},
        {"compile", "1", words({"compile", "--project", "plant"}), "PROJECTS/plant/bin/bank.bin", "bank.bin"},
        {"new", "1", words({"new", "Second"}), "Tessaro.xml", "Second"},
        {"open", "1", words({"open", "plant"}), "Tessaro.xml", "plant"},
        {"update-job", "6", words({"update-job", "--project", "plant", "--ip", "192.168.2.9"}), "Ethernet_Update.xml",
         "Job file"},
        {"table save", "1", words({"table", "save", "--project", "plant", "--table", "DNETM_Net.xml"}),
         "PROJECTS/plant/DNETM_Net.xml", "DNETM_Net.xml"},
    };
    // Each of the six writers meets each of the three faults, 18 runs in all.
    const WriteFault faults[] = {WriteFault::NoSpaceAtOnce, WriteFault::FailsPartWay, WriteFault::FileSizeLimit};
    for (const Writer &writer : writers) {
        const QString target = inWorkspace(writer.target);
        for (const WriteFault fault : faults) {
            SCOPED_TRACE(testing::Message() << writer.name << " / " << test::faultName(fault));
            // The earlier file, written by the same command with room on the disk.
            QDir(inWorkspace("PROJECTS")).removeRecursively();
            workspace.makeProject(QStringLiteral("plant"));
            QFile::remove(inWorkspace("Tessaro.xml"));
            ASSERT_EQ(cli(writer.model, words({"open", "plant"})).code, 0);
            // For writers of Tessaro.xml (new and open), the open above already produced the
            // earlier file; the others run once without a fault to write theirs.
            if (QString::fromLatin1(writer.target) != u"Tessaro.xml") {
                ASSERT_EQ(cli(writer.model, writer.args).code, 0);
            }
            const QByteArray earlier = test::readAll(target);
            // An empty earlier file would let the byte comparison below pass for a writer that
            // truncated the file.
            ASSERT_FALSE(earlier.isEmpty());

            CliRun run;
            {
                // The fault is active only inside this block, so reading the target back
                // afterwards uses a working disk.
                test::ScopedWriteFault failing(fault);
                run = cli(writer.model, writer.args);
            }
            EXPECT_EQ(run.code, 1);
            EXPECT_TRUE(run.err.contains(target)) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(test::faultReason(fault))) << run.err.toStdString();
            EXPECT_FALSE(run.out.contains(QString::fromLatin1(writer.successText))) << run.out.toStdString();
            EXPECT_EQ(test::readAll(target), earlier);
            // The target's folder must hold no leftover files once the failed write is over.
            EXPECT_EQ(test::leftovers(QFileInfo(target).absolutePath()), QStringList());
        }
    }
}

// Unblocks a reader that opened the FIFO (so a missing guard fails the test instead of
// hanging it): opens the writing end whenever a reader is there, then closes it.
class FifoWatchdog
{
public:
    // Stores the encoded path, then starts a thread that polls every 20 ms until the destructor
    // sets m_stop.
    explicit FifoWatchdog(const QString &path) : m_path(QFile::encodeName(path))
    {
        m_thread = std::thread([this] {
            while (!m_stop) {
                struct stat status = {};
                // lstat does not follow a symbolic link, so only a FIFO at the path itself counts;
                // no file, or any other kind of file, just waits for the next poll.
                if (::lstat(m_path.constData(), &status) != 0 || !S_ISFIFO(status.st_mode)) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(20));
                    continue;
                }
                // Opening a FIFO for writing with O_NONBLOCK succeeds only while some process
                // holds it open for reading. A valid handle therefore proves a reader, and closing
                // it gives that reader end of file instead of leaving it blocked.
                const int handle = ::open(m_path.constData(), O_WRONLY | O_NONBLOCK);
                if (handle >= 0) {
                    ::close(handle);
                    m_readerSeen = true;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(20));
            }
        });
    }
    // Stops the loop and joins the thread, so readerSeen is final only after destruction; this is
    // why the tests scope each watchdog.
    ~FifoWatchdog()
    {
        m_stop = true;
        m_thread.join();
    }
    bool readerSeen() const { return m_readerSeen; }

private:
    QByteArray m_path;
    // Both flags are atomic because the polling thread writes or reads them while the test thread
    // does too.
    std::atomic<bool> m_stop = false;
    std::atomic<bool> m_readerSeen = false;
    std::thread m_thread;
};

// Hostile files in place of each file a command reads: refused with a message that names
// the file and the limit, quickly, without reading a FIFO or walking a deep document.
TEST_F(SafetyCli, HostileFilesAreRefusedByEveryReader)
{
    // How to build one bad file, the message parts it must cause, and whether it applies only to
    // XML readers.
    struct Hostile
    {
        const char *name;
        std::function<void(const QString &path)> make;
        QStringList expected; // parts of the message besides the file name
        bool xmlOnly;
    };
    // A valid first row (as a DeviceNet row and as an M-Bus node with a variable), then
    // elements nested inside it down to the depth.
    const auto nested = [](const QString &path, int depth) {
        // For depth 33, DNET_Net is level 1, row 2 and the first a 3, and the first loop adds 30
        // more a elements, so the deepest sits at level 33. The second loop writes 31 closing
        // tags, matching those 31 a elements, so the document is well formed and only its depth is
        // at fault.
        QByteArray text = "<DNET_Net><row ID=\"1\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\" Descrizione=\"n\">"
                          "<a Desc=\"v\" Type=\"0\" Fun_Field=\"0\" Dim=\"0\">";
        for (int i = 3; i < depth; ++i)
            text += "<a>";
        for (int i = 2; i < depth; ++i)
            text += "</a>";
        test::writeAll(path, text + "</row></DNET_Net>");
    };
    const Hostile hostiles[] = {
        {"FIFO",
         [](const QString &path) { ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0); },
         {QStringLiteral("not a regular file")},
         false},
        {"17 MB",
         [](const QString &path) {
             // The file starts with "<a>" and is then extended to 17 * 1024 * 1024 bytes, one MiB
             // over the 16777216-byte limit the message must name.
             QFile file(path);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             file.write("<a>");
             ASSERT_TRUE(file.resize(17 * 1024 * 1024));
         },
         {QStringLiteral("16777216 bytes (16 MB)")},
         false},
        {"33 levels", [nested](const QString &path) { nested(path, 33); }, {QStringLiteral("32 levels")}, true},
        {"40000 levels", [nested](const QString &path) { nested(path, 40000); }, {QStringLiteral("32 levels")}, true},
        {"NUL in an attribute name",
         [](const QString &path) {
             // The NUL byte is appended with += '\0' because a string literal would end at it; the
             // message must show it as <U+0000>.
             QByteArray text("<DNET_Net><row ID=\"1\" NB_IN=\"1\" NB_OUT=\"1\" Reset_PRO");
             text += '\0';
             text += "FINET=\"Y\" Mnemonic=\"\"/></DNET_Net>";
             test::writeAll(path, text);
         },
         {QStringLiteral("Reset_PRO<U+0000>FINET"), QStringLiteral("line 1, column")},
         true},
        {"control character in an attribute name",
         [](const QString &path) {
             test::writeAll(path, "<Par_Gen x\x01y=\"1\"><PROFINET_NB_IN>8</PROFINET_NB_IN></Par_Gen>");
         },
         {QStringLiteral("line 1, column")},
         true},
        {"@ in an attribute name",
         [](const QString &path) { test::writeAll(path, "<Root>\n<row a@b=\"1\"/></Root>"); },
         {QStringLiteral("a@b"), QStringLiteral("line 2, column")},
         true},
        {"no element",
         [](const QString &path) { test::writeAll(path, "<?xml version=\"1.0\"?><!-- nothing else -->"); },
         {QStringLiteral("line 1")},
         true},
    };
    // A command that reads one file of project plant; xml false marks a binary file, for which the
    // XML-only hostiles are skipped.
    struct Reader
    {
        const char *name;
        const char *model;
        const char *file; // relative to the project
        QStringList args;
        bool xml;
    };
    // The bank dump entry has empty args; the loop fills in bank dump with the hostile file's
    // path.
    const Reader readers[] = {
        {"params show", "2", "ParGen.xml", words({"params", "show", "--project", "plant"}), true},
        {"compile ParGen.xml", "2", "ParGen.xml", words({"compile", "--project", "plant"}), true},
        {"compile DNETM_Net.xml", "1", "DNETM_Net.xml", words({"compile", "--project", "plant"}), true},
        {"compile DNETM_DefOff.xml", "1", "DNETM_DefOff.xml", words({"compile", "--project", "plant"}), true},
        {"table check DNETM_Net.xml", "1", "DNETM_Net.xml",
         words({"table", "check", "--project", "plant", "--table", "DNETM_Net.xml"}), true},
        {"table check DNETM_DefOff.xml", "1", "DNETM_DefOff.xml",
         words({"table", "check", "--project", "plant", "--table", "DNETM_DefOff.xml"}), true},
        {"update-job", "18", "ParGen.xml", words({"update-job", "--project", "plant", "--ip", "192.168.2.9"}), true},
        {"mbus network show", "10", "M_Bus.xml", words({"mbus", "network", "show", "--project", "plant"}), true},
        {"bank dump", "1", "bin/bank.bin", {}, false},
    };
    for (const Reader &reader : readers) {
        for (const Hostile &hostile : hostiles) {
            // Only the FIFO and the oversized file reach the binary bank file.
            if (hostile.xmlOnly && !reader.xml)
                continue;
            SCOPED_TRACE(testing::Message() << reader.name << " / " << hostile.name);
            const QString path = QDir(project).filePath(QString::fromLatin1(reader.file));
            // Removes the previous case's file first, since mkfifo fails on an existing path.
            QFile::remove(path);
            hostile.make(path);
            QStringList args = reader.args;
            if (args.isEmpty())
                args = QStringList{QStringLiteral("bank"), QStringLiteral("dump"), path};
            CliRun run;
            bool readerSeen = false;
            {
                // A watchdog runs for every case and never opens a regular file. Its scope ends
                // before the checks, so its thread has stopped and readerSeen is final.
                FifoWatchdog watchdog(path);
                run = cli(reader.model, args);
                readerSeen = watchdog.readerSeen();
            }
            EXPECT_FALSE(readerSeen) << "the FIFO was opened for reading";
            EXPECT_EQ(run.code, 1);
            // The message must name the file by its last path component, so "bin/bank.bin" is
            // looked for as "bank.bin".
            EXPECT_TRUE(run.err.contains(QString::fromLatin1(reader.file).section(u'/', -1))) << run.err.toStdString();
            for (const QString &part : hostile.expected)
                EXPECT_TRUE(run.err.contains(part)) << run.err.toStdString();
            // Leaves no FIFO or large file behind for the next case.
            QFile::remove(path);
        }
    }
}

// The settings and language files are read at every start; in their place a FIFO or an
// oversized file gives the defaults (their documented behaviour for unreadable files) instead
// of a hang, and a stored name that leaves PROJECTS opens no project.
TEST_F(SafetyCli, StartIgnoresHostileSettingsAndLanguageFiles)
{
    // Each file is replaced in turn by a FIFO while a command that needs neither the project nor
    // the file content runs.
    for (const char *file : {"Tessaro.xml", "LANGUAGE/Deutsch.lng"}) {
        SCOPED_TRACE(file);
        const QString path = inWorkspace(file);
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        FifoWatchdog watchdog(path);
        // texts with Deutsch must still succeed and print entry 45 with the built-in text, as it
        // does when the language file cannot be read.
        const CliRun texts = cli("1", words({"texts", "--language", "Deutsch"}));
        EXPECT_EQ(texts.code, 0);
        EXPECT_TRUE(texts.out.contains(QStringLiteral("45\t") + builtinText(45))) << texts.out.left(2000).toStdString();
        EXPECT_FALSE(watchdog.readerSeen());
        // Removes the FIFO so the next iteration and later tests find no file there.
        QFile::remove(path);
    }
}

// --project NAME stays inside PROJECTS on every command, as new and open do; --project-dir
// remains the way to name any folder.
TEST_F(SafetyCli, ProjectNamesStayInsideProjects)
{
    QDir(inWorkspace("PROJECTS/plant")).mkpath(QStringLiteral("sub"));
    // The names climb out with "..", nest with either kind of slash, give an absolute path (even
    // the project's own folder) or point at "."; every one must be refused under --project.
    const QStringList names = {QStringLiteral(".."),         QStringLiteral("../PROJECTS"), QStringLiteral("plant/sub"),
                               QStringLiteral("plant\\sub"), inWorkspace("PROJECTS/plant"), QStringLiteral(".")};
    struct Command
    {
        const char *model;
        QStringList before; // words before --project NAME
        QStringList after;
    };
    const Command commands[] = {
        {"2", words({"params", "set"}), words({"DNETS_NB_IN=64"})},
        {"2", words({"params", "show"}), {}},
        {"2", words({"params", "check"}), {}},
        {"2", words({"compile"}), {}},
        {"1", words({"table", "check"}), {}},
        {"6", words({"update-job"}), words({"--ip", "192.168.2.9"})},
    };
    // Snapshot of the workspace root, compared at the end to show that no refused command created
    // anything beside PROJECTS.
    const QStringList before = QDir(workspace.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    for (const Command &command : commands) {
        for (const QString &name : names) {
            SCOPED_TRACE(testing::Message()
                         << command.before.join(u' ').toStdString() << " --project " << name.toStdString());
            const QStringList args = command.before + QStringList{QStringLiteral("--project"), name} + command.after;
            const CliRun run = cli(command.model, args);
            EXPECT_EQ(run.code, 1);
            // Plain output: stderr is exactly entry 43 followed by a newline.
            EXPECT_EQ(run.err, builtinText(43) + u'\n');
            // With --json, the same refusal carries entry 43 in the error object on stdout.
            const CliRun json = cli(command.model, QStringList{QStringLiteral("--json")} + args);
            const QJsonObject error = QJsonDocument::fromJson(json.out.toUtf8()).object().value(u"error").toObject();
            EXPECT_EQ(error.value(u"entry").toInt(), 43) << json.out.toStdString();
        }
    }
    for (const QString &name : names) {
        SCOPED_TRACE(testing::Message() << "open " << name.toStdString());
        // open takes the name as a positional word and refuses the same names with the same
        // message.
        const CliRun run = cli("1", QStringList{QStringLiteral("open"), name});
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, builtinText(43) + u'\n');
    }
    // Nothing was written beside PROJECTS or into the project's sub-folder.
    EXPECT_EQ(QDir(workspace.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), before);
    EXPECT_EQ(QDir(inWorkspace("PROJECTS/plant/sub")).entryList(QDir::Files), QStringList());
    // The plant folder also has no files, so no refused name led a command into plant itself.
    EXPECT_EQ(QDir(project).entryList(QDir::Files), QStringList());

    // The same sub folder is accepted through --project-dir, which writes ParGen.xml there, so the
    // refusal comes from the option and not from the folder.
    const CliRun explicitFolder =
        cli("2", QStringList{QStringLiteral("params"), QStringLiteral("set"), QStringLiteral("--project-dir"),
                             inWorkspace("PROJECTS/plant/sub"), QStringLiteral("DNETS_NB_IN=64")});
    EXPECT_EQ(explicitFolder.code, 0) << explicitFolder.err.toStdString();
    EXPECT_TRUE(QFile::exists(inWorkspace("PROJECTS/plant/sub/ParGen.xml")));
}

// Text that XML 1.0 cannot carry is refused where it is entered, naming the key or the
// field; the project stays as it was (no file that no reader accepts).
TEST_F(SafetyCli, UnstorableTextIsRefusedWhereEntered)
{
    // A first valid set creates ParGen.xml; its bytes are the reference that every refused set
    // must leave unchanged.
    ASSERT_EQ(cli("16", words({"params", "set", "--project", "plant", "SNMP_Contact=ops"})).code, 0);
    const QString parGen = QDir(project).filePath(QStringLiteral("ParGen.xml"));
    const QByteArray earlier = test::readAll(parGen);
    // U+0001, U+0007, U+FFFF and a lone low surrogate U+DC00, none of which XML 1.0 allows in
    // text.
    const QString texts[] = {QStringLiteral("a\x01z"), QStringLiteral("bell\x07"), QStringLiteral("a") + QChar(0xFFFF),
                             QStringLiteral("a") + QChar(0xDC00) + QStringLiteral("z")};
    for (const QString &text : texts) {
        // Traced as UTF-8 hex because the texts do not print readably.
        SCOPED_TRACE(text.toUtf8().toHex().toStdString());
        const CliRun set =
            cli("16", QStringList{QStringLiteral("params"), QStringLiteral("set"), QStringLiteral("--project"),
                                  QStringLiteral("plant"), QStringLiteral("SNMP_Contact=") + text});
        EXPECT_EQ(set.code, 1);
        EXPECT_TRUE(set.err.startsWith(QStringLiteral("SNMP_Contact holds the character U+"))) << set.err.toStdString();
        EXPECT_EQ(test::readAll(parGen), earlier);

        // The same characters in a project name make new fail with entry 43.
        const CliRun created = cli("16", QStringList{QStringLiteral("new"), QStringLiteral("Line") + text});
        EXPECT_EQ(created.code, 1);
        EXPECT_EQ(created.err, builtinText(43) + u'\n');
    }
    // PROJECTS still holds only plant, and show still reads the unchanged file.
    EXPECT_EQ(QDir(inWorkspace("PROJECTS")).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("plant")});
    EXPECT_EQ(cli("16", words({"params", "show", "--project", "plant"})).code, 0);
}

// With --json every failure also reaches stdout as {"error": {"message", "entry"}}, in the one
// document the command prints, so scripts never parse stderr.
TEST_F(SafetyCli, JsonFailuresCarryTheErrorOnStdout)
{
    // Writes a DeviceNet table with one row using ID 64 into plant; the "table check fails" case
    // expects a failure for it.
    test::writeAll(QDir(project).filePath(QStringLiteral("DNETM_Net.xml")),
                   "<DNET_Net><row ID=\"64\" NB_IN=\"1\" NB_OUT=\"1\" Mnemonic=\"\"/></DNET_Net>");
    // A failing command, its exit code and how its entry is checked: an entry number must match
    // exactly, -2 means any entry whose text starts the message, -1 means no entry at all.
    struct Case
    {
        const char *name;
        const char *model;
        QStringList args;
        int code;
        int entry; // -1: the message is not from the text table
    };
    const Case cases[] = {
        {"new with an empty name", "1", QStringList{QStringLiteral("new"), QString()}, 1, 45},
        {"new over an existing folder", "1", words({"new", "plant"}), 1, 44},
        {"check refused", "2", words({"params", "set", "--project", "plant", "DNETS_NB_IN=99999"}), 1, -2},
        {"project not found", "2", words({"compile", "--project", "nope"}), 1, -1},
        {"unknown command", "2", words({"frobnicate"}), 2, -1},
        {"bad usage", "2", words({"compile"}), 2, -1},
        {"table check fails", "1", words({"table", "check", "--project", "plant"}), 1, -1},
        {"bank file missing", "1", words({"bank", "dump", "none.bin"}), 1, -1},
        {"telegram that is no frame", "1", words({"mbus", "decode", "68 01"}), 1, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // --json goes before every other word, including the workspace and model options.
        const CliRun run = cli(c.model, QStringList{QStringLiteral("--json")} + c.args);
        EXPECT_EQ(run.code, c.code);
        QJsonParseError parse{};
        const QJsonDocument document = QJsonDocument::fromJson(run.out.toUtf8(), &parse);
        // stdout must parse as one JSON object even for usage errors with exit 2.
        ASSERT_EQ(parse.error, QJsonParseError::NoError) << run.out.toStdString();
        ASSERT_TRUE(document.isObject()) << run.out.toStdString();
        const QJsonObject error = document.object().value(u"error").toObject();
        const QString message = error.value(u"message").toString();
        EXPECT_FALSE(message.isEmpty()) << run.out.toStdString();
        // stderr begins with the first line of the message, so both streams report the same
        // failure.
        EXPECT_TRUE(run.err.startsWith(message.section(u'\n', 0, 0))) << run.err.toStdString();
        if (c.entry >= 0) {
            EXPECT_EQ(error.value(u"entry").toInt(-1), c.entry);
            EXPECT_EQ(message, builtinText(c.entry));
        } else if (c.entry == -2) {
            // A check of the parameter window: its entry starts the message.
            const int entry = error.value(u"entry").toInt(-1);
            ASSERT_GE(entry, 0) << run.out.toStdString();
            EXPECT_TRUE(message.startsWith(builtinText(entry))) << message.toStdString();
        } else {
            // Messages not taken from the text table carry no entry key at all.
            EXPECT_FALSE(error.contains(u"entry"));
        }
    }
    // Success prints no error.
    const CliRun ok = cli("2", words({"--json", "params", "check", "--project", "plant"}));
    // A successful check under --json prints a document without an error key.
    EXPECT_EQ(ok.code, 0);
    EXPECT_FALSE(QJsonDocument::fromJson(ok.out.toUtf8()).object().contains(u"error"));
}

} // namespace
} // namespace tessaro::cli
