// The CAN frame tables and the byte mapping, without windows: the frame-type rule, the
// frame checks, the mapping's load, store and OK rules, its file, and the mapping file kept
// in step when frames move.

#include "lang/text_table.h"
#include "project/session.h"
#include "support/test_support.h"
#include "tables/can/can_byte_mapping.h"
#include "tables/can/can_frames.h"
#include "tables/table_checks.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

#include <QDir>
#include <QFileInfo>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::tables;
using namespace tessaro::tables::can;

namespace {

// The exact Type texts for the two frame kinds; the frame-type rule also accepts the standard text
// in another case and with blanks around it.
const QString kStandard = QStringLiteral("2.0A (11 bits)");
const QString kExtended = QStringLiteral("2.0B (29 bits)");

// An open project of a CAN model with files written into it.
class CanProject
{
public:
    // m_session is built from m_workspace's path in the initialiser list, which works only because
    // m_workspace is declared before m_session.
    explicit CanProject(ModelType type) : m_session(type, m_workspace.path())
    {
        // The project folder is made before the session starts and opens it, so project "P" exists
        // by the time it is opened.
        m_folder = m_workspace.makeProject(QStringLiteral("P"));
        m_session.start();
        m_session.openProject(QStringLiteral("P"));
    }
    void write(const QString &name, const QByteArray &text) const
    {
        test::writeAll(QDir(m_folder).filePath(name), text);
    }
    QByteArray read(const QString &name) const { return test::readAll(QDir(m_folder).filePath(name)); }
    bool exists(const QString &name) const { return QFileInfo::exists(QDir(m_folder).filePath(name)); }
    Session &session() { return m_session; }
    const ProjectState &project() const { return m_session.project(); }

private:
    test::TempWorkspace m_workspace;
    Session m_session;
    QString m_folder;
};

// Wraps frame rows in the root and table elements of the receive-frames file.
QByteArray receiveFrames(const QByteArray &rows)
{
    return "<PROFINET_to_Receive_CAN><Receive_Frames>" + rows + "</Receive_Frames></PROFINET_to_Receive_CAN>";
}

// One frame row with its attributes in file order, TimeOut 0 and an empty Mnemonic; the type
// defaults to the standard text.
QByteArray frameRow(const char *cobId, const char *dimension, const char *type = "2.0A (11 bits)")
{
    return QByteArray("<row Cob_Id=\"") + cobId + "\" Type=\"" + type + "\" Dimension=\"" + dimension +
           "\" TimeOut=\"0\" Mnemonic=\"\"/>";
}

// One mapping row with B1..B8: the given places in order, then "65535" for each remaining byte.
// {"1", "2"} gives B1="1", B2="2" and B3..B8="65535"; an empty list gives a row with nothing
// mapped.
QByteArray infoRow(const QList<const char *> &places)
{
    QByteArray row = "<row";
    for (int byte = 1; byte <= 8; ++byte)
        row += " B" + QByteArray::number(byte) + "=\"" + (byte <= places.size() ? places.at(byte - 1) : "65535") + "\"";
    return row + "/>";
}

QByteArray receiveInfo(const QByteArray &rows)
{
    return "<Receive_Frames_Info>" + rows + "</Receive_Frames_Info>";
}

// The standard text counts only when it matches whole after trimming and upper-casing. "2.0A"
// alone or "11 bits" is therefore extended, and an empty or blank text is None.
TEST(CanFrameType, TrimmedUpperCasedStandardTextIsStandardAnyOtherTextExtended)
{
    const struct
    {
        const char *text;
        CanFrameType type;
    } cases[] = {
        {"2.0A (11 bits)", CanFrameType::Standard},
        {"  2.0a (11 BITS) ", CanFrameType::Standard},
        {"2.0B (29 bits)", CanFrameType::Extended},
        {" 2.0b (29 bits) ", CanFrameType::Extended},
        {"2.0A", CanFrameType::Extended},
        {"11 bits", CanFrameType::Extended},
        {"", CanFrameType::None},
        {"   ", CanFrameType::None},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(canFrameType(QString::fromLatin1(c.text)), c.type);
    }
}

// Each case fills the rows above c.row with a valid row and puts its own cells at c.row, so the
// row number in the message is c.row + 1; row 499 is reported as row 500.
TEST(CanFrameTables, ChecksRunInOrderWithTheirMessages)
{
    struct Case
    {
        CanDirection direction;
        int row; // rows above are valid
        QStringList cells;
        const char *message; // "" when the table passes
    };
    const QString timer = QStringLiteral("On Timer");
    // Receive rows have four cells (Cob-Id, Type, Dimension, TimeOut). Send rows have five, with
    // Send_Type fixed to "On Timer" between Dimension and the timer.
    auto rec = [](const char *cobId, const QString &type, const char *dimension, const char *time) {
        return QStringList{QString::fromLatin1(cobId), type, QString::fromLatin1(dimension), QString::fromLatin1(time)};
    };
    auto send = [&timer](const char *cobId, const QString &type, const char *dimension, const char *time) {
        return QStringList{QString::fromLatin1(cobId), type, QString::fromLatin1(dimension), timer,
                           QString::fromLatin1(time)};
    };
    const CanDirection R = CanDirection::Receive;
    const CanDirection S = CanDirection::Send;
    // The passing cases sit on the upper edges: 0x7FF with Dimension 8 and 10000000 ms, and
    // 0x1FFFFFFF written with a "$" or "X" prefix. 2048 is decimal for 0x800, so it fails just as
    // 0x800 does.
    const Case cases[] = {
        {R, 0, rec("0x7FF", kStandard, "8", "10000000"), ""},
        {R, 0, rec("0x800", kStandard, "1", "0"), "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
        {R, 1, rec("2048", kStandard, "1", "0"), "Error row 2!! CAN Cob-Id must be between 0x000 and 0x7FF"},
        {R, 0, rec("$1FFFFFFF", kExtended, "1", "0"), ""},
        {R, 0, rec("X1FFFFFFF", QStringLiteral(" 2.0b (29 bits) "), "1", "0"), ""},
        {R, 0, rec("0x20000000", kExtended, "1", "0"), "Error row 1!! CAN Cob-Id must be between 0x000 and 0x1FFFFFFF"},
        // Any other non-empty Type is extended; blanks around the standard text keep it standard.
        {R, 0, rec("0x800", QStringLiteral("CAN"), "1", "0"), ""},
        {R, 0, rec("0x800", QStringLiteral(" 2.0a (11 bits) "), "1", "0"),
         "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
        {R, 0, rec("-1", kStandard, "1", "0"), "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
        {R, 0, rec("twelve", kExtended, "1", "0"), "Error row 1!! CAN Cob-Id must be between 0x000 and 0x1FFFFFFF"},
        // The type is checked before the Cob-ID.
        {R, 0, rec("twelve", QString(), "1", "0"),
         "Error row 1!! Cob-Id Type must be 2.0A (11 bits) or 2.0B (29 bits)"},
        {R, 0, rec("1", kStandard, "0", "0"), "Error row 1!! CAN Dimension must be between 1 and 8"},
        {R, 0, rec("1", kStandard, "9", "0"), "Error row 1!! CAN Dimension must be between 1 and 8"},
        {R, 0, rec("1", kStandard, "8", "10000001"), "Error row 1!! TimeOut must be between 0 and 10000000 ms"},
        {R, 0, rec("1", kStandard, "8", "-1"), "Error row 1!! TimeOut must be between 0 and 10000000 ms"},
        {R, 499, rec("1", kStandard, "8", "x"), "Error row 500!! TimeOut must be between 0 and 10000000 ms"},
        {S, 0, send("0x7FF", kStandard, "8", "10000000"), ""},
        {S, 0, send("0x800", kStandard, "1", "0"), "Error row 1!! CAN Cob-Id must be between 0x000 and 0x7FF"},
        {S, 2, send("1", QString(), "1", "0"), "Error row 3!! Cob-Id Type must be 2.0A (11 bits) or 2.0B (29 bits)"},
        {S, 0, send("1", kStandard, "1", "10000001"), "Error row 1!! TimeOut must be between 0 and 10000000 ms"},
        {S, 499, send("1", kExtended, "9", "0"), "Error row 500!! CAN Dimension must be between 1 and 8"},
    };
    // A default TextTable is enough to produce the English messages the cases expect.
    TextTable texts;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        const TableSchema schema = framesSchema(0, c.direction);
        TableData data = makeTableData(schema);
        // The filler row at the top of the range for every row before the case's row: Cob-Id 1,
        // standard, Dimension 1, time 0.
        const QStringList good = c.direction == R ? rec("1", kStandard, "1", "0") : send("1", kStandard, "1", "0");
        for (int row = 0; row < c.row; ++row)
            data[0].setRowCells(row, good);
        data[0].setRowCells(c.row, c.cells);
        CheckContext context;
        context.texts = &texts;
        // runChecks yields the first failure or nothing, and an empty expected message stands for
        // a pass.
        const auto failure = runChecks(schema, data, context);
        EXPECT_EQ(failure ? failure->message : QString(), QString::fromLatin1(c.message));
    }
}

TEST(CanFrameTables, FilesKeepTheAttributeOrderAndTheModelsVersion)
{
    const struct
    {
        ModelType type;
        const char *version;
    } models[] = {{0, "1.107"}, {15, "1.202"}, {27, "1.000"}};
    for (const auto &m : models) {
        SCOPED_TRACE(m.type);
        const TableSchema receive = receiveFramesSchema(m.type);
        TableData data = makeTableData(receive);
        data[0].setRowCells(0, {QStringLiteral("0x123"), kStandard, QStringLiteral("3"), QStringLiteral("100"),
                                QStringLiteral("speed")});
        // The attributes come out in the schema's column order (Cob_Id, Type, Dimension, TimeOut,
        // Mnemonic), not sorted.
        EXPECT_EQ(tableFileBytes(receive, data, catalogue::record(m.type).swVersion),
                  QByteArray("<PROFINET_to_Receive_CAN><Receive_Frames><row Cob_Id=\"0x123\" Type=\"2.0A (11 bits)\" "
                             "Dimension=\"3\" TimeOut=\"100\" Mnemonic=\"speed\"/></Receive_Frames>"
                             "</PROFINET_to_Receive_CAN><!--SW_VERSION = ") +
                      m.version + "-->");
        const TableSchema send = sendFramesSchema(m.type);
        data = makeTableData(send);
        // Send rows have six cells: Cob-Id, Type, Dimension, Send_Type, Timer_Send and Mnemonic.
        data[0].setRowCells(0, {QStringLiteral("5"), kExtended, QStringLiteral("1"), QStringLiteral("On Timer"),
                                QStringLiteral("20"), QString()});
        EXPECT_EQ(tableFileBytes(send, data, catalogue::record(m.type).swVersion),
                  QByteArray("<PROFINET_to_Send_CAN><Send_Frames><row Cob_Id=\"5\" Type=\"2.0B (29 bits)\" "
                             "Dimension=\"1\" Send_Type=\"On Timer\" Timer_Send=\"20\" Mnemonic=\"\"/></Send_Frames>"
                             "</PROFINET_to_Send_CAN><!--SW_VERSION = ") +
                      m.version + "-->");
    }
    // Model 1 has no schema for the receive-frames file.
    EXPECT_FALSE(tableSchema(1, kReceiveFramesFile).has_value());
    EXPECT_EQ(storedTables(15).size(), 5); // the four CAN files and the SNMP trap table
}

// Receive takes PROFINET_NB_OUT and send takes PROFINET_NB_IN ("0x40" reads as 64). Zero or
// negative values give 1. A missing, unreadable, non-numeric or too-large value gives the device's
// whole area, 1439 bytes for model 0. Model 15 gives 1024 even when ParGen.xml holds 20.
TEST(CanByteMapping, ImageSizeComesFromParGenWithinTheDevicesArea)
{
    const struct
    {
        ModelType type;
        CanDirection direction;
        const char *parGen; // nullptr: no ParGen.xml
        qint32 bytes;
    } cases[] = {
        {0, CanDirection::Receive, nullptr, 1439},
        {0, CanDirection::Receive, "<Par_Gen><PROFINET_NB_OUT>20</PROFINET_NB_OUT></Par_Gen>", 20},
        {27, CanDirection::Send,
         "<Par_Gen><PROFINET_NB_IN>0x40</PROFINET_NB_IN><PROFINET_NB_OUT>20</PROFINET_NB_OUT></Par_Gen>", 64},
        {0, CanDirection::Receive, "<Par_Gen><PROFINET_NB_OUT>0</PROFINET_NB_OUT></Par_Gen>", 1},
        {0, CanDirection::Receive, "<Par_Gen><PROFINET_NB_OUT>-3</PROFINET_NB_OUT></Par_Gen>", 1},
        {0, CanDirection::Receive, "<Par_Gen><PROFINET_NB_OUT>5000</PROFINET_NB_OUT></Par_Gen>", 1439},
        {0, CanDirection::Receive, "<Par_Gen><PROFINET_NB_OUT>many</PROFINET_NB_OUT></Par_Gen>", 1439},
        {0, CanDirection::Receive, "<Par_Gen><PROFINET_NB_OUT>20</Par_Gen>", 1439}, // unreadable: as missing
        {15, CanDirection::Receive, "<Par_Gen><PROFINET_NB_OUT>20</PROFINET_NB_OUT></Par_Gen>", 1024},
        {15, CanDirection::Send, nullptr, 1024},
    };
    test::TempWorkspace workspace;
    const QString path = QDir(workspace.path()).filePath(QStringLiteral("ParGen.xml"));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.parGen ? c.parGen : "none");
        // Removed first, so a case without ParGen.xml does not see the previous case's file.
        QFile::remove(path);
        if (c.parGen)
            test::writeAll(path, c.parGen);
        EXPECT_EQ(processImageBytes(c.type, c.direction, path), c.bytes);
    }
}

// Each case sets its byte to 7 first, so a refused store shows the message and leaves 7, while a
// successful one shows the new place. The image is 20 bytes for receive (places 0..19), 64 for
// send (0..63), and kSnmpImageBytes on model 15 (up to 1023). "x10" reads as hex 16, and "NONE", "
// None " or an empty text mean not mapped.
TEST(CanByteMapping, StoreRulesAndMessagesPerModel)
{
    struct Case
    {
        ModelType type;
        CanDirection direction;
        int byte;
        const char *text;
        qint32 stored;       // place after the store
        const char *message; // "" when stored
    };
    const Case cases[] = {
        {0, CanDirection::Receive, 1, "0", 0, ""},
        {0, CanDirection::Receive, 1, "19", 19, ""},
        {0, CanDirection::Receive, 1, "20", 7, "Error Byte 1!! Value have to be between 0 to 19 or none"},
        {0, CanDirection::Receive, 3, "-1", 7, "Error Byte 3!! Value have to be between 0 to 19 or none"},
        {0, CanDirection::Receive, 2, "seven", 7, "Error Byte 2!! Value have to be between 0 to 19 or none"},
        {0, CanDirection::Receive, 1, "x10", 16, ""},
        {0, CanDirection::Receive, 1, "NONE", kNotMapped, ""},
        {0, CanDirection::Receive, 1, " None ", kNotMapped, ""},
        {0, CanDirection::Receive, 1, "", kNotMapped, ""},
        {0, CanDirection::Send, 3, "64", 7, "Error Byte 3!! Value have to be between 0 to 63 or none"},
        {0, CanDirection::Send, 3, "63", 63, ""},
        {15, CanDirection::Receive, 2, "1024", 7, "Error Byte 2!! Value have to be between 0 to 1023 or none"},
        {15, CanDirection::Send, 2, "1023", 1023, ""},
    };
    TextTable texts;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        CanByteMapping mapping(c.direction);
        mapping.setImageBytes(c.type == 15 ? kSnmpImageBytes : (c.direction == CanDirection::Receive ? 20 : 64));
        // One frame with Dimension 3 in a grid of one row and five columns, so bytes 1..3 can be
        // stored.
        CanFrameRows frames{TableGrid(1, 5), 1};
        frames.grid.setRowCells(0, {QStringLiteral("0x10"), kStandard, QStringLiteral("3")});
        ASSERT_TRUE(mapping.setFrames(frames));
        // PosB is indexed from 0, so byte n sits at n - 1.
        mapping.frames()[0].PosB[c.byte - 1] = 7;
        // store returns the refusal message, or nothing when the place was stored.
        const std::optional<QString> refused = mapping.store(0, c.byte, QString::fromLatin1(c.text), texts);
        EXPECT_EQ(refused.value_or(QString()), QString::fromLatin1(c.message));
        EXPECT_EQ(mapping.frames()[0].PosB[c.byte - 1], c.stored);
    }
    // A byte beyond the frame's Dimension is never stored.
    CanByteMapping mapping(CanDirection::Receive);
    CanFrameRows frames{TableGrid(1, 5), 1};
    frames.grid.setRowCells(0, {QStringLiteral("1"), kStandard, QStringLiteral("3")});
    ASSERT_TRUE(mapping.setFrames(frames));
    // Byte 4 lies past Dimension 3: store returns no message and the place stays kNotMapped.
    EXPECT_FALSE(mapping.store(0, 4, QStringLiteral("5"), texts).has_value());
    EXPECT_EQ(mapping.frames()[0].PosB[3], kNotMapped);
}

