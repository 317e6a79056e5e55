/*
 * Checks the low-level CSV reader and writer, then the table CSV layer on a schema of two grids
 * that share a Slave column. Export writes a leading "grid" column and the union of all column
 * attributes, leaving blank the cells a grid does not have. Import maps header names to columns in
 * any order, fills each grid's rows in sequence and refuses anything that would drop or shift
 * data. A table exported and read back must serialise to the same table file.
 */
#include "common/csv.h"
#include "tables/table_csv.h"
#include "tables/table_file.h"

#include <gtest/gtest.h>

using namespace tessaro;
using namespace tessaro::tables;

namespace {

// maxLength is 0 unless given; only the Name column gets a limit, 8.
ColumnDescriptor column(ColumnKind kind, const char *attribute, int maxLength = 0)
{
    ColumnDescriptor descriptor;
    descriptor.kind = kind;
    descriptor.attribute = QString::fromLatin1(attribute);
    descriptor.absentText = QString();
    descriptor.maxLength = maxLength;
    return descriptor;
}

// Two grids that share the key Slave; only the read grid has Name (at most 8 characters), only
// the write grid has Force.
TableSchema twoGridSchema()
{
    // Read holds 3 rows and Write 2, which the "more rows" refusal depends on. Extra is a Hidden
    // column yet still goes to the CSV.
    GridSchema read;
    read.groupElement = QStringLiteral("Read");
    read.rowCount = 3;
    read.columns = {column(ColumnKind::Number, "Slave"), column(ColumnKind::Mnemonic, "Name", 8),
                    column(ColumnKind::Hidden, "Extra")};
    GridSchema write;
    write.groupElement = QStringLiteral("Write");
    write.rowCount = 2;
    write.columns = {column(ColumnKind::Number, "Slave"), column(ColumnKind::CheckBox, "Force")};
    TableSchema schema;
    schema.fileName = QStringLiteral("T.xml");
    schema.rootElement = QStringLiteral("T");
    schema.grids = {read, write};
    return schema;
}

// Converts UTF-8 literals so expected rows can be written inline.
QStringList texts(std::initializer_list<const char *> items)
{
    QStringList list;
    for (const char *item : items)
        list << QString::fromUtf8(item);
    return list;
}

} // namespace

TEST(Csv, QuotesWhatNeedsItAndReadsItBack)
{
    // The fields cover the cases that need quoting (a comma, quotes, a CR LF inside a field), an
    // empty field and a non-ASCII character.
    const QList<QStringList> records = {{QStringLiteral("a,b"), QStringLiteral("say \"hi\""), QString()},
                                        {QStringLiteral("two\r\nlines"), QStringLiteral("plain"), QStringLiteral("é")}};
    const QByteArray bytes = csvBytes(records);
    // Only fields with a comma, quote or line break are quoted, with inner quotes doubled. Every
    // record ends in CR LF and é is written as its two UTF-8 bytes.
    EXPECT_EQ(bytes, QByteArray("\"a,b\",\"say \"\"hi\"\"\",\r\n\"two\r\nlines\",plain,\xc3\xa9\r\n"));
    const Result<QList<QStringList>> parsed = parseCsv(bytes);
    ASSERT_TRUE(parsed.ok());
    EXPECT_EQ(parsed.value(), records);

    // A spreadsheet's save: byte order mark, LF line ends, no line end after the last record.
    const Result<QList<QStringList>> saved = parseCsv("\xef\xbb\xbfSlave,Name\n1,\"x\"\n2,y");
    ASSERT_TRUE(saved.ok());
    EXPECT_EQ(saved.value(), (QList<QStringList>{texts({"Slave", "Name"}), texts({"1", "x"}), texts({"2", "y"})}));
}

TEST(Csv, RefusesFieldsThatWouldShiftColumns)
{
    // The three inputs are a quote inside an unquoted field, a quote never closed and text after a
    // closing quote. Each fails on record 2, the first record after the header.
    for (const char *bad : {"a,b\n1,x\"y\n", "a\n\"open\n", "a\n\"q\"tail\n"}) {
        const Result<QList<QStringList>> parsed = parseCsv(bad);
        ASSERT_FALSE(parsed.ok()) << bad;
        EXPECT_TRUE(parsed.error().message.startsWith(QStringLiteral("CSV record 2: "))) << bad;
    }
}

