// The Modbus master, Modbus TCP master and DMX default tables: their columns per model, what a
// showing takes from ParGen.xml, and their checks with the window's messages.

#include "lang/text_table.h"
#include "params/pargen_derived.h"
#include "project/workspace.h"
#include "support/test_support.h"
#include "tables/dmx/dmx_default_table.h"
#include "tables/modbus/modbus_master_table.h"
#include "tables/modbus/modbus_tcp_master_table.h"
#include "tables/project_table.h"
#include "tables/table_registry.h"

#include <QDir>

#include <gtest/gtest.h>

#include <vector>

using namespace tessaro;
using namespace tessaro::tables;

namespace {

using Cells = std::vector<std::pair<const char *, const char *>>;

// Scans the grid's columns in order and returns the index of the first one whose attribute
// matches, or -1 when the grid has no such column.
int column(const GridSchema &grid, const char *attribute)
{
    for (qsizetype c = 0; c < grid.columns.size(); ++c)
        if (grid.columns.at(c).attribute == QLatin1String(attribute))
            return int(c);
    return -1;
}

// Collects the attribute names in column order, so a test can join them with commas and compare a
// grid's whole column layout in one string.
QStringList attributes(const GridSchema &grid)
{
    QStringList names;
    for (const ColumnDescriptor &descriptor : grid.columns)
        names << descriptor.attribute;
    return names;
}

// Fills cells by attribute name and silently skips attributes the grid lacks. One Cells list can
// therefore serve any grid: for example, validRow(true, true) carries Force_F16, which the TCP
// write grid does not have, and that pair is simply dropped.
void setCells(const GridSchema &grid, TableGrid &cells, int row, const Cells &values)
{
    // Pairs are applied in list order, so a later pair for the same attribute overwrites an
    // earlier one in that row.
    for (const auto &[attribute, value] : values) {
        const int c = column(grid, attribute);
        if (c >= 0)
            cells.setCell(row, c, QString::fromLatin1(value));
    }
}

// A request that passes every check of its grid.
Cells validRow(bool tcp, bool write)
{
    // Bit is left blank because a Holding Register row passes with no bit, while the Coil Status
    // and Input Status cases below need one. Format_SNMP only lands on grids that have that
    // column.
    Cells cells = {{"Slave_ID", "1"},       {"Type", "Holding Register"},
                   {"Address", "0"},        {"NPoint", "1"},
                   {"PollTime", "100"},     {"MaxError", "0"},
                   {"Position", "0"},       {"Bit", ""},
                   {"Swap", "N"},           {"Swap_Word", "N"},
                   {"Format_SNMP", "Byte"}, {"Mnemonic", ""}};
    // OnChange and Force_F16 go only into write-grid rows; firstFailure passes write as true for
    // grid 1 only.
    if (write)
        cells.insert(cells.end(), {{"OnChange", "N"}, {"Force_F16", "N"}});
    // The TCP address and port are put at the front, but setCells looks cells up by name, so their
    // position in the list does not change which cells are set.
    if (tcp)
        cells.insert(cells.begin(), {{"IP_Address", "192.168.1.20"}, {"Port", "502"}});
    return cells;
}

// A project folder with an optional ParGen.xml.
struct Project
{
    // Builds a project named P under the workspace's PROJECTS folder and sets its files for the
    // model. ParGen.xml is written only when parGen is non-null, so a null case shows the table
    // with whatever it derives when that file is absent.
    explicit Project(ModelType type, const char *parGen)
    {
        workspace.makeProject(QStringLiteral("P"));
        state.open(QDir(workspace.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("P"));
        state.setFiles(type);
        if (parGen)
            test::writeAll(QDir(state.folder()).filePath(QStringLiteral("ParGen.xml")), parGen);
    }
    // Resolves a file name inside the opened project's folder, for example the table file a test
    // writes before loading.
    QString file(const QString &name) const { return QDir(state.folder()).filePath(name); }

    // Members are destroyed in reverse order, so the project state goes before the temporary
    // workspace that holds its folder.
    test::TempWorkspace workspace;
    ProjectState state;
};

struct CheckCase
{
    ModelType type;
    // A null pointer leaves the project without ParGen.xml, which is not the same as an empty or
    // unreadable ParGen.xml.
    const char *parGen; // ParGen.xml content, nullptr for none
    // Index into the prepared schema's grids; the cases use 0 for the read grid and 1 for the
    // write grid.
    int grid;           // grid whose first row gets the cells
    Cells cells;
    // Compared whole against the first failure, and an empty message means runChecks must find
    // nothing.
    const char *message; // "" when the table passes
    // Zero-based row that receives the cells. Messages count rows from one, so row 2 is reported
    // as "Error row 3".
    int row = 0;
};

// Both grids get a valid first row; the case's cells go into its row of its grid.
QString firstFailure(const TableSchema &schema, const CheckCase &c, bool tcp)
{
    // Each case gets a fresh project, so one case's ParGen.xml never affects the next.
    Project project(c.type, c.parGen);
    const TextTable texts;
    // The data is built from the prepared schema, not the raw one, because preparation can change
    // grids from ParGen.xml, such as the Position list and the row count.
    PreparedTable prepared = prepareTable(schema, project.state, texts);
    TableData data = makeTableData(prepared.schema);
    // Rows 0 through c.row of both grids get a valid request first, so the only thing that can
    // fail is the case's own cells. With row 2, rows 0 to 2 of both grids are valid before row 2
    // of the chosen grid is overwritten.
    for (int g = 0; g < 2; ++g)
        for (int row = 0; row <= c.row; ++row)
            setCells(prepared.schema.grids.at(g), data[g], row, validRow(tcp, g == 1));
    // Overlays only the named cells; every other cell of that row keeps its valid value.
    setCells(prepared.schema.grids.at(c.grid), data[c.grid], c.row, c.cells);
    // Only the first failure is returned, so a case can test a single message even when its row
    // breaks more than one rule.
    const auto failure = runChecks(prepared.schema, data, prepared.context);
    return failure ? failure->message : QString();
}

// In the column test, model 4 with these keys gets 10 Position entries on the read grid and 2 on
// the write grid, so the read area follows the OUT count and the write area the IN count.
const char *const kSmallAreas = "<Par_Gen><MODBUS_MASTER_NB_OUT>10</MODBUS_MASTER_NB_OUT>"
                                "<MODBUS_MASTER_NB_IN>2</MODBUS_MASTER_NB_IN></Par_Gen>";
// Has no SNMP_MapType key. In the cases this makes Format SNMP shown and required for models 18
// and 19, but not for 30 or 1018.
const char *const kFixedMap = "<Par_Gen><SNMP_Contact>x</SNMP_Contact></Par_Gen>";
// With the map type set to 1, an empty Format SNMP passes for model 18.
const char *const kDynamicMap = "<Par_Gen><SNMP_MapType>1</SNMP_MapType></Par_Gen>";

TEST(ModbusMasterTable, ChecksPerModelWithTheirMessages)
{
    // Write area of 2 bytes: a Holding Register at Position 1 with NPoint 1 takes 2 bytes, ending
    // past byte 1 and failing, while Position 2 is out of range outright. The padded, lower-case "
    // coil status " case shows Type is matched without regard to surrounding spaces or case.
    const CheckCase cases[] = {
        {4, nullptr, 0, {}, ""},
        // Read area of 10 bytes: a register at 8 ends at 9, two end at 10.
        {4, kSmallAreas, 0, {{"Position", "8"}}, ""},
        {4,
         kSmallAreas,
         0,
         {{"Position", "8"}, {"NPoint", "2"}},
         "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
        {4, kSmallAreas, 0, {{"Position", "10"}}, "Error row 1!! [Modbus Read] Position must be between 0 and 9"},
        {4,
         kSmallAreas,
         1,
         {{"Position", "1"}, {"NPoint", "1"}},
         "Error row 1!! [Modbus Write] Too many bytes to read starting from the Position indicate"},
        {4, kSmallAreas, 1, {{"Position", "2"}}, "Error row 1!! [Modbus Write] Position must be between 0 and 1"},
        // Bits: Coil Status at 0 from bit 7, two points: last byte 1.
        {4, kSmallAreas, 1, {{"Type", "Coil Status"}, {"Bit", "7"}, {"NPoint", "2"}}, ""},
        {4,
         kSmallAreas,
         1,
         {{"Type", " coil status "}, {"Bit", "7"}, {"NPoint", "3"}, {"Position", "1"}},
         "Error row 1!! [Modbus Write] Too many bytes to read starting from the Position indicate"},
        {4,
         nullptr,
         0,
         {{"Type", "Input Status"}, {"Bit", ""}},
         "Error row 1!! [Modbus Read] Bit must be between 0 and 7"},
        {4,
         nullptr,
         1,
         {{"Type", "Coil Status"}, {"Bit", "8"}},
         "Error row 1!! [Modbus Write] Bit must be between 0 and 7"},
        // NPoint limits by object kind.
        {4, nullptr, 0, {{"Type", "Input Status"}, {"Bit", "0"}, {"NPoint", "2000"}}, ""},
        {4,
         nullptr,
         0,
         {{"Type", "Input Register"}, {"NPoint", "126"}},
         "Error row 1!! [Modbus Read] NPoint must be between 1 and 125"},
        {4,
         nullptr,
         1,
         {{"Type", "Coil Status"}, {"Bit", "0"}, {"NPoint", "1969"}},
         "Error row 1!! [Modbus Write] NPoint must be between 1 and 1968"},
        {4, nullptr, 1, {{"NPoint", "124"}}, "Error row 1!! [Modbus Write] NPoint must be between 1 and 123"},
        // Slave ID 0 only on the write grid; Poll Time 0 likewise.
        {4, nullptr, 1, {{"Slave_ID", "0"}, {"PollTime", "0"}}, ""},
        {4, nullptr, 0, {{"Slave_ID", "0"}}, "Error row 1!! [Modbus Read] Slave ID must be between 1 and 247"},
        {4, nullptr, 1, {{"Slave_ID", "248"}}, "Error row 1!! [Modbus Write] Slave ID must be between 0 and 247"},
        {4, nullptr, 0, {{"PollTime", "0"}}, "Error row 1!! [Modbus Read] Poll Time must be between 1 and 100000000"},
        {4,
         nullptr,
         0,
         {{"Type", ""}},
         "Error row 1!! [Modbus Read] Type must be Coil Status or Input Status or Holding Register or Input Register"},
        {4, nullptr, 1, {{"Type", ""}}, "Error row 1!! [Modbus Write] Type must be Coil Status or Holding Register"},
        {4, nullptr, 0, {{"Address", "0x10000"}}, "Error row 1!! [Modbus Read] Address must be between 0 and 65535"},
        {4,
         nullptr,
         1,
         {{"MaxError", "100000001"}},
         "Error row 1!! [Modbus Write] Max Error must be between 0 and 100000000"},
        {4, nullptr, 0, {{"Slave_ID", "0"}}, "Error row 3!! [Modbus Read] Slave ID must be between 1 and 247", 2},
        // The SNMP agents: areas of 1024 whatever ParGen.xml says; Format SNMP required on the
        // fixed map only (18 without the key, never on 30 and 1018).
        {18, kSmallAreas, 0, {{"Position", "1022"}}, ""},
        {18, kSmallAreas, 0, {{"Position", "1023"}, {"Type", "Coil Status"}, {"Bit", "0"}}, ""},
        {30, nullptr, 1, {{"Position", "1024"}}, "Error row 1!! [Modbus Write] Position must be between 0 and 1023"},
        {1018,
         nullptr,
         0,
         {{"Position", "1022"}, {"NPoint", "2"}},
         "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
        {18, kFixedMap, 0, {{"Format_SNMP", " "}}, "Error row 1!! [Modbus Read] Select a Format SNMP from the list"},
        {18, kFixedMap, 1, {{"Format_SNMP", ""}}, "Error row 1!! [Modbus Write] Select a Format SNMP from the list"},
        {18, kDynamicMap, 0, {{"Format_SNMP", ""}}, ""},
        {18, nullptr, 0, {{"Format_SNMP", ""}}, ""},
        {30, kFixedMap, 0, {{"Format_SNMP", ""}}, ""},
        {1018, "<Par_Gen><SNMP_MapType>0</SNMP_MapType></Par_Gen>", 1, {{"Format_SNMP", ""}}, ""},
    };
    // All cases run in one test, so a failing case is named by its trace rather than stopping the
    // rest.
    for (const CheckCase &c : cases) {
        // The expected message goes into the trace, so a mismatch shows which case produced it.
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", grid " << c.grid << ": " << c.message);
        // The serial schema is built for the case's model, and validRow gets tcp as false, so no
        // address or port cells are set.
        EXPECT_EQ(firstFailure(modbus::modbusMasterSchema(c.type), c, false), QString::fromLatin1(c.message));
    }
}

// The write row has Slave_ID 999, which breaks the write grid's 0 to 247 range. The read row's
// Poll Time 0 is still the reported failure, which shows the read grid is checked first.
TEST(ModbusMasterTable, ReadGridFailsBeforeTheWriteGridIsLookedAt)
{
    Project project(4, nullptr);
    // The file is written after the Project constructor has opened the folder, so the load below
    // reads these rows.
    test::writeAll(project.file(modbus::kModbusMasterFile),
                   "<EtherNetIP_to_Modbus><Modbus_Read>"
                   "<row Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"0\" "
                   "MaxError=\"0\" Position=\"0\" Bit=\"\" Mnemonic=\"\"/></Modbus_Read><Modbus_Write>"
                   "<row Slave_ID=\"999\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"0\" "
                   "OnChange=\"N\" MaxError=\"0\" Position=\"0\" Bit=\"\" Mnemonic=\"\"/></Modbus_Write>"
                   "</EtherNetIP_to_Modbus>");
    const TextTable texts;
    // Loads by model and project state, which prepares the schema and fills the data from the file
    // in one call.
    ProjectTable table = modbus::loadModbusMasterTable(4, project.state, texts);
    // The load's message is printed when the file does not load completely.
    ASSERT_TRUE(table.load.complete()) << table.load.message().toStdString();
    // Swap, Swap_Word and Force_F16 are absent: "N".
    EXPECT_EQ(table.data[1].cell(0, column(table.prepared.schema.grids[1], "Force_F16")), u"N");
    EXPECT_EQ(table.data[0].cell(0, column(table.prepared.schema.grids[0], "Swap_Word")), u"N");
    // Checks run on the loaded data with the prepared context, the same way firstFailure does with
    // built data.
    const auto failure = runChecks(table.prepared.schema, table.data, table.prepared.context);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, u"Error row 1!! [Modbus Read] Poll Time must be between 1 and 100000000");
}

TEST(ModbusTcpMasterTable, ChecksPerModelWithTheirMessages)
{
    // Only the OUT count is set. The cases show that reaching Position 98 with one register (2
    // bytes) ends exactly at 100, while Position 99 would need byte 101 and fails.
    const char *const smallAreas = "<Par_Gen><MODBUS_TCP_MASTER_NB_OUT>100</MODBUS_TCP_MASTER_NB_OUT></Par_Gen>";
    const CheckCase cases[] = {
        {11, nullptr, 0, {}, ""},
        {11, nullptr, 0, {{"IP_Address", "0xC0.168.1.1"}}, ""},
        {11,
         nullptr,
         0,
         {{"IP_Address", "192.168.1.1.5"}},
         "Error row 1!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {11,
         nullptr,
         1,
         {{"IP_Address", "192..1.5"}},
         "Error row 1!! [Modbus Write] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {11,
         nullptr,
         0,
         {{"IP_Address", "192.168.1.256"}},
         "Error row 1!! [Modbus Read] Slave IP Address must be a valid TCP IP Address (Ex. 192.168.1.125)"},
        {11, nullptr, 0, {{"Port", "65536"}}, "Error row 1!! [Modbus Read] Port must be between 0 and 65535"},
        {11, nullptr, 1, {{"Port", "-1"}}, "Error row 1!! [Modbus Write] Port must be between 0 and 65535"},
        // Slave ID 0 to 255 on both grids.
        {11, nullptr, 0, {{"Slave_ID", "0"}}, ""},
        {11, nullptr, 1, {{"Slave_ID", "255"}}, ""},
        {11, nullptr, 0, {{"Slave_ID", "256"}}, "Error row 1!! [Modbus Read] Slave ID must be between 0 and 255"},
        {11, smallAreas, 0, {{"Position", "98"}}, ""},
        {11,
         smallAreas,
         0,
         {{"Position", "99"}},
         "Error row 1!! [Modbus Read] Too many bytes to save starting from the Position indicate"},
        {11, nullptr, 1, {{"Type", "Coil Status"}, {"Bit", "0"}, {"NPoint", "1968"}}, ""},
        {11,
         nullptr,
         1,
         {{"Type", "Coil Status"}, {"Bit", "0"}, {"NPoint", "1969"}},
         "Error row 1!! [Modbus Write] NPoint must be between 1 and 1968"},
        {11,
         nullptr,
         1,
         {{"Type", "Coil Status"}, {"Bit", ""}},
         "Error row 1!! [Modbus Write] Bit must be between 0 and 7"},
        {19, smallAreas, 1, {{"Position", "1022"}}, ""},
        {19, nullptr, 0, {{"Format_SNMP", ""}}, ""},
        {19, kFixedMap, 0, {{"Format_SNMP", ""}}, "Error row 1!! [Modbus Read] Select a Format SNMP from the list"},
        {19, kFixedMap, 1, {{"Format_SNMP", ""}}, "Error row 1!! [Modbus Write] Select a Format SNMP from the list"},
        {19, "<Par_Gen><SNMP_MapType>", 0, {{"Format_SNMP", ""}}, ""}, // unreadable: the dynamic map
    };
    // The TCP schema is used, and validRow adds IP_Address and Port, so every base row carries a
    // valid slave address.
    for (const CheckCase &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", grid " << c.grid << ": " << c.message);
        EXPECT_EQ(firstFailure(modbus::modbusTcpMasterSchema(c.type), c, true), QString::fromLatin1(c.message));
    }
}

// A row whose IP_Address is blank (here a single space) ends the used part of the grid. Row 2 is
// valid but is neither counted nor saved, and row 1's out-of-range Slave_ID does not matter.
TEST(ModbusTcpMasterTable, AddressOfBlanksEndsTheUsedPart)
{
    // The schema is used without preparation or a project, since only counting and saving are
    // tested.
    const TableSchema schema = modbus::modbusTcpMasterSchema(11);
    TableData data = makeTableData(schema);
    setCells(schema.grids[0], data[0], 0, validRow(true, false));
    setCells(schema.grids[0], data[0], 1, {{"IP_Address", " "}, {"Slave_ID", "999"}});
    setCells(schema.grids[0], data[0], 2, validRow(true, false));
    // Only row 0 counts as used, because row 1's blank address ends the used part.
    EXPECT_EQ(usedRowCount(schema.grids[0], data[0]), 1);
    // The version string passed here reappears in the trailing SW_VERSION comment of the saved
    // text.
    const QString saved = QString::fromUtf8(tableFileBytes(schema, data, QStringLiteral("1.107")));
    EXPECT_EQ(saved.count(QStringLiteral("<row ")), 1);
    // The saved text opens with the root and read-grid elements and writes a row's attributes in
    // column order, starting with the TCP address and port.
    EXPECT_TRUE(saved.startsWith(QStringLiteral("<PROFINET_Master_to_Modbus_TCP_Master><Modbus_Read><row "
                                                "IP_Address=\"192.168.1.20\" Port=\"502\" Slave_ID=\"1\"")))
        << saved.toStdString();
    EXPECT_TRUE(saved.endsWith(QStringLiteral("<!--SW_VERSION = 1.107-->")));
}

// What each model's table has and what a showing sets: columns, lists, visibility, width.
TEST(ModbusAccessTables, ColumnsListsAndWidthsPerModel)
{
    // One row of expectations per model, with or without a ParGen.xml.
    struct Case
    {
        ModelType type;
        const char *parGen;
        const char *readColumns;
        const char *writeColumns;
        // Counts the Format SNMP list entries on each grid; both grids of a model expect the same
        // count.
        int formatEntries; // -1: no Format SNMP column
        // Whether the Format SNMP column is visible after preparation; it is checked only where
        // the column exists.
        bool formatShown;
        int width;
        // Number of entries in the Position list, which follows the area size. Model 11 with IN
        // count 7 gets 7 write positions and keeps 512 read positions.
        int readPositions;
        int writePositions;
    };
    // Serial and TCP layouts share these columns; TCP grids add IP_Address and Port in front, and
    // every grid ends with Mnemonic.
    const char *serialRead = "Slave_ID,Type,Address,NPoint,PollTime,MaxError,Position,Bit,Swap,Swap_Word";
    const char *serialWrite = "Slave_ID,Type,Address,NPoint,PollTime,OnChange,MaxError,Position,Bit,Swap,Swap_Word";
    const QString read = QString::fromLatin1(serialRead);
    const QString write = QString::fromLatin1(serialWrite);
    // Showing the Format SNMP column raises the client width by 140 for both model families: 927
    // to 1067 for model 18 and 980 to 1120 for model 19.
    const Case cases[] = {
        {4, kSmallAreas, "", ",Force_F16", -1, false, 1020, 10, 2},
        {25, nullptr, "", ",Force_F16", -1, false, 1020, 512, 512},
        {18, nullptr, ",Format_SNMP", ",Format_SNMP", 8, false, 927, 1024, 1024},
        {18, kFixedMap, ",Format_SNMP", ",Format_SNMP", 8, true, 1067, 1024, 1024},
        {30, kFixedMap, ",Format_SNMP", ",Format_SNMP", 8, false, 927, 1024, 1024},
        {1018, nullptr, ",Format_SNMP", ",Format_SNMP", 8, false, 927, 1024, 1024},
        {11, "<Par_Gen><MODBUS_TCP_MASTER_NB_IN>7</MODBUS_TCP_MASTER_NB_IN></Par_Gen>", "", "", -1, false, 980, 512, 7},
        {19, nullptr, ",Format_SNMP", ",Format_SNMP", 10, false, 980, 1024, 1024},
        {19, kFixedMap, ",Format_SNMP", ",Format_SNMP", 10, true, 1120, 1024, 1024},
    };
    const TextTable texts;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << (c.parGen ? c.parGen : " without ParGen.xml"));
        // Models 11 and 19 are the only TCP models in these cases; all others use the serial
        // schema.
        const bool tcp = c.type == 11 || c.type == 19;
        const TableSchema schema = tcp ? modbus::modbusTcpMasterSchema(c.type) : modbus::modbusMasterSchema(c.type);
        // The registry must map the model and the schema's own file name to a schema, or the
        // remaining expectations would test an unregistered table.
        ASSERT_EQ(tableSchema(c.type, schema.fileName).has_value(), true);
        Project project(c.type, c.parGen);
        const PreparedTable shown = prepareTable(schema, project.state, texts);
        const QString lead = tcp ? QStringLiteral("IP_Address,Port,") : QString();
        // The expected layout is the lead, the shared columns, the model's extra columns, then
        // Mnemonic.
        EXPECT_EQ(attributes(shown.schema.grids[0]).join(u','),
                  lead + read + QString::fromLatin1(c.readColumns) + QStringLiteral(",Mnemonic"));
        EXPECT_EQ(attributes(shown.schema.grids[1]).join(u','),
                  lead + write + QString::fromLatin1(c.writeColumns) + QStringLiteral(",Mnemonic"));
        // Both grids are checked, because Format SNMP has to agree on the read and write grids.
        for (const GridSchema &grid : shown.schema.grids) {
            const int format = column(grid, "Format_SNMP");
            // -1 stands for "no column" on both sides of the comparison, so a model with no Format
            // SNMP column must also expect -1.
            EXPECT_EQ(format >= 0 ? int(grid.columns[format].listEntries.size()) : -1, c.formatEntries);
            if (format >= 0) {
                EXPECT_EQ(grid.columns[format].visible, c.formatShown);
            }
        }
        // The client width is set by preparation, and in these cases it depends on the model and
        // on whether Format SNMP is shown.
        EXPECT_EQ(shown.schema.clientWidth, c.width);
        EXPECT_EQ(shown.schema.grids[0].columns[column(shown.schema.grids[0], "Position")].listEntries.size(),
                  c.readPositions);
        EXPECT_EQ(shown.schema.grids[1].columns[column(shown.schema.grids[1], "Position")].listEntries.size(),
                  c.writePositions);
        // The row count does not follow ParGen.xml in these cases: 480 rows for TCP models and 512
        // for serial ones.
        EXPECT_EQ(shown.schema.grids[0].rowCount, tcp ? 480 : 512);
    }
    // Models without the tables have none registered.
    EXPECT_FALSE(tableSchema(5, modbus::kModbusMasterFile));
    EXPECT_FALSE(tableSchema(4, modbus::kModbusTcpMasterFile));
    EXPECT_FALSE(tableSchema(11, dmx::kDmxDefaultFile));
}

