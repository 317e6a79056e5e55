/*
 * Drives the params command (show, set, check) against a temporary workspace holding one project
 * named Plant, and checks both the exit codes and what lands in that project's ParGen.xml. The
 * fixture's run builds the full argument list: --workspace, --model and the word params come
 * before the action, and --json goes first when JSON output is asked for. params adds --project
 * Plant after the action. childValue reads the written file back and reports one child element's
 * text, or a marker when that element or the whole document is missing.
 */
#include "cli/commands.h"
#include "common/xml_file.h"
#include "lang/text_table.h"

#include "support/printers.h"
#include "support/test_support.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace tessaro;

namespace {

// Captured result of one run; code keeps -1 unless cli::run returned.
struct CliRun
{
    int code = -1;
    QString out;
    QString err;
};

class ParamsCli : public testing::Test
{
protected:
    // With json set, --json is prepended, so it comes before --workspace and every other word.
    CliRun run(ModelType model, const QStringList &args, bool json = false)
    {
        CliRun result;
        QTextStream out(&result.out);
        QTextStream err(&result.err);
        QStringList all = QStringList{QStringLiteral("--workspace"), m_workspace.path(), QStringLiteral("--model"),
                                      QString::number(model), QStringLiteral("params")} +
                          args;
        if (json)
            all.prepend(QStringLiteral("--json"));
        result.code = cli::run(all, out, err);
        out.flush();
        err.flush();
        return result;
    }
    // Runs one action on project Plant, e.g. params(2, "set", {"K=V"}) runs params set --project
    // Plant K=V under model 2.
    CliRun params(ModelType model, const QString &action, const QStringList &more = {})
    {
        return run(model, QStringList{action, QStringLiteral("--project"), QStringLiteral("Plant")} + more);
    }
    // The file params set writes; it does not exist until a set succeeds.
    QString parGenPath() const { return m_folder + QStringLiteral("/ParGen.xml"); }
    // Reads ParGen.xml afresh on each call. Gives "<absent>" when the element is missing and
    // "<unreadable>" when readXmlFile returns no document.
    QString childValue(const QString &key) const
    {
        const auto document = readXmlFile(parGenPath());
        return document ? childText(documentRoot(document.value()), key).value_or(QStringLiteral("<absent>"))
                        : QStringLiteral("<unreadable>");
    }

