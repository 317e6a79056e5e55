/*
 * Exercises the generic table framework through two made-up schemas: a fixed two-grid one and one
 * whose rows, lists, widths and limits come from the project. The fixture builds the schema first,
 * then empty table data shaped by it. It fills the texts that the checks quote and gives each test
 * a temporary workspace for files. Tests edit the fixture's data through setRow or direct grid
 * calls. They then compare the first check failure, the written bytes, or the cells read back
 * against fixed expectations. Schemas are plain values, so a test may copy or edit one and rebuild
 * matching data with makeTableData.
 */
#include "lang/text_table.h"
#include "project/session.h"
#include "support/test_support.h"
#include "tables/table_checks.h"
#include "tables/table_file.h"
#include "tables/table_grid.h"
#include "tables/table_registry.h"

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
// kWriteSuffix is used only by the Write grid's slave check, so a failure there can be told apart
// from the Read grid's by its text alone.
constexpr int kWriteSuffix = 1994;

// The attribute name doubles as the fixed header. An absent text left as std::nullopt marks the
// attribute as required: a row lacking it stops the load, as the Name column shows in the loading
// tests.
ColumnDescriptor column(ColumnKind kind, const char *attribute, std::optional<QString> absent = {})
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = QString::fromLatin1(attribute);
    descriptor.fixedHeader = descriptor.attribute;
    descriptor.absentText = std::move(absent);
    // Every List column starts with the same two entries; projectSchema clears them for Pos and
    // its prepare hook refills them from the project.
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
    // Six rows is what the load tests count against: a group of eight file rows leaves two rows
    // not shown.
    read.rowCount = 6;
    read.columns = {column(ColumnKind::Number, "Slave"),
                    column(ColumnKind::List, "Type", QStringLiteral("Byte")),
                    column(ColumnKind::CheckBox, "Enable", QStringLiteral("N")),
                    column(ColumnKind::Number, "Length", QStringLiteral("1")),
                    column(ColumnKind::Mnemonic, "Name"),
                    column(ColumnKind::Hidden, "Extra", QString())};
    read.errorPrefixEntry = kPrefix;
    // rangeCheck takes a column index, a minimum, a maximum and the suffix entry. The maximum is
    // either a number or a limit name resolved from the check context; here "MAX_LEN" comes from
    // check().
    read.checks = {rangeCheck(0, 1, 247, kSlaveSuffix), rangeCheck(3, 1, QStringLiteral("MAX_LEN"), kLengthSuffix)};
    // The Write grid copies the Read grid's columns and prefix. It then replaces the checks, so
    // Write rows are checked only for their slave range and never for Length.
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
        // usedRowCount is called with a default GridSchema rather than the Read grid's, so the
        // used part is counted by the default rules. Cells that are not numbers add 0 through
        // toInt.
        for (int row = 0; row < usedRowCount(GridSchema{}, data.at(0)); ++row)
            total += data.at(0).cell(row, 3).toInt();
        // With lengths 6 and 5 the total is 11, which exceeds 10 and yields the bare message text,
        // with no row prefix.
        if (total > 10)
            return context.texts->text(kTotalMessage);
        return std::nullopt;
    }};
    return schema;
}

class TableFramework : public ::testing::Test
{
protected:
    // schema is declared before data, so it is built first and makeTableData sees a finished
    // schema. Reordering those members would hand makeTableData an unbuilt schema.
    TableFramework() : schema(testSchema()), data(makeTableData(schema))
    {
        // The prefix is followed by the 1-based row number and then a suffix; a limit value is
        // appended after the length suffix. For example, "Error row " + "1" + "!! [Read] Length
        // must be between 1 and " + "30".
        texts.setText(kPrefix, QStringLiteral("Error row "));
        texts.setText(kSlaveSuffix, QStringLiteral("!! [Read] Slave ID must be between 1 and 247"));
        texts.setText(kLengthSuffix, QStringLiteral("!! [Read] Length must be between 1 and "));
        texts.setText(kTotalMessage, QStringLiteral("Error!! Too many bytes"));
        texts.setText(kWriteSuffix, QStringLiteral("!! [Write] Slave ID must be between 1 and 247"));
    }

    void setRow(int grid, int row, const QStringList &cells) { data[grid].setRowCells(row, cells); }

    // A fresh context is built on every call, so each check sees only the MAX_LEN limit passed
    // here. The default is 8.
    std::optional<CheckFailure> check(qint32 maxLength = 8)
    {
        CheckContext context;
        context.texts = &texts;
        context.limits.insert(QStringLiteral("MAX_LEN"), maxLength);
        // runChecks returns the first failure it meets, or std::nullopt when every check passes.
        return runChecks(schema, data, context);
    }