// Places read from a mapping file are kept as they are; OK refuses those outside the image
// with the line's message, before anything is saved, on model 0 (1439 bytes) and 15 (1024).
TEST(CanByteMapping, PlacesFromTheFileAreRangeCheckedAtOk)
{
    // Places on both sides of each top: 1023/1024 for model 15 and 1438/1439 for model 0, plus
    // 65535 (not mapped) and values below zero or above 65535.
    const char *places[] = {"0", "1023", "1024", "1438", "1439", "1500", "32768", "65534", "65535", "-5", "70000"};
    for (const ModelType type : {0, 15}) {
        const qint32 top = type == 15 ? 1024 : 1439;
        for (const char *place : places) {
            SCOPED_TRACE(std::string(place) + " on model " + std::to_string(type));
            CanProject project(type);
            project.write(kReceiveFramesFile, receiveFrames(frameRow("1", "2") + frameRow("2", "3")));
            // The first frame's mapping row is all unmapped; the second frame (Dimension 3) gets
            // B1 65535 and B2 the place under test.
            project.write(kReceiveInfoFile, receiveInfo(infoRow({}) + infoRow({"65535", place})));
            CanByteMapping mapping(CanDirection::Receive);
            ASSERT_TRUE(mapping.load(type, project.project()));
            const qint32 value = QByteArray(place).toInt();
            // With a top of 1439 (model 0), 1438 is in range and 1439 is not; 65535 always counts
            // as in range because it means not mapped.
            const bool inRange = value == 65535 || (value >= 0 && value < top);
            // Loading turns 65535 into kNotMapped and keeps every other place as read, even one
            // outside the image; only OK refuses it.
            EXPECT_EQ(mapping.frames().at(1).PosB[1], value == 65535 ? kNotMapped : value);
            const auto failure = mapping.okFailure(project.session().texts());
            if (inRange) {
                EXPECT_FALSE(failure.has_value());
                continue;
            }
            ASSERT_TRUE(failure.has_value());
            // The failure points at the second frame (index 1) and byte 2, where the place under
            // test sits.
            EXPECT_EQ(failure->frame, 1);
            EXPECT_EQ(failure->byte, 2);
            EXPECT_EQ(failure->message,
                      QStringLiteral("Error Byte 2!! Value have to be between 0 to %1 or none").arg(top - 1));
            // "table check" says the same, and "table save" leaves the file alone.
            const QByteArray before = project.read(kReceiveInfoFile);
            EXPECT_EQ(checkStoredReceiveMapping(project.session()), failure->message);
            EXPECT_FALSE(saveStoredReceiveMapping(project.session()).ok());
            EXPECT_EQ(project.read(kReceiveInfoFile), before);
        }
    }
}

