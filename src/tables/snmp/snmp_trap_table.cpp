/*
 * Defines the SNMP access table of SNMP_Trap.xml: a read grid and a write grid of agent objects,
 * each placed by Position, Bit and NumBits in the 1024-byte data area. At each showing,
 * prepareSnmpTable shows or hides On_Command and Conversion by model and map type, resizes the
 * Mnemonic columns and fills the Position lists. checkRow checks each enabled row through a
 * GridLayout, so one function serves both grids. checkDescriptionsDiffer then compares enabled
 * rows across both grids. Rows load through upperCaseCheckBoxes and are numbered by
 * enabledRowIndex.
 */
#include "tables/snmp/snmp_trap_table.h"

#include "common/codes.h"
#include "common/dotted_address.h"
#include "common/number_conversion.h"
#include "lang/text_table.h"
#include "params/pargen_reader.h"
#include "project/workspace.h"
#include "tables/table_checks.h"
#include "tables/table_grid.h"

#include <QSet>

namespace tessaro::tables::snmp {

namespace {

const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

// Per grid: where its columns are, and the entries of its messages.
struct GridLayout
{
    SnmpGrid grid;
    // Column indices into the grid's column list.
    int enable, communityName, type, position, bit, numBits, description, conversion;
    // Text-table entries of checkRow's failure messages.
    int communityEntry, typeEntry, positionEntry, bitEntry, stringBitEntry, intBitsEntry, stringBytesEntry,
        descriptionEntry, conversionEntry;
};

// Aggregate initialisation follows GridLayout's declaration order: the grid, eight column indices,
// then nine message entries. A value in the wrong place points a check at the wrong column or
// message.
constexpr GridLayout kReadLayout{SnmpReadGrid,
                                 ReadEnable,
                                 ReadCommunityName,
                                 ReadType,
                                 ReadPosition,
                                 ReadBit,
                                 ReadNumBits,
                                 ReadDescription,
                                 ReadConversion,
                                 1076,
                                 1061,
                                 1063,
                                 1064,
                                 1065,
                                 1066,
                                 1067,
                                 1077,
                                 1085};
constexpr GridLayout kWriteLayout{SnmpWriteGrid,
                                  WriteEnable,
                                  WriteCommunityName,
                                  WriteType,
                                  WritePosition,
                                  WriteBit,
                                  WriteNumBits,
                                  WriteDescription,
                                  WriteConversion,
                                  1078,
                                  1069,
                                  1070,
                                  1071,
                                  1072,
                                  1073,
                                  1074,
                                  1079,
                                  1086};

// Inclusive range as decimal texts: numberTexts(0, 7) gives the eight texts "0" to "7".
QStringList numberTexts(int first, int last)
{
    QStringList texts;
    texts.reserve(last - first + 1);
    for (int n = first; n <= last; ++n)
        texts.append(QString::number(n));
    return texts;
}

const QStringList &conversionNames()
{
    // Built once. Both grids' Conversion lists share this order, and "None" is also the text of an
    // absent Conversion attribute.
    static const QStringList names = {
        QStringLiteral("None"),        QStringLiteral("Float"),        QStringLiteral("Float * 10"),
        QStringLiteral("Float * 100"), QStringLiteral("Float * 1000"), QStringLiteral("Float / 10"),
        QStringLiteral("Float / 100"), QStringLiteral("Float / 1000"), QStringLiteral("Int * 1000"),
    };
    return names;
}

ColumnDescriptor column(ColumnKind kind, const char *attribute, int headerEntry, int hintEntry,
                        std::optional<QString> absentText = QString())
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = QString::fromLatin1(attribute);
    descriptor.headerEntry = headerEntry;
    descriptor.hintEntry = hintEntry;
    descriptor.absentText = std::move(absentText);
    return descriptor;
}

// Check-box columns take an absent text and a start text. Enable uses "Y" for both, and the
// trigger boxes use "N".
ColumnDescriptor checkBox(const char *attribute, int headerEntry, int hintEntry, const QString &absent,
                          const QString &start)
{
    ColumnDescriptor descriptor = column(ColumnKind::CheckBox, attribute, headerEntry, hintEntry, absent);
    descriptor.startText = start;
    return descriptor;
}

ColumnDescriptor list(const char *attribute, int headerEntry, int hintEntry, QStringList entries,
                      std::optional<QString> absent = QString())
{
    ColumnDescriptor descriptor = column(ColumnKind::List, attribute, headerEntry, hintEntry, std::move(absent));
    descriptor.listEntries = std::move(entries);
    return descriptor;
}

ColumnDescriptor text(ColumnKind kind, const char *attribute, int headerEntry, int hintEntry, int maxLength = 0)
{
    ColumnDescriptor descriptor = column(kind, attribute, headerEntry, hintEntry);
    descriptor.maxLength = maxLength;
    return descriptor;
}

// An editable list: Public and Private are offered, and the text is limited to 15 characters.
ColumnDescriptor communityName(int headerEntry, int hintEntry)
{
    ColumnDescriptor descriptor =
        list("Community_Name", headerEntry, hintEntry, {QStringLiteral("Public"), QStringLiteral("Private")});
    descriptor.editableList = true;
    descriptor.maxLength = 15;
    return descriptor;
}

// A cell of only spaces counts as not selected.
bool isSelected(const QString &cell)
{
    return !cell.trimmed().isEmpty();
}

RowFailure failure(int suffixEntry, int column)
{
    RowFailure result;
    result.suffixEntry = suffixEntry;
    result.column = column;
    return result;
}

// The checks of one enabled row, in their order; a disabled row passes.
std::optional<RowFailure> checkRow(const GridLayout &layout, const TableGrid &grid, int row, CheckContext &context)
{
    auto cell = [&grid, row](int column) -> const QString & { return grid.cell(row, column); };
    // Disabled rows pass without any check; a row is enabled when its Enable cell is "Y" in any
    // case.
    if (!isEnabledCell(cell(layout.enable)))
        return std::nullopt;
    const bool read = layout.grid == SnmpReadGrid;
    if (!isPlainName(cell(layout.communityName)))
        return failure(layout.communityEntry, layout.communityName);
    if (!isSelected(cell(layout.type)))
        return failure(layout.typeEntry, layout.type);
    const bool isInt = isIntType(cell(layout.type));
    // Only the read grid has On_Timer, Time and IP_Address, so those checks use the Read columns
    // directly and run for that grid only. Time must be 1 to 1000000000 when On_Timer is ticked,
    // so a text that wholeNumberOrMinusOne turns into -1 fails.
    if (read && isEnabledCell(cell(ReadOnTimer))) {
        const qint32 time = wholeNumberOrMinusOne(cell(ReadTime));
        if (time < 1 || time > 1000000000)
            return failure(1062, ReadTime);
    }
    if (!isSelected(cell(layout.position)))
        return failure(layout.positionEntry, layout.position);
    if (!isSelected(cell(layout.bit)))
        return failure(layout.bitEntry, layout.bit);
    // An empty Bit has already failed above. A String object must start at bit 0.
    const qint32 bit = wholeNumberOrMinusOne(cell(layout.bit));
    if (!isInt && bit != 0)
        return failure(layout.stringBitEntry, layout.bit);
    // NumBits counts bits for Int (1 to 64) and bytes for String (1 to 16).
    const qint32 numBits = wholeNumberOrMinusOne(cell(layout.numBits));
    if (isInt && (numBits < 1 || numBits > 64))
        return failure(layout.intBitsEntry, layout.numBits);
    if (!isInt && (numBits < 1 || numBits > 16))
        return failure(layout.stringBytesEntry, layout.numBits);
    // The device reads an object from the 1024-byte data area; one that runs past its end
    // would read or overwrite memory behind it.
    const std::optional<qint64> last = snmpLastByte(isInt, wholeNumberOrMinusOne(cell(layout.position)), bit, numBits);
    // A negative position, bit or count gives no last byte and fails as an overflow on the
    // Position column. Example: Int at Position 1020, Bit 3, NumBits 16 ends at 1020 + 18 / 8 =
    // 1022 and passes, while Position 1022 ends at 1024 and fails. A String of 16 bytes at 1010
    // ends at 1025 and fails.
    if (!last || *last >= kSnmpDataAreaBytes) {
        RowFailure area;
        area.suffixText = snmpAreaOverflowText(layout.grid);
        area.column = layout.position;
        return area;
    }
    if (!isPlainName(cell(layout.description), true))
        return failure(layout.descriptionEntry, layout.description);
    if (read && !DottedAddress::parse(cell(ReadIpAddress)).valid)
        return failure(1068, ReadIpAddress);
    // Conversion must be chosen only where this showing shows the column; a hidden column's cell
    // is not checked.
    if (context.columnShown(layout.grid, layout.conversion) && !isSelected(cell(layout.conversion)))
        return failure(layout.conversionEntry, layout.conversion);
    return std::nullopt;
}

// Descriptions name the objects of the agent, so they must all differ across both lists.
std::optional<QString> checkDescriptionsDiffer(const TableSchema &schema, const TableData &data, CheckContext &context)
{
    // One set serves both grids and is filled from the read grid first. The comparison is exact,
    // so descriptions that differ only in case pass.
    QSet<QString> seen;
    const GridLayout *layouts[] = {&kReadLayout, &kWriteLayout};
    for (const GridLayout *layout : layouts) {
        if (layout->grid >= data.size())
            continue;
        const TableGrid &grid = data.at(layout->grid);
        // Only rows up to usedRowCount are scanned and disabled rows are skipped, so a duplicate
        // in a disabled row does not fail.
        const int used = usedRowCount(schema.grids.at(layout->grid), grid);
        for (int row = 0; row < used; ++row) {
            if (!isEnabledCell(grid.cell(row, layout->enable)))
                continue;
            const QString &description = grid.cell(row, layout->description);
            // Without a text table the failure is still reported, as an empty message rather than
            // nullopt.
            if (seen.contains(description))
                return context.texts ? context.texts->text(1080) : QString();
            seen.insert(description);
        }
    }
    return std::nullopt;
}

// The compile and the checks read the check boxes in any case; the grid ticks only "Y", so
// a hand-written "y" is shown as the tick it stands for.
void upperCaseCheckBoxes(RowAttributes &attributes)
{
    // Only the exact texts "y" and "n" are raised to upper case; other texts, such as "yes", stay
    // as they are.
    for (const char *name : {"Enable", "On_Change", "On_Command", "On_Timer"}) {
        const QString attribute = QString::fromLatin1(name);
        if (!attributes.contains(attribute))
            continue;
        const QString value = attributes.value(attribute);
        if (value == u"y" || value == u"n")
            attributes.set(attribute, value.toUpper());
    }
}

// Column 0: enabled rows carry 1, 2, 3 ... in grid order (their index in the agent's table),
// disabled rows nothing.
QStringList enabledRowIndex(const TableGrid &grid)
{
    QStringList labels;
    labels.reserve(grid.rowCount());
    int next = 1;
    // Example: Enable cells Y, N, y give labels "1", "", "2", since isEnabledCell ignores case.
    // Column 0 is Enable in both grids.
    for (int row = 0; row < grid.rowCount(); ++row)
        labels.append(isEnabledCell(grid.cell(row, 0)) ? QString::number(next++) : QString());
    return labels;
}

// Widths that show each header whole and the longest text a cell takes (15 characters, a
// dotted address, "Float * 1000"); the Mnemonic widths are set by each showing.
void setWidths(QList<ColumnDescriptor> &columns, std::initializer_list<int> widths)
{
    // Widths go to the columns from 0 in order. Each grid passes one width fewer than it has
    // columns, leaving the final Mnemonic column to prepareSnmpTable.
    int column = 0;
    for (const int width : widths)
        columns[column++].width = width;
}

GridSchema readGrid()
{
    GridSchema grid;
    grid.groupElement = kSnmpReadGroup;
    grid.objectName = QStringLiteral("ASG_SNMP_Read");
    grid.tabEntry = 1008;
    grid.rowCount = kSnmpTrapRows;
    grid.numberHeaderEntry = 1016;
    // This list's order must agree with the Read constants that checkRow and prepareSnmpTable
    // index it by. Position starts with no entries until a showing fills it with the data-area
    // offsets.
    grid.keyColumn = ReadCommunityName;
    grid.errorPrefixEntry = 1060;
    grid.columns = {
        checkBox("Enable", 1017, 1039, kYes, kYes),
        communityName(1018, 1040),
        list("Type", 1019, 1041, {QStringLiteral("Int"), QStringLiteral("String")}),
        checkBox("On_Change", 1020, 1042, kNo, kNo),
        checkBox("On_Command", 1021, 1043, kNo, kNo),
        checkBox("On_Timer", 1022, 1044, kNo, kNo),
        text(ColumnKind::Number, "Time", 1023, 1045),
        list("Position", 1024, 1046, {}),
        list("Bit", 1025, 1047, numberTexts(0, 7)),
        text(ColumnKind::Number, "NumBits", 1026, 1048),
        text(ColumnKind::Mnemonic, "Description", 1027, 1049, 15),
        text(ColumnKind::Mnemonic, "IP_Address", 1028, 1050),
        list("Conversion", 1081, 1083, conversionNames(), QStringLiteral("None")),
        text(ColumnKind::Mnemonic, "Mnemonic", 1029, 1051),
    };
    setWidths(grid.columns, {62, 130, 60, 88, 70, 76, 80, 68, 70, 112, 108, 110, 96});
    // Every row goes through checkRow with the read layout, so checkRow's order decides which
    // failure appears first.
    grid.checks = {
        [](const TableGrid &g, int row, CheckContext &context) { return checkRow(kReadLayout, g, row, context); }};
    grid.rowLabels = enabledRowIndex;
    grid.loadRow = upperCaseCheckBoxes;
    return grid;
}

GridSchema writeGrid()
{
    GridSchema grid;
    grid.groupElement = kSnmpWriteGroup;
    grid.objectName = QStringLiteral("ASG_SNMP_Write");
    grid.tabEntry = 1009;
    grid.rowCount = kSnmpTrapRows;
    grid.numberHeaderEntry = 1030;
    grid.keyColumn = WriteCommunityName;
    grid.errorPrefixEntry = 1060;
    // Write rows have no trigger boxes, Time or IP_Address, and this order must agree with the
    // Write constants.
    grid.columns = {
        checkBox("Enable", 1031, 1052, kYes, kYes),
        communityName(1032, 1053),
        list("Type", 1033, 1054, {QStringLiteral("Int"), QStringLiteral("String")}),
        list("Position", 1034, 1055, {}),
        list("Bit", 1035, 1056, numberTexts(0, 7)),
        text(ColumnKind::Number, "NumBits", 1036, 1057),
        text(ColumnKind::Mnemonic, "Description", 1037, 1058, 15),
        list("Conversion", 1082, 1084, conversionNames(), QStringLiteral("None")),
        text(ColumnKind::Mnemonic, "Mnemonic", 1038, 1059),
    };
    setWidths(grid.columns, {62, 130, 60, 68, 70, 112, 108, 96});
    grid.checks = {
        [](const TableGrid &g, int row, CheckContext &context) { return checkRow(kWriteLayout, g, row, context); }};
    grid.rowLabels = enabledRowIndex;
    grid.loadRow = upperCaseCheckBoxes;
    return grid;
}

// What each showing sets from the project: the optional columns, the Mnemonic widths that
// take up the room they leave, and the Position lists of the data area.
void prepareSnmpTable(ModelType type, TableSchema &shown, const ProjectState &project)
{
    // Only types 17, 18 and 19 read the map type from ParGen.xml; every other type is treated as
    // map type 1.
    const bool mapDependent = type == 17 || type == 18 || type == 19;
    const SnmpColumnVisibility visibility = snmpColumnVisibility(type, mapDependent ? snmpTableMapType(project) : 1);
    QList<ColumnDescriptor> &read = shown.grids[SnmpReadGrid].columns;
    QList<ColumnDescriptor> &write = shown.grids[SnmpWriteGrid].columns;
    read[ReadOnCommand].visible = visibility.onCommand;
    read[ReadConversion].visible = visibility.conversion;
    write[WriteConversion].visible = visibility.conversion;
    // The Mnemonic column takes the room the optional columns leave. The read grid's Mnemonic is
    // 180 with Conversion, 230 with On_Command alone and 280 with neither; the write grid's is 500
    // or 600.
    read[ReadMnemonic].width = visibility.conversion ? 180 : (visibility.onCommand ? 230 : 280);
    write[WriteMnemonic].width = visibility.conversion ? 500 : 600;
    const QStringList positions = numberTexts(0, kSnmpDataAreaBytes - 1);
    read[ReadPosition].listEntries = positions;
    write[WritePosition].listEntries = positions;
}

} // namespace

