#include "lang/text_table.h"
#include "support/test_support.h"
#include "tables/table_checks.h"
#include "tables/table_file.h"
#include "tables/table_grid.h"

#include <QDir>

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::tables;

namespace {

// Entries that the program leaves blank, used for the texts of the made-up table.
constexpr int kPrefix = 1990;
constexpr int kSlaveSuffix = 1991;
constexpr int kLengthSuffix = 1992;
constexpr int kTotalMessage = 1993;
constexpr int kWriteSuffix = 1994;

ColumnDescriptor column(ColumnKind kind, const char *attribute, std::optional<QString> absent = {})
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = QString::fromLatin1(attribute);
    descriptor.fixedHeader = descriptor.attribute;
    descriptor.absentText = std::move(absent);
    if (kind == ColumnKind::List)
        descriptor.listEntries = {QStringLiteral("Byte"), QStringLiteral("Word")};
    return descriptor;
}

// A made-up table of two grids with one column of every kind: Slave (key, 1..247), Type (list),
// Enable (check box), Length (1..limit "MAX_LEN"), Name (mnemonic, required), Extra (hidden).
TableSchema testSchema()
{
    GridSchema read;
    read.groupElement = QStringLiteral("Read");
    read.rowCount = 6;
    read.columns = {column(ColumnKind::Number, "Slave"),
                    column(ColumnKind::List, "Type", QStringLiteral("Byte")),
                    column(ColumnKind::CheckBox, "Enable", QStringLiteral("N")),
                    column(ColumnKind::Number, "Length", QStringLiteral("1")),
                    column(ColumnKind::Mnemonic, "Name"),
                    column(ColumnKind::Hidden, "Extra", QString())};
    read.errorPrefixEntry = kPrefix;
    read.checks = {rangeCheck(0, 1, 247, kSlaveSuffix), rangeCheck(3, 1, QStringLiteral("MAX_LEN"), kLengthSuffix)};
    GridSchema write = read;
    write.groupElement = QStringLiteral("Write");
    write.checks = {rangeCheck(0, 1, 247, kWriteSuffix)};

    TableSchema schema;
    schema.fileName = QStringLiteral("Test_Table.xml");
    schema.rootElement = QStringLiteral("Test_Table");
    schema.grids = {read, write};
    // Table-wide: the lengths of the read grid's used rows add up to at most 10.
    schema.tableChecks = {[](const TableData &data, CheckContext &context) -> std::optional<QString> {
        qint64 total = 0;
        for (int row = 0; row < usedRowCount(GridSchema{}, data.at(0)); ++row)
            total += data.at(0).cell(row, 3).toInt();
        if (total > 10)
            return context.texts->text(kTotalMessage);
        return std::nullopt;
    }};
    return schema;
}

class TableFramework : public ::testing::Test
{
protected:
    TableFramework() : schema(testSchema()), data(makeTableData(schema))
    {
        texts.setText(kPrefix, QStringLiteral("Error row "));
        texts.setText(kSlaveSuffix, QStringLiteral("!! [Read] Slave ID must be between 1 and 247"));
        texts.setText(kLengthSuffix, QStringLiteral("!! [Read] Length must be between 1 and "));
        texts.setText(kTotalMessage, QStringLiteral("Error!! Too many bytes"));
        texts.setText(kWriteSuffix, QStringLiteral("!! [Write] Slave ID must be between 1 and 247"));
    }

    void setRow(int grid, int row, const QStringList &cells) { data[grid].setRowCells(row, cells); }

    std::optional<CheckFailure> check(qint32 maxLength = 8)
    {
        CheckContext context;
        context.texts = &texts;
        context.limits.insert(QStringLiteral("MAX_LEN"), maxLength);
        return runChecks(schema, data, context);
    }

    TableSchema schema;
    TableData data;
    TextTable texts;
    test::TempWorkspace workspace;
};

const QStringList kRow1 = {QStringLiteral("1"), QStringLiteral("Word"),  QStringLiteral("Y"),
                           QStringLiteral("2"), QStringLiteral("first"), QStringLiteral("x")};

