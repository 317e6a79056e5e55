/*
 * Checks the GSD writer by having readGsdSizes take input and output byte counts from a ParGen.xml
 * through a TextTable, rendering them with renderGsd, and reading the result back the way a DP
 * configuration tool would. parseGsd turns the bytes into logical lines by stripping comments and
 * joining continuations. It then collects keywords, module configuration bytes, slot lines and
 * PrmText numbers and references, noting anything it cannot place. checkGsd holds that result to
 * the layout the sizes imply: CRLF only, printable ASCII, modules of at most 64 bytes with inputs
 * first, and one slot per module. The tests cover exact goldens, a sweep of sizes, refusals with
 * the windows' texts, and file naming.
 */
#include "descriptions/description_test_support.h"
#include "descriptions/gsd_writer.h"
#include "lang/text_table.h"

#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaro::descriptions {
namespace {

// Fixed contact texts keep the golden files reproducible. Model 3 gets one identifier number and
// every other model the other.
GsdIdentity goldenGsdIdentity(ModelType type)
{
    return {{QStringLiteral("Varnel"), QStringLiteral("Example Street 1"), QStringLiteral("00000 Example Town"),
             QStringLiteral("Example Province - Example Country"), QStringLiteral("+00 000 0000000"),
             QStringLiteral("+00 000 0000001"), QStringLiteral("info@varnel.example")},
            quint16(type == 3 ? 0x0C03 : 0x0C17)};
}

// A GSD file as a DP configuration tool reads it: "keyword = value" lines (blanks optional),
// ";" comments outside quotes, "\" continuation lines, and the blocks PrmText, ExtUserPrmData,
// Module, Unit_Diag_Area and SlotDefinition.
struct ParsedGsd
{
    QMap<QString, QString> keywords; // top-level keyword -> value
    QList<int> prmTexts;             // PrmText numbers defined
    QList<int> prmTextRefs;          // Prm_Text_Ref values used
    struct Module
    {
        QString name;
        QList<int> config; // the configuration bytes
        // Stays -1 until parseGsd reads the first non-empty line inside the module block.
        int number = -1;   // the line after the module line
    };
    QList<Module> modules;
    struct Slot
    {
        int slot = 0;
        int defaultModule = 0;
        int allowedModule = 0;
    };
    QList<Slot> slots;
    // Lines the parser could not place, and blocks left open at the end; checkGsd requires this
    // list to be empty.
    QStringList problems;
};

// Cuts at the first ";" outside double quotes. Each quote toggles the quoted state, so
// `Vendor_Name="a;b" ; note` becomes `Vendor_Name="a;b" `.
QString stripComment(const QString &line)
{
    bool quoted = false;
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line.at(i) == u'"')
            quoted = !quoted;
        else if (line.at(i) == u';' && !quoted)
            return line.left(i);
    }
    return line;
}

// Reads hex after a 0x prefix (in either case), otherwise decimal; " 0x3F" gives 63. Text that
// cannot be read gives -1.
int number(const QString &text)
{
    bool ok = false;
    const QString t = text.trimmed();
    const int value = t.startsWith(QStringLiteral("0x"), Qt::CaseInsensitive) ? t.mid(2).toInt(&ok, 16) : t.toInt(&ok);
    return ok ? value : -1;
}