bool hasSnmpAccessTable(ModelType type)
{
    // The model types listed here keep the file's own version; snmpTrapSchema sets swVersion only
    // for the others.
    static const QList<ModelType> models = {15, 16, 17, 18, 19, 20, 30, 32, 1018};
    return models.contains(type);
}

int snmpTableMapType(const ProjectState &project)
{
    const auto reader = ParGenReader::load(projectFile(project, QStringLiteral("ParGen.xml")));
    // Returns map type 1 when ParGen.xml cannot be loaded, does not exist or has no root. A loaded
    // file without SNMP_MapType gives the 0 passed as its default.
    if (!reader || !reader->fileExists() || !reader->hasRoot())
        return 1;
    return reader->integer(QStringLiteral("SNMP_MapType"), 0);
}

SnmpColumnVisibility snmpColumnVisibility(ModelType type, int mapType)
{
    // Type 17 sets the first value always and the second on map type 1. Types 18 and 19 set only
    // the second, on map type 1. Types 30 and 1018 set only the second, type 20 neither, and any
    // other type only the first.
    switch (type) {
    case 17:
        return {true, mapType == 1};
    case 18:
    case 19:
        return {false, mapType == 1};
    case 30:
    case 1018:
        return {false, true};
    case 20:
        return {false, false};
    default:
        return {true, false};
    }
}

