#include "tables/modbus/modbus_master_table.h"

#include "tables/modbus/modbus_access_schema.h"

namespace tessaro::tables::modbus {

namespace {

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

AccessGridSpec readSpec(ModelType type)
{
    AccessGridSpec spec;
    spec.formatSnmp = isSnmpAgent(type);
    spec.groupElement = QStringLiteral("Modbus_Read");
    spec.objectName = QStringLiteral("ASG_Modbus_Read");
    spec.tabEntry = 253;
    spec.numberHeaderEntry = 255;
    spec.errorPrefixEntry = 276;
    spec.types = {QStringLiteral("Coil Status"), QStringLiteral("Input Status"), QStringLiteral("Holding Register"),
                  QStringLiteral("Input Register")};
    spec.bitTypes = {QStringLiteral("COIL STATUS"), QStringLiteral("INPUT STATUS")};
    spec.formatNames = serialFormatNames();
    spec.slaveIdHeader = 256;
    spec.typeHeader = 257;
    spec.addressHeader = 258;
    spec.nPointHeader = 259;
    spec.pollTimeHeader = 260;
    spec.maxErrorHeader = 261;
    spec.positionHeader = 262;
    spec.bitHeader = 263;
    spec.swapHeader = 812;
    spec.swapWordHeader = 951;
    spec.formatHeader = 907;
    spec.mnemonicHeader = 264;
    spec.slaveIdMinimum = 1;
    spec.slaveIdMaximum = 247;
    spec.pollTimeMinimum = 1;
    spec.bitPointLimit = 2000;
    spec.registerPointLimit = 125;
    spec.slaveIdMessage = 277;
    spec.typeMessage = 278;
    spec.addressMessage = 279;
    spec.nPointMessage = 280;
    spec.pollTimeMessage = 281;
    spec.maxErrorMessage = 282;
    spec.positionMessage = 283;
    spec.bitMessage = 284;
    spec.lastByteMessage = 285;
    spec.formatMessage = 909;
    return spec;
}

AccessGridSpec writeSpec(ModelType type)
{
    AccessGridSpec spec = readSpec(type);
    spec.write = true;
    spec.forceF16 = type == 4 || type == 25;
    spec.groupElement = QStringLiteral("Modbus_Write");
    spec.objectName = QStringLiteral("ASG_Modbus_Write");
    spec.tabEntry = 254;
    spec.numberHeaderEntry = 265;
    spec.types = {QStringLiteral("Coil Status"), QStringLiteral("Holding Register")};
    spec.bitTypes = {QStringLiteral("COIL STATUS")};
    spec.slaveIdHeader = 266;
    spec.typeHeader = 267;
    spec.addressHeader = 268;
    spec.nPointHeader = 269;
    spec.pollTimeHeader = 270;
    spec.onChangeHeader = 271;
    spec.maxErrorHeader = 272;
    spec.positionHeader = 273;
    spec.bitHeader = 274;
    spec.swapHeader = 813;
    spec.swapWordHeader = 952;
    spec.formatHeader = 908;
    spec.forceF16Header = 1827;
    spec.mnemonicHeader = 275;
    spec.slaveIdMinimum = 0;
    spec.pollTimeMinimum = 0;
    spec.bitPointLimit = 1968;
    spec.registerPointLimit = 123;
    spec.slaveIdMessage = 286;
    spec.typeMessage = 287;
    spec.addressMessage = 288;
    spec.nPointMessage = 289;
    spec.pollTimeMessage = 290;
    spec.maxErrorMessage = 291;
    spec.positionMessage = 292;
    spec.bitMessage = 293;
    spec.lastByteMessage = 294;
    spec.formatMessage = 910;
    return spec;
}

QList<AccessGridSpec> specs(ModelType type)
{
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
    applyAreaSizes(shown, context, modbusMasterAreas(type, parGen));
    if (!isSnmpAgent(type)) {
        fitMnemonicColumns(shown);
        return;
    }
    const bool fixedMap = accessMapType(type, parGen) != 1;
    for (GridSchema &grid : shown.grids) {
        const int format = columnOf(grid, QStringLiteral("Format_SNMP"));
        if (format >= 0)
            grid.columns[format].visible = fixedMap;
    }
    shown.clientWidth = fixedMap ? kWidthFixedMap : kWidthDynamicMap;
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
        grid.rowCount = kModbusMasterRows;
        schema.grids << grid;
    }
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
    schema.clientWidth = isSnmpAgent(type) ? kWidthFixedMap : kWidthProfinet;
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
    return checkRequestAreas(specs(type), table);
}

Result<int> countModbusMasterRows(ModelType type, const QString &path)
{
    const ProjectTable table = loadModbusMasterFile(type, path);
    if (!table.fileReadable())
        return table.load.status.error();
    return table.fileRowElements();
}

} // namespace tessaro::tables::modbus
