// The M-Bus network editor without its window: layout and byte count, node and variable
// editing, copy and paste, OK, import and the address map.

#include "lang/text_table.h"
#include "mbus/mbus_editor.h"
#include "mbus/mbus_lists.h"
#include "mbus/mbus_network_test_support.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

namespace tessaro::mbus {
namespace {

using test::node;
using test::secondaryNode;
using test::variable;

// An editor over a temporary project folder with an optional ParGen.xml.
struct EditorFixture
{
    // ParGen.xml is written only when keys are given (the default {} is a null array) and is
    // wrapped in a Par_Gen root; M_Bus.xml is written only when network is given. open then reads
    // both files and returns its notes.
    explicit EditorFixture(ModelType type, const QByteArray &parGenKeys = {}, const QByteArray &network = {})
        : editor(type, texts, clipboard)
    {
        if (!parGenKeys.isNull())
            tessaro::test::writeAll(parGenPath(), "<Par_Gen>" + parGenKeys + "</Par_Gen>");
        if (!network.isNull())
            tessaro::test::writeAll(networkPath(), network);
        notes = editor.open(networkPath(), parGenPath());
    }
    QString networkPath() const { return dir.filePath(QStringLiteral("M_Bus.xml")); }
    QString parGenPath() const { return dir.filePath(QStringLiteral("ParGen.xml")); }
    QString text(int entry) const { return texts.text(entry); }

