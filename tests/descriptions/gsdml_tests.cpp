/*
 * Tests the GSDML writer from project folder to file. readGsdmlValues reads a folder's ParGen.xml
 * and frame tables into a station name and input and output sizes. renderGsdml turns those values
 * and an identity into file bytes, and gsdmlFileName builds the file name. The render helper
 * chains the read and the render. The tests compare its output with golden files, pin the
 * per-model size rules and refusals, check escaping, and validate every PROFINET model against the
 * external schema through gsdml_schema. An empty temporary folder acts as a project without files
 * and yields each model's defaults.
 */
#include "descriptions/description_test_support.h"
#include "descriptions/gsdml_schema.h"
#include "descriptions/gsdml_writer.h"

#include <QDomDocument>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tessaro::descriptions {
namespace {

// hasGsdml is checked against exactly this list for every catalogued model, and the schema test
// renders each entry.
const QList<ModelType> kProfinetModels = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11,
                                          12, 13, 14, 20, 22, 24, 25, 26, 27, 28, 29, 31};

QByteArray render(ModelType type, const QString &folder)
{
    // The same values object is read and rendered with the golden identity for the model.
    auto values = readGsdmlValues(type, folder);
    // EXPECT, not ASSERT: a failed read reports its message and returns empty bytes. The caller's
    // comparison then fails and its loop goes on to the next case.
    EXPECT_TRUE(values.ok()) << values.error().message.toStdString();
    return values ? renderGsdml(type, values.value(), test::goldenIdentity(type)) : QByteArray();
}

TEST(Gsdml, FilesMatchTheGoldens)
{
    // Cases with a nullptr fixture read from this empty folder, so they get the model's defaults.
    QTemporaryDir empty;
    const struct
    {
        ModelType type;
        const char *fixture; // project folder under tests/data/descriptions; nullptr: no project file
        const char *golden;
    } cases[] = {
        {4, "gsdml_4", "gsdml_4.xml"},    // Modbus master variant, trimmed station, a size that is not decimal
        {25, "gsdml_25", "gsdml_25.xml"}, // no output data: no Output element
        {6, "gsdml_6", "gsdml_6.xml"},    // sizes from the J1939 tables, layout B
        {9, nullptr, "gsdml_9.xml"},      // defaults, UTF-8 declaration
        {10, "gsdml_10", "gsdml_10.xml"}, // M-Bus master: output always 4
        {22, "gsdml_22_in", "gsdml_22_in.xml"},
        {22, "gsdml_22_out", "gsdml_22_out.xml"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.golden);
        const QString folder = c.fixture ? test::descriptionData(QString::fromLatin1(c.fixture)) : empty.path();
        const QByteArray written = render(c.type, folder);
        const QByteArray expected = test::readAll(test::descriptionData(QString::fromLatin1(c.golden)));
        // The whole-file mismatch is hard to read, so the first differing line is also reported
        // below.
        EXPECT_EQ(written, expected);
        if (written != expected) {
            const QList<QByteArray> got = written.split('\n');
            const QList<QByteArray> want = expected.split('\n');
            // Only the common lines are compared, so files that differ only in their trailing line
            // count get no extra message.
            for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i) {
                if (got.at(i) != want.at(i)) {
                    ADD_FAILURE() << "first different line " << i + 1 << ":\n  " << got.at(i).toStdString() << "\n  "
                                  << want.at(i).toStdString();
                    break;
                }
            }
        }
    }
}

TEST(Gsdml, FileNameFromUserPartAndDate)
{
    const QDate date(2024, 3, 5);
    // The cases show these rules. A user part is joined with one underscore, and a leading
    // underscore is not doubled. A blank or whitespace-only part is dropped together with its
    // underscore. Other spaces are kept. The model decides the spelling of the fixed name part.
    const struct
    {
        ModelType type;
        const char *userPart;
        const char *name;
    } cases[] = {
        {0, "plant", "GSDML-V2.31-Varnel-GW-K00_plant-20240305.xml"},
        {0, "_plant", "GSDML-V2.31-Varnel-GW-K00_plant-20240305.xml"},
        {0, "", "GSDML-V2.31-Varnel-GW-K00-20240305.xml"},
        {0, "   ", "GSDML-V2.31-Varnel-GW-K00-20240305.xml"},
        {0, " a b", "GSDML-V2.31-Varnel-GW-K00_ a b-20240305.xml"}, // kept as typed
        {25, "", "GSDML-V2.31-Varnel-GWK25-20240305.xml"},
        {26, "x.1", "GSDML-V2.31-Varnel-GWK26_x.1-20240305.xml"},
        {29, "", "GSDML-V2.31-Varnel-GWK29-20240305.xml"},
        {31, "", "GSDML-V2.31-Varnel-GW-K31-20240305.xml"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.userPart);
        auto name = gsdmlFileName(c.type, QString::fromUtf8(c.userPart), date);
        ASSERT_TRUE(name.ok()) << name.error().message.toStdString();
        EXPECT_EQ(name.value(), QString::fromLatin1(c.name));
    }
    // hasGsdml must agree with kProfinetModels for every model in the catalogue.
    for (ModelType type : catalogue::allModelTypes())
        EXPECT_EQ(hasGsdml(type), kProfinetModels.contains(type)) << type;
    // Model 21 has no GSDML, so asking for its file name is an error.
    EXPECT_FALSE(gsdmlFileName(21, {}, date).ok());
}

