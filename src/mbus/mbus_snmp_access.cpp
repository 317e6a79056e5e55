/*
 * Builds and reads back the grid of SNMP trap settings for model type 21. snmpAccessRows lays the
 * network out and turns each published state, identification number and variable of a stored node
 * into one row of cell texts, keyed by the hidden node and variable indexes. snmpAccessData wraps
 * such rows into one grid, checkSnmpAccessRows runs the schema's row and table checks on it, and
 * applySnmpAccessRows writes the edited cells back into the NS, IN or Var settings that the hidden
 * indexes name. The schema is built once on first use and shared by the window and the checks.
 */
#include "mbus/mbus_snmp_access.h"

#include "common/codes.h"
#include "common/dotted_address.h"
#include "common/number_conversion.h"
#include "lang/text_table.h"
#include "mbus/mbus_layout.h"
#include "tables/table_checks.h"
#include "tables/table_grid.h"

#include <QSet>

namespace tessaro::mbus {

namespace {

using tables::ColumnDescriptor;
using tables::ColumnKind;
using tables::RowFailure;
using tables::TableGrid;

// Check-box cell texts; isTicked trims and uppercases before comparing with kYes, so "y" and " Y "
// count as ticked and any other text as not ticked.
const QString kYes = QStringLiteral("Y");
const QString kNo = QStringLiteral("N");

// The header and hint are entries of the text table, looked up by number; absentText is always set
// to a null QString here.
ColumnDescriptor column(ColumnKind kind, int header, int hint, int maxLength = 0)
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.headerEntry = header;
    descriptor.hintEntry = hint;
    descriptor.maxLength = maxLength;
    descriptor.absentText = QString();
    return descriptor;
}

bool isTicked(const QString &cell)
{
    return cell.trimmed().toUpper() == kYes;
}

// Always returns a value, so each check calls it only on its failing path; suffixEntry is the text
// entry of the message and column the cell it points at.
std::optional<RowFailure> failure(int suffixEntry, int columnIndex)
{
    RowFailure result;
    result.suffixEntry = suffixEntry;
    result.column = columnIndex;
    return result;
}

// Every number set here is a text table entry: 1900 to 1905 for the window, 1906 to 1932 for
// headers and hints, 1933 as the error prefix, 1934 to 1938 for the check messages.
tables::TableSchema makeSchema()
{
    namespace c = snmp_column;
    tables::TableSchema schema;
    schema.swVersionComment = false;
    schema.windowObjectName = QStringLiteral("TFSNMP_Trap_Access_MBus");
    schema.texts.title = 1900;
    schema.texts.caption = 1901;
    schema.texts.ok = 1902;
    schema.texts.cancel = 1903;
    schema.texts.okHint = 1904;
    schema.texts.cancelHint = 1905;
    // The rows are the network's objects: none is added or removed here.
    schema.rowOperations = false;
    schema.clientWidth = 1290;

    tables::GridSchema grid;
    grid.objectName = QStringLiteral("ASG_SNMP_MBus");
    grid.numberHeaderEntry = 1906;
    grid.keyColumn = c::NodeIndex;
    grid.errorPrefixEntry = 1933;
    grid.columns.resize(c::Count);
    grid.columns[c::NodeIndex] = column(ColumnKind::Hidden, 1907, 1920);
    grid.columns[c::VariableIndex] = column(ColumnKind::Hidden, 1908, 1921);
    grid.columns[c::Node] = column(ColumnKind::ReadOnly, 1909, 1922);
    grid.columns[c::Variable] = column(ColumnKind::ReadOnly, 1910, 1923);
    // The list offers "Public" and "Private", but with editableList set other text can be entered;
    // the first row check still demands a plain name.
    grid.columns[c::CommunityName] = column(ColumnKind::List, 1911, 1924, kSnmpNameLength);
    grid.columns[c::CommunityName].listEntries = {QStringLiteral("Public"), QStringLiteral("Private")};
    grid.columns[c::CommunityName].editableList = true;
    grid.columns[c::Type] = column(ColumnKind::List, 1912, 1925);
    grid.columns[c::Type].listEntries = {QStringLiteral("Int"), QStringLiteral("String")};
    // Hidden, yet its cell carries the stored value through the grid, and takeBack reads it back,
    // so OnChange survives an edit as it came in.
    grid.columns[c::OnChange] = column(ColumnKind::Hidden, 1913, 1926);
    grid.columns[c::OnTimer] = column(ColumnKind::CheckBox, 1914, 1927);
    grid.columns[c::Time] = column(ColumnKind::Number, 1915, 1928);
    // The size of each object is the network's; it is not taken back.
    grid.columns[c::NumBits] = column(ColumnKind::ReadOnly, 1916, 1929);
    grid.columns[c::Description] = column(ColumnKind::Mnemonic, 1917, 1930, kSnmpNameLength);
    grid.columns[c::IpAddress] = column(ColumnKind::Mnemonic, 1918, 1931);
    grid.columns[c::Mnemonic] = column(ColumnKind::Mnemonic, 1919, 1932);
    const std::pair<int, int> widths[] = {
        {c::Node, 180}, {c::Variable, 170}, {c::CommunityName, 130}, {c::Type, 70},       {c::OnTimer, 70},
        {c::Time, 80},  {c::NumBits, 110},  {c::Description, 140},   {c::IpAddress, 120}, {c::Mnemonic, 140}};
    for (const auto &[index, width] : widths)
        grid.columns[index].width = width;

    // Each check returns nullopt when its row passes; runChecks reports the first failure found.
    grid.checks = {
        [](const TableGrid &g, int row, tables::CheckContext &) -> std::optional<RowFailure> {
            if (isPlainName(g.cell(row, c::CommunityName)))
                return std::nullopt;
            return failure(1934, c::CommunityName);
        },
        [](const TableGrid &g, int row, tables::CheckContext &) -> std::optional<RowFailure> {
            // The time is checked only when On Timer is ticked; wholeNumberOrMinusOne gives -1 for
            // text that is not a whole number, so "abc" and "0" fail and "60" passes.
            if (!isTicked(g.cell(row, c::OnTimer)))
                return std::nullopt;
            const qint32 time = wholeNumberOrMinusOne(g.cell(row, c::Time));
            if (time >= 1 && time <= 1000000000)
                return std::nullopt;
            return failure(1935, c::Time);
        },
        [](const TableGrid &g, int row, tables::CheckContext &) -> std::optional<RowFailure> {
            if (isPlainName(g.cell(row, c::Description), true))
                return std::nullopt;
            return failure(1936, c::Description);
        },
        [](const TableGrid &g, int row, tables::CheckContext &) -> std::optional<RowFailure> {
            if (DottedAddress::parse(g.cell(row, c::IpAddress)).valid)
                return std::nullopt;
            return failure(1937, c::IpAddress);
        },
    };
    schema.grids = {grid};
    // The device keeps the first 15 characters, so two names that differ only behind them
    // would name the same object.
    schema.tableChecks = {[](const tables::TableData &data, tables::CheckContext &context) -> std::optional<QString> {
        // Only the used rows are compared, as counted by the grid of the shared schema;
        // snmpAccessSchema is called at check time, when the static built here already exists.
        if (data.isEmpty())
            return std::nullopt;
        const TableGrid &g = data.first();
        const int used = tables::usedRowCount(snmpAccessSchema().grids.first(), g);
        QSet<QString> seen;
        for (int row = 0; row < used; ++row) {
            // Descriptions are cut to 15 characters before the comparison: "Meter1Temperature1"
            // and "Meter1Temperature2" both become "Meter1Temperatu" and fail.
            const QString stored = g.cell(row, c::Description).left(kSnmpNameLength);
            // Without a text table the message is an empty string, but the check still fails
            // because the optional holds a value.
            if (seen.contains(stored))
                return context.texts ? context.texts->text(1938) : QString();
            seen.insert(stored);
        }
        return std::nullopt;
    }};
    return schema;
}

QString nodeCellText(const TNodo &node)
{
    // A node on primary address 5 named "Boiler" gives "ID Pri : 5 - Boiler".
    const QString id = node.usesSecondaryId() ? QStringLiteral("ID Sec : ") + QString::number(node.Node_ID_Secondary)
                                              : QStringLiteral("ID Pri : ") + QString::number(node.Node_ID_Primary);
    return id + QStringLiteral(" - ") + node.Description;
}

// Type is always written as "String", whatever the settings hold; an empty description is replaced
// by defaultDescription, which snmpAccessRows builds from the node's description plus a suffix,
// e.g. "Boiler" gives "BoilerNodeState".
QStringList rowCells(int nodeIndex, int variableIndex, const QString &nodeText, const QString &variableText,
                     const QString &numBits, const TrapSettings &trap, const QString &defaultDescription)
{
    QStringList cells(snmp_column::Count);
    cells[snmp_column::NodeIndex] = QString::number(nodeIndex);
    cells[snmp_column::VariableIndex] = QString::number(variableIndex);
    cells[snmp_column::Node] = nodeText;
    cells[snmp_column::Variable] = variableText;
    cells[snmp_column::CommunityName] = trap.CommName;
    cells[snmp_column::Type] = QStringLiteral("String");
    cells[snmp_column::OnChange] = trap.OnChange ? kYes : kNo;
    cells[snmp_column::OnTimer] = trap.OnTimer ? kYes : kNo;
    cells[snmp_column::Time] = QString::number(trap.Timer);
    cells[snmp_column::NumBits] = numBits;
    cells[snmp_column::Description] = trap.Desc.isEmpty() ? defaultDescription : trap.Desc;
    cells[snmp_column::IpAddress] = trap.IP_Add;
    cells[snmp_column::Mnemonic] = trap.Mnemonic;
    return cells;
}

// Reads every column but Type and NumBits; a Time cell that is not a whole number gives 0, and a
// row shorter than Count gives empty texts for the missing cells.
void takeBack(TrapSettings &trap, const QStringList &cells)
{
    trap.CommName = cells.value(snmp_column::CommunityName);
    trap.OnChange = isTicked(cells.value(snmp_column::OnChange));
    trap.OnTimer = isTicked(cells.value(snmp_column::OnTimer));
    trap.Timer = parseWholeNumber(cells.value(snmp_column::Time)).value_or(0);
    trap.Desc = cells.value(snmp_column::Description);
    trap.IP_Add = cells.value(snmp_column::IpAddress);
    trap.Mnemonic = cells.value(snmp_column::Mnemonic);
}

} // namespace

