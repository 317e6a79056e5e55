#pragma once

#include <QString>
#include <QStringList>

namespace tessaro {

// Data type names of the access tables and their codes in the banks ("Byte" 0 ... "Float to
// Int 8 bytes" 9). Names compare without regard to case; an unknown name gives 0.
const QStringList &dataTypeNames();
int dataTypeCode(QStringView name);

// SNMPv3 settings as the device codes them; the text is trimmed and compared in upper case.
int snmpSecurityLevelCode(QStringView text);  // "AUTH NOPRIV" 1, "AUTH PRIV" 2, else 0
int snmpAuthenticationCode(QStringView text); // "SHA" 1, else 0
int snmpPrivacyCode(QStringView text);        // "AES" 1, else 0

// True when every character is an ASCII letter or digit; with requireLowerStart a non-empty
// text must also begin with a lower-case letter a to z.
bool isPlainName(QStringView text, bool requireLowerStart = false);

} // namespace tessaro