ParsedGsd parseGsd(const QByteArray &bytes)
{
    ParsedGsd gsd;
    QStringList logical;
    QString pending;
    // Splits on CRLF only, so a bare LF stays inside a line; checkGsd checks line endings
    // separately.
    for (const QString &raw : QString::fromLatin1(bytes).split(QStringLiteral("\r\n"))) {
        QString line = stripComment(raw).trimmed();
        // The comment is stripped before this test, so a continuation backslash may be followed by
        // a comment. The joined pieces are separated by one space.
        if (line.endsWith(u'\\')) {
            pending += line.chopped(1) + u' ';
            continue;
        }
        logical << (pending + line).trimmed();
        pending.clear();
    }
    static const QRegularExpression keyValue(QStringLiteral("^([A-Za-z0-9_.()]+)\\s*=\\s*(.*)$"));
    static const QRegularExpression moduleLine(QStringLiteral("^Module\\s*=\\s*\"([^\"]*)\"\\s*(.*)$"));
    static const QRegularExpression slotLine(
        QStringLiteral("^Slot\\((\\d+)\\)\\s*=\\s*\"[^\"]*\"\\s+(\\d+)\\s+(\\d+)$"));
    QString block;
    for (const QString &line : std::as_const(logical)) {
        if (line.isEmpty())
            continue;
        // Only the first line inside a module is taken as its number; later lines are skipped
        // until EndModule.
        if (block == u"Module") {
            if (line == u"EndModule")
                block.clear();
            else if (gsd.modules.last().number < 0)
                gsd.modules.last().number = number(line);
            continue;
        }
        if (block == u"SlotDefinition") {
            if (line == u"EndSlotDefinition") {
                block.clear();
                continue;
            }
            const QRegularExpressionMatch slot = slotLine.match(line);
            if (slot.hasMatch())
                gsd.slots.append({slot.captured(1).toInt(), slot.captured(2).toInt(), slot.captured(3).toInt()});
            else
                gsd.problems << QStringLiteral("bad slot line: ") + line;
            continue;
        }
        // PrmText, ExtUserPrmData and Unit_Diag_Area blocks end at "End" plus their name, and
        // Unit_Diag_Area also ends at Unit_Diag_Area_End. Prm_Text_Ref lines inside these blocks
        // are collected.
        if (!block.isEmpty()) {
            if (line == QStringLiteral("End") + block)
                block.clear();
            else if (line.startsWith(QStringLiteral("Prm_Text_Ref")))
                gsd.prmTextRefs << number(line.section(u'=', 1));
            else if (block == u"Unit_Diag_Area" && line == u"Unit_Diag_Area_End")
                block.clear();
            continue;
        }
        // This line has no "=", so it is stored as a keyword with an empty value.
        if (line == u"#Profibus_DP") {
            gsd.keywords.insert(line, QString());
            continue;
        }
        if (line == u"SlotDefinition") {
            block = line;
            continue;
        }
        // Module lines are tested before the general key=value pattern, which "Module = ..." would
        // otherwise also match.
        if (const QRegularExpressionMatch module = moduleLine.match(line); module.hasMatch()) {
            ParsedGsd::Module parsed;
            parsed.name = module.captured(1);
            for (const QString &byte : module.captured(2).split(u',', Qt::SkipEmptyParts))
                parsed.config << number(byte);
            gsd.modules << parsed;
            block = QStringLiteral("Module");
            continue;
        }
        const QRegularExpressionMatch match = keyValue.match(line);
        if (!match.hasMatch()) {
            gsd.problems << QStringLiteral("not a keyword line: ") + line;
            continue;
        }
        const QString key = match.captured(1);
        const QString value = match.captured(2).trimmed();
        if (key == u"PrmText") {
            gsd.prmTexts << number(value);
            block = key;
        } else if (key == u"ExtUserPrmData") {
            block = key; // its data type line has no "="
        } else if (key == u"Unit_Diag_Area") {
            block = key;
        } else {
            gsd.keywords.insert(key, value);
        }
    }
    // A file that ends inside a block is reported, not silently accepted.
    if (!block.isEmpty())
        gsd.problems << QStringLiteral("block not closed: ") + block;
    return gsd;
}

