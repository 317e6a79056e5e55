// The J1939 and NMEA 2000 receive and transmit tables: their checks in order with their
// messages, the byte totals at the areas' limits, older transmit rows, the files they write,
// and the reader the compiler and the description files share.

#include "lang/text_table.h"
#include "project/session.h"
#include "support/test_support.h"
#include "tables/frame_groups/frame_group_tables.h"
#include "tables/j1939/j1939_frame_tables.h"
#include "tables/nmea/nmea_frame_tables.h"
#include "tables/table_checks.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::tables;
using tessaro::tables::frames::FrameRow;
using tessaro::tables::frames::FrameTable;

namespace {

// A row's cells from "a|b|c", in the grid's column order.
QStringList cells(const char *row)
{
    // Splits on every bar and keeps empty fields, so "0|65262|0|N|||N|" gives eight cells: "0",
    // "65262", "0", "N", "", "", "N", "".
    return QString::fromUtf8(row).split(u'|');
}

// One run of the checks over a fresh table, holding only the rows listed.
struct CheckCase
{
    QList<const char *> rows; // the rows from the first down
    // runChecks' no-failure result becomes QString(), and Qt treats a null string and an empty one
    // as equal, so "" matches a clean run.
    const char *message;      // "" when every check passes
};

// Runs the table's checks over the rows and compares the first message.
void expectMessages(const TableSchema &schema, std::initializer_list<CheckCase> cases)
{
    // One TextTable serves every case; nothing is added to it between runs.
    TextTable texts;
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(c.message);
        // A fresh TableData per case, so rows from an earlier case never reach a later one.
        TableData data = makeTableData(schema);
        for (int row = 0; row < c.rows.size(); ++row)
            data[0].setRowCells(row, cells(c.rows.at(row)));
        // The context is built from a default ProjectState, so the checks run without any
        // project's settings.
        CheckContext context = makeCheckContext(schema, ProjectState(), texts);
        // Only the first failure is reported, so each expected message also pins down the order of
        // the checks: a later fault stays hidden behind an earlier one.
        const auto failure = runChecks(schema, data, context);
        // The first row is streamed with the failure so the case can be identified.
        EXPECT_EQ(failure ? failure->message : QString(), QString::fromUtf8(c.message)) << c.rows.first();
    }
}

// n copies of a row followed by the given last rows.
QList<const char *> repeated(const char *row, int n, QList<const char *> last = {})
{
    // Builds the rows in order: n copies of row first, then each row of last.
    QList<const char *> rows;
    for (int i = 0; i < n; ++i)
        rows.append(row);
    return rows + last;
}

// Columns as in the grid: Data Page, PGN, Source Address, Transport Protocol, Start Byte, N° Byte,
// Cancel Data, Mnemonic. With Start Byte and N° Byte empty the row counts 8 bytes in the running
// totals.
constexpr const char *kJ1939Single = "0|65262|0|N|||N|"; // a whole single frame: 8 bytes
// Columns: PGN, Source Address, Transport Protocol, Fast Packet, Start Byte, N° Byte, Cancel Data,
// Mnemonic.
constexpr const char *kNmeaSingle = "127250|1|N|N|||N|"; // the same on NMEA 2000
// Only the tail of the message; the tests put "Error in row N" in front of it.
const char *const kSingleNumbers = "!! Start Byte and Number Bytes must be whole numbers of 0 or more";

