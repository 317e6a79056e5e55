#pragma once

// Decoder of wired M-Bus answers (RSP_UD long frames): the frame checks, then by the CI byte the
// variable data structure (fixed header and data-record chain) or the fixed data structure (two
// counters), into TSlave_MBus / TVariable_MBus.
//
// Every function here is a pure function of its arguments: the working buffers live on the
// stack of the call, so the scan thread and any other thread may decode at the same time.
// Telegrams come off the network; no input makes the decoder read or write outside its input
// or its buffers.

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <span>
#include <vector>

namespace tessaro::mbus {

// Size of the scan thread's answer buffer; a longer datagram is not a telegram we accept.
inline constexpr qsizetype kAnswerBufferSize = 2051;
// The smallest RSP_UD: frame start, C, A, CI, the 12-byte header, one byte of records, CS, stop.
inline constexpr qsizetype kMinimumAnswerSize = 22;
// Limits of one record.
inline constexpr int kMaxDifes = 10;
inline constexpr int kMaxVifes = 10;
inline constexpr int kMaxPlainTextUnit = 192;
inline constexpr int kMaxDataBytes = 255;

// Text given to a record that could not be analysed in full (`errata`).
inline const QString kNotAnalysable = QStringLiteral("Non analizabile");

// One decoded data record.
struct TVariable_MBus
{
    qint32 dato_A = 0;         // data bytes 0-3, little-endian
    qint32 dato_B = 0;         // data bytes 4-7, later bytes added in again at shifts 0, 8, 16, 24
    quint8 dimension = 0;      // data field (DIF bits 0-3)
    quint16 function_fild = 0; // function field (DIF bits 4-5)
    qint64 storage_number = 0;
    quint16 tarif = 0;
    quint16 device = 0;         // subunit
    quint16 type_data = 0xFFFF; // kind of the primary VIF, 0xFFFF for none
    quint16 scale = 0;          // not set by the decoder
    bool errata = false;        // the record was not fully analysable
    QString sterror;            // why, when errata is set
    qint32 nbyte = 0;           // data length in bytes
    QString descdim;            // data coding, second wording
    qint32 numdife = 0;
    qint32 numvife = 0;   // not set by the decoder
    qint32 vifvalue = -1; // VIF byte, or the first VIFE after 0xFB/0xFD; -1 otherwise
    qint32 PrinVIFE = 0;  // first VIFE byte
    quint8 casovif = 0;   // 0 primary, 1 0xFD, 2 0xFB, 100 manufacturer VIF, 101 plain-text VIF
    qint32 numdato = 0;   // not set by the decoder
    quint8 VIF = 0;
    QString VIFE;              // "$3B $7C "
    QString DIF;               // "$0C"
    QString DIFE;              // "$41 "
    QString totdati;           // data bytes in telegram order as hex pairs
    QString VIF_ASCII;         // plain-text unit, last received character first
    QString Description;       // not set by the decoder
    QString datagiorno;        // date of decoding (short date of the locale)
    QString tempo;             // time of decoding (long time of the locale)
    QString icon;              // not set by the decoder
    qint32 Type_Data_Vife = 0; // VIFE code, 0 for none
    QString Desc_Type_Data;    // unit text: VIF text and VIFE suffixes
    QString ValueStr;
    QString FunctionFieldStr;
    QString DataFieldStr; // data coding, first wording
    bool Enable = true;
    bool Real_Wireless_Var = true;
    bool Is_BCD = false;  // fixed-length BCD coding (data fields 9, 10, 11, 12, 14)
    void *Node = nullptr; // row of the scan window, not owned
};

// A meter's variables, owned by the meter. Held by value: one block per meter instead of one
// heap object per record (measured: the separate objects cost more than they save).
using VariableList = std::vector<TVariable_MBus>;

// One decoded wired meter.
struct TSlave_MBus
{
    quint16 Primary_Addresss = 0;
    QString Secondary_Addresss; // identification number as hexadecimal digits
    qint32 Manufacture = 0;
    qint32 Version = 0;
    qint32 Medium = 0;
    qint32 Status = 0;
    QString descManufacture;
    QString descmedium;
    QString description;      // not set by the decoder
    qint32 accessNumber = 0;  // access number of the header
    QString manufacturerData; // bytes after DIF 0x0F/0x1F as hex pairs, one block per telegram
    QString note;             // what the decoder could not decode ("CI 0x51 not decoded")
    VariableList List_Var;
    void *Node = nullptr; // row of the scan window, not owned
};

// What a decoding needs besides the bytes: the locale of the number, date and time texts and
// the moment of decoding. The date and time texts are formatted once, when this is built.
class DecodeEnvironment
{
public:
    DecodeEnvironment(const QLocale &locale, const QDateTime &now);

