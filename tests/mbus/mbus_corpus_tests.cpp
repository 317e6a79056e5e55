// The wired telegrams of the shared corpus, decoded and compared with the outside reference
// decodings that come with them (values, storage numbers, tariffs, subunits and functions).

#include "mbus/mbus_decoder.h"
#include "support/test_support.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

using namespace tessaro::mbus;

namespace {

// The reference decodings sit beside each .hex file as .norm.xml with the same base name.
QString corpusDir()
{
    return tessaro::test::dataDir() + QStringLiteral("/mbus/frames");
}

QByteArray readTelegram(const QString &path)
{
    QByteArray text = tessaro::test::readAll(path);
    // Spacing and line breaks in the file do not matter, since only hex digits reach fromHex.
    text.removeIf([](char c) { return !std::isxdigit(static_cast<unsigned char>(c)); });
    return QByteArray::fromHex(text);
}

std::span<const quint8> bytesOf(const QByteArray &data)
{
    // A view over data's own buffer: it holds no copy and stays valid only while that QByteArray
    // lives unchanged, which each caller here keeps by passing a named local.
    return {reinterpret_cast<const quint8 *>(data.constData()), std::size_t(data.size())};
}

// One data record of a reference decoding; the value stays text so that numbers, dates and hex
// strings can each be compared in their own way.
struct ReferenceRecord
{
    QString function;
    qint64 storage = 0;
    qint64 tariff = 0;
    qint64 device = 0;
    QString unit;
    QString quantity;
    QString value;
};

// Each DataRecord start tag opens a new record, and the child elements after it fill the newest
// one; elements before the first DataRecord and unknown names are ignored. A file that cannot be
// opened gives an empty list, which later shows up as a record-count difference.
std::vector<ReferenceRecord> readReference(const QString &path)
{
    std::vector<ReferenceRecord> records;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return records;
    QXmlStreamReader xml(&file);
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        const auto name = xml.name();
        if (name == u"DataRecord") {
            records.emplace_back();
        } else if (!records.empty()) {
            ReferenceRecord &r = records.back();
            if (name == u"Function")
                r.function = xml.readElementText();
            else if (name == u"StorageNumber")
                r.storage = xml.readElementText().toLongLong();
            else if (name == u"Tariff")
                r.tariff = xml.readElementText().toLongLong();
            else if (name == u"Device")
                r.device = xml.readElementText().toLongLong();
            else if (name == u"Unit")
                r.unit = xml.readElementText();
            else if (name == u"Quantity")
                r.quantity = xml.readElementText();
            else if (name == u"Value")
                r.value = xml.readElementText();
        }
    }
    return records;
}

QString referenceFunction(const QString &ours)
{
    // Maps our spelling of this function name to the reference's; any other name passes unchanged.
    if (ours == u"Istantaneous value")
        return QStringLiteral("Instantaneous value");
    return ours;
}

// The reference calls the counters of the fixed data structure "Actual value".
QString normalisedFunction(const QString &reference)
{
    if (reference == u"Actual value")
        return QStringLiteral("Instantaneous value");
    return reference;
}

// Long binary numbers: ours "0x173E..", the reference's "17 3E ..".
QString normalisedText(QString text)
{
    // Example: "0x173e" and "17 3E" both become "173E".
    if (text.startsWith(u"0x"))
        text.remove(0, 2);
    text.remove(u' ');
    return text.toUpper();
}

// The bytes of a hexadecimal text, sorted: the reference writes some manufacturer blocks in
// telegram order and some reversed.
QByteArray sortedBytes(const QString &hex)
{
    // Sorting makes the comparison blind to byte order: "0102" and "0201" compare equal.
    QByteArray bytes = QByteArray::fromHex(hex.toLatin1());
    std::sort(bytes.begin(), bytes.end());
    return bytes;
}

bool hasControlCharacter(const QString &text)
{
    // Flags C0 controls below 0x20, DEL, and the C1 range 0x80 to 0x9F.
    return std::any_of(text.begin(), text.end(),
                       [](QChar c) { return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F); });
}