    // Members are built in declaration order, so dir, texts and clipboard exist before editor is
    // constructed with texts and clipboard.
    QTemporaryDir dir;
    TextTable texts;
    MBusClipboard clipboard;
    MeterBusEditor editor;
    // Messages from open about a network file that did not load whole or did not parse.
    QStringList notes;
};

NodeForm nodeForm(const TNodo &fields, const QString &primary, const QString &secondary = QStringLiteral("1"))
{
    return {fields, primary, secondary};
}

VariableForm variableForm(const TVariabile &fields, const QString &storage = QStringLiteral("0"),
                          const QString &tariff = QStringLiteral("0"), const QString &length = QStringLiteral("0"),
                          const QString &position = QStringLiteral("1"))
{
    return {fields, storage, tariff, length, position};
}

TEST(MBusLayout, CountsWhatTheBanksLayOut)
{
    // Node state 1 byte, ident 4, a 32-bit value 4 and its scale 1 give the first case's 10 bytes.
    TNodo full = node("Meter", 1, {variable("Energy", dimension::Bits32)});
    full.Node_State = full.Ident_Num = 1;
    full.Var_List[0].Scale = true;
    // A time point with TP_Mod_Regs takes 6; "Listed" is not a time point and takes its 48-bit 6;
    // the forced 64-bit value takes 4 and the NoData scan 2, for 18 in all.
    TNodo timePoints = node("Clock", 2,
                            {variable("Date", dimension::Bits48), variable("Listed", dimension::Bits48),
                             variable("Forced", dimension::Bits64), variable("Scan", dimension::NoData)});
    timePoints.Var_List[0].Type_Of_Data = data_type::TimePoint;
    timePoints.Var_List[0].TP_Mod_Regs = true;
    timePoints.Var_List[1].TP_Mod_Regs = true; // not a time point: its dimension counts
    timePoints.Var_List[2].ForceInteger32 = true;
    TNodo silent = node("Silent", 3, {variable("Off", dimension::Bits64, false)});
    silent.Node_State = 1;
    struct Case
    {
        const char *name;
        NodeList nodes;
        ModelType type;
        bool singleSlave;
        qint64 start;
        qint64 end;
    } cases[] = {
        {"state, ident, value and scale", {full}, 10, false, 0, 1 + 4 + 4 + 1},
        {"time point, listed time point, forced, scan's dimension", {timePoints}, 10, false, 0, 6 + 6 + 4 + 2},
        {"node without enabled variable takes nothing", {silent, full}, 10, false, 0, 10},
        {"disabled node takes nothing",
         {[&] {
             TNodo n = full;
             n.Enable = false;
             return n;
         }()},
         10,
         false,
         0,
         0},
        {"single slave mode starts at 4", {full}, 10, true, 4, 14},
        {"type 21 has fixed slots and no scale", {full, timePoints}, 21, false, 0, 3 + 8 + 20 + 4 * 20},
    };
    // For each case, the start and end are checked, and then the items must tile the area exactly.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const NetworkLayout layout = layOutNetwork(c.nodes, c.type, c.singleSlave);
        EXPECT_EQ(layout.start, c.start);
        EXPECT_EQ(layout.end, c.end);
        // The items tile the data area without gap or overlap.
        qint64 next = layout.start;
        for (const LayoutItem &item : layoutItems(layout)) {
            EXPECT_EQ(item.address, next);
            next += item.length;
        }
        EXPECT_EQ(next, layout.end);
    }
    // The silent node at index 0 lies in unpolledNodes and is absent from nodes, so the only
    // laid-out node is index 1.
    const NetworkLayout withSilent = layOutNetwork({silent, full}, 10, false);
    EXPECT_EQ(withSilent.unpolledNodes, QList<int>{0});
    ASSERT_EQ(withSilent.nodes.size(), 1);
    EXPECT_EQ(withSilent.nodes[0].node, 1);
}

TEST(MBusEditor, OpenReadsTheLimitsAndShowsAnEmptyCountAsOne)
{
    // Without a ParGen.xml the output size is 1439, and an empty network still shows a byte count
    // of 1.
    EditorFixture plain(10);
    EXPECT_EQ(plain.editor.numBytesParGen(), 1439);
    EXPECT_EQ(plain.editor.bytesUsedText(), plain.text(810) + QStringLiteral("1"));
    EditorFixture set(10, "<PROFINET_NB_OUT>100</PROFINET_NB_OUT><Working_mode>1</Working_mode>"
                          "<PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE>");
    EXPECT_EQ(set.editor.numBytesParGen(), 100);
    EXPECT_EQ(set.editor.workingMode(), 1);
    EXPECT_TRUE(set.editor.autoCalcBytesUsed());
    // Type 21 has 1024 bytes whatever the file says, but its working mode counts.
    EditorFixture snmp(21, "<PROFINET_NB_OUT>100</PROFINET_NB_OUT><Working_mode>1</Working_mode>"
                           "<PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE>");
    EXPECT_EQ(snmp.editor.numBytesParGen(), 1024);
    EXPECT_EQ(snmp.editor.workingMode(), 1);
    EXPECT_FALSE(snmp.editor.autoCalcBytesUsed());
}

TEST(MBusEditor, AddAndModifyNodesCheckRangeAndIds)
{
    EditorFixture f(10);
    MeterBusEditor &e = f.editor;
    // Node 5 set up here is what the "already used" rows collide with.
    ASSERT_TRUE(e.applyNode(nodeForm(node("A", 0), QStringLiteral("5"))).ok());
    TNodo secondary = secondaryNode("B", 0);
    struct Case
    {
        const char *name;
        TNodo fields;
        const char *primary;
        const char *secondary;
        int entry;
    } failures[] = {
        {"primary above 255", node("X", 0), "256", "1", 787},
        {"primary not a number", node("X", 0), "five", "1", 787},
        {"secondary above 99999999", secondary, "1", "100000000", 788},
        {"secondary negative", secondary, "1", "-1", 788},
        {"primary already used", node("X", 0), "0x05", "1", 789},
        // A secondary-addressed node 5 collides with the primary-addressed node 5.
        {"secondary equal to another node's primary", secondary, "1", "5", 789},
    };
    // "0x05" is read as hex and collides with node 5; a secondary ID of 5 collides with it too,
    // although the kinds differ.
    for (const Case &c : failures) {
        SCOPED_TRACE(c.name);
        auto result = e.applyNode(nodeForm(c.fields, QString::fromLatin1(c.primary), QString::fromLatin1(c.secondary)));
        ASSERT_FALSE(result.ok());
        EXPECT_EQ(result.error().message, f.text(c.entry));
    }
    EXPECT_EQ(e.nodes().size(), 1);
    EXPECT_FALSE(e.isChanged() && e.nodes().size() != 1);

    // A secondary-addressed node stores both IDs, and the list text shows only the secondary one.
    auto added = e.applyNode(nodeForm(secondary, QStringLiteral("7"), QStringLiteral("12345678")));
    ASSERT_TRUE(added.ok());
    EXPECT_EQ(e.nodes().at(1).Node_ID_Secondary, 12345678);
    EXPECT_EQ(e.nodes().at(1).Node_ID_Primary, 7);
    EXPECT_TRUE(e.isChanged());

    // Modifying leaves the node itself out of the comparison and keeps its variables.
    e.select(0, -1);
    ASSERT_TRUE(e.applyVariable(variableForm(variable("V", dimension::Bits8))).ok());
    e.select(0, -1);
    TNodo renamed = node("Renamed", 0);
    renamed.Node_State = 1;
    // Modifying returns the index of the changed node.
    ASSERT_EQ(e.applyNode(nodeForm(renamed, QStringLiteral("5"))).value(), 0);
    EXPECT_EQ(e.nodes().size(), 2);
    EXPECT_EQ(e.nodes().at(0).Description, QStringLiteral("Renamed"));
    EXPECT_EQ(e.nodes().at(0).Var_List.size(), 1);
    EXPECT_EQ(MeterBusEditor::nodeText(e.nodes().at(1)), QStringLiteral("ID 12345678 - B"));
    EXPECT_EQ(MeterBusEditor::variableText(e.nodes().at(0).Var_List.at(0)), QStringLiteral("VAR - V"));
}

TEST(MBusEditor, VariableChecksInTheirOrder)
{
    EditorFixture f(10);
    MeterBusEditor &e = f.editor;
    ASSERT_TRUE(e.applyNode(nodeForm(node("A", 0), QStringLiteral("1"))).ok());
    const TVariabile fixed = variable("F", dimension::Bits16);
    const TVariabile variableLength = variable("L", dimension::VariableLength);
    // Rows run in check order: storage is tested before tariff, so the row with both out of range
    // reports 783. Storage may be up to 0xFFFFFFFF and tariff up to 1048575, a variable-length
    // length at most 191, and the position 1 to 100.
    struct Case
    {
        TVariabile fields;
        const char *storage;
        const char *tariff;
        const char *length;
        const char *position;
        int entry; // 0: accepted
    } cases[] = {
        {fixed, "4294967295", "1048575", "0", "100", 0},
        {fixed, "0xFFFFFFFF", "0", "0", "1", 0},
        {fixed, "4294967296", "0", "0", "1", 783},
        {fixed, "-1", "1048576", "0", "1", 783},
        {fixed, "0", "1048576", "0", "1", 784},
        {variableLength, "0", "0", "192", "1", 785},
        {fixed, "0", "0", "192", "1", 0}, // the length is not used for other dimensions
        {variableLength, "0", "0", "191", "0", 786},
        {fixed, "0", "0", "0", "101", 786},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.storage << " " << c.tariff << " " << c.length << " " << c.position);
        // Selecting the node with no variable makes each accepted row add a new variable, so the
        // three accepted rows give three variables, the first one stored from the first row.
        e.select(0, -1);
        auto result =
            e.applyVariable(variableForm(c.fields, QString::fromLatin1(c.storage), QString::fromLatin1(c.tariff),
                                         QString::fromLatin1(c.length), QString::fromLatin1(c.position)));
        if (c.entry == 0)
            EXPECT_TRUE(result.ok());
        else
            EXPECT_EQ(result.error().message, f.text(c.entry));
    }
    const TVariabile &stored = e.nodes().at(0).Var_List.at(0);
    EXPECT_EQ(stored.Storage_Number, 4294967295LL);
    EXPECT_EQ(stored.Tariff, 1048575);
    EXPECT_EQ(stored.Position, 100);
    // Modify keeps the variable's SNMP settings; a variable needs a node.
    EXPECT_EQ(e.nodes().at(0).Var_List.size(), 3);
    // With nothing selected, a variable cannot be added and message 795 is returned.
    e.select(-1, -1);
    EXPECT_EQ(e.applyVariable(variableForm(fixed)).error().message, f.text(795));
}

