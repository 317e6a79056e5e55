// The CAN frame bank of model types 0 and 27: goldens written from the layout, the rules that
// keep a hand-edited project from overflowing the records, and the frame table's dump.

#include "compiler/bank_dump.h"
#include "compiler/can_frame_bank.h"
#include "compiler/compiler.h"
#include "compiler/general_block.h"
#include "compiler/general_record.h"

#include "compiler_test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace tessaro::compiler {
namespace {

// The five files copyFixture copies into a project: ParGen.xml and, for each direction, the frame
// list and the mapping of its bytes. A later write() replaces one of them.
const QStringList kCanFiles = {QStringLiteral("ParGen.xml"), QStringLiteral("CAN_Rec_Frames.xml"),
                               QStringLiteral("CAN_Rec_Info.xml"), QStringLiteral("CAN_Send_Frames.xml"),
                               QStringLiteral("CAN_Send_Info.xml")};

// Resolves a name under compiler/can in the test data folder; the fixture XML files and the golden
// banks are both read from there.
QString canData(const QString &name)
{
    return QDir(test::dataDir()).filePath(QStringLiteral("compiler/can/") + name);
}

// Every call to project() makes a new project folder in the one temporary workspace and points
// m_folder at it. copyFixture() and write() always fill the newest project, so a looped case never
// sees the files of the case before. Call project() first, since both helpers write to m_folder.
class CanFrameBankTest : public ::testing::Test
{
protected:
    // A new empty project of the model on every call.
    ProjectState project(ModelType type)
    {
        // The counter is raised before use, so the first project is can1, the next can2, and no
        // name repeats within a test.
        const QString name = QStringLiteral("can%1").arg(++m_projects);
        const QString folder = m_workspace.makeProject(name);
        ProjectState state;
        state.open(QDir(m_workspace.path()).filePath(QStringLiteral("PROJECTS")), name);
        state.setFiles(type);
        // This is set only once the state is opened. The tests write their files here after
        // project() returns and before they compile, so the compile reads what was written last.
        m_folder = folder;
        return state;
    }
    // The fixture project's files, then the named ones replaced.
    void copyFixture()
    {
        // Each fixture file is written over whatever the new project already holds at that name,
        // byte for byte.
        for (const QString &name : kCanFiles)
            test::writeAll(QDir(m_folder).filePath(name), test::readAll(canData(name)));
    }
    void write(const QString &name, const QByteArray &text) { test::writeAll(QDir(m_folder).filePath(name), text); }