// On receive, two frames mapping the same image byte fail OK; on send the same mapping passes.
TEST(CanByteMapping, DuplicateMessageNamesBothFramesInOrderAndOnlyForReceive)
{
    TextTable texts;
    for (const CanDirection direction : {CanDirection::Receive, CanDirection::Send}) {
        CanByteMapping mapping(direction);
        CanFrameRows frames{TableGrid(3, 5), 3};
        frames.grid.setRowCells(0, {QStringLiteral("0x123"), kStandard, QStringLiteral("2")});
        frames.grid.setRowCells(1, {QStringLiteral("$18FF0001"), kExtended, QStringLiteral("4")});
        frames.grid.setRowCells(2, {QStringLiteral("7"), kStandard, QStringLiteral("1")});
        ASSERT_TRUE(mapping.setFrames(frames));
        // Frame 0 maps image byte 5 at its byte 2, and frame 1 maps it at its byte 3.
        mapping.frames()[0].PosB = {9, 5, kNotMapped, kNotMapped, kNotMapped, kNotMapped, kNotMapped, kNotMapped};
        mapping.frames()[1].PosB = {1, kNotMapped, 5, kNotMapped, kNotMapped, kNotMapped, kNotMapped, kNotMapped};
        const auto failure = mapping.okFailure(texts);
        if (direction == CanDirection::Send) {
            EXPECT_FALSE(failure.has_value()); // one image byte may feed several CAN bytes
            continue;
        }
        ASSERT_TRUE(failure.has_value());
        // The message names the later frame and byte first, then the earlier one, and the failure
        // points at the later frame (1, byte 3).
        EXPECT_EQ(
            failure->message,
            QStringLiteral("Error!! The Byte 5 is used in COB ID $18FF0001 in Byte 3 and in COB ID 0x123 in Byte 2"));
        EXPECT_EQ(failure->frame, 1);
        EXPECT_EQ(failure->byte, 3);
        // A place outside the image is told first, even on a later frame.
        mapping.frames()[2].PosB[0] = 1439;
        EXPECT_EQ(mapping.okFailure(texts)->frame, 2);
    }
}

