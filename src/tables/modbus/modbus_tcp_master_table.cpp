/*
 * Describes the Modbus TCP master access table for model types 11 and 19. Two grid specs, read and
 * write, become grids through accessGrid, and the same specs feed the area check, so the window
 * and the check share one set of columns and limits. Each showing runs prepare. It sets the
 * data-area sizes from ParGen.xml and, on type 19, shows or hides Format_SNMP by the map type and
 * resizes the window to match. Loading and checking go through the shared project-table helpers.
 */
#include "tables/modbus/modbus_tcp_master_table.h"

#include "common/codes.h"
#include "tables/modbus/modbus_access_schema.h"

namespace tessaro::tables::modbus {

namespace {

// Read requests offer the four Modbus data types, and the two status types, repeated in upper case
// as bitTypes, are the bit types. The point limits 2000 and 125 are the Modbus maximum quantities
// of one read of coils or inputs and of registers. Slave IDs run 0 to 255, and the poll time must
// be at least 1.
AccessGridSpec readSpec(ModelType type)
{
    AccessGridSpec gridShape;
    gridShape.tcp = true;
    gridShape.formatSnmp = type == 19;
    gridShape.groupElement = QStringLiteral("Modbus_Read");
    gridShape.objectName = QStringLiteral("ASG_Modbus_Read");
    gridShape.tabEntry = 660;
    gridShape.numberHeaderEntry = 662;
    gridShape.errorPrefixEntry = 687;
    gridShape.types = {QStringLiteral("Coil Status"), QStringLiteral("Input Status"),
                       QStringLiteral("Holding Register"), QStringLiteral("Input Register")};
    gridShape.bitTypes = {QStringLiteral("COIL STATUS"), QStringLiteral("INPUT STATUS")};
    gridShape.formatNames = dataTypeNames();
    gridShape.ipHeader = 663;
    gridShape.portHeader = 664;
    gridShape.slaveIdHeader = 665;
    gridShape.typeHeader = 666;
    gridShape.addressHeader = 667;
    gridShape.nPointHeader = 668;
    gridShape.pollTimeHeader = 669;
    gridShape.maxErrorHeader = 670;
    gridShape.positionHeader = 671;
    gridShape.bitHeader = 672;
    gridShape.swapHeader = 911;
    gridShape.swapWordHeader = 953;
    gridShape.formatHeader = 913;
    gridShape.mnemonicHeader = 673;
    gridShape.slaveIdMinimum = 0;
    gridShape.slaveIdMaximum = 255;
    gridShape.pollTimeMinimum = 1;
    gridShape.bitPointLimit = 2000;
    gridShape.registerPointLimit = 125;
    gridShape.ipMessage = 688;
    gridShape.portMessage = 689;
    gridShape.slaveIdMessage = 690;
    gridShape.typeMessage = 691;
    gridShape.addressMessage = 692;
    gridShape.nPointMessage = 693;
    gridShape.pollTimeMessage = 694;
    gridShape.maxErrorMessage = 695;
    gridShape.positionMessage = 696;
    gridShape.bitMessage = 697;
    gridShape.lastByteMessage = 698;
    gridShape.formatMessage = 915;
    return gridShape;
}

// Starts from the read spec, so tcp, formatSnmp, the error prefix, the format names and the slave
// ID range stay as the read spec sets them. Writes offer only coils and holding registers and add
// the On Change column. They allow a poll time of 0 and take the Modbus write limits of 1968 coils
// and 123 registers.
AccessGridSpec writeSpec(ModelType type)
{
    AccessGridSpec gridShape = readSpec(type);
    gridShape.write = true;
    gridShape.groupElement = QStringLiteral("Modbus_Write");
    gridShape.objectName = QStringLiteral("ASG_Modbus_Write");
    gridShape.tabEntry = 661;
    gridShape.numberHeaderEntry = 674;
    gridShape.types = {QStringLiteral("Coil Status"), QStringLiteral("Holding Register")};
    gridShape.bitTypes = {QStringLiteral("COIL STATUS")};
    gridShape.ipHeader = 675;
    gridShape.portHeader = 676;
    gridShape.slaveIdHeader = 677;
    gridShape.typeHeader = 678;
    gridShape.addressHeader = 679;
    gridShape.nPointHeader = 680;
    gridShape.pollTimeHeader = 681;
    gridShape.onChangeHeader = 682;
    gridShape.maxErrorHeader = 683;
    gridShape.positionHeader = 684;
    gridShape.bitHeader = 685;
    gridShape.swapHeader = 912;
    gridShape.swapWordHeader = 954;
    gridShape.formatHeader = 914;
    gridShape.mnemonicHeader = 686;
    gridShape.pollTimeMinimum = 0;
    gridShape.bitPointLimit = 1968;
    gridShape.registerPointLimit = 123;
    gridShape.ipMessage = 699;
    gridShape.portMessage = 700;
    gridShape.slaveIdMessage = 701;
    gridShape.typeMessage = 702;
    gridShape.addressMessage = 703;
    gridShape.nPointMessage = 704;
    gridShape.pollTimeMessage = 705;
    gridShape.maxErrorMessage = 706;
    gridShape.positionMessage = 707;
    gridShape.bitMessage = 708;
    gridShape.lastByteMessage = 709;
    gridShape.formatMessage = 916;
    return gridShape;
}

// The list order is the grid index: accessGrid gets 0 for read and 1 for write, and the area sizes
// are listed in the same order.
QList<AccessGridSpec> specs(ModelType type)
{
    return {readSpec(type), writeSpec(type)};
}

// The window widths without and with the Format SNMP column.
constexpr int kWidthWithoutFormat = 980;
constexpr int kWidthWithFormat = 1120;

void prepare(ModelType type, TableSchema &shown, CheckContext &context, const ProjectState &project)
{
    const QString parGen = projectFile(project, QStringLiteral("ParGen.xml"));
    applyAreaSizes(shown, context, modbusTcpMasterAreas(type, parGen));
    if (type != 19) {
        fitMnemonicColumns(shown);
        return;
    }
    // Any map type other than 1 counts as the fixed map. Only then is Format_SNMP shown and the
    // wider width used. fitMnemonicColumns runs last on both paths so the Mnemonic columns take
    // the width the visible columns leave.
    const bool fixedMap = accessMapType(type, parGen) != 1;
    for (GridSchema &grid : shown.grids) {
        // A grid without the column (index below 0) is left alone.
        const int format = columnOf(grid, QStringLiteral("Format_SNMP"));
        if (format >= 0)
            grid.columns[format].visible = fixedMap;
    }
    shown.clientWidth = fixedMap ? kWidthWithFormat : kWidthWithoutFormat;
    fitMnemonicColumns(shown);
}

} // namespace

// Type 19 has fixed 1024-byte areas whatever ParGen.xml holds. Every other type takes the read
// grid's size from MODBUS_TCP_MASTER_NB_OUT and the write grid's from MODBUS_TCP_MASTER_NB_IN,
// passing 512 as the default.
QList<qint32> modbusTcpMasterAreas(ModelType type, const QString &parGenPath)
{
    if (type == 19)
        return {1024, 1024};
    return {parGenAreaSize(parGenPath, QStringLiteral("MODBUS_TCP_MASTER_NB_OUT"), 512),
            parGenAreaSize(parGenPath, QStringLiteral("MODBUS_TCP_MASTER_NB_IN"), 512)};
}

TableSchema modbusTcpMasterSchema(ModelType type)
{
    TableSchema schema;
    schema.fileName = kModbusTcpMasterFile;
    schema.rootElement = QStringLiteral("PROFINET_Master_to_Modbus_TCP_Master");
    const QList<AccessGridSpec> gridSpecs = specs(type);
    for (int g = 0; g < gridSpecs.size(); ++g) {
        GridSchema grid = accessGrid(gridSpecs.at(g), g);
        grid.rowCount = kModbusTcpMasterRows;
        schema.grids << grid;
    }
    schema.prepare = [type](TableSchema &shown, CheckContext &context, const ProjectState &project) {
        prepare(type, shown, context, project);
    };
    schema.texts.title = 654;
    schema.texts.caption = 655;
    schema.texts.ok = 656;
    schema.texts.cancel = 657;
    schema.texts.deleteRow = 658;
    schema.texts.insertRow = 659;
    schema.texts.deleteQuestion = 710;
    // Before any showing, type 19 assumes the fixed map; prepare sets the width again from the
    // project's map type.
    schema.clientWidth = type == 19 ? kWidthWithFormat : kWidthWithoutFormat;
    fitMnemonicColumns(schema);
    schema.windowObjectName = QStringLiteral("FSetModbusTcpAccess");
    return schema;
}

ProjectTable loadModbusTcpMasterTable(ModelType type, const ProjectState &project, const TextTable &texts)
{
    return loadProjectTable(modbusTcpMasterSchema(type), project, texts);
}

// Uses the same specs as the schema, so the check applies the same per-type limits as the grids.
std::optional<CheckFailure> checkModbusTcpMasterAreas(ModelType type, const ProjectTable &table)
{
    return checkRequestAreas(specs(type), table);
}

} // namespace tessaro::tables::modbus