bool isEnabledCell(const QString &text)
{
    // Only "Y" in any case counts as enabled; "yes" or "1" do not.
    return text.compare(kYes, Qt::CaseInsensitive) == 0;
}

bool isIntType(const QString &text)
{
    // Anything other than "Int" in any case, empty included, is treated as String by the checks.
    return text.compare(QLatin1String("INT"), Qt::CaseInsensitive) == 0;
}

std::optional<qint64> snmpLastByte(bool isInt, qint64 position, qint64 bit, qint64 numBits)
{
    // Negative inputs, such as the -1 of an unreadable cell, give nullopt.
    if (position < 0 || bit < 0 || numBits < 0)
        return std::nullopt;
    // An Int object spans bits from bit 0 of Position, so its last byte is Position + (Bit +
    // NumBits - 1) / 8; a String object spans NumBits bytes. Example: Int at Position 10, Bit 7,
    // NumBits 2 ends at 10 + 8 / 8 = 11.
    return isInt ? position + (bit + numBits - 1) / 8 : position + numBits - 1;
}

QString snmpAreaOverflowText(SnmpGrid grid)
{
    // The grid name goes into the message, and checkRow uses this text as the failure's suffix in
    // place of a text-table entry.
    return QStringLiteral("!! [SNMP %1] Position plus Num Bits/Bytes must stay within the 1024 bytes of the data area")
        .arg(grid == SnmpReadGrid ? QStringLiteral("Read") : QStringLiteral("Write"));
}