TEST(Gsdml, UserPartThatIsNoFileNameIsRefused)
{
    // Path separators, a drive colon, wildcard and redirection characters, quotes, a control
    // character and a double dot are all refused.
    for (const char *bad : {"a/b", "a\\b", "c:", "a*", "a?", "a\"b", "<a", "a>", "a|b", "tab\there", "..", "a..b"}) {
        SCOPED_TRACE(bad);
        auto name = gsdmlFileName(0, QString::fromLatin1(bad), QDate(2024, 3, 5));
        ASSERT_FALSE(name.ok());
        EXPECT_TRUE(name.error().message.contains(QStringLiteral("cannot be part of a file name")));
    }
    // Spaces, dots and parentheses are accepted.
    EXPECT_TRUE(gsdmlFileName(0, QStringLiteral("line.2 (east)"), QDate(2024, 3, 5)).ok());
}

TEST(Gsdml, StationNameAndSizesPerModel)
{
    struct Case
    {
        ModelType type;
        std::initializer_list<std::pair<const char *, const char *>> keys;
        // Without ParGen.xml no file is written at all, which differs from a file that lacks the
        // key; model 10 shows the difference with input 1 against 1439.
        bool parGen; // false: the project has no ParGen.xml
        const char *station;
        int input;
        int output;
    };
    // Model 0 shows the base mapping: PROFINET_NB_OUT 10 becomes inputLength 10 and PROFINET_NB_IN
    // 20 becomes outputLength 20. The station name " gw-a " is trimmed to "gw-a", and a blank name
    // keeps the model's default. Model 10's output is 4 whatever the keys say.
    const Case cases[] = {
        {0, {}, true, "SERIAL", 1438, 1438},
        {0,
         {{"PROFINET_NB_OUT", "10"}, {"PROFINET_NB_IN", "20"}, {"PROFINET_NAME_STA", " gw-a "}},
         true,
         "gw-a",
         10,
         20},
        {0, {{"PROFINET_NAME_STA", "   "}}, true, "SERIAL", 1438, 1438},
        // Models 1, 9 and 20 put the IN size into the input item.
        {1,
         {{"PROFINET_NB_OUT", "10"}, {"PROFINET_NB_IN", "20"}, {"PROFINET_NAME_STA", "mine"}},
         true,
         "SERIAL",
         20,
         10},
        {9, {{"PROFINET_NB_OUT", "10"}, {"PROFINET_NB_IN", "20"}}, true, "SERIAL", 20, 10},
        {20, {}, false, "SERIAL", 1024, 1024},
        {2, {{"DNETS_NB_OUT", "7"}}, true, "SERIAL", 7, 455},
        {3, {}, false, "SERIAL", 0, 0},
        {3, {{"PROFIBUS_SLAVE_NB_OUT", "5"}, {"PROFIBUS_SLAVE_NB_IN", "244"}}, true, "SERIAL", 5, 244},
        {5, {{"PROFINET_NAME_STA", "  "}}, true, "gw-k05", 512, 512},
        {26, {}, false, "gw-k05", 512, 512},
        {8, {{"PROFINET_NAME_STA", "mine"}}, true, "SERIAL", 1440, 1440},
        {11, {{"MODBUS_TCP_MASTER_NB_IN", "9"}}, true, "SERIAL", 512, 9},
        {12, {{"MODBUS_TCP_Slave_NB_OUT", "9"}}, true, "SERIAL", 9, 512},
        {13, {}, true, "SERIAL", 496, 496},
        // Sizes are decimal: anything else takes the default.
        {31, {{"PROFINET_NB_OUT", "0x20"}, {"PROFINET_NB_IN", " 42 "}}, true, "SERIAL", 512, 42},
        {10, {}, false, "devicefl", 1, 4},
        {10, {}, true, "devicefl", 1439, 4},
        {10, {{"PROFINET_NB_OUT", "0"}}, true, "devicefl", 1, 4},
        {10, {{"PROFINET_NB_OUT", "abc"}}, true, "devicefl", 1439, 4},
        {22, {}, false, "SERIAL", 1, 512},
        {22, {{"DMX_TYPE", "0"}, {"PROFINET_NB_OUT", "100"}}, true, "SERIAL", 100, 1},
        {29, {{"DMX_TYPE", "1"}, {"PROFINET_NB_IN", "100"}}, true, "SERIAL", 1, 100},
        {29, {{"DMX_TYPE", "IN"}, {"PROFINET_NB_IN", "7"}, {"PROFINET_NB_OUT", "9"}}, true, "SERIAL", 1, 7},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "model " << c.type << ", keys " << c.keys.size());
        // A fresh folder per case keeps files from leaking between cases.
        QTemporaryDir folder;
        if (c.parGen)
            test::writeKeys(folder.path(), c.keys);
        auto values = readGsdmlValues(c.type, folder.path());
        ASSERT_TRUE(values.ok()) << values.error().message.toStdString();
        EXPECT_EQ(values->stationName, QString::fromLatin1(c.station));
        EXPECT_EQ(values->inputLength, c.input);
        EXPECT_EQ(values->outputLength, c.output);
    }
}