    // Declared before m_folder, so the workspace exists when makeProject creates Plant.
    test::TempWorkspace m_workspace;
    QString m_folder = m_workspace.makeProject(QStringLiteral("Plant"));
};

TEST_F(ParamsCli, ShowPrintsEveryKeyInFileOrderWithDefaults)
{
    // With no ParGen.xml, show prints every key with its default value; the lines are compared in
    // order against the golden listing for model 2.
    const CliRun shown = params(2, QStringLiteral("show"));
    ASSERT_EQ(shown.code, 0) << shown.err.toStdString();
    const QStringList lines = shown.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    const QStringList golden =
        QString::fromUtf8(test::readAll(test::dataDir() + QStringLiteral("/params/new_project/type_2.txt")))
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    EXPECT_EQ(lines, golden);
    EXPECT_FALSE(QFileInfo::exists(parGenPath())); // showing writes nothing

    // Stored values replace the defaults: DNETS_ID_DEV written as 0x3F shows as 63. PROFINET_PORT
    // shows 34964, not the stored 2000.
    test::writeAll(parGenPath(),
                   "<Par_Gen><PROFINET_PORT>2000</PROFINET_PORT><DNETS_ID_DEV>0x3F</DNETS_ID_DEV></Par_Gen>");
    const CliRun loaded = params(2, QStringLiteral("show"));
    EXPECT_TRUE(loaded.out.contains(QStringLiteral("\nPROFINET_PORT=34964\n")));
    EXPECT_TRUE(loaded.out.contains(QStringLiteral("\nDNETS_ID_DEV=63\n")));
}

TEST_F(ParamsCli, ShowAsJsonKeepsTheOrder)
{
    const QStringList args{QStringLiteral("show"), QStringLiteral("--project-dir"), m_folder};
    // The same arguments run once plain and once as JSON, here naming the folder directly through
    // --project-dir.
    const CliRun shown = run(22, args);
    const CliRun json = run(22, args, true);
    ASSERT_EQ(json.code, 0);
    const QJsonArray values =
        QJsonDocument::fromJson(json.out.toUtf8()).object().value(QStringLiteral("values")).toArray();
    // One JSON entry per plain output line, so both forms list the same number of keys.
    ASSERT_EQ(values.size(), shown.out.count(QLatin1Char('\n')));
    EXPECT_EQ(values.first().toObject().value(QStringLiteral("key")).toString(), u"PROFINET_IP1");
    const QJsonObject last = values.last().toObject();
    EXPECT_EQ(last.value(QStringLiteral("key")).toString(), u"DMX_Channel_Number");
    EXPECT_EQ(last.value(QStringLiteral("value")).toString(), u"512");
    // No ParGen.xml exists in this fresh project, so the last key shows 512 but reports stored as
    // false.
    EXPECT_FALSE(last.value(QStringLiteral("stored")).toBool());
}

TEST_F(ParamsCli, SetWritesTheFileAsTheWindowWould)
{
    // Assignments are converted before they are stored: baud rate 19200 is written as 4, parity
    // "even" as 2 and the station name in lower case. MODBUS_MASTER_TIMEOUT was never assigned but
    // is written with 1000.
    const CliRun set =
        params(4, QStringLiteral("set"),
               {QStringLiteral("PROFINET_PORT=3000"), QStringLiteral("MODBUS_MASTER_BAUDRATE=19200"),
                QStringLiteral("MODBUS_MASTER_PARITY=even"), QStringLiteral("PROFINET_NAME_STA=Gate-A")});
    ASSERT_EQ(set.code, 0) << set.err.toStdString();
    EXPECT_EQ(childValue(QStringLiteral("PROFINET_PORT")), u"3000");
    EXPECT_EQ(childValue(QStringLiteral("MODBUS_MASTER_BAUDRATE")), u"4");
    EXPECT_EQ(childValue(QStringLiteral("MODBUS_MASTER_PARITY")), u"2");
    EXPECT_EQ(childValue(QStringLiteral("PROFINET_NAME_STA")), u"gate-a");
    EXPECT_EQ(childValue(QStringLiteral("MODBUS_MASTER_TIMEOUT")), u"1000");
    // The written file ends with the version comment.
    EXPECT_TRUE(test::readAll(parGenPath()).endsWith("<!--SW_VERSION = 1.807-->"));

    // A later set keeps what the first one stored.
    ASSERT_EQ(params(4, QStringLiteral("set"), {QStringLiteral("MODBUS_MASTER_TIMEOUT=0x10")}).code, 0);
    // The second set changed only the timeout, yet the port stored by the first one is still 3000.
    EXPECT_EQ(childValue(QStringLiteral("PROFINET_PORT")), u"3000");
    EXPECT_EQ(childValue(QStringLiteral("MODBUS_MASTER_TIMEOUT")), u"0x10"); // as typed, like the window
}

TEST_F(ParamsCli, SetRefusesWithTheWindowsMessageAndWritesNothing)
{
    // A refused set: a label, the model, the assignments, and a part the stderr message must
    // contain.
    struct Case
    {
        const char *name;
        ModelType model;
        QStringList assignments;
        QString error;
    };
    // Expected messages for table entries 712, 165, 859, 858 and 922 come from this
    // default-constructed table.
    const TextTable english;
    // The two model 10 cases set Working_mode=1 and PROFINET_AUTO_CALC_BYTE=1 in opposite orders
    // and expect entries 859 and 858, so the message depends on the order of the assignments.
    // "name too long" gives 16 letters and expects 15 in the message.
    const Case cases[] = {
        {"check failure",
         1,
         {QStringLiteral("PROFINET_NB_OUT=20"), QStringLiteral("PROFINET_ENABLE_DIAGNOSTIC=1"),
          QStringLiteral("PROFINET_DIAGNOSTIC_ADDRESS=13")},
         english.text(712) + QStringLiteral("12")},
        {"fixed port", 1, {QStringLiteral("PROFINET_PORT=2000")}, english.text(165)},
        {"unknown key", 1, {QStringLiteral("MODBUS_MASTER_TIMEOUT=5")}, QStringLiteral("MODBUS_MASTER_TIMEOUT")},
        {"not an entry", 4, {QStringLiteral("MODBUS_MASTER_PARITY=MARK")}, QStringLiteral("NONE, ODD, EVEN")},
        {"flag", 1, {QStringLiteral("PROFINET_EN_GAT=yes")}, QStringLiteral("PROFINET_EN_GAT")},
        {"fixed EtherNet/IP port", 13, {QStringLiteral("EtherNetIP_PORT=1")}, QStringLiteral("44818")},
        {"derived DMX size", 22, {QStringLiteral("PROFINET_NB_IN=5")}, QStringLiteral("DMX_Channel_Number")},
        {"name too long", 1, {QStringLiteral("PROFINET_NAME_STA=abcdefghijklmnop")}, QStringLiteral("15")},
        {"auto calculation in single slave mode",
         10,
         {QStringLiteral("Working_mode=1"), QStringLiteral("PROFINET_AUTO_CALC_BYTE=1")},
         english.text(859)},
        {"single slave mode with auto calculation",
         10,
         {QStringLiteral("PROFINET_AUTO_CALC_BYTE=1"), QStringLiteral("Working_mode=1")},
         english.text(858)},
        {"computed output size",
         10,
         {QStringLiteral("PROFINET_AUTO_CALC_BYTE=1"), QStringLiteral("PROFINET_NB_OUT=20")},
         QStringLiteral("PROFINET_NB_OUT")},
        {"new type 20 project", 20, {QStringLiteral("SNMP_Contact=ops")}, english.text(922)},
    };
    // No earlier set ran, so every refusal must exit 1 without creating ParGen.xml, even when some
    // assignments in the same call were valid.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const CliRun set = params(c.model, QStringLiteral("set"), c.assignments);
        EXPECT_EQ(set.code, 1);
        EXPECT_TRUE(set.err.contains(c.error)) << set.err.toStdString();
        EXPECT_FALSE(QFileInfo::exists(parGenPath()));
    }
}

