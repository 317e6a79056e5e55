/*
 * Builds the DeviceNet master bank for model type 1 from two XML tables and ParGen.xml.
 * readDeviceNetTables reads slave rows from the network file and per-slave byte offsets from the
 * offsets file, and a missing file reads as no rows. It checks every figure against the DeviceNet
 * limits before any layout. It then gives each slave consecutive input and output start positions
 * and turns each mapped byte into a source/offset entry. compileDeviceNetMaster writes the slave
 * records, both mapping tables and the general block into one image and returns it as bank.bin.
 */
#include "compiler/devicenet_master_bank.h"

#include "common/xml_file.h"
#include "compiler/general_block.h"
#include "compiler/general_parameters.h"
#include "compiler/image_writer.h"
#include "compiler/table_reading.h"
#include "tables/devicenet/devicenet_limits.h"

#include <QDir>
#include <QFileInfo>

namespace tessaro::compiler {

namespace {

const QString kNetworkFile = QStringLiteral("DNETM_Net.xml");
const QString kOffsetsFile = QStringLiteral("DNETM_DefOff.xml");

// Image layout: 16-byte slave records from 0, the input mapping table at 2048 and the output
// mapping table at 8192, with 4 bytes per mapping entry.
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

// Case and surrounding spaces are ignored, so " y " counts as ticked.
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

// The slave rows as read: conversion errors stop here, limits are judged afterwards.
Status readSlaves(const QString &path, tables::devicenet::DeviceNetFigures &figures, QList<quint16> &flags)
{
    // Every child element of the root is a slave row, in document order. Error row numbers count
    // from 1.
    auto root = loadRoot(path);
    if (!root)
        return root.error();
    const QList<QDomElement> rows = childElements(root.value());
    figures.slaveRows = rows.size();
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
        figures.slaves.append({id.value(), in.value(), out.value()});
        // Flag bits are 1 for Reset_DeviceNet and 2 for Reset_PROFINET, so both ticked gives 3.
        flags.append(quint16((isChecked(row, QStringLiteral("Reset_DeviceNet")) ? 1 : 0) |
                             (isChecked(row, QStringLiteral("Reset_PROFINET")) ? 2 : 0)));
    }
    return Status::success();
}

// The bytes of one direction of one slave that have an offset, in byte order.
void readMappings(const QDomElement &node, const QString &direction, int slave, qint64 byteCount,
                  tables::devicenet::DeviceNetFigures &figures)
{
    // Offset rows are matched to byte positions by order, and only the first byteCount of them are
    // read. A row whose Offset comes out negative (-1 being the default) is skipped but still
    // takes up its byte position.
    const QList<QDomElement> rows = childElements(node.firstChildElement(direction));
    for (int b = 0; b < rows.size() && b < byteCount; ++b) {
        const qint32 offset = tableNumberOr(rows.at(b), QStringLiteral("Offset"), -1);
        if (offset >= 0)
            figures.mapped.append({slave, direction == u"ByteOUT", b, offset});
    }
}

Status readOffsets(const QString &path, tables::devicenet::DeviceNetFigures &figures)
{
    auto root = loadRoot(path);
    if (!root)
        return root.error();
    const QList<QDomElement> nodes = childElements(root.value());
    // The i-th node element belongs to the i-th slave. Nodes beyond the slave count are ignored,
    // and slaves without a node get no mappings.
    for (int i = 0; i < nodes.size() && i < figures.slaves.size(); ++i) {
        readMappings(nodes.at(i), QStringLiteral("ByteIN"), i, figures.slaves.at(i).inputBytes, figures);
        readMappings(nodes.at(i), QStringLiteral("ByteOUT"), i, figures.slaves.at(i).outputBytes, figures);
    }
    return Status::success();
}

void writeMappingTable(ImageWriter &writer, qsizetype position, const QList<DeviceNetMapping> &mappings)
{
    // Every one of the kDeviceNetMappingCapacity slots is written, and unused slots get 0xFFFF in
    // both halves.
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
    tables::devicenet::DeviceNetFigures figures;
    QList<quint16> flags;
    if (QFileInfo::exists(networkPath)) {
        if (const Status status = readSlaves(networkPath, figures, flags); !status)
            return status.error();
    }
    // The offsets are read after the slaves because readOffsets takes its slave count and byte
    // counts from figures.slaves.
    if (QFileInfo::exists(offsetsPath)) {
        if (const Status status = readOffsets(offsetsPath, figures); !status)
            return status.error();
    }
    // Nothing is cut to its field: what does not fit stops the compile before any layout.
    if (const std::optional<Error> failure = tables::devicenet::checkDeviceNetLimits(figures))
        return *failure;

    DeviceNetTables tables;
    quint16 inputStart = 0;
    quint16 outputStart = 0;
    // Start positions are running sums: slaves with 4 and 6 input bytes start at 0 and 4, and the
    // next slave starts at 10.
    for (int i = 0; i < figures.slaves.size(); ++i) {
        const tables::devicenet::SlaveFigures &figure = figures.slaves.at(i);
        DeviceNetSlave slave;
        slave.macId = quint8(figure.macId);
        slave.inputBytes = quint16(figure.inputBytes);
        slave.outputBytes = quint16(figure.outputBytes);
        slave.flags = flags.at(i);
        slave.inputStart = inputStart;
        slave.outputStart = outputStart;
        // Checked above: every start fits; the sum after the last slave is never stored.
        inputStart = quint16(qMin<qint64>(inputStart + figure.inputBytes, tables::devicenet::kMaxFieldValue));
        outputStart = quint16(qMin<qint64>(outputStart + figure.outputBytes, tables::devicenet::kMaxFieldValue));
        tables.slaves.append(slave);
    }
    for (const tables::devicenet::MappedByte &mapped : std::as_const(figures.mapped)) {
        // The source is the slave's MAC ID times kDeviceNetBytesPerMacId, plus the byte's position
        // within that slave.
        const DeviceNetMapping entry{
            quint16(tables.slaves.at(mapped.slave).macId * kDeviceNetBytesPerMacId + mapped.byte),
            quint16(mapped.offset)};
        (mapped.output ? tables.outputs : tables.inputs).append(entry);
    }
    return tables;
}

Result<QList<BankFile>> compileDeviceNetMaster(const ProjectState &project)
{
    auto tables = readDeviceNetTables(projectFile(project, kNetworkFile), projectFile(project, kOffsetsFile));
    if (!tables)
        return tables.error();
    // Model type 1 is fixed here because Compile calls this writer only for that type.
    auto parameters = readGeneralParameters(1, projectFile(project, QStringLiteral("ParGen.xml")));
    if (!parameters)
        return parameters.error();
    GeneralRecord &record = parameters->record;
    // The three counts come from the tables just read and replace whatever the general parameters
    // held for them.
    record.deviceNetSlaveCount = quint32(tables->slaves.size());
    record.deviceNetInputEntries = quint32(tables->inputs.size());
    record.deviceNetOutputEntries = quint32(tables->outputs.size());

    Image main(kMainImageSize);
    ImageWriter writer(main);
    // The slave area is zeroed first, so the record bytes not written below (1 to 3, 8 and 9) and
    // the slots after the last slave read as 0.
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
    // The general block goes after the tables, and its end must equal kDeviceNetBankSize exactly.
    // Any other length is reported as an internal error, so a returned bank always has that size.
    const qsizetype length = AppendGeneralBlock(kDeviceNetGeneralBlockOffset, writer, record);
    if (writer.overflowed() || length != kDeviceNetBankSize)
        return makeError(QStringLiteral("Internal error: the DeviceNet master bank does not fit its image."));
    return QList<BankFile>{{QStringLiteral("bank.bin"), main.prefix(length)}};
}

} // namespace tessaro::compiler