    test::TempWorkspace m_workspace;
    QString m_folder;
    int m_projects = 0;
};

// Wraps raw row elements in the receive file's root and group. The rows go in unescaped, so a case
// can hand the reader any malformed or out-of-range text.
QByteArray receiveFrames(const QByteArray &rows)
{
    return "<PROFINET_to_Receive_CAN><Receive_Frames>" + rows + "</Receive_Frames></PROFINET_to_Receive_CAN>";
}

QByteArray sendFrames(const QByteArray &rows)
{
    return "<PROFINET_to_Send_CAN><Send_Frames>" + rows + "</Send_Frames></PROFINET_to_Send_CAN>";
}

// One receive row with the four attributes the cases vary and an empty Mnemonic. Each value is
// pasted between quotes as it stands, so a value must not itself hold a double quote.
QByteArray receiveRow(const char *cobId, const char *type, const char *dimension, const char *timeOut)
{
    return QByteArray("<row Cob_Id=\"") + cobId + "\" Type=\"" + type + "\" Dimension=\"" + dimension +
           "\" TimeOut=\"" + timeOut + "\" Mnemonic=\"\"/>";
}

// One mapping row with attributes B1 to B8: the given places fill the first ones and every later
// byte gets 65535. For example, infoRow({"6", "7"}) gives B1="6", B2="7" and B3 to B8 all "65535";
// places past the eighth are ignored.
QByteArray infoRow(const QList<const char *> &places)
{
    QByteArray row = "<row";
    for (int byte = 1; byte <= 8; ++byte)
        row += " B" + QByteArray::number(byte) + "=\"" + (byte <= places.size() ? places.at(byte - 1) : "65535") + "\"";
    return row + "/>";
}

// Both models are compiled from the same fixture and compared to the same two golden files, so the
// test also holds that models 0 and 27 lay out identical banks.
TEST_F(CanFrameBankTest, ModelsZeroAndTwentySevenMatchTheirGoldens)
{
    for (const ModelType type : {0, 27}) {
        SCOPED_TRACE(type);
        const ProjectState state = project(type);
        copyFixture();
        auto banks = Compile(type, state);
        ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
        ASSERT_EQ(banks->size(), 2);
        EXPECT_EQ(banks->at(0).name, QStringLiteral("bank1.bin"));
        EXPECT_EQ(banks->at(0).bytes, test::readAll(canData(QStringLiteral("can_fixture_bank1.bin"))));
        EXPECT_EQ(banks->at(1).name, QStringLiteral("bank2.bin"));
        EXPECT_EQ(banks->at(1).bytes, test::readAll(canData(QStringLiteral("can_fixture_bank2.bin"))));
    }
}

// Only send frames are written, with no fixture. Both frames come back in file order, marked
// direction 1, and each takes its own row of CAN_Send_Info.xml: the second frame's B2 of 7 comes
// from the second info row.
TEST_F(CanFrameBankTest, SendFramesAloneTakeTheFirstRecordsAndTheirOwnInfoRows)
{
    const ProjectState state = project(0);
    write(QStringLiteral("CAN_Send_Frames.xml"),
          sendFrames("<row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" Dimension=\"1\" Send_Type=\"On Timer\" "
                     "Timer_Send=\"20\" Mnemonic=\"\"/>"
                     "<row Cob_Id=\"2\" Type=\"2.0A (11 bits)\" Dimension=\"2\" Send_Type=\"on data change\" "
                     "Timer_Send=\"30\" Mnemonic=\"\"/>"));
    write(QStringLiteral("CAN_Send_Info.xml"),
          "<Send_Frames_Info>" + infoRow({"4"}) + infoRow({"6", "7"}) + "</Send_Frames_Info>");
    // The receive mapping without receive frames is not looked at.
    write(QStringLiteral("CAN_Rec_Info.xml"), "<Receive_Frames_Info>" + infoRow({"x"}) + "</Receive_Frames_Info>");
    auto frames = readCanFrames(0, state);
    ASSERT_TRUE(frames.ok()) << frames.error().message.toStdString();
    ASSERT_EQ(frames->size(), 2);
    EXPECT_EQ(frames->at(0).direction, 1);
    EXPECT_EQ(frames->at(0).period, 20u);
    EXPECT_EQ(frames->at(0).places[0], 4);
    // B2 of the first info row was filled with 65535 by infoRow and is kept as 0xFFFF.
    EXPECT_EQ(frames->at(0).places[1], 0xFFFF);
    EXPECT_EQ(frames->at(1).period, 0u); // on data change, whatever the case
    EXPECT_EQ(frames->at(1).places[1], 7);
}

// Model 15 lays the SNMP trap table behind the general block through the tail: its words are
// set before the block's checksum is taken, and an error while reading it writes nothing.
TEST_F(CanFrameBankTest, Bank1TailFollowsTheGeneralBlock)
{
    const ProjectState state = project(15);
    copyFixture();
    // The tail has two hooks: prepare edits the general parameters, and append writes bytes after
    // the general block and returns where it stopped.
    CanBank1Tail tail;
    // Sets trap word 0 to 3. The byte shows up at offset 416 of bank1 and the block's checksum
    // still holds, so the edit lands before the checksum is taken.
    tail.prepare = [](GeneralParameters &parameters) {
        parameters.record.snmpTrapWords[0] = 3;
        return Status::success();
    };
    // Fills 24576 bytes with 0xAB from the given position and returns the end. With the block
    // ending at 2048, that gives 2048 + 24576 = 26624, the size checked below.
    tail.append = [](qsizetype position, ImageWriter &writer) {
        for (qsizetype at = 0; at < 24576; ++at)
            writer.putU8(position + at, 0xAB);
        return position + 24576;
    };
    auto banks = compileCanFrameBank(15, state, &tail);
    ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
    const QByteArray bank1 = banks->at(0).bytes;
    ASSERT_EQ(bank1.size(), 26624);
    EXPECT_EQ(quint8(bank1.at(416)), 3);
    EXPECT_EQ(quint8(bank1.at(112)), 5); // the fixture's five frames
    // Everything from byte 2048 on is the tail, so the general block and the frame count at 112
    // all lie in the first 2048 bytes.
    EXPECT_EQ(bank1.mid(2048), QByteArray(24576, char(0xAB)));
    const DumpSection block = describeGeneralBlock(bank1, 0);
    EXPECT_EQ(block.checksumHolds, std::optional<bool>(true));
    // The tail touches bank1 only: bank2 still matches the golden of models 0 and 27.
    EXPECT_EQ(banks->at(1).bytes, test::readAll(canData(QStringLiteral("can_fixture_bank2.bin"))));

    tail.prepare = [](GeneralParameters &) { return Status(makeError(QStringLiteral("SNMP_Trap.xml: row 2"))); };
    auto refused = compileCanFrameBank(15, state, &tail);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error().message, QStringLiteral("SNMP_Trap.xml: row 2"));
}

