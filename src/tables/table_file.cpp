#include "tables/table_file.h"

#include "common/atomic_file.h"
#include "common/xml_file.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QXmlStreamWriter>

namespace tessaro::tables {

namespace {

QDomElement gridParent(const TableSchema &schema, const GridSchema &grid, const QDomElement &root)
{
    if (schema.grids.size() < 2 && grid.groupElement.isEmpty())
        return root;
    return childElement(root, grid.groupElement);
}

} // namespace

Status loadTableDocument(const TableSchema &schema, const QDomDocument &document, TableData &data,
                         const QString &fileName)
{
    const QDomElement root = documentRoot(document);
    if (root.isNull())
        return Status::success();
    for (qsizetype g = 0; g < schema.grids.size() && g < data.size(); ++g) {
        const GridSchema &gridSchema = schema.grids.at(g);
        TableGrid &grid = data[g];
        const QDomElement parent = gridParent(schema, gridSchema, root);
        int row = 0;
        for (QDomElement element = parent.firstChildElement(); !element.isNull() && row < grid.rowCount();
             element = element.nextSiblingElement(), ++row) {
            for (int column = 0; column < gridSchema.columns.size() && column < grid.columnCount(); ++column) {
                const ColumnDescriptor &descriptor = gridSchema.columns.at(column);
                if (element.hasAttribute(descriptor.attribute)) {
                    grid.setCell(row, column, element.attribute(descriptor.attribute));
                } else if (descriptor.absentText) {
                    grid.setCell(row, column, *descriptor.absentText);
                } else {
                    Error error(QCoreApplication::translate("tessaro", "%1: attribute \"%2\" is missing in row %3")
                                    .arg(fileName.isEmpty() ? schema.fileName : fileName, descriptor.attribute)
                                    .arg(row + 1));
                    error.file = fileName;
                    error.row = row + 1;
                    error.attribute = descriptor.attribute;
                    return error;
                }
            }
        }
    }
    return Status::success();
}

Status loadTableFile(const TableSchema &schema, const QString &path, TableData &data)
{
    if (!QFileInfo::exists(path))
        return Status::success();
    auto document = readXmlFile(path);
    if (!document)
        return document.error();
    return loadTableDocument(schema, document.value(), data, QFileInfo(path).fileName());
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
    return writeFileAtomically(path, tableFileBytes(schema, data, swVersion));
}

} // namespace tessaro::tables