    const QString &dateText() const { return m_date; }
    const QString &timeText() const { return m_time; }
    const QString &decimalPoint() const { return m_decimalPoint; }

private:
    QString m_date;
    QString m_time;
    QString m_decimalPoint;
};

// Why a received long frame is not an acceptable RSP_UD.
enum class FrameFault {
    None,
    Length,     // fewer than 22 bytes, or more than the answer buffer holds
    StartBytes, // bytes 0 and 3 are not 0x68, or the two L fields differ
    StopByte,   // the last byte is not 0x16
    Checksum,   // the byte sum from C up to the byte before CS is not CS
};

FrameFault checkLongFrame(std::span<const quint8> frame);
// The reason in words, with the bytes that made it ("checksum: computed 0x12, received 0x13").
QString frameFaultText(FrameFault fault, std::span<const quint8> frame);

// How the walk over a record chain ended.
enum class ChainEnd {
    Complete,    // last byte reached, or a record that ends decoding by its own codes
    MoreRecords, // DIF 0x1F: the meter has more records to send
    Truncated,   // a record runs past the end of the chain; it was dropped
};

// Three letters of the 16-bit manufacturer field; a letter outside A..Z is "?".
QString Trova_Man(quint16 code);
// Name of a medium (device type) code.
QString Decode_Medium(int code);

// Byte order of the multi-byte fields of a telegram: CI 0x72/0x73 send the least significant
// byte first, CI 0x76/0x77 the most significant.
enum class ByteOrder { LeastSignificantFirst, MostSignificantFirst };

// How a record chain ended, and the manufacturer-specific bytes after DIF 0x0F/0x1F (a view
// into the chain that was decoded).
struct ChainOutcome
{
    ChainEnd end = ChainEnd::Complete;
    std::span<const quint8> manufacturerData;
};

// Decodes the record chain `records` (all of it belongs to the chain) and appends one variable
// per accepted record to `list`. Returns false when a DIF 0x1F announced more records.
bool Decode_Records(VariableList &list, std::span<const quint8> records, const DecodeEnvironment &environment,
                    ChainEnd *end = nullptr);
bool Decode_Records(VariableList &list, std::span<const quint8> records, const DecodeEnvironment &environment,
                    ByteOrder order, ChainOutcome *outcome);

struct StoredSlave
{
    int index = -1;           // index of the meter in the list, -1 when the answer was too short
    bool moreRecords = false; // the telegram ended in DIF 0x1F
    ChainEnd end = ChainEnd::Complete;
};

// Decodes an RSP_UD that passed checkLongFrame. With a negative `index` a new meter is made from
// the fixed header and appended to `meters`; otherwise the records are added to meters[index].
// CI 0x72 and 0x76 (variable data structure) and 0x73 and 0x77 (fixed data structure) are
// decoded; any other CI gives the meter its primary address and a note, no records.
StoredSlave Store_Wired_Slave(std::vector<TSlave_MBus> &meters, int index, std::span<const quint8> answer,
                              const DecodeEnvironment &environment);

} // namespace tessaro::mbus