// Polls count the row elements in the file, not the grid's rows. The expected values equal the row
// total divided by eight and rounded up: 600 rows give 75, 1025 give 129, and 9 give 2.
TEST(ModbusMasterTable, PollBytesCountEveryRowElementOfTheFile)
{
    struct Case
    {
        int reads;
        int writes;
        bool attributes;
        int polls;
    };
    // Rows beyond the grids and rows without their attributes are in the file all the same.
    const Case cases[] = {{600, 0, true, 75}, {513, 512, true, 129}, {3, 6, false, 2}};
    // The file is counted by path alone, so it sits in a plain temporary folder with no project.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ModbusM_SetAccess.xml"));
    const QByteArray full = "<row Slave_ID=\"1\" Type=\"Holding Register\" Address=\"0\" NPoint=\"1\" PollTime=\"1\" "
                            "OnChange=\"N\" MaxError=\"0\" Position=\"0\" Bit=\"\" Mnemonic=\"\"/>";
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.reads << " + " << c.writes);
        // Bare row elements still count, as the third case shows.
        const QByteArray row = c.attributes ? full : QByteArray("<row/>");
        test::writeAll(path, "<EtherNetIP_to_Modbus><Modbus_Read>" + row.repeated(c.reads) +
                                 "</Modbus_Read><Modbus_Write>" + row.repeated(c.writes) +
                                 "</Modbus_Write></EtherNetIP_to_Modbus>");
        // Returns a result holding either the count or an error, which is reported if reading
        // fails.
        const auto polls = countModbusPolls(4, path);
        ASSERT_TRUE(polls.ok()) << polls.error().message.toStdString();
        EXPECT_EQ(polls.value(), c.polls);
    }
}

