#include "cli/commands.h"
#include "cli/mbus_decode_command.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace tessaro;

namespace {

// Water meter 12345678 of maker "ABC" at primary address 5 with one 8-digit BCD volume record.
const QString kWaterMeter =
    QStringLiteral("68 15 15 68 08 05 72 78 56 34 12 43 04 01 07 2A 00 00 00 0C 13 78 56 34 12 3F 16");

struct CliRun
{
    int code = 0;
    QString out;
    QString err;
};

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

QString corpusTelegram(const QString &name)
{
    return QString::fromLatin1(test::readAll(test::dataDir() + QStringLiteral("/mbus/frames/") + name)).simplified();
}

TEST(MbusCli, DecodesTheHeaderAndEveryRecord)
{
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
    QString badChecksum = kWaterMeter;
    badChecksum.replace(QStringLiteral("3F 16"), QStringLiteral("40 16"));
    QString badStop = kWaterMeter;
    badStop.replace(QStringLiteral("3F 16"), QStringLiteral("3F 17"));
    QString badStart = kWaterMeter;
    badStart.replace(0, 2, QStringLiteral("69"));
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
    EXPECT_FALSE(run.out.contains(QStringLiteral("telegram 1:")));
}

TEST(MbusCli, JsonArrayOfMeters)
{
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
    const QJsonObject tariff = records[4].toObject();
    EXPECT_EQ(tariff[QStringLiteral("tariff")].toInt(), 1);
    EXPECT_EQ(tariff[QStringLiteral("subunit")].toInt(), 1);
    EXPECT_EQ(tariff[QStringLiteral("dife")].toString(), QStringLiteral("$50 "));
    EXPECT_EQ(tariff[QStringLiteral("unit")].toString(), QStringLiteral("Energy Wh"));
    EXPECT_EQ(meters[1].toObject()[QStringLiteral("telegram")].toInt(), 2);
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
    QString input = kWaterMeter + QStringLiteral("\n\n") + corpusTelegram(QStringLiteral("kamstrup_382_005.hex")) +
                    QStringLiteral("\n00\n");
    QTextStream in(&input);
    QString out;
    QString err;
    QTextStream outStream(&out);
    QTextStream errStream(&err);
    cli::CliContext context(outStream, errStream, 1, QString(), false);
    EXPECT_EQ(cli::decodeTelegrams(context, {}, &in), 1);
    outStream.flush();
    errStream.flush();
    EXPECT_TRUE(out.contains(QStringLiteral("telegram 1: primary address 5")));
    EXPECT_TRUE(out.contains(QStringLiteral("telegram 2: primary address 120")));
    EXPECT_TRUE(err.contains(QStringLiteral("telegram 3: not a valid long frame: length")));
}

TEST(MbusCli, UsageErrors)
{
    EXPECT_EQ(runCli({QStringLiteral("mbus")}).code, 2);
    EXPECT_EQ(runCli({QStringLiteral("mbus"), QStringLiteral("encode")}).code, 2);
}

} // namespace