TEST_F(TableFramework, SavesOnlyTheUsedPartInColumnOrderWithTheCellTextAsShown)
{
    setRow(0, 0, kRow1);
    setRow(0, 1,
           {QStringLiteral(" 0x1F"), QStringLiteral("Byte"), QStringLiteral("N"), QStringLiteral("3"),
            QStringLiteral("a<&\">b "), QString()});
    setRow(0, 2, {QStringLiteral("7"), QString(), QString(), QStringLiteral("1"), QString(), QString()});
    // Row 4 has no key: rows 5 and 6 are neither checked nor saved, whatever they hold.
    setRow(0, 4,
           {QStringLiteral("999"), QStringLiteral("Byte"), QStringLiteral("Y"), QStringLiteral("-5"),
            QStringLiteral("lost"), QString()});
    setRow(0, 5, {QStringLiteral("abc")});
    setRow(1, 0,
           {QStringLiteral("$10"), QStringLiteral("Byte"), QStringLiteral("N"), QStringLiteral("1"),
            QStringLiteral("w"), QString()});

    EXPECT_FALSE(check().has_value());
    EXPECT_EQ(tableFileBytes(schema, data, QStringLiteral("1.102")),
              test::readAll(test::dataDir() + QStringLiteral("/tables/two_grids.xml")));

    // Saved and read back: the unused rows are gone.
    const QString path = QDir(workspace.path()).filePath(schema.fileName);
    ASSERT_TRUE(saveTableFile(schema, data, QStringLiteral("1.102"), path).ok());
    TableData reread = makeTableData(schema);
    ASSERT_TRUE(loadTableFile(schema, path, reread).ok());
    EXPECT_EQ(reread[0].rowCells(1), data[0].rowCells(1));
    EXPECT_EQ(reread[0].rowCells(4), QStringList(6, QString()));
    EXPECT_EQ(reread[1].rowCells(0), data[1].rowCells(0));
}

TEST_F(TableFramework, ChecksBuildPrefixRowSuffixAndLimitAndStopAtTheFirstFailure)
{
    struct Case
    {
        const char *name;
        QList<QStringList> readRows;
        QList<QStringList> writeRows;
        qint32 maxLength;
        QString message;
        int grid;
        int row;
    };
    const QStringList good = kRow1;
    auto with = [&good](int column, const char *text) {
        QStringList row = good;
        row[column] = QString::fromLatin1(text);
        return row;
    };
    const Case cases[] = {
        {"hex 0x1F is 31, inside the limit", {with(3, "0x1F")}, {}, 31, QString(), -1, -1},
        {"hex 0x1F is 31, over the limit",
         {with(3, "0x1F")},
         {},
         30,
         QStringLiteral("Error row 1!! [Read] Length must be between 1 and 30"),
         0,
         0},
        {"text counts as -1",
         {good, with(0, "twelve")},
         {},
         8,
         QStringLiteral("Error row 2!! [Read] Slave ID must be between 1 and 247"),
         0,
         1},
        {"row checks in their order",
         {good, good, with(0, "0")},
         {},
         8,
         QStringLiteral("Error row 3!! [Read] Slave ID must be between 1 and 247"),
         0,
         2},
        {"first failing column of a row wins",
         {with(0, "300") /* and Length fine */},
         {},
         1,
         QStringLiteral("Error row 1!! [Read] Slave ID must be between 1 and 247"),
         0,
         0},
        {"second tab after the first",
         {good},
         {good, with(0, "248")},
         8,
         QStringLiteral("Error row 2!! [Write] Slave ID must be between 1 and 247"),
         1,
         1},
        {"table-wide check after the rows",
         {with(3, "6"), with(3, "5")},
         {},
         8,
         QStringLiteral("Error!! Too many bytes"),
         -1,
         -1},
        {"rows below the first empty key are not checked", {good, with(0, ""), with(0, "0")}, {}, 8, QString(), -1, -1},
        {"the last row is checked like all others",
         {good, good, good, good, good, with(0, "0")},
         {},
         8,
         QStringLiteral("Error row 6!! [Read] Slave ID must be between 1 and 247"),
         0,
         5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        data = makeTableData(schema);
        for (int row = 0; row < c.readRows.size(); ++row)
            setRow(0, row, c.readRows.at(row));
        for (int row = 0; row < c.writeRows.size(); ++row)
            setRow(1, row, c.writeRows.at(row));
        const std::optional<CheckFailure> failure = check(c.maxLength);
        if (c.message.isEmpty()) {
            EXPECT_FALSE(failure.has_value()) << failure->message.toStdString();
            continue;
        }
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->message, c.message);
        EXPECT_EQ(failure->grid, c.grid);
        EXPECT_EQ(failure->row, c.row);
    }
}

