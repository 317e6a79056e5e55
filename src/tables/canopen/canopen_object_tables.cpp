#include "tables/canopen/canopen_tables.h"

#include "common/number_conversion.h"
#include "params/pargen_reader.h"
#include "tables/table_checks.h"
#include "tables/table_grid.h"

namespace tessaro::tables::canopen {

namespace {

ColumnDescriptor column(ColumnKind kind, const QString &attribute, int headerEntry)
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = attribute;
    descriptor.headerEntry = headerEntry;
    return descriptor; // absentText stays nullopt: every attribute of these files is required
}

ColumnDescriptor number(const char *attribute, int headerEntry)
{
    return column(ColumnKind::Number, QString::fromLatin1(attribute), headerEntry);
}

// Each grid's data bytes lie in one of the two PROFINET areas.
enum class Area { Input, Output };

const QString &limitOf(Area area)
{
    return area == Area::Input ? kInputLimit : kOutputLimit;
}

// Both area sizes are read each time the table is shown or checked; a missing or unreadable
// ParGen.xml, or a missing key, leaves 1440 bytes.
void prepareAreas(TableSchema &, CheckContext &context, const ProjectState &project)
{
    qint32 in = kDefaultAreaBytes;
    qint32 out = kDefaultAreaBytes;
    if (auto parGen = ParGenReader::load(projectFile(project, QStringLiteral("ParGen.xml")))) {
        in = parGen->integer(QStringLiteral("PROFINET_NB_IN"), kDefaultAreaBytes);
        out = parGen->integer(QStringLiteral("PROFINET_NB_OUT"), kDefaultAreaBytes);
    }
    context.limits.insert(kInputLimit, in - 1);
    context.limits.insert(kOutputLimit, out - 1);
}

RowCheck failsWith(int column, int suffixEntry, std::function<bool(qint32)> passes)
{
    return [=](const TableGrid &grid, int row, CheckContext &) -> std::optional<RowFailure> {
        if (passes(wholeNumberOrMinusOne(grid.cell(row, column))))
            return std::nullopt;
        RowFailure failure;
        failure.suffixEntry = suffixEntry;
        failure.column = column;
        return failure;
    };
}

// The object sizes the SDO tables know.
RowCheck byteCountCheck(int column, int suffixEntry)
{
    return failsWith(column, suffixEntry, [](qint32 value) { return value == 1 || value == 2 || value == 4; });
}

// The dictionary ranges the gateway keeps for its PDO data objects.
RowCheck outsidePdoObjectsCheck(int column, int suffixEntry)
{
    return failsWith(column, suffixEntry, [](qint32 value) {
        return !(value >= 0x7000 && value <= 0x701D) && !(value >= 0x7050 && value <= 0x706D);
    });
}

// The address of data byte `byte` (1-based), checked only when the row's size column says the
// object has that byte; addresses beyond the size are neither checked nor used.
RowCheck addressCheck(int addressColumn, int byte, int sizeColumn, Area area, int suffixEntry)
{
    const RowCheck inArea = rangeCheck(addressColumn, 0, limitOf(area), suffixEntry);
    return [=](const TableGrid &grid, int row, CheckContext &context) -> std::optional<RowFailure> {
        if (wholeNumberOrMinusOne(grid.cell(row, sizeColumn)) < byte)
            return std::nullopt;
        return inArea(grid, row, context);
    };
}

// SDO addresses: byte 1 always, byte 2 from two bytes on, bytes 3 and 4 for four bytes.
QList<RowCheck> sdoAddressChecks(int firstAddressColumn, int sizeColumn, Area area, int firstEntry)
{
    static constexpr int neededFrom[] = {0, 2, 4, 4};
    QList<RowCheck> checks;
    for (int b = 0; b < 4; ++b)
        checks << addressCheck(firstAddressColumn + b, neededFrom[b], sizeColumn, area, firstEntry + b);
    return checks;
}

// Address_B1 ... Address_B<count>; the eight short PDO address columns are kept narrow so that
// the whole PDO with its time shows in the window's 798 pixels.
QList<ColumnDescriptor> addressColumns(int count, int firstHeader, int width = 0)
{
    QList<ColumnDescriptor> columns;
    for (int b = 1; b <= count; ++b) {
        columns << column(ColumnKind::Number, QStringLiteral("Address_B%1").arg(b), firstHeader + b - 1);
        columns.last().width = width;
    }
    return columns;
}

// What the three windows share: two tabs, key column 1 with blanks counting as empty, no
// SW_VERSION comment, no copy and paste, 798 pixels wide.
GridSchema objectGrid(const char *group, const char *objectName, int tabEntry, int rowCount, int numberHeader,
                      int errorPrefix)
{
    GridSchema grid;
    grid.groupElement = QString::fromLatin1(group);
    grid.objectName = QString::fromLatin1(objectName);
    grid.tabEntry = tabEntry;
    grid.rowCount = rowCount;
    grid.numberHeaderEntry = numberHeader;
    grid.keyColumn = 0;
    grid.blankKeyIsEmpty = true;
    grid.errorPrefixEntry = errorPrefix;
    return grid;
}

TableSchema objectTable(const QString &fileName, QList<GridSchema> grids, int firstTextEntry, const char *window)
{
    TableSchema schema;
    schema.fileName = fileName;
    schema.rootElement = QStringLiteral("EtherNetIP_to_SDO_CANopen");
    schema.swVersionComment = false;
    schema.grids = std::move(grids);
    schema.prepare = &prepareAreas;
    schema.texts.title = firstTextEntry;
    schema.texts.caption = firstTextEntry + 1;
    schema.texts.ok = firstTextEntry + 2;
    schema.texts.cancel = firstTextEntry + 3;
    schema.texts.deleteRow = firstTextEntry + 4;
    schema.texts.insertRow = firstTextEntry + 5;
    schema.copyPaste = false;
    schema.clientWidth = 798;
    schema.windowObjectName = QString::fromLatin1(window);
    return schema;
}

GridSchema sdoServerGrid(bool write)
{
    // Entries: tab 508/509, headers from 510/519, suffixes from 529/537.
    const int header = write ? 519 : 510;
    const int suffix = write ? 537 : 529;
    GridSchema grid =
        objectGrid(write ? "SDO_Write" : "SDO_Read", write ? "ASG_SDO_Server_Write" : "ASG_SDO_Server_Read",
                   write ? 509 : 508, kSdoServerRows, header, 528);
    grid.columns << number("Index", header + 1) << number("SubIndex", header + 2) << number("NByte", header + 3)
                 << addressColumns(4, header + 4)
                 << column(ColumnKind::Mnemonic, QStringLiteral("Mnemonic"), header + 8);
    grid.checks << rangeCheck(ServerIndex, 0x2000, 0x7FFF, suffix)
                // The Write tab's entry 538 reads "[SDO in Read]" like 530; the text is kept.
                << outsidePdoObjectsCheck(ServerIndex, suffix + 1) << rangeCheck(ServerSubIndex, 0, 255, suffix + 2)
                << byteCountCheck(ServerNByte, suffix + 3)
                << sdoAddressChecks(ServerAddressB1, ServerNByte, write ? Area::Output : Area::Input, suffix + 4);
    return grid;
}

GridSchema sdoClientGrid(bool write)
{
    // Entries: tab 457/458, headers from 459/470, suffixes from 483/492.
    const int header = write ? 470 : 459;
    const int suffix = write ? 492 : 483;
    GridSchema grid =
        objectGrid(write ? "SDO_Write" : "SDO_Read", write ? "ASG_SDO_Client_Write" : "ASG_SDO_Client_Read",
                   write ? 458 : 457, kSdoClientRows, header, 482);
    grid.columns << number("Device_ID", header + 1) << number("Index", header + 2) << number("SubIndex", header + 3)
                 << number("NByte", header + 4) << number("Poll_Time", header + 5);
    int next = header + 6;
    if (write)
        grid.columns << column(ColumnKind::CheckBox, QStringLiteral("On_Change"), next++);
    grid.columns << addressColumns(4, next) << column(ColumnKind::Mnemonic, QStringLiteral("Mnemonic"), next + 4);
    // Reads poll at least every millisecond; a write poll time of 0 writes on change only.
    grid.checks << rangeCheck(ClientDeviceId, 1, 127, suffix) << rangeCheck(ClientIndex, 0x1000, 0xFFFF, suffix + 1)
                << rangeCheck(ClientSubIndex, 0, 255, suffix + 2) << byteCountCheck(ClientNByte, suffix + 3)
                << rangeCheck(ClientPollTime, write ? 0 : 1, 100000000, suffix + 4)
                << sdoAddressChecks(clientAddressColumn(write ? 1 : 0), ClientNByte, write ? Area::Input : Area::Output,
                                    suffix + 5);
    return grid;
}

GridSchema pdoGrid(bool transmit)
{
    // Entries: tab 398/399, headers from 400/413, suffixes from 428/439.
    const int header = transmit ? 413 : 400;
    const int suffix = transmit ? 439 : 428;
    const Area area = transmit ? Area::Input : Area::Output;
    GridSchema grid =
        objectGrid(transmit ? "Transmit_PDO" : "Receive_PDO", transmit ? "ASG_Transmit_PDO" : "ASG_Receive_PDO",
                   transmit ? 399 : 398, kPdoRows, header, 427);
    grid.columns << number("COB-ID", header + 1) << number("Dimension", header + 2) << addressColumns(8, header + 3, 58)
                 << number(transmit ? "Send_Time" : "TimeOut", header + 11);
    if (transmit)
        grid.columns << column(ColumnKind::CheckBox, QStringLiteral("On_Change"), header + 12);
    grid.columns << column(ColumnKind::Mnemonic, QStringLiteral("Mnemonic"), header + (transmit ? 13 : 12));
    grid.checks << rangeCheck(PdoCobId, 0, 0x7FF, suffix) << rangeCheck(PdoDimension, 1, 8, suffix + 1);
    for (int b = 0; b < 8; ++b)
        grid.checks << addressCheck(PdoAddressB1 + b, b + 1, PdoDimension, area, suffix + 2 + b);
    grid.checks << rangeCheck(PdoTime, 0, 100000000, suffix + 10);
    return grid;
}

} // namespace

TableSchema sdoServerSchema(ModelType)
{
    TableSchema schema =
        objectTable(kSdoServerFile, {sdoServerGrid(false), sdoServerGrid(true)}, 502, "FSDO_Server_CANopen");
    schema.texts.deleteQuestion = 545;
    return schema;
}

TableSchema sdoClientSchema(ModelType)
{
    TableSchema schema =
        objectTable(kSdoClientFile, {sdoClientGrid(false), sdoClientGrid(true)}, 451, "FSDO_Client_CANopen");
    schema.texts.deleteQuestion = 501;
    return schema;
}

TableSchema pdoSchema(ModelType)
{
    TableSchema schema = objectTable(kPdoFile, {pdoGrid(false), pdoGrid(true)}, 392, "FPDO_CANopen");
    schema.texts.deleteQuestion = 450;
    return schema;
}

} // namespace tessaro::tables::canopen
