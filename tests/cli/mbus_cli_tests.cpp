/*
 * Drives "mbus decode" through cli::run with telegrams taken from hexadecimal arguments, from
 * corpus files, or one per line from a stream through decodeTelegrams. Telegrams are numbered from
 * 1 in input order. Decoded meters go to stdout as text or, with the global --json option, as one
 * JSON array, while each telegram that fails is reported on stderr and decoding goes on with the
 * next. frameHex wraps chosen record bytes in a long frame with a correct checksum, and
 * hasControlCharacter checks that no raw control byte reaches the output.
 */
#include "cli/commands.h"
#include "cli/mbus_decode_command.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

using namespace tessaro;

namespace {

// Water meter 12345678 of maker "ABC" at primary address 5 with one 8-digit BCD volume record.
const QString kWaterMeter =
    QStringLiteral("68 15 15 68 08 05 72 78 56 34 12 43 04 01 07 2A 00 00 00 0C 13 78 56 34 12 3F 16");

// Exit code and everything one run wrote to stdout and stderr.
struct CliRun
{
    int code = 0;
    QString out;
    QString err;
};

// Runs the command line with no workspace options. The streams are flushed so the strings hold all
// output before they are returned.
CliRun runCli(const QStringList &arguments)
{
    CliRun result;
    QTextStream out(&result.out);
    QTextStream err(&result.err);
    result.code = cli::run(arguments, out, err);
    out.flush();
    err.flush();
    return result;
}

// simplified() joins a corpus file spread over several lines into one space-separated telegram,
// the form a single argument takes.
QString corpusTelegram(const QString &name)
{
    return QString::fromLatin1(test::readAll(test::dataDir() + QStringLiteral("/mbus/frames/") + name)).simplified();
}

TEST(MbusCli, DecodesTheHeaderAndEveryRecord)
{
    // A valid telegram exits 0 and leaves stderr empty.
    const CliRun run = runCli({QStringLiteral("mbus"), QStringLiteral("decode"), kWaterMeter});
    EXPECT_EQ(run.code, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("primary address 5, identification 12345678, manufacturer ABC (0x0443), "
                                        "version 1, medium 0x07 Water, status 0x00")))
        << run.out.toStdString();
    EXPECT_TRUE(
        run.out.contains(QStringLiteral("record 0: data field \"8 Digit BCD\", function \"Istantaneous value\", "
                                        "storage 0, tariff 0, subunit 0, unit \"Volume m3\"")))
        << run.out.toStdString();
    EXPECT_TRUE(run.out.contains(QStringLiteral("DIF $0C, DIFE \"\", VIF $13, VIFE \"\", data 78563412")));
}

TEST(MbusCli, ReportsBadTelegramsAndGoesOn)
{
    // Each bad copy changes one thing in the valid meter. The checksum byte 3F becomes 40 while
    // the computed sum stays 0x3F, the stop byte 16 becomes 17, and the first start byte 68
    // becomes 69.
    QString badChecksum = kWaterMeter;
    badChecksum.replace(QStringLiteral("3F 16"), QStringLiteral("40 16"));
    QString badStop = kWaterMeter;
    badStop.replace(QStringLiteral("3F 16"), QStringLiteral("3F 17"));
    QString badStart = kWaterMeter;
    badStart.replace(0, 2, QStringLiteral("69"));
    // Telegram 2 is only the four start bytes and 6G is not hexadecimal. The valid meter comes
    // last to show decoding continues after five failures, and any failure makes the exit code 1.
    const CliRun run = runCli({QStringLiteral("mbus"), QStringLiteral("decode"), badChecksum,
                               QStringLiteral("68 05 05 68"), badStop, badStart, QStringLiteral("6G"), kWaterMeter});
    EXPECT_EQ(run.code, 1);
    EXPECT_TRUE(
        run.err.contains(QStringLiteral("telegram 1: not a valid long frame: checksum: computed 0x3F, received 0x40")))
        << run.err.toStdString();
    EXPECT_TRUE(run.err.contains(QStringLiteral("telegram 2: not a valid long frame: length")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("telegram 3: not a valid long frame: stop byte")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("telegram 4: not a valid long frame: start bytes")));
    EXPECT_TRUE(run.err.contains(QStringLiteral("telegram 5: not hexadecimal")));
    EXPECT_TRUE(run.out.contains(QStringLiteral("telegram 6: primary address 5")));
    // A failing telegram writes nothing to stdout.
    EXPECT_FALSE(run.out.contains(QStringLiteral("telegram 1:")));
}