// A hand-edited project that would overflow a record or its fields stops the compile with
// file, row, attribute and the range; nothing is written.
TEST_F(CanFrameBankTest, ValuesTheRecordCannotHoldStopTheCompile)
{
    // Each case is a receive frames file, an optional mapping file and the parts its error must
    // hold. A Type with a leading space and other letter case still counts as 11 bits, so 2048 is
    // above 0x7FF. A blank Type is reported on row 2 because row 1 is valid. 501 rows are one more
    // than the table holds. Values are quoted as written, so 0x800 and 0xFFFFFFFF stay in
    // hexadecimal.
    struct Case
    {
        const char *name;
        QByteArray frames;
        QByteArray info;
        QList<const char *> expected; // parts of the message
    } cases[] = {
        {"standard Cob-ID above 0x7FF",
         receiveFrames(receiveRow("0x800", "2.0A (11 bits)", "1", "0")),
         {},
         {"CAN_Rec_Frames.xml, row 1, attribute Cob_Id: 0x800 is outside 0 to 0x7FF"}},
        {"a lower-case standard Type is still standard",
         receiveFrames(receiveRow("2048", " 2.0a (11 BITS)", "1", "0")),
         {},
         {"attribute Cob_Id: 2048 is outside 0 to 0x7FF"}},
        {"extended Cob-ID that would reach bit 31",
         receiveFrames(receiveRow("0x20000000", "2.0B (29 bits)", "1", "0")),
         {},
         {"attribute Cob_Id: 0x20000000 is outside 0 to 0x1FFFFFFF"}},
        {"eight hexadecimal digits wrap negative",
         receiveFrames(receiveRow("0xFFFFFFFF", "2.0B (29 bits)", "1", "0")),
         {},
         {"attribute Cob_Id: 0xFFFFFFFF is outside"}},
        {"negative Cob-ID",
         receiveFrames(receiveRow("-1", "2.0A (11 bits)", "1", "0")),
         {},
         {"attribute Cob_Id: -1 is outside"}},
        {"Cob-ID not a number",
         receiveFrames(receiveRow("abc", "2.0A (11 bits)", "1", "0")),
         {},
         {"CAN_Rec_Frames.xml, row 1, attribute Cob_Id: \"abc\" is not a valid whole number."}},
        {"empty Type",
         receiveFrames(receiveRow("1", "2.0A (11 bits)", "1", "0") + receiveRow("1", "  ", "1", "0")),
         {},
         {"CAN_Rec_Frames.xml: Error row 2!! Cob-Id Type must be 2.0A (11 bits) or 2.0B (29 bits)"}},
        {"Dimension above 8",
         receiveFrames(receiveRow("1", "2.0A (11 bits)", "9", "0")),
         {},
         {"Dimension: 9", "0 to 8"}},
        {"negative Dimension", receiveFrames(receiveRow("1", "2.0A (11 bits)", "-1", "0")), {}, {"Dimension: -1"}},
        {"negative time-out", receiveFrames(receiveRow("1", "2.0A (11 bits)", "1", "-5")), {}, {"TimeOut: -5"}},
        {"place beyond the PROFINET output area",
         receiveFrames(receiveRow("1", "2.0A (11 bits)", "2", "0")),
         "<Receive_Frames_Info>" + infoRow({"0", "1439"}) + "</Receive_Frames_Info>",
         {"CAN_Rec_Info.xml, row 1, attribute B2: 1439 is outside 0 to 1438"}},
        {"place that is not a number",
         receiveFrames(receiveRow("1", "2.0A (11 bits)", "2", "0")),
         "<Receive_Frames_Info>" + infoRow({"0", "two"}) + "</Receive_Frames_Info>",
         {"CAN_Rec_Info.xml", "\"B2\" in row 1"}},
        {"more rows than the table has",
         receiveFrames(receiveRow("1", "2.0A (11 bits)", "1", "0").repeated(501)),
         {},
         {"CAN_Rec_Frames.xml was not loaded completely (1 row not shown)"}},
        {"attribute absent",
         receiveFrames("<row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" TimeOut=\"0\" Mnemonic=\"\"/>"),
         {},
         {"CAN_Rec_Frames.xml", "Dimension", "row 1"}},
    };
    // Each case gets its own new project with no fixture, so only the files written here are read.
    // The mapping file is written only when the case gives one.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ProjectState state = project(0);
        write(QStringLiteral("CAN_Rec_Frames.xml"), c.frames);
        if (!c.info.isEmpty())
            write(QStringLiteral("CAN_Rec_Info.xml"), c.info);
        // The full compile is run, not readCanFrames alone, so the check is shown to stop the
        // compile itself.
        auto banks = Compile(0, state);
        ASSERT_FALSE(banks.ok());
        for (const char *part : c.expected)
            EXPECT_TRUE(banks.error().message.contains(QString::fromUtf8(part))) << banks.error().message.toStdString();
    }
}