// Files a mapping window cannot read whole: the error names file, row and attribute, and the
// mapping is not to be saved.
TEST(CanByteMapping, FilesThatCannotBeReadWholeAreRefused)
{
    const struct
    {
        const char *name;
        QByteArray frames;
        QByteArray info;
        QList<const char *> parts;
    } cases[] = {
        {"malformed mapping",
         receiveFrames(frameRow("1", "2")),
         "<Receive_Frames_Info><row B1=\"1\"",
         {"CAN_Rec_Info.xml", "line 1"}},
        {"place not a number",
         receiveFrames(frameRow("1", "2")),
         receiveInfo(infoRow({"1", "two"})),
         {"CAN_Rec_Info.xml: \"two\" is not a whole number (attribute \"B2\" in row 1)"}},
        {"place absent",
         receiveFrames(frameRow("1", "2")),
         receiveInfo("<row B1=\"1\"/>"),
         {"CAN_Rec_Info.xml: attribute \"B2\" is missing in row 1"}},
        {"mapping file starting with a comment",
         receiveFrames(frameRow("1", "2")),
         "<!-- x -->" + receiveInfo(infoRow({})),
         {"CAN_Rec_Info.xml: the file does not begin with its root element"}},
        {"Dimension not a number",
         receiveFrames(frameRow("1", "2") + frameRow("2", "two")),
         {},
         {"CAN_Rec_Frames.xml: \"two\" is not a whole number (attribute \"Dimension\" in row 2)"}},
        {"Cob-ID absent",
         receiveFrames("<row Type=\"x\" Dimension=\"1\" TimeOut=\"0\" Mnemonic=\"\"/>"),
         {},
         {"CAN_Rec_Frames.xml was not loaded completely", "\"Cob_Id\" is missing in row 1"}},
        {"malformed frames",
         receiveFrames(frameRow("1", "2")).chopped(3),
         {},
         {"CAN_Rec_Frames.xml was not loaded completely"}},
        {"more frames than the table",
         receiveFrames(frameRow("1", "1").repeated(501)),
         {},
         {"CAN_Rec_Frames.xml was not loaded completely (1 row not shown)"}},
    };
    // Each case loads a broken file; parts holds the pieces the error message must contain.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CanProject project(0);
        project.write(kReceiveFramesFile, c.frames);
        // An empty info case writes no mapping file, and the end of the loop checks that none
        // appears.
        if (!c.info.isEmpty())
            project.write(kReceiveInfoFile, c.info);
        CanByteMapping mapping(CanDirection::Receive);
        const Status status = mapping.load(0, project.project());
        ASSERT_FALSE(status.ok());
        for (const char *part : c.parts)
            EXPECT_TRUE(status.error().message.contains(QString::fromUtf8(part)))
                << status.error().message.toStdString();
        // The stored check gives the same message as load, the save fails, and the mapping file
        // keeps its bytes or stays absent.
        EXPECT_EQ(checkStoredReceiveMapping(project.session()), status.error().message);
        EXPECT_FALSE(saveStoredReceiveMapping(project.session()).ok());
        if (c.info.isEmpty())
            EXPECT_FALSE(project.exists(kReceiveInfoFile));
        else
            EXPECT_EQ(project.read(kReceiveInfoFile), c.info);
    }
}

