#include "devcomm/poll_list.h"

#include "devcomm/device_services.h"
#include "lang/text_table.h"
#include "params/pargen_reader.h"
#include "project/workspace.h"
#include "tables/modbus/modbus_access_schema.h"
#include "tables/modbus/modbus_master_table.h"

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
constexpr DescriptionEntries kReadEntries{849, {256, 257, 258, 259, 264}};
constexpr DescriptionEntries kWriteEntries{850, {266, 267, 268, 269, 275}};

} // namespace

Result<QList<PollRow>> readModbusMasterPolls(ModelType type, const QString &path)
{
    // The table's own reader, so the polls are the rows its window shows and its compile lays
    // out, numbered as the device numbers its request records.
    const tables::ProjectTable table = tables::modbus::loadModbusMasterFile(type, path);
    if (!table.load.status.ok())
        return table.load.status.error();
    if (!table.load.complete()) {
        Error error(table.load.message());
        error.file = table.load.fileName;
        return error;
    }
    QList<PollRow> polls;
    for (int g = 0; g < table.data.size(); ++g) {
        const tables::GridSchema &grid = table.prepared.schema.grids.at(g);
        auto cell = [&](int row, const char *attribute) {
            const int column = tables::modbus::columnOf(grid, QString::fromLatin1(attribute));
            return column >= 0 ? table.data.at(g).cell(row, column) : QString();
        };
        const int rows = table.loadedRows(g);
        for (int row = 0; row < rows && polls.size() < device_services::kMaxPolls; ++row)
            polls.append({g == 1, cell(row, "Slave_ID"), cell(row, "Type"), cell(row, "Address"), cell(row, "NPoint"),
                          cell(row, "Mnemonic")});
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
    if (!project.isOpen())
        return {};
    const QString path = project.filePath(kTableFile);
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
    if (reader->fileExists()) {
        for (int i = 0; i < 4; ++i)
            parts[i] = QString::number(reader->integer(QStringLiteral("PROFINET_IP%1").arg(i + 1), kDefaults[i]));
    }
    return parts.join(u'.');
}

} // namespace tessaro
