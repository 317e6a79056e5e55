#pragma once

// The texts a scan shows: the progress lines of the device list and the three levels of the
// meter tree, shared by the scan window and the command line.

#include "mbus/mbus_decoder.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace tessaro::mbus {

// "ID = 12" TAB ["[NOT FOUND]"] and the other lines of the device list; the two texts are the
// language's "Start Scan By Secondary Address" and "Finish Scan By Secondary Address".
struct ProgressTexts
{
    QString secondaryStart;
    QString secondaryFinish;
};
inline const QString kNotFoundMark = QStringLiteral("[NOT FOUND]");
std::optional<QString> progressLine(int event, quint32 address, int found, int kind, const ProgressTexts &texts);

// Level 0: "Primary Address = 1 - Secondary Address = 12345678 - Manufacturer = ABC(1234) - ...".
QString meterLine(const TSlave_MBus &meter);
// Level 1: "Value = 12 - Type = Energy (Wh) (U0S0T0)".
QString recordLine(const TVariable_MBus &variable);
// Level 2: the twelve lines of a record, in their order.
QStringList recordDetailLines(const TVariable_MBus &variable);
inline constexpr int kRecordDetailLines = 12;

// "(U" subunit "S" storage number "T" tariff ")".
QString ustText(const TVariable_MBus &variable);
// "$" and the VIF in two upper-case hexadecimal digits.
QString vifText(const TVariable_MBus &variable);

// A text received from a meter, fit to show: every control character as \xNN.
QString printableText(const QString &text);
// The same for a text stored in a file and read back: the backslash is written as \x5C too,
// so that unescapeText gives back exactly what was received.
QString escapeText(const QString &text);
QString unescapeText(const QString &text);

} // namespace tessaro::mbus