TEST(TableCsv, WritesEveryGridWithItsGridNameAndReadsItBackToTheSameFile)
{
    const TableSchema schema = twoGridSchema();
    TableData data = makeTableData(schema);
    data[0].setRowCells(0, {QStringLiteral("1"), QStringLiteral("a, \"b\""), QStringLiteral("h")});
    data[0].setRowCells(1, {QStringLiteral("2"), QString(), QString()});
    data[1].setRowCells(0, {QStringLiteral("7"), QStringLiteral("Y")});

    const QByteArray csv = tableCsvBytes(schema, data);
    // Slave, shared by both grids, appears once. The untouched third Read row and second Write row
    // are not written, while the Read row with only a key is.
    EXPECT_EQ(csv, QByteArray("grid,Slave,Name,Extra,Force\r\n"
                              "Read,1,\"a, \"\"b\"\"\",h,\r\n"
                              "Read,2,,,\r\n"
                              "Write,7,,,Y\r\n"));

    TableData back = makeTableData(schema);
    ASSERT_TRUE(readTableCsv(schema, csv, back).ok());
    // The round trip is judged on the full table file, so cells, row order and absent attributes
    // must all match.
    EXPECT_EQ(tableFileBytes(schema, back, QStringLiteral("1.0")), tableFileBytes(schema, data, QStringLiteral("1.0")));
}

TEST(TableCsv, TakesColumnsInAnyOrderAndLeavesOutMissingOnes)
{
    const TableSchema schema = twoGridSchema();
    TableData data = makeTableData(schema);
    // The header lists only three columns in its own order. The blank line at the end adds no row.
    ASSERT_TRUE(readTableCsv(schema, "Force,grid,Slave\r\nY,Write,9\r\n,Read,3\r\n\r\n", data).ok());
    EXPECT_EQ(data[1].rowCells(0), texts({"9", "Y"}));
    // Name and Extra were not in the CSV, so they come back empty.
    EXPECT_EQ(data[0].rowCells(0), texts({"3", "", ""}));
    EXPECT_EQ(usedRowCount(schema.grids[0], data[0]), 1);
}

TEST(TableCsv, RefusesWhatWouldLoseOrMisplaceData)
{
    const struct
    {
        const char *csv;
        const char *message;
    } cases[] = {
        {"grid,Slave,Colour\r\n", "Unknown column in the CSV: Colour (columns: grid, Slave, Name, Extra, Force)"},
        {"Slave\r\n1\r\n", "The CSV has no \"grid\" column; this table has several grids."},
        {"grid,Slave\r\nRaed,1\r\n", "CSV row 2: unknown grid \"Raed\" (grids: "},
        {"grid,Slave,Force\r\nRead,1,Y\r\n", "CSV row 2: grid Read has no column Force"},
        {"grid,Slave\r\nWrite,1\r\nWrite,2\r\nWrite,3\r\n", "CSV row 4: more rows than grid Write holds (2)"},
        {"grid,Slave,Name\r\nRead,1,123456789\r\n", "CSV row 2: Name is longer than 8 characters"},
        {"grid,Slave,Name\r\nRead,,lost?\r\nRead,2,x\r\n",
         "CSV row 2: the key is empty, so the rows after it would not be saved"},
        {"grid,Slave\r\nRead,1,extra\r\n", "CSV row 2: 3 fields, the header has 2"},
        {"", "The CSV has no header row."},
    };
    for (const auto &c : cases) {
        // Each case reads into fresh data, so one refusal cannot leave rows behind for the next.
        TableData data = makeTableData(twoGridSchema());
        const Status read = readTableCsv(twoGridSchema(), c.csv, data);
        ASSERT_FALSE(read.ok()) << c.csv;
        // Compared by prefix because some messages go on listing the grids after the prefix given.
        EXPECT_TRUE(read.error().message.startsWith(QString::fromUtf8(c.message)))
            << c.csv << " -> " << read.error().message.toStdString();
    }
}
