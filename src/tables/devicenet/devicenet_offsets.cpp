/*
 * Holds the per-byte PROFINET offsets and mnemonics of every DeviceNet slave: it loads them from
 * ParGen.xml, the network file and the offsets file, checks them, and writes the offsets file
 * back. load rebuilds the slave list from the network file and then overlays the offsets by
 * position. slaves() gives callers the list to edit in place, and checkMessage judges duplicates
 * and bank limits through figures(). save refuses any mnemonic holding a character that
 * firstUnstorableCharacter reports, then writes fileBytes. The other calls read the area sizes and
 * the slave list that load sets.
 */
#include "tables/devicenet/devicenet_offsets.h"

#include "common/number_conversion.h"
#include "common/xml_file.h"
#include "lang/text_table.h"
#include "params/pargen_reader.h"
#include "tables/devicenet/devicenet_files.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QHash>
#include <QXmlStreamWriter>

namespace tessaro::tables::devicenet {

namespace {

Error fileError(const QString &path, const QString &message, int row, const QString &attribute)
{
    // Only the file name, not the directory, goes into the message and into the error's file
    // field.
    Error error(QFileInfo(path).fileName() + QStringLiteral(": ") + message);
    error.file = QFileInfo(path).fileName();
    error.row = row;
    error.attribute = attribute;
    return error;
}

Error missingAttribute(const QString &path, int row, const QString &attribute)
{
    return fileError(
        path, QCoreApplication::translate("tessaro", "attribute \"%1\" is missing in row %2").arg(attribute).arg(row),
        row, attribute);
}

// A count of the network file as the record holds it. The network window never writes
// anything else; a hand-edited file with text or a value out of range stops the loading.
Result<int> countAttribute(const QString &path, int row, const QString &attribute, const std::optional<QString> &text,
                           int maximum)
{
    if (!text)
        return missingAttribute(path, row, attribute);
    const std::optional<qint32> value = parseWholeNumber(*text);
    // Both bounds are inclusive and keep the casts in load from wrapping: an ID of at most 255
    // fits quint8, and counts of at most 65535 fit quint16. A text of "70000" or "-1" stops the
    // load.
    if (!value || *value < 0 || *value > maximum)
        return fileError(path,
                         QCoreApplication::translate("tessaro", "\"%1\" is not a whole number from 0 to %2 (attribute "
                                                                "\"%3\" in row %4)")
                             .arg(*text)
                             .arg(maximum)
                             .arg(attribute)
                             .arg(row),
                         row, attribute);
    return int(*value);
}

Status loadOffsetRows(const QString &path, int nodeRow, const std::optional<QList<OffsetRow>> &rows,
                      const QString &element, QStringList &offsets, QStringList &mnemonics)
{
    if (!rows)
        return fileError(
            path,
            QCoreApplication::translate("tessaro", "element \"%1\" is missing in node %2").arg(element).arg(nodeRow),
            nodeRow, element);
    // Bounded by the slave's byte count from the network file: with NB_IN of 4 and six rows only
    // four are read, while with two rows bytes 2 and 3 keep "None" and an empty mnemonic.
    for (qsizetype j = 0; j < rows->size() && j < offsets.size(); ++j) {
        const OffsetRow &row = rows->at(j);
        if (!row.offset)
            return missingAttribute(path, nodeRow, QStringLiteral("Offset"));
        if (!row.mnemonic)
            return missingAttribute(path, nodeRow, QStringLiteral("Mnemonic"));
        offsets[j] = *row.offset;
        mnemonics[j] = *row.mnemonic;
    }
    return Status::success();
}

void writeRows(QXmlStreamWriter &writer, const QString &element, const QStringList &offsets,
               const QStringList &mnemonics)
{
    writer.writeStartElement(element);
    for (qsizetype j = 0; j < offsets.size(); ++j) {
        writer.writeEmptyElement(QStringLiteral("row"));
        writer.writeAttribute(QStringLiteral("Offset"), offsets.at(j));
        // An empty mnemonic is written when the mnemonic list is shorter than the offsets.
        writer.writeAttribute(QStringLiteral("Mnemonic"), j < mnemonics.size() ? mnemonics.at(j) : QString());
    }
    writer.writeEndElement();
}

} // namespace

TSlave_DN TSlave_DN::create(quint8 id, quint16 byteIn, quint16 byteOut, const QString &mnemonic)
{
    TSlave_DN slave;
    slave.ID = id;
    slave.ByteIN = byteIn;
    slave.ByteOUT = byteOut;
    slave.Mnemonic = mnemonic;
    // The lists are sized by the byte counts, so an index is the byte number.
    slave.SL_ByteIN = QStringList(byteIn, kNoOffset);
    slave.SL_ByteIN_M = QStringList(byteIn, QString());
    slave.SL_ByteOUT = QStringList(byteOut, kNoOffset);
    slave.SL_ByteOUT_M = QStringList(byteOut, QString());
    return slave;
}

QStringList DeviceNetOffsets::choices(qint32 count)
{
    QStringList list;
    // qMax keeps a negative count from reaching reserve; a count of 3 gives "None", "0", "1", "2",
    // and a count of 0 or less gives just "None".
    list.reserve(qMax(0, count) + 1);
    list.append(kNoOffset);
    for (qint32 offset = 0; offset < count; ++offset)
        list.append(QString::number(offset));
    return list;
}

Status DeviceNetOffsets::load(const QString &parGenPath, const QString &networkPath, const QString &offsetsPath)
{
    // The slaves are cleared and the area sizes reset to their default, so a second load starts
    // from scratch.
    m_slaves.clear();
    m_maxByteIn = kDefaultProfinetBytes;
    m_maxByteOut = kDefaultProfinetBytes;
    // A ParGen.xml that cannot be read counts as a missing one: the areas keep their default.
    if (auto parGen = ParGenReader::load(parGenPath)) {
        m_maxByteIn = parGen->integer(QStringLiteral("PROFINET_NB_IN"), kDefaultProfinetBytes);
        m_maxByteOut = parGen->integer(QStringLiteral("PROFINET_NB_OUT"), kDefaultProfinetBytes);
    }

    // Reset here because readNetworkFile leaves the count untouched when the file does not exist.
    m_networkRows = 0;
    auto network = readNetworkFile(networkPath, &m_networkRows);
    if (!network)
        return network.error();
    for (qsizetype i = 0; i < network->size(); ++i) {
        const NetworkRow &row = network->at(i);
        const int rowNumber = int(i) + 1;
        auto id = countAttribute(networkPath, rowNumber, QStringLiteral("ID"), row.id, 255);
        if (!id)
            return id.error();
        auto byteIn = countAttribute(networkPath, rowNumber, QStringLiteral("NB_IN"), row.nbIn, kMaxBytesPerSlave);
        if (!byteIn)
            return byteIn.error();
        auto byteOut = countAttribute(networkPath, rowNumber, QStringLiteral("NB_OUT"), row.nbOut, kMaxBytesPerSlave);
        if (!byteOut)
            return byteOut.error();
        if (!row.mnemonic)
            return missingAttribute(networkPath, rowNumber, QStringLiteral("Mnemonic"));
        // Appended row by row, so on a later error the slaves already built remain.
        m_slaves.append(
            TSlave_DN::create(quint8(id.value()), quint16(byteIn.value()), quint16(byteOut.value()), *row.mnemonic));
    }

    auto nodes = readOffsetsFile(offsetsPath);
    if (!nodes)
        return nodes.error();
    // Nodes pair with slaves by position; extra nodes are ignored, and slaves without a node keep
    // their "None" offsets.
    for (qsizetype i = 0; i < nodes->size() && i < m_slaves.size(); ++i) {
        TSlave_DN &slave = m_slaves[i];
        const OffsetNode &node = nodes->at(i);
        const int nodeRow = int(i) + 1;
        if (Status status = loadOffsetRows(offsetsPath, nodeRow, node.byteIn, QStringLiteral("ByteIN"), slave.SL_ByteIN,
                                           slave.SL_ByteIN_M);
            !status)
            return status;
        if (Status status = loadOffsetRows(offsetsPath, nodeRow, node.byteOut, QStringLiteral("ByteOUT"),
                                           slave.SL_ByteOUT, slave.SL_ByteOUT_M);
            !status)
            return status;
    }
    return Status::success();
}

std::optional<QString> DeviceNetOffsets::duplicateOutputMessage(const TextTable &texts) const
{
    struct FirstUse
    {
        quint8 id;
        int byte;
    };
    // Only offsets the output choices offer are remembered; anything else counts as unused.
    QHash<qint32, FirstUse> used;
    for (const TSlave_DN &slave : m_slaves) {
        for (qsizetype byte = 0; byte < slave.SL_ByteOUT.size(); ++byte) {
            // "None" and any text that does not parse are skipped, as are offsets outside 0 to
            // maxByteOut - 1.
            const std::optional<qint32> offset = parseWholeNumber(slave.SL_ByteOUT.at(byte));
            if (!offset || *offset < 0 || *offset >= m_maxByteOut)
                continue;
            const auto first = used.constFind(*offset);
            if (first == used.cend()) {
                used.insert(*offset, FirstUse{slave.ID, int(byte)});
                continue;
            }
            // Slaves and bytes are scanned in order, so the pair reported is the earliest repeat:
            // offset 12 on ID 5 byte 0 and again on ID 7 byte 3 gives "(First ID = 5 Byte = 0,
            // Second ID = 7 Byte = 3)".
            return texts.text(582) + QStringLiteral("\n\r") +
                   QStringLiteral("(First ID = %1 Byte = %2, Second ID = %3 Byte = %4)")
                       .arg(first->id)
                       .arg(first->byte)
                       .arg(slave.ID)
                       .arg(byte);
        }
    }
    return std::nullopt;
}

std::optional<QString> DeviceNetOffsets::checkMessage(const TextTable &texts) const
{
    // Duplicates are judged first, so a limit breach is reported only once no output offset
    // repeats.
    if (std::optional<QString> duplicate = duplicateOutputMessage(texts))
        return duplicate;
    if (const std::optional<Error> failure = checkDeviceNetLimits(figures()))
        return failure->message;
    return std::nullopt;
}

DeviceNetFigures DeviceNetOffsets::figures() const
{
    DeviceNetFigures figures;
    // Rows beyond the 64 that were read still count, so a network file of 70 rows fails the slave
    // count.
    figures.slaveRows = qMax(m_networkRows, m_slaves.size());
    for (int i = 0; i < m_slaves.size(); ++i) {
        const TSlave_DN &slave = m_slaves.at(i);
        figures.slaves.append({slave.ID, slave.ByteIN, slave.ByteOUT});
        const auto mapBytes = [&figures, i](const QStringList &offsets, bool output) {
            for (qsizetype byte = 0; byte < offsets.size(); ++byte) {
                // As the compile reads them: a text that is not a number is no offset.
                const qint32 offset = parseWholeNumber(offsets.at(byte)).value_or(-1);
                // Offsets above the PROFINET area are still listed here and are judged only
                // against the 65535 field limit.
                if (offset >= 0)
                    figures.mapped.append({i, output, byte, offset});
            }
        };
        // Inputs come before outputs for each slave, the order that DeviceNetFigures::mapped
        // describes.
        mapBytes(slave.SL_ByteIN, false);
        mapBytes(slave.SL_ByteOUT, true);
    }
    return figures;
}

QByteArray DeviceNetOffsets::fileBytes(const QString &swVersion) const
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartElement(QStringLiteral("Define_Offset"));
    // One Nodo_DNET per slave in list order, since load pairs nodes with slaves by position.
    for (const TSlave_DN &slave : m_slaves) {
        writer.writeStartElement(QStringLiteral("Nodo_DNET"));
        writeRows(writer, QStringLiteral("ByteIN"), slave.SL_ByteIN, slave.SL_ByteIN_M);
        writeRows(writer, QStringLiteral("ByteOUT"), slave.SL_ByteOUT, slave.SL_ByteOUT_M);
        writer.writeEndElement();
    }
    writer.writeEndElement();
    // The version comment follows the root element and is left out when the version is empty.
    if (!swVersion.isEmpty())
        writer.writeComment(QStringLiteral("SW_VERSION = ") + swVersion);
    return bytes;
}