// One row per case. " 1 " passes, so cells are trimmed. "0xFFFF" passes, so hex is read. An empty
// Start Byte with N° Byte set gives "both compiled" rather than the numbers message, so presence
// is checked first. With Transport Protocol "Y", the 1785 limits replace the sum-under-9 rule.
TEST(J1939ReceiveTable, ChecksInOrderWithTheirMessages)
{
    const QString numbers = QStringLiteral("Error in row 1") + QString::fromLatin1(kSingleNumbers);
    // Kept in a named QByteArray so the pointer from constData() stays valid for the whole
    // expectMessages call.
    const QByteArray numbersMessage = numbers.toUtf8();
    expectMessages(
        j1939::receiveSchema(6),
        {
            {{kJ1939Single}, ""},
            {{"|65262|0|N|||N|"}, "Error in row 1!! Data Page must be 0 or 1"},
            // A page other than 0 or 1 would land on the identifier's priority bits.
            {{"5|65262|0|N|||N|"}, "Error in row 1!! Data Page must be 0 or 1"},
            {{" 1 |65262|0|N|||N|"}, ""},
            {{"0|65536|0|N|||N|"}, "Error in row 1!! PGN must be between 0x0000 and 0xFFFF"},
            {{"0|0xFFFF|255|N|||N|"}, ""},
            {{"0|1|256|N|||N|"}, "Error in row 1!! Source Address must be between 0 and 255"},
            {{"0|1|0|N|3|5|N|"}, ""},
            {{"0|1|0|N|3|6|N|"}, "Error in row 1!! The Number Bytes plus Start Byte must be minor of 9"},
            {{"0|1|0|N|3||N|"}, "Error in row 1!! Start Byte and Number Bytes must be both compiled"},
            {{"0|1|0|N| |4|N|"}, "Error in row 1!! Start Byte and Number Bytes must be both compiled"},
            // Text or negative counts would pass the sum and walk the offsets backwards.
            {{"0|1|0|N|5|-3|N|"}, numbersMessage.constData()},
            {{"0|1|0|N|abc|abc|N|"}, numbersMessage.constData()},
            {{"0|1|0|N|0|0|N|"}, ""},
            {{"0|1|0|Y|1786|0|N|"}, "Error in row 1!! Start Byte must be between 0 and 1785"},
            {{"0|1|0|Y|1780|6|N|"}, "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 1785"},
            {{"0|1|0|Y|0|-1|N|"}, "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 1785"},
            {{"0|1|0|Y|1779|6|N|"}, ""},
        });
}

// The total is checked over all rows. 1430 + 8 = 1438 passes and 1431 + 8 = 1439 fails. In the
// third case 1435 + 8 already passes 1438 before row 3's bad PGN is reached. Sixty-two single
// rows, the window's row count, give 8 × 62 = 496 bytes.
TEST(J1939ReceiveTable, RunningTotalStopsOver1438WithoutRowNumber)
{
    // This message names no row, unlike the per-row messages.
    const char *over = "Error!! Too many bytes of data, the max number is 1438";
    expectMessages(j1939::receiveSchema(6),
                   {
                       {{"0|1|0|Y|0|1430|N|", kJ1939Single}, ""},                       // 1438
                       {{"0|1|0|Y|0|1431|N|", kJ1939Single}, over},                     // 1439
                       {{"0|1|0|Y|0|1435|N|", kJ1939Single, "0|70000|0|N|||N|"}, over}, // before row 3's PGN
                       {repeated(kJ1939Single, 62), ""},                                // 496 bytes
                   });
}

// Columns: Priority, Data Page, PGN, Source Address, Num Byte, Request, Data Change, On Timer,
// Send Timer, Mnemonic. Num Byte counts against the same 1438 total: 1437 + 1 passes and 1438 + 1
// fails. A bad second row is reported as row 2. Send Timer is checked only when On Timer is "Y",
// so "x" passes beside an unticked box.
TEST(J1939TransmitTable, ChecksInOrderWithTheirMessages)
{
    const char *over = "Error!! Too many bytes of data, the max number is 1438";
    expectMessages(
        j1939::transmitSchema(6),
        {
            {{"6|0|65280|1|8|Y|N|N||"}, ""},
            {{"8|0|65280|1|8|N|N|N||"}, "Error in row 1!! Priority must be between 0 and 7"},
            {{"6||65280|1|8|N|N|N||"}, "Error in row 1!! Data Page must be 0 or 1"},
            {{"6|2|65280|1|8|N|N|N||"}, "Error in row 1!! Data Page must be 0 or 1"},
            {{"6|1|65536|1|8|N|N|N||"}, ""}, // the transmit range reaches 0x1FFFF
            {{"6|0|131072|1|8|N|N|N||"}, "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF"},
            {{"6|0|1|-1|8|N|N|N||"}, "Error in row 1!! Source Address must be between 0 and 255"},
            {{"6|0|1|1|8|N|N|N||", "6|0|1|1|0|N|N|N||"}, "Error in row 2!! Num Byte must be between 1 and1438"},
            {{"6|0|1|1|1439|N|N|N||"}, "Error in row 1!! Num Byte must be between 1 and1438"},
            {{"6|0|1|1|1437|N|N|N||", "6|0|2|1|1|N|N|N||"}, ""},
            {{"6|0|1|1|1438|N|N|N||", "6|0|2|1|1|N|N|N||"}, over},
            {{"6|0|1|1|8|N|N|Y||"}, "Error in row 1!! Send Timer must be between 1 and 65535 ms"},
            {{"6|0|1|1|8|N|N|Y|65536|"}, "Error in row 1!! Send Timer must be between 1 and 65535 ms"},
            {{"6|0|1|1|8|N|N|Y|1|"}, ""},
            {{"6|0|1|1|8|N|N|N|x|"}, ""}, // no timer: the send timer is not looked at
        });
}

