#pragma once

// The choice lists of the M-Bus network (M_Bus.xml) and the meaning of their indexes. The
// network stores list indexes; the editor, the byte layout, the banks and the scan all read
// them through the names here.

#include <QString>
#include <QStringList>

namespace tessaro::mbus {

// "Type of Data" (`Type_Of_Data`, attribute "Type"): the decoder's `type_data` codes.
namespace data_type {
inline constexpr int InVife = 19;    // "Type of  Data in VIFE": the VIFE says what the value is
inline constexpr int TimePoint = 20; // "Time Point"
inline constexpr int VifAscii = 21;  // "VIF is in ASCII": the unit is a plain text
inline constexpr int Count = 26;
// Written by the scan for a record whose VIF names no kind.
inline constexpr int None = 65535;
} // namespace data_type

// "Function Field" (`Function_Field`, attribute "Fun_Field"). The device numbers minimum and
// maximum the other way round (EN 13757-3 order); see deviceFunctionCode.
namespace function_field {
inline constexpr int Instantaneous = 0;
inline constexpr int Minimum = 1;
inline constexpr int Maximum = 2;
inline constexpr int DuringError = 3;
inline constexpr int Count = 4;
} // namespace function_field

// "Dimension (bit)" (`Dimension`, attribute "Dim").
namespace dimension {
inline constexpr int Bits8 = 0;
inline constexpr int Bits16 = 1;
inline constexpr int Bits32 = 2;
inline constexpr int Bits64 = 3;
inline constexpr int Bits24 = 4;
inline constexpr int Bits48 = 5;
inline constexpr int Real32 = 6;
inline constexpr int VariableLength = 7; // the value takes `Length` bytes
inline constexpr int Count = 8;
// Written by the scan for a record that carries no data.
inline constexpr int NoData = 255;
} // namespace dimension

// Ranges of the typed values.
inline constexpr int kPostOperationCount = 13;
inline constexpr int kCutAfterCount = 250; // "1" ... "250" frames
inline constexpr int kUnitMaximum = 10;
inline constexpr int kVifeCount = 126; // 0 "Not Selected", then the decoder's VIFE codes 1 ... 125
inline constexpr int kMaxVariableLength = 191;
inline constexpr int kPositionMinimum = 1;
inline constexpr int kPositionMaximum = 100;
inline constexpr qint64 kMaxStorageNumber = 4294967295LL;
inline constexpr qint64 kMaxTariff = 1048575;
inline constexpr qint64 kMaxPrimaryId = 255;
inline constexpr qint64 kMaxSecondaryId = 99999999;

const QStringList &dataTypeTexts();      // 26 entries
const QStringList &functionFieldTexts(); // 4 entries
const QStringList &dimensionTexts();     // 8 entries
const QStringList &postOperationTexts(); // 13 entries
const QStringList &cutAfterTexts();      // "1" ... "250"
const QStringList &unitTexts();          // "0" ... "10"
const QStringList &vifeTexts();          // 126 entries, indexed by the decoder's `Type_Data_Vife`
const QStringList &swapIdentTexts();     // "None", "Type 1"
const QStringList &varListTypeTexts();   // "By Type", "By Position"

// Bytes a value of the dimension takes in the process image: 1, 2, 4, 8, 3, 6, 4 for the
// indexes 0 to 6, `Length` (never below 0) for 7, and 2 for any other index.
int dimensionBytes(int dimensionIndex, qint64 length);
// The size code the device reads for the dimension: 1, 2, 4, 7, 3, 6, 5, 13; 2 for any other.
int dimensionSizeCode(int dimensionIndex);
// The device's function code: the list index with minimum (1) and maximum (2) exchanged.
int deviceFunctionCode(int functionIndex);

} // namespace tessaro::mbus
