/*
 * Builds a model 8 project in a temporary folder with all five CANopen table files filled in every
 * row, saved through the same table writer the windows use. For each table, the constructor makes
 * empty table data from its schema, fills every row of every group from a lambda that takes the
 * group and row index, and saves the result under version 1.503. ok records whether all five saves
 * succeeded.
 */
#pragma once

// A CANopen project with every table full: 2 x 500 SDO server rows, 2 x 256 SDO client rows,
// 2 x 30 PDOs, 32 guarded nodes and 127 restart rows, written as the windows write them.

#include "project/workspace.h"
#include "tables/canopen/canopen_tables.h"
#include "tables/table_file.h"

#include <QDir>
#include <QTemporaryDir>

namespace tessaro::bench {

struct FullCanopenProject
{
    QTemporaryDir dir;
    ProjectState project;
    // Stays true only if every save succeeds; the && chain stops at the first failure, so later
    // files are then not written.
    bool ok = true;

    FullCanopenProject()
    {
        using namespace tables;
        using namespace tables::canopen;
        QDir(dir.path()).mkpath(QStringLiteral("PROJECTS/bench/bin"));
        project.open(QDir(dir.path()).filePath(QStringLiteral("PROJECTS")), QStringLiteral("bench"));
        project.setFiles(8);
        // Row counts come from makeTableData alone; the row lambda supplies only the cells, so the
        // schema decides how many rows are filled.
        auto fill = [](const TableSchema &schema, auto row) {
            TableData data = makeTableData(schema);
            for (qsizetype g = 0; g < data.size(); ++g)
                for (int r = 0; r < data[g].rowCount(); ++r)
                    data[g].setRowCells(r, row(int(g), r));
            return data;
        };
        auto n = [](int value) { return QString::number(value); };
        const auto server = [&n](int, int r) {
            // The index moves every 100 rows: rows 0 to 99 give 0x2000 and row 499 gives 0x2004,
            // with subindex r % 100. This keeps index and subindex pairs unique within a group.
            return QStringList{QStringLiteral("0x%1").arg(0x2000 + r / 100, 0, 16),
                               n(r % 100),
                               QStringLiteral("4"),
                               n(r % 1400),
                               n(r % 1400 + 1),
                               n(r % 1400 + 2),
                               n(r % 1400 + 3),
                               QStringLiteral("object")};
        };
        // The first cell cycles 1 to 127: row 0 gives 1 and row 127 gives 1 again.
        const auto client = [&n](int g, int r) {
            QStringList row{n(r % 127 + 1), QStringLiteral("0x2000"), n(r % 256), QStringLiteral("2"), n(100 + r)};
            // The second group carries one extra cell after the fifth, so its rows are one column
            // wider than the first group's.
            if (g == 1)
                row << QStringLiteral("Y");
            return row << n(r) << n(r + 1) << QString() << QString() << QStringLiteral("remote");
        };
        const auto pdo = [&n](int g, int r) {
            // Row r takes 0x180 + r, so row 29 gives 0x19d. Row r's eight mapped cells are r*8 to
            // r*8+7, and row 1 gives 8 to 15.
            QStringList row{QStringLiteral("0x%1").arg(0x180 + r, 0, 16), QStringLiteral("8")};
            for (int b = 0; b < 8; ++b)
                row << n(r * 8 + b);
            row << QStringLiteral("100");
            if (g == 1)
                row << QStringLiteral("N");
            return row << QStringLiteral("pdo");
        };
        const auto node = [&n](int, int r) {
            // Node numbers run from 1 upward, one per row.
            return QStringList{n(r + 1), QStringLiteral("1000"), QStringLiteral("3"), QStringLiteral("node")};
        };
        const auto restart = [](int, int r) {
            // Rows alternate, with N on even rows and Y on odd ones, starting with N at row 0.
            return QStringList{r % 2 ? QStringLiteral("Y") : QStringLiteral("N"), QString()};
        };
        const QString version = QStringLiteral("1.503");
        ok = saveTableFile(sdoServerSchema(8), fill(sdoServerSchema(8), server), version,
                           project.filePath(kSdoServerFile)) &&
             saveTableFile(sdoClientSchema(8), fill(sdoClientSchema(8), client), version,
                           project.filePath(kSdoClientFile)) &&
             saveTableFile(pdoSchema(8), fill(pdoSchema(8), pdo), version, project.filePath(kPdoFile)) &&
             saveTableFile(nodeGuardSchema(8), fill(nodeGuardSchema(8), node), version,
                           project.filePath(kNodeGuardFile)) &&
             saveTableFile(restartSchema(8), fill(restartSchema(8), restart), version, project.filePath(kRestartFile));
    }
};

} // namespace tessaro::bench