// A negative Timer_Send on model 27 is refused. The error carries the row and the attribute as
// separate fields as well as in its text.
TEST_F(CanFrameBankTest, SendPeriodMustNotBeNegative)
{
    const ProjectState state = project(27);
    write(QStringLiteral("CAN_Send_Frames.xml"),
          sendFrames("<row Cob_Id=\"1\" Type=\"2.0A (11 bits)\" Dimension=\"1\" Send_Type=\"On Timer\" "
                     "Timer_Send=\"-1\" Mnemonic=\"\"/>"));
    auto banks = Compile(27, state);
    ASSERT_FALSE(banks.ok());
    EXPECT_EQ(banks.error().message,
              QStringLiteral("CAN_Send_Frames.xml, row 1, attribute Timer_Send: -1 is outside 0 to 2147483647 ms."));
    EXPECT_EQ(banks.error().row, 1);
    EXPECT_EQ(banks.error().attribute, QStringLiteral("Timer_Send"));
}

// The places of a mapping file on model 0 (receive area 1439 bytes without ParGen.xml): the
// window's range rule, applied by the compile too.
TEST_F(CanFrameBankTest, PlacesOutsideTheImageStopTheCompile)
{
    // Each case pairs the place text with the value stored, -1 meaning refused. With 1439 bytes
    // the last place is 1438, so 1439 and above are refused. The exception is 65535, which infoRow
    // puts in unused bytes and which is kept as 0xFFFF; 65534, just below it, is refused, as is
    // every negative.
    const struct
    {
        const char *place;
        int stored; // -1: refused
    } cases[] = {{"0", 0},      {"1023", 1023}, {"1024", 1024},    {"1438", 1438}, {"1439", -1}, {"1500", -1},
                 {"32768", -1}, {"65534", -1},  {"65535", 0xFFFF}, {"-5", -1},     {"70000", -1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.place);
        const ProjectState state = project(0);
        // One frame of dimension 1, so only B1 of the mapping row is read, and every refusal names
        // B1.
        write(QStringLiteral("CAN_Rec_Frames.xml"), receiveFrames(receiveRow("1", "2.0A (11 bits)", "1", "0")));
        write(QStringLiteral("CAN_Rec_Info.xml"),
              "<Receive_Frames_Info>" + infoRow({c.place}) + "</Receive_Frames_Info>");
        auto frames = readCanFrames(0, state);
        if (c.stored < 0) {
            ASSERT_FALSE(frames.ok());
            EXPECT_EQ(frames.error().attribute, QStringLiteral("B1"));
        } else {
            ASSERT_TRUE(frames.ok()) << frames.error().message.toStdString();
            EXPECT_EQ(frames->at(0).places[0], c.stored);
        }
    }
}

TEST(CanFrameBankDumpTest, DumpDecodesTheExtendedBit)
{
    const QByteArray bank = test::readAll(canData(QStringLiteral("can_fixture_bank2.bin")));
    auto sections = describeBank(bank, 0, std::nullopt, QStringLiteral("bank2.bin"));
    ASSERT_TRUE(sections.ok());
    ASSERT_EQ(sections->size(), 1);
    const QList<DumpField> &fields = sections->first().fields;
    ASSERT_EQ(fields.size(), 5);
    // The Cob-ID 0x18FF0001 and the identifier 0x98FF0001 differ only by 0x80000000, bit 31, which
    // the dump shows set for this 29-bit frame.
    EXPECT_EQ(fields.at(1).value,
              QStringLiteral("receive Cob-ID 0x18FF0001 (29 bits, identifier 0x98FF0001), dimension 8, time-out 0, "
                             "period 0, places 10 11 12 13 - 15 16 31"));
    EXPECT_EQ(fields.at(3).offset, 96);
    EXPECT_TRUE(fields.at(3).value.startsWith(QStringLiteral("send Cob-ID 0x200 (11 bits")));
    EXPECT_FALSE(describeBank(bank.left(33), 15, std::nullopt, QStringLiteral("BANK2.BIN")).ok());
    // Other models read bank2.bin as before.
    EXPECT_FALSE(describeBank(bank, 6, std::nullopt, QStringLiteral("bank2.bin")).ok());
}

} // namespace
} // namespace tessaro::compiler
