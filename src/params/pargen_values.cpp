/*
 * Converts between ParGen.xml and the window's per-key texts. parGenFromDocument reads each key by
 * its form and role, then normalises the SNMP version flags and recomputes the DMX sizes.
 * parGenDocument walks the same keys in set order to rebuild the file. applyTypedValue validates
 * one command-line entry against its key's form and role before storing it. Every function takes
 * its key list from parameterSetFor(type), which decides which keys exist and in what order.
 */
#include "params/pargen_values.h"

#include "common/number_conversion.h"
#include "common/xml_file.h"
#include "lang/text_table.h"
#include "params/pargen_derived.h"

#include <QFileInfo>

#include <optional>

namespace tessaro {

namespace {

const QString kRoot = QStringLiteral("Par_Gen");

// The key's last digit is the version, which parGenDocument and applyTypedValue rely on via
// back().digitValue().
QString versionKey(int version)
{
    return QStringLiteral("SNMP_VERSION%1").arg(version);
}

bool isVersionKey(QStringView key)
{
    return key == u"SNMP_VERSION1" || key == u"SNMP_VERSION2" || key == u"SNMP_VERSION3";
}

// Index of the entry whose text matches (trimmed, without regard to case), or -1.
int entryIndex(const QStringList &entries, const QString &text)
{
    // Only the typed text is trimmed and list entries are compared as stored, so " auth priv "
    // matches "Auth Priv"; the first match wins.
    const QString wanted = text.trimmed();
    for (int i = 0; i < entries.size(); ++i) {
        if (entries.at(i).compare(wanted, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

// The value of a key as the window shows it after reading raw from the file.
QString readValue(const ParameterKey &k, const std::optional<QString> &raw)
{
    switch (k.form) {
    case ValueForm::Integer: {
        // A stored number comes back through QString::number; a missing or non-numeric text gives
        // the key's absent default, not -1.
        const auto number = raw ? parseWholeNumber(*raw) : std::nullopt;
        return number ? QString::number(*number) : k.absentDefault;
    }
    case ValueForm::Flag:
        if (!raw)
            return k.absentDefault;
        // Any present text other than exactly "1", such as "true", reads as "0".
        return *raw == u"1" ? QStringLiteral("1") : QStringLiteral("0");
    case ValueForm::ListIndex: {
        // Only an exact "0" selects entry 0; an absent key, "2" or any other text selects entry 1.
        if (k.onlyZeroIsFirst)
            return raw && *raw == u"0" ? QStringLiteral("0") : QStringLiteral("1");
        const auto number = raw ? parseWholeNumber(*raw) : std::nullopt;
        if (!number)
            return k.absentDefault;
        // An index outside the list leaves no entry chosen.
        return *number >= 0 && *number < k.listEntries.size() ? QString::number(*number) : QStringLiteral("-1");
    }
    case ValueForm::TextChoice: {
        if (!raw)
            return k.absentDefault;
        // Anything the list does not know reads as its first entry.
        const int index = entryIndex(k.listEntries, *raw);
        // An absent key takes absentDefault, but a present unknown text picks entry 0.
        return k.listEntries.at(index < 0 ? 0 : index);
    }
    case ValueForm::Text: {
        const QString text = raw.value_or(k.absentDefault);
        // Lowering applies to the absent default as well as to stored text.
        return k.lowerCase ? text.toLower() : text;
    }
    }
    // Reached only for a form value outside the cases above.
    return k.absentDefault;
}

// The DMX channel count as the window reads it: from the input size when the direction is OUT,
// from the output size when it is IN; 512 when that key is absent or not a number.
QString dmxChannelsFromFile(const QDomElement &root, const QString &direction)
{
    // Direction "0" (IN) reads the count from PROFINET_NB_OUT, the side dmxSizes fills with the
    // count; any other direction reads PROFINET_NB_IN.
    const QString sizeKey = direction == u"0" ? QStringLiteral("PROFINET_NB_OUT") : QStringLiteral("PROFINET_NB_IN");
    const auto raw = childText(root, sizeKey);
    const auto number = raw ? parseWholeNumber(*raw) : std::nullopt;
    return QString::number(number.value_or(512));
}

void applyDmxSizes(ParGenValues &values)
{
    // For example, 24 channels with DMX_TYPE "1" gives in "24" and out "1", overwriting both
    // sizes.
    const DmxSizes sizes = dmxSizes(values.dmxChannelNumber(), values.value(u"DMX_TYPE"));
    values.setValue(QStringLiteral("PROFINET_NB_IN"), sizes.in);
    values.setValue(QStringLiteral("PROFINET_NB_OUT"), sizes.out);
}

bool hasDmx(const ParameterSet &set)
{
    return set.contains(kDmxChannelNumberKey);
}

} // namespace

int ParGenValues::listIndex(QStringView key) const
{
    return parseWholeNumber(value(key)).value_or(-1);
}

qint32 ParGenValues::number(QStringView key) const
{
    return wholeNumberOrMinusOne(value(key));
}

int ParGenValues::snmpVersion() const
{
    // Starting at 3 means all flags off gives 3; flags 1 and 2 both on give 2.
    int version = 3;
    for (int v = 1; v <= 3; ++v) {
        if (flag(versionKey(v)))
            version = v;
    }
    return version;
}

void ParGenValues::setSnmpVersion(int version)
{
    // A version outside 1 to 3 clears all three flags, after which snmpVersion() reports 3.
    for (int v = 1; v <= 3; ++v)
        setFlag(versionKey(v), v == version);
}

ParGenValues newProjectParGen(ModelType type)
{
    const ParameterSet &set = parameterSetFor(type);
    ParGenValues values;
    // Every key, window-only and fixed included, starts at its default; applyDmxSizes then
    // replaces the two size defaults.
    for (const ParameterKey &k : set.keys)
        values.setValue(k.key, k.newProjectDefault);
    if (hasDmx(set))
        applyDmxSizes(values);
    return values;
}

ParGenValues parGenFromDocument(ModelType type, const QDomDocument &document)
{
    const ParameterSet &set = parameterSetFor(type);
    const QDomElement root = documentRoot(document);
    ParGenValues values;
    bool hasVersions = false;
    for (const ParameterKey &k : set.keys) {
        // Fixed keys ignore the file, and window-only keys stay unset here; only the DMX channel
        // count is filled in below.
        if (k.role == KeyRole::Fixed)
            values.setValue(k.key, k.newProjectDefault);
        else if (k.role != KeyRole::WindowOnly)
            values.setValue(k.key, readValue(k, childText(root, k.key)));
        hasVersions = hasVersions || isVersionKey(k.key);
    }
    // The window shows one version: the last flag that is on, else 3.
    if (hasVersions)
        values.setSnmpVersion(values.snmpVersion());
    if (hasDmx(set)) {
        // The count must be set before applyDmxSizes, which rewrites both sizes from it, replacing
        // whatever sizes the file held.
        values.setValue(QString::fromUtf16(kDmxChannelNumberKey), dmxChannelsFromFile(root, values.value(u"DMX_TYPE")));
        applyDmxSizes(values);
    }
    return values;
}

Result<ParGenValues> loadParGen(ModelType type, const QString &path)
{
    // A missing file is not an error, unlike a malformed one.
    if (!QFileInfo::exists(path))
        return newProjectParGen(type);
    const auto document = readXmlFile(path);
    if (!document)
        return document.error();
    return parGenFromDocument(type, document.value());
}

QDomDocument parGenDocument(ModelType type, const ParGenValues &values)
{
    const ParameterSet &set = parameterSetFor(type);
    QDomDocument document;
    QDomElement root = startDocument(document, kRoot, catalogue::record(type).swVersion);
    // Both are computed once; the derived sizes and the version flags are written from these, not
    // from the stored texts.
    const DmxSizes sizes = dmxSizes(values.dmxChannelNumber(), values.value(u"DMX_TYPE"));
    const int version = values.snmpVersion();
    for (const ParameterKey &k : set.keys) {
        QString text;
        switch (k.role) {
        case KeyRole::WindowOnly:
            continue;
        case KeyRole::Fixed:
            text = k.newProjectDefault;
            break;
        case KeyRole::Derived:
            // Any derived key other than PROFINET_NB_IN takes the out size.
            text = k.key == u"PROFINET_NB_IN" ? sizes.in : sizes.out;
            break;
        case KeyRole::Edited:
            if (isVersionKey(k.key))
                text = version == k.key.back().digitValue() ? QStringLiteral("1") : QStringLiteral("0");
            else
                text = values.contains(k.key) ? values.value(k.key) : k.newProjectDefault;
            if (k.lowerCase)
                text = text.toLower();
            break;
        }
        appendTextElement(root, k.key, text);
    }
    return document;
}

Status saveParGen(ModelType type, const QString &path, const ParGenValues &values)
{
    return writeXmlFile(path, parGenDocument(type, values));
}

namespace {

Error unstorable(const QString &key, char32_t character)
{
    Error error(
        QStringLiteral("%1 holds the character %2, which ParGen.xml cannot carry.").arg(key, characterName(character)));
    error.attribute = key;
    return error;
}

} // namespace

Status checkStorableText(ModelType type, const ParGenValues &values)
{
    for (const ParameterKey &k : parameterSetFor(type).keys) {
        // Keys are checked in set order, window-only ones included; entries in values whose keys
        // are not in the set are not checked.
        if (const auto character = firstUnstorableCharacter(values.value(k.key)))
            return unstorable(k.key, *character);
    }
    return Status::success();
}

Status applyTypedValue(ModelType type, ParGenValues &values, const QString &key, const QString &text,
                       const TextTable &texts)
{
    const ParameterSet &set = parameterSetFor(type);
    const ParameterKey *k = set.find(key);
    if (!k)
        return makeError(QStringLiteral("Unknown parameter for model type %1: %2").arg(type).arg(key));
    // Checked before role and form, so even a derived or fixed key reports the character first.
    if (const auto character = firstUnstorableCharacter(text))
        return unstorable(key, *character);
    if (k->role == KeyRole::Derived) {
        return makeError(QStringLiteral("%1 is derived from %2 and DMX_TYPE; set those instead")
                             .arg(key, QString::fromUtf16(kDmxChannelNumberKey)));
    }
    // A different port is left to the checks, which refuse it with the window's message.
    if (k->role == KeyRole::Fixed && key != u"PROFINET_PORT" && text != k->newProjectDefault)
        return makeError(QStringLiteral("%1 is fixed at %2 on this model").arg(key, k->newProjectDefault));

    QString value = text;
    switch (k->form) {
    case ValueForm::Integer:
        // Stored as typed, even when the text is not a number.
        break;
    case ValueForm::Flag:
        if (text != u"1" && text != u"0")
            return makeError(QStringLiteral("%1 takes 1 or 0, not \"%2\"").arg(key, text));
        break;
    case ValueForm::ListIndex:
    case ValueForm::TextChoice: {
        // Text is tried before the index, so an entry whose own text is a number matches by text.
        int index = entryIndex(k->listEntries, text);
        if (index < 0) {
            const auto number = parseWholeNumber(text);
            if (number && *number >= 0 && *number < k->listEntries.size())
                index = *number;
        }
        if (index < 0) {
            return makeError(QStringLiteral("%1 takes one of: %2 (or its index from 0)")
                                 .arg(key, k->listEntries.join(QStringLiteral(", "))));
        }
        // TextChoice stores the listed spelling, so "auth priv" becomes "Auth Priv".
        value = k->form == ValueForm::ListIndex ? QString::number(index) : k->listEntries.at(index);
        break;
    }
    case ValueForm::Text: {
        // The privacy pass phrase field takes 30 characters in hex mode and 15 otherwise; the
        // checks judge which rule applies, so only the wider limit is enforced here.
        const int limit = key == u"SNMP_VER3_PRIVACY" ? 2 * k->maxLength : k->maxLength;
        if (limit > 0 && text.size() > limit)
            return makeError(QStringLiteral("%1 takes at most %2 characters").arg(key).arg(limit));
        if (k->lowerCase)
            value = text.toLower();
        break;
    }
    }

    // The window's own refusals on type 10: the two settings exclude each other.
    if (key == u"PROFINET_AUTO_CALC_BYTE" && value == u"1" && values.flag(u"Working_mode"))
        return makeError(texts.text(859));
    if (key == u"Working_mode" && value == u"1" && values.flag(u"PROFINET_AUTO_CALC_BYTE"))
        return makeError(texts.text(858));

    if (isVersionKey(key)) {
        // The window offers one version list: choosing one clears the others.
        const int version = key.back().digitValue();
        // "0" is refused only on the chosen version; on another flag it succeeds and changes
        // nothing.
        if (value == u"1")
            values.setSnmpVersion(version);
        else if (values.snmpVersion() == version)
            return makeError(
                QStringLiteral("%1 is the chosen version: choose another by setting its flag to 1").arg(key));
        return Status::success();
    }
    values.setValue(key, value);
    return Status::success();
}

} // namespace tessaro