// PROFINET_NB_IN sets the row count and accepts hexadecimal, so 0x20 gives 32. An OUT count, or an
// IN value that does not parse, leaves the 512 used when no ParGen.xml exists.
TEST(DmxDefaultTable, RowsFollowTheChannelCountOfParGen)
{
    struct Case
    {
        const char *parGen;
        int rows;
    };
    const Case cases[] = {
        {nullptr, 512},
        {"<Par_Gen><PROFINET_NB_IN>100</PROFINET_NB_IN></Par_Gen>", 100},
        {"<Par_Gen><PROFINET_NB_IN>0x20</PROFINET_NB_IN></Par_Gen>", 32},
        {"<Par_Gen><PROFINET_NB_OUT>5</PROFINET_NB_OUT></Par_Gen>", 512},
        {"<Par_Gen><PROFINET_NB_IN>many</PROFINET_NB_IN></Par_Gen>", 512},
        // Counts outside one universe are kept to it.
        {"<Par_Gen><PROFINET_NB_IN>100000</PROFINET_NB_IN></Par_Gen>", 512},
        {"<Par_Gen><PROFINET_NB_IN>0</PROFINET_NB_IN></Par_Gen>", 1},
        {"<Par_Gen><PROFINET_NB_IN>-7</PROFINET_NB_IN></Par_Gen>", 1},
    };
    const TextTable texts;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.parGen ? c.parGen : "no ParGen.xml");
        // Each case uses a fresh project of model 22, with its own ParGen.xml or none.
        Project project(22, c.parGen);
        EXPECT_EQ(prepareTable(dmx::dmxDefaultSchema(22), project.state, texts).schema.grids[0].rowCount, c.rows);
    }
}

