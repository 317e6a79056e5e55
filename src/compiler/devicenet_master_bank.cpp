#include "compiler/devicenet_master_bank.h"

#include "common/xml_file.h"
#include "compiler/general_block.h"
#include "compiler/general_parameters.h"
#include "compiler/image_writer.h"
#include "compiler/table_reading.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro::compiler {

namespace {

const QString kNetworkFile = QStringLiteral("DNETM_Net.xml");
const QString kOffsetsFile = QStringLiteral("DNETM_DefOff.xml");

constexpr qsizetype kSlaveRecordSize = 16;
constexpr qsizetype kInputTableOffset = 2048;
constexpr qsizetype kOutputTableOffset = 8192;

QList<QDomElement> childElements(const QDomElement &parent)
{
    QList<QDomElement> children;
    for (QDomElement child = parent.firstChildElement(); !child.isNull(); child = child.nextSiblingElement())
        children.append(child);
    return children;
}

bool isChecked(const QDomElement &row, const QString &attribute)
{
    return row.attribute(attribute).trimmed().toUpper() == u"Y";
}

Result<QDomElement> loadRoot(const QString &path)
{
    auto document = readXmlFile(path);
    if (!document)
        return document.error();
    return documentRoot(document.value());
}

Error overLimit(const QString &file, const QString &message)
{
    Error error(file + QStringLiteral(": ") + message);
    error.file = file;
    return error;
}

Status readSlaves(const QString &path, DeviceNetTables &tables)
{
    auto root = loadRoot(path);
    if (!root)
        return root.error();
    const QList<QDomElement> rows = childElements(root.value());
    if (rows.size() > kDeviceNetSlaveCapacity) {
        return overLimit(kNetworkFile,
                         QStringLiteral("%1 slaves are listed, but the DeviceNet scan list holds at most %2.")
                             .arg(rows.size())
                             .arg(kDeviceNetSlaveCapacity));
    }
    quint16 inputSum = 0;
    quint16 outputSum = 0;
    for (int i = 0; i < rows.size(); ++i) {
        const QDomElement &row = rows.at(i);
        auto id = tableNumber(row, QStringLiteral("ID"), kNetworkFile, i + 1);
        if (!id)
            return id.error();
        auto in = tableNumber(row, QStringLiteral("NB_IN"), kNetworkFile, i + 1);
        if (!in)
            return in.error();
        auto out = tableNumber(row, QStringLiteral("NB_OUT"), kNetworkFile, i + 1);
        if (!out)
            return out.error();
        // A MAC ID above 63 would put its bytes' source numbers into another slave's range.
        if (id.value() < 0 || id.value() >= kDeviceNetSlaveCapacity) {
            Error error =
                overLimit(kNetworkFile,
                          QStringLiteral("row %1: MAC ID %2 is over the limit of 0 to 63.").arg(i + 1).arg(id.value()));
            error.row = i + 1;
            error.attribute = QStringLiteral("ID");
            return error;
        }
        DeviceNetSlave slave;
        slave.macId = quint8(id.value());
        slave.inputBytes = quint16(in.value());
        slave.outputBytes = quint16(out.value());
        slave.flags = quint16((isChecked(row, QStringLiteral("Reset_DeviceNet")) ? 1 : 0) |
                              (isChecked(row, QStringLiteral("Reset_PROFINET")) ? 2 : 0));
        slave.inputStart = inputSum;
        slave.outputStart = outputSum;
        inputSum = quint16(inputSum + slave.inputBytes);
        outputSum = quint16(outputSum + slave.outputBytes);
        tables.slaves.append(slave);
    }
    return Status::success();
}

// The mapped bytes of one direction of one slave, in byte order.
Status readMappings(const QDomElement &node, const QString &direction, const DeviceNetSlave &slave, int slaveNumber,
                    qint32 byteCount, QList<DeviceNetMapping> &mappings)
{
    const QList<QDomElement> rows = childElements(node.firstChildElement(direction));
    for (int b = 0; b < rows.size() && b < byteCount; ++b) {
        const qint32 offset = tableNumberOr(rows.at(b), QStringLiteral("Offset"), -1);
        if (offset < 0)
            continue;
        if (b >= kDeviceNetBytesPerMacId) {
            return overLimit(kOffsetsFile,
                             QStringLiteral("slave %1 (MAC ID %2) maps %3 byte %4, but a slave's byte number must stay "
                                            "below %5 or it would spill into the next MAC ID's range.")
                                 .arg(slaveNumber)
                                 .arg(slave.macId)
                                 .arg(direction)
                                 .arg(b)
                                 .arg(kDeviceNetBytesPerMacId));
        }
        mappings.append({quint16(slave.macId * kDeviceNetBytesPerMacId + b), quint16(offset)});
    }
    return Status::success();
}

Status readOffsets(const QString &path, DeviceNetTables &tables)
{
    auto root = loadRoot(path);
    if (!root)
        return root.error();
    const QList<QDomElement> nodes = childElements(root.value());
    for (int i = 0; i < nodes.size() && i < tables.slaves.size(); ++i) {
        const DeviceNetSlave &slave = tables.slaves.at(i);
        Status status =
            readMappings(nodes.at(i), QStringLiteral("ByteIN"), slave, i + 1, slave.inputBytes, tables.inputs);
        if (status)
            status =
                readMappings(nodes.at(i), QStringLiteral("ByteOUT"), slave, i + 1, slave.outputBytes, tables.outputs);
        if (!status)
            return status;
    }
    // Checked once all bytes are counted, so the message tells how far over the table is.
    const std::pair<const char *, qsizetype> directions[] = {{"input", tables.inputs.size()},
                                                             {"output", tables.outputs.size()}};
    for (const auto &[name, count] : directions) {
        if (count > kDeviceNetMappingCapacity) {
            return overLimit(kOffsetsFile, QStringLiteral("%1 %2 bytes are mapped, but the %2 mapping table holds at "
                                                          "most %3 entries.")
                                               .arg(count)
                                               .arg(QString::fromLatin1(name))
                                               .arg(kDeviceNetMappingCapacity));
        }
    }
    return Status::success();
}

void writeMappingTable(ImageWriter &writer, qsizetype position, const QList<DeviceNetMapping> &mappings)
{
    for (int i = 0; i < kDeviceNetMappingCapacity; ++i) {
        const qsizetype at = position + 4 * i;
        if (i < mappings.size()) {
            writer.putU16(at, mappings.at(i).source);
            writer.putU16(at + 2, mappings.at(i).offset);
        } else {
            writer.putU16(at, 0xFFFF);
            writer.putU16(at + 2, 0xFFFF);
        }
    }
}

QString projectFile(const ProjectState &project, const QString &name)
{
    const QString path = project.filePath(name);
    return path.isEmpty() ? QDir(project.folder()).filePath(name) : path;
}

} // namespace