TEST(MBusEditor, DeleteAsksByWhatIsSelected)
{
    EditorFixture f(10);
    MeterBusEditor &e = f.editor;
    // Deleting asks text 792 for a variable, 791 for a node and 790 with nothing selected (the
    // whole network), and each delete clears the selection.
    e.setNodes({node("A", 1, {variable("a1", 0), variable("a2", 0)}), node("B", 2)});
    e.select(0, 1);
    EXPECT_EQ(e.deleteQuestionEntry(), 792);
    e.deleteSelected();
    EXPECT_EQ(e.nodes().at(0).Var_List.size(), 1);
    EXPECT_EQ(e.selection(), Selected::None);
    e.select(0, -1);
    EXPECT_EQ(e.deleteQuestionEntry(), 791);
    e.deleteSelected();
    ASSERT_EQ(e.nodes().size(), 1);
    EXPECT_EQ(e.nodes().at(0).Description, QStringLiteral("B"));
    e.select(-1, -1);
    EXPECT_EQ(e.deleteQuestionEntry(), 790);
    e.deleteSelected();
    EXPECT_TRUE(e.nodes().isEmpty());
}

TEST(MBusEditor, CopyAndPasteKeepValueCopiesForTheProgramsLife)
{
    EditorFixture f(21);
    MeterBusEditor &e = f.editor;
    TNodo source = node("A", 5, {variable("a1", dimension::Bits32)});
    source.NS.CommName = QStringLiteral("Public");
    source.Var_List[0].Post_Operation = 3;
    source.Var_List[0].Var.Desc = QStringLiteral("x");
    source.Var_List[0].Storage_Number = 9;
    e.setNodes({source, secondaryNode("B", 7)});

    // Copying with nothing selected gives 794, with only a node selected 793, and pasting before
    // any copy gives 796.
    EXPECT_EQ(e.copyVariable().error().message, f.text(794));
    e.select(0, -1);
    EXPECT_EQ(e.copyVariable().error().message, f.text(793));
    EXPECT_EQ(e.pasteVariable().error().message, f.text(796));
    e.select(0, 0);
    ASSERT_TRUE(e.copyVariable().ok());
    ASSERT_TRUE(e.copyNode().ok());
    e.select(-1, -1);
    EXPECT_EQ(e.pasteVariable().error().message, f.text(797));

    // The copies do not follow the network: delete everything, reopen in a new editor.
    e.deleteSelected();
    // A new editor on the same clipboard still pastes the copies; pasting resets Post_Operation
    // and the trap settings but keeps the storage number.
    MeterBusEditor later(21, f.texts, f.clipboard);
    later.setNodes({secondaryNode("B", 7)});
    later.select(0, -1);
    ASSERT_TRUE(later.pasteVariable().ok());
    const TVariabile &pasted = later.nodes().at(0).Var_List.at(0);
    EXPECT_EQ(pasted.Storage_Number, 9);
    EXPECT_EQ(pasted.Post_Operation, 0);
    EXPECT_EQ(pasted.Var, TrapSettings{});

    // Paste Node checks the range and the IDs of the same kind only.
    EXPECT_EQ(later.pasteNode(0, QStringLiteral("256"), QStringLiteral("1")).error().message, f.text(807));
    EXPECT_EQ(later.pasteNode(1, QStringLiteral("1"), QStringLiteral("x")).error().message, f.text(808));
    EXPECT_EQ(later.pasteNode(1, QStringLiteral("1"), QStringLiteral("7")).error().message, f.text(789));
    auto pasted7 = later.pasteNode(0, QStringLiteral("7"), QStringLiteral("1"));
    ASSERT_TRUE(pasted7.ok());
    const TNodo &copy = later.nodes().at(pasted7.value());
    EXPECT_EQ(copy.activeId(), 7);
    EXPECT_EQ(copy.Description, QStringLiteral("A"));
    EXPECT_EQ(copy.NS, TrapSettings{});
    ASSERT_EQ(copy.Var_List.size(), 1);
    EXPECT_EQ(copy.Var_List[0].Post_Operation, 0);
    EXPECT_TRUE(later.isChanged());
}