TEST(Gsdml, SizesOutsideTheDataAreaStopNamingKeyAndLimit)
{
    const struct
    {
        ModelType type;
        const char *key;
        const char *value;
        const char *limit;
    } cases[] = {
        {0, "PROFINET_NB_OUT", "-1", "1440"},      {0, "PROFINET_NB_IN", "1441", "1440"},
        {3, "PROFIBUS_SLAVE_NB_IN", "245", "244"}, {10, "PROFINET_NB_OUT", "-5", "1440"},
        {22, "PROFINET_NB_IN", "5000", "1440"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        QTemporaryDir folder;
        test::writeKeys(folder.path(), {{c.key, c.value}});
        auto values = readGsdmlValues(c.type, folder.path());
        ASSERT_FALSE(values.ok());
        EXPECT_TRUE(values.error().message.contains(QString::fromLatin1(c.key)))
            << values.error().message.toStdString();
        EXPECT_TRUE(values.error().message.contains(QString::fromLatin1(c.limit)));
    }
    QTemporaryDir folder;
    // Both ends of model 0's range pass.
    test::writeKeys(folder.path(), {{"PROFINET_NB_OUT", "1440"}, {"PROFINET_NB_IN", "0"}});
    EXPECT_TRUE(readGsdmlValues(0, folder.path()).ok());
    // A ParGen.xml that is not well-formed stops with the reader's error.
    test::writeAll(QDir(folder.path()).filePath(QStringLiteral("ParGen.xml")), "<Par_Gen><PROFINET_NB_IN>");
    const auto malformed = readGsdmlValues(0, folder.path());
    ASSERT_FALSE(malformed.ok());
    EXPECT_TRUE(malformed.error().message.contains(QStringLiteral("ParGen.xml")))
        << malformed.error().message.toStdString();
}

TEST(Gsdml, StationNamesPROFINETRefusesStopTheWriter)
{
    const QString longLabel(64, u'a');
    // The refused names hold an underscore, an upper-case letter, a leading or trailing hyphen, an
    // empty label, a trailing dot, a space, an ampersand, or a 64-character label. The accepted
    // 63-character label below marks the length limit.
    for (const QString &bad :
         {QStringLiteral("plc_a"), QStringLiteral("Plant"), QStringLiteral("-a"), QStringLiteral("a-"),
          QStringLiteral("a..b"), QStringLiteral("a."), QStringLiteral("a b"), QStringLiteral("a&b"), longLabel}) {
        SCOPED_TRACE(bad.toStdString());
        EXPECT_FALSE(isValidStationName(bad));
        QTemporaryDir folder;
        // The ampersand is escaped, so the file stays well-formed and the reader sees the literal
        // "a&b" it must refuse.
        test::writeAll(QDir(folder.path()).filePath(QStringLiteral("ParGen.xml")),
                       "<Par_Gen><PROFINET_NAME_STA>" + bad.toUtf8().replace("&", "&amp;") +
                           "</PROFINET_NAME_STA></Par_Gen>");
        auto values = readGsdmlValues(24, folder.path());
        ASSERT_FALSE(values.ok());
        // The refusal must quote the offending name as well as the rule.
        EXPECT_TRUE(values.error().message.contains(bad));
        EXPECT_TRUE(values.error().message.contains(QStringLiteral("lower-case letters, digits, hyphens and dots")));
    }
    for (const QString &good :
         {QStringLiteral("a"), QStringLiteral("gw-1.line-2"), QStringLiteral("0plc"), QString(63, u'z')})
        EXPECT_TRUE(isValidStationName(good)) << good.toStdString();
}

TEST(Gsdml, FrameTableSums)
{
    const QByteArray rec = "J1939_Rec_Frames.xml";
    const QByteArray send = "J1939_Send_Frames.xml";
    const QByteArray nrec = "NMEA_Rec_Frames.xml";
    const QByteArray nsend = "NMEA_Send_Frames.xml";
    struct Case
    {
        ModelType type;
        std::initializer_list<std::pair<QByteArray, QByteArray>> files; // name, rows
        int input;
        int output;
    };
    // Row counts add up per table. NMEA model 7 receives 8 for the bare single frame plus 20 and
    // 30 as given, which makes 58. It sends 8 for the bare row, then 0 and 5 as given, which makes
    // 13. Model 28's missing send table gives output 1.
    const Case cases[] = {
        // Missing or empty tables give one byte each way.
        {14, {}, 1, 1},
        {6, {{rec, ""}, {send, ""}}, 1, 1},
        // NMEA: single frames (neither TP nor FP) without a count are 8; fast packets count theirs.
        {7,
         {{nrec, R"(<row TP="N" FP="N"/><row TP="N" FP="Y" TP_NByte="20"/><row TP="y" FP="N" TP_NByte="30"/>)"},
          {nsend, R"(<row/><row TP_NByte="0"/><row TP_NByte="5"/>)"}},
         58,
         13},
        {28, {{nrec, R"(<row TP=" Y " TP_NByte="1440"/>)"}}, 1440, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.type);
        QTemporaryDir folder;
        // Send tables are written with the same <Receive> root as receive tables.
        for (const auto &[name, rows] : c.files)
            test::writeAll(QDir(folder.path()).filePath(QString::fromLatin1(name)), "<Receive>" + rows + "</Receive>");
        auto values = readGsdmlValues(c.type, folder.path());
        ASSERT_TRUE(values.ok()) << values.error().message.toStdString();
        EXPECT_EQ(values->inputLength, c.input);
        EXPECT_EQ(values->outputLength, c.output);
    }

    // Counts that do not convert, are negative, are missing where no frame size stands in, or
    // add up past the data area stop the writer and say where.
    const struct
    {
        ModelType type;
        QByteArray file;
        QByteArray rows;
        const char *where;
    } refusals[] = {
        {6, rec, R"(<row TP="N"/><row TP="N" TP_NByte="abc"/>)", "J1939_Rec_Frames.xml, row 2, attribute TP_NByte"},
        {6, rec, R"(<row TP="Y"/>)", "J1939_Rec_Frames.xml, row 1, attribute TP_NByte"},
        {14, send, R"(<row TP_NByte="-3"/>)", "J1939_Send_Frames.xml, row 1, attribute TP_NByte"},
        {7, nrec, R"(<row TP="N" FP="Y" TP_NByte=""/>)", "NMEA_Rec_Frames.xml, row 1, attribute TP_NByte"},
        {28, nsend, R"(<row TP_NByte="1000"/><row TP_NByte="441"/>)", "NMEA_Send_Frames.xml"},
        {6, rec, R"(<row TP="N">)", "J1939_Rec_Frames.xml"},
    };
    for (const auto &r : refusals) {
        SCOPED_TRACE(r.rows.toStdString());
        QTemporaryDir folder;
        test::writeAll(QDir(folder.path()).filePath(QString::fromLatin1(r.file)), "<Receive>" + r.rows + "</Receive>");
        auto values = readGsdmlValues(r.type, folder.path());
        ASSERT_FALSE(values.ok());
        EXPECT_TRUE(values.error().message.contains(QString::fromLatin1(r.where)))
            << values.error().message.toStdString();
    }
}

TEST(Gsdml, FilledValuesAreEscaped)
{
    ProfinetIdentity identity = test::goldenIdentity(0);
    // The vendor name holds &, double quotes and <, all of which need escaping in an attribute.
    identity.vendorName = QStringLiteral("Smith & \"Sons\" <GmbH>");
    const QByteArray bytes = renderGsdml(0, {QStringLiteral("gw"), 1, 2}, identity);
    // The output starts with a UTF-8 byte-order mark.
    ASSERT_TRUE(bytes.startsWith("\xEF\xBB\xBF"));
    // Qt's reader follows the declared encoding even after a byte-order mark; the text is ASCII.
    QDomDocument document;
    QString error;
    int line = 0;
    // The three mark bytes are cut off before parsing, per the note above.
    ASSERT_TRUE(document.setContent(bytes.mid(3), &error, &line)) << error.toStdString() << " at line " << line;
    const QDomElement vendor = document.documentElement()
                                   .firstChildElement(QStringLiteral("ProfileBody"))
                                   .firstChildElement(QStringLiteral("DeviceIdentity"))
                                   .firstChildElement(QStringLiteral("VendorName"));
    // Reading back the original text shows the characters were escaped, not dropped or doubled.
    EXPECT_EQ(vendor.attribute(QStringLiteral("Value")), identity.vendorName);
}

TEST(Gsdml, EveryModelPassesTheSchemaButForTheTemplatesOwnFindings)
{
    QString skipReason;
    const QString schema = test::gsdmlSchemaFile(&skipReason);
    // Without the schema folder the test is skipped, not failed.
    if (schema.isEmpty())
        GTEST_SKIP() << skipReason.toStdString();

    // Non-default values for every model: every size key, a station name, the DMX input
    // direction and frame tables; model 3 gets no input data.
    QTemporaryDir fixture;
    // PROFIBUS_SLAVE_NB_OUT 0 is what gives model 3 no input data, since that model takes its
    // input size from the OUT key.
    test::writeKeys(fixture.path(), {{"PROFINET_NAME_STA", "plant-7.area"},
                                     {"PROFINET_NB_IN", "100"},
                                     {"PROFINET_NB_OUT", "200"},
                                     {"DNETS_NB_IN", "11"},
                                     {"DNETS_NB_OUT", "12"},
                                     {"PROFIBUS_SLAVE_NB_IN", "13"},
                                     {"PROFIBUS_SLAVE_NB_OUT", "0"},
                                     {"MODBUS_MASTER_NB_IN", "15"},
                                     {"MODBUS_MASTER_NB_OUT", "16"},
                                     {"MODBUS_SLAVE_NB_IN", "17"},
                                     {"MODBUS_SLAVE_NB_OUT", "18"},
                                     {"MODBUS_TCP_MASTER_NB_IN", "19"},
                                     {"MODBUS_TCP_MASTER_NB_OUT", "20"},
                                     {"MODBUS_TCP_Slave_NB_IN", "21"},
                                     {"MODBUS_TCP_Slave_NB_OUT", "22"},
                                     {"DMX_TYPE", "0"}});
    // Each table gets one transport row with 40 bytes and one single frame without a count.
    for (const char *table :
         {"J1939_Rec_Frames.xml", "J1939_Send_Frames.xml", "NMEA_Rec_Frames.xml", "NMEA_Send_Frames.xml"})
        test::writeAll(QDir(fixture.path()).filePath(QString::fromLatin1(table)),
                       R"(<Receive><row TP="Y" TP_NByte="40"/><row TP="N"/></Receive>)");
    QTemporaryDir empty;
    QTemporaryDir output;

    // Each model is rendered twice, with defaults and with the fixture; the second render
    // overwrites the same output file.
    for (const ModelType type : kProfinetModels) {
        for (const QString &folder : {empty.path(), fixture.path()}) {
            SCOPED_TRACE(testing::Message() << "model " << type << (folder == empty.path() ? " defaults" : " fixture"));
            const QString file = QDir(output.path()).filePath(QStringLiteral("gsdml_%1.xml").arg(type));
            test::writeAll(file, render(type, folder));
            // Only findings beyond the template's known ones fail the test, and the list is
            // printed in full.
            const QStringList unexpected = test::unexpectedSchemaFindings(test::gsdmlSchemaFindings(schema, file));
            EXPECT_TRUE(unexpected.isEmpty()) << unexpected.join(u'\n').toStdString();
        }
    }
}

} // namespace
} // namespace tessaro::descriptions