    TableSchema schema;
    TableData data;
    TextTable texts;
    // Files written by the tests go into this workspace's directory, away from any project data.
    test::TempWorkspace workspace;
};

// A row that passes every check: slave 1, length 2, and one text for each of the six columns,
// including the hidden Extra.
const QStringList kRow1 = {QStringLiteral("1"), QStringLiteral("Word"),  QStringLiteral("Y"),
                           QStringLiteral("2"), QStringLiteral("first"), QStringLiteral("x")};

TEST_F(TableFramework, SavesOnlyTheUsedPartInColumnOrderWithTheCellTextAsShown)
{
    setRow(0, 0, kRow1);
    // A key with a leading space written as hex, and a name with XML-special characters and a
    // trailing space. Both must be saved and read back exactly as typed.
    setRow(0, 1,
           {QStringLiteral(" 0x1F"), QStringLiteral("Byte"), QStringLiteral("N"), QStringLiteral("3"),
            QStringLiteral("a<&\">b "), QString()});
    setRow(0, 2, {QStringLiteral("7"), QString(), QString(), QStringLiteral("1"), QString(), QString()});
    // Row 4 has no key: rows 5 and 6 are neither checked nor saved, whatever they hold.
    setRow(0, 4,
           {QStringLiteral("999"), QStringLiteral("Byte"), QStringLiteral("Y"), QStringLiteral("-5"),
            QStringLiteral("lost"), QString()});
    // This row lies below the empty row at index 3, so its content, short as it is, never reaches
    // the checks or the file.
    setRow(0, 5, {QStringLiteral("abc")});
    // "$10" must read as a number between 1 and 247, otherwise the Write grid's check would fail
    // here.
    setRow(1, 0,
           {QStringLiteral("$10"), QStringLiteral("Byte"), QStringLiteral("N"), QStringLiteral("1"),
            QStringLiteral("w"), QString()});

    // Read keys 1, 31 and 7 are in range, and the lengths 2 + 3 + 1 = 6 stay within both 8 and the
    // table-wide 10.
    EXPECT_FALSE(check().has_value());
    // The third argument is the software version written into the file; the expected bytes live in
    // a reference file in the test data folder.
    EXPECT_EQ(tableFileBytes(schema, data, QStringLiteral("1.102")),
              test::readAll(test::dataDir() + QStringLiteral("/tables/two_grids.xml")));

    // Saved and read back: the unused rows are gone.
    const QString path = QDir(workspace.path()).filePath(schema.fileName);
    ASSERT_TRUE(saveTableFile(schema, data, QStringLiteral("1.102"), path).ok());
    TableData reread = makeTableData(schema);
    ASSERT_TRUE(loadTableFile(schema, path, reread).ok());
    // The row with the spaced hex key and the special characters survives a real save and reload
    // unchanged.
    EXPECT_EQ(reread[0].rowCells(1), data[0].rowCells(1));
    // The reread data was freshly made, and the file held only the first three rows, so row index
    // 4 stays empty.
    EXPECT_EQ(reread[0].rowCells(4), QStringList(6, QString()));
    EXPECT_EQ(reread[1].rowCells(0), data[1].rowCells(0));
}

TEST_F(TableFramework, ChecksBuildPrefixRowSuffixAndLimitAndStopAtTheFirstFailure)
{
    // grid and row are -1 when no failure is expected or when the table-wide check fails, since
    // that check names no row.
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
    // Returns a copy of the good row with one cell replaced, so each case differs from a passing
    // row in one place.
    auto with = [&good](int column, const char *text) {
        QStringList row = good;
        row[column] = QString::fromLatin1(text);
        return row;
    };
    // Traces: "0x1F" is 31, so a limit of 31 passes and 30 fails with "30" appended. "twelve"
    // counts as -1, which is below 1. With a key of 300 and a limit of 1, the Slave check comes
    // first. Read lengths 6 + 5 = 11 exceed 10 only after every row check has passed.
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
        // Data is rebuilt for every case, so rows set by an earlier case cannot leak into a later
        // one.
        data = makeTableData(schema);
        for (int row = 0; row < c.readRows.size(); ++row)
            setRow(0, row, c.readRows.at(row));
        for (int row = 0; row < c.writeRows.size(); ++row)
            setRow(1, row, c.writeRows.at(row));
        const std::optional<CheckFailure> failure = check(c.maxLength);
        // An empty expected message means the case must pass every check.
        if (c.message.isEmpty()) {
            // The streamed message is evaluated only when the expectation fails, that is, only
            // when a failure exists to dereference.
            EXPECT_FALSE(failure.has_value()) << failure->message.toStdString();
            continue;
        }
        // An ASSERT returns from the whole test, so the cases after a missing failure are not run.
        ASSERT_TRUE(failure.has_value());
        EXPECT_EQ(failure->message, c.message);
        EXPECT_EQ(failure->grid, c.grid);
        EXPECT_EQ(failure->row, c.row);
    }
}

