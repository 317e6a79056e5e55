/*
 * Tests the M-Bus decoder: manufacturer and medium lookups, single data records decoded by
 * Decode_Records into a VariableList, the DIFE and VIFE chains that set storage, tariff, subunit
 * and unit texts, the ways a record walk ends, the long-frame checks, and the storing of a wired
 * meter's header and records. Each record case runs a raw byte chain through decodeChain with a
 * fixed C-locale environment, so date, time and decimal texts are predictable, then compares
 * fields of the resulting TVariable_MBus. Frame tests wrap a chain in a long frame whose length
 * bytes and checksum frameWithChain computes, so one altered byte gives exactly one fault.
 */
#include "mbus/mbus_decoder.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <vector>

using namespace tessaro::mbus;

namespace {

// The C locale gives "." as the decimal separator, and this date and time are what datagiorno and
// tempo are compared against, since they come from the environment and not from the record.
DecodeEnvironment cEnvironment()
{
    return DecodeEnvironment(QLocale::c(), QDateTime(QDate(2026, 3, 14), QTime(9, 26, 53)));
}

// Collects the three outputs of one Decode_Records call; result and end hold these defaults until
// the call writes them.
struct Chain
{
    VariableList list;
    bool result = true;
    ChainEnd end = ChainEnd::Complete;
};

// Decodes a whole chain in one call and passes end by pointer, so tests can see why the walk
// stopped as well as what it produced.
Chain decodeChain(const std::vector<quint8> &bytes, const DecodeEnvironment &environment = cEnvironment())
{
    Chain chain;
    chain.result = Decode_Records(chain.list, bytes, environment, &chain.end);
    return chain;
}

TEST(MbusDecoder, ManufacturerLettersAndMediumNames)
{
    // 0x0443 split into three 5-bit groups is 1, 2, 3, and each group plus 64 gives "A", "B", "C".
    EXPECT_EQ(Trova_Man(0x0443), QStringLiteral("ABC"));
    // A group of 0 gives 64, which is below "A", so the name shows as question marks.
    EXPECT_EQ(Trova_Man(0x0000), QStringLiteral("???"));
    // 0x2C2D splits into 11, 1, 13, which give "K", "A", "M".
    EXPECT_EQ(Trova_Man(0x2C2D), QStringLiteral("KAM"));
    EXPECT_EQ(Trova_Man(0x7FFF), QStringLiteral("???")); // 31 + 64 is past "Z"
    // The expected medium texts include their trailing dot and space; codes outside the table,
    // such as 0x10 and 0xFF, give "Other".
    EXPECT_EQ(Decode_Medium(0x08), QStringLiteral("Heat Cost Allocator."));
    EXPECT_EQ(Decode_Medium(0x0C), QStringLiteral("Heat (inlet) "));
    EXPECT_EQ(Decode_Medium(0x16), QStringLiteral("Cold Water"));
    EXPECT_EQ(Decode_Medium(0x10), QStringLiteral("Other"));
    EXPECT_EQ(Decode_Medium(0xFF), QStringLiteral("Other"));
}

TEST(MbusDecoder, EightDigitBcdVolumeRecord)
{
    // DIF 0x0C is an 8-digit BCD in 4 bytes, sent low byte first, so 78 56 34 12 reads 12345678;
    // VIF 0x13 puts three decimals on it, giving 12345.678, while totdati keeps the bytes in their
    // sent order.
    const Chain chain = decodeChain({0x0C, 0x13, 0x78, 0x56, 0x34, 0x12});
    ASSERT_EQ(chain.list.size(), 1u);
    const TVariable_MBus &v = chain.list[0];
    EXPECT_EQ(v.type_data, 2);
    EXPECT_EQ(v.Desc_Type_Data, QStringLiteral("Volume m3"));
    EXPECT_EQ(v.ValueStr, QStringLiteral("12345.678"));
    EXPECT_TRUE(v.Is_BCD);
    EXPECT_EQ(v.descdim, QStringLiteral("8 digit BCD"));
    EXPECT_EQ(v.DataFieldStr, QStringLiteral("8 Digit BCD"));
    EXPECT_EQ(v.totdati, QStringLiteral("78563412"));
    // The DIF is shown as "$" plus two hex digits; with no DIFE the DIFE text stays empty.
    EXPECT_EQ(v.DIF, QStringLiteral("$0C"));
    EXPECT_EQ(v.DIFE, QString());
    EXPECT_EQ(v.VIF, 0x13);
    EXPECT_EQ(v.vifvalue, 0x13);
    EXPECT_EQ(v.casovif, 0);
    EXPECT_EQ(v.nbyte, 4);
    EXPECT_EQ(v.dato_A, 0x12345678);
    EXPECT_EQ(v.FunctionFieldStr, QStringLiteral("Istantaneous value"));
    EXPECT_EQ(v.datagiorno, QLocale::c().toString(QDate(2026, 3, 14), QLocale::ShortFormat));
    EXPECT_EQ(v.tempo, QLocale::c().toString(QTime(9, 26, 53), QLocale::LongFormat));
    EXPECT_TRUE(v.Enable);
    EXPECT_TRUE(v.Real_Wireless_Var);
    EXPECT_FALSE(v.errata);

    // The decimal separator is the locale's.
    const DecodeEnvironment comma(QLocale(QLocale::Italian, QLocale::Italy),
                                  QDateTime(QDate(2026, 3, 14), QTime(9, 0)));
    // The same record under an Italian locale shows a comma, because ValueStr is formatted with
    // the environment's locale.
    EXPECT_EQ(decodeChain({0x0C, 0x13, 0x78, 0x56, 0x34, 0x12}, comma).list.at(0).ValueStr,
              QStringLiteral("12345,678"));
}

// One row of ValuesAndUnits: unit is the expected Desc_Type_Data, value the ValueStr, typeData the
// type_data and vifeCode the Type_Data_Vife.
struct RecordCase
{
    const char *name;
    std::vector<quint8> bytes;
    const char *unit;
    const char *value;
    int typeData;
    int vifeCode;
};

TEST(MbusDecoder, ValuesAndUnits)
{
    // Worked rows: 02 F5 read low first is F502, and the leading F nibble makes it -502; the 8-bit
    // 0x80 is -128, which VIF 0x06 turns into -128000 Wh; the variable binary 0x1234 is 4660,
    // which VIF 0x13 turns into 4.66; the correction VIFEs scale a value of 2 to 0.002, 0.02 and
    // 2000. Values past 15 digits switch to exponent form, and chained VIFE texts are joined with
    // " - ".
    const RecordCase cases[] = {
        {"negative 4-digit BCD", {0x0A, 0x16, 0x02, 0xF5}, "Volume m3", "-502", 2, 0},
        {"24-bit all ones", {0x03, 0x16, 0xFF, 0xFF, 0xFF}, "Volume m3", "-1", 2, 0},
        {"8-bit integer", {0x01, 0x06, 0x80}, "Energy Wh", "-128000", 0, 0},
        {"16-bit integer", {0x02, 0x5A, 0x2C, 0x01}, "Flow Temperature \u00B0C", "30", 12, 0},
        {"48-bit integer", {0x06, 0x03, 0xFE, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "Energy Wh", "-2", 0, 0},
        {"64-bit integer", {0x07, 0x13, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, "Volume m3", "-0.001", 2, 0},
        {"64-bit beyond 15 digits",
         {0x07, 0x16, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F},
         "Volume m3",
         "9.22337203685478E18",
         2,
         0},
        {"32-bit real", {0x05, 0x13, 0x00, 0x00, 0xC0, 0x3F}, "Volume m3", "0.0015", 2, 0},
        {"32-bit real one tenth", {0x05, 0x16, 0xCD, 0xCC, 0xCC, 0x3D}, "Volume m3", "0.100000001490116", 2, 0},
        {"small value in scientific form", {0x01, 0x4A, 0x01}, "Volume Flow ext. m3/s", "1E-7", 10, 0},
        {"12-digit BCD", {0x0E, 0x04, 0x21, 0x43, 0x65, 0x87, 0x09, 0x00}, "Energy Wh", "9876543210", 0, 0},
        {"no data", {0x00, 0x13}, "Volume m3", "0", 2, 0},
        {"on time by nn", {0x02, 0x22, 0x05, 0x00}, "On Time Hours", "5", 4, 0},
        {"averaging duration", {0x01, 0x71, 0x05}, "Averaging Duration Minutes", "5", 17, 0},
        {"fabrication number", {0x0C, 0x78, 0x78, 0x56, 0x34, 0x12}, "Fabrication No", "12345678", 23, 0},
        {"manufacturer VIF", {0x01, 0x7F, 0x07}, "Manufacturer Specific", "7", 0xFFFF, 0},
        {"VIF 0x6F has no text", {0x01, 0x6F, 0x07}, "", "7", 0xFFFF, 0},
        {"VIF 0x7B alone", {0x01, 0x7B, 0x07}, "", "7", 19, 0},
        {"variable BCD", {0x0D, 0x13, 0xC2, 0x34, 0x12}, "Volume m3", "1.234", 2, 0},
        {"variable negative BCD", {0x0D, 0x13, 0xD2, 0x34, 0x12}, "Volume m3", "-1.234", 2, 0},
        {"variable binary", {0x0D, 0x13, 0xE2, 0x34, 0x12}, "Volume m3", "4.66", 2, 0},
        {"volts after VIF 0xFD", {0x02, 0xFD, 0x48, 0xFC, 0x08}, "Electric Units Volts", "230", 19, 38},
        {"credit", {0x02, 0xFD, 0x01, 0x10, 0x27}, "Credit of (currency units)", "100", 19, 1},
        {"reserved 0xFD code", {0x01, 0xFD, 0x23, 0x05}, "Reserved", "5", 19, 0},
        {"cumulated maximum power", {0x02, 0xFB, 0x7A, 0x0A, 0x00}, "Cum. Max. of Active Power W", "1", 19, 69},
        {"energy MWh", {0x01, 0xFB, 0x01, 0x03}, "Energy MWh", "3", 19, 51},
        {"reserved 0xFB code", {0x01, 0xFB, 0x06, 0x03}, "Reserved", "3", 19, 0},
        {"forward flow",
         {0x04, 0x93, 0x3B, 0x01, 0x00, 0x00, 0x00},
         "Volume m3 - Accumulation Only if Positive Contributions (Forward Flow Contribution)",
         "0.001",
         2,
         95},
        {"reserved combinable VIFE", {0x04, 0x93, 0x08, 0x01, 0x00, 0x00, 0x00}, "Volume m3 - Reserved", "0.001", 2, 0},
        {"per hour then error", {0x01, 0x96, 0xA2, 0x18, 0x04}, "Volume m3 - Per Hour - Data Error", "4", 2, 72},
        {"multiplicative correction",
         {0x01, 0x96, 0x73, 0x02},
         "Volume m3 - Moltiplicative Correction Factor: 10^(-3)",
         "0.002",
         2,
         103},
        {"additive constant scales",
         {0x01, 0x96, 0x79, 0x02},
         "Volume m3 - Additive Correction Constant: 10^(-2) * Unit of VIF",
         "0.02",
         2,
         104},
        {"factor 1000",
         {0x01, 0x96, 0x7D, 0x02},
         "Volume m3 - Multiplicative Cerrection Factor: 10^(3)",
         "2000",
         2,
         105},
        {"code of the 0xFD table wins",
         {0x02, 0xFD, 0xC8, 0x3B, 0x0A, 0x00},
         "Electric Units Volts - Accumulation Only if Positive Contributions (Forward Flow Contribution)",
         "1",
         19,
         38},
        {"phase extension",
         {0x02, 0xFD, 0xC8, 0xFC, 0x01, 0xFC, 0x08},
         "Electric Units Volts - At Phase L1",
         "230",
         19,
         38},
        {"manufacturer VIF 0xFF ignores its VIFEs", {0x01, 0xFF, 0x3B, 0x07}, "Manufacturer Specific", "7", 0xFFFF, 0},
        {"time point type G", {0x02, 0x6C, 0xBF, 0x1C}, "Time Point Date (Type G)", "31/12/13", 20, 0},
        {"time point type F",
         {0x04, 0x6D, 0x1E, 0x08, 0xBF, 0x1C},
         "Time Point Date and Time (Type F)",
         "31/12/13 08:30",
         20,
         0},
        {"time point type J",
         {0x03, 0x6D, 0x05, 0x07, 0x09},
         "Time Point Extended Time Point (Type J)",
         "09:07:05",
         20,
         0},
        {"time point type I",
         {0x06, 0x6D, 0x05, 0x07, 0x49, 0xBF, 0x1C, 0x00},
         "Time Point Extended Date and Time Point (Type I)",
         "Tuesday 31/12/13 09:07:05",
         20,
         0},
        {"time point of another coding", {0x01, 0x6C, 0x07}, "", "7", 20, 0},
        {"dated VIFE", {0x02, 0x93, 0x6A, 0xBF, 0x1C}, "Volume m3 - Date(/Time) of Begin of First", "31/12/13", 2, 102},
        {"dated VIFE on a number",
         {0x01, 0x93, 0x6A, 0x07},
         "Volume m3 - Date(/Time) of Begin of First",
         "0.007",
         2,
         102},
    };
    // Each case holds exactly one record, so exactly one variable must come out, and none of them
    // is marked as an error.
    for (const RecordCase &c : cases) {
        SCOPED_TRACE(c.name);
        const Chain chain = decodeChain(c.bytes);
        ASSERT_EQ(chain.list.size(), 1u);
        const TVariable_MBus &v = chain.list[0];
        EXPECT_EQ(v.Desc_Type_Data, QString::fromUtf8(c.unit));
        EXPECT_EQ(v.ValueStr, QString::fromUtf8(c.value));
        EXPECT_EQ(v.type_data, c.typeData);
        EXPECT_EQ(v.Type_Data_Vife, c.vifeCode);
        EXPECT_FALSE(v.errata);
    }
}

TEST(MbusDecoder, StorageTariffAndSubunitFromDifes)
{
    // Each record has one DIFE, 0x41, whose storage nibble 1 is shifted up one bit below the DIF's
    // own storage bit. 0x84 has that bit clear, giving storage 2, and 0xC4 has it set, giving 3.
    // The DIFE also sets device to 1, and the DIFE text ends with a space.
    const Chain plain =
        decodeChain({0x84, 0x41, 0x13, 0x01, 0x00, 0x00, 0x00, 0xC4, 0x41, 0x13, 0x01, 0x00, 0x00, 0x00});
    ASSERT_EQ(plain.list.size(), 2u);
    EXPECT_EQ(plain.list[0].storage_number, 2);
    EXPECT_EQ(plain.list[0].device, 1);
    EXPECT_EQ(plain.list[0].tarif, 0);
    EXPECT_EQ(plain.list[0].DIFE, QStringLiteral("$41 "));
    EXPECT_EQ(plain.list[0].numdife, 1);
    EXPECT_EQ(plain.list[1].storage_number, 3);

    // Second DIFE is the more significant: storage 0x2 then 0x1 -> (0x12 * 2) + 1.
    const Chain two = decodeChain({0xD4, 0xA2, 0x51, 0x13, 0x01, 0x00, 0x00, 0x00});
    ASSERT_EQ(two.list.size(), 1u);
    EXPECT_EQ(two.list[0].storage_number, 0x12 * 2 + 1);
    EXPECT_EQ(two.list[0].tarif, 1 * 4 + 2);
    EXPECT_EQ(two.list[0].device, 0b10);
    EXPECT_EQ(two.list[0].function_fild, 1);
    EXPECT_EQ(two.list[0].FunctionFieldStr, QStringLiteral("Maximum value"));
    EXPECT_EQ(two.list[0].DIFE, QStringLiteral("$A2 $51 "));
}

TEST(MbusDecoder, VariableLengthTexts)
{
    // LVAR 0xC2 is a positive BCD of 2 bytes, so one text counts 2 *2 digits, the other 4 digits,
    // and nbyte is 2.
    const Chain bcd = decodeChain({0x0D, 0x13, 0xC2, 0x34, 0x12});
    ASSERT_EQ(bcd.list.size(), 1u);
    EXPECT_EQ(bcd.list[0].descdim, QStringLiteral("Variable length: Positive BCD number with 2 *2 digits"));
    EXPECT_EQ(bcd.list[0].DataFieldStr, QStringLiteral("Variable Length - Positive BCD Number with 4 digits"));
    EXPECT_EQ(bcd.list[0].nbyte, 2);

    // LVAR 0x05 is an ASCII string of 5 bytes; the string is sent last character first, so "EDCBA"
    // shows as "ABCDE".
    const Chain ascii = decodeChain({0x0D, 0x78, 0x05, 'E', 'D', 'C', 'B', 'A'});
    ASSERT_EQ(ascii.list.size(), 1u);
    EXPECT_EQ(ascii.list[0].DataFieldStr, QStringLiteral("Variable Length - ASCII String with 5characters"));
    EXPECT_EQ(ascii.list[0].descdim, QStringLiteral("Variable length: ASCII string with 5 characters"));
    EXPECT_EQ(ascii.list[0].ValueStr, QStringLiteral("ABCDE")); // sent last character first
    EXPECT_EQ(ascii.list[0].totdati, QStringLiteral("4544434241"));

    // Bytes past the eighth are added into dato_B again.
    const Chain nine = decodeChain({0x0D, 0x78, 0x09, 1, 2, 3, 4, 5, 6, 7, 8, 9});
    ASSERT_EQ(nine.list.size(), 1u);
    EXPECT_EQ(nine.list[0].dato_A, 0x04030201);
    EXPECT_EQ(nine.list[0].dato_B, 0x08070605 + 9);

    // A reserved LVAR is kept, marked, and the walk goes on.
    const Chain reserved = decodeChain({0x0D, 0x13, 0xFB, 0x01, 0x13, 0x05});
    ASSERT_EQ(reserved.list.size(), 2u);
    EXPECT_TRUE(reserved.list[0].errata);
    EXPECT_EQ(reserved.list[0].sterror, QStringLiteral("Non analizabile"));
    EXPECT_EQ(reserved.list[0].descdim, QStringLiteral("Variable length: Reserved"));
    EXPECT_EQ(reserved.list[1].ValueStr, QStringLiteral("0.005"));
}

TEST(MbusDecoder, PlainTextUnit)
{
    // After VIF 0x7C, the next byte is the text length (2), then the unit text sent reversed ("3m"
    // reads "m3"), then the 8-bit value 0x41.
    const Chain chain = decodeChain({0x01, 0x7C, 0x02, 0x33, 0x6D, 0x41});
    ASSERT_EQ(chain.list.size(), 1u);
    const TVariable_MBus &v = chain.list[0];
    EXPECT_EQ(v.VIF_ASCII, QStringLiteral("m3"));
    EXPECT_EQ(v.casovif, 101);
    EXPECT_EQ(v.vifvalue, -1);
    EXPECT_EQ(v.type_data, 21);
    EXPECT_EQ(v.Desc_Type_Data, QStringLiteral("Vif in following String"));
    EXPECT_EQ(v.ValueStr, QStringLiteral("65")); // the 8-bit integer 0x41

    // The VIFEs of 0xFC come after the text.
    const Chain extended = decodeChain({0x01, 0xFC, 0x01, 0x25, 0x22, 0x07});
    ASSERT_EQ(extended.list.size(), 1u);
    EXPECT_EQ(extended.list[0].VIF_ASCII, QStringLiteral("%"));
    EXPECT_EQ(extended.list[0].VIFE, QStringLiteral("$22 "));
    EXPECT_EQ(extended.list[0].Desc_Type_Data, QStringLiteral("Vif in following String - Per Hour"));
}

TEST(MbusDecoder, CaseOfTheVif)
{
    // Expected casovif groups: 0 for a primary VIF, 1 after 0xFD, 2 after 0xFB and 100 for the
    // manufacturer VIFs. PrinVIFE is the first byte after 0xFD, 0xFB or 0xFF, and vifvalue is -1
    // for the manufacturer VIFs and 0x7B.
    struct Case
    {
        std::vector<quint8> bytes;
        int casovif;
        int vifvalue;
        int prinVife;
        const char *vifeText;
    } cases[] = {
        {{0x01, 0x13, 0x00}, 0, 0x13, 0, ""},
        {{0x01, 0xFD, 0x8E, 0x00, 0x00}, 1, 0x8E, 0x8E, "$8E $00 "},
        {{0x01, 0xFB, 0x01, 0x00}, 2, 0x01, 0x01, "$01 "},
        {{0x01, 0x7F, 0x00}, 100, -1, 0, ""},
        {{0x01, 0xFF, 0x01, 0x00}, 100, -1, 0x01, "$01 "},
        {{0x01, 0x7B, 0x00}, 0, -1, 0, ""},
    };
    for (const Case &c : cases) {
        const Chain chain = decodeChain(c.bytes);
        ASSERT_EQ(chain.list.size(), 1u);
        EXPECT_EQ(chain.list[0].casovif, c.casovif);
        EXPECT_EQ(chain.list[0].vifvalue, c.vifvalue);
        EXPECT_EQ(chain.list[0].PrinVIFE, c.prinVife);
        EXPECT_EQ(chain.list[0].VIFE, QString::fromLatin1(c.vifeText));
    }
}

TEST(MbusDecoder, RecordsThatEndTheWalk)
{
    const std::vector<quint8> valueRecord = {0x01, 0x13, 0x05};
    struct Case
    {
        const char *name;
        std::vector<quint8> bytes;
        std::size_t variables;
        bool result;
        ChainEnd end;
    } cases[] = {
        {"only idle fillers", {0x2F, 0x2F, 0x2F}, 0, true, ChainEnd::Complete},
        {"fillers between records", {0x2F, 0x01, 0x13, 0x05, 0x2F, 0x01, 0x13, 0x06}, 2, true, ChainEnd::Complete},
        {"more records follow", {0x01, 0x13, 0x05, 0x1F, 0x55, 0x66}, 1, false, ChainEnd::MoreRecords},
        {"manufacturer data", {0x01, 0x13, 0x05, 0x0F, 0x01, 0x13, 0x05}, 1, true, ChainEnd::Complete},
        {"special function 0x3F", {0x01, 0x13, 0x05, 0x3F, 0x01, 0x13, 0x05}, 1, true, ChainEnd::Complete},
        {"selection for readout", {0x08, 0x13, 0x01, 0x13, 0x05}, 0, true, ChainEnd::Complete},
        {"any VIF", {0x01, 0x13, 0x05, 0x01, 0x7E, 0x05, 0x01, 0x13, 0x05}, 1, true, ChainEnd::Complete},
        {"any VIF with extension", {0x01, 0xFE, 0x00, 0x05}, 0, true, ChainEnd::Complete},
        {"extended special function is skipped",
         {0x8F, 0x00, 0x93, 0x22, 0x01, 0x13, 0x05},
         1,
         true,
         ChainEnd::Complete},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Chain chain = decodeChain(c.bytes);
        EXPECT_EQ(chain.list.size(), c.variables);
        EXPECT_EQ(chain.result, c.result);
        EXPECT_EQ(chain.end, c.end);
    }
}

// Lengths that run past the end of the chain: the record is dropped and the walk ends; nothing
// outside the chain is read (the test suite runs under AddressSanitizer, and every chain here
// sits alone in its own heap block).
TEST(MbusDecoder, RecordsRunningPastTheEnd)
{
    // Each case starts with a whole 01 13 05 record that must survive, followed by a record whose
    // DIFE, VIF, VIFE, text or data stops at the end of the chain; result stays true and end
    // reports Truncated.
    struct Case
    {
        const char *name;
        std::vector<quint8> bytes;
    } cases[] = {
        {"data", {0x01, 0x13, 0x05, 0x04, 0x13, 0x01, 0x00}},
        {"DIFE", {0x01, 0x13, 0x05, 0x84, 0x80}},
        {"VIF", {0x01, 0x13, 0x05, 0x04}},
        {"VIFE", {0x01, 0x13, 0x05, 0x04, 0x93, 0xBB}},
        {"plain-text length", {0x01, 0x13, 0x05, 0x04, 0x7C}},
        {"plain-text unit", {0x01, 0x13, 0x05, 0x04, 0x7C, 0x09, 0x41, 0x42}},
        {"LVAR", {0x01, 0x13, 0x05, 0x0D, 0x13}},
        {"variable data", {0x01, 0x13, 0x05, 0x0D, 0x13, 0xBF, 0x41}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const Chain chain = decodeChain(c.bytes);
        ASSERT_EQ(chain.list.size(), 1u);
        EXPECT_EQ(chain.list[0].ValueStr, QStringLiteral("0.005"));
        EXPECT_TRUE(chain.result);
        EXPECT_EQ(chain.end, ChainEnd::Truncated);
    }
}

TEST(MbusDecoder, MoreExtensionsThanTheLimit)
{
    // DIF 0x84 followed by eleven chained 0x81 DIFEs and a final 0x01: only the first 10 are kept,
    // and each adds a storage nibble of 1 above the DIF's clear bit, so storage is 0x1111111111 *
    // 2. The surplus DIFEs are still consumed, so the 4-byte value reads 0.005 and the next record
    // 0.007.
    std::vector<quint8> difes = {0x84};
    for (int i = 0; i < 11; ++i)
        difes.push_back(0x81);
    difes.push_back(0x01);
    difes.insert(difes.end(), {0x13, 0x05, 0x00, 0x00, 0x00, 0x01, 0x13, 0x07});
    const Chain manyDifes = decodeChain(difes);
    ASSERT_EQ(manyDifes.list.size(), 2u);
    EXPECT_TRUE(manyDifes.list[0].errata);
    EXPECT_EQ(manyDifes.list[0].numdife, 10);
    EXPECT_EQ(manyDifes.list[0].DIFE, QString(QStringLiteral("$81 ")).repeated(10));
    EXPECT_EQ(manyDifes.list[0].storage_number, 0x1111111111LL * 2);
    EXPECT_EQ(manyDifes.list[0].ValueStr, QStringLiteral("0.005"));
    EXPECT_EQ(manyDifes.list[1].ValueStr, QStringLiteral("0.007"));

    // Twelve 0xA2 VIFEs and a final 0x22: the VIFE text and the " - Per Hour" suffixes stop at 10,
    // and the rest are passed over up to the value byte.
    std::vector<quint8> vifes = {0x01, 0x93};
    for (int i = 0; i < 12; ++i)
        vifes.push_back(0xA2);
    vifes.push_back(0x22);
    vifes.insert(vifes.end(), {0x05, 0x01, 0x13, 0x07});
    const Chain manyVifes = decodeChain(vifes);
    ASSERT_EQ(manyVifes.list.size(), 2u);
    EXPECT_TRUE(manyVifes.list[0].errata);
    EXPECT_EQ(manyVifes.list[0].VIFE, QString(QStringLiteral("$A2 ")).repeated(10));
    EXPECT_EQ(manyVifes.list[0].Desc_Type_Data,
              QStringLiteral("Volume m3") + QString(QStringLiteral(" - Per Hour")).repeated(10));
    EXPECT_EQ(manyVifes.list[1].ValueStr, QStringLiteral("0.007"));

    // A text length of 200 keeps only 192 characters, reversed, so the first shown is the 192nd
    // sent; all 200 bytes are still skipped, so the 0.007 record after the value is found.
    std::vector<quint8> longText = {0x01, 0x7C, 200};
    for (int i = 0; i < 200; ++i)
        longText.push_back(quint8('a' + i % 26));
    longText.insert(longText.end(), {0x05, 0x01, 0x13, 0x07});
    const Chain text = decodeChain(longText);
    ASSERT_EQ(text.list.size(), 2u);
    EXPECT_TRUE(text.list[0].errata);
    EXPECT_EQ(text.list[0].VIF_ASCII.size(), 192);
    EXPECT_EQ(text.list[0].VIF_ASCII.front(), QLatin1Char('a' + 191 % 26));
    EXPECT_EQ(text.list[1].ValueStr, QStringLiteral("0.007"));
}

// Builds a long frame around chain: 68 L L 68, then the address 05, the identification 12345678 in
// low-first BCD, manufacturer 0x0443, version 1, medium 7 and status 0. Those are the values
// WiredHeaderAndFollowingTelegrams expects back.
QByteArray frameWithChain(const QByteArray &chain)
{
    QByteArray frame = QByteArray::fromHex("6800006808057278563412"
                                           "4304"
                                           "01"
                                           "07"
                                           "2A"
                                           "00"
                                           "0000");
    frame += chain;
    // L counts every byte after the four start bytes, up to the end of the chain; with a one-byte
    // chain that is 16, and the whole frame is 22 bytes.
    const int l = int(frame.size() - 4);
    frame[1] = char(l);
    frame[2] = char(l);
    quint8 sum = 0;
    // The checksum is the byte sum modulo 256 over the same bytes that L counts, taken before the
    // checksum and stop byte are appended.
    for (int i = 4; i < frame.size(); ++i)
        sum = quint8(sum + quint8(frame[i]));
    frame += char(sum);
    frame += char(0x16);
    return frame;
}

std::span<const quint8> bytesOf(const QByteArray &data)
{
    // A view over data's own buffer with no copy; it is valid only while that QByteArray lives and
    // is not modified.
    return {reinterpret_cast<const quint8 *>(data.constData()), std::size_t(data.size())};
}

TEST(MbusDecoder, FrameChecks)
{
    const QByteArray good = frameWithChain(QByteArray::fromHex("0C1378563412"));
    EXPECT_EQ(checkLongFrame(bytesOf(good)), FrameFault::None);

    struct Case
    {
        const char *name;
        QByteArray frame;
        FrameFault fault;
    };
    // badStart breaks the second 0x68 and badL makes the two L bytes differ; both are reported as
    // StartBytes.
    QByteArray badStart = good;
    badStart[3] = 0x69;
    QByteArray badL = good;
    badL[2] = char(badL[2] + 1);
    QByteArray badStop = good;
    badStop[badStop.size() - 1] = 0x17;
    QByteArray badSum = good;
    badSum[badSum.size() - 2] = char(badSum[badSum.size() - 2] + 1);
    const QByteArray minimal = frameWithChain(QByteArray::fromHex("2F"));
    // Dropping one byte from the 22-byte minimal frame gives 21 bytes, which fails on length
    // before any other check.
    const QByteArray tooShort = minimal.left(5) + minimal.mid(6); // 21 bytes
    // The 21 frame bytes besides the chain, plus kAnswerBufferSize - 20 fillers, make one byte
    // more than the answer buffer.
    const QByteArray huge = frameWithChain(QByteArray(kAnswerBufferSize - 20, char(0x2F)));
    const Case cases[] = {
        {"start byte", badStart, FrameFault::StartBytes}, {"L fields", badL, FrameFault::StartBytes},
        {"stop byte", badStop, FrameFault::StopByte},     {"checksum", badSum, FrameFault::Checksum},
        {"22 bytes", minimal, FrameFault::None},          {"21 bytes", tooShort, FrameFault::Length},
        {"empty", QByteArray(), FrameFault::Length},      {"larger than the answer buffer", huge, FrameFault::Length},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(checkLongFrame(bytesOf(c.frame)), c.fault);
        // The fault text is empty exactly when there is no fault.
        EXPECT_EQ(frameFaultText(c.fault, bytesOf(c.frame)).isEmpty(), c.fault == FrameFault::None);
    }
    EXPECT_TRUE(
        frameFaultText(FrameFault::Checksum, bytesOf(badSum)).startsWith(QStringLiteral("checksum: computed 0x")));
}

TEST(MbusDecoder, WiredHeaderAndFollowingTelegrams)
{
    // The trailing 0x1F tells the caller that more telegrams follow; index -1 asks for a new meter
    // to be appended.
    const QByteArray first = frameWithChain(QByteArray::fromHex("0C1378563412"
                                                                "1F"));
    std::vector<TSlave_MBus> meters;
    const StoredSlave stored = Store_Wired_Slave(meters, -1, bytesOf(first), cEnvironment());
    ASSERT_EQ(stored.index, 0);
    EXPECT_TRUE(stored.moreRecords);
    ASSERT_EQ(meters.size(), 1u);
    const TSlave_MBus &meter = meters[0];
    EXPECT_EQ(meter.Primary_Addresss, 5);
    EXPECT_EQ(meter.Secondary_Addresss, QStringLiteral("12345678"));
    EXPECT_EQ(meter.Manufacture, 0x0443);
    EXPECT_EQ(meter.descManufacture, QStringLiteral("ABC"));
    EXPECT_EQ(meter.Version, 1);
    EXPECT_EQ(meter.Medium, 7);
    EXPECT_EQ(meter.descmedium, QStringLiteral("Water"));
    EXPECT_EQ(meter.Status, 0);
    EXPECT_EQ(meter.List_Var.size(), 1u);

    // The next telegram of the same meter adds to it.
    const QByteArray second = frameWithChain(QByteArray::fromHex("0413"
                                                                 "01000000"));
    // Passing index 0 adds the second telegram's records to the stored meter instead of creating
    // another one.
    const StoredSlave next = Store_Wired_Slave(meters, 0, bytesOf(second), cEnvironment());
    EXPECT_EQ(next.index, 0);
    EXPECT_FALSE(next.moreRecords);
    EXPECT_EQ(meters.size(), 1u);
    EXPECT_EQ(meters[0].List_Var.size(), 2u);

    // Identification digits: leading zeros dropped, at least two digits.
    QByteArray small = frameWithChain(QByteArray::fromHex("2F"));
    // Bytes 7 to 10 hold the identification number; only its lowest BCD byte is set, so leading
    // zeros are dropped down to two digits.
    small[7] = 0x05;
    small[8] = small[9] = small[10] = 0;
    std::vector<TSlave_MBus> others;
    (void)Store_Wired_Slave(others, -1, bytesOf(small), cEnvironment());
    EXPECT_EQ(others.at(0).Secondary_Addresss, QStringLiteral("05"));
    EXPECT_TRUE(others.at(0).List_Var.empty());
}

} // namespace