TEST(CanByteMapping, ReadsOnlyTheBytesOfEachFrameAndWritesEveryFrame)
{
    CanProject project(27);
    // Three frames, two mapping rows; the second row maps B4 beyond its frame's Dimension
    // and has no B5..B8 at all, the third frame gets no row.
    project.write(kReceiveFramesFile,
                  receiveFrames(frameRow("0x10", "1") + frameRow("0x20", "3") + frameRow("0x30", "2")));
    // Row 2 maps B1=4, B2="x5" (hex 5), B3=-1 and B4=9, past the second frame's Dimension 3, and
    // has no B5..B8.
    project.write(kReceiveInfoFile,
                  receiveInfo(infoRow({"65535"}) + "<row B1=\"4\" B2=\"x5\" B3=\"-1\" B4=\"9\"/>" + infoRow({"1"})));
    CanByteMapping mapping(CanDirection::Receive);
    ASSERT_TRUE(mapping.load(27, project.project()));
    ASSERT_EQ(mapping.frames().size(), 3);
    EXPECT_EQ(mapping.frames().at(1).CobId, QStringLiteral("0x20"));
    EXPECT_EQ(mapping.placeText(0, 1), QStringLiteral("none"));
    EXPECT_EQ(mapping.placeText(1, 2), QStringLiteral("5"));
    EXPECT_EQ(mapping.placeText(1, 3), QStringLiteral("none")); // -1 is the window's own "not mapped"
    // B4 lies past the second frame's Dimension 3 and is not read.
    EXPECT_EQ(mapping.placeText(1, 4), QStringLiteral("none"));
    EXPECT_EQ(mapping.placeText(2, 1), QStringLiteral("1"));
    // Rows are written for all three frames and all eight bytes, with 65535 for every place not
    // read; the second row keeps only 4 and 5.
    EXPECT_EQ(
        mapping.fileBytes(QStringLiteral("1.000")),
        "<Receive_Frames_Info>"
        "<row B1=\"65535\" B2=\"65535\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\"/>"
        "<row B1=\"4\" B2=\"5\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\"/>"
        "<row B1=\"1\" B2=\"65535\" B3=\"65535\" B4=\"65535\" B5=\"65535\" B6=\"65535\" B7=\"65535\" B8=\"65535\"/>"
        "</Receive_Frames_Info><!--SW_VERSION = 1.000-->");

    // Without frames nothing is read and OK writes an empty mapping.
    CanProject empty(0);
    // The send info file is not XML, but it is never read because there are no send frames.
    empty.write(kSendInfoFile, "not even XML");
    CanByteMapping none(CanDirection::Send);
    ASSERT_TRUE(none.load(0, empty.project()));
    EXPECT_TRUE(none.frames().isEmpty());
    ASSERT_TRUE(saveStoredSendMapping(empty.session()).ok());
    // An empty mapping is still written with model 0's version comment.
    EXPECT_EQ(empty.read(kSendInfoFile), "<Send_Frames_Info/><!--SW_VERSION = 1.107-->");
}