// The checks a DP tool makes of a modular station, for sizes i and o.
void checkGsd(const QByteArray &bytes, int i, int o)
{
    // Every LF and every CR must belong to a CRLF pair.
    ASSERT_EQ(bytes.count('\n'), bytes.count("\r\n")) << "bare LF";
    ASSERT_EQ(bytes.count('\r'), bytes.count("\r\n")) << "bare CR";
    for (const QByteArray &line : bytes.split('\n')) {
        const QByteArray text = line.endsWith('\r') ? line.chopped(1) : line;
        for (const char c : text) {
            // Only 0x20 to 0x7E is allowed, so a tab or any byte above 0x7E fails.
            ASSERT_TRUE(c >= 0x20 && c < 0x7F) << "not printable ASCII in " << text.toStdString();
        }
        if (text.startsWith(";*")) {
            // Comment banner lines beginning ";*" must be 85 characters wide, not counting the CR.
            EXPECT_EQ(text.size(), 85) << text.toStdString();
        }
    }
    const ParsedGsd gsd = parseGsd(bytes);
    EXPECT_TRUE(gsd.problems.isEmpty()) << gsd.problems.join(u'\n').toStdString();
    EXPECT_TRUE(gsd.keywords.contains(QStringLiteral("#Profibus_DP")));
    EXPECT_EQ(gsd.keywords.value(QStringLiteral("GSD_Revision")), QStringLiteral("5"));
    // A module holds at most 64 bytes, so the module counts round up: i = 100 gives ni = 2, and o
    // = 0 gives no = 0.
    const int ni = (i + 63) / 64;
    const int no = (o + 63) / 64;
    EXPECT_EQ(gsd.keywords.value(QStringLiteral("Max_Module")).toInt(), ni + no);
    EXPECT_EQ(gsd.keywords.value(QStringLiteral("Max_Input_Len")).toInt(), i);
    EXPECT_EQ(gsd.keywords.value(QStringLiteral("Max_Output_Len")).toInt(), o);
    EXPECT_EQ(gsd.keywords.value(QStringLiteral("Max_Data_Len")).toInt(), i + o);
    ASSERT_EQ(gsd.modules.size(), ni + no);
    int inputs = 0;
    int outputs = 0;
    for (int m = 0; m < gsd.modules.size(); ++m) {
        const ParsedGsd::Module &module = gsd.modules.at(m);
        SCOPED_TRACE(module.name.toStdString());
        ASSERT_EQ(module.config.size(), 4);
        // Input modules come first, followed by output modules.
        const bool input = m < ni;
        EXPECT_EQ(module.config.at(0), input ? 0x42 : 0x82);
        EXPECT_TRUE(module.name.startsWith(input ? QStringLiteral("DI") : QStringLiteral("DO")));
        EXPECT_EQ(module.config.at(2), 0x00);
        // The fourth configuration byte and the module's number line both carry the module's
        // 1-based position.
        EXPECT_EQ(module.config.at(3), m + 1);
        EXPECT_EQ(module.number, m + 1);
        (input ? inputs : outputs) += module.config.at(1) + 1;
        EXPECT_LE(module.config.at(1), 0x3F);
    }
    EXPECT_EQ(inputs, i);
    EXPECT_EQ(outputs, o);
    // There is one slot per module, and each slot's default and allowed module is the module with
    // its own number.
    ASSERT_EQ(gsd.slots.size(), ni + no);
    for (int s = 0; s < gsd.slots.size(); ++s) {
        EXPECT_EQ(gsd.slots.at(s).slot, s + 1);
        EXPECT_EQ(gsd.slots.at(s).defaultModule, s + 1);
        EXPECT_EQ(gsd.slots.at(s).allowedModule, s + 1);
    }
    // Every Prm_Text_Ref must name a PrmText block defined in the file.
    for (const int ref : gsd.prmTextRefs)
        EXPECT_TRUE(gsd.prmTexts.contains(ref)) << "Prm_Text_Ref " << ref;
}

TEST(Gsd, FilesMatchTheGoldens)
{
    TextTable texts;
    for (const ModelType type : {3, 23}) {
        SCOPED_TRACE(type);
        const QString folder = test::descriptionData(QStringLiteral("gsd_%1").arg(type));
        // The ParGen.xml comes from the test data folder for each model, and the output must match
        // the golden byte for byte.
        auto sizes = readGsdSizes(type, QDir(folder).filePath(QStringLiteral("ParGen.xml")), texts);
        ASSERT_TRUE(sizes.ok()) << sizes.error().message.toStdString();
        EXPECT_EQ(renderGsd(type, sizes.value(), goldenGsdIdentity(type)),
                  test::readAll(test::descriptionData(QStringLiteral("gsd_%1.gsd").arg(type))));
    }
}

