#include "tables/modbus/modbus_tcp_master_table.h"

#include "common/codes.h"
#include "tables/modbus/modbus_access_schema.h"

namespace tessaro::tables::modbus {

namespace {

AccessGridSpec readSpec(ModelType type)
{
    AccessGridSpec spec;
    spec.tcp = true;
    spec.formatSnmp = type == 19;
    spec.groupElement = QStringLiteral("Modbus_Read");
    spec.objectName = QStringLiteral("ASG_Modbus_Read");
    spec.tabEntry = 660;
    spec.numberHeaderEntry = 662;
    spec.errorPrefixEntry = 687;
    spec.types = {QStringLiteral("Coil Status"), QStringLiteral("Input Status"), QStringLiteral("Holding Register"),
                  QStringLiteral("Input Register")};
    spec.bitTypes = {QStringLiteral("COIL STATUS"), QStringLiteral("INPUT STATUS")};
    spec.formatNames = dataTypeNames();
    spec.ipHeader = 663;
    spec.portHeader = 664;
    spec.slaveIdHeader = 665;
    spec.typeHeader = 666;
    spec.addressHeader = 667;
    spec.nPointHeader = 668;
    spec.pollTimeHeader = 669;
    spec.maxErrorHeader = 670;
    spec.positionHeader = 671;
    spec.bitHeader = 672;
    spec.swapHeader = 911;
    spec.swapWordHeader = 953;
    spec.formatHeader = 913;
    spec.mnemonicHeader = 673;
    spec.slaveIdMinimum = 0;
    spec.slaveIdMaximum = 255;
    spec.pollTimeMinimum = 1;
    spec.bitPointLimit = 2000;
    spec.registerPointLimit = 125;
    spec.ipMessage = 688;
    spec.portMessage = 689;
    spec.slaveIdMessage = 690;
    spec.typeMessage = 691;
    spec.addressMessage = 692;
    spec.nPointMessage = 693;
    spec.pollTimeMessage = 694;
    spec.maxErrorMessage = 695;
    spec.positionMessage = 696;
    spec.bitMessage = 697;
    spec.lastByteMessage = 698;
    spec.formatMessage = 915;
    return spec;
}

AccessGridSpec writeSpec(ModelType type)
{
    AccessGridSpec spec = readSpec(type);
    spec.write = true;
    spec.groupElement = QStringLiteral("Modbus_Write");
    spec.objectName = QStringLiteral("ASG_Modbus_Write");
    spec.tabEntry = 661;
    spec.numberHeaderEntry = 674;
    spec.types = {QStringLiteral("Coil Status"), QStringLiteral("Holding Register")};
    spec.bitTypes = {QStringLiteral("COIL STATUS")};
    spec.ipHeader = 675;
    spec.portHeader = 676;
    spec.slaveIdHeader = 677;
    spec.typeHeader = 678;
    spec.addressHeader = 679;
    spec.nPointHeader = 680;
    spec.pollTimeHeader = 681;
    spec.onChangeHeader = 682;
    spec.maxErrorHeader = 683;
    spec.positionHeader = 684;
    spec.bitHeader = 685;
    spec.swapHeader = 912;
    spec.swapWordHeader = 954;
    spec.formatHeader = 914;
    spec.mnemonicHeader = 686;
    spec.pollTimeMinimum = 0;
    spec.bitPointLimit = 1968;
    spec.registerPointLimit = 123;
    spec.ipMessage = 699;
    spec.portMessage = 700;
    spec.slaveIdMessage = 701;
    spec.typeMessage = 702;
    spec.addressMessage = 703;
    spec.nPointMessage = 704;
    spec.pollTimeMessage = 705;
    spec.maxErrorMessage = 706;
    spec.positionMessage = 707;
    spec.bitMessage = 708;
    spec.lastByteMessage = 709;
    spec.formatMessage = 916;
    return spec;
}

QList<AccessGridSpec> specs(ModelType type)
{
    return {readSpec(type), writeSpec(type)};
}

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
    const bool fixedMap = accessMapType(type, parGen) != 1;
    for (GridSchema &grid : shown.grids) {
        const int format = columnOf(grid, QStringLiteral("Format_SNMP"));
        if (format >= 0)
            grid.columns[format].visible = fixedMap;
    }
    shown.clientWidth = fixedMap ? kWidthWithFormat : kWidthWithoutFormat;
    fitMnemonicColumns(shown);
}

} // namespace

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
    schema.clientWidth = type == 19 ? kWidthWithFormat : kWidthWithoutFormat;
    fitMnemonicColumns(schema);
    schema.windowObjectName = QStringLiteral("FSetModbusTcpAccess");
    return schema;
}

ProjectTable loadModbusTcpMasterTable(ModelType type, const ProjectState &project, const TextTable &texts)
{
    return loadProjectTable(modbusTcpMasterSchema(type), project, texts);
}

std::optional<CheckFailure> checkModbusTcpMasterAreas(ModelType type, const ProjectTable &table)
{
    return checkRequestAreas(specs(type), table);
}

} // namespace tessaro::tables::modbus