// Transport Protocol "Y" gives the 1785 limits and Fast Packet "Y" gives 223. With both ticked the
// transport rule applies, which is why 300 bytes pass. With neither ticked the 8-byte single-frame
// rule applies.
TEST(NmeaReceiveTable, ChecksInOrderWithTheirMessages)
{
    // Built once and held as bytes so constData() points to live storage while the cases run.
    const QByteArray numbers = (QStringLiteral("Error in row 1") + QString::fromLatin1(kSingleNumbers)).toUtf8();
    expectMessages(
        nmea::receiveSchema(7),
        {
            {{kNmeaSingle}, ""},
            {{"131072|1|N|N|||N|"}, "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF"},
            {{"131071|256|N|N|||N|"}, "Error in row 1!! Source Address must be between 0 and 255"},
            {{"1|1|Y|N|1786|0|N|"}, "Error in row 1!! Start Byte must be between 0 and 1785"},
            {{"1|1|Y|N|1780|6|N|"}, "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 1785"},
            {{"1|1|N|Y|224|0|N|"}, "Error in row 1!! Start Byte must be between 0 and 223"},
            {{"1|1|N|Y|200|24|N|"}, "Error in row 1!! Start Byte plus Number Bytes must be between 0 and 223"},
            {{"1|1|N|Y|200|23|N|"}, ""},
            {{"1|1|Y|Y|0|300|N|"}, ""}, // both ticked: the transport-protocol rule
            {{"1|1|N|N|2|6|N|"}, ""},
            {{"1|1|N|N||6|N|"}, "Error in row 1!! Start Byte and Number Bytes must be both compiled"},
            {{"1|1|N|N|3|6|N|"}, "Error in row 1!! The Number Bytes plus Start Byte must be minor of 9"},
            {{"1|1|N|N|x|1|N|"}, numbers.constData()},
        });
}

// The NMEA 2000 total is 512: 504 + 8 passes and 505 + 8 fails. A part row "2|6" adds its 6 bytes
// rather than 8, so 6 + 506 = 512 passes.
TEST(NmeaReceiveTable, RunningTotalStopsOver512WithoutRowNumber)
{
    expectMessages(nmea::receiveSchema(7),
                   {
                       {{"1|1|Y|N|0|504|N|", kNmeaSingle}, ""},
                       {{"1|1|Y|N|0|505|N|", kNmeaSingle}, "Error!! Too many bytes of data, the max number is 512"},
                       {{"1|1|N|N|2|6|N|", "1|1|Y|N|0|506|N|"}, ""}, // a part of a frame counts its bytes
                   });
}

// Unlike J1939, 0 bytes is allowed; an empty Num Byte still fails. 512 + 0 passes and 512 + 1
// fails the 512 total. A timer of 0 fails the 1 to 65535 ms range.
TEST(NmeaTransmitTable, ChecksInOrderWithTheirMessages)
{
    const char *over = "Error!! Too many bytes of data, the max number is 512";
    expectMessages(nmea::transmitSchema(7),
                   {
                       {{"2|127250|10|N|0|N|N|N||"}, ""}, // 0 bytes are accepted
                       {{"8|127250|10|N|8|N|N|N||"}, "Error in row 1!! Priority must be between 0 and 7"},
                       {{"2|131072|10|N|8|N|N|N||"}, "Error in row 1!! PGN must be between 0x00000 and 0x1FFFF"},
                       {{"2|1|256|N|8|N|N|N||"}, "Error in row 1!! Source Address must be between 0 and 255"},
                       {{"2|1|1|N||N|N|N||"}, "Error in row 1!! Num Byte must be between 0 and 512"},
                       {{"2|1|1|N|513|N|N|N||"}, "Error in row 1!! Num Byte must be between 0 and 512"},
                       {{"2|1|1|Y|512|N|N|N||", "2|1|1|N|0|N|N|N||"}, ""},
                       {{"2|1|1|Y|512|N|N|N||", "2|1|1|N|1|N|N|N||"}, over},
                       {{"2|1|1|N|8|N|N|Y|0|"}, "Error in row 1!! Send Timer must be between 1 and 65535 ms"},
                   });
}