TEST(Gsd, ModulesSlotsAndLengthsHoldForEverySize)
{
    TextTable texts;
    const struct
    {
        ModelType type;
        const char *in;
        const char *out;
        int i;
        int o;
    } cases[] = {
        {3, "100", "0", 100, 0},     {3, "64", "0", 64, 0},    {3, "0", "1", 0, 1},      {3, "65", "128", 65, 128},
        {3, "244", "244", 244, 244}, {23, "10", "20", 20, 10}, {23, "0", "244", 244, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.type << " in " << c.in << " out " << c.out);
        QTemporaryDir folder;
        test::writeKeys(folder.path(), {{"PROFIBUS_SLAVE_NB_IN", c.in}, {"PROFIBUS_SLAVE_NB_OUT", c.out}});
        auto sizes = readGsdSizes(c.type, QDir(folder.path()).filePath(QStringLiteral("ParGen.xml")), texts);
        ASSERT_TRUE(sizes.ok()) << sizes.error().message.toStdString();
        EXPECT_EQ(sizes->input, c.i);
        EXPECT_EQ(sizes->output, c.o);
        // Renders with gsdIdentityOf, so the structural checks do not rely on the golden contact
        // texts.
        checkGsd(renderGsd(c.type, sizes.value(), gsdIdentityOf(c.type)), c.i, c.o);
    }
    // The documented module lines of I = 100.
    const QByteArray bytes = renderGsd(3, {100, 0}, goldenGsdIdentity(3));
    // 100 input bytes split into 64 (length byte 0x3F) and 36 (0x23). Each module name is padded
    // to a fixed width and carries its port number.
    EXPECT_TRUE(bytes.contains("Module=\"DI  (PORT1)    \" 0x42,0x3F,0x00,0x01\r\n1\r\nEndModule"));
    EXPECT_TRUE(bytes.contains("Module=\"DI  (PORT2)    \" 0x42,0x23,0x00,0x02\r\n2\r\nEndModule"));
}

TEST(Gsd, RefusalsWriteNothingAndUseTheWindowsTexts)
{
    TextTable texts;
    const struct
    {
        ModelType type;
        std::initializer_list<std::pair<const char *, const char *>> keys;
        bool parGen;
        int entry; // -1: the message about an empty station
    } cases[] = {
        {3, {}, false, 336},
        {23, {}, false, 336},
        {3, {{"PROFIBUS_SLAVE_NB_IN", "245"}, {"PROFIBUS_SLAVE_NB_OUT", "1"}}, true, 173},
        {23, {{"PROFIBUS_SLAVE_NB_IN", "-1"}, {"PROFIBUS_SLAVE_NB_OUT", "1"}}, true, 173},
        {3, {{"PROFIBUS_SLAVE_NB_IN", "1"}, {"PROFIBUS_SLAVE_NB_OUT", "300"}}, true, 174},
        {3, {{"PROFIBUS_SLAVE_NB_IN", "0"}, {"PROFIBUS_SLAVE_NB_OUT", "0"}}, true, -1},
        {23, {}, true, -1},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.type << " entry " << c.entry);
        QTemporaryDir folder;
        if (c.parGen)
            test::writeKeys(folder.path(), c.keys);
        auto sizes = readGsdSizes(c.type, QDir(folder.path()).filePath(QStringLiteral("ParGen.xml")), texts);
        ASSERT_FALSE(sizes.ok());
        // A positive entry must match the TextTable text for that entry, which is the same message
        // the windows show. Without a ParGen.xml, entry 336 is expected.
        if (c.entry > 0)
            EXPECT_EQ(sizes.error().message, texts.text(c.entry));
        else
            EXPECT_TRUE(sizes.error().message.contains(QStringLiteral("at least one input or output byte")));
    }
}

TEST(Gsd, FileNameGetsTheExtensionUnlessItHasIt)
{
    // The extension is added unless the name already ends in ".gsd" in any case. Only the last
    // suffix counts, so "a.gsd.txt" still gets ".gsd" added.
    EXPECT_EQ(gsdFileName(QStringLiteral("/p/Station")), QStringLiteral("/p/Station.gsd"));
    EXPECT_EQ(gsdFileName(QStringLiteral("/p/Station.GSD")), QStringLiteral("/p/Station.GSD"));
    EXPECT_EQ(gsdFileName(QStringLiteral("/p/a.gsd.txt")), QStringLiteral("/p/a.gsd.txt.gsd"));
    // Only models 3 and 23 of those checked have a GSD; model 2 does not.
    EXPECT_TRUE(hasGsd(3));
    EXPECT_TRUE(hasGsd(23));
    EXPECT_FALSE(hasGsd(2));
}

} // namespace
} // namespace tessaro::descriptions
