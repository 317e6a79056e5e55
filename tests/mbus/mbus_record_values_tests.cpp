// Values of the records that the meters send in codings beside the plain numbers: plain-text
// units, strings, long binary numbers, BCD error digits, invalid times, the other CI layouts and
// manufacturer-specific parts. Every record here is written by hand from the coding rules of the
// data field, the LVAR byte, the VIF/VIFE tables and the time point types.

#include "mbus/mbus_decoder.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <string_view>
#include <vector>

using namespace tessaro::mbus;

namespace {

// The sterror text that every BCD case below expects.
const QString kBcdOutOfRange = QStringLiteral("BCD digits out of range");

// A C locale and a fixed date and time, so the expected number and date strings hold on any
// machine.
DecodeEnvironment cEnvironment()
{
    return DecodeEnvironment(QLocale::c(), QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
}

// Collects the decoded variables, the return value of Decode_Records and its chain outcome for one
// call.
struct Decoded
{
    VariableList list;
    bool result = true;
    ChainOutcome outcome;
};

// Bytes are least significant first unless a test asks for the other order.
Decoded decode(const std::vector<quint8> &bytes, ByteOrder order = ByteOrder::LeastSignificantFirst)
{
    Decoded decoded;
    decoded.result = Decode_Records(decoded.list, bytes, cEnvironment(), order, &decoded.outcome);
    return decoded;
}

// The bytes of `text` in the order given.
std::vector<quint8> chars(std::string_view text)
{
    // The bytes are copied in the order written, so text sent last character first is written
    // reversed here: chars("EDCBA") decodes to "ABCDE".
    return {text.begin(), text.end()};
}

// Concatenates the parts in the order given.
std::vector<quint8> join(std::initializer_list<std::vector<quint8>> parts)
{
    std::vector<quint8> all;
    for (const auto &part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// "0x" and the bytes, the last one first.
QString hexMostSignificantFirst(const std::vector<quint8> &bytes)
{
    // Worked example: {1, 2, 3} gives "0x030201", with each byte as two upper-case hex digits.
    QString text = QStringLiteral("0x");
    for (auto b = bytes.rbegin(); b != bytes.rend(); ++b)
        text += QString::number(*b, 16).toUpper().rightJustified(2, u'0');
    return text;
}

struct ValueCase
{
    const char *name;
    std::vector<quint8> bytes;
    const char *unit;
    QString value;
};

// Each case must yield exactly one record with the expected unit text and value and no error flag;
// the error text is printed on failure.
void expectValues(const ValueCase *begin, const ValueCase *end)
{
    for (const ValueCase *c = begin; c != end; ++c) {
        SCOPED_TRACE(c->name);
        // Uses the default byte order, least significant first.
        const Decoded decoded = decode(c->bytes);
        ASSERT_EQ(decoded.list.size(), 1u);
        const TVariable_MBus &v = decoded.list[0];
        EXPECT_EQ(v.Desc_Type_Data, QString::fromUtf8(c->unit));
        EXPECT_EQ(v.ValueStr, c->value);
        EXPECT_FALSE(v.errata) << v.sterror.toStdString();
    }
}

// VIF 0x7C/0xFC only moves the unit into a text: the data field still codes the number and the
// VIFEs after the text still scale it.
TEST(MbusRecordValues, PlainTextUnitRecordsCarryTheNumberOfTheirDataField)
{
    // plainText is what lands in VIF_ASCII, read in reverse of the sent order ("HR%" gives "%RH").
    // unit is the expected Desc_Type_Data and vifeCode the expected Type_Data_Vife.
    struct Case
    {
        const char *name;
        std::vector<quint8> bytes;
        const char *plainText;
        const char *unit;
        const char *value;
        int vifeCode;
    } cases[] = {
        {"32-bit integer",
         {0x84, 0x00, 0x7C, 0x01, 0x43, 0xF3, 0x0D, 0x00, 0x00},
         "C",
         "Vif in following String",
         "3571",
         0},
        {"multiplicative correction", join({{0x02, 0xFC, 0x03}, chars("HR%"), {0x74, 0x22, 0x15}}), "%RH",
         "Vif in following String - Moltiplicative Correction Factor: 10^(-2)", "54.1", 103},
        {"additive correction as a factor",
         {0x01, 0xFC, 0x01, 'V', 0x7A, 0x05},
         "V",
         "Vif in following String - Additive Correction Constant: 10^(-1) * Unit of VIF",
         "0.5",
         104},
        {"16-bit integer", join({{0x02, 0x7C, 0x09}, chars("emit .tab"), {0xD4, 0x09}}), "bat. time",
         "Vif in following String", "2516", 0},
        {"4-digit BCD", {0x0A, 0x7C, 0x01, 'h', 0x34, 0x12}, "h", "Vif in following String", "1234", 0},
        {"32-bit real", {0x05, 0x7C, 0x01, 'C', 0x00, 0x00, 0xC0, 0x3F}, "C", "Vif in following String", "1.5", 0},
        {"string value", join({{0x0D, 0x7C, 0x08}, chars("DI .tsuc"), {0x0A}, chars("557670AL90")}), "cust. ID",
         "Vif in following String", "09LA076755", 0},
    };
    // Worked: in the correction case the 16-bit data 0x1522 is 5410, and 10^-2 gives 54.1. The
    // additive constant 5 * 10^-1 becomes 0.5, applied as a factor. The 16-bit case 0x09D4 is
    // 2516, and the 32-bit real 0x3FC00000 is 1.5.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(c.bytes);
        ASSERT_EQ(decoded.list.size(), 1u);
        const TVariable_MBus &v = decoded.list[0];
        EXPECT_EQ(v.VIF_ASCII, QString::fromLatin1(c.plainText));
        // Every plain-text record gets the same casovif and type_data, whatever its data field.
        EXPECT_EQ(v.casovif, 101);
        EXPECT_EQ(v.type_data, 21);
        EXPECT_EQ(v.Desc_Type_Data, QString::fromLatin1(c.unit));
        EXPECT_EQ(v.ValueStr, QString::fromLatin1(c.value));
        EXPECT_EQ(v.Type_Data_Vife, c.vifeCode);
        EXPECT_FALSE(v.errata);
    }
}

// LVAR 0x00-0xBF: a string sent last character first; bytes that are not printable are written
// as \xNN.
TEST(MbusRecordValues, VariableLengthStrings)
{
    // Read reversed, the "control bytes" case keeps the backslash and 0xE9 as characters, while
    // 0x9F, 0x7F, 0x1F and 0x00 become \xNN escapes. The empty string gives a null QString.
    const ValueCase cases[] = {
        {"fabrication number", join({{0x0D, 0x78, 0x05}, chars("EDCBA")}), "Fabrication No", QStringLiteral("ABCDE")},
        {"after VIF 0xFD", join({{0x0D, 0xFD, 0x0B, 0x06}, chars("532DVR")}), "Parameter Set Identification",
         QStringLiteral("RVD235")},
        {"seventeen characters", join({{0x0D, 0x78, 0x11}, chars("4185028021957100G")}), "Fabrication No",
         QStringLiteral("G0017591208205814")},
        {"empty", {0x0D, 0x78, 0x00}, "Fabrication No", QString()},
        {"control bytes",
         {0x0D, 0x78, 0x07, 0x00, 'B', 0x1F, 0x7F, 0x9F, 0xE9, '\\'},
         "Fabrication No",
         QStringLiteral("\\") + QChar(0xE9) + QStringLiteral("\\x9F\\x7F\\x1FB\\x00")},
    };
    expectValues(std::begin(cases), std::end(cases));

    // totdati keeps the data bytes in sent order as hex, while ValueStr reverses them.
    const Decoded decoded = decode(join({{0x0D, 0x78, 0x05}, chars("EDCBA")}));
    // The count is joined to "characters" with no space between.
    EXPECT_EQ(decoded.list.at(0).DataFieldStr, QStringLiteral("Variable Length - ASCII String with 5characters"));
    EXPECT_EQ(decoded.list.at(0).totdati, QStringLiteral("4544434241"));
}

// LVAR 0xE0-0xEF: a binary number of LVAR-0xE0 bytes, least significant first, signed like the
// fixed-length integers; beyond eight bytes it is shown as its hexadecimal bytes.
TEST(MbusRecordValues, VariableLengthBinaryNumbers)
{
    // Nine bytes are more than a 64-bit integer holds, so that case expects the hex form.
    const std::vector<quint8> nine = {1, 2, 3, 4, 5, 6, 7, 8, 9};
    // Worked: LVAR 0xE2 means 2 bytes, and 0x1234 is 4660, which VIF 0x13 scales by 0.001 to 4.66.
    // 0xFFFF is -1, so -0.001. VIF 0x16 leaves values unscaled, so 0x800000 as a signed 24-bit
    // number is -8388608, and 0x0100000001 is 4294967297. The largest signed 64-bit value is shown
    // in exponent form.
    const ValueCase cases[] = {
        {"two bytes, scaled", {0x0D, 0x13, 0xE2, 0x34, 0x12}, "Volume m3", QStringLiteral("4.66")},
        {"two bytes negative", {0x0D, 0x13, 0xE2, 0xFF, 0xFF}, "Volume m3", QStringLiteral("-0.001")},
        {"three bytes negative", {0x0D, 0x16, 0xE3, 0x00, 0x00, 0x80}, "Volume m3", QStringLiteral("-8388608")},
        {"five bytes", {0x0D, 0x16, 0xE5, 0x01, 0x00, 0x00, 0x00, 0x01}, "Volume m3", QStringLiteral("4294967297")},
        {"eight bytes",
         {0x0D, 0x16, 0xE8, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
         "Volume m3",
         QStringLiteral("9.22337203685478E18")},
        {"nine bytes", join({{0x0D, 0x16, 0xE9}, nine}), "Volume m3", hexMostSignificantFirst(nine)},
        {"no bytes", {0x0D, 0x16, 0xE0}, "Volume m3", QStringLiteral("0")},
    };
    expectValues(std::begin(cases), std::end(cases));
    const Decoded two = decode({0x0D, 0x13, 0xE2, 0x34, 0x12});
    EXPECT_EQ(two.list.at(0).DataFieldStr, QStringLiteral("Variable Length - Binary Number with 2 Bytes"));
    EXPECT_EQ(two.list.at(0).descdim, QStringLiteral("Variable length: Binary number with 2 bytes"));
}

// LVAR 0xF0-0xF6: binary numbers of 16, 20, 24, 28, 32, 48 and 64 bytes; the walk goes on
// after them. 0xF7-0xFA are reserved: the record is marked and nothing after it is read.
TEST(MbusRecordValues, LongBinaryNumbersAndReservedLengths)
{
    // Each LVAR byte paired with the byte count it stands for.
    const std::pair<quint8, int> lengths[] = {{0xF0, 16}, {0xF1, 20}, {0xF2, 24}, {0xF3, 28},
                                              {0xF4, 32}, {0xF5, 48}, {0xF6, 64}};
    for (const auto &[lvar, length] : lengths) {
        SCOPED_TRACE(length);
        std::vector<quint8> data;
        for (int i = 0; i < length; ++i)
            data.push_back(quint8(i * 7 + 1));
        // The trailing 8-bit record (5, scaled to 0.005) checks that the walk resumes right after
        // the long number.
        const Decoded decoded = decode(join({{0x0D, 0x16, lvar}, data, {0x01, 0x13, 0x05}}));
        ASSERT_EQ(decoded.list.size(), 2u);
        const TVariable_MBus &v = decoded.list[0];
        EXPECT_EQ(v.nbyte, length);
        EXPECT_EQ(v.DataFieldStr, QStringLiteral("Variable Length - Binary Number with %1 Bytes").arg(length));
        EXPECT_EQ(v.descdim, QStringLiteral("Variable length: Binary number with %1 bytes").arg(length));
        EXPECT_EQ(v.ValueStr, hexMostSignificantFirst(data));
        EXPECT_FALSE(v.errata);
        EXPECT_EQ(decoded.list[1].ValueStr, QStringLiteral("0.005"));
        EXPECT_EQ(decoded.outcome.end, ChainEnd::Complete);
    }

    // A 16-byte password with a plain-text unit.
    const std::vector<quint8> password = {0x96, 0x07, 0x5B, 0x2A, 0x27, 0xA6, 0x93, 0x01,
                                          0x3D, 0xB5, 0x1A, 0xB3, 0xDC, 0xD1, 0x3E, 0x17};
    // LVAR 0xF0 after a two-character unit still means 16 bytes. The unit reads "PW", and the
    // value is the password in hex, last byte first.
    const Decoded withUnit = decode(join({{0x0D, 0x7C, 0x02, 'W', 'P', 0xF0}, password}));
    ASSERT_EQ(withUnit.list.size(), 1u);
    EXPECT_EQ(withUnit.list[0].VIF_ASCII, QStringLiteral("PW"));
    EXPECT_EQ(withUnit.list[0].ValueStr, QStringLiteral("0x173ED1DCB31AB53D0193A6272A5B0796"));

    // 0xF7 and 0xFA are the two ends of the reserved range.
    for (const quint8 lvar : {quint8(0xF7), quint8(0xFA)}) {
        SCOPED_TRACE(int(lvar));
        // The records after the reserved one are not read, so only 2 remain, yet the chain still
        // ends as Complete.
        const Decoded decoded = decode({0x01, 0x13, 0x05, 0x0D, 0x13, lvar, 0x01, 0x13, 0x05, 0x01, 0x13, 0x06});
        ASSERT_EQ(decoded.list.size(), 2u);
        const TVariable_MBus &v = decoded.list[1];
        EXPECT_TRUE(v.errata);
        EXPECT_FALSE(v.sterror.isEmpty());
        EXPECT_EQ(v.DataFieldStr, QStringLiteral("Variable Length - Reserved"));
        EXPECT_EQ(v.descdim, QStringLiteral("Variable length: Reserved"));
        // nbyte stays 0 for a reserved length.
        EXPECT_EQ(v.nbyte, 0);
        EXPECT_EQ(decoded.outcome.end, ChainEnd::Complete);
    }
}

// BCD digits A to E (and F anywhere but the top digit) are the meter's error marking, not a
// number: the record is marked and its value is the digits as sent.
TEST(MbusRecordValues, BcdDigitsOutOfRange)
{
    // digits is the value text: the data bytes last first with their nibbles as sent, so BD EB DD
    // DD gives DDDDEBBD.
    struct Case
    {
        const char *name;
        std::vector<quint8> bytes;
        const char *digits;
    } cases[] = {
        {"8-digit power in error state", {0x3C, 0x2B, 0xBD, 0xEB, 0xDD, 0xDD}, "DDDDEBBD"},
        {"6-digit flow in error state", {0x3B, 0x3B, 0xBD, 0xEB, 0xDD}, "DDEBBD"},
        {"2-digit", {0x09, 0x16, 0x1A}, "1A"},
        {"sign with a bad digit", {0x0A, 0x16, 0x02, 0xFA}, "FA02"},
        {"F below the top digit", {0x0A, 0x16, 0xF2, 0x01}, "01F2"},
        {"12-digit", {0x0E, 0x16, 0x00, 0x00, 0x00, 0x00, 0x00, 0xC0}, "C00000000000"},
        {"variable-length positive", {0x0D, 0x16, 0xC2, 0x0A, 0x00}, "000A"},
        {"variable-length negative", {0x0D, 0x16, 0xD1, 0xB1}, "B1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(c.bytes);
        ASSERT_EQ(decoded.list.size(), 1u);
        const TVariable_MBus &v = decoded.list[0];
        EXPECT_TRUE(v.errata);
        EXPECT_EQ(v.sterror, kBcdOutOfRange);
        EXPECT_EQ(v.ValueStr, QString::fromLatin1(c.digits));
    }
    // totdati keeps the sent order, BDEBDDDD, unlike ValueStr.
    EXPECT_EQ(decode({0x3C, 0x2B, 0xBD, 0xEB, 0xDD, 0xDD}).list.at(0).totdati, QStringLiteral("BDEBDDDD"));

    // Digits 0 to 9 with the sign nibble stay numbers.
    const Decoded negative = decode({0x0B, 0x16, 0x99, 0x09, 0xF1});
    EXPECT_EQ(negative.list.at(0).ValueStr, QStringLiteral("-10999"));
    EXPECT_FALSE(negative.list.at(0).errata);
}

// Types F and I carry an invalid flag in the top bit of the minute byte.
TEST(MbusRecordValues, InvalidTimePoints)
{
    struct Case
    {
        const char *name;
        std::vector<quint8> bytes;
        const char *value;
        bool invalid;
    } cases[] = {
        {"type F flagged", {0x04, 0x6D, 0xA1, 0x15, 0xE9, 0x17}, "09/07/15 21:33 (invalid)", true},
        {"type F valid", {0x04, 0x6D, 0x21, 0x15, 0xE9, 0x17}, "09/07/15 21:33", false},
        {"type I flagged",
         {0x06, 0x6D, 0x05, 0x87, 0x49, 0xBF, 0x1C, 0x00},
         "Tuesday 31/12/13 09:07:05 (invalid)",
         true},
        {"type I valid", {0x06, 0x6D, 0x05, 0x07, 0x49, 0xBF, 0x1C, 0x00}, "Tuesday 31/12/13 09:07:05", false},
        {"dated VIFE, type F flagged", {0x04, 0x93, 0x6F, 0xA1, 0x15, 0xE9, 0x17}, "09/07/15 21:33 (invalid)", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(c.bytes);
        ASSERT_EQ(decoded.list.size(), 1u);
        const TVariable_MBus &v = decoded.list[0];
        EXPECT_EQ(v.ValueStr, QString::fromLatin1(c.value));
        EXPECT_EQ(v.errata, c.invalid);
        // sterror is set exactly when the invalid flag is.
        EXPECT_EQ(v.sterror.isEmpty(), !c.invalid);
    }
}

// After VIFE 0x7F/0xFF the rest of the record's VIFEs belong to the maker: no standard text, no
// scaling, no code from them.
TEST(MbusRecordValues, ManufacturerSpecificVifes)
{
    // Text appended to the unit once VIFE 0x7F/0xFF is met.
    const char *const marker = " - Next VIFEs and Data of This Block Are Manufacturer Specific";
    struct Case
    {
        const char *name;
        std::vector<quint8> bytes;
        QString unit;
        const char *value;
        int vifeCode;
        const char *vifes;
    } cases[] = {
        {"error code after it",
         {0x04, 0x93, 0xFF, 0x02, 0x01, 0x00, 0x00, 0x00},
         QStringLiteral("Volume m3") + QLatin1StringView(marker),
         "0.001",
         107,
         "$FF $02 "},
        {"factor 1000 after it",
         {0x04, 0x93, 0xFF, 0xFD, 0x22, 0x01, 0x00, 0x00, 0x00},
         QStringLiteral("Volume m3") + QLatin1StringView(marker),
         "0.001",
         107,
         "$FF $FD $22 "},
        {"standard VIFE before it",
         {0x04, 0x93, 0xA2, 0xFF, 0x02, 0x01, 0x00, 0x00, 0x00},
         QStringLiteral("Volume m3 - Per Hour") + QLatin1StringView(marker),
         "0.001",
         72,
         "$A2 $FF $02 "},
        {"after an 0xFD code",
         {0x02, 0xFD, 0xC8, 0xFF, 0x18, 0x0A, 0x00},
         QStringLiteral("Electric Units Volts") + QLatin1StringView(marker),
         "1",
         38,
         "$C8 $FF $18 "},
    };
    // VIFE lists every VIFE byte as "$XX ", including the 0xFF and the bytes after it. The
    // factor-1000 case still reads 0.001, so a VIFE after 0xFF scales nothing. In the 0xFD case
    // the data 10 gives 1 from the code before 0xFF alone.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(c.bytes);
        ASSERT_EQ(decoded.list.size(), 1u);
        const TVariable_MBus &v = decoded.list[0];
        EXPECT_EQ(v.Desc_Type_Data, c.unit);
        EXPECT_EQ(v.ValueStr, QString::fromLatin1(c.value));
        // The code comes from a standard VIFE placed before 0xFF when there is one (72 with " -
        // Per Hour"), never from the maker's VIFEs.
        EXPECT_EQ(v.Type_Data_Vife, c.vifeCode);
        EXPECT_EQ(v.VIFE, QString::fromLatin1(c.vifes));
    }
}

// The bytes after DIF 0x0F/0x1F are the maker's data: kept, not dropped.
TEST(MbusRecordValues, ManufacturerDataAfterTheRecords)
{
    // records counts the records before the DIF, and data is what the outcome keeps after it.
    struct Case
    {
        const char *name;
        std::vector<quint8> bytes;
        std::vector<quint8> data;
        bool result;
        std::size_t records;
    } cases[] = {
        {"after DIF 0x0F", {0x01, 0x13, 0x05, 0x0F, 0xAA, 0x00, 0x1F}, {0xAA, 0x00, 0x1F}, true, 1},
        {"after DIF 0x1F", {0x01, 0x13, 0x05, 0x1F, 0x12}, {0x12}, false, 1},
        {"nothing after DIF 0x0F", {0x0F}, {}, true, 0},
        {"none", {0x01, 0x13, 0x05}, {}, true, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Decoded decoded = decode(c.bytes);
        EXPECT_EQ(decoded.list.size(), c.records);
        // DIF 0x1F makes Decode_Records return false, yet its data is still kept; a lone 0x0F
        // gives no record and no data.
        EXPECT_EQ(decoded.result, c.result);
        EXPECT_EQ(std::vector<quint8>(decoded.outcome.manufacturerData.begin(), decoded.outcome.manufacturerData.end()),
                  c.data);
    }
}

// --- Whole telegrams by their CI byte --------------------------------------------------------

std::span<const quint8> bytesOf(const QByteArray &data)
{
    // A view over the array's own bytes with no copy made, valid only while that QByteArray lives
    // and is not changed.
    return {reinterpret_cast<const quint8 *>(data.constData()), std::size_t(data.size())};
}

// A long frame from C, A, CI and the bytes after the CI, with its L fields and checksum.
QByteArray longFrame(quint8 ci, const std::vector<quint8> &body, quint8 address = 1)
{
    QByteArray frame;
    // L counts C, A and CI plus the body: 16 body bytes give 19.
    const quint8 l = quint8(3 + body.size());
    // Start byte, L twice, the start byte again, then C field 0x08, the address and the CI.
    for (const quint8 b : {quint8(0x68), l, l, quint8(0x68), quint8(0x08), address, ci})
        frame += char(b);
    for (const quint8 b : body)
        frame += char(b);
    // The checksum is the byte sum from the C field (index 4) to the last body byte, kept modulo
    // 256 by the quint8 wrap; 0x16 then closes the frame.
    quint8 sum = 0;
    for (qsizetype i = 4; i < frame.size(); ++i)
        sum = quint8(sum + quint8(frame[i]));
    frame += char(sum);
    frame += char(0x16);
    return frame;
}

TSlave_MBus decodeTelegram(const QByteArray &frame)
{
    // The frame is checked first, so a fault in the frame itself shows here and not as a decoding
    // difference.
    EXPECT_EQ(checkLongFrame(bytesOf(frame)), FrameFault::None);
    std::vector<TSlave_MBus> meters;
    // Index -1 stores a new meter, expected at index 0 of the empty list.
    const StoredSlave stored = Store_Wired_Slave(meters, -1, bytesOf(frame), cEnvironment());
    EXPECT_EQ(stored.index, 0);
    // Returning a default meter when none was stored lets the caller's expectations report the
    // difference instead of reading past the vector.
    return meters.empty() ? TSlave_MBus() : meters[0];
}

// CI 0x73 (0x77 most significant byte first): identification, access number, status, two
// medium/unit bytes and two 32-bit counters, BCD or binary by status bit 0; status bit 1 marks
// both counters as stored values, unit 0x3E marks the second one.
TEST(MbusRecordValues, FixedDataStructure)
{
    struct Counter
    {
        const char *value;
        const char *unit;
        qint64 storage;
    };
    struct Case
    {
        const char *name;
        quint8 ci;
        std::vector<quint8> body;
        int medium;
        const char *mediumName;
        bool bcd;
        Counter first;
        Counter second;
    } cases[] = {
        {"BCD",
         0x73,
         {0x93, 0x92, 0x91, 0x90, 0x10, 0x00, 0x05, 0x69, 0x31, 0x65, 0x00, 0x00, 0x69, 0x00, 0x00, 0x00},
         4,
         "Heat",
         true,
         {"6531", "kWh", 0},
         {"69", "l", 0}},
        {"binary",
         0x73,
         {0x93, 0x92, 0x91, 0x90, 0x10, 0x01, 0x05, 0x69, 0x83, 0x19, 0x00, 0x00, 0x45, 0x00, 0x00, 0x00},
         4,
         "Heat",
         false,
         {"6531", "kWh", 0},
         {"69", "l", 0}},
        {"stored values",
         0x73,
         {0x93, 0x92, 0x91, 0x90, 0x10, 0x02, 0x05, 0x69, 0x31, 0x65, 0x00, 0x00, 0x69, 0x00, 0x00, 0x00},
         4,
         "Heat",
         true,
         {"6531", "kWh", 1},
         {"69", "l", 1}},
        {"second counter historic",
         0x73,
         {0x93, 0x92, 0x91, 0x90, 0x10, 0x00, 0xE9, 0x7E, 0x01, 0x00, 0x00, 0x00, 0x35, 0x01, 0x00, 0x00},
         7,
         "Water",
         true,
         {"1", "l", 0},
         {"135", "l", 1}},
        {"most significant byte first",
         0x77,
         {0x90, 0x91, 0x92, 0x93, 0x10, 0x00, 0x05, 0x69, 0x00, 0x00, 0x65, 0x31, 0x00, 0x00, 0x00, 0x69},
         4,
         "Heat",
         true,
         {"6531", "kWh", 0},
         {"69", "l", 0}},
    };
    // Worked: the identification 93 92 91 90 read last byte first is 90919293. In BCD, 31 65 00 00
    // gives 6531; in binary, 0x1983 is the same 6531 and 0x45 is 69. Status 0x02 gives storage
    // number 1 on both counters. With CI 0x77 every field is reversed, and the values come out the
    // same.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const TSlave_MBus meter = decodeTelegram(longFrame(c.ci, c.body));
        EXPECT_EQ(meter.Primary_Addresss, 1);
        EXPECT_EQ(meter.Secondary_Addresss, QStringLiteral("90919293"));
        EXPECT_EQ(meter.accessNumber, 0x10);
        // Status is the sixth body byte.
        EXPECT_EQ(meter.Status, c.body[5]);
        EXPECT_EQ(meter.Medium, c.medium);
        EXPECT_EQ(meter.descmedium, QString::fromLatin1(c.mediumName));
        EXPECT_TRUE(meter.note.isEmpty()) << meter.note.toStdString();
        ASSERT_EQ(meter.List_Var.size(), 2u);
        for (int i = 0; i < 2; ++i) {
            SCOPED_TRACE(i);
            const TVariable_MBus &v = meter.List_Var[std::size_t(i)];
            const Counter &expected = i == 0 ? c.first : c.second;
            EXPECT_EQ(v.ValueStr, QString::fromLatin1(expected.value));
            EXPECT_EQ(v.Desc_Type_Data, QString::fromLatin1(expected.unit));
            EXPECT_EQ(v.storage_number, expected.storage);
            EXPECT_EQ(v.Is_BCD, c.bcd);
            EXPECT_EQ(v.DataFieldStr, c.bcd ? QStringLiteral("8 Digit BCD") : QStringLiteral("32 Bit Integer"));
            EXPECT_EQ(v.nbyte, 4);
            EXPECT_EQ(v.FunctionFieldStr, QStringLiteral("Istantaneous value"));
            EXPECT_FALSE(v.errata);
        }
    }
    // totdati is the counter's bytes in sent order.
    const TSlave_MBus bcd = decodeTelegram(longFrame(0x73, cases[0].body));
    EXPECT_EQ(bcd.List_Var.at(0).totdati, QStringLiteral("31650000"));
}

// CI 0x76: the variable data structure with every multi-byte field most significant byte first.
TEST(MbusRecordValues, VariableStructureMostSignificantByteFirst)
{
    // CI 0x76 reads the identification as sent, so 12 34 56 78 gives 12345678.
    const std::vector<quint8> header = {0x12, 0x34, 0x56, 0x78, 0x04, 0x43, 0x01, 0x07, 0x2A, 0x00, 0x00, 0x00};
    const std::vector<quint8> records = {0x04, 0x13, 0x00, 0x00, 0x30, 0x39, 0x0C, 0x13, 0x12, 0x34, 0x56,
                                         0x78, 0x02, 0x6C, 0x1C, 0xBF, 0x0D, 0x78, 0x02, 'A',  'B'};
    const TSlave_MBus meter = decodeTelegram(longFrame(0x76, join({header, records})));
    EXPECT_EQ(meter.Secondary_Addresss, QStringLiteral("12345678"));
    EXPECT_EQ(meter.descManufacture, QStringLiteral("ABC"));
    EXPECT_EQ(meter.Medium, 7);
    EXPECT_EQ(meter.accessNumber, 0x2A);
    ASSERT_EQ(meter.List_Var.size(), 4u);
    // 0x00003039 is 12345, which VIF 0x13 scales by 0.001 to 12.345; the BCD 12345678 gives
    // 12345.678 under the same VIF.
    EXPECT_EQ(meter.List_Var[0].ValueStr, QStringLiteral("12.345"));
    EXPECT_EQ(meter.List_Var[0].totdati, QStringLiteral("00003039"));
    EXPECT_EQ(meter.List_Var[1].ValueStr, QStringLiteral("12345.678"));
    EXPECT_EQ(meter.List_Var[2].ValueStr, QStringLiteral("31/12/13"));
    // The string is read in sent order here, "AB", unlike the reversal under least significant
    // first.
    EXPECT_EQ(meter.List_Var[3].ValueStr, QStringLiteral("AB"));
}

// Any other CI: only what the link layer defines, no records, and a note that says why.
TEST(MbusRecordValues, OtherCiValuesAreNotDecoded)
{
    const std::vector<quint8> body = {0x78, 0x56, 0x34, 0x12, 0x43, 0x04, 0x01, 0x07,
                                      0x2A, 0x00, 0x00, 0x00, 0x0C, 0x13, 0x78, 0x56};
    // The note carries each CI as two upper-case hex digits, and the A field 9 still becomes the
    // primary address.
    for (const quint8 ci : {quint8(0x51), quint8(0x70), quint8(0x78), quint8(0x7A)}) {
        SCOPED_TRACE(int(ci));
        const TSlave_MBus meter = decodeTelegram(longFrame(ci, body, 9));
        EXPECT_EQ(meter.Primary_Addresss, 9);
        EXPECT_TRUE(meter.List_Var.empty());
        EXPECT_TRUE(meter.Secondary_Addresss.isEmpty());
        EXPECT_EQ(meter.note,
                  QStringLiteral("CI 0x%1 not decoded").arg(QString::number(ci, 16).toUpper().rightJustified(2, u'0')));
    }
    // A fixed data structure too short for its two counters.
    const TSlave_MBus shortFixed = decodeTelegram(
        longFrame(0x73, {0x93, 0x92, 0x91, 0x90, 0x10, 0x00, 0x05, 0x69, 0x31, 0x65, 0x00, 0x00, 0x69, 0x00, 0x00}));
    // 15 body bytes, one short of the 16 the two counters need, give no records and a note that
    // begins like the one for other CIs.
    EXPECT_TRUE(shortFixed.List_Var.empty());
    EXPECT_TRUE(shortFixed.note.startsWith(QStringLiteral("CI 0x73 not decoded"))) << shortFixed.note.toStdString();
}

TEST(MbusRecordValues, ManufacturerDataOnTheMeter)
{
    const std::vector<quint8> header = {0x78, 0x56, 0x34, 0x12, 0x43, 0x04, 0x01, 0x07, 0x2A, 0x00, 0x00, 0x00};
    std::vector<TSlave_MBus> meters;
    // The first frame ends with DIF 0x1F and two maker bytes, so moreRecords is set and the meter
    // keeps "0102".
    const QByteArray first = longFrame(0x72, join({header, {0x0C, 0x13, 0x78, 0x56, 0x34, 0x12, 0x1F, 0x01, 0x02}}));
    const StoredSlave stored = Store_Wired_Slave(meters, -1, bytesOf(first), cEnvironment());
    ASSERT_EQ(stored.index, 0);
    EXPECT_TRUE(stored.moreRecords);
    EXPECT_EQ(meters[0].manufacturerData, QStringLiteral("0102"));
    EXPECT_EQ(meters[0].accessNumber, 0x2A);

    // Stored at index 0, the second frame adds to the same meter: its record joins the earlier
    // one, and its maker data is appended after a space.
    const QByteArray second = longFrame(0x72, join({header, {0x01, 0x13, 0x05, 0x0F, 0xAB}}));
    (void)Store_Wired_Slave(meters, 0, bytesOf(second), cEnvironment());
    EXPECT_EQ(meters[0].manufacturerData, QStringLiteral("0102 AB"));
    EXPECT_EQ(meters[0].List_Var.size(), 2u);
}

} // namespace
