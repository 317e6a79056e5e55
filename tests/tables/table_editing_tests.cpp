// The editing comforts of the grids without widgets: undo snapshots, spreadsheet text, pasted
// values against their columns, series and find.

#include "tables/table_editing.h"

#include <gtest/gtest.h>

using namespace tessaro::tables;

namespace {

// A List column gets three entries whose last, "4", looks like a position, so the paste tests can
// tell entry text from position.
ColumnDescriptor column(ColumnKind kind, int maxLength = 0)
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.maxLength = maxLength;
    if (kind == ColumnKind::List)
        descriptor.listEntries = {QStringLiteral("Byte"), QStringLiteral("Word"), QStringLiteral("4")};
    return descriptor;
}

QStringList list(std::initializer_list<const char *> texts)
{
    QStringList result;
    for (const char *text : texts)
        result.append(QString::fromLatin1(text));
    return result;
}

QList<QStringList> rows(std::initializer_list<std::initializer_list<const char *>> lines)
{
    QList<QStringList> result;
    for (const auto &line : lines)
        result.append(list(line));
    return result;
}

TEST(ClipboardText, SpreadsheetTextRoundTripsAndBothSeparatorsRead)
{
    const QList<QStringList> cells = rows({{"1", "a\tb", ""}, {"say \"hi\"", "two\nlines", "x"}});
    const QString text = clipboardText(cells);
    // Cells are tab separated and every row ends in a newline. A cell holding a tab, quote or
    // newline is quoted with doubled quotes, and an empty last cell leaves a tab just before the
    // newline.
    EXPECT_EQ(text, QStringLiteral("1\t\"a\tb\"\t\n\"say \"\"hi\"\"\"\t\"two\nlines\"\tx\n"));
    EXPECT_EQ(parseClipboardText(text), cells);

    // A semicolon separates cells only when the text has no tab, and CR LF is read like LF.
    const struct
    {
        const char *text;
        QList<QStringList> cells;
    } cases[] = {
        {"1;Byte;Y\r\n2;Word;N\r\n", rows({{"1", "Byte", "Y"}, {"2", "Word", "N"}})},
        {"a;b\tc", rows({{"a;b", "c"}})},             // a tab wins: the semicolon is text
        {"single", rows({{"single"}})},               // no separator, no line end
        {"x\t\n\ty\n", rows({{"x", ""}, {"", "y"}})}, // empty cells stay
        {"a\n\nb\n", rows({{"a"}, {""}, {"b"}})},     // an empty line inside is an empty row
        {"", QList<QStringList>()},
    };
    for (const auto &c : cases)
        EXPECT_EQ(parseClipboardText(QString::fromLatin1(c.text)), c.cells) << c.text;
}

// A nullopt result means the value is refused. A refused value is not the same as an empty string,
// which an empty List paste stores.
TEST(PastedCellText, EachKindTakesWhatTypingWouldAndNothingElse)
{
    // Free text is allowed here but cut to 5 characters, and an entry still matches first, so
    // "BYTE" becomes "Byte".
    ColumnDescriptor editable = column(ColumnKind::List, 5);
    editable.editableList = true;
    const struct
    {
        ColumnDescriptor column;
        const char *value;
        std::optional<QString> stored;
    } cases[] = {
        {column(ColumnKind::List), "word", QStringLiteral("Word")}, // entry text, any case
        {column(ColumnKind::List), "1", QStringLiteral("Word")},    // position from 0
        {column(ColumnKind::List), "4", QStringLiteral("4")},       // an entry that looks like a position
        {column(ColumnKind::List), "3", std::nullopt},              // past the last position
        {column(ColumnKind::List), "-1", std::nullopt},
        {column(ColumnKind::List), "Dword", std::nullopt},
        {column(ColumnKind::List), "", QString()},
        {editable, "Dword-long", QStringLiteral("Dword")}, // free text, cut
        {editable, "BYTE", QStringLiteral("Byte")},
        {column(ColumnKind::CheckBox), "x", QStringLiteral("Y")},
        {column(ColumnKind::CheckBox), "TRUE", QStringLiteral("Y")},
        {column(ColumnKind::CheckBox), "1", QStringLiteral("Y")},
        {column(ColumnKind::CheckBox), "n", QStringLiteral("N")},
        {column(ColumnKind::CheckBox), "false", QStringLiteral("N")},
        {column(ColumnKind::CheckBox), "0", QStringLiteral("N")},
        {column(ColumnKind::CheckBox), "yes", std::nullopt},
        {column(ColumnKind::Number, 3), "12345", QStringLiteral("123")},
        {column(ColumnKind::Number), "abc", QStringLiteral("abc")}, // the checks judge it on OK
        {column(ColumnKind::Mnemonic, 4), "Valve 1", QStringLiteral("Valv")},
        {column(ColumnKind::ReadOnly), "7", std::nullopt},
    };
    // Numbers and mnemonics are only cut to maxLength here, and CheckBox takes x, true or 1 as Y
    // and n, false or 0 as N. A ReadOnly column refuses any value.
    for (const auto &c : cases)
        EXPECT_EQ(pastedCellText(c.column, QString::fromLatin1(c.value)), c.stored) << c.value;
}

