/*
 * Reads and writes table files: an XML root holding row elements or, for grouped tables, group
 * elements each holding the rows of one grid. loadTableBytes streams the document once, sends each
 * row element to the grid given by its depth and open group, fills it through loadRow, and counts
 * in a LoadShortfall the rows it could not show, with one reason each. loadTableFile and loadTable
 * wrap it for a path and gather what TableLoad::message needs to report. Saving first checks the
 * used cells for characters XML cannot carry and only then writes the bytes tableFileBytes builds.
 */
#include "tables/table_file.h"

#include "common/xml_file.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QRegularExpression>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace tessaro::tables {

namespace {

// Row is counted from 1 here, as callers pass row + 1; the fields let a caller point at the cell
// without parsing the message.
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

// Fills one row from the attributes of its element, after the grid's loadRow hook.
Status loadRow(const GridSchema &schema, const QXmlStreamAttributes &element, TableGrid &grid, int row,
               const QString &fileName)
{
    // With a hook the element's attributes are copied into RowAttributes, the hook may change
    // them, and the columns are read from the copy. In both paths a column without attribute is
    // skipped, an absent attribute takes the column's absentText when it has one, and otherwise
    // the row stops at the first missing attribute, the cells set before it keeping their new
    // text.
    if (!schema.loadRow) {
        // Without a hook the cells come straight from the element: no copy of every attribute
        // first, which keeps large files quick to show.
        for (int column = 0; column < schema.columns.size() && column < grid.columnCount(); ++column) {
            const ColumnDescriptor &descriptor = schema.columns.at(column);
            if (descriptor.attribute.isEmpty())
                continue;
            if (element.hasAttribute(descriptor.attribute))
                grid.setCell(row, column, element.value(descriptor.attribute).toString());
            else if (descriptor.absentText)
                grid.setCell(row, column, *descriptor.absentText);
            else
                return missingAttribute(fileName, row + 1, descriptor.attribute);
        }
        return Status::success();
    }
    RowAttributes attributes;
    for (const QXmlStreamAttribute &attribute : element)
        attributes.set(attribute.qualifiedName().toString(), attribute.value().toString());
    if (schema.loadRow)
        schema.loadRow(attributes);
    for (int column = 0; column < schema.columns.size() && column < grid.columnCount(); ++column) {
        const ColumnDescriptor &descriptor = schema.columns.at(column);
        if (descriptor.attribute.isEmpty())
            continue;
        if (attributes.contains(descriptor.attribute))
            grid.setCell(row, column, attributes.value(descriptor.attribute));
        else if (descriptor.absentText)
            grid.setCell(row, column, *descriptor.absentText);
        else
            return missingAttribute(fileName, row + 1, descriptor.attribute);
    }
    return Status::success();
}

QString rowsText(int count)
{
    // Also gives "0 rows" for zero.
    return count == 1 ? QStringLiteral("1 row") : QStringLiteral("%1 rows").arg(count);
}

// Row elements in the text from a damaged spot on: an estimate of what the reader could not
// reach, by the element name alone.
int rowTagsIn(const QString &text, const QString &rowElement)
{
    // Matches "<" and the row name followed by whitespace, "/" or ">", so a longer name beginning
    // with the row name is not counted; matches inside comments or text count as well, which is
    // why this is an estimate.
    const QRegularExpression tag(QStringLiteral("<") + QRegularExpression::escape(rowElement) +
                                 QStringLiteral("[\\s/>]"));
    int count = 0;
    for (auto it = tag.globalMatch(text); it.hasNext(); it.next())
        ++count;
    return count;
}

} // namespace

