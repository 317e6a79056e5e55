/*
 * Describes a one-grid table of 20 columns for the table benchmarks and gives the cell text that
 * fills a full table. benchTableSchema sets the columns and their checks; benchCellText reads a
 * column's kind from that schema to choose text the kind accepts, so both rely on the same column
 * order.
 */
#pragma once

#include "tables/table_schema.h"

#include <QString>

namespace tessaro::bench {

// A made-up table of the widest kind the program has: 20 data columns of every kind, one
// range check per number column.
inline tables::TableSchema benchTableSchema(int rows)
{
    using namespace tables;
    GridSchema grid;
    grid.objectName = QStringLiteral("ASG_Bench");
    grid.rowCount = rows;
    grid.errorPrefixEntry = 557;
    for (int column = 0; column < 20; ++column) {
        ColumnDescriptor descriptor;
        descriptor.attribute = QStringLiteral("Col_%1").arg(column);
        descriptor.fixedHeader = descriptor.attribute;
        descriptor.absentText = QString();
        // column % 5 picks the kind: 0 and 1 number, 2 list, 3 check box, 4 mnemonic, except
        // column 19, which is hidden. The number columns are therefore 0, 1, 5, 6, 10, 11, 15 and
        // 16, each with one range check of 0 to 65535.
        switch (column % 5) {
        case 0:
        case 1:
            descriptor.kind = ColumnKind::Number;
            grid.checks.append(rangeCheck(column, 0, 65535, 559));
            break;
        case 2:
            descriptor.kind = ColumnKind::List;
            descriptor.listEntries = {QStringLiteral("Byte"), QStringLiteral("Int 2 bytes"),
                                      QStringLiteral("Int 4 bytes")};
            break;
        case 3:
            descriptor.kind = ColumnKind::CheckBox;
            break;
        default:
            descriptor.kind = column == 19 ? ColumnKind::Hidden : ColumnKind::Mnemonic;
            break;
        }
        grid.columns.append(descriptor);
    }
    TableSchema schema;
    schema.fileName = QStringLiteral("Bench_Table.xml");
    schema.rootElement = QStringLiteral("Bench_Table");
    schema.grids = {grid};
    schema.texts = {546, 547, 548, 549, 550, 551, -1, -1, 561};
    return schema;
}

// The cell text of a full table: every row used, every check passing.
inline QString benchCellText(const tables::TableSchema &schema, int row, int column)
{
    switch (schema.grids.first().columns.at(column).kind) {
    case tables::ColumnKind::Number:
        // The modulo keeps every number within the 0 to 65535 range check; row 511, column 16
        // gives 10236.
        return QString::number((row * 20 + column) % 65536);
    case tables::ColumnKind::List:
        return QStringLiteral("Int 2 bytes");
    case tables::ColumnKind::CheckBox:
        // Odd rows get Y and even rows N, so both check box values occur.
        return row % 2 ? QStringLiteral("Y") : QStringLiteral("N");
    default:
        // Mnemonic and hidden columns both get this text, with rows numbered from 1.
        return QStringLiteral("Mnemonic of row %1").arg(row + 1);
    }
}

} // namespace tessaro::bench
