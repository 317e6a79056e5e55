/*
 * Describes the DeviceNet network table: six columns bound to DNETM_Net.xml attributes, per-row
 * range checks of ID and the two byte counts, and one whole-table check that runs the bank limits
 * on the rows in use. networkSchema builds the description once and hands the same instance to
 * every caller.
 */
#include "tables/devicenet/devicenet_network_table.h"

#include "common/number_conversion.h"
#include "tables/devicenet/devicenet_files.h"
#include "tables/devicenet/devicenet_limits.h"
#include "tables/table_grid.h"

namespace tessaro::tables::devicenet {

namespace {

ColumnDescriptor column(ColumnKind kind, const char *attribute, int headerEntry, std::optional<QString> absentText = {})
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = QString::fromLatin1(attribute);
    descriptor.headerEntry = headerEntry;
    // Carried through as given; the two reset columns pass "N".
    descriptor.absentText = std::move(absentText);
    return descriptor;
}

// What the row checks cannot see: the running input and output starts, the limits the
// compile judges the saved file by.
std::optional<QString> bankLimits(const GridSchema &grid, const TableData &data, CheckContext &)
{
    // No grid data means there is nothing to judge.
    if (data.isEmpty())
        return std::nullopt;
    DeviceNetFigures figures;
    const int used = usedRowCount(grid, data.first());
    for (int row = 0; row < used; ++row) {
        // Cells are turned into whole numbers by wholeNumberOrMinusOne; a -1 lies outside every
        // range checkDeviceNetLimits allows.
        const auto number = [&](int column) { return qint64(wholeNumberOrMinusOne(data.first().cell(row, column))); };
        figures.slaves.append({number(ColumnId), number(ColumnNbIn), number(ColumnNbOut)});
    }
    // Only the used rows count here and nothing is mapped, so the only limits that can fail are
    // the MAC IDs, the byte counts and the running starts.
    figures.slaveRows = figures.slaves.size();
    if (const std::optional<Error> failure = checkDeviceNetLimits(figures))
        return failure->message;
    return std::nullopt;
}

TableSchema makeNetworkSchema()
{
    const QString no = QStringLiteral("N");
    GridSchema grid;
    grid.objectName = QStringLiteral("ASG_DNet");
    grid.rowCount = kNetworkRows;
    grid.numberHeaderEntry = 552;
    grid.keyColumn = ColumnId;
    grid.columns = {
        column(ColumnKind::Number, "ID", 553),
        column(ColumnKind::Number, "NB_IN", 554),
        column(ColumnKind::Number, "NB_OUT", 555),
        column(ColumnKind::CheckBox, "Reset_DeviceNet", 955, no),
        column(ColumnKind::CheckBox, "Reset_PROFINET", 956, no),
        column(ColumnKind::Mnemonic, "Mnemonic", 556),
    };
    grid.errorPrefixEntry = 557; // "Error in row "
    grid.checks = {
        rangeCheck(ColumnId, 0, 63, 558),       // "!! ID must be 0 or 63"
        rangeCheck(ColumnNbIn, 0, 65535, 559),  // "!! Number Byte IN must be 0 or 65535"
        rangeCheck(ColumnNbOut, 0, 65535, 560), // "!! Number Byte OUT must be 0 or 65535"
    };

    TableSchema schema;
    schema.fileName = kNetworkFile;
    schema.rootElement = QStringLiteral("DNET_Net");
    schema.grids = {grid};
    schema.tableChecks = {
        [grid](const TableData &data, CheckContext &context) { return bankLimits(grid, data, context); }};
    schema.texts.title = 546;
    schema.texts.caption = 547;
    schema.texts.ok = 548;
    schema.texts.cancel = 549;
    schema.texts.deleteRow = 550;
    schema.texts.insertRow = 551;
    schema.texts.deleteQuestion = 561;
    schema.windowObjectName = QStringLiteral("FDNet");
    return schema;
}

} // namespace

const TableSchema &networkSchema()
{
    // Built on the first call; C++ makes that initialisation happen once even across threads, and
    // every caller shares the result.
    static const TableSchema schema = makeNetworkSchema();
    return schema;
}

} // namespace tessaro::tables::devicenet