TEST_F(TableFramework, InsertAndDeleteMoveDataRowsAndLoseOrEmptyTheLastRow)
{
    TableGrid &grid = data[0];
    for (int row = 0; row < 6; ++row)
        grid.setRowCells(row, {QString::number(row + 1), QStringLiteral("Byte")});

    grid.insertRow(1);
    EXPECT_EQ(grid.rowCells(1), QStringList(6, QString()));
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("2"));
    EXPECT_EQ(grid.cell(5, 0), QStringLiteral("5")); // the old row 6 is lost

    grid.deleteRow(1);
    EXPECT_EQ(grid.cell(1, 0), QStringLiteral("2"));
    EXPECT_EQ(grid.rowCells(5), QStringList(6, QString()));

    grid.setRowCells(5, {QStringLiteral("6")});
    grid.insertRow(5); // at the last row: only that row is emptied
    EXPECT_EQ(grid.rowCells(5), QStringList(6, QString()));
    EXPECT_EQ(grid.cell(4, 0), QStringLiteral("5"));

    grid.setRowCells(5, {QStringLiteral("6")});
    grid.deleteRow(5); // deleting the last row empties only it
    EXPECT_EQ(grid.rowCells(5), QStringList(6, QString()));
    EXPECT_EQ(grid.cell(4, 0), QStringLiteral("5"));
}

TEST_F(TableFramework, PasteRulesInTheirOrder)
{
    const GridSchema &gridSchema = schema.grids.at(0);
    TableGrid &grid = data[0];
    RowClipboard clipboard;
    EXPECT_EQ(decidePaste(gridSchema, grid, 0, clipboard, false), PasteDecision::NotCopiedFromThisGrid);

    clipboard.fill(kRow1);
    // A copy made in another grid or window since this one was shown does not count.
    EXPECT_EQ(decidePaste(gridSchema, grid, 0, clipboard, false), PasteDecision::NotCopiedFromThisGrid);
    EXPECT_EQ(decidePaste(gridSchema, grid, 0, clipboard, true), PasteDecision::Paste);

    clipboard.fill(kRow1.mid(0, 5));
    EXPECT_EQ(decidePaste(gridSchema, grid, 0, clipboard, true), PasteDecision::WrongCellCount);

    clipboard.fill(kRow1);
    // Spaces and ticked check boxes leave a row free; any other text asks, hidden columns too.
    grid.setRowCells(0, {QStringLiteral("   "), QString(), QStringLiteral("Y"), QString(), QStringLiteral(" ")});
    EXPECT_EQ(decidePaste(gridSchema, grid, 0, clipboard, true), PasteDecision::Paste);
    grid.setCell(0, 5, QStringLiteral("h"));
    EXPECT_EQ(decidePaste(gridSchema, grid, 0, clipboard, true), PasteDecision::AskOverwrite);
    grid.setCell(0, 5, QString());
    grid.setCell(0, 1, QStringLiteral("Byte"));
    EXPECT_EQ(decidePaste(gridSchema, grid, 0, clipboard, true), PasteDecision::AskOverwrite);
}