class PastePlanTest : public ::testing::Test
{
protected:
    PastePlanTest()
    {
        // Six columns: Number(3), ReadOnly, List, Hidden, CheckBox and a Mnemonic made invisible.
        // Only columns 0, 2 and 4 can take pasted values.
        schema.columns = {column(ColumnKind::Number, 3), column(ColumnKind::ReadOnly), column(ColumnKind::List),
                          column(ColumnKind::Hidden),    column(ColumnKind::CheckBox), column(ColumnKind::Mnemonic)};
        schema.columns[5].visible = false;
        schema.rowCount = 4;
        grid = TableGrid(schema);
    }

    GridSchema schema;
    TableGrid grid;
};

TEST_F(PastePlanTest, SkipsColumnsThatTakeNoValuesAndConvertsEveryCell)
{
    // Three values per row starting at column 0 land in the pastable columns 0, 2 and 4, skipping
    // the ReadOnly and Hidden ones.
    const auto planned = planPaste(schema, grid, 2, 0, rows({{"1000", "word", "x"}, {"7", "0", "n"}}));
    ASSERT_TRUE(std::holds_alternative<PastePlan>(planned));
    const PastePlan &plan = std::get<PastePlan>(planned);
    EXPECT_EQ(plan.columns, (QList<int>{0, 2, 4}));
    applyPaste(grid, plan);
    // "1000" is cut to three digits, "word" matches Word and "x" ticks the box. In the next row,
    // "0" picks position 0, Byte.
    EXPECT_EQ(grid.rowCells(2), list({"100", "", "Word", "", "Y", ""}));
    EXPECT_EQ(grid.rowCells(3), list({"7", "", "Byte", "", "N", ""}));
}

TEST_F(PastePlanTest, RefusalsNameTheFirstProblem)
{
    const auto refusal = [this](int row, int column, const QList<QStringList> &cells) {
        const auto planned = planPaste(schema, grid, row, column, cells);
        EXPECT_TRUE(std::holds_alternative<PasteRefusal>(planned));
        return std::holds_alternative<PasteRefusal>(planned) ? std::get<PasteRefusal>(planned) : PasteRefusal();
    };
    // From row 2 of a 4-row grid only two rows fit, so the three pasted rows are refused with
    // count 2.
    PasteRefusal r = refusal(2, 0, rows({{"1"}, {"2"}, {"3"}}));
    EXPECT_EQ(r.reason, PasteRefusal::Reason::TooManyRows);
    EXPECT_EQ(r.count, 2);
    // From column 2, only columns 2 and 4 remain pastable because column 5 is invisible, so a
    // third value is one too many.
    r = refusal(0, 2, rows({{"Byte", "Y", "more"}}));
    EXPECT_EQ(r.reason, PasteRefusal::Reason::TooManyColumns);
    EXPECT_EQ(r.count, 2);
    // The first bad value stops the plan: "maybe" in the CheckBox column, column 4, of row 1.
    r = refusal(0, 0, rows({{"1", "Byte", "Y"}, {"2", "Word", "maybe"}}));
    EXPECT_EQ(r.reason, PasteRefusal::Reason::BadValue);
    EXPECT_EQ(r.row, 1);
    EXPECT_EQ(r.column, 4);
    EXPECT_EQ(r.value, QStringLiteral("maybe"));
    // A read-only grid is refused before any cell is looked at.
    schema.readOnly = true;
    EXPECT_EQ(refusal(0, 0, rows({{"1"}})).reason, PasteRefusal::Reason::ReadOnlyGrid);
}

TEST(GridRowsSnapshot, PutBackRestoresCellsAndOriginsAndDifferingRowsFindsTheChange)
{
    TableGrid grid(5, 2);
    for (int row = 0; row < 5; ++row) {
        grid.setRowCells(row, {QString::number(row), QStringLiteral("x")});
        // Each row's origin is set to its own index so that moved or new rows can be told apart.
        grid.setOrigin(row, row);
    }
    const TableGrid before = grid;
    // An end of 99 is clamped to the last row, index 4.
    const GridRows snapshot = takeRows(grid, 1, 99); // clamped to the grid
    EXPECT_EQ(snapshot.last(), 4);
    grid.deleteRow(1);
    // Deleting row 1 shifts every later row up, so rows 1 to 4 all differ.
    EXPECT_EQ(differingRows(before, grid), (std::pair{1, 4}));
    grid.insertRow(1);
    grid.setRowCells(1, {QStringLiteral("1"), QStringLiteral("x")});
    // The same cells again, but row 1 is a new row now: only its origin tells.
    EXPECT_EQ(differingRows(before, grid), (std::pair{1, 1}));
    // Putting the snapshot back restores the cells and origins of rows 1 to 4, leaving no
    // difference at all.
    putRows(grid, snapshot);
    EXPECT_FALSE(differingRows(before, grid));
}

