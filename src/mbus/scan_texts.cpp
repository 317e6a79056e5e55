/*
 * Turns scan events, meters and decoded records into display lines, and escapes received text so
 * it can be shown or stored. The progress line depends on both the event and the kind: a primary
 * search prints one line per address, and a secondary search also prints a start and a finish
 * line. The escaping pair keeps escapeText and unescapeText inverse to each other.
 */
#include "mbus/scan_texts.h"

#include "mbus/scan_machine.h"

#include <algorithm>

namespace tessaro::mbus {

std::optional<QString> progressLine(int event, quint32 address, int found, int kind, const ProgressTexts &texts)
{
    const bool secondary = kind == SecondaryScan;
    switch (event) {
    case ScanStarted:
        if (secondary)
            return texts.secondaryStart;
        // A primary search prints no start line.
        return std::nullopt;
    case ScanAddressDone:
        if (secondary)
            return QStringLiteral("ID = ") + QString::number(address, 16).toUpper().rightJustified(8, u'0');
        // A primary address is shown in decimal and followed by a tab; the mark is added only when
        // found is 0.
        return QStringLiteral("ID = %1\t").arg(address) + (found ? QString() : kNotFoundMark);
    case ScanFinished:
        if (secondary)
            return texts.secondaryFinish;
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QString meterLine(const TSlave_MBus &meter)
{
    return QStringLiteral("Primary Address = %1 - Secondary Address = %2 - Manufacturer = %3(%4) - Version = %5 - "
                          "Type = %6")
        .arg(meter.Primary_Addresss)
        .arg(meter.Secondary_Addresss, meter.descManufacture)
        .arg(meter.Manufacture)
        .arg(meter.Version)
        .arg(meter.Medium);
}

QString ustText(const TVariable_MBus &variable)
{
    return QStringLiteral("(U%1S%2T%3)").arg(variable.device).arg(variable.storage_number).arg(variable.tarif);
}

QString vifText(const TVariable_MBus &variable)
{
    return QStringLiteral("$") + QString::number(variable.VIF, 16).toUpper().rightJustified(2, u'0');
}

QString recordLine(const TVariable_MBus &variable)
{
    return QStringLiteral("Value = ") + variable.ValueStr + QStringLiteral(" - Type = ") + variable.Desc_Type_Data +
           u' ' + ustText(variable);
}

QStringList recordDetailLines(const TVariable_MBus &variable)
{
    return {
        QStringLiteral("Storage Number = %1").arg(variable.storage_number),
        QStringLiteral("Tariff = %1").arg(variable.tarif),
        QStringLiteral("Unit = %1").arg(variable.device),
        QStringLiteral("Data Field = ") + variable.DataFieldStr,
        QStringLiteral("Function Field = ") + variable.FunctionFieldStr,
        QStringLiteral("Type = ") + variable.Desc_Type_Data,
        QStringLiteral("Value = ") + variable.ValueStr,
        QStringLiteral("DIF = ") + variable.DIF,
        QStringLiteral("VIF = ") + vifText(variable),
        QStringLiteral("DIFE = ") + variable.DIFE,
        QStringLiteral("VIFE = ") + variable.VIFE,
        QStringLiteral("DATA = $") + variable.totdati,
    };
}

namespace {

bool isControl(QChar c)
{
    // Covers the C0 range, DEL and the C1 range 0x80 to 0x9F.
    return c.unicode() < 0x20 || (c.unicode() >= 0x7F && c.unicode() <= 0x9F);
}

QString escaped(const QString &text, bool backslash)
{
    const auto needs = [backslash](QChar c) { return isControl(c) || (backslash && c == u'\\'); };
    // When nothing needs escaping, the input is returned unchanged without building a new string.
    if (std::none_of(text.begin(), text.end(), needs))
        return text;
    QString result;
    result.reserve(text.size() + 12);
    for (const QChar c : text) {
        if (needs(c))
            result += QStringLiteral("\\x") + QString::number(c.unicode(), 16).toUpper().rightJustified(2, u'0');
        else
            result += c;
    }
    return result;
}

} // namespace

QString printableText(const QString &text)
{
    return escaped(text, false);
}

QString escapeText(const QString &text)
{
    return escaped(text, true);
}

QString unescapeText(const QString &text)
{
    if (!text.contains(u'\\'))
        return text;
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        // i + 3 < size requires both hex digits to be present, so a trailing "\x4" is copied as it
        // stands.
        if (text[i] == u'\\' && i + 3 < text.size() && text[i + 1] == u'x') {
            bool ok = false;
            const uint value = text.mid(i + 2, 2).toUInt(&ok, 16);
            if (ok) {
                // "a\x0Ab" gives 'a', a line feed and 'b', and "\x5C" gives a single backslash
                // back.
                result += QChar(char16_t(value));
                i += 3;
                continue;
            }
        }
        result += text[i];
    }
    return result;
}

} // namespace tessaro::mbus
