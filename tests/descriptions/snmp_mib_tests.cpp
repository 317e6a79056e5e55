/*
 * Tests makeSnmpMib, which builds an SNMP MIB module from a project's SNMP_Trap.xml and, for some
 * models, from ParGen.xml. trapFile and numberedRows compose trap files in memory. The SnmpMibTest
 * fixture gives each test its own temporary project folder: writeTraps puts the file there, and
 * mib() builds the module for model 17 by default. The tests compare modules with goldens, load
 * them in smilint and snmptranslate through mib_lint.h, and pin the refusals for bad descriptions,
 * too many rows, malformed files and model and map-type combinations.
 */
#include "descriptions/snmp_mib.h"

#include "descriptions/mib_lint.h"
#include "support/test_support.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaro::descriptions {
namespace {

// The maker texts the goldens of tests/data/descriptions/snmp were written with.
const MibMaker kMaker{QStringLiteral("www.maker.example"), QStringLiteral("Via Esempio 5"),
                      QStringLiteral("12345 Testtown"),    QStringLiteral("Testland"),
                      QStringLiteral("mib@maker.example"), 32473};

QString snmpData(const QString &name)
{
    return QDir(test::dataDir()).filePath(QStringLiteral("descriptions/snmp/") + name);
}

// One <row> per entry: attributes as given (name="value" pairs), nothing else.
QByteArray trapFile(const QList<QByteArray> &readRows, const QList<QByteArray> &writeRows)
{
    // Read rows go under SNMP_Trap_Read and write rows under SNMP_Trap_Write. Rows are spliced in
    // verbatim, so each must be valid attribute text.
    QByteArray xml = "<SNMP_Trap><SNMP_Trap_Read>";
    for (const QByteArray &row : readRows)
        xml += "<row " + row + "/>";
    xml += "</SNMP_Trap_Read><SNMP_Trap_Write>";
    for (const QByteArray &row : writeRows)
        xml += "<row " + row + "/>";
    // A comment follows the root element, as in project files.
    return xml + "</SNMP_Trap_Write></SNMP_Trap><!--SW_VERSION = 1.100-->";
}

// The rows are enabled and numbered from 1: numberedRows(2, "setpoint", "String") gives
// descriptions setpoint1 and setpoint2.
QList<QByteArray> numberedRows(int count, const char *prefix, const char *type)
{
    QList<QByteArray> rows;
    for (int i = 1; i <= count; ++i)
        rows << QByteArray("Enable=\"Y\" Type=\"") + type + "\" Description=\"" + prefix + QByteArray::number(i) + "\"";
    return rows;
}

class SnmpMibTest : public testing::Test
{
protected:
    QString folder() const { return m_dir.path(); }
    void writeTraps(const QByteArray &xml) const
    {
        test::writeAll(QDir(folder()).filePath(QStringLiteral("SNMP_Trap.xml")), xml);
    }
    // Model 17 is the default; tests that need another model call makeSnmpMib directly.
    Result<QByteArray> mib(ModelType type = 17) const { return makeSnmpMib(type, folder(), kMaker); }

private:
    // One folder per test, removed together with the fixture.
    QTemporaryDir m_dir;
};

TEST_F(SnmpMibTest, ModulesMatchTheGoldensLineForLine)
{
    // Without SNMP_Trap.xml: the fixed objects, no values, no notifications.
    auto empty = mib();
    ASSERT_TRUE(empty.ok()) << empty.error().message.toStdString();
    // The module without a trap file must match its golden byte for byte.
    EXPECT_EQ(empty.value(), test::readAll(snmpData(QStringLiteral("no_file.mib"))));

    // Enabled rows in file order (Enable absent counts as enabled, a disabled row takes no
    // number), generated names for empty descriptions, notifications for read rows only.
    writeTraps(test::readAll(snmpData(QStringLiteral("SNMP_Trap.xml"))));
    auto mixed = mib();
    ASSERT_TRUE(mixed.ok()) << mixed.error().message.toStdString();
    const QList<QByteArray> got = mixed.value().split('\n');
    const QList<QByteArray> expected = test::readAll(snmpData(QStringLiteral("mixed.mib"))).split('\n');
    // The line count is asserted first, so the per-line loop below stays within both lists and
    // names the first differing line.
    ASSERT_EQ(got.size(), expected.size());
    for (qsizetype i = 0; i < got.size(); ++i)
        EXPECT_EQ(got.at(i), expected.at(i)) << "line " << i + 1;
}

TEST_F(SnmpMibTest, EveryModuleLoadsInTheSmiTools)
{
    // Skips when either SMI tool or the base modules are missing.
    TESSARO_SKIP_WITHOUT_MIB_TOOLS();
    struct Case
    {
        const char *name;
        std::optional<QByteArray> file;
        // Nodes snmptranslate must print, which proves the generated objects were loaded, not only
        // parsed.
        QStringList inTree; // nodes snmptranslate must show
    };
    // "256 + 256" sits at the row limit on both sides. "empty descriptions" checks the generated
    // names: bufferinval2 for the second read row, bufferoutval1 for the first write row and
    // trapval2 for its notification.
    const Case cases[] = {
        {"no file", std::nullopt, {QStringLiteral("countout"), QStringLiteral("bufferoutblk8")}},
        {"read rows only",
         trapFile(numberedRows(3, "level", "INT"), {}),
         {QStringLiteral("level3"), QStringLiteral("trapval3")}},
        {"write rows only", trapFile({}, numberedRows(2, "setpoint", "String")), {QStringLiteral("setpoint2")}},
        {"256 + 256",
         trapFile(numberedRows(256, "inval", "INT"), numberedRows(256, "outval", "String")),
         {QStringLiteral("inval256"), QStringLiteral("outval256"), QStringLiteral("trapval256")}},
        {"empty descriptions",
         trapFile({"Enable=\"Y\" Type=\"INT\"", "Enable=\"Y\" Type=\"OCTET\" Description=\"\""},
                  {"Enable=\"Y\" Type=\"INT\" Description=\"\""}),
         {QStringLiteral("bufferinval2"), QStringLiteral("bufferoutval1"), QStringLiteral("trapval2")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir project;
        if (c.file)
            test::writeAll(QDir(project.path()).filePath(QStringLiteral("SNMP_Trap.xml")), *c.file);
        // These cases use model 20, not the fixture's default model.
        auto module = makeSnmpMib(20, project.path(), kMaker);
        ASSERT_TRUE(module.ok()) << module.error().message.toStdString();
        QTemporaryDir out;
        // A fresh output folder means snmptranslate finds only this module next to the base
        // modules.
        const QString path = QDir(out.path()).filePath(kSnmpMibFileName);
        test::writeAll(path, module.value());
        EXPECT_EQ(test::smilintFindings(path), QStringList());
        QString tree;
        EXPECT_EQ(test::snmptranslateMessages(path, &tree), QString());
        for (const QString &node : c.inTree)
            EXPECT_TRUE(tree.contains(node)) << node.toStdString();
    }
}

TEST_F(SnmpMibTest, DescriptionsThatCannotNameAnObjectAreRefused)
{
    struct Case
    {
        QByteArray read;
        QByteArray write;
        const char *message; // empty: the module is written
    };
    const QByteArray ok = "Enable=\"Y\" Type=\"INT\" Description=\"level\"";
    // Descriptions are refused when they start upper-case, contain an underscore, or exceed 64
    // characters (a plus 64 b fails, a plus 63 b passes). They are also refused when they reuse a
    // fixed object name, including "countIn" against "countin", a base-module name, a generated
    // name such as trapval7 or bufferinval1, or a name a read row already took.
    const Case cases[] = {
        {"Enable=\"Y\" Type=\"INT\" Description=\"Level\"", ok,
         "SNMP_Trap.xml, SNMP Read row 1: the Description \"Level\" is not an SMI name"},
        {ok, "Enable=\"Y\" Type=\"INT\" Description=\"set_point\"",
         "SNMP_Trap.xml, SNMP Write row 1: the Description \"set_point\" is not an SMI name"},
        {"Enable=\"Y\" Type=\"INT\" Description=\"a" + QByteArray(64, 'b') + "\"", ok, "is not an SMI name"},
        {"Enable=\"Y\" Type=\"INT\" Description=\"a" + QByteArray(63, 'b') + "\"", ok, ""},
        {"Enable=\"Y\" Type=\"INT\" Description=\"countin\"", ok, "\"countin\" is a name the MIB already uses"},
        {"Enable=\"Y\" Type=\"INT\" Description=\"countIn\"", ok, "\"countIn\" is a name the MIB already uses"},
        {"Enable=\"Y\" Type=\"INT\" Description=\"enterprises\"", ok, "already uses"},
        {"Enable=\"Y\" Type=\"INT\" Description=\"gatewayGroups\"", ok, "already uses"},
        {"Enable=\"Y\" Type=\"INT\" Description=\"trapval7\"", ok, "already uses"},
        {ok, "Enable=\"Y\" Type=\"INT\" Description=\"bufferinval1\"", "SNMP Write row 1"},
        {ok, "Enable=\"Y\" Type=\"INT\" Description=\"level\"",
         "SNMP_Trap.xml, SNMP Write row 1: the Description \"level\" is a name the MIB already uses"},
        // A disabled row names nothing, so its description is not looked at.
        {"Enable=\"N\" Type=\"INT\" Description=\"Bad Name\"", ok, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.read.toStdString() + " / " + c.write.toStdString());
        writeTraps(trapFile({c.read}, {c.write}));
        auto module = mib();
        // An empty expected message means the module must be written.
        if (qstrlen(c.message) == 0) {
            EXPECT_TRUE(module.ok()) << module.error().message.toStdString();
            continue;
        }
        ASSERT_FALSE(module.ok());
        // Every refusal carries the same leading text, with the detail after it.
        EXPECT_TRUE(module.error().message.startsWith(QStringLiteral("The SNMP MIB cannot be written: ")));
        EXPECT_TRUE(module.error().message.contains(QString::fromLatin1(c.message)))
            << module.error().message.toStdString();
    }
}

TEST_F(SnmpMibTest, RowsAreNamedByTheirPlaceInTheFile)
{
    // The message names the row the window shows, disabled rows counted.
    writeTraps(trapFile({"Enable=\"N\" Description=\"x y\"", "Enable=\"Y\" Type=\"INT\" Description=\"9lives\""}, {}));
    auto module = mib();
    ASSERT_FALSE(module.ok());
    EXPECT_TRUE(module.error().message.contains(QStringLiteral("SNMP Read row 2:")))
        << module.error().message.toStdString();
}

TEST_F(SnmpMibTest, MoreThan256EnabledRowsAreRefusedAndDisabledOnesDoNotCount)
{
    // 257 enabled read rows are one over the limit.
    writeTraps(trapFile(numberedRows(257, "v", "INT"), {}));
    auto over = mib();
    ASSERT_FALSE(over.ok());
    EXPECT_TRUE(over.error().message.contains(QStringLiteral("SNMP_Trap_Read holds 257 enabled rows")))
        << over.error().message.toStdString();
    EXPECT_TRUE(over.error().message.contains(QStringLiteral("at most 256")));

    QList<QByteArray> rows = numberedRows(256, "w", "INT");
    // Inserting at 0, 6, …, 234 spreads 40 disabled rows among the 256 enabled ones; the list
    // grows to 296 rows but keeps 256 enabled.
    for (int i = 0; i < 40; ++i)
        rows.insert(i * 6, "Enable=\"N\" Type=\"INT\"");
    writeTraps(trapFile({}, rows));
    auto fits = mib();
    ASSERT_TRUE(fits.ok()) << fits.error().message.toStdString();
    // w256 must exist: disabled rows take no number, and write rows become read-write Integer32
    // objects.
    EXPECT_TRUE(fits.value().contains("w256 OBJECT-TYPE SYNTAX Integer32 MAX-ACCESS read-write"));
}

TEST_F(SnmpMibTest, MalformedTrapFileGivesTheReadersError)
{
    // The row element is never closed, so the file is malformed.
    writeTraps("<SNMP_Trap><SNMP_Trap_Read><row Enable=\"Y\" Description=\"a\"></SNMP_Trap_Read>");
    auto module = mib();
    ASSERT_FALSE(module.ok());
    EXPECT_TRUE(module.error().message.startsWith(QStringLiteral("SNMP_Trap.xml: ")))
        << module.error().message.toStdString();
    // The reader's position is passed on in the message.
    EXPECT_TRUE(module.error().message.contains(QStringLiteral("(line 1, column")));
}

TEST_F(SnmpMibTest, ModbusMastersWithoutTheDynamicMapGetNoModule)
{
    struct Case
    {
        ModelType type;
        std::optional<QByteArray> parGen;
        std::optional<QString> error; // nullopt: written
    };
    const QString needsMap = snmpMibNeedsDynamicMapText();
    // Model 18 without ParGen.xml is written, but model 19 with a file lacking the key, or with a
    // non-numeric or 0 value, is refused. A malformed ParGen.xml gives the reader's error instead.
    // Models 17 and 30 ignore the map type, and model 1 has no MIB at all.
    const Case cases[] = {
        {18, std::nullopt, std::nullopt},
        {18, QByteArray("<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>"), std::nullopt},
        {18, QByteArray("<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>"), needsMap},
        {19, QByteArray("<Par_Gen></Par_Gen>"), needsMap},
        {19, QByteArray("<Par_Gen><SNMP_MapType>x</SNMP_MapType></Par_Gen>"), needsMap},
        // A comment before the root is skipped: the document element is the root.
        {19, QByteArray("<!-- first --><Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>"), needsMap},
        {19, QByteArray("<Par_Gen><SNMP_MapType>1</Par_Gen>"), QStringLiteral("ParGen.xml: ")},
        // The other models with the step do not look at the map type.
        {17, QByteArray("<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>"), std::nullopt},
        {30, QByteArray("<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>"), std::nullopt},
        {1, std::nullopt, QStringLiteral("Model type 1 has no SNMP MIB.")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.type << " " << c.parGen.value_or("(none)").toStdString());
        QTemporaryDir project;
        if (c.parGen)
            test::writeAll(QDir(project.path()).filePath(QStringLiteral("ParGen.xml")), *c.parGen);
        auto module = makeSnmpMib(c.type, project.path(), kMaker);
        if (!c.error) {
            EXPECT_TRUE(module.ok()) << module.error().message.toStdString();
            continue;
        }
        ASSERT_FALSE(module.ok());
        // Only the start of the message is compared, so the ParGen.xml case matches any reader
        // error after the file name.
        EXPECT_TRUE(module.error().message.startsWith(*c.error)) << module.error().message.toStdString();
    }
}

} // namespace
} // namespace tessaro::descriptions
