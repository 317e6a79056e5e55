// What the files on disk are kept from: text their readers would refuse, and documents that
// hide their root behind a declaration or a comment.

#include "common/xml_file.h"
#include "params/pargen_reader.h"
#include "params/pargen_values.h"
#include "project/workspace.h"
#include "support/test_support.h"
#include "tables/devicenet/devicenet_network_table.h"
#include "tables/devicenet/devicenet_offsets.h"
#include "tables/table_file.h"

#include <QDir>

#include <gtest/gtest.h>

#include <functional>

namespace tessaro {
namespace {

// Every writer of an XML file refuses text that XML 1.0 cannot carry, names the file and
// leaves the earlier file as it was: no writer leaves a file that its reader refuses.
TEST(XmlWriters, NeverWriteTextTheirReadersRefuse)
{
    struct Writer
    {
        const char *name;
        const char *file;
        std::function<Status(const QString &path, const QString &text)> write;
    };
    const Writer writers[] = {
        {"settings", "Tessaro.xml",
         [](const QString &path, const QString &text) {
             Settings settings;
             settings.ipAddress = text;
             return settings.save(path);
         }},
        {"ParGen.xml", "ParGen.xml",
         [](const QString &path, const QString &text) {
             ParGenValues values = newProjectParGen(16);
             values.setValue(QStringLiteral("SNMP_Contact"), text);
             return saveParGen(16, path, values);
         }},
        {"table file", "DNETM_Net.xml",
         [](const QString &path, const QString &text) {
             const tables::TableSchema &schema = tables::devicenet::networkSchema();
             tables::TableData data = tables::makeTableData(schema);
             data[0].setCell(0, 0, QStringLiteral("1"));
             data[0].setCell(0, 5, text);
             return tables::saveTableFile(schema, data, QStringLiteral("1.0"), path);
         }},
        {"offsets file", "DNETM_DefOff.xml",
         [](const QString &path, const QString &text) {
             tables::devicenet::DeviceNetOffsets offsets;
             offsets.slaves().append(tables::devicenet::TSlave_DN::create(1, 1, 0));
             offsets.slaves()[0].SL_ByteIN_M[0] = text;
             return offsets.save(path, QStringLiteral("1.0"));
         }},
    };
    const QString refused[] = {QStringLiteral("a\x01z"), QStringLiteral("a") + QChar(0xFFFE),
                               QStringLiteral("a") + QChar(0x1B) + QStringLiteral("[0m")};
    QTemporaryDir dir;
    for (const Writer &writer : writers) {
        const QString path = dir.filePath(QString::fromLatin1(writer.file));
        ASSERT_TRUE(writer.write(path, QStringLiteral("fine\ttext")).ok()) << writer.name;
        const QByteArray earlier = test::readAll(path);
        ASSERT_TRUE(readXmlFile(path).ok());
        for (const QString &text : refused) {
            SCOPED_TRACE(testing::Message() << writer.name << " / " << text.toUtf8().toHex().constData());
            const Status status = writer.write(path, text);
            ASSERT_FALSE(status.ok());
            EXPECT_TRUE(status.error().message.contains(path)) << status.error().message.toStdString();
            EXPECT_EQ(test::readAll(path), earlier);
        }
    }
}

// The document element is the root wherever it stands: a file that begins with a
// declaration or a comment keeps its keys; one without an element is an error naming it.
TEST(XmlReaders, TakeTheDocumentElementAsTheRoot)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("ParGen.xml"));
    for (const char *start : {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n", "<!-- saved by hand -->",
                              "<?xml version=\"1.0\"?><!-- a --><?pi x?>\n"}) {
        SCOPED_TRACE(start);
        test::writeAll(path, QByteArray(start) + "<Par_Gen><DNETM_ID_DEV>7</DNETM_ID_DEV></Par_Gen>");
        const auto reader = ParGenReader::load(path);
        ASSERT_TRUE(reader.ok());
        EXPECT_EQ(reader->integer(QStringLiteral("DNETM_ID_DEV"), 0), 7);
    }
    test::writeAll(path, "<?xml version=\"1.0\"?>\n<!-- nothing but this -->");
    const auto empty = readXmlFile(path);
    ASSERT_FALSE(empty.ok());
    EXPECT_TRUE(empty.error().message.startsWith(QStringLiteral("ParGen.xml: ")))
        << empty.error().message.toStdString();
}

} // namespace
} // namespace tessaro
