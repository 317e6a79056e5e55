#include "params/pargen_derived.h"

#include "common/number_conversion.h"
#include "common/xml_file.h"
#include "mbus/mbus_layout.h"
#include "project/workspace.h"

#include <QFileInfo>

#include <climits>

namespace tessaro {

namespace {

int elementChildCount(const QDomElement &parent)
{
    int count = 0;
    for (QDomElement e = parent.firstChildElement(); !e.isNull(); e = e.nextSiblingElement())
        ++count;
    return count;
}

} // namespace

Result<int> countModbusPolls(ModelType type, const QString &setAccessPath)
{
    // Only type 4 maps poll status bytes from its table; type 25 reserves none.
    if (type != 4 || setAccessPath.isEmpty() || !QFileInfo::exists(setAccessPath))
        return 0;
    const auto document = readXmlFile(setAccessPath);
    if (!document)
        return document.error();
    const QDomElement root = documentRoot(document.value());
    const int rows = elementChildCount(childElement(root, QStringLiteral("Modbus_Read"))) +
                     elementChildCount(childElement(root, QStringLiteral("Modbus_Write")));
    return (rows + 7) / 8;
}

Result<int> computeMBusOutputSize(const QString &mbusPath)
{
    auto read = mbus::loadNetworkFile(mbusPath, 10);
    if (!read)
        return read.error();
    if (!read->complete())
        return makeError(read->problemText());
    // Auto calculation excludes single slave mode, so the data area starts at 0 and its end is
    // the output size the layout needs.
    const qint64 end = mbus::layOutNetwork(read->nodes, 10, false).end;
    return int(qBound<qint64>(1, end, qint64(INT_MAX)));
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