TEST(MBusEditor, OkChecksTheDataAreaEndAndWarns)
{
    // 52 variables of type 21 take 1040 bytes of its 1024.
    QList<TVariabile> many;
    // Each 8-bit variable takes 20 bytes under type 21, so 52 take 1040, which is past the limit
    // of 1024.
    for (int i = 0; i < 52; ++i)
        many << variable("v", dimension::Bits8);
    {
        EditorFixture f(21);
        f.editor.setNodes({node("A", 1, many)});
        EXPECT_EQ(f.editor.bytesUsed(), 1040);
        EXPECT_EQ(f.editor.reviewOk().error, f.text(936) + QStringLiteral("1024"));
    }
    {
        // 51 fit, but not 4 bytes behind the start in single slave mode.
        many.removeLast();
        EditorFixture normal(21);
        normal.editor.setNodes({node("A", 1, many)});
        EXPECT_FALSE(normal.editor.reviewOk().error);
        TNodo withState = node("A", 1, many);
        withState.Node_State = 1;
        // Working mode 1 starts the data at 4, and 51*20 plus the node state's 3 bytes is 1023, so
        // the area ends at 1027 and fails.
        EditorFixture single(21, "<Working_mode>1</Working_mode>");
        single.editor.setNodes({withState});
        EXPECT_EQ(single.editor.bytesUsed(), 1023);
        EXPECT_TRUE(single.editor.reviewOk().error);
    }
    {
        // Above the set output size: a warning with the size, and the save goes on.
        QList<TVariabile> bytes;
        for (int i = 0; i < 101; ++i)
            bytes << variable("b", dimension::Bits8);
        // 101 one-byte variables exceed the set output size of 100, which gives a warning only,
        // and the second warning names the node that is not polled.
        EditorFixture f(10, "<PROFINET_NB_OUT>100</PROFINET_NB_OUT><Working_mode>0</Working_mode>");
        f.editor.setNodes({node("A", 1, bytes), node("Silent", 2)});
        const OkReview review = f.editor.reviewOk();
        EXPECT_FALSE(review.error);
        ASSERT_EQ(review.warnings.size(), 2);
        EXPECT_EQ(review.warnings[0], f.text(860) + QStringLiteral(" (100)"));
        EXPECT_TRUE(review.warnings[1].contains(QStringLiteral("2 (ID 2 - Silent)")));
        EXPECT_FALSE(review.question);
        ASSERT_TRUE(f.editor.save().ok());
        auto saved = loadNetworkFile(f.networkPath(), 10);
        ASSERT_TRUE(saved.ok());
        EXPECT_EQ(saved->nodes, f.editor.nodes());
        EXPECT_FALSE(f.editor.isChanged());
    }
    {
        QList<TVariabile> large;
        // 180 64-bit variables take 1440 bytes, one more than the default 1439, which is an error
        // when the count is calculated automatically.
        for (int i = 0; i < 180; ++i)
            large << variable("q", dimension::Bits64);
        EditorFixture f(10, "<PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE>");
        f.editor.setNodes({node("A", 1, large)});
        EXPECT_EQ(f.editor.reviewOk().error, f.text(809));
    }
}