TEST_F(TableFramework, LoadingFillsRowsAppliesDefaultsAndStopsAtAMissingRequiredAttribute)
{
    const QString path = QDir(workspace.path()).filePath(schema.fileName);
    // Eight rows in a six-row grid; the absent Type, Enable, Length and Extra take their
    // defaults; the Write group's second row lacks the required Name.
    test::writeAll(path, QByteArrayLiteral(
                             "<Test_Table><Read>"
                             "<row Slave=\"1\" Name=\"a\"/><row Slave=\"2\" Name=\"b\"/><row Slave=\"3\" Name=\"c\"/>"
                             "<row Slave=\"4\" Name=\"d\"/><row Slave=\"5\" Name=\"e\"/><row Slave=\"6\" Name=\"f\"/>"
                             "<row Slave=\"7\" Name=\"g\"/><row Slave=\"8\" Name=\"h\"/></Read>"
                             "<Write><row Slave=\"9\" Name=\"w\" Enable=\"Y\"/><row Slave=\"10\"/>"
                             "<row Slave=\"11\" Name=\"z\"/></Write></Test_Table><!--SW_VERSION = 1.102-->"));
    const Status status = loadTableFile(schema, path, data);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().row, 2);
    EXPECT_EQ(status.error().attribute, QStringLiteral("Name"));
    EXPECT_EQ(data[0].rowCells(5), (QStringList{QStringLiteral("6"), QStringLiteral("Byte"), QStringLiteral("N"),
                                                QStringLiteral("1"), QStringLiteral("f"), QString()}));
    EXPECT_EQ(data[1].rowCells(0).mid(0, 3),
              (QStringList{QStringLiteral("9"), QStringLiteral("Byte"), QStringLiteral("Y")}));
    EXPECT_EQ(data[1].cell(1, 0), QStringLiteral("10")); // filled up to the missing attribute
    EXPECT_TRUE(data[1].cell(2, 0).isEmpty());
}

TEST_F(TableFramework, MissingAndMalformedFiles)
{
    const QString path = QDir(workspace.path()).filePath(schema.fileName);
    EXPECT_TRUE(loadTableFile(schema, path, data).ok());
    EXPECT_EQ(usedRowCount(schema.grids.at(0), data[0]), 0);

    // The grid stays as far as it was filled when the error was met.
    test::writeAll(path, QByteArrayLiteral("<Test_Table><Read><row Slave=\"1\" Name=\"a\"/>\n<row Slave=\"2\" "
                                           "Name=\"b\"></Read>"));
    const Status status = loadTableFile(schema, path, data);
    ASSERT_FALSE(status.ok());
    EXPECT_TRUE(status.error().message.startsWith(QStringLiteral("Test_Table.xml: ")))
        << status.error().message.toStdString();
    EXPECT_TRUE(status.error().message.contains(QStringLiteral("line 2"))) << status.error().message.toStdString();
    EXPECT_EQ(usedRowCount(schema.grids.at(0), data[0]), 2);

    // The document element is the root, whatever comes before it.
    data = makeTableData(schema);
    test::writeAll(path, QByteArrayLiteral("<?xml version=\"1.0\"?><!--x--><Test_Table><Read><row Slave=\"1\" "
                                           "Name=\"a\"/></Read></Test_Table>"));
    EXPECT_TRUE(loadTableFile(schema, path, data).ok());
    EXPECT_EQ(usedRowCount(schema.grids.at(0), data[0]), 1);
    // Only the first group of a name counts; elements of other names are no group.
    test::writeAll(path, QByteArrayLiteral("<Test_Table><Other><row Slave=\"7\" Name=\"x\"/></Other><Read><row "
                                           "Slave=\"1\" Name=\"a\"/></Read><Read><row Slave=\"2\" Name=\"b\"/>"
                                           "</Read></Test_Table>"));
    EXPECT_TRUE(loadTableFile(schema, path, data).ok());
    EXPECT_EQ(data[0].rowCells(0).mid(0, 1), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(data[0].cell(1, 0).isEmpty());
    EXPECT_TRUE(data[1].cell(0, 0).isEmpty());
}

} // namespace
