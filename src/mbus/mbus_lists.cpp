/*
 * Builds the fixed choice lists shown by the editor and maps their indexes to what the device
 * reads. Each list is a function-local static built on first call and returned by reference, so
 * all callers share one copy for the program's life. Index n of a list is the value stored in the
 * network file. The three mapping functions turn a stored dimension or function index into a byte
 * count, a size code or the device's function code, each with a fallback for indexes outside its
 * list.
 */
#include "mbus/mbus_lists.h"

namespace tessaro::mbus {

const QStringList &dataTypeTexts()
{
    // Position is the stored Type_Of_Data value: entry 19 is the in-VIFE type, 20 the time point
    // and 21 the ASCII unit, as in data_type, and the 26 entries match data_type::Count.
    static const QStringList texts = {
        QStringLiteral("Energy (Wh)"),
        QStringLiteral("Energy (J)"),
        QStringLiteral("Volume (m³)"),
        QStringLiteral("Mass (Kg)"),
        QStringLiteral("On Time"),
        QStringLiteral("Operating Time"),
        QStringLiteral("Power (W)"),
        QStringLiteral("Power (J/h)"),
        QStringLiteral("Volume Flow (m³/h)"),
        QStringLiteral("Volume Flow Ext. (m³/min)"),
        QStringLiteral("Volume Flow Ext. (m³/s)"),
        QStringLiteral("Mass Flow (Kg/h)"),
        QStringLiteral("Flow Temperature (°C)"),
        QStringLiteral("Return Temperature (°C)"),
        QStringLiteral("Temperature Difference (K)"),
        QStringLiteral("External Temperature (°C)"),
        QStringLiteral("Pressure (bar)"),
        QStringLiteral("Averaging Duration "),
        QStringLiteral("Actuality Duration"),
        QStringLiteral("Type of  Data in VIFE"),
        QStringLiteral("Time Point"),
        QStringLiteral("VIF is in ASCII"),
        QStringLiteral("Unit for H.C.A."),
        QStringLiteral("Fabrication No"),
        QStringLiteral("(Enhanced) Identification"),
        QStringLiteral("Bus Address"),
    };
    return texts;
}

const QStringList &vifeTexts()
{
    // Index 0 is "Not Selected" and the rest follow the decoder's VIFE codes, so entry n is shown
    // for a stored VIFE of n; the 126 entries match kVifeCount, the bound readVariable checks
    // against.
    static const QStringList texts = {
        QStringLiteral("Not Selected"),
        QStringLiteral("Credit of the nominal local legal currency units"),
        QStringLiteral("Debit of the nominal local legal currency units"),
        QStringLiteral("Access Number (transmission count)"),
        QStringLiteral("Medium (as in fixed header)"),
        QStringLiteral("Manufacturer (as in fixed header)"),
        QStringLiteral("Parameter set identification"),
        QStringLiteral("Model/Version"),
        QStringLiteral("Hardware Version #"),
        QStringLiteral("Firmware Version #"),
        QStringLiteral("Software Version #"),
        QStringLiteral("Customer Location"),
        QStringLiteral("Customer"),
        QStringLiteral("Access Code User"),
        QStringLiteral("Access Code Operator"),
        QStringLiteral("Access Code System Operator"),
        QStringLiteral("Access Code Developer"),
        QStringLiteral("Password"),
        QStringLiteral("Error flags (binary)"),
        QStringLiteral("Error mask"),
        QStringLiteral("Digital Output (binary)"),
        QStringLiteral("Digital Input (binary)"),
        QStringLiteral("Baudrate [Baud]"),
        QStringLiteral("response delay time [bittimes]"),
        QStringLiteral("Retry"),
        QStringLiteral("First storage # for cyclic storage"),
        QStringLiteral("Last storage # for cyclic storage"),
        QStringLiteral("Size of storage block"),
        QStringLiteral("Storage interval [sec(s)..day(s)]"),
        QStringLiteral("Storage interval month(s)"),
        QStringLiteral("Storage interval year(s)"),
        QStringLiteral("Duration since last readout[sec(s)..day(s)]"),
        QStringLiteral("Start (date/time) of tariff"),
        QStringLiteral("Duration of tariff (nn=01..11:min to day)"),
        QStringLiteral("Period of tariff [sec(s) to day(s)]"),
        QStringLiteral("Period of tariff months(s)"),
        QStringLiteral("Period of tariff year(s)"),
        QStringLiteral("dimensionless/ no VIF"),
        QStringLiteral("Volts "),
        QStringLiteral("Ampere"),
        QStringLiteral("Reset counter"),
        QStringLiteral("Comulation counter"),
        QStringLiteral("Control signal"),
        QStringLiteral("Day of week"),
        QStringLiteral("Week number"),
        QStringLiteral("Time point of day change"),
        QStringLiteral("State of parameter activation"),
        QStringLiteral("Special supplier information"),
        QStringLiteral("Duration since last comulation [hour(s)..year(s)]"),
        QStringLiteral("Operation time battery [hour(s)..year(s)]"),
        QStringLiteral("Date and time of battery change"),
        QStringLiteral("Energy MWh"),
        QStringLiteral("Energy GJ"),
        QStringLiteral("Volume "),
        QStringLiteral("Mass"),
        QStringLiteral("Volume 0,1 feet^3"),
        QStringLiteral("Volume 0,1 american gallon"),
        QStringLiteral("Volume 1 american gallon"),
        QStringLiteral("Volume flow 0,001 american gallon/min"),
        QStringLiteral("Volume flow 1 american gallon/min"),
        QStringLiteral("Volume flow 1 american gallon/h"),
        QStringLiteral("Power MW"),
        QStringLiteral("Power GJ/h"),
        QStringLiteral("Flow Temperature"),
        QStringLiteral("Return Temperature"),
        QStringLiteral("Temperature Difference"),
        QStringLiteral("External Temperature"),
        QStringLiteral("Cold/Warm Temperature Limit °F"),
        QStringLiteral("Cold/Worm Temperature Limit °C"),
        QStringLiteral("Cumul. count max power"),
        QStringLiteral("per second"),
        QStringLiteral("per minute"),
        QStringLiteral("per hour"),
        QStringLiteral("per day"),
        QStringLiteral("per week"),
        QStringLiteral("per month"),
        QStringLiteral("per year"),
        QStringLiteral("per revolution/measurement"),
        QStringLiteral("increment per input pulse on input channel"),
        QStringLiteral("increment per output pulse on output channel"),
        QStringLiteral("per liter"),
        QStringLiteral("per m^3"),
        QStringLiteral("per kg"),
        QStringLiteral("per K (Kelvin)"),
        QStringLiteral("per kWh"),
        QStringLiteral("per GJ"),
        QStringLiteral("per kW"),
        QStringLiteral("per (K*l)(Kelvin*liter) "),
        QStringLiteral("per V (Volt)"),
        QStringLiteral("per A (Ampere)"),
        QStringLiteral("multiplied by sek"),
        QStringLiteral("multiplied by sek/V"),
        QStringLiteral("multiplied by sek/A"),
        QStringLiteral("start date(/time) of"),
        QStringLiteral("VIF contains uncorrected unit instead of corrected unit"),
        QStringLiteral("Accumulation only if positive contributions"),
        QStringLiteral("Accumulation of abs value only if negative contributions"),
        QStringLiteral("upper/lower limit value"),
        QStringLiteral("# of exceeds of lower/upper limit"),
        QStringLiteral("Date(/time) of begin/end of first/last lower/upper limit exceed"),
        QStringLiteral("Duration of limit exceed"),
        QStringLiteral("Duration of first/last"),
        QStringLiteral("Date(/time) of first/last begin/end"),
        QStringLiteral("Multiplicative currection factor"),
        QStringLiteral("Additive correction constant * unit of VIF (offset)"),
        QStringLiteral("Moltiplicative correction factor: 10^3"),
        QStringLiteral("future value"),
        QStringLiteral("next VIFE's and data of this block are manufacturer specific"),
        QStringLiteral("None"),
        QStringLiteral("Too many DIFE's"),
        QStringLiteral("Storage number not implemented"),
        QStringLiteral("Unit number not implemented"),
        QStringLiteral("Tariff number not implemented"),
        QStringLiteral("Function not implemented"),
        QStringLiteral("Data class not implemented"),
        QStringLiteral("Data size not implemented"),
        QStringLiteral("Too many VIFE's"),
        QStringLiteral("Illegal VIF-Group"),
        QStringLiteral("Illegal VIF-Exponent"),
        QStringLiteral("VIF/DIF mismatch"),
        QStringLiteral("Unimplemented action"),
        QStringLiteral("No data available (undefined value)"),
        QStringLiteral("Data overflow"),
        QStringLiteral("Data underflow"),
        QStringLiteral("Data error"),
        QStringLiteral("Premature end of record "),
    };
    return texts;
}

const QStringList &functionFieldTexts()
{
    // Order follows function_field: 1 is minimum and 2 maximum as the editor shows them;
    // deviceFunctionCode swaps these two for the device.
    static const QStringList texts = {QStringLiteral("Instantaneous Value"), QStringLiteral("Minimun Value"),
                                      QStringLiteral("Maximum Value"), QStringLiteral("Value During Error State")};
    return texts;
}

const QStringList &dimensionTexts()
{
    // Index order follows the dimension constants, with 24 and 48 bits after 64, so dimensionBytes
    // and dimensionSizeCode take the same index the editor stores.
    static const QStringList texts = {
        QStringLiteral("8"),  QStringLiteral("16"), QStringLiteral("32"),      QStringLiteral("64"),
        QStringLiteral("24"), QStringLiteral("48"), QStringLiteral("32 Real"), QStringLiteral("Variable Length")};
    return texts;
}

const QStringList &postOperationTexts()
{
    // Thirteen entries, kPostOperationCount: index 0 leaves the value alone, 1 to 6 divide by 10
    // up to 1000000, and 7 to 12 multiply by the same powers.
    static const QStringList texts = {
        QStringLiteral("None"),       QStringLiteral(" : 10"),    QStringLiteral(" : 100"),
        QStringLiteral(" : 1000"),    QStringLiteral(" : 10000"), QStringLiteral(" : 100000"),
        QStringLiteral(" : 1000000"), QStringLiteral(" * 10"),    QStringLiteral(" * 100"),
        QStringLiteral(" * 1000"),    QStringLiteral(" * 10000"), QStringLiteral(" * 100000"),
        QStringLiteral(" * 1000000"),
    };
    return texts;
}

namespace {

// Decimal texts for every whole number from first to last inclusive; the list is empty when first
// exceeds last.
QStringList numberTexts(int first, int last)
{
    QStringList texts;
    for (int n = first; n <= last; ++n)
        texts << QString::number(n);
    return texts;
}

} // namespace

const QStringList &cutAfterTexts()
{
    // 250 entries, "1" to "250": index i shows i + 1, so a stored Cut_After of 0 shows "1" and
    // readNode accepts 0 to 249.
    static const QStringList texts = numberTexts(1, kCutAfterCount);
    return texts;
}

const QStringList &unitTexts()
{
    // Eleven entries, "0" to "10", so index and text coincide here; readVariable bounds Unit with
    // kUnitMaximum + 1.
    static const QStringList texts = numberTexts(0, kUnitMaximum);
    return texts;
}

const QStringList &swapIdentTexts()
{
    static const QStringList texts = {QStringLiteral("None"), QStringLiteral("Type 1")};
    return texts;
}

const QStringList &varListTypeTexts()
{
    static const QStringList texts = {QStringLiteral("By Type"), QStringLiteral("By Position")};
    return texts;
}

// Maps a stored Dim index to the byte count variableSize uses; Real32 shares the 4 bytes of
// Bits32.
int dimensionBytes(int dimensionIndex, qint64 length)
{
    switch (dimensionIndex) {
    case dimension::Bits8:
        return 1;
    case dimension::Bits16:
        return 2;
    case dimension::Bits32:
    case dimension::Real32:
        return 4;
    case dimension::Bits64:
        return 8;
    case dimension::Bits24:
        return 3;
    case dimension::Bits48:
        return 6;
    case dimension::VariableLength:
        // Worked example: a Length of 12 gives 12, -3 gives 0 and 70000 is clamped to 65535; the
        // clamp keeps the result within int.
        return int(qBound(qint64(0), length, qint64(0xFFFF)));
    // Any index outside 0 to 7 lands here, including dimension::NoData (255) written by the scan.
    default:
        // The device reads any other size code as a 16-bit value.
        return 2;
    }
}

int dimensionSizeCode(int dimensionIndex)
{
    // Indexed by the dimension constant, so the table follows the order of dimensionTexts and
    // holds exactly dimension::Count entries.
    static constexpr int codes[dimension::Count] = {1, 2, 4, 7, 3, 6, 5, 13};
    // Negative or too-large indexes, such as dimension::NoData (255), return 2 instead of reading
    // outside the table.
    if (dimensionIndex < 0 || dimensionIndex >= dimension::Count)
        return 2;
    return codes[dimensionIndex];
}

int deviceFunctionCode(int functionIndex)
{
    // Worked example: list index 1 (Minimum) returns 2 and index 2 returns 1; 0, 3 and any other
    // value pass through, so applying the function twice gives back the index.
    if (functionIndex == function_field::Minimum)
        return function_field::Maximum;
    if (functionIndex == function_field::Maximum)
        return function_field::Minimum;
    return functionIndex;
}

} // namespace tessaro::mbus