// Our date texts ("31/12/13", "31/12/13 08:30") against the reference's ISO dates.
bool sameDate(const QString &ours, const QString &reference)
{
    static const QRegularExpression oursPattern(
        QStringLiteral("^(?:\\w+ )?(\\d\\d)/(\\d\\d)/(\\d\\d)(?: (\\d\\d):(\\d\\d))?"));
    static const QRegularExpression referencePattern(
        QStringLiteral("^\\d\\d(\\d\\d)-(\\d\\d)-(\\d\\d)(?:T(\\d\\d):(\\d\\d))?"));
    // Ours "31/12/13 08:30" matches the reference's "2013-12-31T08:30": year 13 against the last
    // two digits of 2013, then month, day, hour and minute. With no time on either side the empty
    // captures are equal; with a time on only one side the dates differ. A leading word before our
    // date is skipped.
    const auto o = oursPattern.match(ours);
    const auto r = referencePattern.match(reference);
    if (!o.hasMatch() || !r.hasMatch())
        return false;
    return o.captured(3) == r.captured(1) && o.captured(2) == r.captured(2) && o.captured(1) == r.captured(3) &&
           o.captured(4) == r.captured(4) && o.captured(5) == r.captured(5);
}

// Durations are kept in the meter's own unit here and in seconds by the reference; energy in
// MWh here and Wh there. This factor brings our number to the reference's unit.
double referenceScale(const QString &ours, const QString &referenceUnit)
{
    // Example: 5 in a unit ending in Minutes, against seconds, gives 5 × 60 = 300.
    if (referenceUnit == u"s") {
        if (ours.endsWith(u"Minutes"))
            return 60;
        if (ours.endsWith(u"Hours"))
            return 3600;
        if (ours.endsWith(u"Days"))
            return 86400;
    }
    if (referenceUnit == u"Wh" && ours == u"Energy MWh")
        return 1e6;
    return 1;
}

// The differences between our decoding of one telegram and the reference, one text each.
QStringList compareWithReference(const TSlave_MBus &meter, const std::vector<ReferenceRecord> &reference)
{
    QStringList differences;
    std::vector<const ReferenceRecord *> records;
    QString manufacturerData;
    // All records other than the manufacturer tail are matched to ours by position, in the
    // reference's order.
    for (const ReferenceRecord &r : reference) {
        // The reference lists the manufacturer-specific tail as a record; we keep it on the meter.
        if (r.function == u"Manufacturer specific" || r.function == u"More records follow")
            manufacturerData += r.value;
        else
            records.push_back(&r);
    }
    // The bytes are compared sorted, since the reference writes some blocks reversed.
    if (sortedBytes(manufacturerData) != sortedBytes(meter.manufacturerData))
        differences << QStringLiteral("manufacturer data: %1 / %2").arg(meter.manufacturerData, manufacturerData);
    // A count mismatch is one difference, and records are still compared up to the shorter list: 5
    // here and 6 there compare records 0 to 4.
    if (records.size() != meter.List_Var.size())
        differences
            << QStringLiteral("records: %1 here, %2 in the reference").arg(meter.List_Var.size()).arg(records.size());
    const std::size_t count = std::min(records.size(), meter.List_Var.size());
    for (std::size_t i = 0; i < count; ++i) {
        const TVariable_MBus &v = meter.List_Var[i];
        const ReferenceRecord &r = *records[i];
        // Each record difference starts with "record i:", which the caller cuts at the colon to
        // group differences.
        const QString where = QStringLiteral("record %1: ").arg(i);
        if (referenceFunction(v.FunctionFieldStr) != normalisedFunction(r.function))
            differences << where + QStringLiteral("function %1 / %2").arg(v.FunctionFieldStr, r.function);
        if (v.storage_number != r.storage)
            differences << where + QStringLiteral("storage %1 / %2").arg(v.storage_number).arg(r.storage);
        if (v.tarif != r.tariff)
            differences << where + QStringLiteral("tariff %1 / %2").arg(v.tarif).arg(r.tariff);
        if (v.device != r.device)
            differences << where + QStringLiteral("subunit %1 / %2").arg(v.device).arg(r.device);
        // Time points are compared only as dates; the numeric and text checks below do not apply
        // to them.
        if (r.quantity.startsWith(u"Time point")) {
            if (!sameDate(v.ValueStr, r.value))
                differences << where + QStringLiteral("date %1 / %2").arg(v.ValueStr, r.value);
            continue;
        }
        bool oursNumeric = false;
        bool theirsNumeric = false;
        // Our number is scaled into the reference's unit first; a non-numeric text gives 0 and a
        // false flag.
        const double ours = v.ValueStr.toDouble(&oursNumeric) * referenceScale(v.Desc_Type_Data, r.unit);
        const double theirs = r.value.toDouble(&theirsNumeric);
        // When both sides are numbers they are compared with a tolerance; otherwise they are
        // compared as text.
        if (oursNumeric && theirsNumeric) {
            // Allows an absolute 1e-6 plus a relative 1e-9: against 1,000,000 the allowed gap is
            // 0.001001.
            if (std::fabs(ours - theirs) > 1e-6 + 1e-9 * std::fabs(theirs))
                differences
                    << where + QStringLiteral("value %1 %2 / %3 %4").arg(v.ValueStr, v.Desc_Type_Data, r.value, r.unit);
        } else if (oursNumeric != theirsNumeric || normalisedText(v.ValueStr) != normalisedText(r.value)) {
            // Reached when only one side is numeric, or when the texts still differ after dropping
            // 0x and blanks and upper-casing.
            differences << where +
                               QStringLiteral("value %1 %2 / %3 %4").arg(v.ValueStr, v.Desc_Type_Data, r.value, r.unit);
        }
    }
    return differences;
}