TEST(DmxDefaultTable, LoadsTheFirstRowsChecksEveryRowAndWritesThemAll)
{
    // Four channels give four rows, while the file below has only two.
    Project project(29, "<Par_Gen><PROFINET_NB_IN>4</PROFINET_NB_IN></Par_Gen>");
    // Row 1 has no Default_Value, and rows 3 and 4 do not exist in the file at all.
    test::writeAll(project.file(dmx::kDmxDefaultFile),
                   "<DMX_Default_Values><Row Default_Value=\"7\" Mnemonic=\"a\"/><Row Mnemonic=\"b\"/>"
                   "</DMX_Default_Values><!--SW_VERSION = 1.000-->");
    const TextTable texts;
    // Loaded through the general project-table loader with the DMX schema of model 29.
    ProjectTable table = loadProjectTable(dmx::dmxDefaultSchema(29), project.state, texts);
    ASSERT_TRUE(table.load.complete());
    const TableGrid &grid = table.data[0];
    // The grid has the channel count of rows, not the file's row count.
    ASSERT_EQ(grid.rowCount(), 4);
    EXPECT_EQ(grid.rowCells(0), (QStringList{QStringLiteral("7"), QStringLiteral("a")}));
    // A missing Default_Value is shown as "0", and a missing Mnemonic as empty.
    EXPECT_EQ(grid.rowCells(1), (QStringList{QStringLiteral("0"), QStringLiteral("b")}));
    EXPECT_EQ(grid.rowCells(3), (QStringList{QStringLiteral("0"), QString()}));
    // The filled-in defaults pass every check, so a freshly loaded table saves without changes.
    EXPECT_FALSE(runChecks(table.prepared.schema, table.data, table.prepared.context));

    // Row index 2 is reported as row 3. Both a blank value and 256 fall outside 0 to 255.
    table.data[0].setCell(2, 0, QString());
    auto failure = runChecks(table.prepared.schema, table.data, table.prepared.context);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, u"Error row 3!! Default Value must be between 0 and 255");
    table.data[0].setCell(2, 0, QStringLiteral("256"));
    failure = runChecks(table.prepared.schema, table.data, table.prepared.context);
    ASSERT_TRUE(failure);
    EXPECT_EQ(failure->message, u"Error row 3!! Default Value must be between 0 and 255");

    // The saved bytes keep "0xFF" as typed and write all four rows, including the two the file did
    // not have.
    table.data[0].setCell(2, 0, QStringLiteral("0xFF"));
    EXPECT_EQ(QString::fromUtf8(tableFileBytes(table.prepared.schema, table.data, QStringLiteral("1.000"))),
              QStringLiteral("<DMX_Default_Values><Row Default_Value=\"7\" Mnemonic=\"a\"/>"
                             "<Row Default_Value=\"0\" Mnemonic=\"b\"/><Row Default_Value=\"0xFF\" Mnemonic=\"\"/>"
                             "<Row Default_Value=\"0\" Mnemonic=\"\"/></DMX_Default_Values>"
                             "<!--SW_VERSION = 1.000-->"));

    // Fewer channels than the file has rows: the first ones show, the rest is told.
    test::writeAll(project.file(QStringLiteral("ParGen.xml")), "<Par_Gen><PROFINET_NB_IN>1</PROFINET_NB_IN></Par_Gen>");
    // ParGen.xml now gives one channel. tableFileBytes only produced bytes, so the table file on
    // disk still has its two original rows.
    table = loadProjectTable(dmx::dmxDefaultSchema(29), project.state, texts);
    EXPECT_EQ(table.data[0].rowCount(), 1);
    EXPECT_EQ(table.data[0].cell(0, 0), u"7");
    // Of the file's two rows, one fits the single channel and the other is reported as not shown.
    EXPECT_EQ(table.load.shortfall.rowsNotShown, 1);
}

} // namespace