const tables::TableSchema &snmpAccessSchema()
{
    // Built on the first call only; later calls return the same object.
    static const tables::TableSchema schema = makeSchema();
    return schema;
}

QList<QStringList> snmpAccessRows(const NodeList &nodes)
{
    QList<QStringList> rows;
    // The objects the device serves: those of the stored nodes, as the banks lay them out.
    const NetworkLayout layout = layOutNetwork(nodes, 21, false);
    for (const NodeSlot &slot : layout.nodes) {
        const TNodo &node = nodes.at(slot.node);
        const QString nodeText = nodeCellText(node);
        if (slot.publishesState)
            rows.append(rowCells(slot.node, kStateRow, nodeText, QStringLiteral("Node State"), QStringLiteral("3"),
                                 node.NS, node.Description + QStringLiteral("NodeState")));
        if (slot.publishesIdent)
            rows.append(rowCells(slot.node, kIdentRow, nodeText, QStringLiteral("Identification Number"),
                                 QStringLiteral("8"), node.IN, node.Description + QStringLiteral("IdentNum")));
        // Variable rows carry the variable's own index, which is never negative, so it cannot be
        // mistaken for kStateRow or kIdentRow in applySnmpAccessRows.
        for (const VariableSlot &value : slot.variables) {
            const TVariabile &variable = node.Var_List.at(value.variable);
            rows.append(rowCells(slot.node, value.variable, nodeText, variable.Description, QStringLiteral("20"),
                                 variable.Var, node.Description + variable.Description));
        }
    }
    return rows;
}