DecodeEnvironment environment()
{
    // A fixed C locale and clock make the decoded texts the same on every run.
    return DecodeEnvironment(QLocale::c(), QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
}

QStringList hexFiles(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("*.hex")}, QDir::Files, QDir::Name);
}

TEST(MbusCorpus, EveryWiredTelegramPassesTheChecksAndDecodes)
{
    const QStringList files = hexFiles(corpusDir());
    // The corpus must hold at least 70 telegrams; the message names the folder that was searched.
    ASSERT_GE(files.size(), 70) << qPrintable(corpusDir());
    for (const QString &name : files) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray telegram = readTelegram(corpusDir() + u'/' + name);
        ASSERT_EQ(checkLongFrame(bytesOf(telegram)), FrameFault::None);
        std::vector<TSlave_MBus> meters;
        const StoredSlave stored = Store_Wired_Slave(meters, -1, bytesOf(telegram), environment());
        ASSERT_EQ(stored.index, 0);
        // No telegram of the main corpus may leave a note on its meter.
        EXPECT_TRUE(meters[0].note.isEmpty()) << meters[0].note.toStdString();
        for (const TVariable_MBus &v : meters[0].List_Var) {
            // A value may be empty only for data field 13 with zero bytes.
            EXPECT_FALSE(v.ValueStr.isEmpty() && !(v.dimension == 13 && v.nbyte == 0));
            EXPECT_FALSE(hasControlCharacter(v.ValueStr)) << v.ValueStr.toStdString();
            EXPECT_FALSE(v.FunctionFieldStr.isEmpty());
        }
    }
}

