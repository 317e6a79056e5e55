#include "params/pargen_derived.h"

#include "common/number_conversion.h"
#include "common/xml_file.h"
#include "project/workspace.h"
#include "tables/modbus/modbus_master_table.h"

#include <QFileInfo>

#include <climits>

namespace tessaro {

namespace {

qint32 attributeNumber(const QDomElement &element, const QString &name, qint32 fallback)
{
    if (!element.hasAttribute(name))
        return fallback;
    return parseWholeNumber(element.attribute(name)).value_or(fallback);
}

// Bytes a variable's value takes by its "Dim" attribute (the dimension list's index).
int variableSize(const QDomElement &variable)
{
    switch (attributeNumber(variable, QStringLiteral("Dim"), -1)) {
    case 0:
        return 1;
    case 2:
    case 6:
        return 4;
    case 3:
        return 8;
    case 4:
        return 3;
    case 5:
        return 6;
    case 7:
        return qMax(0, attributeNumber(variable, QStringLiteral("Length"), 0));
    default:
        return 2;
    }
}

} // namespace

Result<int> countModbusPolls(ModelType type, const QString &setAccessPath)
{
    // Only type 4 maps poll status bytes from its table; type 25 reserves none.
    if (type != 4 || setAccessPath.isEmpty() || !QFileInfo::exists(setAccessPath))
        return 0;
    const auto rows = tables::modbus::countModbusMasterRows(type, setAccessPath);
    if (!rows)
        return rows.error();
    return (rows.value() + 7) / 8;
}

Result<int> computeMBusOutputSize(const QString &mbusPath)
{
    qint64 total = 0;
    if (!mbusPath.isEmpty() && QFileInfo::exists(mbusPath)) {
        const auto document = readXmlFile(mbusPath);
        if (!document)
            return document.error();
        const QDomElement root = documentRoot(document.value());
        for (QDomElement node = root.firstChildElement(); !node.isNull(); node = node.nextSiblingElement()) {
            if (node.attribute(QStringLiteral("Enable_Node")) == u"0")
                continue;
            if (attributeNumber(node, QStringLiteral("Node_State"), 0) == 1)
                total += 1;
            if (attributeNumber(node, QStringLiteral("Ident_Num"), 0) == 1)
                total += 4;
            const qint32 listType = attributeNumber(node, QStringLiteral("Var_List_Type"), 0);
            for (QDomElement variable = node.firstChildElement(); !variable.isNull();
                 variable = variable.nextSiblingElement()) {
                if (variable.attribute(QStringLiteral("Enable")) != u"1")
                    continue;
                int size = variableSize(variable);
                // A time point kept in six bytes takes five here: the date/time records of a
                // list node, or those of type 20 in a node read by type.
                if (variable.attribute(QStringLiteral("TP_Mod_Regs")) == u"1" &&
                    (listType != 0 || attributeNumber(variable, QStringLiteral("Type"), -1) == 20))
                    size = 5;
                total += size;
                if (variable.attribute(QStringLiteral("Scale")) == u"1")
                    total += 1;
            }
        }
    }
    return total == 0 ? 1 : int(qMin<qint64>(total, INT_MAX));
}

Result<ParGenDerivedInputs> loadDerivedInputs(ModelType type, const ProjectState &project)
{
    ParGenDerivedInputs inputs;
    const auto polls = countModbusPolls(type, project.filePath(QStringLiteral("ModbusM_SetAccess.xml")));
    if (!polls)
        return polls.error();
    inputs.modbusPolls = polls.value();
    if (type == 10) {
        const auto size = computeMBusOutputSize(project.filePath(QStringLiteral("M_Bus.xml")));
        if (!size)
            return size.error();
        inputs.mbusOutputSize = size.value();
    }
    return inputs;
}

void applyDerivedValues(ModelType type, ParGenValues &values, const ParGenDerivedInputs &inputs)
{
    if (type == 10 && values.flag(u"PROFINET_AUTO_CALC_BYTE"))
        values.setValue(QStringLiteral("PROFINET_NB_OUT"), QString::number(inputs.mbusOutputSize));
}

DmxSizes dmxSizes(const QString &channelNumber, const QString &dmxType)
{
    // The count as the user typed it, written in decimal when it is a number.
    const auto number = parseWholeNumber(channelNumber);
    const QString channels = number ? QString::number(*number) : channelNumber;
    const QString one = QStringLiteral("1");
    if (dmxType == u"0")
        return {one, channels};
    return {channels, one};
}

} // namespace tessaro
