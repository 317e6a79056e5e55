// The J1939 and NMEA 2000 frame bank: goldens of whole projects, the record of each sending
// mode and packet kind, and every limit that stops the compile before anything is written.

#include "compiler/compiler.h"
#include "compiler/frame_group_bank.h"
#include "compiler/image_writer.h"
#include "compiler_test_support.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::compiler;
using tessaro::tables::frames::FrameRow;

namespace {

// Path of a golden file or fixture folder under compiler/frames/.
QString frameData(const QString &name)
{
    return QDir(test::dataDir()).filePath(QStringLiteral("compiler/frames/") + name);
}

// The project folder is created before open, and setFiles applies the model's file set before
// anything compiles.
ProjectState projectAt(const test::TempWorkspace &workspace, ModelType type, const QString &name)
{
    workspace.makeProject(name);
    ProjectState project;
    project.open(QDir(workspace.path()).filePath(QStringLiteral("PROJECTS")), name);
    project.setFiles(type);
    return project;
}

// Copies each plain file of one fixture folder into the project folder, naming any file that fails
// to copy.
void copyFixture(const QString &fixture, const ProjectState &project)
{
    const QDir from(frameData(fixture));
    for (const QString &file : from.entryList(QDir::Files))
        ASSERT_TRUE(QFile::copy(from.filePath(file), QDir(project.folder()).filePath(file))) << file.toStdString();
}

// A receive row from "DP|PGN|SA|TP|FP|TP_Start|TP_NByte|Delete".
FrameRow receiveRow(const char *text)
{
    // Fields are split on '|' and taken by position, so the text must hold all eight of them. An
    // empty field stays an empty string, the same form a missing attribute takes.
    const QStringList c = QString::fromLatin1(text).split(u'|');
    FrameRow row;
    row.dataPage = c.at(0);
    row.pgn = c.at(1);
    row.sourceAddress = c.at(2);
    row.transportProtocol = c.at(3);
    row.fastPacket = c.at(4);
    row.startByte = c.at(5);
    row.byteCount = c.at(6);
    row.cancelData = c.at(7);
    return row;
}

// A transmit row from "Priority|DP|PGN|SA|FP|TP_NByte|Request|Data Change|On Timer|SendTimer".
FrameRow transmitRow(const char *text)
{
    // Ten positional fields; SendTimer comes last and may be empty.
    const QStringList c = QString::fromLatin1(text).split(u'|');
    FrameRow row;
    row.priority = c.at(0);
    row.dataPage = c.at(1);
    row.pgn = c.at(2);
    row.sourceAddress = c.at(3);
    row.fastPacket = c.at(4);
    row.byteCount = c.at(5);
    row.onRequest = c.at(6);
    row.onDataChange = c.at(7);
    row.onTimer = c.at(8);
    row.sendTimer = c.at(9);
    return row;
}

// The 32 bytes of a record as the bank holds them, from the record built for one row.
QByteArray recordBytes(const FrameGroupTables &tables, bool transmit)
{
    // Builds a whole bank image so AppendFrameGroupBank writes its real layout, then cuts out the
    // first record. The receive table starts at offset 0 and the transmit table at
    // kFrameGroupTableSize.
    Image image(kFrameGroupBankSize);
    ImageWriter writer(image);
    AppendFrameGroupBank(0, writer, tables);
    return image.bytes().mid(transmit ? kFrameGroupTableSize : 0, kFrameGroupRecordSize);
}

TEST(FrameGroupBank, WholeProjectsMatchTheirGoldens)
{
    // Each project is compiled and written, and both banks are compared with goldens. Type 14,
    // with no fixture, checks the empty project.
    struct Case
    {
        ModelType type;
        const char *fixture; // nullptr: a project without ParGen.xml and tables
        const char *bank1;
        const char *bank2;
    } cases[] = {
        {6, "j1939_6", "j1939_6_bank1.bin", "j1939_6_bank2.bin"},
        {7, "nmea_7", "nmea_7_bank1.bin", "nmea_7_bank2.bin"},
        {14, nullptr, "empty_14_bank1.bin", "empty_bank2.bin"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        test::TempWorkspace workspace;
        const ProjectState project = projectAt(workspace, c.type, QStringLiteral("p"));
        if (c.fixture)
            copyFixture(QString::fromLatin1(c.fixture), project);
        auto banks = Compile(c.type, project);
        ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
        ASSERT_TRUE(WriteBanks(banks.value(), project.binFolder()).ok());
        const QDir bin(project.binFolder());
        // Exactly the two bank files land in bin, and nothing else.
        EXPECT_EQ(bin.entryList(QDir::Files), QStringList({QStringLiteral("bank1.bin"), QStringLiteral("bank2.bin")}));
        EXPECT_EQ(test::readAll(bin.filePath(QStringLiteral("bank1.bin"))),
                  test::readAll(frameData(QString::fromLatin1(c.bank1))));
        EXPECT_EQ(test::readAll(bin.filePath(QStringLiteral("bank2.bin"))),
                  test::readAll(frameData(QString::fromLatin1(c.bank2))));
    }
}

TEST(FrameGroupBank, EmptyAreasAreOneByteExceptOnTheSnmpAgent)
{
    // With no table files every area is empty. Model type 32 records size 0 where the others
    // record 1, yet all of them yield the same empty frame bank.
    for (const ModelType type : {6, 14, 7, 28, 32}) {
        SCOPED_TRACE(type);
        test::TempWorkspace workspace;
        const ProjectState project = projectAt(workspace, type, QStringLiteral("p"));
        auto compiled = compileFrameGroupTables(type, project);
        ASSERT_TRUE(compiled.ok()) << compiled.error().message.toStdString();
        const quint32 empty = type == 32 ? 0u : 1u;
        EXPECT_EQ(compiled->record.inputSize, empty);
        EXPECT_EQ(compiled->record.outputSize, empty);
        EXPECT_EQ(compiled->frameBank, test::readAll(frameData(QStringLiteral("empty_bank2.bin"))));
    }
}

TEST(FrameGroupBank, ReceiveRecordPerPacketKind)
{
    // Expected receive record: identifier at byte 0, time-out at 8, start at 14, count at 16,
    // multi-packet word at 28 and flags at 30. Bytes 4, 12, 18 to 27 and 31 stay zero.
    struct Case
    {
        const char *name;
        FrameFamily family;
        bool peerToPeer;
        const char *row;
        quint32 identifier;
        quint32 timeout;
        quint16 start, count, multiPacket;
        quint8 flags;
    } cases[] = {
        {"J1939 whole frame", FrameFamily::J1939, false, "0|65262|0|N||||N", 0x00FEEE00, 0, 0, 8, 0, 0},
        {"J1939 same group peer to peer", FrameFamily::J1939, true, "0|65262|37|N||||N", 0x00FEEE00, 0, 0, 8, 0, 0},
        {"J1939 part of a frame, deleted", FrameFamily::J1939, false, "1|0xFECA|3|N||2|4|Y", 0x01FECA03, 7000, 2, 4, 0,
         0},
        {"J1939 one cell only: whole frame", FrameFamily::J1939, false, "0|1|1|N||3||N", 0x00000101, 0, 0, 8, 0, 0},
        {"J1939 -1 means whole frame", FrameFamily::J1939, false, "0|1|1|N||-1|5|N", 0x00000101, 0, 0, 8, 0, 0},
        {"J1939 transport, start missing", FrameFamily::J1939, false, "0|1|1|Y|||100|N", 0x00000101, 0, 0, 100, 1, 0},
        // The J1939 receive file has no fast packet; a stray FP attribute means nothing.
        {"J1939 FP ignored", FrameFamily::J1939, false, "0|1|1|N|Y|||N", 0x00000101, 0, 0, 8, 0, 0},
        {"missing or text values count 0", FrameFamily::J1939, false, "|x||N||||N", 0, 0, 0, 8, 0, 0},
        {"NMEA single frame", FrameFamily::Nmea2000, false, "|127250|1|N||||Y", 0x01F11201, 7000, 0, 8, 0, 0},
        {"NMEA transport", FrameFamily::Nmea2000, false, "|1|2|Y||10|100|N", 0x00000102, 0, 10, 100, 1, 0x02},
        {"NMEA fast packet", FrameFamily::Nmea2000, false, "|1|2|N|Y|0|43|N", 0x00000102, 0, 0, 43, 1, 0x04},
        {"NMEA both", FrameFamily::Nmea2000, true, "|1|2|Y|Y|0|50|N", 0x00000100, 0, 0, 50, 1, 0x06},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The options here are {peer to peer, 7 s time-out}. A row with Delete Y gets 7 × 1000 =
        // 7000 ms in its record, and any other row gets 0.
        auto tables = buildFrameGroupTables(c.family, {receiveRow(c.row)}, {}, {c.peerToPeer, 7});
        ASSERT_TRUE(tables.ok()) << tables.error().message.toStdString();
        const QByteArray r = recordBytes(tables.value(), false);
        // A receive identifier combines page << 24, PGN << 8 and the source address. For example,
        // page 1, PGN 0xFECA and address 3 give 0x01FECA03. Peer to peer drops the address, so
        // address 37 leaves 0x00FEEE00.
        EXPECT_EQ(readU32(r, 0), c.identifier);
        EXPECT_EQ(readU32(r, 4), 0u);
        EXPECT_EQ(readU32(r, 8), c.timeout);
        EXPECT_EQ(readU16(r, 12), 0u);
        // Without transport the record takes the whole 8-byte frame, unless both TP_Start and
        // TP_NByte are given and start is not -1. "2|4" keeps start 2 and count 4, while a lone
        // start or -1 falls back to 0 and 8. With transport, a missing start counts as 0.
        EXPECT_EQ(readU16(r, 14), c.start);
        EXPECT_EQ(readU16(r, 16), c.count);
        EXPECT_EQ(r.mid(18, 10), QByteArray(10, '\0'));
        // The multi-packet word is 1 only for transport or fast-packet rows.
        EXPECT_EQ(readU16(r, 28), c.multiPacket);
        // Receive flags appear only for NMEA 2000: 0x02 for transport, 0x04 for fast packet, 0x06
        // for both. J1939 transport sets the multi-packet word but no flag.
        EXPECT_EQ(readU8(r, 30), c.flags);
        EXPECT_EQ(readU8(r, 31), 0u);
        // With one row, the receive area equals that row's count.
        EXPECT_EQ(tables->receiveBytes, c.count);
    }
}

TEST(FrameGroupBank, TransmitRecordPerSendingModeAndPacketKind)
{
    struct Case
    {
        const char *name;
        FrameFamily family;
        const char *row;
        quint32 identifier;
        quint32 period;
        quint16 count, multiPacket;
        quint8 flags;
    } cases[] = {
        {"J1939 on request", FrameFamily::J1939, "6|0|65280|1||8|Y|N|N|", 0x18FF0001, 0, 8, 0, 0x41},
        {"J1939 on data change", FrameFamily::J1939, "6|0|65280|1||8|N|Y|N|500", 0x18FF0001, 0, 8, 0, 0x21},
        {"J1939 on timer", FrameFamily::J1939, "6|0|65280|1||8|N|N|Y|250", 0x18FF0001, 250, 8, 0, 0x11},
        {"J1939 all three", FrameFamily::J1939, "6|0|65280|1||8|Y|Y|Y|1", 0x18FF0001, 1, 8, 0, 0x71},
        {"J1939 none, 9 bytes", FrameFamily::J1939, "6|0|65280|1||9|N|N|N|", 0x18FF0001, 0, 9, 1, 0x01},
        {"J1939 size not a number: 8", FrameFamily::J1939, "6|0|65280|1||x|N|N|N|", 0x18FF0001, 0, 8, 0, 0x01},
        {"J1939 page 1", FrameFamily::J1939, "7|1|0xFF00|255||8|N|N|N|", 0x1DFF00FF, 0, 8, 0, 0x01},
        // A PGN that holds the page bit already: OR keeps priority 3 (a sum would carry to 0x0E...).
        {"J1939 page bit twice", FrameFamily::J1939, "3|1|0x1FF00|2||8|N|N|N|", 0x0DFF0002, 0, 8, 0, 0x01},
        {"NMEA single frame", FrameFamily::Nmea2000, "2||127250|10|N|8|Y|N|N|", 0x09F1120A, 0, 8, 0, 0x41},
        {"NMEA 9 bytes without FP", FrameFamily::Nmea2000, "2||1|1|N|9|N|N|N|", 0x08000101, 0, 9, 1, 0x03},
        {"NMEA fast packet 233", FrameFamily::Nmea2000, "2||1|1|Y|233|N|N|N|", 0x08000101, 0, 233, 1, 0x05},
        {"NMEA fast packet 240", FrameFamily::Nmea2000, "2||1|1|Y|240|N|N|Y|100", 0x08000101, 100, 240, 1, 0x17},
        {"NMEA 0 bytes", FrameFamily::Nmea2000, "2||1|1|N|0|N|N|N|", 0x08000101, 0, 0, 0, 0x01},
        {"NMEA size missing: 8", FrameFamily::Nmea2000, "2||1|1|N||N|N|N|", 0x08000101, 0, 8, 0, 0x01},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // No receive rows and default options; the transmit record is read from the start of the
        // transmit table.
        auto tables = buildFrameGroupTables(c.family, {}, {transmitRow(c.row)}, {});
        ASSERT_TRUE(tables.ok()) << tables.error().message.toStdString();
        const QByteArray r = recordBytes(tables.value(), true);
        // A transmit identifier adds the priority at bit 26. For example, priority 6, page 0, PGN
        // 0xFF00 and address 1 give 0x18000000 | 0xFF0000 | 0x01 = 0x18FF0001.
        EXPECT_EQ(readU32(r, 0), c.identifier);
        // The period is taken from SendTimer only when On Timer is Y; SendTimer 500 with On Timer
        // N still gives 0.
        EXPECT_EQ(readU32(r, 4), c.period);
        // Where a receive record keeps its time-out, a transmit record holds 0xFFFFFFFF.
        EXPECT_EQ(readU32(r, 8), 0xFFFFFFFFu);
        EXPECT_EQ(readU16(r, 12), 0u);
        EXPECT_EQ(readU16(r, 14), 0u);
        // A missing or non-numeric size counts as 8, while 0 stays 0. More than 8 bytes sets the
        // multi-packet word.
        EXPECT_EQ(readU16(r, 16), c.count);
        EXPECT_EQ(r.mid(18, 10), QByteArray(10, '\0'));
        EXPECT_EQ(readU16(r, 28), c.multiPacket);
        // Every transmit record has 0x01; on timer adds 0x10, on data change 0x20 and on request
        // 0x40. In NMEA, 9 bytes without fast packet add 0x02, fast packet adds 0x04, and 240
        // fast-packet bytes on timer give 0x01 | 0x02 | 0x04 | 0x10 = 0x17.
        EXPECT_EQ(readU8(r, 30), c.flags);
        EXPECT_EQ(tables->transmitBytes, c.count);
    }
}

TEST(FrameGroupBank, EveryIdentifierWithoutCarryIsTheDocumentedSum)
{
    // Composition by OR differs from the sum only where the PGN holds the page bit itself.
    for (quint32 priority : {0u, 3u, 7u})
        for (quint32 page : {0u, 1u})
            for (quint32 pgn : {0u, 0xFEEEu, 0xFFFFu, 0x10000u, 0x1FFFFu})
                for (quint32 address : {0u, 255u}) {
                    // Page 1 with a PGN above 0xFFFF is the only combination where OR and the sum
                    // differ, so the previous test covers it instead.
                    if (page == 1 && pgn > 0xFFFF)
                        continue;
                    const QByteArray text = QByteArray::number(priority) + '|' + QByteArray::number(page) + '|' +
                                            QByteArray::number(pgn) + '|' + QByteArray::number(address) + "||8|N|N|N|";
                    auto tables = buildFrameGroupTables(FrameFamily::J1939, {}, {transmitRow(text.constData())}, {});
                    ASSERT_TRUE(tables.ok());
                    // For example, priority 7, page 1, PGN 0xFEEE and address 255 give 0x1C000000
                    // + 0x01000000 + 0xFEEE00 + 0xFF = 0x1DFEEEFF.
                    EXPECT_EQ(tables->transmit.first().identifier,
                              priority * (1u << 26) + page * (1u << 24) + pgn * (1u << 8) + address)
                        << text.constData();
                }
}

TEST(FrameGroupBank, RunningOffsetsAndTheLastByteOfTheArea)
{
    // Offsets are running sums of the earlier counts. The 1430-byte transport row puts the
    // whole-frame row at 1430, and 1430 + 8 = 1438 fills the receive area to its last byte.
    QList<FrameRow> receive = {receiveRow("0|1|1|Y||0|1430|N"), receiveRow("0|2|1|N||||N")};
    auto full = buildFrameGroupTables(FrameFamily::J1939, receive, {}, {});
    ASSERT_TRUE(full.ok()) << full.error().message.toStdString();
    EXPECT_EQ(full->receive.at(1).offset, 1430);
    EXPECT_EQ(full->receiveBytes, 1438u);

    // 62 × 8 = 496 bytes precede the last row, whose 16 bytes end exactly at the 512-byte transmit
    // area.
    QList<FrameRow> transmit(62, transmitRow("1||1|1|N|8|N|N|N|"));
    transmit.append(transmitRow("1||1|1|N|16|N|N|N|")); // 63 rows from a hand-made file: 512 bytes
    auto nmea = buildFrameGroupTables(FrameFamily::Nmea2000, {}, transmit, {});
    ASSERT_TRUE(nmea.ok()) << nmea.error().message.toStdString();
    EXPECT_EQ(nmea->transmit.at(62).offset, 496);
    EXPECT_EQ(nmea->transmitBytes, 512u);
}

TEST(FrameGroupBank, HandEditedValuesThatWouldOverflowStopTheCompile)
{
    struct Case
    {
        const char *name;
        FrameFamily family;
        QList<FrameRow> receive;
        QList<FrameRow> transmit;
        qint32 timeoutSeconds;
        const char *message;
    };
    // Each case must fail with exactly this text. For example, 1000 + 439 = 1439 runs one byte
    // past the 1438-byte receive area, and 4294968 s × 1000 ms no longer fits 32 bits.
    const Case cases[] = {
        {"receive 513 rows",
         FrameFamily::J1939,
         QList<FrameRow>(513, receiveRow("0|1|1|N||||N")),
         {},
         0,
         "J1939_Rec_Frames.xml holds 513 rows, but the frame bank takes at most 512."},
        {"transmit 513 rows",
         FrameFamily::Nmea2000,
         {},
         QList<FrameRow>(513, transmitRow("1||1|1|N|0|N|N|N|")),
         0,
         "NMEA_Send_Frames.xml holds 513 rows, but the frame bank takes at most 512."},
        {"negative single-frame count",
         FrameFamily::J1939,
         {receiveRow("0|1|1|N||5|-3|N")},
         {},
         0,
         "J1939_Rec_Frames.xml, row 1, attribute TP_NByte: -3 is outside 0 to 65535, the limit of a byte count."},
        {"negative start",
         FrameFamily::Nmea2000,
         {receiveRow("|1|1|Y||-2|4|N")},
         {},
         0,
         "NMEA_Rec_Frames.xml, row 1, attribute TP_Start: -2 is outside 0 to 65535, the limit of the start byte."},
        {"start beyond 16 bits",
         FrameFamily::J1939,
         {receiveRow("0|1|1|Y||70000|4|N")},
         {},
         0,
         "J1939_Rec_Frames.xml, row 1, attribute TP_Start: 70000 is outside 0 to 65535, the limit of the start byte."},
        {"receive data beyond the area",
         FrameFamily::J1939,
         {receiveRow("0|1|1|Y||0|1000|N"), receiveRow("0|1|1|Y||0|439|N")},
         {},
         0,
         "J1939_Rec_Frames.xml, row 2, attribute TP_NByte: the data would end at byte 1439, beyond the 1438-byte "
         "receive area."},
        {"transmit data beyond the area",
         FrameFamily::Nmea2000,
         {},
         {transmitRow("1||1|1|Y|300|N|N|N|"), transmitRow("1||1|1|Y|213|N|N|N|")},
         0,
         "NMEA_Send_Frames.xml, row 2, attribute TP_NByte: the data would end at byte 513, beyond the 512-byte "
         "transmit area."},
        {"receive source address",
         FrameFamily::J1939,
         {receiveRow("0|1|256|N||||N")},
         {},
         0,
         "J1939_Rec_Frames.xml, row 1, attribute SA: 256 is outside 0 to 255, the limit of a source address."},
        {"receive data page",
         FrameFamily::J1939,
         {receiveRow("5|1|1|N||||N")},
         {},
         0,
         "J1939_Rec_Frames.xml, row 1, attribute DP: 5 is outside 0 to 1, the limit of the data page bit."},
        {"J1939 receive PGN",
         FrameFamily::J1939,
         {receiveRow("0|65536|1|N||||N")},
         {},
         0,
         "J1939_Rec_Frames.xml, row 1, attribute PGN: 65536 is outside 0 to 65535, the limit of the PGN."},
        {"NMEA receive PGN",
         FrameFamily::Nmea2000,
         {receiveRow("|0x20000|1|N||||N")},
         {},
         0,
         "NMEA_Rec_Frames.xml, row 1, attribute PGN: 131072 is outside 0 to 131071, the limit of the PGN."},
        {"transmit priority",
         FrameFamily::J1939,
         {},
         {transmitRow("8|0|1|1||8|N|N|N|")},
         0,
         "J1939_Send_Frames.xml, row 1, attribute Priority: 8 is outside 0 to 7, the limit of the priority."},
        {"transmit data page",
         FrameFamily::J1939,
         {},
         {transmitRow("1|2|1|1||8|N|N|N|")},
         0,
         "J1939_Send_Frames.xml, row 1, attribute DP: 2 is outside 0 to 1, the limit of the data page bit."},
        {"transmit PGN",
         FrameFamily::J1939,
         {},
         {transmitRow("1|0|0xFFFFFFFF|1||8|N|N|N|")},
         0,
         "J1939_Send_Frames.xml, row 1, attribute PGN: -1 is outside 0 to 131071, the limit of the PGN."},
        {"transmit source address",
         FrameFamily::Nmea2000,
         {},
         {transmitRow("1||1|-1|N|8|N|N|N|")},
         0,
         "NMEA_Send_Frames.xml, row 1, attribute SA: -1 is outside 0 to 255, the limit of a source address."},
        {"transmit negative size",
         FrameFamily::J1939,
         {},
         {transmitRow("1|0|1|1||-8|N|N|N|")},
         0,
         "J1939_Send_Frames.xml, row 1, attribute TP_NByte: -8 is outside 0 to 65535, the limit of a byte count."},
        {"transmit value that does not convert",
         FrameFamily::J1939,
         {},
         {transmitRow("high|0|1|1||8|N|N|N|")},
         0,
         "J1939_Send_Frames.xml, row 1, attribute Priority: \"high\" is not a valid whole number."},
        {"transmit page missing",
         FrameFamily::J1939,
         {},
         {transmitRow("1||1|1||8|N|N|N|")},
         0,
         "J1939_Send_Frames.xml, row 1, attribute DP: \"\" is not a valid whole number."},
        {"timer without period",
         FrameFamily::Nmea2000,
         {},
         {transmitRow("1||1|1|N|8|N|N|Y|")},
         0,
         "NMEA_Send_Frames.xml, row 1, attribute SendTimer: \"\" is not a valid whole number."},
        {"time-out milliseconds beyond 32 bits",
         FrameFamily::J1939,
         {receiveRow("0|1|1|N||||Y")},
         {},
         4294968,
         "ParGen.xml, key J1939_TIMEOUT: 4294968 seconds is outside 0 to 4294967, the longest time-out whose "
         "milliseconds fit 32 bits."},
        {"negative time-out",
         FrameFamily::Nmea2000,
         {receiveRow("|1|1|N||||Y")},
         {},
         -1,
         "ParGen.xml, key NMEA2000_TIMEOUT: -1 seconds is outside 0 to 4294967, the longest time-out whose "
         "milliseconds fit 32 bits."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The options turn peer to peer off and pass the case's time-out in seconds.
        auto tables = buildFrameGroupTables(c.family, c.receive, c.transmit, {false, c.timeoutSeconds});
        ASSERT_FALSE(tables.ok());
        EXPECT_EQ(tables.error().message, QString::fromLatin1(c.message));
    }

    // What still builds: the largest time-out, an unused bad one, a bad address under peer to peer.
    auto longest = buildFrameGroupTables(FrameFamily::J1939, {receiveRow("0|1|1|N||||Y")}, {}, {false, 4294967});
    ASSERT_TRUE(longest.ok());
    EXPECT_EQ(longest->receive.first().timeout, 4294967000u);
    // A negative time-out passes when no row has Delete Y, since then no record uses it.
    EXPECT_TRUE(buildFrameGroupTables(FrameFamily::J1939, {receiveRow("0|1|1|N||||N")}, {}, {false, -5}).ok());
    // Under peer to peer, source address 999 is not refused and stays out of the identifier, which
    // holds only PGN 1 as 0x100.
    auto anyone = buildFrameGroupTables(FrameFamily::J1939, {receiveRow("0|1|999|N||||N")}, {}, {true, 0});
    ASSERT_TRUE(anyone.ok());
    EXPECT_EQ(anyone->receive.first().identifier, 0x00000100u);
}

TEST(FrameGroupBank, AStoppedCompileWritesNothing)
{
    test::TempWorkspace workspace;
    // A fixture project whose ParGen.xml is then overwritten with a 5000000 s time-out, above the
    // 4294967 s limit.
    const ProjectState project = projectAt(workspace, 6, QStringLiteral("p"));
    copyFixture(QStringLiteral("j1939_6"), project);
    test::writeParGen(project.folder(), {{"J1939_TIMEOUT", "5000000"}});
    auto banks = Compile(6, project);
    ASSERT_FALSE(banks.ok());
    EXPECT_TRUE(banks.error().message.contains(QStringLiteral("J1939_TIMEOUT")));
    // The compile stops before any bank is written, so bin stays empty.
    EXPECT_TRUE(QDir(project.binFolder()).isEmpty());
}

TEST(FrameGroupBank, DumpDecodesEachFilledRecordAndTheBlockTotals)
{
    const QByteArray bank = test::readAll(frameData(QStringLiteral("j1939_6_bank2.bin")));
    // The bank splits into three sections: receive records, transmit records and the block totals.
    auto sections = describeBank(bank, 6, std::nullopt, QStringLiteral("bank2.bin"));
    ASSERT_TRUE(sections.ok()) << sections.error().message.toStdString();
    ASSERT_EQ(sections->size(), 3);
    ASSERT_EQ(sections->at(0).fields.size(), 5);
    // Field 1 of the receive section decodes id 0x1FECA00 into page 1, PGN 0xFECA and address 0,
    // then its offset, start and size.
    EXPECT_EQ(sections->at(0).fields.at(1).value,
              QStringLiteral("id 0x1FECA00: data page 1, PGN 65226 (0xFECA), source address 0; offset 8, start 2, "
                             "bytes 20, multi-packet; flags 0x0"));
    ASSERT_EQ(sections->at(1).fields.size(), 7);
    // The second transmit record lies one 32-byte record past offset 16384.
    EXPECT_EQ(sections->at(1).fields.at(1).offset, 16384 + 32);
    EXPECT_EQ(sections->at(1).fields.at(1).value,
              QStringLiteral("id 0xDFF0002: priority 3, data page 1, PGN 65280 (0xFF00), source address 2; offset 8, "
                             "bytes 20, multi-packet; every 250 ms; flags 0x31 (transmit, on timer, on data change)"));
    QStringList totals;
    for (const DumpField &field : sections->at(2).fields)
        totals << field.value;
    EXPECT_EQ(totals, QStringList({QStringLiteral("133 bytes"), QStringLiteral("154 bytes"), QStringLiteral("5"),
                                   QStringLiteral("7")}));

    const QByteArray nmea = test::readAll(frameData(QStringLiteral("nmea_7_bank2.bin")));
    auto nmeaSections = describeBank(nmea, 7, std::nullopt, QStringLiteral("bank2.bin"));
    ASSERT_TRUE(nmeaSections.ok());
    EXPECT_EQ(nmeaSections->at(0).fields.at(3).value,
              QStringLiteral("id 0x1FD0204: PGN 130306 (0x1FD02), source address 4; offset 151, start 0, bytes 50, "
                             "multi-packet; data deleted after 2000 ms; flags 0x6 (transport protocol, fast packet)"));

    // The empty bank of model type 14, and the general block still found in bank1.bin.
    auto empty = describeBank(test::readAll(frameData(QStringLiteral("empty_bank2.bin"))), 14, std::nullopt,
                              QStringLiteral("bank2.bin"));
    ASSERT_TRUE(empty.ok());
    // An empty area is reported as 0 bytes, although the bank stores 1.
    EXPECT_EQ(empty->at(2).fields.at(0).value, QStringLiteral("0 bytes, stored as 1"));
    // A bank cut to 100 bytes cannot be described.
    EXPECT_FALSE(describeBank(bank.left(100), 6, std::nullopt, QStringLiteral("bank2.bin")).ok());
    auto block = describeBank(test::readAll(frameData(QStringLiteral("j1939_6_bank1.bin"))), 6, std::nullopt,
                              QStringLiteral("bank1.bin"));
    ASSERT_TRUE(block.ok());
    // describeBank still finds the general block in bank1.bin and its checksum holds.
    EXPECT_EQ(block->first().checksumHolds, true);
}

} // namespace