TEST(MbusCli, JsonArrayOfMeters)
{
    // --json is a global option and comes before the verb. The output is one JSON array with one
    // object per telegram, in argument order.
    const CliRun run = runCli({QStringLiteral("--json"), QStringLiteral("mbus"), QStringLiteral("decode"),
                               corpusTelegram(QStringLiteral("kamstrup_382_005.hex")), kWaterMeter});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonArray meters = QJsonDocument::fromJson(run.out.toUtf8()).array();
    ASSERT_EQ(meters.size(), 2);
    const QJsonObject kamstrup = meters[0].toObject();
    EXPECT_EQ(kamstrup[QStringLiteral("manufacturer")].toString(), QStringLiteral("KAM"));
    EXPECT_EQ(kamstrup[QStringLiteral("identification")].toString(), QStringLiteral("14839120"));
    EXPECT_EQ(kamstrup[QStringLiteral("mediumName")].toString(), QStringLiteral("Electricity"));
    const QJsonArray records = kamstrup[QStringLiteral("records")].toArray();
    ASSERT_EQ(records.size(), 6);
    // The fifth record, index 4, has tariff 1 and subunit 1, and its DIFE text keeps a trailing
    // space.
    const QJsonObject tariff = records[4].toObject();
    EXPECT_EQ(tariff[QStringLiteral("tariff")].toInt(), 1);
    EXPECT_EQ(tariff[QStringLiteral("subunit")].toInt(), 1);
    EXPECT_EQ(tariff[QStringLiteral("dife")].toString(), QStringLiteral("$50 "));
    EXPECT_EQ(tariff[QStringLiteral("unit")].toString(), QStringLiteral("Energy Wh"));
    // The telegram field keeps the 1-based input position, so the second argument reports 2.
    EXPECT_EQ(meters[1].toObject()[QStringLiteral("telegram")].toInt(), 2);
    // The value is written with the system locale's decimal point, so that character is removed
    // before comparing with the eight digits.
    EXPECT_EQ(meters[1]
                  .toObject()[QStringLiteral("records")]
                  .toArray()[0]
                  .toObject()[QStringLiteral("value")]
                  .toString()
                  .remove(QLocale::system().decimalPoint()),
              QStringLiteral("12345678"));
}

TEST(MbusCli, ReadsOneTelegramPerLineWithoutArguments)
{
    // The input has four lines: two valid telegrams, an empty line and the single byte 00. The
    // empty line is skipped without taking a number, so 00 becomes telegram 3.
    QString input = kWaterMeter + QStringLiteral("\n\n") + corpusTelegram(QStringLiteral("kamstrup_382_005.hex")) +
                    QStringLiteral("\n00\n");
    QTextStream in(&input);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    cli::CliContext context(outStream, errStream, 1, QString(), false);
    // With an empty argument list decodeTelegrams reads the stream instead. It returns 1 because
    // telegram 3 is too short for a long frame.
    EXPECT_EQ(cli::decodeTelegrams(context, {}, &in), 1);
    outStream.flush();
    errStream.flush();
    EXPECT_TRUE(out.contains(QStringLiteral("telegram 1: primary address 5")));
    EXPECT_TRUE(out.contains(QStringLiteral("telegram 2: primary address 120")));
    EXPECT_TRUE(err.contains(QStringLiteral("telegram 3: not a valid long frame: length")));
}

// A long frame in hexadecimal from the bytes after the L fields (C, A, CI, ...), with its checksum.
QString frameHex(const QByteArray &inside)
{
    // Both L fields hold the byte count of inside, so a 21-byte inside gives 15 15 as in
    // kWaterMeter. inside must stay at most 255 bytes for one byte to hold its size.
    QByteArray frame =
        QByteArray::fromHex("68") + char(inside.size()) + char(inside.size()) + QByteArray::fromHex("68") + inside;
    // The checksum is the sum of the inside bytes modulo 256, because quint8 wraps; for example
    // 0xF0 + 0x20 gives 0x10.
    quint8 sum = 0;
    for (const char c : inside)
        sum = quint8(sum + quint8(c));
    frame += char(sum);
    frame += char(0x16);
    // toHex(' ') writes lowercase byte pairs separated by single spaces.
    return QString::fromLatin1(frame.toHex(' '));
}

// Meter 12345678 with a string holding control bytes, a plain-text unit that is a control byte, a
// BCD value in the meter's error digits and two bytes of manufacturer data; and a telegram whose
// CI is not decoded.
const QByteArray kHeader = QByteArray::fromHex("080572"
                                               "78563412"
                                               "4304"
                                               "01"
                                               "07"
                                               "2A"
                                               "00"
                                               "0000");
const QString kMarkedMeter = frameHex(kHeader + QByteArray::fromHex("0D7803074101"
                                                                    "017C010105"
                                                                    "0A160A00"
                                                                    "0F0102"));
// Keeps kHeader from its fourth byte on, puts three other bytes in front and adds one byte after
// it. The test expects this telegram to report primary address 9 and a note that CI 0x51 is not
// decoded.
const QString kOtherCi = frameHex(QByteArray::fromHex("080951") + kHeader.mid(3) + QByteArray::fromHex("2F"));