TEST_F(TableFramework, InsertAndDeleteMoveDataRowsAndLoseOrEmptyTheLastRow)
{
    TableGrid &grid = data[0];
    // Only two cells are given, yet each row still holds six cells, as the empty-row comparisons
    // below show.
    for (int row = 0; row < 6; ++row)
        grid.setRowCells(row, {QString::number(row + 1), QStringLiteral("Byte")});

    // Keys 1..6 become 1, empty, 2, 3, 4, 5: rows from index 1 shift down one place and the bottom
    // row drops off.
    grid.insertRow(1);
    EXPECT_EQ(grid.rowCells(1), QStringList(6, QString()));
    EXPECT_EQ(grid.cell(2, 0), QStringLiteral("2"));
    EXPECT_EQ(grid.cell(5, 0), QStringLiteral("5")); // the old row 6 is lost

    // Keys become 1, 2, 3, 4, 5, empty again: rows below index 1 move up and an empty row fills
    // the bottom.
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
    // An empty clipboard counts as nothing copied from this grid. The last argument says whether
    // the copy was made in this grid since it was shown.
    EXPECT_EQ(decidePaste(gridSchema, grid, 0, clipboard, false), PasteDecision::NotCopiedFromThisGrid);

    clipboard.fill(kRow1);
    // A copy made in another grid or window since this one was shown does not count.
    EXPECT_EQ(decidePaste(gridSchema, grid, 0, clipboard, false), PasteDecision::NotCopiedFromThisGrid);
    EXPECT_EQ(decidePaste(gridSchema, grid, 0, clipboard, true), PasteDecision::Paste);

    // Five cells against six columns is refused even though the copy came from this grid.
    clipboard.fill(kRow1.mid(0, 5));
    EXPECT_EQ(decidePaste(gridSchema, grid, 0, clipboard, true), PasteDecision::WrongCellCount);

    clipboard.fill(kRow1);
    // Spaces and ticked check boxes leave a row free; any other text asks, hidden columns too.
    grid.setRowCells(0, {QStringLiteral("   "), QString(), QStringLiteral("Y"), QString(), QStringLiteral(" ")});
    // The row holds only blanks and a ticked check box, so it is free and the paste goes ahead
    // without a question.
    EXPECT_EQ(decidePaste(gridSchema, grid, 0, clipboard, true), PasteDecision::Paste);
    // A hidden column's text counts as a user entry and turns the paste into a question.
    grid.setCell(0, 5, QStringLiteral("h"));
    EXPECT_EQ(decidePaste(gridSchema, grid, 0, clipboard, true), PasteDecision::AskOverwrite);
    // A read-only cell is no user entry either.
    GridSchema readOnly = gridSchema;
    // Only the copy of the schema changes. Column 5 as read-only no longer counts, so the same "h"
    // lets the paste through.
    readOnly.columns[5].kind = ColumnKind::ReadOnly;
    EXPECT_EQ(decidePaste(readOnly, grid, 0, clipboard, true), PasteDecision::Paste);
    grid.setCell(0, 5, QString());
    // With Extra cleared, a list choice alone is enough to ask before overwriting.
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
    // The failing row is reported 1-based within its group: the Write group's second row is row 2.
    const Status status = loadTableFile(schema, path, data);
    ASSERT_FALSE(status.ok());
    EXPECT_EQ(status.error().row, 2);
    EXPECT_EQ(status.error().attribute, QStringLiteral("Name"));
    // The sixth file row fills the last grid row, with absent attributes taking their defaults:
    // Byte, N, 1 and an empty Extra. Rows 7 and 8 have nowhere to go.
    EXPECT_EQ(data[0].rowCells(5), (QStringList{QStringLiteral("6"), QStringLiteral("Byte"), QStringLiteral("N"),
                                                QStringLiteral("1"), QStringLiteral("f"), QString()}));
    EXPECT_EQ(data[1].rowCells(0).mid(0, 3),
              (QStringList{QStringLiteral("9"), QStringLiteral("Byte"), QStringLiteral("Y")}));
    EXPECT_EQ(data[1].cell(1, 0), QStringLiteral("10")); // filled up to the missing attribute
    // Nothing after the failing row is read, so the Write grid's third row stays empty.
    EXPECT_TRUE(data[1].cell(2, 0).isEmpty());
}

