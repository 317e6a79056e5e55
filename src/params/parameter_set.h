#pragma once

#include "project/model_catalogue.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace tessaro {

// How a key's value is written in ParGen.xml and entered in the parameter window.
enum class ValueForm {
    Integer,    // decimal digits; typed as a whole number (hexadecimal accepted when typed)
    Flag,       // "1" on, anything else off; a check box
    ListIndex,  // zero-based index of the chosen entry of listEntries; "-1" when none is chosen
    TextChoice, // the chosen entry's text itself (the SNMP v3 mode lists)
    Text,       // free text, stored as entered
};

// What decides a key's value.
enum class KeyRole {
    Edited,     // the user's entry (or the file's value when the window keeps it hidden)
    Fixed,      // always newProjectDefault, whatever the file holds
    Derived,    // computed at save from other values (the DMX process data sizes)
    WindowOnly, // entered and checked in the window but not stored by itself (DMX channel count)
};

// The DMX channel count: shown and checked like a key, stored through the two size keys.
inline constexpr char16_t kDmxChannelNumberKey[] = u"DMX_Channel_Number";

// One key of the general parameter set of a model type.
struct ParameterKey
{
    QString key;
    ValueForm form = ValueForm::Integer;
    QStringList listEntries; // ListIndex and TextChoice
    bool hasRange = false;   // a range that always applies; conditional ones live in the checks
    qint32 min = 0;
    qint32 max = 0;
    QString newProjectDefault; // value when ParGen.xml does not exist
    QString absentDefault;     // value when the file exists but the key is absent or unreadable
    KeyRole role = KeyRole::Edited;
    // Reading: a list index that is not a whole number counts as absent (same default either
    // way; kept so the description says how each key is read).
    bool strict = false;
    // ListIndex read as "exactly 0 is the first entry, anything else the second" (DMX_TYPE).
    bool onlyZeroIsFirst = false;
    int maxLength = 0;      // Text: the window's edit limit (0: none)
    bool lowerCase = false; // names of station: letters are shown, and so saved, in lower case

    bool isStored() const { return role != KeyRole::WindowOnly; }
};

// The general parameter set of one model type: its keys in file order (window-only entries last).
class ParameterSet
{
public:
    ModelType type = -1;
    QList<ParameterKey> keys;

    // The key's description, or nullptr when this model type has no such key.
    const ParameterKey *find(QStringView key) const;
    bool contains(QStringView key) const { return find(key) != nullptr; }
    // Stored keys in file order.
    QStringList storedKeys() const;
};

// The description for a model type (built once per type). An invalid type gives an empty set.
const ParameterSet &parameterSetFor(ModelType type);

} // namespace tessaro