bool hasControlCharacter(const QString &text)
{
    // Flags C0 controls, DEL and the C1 range up to 0x9F, but not newline, which ends every output
    // line. Tab counts as a control, so the output must not use tabs either.
    return std::any_of(text.begin(), text.end(), [](QChar c) {
        return c != u'\n' && (c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F));
    });
}

TEST(MbusCli, ShowsErrorsNotesAndManufacturerDataWithoutControlCharacters)
{
    const CliRun text = runCli({QStringLiteral("mbus"), QStringLiteral("decode"), kMarkedMeter, kOtherCi});
    ASSERT_EQ(text.code, 0) << text.err.toStdString();
    EXPECT_FALSE(hasControlCharacter(text.out)) << text.out.toStdString();
    // Control bytes must appear as \xNN escapes, and the bad BCD value keeps its raw digits next
    // to an error text. The second telegram is reported with a note instead of records.
    for (const QString &expected :
         {QStringLiteral("value \"\\x01A\\x07\""), QStringLiteral("plain-text unit \"\\x01\""),
          QStringLiteral("value \"000A\""), QStringLiteral("error \"BCD digits out of range\""),
          QStringLiteral("manufacturer data 0102"), QStringLiteral("telegram 2: primary address 9"),
          QStringLiteral("note: CI 0x51 not decoded")})
        EXPECT_TRUE(text.out.contains(expected)) << qPrintable(expected) << "\n" << text.out.toStdString();

    const CliRun json =
        runCli({QStringLiteral("--json"), QStringLiteral("mbus"), QStringLiteral("decode"), kMarkedMeter, kOtherCi});
    ASSERT_EQ(json.code, 0) << json.err.toStdString();
    EXPECT_FALSE(hasControlCharacter(json.out));
    EXPECT_FALSE(json.out.contains(QStringLiteral("\\u00"))) << json.out.toStdString();
    const QJsonArray meters = QJsonDocument::fromJson(json.out.toUtf8()).array();
    ASSERT_EQ(meters.size(), 2);
    const QJsonObject marked = meters[0].toObject();
    EXPECT_EQ(marked[QStringLiteral("manufacturerData")].toString(), QStringLiteral("0102"));
    // The note key appears only on a meter whose CI was not decoded, and the error key only on a
    // record that has an error.
    EXPECT_FALSE(marked.contains(QStringLiteral("note")));
    const QJsonArray records = marked[QStringLiteral("records")].toArray();
    ASSERT_EQ(records.size(), 3);
    EXPECT_EQ(records[0].toObject()[QStringLiteral("value")].toString(), QStringLiteral("\\x01A\\x07"));
    EXPECT_EQ(records[1].toObject()[QStringLiteral("plainTextUnit")].toString(), QStringLiteral("\\x01"));
    EXPECT_EQ(records[2].toObject()[QStringLiteral("error")].toString(), QStringLiteral("BCD digits out of range"));
    EXPECT_FALSE(records[0].toObject().contains(QStringLiteral("error")));
    const QJsonObject other = meters[1].toObject();
    EXPECT_EQ(other[QStringLiteral("note")].toString(), QStringLiteral("CI 0x51 not decoded"));
    EXPECT_TRUE(other[QStringLiteral("records")].toArray().isEmpty());
}

// A water meter that names its units and its customer in texts (plain-text VIF and a string).
TEST(MbusCli, ValuesOfPlainTextUnitsAndStrings)
{
    const CliRun run = runCli({QStringLiteral("--json"), QStringLiteral("mbus"), QStringLiteral("decode"),
                               corpusTelegram(QStringLiteral("ACW_Itron-CYBLE-M-Bus-14.hex"))});
    ASSERT_EQ(run.code, 0) << run.err.toStdString();
    const QJsonObject meter = QJsonDocument::fromJson(run.out.toUtf8()).array().at(0).toObject();
    EXPECT_EQ(meter[QStringLiteral("manufacturerData")].toString(), QStringLiteral("00011F"));
    const QJsonArray records = meter[QStringLiteral("records")].toArray();
    ASSERT_EQ(records.size(), 7);
    EXPECT_EQ(records[1].toObject()[QStringLiteral("plainTextUnit")].toString(), QStringLiteral("cust. ID"));
    EXPECT_EQ(records[1].toObject()[QStringLiteral("value")].toString(), QStringLiteral("09LA076755"));
    EXPECT_EQ(records[3].toObject()[QStringLiteral("plainTextUnit")].toString(), QStringLiteral("bat. time"));
    EXPECT_EQ(records[3].toObject()[QStringLiteral("value")].toString(), QStringLiteral("2516"));
}

TEST(MbusCli, UsageErrors)
{
    // Usage errors, here a missing or an unknown mbus verb, exit with 2, while decoding failures
    // exit with 1.
    EXPECT_EQ(runCli({QStringLiteral("mbus")}).code, 2);
    EXPECT_EQ(runCli({QStringLiteral("mbus"), QStringLiteral("encode")}).code, 2);
}

} // namespace