// Writes a file into a fresh model project and opens it.
class FrameTableFiles : public ::testing::Test
{
protected:
    // A new project of the model (one per call, in the same workspace).
    void openModel(ModelType type)
    {
        // The counter makes the names P1, P2 and so on, so several projects can sit in one
        // workspace.
        const QString name = QStringLiteral("P%1").arg(++m_projects);
        // Assigning to the unique_ptr destroys the previous Session before this one takes over.
        session = std::make_unique<Session>(type, workspace.path());
        folder = workspace.makeProject(name);
        // start() runs before openProject(); the project folder already exists from makeProject.
        session->start();
        session->openProject(name);
    }
    void write(const QString &name, const QByteArray &content) { test::writeAll(QDir(folder).filePath(name), content); }
    QByteArray read(const QString &name) const { return test::readAll(QDir(folder).filePath(name)); }

    // Declared before session and folder, so members are destroyed in reverse: the session goes
    // before the temporary workspace it points into.
    test::TempWorkspace workspace;
    std::unique_ptr<Session> session;
    QString folder;

private:
    int m_projects = 0;
};

// Rows carrying T_Type are loaded into the three boxes and saved without T_Type. Matching ignores
// case ("ON DATA CHANGE"). "Cyclic" sets no box here. A missing, empty or blank TP_NByte loads as
// "8".
TEST_F(FrameTableFiles, OlderTransmitRowsShowTheirModeAndSaveTheThreeBoxes)
{
    openModel(6);
    struct Case
    {
        const char *attributes;
        // Joined in the order Request|Data Change|On Timer.
        const char *boxes;     // Request|Data Change|On Timer as loaded
        const char *byteCount; // Num Byte as loaded
    } cases[] = {
        {R"(T_Type="On Timer" TP_NByte="20")", "N|N|Y", "20"},
        {R"(T_Type="ON DATA CHANGE")", "N|Y|N", "8"},
        {R"(T_Type="on data change" TP_NByte="")", "N|Y|N", "8"},
        {R"(T_Type="Cyclic" TP_NByte="  ")", "N|N|N", "8"},
        // T_Type present: the three boxes of the row are not read.
        {R"(T_Type="On Timer" On_Request="Y" On_Data_Change="Y" On_Timer="N")", "N|N|Y", "8"},
        {R"(On_Request="Y" On_Data_Change="N" On_Timer="Y" TP_NByte="9")", "Y|N|Y", "9"},
        {R"()", "N|N|N", "8"},
    };
    const TableSchema schema = j1939::transmitSchema(6);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.attributes);
        // Transmit rows are wrapped in the Receive_J1939 root, the same root the saved transmit
        // file gets.
        const QByteArray file =
            QByteArray(R"(<Receive_J1939><row Priority="3" DP="0" PGN="1" SA="2" SendTimer="10" )") + c.attributes +
            "/></Receive_J1939>";
        // Every case overwrites the same file, so loadTable reads only this case's row.
        write(schema.fileName, file);
        TableData data = makeTableData(schema);
        // The load must be complete; a partial load would make the cell checks meaningless.
        ASSERT_TRUE(loadTable(schema, projectFile(session->project(), schema.fileName), data).complete());
        const TableGrid &grid = data.first();
        EXPECT_EQ(QStringList({grid.cell(0, j1939::TransmitOnRequest), grid.cell(0, j1939::TransmitOnDataChange),
                               grid.cell(0, j1939::TransmitOnTimer)})
                      .join(u'|'),
                  QString::fromLatin1(c.boxes));
        EXPECT_EQ(grid.cell(0, j1939::TransmitByteCount), QString::fromLatin1(c.byteCount));

        // Saved with the version text "1.203". The check that follows shows T_Type is dropped and
        // the three boxes are written out as attributes.
        const QByteArray saved = tableFileBytes(schema, data, QStringLiteral("1.203"));
        EXPECT_FALSE(saved.contains("T_Type"));
        const QStringList boxes = QString::fromLatin1(c.boxes).split(u'|');
        EXPECT_TRUE(saved.contains(QStringLiteral(R"(On_Request="%1" On_Data_Change="%2" On_Timer="%3")")
                                       .arg(boxes.at(0), boxes.at(1), boxes.at(2))
                                       .toUtf8()))
            << saved.constData();
    }
}