TEST(MbusCorpus, AgreesWithTheReferenceDecodings)
{
    // Telegrams where this decoder and the reference tell a different story, and why; see
    // tests/data/mbus/reference_differences.txt for the record-by-record list.
    const QString expectedPath = tessaro::test::dataDir() + QStringLiteral("/mbus/reference_differences.txt");
    // Maps a telegram's base name to the kinds of difference allowed for it, read from
    // tab-separated lines; empty lines and # lines are skipped, and lines without a tab are
    // ignored.
    std::map<QString, std::set<QString>> expected;
    {
        const QString text = QString::fromUtf8(tessaro::test::readAll(expectedPath));
        for (const QString &line : text.split(u'\n')) {
            if (line.isEmpty() || line.startsWith(u'#'))
                continue;
            const QStringList fields = line.split(u'\t');
            if (fields.size() >= 2)
                expected[fields[0]].insert(fields[1]);
        }
    }

    std::map<QString, std::set<QString>> found;
    QString report;
    for (const QString &name : hexFiles(corpusDir())) {
        // chopped(4) drops ".hex".
        const QString base = name.chopped(4);
        const QByteArray telegram = readTelegram(corpusDir() + u'/' + name);
        std::vector<TSlave_MBus> meters;
        (void)Store_Wired_Slave(meters, -1, bytesOf(telegram), environment());
        const std::vector<ReferenceRecord> reference =
            readReference(corpusDir() + u'/' + base + QStringLiteral(".norm.xml"));
        // The store result is not checked here; meters.at(0) throws if nothing was stored, which
        // fails the test.
        const QStringList differences = compareWithReference(meters.at(0), reference);
        for (const QString &difference : differences) {
            // Only the text before the first colon is kept, such as "record 3" or "manufacturer
            // data", so the values inside a known difference may change without failing.
            found[base].insert(difference.section(u':', 0, 0));
            report += base + u'\t' + difference + u'\n';
        }
    }
    // The sets must match exactly, so both a new difference and one that has gone fail, and the
    // report lists everything found.
    EXPECT_TRUE(found == expected) << "differences found:\n" << report.toStdString();
}

// Broken and unusual telegrams: whatever their content, decoding ends cleanly.
TEST(MbusCorpus, ErrorAndUnsupportedTelegramsDecodeWithoutFault)
{
    for (const QString &folder : {QStringLiteral("/error-frames"), QStringLiteral("/unsupported-frames")}) {
        // Broken and unsupported telegrams live in two subfolders of the corpus.
        const QString dir = corpusDir() + folder;
        for (const QString &name : hexFiles(dir)) {
            SCOPED_TRACE(name.toStdString());
            const QByteArray telegram = readTelegram(dir + u'/' + name);
            const FrameFault fault = checkLongFrame(bytesOf(telegram));
            std::vector<TSlave_MBus> meters;
            const StoredSlave stored = Store_Wired_Slave(meters, -1, bytesOf(telegram), environment());
            // The stored index is 0 for any telegram of at least kMinimumAnswerSize bytes, even
            // one that fails the frame check, and -1 for shorter ones.
            EXPECT_EQ(stored.index, telegram.size() >= kMinimumAnswerSize ? 0 : -1);
            // Only a telegram that passes the frame check must yield exactly one meter.
            if (fault == FrameFault::None) {
                EXPECT_EQ(meters.size(), 1u);
            }
        }
    }
}

// The record-chain errors of the corpus end in a truncated record.
TEST(MbusCorpus, PrematureEndsAreReported)
{
    // Each of these telegrams breaks off inside a record: data, DIF, VIF or variable VIF end
    // early, or a variable VIF runs too long.
    const QStringList truncated = {
        QStringLiteral("premature_end_of_data1"),    QStringLiteral("premature_end_of_data2"),
        QStringLiteral("premature_end_of_dif1"),     QStringLiteral("premature_end_of_vif1"),
        QStringLiteral("premature_end_of_var_vif1"), QStringLiteral("too_long_var_vif")};
    for (const QString &name : truncated) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray telegram =
            readTelegram(corpusDir() + QStringLiteral("/error-frames/") + name + QStringLiteral(".hex"));
        std::vector<TSlave_MBus> meters;
        const StoredSlave stored = Store_Wired_Slave(meters, -1, bytesOf(telegram), environment());
        // The record chain must end as Truncated rather than as a normal end.
        EXPECT_EQ(stored.end, ChainEnd::Truncated);
    }
}

} // namespace
