/*
 * Loads the Modbus master poll list of a project and turns its rows into display strings, and also
 * finds the project's table path and its device IPv4 address. The XML read group comes before the
 * write group, so read polls come first in the list. Both groups together are capped at the device
 * services' poll limit. A missing file or a document without a root gives an empty list. A row
 * that lacks one of the five attributes fails with an error naming the file, the row and the
 * attribute.
 */
#include "devcomm/poll_list.h"

#include "common/xml_file.h"
#include "devcomm/device_services.h"
#include "lang/text_table.h"
#include "params/pargen_reader.h"
#include "project/workspace.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <array>

namespace tessaro {

namespace {

const QString kTableFile = QStringLiteral("ModbusM_SetAccess.xml");
const QString kParGenFile = QStringLiteral("ParGen.xml");

// The header entries that name the five attributes in a description, read and write rows.
struct DescriptionEntries
{
    int kind;
    std::array<int, 5> labels;
};
// Text table entries: the kind comes first, then one label for each of slave ID, type, address,
// NPoint and mnemonic, in that order.
constexpr DescriptionEntries kReadEntries{849, {256, 257, 258, 259, 264}};
constexpr DescriptionEntries kWriteEntries{850, {266, 267, 268, 269, 275}};

Error missingAttribute(const QString &fileName, int row, const QString &attribute)
{
    Error error(QCoreApplication::translate("tessaro", "%1: attribute \"%2\" is missing in row %3")
                    .arg(fileName, attribute)
                    .arg(row));
    error.file = fileName;
    error.row = row;
    error.attribute = attribute;
    return error;
}

// Appends the rows of one group until the list holds the most polls the device services show.
Status appendGroup(const QDomElement &group, bool write, QList<PollRow> &polls, const QString &fileName)
{
    // Row numbers start at 1 within each group, so an error in a write row counts from the start
    // of the write group.
    int row = 0;
    for (QDomElement element = group.firstChildElement();
         !element.isNull() && polls.size() < device_services::kMaxPolls; element = element.nextSiblingElement()) {
        ++row;
        PollRow poll;
        poll.write = write;
        const std::array<std::pair<const char *, QString *>, 5> attributes{{{"Slave_ID", &poll.slaveId},
                                                                            {"Type", &poll.type},
                                                                            {"Address", &poll.address},
                                                                            {"NPoint", &poll.nPoint},
                                                                            {"Mnemonic", &poll.mnemonic}}};
        for (const auto &[name, target] : attributes) {
            const QString attribute = QString::fromLatin1(name);
            // The first missing attribute ends the whole read; rows before it are not returned.
            if (!element.hasAttribute(attribute))
                return missingAttribute(fileName, row, attribute);
            *target = element.attribute(attribute);
        }
        polls.append(poll);
    }
    return Status::success();
}

} // namespace

Result<QList<PollRow>> readModbusMasterPolls(const QString &path)
{
    QList<PollRow> polls;
    // A missing file is not an error and gives an empty list.
    if (!QFileInfo::exists(path))
        return polls;
    const auto document = readXmlFile(path);
    if (!document)
        return document.error();
    const QDomElement root = documentRoot(document.value());
    const QString fileName = QFileInfo(path).fileName();
    if (root.isNull())
        return polls;
    for (const bool write : {false, true}) {
        const QDomElement group =
            childElement(root, write ? QStringLiteral("Modbus_Write") : QStringLiteral("Modbus_Read"));
        if (const Status appended = appendGroup(group, write, polls, fileName); !appended)
            return appended.error();
    }
    return polls;
}

QString pollDescription(const PollRow &poll, const TextTable &texts)
{
    const DescriptionEntries &entries = poll.write ? kWriteEntries : kReadEntries;
    const std::array<const QString *, 5> values{&poll.slaveId, &poll.type, &poll.address, &poll.nPoint, &poll.mnemonic};
    QString text = texts.text(entries.kind) + QStringLiteral("; ");
    for (std::size_t i = 0; i < values.size(); ++i)
        text += texts.text(entries.labels[i]) + QStringLiteral(" = ") + *values[i] + QStringLiteral("; ");
    return text;
}

QStringList pollDescriptions(const QList<PollRow> &polls, const TextTable &texts)
{
    QStringList descriptions;
    descriptions.reserve(polls.size());
    for (const PollRow &poll : polls)
        descriptions.append(pollDescription(poll, texts));
    return descriptions;
}

QString modbusMasterTablePath(const ProjectState &project)
{
    // A closed project gives an empty path.
    if (!project.isOpen())
        return {};
    const QString path = project.filePath(kTableFile);
    // When the project does not name the file, it is looked for in the project folder.
    return path.isEmpty() ? QDir(project.folder()).filePath(kTableFile) : path;
}

Result<QString> deviceAddressOfProject(const ProjectState &project)
{
    constexpr std::array<int, 4> kDefaults{192, 168, 0, 5};
    QStringList parts;
    for (const int part : kDefaults)
        parts.append(QString::number(part));
    if (!project.isOpen())
        return parts.join(u'.');
    QString path = project.filePath(kParGenFile);
    if (path.isEmpty())
        path = QDir(project.folder()).filePath(kParGenFile);
    const auto reader = ParGenReader::load(path);
    if (!reader)
        return reader.error();
    // When ParGen exists, each octet comes from PROFINET_IP1 to PROFINET_IP4 and falls back to its
    // own default. When it does not exist, all four defaults are kept.
    if (reader->fileExists()) {
        for (int i = 0; i < 4; ++i)
            parts[i] = QString::number(reader->integer(QStringLiteral("PROFINET_IP%1").arg(i + 1), kDefaults[i]));
    }
    return parts.join(u'.');
}

} // namespace tessaro