TEST(MBusEditor, SaveWritesTheCountIntoParGenWhenCalculatedAutomatically)
{
    const QByteArray keys = "<PROFINET_NB_IN>7</PROFINET_NB_IN><PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE>";
    // One 48-bit time point gives a count of 6, which save writes as PROFINET_NB_OUT, appending
    // the key when it is missing and replacing 1439 when it is present.
    TNodo meter = node("A", 1, {variable("t", dimension::Bits48)});
    meter.Var_List[0].Type_Of_Data = data_type::TimePoint;
    meter.Var_List[0].TP_Mod_Regs = true;
    {
        EditorFixture f(10, keys);
        f.editor.setNodes({meter});
        ASSERT_TRUE(f.editor.save().ok());
        EXPECT_EQ(
            tessaro::test::readAll(f.parGenPath()),
            QByteArray("<Par_Gen><PROFINET_NB_IN>7</PROFINET_NB_IN><PROFINET_AUTO_CALC_BYTE>1</PROFINET_AUTO_CALC_BYTE>"
                       "<PROFINET_NB_OUT>6</PROFINET_NB_OUT></Par_Gen>"));
    }
    {
        EditorFixture f(10, keys + "<PROFINET_NB_OUT>1439</PROFINET_NB_OUT>");
        f.editor.setNodes({meter});
        ASSERT_TRUE(f.editor.save().ok());
        EXPECT_TRUE(tessaro::test::readAll(f.parGenPath()).contains("<PROFINET_NB_OUT>6</PROFINET_NB_OUT>"));
    }
    {
        // A ParGen.xml that does not parse stops the save before anything is written.
        EditorFixture f(10, keys);
        f.editor.setNodes({meter});
        tessaro::test::writeAll(f.parGenPath(), "<Par_Gen><PROFINET_AUTO_CALC_BYTE>");
        EXPECT_FALSE(f.editor.save().ok());
        EXPECT_FALSE(QFileInfo::exists(f.networkPath()));
        EXPECT_EQ(tessaro::test::readAll(f.parGenPath()), QByteArray("<Par_Gen><PROFINET_AUTO_CALC_BYTE>"));
    }
}