TEST_F(TableFramework, MissingAndMalformedFiles)
{
    const QString path = QDir(workspace.path()).filePath(schema.fileName);
    // A missing file is no error; the grid simply has no used rows.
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
    // Both rows had their attributes read before the mismatch was found, so two rows count as
    // used.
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
    // The Other group is skipped, the second Read group is ignored and the Write group is absent,
    // so the Write grid stays empty.
    EXPECT_TRUE(loadTableFile(schema, path, data).ok());
    EXPECT_EQ(data[0].rowCells(0).mid(0, 1), QStringList{QStringLiteral("1")});
    EXPECT_TRUE(data[0].cell(1, 0).isEmpty());
    EXPECT_TRUE(data[1].cell(0, 0).isEmpty());
}

TEST_F(TableFramework, LoadsThatLeaveRowsOutSayWhyAndHowMany)
{
    struct Case
    {
        const char *name;
        QByteArray file;
        int rowsNotShown;
        QString message; // a prefix of the message; empty for a whole load
        QStringList readKeys;
    };
    // Every case shares this Write group with one row, so a failure in Read also shows how many
    // Write rows are lost.
    const QByteArray write = "<Write><row Slave=\"9\" Name=\"w\"/></Write></Test_Table>";
    QByteArray eightRows = "<Test_Table><Read>";
    for (int row = 1; row <= 8; ++row)
        eightRows += "<row Slave=\"" + QByteArray::number(row) + "\" Name=\"n\"/>";
    eightRows += "</Read>" + write;
    const QStringList sixKeys = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"),
                                 QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("6")};
    // Counts traced: eight rows in six leave 2. A missing Name in Read row 2 loses rows 2 and 3
    // plus the Write row, 3 in all. A damage found after Read row 2 loses both Write rows. A bad
    // name loses that row and the Write row, 2. The duplicate Read group loses its single row, 1.
    const Case cases[] = {
        {"whole",
         "<Test_Table><Read><row Slave=\"1\" Name=\"a\"/></Read>" + write,
         0,
         QString(),
         {QStringLiteral("1")}},
        {"more rows than the grid holds", eightRows, 2,
         QStringLiteral("Test_Table.xml was not loaded completely (2 rows not shown): group Read holds 8 rows, the "
                        "grid 6"),
         sixKeys},
        {"a required attribute absent: that row and every later one, other groups too",
         "<Test_Table><Read><row Slave=\"1\" Name=\"a\"/><row Slave=\"2\"/><row Slave=\"3\" Name=\"c\"/></Read>" +
             write,
         3,
         QStringLiteral("Test_Table.xml was not loaded completely (3 rows not shown): attribute \"Name\" is missing "
                        "in row 2"),
         {QStringLiteral("1"), QStringLiteral("2")}}, // the failing row keeps the cells read before it
        {"damaged: the rows after the damaged spot",
         "<Test_Table><Read><row Slave=\"1\" Name=\"a\"/><row Slave=\"2\" Name=\"b\"></Read><Write><row Slave=\"3\" "
         "Name=\"c\"/><row Slave=\"4\" Name=\"d\"/></Write></Test_Table>",
         2,
         QStringLiteral("Test_Table.xml was not loaded completely (2 rows not shown): Opening and ending tag "
                        "mismatch"),
         {QStringLiteral("1"), QStringLiteral("2")}},
        {"cut off inside a row",
         "<Test_Table><Read><row Slave=\"1\" Name=\"a\"/><row Slave=\"2",
         1,
         QStringLiteral("Test_Table.xml was not loaded completely (1 row not shown): "),
         {QStringLiteral("1")}},
        {"empty file", "", 0, QStringLiteral("Test_Table.xml was not loaded completely: "), {}},
        {"a declaration and a comment before the root: the document element is the root",
         "<?xml version=\"1.0\"?>\n<!--x--><Test_Table><Read><row Slave=\"1\" Name=\"a\"/></Read>" + write,
         0,
         QString(),
         {QStringLiteral("1")}},
        {"a name XML does not allow: the rows from there on",
         "<Test_Table><Read><row Slave=\"1\" Name=\"a\"/><row Sl@ve=\"2\" Name=\"b\"/></Read>" + write,
         2,
         QStringLiteral("Test_Table.xml was not loaded completely (2 rows not shown): "),
         {QStringLiteral("1")}},
        {"a group twice",
         "<Test_Table><Read><row Slave=\"1\" Name=\"a\"/></Read><Read><row Slave=\"2\" "
         "Name=\"b\"/></Read></Test_Table>",
         1,
         QStringLiteral("Test_Table.xml was not loaded completely (1 row not shown): a group appears twice"),
         {QStringLiteral("1")}},
    };
    const QString path = QDir(workspace.path()).filePath(schema.fileName);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        test::writeAll(path, c.file);
        data = makeTableData(schema);
        const TableLoad load = loadTable(schema, path, data);
        // A load counts as complete exactly when no rows were lost and no message was given.
        EXPECT_EQ(load.complete(), c.message.isEmpty());
        EXPECT_EQ(load.shortfall.rowsNotShown, c.rowsNotShown);
        EXPECT_TRUE(load.message().startsWith(c.message)) << load.message().toStdString();
        // The file name must appear only once, at the start, and not again before the reader's own
        // error text.
        EXPECT_FALSE(load.message().contains(QStringLiteral(": Test_Table.xml:"))) << load.message().toStdString();
        QStringList keys;
        for (int row = 0; row < usedRowCount(schema.grids.at(0), data[0]); ++row)
            keys << data[0].cell(row, 0);
        // The keys come from the used part of the Read grid, so they show which rows survived
        // before the trouble.
        EXPECT_EQ(keys, c.readKeys); // the rows before the trouble stay
    }
    // The question quotes whatever file name it is given.
    EXPECT_EQ(incompleteSaveQuestion(QStringLiteral("X.xml")),
              QStringLiteral("X.xml was not loaded completely; saving replaces it with the rows shown. Save anyway?"));
}

