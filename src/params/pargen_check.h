#pragma once

#include "params/pargen_derived.h"
#include "params/pargen_values.h"

#include <QString>

namespace tessaro {

class TextTable;

// Outcome of the checks run on OK: pass, or the first failing check's text entry and the
// message as shown (with the number appended where the message asks for one).
struct CheckResult
{
    int entry = -1;
    QString message;

    bool passed() const { return entry < 0; }
    static CheckResult pass() { return {}; }
};

// The checks of the parameter window (Controllo_Dati) over the values as the user entered
// them, in their fixed order, stopping at the first failure. The window and the command line
// both call this, so they always agree.
CheckResult checkParGen(ModelType type, const ParGenValues &values, const TextTable &texts,
                        const ParGenDerivedInputs &inputs);

// Whether the "Hex" check box of the privacy pass phrase is shown in the Ethernet box: an
// SNMP-agent model whose window offers the v3 rows, version 3, "Auth Priv", privacy mode AES.
bool isPrivacyHexShown(ModelType type, const ParGenValues &values);

} // namespace tessaro