TEST(MBusEditor, AFileThatDidNotLoadWholeIsReplacedOnlyWhenConfirmed)
{
    // Loading stops at the node without Descrizione, so only "a" is kept and the note quotes that
    // attribute; reviewOk then asks before the partial network replaces the file.
    const QByteArray network =
        test::networkXml(R"(<Nodo Descrizione="a"/><Nodo ID_Primary="3"/><Nodo Descrizione="c"/>)");
    EditorFixture f(10, {}, network);
    ASSERT_EQ(f.notes.size(), 1);
    EXPECT_TRUE(f.notes[0].contains(QStringLiteral("\"Descrizione\"")));
    EXPECT_EQ(f.editor.nodes().size(), 1);
    EXPECT_TRUE(f.editor.reviewOk().question);
    EditorFixture whole(10, {}, test::networkXml(R"(<Nodo Descrizione="a"/>)"));
    EXPECT_TRUE(whole.notes.isEmpty());
    EXPECT_FALSE(whole.editor.reviewOk().question);
    EditorFixture broken(10, {}, "<M-Bus_Network><Nodo");
    EXPECT_EQ(broken.notes.size(), 1);
    EXPECT_TRUE(broken.editor.reviewOk().question);
}

TEST(MBusEditor, ImportReadsFirstAndReplacesTheFileOnlyAtOk)
{
    const QByteArray original = test::networkXml(R"(<Nodo Descrizione="original"/>)");
    EditorFixture f(10, {}, original);
    EXPECT_TRUE(f.editor.networkFileExists());
    const QString other = f.dir.filePath(QStringLiteral("other.xml"));

    // A variable without a Type attribute makes the whole import fail, leaving the current nodes
    // and the changed flag as they were.
    tessaro::test::writeAll(other, test::networkXml(R"(<Nodo Descrizione="a"><Variabile Desc="x"/></Nodo>)"));
    auto refused = f.editor.importNetwork(other);
    ASSERT_FALSE(refused.ok());
    EXPECT_TRUE(refused.error().message.contains(QStringLiteral("\"Type\"")));
    EXPECT_FALSE(f.editor.importNetwork(f.dir.filePath(QStringLiteral("missing.xml"))).ok());
    EXPECT_EQ(f.editor.nodes().at(0).Description, QStringLiteral("original"));
    EXPECT_FALSE(f.editor.isChanged());

    // A good import replaces the nodes and marks them changed, but M_Bus.xml keeps its old bytes
    // until save.
    tessaro::test::writeAll(other, test::networkXml(R"(<Nodo Descrizione="imported"/><Nodo Descrizione="second"/>)"));
    ASSERT_TRUE(f.editor.importNetwork(other).ok());
    EXPECT_EQ(f.editor.nodes().size(), 2);
    EXPECT_TRUE(f.editor.isChanged());
    EXPECT_EQ(tessaro::test::readAll(f.networkPath()), original);
    ASSERT_TRUE(f.editor.save().ok());
    EXPECT_TRUE(tessaro::test::readAll(f.networkPath()).contains("imported"));

    // Importing M_Bus.xml itself keeps the network.
    ASSERT_TRUE(f.editor.importNetwork(f.networkPath()).ok());
    EXPECT_EQ(f.editor.nodes().size(), 2);
}