Status loadTableBytes(const TableSchema &schema, const QByteArray &bytes, TableData &data, const QString &fileName,
                      LoadShortfall *shortfall)
{
    LoadShortfall unused;
    LoadShortfall &left = shortfall ? *shortfall : unused;
    // A table is grouped when it has several grids or its one grid names a group element.
    // Ungrouped, every depth-2 element is a row of grid 0; grouped, a depth-2 element matching a
    // group element opens that grid and every depth-3 element inside is one of its rows. Elements
    // of unknown groups and deeper elements go to no grid. nextRow counts the rows filled so far
    // per grid.
    const bool grouped =
        schema.grids.size() > 1 || (!schema.grids.isEmpty() && !schema.grids.first().groupElement.isEmpty());
    QList<int> nextRow(schema.grids.size(), 0);
    QList<int> beyond(schema.grids.size(), 0); // row elements past the grid's last row
    QList<bool> groupSeen(schema.grids.size(), false);
    QXmlStreamReader reader(bytes);
    XmlStreamGuard guard; // what the reader lets through: bad names, deep nesting
    int depth = 0;
    int currentGrid = -1;          // grid whose group element is open (grouped tables)
    bool repeatedGroup = false;    // a group element whose name was met before is open
    int repeated = 0;              // row elements in repeated groups
    int afterError = 0;            // row elements after a row that stopped the loading
    std::optional<Status> stopped; // the row error that ended the loading
    qint64 goodOffset = 0;         // where the last token read without error ended

    while (!reader.atEnd()) {
        const QXmlStreamReader::TokenType token = reader.readNext();
        // The guard ends the reading just as a reader error does; goodOffset then stays at the end
        // of the last good token.
        if (!guard.accept(reader) || reader.hasError())
            break;
        goodOffset = reader.characterOffset();
        if (token == QXmlStreamReader::StartElement) {
            ++depth;
            if (depth == 1)
                continue; // the document element, whatever comes before it
            int grid = -1;
            if (!grouped && depth == 2)
                grid = 0;
            else if (grouped && depth == 2) {
                for (qsizetype g = 0; g < schema.grids.size(); ++g) {
                    if (reader.name() == schema.grids.at(g).groupElement) {
                        // A group name met before does not reopen its grid: currentGrid stays -1,
                        // so its rows reach no grid and are counted as repeated.
                        if (groupSeen[g])
                            repeatedGroup = true;
                        else {
                            groupSeen[g] = true;
                            currentGrid = int(g);
                        }
                        break;
                    }
                }
            } else if (grouped && depth == 3) {
                grid = currentGrid;
                if (repeatedGroup)
                    ++repeated;
            }
            if (grid < 0 || grid >= data.size())
                continue;
            // After a failed row later row elements are only counted; the document is still read
            // to its end or to a reader error.
            if (stopped)
                ++afterError;
            else if (nextRow[grid] >= data[grid].rowCount())
                ++beyond[grid];
            else {
                // The origin records the row's place at load time, its own index.
                data[grid].setOrigin(nextRow[grid], nextRow[grid]);
                const Status row =
                    loadRow(schema.grids.at(grid), reader.attributes(), data[grid], nextRow[grid], fileName);
                // The failed row counts among those not shown, and nextRow does not move past it.
                if (!row) {
                    stopped = row;
                    ++afterError;
                    continue;
                }
                ++nextRow[grid];
            }
        } else if (token == QXmlStreamReader::EndElement) {
            --depth;
            // Back at depth 1 the group is closed; the next depth-2 element decides the grid
            // again.
            if (depth == 1) {
                currentGrid = -1;
                repeatedGroup = false;
            }
        }
    }

    // Example: a grid of 100 rows and a file with 120 row elements gives "the file holds 120 rows,
    // the grid 100" and adds 20 to rowsNotShown.
    for (qsizetype g = 0; g < schema.grids.size() && g < data.size(); ++g) {
        if (beyond[g] == 0)
            continue;
        left.rowsNotShown += beyond[g];
        const QString holder =
            grouped ? QStringLiteral("group %1").arg(schema.grids.at(g).groupElement) : QStringLiteral("the file");
        left.reasons << QStringLiteral("%1 holds %2, the grid %3")
                            .arg(holder, rowsText(nextRow[g] + beyond[g]))
                            .arg(data[g].rowCount());
    }
    if (repeated > 0) {
        left.rowsNotShown += repeated;
        left.reasons << QStringLiteral("a group appears twice; only its first is shown");
    }
    if (stopped) {
        left.rowsNotShown += afterError;
        left.reasons << stopped->error().message;
    }
    // On malformed XML the rows after the last good offset are estimated by tag count. A row error
    // met earlier is what is returned, while both messages go into the reasons.
    if (reader.hasError()) {
        Error error(QCoreApplication::translate("tessaro", "%1: %2 (line %3, column %4)")
                        .arg(fileName, reader.errorString())
                        .arg(reader.lineNumber())
                        .arg(reader.columnNumber()));
        error.file = fileName;
        left.rowsNotShown += rowTagsIn(QString::fromUtf8(bytes).mid(goodOffset), schema.rowElement);
        left.reasons << error.message;
        return stopped ? *stopped : Status(error);
    }
    return stopped ? *stopped : Status::success();
}