// A made-up one-grid table whose columns depend on the model type and whose rows, list and
// widths depend on the project: Value (number 0..AREA-1, starts "0"), Extra (model 2 only),
// Pos (list 0..AREA-1), Mode (check box shown only when ParGen.xml says SHOW_MODE 1), Note
// (read-only, not in the file).
TableSchema projectSchema(ModelType type)
{
    GridSchema grid;
    grid.rowCount = 4;
    // With no key column every row counts as used, so every row is saved and checked.
    grid.keyColumn = kNoKeyColumn;
    ColumnDescriptor value = column(ColumnKind::Number, "Value", QStringLiteral("0"));
    // Fresh cells in Value start with "0" rather than empty, which is why rows missing from the
    // file are written with Value="0".
    value.startText = QStringLiteral("0");
    grid.columns = {value};
    // Only model 2 gets the Extra column, so every later column's index depends on the model type.
    if (type == 2)
        grid.columns.append(column(ColumnKind::Mnemonic, "Extra", QString()));
    ColumnDescriptor position = column(ColumnKind::List, "Pos", QString());
    position.listEntries.clear();
    grid.columns << position << column(ColumnKind::CheckBox, "Mode", QStringLiteral("N"))
                 << column(ColumnKind::ReadOnly, "");
    // With Extra the columns are Value, Extra, Pos, Mode and Note, so Mode is 5 - 2 = 3; without
    // Extra it is 4 - 2 = 2. Pos is always modeColumn - 1.
    const int modeColumn = int(grid.columns.size()) - 2;
    grid.errorPrefixEntry = kPrefix;
    // AREA_LAST is not known until prepare has read the project, so this range check depends on
    // that hook having filled the context.
    grid.checks = {rangeCheck(0, 0, QStringLiteral("AREA_LAST"), kLengthSuffix),
                   [modeColumn](const TableGrid &cells, int row, CheckContext &context) -> std::optional<RowFailure> {
                       // The row passes when Mode is hidden or ticked. Otherwise the failure
                       // carries a fixed suffix text instead of a text entry.
                       if (!context.columnShown(0, modeColumn) || cells.cell(row, modeColumn) == u"Y")
                           return std::nullopt;
                       RowFailure failure;
                       failure.suffixText = QStringLiteral("!! Mode must be ticked");
                       return failure;
                   }};
    TableSchema schema;
    schema.fileName = QStringLiteral("Project_Table.xml");
    schema.rootElement = QStringLiteral("Project_Table");
    schema.rowElement = QStringLiteral("Row");
    schema.swVersion = QStringLiteral("9.999");
    schema.grids = {grid};
    // The hook works on the copy being shown and on its context, never on the schema passed to
    // prepareTable.
    schema.prepare = [modeColumn](TableSchema &shown, CheckContext &context, const ProjectState &project) {
        // These defaults apply when ParGen.xml cannot be opened: 8 rows and the Mode column
        // hidden.
        qint32 area = 8;
        bool showMode = false;
        QFile file(projectFile(project, QStringLiteral("ParGen.xml")));
        if (file.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(file.readAll());
            // For "<ParGen><AREA>3</AREA></ParGen>", the text after "<AREA>" is
            // "3</AREA></ParGen>", and up to the next '<' that is "3", giving 3. A file without
            // AREA gives an empty section, and toInt makes that 0.
            area = text.section(QStringLiteral("<AREA>"), 1, 1).section(u'<', 0, 0).toInt();
            showMode = text.contains(QStringLiteral("<SHOW_MODE>1<"));
        }
        GridSchema &grid = shown.grids[0];
        // The row count and the Pos entries "0".."area-1" both follow the area, so the list always
        // offers one entry per row.
        grid.rowCount = area;
        grid.columns[modeColumn - 1].listEntries.clear();
        for (int position = 0; position < area; ++position)
            grid.columns[modeColumn - 1].listEntries << QString::number(position);
        grid.columns[modeColumn].visible = showMode;
        // The last column and the client width change with the Mode column, wider when Mode is
        // hidden.
        grid.columns.last().width = showMode ? 100 : 200;
        shown.clientWidth = showMode ? 700 : 600;
        // The largest allowed Value is area - 1; for an area of 3 that is 2.
        context.limits.insert(QStringLiteral("AREA_LAST"), area - 1);
    };
    return schema;
}