TableSchema snmpTrapSchema(ModelType type)
{
    TableSchema schema;
    schema.fileName = kSnmpTrapFile;
    schema.rootElement = kSnmpTrapRoot;
    // The models that edit the file write their own version; any other writes the table's.
    if (!hasSnmpAccessTable(type))
        schema.swVersion = QStringLiteral("1.202");
    schema.grids = {readGrid(), writeGrid()};
    // Runs only when the context carries a schema; otherwise this check passes.
    schema.tableChecks = {[](const TableData &data, CheckContext &context) -> std::optional<QString> {
        return context.schema ? checkDescriptionsDiffer(*context.schema, data, context) : std::nullopt;
    }};
    schema.prepare = [type](TableSchema &shown, CheckContext &, const ProjectState &project) {
        prepareSnmpTable(type, shown, project);
    };
    schema.texts.title = 1000;
    schema.texts.caption = 1001;
    schema.texts.ok = 1002;
    schema.texts.cancel = 1003;
    schema.texts.deleteRow = 1004;
    schema.texts.insertRow = 1005;
    schema.texts.copyRow = 1006;
    schema.texts.pasteRow = 1007;
    schema.texts.deleteQuestion = 1075;
    schema.texts.okHint = 1010;
    schema.texts.cancelHint = 1011;
    schema.texts.deleteRowHint = 1012;
    schema.texts.insertRowHint = 1013;
    schema.texts.copyRowHint = 1014;
    schema.texts.pasteRowHint = 1015;
    schema.copyPaste = true;
    schema.useGridKeySettings = true;
    schema.clientWidth = 1256;
    schema.windowObjectName = QStringLiteral("FSNMP_Trap_Access");
    return schema;
}

} // namespace tessaro::tables::snmp