TEST(SeriesValues, StepOfOneOrOfTheFirstTwoCells)
{
    // With the second cell empty the step is 1. With two numbers the step is their difference: 15
    // − 10 = 5 and 3 − 5 = −2.
    EXPECT_EQ(seriesValues({QStringLiteral("7"), QString()}, 3), list({"7", "8", "9"}));
    EXPECT_EQ(seriesValues({QStringLiteral("10"), QStringLiteral("15")}, 4), list({"10", "15", "20", "25"}));
    EXPECT_EQ(seriesValues({QStringLiteral("5"), QStringLiteral("3")}, 3), list({"5", "3", "1"}));
    // Two cells only: the second is the one filled, so its old number sets no step.
    EXPECT_EQ(seriesValues({QStringLiteral("1"), QStringLiteral("9")}, 2), list({"1", "2"}));
    // A first cell that is not a number, or no numbers at all, gives no series.
    EXPECT_FALSE(seriesValues({QStringLiteral("a"), QStringLiteral("2")}, 3));
    EXPECT_FALSE(seriesValues({QString(), QString()}, 3));
}

TEST(FindCell, SearchesTheGivenColumnsOfEveryGridAndWraps)
{
    // The middle grid has no rows, so the search must step over it. Positions are given as grid,
    // row, column.
    TableData data{TableGrid(3, 3), TableGrid(0, 3), TableGrid(2, 3)};
    data[0].setCell(0, 1, QStringLiteral("Valve A"));
    data[0].setCell(2, 0, QStringLiteral("valve b"));
    data[0].setCell(1, 2, QStringLiteral("Valve hidden")); // column 2 of grid 0 is not searched
    data[2].setCell(1, 2, QStringLiteral("VALVE C"));
    // Only columns 0 and 1 of grid 0 and column 2 of grid 2 are searched.
    const QList<QList<int>> columns{{0, 1}, {0, 1, 2}, {2}};
    const auto find = [&](CellPosition from, bool forward, Qt::CaseSensitivity sensitivity) {
        return findCell(data, columns, from, forward, QStringLiteral("alve"), sensitivity);
    };
    // Searching forward from the match at 0,0,1 skips the unsearched column 2 of row 1 and stops
    // at 0,2,0.
    auto found = find({0, 0, 1}, true, Qt::CaseInsensitive);
    ASSERT_TRUE(found);
    EXPECT_EQ(found->cell, (CellPosition{0, 2, 0}));
    found = find(found->cell, true, Qt::CaseInsensitive);
    EXPECT_EQ(found->cell, (CellPosition{2, 1, 2})); // across the empty grid
    EXPECT_FALSE(found->wrapped);
    found = find(found->cell, true, Qt::CaseInsensitive);
    // Past the last grid the search starts again from grid 0 and flags the wrap.
    EXPECT_EQ(found->cell, (CellPosition{0, 0, 1}));
    EXPECT_TRUE(found->wrapped);
    // Searching backward from the first match wraps straight to the last one.
    found = find({0, 0, 1}, false, Qt::CaseInsensitive);
    EXPECT_EQ(found->cell, (CellPosition{2, 1, 2}));
    EXPECT_TRUE(found->wrapped);
    // From a column not searched (the row numbers, -1): the cell right after it is the first.
    EXPECT_EQ(find({0, 0, -1}, true, Qt::CaseInsensitive)->cell, (CellPosition{0, 0, 1}));
    // Match case: only "Valve A" holds "alve"... and "valve b"; "VALVE C" does not.
    found = find({0, 2, 0}, true, Qt::CaseSensitive);
    EXPECT_EQ(found->cell, (CellPosition{0, 0, 1}));
    // The only match is the cell searched from: found again after a full round.
    data[0].setCell(2, 0, QString());
    data[2].setCell(1, 2, QString());
    EXPECT_EQ(find({0, 0, 1}, true, Qt::CaseInsensitive)->cell, (CellPosition{0, 0, 1}));
    data[0].setCell(0, 1, QString());
    // With no match left anywhere, the search returns nothing.
    EXPECT_FALSE(find({0, 0, 1}, true, Qt::CaseInsensitive));
}

} // namespace