TEST_F(TableFramework, SchemaPerModelAndPreparedFromTheProjectEveryTime)
{
    const QString folder = workspace.makeProject(QStringLiteral("P"));
    // The session opens the project P, from whose folder prepare reads ParGen.xml.
    Session session(1, workspace.path());
    session.start();
    session.openProject(QStringLiteral("P"));
    const QString parGen = QDir(folder).filePath(QStringLiteral("ParGen.xml"));
    const QString path = QDir(folder).filePath(QStringLiteral("Project_Table.xml"));

    // Model 2 has Extra, model 3 not: its attribute is neither read nor written there.
    test::writeAll(parGen, "<ParGen><AREA>3</AREA></ParGen>");
    // The file's single row holds Extra, which model 3 lacks, and Note, which no column reads.
    test::writeAll(path, "<Project_Table><Row Value=\"2\" Extra=\"e\" Pos=\"1\" Note=\"n\"/></Project_Table>");
    for (const ModelType type : {2, 3}) {
        SCOPED_TRACE(type);
        const TableSchema base = projectSchema(type);
        // prepareTable works on a copy of the base schema and returns it together with the context
        // that prepare filled.
        PreparedTable prepared = prepareTable(base, session.project(), texts);
        EXPECT_EQ(base.grids.at(0).rowCount, 4); // the schema itself stays as built
        EXPECT_EQ(prepared.schema.grids.at(0).rowCount, 3);
        // Pos sits at index 2 with Extra and at index 1 without it; three rows give the entries 0,
        // 1 and 2.
        EXPECT_EQ(prepared.schema.grids.at(0).columns.at(type == 2 ? 2 : 1).listEntries,
                  (QStringList{QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2")}));
        EXPECT_EQ(prepared.schema.clientWidth, 600);
        TableData cells = makeTableData(prepared.schema);
        // The load counts as complete despite the unknown attributes. In the bytes that follow,
        // the schema's 9.999 replaces the "1.0" given. Rows 2 and 3 keep Value "0" and write empty
        // Pos and Mode, while the file row takes Mode's default "N". Extra appears only for model
        // 2, and Note never appears.
        ASSERT_TRUE(loadTable(prepared.schema, path, cells).complete());
        // Every row is used: the rows the file lacks keep their start texts and are written.
        EXPECT_EQ(tableFileBytes(prepared.schema, cells, tableSwVersion(prepared.schema, QStringLiteral("1.0"))),
                  type == 2 ? QByteArray("<Project_Table><Row Value=\"2\" Extra=\"e\" Pos=\"1\" Mode=\"N\"/>"
                                         "<Row Value=\"0\" Extra=\"\" Pos=\"\" Mode=\"\"/><Row Value=\"0\" "
                                         "Extra=\"\" Pos=\"\" Mode=\"\"/></Project_Table><!--SW_VERSION = 9.999-->")
                            : QByteArray("<Project_Table><Row Value=\"2\" Pos=\"1\" Mode=\"N\"/><Row Value=\"0\" "
                                         "Pos=\"\" Mode=\"\"/><Row Value=\"0\" Pos=\"\" Mode=\"\"/></Project_Table>"
                                         "<!--SW_VERSION = 9.999-->"));
        // A Value of 2 is within 0..2, and Mode is hidden, so neither row check fails.
        EXPECT_FALSE(runChecks(prepared.schema, cells, prepared.context).has_value());
    }

    // The next showing reads the project again: more rows, the limit with them, the Mode column
    // shown and so checked (a fixed suffix text after the row prefix).
    test::writeAll(parGen, "<ParGen><AREA>5</AREA><SHOW_MODE>1</SHOW_MODE></ParGen>");
    // projectSchema is built afresh and prepared again, so the new ParGen.xml gives 5 rows, a
    // limit of 4 and a shown Mode column.
    PreparedTable prepared = prepareTable(projectSchema(3), session.project(), texts);
    EXPECT_EQ(prepared.schema.grids.at(0).rowCount, 5);
    TableData cells = makeTableData(prepared.schema);
    ASSERT_TRUE(loadTable(prepared.schema, path, cells).complete());
    for (int row = 0; row < 5; ++row)
        cells[0].setCell(row, 2, QStringLiteral("Y"));
    // 5 exceeds the limit of 5 - 1 = 4, so the length suffix ends in "4".
    cells[0].setCell(4, 0, QStringLiteral("5"));
    std::optional<CheckFailure> failure = runChecks(prepared.schema, cells, prepared.context);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, QStringLiteral("Error row 5!! [Read] Length must be between 1 and 4"));
    cells[0].setCell(4, 0, QStringLiteral("4"));
    // With Value back in range, the first failure is now row 4's unticked, shown Mode.
    cells[0].setCell(3, 2, QStringLiteral("N"));
    failure = runChecks(prepared.schema, cells, prepared.context);
    ASSERT_TRUE(failure.has_value());
    EXPECT_EQ(failure->message, QStringLiteral("Error row 4!! Mode must be ticked"));
}

TEST_F(TableFramework, UsedPartBlankKeysEveryRowSavedAndRowHooks)
{
    // Key of blanks: ends the used part only where the grid says so.
    GridSchema &read = schema.grids[0];
    setRow(0, 0, kRow1);
    // A key of two spaces: whether it ends the used part depends on blankKeyIsEmpty.
    setRow(0, 1, {QStringLiteral("  "), QStringLiteral("Byte")});
    setRow(0, 2, kRow1);
    // By default the blank key counts as a key, so rows 0 to 2 are used.
    EXPECT_EQ(usedRowCount(read, data[0]), 3);
    read.blankKeyIsEmpty = true;
    // Now the blank key at index 1 ends the used part, leaving one row.
    EXPECT_EQ(usedRowCount(read, data[0]), 1);
    // Every row written, used or not: the empty ones too.
    read.saveEveryRow = true;
    // Every one of the six rows is saved, even though only one is used.
    EXPECT_EQ(savedRowCount(read, data[0]), 6);
    // The Write grid has no used rows and does not save every row, so it adds none.
    EXPECT_EQ(tableFileBytes(schema, data, QString()).count("<row "), 6 + 0);

    // Row hooks: an older attribute "Mode" stands for the Enable check box and a Type; the
    // writer never writes it and adds nothing else.
    schema = testSchema();
    // The load hook runs on a row's attributes before they fill the cells. A Mode of "on" in any
    // case gives Enable Y, any other value gives N and overrides a given Enable. Type becomes Word
    // either way.
    schema.grids[0].loadRow = [](RowAttributes &attributes) {
        if (!attributes.contains(QStringLiteral("Mode")))
            return;
        const QString mode = attributes.value(QStringLiteral("Mode")).toUpper();
        attributes.set(QStringLiteral("Enable"), mode == u"ON" ? QStringLiteral("Y") : QStringLiteral("N"));
        attributes.set(QStringLiteral("Type"), QStringLiteral("Word"));
        attributes.remove(QStringLiteral("Mode"));
    };
    // The save hook edits the attributes about to be written: Extra is dropped and Cells records
    // the row's cell count, 6 here.
    schema.grids[0].saveRow = [](RowAttributes &attributes, const QStringList &cells) {
        attributes.remove(QStringLiteral("Extra"));
        attributes.set(QStringLiteral("Cells"), QString::number(cells.size()));
    };
    data = makeTableData(schema);
    const QString path = QDir(workspace.path()).filePath(schema.fileName);
    test::writeAll(path, "<Test_Table><Read><row Slave=\"1\" Mode=\"on\" Name=\"a\"/><row Slave=\"2\" Mode=\"x\" "
                         "Enable=\"Y\" Name=\"b\"/></Read></Test_Table>");
    // Row 2's Mode "x" wins over its own Enable="Y", which is why cell (1, 2) reads N below.
    ASSERT_TRUE(loadTable(schema, path, data).complete());
    EXPECT_EQ(data[0].rowCells(0).mid(0, 3),
              (QStringList{QStringLiteral("1"), QStringLiteral("Word"), QStringLiteral("Y")}));
    EXPECT_EQ(data[0].cell(1, 2), QStringLiteral("N"));
    // An empty version writes no version comment, and the empty Write grid still appears as an
    // empty element.
    EXPECT_EQ(tableFileBytes(schema, data, QString()),
              QByteArray("<Test_Table><Read><row Slave=\"1\" Type=\"Word\" Enable=\"Y\" Length=\"1\" Name=\"a\" "
                         "Cells=\"6\"/><row Slave=\"2\" Type=\"Word\" Enable=\"N\" Length=\"1\" Name=\"b\" "
                         "Cells=\"6\"/></Read><Write/></Test_Table>"));
}

TEST_F(TableFramework, StoredSaveDoesWhatOkDoesAndTellsWhereEachRowCameFrom)
{
    const QString folder = workspace.makeProject(QStringLiteral("P"));
    Session session(1, workspace.path());
    session.start();
    session.openProject(QStringLiteral("P"));
    const QString path = QDir(folder).filePath(schema.fileName);
    test::writeAll(path, "<Test_Table><Read><row Slave=\"1\" Name=\"a\"/><row Slave=\"2\" Name=\"b\"/>"
                         "<row Slave=\"3\" Name=\"c\"/></Read></Test_Table>");

    // Rows keep their file position through Insert and Delete; new rows have none.
    data = makeTableData(schema);
    ASSERT_TRUE(loadTable(schema, path, data).complete());
    // After the load, the origins are 0, 1, 2. Inserting at 0 gives -1, 0, 1, 2, and deleting
    // index 2 gives -1, 0, 2, then an empty bottom row with -1.
    data[0].insertRow(0);
    data[0].deleteRow(2);
    QList<int> origins;
    for (int row = 0; row < 4; ++row)
        origins << data[0].origin(row);
    EXPECT_EQ(origins, (QList<int>{-1, 0, 2, -1}));

    QList<int> seen;
    // The hook records the file positions of the rows it was handed, which shows where each saved
    // row came from.
    schema.afterSave = [&seen](const TableData &saved, const ProjectState &) -> Status {
        for (int row = 0; row < usedRowCount(GridSchema{}, saved.at(0)); ++row)
            seen << saved.at(0).origin(row);
        return Status::success();
    };
    schema.swVersion = QStringLiteral("7.000");
    // The stored save takes its limits from this callback, since it builds its own check context.
    schema.limits = [](const ProjectState &) { return QHash<QString, qint32>{{QStringLiteral("MAX_LEN"), 8}}; };
    // The stored save reads the project's file itself, so the edited fixture data plays no part;
    // the origins it reports are therefore 0, 1, 2.
    const Result<QString> saved = saveStoredGridTable(schema, session);
    ASSERT_TRUE(saved.ok()) << saved.error().message.toStdString();
    EXPECT_EQ(saved.value(), path);
    EXPECT_EQ(seen, (QList<int>{0, 1, 2}));
    EXPECT_TRUE(test::readAll(path).endsWith("<!--SW_VERSION = 7.000-->"));
    // The file just written passes the same checks again.
    EXPECT_FALSE(checkStoredGridTable(schema, session).has_value());

    // A failing check writes nothing and runs no hook.
    const QByteArray bad = "<Test_Table><Read><row Slave=\"0\" Name=\"a\"/></Read></Test_Table>";
    // Slave 0 is below the range of 1..247, so the stored save must fail its checks.
    test::writeAll(path, bad);
    seen.clear();
    EXPECT_FALSE(saveStoredGridTable(schema, session).ok());
    EXPECT_TRUE(seen.isEmpty());
    // The file still holds exactly what was written before the failed save.
    EXPECT_EQ(test::readAll(path), bad);
}

} // namespace