Result<DeviceNetTables> readDeviceNetTables(const QString &networkPath, const QString &offsetsPath)
{
    DeviceNetTables tables;
    if (QFileInfo::exists(networkPath)) {
        if (const Status status = readSlaves(networkPath, tables); !status)
            return status.error();
    }
    if (QFileInfo::exists(offsetsPath)) {
        if (const Status status = readOffsets(offsetsPath, tables); !status)
            return status.error();
    }
    return tables;
}

Result<QList<BankFile>> compileDeviceNetMaster(const ProjectState &project)
{
    auto tables = readDeviceNetTables(projectFile(project, kNetworkFile), projectFile(project, kOffsetsFile));
    if (!tables)
        return tables.error();
    auto parameters = readGeneralParameters(1, projectFile(project, QStringLiteral("ParGen.xml")));
    if (!parameters)
        return parameters.error();
    GeneralRecord &record = parameters->record;
    record.deviceNetSlaveCount = quint32(tables->slaves.size());
    record.deviceNetInputEntries = quint32(tables->inputs.size());
    record.deviceNetOutputEntries = quint32(tables->outputs.size());

    Image main(kMainImageSize);
    ImageWriter writer(main);
    writer.fillZero(0, kInputTableOffset);
    for (int i = 0; i < tables->slaves.size(); ++i) {
        const DeviceNetSlave &slave = tables->slaves.at(i);
        const qsizetype at = i * kSlaveRecordSize;
        writer.putU8(at + 0, slave.macId);
        writer.putU16(at + 4, slave.inputBytes);
        writer.putU16(at + 6, slave.outputBytes);
        writer.putU16(at + 10, slave.flags);
        writer.putU16(at + 12, slave.inputStart);
        writer.putU16(at + 14, slave.outputStart);
    }
    writeMappingTable(writer, kInputTableOffset, tables->inputs);
    writeMappingTable(writer, kOutputTableOffset, tables->outputs);
    const qsizetype length = AppendGeneralBlock(kDeviceNetGeneralBlockOffset, writer, record);
    if (writer.overflowed() || length != kDeviceNetBankSize)
        return makeError(QStringLiteral("Internal error: the DeviceNet master bank does not fit its image."));
    return QList<BankFile>{{QStringLiteral("bank.bin"), main.prefix(length)}};
}

} // namespace tessaro::compiler
