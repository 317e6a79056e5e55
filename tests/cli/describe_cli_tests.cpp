/*
 * Drives the describe command through cli::run and checks exit codes, printed paths and the files
 * left in the project folder. Each test gets a fresh fixture: a temporary workspace holding the
 * project plant, with SOURCE_DATE_EPOCH pinned so that dated file names and file contents come out
 * the same on every run. Tests write ParGen.xml themselves to supply the communication parameters
 * that generation reads. projectFiles proves that a refused run left nothing behind. Across the
 * tests, exit code 0 means every file was written, 1 means a refusal at run time and 2 means bad
 * usage.
 */
#include "cli/commands.h"

#include "descriptions/gsdml_writer.h"
#include "lang/text_table.h"
#include "support/test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace tessaro::cli {
namespace {

struct Outcome
{
    // Starts at -1 so a run that never stores its result cannot pass for any of the codes 0, 1 or
    // 2 that the tests expect.
    int exitCode = -1;
    QString out;
    QString err;
};

// 2024-03-05 12:00 UTC: the 5th of March in every time zone from UTC-11 to UTC+11.
constexpr const char *kEpoch = "1709640000";

class DescribeCommand : public testing::Test
{
protected:
    // m_folder is initialised from m_workspace, which works only because m_workspace is declared
    // first and so is constructed first.
    DescribeCommand() : m_folder(m_workspace.makeProject(QStringLiteral("plant")))
    {
        // Set for each test, since gtest builds a new fixture per test. The date it gives is the
        // one in kGsdml3 and the QDate handed to makeGsdml.
        qputenv("SOURCE_DATE_EPOCH", kEpoch);
    }
    // Unset so no later test in the process inherits it, including the non-numeric value that
    // BadUsage stores.
    ~DescribeCommand() override { qunsetenv("SOURCE_DATE_EPOCH"); }

    // Global options come before the describe verb, then the project, then the test's own
    // arguments. The model number is passed as its decimal text.
    Outcome describe(ModelType type, QStringList extra)
    {
        QStringList arguments{QStringLiteral("--workspace"), m_workspace.path(),         QStringLiteral("--model"),
                              QString::number(type),         QStringLiteral("describe"), QStringLiteral("--project"),
                              QStringLiteral("plant")};
        arguments << extra;
        Outcome outcome;
        QTextStream out(&outcome.out);
        QTextStream err(&outcome.err);
        outcome.exitCode = run(arguments, out, err);
        // QTextStream buffers, so both streams are flushed before outcome is returned; otherwise
        // its strings could miss the tail of the output.
        out.flush();
        err.flush();
        return outcome;
    }
    QString file(const QString &name) const { return QDir(m_folder).filePath(name); }
    void parGen(const QByteArray &keys)
    {
        // The given elements are wrapped in one root element, so a test passes only the keys it
        // needs. An unclosed key yields a malformed file.
        test::writeAll(file(QStringLiteral("ParGen.xml")), "<Par_Gen>" + keys + "</Par_Gen>");
    }
    QStringList projectFiles() const
    {
        // Lists only .xml and .gsd files, sorted by name, so refusals can be checked to have left
        // exactly the ParGen.xml a test wrote, or nothing.
        return QDir(m_folder).entryList({QStringLiteral("*.xml"), QStringLiteral("*.gsd")}, QDir::Files, QDir::Name);
    }