// Whatever the input root (here <Root>), the saved file gets the table's own root, each attribute
// in schema order with defaults for missing ones, and a version comment after the root. The
// version depends on the model: 6 gives 1.203, 14 gives 1.100, 7 gives 1.003, and 32 and 28 give
// 1.000. The NMEA transmit row's T_Type is dropped and leaves On_Timer "N".
TEST_F(FrameTableFiles, SavedFilesCarryTheRootTheModelsVersionAndRowsDirectlyUnderIt)
{
    struct Case
    {
        ModelType type;
        const char *file;
        const char *row;
        const char *expected;
    } cases[] = {
        {6, "J1939_Rec_Frames.xml", R"(<row DP="0" PGN="65262" SA="0"/>)",
         R"(<Receive_J1939><row DP="0" PGN="65262" SA="0" TP="N" TP_Start="" TP_NByte="" Delete="N" Mnemonic=""/></Receive_J1939><!--SW_VERSION = 1.203-->)"},
        {14, "J1939_Send_Frames.xml", R"(<row Priority="1" DP="1" PGN="2" SA="3" T_Type="On Data Change"/>)",
         R"(<Receive_J1939><row Priority="1" DP="1" PGN="2" SA="3" TP_NByte="8" On_Request="N" On_Data_Change="Y" On_Timer="N" SendTimer="" Mnemonic=""/></Receive_J1939><!--SW_VERSION = 1.100-->)"},
        {32, "J1939_Rec_Frames.xml",
         R"(<row DP="1" PGN="1" SA="1" TP="Y" TP_Start="0" TP_NByte="9" Delete="Y" Mnemonic="m"/>)",
         R"(<Receive_J1939><row DP="1" PGN="1" SA="1" TP="Y" TP_Start="0" TP_NByte="9" Delete="Y" Mnemonic="m"/></Receive_J1939><!--SW_VERSION = 1.000-->)"},
        {7, "NMEA_Rec_Frames.xml", R"(<row PGN="127250" SA="1" FP="Y" TP_Start="0" TP_NByte="20"/>)",
         R"(<Receive_NMEA_2000><row PGN="127250" SA="1" TP="N" FP="Y" TP_Start="0" TP_NByte="20" Delete="N" Mnemonic=""/></Receive_NMEA_2000><!--SW_VERSION = 1.003-->)"},
        {28, "NMEA_Send_Frames.xml", R"(<row Priority="2" PGN="5" SA="6" TP_NByte="0" T_Type="On Timer"/>)",
         R"(<Receive_NMEA_2000><row Priority="2" PGN="5" SA="6" FP="N" TP_NByte="0" On_Request="N" On_Data_Change="N" On_Timer="N" SendTimer="" Mnemonic=""/></Receive_NMEA_2000><!--SW_VERSION = 1.000-->)"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        // Each case gets a new project (P1 to P5) of its own model in the shared workspace.
        openModel(c.type);
        const QString file = QString::fromLatin1(c.file);
        write(file, QByteArray("<Root>") + c.row + "</Root>");
        // Empty when the model has no table of that name, which would stop the case here.
        const std::optional<TableSchema> schema = tableSchema(c.type, file);
        ASSERT_TRUE(schema);
        // Reads the stored file through the session's project and writes it back in the table's
        // format.
        const Result<QString> saved = saveStoredGridTable(*schema, *session);
        ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
        // Exact bytes: attribute order, defaults and the trailing comment must all match.
        EXPECT_EQ(read(file), QByteArray(c.expected));
    }
}

// For every model, the J1939_ and NMEA_ files in the registry must equal frameTables' list in the
// same order. A model with no frame tables must give an empty list on both sides.
TEST(FrameTableRegistry, EachModelHasItsTwoFilesAndNoOther)
{
    for (const ModelType type : catalogue::allModelTypes()) {
        SCOPED_TRACE(type);
        QStringList files;
        for (const TableSchema &schema : tableSchemas(type))
            if (schema.fileName.startsWith(u"J1939_") || schema.fileName.startsWith(u"NMEA_"))
                files << schema.fileName;
        QStringList expected;
        for (const FrameTable table : frames::frameTables(type))
            expected << frames::frameTableFile(table);
        EXPECT_EQ(files, expected);
    }
}

class FrameTableReader : public FrameTableFiles
{
protected:
    // Reads through the session's own model type and project, the path used by the compile and the
    // description files.
    Result<QList<FrameRow>> readTable(FrameTable table)
    {
        return frames::readFrameTable(session->modelType(), table, session->project());
    }
};

// In the reader T_Type wins over the boxes: "on data change" with On_Timer "Y" gives NYN. "Cyclic"
// gives the timer (NNY), whereas the grid load leaves all three boxes empty for it.
TEST_F(FrameTableReader, OlderRowsGiveTheSendingModeTheDeviceTakesFromThem)
{
    openModel(6);
    write(QStringLiteral("J1939_Send_Frames.xml"),
          R"(<Receive_J1939><row Priority="1" DP="0" PGN="1" SA="1" T_Type="Cyclic" SendTimer="100"/>)"
          R"(<row Priority="1" DP="0" PGN="2" SA="1" T_Type="on data change" On_Timer="Y"/>)"
          R"(<row Priority="1" DP="0" PGN="3" SA="1" On_Request="Y" TP_NByte=""/></Receive_J1939>)");
    const auto rows = readTable(FrameTable::J1939Transmit);
    ASSERT_TRUE(rows.ok()) << rows.error().message.toStdString();
    ASSERT_EQ(rows->size(), 3);
    // Each box holds "Y" or "N", so concatenating them gives a three-letter mode such as "NYN".
    auto modes = [](const FrameRow &row) { return row.onRequest + row.onDataChange + row.onTimer; };
    EXPECT_EQ(modes(rows->at(0)), QStringLiteral("NNY")); // any other text: the timer
    EXPECT_EQ(rows->at(0).sendTimer, QStringLiteral("100"));
    EXPECT_EQ(modes(rows->at(1)), QStringLiteral("NYN"));
    EXPECT_EQ(modes(rows->at(2)), QStringLiteral("YNN"));
    // An empty TP_NByte is read as "8", as in the grid load.
    EXPECT_EQ(rows->at(2).byteCount, QStringLiteral("8"));

    // NMEA 2000 files never carried T_Type: the boxes rule.
    openModel(7);
    write(
        QStringLiteral("NMEA_Send_Frames.xml"),
        R"(<Receive_NMEA_2000><row Priority="1" PGN="1" SA="1" T_Type="On Timer" On_Data_Change="Y"/></Receive_NMEA_2000>)");
    const auto nmeaRows = readTable(FrameTable::NmeaTransmit);
    ASSERT_TRUE(nmeaRows.ok());
    EXPECT_EQ(modes(nmeaRows->at(0)), QStringLiteral("NYN"));
    // NMEA 2000 rows have no data page, so the field stays empty.
    EXPECT_TRUE(nmeaRows->at(0).dataPage.isEmpty());
}

TEST_F(FrameTableReader, TakesUpTo512RowsAndRefusesMoreOrADamagedFile)
{
    openModel(14);
    // Each row's PGN is its index, so row 511 of 512 has PGN "511".
    auto file = [](int rows) {
        QByteArray xml = "<Receive_J1939>";
        for (int i = 0; i < rows; ++i)
            xml += "<row DP=\"0\" PGN=\"" + QByteArray::number(i) + "\" SA=\"1\"/>";
        return xml + "</Receive_J1939>";
    };
    // With no file the reader succeeds with zero rows.
    EXPECT_EQ(readTable(FrameTable::J1939Receive).value().size(), 0); // no file: no rows

    write(QStringLiteral("J1939_Rec_Frames.xml"), file(512));
    const auto full = readTable(FrameTable::J1939Receive);
    ASSERT_TRUE(full.ok()) << full.error().message.toStdString();
    ASSERT_EQ(full->size(), 512);
    EXPECT_EQ(full->at(511).pgn, QStringLiteral("511"));
    // Transport Protocol is absent from the file and read as "N".
    EXPECT_EQ(full->at(511).transportProtocol, QStringLiteral("N"));

    // One row over the bank's 512 is refused outright rather than cut short; this is the same
    // message the corpus expects from the compile.
    write(QStringLiteral("J1939_Rec_Frames.xml"), file(513));
    const auto over = readTable(FrameTable::J1939Receive);
    ASSERT_FALSE(over.ok());
    EXPECT_EQ(over.error().message,
              QStringLiteral("J1939_Rec_Frames.xml holds 513 rows, but the frame bank takes at most 512."));

    // The XML stops inside an attribute, so the reader fails instead of returning the first row.
    write(QStringLiteral("J1939_Rec_Frames.xml"), R"(<Receive_J1939><row DP="0" PGN="1"/><row DP=)");
    const auto damaged = readTable(FrameTable::J1939Receive);
    ASSERT_FALSE(damaged.ok());
    EXPECT_TRUE(damaged.error().message.contains(QStringLiteral("was not loaded completely")))
        << damaged.error().message.toStdString();
}

} // namespace