TEST(MBusEditor, AddressMapStartsWhereTheBankDoes)
{
    TNodo meter = node("Meter", 3, {variable("Flow", dimension::Bits16)});
    meter.Node_State = 1;
    {
        // Rows are separated by CRLF; the node state takes position 0 with length 1, and the
        // 16-bit Flow takes position 1 with length 2.
        EditorFixture f(10);
        f.editor.setNodes({meter});
        EXPECT_EQ(f.editor.mapBytes(),
                  QByteArray("ID Node; Node Description; Variable Description; Position; Length;\r\n"
                             "3; Meter; Node State; 0; 1;\r\n"
                             "3; Meter; Flow; 1; 2;\r\n"));
    }
    // Fields with ";" or a quote are quoted and their quotes doubled; the scale row repeats the
    // description after "Scale - ".
    TNodo odd = secondaryNode("A;B", 12345678, {variable("say \"hi\"", dimension::Bits8)});
    odd.Ident_Num = 1;
    odd.Var_List[0].Scale = true;
    // Working mode 1 starts the map at 4, and the silent node has no row.
    EditorFixture f(10, "<Working_mode>1</Working_mode>");
    f.editor.setNodes({node("Silent", 9), odd});
    EXPECT_EQ(f.editor.mapBytes(), QByteArray("ID Node; Node Description; Variable Description; Position; Length;\r\n"
                                              "12345678; \"A;B\"; Identification Number; 4; 4;\r\n"
                                              "12345678; \"A;B\"; \"say \"\"hi\"\"\"; 8; 1;\r\n"
                                              "12345678; \"A;B\"; \"Scale - say \"\"hi\"\"\"; 9; 1;\r\n"));
    // mapFilePath appends ".csv" to a name without it and keeps an existing ".CSV" in its case.
    const QString path = MeterBusEditor::mapFilePath(f.dir.filePath(QStringLiteral("map")));
    EXPECT_TRUE(path.endsWith(QStringLiteral("map.csv")));
    EXPECT_EQ(MeterBusEditor::mapFilePath(QStringLiteral("x.CSV")), QStringLiteral("x.CSV"));
    ASSERT_TRUE(f.editor.exportMap(path).ok());
    EXPECT_EQ(tessaro::test::readAll(path), f.editor.mapBytes());
}

} // namespace
} // namespace tessaro::mbus
