#pragma once

// The wired scan's side of the gateway's analyzer mode: the text commands that switch the mode,
// the M-Bus frames the scan sends through it, the checks of what comes back, the time-outs and
// the settings a scan is started with.

#include "common/result.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QHostAddress>
#include <QString>

#include <array>

namespace tessaro::mbus {

// UDP port of the gateway's analyzer mode.
inline constexpr quint16 kGatewayPort = 10000;
inline constexpr int kFirstPrimaryAddress = 0;
inline constexpr int kLastPrimaryAddress = 250;
// Largest datagram a receive takes; the answer buffer holds kAnswerBufferSize of it.
inline constexpr int kReceiveBufferSize = 8192;

inline constexpr QByteArrayView kEnableCommand = "Varnel_Enable_Analyzer_Mode";
inline constexpr QByteArrayView kDisableCommand = "Varnel_Disable_Analyzer_Mode";
inline constexpr QByteArrayView kEnabledAnswer = "\n\rAnalyzer_Mode Enabled!\n\r";
inline constexpr QByteArrayView kDisabledAnswer = "\n\rAnalyzer_Mode Disabled!\n\r";
// What the gateway answers to a selection that no meter took.
inline constexpr QByteArrayView kNoSlaveAnswer = "NO_SLAVE\n\r";

// Primary address that every meter takes (SND_NKE, application reset) and the one that names
// the meter selected by its identification.
inline constexpr quint8 kBroadcastAddress = 0xFF;
inline constexpr quint8 kSelectedAddress = 0xFD;

// The rates of the baud rate list; the time-outs are computed only for these.
inline constexpr std::array<int, 8> kBaudRates{300, 600, 1200, 2400, 4800, 9600, 19200, 38400};
inline constexpr int kDefaultBaudRate = 2400;
bool isListedBaudRate(int baud);

// Telegrams read from one meter at most ("Cut After"), as the network file's list offers them.
inline constexpr int kMinCutAfter = 1;
inline constexpr int kMaxCutAfter = 250;
inline constexpr int kDefaultCutAfter = 3;

enum class TScanType { saPrimaryAddress, saSecondaryAddress };

// One scan's settings, as Start_Scan takes them.
struct ScanSettings
{
    TScanType scanType = TScanType::saPrimaryAddress;
    QHostAddress gateway;
    quint16 port = kGatewayPort;
    int baudrate = kDefaultBaudRate;
    int parity = 1; // 0 none, 1 even, 2 odd: recorded only
    bool appReset = false;
    bool sndNke = false;
    int cutAfter = kDefaultCutAfter;
    bool fixCField = false;
    int fixCFieldValue = 0; // 0: C fields 0x53/0x5B, 1: 0x73/0x7B
    bool remoteTimeout = false;
};

// The settings' own limits (baud rate of the list, Cut After 1 to 250, a unicast gateway
// address); the error says which one is wrong.
Status checkSettings(const ScanSettings &settings);

// A gateway address as typed: four dotted numbers naming one host (not 0.0.0.0, not the
// broadcast 255.255.255.255, not a multicast group).
Result<QHostAddress> parseGatewayAddress(QStringView text);
// "Cut After" as typed: 3 when the text is not a number, else a number from 1 to 250.
Result<int> parseCutAfter(QStringView text);

// --- Frames ---------------------------------------------------------------------------------

// Sum modulo 256 of the bytes.
quint8 frameChecksum(QByteArrayView bytes);
QByteArray sndNkeFrame(quint8 address);
QByteArray reqUd2Frame(quint8 address, quint8 c);
QByteArray applicationResetFrame(quint8 address, quint8 c);
// Selection by identification: digits[0] is A, the most significant digit, digits[7] is H;
// -1 is a wildcard. Manufacturer, version and medium are always wildcards.
QByteArray selectionFrame(const std::array<int, 8> &digits, quint8 c);

// C field of REQ_UD2: the FCB toggles with the telegrams read, or stays fixed.
quint8 reqUd2CField(int framesRead, bool fixCField, int fixCFieldValue);
// C field of the application reset and the selection.
quint8 sendCField(bool fixCField, int fixCFieldValue);

// --- Time-outs ------------------------------------------------------------------------------

int commandTimeoutMs(int addTimeout);
// E5 answers and selections.
int shortTimeoutMs(int baud, int addTimeout);
// RSP_UD after REQ_UD2.
int longTimeoutMs(int baud, int addTimeout);
inline constexpr int kRemoteAddTimeoutMs = 10000;
inline constexpr int kPrimaryPauseMs = 500;
inline constexpr int kSecondaryPauseMs = 800;
inline constexpr int kDisableTries = 3;

// --- Answer checks --------------------------------------------------------------------------

bool isSingleCharacterAck(QByteArrayView answer);
// A long frame RSP_UD the scan decodes: the frame checks of the decoder and an L field that
// matches the datagram's length.
bool isAcceptedRspUd(QByteArrayView answer);

// The identification text of a meter read as a hexadecimal number ("12345678" is 0x12345678),
// 0 when it is not one.
quint32 identificationNumber(const QString &identification);

} // namespace tessaro::mbus