TEST_F(ParamsCli, SetAppliesTheDmxChannelsAndTheVersionList)
{
    // DMX_TYPE=IN with 100 channels is stored as PROFINET_NB_IN 1, PROFINET_NB_OUT 100 and
    // DMX_TYPE 0. No DMX_Channel_Number element is written.
    ASSERT_EQ(
        params(22, QStringLiteral("set"), {QStringLiteral("DMX_TYPE=IN"), QStringLiteral("DMX_Channel_Number=100")})
            .code,
        0);
    EXPECT_EQ(childValue(QStringLiteral("PROFINET_NB_IN")), u"1");
    EXPECT_EQ(childValue(QStringLiteral("PROFINET_NB_OUT")), u"100");
    EXPECT_EQ(childValue(QStringLiteral("DMX_TYPE")), u"0");
    EXPECT_EQ(childValue(QStringLiteral("DMX_Channel_Number")), u"<absent>");

    // Starts over so the model 18 set does not load the DMX keys just written.
    QFile::remove(parGenPath());
    ASSERT_EQ(params(18, QStringLiteral("set"),
                     {QStringLiteral("SNMP_VERSION1=1"), QStringLiteral("SNMP_VER3_PRIVACY_MODE=aes")})
                  .code,
              0);
    // Setting SNMP_VERSION1=1 also writes SNMP_VERSION3 0 and SNMP_MapType 1, and the privacy mode
    // "aes" is stored upper-cased.
    EXPECT_EQ(childValue(QStringLiteral("SNMP_VERSION1")), u"1");
    EXPECT_EQ(childValue(QStringLiteral("SNMP_VERSION3")), u"0");
    EXPECT_EQ(childValue(QStringLiteral("SNMP_VER3_PRIVACY_MODE")), u"AES");
    EXPECT_EQ(childValue(QStringLiteral("SNMP_MapType")), u"1");
}