Status DeviceNetOffsets::save(const QString &path, const QString &swVersion) const
{
    // The stream writer would silently drop what XML cannot carry: refuse it, naming the byte.
    for (qsizetype i = 0; i < m_slaves.size(); ++i) {
        const TSlave_DN &slave = m_slaves.at(i);
        for (const auto &[direction, texts] :
             {std::pair{"ByteIN", &slave.SL_ByteIN_M}, std::pair{"ByteOUT", &slave.SL_ByteOUT_M}}) {
            // Only mnemonic texts are scanned; the first unstorable character found returns an
            // error with the slave's position as its row, and nothing is written.
            for (qsizetype byte = 0; byte < texts->size(); ++byte) {
                if (const auto character = firstUnstorableCharacter(texts->at(byte))) {
                    Error error(QCoreApplication::translate("tessaro", "Cannot write %1: the mnemonic of %2 byte %3 "
                                                                       "of slave %4 holds the character %5, which XML "
                                                                       "cannot carry.")
                                    .arg(path, QString::fromLatin1(direction))
                                    .arg(byte)
                                    .arg(slave.ID)
                                    .arg(characterName(*character)));
                    error.file = path;
                    error.row = int(i) + 1;
                    error.attribute = QStringLiteral("Mnemonic");
                    return error;
                }
            }
        }
    }
    return writeXmlBytes(path, fileBytes(swVersion));
}

} // namespace tessaro::tables::devicenet