// Saving a frame table after rows were inserted or deleted keeps each frame's own mapping row.
TEST(CanFramesKeepTheirMapping, InsertedFramesComeUnmappedDeletedFramesTakeTheirRows)
{
    const QByteArray rowA = infoRow({"1", "2"});
    const QByteArray rowB = infoRow({"3"});
    const QByteArray rowC = infoRow({"4"});
    const QByteArray unmapped = infoRow({});
    struct Case
    {
        const char *name;
        QList<int> origins; // file row of each saved frame, -1 for a new one
        QByteArray expected;
    } cases[] = {
        {"insert at row 1", {-1, 0, 1, 2}, unmapped + rowA + rowB + rowC},
        {"delete row 2", {0, 2}, rowA + rowC},
        {"frame appended, nothing moved", {0, 1, 2, -1}, rowA + rowB + rowC},
        {"last frame deleted, nothing moved", {0, 1}, rowA + rowB + rowC},
        {"last frame replaced by a new one", {0, 1, -1}, rowA + rowB + unmapped},
        {"a frame without mapping row deleted", {0, 1, 2, 4}, rowA + rowB + rowC},
        {"a frame without mapping row moves up", {1, 2, 3}, rowB + rowC + unmapped},
    };
    // The original file holds mapping rows A, B and C. Each case lists the file row each saved
    // frame came from. As the expected bytes show, appending a frame, dropping the last one, or a
    // frame whose origin lies past the file leaves A, B, C as they are. Otherwise the rows follow
    // their frames, and a frame with no row gets an all-unmapped one; for origins 1, 2, 3 the
    // result is B, C, unmapped.
    const QByteArray original = receiveInfo(rowA + rowB + rowC) + "<!--SW_VERSION = 1.107-->";
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        CanProject project(0);
        project.write(kReceiveInfoFile, original);
        // A full frame grid in which only the case's rows carry a Cob-Id and an origin.
        TableGrid saved(kFrameRows, 5);
        for (int row = 0; row < c.origins.size(); ++row) {
            saved.setCell(row, ColumnCobId, QString::number(row + 1));
            // The origin is the file row a frame was loaded from; -1 marks a new frame.
            saved.setOrigin(row, c.origins.at(row));
        }
        ASSERT_TRUE(keepInfoInStep(CanDirection::Receive, saved, project.project(), QStringLiteral("1.107")));
        // When the rows come out as A, B, C, the expected bytes are exactly the original file's.
        const QByteArray expected =
            c.expected == rowA + rowB + rowC ? original : receiveInfo(c.expected) + "<!--SW_VERSION = 1.107-->";
        EXPECT_EQ(project.read(kReceiveInfoFile), expected);
    }

    // No mapping file: none is made. A mapping file that cannot be read stays as it is.
    CanProject project(0);
    TableGrid saved(kFrameRows, 5);
    saved.setCell(0, ColumnCobId, QStringLiteral("1"));
    // With no mapping file, keepInfoInStep succeeds and creates none.
    ASSERT_TRUE(keepInfoInStep(CanDirection::Receive, saved, project.project(), QStringLiteral("1.107")));
    EXPECT_FALSE(project.exists(kReceiveInfoFile));
    project.write(kReceiveInfoFile, "<Receive_Frames_Info><row");
    // An unreadable mapping file makes it fail with a message that says the file was left alone,
    // and its bytes stay unchanged.
    const Status status = keepInfoInStep(CanDirection::Receive, saved, project.project(), QStringLiteral("1.107"));
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().message.startsWith(
        QStringLiteral("CAN_Rec_Info.xml could not be kept in step with the frames and is left as it was: ")));
    EXPECT_EQ(project.read(kReceiveInfoFile), "<Receive_Frames_Info><row");
}

} // namespace