    test::TempWorkspace m_workspace;
    QString m_folder;
};

// The GSDML name model 3 gets under the pinned epoch; its last part is the date the epoch gives.
const QString kGsdml3 = QStringLiteral("GSDML-V2.31-Varnel-GW-K03-20240305.xml");

TEST_F(DescribeCommand, WritesEveryFileOfTheModelAndPrintsTheirPaths)
{
    // With these keys model 3 writes both kinds: the GSDML file first, then the GSD file, each
    // path on its own line.
    parGen("<PROFIBUS_SLAVE_NB_IN>100</PROFIBUS_SLAVE_NB_IN><PROFIBUS_SLAVE_NB_OUT>130</PROFIBUS_SLAVE_NB_OUT>");
    const Outcome both = describe(3, {});
    EXPECT_EQ(both.exitCode, 0) << both.err.toStdString();
    EXPECT_EQ(both.out, file(kGsdml3) + u'\n' + file(QStringLiteral("GW-K03.gsd")) + u'\n');
    EXPECT_TRUE(both.err.isEmpty());
    // The GSDML file is the core's file for this project, user part and date.
    const auto expected = descriptions::makeGsdml(3, m_folder, QDate(2024, 3, 5), {}, descriptions::identityOf(3));
    ASSERT_TRUE(expected.ok());
    EXPECT_EQ(test::readAll(file(kGsdml3)), expected->bytes);
    // The GSD file uses CRLF line ends, and PROFIBUS_SLAVE_NB_IN of 100 becomes Max_Input_Len.
    EXPECT_TRUE(test::readAll(file(QStringLiteral("GW-K03.gsd"))).contains("Max_Input_Len=100\r\n"));

    // Into another folder, one kind, its own name, as JSON.
    QTemporaryDir out;
    // --out points at an empty folder, so no --overwrite is needed even though the first run
    // already wrote this kind into the project.
    const Outcome json =
        describe(3, {QStringLiteral("--json"), QStringLiteral("--out"), out.path(), QStringLiteral("--only"),
                     QStringLiteral("gsd"), QStringLiteral("--gsd-name"), QStringLiteral("Station.GSD")});
    EXPECT_EQ(json.exitCode, 0) << json.err.toStdString();
    const QJsonArray written = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(written.size(), 1);
    EXPECT_EQ(written.at(0).toObject().value(QStringLiteral("kind")).toString(), QStringLiteral("gsd"));
    EXPECT_EQ(written.at(0).toObject().value(QStringLiteral("path")).toString(),
              QDir(out.path()).filePath(QStringLiteral("Station.GSD")));

    // The user part goes into the GSDML name between the model code and the date, keeping its
    // space. Model 4 prints just that one path.
    const Outcome userPart = describe(4, {QStringLiteral("--user-part"), QStringLiteral("line 2")});
    EXPECT_EQ(userPart.exitCode, 0) << userPart.err.toStdString();
    EXPECT_EQ(userPart.out, file(QStringLiteral("GSDML-V2.31-Varnel-GW-K04_line 2-20240305.xml")) + u'\n');
}

TEST_F(DescribeCommand, ExistingFilesNeedOverwrite)
{
    // An existing GSDML file without --overwrite makes the whole run fail before anything is
    // written. The GSD file, which did not exist, is not created either.
    test::writeAll(file(kGsdml3), "earlier");
    parGen("<PROFIBUS_SLAVE_NB_IN>1</PROFIBUS_SLAVE_NB_IN>");
    const Outcome refused = describe(3, {});
    EXPECT_EQ(refused.exitCode, 1);
    // The error holds TextTable text 196, a space and the path of the file in the way.
    EXPECT_TRUE(refused.err.contains(TextTable().text(196) + u' ' + file(kGsdml3))) << refused.err.toStdString();
    EXPECT_EQ(test::readAll(file(kGsdml3)), QByteArray("earlier"));
    EXPECT_FALSE(QFileInfo::exists(file(QStringLiteral("GW-K03.gsd")))) << "nothing is written";

    test::writeAll(file(QStringLiteral("GW-K03.gsd")), "earlier");
    const Outcome gsd = describe(3, {QStringLiteral("--only"), QStringLiteral("gsd")});
    // With --only gsd only the GSD file is considered, and its clash reports TextTable text 335
    // instead.
    EXPECT_TRUE(gsd.err.contains(TextTable().text(335))) << gsd.err.toStdString();

    // --overwrite lets both existing files be replaced in one run.
    const Outcome replaced = describe(3, {QStringLiteral("--overwrite")});
    EXPECT_EQ(replaced.exitCode, 0) << replaced.err.toStdString();
    EXPECT_NE(test::readAll(file(kGsdml3)), QByteArray("earlier"));
    EXPECT_NE(test::readAll(file(QStringLiteral("GW-K03.gsd"))), QByteArray("earlier"));
}

TEST_F(DescribeCommand, RefusalsNameTheReasonAndWriteNothing)
{
    // For the same out-of-range value 245, model 23 states the allowed range while model 3 names
    // the key and its value. The unclosed PROFINET_NB_IN tag makes ParGen.xml malformed, and that
    // error names the file.
    const struct
    {
        ModelType type;
        QByteArray keys; // ParGen.xml content; empty: no ParGen.xml
        QStringList extra;
        const char *message;
    } cases[] = {
        {23, {}, {}, "Error! Please set the Set Communication Parameter before to create the GSD file"},
        {3, {}, {}, "Error! Please set the Set Communication Parameter before to create the GSD file"},
        {23, "<PROFIBUS_SLAVE_NB_IN>245</PROFIBUS_SLAVE_NB_IN>", {}, "Number Byte IN must be between 0 and 244"},
        {3, "<PROFIBUS_SLAVE_NB_IN>245</PROFIBUS_SLAVE_NB_IN>", {}, "PROFIBUS_SLAVE_NB_IN in ParGen.xml is 245"},
        {23, "<PROFIBUS_SLAVE_NB_OUT>-1</PROFIBUS_SLAVE_NB_OUT>", {}, "Number Byte OUT must be between 0 and 244"},
        {23, "<PROFIBUS_SLAVE_NB_IN>0</PROFIBUS_SLAVE_NB_IN>", {}, "at least one input or output byte"},
        {0, "<PROFINET_NAME_STA>plc_a</PROFINET_NAME_STA>", {}, "\"plc_a\""},
        {0, "<PROFINET_NB_IN>1441</PROFINET_NB_IN>", {}, "PROFINET_NB_IN in ParGen.xml is 1441"},
        {0, "<PROFINET_NB_IN>1", {}, "ParGen.xml"},
        {0, {}, {QStringLiteral("--user-part"), QStringLiteral("../up")}, "cannot be part of a file name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // The previous case's ParGen.xml is removed first, so a case with no keys really runs
        // without the file.
        QFile::remove(file(QStringLiteral("ParGen.xml")));
        if (!c.keys.isEmpty())
            parGen(c.keys);
        const Outcome outcome = describe(c.type, c.extra);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_TRUE(outcome.out.isEmpty());
        EXPECT_TRUE(outcome.err.contains(QString::fromUtf8(c.message))) << outcome.err.toStdString();
        // Apart from the ParGen.xml the case wrote, the folder must be empty, so no refusal may
        // leave a partial file.
        EXPECT_EQ(projectFiles(), c.keys.isEmpty() ? QStringList() : QStringList{QStringLiteral("ParGen.xml")});
    }

    QFile::remove(file(QStringLiteral("ParGen.xml")));
    // A J1939 row whose TP_NByte is not a number makes model 6 fail. The error points to the file,
    // the row counted from 1 and the attribute.
    test::writeAll(file(QStringLiteral("J1939_Rec_Frames.xml")),
                   R"(<Receive_J1939><row TP="N" TP_NByte="x"/></Receive_J1939>)");
    const Outcome table = describe(6, {});
    EXPECT_EQ(table.exitCode, 1);
    EXPECT_TRUE(table.err.contains(QStringLiteral("J1939_Rec_Frames.xml, row 1, attribute TP_NByte")));
    EXPECT_EQ(projectFiles(), QStringList{QStringLiteral("J1939_Rec_Frames.xml")});
}

TEST_F(DescribeCommand, ModelsWithoutFilesOrWithKindsNotBuiltYet)
{
    // Model 21 has no description files; this is a success with a message, not an error.
    const Outcome none = describe(21, {});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_EQ(none.out, QStringLiteral("This model has no description files.\n"));

    // The GSDML file of model 8 is written; its EDS file is named as not available.
    const Outcome partial = describe(8, {});
    // The exit code is 1 even though one file was written, because the EDS kind could not be
    // produced.
    EXPECT_EQ(partial.exitCode, 1);
    EXPECT_EQ(partial.out, file(QStringLiteral("GSDML-V2.31-Varnel-GW-K08-20240305.xml")) + u'\n');
    EXPECT_TRUE(partial.err.contains(QStringLiteral("eds")) &&
                partial.err.contains(QStringLiteral("not available yet")))
        << partial.err.toStdString();

    // Model 16 writes nothing and names mib in the error.
    const Outcome snmp = describe(16, {});
    EXPECT_EQ(snmp.exitCode, 1);
    EXPECT_TRUE(snmp.out.isEmpty());
    EXPECT_TRUE(snmp.err.contains(QStringLiteral("mib")));
}

TEST_F(DescribeCommand, ModelThreeCompilesAndItsBankDumps)
{
    // PROFINET_NAME_STA is set so the dump below can be checked for the quoted station name.
    parGen("<PROFIBUS_SLAVE_ID_DEV>42</PROFIBUS_SLAVE_ID_DEV><PROFINET_NAME_STA>line3</PROFINET_NAME_STA>");
    Outcome compiled;
    {
        QTextStream out(&compiled.out);
        QTextStream err(&compiled.err);
        compiled.exitCode =
            run({QStringLiteral("--workspace"), m_workspace.path(), QStringLiteral("--model"), QStringLiteral("3"),
                 QStringLiteral("compile"), QStringLiteral("--project"), QStringLiteral("plant")},
                out, err);
    }
    ASSERT_EQ(compiled.exitCode, 0) << compiled.err.toStdString();
    Outcome dump;
    QTextStream out(&dump.out);
    QTextStream err(&dump.err);
    // bank dump takes no workspace, only the model and the path of the bank.bin that compile wrote
    // into the project's bin folder.
    dump.exitCode = run({QStringLiteral("--model"), QStringLiteral("3"), QStringLiteral("bank"), QStringLiteral("dump"),
                         file(QStringLiteral("bin/bank.bin"))},
                        out, err);
    out.flush();
    EXPECT_EQ(dump.exitCode, 0);
    for (const char *expected :
         {"PROFIBUS slave record at offset 0", "PROFIBUS slave address", "\"line3\"", "checksum holds"})
        EXPECT_TRUE(dump.out.contains(QString::fromLatin1(expected))) << expected;
}

TEST_F(DescribeCommand, BadUsage)
{
    // An unknown --only kind, a --gsd-name with a path separator and a stray word are usage errors
    // with code 2.
    EXPECT_EQ(describe(0, {QStringLiteral("--only"), QStringLiteral("pdf")}).exitCode, 2);
    EXPECT_EQ(describe(0, {QStringLiteral("--gsd-name"), QStringLiteral("a/b")}).exitCode, 2);
    EXPECT_EQ(describe(0, {QStringLiteral("extra")}).exitCode, 2);
    // Well-formed options that fail at run time give 1, as --only gsd for model 0 or an --out
    // folder that does not exist.
    EXPECT_EQ(describe(0, {QStringLiteral("--only"), QStringLiteral("gsd")}).exitCode, 1);
    EXPECT_EQ(describe(0, {QStringLiteral("--out"), file(QStringLiteral("missing"))}).exitCode, 1);
    // A non-numeric epoch is refused with 1 and an error naming the variable; the fixture's
    // destructor clears it afterwards.
    qputenv("SOURCE_DATE_EPOCH", "yesterday");
    const Outcome epoch = describe(0, {});
    EXPECT_EQ(epoch.exitCode, 1);
    EXPECT_TRUE(epoch.err.contains(QStringLiteral("SOURCE_DATE_EPOCH")));
    // None of the runs above wrote any file into the project.
    EXPECT_TRUE(projectFiles().isEmpty());
}

} // namespace
} // namespace tessaro::cli
