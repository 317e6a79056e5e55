/*
 * Turns configure-time values into the lookups the rest of the program reads. Plain strings and
 * numbers are returned straight from the build configuration macros. Protection codes, PROFINET
 * device identifiers and PROFIBUS ident numbers come from tables built on first use. Each table
 * starts from built-in defaults, then applies TYPE=... items from a comma-separated configuration
 * string, and each parsed item replaces the whole entry of its type. For protection codes and
 * device identifiers, type 1018 reads the entries of type 18.
 */
#include "project/build_settings.h"

#include "common/number_conversion.h"

#include <tessaro_build_config.h>

#include <QHash>
#include <QList>

namespace tessaro::build {

namespace {

// Default protection codes, one per model; the two-board models carry codes for each board.
// A delivery overrides any of them with TESSARO_PROTECTION_CODES at configure time, written
// as TYPE=CODE[+CODE...][/Q17CODE[+CODE...]] items.
QHash<ModelType, ProtectionCodes> defaultCodes()
{
    QHash<ModelType, ProtectionCodes> codes;
    // Every type from 0 to 32 gets one standard code, 0x200 plus the type (type 5 gets 0x205), and
    // no second-board codes; 1018 gets no entry of its own.
    for (ModelType type = 0; type <= 32; ++type)
        codes.insert(type, {{0x200 + type}, {}});
    // These inserts come after the loop, so they replace the generated entries; type 10 ends with
    // standard codes 0x20A and 0x30A and second-board code 0x40A.
    codes.insert(10, {{0x20A, 0x30A}, {0x40A}});
    codes.insert(21, {{0x215}, {0x415}});
    return codes;
}

QList<int> parseCodeList(QStringView text)
{
    QList<int> list;
    for (QStringView part : text.split(u'+', Qt::SkipEmptyParts)) {
        // Pieces that do not parse as a whole number are dropped, so "5+x+7" gives {5, 7} and an
        // empty text gives an empty list.
        if (const auto code = parseWholeNumber(part.trimmed()))
            list.append(*code);
    }
    return list;
}

const QHash<ModelType, ProtectionCodes> &codeTable()
{
    // Built once, on the first call, and shared by every later call.
    static const QHash<ModelType, ProtectionCodes> table = [] {
        QHash<ModelType, ProtectionCodes> codes = defaultCodes();
        const QString overrides = QString::fromUtf8(TESSARO_PROTECTION_CODES);
        for (QStringView item : QStringView(overrides).split(u',', Qt::SkipEmptyParts)) {
            const qsizetype eq = item.indexOf(u'=');
            if (eq < 0)
                continue;
            const auto type = parseWholeNumber(item.left(eq).trimmed());
            // Items without '=', or with a type outside the catalogue, are skipped rather than
            // reported.
            if (!type || !catalogue::isValidModelType(*type))
                continue;
            const QStringView value = item.mid(eq + 1);
            const qsizetype slash = value.indexOf(u'/');
            ProtectionCodes entry;
            // Without a slash the whole value is the standard list and q17 stays empty, so
            // "5=517+518" replaces type 5's entry with standard {517, 518} and no second-board
            // codes.
            entry.standard = parseCodeList(slash < 0 ? value : value.left(slash));
            if (slash >= 0)
                entry.q17 = parseCodeList(value.mid(slash + 1));
            codes.insert(*type, entry);
        }
        return codes;
    }();
    return table;
}

// TYPE=ID items separated by commas over a built-in table; configure has checked every item.
QHash<ModelType, quint16> identifierTable(QHash<ModelType, quint16> table, const char *overrides)
{
    const QString items = QString::fromUtf8(overrides);
    for (QStringView item : QStringView(items).split(u',', Qt::SkipEmptyParts)) {
        const qsizetype eq = item.indexOf(u'=');
        if (eq < 0)
            continue;
        const auto type = parseWholeNumber(item.left(eq).trimmed());
        const auto id = parseWholeNumber(item.mid(eq + 1).trimmed());
        // An identifier must fit in 16 bits and be non-zero; an item outside 1..0xFFFF leaves the
        // built-in value in place.
        if (type && id && *id > 0 && *id <= 0xFFFF)
            table.insert(*type, quint16(*id));
    }
    return table;
}

const QHash<ModelType, quint16> &deviceIdTable()
{
    static const QHash<ModelType, quint16> table = [] {
        // One identifier per model of the family: 0x0100 + model type.
        QHash<ModelType, quint16> ids;
        for (ModelType type = 0; type <= 32; ++type)
            ids.insert(type, quint16(0x0100 + type));
        // Type 7 thus keeps 0x0107 unless the configuration string names it.
        return identifierTable(ids, TESSARO_PROFINET_DEVICE_IDS);
    }();
    return table;
}

const QHash<ModelType, quint16> &identNumberTable()
{
    static const QHash<ModelType, quint16> table =
        identifierTable({{3, quint16(0x0C03)}, {23, quint16(0x0C17)}}, TESSARO_PROFIBUS_IDENT_NUMBERS);
    return table;
}

} // namespace

ModelType modelType()
{
    return TESSARO_MODEL_TYPE;
}

QString makerHost()
{
    return QString::fromUtf8(TESSARO_MAKER_HOST);
}

QString makerLinkText()
{
    return QString::fromUtf8(TESSARO_MAKER_LINK_TEXT);
}

QString updateServiceHost()
{
    return QString::fromUtf8(TESSARO_UPDATE_SERVICE_HOST);
}

ProtectionCodes protectionCodes(ModelType type)
{
    // A type missing from the table gives an empty ProtectionCodes.
    return codeTable().value(type == 1018 ? 18 : type);
}

QString formatProtectionCode(int code)
{
    // Example: 522 gives "0x20A".
    return QStringLiteral("0x") + QString::number(code, 16).toUpper();
}

quint16 profinetVendorId()
{
    return quint16(TESSARO_PROFINET_VENDOR_ID);
}

QString profinetVendorName()
{
    return QString::fromUtf8(TESSARO_PROFINET_VENDOR_NAME);
}

quint16 profinetDeviceId(ModelType type)
{
    // A type missing from the table falls back to 0x0100, which keeps the result non-zero.
    return deviceIdTable().value(type == 1018 ? 18 : type, quint16(0x0100));
}

GsdMakerAddress gsdMakerAddress()
{
    return {QString::fromUtf8(TESSARO_GSD_COMPANY), QString::fromUtf8(TESSARO_GSD_STREET),
            QString::fromUtf8(TESSARO_GSD_TOWN),    QString::fromUtf8(TESSARO_GSD_REGION),
            QString::fromUtf8(TESSARO_GSD_PHONE),   QString::fromUtf8(TESSARO_GSD_FAX),
            QString::fromUtf8(TESSARO_GSD_EMAIL)};
}

quint16 profibusIdentNumber(ModelType type)
{
    // Types without an entry give 0.
    return identNumberTable().value(type);
}

} // namespace tessaro::build
