/*
 * Builds the serial Modbus master access table: a read grid and a write grid, both laid out by
 * accessGrid. The write spec starts as a copy of the read spec and overrides what differs. The
 * schema's prepare hook, given the project state on each showing, sets the grids' data-area sizes
 * from ParGen.xml, or a fixed 1024 on the SNMP-agent models. On those models it also shows or
 * hides Format SNMP by the map type and picks the client width before the Mnemonic column is
 * refitted. The remaining functions load the table from a project or a path, rerun the data-area
 * checks on it, or count a file's rows.
 */
#include "tables/modbus/modbus_master_table.h"

#include "tables/modbus/modbus_access_schema.h"

namespace tessaro::tables::modbus {

namespace {

// These model types get the Format SNMP column, fixed 1024-byte areas and the map-dependent client
// width.
bool isSnmpAgent(ModelType type)
{
    return type == 18 || type == 30 || type == 1018;
}

QStringList serialFormatNames()
{
    return {QStringLiteral("Byte"),
            QStringLiteral("Int 1 byte"),
            QStringLiteral("Int 2 bytes"),
            QStringLiteral("Int 4 bytes"),
            QStringLiteral("Octet String"),
            QStringLiteral("Float to Int 1 byte"),
            QStringLiteral("Float to Int 2 bytes"),
            QStringLiteral("Float to Int 4 bytes")};
}

// writeSpec starts from this spec, so any field set here and not overridden there also applies to
// the write grid, for example errorPrefixEntry, formatNames and slaveIdMaximum 247.
AccessGridSpec readSpec(ModelType type)
{
    AccessGridSpec gridShape;
    gridShape.formatSnmp = isSnmpAgent(type);
    gridShape.groupElement = QStringLiteral("Modbus_Read");
    gridShape.objectName = QStringLiteral("ASG_Modbus_Read");
    gridShape.tabEntry = 253;
    gridShape.numberHeaderEntry = 255;
    gridShape.errorPrefixEntry = 276;
    gridShape.types = {QStringLiteral("Coil Status"), QStringLiteral("Input Status"),
                       QStringLiteral("Holding Register"), QStringLiteral("Input Register")};
    gridShape.bitTypes = {QStringLiteral("COIL STATUS"), QStringLiteral("INPUT STATUS")};
    gridShape.formatNames = serialFormatNames();
    gridShape.slaveIdHeader = 256;
    gridShape.typeHeader = 257;
    gridShape.addressHeader = 258;
    gridShape.nPointHeader = 259;
    gridShape.pollTimeHeader = 260;
    gridShape.maxErrorHeader = 261;
    gridShape.positionHeader = 262;
    gridShape.bitHeader = 263;
    gridShape.swapHeader = 812;
    gridShape.swapWordHeader = 951;
    gridShape.formatHeader = 907;
    gridShape.mnemonicHeader = 264;
    gridShape.slaveIdMinimum = 1;
    gridShape.slaveIdMaximum = 247;
    gridShape.pollTimeMinimum = 1;
    gridShape.bitPointLimit = 2000;
    gridShape.registerPointLimit = 125;
    gridShape.slaveIdMessage = 277;
    gridShape.typeMessage = 278;
    gridShape.addressMessage = 279;
    gridShape.nPointMessage = 280;
    gridShape.pollTimeMessage = 281;
    gridShape.maxErrorMessage = 282;
    gridShape.positionMessage = 283;
    gridShape.bitMessage = 284;
    gridShape.lastByteMessage = 285;
    gridShape.formatMessage = 909;
    return gridShape;
}

AccessGridSpec writeSpec(ModelType type)
{
    AccessGridSpec gridShape = readSpec(type);
    gridShape.write = true;
    // Force F16 appears only in the write grid of model types 4 and 25.
    gridShape.forceF16 = type == 4 || type == 25;
    gridShape.groupElement = QStringLiteral("Modbus_Write");
    gridShape.objectName = QStringLiteral("ASG_Modbus_Write");
    gridShape.tabEntry = 254;
    gridShape.numberHeaderEntry = 265;
    // The write grid offers only the two writable kinds, and only Coil Status counts as a bit
    // object there.
    gridShape.types = {QStringLiteral("Coil Status"), QStringLiteral("Holding Register")};
    gridShape.bitTypes = {QStringLiteral("COIL STATUS")};
    gridShape.slaveIdHeader = 266;
    gridShape.typeHeader = 267;
    gridShape.addressHeader = 268;
    gridShape.nPointHeader = 269;
    gridShape.pollTimeHeader = 270;
    gridShape.onChangeHeader = 271;
    gridShape.maxErrorHeader = 272;
    gridShape.positionHeader = 273;
    gridShape.bitHeader = 274;
    gridShape.swapHeader = 813;
    gridShape.swapWordHeader = 952;
    gridShape.formatHeader = 908;
    gridShape.forceF16Header = 1827;
    gridShape.mnemonicHeader = 275;
    // The write grid accepts a Slave ID of 0 and a poll time of 0, and has lower NPoint limits:
    // 1968 for bits and 123 for registers.
    gridShape.slaveIdMinimum = 0;
    gridShape.pollTimeMinimum = 0;
    gridShape.bitPointLimit = 1968;
    gridShape.registerPointLimit = 123;
    gridShape.slaveIdMessage = 286;
    gridShape.typeMessage = 287;
    gridShape.addressMessage = 288;
    gridShape.nPointMessage = 289;
    gridShape.pollTimeMessage = 290;
    gridShape.maxErrorMessage = 291;
    gridShape.positionMessage = 292;
    gridShape.bitMessage = 293;
    gridShape.lastByteMessage = 294;
    gridShape.formatMessage = 910;
    return gridShape;
}

QList<AccessGridSpec> specs(ModelType type)
{
    // This order fixes the grid indices: read is grid 0 and write is grid 1. modbusMasterAreas
    // returns its sizes in the same order.
    return {readSpec(type), writeSpec(type)};
}

// Client widths: Force F16 on the PROFINET models; the SNMP agents with Format SNMP shown on
// the fixed map and hidden on the dynamic one.
constexpr int kWidthProfinet = 1020;
constexpr int kWidthDynamicMap = 927;
constexpr int kWidthFixedMap = 1067;

void prepare(ModelType type, TableSchema &shown, CheckContext &context, const ProjectState &project)
{
    const QString parGen = projectFile(project, QStringLiteral("ParGen.xml"));
    // The area sizes are applied first, so the limits and Position lists are in place before the
    // widths are refitted.
    applyAreaSizes(shown, context, modbusMasterAreas(type, parGen));
    // Models that are not SNMP agents keep the client width the schema already set, and only refit
    // the Mnemonic column.
    if (!isSnmpAgent(type)) {
        fitMnemonicColumns(shown);
        return;
    }
    // Any map type other than 1 counts as the fixed map, including the 0 returned for a missing
    // key.
    const bool fixedMap = accessMapType(type, parGen) != 1;
    for (GridSchema &grid : shown.grids) {
        const int format = columnOf(grid, QStringLiteral("Format_SNMP"));
        if (format >= 0)
            grid.columns[format].visible = fixedMap;
    }
    shown.clientWidth = fixedMap ? kWidthFixedMap : kWidthDynamicMap;
    // The refit runs after the visibility change because fitMnemonicColumns skips hidden columns.
    // On the dynamic map, Format SNMP's 124 is not counted.
    fitMnemonicColumns(shown);
}

} // namespace

QList<qint32> modbusMasterAreas(ModelType type, const QString &parGenPath)
{
    if (isSnmpAgent(type))
        return {1024, 1024};
    // The read requests fill the area sent to the controller, the write requests take theirs
    // from the area it sends.
    return {parGenAreaSize(parGenPath, QStringLiteral("MODBUS_MASTER_NB_OUT"), 512),
            parGenAreaSize(parGenPath, QStringLiteral("MODBUS_MASTER_NB_IN"), 512)};
}

TableSchema modbusMasterSchema(ModelType type)
{
    TableSchema schema;
    schema.fileName = kModbusMasterFile;
    schema.rootElement = QStringLiteral("EtherNetIP_to_Modbus");
    const QList<AccessGridSpec> gridSpecs = specs(type);
    for (int g = 0; g < gridSpecs.size(); ++g) {
        GridSchema grid = accessGrid(gridSpecs.at(g), g);
        // Both grids get the same fixed row count, kModbusMasterRows.
        grid.rowCount = kModbusMasterRows;
        schema.grids << grid;
    }
    // The model type is captured by value, so the hook keeps it after this function returns.
    schema.prepare = [type](TableSchema &shown, CheckContext &context, const ProjectState &project) {
        prepare(type, shown, context, project);
    };
    schema.texts.title = 247;
    schema.texts.caption = 248;
    schema.texts.ok = 249;
    schema.texts.cancel = 250;
    schema.texts.deleteRow = 251;
    schema.texts.insertRow = 252;
    schema.texts.copyRow = 1825;
    schema.texts.pasteRow = 1826;
    schema.texts.deleteQuestion = 295;
    schema.copyPaste = true;
    // SNMP agents start with the fixed-map width; prepare replaces it on each showing.
    schema.clientWidth = isSnmpAgent(type) ? kWidthFixedMap : kWidthProfinet;
    // The widths are fitted here as well, so the schema carries a Mnemonic width even before
    // prepare runs.
    fitMnemonicColumns(schema);
    schema.windowObjectName = QStringLiteral("FSetModbusAccess");
    return schema;
}

ProjectTable loadModbusMasterTable(ModelType type, const ProjectState &project, const TextTable &texts)
{
    return loadProjectTable(modbusMasterSchema(type), project, texts);
}

ProjectTable loadModbusMasterFile(ModelType type, const QString &path)
{
    return loadTableAt(modbusMasterSchema(type), path);
}

std::optional<CheckFailure> checkModbusMasterAreas(ModelType type, const ProjectTable &table)
{
    // Only the Position and last-byte checks run, using the limits in the table's prepared
    // context.
    return checkRequestAreas(specs(type), table);
}

Result<int> countModbusMasterRows(ModelType type, const QString &path)
{
    const ProjectTable table = loadModbusMasterFile(type, path);
    // An unreadable file returns its load error. Otherwise the result is the row-element count the
    // loaded table reports.
    if (!table.fileReadable())
        return table.load.status.error();
    return table.fileRowElements();
}

} // namespace tessaro::tables::modbus