Status loadTableFile(const TableSchema &schema, const QString &path, TableData &data, LoadShortfall *shortfall)
{
    // A missing path succeeds with data untouched, so the grids keep their start text.
    if (!QFileInfo::exists(path))
        return Status::success();
    const Result<QByteArray> bytes = readProjectFile(path);
    if (!bytes)
        return bytes.error();
    return loadTableBytes(schema, bytes.value(), data, QFileInfo(path).fileName(), shortfall);
}

// Rows beyond savedRowCount are left out. Without a saveRow hook attributes come straight from the
// cells in column order; with one they pass through RowAttributes, which the hook may change, and
// its items are written in their order. The SW_VERSION comment follows the root's end tag, written
// only when the schema asks for it and a version is given.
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
        const int saved = savedRowCount(gridSchema, grid);
        for (int row = 0; row < saved; ++row) {
            writer.writeEmptyElement(schema.rowElement);
            if (!gridSchema.saveRow) {
                for (int column = 0; column < gridSchema.columns.size() && column < grid.columnCount(); ++column)
                    if (!gridSchema.columns.at(column).attribute.isEmpty())
                        writer.writeAttribute(gridSchema.columns.at(column).attribute, grid.cell(row, column));
                continue;
            }
            RowAttributes attributes;
            for (int column = 0; column < gridSchema.columns.size() && column < grid.columnCount(); ++column)
                if (!gridSchema.columns.at(column).attribute.isEmpty())
                    attributes.set(gridSchema.columns.at(column).attribute, grid.cell(row, column));
            gridSchema.saveRow(attributes, grid.rowCells(row));
            for (const RowAttributes::Item &attribute : attributes.items())
                writer.writeAttribute(attribute.first, attribute.second);
        }
        if (grouped)
            writer.writeEndElement();
    }
    writer.writeEndElement();
    if (schema.swVersionComment && !swVersion.isEmpty())
        writer.writeComment(QStringLiteral("SW_VERSION = ") + swVersion);
    return bytes;
}

QString TableLoad::message() const
{
    if (complete())
        return {};
    QStringList reasons = shortfall.reasons;
    if (!status.ok() && !reasons.contains(status.error().message))
        reasons.prepend(status.error().message);
    // Errors name the file already; said once in front is enough.
    const QString prefix = fileName + QStringLiteral(": ");
    for (QString &reason : reasons)
        if (reason.startsWith(prefix))
            reason.remove(0, prefix.size());
    const QString count = shortfall.rowsNotShown > 0
                              ? QStringLiteral(" (%1 not shown)").arg(rowsText(shortfall.rowsNotShown))
                              : QString();
    return QStringLiteral("%1 was not loaded completely%2: %3")
        .arg(fileName, count, reasons.join(QStringLiteral("; ")));
}

TableLoad loadTable(const TableSchema &schema, const QString &path, TableData &data)
{
    TableLoad load;
    load.fileName = QFileInfo(path).fileName();
    // The shortfall is filled in place through its address, so the result carries both the status
    // and everything the load left out.
    load.status = loadTableFile(schema, path, data, &load.shortfall);
    return load;
}

QString incompleteSaveQuestion(const QString &fileName)
{
    return QStringLiteral("%1 was not loaded completely; saving replaces it with the rows shown. Save anyway?")
        .arg(fileName);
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
