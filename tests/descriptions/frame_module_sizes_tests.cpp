// The GSDML module of a J1939 or NMEA 2000 gateway is as large as the data areas the compile
// packs from the same tables: for files the windows write, its input and output sizes are the
// general block's +116 and +120.

#include "compiler/compiler.h"
#include "compiler/image_writer.h"
#include "descriptions/gsdml_writer.h"
#include "project/session.h"
#include "support/test_support.h"
#include "tables/table_file.h"
#include "tables/table_registry.h"

#include <QDir>

#include <gtest/gtest.h>

namespace tessaro::descriptions {
namespace {

// Rows the windows accept, as "a|b|c" per row in the grid's column order.
struct TableRows
{
    const char *file;
    QList<const char *> rows;
};

void saveThroughTheWindowsWriter(const Session &session, const TableRows &table)
{
    const std::optional<tables::TableSchema> schema =
        tables::tableSchema(session.modelType(), QString::fromLatin1(table.file));
    ASSERT_TRUE(schema);
    tables::TableData data = tables::makeTableData(*schema);
    for (int row = 0; row < table.rows.size(); ++row)
        data[0].setRowCells(row, QString::fromLatin1(table.rows.at(row)).split(u'|'));
    ASSERT_TRUE(tables::saveTableFile(*schema, data, session.model().swVersion,
                                      tables::tableFilePath(session, schema->fileName))
                    .ok());
    // The file passes the window's checks, as OK would have required.
    const std::optional<QString> failure = tables::checkStoredGridTable(*schema, session);
    EXPECT_FALSE(failure) << failure.value_or(QString()).toStdString();
}

TEST(FrameModuleSizes, EqualTheCompiledDataSizesForWindowWrittenFiles)
{
    const TableRows j1939Receive{
        "J1939_Rec_Frames.xml",
        {"0|65262|0|N|||Y|whole", "1|0xFECA|3|Y|2|20|N|", "0|61444|0|N|3|5|N|", "0|65000|7|N|0|0|N|"}};
    const TableRows j1939Transmit{"J1939_Send_Frames.xml",
                                  {"6|0|65280|1|8|Y|N|N||", "3|1|0x1FF00|2|20|N|Y|Y|250|", "2|0|65000|9|1410|N|N|N||"}};
    const TableRows nmeaReceive{
        "NMEA_Rec_Frames.xml",
        {"127250|1|N|N|||Y|", "129029|2|N|Y|0|43|N|", "126464|3|Y|N|10|100|N|", "127488|5|N|N|2|6|N|"}};
    const TableRows nmeaTransmit{
        "NMEA_Send_Frames.xml", {"2|127250|10|N|8|Y|N|N||", "3|129029|10|Y|240|N|N|Y|1000|", "0|60928|10|N|0|N|N|N||"}};
    struct Case
    {
        ModelType type;
        QList<TableRows> tables;
    } cases[] = {
        {6, {j1939Receive, j1939Transmit}},
        {14, {j1939Transmit}}, // no receive file: one byte each way
        {7, {nmeaReceive, nmeaTransmit}},
        {28, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        test::TempWorkspace workspace;
        const QString folder = workspace.makeProject(QStringLiteral("P"));
        Session session(c.type, workspace.path());
        session.start();
        session.openProject(QStringLiteral("P"));
        for (const TableRows &table : c.tables)
            saveThroughTheWindowsWriter(session, table);

        const auto banks = compiler::Compile(c.type, session.project());
        ASSERT_TRUE(banks.ok()) << banks.error().message.toStdString();
        const QByteArray block = banks->first().bytes;
        const auto values = readGsdmlValues(c.type, folder);
        ASSERT_TRUE(values.ok()) << values.error().message.toStdString();
        EXPECT_EQ(quint32(values->inputLength), compiler::readU32(block, 116));
        EXPECT_EQ(quint32(values->outputLength), compiler::readU32(block, 120));
        EXPECT_GT(values->inputLength, 0);
    }
}

} // namespace
} // namespace tessaro::descriptions