TEST_F(ParamsCli, MalformedFileIsReportedAndNeverOverwritten)
{
    // The closing tag lacks its final '>', so the document cannot be parsed.
    const QByteArray broken = "<Par_Gen><PROFINET_IP1>10</Par_Gen";
    test::writeAll(parGenPath(), broken);
    for (const char *action : {"show", "check", "set"}) {
        SCOPED_TRACE(action);
        const QString name = QString::fromLatin1(action);
        // set gets a valid assignment, so its failure comes from the file alone.
        const QStringList extra = name == u"set" ? QStringList{QStringLiteral("DNETM_ID_DEV=5")} : QStringList{};
        const CliRun result = params(1, name, extra);
        EXPECT_EQ(result.code, 1);
        EXPECT_FALSE(result.err.trimmed().isEmpty());
        // Every action leaves the broken file byte for byte as it was.
        EXPECT_EQ(test::readAll(parGenPath()), broken);
    }
}

TEST_F(ParamsCli, CheckReportsTheStoredFile)
{
    // With no ParGen.xml, check prints OK.
    EXPECT_EQ(params(1, QStringLiteral("check")).out, u"OK\n");
    // Values out of range load as they are and fail at the check.
    test::writeAll(parGenPath(), "<Par_Gen><PROFINET_IP2>256</PROFINET_IP2></Par_Gen>");
    const CliRun failed = params(1, QStringLiteral("check"));
    EXPECT_EQ(failed.code, 1);
    EXPECT_EQ(failed.err.trimmed(), QStringLiteral("Error PROFINET!! IP Address 2 must be between 0 and 255"));

    // The poll status bytes come from the project's access table.
    test::writeAll(parGenPath(), "<Par_Gen><MODBUS_MASTER_NB_IN>10</MODBUS_MASTER_NB_IN>"
                                 "<PROFINET_ENABLE_MODBUS_POLLS>1</PROFINET_ENABLE_MODBUS_POLLS>"
                                 "<PROFINET_MODBUS_POLLS_ADDRESS>8</PROFINET_MODBUS_POLLS_ADDRESS></Par_Gen>");
    // Ten input bytes with polls at address 8 pass the check while the project has no access
    // table.
    EXPECT_EQ(params(4, QStringLiteral("check")).code, 0);
    // Seventeen empty read rows; with them, the same address 8 fails and the message names 7 as
    // the highest allowed.
    QByteArray table = "<EtherNetIP_to_Modbus><Modbus_Read>";
    for (int i = 0; i < 17; ++i)
        table += "<row/>";
    test::writeAll(m_folder + QStringLiteral("/ModbusM_SetAccess.xml"),
                   table + "</Modbus_Read><Modbus_Write/></EtherNetIP_to_Modbus>");
    const CliRun polls = params(4, QStringLiteral("check"));
    EXPECT_EQ(polls.code, 1);
    EXPECT_EQ(polls.err.trimmed(), QStringLiteral("Error PROFINET!! Modbus Polls Address must be between 0 and 7"));
}

TEST_F(ParamsCli, Usage)
{
    // Exit 2 is for usage errors: no action, an unknown action, no project option, set with no
    // assignment, an assignment without '=', and an extra word after show. Exit 1 is for a project
    // that does not exist.
    EXPECT_EQ(run(1, {}).code, 2);
    EXPECT_EQ(run(1, {QStringLiteral("frob"), QStringLiteral("--project"), QStringLiteral("Plant")}).code, 2);
    EXPECT_EQ(run(1, {QStringLiteral("show")}).code, 2);
    EXPECT_EQ(run(1, {QStringLiteral("show"), QStringLiteral("--project"), QStringLiteral("Missing")}).code, 1);
    EXPECT_EQ(params(1, QStringLiteral("set")).code, 2);
    EXPECT_EQ(params(1, QStringLiteral("set"), {QStringLiteral("DNETM_ID_DEV")}).code, 2);
    EXPECT_EQ(params(1, QStringLiteral("show"), {QStringLiteral("extra")}).code, 2);
}

} // namespace