tables::TableData snmpAccessData(const QList<QStringList> &rows)
{
    // The grid has exactly as many rows as given; an empty list gives a grid with no rows.
    TableGrid grid(int(rows.size()), snmp_column::Count);
    for (int row = 0; row < rows.size(); ++row)
        grid.setRowCells(row, rows.at(row));
    return {grid};
}

std::optional<QString> checkSnmpAccessRows(const QList<QStringList> &rows, const TextTable &texts)
{
    tables::CheckContext context;
    context.texts = &texts;
    // runChecks yields nothing when every check passes, otherwise the first failure, whose message
    // is returned.
    const auto result = tables::runChecks(snmpAccessSchema(), snmpAccessData(rows), context);
    if (!result)
        return std::nullopt;
    return result->message;
}

void applySnmpAccessRows(NodeList &nodes, const QList<QStringList> &rows)
{
    for (const QStringList &cells : rows) {
        const auto nodeIndex = parseWholeNumber(cells.value(snmp_column::NodeIndex));
        const auto variableIndex = parseWholeNumber(cells.value(snmp_column::VariableIndex));
        // Rows whose hidden indexes do not parse, or whose node index falls outside the list, are
        // skipped; the variable index is bounded per case below, and a negative value other than
        // kStateRow or kIdentRow changes nothing. If two rows name the same object, the later one
        // wins.
        if (!nodeIndex || !variableIndex || *nodeIndex < 0 || *nodeIndex >= nodes.size())
            continue;
        TNodo &node = nodes[*nodeIndex];
        if (*variableIndex == kStateRow)
            takeBack(node.NS, cells);
        else if (*variableIndex == kIdentRow)
            takeBack(node.IN, cells);
        else if (*variableIndex >= 0 && *variableIndex < node.Var_List.size())
            takeBack(node.Var_List[*variableIndex].Var, cells);
    }
}

} // namespace tessaro::mbus
