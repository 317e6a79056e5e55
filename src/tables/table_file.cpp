#include "tables/table_file.h"

#include "common/xml_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tessaro::tables {

namespace {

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

// Fills one row from the attributes of its element.
Status loadRow(const GridSchema &schema, const QXmlStreamAttributes &attributes, TableGrid &grid, int row,
               const QString &fileName)
{
    for (int column = 0; column < schema.columns.size() && column < grid.columnCount(); ++column) {
        const ColumnDescriptor &descriptor = schema.columns.at(column);
        if (attributes.hasAttribute(descriptor.attribute))
            grid.setCell(row, column, attributes.value(descriptor.attribute).toString());
        else if (descriptor.absentText)
            grid.setCell(row, column, *descriptor.absentText);
        else
            return missingAttribute(fileName, row + 1, descriptor.attribute);
    }
    return Status::success();
}

} // namespace

Status loadTableBytes(const TableSchema &schema, const QByteArray &bytes, TableData &data, const QString &fileName)
{
    const bool grouped =
        schema.grids.size() > 1 || (!schema.grids.isEmpty() && !schema.grids.first().groupElement.isEmpty());
    QList<int> nextRow(schema.grids.size(), 0);
    QList<bool> groupSeen(schema.grids.size(), false);
    QXmlStreamReader reader(bytes);
    XmlStreamGuard guard; // what the reader lets through: bad names, deep nesting
    int depth = 0;
    int currentGrid = -1; // grid whose group element is open (grouped tables)

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        if (!guard.accept(reader))
            continue;
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1)
                continue; // the document element, whatever comes before it
            int grid = -1;
            if (!grouped && depth == 2)
                grid = 0;
            else if (grouped && depth == 2) {
                for (qsizetype g = 0; g < schema.grids.size(); ++g) {
                    if (!groupSeen[g] && reader.name() == schema.grids.at(g).groupElement) {
                        groupSeen[g] = true;
                        currentGrid = int(g);
                        break;
                    }
                }
            } else if (grouped && depth == 3)
                grid = currentGrid;
            if (grid >= 0 && grid < data.size() && nextRow[grid] < data[grid].rowCount()) {
                const Status row =
                    loadRow(schema.grids.at(grid), reader.attributes(), data[grid], nextRow[grid], fileName);
                if (!row)
                    return row;
                ++nextRow[grid];
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            if (depth == 1)
                currentGrid = -1;
        }
    }
    if (reader.hasError()) {
        Error error(QCoreApplication::translate("tessaro", "%1: %2 (line %3, column %4)")
                        .arg(fileName, reader.errorString())
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber()));
        error.file = fileName;
        return error;
    }
    return Status::success();
}

Status loadTableFile(const TableSchema &schema, const QString &path, TableData &data)
{
    if (!QFileInfo::exists(path))
        return Status::success();
    const Result<QByteArray> bytes = readProjectFile(path);
    if (!bytes)
        return bytes.error();
    return loadTableBytes(schema, bytes.value(), data, QFileInfo(path).fileName());
}

QByteArray tableFileBytes(const TableSchema &schema, const TableData &data, const QString &swVersion)
{
    QByteArray bytes;
    QXmlStreamWriter writer(&bytes);
    writer.writeStartElement(schema.rootElement);
    for (qsizetype g = 0; g < schema.grids.size() && g < data.size(); ++g) {
        const GridSchema &gridSchema = schema.grids.at(g);
        const TableGrid &grid = data.at(g);
        const bool grouped = schema.grids.size() > 1 || !gridSchema.groupElement.isEmpty();
        if (grouped)
            writer.writeStartElement(gridSchema.groupElement);
        const int used = usedRowCount(gridSchema, grid);
        for (int row = 0; row < used; ++row) {
            writer.writeEmptyElement(schema.rowElement);
            for (int column = 0; column < gridSchema.columns.size() && column < grid.columnCount(); ++column)
                writer.writeAttribute(gridSchema.columns.at(column).attribute, grid.cell(row, column));
        }
        if (grouped)
            writer.writeEndElement();
    }
    writer.writeEndElement();
    if (schema.swVersionComment && !swVersion.isEmpty())
        writer.writeComment(QStringLiteral("SW_VERSION = ") + swVersion);
    return bytes;
}

Status saveTableFile(const TableSchema &schema, const TableData &data, const QString &swVersion, const QString &path)
{
    // The stream writer would silently drop what XML cannot carry: refuse it, naming the cell.
    for (qsizetype g = 0; g < schema.grids.size() && g < data.size(); ++g) {
        const GridSchema &gridSchema = schema.grids.at(g);
        const TableGrid &grid = data.at(g);
        const int used = usedRowCount(gridSchema, grid);
        for (int row = 0; row < used; ++row) {
            for (int column = 0; column < gridSchema.columns.size() && column < grid.columnCount(); ++column) {
                if (const auto character = firstUnstorableCharacter(grid.cell(row, column))) {
                    Error error(QCoreApplication::translate("tessaro", "Cannot write %1: row %2, %3 holds the "
                                                                       "character %4, which XML cannot carry.")
                                    .arg(path)
                                    .arg(row + 1)
                                    .arg(gridSchema.columns.at(column).attribute, characterName(*character)));
                    error.file = path;
                    error.row = row + 1;
                    error.attribute = gridSchema.columns.at(column).attribute;
                    return error;
                }
            }
        }
    }
    return writeXmlBytes(path, tableFileBytes(schema, data, swVersion));
}

} // namespace tessaro::tables
