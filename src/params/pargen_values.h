#pragma once

#include "common/result.h"
#include "params/parameter_set.h"

#include <QDomDocument>
#include <QHash>
#include <QString>

namespace tessaro {

class TextTable;

// The general parameters as the window holds them, one text per key of the model's
// ParameterSet (window-only entries included):
// - Integer: the text as typed (after loading: the stored number in decimal);
// - Flag: "1" or "0" (the check box);
// - ListIndex: the chosen index in decimal, "-1" when no entry is chosen;
// - TextChoice: the chosen entry's text exactly as listed ("Auth Priv");
// - Text: as typed.
// The three SNMP version flags are kept with exactly one of them "1".
class ParGenValues
{
public:
    bool contains(QStringView key) const { return m_values.contains(key.toString()); }
    // The text of the key; empty when it is not in the set.
    QString value(QStringView key) const { return m_values.value(key.toString()); }
    void setValue(const QString &key, const QString &text) { m_values.insert(key, text); }

    bool flag(QStringView key) const { return value(key) == u"1"; }
    void setFlag(const QString &key, bool on) { setValue(key, on ? QStringLiteral("1") : QStringLiteral("0")); }
    // The chosen list entry, -1 when none (or the text is not a number).
    int listIndex(QStringView key) const;
    void setListIndex(const QString &key, int index) { setValue(key, QString::number(index)); }
    // The number the checks work with: the typed whole number, or -1 when it is not one.
    qint32 number(QStringView key) const;

    // SNMP version 1, 2 or 3 from the three version flags: 3 unless a later flag says
    // otherwise (SNMP_VERSION1, then 2, then 3; the last one on wins).
    int snmpVersion() const;
    // Sets the three flags so that exactly the given version is on.
    void setSnmpVersion(int version);

    // The DMX channel count (types 22, 29), the window-only entry kDmxChannelNumberKey.
    QString dmxChannelNumber() const { return value(kDmxChannelNumberKey); }

    const QHash<QString, QString> &all() const { return m_values; }
    bool operator==(const ParGenValues &other) const = default;

private:
    QHash<QString, QString> m_values;
};

// Every key at its new-project default (the file does not exist yet), fixed values applied.
ParGenValues newProjectParGen(ModelType type);

// Reads ParGen.xml. Absent file: new-project defaults. Absent or unreadable key: its default
// for an existing file. Fixed values replace what the file holds. Malformed XML: the reader's
// error and no value at all (the caller decides whether to continue with newProjectParGen).
Result<ParGenValues> loadParGen(ModelType type, const QString &path);
// The same over a parsed document (its document element taken as the root).
ParGenValues parGenFromDocument(ModelType type, const QDomDocument &document);

// The whole file as the window writes it: root Par_Gen, the SW_VERSION comment, one element
// per stored key in file order. Fixed keys take their fixed value, the DMX sizes are derived
// from the channel count and the direction; keys missing from values take the new-project
// default. Keys that are not the model's are not written.
QDomDocument parGenDocument(ModelType type, const ParGenValues &values);
// parGenDocument written atomically over path.
Status saveParGen(ModelType type, const QString &path, const ParGenValues &values);

// The first value holding a character that ParGen.xml cannot carry (control characters other
// than tab, line feed and carriage return; see firstUnstorableCharacter), in the order of the
// model's keys: an error naming the key and the character, with attribute set to the key.
Status checkStorableText(ModelType type, const ParGenValues &values);

// Applies one entry as a user would make it in the window, for the command line:
// - unknown key for this model: error naming the key;
// - text ParGen.xml cannot carry: error naming the key (checkStorableText);
// - Flag: "1"/"0"; ListIndex: an entry's index or its text (without regard to case);
//   TextChoice: an entry's text (without regard to case) or its index;
// - a name of station is lowered; setting an SNMP version flag to "1" clears the other two;
// - the window's refusals of type 10 (auto calculation in single slave mode, entry 859;
//   single slave mode while auto calculation is on, entry 858) are errors with their text.
// Integer and Text values are taken as typed (the checks judge them).
Status applyTypedValue(ModelType type, ParGenValues &values, const QString &key, const QString &text,
                       const TextTable &texts);

} // namespace tessaro
